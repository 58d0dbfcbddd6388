// Movement helpers and actor shadows.
#include "actor_fixture.h"
#include "field_builder.h"
#include "collision/m_actor_shadow.h"
#include "frame/m_gfx_buf.h"
#include "collision/m_roll_lib.h"
#include "actor/field_actors/ac_snowman.h"
#include "graphics/sys_matrix.h"

#include <cmath>

using namespace actor_test;
using namespace terrain_test;

// Answers where NPCs may stand through a wrapper: with an answer set, it
// takes the call.
s32 (*npc_set_answer)(s32, s32, s32, s32) = nullptr;
// These names pair with the linker's --wrap option: calls to the mangled _Z16mNpc_CheckNpcSetiiii
// land in __wrap_, and __real_ reaches the function itself. extern "C" keeps them from being
// mangled again. The iiii encodes the four int parameters, so a change of signature needs new
// names here.
extern "C" s32 __real__Z16mNpc_CheckNpcSetiiii(s32, s32, s32, s32);
extern "C" s32 __wrap__Z16mNpc_CheckNpcSetiiii(s32 bx, s32 bz, s32 ux, s32 uz) {
    return npc_set_answer != nullptr ? npc_set_answer(bx, bz, ux, uz)
                                           : __real__Z16mNpc_CheckNpcSetiiii(bx, bz, ux, uz);
}

namespace {

class RollLib : public PlayFixture {
protected:
    void TearDown() override {
        // The answer and the snowball position are global and would carry over into later tests.
        npc_set_answer = nullptr;
        common_data.snowball_pos = {0, 0, 0};
        PlayFixture::TearDown();
    }
    Actor plain_{};
};

// Heading 0 is +z and 0x4000, a quarter turn, is +x. Height plays no part: {0, 5, 3} has speed 3,
// and the way back leaves the 7 in y alone.
TEST_F(RollLib, SpeedsAndHeadings) {
    struct {
        xyz_t v;
        f32 speed;
        u16 angle;
    } cases[] = {{{1, 0, 0}, 1.0f, 0x4000}, {{0, 0, -2}, 2.0f, 0x8000}, {{0, 5, 3}, 3.0f, 0}};
    for (const auto& c : cases) {
        f32 s;
        s16 a;
        mRlib_spdXZ_to_spdF_Angle(&c.v, &s, &a);
        EXPECT_FLOAT_EQ(s, c.speed);
        EXPECT_EQ((u16)a, c.angle);
        xyz_t back = {0, 7, 0};
        mRlib_spdF_Angle_to_spdXZ(&back, &s, &a);
        EXPECT_NEAR(back.x, c.v.x, 1e-4f);
        EXPECT_NEAR(back.z, c.v.z, 1e-4f);
        EXPECT_EQ(back.y, 7.0f);
    }
}

TEST_F(RollLib, ASteepStationStepBecomesAWall) {
    FieldBuilder field(1, 1);
    field.set(2, 2, unit(7, 0, 2, 0, 0, 2));  // the up triangle rises 20 over 20: 45 degrees
    field.set(4, 2, unit(7, 0, 1, 0, 0, 1));  // about 27 degrees
    // Units are 40 wide, so this lies in unit (2, 2), which runs from 80 to 120 on both axes. The
    // wall puts the actor at its far edge, z = 120.
    plain_.world.position = {100, 0, 85};
    mRlib_Station_step_modify_to_wall(&plain_);
    EXPECT_EQ(plain_.bg_check.result & 0xC0u, 0xC0u);
    EXPECT_EQ((plain_.bg_check.result >> 11) & 7u, 1u);
    EXPECT_EQ(plain_.world.position.z, 120.0f);
    Actor gentle{};
    gentle.world.position = {180, 0, 85};
    mRlib_Station_step_modify_to_wall(&gentle);
    EXPECT_EQ(gentle.bg_check.result, 0u);
    EXPECT_EQ(gentle.world.position.z, 85.0f);
}

TEST_F(RollLib, PlacementTriesNeighboursInsideTheBlockOnly) {
    FieldBuilder field(1, 1);
    // Refuses only unit (0, 0), where the actor stands, so the search must move on. It settles on
    // the centre of unit (1, 1), 40 + 20 = 60, and keeps the height.
    npc_set_answer = [](s32, s32, s32 ux, s32 uz) -> s32 { return !(ux == 0 && uz == 0); };
    plain_.world.position = {10, 5, 10};  // unit 0 of the block
    EXPECT_EQ(mRlib_Set_Position_Check(&plain_), 1);
    EXPECT_EQ(plain_.world.position.x, 60.0f) << "(1, 1): (0, 1) and (1, 0) are out of range";
    EXPECT_EQ(plain_.world.position.z, 60.0f);
    EXPECT_EQ(plain_.world.position.y, 5.0f);
    npc_set_answer = [](s32, s32, s32, s32) -> s32 { return 0; };
    EXPECT_EQ(mRlib_Set_Position_Check(&plain_), 0);
    // Only while the player crosses blocks does a height gap move anyone.
    EXPECT_EQ(mRlib_HeightGapCheck_And_ReversePos(&plain_), 1);
}

TEST_F(RollLib, HolesTiltTheGroundTowardTheirCentre) {
    FieldBuilder field(1, 1);
    field.item(2, 2, 17).item(3, 2, 0xFE1C);
    // This is 10 to the +x side of the hole centre at (100, 100), hence d = 10 and heading 0x4000.
    // The tilt is 10 * 90 * 0.0325 = 29.25 degrees, and 182.04445 = 65536 / 360 turns it into the
    // s16 angle 5324.
    plain_.world.position = {110, 0, 100};
    xyz_t n;
    f32 d;
    s16 heading, tilt;
    EXPECT_EQ(mRlib_Get_ground_norm_inHole(&plain_, &n, &d, &heading, &tilt, 1.0f), 1);
    EXPECT_FLOAT_EQ(d, 10.0f);
    EXPECT_EQ(heading, 0x4000);
    EXPECT_EQ(tilt, (s16)(s32)(10.0f * 90.0f * 0.0325f * 182.04445f));
    EXPECT_LT(n.y, 0.0f);
    plain_.world.position = {150, 0, 100};  // 0xFE1C is a hole column, not a hole item here
    EXPECT_EQ(mRlib_Get_ground_norm_inHole(&plain_, &n, &d, &heading, &tilt, 1.0f), 0);
    EXPECT_EQ(d, 0.0f);
}

TEST_F(RollLib, SnowmenAndSnowballs) {
    xyz_t edge = {40, 0, 0}, in = {39.9f, -39.9f, 0};
    EXPECT_EQ(mRlib_PSnowmanTouchCheck(&edge), 0);
    EXPECT_EQ(mRlib_PSnowmanTouchCheck(&in), 1);

    s16 swing_angle = 123;
    Matrix_push();
    mRlib_PSnowmanBreakNeckSwing(&swing_angle, 20.0f, 1.0f);
    EXPECT_EQ(swing_angle, 123) << "a swing of exactly 20 does nothing";
    mRlib_PSnowmanBreakNeckSwing(&swing_angle, 21.0f, 1.0f);
    EXPECT_EQ(swing_angle, 123 + 420);
    Matrix_pull();

    Snowman_actor ball{};
    ball.actor.id = 27;
    ball.actor.world.position = {100, 0, 100};
    // The list borrows a local object, which must be taken off again before the test returns, or
    // the list would point at a dead object.
    play()->actor_info.list[ACTOR_PART_BG].head = &ball.actor;
    struct {
        f32 size, dist;
        // The reach lies at about 29 for size 0 and 38 for size 1.
        s32 near;
    } cases[] = {{0.0f, 28.9f, 1}, {0.0f, 29.1f, 0}, {1.0f, 37.9f, 1}, {1.0f, 38.1f, 0}};
    for (const auto& c : cases) {
        ball.size_ratio = c.size;
        xyz_t p = {100 + c.dist, 0, 100};
        EXPECT_EQ(mRlib_snowman_ball_unit_check_from_pos(play(), &p), c.near) << c.size << " " << c.dist;
    }
    play()->actor_info.list[ACTOR_PART_BG].head = nullptr;
    // With no ball in the list, the position in common_data is checked instead, with a reach of
    // about 39.
    common_data.snowball_pos = {300, 0, 300};
    xyz_t near = {338.9f, 0, 300}, far = {339.1f, 0, 300};
    EXPECT_EQ(mRlib_snowman_ball_unit_check_from_pos(play(), &near), 1);
    EXPECT_EQ(mRlib_snowman_ball_unit_check_from_pos(play(), &far), 0);
}

// ---------------------------------------------------------------- shadows

class Shadows : public PlayFixture {
protected:
    void TearDown() override {
        common_data.time.now_sec = 0;
        PlayFixture::TearDown();
    }
    // The records written to the shadow buffer since the frame began.
    std::vector<Gfx> shadow_records() {
        // Copies the records from the start of the buffer to its current head. Nothing is taken
        // out, so a later call returns the earlier records too, and callers note the size before a
        // draw to find its own.
        Graph* g = play()->game.graph;
        Gfx* start = g->shadow_start;
        Gfx* end = THA_GA_getHeadPtr(gfx_buf_shadow(g));
        return std::vector<Gfx>(start, end);
    }
};

// A full turn is 65536, so 8192 is 45 degrees. Between 2:00 and 4:00 the angle changes sign, from
// -4096 to 8192.
TEST_F(Shadows, TimeOfDayTurnsTheShadow) {
    struct {
        s32 sec;
        s16 angle;
    } cases[] = {{4 * 3600, 8192}, {12 * 3600, 0}, {0, 0}, {20 * 3600, 8192}, {2 * 3600, -4096}};
    for (const auto& c : cases) {
        common_data.time.now_sec = c.sec;
        ShadowInfo info{};
        play()->kankyo.shadow_alpha = 77;
        mActorShadow_GetTimeAngleY_TimeAlpha(&info, play());
        EXPECT_EQ(info.time_angle_y, c.angle) << c.sec;
        EXPECT_EQ(info.time_alpha, 77.0f);
    }
}

TEST_F(Shadows, HeightFadesAndShrinksTheShadow) {
    struct {
        f32 h, allowance, rate, scale;
    } cases[] = {{0, 1, 1.0f, 1.0f}, {101.5f, 1, 0.0f, 0.6f}, {50.5f, 1, 0.5f, 0.8f}, {200, 150, 0.2f, 0.68f}};
    for (const auto& c : cases) {
        ShadowInfo info{};
        info.position.y = c.h;
        mActorShadow_GetDistanceRate(&info, c.allowance);
        EXPECT_NEAR(info.distance_rate, c.rate, 1e-5f) << c.h;
        EXPECT_NEAR(info.distance_scale, c.scale, 1e-5f) << c.h;
    }
    // The limit is a ceiling for a positive step and a floor for a negative one: 20 + 13 = 33 is
    // cut to 28, then 28 - 13 = 15 stays above 0.
    s32 v = 20;
    mActorShadow_OperateScrollLimit(&v, 13, 28);
    EXPECT_EQ(v, 28);
    mActorShadow_OperateScrollLimit(&v, -13, 0);
    EXPECT_EQ(v, 15);
    mActorShadow_OperateScrollLimit(&v, 0, 28);
    EXPECT_EQ(v, 15);
}

TEST_F(Shadows, OutdoorAndIndoorListsInTheShadowBuffer) {
    FieldBuilder field(1, 1);
    common_data.time.now_sec = 12 * 3600;
    play()->kankyo.shadow_alpha = 200;
    play()->kankyo.base_light.shadow_color[0] = 10;
    play()->kankyo.base_light.shadow_color[1] = 20;
    play()->kankyo.base_light.shadow_color[2] = 30;
    Actor* a = make(FAKE_BG);
    ASSERT_NE(a, nullptr);
    a->world.position = {100, 0, 100};
    Shape_Info_init(a, 0, mAc_ActorShadowCircle, 19, 19);
    a->shape_info.shadow_alpha_rate = 2.0f;  // stored back clamped
    size_t before = shadow_records().size();
    mAc_ActorShadowCircle(a, nullptr, play());
    std::vector<Gfx> out = shadow_records();
    ASSERT_GT(out.size(), before);
    EXPECT_EQ(a->shape_info.shadow_alpha_rate, 1.0f);
    bool prim = false, outdoor = false, seg8 = false;
    for (const Gfx& g : out) {
        u32 w0 = (u32)g.w0;
        if (w0 == 0xFA0000FFu) {
            prim = true;
            EXPECT_EQ((u32)g.w1, (10u << 24) | (20u << 16) | (30u << 8) | (u32)(s32)(200 * 0.75f));
        }
        if (w0 == 0xDB060020u) seg8 = true;
        if ((w0 >> 24) == 0xDE && g.w1 == gfx_addr(ef_shadow_out_modelT)) outdoor = true;
    }
    EXPECT_TRUE(prim);
    EXPECT_TRUE(seg8);
    EXPECT_TRUE(outdoor);

    field.id(0x1000);
    before = shadow_records().size();
    mAc_ActorShadowCircle(a, nullptr, play());
    out = shadow_records();
    bool indoor = false;
    // Starts at before, since the outdoor records, with their segment 8 write, are still in the
    // buffer.
    for (size_t i = before; i < out.size(); i++) {
        u32 w0 = (u32)out[i].w0;
        // Indoors the alpha is scaled by a further 0.7, from 150 to 105.
        if (w0 == 0xFA0000FFu) { EXPECT_EQ((u32)out[i].w1 & 0xFF, (u32)(s32)(200 * 0.75f * 0.7f)); }
        if ((w0 >> 24) == 0xDE && out[i].w1 == gfx_addr(ef_shadow_in_modelT)) indoor = true;
        EXPECT_NE(w0, 0xDB060020u) << "no scroll indoors";
    }
    EXPECT_TRUE(indoor);

    // With the shadow off nothing is drawn, but the position is reset.
    xyz_t elsewhere = {1, 2, 3};
    // Points the shadow at a local. The draw call must put it back on the actor's position even
    // when it draws nothing, or the pointer would outlive elsewhere.
    mActorShadow_SetForceShadowPos(a, &elsewhere);
    a->shape_info.shadow_on = 0;
    before = shadow_records().size();
    mAc_ActorShadowCircle(a, nullptr, play());
    EXPECT_EQ(shadow_records().size(), before);
    EXPECT_EQ(a->shape_info.shadow_pos, &a->world.position);
}

}  // namespace
