// The town's ordinary villager (profile 113): the event NPC frame alone.
// It keeps the villager's own time table and talks as the engine's villagers
// do, through the quest manager.
#include "ac_ev_npc.h"
#include "services/m_lib.h"

namespace {

void aNOR_actor_move(Actor* actor, Game_play* play) { aEVN_actor_move(actor, play); }
void aNOR_actor_draw(Actor* actor, Game_play* play) { aEVN_actor_draw(actor, play); }

const Npc_ct_data aNOR_ct_data = {aNOR_actor_move, aNOR_actor_draw, 1, nullptr, nullptr, nullptr, 0};

void aNOR_actor_ct(Actor* actor, Game_play* play) { aEVN_actor_ct(actor, play, &aNOR_ct_data, nullptr); }
void aNOR_actor_dt(Actor* actor, Game_play* play) { aEVN_actor_dt(actor, play, -1); }
void aNOR_actor_save(Actor* actor, Game_play* play) { aEVN_actor_save(actor, play); }
void aNOR_actor_init(Actor* actor, Game_play* play) { aEVN_actor_init(actor, play); }

}  // namespace

Actor_profile actor_profile_113 = {
    113, ACTOR_PART_NPC, 0, 0, 0, 3, {}, sizeof(Npc_actor),
    aNOR_actor_ct, aNOR_actor_dt, aNOR_actor_init, none_proc1, aNOR_actor_save,
};
