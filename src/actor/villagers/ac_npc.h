// actor/villagers/: the villagers, special characters and shop clerks built
// on the NPC engine; for now the NPC engine's clip record.
//
// The villager engine's clip as the actor list calls it (clip slot 16).
#pragma once
#include "pc_types.h"

struct Actor;
struct Actor_dlftbl;

// A villager's draw data; its second value is the object id of the model.
typedef struct aNPC_draw_data_c {
    s16 kind;
    s16 model_bank;
    u8 rest[60];
} aNPC_draw_data_c;

typedef void (*aNPC_FREE_OVERLAY_AREA_PROC)(Actor_dlftbl* row);
// One of nine class areas; null when the size is above 3,584 bytes or none is free.
typedef void* (*aNPC_GET_ACTOR_AREA_PROC)(u64 size, const char* name, s32 flag);
typedef void (*aNPC_FREE_ACTOR_AREA_PROC)(Actor* actor);
typedef void (*aNPC_DMA_DRAW_DATA_PROC)(aNPC_draw_data_c* out, u16 name);

typedef struct Npc_clip {
    aNPC_FREE_OVERLAY_AREA_PROC free_overlay_area_proc;
    aNPC_GET_ACTOR_AREA_PROC get_actor_area_proc;
    aNPC_FREE_ACTOR_AREA_PROC free_actor_area_proc;
    aNPC_DMA_DRAW_DATA_PROC dma_draw_data_proc;
} Npc_clip;
