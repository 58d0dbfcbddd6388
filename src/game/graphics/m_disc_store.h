// The shared stores of the disc's inner data: the rooms that what a disc
// object points at lands in. A skeleton points at its joint table, each
// joint at its display list and the list at its vertices; an animation at
// its flag, key, key-count and constant tables; a material animation's
// entries at their scroll, colour and texture records; a model at its
// textures and palettes. The outer objects are registered by the modules
// that draw them, under their own names; what they point at goes into the
// store of its kind, which the relocation map fills and links with its
// pointer records. The stores are sized once for a whole disc.
#pragma once
#include "pc_types.h"
#include "graphics/c_keyframe.h"
#include "libvinery/dlemu/dlemu.h"

enum {
    DISC_GFX_STORE = 1 << 18,        // display-list commands (4 MiB)
    DISC_VTX_STORE = 1 << 18,        // vertices (4 MiB)
    DISC_SKELETON_STORE = 4096,      // skeleton records
    DISC_JOINT_STORE = 1 << 15,      // joint records of the skeletons' tables
    DISC_ANIMATION_STORE = 8192,     // animation records
    DISC_ANIME_FLAG_STORE = 1 << 17, // animations' per-joint channel flags
    DISC_KEY_STORE = 1 << 21,        // keys, key counts and constant values (4 MiB)
    DISC_EVW_STORE = 1 << 19,        // bytes of material-animation records (512 KiB)
    DISC_TEXTURE_STORE = 1 << 24,    // bytes of textures (16 MiB)
    DISC_PALETTE_STORE = 1 << 18,    // palette colours (512 KiB)
};

extern Gfx disc_gfx_store[DISC_GFX_STORE];
extern Vtx disc_vtx_store[DISC_VTX_STORE];
extern cKF_Skeleton_R disc_skeleton_store[DISC_SKELETON_STORE];
extern cKF_Joint_R disc_joint_store[DISC_JOINT_STORE];
extern cKF_Animation_R disc_animation_store[DISC_ANIMATION_STORE];
extern u8 disc_anime_flag_store[DISC_ANIME_FLAG_STORE];
extern s16 disc_key_store[DISC_KEY_STORE];
extern u8 disc_evw_store[DISC_EVW_STORE];
extern u8 disc_texture_store[DISC_TEXTURE_STORE];
extern u16 disc_palette_store[DISC_PALETTE_STORE];

// Whether `list` starts inside a registered data object on a command's
// boundary and ends there (an end command before the object does), or
// before that branches (a call that does not come back) to a list in a
// registered object that fits in turn, as a list the relocation map leads
// into a store does: a list that passes can be walked without reading past
// its room.
bool disc_list_fits(const Gfx* list);

// Where a list's own commands start: a list that leads elsewhere (its first
// command a branch into a registered object, as the relocation map writes
// it) starts where it leads, followed a few times; any other list is its
// own start. A list that addresses its own vertices through a segment has
// the segment pointed here.
const Gfx* disc_list_home(const Gfx* list);

// Whether a skeleton the disc gives can be drawn without reading past its
// rooms: the record inside a registered object, 1 to `max_joints` joints
// whose table lies inside one, every joint's list fitting (disc_list_fits)
// and no more joints drawn than the record counts.
bool disc_skeleton_fits(const cKF_Skeleton_R* skeleton, u32 max_joints);
