// The ant (profile 195): insect kind 38 while it sits on the item that drew
// it. It offers itself to the net; netted, it becomes an insect record of
// kind 38 in the manager's last slot and fades; it fades too when its item
// goes.
#pragma once
#include "pc_types.h"
#include "actors/m_actor.h"

struct Game_play;
struct Ant_actor;

#define ANT_PROFILE 195

typedef void (*aANT_proc)(Ant_actor* ant, Game_play* play);

typedef struct Ant_actor {
    Actor actor;
    aANT_proc action_proc;
    s32 action;  // 0 wait, 1 caught, 2 disappear
    s32 alpha;
    Actor* caught_insect;
    s32 make_tries;
    u16* item;  // the item-layer entry of its unit, read again every frame
} Ant_actor;

extern Actor_profile Ant_Profile;

void aANT_setupAction(Ant_actor* ant, s32 action);
void aANT_actor_move(Actor* actor, Game_play* play);
