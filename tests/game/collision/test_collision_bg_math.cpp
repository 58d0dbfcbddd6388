// Plane geometry of the terrain collision: the edge cases of the products,
// crossings and circles, and the predicates on random inputs against exact
// rational answers.
#include "collision/m_collision_bg.h"
#include "pi_test.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

// Checks the plane and space geometry helpers, first on hand-picked boundary inputs and then on
// generated ones. The fixed cases pin down which side a tie falls on and what is left in the
// output arguments when there is no answer. The last test runs a script that writes cases to a
// scratch file, reads them back line by line and sends each to the predicate it names. No field is
// set up, since the helpers work on their arguments alone.
TEST(TerrainPlane, SegmentsCrossOnlyStrictly) {
    const f32 o[2] = {0, 0}, a[2] = {10, 10}, b[2] = {0, 10}, c[2] = {10, 0}, m[2] = {5, 5}, d[2] = {20, 20};
    EXPECT_EQ(mCoBG_GetCrossJudge_2Vector(o, a, b, c), 1) << "an X";
    EXPECT_EQ(mCoBG_GetCrossJudge_2Vector(o, a, a, c), 0) << "a shared end point";
    EXPECT_EQ(mCoBG_GetCrossJudge_2Vector(o, a, m, c), 0) << "one touches the other at its end";
    EXPECT_EQ(mCoBG_GetCrossJudge_2Vector(o, m, a, d), 0) << "collinear";
    f32 x[2];
    mCoBG_GetCross2Line(x, o, a, b, c);
    EXPECT_FLOAT_EQ(x[0], 5.0f);
    EXPECT_FLOAT_EQ(x[1], 5.0f);
}

TEST(TerrainPlane, AnglesFeetSidesAndCircles) {
    const f32 ex[2] = {1, 0}, ez[2] = {0, 1}, mx[2] = {-1, 0}, zero[2] = {0, 0};
    EXPECT_NEAR(mCoBG_Get2VectorAngleF(ex, ez, 0), 1.5707964f, 1e-3f);
    EXPECT_NEAR(mCoBG_Get2VectorAngleF(ex, ez, 1), 90.0f, 0.05f);
    // Opposite vectors give minus pi, not plus pi, so callers that compare signs depend on this.
    EXPECT_NEAR(mCoBG_Get2VectorAngleF(ex, mx, 0), -3.1415927f, 1e-3f);
    // With no direction to measure, or a mode other than 0 and 1, the answer is 1.0, which can't
    // be told from a real angle by value.
    EXPECT_EQ(mCoBG_Get2VectorAngleF(zero, zero, 0), 1.0f);
    EXPECT_EQ(mCoBG_Get2VectorAngleF(ex, ez, 2), 1.0f);

    f32 foot[2] = {7, 7};
    const f32 a[2] = {0, 0}, b[2] = {10, 0}, p[2] = {3, 4};
    EXPECT_EQ(mCoBG_GetCrossLineAndPerpendicular(foot, a, b, p), 1);
    EXPECT_EQ(foot[0], 3.0f);
    EXPECT_EQ(foot[1], 0.0f);
    // Two equal points give no line; the foot is then overwritten with zero, which is why foot[0]
    // drops from 3 to 0.
    EXPECT_EQ(mCoBG_GetCrossLineAndPerpendicular(foot, a, a, p), 0);
    EXPECT_EQ(foot[0], 0.0f);

    const f32 on[2] = {5, 0}, up[2] = {0, 1};
    EXPECT_EQ(mCoBG_GetPointInfoFrontLine(a, on, up), 1) << "on the line is in front";

    f32 c1[2] = {9, 9}, c2[2] = {9, 9};
    const f32 q[2] = {-20, 0}, dir[2] = {1, 0}, far[2] = {-20, 11};
    // The order of the crossings matters: the first lies further along dir, here x = 10, and the
    // second is at x = -10.
    EXPECT_EQ(mCoBG_GetCrossCircleAndLine2Dvector(c1, c2, q, dir, a, 10.0f), 1);
    EXPECT_FLOAT_EQ(c1[0], 10.0f);
    EXPECT_FLOAT_EQ(c2[0], -10.0f);
    f32 u1[2] = {9, 9}, u2[2] = {8, 8};
    // The line at 11 misses the radius of 10, and unlike the perpendicular foot above, both
    // outputs keep their old values.
    EXPECT_EQ(mCoBG_GetCrossCircleAndLine2Dvector(u1, u2, far, dir, a, 10.0f), 0);
    EXPECT_EQ(u1[0], 9.0f);
    EXPECT_EQ(u2[1], 8.0f);

    // Point in circle, the boundary included: (6, 8) lies exactly 10 from the origin.
    const f32 rim[2] = {6, 8}, past[2] = {6, 8.01f};
    EXPECT_EQ(mCoBG_JudgePointInCircle(a, rim, 10.0f), 1) << "on the circle is inside";
    // 6 * 6 + 8.01 * 8.01 is about 100.16, just over 10 * 10.
    EXPECT_EQ(mCoBG_JudgePointInCircle(a, past, 10.0f), 0);
    const xyz_t centre = {0, 5, 0}, rim3 = {6, -40, 8};
    EXPECT_EQ(mCoBG_JudgePointInCircle_Xyz(&centre, &rim3, 10.0f), 1) << "y plays no part";
}

TEST(TerrainPlane, TrianglesAndLinesInSpace) {
    // A ground triangle sloping along z: judged through all three projections.
    xyz_t v0 = {0, 0, 0}, v1 = {0, 10, 40}, v2 = {40, 10, 40};
    xyz_t out;
    // The plane is y = z / 4, so z = 5 gives 1.25. The triangle covers only x <= z, which (30, 5)
    // fails; out still receives the point on the plane.
    EXPECT_EQ(mCoBG_GetCrossTriangleAndLine3D(&out, v0, v1, v2, {30, 50, 5}, {30, -50, 5}), 0)
        << "outside the triangle, though on its plane";
    EXPECT_NEAR(out.y, 1.25f, 1e-4f);
    EXPECT_EQ(mCoBG_GetCrossTriangleAndLine3D(&out, v0, v1, v2, {5, 50, 30}, {5, -50, 30}), 1);
    EXPECT_NEAR(out.y, 7.5f, 1e-4f);
    // A vertical line beside a vertical wall triangle never meets it.
    xyz_t w0 = {0, 0, 0}, w1 = {0, 30, 0}, w2 = {40, 30, 0};
    out = {1, 1, 1};
    // The line runs within the wall's own plane, so there is no single crossing, and out is
    // cleared to zero.
    EXPECT_EQ(mCoBG_GetCrossTriangleAndLine3D(&out, w0, w1, w2, {10, 50, 0}, {10, -50, 0}), 0);
    EXPECT_EQ(out.x, 0.0f);
    EXPECT_EQ(out.y, 0.0f);
    // Components as small as 0.001 count as zero here, leaving y alone to choose the index.
    EXPECT_EQ(mCoBG_GetDimension2Idx(0.001f, 1, 0.001f), 1);
    EXPECT_EQ(mCoBG_GetDimension2Idx(0, 0, 1), 0);
    EXPECT_EQ(mCoBG_GetDimension2Idx(1, 0, 0), 2);
    EXPECT_EQ(mCoBG_GetDimension2Idx(0, 1, 1), 3);
}

// strtof also reads hexadecimal floats, which carry an f32 through text without rounding.
f32 hexf(const std::string& s) { return std::strtof(s.c_str(), nullptr); }

TEST(TerrainPlane, PredicatesAgreeWithExactArithmeticOnRandomInputs) {
    pi_test::ScratchDir dir;
    ASSERT_EQ(pi_test::run_tool("terrain_plane_cases.py", {dir.file("cases.txt"), "18", "400"}), 0);
    std::istringstream in(pi_test::read_text(dir.file("cases.txt")));
    std::string line;
    s32 seen[2] = {0, 0};
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        std::string name, tok;
        ls >> name;
        std::vector<f32> v;
        std::vector<std::string> toks;
        while (ls >> tok) toks.push_back(tok);
        // The last token is the expected answer, 0 or 1; it must come off the list before the rest
        // are converted to coordinates.
        s32 want = std::atoi(toks.back().c_str());
        toks.pop_back();
        for (const std::string& t : toks) v.push_back(hexf(t));
        s32 got = -1;
        // Points are passed as pointers into v, two floats each, so a line must hold enough
        // numbers for its predicate.
        if (name == "cross") got = mCoBG_GetCrossJudge_2Vector(&v[0], &v[2], &v[4], &v[6]);
        else if (name == "front") got = mCoBG_GetPointInfoFrontLine(&v[0], &v[2], &v[4]);
        else if (name == "range") got = mCoBG_RangeCheckLinePoint(&v[0], &v[2], &v[4]);
        else if (name == "circle") got = mCoBG_JudgePointInCircle(&v[0], &v[2], v[4]);
        else if (name == "triangle")
            got = mCoBG_JudgeCrossTriangleAndLine2D((s32)v[0], {v[1], v[2], v[3]}, {v[4], v[5], v[6]},
                                                     {v[7], v[8], v[9]}, {v[10], v[11], v[12]});
        // got is still -1 when no branch knew the name, so an unknown case stops the test instead
        // of being skipped.
        ASSERT_NE(got, -1) << line;
        EXPECT_EQ(got, want) << line;
        seen[want]++;
    }
    // Both answers must turn up often; an empty file, or one with a single answer throughout,
    // would otherwise pass.
    EXPECT_GT(seen[0], 100);
    EXPECT_GT(seen[1], 100);
}

}  // namespace
