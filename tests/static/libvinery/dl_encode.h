// Encoders for display-list test fixtures: 16-byte Gfx records, 16-byte
// list vertices and 16.16 fixed-point matrices, plus a list builder whose
// storage the emulator accepts as a known region.
#pragma once
#include "libvinery/dlemu/dlemu.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace dlenc {

inline u64 ptr(const void* p) { return static_cast<u64>(reinterpret_cast<uintptr_t>(p)); }

// First word from opcode, kind (bits 16-23) and the 16-bit operand.
inline u64 w0(u8 op, u8 kind = 0, u16 operand = 0) {
    return (static_cast<u64>(op) << 24) | (static_cast<u64>(kind) << 16) | operand;
}
// First word from opcode and 24 bits of packed fields.
inline u64 w0_bits(u8 op, u32 bits24) { return (static_cast<u64>(op) << 24) | (bits24 & 0xFFFFFF); }

inline Gfx cmd(u8 op, u8 kind = 0, u16 operand = 0, u64 second = 0) { return Gfx{w0(op, kind, operand), second}; }
inline Gfx raw(u64 first, u64 second) { return Gfx{first, second}; }

// ---- List control ------------------------------------------------------------------
inline Gfx end() { return cmd(G_ENDDL); }
inline Gfx call(const void* list) { return cmd(G_DL, 0, 0, ptr(list)); }
inline Gfx call_addr(u64 address) { return cmd(G_DL, 0, 0, address); }
inline Gfx branch(const void* list) { return cmd(G_DL, 1, 0, ptr(list)); }
inline Gfx branch_addr(u64 address) { return cmd(G_DL, 1, 0, address); }
// A native GX display list of the given length in bytes.
inline Gfx call_gx(const void* list, u16 bytes) { return cmd(G_DL, 2, bytes, ptr(list)); }
inline Gfx noop(u8 kind = 0, u64 second = 0) { return cmd(G_NOOP, kind, 0, second); }
inline Gfx spnoop() { return cmd(G_SPNOOP); }
inline Gfx segment(u32 number, const void* base) { return cmd(G_MOVEWORD, G_MW_SEGMENT, static_cast<u16>(number * 4), ptr(base)); }
inline Gfx segment_raw(u16 offset, u64 base) { return cmd(G_MOVEWORD, G_MW_SEGMENT, offset, base); }
inline Gfx moveword(u8 kind, u16 offset, u64 value) { return cmd(G_MOVEWORD, kind, offset, value); }
// Lights in use (count directional lights: the value is count * 24).
inline Gfx num_lights(u32 count) { return moveword(G_MW_NUMLIGHT, 0, static_cast<u64>(count) * 24); }
inline Gfx fog_factor(s16 multiplier, s16 offset) {
    return moveword(G_MW_FOG, 0, (static_cast<u64>(static_cast<u16>(multiplier)) << 16) | static_cast<u16>(offset));
}
// Light colour word 0xRRGGBB00 of light n (0-7); the list carries a second
// move-word right after it, which the emulator skips.
inline Gfx light_color(u32 n, u8 r, u8 g, u8 b) {
    return moveword(G_MW_LIGHTCOL, static_cast<u16>(n * 32), (static_cast<u64>(r) << 24) | (g << 16) | (b << 8));
}
inline Gfx rdphalf_1(u64 value) { return cmd(G_RDPHALF_1, 0, 0, value); }
inline Gfx branch_z(u32 v0 = 0) { return cmd(G_BRANCH_Z, 0, static_cast<u16>(v0 * 2), 0); }
// Cull test over vertices first..last (inclusive).
inline Gfx cull(u32 first, u32 last) { return cmd(G_CULLDL, 0, static_cast<u16>(first * 2), last * 2); }
inline Gfx load_ucode(const void* text) { return cmd(G_LOAD_UCODE, 0, 0, ptr(text)); }

// ---- Geometry ------------------------------------------------------------------------
// n vertices into buffer entries v0.. from the given list vertices.
inline Gfx vtx(const void* vertices, u32 n, u32 v0) {
    return raw(w0_bits(G_VTX, ((n & 0xFF) << 12) | (((v0 + n) * 2) & 0xFF)), ptr(vertices));
}
inline Gfx vtx_addr(u64 address, u32 n, u32 v0) {
    return raw(w0_bits(G_VTX, ((n & 0xFF) << 12) | (((v0 + n) * 2) & 0xFF)), address);
}
inline Gfx tri1(u32 a, u32 b, u32 c) { return raw(w0_bits(G_TRI1, (a * 2) << 16 | (b * 2) << 8 | (c * 2)), 0); }
inline Gfx tri2(u32 a, u32 b, u32 c, u32 d, u32 e, u32 f) {
    return raw(w0_bits(G_TRI2, (a * 2) << 16 | (b * 2) << 8 | (c * 2)), (d * 2) << 16 | (e * 2) << 8 | (f * 2));
}
inline Gfx quad(u32 a, u32 b, u32 c, u32 d) {
    return raw(w0_bits(G_QUAD, (a * 2) << 16 | (b * 2) << 8 | (c * 2)), d * 2);
}
// Matrix parameters of the matrix command (first-word byte 0).
enum : u8 { MTX_NOPUSH = 1, MTX_LOAD = 2, MTX_PROJECTION = 4 };
inline Gfx matrix(const void* fixed, u8 params) { return raw(w0_bits(G_MTX, params), ptr(fixed)); }
inline Gfx pop_matrix(u32 count = 1) { return raw(w0_bits(G_POPMTX, 0), static_cast<u64>(count) * 64); }
inline Gfx geometry_mode(u32 clear_mask, u32 set_bits) {
    return raw(w0_bits(G_GEOMETRYMODE, clear_mask), set_bits & 0xFFFFFF);
}
// Texture on/off, tile and levels, s and t scales (0x10000 = 1.0 is 0xFFFF).
inline Gfx texture(u16 s, u16 t, u32 levels, u32 tile, bool on) {
    return raw(w0_bits(G_TEXTURE, ((levels & 7) << 11) | ((tile & 7) << 8) | (on ? 1 : 0)),
               (static_cast<u64>(s) << 16) | t);
}
// Other-mode words: shift and length as the commands carry them.
inline Gfx othermode_h(u32 shift, u32 length, u32 value) {
    return raw(w0_bits(G_SETOTHERMODE_H, ((32 - shift - length) & 0xFF) << 8 | ((length - 1) & 0xFF)), value);
}
inline Gfx othermode_l(u32 shift, u32 length, u32 value) {
    return raw(w0_bits(G_SETOTHERMODE_L, ((32 - shift - length) & 0xFF) << 8 | ((length - 1) & 0xFF)), value);
}
inline Gfx rgba_cmd(u8 op, u8 r, u8 g, u8 b, u8 a) {
    return cmd(op, 0, 0, (static_cast<u64>(r) << 24) | (g << 16) | (b << 8) | a);
}
inline Gfx prim_color(u8 r, u8 g, u8 b, u8 a, u8 lod_frac = 0) {
    Gfx c = rgba_cmd(G_SETPRIMCOLOR, r, g, b, a);
    c.w0 |= lod_frac;
    return c;
}
inline Gfx env_color(u8 r, u8 g, u8 b, u8 a) { return rgba_cmd(G_SETENVCOLOR, r, g, b, a); }
inline Gfx fog_color(u8 r, u8 g, u8 b, u8 a) { return rgba_cmd(G_SETFOGCOLOR, r, g, b, a); }
inline Gfx blend_color(u8 r, u8 g, u8 b, u8 a) { return rgba_cmd(G_SETBLENDCOLOR, r, g, b, a); }
// Screen coordinates in 10.2 fixed point, as the rectangle and scissor
// commands carry them.
inline u32 xy12(u32 x4, u32 y4) { return ((x4 & 0xFFF) << 12) | (y4 & 0xFFF); }
inline Gfx fill_rect(u32 ulx, u32 uly, u32 lrx, u32 lry) {
    return raw(w0_bits(G_FILLRECT, xy12(lrx * 4, lry * 4)), xy12(ulx * 4, uly * 4));
}

// ---- List vertices ------------------------------------------------------------------
struct ListVtx {
    s16 x, y, z;
    u16 flag;
    s16 s, t;
    u8 cn[4];
};
static_assert(sizeof(ListVtx) == 16, "list vertices are 16 bytes");

inline ListVtx vertex(s16 x, s16 y, s16 z, s16 s = 0, s16 t = 0, u8 r = 255, u8 g = 255, u8 b = 255,
                      u8 a = 255, u16 flag = 0) {
    return ListVtx{x, y, z, flag, s, t, {r, g, b, a}};
}
// A lit vertex: the colour bytes carry a signed normal.
inline ListVtx vertex_n(s16 x, s16 y, s16 z, s8 nx, s8 ny, s8 nz, u8 a = 255, s16 s = 0, s16 t = 0,
                        u16 flag = 0) {
    return ListVtx{x, y, z, flag, s, t, {static_cast<u8>(nx), static_cast<u8>(ny), static_cast<u8>(nz), a}};
}

// ---- Fixed-point matrices ------------------------------------------------------------
// 16 words: integer halves (words 0-7) then fraction halves (8-15); element
// 2k in the high half of a word, 2k+1 in the low half. m is a 4x4 matrix in
// the row-vector convention (translation in row 3).
struct FixedMtx {
    u32 w[16];
};
static_assert(sizeof(FixedMtx) == 64, "fixed-point matrices are 64 bytes");

inline FixedMtx fixed_mtx(const f32 m[4][4]) {
    FixedMtx out{};
    for (int k = 0; k < 8; k++) {
        const f32 e0 = m[(2 * k) / 4][(2 * k) % 4];
        const f32 e1 = m[(2 * k + 1) / 4][(2 * k + 1) % 4];
        const u32 v0 = static_cast<u32>(static_cast<s32>(e0 * 65536.0f));
        const u32 v1 = static_cast<u32>(static_cast<s32>(e1 * 65536.0f));
        out.w[k] = (v0 & 0xFFFF0000u) | (v1 >> 16);
        out.w[8 + k] = (v0 << 16) | (v1 & 0xFFFFu);
    }
    return out;
}
inline FixedMtx fixed_identity() {
    const f32 id[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    return fixed_mtx(id);
}
// Element (r, c) read back from the fixed-point form.
inline f32 fixed_element(const FixedMtx& m, int r, int c) {
    const int e = 4 * r + c;
    const u32 hi = m.w[e / 2], lo = m.w[8 + e / 2];
    const u32 v = (e & 1) ? ((hi << 16) | (lo & 0xFFFF)) : ((hi & 0xFFFF0000u) | (lo >> 16));
    return static_cast<f32>(static_cast<s32>(v)) / 65536.0f;
}

// ---- A list in host memory --------------------------------------------------------------
// Records are kept in a fixed block so pointers to them stay valid while the
// list grows. Host memory is not a region the emulator resolves segmented
// addresses in, so the block is registered as a known region while it lives.
class List {
public:
    explicit List(size_t capacity = 256) : cap_(capacity), recs_(new Gfx[capacity]()) {
        dlemu_known_region_add(recs_, cap_ * sizeof(Gfx));
    }
    ~List() {
        dlemu_known_region_remove(recs_);
        delete[] recs_;
    }
    List(const List&) = delete;
    List& operator=(const List&) = delete;

    // Appends records; returns the address of the first one appended.
    Gfx* add(std::initializer_list<Gfx> gs) {
        Gfx* first = recs_ + n_;
        for (const Gfx& g : gs) {
            // A fixture that outgrows its block would leave the walk running
            // past the last record into whatever follows.
            if (n_ >= cap_) {
                std::fprintf(stderr, "dlenc::List: more than %zu records\n", cap_);
                std::abort();
            }
            recs_[n_++] = g;
        }
        return first;
    }
    Gfx* add(const Gfx& g) { return add({g}); }
    Gfx* data() { return recs_; }
    Gfx* at(size_t i) { return recs_ + i; }
    size_t size() const { return n_; }

private:
    size_t cap_;
    size_t n_ = 0;
    Gfx* recs_;
};

}  // namespace dlenc
