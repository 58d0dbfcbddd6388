// The console matrix library: both consoles' matrix helpers as plain
// single-precision code.
#include "sdk/mtx.h"

#include <cmath>
#include <cstring>

namespace {

// Degrees to radians as the earlier console's library spells it.
constexpr f32 kDegToRad = 0.017453292f;

// MtxF offers the same sixteen floats as rows (mf) and as a flat array (m); the helpers here use
// whichever is handier.
void mtxf_identity(MtxF* mf) {
    std::memset(mf, 0, sizeof(*mf));
    mf->mf[0][0] = mf->mf[1][1] = mf->mf[2][2] = mf->mf[3][3] = 1.0f;
}

// Scales all sixteen elements, [3][3] included, so the projected point after the divide by w stays
// the same; only the magnitude of the stored numbers changes.
void mtxf_scale_all(MtxF* mf, f32 scale) {
    for (f32& e : mf->m) e *= scale;
}

// Vector helpers of the look-at builders (x, y, z as three floats).
struct V3 {
    f32 x, y, z;
};

// Right-handed: x cross y gives z. The arguments are copies, so a result may overwrite its own
// input.
V3 cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

f32 dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Scales to unit length; a zero vector stays zero instead of becoming NaN.
V3 normalize(V3 v) {
    const f32 len = sqrtf(v.x * v.x + v.y * v.y + v.z * v.z);
    // Written as a negated test so that a NaN length also takes the zero branch.
    if (!(len > 0.0f)) return {0.0f, 0.0f, 0.0f};
    const f32 inv = 1.0f / len;
    return {v.x * inv, v.y * inv, v.z * inv};
}

// The look-at frame of guLookAtF: look points from the target to the eye.
void look_at_frame(f32 eye_x, f32 eye_y, f32 eye_z, f32 at_x, f32 at_y, f32 at_z, f32 up_x, f32 up_y, f32 up_z,
                   V3* look, V3* right, V3* up) {
    V3 l = {at_x - eye_x, at_y - eye_y, at_z - eye_z};
    const f32 len = sqrtf(l.x * l.x + l.y * l.y + l.z * l.z);
    // Eye on the target has no direction: keep the zero vector rather than
    // filling the view with NaN.
    if (len > 0.0f) {
        // The negative factor both normalizes and reverses the vector. Eye (0, 0, 10) and target
        // at the origin give (0, 0, -10), which becomes (0, 0, 1).
        const f32 k = -1.0f / len;
        l = {l.x * k, l.y * k, l.z * k};
    } else {
        l = {0.0f, 0.0f, 0.0f};
    }
    *look = l;
    *right = normalize(cross({up_x, up_y, up_z}, l));
    *up = normalize(cross(l, *right));
}

// Fills the matrix for row vectors: the axes stand in the columns and the translation in row 3.
// The negated dot products move the eye to the origin. With the eye at (0, 0, 10) and look (0, 0,
// 1), [3][2] is -10, so the world origin lands at z = -10, in front of the viewer.
void look_at_matrix(MtxF* mf, V3 eye, V3 look, V3 right, V3 up) {
    mf->mf[0][0] = right.x;
    mf->mf[1][0] = right.y;
    mf->mf[2][0] = right.z;
    mf->mf[3][0] = -dot(eye, right);
    mf->mf[0][1] = up.x;
    mf->mf[1][1] = up.y;
    mf->mf[2][1] = up.z;
    mf->mf[3][1] = -dot(eye, up);
    mf->mf[0][2] = look.x;
    mf->mf[1][2] = look.y;
    mf->mf[2][2] = look.z;
    mf->mf[3][2] = -dot(eye, look);
    mf->mf[0][3] = 0.0f;
    mf->mf[1][3] = 0.0f;
    mf->mf[2][3] = 0.0f;
    mf->mf[3][3] = 1.0f;
}

// 1 / d, or 0 for a degenerate extent (the row then collapses instead of
// turning into infinities).
f32 safe_recip(f32 d) { return d != 0.0f ? 1.0f / d : 0.0f; }

// 65536 * e truncated toward zero. Values beyond the s32 range saturate and
// NaN becomes 0, so no input makes the conversion undefined.
s32 to_fixed(f32 e) {
    const f32 p = e * 65536.0f;
    if (p != p) return 0;
    if (p >= 2147483648.0f) return 0x7FFFFFFF;
    if (p < -2147483648.0f) return (s32)0x80000000u;
    return (s32)p;
}

// Packs a unit vector component into a signed byte. 0.5 becomes 64 and -1 becomes -128, but +1
// would give 128, which does not fit, so the top is held at 127. The input must not go noticeably
// below -1, as the lower end is not clamped.
s8 lookat_dir(f32 v) {
    const f32 s = v * 128.0f;
    return s < 127.0f ? (s8)(s32)s : (s8)127;
}

} // namespace

// ---- current console ---------------------------------------------------------

void PSMTXIdentity(Mtx m) {
    std::memset(m, 0, sizeof(Mtx));
    m[0][0] = m[1][1] = m[2][2] = 1.0f;
}

void PSMTXCopy(const Mtx src, Mtx dst) {
    // Copying a matrix onto itself is skipped, and memmove copes with ranges that partly overlap.
    if (src != dst) std::memmove(dst, src, sizeof(Mtx));
}

// Computes a * b for column vectors, so b is applied first. Both are 3x4 matrices with an implied
// last row of 0 0 0 1. The product is built in a temporary, so ab may be the same matrix as a or
// b.
void PSMTXConcat(const Mtx a, const Mtx b, Mtx ab) {
    Mtx t;
    for (int i = 0; i < 3; i++) {
        for (int j = 0; j < 4; j++) {
            f32 e = (a[i][0] * b[0][j] + b[1][j] * a[i][1]) + b[2][j] * a[i][2];
            // The implied 1 at the bottom of b's last column brings in a's own translation; the
            // other columns have a 0 there.
            if (j == 3) e += a[i][3];
            t[i][j] = e;
        }
    }
    std::memcpy(ab, t, sizeof(Mtx));
}

// Builds the inverse transpose of the 3x3 part, the form used for normals, with no translation.
// Returns 1, or 0 for a singular matrix, in which case out is not written. For a diagonal of 2, 4,
// 5 the determinant is 40 and t[0][0] is 20 / 40 = 0.5. The temporary lets out be the same matrix
// as src.
u32 PSMTXInvXpose(const Mtx src, Mtx out) {
    const f32 det = src[0][0] * src[1][1] * src[2][2] + src[0][1] * src[1][2] * src[2][0] +
                    src[0][2] * src[1][0] * src[2][1] - src[2][0] * src[1][1] * src[0][2] -
                    src[1][0] * src[0][1] * src[2][2] - src[0][0] * src[2][1] * src[1][2];
    if (det == 0.0f) return 0;
    const f32 inv = 1.0f / det;
    Mtx t;
    // The transpose of the inverse is the cofactor matrix over det.
    t[0][0] = (src[1][1] * src[2][2] - src[2][1] * src[1][2]) * inv;
    t[0][1] = -(src[1][0] * src[2][2] - src[2][0] * src[1][2]) * inv;
    t[0][2] = (src[1][0] * src[2][1] - src[2][0] * src[1][1]) * inv;
    t[1][0] = -(src[0][1] * src[2][2] - src[2][1] * src[0][2]) * inv;
    t[1][1] = (src[0][0] * src[2][2] - src[2][0] * src[0][2]) * inv;
    t[1][2] = -(src[0][0] * src[2][1] - src[2][0] * src[0][1]) * inv;
    t[2][0] = (src[0][1] * src[1][2] - src[1][1] * src[0][2]) * inv;
    t[2][1] = -(src[0][0] * src[1][2] - src[1][0] * src[0][2]) * inv;
    t[2][2] = (src[0][0] * src[1][1] - src[1][0] * src[0][1]) * inv;
    t[0][3] = t[1][3] = t[2][3] = 0.0f;
    std::memcpy(out, t, sizeof(Mtx));
    return 1;
}

void PSMTXInverse(const Mtx src, Mtx inv) {
    const f32 det = src[0][0] * src[1][1] * src[2][2] + src[0][1] * src[1][2] * src[2][0] +
                    src[0][2] * src[1][0] * src[2][1] - src[2][0] * src[1][1] * src[0][2] -
                    src[1][0] * src[0][1] * src[2][2] - src[0][0] * src[2][1] * src[1][2];
    // Unlike PSMTXInvXpose, which tests for exactly zero, this uses a small threshold and hands
    // back the identity, with no sign to the caller. A uniform scale of 1e-9 has a determinant
    // near 1e-27 and so counts as singular.
    if (std::fabs(det) < 1e-25f) {
        PSMTXIdentity(inv);
        return;
    }
    const f32 k = 1.0f / det;
    Mtx t;
    t[0][0] = (src[1][1] * src[2][2] - src[2][1] * src[1][2]) * k;
    t[0][1] = -(src[0][1] * src[2][2] - src[2][1] * src[0][2]) * k;
    t[0][2] = (src[0][1] * src[1][2] - src[1][1] * src[0][2]) * k;
    t[1][0] = -(src[1][0] * src[2][2] - src[2][0] * src[1][2]) * k;
    t[1][1] = (src[0][0] * src[2][2] - src[2][0] * src[0][2]) * k;
    t[1][2] = -(src[0][0] * src[1][2] - src[1][0] * src[0][2]) * k;
    t[2][0] = (src[1][0] * src[2][1] - src[2][0] * src[1][1]) * k;
    t[2][1] = -(src[0][0] * src[2][1] - src[2][0] * src[0][1]) * k;
    t[2][2] = (src[0][0] * src[1][1] - src[1][0] * src[0][1]) * k;
    // The inverse translation is the original one, turned by the inverted 3x3 part and negated, so
    // the rotation columns of t must be complete first. A pure move by 5 along x yields -5.
    for (int i = 0; i < 3; i++)
        t[i][3] = -(t[i][0] * src[0][3] + t[i][1] * src[1][3] + t[i][2] * src[2][3]);
    std::memcpy(inv, t, sizeof(Mtx));
}

void PSMTXMultVec(const Mtx m, const Vec* src, Vec* dst) {
    // The copy lets src and dst be the same vector; otherwise the new x would feed into y and z.
    const Vec s = *src;
    dst->x = m[0][3] + (m[0][0] * s.x + m[0][1] * s.y + m[0][2] * s.z);
    dst->y = m[1][3] + (m[1][0] * s.x + m[1][1] * s.y + m[1][2] * s.z);
    dst->z = m[2][3] + (m[2][0] * s.x + m[2][1] * s.y + m[2][2] * s.z);
}

// Column 3 stays zero, so the result carries no translation.
void PSMTXScale(Mtx m, f32 x, f32 y, f32 z) {
    std::memset(m, 0, sizeof(Mtx));
    m[0][0] = x;
    m[1][1] = y;
    m[2][2] = z;
}

// The translation sits in column 3 here, while guTranslate puts it in row 3; matrices of the two
// families can't be mixed without transposing.
void PSMTXTrans(Mtx m, f32 x, f32 y, f32 z) {
    PSMTXIdentity(m);
    m[0][3] = x;
    m[1][3] = y;
    m[2][3] = z;
}

void PSVECNormalize(const Vec* src, Vec* dst) {
    const f32 len = sqrtf(src->x * src->x + src->y * src->y + src->z * src->z);
    // A zero or NaN length gives the zero vector. The length is taken before the first write and
    // each component is read before its own is replaced, so src and dst may be the same.
    if (len > 0.0f) {
        const f32 inv = 1.0f / len;
        dst->x = src->x * inv;
        dst->y = src->y * inv;
        dst->z = src->z * inv;
    } else {
        dst->x = dst->y = dst->z = 0.0f;
    }
}

void PSVECCrossProduct(const Vec* a, const Vec* b, Vec* out) {
    // The result is held apart until both inputs have been read, so out may be a or b.
    const V3 r = cross({a->x, a->y, a->z}, {b->x, b->y, b->z});
    out->x = r.x;
    out->y = r.y;
    out->z = r.z;
}

// Orthographic projection for column vectors, with offsets in column 3. Note the argument order of
// top, bottom, left, right, which differs from guOrthoF. With left 0 and right 640, [0][0] is
// 0.003125 and [0][3] is -1, so x = 640 maps to 1.
void C_MTXOrtho(Mtx44 m, f32 top, f32 bottom, f32 left, f32 right, f32 near_z, f32 far_z) {
    std::memset(m, 0, sizeof(Mtx44));
    const f32 rl = safe_recip(right - left);
    const f32 tb = safe_recip(top - bottom);
    const f32 fn = safe_recip(far_z - near_z);
    m[0][0] = 2.0f * rl;
    m[0][3] = -(right + left) * rl;
    m[1][1] = 2.0f * tb;
    m[1][3] = -(top + bottom) * tb;
    m[2][2] = -1.0f * fn;
    m[2][3] = -near_z * fn;
    m[3][3] = 1.0f;
}

void C_MTXLookAt(Mtx m, const Vec* cam_pos, const Vec* cam_up, const Vec* target) {
    const V3 pos = {cam_pos->x, cam_pos->y, cam_pos->z};
    const V3 look = normalize({pos.x - target->x, pos.y - target->y, pos.z - target->z});
    const V3 right = normalize(cross({cam_up->x, cam_up->y, cam_up->z}, look));
    // Needs no normalizing, because look and right are already unit length and at right angles. If
    // cam_up is parallel to look, right is zero and so is this, and the first two rows collapse to
    // zero.
    const V3 up = cross(look, right);
    const V3 rows[3] = {right, up, look};
    for (int i = 0; i < 3; i++) {
        m[i][0] = rows[i].x;
        m[i][1] = rows[i].y;
        m[i][2] = rows[i].z;
        // Moves the camera position to the origin. The axes are rows here and columns in
        // look_at_matrix, as this family multiplies column vectors.
        m[i][3] = -dot(pos, rows[i]);
    }
}

// An orthographic projection followed by a scale and offset into texture space. With left 0, right
// 100, scale_s 0.5 and trans_s 0.5, [0][0] is 0.01 and [0][3] is 0, so x = 100 gives s = 1.
void C_MTXLightOrtho(Mtx m, f32 top, f32 bottom, f32 left, f32 right, f32 scale_s, f32 scale_t, f32 trans_s,
                     f32 trans_t) {
    std::memset(m, 0, sizeof(Mtx));
    const f32 rl = safe_recip(right - left);
    const f32 tb = safe_recip(top - bottom);
    m[0][0] = 2.0f * rl * scale_s;
    m[0][3] = -(right + left) * rl * scale_s + trans_s;
    m[1][1] = 2.0f * tb * scale_t;
    m[1][3] = -(top + bottom) * tb * scale_t + trans_t;
    // The third row yields a constant 1, so a divide by the third coordinate leaves s and t as
    // they are.
    m[2][3] = 1.0f;
}

// ---- earlier console -------------------------------------------------------------

void guMtxIdentF(MtxF* mf) { mtxf_identity(mf); }

// Converts to 16.16 fixed point with split halves: words 0 to 7 hold the upper 16 bits of each
// element, words 8 to 15 the lower 16, two elements to a word with the first on top. 1.5 is
// 0x00018000, stored as 0x0001 and 0x8000. -0.5 is 0xFFFF8000, so its upper half reads 0xFFFF.
void guMtxF2L(const MtxF* mf, TarnMtx* m) {
    for (int k = 0; k < 8; k++) {
        const u32 a = (u32)to_fixed(mf->m[2 * k]);
        const u32 b = (u32)to_fixed(mf->m[2 * k + 1]);
        m->m[k] = (a & 0xFFFF0000u) | (b >> 16);
        m->m[8 + k] = (a << 16) | (b & 0xFFFFu);
    }
}

void guMtxIdent(TarnMtx* m) {
    MtxF mf;
    mtxf_identity(&mf);
    guMtxF2L(&mf, m);
}

// Orthographic projection for row vectors, with offsets in row 3. With left 0 and right 320,
// [0][0] is 0.00625 and [3][0] is -1, so x = 320 maps to 1. Depth runs from -1 at z = -near_z to 1
// at z = -far_z. The scale is applied last, to the whole matrix.
void guOrthoF(MtxF* mf, f32 left, f32 right, f32 bottom, f32 top, f32 near_z, f32 far_z, f32 scale) {
    mtxf_identity(mf);
    const f32 rl = safe_recip(right - left);
    const f32 tb = safe_recip(top - bottom);
    const f32 fn = safe_recip(far_z - near_z);
    mf->mf[0][0] = 2.0f * rl;
    mf->mf[1][1] = 2.0f * tb;
    mf->mf[2][2] = -2.0f * fn;
    mf->mf[3][0] = -(right + left) * rl;
    mf->mf[3][1] = -(top + bottom) * tb;
    mf->mf[3][2] = -(far_z + near_z) * fn;
    mf->mf[3][3] = 1.0f;
    mtxf_scale_all(mf, scale);
}

void guOrtho(TarnMtx* m, f32 left, f32 right, f32 bottom, f32 top, f32 near_z, f32 far_z, f32 scale) {
    MtxF mf;
    guOrthoF(&mf, left, right, bottom, top, near_z, far_z, scale);
    guMtxF2L(&mf, m);
}

// Perspective projection for row vectors; fovy is the full vertical angle in degrees. At 90
// degrees the half angle is 45 and cot is about 1, and an aspect of 4/3 then makes [0][0] about
// 0.75. A zero angle, zero aspect or equal planes give 0 in the affected elements instead of a
// division by zero.
void guPerspectiveF(MtxF* mf, u16* persp_norm, f32 fovy, f32 aspect, f32 near_z, f32 far_z, f32 scale) {
    const f32 a = kDegToRad * fovy / 2.0f;
    const f32 sn = sinf(a);
    const f32 cot = sn != 0.0f ? cosf(a) / sn : 0.0f;
    mtxf_identity(mf);
    mf->mf[0][0] = aspect != 0.0f ? cot / aspect : 0.0f;
    mf->mf[1][1] = cot;
    const f32 nf = near_z - far_z;
    mf->mf[2][2] = nf != 0.0f ? (near_z + far_z) / nf : 0.0f;
    // Puts -z into w, so the later divide shrinks distant points. The 1 left at [3][3] by the
    // identity has to be cleared for the same reason.
    mf->mf[2][3] = -1.0f;
    mf->mf[3][2] = nf != 0.0f ? 2.0f * near_z * far_z / nf : 0.0f;
    mf->mf[3][3] = 0.0f;
    mtxf_scale_all(mf, scale);
    if (persp_norm != nullptr) {
        // The factor is 131072 / (near_z + far_z), kept within 1 to 65535 for positive planes. A
        // sum of 2 would give 65536, one too many for a u16, hence this branch. Planes at 10 and
        // 1000 give 129; a very distant far plane truncates to 0 and is raised to 1.
        if (near_z + far_z <= 2.0f) {
            *persp_norm = 65535;
        } else {
            u16 n = (u16)(s32)(131072.0f / (near_z + far_z));
            *persp_norm = n == 0 ? 1 : n;
        }
    }
}

void guPerspective(TarnMtx* m, u16* persp_norm, f32 fovy, f32 aspect, f32 near_z, f32 far_z, f32 scale) {
    MtxF mf;
    guPerspectiveF(&mf, persp_norm, fovy, aspect, near_z, far_z, scale);
    guMtxF2L(&mf, m);
}

// Works in two steps: look_at_frame derives the axes, and look_at_matrix lays them out with the
// eye as origin. An up vector parallel to the viewing direction leaves right and up zero.
void guLookAtF(MtxF* mf, f32 eye_x, f32 eye_y, f32 eye_z, f32 at_x, f32 at_y, f32 at_z, f32 up_x, f32 up_y,
               f32 up_z) {
    V3 look, right, up;
    look_at_frame(eye_x, eye_y, eye_z, at_x, at_y, at_z, up_x, up_y, up_z, &look, &right, &up);
    look_at_matrix(mf, {eye_x, eye_y, eye_z}, look, right, up);
}

void guLookAt(TarnMtx* m, f32 eye_x, f32 eye_y, f32 eye_z, f32 at_x, f32 at_y, f32 at_z, f32 up_x, f32 up_y,
              f32 up_z) {
    MtxF mf;
    guLookAtF(&mf, eye_x, eye_y, eye_z, at_x, at_y, at_z, up_x, up_y, up_z);
    guMtxF2L(&mf, m);
}

// Writes three results from one frame: the view matrix, the highlight offsets for two lights, and
// the two directions in l. The light vectors need not be unit length, as they are normalized
// below.
void guLookAtHilite(TarnMtx* m, LookAt* l, Hilite* h, f32 eye_x, f32 eye_y, f32 eye_z, f32 at_x, f32 at_y,
                    f32 at_z, f32 up_x, f32 up_y, f32 up_z, f32 light1_x, f32 light1_y, f32 light1_z,
                    f32 light2_x, f32 light2_y, f32 light2_z, s32 tex_width, s32 tex_height) {
    V3 look, right, up;
    look_at_frame(eye_x, eye_y, eye_z, at_x, at_y, at_z, up_x, up_y, up_z, &look, &right, &up);
    MtxF mf;
    look_at_matrix(&mf, {eye_x, eye_y, eye_z}, look, right, up);
    guMtxF2L(&mf, m);

    const V3 lights[2] = {{light1_x, light1_y, light1_z}, {light2_x, light2_y, light2_z}};
    s32 xs[2], ys[2];
    for (int k = 0; k < 2; k++) {
        const V3 n = normalize(lights[k]);
        // The half vector between the light and the eye direction, where a highlight is centred.
        // It nearly vanishes when the light lies straight behind the target as seen from the eye,
        // so short ones skip the division.
        V3 hv = {n.x + look.x, n.y + look.y, n.z + look.z};
        const f32 len = sqrtf(dot(hv, hv));
        if (len > 0.1f) {
            const f32 inv = 1.0f / len;
            hv = {hv.x * inv, hv.y * inv, hv.z * inv};
            // The offset is the texture size times 4 + 2 * dot. For a width of 32, a dot product
            // of 0 gives 128, and -1 to 1 spans 64 to 192. The fallback below for a vanishing half
            // vector equals the low end, 64.
            xs[k] = tex_width * 4 + (s32)((f32)tex_width * dot(hv, right) * 2.0f);
            ys[k] = tex_height * 4 + (s32)((f32)tex_height * dot(hv, up) * 2.0f);
        } else {
            xs[k] = tex_width * 2;
            ys[k] = tex_height * 2;
        }
    }
    h->x1 = xs[0];
    h->y1 = ys[0];
    h->x2 = xs[1];
    h->y2 = ys[1];

    const u8 colours[2][3] = {{0, 0, 0}, {0, 128, 0}};
    // Slot 0 of the LookAt takes the right axis and slot 1 the up axis, matching the rows of
    // colours above.
    const V3 dirs[2] = {right, up};
    for (int k = 0; k < 2; k++) {
        LookAtLight* r = &l->l[k];
        for (int c = 0; c < 3; c++) r->col[c] = r->colc[c] = colours[k][c];
        r->pad1 = r->pad2 = 0;
        // The directions are stored as signed bytes, so an axis pointing exactly along +x is held
        // as 127, not 128.
        r->dir[0] = lookat_dir(dirs[k].x);
        r->dir[1] = lookat_dir(dirs[k].y);
        r->dir[2] = lookat_dir(dirs[k].z);
    }
}

void guScale(TarnMtx* m, f32 x, f32 y, f32 z) {
    MtxF mf;
    mtxf_identity(&mf);
    mf.mf[0][0] = x;
    mf.mf[1][1] = y;
    mf.mf[2][2] = z;
    guMtxF2L(&mf, m);
}

// Row 3 holds the offset, as expected by row vectors. In the fixed-point result, a move of 40000
// is beyond the 16.16 range and saturates just under 32768.
void guTranslate(TarnMtx* m, f32 x, f32 y, f32 z) {
    MtxF mf;
    mtxf_identity(&mf);
    mf.mf[3][0] = x;
    mf.mf[3][1] = y;
    mf.mf[3][2] = z;
    guMtxF2L(&mf, m);
}

// Rotates by angle degrees about the given axis, which may have any length. For row vectors, 90
// degrees about z makes row 0 about (0, 1, 0), turning x toward y. A zero axis stays zero, which
// leaves only the cosine on the diagonal of the 3x3 part.
void guRotateF(MtxF* mf, f32 angle, f32 x, f32 y, f32 z) {
    const V3 a = normalize({x, y, z});
    x = a.x;
    y = a.y;
    z = a.z;
    const f32 s = sinf(kDegToRad * angle);
    const f32 c = cosf(kDegToRad * angle);
    const f32 t = 1.0f - c;
    // Supplies the last row and column; the nine elements of the 3x3 part are then all
    // overwritten.
    mtxf_identity(mf);
    mf->mf[0][0] = t * x * x + c;
    mf->mf[0][1] = s * z + t * x * y;
    mf->mf[0][2] = t * x * z - s * y;
    mf->mf[1][0] = t * x * y - s * z;
    mf->mf[1][1] = t * y * y + c;
    mf->mf[1][2] = s * x + t * y * z;
    mf->mf[2][0] = s * y + t * x * z;
    mf->mf[2][1] = t * y * z - s * x;
    mf->mf[2][2] = t * z * z + c;
}

void guRotate(TarnMtx* m, f32 angle, f32 x, f32 y, f32 z) {
    MtxF mf;
    guRotateF(&mf, angle, x, y, z);
    guMtxF2L(&mf, m);
}
