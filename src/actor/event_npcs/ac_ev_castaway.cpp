// The castaway at sea (see ac_ev_castaway.h): every engine step but the
// vertical motion is off; he bobs 4 either side of 4 above his home height.
#include "ac_ev_castaway.h"
#include "ac_ev_npc.h"

#include "frame/m_common_data.h"
#include "services/m_lib.h"

namespace {

Ev_Castaway_actor* of(Actor* a) { return reinterpret_cast<Ev_Castaway_actor*>(a); }

constexpr s32 kFloatAnime = 119;
constexpr s16 kFacing = 0x3060;

void aECST_schedule_proc(Actor* a, Game_play*, s32 phase) {
    if (phase == 0) return;
    Npc_actor* npc = &of(a)->npc;
    if (npc->anime_no == kFloatAnime) return;
    if (const Npc_clip* clip = aEVN_clip(); clip != nullptr && clip->Animation_init != nullptr)
        clip->Animation_init(a, kFloatAnime, 0);
}

void aECST_actor_move(Actor* a, Game_play* play) {
    Ev_Castaway_actor* c = of(a);
    c->bob_phase = static_cast<s16>(c->bob_phase + 0x200);
    a->velocity.y = aECST_bob_speed(c);
    aEVN_actor_move(a, play);
}
void aECST_actor_draw(Actor* a, Game_play* play) { aEVN_actor_draw(a, play); }
const Npc_ct_data aECST_ct_data = {aECST_actor_move, aECST_actor_draw, 5, nullptr, nullptr, nullptr, 0};

void aECST_actor_ct(Actor* a, Game_play* play) {
    if (!aEVN_actor_ct(a, play, &aECST_ct_data, aECST_schedule_proc)) return;
    Npc_actor* npc = &of(a)->npc;
    npc->condition_flags = 0xFFFFFFFBu;
    npc->hide_request = 0;
    npc->greeting_timer = -1;
    common_data.event.once_flags |= aECST_ONCE_FLAG;
    a->col_status.weight = MASSTYPE_HEAVY;
    a->gravity = 0.0f;
    a->max_fall_speed = 0.0f;
    a->shape_info.rot.y = kFacing;
    a->world.angle.y = kFacing;
    npc->target_angle = kFacing;
    a->world.position = {3580.0f, 0.0f, 4670.0f};
    a->home.position = a->world.position;
}
void aECST_actor_dt(Actor* a, Game_play* play) { aEVN_actor_dt(a, play, -1); }
void aECST_actor_save(Actor* a, Game_play* play) { aEVN_actor_save(a, play); }
void aECST_actor_init(Actor* a, Game_play* play) { aEVN_actor_init(a, play); }

}  // namespace

f32 aECST_bob_speed(const Ev_Castaway_actor* c) {
    const Actor& a = c->npc.actor;
    return a.home.position.y + 4.0f + 4.0f * sin_s(c->bob_phase) - a.world.position.y;
}

Actor_profile actor_profile_228 = {
    aECST_SEA_PROFILE, ACTOR_PART_NPC, 0, 0x20000010, aECST_SEA_NPC_ID, 3, {}, sizeof(Ev_Castaway_actor),
    aECST_actor_ct, aECST_actor_dt, aECST_actor_init, none_proc2, aECST_actor_save,
};
