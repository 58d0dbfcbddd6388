// actor/title/: the title sequence's actors (the title logo).
//
// The title-logo actor (profile 171) of the title-demo scene.
#pragma once
#include "pc_types.h"
#include "actors/m_actor.h"

struct Game_play;

typedef struct Pellavine_Logo_actor {
    Actor actor;
    s32 action;        // state 0-9
    void* process;     // the state's per-frame function
    s32 timer;
    s32 letter_count;  // title letters shown, 0-6
    f32 letter_angle[6];
    f32 letter_speed[6];
    s32 mark_opacity;
    f32 caption_opacity;
    s16 blink_phase;
    u8 bounced;
    s32 colour_index;
    f32 marker_x;      // during the wobble: the stretch
    f32 marker_speed;  // during the wobble: the stretch speed
    f32 wobble_target;
    f32 scale_x, scale_y;
} Pellavine_Logo_actor;

// The logo's pictures, which the disc fills. Each list has room for
// aAL_MODEL_GFX commands (a longer one calls into the disc's shared list
// store). The letters' back and face models: letters 0-5, then the sixth
// letter's variant that carries the edition marker; the marker's back, face
// and point models; the trademark symbol and the notice line; the
// press-start caption's three 64 x 16 intensity-alpha textures.
enum {
    aAL_MODEL_GFX = 32,
    aAL_LETTER_MODELS = 7,
    aAL_MARKER_MODELS = 3,
    aAL_MARK_MODELS = 2,
    aAL_CAPTION_TEXTURES = 3,
    aAL_CAPTION_TEXTURE_BYTES = 64 * 16,
};
extern Gfx aAL_logo_dl[aAL_LETTER_MODELS][aAL_MODEL_GFX];
extern Gfx aAL_logo_dl2[aAL_LETTER_MODELS][aAL_MODEL_GFX];
extern Gfx aAL_marker_model_data[aAL_MARKER_MODELS][aAL_MODEL_GFX];
extern Gfx aAL_mark_model_data[aAL_MARK_MODELS][aAL_MODEL_GFX];
extern u8 aAL_press_start_tex[aAL_CAPTION_TEXTURES][aAL_CAPTION_TEXTURE_BYTES];

extern Actor_profile Pellavine_Logo_Profile;
extern Actor_profile actor_profile_171;

s32 decide_next_scene_no(void);
void title_action_data_init_start_select(Game_play* play);
