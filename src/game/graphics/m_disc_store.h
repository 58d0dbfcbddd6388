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

// ---- what a user checks before it builds, plays or draws the disc's data ----
// A table that a record points at is read whole only when it lies inside the
// registered object (or store) that holds its first byte. A record inside a
// registered object is the disc's, so everything it points at must be the
// disc's too; a record outside every registered object is the program's own,
// and so may be the tables it points at (they are then taken as they are).

// Whether a table of `bytes` bytes that the record at `from` points at can be
// read whole (no bytes always can; a null table with bytes never).
bool disc_table_fits(const void* from, const void* table, u64 bytes);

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

// Whether a skeleton can be played into a joint work table of `work` records
// (the root's translation, then one rotation a joint; the morph table beside
// it is as large) and drawn into `matrices` joint matrices: 1 joint or more
// and no more than the work table holds, no more drawn joints than joints or
// matrices, a joint table holding its joints, every joint's list none or
// fitting (disc_list_fits), and no more joints with a list than drawn joints.
bool disc_skeleton_fits(const cKF_Skeleton_R* skeleton, u32 work, u32 matrices);

// Whether an animation can be played on a skeleton of `joints` joints: its
// tables hold what its flags and counts ask of them (one flag a joint, or one
// for the root's translation alone without joints, a key
// count for each keyed channel, the keys those counts add up to, a constant
// for each still channel). One without flags or constants is never played
// and fits.
bool disc_animation_fits(const cKF_Animation_R* animation, u32 joints);

// The check a user makes before it calls a list of the disc: disc_list_fits;
// a list that is there but does not fit is named once (disc_refuse) as
// `what`; none is refused quietly.
bool disc_model_fits(const Gfx* list, const char* what);

struct Evw_Anime;
// Whether one entry of a material-animation list can be run: its record, and
// the tables inside the record, hold what the record's counts ask of them (a
// colour for each key and a frame for each, a pattern for each frame and a
// texture list for each pattern, each list ending in its object).
bool disc_evw_fits(const Evw_Anime* entry);

// Names an object of the disc that a user does not take, on one line:
// "[PC] <what> does not fit its tables; not used". The line is printed once
// for what the object holds (its first `bytes` bytes): the same object
// refused again with the same bytes stays quiet.
void disc_refuse(const void* object, u32 bytes, const char* what, ...) __attribute__((format(printf, 3, 4)));

// The check every user of a skeleton makes before it builds one: the
// skeleton (disc_skeleton_fits on the user's own tables) and the animation
// (disc_animation_fits; none: not checked). What the disc has not filled (a
// skeleton of no joints, which draws nothing) is refused quietly; anything else
// that does not fit is named once (disc_refuse) as "<what>'s skeleton" or
// "<what>'s animation".
bool disc_keyframe_fits(const cKF_Skeleton_R* skeleton, const cKF_Animation_R* animation, u32 work, u32 matrices,
                        const char* what);
