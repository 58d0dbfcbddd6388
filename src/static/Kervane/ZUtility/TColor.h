// The framework's colour: four bytes R, G, B, A.
#pragma once
#include "pc_types.h"

namespace ZUtility {

struct TColor {
    TColor() : r(255), g(255), b(255), a(255) {}
    TColor(u8 r_, u8 g_, u8 b_, u8 a_) : r(r_), g(g_), b(b_), a(a_) {}
    void set(u8 r_, u8 g_, u8 b_, u8 a_) {
        r = r_;
        g = g_;
        b = b_;
        a = a_;
    }
    u8 r, g, b, a;
};

}  // namespace ZUtility
