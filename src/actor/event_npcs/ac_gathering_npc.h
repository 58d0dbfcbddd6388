// The NPCs of the town's gatherings on the event NPC frame: the fireworks
// show's walkers and fan wavers (profiles 25, 26), the cherry-blossom
// party's sitters and walker (98, 100), the harvest festival's sitters and
// host (234, 235), the moon viewing's villagers (141, 142) and the pond's
// anglers (146). Each kind chooses its words by the looks of the villager
// it appears as, a drawn choice of three and, where several share a table,
// its index from its npc id (0, said once, for an id outside the table).
#pragma once
#include "ac_ev_npc.h"

#define aHNB1_FIRST_ID 0xD028
#define aHM0_FIRST_ID 0xD032
#define aHT0_FIRST_ID 0xD082
#define aTM1_FIRST_ID 0xD03F
#define aTR0_FIRST_ID 0xD049

// Fireworks.
struct HanabiNpc0_actor {
    EvNpc_actor ev;
    s16 default_angle;
};
struct HanabiNpc1_actor {
    EvNpc_actor ev;
    s16 spot_x, spot_z;  // 40 ahead of its place
    s32 index;
    u8 clap_se;
};

// Cherry blossoms.
struct HanamiNpc0_actor {
    EvNpc_actor ev;
    s32 index;
    u8 clap_se;
};
using HanamiNpc1_actor = EvNpc_actor;

// Harvest festival.
struct HarvestNpc0_actor {
    EvNpc_actor ev;
    s32 index;
    u8 clap_se;
};
using HarvestNpc1_actor = EvNpc_actor;
s32 aHT0_GetMyIdx(Actor* npc);
s16 aHT0_GetDefaultAngle(Actor* npc);
s16 aHT1_GetDefaultAngle(Actor* npc);

// Moon viewing.
using TukimiNpc0_actor = Npc_actor;
struct TukimiNpc1_actor {
    EvNpc_actor ev;
    s32 index;
};
#define aTM_EVENT 37

// The pond's anglers and the list of those present.
using TuriNpc0_actor = EvNpc_actor;
extern Actor* turiActorx[5];
extern s32 regist_cnt;
