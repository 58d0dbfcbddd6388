// Byte helpers shared by the shader cache files: little-endian words and the
// FNV-1a sum their records carry.
#pragma once
#include "pc_types.h"

#include <cstddef>

namespace pc_gx_cache {

inline u32 fnv_bytes(u32 h, const void* data, size_t n) {
    const u8* p = static_cast<const u8*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 16777619u;
    return h;
}

constexpr u32 kFnvStart = 0x811C9DC5u;

inline void put_u32(u8* p, u32 v) {
    p[0] = (u8)v;
    p[1] = (u8)(v >> 8);
    p[2] = (u8)(v >> 16);
    p[3] = (u8)(v >> 24);
}

inline u32 get_u32(const u8* p) { return (u32)p[0] | (u32)p[1] << 8 | (u32)p[2] << 16 | (u32)p[3] << 24; }

}  // namespace pc_gx_cache
