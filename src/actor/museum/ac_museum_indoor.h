// The museum's indoor actor: in the insect room (scene 38) and the
// aquarium room (scene 39) the front wall between the camera and the room
// is drawn translucent and fades out while the camera is turned to look
// through it; in the insect room an obstructing model near the front fades
// the same way.
#pragma once
#include "actors/m_actor.h"
#include "frame/m_play.h"

#define MUSEUM_INDOOR_PROFILE 211

typedef struct Museum_Indoor_actor {
    Actor actor;
    f32 wall_alpha;  // 0..255
    s32 cull_index;  // row of the wall table for this scene, or -1
    f32 jama_alpha;  // 0..255
} Museum_Indoor_actor;

typedef struct aMI_cull_info {
    s32 scene;
    s32 fade_rule;
    Gfx* wall;
    f32 x_offset;
} aMI_cull_info;

extern const aMI_cull_info aMI_museum_indoor_cull_info[2];
extern Gfx rom_museum4_wall_model[], rom_museum5_wall_model[], rom_museum4_pp_jama_modelT[];

s32 aMI_GetThisSceneCullIndex(void);
void aMI_SetAlpha(Museum_Indoor_actor* actor, Game_play* play);
void aMI_AlphaToON(f32* alpha);
void aMI_AlphaToOFF(f32* alpha);
void Museum_Indoor_Actor_ct(Actor* actor, Game_play* play);
void Museum_Indoor_Actor_move(Actor* actor, Game_play* play);
void Museum_Indoor_Actor_draw(Actor* actor, Game_play* play);

extern Actor_profile actor_profile_211;
