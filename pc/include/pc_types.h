// Fixed-width names used throughout the game, the framework and the port.
#pragma once
#include <cstddef>
#include <cstdint>

typedef int8_t s8;
typedef uint8_t u8;
typedef int16_t s16;
typedef uint16_t u16;
typedef int32_t s32;
typedef uint32_t u32;
typedef int64_t s64;
typedef uint64_t u64;
typedef float f32;
typedef double f64;
typedef volatile u8 vu8;
typedef volatile u16 vu16;
typedef volatile u32 vu32;
typedef volatile s32 vs32;
typedef int BOOL;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Big-endian reads of disc data.
static inline u16 pc_be16(const void* p) {
    const u8* b = static_cast<const u8*>(p);
    return static_cast<u16>(b[0] << 8 | b[1]);
}
static inline u32 pc_be32(const void* p) {
    const u8* b = static_cast<const u8*>(p);
    return static_cast<u32>(b[0]) << 24 | static_cast<u32>(b[1]) << 16 | static_cast<u32>(b[2]) << 8 | b[3];
}
// Reads of data already in host order that need not be aligned (game data
// the boot has converted from the disc's order).
static inline u16 pc_host16(const void* p) {
    u16 v;
    __builtin_memcpy(&v, p, 2);
    return v;
}
static inline u32 pc_host32(const void* p) {
    u32 v;
    __builtin_memcpy(&v, p, 4);
    return v;
}
static inline u16 pc_bswap16(u16 v) { return static_cast<u16>(v << 8 | v >> 8); }
static inline u32 pc_bswap32(u32 v) { return __builtin_bswap32(v); }

// Reverse the bytes of count consecutive u16 / u32 values in place (the data
// need not be aligned).
static inline void pc_bswap16_array(void* data, int count) {
    u8* p = static_cast<u8*>(data);
    for (int i = 0; i < count; i++, p += 2) {
        u8 t = p[0];
        p[0] = p[1];
        p[1] = t;
    }
}
static inline void pc_bswap32_array(void* data, int count) {
    u8* p = static_cast<u8*>(data);
    for (int i = 0; i < count; i++, p += 4) {
        u8 t0 = p[0], t1 = p[1];
        p[0] = p[3];
        p[1] = p[2];
        p[2] = t1;
        p[3] = t0;
    }
}
