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

extern Actor_profile Pellavine_Logo_Profile;
extern Actor_profile actor_profile_171;

s32 decide_next_scene_no(void);
void title_action_data_init_start_select(Game_play* play);
