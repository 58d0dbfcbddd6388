// The Dokutu visitor (profile 179, NPC id 0xD06C): wanders the town and
// answers every talk with one message. Leaving the scene keeps its place in
// its NPC list entry instead of the engine's save.
#include "ac_ev_npc.h"

#include "camera_events/m_demo.h"
#include "villagers/m_npc_house.h"

namespace {

constexpr s32 kMsg = 12614;

void aEVD_set_talk_info(Actor*) { mDemo_Set_msg_num(kMsg); }
void aEVD_talk_request(Actor* a, Game_play*) { mDemo_Request(mDemo_TYPE_TALK, a, aEVD_set_talk_info); }
s32 aEVD_talk_init(Actor*, Game_play*) {
    mDemo_Set_ListenAble();
    return 1;
}
s32 aEVD_talk_end_chk(Actor* a, Game_play*) { return mDemo_Check(mDemo_TYPE_TALK, a) ? 0 : 1; }

void aEVD_actor_move(Actor* a, Game_play* play) { aEVN_actor_move(a, play); }
void aEVD_actor_draw(Actor* a, Game_play* play) { aEVN_actor_draw(a, play); }
const Npc_ct_data aEVD_ct_data = {aEVD_actor_move, aEVD_actor_draw, 3, aEVD_talk_request,
                                  aEVD_talk_init,  aEVD_talk_end_chk, 0};

void aEVD_actor_ct(Actor* a, Game_play* play) { aEVN_actor_ct(a, play, &aEVD_ct_data, nullptr); }
void aEVD_actor_dt(Actor* a, Game_play* play) { aEVN_actor_dt(a, play, -1); }
void aEVD_actor_save(Actor* a, Game_play*) { mNpc_RenewalSetNpc(a); }
void aEVD_actor_init(Actor* a, Game_play* play) { aEVN_actor_init(a, play); }

}  // namespace

Actor_profile actor_profile_179 = {
    179, ACTOR_PART_NPC, 0, 0, 0xD06C, 3, {}, sizeof(Npc_actor),
    aEVD_actor_ct, aEVD_actor_dt, aEVD_actor_init, none_proc2, aEVD_actor_save,
};
