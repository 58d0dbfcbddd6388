// The tug of war's rope (profile 167): drawn on the ground between the two
// sides with its middle shifted along x by the rope's shown offset, and
// raising the three ground units it lies on while it exists.
#pragma once
#include "actors/m_actor.h"

#define aRP_PROFILE_ID 167
#define aRP_VTX_NUM 60

struct aRP_vtx {
    s16 x, y, z;
    u8 rest[10];
};
static_assert(sizeof(aRP_vtx) == 16, "rope vertices are 16 bytes");

// Copies the mesh into out and moves the marked vertices by trunc(100 x offset) in x.
void aRP_make_vtx(aRP_vtx* out, const aRP_vtx* mesh, f32 offset);
// Whether vertex i is one that moves with the rope.
bool aRP_vtx_moves(s32 i);

extern Actor_profile actor_profile_167;
