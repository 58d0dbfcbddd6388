// The 3-D math library until it is built: vector length and the table arc
// tangent follow their definitions, with the octant table filled from the
// host's arc tangent.
#include "sys_math3d.h"

#include <cmath>

f32 Math3DVecLength(const xyz_t* v) {
    return (f32)std::sqrt((f64)(v->x * v->x + v->y * v->y + v->z * v->z));
}

// Angle of atan(ratio) for ratio in [0, 1], indexed by ratio x 1024.
static s16 atan_octant(f32 smaller, f32 larger) {
    static s16 table[1025];
    static bool filled = false;
    if (!filled) {
        for (int i = 0; i <= 1024; i++) {
            table[i] = (s16)std::lround(std::atan(i / 1024.0) * (32768.0 / M_PI));
        }
        filled = true;
    }
    int index = (int)(smaller / larger * 1024.0f + 0.5f);
    if (index < 0) index = 0;
    if (index > 1024) index = 1024;
    return table[index];
}

s16 atans_table(f32 a, f32 b) {
    if (a == 0.0f && b == 0.0f) return 0;
    if (a >= 0.0f) {
        if (b >= 0.0f) {
            return a >= b ? atan_octant(b, a) : (s16)(0x4000 - atan_octant(a, b));
        }
        return a >= -b ? (s16)-atan_octant(-b, a) : (s16)(-0x4000 + atan_octant(a, -b));
    }
    if (b >= 0.0f) {
        return -a >= b ? (s16)(0x8000 - atan_octant(b, -a)) : (s16)(0x4000 + atan_octant(-a, b));
    }
    return -a >= -b ? (s16)(-0x8000 + atan_octant(-b, -a)) : (s16)(-0x4000 - atan_octant(-a, -b));
}
