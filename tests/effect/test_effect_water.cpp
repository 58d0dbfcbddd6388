#include "effect/ef_splash.h"
#include "effect_scene.h"

using namespace effect_test;

extern u8 ef_sibuki01_1_int_i4[], ef_sibuki01_4_int_i4[];
extern Gfx ef_turi_hamon01_00_modelT[];

namespace {

class Water : public PlainFieldScene {};

}  // namespace

TEST_F(Water, RipplesGrowDriftAndFade) {
    struct Case {
        s16 size, arg_b;
        s16 life;
        f32 target, drift;
        u8 peak;
    } cases[] = {{0, 0, 32, 0.036f, 0.125f, 200}, {3, 0, 32, 0.02f, 0.125f, 150}, {4, 0, 52, 0.014f, 0.35f, 150},
                 {6, 5, 52, 0.023f, 0.05f, 150},  {7, 0, 32, 0.02f, 1.5f, 150},   {9, 20, 32, 0.032f, 0.125f, 200}};
    for (const Case& c : cases) {
        eEC_InitEffectControlWork();
        eEC_request(69, {1300, 0, 1300}, 2, 0x4000, game(), 65535, c.size, c.arg_b);
        eEC_Effect* e = first_of(69);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->timer, c.life) << c.size;
        const s16* w = reinterpret_cast<s16*>(e->effect_specific);
        EXPECT_EQ(w[0], c.peak) << c.size;
        f32 largest = 0;
        u64 first_alpha = 0, last_alpha = 0;
        for (s32 f = 0; f < c.life; f++) {
            frame();
            largest = std::max(largest, e->scale.x);
            const auto xlu = translucent();
            if (xlu.back() == (Cmd{0xDE000000u, gfx_addr(ef_turi_hamon01_00_modelT)})) {
                if (f == 0) first_alpha = xlu[xlu.size() - 2].w1 & 0xFF;
                last_alpha = xlu[xlu.size() - 2].w1 & 0xFF;
            }
        }
        EXPECT_LE(largest, c.target) << c.size;
        EXPECT_GE(first_alpha, c.peak - 10u) << c.size;
        EXPECT_LE(last_alpha, 13u) << c.size;  // the step before the last
        EXPECT_NEAR(e->position.x, 1300 + c.drift * c.life, 1e-2) << c.size;
        EXPECT_EQ(live_of(69), 0);
    }
}

TEST_F(Water, SplashPatterns) {
    struct Case {
        s16 pattern;
        s16 timer;
        std::vector<s32> parts;  // kinds made at once
    } cases[] = {{0, 16, {69, 71}}, {1, 20, {69}}, {2, 16, {69}}, {3, 20, {69, 72}}, {6, 20, {69, 71}}, {9, 10, {}}};
    for (const Case& c : cases) {
        eEC_InitEffectControlWork();
        requests().clear();
        eEC_request(70, {1300, 0, 1300}, 2, 0x100, game(), 0xE001, c.pattern, 0);
        std::vector<s32> kinds;
        for (size_t i = 1; i < requests().size(); i++) {
            kinds.push_back(requests()[i].kind);
            EXPECT_EQ(requests()[i].item_name, 0);
            EXPECT_EQ(requests()[i].prio, 1);
            EXPECT_EQ(requests()[i].angle, 0x100);
        }
        EXPECT_EQ(kinds, c.parts) << c.pattern;
        ASSERT_NE(first_of(70), nullptr);
        EXPECT_EQ(first_of(70)->timer, c.timer);
    }
    // Pattern 0: a second ripple of size 2 at its end, on an even play frame.
    eEC_InitEffectControlWork();
    play()->frame_counter = 0;
    eEC_request(70, {1300, 0, 1300}, 2, 0, game(), 65535, 0, 0);
    requests().clear();
    for (s32 f = 0; f < 16; f++) frame();
    size_t late = 0;
    for (const Request& r : requests()) late += r.kind == 69 && r.arg_a == 2;
    EXPECT_EQ(late, 0u);  // its last step (timer 1) fell on an odd frame
    // Pattern 4 throws at most three droplets round the circle.
    eEC_InitEffectControlWork();
    requests().clear();
    eEC_request(70, {1300, 0, 1300}, 2, 0, game(), 65535, 4, 0);
    for (s32 f = 0; f < 20; f++) frame();
    for (const Request& r : requests())
        if (r.kind == 73) {
            EXPECT_EQ(r.arg_b, 3);
            EXPECT_LT(r.arg_a, 3);
        }
}

TEST_F(Water, DropletOverDryGroundLivesItsArc) {
    eEC_request(73, {1300, 0, 1300}, 1, 0, game(), 0, 1, 4);
    eEC_Effect* e = first_of(73);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->timer, 28);
    requests().clear();
    for (s32 f = 0; f < 27; f++) frame();
    EXPECT_EQ(live_of(73), 1);
    frame();
    EXPECT_EQ(live_of(73), 0);
    EXPECT_TRUE(requests().empty());
}

TEST_F(Water, FootSplashShowsFourTexturesAfterFourFrames) {
    eEC_request(5, {1300, 10, 1300}, 2, 0, game(), 65535, 1, 0);
    eEC_Effect* e = first_of(5);
    EXPECT_TRUE(near(e->position, {1300, 7, 1305}));
    std::vector<u64> textures;
    for (s32 f = 0; f < 11; f++) {
        frame();
        const auto xlu = translucent();
        if (xlu.size() == 1) {
            textures.push_back(0);
            continue;
        }
        EXPECT_EQ(xlu[3], (Cmd{0xFA0000FFu, 0xC8FFFFEBu}));
        textures.push_back(xlu[xlu.size() - 2].w1);
    }
    EXPECT_EQ(textures[2], 0u);
    EXPECT_EQ(textures[3], gfx_addr(ef_sibuki01_1_int_i4));
    EXPECT_EQ(textures[10], gfx_addr(ef_sibuki01_4_int_i4));
}

TEST_F(Water, UmbrellaDripsOnlyInTheRain) {
    for (s16 w : {0, 1}) {
        weather(w);
        eEC_InitEffectControlWork();
        requests().clear();
        eEC_request(106, {1300, 0, 1300}, 2, 0, game(), 65535, 0, 0);
        eEC_Effect* e = first_of(106);
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(near(e->position, {1300, 45, 1280}, 1e-3f));
        for (s32 f = 0; f < 24; f++) frame();
        EXPECT_EQ(requests().size(), w == 1 ? 13u : 1u);
        EXPECT_EQ(live_of(106), 0);
    }
}

TEST_F(Water, AquariumBubblesRiseRippleAndShrink) {
    EXPECT_TRUE(near(suisou_pos[2], {220, 40, 460}));
    place_player({300, 40, 300});
    for (s16 tank : {0, 4}) {
        eEC_InitEffectControlWork();
        requests().clear();
        eEC_request(110, {300, 110, 300}, 1, 0, game(), 65535, tank, 0);
        eEC_Effect* e = first_of(110);
        ASSERT_NE(e, nullptr);
        const bool big = e->offset.x > 0.0025f;
        for (s32 f = 0; f < 75 && live_of(110); f++) frame();
        EXPECT_FLOAT_EQ(e->position.y, 115.0f);
        size_t ripples = 0;
        for (const Request& r : requests()) ripples += r.kind == 69 && r.arg_a == 6;
        EXPECT_EQ(ripples, (big && tank != 4) ? 1u : 0u) << tank;
    }
    // In the river tank it stays within 50 of the tank's centre.
    eEC_InitEffectControlWork();
    eEC_request(110, {400, 50, 460}, 1, 0, game(), 65535, 2, 0);
    frame();
    EXPECT_LE(first_of(110)->position.x, 270.0f);
}
