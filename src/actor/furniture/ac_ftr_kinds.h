// The furniture kinds that have a behaviour of their own: how each family
// binds its callbacks to its furniture indices, and the helpers the
// families share (their disc data objects, their skeletons).
#pragma once
#include "actor/furniture/ac_my_room.h"
#include "graphics/c_keyframe.h"
#include "pc_data_objects.h"

struct aMR_kind_binding {
    u16 index;
    const Ftr_func* func;
};

// Puts the callbacks of every built kind into the furniture profiles.
void aMR_BindFurnitureKinds(void);
void aMR_BindStorageKinds(void);
void aMR_BindConsoleKinds(void);
void aMR_BindClockKinds(void);
void aMR_BindMusicKinds(void);

// One data object of the disc, filled when the game data is loaded.
#define aMR_DISC_DATA(type, name) \
    type name;                    \
    static const PCDataObjectRegistration name##_registration(&name, static_cast<u32>(sizeof(name)), 0)

// A kind's skeleton built on the piece's own joint and morph tables.
inline void aMR_KindSkeletonCt(Ftr_record* piece, cKF_Skeleton_R* skeleton, cKF_Animation_R* animation) {
    cKF_SkeletonInfo_R_ct(&piece->keyframe, skeleton, animation, &piece->joint[0].x, &piece->morph[0].x);
}

// The skeleton drawn with the joint matrices of this frame's parity.
void aMR_KindSkeletonDraw(Ftr_record* piece, Game_play* play, cKF_joint_before_proc before,
                          cKF_joint_after_proc after);
// Appends the load of the current matrix to the opaque list.
void aMR_KindLoadMatrix(Game_play* play);

// One display list of the disc; until the disc's list is in, it only ends.
#define aMR_DISC_MODEL(name)                              \
    alignas(16) Gfx name[128] = {{(u64)0xDF000000, 0}};   \
    static const PCDataObjectRegistration name##_registration(name, static_cast<u32>(sizeof(name)), 0)
