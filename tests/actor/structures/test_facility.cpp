// The town's public buildings on the structure bench: their raised ground,
// their window lights by the time of day, the tailor's and post office's
// door demo with its door sounds frame by frame and the player coming back
// out, and the police box's and museum's walk-in doors.
#include "building_rig.h"

#include "actor/structures/ac_facility.h"
#include "frame/m_scene.h"

#include <cstring>
#include <memory>

namespace play_rec {
// A running count that no test here resets, so each test that needs it takes the value beforehand
// and expects it to be one higher afterwards.
extern s32 music_wipes;
}

using namespace structure_bench;
using namespace building_rig;

namespace {

// Indexed by building kind, so the order must follow the aFAC_ kinds. The same number is expected
// back as door_actor in the exit door data.
const u16 kItem[aFAC_NUM] = {0x584D, 0x5808, 0x580C, 0x584A};
constexpr s32 kUx = 20;
constexpr s32 kUz = 20;

// A 51-frame door whose channels are constant.
cKF_Animation_R door_anime = {bench_anime_flags, nullptr, nullptr, bench_anime_const, 0, 51};

// Runs each public building on the bench. The building tables are globals, so the fixture saves
// them, gives the tailor's and post office one bench skeleton and a constant door, and puts
// everything back afterwards. Tests may therefore alter aFAC_family and the two door animation
// tables freely, as long as they do it after SetUp.
class Facility : public BuildingBench {
protected:
    void SetUp() override {
        BuildingBench::SetUp();
        // The saving has to come before the loop below overwrites the entries. Whole family
        // entries are copied, so a test's change to a ground table is undone as well.
        for (s32 k = 0; k < aFAC_NUM; k++) saved_[k] = aFAC_family[k];
        std::memcpy(saved_open_, aFAC_open_anime, sizeof saved_open_);
        std::memcpy(saved_out_, aFAC_out_anime, sizeof saved_out_);
        for (s32 k : {aFAC_TAILOR, aFAC_POST_OFFICE}) {
            // Both season slots get the same skeleton, and the next line does the same for the
            // door animations, so the door timing checked below doesn't depend on the season.
            aFAC_family[k].skeleton[0] = aFAC_family[k].skeleton[1] = &bench_skeleton[0];
            for (s32 w = 0; w < 2; w++) aFAC_open_anime[k][w] = aFAC_out_anime[k][w] = &door_anime;
        }
    }
    void TearDown() override {
        for (s32 k = 0; k < aFAC_NUM; k++) aFAC_family[k] = saved_[k];
        std::memcpy(aFAC_open_anime, saved_open_, sizeof saved_open_);
        std::memcpy(aFAC_out_anime, saved_out_, sizeof saved_out_);
        // A test stopped by a failed ASSERT may leave A held down, which would open a door in the
        // next test.
        play()->game.pads[0].pressed.button = 0;
        BuildingBench::TearDown();
    }
    Structure_actor* building(s32 kind) {
        // A null result only records a failure here, because ASSERT can't be used in a function
        // that returns a value. The caller still receives the null.
        Structure_actor* s = build(kItem[kind], kUx, kUz);
        EXPECT_NE(s, nullptr);
        return s;
    }
    // The frame numbers (from the first run) at which each sound was heard.
    std::vector<std::pair<s32, u16>> run(Structure_actor* s, s32 n) {
        std::vector<std::pair<s32, u16>> heard;
        for (s32 i = 1; i <= n; i++) {
            // The sound list keeps growing across moves, so its length before the move marks where
            // this frame's sounds begin. Frames count from 1, and two sounds in one move give two
            // pairs with the same frame.
            const size_t before = rec().sounds.size();
            move(s);
            for (size_t k = before; k < rec().sounds.size(); k++) heard.push_back({i, rec().sounds[k].num});
        }
        return heard;
    }
    Structure_family saved_[aFAC_NUM];
    // The first index is the building kind and the second is the season, 0 for summer and 1 for
    // winter. The copies use this array's size, so its shape must match aFAC_open_anime.
    cKF_Animation_R* saved_open_[2][2];
    cKF_Animation_R* saved_out_[2][2];
};

// One expected ground unit: x and z are distances from the home position in steps of 40, followed
// by the five heights and the slate flag that get packed into one value.
struct GroundUnit {
    s16 x, z;
    s8 h[5];
    u8 slate;
};
// Packs the expected unit with the program's own aSTR_unit_offset_value, so a recorded value can
// be compared as a single number. The leading 100 is the same for every unit.
u64 packed(const GroundUnit& u) {
    const struct mCoBG_unit_offset r = {100, {u.h[0], u.h[1], u.h[2], u.h[3], u.h[4]}, u.slate};
    return aSTR_unit_offset_value(&r);
}

}  // namespace

// Compares the recorded ground changes with the tables one by one, so the order of the units
// counts as much as their contents.
TEST_F(Facility, RaisedGroundOfEachBuilding) {
    // Twelve units in rows of 2, 4, 4 and 2. The four with slate 0 have one height of 14 each and
    // surround the point (-20, 20), which is also where PlacementByBuilding expects these two
    // buildings to stand. The eight around them have slate 1 and one height of 0.
    const std::vector<GroundUnit> door = {
        {-40, 80, {13, 13, 0, 13, 13}, 1},  {0, 80, {13, 13, 13, 0, 13}, 1},   {-80, 40, {13, 13, 0, 13, 13}, 1},
        {-40, 40, {13, 13, 13, 13, 14}, 0}, {0, 40, {13, 14, 13, 13, 13}, 0},  {40, 40, {13, 13, 13, 0, 13}, 1},
        {-80, 0, {13, 0, 13, 13, 13}, 1},   {-40, 0, {13, 13, 13, 14, 13}, 0}, {0, 0, {13, 13, 14, 13, 13}, 0},
        {40, 0, {13, 13, 13, 13, 0}, 1},    {-40, -40, {13, 0, 13, 13, 13}, 1}, {0, -40, {13, 13, 13, 13, 0}, 1},
    };
    // A square of three by three units at height 10. Only its four corners have slate 1 and a
    // height of 0, each at a different place in the list.
    const std::vector<GroundUnit> police = {
        {-40, 40, {10, 10, 0, 10, 10}, 1},  {0, 40, {10, 10, 10, 10, 10}, 0},  {40, 40, {10, 10, 10, 0, 10}, 1},
        {-40, 0, {10, 10, 10, 10, 10}, 0},  {0, 0, {10, 10, 10, 10, 10}, 0},   {40, 0, {10, 10, 10, 10, 10}, 0},
        {-40, -40, {10, 0, 10, 10, 10}, 1}, {0, -40, {10, 10, 10, 10, 10}, 0}, {40, -40, {10, 10, 10, 10, 0}, 1},
    };
    std::vector<GroundUnit> museum;
    // Five rows of seven give 35 flat units, starting at (-120, -80). Here z rises from row to
    // row, while the two tables above start at their largest z.
    for (s16 dz = -2; dz <= 2; dz++) {
        for (s16 dx = -3; dx <= 3; dx++) museum.push_back({(s16)(40 * dx), (s16)(40 * dz), {10, 10, 10, 10, 10}, 0});
    }
    const std::vector<GroundUnit>* want[aFAC_NUM] = {&door, &door, &police, &museum};
    const char* file[aFAC_NUM] = {"src/actor/ac_needlework_shop_move", "src/actor/ac_post_office_move",
                                   "src/actor/ac_police_box_move", "src/actor/ac_museum"};
    // The police box raises its table 0: its table 1 is taken away here.
    aFAC_family[aFAC_POLICE_BOX].ground.table[1] = nullptr;
    const xyz_t home = centre(kUx, kUz);
    for (s32 k = 0; k < aFAC_NUM; k++) {
        SCOPED_TRACE(k);
        // Drops what the previous building recorded, so index 0 below is the first unit raised by
        // this one.
        rec().clear();
        Structure_actor* s = building(k);
        // Has to stop the test on a mismatch, because the loop below reads the recorded list by
        // index.
        ASSERT_EQ(rec().offsets.size(), want[k]->size());
        for (size_t i = 0; i < want[k]->size(); i++) {
            const GroundUnit& u = (*want[k])[i];
            SCOPED_TRACE(i);
            EXPECT_FLOAT_EQ(rec().offsets[i].pos.x, home.x + u.x);
            EXPECT_FLOAT_EQ(rec().offsets[i].pos.z, home.z + u.z);
            EXPECT_EQ(rec().offsets[i].value, packed(u));
            EXPECT_EQ(rec().offsets[i].file, file[k]);
        }
        // The door item is looked up only after the building has had one move.
        move(s);
        const u16 door_item[aFAC_NUM] = {0xF112, 0xF112, 0xF114, 0xF133};
        EXPECT_EQ(item_at(kUx, kUz), door_item[k]);
        // Each kind is built on the same unit, so the old building goes before the next one comes.
        Actor_info_delete(info(), &s->actor, play());
    }
}

// The tailor's and post office stand off the centre of their unit by (-20, 20), while the museum
// stands right on it. Exits and door spots measured from the world position therefore differ from
// those measured from home.
TEST_F(Facility, PlacementByBuilding) {
    const struct {
        s32 kind;
        f32 dx, dz, cull_width, cull_radius;
    } cases[] = {
        {aFAC_TAILOR, -20, 20, 450, 400},
        {aFAC_POST_OFFICE, -20, 20, 500, 500},
        {aFAC_MUSEUM, 0, 0, 1000, 1600},
    };
    const xyz_t home = centre(kUx, kUz);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        Structure_actor* s = building(c.kind);
        EXPECT_FLOAT_EQ(s->actor.world.position.x, home.x + c.dx);
        EXPECT_FLOAT_EQ(s->actor.world.position.z, home.z + c.dz);
        EXPECT_FLOAT_EQ(s->actor.cull_width, c.cull_width);
        EXPECT_FLOAT_EQ(s->actor.cull_radius, c.cull_radius);
        Actor_info_delete(info(), &s->actor, play());
    }
}

TEST_F(Facility, WindowsLitByTheTimeOfDay) {
    // Seconds on either side of each change: 7200 is 2:00, 18000 is 5:00, 21600 is 6:00, 25200 is
    // 7:00 and 64800 is 18:00. At 18000 the post office is still lit and the police box is already
    // dark, so one includes its limit and the other doesn't.
    const s32 secs[] = {0, 7199, 7200, 17999, 18000, 21599, 21600, 25199, 25200, 64799, 64800};
    const s32 want[aFAC_NUM][11] = {
        {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1},  // tailor's: night and open
        {1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 1},  // post office: up to 5:00:00
        {1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1},  // police box
        {1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1},  // museum: up to 5:59:59
    };
    for (s32 k = 0; k < aFAC_NUM; k++) {
        for (size_t i = 0; i < 11; i++) {
            SCOPED_TRACE(testing::Message() << k << " t " << secs[i]);
            EXPECT_EQ(aFAC_night(k, secs[i]), want[k][i]);
            // The clock must be set before building, since the light is read straight after
            // construction without a move.
            common_data.time.now_sec = secs[i];
            Structure_actor* s = building(k);
            // Lit from construction on, in the building's own scale.
            if (k == aFAC_TAILOR || k == aFAC_MUSEUM) {
                // The tailor's and museum keep their light in fvalue0 as 0 to 1, the other two in
                // ivalue2 as 0 to 0x3FFF. At second 0 the museum holds 1.0 and the police box
                // 0x3FFF.
                EXPECT_FLOAT_EQ(s->fvalue0, want[k][i] ? 1.0f : 0.0f);
            } else {
                EXPECT_EQ(s->ivalue2, want[k][i] ? 0x3FFF : 0);
            }
            Actor_info_delete(info(), &s->actor, play());
        }
    }
}

// With request 0 the answer depends on the player: close to the spot, facing strictly between
// 0x4000 and 0x8000, and pressing A gives 2, anything else 0. A sideways distance of 18.9 still
// counts and 19.0 doesn't. Requests 1 to 4 are answered without looking at the player, which is
// why those cases put them 500 away without a press.
TEST_F(Facility, DoorApproachAnswers) {
    const struct {
        s32 request;
        f32 dx, dz;  // from (world x - 40, world z + 50)
        s32 facing;
        bool a;
        s32 want;
        s32 request_after;
    } cases[] = {
        {0, 0, 0, 0x6000, true, 2, 0},       {0, 18.9f, 0, 0x4001, true, 2, 0}, {0, 19.0f, 0, 0x6000, true, 0, 0},
        {0, 0, 0, 0x4000, true, 0, 0},       {0, 0, 0, 0x7FFF, true, 2, 0},     {0, 0, 0, (s16)0x8000, true, 0, 0},
        {0, 0, 0, 0x6000, false, 0, 0},      {1, 500, 0, 0, false, 1, 1},       {2, 500, 0, 0, false, 1, 2},
        {3, 500, 0, 0, false, 2, 3},         {4, 500, 0, 0, false, 3, 4},
        // the other exit kind's request is served as coming out
        {5, 0, 0, 0x6000, true, 3, 4},
    };
    for (s32 kind : {aFAC_TAILOR, aFAC_POST_OFFICE}) {
        Structure_actor* s = building(kind);
        const xyz_t w = s->actor.world.position;
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << kind << " request " << c.request << " dx " << c.dx << " facing "
                                            << c.facing);
            player({w.x - 40.0f + c.dx, 0.0f, w.z + 50.0f + c.dz}, (s16)c.facing);
            play()->game.pads[0].pressed.button = c.a ? BUTTON_A : 0;
            s->request = c.request;
            EXPECT_EQ(aFAC_check_open(s, play()), c.want);
            EXPECT_EQ(s->request, c.request_after);
        }
        // The last case left the player on the door spot with A held, which would answer 2 for
        // request 0. Only the cleared flag can turn that into 0.
        common_data.player_present = 0;
        s->request = 0;
        EXPECT_EQ(aFAC_check_open(s, play()), 0);
        common_data.player_present = 1;
        Actor_info_delete(info(), &s->actor, play());
    }
}

// Follows one visit from the press to the scene change: the press asks for the door demo, the
// building waits until the player's door action names it, then the door plays and the exit is
// written.
TEST_F(Facility, DoorDemoOpensTheDoorWithItsSoundsAndChangesScene) {
    const s32 scene[2] = {46, 14};
    for (s32 kind : {aFAC_TAILOR, aFAC_POST_OFFICE}) {
        SCOPED_TRACE(kind);
        // Noon, because the tailor's refuses the door in the early morning.
        common_data.time.now_sec = 12 * 3600;
        play()->change_request = 0;
        Structure_actor* s = building(kind);
        move(s);
        const xyz_t w = s->actor.world.position;
        player({w.x - 40.0f, 0.0f, w.z + 50.0f}, 0x6000);
        play()->game.pads[0].pressed.button = BUTTON_A;
        move(s);
        play()->game.pads[0].pressed.button = 0;
        // The demo asked for during the move is taken up here, so the check below would fail
        // without this call.
        mDemo_frame(play());
        ASSERT_TRUE(mDemo_Check(mDemo_TYPE_DOOR, &s->actor));
        EXPECT_EQ(mDemo_Get_info()->house_info[0], 5);
        EXPECT_EQ(mDemo_Get_info()->house_info[1], 40);
        move(s);
        EXPECT_EQ(s->action, aFAC_OPEN_DOOR_WAIT);
        // Waits for the player's door action to enter this building.
        move(s);
        EXPECT_EQ(s->action, aFAC_OPEN_DOOR_WAIT);
        const s32 wipes = play_rec::music_wipes;
        // Names this building as the one the player's door action is entering. One move with the
        // label set starts the door, and it is cleared right after so that later moves run without
        // it.
        door_label() = s;
        rec().sounds.clear();
        move(s);
        door_label() = nullptr;
        EXPECT_EQ(s->request, 3);
        EXPECT_EQ(s->action, aFAC_OPEN_DOOR);
        EXPECT_EQ(play_rec::music_wipes, wipes + 1);
        // Frames are counted from the move after the one that started the door, so sound 6 comes
        // on the nineteenth move of the run.
        const std::vector<std::pair<s32, u16>> want = {{19, 6}, {27, 7}, {69, 8}, {99, 9}};
        EXPECT_EQ(run(s, 99), want);
        EXPECT_EQ(play()->change_request, 0);
        // This hundredth move is made on its own, to pin the scene change to it: after 99 moves
        // there must be no request yet.
        run(s, 1);
        EXPECT_EQ(play()->change_request, PLAY_REQUEST_DOOR);
        // The next scene is stored one higher than its number, so the tailor's 46 is read back as
        // 47 and the post office's 14 as 15.
        EXPECT_EQ(common_data.door_data.next_scene, scene[kind] + 1);
        const Door_data& d = common_data.structure_exit_door_data;
        EXPECT_EQ(d.direction, 7);
        EXPECT_EQ(d.arg, 2);
        // The exit lies 64 to the side and 64 in front of the shifted world position, so 84 each
        // way from home. The cast drops any fraction, as the stored s16 does.
        EXPECT_EQ(d.pos[0], (s16)(w.x - 64.0f));
        EXPECT_EQ(d.pos[2], (s16)(w.z + 64.0f));
        EXPECT_EQ(d.door_actor, kItem[kind]);
        EXPECT_EQ(s->action, aFAC_NOTHING);
        EXPECT_EQ(s->request, 0);
        EXPECT_FALSE(mDemo_Check(mDemo_TYPE_DOOR, &s->actor));
        // The play state outlives the building, so the scene request and the demo are cleared
        // before the next kind.
        play()->change_request = 0;
        mDemo_Init(play());
        Actor_info_delete(info(), &s->actor, play());
    }
}

// Repeats the press from the door demo test at 2:00:00 and at 6:59:59. Only the time differs, so
// it must be the hour that keeps the door demo from starting and leaves the building waiting.
TEST_F(Facility, ShutTailorsAnswersWithATalkNotTheDoor) {
    for (s32 sec : {7200, 25199}) {
        SCOPED_TRACE(sec);
        common_data.time.now_sec = sec;
        Structure_actor* s = building(aFAC_TAILOR);
        move(s);
        const xyz_t w = s->actor.world.position;
        player({w.x - 40.0f, 0.0f, w.z + 50.0f}, 0x6000);
        play()->game.pads[0].pressed.button = BUTTON_A;
        move(s);
        play()->game.pads[0].pressed.button = 0;
        mDemo_frame(play());
        EXPECT_FALSE(mDemo_Check(mDemo_TYPE_DOOR, &s->actor));
        EXPECT_EQ(s->action, aFAC_WAIT);
        mDemo_Init(play());
        Actor_info_delete(info(), &s->actor, play());
    }
    // Called directly with a null argument, so it must choose the shut message without reading
    // that argument.
    aNW_talk_door_demo_ct(nullptr);
    EXPECT_EQ(mDemo_Get_info()->msg_num, aNW_SHUT_MESSAGE);
}

TEST_F(Facility, ComingOutPlaysTheOutDoorFromItsMiddle) {
    for (s32 kind : {aFAC_TAILOR, aFAC_POST_OFFICE}) {
        // Both exit kinds come out the same way and leave no request behind.
        for (s32 request : {4, 5}) {
            SCOPED_TRACE(testing::Message() << kind << " request " << request);
            Structure_actor* s = building(kind);
            move(s);
            // Set after the first move, so the request is served by exactly one move, the one
            // after the sounds are cleared.
            s->request = request;
            rec().sounds.clear();
            move(s);
            EXPECT_EQ(s->action, aFAC_OPEN_DOOR);
            EXPECT_FLOAT_EQ(s->keyframe.frame_ctrl.current, 25.0f);
            // Only the last two of the four door sounds are heard, because the animation starts at
            // frame 25 of 51 and skips the part with sounds 6 and 7.
            const std::vector<std::pair<s32, u16>> want = {{17, 8}, {31, 9}};
            EXPECT_EQ(run(s, 52), want);
            EXPECT_EQ(s->action, aFAC_WAIT);
            EXPECT_EQ(s->request, 0);
            // A later press at the door opens it again.
            const xyz_t w = s->actor.world.position;
            player({w.x - 40.0f, 0.0f, w.z + 50.0f}, 0x6000);
            play()->game.pads[0].pressed.button = BUTTON_A;
            EXPECT_EQ(aFAC_check_open(s, play()), 2);
            play()->game.pads[0].pressed.button = 0;
            // The player still stands on the door spot, so they are taken away before the next
            // building is set up there.
            common_data.player_present = 0;
            Actor_info_delete(info(), &s->actor, play());
        }
    }
}

// No press is needed: standing near the spot and facing the door is enough. Facing limits are
// exclusive, 0x8000 to 0xC000 for the police box and 0x6000 to 0xA000 for the museum. The spots
// are (24, 40) and (0, 100), where being 33.1 away is accepted and 33.2 is not.
TEST_F(Facility, WalkInDoorsTakeThePlayerFacingThem) {
    const struct {
        s32 kind;
        f32 dx, dz;  // from the building's world position
        s32 facing;
        s32 walks;
    } cases[] = {
        {aFAC_POLICE_BOX, 24, 40, (s16)0xA000, 1},  {aFAC_POLICE_BOX, 24, 40, (s16)0x8001, 1},
        {aFAC_POLICE_BOX, 24, 40, (s16)0xBFFF, 1},  {aFAC_POLICE_BOX, 24, 40, (s16)0x8000, 0},
        {aFAC_POLICE_BOX, 24, 40, (s16)0xC000, 0},  {aFAC_POLICE_BOX, 57.1f, 40, (s16)0xA000, 1},
        {aFAC_POLICE_BOX, 24, 73.2f, (s16)0xA000, 0}, {aFAC_MUSEUM, 0, 100, (s16)0x8000, 1},
        {aFAC_MUSEUM, 0, 100, 0x6001, 1},          {aFAC_MUSEUM, 0, 100, (s16)0x9FFF, 1},
        {aFAC_MUSEUM, 0, 100, 0x6000, 0},          {aFAC_MUSEUM, 0, 100, (s16)0xA000, 0},
        {aFAC_MUSEUM, 33.1f, 100, (s16)0x8000, 1}, {aFAC_MUSEUM, 0, 133.2f, (s16)0x8000, 0},
    };
    // Where the player is sent, police box first and museum second. The museum's target is its own
    // door spot, while the police box's (50, 50) lies beyond the spot at (24, 40).
    const f32 target[2][2] = {{50, 50}, {0, 100}};
    const s16 angle[2] = {(s16)0xA000, (s16)0x8001};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.dx << "," << c.dz << " facing " << c.facing);
        Structure_actor* s = building(c.kind);
        move(s);
        const xyz_t w = s->actor.world.position;
        player({w.x + c.dx, 3.0f, w.z + c.dz}, (s16)c.facing);
        // Cleared after the building's first move, so only the move with the player in place is
        // counted.
        door_walks().clear();
        move(s);
        ASSERT_EQ((s32)door_walks().size(), c.walks);
        if (c.walks) {
            const s32 b = c.kind == aFAC_MUSEUM ? 1 : 0;
            EXPECT_FLOAT_EQ(door_walks()[0].pos.x, w.x + target[b][0]);
            // The height is the player's own, which is why they were placed at 3 and not at 0.
            EXPECT_FLOAT_EQ(door_walks()[0].pos.y, 3.0f);
            EXPECT_FLOAT_EQ(door_walks()[0].pos.z, w.z + target[b][1]);
            // The walk's angle is fixed for each building: a player facing the museum at 0x6001 is
            // still sent off at 0x8001.
            EXPECT_EQ(door_walks()[0].angle, angle[b]);
            EXPECT_EQ(door_walks()[0].type, 1);
        }
        Actor_info_delete(info(), &s->actor, play());
    }
}

// These doors have no animation to wait for, so a single move with the label set writes the exit,
// fades the music and asks for the new scene.
TEST_F(Facility, WalkInDoorsWriteTheirExit) {
    const struct {
        s32 kind;
        u8 direction;
        f32 ex, ez;  // from the home position
        s32 scene;
        s16 entry_x, entry_z;
    } cases[] = {
        {aFAC_POLICE_BOX, 1, 60, 60, 17, 200, 380},
        {aFAC_MUSEUM, 0, 0, 120, 35, 240, 440},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        play()->change_request = 0;
        const s32 wipes = play_rec::music_wipes;
        Structure_actor* s = building(c.kind);
        // Puts the player at the origin, so the label alone has to cause the exit.
        player({0, 0, 0}, 0);
        door_label() = s;
        move(s);
        door_label() = nullptr;
        const Door_data& d = common_data.structure_exit_door_data;
        const xyz_t home = s->actor.home.position;
        EXPECT_EQ(d.direction, c.direction);
        EXPECT_EQ(d.arg, 3);
        // Measured from the home position, unlike the tailor's and post office's exits above.
        EXPECT_EQ(d.pos[0], (s16)(home.x + c.ex));
        EXPECT_EQ(d.pos[2], (s16)(home.z + c.ez));
        EXPECT_EQ(d.door_actor, kItem[c.kind]);
        EXPECT_EQ(play_rec::music_wipes, wipes + 1);
        EXPECT_EQ(play()->change_request, PLAY_REQUEST_DOOR);
        EXPECT_EQ(common_data.door_data.next_scene, c.scene + 1);
        EXPECT_EQ(common_data.door_data.pos[0], c.entry_x);
        EXPECT_EQ(common_data.door_data.pos[2], c.entry_z);
        play()->change_request = 0;
        Actor_info_delete(info(), &s->actor, play());
    }
}

// Each building draws its own models from the game data, summer and
// winter: the tailor's and the post office's skeletons (the door animation
// of the season, the window model after the window joint), the police box's
// body and window, the museum's light, three parts and window; the post
// office sets its edge alpha around its drawing.
TEST_F(Facility, DrawsItsOwnModelsInEachSeason) {
    static Gfx body[2] = {{0xE7000000ull, 0}, {0xDF000000ull, 0}};
    PC_DATA_OBJECT(body);  // where the disc's list would lie
    cKF_Skeleton_R* const skeletons[2][2] = {{&cKF_bs_r_obj_s_needlework, &cKF_bs_r_obj_w_needlework},
                                             {&cKF_bs_r_obj_s_post_office, &cKF_bs_r_obj_w_post_office}};
    cKF_Animation_R* const doors[2][2] = {{&cKF_ba_r_obj_s_needlework, &cKF_ba_r_obj_w_needlework},
                                          {&cKF_ba_r_obj_s_post_office, &cKF_ba_r_obj_w_post_office}};
    Gfx* const windows[aFAC_NUM][2] = {{obj_s_needlework_window_model, obj_w_needlework_window_model},
                                       {obj_s_post_office_window_model, obj_w_post_office_window_model},
                                       {obj_s_police_box_window_model, obj_w_police_box_window_model},
                                       {obj_s_museum_window_model, obj_w_museum_window_model}};
    for (s32 k = 0; k < aFAC_NUM; k++) {
        // Season 3 selects the winter entry at index 1, season 0 the summer entry at index 0.
        for (u8 season : {0, 3}) {
            SCOPED_TRACE(testing::Message() << k << " season " << static_cast<int>(season));
            const s32 winter = season == 3 ? 1 : 0;
            common_data.time.season = season;
            std::vector<const void*> want = {windows[k][winter]};
            // Declared outside the branch so that the filled skeleton lasts until the building has
            // been drawn and deleted.
            std::unique_ptr<StoreSkeleton> filled;
            if (k == aFAC_TAILOR || k == aFAC_POST_OFFICE) {
                // Brings back the building's own skeletons, which SetUp had replaced. The door
                // animation is set only for the season under test.
                aFAC_family[k] = saved_[k];
                aFAC_open_anime[k][winter] = doors[k][winter];
                filled = std::make_unique<StoreSkeleton>(skeletons[k][winter], 8, body);
                want.push_back(body);
            } else if (k == aFAC_POLICE_BOX) {
                want.push_back(winter ? obj_w_police_box_model : obj_s_police_box_model);
            } else {
                for (Gfx* list : aFAC_museum_model[winter]) want.push_back(list);
            }
            Structure_actor* s = building(k);
            ASSERT_NE(s, nullptr);
            if (filled != nullptr) {
                EXPECT_EQ(s->keyframe.skeleton, skeletons[k][winter]);
                EXPECT_EQ(s->keyframe.animation, doors[k][winter]);
            }
            Graph* g = play()->game.graph;
            // Taken before drawing, so that only the commands added by this building are examined.
            const Gfx* o = THA_GA_getHeadPtr(gfx_buf_opaque(g));
            const std::vector<u64> called = lists_called(s, play());
            for (const void* list : want) EXPECT_TRUE(calls(called, list)) << list;
            EXPECT_FALSE(calls(called, windows[k][1 - winter]));
            const auto opa = records(o, gfx_buf_opaque(g));
            std::vector<u64> alpha;
            for (const Gfx& c : opa) {
                // Collects the edge alpha settings in order. The post office must give 32 and then
                // 144, and the other three none at all.
                if (c.w0 == 0xCE000000u) alpha.push_back(c.w1);
            }
            const std::vector<u64> edge = k == aFAC_POST_OFFICE ? std::vector<u64>{32, 144} : std::vector<u64>{};
            EXPECT_EQ(alpha, edge);
            Actor_info_delete(info(), &s->actor, play());
        }
    }
    common_data.time.season = 0;
}
