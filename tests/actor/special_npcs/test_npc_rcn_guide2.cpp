// The first-job guide: the room a job needs, what each job puts into the
// pockets, the chain of jobs, the check talk of every job, the town map, the
// take-back of a delivery whose villager moved away (also when the item is
// gone), the player sent out after the last job and the blocked stairs.
#include "special_npc_scene.h"

#include "actor/special_npcs/ac_npc_rcn_guide2.h"
#include "actor/special_npcs/ac_npc_special.h"
#include "actor/structures/ac_shop_design.h"
#include "actors/m_clip.h"
#include "field/m_field_info.h"
#include "field_builder.h"
#include "player/m_player.h"
#include "player_records/m_private.h"
#include "player_records/m_soncho.h"
#include "villagers/m_quest.h"
#include "villagers/m_quest_reserve.h"

#include <algorithm>
#include <cstring>
#include <vector>

using namespace special_npc_test;

namespace {

std::vector<Msg> guide2_messages() {
    std::vector<Msg> m;
    for (int n : {2030, 2031, 2046, 2063, 2053, 2042, 2043, 2060}) m.push_back({n, {text("job"), code("END")}});
    // The take-back questions end with the order value that answers them.
    for (int n : {2047, 2064}) m.push_back({n, {text("moved "), order(4, 9, 1), text("away"), code("END")}});
    // The talks beside the jobs: goods, clothes, stairs and the imported
    // player's greetings (the first one answered by its order value).
    for (int n : {2076, 2099, 2098, 2100, 5097, 5098, 5100, 5101}) m.push_back({n, {text("side"), code("END")}});
    m.push_back({5104, {text("again"), code("CONTINUE")}});
    m.push_back({5103, {text("map? "), order(4, 9, 1), text("ok"), code("CONTINUE")}});
    return m;
}

class RcnGuide2 : public SpecialNpcScene {
protected:
    void SetUp() override {
        house_ = true;
        with_model_ = true;
        messages_ = guide2_messages();
        SpecialNpcScene::SetUp();
        if (HasFatalFailure()) return;
        // He reads what is in front of the player.
        whole_player_at(0.0f, 0.0f);
        add_special(aNRG2_PROFILE_ID, aNRG2_NPC_ID, actor_profile_103);
        common_data.player_no = 0;
        common_data.now_private = &Save_Get(private_info)[0];
        std::memset(&priv(), 0, sizeof(Private_info));
        for (Quest_errand& e : priv().errand) mQst_ClearErrand(&e, 1);
        mQst_SetFirstJobStart(&priv().errand[0]);
        common_data.guide2_met = 1;
        common_data.map_owned = 0;
        // No villager lives in the town until a test puts one there: the
        // records an earlier test left (another town's, say) must not decide
        // whether a job's villager moved away.
        std::memset(Save_Get(animals), 0, sizeof(Animal_info) * ANIMAL_NUM_MAX);
    }
    void TearDown() override {
        common_data.guide2_met = 0;
        std::memset(&priv(), 0, sizeof(Private_info));
        SpecialNpcScene::TearDown();
    }
    Private_info& priv() { return Save_Get(private_info)[0]; }
    Quest_errand& job() { return priv().errand[0]; }
    void set_job(s32 kind, s32 state) {
        mQst_set_kind(&job().info, (u8)kind);
        mQst_set_progress(&job().info, (u8)state);
    }
    void fill_pockets(s32 free) {
        for (s32 i = 0; i < mPr_POCKETS_NUM; i++) priv().pockets[i] = i < mPr_POCKETS_NUM - free ? 0x2000 : 0;
    }
    Npc_Rcn_Guide2* make_guide() {
        Npc_actor* n = spawn(aNRG2_PROFILE_ID, aNRG2_NPC_ID);
        return n != nullptr ? reinterpret_cast<Npc_Rcn_Guide2*>(n) : nullptr;
    }
    bool begin_talk(Npc_Rcn_Guide2* g) {
        if (!until([&] { return g->npc.talk_state != 0; }, 10, BUTTON_A)) return false;
        mDemo_Set_SpeakerAble();
        return until([&] { return mMsg_Get_msg_num(w_) != -1; }, 80);
    }
};

}  // namespace

TEST_F(RcnGuide2, SeedJobNeedsTenFreePocketsAndFillsThem) {
    struct Case {
        s32 job, free, ok;
    } cases[] = {
        {2, 9, 0}, {2, 10, 1}, {1, 0, 0}, {1, 1, 1}, {3, 1, 1}, {7, 0, 1}, {10, 0, 1}, {11, 0, 1}, {9, 0, 0},
    };
    for (const Case& c : cases) {
        set_job(c.job, 1);
        fill_pockets(c.free);
        EXPECT_EQ(aNRG2_check_job_start(), c.ok) << c.job << " " << c.free;
    }
    fill_pockets(10);
    set_job(2, 1);
    aNRG2_set_possession();
    s32 seeds = 0, saplings = 0;
    for (u16 item : priv().pockets) {
        if (item >= 10498 && item <= 10506) seeds++;
        if (item == 10496) saplings++;
    }
    EXPECT_EQ(seeds, 7);
    EXPECT_EQ(saplings, 3);
    EXPECT_EQ(std::count(priv().pockets, priv().pockets + mPr_POCKETS_NUM, 0), 0);
}

TEST_F(RcnGuide2, ChainOfJobs) {
    // Job 2 leads to greeting everyone (10) until the player knows them all
    // and has met the chief; 10 then leads to 3.
    struct Case {
        s32 job;
        bool chief;
        s32 next_job;
    } cases[] = {
        {1, false, 2}, {2, false, 10}, {2, true, 3}, {10, false, 3}, {3, false, 4}, {4, false, 5},
        {5, false, 6}, {6, false, 7}, {8, false, 9}, {9, false, 7}, {11, false, 5},
    };
    // A town whose villagers (none here) the player all knows.
    Animal_info* animals = Save_Get(animals);
    const std::vector<Animal_info> kept(animals, animals + ANIMAL_NUM_MAX);
    for (s32 i = 0; i < ANIMAL_NUM_MAX; i++) animals[i] = Animal_info{};
    for (const Case& c : cases) {
        if (c.chief) mSC_trophy_set(32);
        EXPECT_EQ(aNRG2_next_job_index(c.job) + 1, c.next_job) << c.job << " " << c.chief;
        std::memset(&priv(), 0, sizeof(Private_info));
        mQst_SetFirstJobStart(&priv().errand[0]);
    }
    std::copy(kept.begin(), kept.end(), animals);
}

TEST_F(RcnGuide2, CheckTalkOfEachJob) {
    // Job 1: clothes still in the pockets 18, no room 20, else the clothes
    // again 19; a moved-away target takes precedence for deliveries.
    struct Case {
        s32 job, state, reminded;
        bool moved, cloth_in_pocket;
        s32 free;
        s32 row;
    } cases[] = {
        {1, 2, 0, false, true, 5, 18},  {1, 2, 0, false, false, 0, 20}, {1, 2, 0, false, false, 1, 19},
        {2, 2, 0, false, false, 1, 21}, {2, 2, 1, false, false, 1, 43}, {3, 2, 1, true, false, 1, 23},
        {3, 2, 1, false, false, 1, 43}, {3, 2, 0, false, false, 1, 22}, {4, 2, 1, true, false, 1, 43},
        {4, 2, 0, true, false, 1, 25},  {4, 3, 0, false, false, 1, 26}, {8, 2, 0, false, false, 1, 24},
        {5, 2, 1, true, false, 1, 28},  {5, 2, 1, false, false, 1, 27}, {6, 2, 1, true, false, 1, 30},
        {9, 2, 0, false, false, 1, 29}, {7, 2, 0, false, false, 1, 31}, {10, 2, 0, false, false, 1, 32},
        {11, 2, 1, false, false, 1, 33},
    };
    Animal_info& villager = Save_Get(animals)[0];
    const Animal_info kept = villager;
    villager.id.npc_id = 0xE001;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.job * 100 + c.row);
        set_job(c.job, c.state);
        job().target = villager.id;
        if (c.moved) job().target.npc_id = 0xE002;
        fill_pockets(c.free);
        if (c.cloth_in_pocket) priv().pockets[0] = aNRG2_WORK_CLOTH;
        EXPECT_EQ(aNRG2_check_row(c.job, c.reminded), c.row);
    }
    // What the player hears in each of those rows.
    const std::vector<std::pair<s32, s32>> heard = {
        {18, 2035}, {19, 2079}, {20, 2101}, {21, 2040}, {22, 2046}, {23, 2047}, {24, 2055}, {25, 2056}, {26, 2052},
        {27, 2063}, {28, 2064}, {29, 2069}, {30, 2070}, {31, 2073}, {32, 2082}, {33, 2089}, {40, 2074}, {43, 2102}};
    for (auto [row, msg] : heard) EXPECT_EQ(aNRG2_talk_msg[row], msg) << row;
    villager = kept;
}

TEST_F(RcnGuide2, TownMapHandOverMakesTheMapUsable) {
    aNRG2_setup_present_map();
    EXPECT_EQ(mDemo_Get_OrderValue(4, 1), 2);
    EXPECT_EQ(mDemo_Get_OrderValue(5, 0), aNRG2_TOWN_MAP);
    EXPECT_EQ(mDemo_Get_OrderValue(5, 1), 7);
    EXPECT_EQ(common_data.map_owned, 1);
}

TEST_F(RcnGuide2, FirstGreetingSetsUpTheFirstJob) {
    struct Case {
        s32 met;
        s32 job;  // before
        u8 imported;
        u16 cloth;
        s32 step, job_after;
    } cases[] = {
        {0, 0, 0, 0, aNRG2_STEP_HELLO, 1},           {0, 0, 0, aNRG2_WORK_CLOTH, aNRG2_STEP_HELLO_CLOTHED, 2},
        {0, 0, 1, 0, aNRG2_STEP_HELLO_IMPORTED, 1},  {0, 3, 0, 0, aNRG2_STEP_HELLO_AGAIN, 3},
        {0, 3, 1, 0, aNRG2_STEP_HELLO_IMPORTED_AGAIN, 3}, {1, 3, 1, 0, aNRG2_STEP_TALK_WAIT_IMPORTED, 3},
        {1, 3, 0, 0, aNRG2_STEP_TALK_WAIT, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        common_data.guide2_met = c.met;
        set_job(c.job, 2);
        priv().converted = c.imported;
        priv().cloth = c.cloth;
        Npc_Rcn_Guide2* g = make_guide();
        ASSERT_NE(g, nullptr);
        frame();
        EXPECT_EQ(g->think_step, c.step);
        EXPECT_EQ(aNRG2_job(), c.job_after);
        EXPECT_EQ(common_data.guide2_met, 1);
        Actor_info_delete(info(), &g->npc.actor, play());
        frame();
    }
}

TEST_F(RcnGuide2, SentOutSixtyOneFramesAfterTheLastTalk) {
    set_job(7, 0);
    Npc_Rcn_Guide2* g = make_guide();
    ASSERT_NE(g, nullptr);
    frame();
    common_data.structure_exit_door_data = {};
    common_data.structure_exit_door_data.next_scene = 1;
    play()->change_request = 0;
    aNRG2_setup_think_proc(&g->npc.actor, play(), aNRG2_STEP_ALL_JOB_END);
    s32 frames = 0;
    while (g->think_step == aNRG2_STEP_ALL_JOB_END && frames < 100) {
        frame();
        frames++;
    }
    EXPECT_EQ(frames, 61);
    EXPECT_EQ(g->think_step, aNRG2_STEP_SEND_AWAY);
}

TEST_F(RcnGuide2, MovedAwayDeliveryIsTakenBackOrReissuedWhenGone) {
    // Job 3 whose villager moved away: the check talk takes the item back
    // and gives the job again; without the item nothing is handed over.
    for (bool has_item : {true, false}) {
        SCOPED_TRACE(has_item);
        set_job(3, 2);
        job().item = 5000;
        priv().cloth = aNRG2_WORK_CLOTH;
        job().target.npc_id = 0xE00F;
        fill_pockets(5);
        if (has_item) {
            priv().pockets[12] = 5000;
            priv().pocket_cond[12] = 2;
        }
        Npc_Rcn_Guide2* g = make_guide();
        ASSERT_NE(g, nullptr);
        frame();
        ASSERT_EQ(g->think_step, aNRG2_STEP_TALK_WAIT);
        ASSERT_TRUE(begin_talk(g));
        EXPECT_EQ(mMsg_Get_msg_num(w_), 2047);
        ASSERT_TRUE(press_until([&] { return aNRG2_job_state() != 2; }, 200));
        EXPECT_EQ(aNRG2_job(), 3);
        if (has_item) {
            EXPECT_EQ(priv().pockets[12], 0) << "taken back";
            EXPECT_EQ(aNRG2_job_state(), 1);
            EXPECT_EQ(w_->lock_continue, 1) << "held for the hand-over";
        } else {
            EXPECT_EQ(w_->lock_continue, 0) << "no hand-over to wait for";
            EXPECT_GE(std::count(priv().pockets, priv().pockets + mPr_POCKETS_NUM, (u16)5000), 1)
                << "the job's item is given again";
        }
        mMsg_request_main_forceoff();
        mDemo_Init(play());
        Actor_info_delete(info(), &g->npc.actor, play());
        frame();
    }
}

TEST_F(RcnGuide2, StoreStairsAreBlockedWhileHeIsThereAndGivenBack) {
    terrain_test::FieldBuilder field(1, 1);
    field.item(7, 1, 0x1234);
    field.item(8, 1, 0);
    field.item(9, 1, 0x4321);
    for (s16 scene : {s16{aNRG2_STORE_SCENE}, s16{24}}) {
        SCOPED_TRACE(scene);
        play()->scene_no = scene;
        Npc_Rcn_Guide2* g = make_guide();
        ASSERT_NE(g, nullptr);
        frame();
        Item_no a = 0, b = 0, c = 0;
        mFI_GetBlockUtNum2FG(&a, 0, 0, 7, 1);
        mFI_GetBlockUtNum2FG(&b, 0, 0, 8, 1);
        mFI_GetBlockUtNum2FG(&c, 0, 0, 9, 1);
        const bool store = scene == aNRG2_STORE_SCENE;
        EXPECT_EQ(a, store ? aNRG2_STAIR_BLOCK : 0x1234);
        EXPECT_EQ(b, store ? aNRG2_STAIR_BLOCK : 0);
        EXPECT_EQ(c, 0x4321);
        Actor_info_delete(info(), &g->npc.actor, play());
        frame();
        mFI_GetBlockUtNum2FG(&a, 0, 0, 7, 1);
        mFI_GetBlockUtNum2FG(&b, 0, 0, 8, 1);
        EXPECT_EQ(a, 0x1234) << "given back";
        EXPECT_EQ(b, 0);
    }
}

namespace {
u16 g_goods = 0xFFFF;
u16 goods_at(s32, s32) { return g_goods; }
}  // namespace

// The player's own talk with him while a job runs: the goods in front of the
// player (checked on the A press), the work clothes taken off (said once),
// the way up the store's stairs (facing up, the block ahead), else the job's
// check talk (job 3: 2046).
TEST_F(RcnGuide2, TalksBesideTheJobs) {
    Shop_Design_clip shop = {};
    shop.unitnum2itemno_proc = goods_at;
    CLIP(CLIP_SHOP_DESIGN) = &shop;
    struct Case {
        const char* name;
        u16 goods;
        u8 shop_status;
        u16 cloth;
        u16 forward;
        s32 msg;
    } cases[] = {
        {"goods", 0x1234, 0, aNRG2_WORK_CLOTH, 0, 2076},
        {"goods on a lottery day", 0x1234, 3, aNRG2_WORK_CLOTH, 0, 2099},
        {"the exit mark is no goods", aNRG2_SHOP_EXIT, 0, aNRG2_WORK_CLOTH, 0, 2046},
        {"an empty unit", 0xFFFF, 0, aNRG2_WORK_CLOTH, 0, 2046},
        {"the floor", 0x4000, 0, aNRG2_WORK_CLOTH, 0, 2046},
        {"clothes off", 0xFFFF, 0, 0x2400, 0, 2098},
        {"clothes before goods", 0x1234, 0, 0x2400, 0, 2076},
        {"the stairs ahead", 0xFFFF, 0, aNRG2_WORK_CLOTH, aNRG2_STAIR_BLOCK, 2100},
        {"clothes before the stairs", 0xFFFF, 0, 0x2400, aNRG2_STAIR_BLOCK, 2098},
    };
    // Job 3's villager still lives in the town.
    Animal_info& villager = Save_Get(animals)[0];
    const Animal_info kept = villager;
    villager.id.npc_id = 0xE001;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set_job(3, 2);
        job().target = villager.id;
        fill_pockets(5);
        priv().cloth = c.cloth;
        g_goods = c.goods;
        common_data.shop_status = c.shop_status;
        Npc_Rcn_Guide2* g = make_guide();
        ASSERT_NE(g, nullptr);
        frame();
        ASSERT_EQ(g->think_step, aNRG2_STEP_TALK_WAIT);
        mPlib_fake_force_speak_actor = &g->npc.actor;
        Player_actor* pl = reinterpret_cast<Player_actor*>(player_);
        pl->a_pressed = 1;
        pl->forward_item = c.forward;
        // Facing the stairs up the room (the guide stands that way too).
        pl->actor.shape_info.rot.y = c.forward == aNRG2_STAIR_BLOCK ? (s16)0x8000 : 0;
        ASSERT_TRUE(begin_talk(g));
        EXPECT_EQ(mMsg_Get_msg_num(w_), c.msg);
        if (c.msg == 2098) { EXPECT_NE(reinterpret_cast<u8*>(&job())[96] & 0x80, 0) << "said once"; }
        mMsg_request_main_forceoff();
        mDemo_Init(play());
        mPlib_fake_force_speak_actor = nullptr;
        pl->a_pressed = 0;
        Actor_info_delete(info(), &g->npc.actor, play());
        frame();
        std::memset(&job(), 0, sizeof(Quest_errand));
        mQst_SetFirstJobStart(&job());
    }
    villager = kept;
    common_data.shop_status = 0;
    CLIP(CLIP_SHOP_DESIGN) = nullptr;
}

TEST_F(RcnGuide2, ClothesAndStairsChecks) {
    // Clothes: from job 2 on, once, unless the work clothes are worn.
    struct Cloth {
        s32 job;
        bool reminded;
        u16 cloth;
        s32 want;
    } cloths[] = {
        {1, false, 0x2400, 0}, {2, false, 0x2400, 1}, {11, false, 0x2400, 1},
        {2, true, 0x2400, 0},  {2, false, aNRG2_WORK_CLOTH, 0},
    };
    for (const Cloth& c : cloths) {
        set_job(c.job, 2);
        u8& mark = reinterpret_cast<u8*>(&job())[96];
        mark = c.reminded ? 0x80 : 0x01;
        priv().cloth = c.cloth;
        EXPECT_EQ(aNRG2_cloth_check(), c.want) << c.job << " " << c.reminded << " " << c.cloth;
    }
    // Stairs: facing up the room (above 0x6000 to 0x9FFF) with the block
    // in front.
    Player_actor* pl = reinterpret_cast<Player_actor*>(player_);
    struct Stairs {
        u16 facing, forward;
        s32 want;
    } stairs[] = {
        {0x6000, aNRG2_STAIR_BLOCK, 0}, {0x6001, aNRG2_STAIR_BLOCK, 1}, {0x8000, aNRG2_STAIR_BLOCK, 1},
        {0x9FFF, aNRG2_STAIR_BLOCK, 1}, {0xA000, aNRG2_STAIR_BLOCK, 0}, {0x8000, 0x1234, 0},
        {0x0000, aNRG2_STAIR_BLOCK, 0},
    };
    for (const Stairs& c : stairs) {
        pl->actor.shape_info.rot.y = (s16)c.facing;
        pl->forward_item = c.forward;
        EXPECT_EQ(aNRG2_check_upstair(play()), c.want) << std::hex << c.facing << " " << c.forward;
    }
}

// An imported player: the first greeting gives the town map once answered,
// then sends him to the chief (job record moved on) or, when he has met
// the chief, ends the first job; a later greeting only says which.
TEST_F(RcnGuide2, ImportedPlayerGreetings) {
    struct Case {
        s32 job;  // before the first meeting; 0 a fresh record
        bool chief;
        s32 first, next, step;
    } cases[] = {
        {0, false, 5103, 5098, aNRG2_STEP_TALK_WAIT_IMPORTED},
        {0, true, 5103, 5097, aNRG2_STEP_ALL_JOB_END},
        {3, false, 5104, 5101, aNRG2_STEP_TALK_WAIT_IMPORTED},
        {3, true, 5104, 5100, aNRG2_STEP_ALL_JOB_END},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first * 10 + c.chief);
        std::memset(&priv(), 0, sizeof(Private_info));
        for (Quest_errand& e : priv().errand) mQst_ClearErrand(&e, 1);
        mQst_SetFirstJobStart(&job());
        if (c.job != 0) set_job(c.job, 2);
        priv().converted = 1;
        priv().cloth = aNRG2_WORK_CLOTH;
        if (c.chief) mSC_trophy_set(32);
        common_data.guide2_met = 0;
        common_data.map_owned = 0;
        mDemo_Set_OrderValue(4, 9, 0);
        Npc_Rcn_Guide2* g = make_guide();
        ASSERT_NE(g, nullptr);
        mPlib_fake_force_speak_actor = &g->npc.actor;
        ASSERT_TRUE(until([&] { return mDemo_Check(aNS_DEMO_SPEAK, &g->npc.actor) != 0; }, 20));
        mDemo_Set_SpeakerAble();
        ASSERT_TRUE(until([&] { return mMsg_Get_msg_num(w_) != -1; }, 80));
        EXPECT_EQ(mMsg_Get_msg_num(w_), c.first);
        ASSERT_TRUE(press_until([&] { return mMsg_Get_msg_num(w_) == c.next; }, 200));
        EXPECT_EQ(common_data.map_owned, c.job == 0 ? 1 : 0) << "the map with the first greeting";
        if (c.job == 0 && !c.chief) { EXPECT_EQ(aNRG2_job_state(), 2); }
        ASSERT_TRUE(talk_through());
        frame();
        EXPECT_EQ(g->think_step, c.step);
        mPlib_fake_force_speak_actor = nullptr;
        mMsg_request_main_forceoff();
        mDemo_Init(play());
        Actor_info_delete(info(), &g->npc.actor, play());
        frame();
    }
}

// Stepping onto the shop's exit unit sends the player out by the door the
// building was entered through, with the leaving music; not while another
// scene change is under way.
TEST_F(RcnGuide2, ExitUnitSendsThePlayerOut) {
    set_job(3, 2);
    priv().cloth = aNRG2_WORK_CLOTH;
    common_data.structure_exit_door_data = {};
    common_data.structure_exit_door_data.next_scene = 7;
    common_data.structure_exit_door_data.pos[2] = 1200;
    Player_actor* pl = reinterpret_cast<Player_actor*>(player_);
    for (bool busy : {false, true}) {
        SCOPED_TRACE(busy);
        Npc_Rcn_Guide2* g = make_guide();
        ASSERT_NE(g, nullptr);
        frame();
        play()->change_request = busy ? PLAY_REQUEST_FADE_IN : 0;
        play()->next_scene_no = -1;
        pl->forward_item = aNRG2_SHOP_EXIT;
        frame();
        frame();
        if (busy) {
            EXPECT_EQ(play()->next_scene_no, -1);
        } else {
            EXPECT_EQ(play()->change_request, PLAY_REQUEST_DOOR);
            EXPECT_EQ(play()->next_scene_no, 7);
            EXPECT_EQ(common_data.door_data.pos[2], 1200);
        }
        pl->forward_item = 0;
        play()->change_request = 0;
        mDemo_Init(play());
        Actor_info_delete(info(), &g->npc.actor, play());
        frame();
    }
}
