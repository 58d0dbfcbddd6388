/*
 * Forwards an effect request unchanged to the effect clip, testing the clip and its procedure on
 * each call, so callers need no check of their own.
 */
#include "ac_field_effect.h"

#include "actors/m_clip.h"
#include "effect/ef_effect_control.h"
#include "frame/m_play.h"

void aFE_make_effect(s32 kind, xyz_t pos, s32 priority, s16 angle, Game_play* play, u16 name, s16 arg0, s16 arg1) {
    Effect_clip* ef = static_cast<Effect_clip*>(CLIP(CLIP_EFFECT));
    if (ef != nullptr && ef->effect_make_proc != nullptr)
        ef->effect_make_proc(kind, pos, priority, angle, &play->game, name, arg0, arg1);
}
