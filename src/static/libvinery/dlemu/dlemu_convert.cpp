// Conversions the command handlers share: segmented addresses to host
// pointers (against the known memory regions), 16.16 fixed-point matrices to
// float, the small point transforms, the texture-format table and the
// number conversions.
#include "dlemu.h"

#include "dlemu_hooks.h"
#include "pc_boot_fixup.h"
#include "pc_data_objects.h"
#include "pc_main.h"
#include "sdk/mtx.h"
#include "sdk/os.h"

#include <cmath>
#include <cstdint>
#include <cstring>

// ---- Known regions --------------------------------------------------------------

namespace {

struct KnownRegion {
    uintptr_t base;
    uintptr_t end;
};
enum { EXTRA_REGIONS = 8 };
KnownRegion s_extra_regions[EXTRA_REGIONS];
s32 s_extra_count = 0;

inline bool inside(uintptr_t a, const void* base, const void* end) {
    return base != nullptr && a >= reinterpret_cast<uintptr_t>(base) && a < reinterpret_cast<uintptr_t>(end);
}

}  // namespace

s32 dlemu_known_region_add(const void* base, u64 size) {
    if (base == nullptr || size == 0 || s_extra_count >= EXTRA_REGIONS) return 0;
    const uintptr_t b = reinterpret_cast<uintptr_t>(base);
    s_extra_regions[s_extra_count].base = b;
    s_extra_regions[s_extra_count].end = b + static_cast<uintptr_t>(size);
    s_extra_count++;
    return 1;
}

void dlemu_known_region_remove(const void* base) {
    const uintptr_t b = reinterpret_cast<uintptr_t>(base);
    for (s32 i = 0; i < s_extra_count; i++) {
        if (s_extra_regions[i].base != b) continue;
        s_extra_regions[i] = s_extra_regions[s_extra_count - 1];
        s_extra_count--;
        return;
    }
}

void dlemu_known_region_clear(void) { s_extra_count = 0; }

// An address is known when it lies in memory the program owns for lists and
// their data. The operating system's view (any mapped page) is not asked: a
// mapped page may belong to anything.
bool seg2k0_is_committed(u64 address) {
    const uintptr_t a = static_cast<uintptr_t>(address);
    if (inside(a, pc_arena_base, pc_arena_end)) return true;
    if (pc_in_image(reinterpret_cast<const void*>(a))) return true;
    u32 frame_block_size = 0;
    const u8* const frame_block = dlemu_hook_frame_block(&frame_block_size);
    if (inside(a, frame_block, frame_block + frame_block_size)) return true;
    for (s32 i = 0; i < s_extra_count; i++) {
        if (a >= s_extra_regions[i].base && a < s_extra_regions[i].end) return true;
    }
    // Inside a registered list of 8-byte commands: its widened copy exists.
    const void* p = reinterpret_cast<const void*>(a);
    return pc_raw_dl_host(p) != p;
}

// ---- Segmented addresses ----------------------------------------------------------

void* dlemu::seg2k0(u64 a) {
    // An address inside a data object that leads elsewhere (what the disc
    // gives it is longer than it and lies in a store) resolves into the copy.
    const auto host = [](u64 address) {
        return const_cast<void*>(pc_data_object_follow(reinterpret_cast<const void*>(static_cast<uintptr_t>(address))));
    };
    void* const unchanged = host(a);
    if (a < 0x3000000 || a >= 0x10000000) return unchanged;
    if (pc_in_image(reinterpret_cast<const void*>(static_cast<uintptr_t>(a)))) return unchanged;
    if (pc_arena_base != nullptr && inside(static_cast<uintptr_t>(a), pc_arena_base, pc_arena_end)) return unchanged;

    const u32 s = static_cast<u32>(a >> 24) & 0xF;
    const u32 offset = static_cast<u32>(a) & 0xFFFFFF;
    if (segment_table[s] == 0) return unchanged;
    if (offset > 0x80000 && seg2k0_is_committed(a)) return unchanged;

    const u64 r = segment_table[s] + offset;
    if (seg2k0_is_committed(r) || !seg2k0_is_committed(a)) {
        seg_conv_count++;
        return host(r);
    }
    return unchanged;
}

// ---- Matrices -------------------------------------------------------------------

void TarnMtx_to_SLRMtx(const void* tarn_mtx, f32 out[3][4]) {
    // 16 integer halves then 16 fraction halves; element (r, c) of the
    // row-vector matrix sits at 16-bit index 4r + (c XOR 1) of each half,
    // because each 32-bit word holds two elements with the first one high.
    u16 h[32];
    std::memcpy(h, tarn_mtx, sizeof(h));
    auto element = [&](u32 i) -> f32 {
        const s32 v = static_cast<s32>((static_cast<u32>(h[i]) << 16) | h[16 + i]);
        return static_cast<f32>(v) / 65536.0f;
    };
    for (u32 c = 0; c < 4; c++) {
        out[0][c] = element(4 * c + 1);
        out[1][c] = element(4 * c);
        out[2][c] = element(4 * c + 3);
    }
}

void guMtxXFM1F_slr(const f32 m[3][4], f32 x, f32 y, f32 z, f32* ox, f32* oy, f32* oz) {
    const f32 rx = m[0][0] * x + m[0][1] * y + m[0][2] * z + m[0][3];
    const f32 ry = m[1][0] * x + m[1][1] * y + m[1][2] * z + m[1][3];
    const f32 rz = m[2][0] * x + m[2][1] * y + m[2][2] * z + m[2][3];
    *ox = rx;
    *oy = ry;
    *oz = rz;
}

void guMtxXFM1F_slr7(const f32 m[3][4], f32 x, f32 y, f32 z, f32* ox, f32* oy, f32* oz) {
    // A singular matrix has no inverse; the platform's inverse then gives the
    // identity and the point comes back unchanged.
    Mtx inv;
    PSMTXInverse(m, inv);
    guMtxXFM1F_slr(inv, x, y, z, ox, oy, oz);
}

void guMtxXFM1F_slr2(const f32 p[4][4], u32 kind, f32 x, f32 y, f32 z, f32* ox, f32* oy, f32* oz) {
    if (kind != 0) {
        *ox = p[0][0] * x + p[0][3];
        *oy = p[1][1] * y + p[1][3];
        *oz = p[2][2] * z + p[2][3];
    } else {
        const f32 w = -1.0f / z;
        *ox = p[0][0] * x * w - p[0][2];
        *oy = p[1][1] * y * w - p[1][2];
        *oz = p[2][3] * w - p[2][2];
    }
}

void guMtxXFM1F_slr2w(const f32 p[4][4], u32 kind, f32 x, f32 y, f32 z, f32* ox, f32* oy, f32* oz, f32* ow) {
    if (kind != 0) {
        *ox = p[0][0] * x + p[0][3];
        *oy = p[1][1] * y + p[1][3];
        *oz = p[2][2] * z + p[2][3];
        *ow = 1.0f;
    } else {
        *ox = p[0][2] * z + p[0][0] * x;
        *oy = p[1][2] * z + p[1][1] * y;
        *oz = p[2][2] * z + p[2][3];
        *ow = -z;
    }
}

f32 guMtxXFM1F_slr3(const f32 p[4][4], u32 kind, f32 z) {
    if (kind != 0) return (z - p[2][3]) / p[2][2];
    return -p[2][3] / (p[2][2] + z);
}

void guMtxXFM1F_slr6w(const f32 p[4][4], u32 kind, f32 x, f32 y, f32 z, f32 w, f32* ox, f32* oy, f32* oz,
                      f32* ow) {
    const f32 p00 = p[0][0], p02 = p[0][2], p03 = p[0][3];
    const f32 p11 = p[1][1], p12 = p[1][2], p13 = p[1][3];
    const f32 p22 = p[2][2], p23 = p[2][3];
    if (kind != 0) {
        const f32 t = 1.0f / (p00 * p11 * p22);
        *ox = (x - p03) * p11 * p22 * t;
        *oy = (y - p13) * p22 * p00 * t;
        *oz = (z - p23) * p00 * p11 * t;
        *ow = 1.0f;
    } else {
        const f32 u = p11 * p23;
        const f32 d = u * p00;
        *ox = (p02 * w + x) * u / d;
        *oy = (p12 * w + y) * p00 * p23 / d;
        *oz = -w;
        *ow = p00 * p11 * (p22 * w + z) / d;
    }
}

void guMtxXFM1F_slr6w1(const f32 p[4][4], u32 kind, f32 x, f32 y, f32 z, f32 w, f32* ox, f32* oy, f32* oz) {
    const f32 p00 = p[0][0], p02 = p[0][2], p03 = p[0][3];
    const f32 p11 = p[1][1], p12 = p[1][2], p13 = p[1][3];
    const f32 p22 = p[2][2], p23 = p[2][3];
    if (kind != 0) {
        *ox = (x - p03) / p00;
        *oy = (y - p13) / p11;
        *oz = (z - p23) / p22;
    } else {
        const f32 k = 1.0f / (p00 * p11 * (p22 * w + z));
        *ox = (p02 * w + x) * p11 * p23 * k;
        *oy = (p12 * w + y) * p00 * p23 * k;
        *oz = -w * p11 * p23 * p00 * k;
    }
}

void guMtxNormalize(f32 m[3][4]) {
    for (int r = 0; r < 3; r++) {
        const f32 len = std::sqrt(m[r][0] * m[r][0] + m[r][1] * m[r][1] + m[r][2] * m[r][2]);
        // A zero row has no direction to keep.
        if (len == 0.0f) continue;
        const f32 k = 1.0f / len;
        m[r][0] *= k;
        m[r][1] *= k;
        m[r][2] *= k;
    }
}

// ---- Texture formats ---------------------------------------------------------------

const u16 dlemu::fmtxtbl[8][4] = {
    {0xE, 0xFFFF, 5, 6},             // RGBA
    {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, // YUV
    {8, 9, 10, 0xFFFF},              // CI
    {0xFFFF, 2, 3, 0xFFFF},          // IA
    {0, 1, 4, 0xFFFF},               // I
    {0xE, 0x27, 5, 0xFFFF},
    {0xFFFF, 0x11, 0x13, 0x16},
    {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF},
};

u16 cvtTarnToSlr(s32 format, s32 size) {
    if (format < 0 || format > 7 || size < 0 || size > 3) return 0;
    const u16 f = dlemu::fmtxtbl[format][size];
    return f == 0xFFFF ? 0 : f;
}

// ---- Number conversions --------------------------------------------------------------

void OSInitFastCast(void) {}
void OSs16tof32(const s16* in, f32* out) { *out = static_cast<f32>(*in); }
f32 __OSs16tof32(const s16* in) { return static_cast<f32>(*in); }
f32 fastcast_float(const u8* in) { return static_cast<f32>(*in); }
f32 fastcast_float(const u16* in) { return static_cast<f32>(*in); }
f32 fastcast_float(const s8* in) { return static_cast<f32>(*in); }
f32 fastcast_float(const s16* in) { return static_cast<f32>(*in); }
