// The reset demo: after a quit without saving, the scolding character pops
// out of the ground on the next start. This invisible control actor picks
// his appearance by the player's offences, makes him, keeps the player in
// the block and out of the menus while he is there, lights the lamp on his
// helmet at night and clears the call flag once he has gone. It announces
// itself in demo slot 41 with kind 5.
#pragma once
#include "actors/m_actor.h"
#include "camera_events/m_demo.h"
#include "frame/m_lights.h"

struct Game_play;
struct Reset_Demo_actor;

#define aRSD_PROFILE_ID 207
#define aRSD_DEMO_KIND 5
#define aRSD_VISIT_NUM 11
#define aRSD_BLOCK_X 3
#define aRSD_BLOCK_Z 2
#define aRSD_DAY_START 18000  // 5:00
#define aRSD_DAY_END 68400    // 19:00
#define aRSD_LAMP_RADIUS 92

enum {
    aRSD_ACT_FIRST_SET,
    aRSD_ACT_RETIRE_NPC_WAIT,
    aRSD_ACT_NUM,
};

typedef void (*aRSD_PROC)(Reset_Demo_actor* demo, Game_play* play);

struct Reset_Demo_actor {
    Actor actor;
    s32 action;
    aRSD_PROC process;
    u16 lamp_wanted;  // the character sets 1 while his lamp should shine
    u16 npc_name;
    Actor* npc;  // the character clears it when he goes
    Light_data lamp;
    Light_list* lamp_node;
    Demo_clip clip;
};

// The appearances by visit number - 1.
extern const u16 aRSD_majin_name[aRSD_VISIT_NUM];

// The visit number of a reset count and the count the record keeps.
s32 aRSD_visit_number(u8* reset_count);
// The helmet lamp's place for a head pitch a and yaw b at pos.
void aRSD_lamp_position(const xyz_t* pos, s16 a, s16 b, s16 out[3]);
// Whether the time of day is daytime for the lamp (off).
s32 aRSD_daytime(s32 now_sec);

// Forbids (1) or allows (0) walking into the next block; the player
// library's by default.
extern void (*aRSD_set_unable_wade)(s32 flag);

void aRSD_setupAction(Reset_Demo_actor* demo, Game_play* play, s32 action);
void aRSD_set_point_light(Reset_Demo_actor* demo, Game_play* play);

extern Actor_profile actor_profile_207;
