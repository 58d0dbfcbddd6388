/*
 * Requests leaves, petals, torn flowers, a shaken young tree and a furniture leaf, then checks
 * them from three sides: the fields of the live slot, the requests recorded along the way, and the
 * translucent or opaque commands of the last frame. The recorded list also holds the test's own
 * requests, so counts include them unless the list is cleared after asking. first_of returns a
 * pointer into the slots, which the tests keep reading as frames pass. The fixture supplies a
 * field with twelve separate palettes, because drawing depends on them.
 */
#include "effect_scene.h"

using namespace effect_test;

extern Gfx ef_hana01_tu_a_modelT[], ef_s_yabu01_00_modelT[];

namespace {

class Leaves : public EffectScene {
protected:
    void SetUp() override {
        EffectScene::SetUp();
        field_ = std::make_unique<terrain_test::FieldBuilder>(7, 10);
        for (s32 i = 0; i < 12; i++) field_->info().pal[i] = palettes_[i];
        place_player({0, 0, 0});
        build();
        record_requests();
    }
    void TearDown() override {
        EffectScene::TearDown();
        field_.reset();
    }
    std::unique_ptr<terrain_test::FieldBuilder> field_;
    u16 palettes_[12][16] = {};
};

}  // namespace

TEST_F(Leaves, LeafLivesByItsPackedWord) {
    // The word's top bit takes 40 frames off the life: 4 gives 80 and 32768 + 4 gives 40, while 0
    // gives 60 and 32768 gives 20. Bit 4096 goes with the smaller scale, 0.007.
    struct Case {
        u16 word;
        s16 life;
        f32 scale;
    } cases[] = {{32768 + 4, 40, 0.0106f}, {4, 80, 0.0106f}, {0, 60, 0.0102f}, {1, 80, 0.0102f},
                 {7, 60, 0.0106f}, {4096 + 2, 80, 0.007f}, {32768, 20, 0.0102f}};
    for (const Case& c : cases) {
        eEC_InitEffectControlWork();
        eEC_request(51, {0, 0, 0}, 2, 0, game(), 65535, 9, static_cast<s16>(c.word));
        eEC_Effect* e = first_of(51);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->timer, c.life) << c.word;
        EXPECT_FLOAT_EQ(e->scale.x, c.scale) << c.word;
        // The starting pull is a twentieth of the upward speed and points against it, so it
        // depends on each leaf's own launch speed.
        EXPECT_FLOAT_EQ(e->acceleration.y, -0.05f * e->velocity.y);
    }
    // It rises, then falls swaying, slowed.
    eEC_InitEffectControlWork();
    eEC_request(51, {0, 0, 0}, 2, 0, game(), 65535, 9, 1);
    eEC_Effect* e = first_of(51);
    bool fell = false;
    // The bound of 60 frames stays below the 80 that word 1 lives, so e still refers to this leaf
    // when the loop ends.
    for (s32 f = 0; f < 60 && !fell; f++) {
        frame();
        fell = e->velocity.y <= 0.0f;
    }
    EXPECT_TRUE(fell);
    // The third work value turns to 1 once the leaf falls, and from then on the acceleration is a
    // fixed -0.05 instead of a share of the launch speed.
    EXPECT_EQ(reinterpret_cast<s16*>(e->effect_specific)[2], 1);
    EXPECT_FLOAT_EQ(e->acceleration.y, -0.05f);
    // The sway shows only on the frame after the change to falling; x and z move by opposite
    // amounts, so it runs along a diagonal.
    frame();
    EXPECT_NE(e->offset.x, 0.0f);
    EXPECT_FLOAT_EQ(e->offset.x, -e->offset.z);
    EXPECT_EQ(translucent().back(), (Cmd{0xDE000000u, gfx_addr(ef_s_yabu01_00_modelT)}));
}

TEST_F(Leaves, NoPaletteSetNoLeaf) {
    // Tree leaves want the tenth and twelfth palettes.
    field_->info().pal[11] = nullptr;
    eEC_request(51, {0, 0, 0}, 2, 0, game(), 65535, 0, 4);
    frame();
    EXPECT_EQ(translucent().size(), 1u);
    // Word 0 does not need the missing twelfth palette. The undrawn leaf from before adds no
    // commands, so whatever follows the one preset command comes from this request.
    eEC_request(51, {0, 0, 0}, 2, 0, game(), 65535, 0, 0);
    frame();
    EXPECT_GT(translucent().size(), 1u);
    // Without a field no leaf is drawn at all.
    field_.reset();
    frame();
    EXPECT_EQ(translucent().size(), 1u);
}

TEST_F(Leaves, PetalsByColourIndexAndTornFlowers) {
    eEC_request(95, {0, 0, 0}, 2, 0, game(), 65535, 7, 0);
    eEC_Effect* e = first_of(95);
    ASSERT_NE(e, nullptr);
    // Colour index 7 is split into two work values, 2 and 1, and ends up drawing with the fifth
    // palette, palettes_[4].
    EXPECT_EQ(reinterpret_cast<s16*>(e->effect_specific)[0], 2);
    EXPECT_EQ(reinterpret_cast<s16*>(e->effect_specific)[1], 1);
    frame();
    const auto xlu = translucent();
    // The third command from the end points segment 8 at the palette; the display list call that
    // uses it is last.
    EXPECT_EQ(xlu[xlu.size() - 3], (Cmd{0xDB060020u, gfx_addr(palettes_[4])}));
    EXPECT_EQ(xlu.back(), (Cmd{0xDE000000u, gfx_addr(ef_hana01_tu_a_modelT)}));
    // A colour index from outside the table makes nothing.
    eEC_InitEffectControlWork();
    // One index below the table, the first one past its end, and one far outside.
    for (s16 c : {(s16)-1, (s16)12, (s16)300}) eEC_request(95, {0, 0, 0}, 2, 0, game(), 65535, c, 0);
    EXPECT_EQ(live_count(), 0);
    // A torn flower: five petals of its colour and four leaves.
    requests().clear();
    eEC_request(108, {0, 0, 0}, 2, 0, game(), 65535, 2117 + 3, 0);
    // Request 0 is the flower's own. The argument's distance from 2117 is the colour, here 3,
    // which the five petals carry; the leaves carry 9. All nine pieces are kind 95, so nine slots
    // are live.
    ASSERT_EQ(requests().size(), 10u);
    for (s32 i = 1; i <= 5; i++) EXPECT_EQ(requests()[i].arg_a, 3);
    for (s32 i = 6; i <= 9; i++) EXPECT_EQ(requests()[i].arg_a, 9);
    EXPECT_EQ(live_of(95), 9);
    requests().clear();
    // Argument 90 leaves only five requests: the flower's own and four more.
    eEC_request(108, {0, 0, 0}, 2, 0, game(), 65535, 90, 0);
    EXPECT_EQ(requests().size(), 5u);
}

TEST_F(Leaves, YoungTreeShakesOutLeaves) {
    term(4);
    season(mTM_SEASON_WINTER);
    camera(0, {0, 0, 0}, {0, 0, 10});
    eEC_request(77, {100, 0, 100}, 2, 0, game(), 65535, 0, 1);
    eEC_Effect* e = first_of(77);
    ASSERT_EQ(e->timer, 82);
    EXPECT_TRUE(near(e->offset, {0, 0, 1}));
    std::vector<s32> burst_timers;
    for (s32 f = 0; f < 82; f++) {
        const size_t before = requests().size();
        // The timer is read before the frame, so a burst is recorded under the value the tree had
        // when it asked for leaves, not the value after counting down.
        const s16 t = e->timer;
        frame();
        if (requests().size() > before) {
            burst_timers.push_back(t);
            ASSERT_EQ(requests().size(), before + 2);
            EXPECT_EQ(requests()[before].kind, 51);
            // Arguments are signed 16-bit, and this word, 0xA006, has its top bit set; without the
            // cast it would read as negative and never match.
            EXPECT_EQ(static_cast<u16>(requests()[before].arg_b), 32768u + 8192u + 6u);
            EXPECT_EQ(requests()[before + 1].kind, 52);
        }
    }
    EXPECT_EQ(burst_timers, (std::vector<s32>{64, 32}));
    // A short shake makes none; a pull lifts and turns it.
    requests().clear();
    eEC_request(77, {0, 0, 0}, 2, 0, game(), 65535, 3, 0);
    for (s32 f = 0; f < 14; f++) frame();
    // The single request is the shake itself.
    EXPECT_EQ(requests().size(), 1u);
    eEC_request(77, {0, 0, 0}, 2, 0, game(), 65535, 2, 0);
    e = first_of(77);
    EXPECT_EQ(e->timer, 40);
    frame();
    EXPECT_EQ(reinterpret_cast<s16*>(e->effect_specific)[1], -384);
    EXPECT_FLOAT_EQ(e->position.y, 0.7f);
    const auto xlu = translucent();
    EXPECT_EQ(xlu[xlu.size() - 3].w0, 0xD5020001u);
    EXPECT_EQ(xlu.back().w0, 0xD5020000u);
}

TEST_F(Leaves, FurnitureLeafFliesFromTheHandToItsSpot) {
    place_player({100, 0, 100}, 0x4000);
    eEC_request(80, {300, 50, 200}, 2, 0, game(), 65535, 0, 0);
    eEC_Effect* e = first_of(80);
    ASSERT_NE(e, nullptr);
    // With yaw 0x4000 the player faces +x, so the hand is 10 ahead of 100 and 20 up.
    EXPECT_TRUE(near(e->position, {110, 20, 100}, 1e-3f));
    requests().clear();
    xyz_t at_8{};
    for (s32 f = 0; f < 35; f++) {
        frame();
        // Sampled after the frame that takes the timer from 8 to 7, by which time the leaf must
        // already be over its spot in x and z.
        if (e->timer == 7) at_8 = e->position;
    }
    EXPECT_NEAR(at_8.x, 300, 1e-3);
    EXPECT_NEAR(at_8.z, 200, 1e-3);
    ASSERT_EQ(requests().size(), 1u);
    EXPECT_EQ(requests()[0].kind, 1);
    EXPECT_EQ(requests()[0].arg_b, 3);
    // The closing request is placed at height 5, not at the 50 the leaf was sent to.
    EXPECT_FLOAT_EQ(requests()[0].pos.y, 5.0f);
    // Without a player it starts where it was asked for.
    remove_player();
    eEC_InitEffectControlWork();
    eEC_request(80, {300, 50, 200}, 2, 0, game(), 65535, 9, 0);
    EXPECT_TRUE(near(first_of(80)->position, {300, 50, 200}));
    frame();  // an icon number outside 0-5 draws the nearest icon
    EXPECT_EQ(opaque().back().w0, 0xDE000000u);
}
