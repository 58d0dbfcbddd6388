// The train's timetable and run over a clock double, against an independent
// model of the states, and the train's requests, day change and actors.
#include "actor_fixture.h"
#include "actor/controls/ac_arrival.h"
#include "actor/structures/ac_structure.h"
#include "actor/structures/m_train_control.h"
#include "actors/m_clip.h"
#include "camera_events/m_event.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "pi_test.h"
#include "sound/s_audio.h"

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

using namespace actor_test;

namespace {

constexpr s32 kFps = 30;

// Shared by all tests in this file, because the hook that fills it is a plain function without a
// place for a fixture pointer. It grows until cleared, so a test that wants the triggers of one
// frame must clear it just before that frame.
std::vector<s32>& triggers() {
    static std::vector<s32> t;
    return t;
}
void record_trigger(u8 code) { triggers().push_back(code); }
void no_level(s32, u16, s32, u16, f32, f32, f32) {}

// Positions and speeds are compared by bit pattern, printed as hex, so the slightest rounding
// difference from the script's arithmetic shows up as a mismatch.
u32 bits(f32 v) {
    u32 b;
    std::memcpy(&b, &v, 4);
    return b;
}

class TrainControl : public PlayFixture {
protected:
    // The title demo number is saved before it is set to 0, so TearDown can restore it. The clock
    // must be set before mTRC_init, since the first departure time is worked out from the time and
    // day at that moment.
    void SetUp() override {
        PlayFixture::SetUp();
        std::memset(&common_data.event, 0, sizeof(common_data.event));
        saved_title_ = mEv_CheckTitleDemo();
        mEv_SetTitleDemo(0);
        triggers().clear();
        mTRC_status_trg = record_trigger;
        mTRC_status_level = no_level;
        common_data.item_info_kind = 0;
        common_data.field_type = 0;
        // The player stands by the station: block (3, 1), where the track runs.
        play()->block_table.block_x = 3;
        play()->block_table.block_z = 1;
        player_ = make(FAKE_PLAYER);
        set_clock(12 * 3600, 5);
        mTRC_init();
    }
    // The structure clip is emptied because a derived fixture points it at its own member, which
    // is gone once the test object is destroyed.
    void TearDown() override {
        mTRC_status_trg = sAdos_KishaStatusTrg;
        mTRC_status_level = sAdos_KishaStatusLevel;
        mEv_SetTitleDemo(saved_title_);
        std::memset(&common_data.event, 0, sizeof(common_data.event));
        CLIP(CLIP_STRUCTURE) = nullptr;
        PlayFixture::TearDown();
    }

    // Writes the broken-down time and now_sec together so that the two agree. The seconds must
    // stay below 86400, or the hour would become 24; callers that cross midnight take the
    // remainder and raise the day themselves. Month and year are left as they are.
    void set_clock(s32 seconds, s32 day) {
        lbRTC_time& t = common_data.time.now_time;
        t.hour = (u8)(seconds / 3600);
        t.min = (u8)(seconds / 60 % 60);
        t.sec = (u8)(seconds % 60);
        t.day = (u8)day;
        common_data.time.now_sec = seconds;
    }
    Train_data& train() { return common_data.train_data; }
    // The clock stands still here: 500 frames pass without a second going by unless the test calls
    // set_clock in between.
    void frames(s32 n) {
        for (s32 i = 0; i < n; i++) mTRC_move(play());
    }
    // Runs until the state is reached (at most the given frames).
    bool run_until(s32 state, s32 limit = 20000) {
        // The state is tested before each move, so a train already in the wanted state is not
        // moved at all. The check after the loop covers a state reached by the very last move.
        for (s32 i = 0; i < limit; i++) {
            if (train().state == state) return true;
            mTRC_move(play());
        }
        return train().state == state;
    }

    Actor* player_ = nullptr;
    s32 saved_title_ = 0;
};

// ---- the whole timetable ------------------------------------------------------------

TEST_F(TrainControl, ADayAtFrameRateMatchesTheReferenceModel) {
    // From 23:00 on the 5th over midnight to the end of 23:59 on the 6th.
    const s32 start = 23 * 3600, day = 5, total = 25 * 3600 * kFps;
    // The script receives the start second, the day and the number of frames, and must print its
    // events in the same format and order as the loop below. The paths are quoted for the shell in
    // case they contain spaces.
    const pi_test::CommandResult r = pi_test::run_command("'" + pi_test::python() + "' '" + pi_test::tools_dir() +
                                                          "/train_oracle.py' " + std::to_string(start) + " " +
                                                          std::to_string(day) + " " + std::to_string(total));
    ASSERT_EQ(r.status, 0) << r.output;
    std::vector<std::string> expected;
    std::istringstream lines(r.output);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) expected.push_back(line);
    // Guards against a script that ends well but prints too little: 24 runs of at least 12 lines
    // give 288, and the output must exceed that.
    ASSERT_GT(expected.size(), 24u * 12u) << "one run per hour";

    // Thirty successive frames share one second. Frame 108000 is 82800 + 3600 = 86400, which
    // becomes 00:00:00 on the 6th; the last frame, 2699999, gives 23:59:59 on the same day.
    auto clock = [&](s32 n) {
        const s32 t = start + n / kFps;
        set_clock(t % 86400, day + t / 86400);
    };
    clock(0);
    // The fixture initialised the train at noon, so it is done again now that the clock shows
    // 23:00; otherwise the first departure would belong to the wrong hour.
    mTRC_init();
    std::vector<std::string> got;
    char buf[96];
    for (s32 n = 0; n < total; n++) {
        clock(n);
        const u8 before = train().state;
        triggers().clear();
        mTRC_move(play());
        // A new train is written down even if the state number did not change in that frame, so a
        // run that begins without a visible state change is still compared.
        const bool coming = !triggers().empty() && triggers()[0] == mTRC_TRG_COMING;
        if (train().state != before || coming) {
            std::snprintf(buf, sizeof buf, "%d state %d %08x %08x %d", n, train().state, bits(train().pos.x),
                          bits(train().speed), train().depart_time);
            got.emplace_back(buf);
        }
        // Triggers follow the state line of their frame, in the order they were fired. The
        // comparison is by position in the list, so this order is part of the expected format.
        for (s32 code : triggers()) {
            std::snprintf(buf, sizeof buf, "%d trg %d", n, code);
            got.emplace_back(buf);
        }
        // The arrival signal must be 1 in exactly the frames whose first trigger is the coming one
        // and 0 in the others, so it may not linger into the next frame.
        EXPECT_EQ(common_data.train_arrival_signal, coming ? 1 : 0) << n;
    }
    // The sizes must match before the loop indexes both lists with one counter.
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); i++) ASSERT_EQ(got[i], expected[i]) << "event " << i;
}

// ---- departure times and the day change ---------------------------------------------

TEST_F(TrainControl, DepartureTimes) {
    // A departure stays current until 250 seconds after it: 890 + 250 = 1140, which is 00:19:00.
    // At 1141 the next one is taken, 890 + 3600 = 4490. Late in the evening the result passes
    // 86400, as 87290 = 86400 + 890 does, and so counts from the start of the current day.
    struct Case {
        s32 now;
        s32 depart;
    } cases[] = {
        {0, 890},                  // midnight: 00:14:50
        {17 * 60, 890},            // 00:17:00: already past, starts at once
        {19 * 60, 890},            // on the timetable minute itself
        {19 * 60 + 1, 4490},       // one second after it: the next hour
        {23 * 3600 + 30 * 60, 87290},  // 23:30: 24:14:50
        {86399, 87290},
    };
    for (const Case& c : cases) {
        set_clock(c.now, 9);
        // Set to a day that differs from the clock's, so the 9 read afterwards can only have been
        // written by the call.
        train().day = 0;
        EXPECT_EQ(mTRC_get_depart_time(), c.depart) << c.now;
        EXPECT_EQ(train().day, 9) << c.now;
    }
}

TEST_F(TrainControl, MidnightTakesADayOffALateDeparture) {
    // On a new day 86400 is subtracted if the departure is at least that large: 87290 becomes 890
    // and 86400 becomes 0. 86399 is one below the bound and stays, and without a day change 87290
    // stays too.
    struct Case {
        s32 depart;
        bool new_day;
        s32 after;
    } cases[] = {
        {87290, true, 890}, {86400, true, 0}, {86399, true, 86399}, {87290, false, 87290},
    };
    for (const Case& c : cases) {
        set_clock(23 * 3600 + 59 * 60, 5);
        // Initialising at 23:59 on the 5th makes that the stored day; the departure time is
        // overwritten only afterwards, as the init sets one of its own.
        mTRC_init();
        train().depart_time = c.depart;
        train().request = mTRC_REQUEST_HOLD;  // no train starts meanwhile
        set_clock(c.new_day ? 0 : 23 * 3600 + 59 * 60 + 1, c.new_day ? 6 : 5);
        frames(1);
        EXPECT_EQ(train().depart_time, c.after) << c.depart;
        EXPECT_EQ(train().day, c.new_day ? 6 : 5);
    }
}

TEST_F(TrainControl, AGameStartedAt0017StartsItsFirstTrainAtOnce) {
    set_clock(17 * 60, 3);
    mTRC_init();
    // 00:17:00 is second 1020, past the departure of 890 but not yet past 1140, so the hour's
    // train is still due and the first frame starts it.
    EXPECT_EQ(train().depart_time, 890);
    frames(1);
    EXPECT_EQ(train().state, mTRC_STATE_FAST_IN);
    EXPECT_FLOAT_EQ(train().pos.x, 323.0f);
    EXPECT_FLOAT_EQ(train().pos.z, 740.0f);
    EXPECT_EQ(triggers(), std::vector<s32>{mTRC_TRG_COMING});
}

// ---- requests ---------------------------------------------------------------------------

TEST_F(TrainControl, FirstJobKeepsTheTimetableTrainAwayButACallComes) {
    mEv_SetFirstJob();
    ASSERT_TRUE(mEv_CheckArbeit());
    // Second 900 is ten seconds after the departure time of 890, so a train would be due here.
    // That none comes in 30 frames is therefore the effect of the first job.
    set_clock(15 * 60, 3);
    mTRC_init();
    frames(30);
    EXPECT_EQ(train().state, mTRC_STATE_NONE);
    train().request = mTRC_REQUEST_CALL;
    frames(1);
    EXPECT_EQ(train().state, mTRC_STATE_SLOW_IN);
    EXPECT_EQ(train().hold, 1);
    EXPECT_EQ(train().hold_request, 1);
    EXPECT_EQ(triggers(), std::vector<s32>{mTRC_TRG_COMING});
}

TEST_F(TrainControl, HoldRequestStopsOnlyTheTimetable) {
    set_clock(15 * 60, 3);
    mTRC_init();
    train().request = mTRC_REQUEST_HOLD;
    frames(60);
    EXPECT_EQ(train().state, mTRC_STATE_NONE);
    // With the hold taken away the overdue train starts in the very next frame: the hold postponed
    // it and did not cancel it.
    train().request = mTRC_REQUEST_NONE;
    frames(1);
    ASSERT_EQ(train().state, mTRC_STATE_FAST_IN);
    // A train already running goes on under the hold.
    train().request = mTRC_REQUEST_HOLD;
    const f32 x = train().pos.x;
    frames(10);
    EXPECT_GT(train().pos.x, x);
    EXPECT_EQ(train().request, mTRC_REQUEST_HOLD);
}

TEST_F(TrainControl, CallOfATrainComingInHoldsItAtThePlatform) {
    for (u8 state : {mTRC_STATE_FAST_IN, mTRC_STATE_BRAKE, mTRC_STATE_STANDING}) {
        train() = Train_data{};
        train().state = state;
        train().pos = {1500.0f, 180.0f, 740.0f};
        // Second 40000 is already past at the fixture's noon, 43200, yet the call still sets the
        // hold. The request is consumed at once and the state is left alone, since this train can
        // serve the call itself.
        train().depart_time = 40000;
        train().day = 5;
        train().request = mTRC_REQUEST_CALL;
        EXPECT_EQ(mTRC_schedule(play()), -1) << (int)state;
        EXPECT_EQ(train().request, mTRC_REQUEST_NONE);
        EXPECT_EQ(train().hold, 1);
        EXPECT_EQ(train().hold_request, 1);
        EXPECT_EQ(train().state, state);
    }
}

TEST_F(TrainControl, CallWhileLeavingInViewWaitsUntilTheTrainIsOut) {
    train().state = mTRC_STATE_RUN_OUT;
    train().speed = 6.0f;
    train().pos = {2400.0f, 180.0f, 740.0f};
    // Second 44000 is still ahead of the noon clock, and day 5 matches it, so neither the
    // timetable nor a day change interferes while the train runs out.
    train().depart_time = 44000;
    train().day = 5;
    train().request = mTRC_REQUEST_CALL;
    // Block 4 is still in view from block 3; block 5 (x 3200) is not.
    while (train().pos.x < 3200.0f) {
        frames(1);
        ASSERT_EQ(train().state, mTRC_STATE_RUN_OUT) << train().pos.x;
        ASSERT_EQ(train().request, mTRC_REQUEST_CALL);
    }
    // Drops whatever was fired on the way out, so the list checked below holds the triggers from
    // the restart onwards.
    triggers().clear();
    frames(1);
    EXPECT_EQ(train().state, mTRC_STATE_SLOW_IN);
    EXPECT_FLOAT_EQ(train().pos.x, 1904.0f + 0.005f) << "started from 1904 and slowing";
    EXPECT_EQ(train().hold, 1);
    EXPECT_EQ(triggers(), std::vector<s32>{mTRC_TRG_COMING});
    // The request stays until the train comes in; then the hold takes over.
    frames(1);
    EXPECT_EQ(train().request, mTRC_REQUEST_NONE);
}

TEST_F(TrainControl, HeldTrainStandsUntilTheHoldChanges) {
    set_clock(10 * 3600, 5);
    train() = Train_data{};
    train().state = mTRC_STATE_STANDING;
    train().pos = {2367.0f, 180.0f, 740.0f};
    // The train stands as long as hold and hold_request agree at 1, although the departure time of
    // 100 is far behind the clock's 36000. Clearing hold_request alone is enough to release it,
    // and hold then follows.
    train().hold = train().hold_request = 1;
    train().standing = 1;
    train().depart_time = 100;  // long past
    train().day = 5;
    frames(500);
    EXPECT_EQ(train().state, mTRC_STATE_STANDING);
    // The station master lets it go: it leaves at once.
    train().hold_request = 0;
    frames(1);
    EXPECT_EQ(train().state, mTRC_STATE_DOORS_CLOSE);
    EXPECT_EQ(train().hold, 0);
    EXPECT_EQ(train().standing, 0);
}

TEST_F(TrainControl, DemoArrivalComesInSlowAndMayLeaveSoon) {
    set_clock(10 * 3600, 5);
    train().request = mTRC_REQUEST_DEMO;
    frames(1);
    EXPECT_EQ(triggers(), std::vector<s32>{mTRC_TRG_DEMO_ARRIVAL});
    EXPECT_EQ(train().state, mTRC_STATE_SLOW_IN);
    // The demo train starts from 2037, nearer the platform than the 1904 of a called train, and
    // has moved by 1 after its first frame.
    EXPECT_FLOAT_EQ(train().pos.x, 2037.0f + 1.0f);
    EXPECT_EQ(train().depart_time, 10 * 3600 - 290);
    EXPECT_EQ(train().request, mTRC_REQUEST_NONE);
    ASSERT_TRUE(run_until(mTRC_STATE_STANDING));
    // departure - 290 + 310: 20 seconds after it stopped.
    EXPECT_EQ(train().depart_time, 10 * 3600 + 20);
}

TEST_F(TrainControl, BrakingEndsBelowTheStopSpeedNeverAtZeroFirst) {
    train().state = mTRC_STATE_BRAKE;
    train().speed = 2.0f;
    train().pos = {2170.0f, 180.0f, 740.0f};
    train().depart_time = 44000;
    train().day = 5;
    // Keeps the timetable out of the way; as a hold does not touch a train that is already
    // running, the braking itself goes on.
    train().request = mTRC_REQUEST_HOLD;
    s32 n = 0;
    while (train().state == mTRC_STATE_BRAKE && n < 1000) {
        // Checked before each frame, so a speed of exactly zero while still in the braking state
        // would fail. The zero has to appear together with the change to the stopped state.
        ASSERT_NE(train().speed, 0.0f) << n;
        frames(1);
        n++;
    }
    EXPECT_EQ(train().state, mTRC_STATE_STOPPED);
    EXPECT_EQ(train().speed, 0.0f);
    EXPECT_EQ(train().counter, 48);
    EXPECT_EQ(train().standing, 1);
    EXPECT_EQ(triggers().back(), mTRC_TRG_STOPPED);
}

// ---- where the train runs -----------------------------------------------------------

TEST_F(TrainControl, RunsOnlyInTitleDemosZeroOneMinusNineOutsideFieldKindsTwoAndThree) {
    // Both conditions must hold. The last row shows it: title demo 1 is allowed on its own, but
    // kind 3 still keeps the train from running.
    struct Case {
        s32 title;
        u8 kind;
        bool runs;
    } cases[] = {
        {0, 0, true}, {1, 0, true}, {-9, 0, true}, {0, 1, true}, {-1, 0, false},
        {2, 0, false}, {0, 2, false}, {0, 3, false}, {1, 3, false},
    };
    for (const Case& c : cases) {
        mEv_SetTitleDemo(c.title);
        common_data.item_info_kind = c.kind;
        EXPECT_EQ(mTRC_go_process() != 0, c.runs) << c.title << " " << (int)c.kind;
    }
}

TEST_F(TrainControl, NoPlayerNoTrain) {
    set_clock(17 * 60, 3);
    mTRC_init();
    Actor_delete(player_);
    // Actor_delete does not remove the player at once; this pass over the actors completes the
    // deletion before the train is moved.
    Actor_info_call_actor(play(), info());
    // Set beforehand to show that a frame without a player still clears the signal, even though
    // the train is overdue at 00:17 and does not start.
    common_data.train_arrival_signal = 1;
    frames(1);
    EXPECT_EQ(train().state, mTRC_STATE_NONE);
    EXPECT_EQ(common_data.train_arrival_signal, 0);
}

TEST_F(TrainControl, TitleDemoOneStandsTheTrainAtThePlatform) {
    mEv_SetTitleDemo(1);
    train().request = mTRC_REQUEST_CALL;
    frames(200);
    EXPECT_EQ(train().state, mTRC_STATE_STANDING);
    EXPECT_FLOAT_EQ(train().pos.x, 2367.0f);
    EXPECT_EQ(train().hold, 1);
    EXPECT_EQ(train().standing, 1);
    EXPECT_EQ(train().request, mTRC_REQUEST_CALL);  // no request is looked at
    EXPECT_TRUE(triggers().empty());
}

TEST_F(TrainControl, AreaIsTheBlockRowAndOneColumnEitherSide) {
    // Blocks are 640 wide and the player is in block (3, 1). Columns 2 to 4 cover x from 1280 up
    // to but not including 3200, and row 1 covers z from 640 up to but not including 1280. The
    // cases lie on or next to these borders.
    struct Case {
        f32 x, z;
        bool in;
    } cases[] = {
        {1300, 740, true}, {1279, 740, false}, {3199, 740, true}, {3200, 740, false},
        {2000, 639, false}, {2000, 1280, false},
    };
    for (const Case& c : cases) EXPECT_EQ(aTRC_area_check(play(), {c.x, 0, c.z}) != 0, c.in) << c.x << " " << c.z;
}

// ---- making the actors ---------------------------------------------------------------

struct Maker {
    // Static, because the clip holds a plain function pointer. Refused attempts are recorded as
    // well, since the entry is made before the refusal.
    static inline std::vector<std::pair<u16, f32>> calls;
    // The number of coming car requests to refuse, counted down by one each time; requests for the
    // locomotive are unaffected.
    static inline s32 refuse_car = 0;
    static Actor* setup(Game_play* p, u16 item, s16, f32 x, f32 z) {
        calls.push_back({item, x});
        if (item == mTRC_CAR_ITEM && refuse_car > 0) {
            refuse_car--;
            return nullptr;
        }
        // The actor carries the requested item as its name, which is how find tells locomotive and
        // car apart although both use one profile. It is made in block (3, 1), so the -1 read in
        // the test below has to come from mTRC_trainSet.
        return Actor_info_make_actor(&p->actor_info, p, FAKE_ITEM, x, 0, z, 0, 0, 0, 3, 1, -1, item, 0, -1, -1);
    }
};

class TrainSet : public TrainControl {
protected:
    void SetUp() override {
        TrainControl::SetUp();
        clip_ = {};
        clip_.setupActor_proc = Maker::setup;
        CLIP(CLIP_STRUCTURE) = &clip_;
        // The instance size is that of a whole Structure_actor, so code that treats the made
        // actors as structures stays inside their memory.
        add_profile(FAKE_ITEM, ACTOR_PART_ITEM, 0, sizeof(Structure_actor));
        Maker::calls.clear();
        Maker::refuse_car = 0;
        train().state = mTRC_STATE_STANDING;
        train().pos = {2367.0f, 180.0f, 740.0f};
        // This flag is the request for the actors. mTRC_trainSet clears it after both cars exist
        // and leaves it set if it could not make them.
        common_data.train_setup = 1;
    }
    Actor* find(u16 item) { return Actor_info_fgName_search(info(), item, ACTOR_PART_ITEM); }
    Structure_clip clip_;
};

TEST_F(TrainSet, MakesBothCarsLinkedAndOfNoBlock) {
    mTRC_trainSet(play());
    Actor* loco = find(mTRC_LOCO_ITEM);
    Actor* car = find(mTRC_CAR_ITEM);
    ASSERT_NE(loco, nullptr);
    ASSERT_NE(car, nullptr);
    EXPECT_FLOAT_EQ(loco->world.position.x, 2367.0f);
    // The car stands 250 behind the locomotive: 2367 - 250 = 2117.
    EXPECT_FLOAT_EQ(car->world.position.x, 2117.0f);
    EXPECT_FLOAT_EQ(car->world.position.z, 740.0f);
    EXPECT_EQ(loco->child, car);
    EXPECT_EQ(car->parent, loco);
    EXPECT_EQ(loco->block_x, -1);
    EXPECT_EQ(car->block_z, -1);
    EXPECT_EQ(common_data.train_setup, 0);
    // The flag is now 0, so a second call makes nothing and the recorded calls stay at two.
    mTRC_trainSet(play());
    EXPECT_EQ(Maker::calls.size(), 2u);
}

TEST_F(TrainSet, RefusedCarDeletesTheLocomotiveAndTriesAgain) {
    Maker::refuse_car = 1;
    mTRC_trainSet(play());
    EXPECT_EQ(common_data.train_setup, 1);
    Actor_info_call_actor(play(), info());  // the deletion takes effect
    EXPECT_EQ(find(mTRC_LOCO_ITEM), nullptr);
    mTRC_trainSet(play());
    EXPECT_NE(find(mTRC_LOCO_ITEM), nullptr);
    EXPECT_NE(find(mTRC_CAR_ITEM), nullptr);
    EXPECT_EQ(common_data.train_setup, 0);
}

TEST_F(TrainSet, NothingIndoorsWithoutTheClipOrOutOfTheArea) {
    common_data.field_type = 1;
    mTRC_trainSet(play());
    common_data.field_type = 0;
    CLIP(CLIP_STRUCTURE) = nullptr;
    mTRC_trainSet(play());
    // Put back so that the third attempt can fail on the area alone: x 320 lies in column 0,
    // outside columns 2 to 4.
    CLIP(CLIP_STRUCTURE) = &clip_;
    train().pos.x = 320.0f;
    mTRC_trainSet(play());
    EXPECT_TRUE(Maker::calls.empty());
    EXPECT_EQ(common_data.train_setup, 1);
}

TEST_F(TrainSet, ARunningTrainWithoutItsLocomotiveAsksForTheActorsAgain) {
    common_data.train_setup = 0;
    train().depart_time = 44000;
    train().day = 5;
    mTRC_trainControl(play(), -1);
    EXPECT_EQ(common_data.train_setup, 1);
    mTRC_trainSet(play());
    // Cleared by hand so that the next check shows whether mTRC_trainControl sets it again. Now
    // that the locomotive can be found, it must not.
    common_data.train_setup = 0;
    mTRC_trainControl(play(), -1);
    EXPECT_EQ(common_data.train_setup, 0) << "the locomotive exists";
}

TEST_F(TrainSet, TheArrivalAsksTheTrainForADemoArrival) {
    mTRC_set_request(aROD_TRAIN_DEMO_ARRIVAL);
    EXPECT_EQ(train().request, mTRC_REQUEST_DEMO);
}

}  // namespace
