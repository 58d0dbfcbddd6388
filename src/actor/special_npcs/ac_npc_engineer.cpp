// The locomotive's engineer.
#include "ac_npc_engineer.h"

#include "ac_npc_special.h"

#include "actors/m_actor.h"

namespace {
void none_proc(Actor*, Game_play*, s32) {}
void draw_none(Actor*, Game_play*) {}
}  // namespace

void aNEG_actor_ct(Actor* actor, Game_play* play) {
    static const Npc_ct_data ct = {aNEG_actor_move, aNEG_actor_draw, 5, nullptr, nullptr, nullptr, 0};
    // His schedule does nothing: he never thinks and never shows himself
    // through it.
    if (!aNS_actor_ct(actor, play, &ct, none_proc, true)) return;
    Npc_actor* npc = reinterpret_cast<Npc_actor*>(actor);
    npc->condition_flags = 0xFFFFFFFFu;
    npc->hide_request = 0;
    npc->greeting_timer = -1;
    actor->col_status.weight = 254;
    actor->shape_info.rot.y = 0x4000;
    actor->world.angle.y = 0x4000;
    npc->target_angle = 0x4000;
    npc->request_priority = 4;
    npc->request_act = 0;
    npc->request_type = 0;
}

void aNEG_actor_dt(Actor* actor, Game_play* play) { aNS_actor_dt(actor, play); }
void aNEG_actor_init(Actor* actor, Game_play* play) { aNS_actor_init(actor, play); }
void aNEG_actor_save(Actor* actor, Game_play* play) { aNS_actor_save(actor, play); }
void aNEG_actor_move(Actor* actor, Game_play* play) { aNS_move_plain(actor, play); }
void aNEG_actor_draw(Actor* actor, Game_play* play) { aNS_actor_draw(actor, play); }

// The profile names no NPC id: the engine's id table maps 0xD067 here.
Actor_profile actor_profile_29 = {
    aNEG_PROFILE_ID, ACTOR_PART_NPC, 0, 0x20000010, 0, 3, {}, sizeof(Npc_actor),
    aNEG_actor_ct,   aNEG_actor_dt,  aNEG_actor_init, draw_none, aNEG_actor_save,
};
