// The float matrix stack: slot handling, the order in which operations
// apply, Euler angles read back, the fixed-point conversion and the
// helpers that build matrices outside the stack.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>

#include "frame/game.h"
#include "frame/graph.h"
#include "graphics/sys_matrix.h"

namespace {

// Tests the float matrix stack and the builders beside it, mostly by reaching one result along two
// routes and comparing bits, or values where the routes may round differently. Operations take a
// mode: 0 replaces the current matrix, 1 applies the operation so that it acts on a point before
// what is already there. Row 3 holds the translation. The stack is reached through the globals
// Matrix_stack and Matrix_now, so a test that uses it points them at its own slots and puts the
// old values back.
MtxF identity() {
    MtxF m = {};
    m.mf[0][0] = m.mf[1][1] = m.mf[2][2] = m.mf[3][3] = 1.0f;
    return m;
}

// A current matrix with rotation, scale and translation in it.
MtxF busy_matrix() {
    MtxF m;
    Skin_Matrix_SetRotateXyz_s(&m, 0x1234, -0x2345, 0x0F00);
    // Rows 0 and 2 get different factors and row 1 none, so that a mix-up of rows, or of the order
    // of a product, changes the result.
    for (int j = 0; j < 3; j++) {
        m.mf[0][j] *= 1.5f;
        m.mf[2][j] *= 0.75f;
    }
    m.mf[3][0] = 10.0f;
    m.mf[3][1] = -4.0f;
    m.mf[3][2] = 2.5f;
    return m;
}

// Stricter than comparing floats with ==: 0.0 and -0.0 differ here.
bool same_bits(const MtxF& a, const MtxF& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void expect_near(const MtxF& a, const MtxF& b, f32 tol) {
    for (int i = 0; i < 16; i++) EXPECT_NEAR(a.m[i], b.m[i], tol) << "element " << i;
}

// Gives each test an empty stack of its own. The slots are zeroed, not set to the identity, so a
// test has to load a matrix with a put or a mode 0 call before it applies anything. TearDown
// restores the globals even when an assertion ends the test early.
class MatrixStack : public ::testing::Test {
protected:
    void SetUp() override {
        saved_stack_ = Matrix_stack;
        saved_now_ = Matrix_now;
        std::memset(slots_, 0, sizeof slots_);
        Matrix_stack = Matrix_now = slots_;
    }
    void TearDown() override {
        Matrix_stack = saved_stack_;
        Matrix_now = saved_now_;
    }
    MtxF slots_[MATRIX_STACK_SLOTS + 1]; // one guard slot above the stack
    MtxF* saved_stack_;
    MtxF* saved_now_;
};

TEST_F(MatrixStack, NewMatrixTakesAlignedSlotsFromTheStateArenaTail) {
    // The extra 8 bytes put the arena's end off a 16-byte boundary. Twenty slots of 64 bytes are
    // 1280; 4104 - 1280 = 2824, which must be rounded down to 2816, the address expected below.
    alignas(16) static u8 arena[4096 + 8];
    Game game;
    std::memset(&game, 0, sizeof game);
    THA_ct(&game.tha, arena, 4096 + 8);
    new_Matrix(&game);
    EXPECT_EQ(reinterpret_cast<MtxF*>(arena + 4096 - 1280), Matrix_stack);
    EXPECT_EQ(Matrix_stack, Matrix_now);
    EXPECT_TRUE(pc_matrix_ready());

    // An arena without room hands out no stack; the ready test says so.
    THA_ct(&game.tha, arena, 1000);
    new_Matrix(&game);
    EXPECT_EQ(nullptr, Matrix_now);
    EXPECT_FALSE(pc_matrix_ready());
}

TEST_F(MatrixStack, PushCopiesPullReturnsAndTheBoundsHold) {
    const MtxF m = busy_matrix();
    Matrix_put(&m);
    Matrix_push();
    EXPECT_EQ(&slots_[1], get_Matrix_now());
    EXPECT_TRUE(same_bits(m, slots_[1]));
    // Mode 0 overwrites the pushed copy; the pull must bring back the saved matrix with its bits
    // unchanged.
    Matrix_translate(1, 2, 3, 0);
    Matrix_pull();
    EXPECT_EQ(&slots_[0], Matrix_now);
    MtxF got;
    Matrix_get(&got);
    EXPECT_TRUE(same_bits(m, got));

    // Thirty pushes stay inside the twenty slots, and thirty pulls come
    // back to the bottom; further pulls stay there.
    const MtxF guard = slots_[MATRIX_STACK_SLOTS];
    for (int i = 0; i < 30; i++) {
        Matrix_push();
        Matrix_translate(1, 0, 0, 1);
    }
    // The first 19 pushes reach the last slot and the other 11 stay on it.
    EXPECT_EQ(&slots_[MATRIX_STACK_SLOTS - 1], Matrix_now);
    EXPECT_TRUE(same_bits(guard, slots_[MATRIX_STACK_SLOTS]));
    // Pushes beyond the last slot are still counted. After 29 pulls one of the thirty is left,
    // which is slot 1; if only real moves counted, the pointer would already be at the bottom and
    // pairs of push and pull would come apart.
    for (int i = 0; i < 29; i++) Matrix_pull();
    EXPECT_EQ(&slots_[1], Matrix_now);
    Matrix_pull();
    Matrix_pull();
    EXPECT_EQ(&slots_[0], Matrix_now);
    EXPECT_TRUE(same_bits(m, slots_[0]));
}

TEST_F(MatrixStack, ZeroAngleApplyKeepsBitsAndZeroAngleSetIsExactIdentity) {
    const xyz_t axis = {0.0f, 0.6f, 0.8f};
    // The captureless lambdas convert to plain function pointers and give the operations one
    // signature, so one loop covers them all.
    struct Case {
        const char* name;
        void (*op)(s16 angle, u8 mode, const xyz_t* axis);
    };
    const Case cases[] = {
        {"RotateX", [](s16 a, u8 mode, const xyz_t*) { Matrix_RotateX(a, mode); }},
        {"RotateY", [](s16 a, u8 mode, const xyz_t*) { Matrix_RotateY(a, mode); }},
        {"RotateZ", [](s16 a, u8 mode, const xyz_t*) { Matrix_RotateZ(a, mode); }},
        {"RotateVector", [](s16 a, u8 mode, const xyz_t* ax) { Matrix_RotateVector(a, ax, mode); }},
        {"rotateXYZ", [](s16 a, u8 mode, const xyz_t*) { Matrix_rotateXYZ(a, a, a, mode); }},
    };
    const MtxF start = busy_matrix();
    const MtxF ident = identity();
    for (const Case& c : cases) {
        Matrix_put(&start);
        // Applying a zero angle must not run the multiplication, since even a product with the
        // identity could change the sign of a zero.
        c.op(0, 1, &axis);
        EXPECT_TRUE(same_bits(start, *Matrix_now)) << c.name;
        // Setting with a zero angle still has to write: a shortcut that returned early for both
        // modes would leave the busy matrix in place.
        c.op(0, 0, &axis);
        EXPECT_TRUE(same_bits(ident, *Matrix_now)) << c.name;
    }
    // Only zero skips: the smallest turn about each axis is applied.
    const Case smallest[] = {
        {"RotateX", [](s16 a, u8 mode, const xyz_t*) { Matrix_RotateX(a, mode); }},
        {"RotateY", [](s16 a, u8 mode, const xyz_t*) { Matrix_RotateY(a, mode); }},
        {"RotateZ", [](s16 a, u8 mode, const xyz_t*) { Matrix_RotateZ(a, mode); }},
        {"rotateXYZ about x", [](s16 a, u8 mode, const xyz_t*) { Matrix_rotateXYZ(a, 0, 0, mode); }},
        {"rotateXYZ about y", [](s16 a, u8 mode, const xyz_t*) { Matrix_rotateXYZ(0, a, 0, mode); }},
    };
    for (const Case& c : smallest) {
        Matrix_put(&start);
        c.op(1, 1, &axis);
        EXPECT_FALSE(same_bits(start, *Matrix_now)) << c.name;
    }
}

TEST_F(MatrixStack, QuarterTurnsFollowTheAxisConventions) {
    struct Case {
        const char* name;
        void (*set)(void);
        xyz_t in, out;
    };
    const Case cases[] = {
        {"X turns +y to +z", [] { Matrix_RotateX(0x4000, 0); }, {0, 1, 0}, {0, 0, 1}},
        {"Y turns +z to +x", [] { Matrix_RotateY(0x4000, 0); }, {0, 0, 1}, {1, 0, 0}},
        {"Z turns +x to +y", [] { Matrix_RotateZ(0x4000, 0); }, {1, 0, 0}, {0, 1, 0}},
        {"axis (0,0,1) is Z", [] {
             const xyz_t z = {0, 0, 1};
             Matrix_RotateVector(0x4000, &z, 0);
         },
         {1, 0, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        c.set();
        xyz_t got;
        Matrix_Position(&c.in, &got);
        // Exact comparison: at 0x4000 sine and cosine must come out as exactly 1 and 0, with no
        // small remainder.
        EXPECT_EQ(c.out.x, got.x) << c.name;
        EXPECT_EQ(c.out.y, got.y) << c.name;
        EXPECT_EQ(c.out.z, got.z) << c.name;
    }
    // RotateVector about (0, 0, 1) equals Rz for any angle.
    const xyz_t z = {0, 0, 1};
    Matrix_RotateVector(0x1357, &z, 0);
    const MtxF q = *Matrix_now;
    Matrix_RotateZ(0x1357, 0);
    expect_near(*Matrix_now, q, 1e-6f);
}

TEST_F(MatrixStack, ApplyActsFirstInTheCurrentMatricesLocalSpace) {
    // N = Ry(90); a translation along local z lands on world x.
    Matrix_RotateY(0x4000, 0);
    // The quarter turn takes local +z to world +x, so the 5 along z ends up in x.
    Matrix_translate(0, 0, 5, 1);
    xyz_t p;
    Matrix_Position_Zero(&p);
    EXPECT_EQ(5.0f, p.x);
    EXPECT_EQ(0.0f, p.y);
    EXPECT_EQ(0.0f, p.z);

    // Scale applies before the rotation: local x scaled by 2 then turned.
    Matrix_scale(2, 3, 4, 1);
    Matrix_Position_VecZ(&p, 1.0f); // local z * 4 -> world x
    // The translation of 5 plus local z of 1 times 4: 5 + 4 = 9.
    EXPECT_EQ(9.0f, p.x);
    Matrix_Position_VecX(&p, 1.0f); // local x * 2 -> world -z
    // Local x of 1 is scaled to 2 and turned to -z, so x keeps only the translation.
    EXPECT_EQ(5.0f, p.x);
    EXPECT_EQ(-2.0f, p.z);

    // Matrix_mult applies m first: N = m x N.
    const MtxF n = busy_matrix();
    MtxF m;
    Skin_Matrix_SetTranslate(&m, 1, 2, 3);
    Matrix_put(&n);
    Matrix_mult(&m, 1);
    MtxF want = n;
    Matrix_put(&want);
    // Multiplying by a translation matrix has to give what Matrix_translate gives for the same
    // numbers. The comparison allows 1e-5 because the two routes may round differently.
    Matrix_translate(1, 2, 3, 1);
    want = *Matrix_now;
    Matrix_put(&n);
    Matrix_mult(&m, 1);
    expect_near(*Matrix_now, want, 1e-5f);
    // Mode 0 ignores the current matrix and stores m as it is.
    Matrix_mult(&m, 0);
    EXPECT_TRUE(same_bits(m, *Matrix_now));
}

TEST_F(MatrixStack, PointsAlongTheLocalAxesAreWhereTheWholeTransformPutsThem) {
    const MtxF n = busy_matrix();
    Matrix_put(&n);
    // The one-axis calls are shortcuts for a full transform with two coordinates at zero. They
    // must still include the translation, and a negative distance shows that the sign is kept.
    for (f32 d : {1.0f, -2.5f}) {
        const xyz_t along_x = {d, 0, 0}, along_z = {0, 0, d};
        xyz_t want, got;
        Matrix_Position(&along_x, &want);
        Matrix_Position_VecX(&got, d);
        EXPECT_FLOAT_EQ(want.x, got.x) << d;
        EXPECT_FLOAT_EQ(want.y, got.y) << d;
        EXPECT_FLOAT_EQ(want.z, got.z) << d;
        Matrix_Position(&along_z, &want);
        Matrix_Position_VecZ(&got, d);
        EXPECT_FLOAT_EQ(want.x, got.x) << d;
        EXPECT_FLOAT_EQ(want.y, got.y) << d;
        EXPECT_FLOAT_EQ(want.z, got.z) << d;
    }
}

TEST_F(MatrixStack, RotateXYZMatchesTheFreeBuilderAndTheProductOrder) {
    // Several triples have zero angles, alone or in pairs, so that the paths that leave out an
    // axis are compared as well as the full rotation.
    const s16 triples[][3] = {
        {0x1000, 0x2000, 0x3000}, {0, 0x4000, 0}, {-0x7000, 0, 0x1234}, {0x0123, -0x4567, 0}, {0, 0, 0x7FFF},
    };
    for (const auto& t : triples) {
        const MtxF ident = identity();
        Matrix_put(&ident);
        Matrix_rotateXYZ(t[0], t[1], t[2], 1);
        MtxF built;
        Skin_Matrix_SetRotateXyz_s(&built, t[0], t[1], t[2]);
        // Starting from the identity, the stack operation and the free builder must agree to the
        // last bit.
        EXPECT_EQ(0, std::memcmp(&built, Matrix_now, sizeof built)) << t[0] << " " << t[1] << " " << t[2];

        // Applied onto a busy matrix: R x N.
        const MtxF n = busy_matrix();
        Matrix_put(&n);
        Matrix_rotateXYZ(t[0], t[1], t[2], 1);
        MtxF want;
        // The second argument acts first, so this is the rotation followed by n, as in a mode 1
        // call.
        Skin_Matrix_MulMatrix(&n, &built, &want);
        expect_near(*Matrix_now, want, 1e-5f);
    }
}

TEST_F(MatrixStack, Softcv3MultAndLoad) {
    const MtxF n = busy_matrix();
    const xyz_t t = {3.0f, -7.0f, 0.25f};
    const s_xyz zero = {0, 0, 0};
    Matrix_put(&n);
    // With zero angles only the translation is left, and its bits must match Matrix_translate.
    Matrix_softcv3_mult(&t, &zero);
    const MtxF got = *Matrix_now;
    Matrix_put(&n);
    Matrix_translate(t.x, t.y, t.z, 1);
    EXPECT_TRUE(same_bits(*Matrix_now, got));

    // With angles: the translation uses the rows before rotating.
    const s_xyz ang = {0x0800, -0x1800, 0x2800};
    Matrix_put(&n);
    Matrix_softcv3_mult(&t, &ang);
    const MtxF combined = *Matrix_now;
    Matrix_put(&n);
    Matrix_translate(t.x, t.y, t.z, 1);
    Matrix_rotateXYZ(ang.x, ang.y, ang.z, 1);
    // One combined call equals translate and then rotate on the stack, to the bit, so callers can
    // swap one form for the other.
    EXPECT_TRUE(same_bits(*Matrix_now, combined));

    const s_xyz quarter_y = {0, 0x4000, 0};
    Matrix_softcv3_load(&quarter_y, 1.0f, 2.0f, 3.0f);
    // Row 0 is where local x goes: a quarter turn about y takes it to -z, hence (0, 0, -1).
    EXPECT_NEAR(0.0f, Matrix_now->mf[0][0], 1e-6f);
    EXPECT_EQ(0.0f, Matrix_now->mf[0][1]);
    EXPECT_NEAR(-1.0f, Matrix_now->mf[0][2], 1e-6f);
    EXPECT_EQ(1.0f, Matrix_now->mf[3][0]);
    EXPECT_EQ(2.0f, Matrix_now->mf[3][1]);
    EXPECT_EQ(3.0f, Matrix_now->mf[3][2]);
    EXPECT_EQ(1.0f, Matrix_now->mf[3][3]);
}

// Difference on the circle: the subtraction wraps at 16 bits, so -32768 against 32767 is 1, not
// -65535.
int angle_diff(s16 a, s16 b) { return (s16)(u16)((u16)a - (u16)b); }

TEST_F(MatrixStack, EulerAnglesReadBack) {
    // Here x is the middle angle and has to stay within a quarter turn (0x4000) to read back
    // uniquely; 0x3FF0 comes close to that limit.
    const s16 triples[][3] = {
        {0x1000, 0x2000, 0x3000}, {-0x3000, 0x7000, -0x0100}, {0x3FF0, -0x6000, 0x1234}, {0, 0, 0},
        {-0x0800, -0x7FF0, 0x7FF0},
    };
    for (const auto& t : triples) {
        const s_xyz ang = {t[0], t[1], t[2]};
        Matrix_softcv3_load(&ang, 5, 6, 7);
        s_xyz got;
        Matrix_to_rotate_new(Matrix_now, &got, 0);
        EXPECT_LE(std::abs(angle_diff(got.x, ang.x)), 1) << t[0] << " " << t[1] << " " << t[2];
        EXPECT_LE(std::abs(angle_diff(got.y, ang.y)), 1) << t[0] << " " << t[1] << " " << t[2];
        EXPECT_LE(std::abs(angle_diff(got.z, ang.z)), 1) << t[0] << " " << t[1] << " " << t[2];

        // A scaled matrix gives the same angles with the scaled flag.
        Matrix_scale(2.0f, 0.5f, 3.0f, 1);
        s_xyz scaled;
        Matrix_to_rotate_new(Matrix_now, &scaled, 1);
        EXPECT_LE(std::abs(angle_diff(scaled.z, ang.z)), 1) << t[0] << " " << t[1] << " " << t[2];
        EXPECT_LE(std::abs(angle_diff(scaled.y, ang.y)), 1);

        // The X-Y-Z order reads back from the matching builder.
        const s_xyz ang2 = {t[1], t[0], t[2]}; // y within a quarter turn
        MtxF m;
        Skin_Matrix_SetRotateXyz_s(&m, ang2.x, ang2.y, ang2.z);
        Matrix_to_rotate2_new(&m, &got, 0);
        EXPECT_LE(std::abs(angle_diff(got.x, ang2.x)), 1) << t[0] << " " << t[1] << " " << t[2];
        EXPECT_LE(std::abs(angle_diff(got.y, ang2.y)), 1) << t[0] << " " << t[1] << " " << t[2];
        EXPECT_LE(std::abs(angle_diff(got.z, ang2.z)), 1) << t[0] << " " << t[1] << " " << t[2];
    }

    // At x = 0x4000 the turns about y and z share one axis, and the matrix only fixes their
    // combination. The reader puts all of it into y and returns z as 0.
    const s_xyz pole = {0x4000, 0x1000, 0x2000};
    Matrix_softcv3_load(&pole, 0, 0, 0);
    s_xyz got;
    Matrix_to_rotate_new(Matrix_now, &got, 0);
    EXPECT_EQ(0x4000, (u16)got.x);
    EXPECT_EQ(0, got.z);

    // A zero-length row with the scaled flag reads as unscaled, not NaN.
    MtxF flat = identity();
    std::memset(flat.mf[0], 0, sizeof flat.mf[0]);
    Matrix_to_rotate_new(&flat, &got, 1);
    EXPECT_EQ(0, got.z);
}

TEST_F(MatrixStack, ReverseTransposesOnlyTheRotation) {
    MtxF m;
    for (int i = 0; i < 16; i++) m.m[i] = (f32)i;
    Matrix_reverse(&m);
    // Elements 1 and 4, 2 and 8, 6 and 9 change places. The fourth column (3, 7, 11) and the
    // translation row (12 to 15) stay, so this alone does not invert a matrix that has a
    // translation.
    const f32 want[16] = {0, 4, 8, 3, 1, 5, 9, 7, 2, 6, 10, 11, 12, 13, 14, 15};
    EXPECT_EQ(0, std::memcmp(want, m.m, sizeof want));
}

TEST(MatrixFixedPoint, IdentityWordsAndNegativeHalf) {
    const MtxF ident = identity();
    TarnMtx t;
    EXPECT_EQ(&t, _MtxF_to_Mtx(&ident, &t));
    for (int w = 0; w < 16; w++) {
        // Words 0 to 7 hold the integer halves and 8 to 15 the fractions, two elements to a word
        // with the first in the upper half. The diagonal elements 0, 5, 10 and 15 therefore fall
        // in words 0 (upper), 2 (lower), 5 (upper) and 7 (lower).
        const u32 want = (w == 0 || w == 5) ? 0x00010000u : (w == 2 || w == 7) ? 1u : 0u;
        EXPECT_EQ(want, t.m[w]) << "word " << w;
    }
    MtxF m = {};
    m.m[3] = -0.5f;
    _MtxF_to_Mtx(&m, &t);
    // -0.5 in 16.16 is 0xFFFF8000. Element 3 is the lower half of word 1, so 0xFFFF goes there and
    // 0x8000 into word 9, eight words on.
    EXPECT_EQ(0x0000FFFFu, t.m[1]);
    EXPECT_EQ(0x00008000u, t.m[9]);
    MtxF back;
    Matrix_MtxtoMtxF(&t, &back);
    EXPECT_EQ(-0.5f, back.m[3]);
}

TEST(MatrixFixedPoint, RoundTripWithinOneStep) {
    std::mt19937 rng(1234);
    // The integer half is a signed 16-bit number, so 32767 is the largest range that fits.
    const f32 ranges[] = {1.0f, 300.0f, 32767.0f};
    for (f32 range : ranges) {
        std::uniform_real_distribution<f32> d(-range, range);
        for (int n = 0; n < 200; n++) {
            MtxF m;
            for (f32& e : m.m) e = d(rng);
            TarnMtx t;
            _MtxF_to_Mtx(&m, &t);
            MtxF back;
            Matrix_MtxtoMtxF(&t, &back);
            for (int i = 0; i < 16; i++) {
                // One fraction step is 1/65536. Above 16384 a float's own step is 1/512, so such
                // values convert exactly.
                EXPECT_LE(std::fabs(back.m[i] - m.m[i]), 1.0f / 65536.0f) << m.m[i];
                // Truncation toward zero never grows the magnitude.
                EXPECT_LE(std::fabs(back.m[i]), std::fabs(m.m[i]));
            }
        }
    }
}

TEST_F(MatrixStack, ConversionIntoTheFramesOpaqueBufferTail) {
    alignas(16) static u8 buf[200];
    Graph graph;
    std::memset(&graph, 0, sizeof graph);
    THA_ct(&graph.polygon_opaque_thaga.tha, buf, sizeof buf);
    const MtxF m = busy_matrix();
    Matrix_put(&m);

    // Matrices are taken from the tail downwards while list commands grow up from the head. The
    // first of 64 bytes starts at 200 - 64 = 136, which is not a multiple of 16.
    TarnMtx* got = _Matrix_to_Mtx_new(&graph);
    ASSERT_EQ(reinterpret_cast<TarnMtx*>(buf + 136), got); // no alignment step
    TarnMtx want;
    _Matrix_to_Mtx(&want);
    EXPECT_EQ(0, std::memcmp(&want, got, sizeof want));
    EXPECT_NE(nullptr, _Matrix_to_Mtx_new(&graph)); // 72 .. 136
    EXPECT_EQ(reinterpret_cast<u8*>(buf + 72), graph.polygon_opaque_thaga.tha.tail);

    // Only 72 bytes remain; with the head at 40 the next matrix would
    // overwrite list commands: none is handed out and the buffer reads as
    // overrun, so the frame is not drawn.
    std::memset(buf, 0xAB, 40);
    graph.polygon_opaque_thaga.tha.head = buf + 40;
    // A third matrix would start at 72 - 64 = 8, below the head at 40.
    EXPECT_EQ(nullptr, _Matrix_to_Mtx_new(&graph));
    EXPECT_EQ(1, THA_isCrash(&graph.polygon_opaque_thaga.tha));
    for (int i = 0; i < 40; i++) ASSERT_EQ(0xAB, buf[i]);
}

TEST(MatrixBuilders, SuMtxMatchTheStackBuiltMatrices) {
    // This test has no fixture, so it saves and restores the globals itself. Two slots are enough
    // because nothing is pushed.
    MtxF slots[2];
    MtxF* saved_stack = Matrix_stack;
    MtxF* saved_now = Matrix_now;
    Matrix_stack = Matrix_now = slots;

    const f32 s[3] = {2.0f, 0.5f, -1.25f};
    const s16 a[3] = {0x1111, -0x2222, 0x3333};
    const f32 t[3] = {100.0f, -50.5f, 7.0f};

    TarnMtx srt, want;
    suMtxMakeSRT(&srt, s[0], s[1], s[2], a[0], a[1], a[2], t[0], t[1], t[2]);
    // The calls run opposite to their effect: scale, applied last, acts on a point first, then the
    // rotation, then the translation.
    Matrix_translate(t[0], t[1], t[2], 0);
    Matrix_rotateXYZ(a[0], a[1], a[2], 1);
    Matrix_scale(s[0], s[1], s[2], 1);
    _Matrix_to_Mtx(&want);
    // The fixed-point words have to be identical, so both routes must compute the floats in the
    // same way.
    EXPECT_EQ(0, std::memcmp(&want, &srt, sizeof want));

    TarnMtx zxy;
    suMtxMakeSRT_ZXY(&zxy, s[0], s[1], s[2], a[0], a[1], a[2], t[0], t[1], t[2]);
    const s_xyz ang = {a[0], a[1], a[2]};
    // The ZXY builder uses the rotation order of Matrix_softcv3_load, not that of
    // Matrix_rotateXYZ.
    Matrix_softcv3_load(&ang, t[0], t[1], t[2]);
    Matrix_scale(s[0], s[1], s[2], 1);
    _Matrix_to_Mtx(&want);
    EXPECT_EQ(0, std::memcmp(&want, &zxy, sizeof want));

    TarnMtx ts;
    suMtxMakeTS(&ts, 2.0f, 3.0f, 0.5f, -1.0f, 0.0f, 4.0f);
    // Word 0 holds elements 0 and 1, here 2 and 0; word 2 holds elements 4 and 5, here 0 and 3.
    EXPECT_EQ(0x00020000u, ts.m[0]);
    EXPECT_EQ(0x00000003u, ts.m[2]);
    EXPECT_EQ(0x00000000u, ts.m[5]);  // element 10 = 0.5: integer half 0
    EXPECT_EQ(0x80000000u, ts.m[13]); // ... fraction half 0x8000
    EXPECT_EQ(0xFFFF0000u, ts.m[6]);  // row 3: -1, 0
    EXPECT_EQ(0x00040001u, ts.m[7]);  // 4, 1

    // The checks above are EXPECT, which carry on after a failure; an ASSERT would return before
    // this point and leave the globals pointing at a dead local array.
    Matrix_stack = saved_stack;
    Matrix_now = saved_now;
}

TEST(MatrixBuilders, SkinHelpers) {
    MtxF tr, rot, out;
    Skin_Matrix_SetTranslate(&tr, 1, 2, 3);
    Skin_Matrix_SetRotateXyz_s(&rot, 0, 0x4000, 0);
    // dst = b x a: b acts first. Rotate then translate: (0,0,1) -> (1,0,0) -> (2,2,3).
    Skin_Matrix_MulMatrix(&tr, &rot, &out);
    xyz_t p = {0, 0, 1}, q;
    f32 w;
    Skin_Matrix_PrjMulVector(&out, &p, &q, &w);
    EXPECT_NEAR(2.0f, q.x, 1e-6f);
    EXPECT_NEAR(2.0f, q.y, 1e-6f);
    EXPECT_NEAR(3.0f, q.z, 1e-6f);
    EXPECT_EQ(1.0f, w);

    // The output may be either input.
    MtxF a = tr, b = rot;
    // Writing over an input is only correct if the product is computed in full before it is
    // stored, or each input is read before being overwritten; both positions are tried.
    Skin_Matrix_MulMatrix(&a, &b, &a);
    EXPECT_TRUE(same_bits(out, a));
    a = tr;
    Skin_Matrix_MulMatrix(&a, &b, &b);
    EXPECT_TRUE(same_bits(out, b));

    // w of a projection is the homogeneous column, without division.
    MtxF proj;
    guPerspectiveF(&proj, nullptr, 60.0f, 1.0f, 1.0f, 100.0f, 1.0f);
    const xyz_t far_point = {0, 0, -50};
    Skin_Matrix_PrjMulVector(&proj, &far_point, &q, &w);
    // A perspective matrix puts -z into w, so a point at z = -50 gives 50. The caller does the
    // division.
    EXPECT_EQ(50.0f, w);

    Skin_Matrix_SetScale(&out, 2, 3, 4);
    const f32 want[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1};
    EXPECT_EQ(0, std::memcmp(want, out.m, sizeof want));

    // Clearing gives the exact identity whatever was there.
    MtxF_clear(&out);
    const MtxF ident = identity();
    EXPECT_TRUE(same_bits(ident, out));
}

} // namespace
