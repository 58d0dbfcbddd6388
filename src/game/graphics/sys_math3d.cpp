// The geometry library of the game: lengths, planes, point-in-triangle tests,
// the shape intersection tests of object collision, rotations and the table
// arc tangent. Single precision throughout; magnitudes below MATH3D_EPSILON
// count as zero.
#include "sys_math3d.h"
#include "services/m_lib.h"

#include <cmath>

// Answers the geometric questions of collision and facing: how far, which side, whether two shapes
// meet and where. The tests build on each other: a pipe against a triangle tries the triangle's
// edges, then the pipe's axis, then a sphere at each end, and the sphere test in turn uses the
// plane distance and the flat point-in-triangle check. Results come back through out pointers,
// several of which are written only on a hit, so callers must look at the return value first. No
// state is kept between calls. The table below holds the arc tangent of i / 1024 in units of 65536
// to a full turn, so its last entry, 8192, is 45 degrees.
const u16 atntable[1025] = {
    0, 10, 20, 31, 41, 51, 61, 71, 81, 92, 102, 112, 122, 132, 143, 153,
    163, 173, 183, 194, 204, 214, 224, 234, 244, 255, 265, 275, 285, 295, 305, 316,
    326, 336, 346, 356, 367, 377, 387, 397, 407, 417, 428, 438, 448, 458, 468, 478,
    489, 499, 509, 519, 529, 539, 550, 560, 570, 580, 590, 600, 610, 621, 631, 641,
    651, 661, 671, 681, 692, 702, 712, 722, 732, 742, 752, 763, 773, 783, 793, 803,
    813, 823, 833, 844, 854, 864, 874, 884, 894, 904, 914, 924, 935, 945, 955, 965,
    975, 985, 995, 1005, 1015, 1025, 1036, 1046, 1056, 1066, 1076, 1086, 1096, 1106, 1116, 1126,
    1136, 1146, 1156, 1166, 1177, 1187, 1197, 1207, 1217, 1227, 1237, 1247, 1257, 1267, 1277, 1287,
    1297, 1307, 1317, 1327, 1337, 1347, 1357, 1367, 1377, 1387, 1397, 1407, 1417, 1427, 1437, 1447,
    1457, 1467, 1477, 1487, 1497, 1507, 1517, 1527, 1537, 1547, 1557, 1567, 1577, 1587, 1597, 1607,
    1617, 1627, 1637, 1646, 1656, 1666, 1676, 1686, 1696, 1706, 1716, 1726, 1736, 1746, 1756, 1765,
    1775, 1785, 1795, 1805, 1815, 1825, 1835, 1845, 1854, 1864, 1874, 1884, 1894, 1904, 1914, 1923,
    1933, 1943, 1953, 1963, 1973, 1982, 1992, 2002, 2012, 2022, 2031, 2041, 2051, 2061, 2071, 2080,
    2090, 2100, 2110, 2120, 2129, 2139, 2149, 2159, 2168, 2178, 2188, 2198, 2207, 2217, 2227, 2237,
    2246, 2256, 2266, 2275, 2285, 2295, 2305, 2314, 2324, 2334, 2343, 2353, 2363, 2372, 2382, 2392,
    2401, 2411, 2421, 2430, 2440, 2450, 2459, 2469, 2478, 2488, 2498, 2507, 2517, 2526, 2536, 2546,
    2555, 2565, 2574, 2584, 2594, 2603, 2613, 2622, 2632, 2641, 2651, 2660, 2670, 2679, 2689, 2699,
    2708, 2718, 2727, 2737, 2746, 2756, 2765, 2775, 2784, 2793, 2803, 2812, 2822, 2831, 2841, 2850,
    2860, 2869, 2879, 2888, 2897, 2907, 2916, 2926, 2935, 2944, 2954, 2963, 2973, 2982, 2991, 3001,
    3010, 3019, 3029, 3038, 3047, 3057, 3066, 3075, 3085, 3094, 3103, 3113, 3122, 3131, 3141, 3150,
    3159, 3168, 3178, 3187, 3196, 3206, 3215, 3224, 3233, 3243, 3252, 3261, 3270, 3279, 3289, 3298,
    3307, 3316, 3325, 3335, 3344, 3353, 3362, 3371, 3380, 3390, 3399, 3408, 3417, 3426, 3435, 3444,
    3453, 3463, 3472, 3481, 3490, 3499, 3508, 3517, 3526, 3535, 3544, 3553, 3562, 3571, 3580, 3589,
    3599, 3608, 3617, 3626, 3635, 3644, 3653, 3662, 3670, 3679, 3688, 3697, 3706, 3715, 3724, 3733,
    3742, 3751, 3760, 3769, 3778, 3787, 3796, 3804, 3813, 3822, 3831, 3840, 3849, 3858, 3867, 3875,
    3884, 3893, 3902, 3911, 3920, 3928, 3937, 3946, 3955, 3964, 3972, 3981, 3990, 3999, 4007, 4016,
    4025, 4034, 4042, 4051, 4060, 4069, 4077, 4086, 4095, 4103, 4112, 4121, 4129, 4138, 4147, 4155,
    4164, 4173, 4181, 4190, 4199, 4207, 4216, 4224, 4233, 4242, 4250, 4259, 4267, 4276, 4284, 4293,
    4302, 4310, 4319, 4327, 4336, 4344, 4353, 4361, 4370, 4378, 4387, 4395, 4404, 4412, 4421, 4429,
    4438, 4446, 4454, 4463, 4471, 4480, 4488, 4497, 4505, 4513, 4522, 4530, 4539, 4547, 4555, 4564,
    4572, 4580, 4589, 4597, 4605, 4614, 4622, 4630, 4639, 4647, 4655, 4663, 4672, 4680, 4688, 4697,
    4705, 4713, 4721, 4730, 4738, 4746, 4754, 4762, 4771, 4779, 4787, 4795, 4803, 4812, 4820, 4828,
    4836, 4844, 4852, 4860, 4869, 4877, 4885, 4893, 4901, 4909, 4917, 4925, 4933, 4941, 4949, 4958,
    4966, 4974, 4982, 4990, 4998, 5006, 5014, 5022, 5030, 5038, 5046, 5054, 5062, 5070, 5078, 5086,
    5094, 5101, 5109, 5117, 5125, 5133, 5141, 5149, 5157, 5165, 5173, 5181, 5188, 5196, 5204, 5212,
    5220, 5228, 5235, 5243, 5251, 5259, 5267, 5275, 5282, 5290, 5298, 5306, 5313, 5321, 5329, 5337,
    5344, 5352, 5360, 5368, 5375, 5383, 5391, 5398, 5406, 5414, 5421, 5429, 5437, 5444, 5452, 5460,
    5467, 5475, 5483, 5490, 5498, 5505, 5513, 5521, 5528, 5536, 5543, 5551, 5559, 5566, 5574, 5581,
    5589, 5596, 5604, 5611, 5619, 5626, 5634, 5641, 5649, 5656, 5664, 5671, 5679, 5686, 5694, 5701,
    5708, 5716, 5723, 5731, 5738, 5745, 5753, 5760, 5768, 5775, 5782, 5790, 5797, 5804, 5812, 5819,
    5826, 5834, 5841, 5848, 5856, 5863, 5870, 5878, 5885, 5892, 5899, 5907, 5914, 5921, 5928, 5936,
    5943, 5950, 5957, 5964, 5972, 5979, 5986, 5993, 6000, 6008, 6015, 6022, 6029, 6036, 6043, 6050,
    6058, 6065, 6072, 6079, 6086, 6093, 6100, 6107, 6114, 6121, 6128, 6135, 6142, 6150, 6157, 6164,
    6171, 6178, 6185, 6192, 6199, 6206, 6213, 6220, 6227, 6234, 6240, 6247, 6254, 6261, 6268, 6275,
    6282, 6289, 6296, 6303, 6310, 6317, 6323, 6330, 6337, 6344, 6351, 6358, 6365, 6371, 6378, 6385,
    6392, 6399, 6406, 6412, 6419, 6426, 6433, 6440, 6446, 6453, 6460, 6467, 6473, 6480, 6487, 6493,
    6500, 6507, 6514, 6520, 6527, 6534, 6540, 6547, 6554, 6560, 6567, 6574, 6580, 6587, 6594, 6600,
    6607, 6613, 6620, 6627, 6633, 6640, 6646, 6653, 6660, 6666, 6673, 6679, 6686, 6692, 6699, 6705,
    6712, 6718, 6725, 6731, 6738, 6744, 6751, 6757, 6764, 6770, 6777, 6783, 6790, 6796, 6803, 6809,
    6815, 6822, 6828, 6835, 6841, 6848, 6854, 6860, 6867, 6873, 6879, 6886, 6892, 6898, 6905, 6911,
    6917, 6924, 6930, 6936, 6943, 6949, 6955, 6962, 6968, 6974, 6980, 6987, 6993, 6999, 7005, 7012,
    7018, 7024, 7030, 7037, 7043, 7049, 7055, 7061, 7068, 7074, 7080, 7086, 7092, 7098, 7105, 7111,
    7117, 7123, 7129, 7135, 7141, 7147, 7154, 7160, 7166, 7172, 7178, 7184, 7190, 7196, 7202, 7208,
    7214, 7220, 7226, 7232, 7238, 7244, 7250, 7256, 7262, 7268, 7274, 7280, 7286, 7292, 7298, 7304,
    7310, 7316, 7322, 7328, 7334, 7340, 7346, 7352, 7358, 7363, 7369, 7375, 7381, 7387, 7393, 7399,
    7405, 7411, 7416, 7422, 7428, 7434, 7440, 7446, 7451, 7457, 7463, 7469, 7475, 7480, 7486, 7492,
    7498, 7503, 7509, 7515, 7521, 7526, 7532, 7538, 7544, 7549, 7555, 7561, 7566, 7572, 7578, 7584,
    7589, 7595, 7601, 7606, 7612, 7618, 7623, 7629, 7635, 7640, 7646, 7651, 7657, 7663, 7668, 7674,
    7679, 7685, 7691, 7696, 7702, 7707, 7713, 7718, 7724, 7730, 7735, 7741, 7746, 7752, 7757, 7763,
    7768, 7774, 7779, 7785, 7790, 7796, 7801, 7807, 7812, 7818, 7823, 7828, 7834, 7839, 7845, 7850,
    7856, 7861, 7866, 7872, 7877, 7883, 7888, 7893, 7899, 7904, 7910, 7915, 7920, 7926, 7931, 7936,
    7942, 7947, 7952, 7958, 7963, 7968, 7974, 7979, 7984, 7990, 7995, 8000, 8005, 8011, 8016, 8021,
    8026, 8032, 8037, 8042, 8047, 8053, 8058, 8063, 8068, 8074, 8079, 8084, 8089, 8094, 8100, 8105,
    8110, 8115, 8120, 8125, 8131, 8136, 8141, 8146, 8151, 8156, 8161, 8166, 8172, 8177, 8182, 8187,
    8192,
};

static inline f32 sq(f32 v) { return v * v; }

// ---------------------------------------------------------------- lengths

f32 Math3d_normalizeXyz_t(xyz_t* v) {
    f32 length = Math3DVecLength(v);
    // A vector too short to have a direction is left as it was, and the 0 returned tells the
    // caller so. Otherwise the result is the length before scaling.
    if (length < MATH3D_EPSILON) return 0.0f;
    v->x /= length;
    v->y /= length;
    v->z /= length;
    return length;
}

// Here d is a direction, not an end point: t = 0 gives a and t = 1 gives a + d. Nothing clamps t,
// so values outside 0 to 1 extend the line.
void Math3DInDivPos1(const xyz_t* a, const xyz_t* d, xyz_t* out, f32 t) {
    out->x = a->x + d->x * t;
    out->y = a->y + d->y * t;
    out->z = a->z + d->z * t;
}

void Math3DInDivPos2(const xyz_t* a, const xyz_t* b, xyz_t* out, f32 t) {
    // The difference is taken before anything is written, so out may be the same vector as a or b.
    xyz_t d = {b->x - a->x, b->y - a->y, b->z - a->z};
    Math3DInDivPos1(a, &d, out, t);
}

f32 Math3DVecLengthSquare2D(f32 x, f32 z) { return x * x + z * z; }
f32 Math3DVecLength2D(f32 x, f32 z) { return std::sqrt(Math3DVecLengthSquare2D(x, z)); }
f32 Math3DLengthSquare2D(f32 x1, f32 z1, f32 x2, f32 z2) { return Math3DVecLengthSquare2D(x1 - x2, z1 - z2); }
f32 Math3DLength2D(f32 x1, f32 z1, f32 x2, f32 z2) { return std::sqrt(Math3DLengthSquare2D(x1, z1, x2, z2)); }
f32 Math3DVecLengthSquare(const xyz_t* v) { return v->x * v->x + v->y * v->y + v->z * v->z; }

// Only the root is taken in double precision; the sum of squares has already been rounded to
// single.
f32 Math3DVecLength(const xyz_t* v) { return (f32)std::sqrt((f64)Math3DVecLengthSquare(v)); }

f32 Math3DLengthSquare(const xyz_t* a, const xyz_t* b) {
    xyz_t d = {a->x - b->x, a->y - b->y, a->z - b->z};
    return Math3DVecLengthSquare(&d);
}

f32 Math3DLength(const xyz_t* a, const xyz_t* b) { return search_position_distance(a, b); }

f32 Math3DLength_s_f(const s_xyz* s, const xyz_t* f) {
    xyz_t p = {(f32)s->x, (f32)s->y, (f32)s->z};
    return std::sqrt(Math3DLengthSquare(&p, f));
}

// The y component of the cross product of a and b, both taken from the point (oz, ox). The origin
// is passed z first. The result is 0 when the three points lie on one line in the ZX plane, and
// its sign tells on which side of a the point b lies.
f32 Math3DVectorProductZX(const xyz_t* a, const xyz_t* b, f32 oz, f32 ox) {
    return (a->z - oz) * (b->x - ox) - (a->x - ox) * (b->z - oz);
}

void Math3DVectorProduct2Vec(const xyz_t* a, const xyz_t* b, xyz_t* out) {
    // Built in a local so that out may be one of the inputs; writing the parts directly would
    // spoil values still to be read.
    xyz_t r = {a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x};
    *out = r;
}

// The order of the points sets the direction: (0,0,0), (0,0,1), (1,0,0) gives (0,1,0). The length
// of the result is twice the triangle's area.
void Math3DVectorProductXYZ(const xyz_t* p0, const xyz_t* p1, const xyz_t* p2, xyz_t* out) {
    xyz_t a = {p1->x - p0->x, p1->y - p0->y, p1->z - p0->z};
    xyz_t b = {p2->x - p0->x, p2->y - p0->y, p2->z - p0->z};
    Math3DVectorProduct2Vec(&a, &b, out);
}

// ---------------------------------------------------------------- planes

void Math3DPlane(const xyz_t* p0, const xyz_t* p1, const xyz_t* p2, f32* a, f32* b, f32* c, f32* d) {
    xyz_t n;
    Math3DVectorProductXYZ(p0, p1, p2, &n);
    f32 length = Math3DVecLength(&n);
    // Points on one line span no plane. All four coefficients become 0, and Math3DPlaneFunc then
    // gives 0 for every finite point.
    if (std::fabs(length) < MATH3D_EPSILON) {
        *a = *b = *c = *d = 0.0f;
        return;
    }
    *a = n.x / length;
    *b = n.y / length;
    *c = n.z / length;
    *d = -(*a * p0->x + *b * p0->y + *c * p0->z);
}

// The sign tells the side of the plane. The value is a distance only when (a, b, c) has length 1,
// as Math3DPlane leaves it; Math3DSignedLengthPlaneAndPos divides by the length for other planes.
f32 Math3DPlaneFunc(const xyz_t* p, f32 a, f32 b, f32 c, f32 d) { return a * p->x + b * p->y + c * p->z + d; }

f32 Math3DSignedLengthPlaneAndPos(const xyz_t* p, f32 a, f32 b, f32 c, f32 d) {
    f32 n = std::sqrt(a * a + b * b + c * c);
    // With no normal there is no distance, and the 0 returned reads the same as a point on the
    // plane.
    if (std::fabs(n) < MATH3D_EPSILON) return 0.0f;
    return Math3DPlaneFunc(p, a, b, c, d) / n;
}

f32 Math3DLengthPlaneAndPos(const xyz_t* p, f32 a, f32 b, f32 c, f32 d) {
    return std::fabs(Math3DSignedLengthPlaneAndPos(p, a, b, c, d));
}

// ---------------------------------------------------------------- range tests

int Math3DCheck3PointMinMaxAreaInside2D(f32 u0, f32 w0, f32 u1, f32 w1, f32 u2, f32 w2, f32 pu, f32 pw, f32 r) {
    // Grows the bounding box of the three points by r on each side. It is a cheap first rejection:
    // a point inside the box may still lie outside the triangle. The borders count as inside.
    f32 umin = std::fmin(u0, std::fmin(u1, u2)) - r;
    f32 umax = std::fmax(u0, std::fmax(u1, u2)) + r;
    f32 wmin = std::fmin(w0, std::fmin(w1, w2)) - r;
    f32 wmax = std::fmax(w0, std::fmax(w1, w2)) + r;
    return (pu >= umin && pu <= umax && pw >= wmin && pw <= wmax) ? 1 : 0;
}

int Math3DCheck3PointMinMaxAreaInside3D(const xyz_t* v0, const xyz_t* v1, const xyz_t* v2, const xyz_t* p, f32 r) {
    // The flat test takes two axes at a time, so z goes in as both of them in the second call.
    return (Math3DCheck3PointMinMaxAreaInside2D(v0->x, v0->y, v1->x, v1->y, v2->x, v2->y, p->x, p->y, r) &&
            Math3DCheck3PointMinMaxAreaInside2D(v0->z, v0->z, v1->z, v1->z, v2->z, v2->z, p->z, p->z, r))
               ? 1
               : 0;
}

int Math3D_pointVsLineSegmentLengthSquare2D(f32* out, f32 pu, f32 pw, f32 au, f32 aw, f32 bu, f32 bw) {
    f32 du = bu - au;
    f32 dw = bw - aw;
    f32 length_sq = du * du + dw * dw;
    // A segment without length has no direction to project on; the distance is reported as 0
    // together with a return of 0, so it must not be read as a hit.
    if (std::fabs(length_sq) < MATH3D_EPSILON) {
        *out = 0.0f;
        return 0;
    }
    // t is where the foot of the perpendicular falls along the segment, 0 at a and 1 at b. The
    // distance written is to the endless line, while the return value says whether the foot is on
    // the segment. From (0,0) to (10,0), the point (3,4) gives t = 0.3, distance squared 16 and 1;
    // the point (13,4) gives the same 16 but 0.
    f32 t = ((pu - au) * du + (pw - aw) * dw) / length_sq;
    f32 cu = au + du * t;
    f32 cw = aw + dw * t;
    *out = sq(cu - pu) + sq(cw - pw);
    return (t >= 0.0f && t <= 1.0f) ? 1 : 0;
}

// Point in the triangle (u0, w0), (u1, w1), (u2, w2) of one projection.
static int triangle_cross_check(f32 u0, f32 w0, f32 u1, f32 w1, f32 u2, f32 w2, f32 pu, f32 pw, f32 tolerance,
                                f32 radius, f32 normal) {
    if (!Math3DCheck3PointMinMaxAreaInside2D(u0, w0, u1, w1, u2, w2, pu, pw, radius)) return 0;
    f32 r2 = radius * radius;
    // Within the radius of a corner counts as inside, whatever the edge tests would say.
    if (r2 > Math3DLengthSquare2D(u0, w0, pu, pw) || r2 > Math3DLengthSquare2D(u1, w1, pu, pw) ||
        r2 > Math3DLengthSquare2D(u2, w2, pu, pw)) {
        return 1;
    }
    f32 a0u = u0 - pu, a0w = w0 - pw;
    f32 a1u = u1 - pu, a1w = w1 - pw;
    f32 a2u = u2 - pu, a2w = w2 - pw;
    // Each cross product tells on which side of one edge the point lies. Its size is the edge's
    // length times the distance from the edge, so tolerance is in those units too.
    f32 t0 = a0u * a1w - a0w * a1u;
    f32 t1 = a1u * a2w - a1w * a2u;
    f32 t2 = a2u * a0w - a2w * a0u;
    // All three on the same side means inside. Both signs are accepted, so the triangle may be
    // wound either way.
    if ((t0 <= tolerance && t1 <= tolerance && t2 <= tolerance) ||
        (t0 >= -tolerance && t1 >= -tolerance && t2 >= -tolerance)) {
        return 1;
    }
    // The edge margin applies only when the triangle faces the projection well enough. For a unit
    // normal, 0.5 is a tilt of 60 degrees; past that the flattened triangle is too narrow for
    // distances in the projection to mean much.
    if (std::fabs(normal) > 0.5f) {
        const f32 edges[3][4] = {{u0, w0, u1, w1}, {u1, w1, u2, w2}, {u2, w2, u0, w0}};
        for (const auto& e : edges) {
            f32 d2;
            // The foot has to be on the edge itself; the areas beyond its ends were covered by the
            // corner tests.
            if (Math3D_pointVsLineSegmentLengthSquare2D(&d2, pu, pw, e[0], e[1], e[2], e[3]) && r2 > d2) return 1;
        }
    }
    return 0;
}

int Math3DTriangleCrossYCheck_general(const xyz_t* v0, const xyz_t* v1, const xyz_t* v2, f32 pu, f32 pw,
                                      f32 tolerance, f32 radius, f32 normal) {
    // Looks along y, so the flat axes are z and then x: pu is a z and pw an x. The X check takes y
    // and z, the Z check x and y. Swapped arguments would still run but test another point.
    return triangle_cross_check(v0->z, v0->x, v1->z, v1->x, v2->z, v2->x, pu, pw, tolerance, radius, normal);
}

int Math3DTriangleCrossXCheck_general(const xyz_t* v0, const xyz_t* v1, const xyz_t* v2, f32 pu, f32 pw,
                                      f32 tolerance, f32 radius, f32 normal) {
    return triangle_cross_check(v0->y, v0->z, v1->y, v1->z, v2->y, v2->z, pu, pw, tolerance, radius, normal);
}

int Math3DTriangleCrossZCheck_general(const xyz_t* v0, const xyz_t* v1, const xyz_t* v2, f32 pu, f32 pw,
                                      f32 tolerance, f32 radius, f32 normal) {
    return triangle_cross_check(v0->x, v0->y, v1->x, v1->y, v2->x, v2->y, pu, pw, tolerance, radius, normal);
}

int Math3DTriangleCrossYCheck_chparam(const xyz_t* v0, const xyz_t* v1, const xyz_t* v2, f32 pu, f32 pw,
                                      f32 tolerance, f32 normal) {
    // The chparam forms fix the margin around corners and edges at one unit.
    return Math3DTriangleCrossYCheck_general(v0, v1, v2, pu, pw, tolerance, 1.0f, normal);
}

int Math3DTriangleCrossXCheck_chparam(const xyz_t* v0, const xyz_t* v1, const xyz_t* v2, f32 pu, f32 pw,
                                      f32 tolerance, f32 normal) {
    return Math3DTriangleCrossXCheck_general(v0, v1, v2, pu, pw, tolerance, 1.0f, normal);
}

int Math3DTriangleCrossZCheck_chparam(const xyz_t* v0, const xyz_t* v1, const xyz_t* v2, f32 pu, f32 pw,
                                      f32 tolerance, f32 normal) {
    return Math3DTriangleCrossZCheck_general(v0, v1, v2, pu, pw, tolerance, 1.0f, normal);
}

int Math3DTriangleCrossYLine_scope(const xyz_t* v0, const xyz_t* v1, const xyz_t* v2, f32* out_y, f32 a, f32 b,
                                   f32 c, f32 d, f32 z, f32 x, f32 y1, f32 y2) {
    // The plane is parallel to the vertical line, or nearly so, and the division by b at the end
    // would have no usable result.
    if (std::fabs(b) < MATH3D_EPSILON) return 0;
    xyz_t p1 = {x, y1, z};
    xyz_t p2 = {x, y2, z};
    f32 f1 = Math3DPlaneFunc(&p1, a, b, c, d);
    f32 f2 = Math3DPlaneFunc(&p2, a, b, c, d);
    // Both ends strictly on one side means no crossing. An end that lies on the plane gives 0 and
    // is let through.
    if ((f1 > 0.0f && f2 > 0.0f) || (f1 < 0.0f && f2 < 0.0f)) return 0;
    // The 300 is compared with edge length times distance, so along an edge 100 long it allows
    // about 3 units outside. The point goes in as z, x to match the Y check, and out_y is written
    // only after this passes.
    if (!Math3DTriangleCrossYCheck_general(v0, v1, v2, z, x, 300.0f, 1.0f, b)) return 0;
    *out_y = (-a * x - c * z - d) / b;
    return 1;
}

// ---------------------------------------------------------------- shapes

int Math3D_sphereCollisionPoint(const Math3D_sphere* s, const xyz_t* p) {
    f32 dx = (f32)s->x - p->x;
    f32 dy = (f32)s->y - p->y;
    f32 dz = (f32)s->z - p->z;
    // A point exactly on the surface is outside, so a sphere of radius 0 contains nothing.
    return (dx * dx + dy * dy + dz * dz < (f32)s->r * (f32)s->r) ? 1 : 0;
}

int Math3D_sphereCrossLineSegment(const Math3D_sphere* s, const Math3D_line* line) {
    // Covers segments that start, end or lie wholly inside the sphere, and leaves just the middle
    // of the segment to test.
    if (Math3D_sphereCollisionPoint(s, &line->a) || Math3D_sphereCollisionPoint(s, &line->b)) return 1;
    xyz_t d = {line->b.x - line->a.x, line->b.y - line->a.y, line->b.z - line->a.z};
    f32 length_sq = Math3DVecLengthSquare(&d);
    if (std::fabs(length_sq) < MATH3D_EPSILON) return 0;
    xyz_t centre = {(f32)s->x, (f32)s->y, (f32)s->z};
    f32 t = ((centre.x - line->a.x) * d.x + (centre.y - line->a.y) * d.y + (centre.z - line->a.z) * d.z) / length_sq;
    // The nearest point would be one of the ends, and both were found to be outside already.
    if (t < 0.0f || t > 1.0f) return 0;
    xyz_t closest;
    Math3DInDivPos1(&line->a, &d, &closest, t);
    // Unlike the test of a point, this one counts a touch: a segment that grazes the surface is a
    // hit.
    return ((f32)s->r * (f32)s->r >= Math3DLengthSquare(&centre, &closest)) ? 1 : 0;
}

void Math3D_sphereCrossTriangleCalc_cp(const Math3D_sphere* s, const Math3D_triangle* t, xyz_t* contact) {
    xyz_t centre = {(f32)s->x, (f32)s->y, (f32)s->z};
    xyz_t mid = {(t->vtx0.x + t->vtx1.x) * 0.5f, (t->vtx0.y + t->vtx1.y) * 0.5f, (t->vtx0.z + t->vtx1.z) * 0.5f};
    // The contact does not come from the real crossing. It is the point on the sphere's surface in
    // the direction of the middle of the edge from vtx0 to vtx1: with radius 10 and the middle 20
    // away, k is 0.5 and the contact lies 10 from the centre. A middle inside the sphere is pushed
    // outwards in the same way.
    f32 distance = Math3DLength(&mid, &centre);
    // No direction can be taken from a middle that coincides with the centre, so the centre itself
    // is the answer.
    if (distance < MATH3D_EPSILON) {
        *contact = centre;
        return;
    }
    f32 k = (f32)s->r / distance;
    contact->x = centre.x + (mid.x - centre.x) * k;
    contact->y = centre.y + (mid.y - centre.y) * k;
    contact->z = centre.z + (mid.z - centre.z) * k;
}

int Math3D_sphereCrossTriangle3_cp(const Math3D_sphere* s, const Math3D_triangle* t, xyz_t* contact) {
    xyz_t centre = {(f32)s->x, (f32)s->y, (f32)s->z};
    f32 r = (f32)s->r;
    // The two cheap tests, box and plane distance, come before the edges because either one can
    // rule the triangle out.
    if (!Math3DCheck3PointMinMaxAreaInside3D(&t->vtx0, &t->vtx1, &t->vtx2, &centre, r)) return 0;
    f32 dist = Math3DLengthPlaneAndPos(&centre, t->a, t->b, t->c, t->d);
    if (r < dist) return 0;
    const Math3D_line edges[3] = {{t->vtx0, t->vtx1}, {t->vtx1, t->vtx2}, {t->vtx2, t->vtx0}};
    bool hit = false;
    for (const Math3D_line& e : edges) {
        if (Math3D_sphereCrossLineSegment(s, &e)) {
            hit = true;
            break;
        }
    }
    // No edge touches the sphere, so it can only meet the triangle's inner face. That is so when
    // the foot of the perpendicular from the centre lies inside the triangle.
    if (!hit) {
        xyz_t cross;
        // Steps from the centre back to the plane, against the normal when the centre is on its
        // positive side: 3 above a plane with normal +y gives -3. The step lands on the plane only
        // if the stored normal has length 1.
        f32 sign = Math3DPlaneFunc(&centre, t->a, t->b, t->c, t->d) > 0.0f ? -dist : dist;
        cross.x = centre.x + t->a * sign;
        cross.y = centre.y + t->b * sign;
        cross.z = centre.z + t->c * sign;
        int inside;
        // Picks an axis along which the triangle is not seen edge-on. At least one part of a unit
        // normal is 0.577 or more, so when b and a are both at most 0.5, c is large enough. Note
        // the argument order each check expects.
        if (std::fabs(t->b) > 0.5f) {
            inside = Math3DTriangleCrossYCheck_chparam(&t->vtx0, &t->vtx1, &t->vtx2, cross.z, cross.x, 0.0f, t->b);
        } else if (std::fabs(t->a) > 0.5f) {
            inside = Math3DTriangleCrossXCheck_chparam(&t->vtx0, &t->vtx1, &t->vtx2, cross.y, cross.z, 0.0f, t->a);
        } else {
            inside = Math3DTriangleCrossZCheck_chparam(&t->vtx0, &t->vtx1, &t->vtx2, cross.x, cross.y, 0.0f, t->c);
        }
        if (!inside) return 0;
    }
    // Only a hit gets here, so contact is untouched when the function returns 0.
    Math3D_sphereCrossTriangleCalc_cp(s, t, contact);
    return 1;
}

int Math3D_pipeVsPos(const Math3D_pipe* pipe, const xyz_t* p) {
    // The pipe stands upright, its round section in the xz plane and its bottom at y plus
    // y_offset. Points on the side or on either end count as outside.
    f32 bottom = (f32)pipe->y + (f32)pipe->y_offset;
    f32 top = bottom + (f32)pipe->height;
    f32 r = (f32)pipe->radius;
    if (Math3DLengthSquare2D((f32)pipe->x, (f32)pipe->z, p->x, p->z) >= r * r) return 0;
    return (p->y > bottom && p->y < top) ? 1 : 0;
}

int Math3D_pipeCrossLine(const Math3D_pipe* pipe, const xyz_t* a, const xyz_t* b, xyz_t* out1, xyz_t* out2) {
    // A return of 2 means that the whole segment is inside and the outputs are just its ends. A
    // return of 1 means that it meets the surface at one or two points; with one, out2 is left
    // unwritten.
    if (Math3D_pipeVsPos(pipe, a) && Math3D_pipeVsPos(pipe, b)) {
        *out1 = *a;
        *out2 = *b;
        return 2;
    }
    // Moves everything so that the pipe's axis is at x = z = 0 and its bottom at y = 0, which
    // keeps the equations below short.
    xyz_t base = {(f32)pipe->x, (f32)pipe->y + (f32)pipe->y_offset, (f32)pipe->z};
    xyz_t pa = {a->x - base.x, a->y - base.y, a->z - base.z};
    xyz_t pb = {b->x - base.x, b->y - base.y, b->z - base.z};
    xyz_t d = {pb.x - pa.x, pb.y - pa.y, pb.z - pa.z};
    f32 r2 = (f32)pipe->radius * (f32)pipe->radius;
    f32 height = (f32)pipe->height;
    // Slots 0 and 1 are for the bottom and top caps, 2 and 3 for the side.
    bool found[4] = {false, false, false, false};
    xyz_t point[4];

    // A level segment never passes from one side of a cap to the other, and dividing by its height
    // would fail.
    if (std::fabs(d.y) >= MATH3D_EPSILON) {
        const f32 cap_y[2] = {0.0f, height};
        for (int cap = 0; cap < 2; cap++) {
            f32 t = (cap_y[cap] - pa.y) / d.y;
            if (t < 0.0f || t > 1.0f) continue;
            f32 px = pa.x + d.x * t;
            f32 pz = pa.z + d.z * t;
            // The rim is left out here, since the side test includes both ends of the height.
            if (r2 > px * px + pz * pz) {
                found[cap] = true;
                point[cap] = {base.x + px, base.y + cap_y[cap], base.z + pz};
            }
        }
    }

    // The side. A segment that meets no side point may still have met a cap
    // (a steep or vertical segment through both caps): its cap points stand.
    f32 A = d.x * d.x + d.z * d.z;
    // Solves A t^2 + B t + K = 0 for the points at the pipe's radius from the axis. With radius 10
    // and a segment from x = -20 to 20 through the axis, A = 1600, B = -1600 and K = 300, so the
    // root is 800 and t is 0.75 and 0.25, at x = 10 and -10.
    f32 B = 2.0f * (pa.x * d.x + pa.z * d.z);
    f32 K = pa.x * pa.x + pa.z * pa.z - r2;
    f32 roots[2];
    int root_count = 0;
    // A vertical segment keeps its distance from the axis, so there is no quadratic to solve. With
    // B near 0 as well, there is no root and only the caps can be hit.
    if (std::fabs(2.0f * A) < MATH3D_EPSILON) {
        if (std::fabs(B) >= MATH3D_EPSILON) roots[root_count++] = -K / B;
    } else {
        f32 disc = B * B - 4.0f * A * K;
        if (disc > 0.0f) {
            f32 root = std::sqrt(disc);
            roots[root_count++] = (root - B) / (2.0f * A);
            roots[root_count++] = (-B - root) / (2.0f * A);
        } else if (disc == 0.0f) {
            roots[root_count++] = -B / (2.0f * A);
        }
    }
    for (int i = 0; i < root_count; i++) {
        f32 t = roots[i];
        if (t < 0.0f || t > 1.0f) continue;
        f32 y = pa.y + d.y * t;
        // The roots belong to a cylinder without ends; those above or below the pipe are dropped.
        if (y < 0.0f || y > height) continue;
        found[2 + i] = true;
        point[2 + i] = {base.x + pa.x + d.x * t, base.y + y, base.z + pa.z + d.z * t};
    }

    int count = 0;
    // Reads the caps before the side and stops at the second point found.
    for (int flag = 0; flag < 4; flag++) {
        if (!found[flag]) continue;
        if (count == 0) {
            *out1 = point[flag];
            count = 1;
            continue;
        }
        if (Math3DLengthSquare(out1, a) < Math3DLengthSquare(out1, &point[flag])) {
            *out2 = point[flag];
        } else {
            *out2 = *out1;
            *out1 = point[flag];
        }
        count = 2;
        break;
    }
    return count > 0 ? 1 : 0;
}

int Math3D_pipeCrossTriangle_cp(const Math3D_pipe* pipe, const Math3D_triangle* t, xyz_t* contact) {
    f32 bottom = (f32)pipe->y + (f32)pipe->y_offset;
    f32 top = bottom + (f32)pipe->height;
    // A triangle wholly below or wholly above the pipe cannot meet it.
    if ((t->vtx0.y < bottom && t->vtx1.y < bottom && t->vtx2.y < bottom) ||
        (t->vtx0.y > top && t->vtx1.y > top && t->vtx2.y > top)) {
        return 0;
    }
    const xyz_t* edges[3][2] = {{&t->vtx0, &t->vtx1}, {&t->vtx2, &t->vtx1}, {&t->vtx0, &t->vtx2}};
    bool crossed = false;
    f32 best = 0.0f;
    for (const auto& e : edges) {
        xyz_t p1, p2;
        if (!Math3D_pipeCrossLine(pipe, e[0], e[1], &p1, &p2)) continue;
        // Measured from the edge's first point, which is why the order within each pair matters.
        // An edge wholly inside the pipe gives p1 equal to that point and so a distance of 0.
        f32 dist = Math3DLengthSquare(&p1, e[0]);
        if (!crossed || dist < best) {
            *contact = p1;
            best = dist;
            crossed = true;
        }
    }
    if (crossed) return 1;

    f32 cross_y;
    // No edge meets the pipe, but the triangle may be wide enough for the pipe to pass through its
    // face. The pipe's axis is then tested between bottom and top.
    if (Math3DTriangleCrossYLine_scope(&t->vtx0, &t->vtx1, &t->vtx2, &cross_y, t->a, t->b, t->c, t->d,
                                       (f32)pipe->z, (f32)pipe->x, bottom, top)) {
        xyz_t p = {(f32)pipe->x, cross_y, (f32)pipe->z};
        xyz_t m = {(t->vtx0.x + t->vtx1.x) * 0.5f, (t->vtx0.y + t->vtx1.y) * 0.5f, (t->vtx0.z + t->vtx1.z) * 0.5f};
        f32 h = Math3DVecLength2D(m.x - p.x, m.z - p.z);
        if (h < MATH3D_EPSILON) {
            *contact = m;
        } else {
            // Scales the step from the axis towards the middle of the vtx0 to vtx1 edge until it
            // is one radius long in the xz plane. The height is scaled by the same k, so the
            // contact stays on that line.
            f32 k = (f32)pipe->radius / h;
            contact->x = p.x + (m.x - p.x) * k;
            contact->y = p.y + (m.y - p.y) * k;
            contact->z = p.z + (m.z - p.z) * k;
        }
        return 1;
    }

    // The last resort is a sphere of the pipe's radius at the top, then at the bottom. It catches
    // a triangle near an end that neither an edge nor the axis has met. The cast drops any
    // fraction, as the sphere holds whole numbers.
    Math3D_sphere sphere = {pipe->x, (s16)top, pipe->z, pipe->radius};
    if (Math3D_sphereCrossTriangle3_cp(&sphere, t, contact)) return 1;
    sphere.y = (s16)bottom;
    return Math3D_sphereCrossTriangle3_cp(&sphere, t, contact);
}

int Math3D_sphereCrossSphere_cl_cc(const Math3D_sphere* s1, const Math3D_sphere* s2, f32* overlap, f32* distance) {
    f32 dx = (f32)s1->x - (f32)s2->x;
    f32 dy = (f32)s1->y - (f32)s2->y;
    f32 dz = (f32)s1->z - (f32)s2->z;
    *distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    *overlap = ((f32)s1->r + (f32)s2->r) - *distance;
    // Needs a real overlap, so spheres that just touch do not collide. Both outputs are written
    // either way, with overlap set to 0 on a miss.
    if (*overlap > MATH3D_EPSILON) return 1;
    *overlap = 0.0f;
    return 0;
}

int Math3D_sphereVsPipe_cl_cc(const Math3D_sphere* s, const Math3D_pipe* p, f32* overlap, f32* distance) {
    // A shape without size collides with nothing, and neither output is written in this case.
    if (s->r <= 0 || p->radius <= 0) return 0;
    *distance = Math3DLength2D((f32)s->x, (f32)s->z, (f32)p->x, (f32)p->z);
    f32 sum = (f32)s->r + (f32)p->radius;
    // The distance is level only, measured from the pipe's axis, and it is written even if a test
    // from here on fails. Equality passes, so a touch is a hit with overlap 0.
    if (*distance > sum) return 0;
    f32 bottom = (f32)p->y + (f32)p->y_offset;
    f32 top = bottom + (f32)p->height;
    // Vertically the sphere counts by its full reach, y - r to y + r, whatever its level distance,
    // much as if it were an upright cylinder.
    if (bottom > (f32)s->y + (f32)s->r) return 0;
    if (top < (f32)s->y - (f32)s->r) return 0;
    *overlap = sum - *distance;
    return 1;
}

int Math3D_pipeVsPipe_cl_cc(const Math3D_pipe* p1, const Math3D_pipe* p2, f32* overlap, f32* distance) {
    *distance = Math3DLength2D((f32)p1->x, (f32)p1->z, (f32)p2->x, (f32)p2->z);
    f32 sum = (f32)p1->radius + (f32)p2->radius;
    // The same level test as for a sphere and a pipe, touch included, but without a check for an
    // empty radius.
    if (*distance > sum) return 0;
    f32 bottom1 = (f32)p1->y + (f32)p1->y_offset;
    f32 top1 = bottom1 + (f32)p1->height;
    f32 bottom2 = (f32)p2->y + (f32)p2->y_offset;
    f32 top2 = bottom2 + (f32)p2->height;
    // Heights that only meet end to end still collide. The overlap below is the level one, so it
    // does not say how deep the pipes overlap in height.
    if (bottom2 > top1 || bottom1 > top2) return 0;
    *overlap = sum - *distance;
    return 1;
}

int Math3D_sphereCrossSphere_cl(const Math3D_sphere* s1, const Math3D_sphere* s2, f32* overlap) {
    // The cl forms are for callers that do not need the distance and drop it here.
    f32 distance;
    return Math3D_sphereCrossSphere_cl_cc(s1, s2, overlap, &distance);
}

int Math3D_sphereVsPipe_cl(const Math3D_sphere* s, const Math3D_pipe* p, f32* overlap) {
    f32 distance;
    return Math3D_sphereVsPipe_cl_cc(s, p, overlap, &distance);
}

int Math3D_pipeVsPipe_cl(const Math3D_pipe* p1, const Math3D_pipe* p2, f32* overlap) {
    f32 distance;
    return Math3D_pipeVsPipe_cl_cc(p1, p2, overlap, &distance);
}

// ---------------------------------------------------------------- rotations

void sMath_RotateY(xyz_t* v, f32 radians) {
    f32 s = sinf_table(radians), c = cosf_table(radians);
    // Both old values are kept, because the second line would otherwise use the x already turned.
    // A quarter turn takes +z to +x.
    f32 x = v->x, z = v->z;
    v->x = x * c + z * s;
    v->z = z * c - x * s;
}

// A quarter turn takes +y to +z.
void sMath_RotateX(xyz_t* v, f32 radians) {
    f32 s = sinf_table(radians), c = cosf_table(radians);
    f32 y = v->y, z = v->z;
    v->y = y * c - z * s;
    v->z = z * c + y * s;
}

// A quarter turn takes +x to +y.
void sMath_RotateZ(xyz_t* v, f32 radians) {
    f32 s = sinf_table(radians), c = cosf_table(radians);
    f32 x = v->x, y = v->y;
    v->x = x * c - y * s;
    v->y = y * c + x * s;
}

// ---------------------------------------------------------------- arc tangents

u16 U_GetAtanTable(f32 a, f32 b) {
    if (b == 0.0f) return atntable[1024];
    // Meant for a ratio from 0 to 1. Adding 0.5 before the cast rounds to the nearest entry: 1 / 2
    // gives 512.5, entry 512, which is 4836 or about 26.57 degrees.
    f32 index = a / b * 1024.0f + 0.5f;
    // A NaN or an index past the table reads its last entry.
    if (!(index >= 0.0f && index <= 1024.0f)) return atntable[1024];
    return atntable[(s32)index];
}

s16 atans_table(f32 x, f32 y) {
    u32 angle;
    // Gives the angle from +x towards +y, with 0x4000 for a quarter turn. The table reaches only
    // 45 degrees, so each of the eight branches divides the smaller magnitude by the larger and
    // then adds to or subtracts from the nearest axis. For x = 1, y = 2 this is 0x4000 - 4836 =
    // 11548, about 63.4 degrees.
    if (y >= 0.0f) {
        if (x >= 0.0f) {
            if (x >= y) {
                // Gives 0 for x = y = 0, where the table lookup would answer 45 degrees.
                angle = (y == 0.0f) ? 0 : U_GetAtanTable(y, x);
            } else {
                angle = 0x4000 - U_GetAtanTable(x, y);
            }
        } else if (y > -x) {
            angle = 0x4000 + U_GetAtanTable(-x, y);
        } else {
            angle = 0x8000 - U_GetAtanTable(y, -x);
        }
    } else if (x < 0.0f) {
        if (x <= y) {
            angle = 0x8000 + U_GetAtanTable(-y, -x);
        } else {
            angle = 0xC000 - U_GetAtanTable(-x, -y);
        }
    } else if (x < -y) {
        angle = 0xC000 + U_GetAtanTable(x, -y);
    } else {
        angle = 0x10000 - U_GetAtanTable(-y, x);
    }
    // Folds the angle into the signed range: 0xC000 becomes -16384, a quarter turn backwards, and
    // 0x8000 becomes -32768, so half a turn is negative.
    return (s16)(u16)angle;
}

// The factor is 2 pi / 65536, so 16384 gives about 1.5708. Results run from -pi up to just below
// pi.
f32 atanf_table(f32 x, f32 y) { return (f32)atans_table(x, y) * 9.58738e-5f; }
