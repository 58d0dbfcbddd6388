#include "effect_scene.h"

using namespace effect_test;

namespace {

class Tools : public EffectScene {
protected:
    void SetUp() override {
        EffectScene::SetUp();
        field_ = std::make_unique<terrain_test::FieldBuilder>(7, 10);
        place_player({1300, 0, 1260});
        build();
        record_requests();
    }
    void TearDown() override {
        EffectScene::TearDown();
        field_.reset();
    }
    std::vector<s32> kinds_after_first() const {
        std::vector<s32> out;
        for (size_t i = 1; i < requests().size(); i++) out.push_back(requests()[i].kind);
        return out;
    }
    void ask(s32 kind, xyz_t pos, s16 angle, s16 arg_a, s16 arg_b) {
        requests().clear();
        sounds().clear();
        eEC_InitEffectControlWork();
        eEC_request(kind, pos, 2, angle, game(), 65535, arg_a, arg_b);
    }
    std::unique_ptr<terrain_test::FieldBuilder> field_;
    const xyz_t P = {1300, 0, 1300};
};

}  // namespace

TEST_F(Tools, NetInWaterSplashes) {
    for (s16 attr : {12, 24, 38, 11}) {
        ask(57, P, 0, attr, 1);
        EXPECT_EQ(kinds_after_first(), (std::vector<s32>{59, 59, 59, 59, 59, 59, 59, 59, 58, 69, 69, 69, 69})) << attr;
        ASSERT_EQ(sounds().size(), 1u);
        EXPECT_EQ(sounds()[0].num, 348);
        const xyz_t c = {1300, 5, 1287};
        EXPECT_TRUE(near(sounds()[0].pos, c, 1e-3f));
        EXPECT_EQ(requests()[1].arg_b, 20480);
        EXPECT_TRUE(near(requests()[10].pos, c, 1e-3f));
        // The handle's ripples step toward the player, y unchanged.
        const f32 step = (1260.0f - 1287.0f) / 6.0f;
        for (s32 i = 0; i < 3; i++) {
            const Request& r = requests()[11 + i];
            EXPECT_EQ(r.arg_a, i + 1);
            EXPECT_TRUE(near(r.pos, {1300, 5, 1287 + step * (i + 1)}, 1e-3f));
        }
        EXPECT_EQ(live_of(58), 1);
        EXPECT_EQ(first_of(57)->timer, 0);
    }
    // Dry ground: nothing but the net's own slot; without a player the
    // handle's ripples step toward the requested point.
    ask(57, P, 0, 7, 1);
    EXPECT_TRUE(kinds_after_first().empty());
    EXPECT_TRUE(sounds().empty());
    remove_player();
    ask(57, P, 0, 12, 1);
    EXPECT_TRUE(near(requests()[13].pos, {1300, 5, 1287 + (1300.0f - 1287.0f) / 2.0f}, 1e-3f));
}

TEST_F(Tools, SwingsDispatchByHitKind) {
    struct Case {
        const char* what;
        s32 kind;
        s16 attr, hit;
        bool winter;
        xyz_t pos;
        std::vector<s32> made;
    } cases[] = {
        {"axe on wood", 62, 0, 0, false, P, {61, 61, 61, 61}},
        {"axe, soft, not a bush", 62, 0, 1, true, P, {}},
        {"axe into a snowy bush", 62, 9, 1, true, P, {51, 51, 51, 51, 51, 52, 52, 52, 52, 52}},
        {"axe on rock", 62, 0, 2, false, P, {75, 75}},
        {"axe breaks", 62, 0, 3, false, P, {111, 111}},
        {"rod in a bush", 78, 9, 0, false, P, {51, 51, 51}},
        {"rod on grass", 78, 0, 0, true, P, {}},
        {"net through a low bush", 57, 9, 0, true, P, {51, 51, 51, 51, 51, 52, 52, 52, 52}},
        {"net high over a bush", 57, 9, 0, true, {1300, 11, 1300}, {}},
    };
    for (const Case& c : cases) {
        season(c.winter ? mTM_SEASON_WINTER : mTM_SEASON_SUMMER);
        ask(c.kind, c.pos, 0, c.attr, c.hit);
        EXPECT_EQ(kinds_after_first(), c.made) << c.what;
        EXPECT_EQ(first_of(c.kind)->timer, 0);
    }
    // The breaking axe's halves, and petals only when it does not break.
    ask(62, P, 0, 0, 3);
    EXPECT_EQ(requests()[1].arg_a, 0);
    EXPECT_EQ(requests()[2].arg_a, 1);
    field_->item(static_cast<s32>(P.x / 40), static_cast<s32>(P.z / 40), 2117);
    ask(62, P, 0, 0, 3);
    EXPECT_EQ(kinds_after_first(), (std::vector<s32>{111, 111}));
    ask(62, P, 0, 0, 2);
    EXPECT_EQ(kinds_after_first(), (std::vector<s32>{75, 75, 95, 95}));
    EXPECT_EQ(requests()[3].arg_b, 3);
    ask(57, P, 0, 0, 0);
    EXPECT_EQ(kinds_after_first(), (std::vector<s32>{95, 95}));
    EXPECT_EQ(requests()[1].arg_b, 2);
}

TEST_F(Tools, AxePieceIntoWaterWaitsTwentyTwoFrames) {
    field_->fill(16, 16, 48, 48, terrain_test::flat(12, 0));
    ask(111, {1300, 0, 1300}, 0, 0, 0);
    eEC_Effect* piece = first_of(111);
    ASSERT_NE(piece, nullptr);
    EXPECT_GE(piece->timer, 70);
    EXPECT_LE(piece->timer, 88);
    const s16 life = piece->timer;
    requests().clear();
    const xyz_t v0 = piece->velocity;
    for (s32 f = 0; f < life - 66; f++) frame();
    EXPECT_TRUE(requests().empty());
    // Untouched by water so far: only gravity acted.
    EXPECT_NEAR(piece->velocity.x, v0.x, 1e-5);
    for (s32 f = 0; f < 40; f++) frame();
    size_t splashes = 0;
    for (const Request& r : requests()) splashes += r.kind == 58;
    EXPECT_EQ(splashes, 1u);
}

TEST_F(Tools, StarsGrowAndNetWaterSpreads) {
    ask(75, P, 0x1000, 0, 1);
    eEC_Effect* star = first_of(75);
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->timer, 40);
    EXPECT_FLOAT_EQ(star->scale.x, 0.012f);
    frame();
    EXPECT_FLOAT_EQ(star->scale.x, eEL_CalcAdjust(39, 26, 40, 0.012f, 0.006f));  // near the start scale
    for (s32 f = 0; f < 14; f++) frame();
    EXPECT_FLOAT_EQ(star->scale.x, 0.012f);

    ask(58, P, 0, 2, 10);
    eEC_Effect* water = first_of(58);
    EXPECT_TRUE(near(water->position, {1300, 2, 1287}));
    frame();
    const f32 b = 0.012f;
    EXPECT_FLOAT_EQ(water->scale.x, b);
    frame();
    EXPECT_FLOAT_EQ(water->scale.y, eEL_CalcAdjust(9, 0, 8, 0.5f * b, 1.2f * b));
    for (s32 f = 0; f < 7; f++) frame();
    EXPECT_FLOAT_EQ(water->scale.x, eEL_CalcAdjust(2, 0, 8, 1.3f * b, 1.1f * b));
}
