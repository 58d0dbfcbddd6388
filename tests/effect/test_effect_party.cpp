// Party and event effects: the popper's burst, the streamer's fade, the
// ball toss's bounces and catch, the coin's splash and sinking, and the
// Halloween puffs.
#include "effect_scene.h"

#include "field/m_field_info.h"

using namespace effect_test;

f32 eCoin_GetFountainHeight(void);
extern Gfx ef_kamihubuki01_00_model[];

namespace {

constexpr xyz_t kAt = {1300, 0, 1300};

s32 count(s32 kind) {
    s32 n = 0;
    for (const Request& r : requests()) n += r.kind == kind;
    return n;
}
// The ground height plus 3, the level at which the ball tests expect the ball to come to rest.
f32 ground_at(xyz_t p) { return mCoBG_GetBgY_AngleS_FromWpos(nullptr, p, 0.0f) + 3.0f; }

}  // namespace

TEST_F(PlainFieldScene, APopperPuffsAtOnceBurstsOnItsFifthStepAndTrailsEightSparkles) {
    eEC_request(88, kAt, 2, 0x4000, game(), 65535, 5, 0);
    ASSERT_EQ(requests().size(), 2u);
    EXPECT_EQ(requests()[1].kind, 1) << "the dust first";
    EXPECT_EQ(requests()[1].arg_b, 3);
    EXPECT_EQ(requests()[1].arg_a, 5);
    eEC_Effect* e = first_of(88);
    ASSERT_NE(e, nullptr);
    // 4096 is 22.5 degrees, so the sideways speed is 4.6 * 0.383, about 1.76.
    EXPECT_NEAR(e->velocity.x, 4.6f * sin_s(4096), 1e-4f) << "toward the direction";
    for (s32 f = 0; f < 4; f++) frame();
    EXPECT_EQ(count(87) + count(89), 0);
    frame();
    ASSERT_EQ(count(87), 3);
    ASSERT_EQ(count(89), 20);
    // About 10, 125 and -120 degrees from the popper's own direction. The second sum, 39139, does
    // not fit in an s16 and wraps to -26397, hence the casts.
    const s16 tape_angles[3] = {static_cast<s16>(1820 + 0x4000), static_cast<s16>(22755 + 0x4000),
                                static_cast<s16>(-21845 + 0x4000)};
    s32 t = 0, k = 0;
    for (const Request& r : requests()) {
        if (r.kind == 87) {
            EXPECT_EQ(r.angle, tape_angles[t++]);
            // A streamer is told the popper's direction in arg_a and its tilt in arg_b, since its
            // own angle is already turned away from that direction.
            EXPECT_EQ(r.arg_a, 0x4000);
            EXPECT_EQ(r.arg_b, 4096);
        } else if (r.kind == 89) {
            // The 20 pieces come in order, so requests 0 to 4 carry group 0, 5 to 9 group 1, and
            // so on up to group 3.
            EXPECT_EQ(r.arg_a, k++ / 5) << "five of each colour group";
            EXPECT_EQ(r.angle, 0x4000);
        }
    }
    for (s32 f = 5; f < 80; f++) frame();
    EXPECT_EQ(count(86), 8) << "timers 64, 56, ..., 8";
    EXPECT_EQ(first_of(88), nullptr);
}

TEST_F(PlainFieldScene, AStreamerHoldsStillThenFadesFromHalfAtTimer14) {
    eEC_Effect* e = make(87, kAt, 2);
    const xyz_t p = e->position;
    for (s32 f = 0; f < 7; f++) frame();
    EXPECT_TRUE(near(e->position, p)) << "still for its first seven steps";
    frame();
    EXPECT_FALSE(near(e->position, p));
    // With the eight frames above this makes 65 in all, which leaves 15 of the timer.
    for (s32 f = 8; f < 65; f++) frame();
    ASSERT_EQ(e->timer, 15);
    EXPECT_EQ(prim_alpha(translucent()), 255);
    frame();
    // The alpha drops from 255 to 127 in a single frame: the fade starts at half, with no steps
    // between.
    EXPECT_EQ(prim_alpha(translucent()), 127) << "timer 14";
}

TEST_F(PlainFieldScene, ConfettiComeInPairsAndFadeOverTheirLastTenFrames) {
    // Groups 0 and 2 have colours of their own; 9 lies beyond the groups the popper sends and must
    // fall back to the pale 100, 100, 100.
    for (s16 group : {0, 2, 9}) {
        eEC_InitEffectControlWork();
        eEC_Effect* e = make(89, kAt, 2, 65535, group, 4096);
        EXPECT_GE(e->timer, 86);
        EXPECT_LE(e->timer, 90);
        EXPECT_NEAR(std::sqrt(e->offset.x * e->offset.x + e->offset.y * e->offset.y + e->offset.z * e->offset.z), 1.0f,
                    1e-4f) << "a unit spin axis";
        frame();
        const std::vector<Cmd> cmds = translucent();
        s32 models = 0;
        u64 prim = 0;
        for (const Cmd& c : cmds) {
            models += c.w0 == 0xDE000000u && c.w1 == gfx_addr(ef_kamihubuki01_00_model);
            // Keeps the last colour command of the frame. Shifting out its low byte, the alpha,
            // leaves 0x641414 for group 0.
            if ((c.w0 & 0xFF000000u) == 0xFA000000u) prim = c.w1;
        }
        EXPECT_EQ(models, 2) << "two pieces";
        const u8 rgb[3][3] = {{100, 20, 20}, {20, 20, 100}, {100, 100, 100}};
        const s32 i = group == 0 ? 0 : (group == 2 ? 1 : 2);
        EXPECT_EQ(prim >> 8, (static_cast<u64>(rgb[i][0]) << 16) | (rgb[i][1] << 8) | rgb[i][2]) << group;
        while (e->timer > 5) frame();
        // Over the last ten frames the alpha is 255 * timer / 10, cut to 127 at timer 5.
        EXPECT_EQ(prim_alpha(translucent()), static_cast<u8>(255 * 5 / 10));
    }
}

TEST_F(PlainFieldScene, ABallReboundsAtHalfItsSpeedAndSoundsOnlyAboveTwo) {
    struct Case {
        f32 fall;
        f32 rebound;
        bool sound;
    };
    // A fall of 5 rebounds at 2.5 and sounds, a fall of 3 rebounds at 1.5 and is silent. Both
    // falls are faster than 2, so the limit applies to the rebound.
    for (const Case& c : {Case{-5.0f, 2.5f, true}, Case{-3.0f, 1.5f, false}}) {
        eEC_InitEffectControlWork();
        sounds().clear();
        eEC_request(91, kAt, 2, 0, game(), 65535, 0, 0);
        eEC_Effect* e = first_of(91);
        ASSERT_NE(e, nullptr);
        // The ball sounds once as it is made, so the counts below are 2 with a bounce sound and 1
        // without.
        ASSERT_EQ(sounds().size(), 1u);
        EXPECT_EQ(sounds()[0].num, 0x152);
        const f32 g = ground_at(kAt);
        e->position = {kAt.x, g + 1.0f, kAt.z};
        // The step takes 0.15 off the speed before the ball lands, so starting at -4.85 makes it
        // hit the ground at exactly -5.
        e->velocity = {0.0f, c.fall + 0.15f, 0.0f};
        // The ball reads its ground level from offset.y, so this must agree with the position set
        // above.
        e->offset.y = g;
        frame();
        EXPECT_FLOAT_EQ(e->position.y, g);
        EXPECT_NEAR(e->velocity.y, c.rebound, 1e-5f);
        EXPECT_EQ(sounds().size(), c.sound ? 2u : 1u);
        if (c.sound) {
            EXPECT_EQ(sounds()[1].num, 0x155);
        }
    }
}

TEST_F(PlainFieldScene, ABallOverTheBasketIsCaughtWithOneSound) {
    // A unit is 40 wide, so 1300 falls in unit 32 on both axes; the item has to lie in the unit
    // under kAt.
    const s32 ux = 1300 / 40, uz = 1300 / 40;
    field_->item(ux, uz, 0xF124);
    xyz_t centre;
    ASSERT_TRUE(mFI_Wpos2UtCenterWpos(&centre, kAt));
    eEC_request(91, kAt, 2, 0, game(), 65535, 1, 0);
    eEC_Effect* e = first_of(91);
    ASSERT_EQ(e->arg_a, 1);
    const f32 g = ground_at(kAt);
    e->position = {kAt.x, g - 0.5f, kAt.z};
    e->velocity = {0.0f, 0.0f, 0.0f};
    e->offset.y = g;
    sounds().clear();
    s32 frames = 0;
    // The limit of 200 ends the loop if the ball is never caught; the last check then reports it.
    while (first_of(91) == e && frames < 200) {
        frame();
        frames++;
        // Each frame it is back under the ground, it is pulled to the basket.
        e->position.y = std::min(e->position.y, g - 0.5f);
    }
    s32 catches = 0;
    for (const Sound& s : sounds()) catches += s.num == 0x154;
    EXPECT_EQ(catches, 1);
    EXPECT_LT(frames, 200) << "caught before its time ran out";
}

TEST_F(PlainFieldScene, ACoinSplashesAtTheWaterAndSinksFourAndAHalf) {
    // The resting heights below follow from this 150: 161 is 11 above it and 156.5 is 6.5 above
    // it.
    EXPECT_FLOAT_EQ(eCoin_GetFountainHeight(), 150.0f) << "no shrine block";
    eEC_Effect* e = make(118, {1300, 170, 1300}, 2);
    // offset.x holds the height at which the coin splashes and offset.y the depth at which it
    // stops, 4.5 lower. The coin itself starts 11 above the requested 170.
    EXPECT_FLOAT_EQ(e->offset.x, 161.0f);
    EXPECT_FLOAT_EQ(e->offset.y, 156.5f);
    EXPECT_FLOAT_EQ(e->position.y, 181.0f);
    ASSERT_EQ(sounds().size(), 1u);
    EXPECT_EQ(sounds()[0].num, 0x466);
    s32 frames = 0;
    while (count(70) == 0 && frames < 200) {
        frame();
        frames++;
    }
    ASSERT_EQ(count(70), 1);
    // The coin is set exactly on the splash height, however far its last step would have carried
    // it, so the sinking starts from a known point.
    EXPECT_FLOAT_EQ(e->position.y, 161.0f);
    EXPECT_EQ(sounds().back().num, 0x467);
    EXPECT_FLOAT_EQ(e->velocity.y, -0.14f);
    s32 sink = 0;
    while (e->velocity.y != 0.0f && sink < 100) {
        frame();
        sink++;
    }
    // At 0.14 a frame, 32 frames sink 4.48 of the 4.5; the 33rd covers the rest and is stopped at
    // 156.5.
    EXPECT_EQ(sink, 33);
    EXPECT_FLOAT_EQ(e->position.y, 156.5f);
    EXPECT_EQ(count(70), 1) << "one splash";
    // Far from the player it stays.
    place_player({9000, 0, 9000});
    frame();
    EXPECT_EQ(first_of(118), e);
}

TEST_F(PlainFieldScene, HalloweenMakesNinePurplePuffs) {
    make(103, kAt, 2);
    EXPECT_EQ(sounds().back().num, 0x107);
    for (s32 f = 0; f < 40; f++) frame();
    EXPECT_EQ(count(102), 9);
    EXPECT_EQ(first_of(103), nullptr);
    // Made after the nine have been counted, because this request would add a tenth to the log.
    eEC_Effect* p = make(102, kAt, 2);
    frame();
    EXPECT_NEAR(p->velocity.y, 0.325f, 1e-6f);
    u64 prim = 0;
    for (const Cmd& c : translucent())
        if ((c.w0 & 0xFF000000u) == 0xFA000000u) prim = c.w1;
    // Red 200, green 0, blue 255 and alpha 120, packed from the top byte down.
    EXPECT_EQ(prim, (200ull << 24) | (0u << 16) | (255u << 8) | 120u);
}
