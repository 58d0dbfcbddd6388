// The snow-hut villager (profile 35): the event NPC frame with the engine's
// wander schedule, starting at the engine's start position, whose talks the
// quest manager runs entirely. Without the quest manager it cannot be
// spoken to.
#include "ac_ev_npc.h"
#include "services/m_lib.h"

#include "actor/quest/ac_quest_manager.h"
#include "actors/m_clip.h"

namespace {

const Quest_manager_clip* quests() { return static_cast<const Quest_manager_clip*>(CLIP(CLIP_QUEST_MANAGER)); }

void aKM0_talk_request(Actor* a, Game_play*) {
    if (const Quest_manager_clip* q = quests(); q != nullptr && q->talk_request_proc != nullptr) q->talk_request_proc(a);
}
s32 aKM0_talk_init(Actor* a, Game_play*) {
    const Quest_manager_clip* q = quests();
    return q != nullptr && q->talk_start_proc != nullptr ? q->talk_start_proc(a) : 0;
}
// A talk whose manager went is over.
s32 aKM0_talk_end_chk(Actor* a, Game_play*) {
    const Quest_manager_clip* q = quests();
    if (q == nullptr || q->talk_check_proc == nullptr) return 1;
    return q->talk_check_proc(a) == 1 ? 1 : 0;
}

void aKM0_actor_move(Actor* a, Game_play* play) { aEVN_actor_move(a, play); }
void aKM0_actor_draw(Actor* a, Game_play* play) { aEVN_actor_draw(a, play); }
const Npc_ct_data aKM0_ct_data = {aKM0_actor_move, aKM0_actor_draw, 3, aKM0_talk_request,
                                  aKM0_talk_init,  aKM0_talk_end_chk, 0};

void aKM0_actor_ct(Actor* a, Game_play* play) {
    if (!aEVN_actor_ct(a, play, &aKM0_ct_data, nullptr)) return;
    if (const Npc_clip* clip = aEVN_clip(); clip != nullptr && clip->set_start_pos != nullptr) clip->set_start_pos(a);
}
void aKM0_actor_dt(Actor* a, Game_play* play) { aEVN_actor_dt(a, play, -1); }
void aKM0_actor_save(Actor* a, Game_play* play) { aEVN_actor_save(a, play); }
void aKM0_actor_init(Actor* a, Game_play* play) { aEVN_actor_init(a, play); }

}  // namespace

Actor_profile actor_profile_35 = {
    35, ACTOR_PART_NPC, 0, 0, 0, 3, {}, sizeof(Npc_actor),
    aKM0_actor_ct, aKM0_actor_dt, aKM0_actor_init, none_proc1, aKM0_actor_save,
};
