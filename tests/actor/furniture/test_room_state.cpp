// The furniture pass: birth through a reservation, the bounce, vanishing,
// turning, and the per-frame routines, against tools/room_timelines.py for
// the single-precision values.
#include "room_fixture.h"
#include "disc_chain.h"
#include "pi_test.h"
#include "zaudio/zaudio.h"

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include "player_records/m_home_info_types.h"

// The tests put furniture in a room, set a record's state or make a reservation, and then run
// whole frames, checking the record, effects and sounds after each one. Expected values come from
// a Python tool that runs once per program; its lines are grouped by their first word, and row n
// of a group is frame n + 1. Floats are compared as the decimal text of their bits, so every
// rounding step has to agree. The tempo tests at the end also run the queued audio commands
// themselves, so that a saved tempo can be followed from the house record to the sequencer's
// group.
extern s16 rhythm_beat_type;

using namespace room_test;

namespace {

using Lines = std::map<std::string, std::vector<std::vector<std::string>>>;

// The tool runs on the first call and its result is kept for all later tests, which hold
// references into it. Rows with the same first word are appended in file order, and that word is
// dropped, so column 0 is the word after the name. Asking with at() for a name the tool did not
// write throws instead of giving an empty table.
const Lines& model() {
    static Lines out = [] {
        Lines l;
        pi_test::ScratchDir dir;
        EXPECT_EQ(pi_test::run_tool("room_timelines.py", {dir.file("t.txt")}), 0);
        std::ifstream in(dir.file("t.txt"));
        for (std::string line; std::getline(in, line);) {
            std::istringstream words(line);
            std::string name, w;
            words >> name;
            std::vector<std::string> v;
            while (words >> w) v.push_back(w);
            l[name].push_back(v);
        }
        return l;
    }();
    return out;
}

// Gives the bit pattern as a decimal number, the form the model's words have, so a float can be
// compared as a string.
std::string bits(f32 x) {
    u32 b;
    std::memcpy(&b, &x, sizeof(b));
    return std::to_string(b);
}

class RoomState : public RoomFixture {};

}  // namespace

TEST_F(RoomState, BounceMatchesTheModelAndEndsAtExactlyOne) {
    put(ONE, 5, 5);
    make_room();
    Ftr_record* r = rec(0);
    // State 13 is the bounce, entered directly here without the growth that comes before it.
    r->state = 13;
    const auto& want = model().at("bounce");
    ASSERT_EQ(want.size(), 34u);
    for (size_t n = 0; n < want.size(); n++) {
        // Emptied before each frame, so the count below belongs to that frame alone.
        effects().clear();
        frame();
        EXPECT_EQ(bits(r->scale.x), want[n][1]) << "frame " << n + 1;
        EXPECT_EQ(bits(r->scale.y), want[n][2]) << "frame " << n + 1;
        // The model has one column for x and z, because the bounce widens both alike while y moves
        // on its own.
        EXPECT_EQ(bits(r->scale.z), want[n][1]) << "frame " << n + 1;
        EXPECT_EQ(std::to_string(r->state), want[n][3]) << "frame " << n + 1;
        const bool dust = want[n][4] == "dust";
        EXPECT_EQ(effects().size(), dust ? 2u : 0u) << "frame " << n + 1;
        for (const Effect& e : effects()) EXPECT_EQ(e.kind, 1);
    }
    // The end must be exactly 1 and not merely near it, or the piece would stay slightly out of
    // scale at rest.
    EXPECT_EQ(r->scale.x, 1.0f);
    EXPECT_EQ(r->scale.y, 1.0f);
    EXPECT_EQ(r->collision_scale, 1.0f);
}

TEST_F(RoomState, VanishMatchesTheModelDustOnTheThirdFrame) {
    put(ONE, 5, 5);
    make_room();
    Ftr_record* r = rec(0);
    r->state = 14;
    // A timer of 2 lets two frames go by, and the dust comes on the third, where n is 2.
    room_actor_->bye_dust_timer = 2;
    const auto& want = model().at("vanish");
    ASSERT_EQ(want.size(), 10u);
    for (size_t n = 0; n < want.size(); n++) {
        effects().clear();
        frame();
        EXPECT_EQ(effects().size(), n == 2 ? 1u : 0u) << "frame " << n + 1;
        // A state of -1 in the model means the record has been freed, so its scale can no longer
        // be read; the slot's used flag is checked instead.
        if (want[n][2] == "-1") {
            EXPECT_FALSE(used(0)) << "removed on frame " << n + 1;
        } else {
            EXPECT_TRUE(used(0)) << "frame " << n + 1;
            EXPECT_EQ(bits(r->scale.x), want[n][1]) << "frame " << n + 1;
            EXPECT_EQ(r->scale.y, r->scale.x);
        }
    }
    // Removing the piece must also give back its weight and its bank, or the room would go on
    // counting a piece that is gone.
    EXPECT_EQ(room_actor_->weight, 0);
    EXPECT_EQ(aMR_GetFtrBankID(ONE), -1);
}

TEST_F(RoomState, TurnsEndOnExactQuarterTurns) {
    put(ONE, 5, 5);
    put(ONE, 8, 5);
    make_room();
    room_actor_->player_action = 4;
    Ftr_record* l = rec(0);
    Ftr_record* r = rec(1);
    // States 8 and 10 wait before a left and a right turn; 9 and 11 are the turns themselves.
    l->state = 8;
    l->target_angle_y = 90.0f;
    l->rotate_wait = 3;
    r->state = 10;
    r->target_angle_y = -90.0f;
    r->rotate_wait = 3;
    // With rotate_wait at 3 the angle holds still for four frames, and by the end of the fourth
    // both pieces have gone on to the turning state.
    for (s32 i = 0; i < 4; i++) {
        frame();
        EXPECT_EQ(l->angle_y, 0.0f) << "waiting, frame " << i + 1;
    }
    EXPECT_EQ(l->state, 9);
    EXPECT_EQ(r->state, 11);
    const auto& wl = model().at("turnl");
    const auto& wr = model().at("turnr");
    ASSERT_EQ(wl.size(), 22u);
    for (size_t n = 0; n < wl.size(); n++) {
        frame();
        EXPECT_EQ(bits(l->angle_y), wl[n][1]) << "frame " << n + 1;
        EXPECT_EQ(bits(r->angle_y), wr[n][1]) << "frame " << n + 1;
        EXPECT_EQ(std::to_string(l->state), wl[n][2]) << "frame " << n + 1;
    }
    // The last step must land on the target itself, so that repeated turns do not drift away from
    // the quarter.
    EXPECT_EQ(l->angle_y, 90.0f);
    EXPECT_EQ(r->angle_y, -90.0f);
    // The short angle has 65536 units to a turn, so 90 degrees is 0x4000 and -90 degrees, read
    // unsigned, is 0xC000.
    EXPECT_EQ((u16)l->angle_s, 0x4000);
    EXPECT_EQ((u16)r->angle_s, 0xC000);
    // The player's action was 4 during the turn and must be 6 once the pieces have stopped.
    EXPECT_EQ(room_actor_->player_action, 6);
}

TEST_F(RoomState, AReservationBuildsLeafsBouncesAndEnds) {
    Actor* p = player(100.0f, 100.0f, 0);
    (void)p;
    make_room();
    ASSERT_EQ(aMR_ReserveFurniture(play(), ONE, 0, 5, 5, 1, 0, 0), 1);
    const auto& grow = model().at("grow");
    // Frame 1 builds the piece in state 12 at scale 0 and writes its cell, frame 2 throws the
    // leaf, frame 46 starts the bounce with its sound, and the reservation is released on frame
    // 47. Any effect or sound on another frame fails.
    for (s32 n = 1; n <= 48; n++) {
        sounds().clear();
        effects().clear();
        frame();
        if (n == 1) {
            ASSERT_TRUE(used(0));
            EXPECT_EQ(rec(0)->state, 12);
            EXPECT_EQ(rec(0)->placed_now, 1);
            EXPECT_EQ(rec(0)->scale.x, 0.0f);
            EXPECT_EQ(cell(0, 5, 5), item_of(ONE, 1));
            EXPECT_EQ(room_actor_->weight, 1);
        }
        // The collision scale is followed through its first 19 frames, one model row each.
        if (n <= 19) { EXPECT_EQ(bits(rec(0)->collision_scale), grow[n - 1][1]) << n; }
        EXPECT_EQ(effects().size(), n == 2 ? 1u : 0u) << "frame " << n;
        if (n == 2) {
            EXPECT_EQ(effects()[0].kind, 80);
            // Cells are 40 wide and the leaf appears at the centre, so cell 5 is at 5 x 40 + 20 =
            // 220.
            EXPECT_EQ(effects()[0].pos.x, 220.0f);
        }
        const bool bounce_starts = n == 46;
        EXPECT_EQ(sounds().size(), bounce_starts ? 1u : 0u) << "frame " << n;
        if (bounce_starts) { EXPECT_EQ(sounds()[0].num, 87); }
        EXPECT_EQ(rec(0)->state, n < 46 ? 12 : 13) << "frame " << n;
        EXPECT_EQ(room_actor_->reserve[0].active, n < 47 ? 1 : 0) << "frame " << n;
    }
}

TEST_F(RoomState, ReservationWaitsWhileASubmenuIsOpen) {
    make_room();
    aMR_ReserveFurniture(play(), ONE, 0, 5, 5, 0, 0, 0);
    // While the submenu is open the reservation must neither build the piece nor lose time. After
    // two frames the countdown is still 46, and the first frame after closing builds at once.
    play()->submenu.process_status = 1;
    frame();
    frame();
    EXPECT_FALSE(used(0));
    EXPECT_EQ(room_actor_->reserve[0].countdown, 46);
    play()->submenu.process_status = 0;
    frame();
    EXPECT_TRUE(used(0));
}

TEST_F(RoomState, ClockPhases) {
    make_room();
    struct Case {
        u32 counter, on0, on30, on90;
    };
    // The clock repeats every 120 frames with marks at 0, 30 and 90. 120 and 150 show the second
    // round matching the first, and 31 shows that a mark lasts one frame.
    const Case cases[] = {{0, 1, 0, 0}, {30, 0, 1, 0}, {90, 0, 0, 1}, {120, 1, 0, 0}, {150, 0, 1, 0}, {31, 0, 0, 0}};
    for (const Case& c : cases) {
        play()->frame_counter = c.counter;
        aMR_MakeClockInfo(room_actor_, play());
        EXPECT_EQ(room_actor_->clock_on_0, c.on0) << c.counter;
        EXPECT_EQ(room_actor_->clock_on_30, c.on30) << c.counter;
        EXPECT_EQ(room_actor_->clock_on_90, c.on90) << c.counter;
        EXPECT_EQ(room_actor_->clock_phase, c.counter % 120);
    }
    // Neighbouring names need not have neighbouring indexes: 917 gives 5 and 918 gives 1.
    EXPECT_EQ(aMR_Fname2ConpoIndex(917), 5);
    EXPECT_EQ(aMR_Fname2ConpoIndex(964), 16);
    EXPECT_EQ(aMR_Fname2ConpoIndex(918), 1);
}

TEST_F(RoomState, PushAndPullWaitsLastOneFrameEach) {
    put(ONE, 5, 5);
    make_room();
    // A push goes through 1, 2 and 3 to reach 4, a pull through 5 and 6 to reach 7. One frame in
    // each is the whole wait.
    rec(0)->state = 1;
    frame();
    EXPECT_EQ(rec(0)->state, 2);
    frame();
    EXPECT_EQ(rec(0)->state, 3);
    frame();
    EXPECT_EQ(rec(0)->state, 4);
    rec(0)->state = 5;
    frame();
    EXPECT_EQ(rec(0)->state, 6);
    frame();
    EXPECT_EQ(rec(0)->state, 7);
}

TEST_F(RoomState, PushAndPullFollowTheRootMotionAndEndOnTheTarget) {
    std::vector<s16> push_keys;
    for (const auto& key : model().at("movekey"))
        for (const std::string& w : key) push_keys.push_back((s16)std::stoi(w));
    // 22 keys of three numbers each: frame, value and slope.
    ASSERT_EQ(push_keys.size(), 22u * 3);
    for (const bool push : {true, false}) {
        SCOPED_TRACE(push ? "push" : "pull");
        std::vector<s16> keys = push_keys;
        // A pull is the push mirrored, so value and slope change sign while the frame numbers stay
        // as they are.
        if (!push)
            for (size_t i = 0; i < keys.size(); i += 3) {
                keys[i + 1] = (s16)-keys[i + 1];
                keys[i + 2] = (s16)-keys[i + 2];
            }
        // One joint; only the root's z translation is keyed.
        u8 flags[1] = {0x08};
        s16 counts[1] = {22};
        s16 consts[5] = {};
        // The animation and skeleton point at arrays local to this pass of the loop, and the
        // room's keyframe will point at them in turn, so the room is destroyed before the pass
        // ends.
        cKF_Animation_R anim = {flags, keys.data(), counts, consts, 0, 25};
        cKF_Skeleton_R skel = {1, 0, nullptr};
        put(ONE, 5, 5);
        make_room();
        Ftr_record* r = rec(0);
        ASSERT_EQ(r->position.z, 220.0f);
        My_Room_actor* room = room_actor_;
        cKF_SkeletonInfo_R& k = room->move_keyframe;
        room->move_angle = 0;
        cKF_SkeletonInfo_R_ct(&k, &skel, &anim, &room->move_joint[0].x, &room->move_morph[0].x);
        // Going from frame 1 to 25 at 0.5 a call takes 24 / 0.5 = 48 calls, and the model has one
        // row more for the frame after the stop.
        cKF_SkeletonInfo_R_init(&k, &skel, &anim, 1.0f, 25.0f, 1.0f, 0.5f, 0.0f, cKF_FRAMECONTROL_STOP, nullptr);
        // The record's own position is the base of the root motion, so the animation moves the
        // furniture itself. It has to be read before the target is worked out below.
        cKF_SkeletonInfo_R_AnimationMove_ct_base(&r->position, nullptr, 0, 0, &k, cKF_ANIMATION_TRANS_XZ, 0.0f);
        r->target_position = r->position;
        // One cell is 40, so from 220 the push ends at 260 and the pull at 180.
        r->target_position.z += push ? 40.0f : -40.0f;
        r->state = push ? 4 : 7;
        const f32 x = r->position.x;
        const auto& want = model().at(push ? "push" : "pull");
        ASSERT_EQ(want.size(), 49u) << "the animation's 48 frames and one more";
        for (size_t n = 0; n < want.size(); n++) {
            frame();
            EXPECT_EQ(std::to_string(room->move_joint[0].z), want[n][1]) << "frame " << n + 1;
            EXPECT_EQ(bits(r->position.z), want[n][2]) << "frame " << n + 1;
            EXPECT_EQ(std::to_string(r->state), want[n][3]) << "frame " << n + 1;
            // The motion is tied to both x and z, but with only z keyed the x must stay bit for
            // bit where it was.
            EXPECT_EQ(r->position.x, x) << "frame " << n + 1;
        }
        EXPECT_EQ(r->position.z, push ? 260.0f : 180.0f);
        EXPECT_EQ(room->player_action, 6);
        EXPECT_EQ(k.frame_ctrl.speed, 0.5f);
        // With the flags left set, later frames would go on moving the piece from the finished
        // animation. The extra frame below shows that it rests.
        EXPECT_EQ(k.move_flags, 0) << "the root motion is ended";
        frame();
        EXPECT_EQ(r->position.z, push ? 260.0f : 180.0f) << "idle after the end";
        destroy_room();
    }
}

// The room's move skeleton is built only on what its work tables hold, the
// root and two joints, with a stop animation whose tables hold what it asks:
// two joints are built; a third, past the tables, or the animation's flags
// outside the disc's data, and neither is taken, and it is named once
// however many rooms are built. An animation of no frames is not taken
// either, but quietly: the disc has not filled it.
TEST_F(RoomState, AMoveSkeletonPastTheRoomsTablesIsNotBuiltAndNamedOnce) {
    extern cKF_Skeleton_R cKF_bs_r_furniture_stop;
    extern cKF_Animation_R cKF_ba_r_furniture_stop;
    struct Case {
        const char* what;
        u8 joints;
        s16 frames;
        bool flags_outside;
        bool taken;
        const char* refused;  // none: nothing named
    } cases[] = {
        {"two joints", 2, 20, false, true, nullptr},
        {"one frame", 2, 1, false, true, nullptr},
        {"no frames", 2, 0, false, false, nullptr},
        {"three joints", 3, 20, false, false, "[PC] room's furniture move's skeleton does not fit its tables; not used"},
        {"flags outside", 2, 20, true, false,
         "[PC] room's furniture move: cKF_ba_r_furniture_stop does not fit its tables; not used"},
    };
    // This array belongs to the test program and not to the disc's data, so a flag table pointing
    // here has to be refused however small it is.
    u8 program_flags[2] = {};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        disc_chain::DiscChain chain(&cKF_bs_r_furniture_stop, &cKF_ba_r_furniture_stop, c.joints, c.frames);
        // Done after the chain has filled the animation, so that this pointer is the one left in
        // place.
        if (c.flags_outside) cKF_ba_r_furniture_stop.flag_table = program_flags;
        disc_chain::RefusalLog log;
        // Two rooms are made for each case, yet the log must hold a single line.
        for (s32 made = 0; made < 2; made++) {
            make_room();
            const cKF_SkeletonInfo_R& k = room_actor_->move_keyframe;
            // Skeleton and animation are judged apart. Three joints refuse both, while no frames
            // or outside flags refuse the animation and still leave the skeleton set.
            const bool skeleton_fits = c.joints <= 2;
            EXPECT_EQ(k.skeleton, skeleton_fits ? &cKF_bs_r_furniture_stop : nullptr);
            EXPECT_EQ(k.animation, c.taken ? &cKF_ba_r_furniture_stop : nullptr);
            destroy_room();
        }
        EXPECT_EQ(log.refusals(), c.refused == nullptr ? std::vector<std::string>{}
                                                       : std::vector<std::string>{c.refused});
    }
}

// With 90 as the last argument the speed starts at the full 5.6 and is 0 once the first argument
// reaches 90. With 0 as the last argument it starts from 0.
TEST(RoomEllipse, Speeds) {
    EXPECT_EQ(aMR_GetEllipseSpeed(0.0f, 90.0f, 5.6f, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(aMR_GetEllipseSpeed(0.0f, 90.0f, 5.6f, 90.0f), 5.6f);
    EXPECT_EQ(aMR_GetEllipseSpeed(90.0f, 90.0f, 5.6f, 90.0f), 0.0f);
}

TEST_F(RoomState, TheStickBackAtNeutralArmsTheTurn) {
    make_room();
    room_actor_->turn_armed = 0;
    // The edge of neutral lies between 0.086 and 0.087. 0.087 on one axis is enough to keep the
    // turn unarmed, while 0.086 on both, with either sign, arms it.
    play()->game.mcon.x = 0.087f;
    play()->game.mcon.y = 0.0f;
    frame();
    EXPECT_EQ(room_actor_->turn_armed, 0);
    play()->game.mcon.x = -0.086f;
    play()->game.mcon.y = 0.086f;
    frame();
    EXPECT_EQ(room_actor_->turn_armed, 1);
}

namespace {

// Runs the sound commands sent since `from` as the audio side does, on a
// room sequence group of the test's own, so its tempo is the sequencer's.
class WaltzTempo : public RoomState {
protected:
    void SetUp() override {
        RoomState::SetUp();
        // Group 2's pointer and its contents are kept apart, because the test changes both.
        kept_group_ = AG.groups_p[2];
        kept_group_record_ = AG.groups[2];
        kept_beat_ = rhythm_beat_type;
        // Earlier tests of this program may have filled the command ring
        // without an audio side to run it; a full ring drops what is written.
        kept_send_ = AG.send_index;
        kept_run_ = AG.run_index;
        // Setting both read positions to the write position makes the ring empty, so nothing
        // queued earlier counts against its space.
        AG.send_index = AG.write_index;
        AG.run_index = AG.write_index;
        // The commands find a group through this pointer, so it has to lead to a real record
        // before any of them run. A tempo of 0 makes it plain whether one was set.
        AG.groups_p[2] = &AG.groups[2];
        AG.groups[2].tempo = 0;
    }
    void TearDown() override {
        AG.groups[2] = kept_group_record_;
        AG.groups_p[2] = kept_group_;
        rhythm_beat_type = kept_beat_;
        AG.send_index = kept_send_;
        AG.run_index = kept_run_;
        RoomState::TearDown();
    }
    // The index is a u8 like the ring's own, so it wraps from 255 to 0 with it. That is why the
    // loop ends on inequality: from 250 to a write index of 4 it runs ten commands.
    void run_port(u8 from) {
        for (u8 i = from; i != AG.write_index; i++) Nap_Process1Command(&AG.port[i]);
    }
    group_* kept_group_ = nullptr;
    group_ kept_group_record_{};
    s16 kept_beat_ = -1;
    u8 kept_send_ = 0, kept_run_ = 0;
};

}  // namespace

TEST_F(WaltzTempo, TheRoomsSavedTempoReachesTheSequencerAndIsSavedOncePerScene) {
    room_->tempo = {96, 1};
    // Taken before the room is made, so that run_port covers just what entering the room sends.
    const u8 from = AG.write_index;
    make_room();
    run_port(from);
    // The sequencer keeps the tempo multiplied by 48, so 96 is held as 4608, and saving has to
    // divide it back.
    EXPECT_EQ(AG.groups[2].tempo, 96 * 48) << "the room sequence plays the saved tempo on entering";
    EXPECT_EQ(rhythm_beat_type, 1);
    // The sequence follows the music meanwhile; leaving saves where it is.
    AG.groups[2].tempo = 150 * 48;
    rhythm_beat_type = 0;
    aMR_SaveWaltzTempo2();
    EXPECT_EQ(room_->tempo.tempo, 150);
    EXPECT_EQ(room_->tempo.beat_type, 0);
    EXPECT_EQ(common_data.furniture_saved_tempo, 1);
    // The flag set by the first save is still up, so the 80 must not replace the 150.
    AG.groups[2].tempo = 80 * 48;
    aMR_SaveWaltzTempo2();
    EXPECT_EQ(room_->tempo.tempo, 150) << "saved once a scene";
}

// Each floor of the house and the island cottage keep a tempo of their own:
// entering one plays that record's tempo, and no other.
TEST_F(WaltzTempo, EachRoomPlaysItsOwnSavedTempo) {
    // The island pointer is shared by the whole program, so it is put back at the end. A second
    // house record lends its storage to the island meanwhile.
    Home_info* const kept_island = common_data.island_home;
    Home_info& house = common_data.save.save.homes[0];
    Home_info& island = common_data.save.save.homes[1];
    // Four different tempos, so that reading the wrong room's record cannot pass by chance.
    house.room[0].tempo = {90, 0};
    house.room[1].tempo = {100, 1};
    house.room[2].tempo = {110, 2};
    island.island.cottage.room.tempo = {130, 1};
    common_data.island_home = &island;
    const struct {
        const char* what;
        s32 scene;
        u8 tempo;
    } cases[] = {
        {"floor 0", 22, 90}, {"floor 1", 41, 100}, {"floor 2", 42, 110}, {"the cottage", 47, 130},
    };
    for (const auto& c : cases) {
        common_data.save.save.scene_no = c.scene;
        // Cleared for each case, so that a command that was not sent shows as 0 and not as the
        // tempo of the case before.
        AG.groups[2].tempo = 0;
        const u8 from = AG.write_index;
        aMR_GetSavedWaltzTempo();
        run_port(from);
        EXPECT_EQ(AG.groups[2].tempo, c.tempo * 48) << c.what;
    }
    common_data.island_home = kept_island;
}

TEST_F(WaltzTempo, ARoomWithoutASavedTempoStartsAt120) {
    Home_info* const kept_island = common_data.island_home;
    // Without an island the cottage scene has no record to read, and must fall back like the other
    // two cases instead of following the null pointer.
    common_data.island_home = nullptr;
    struct Case {
        const char* what;
        s32 scene;
    } cases[] = {{"a tempo of 0 saved", 22}, {"a scene with no room record", 1}, {"the cottage with no island", 47}};
    for (const Case& c : cases) {
        // The unset record carries a beat type of 2, and so does the global below. Getting -1 in
        // the end shows that a tempo of 0 discards the whole record, beat type included, and that
        // the default is really written.
        room_->tempo = {0, 2};
        common_data.save.save.scene_no = c.scene;
        rhythm_beat_type = 2;
        AG.groups[2].tempo = 0;
        const u8 from = AG.write_index;
        aMR_GetSavedWaltzTempo();
        run_port(from);
        EXPECT_EQ(AG.groups[2].tempo, 120 * 48) << c.what;
        EXPECT_EQ(rhythm_beat_type, -1) << c.what;
    }
    common_data.island_home = kept_island;
}
