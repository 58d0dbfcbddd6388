// The framework's colour: four bytes R, G, B, A (the layout of a GX colour).
// Its packed 32-bit form holds R in the high byte and A in the low byte.
#pragma once
#include "pc_types.h"
#include "sdk/gx_enum.h"

namespace ZUtility {

struct TColor {
    TColor() : r(255), g(255), b(255), a(255) {}
    TColor(u8 r_, u8 g_, u8 b_, u8 a_) : r(r_), g(g_), b(b_), a(a_) {}
    TColor(u32 rgba) { set(rgba); }
    TColor(GXColor c) : r(c.r), g(c.g), b(c.b), a(c.a) {}
    void set(u8 r_, u8 g_, u8 b_, u8 a_) {
        r = r_;
        g = g_;
        b = b_;
        a = a_;
    }
    void set(u32 rgba) {
        r = static_cast<u8>(rgba >> 24);
        g = static_cast<u8>(rgba >> 16);
        b = static_cast<u8>(rgba >> 8);
        a = static_cast<u8>(rgba);
    }
    void set(GXColor c) { set(c.r, c.g, c.b, c.a); }
    void set(const TColor& c) { *this = c; }
    u32 toUInt32() const {
        return static_cast<u32>(r) << 24 | static_cast<u32>(g) << 16 | static_cast<u32>(b) << 8 | a;
    }
    operator u32() const { return toUInt32(); }
    u8 r, g, b, a;
};

}  // namespace ZUtility
