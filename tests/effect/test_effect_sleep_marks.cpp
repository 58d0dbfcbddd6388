// Sleep, wind and music marks: drowsiness's schedule, the Z mark's lean,
// the gust's side and alpha, its leaf, and the notes' floats and bursts.
#include "effect_scene.h"

#include <algorithm>

using namespace effect_test;

// The gust's two models; which one is called tells the side it was drawn for.
extern Gfx ef_kaze01_modelT[], ef_kaze01_modelT2[];

namespace {

// The name the effects are requested under. Killing goes by kind and name, so kVillager + 1 stands
// for a second owner.
constexpr u16 kVillager = 0xE00A;
constexpr xyz_t kAt = {1300, 40, 1300};

// Keeps the bubbles (66) and Z marks (37) from the request log, in order, each with its first
// argument. It starts from the beginning of the log on each call.
std::vector<std::pair<s32, s16>> made_kinds() {
    std::vector<std::pair<s32, s16>> out;
    for (const Request& r : requests())
        if (r.kind == 66 || r.kind == 37) out.push_back({r.kind, r.arg_a});
    return out;
}

bool draws_list(const std::vector<Cmd>& cmds, const Gfx* list) {
    return std::any_of(cmds.begin(), cmds.end(),
                       [list](const Cmd& c) { return c.w0 == 0xDE000000u && c.w1 == gfx_addr(list); });
}

}  // namespace

TEST_F(PlainFieldScene, DrowsinessYawnsTwiceThenSendsUpZMarksEveryLoop) {
    eEC_request(36, kAt, 1, 0x1000, game(), kVillager, 0, 0);
    // mv sees t = frame index: bubbles at t 16 and 44 of the 111-frame first
    // run, Z marks at t 46 and 74 of each 119-frame loop.
    std::vector<std::pair<s32, std::pair<s32, s16>>> when;
    // How many entries have been given a frame already; made_kinds returns the whole log, so those
    // past this count are new in this frame.
    size_t seen = 0;
    // The first run and two loops, 349 frames. The second loop starts at 111 + 119 = 230, so its
    // marks come at 276 and 304.
    for (s32 f = 0; f < 111 + 2 * 119; f++) {
        frame();
        const auto made = made_kinds();
        for (; seen < made.size(); seen++) when.push_back({f, made[seen]});
    }
    const std::vector<std::pair<s32, std::pair<s32, s16>>> expected = {
        {16, {66, 0}}, {44, {66, 1}}, {111 + 46, {37, 1}}, {111 + 74, {37, 1}}, {230 + 46, {37, 1}},
        {230 + 74, {37, 1}}};
    EXPECT_EQ(when, expected);
    for (const Request& r : requests())
        if (r.kind == 66 || r.kind == 37) {
            EXPECT_EQ(r.angle, 0x1000);
        }
    // Killed between frames 16 and 44: only the large bubble.
    eEC_InitEffectControlWork();
    requests().clear();
    eEC_request(36, kAt, 1, 0, game(), kVillager + 1, 0, 0);
    for (s32 f = 0; f < 30; f++) frame();
    eEC_Name2EffectKill(36, kVillager + 1);
    // Long enough to pass the second bubble at 44 and the first loop's Z marks at 157 and 185, had
    // the effect lived on.
    for (s32 f = 0; f < 200; f++) frame();
    EXPECT_EQ(made_kinds(), (std::vector<std::pair<s32, s16>>{{66, 0}}));
}

// Size 0 is the large bubble, size 1 the small one. Both grow by a quarter of full size a frame,
// hold, swell by a fifth on the 79th frame and are gone on the 80th.
TEST_F(PlainFieldScene, ABubbleGrowsToItsSizeAndPopsOnItsLastFrame) {
    for (s16 size = 0; size < 2; size++) {
        eEC_InitEffectControlWork();
        eEC_Effect* e = make(66, kAt, 1, kVillager, size, 0);
        ASSERT_NE(e, nullptr);
        EXPECT_FLOAT_EQ(e->acceleration.y, 0.003425f);
        for (s32 i = 0; i < 3; i++) frame();
        // Three frames give three quarters: 0.005 x 3 / 4 = 0.00375 for the large bubble.
        EXPECT_NEAR(e->scale.z, (size == 0 ? 0.005f : 0.0015f) * 3 / 4, 1e-7f);
        for (s32 i = 3; i < 78; i++) frame();
        EXPECT_EQ(prim_alpha(translucent()), 255);
        frame();  // t = 79
        EXPECT_NEAR(e->scale.z, (size == 0 ? 0.005f : 0.0015f) * 1.2f, 1e-7f);
        EXPECT_EQ(prim_alpha(translucent()), 200);
        frame();
        EXPECT_EQ(first_of(66), nullptr);
    }
}

TEST_F(PlainFieldScene, AZMarkRisesLeaningAlongItsPath) {
    // Only the sign of the angle picks the side: 0 starts the mark 5 to the right in x, -1 starts
    // it 5 to the left.
    for (s16 angle : {s16(0), s16(-1)}) {
        eEC_InitEffectControlWork();
        eEC_Effect* e = eEC_MakeEffect(37, kAt, nullptr, game(), &angle, kVillager, 1, 1, 0);
        ASSERT_NE(e, nullptr);
        EXPECT_NEAR(e->position.x, kAt.x + (angle >= 0 ? 5.0f : -5.0f), 1e-2f);
        EXPECT_FLOAT_EQ(e->position.y, 50.0f);
        EXPECT_TRUE(near(e->offset, e->position)) << "the last drawn point starts at its own";
        frame();
        // Drawn at the swaying point, which it keeps for the next frame.
        s16 sway;
        std::memcpy(&sway, e->effect_specific + 6, sizeof(sway));
        // The factor is 2 pi / 65536 and turns the 16-bit angle into radians. A sway of 0x4000 is
        // a quarter turn and moves the drawn point by the full 2.7.
        EXPECT_NEAR(e->offset.x, e->position.x + 2.7f * std::sin(sway * 9.58738e-05f), 1e-3f);
        EXPECT_FLOAT_EQ(e->offset.y, e->position.y);
        // With the frame above this makes 63, the last at which the mark is still there.
        for (s32 i = 1; i < 63; i++) frame();
        EXPECT_NE(first_of(37), nullptr);
        frame();
        EXPECT_EQ(first_of(37), nullptr) << "64 frames";
    }
}

TEST_F(PlainFieldScene, AGustTakesItsSideByTheCameraAndFadesInHalfWay) {
    struct Case {
        u16 rel2;
        // The angle relative to the camera, with both edges of the half turn from 16384 to 49152
        // belonging to side 1.
        s16 side;
    } cases[] = {{16383, 0}, {16384, 1}, {49152, 1}, {49153, 0}, {0, 0}, {32768, 1}};
    for (const Case& c : cases) {
        eEC_InitEffectControlWork();
        // A heading other than 0 makes the test fail if the camera's angle is left out.
        camera(0x0800, {1300, 0, 1300}, {1300, 100, 1000});
        // Works back from the relative angle to the one to request. For 16384 that is 16384 -
        // 32768 + 2048 = -14336; adding 32768 and taking off the heading gives 16384 again. The
        // cast wraps larger values into 16 bits.
        const s16 angle = static_cast<s16>(c.rel2 - 32768 + 0x0800);
        eEC_request(18, kAt, 1, angle, game(), kVillager, 0, 0);
        eEC_Effect* e = first_of(18);
        ASSERT_NE(e, nullptr);
        s16 side;
        std::memcpy(&side, e->effect_specific, sizeof(side));
        EXPECT_EQ(side, c.side) << c.rel2;
        frame();
        EXPECT_TRUE(draws_list(translucent(), c.side == 0 ? ef_kaze01_modelT : ef_kaze01_modelT2)) << c.rel2;
    }
    // Alpha by t: a ramp to 75 by t 9, 150 from t 10, fading from t 80.
    eEC_InitEffectControlWork();
    // Empties the log so that the leaf counted below can only come from this gust.
    requests().clear();
    eEC_request(18, kAt, 1, 0, game(), kVillager, 0, 0);
    // Index i holds the alpha after i + 1 frames, so t 9 is alpha[8].
    std::vector<u8> alpha;
    for (s32 i = 0; i < 99; i++) {
        frame();
        alpha.push_back(prim_alpha(translucent()));
    }
    EXPECT_EQ(alpha[8], 75) << "t 9";
    EXPECT_EQ(alpha[9], 150) << "t 10";
    EXPECT_EQ(alpha[79], 150) << "t 80";
    EXPECT_EQ(alpha[97], 0) << "t 98";
    // Its leaf comes at frame 36, 10 lower and 10 along z.
    std::vector<Request> leaves;
    for (const Request& r : requests())
        if (r.kind == 19) leaves.push_back(r);
    ASSERT_EQ(leaves.size(), 1u);
    EXPECT_TRUE(near(leaves[0].pos, {1300, 30, 1310}));
}

TEST_F(PlainFieldScene, TheLeafLoopsAcrossTheScreen) {
    camera(0, {1300, 0, 1300}, {1300, 100, 1000});
    const s16 angle = static_cast<s16>(32768);  // rel2 0: side 0, from the left
    eEC_request(19, kAt, 1, angle, game(), kVillager, 0, 0);
    eEC_Effect* e = first_of(19);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(near(e->offset, {-40, 14, 15}));
    // The push lasts 20 frames and adds 0.095 in x and takes 0.02875 from y each time, which makes
    // 1.9 and -0.575.
    for (s32 i = 0; i < 20; i++) frame();
    const xyz_t v = e->velocity;
    EXPECT_NEAR(v.x, 20 * 0.095f, 1e-4f);
    EXPECT_NEAR(v.y, -20 * 0.02875f, 1e-4f);
    for (s32 i = 20; i < 40; i++) frame();
    EXPECT_TRUE(near(e->velocity, v)) << "no push while it loops";
    s16 spin;
    std::memcpy(&spin, e->effect_specific + 4, sizeof(spin));
    // A full turn is about 65536 units and wraps to about 0 in 16 bits. The same float arithmetic
    // is repeated so that its rounding matches, and the step through s32 keeps the value in range
    // until it wraps.
    EXPECT_EQ(spin, static_cast<s16>(static_cast<s32>(360.0f * 0.017453292f * 10430.378f)));
}

// Argument 0 is a single note that floats up; 1 and 2 are bursts, told apart by their sound and
// top speed.
TEST_F(PlainFieldScene, NotesFloatOrBurst) {
    struct Case {
        s16 arg_a;
        bool sound;
    } cases[] = {{0, true}, {1, false}, {2, true}};
    for (const Case& c : cases) {
        eEC_InitEffectControlWork();
        sounds().clear();
        eEC_request(32, kAt, 1, 0, game(), kVillager, c.arg_a, 0);
        eEC_Effect* e = first_of(32);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(!sounds().empty() && sounds()[0].num == 1087, c.sound) << c.arg_a;
        if (c.arg_a == 0) {
            // In front means 6 up and 13 along z for angle 0.
            EXPECT_TRUE(near(e->position, {1300, 46, 1313})) << "the note floats up from in front";
            EXPECT_NEAR(std::sqrt(e->velocity.x * e->velocity.x + e->velocity.y * e->velocity.y +
                                  e->velocity.z * e->velocity.z),
                        0.435f, 1e-4f);
        } else {
            EXPECT_TRUE(near(e->position, kAt));
            const f32 speed = std::sqrt(e->velocity.x * e->velocity.x + e->velocity.y * e->velocity.y +
                                        e->velocity.z * e->velocity.z);
            // The speed of a burst varies, so only its range is checked: 4 to 6 for argument 1, 4
            // to 5 for argument 2.
            EXPECT_GE(speed, 4.0f - 1e-3f);
            EXPECT_LE(speed, (c.arg_a == 1 ? 6.0f : 5.0f) + 1e-3f);
            // Copied because the frame changes the velocity in place.
            const xyz_t v = e->velocity;
            frame();
            // The factor is the square root of 0.8, applied once a frame.
            EXPECT_NEAR(e->velocity.y, v.y * 0.8944272f, 1e-4f) << "a burst slows";
        }
        for (s32 i = 0; i < 80; i++) frame();
        EXPECT_EQ(first_of(32), nullptr);
    }
}
