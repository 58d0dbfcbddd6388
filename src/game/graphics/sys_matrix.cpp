// The game's float matrix stack, its fixed-point conversion and the free
// matrix helpers.
#include "sys_matrix.h"
#include "services/m_lib.h"

#include "frame/game.h"
#include "frame/graph.h"

#include <cmath>
#include <cstring>

MtxF* Matrix_stack = nullptr;
MtxF* Matrix_now = nullptr;

namespace {

// Pushes made while the top slot was already current. They share the top
// slot instead of writing past the stack; the matching pulls undo them
// first, so push/pull pairs stay balanced.
s32 s_push_overflow = 0;

// Radians to a 16-bit binary angle (32768 / pi).
constexpr f32 kRadToBinAngle = 10430.378f;

s16 rad_to_angle(f32 rad) { return (s16)(s32)(rad * kRadToBinAngle); }

void identity(MtxF* m) {
    std::memset(m, 0, sizeof(*m));
    m->mf[0][0] = m->mf[1][1] = m->mf[2][2] = m->mf[3][3] = 1.0f;
}

// In-place "apply" rotations: N = R x N, written as row mixes. All four
// columns are mixed so the fourth column stays consistent. A rotation mixes
// two rows a and b: a' = c a + s b, b' = c b - s a. About x they are rows 1
// and 2, about y rows 2 and 0, about z rows 0 and 1.
void rows_rotate(MtxF* n, int a, int b, f32 s, f32 c) {
    for (int j = 0; j < 4; j++) {
        const f32 ra = n->mf[a][j];
        const f32 rb = n->mf[b][j];
        n->mf[a][j] = c * ra + s * rb;
        n->mf[b][j] = c * rb - s * ra;
    }
}

void rot_x_apply(MtxF* n, f32 s, f32 c) { rows_rotate(n, 1, 2, s, c); }
void rot_y_apply(MtxF* n, f32 s, f32 c) { rows_rotate(n, 2, 0, s, c); }
void rot_z_apply(MtxF* n, f32 s, f32 c) { rows_rotate(n, 0, 1, s, c); }

void translate_apply(MtxF* n, f32 x, f32 y, f32 z) {
    for (int j = 0; j < 4; j++) n->mf[3][j] += x * n->mf[0][j] + y * n->mf[1][j] + z * n->mf[2][j];
}

// dst = a x b (ordinary product of the stored arrays); dst may alias either.
void product(const MtxF* a, const MtxF* b, MtxF* dst) {
    MtxF t;
    for (int r = 0; r < 4; r++) {
        for (int c = 0; c < 4; c++) {
            t.mf[r][c] =
                a->mf[r][0] * b->mf[0][c] + a->mf[r][1] * b->mf[1][c] + a->mf[r][2] * b->mf[2][c] + a->mf[r][3] * b->mf[3][c];
        }
    }
    *dst = t;
}

// Rotation by angle about a unit axis, zero translation.
void rotate_vector_matrix(MtxF* q, s16 angle, const xyz_t* axis) {
    const f32 s = sin_s(angle);
    const f32 c = cos_s(angle);
    const f32 k = 1.0f - c;
    const f32 x = axis->x, y = axis->y, z = axis->z;
    identity(q);
    q->mf[0][0] = k * x * x + c;
    q->mf[0][1] = k * x * y + z * s;
    q->mf[0][2] = k * x * z - y * s;
    q->mf[1][0] = k * x * y - z * s;
    q->mf[1][1] = k * y * y + c;
    q->mf[1][2] = k * y * z + x * s;
    q->mf[2][0] = k * x * z + y * s;
    q->mf[2][1] = k * y * z - x * s;
    q->mf[2][2] = k * z * z + c;
}

f32 row_length(const MtxF* m, int row) {
    const f32* r = m->mf[row];
    return sqrtf(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
}

// v / len, or v itself when the row has no length to divide by.
f32 unscale(f32 v, f32 len) { return len != 0.0f ? v / len : v; }

// N = Rx x Ry x Rz x N; zero angles about x and y skip their mixes.
void rotate_xyz_apply(MtxF* n, s16 x, s16 y, s16 z) {
    rot_z_apply(n, sin_s(z), cos_s(z));
    if (y != 0) rot_y_apply(n, sin_s(y), cos_s(y));
    if (x != 0) rot_x_apply(n, sin_s(x), cos_s(x));
}

// Rz x Rx x Ry (the Z-X-Y order) with zero translation.
void rotate_zxy(MtxF* m, s16 ax, s16 ay, s16 az) {
    identity(m);
    if (ay != 0) rot_y_apply(m, sin_s(ay), cos_s(ay));
    if (ax != 0) rot_x_apply(m, sin_s(ax), cos_s(ax));
    if (az != 0) rot_z_apply(m, sin_s(az), cos_s(az));
}

void scale_rows(MtxF* m, f32 sx, f32 sy, f32 sz) {
    for (int j = 0; j < 4; j++) {
        m->mf[0][j] *= sx;
        m->mf[1][j] *= sy;
        m->mf[2][j] *= sz;
    }
}

// Row 3 = (x, y, z, 1).
void set_translation_row(MtxF* m, f32 x, f32 y, f32 z) {
    m->mf[3][0] = x;
    m->mf[3][1] = y;
    m->mf[3][2] = z;
    m->mf[3][3] = 1.0f;
}

// A rotation matrix scaled row by row, given its translation row and
// converted to fixed point.
void scaled_placed_to_mtx(MtxF* m, f32 sx, f32 sy, f32 sz, f32 tx, f32 ty, f32 tz, TarnMtx* dst) {
    scale_rows(m, sx, sy, sz);
    set_translation_row(m, tx, ty, tz);
    guMtxF2L(m, dst);
}

} // namespace

// ---- stack management ----------------------------------------------------------

void new_Matrix(Game* game) {
    Matrix_stack = static_cast<MtxF*>(THA_alloc16(&game->tha, sizeof(MtxF) * MATRIX_STACK_SLOTS));
    Matrix_now = Matrix_stack;
    s_push_overflow = 0;
}

bool pc_matrix_ready(void) { return Matrix_now != nullptr; }

void Matrix_push(void) {
    if (Matrix_now >= Matrix_stack + (MATRIX_STACK_SLOTS - 1)) {
        s_push_overflow++;
        return;
    }
    Matrix_now[1] = Matrix_now[0];
    Matrix_now++;
}

void Matrix_pull(void) {
    if (s_push_overflow > 0) {
        s_push_overflow--;
        return;
    }
    if (Matrix_now > Matrix_stack) Matrix_now--;
}

MtxF* get_Matrix_now(void) { return Matrix_now; }

void Matrix_get(MtxF* dst) { *dst = *Matrix_now; }

void Matrix_put(const MtxF* src) { *Matrix_now = *src; }

void Matrix_copy_MtxF(MtxF* dst, const MtxF* src) { std::memmove(dst, src, sizeof(MtxF)); }

void MtxF_clear(MtxF* m) { identity(m); }

// ---- transforms --------------------------------------------------------------

void Matrix_mult(const MtxF* m, u8 mode) {
    if (mode == 1) {
        product(m, Matrix_now, Matrix_now);
    } else {
        Matrix_copy_MtxF(Matrix_now, m);
    }
}

void Matrix_translate(f32 x, f32 y, f32 z, u8 mode) {
    if (mode == 1) {
        translate_apply(Matrix_now, x, y, z);
    } else {
        Skin_Matrix_SetTranslate(Matrix_now, x, y, z);
    }
}

void Matrix_scale(f32 x, f32 y, f32 z, u8 mode) {
    if (mode == 1) {
        scale_rows(Matrix_now, x, y, z);
    } else {
        Skin_Matrix_SetScale(Matrix_now, x, y, z);
    }
}

namespace {

// The current matrix turned by angle in the plane of rows a and b (see
// rows_rotate), or set to that turn alone.
void rotate_current(s16 angle, u8 mode, int a, int b) {
    if (mode == 1) {
        if (angle != 0) rows_rotate(Matrix_now, a, b, sin_s(angle), cos_s(angle));
        return;
    }
    identity(Matrix_now);
    if (angle == 0) return;
    const f32 s = sin_s(angle), c = cos_s(angle);
    Matrix_now->mf[a][a] = c;
    Matrix_now->mf[a][b] = s;
    Matrix_now->mf[b][a] = -s;
    Matrix_now->mf[b][b] = c;
}

} // namespace

void Matrix_RotateX(s16 angle, u8 mode) { rotate_current(angle, mode, 1, 2); }
void Matrix_RotateY(s16 angle, u8 mode) { rotate_current(angle, mode, 2, 0); }
void Matrix_RotateZ(s16 angle, u8 mode) { rotate_current(angle, mode, 0, 1); }

void Matrix_rotateXYZ(s16 x, s16 y, s16 z, u8 mode) {
    if (mode != 1) {
        Skin_Matrix_SetRotateXyz_s(Matrix_now, x, y, z);
        return;
    }
    rotate_xyz_apply(Matrix_now, x, y, z);
}

void Matrix_RotateVector(s16 angle, const xyz_t* axis, u8 mode) {
    if (mode == 1) {
        if (angle == 0) return;
        MtxF q;
        rotate_vector_matrix(&q, angle, axis);
        product(&q, Matrix_now, Matrix_now);
        return;
    }
    if (angle == 0) {
        identity(Matrix_now);
        return;
    }
    rotate_vector_matrix(Matrix_now, angle, axis);
}

void Matrix_softcv3_mult(const xyz_t* translation, const s_xyz* angles) {
    translate_apply(Matrix_now, translation->x, translation->y, translation->z);
    rotate_xyz_apply(Matrix_now, angles->x, angles->y, angles->z);
}

void Matrix_softcv3_load(const s_xyz* angles, f32 x, f32 y, f32 z) {
    rotate_zxy(Matrix_now, angles->x, angles->y, angles->z);
    set_translation_row(Matrix_now, x, y, z);
}

// ---- reading -------------------------------------------------------------------------

void Matrix_Position(const xyz_t* src, xyz_t* dst) {
    const f32(*m)[4] = Matrix_now->mf;
    const f32 x = src->x, y = src->y, z = src->z;
    dst->x = m[3][0] + (m[0][0] * x + m[1][0] * y + m[2][0] * z);
    dst->y = m[3][1] + (m[0][1] * x + m[1][1] * y + m[2][1] * z);
    dst->z = m[3][2] + (m[0][2] * x + m[1][2] * y + m[2][2] * z);
}

void Matrix_Position_Zero(xyz_t* dst) {
    dst->x = Matrix_now->mf[3][0];
    dst->y = Matrix_now->mf[3][1];
    dst->z = Matrix_now->mf[3][2];
}

namespace {

// The point at distance d along one axis row of the current matrix.
void position_along_row(xyz_t* dst, int row, f32 d) {
    const f32(*m)[4] = Matrix_now->mf;
    dst->x = m[3][0] + m[row][0] * d;
    dst->y = m[3][1] + m[row][1] * d;
    dst->z = m[3][2] + m[row][2] * d;
}

} // namespace

void Matrix_Position_VecX(xyz_t* dst, f32 x) { position_along_row(dst, 0, x); }

void Matrix_Position_VecZ(xyz_t* dst, f32 z) { position_along_row(dst, 2, z); }

namespace {

// Where the three Euler angles of a rotation matrix are read, as indexes into
// its 16 elements. The first angle's sine is -e[sin_first] and its cosine the
// length of (e[cos_a], e[cos_b]). The second is read from e[cos_b] against
// e[cos_a]; at the first angle's quarter turns it is read from -e[lock_sin]
// against e[lock_cos] instead and the third is 0. The third is read from
// e[third_sin] against e[third_cos], each divided first by the length of its
// row when the matrix is scaled.
struct Euler_elements {
    int sin_first, cos_a, cos_b;
    int lock_sin, lock_cos;
    int third_sin, third_cos;
};

void matrix_to_euler(const MtxF* m, const Euler_elements& at, int scaled, s16* first, s16* second, s16* third) {
    const f32* e = m->m;
    *first = rad_to_angle(fatan2(-e[at.sin_first], sqrtf(e[at.cos_a] * e[at.cos_a] + e[at.cos_b] * e[at.cos_b])));
    const u16 u = (u16)*first;
    if (u == 0x4000 || u == 0xC000) {
        *third = 0;
        *second = rad_to_angle(fatan2(-e[at.lock_sin], e[at.lock_cos]));
        return;
    }
    *second = rad_to_angle(fatan2(e[at.cos_b], e[at.cos_a]));
    f32 sin_third = e[at.third_sin], cos_third = e[at.third_cos];
    if (scaled) {
        sin_third = unscale(sin_third, row_length(m, at.third_sin / 4));
        cos_third = unscale(cos_third, row_length(m, at.third_cos / 4));
    }
    *third = rad_to_angle(fatan2(sin_third, cos_third));
}

} // namespace

void Matrix_to_rotate_new(const MtxF* m, s_xyz* out, int scaled) {
    matrix_to_euler(m, {9, 10, 8, 2, 0, 1, 5}, scaled, &out->x, &out->y, &out->z);
}

void Matrix_to_rotate2_new(const MtxF* m, s_xyz* out, int scaled) {
    matrix_to_euler(m, {2, 0, 1, 4, 5, 6, 10}, scaled, &out->y, &out->z, &out->x);
}

void Matrix_reverse(MtxF* m) {
    f32* e = m->m;
    f32 t;
    t = e[1], e[1] = e[4], e[4] = t;
    t = e[2], e[2] = e[8], e[8] = t;
    t = e[6], e[6] = e[9], e[9] = t;
}

// ---- fixed-point conversion -------------------------------------------------------

TarnMtx* _MtxF_to_Mtx(const MtxF* src, TarnMtx* dst) {
    guMtxF2L(src, dst);
    return dst;
}

TarnMtx* _Matrix_to_Mtx(TarnMtx* dst) { return _MtxF_to_Mtx(Matrix_now, dst); }

TarnMtx* _Matrix_to_Mtx_new(Graph* graph) {
    // 64 bytes straight below the tail, no alignment step. When the list's
    // head has reached that far the arena is marked overrun and nothing is
    // handed out, rather than writing over commands already in the buffer.
    void* block = THA_allocAlign(&graph->polygon_opaque_thaga.tha, sizeof(TarnMtx), -1);
    if (block == nullptr) return nullptr;
    return _MtxF_to_Mtx(Matrix_now, static_cast<TarnMtx*>(block));
}

void Matrix_MtxtoMtxF(const TarnMtx* src, MtxF* dst) {
    for (int k = 0; k < 8; k++) {
        const u32 hi = src->m[k];
        const u32 lo = src->m[8 + k];
        const s32 a = (s32)((hi & 0xFFFF0000u) | (lo >> 16));
        const s32 b = (s32)((hi << 16) | (lo & 0xFFFFu));
        dst->m[2 * k] = (f32)a * (1.0f / 65536.0f);
        dst->m[2 * k + 1] = (f32)b * (1.0f / 65536.0f);
    }
}

void suMtxMakeTS(TarnMtx* dst, f32 sx, f32 sy, f32 sz, f32 tx, f32 ty, f32 tz) {
    MtxF m;
    guMtxIdentF(&m);
    m.m[0] = sx;
    m.m[5] = sy;
    m.m[10] = sz;
    m.m[12] = tx;
    m.m[13] = ty;
    m.m[14] = tz;
    guMtxF2L(&m, dst);
}

void suMtxMakeSRT(TarnMtx* dst, f32 sx, f32 sy, f32 sz, s16 ax, s16 ay, s16 az, f32 tx, f32 ty, f32 tz) {
    MtxF m;
    Skin_Matrix_SetRotateXyz_s(&m, ax, ay, az);
    scaled_placed_to_mtx(&m, sx, sy, sz, tx, ty, tz, dst);
}

void suMtxMakeSRT_ZXY(TarnMtx* dst, f32 sx, f32 sy, f32 sz, s16 ax, s16 ay, s16 az, f32 tx, f32 ty, f32 tz) {
    MtxF m;
    rotate_zxy(&m, ax, ay, az);
    scaled_placed_to_mtx(&m, sx, sy, sz, tx, ty, tz, dst);
}

// ---- free matrix functions ---------------------------------------------------------

void Skin_Matrix_MulMatrix(const MtxF* a, const MtxF* b, MtxF* dst) {
    // Through a temporary, so dst may be either input.
    product(b, a, dst);
}

void Skin_Matrix_PrjMulVector(const MtxF* m, const xyz_t* src, xyz_t* dst, f32* w) {
    const f32 x = src->x, y = src->y, z = src->z;
    const f32(*e)[4] = m->mf;
    const f32 ox = x * e[0][0] + y * e[1][0] + z * e[2][0] + e[3][0];
    const f32 oy = x * e[0][1] + y * e[1][1] + z * e[2][1] + e[3][1];
    const f32 oz = x * e[0][2] + y * e[1][2] + z * e[2][2] + e[3][2];
    *w = x * e[0][3] + y * e[1][3] + z * e[2][3] + e[3][3];
    dst->x = ox;
    dst->y = oy;
    dst->z = oz;
}

void Skin_Matrix_SetScale(MtxF* m, f32 x, f32 y, f32 z) {
    identity(m);
    m->mf[0][0] = x;
    m->mf[1][1] = y;
    m->mf[2][2] = z;
}

void Skin_Matrix_SetTranslate(MtxF* m, f32 x, f32 y, f32 z) {
    identity(m);
    m->mf[3][0] = x;
    m->mf[3][1] = y;
    m->mf[3][2] = z;
}

void Skin_Matrix_SetRotateXyz_s(MtxF* m, s16 x, s16 y, s16 z) {
    // Rz first, then Ry and Rx mixed in front of it: Rx x Ry x Rz.
    identity(m);
    rotate_xyz_apply(m, x, y, z);
}
