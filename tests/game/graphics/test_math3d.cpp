// The geometry library: the arc-tangent table against Python's own arc
// tangent, the numbers the library's users depend on, and the intersection
// tests on random inputs against a double-precision reference kept away
// from the 0.008 tolerance band.
#include "graphics/sys_math3d.h"

#include "pi_test.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>

// Checks the geometry library in two ways: fixed cases whose answers can be worked out by hand,
// and seeded random shapes compared with double-precision formulas written here. The fixed cases
// pin down the edges, such as touching shapes, zero radii, degenerate planes and vertical
// segments. The random tests skip samples close to a decision boundary, where float and double may
// fall on different sides, and compare the hit or miss of the rest exactly. The tests share no
// state, and each generator has its own fixed seed.
TEST(Math3DAtan, TableMatchesPythonRounding) {
    // Python prints 1025 numbers on one line, number i being atan(i / 1024) in units of 65536 to a
    // full turn; the last, atan(1), is 8192 or 0x2000. The interpreter path is in single quotes so
    // that a path with spaces stays one shell word.
    pi_test::CommandResult r = pi_test::run_command(
        "'" + pi_test::python() +
        "' -c \"import math; print(' '.join(str(round(math.atan(i / 1024) * 32768 / math.pi)) for i in range(1025)))\"");
    ASSERT_EQ(r.status, 0) << r.output;
    std::istringstream in(r.output);
    for (int i = 0; i < 1025; i++) {
        // Reset on each pass: once the output has run out, the read leaves this alone, so short
        // output fails as -1 instead of repeating the last number.
        int expected = -1;
        in >> expected;
        ASSERT_EQ(atntable[i], expected) << "entry " << i;
    }
}

TEST(Math3DAtan, OctantsAndEdges) {
    struct Case {
        f32 x, y;
        u16 angle;
    } cases[] = {
        {1, 0, 0},       {0, 1, 0x4000}, {-1, 0, 0x8000}, {0, -1, 0xC000}, {1, 1, 0x2000},
        {0, 0, 0},       {-1, 1, 0x6000}, {-1, -1, 0xA000}, {1, -1, 0xE000},
    };
    for (const Case& c : cases) {
        // The angle comes back signed, half a turn being -32768; the cast to u16 turns that into
        // 0x8000.
        EXPECT_EQ((u16)atans_table(c.x, c.y), c.angle) << c.x << "," << c.y;
    }
    // The same signed angle in radians: half a turn is about -3.14159, not +3.14159.
    EXPECT_FLOAT_EQ(atanf_table(-1, 0), -32768 * 9.58738e-5f);
    // A zero divisor, a NaN and a ratio above 1 (2 / 1) have no entry of their own; all three must
    // give the last entry, 45 degrees, and not index past the table.
    EXPECT_EQ(U_GetAtanTable(1, 0), atntable[1024]);
    EXPECT_EQ(U_GetAtanTable(NAN, 1), atntable[1024]);
    EXPECT_EQ(U_GetAtanTable(2, 1), atntable[1024]);
    // Every octant against the host's arc tangent, within the table's step.
    std::mt19937 rng(7);
    std::uniform_real_distribution<f32> d(-1000.0f, 1000.0f);
    for (int i = 0; i < 2000; i++) {
        f32 x = d(rng), y = d(rng);
        double want = std::atan2((double)y, (double)x) * 32768.0 / M_PI;
        if (want < 0) want += 65536.0;
        double got = (u16)atans_table(x, y);
        double diff = std::fabs(got - want);
        // Angles wrap at 65536: 65535 against 1 is 2 apart, not 65534.
        if (diff > 32768) diff = 65536 - diff;
        // Near ratio 0 one table step is atan(1 / 1024), about 10.2 units. The nearest entry is
        // then off by at most about 5.1, plus 0.5 for the rounding of the entry itself, which 6.0
        // just admits.
        ASSERT_LE(diff, 6.0) << x << "," << y;
    }
}

TEST(Math3DBasics, LengthsPlanesAndNormalize) {
    // A length below the 0.008 tolerance counts as zero: the call returns 0 and leaves the vector
    // as it was, so no division by a tiny length takes place.
    xyz_t small = {0.005f, 0, 0};
    EXPECT_EQ(Math3d_normalizeXyz_t(&small), 0.0f);
    EXPECT_EQ(small.x, 0.005f);
    xyz_t v = {3, 4, 0};
    EXPECT_FLOAT_EQ(Math3d_normalizeXyz_t(&v), 5.0f);
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.y, 0.8f);

    // Three points on one line span no plane. The outputs start at 9 to show that all four are
    // written with 0, and the signed distance to such a plane is 0 rather than a division by a
    // zero normal.
    xyz_t p0 = {0, 0, 0}, p1 = {1, 1, 1}, p2 = {2, 2, 2};
    f32 a = 9, b = 9, c = 9, dd = 9;
    Math3DPlane(&p0, &p1, &p2, &a, &b, &c, &dd);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b, 0.0f);
    EXPECT_EQ(c, 0.0f);
    EXPECT_EQ(dd, 0.0f);
    xyz_t q = {5, 6, 7};
    EXPECT_EQ(Math3DSignedLengthPlaneAndPos(&q, a, b, c, dd), 0.0f);

    xyz_t f0 = {0, 2, 0}, f1 = {0, 2, 1}, f2 = {1, 2, 0};  // the plane y = 2, normal +y
    Math3DPlane(&f0, &f1, &f2, &a, &b, &c, &dd);
    EXPECT_FLOAT_EQ(b, 1.0f);
    // q is at y = 6 and the plane at y = 2, so the distance is +4 on the side the normal points
    // to.
    EXPECT_FLOAT_EQ(Math3DSignedLengthPlaneAndPos(&q, a, b, c, dd), 4.0f);
}

TEST(Math3DShapes, SphereAndPipeDistances) {
    // Centre distances on whole coordinates: 20 apart touches without a hit
    // (overlap 0 is not above the tolerance), sqrt(399) = 19.975 is a hit.
    Math3D_sphere s1 = {0, 0, 0, 10};
    struct Case {
        s16 x, y;
        int hit;
        f32 overlap, distance;
    } cases[] = {{19, 0, 1, 1.0f, 19.0f}, {20, 0, 0, 0.0f, 20.0f}, {25, 0, 0, 0.0f, 25.0f},
                 {19, 1, 1, 0.973702f, 19.026297f}, {10, 17, 1, 0.276917f, 19.723083f}};
    for (const Case& c : cases) {
        Math3D_sphere s2 = {c.x, c.y, 0, 10};
        // Both start at -1 because a miss must write them too: at 25 apart the overlap is 0, not
        // -5, and the distance is still 25.
        f32 overlap = -1, distance = -1;
        EXPECT_EQ(Math3D_sphereCrossSphere_cl_cc(&s1, &s2, &overlap, &distance), c.hit) << c.x << "," << c.y;
        EXPECT_NEAR(overlap, c.overlap, 1e-3) << c.x << "," << c.y;
        EXPECT_NEAR(distance, c.distance, 1e-4) << c.x << "," << c.y;
    }

    // A sphere against a pipe exactly at the radii sum touches with overlap 0.
    Math3D_pipe pipe = {10, 50, 0, 30, 0, 0};
    // The horizontal distance is 30, the radii 20 + 10. Touching is a hit here, unlike between two
    // spheres.
    Math3D_sphere s = {0, 10, 0, 20};
    f32 overlap = -1, distance = -1;
    EXPECT_EQ(Math3D_sphereVsPipe_cl_cc(&s, &pipe, &overlap, &distance), 1);
    EXPECT_EQ(overlap, 0.0f);
    // A zero radius never hits, and the distance is then left unwritten, as the -7 shows.
    Math3D_sphere zero = {0, 10, 0, 0};
    distance = -7;
    EXPECT_EQ(Math3D_sphereVsPipe_cl_cc(&zero, &pipe, &overlap, &distance), 0);
    EXPECT_EQ(distance, -7.0f);
    Math3D_sphere above = {30, 75, 0, 20};  // bottom of sphere 55 over the top 50
    EXPECT_EQ(Math3D_sphereVsPipe_cl(&above, &pipe, &overlap), 0);

    // p1 and p2 stand 16 apart with radii 10 + 10, so they overlap by 4. p3 starts at y = 21, one
    // above the top of p1 at 20, and misses whatever its horizontal overlap.
    Math3D_pipe p1 = {10, 20, 0, 0, 0, 0}, p2 = {10, 20, 0, 16, 0, 0}, p3 = {10, 20, 0, 16, 21, 0};
    EXPECT_EQ(Math3D_pipeVsPipe_cl_cc(&p1, &p2, &overlap, &distance), 1);
    EXPECT_FLOAT_EQ(overlap, 4.0f);
    EXPECT_EQ(Math3D_pipeVsPipe_cl(&p1, &p3, &overlap), 0);
}

TEST(Math3DShapes, SphereSeparationAboveTheTolerance) {
    // The tolerance: an overlap of 0.005 is no hit, one of 0.01 is.
    Math3D_sphere a = {0, 0, 0, 10};
    // At 12, 16, 0 the distance is 20 only if both axes count; leaving one out would give 16 or 12
    // and a false hit.
    struct Case {
        s16 x, y, z;
        int hit;
    } cases[] = {{20, 0, 0, 0}, {19, 0, 0, 1}, {12, 16, 0, 0} /* 20 apart */, {0, 12, 15, 1} /* 19.209 */, {3, 0, 19, 1} /* 19.235 */};
    for (const Case& c : cases) {
        Math3D_sphere b = {c.x, c.y, c.z, 10};
        f32 overlap;
        EXPECT_EQ(Math3D_sphereCrossSphere_cl(&a, &b, &overlap), c.hit) << c.x << "," << c.y << "," << c.z;
    }
}

TEST(Math3DShapes, PipeCrossLineCases) {
    Math3D_pipe pipe = {10, 20, 0, 0, 0, 0};  // radius 10, from y 0 to 20
    xyz_t o1, o2;
    // Both ends strictly inside: 2, the ends themselves.
    xyz_t a = {1, 5, 1}, b = {-1, 15, 2};
    EXPECT_EQ(Math3D_pipeCrossLine(&pipe, &a, &b, &o1, &o2), 2);
    EXPECT_EQ(o1.y, 5.0f);
    EXPECT_EQ(o2.y, 15.0f);
    // In through one side and out through the other: 1 with both points.
    xyz_t c = {-20, 10, 0}, d = {20, 10, 0};
    // The return value is not a count of points: 1 also stands for two crossings, with o1 the one
    // nearer the segment's start.
    EXPECT_EQ(Math3D_pipeCrossLine(&pipe, &c, &d, &o1, &o2), 1);
    EXPECT_NEAR(o1.x, -10.0f, 1e-4);
    EXPECT_NEAR(o2.x, 10.0f, 1e-4);
    // A vertical segment through both caps keeps its cap points.
    xyz_t e = {2, -5, 3}, f = {2, 30, 3};
    // With no change in x or z the side equation has nothing to solve, so both points must come
    // from the caps; the 99s show that they are written.
    o1 = o2 = {99, 99, 99};
    EXPECT_EQ(Math3D_pipeCrossLine(&pipe, &e, &f, &o1, &o2), 1);
    EXPECT_EQ(o1.y, 0.0f);
    EXPECT_EQ(o2.y, 20.0f);
    // A vertical segment outside the radius crosses nothing.
    xyz_t g = {12, -5, 0}, h = {12, 30, 0};
    EXPECT_EQ(Math3D_pipeCrossLine(&pipe, &g, &h, &o1, &o2), 0);
}

TEST(Math3DShapes, TriangleProjectionTolerance) {
    xyz_t v0 = {0, 0, 0}, v1 = {0, 0, 10}, v2 = {10, 0, 0};  // in the z-x plane
    // Inside, far from the corners: passes the tolerance-0 test.
    EXPECT_EQ(Math3DTriangleCrossYCheck_chparam(&v0, &v1, &v2, 3.0f, 3.0f, 0.0f, 1.0f), 1);
    // 0.5 outside the edge x = 0: passes only when the normal exceeds 0.5.
    EXPECT_EQ(Math3DTriangleCrossYCheck_chparam(&v0, &v1, &v2, 5.0f, -0.5f, 0.0f, 1.0f), 1);
    EXPECT_EQ(Math3DTriangleCrossYCheck_chparam(&v0, &v1, &v2, 5.0f, -0.5f, 0.0f, 0.4f), 0);
}

// Double-precision references of the shape tests.
static bool ref_sphere_segment(const Math3D_sphere& s, const xyz_t& a, const xyz_t& b, double* margin) {
    double cx = s.x, cy = s.y, cz = s.z, r = s.r;
    double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    double L = dx * dx + dy * dy + dz * dz;
    // A segment of zero length is treated as its start point, which avoids 0 / 0.
    double t = L > 0 ? ((cx - a.x) * dx + (cy - a.y) * dy + (cz - a.z) * dz) / L : 0;
    t = std::fmin(1.0, std::fmax(0.0, t));
    double px = a.x + dx * t - cx, py = a.y + dy * t - cy, pz = a.z + dz * t - cz;
    double dist = std::sqrt(px * px + py * py + pz * pz);
    *margin = std::fabs(dist - r);
    return dist < r;
}

TEST(Math3DShapes, RandomSegmentsAgainstReference) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<f32> coord(-60.0f, 60.0f);
    std::uniform_int_distribution<int> radius(5, 40);
    int compared = 0;
    for (int i = 0; i < 3000; i++) {
        // Braced initialisers are evaluated left to right, so a seed gives the same shapes on each
        // run with a given standard library.
        Math3D_sphere s = {(s16)coord(rng), (s16)coord(rng), (s16)coord(rng), (s16)radius(rng)};
        Math3D_line line = {{coord(rng), coord(rng), coord(rng)}, {coord(rng), coord(rng), coord(rng)}};
        double margin;
        bool want = ref_sphere_segment(s, line.a, line.b, &margin);
        if (margin < 0.05) continue;
        compared++;
        ASSERT_EQ(Math3D_sphereCrossLineSegment(&s, &line), want ? 1 : 0) << i;
    }
    // Guards against the skip above discarding so many samples that the test proves little.
    EXPECT_GT(compared, 2500);
}

TEST(Math3DShapes, RandomPipePairsAgainstReference) {
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> coord(-50, 50), radius(1, 30), height(1, 40);
    for (int i = 0; i < 3000; i++) {
        Math3D_pipe p1 = {(s16)radius(rng), (s16)height(rng), 0, (s16)coord(rng), (s16)coord(rng), (s16)coord(rng)};
        Math3D_pipe p2 = {(s16)radius(rng), (s16)height(rng), 0, (s16)coord(rng), (s16)coord(rng), (s16)coord(rng)};
        double dist = std::hypot((double)p1.x - p2.x, (double)p1.z - p2.z);
        double sum = p1.radius + p2.radius;
        if (std::fabs(dist - sum) < 0.05) continue;
        // Vertical touching counts as a hit. The heights are whole numbers, so this tie is exact
        // and needs no skip, unlike the horizontal one above.
        bool want = dist <= sum && p2.y <= p1.y + p1.height && p1.y <= p2.y + p2.height;
        f32 overlap = 0;
        ASSERT_EQ(Math3D_pipeVsPipe_cl(&p1, &p2, &overlap), want ? 1 : 0) << i;
        if (want) { ASSERT_NEAR(overlap, sum - dist, 1e-3); }
    }
}

TEST(Math3DShapes, SphereAndPipeAgainstFlatTriangle) {
    Math3D_triangle t = {{-50, 0, -50}, {-50, 0, 50}, {50, 0, 0}, 0, 0, 0, 0};
    // Fills in the plane fields, left at 0 above; the normal comes out as +y with the plane at y =
    // 0.
    Math3DPlane(&t.vtx0, &t.vtx1, &t.vtx2, &t.a, &t.b, &t.c, &t.d);
    xyz_t contact;
    // Centre heights 5 and 15 against radius 10 give the hit and the first miss. The third is near
    // the plane but 30 beyond the corner at x = 50.
    Math3D_sphere near_s = {0, 5, 0, 10}, far_s = {0, 15, 0, 10}, outside = {80, 5, 0, 10};
    EXPECT_EQ(Math3D_sphereCrossTriangle3_cp(&near_s, &t, &contact), 1);
    EXPECT_EQ(Math3D_sphereCrossTriangle3_cp(&far_s, &t, &contact), 0);
    EXPECT_EQ(Math3D_sphereCrossTriangle3_cp(&outside, &t, &contact), 0);
    // A pipe standing through the middle meets it through the vertical line.
    Math3D_pipe pipe = {5, 20, -10, 0, 0, 0};
    EXPECT_EQ(Math3D_pipeCrossTriangle_cp(&pipe, &t, &contact), 1);
    Math3D_pipe high = {5, 20, 10, 0, 0, 0};
    EXPECT_EQ(Math3D_pipeCrossTriangle_cp(&high, &t, &contact), 0);
}

TEST(Math3DRotate, QuarterTurns) {
    xyz_t v = {1, 0, 0};
    // The angle is in radians; a quarter turn about y takes +x to -z, and one about x takes +y to
    // +z.
    sMath_RotateY(&v, (f32)M_PI / 2);
    EXPECT_NEAR(v.x, 0.0f, 1e-3);
    EXPECT_NEAR(v.z, -1.0f, 1e-3);
    xyz_t w = {0, 1, 0};
    sMath_RotateX(&w, (f32)M_PI / 2);
    EXPECT_NEAR(w.z, 1.0f, 1e-3);
}

TEST(Math3DShapes, RandomSpheresAndSpherePipesAgainstReference) {
    std::mt19937 rng(9);
    std::uniform_int_distribution<int> coord(-60, 60), radius(0, 30), height(0, 40);
    for (int i = 0; i < 4000; i++) {
        Math3D_sphere a = {(s16)coord(rng), (s16)coord(rng), (s16)coord(rng), (s16)radius(rng)};
        Math3D_sphere b = {(s16)coord(rng), (s16)coord(rng), (s16)coord(rng), (s16)radius(rng)};
        double d = std::sqrt(std::pow(a.x - b.x, 2.0) + std::pow(a.y - b.y, 2.0) + std::pow(a.z - b.z, 2.0));
        double overlap = a.r + b.r - d;
        f32 got_overlap;
        // Leaves out overlaps from -0.002 to 0.018, which includes exact touching.
        if (std::fabs(overlap - 0.008) > 0.01) {
            ASSERT_EQ(Math3D_sphereCrossSphere_cl(&a, &b, &got_overlap), overlap > 0.008 ? 1 : 0) << i;
        }

        Math3D_pipe p = {(s16)radius(rng), (s16)height(rng), (s16)(coord(rng) / 4), (s16)coord(rng),
                         (s16)coord(rng), (s16)coord(rng)};
        double h = std::hypot((double)a.x - p.x, (double)a.z - p.z);
        double sum = a.r + p.radius;
        double bottom = p.y + p.y_offset, top = bottom + p.height;
        if (std::fabs(h - sum) < 0.01) continue;
        // Vertically the sphere counts as its full span from y - r to y + r at any horizontal
        // distance, as if it were a cylinder, so a hit near a pipe's rim does not need the round
        // surface to reach it.
        bool want = a.r > 0 && p.radius > 0 && h <= sum && bottom <= a.y + a.r && top >= a.y - a.r;
        ASSERT_EQ(Math3D_sphereVsPipe_cl(&a, &p, &got_overlap), want ? 1 : 0) << i;
        if (want) { ASSERT_NEAR(got_overlap, sum - h, 1e-3); }
    }
}
