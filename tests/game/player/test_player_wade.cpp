// Crossing a block border on a 3 x 3 field: when a walking player may start
// the crossing demo (bands, stick, facing, neighbours, villagers at the
// landing, the refusal that shows for a frame), where a crossing ends, and
// Wade's glide from the demo's start to Walk in the new block.
#include "player_rig.h"

#include "camera_events/m_camera2.h"
#include "camera_events/m_demo.h"
#include "collision/m_collision_bg.h"
#include "field/m_field_move.h"
#include "field/m_field_start_block.h"
#include "field_builder.h"
#include "frame/game.h"
#include "frame/m_common_data.h"
#include "pc_settings.h"
#include "services/m_lib.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace player_rig;
using terrain_test::FieldBuilder;

namespace {

// Fixture for a field of 3 x 3 blocks, each 640 units wide, so block (1, 1) spans 640 to 1280 on x
// and z and {960, 0, 960} is its middle. The block check mode, the lock in common_data, the stick,
// the PC setting and the seamless counter are shared state. SetUp and TearDown put back what a
// test changes there, so a new test that touches other shared state must restore it itself.
class PlayerCrossing : public Rig {
protected:
    void SetUp() override {
        Rig::SetUp();
        field_ = std::make_unique<FieldBuilder>(3, 3);
        mCoBG_InitBlockBgCheckMode();
        common_data.unable_wade = 0;
        // The tests pair stick right with east (+x, facing 0x4000) and stick up with north (-z,
        // facing 0x8000) under this camera angle. Keep the three in step when changing one.
        play()->camera.angle_y = static_cast<s16>(0x8000);
        // The setting outlives the test, so its value is kept here for TearDown. The seamless test
        // sets it to 1 and relies on that.
        seamless_ = g_pc_settings.seamless_blocks;
        // The scroll demo tests need the setting off: with it on, a walking player passes the
        // border and no demo starts.
        g_pc_settings.seamless_blocks = 0;
        mPlib_Set_seamless_wade_frame(-1);
    }
    void TearDown() override {
        mCoBG_InitBlockBgCheckMode();
        common_data.unable_wade = 0;
        // stick() writes through gamePT, so the release comes before the rig is torn down.
        stick(0.0f, 0.0f);
        field_.reset();
        g_pc_settings.seamless_blocks = seamless_;
        mPlib_Set_seamless_wade_frame(-1);
        Rig::TearDown();
    }
    static void stick(f32 x, f32 y) {
        mCon& c = gamePT->mcon;
        c.x = x;
        c.y = y;
        // The length is not clamped: a diagonal of (1, -1) gives about 1.41, while (0.65, 0) gives
        // 0.65.
        c.magnitude = std::sqrt(x * x + y * y);
    }
    // One frame as the actor list runs it: the previous position is kept first.
    void step(Player_actor* p) {
        p->actor.last_world_pos = p->actor.world.position;
        frame(p);
    }
    // Lets the new player reach Wait, leaving the loop as soon as she does and after eight frames
    // at most, so that tests begin from the standing action.
    Player_actor* standing(xyz_t pos) {
        Player_actor* p = make_player(0, pos);
        for (s32 f = 0; f < 8 && p->main_index != mPlayer_INDEX_WAIT; f++) frame(p);
        return p;
    }
    // Places the player, faces it and asks whether a walking crossing starts.
    s32 try_cross(Player_actor* p, xyz_t pos, s16 facing, s32 villagers = 1) {
        // The position is written directly and no frame is run, so the answer comes from this one
        // call and not from walking or collision.
        p->actor.world.position = pos;
        p->actor.shape_info.rot.y = p->actor.world.angle.y = facing;
        // A call that succeeded before has requested a scroll demo. Starting from a fresh demo
        // state keeps one question from influencing the next.
        mDemo_Init(play());
        return Player_actor_Set_ScrollDemo_forWade(p, play(), villagers);
    }
    std::unique_ptr<FieldBuilder> field_;
    s32 seamless_ = 0;
};

// Asks the crossing test one question per row, with rows placed on both sides of each limit. The
// stored directions are 1 east, 2 west, 3 north and 4 south.
TEST_F(PlayerCrossing, BandsFacingAndStickDecide) {
    Player_actor* p = standing({960.0f, 0.0f, 960.0f});
    ASSERT_NE(p, nullptr);
    struct Case {
        const char* name;
        f32 sx, sy;
        f32 lx, lz;  // inside block (1, 1)
        s16 facing;
        // Goes to mCoBG_ChangeBlockBgCheckMode and sets how wide the band along the border is: 18
        // units in mode 0 (640 - 622) and 58 in mode 1 (640 - 582).
        s32 mode;
        s32 want;  // direction stored, 0 none
    };
    // A full turn is 65536, so the facing limit between 7280 and 7281 lies just under 40 degrees.
    // The stick limit lies between 0.65 and 0.66. As an s16, 0x8000 is -32768, so the facing of
    // -0x7FFF is a single unit away from north.
    const Case cases[] = {
        {"east at 621.9", 1.0f, 0.0f, 621.9f, 320.0f, 0x4000, 0, 0},
        {"east at 622.0", 1.0f, 0.0f, 622.0f, 320.0f, 0x4000, 0, 1},
        {"east, facing 7280 off", 1.0f, 0.0f, 630.0f, 320.0f, 0x4000 + 7280, 0, 1},
        {"east, facing 7281 off", 1.0f, 0.0f, 630.0f, 320.0f, 0x4000 + 7281, 0, 0},
        {"east, facing 8192 off", 1.0f, 0.0f, 630.0f, 320.0f, 0x4000 - 8192, 0, 0},
        {"east, stick 0.65", 0.65f, 0.0f, 630.0f, 320.0f, 0x4000, 0, 0},
        {"east, stick 0.66", 0.66f, 0.0f, 630.0f, 320.0f, 0x4000, 0, 1},
        {"west at 18.00001", -1.0f, 0.0f, 18.00001f, 320.0f, -0x4000, 0, 2},
        {"west at 18.1", -1.0f, 0.0f, 18.1f, 320.0f, -0x4000, 0, 0},
        {"north", 0.0f, 1.0f, 320.0f, 10.0f, static_cast<s16>(0x8000), 0, 3},
        {"north, facing -0x7FFF", 0.0f, 1.0f, 320.0f, 10.0f, -0x7FFF, 0, 3},
        {"south", 0.0f, -1.0f, 320.0f, 630.0f, 0, 0, 4},
        {"mode 1: east at 582", 1.0f, 0.0f, 582.0f, 320.0f, 0x4000, 1, 1},
        {"mode 1: east at 581.9", 1.0f, 0.0f, 581.9f, 320.0f, 0x4000, 1, 0},
        {"mode 1: west at 58.00001", -1.0f, 0.0f, 58.00001f, 320.0f, -0x4000, 1, 2},
        {"mode 1: west at 58.1", -1.0f, 0.0f, 58.1f, 320.0f, -0x4000, 1, 0},
        // East holds its stick, facing and neighbour: its band failing ends
        // the test although south would hold.
        {"first case decides", 1.0f, -1.0f, 600.0f, 630.0f, 0x4000, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mCoBG_ChangeBlockBgCheckMode(c.mode);
        stick(c.sx, c.sy);
        // Cleared so that a direction left by the previous row cannot satisfy this one.
        p->wade_direction = 0;
        const s32 got = try_cross(p, {640.0f + c.lx, 0.0f, 640.0f + c.lz}, c.facing);
        EXPECT_EQ(got, c.want != 0 ? 1 : 0);
        // The direction is compared only for a crossing that starts. For a refusal the return
        // value alone is checked.
        if (c.want != 0) {
            EXPECT_EQ(p->wade_direction, c.want);
        }
    }
    // No neighbour beyond the field's edge: block (2, 1) has none to the east.
    mCoBG_ChangeBlockBgCheckMode(0);
    stick(1.0f, 0.0f);
    // At 630 inside its block the player is well within the band, with stick and facing right as
    // well, so the missing neighbour alone decides.
    EXPECT_EQ(try_cross(p, {1280.0f + 630.0f, 0.0f, 960.0f}, 0x4000), 0);
}

TEST_F(PlayerCrossing, AVillagerAtTheLandingBlocksOnlyWalkingCrossings) {
    Player_actor* p = standing({960.0f, 0.0f, 960.0f});
    ASSERT_NE(p, nullptr);
    // A villager stands at the landing point (east: corner + 640 + 18.00001),
    // linked into the villagers' list by hand.
    Actor villager{};
    Actor* npc = &villager;
    Actor_list& list = play_->actor_info.list[ACTOR_PART_NPC];
    // The whole list head is copied because the villager lives on this function's stack. The list
    // must not keep its address once the test returns.
    const Actor_list saved = list;
    list.head = npc;
    stick(1.0f, 0.0f);
    const xyz_t land = {1280.0f + 18.00001f, 0.0f, 960.0f};
    // The villager is moved along x from the landing point. The limit lies between 5.9 and 6.1
    // units.
    for (const auto& [dx, blocks] : {std::pair{0.0f, true}, std::pair{5.9f, true}, std::pair{6.1f, false}}) {
        SCOPED_TRACE(dx);
        npc->world.position = {land.x + dx, 0.0f, land.z};
        // 1262 is 622 inside block (1, 1), the first position in the band, so without the villager
        // the crossing would start.
        EXPECT_EQ(try_cross(p, {1262.0f, 0.0f, 960.0f}, 0x4000), blocks ? 0 : 1);
        EXPECT_EQ(try_cross(p, {1262.0f, 0.0f, 960.0f}, 0x4000, 0), 1) << "the title demo ignores villagers";
    }
    list = saved;
}

// Watches cancel_wade over whole frames: it comes up while the player pushes against a locked
// border, outlasts the push by one frame and then drops.
TEST_F(PlayerCrossing, ARefusalShowsUntilAFrameAfterThePush) {
    Player_actor* p = standing({960.0f, 0.0f, 960.0f});
    ASSERT_NE(p, nullptr);
    common_data.unable_wade = 1;
    stick(1.0f, 0.0f);
    // Five units before the border at 1280 and inside the 18-unit band, so the crossing is asked
    // for as soon as she walks.
    p->actor.world.position = {1275.0f, 0.0f, 960.0f};
    p->actor.world.angle.y = p->actor.shape_info.rot.y = 0x4000;
    // Pushing against the locked border: refused, shown, no demo.
    std::vector<s32> shown;
    for (s32 f = 0; f < 4; f++) {
        step(p);
        shown.push_back(p->cancel_wade);
        EXPECT_FALSE(mDemo_CheckDemo());
    }
    EXPECT_EQ(shown, (std::vector<s32>{0, 1, 1, 1})) << "Walk is set up in the second frame";
    EXPECT_LT(p->actor.world.position.x, 1280.0f) << "the border holds the player";
    stick(0.0f, 0.0f);
    step(p);
    EXPECT_EQ(p->cancel_wade, 1) << "stamped in the last pushing frame, kept for it";
    step(p);
    EXPECT_EQ(p->cancel_wade, 0);
}

TEST_F(PlayerCrossing, SeamlessCrossingWalksOverAndCountsItsFrames) {
    g_pc_settings.seamless_blocks = 1;
    Player_actor* p = standing({960.0f, 0.0f, 960.0f});
    ASSERT_NE(p, nullptr);
    mFI_SetBearActor(play(), 0, 960.0f, 960.0f);
    // Marks block (1, 1) as the start block while she is still in it. Without this the later check
    // that she has left it would prove nothing.
    mFI_StartBlockEnter();
    stick(1.0f, 0.0f);
    p->actor.world.position = {1250.0f, 0.0f, 960.0f};
    p->actor.world.angle.y = p->actor.shape_info.rot.y = 0x4000;
    std::vector<s32> seen;
    // Eighty frames have to cover the 30 units to the border, the count up to 37 and at least one
    // frame at rest.
    for (s32 f = 0; f < 80; f++) {
        step(p);
        EXPECT_FALSE(mDemo_CheckDemo()) << "no scroll demo";
        EXPECT_NE(p->main_index, mPlayer_INDEX_WADE);
        seen.push_back(mPlib_Get_seamless_wade_frame());
    }
    EXPECT_GT(p->actor.world.position.x, 1280.0f) << "walked over the border";
    EXPECT_EQ(play()->block_table.block_x, 2);
    EXPECT_EQ(mFI_InStartBlock(), 0) << "she has left the block the field started in";
    // After the block change the frame runs 0..37, then rests at -1.
    const auto first = std::find(seen.begin(), seen.end(), 1);
    ASSERT_NE(first, seen.end());
    // The bound on seen.end() only prevents reading past the samples. A count cut short by the end
    // of the run still fails, because the last sample would then not be -1.
    for (s32 i = 0; i < 37 && first + i != seen.end(); i++) EXPECT_EQ(*(first + i), 1 + i);
    EXPECT_EQ(seen.back(), -1);
    xyz_t end;
    // No glide is under way in a seamless crossing, so there is no end position to give. During
    // Wade the same call returns 1.
    EXPECT_EQ(mPlib_Get_end_player_pos(&end), 0);
}

// Checks the end point by itself, without a player. On the axis crossed, the end lies the margin
// past the border. On the other axis the start is kept, but pulled in to at least the margin from
// the block's edges: z 645 becomes 658, and x 1275 becomes 1262. The height is carried over.
TEST(PlayerWadeEnd, EndsJustPastTheBorderInsideTheBlockAlongIt) {
    FieldBuilder field(3, 3);
    struct Case {
        const char* name;
        xyz_t start;
        s32 cross;
        xyz_t want;
    };
    // The exact comparisons hold because both sides round alike. Near 640 neighbouring floats are
    // about 0.00006 apart, so 640 - 18.00001f is stored as 622.0.
    const Case cases[] = {
        {"west from 700", {700.0f, 0.0f, 900.0f}, 2, {640.0f - 18.00001f, 0.0f, 900.0f}},
        {"east", {1270.0f, 5.0f, 900.0f}, 1, {1280.0f + 18.00001f, 5.0f, 900.0f}},
        {"north", {900.0f, 0.0f, 650.0f}, 3, {900.0f, 0.0f, 640.0f - 18.00001f}},
        {"south", {900.0f, 0.0f, 1270.0f}, 4, {900.0f, 0.0f, 1280.0f + 18.00001f}},
        {"east near the corner", {1270.0f, 0.0f, 645.0f}, 1, {1280.0f + 18.00001f, 0.0f, 640.0f + 18.00001f}},
        {"south near the corner", {1275.0f, 0.0f, 1270.0f}, 4, {1280.0f - 18.00001f, 0.0f, 1280.0f + 18.00001f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        xyz_t end;
        // The stored crossing number, 1 to 4, is not the enum this function takes and has to be
        // converted first.
        Player_actor_Culc_wade_end_pos(&c.start, &end, Player_actor_WadeEndDirection_fromCross(c.cross), 18.00001f);
        EXPECT_EQ(end.x, c.want.x);
        EXPECT_EQ(end.y, c.want.y);
        EXPECT_EQ(end.z, c.want.z);
    }
    xyz_t end;
    const xyz_t start = {700.0f, 0.0f, 900.0f};
    Player_actor_Culc_wade_end_pos(&start, &end, Player_wade_end_direction::West, 18.0f);
    EXPECT_EQ(end.x, 622.0f);
    // The field ends at 3 x 640 = 1920, so z 5000 lies in no block.
    const xyz_t off = {700.0f, 0.0f, 5000.0f};
    Player_actor_Culc_wade_end_pos(&off, &end, Player_wade_end_direction::West, 18.0f);
    EXPECT_EQ(end.x, 700.0f) << "off the field the end is the start";
    EXPECT_EQ(end.z, 5000.0f);
}

TEST_F(PlayerCrossing, WadeGlidesToTheEndAndHandsBackToWalk) {
    Player_actor* p = standing({960.0f, 0.0f, 960.0f});
    ASSERT_NE(p, nullptr);
    stick(1.0f, 0.0f);
    // 17 units before the border, already inside the 18-unit band.
    p->actor.world.position = {1263.0f, 0.0f, 1000.0f};
    p->actor.world.angle.y = p->actor.shape_info.rot.y = 0x4000;
    mFI_StartBlockEnter();
    // Walk the last steps to the border; the demo starts Wade.
    s32 frames = 0;
    while (p->main_index != mPlayer_INDEX_WADE && frames < 30) {
        // The demo runs before the player: its start files the Wade request, and the player's
        // frame then takes it up. In the other order Wade would begin a frame later.
        mDemo_Main(play());
        step(p);
        frames++;
    }
    ASSERT_EQ(p->main_index, mPlayer_INDEX_WADE);
    EXPECT_EQ(mFI_InStartBlock(), 0) << "wading over leaves the block the field started in";
    EXPECT_EQ(p->request_priority, 20);
    EXPECT_TRUE(mDemo_Check(mDemo_TYPE_SCROLL, &p->actor));
    // Both points are copied because the end is still compared after Wade has given way to Walk.
    const xyz_t start = p->main_data.wade.start_pos;
    const xyz_t end = p->main_data.wade.end_pos;
    EXPECT_EQ(end.x, 1280.0f + 18.00001f);
    xyz_t asked;
    EXPECT_EQ(mPlib_Get_end_player_pos(&asked), 1);
    EXPECT_EQ(asked.x, end.x);
    // Wade ran its first frame with timer 0 (no way covered yet); in the
    // frame with timer t the position is start + (end - start) x the eased share.
    EXPECT_EQ(p->main_data.wade.timer, 1.0f);
    EXPECT_EQ(p->actor.world.position.x, start.x);
    for (s32 t = 1; t <= 37; t++) {
        SCOPED_TRACE(t);
        ASSERT_EQ(p->main_index, mPlayer_INDEX_WADE);
        // Checked before the step, since the step moves the timer on to t + 1.
        EXPECT_EQ(p->main_data.wade.timer, static_cast<f32>(t));
        step(p);
        // The share reaches 1 at timer 36, so she rests on the end point in frames 36 and 37.
        const f32 share = get_percent_forAccelBrake(static_cast<f32>(t), 0.0f, 36.0f, 1.2f, 34.8f);
        // An exact comparison, so the expected value must be computed in this same order. A
        // regrouped but equal formula could differ in the last bit.
        EXPECT_EQ(p->actor.world.position.x, start.x + (end.x - start.x) * share);
        if (t >= 36) {
            EXPECT_EQ(p->actor.world.position.x, end.x);
            EXPECT_EQ(p->actor.world.position.y, end.y);
            EXPECT_EQ(p->actor.world.position.z, end.z);
        }
        EXPECT_EQ(p->request_pending != 0, t == 37) << "Walk is filed with timer 37";
    }
    EXPECT_EQ(p->requested_main_index, mPlayer_INDEX_WALK);
    EXPECT_EQ(p->request.data.wait.flag, 6);
    step(p);
    EXPECT_EQ(p->main_index, mPlayer_INDEX_WALK);
    EXPECT_FALSE(mDemo_Check(mDemo_TYPE_SCROLL, &p->actor)) << "Wade's settle ends the demo";
    // A lower bound and not an equality, because the stick is still held east and Walk may already
    // have moved her on.
    EXPECT_EQ(p->actor.world.position.x > end.x - 1.0f, true);
    EXPECT_EQ(play()->camera.main_index, CAMERA2_MODE_NORMAL) << "the camera follows her again";
    EXPECT_EQ(play()->camera.required_priority, 0);
}

// However the crossing ends, the gliding camera is given back to the
// normal one; a camera mode that took over from the glide keeps it.
TEST_F(PlayerCrossing, TheCrossingsEndGivesTheCameraBackUnlessAnotherModeTookIt) {
    struct Case {
        const char* what;
        bool snowball;
        bool simple_took_over;
        s32 mode_after;
    } cases[] = {
        {"a crossing", false, false, CAMERA2_MODE_NORMAL},
        {"a snowball crossing", true, false, CAMERA2_MODE_NORMAL},
        {"a fixed camera took over", false, true, CAMERA2_MODE_SIMPLE},
    };
    Player_actor* p = standing({960.0f, 0.0f, 960.0f});
    ASSERT_NE(p, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The camera glide is requested directly and the settle is called below while the player
        // stands in Wait, so the camera's part is tested without a whole crossing.
        ASSERT_EQ(Camera2_request_main_wade(play(), &p->actor.world.position, 9, 36), 1);
        ASSERT_EQ(play()->camera.main_index, CAMERA2_MODE_WADE);
        if (c.simple_took_over) {
            const xyz_t eye = {960.0f, 200.0f, 1200.0f}, centre = {960.0f, 0.0f, 960.0f};
            ASSERT_EQ(Camera2_request_main_simple(play(), &eye, &centre, 0, 10, 0), 1);
        }
        if (c.snowball) {
            Player_actor_settle_main_Wade_snowball(p, play());
        } else {
            Player_actor_settle_main_Wade(p, play());
        }
        EXPECT_EQ(play()->camera.main_index, c.mode_after);
        // A mode that took over keeps its own priority of 10 as well as the camera. After the
        // glide the priority is back at 0.
        EXPECT_EQ(play()->camera.required_priority, c.simple_took_over ? 10 : 0);
        // The fixed camera still holds priority 10, so this is lowered before the normal camera is
        // asked for with 0. The next row then starts from the normal camera.
        Camera2_change_priority(play(), 0);
        Camera2_request_main_normal(play(), 0, 0);
    }
}

TEST_F(PlayerCrossing, AnInterruptedWadeStillEndsItsDemo) {
    Player_actor* p = standing({960.0f, 0.0f, 960.0f});
    ASSERT_NE(p, nullptr);
    mDemo_Request(mDemo_TYPE_SCROLL, &p->actor, Player_actor_Init_ScrollDemo_forWade);
    // Here the demo is requested by hand, without the walking test that would have stored the
    // direction, so it is set before mDemo_Main runs the start function.
    p->wade_direction = 1;
    p->actor.world.position = {1270.0f, 0.0f, 960.0f};
    mDemo_Main(play());
    step(p);
    ASSERT_EQ(p->main_index, mPlayer_INDEX_WADE);
    ASSERT_TRUE(mDemo_Check(mDemo_TYPE_SCROLL, &p->actor));
    // Wade runs at priority 20, so a request at 30 gets through in the middle of the glide. The
    // demo must end on this way out too, or it would go on with no crossing behind it.
    ASSERT_TRUE(Player_actor_request_main_pass(play(), 100, nullptr, 30));  // Shock breaks in
    step(p);
    EXPECT_EQ(p->main_index, 100);
    EXPECT_FALSE(mDemo_Check(mDemo_TYPE_SCROLL, &p->actor));
}

// A snowball being pushed asks the player whether it is the pushed one,
// moves the player with it, and starts a crossing that carries it along.
TEST_F(PlayerCrossing, TheSnowballsQuestionsAndItsCrossing) {
    Player_actor* p = standing({1250.0f, 0.0f, 960.0f});
    ASSERT_NE(p, nullptr);
    Actor ball{}, other{};
    EXPECT_EQ(mPlib_Check_Label_main_push_snowball(&ball), 0) << "not pushing yet";
    const xyz_t moved = {1260.0f, 0.0f, 961.0f};
    // Outside the push the call returns 0 and leaves the player where she stands. The same call
    // during the push returns 1 and moves her.
    EXPECT_EQ(mPlib_SetParam_for_push_snowball(&moved, 0x4000, 0.75f), 0);
    EXPECT_EQ(p->actor.world.position.x, 1250.0f);
    mPlib_request_main_push_snowball_type1(play(), &ball);
    step(p);
    ASSERT_EQ(p->main_index, mPlayer_INDEX_PUSH_SNOWBALL);
    EXPECT_EQ(mPlib_Check_Label_main_push_snowball(&ball), 1);
    // The snowball is recognised by its address: the two actors hold the same values, yet only the
    // one pushed is accepted.
    EXPECT_EQ(mPlib_Check_Label_main_push_snowball(&other), 0);
    EXPECT_EQ(mPlib_Check_Label_main_wade_snowball(&ball), 0);
    EXPECT_EQ(mPlib_SetParam_for_push_snowball(&moved, 0x4000, 0.75f), 1);
    EXPECT_EQ(p->actor.world.position.x, 1260.0f);
    EXPECT_EQ(p->actor.shape_info.rot.y, 0x4000);
    EXPECT_EQ(p->actor.world.angle.y, 0x4000);
    EXPECT_EQ(p->body_skeleton.frame_ctrl.speed, 0.75f);
    EXPECT_EQ(p->part_skeleton.frame_ctrl.speed, 0.75f);

    // Whether a crossing may start: the walking test with a narrower facing.
    stick(1.0f, 0.0f);
    struct Case {
        f32 lx;
        s16 facing;
        s32 want;
    } cases[] = {{622.0f, 0x4000, 1}, {621.9f, 0x4000, 0}, {630.0f, 0x4000 + 909, 1}, {630.0f, 0x4000 + 910, 0}};
    for (const Case& c : cases) {
        const xyz_t at = {640.0f + c.lx, 0.0f, 960.0f};
        // The position passed in is what counts. The player herself stands at x 1260, which is 620
        // inside the block and outside the band, yet 622 is accepted.
        EXPECT_EQ(mPlib_CheckCondition_forWadeSnowball(&at, c.facing), c.want) << c.lx << " " << c.facing;
    }
    // A villager at the landing blocks it.
    Actor villager{};
    villager.world.position = {1280.0f + 18.00001f, 0.0f, 960.0f};
    Actor_list& npcs = play_->actor_info.list[ACTOR_PART_NPC];
    const Actor_list saved = npcs;
    npcs.head = &villager;
    const xyz_t at_border = {1270.0f, 0.0f, 960.0f};
    EXPECT_EQ(mPlib_CheckCondition_forWadeSnowball(&at_border, 0x4000), 0);
    // Now 6.1 units from the landing point, just beyond the distance that blocks, as in the
    // walking test.
    villager.world.position.x += 6.1f;
    EXPECT_EQ(mPlib_CheckCondition_forWadeSnowball(&at_border, 0x4000), 1);
    npcs = saved;
    stick(0.0f, 0.0f);

    // A locked border refuses the crossing and shows the refusal. The
    // snowball hands over where it lies from the player.
    const xyz_t ball_at = {25.0f, 0.5f, -1.0f};
    mDemo_Init(play());
    common_data.unable_wade = 1;
    EXPECT_EQ(mPlib_Set_ScrollDemo_forWade_snowball(1, &ball_at), 0);
    EXPECT_EQ(p->cancel_wade, 1);
    EXPECT_FALSE(mDemo_CheckDemo());
    common_data.unable_wade = 0;
    // Open: the demo's start files the crossing with the pushed snowball.
    EXPECT_EQ(mPlib_Set_ScrollDemo_forWade_snowball(1, &ball_at), 1);
    EXPECT_EQ(p->wade_direction, 1);
    // The demo's start only files the request; the player changes action in the step that follows.
    mDemo_Main(play());
    ASSERT_TRUE(p->request_pending);
    EXPECT_EQ(p->requested_main_index, mPlayer_INDEX_WADE_SNOWBALL);
    EXPECT_EQ(p->request_priority, 19);
    EXPECT_EQ(p->request.data.wade.direction, 1) << "the side crossed";
    EXPECT_EQ(p->request.data.wade.snowball, &ball);
    step(p);
    ASSERT_EQ(p->main_index, mPlayer_INDEX_WADE_SNOWBALL);
    EXPECT_EQ(mPlib_Check_Label_main_wade_snowball(&ball), 1);
    EXPECT_EQ(mPlib_Check_Label_main_wade_snowball(&other), 0);
    EXPECT_EQ(mPlib_Check_Label_main_push_snowball(&ball), 0);
    xyz_t carried = {};
    EXPECT_EQ(mPlib_GetSnowballPos_forWadeSnowball(&carried), 0);
    // The ball's own actor still lies at the origin, so this position can only come from the
    // player's position plus the offset handed over.
    EXPECT_EQ(carried.x, p->actor.world.position.x + 25.0f);
    EXPECT_EQ(carried.y, p->actor.world.position.y + 0.5f);
    EXPECT_EQ(carried.z, p->actor.world.position.z - 1.0f);
    // Only from the push.
    EXPECT_EQ(Player_actor_request_main_wade_snowball_all(play(), 1, &ball_at, 30), 0);
    // The crossing takes a push only for the snowball it carries, whatever
    // the priority.
    EXPECT_FALSE(Player_actor_request_main_push_snowball_all(play(), &other, 1, 45));
    EXPECT_FALSE(p->request_pending);
    EXPECT_TRUE(Player_actor_request_main_push_snowball_all(play(), &ball, 1, 45));
}

// Crossing with a snowball: the player glides as Wade does with the pushing
// pose held, the snowball keeps its offset ahead of her into the next block,
// and the push goes on there; a snowball that breaks on the way drops the
// pose at once and the crossing ends in Walk.
TEST_F(PlayerCrossing, ASnowballCrossingCarriesTheBallIntoTheNextBlock) {
    struct Case {
        const char* name;
        xyz_t from;   // the player, at the border of block (1, 1)
        s16 facing;
        s32 side;
        xyz_t ahead;  // the snowball from the player
        bool crash;   // the snowball breaks in frame 10
    };
    const Case cases[] = {
        {"east", {1270.0f, 0.0f, 900.0f}, 0x4000, 1, {30.0f, 0.0f, 2.0f}, false},
        {"west", {650.0f, 0.0f, 700.0f}, -0x4000, 2, {-30.0f, 0.0f, -2.0f}, false},
        {"north", {1000.0f, 0.0f, 650.0f}, static_cast<s16>(0x8000), 3, {1.0f, 0.0f, -30.0f}, false},
        {"south, the ball breaks", {1000.0f, 0.0f, 1270.0f}, 0, 4, {0.0f, 0.0f, 30.0f}, true},
    };
    Player_actor* p = standing({960.0f, 0.0f, 960.0f});
    ASSERT_NE(p, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous row leaves her pushing or walking, so a request at priority 30 brings her
        // back to Wait first.
        ASSERT_TRUE(Player_actor_request_main_wait_all(play(), 0, -5.0f, 30));
        step(p);
        ASSERT_EQ(p->main_index, mPlayer_INDEX_WAIT);
        p->actor.world.position = c.from;
        Actor ball{};
        ball.world.position = {c.from.x + c.ahead.x, c.from.y + c.ahead.y, c.from.z + c.ahead.z};
        mPlib_request_main_push_snowball_type1(play(), &ball);
        step(p);
        ASSERT_EQ(p->main_index, mPlayer_INDEX_PUSH_SNOWBALL);
        const s32 pose = p->body_anime_index;
        // Animation 0 is the standing pose that a broken ball leads to. If the push also used 0,
        // the checks below could not tell the two apart.
        ASSERT_NE(pose, 0);
        // Puts her back at the row's starting point after the push's first frame and turns her
        // towards the border.
        mPlib_SetParam_for_push_snowball(&c.from, c.facing, 1.0f);
        mDemo_Init(play());
        ASSERT_EQ(mPlib_Set_ScrollDemo_forWade_snowball(c.side, &c.ahead), 1);
        mDemo_Main(play());
        step(p);
        ASSERT_EQ(p->main_index, mPlayer_INDEX_WADE_SNOWBALL);
        EXPECT_TRUE(mDemo_Check(mDemo_TYPE_SCROLL, &p->actor));
        const xyz_t end = p->main_data.wade.end_pos;
        xyz_t asked;
        EXPECT_EQ(mPlib_Get_end_player_pos(&asked), 1);
        EXPECT_EQ(asked.x, end.x);
        EXPECT_EQ(asked.z, end.z);
        const f32 frame_at_start = p->body_skeleton.frame_ctrl.current;
        for (s32 t = 1; t <= 37; t++) {
            // Set before the step, so frame 10 itself already shows the standing pose and frame 9
            // is the last with the pushing pose.
            if (c.crash && t == 10) mPlib_Set_crash_snowball_for_wade(1);
            step(p);
            xyz_t at;
            mPlib_GetSnowballPos_forWadeSnowball(&at);
            ASSERT_EQ(at.x, p->actor.world.position.x + c.ahead.x) << t;
            ASSERT_EQ(at.z, p->actor.world.position.z + c.ahead.z) << t;
            if (!c.crash || t < 10) {
                ASSERT_EQ(p->body_anime_index, pose) << "the pose stays, frame " << t;
                ASSERT_EQ(p->body_skeleton.frame_ctrl.current, frame_at_start) << "frozen, frame " << t;
            } else {
                ASSERT_EQ(p->body_anime_index, 0) << "standing once the ball broke, frame " << t;
            }
        }
        EXPECT_EQ(p->actor.world.position.x, end.x);
        EXPECT_EQ(p->actor.world.position.z, end.z);
        // She and the ball stand in the next block, the ball beside her.
        s32 bx = 0, bz = 0;
        ASSERT_TRUE(mFI_Wpos2BlockNum(&bx, &bz, p->actor.world.position));
        // The start is block (1, 1), so only the coordinate on the crossed axis changes: east
        // gives (2, 1) and north gives (1, 0).
        const s32 want_bx = c.side == 1 ? 2 : c.side == 2 ? 0 : 1;
        const s32 want_bz = c.side == 3 ? 0 : c.side == 4 ? 2 : 1;
        EXPECT_EQ(bx, want_bx);
        EXPECT_EQ(bz, want_bz);
        xyz_t ball_at;
        // The ball ends further in than she does: going east she stops at 1298 and the ball at
        // 1328, 48 units past the border.
        mPlib_GetSnowballPos_forWadeSnowball(&ball_at);
        s32 ball_bx = 0, ball_bz = 0;
        ASSERT_TRUE(mFI_Wpos2BlockNum(&ball_bx, &ball_bz, ball_at));
        EXPECT_EQ(ball_bx, want_bx);
        EXPECT_EQ(ball_bz, want_bz);
        ASSERT_TRUE(p->request_pending);
        if (c.crash) {
            EXPECT_EQ(p->requested_main_index, mPlayer_INDEX_WALK);
        } else {
            EXPECT_EQ(p->requested_main_index, mPlayer_INDEX_PUSH_SNOWBALL);
            // The request must name the same ball, because the push that follows is tied to that
            // actor.
            EXPECT_EQ(p->request.data.pass.actor, &ball);
            EXPECT_EQ(p->request.data.pass.values[0], 1) << "a push continued";
        }
        step(p);
        EXPECT_EQ(p->main_index, c.crash ? mPlayer_INDEX_WALK : mPlayer_INDEX_PUSH_SNOWBALL);
        EXPECT_FALSE(mDemo_Check(mDemo_TYPE_SCROLL, &p->actor)) << "the settle ends the demo";
        if (!c.crash) {
            EXPECT_EQ(mPlib_Check_Label_main_push_snowball(&ball), 1);
        }
        // The broken-ball mark is set through a global call and not kept in this test's own data,
        // so it is cleared before another crossing can read it.
        mPlib_Set_crash_snowball_for_wade(0);
    }
}

}  // namespace
