// Binding the furniture kinds' callbacks to their indices (the room manager
// does it as it is built, so the profiles it reads carry them), and the
// skeleton helpers the kinds share.
#include "actor/furniture/ac_ftr_kinds.h"
#include "graphics/m_disc_store.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/sys_matrix.h"
#include "sound/s_audio.h"
#include "actors/m_clip.h"
#include "effect/ef_effect_control.h"
#include "frame/m_common_data.h"
#include "pc_main.h"

#include <cstdio>

// Fills aMR_profile_part_table and gives the kinds a common way to sounds, effects and skeletons.
// The binders write into one table, so where two set the same field of an index the later call
// wins; aMR_BindDiscModels runs last, and a disc list that fits replaces the model the entry held.
// A kind asks aMR_KindSkeletonPresent before it builds or plays a skeleton and draws it through
// aMR_KindSkeletonDraw. The sound calls go through pointers, which can be swapped without changing
// the kinds.
void aMR_BindFurnitureKinds(void) {
    aMR_BindStorageKinds();
    aMR_BindConsoleKinds();
    aMR_BindClockKinds();
    aMR_BindMusicKinds();
    aMR_BindLightKinds();
    aMR_BindSwitchBoxKinds();
    aMR_BindInstrumentKinds();
    aMR_BindWobbletKinds();
    aMR_BindInsectKinds();
    aMR_BindMannequinKinds();
    aMR_BindTouchKinds();
    aMR_BindToyKinds();
    aMR_BindBlockKinds();
    aMR_BindWaterKinds();
    aMR_BindModelTableKinds();
    aMR_BindMiniatureKinds();
    aMR_BindAnimatedKinds();
    aMR_BindSkeletalKinds();
    aMR_BindDiscModels();
}

u32 aMR_KindCounter(const Ftr_record* piece, const Game_play* play) {
    return piece->made == 1 ? play->frame_counter : play->game.frame_counter;
}

void (*aMR_sound_pos)(s32 key, u8 num, const xyz_t* pos) = sAdo_OngenPos;

void (*aMR_sys_sound)(u16 num) = sAdo_SysTrgStart;

void aMR_KindEffect(s32 kind, const xyz_t* pos, s32 priority, s16 angle, Game_play* play, s16 arg0, s16 arg1) {
    Effect_clip* clip = static_cast<Effect_clip*>(CLIP(CLIP_EFFECT));
    if (clip == nullptr || clip->effect_make_proc == nullptr) return;
    // pos is read here and must not be null; a null play is passed on as a null game.
    clip->effect_make_proc(kind, *pos, priority, angle, play != nullptr ? &play->game : nullptr, 0xFFFF, arg0, arg1);
}

const aMR_kind_sound_ops aMR_kind_sound_game = {sAdo_FurnitureInst,        sAdo_FurnitureInstPos, sAdo_RhythmStart,
                                                sAdo_RhythmStop,           sAdo_RhythmPos,        sAdo_GetRhythmAnimCounter,
                                                sAdo_GetRhythmDelay,       sAdo_RoomIncectPos};
// A copy, so its entries can be replaced while aMR_kind_sound_game keeps the set to restore.
aMR_kind_sound_ops aMR_kind_sound = aMR_kind_sound_game;

// The u32 step drops the upper half of a 64-bit address: 0x1F0001000 becomes 0xF0001000, which as
// s32 is the negative key -268431360.
s32 aMR_KindSoundKey(const Ftr_record* piece) { return (s32)(u32)(uintptr_t)piece; }

void aMR_KindLoopSound(const Ftr_record* piece, u8 num) { aMR_sound_pos(aMR_KindSoundKey(piece), num, &piece->position); }

bool aMR_KindKeyframeFits(const cKF_Skeleton_R* skeleton, const cKF_Animation_R* animation, const char* kind) {
    if (skeleton != nullptr && skeleton->num_joints == 0) return true;
    return disc_keyframe_fits(skeleton, animation, aMR_KIND_WORK, aMR_KIND_MATRICES, kind);
}

bool aMR_KindSkeletonPresent(const cKF_Skeleton_R* skeleton, const cKF_Animation_R* animation, const char* kind,
                             bool* reported) {
    const bool there = skeleton != nullptr && animation != nullptr && skeleton->num_joints != 0 &&
                       skeleton->joint_table != nullptr && animation->frames > 0;
    if (!there) {
        if (reported != nullptr && !*reported) {
            *reported = true;
            pc_log("[PC] room: %s has no skeleton or animation on the disc; drawn without it\n", kind);
        }
        return false;
    }
    // The prefix and the terminator leave 41 characters for the kind; a longer one is cut short.
    char name[48];
    std::snprintf(name, sizeof name, "room: %s", kind);
    return aMR_KindKeyframeFits(skeleton, animation, name);
}

void aMR_KindSkeletonDraw(Ftr_record* piece, Game_play* play, cKF_joint_before_proc before,
                          cKF_joint_after_proc after) {
    // Frame 10 uses matrix set 0 and frame 11 set 1, so building this frame's joints leaves the
    // previous frame's matrices intact.
    cKF_Si3_draw_R_SV(&play->game, &piece->keyframe, piece->joint_mtx[play->game.frame_counter & 1], before, after,
                      piece);
}

void aMR_KindLoadMatrix(Game_play* play) {
    Graph* g = play->game.graph;
    // When no matrix comes back the load is left out, and what follows draws under the matrix
    // already in force.
    TarnMtx* m = _Matrix_to_Mtx_new(g);
    if (m != nullptr) gfx_buf_append(gfx_buf_opaque(g), 0xDA380003, gfx_addr(m));
}
