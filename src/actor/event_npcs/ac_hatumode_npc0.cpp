// The new-year shrine visitors (profile 152): four villagers, the leader
// 0xD058 and the three ids after it, who visit the shrine as a group. The
// shrine control (actor/event_ctrl/ac_hatumode_control) hands each visitor
// its steps; the visitor runs the step's procedure, keeps the shrine's
// saved area (1, 7) and leaves with its leader.
//
// Without a saved area (every one taken) there is nothing to keep the visit
// in: the visitors stand where they were made and cannot be spoken to.
#include "ac_ev_npc.h"
#include "services/m_lib.h"

#include "actor/event_ctrl/ac_hatumode_control.h"
#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "collision/m_collision_bg.h"
#include "effect/ef_effect_control.h"
#include "field/m_field_services.h"
#include "frame/m_play.h"
#include "pc_main.h"
#include "player/m_player_lib.h"
#include "villagers/m_npc_house.h"
#include "villagers/m_npc_name.h"

namespace {

using Visitor = Hatumode_npc_actor;

constexpr u16 kLeader = aHTC_LEADER_ID;
constexpr s32 kMsgBase[6] = {7679, 7697, 7661, 7715, 7733, 7751};
// Both tables are read by visitor index in aHN0_ready2. Their first entries, 5 and 4, are the same
// values aHN0_ready1 writes directly.
constexpr u8 kRouteStart[aHTC_VISITOR_NUM] = {5, 4, 9, 3};
constexpr u8 kFirstStep[aHTC_VISITOR_NUM] = {4, 27, 27, 20};
constexpr u8 kStepAside = 33;
constexpr u8 kAfterPrayer = 43;
constexpr s32 kOfferingEffect = 118;
constexpr s16 kPipeRadius = 20;
constexpr f32 kLeaderCullRadius = 800.0f;
enum { kActWait = 0, kActWalk = 2, kActTurn = 3 };

Visitor* vis(Actor* a) { return reinterpret_cast<Visitor*>(a); }
Hatumode_Control_clip* control() { return static_cast<Hatumode_Control_clip*>(CLIP(CLIP_HATUMODE)); }
s32 index_of(const Actor* a) { return aHTC_visitor_index(a->fg_name); }
bool is_leader(const Actor* a) { return a->fg_name == kLeader; }

// Never reset, so the message is logged once per run however many visits find no area.
bool l_told_no_area = false;
void tell_no_area() {
    if (l_told_no_area) return;
    l_told_no_area = true;
    pc_log("[PC] shrine visit: no saved event area is free; the visitors stand\n");
}

void set_think(Visitor* v, Game_play* play, u8 step);

// ---- talk ----

void set_norm_talk_info(Actor* a) {
    // Without the control no message number is set here. The 1 marks an ordinary talk and the 0
    // below a forced one.
    if (Hatumode_Control_clip* c = control(); c != nullptr && c->talk_info_proc != nullptr) c->talk_info_proc(a, 1);
}
void set_force_talk_info(Actor* a) {
    if (Hatumode_Control_clip* c = control(); c != nullptr && c->talk_info_proc != nullptr) c->talk_info_proc(a, 0);
}
// A step change swallows the first request after it.
void aHN0_norm_talk_request(Actor* a, Game_play*) {
    Visitor* v = vis(a);
    if (v->skip_talk != 0) {
        v->skip_talk = 0;
        return;
    }
    mDemo_Request(mDemo_TYPE_TALK, a, set_norm_talk_info);
}
void aHN0_force_talk_request(Actor* a, Game_play*) {
    Visitor* v = vis(a);
    if (v->skip_talk != 0) {
        v->skip_talk = 0;
        return;
    }
    mDemo_Request(mDemo_TYPE_SPEAK, a, set_force_talk_info);
}
// Indexed by the kind that the control's think_init_proc returns: 0 for no talk, 1 for a talk the
// player starts, 2 for one the visitor starts.
const aNPC_actor_proc kTalkRequest[3] = {aEVN_no_talk_request, aHN0_norm_talk_request, aHN0_force_talk_request};

s32 aHN0_talk_init(Actor* a, Game_play*) {
    // No further request goes out while the talk runs. The set_think call at the end of the talk
    // puts in the procedure that suits the new step.
    vis(a)->npc.talk_request_proc = aEVN_no_talk_request;
    mDemo_Set_ListenAble();
    mDemo_Start(a);
    return 1;
}

s32 aHN0_talk_end_chk(Actor* a, Game_play* play) {
    Visitor* v = vis(a);
    // Runs before the check, so it is also called once more on the call that finds the talk over,
    // and only then is after_talk_step read.
    if (v->talk_process != nullptr) v->talk_process(a, play);
    if (mDemo_Check(mDemo_TYPE_TALK, a) || mDemo_Check(mDemo_TYPE_SPEAK, a)) return 0;
    set_think(v, play, v->after_talk_step);
    return 1;
}

// ---- steps ----

void set_think(Visitor* v, Game_play* play, u8 step) {
    // The control is handed only the actor and the play, so the step has to be stored before
    // think_init_proc is called.
    v->step = step;
    Hatumode_Control_clip* c = control();
    if (c != nullptr && c->think_init_proc != nullptr) {
        const s32 kind = c->think_init_proc(&v->npc.actor, play);
        // A kind outside 0 to 2 counts as 0, which keeps the visitor silent.
        v->npc.talk_request_proc = kTalkRequest[kind >= 0 && kind <= 2 ? kind : 0];
    } else {
        v->npc.talk_request_proc = aEVN_no_talk_request;
        // With no control to set the step up, the visitor goes back to birth. That procedure does
        // nothing while the control is absent and starts the visit from the beginning once it is
        // there.
        v->proc_idx = aHTC_PROC_BIRTH;
    }
    v->skip_talk = 1;
}
void next(Visitor* v, Game_play* play) { set_think(v, play, static_cast<u8>(v->step + 1)); }
void step_aside(Visitor* v, Game_play* play) {
    // Coming back leads to the step before the interrupted wait, not to the wait itself: a walk
    // broken off in step 5 resumes at step 4. The caller's step must therefore be at least 1.
    v->return_step = static_cast<u8>(v->step - 1);
    set_think(v, play, kStepAside);
}

// The signal bit the control raises for a visitor waiting in this step.
u16 signal_bit(u8 step, s32 index) {
    // Visitors of the same parity share a bit. In step 13 an odd index waits for 4 and an even one
    // for 8. A step without a signal gives 0, which aHN0_flag2_wait treats as nothing to wait for
    // and stays put.
    const bool odd = (index & 1) != 0;
    switch (step) {
        case 3: return odd ? 2 : 1;
        case 13: return odd ? 4 : 8;
        case 28: return odd ? 16 : 32;
        default: return 0;
    }
}

void aHN0_none(Visitor*, Game_play*) {}
void aHN0_birth(Visitor* v, Game_play* play) {
    Hatumode_Control_clip* c = control();
    if (c == nullptr) return;
    if (c->set_start_proc != nullptr) v->route_pos = static_cast<u8>(c->set_start_proc(&v->npc.actor));
    Actor* a = &v->npc.actor;
    // 0x8000 is half a turn, -32768 as an s16. Setting all three angles keeps the visitor from
    // turning on arrival.
    a->shape_info.rot.y = a->world.angle.y = v->npc.target_angle = static_cast<s16>(0x8000);
    set_think(v, play, is_leader(a) ? 0 : 1);
}
void aHN0_ready1(Visitor* v, Game_play* play) {
    aHTC_area* area = aHTC_get_area();
    if (area == nullptr) return;
    // State 1 here means the area was found from a former visit, with its centre still good. A
    // fresh area has state 0 and needs the shrine's position first.
    if (area->state != 1) {
        s16 pos[3] = {0, 0, 0};
        if (!mFI_SetOyasiroPos(pos)) return;  // tried again next frame
        area->centre_x = pos[0];
        area->centre_z = pos[1];
    }
    // This is what releases the visitors held in aHN0_ready2, so it comes after the centre is
    // filled in.
    area->state = 1;
    area->box_visitor = 0;
    v->route_pos = 5;
    set_think(v, play, 4);
}
void aHN0_ready2(Visitor* v, Game_play* play) {
    aHTC_area* area = aHTC_get_area();
    if (area == nullptr || area->state != 1) return;
    v->npc.actor.flags |= ACTOR_STATE_NO_MOVE_WHILE_CULLED;
    const s32 i = index_of(&v->npc.actor);
    v->route_pos = kRouteStart[i];
    set_think(v, play, kFirstStep[i]);
}
void aHN0_turn_next(Visitor* v, Game_play* play) {
    // The think procedure calls a step during an action only once that action has ended, so seeing
    // kActTurn here means the turn is finished.
    if (v->npc.action == kActTurn) next(v, play);
}
void aHN0_flag2_wait(Visitor* v, Game_play* play) {
    aHTC_area* area = aHTC_get_area();
    const u16 bit = signal_bit(v->step, index_of(&v->npc.actor));
    if (area == nullptr || bit == 0 || (area->signals & bit) == 0) return;
    // The signal is used up by the visitor that sees it: signals of 5 with bit 4 leave 1. A second
    // wait needs the control to raise it again.
    area->signals &= static_cast<u16>(~bit);
    // After a prayer, step 28 leads to 43 instead of 29. The flag is lowered at once so that it
    // diverts only one wait.
    if (v->step == 28 && (area->flags & aHTC_FLAG_PRAYED) != 0) {
        area->flags &= static_cast<u16>(~aHTC_FLAG_PRAYED);
        set_think(v, play, kAfterPrayer);
    } else {
        next(v, play);
    }
}
void aHN0_anime_wait(Visitor* v, Game_play* play) {
    if (v->npc.anime_state == 1) next(v, play);
}
void aHN0_anime_wait_saisen(Visitor* v, Game_play* play) {
    if (v->npc.anime_state == 1) {
        next(v, play);
        return;
    }
    const cKF_FrameControl& fc = v->npc.body_skeleton.frame_ctrl;
    // True on the one call in which the animation passes frame 33, so the effect is made once. At
    // speed 0.5, frame 33.2 came from 32.7 and passes; the next, 33.7, came from 33.2 and does
    // not.
    if (fc.current >= 33.0f && fc.current - fc.speed < 33.0f) {
        auto* ec = static_cast<Effect_clip*>(CLIP(CLIP_EFFECT));
        if (ec != nullptr && ec->effect_make_proc != nullptr) {
            Actor* a = &v->npc.actor;
            ec->effect_make_proc(kOfferingEffect, a->world.position, 1, a->shape_info.rot.y, &play->game,
                                 a->fg_name, 0, 0);
        }
    }
}
void aHN0_timer_wait(Visitor* v, Game_play* play) {
    // Counts down before testing, so a timer of 3 moves on at the third call and one of 0 at the
    // first.
    if (v->timer > 0) v->timer--;
    if (v->timer <= 0) next(v, play);
}
void aHN0_move_wait(Visitor* v, Game_play* play) {
    Npc_actor* npc = &v->npc;
    if (npc->action == kActWalk && npc->action_step == aEVN_ACTION_ENDED) {
        next(v, play);
        // Written after next(), so the visitor stands immovable at the end of the walk whatever
        // weight the new step's setup left.
        npc->actor.col_status.weight = MASSTYPE_IMMOVABLE;
    } else if (static_cast<s32>(npc->dst_x) != v->dst_x || static_cast<s32>(npc->dst_z) != v->dst_z) {
        step_aside(v, play);
    }
}
void aHN0_move_bf(Visitor* v, Game_play* play) {
    // The destination is given again on each call until talk_area is back to 0; then the step
    // stored by step_aside is resumed.
    if (const Npc_clip* c = aEVN_clip(); c != nullptr && c->set_dst_pos != nullptr) {
        c->set_dst_pos(&v->npc.actor, v->dst_x, v->dst_z);
    }
    if (v->npc.talk_area == 0) set_think(v, play, v->return_step);
}
void aHN0_aisatu_wait(Visitor* v, Game_play* play) {
    const aHTC_area* area = aHTC_get_area();
    // The greeting flags are read but not lowered, so one raised flag can let several visitors go
    // on, unlike the signals.
    if (area != nullptr && (area->flags & aHTC_FLAG_GREET_PLAYER) != 0) next(v, play);
}
void aHN0_aisatu2_wait(Visitor* v, Game_play* play) {
    const aHTC_area* area = aHTC_get_area();
    if (area != nullptr && (area->flags & aHTC_FLAG_GREET_GROUP) != 0) next(v, play);
}
void aHN0_to_omairi(Visitor* v, Game_play* play) {
    // The low byte less 0x58 numbers the visitors from 0, so id 0xD05A stores 2.
    if (aHTC_area* area = aHTC_get_area()) area->box_visitor = static_cast<u8>((v->npc.actor.fg_name & 0xFF) - 0x58);
    set_think(v, play, 2);
}
void aHN0_player_move(Visitor* v, Game_play* play) {
    Hatumode_Control_clip* c = control();
    if (c == nullptr || c->player_move_proc == nullptr) return;
    if (c->player_move_proc(play, v->player_move_counter) != 0) {
        next(v, play);
        // Raised after next(), so the new step's setup still sees the old count and the following
        // player move gets the next one.
        v->player_move_counter++;
    }
}
void aHN0_player_wait(Visitor* v, Game_play* play) {
    if (Hatumode_Control_clip* c = control(); c != nullptr && c->look_player_proc != nullptr) {
        c->look_player_proc(&v->npc.actor);
    }
    if (mPlib_get_player_actor_main_index(play) != 76) next(v, play);
}
void aHN0_kasasimai(Visitor* v, Game_play* play) {
    if (mPlib_get_player_actor_main_index(play) != 75) return;
    // An item still in hand is dealt with first: the wait is requested and the step stays, to be
    // tried again on a later call.
    if (mPlib_Check_now_handin_item()) {
        mPlib_request_main_demo_wait_type1(play, 1, nullptr);
        return;
    }
    next(v, play);
    if (aHTC_area* area = aHTC_get_area()) area->flags |= aHTC_FLAG_UMBRELLA;
}
void aHN0_sanpai_wait(Visitor* v, Game_play* play) {
    aHTC_area* area = aHTC_get_area();
    if (area == nullptr || (area->flags & aHTC_FLAG_UMBRELLA) != 0) return;
    area->flags |= aHTC_FLAG_PRAYED;
    // Drops a step 3 signal that may still be up for this visitor, which would otherwise let a
    // later wait in that step pass at once. The raised flag is what step 28 looks for.
    area->signals &= static_cast<u16>(~signal_bit(3, index_of(&v->npc.actor)));
    set_think(v, play, 10);
}

typedef void (*Step_proc)(Visitor*, Game_play*);
// Indexed by proc_idx, so the order has to follow the aHTC_PROC_ values. run_proc ignores an index
// past the end.
const Step_proc proc_table[aHTC_PROC_NUM] = {
    aHN0_none,        aHN0_birth,          aHN0_ready1,       aHN0_ready2,      aHN0_turn_next,
    aHN0_flag2_wait,  aHN0_anime_wait,     aHN0_anime_wait_saisen, aHN0_timer_wait, aHN0_move_wait,
    aHN0_move_bf,     aHN0_aisatu_wait,    aHN0_aisatu2_wait, aHN0_to_omairi,   aHN0_player_move,
    aHN0_player_wait, aHN0_kasasimai,      aHN0_sanpai_wait,
};

void run_proc(Visitor* v, Game_play* play) {
    if (v->proc_idx < aHTC_PROC_NUM) proc_table[v->proc_idx](v, play);
}

// ---- schedule and think ----

void aHN0_think_proc(Actor* a, Game_play* play, s32 phase) {
    Visitor* v = vis(a);
    Npc_actor* npc = &v->npc;
    if (phase == 0) {
        v->proc_idx = aHTC_PROC_BIRTH;
        npc->talk_request_proc = aEVN_no_talk_request;
        a->col_status.weight = MASSTYPE_IMMOVABLE;
        npc->hide_request = 0;
        npc->think_interrupts = 0;
        npc->condition_flags = 23;
        // A visitor made before the area exists keeps the birth procedure and runs it on the first
        // later call that finds one.
        if (aHTC_get_area() != nullptr) run_proc(v, play);
        return;
    }
    // No saved area: nothing to follow; the visitor stands, not to be spoken to.
    if (aHTC_get_area() == nullptr) {
        npc->talk_request_proc = aEVN_no_talk_request;
        return;
    }
    if (mDemo_Check(mDemo_TYPE_TALK, a)) return;
    if (npc->action_step == aEVN_ACTION_ENDED) npc->condition_flags = 23;
    // Steps advance only between actions or while waiting; a walk or turn under way is left alone
    // until it ends.
    if (npc->action_step == aEVN_ACTION_ENDED || npc->action == kActWait) run_proc(v, play);
}

void aHN0_schedule_proc(Actor* a, Game_play* play, s32 phase) {
    const Npc_clip* clip = aEVN_clip();
    if (clip == nullptr || clip->think_proc == nullptr) return;
    Visitor* v = vis(a);
    if (phase == 0) {
        v->npc.special_think_proc = aHN0_think_proc;
        clip->think_proc(a, play, 9, 0);
        return;
    }
    if (clip->think_proc(a, play, -1, 1) == 0) {
        // Phase 2 runs only when phase 1 returned 0. Otherwise a visitor whose walk has brought it
        // into a talk area breaks off and steps aside.
        clip->think_proc(a, play, -1, 2);
    } else if (v->npc.talk_area == 1 && v->proc_idx == aHTC_PROC_MOVE_WAIT) {
        step_aside(v, play);
    }
}

// The leader makes the shrine's saved area, or finds the one a former visit left.
void aEv_init_hatumode_save_area() {
    aHTC_area* area = aHTC_get_area();
    // A found area gets state 1, which keeps its stored centre, and a new one gets 0, which makes
    // aHN0_ready1 fetch it. Flags and signals start from zero in both cases.
    u16 state = 1;
    if (area == nullptr) {
        area = reinterpret_cast<aHTC_area*>(mEv_reserve_save_area(aHTC_AREA_TYPE, aHTC_AREA_ID));
        state = 0;
    }
    if (area == nullptr) {
        tell_no_area();
        return;
    }
    area->state = state;
    area->flags = 0;
    area->signals = 0;
}

void aHN0_actor_move(Actor* a, Game_play* play) {
    aEVN_actor_move(a, play);
    // Set again after each engine move, so the smaller radius holds even if the move writes its
    // own.
    vis(a)->npc.col_pipe.attribute.radius = kPipeRadius;
    if (is_leader(a)) return;
    aHTC_area* area = aHTC_get_area();
    if (area == nullptr || area->state != 2) return;
    // Once the leader is gone, the low flag bits record who has left: indexes 1 to 3 use 2, 4 and
    // 8. A visitor whose bit is up returns early, so its deletion is asked for only once.
    const u16 bit = static_cast<u16>(1u << index_of(a));
    if ((area->flags & bit) != 0) return;
    area->flags |= bit;
    Actor_delete(a);
}
void aHN0_actor_draw(Actor* a, Game_play* play) { aEVN_actor_draw(a, play); }

const Npc_ct_data aHN0_ct_data = {aHN0_actor_move, aHN0_actor_draw, 5, aEVN_no_talk_request,
                                  aHN0_talk_init,  aHN0_talk_end_chk, 0};

void aHN0_actor_ct(Actor* a, Game_play* play) {
    if (!aEVN_actor_ct(a, play, &aHN0_ct_data, aHN0_schedule_proc)) return;
    Visitor* v = vis(a);
    v->npc.greeting_timer = -1;
    v->skip_talk = 0;
    s32 looks = mNpc_GetNpcLooks(a);
    v->msg_base = kMsgBase[looks >= 0 && looks < 6 ? looks : 0];
    if (is_leader(a)) {
        aEv_init_hatumode_save_area();
        a->cull_radius = kLeaderCullRadius;
    }
    v->npc.bg_check_mode = 0;
    // The height is taken from the ground once. With velocity, gravity and fall speed all zero,
    // nothing pulls the visitor off it.
    a->world.position.y = mCoBG_GetBgY_OnlyCenter_FromWpos2(a->world.position, 0.0f);
    a->velocity.y = 0.0f;
    a->gravity = 0.0f;
    a->max_fall_speed = 0.0f;
    v->npc.col_pipe.attribute.radius = kPipeRadius;
}
void aHN0_actor_dt(Actor* a, Game_play* play) {
    aEVN_actor_dt(a, play, -1);
    if (!is_leader(a)) return;
    if (aHTC_area* area = aHTC_get_area()) {
        // A plain assignment wipes the visit's flags so that the field can serve as the list of
        // departures, with the leader's own bit 0 already in it. State 2 then sends the others
        // away from aHN0_actor_move.
        area->flags = 1;
        area->state = 2;
    }
}
// Only the villager's place is kept; the engine's own save is not used.
void aHN0_actor_save(Actor* a, Game_play*) { mNpc_RenewalSetNpc(a); }
void aHN0_actor_init(Actor* a, Game_play* play) { aEVN_actor_init(a, play); }

}  // namespace

Actor_profile actor_profile_152 = {
    152, ACTOR_PART_NPC, 0, 0, aHTC_LEADER_ID, 3, {}, sizeof(Hatumode_npc_actor),
    aHN0_actor_ct, aHN0_actor_dt, aHN0_actor_init, none_proc1, aHN0_actor_save,
};
