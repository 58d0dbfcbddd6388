// The names of replacement images, as the Selkor emulator writes them:
//   tex1_<W>x<H>_[m_]<texture hash>_[<palette hash>_|$_]<format>.dds|.png
#include "texture_pack_internal.h"

#include <cstring>

namespace {

// Turns a path into a filled PCTexturePackName or refuses it with 0. pc_tp_parse_name moves one
// cursor from left to right through the file name; decimal advances that cursor itself, while
// hex16 leaves it in place for the caller to move. Fields gather in a local record, so a refused
// name leaves the caller's output untouched.
s32 hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads 16 hex digits at p; returns 0 when any is not one.
bool hex16(const char* p, u64* out) {
    u64 v = 0;
    for (s32 i = 0; i < 16; i++) {
        const s32 d = hex_value(p[i]);
        if (d < 0) return false;
        v = v << 4 | (u64)d;
    }
    *out = v;
    return true;
}

// Reads at least one decimal digit; values past u32 fail.
bool decimal(const char*& p, u32* out) {
    if (*p < '0' || *p > '9') return false;
    u64 v = 0;
    while (*p >= '0' && *p <= '9') {
        v = v * 10 + (u64)(*p - '0');
        // Tested after each digit, so v never exceeds 42949672959 and cannot wrap; 4294967295
        // passes, 4294967296 fails.
        if (v > 0xFFFFFFFFull) return false;
        p++;
    }
    *out = (u32)v;
    return true;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : c; }

}  // namespace

s32 pc_tp_parse_name(const char* path, PCTexturePackName* out) {
    if (!path || !out) return 0;
    const char* name = path;
    for (const char* p = path; *p; p++)
        if (*p == '/' || *p == '\\') name = p + 1;

    const char* p = name;
    if (std::strncmp(p, "tex1_", 5) != 0) return 0;
    p += 5;
    u32 w = 0, h = 0;
    if (!decimal(p, &w) || *p++ != 'x') return 0;
    if (!decimal(p, &h) || *p++ != '_') return 0;
    // The marker is skipped without being recorded, so names with and without it parse alike.
    if (p[0] == 'm' && p[1] == '_') p += 2;

    PCTexturePackName n{};
    if (std::strlen(p) < 17 || !hex16(p, &n.tex_hash) || p[16] != '_') return 0;
    p += 17;

    if (p[0] == '$' && p[1] == '_') {
        n.any_palette = 1;
        p += 2;
    } else if (std::strlen(p) > 17 && p[16] == '_') {
        // Without an underscore at p[16] the format follows directly, and pal_hash and any_palette
        // both stay 0.
        if (!hex16(p, &n.pal_hash)) return 0;
        p += 17;
    }

    if (!decimal(p, &n.format)) return 0;
    if (std::strlen(p) != 4 || p[0] != '.') return 0;
    const char ext[4] = {lower(p[1]), lower(p[2]), lower(p[3]), 0};
    if (std::strcmp(ext, "dds") == 0)
        n.png = 0;
    else if (std::strcmp(ext, "png") == 0)
        n.png = 1;
    else
        return 0;

    // Checked before narrowing to u16, where 65537 would turn into 1.
    if (w < 1 || w > 1024 || h < 1 || h > 1024) return 0;
    n.width = (u16)w;
    n.height = (u16)h;
    *out = n;
    return 1;
}
