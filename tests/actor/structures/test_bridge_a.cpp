// The diagonal bridge on the structure bench: the ground it lays for each
// diagonal (a corner at the bank's height raised like the deck), where a
// running player starts the sway, the sway settling exactly back to rest,
// and the boards' blend between base pose and animation.
#include "building_rig.h"

#include "actor/structures/ac_bridge_a.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"

using namespace structure_bench;
using namespace building_rig;

namespace {

cKF_Animation_R sway = {bench_anime_flags, nullptr, nullptr, bench_anime_const, 0, 40};
constexpr s32 kUx = 20, kUz = 20;

class DiagonalBridge : public BuildingBench {
protected:
    void SetUp() override {
        BuildingBench::SetUp();
        shaped_[0] = aBridgeA_skeleton[0];
        shaped_[1] = aBridgeA_skeleton[1];
        swayed_[0] = aBridgeA_anime[0];
        swayed_[1] = aBridgeA_anime[1];
        aBridgeA_skeleton[0] = aBridgeA_skeleton[1] = &bench_skeleton[0];
        aBridgeA_anime[0] = aBridgeA_anime[1] = &sway;
    }
    void TearDown() override {
        aBridgeA_skeleton[0] = shaped_[0];
        aBridgeA_skeleton[1] = shaped_[1];
        aBridgeA_anime[0] = swayed_[0];
        aBridgeA_anime[1] = swayed_[1];
        BuildingBench::TearDown();
    }
    // The skeletons and sways the bridge has before any test puts its own.
    cKF_Skeleton_R* shaped_[2] = {};
    cKF_Animation_R* swayed_[2] = {};
};

bool calls(const std::vector<Gfx>& list, const void* dl) {
    for (const Gfx& g : list) {
        if (g.w0 == 0xDE000000u && g.w1 == gfx_addr(dl)) return true;
    }
    return false;
}

u64 rec_value(u8 attr, s8 c, s8 a, s8 b, s8 d, s8 e, u8 slate) {
    const struct mCoBG_unit_offset r = {attr, {c, a, b, d, e}, slate};
    return aSTR_unit_offset_value(&r);
}

TEST_F(DiagonalBridge, GroundOfEachDiagonal) {
    const u64 deck = rec_value(31, 4, 4, 4, 4, 4, 0), keep = rec_value(31, 0, 0, 0, 0, 0, 0);
    const u64 r1 = rec_value(27, 4, 0, 4, 4, 4, 1), r2 = rec_value(28, 4, 4, 0, 4, 4, 1);
    const u64 r3 = rec_value(29, 4, 4, 4, 0, 4, 1), r4 = rec_value(30, 4, 4, 4, 4, 0, 1);
    struct Unit {
        s32 dx, dz;
        u64 value;
    };
    const struct {
        u16 item;
        s16 angle;
        std::vector<Unit> units;
    } cases[] = {
        {aBridgeA_ITEM, 0, {{0, 0, deck}, {0, -1, r1}, {-1, 0, r1}, {1, 0, r3}, {0, 1, r3}, {1, -1, keep}, {-1, 1, deck}}},
        {aBridgeA_ITEM2, (s16)0xC000,
         {{0, 0, deck}, {0, -1, r4}, {1, 0, r4}, {-1, 0, r2}, {0, 1, r2}, {-1, -1, keep}, {1, 1, deck}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        rec().clear();
        // The corner units: one low in the river, the other at the bank's height.
        field_->keep(kUx, kUz, 4);
        field_->keep(kUx + 1, kUz - 1, 1);
        field_->keep(kUx - 1, kUz + 1, 4);
        field_->keep(kUx - 1, kUz - 1, 1);
        field_->keep(kUx + 1, kUz + 1, 4);
        Structure_actor* s = build(c.item, kUx, kUz);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->actor.shape_info.rot.y, c.angle);
        const xyz_t w = s->actor.world.position;
        ASSERT_EQ(rec().offsets.size(), 7u);
        for (size_t i = 0; i < 7; i++) {
            SCOPED_TRACE(i);
            EXPECT_FLOAT_EQ(rec().offsets[i].pos.x, w.x + 40.0f * c.units[i].dx);
            EXPECT_FLOAT_EQ(rec().offsets[i].pos.z, w.z + 40.0f * c.units[i].dz);
            EXPECT_EQ(rec().offsets[i].value, c.units[i].value);
            if (i != 0) { EXPECT_EQ(item_at(kUx + c.units[i].dx, kUz + c.units[i].dz), 0xFFFF); }
        }
        move(s);
        EXPECT_EQ(item_at(kUx, kUz), aBridgeA_DOOR_ITEM);
        Actor_info_delete(info(), &s->actor, play());
    }
}

TEST_F(DiagonalBridge, RunningAlongItStartsTheSway) {
    for (u16 item : {aBridgeA_ITEM, aBridgeA_ITEM2}) {
        Structure_actor* s = build(item, kUx, kUz);
        ASSERT_NE(s, nullptr);
        const xyz_t w = s->actor.world.position;
        // (u, v) in the bridge's own axes; v along its length.
        const struct {
            f32 u, v, speed;
            bool sways;
        } cases[] = {
            {0.0f, 0.0f, 4.0f, true},   {0.0f, 79.0f, 4.0f, true},  {0.0f, -79.0f, 4.0f, true},
            {0.0f, 80.0f, 4.0f, false}, {0.0f, -80.0f, 4.0f, false}, {39.0f, 0.0f, 4.0f, true},
            {-39.0f, 0.0f, 4.0f, true}, {40.0f, 0.0f, 4.0f, false}, {-40.0f, 0.0f, 4.0f, false},
            {0.0f, 0.0f, 0.13f, false}, {0.0f, 0.0f, 0.14f, true},  {0.0f, 0.0f, 0.0f, false},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << item << " " << c.u << " " << c.v << " " << c.speed);
            s->fvalue0 = s->fvalue1 = 0.0f;
            // Inverse of the bridge's axes: u = dz + dx, v = dx - dz (the other
            // diagonal: u = dx - dz, v = dz + dx).
            const f32 dx = (c.u + c.v) / 2;
            const f32 dz = item == aBridgeA_ITEM ? (c.u - c.v) / 2 : (c.v - c.u) / 2;
            Player_actor* p = player({w.x + dx, w.y, w.z + dz}, 0, 0, c.speed);
            aBridgeA_player_check(s, &p->actor);
            EXPECT_EQ(s->fvalue1 > 0.0f, c.sways);
            if (c.sways) { EXPECT_FLOAT_EQ(s->fvalue0, 0.75f * c.speed); }
        }
        Actor_info_delete(info(), &s->actor, play());
    }
}

// Off the bridge the sway fades: the amount eases to 0 by (0.4 + 0.1 x sway
// speed) x 0.08 of what is left, at most 0.1 and at least 0.01 a frame. On
// it, a player slower than the sway but faster than 0.1 eases speed and
// amount by a tenth (the same bounds) and nothing fades.
TEST_F(DiagonalBridge, TheSwayFadesAndEasesAtItsRates) {
    Structure_actor* s = build(aBridgeA_ITEM, kUx, kUz);
    ASSERT_NE(s, nullptr);
    const xyz_t w = s->actor.world.position;
    const struct {
        const char* what;
        f32 dx, player_speed;
        f32 sway_speed, amount;
        f32 want_speed, want_amount;
    } cases[] = {
        {"off it, still", 200.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f - 0.032f},
        {"off it after a sway of 4", 200.0f, 0.0f, 4.0f, 1.0f, 4.0f, 1.0f - 0.064f},
        {"off it after a sway of 2.5", 200.0f, 0.0f, 2.5f, 0.5f, 2.5f, 0.5f - 0.5f * 0.052f},
        {"off it, a step past 0.1 held to 0.1", 200.0f, 0.0f, 20.0f, 1.0f, 20.0f, 0.9f},
        {"off it, a step under 0.01 made 0.01", 200.0f, 0.0f, 0.0f, 0.1f, 0.0f, 0.09f},
        {"off it, the last of it", 200.0f, 0.0f, 0.0f, 0.004f, 0.0f, 0.0f},
        {"on it, walking slowly: it fades", 0.0f, 0.1f, 1.0f, 1.0f, 1.0f, 1.0f - 0.04f},
        {"on it, slower than the sway", 0.0f, 2.0f, 4.0f, 0.5f, 3.9f, 0.55f},
        {"on it, a little slower", 0.0f, 5.0f, 4.0f, 0.95f, 3.975f, 0.96f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        s->fvalue0 = c.sway_speed;
        s->fvalue1 = c.amount;
        Player_actor* p = player({w.x + c.dx, w.y, w.z}, 0, 0, c.player_speed);
        aBridgeA_player_check(s, &p->actor);
        EXPECT_NEAR(s->fvalue0, c.want_speed, 1e-5f);
        EXPECT_NEAR(s->fvalue1, c.want_amount, 1e-5f);
    }
    Actor_info_delete(info(), &s->actor, play());
}

TEST_F(DiagonalBridge, SettlesExactlyToRest) {
    Structure_actor* s = build(aBridgeA_ITEM, kUx, kUz);
    ASSERT_NE(s, nullptr);
    const xyz_t w = s->actor.world.position;
    Player_actor* p = player(w, 0, 0, 6.0f);
    for (s32 i = 0; i < 20; i++) move(s);
    EXPECT_FLOAT_EQ(s->fvalue1, 1.0f);
    EXPECT_GT(s->keyframe.frame_ctrl.current, 1.0f);
    // A slower player on the deck keeps the sway: speed and amount ease.
    p->actor.speed = 2.0f;
    move(s);
    EXPECT_LT(s->fvalue0, 4.5f);
    EXPECT_GT(s->fvalue0, 1.5f);
    p->actor.world.position.x += 200.0f;
    s32 n = 0;
    while (s->fvalue1 != 0.0f && n < 500) {
        move(s);
        n++;
    }
    ASSERT_LT(n, 500);
    EXPECT_EQ(s->fvalue0, 0.0f);
    EXPECT_EQ(s->keyframe.frame_ctrl.current, 0.0f);
    // A slow walk over it afterwards leaves it at rest.
    p->actor.world.position = w;
    p->actor.speed = 0.1f;
    for (s32 i = 0; i < 10; i++) move(s);
    EXPECT_EQ(s->fvalue1, 0.0f);
}

// Without skeletons of its own from the game data the bridge wears the
// plain bridge shape in every season: once the data fills the counts, the
// deck's model is what it draws, and no other shape's.
TEST_F(DiagonalBridge, WearsTheBridgeShapeUntilTheDataGivesItsOwn) {
    EXPECT_EQ(shaped_[0], &cKF_bs_r_obj_s_bridgeA);
    EXPECT_EQ(shaped_[1], &cKF_bs_r_obj_w_bridgeA);
    // The sways are the game data's objects too, empty until it fills them.
    EXPECT_EQ(swayed_[0], &cKF_ba_r_obj_s_bridgeA);
    EXPECT_EQ(swayed_[1], &cKF_ba_r_obj_w_bridgeA);
    aBridgeA_skeleton[0] = shaped_[0];
    aBridgeA_skeleton[1] = shaped_[1];
    aBridgeA_anime[0] = swayed_[0];
    aBridgeA_anime[1] = swayed_[1];
    cKF_Joint_R* joints = aSTR_shape_joints[aSTR_SHAPE_BRIDGE];
    const cKF_Joint_R root = joints[0];
    joints[0].child_count = 1;
    const struct {
        u8 season;
        cKF_Skeleton_R* skeleton;
    } cases[] = {{0, &cKF_bs_r_obj_s_bridgeA}, {2, &cKF_bs_r_obj_s_bridgeA}, {3, &cKF_bs_r_obj_w_bridgeA}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.season));
        common_data.time.season = c.season;
        const cKF_Skeleton_R unfilled = *c.skeleton;
        c.skeleton->num_joints = 2;
        c.skeleton->num_dl_joints = 1;
        Structure_actor* s = build(aBridgeA_ITEM, kUx, kUz);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->keyframe.skeleton, c.skeleton);
        EXPECT_EQ(c.skeleton->joint_table, joints);
        Graph* g = play()->game.graph;
        const Gfx* o = THA_GA_getHeadPtr(gfx_buf_opaque(g));
        s->actor.draw(&s->actor, play());
        const auto opa = records(o, gfx_buf_opaque(g));
        EXPECT_TRUE(calls(opa, aSTR_shape_model[aSTR_SHAPE_BRIDGE]));
        EXPECT_FALSE(calls(opa, aSTR_shape_model[aSTR_SHAPE_HOUSE]));
        EXPECT_FALSE(calls(opa, aSTR_shape_model[aSTR_SHAPE_MY_HOUSE]));
        Actor_info_delete(info(), &s->actor, play());
        *c.skeleton = unfilled;
    }
    joints[0] = root;
    common_data.time.season = 0;
}

TEST(BridgeBoards, BlendBetweenBaseAndAnimation) {
    const struct {
        s32 joint;
        s16 animated;
        f32 amount;
        s16 want;
    } cases[] = {
        {2, 1000, 0.0f, -8246}, {3, 1000, 0.0f, 16438}, {4, 1000, 0.0f, -16329}, {5, 1000, 0.0f, 8137},
        {2, 1000, 1.0f, 1000},  {3, 0, 0.5f, 8219},     {1, 1000, 0.0f, 1000},    {0, 77, 0.5f, 77},
    };
    for (const auto& c : cases) EXPECT_EQ(aBridgeA_joint_z(c.joint, c.animated, c.amount), c.want) << c.joint;
}

}  // namespace
