// The start-up trouble character: the room set-up and the call after 90
// frames on the real engine, the opening message and menus by start status,
// the broken town's erase and the card format on host-folder cards with
// faults, the card check that decides the next scene, the clock input's
// round trip, the fade against a single-precision model, the guitar after
// 600 idle frames and the boot menu's clean end.
#include "special_npc_scene.h"

#include "card_fixture.h"
#include "card_tool_files.h"
#include "kept_objects.h"

#include "actor/special_npcs/ac_npc_rtc.h"
#include "actor/special_npcs/ac_npc_special.h"
#include "frame/m_play.h"
#include "message/m_txt.h"
#include "pc_main.h"
#include "pi_test.h"
#include "save/m_card.h"
#include "save/m_card_work.h"
#include "sdk/card.h"

#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>

using namespace special_npc_test;

namespace {

const char* const kTown = "PellavineIvra_MURA";

class StartUpTrouble : public SpecialNpcScene {
protected:
    void SetUp() override {
        house_ = true;
        with_model_ = true;
        std::vector<MsgPart> broken = {text("Broken")};
        for (const MsgPart& p : choice(2)) broken.push_back(p);
        broken.push_back(code("CONTINUE"));
        messages_ = {{2513, broken},
                     {2508, {text("Clock")}},
                     {2516, {text("Other")}},
                     {aNRTC_MSG_ERASED, {text("Erased"), code("END")}}};
        SpecialNpcScene::SetUp();
        // A town loaded here (the card check) is put back afterwards; and the
        // talk starts, as at boot, with no town in memory.
        kept_.keep(common_data.save);
        mFRm_ClearSaveCheckData(&Save_Get(save_check));
        add_special(aNRTC_PROFILE_ID, aNRTC_NPC_ID, actor_profile_174);
        CARDInit();
        mCD_InitAll();
        faults_.before = before;
        pc_card_set_faults(&faults_);
        g_fault = nullptr;
        g_formats = 0;
        common_data.load_condition = 2;
        common_data.land_slot = 0;
    }
    void TearDown() override {
        pc_card_set_faults(nullptr);
        mCD_InitAll();
        mCD_ClearMemMgr_com2(&l_memMgr);
        common_data.event.kanji_override = 0;
        common_data.load_condition = 0;
        g_pc_running = 1;
        SpecialNpcScene::TearDown();
    }
    // A card call named by g_fault fails; formats are counted.
    static s32 before(const char* call, s32, const char*, void*) {
        if (std::strncmp(call, "CARDFormat", 10) == 0) g_formats++;
        if (g_fault != nullptr && std::strncmp(call, g_fault, std::strlen(g_fault)) == 0) return CARD_RESULT_IOERROR;
        return 1;
    }
    Npc_Rtc* spawn_rtc() { return reinterpret_cast<Npc_Rtc*>(spawn(aNRTC_PROFILE_ID, aNRTC_NPC_ID, 0, 30)); }
    // The window at a continue code with choice c taken, the order value given.
    void answer(s32 c, u16 order = 0) {
        w_->main_index = 2;
        w_->at_continue = 1;
        w_->choice.chose_num = c;
        mDemo_Set_OrderValue(4, 9, order);
    }
    // Runs the current talk step until it leaves `step` (or the limit).
    s32 run_step(Npc_Rtc* r, s32 limit = 400) {
        const s32 step = r->talk_step_idx;
        for (s32 i = 0; i < limit && r->talk_step_idx == step && r->talk_step != nullptr; i++)
            r->talk_step(&r->npc.actor, play());
        return r->talk_step_idx;
    }
    bool town_file_there() { return std::filesystem::exists(std::string("save/card_a/") + kTown); }

    PcCardFaults faults_{};
    pi_test::KeptObjects kept_;
    static inline const char* g_fault = nullptr;
    static inline s32 g_formats = 0;
};

}  // namespace

TEST_F(StartUpTrouble, OpeningMessageAndFirstStepByStartStatus) {
    struct Row {
        s32 status, msg, step;
    };
    // No earlier edition's save on the cards here: status 7 has its plain line.
    const Row rows[] = {{0, 2508, aNRTC_STEP_RTC_ERR},       {1, 2530, aNRTC_STEP_BREAK_DATA_2},
                        {2, 2513, aNRTC_STEP_BREAK_DATA},    {3, 2531, aNRTC_STEP_BREAK_DATA_2},
                        {4, 2532, aNRTC_STEP_BREAK_DATA_2},  {5, 2533, aNRTC_STEP_FORMAT_CHK},
                        {6, 2522, aNRTC_STEP_BREAK_DATA_2},  {7, 2520, aNRTC_STEP_BREAK_DATA_2},
                        {8, 2534, aNRTC_STEP_BREAK_DATA_2},  {9, 2516, aNRTC_STEP_BREAK_DATA_2},
                        {255, 2516, aNRTC_STEP_BREAK_DATA_2}};
    for (const Row& r : rows) {
        EXPECT_EQ(aNRTC_opening_message(r.status), r.msg) << r.status;
        EXPECT_EQ(aNRTC_first_step(r.status), r.step) << r.status;
    }
}

TEST_F(StartUpTrouble, HoldsTheHiddenPlayerAndSpeaksAfter90Frames) {
    Npc_Rtc* r = spawn_rtc();
    ASSERT_NE(r, nullptr);
    EXPECT_NE(player_->flags & ACTOR_STATE_INVISIBLE, 0u);
    EXPECT_EQ(common_data.event.kanji_override, 1);
    EXPECT_EQ(mFont_kanji_override_level, 0);
    s32 frames = 0;
    while (frames < 120 && r->npc.talk_request_proc == nullptr) {
        frame();
        frames++;
    }
    EXPECT_GE(frames, aNRTC_START_DELAY);
    EXPECT_LE(frames, aNRTC_START_DELAY + 3);
    EXPECT_EQ(r->thinking_paused, 1);
    EXPECT_EQ(r->npc.condition_flags, 0x100u);
    // The talk starts on the opening message of the status, with the step of it.
    mPlib_fake_force_speak_actor = &r->npc.actor;
    ASSERT_TRUE(until([&] { return r->talk_step_idx != aNRTC_STEP_NONE; }, 60));
    mDemo_Set_SpeakerAble();
    ASSERT_TRUE(until([&] { return mMsg_Get_msg_num(w_) > 0; }, 60));
    EXPECT_EQ(mMsg_Get_msg_num(w_), 2513);
    EXPECT_EQ(r->talk_step_idx, aNRTC_STEP_BREAK_DATA);
    EXPECT_EQ(r->npc.talk_request_proc, nullptr);
    // He talks with the house engine's second talk action, which the
    // engine's own set-up must not have replaced.
    EXPECT_EQ(r->npc.talk_act, 9);
    EXPECT_EQ(r->npc.action, 9);
    Actor_delete(&r->npc.actor);
    frame();
    EXPECT_EQ(common_data.event.kanji_override, 0);
}

// Menus: (first step, choice) -> outcome and next step.
TEST_F(StartUpTrouble, MenusLeadWhereTheAnswerSays) {
    Npc_Rtc* r = spawn_rtc();
    ASSERT_NE(r, nullptr);
    struct Row {
        s32 step, choice, outcome, next;
    };
    const Row rows[] = {
        {aNRTC_STEP_BREAK_DATA, 0, aNRTC_OUTCOME_CHECK, aNRTC_STEP_NONE},
        {aNRTC_STEP_BREAK_DATA, 1, aNRTC_OUTCOME_START, aNRTC_STEP_DELETE_BF},
        {aNRTC_STEP_BREAK_DATA_2, 0, aNRTC_OUTCOME_CHECK, aNRTC_STEP_NONE},
        {aNRTC_STEP_BREAK_DATA_2, 1, aNRTC_OUTCOME_DOOR, aNRTC_STEP_NONE},
        {aNRTC_STEP_BREAK_DATA_2, 2, aNRTC_OUTCOME_TITLE, aNRTC_STEP_NONE},
        {aNRTC_STEP_BREAK_DATA_2, 3, aNRTC_OUTCOME_IPL, aNRTC_STEP_NONE},
        {aNRTC_STEP_RTC_ERR, 0, aNRTC_OUTCOME_START, aNRTC_STEP_TIMER_OPEN_MSG_WAIT},
        {aNRTC_STEP_RTC_ERR, 1, aNRTC_OUTCOME_TITLE, aNRTC_STEP_NONE},
        {aNRTC_STEP_FORMAT_CHK, 0, aNRTC_OUTCOME_CHECK, aNRTC_STEP_NONE},
        {aNRTC_STEP_FORMAT_CHK, 1, aNRTC_OUTCOME_DOOR, aNRTC_STEP_NONE},
        {aNRTC_STEP_FORMAT_CHK, 2, aNRTC_OUTCOME_TITLE, aNRTC_STEP_NONE},
        {aNRTC_STEP_FORMAT_CHK, 3, aNRTC_OUTCOME_CHECK, aNRTC_STEP_FORMAT},
    };
    for (const Row& row : rows) {
        r->outcome = aNRTC_OUTCOME_START;
        aNRTC_setup_step(&r->npc.actor, row.step);
        // Nothing before the window reaches its continue code.
        w_->main_index = 1;
        w_->at_continue = 0;
        r->talk_step(&r->npc.actor, play());
        EXPECT_EQ(r->talk_step_idx, row.step);
        answer(row.choice);
        r->talk_step(&r->npc.actor, play());
        EXPECT_EQ(r->outcome, row.outcome) << row.step << " " << row.choice;
        EXPECT_EQ(r->talk_step_idx, row.next) << row.step << " " << row.choice;
    }
}

// The erase of a broken town, on host-folder cards: erased, a good town
// (nothing erased), and a card that fails; the window is held until the
// card has answered and released after.
TEST_F(StartUpTrouble, EraseResults) {
    Npc_Rtc* r = spawn_rtc();
    ASSERT_NE(r, nullptr);
    Actor* a = &r->npc.actor;
    struct Row {
        const char* file;
        const char* fault;
        s32 msg, outcome;
        bool gone;
    };
    const Row rows[] = {{"bad_both", nullptr, aNRTC_MSG_ERASED, aNRTC_OUTCOME_CHECK, true},
                        {"this_town", nullptr, aNRTC_MSG_ERASE_VALID, aNRTC_OUTCOME_CHECK, false},
                        {"bad_both", "CARDWrite", aNRTC_MSG_ERASE_FAILED, aNRTC_OUTCOME_TITLE, false}};
    for (const Row& row : rows) {
        std::filesystem::remove_all("save");
        card_tool_files::put(row.file, 'a', kTown);
        CARDInit();
        mCD_InitAll();
        g_fault = row.fault;
        r->outcome = aNRTC_OUTCOME_START;
        w_->continue_msg_num = 0;
        aNRTC_setup_step(a, aNRTC_STEP_DELETE_BF);
        answer(1, 0);
        r->talk_step(a, play());
        EXPECT_EQ(r->talk_step_idx, aNRTC_STEP_DELETE_BF) << "waits for the order value";
        answer(1, 1);
        r->talk_step(a, play());
        ASSERT_EQ(r->talk_step_idx, aNRTC_STEP_DELETE) << row.file;
        EXPECT_EQ(w_->lock_continue, 1);
        r->talk_step(a, play());
        EXPECT_EQ(r->talk_step_idx, aNRTC_STEP_DELETE) << "the card works over several frames";
        EXPECT_EQ(w_->lock_continue, 1);
        EXPECT_EQ(run_step(r), aNRTC_STEP_NONE) << row.file;
        EXPECT_EQ(w_->continue_msg_num, row.msg) << row.file;
        EXPECT_EQ(r->outcome, row.outcome) << row.file;
        EXPECT_EQ(w_->lock_continue, 0) << row.file;
        EXPECT_EQ(!town_file_there(), row.gone) << row.file;
    }
}

// The whole talk on the real window: the erase answered, the card erases,
// the last line read; the idle window then closes into its wait (not left
// on the screen), the fade begins, and the card checked again leads on.
TEST_F(StartUpTrouble, EraseTalkClosesTheWindowAndFades) {
    std::filesystem::remove_all("save");
    card_tool_files::put("bad_both", 'a', kTown);
    CARDInit();
    mCD_InitAll();
    Npc_Rtc* r = spawn_rtc();
    ASSERT_NE(r, nullptr);
    ASSERT_TRUE(until([&] { return r->npc.talk_request_proc != nullptr; }, 120));
    mPlib_fake_force_speak_actor = &r->npc.actor;
    ASSERT_TRUE(until([&] { return r->talk_step_idx != aNRTC_STEP_NONE; }, 60));
    mDemo_Set_SpeakerAble();
    ASSERT_TRUE(until([&] { return w_->choice.state == 2; }, 200));
    EXPECT_EQ(mMsg_Get_msg_num(w_), 2513);
    frame(BUTTON_DDOWN);
    frame(BUTTON_A);
    ASSERT_TRUE(press_until([&] { return mMsg_Get_msg_num(w_) == aNRTC_MSG_ERASED; }, 400));
    EXPECT_FALSE(town_file_there());
    EXPECT_EQ(r->outcome, aNRTC_OUTCOME_CHECK);
    EXPECT_EQ(r->fade_timer, 0) << "no fade while he talks";
    ASSERT_TRUE(press_until([&] { return r->fade_timer != 0; }, 200));
    EXPECT_EQ(r->thinking_paused, 0);
    EXPECT_EQ(r->music_timer, aNRTC_MUSIC_DELAY);
    ASSERT_TRUE(until([&] { return mMsg_Check_main_wait(w_) != 0; }, 20)) << "state " << w_->main_index;
    EXPECT_FALSE(w_->show) << "the last line must not stay on the screen";
    ASSERT_TRUE(until([&] { return play()->change_request != 0; }, 200));
    EXPECT_EQ(play()->change_request, PLAY_REQUEST_DOOR);
    EXPECT_EQ(play()->next_scene_no, 19) << "no town left on the card";
    EXPECT_EQ((s32)(play()->fade_color & 0xFF), 255);
}

// Formatting asks twice through the order value (1, then 2) before the card
// is touched; then done or failed.
TEST_F(StartUpTrouble, FormatAsksTwiceThenFormats) {
    Npc_Rtc* r = spawn_rtc();
    ASSERT_NE(r, nullptr);
    Actor* a = &r->npc.actor;
    common_data.land_slot = 0;
    for (const char* fault : {static_cast<const char*>(nullptr), "CARDFormat"}) {
        CARDInit();
        mCD_InitAll();
        g_fault = fault;
        g_formats = 0;
        r->outcome = aNRTC_OUTCOME_CHECK;
        aNRTC_setup_step(a, aNRTC_STEP_FORMAT);
        mDemo_Set_OrderValue(4, 9, 0);
        r->talk_step(a, play());
        EXPECT_EQ(mDemo_Get_OrderValue(4, 9), 0);
        mDemo_Set_OrderValue(4, 9, 1);
        r->talk_step(a, play());
        EXPECT_EQ(mDemo_Get_OrderValue(4, 9), 2);
        EXPECT_EQ(w_->lock_continue, 1);
        EXPECT_EQ(g_formats, 0) << "nothing formatted on the first signal";
        EXPECT_EQ(run_step(r), aNRTC_STEP_NONE);
        EXPECT_GE(g_formats, 1);
        EXPECT_EQ(mDemo_Get_OrderValue(4, 9), 0);
        EXPECT_EQ(w_->lock_continue, 0);
        if (fault == nullptr) {
            EXPECT_EQ(w_->continue_msg_num, aNRTC_MSG_FORMATTED);
            EXPECT_EQ(r->outcome, aNRTC_OUTCOME_CHECK);
        } else {
            EXPECT_EQ(w_->continue_msg_num, aNRTC_MSG_FORMAT_FAILED);
            EXPECT_EQ(r->outcome, aNRTC_OUTCOME_TITLE);
        }
    }
}

// The card check after the fade: the door is taken, and the card decides
// the scene it leads to.
TEST_F(StartUpTrouble, CheckAgainGoesWhereTheCardSays) {
    Npc_Rtc* r = spawn_rtc();
    ASSERT_NE(r, nullptr);
    struct Row {
        const char* file;
        s32 scene;
    };
    const Row rows[] = {{nullptr, 19}, {"this_town", 27}, {"bad_both", 28}};
    for (const Row& row : rows) {
        std::filesystem::remove_all("save");
        if (row.file != nullptr) card_tool_files::put(row.file, 'a', kTown);
        CARDInit();
        mCD_InitAll();
        play()->wipe_state = 0;
        play()->change_request = 0;
        r->outcome = aNRTC_OUTCOME_CHECK;
        r->fade_timer = 0;
        r->thinking_paused = 0;
        aNRTC_think_main_proc(&r->npc.actor, play());
        EXPECT_EQ(r->outcome, aNRTC_OUTCOME_NONE) << (row.file ? row.file : "none");
        EXPECT_EQ(play()->change_request, PLAY_REQUEST_DOOR);
        EXPECT_EQ(play()->next_scene_no, row.scene) << (row.file ? row.file : "none");
        EXPECT_EQ(common_data.door_data.next_scene, row.scene + 1);
        EXPECT_EQ(common_data.fade_in_wipe_type, 3);
    }
}

// The clock: the window closes, the time input opens, and once it has
// closed and the window is back the talk goes on to the player-select scene.
TEST_F(StartUpTrouble, ClockInputRoundTrip) {
    Npc_Rtc* r = spawn_rtc();
    ASSERT_NE(r, nullptr);
    Actor* a = &r->npc.actor;
    aNRTC_setup_step(a, aNRTC_STEP_TIMER_OPEN_MSG_WAIT);
    answer(0, 2);  // another signal: not this one
    r->talk_step(a, play());
    EXPECT_EQ(r->talk_step_idx, aNRTC_STEP_TIMER_OPEN_MSG_WAIT);
    answer(0, 1);
    r->talk_step(a, play());
    EXPECT_EQ(r->talk_step_idx, aNRTC_STEP_TIMER_OPEN_WAIT);
    EXPECT_EQ(mDemo_Get_OrderValue(4, 9), 0);
    // The window must have closed before the menu opens.
    r->talk_step(a, play());
    EXPECT_EQ(r->talk_step_idx, aNRTC_STEP_TIMER_OPEN_WAIT);
    EXPECT_EQ(play()->submenu.menu_kind, 0);
    ASSERT_TRUE(until([&] { return mMsg_Check_main_wait(w_) != 0; }, 100));
    r->talk_step(a, play());
    EXPECT_EQ(r->talk_step_idx, aNRTC_STEP_TIMER_CLOSE_WAIT);
    EXPECT_EQ(play()->submenu.menu_kind, 3);
    EXPECT_EQ(play()->submenu.param1, 1);
    EXPECT_EQ(play()->submenu.param2, 0);
    // While the menu is asked for or open, nothing.
    r->talk_step(a, play());
    EXPECT_EQ(r->talk_step_idx, aNRTC_STEP_TIMER_CLOSE_WAIT);
    play()->submenu.menu_kind = 0;
    play()->submenu.open_flag = 0;
    ASSERT_TRUE(until([&] { return mMsg_Check_not_series_main_wait(w_) != 0; }, 100));
    r->talk_step(a, play());
    EXPECT_EQ(r->talk_step_idx, aNRTC_STEP_NONE);
    EXPECT_EQ(r->outcome, aNRTC_OUTCOME_DOOR);
}

// The fade: black 75 frames after the talk's end, darkening over the last
// 24 as the single-precision model says; the outcome waits for black; the
// music wipe comes after 50 frames.
TEST_F(StartUpTrouble, FadeAgainstTheModelThenTheOutcome) {
    Npc_Rtc* r = spawn_rtc();
    ASSERT_NE(r, nullptr);
    Actor* a = &r->npc.actor;
    std::ostringstream cmd;
    cmd << "'" << pi_test::python() << "' '" << pi_test::tools_dir() << "/startup_fade_oracle.py'";
    for (s32 n = aNRTC_FADE_FRAMES - 1; n >= 0; n--) cmd << " " << n;
    const pi_test::CommandResult res = pi_test::run_command(cmd.str());
    ASSERT_EQ(res.status, 0) << res.output;
    std::istringstream lines(res.output);

    r->outcome = aNRTC_OUTCOME_TITLE;
    r->thinking_paused = 0;
    r->fade_timer = aNRTC_FADE_FRAMES;
    r->music_timer = aNRTC_MUSIC_DELAY;
    play()->fade_color = 0;
    play()->change_request = 0;
    s32 darkening = 0;
    s32 music_frame = -1;
    for (s32 n = aNRTC_FADE_FRAMES - 1; n >= 0; n--) {
        std::string line;
        ASSERT_TRUE(std::getline(lines, line));
        const s32 expected = std::stoi(line.substr(line.find(':') + 1));
        aNRTC_think_main_proc(a, play());
        EXPECT_EQ(aNRTC_fade_alpha(n), expected) << line;
        EXPECT_EQ((s32)(play()->fade_color & 0xFF), expected < 0 ? 0 : expected) << line;
        if (expected > 0 && expected < 255) darkening++;
        EXPECT_EQ(play()->change_request, 0) << "no outcome before black: " << line;
        if (r->music_timer == -2 && music_frame < 0) music_frame = aNRTC_FADE_FRAMES - n;
    }
    EXPECT_EQ(music_frame, aNRTC_MUSIC_DELAY + 1);
    EXPECT_EQ(darkening, aNRTC_FADE_STEPS);
    EXPECT_EQ(r->fade_timer, 0);
    aNRTC_think_main_proc(a, play());
    EXPECT_EQ(play()->change_request, PLAY_REQUEST_TITLE_MUSIC);
    EXPECT_EQ(play()->wipe_type, 3);
    EXPECT_EQ(r->outcome, aNRTC_OUTCOME_NONE);
}

// An idle player: after 600 frames of an open window he signals (4, 0) 255
// unless he plays already; a player who answers sooner has him put the
// guitar down (253) while he plays.
TEST_F(StartUpTrouble, IdlePlayerMakesHimPlay) {
    Npc_Rtc* r = spawn_rtc();
    ASSERT_NE(r, nullptr);
    Actor* a = &r->npc.actor;
    aNRTC_setup_step(a, aNRTC_STEP_NONE);
    r->npc.anime_no = 0;
    r->idle_count = 0;
    w_->main_index = 2;  // the text shows, the player to press on
    w_->at_continue = 0;
    mDemo_Set_OrderValue(4, 0, 0);
    for (s32 f = 1; f < aNRTC_IDLE_MAX; f++) {
        EXPECT_EQ(aNRTC_talk_end_chk(a, play()), 0);
        ASSERT_EQ(mDemo_Get_OrderValue(4, 0), 0) << f;
    }
    aNRTC_talk_end_chk(a, play());
    EXPECT_EQ(r->idle_count, aNRTC_IDLE_MAX);
    EXPECT_EQ(mDemo_Get_OrderValue(4, 0), aNRTC_ORDER_PLAY);
    // Capped: still 600, and the order is left to the message.
    aNRTC_talk_end_chk(a, play());
    EXPECT_EQ(r->idle_count, aNRTC_IDLE_MAX);
    // Playing and the window busy: the count starts again and he stops.
    mDemo_Set_OrderValue(4, 0, 0);
    r->npc.anime_no = aNRTC_PLAY_ANIME;
    w_->main_index = 1;
    aNRTC_talk_end_chk(a, play());
    EXPECT_EQ(r->idle_count, 0);
    EXPECT_EQ(mDemo_Get_OrderValue(4, 0), aNRTC_ORDER_PUT_DOWN);
}

// The boot menu: after the music has faded the program ends cleanly (the
// running flag drops) rather than restarting itself.
TEST_F(StartUpTrouble, BootMenuEndsTheProgram) {
    Npc_Rtc* r = spawn_rtc();
    ASSERT_NE(r, nullptr);
    g_pc_running = 1;
    r->outcome = aNRTC_OUTCOME_IPL;
    r->fade_timer = 0;
    r->thinking_paused = 0;
    aNRTC_think_main_proc(&r->npc.actor, play());
    EXPECT_EQ(g_pc_running, 0);
    EXPECT_EQ(r->outcome, aNRTC_OUTCOME_NONE);
    g_pc_running = 1;
}
