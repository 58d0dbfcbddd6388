// The console matrix library: inverses and their degenerate inputs, the
// fixed-point layout, the projection builders and the highlight records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "sdk/mtx.h"

namespace {

// A tolerance of 0 demands equal values, which the tests use where two routes must do the same
// arithmetic or the result is exact.
void expect_mtx_near(const Mtx a, const Mtx b, f32 tol) {
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 4; j++) EXPECT_NEAR(a[i][j], b[i][j], tol) << "element " << i << "," << j;
}

// A general affine matrix: rotation, non-uniform scale and translation.
void sample_affine(Mtx m) {
    // The 3x3 part has determinant 0.8 * 2.0 + 0.6 * 2.55 = 3.13, far enough from zero for the
    // inverse to be well defined.
    const Mtx s = {{0.8f, -0.6f, 0.0f, 5.0f}, {0.3f, 0.4f, -2.0f, -3.0f}, {1.2f, 0.9f, 0.5f, 7.5f}};
    std::memcpy(m, s, sizeof(Mtx));
}

TEST(MtxInverse, InverseTimesMatrixIsIdentityAndMayOverwriteItsSource) {
    Mtx m, inv, prod, ident;
    sample_affine(m);
    PSMTXInverse(m, inv);
    PSMTXConcat(inv, m, prod);
    PSMTXIdentity(ident);
    expect_mtx_near(prod, ident, 1e-5f);

    Mtx same;
    sample_affine(same);
    // Source and destination are the same array, so the function must not read an element it has
    // already overwritten. The result has to equal the separate-output one exactly.
    PSMTXInverse(same, same);
    expect_mtx_near(same, inv, 0.0f);
}

TEST(MtxInverse, NearSingularGivesIdentityAndSingularInvXposeLeavesOutputAlone) {
    Mtx tiny = {{1e-10f, 0, 0, 4}, {0, 1e-10f, 0, 5}, {0, 0, 1e-10f, 6}}; // det 1e-30
    Mtx out;
    // The fill pattern makes sure that the identity found below was written by the call.
    std::memset(out, 0x55, sizeof out);
    PSMTXInverse(tiny, out);
    Mtx ident;
    PSMTXIdentity(ident);
    expect_mtx_near(out, ident, 0.0f);

    // The second row is twice the first in its 3x3 part, so the determinant is exactly 0: -2 - 4 +
    // 6. Unlike PSMTXInverse, which writes an identity, PSMTXInvXpose reports 0 and writes
    // nothing, so a caller must check the result before using the output.
    Mtx singular = {{1, 2, 3, 1}, {2, 4, 6, 1}, {0, 1, 1, 1}};
    Mtx untouched;
    std::memset(untouched, 0x5A, sizeof untouched);
    Mtx before;
    std::memcpy(before, untouched, sizeof before);
    EXPECT_EQ(0u, PSMTXInvXpose(singular, untouched));
    EXPECT_EQ(0, std::memcmp(before, untouched, sizeof before));
}

TEST(MtxInverse, InvXposeIsTheTransposedInverseWithoutTranslation) {
    Mtx m, inv, ixp;
    sample_affine(m);
    PSMTXInverse(m, inv);
    ASSERT_EQ(1u, PSMTXInvXpose(m, ixp));
    for (int i = 0; i < 3; i++) {
        // The swapped indices do the transposing. The fourth column must be zero although the
        // source has a translation, as this matrix is meant for directions.
        for (int j = 0; j < 3; j++) EXPECT_NEAR(ixp[i][j], inv[j][i], 1e-5f);
        EXPECT_EQ(0.0f, ixp[i][3]);
    }
}

TEST(MtxConcat, OutputMayBeEitherInputAndTranslationComposes) {
    Mtx a, b, ab;
    sample_affine(a);
    PSMTXTrans(b, 1.0f, 2.0f, 3.0f);
    PSMTXConcat(a, b, ab);
    // a x T(1,2,3): translation becomes a applied to (1,2,3).
    Vec p = {1, 2, 3}, q;
    // With these numbers x is 0.8 - 1.2 + 5 = 4.6, y is 0.3 + 0.8 - 6 - 3 = -7.9 and z is 1.2 +
    // 1.8 + 1.5 + 7.5 = 12.
    PSMTXMultVec(a, &p, &q);
    EXPECT_FLOAT_EQ(q.x, ab[0][3]);
    EXPECT_FLOAT_EQ(q.y, ab[1][3]);
    EXPECT_FLOAT_EQ(q.z, ab[2][3]);

    Mtx a2, b2;
    sample_affine(a2);
    PSMTXCopy(b, b2);
    // First the output replaces the left input, then the right one. The left matrix is filled
    // again in between because this call overwrote it.
    PSMTXConcat(a2, b2, a2);
    expect_mtx_near(a2, ab, 0.0f);
    sample_affine(a2);
    PSMTXConcat(a2, b2, b2);
    expect_mtx_near(b2, ab, 0.0f);
}

TEST(MtxVec, NormalizeAndCross) {
    const Vec zero = {0, 0, 0};
    // Starting from nines shows that the zeros are written by the call; a zero vector has no
    // length to divide by and must not yield NaN.
    Vec out = {9, 9, 9};
    PSVECNormalize(&zero, &out);
    EXPECT_EQ(0.0f, out.x);
    EXPECT_EQ(0.0f, out.y);
    EXPECT_EQ(0.0f, out.z);

    const Vec v = {3, 0, 4};
    // The length is 5, so 3 and 4 become 0.6 and 0.8.
    PSVECNormalize(&v, &out);
    EXPECT_FLOAT_EQ(0.6f, out.x);
    EXPECT_FLOAT_EQ(0.8f, out.z);

    const Vec x = {1, 0, 0}, y = {0, 1, 0};
    PSVECCrossProduct(&x, &y, &out);
    EXPECT_EQ(0.0f, out.x);
    EXPECT_EQ(0.0f, out.y);
    EXPECT_EQ(1.0f, out.z);
}

TEST(MtxProjection, OrthoDepthRowAndDegenerateExtents) {
    Mtx44 m;
    // The edges come in the order top, bottom, left, right, near, far. The width of 4 gives 2 / 4
    // = 0.5 and the height of 2 gives 1. The depth row works out as -z, so view depths 0 to -1
    // land on 0 to 1.
    C_MTXOrtho(m, 1.0f, -1.0f, -2.0f, 2.0f, 0.0f, 1.0f);
    EXPECT_EQ(-1.0f, m[2][2]);
    EXPECT_EQ(0.0f, m[2][3]);
    EXPECT_EQ(0.5f, m[0][0]);
    EXPECT_EQ(1.0f, m[1][1]);
    EXPECT_EQ(1.0f, m[3][3]);
    EXPECT_EQ(0.0f, m[3][0]);

    // Equal edges divide by zero in the plain formula; the rows collapse to
    // zero instead of infinities.
    C_MTXOrtho(m, 1.0f, 1.0f, 3.0f, 3.0f, 5.0f, 5.0f);
    for (auto& row : m)
        for (f32 e : row) EXPECT_TRUE(std::isfinite(e));

    Mtx l;
    // The scale and offset turn the range -1 to 1 into texture coordinates 0 to 1, with the second
    // axis flipped: y = 1 gives -0.5 + 0.5 = 0.
    C_MTXLightOrtho(l, 1.0f, -1.0f, -1.0f, 1.0f, 0.5f, -0.5f, 0.5f, 0.5f);
    const Mtx want = {{0.5f, 0, 0, 0.5f}, {0, -0.5f, 0, 0.5f}, {0, 0, 0, 1}};
    expect_mtx_near(l, want, 0.0f);
}

TEST(MtxProjection, PerspectiveNormaliser) {
    // The normaliser is 131072 / (near + far), truncated. At a sum of 2 it would be 65536, one
    // more than a u16 holds, hence the 65535 limit; the lower limit of 1 keeps it from becoming
    // zero.
    struct Case {
        f32 near_z, far_z;
        u16 want;
    };
    const Case cases[] = {
        {10.0f, 1000.0f, 129},     // 131072 / 1010 = 129.77
        {1.0f, 1.0f, 65535},       // near + far <= 2
        {100.0f, 200000.0f, 1},    // truncates to 0, raised to 1
        {10.0f, 12800.0f, 10},     // 131072 / 12810 = 10.23
    };
    for (const Case& c : cases) {
        MtxF mf;
        u16 norm = 0;
        guPerspectiveF(&mf, &norm, 60.0f, 4.0f / 3.0f, c.near_z, c.far_z, 1.0f);
        EXPECT_EQ(c.want, norm) << c.near_z << " " << c.far_z;
    }
    MtxF mf;
    // The normaliser pointer may be null. The last argument scales the whole matrix, so the usual
    // -1 in [2][3] becomes -2 here.
    guPerspectiveF(&mf, nullptr, 90.0f, 2.0f, 1.0f, 3.0f, 2.0f);
    EXPECT_NEAR(1.0f, mf.mf[0][0], 1e-6f); // cot 45 / 2 * 2
    EXPECT_NEAR(2.0f, mf.mf[1][1], 1e-6f);
    EXPECT_FLOAT_EQ(-4.0f, mf.mf[2][2]);   // (1 + 3) / (1 - 3) * 2
    EXPECT_FLOAT_EQ(-2.0f, mf.mf[2][3]);
    EXPECT_FLOAT_EQ(-6.0f, mf.mf[3][2]);   // 2 * 1 * 3 / -2 * 2
    EXPECT_EQ(0.0f, mf.mf[3][3]);

    // Zero field of view, zero aspect and equal planes stay finite.
    guPerspectiveF(&mf, nullptr, 0.0f, 0.0f, 5.0f, 5.0f, 1.0f);
    for (f32 e : mf.m) EXPECT_TRUE(std::isfinite(e));

    // Depth runs from 1 to 3, giving -2 / 2 = -1 and an offset of -4 / 2 = -2. The offset sits in
    // row 3 because MtxF keeps translation in its last row, whereas Mtx keeps it in its last
    // column.
    guOrthoF(&mf, -160, 160, -120, 120, 1, 3, 1.0f);
    EXPECT_FLOAT_EQ(2.0f / 320, mf.mf[0][0]);
    EXPECT_FLOAT_EQ(-1.0f, mf.mf[2][2]);
    EXPECT_FLOAT_EQ(-2.0f, mf.mf[3][2]);
    EXPECT_EQ(1.0f, mf.mf[3][3]);
}

TEST(MtxFixedPoint, LayoutOfIdentityAndHalves) {
    TarnMtx t;
    guMtxIdent(&t);
    // The first eight words hold the integer halves and the last eight the fraction halves, two
    // elements to a word with the earlier one in the upper half. Element 5 is therefore the lower
    // half of word 2.
    const u32 want[16] = {0x00010000, 0, 0x00000001, 0, 0, 0x00010000, 0, 0x00000001, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(want, t.m, sizeof want));

    MtxF mf = {};
    mf.m[0] = -0.5f;    // -0x8000
    mf.m[1] = 1.25f;    // 0x14000
    mf.m[14] = -3.75f;  // -0x3C000 = 0xFFFC4000
    guMtxF2L(&mf, &t);
    // -0.5 is 0xFFFF8000 and 1.25 is 0x00014000, so word 0 joins FFFF with 0001 and word 8 joins
    // 8000 with 4000. Element 14 goes to the upper halves of words 7 and 15.
    EXPECT_EQ(0xFFFF0001u, t.m[0]);
    EXPECT_EQ(0x80004000u, t.m[8]);
    EXPECT_EQ(0xFFFC0000u, t.m[7]);
    EXPECT_EQ(0x40000000u, t.m[15]);

    // Out-of-range and NaN elements saturate or become zero instead of
    // taking the undefined float-to-integer path.
    mf = {};
    mf.m[0] = 1e9f;
    mf.m[1] = std::nanf("");
    guMtxF2L(&mf, &t);
    // The large value saturates at 0x7FFFFFFF, split into 7FFF and FFFF; the lower halves are the
    // zero that replaced NaN.
    EXPECT_EQ(0x7FFF0000u, t.m[0]);
    EXPECT_EQ(0xFFFF0000u, t.m[8]);
}

TEST(MtxFixedPoint, ScaleTranslateAndRotateBuilders) {
    TarnMtx t;
    guTranslate(&t, 2.0f, -1.0f, 0.5f);
    EXPECT_EQ(0x0002FFFFu, t.m[6]);          // row 3: x 2, y -1
    EXPECT_EQ(0x00000001u, t.m[7]);          // z 0 (int), w 1
    EXPECT_EQ(0x80000000u, t.m[15]);         // z fraction 0.5
    guScale(&t, 3.0f, 4.0f, 5.0f);
    EXPECT_EQ(0x00030000u, t.m[0]);
    EXPECT_EQ(0x00000004u, t.m[2]);

    MtxF a, b;
    // The axis is normalised first, so lengths 2 and 1 must give the same matrix bit for bit.
    guRotateF(&a, 90.0f, 0, 0, 2);
    guRotateF(&b, 90.0f, 0, 0, 1);
    EXPECT_EQ(0, std::memcmp(&a, &b, sizeof a));
    EXPECT_NEAR(1.0f, a.mf[0][1], 1e-6f);  // x axis turns to +y
    EXPECT_NEAR(-1.0f, a.mf[1][0], 1e-6f);
    EXPECT_EQ(1.0f, a.mf[3][3]);

    guRotateF(&a, 30.0f, 0, 0, 0); // a zero axis stays zero: no NaN
    for (f32 e : a.m) EXPECT_FALSE(std::isnan(e));
}

TEST(MtxLookAt, ViewMatricesMapTheEyeToTheOrigin) {
    MtxF mf;
    guLookAtF(&mf, 0, 0, 10, 0, 0, 0, 0, 1, 0);
    const f32 want[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -10, 1};
    for (int i = 0; i < 16; i++) EXPECT_NEAR(want[i], mf.m[i], 1e-6f) << i;

    Mtx m;
    const Vec pos = {0, 0, 10}, up = {0, 1, 0}, target = {0, 0, 0};
    // The up vector comes before the target here, unlike in guLookAtF. The target ends up at z =
    // -10 because the view looks down the negative z axis.
    C_MTXLookAt(m, &pos, &up, &target);
    Vec out;
    PSMTXMultVec(m, &target, &out);
    EXPECT_NEAR(0.0f, out.x, 1e-6f);
    EXPECT_NEAR(-10.0f, out.z, 1e-6f);

    // The eye on the target has no direction; the view stays finite.
    guLookAtF(&mf, 1, 2, 3, 1, 2, 3, 0, 1, 0);
    for (f32 e : mf.m) EXPECT_FALSE(std::isnan(e));
}

TEST(MtxLookAt, HighlightOffsetsAndLightRecords) {
    struct Case {
        f32 eye_z;
        f32 light[3];
        s32 want_x, want_y;
    };
    // In the second row the unit light (0.7071, 0, 0.7071) plus the view direction (0, 0, 1) has
    // length 1.8478, and 0.7071 / 1.8478 gives the 0.3827. The second light lies along the view in
    // every row, so x2 and y2 stay at the centre, 64.
    const Case cases[] = {
        {10.0f, {0, 0, 1}, 64, 64},   // light along the view: centred
        {10.0f, {1, 0, 1}, 76, 64},   // 64 + trunc(16 * 0.3827 * 2)
        {10.0f, {0, 0, -1}, 32, 32},  // half vector vanishes
    };
    for (const Case& c : cases) {
        TarnMtx m;
        LookAt l;
        Hilite h;
        guLookAtHilite(&m, &l, &h, 0, 0, c.eye_z, 0, 0, 0, 0, 1, 0, c.light[0], c.light[1], c.light[2],
                       0, 0, 1, 16, 16);
        EXPECT_EQ(c.want_x, h.x1);
        EXPECT_EQ(c.want_y, h.y1);
        EXPECT_EQ(64, h.x2);
        EXPECT_EQ(64, h.y2);
    }

    TarnMtx m;
    LookAt l;
    // The pattern reveals which bytes of the records the call leaves alone.
    std::memset(&l, 0xEE, sizeof l);
    Hilite h;
    // Eye behind the target: right is -x, a component of -128 is kept.
    guLookAtHilite(&m, &l, &h, 0, 0, -10, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 16, 16);
    const u8 rec0[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    // The colour is stored twice, at bytes 0 to 2 and 4 to 6, so the 128 appears at bytes 1 and 5.
    const u8 rec1[8] = {0, 128, 0, 0, 0, 128, 0, 0};
    EXPECT_EQ(0, std::memcmp(rec0, &l.l[0], 8));
    EXPECT_EQ(0, std::memcmp(rec1, &l.l[1], 8));
    // Directions are signed bytes scaled by 128, so -1 fits as -128 but +1 has to be limited to
    // 127.
    EXPECT_EQ(-128, l.l[0].dir[0]);
    EXPECT_EQ(0, l.l[0].dir[1]);
    EXPECT_EQ(127, l.l[1].dir[1]); // 128 limited to 127
    EXPECT_EQ(0xEE, l.l[0].pad3[0]); // trailing pads are not written

    MtxF view;
    // The matrix returned with the highlights must match, bit for bit, a plain look-at built in
    // floats and then converted to fixed point.
    guLookAtF(&view, 0, 0, -10, 0, 0, 0, 0, 1, 0);
    TarnMtx want;
    guMtxF2L(&view, &want);
    EXPECT_EQ(0, std::memcmp(&want, &m, sizeof m));
}

} // namespace
