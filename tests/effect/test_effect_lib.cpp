/*
 * Checks the effect library's helpers directly: interpolation and morph tables, random launch
 * speeds, the shared scene light, light power by distance, block lookups and the camera-facing
 * matrices. Where rounding or the number of random draws matters, results are compared exactly,
 * and otherwise within a small tolerance. The random tests reseed before each call, since the
 * generator is global state. The effect light is global too, so its test depends on the order and
 * number of updates made before each check.
 */
#include "effect_scene.h"

#include "graphics/sys_math3d.h"

#include <cstring>

using namespace effect_test;

TEST_F(EffectScene, CalcAdjustAndMorph) {
    // Equal start and end return the from value even before that frame, which avoids a division by
    // zero. Outside the span the result is held at the nearer end: frame 25 of 10 to 20 gives 100.
    struct Case {
        s16 now, start, end;
        f32 from, to, expect;
    } cases[] = {
        {5, 10, 10, 1.0f, 2.0f, 1.0f},      {15, 10, 20, 0.0f, 100.0f, 50.0f}, {25, 10, 20, 0.0f, 100.0f, 100.0f},
        {10, 10, 20, 0.0f, 100.0f, 0.0f},   {20, 10, 20, 0.0f, 100.0f, 100.0f}, {9, 0, 10, 0.0f, 255.0f, 229.5f},
        {1, 0, 3, 0.0f, 1.0f, 1.0f / 3.0f},  // (to - from) / span first, then times the frames
    };
    for (const Case& c : cases)
        EXPECT_EQ(eEL_CalcAdjust(c.now, c.start, c.end, c.from, c.to), c.expect) << c.now << " " << c.start;

    // A morph row: half frames, the flag, and integer bytes.
    eEC_morph_entry table[9] = {};
    // Table times count in pairs of frames, so 5 to 10 covers frames 10 to 20: frame 15 is halfway
    // and gives 100. The second row has flag 0 and stays at its first value, with 77.9 cut to 77.
    table[0] = {5, 10, 1, 0.0f, 200.0f};
    table[1] = {5, 10, 0, 77.9f, 200.0f};
    table[2] = {0, 4, 1, 300.0f, 0.0f};  // stored as its low byte
    u8 out[9];
    struct Frame {
        s16 now;
        u8 row0, row2;
    } frames[] = {{10, 0, 44}, {15, 100, 0}, {20, 200, 0}, {30, 200, 0}};
    for (const Frame& f : frames) {
        eEC_MorphCombine(out, table, f.now);
        EXPECT_EQ(out[0], f.row0) << f.now;
        EXPECT_EQ(out[1], 77) << f.now;
    }
    eEC_MorphCombine(out, table, 0);
    // 300 does not fit a byte and wraps to 300 - 256 = 44 instead of being held at 255.
    EXPECT_EQ(out[2], static_cast<u8>(300));
}

TEST_F(EffectScene, RandomFirstSpeedDrawsZThenXOnlyForSpreads) {
    xyz_t v;
    sqrand(1234);
    EXPECT_EQ(eEL_RandomFirstSpeed(&v, 3.0f, 0.0f, 0.0f), 0);
    EXPECT_TRUE(near(v, {0, 3, 0}, 0));
    // An unchanged seed proves that no random number was drawn when both spreads are 0.
    EXPECT_EQ(__qrand_idum, 1234u);

    // Both spreads: the z tilt is drawn first and returned as an angle.
    sqrand(99);
    // Repeats the expected draws by hand, z before x. A spread of 40 gives a tilt between -20 and
    // 20 degrees; swapping the two draws would give other tilts from the same seed.
    const f32 rz = fqrand() * 40.0f - 0.5f * 40.0f;
    const f32 rx = fqrand() * 20.0f - 0.5f * 20.0f;
    const u32 after = __qrand_idum;
    xyz_t want = {0, 2, 0};
    sMath_RotateZ(&want, rz * 0.017453292f);
    sMath_RotateX(&want, rx * 0.017453292f);
    sqrand(99);
    const s32 angle = eEL_RandomFirstSpeed(&v, 2.0f, 40.0f, 20.0f);
    EXPECT_EQ(__qrand_idum, after);
    EXPECT_TRUE(near(v, want, 1e-6f));
    // The returned tilt is a 16-bit angle, in which a full turn is 65536: radians are multiplied
    // by 65536 / 2π, about 10430.378, and the fraction is dropped.
    EXPECT_EQ(angle, static_cast<s32>(rz * 0.017453292f * 10430.378f));

    // Only an x spread: one draw, the z tilt stays 0.
    sqrand(5);
    // The output pointer may be null when the caller wants only the angle.
    EXPECT_EQ(eEL_RandomFirstSpeed(nullptr, 1.0f, 0.0f, 10.0f), 0);
    sqrand(5);
    // One bare draw gives the seed to expect; a skipped z tilt must not use up a number of its
    // own.
    qrand();
    const u32 one = __qrand_idum;
    sqrand(5);
    eEL_RandomFirstSpeed(&v, 1.0f, 0.0f, 10.0f);
    EXPECT_EQ(__qrand_idum, one);
    EXPECT_FLOAT_EQ(v.x, 0.0f);
}

TEST_F(EffectScene, VectorRotateYTurnsAboutTheVertical) {
    xyz_t v = {0, 5, 1};
    // The factor turns a 16-bit angle into radians, so 0x4000 is a quarter turn and carries +z
    // onto +x while the height stays.
    eEL_VectorRoteteY(&v, 0x4000 * 9.58738e-5f);
    EXPECT_TRUE(near(v, {1, 5, 0}, 1e-3f));
}

TEST_F(EffectScene, ContiniousEnvRefillsOnlyAtTheEnd) {
    eEC_Effect e{};
    // State 0 with more than one frame left is untouched. At 1 frame left it becomes state 1 with
    // a fresh 30, and state 1 is refilled again at 1 or 0. State 2 is left to run out.
    struct Case {
        u8 state;
        s16 timer;
        u8 state_after;
        s16 timer_after;
    } cases[] = {{0, 2, 0, 2}, {0, 1, 1, 30}, {1, 1, 1, 30}, {1, 0, 1, 30}, {2, 1, 2, 1}};
    for (const Case& c : cases) {
        e.state = c.state;
        e.timer = c.timer;
        eEL_SetContiniousEnv(&e, 123, 30);
        EXPECT_EQ(e.state, c.state_after);
        EXPECT_EQ(e.timer, c.timer_after);
    }
}

TEST_F(EffectScene, EffectLightRampsUpAndDown) {
    build();
    // Reads the light's colour, status and tag in one go. Reading does not advance the ramp; only
    // eEL_CalcEffectLight_Set does.
    auto colour = [] {
        u8 c[4];
        u32 tag;
        const s32 status = eEL_EffectLightStatus(c, &tag);
        return std::make_tuple(c[0], c[1], c[2], c[3], status, tag);
    };
    // Idle: black, status 2 at count 0, 3 for counts 1-10, reset at 11.
    eEL_CalcEffectLight_Set(game());
    EXPECT_EQ(std::get<4>(colour()), 2);
    for (s32 i = 1; i <= 10; i++) eEL_CalcEffectLight_Set(game());
    EXPECT_EQ(std::get<4>(colour()), 3);
    // The twelfth update: the first handled count 0 and the next ten counts 1 to 10.
    eEL_CalcEffectLight_Set(game());
    EXPECT_EQ(std::get<4>(colour()), 0);

    eEL_RegistEffectLight(0x00FFFFFFu, 10, 30, 0xCAFE);
    // Up over 10 frames and down over the next 20. Count 9 gives 255 * 9 / 10 = 229.5, stored as
    // 229; count 11 gives 255 * 19 / 20 = 242.25, stored as 242.
    struct Step {
        s32 count;
        u8 level;
        s32 status;
    } steps[] = {{0, 0, 1}, {9, 229, 1}, {10, 255, 2}, {11, 242, 3}, {30, 0, 3}, {31, 0, 0}};
    s32 count = 0;
    for (const Step& s : steps) {
        // Count 0 takes an update as well, so a step is checked after its count plus one updates.
        // count carries over from step to step, and the ramp is never restarted.
        while (count <= s.count) {
            eEL_CalcEffectLight_Set(game());
            count++;
        }
        auto [r, g, b, a, status, tag] = colour();
        EXPECT_EQ(r, s.level) << "count " << s.count;
        EXPECT_EQ(g, s.level);
        EXPECT_EQ(b, s.level);
        EXPECT_EQ(a, 0);
        EXPECT_EQ(status, s.status) << "count " << s.count;
        if (s.status != 0) { EXPECT_EQ(tag, 0xCAFEu); }
    }
    EXPECT_EQ(eEL_light_data.end_frame, 10);

    // A new ramp starts from wherever the light is: red from half-faded
    // white.
    eEL_RegistEffectLight(0xFFFFFFFFu, 10, 30, 1);
    // Twenty updates end on count 19, eleven twentieths of the way above black: about 140.
    for (s32 i = 0; i < 20; i++) eEL_CalcEffectLight_Set(game());
    const u8 faded = std::get<0>(colour());
    EXPECT_GT(faded, 100);
    EXPECT_LT(faded, 200);
    eEL_RegistEffectLight(0x000000FFu, 4, 8, 2);
    EXPECT_EQ(eEL_light_data.start[0], faded);
    EXPECT_EQ(eEL_light_data.start[1], faded);
    // The first update after registering handles count 0 and still shows the old colour; the
    // change begins with the second.
    eEL_CalcEffectLight_Set(game());
    EXPECT_EQ(std::get<0>(colour()), faded);
    eEL_CalcEffectLight_Set(game());
    auto [r, g, b, a, status, tag] = colour();
    // From 140 with a span of 4, red goes to 140 + 115 / 4 = 168 and green to 140 - 35 = 105.
    EXPECT_EQ(r, static_cast<u8>(faded + (255 - faded) / 4.0f));
    EXPECT_EQ(g, static_cast<u8>(faded - faded / 4.0f));
    EXPECT_EQ(b, g);  // blue falls to 0 like green
    EXPECT_EQ(tag, 2u);
    // The light in the scene's list carries the colour.
    EXPECT_EQ(eEC_ctrl_work.light.lights.diffuse.color[0], r);
}

TEST_F(EffectScene, LightPowerByDistance) {
    u8 out[4];
    const u32 colour = 0x80402010u;  // r 0x10, g 0x20, b 0x40, a 0x80
    eEL_DecideLightPower(out, colour, game(), {0, 0, 0}, 1.0f, 0.5f, 100.0f);
    EXPECT_EQ(std::memcmp(out, "\x10\x20\x40\x80", 4), 0);  // no player: unchanged
    place_player({50, 0, 0});
    // The player is at half the range of 100, so the power is halfway from 1.0 to 0.5, and 0x10
    // becomes 0x0C. Alpha is not scaled: it becomes 0xFF as soon as there is a player.
    eEL_DecideLightPower(out, colour, game(), {0, 0, 0}, 1.0f, 0.5f, 100.0f);
    EXPECT_EQ(std::memcmp(out, "\x0C\x18\x30\xFF", 4), 0);  // power 0.75
    // Twice the range away the power stays at 0.5 and does not keep falling.
    place_player({0, 0, 200});
    eEL_DecideLightPower(out, colour, game(), {0, 0, 0}, 1.0f, 0.5f, 100.0f);
    EXPECT_EQ(std::memcmp(out, "\x08\x10\x20\xFF", 4), 0);  // far power
}

TEST_F(EffectScene, BlocksOfTheField) {
    terrain_test::FieldBuilder field(7, 10);
    // The town's block kinds: the pool in block (3, 2) and again in (5, 6).
    u32 saved[mFI_TOWN_BLOCKS];
    // The block kinds are a global table, so it is saved here and copied back at the end of the
    // test.
    std::memcpy(saved, mFI_town_block_kind, sizeof(saved));
    std::memset(mFI_town_block_kind, 0, sizeof(mFI_town_block_kind));
    // Entries are indexed row * 7 + column. The extra bit 4 shows that a kind matches by its bits
    // and not by equality, and the second pool shows that the first in table order wins.
    mFI_town_block_kind[2 * 7 + 3] = 0x8000 | 4;
    mFI_town_block_kind[6 * 7 + 5] = 0x8000;
    xyz_t out = {1, 1, 1};
    ASSERT_EQ(eEL_SpecialBlockCenterPos(&out, 0x8000), 1);
    f32 x, z;
    ASSERT_EQ(mFI_BkNum2WposXZ(&x, &z, 3, 2), 1);
    EXPECT_TRUE(near(out, {x + 320, 0, z + 320}));
    out = {1, 1, 1};
    // A kind found nowhere returns 0 and also overwrites the output with zeros.
    EXPECT_EQ(eEL_SpecialBlockCenterPos(&out, 0x10000), 0);
    EXPECT_TRUE(near(out, {0, 0, 0}));

    // The two camera points lie in different blocks, and the answers follow the first. Blocks are
    // 640 wide, so x + 600 is still in the same block and x + 700 is in the next.
    camera(0, {x + 10, 0, z + 10}, {x, 100, z - 200});
    EXPECT_EQ(mEL_CheckLookAtBlock({x + 600, 0, z + 600}), 1);
    EXPECT_EQ(mEL_CheckLookAtBlock({x + 700, 0, z + 10}), 0);
    EXPECT_EQ(mEL_CheckLookAtBlock({-50000, 0, -50000}), 0);
    std::memcpy(mFI_town_block_kind, saved, sizeof(saved));
}

TEST_F(EffectScene, CameraFacingMatrices) {
    build();
    new_buffers();
    THA_GA* opa = gfx_buf_opaque(&graph_class);
    u8* tail_before = opa->tha.tail;
    const xyz_t pos = {10, 20, 30}, scale = {0.5f, 0.25f, 2.0f};
    eEL_AutoMatrixXlu(game(), &pos, &scale);
    // The matrix is taken from the tail of the opaque buffer although the commands go to the
    // translucent list. Its 64 bytes are a minimum, which leaves room for alignment.
    ASSERT_LE(opa->tha.tail, tail_before - 64);
    const auto xlu = translucent();
    ASSERT_EQ(xlu.size(), 3u);
    EXPECT_EQ(xlu[0].w0 >> 24, 0xDEu);  // the preset
    EXPECT_EQ(xlu[1], (Cmd{0xDA380003u, gfx_addr(opa->tha.tail)}));
    EXPECT_EQ(xlu[2], (Cmd{0xDA380001u, gfx_addr(play()->billboard_mtx)}));
    MtxF m;
    Matrix_MtxtoMtxF(reinterpret_cast<const TarnMtx*>(opa->tha.tail), &m);
    EXPECT_NEAR(m.mf[0][0], 0.5f, 1e-4);
    EXPECT_NEAR(m.mf[1][1], 0.25f, 1e-4);
    EXPECT_NEAR(m.mf[2][2], 2.0f, 1e-4);
    EXPECT_NEAR(m.mf[3][0], 10.0f, 1e-4);
    EXPECT_NEAR(m.mf[3][2], 30.0f, 1e-4);

    // The offset is applied after the billboard turn: with the camera turned
    // a quarter round, an offset along x lands along the turned axis.
    new_buffers();
    // The billboard matrix is replaced by a known quarter turn, so the direction the offset must
    // take can be worked out separately below.
    Matrix_RotateY(0x4000, 0);
    Matrix_get(&play()->billboard_mtxf);
    const xyz_t offset = {5, 0, 0}, one = {1, 1, 1};
    eEL_AutoMatrixXlu_Offset(game(), &pos, &one, &offset);
    const auto xlu2 = translucent();
    // One command fewer than above: the billboard turn is already multiplied into the single
    // matrix.
    ASSERT_EQ(xlu2.size(), 2u);
    EXPECT_EQ(xlu2[1].w0, 0xDA380003u);
    Matrix_MtxtoMtxF(reinterpret_cast<const TarnMtx*>(xlu2[1].w1), &m);
    xyz_t turned = {5, 0, 0};
    // Only the offset is turned here. The position is added afterwards, unturned, as the helper
    // has to do.
    Matrix_RotateY(0x4000, 0);
    Matrix_Position(&turned, &turned);
    EXPECT_NEAR(m.mf[3][0], 10 + turned.x, 1e-3);
    EXPECT_NEAR(m.mf[3][1], 20 + turned.y, 1e-3);
    EXPECT_NEAR(m.mf[3][2], 30 + turned.z, 1e-3);

    // No room left in the buffer's tail: nothing but the preset is written.
    new_buffers();
    // Sixteen bytes remain, too few for a 64-byte matrix.
    opa->tha.tail = opa->tha.head + 16;
    eEL_AutoMatrixXlu(game(), &pos, &scale);
    EXPECT_EQ(translucent().size(), 1u);
}
