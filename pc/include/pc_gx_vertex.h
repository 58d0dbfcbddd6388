// The two vertex layouts that reach the graphics back end unchanged: the GX
// layer's batch vertex and the port's UI vertex. Both are GPU buffer formats.
#pragma once
#include "pc_types.h"

struct PCGXVertex {
    f32 position[3];
    f32 normal[3];
    u8 color[4];     // r, g, b, a; normalised to 0-1 by the back end
    f32 texcoord[2];
};
static_assert(sizeof(PCGXVertex) == 36, "PCGXVertex is a 36-byte buffer format");

struct PCGfxUIVertex {
    f32 position[2]; // UI space pixels, origin top left, y down
    f32 uv[2];
    f32 local[2];    // position inside an ellipse or ring, edge at length 1
    u8 color[4];     // multiplies the texture
    f32 shape[2];    // x: kind (0 plain, 1 ellipse, 2 ring); y: ring inner radius
};
static_assert(sizeof(PCGfxUIVertex) == 36, "PCGfxUIVertex is a 36-byte buffer format");
