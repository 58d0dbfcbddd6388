// The restart character: message bases by looks, the save results and where
// each leads, and the save talk on host-folder cards with faults: the clock
// flags kept from the scene's start for "go on" and cleared for "quit", the
// notices and the actors' save once per talk across retries, quitting
// without a save, the format question, and the two ways out.
#include "special_npc_scene.h"

#include "card_fixture.h"
#include "card_tool_files.h"

#include "actor/special_npcs/ac_npc_restart.h"
#include "actor/special_npcs/ac_npc_special.h"
#include "frame/m_play.h"
#include "player_records/m_home.h"
#include "save/m_card.h"
#include "save/m_card_work.h"
#include "sdk/card.h"
#include "pi_test.h"

#include <cstring>
#include <filesystem>
#include <memory>

using namespace special_npc_test;

s32 mCD_LoadLand(void);

namespace {

const char* const kTown = "PellavineIvra_MURA";

TEST(RestartMessages, BasesByLooksAndTheSaveResults) {
    // The first line for each looks, and anything outside 0-5 as 2.
    const s32 first[] = {12493, 12513, 12533, 12553, 12573, 12593};
    for (s32 looks = 0; looks < 6; looks++) EXPECT_EQ(aNRST_message_of(looks, aNRST_MSG_MAIN, 0), first[looks]);
    EXPECT_EQ(aNRST_message_of(6, aNRST_MSG_MAIN, 0), 12533);
    EXPECT_EQ(aNRST_message_of(-1, aNRST_MSG_CARD1, 0), 11029);
    EXPECT_EQ(aNRST_message_of(5, aNRST_MSG_CARD2, 3), 15177);

    // {result, outcome, card saved} -> {message, step, slot name, release}
    // for a villager of looks 3 (main 12553, card errors 11035 and 15154).
    struct Row {
        s32 result, outcome, saved;
        s32 msg, step, slot_name, release;
    };
    const s32 S2 = aNRST_STEP_SELECT2;
    const Row rows[] = {
        {0, aNRST_OUTCOME_DOOR, 0, 12553 + 6, aNRST_STEP_NONE, 0, 1},
        {0, aNRST_OUTCOME_TITLE, 0, 12553 + 19, aNRST_STEP_NONE, 0, 1},
        {2, 1, 0, 15154 + 1, S2, 1, 1},
        {3, 1, 0, 15154 + 1, S2, 1, 1},
        {4, 1, 0, 12553 + 13, aNRST_STEP_SELECT3, 1, 1},
        {5, 2, 0, 12553 + 13, aNRST_STEP_SELECT3, 1, 1},
        {6, 1, 0, 15154 + 2, S2, 1, 1},
        {7, 1, 0, 11035 + 5, S2, 1, 1},
        {8, 1, 0, 11035 + 1, S2, 0, 1},
        {9, 1, 0, 11035 + 3, S2, 1, 1},
        {10, 1, 0, 11035 + 4, S2, 1, 1},
        {11, 1, 0, 15154 + 0, S2, 1, 1},
        {12, 1, 0, 12553 + 18, S2, 1, 1},
        {21, 1, 0, 15154 + 3, S2, 1, 1},
        {22, 1, 1, 12553 + 3, S2, 0, 1},
        {22, 1, 0, 11035 + 2, S2, 0, 1},
        {13, 1, 0, 11035 + 1, S2, 0, 1},
        {1, 1, 0, 11035 + 1, S2, 0, 1},
        {-1, 1, 0, 11035 + 1, S2, 0, 1},
        {25, 1, 0, 0, -1, 0, 0},
    };
    for (const Row& r : rows) {
        const aNRST_save_outcome o = aNRST_save_result(3, r.result, r.outcome, r.saved);
        EXPECT_EQ(o.msg, r.msg) << r.result << " " << r.outcome << " " << r.saved;
        EXPECT_EQ(o.step, r.step) << r.result;
        EXPECT_EQ(o.slot_name, r.slot_name) << r.result;
        EXPECT_EQ(o.release, r.release) << r.result;
    }
}

TEST(RestartMessages, DoorOfEachHouse) {
    struct Row {
        s32 house, direction, x, z;
    };
    const Row rows[] = {{0, 1, 2128, 1488}, {1, 7, 2352, 1488}, {2, 1, 2128, 1768}, {3, 7, 2352, 1768}};
    for (const Row& r : rows) {
        const Door_data d = aNRST_door_of(r.house);
        EXPECT_EQ(d.next_scene, 7);
        EXPECT_EQ(d.direction, r.direction) << r.house;
        EXPECT_EQ(d.exit_kind, 1);
        EXPECT_EQ(d.arg, 1);
        EXPECT_EQ(d.pos[0], r.x) << r.house;
        EXPECT_EQ(d.pos[1], 0);
        EXPECT_EQ(d.pos[2], r.z) << r.house;
        EXPECT_EQ(d.door_actor, 0x5800 + r.house);
        EXPECT_EQ(d.wipe_type, 3);
    }
}

class RestartTalk : public SpecialNpcScene {
protected:
    void SetUp() override {
        house_ = true;
        with_model_ = true;
        messages_ = {{12533, {text("Save?")}}};
        SpecialNpcScene::SetUp();
        add_special(aNRST_PROFILE_ID, aNRST_NPC_ID, actor_profile_176);
        std::filesystem::remove_all("save");
        std::filesystem::create_directories("save/card_a");
        CARDInit();
        mCD_InitAll();
        Save_Get(land_id) = 0x3021;
        std::memcpy(Save_Get(land_name), "AB    ", 6);
        common_data.now_private = &Save_Get(private_info)[0];
        faults_.before = before;
        pc_card_set_faults(&faults_);
        g_failures = 0;
        common_data.auto_nwrite_year = 2026;
        common_data.auto_nwrite_ran = 0;
    }
    void TearDown() override {
        pc_card_set_faults(nullptr);
        mCD_InitAll();
        mCD_ClearMemMgr_com2(&l_memMgr);
        Save_Set(clock_changed, 0);
        Save_Set(time_back, 0);
        common_data.auto_nwrite_year = 0;
        SpecialNpcScene::TearDown();
    }
    // The first g_failures writes of the town file fail.
    static s32 before(const char* call, s32, const char* name, void*) {
        if (g_failures > 0 && std::strcmp(call, "CARDWrite") == 0 && name != nullptr &&
            std::strncmp(name, kTown, std::strlen(kTown)) == 0) {
            g_failures--;
            return CARD_RESULT_IOERROR;
        }
        return 1;
    }
    Npc_Restart* spawn_restart() { return reinterpret_cast<Npc_Restart*>(spawn(aNRST_PROFILE_ID, aNRST_NPC_ID)); }
    void answer(s32 c, u16 order) {
        w_->main_index = 2;
        w_->at_continue = 1;
        w_->choice.chose_num = c;
        mDemo_Set_OrderValue(4, 9, order);
    }
    void step(Npc_Restart* r) { r->talk_step(&r->npc.actor, play()); }
    // Answers a menu step, then passes the order signal of the line before
    // the save, and runs the save until it has answered.
    s32 choose_and_save(Npc_Restart* r, s32 c) {
        answer(c, 1);
        step(r);
        if (r->talk_step_idx != aNRST_STEP_BEFORE_SAVE) return -1;
        answer(0, 1);
        step(r);
        for (s32 i = 0; i < 600 && r->talk_step_idx == aNRST_STEP_SAVE; i++) step(r);
        return r->talk_step_idx;
    }
    s32 saves_of_the_player() { return actor_test::count_calls('s', player_); }

    PcCardFaults faults_{};
    static inline s32 g_failures = 0;
};

}  // namespace

TEST_F(RestartTalk, SpeaksWithTheFirstLineOfItsLooks) {
    Save_Set(clock_changed, 1);
    Save_Set(time_back, 0);
    Npc_Restart* r = spawn_restart();
    ASSERT_NE(r, nullptr);
    EXPECT_NE(player_->flags & ACTOR_STATE_INVISIBLE, 0u);
    EXPECT_EQ(r->keep_clock_changed, 1);
    EXPECT_EQ(r->keep_time_back, 0);
    EXPECT_EQ(r->npc.condition_flags & 0x1000u, 0x1000u);
    mPlib_fake_force_speak_actor = &r->npc.actor;
    ASSERT_TRUE(until([&] { return r->talk_step_idx == aNRST_STEP_SELECT; }, 120));
    mDemo_Set_SpeakerAble();
    ASSERT_TRUE(until([&] { return mMsg_Get_msg_num(w_) > 0; }, 60));
    // No villager record: looks 2.
    EXPECT_EQ(mMsg_Get_msg_num(w_), 12533);
    EXPECT_EQ(r->npc.talk_request_proc, nullptr);
}

// Go on: the save fails twice, then works; the clock flags are those of the
// scene's start however they were changed meanwhile, the notices and the
// actors' save happen once.
TEST_F(RestartTalk, GoOnKeepsTheClockFlagsAcrossRetries) {
    Save_Set(clock_changed, 1);
    Save_Set(time_back, 1);
    Npc_Restart* r = spawn_restart();
    ASSERT_NE(r, nullptr);
    Save_Set(clock_changed, 0);
    Save_Set(time_back, 0);
    const s32 saves_before = saves_of_the_player();
    aNRST_setup_step(&r->npc.actor, aNRST_STEP_SELECT);
    answer(1, 0);
    step(r);
    EXPECT_EQ(r->talk_step_idx, aNRST_STEP_SELECT) << "no order value: no answer yet";

    g_failures = 1;
    EXPECT_EQ(choose_and_save(r, 1), aNRST_STEP_SELECT2);
    EXPECT_EQ(r->outcome, aNRST_OUTCOME_DOOR);
    EXPECT_EQ(Save_Get(clock_changed), 1);
    EXPECT_EQ(Save_Get(time_back), 1);
    EXPECT_EQ(common_data.auto_nwrite_ran, 1);
    EXPECT_EQ(saves_of_the_player(), saves_before + 1);
    EXPECT_EQ(w_->lock_continue, 0);
    EXPECT_NE(w_->continue_msg_num, 0);

    // Retry "save and go on" after the flags were changed again.
    common_data.auto_nwrite_ran = 0;
    Save_Set(clock_changed, 0);
    g_failures = 1;
    EXPECT_EQ(choose_and_save(r, 1), aNRST_STEP_SELECT2);
    EXPECT_EQ(Save_Get(clock_changed), 1);
    EXPECT_EQ(Save_Get(time_back), 1);
    EXPECT_EQ(common_data.auto_nwrite_ran, 0) << "the notices were written once";
    EXPECT_EQ(saves_of_the_player(), saves_before + 1) << "the actors saved once";
}

// A save that works, for both answers: the town the card held is written
// again with the answer's clock flags, the line of the answer follows and
// the window is released; the card layer then loads the written town.
TEST_F(RestartTalk, ASaveThatWorksWritesTheTownTheCardLoads) {
    struct Row {
        s32 choice, outcome, msg;
        u8 clock_changed;
    };
    const Row rows[] = {{0, aNRST_OUTCOME_TITLE, 12533 + aNRST_MAIN_SAVED_QUIT, 0},
                        {1, aNRST_OUTCOME_DOOR, 12533 + aNRST_MAIN_SAVED_GO_ON, 1}};
    // The loads below leave a valid town in the common data: put it back as
    // it was for later tests.
    const std::unique_ptr<Common_data> keep(new Common_data(common_data));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.choice);
        std::filesystem::remove_all("save");
        CARDInit();
        mCD_InitAll();
        // The town as the game saved it before: on card A.
        Save_Get(card_save_flag) = 0;  // not on a card before
        ASSERT_EQ(card_fixture::save_home(), 0);
        Save_Set(clock_changed, 1);
        Npc_Restart* r = spawn_restart();
        ASSERT_NE(r, nullptr);
        aNRST_setup_step(&r->npc.actor, aNRST_STEP_SELECT);
        EXPECT_EQ(choose_and_save(r, row.choice), aNRST_STEP_NONE);
        EXPECT_EQ(r->outcome, row.outcome);
        EXPECT_EQ(r->save_slot, 0);
        EXPECT_EQ(w_->continue_msg_num, row.msg);
        EXPECT_EQ(w_->lock_continue, 0);
        EXPECT_EQ(pi_test::run_tool("check_card.py", {"save/card_a"}), 0);
        // What the card holds is the town with the answer's clock flag.
        const u16 id = Save_Get(land_id);
        Save_Set(clock_changed, 9);
        Save_Get(land_id) = 0;
        EXPECT_EQ(mCD_LoadLand(), 0);
        EXPECT_EQ(Save_Get(land_id), id);
        EXPECT_EQ(Save_Get(clock_changed), row.clock_changed);
        Actor_delete(&r->npc.actor);
        frame();
    }
    common_data = *keep;
    l_keepSave_set = 0;
}

// Quit: both clock flags are cleared before the save is written, and stay
// cleared for a retry after a failed save.
TEST_F(RestartTalk, QuitClearsTheClockFlagsBeforeTheSave) {
    Save_Set(clock_changed, 1);
    Save_Set(time_back, 1);
    Npc_Restart* r = spawn_restart();
    ASSERT_NE(r, nullptr);
    aNRST_setup_step(&r->npc.actor, aNRST_STEP_SELECT);
    answer(0, 1);
    step(r);
    ASSERT_EQ(r->talk_step_idx, aNRST_STEP_BEFORE_SAVE);
    EXPECT_EQ(r->outcome, aNRST_OUTCOME_TITLE);
    EXPECT_EQ(Save_Get(clock_changed), 1) << "not before the line before the save";
    answer(0, 1);
    step(r);
    EXPECT_EQ(r->talk_step_idx, aNRST_STEP_SAVE);
    EXPECT_EQ(Save_Get(clock_changed), 0);
    EXPECT_EQ(Save_Get(time_back), 0);
    EXPECT_EQ(w_->lock_continue, 1);
    g_failures = 1;
    for (s32 i = 0; i < 600 && r->talk_step_idx == aNRST_STEP_SAVE; i++) step(r);
    EXPECT_NE(r->talk_step_idx, aNRST_STEP_SAVE);
    EXPECT_EQ(w_->lock_continue, 0);
    // Retrying "save and quit" after the flag was set again clears it again.
    Save_Set(clock_changed, 1);
    aNRST_setup_step(&r->npc.actor, aNRST_STEP_SELECT2);
    answer(0, 1);
    step(r);
    answer(0, 1);
    step(r);
    EXPECT_EQ(Save_Get(clock_changed), 0);
}

// The retry menu: quit or go on without a save writes nothing more.
TEST_F(RestartTalk, RetryMenuWithoutSaving) {
    struct Row {
        s32 choice, outcome, step;
    };
    const Row rows[] = {{2, aNRST_OUTCOME_TITLE, aNRST_STEP_NONE}, {3, aNRST_OUTCOME_DOOR, aNRST_STEP_SELECT2}};
    for (const Row& row : rows) {
        Save_Set(clock_changed, 1);
        Npc_Restart* r = spawn_restart();
        ASSERT_NE(r, nullptr);
        Save_Set(clock_changed, 0);
        aNRST_setup_step(&r->npc.actor, aNRST_STEP_SELECT2);
        answer(row.choice, 1);
        step(r);
        EXPECT_EQ(r->outcome, row.outcome) << row.choice;
        EXPECT_EQ(r->talk_step_idx, row.step) << row.choice;
        EXPECT_EQ(Save_Get(clock_changed), row.choice == 3 ? 1 : 0) << row.choice;
        EXPECT_FALSE(std::filesystem::exists("save/card_a/" + std::string(kTown)));
        Actor_delete(&r->npc.actor);
        frame();
    }
}

// A card that cannot be used asks to format; a format that works goes back
// to the first question, one that fails to the retry menu.
TEST_F(RestartTalk, FormatQuestion) {
    Npc_Restart* r = spawn_restart();
    ASSERT_NE(r, nullptr);
    Actor* a = &r->npc.actor;
    aNRST_setup_step(a, aNRST_STEP_SELECT3);
    answer(1, 1);
    step(r);
    EXPECT_EQ(r->talk_step_idx, aNRST_STEP_SELECT2);
    aNRST_setup_step(a, aNRST_STEP_SELECT3);
    answer(0, 1);
    step(r);
    ASSERT_EQ(r->talk_step_idx, aNRST_STEP_BEFORE_INIT);
    answer(0, 1);
    step(r);
    ASSERT_EQ(r->talk_step_idx, aNRST_STEP_INIT);
    EXPECT_EQ(w_->lock_continue, 1);
    for (s32 i = 0; i < 600 && r->talk_step_idx == aNRST_STEP_INIT; i++) step(r);
    EXPECT_EQ(r->talk_step_idx, aNRST_STEP_SELECT);
    EXPECT_EQ(w_->continue_msg_num, 12533 + aNRST_MAIN_FORMATTED);
    EXPECT_EQ(w_->lock_continue, 0);
}

// The ways out, once the talk has ended: the title, or the house door of
// the player's house.
TEST_F(RestartTalk, OutcomesTitleAndDoor) {
    Npc_Restart* r = spawn_restart();
    ASSERT_NE(r, nullptr);
    Actor* a = &r->npc.actor;
    r->npc.action_step = 255;
    r->outcome = aNRST_OUTCOME_TITLE;
    const s32 saves_before = saves_of_the_player();
    aNRST_think_main_proc(a, play());
    EXPECT_EQ(play()->change_request, PLAY_REQUEST_TITLE_MUSIC);
    EXPECT_EQ(play()->wipe_type, 3);
    EXPECT_EQ(saves_of_the_player(), saves_before + 1);
    EXPECT_EQ(r->outcome, aNRST_OUTCOME_NONE);

    play()->change_request = 0;
    play()->wipe_state = 0;
    common_data.player_no = 1;
    Save_Set(house_arrange, (u8)(2 << 2));  // player 1 lives in house 2
    r->outcome = aNRST_OUTCOME_DOOR;
    aNRST_think_main_proc(a, play());
    EXPECT_EQ(play()->change_request, PLAY_REQUEST_HOUSE_DOOR);
    EXPECT_EQ(play()->next_scene_no, 7);
    EXPECT_EQ(common_data.door_data.door_actor, 0x5802);
    EXPECT_EQ(common_data.door_data.pos[0], 2128);
    EXPECT_EQ(common_data.door_data.pos[2], 1768);
    EXPECT_EQ(common_data.fade_in_wipe_type, 1);
    EXPECT_EQ(r->outcome, aNRST_OUTCOME_NONE) << "the door is taken once";
    common_data.player_no = 0;
    Save_Set(house_arrange, 0);
}
