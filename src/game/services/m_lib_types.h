// The small value records of the numeric toolkit (services/m_lib.h): a
// position, three binary angles, a colour. Headers that only hold these
// records include this file; code that calls the toolkit includes m_lib.h,
// so a change to the toolkit's functions rebuilds only their callers.
#pragma once
#include "pc_types.h"

// Three floats: a position, a velocity, a scale.
typedef struct xyz_t {
    f32 x, y, z;
} xyz_t;

// Three signed 16-bit values: usually three binary angles.
typedef struct s_xyz {
    s16 x, y, z;
} s_xyz;

// One colour of four bytes.
typedef struct rgba_t {
    u8 r, g, b, a;
} rgba_t;
