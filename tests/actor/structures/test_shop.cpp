// The shop building in its four sizes on the structure bench: the raised
// ground of each size, the door approach and door walk, the door sounds
// frame by frame (knock openings and slow closings), the message at the
// shut door, the window lights and the exit record.
#include "building_rig.h"
#include "pc_data_objects.h"

#include "actor/structures/ac_shop.h"
#include "bg_item/bg_item.h"
#include "camera_events/m_event.h"
#include "player_records/m_shop.h"
#include "player_records/m_shop_calendar.h"

#include <cmath>

using namespace structure_bench;
using namespace building_rig;

namespace {

// The fakes below return these three values, so a test changes what the shop sees between two
// frames by plain assignment. They outlive a test, which is why SetUp resets them.
s32 g_state = mSP_STATE_OPEN;
s32 g_lottery = 0;
s32 g_first_job = 0;
s32 fake_state() { return g_state; }
s32 fake_lottery() { return g_lottery; }
s32 fake_first_job() { return g_first_job; }

// Indexed by size. The same number builds the shop and is expected back as door_actor in the exit
// record, so the order must match the aSHOP_SIZE values.
const u16 kItem[aSHOP_SIZE_NUM] = {0x5804, 0x5805, 0x5806, 0x5807};
// The unit the shops stand on, well inside the bench town.
constexpr s32 kUx = 20;
// Tests that build several shops put each of them on this one unit, so they delete a shop before
// building the next.
constexpr s32 kUz = 20;

// Fixture that swaps the shop's skeletons, door animations and its three outside queries for bench
// ones. The family table and the query pointers are global, so whatever is changed here must be
// put back in TearDown.
class ShopBuilding : public BuildingBench {
protected:
    void SetUp() override {
        BuildingBench::SetUp();
        for (s32 k = 0; k < aSHOP_SIZE_NUM; k++) {
            // The whole record is copied before its pointers are overwritten; taking the copy
            // later would save the bench pointers instead.
            saved_[k] = aSHOP_family[k];
            aSHOP_family[k].skeleton[0] = aSHOP_family[k].skeleton[1] = &bench_skeleton[0];
            aSHOP_family[k].door_anime[0] = aSHOP_family[k].door_anime[1] = &bench_anime[0];
        }
        // The shop's questions about its state, the lottery day and the first job go through these
        // pointers, so the calendar and event code play no part in the result.
        aSHOP_shop_state = fake_state;
        aSHOP_lottery_day = fake_lottery;
        aSHOP_first_job = fake_first_job;
        g_state = mSP_STATE_OPEN;
        g_lottery = 0;
        g_first_job = 0;
        // Both the knock flag and its copy can slow a door, so one left over from an earlier test
        // would change the sounds and frame counts of the next.
        common_data.shop_door_knocked = 0;
        common_data.shop_door_knocked_before = 0;
    }
    void TearDown() override {
        // Restoring whole records also undoes the window models, skeletons and animations that the
        // drawing test puts in, so that test has no clean-up of its own for them.
        for (s32 k = 0; k < aSHOP_SIZE_NUM; k++) aSHOP_family[k] = saved_[k];
        // The real functions go back in, so tests outside this fixture find the pointers as they
        // were meant to be used in play.
        aSHOP_shop_state = mSP_ShopOpen;
        aSHOP_lottery_day = mSP_CheckFukubikiDay;
        aSHOP_first_job = mEv_CheckArbeit;
        common_data.shop_door_knocked = 0;
        common_data.shop_door_knocked_before = 0;
        BuildingBench::TearDown();
    }
    // Builds the shop of one size without running a frame, so a test can look at what construction
    // alone decided. EXPECT is used because a gtest ASSERT cannot stand in a function that returns
    // a value.
    Structure_actor* shop(s32 size) {
        Structure_actor* s = build(kItem[size], kUx, kUz);
        EXPECT_NE(s, nullptr);
        return s;
    }
    // The player at a point given from the shop's world position.
    void player_at(Structure_actor* s, f32 dx, f32 dz, s16 facing, s16 heading = 0, f32 speed = 0.0f) {
        const xyz_t w = s->actor.world.position;
        player({w.x + dx, 0.0f, w.z + dz}, facing, heading, speed);
    }
    std::vector<u16> sounds() {
        std::vector<u16> out;
        for (const auto& s : rec().sounds) out.push_back(s.num);
        return out;
    }
    // One saved record for each size, filled in SetUp and written back in TearDown.
    Structure_family saved_[aSHOP_SIZE_NUM];
};

}  // namespace

// ---- raised ground --------------------------------------------------------------------------

namespace {

// One expected ground record. x and z are offsets from the centre of the shop's unit in steps of
// 40, so {-40, 80} lies one step to the negative side in x and two steps forward in z. h holds
// five heights and slate goes into the record beside them.
struct GroundUnit {
    s16 x, z;
    s8 h[5];
    u8 slate;
};

// Runs the expected unit through the game's own packing, so a ground record is compared as one
// integer instead of height by height. The leading 100 is the same for each expected unit.
u64 packed(const GroundUnit& u) {
    const struct mCoBG_unit_offset r = {100, {u.h[0], u.h[1], u.h[2], u.h[3], u.h[4]}, u.slate};
    return aSTR_unit_offset_value(&r);
}

}  // namespace

// Order matters as much as content: record i is compared with table entry i, so a change in the
// shop's unit order fails here even if the same ground is raised.
TEST_F(ShopBuilding, EachSizeRaisesItsOwnUnits) {
    // Written out unit by unit, in the order the records go to the ground.
    const std::vector<GroundUnit> small = {
        {-40, 80, {12, 12, 0, 12, 12}, 1},  {0, 80, {12, 12, 12, 0, 12}, 1},   {-80, 40, {12, 12, 0, 12, 12}, 1},
        {-40, 40, {12, 12, 12, 12, 12}, 0}, {0, 40, {12, 12, 12, 12, 12}, 0},  {40, 40, {12, 12, 12, 0, 12}, 1},
        {-80, 0, {12, 0, 12, 12, 12}, 1},   {-40, 0, {12, 12, 12, 12, 12}, 0}, {0, 0, {12, 12, 12, 12, 12}, 0},
        {40, 0, {12, 12, 12, 12, 0}, 1},    {-40, -40, {12, 0, 12, 12, 12}, 1}, {0, -40, {12, 12, 12, 12, 0}, 1},
    };
    // Seventeen units. The one at {0, 80} stands out: it is 20 at all five heights with slate 0,
    // where the small shop has a 12-high unit with one height at 0.
    const std::vector<GroundUnit> conveni = {
        {-40, 80, {12, 12, 0, 12, 12}, 1},   {0, 80, {20, 20, 20, 20, 20}, 0},    {-80, 40, {12, 12, 0, 12, 12}, 1},
        {-40, 40, {12, 12, 12, 12, 12}, 0},  {0, 40, {12, 12, 12, 12, 12}, 0},    {40, 40, {12, 12, 12, 0, 12}, 1},
        {-120, 0, {12, 12, 0, 12, 12}, 1},   {-80, 0, {12, 12, 12, 12, 12}, 0},   {-40, 0, {12, 12, 12, 12, 12}, 0},
        {0, 0, {12, 12, 12, 12, 12}, 0},     {40, 0, {12, 12, 12, 12, 0}, 1},     {-120, -40, {12, 0, 12, 12, 12}, 1},
        {-80, -40, {12, 12, 12, 12, 12}, 0}, {-40, -40, {12, 12, 12, 12, 12}, 0}, {0, -40, {12, 12, 12, 12, 0}, 1},
        {-80, -80, {12, 0, 12, 12, 12}, 1},  {-40, -80, {12, 12, 12, 12, 0}, 1},
    };
    // Twenty-four units at two levels, 12 and 18. Units on the seam mix both: {0, 0} is 18 except
    // for its third height of 12, where it meets the lower part.
    const std::vector<GroundUnit> super = {
        {-40, 80, {12, 12, 0, 12, 12}, 1},   {0, 80, {12, 12, 12, 0, 12}, 1},     {-80, 40, {12, 12, 0, 12, 12}, 1},
        {-40, 40, {12, 12, 12, 12, 12}, 0},  {0, 40, {12, 12, 12, 12, 12}, 0},    {40, 40, {12, 12, 12, 0, 12}, 1},
        {-120, 0, {12, 12, 0, 12, 12}, 1},   {-80, 0, {12, 12, 12, 12, 12}, 0},   {-40, 0, {12, 12, 12, 12, 12}, 0},
        {0, 0, {18, 18, 12, 18, 18}, 0},     {40, 0, {18, 18, 18, 18, 18}, 0},    {80, 0, {18, 18, 18, 0, 18}, 1},
        {-120, -40, {12, 0, 12, 12, 12}, 1}, {-80, -40, {12, 12, 12, 12, 12}, 0}, {-40, -40, {12, 12, 12, 12, 12}, 0},
        {0, -40, {18, 12, 18, 18, 18}, 0},   {40, -40, {18, 18, 18, 18, 18}, 0},  {80, -40, {18, 18, 18, 18, 0}, 1},
        {-80, -80, {12, 0, 12, 12, 12}, 1},  {-40, -80, {12, 12, 12, 12, 12}, 0}, {0, -80, {12, 12, 12, 12, 12}, 0},
        {40, -80, {12, 12, 12, 12, 0}, 1},   {-40, -120, {12, 0, 12, 12, 12}, 1}, {0, -120, {12, 12, 12, 12, 0}, 1},
    };
    // The same twenty-four positions as the supermarket, but with levels 20 and 15. Here the
    // higher part is at the front, and {-40, 0} and {0, 0} carry one height of 15 on the seam.
    const std::vector<GroundUnit> depart = {
        {-40, 80, {20, 20, 0, 20, 20}, 1},   {0, 80, {20, 20, 20, 0, 20}, 1},     {-80, 40, {15, 15, 0, 15, 15}, 1},
        {-40, 40, {20, 20, 20, 20, 20}, 0},  {0, 40, {20, 20, 20, 20, 20}, 0},    {40, 40, {15, 15, 15, 0, 15}, 1},
        {-120, 0, {15, 15, 0, 15, 15}, 1},   {-80, 0, {15, 15, 15, 15, 15}, 0},   {-40, 0, {20, 15, 20, 20, 20}, 0},
        {0, 0, {20, 20, 20, 20, 15}, 0},     {40, 0, {15, 15, 15, 15, 15}, 0},    {80, 0, {15, 15, 15, 0, 15}, 1},
        {-120, -40, {15, 0, 15, 15, 15}, 1}, {-80, -40, {15, 15, 15, 15, 15}, 0}, {-40, -40, {15, 15, 15, 15, 15}, 0},
        {0, -40, {15, 15, 15, 15, 15}, 0},   {40, -40, {15, 15, 15, 15, 15}, 0},  {80, -40, {15, 15, 15, 15, 0}, 1},
        {-80, -80, {15, 0, 15, 15, 15}, 1},  {-40, -80, {15, 15, 15, 15, 15}, 0}, {0, -80, {15, 15, 15, 15, 15}, 0},
        {40, -80, {15, 15, 15, 15, 0}, 1},   {-40, -120, {15, 0, 15, 15, 15}, 1}, {0, -120, {15, 15, 15, 15, 0}, 1},
    };
    // Indexed by size like kItem. A table moved to another slot would be compared with the wrong
    // shop.
    const std::vector<GroundUnit>* want[aSHOP_SIZE_NUM] = {&small, &conveni, &super, &depart};
    const char* file[aSHOP_SIZE_NUM] = {"src/actor/ac_shop_move", "src/actor/ac_conveni_move",
                                         "src/actor/ac_super_move", "src/actor/ac_depart_move"};
    // Offsets are measured from the unit centre, not from the actor's world position, which is
    // shifted by a different amount for most sizes.
    const xyz_t home = centre(kUx, kUz);
    for (s32 k = 0; k < aSHOP_SIZE_NUM; k++) {
        SCOPED_TRACE(k);
        // Clearing before the build leaves just this shop's records. No frame is run, so the
        // ground must be raised during construction.
        rec().clear();
        Structure_actor* s = shop(k);
        // A fatal check, because the loop below indexes the records by the length of the expected
        // table.
        ASSERT_EQ(rec().offsets.size(), want[k]->size());
        for (size_t i = 0; i < want[k]->size(); i++) {
            const GroundUnit& u = (*want[k])[i];
            SCOPED_TRACE(i);
            EXPECT_FLOAT_EQ(rec().offsets[i].pos.x, home.x + u.x);
            EXPECT_FLOAT_EQ(rec().offsets[i].pos.z, home.z + u.z);
            EXPECT_EQ(rec().offsets[i].value, packed(u));
            EXPECT_EQ(rec().offsets[i].file, file[k]);
        }
        Actor_info_delete(info(), &s->actor, play());
    }
}

// ---- construction ---------------------------------------------------------------------------

TEST_F(ShopBuilding, PlacementAndFirstDoorBySize) {
    // Each row is tried in four shop states, so a position or distance that depended on the state
    // would show up.
    const struct {
        s32 size;
        f32 dx, dz;  // world position from the unit centre
        f32 talk, cull;
    } sizes[] = {
        {aSHOP_SIZE_SMALL, -20, 20, 80, 550},
        {aSHOP_SIZE_CONVENI, -40, 0, 100, 550},
        {aSHOP_SIZE_SUPER, -20, -20, 120, 600},
        {aSHOP_SIZE_DEPART, -20, -20, 120, 600},
    };
    const xyz_t home = centre(kUx, kUz);
    for (const auto& c : sizes) {
        for (s32 state : {mSP_STATE_OPEN, mSP_STATE_SALE, mSP_STATE_CLOSED, mSP_STATE_RENEWAL}) {
            SCOPED_TRACE(testing::Message() << c.size << " state " << state);
            g_state = state;
            // The state is set before the build because the first action is chosen during
            // construction and is read below with no frame run.
            Structure_actor* s = shop(c.size);
            EXPECT_FLOAT_EQ(s->actor.world.position.x, home.x + c.dx);
            EXPECT_FLOAT_EQ(s->actor.world.position.z, home.z + c.dz);
            EXPECT_FLOAT_EQ(s->actor.talk_distance, c.talk);
            EXPECT_FLOAT_EQ(s->actor.cull_width, c.cull);
            EXPECT_FLOAT_EQ(s->actor.cull_radius, c.cull);
            // Only the small shop's door stands open through the hours.
            const bool open = state == mSP_STATE_OPEN || state == mSP_STATE_SALE;
            // Open and sale hours count alike for the small shop. The three larger sizes start
            // shut in all four states, since their doors open for a player who comes near.
            EXPECT_EQ(s->action, c.size == aSHOP_SIZE_SMALL && open ? aSTR_ACTION_OPEN_WAIT : aSTR_ACTION_CLOSE_WAIT);
            Actor_info_delete(info(), &s->actor, play());
        }
    }
}

// A player standing exactly on the exit point is taken as coming out, and the door then starts
// open although the shop is closed. Any size that missed this would shut the player in its
// doorway.
TEST_F(ShopBuilding, PlayerComingOutFindsTheDoorOpenEvenWhenShut) {
    const f32 exit_point[aSHOP_SIZE_NUM][2] = {{-68.29f, 68.29f}, {-42.0f, 98.57f}, {-62.0f, 118.57f}, {-62.0f, 118.57f}};
    const f32 offset[aSHOP_SIZE_NUM][2] = {{-20, 20}, {-40, 0}, {-20, -20}, {-20, -20}};
    const xyz_t home = centre(kUx, kUz);
    g_state = mSP_STATE_CLOSED;
    for (s32 k = 0; k < aSHOP_SIZE_NUM; k++) {
        SCOPED_TRACE(k);
        // The exit point is relative to the actor, so both offsets add up. For the small shop x is
        // -20 - 68.29 = -88.29 from the unit centre, and z is 20 + 68.29 = 88.29.
        const f32 ex = home.x + offset[k][0] + exit_point[k][0];
        const f32 ez = home.z + offset[k][1] + exit_point[k][1];
        // One unit off the exit point is still outside.
        for (f32 off : {1.0f, 0.0f}) {
            // The player has to be in place before the shop is built, as the position is judged
            // during construction.
            player({ex + off, 0.0f, ez}, 0);
            Structure_actor* s = shop(k);
            EXPECT_EQ(s->action, off == 0.0f ? aSTR_ACTION_OPEN_WAIT : aSTR_ACTION_CLOSE_WAIT) << off;
            Actor_info_delete(info(), &s->actor, play());
        }
    }
}

TEST_F(ShopBuilding, FirstFrameMarksTheDoorUnitAndTheDoorCheckClearsTheKnock) {
    const u16 door[aSHOP_SIZE_NUM] = {0xF10A, 0xF10B, 0xF10C, 0xF10D};
    for (s32 k = 0; k < aSHOP_SIZE_NUM; k++) {
        SCOPED_TRACE(k);
        // Raised before each build, so the check that follows proves that construction cleared it.
        // Tests that want a knock must therefore set the flag after building.
        common_data.shop_door_knocked = 1;
        Structure_actor* s = shop(k);
        EXPECT_EQ(common_data.shop_door_knocked, 0);
        // The door item is checked only after this first frame. Tests that force an action run one
        // frame first, so this start-up work is out of the way.
        move(s);
        EXPECT_EQ(item_at(kUx, kUz), door[k]);
        Actor_info_delete(info(), &s->actor, play());
    }
}

// ---- the door approach ------------------------------------------------------------------------

namespace {

// Centre of the area in front of each door, as x and z from the actor's world position. The near
// and walk distances in the tables are measured from here.
const f32 kApproach[aSHOP_SIZE_NUM][2] = {{-38, 42}, {-14, 76}, {-38, 96}, {-38, 96}};
// Where the player is told to walk, again from the actor's world position. It is a different point
// from the approach centre: the small shop waits at {-38, 42} and sends the player to {-50, 50}.
const f32 kWalk[aSHOP_SIZE_NUM][2] = {{-50, 50}, {-25, 82.5f}, {-45, 102.5f}, {-45, 102.5f}};

}  // namespace

// Each row forces the door into one action, runs a single frame and checks the next action, the
// door walk and the sound. The rows come in pairs that sit on both sides of a limit.
TEST_F(ShopBuilding, DoorApproachTable) {
    // Marks a row with no player at all; the loop then clears player_present instead of placing
    // one.
    enum { NO_PLAYER = -1 };
    const struct {
        s32 size;
        // 0 waits shut and 1 waits open. In want_action, 3 and 5 are the normal and slow openings,
        // 2 and 6 the normal and slow closings, and 4 goes with an accepted door walk.
        s32 action;          // the process the door is in
        // The rows bracket the limits: the small shop takes a walk at 23.4 but not at 23.5, and
        // the supermarket opens at 28.6 but not at 28.7. The larger sizes have a shorter distance
        // for walking in, between 15.4 and 15.5 for the last two.
        f32 dx, dz;          // the player from the size's approach centre
        // Both angles must lie strictly between 0x4000 and 0x8000: 0x4001 and 0x7FFF pass, 0x4000
        // fails, and 0x8000 fails as it wraps to -32768 in an s16. They are held as s32 here and
        // cast when the player is placed.
        s32 facing, heading;
        // Any movement is enough: 0.1 starts the walk and 0 does not, even in the right place and
        // facing the door.
        f32 speed;
        // States 2 and 6 act as open in these rows; 0, 1, 3 and 5 act as shut.
        s32 state;
        // Either flag makes a closing slow, but the copy does not slow an opening: the convenience
        // store row with 0 and 1 opens with the normal action 3, while its closing row with 0 and
        // 1 gives 6.
        u8 knocked, before;  // the knock flag and its copy
        // With 0 the request is still made, so a refused row expects one walk and an unchanged
        // action 1.
        s32 accept;          // the player takes the door walk
        // 0 and 73 hold an open door although the shop has shut. A missing player does not hold
        // it: the NO_PLAYER row closes the convenience store even in open hours.
        s32 main_index;      // the player's running action
        s32 want_action;
        s32 want_walks;
        // 0 means that silence is expected, and the loop checks for it.
        u16 want_se;
    } cases[] = {
        // small shop, open: the door walk needs position, facing and walking towards the door.
        {0, 1, 0, 0, 0x6000, 0x6000, 1.0f, 2, 0, 0, 1, kWalking, 4, 1, 0},
        {0, 1, 0, 0, 0x4001, 0x7FFF, 0.1f, 6, 0, 0, 1, kWalking, 4, 1, 0},
        {0, 1, 0, 0, 0x7FFF, 0x4001, 1.0f, 2, 0, 0, 1, kWalking, 4, 1, 0},
        {0, 1, 0, 0, 0x4000, 0x6000, 1.0f, 2, 0, 0, 1, kWalking, 1, 0, 0},
        {0, 1, 0, 0, (s16)0x8000, 0x6000, 1.0f, 2, 0, 0, 1, kWalking, 1, 0, 0},
        {0, 1, 0, 0, 0x6000, 0x4000, 1.0f, 2, 0, 0, 1, kWalking, 1, 0, 0},
        {0, 1, 0, 0, 0x6000, (s16)0x8000, 1.0f, 2, 0, 0, 1, kWalking, 1, 0, 0},
        {0, 1, 0, 0, 0x6000, 0x6000, 0.0f, 2, 0, 0, 1, kWalking, 1, 0, 0},
        {0, 1, 23.4f, 0, 0x6000, 0x6000, 1.0f, 2, 0, 0, 1, kWalking, 4, 1, 0},
        {0, 1, 0, 23.5f, 0x6000, 0x6000, 1.0f, 2, 0, 0, 1, kWalking, 1, 0, 0},
        // refused: the door stays open and asks again next frame
        {0, 1, 0, 0, 0x6000, 0x6000, 1.0f, 2, 0, 0, 0, kWalking, 1, 1, 0},
        // small shop shut: closes, slowly after a knock opening; nothing during a door action
        {0, 1, 0, 0, 0x6000, 0x6000, 1.0f, 1, 0, 0, 1, kWalking, 2, 0, 8},
        {0, 1, 0, 0, 0x6000, 0x6000, 1.0f, 3, 1, 0, 1, kWalking, 6, 0, 1135},
        {0, 1, 0, 0, 0x6000, 0x6000, 1.0f, 0, 0, 1, 1, kWalking, 6, 0, 1135},
        {0, 1, 0, 0, 0x6000, 0x6000, 1.0f, 1, 0, 0, 1, 0, 1, 0, 0},
        {0, 1, 0, 0, 0x6000, 0x6000, 1.0f, 1, 0, 0, 1, 73, 1, 0, 0},
        // small shop in close wait: opens with the shop, slowly after a knock
        {0, 0, 500, 0, 0, 0, 0, 2, 0, 0, 1, kWalking, 3, 0, 0},
        {0, 0, 500, 0, 0, 0, 0, 2, 1, 0, 1, kWalking, 5, 0, 1133},
        {0, 0, 0, 0, 0x6000, 0x6000, 1.0f, 1, 0, 0, 1, kWalking, 0, 0, 0},
        // convenience store: near opens, in position walks, away or shut closes
        {1, 0, 28, 0, 0, 0, 0, 2, 0, 0, 1, kWalking, 3, 0, 1099},
        {1, 0, 0, 28.3f, 0, 0, 0, 2, 0, 0, 1, kWalking, 0, 0, 0},
        {1, 0, 28, 0, 0, 0, 0, 6, 1, 0, 1, kWalking, 5, 0, 1134},
        {1, 0, 28, 0, 0, 0, 0, 2, 0, 1, 1, kWalking, 3, 0, 1099},
        {1, 0, 0, 0, 0x6000, 0x6000, 1.0f, 1, 0, 0, 1, kWalking, 0, 0, 0},
        {1, 1, 0, 0, 0x6000, 0x6000, 1.0f, 2, 0, 0, 1, kWalking, 4, 1, 0},
        {1, 1, 16.2f, 0, 0x6000, 0x6000, 1.0f, 2, 0, 0, 1, kWalking, 1, 0, 0},
        {1, 1, 0, 0, 0x6000, 0x6000, 0.0f, 2, 0, 0, 1, kWalking, 1, 0, 0},
        {1, 1, 0, 0, 0x4000, 0x6000, 1.0f, 2, 0, 0, 1, kWalking, 1, 0, 0},
        {1, 1, 28, 0, 0, 0, 0, 2, 0, 0, 1, kWalking, 1, 0, 0},
        {1, 1, 0, 28.3f, 0, 0, 0, 2, 0, 0, 1, kWalking, 2, 0, 1100},
        {1, 1, 0, 28.3f, 0, 0, 0, 2, 1, 0, 1, kWalking, 6, 0, 1136},
        {1, 1, 0, 0, 0x6000, 0x6000, 1.0f, 1, 0, 0, 1, kWalking, 2, 0, 1100},
        {1, 1, 0, 0, 0x6000, 0x6000, 1.0f, 5, 0, 1, 1, kWalking, 6, 0, 1136},
        {1, 1, 0, 0, 0x6000, 0x6000, 1.0f, 1, 0, 0, 1, 0, 1, 0, 0},
        {1, 1, 0, 0, 0x6000, 0x6000, 1.0f, 2, 0, 0, 1, NO_PLAYER, 2, 0, 1100},
        // supermarket and department store: their own distances
        {2, 0, 28.6f, 0, 0, 0, 0, 2, 0, 0, 1, kWalking, 3, 0, 1099},
        {2, 0, 28.7f, 0, 0, 0, 0, 2, 0, 0, 1, kWalking, 0, 0, 0},
        {2, 1, 15.4f, 0, 0x6000, 0x6000, 1.0f, 2, 0, 0, 1, kWalking, 4, 1, 0},
        {3, 1, 15.5f, 0, 0x6000, 0x6000, 1.0f, 2, 0, 0, 1, kWalking, 1, 0, 0},
        {3, 1, 0, 0, 0x6000, 0x6000, 1.0f, 6, 0, 0, 1, kWalking, 4, 1, 0},
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); i++) {
        const auto& c = cases[i];
        SCOPED_TRACE(i);
        // Starting closed keeps the door shut through the first frame for each size, wherever the
        // player of the previous row was left.
        g_state = mSP_STATE_CLOSED;
        Structure_actor* s = shop(c.size);
        move(s);  // the first frame
        const xyz_t w = s->actor.world.position;
        if (c.main_index != NO_PLAYER) {
            // The height of 7 is looked for again in the door walk, which shows that the walk
            // takes its y from the player.
            player({w.x + kApproach[c.size][0] + c.dx, 7.0f, w.z + kApproach[c.size][1] + c.dz}, (s16)c.facing,
                   (s16)c.heading, c.speed);
            player_->main_index = c.main_index;
        } else {
            common_data.player_present = 0;
        }
        // The action is forced after the first frame and before the state and flags are set, so
        // the next move is the one frame in which all the row's values meet.
        aSTR_setup_action(s, &aSHOP_family[c.size], c.action);
        g_state = c.state;
        common_data.shop_door_knocked = c.knocked;
        common_data.shop_door_knocked_before = c.before;
        door_walk_accept() = c.accept;
        // Cleared last, so whatever the first frame or the forced action recorded is not counted
        // for the row.
        door_walks().clear();
        rec().sounds.clear();
        move(s);
        EXPECT_EQ(s->action, c.want_action);
        // Fatal, since the checks below read the first entry.
        ASSERT_EQ((s32)door_walks().size(), c.want_walks);
        if (c.want_walks) {
            EXPECT_FLOAT_EQ(door_walks()[0].pos.x, w.x + kWalk[c.size][0]);
            EXPECT_FLOAT_EQ(door_walks()[0].pos.y, 7.0f);
            EXPECT_FLOAT_EQ(door_walks()[0].pos.z, w.z + kWalk[c.size][1]);
            // The walk has a fixed angle: the row with facing 0x4001 and heading 0x7FFF expects
            // 0x6000 as well.
            EXPECT_EQ(door_walks()[0].angle, 0x6000);
            EXPECT_EQ(door_walks()[0].type, 1);
        }
        if (c.want_se != 0) {
            ASSERT_EQ(rec().sounds.size(), 1u);
            EXPECT_EQ(rec().sounds[0].num, c.want_se);
            EXPECT_FLOAT_EQ(rec().sounds[0].pos.x, w.x);
            EXPECT_FLOAT_EQ(rec().sounds[0].pos.z, w.z);
        } else {
            EXPECT_TRUE(rec().sounds.empty());
        }
        // Undoes the NO_PLAYER rows before the next shop is built.
        common_data.player_present = 1;
        Actor_info_delete(info(), &s->actor, play());
    }
}

// ---- door sounds frame by frame ---------------------------------------------------------------

namespace {

// A run of frames under unchanged conditions. The values are applied once when the step begins,
// and the steps of a trace follow each other on the same shop.
struct Step {
    s32 frames;  // frames to run
    s32 state;   // the shop's state during them
    u8 knocked;
    bool player_near;  // the player near the larger sizes' door
};

// A sound and the frame it was heard in, counted from 0 over the whole trace and not from the
// start of a step.
struct Heard {
    s32 frame;
    u16 se;
    bool operator==(const Heard& o) const { return frame == o.frame && se == o.se; }
};
// Lets gtest print a readable list of frames and sounds when two traces differ.
std::ostream& operator<<(std::ostream& os, const Heard& h) { return os << "(" << h.frame << ", " << h.se << ")"; }

}  // namespace

// Besides the sounds that should be heard, this catches extra ones: the whole list is compared, so
// a sound repeated on each frame of an opening would fail.
TEST_F(ShopBuilding, DoorSoundTraces) {
    const struct {
        const char* name;
        s32 size;
        std::vector<Step> steps;
        std::vector<Heard> want;
        s32 final_action;
    } traces[] = {
        // opens in 30 frames, shuts at closing time with 8, and 9 once shut
        {"small hours", 0, {{40, 2, 0, false}, {40, 1, 0, false}}, {{40, 8}, {70, 9}}, 0},
        // knocked open: 1133 and 172 frames to open; slow close 120 frames
        {"small knock", 0, {{171, 2, 1, false}, {1, 2, 1, false}, {10, 2, 1, false}, {130, 1, 1, false}},
         {{0, 1133}, {182, 1135}, {302, 9}}, 0},
        {"conveni walk-up", 1, {{40, 2, 0, true}, {40, 2, 0, false}}, {{0, 1099}, {40, 1100}}, 0},
        {"conveni knock", 1, {{80, 2, 1, true}, {80, 1, 1, false}}, {{0, 1134}, {80, 1136}}, 0},
    };
    for (const auto& t : traces) {
        SCOPED_TRACE(t.name);
        g_state = mSP_STATE_CLOSED;
        Structure_actor* s = shop(t.size);
        move(s);
        rec().sounds.clear();
        const xyz_t w = s->actor.world.position;
        // Runs on across the steps. In the small knock trace the closing step begins at 171 + 1 +
        // 10 = 182, where 1135 is heard, and the slow close ends 120 frames later at 302 with 9.
        s32 frame = 0;
        std::vector<s32> open_at;
        for (const Step& st : t.steps) {
            g_state = st.state;
            common_data.shop_door_knocked = st.knocked;
            if (st.player_near) {
                // 25 from the centre is inside the larger sizes' opening distance of about 28 but
                // outside their walking distance of about 16, so the door opens and no walk is
                // started.
                player({w.x + kApproach[t.size][0] + 25.0f, 0.0f, w.z + kApproach[t.size][1]}, 0);
            } else {
                player({w.x + 400.0f, 0.0f, w.z + 400.0f}, 0);
            }
            for (s32 i = 0; i < st.frames; i++, frame++) {
                const size_t before = rec().sounds.size();
                move(s);
                // A sound record has no time of its own, so its y position is overwritten with the
                // frame number. The size taken before the move tells which records are new.
                for (size_t k = before; k < rec().sounds.size(); k++) rec().sounds[k].pos.y = (f32)frame;
            }
        }
        std::vector<Heard> heard;
        // Reads the frame back out of y. Frame numbers this small are exact in a float, so the
        // cast loses nothing.
        for (const auto& snd : rec().sounds) heard.push_back({(s32)snd.pos.y, snd.num});
        EXPECT_EQ(heard, t.want);
        EXPECT_EQ(s->action, t.final_action);
        Actor_info_delete(info(), &s->actor, play());
    }
}

// Measures the opening itself, apart from its sounds. A knock lengthens it by a different amount
// per size: from 30 to 172 frames for the small shop and to 71 for the convenience store.
TEST_F(ShopBuilding, KnockOpeningTakesItsFramesToOpen) {
    const struct {
        s32 size;
        u8 knocked;
        s32 frames;  // from the frame the door starts to open to the frame it waits open
    } cases[] = {{0, 0, 30}, {0, 1, 172}, {1, 0, 30}, {1, 1, 71}, {3, 1, 71}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " knocked " << (int)c.knocked);
        g_state = mSP_STATE_CLOSED;
        Structure_actor* s = shop(c.size);
        move(s);
        const xyz_t w = s->actor.world.position;
        player({w.x + kApproach[c.size][0] + 25.0f, 0.0f, w.z + kApproach[c.size][1]}, 0);
        g_state = mSP_STATE_OPEN;
        common_data.shop_door_knocked = c.knocked;
        // This frame changes the action from waiting to opening and is not counted; n starts with
        // the one after it.
        move(s);
        ASSERT_EQ(s->action, c.knocked ? aSTR_ACTION_OPEN_DOOR_SLOW : aSTR_ACTION_OPEN_DOOR);
        s32 n = 0;
        // The limit of 400 is well above the longest expected 172, so a door that does not finish
        // fails the count below instead of hanging the run.
        while (s->action != aSTR_ACTION_OPEN_WAIT && n < 400) {
            move(s);
            n++;
        }
        EXPECT_EQ(n, c.frames);
        Actor_info_delete(info(), &s->actor, play());
    }
}

// ---- the message at the shut door ------------------------------------------------------------

TEST(ShopMessages, ShutDoorMessageBySizeStateAndLotteryDay) {
    // The message is worked out from the four arguments alone, so this test needs no building and
    // no fixture.
    const struct {
        // sec is the second of the day. On a lottery day 21600, which is 06:00, is the first
        // second with a lottery message: state 0 gives the ordinary closed message at 21599 and
        // 2006 at 21600.
        s32 state, lottery, sec;
        // Indexed by size. Four consecutive numbers mean that each size has its own text; one
        // number repeated means that they share it.
        s32 want[aSHOP_SIZE_NUM];
    } cases[] = {
        {0, 1, 21599, {1997, 1998, 1999, 2000}},
        {3, 1, 0, {1997, 1998, 1999, 2000}},
        {0, 1, 21600, {2006, 2006, 2006, 2006}},
        {1, 1, 21600, {2007, 2007, 2007, 2007}},
        {5, 1, 80000, {2007, 2007, 2007, 2007}},
        {3, 0, 43200, {2008, 2008, 2008, 2008}},
        {4, 0, 43200, {2001, 2002, 2003, 2004}},
        {5, 0, 43200, {2009, 2009, 2009, 2009}},
        {0, 0, 43200, {1997, 1998, 1999, 2000}},
        {1, 0, 43200, {1997, 1998, 1999, 2000}},
        // any other state: each size its own closed message
        {2, 0, 43200, {1997, 1998, 1999, 2000}},
        {6, 0, 43200, {1997, 1998, 1999, 2000}},
        {9, 0, 43200, {1997, 1998, 1999, 2000}},
    };
    for (const auto& c : cases) {
        for (s32 k = 0; k < aSHOP_SIZE_NUM; k++) {
            // The streamed values name the failing combination, as there is no trace scope in this
            // loop.
            EXPECT_EQ(aSHOP_close_message(k, c.state, c.lottery, c.sec), c.want[k])
                << "state " << c.state << " lottery " << c.lottery << " t " << c.sec << " size " << k;
        }
    }
}

TEST_F(ShopBuilding, PlayerAtTheShutDoorGetsTheTalk) {
    const struct {
        s32 size;
        s32 facing;
        // The two rows facing 0x4000 sit just on the excluded edge of the angle range, so the
        // button press there must bring no talk.
        s32 want;  // message, or -1 no talk
    } cases[] = {
        {0, 0x6000, 2001}, {1, 0x6000, 2002}, {2, 0x6000, 2003}, {3, 0x6000, 2004}, {0, 0x4000, -1}, {1, 0x4000, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " facing " << c.facing);
        // In this state each size has its own message, 2001 to 2004, so the number also proves
        // that the right size was passed on.
        g_state = mSP_STATE_SALE_SOON;
        Structure_actor* s = shop(c.size);
        move(s);
        const xyz_t w = s->actor.world.position;
        player({w.x + kApproach[c.size][0], 0.0f, w.z + kApproach[c.size][1]}, (s16)c.facing);
        // Held for a single frame. Left set, it would also count as a press in the first frame of
        // the next shop.
        play()->game.pads[0].pressed.button = BUTTON_A;
        move(s);
        play()->game.pads[0].pressed.button = 0;
        EXPECT_EQ(chosen_talk(&s->actor), c.want);
        // Talking must not disturb the door, which stays in its shut wait.
        EXPECT_EQ(s->action, aSTR_ACTION_CLOSE_WAIT);
        Actor_info_delete(info(), &s->actor, play());
    }
}

// ---- lights ------------------------------------------------------------------------------------

TEST_F(ShopBuilding, WindowsLightByNightAndOpeningPerSize) {
    // Pairs on both sides of 05:00, 06:00 and 18:00. For the small shop night ends at 18000 and
    // begins at 64800; nothing changes at 21600.
    const s32 secs[] = {17999, 18000, 21599, 21600, 64799, 64800};
    const s32 small_night[] = {1, 0, 0, 0, 0, 1};
    for (s32 k = 0; k < aSHOP_SIZE_NUM; k++) {
        for (s32 state : {mSP_STATE_OPEN, mSP_STATE_CLOSED}) {
            for (size_t i = 0; i < 6; i++) {
                SCOPED_TRACE(testing::Message() << k << " state " << state << " t " << secs[i]);
                // Clock and state are set before the build because the starting light is chosen
                // during construction; no frame is run here.
                common_data.time.now_sec = secs[i];
                g_state = state;
                Structure_actor* s = shop(k);
                const bool open = state == mSP_STATE_OPEN;
                if (k == aSHOP_SIZE_SMALL) {
                    // The small shop needs both open hours and night, and starts at full level
                    // 0x3FFF or at 0 with no fading in between.
                    EXPECT_EQ(s->ivalue2, open && small_night[i] ? 0x3FFF : 0);
                } else {
                    // The larger sizes keep their light as a fraction and ignore the clock: open
                    // means 1 at any of the six times.
                    EXPECT_FLOAT_EQ(s->fvalue0, open ? 1.0f : 0.0f);
                }
                Actor_info_delete(info(), &s->actor, play());
            }
        }
    }
}

TEST_F(ShopBuilding, SmallShopLightChasesAtHalfSpeedAfterAKnockAndFollowsTheFirstJob) {
    // 70000 seconds is 19:26:40, inside the small shop's night, so the light depends on the state,
    // the knock and the job alone.
    common_data.time.now_sec = 70000;
    for (u8 knocked : {0, 1}) {
        g_state = mSP_STATE_CLOSED;
        Structure_actor* s = shop(aSHOP_SIZE_SMALL);
        move(s);
        EXPECT_EQ(s->ivalue2, 0);
        g_state = mSP_STATE_OPEN;
        // Set after the build, which clears the flag.
        common_data.shop_door_knocked = knocked;
        move(s);
        // One frame of brightening from 0: a step of 320, or 160 after a knock.
        EXPECT_EQ(s->ivalue2, knocked ? 160 : 320);
        // Dimming is always at full speed.
        g_state = mSP_STATE_CLOSED;
        // Raised to 1000 so that a full step fits: 1000 - 320 = 680. From the 160 or 320 reached
        // above, one step would already use up the light and hide its size.
        s->ivalue2 = 1000;
        move(s);
        EXPECT_EQ(s->ivalue2, 680);
        Actor_info_delete(info(), &s->actor, play());
    }
    // The door walking in lights the windows at night, except on the first job.
    for (s32 job : {0, 1}) {
        g_first_job = job;
        // The shop is shut, so any light that appears comes from the player walking in and not
        // from opening hours.
        g_state = mSP_STATE_CLOSED;
        Structure_actor* s = shop(aSHOP_SIZE_SMALL);
        aSTR_setup_action(s, &aSHOP_family[aSHOP_SIZE_SMALL], aSTR_ACTION_INTO_WAIT);
        move(s);
        // The build has cleared the knock left by the loop above, so the step is the full 320.
        EXPECT_EQ(s->ivalue2, job ? 0 : 320) << job;
        Actor_info_delete(info(), &s->actor, play());
    }
    // The larger sizes light for a player walking in whatever the time.
    common_data.time.now_sec = 43200;
    // The shop is still shut, it is noon, and g_first_job is still 1 from the loop above; the
    // light must rise regardless of all three.
    Structure_actor* s = shop(aSHOP_SIZE_CONVENI);
    aSTR_setup_action(s, &aSHOP_family[aSHOP_SIZE_CONVENI], aSTR_ACTION_INTO_WAIT);
    move(s);
    // The same step as the small shop's, as a fraction: 320 / 16383 = 0.0195324.
    EXPECT_NEAR(s->fvalue0, 0.019532442f, 1e-6f);
}

// ---- into the shop --------------------------------------------------------------------------------

TEST_F(ShopBuilding, WalkingInWritesTheExitAndEntersTheRoom) {
    // The request is expected to carry this number plus one, so the small shop's 9 appears as 10
    // in door_data.
    const s32 scene[aSHOP_SIZE_NUM] = {9, 23, 24, 25};
    const s16 entry_x[aSHOP_SIZE_NUM] = {160, 320, 320, 320};
    const s16 entry_z[aSHOP_SIZE_NUM] = {300, 300, 460, 540};
    const f32 exit_point[aSHOP_SIZE_NUM][2] = {{-68.29f, 68.29f}, {-42.0f, 98.57f}, {-62.0f, 118.57f}, {-62.0f, 118.57f}};
    for (s32 k = 0; k < aSHOP_SIZE_NUM; k++) {
        SCOPED_TRACE(k);
        play()->change_request = 0;
        // Blanked for each size, so values written by the previous shop cannot pass the checks
        // below.
        common_data.structure_exit_door_data = Door_data{};
        Structure_actor* s = shop(k);
        move(s);
        player(s->actor.world.position, 0);
        aSTR_setup_action(s, &aSHOP_family[k], aSTR_ACTION_INTO_WAIT);
        move(s);
        // Being in the walking-in action is not enough: without the door label a frame requests no
        // change.
        EXPECT_EQ(play()->change_request, 0);
        // Naming this shop as the door is what lets the next frame write the exit record and ask
        // for the room.
        door_label() = s;
        move(s);
        const Door_data& d = common_data.structure_exit_door_data;
        // The exit record leads back, so its scene is the one being left.
        EXPECT_EQ(d.next_scene, play()->scene_no);
        EXPECT_EQ(d.direction, 7);
        EXPECT_EQ(d.exit_kind, 0);
        EXPECT_EQ(d.arg, 3);
        // The sum is made first and then cut to a whole number toward zero, so 731.71 would be
        // stored as 731. Cutting the two parts separately could differ by one.
        EXPECT_EQ(d.pos[0], (s16)(s->actor.world.position.x + exit_point[k][0]));
        EXPECT_EQ(d.pos[2], (s16)(s->actor.world.position.z + exit_point[k][1]));
        EXPECT_EQ(d.door_actor, kItem[k]);
        EXPECT_EQ(d.wipe_type, 1);
        EXPECT_EQ(play()->change_request, PLAY_REQUEST_DOOR);
        EXPECT_EQ(common_data.door_data.next_scene, scene[k] + 1);
        EXPECT_EQ(common_data.door_data.pos[0], entry_x[k]);
        EXPECT_EQ(common_data.door_data.pos[2], entry_z[k]);
        EXPECT_EQ(common_data.door_data.direction, 4);
        // Cleared before the actor is deleted, so the label does not keep pointing at a shop that
        // is gone.
        door_label() = nullptr;
        play()->change_request = 0;
        Actor_info_delete(info(), &s->actor, play());
    }
}

// ---- drawing ------------------------------------------------------------------------------------

namespace {

// Nine joints in a chain, each but the root with its own list: enough for
// every size's frame and window joints.
Gfx g_joint_dl[9][1] = {{{0xDF000000ull, 0}}, {{0xDF000000ull, 0}}, {{0xDF000000ull, 0}},
                        {{0xDF000000ull, 0}}, {{0xDF000000ull, 0}}, {{0xDF000000ull, 0}},
                        {{0xDF000000ull, 0}}, {{0xDF000000ull, 0}}, {{0xDF000000ull, 0}}};
PC_DATA_OBJECT(g_joint_dl);
// The second value is the number of children: one for each joint down the chain and none for the
// last. A joint's place in this table is the index that the frame and window tables of the drawing
// test use.
cKF_Joint_R g_joints9[9] = {
    {nullptr, 1, 0, {0, 0, 0}},       {g_joint_dl[1], 1, 0, {0, 0, 0}}, {g_joint_dl[2], 1, 0, {0, 0, 0}},
    {g_joint_dl[3], 1, 0, {0, 0, 0}}, {g_joint_dl[4], 1, 0, {0, 0, 0}}, {g_joint_dl[5], 1, 0, {0, 0, 0}},
    {g_joint_dl[6], 1, 0, {0, 0, 0}}, {g_joint_dl[7], 1, 0, {0, 0, 0}}, {g_joint_dl[8], 0, 0, {0, 0, 0}},
};
PC_DATA_OBJECT(g_joints9);
// Nine joints, of which eight have a list of their own, as the root has none. Both counts must
// follow the table above.
cKF_Skeleton_R g_skeleton9 = {9, 8, g_joints9};
u8 g_flags9[9] = {};
// Three values and then three per joint, thirty in all. They are zero, so the pose adds nothing to
// the joints.
s16 g_const9[3 + 9 * 3] = {};
cKF_Animation_R g_anime9 = {g_flags9, nullptr, nullptr, g_const9, 0, 16};
Gfx g_window[1] = {{0xDF000000ull, 0}};
PC_DATA_OBJECT(g_window);

s32 g_shadows = 0;
// Any mode other than 0 adds 100, so a total of 1 can only mean a single shadow drawn in mode 0.
void count_shadow(Game_play*, const bIT_shadow_data*, s32 mode) { g_shadows += mode == 0 ? 1 : 100; }

// Looks for one command with exactly these two words. It says nothing about where in the list the
// command stands or how often it occurs.
bool has(const std::vector<Gfx>& list, u64 w0, u64 w1) {
    for (const Gfx& g : list) {
        if (g.w0 == w0 && g.w1 == w1) return true;
    }
    return false;
}
// A display list call carries the address of the called list in its second word.
bool calls(const std::vector<Gfx>& list, const void* dl) { return has(list, 0xDE000000u, gfx_addr(dl)); }

}  // namespace

// Draws each size at chosen light levels and searches the three command buffers for the colours
// and lists that should result.
TEST_F(ShopBuilding, WindowColoursBySizeAndLight) {
    const struct {
        s32 size;
        f32 light;  // 0..1 (the small shop keeps it as 0..0x3FFF)
        // For the larger sizes the low byte is the light times 255, rounded: 0.5 gives 127.5 and
        // so 0x80, and 0.25 gives 63.75 and so 0x40.
        u64 frame_w0;
        // The small shop scales the colour itself and cuts the fraction: at 0.5, 255 becomes 127
        // or 0x7F, and 150 becomes 75 or 0x4B. The larger sizes keep one colour at each level.
        u32 frame_colour;
        // The light times 120, so 0.25 gives 30.
        u32 window_lod;
        // Not scaled by the light: 0.25 and 1 give the same colour, and 0 gives black. Only the
        // small shop keeps its last byte at 0xFF when dark.
        u32 window_colour;
    } cases[] = {
        // the small shop: environment colour, truncated; its window opaque-black when dark
        {0, 0.5f, 0xFB000000u, 0x7F7F4B00u, 60, 0xFFFF96FFu},
        {0, 0.0f, 0xFB000000u, 0x00000000u, 0, 0x000000FFu},
        {0, 1.0f, 0xFB000000u, 0xFFFF9600u, 120, 0xFFFF96FFu},
        // the larger sizes: the light in the level fraction, rounded
        {1, 0.5f, 0xFA000080u, 0xFFFFDC00u, 60, 0xFFFFDC00u},
        {2, 0.0f, 0xFA000000u, 0xFFFFDC00u, 0, 0x00000000u},
        {3, 1.0f, 0xFA0000FFu, 0xFFFFDC00u, 120, 0xFFFFDC00u},
        {3, 0.25f, 0xFA000040u, 0xFFFFDC00u, 30, 0xFFFFDC00u},
    };
    // Joint that draws the lit frame for each size. Its own list must still be called, unlike that
    // of the window joint below.
    const s32 frame_joint[aSHOP_SIZE_NUM] = {5, 1, 1, 5};
    const s32 window_joint[aSHOP_SIZE_NUM] = {6, 6, 7, 8};
    bIT_clip items{};
    items.draw_shadow = count_shadow;
    // The shadow is drawn through this clip, so the counter is reached from here. items is local,
    // so the pointer has to be cleared before the test ends.
    CLIP(CLIP_BG_ITEM) = &items;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " light " << c.light);
        // Replaced before the build, so the new shop takes up the nine-joint skeleton in place of
        // the bench one.
        aSHOP_family[c.size].skeleton[0] = &g_skeleton9;
        aSHOP_family[c.size].door_anime[0] = &g_anime9;
        aSHOP_family[c.size].window_model[0] = g_window;
        Structure_actor* s = shop(c.size);
        move(s);
        if (c.size == aSHOP_SIZE_SMALL) {
            // The light is set after the frame has run, because a frame would move it toward its
            // own target. Adding 0.5 rounds it: 0.5 becomes 8192.
            s->ivalue2 = (s32)(c.light * 16383.0f + 0.5f);
        } else {
            s->fvalue0 = c.light;
        }
        Graph* g = play()->game.graph;
        // The three write positions are taken before drawing, so the records read afterwards are
        // those of this draw and not of an earlier row.
        const Gfx* o = THA_GA_getHeadPtr(gfx_buf_opaque(g));
        const Gfx* sh = THA_GA_getHeadPtr(gfx_buf_shadow(g));
        const Gfx* x = THA_GA_getHeadPtr(gfx_buf_translucent(g));
        g_shadows = 0;
        s->actor.draw(&s->actor, play());
        const auto opa = records(o, gfx_buf_opaque(g));
        const auto shadow = records(sh, gfx_buf_shadow(g));
        const auto xlu = records(x, gfx_buf_translucent(g));
        // Each size has its own palette, from entry 37 for the small shop to 40 for the department
        // store.
        EXPECT_TRUE(has(opa, 0xDB060020u, gfx_addr(aSTR_palette_data[0][37 + c.size])));
        EXPECT_TRUE(has(opa, c.frame_w0, c.frame_colour));
        EXPECT_TRUE(calls(opa, g_joint_dl[frame_joint[c.size]]));
        // The window joint's own list is left out; the window model goes to
        // the shadow buffer (small shop) or the translucent buffer.
        EXPECT_FALSE(calls(opa, g_joint_dl[window_joint[c.size]]));
        // The window's colour and model must land in the same buffer, so both checks look in the
        // one chosen here.
        const auto& window_buf = c.size == aSHOP_SIZE_SMALL ? shadow : xlu;
        EXPECT_TRUE(has(window_buf, 0xFA000000u | c.window_lod, c.window_colour));
        EXPECT_TRUE(calls(window_buf, g_window));
        EXPECT_EQ(g_shadows, 1);
        Actor_info_delete(info(), &s->actor, play());
    }
    CLIP(CLIP_BG_ITEM) = nullptr;
}

