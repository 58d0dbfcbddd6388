// The event NPCs, until they are built: the plain town villager (row 113)
// is the engine's frame alone, forwarding every entry to the NPC clip.
#include "actor/villagers/ac_npc.h"
#include "actors/m_clip.h"

namespace {

const Npc_clip* npc_clip() { return static_cast<const Npc_clip*>(CLIP(CLIP_NPC)); }

void aNOR_actor_move(Actor* actor, Game_play* play) { npc_clip()->actor_move(actor, play); }
void aNOR_actor_draw(Actor* actor, Game_play* play) { npc_clip()->actor_draw(actor, play); }

const Npc_ct_data aNOR_ct_data = {aNOR_actor_move, aNOR_actor_draw, 1, nullptr, nullptr, nullptr, 0};

void aNOR_actor_ct(Actor* actor, Game_play* play) {
    const Npc_clip* clip = npc_clip();
    if (clip == nullptr) {
        Actor_delete(actor);
        return;
    }
    if (clip->actor_birth_check(actor, play) != 1) return;
    clip->actor_ct(actor, play, &aNOR_ct_data);
}
void aNOR_actor_dt(Actor* actor, Game_play* play) {
    if (const Npc_clip* clip = npc_clip()) clip->actor_dt(actor, play);
}
void aNOR_actor_save(Actor* actor, Game_play* play) {
    if (const Npc_clip* clip = npc_clip()) clip->actor_save(actor, play);
}
void aNOR_actor_init(Actor* actor, Game_play* play) { npc_clip()->actor_init(actor, play); }
void none_proc1(Actor*, Game_play*) {}

}  // namespace

__attribute__((weak)) Actor_profile actor_profile_113 = {
    aNPC_NORMAL_PROFILE, ACTOR_PART_NPC, 0, 0, 0, 3, {}, sizeof(Npc_actor),
    aNOR_actor_ct, aNOR_actor_dt, aNOR_actor_init, none_proc1, aNOR_actor_save,
};

// The ghost's reward lists come with the ghost: no item is drawn.
__attribute__((weak)) u16 aEGH_not_collect_get(void) { return 0; }
