// The island talk on the quest manager: the first step's topic draws and
// their fallbacks, the furniture checks that pick the furniture message, the
// plain lines that never repeat, the letter messages, and the step and order
// indexes a message may post.
#include "records_fixture.h"

#include "actor/furniture/ac_my_room.h"
#include "actor/quest/ac_quest_manager.h"
#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "field/m_field_make.h"
#include "field/m_island.h"
#include "frame/brevik.h"
#include "message/m_msg.h"
#include "submenu/m_submenu.h"
#include "villagers/m_npc.h"
#include "villagers/m_npc_friendship.h"
#include "villagers/m_npc_island.h"
#include "villagers/m_quest_items.h"
#include "scripted_rand.h"

#include <cstdlib>
#include <cstring>
#include <vector>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

extern s8 npc_grow_list[257];

namespace {

constexpr u16 kIsland = 0xE005;
constexpr s32 kLooks = 2;
// The message bases of looks 2.
constexpr s32 F = 14383, P = 14266, Lt = 14438, N = 14012;
constexpr u16 ftr(s32 index, s32 dir = 0) { return static_cast<u16>(0x1000 + index * 4 + dir); }
constexpr s32 BEST = 200, OTHER = 300;

class IslandTalk : public RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        std::memcpy(kept_grow_, npc_grow_list, sizeof kept_grow_);
        std::memset(npc_grow_list, 0, sizeof kept_grow_);
        npc_grow_list[5] = 2;
        shape(BEST, 4);
        shape(OTHER, 4);
        me = &resident(0, "Alice ", 0xF001);
        common_data.now_private = me;
        common_data.player_no = 0;
        home = &Save_Get(homes)[0];
        islander = &home->island.animal;
        mNpc_ClearIslandAnimalInfo(islander);
        islander->id = anm(kIsland, "Isla  ");
        islander->id.looks = kLooks;
        common_data.island_home = home;
        mNpc_ClearIslandNpcRoomData();
        mNpc_ClearIslandPresentFtrInfo();
        mNpc_ClearIslandFurniture();
        mNpc_SetIslandCheckFtrMsg(0);
        mNpc_SetIslandGetLetter(0);
        clip_clear();
        brevik_InitArena(heap.data(), static_cast<u32>(heap.size()));
        mgr = static_cast<Quest_manager_actor*>(std::calloc(1, sizeof(Quest_manager_actor)));
        aQMgr_actor_ct(&mgr->actor, nullptr);
        mDemo_Init(nullptr);
        npc = static_cast<Npc_actor*>(std::calloc(1, sizeof(Npc_actor)));
        npc->actor.part = ACTOR_PART_NPC;
        npc->actor.fg_name = kIsland;
        npc->animal_info = islander;
        *mgr->client = &npc->actor;
        aQMgr_actor_set_memory(&npc->actor);
        mgr->talk_kind = aQMgr_TALK_KIND_ISLAND;
        aQMgr_talk_common_proc(mgr, 8);
    }
    void TearDown() override {
        aQMgr_actor_dt(&mgr->actor, nullptr);
        std::free(mgr);
        std::free(npc);
        brevik_CleanupArena();
        mDemo_Init(nullptr);
        common_data.island_home = nullptr;
        shape(BEST, 0);
        shape(OTHER, 0);
        std::memcpy(npc_grow_list, kept_grow_, sizeof kept_grow_);
        mNpc_ClearIslandNpcRoomData();
        RecordsTest::TearDown();
    }
    static void shape(s32 index, u8 s) {
        aMR_profile_rows[index] = {};
        aMR_profile_rows[index].shape = s;
        aMR_RefreshProfiles(index);
    }
    // A cottage whose only slot is one best piece.
    void give_template() {
        std::memset(&room_, 0, sizeof room_);
        room_.items[0] = ftr(BEST);
        mFM_fg_data_c* rooms[1] = {&room_};
        mNpc_IslandNpcRoomDataSet(rooms, 592);
        mNpc_SetIslandRoomFtr(islander);
    }
    Animal_memory& remember() {
        Animal_memory& m = islander->memory[0];
        mNpc_SetAnimalMemory(&me->personal_id, &islander->id, &m);
        aQMgr_actor_set_memory(&npc->actor);
        return m;
    }
    void start() {
        mgr->talk_step = 0;
        aQMgr_talk_init(mgr);
    }
    s32 continue_msg() { return mMsg_Get_base_window_p()->continue_msg_num; }
    // The message posts an island order; the demo-order wait takes it.
    void order(u16 index, u16 value) {
        mgr->wait_kind = aQMgr_WAIT_DEMO_ORDER;
        mgr->talk_step = 1;
        mgr->order.index = index;
        mgr->order.value = value;
        aQMgr_talk_init(mgr);
    }
    // Leaves the last plain line at N + 8 or N + 9.
    void prime_last_line() {
        scripted_rand::Script s({0.95f, 0.95f});
        aQMgr_decide_normal_msg_no_island(mgr, kLooks);
    }

    std::vector<u8> heap = std::vector<u8>(0x10000);
    s8 kept_grow_[257];
    mFM_fg_data_c room_;
    Quest_manager_actor* mgr = nullptr;
    Npc_actor* npc = nullptr;
    Private_info* me = nullptr;
    Home_info* home = nullptr;
    Animal_info* islander = nullptr;
};

}  // namespace

TEST_F(IslandTalk, PlainLinesNeverRepeatThePreviousOne) {
    prime_last_line();
    struct Case {
        std::vector<f32> draws;
        s32 msg;
    } cases[] = {
        {{0.05f}, N + 0},
        {{0.05f, 0.05f}, N + 1},  // the same again, and again among nine: the next one
        {{0.15f, 0.5f}, N + 4},   // the same as N + 1: redrawn among nine
        {{0.45f, 0.0f}, N + 0},   // the same as N + 4: redrawn
    };
    for (const Case& c : cases) {
        scripted_rand::Script s(c.draws);
        EXPECT_EQ(aQMgr_decide_normal_msg_no_island(mgr, kLooks), c.msg);
        EXPECT_EQ(s.left(), 0);
    }
}

TEST_F(IslandTalk, TheFirstTalkTriesFurnitureAndFallsBackToALine) {
    // No template: no furniture check holds. The flag is set, the topic
    // draw (95: letters) finds no memory, and a plain line follows.
    prime_last_line();
    {
        scripted_rand::Script s({0.0f, 0.95f, 0.25f});
        start();
        EXPECT_EQ(s.left(), 0);
    }
    EXPECT_EQ(mNpc_GetIslandCheckFtrMsg(), 1);
    EXPECT_EQ(continue_msg(), N + 2);
    EXPECT_EQ(mgr->wait_kind, aQMgr_WAIT_DEMO_ORDER);
    EXPECT_EQ(mgr->talk_step, 1);
}

// The island talk's common strings are the normal talk's but for another
// town villager's name: with villagers in town, none is drawn and free 13
// stays as it was.
TEST_F(IslandTalk, TheCommonStringsNameNoOtherVillager) {
    villager(1, 0xE002, "Bob   ");
    villager(2, 0xE003, "Cat   ");
    islander->parent = me->personal_id;
    Msg_window* w = mMsg_Get_base_window_p();
    mMsg_Set_free_str(w, 13, reinterpret_cast<const u8*>("Old"), 3);
    prime_last_line();
    {
        scripted_rand::Script s({0.0f, 0.95f, 0.25f});
        start();
        EXPECT_EQ(s.left(), 0);
        EXPECT_FALSE(s.overran());
    }
    auto free_str = [w](s32 slot) {
        return std::string(reinterpret_cast<const char*>(w->free_str[slot].str), w->free_str[slot].len);
    };
    EXPECT_EQ(free_str(12), "Alice");
    EXPECT_EQ(free_str(13), "Old");
    EXPECT_EQ(continue_msg(), N + 2) << "the same draws as without villagers";
}

TEST_F(IslandTalk, ABestPieceInThePocketsGivesTheFirstFurnitureMessage) {
    give_template();
    me->pockets[3] = ftr(BEST, 2);
    {
        scripted_rand::Script s({});
        start();
    }
    EXPECT_EQ(continue_msg(), F + 0);
    // A present of the same piece is no offer.
    mNpc_SetIslandCheckFtrMsg(0);
    EXPECT_EQ(aQMgr_check_trade_0(mgr, me, nullptr), 1);
    me->pockets[3] = ftr(OTHER);
    EXPECT_EQ(aQMgr_check_trade_0(mgr, me, nullptr), 0);
}

TEST_F(IslandTalk, CheckFiveGivesWayToCheckZero) {
    give_template();
    mNpc_SetIslandCheckFtrMsg(1);
    me->pockets[0] = ftr(BEST);
    // First draw: check 1 (a piece not for the room) fails; second: check 5.
    {
        scripted_rand::Script s({0.2f, 0.0f, 0.0f});
        EXPECT_EQ(aQMgr_decide_ftr_msg_no(mgr, kLooks), F + 0);
    }
    me->pockets[0] = 0;
    {
        scripted_rand::Script s({0.2f, 0.0f, 0.0f});
        EXPECT_EQ(aQMgr_decide_ftr_msg_no(mgr, kLooks), F + 5);
    }
    common_data.now_private = nullptr;
    EXPECT_EQ(aQMgr_decide_ftr_msg_no(mgr, kLooks), -1);
}

TEST_F(IslandTalk, LettersOncePerFlagPeriod) {
    Animal_memory& own = remember();
    {
        scripted_rand::Script s({0.0f});
        EXPECT_EQ(aQMgr_decide_mail_msg_no(mgr, kLooks), Lt + 0);
    }
    EXPECT_EQ(aQMgr_get_normal_info()->memory, &own);
    {
        scripted_rand::Script s({0.5f});
        EXPECT_EQ(aQMgr_decide_mail_msg_no(mgr, kLooks), -1) << "no letter kept";
    }
    own.flags |= 1;
    {
        scripted_rand::Script s({0.5f});
        EXPECT_EQ(aQMgr_decide_mail_msg_no(mgr, kLooks), Lt + 1);
    }
    EXPECT_EQ(mNpc_GetIslandGetLetter(), 1);
    {
        scripted_rand::Script s({0.0f});
        EXPECT_EQ(aQMgr_decide_mail_msg_no(mgr, kLooks), -1) << "asks once per flag period";
    }
    // Another player's kept letter.
    Animal_memory& other = islander->memory[1];
    other.player = pid("Bruno ", "Else  ", 0xF002, 0x3001);
    other.flags = 1;
    {
        scripted_rand::Script s({0.9f, 0.0f});
        EXPECT_EQ(aQMgr_decide_mail_msg_no(mgr, kLooks), Lt + 2);
    }
    EXPECT_EQ(aQMgr_get_normal_info()->memory, &other);
}

// The letter the villager keeps from her, shown: into the talk's own letter
// record, from her to the villager, on the board read as a letter handed
// over; the normal talk's shown letter is left alone.
TEST_F(IslandTalk, AKeptLetterIsShownFromTheTalksOwnRecord) {
    Animal_memory& own = remember();
    own.flags |= 1;
    std::memcpy(own.mail.body, "Dear Isla", 9);
    Submenu* sub = static_cast<Submenu*>(std::calloc(1, sizeof(Submenu)));
    mgr->submenu = sub;
    aQMgr_init_normal_info();
    {
        scripted_rand::Script s({0.5f});
        ASSERT_EQ(aQMgr_decide_mail_msg_no(mgr, kLooks), Lt + 1);
    }
    const Mail shown = *aQMgr_get_show_mail();
    order(4, 1);
    ASSERT_EQ(mgr->talk_step, 2);
    mMsg_Unset_LockContinue(mMsg_Get_base_window_p());
    aQMgr_talk_init(mgr);
    EXPECT_EQ(mgr->talk_step, 3);
    EXPECT_EQ(mgr->wait_kind, aQMgr_WAIT_HAND_ITEM);
    EXPECT_EQ(mMsg_Get_base_window_p()->lock_continue, 1);
    EXPECT_EQ(sub->menu_kind, 12);
    EXPECT_EQ(sub->param1, 4);
    EXPECT_EQ(sub->param_data, &mgr->mail);
    EXPECT_EQ(0, std::memcmp(mgr->mail.body, "Dear Isla", 9));
    EXPECT_EQ(0, std::memcmp(mgr->mail.from.personal_id.player_name, "Alice ", 6));
    EXPECT_EQ(mgr->mail.to.kind, mMl_NAME_NPC);
    EXPECT_EQ(mgr->mail.letter_kind, 0);
    EXPECT_EQ(0, std::memcmp(aQMgr_get_show_mail(), &shown, sizeof shown));
    // Without the memory that kept it, the sender's name is left blank;
    // without a letter, the shown one is blank (nothing of the last one).
    aQMgr_get_normal_info()->memory = nullptr;
    mgr->talk_step = 2;
    aQMgr_talk_init(mgr);
    EXPECT_EQ(0, std::memcmp(mgr->mail.from.personal_id.player_name, "      ", 6));
    aQMgr_get_normal_info()->mail = nullptr;
    mgr->talk_step = 2;
    aQMgr_talk_init(mgr);
    EXPECT_EQ(mgr->mail.body[0], ' ');
    EXPECT_EQ(mgr->mail.type, mMl_TYPE_FREE);
    mgr->submenu = nullptr;
    std::free(sub);
}

TEST_F(IslandTalk, PlayerActionBitsAreTriedThreeTimes) {
    // Off the island the bits are the town's action word; bit 7 is set once
    // counted five times.
    mISL_ClearNowPlayerAction_land();
    for (int i = 0; i < 5; i++) mISL_SetNowPlayerAction(1u << 7);
    struct Case {
        f32 draw;
        s32 msg;
    } cases[] = {{7.5f / 32, P + 7}, {5.5f / 32, P + 7}, {4.5f / 32, -1}, {8.5f / 32, -1}};
    for (const Case& c : cases) {
        scripted_rand::Script s({c.draw});
        EXPECT_EQ(aQMgr_decide_player_msg_no(mgr, kLooks), c.msg) << c.draw;
    }
    mISL_ClearNowPlayerAction_land();
}

TEST_F(IslandTalk, UnknownStepsAndOrdersDoNothing) {
    mgr->wait_kind = aQMgr_WAIT_MSG;
    mgr->talk_step = 9;
    aQMgr_talk_init(mgr);
    EXPECT_EQ(mgr->talk_step, 9);
    EXPECT_EQ(mgr->wait_kind, aQMgr_WAIT_MSG);
    mgr->talk_step = 1;
    mgr->order.index = 10;
    mgr->order.value = 1;
    const u8 kept_roof = Save_Get(homes)[0].roof_color;
    aQMgr_talk_init(mgr);
    EXPECT_EQ(mgr->wait_kind, aQMgr_WAIT_DEMO_ORDER);
    EXPECT_EQ(Save_Get(homes)[0].roof_color, kept_roof);
    // The calendar order acts on value 1 only; the input order's 2 writes a
    // letter, anything else asks for the birthday.
    mgr->order.index = 8;
    mgr->order.value = 2;
    aQMgr_talk_init(mgr);
    EXPECT_EQ(mgr->talk_step, 8);
    EXPECT_EQ(mgr->wait_kind, aQMgr_WAIT_MSG_DISAPPEAR);
    mgr->talk_step = 1;
    mgr->order.value = 0;
    aQMgr_talk_init(mgr);
    EXPECT_EQ(mgr->talk_step, 6);
}

TEST_F(IslandTalk, WithoutAVillagerRecordNoWordEndingIsEdited) {
    npc->animal_info = nullptr;
    mgr->talk_step = 7;
    aQMgr_talk_init(mgr);
    EXPECT_EQ(mgr->wait_kind, aQMgr_WAIT_DEMO_ORDER);
    EXPECT_EQ(mgr->talk_step, 1);
}

TEST_F(IslandTalk, TheLetterToWriteIsAddressedToTheIslandVillager) {
    Animal_memory& own = remember();
    {
        scripted_rand::Script s({0.0f});
        ASSERT_EQ(aQMgr_decide_mail_msg_no(mgr, kLooks), Lt + 0);
    }
    mgr->talk_step = 8;
    aQMgr_talk_init(mgr);
    EXPECT_EQ(mgr->mail_memory, &own);
    EXPECT_EQ(0, std::memcmp(mgr->mail.from.personal_id.player_name, "Alice ", 6));
    EXPECT_EQ(mgr->mail.from.kind, 0);
    EXPECT_EQ(mgr->mail.to.kind, mMl_NAME_NPC);
    EXPECT_EQ(mgr->mail.header[0], 0x82);
    EXPECT_EQ(mgr->mail.header[5], 0x83);
    EXPECT_EQ(0, std::memcmp(mgr->mail.footer, "Alice", 5));
    EXPECT_EQ(mNpc_GetIslandGetLetter(), 1);
    EXPECT_EQ(mgr->wait_kind, aQMgr_WAIT_HAND_ITEM);
    EXPECT_EQ(mgr->talk_step, 3);
}

TEST_F(IslandTalk, TheFurnitureDeciderAsksForAPieceTheRoomLacks) {
    give_template();
    me->pockets[1] = ftr(OTHER);
    me->pockets[4] = ftr(BEST, 3);
    Normal_info& n = *aQMgr_get_normal_info();
    aQMgr_init_normal_info();
    {
        scripted_rand::Script s({0.0f, 0.0f, 0.55f});
        order(2, 18);
    }
    EXPECT_EQ(n.give_idx, 4);
    EXPECT_EQ(n.items[0], ftr(BEST, 3));
    EXPECT_EQ(n.items[1], 0) << "no present";
    EXPECT_EQ(n.items[2], ftr(BEST)) << "a best piece the room lacks";
    EXPECT_EQ(n.items[3], 0) << "the player gave nothing yet";
    EXPECT_EQ(n.pay, 100 + 1590) << "0.55 x 2,900, cut to tens";
    // Asked for a piece the room already holds: nothing is asked.
    mNpc_SetIslandGetFtr(ftr(BEST));
    aQMgr_init_normal_info();
    order(2, 18);
    EXPECT_EQ(n.give_idx, -1);
    EXPECT_EQ(n.items[0], 0);
}

TEST_F(IslandTalk, HandedFurnitureIsReceivedForTheRoom) {
    give_template();
    Normal_info& n = *aQMgr_get_normal_info();
    aQMgr_init_normal_info();
    me->pockets[2] = ftr(BEST, 1);
    n.give_idx = 2;
    n.free_idx = 6;
    n.items[0] = ftr(BEST, 1);
    n.items[1] = ftr(OTHER);
    // Swap 5: the player's piece goes to the villager, which keeps it for
    // the room; then its offer comes into the empty pocket.
    order(3, 5);
    EXPECT_EQ(me->pockets[2], 0);
    EXPECT_EQ(mNpc_GetIslandFtrWork()->received[0], ftr(BEST, 1));
    order(3, 18);
    EXPECT_EQ(me->pockets[6], ftr(OTHER));
    // Value 0 counts as 1: the first offer into the empty pocket.
    n.items[1] = ftr(OTHER, 2);
    n.free_idx = 7;
    order(3, 0);
    EXPECT_EQ(me->pockets[7], ftr(OTHER, 2));
}

// An offer the decider found nothing for (no present set aside) is handed
// over by no trade order: the villager holds nothing out, no pocket
// changes, and the talk waits for the message's next order; a real offer
// after it still passes.
TEST_F(IslandTalk, AnEmptyOfferIsNoHandOver) {
    give_template();
    Normal_info& n = *aQMgr_get_normal_info();
    const struct {
        u16 order;
        s32 pocket;
    } cases[] = {{1, 6}, {14, 2}, {18, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        aQMgr_init_normal_info();
        n.give_idx = 2;
        n.free_idx = 6;
        me->pockets[2] = me->pockets[6] = 0;
        me->pockets[1] = ftr(OTHER);
        mDemo_Set_OrderValue(4, 3, 0);
        mMsg_Unset_LockContinue(mMsg_Get_base_window_p());
        order(3, c.order);
        EXPECT_EQ(mgr->wait_kind, aQMgr_WAIT_DEMO_ORDER);
        EXPECT_EQ(mgr->talk_step, 1);
        EXPECT_EQ(mDemo_Get_OrderValue(4, 3), 0) << "nothing held out";
        EXPECT_EQ(mMsg_Get_base_window_p()->lock_continue, 0);
        EXPECT_EQ(me->pockets[1], ftr(OTHER));
        n.items[1] = ftr(BEST);
        order(3, c.order);
        EXPECT_EQ(me->pockets[c.pocket], ftr(BEST));
        EXPECT_EQ(mgr->wait_kind, aQMgr_WAIT_ITEM_PLAYER);
        EXPECT_EQ(mDemo_Get_OrderValue(4, 3), 2) << "held out";
    }
}

// The normal talk's swaps leave the island villager's visit record alone.
TEST_F(IslandTalk, ANormalTalksSwapIsNoIslandPiece) {
    give_template();
    Normal_info& n = *aQMgr_get_normal_info();
    aQMgr_init_normal_info();
    me->pockets[2] = ftr(BEST, 1);
    n.give_idx = 2;
    n.items[0] = ftr(BEST, 1);
    n.items[1] = ftr(OTHER);
    mgr->order.value = 5;
    aQMgr_order_trade(mgr);
    EXPECT_EQ(me->pockets[2], 0);
    EXPECT_EQ(mNpc_GetIslandFtrWork()->received[0], 0);
    EXPECT_EQ(mNpc_GetIslandFtrWork()->slot_bits, 0);
}

TEST_F(IslandTalk, AShirtGivenToTheIslandVillagerIsWorn) {
    Normal_info& n = *aQMgr_get_normal_info();
    aQMgr_init_normal_info();
    me->pockets[3] = 0x2410;
    n.give_idx = 3;
    n.items[0] = 0x2410;
    common_data.npc_chg_cloth = 0;
    order(3, 24);
    EXPECT_EQ(common_data.npc_chg_cloth, 0x2410);
    EXPECT_EQ(me->pockets[3], 0);
}
