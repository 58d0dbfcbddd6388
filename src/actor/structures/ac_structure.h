// actor/structures/: the structure actors (buildings, shop interiors,
// station, train); for now the structure actor's record as the game sees it.
//
// The structure manager's clip as the actor list calls it (clip slot 35).
#pragma once
#include "pc_types.h"

struct Actor;
struct Actor_dlftbl;
struct Game_play;

typedef void (*aSTR_FREE_OVERLAY_AREA_PROC)(Actor_dlftbl* row);
// One of 32 areas of 864 bytes; null when none is free.
typedef void* (*aSTR_GET_ACTOR_AREA_PROC)(void);
typedef void (*aSTR_FREE_ACTOR_AREA_PROC)(Actor* actor);

typedef struct Structure_clip {
    aSTR_FREE_OVERLAY_AREA_PROC free_overlay_area_proc;
    aSTR_GET_ACTOR_AREA_PROC get_actor_area_proc;
    aSTR_FREE_ACTOR_AREA_PROC free_actor_area_proc;
    // Makes the structure actor of an item number at a unit centre; on
    // success it writes 0xFFFF on that unit, so a later pass skips it.
    // Null or none: the caller tries again later.
    Actor* (*setupActor_proc)(Game_play* play, u16 item, s16 arg, f32 x, f32 z);
} Structure_clip;
