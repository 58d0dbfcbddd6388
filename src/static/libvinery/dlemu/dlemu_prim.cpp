// Vertices, matrices and primitives of the display-list emulator.
//
// A batch of vertices reaches GX in one of two ways, chosen by its first
// vertex: a vertex loaded in model space is sent as it is and GX transforms
// it with position matrix 3 (the last matrix command's); any other vertex
// was transformed when it was loaded and goes out through matrix 0, the
// identity. GX always does the projection.
#include "sdk/gx.h"
#include "sdk/mtx.h"
#include "dlemu.h"
#include "sdk/os.h"

#include <cstring>

namespace {

inline u32 lo32(u64 w) { return (u32)w; }
// n must stay below 32, as a shift by 32 is undefined. bits(0x12345678, 8, 8) is 0x56.
inline u32 bits(u32 w, int lo, int n) { return (w >> lo) & ((1u << n) - 1); }

// GX matrix slots the emulator uses.
enum : u32 { MTX_IDENTITY_SLOT = GX_PNMTX0, MTX_LIST_SLOT = GX_PNMTX1 };

// Texture coordinate scale of a tile shift: 0-10 widen the texture's range
// by 2^shift, 11-15 narrow it by 1/32 .. 1/2.
const f32 shift_tbl[16] = {1.0f,  2.0f,    4.0f,     8.0f,    16.0f,  32.0f, 64.0f, 128.0f,
                           256.0f, 512.0f, 1024.0f, 1.0f / 32, 1.0f / 16, 1.0f / 8, 1.0f / 4, 1.0f / 2};

// A 4x4 matrix from a 16.16 matrix of a list, column-vector form: element
// (r, c) of the list's row-vector matrix becomes out[c][r].
void tarn_to_mtx44(const void* src, f32 out[4][4]) {
    // The sixteen integer halves come first, in 32 bytes, and the sixteen fractions follow in the
    // next 32.
    s16 ints[16];
    u16 fracs[16];
    std::memcpy(ints, src, sizeof(ints));
    std::memcpy(fracs, (const u8*)src + 32, sizeof(fracs));
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 4; c++) {
            // c ^ 1 swaps the two halfwords of each 32-bit word: columns 0 and 1 are read from
            // positions 1 and 0.
            const int k = 4 * r + (c ^ 1);
            // The fraction is unsigned and added to the signed integer part, so -1.5 is stored as
            // -2 and 0x8000.
            out[c][r] = (f32)ints[k] + (f32)fracs[k] / 65536.0f;
        }
}

void mtx_mul_point(const Mtx m, f32& x, f32& y, f32& z) {
    Vec v{x, y, z};
    PSMTXMultVec(m, &v, &v);
    x = v.x;
    y = v.y;
    z = v.z;
}

void mtx_mul_dir(const Mtx m, f32& x, f32& y, f32& z) {
    // Uses the 3x3 part alone, so a direction isn't translated. The arguments are references, so
    // the three sums must be complete before any of them is written back.
    const f32 ox = m[0][0] * x + m[0][1] * y + m[0][2] * z;
    const f32 oy = m[1][0] * x + m[1][1] * y + m[1][2] * z;
    const f32 oz = m[2][0] * x + m[2][1] * y + m[2][2] * z;
    x = ox;
    y = oy;
    z = oz;
}

// Rectangle corners are in the earlier console's 320 x 240 screen; doubled
// into the 640 x 480 space they map onto the unit square (-1..1, y up).
inline f32 screen_x(f32 x) { return 2.0f * x / 320.0f - 1.0f; }
// Screen y grows downward, so the sign flips: 0 maps to 1, 120 to 0 and 240 to -1.
inline f32 screen_y(f32 y) { return 1.0f - 2.0f * y / 240.0f; }

} // namespace

// ---- Matrices --------------------------------------------------------------

void dlemu::dl_G_MTX() {
    // Bit 4 selects the projection, bit 2 replaces instead of multiplying, and a clear bit 1
    // pushes a model matrix level first.
    const u32 params = (u8)gfx_p->w0;
    const void* src = seg2k0(gfx_p->w1);
    if (!src) return;
    if ((verbose & 0x11) == 0x11) {
        f32 shown[4][4];
        tarn_to_mtx44(src, shown);
        disp_matrix(shown);
    }
    dirty[DIRTY_MATRIX_CMD] = 1;
    if (params & 4) {
        if (params & 2) {
            f32 p[4][4];
            tarn_to_mtx44(src, p);
            // The raw halves are needed as well, because the kind of projection is told from the
            // integer part of the bottom-right element.
            s16 ints[16];
            std::memcpy(ints, src, sizeof(ints));
            f32 a = p[2][2];
            f32 b = p[2][3];
            // A loaded projection has depth from -1 to 1, while GX clips from -1 at the near plane
            // to 0 at the far one. So near and far are solved from the two depth elements, and
            // those elements are rebuilt. With a = -2 and b = -3: near = (1/3 - 1) * -3 / 2 = 1,
            // far = 3, and the new pair is -0.5 and -1.5.
            if (ints[4 * 3 + (3 ^ 1)] == 0) { // bottom-right integer part 0: perspective
                // (1 + A) / (A - 1) is near / far, so its inverse times near
                // is the far distance.
                near_z = ((1.0f + a) / (a - 1.0f) - 1.0f) * b / 2.0f;
                far_z = (a - 1.0f) / (a + 1.0f) * near_z;
                a = near_z / (near_z - far_z);
                b = far_z * near_z / (near_z - far_z);
                proj_type = 0;
            } else {
                // Same idea without the divide by w: a = -1 and b = -2 give near 1 and far 3, then
                // -0.5 and -1.5. Depth is -1 at z = -1 and 0 at z = -3.
                near_z = (1.0f + b) / a;
                far_z = (b - 1.0f) / a;
                a = 1.0f / (near_z - far_z);
                b = far_z / (near_z - far_z);
                proj_type = 1;
            }
            p[2][2] = a;
            p[2][3] = b;
            std::memcpy(projection, p, sizeof(projection));
            // A fresh projection drops the old view; a projection multiply that follows supplies
            // the new one in the branch below. The view is kept apart because GX's projection call
            // takes no combined matrix.
            PSMTXIdentity(view_mtx);
            dirty[DIRTY_PROJECTION] = 1;
            // set_fog works from projection, near_z and far_z, which all changed.
            dirty[DIRTY_FOG] = 1;
        } else {
            TarnMtx_to_SLRMtx(src, view_mtx);
        }
    } else {
        Mtx m;
        TarnMtx_to_SLRMtx(src, m);
        // Taken before the push, so that a multiply reads the parent's matrix and writes the new
        // level, leaving the parent intact for the pop.
        const int from = mtx_level;
        if (!(params & 1)) {
            // The last push allowed ends on level DL_MTX_LEVELS - 1. Beyond that the level stays
            // and the matrix is stored over the top entry.
            if (mtx_level <= DL_MTX_LEVELS - 2) {
                mtx_level++;
            } else {
                Printf0("gsSPMatrix StackOverflow.\n");
                error_count++;
            }
        }
        if (params & 2)
            PSMTXCopy(m, model_view[mtx_level]);
        else
            PSMTXConcat(model_view[from], m, model_view[mtx_level]);
        PSMTXCopy(model_view[mtx_level], normal_mtx);
        // dl_G_VTX passes normals through PSMTXMultVec, which adds the translation column; it has
        // to be zero for directions.
        normal_mtx[0][3] = normal_mtx[1][3] = normal_mtx[2][3] = 0.0f;
        guMtxNormalize(normal_mtx);
        GXLoadNrmMtxImm(normal_mtx, MTX_LIST_SLOT);
    }
    // Runs after projection commands too, because a new view matrix changes the position matrix
    // even when the model matrix is the same.
    PSMTXConcat(view_mtx, model_view[mtx_level], position_mtx[mtx_level]);
    GXLoadPosMtxImm(position_mtx[mtx_level], MTX_LIST_SLOT);
}

void dlemu::dl_G_POPMTX() {
    // The operand counts bytes and a matrix takes 64 of them, so 128 pops two levels.
    const u32 n = lo32(gfx_p->w1) / 64;
    // A list is outside input: a pop past the bottom entry is refused.
    if (n > (u32)mtx_level) {
        error_count++;
        return;
    }
    mtx_level -= (int)n;
}

// ---- Vertices ---------------------------------------------------------------

void dlemu::dl_G_VTX() {
    const u32 w0 = lo32(gfx_p->w0);
    // The low byte holds twice the end index, not the start: 0x01004010 means 4 vertices ending at
    // 8, so they fill entries 4 to 7.
    const int n = (int)((w0 >> 12) & 0xFF);
    const int end = (int)((w0 & 0xFF) / 2);
    const int first = end - n;
    const Vtx* src = (const Vtx*)seg2k0(gfx_p->w1);
    next_dl = (void*)src;
    if (!src) return;
    // A list is outside input: a range that starts before the buffer is
    // refused instead of writing in front of it.
    if (first < 0 || end > DL_VTX_COUNT) {
        error_count++;
        return;
    }
    if ((verbose & 0x11) == 0x11) show_vtx(src, n, first);
    if ((verbose & 0x11) == 0x11 && (verbose & 0x20)) {
        f32 shown[4][4] = {};
        std::memcpy(shown, position_mtx[mtx_level], sizeof(position_mtx[0]));
        shown[3][3] = 1.0f;
        disp_matrix(shown);
    }
    const bool texgen = geometry_mode & 0x40000;
    for (int i = 0; i < n; i++) {
        Vtx v;
        std::memcpy(&v, &src[i], sizeof(v));
        dl_vertex& d = dl_vtx[first + i];
        d.x = (f32)v.x;
        d.y = (f32)v.y;
        d.z = (f32)v.z;
        // Bit 0 marks a vertex that stays in model space. Texture generation needs eye-space
        // normals, so it clears the mark and the vertex is transformed below.
        d.flag = texgen ? 0 : (u16)(v.flag & 1);
        d.s = v.s;
        d.t = v.t;
        // The same four bytes serve as normal and colour. They are read as signed here and copied
        // unchanged into color at the end; the geometry mode at draw time decides which use
        // counts.
        d.nx = (f32)(s8)v.cn[0];
        d.ny = (f32)(s8)v.cn[1];
        d.nz = (f32)(s8)v.cn[2];
        if (texgen) {
            Vec nv{d.nx, d.ny, d.nz};
            PSVECNormalize(&nv, &nv);
            d.nx = nv.x;
            d.ny = nv.y;
            d.nz = nv.z;
        }
        if (!(d.flag & 1)) {
            // Uses the matrix in force at load time, so later matrix commands don't move this
            // vertex. That lets one batch join vertices loaded under different matrices.
            mtx_mul_point(position_mtx[mtx_level], d.x, d.y, d.z);
            Vec nv{d.nx, d.ny, d.nz};
            PSMTXMultVec(normal_mtx, &nv, &nv);
            d.nx = nv.x;
            d.ny = nv.y;
            d.nz = nv.z;
        }
        std::memcpy(d.color, v.cn, 4);
    }
}

void dlemu::dl_G_MODIFYVTX() { Printf0("gsSPModifyVertexはサポートされていません\n"); }

void dlemu::dl_G_LINE3D() { Printf0("gsSPLine3Dはサポートされていません"); }

// Fixes the transform and vertex layout for a whole batch, judged by its first vertex. Call it
// after dirty_check and before GXBegin; set_position relies on untransformed_batch as left here.
void dlemu::setup_1tri_2tri_1quad(u32 first) {
    // The mask keeps a stray index inside the buffer, which needs DL_VTX_COUNT to be a power of
    // two.
    if (dl_vtx[first & (DL_VTX_COUNT - 1)].flag & 1) {
        GXSetCurrentMtx(MTX_LIST_SLOT);
        untransformed_batch = 1;
    } else {
        GXSetCurrentMtx(MTX_IDENTITY_SLOT);
        untransformed_batch = 0;
    }
    // This layout and the writes at the end of set_position must agree in conditions, order and
    // types. GX reads a plain stream, so one attribute too many or too few shifts all the data
    // after it.
    GXClearVtxDesc();
    GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
    GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_POS, GX_POS_XYZ, GX_F32, 0);
    if (geometry_mode & 0x20000) {
        GXSetVtxDesc(GX_VA_NRM, GX_DIRECT);
        GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_NRM, GX_NRM_XYZ, GX_F32, 0);
    }
    GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
    GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_CLR0, GX_CLR_RGBA, GX_RGBA8, 0);
    if (texture_on()) {
        GXSetVtxDesc(GX_VA_TEX0, GX_DIRECT);
        // Coordinates go out as raw 16-bit numbers with no fraction bits; the scale to 0..1 is in
        // the matrix from texture_matrix.
        GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_TEX0, GX_TEX_ST, GX_S16, 0);
    }
}

void dlemu::set_position(u32 i) {
    dl_vertex& v = dl_vtx[i & (DL_VTX_COUNT - 1)];
    const bool model_space = v.flag & 1;
    // Only reported: the vertex still goes out, and GX applies the list matrix to a point that is
    // already transformed.
    if (untransformed_batch && !model_space)
        Printf0("非シェアードの三角形群にシェアードの頂点が混ざっているので破綻しました!\n");
    f32 nx = v.nx, ny = v.ny, nz = v.nz;
    if (model_space && untransformed_batch != 1) {
        // Transformed in place, so the vertex is in eye space from now on;
        // clearing its bit keeps a later use (or cull test) from
        // transforming it a second time.
        mtx_mul_point(position_mtx[mtx_level], v.x, v.y, v.z);
        mtx_mul_dir(normal_mtx, v.nx, v.ny, v.nz);
        v.flag &= (u16)~1u;
        nx = v.nx;
        ny = v.ny;
        nz = v.nz;
    } else if (model_space && (geometry_mode & 0x40000)) {
        // Texture generation reads the normal in eye space; the stored
        // vertex stays in model space for its next use.
        mtx_mul_dir(normal_mtx, nx, ny, nz);
    }
    f32 x = v.x, y = v.y, z = v.z;
    // Left out for 0x20, where set_depth_mode tests EQUAL or ALWAYS and a shifted depth would be
    // of no use.
    if ((othermode_l & 0xC00) == 0xC00 && (geometry_mode & 0x1) && !(geometry_mode & 0x20)) {
        // Decal: pull the point a hair toward (or away from) the eye in
        // normalised depth so it wins (or loses) the depth test against the
        // surface it lies on.
        const bool in_model = model_space && untransformed_batch == 1;
        // Path of the point: model space if needed, eye, clip, nudge, then the same way back,
        // because GX will transform and project it again.
        f32 ex = x, ey = y, ez = z;
        if (in_model) guMtxXFM1F_slr(position_mtx[mtx_level], x, y, z, &ex, &ey, &ez);
        f32 cx, cy, cz, cw;
        guMtxXFM1F_slr2w(projection, proj_type, ex, ey, ez, &cx, &cy, &cz, &cw);
        if (cw != 0.0f) {
            // Dividing by w makes the nudge the same size at every distance; multiplying by w
            // afterwards restores a clip coordinate for the inverse. In this range smaller values
            // are nearer.
            cz /= cw;
            const u32 g = geometry_mode & 0x30;
            if (g == 0)
                cz -= 0.0001f;
            else if (g == 0x10)
                cz += 0.0001f;
            cz *= cw;
            f32 bx, by, bz, bw;
            guMtxXFM1F_slr6w(projection, proj_type, cx, cy, cz, cw, &bx, &by, &bz, &bw);
            // If either w is zero there is no usable depth, and the original x, y and z are sent.
            if (bw != 0.0f) {
                ex = bx / bw;
                ey = by / bw;
                ez = bz / bw;
                // GX still applies the list matrix to a model-space batch, so the moved point must
                // go back through it.
                if (in_model)
                    guMtxXFM1F_slr7(position_mtx[mtx_level], ex, ey, ez, &x, &y, &z);
                else {
                    x = ex;
                    y = ey;
                    z = ez;
                }
            }
        }
    }
    // Send order is fixed by GX: position, normal, colour, texture coordinate.
    GXPosition3f32(x, y, z);
    if (geometry_mode & 0x20000) GXNormal3f32(nx, ny, nz);
    GXColor4u8(v.color[0], v.color[1], v.color[2], v.color[3]);
    if (texture_on()) GXTexCoord2s16(v.s, v.t);
}

void dlemu::set_position3(u32 a, u32 b, u32 c) {
    set_position(a);
    set_position(b);
    set_position(c);
}

void dlemu::set_position4(u32 a, u32 b, u32 c, u32 d) {
    set_position(a);
    set_position(b);
    set_position(c);
    set_position(d);
}

void dlemu::draw_1tri_2tri_1quad(int kind, const u32* idx) {
    // kind is the number of vertices, and idx must hold that many entries. Other values draw
    // nothing.
    switch (kind) {
    case 4:
        GXBegin(GX_QUADS, GX_VTXFMT0, 4);
        set_position4(idx[0], idx[1], idx[2], idx[3]);
        GXEnd();
        break;
    case 3:
        GXBegin(GX_TRIANGLES, GX_VTXFMT0, 3);
        set_position3(idx[0], idx[1], idx[2]);
        GXEnd();
        break;
    case 6:
        GXBegin(GX_TRIANGLES, GX_VTXFMT0, 6);
        set_position3(idx[0], idx[1], idx[2]);
        set_position3(idx[3], idx[4], idx[5]);
        GXEnd();
        break;
    default:
        break;
    }
}

// ---- Triangles and quads -----------------------------------------------------

void dlemu::dl_G_TRI1() {
    const u32 w0 = lo32(gfx_p->w0);
    // Indices are stored doubled, so a byte of 6 means vertex 3.
    const u32 idx[3] = {bits(w0, 16, 8) / 2, bits(w0, 8, 8) / 2, bits(w0, 0, 8) / 2};
    dirty_check(texture_tile(), texture_levels(), 1);
    setup_1tri_2tri_1quad(idx[0]);
    draw_1tri_2tri_1quad(3, idx);
}

void dlemu::dl_G_TRI2() {
    // Longest run that still fits one GX primitive's 16-bit vertex count.
    enum { MAX_RUN = 0xFFFF / 6 };
    // GXBegin needs the exact vertex count beforehand, so the run is measured first and drawn in a
    // second pass. The next commands are joined as long as they are triangles, since no state can
    // change between them. The limit is 10922 commands, at most 65532 vertices.
    int run = 0;
    u32 verts = 0;
    for (const Gfx* g = gfx_p; run < MAX_RUN; g++) {
        const u32 op = bits(lo32(g->w0), 24, 8);
        if (op == G_TRI2)
            verts += 6;
        else if (op == G_TRI1)
            verts += 3;
        else
            break;
        run++;
    }
    dirty_check(texture_tile(), texture_levels(), 1);
    // The first vertex of the first command decides the transform for the whole run; set_position
    // converts later model-space vertices if that choice was eye space.
    setup_1tri_2tri_1quad(bits(lo32(gfx_p->w0), 16, 8) / 2);
    GXBegin(GX_TRIANGLES, GX_VTXFMT0, (u16)verts);
    for (int i = 0; i < run; i++) {
        const Gfx* g = gfx_p + i;
        const u32 w0 = lo32(g->w0);
        set_position3(bits(w0, 16, 8) / 2, bits(w0, 8, 8) / 2, bits(w0, 0, 8) / 2);
        if (bits(w0, 24, 8) == G_TRI2) {
            const u32 w1 = lo32(g->w1);
            set_position3(bits(w1, 16, 8) / 2, bits(w1, 8, 8) / 2, bits(w1, 0, 8) / 2);
        }
    }
    GXEnd();
    // Stops on the last command of the run, not behind it: the walk itself steps over the current
    // command.
    gfx_p += run - 1;
    GXEnd();
}

void dlemu::dl_G_QUAD() {
    const u32 w0 = lo32(gfx_p->w0);
    const u32 w1 = lo32(gfx_p->w1);
    // The fourth corner is alone in the low byte of w1.
    const u32 idx[4] = {bits(w0, 16, 8) / 2, bits(w0, 8, 8) / 2, bits(w0, 0, 8) / 2, bits(w1, 0, 8) / 2};
    setup_1tri_2tri_1quad(idx[0]);
    draw_1tri_2tri_1quad(4, idx);
}

namespace {

// Vertex indices of one slot of a packed record; returns the number of
// slots a record of this form holds (first record: one fewer).
struct PackedForm {
    int slots;
    int per_prim;
};

// Index j of slot `slot` of a packed record (w0, w1).
u32 packed_index(bool quads, bool wide, int slot, int j, u32 w0, u32 w1) {
    // A record is 64 bits, w0 above w1, filled from the bottom after a few low bits. Wide indices
    // take 7 bits, so a triangle takes 21 and three fit; narrow ones take 5, so four triangles of
    // 15 bits fit.
    if (!quads && wide) {
        switch (slot) {
        case 0: return bits(w1, 1 + 7 * j, 7);
        case 1:
            if (j == 0) return bits(w1, 22, 7);
            // This index straddles the words: its low 3 bits top w1 and its high 4 bits start w0.
            // Index 100 is stored as 4 in w1 and 12 in w0, and 12 * 8 + 4 = 100.
            if (j == 1) return bits(w0, 0, 4) * 8 + bits(w1, 29, 3);
            return bits(w0, 4, 7);
        default: return bits(w0, 11 + 7 * j, 7);
        }
    }
    if (!quads) {
        switch (slot) {
        case 0: return bits(w1, 4 + 5 * j, 5);
        case 1:
            if (j == 0) return bits(w1, 19, 5);
            if (j == 1) return bits(w1, 24, 5);
            // The same split with 2 high bits: 21 is 5 in w1 and 2 in w0.
            return bits(w0, 0, 2) * 8 + bits(w1, 29, 3);
        case 2: return bits(w0, 2 + 5 * j, 5);
        default: return bits(w0, 17 + 5 * j, 5);
        }
    }
    if (wide) {
        // Four wide indices take 28 bits, so each word holds one quad above its low four bits and
        // none straddles.
        if (slot == 0) return bits(w1, 4 + 7 * j, 7);
        return bits(w0, 4 + 7 * j, 7);
    }
    switch (slot) {
    case 0: return bits(w1, 4 + 5 * j, 5);
    case 1:
        if (j == 0) return bits(w1, 24, 5);
        // The second narrow quad covers record bits 24 to 43, and its second index crosses into
        // w0.
        if (j == 1) return bits(w0, 0, 2) * 8 + bits(w1, 29, 3);
        return bits(w0, 2 + 5 * (j - 2), 5);
    default: return bits(w0, 12 + 5 * j, 5);
    }
}

// Slots per record: the first record lacks the last one (its opcode and
// count take those bits).
int packed_slots(bool quads, bool wide) {
    if (quads) return wide ? 2 : 3;
    return wide ? 3 : 4;
}

} // namespace

void dlemu::packed_run(bool quads) {
    const u32 first_w0 = lo32(gfx_p->w0);
    // Bit 0 of the first record sets the index width for all records of the run.
    const bool wide = lo32(gfx_p->w1) & 1;
    // Stored less one, so 0 means one primitive and the largest run is 128.
    int count = (int)bits(first_w0, 17, 7) + 1;
    const int per_prim = quads ? 4 : 3;
    const int slots = packed_slots(quads, wide);
    dirty_check(texture_tile(), texture_levels(), 1);
    setup_1tri_2tri_1quad(packed_index(quads, wide, 0, 0, first_w0, lo32(gfx_p->w1)));
    GXBegin(quads ? GX_QUADS : GX_TRIANGLES, GX_VTXFMT0, (u16)(count * per_prim));
    const Gfx* g = gfx_p;
    // Eight narrow triangles take three records: 3 from the first, whose last slot holds opcode
    // and count, then 4, then 1.
    for (bool first = true; count > 0; first = false, g++) {
        const u32 w0 = lo32(g->w0);
        const u32 w1 = lo32(g->w1);
        const int n = first ? slots - 1 : slots;
        for (int s = 0; s < n && count > 0; s++, count--) {
            u32 idx[4];
            for (int j = 0; j < per_prim; j++) idx[j] = packed_index(quads, wide, s, j, w0, w1);
            if (quads)
                set_position4(idx[0], idx[1], idx[2], idx[3]);
            else
                set_position3(idx[0], idx[1], idx[2]);
        }
        // Leaving here skips the loop's g++, so g still points at the last record used, where
        // gfx_p must stop for the walk to step on correctly.
        if (count == 0) break;
    }
    GXEnd();
    gfx_p = const_cast<Gfx*>(g);
    GXEnd();
}

void dlemu::dl_G_TRIN() { packed_run(false); }
void dlemu::dl_G_TRIN_INDEPEND() { packed_run(false); }
void dlemu::dl_G_QUADN() { packed_run(true); }

// ---- Viewport and lights --------------------------------------------------------

void dlemu::load_light(u32 index, const u8* src) {
    dl_light& l = lights[index & 7];
    l.color[0] = src[0];
    l.color[1] = src[1];
    l.color[2] = src[2];
    // A nonzero fourth byte marks a light with a position, given as three 16-bit values; otherwise
    // signed bytes give a direction.
    if (src[3] != 0) {
        s16 p[3];
        std::memcpy(p, src + 8, sizeof(p));
        l.x = (f32)p[0];
        l.y = (f32)p[1];
        l.z = (f32)p[2];
        // The result can't be 0, which set_lights relies on to recognise this kind: a byte of 16
        // gives 0.5 + 1 = 1.5.
        l.k0 = 0.5f + (src[3] / 256.0f) * 16.0f;
        l.k1 = (src[7] / 256.0f) * 0.5f;
        l.k2 = (src[14] / 256.0f) * 0.000488f;
    } else {
        // GX lights have positions, so a direction becomes a point very far along it; over the
        // size of a model the angle then hardly changes.
        l.x = (f32)(s8)src[8] * 10000.0f;
        l.y = (f32)(s8)src[9] * 10000.0f;
        l.z = (f32)(s8)src[10] * 10000.0f;
        l.k0 = l.k1 = l.k2 = 0.0f;
    }
    dirty[DIRTY_LIGHTS] = 1;
}

void dlemu::dl_G_MOVEMEM() {
    const u32 w0 = lo32(gfx_p->w0);
    switch (w0 & 0xFF) {
    case 8: { // viewport
        const u8* src = (const u8*)seg2k0(gfx_p->w1);
        next_dl = (void*)src;
        if (!src) return;
        // Elements 3 and 7 are unused. With sz = tz = 511 the depth range is 0 to 1022/1023.
        s16 vp[8];
        std::memcpy(vp, src, sizeof(vp));
        const f32 sx = vp[0], sy = vp[1], sz = vp[2];
        const f32 tx = vp[4], ty = vp[5], tz = vp[6];
        GXSetViewport((tx - sx) / 2.0f, (ty - sy) / 2.0f, sx / 2.0f, sy / 2.0f, 2.0f * (sz - tz) / 1023.0f,
                      2.0f * sz / 1023.0f);
        break;
    }
    case 10: { // light
        const u8* src = (const u8*)seg2k0(gfx_p->w1);
        if (!src) return;
        // The offset is stored in units of 8 bytes and records are 24 bytes apart. The first two
        // are the look-at directions, so lights begin at 48: (48 - 24) / 24 - 1 = 0, and 72 gives
        // light 1.
        const u32 offset = bits(w0, 8, 8) * 8;
        if (offset == 0)
            std::memcpy(lookat_x, src + 8, 3);
        else if (offset == 24)
            std::memcpy(lookat_y, src + 8, 3);
        else
            load_light((((s32)offset - 24) / 24 - 1) & 7, src);
        break;
    }
    case 14: // forced matrix: not supported; its second half is skipped
        gfx_p++;
        Printf0("gsSPForceMatrixはサポートしてません\n");
        break;
    default:
        Printf0("未知の命令に出くわした\n");
        break;
    }
}

// ---- Texture scale, texture matrices and generation -----------------------------

void dlemu::dl_G_TEXTURE() {
    u8 cmd[12];
    const u64 w0 = gfx_p->w0;
    const u32 w1 = lo32(gfx_p->w1);
    // The command is packed into 12 bytes and compared with the previous one, so a repeat skips
    // the divisions. DIRTY_TEXTURE_CMD is raised even for a repeat.
    std::memcpy(cmd, &w0, 8);
    const u16 t_scale = (u16)w1, s_scale = (u16)(w1 >> 16);
    std::memcpy(cmd + 8, &t_scale, 2);
    std::memcpy(cmd + 10, &s_scale, 2);
    dirty[DIRTY_TEXTURE_CMD] = 1;
    if (std::memcmp(cmd, texture_cmd, sizeof(cmd)) == 0) return;
    std::memcpy(texture_cmd, cmd, sizeof(cmd));
    // Raw coordinate units per texel: 0x8000 gives 64 and 0xFFFF just over 32. Zero would divide
    // by zero and takes 32 instead.
    tex_scale_s = s_scale ? 2097152.0f / s_scale : 32.0f;
    tex_scale_t = t_scale ? 2097152.0f / t_scale : 32.0f;
}

void dlemu::dl_G_SPECIAL_1() {
    // Other sub-commands are ignored. A value of 1 switches off the half-texel offset in
    // texture_matrix and draw_rectangle.
    if (bits(lo32(gfx_p->w0), 16, 8) == 2) texrect_adjust = (u8)gfx_p->w0;
}

void dlemu::texture_matrix() {
    if (!texture_on()) return;
    // Tile origins are in sixteenths of a texel, so 8 is half a texel, wanted only when filtering.
    const f32 b = (texrect_adjust != 1 && bilerp_on()) ? 8.0f : 0.0f;
    for (int tile = 0; tile < 2; tile++) {
        if (tile_selkor_on[tile]) {
            // The new form keeps its shifts in its own word: T in bits 0-3,
            // S in bits 4-7.
            const u32 w = tile_selkor[tile];
            // Moves the shifts to where the old descriptor keeps them, S in bits 0-3 and T in bits
            // 10-13, so the code below handles both forms. A low byte of 0x5A becomes 0x2805.
            tile_desc[tile].w1 = (tile_desc[tile].w1 & ~0x3C0Fu) | ((w >> 4) & 0xF) | ((w & 0xF) << 10);
        }
        const TexInfo& ti = tex_info[tile];
        if (ti.width == 0 || ti.height == 0) continue;
        if (geometry_mode & 0x40000) {
            texture_gen(tile);
            continue;
        }
        const u32 d1 = tile_desc[tile].w1;
        const f32 hs = shift_tbl[d1 & 0xF];
        const f32 ht = shift_tbl[(d1 >> 10) & 0xF];
        const f32 uls = (f32)bits(tile_size[tile].first, 10, 14);
        const f32 ult = (f32)bits(tile_size[tile].second, 10, 14);
        // Finds the raw coordinates of the texture's edges, which the matrix maps to 0 and 1.
        // Width 32, scale 32, shift 0, origin 0 and filtering give left = -16 and right = 1008, so
        // a raw 0 lands half a texel inside.
        const f32 top = 0.0625f * (ult - b) * ht * tex_scale_t;
        const f32 bottom = ti.height * ht * tex_scale_t + top;
        const f32 left = 0.0625f * (uls - b) * hs * tex_scale_s;
        const f32 right = ti.width * hs * tex_scale_s + left;
        bool degenerate = false;
        if (top == bottom) {
            OSReport("\033[41;37mult = %8.3f lrt = %8.3f ult0 = %d y32 = %8.3f texobj[%d].ht = %d\n\033[m", top,
                     bottom, (int)ult, tex_scale_t, tile, ti.height);
            degenerate = true;
        }
        if (left == right) {
            OSReport("\033[41;37muls = %8.3f lrs = %8.3f uls0 = %d x32 = %8.3f texobj[%d].wd = %d\n\033[m", left,
                     right, (int)uls, tex_scale_s, tile, ti.width);
            degenerate = true;
        }
        // An empty range would divide by zero; the coordinates keep their
        // previous matrix.
        if (degenerate) continue;
        Mtx m;
        C_MTXLightOrtho(m, top, bottom, left, right, 0.5f, -0.5f, 0.5f, 0.5f);
        // GX numbers its matrix memory by rows and a texture matrix takes three, hence the step of
        // 3.
        const u32 id = GX_TEXMTX0 + 3 * tile;
        GXLoadTexMtxImm(m, id, GX_MTX2x4);
        // Both tiles read the same vertex coordinate pair and differ only in their matrix.
        GXSetTexCoordGen(GX_TEXCOORD0 + tile, GX_TG_MTX2x4, GX_TG_TEX0, id);
    }
}

void dlemu::texture_gen(int tile) {
    const TexInfo& ti = tex_info[tile];
    const u32 d1 = tile_desc[tile].w1;
    const f32 hs = shift_tbl[d1 & 0xF];
    const f32 ht = shift_tbl[(d1 >> 10) & 0xF];
    const f32 uls = (f32)bits(tile_size[tile].first, 10, 14);
    const f32 ult = (f32)bits(tile_size[tile].second, 10, 14);
    // The rows are the look-at directions as signed bytes over 128, so multiplying by the normal
    // gives its S and T parts, about -1 to 1. Further factors are put on the left and act after
    // the earlier ones.
    Mtx m = {{lookat_x[0] / 128.0f, lookat_x[1] / 128.0f, lookat_x[2] / 128.0f, 0.0f},
             {lookat_y[0] / 128.0f, lookat_y[1] / 128.0f, lookat_y[2] / 128.0f, 0.0f},
             {0.0f, 0.0f, 1.0f, 0.0f}};
    Mtx t;
    PSMTXScale(t, 0.5f, 0.5f, 0.0f);
    PSMTXConcat(t, m, m);
    // With the scale before it this maps -1..1 to 0..1. The third row becomes a constant 1, so the
    // divide by the third coordinate changes nothing.
    PSMTXTrans(t, 0.5f, 0.5f, 1.0f);
    PSMTXConcat(t, m, m);
    // Undoes the division of dl_G_TEXTURE to get the command's scale back, then converts to
    // texels: a scale of 1984 spans 1984 / 64 = 31 texels.
    PSMTXScale(t, 2097152.0f / tex_scale_s / 64.0f, 2097152.0f / tex_scale_t / 64.0f, 1.0f);
    PSMTXConcat(t, m, m);
    PSMTXScale(t, 1.0f / hs, 1.0f / ht, 1.0f);
    PSMTXConcat(t, m, m);
    // The origin is subtracted in texels, so this must come after the tile shift and before the
    // division by the texture size.
    PSMTXTrans(t, -uls / 16.0f, -ult / 16.0f, 0.0f);
    PSMTXConcat(t, m, m);
    PSMTXScale(t, 1.0f / ti.width, 1.0f / ti.height, 1.0f);
    PSMTXConcat(t, m, m);
    const u32 id = GX_TEXMTX0 + 3 * tile;
    GXLoadTexMtxImm(m, id, GX_MTX3x4);
    GXSetTexCoordGen(GX_TEXCOORD0 + tile, GX_TG_MTX3x4, GX_TG_NRM, id);
}

// ---- Screen rectangles -------------------------------------------------------------

void dlemu::dl_G_FILLRECT() {
    const u32 w0 = lo32(gfx_p->w0);
    const u32 w1 = lo32(gfx_p->w1);
    // No tile is refreshed, but the fill colour has to reach TEV register 0 before the drawing,
    // which reads it there. The upper-left corner is in w1 and the lower-right in w0.
    dirty_check(-1, -1, 0);
    fill_rectangle((w1 >> 14) & 0x3FF, ((w1 & 0xFFFF) >> 2) & 0x3FF, (w0 >> 14) & 0x3FF,
                   ((w0 & 0xFFFF) >> 2) & 0x3FF);
}

void dlemu::fill_rectangle(int ulx, int uly, int lrx, int lry) {
    if (othermode_h & 0x200000) {
        GXSetNumTevStages(1);
        // Only the last input is nonzero, so the stage puts out the register's fill colour as it
        // is, without texture or vertex colour.
        GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_C0);
        GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_KONST);
        GXSetTevColorOp(GX_TEVSTAGE0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
        GXSetTevAlphaOp(GX_TEVSTAGE0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
        GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR_NULL);
        GXSetZMode(GX_FALSE, GX_ALWAYS, GX_FALSE);
        // The depth mode was overwritten behind the recorded state; the flag makes the next
        // primitive restore it. The other flags raised in this function serve the same purpose.
        dirty[DIRTY_OTHERMODE_L] = 1;
        // In this mode the lower-right pixel is included: 0 to 319 must cover 320 pixels.
        lrx++;
        lry++;
    } else {
        GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR0A0);
        GXSetTevOrder(GX_TEVSTAGE1, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR0A0);
    }
    // The rectangle replaced stages, orders and generators that the next
    // primitive's combiner translation sets again.
    dirty[DIRTY_COMBINE] = 1;
    dirty[DIRTY_OTHERMODE_H] = 1;
    GXSetChanCtrl(GX_COLOR0A0, GX_FALSE, GX_SRC_REG, GX_SRC_REG, 0, GX_DF_NONE, GX_AF_NONE);
    dirty[DIRTY_CHANNELS] = 1;
    GXSetNumTexGens(0);
    GXSetProjection(unit_ortho, GX_ORTHOGRAPHIC);
    GXSetCurrentMtx(MTX_IDENTITY_SLOT);
    untransformed_batch = 0;
    dirty[DIRTY_PROJECTION] = 1;
    GXSetCullMode(GX_CULL_NONE);
    dirty[DIRTY_GEOMETRY] = 1;

    GXClearVtxDesc();
    GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
    // Changes format 0 to two components; setup_1tri_2tri_1quad sets three again for each batch.
    GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_POS, GX_POS_XY, GX_F32, 0);
    const f32 x0 = screen_x((f32)ulx), x1 = screen_x((f32)lrx);
    const f32 y0 = screen_y((f32)uly), y1 = screen_y((f32)lry);
    GXBegin(GX_QUADS, GX_VTXFMT0, 4);
    GXPosition2f32(x0, y0);
    GXPosition2f32(x1, y0);
    GXPosition2f32(x1, y1);
    GXPosition2f32(x0, y1);
    GXEnd();
}

void dlemu::dl_G_TEXRECT() {
    const int tile = (int)bits(lo32(gfx_p->w1), 24, 3);
    // Zero extra tiles still refreshes this tile and the next, the two that the stages may sample.
    // The texture matrix isn't needed, as the coordinates are normalised here.
    dirty_check(tile, 0, 0);
    draw_rectangle(gfx_p);
    // The command is three entries long; the walk steps over the last one.
    gfx_p += 2;
}

void dlemu::draw_rectangle(const Gfx* rect) {
    const u32 w0 = lo32(rect[0].w0);
    const u32 w1 = lo32(rect[0].w1);
    const int tile = (int)bits(w1, 24, 3);
    // Corners are in quarter pixels, start coordinates in 1/32 texel and steps in 1/1024. The s16
    // casts matter: starts and steps may be negative, as in a mirrored rectangle.
    f32 lrx = bits(w0, 12, 12) / 4.0f;
    f32 lry = bits(w0, 0, 12) / 4.0f;
    const f32 ulx = bits(w1, 12, 12) / 4.0f;
    const f32 uly = bits(w1, 0, 12) / 4.0f;
    const u32 st = lo32(rect[1].w1);
    const u32 dd = lo32(rect[2].w1);
    const f32 s0 = (s16)(st >> 16) / 32.0f;
    const f32 t0 = (s16)(st & 0xFFFF) / 32.0f;
    f32 dsdx = (s16)(dd >> 16) / 1024.0f;
    const f32 dtdy = (s16)(dd & 0xFFFF) / 1024.0f;

    const bool copy = othermode_h & 0x200000;
    // Copy mode moves four texels per step, so lists give it ds/dx = 4 for
    // one texel per pixel; taken as given the rectangle would show a
    // quarter of its texture stretched (or the texture four times over).
    if ((othermode_h & 0x300000) == 0x200000) dsdx *= 0.25f;
    if (copy) {
        GXSetNumTevStages(1);
        GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_TEXC);
        GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_TEXA);
        GXSetTevColorOp(GX_TEVSTAGE0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
        GXSetTevAlphaOp(GX_TEVSTAGE0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
        GXSetZMode(GX_FALSE, GX_ALWAYS, GX_FALSE);
        dirty[DIRTY_OTHERMODE_L] = 1;
        // The corner is inclusive in this mode and must grow before s1 and t1 are derived. A
        // 16-texel copy from 0 to 15 with a step of 4 gets lrx = 16 and dsdx = 1, so s1 = 16 and
        // the far edge is u = 1.
        lrx += 1.0f;
        lry += 1.0f;
    }
    // Stages, orders and generators change below; the next primitive puts
    // back its combiner and, for triangles, its texture matrices.
    dirty[DIRTY_COMBINE] = 1;
    dirty[DIRTY_OTHERMODE_H] = 1;
    dirty[DIRTY_TEXTURE_MATRIX] = 1;
    GXSetChanCtrl(GX_COLOR0A0, GX_FALSE, GX_SRC_REG, GX_SRC_REG, 0, GX_DF_NONE, GX_AF_NONE);
    dirty[DIRTY_CHANNELS] = 1;
    const f32 s1 = dsdx * (lrx - ulx) + s0;
    const f32 t1 = dtdy * (lry - uly) + t0;

    const f32 o = (texrect_adjust != 1 && bilerp_on()) ? 0.5f : 0.0f;
    const f32 uls = bits(tile_size[tile].first, 10, 14) / 16.0f;
    const f32 ult = bits(tile_size[tile].second, 10, 14) / 16.0f;
    // A tile without a texture has no size to divide by; take one texel.
    const f32 tw = tex_info[tile].width ? (f32)tex_info[tile].width : 1.0f;
    const f32 th = tex_info[tile].height ? (f32)tex_info[tile].height : 1.0f;
    // Subtracts the tile's origin and divides by the texture size, all in texels, to reach GX's
    // 0..1 range.
    const f32 u0 = (s0 - uls + o) / tw, u1 = (s1 - uls + o) / tw;
    const f32 v0 = (t0 - ult + o) / th, v1 = (t1 - ult + o) / th;

    GXSetProjection(unit_ortho, GX_ORTHOGRAPHIC);
    GXSetCurrentMtx(MTX_IDENTITY_SLOT);
    untransformed_batch = 0;
    dirty[DIRTY_PROJECTION] = 1;
    // The coordinates are final, so the identity replaces the triangle matrix.
    GXSetTexCoordGen(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY);
    GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, (GXTexMapID)tile, GX_COLOR_NULL);
    if (!copy) {
        // The vertices carry one coordinate pair; the second stage's
        // coordinate is the same pair.
        GXSetTexCoordGen(GX_TEXCOORD1, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY);
        GXSetTevOrder(GX_TEVSTAGE1, GX_TEXCOORD1, (GXTexMapID)((tile + 1) & 7), GX_COLOR_NULL);
    }
    GXSetCullMode(GX_CULL_NONE);
    dirty[DIRTY_GEOMETRY] = 1;

    GXClearVtxDesc();
    GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
    GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_POS, GX_POS_XY, GX_F32, 0);
    GXSetVtxDesc(GX_VA_TEX0, GX_DIRECT);
    // Float coordinates here, against raw 16-bit ones for triangles; both use format 0, so each
    // path has to set it anew.
    GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_TEX0, GX_TEX_ST, GX_F32, 0);
    const f32 x0 = screen_x(ulx), x1 = screen_x(lrx);
    const f32 y0 = screen_y(uly), y1 = screen_y(lry);
    GXBegin(GX_QUADS, GX_VTXFMT0, 4);
    GXPosition2f32(x0, y0);
    GXTexCoord2f32(u0, v0);
    GXPosition2f32(x1, y0);
    GXTexCoord2f32(u1, v0);
    GXPosition2f32(x1, y1);
    GXTexCoord2f32(u1, v1);
    GXPosition2f32(x0, y1);
    GXTexCoord2f32(u0, v1);
    GXEnd();
}
