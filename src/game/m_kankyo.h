// The environment of the play scene.
#pragma once
#include "pc_types.h"
#include "m_lights.h"

// Shares one electric light record between its users and declares the steps that set up and apply
// the scene's lighting. The environment types are used only through pointers here, so forward
// declarations are enough and the play scene's header is not pulled in.
struct Game_play;
struct Global_kankyo;
struct mEnv_base_light;

typedef struct mEnv_electric_light {
    f32 power;
    u8 color[3];
    s16 weather_now;
    s16 weather_next;
    f32 weather_rate;
    s16 switch_anim;
    s16 switch_anim_frame;
    s32 on_request;
    s32 off_request;
    f32 off_step;
    s16 torch;
    f32 staffroll_rate;
    f32 train_rate;
    f32 shadow_rate;
    f32 window_alpha;
    Light_list* room_light_node;
    Light_list* reserved_nodes[4];
    Light_data reserved_lights[4];
    s32 switch_status;
    f32 power_min;
    f32 diffuse_rate;
    s16 shadow_alpha_override;
    f32 room_light_factor;
    u8 room_shadow_alpha;
} mEnv_electric_light;

extern mEnv_electric_light l_mEnv_electric_light;
// Has nine entries, one more than the eight terms mEnv_term_of can report, so a term number plus
// one is still a valid index.
extern const s32 klight_chg_tim[9];

// The lighting term (0-7) of a second of the day and the fraction of it run.
void mEnv_term_of(s32 now, s32* term, f32* t);
void mEnv_SetBaseLight(Global_kankyo* kankyo);
void mEnv_MakeShadowInfo(Global_kankyo* kankyo);
void Global_kankyo_ct(Game_play* play, Global_kankyo* kankyo);
void Global_kankyo_set(Game_play* play, Global_kankyo* kankyo, Global_light* light);
