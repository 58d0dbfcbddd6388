// Vector length and the binary-angle arc tangent of the matrix and 3-D math
// library.
#pragma once
#include "pc_types.h"
#include "m_lib.h"

// Length of the vector: the square root, taken in double, of the float sum of
// the squares.
f32 Math3DVecLength(const xyz_t* v);
// Binary angle of the vector (a, b) measured from the a axis toward the b
// axis: 0 for b = 0 and a > 0, 0x4000 for a = 0 and b > 0, 0 for (0, 0).
s16 atans_table(f32 a, f32 b);
