// The behaviours of the clock, storage and music-player kinds: the hands
// over a whole day against the clock formula, the cuckoo's calls, the
// ticking beat, the opening frames and sounds of each storage style, the
// radio's notes and the record player.
#include "room_fixture.h"
#include "disc_block.h"
#include "disc_chain.h"
#include "actor/furniture/ac_ftr_clock.h"
#include "actor/furniture/ac_ftr_kinds.h"
#include "frame/graph.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/sys_matrix.h"
#include "services/m_time.h"

#include <cmath>
#include <cstring>
#include <map>

// Steps furniture callbacks one piece at a time and compares the joint angles, drawing commands,
// sounds and effects they leave with values worked out here. A test that needs placed pieces gives
// their kinds rows, refreshes the profiles, puts the pieces in cells and then builds the room;
// after that mv moves a single piece by one frame. The game time, the fake main index and the
// skeleton objects are globals shared with the rest of the process, so a test sets them before the
// step that reads them, and the fixture or a destructor puts them back.
extern s32 mPlib_fake_main_index;
extern cKF_Skeleton_R cKF_bs_r_int_baf_ameclock;
extern cKF_Animation_R cKF_ba_r_int_baf_ameclock;
extern cKF_Skeleton_R cKF_bs_r_int_dov_mizunomi;
extern cKF_Animation_R cKF_ba_r_int_dov_mizunomi;
extern cKF_Skeleton_R cKF_bs_r_int_dov_log_hatoclk;
extern cKF_Animation_R cKF_ba_r_int_dov_log_hatoclk;
extern cKF_Skeleton_R cKF_bs_r_int_dov_whi_chest01;
extern cKF_Animation_R cKF_ba_r_int_dov_whi_chest01;
extern cKF_Skeleton_R cKF_bs_r_int_dov_x_chest01;
extern cKF_Animation_R cKF_ba_r_int_dov_x_chest01;
extern cKF_Skeleton_R cKF_bs_r_int_dov_hal_chest02;
extern cKF_Animation_R cKF_ba_r_int_dov_hal_chest02;
extern cKF_Skeleton_R cKF_bs_r_int_dov_blue_cab01;
extern cKF_Animation_R cKF_ba_r_int_dov_blue_cab01;
extern cKF_Skeleton_R cKF_bs_r_int_baf_snowbox;
extern cKF_Animation_R cKF_ba_r_int_baf_snowbox;
extern cKF_Skeleton_R cKF_bs_r_int_dov_reco01;
extern cKF_Animation_R cKF_ba_r_int_dov_reco01;

using namespace room_test;

namespace {

// A skeleton of still joints and an animation of the given length: enough
// for the frame control to run as it does on the disc's data.
struct StillAnimation {
    cKF_Skeleton_R* skeleton;
    cKF_Animation_R* animation;
    // Nine joints is the limit: count is not checked against it, and a larger one would write past
    // this array.
    pi_test::DiscArray<cKF_Joint_R> joints{9};
    pi_test::DiscArray<u8> flags{9};
    // Three leading values and three for each of the nine joints, 30 together.
    pi_test::DiscArray<s16> values{3 + 27};
    StillAnimation(cKF_Skeleton_R* s, cKF_Animation_R* a, s16 frames, u8 count = 3) : skeleton(s), animation(a) {
        // Makes a single chain by giving one child to every joint but the last. With the default
        // count of 3, joints 0 and 1 have a child and joint 2 ends the chain.
        for (u8 i = 0; i + 1 < count; i++) joints[i].child_count = 1;
        *s = {count, 0, joints};
        *a = {flags, nullptr, nullptr, values, 0, frames};
    }
    // The global objects point into the arrays owned here, so they are emptied before those arrays
    // go. In a test body this happens before the fixture's TearDown runs.
    ~StillAnimation() {
        *skeleton = {};
        *animation = {};
    }
};

// The clock formula, single precision, truncated, kept to 16 bits.
u16 minute_formula(s32 h, s32 m, s32 s) {
    (void)h;
    // The hour plays no part, since this hand goes round once an hour. At 15 minutes 900 / 3600 *
    // 65536 gives 16384, or 0x4000. The largest input, 59:59, gives 65517 after truncation, so
    // nothing wraps here.
    return (u16)(s32)((f32)(m * 60 + s) / 3600.0f * 65536.0f);
}
// The hour is not reduced to twelve, so afternoon values pass a full turn and the last cast drops
// it: 13:00 gives 70997, which becomes 5461, the same as 1:00. The step through s32 is needed
// because converting a float above 65535 straight to u16 is undefined.
u16 hour_formula(s32 h, s32 m, s32 s) { return (u16)(s32)((f32)(h * 3600 + m * 60 + s) / 43200.0f * 65536.0f); }

// Puts the game clock at a fixed moment of a fixed day, so that a result depends on the three
// arguments and not on the machine's time or an earlier call.
void set_time(s32 h, s32 m, s32 s) {
    Game_time& t = common_data.time;
    t.clock_live = 0;
    t.clock_trouble = 0;
    t.frame_step = 0;
    t.frame_count = 0;
    t.now_time = {};
    t.now_time.year = 2002;
    t.now_time.month = 6;
    t.now_time.day = 10;
    t.now_time.hour = (u8)h;
    t.now_time.min = (u8)m;
    t.now_time.sec = (u8)s;
    // Must follow the field writes: ClockFormulaPoints reads hour_angle and minute_angle right
    // after set_time, and nothing else here works them out.
    mTM_time_init();
}

// Hour and minute joints of each kind, and how its hands are drawn.
enum { ROT, REB };
// The joint numbers are compared with a joint index that starts at 0, so -1 means the kind has no
// such joint. Kind 937, for example, has an hour hand at joint 2 and no minute hand.
struct ClockJoints {
    u16 index;
    s32 hour, minute, glass;
    s32 hands;
};
// ROT kinds turn the joint itself, while REB kinds hide the joint's list and draw the hand anew.
// The REB test hands both joint numbers straight to the callbacks, so a REB row needs a real hour
// and minute joint. Kind 930 has its minute joint before its hour joint, so the order cannot be
// taken for granted.
const ClockJoints kClocks[] = {
    {931, 3, 5, -1, ROT},  {932, 5, 7, -1, ROT},  {939, 3, 5, -1, ROT}, {936, 3, 5, -1, ROT},
    {940, 3, 6, -1, ROT},  {938, 3, 4, -1, ROT},  {1006, 6, 7, -1, ROT}, {937, 2, -1, -1, ROT},
    {960, 3, 4, -1, ROT},  {341, 5, 7, 6, REB},   {929, 3, 4, -1, ROT}, {321, 3, 4, -1, REB},
    {193, 7, 8, -1, REB},  {154, 3, 4, -1, ROT},  {95, 5, 7, -1, ROT},  {930, 4, 3, -1, ROT},
    {923, 3, 7, 6, REB},   {1228, 3, 4, -1, ROT},
};

class RoomKinds : public RoomFixture {
protected:
    void SetUp() override {
        RoomFixture::SetUp();
        // Copied before a test can call set_time, so that TearDown has the untouched time to
        // restore.
        kept_time_ = common_data.time;
        aMR_BindFurnitureKinds();
        mPlib_fake_main_index = 0;
    }
    void TearDown() override {
        // Undoes aMR_BindFurnitureKinds, so that later tests in the process do not find these
        // kinds bound.
        std::memset(aMR_profile_part_table, 0, sizeof(aMR_profile_part_table));
        mPlib_fake_main_index = 0;
        // The game time set here must not reach the process's other tests.
        common_data.time = kept_time_;
        RoomFixture::TearDown();
    }
    Game_time kept_time_{};
    // One frame of one piece, without the rest of the room's work. The profile and its mv are used
    // unchecked, so the piece's kind must be bound, have a row and have a move callback.
    void mv(Ftr_record* p) { aMR_GetFurnitureProfile(p->name)->func->mv(p, room_actor_, play(), nullptr); }
    // Counts what was recorded since the last sounds().clear(), so callers clear the list before
    // the frames they want to measure.
    s32 count_sound(u16 num) const {
        s32 n = 0;
        for (const Sound& s : sounds()) n += s.num == num ? 1 : 0;
        return n;
    }
};

}  // namespace

// Fixed points keep the game's angles and hour_formula from being wrong in the same way. At 6:15
// the hour hand stands at 22500 / 43200 * 65536 = 34133.3, truncated to 34133.
TEST_F(RoomKinds, ClockFormulaPoints) {
    const struct {
        s32 h, m, s;
        u16 hour, minute;
    } points[] = {{3, 0, 0, 0x4000, 0}, {0, 30, 0, 2730, 0x8000}, {6, 15, 0, 34133, 0x4000},
                  {23, 59, 59, 65534, 65517}, {13, 0, 0, 5461, 0}, {1, 0, 0, 5461, 0}};
    for (const auto& p : points) {
        set_time(p.h, p.m, p.s);
        EXPECT_EQ((u16)common_data.time.hour_angle, p.hour) << p.h << ":" << p.m << ":" << p.s;
        EXPECT_EQ((u16)common_data.time.minute_angle, p.minute) << p.h << ":" << p.m << ":" << p.s;
        // The later tests use hour_formula as their reference, so it is held to the same literals
        // as the game.
        EXPECT_EQ(hour_formula(p.h, p.m, p.s), p.hour);
    }
}

// Walks through the 86400 seconds of a day and tries nine joints of each ROT kind, so a hand
// turned on the wrong joint is caught as well as a wrong angle.
TEST_F(RoomKinds, TurnedHandJointsFollowTheClockAllDay) {
    Ftr_record piece{};
    for (s32 sec = 0; sec < 86400; sec++) {
        const s32 h = sec / 3600, m = sec / 60 % 60, s = sec % 60;
        set_time(h, m, s);
        const u16 hour = hour_formula(h, m, s);
        const u16 minute = minute_formula(h, m, s);
        for (const ClockJoints& c : kClocks) {
            if (c.hands != ROT) continue;
            piece.name = c.index;
            for (s32 joint = 0; joint < 9; joint++) {
                // The starting angles are not zero, which shows that the callback subtracts from
                // the z already there and leaves x and y alone. At 3:00 an hour joint goes from
                // 0x0123 to 0xC123.
                s_xyz rot = {11, 22, 0x0123};
                Gfx model[1];
                Gfx* dl = model;
                u8 flags = 0;
                xyz_t tr = {};
                // Null graph and skeleton arguments are enough for a ROT kind, whose turn depends
                // on the piece's name and the game time.
                ASSERT_EQ(aMR_ClockDwBefore(nullptr, nullptr, joint, &dl, &flags, &piece, &rot, &tr), 1);
                u16 want = 0x0123;
                if (joint == c.hour) want = (u16)(0x0123 - hour);
                if (joint == c.minute) want = (u16)(0x0123 - minute);
                // A changed dl also fails, since a turned joint must keep its own list. FAIL
                // leaves the test at the first mismatch; otherwise one wrong joint could be
                // reported for each second of the day.
                if ((u16)rot.z != want || rot.x != 11 || rot.y != 22 || dl != model) {
                    FAIL() << "kind " << c.index << " joint " << joint << " at " << h << ":" << m << ":" << s;
                }
            }
        }
    }
}

// Follows a REB hand through both callbacks: the one before the joint must take its list away, and
// the one after must append a matrix and a call. The matrix is then rebuilt here step by step and
// compared.
TEST_F(RoomKinds, RebuiltHandsStandAtTheClockAngles) {
    make_room();
    Graph* g = play()->game.graph;
    THA_GA* opa = gfx_buf_opaque(g);
    Ftr_record piece{};
    piece.scale = {1.0f, 1.0f, 1.0f};
    piece.angle_y = 90.0f;
    // Includes the last second before noon and noon itself, 43199 and 43200, where the hour angle
    // goes from just under a full turn back to 0.
    const s32 samples[] = {0, 59, 3599, 10800, 22500, 43199, 43200, 45000, 64799, 86399};
    for (const ClockJoints& c : kClocks) {
        if (c.hands != REB) continue;
        piece.name = c.index;
        for (s32 sec : samples) {
            const s32 h = sec / 3600, m = sec / 60 % 60, s = sec % 60;
            set_time(h, m, s);
            for (s32 joint : {c.hour, c.minute}) {
                Gfx model[1];
                Gfx* dl = model;
                s_xyz rot = {};
                xyz_t tr = {};
                u8 flags = 0;
                aMR_ClockDwBefore(nullptr, nullptr, joint, &dl, &flags, &piece, &rot, &tr);
                EXPECT_EQ(dl, nullptr) << "the joint's own hand is hidden";
                Matrix_push();
                // Stands in for the joint's place on the matrix stack. Three different offsets
                // make a swapped or lost axis visible in the comparison.
                Matrix_translate(5.0f, 6.0f, 7.0f, 0);
                // Taken just before the call, so that the difference from the new head counts the
                // records of this hand alone.
                const Gfx* start = THA_GA_getHeadPtr(opa);
                aMR_ClockDwAfter(&play()->game, nullptr, joint, &dl, &flags, &piece, &rot, &tr);
                Matrix_pull();
                ASSERT_EQ(THA_GA_getHeadPtr(opa) - start, 2) << "a matrix load and the hand's call";
                ASSERT_EQ((u32)start[0].w0, 0xDA380003u);
                ASSERT_EQ((u32)start[1].w0, 0xDE000000u);
                MtxF got, want;
                Matrix_MtxtoMtxF(reinterpret_cast<const TarnMtx*>((uintptr_t)start[0].w1), &got);
                const u16 angle = joint == c.hour ? hour_formula(h, m, s) : minute_formula(h, m, s);
                Matrix_push();
                Matrix_translate(5.0f, 6.0f, 7.0f, 0);
                // The quarter turn that matches the piece's angle_y of 90 degrees.
                Matrix_RotateY(0x4000, 1);
                // The clock angle runs against the matrix angle and starts a quarter turn on: at
                // 12:00 the hour hand gets 0x4000, at 3:00 it gets 0. The cast to u16 keeps the
                // difference to 16 bits before it is read as signed.
                Matrix_RotateZ((s16)(u16)(0x4000 - angle), 1);
                // Comes before the scale, so the hand is moved by a whole unit and not by a
                // hundredth of one.
                Matrix_translate(0.0f, 0.0f, 1.0f, 1);
                Matrix_scale(0.01f, 0.01f, 0.01f, 1);
                Matrix_get(&want);
                Matrix_pull();
                for (s32 i = 0; i < 4; i++)
                    for (s32 k = 0; k < 4; k++)
                        ASSERT_NEAR(got.mf[i][k], want.mf[i][k], 1e-3f)
                            << "kind " << c.index << " joint " << joint << " at " << sec;
            }
        }
    }
}

// Holds the clock on each of the day's 1440 minutes for 600 moves and notes how often sound 307 is
// heard. The twelve calls of noon and midnight have to fit into those 600 moves.
TEST_F(RoomKinds, CuckooCallsTheHoursAndHalfHoursOverADay) {
    StillAnimation anim(&cKF_bs_r_int_dov_log_hatoclk, &cKF_ba_r_int_dov_log_hatoclk, 25, 9);
    set_row(193, 4);
    aMR_RefreshProfiles(-1);
    // The piece is built a minute before midnight, so the loop's first minute, 0:00, is a new one
    // to it.
    set_time(23, 59, 0);
    put(193, 4, 4);
    make_room();
    Ftr_record* p = rec(0);
    std::map<s32, s32> calls;  // minute of the day -> calls heard
    for (s32 minute = 0; minute < 1440; minute++) {
        set_time(minute / 60, minute % 60, 0);
        sounds().clear();
        for (s32 f = 0; f < 600; f++) mv(p);
        // Minutes without a call are left out of the map, so one stray call adds a key and makes
        // the comparison with want fail.
        if (count_sound(307) > 0) calls[minute] = count_sound(307);
    }
    std::map<s32, s32> want;
    const s32 per_hour[24] = {12, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    for (s32 h = 0; h < 24; h++) {
        want[60 * h] = per_hour[h];
        want[60 * h + 30] = 1;
    }
    EXPECT_EQ(calls, want);
    // Being born, it calls silently.
    set_time(5, 0, 0);
    // Cleared so that the value 2 checked at the end must come from the calls of this run.
    p->work0 = 0;
    p->state = 12;
    sounds().clear();
    for (s32 f = 0; f < 600; f++) mv(p);
    EXPECT_EQ(count_sound(307), 0);
    EXPECT_EQ(p->work0, 2) << "the calls ran nonetheless";
}

TEST_F(RoomKinds, TickingClocksTickTwicePerBeatAndNeverOnTheRestart) {
    set_row(932, 4);
    set_row(931, 4);
    aMR_RefreshProfiles(-1);
    put(932, 2, 2);
    put(931, 4, 2);
    make_room();
    std::vector<u32> ticks;
    for (u32 f = 0; f < 360; f++) {
        play()->frame_counter = f;
        // Goes between setting the counter and moving the pieces, so that both clocks work from
        // this frame's beat.
        aMR_MakeClockInfo(room_actor_, play());
        sounds().clear();
        mv(rec(0));
        mv(rec(1));
        // Both pieces share one sound list, so a tick from the plain clock on another frame would
        // show up as an extra entry.
        if (count_sound(301) > 0) ticks.push_back(f);
    }
    EXPECT_EQ(ticks, (std::vector<u32>{30, 90, 150, 210, 270, 330})) << "the plain clock never ticks";
    rec(0)->state = 13;
    // The same counter value that ticked in the loop above, so the silence can only come from the
    // state.
    play()->frame_counter = 30;
    aMR_MakeClockInfo(room_actor_, play());
    sounds().clear();
    mv(rec(0));
    EXPECT_EQ(count_sound(301), 0) << "quiet while being born";
}

// Plays one full opening and closing per storage kind by setting demo_timer and the fake main
// index by hand. Opening goes from 1 through 2 to 4, and closing from 5 back to 0.
TEST_F(RoomKinds, StorageOpensAndClosesInItsFramesWithItsSounds) {
    struct Case {
        u16 index;
        cKF_Skeleton_R* s;
        cKF_Animation_R* a;
        s16 frames;
        u16 flag;
        // The lid or door moves half a frame a call: from 1.0 to 10.0 takes 18 calls. Kind 1005
        // starts at 1.5 and so reaches 16.0 in 29, not 30.
        s32 open_frames;  // from the first moving frame to the open end
        // May lie before the end of the animation: kind 12 has 12 frames but stops opening at 10.
        f32 open_end;
        std::vector<u16> opening, closing;
    };
    const Case cases[] = {
        {16, &cKF_bs_r_int_dov_whi_chest01, &cKF_ba_r_int_dov_whi_chest01, 10, aMR_FLAG_DRAWER, 18, 10.0f,
         {1070}, {1071, 58}},
        {4, &cKF_bs_r_int_dov_x_chest01, &cKF_ba_r_int_dov_x_chest01, 12, aMR_FLAG_CABINET, 22, 12.0f, {1068},
         {1069}},
        {0, &cKF_bs_r_int_dov_hal_chest02, &cKF_ba_r_int_dov_hal_chest02, 16, aMR_FLAG_LOCKER, 30, 16.0f, {1068},
         {1069}},
        {12, &cKF_bs_r_int_dov_blue_cab01, &cKF_ba_r_int_dov_blue_cab01, 12, aMR_FLAG_CABINET, 18, 10.0f, {1068},
         {1069}},
        {1005, &cKF_bs_r_int_baf_snowbox, &cKF_ba_r_int_baf_snowbox, 16, aMR_FLAG_LOCKER, 29, 16.0f, {1068},
         {1069}},
    };
    // The framework has already run SetUp for the first case; each later one tears down and sets
    // up by hand to get a fresh room.
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        StillAnimation anim(c.s, c.a, c.frames);
        set_row(c.index, 4, c.flag);
        aMR_RefreshProfiles(-1);
        put(c.index, 4, 4);
        make_room();
        Ftr_record* p = rec(0);
        EXPECT_EQ(p->keyframe.frame_ctrl.current, c.index == 1005 ? 1.5f : 1.0f) << "built closed";
        p->demo_timer = 1;
        mv(p);
        EXPECT_EQ(p->demo_timer, 1) << "waits for the player's open action";
        mPlib_fake_main_index = 24;
        sounds().clear();
        mv(p);
        ASSERT_EQ(p->demo_timer, 2);
        s32 frames = 0;
        // The exact comparison works because half steps have no rounding error. The limit of 100
        // ends the loop if the piece stops elsewhere.
        while (p->keyframe.frame_ctrl.current != c.open_end && frames < 100) {
            mv(p);
            frames++;
        }
        EXPECT_EQ(frames, c.open_frames);
        EXPECT_NE(p->demo_timer, 4);
        mv(p);
        EXPECT_EQ(p->demo_timer, 4) << "open one frame after the end";
        std::vector<u16> heard;
        for (const Sound& s : sounds()) heard.push_back(s.num);
        EXPECT_EQ(heard, c.opening);

        sounds().clear();
        p->demo_timer = 5;
        mPlib_fake_main_index = 25;
        mv(p);
        EXPECT_EQ(p->demo_timer, 5) << "waits for the player's close action";
        mPlib_fake_main_index = 26;
        // A value other than 0, so that the 0 expected after closing must have been written by the
        // piece.
        room_actor_->player_action = 8;
        for (s32 f = 0; f < 100 && p->demo_timer != 0; f++) mv(p);
        // Kind 1005 also closes to 1.0, although it was built at 1.5.
        EXPECT_EQ(p->keyframe.frame_ctrl.current, 1.0f);
        EXPECT_EQ(room_actor_->player_action, 0);
        heard.clear();
        for (const Sound& s : sounds()) heard.push_back(s.num);
        EXPECT_EQ(heard, c.closing);
    }
}

TEST_F(RoomKinds, RadioNotesAndRecordPlayer) {
    set_row(1027, 4, aMR_FLAG_RADIO);
    set_row(933, 4, aMR_FLAG_MUSIC);
    set_row(927, 4, aMR_FLAG_MUSIC);
    aMR_RefreshProfiles(-1);
    put(1027, 2, 2);
    put(933, 4, 2);
    make_room();
    Ftr_record* radio = rec(0);
    EXPECT_EQ(radio->switch_on, 0) << "a radio is built off";
    radio->switch_on = 1;
    radio->switch_changed = 1;
    std::vector<s32> notes;
    for (s32 f = 1; f <= 110; f++) {
        effects().clear();
        mv(radio);
        // Cleared by hand after the first move, so the radio sees the switch change for a single
        // frame.
        radio->switch_changed = 0;
        if (!effects().empty()) {
            EXPECT_EQ(effects()[0].kind, 32);
            notes.push_back(f);
        }
    }
    EXPECT_EQ(notes, (std::vector<s32>{37, 73, 109})) << "the 37th frame on, then every 36";
    EXPECT_EQ(room_actor_->bgm_now, 27);
    radio->switch_on = 0;
    radio->switch_changed = 1;
    const s16 count = radio->work0;
    for (s32 f = 0; f < 50; f++) {
        effects().clear();
        mv(radio);
        radio->switch_changed = 0;
        EXPECT_TRUE(effects().empty());
    }
    EXPECT_EQ(radio->work0, count) << "the count is kept while off";
    EXPECT_EQ(room_actor_->bgm_now, -1) << "the room's own music again";

    StillAnimation anim(&cKF_bs_r_int_dov_reco01, &cKF_ba_r_int_dov_reco01, 40);
    // The room was first built while the record player's skeleton was still empty. Building it
    // again lets the piece pick up the one just filled in.
    destroy_room();
    make_room();
    Ftr_record* reco = rec(1);
    ASSERT_EQ(reco->name, 933);
    const f32 still = reco->keyframe.frame_ctrl.current;
    reco->switch_on = 0;
    for (s32 f = 0; f < 5; f++) mv(reco);
    EXPECT_EQ(reco->keyframe.frame_ctrl.current, still) << "the record stands still while off";
    reco->switch_on = 1;
    for (s32 f = 0; f < 4; f++) mv(reco);
    EXPECT_EQ(reco->keyframe.frame_ctrl.current, still + 2.0f) << "half a frame a frame while on";
}

// The room's skeleton users take a skeleton only when it fits the piece's
// own tables, the root and nine joints: one of nine joints is built, played
// and drawn; one of ten, a joint past the work table, is neither and is
// named once, however many frames the room runs. The clock and the chest
// build theirs in their kind's own construction, the water bowl's is the
// profile's, which the room builds.
TEST_F(RoomKinds, SkeletonsPastThePiecesTablesAreNotUsedAndNamedOnce) {
    struct User {
        // Also the start of the expected log line, so it must match the name the room reports
        // letter by letter.
        const char* what;
        u16 index;
        cKF_Skeleton_R* skeleton;
        cKF_Animation_R* animation;
    } users[] = {
        {"room: clock 931", 931, &cKF_bs_r_int_baf_ameclock, &cKF_ba_r_int_baf_ameclock},
        {"room: storage 16", 16, &cKF_bs_r_int_dov_whi_chest01, &cKF_ba_r_int_dov_whi_chest01},
        {"room: furniture 195", 195, &cKF_bs_r_int_dov_mizunomi, &cKF_ba_r_int_dov_mizunomi},
    };
    ASSERT_EQ(aMR_KIND_WORK, 10u);
    for (const User& u : users) {
        // The two counts on either side of the limit: 9 is below the table size of 10 and is
        // accepted, 10 is refused.
        for (const u8 joints : {u8(aMR_KIND_WORK - 1), u8(aMR_KIND_WORK)}) {
            SCOPED_TRACE(testing::Message() << u.what << ", " << int(joints) << " joints");
            const bool fits = joints < aMR_KIND_WORK;
            disc_chain::DiscChain chain(u.skeleton, u.animation, joints);
            set_row(u.index, 4);
            aMR_RefreshProfiles(-1);
            put(u.index, 4, 4);
            // Opened before the room is built, because a refusal can already be logged during
            // construction.
            disc_chain::RefusalLog log;
            make_room();
            Graph* g = play()->game.graph;
            const Gfx* start = THA_GA_getHeadPtr(gfx_buf_opaque(g));
            // Three frames of moving and drawing give a repeated refusal the chance to show up.
            for (s32 f = 0; f < 3; f++) {
                frame();
                My_Room_Actor_draw(&room_actor_->actor, play());
            }
            const s32 drawn = chain.calls(start, THA_GA_getHeadPtr(gfx_buf_opaque(g)));
            const std::vector<std::string> refusals = log.refusals();
            EXPECT_EQ(rec(0)->keyframe.skeleton, fits ? u.skeleton : nullptr);
            if (fits) {
                EXPECT_GT(drawn, 0);
                EXPECT_TRUE(refusals.empty()) << refusals[0];
            } else {
                EXPECT_EQ(drawn, 0);
                ASSERT_EQ(refusals.size(), 1u);
                EXPECT_EQ(refusals[0], std::string("[PC] ") + u.what + "'s skeleton does not fit its tables; not used");
            }
            destroy_room();
            // Empties the cell so that the next pass places its piece on free floor.
            cell(0, 4, 4) = 0;
        }
    }
}
