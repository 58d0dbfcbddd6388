// The shrine visitor's summoning light: the point light's ramp, the flag
// flipped once at frame 150, the sparkles, the ground circle's phases, and
// a sphere that goes away early still finishing its work.
#include "effect_scene.h"

#include "frame/m_kankyo.h"

using namespace effect_test;

void eMakeHem_settle(eEC_Effect* effect, Game* game);

namespace {

class ShrineScene : public PlainFieldScene {
protected:
    void SetUp() override {
        PlainFieldScene::SetUp();
        std::memset(l_mEnv_electric_light.reserved_nodes, 0, sizeof(l_mEnv_electric_light.reserved_nodes));
        eMH_special_point_light_num = -1;
        common_data.spirit_shown = 0;
    }
    void TearDown() override {
        std::memset(l_mEnv_electric_light.reserved_nodes, 0, sizeof(l_mEnv_electric_light.reserved_nodes));
        eMH_special_point_light_num = -1;
        common_data.spirit_shown = 0;
        PlainFieldScene::TearDown();
    }
    const u8* light_colour() const {
        return l_mEnv_electric_light.reserved_lights[eMH_special_point_light_num].lights.point.color;
    }
    s32 made(s32 kind) const {
        s32 n = 0;
        for (const Request& r : requests()) n += r.kind == kind;
        return n;
    }
    static constexpr xyz_t kAt = {1300, 0, 1340};
};

}  // namespace

TEST_F(ShrineScene, ArrivalFadesTheLightInFlipsTheFlagOnceAndDropsSixteenSparkles) {
    eEC_request(123, kAt, 2, 0, game(), 65535, 1, 0);
    eEC_Effect* e = first_of(123);
    ASSERT_NE(e, nullptr);
    EXPECT_FLOAT_EQ(e->position.y, 30.0f);
    ASSERT_NE(eMH_special_point_light_num, -1);
    EXPECT_EQ(l_mEnv_electric_light.reserved_lights[eMH_special_point_light_num].lights.point.z, 1360);
    EXPECT_EQ(made(125), 1) << "the ground circle";
    ASSERT_EQ(sounds().size(), 1u);
    EXPECT_EQ(sounds()[0].num, 0x468);
    for (s32 f = 0; f < 61; f++) frame();
    EXPECT_EQ(light_colour()[0], 127) << "F 60";
    EXPECT_EQ(*reinterpret_cast<s16*>(e->effect_specific), 127);
    for (s32 f = 61; f < 150; f++) frame();
    EXPECT_EQ(common_data.spirit_shown, 0);
    EXPECT_EQ(made(124), 0);
    frame();  // F 150
    EXPECT_EQ(common_data.spirit_shown, 1);
    EXPECT_EQ(made(124), 16);
    for (const Request& r : requests())
        if (r.kind == 124) {
            EXPECT_NEAR(std::hypot(r.pos.x - kAt.x, r.pos.z - kAt.z), 20.0f, 1e-3f);
            EXPECT_GE(r.pos.y, 20.0f);
            EXPECT_LT(r.pos.y, 45.0f);
        }
    for (s32 f = 151; f < 196; f++) frame();
    EXPECT_EQ(first_of(123), e);
    EXPECT_EQ(light_colour()[0], 255) << "the light stays on after an arrival";
    frame();  // F 196
    EXPECT_EQ(first_of(123), nullptr);
    EXPECT_EQ(common_data.spirit_shown, 1) << "flipped once";
    EXPECT_NE(eMH_special_point_light_num, -1) << "kept while the visitor is in town";
    // The departure fades the light, flips back and gives the light back.
    requests().clear();
    const s32 light = eMH_special_point_light_num;
    eEC_request(123, kAt, 2, 0, game(), 65535, 0, 0);
    e = first_of(123);
    EXPECT_FLOAT_EQ(e->position.y, 20.0f);
    for (s32 f = 0; f < 174; f++) frame();
    EXPECT_EQ(l_mEnv_electric_light.reserved_lights[light].lights.point.color[0], 127) << "F 173";
    EXPECT_EQ(common_data.spirit_shown, 0);
    for (s32 f = 174; f < 197; f++) frame();
    EXPECT_EQ(eMH_special_point_light_num, -1);
    EXPECT_EQ(first_of(123), nullptr);
}

TEST_F(ShrineScene, ADepartureWithoutArrivalFlipsTheFlagAndReleasesNothing) {
    eEC_request(123, kAt, 2, 0, game(), 65535, 0, 0);
    EXPECT_EQ(eMH_special_point_light_num, -1);
    for (s32 f = 0; f < 197; f++) frame();
    EXPECT_EQ(common_data.spirit_shown, 1);
    EXPECT_EQ(eMH_special_point_light_num, -1);
    EXPECT_EQ(first_of(123), nullptr);
}

TEST_F(ShrineScene, ASphereGoneEarlyStillFlipsTheFlagAndADepartingOneGivesTheLightBack) {
    eEC_request(123, kAt, 2, 0, game(), 65535, 1, 0);
    for (s32 f = 0; f < 200; f++) frame();
    ASSERT_NE(eMH_special_point_light_num, -1);
    ASSERT_EQ(common_data.spirit_shown, 1);
    // A departing sphere loses its slot at F 40.
    eEC_request(123, kAt, 2, 0, game(), 65535, 0, 0);
    eEC_Effect* e = first_of(123);
    for (s32 f = 0; f < 40; f++) frame();
    eMakeHem_settle(e, game());
    EXPECT_EQ(common_data.spirit_shown, 0);
    EXPECT_EQ(eMH_special_point_light_num, -1);
    // Settling twice does nothing more.
    eMakeHem_settle(e, game());
    EXPECT_EQ(common_data.spirit_shown, 0);
    // Through the manager: a full pool takes the sphere's slot over.
    eEC_InitEffectControlWork();
    eEC_request(123, kAt, 1, 0, game(), 65535, 1, 0);
    ASSERT_NE(first_of(123), nullptr);
    for (s32 i = 0; i < eEC_EFFECT_NUM + 1; i++) make(2, {1300, 0, 1300}, 3);
    EXPECT_EQ(first_of(123), nullptr);
    EXPECT_EQ(common_data.spirit_shown, 1) << "the arrival's flip happened at the takeover";
    EXPECT_NE(eMH_special_point_light_num, -1) << "an arrival keeps its light";
}

TEST_F(ShrineScene, SparklesTwinkleAndDieOnlyAtATwinkleStartBelowTheGround) {
    eEC_Effect* k = make(124, {1300, 3, 1300}, 2);
    *reinterpret_cast<s16*>(k->effect_specific) = 5;
    frame();  // p = (5 + 500) & 15 = 9
    EXPECT_NEAR(k->scale.x, eEL_CalcAdjust(9, 8, 15, 0.0065f, 0.0f), 1e-7f);
    EXPECT_LT(k->velocity.y, -0.2f + 1e-6f);
    std::vector<s32> alive_p;
    s32 lived = 1;
    while (first_of(124) == k && lived < 500) {
        frame();
        lived++;
    }
    EXPECT_EQ((5 + 500 - (lived - 1)) & 15, 0) << "it died at a twinkle start";
    EXPECT_LT(k->position.y, 0.0f);
}

TEST_F(ShrineScene, TheGroundCircleFlashesPausesGlowsAndFlashesAgainWhenKilled) {
    eEC_Effect* c = make(125, {1300, 50, 1300}, 2);
    EXPECT_FLOAT_EQ(c->position.y, 0.0f) << "on the ground";
    auto alpha = [&] { return *reinterpret_cast<s16*>(c->effect_specific); };
    frame();
    EXPECT_EQ(alpha(), 170);
    for (s32 f = 1; f < 121; f++) frame();
    EXPECT_EQ(alpha(), 0);
    for (s32 f = 121; f < 176; f++) frame();
    EXPECT_EQ(alpha(), 50) << "F 175";
    for (s32 f = 176; f < 300; f++) frame();
    EXPECT_EQ(alpha(), 50) << "kept alive";
    eEC_Name2EffectKill(125, 65535);
    frame();
    EXPECT_EQ(alpha(), 50);
    for (s32 f = 1; f < 195; f++) frame();
    EXPECT_EQ(alpha(), 166) << "F 194";
    frame();
    EXPECT_EQ(first_of(125), nullptr);
}
