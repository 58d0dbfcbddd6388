// The cross and sulky marks: the fuming loop, the steam puffs' pop and
// pictures, the red flush, the random puff's spot and the gloom's drift.
#include "effect_scene.h"

#include <algorithm>

using namespace effect_test;

extern u8 ef_pun01_0_int_i4[], ef_pun01_1_int_i4[], ef_pun01_4_int_i4[];

namespace {

constexpr u16 kVillager = 0xE00A;
constexpr xyz_t kAt = {1300, 40, 1300};

// Counts what has been recorded since requests() was last cleared, so a second scenario in the
// same test has to clear it first.
s32 requests_of(s32 kind) {
    return static_cast<s32>(std::count_if(requests().begin(), requests().end(),
                                          [kind](const Request& r) { return r.kind == kind; }));
}

// The segment 8 and 9 words and the primitive colour's LOD of a frame.
struct PuffFrame {
    u64 seg8 = 0, seg9 = 0;
    u32 lod = 0;
};
// The loop doesn't stop at a match, so the last matching command of the frame wins, and a field
// with no matching command stays 0.
PuffFrame puff_of(const std::vector<Cmd>& cmds) {
    PuffFrame out;
    for (const Cmd& c : cmds) {
        // 0xDB06 sets a segment base and the low half is the segment number times 4: 0x20 is
        // segment 8, 0x24 is segment 9.
        if (c.w0 == 0xDB060020u) out.seg8 = c.w1;
        if (c.w0 == 0xDB060024u) out.seg9 = c.w1;
        if ((c.w0 & 0xFF000000u) == 0xFA000000u) out.lod = c.w0 & 0xFF;
    }
    return out;
}

}  // namespace

TEST_F(PlainFieldScene, FumingPuffsOnlyOnceItLoops) {
    eEC_request(22, kAt, 1, 0x2000, game(), kVillager, 0, 0);
    // The first run covers these 23 frames. The loop's first puffs then come on its ninth frame,
    // 32 in all, which is why 8 more frames still show none.
    for (s32 i = 0; i < 23; i++) frame();
    EXPECT_EQ(requests_of(23) + requests_of(24), 0) << "nothing in the first run";
    // The loop's t = 8 comes 9 frames into it, then every 43 frames.
    for (s32 i = 0; i < 8; i++) frame();
    EXPECT_EQ(requests_of(23), 0);
    frame();
    EXPECT_EQ(requests_of(23), 1);
    EXPECT_EQ(requests_of(24), 1);
    // 32 + 43 = 75, the frame of the second pair.
    for (s32 i = 0; i < 43; i++) frame();
    EXPECT_EQ(requests_of(23), 2);
    for (const Request& r : requests())
        if (r.kind == 23) {
            EXPECT_EQ(r.angle, 0x2000);
        }
    // Killed in its first run it never puffs.
    eEC_InitEffectControlWork();
    // Both the slots and the recorded requests must go, or the puffs of the first half would be
    // counted again below.
    requests().clear();
    eEC_request(22, kAt, 1, 0, game(), kVillager + 1, 0, 0);
    for (s32 i = 0; i < 10; i++) frame();
    eEC_Name2EffectKill(22, kVillager + 1);
    EXPECT_EQ(first_of(22), nullptr);
    // Ten frames have passed already, so these reach frame 110, beyond both 32 and 75 where an
    // unkilled mark would have puffed.
    for (s32 i = 0; i < 100; i++) frame();
    EXPECT_EQ(requests_of(23), 0);
}

TEST_F(PlainFieldScene, SteamPuffsPopThenSwellThroughTheirPictures) {
    struct Case {
        s16 kind;
        // Heights of the pop, indexed by t >> 1: t 1 reads entry 0, t 2 and 3 entry 1, and so on
        // to t 8 and 9 at entry 4. The width stays at entry 0 meanwhile.
        f32 pop[5];
        f32 from, to;
        s32 last_pop_t;
    } cases[] = {{23, {0.00595f, 0.00833f, 0.014161f, 0.00833f, 0.00595f}, 0.00595f, 0.0119f, 9},
                 {34, {0.0085f, 0.01445f, 0.0289f, 0.01445f, 0.0085f}, 0.0085f, 0.017f, 8}};
    for (const Case& c : cases) {
        eEC_InitEffectControlWork();
        sounds().clear();
        eEC_Effect* e = make(c.kind, kAt, 1, kVillager);
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(sounds().size(), 1u);
        EXPECT_EQ(sounds()[0].num, c.kind == 23 ? 315 : 318);
        std::vector<PuffFrame> frames;
        std::vector<xyz_t> scales;
        // The slot must live through all 25 frames, since e->scale is read after each one; the
        // 26th frame, run at the end, frees it.
        for (s32 i = 0; i < 25; i++) {
            frame();
            frames.push_back(puff_of(translucent()));
            scales.push_back(e->scale);
        }
        // dw sees t = frame + 1.
        for (s32 t = 1; t <= 25; t++) {
            // pop is only read up to last_pop_t, at most 9, so the index used there never passes
            // 4.
            const s32 i = std::min(t >> 1, 12);
            const xyz_t s = scales[t - 1];
            if (t <= c.last_pop_t) {
                EXPECT_FLOAT_EQ(s.x, c.pop[0]) << c.kind << " t " << t;
                EXPECT_FLOAT_EQ(s.y, c.pop[i]) << c.kind << " t " << t;
            } else {
                // The width holds until t 10, then grows by a sixteenth of the way per frame. At t
                // 25 it has made 15 of 16 steps: for kind 23, 0.00595 + 0.00595 * 15 / 16 =
                // 0.01153, still short of the end value.
                const f32 r = t <= 10 ? c.from : c.from + (c.to - c.from) / 16 * (t - 10);
                EXPECT_NEAR(s.x, r, 1e-6f) << c.kind << " t " << t;
            }
            EXPECT_FLOAT_EQ(s.z, 0.01f);
        }
        // frames is indexed from 0 while t starts at 1, so frames[2] is t 3.
        EXPECT_EQ(frames[2].seg8, gfx_addr(ef_pun01_0_int_i4)) << "t 3: index 1";
        EXPECT_EQ(frames[6].seg9, gfx_addr(ef_pun01_1_int_i4)) << "t 7: index 3";
        EXPECT_EQ(frames[6].lod, 127u);
        EXPECT_EQ(frames[8].lod, 255u) << "t 9: index 4";
        EXPECT_EQ(frames[24].seg8, gfx_addr(ef_pun01_4_int_i4));
        EXPECT_EQ(frames[24].lod, 0u);
        frame();
        EXPECT_EQ(first_of(c.kind), nullptr) << "26 frames";
    }
}

TEST_F(PlainFieldScene, TheRandomPuffsSpotComesFromItsTable) {
    // Each puff stands on an entry of the table, 23 up, then 5 along the
    // requester's facing (angle 0: +z); entry 9 (3, 0, -5) cancels that.
    static const s32 table[10][2] = {{3, 4}, {-4, -1}, {1, 1}, {2, 4}, {-2, 2},
                                     {3, -4}, {2, 4}, {1, -3}, {-2, 1}, {3, -5}};
    bool ninth = false;
    // The spot is random, so many draws are needed to see a given entry. If all ten are equally
    // likely, 200 draws miss one with a chance of about 0.9 to the 200th, below one in a billion.
    for (s32 n = 0; n < 200; n++) {
        // Emptying the pool makes first_of(34) return this round's puff and not an earlier one.
        eEC_InitEffectControlWork();
        eEC_request(34, kAt, 1, 0, game(), kVillager, 0, 0);
        const eEC_Effect* e = first_of(34);
        ASSERT_NE(e, nullptr);
        EXPECT_FLOAT_EQ(e->position.y, 63.0f);
        EXPECT_FLOAT_EQ(e->offset.z, -6.0f);
        bool listed = false;
        for (const auto& t : table)
            listed = listed || near(e->position, {kAt.x + t[0], 63.0f, kAt.z + t[1] + 5.0f});
        EXPECT_TRUE(listed) << e->position.x << "," << e->position.z;
        // Entry 9 gives x 1300 + 3, z 1300 - 5 + 5 and y 40 + 23.
        ninth = ninth || near(e->position, {1303, 63, 1300});
    }
    EXPECT_TRUE(ninth);
}

TEST_F(PlainFieldScene, TheRedFlushGrowsAndFades) {
    eEC_request(24, kAt, 1, 0, game(), kVillager, 0, 0);
    eEC_Effect* e = first_of(24);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(near(e->offset, {0, -2, 25}));
    // Fifteen of sixteen steps: 0.0105 + 0.0084 * 15 / 16 = 0.018375. The next frame ends the
    // effect on its own timer, not through the kill in between.
    for (s32 i = 0; i < 15; i++) frame();
    EXPECT_NEAR(e->scale.x, 0.0105f + (0.0189f - 0.0105f) * 15 / 16, 1e-6f);
    eEC_Name2EffectKill(24, kVillager);
    EXPECT_EQ(first_of(24), e) << "kills are ignored";
    frame();
    EXPECT_EQ(first_of(24), nullptr);
}

TEST_F(PlainFieldScene, GloomDriftsAndCirclesAsItShrinks) {
    sounds().clear();
    eEC_Effect* e = make(79, kAt, 1, kVillager);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(sounds().size(), 1u);
    // On a circle of 10 about the point, within 135 degrees of straight up.
    const f32 dx = e->position.x - kAt.x, dy = e->position.y - kAt.y;
    EXPECT_NEAR(std::hypot(dx, dy), 10.0f, 1e-3f);
    // cos 135 degrees is about -0.707, so the start may lie at most 7.07 below the point.
    EXPECT_GE(dy, 10.0f * std::cos(135.0f * 0.0174533f) - 1e-3f);
    EXPECT_NEAR(std::hypot(e->velocity.x, e->velocity.y), 0.5f, 1e-4f);
    std::vector<f32> radius;
    for (s32 i = 0; i < 59; i++) {
        frame();
        // radius[i] is taken after i + 1 frames, so radius[12] is twelve steps after radius[0]: 5
        // - 12 / 12 = 4.
        radius.push_back(std::hypot(e->offset.x, e->offset.y));
    }
    EXPECT_NEAR(radius[0], 5.0f, 1e-4f) << "5 at its first move";
    EXPECT_NEAR(radius[12], 4.0f, 1e-4f) << "a twelfth a frame less";
    EXPECT_NEAR(e->scale.x / 0.0065f, 1.0f, 0.21f);
    frame();
    EXPECT_EQ(first_of(79), nullptr);
}
