// The NPC engine's actions: the request an NPC or the engine files for the
// frame, the action step that takes it, and the engine's own actions of both
// variants (waiting, walking, turning, greeting, doors and the short ones
// that only play an animation). The talk and the exchanges inside a talk are
// in ac_npc_talk.cpp.
#include "ac_npc.h"
#include "services/m_lib.h"

#include "actors/actor_neighbours.h"
#include "actors/m_clip.h"
#include "frame/m_play.h"
#include "player/m_player_lib.h"
#include "pc_main.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

bool aNPC_house_variant(void) {
    // The indoor variant's clip makes no NPCs.
    const Npc_clip* clip = static_cast<const Npc_clip*>(CLIP(CLIP_NPC));
    return clip != nullptr && clip->setupActor_proc == nullptr;
}

void aNPC_log_bad_index(const char* what, s32 index) {
    // Files write these indexes themselves: a bad one is reported once per kind.
    static bool logged_action, logged_think, logged_schedule;
    bool* flag = what[0] == 'a' ? &logged_action : what[0] == 't' ? &logged_think : &logged_schedule;
    if (*flag) return;
    *flag = true;
    pc_log("[PC] npc: %s %d is outside the table; refused\n", what, (int)index);
}

s32 aNPC_set_request_act(Npc_actor* npc, u8 priority, u8 act, u8 type, const Npc_request_data* data) {
    // The frame keeps its highest request; an equal one replaces it.
    if (priority < npc->request_priority) return 0;
    npc->request_priority = priority;
    npc->request_act = act;
    npc->request_type = type;
    if (data != nullptr) npc->request_data = *data;
    else std::memset(&npc->request_data, 0, sizeof(npc->request_data));
    return 1;
}

namespace {

Actor* resolve_act_obj(Npc_actor* npc, Game_play* play) {
    switch (npc->act_obj_kind) {
    case 1:
        return get_player_actor_withoutCheck(play);
    case 3:
        for (Actor* a = play->actor_info.list[ACTOR_PART_NPC].head; a != nullptr; a = a->next) {
            if (a->fg_name == npc->act_obj_id && a->move != nullptr) return a;
        }
        return nullptr;
    case 6:
    case 7:
    case 8:
        // A given actor, an insect or a fish shadow: the requester names it.
        return npc->act_obj;
    default:
        return nullptr;
    }
}

aNPC_table_proc* action_table(s32* count) {
    if (aNPC_house_variant()) {
        *count = aNPC_HOUSE_ACT_NUM;
        return aNPC_house_action_table;
    }
    *count = aNPC_FIELD_ACT_NUM;
    return aNPC_action_table;
}

void run_action(Npc_actor* npc, Game_play* play, s32 phase) {
    s32 count;
    aNPC_table_proc* table = action_table(&count);
    if (npc->action >= count) return;
    if (table[npc->action] != nullptr) table[npc->action](npc, play, phase);
}

}  // namespace

void aNPC_action_step(Npc_actor* npc, Game_play* play) {
    if (npc->request_priority != 0 && npc->request_priority >= npc->action_priority) {
        s32 count;
        action_table(&count);
        // Taken now: a request an action files while it starts or ends is
        // for the next frame.
        const u8 request_priority = npc->request_priority;
        npc->request_priority = 0;
        if (npc->request_act >= count) {
            aNPC_log_bad_index("action", npc->request_act);
        } else {
            const u8 kind = npc->act_obj_kind;
            const u16 id = npc->act_obj_id;
            npc->prev_action = npc->action;
            npc->prev_action_step = npc->action_step;
            npc->action_priority = request_priority;
            npc->action = npc->request_act;
            npc->action_type = npc->request_type;
            npc->action_data = npc->request_data;
            npc->action_changed = 1;
            run_action(npc, play, 1);
            if (npc->act_obj_kind != kind || npc->act_obj_id != id || npc->act_obj == nullptr)
                npc->act_obj = resolve_act_obj(npc, play);
            // A running action asked for again only takes the new data; one
            // that has ended starts afresh.
            if (npc->action != npc->prev_action || npc->prev_action_step == 255) {
                npc->action_step = 0;
                npc->action_timer = 0;
                npc->action_sub = 0;
                run_action(npc, play, 0);
            }
        }
    } else {
        npc->request_priority = 0;
    }
    if (npc->action != 255 && npc->action_step != 255) run_action(npc, play, 2);
    if (npc->action_step == 255) npc->action_priority = 0;
}

// ---- helpers of the actions ------------------------------------------------------

namespace {

f32 stop_distance(const Npc_actor* npc) {
    return npc->action_data.stop_dist > 0 ? (f32)npc->action_data.stop_dist : 72.0f;
}

void take_object(Npc_actor* npc) {
    npc->act_obj_kind = npc->action_data.kind;
    npc->act_obj_id = npc->action_data.id;
}

void stand(Npc_actor* npc) { npc->speed_target = 0.0f; }

bool facing(const Npc_actor* npc) {
    const s16 diff = (s16)(npc->actor.world.angle.y - npc->target_angle);
    return std::abs((s32)diff) < 0x100;
}

void face_point(Npc_actor* npc, f32 x, f32 z) {
    const xyz_t to = {x, 0.0f, z};
    npc->target_angle = search_position_angleY(&npc->actor.world.position, &to);
}

// Counts one loop of the animation: a one-shot animation is started again.
// Without a model the loop is a fixed number of frames.
bool anime_loop_done(Npc_actor* npc, s32 animation) {
    if (!npc->has_model) {
        if (++npc->action_timer < 60) return false;
        npc->action_timer = 0;
        return true;
    }
    if (npc->anime_state == 0) return false;
    if (npc->anime_state == 1) {
        npc->anime_no = -1;
        aNPC_Animation_init(&npc->actor, animation, 0);
    }
    return true;
}

// ---- wait ----
void act_wait(Npc_actor* npc, Game_play* play, s32 phase) {
    switch (phase) {
    case 1:
        take_object(npc);
        return;
    case 0:
        stand(npc);
        npc->turn_step = 0x400;
        aNPC_Animation_init(&npc->actor, 22, 0);
        return;
    default:
        // Type 2 with the player as its object keeps looking at the player.
        if (npc->action_type == 2 && npc->act_obj != nullptr)
            aNPC_set_head_request(&npc->actor, 1, 0, npc->act_obj, nullptr);
        if (npc->wait_loops == 0) return;  // waits until something else is asked for
        if (anime_loop_done(npc, 22) && --npc->wait_loops == 0) npc->action_step = 255;
        (void)play;
        return;
    }
}

// ---- walk and run: type 0 move, 1 avoid move, 2 search move, 3 to a point ----
enum { WALK_GIVE_UP = 1800 };  // frames a walk may take before it is given up

void walk_common(Npc_actor* npc, s32 phase, bool run) {
    switch (phase) {
    case 1:
        take_object(npc);
        if (npc->action_type != 2) aNPC_set_dst_pos(&npc->actor, npc->action_data.x, npc->action_data.z);
        return;
    case 0:
        npc->speed_target = run ? 3.0f : 1.5f;
        npc->speed_accel = 0.1f;
        npc->speed_decel = 0.3f;
        npc->turn_step = run ? 0x800 : 0x400;
        aNPC_Animation_init(&npc->actor, run ? 0 : 1, 0);
        return;
    default: {
        f32 x = npc->dst_x, z = npc->dst_z;
        if (npc->action_type == 2) {
            if (npc->act_obj == nullptr) {
                stand(npc);
                npc->action_step = 255;
                return;
            }
            x = npc->act_obj->world.position.x;
            z = npc->act_obj->world.position.z;
        }
        const f32 dx = x - npc->actor.world.position.x;
        const f32 dz = z - npc->actor.world.position.z;
        const f32 dist = std::sqrt(dx * dx + dz * dz);
        if (dist <= stop_distance(npc) || ++npc->action_timer > WALK_GIVE_UP) {
            stand(npc);
            npc->action_step = 255;
            return;
        }
        face_point(npc, x, z);
        // Close by, a walker heads straight in rather than circling the point.
        if (dist < 40.0f) npc->actor.world.angle.y = npc->target_angle;
        return;
    }
    }
}
void act_walk(Npc_actor* npc, Game_play*, s32 phase) { walk_common(npc, phase, false); }
void act_run(Npc_actor* npc, Game_play*, s32 phase) { walk_common(npc, phase, true); }

// ---- turn: type 0 to target_angle, type 3 toward the request's point ----
void act_turn(Npc_actor* npc, Game_play*, s32 phase) {
    switch (phase) {
    case 1:
        take_object(npc);
        if (npc->action_type == 3) face_point(npc, npc->action_data.x, npc->action_data.z);
        return;
    case 0:
        stand(npc);
        npc->turn_step = 0x800;
        aNPC_Animation_init(&npc->actor, 22, 0);
        return;
    default:
        if (facing(npc)) npc->action_step = 255;
        return;
    }
}

// ---- search turn: toward the action's object ----
void act_search_turn(Npc_actor* npc, Game_play*, s32 phase) {
    switch (phase) {
    case 1:
        take_object(npc);
        return;
    case 0:
        stand(npc);
        npc->turn_step = 0x800;
        return;
    default:
        if (npc->act_obj == nullptr) {
            npc->action_step = 255;
            return;
        }
        face_point(npc, npc->act_obj->world.position.x, npc->act_obj->world.position.z);
        if (facing(npc)) npc->action_step = 255;
        return;
    }
}

// ---- greeting and saying hello: a turn to the object and a short wait ----
void turn_and_wait(Npc_actor* npc, s32 phase, s32 frames, s32 animation) {
    switch (phase) {
    case 1:
        take_object(npc);
        return;
    case 0:
        stand(npc);
        npc->turn_step = 0x800;
        aNPC_Animation_init(&npc->actor, animation, 0);
        return;
    default:
        if (npc->act_obj != nullptr)
            face_point(npc, npc->act_obj->world.position.x, npc->act_obj->world.position.z);
        if (++npc->action_timer >= frames) npc->action_step = 255;
        return;
    }
}
void act_greeting(Npc_actor* npc, Game_play*, s32 phase) { turn_and_wait(npc, phase, 60, 22); }
void act_say_hello(Npc_actor* npc, Game_play*, s32 phase) { turn_and_wait(npc, phase, 90, 23); }

// ---- actions that only play an animation once (chasing insects, the
// umbrella, music, reactions, clapping, goodbye, taking out and putting away) ----
void act_short(Npc_actor* npc, Game_play*, s32 phase) {
    switch (phase) {
    case 1:
        take_object(npc);
        return;
    case 0:
        stand(npc);
        aNPC_Animation_init(&npc->actor, 22, 0);
        return;
    default:
        if (anime_loop_done(npc, 22)) npc->action_step = 255;
        return;
    }
}

// ---- pitfall and climbing out ----
void timed(Npc_actor* npc, s32 phase, s32 frames) {
    switch (phase) {
    case 1:
        return;
    case 0:
        stand(npc);
        aNPC_Animation_init(&npc->actor, 22, 0);
        return;
    default:
        if (++npc->action_timer >= frames) npc->action_step = 255;
        return;
    }
}
void act_pitfall(Npc_actor* npc, Game_play*, s32 phase) { timed(npc, phase, 120); }
void act_revive(Npc_actor* npc, Game_play*, s32 phase) { timed(npc, phase, 60); }

// ---- into and out of the house: a door request, then hidden or shown ----
// The door may never take the request (no house, a busy door): after a
// bounded wait the NPC goes on without it.
void door_action(Npc_actor* npc, Game_play* play, s32 phase, s32 value) {
    switch (phase) {
    case 1:
        return;
    case 0:
        stand(npc);
        return;
    default:
        if (npc->action_sub == 0) {
            if (aNPC_request_house(&npc->actor, play, value) == 1) {
                npc->action_sub = 1;
            } else if (++npc->action_timer >= aNPC_DOOR_WAIT_MAX) {
                static bool logged;
                if (!logged)
                    pc_log("[PC] npc: no door took the %s request of %04x; going on\n", value == 1 ? "in" : "out",
                           (unsigned)npc->actor.fg_name);
                logged = true;
                npc->action_sub = 1;
            }
            return;
        }
        npc->hide_request = value == 1 ? 1 : 0;
        npc->action_step = 255;
        return;
    }
}
void act_into_house(Npc_actor* npc, Game_play* play, s32 phase) { door_action(npc, play, phase, 1); }
void act_leave_house(Npc_actor* npc, Game_play* play, s32 phase) { door_action(npc, play, phase, 2); }

// ---- the NPC's own action ----
void act_special(Npc_actor* npc, Game_play* play, s32 phase) {
    if (npc->special_act_proc != nullptr) npc->special_act_proc(&npc->actor, play, phase);
}

}  // namespace

// The talk, the hand-over and the exchanges live with the talk.
void aNPC_act_talk(Npc_actor* npc, Game_play* play, s32 phase);
void aNPC_act_hand_over(Npc_actor* npc, Game_play* play, s32 phase);
void aNPC_act_get(Npc_actor* npc, Game_play* play, s32 phase);
void aNPC_act_contract(Npc_actor* npc, Game_play* play, s32 phase);
void aNPC_act_contract_keep(Npc_actor* npc, Game_play* play, s32 phase);
void aNPC_act_not_contract(Npc_actor* npc, Game_play* play, s32 phase);

aNPC_table_proc aNPC_action_table[aNPC_FIELD_ACT_NUM] = {
    act_wait,         // 0
    act_walk,         // 1
    act_run,          // 2
    act_turn,         // 3
    act_search_turn,  // 4
    act_short,        // 5 chase an insect
    act_short,        // 6 chase an insect
    act_greeting,     // 7
    aNPC_act_talk,    // 8
    act_into_house,   // 9
    act_leave_house,  // 10
    act_short,        // 11 open the umbrella
    act_short,        // 12 close it
    act_short,        // 13 play music
    aNPC_act_talk,    // 14
    act_short,        // 15 react to a tool
    act_short,        // 16 clap
    act_say_hello,    // 17
    act_short,        // 18 drink and say goodbye
    aNPC_act_hand_over,  // 19
    aNPC_act_get,     // 20
    aNPC_act_get,     // 21
    act_pitfall,      // 22
    act_revive,       // 23
    act_special,      // 24
};

aNPC_table_proc aNPC_house_action_table[aNPC_HOUSE_ACT_NUM] = {
    act_wait,                // 0
    act_walk,                // 1
    act_walk,                // 2
    act_turn,                // 3
    act_search_turn,         // 4
    aNPC_act_talk,           // 5
    act_short,               // 6 take out
    act_short,               // 7 put away
    act_short,               // 8 play music
    aNPC_act_talk,           // 9
    aNPC_act_hand_over,      // 10
    aNPC_act_get,            // 11
    aNPC_act_contract,       // 12
    aNPC_act_contract_keep,  // 13
    aNPC_act_not_contract,   // 14
    aNPC_act_get,            // 15
    act_special,             // 16
};
