// The play camera: the normal view per index against a numpy oracle (eye,
// look-at and perspective matrices, heading from atan2), requests taken and
// refused by priority, wade, lock, the interpolating and demo moves, talk
// culling, views that cannot be looked at, and the getters around the
// camera's life.
#include "camera_scene.h"

#include "camera_events/m_camera2.h"
#include "pc_data_objects.h"
#include "pc_platform.h"
#include "pc_settings.h"
#include "pi_test.h"
#include "sdk/mtx.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

using camera_test::Scene;

namespace {

// Constants as the disc data would bring them: each index pair its own
// distance and pitch, each heading index its own turn, easing off.
Camera2_data fixture_constants() {
    // Starts from the defaults, so every value not set below stays as the game has it.
    Camera2_data d = camera2_data_default;
    for (s32 h = 0; h < 3; h++) {
        for (s32 t = 0; t < 3; t++) {
            // The nine pairs give nine different distances, from 250 to 360, and nine different
            // pitches. An index that was ignored or swapped would thus put the eye in another
            // place than the oracle's.
            d.normal_distance[h][t] = 250.0f + 40.0f * h + 15.0f * t;
            d.normal_pitch_deg[h][t] = 20.0f + 5.0f * h + 12.0f * t;
        }
    }
    d.heading_deg[0] = -30.0f;
    d.heading_deg[1] = 0.0f;
    d.heading_deg[2] = 45.0f;
    d.yaw_deg = 10.0f;
    d.center_height = 20.0f;
    d.fovy = 40.0f;
    d.near_clip = 20.0f;
    d.far_clip = 2400.0f;
    // At 1 the view is at its goal after a single frame, which the oracle test relies on when it
    // runs one frame per pair.
    d.ease = 1.0f;
    return d;
}

class CameraTest : public ::testing::Test {
protected:
    // camera2_data is global. It is reset before and after each test, so the fixture's constants
    // cannot reach another test.
    void SetUp() override { camera2_data = camera2_data_default; }
    void TearDown() override { camera2_data = camera2_data_default; }
    Camera2& cam() { return s.play->camera; }
    // One game frame as far as the camera goes. The hidden marks have to be cleared first:
    // Camera2_process sets them anew, and in the other order it would lose them at once.
    void frames(s32 n) {
        for (s32 i = 0; i < n; i++) {
            Camera2_ClearActorTalking_Cull(s.play);
            Camera2_process(s.play);
        }
    }
    Scene s;
};

// Stops at the first text that is not a number; the caller checks the count to notice a short
// line.
std::vector<double> numbers(const std::string& line) {
    std::istringstream is(line);
    std::vector<double> v;
    double x;
    while (is >> x) v.push_back(x);
    return v;
}

TEST_F(CameraTest, NormalViewPerIndexMatchesTheOracle) {
    // The constants arrive as one registered data object.
    PCDataObject obj;
    // Looks the constants up by address and size, so the test fails if they are not registered as
    // one object. Copying through obj.addr then changes camera2_data itself.
    ASSERT_TRUE(pc_data_object_find(&camera2_data, sizeof(camera2_data), &obj));
    const Camera2_data fixture = fixture_constants();
    std::memcpy(obj.addr, &fixture, sizeof(fixture));

    const xyz_t player_pos = {1000.0f, 40.0f, 2000.0f};
    s.add(ACTOR_PART_PLAYER, player_pos);
    Init_Camera2(s.play);
    std::vector<std::string> args;
    pi_test::ScratchDir dir;
    // The first argument is the file the tool writes; the nine after it describe one view each,
    // and the lines come back in the same order.
    args.push_back(dir.file("views.txt"));
    for (s32 h = 0; h < 3; h++) {
        for (s32 t = 0; t < 3; t++) {
            char c[200];
            // Nine significant digits bring a 32-bit float back unchanged. For the first pair the
            // fields are 1000, 60, 2000 for the point looked at, then heading 10 - 30 = -20, pitch
            // 20, distance 250, and 40, 20 and 2400 for the lens.
            std::snprintf(c, sizeof c, "%.9g,%.9g,%.9g,%.9g,%.9g,%.9g,%.9g,%.9g,%.9g", player_pos.x,
                          player_pos.y + fixture.center_height, player_pos.z, fixture.yaw_deg + fixture.heading_deg[h],
                          fixture.normal_pitch_deg[h][t], fixture.normal_distance[h][t], fixture.fovy,
                          fixture.near_clip, fixture.far_clip);
            args.push_back(c);
        }
    }
    ASSERT_EQ(pi_test::run_tool("camera_oracle.py", args), 0);
    std::ifstream in(args[0]);
    std::vector<xyz_t> eyes;
    for (s32 h = 0; h < 3; h++) {
        for (s32 t = 0; t < 3; t++) {
            SCOPED_TRACE(testing::Message() << "indexes " << h << " " << t);
            std::string line;
            ASSERT_TRUE(std::getline(in, line));
            const std::vector<double> want = numbers(line);
            // 3 for the eye, 1 for the heading and 16 for each of the two matrices.
            ASSERT_EQ(want.size(), 36u);
            cam().normal_index[0] = h;
            cam().normal_index[1] = t;
            frames(1);
            const View& v = s.play->view;
            EXPECT_NEAR(v.eye.x, want[0], 0.02);
            EXPECT_NEAR(v.eye.y, want[1], 0.02);
            EXPECT_NEAR(v.eye.z, want[2], 0.02);
            EXPECT_EQ(v.center.y, player_pos.y + fixture.center_height);
            s32 dh = (s32)(u16)cam().angle_y - (s32)want[3];
            // Takes the difference the short way round the circle: 65534 against 2 gives 65532,
            // which becomes -4 and not nearly a full turn.
            if (dh > 32768) dh -= 65536;
            if (dh < -32768) dh += 65536;
            // The heading comes from the game's arc-tangent table: a few units off.
            EXPECT_LE(std::abs(dh), 8) << "heading " << (u16)cam().angle_y << " vs " << want[3];
            EXPECT_EQ(cam().mic.x, v.center.x);
            EXPECT_EQ(cam().mic.z, v.center.z);
            MtxF look, proj;
            // Both matrices are built from the view the camera published, so a wrong up vector,
            // lens or clip distance shows here even if the eye is right.
            guLookAtF(&look, v.eye.x, v.eye.y, v.eye.z, v.center.x, v.center.y, v.center.z, v.up.x, v.up.y, v.up.z);
            guPerspectiveF(&proj, nullptr, v.fovy, 4.0f / 3.0f, v.near, v.far, 1.0f);
            for (s32 i = 0; i < 16; i++) {
                // The allowed error grows with the value, as the translation terms are in the
                // thousands and the rotation terms at most 1.
                EXPECT_NEAR(look.mf[i / 4][i % 4], want[4 + i], 1e-3 * (1.0 + std::fabs(want[4 + i]))) << "look " << i;
                EXPECT_NEAR(proj.mf[i / 4][i % 4], want[20 + i], 1e-4 * (1.0 + std::fabs(want[20 + i])))
                    << "perspective " << i;
            }
            eyes.push_back(v.eye);
        }
    }
    for (size_t i = 1; i < eyes.size(); i++) {
        EXPECT_FALSE(eyes[i].x == eyes[i - 1].x && eyes[i].y == eyes[i - 1].y && eyes[i].z == eyes[i - 1].z)
            << "every index pair moves the eye";
    }
}

TEST_F(CameraTest, DefaultsShowThePlayerFromAboveAndBehind) {
    s.add(ACTOR_PART_PLAYER, {100.0f, 20.0f, -40.0f});
    Init_Camera2(s.play);
    EXPECT_EQ(cam().main_index, CAMERA2_MODE_NORMAL);
    EXPECT_EQ(cam().required_priority, 0);
    frames(1);
    // The player stands at (100, 20, -40): the eye is 180 above its feet and 220 + 40 = 260 behind
    // it along +z.
    EXPECT_NEAR(s.play->view.eye.y, 200.0f, 0.05);
    EXPECT_NEAR(s.play->view.eye.z, 220.0f, 0.05);
    EXPECT_EQ((u16)cam().angle_y, 0x8000) << "looking down -z";
    EXPECT_EQ(s.play->view.fovy, 30.0f);
    EXPECT_EQ(s.play->view.far, 3200.0f);
}

TEST_F(CameraTest, WithoutAPlayerTheSceneStartIsFollowed) {
    Actor_data start = {0, {300, 0, 500}, {0, 0, 0}, 0};
    // Only the pointer is stored, so start must outlive the frames below. With no player actor in
    // the scene its position takes the player's place.
    s.play->player_data = &start;
    Init_Camera2(s.play);
    frames(1);
    EXPECT_EQ(s.play->view.center.x, 300.0f);
    EXPECT_EQ(s.play->view.center.z, 500.0f);
}

// Each case is tried at priorities 2, 3 and 5 against a required 3. A request is taken when it
// reaches the required priority, equality included, and then raises it to its own: after the 5 is
// taken, 5 is required; after the refused 2, still 3.
TEST_F(CameraTest, RequestsAreTakenWhenTheirPriorityReachesTheRequiredOne) {
    Actor* player = s.add(ACTOR_PART_PLAYER, {0, 0, 0});
    Actor* npc = s.add(ACTOR_PART_NPC, {40, 0, 0});
    const xyz_t p = {10, 0, 10}, q = {10, 50, 200};
    const s_xyz dir = {0x1000, 0, 0};
    struct Case {
        const char* name;
        s32 required;
        std::function<s32(Game_play*, s32)> request;
        s32 mode;
    };
    // The lambdas give requests of different signatures one shape, so a single loop can drive
    // them. The last number is the mode each must lead to.
    const Case cases[] = {
        {"normal", 3, [&](Game_play* g, s32 pr) { return Camera2_request_main_normal(g, 0, pr); }, 1},
        {"wade", 3, [&](Game_play* g, s32 pr) { return Camera2_request_main_wade(g, &p, pr, 36); }, 2},
        {"talk", 3, [&](Game_play* g, s32 pr) { return Camera2_request_main_talk(g, player, npc, pr); }, 3},
        {"talk at a point", 3, [&](Game_play* g, s32 pr) { return Camera2_request_main_talk_pos(g, npc, &p, pr); }, 3},
        {"simple", 3, [&](Game_play* g, s32 pr) { return Camera2_request_main_simple(g, &q, &p, 0, pr, 0); }, 4},
        {"item", 3, [&](Game_play* g, s32 pr) { return Camera2_request_main_item(g, pr); }, 5},
        {"lock", 3, [&](Game_play* g, s32 pr) {
             return Camera2_request_main_lock(g, &p, &q, 30.0f, 0, 20.0f, 1000.0f, pr);
         }, 6},
        {"door", 3, [&](Game_play* g, s32 pr) { return Camera2_request_main_door(g, npc, pr); }, 7},
        {"needlework", 3, [&](Game_play* g, s32 pr) { return Camera2_request_main_needlework_talk(g, player, npc, pr); },
         8},
        {"demo", 3, [&](Game_play* g, s32 pr) {
             return Camera2_request_main_demo_fromNowPos(g, &p, &dir, pr, 200.0f, 20, 5, 5);
         }, 9},
        {"demo to a point", 3, [&](Game_play* g, s32 pr) { return Camera2_request_main_demo_fromNowPos2(g, &p, pr); },
         9},
        {"staff roll", 3, [&](Game_play* g, s32 pr) { return Camera2_request_main_staff_roll(g, player, npc, pr, 11, 0); },
         10},
        {"fishing", 3, [&](Game_play* g, s32 pr) { return Camera2_request_main_simple_fishing(g, &p, &q, pr); }, 12},
        {"fishing return", 3, [&](Game_play* g, s32 pr) {
             return Camera2_request_main_simple_fishing_return(g, &p, pr);
         }, 13},
    };
    Init_Camera2(s.play);
    frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (s32 pr : {c.required - 1, c.required, c.required + 2}) {
            // Priority 0 lets the normal request through whatever the case before left behind. The
            // required priority is set only afterwards, since a taken request overwrites it.
            Camera2_change_priority(s.play, 0);
            Camera2_request_main_normal(s.play, 0, 0);
            Camera2_change_priority(s.play, c.required);
            const s32 taken = c.request(s.play, pr);
            EXPECT_EQ(taken, pr >= c.required ? 1 : 0) << "priority " << pr;
            // For the normal request the mode is right even when it was refused, because the
            // camera is in that mode already.
            EXPECT_EQ(Camera2_Check_main_index(s.play, c.mode), pr >= c.required || c.mode == 1 ? 1 : 0);
            if (pr < c.required) { EXPECT_EQ(cam().main_index, CAMERA2_MODE_NORMAL) << "a refused request changes nothing"; }
            EXPECT_EQ(cam().required_priority, pr >= c.required ? pr : c.required) << "the taken priority is required";
            // Runs the new mode as well, so one that cannot process its own request fails here.
            frames(2);
        }
    }
    // The interpolating camera is taken at whatever priority is required.
    Camera2_change_priority(s.play, 7);
    EXPECT_EQ(Camera2_request_BuySikimono_WallPaper(s.play, &p, &q), 1);
    EXPECT_EQ(cam().main_index, CAMERA2_MODE_INTER);
    // 0 releases: the lowest request is taken again.
    Camera2_change_priority(s.play, 0);
    EXPECT_EQ(Camera2_request_main_normal(s.play, 0, 0), 1);
    // The talk at the point it already looks at is ignored.
    EXPECT_EQ(Camera2_request_main_talk_pos(s.play, npc, &p, 1), 1);
    // The same priority was taken one line earlier, so the 0 is due to the unchanged point: a 0
    // does not have to mean that the priority was too low.
    EXPECT_EQ(Camera2_request_main_talk_pos(s.play, npc, &p, 1), 0);
}

// The centre has to advance in each of the 36 frames, stay short of the target until the last and
// then equal it exactly. Adding up 36 steps of 640.3 / 36 would as a rule miss by a rounding
// error, so the last frame must take the target itself.
TEST_F(CameraTest, WadeIsAimedExactlyAtTheTargetAfterItsFrames) {
    s.add(ACTOR_PART_PLAYER, {0, 0, 0});
    Init_Camera2(s.play);
    frames(1);
    const xyz_t start_eye = cam().now.eye;
    const xyz_t target = {640.3f, 12.7f, -3.1f};
    ASSERT_EQ(Camera2_request_main_wade(s.play, &target, 9, 36), 1);
    EXPECT_EQ(Camera2_request_main_normal(s.play, 0, 1), 0) << "below the wade's priority";
    f32 last_x = cam().now.center.x;
    for (s32 f = 1; f <= 36; f++) {
        frames(1);
        EXPECT_GT(cam().now.center.x, last_x) << "frame " << f;
        last_x = cam().now.center.x;
        if (f < 36) { EXPECT_LT(cam().now.center.x, target.x) << "frame " << f; }
    }
    EXPECT_EQ(cam().now.center.x, target.x);
    EXPECT_EQ(cam().now.center.y, target.y);
    EXPECT_EQ(cam().now.center.z, target.z);
    // The player was at the origin, so the centre's x at the start was 0 and the eye's offset
    // equals start_eye.x.
    EXPECT_NEAR(cam().now.eye.x - target.x, start_eye.x - 0.0f, 1e-3) << "the eye keeps its offset";
    frames(5);
    EXPECT_EQ(cam().now.center.x, target.x) << "and stays there";
    // No frames: there at once.
    const xyz_t other = {-50, 0, 80};
    // Priority 9 is still required from the first wade, and an equal one is enough. A length of 0
    // must not be divided by.
    ASSERT_EQ(Camera2_request_main_wade(s.play, &other, 9, 0), 1);
    frames(1);
    EXPECT_EQ(cam().now.center.x, other.x);
    EXPECT_EQ(cam().now.center.z, other.z);
}

// The upright layout (full touch in a tall window): the normal view comes
// closer and steeper; a wade that starts from it keeps that offset, a wade
// whose start was the landscape view takes the upright camera (outdoors:
// distance x 0.86, the view 0x800 steeper), its heading kept.
TEST_F(CameraTest, WadeInTheUprightLayout) {
    // The settings and the window size are process-wide, so they are kept here and put back at the
    // end.
    const PCSettings saved = g_pc_settings;
    const s32 w = g_pc_window_w, h = g_pc_window_h;
    auto upright = [](bool on) {
        g_pc_settings.touch_controls = on ? 2 : 0;
        g_pc_window_w = on ? 720 : 640;
        g_pc_window_h = on ? 1280 : 480;
    };
    // The eye relative to the point looked at. Its length is the camera's distance and its angle
    // above the ground the pitch, whatever place the camera is at.
    auto offset = [&]() {
        const xyz_t e = cam().now.eye, c = cam().now.center;
        return xyz_t{e.x - c.x, e.y - c.y, e.z - c.z};
    };
    auto length = [](const xyz_t& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); };
    auto pitch = [](const xyz_t& v) { return std::atan2(v.y, std::sqrt(v.x * v.x + v.z * v.z)); };
    s.add(ACTOR_PART_PLAYER, {0, 0, 0});
    common_data.field_type = 0;
    const xyz_t target = {80.0f, 0.0f, 40.0f};

    upright(false);
    Init_Camera2(s.play);
    frames(1);
    const xyz_t flat_view = offset();
    upright(true);
    // Starts the camera afresh, so the first frame shows the finished view and no easing from the
    // landscape one.
    Init_Camera2(s.play);
    frames(1);
    const xyz_t tall_view = offset();
    EXPECT_NEAR(length(tall_view), 0.86f * length(flat_view), 0.01f * length(flat_view));
    // 0x800 of 65536 units to the turn is 11.25 degrees, about 0.196 radians.
    EXPECT_NEAR(pitch(tall_view) - pitch(flat_view), 0x800 * 6.2831853f / 65536.0f, 1e-3f) << "steeper";

    // Started upright: the offset is kept, not shortened twice.
    ASSERT_EQ(Camera2_request_main_wade(s.play, &target, 9, 0), 1);
    frames(1);
    // Applied a second time, the factor would leave 0.86 x 0.86, about 0.74 of the landscape
    // distance.
    EXPECT_NEAR(length(offset()), length(tall_view), 1e-2f);
    EXPECT_NEAR(pitch(offset()), pitch(tall_view), 1e-4f);

    // Started in landscape, turned upright during the crossing.
    upright(false);
    Camera2_change_priority(s.play, 0);
    ASSERT_EQ(Camera2_request_main_normal(s.play, 0, 0), 1);
    frames(200);  // eased back to the landscape view
    // Checks that the easing has ended. The wade takes its offset from the present view, so a
    // remainder would spoil the comparison below.
    ASSERT_NEAR(length(offset()), length(flat_view), 0.1f);
    ASSERT_EQ(Camera2_request_main_wade(s.play, &target, 9, 0), 1);
    // Turned between the request and the first frame: the request saw the landscape view, the
    // frame finds the upright layout and has to adapt the offset.
    upright(true);
    frames(1);
    EXPECT_NEAR(length(offset()), length(tall_view), 0.01f * length(flat_view));
    EXPECT_NEAR(pitch(offset()), pitch(tall_view), 1e-3f);
    const xyz_t o = offset();
    EXPECT_NEAR(std::atan2(o.x, o.z), std::atan2(flat_view.x, flat_view.z), 1e-4f) << "heading kept";
    EXPECT_EQ(cam().now.center.x, target.x);

    g_pc_settings = saved;
    g_pc_window_w = w;
    g_pc_window_h = h;
}

TEST_F(CameraTest, LockKeepsItsSixSettings) {
    s.add(ACTOR_PART_PLAYER, {0, 0, 0});
    Init_Camera2(s.play);
    frames(1);
    const xyz_t centre = {20, 30, 40}, eye = {20, 130, 340};
    // The priority of 3 below must change nothing, and the equal 4 is taken.
    Camera2_change_priority(s.play, 4);
    EXPECT_EQ(Camera2_request_main_lock(s.play, &centre, &eye, 25.0f, 0, 15.0f, 900.0f, 3), 0);
    EXPECT_EQ(cam().main_index, CAMERA2_MODE_NORMAL);
    EXPECT_EQ(Camera2_request_main_lock(s.play, &centre, &eye, 25.0f, 0, 15.0f, 900.0f, 4), 1);
    EXPECT_EQ(cam().main_index, CAMERA2_MODE_LOCK);
    frames(1);
    // A reference, so the checks after the later frames read the view of that moment.
    const View& v = s.play->view;
    EXPECT_EQ(v.eye.y, 130.0f);
    EXPECT_EQ(v.center.z, 40.0f);
    EXPECT_EQ(v.fovy, 25.0f);
    EXPECT_EQ(v.near, 15.0f);
    EXPECT_EQ(v.far, 900.0f);
    // With the morph flag the view eases there.
    Camera2_change_priority(s.play, 0);
    Camera2_request_main_normal(s.play, 0, 0);
    frames(30);
    const xyz_t eye2 = {20, 300, 500};
    // With the flag at 1 the first frame must fall short of the eye's height of 300, and 60 more
    // must bring it within 0.01.
    ASSERT_EQ(Camera2_request_main_lock(s.play, &centre, &eye2, 25.0f, 1, 15.0f, 900.0f, 4), 1);
    frames(1);
    EXPECT_LT(v.eye.y, 300.0f);
    frames(60);
    EXPECT_NEAR(v.eye.y, 300.0f, 0.01);
}

TEST_F(CameraTest, InterpolationPlaysBackToItsStart) {
    s.add(ACTOR_PART_PLAYER, {0, 0, 0});
    Init_Camera2(s.play);
    frames(1);
    const xyz_t start_eye = cam().now.eye;
    const xyz_t centre = {0, 40, -100}, eye = {0, 60, -20};
    ASSERT_EQ(Camera2_request_BuySikimono_WallPaper(s.play, &centre, &eye), 1);
    // The length comes from the constants, and after just that many frames the eye and the centre
    // are exactly at their goal.
    frames(camera2_data.inter_frames);
    EXPECT_EQ(cam().now.eye.z, eye.z);
    EXPECT_EQ(cam().now.center.z, centre.z);
    Camera2_Inter_set_reverse_mode(s.play);
    // Halfway back the eye is strictly between the two ends, which a jump to the start would fail.
    frames(camera2_data.inter_frames / 2);
    EXPECT_GT(cam().now.eye.z, eye.z);
    EXPECT_LT(cam().now.eye.z, start_eye.z);
    // More frames than the way back still needs: the surplus must leave the view at the start and
    // not run past it.
    frames(camera2_data.inter_frames);
    EXPECT_EQ(cam().now.eye.z, start_eye.z) << "back where it started";
}

// The direction is a quarter turn, so the eye ends 150 from the centre along +x: 100 + 150 = 250,
// with z level at 100.
TEST_F(CameraTest, DemoMoveClampsItsRampsAndEndsOnTime) {
    s.add(ACTOR_PART_PLAYER, {0, 0, 0});
    Init_Camera2(s.play);
    frames(1);
    const xyz_t centre = {100, 0, 100};
    const s_xyz dir = {0, 0x4000, 0};  // from +x, level
    struct Case {
        // In the second case the ramps of 40 are longer than the whole move of 10, in the third
        // there are none, and in the last there is no move to divide them by. Hence the check for
        // finite values.
        s32 frames, accel, brake;
    } cases[] = {{20, 5, 5}, {10, 40, 40}, {6, 0, 0}, {0, 3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frames << " " << c.accel << " " << c.brake);
        Camera2_change_priority(s.play, 0);
        ASSERT_EQ(Camera2_request_main_demo_fromNowPos(s.play, &centre, &dir, 2, 150.0f, c.frames, c.accel, c.brake), 1);
        // The eye must not move backwards at any point. Each later case starts where the one
        // before ended, so there it has to hold its place; the 0.001 allows for rounding.
        f32 last = cam().now.eye.x;
        for (s32 f = 0; f < c.frames; f++) {
            frames(1);
            EXPECT_TRUE(std::isfinite(cam().now.eye.x));
            EXPECT_GE(cam().now.eye.x, last - 1e-3f) << "frame " << f;
            last = cam().now.eye.x;
        }
        // A move of no frames still needs one call of the camera to arrive.
        if (c.frames == 0) frames(1);
        EXPECT_NEAR(cam().now.eye.x, 250.0f, 1e-3);
        EXPECT_NEAR(cam().now.eye.z, 100.0f, 1e-3);
        EXPECT_EQ(cam().now.center.x, 100.0f);
    }
}

TEST_F(CameraTest, ViewsThatCannotBeLookedAtKeepThePreviousOne) {
    s.add(ACTOR_PART_PLAYER, {0, 0, 0});
    Init_Camera2(s.play);
    frames(1);
    // A copy, not a reference, as the live view is what it is compared with.
    const View before = s.play->view;
    const xyz_t centre = {5, 5, 5};
    // An eye on the point it looks at leaves no direction, and the other two are not finite. No
    // view matrix can be built from any of them.
    const xyz_t bad[] = {{5, 5, 5}, {NAN, 0, 0}, {INFINITY, 1, 1}};
    for (const xyz_t& eye : bad) {
        Camera2_change_priority(s.play, 0);
        // The request itself is taken. The view is judged only when it is about to be published,
        // so the last good one stays on screen for as long as the bad one lasts.
        ASSERT_EQ(Camera2_request_main_simple(s.play, &eye, &centre, 0, 1, 0), 1);
        frames(3);
        EXPECT_EQ(s.play->view.eye.x, before.eye.x);
        EXPECT_EQ(s.play->view.eye.z, before.eye.z);
        EXPECT_EQ(s.play->view.center.x, before.center.x);
    }
    const xyz_t nan_target = {NAN, 0, 0};
    // The wade judges at once and refuses. Priority 50 is above anything required here, so the
    // refusal is due to the target.
    EXPECT_EQ(Camera2_request_main_wade(s.play, &nan_target, 50, 10), 0) << "a non-finite crossing target is refused";
}

TEST_F(CameraTest, TalkCullingHidesActorsInTheStripOnly) {
    Actor* player = s.add(ACTOR_PART_PLAYER, {0, 0, 0});
    Actor* speaker = s.add(ACTOR_PART_NPC, {40, 0, 0});
    Init_Camera2(s.play);
    frames(1);
    EXPECT_EQ(Camera2_CheckCullingMode(), 0) << "the normal camera hides nothing";
    ASSERT_EQ(Camera2_request_main_talk(s.play, player, speaker, 3), 1);
    frames(1);
    EXPECT_EQ(Camera2_CheckCullingMode(), 0) << "not before the talk camera is there";
    // Gives the talk camera time to arrive. Hiding starts only then, as the earlier check after
    // one frame shows.
    frames(60);
    ASSERT_EQ(Camera2_CheckCullingMode(), 1);
    const xyz_t eye = cam().now.eye;
    // Halfway between the talkers at x 0 and x 40.
    const xyz_t mid = {20, 0, 0};
    // Points along the strip from the eye to the talkers' midpoint.
    auto along = [&](f32 t, f32 side) {
        const f32 dx = mid.x - eye.x, dz = mid.z - eye.z;
        const f32 len = std::sqrt(dx * dx + dz * dz);
        return xyz_t{eye.x + dx * t + (dz / len) * side, 0, eye.z + dz * t - (dx / len) * side};
    };
    // The strip reaches this far to either side. With a margin of 65 the limit is 40 + 65 = 105
    // and the point at 100 is inside; with 60 it is 100 and the point at 101 is outside. The
    // margin does not bring in the point behind the eye.
    const f32 half = 40.0f;  // the talkers' separation
    struct Case {
        const char* name;
        f32 t, side, margin;
        s32 inside;
    } cases[] = {
        {"middle of the strip", 0.5f, 0.0f, 0.0f, 1},
        {"at the edge", 0.5f, half - 0.5f, 0.0f, 1},
        {"just outside", 0.5f, half + 1.0f, 0.0f, 0},
        {"outside, within a tree's margin", 0.5f, half + 60.0f, 65.0f, 1},
        {"outside an insect's margin", 0.5f, half + 61.0f, 60.0f, 0},
        {"behind the eye", -0.2f, 0.0f, 65.0f, 0},
        {"beyond the talkers", 1.3f, 0.0f, 0.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const xyz_t p = along(c.t, c.side);
        EXPECT_EQ(Camera2_CheckEnterCullingArea(p.x, p.z, c.margin), c.inside);
    }
    // The actor pass: the one in the strip is hidden, the talkers and the
    // one outside are not, nor the field's drawer of the ground, which
    // stands above the player's place in the strip (hidden, the floor
    // behind the talkers would draw black).
    const xyz_t in = along(0.5f, 0.0f), out = along(0.5f, half + 200.0f);
    Actor* blocker = s.add(ACTOR_PART_BG, in);
    Actor* aside = s.add(ACTOR_PART_BG, out);
    Actor* ground = s.add(ACTOR_PART_FG, {in.x, 1000.0f, in.z});
    // Stands at the same place as the blocker and must be hidden, so the exception made for the
    // field's part does not extend to the next one.
    Actor* tool = s.add(ACTOR_PART_ITEM, in);  // the part right after the field's
    speaker->world.position = {40, 0, 0};
    // The marks are set while the camera is processed, so the new actors need a frame before they
    // can be checked.
    frames(1);
    EXPECT_EQ(blocker->talk_hidden, 1);
    EXPECT_EQ(tool->talk_hidden, 1);
    EXPECT_EQ(aside->talk_hidden, 0);
    EXPECT_EQ(ground->talk_hidden, 0);
    EXPECT_EQ(player->talk_hidden, 0);
    EXPECT_EQ(speaker->talk_hidden, 0);
    // Back to the normal camera: cleared the next frame.
    Camera2_change_priority(s.play, 0);
    // The priority had to be released first, as the talk had been taken with 3 and this request
    // comes with 0.
    Camera2_request_main_normal(s.play, 0, 0);
    frames(1);
    EXPECT_EQ(blocker->talk_hidden, 0);
    EXPECT_EQ(Camera2_CheckCullingMode(), 0);
    // The same point was inside while the talk lasted. Outside that mode the answer is 0 whatever
    // the margin.
    EXPECT_EQ(Camera2_CheckEnterCullingArea(in.x, in.z, 65.0f), 0);
}

TEST_F(CameraTest, AStripOfNoLengthHidesNothing) {
    s.add(ACTOR_PART_PLAYER, {0, 0, 0});
    Init_Camera2(s.play);
    frames(1);
    // Looking straight down on the point.
    const xyz_t eye = {0, 300, 0}, centre = {0, 0, 0};
    ASSERT_EQ(Camera2_request_main_simple(s.play, &eye, &centre, 0, 1, 0), 1);
    frames(40);
    ASSERT_EQ(Camera2_CheckCullingMode(), 1);
    EXPECT_EQ(Camera2_CheckEnterCullingArea(0, 0, 65.0f), 0);
    EXPECT_EQ(Camera2_CheckEnterCullingArea(10, 10, 65.0f), 0);
}

TEST_F(CameraTest, GettersAroundTheCamerasLife) {
    const xyz_t zero = {0, 0, 0};
    // The pointer must not be null either: without a camera the getters lend a zero vector, so
    // callers can read through the result unchecked.
    auto is_zero = [&](const xyz_t* p) { return p != nullptr && p->x == zero.x && p->y == zero.y && p->z == zero.z; };
    // Before Init_Camera2 there is no live camera.
    EXPECT_EQ(getCamera2AngleY(nullptr), 0);
    EXPECT_TRUE(is_zero(Camera2_getCenterPos_p(nullptr)));
    EXPECT_TRUE(is_zero(Camera2_getEyePos_p()));
    EXPECT_TRUE(is_zero(Camera2_getMicPos_p(nullptr)));
    EXPECT_EQ(Camera2_CheckCullingMode(), 0);
    EXPECT_EQ(Camera2NormalState_get(nullptr), 4096);

    s.add(ACTOR_PART_PLAYER, {70, 0, 90});
    Init_Camera2(s.play);
    frames(1);
    // Compares addresses, not values: callers get the camera's own fields and see each later frame
    // through the same pointer.
    EXPECT_EQ(Camera2_getCenterPos_p(nullptr), &cam().now.center) << "a null game is the live camera";
    EXPECT_EQ(Camera2_getCenterPos_p(&s.play->game), &cam().now.center);
    EXPECT_EQ(Camera2_getEyePos_p(), &cam().now.eye);
    EXPECT_EQ(Camera2_getMicPos_p(&s.play->game), &cam().mic);
    EXPECT_EQ(Camera2_getMicPos_p(nullptr)->x, 70.0f);
    EXPECT_EQ(getCamera2AngleY(nullptr), cam().angle_y);

    // The museum's heading and tilt bits.
    EXPECT_EQ(Camera2NormalState_get(s.play), 4096) << "outside scenes 38 and 39";
    s.play->scene_no = 38;
    const struct {
        s32 h, t, settle_frames, state;
    } states[] = {{1, 1, 40, 0x02 | 0x80}, {0, 2, 40, 0x01 | 0x100}, {2, 0, 0, 0x20 | 0x200}};
    for (const auto& c : states) {
        cam().normal_index[0] = c.h;
        cam().normal_index[1] = c.t;
        frames(1 + c.settle_frames);
        EXPECT_EQ(Camera2NormalState_get(s.play), c.state) << c.h << " " << c.t;
    }
    // Still in scene 38, so it is the mode alone that brings back 4096.
    Camera2_request_main_item(s.play, 1);
    frames(1);
    EXPECT_EQ(Camera2NormalState_get(s.play), 4096) << "only the normal mode";
    EXPECT_EQ(Camera2_Check_main_index(s.play, CAMERA2_MODE_ITEM), 1);

    // After the play scene's cleanup the getters answer nothing again.
    Camera2_cleanup(s.play);
    EXPECT_EQ(getCamera2AngleY(nullptr), 0);
    EXPECT_TRUE(is_zero(Camera2_getCenterPos_p(nullptr)));
    EXPECT_TRUE(is_zero(Camera2_getEyePos_p()));
    // The camera lies inside the play scene and ends with it, so a pointer into it must not be
    // handed out any more.
    EXPECT_NE(Camera2_getMicPos_p(nullptr), &cam().mic);
}

}  // namespace
