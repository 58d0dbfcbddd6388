// The station master's travel-and-save talk: every card, SD-card and save
// result through its procedure with scripted card steps (busy a few times,
// then the code): the message, the next procedure, the after-talk step, the
// card fault kept for formatting, the locks given back and the train asked.
#include "actor_fixture.h"
#include "actor/structures/ac_station.h"
#include "actor/structures/ac_station_master_talk.h"
#include "actor/structures/ac_structure.h"
#include "actor/structures/m_train_control.h"
#include "camera_events/m_demo.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "message/m_msg.h"
#include "submenu/m_submenu.h"

#include <cstring>

using namespace actor_test;

namespace {

constexpr s32 kNormal = 2;  // the window's normal state
constexpr s32 kBusyFrames = 3;

// The scripted card steps: busy kBusyFrames times, then the code.
struct Script {
    s32 code = 0;
    s32 slot = 1;
    s32 media = 0;
    s32 busy = 0;
    s32 moving = 0;
    s32 count = 0;
    s32 calls = 0;
    // Each call is counted, the busy ones too. With busy = 3 the first three calls return
    // aSTM_BUSY and the fourth returns the code, which then comes back on every further call,
    // since busy stays 0.
    s32 step() {
        calls++;
        if (busy > 0) {
            busy--;
            return aSTM_BUSY;
        }
        return code;
    }
};
Script S;
s32 check(s32* slot) {
    *slot = S.slot;
    return S.step();
}
s32 sd_check(s32* slot, s32* media) {
    *slot = S.slot;
    *media = S.media;
    return S.step();
}
s32 format(s32) { return S.step(); }
void moving_set() {}
s32 moving_get() { return S.moving; }
s32 sd_count(s32* count) {
    *count = S.count;
    return S.step();
}
// Copies exactly eight letters and no terminating zero, and moves the index on at each call, even
// a busy one. The town walk runs with busy at 0, where one name is one step.
s32 sd_next_name(u8* name, s32* index) {
    std::memcpy(name, "TOWNNAME", 8);
    (*index)++;
    return S.step();
}

class StationTalk : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        S = Script{};
        // The steps are filled by position and must follow the order of the struct. One scripted
        // function serves several steps of the same signature, so a test that must know which step
        // was taken replaces the steps by name.
        aSTM_steps = {check, sd_check, check, check, sd_check, format, moving_set, moving_get, sd_count, sd_next_name};
        master_ = aSTM_talk{};
        master_.actor = make(FAKE_NPC, 0xD00E);
        // -1 stands for the memory card; the tests of the SD card set 0, its first town.
        master_.sd_land_index = -1;
        w()->main_index = kNormal;
        w()->at_continue = 1;
        w()->continue_msg_num = -1;
        w()->force_next = 0;
        w()->lock_continue = 0;
        mChoice_Get_base_window_p()->chose_num = -1;
        mDemo_Set_OrderValue(4, 9, 0);
        common_data.player_no = 0;
        common_data.train_data = Train_data{};
        common_data.train_data.request = 0xEE;  // untouched unless asked
        add_profile(FAKE_ITEM, ACTOR_PART_ITEM, 0, sizeof(Structure_actor));
    }
    // The table tests call TearDown and SetUp by hand for each row, so both must bear being
    // repeated within one test. Globals such as the steps, the window and the player number are
    // put back here, before the base fixture ends.
    void TearDown() override {
        aSTM_default_steps();
        w()->main_index = 0;
        w()->at_continue = 0;
        w()->lock_continue = 0;
        common_data.player_no = 0;
        PlayFixture::TearDown();
    }
    Msg_window* w() { return mMsg_Get_base_window_p(); }
    void go(s32 index) { aSTC_clip_change_talk_proc(&master_, index); }
    bool at(s32 index) { return master_.talk_proc == aSTM_proc_table[index]; }
    void run(s32 n = 1) {
        // talk_proc is read again on each turn, so when a procedure hands over to another, the
        // next turn runs the new one.
        for (s32 i = 0; i < n; i++) master_.talk_proc(&master_, play());
    }
    // The state a card step starts in: window and menu held by the master.
    void hold() {
        w()->lock_continue = 1;
        mSM_Set_unable_shutter_label(play(), aSTM_SHUTTER_LABEL);
    }
    // Held needs both the window lock and the master's shutter label, and released needs both
    // gone. With only one of them set, neither is true.
    bool held() { return w()->lock_continue == 1 && mSM_Get_unable_shutter_label(play()) == aSTM_SHUTTER_LABEL; }
    bool released() { return w()->lock_continue == 0 && mSM_Get_unable_shutter_label(play()) == 0; }
    // The train at the platform with open doors.
    void train_here() {
        // Both the car's own action and the shared train state say standing. The car must exist
        // before the check runs, since train_car is expected to be filled by the end of it.
        auto* car = reinterpret_cast<Structure_actor*>(make(FAKE_ITEM, mTRC_CAR_ITEM));
        car->action = mTRC_STATE_STANDING;
        common_data.train_data.state = mTRC_STATE_STANDING;
    }
    // Runs a card step: busy, then the code; the master waits without
    // touching the window meanwhile.
    void step_through(s32 proc, s32 code) {
        // The locks are taken by hand, as the procedure before this one would have done. The
        // ASSERT macros leave only this helper, which must return void for them, so the caller
        // goes on after a failure here.
        go(proc);
        hold();
        S.code = code;
        S.busy = kBusyFrames;
        run(kBusyFrames);
        ASSERT_TRUE(at(proc)) << code;
        ASSERT_TRUE(held()) << code;
        ASSERT_EQ(w()->continue_msg_num, -1) << code;
        run(1);
    }

    aSTM_talk master_;
};

constexpr s32 END = aSTM_PROC_NONE;

struct CardCase {
    s32 code;
    bool train;
    s32 msg;
    // An index into aSTM_proc_table, END when the talk is over. Code 20 leads to 7, the overwrite
    // question, and code 4 to 10, the formatting question.
    s32 proc;
    u8 damage;
    s32 request;  // 0xEE untouched
};

TEST_F(StationTalk, MemoryCardCheckTable) {
    // Codes 0 and 1 look at the train: with it at the platform they give 2383 and 2389, procedure
    // 5 and request 2; without it both give 2379, procedure 4 and request 4. The other codes leave
    // the request at 0xEE.
    const CardCase cases[] = {
        {0, true, 2383, 5, 0, 2},   {0, false, 2379, 4, 0, 4},  {1, true, 2389, 5, 0, 2},
        {1, false, 2379, 4, 0, 4},  {20, false, 2398, 7, 0, 0xEE}, {4, false, 2390, 10, 4, 0xEE},
        {5, false, 2382, 10, 5, 0xEE}, {2, false, 2409, END, 0, 0xEE}, {3, false, 2409, END, 0, 0xEE},
        {6, false, 2410, END, 0, 0xEE}, {9, false, 2401, END, 0, 0xEE}, {11, false, 2408, END, 0, 0xEE},
        {12, false, 2376, END, 0, 0xEE}, {17, false, 2380, END, 0, 0xEE}, {19, false, 2402, END, 0, 0xEE},
        {21, false, 2411, END, 0, 0xEE}, {23, false, 2374, END, 0, 0xEE}, {22, false, 2375, END, 0, 0xEE},
        {7, false, 2375, END, 0, 0xEE},
    };
    for (const CardCase& c : cases) {
        // The framework has already run SetUp, so the pair starts with TearDown; its own final
        // TearDown then matches the last row's SetUp. Without a fresh fixture the train and the
        // damage kind of one row would colour the next.
        TearDown();
        SetUp();
        if (c.train) train_here();
        step_through(aSTM_PROC_CARD, c.code);
        EXPECT_EQ(w()->continue_msg_num, c.msg) << c.code;
        EXPECT_TRUE(at(c.proc)) << c.code;
        EXPECT_EQ(master_.damage_kind, c.damage) << c.code;
        EXPECT_EQ(master_.check_result, c.code);
        EXPECT_EQ(master_.card_slot, 1);
        EXPECT_TRUE(released()) << c.code;
        EXPECT_EQ(common_data.train_data.request, c.request) << c.code;
        // train_car is filled by the check itself here, whereas the save tests, which skip the
        // check, have to look the car up.
        EXPECT_EQ(master_.train_car != nullptr, c.train) << c.code;
    }
}

TEST_F(StationTalk, SdCardCheckTable) {
    // Here code 0 is no success: it ends the talk with 2375, and 1 is the code that goes on to
    // procedure 4. Codes 34 and 35 depend on the player: a resident gets 2403, a visitor 2375.
    struct SdCase {
        s32 code;
        bool visitor;
        s32 msg;
        s32 proc;
        u8 damage;
    } cases[] = {
        {1, false, 2379, 4, 0},    {4, false, 2390, 10, 4},  {5, false, 2382, 10, 5},   {26, false, 13756, 19, 0},
        {2, false, 2409, END, 0},  {3, false, 2409, END, 0}, {6, false, 2410, END, 0},  {12, false, 2376, END, 0},
        {13, false, 2374, END, 0}, {23, false, 2374, END, 0}, {42, false, 2374, END, 0}, {17, false, 2380, END, 0},
        {19, false, 2402, END, 0}, {21, false, 2411, END, 0}, {50, false, 2411, END, 0}, {30, false, 2414, END, 0},
        {31, false, 2413, END, 0}, {34, false, 2403, END, 0}, {35, false, 2403, END, 0}, {34, true, 2375, END, 0},
        {35, true, 2375, END, 0},  {36, true, 2403, END, 0}, {41, false, 2403, END, 0}, {46, false, 2403, END, 0},
        {14, false, 2375, END, 0}, {22, false, 2375, END, 0}, {24, false, 2375, END, 0}, {0, false, 2375, END, 0},
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        // Player number 4 stands for a visitor, 0 for a resident.
        common_data.player_no = c.visitor ? 4 : 0;
        master_.sd_land_index = 0;
        step_through(aSTM_PROC_SDCARD, c.code);
        EXPECT_EQ(w()->continue_msg_num, c.msg) << c.code << " " << c.visitor;
        EXPECT_TRUE(at(c.proc)) << c.code;
        EXPECT_EQ(master_.damage_kind, c.damage) << c.code;
        EXPECT_TRUE(released()) << c.code;
    }
}

TEST_F(StationTalk, SaveTable) {
    // Code 22 depends on more than itself: with moving 3 it gives 2414, with SD media 1 it gives
    // 2403, and in the other two rows 2375. Code 99 shows the answer to a code with no message of
    // its own.
    struct SaveCase {
        s32 code;
        bool visitor;
        s32 moving;
        s32 media;  // SD save when 0 or 1; -1 the memory card
        s32 msg;
        s32 proc;
    } cases[] = {
        {2, false, 0, -1, 2409, 9},  {3, false, 0, -1, 2409, 9},  {4, false, 0, -1, 2390, 10},
        {5, false, 0, -1, 2382, 10}, {6, false, 0, -1, 2410, 9},  {9, false, 0, -1, 2401, 9},
        {11, false, 0, -1, 2408, 9}, {12, false, 0, -1, 2376, 9}, {13, false, 0, -1, 2403, 9},
        {41, false, 0, -1, 2403, 9}, {14, false, 0, -1, 2375, 9}, {24, false, 0, -1, 2375, 9},
        {22, false, 3, -1, 2414, 9}, {22, false, 0, 1, 2403, 9},  {22, false, 0, 0, 2375, 9},
        {22, false, 0, -1, 2375, 9}, {17, false, 0, -1, 2380, 9}, {19, false, 0, -1, 2402, 9},
        {21, false, 0, -1, 2411, 9}, {46, false, 0, -1, 2411, 9}, {50, false, 0, -1, 2411, 9},
        {23, true, 0, -1, 2414, 9},  {23, false, 0, -1, 2374, 9}, {30, false, 0, -1, 2414, 9},
        {31, false, 0, -1, 2413, 9}, {34, true, 0, -1, 2375, 9},  {34, false, 0, -1, 2374, 9},
        {35, false, 0, -1, 2374, 9}, {36, true, 0, -1, 2375, 9},  {42, false, 0, -1, 2374, 9},
        {37, false, 0, -1, 2412, 9}, {51, false, 0, -1, 2415, 9}, {99, false, 0, -1, 2403, 9},
    };
    for (const auto& c : cases) {
        for (bool train : {false, true}) {
            TearDown();
            SetUp();
            common_data.player_no = c.visitor ? 4 : 0;
            S.moving = c.moving;
            // A media of -1 selects the memory card: S.media gets a plain 0 and sd_land_index
            // becomes -1. With 0 or 1 the index is 0, so the SD save step is taken and reports
            // that medium.
            S.media = c.media < 0 ? 0 : c.media;
            master_.sd_land_index = c.media < 0 ? -1 : 0;
            master_.demo_bgm = 71;
            if (train) {
                train_here();
                master_.train_car = Actor_info_fgName_search(info(), mTRC_CAR_ITEM, ACTOR_PART_ITEM);
                common_data.train_data.request = mTRC_REQUEST_CALL;
            } else {
                common_data.train_data.request = mTRC_REQUEST_HOLD;
            }
            step_through(aSTM_PROC_SAVE, c.code);
            EXPECT_EQ(w()->continue_msg_num, c.msg) << c.code << " " << c.visitor;
            EXPECT_TRUE(at(c.proc)) << c.code;
            EXPECT_EQ(master_.next_think, c.visitor ? 10 : 9) << c.code;
            EXPECT_EQ(master_.damage_kind, c.proc == 10 ? c.code : 0) << c.code;
            EXPECT_TRUE(released()) << c.code;
            EXPECT_EQ(w()->force_next, 1);
            EXPECT_EQ(master_.demo_bgm, 0);
            // Without a train the timetable runs again; a called train stays called.
            EXPECT_EQ(common_data.train_data.request, train ? mTRC_REQUEST_CALL : mTRC_REQUEST_NONE) << c.code;
        }
    }
}

TEST_F(StationTalk, SuccessfulSaveWithAndWithoutTheTrain) {
    for (bool train : {false, true}) {
        TearDown();
        SetUp();
        common_data.train_data.request = mTRC_REQUEST_HOLD;
        if (train) {
            train_here();
            master_.train_car = Actor_info_fgName_search(info(), mTRC_CAR_ITEM, ACTOR_PART_ITEM);
        }
        step_through(aSTM_PROC_SAVE, 0);
        EXPECT_EQ(w()->continue_msg_num, train ? 2384 : 2404);
        // The think step after the talk depends on the train: 14 when the car was found, 11 when
        // not. A failed save gives 9 or 10 instead, by resident or visitor.
        EXPECT_EQ(master_.next_think, train ? 14 : 11);
        EXPECT_TRUE(at(aSTM_PROC_SAVE_END));
        EXPECT_TRUE(released());
        // Saved without a train: the hold stands until the master calls one.
        EXPECT_EQ(common_data.train_data.request, mTRC_REQUEST_HOLD);
    }
}

TEST_F(StationTalk, SaveTakesTheRightCardStep) {
    struct Case {
        s16 sd_index;
        u8 check_result;
        s32 (*want)(s32*);
        bool sd;
    } cases[] = {{0, 0, nullptr, true}, {-1, 1, nullptr, false}, {-1, 0, nullptr, false}};
    // The lambdas must capture nothing to become plain function pointers, so they report through a
    // static variable, which is set back to 0 before each row.
    static s32 which = 0;
    aSTM_steps.save_passport = [](s32*) { which = 1; return 0; };
    aSTM_steps.save_next_land = [](s32*) { which = 2; return 0; };
    aSTM_steps.sd_save_next_land = [](s32*, s32*) { which = 3; return 0; };
    // In row order: a town index of 0 takes sd_save_next_land, index -1 with check result 1 takes
    // save_next_land, and -1 with 0 takes save_passport.
    const s32 want[] = {3, 2, 1};
    for (s32 i = 0; i < 3; i++) {
        which = 0;
        master_.sd_land_index = cases[i].sd_index;
        master_.check_result = cases[i].check_result;
        go(aSTM_PROC_SAVE);
        run();
        EXPECT_EQ(which, want[i]) << i;
    }
}

TEST_F(StationTalk, FormattingEndsOrStartsTheCheckAgain) {
    // A result of 1 is a good format and goes on to procedure 13, -1 a failed one that ends the
    // talk. The damage kind kept from the check picks the wording: 2394 or 2392 for 4, 2388 or
    // 2386 for 5.
    struct Case {
        u8 damage;
        s32 result;
        s32 msg;
        s32 proc;
    } cases[] = {{4, 1, 2394, 13}, {5, 1, 2388, 13}, {4, -1, 2392, END}, {5, -1, 2386, END}};
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        master_.damage_kind = c.damage;
        step_through(aSTM_PROC_REPAIR, c.result);
        EXPECT_EQ(w()->continue_msg_num, c.msg);
        EXPECT_TRUE(at(c.proc));
        EXPECT_TRUE(released());
    }
    // After a good format the check starts again from the medium choice.
    go(aSTM_PROC_REPAIR_AFTER);
    run();
    EXPECT_TRUE(at(aSTM_PROC_REPAIR_AFTER)) << "waits for the script";
    mDemo_Set_OrderValue(4, 9, 1);
    run();
    EXPECT_TRUE(at(aSTM_PROC_SD_WHICH));
    EXPECT_EQ(master_.check_moving, 1);
    EXPECT_TRUE(held());
    // The signal is set back to 0 by the procedure that reacts to it, or the next one waiting on
    // the same order value would run through at once.
    EXPECT_EQ(mDemo_Get_OrderValue(4, 9), 0);
}

TEST_F(StationTalk, DamagedCardOffersFormattingAndTheAnswerDecides) {
    step_through(aSTM_PROC_CARD, 4);
    ASSERT_TRUE(at(aSTM_PROC_CHK_REPAIR));
    run();  // no script signal yet
    EXPECT_TRUE(at(aSTM_PROC_CHK_REPAIR));
    mDemo_Set_OrderValue(4, 9, 1);
    // Choice 1 refuses the formatting and 0 accepts it; an accepted one still waits for another
    // signal in REPAIR_BF before the locks are taken for the card step.
    mChoice_Get_base_window_p()->chose_num = 1;
    run();
    EXPECT_TRUE(at(END)) << "no formatting";
    go(aSTM_PROC_CHK_REPAIR);
    mDemo_Set_OrderValue(4, 9, 1);
    mChoice_Get_base_window_p()->chose_num = 0;
    run();
    EXPECT_TRUE(at(aSTM_PROC_REPAIR_BF));
    mDemo_Set_OrderValue(4, 9, 1);
    run();
    EXPECT_TRUE(at(aSTM_PROC_REPAIR));
    EXPECT_TRUE(held());
}

TEST_F(StationTalk, TravelQuestionSecondChoiceEndsAtOnce) {
    go(aSTM_PROC_CHK_LEAVE);
    mChoice_Get_base_window_p()->chose_num = 1;
    run();
    EXPECT_TRUE(at(END));
    EXPECT_EQ(common_data.train_data.request, 0xEE);
    // No scripted step was called at all, so a refused journey does not touch a card.
    EXPECT_EQ(S.calls, 0);
    EXPECT_TRUE(released());
}

TEST_F(StationTalk, TravelOnTheMemoryCard) {
    go(aSTM_PROC_CHK_LEAVE);
    mChoice_Get_base_window_p()->chose_num = 0;
    run();
    ASSERT_TRUE(at(aSTM_PROC_CHK_LEAVE2));
    run();
    ASSERT_TRUE(at(aSTM_PROC_SD_WHICH));
    EXPECT_TRUE(held());
    EXPECT_EQ(master_.check_moving, 1);
    S.moving = 1;
    run();
    EXPECT_TRUE(at(aSTM_PROC_CARD));
    EXPECT_EQ(master_.sd_land_index, -1);
    EXPECT_EQ(master_.check_moving, 0);
    EXPECT_TRUE(held());
}

TEST_F(StationTalk, MediumChoiceAnswers) {
    // A moving value of 2 has the towns on the SD card counted: one town goes straight to the SD
    // check, two bring the name list with message 13752. Results 34 and 50 turn to the memory card
    // instead, while 35, 46 and 37 end the talk.
    struct Case {
        s32 moving;
        s32 result;
        s32 count;
        s32 proc;
        s32 msg;
        bool released;
    } cases[] = {
        {0, 0, 0, aSTM_PROC_CARD, -1, false},   {3, 0, 0, aSTM_PROC_SDCARD, -1, false},
        {2, 34, 0, aSTM_PROC_CARD, -1, false},  {2, 50, 0, aSTM_PROC_CARD, -1, false},
        {2, 35, 0, END, 2374, true},            {2, 46, 0, END, 2374, true},
        {2, 37, 0, END, 2412, true},            {2, 0, 1, aSTM_PROC_SDCARD, -1, false},
        {2, 0, 2, aSTM_PROC_SD_SELECT0, 13752, true},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        go(aSTM_PROC_SD_WHICH);
        hold();
        master_.check_moving = 1;
        S.moving = c.moving;
        S.code = c.result;
        S.count = c.count;
        // Only the counting calls a scripted step, so the single busy frame delays just the rows
        // with moving 2; the others change procedure in the first run.
        S.busy = 1;
        run();
        if (c.moving == 2) {
            EXPECT_TRUE(at(aSTM_PROC_SD_WHICH)) << "busy counting";
            run();
        }
        EXPECT_TRUE(at(c.proc)) << c.moving << " " << c.result << " " << c.count;
        EXPECT_EQ(w()->continue_msg_num, c.msg) << c.result;
        EXPECT_EQ(released(), c.released) << c.result;
    }
}

TEST_F(StationTalk, SdTownChoiceWalksTheNames) {
    go(aSTM_PROC_SD_SELECT0);
    master_.sd_land_index = 0;
    mDemo_Set_OrderValue(4, 9, 1);
    run();
    // The order value works in both directions: the script asks with 1 or 3, the master sets 2
    // while a name is being fetched and 0 once the first name has come.
    EXPECT_EQ(mDemo_Get_OrderValue(4, 9), 2);
    EXPECT_TRUE(held());
    S.code = 0;
    run();
    EXPECT_TRUE(at(aSTM_PROC_SD_SELECT1));
    EXPECT_TRUE(released());
    EXPECT_EQ(mDemo_Get_OrderValue(4, 9), 0);
    EXPECT_EQ(master_.sd_land_index, 1);
    // "Next name": the last one comes.
    mDemo_Set_OrderValue(4, 9, 3);
    mChoice_Get_base_window_p()->chose_num = 1;
    run();
    EXPECT_EQ(mDemo_Get_OrderValue(4, 9), 2);
    // Code 44 marks the last name and leads to SELECT2 rather than back to SELECT1, with message
    // 13755.
    S.code = 44;
    run();
    EXPECT_EQ(w()->continue_msg_num, 13755);
    EXPECT_TRUE(at(aSTM_PROC_SD_SELECT2));
    // Start again from the first town.
    mDemo_Set_OrderValue(4, 9, 1);
    mChoice_Get_base_window_p()->chose_num = 0;
    run();
    EXPECT_TRUE(at(aSTM_PROC_SD_WHICH));
    EXPECT_EQ(master_.sd_land_index, 0);
    EXPECT_EQ(master_.check_moving, 1);
    EXPECT_EQ(w()->force_next, 1);
}

TEST_F(StationTalk, PassportAlreadyThereAsksToOverwrite) {
    step_through(aSTM_PROC_CARD, 20);
    ASSERT_TRUE(at(aSTM_PROC_CHK_OVER_SAVE));
    mChoice_Get_base_window_p()->chose_num = 0;
    run();
    // Choice 0 is the one that stops here, unlike in the formatting question, where 0 goes ahead;
    // overwriting takes choice 1.
    EXPECT_TRUE(at(END));
    EXPECT_EQ(master_.next_think, 9);
    go(aSTM_PROC_CHK_OVER_SAVE);
    mChoice_Get_base_window_p()->chose_num = 1;
    run();
    EXPECT_TRUE(at(aSTM_PROC_CHK_TRAIN));
    EXPECT_EQ(master_.demo_bgm, 71);
}

TEST_F(StationTalk, BeforeSaveWaitsForTheScriptThenHoldsTheCard) {
    go(aSTM_PROC_BEFORE_SAVE);
    // Three frames without a signal show that the wait is not just a delay of one frame.
    run(3);
    EXPECT_TRUE(at(aSTM_PROC_BEFORE_SAVE));
    mDemo_Set_OrderValue(4, 9, 1);
    run();
    EXPECT_TRUE(at(aSTM_PROC_SAVE));
    EXPECT_TRUE(held());
    EXPECT_EQ(mDemo_Get_OrderValue(4, 9), 0);
}

}  // namespace
