// The player against the world it walks in: the stick's direction turned by
// the live camera, and the uphill slowing on ground laid out unit by unit.
#include "player_rig.h"

#include "field_builder.h"
#include "camera_events/m_camera2.h"
#include "collision/m_collision_bg.h"
#include "services/m_lib.h"

#include <cmath>

using namespace player_rig;

namespace {

constexpr double kTurn = 2.0 * 3.14159265358979323846 / 65536.0;

s32 angle_diff(s32 a, s32 b) { return static_cast<s16>(a - b); }

// ---- the stick's direction in the world -------------------------------------------------
class PlayerWorldAngle : public Rig {
protected:
    void SetUp() override {
        Rig::SetUp();
        camera2_data = camera2_data_default;
        camera2_data.ease = 1.0f;  // each turn of the camera lands in one frame
    }
    void TearDown() override {
        Camera2_cleanup(play());
        camera2_data = camera2_data_default;
        Rig::TearDown();
    }
};

TEST_F(PlayerWorldAngle, StickFollowsTheLiveCameraAsItTurns) {
    ASSERT_NE(make_player(0, {100.0f, 0.0f, 100.0f}), nullptr);
    Init_Camera2(play());
    Game* game = &play()->game;

    // Stick angles are counter-clockwise from the right: 0 right, 0x4000 up.
    const s16 sticks[] = {0, 0x4000, static_cast<s16>(0x8000), static_cast<s16>(0xC000), 0x1800};
    const f32 yaws[] = {0.0f, 90.0f, 180.0f, 270.0f, 35.0f};
    s32 cams[5], worlds[5][5];
    for (s32 y = 0; y < 5; y++) {
        camera2_data.yaw_deg = yaws[y];
        Camera2_process(play());
        const s32 cam = getCamera2AngleY(game);
        cams[y] = cam;
        // The camera's forward and right on the ground.
        const xyz_t eye = *Camera2_getEyePos_p(game), centre = *Camera2_getCenterPos_p(game);
        const double fx = centre.x - eye.x, fz = centre.z - eye.z, fl = std::hypot(fx, fz);
        ASSERT_GT(fl, 1.0);
        const double rx = -fz / fl, rz = fx / fl;  // forward x up
        for (s32 s = 0; s < 5; s++) {
            SCOPED_TRACE(testing::Message() << "yaw " << yaws[y] << " stick " << sticks[s]);
            gamePT->mcon.angle = sticks[s];
            const s32 world = Player_actor_Get_ControllerAngle(game);
            worlds[y][s] = world;
            EXPECT_EQ(world, static_cast<s16>(sticks[s] + cam + 0xC000));
            // The stick read in the camera's frame: up walks away from the
            // camera, right walks to the screen's right.
            const double c = std::cos(sticks[s] * kTurn), sn = std::sin(sticks[s] * kTurn);
            const double want_x = rx * c + fx / fl * sn, want_z = rz * c + fz / fl * sn;
            const double dot = std::sin(world * kTurn) * want_x + std::cos(world * kTurn) * want_z;
            EXPECT_GT(dot, std::cos(0.2 * 3.14159265358979323846 / 180.0));
        }
    }
    // Turning the camera a quarter turn at a time turns every stick direction
    // by exactly the camera's own turn.
    for (s32 y = 1; y < 4; y++) {
        const s32 turn = angle_diff(cams[y], cams[0]);
        EXPECT_LE(std::abs(angle_diff(turn, -0x4000 * y)), 2) << "camera turn " << turn;
        for (s32 s = 0; s < 5; s++) EXPECT_EQ(angle_diff(worlds[y][s], worlds[0][s]), turn);
    }
}

// ---- uphill slowing ----------------------------------------------------------------------
using terrain_test::FieldBuilder;
using terrain_test::flat;
using terrain_test::unit;

class PlayerSlope : public Rig {
protected:
    void SetUp() override {
        Rig::SetUp();
        mCoBG_InitMoveBgData();
    }
};

TEST_F(PlayerSlope, UphillSpeedFactorIsOnePlusTheRiseSquared) {
    Player_actor* p = make_player(0, {20.0f, 0.0f, 20.0f});
    ASSERT_NE(p, nullptr);
    struct Ground {
        const char* name;
        u32 word;
        f64 rise_x, rise_z;  // rise per unit of travel along +x and +z
    };
    const Ground grounds[] = {
        {"flat", flat(7, 3), 0.0, 0.0},
        {"rising along +x", unit(7, 1, 0, 0, 2, 2), 0.5, 0.0},
        {"rising along -z", unit(7, 2, 4, 0, 0, 4), 0.0, -1.0},
        {"rising along +x+z", unit(7, 2, 0, 2, 4, 2), 0.5, 0.5},
    };
    FieldBuilder field(1, 1);
    for (s32 g = 0; g < 4; g++) field.set(3 + 2 * g, 4, grounds[g].word);

    const s16 facings[] = {0,
                           0x2000,
                           0x4000,
                           0x6000,
                           static_cast<s16>(0x8000),
                           static_cast<s16>(0xA000),
                           static_cast<s16>(0xC000),
                           static_cast<s16>(0xE000),
                           0x1234};
    for (s32 g = 0; g < 4; g++) {
        const xyz_t centre = {40.0f * (3 + 2 * g) + 20.0f, 0.0f, 40.0f * 4 + 20.0f};
        p->actor.world.position = centre;
        p->actor.world.position.y = mCoBG_GetBgY_AngleS_FromWpos(nullptr, centre, 0.0f);
        for (const s16 a : facings) {
            SCOPED_TRACE(testing::Message() << grounds[g].name << ", facing " << a);
            p->actor.world.angle.y = a;
            const f64 dx = std::sin(a * kTurn), dz = std::cos(a * kTurn);
            const f64 rise = grounds[g].rise_x * dx + grounds[g].rise_z * dz;
            // The ground itself rises as the row says, a step either side.
            const f32 step = 8.0f;
            const xyz_t ahead = {centre.x + step * (f32)dx, 0.0f, centre.z + step * (f32)dz};
            const xyz_t behind = {centre.x - step * (f32)dx, 0.0f, centre.z - step * (f32)dz};
            const f64 measured = (mCoBG_GetBgY_AngleS_FromWpos(nullptr, ahead, 0.0f) -
                                  mCoBG_GetBgY_AngleS_FromWpos(nullptr, behind, 0.0f)) /
                                 (2.0 * step);
            ASSERT_NEAR(measured, rise, 1e-3);

            const f32 factor = Player_actor_Culc_over_speed_normalize_NoneZero(p, &p->actor.world.position);
            if (rise > 1e-3) {
                EXPECT_NEAR(factor, 1.0 + rise * rise, 1e-4 * (1.0 + rise * rise));
            } else {
                EXPECT_EQ(factor, 1.0f) << "flat, across or downhill";
            }
        }
    }
}

}  // namespace
