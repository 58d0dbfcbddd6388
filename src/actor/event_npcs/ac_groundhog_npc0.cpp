// The groundhog-day listeners (profile 238, npc ids 0xD088-0xD08B): four
// villagers who stand around the chief, wait for his speech at 8:00 and
// talk about it by the ceremony's term. In the last minute before eight
// they cannot be spoken to.
#include "ac_groundhog_npc.h"
#include "services/m_lib.h"

#include "actor/event_ctrl/ac_groundhog_control.h"
#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "frame/m_play.h"
#include "libcq/qrand.h"
#include "villagers/m_npc_name.h"

namespace {

// Places four listeners by npc id, turns them to their set angles and lets them wait. The schedule
// proc sets up angle, position and think proc; the think proc then moves from turning to waiting
// and restores the angle after a talk. The ceremony's term, read through aGH0_now_term, decides
// both whether a listener accepts talk and which group of messages it uses, so the talk request is
// chosen again on each later think call.
constexpr u16 kFirstId = 0xD088;
constexpr s32 kIndexNum = 4;
constexpr s16 kDefAngle[kIndexNum] = {27392, -32768, -32768, -27392};
constexpr s16 kDefPos[kIndexNum][2] = {{0, -20}, {20, 0}, {20, 0}, {0, -20}};
constexpr s32 kMsgBase[6] = {15698, 15729, 15605, 15636, 15667, 15760};
enum { kWait = 0, kTurn = 1 };

GroundhogNpc0_actor* gh(Actor* a) { return reinterpret_cast<GroundhogNpc0_actor*>(a); }

// The term is read when the talk starts, not taken from g->term, so the words fit the moment of
// the talk.
void set_norm_talk_info(Actor* a) { mDemo_Set_msg_num(aGH0_msg_no(mNpc_GetNpcLooks(a), aGH0_now_term())); }
void aGH0_norm_talk_request(Actor* a, Game_play*) { mDemo_Request(mDemo_TYPE_TALK, a, set_norm_talk_info); }

// Nobody speaks to a listener in the last minute before the speech.
void set_talk_request(GroundhogNpc0_actor* g) {
    g->ev.npc.talk_request_proc = aGH0_now_term() == 4 ? aEVN_no_talk_request : aGH0_norm_talk_request;
}

s32 aGH0_talk_init(Actor* a, Game_play*) {
    set_talk_request(gh(a));
    mDemo_Set_ListenAble();
    return 1;
}
s32 aGH0_talk_end_chk(Actor* a, Game_play*) { return mDemo_Check(mDemo_TYPE_TALK, a) ? 0 : 1; }

void aGH0_wait(EvNpc_actor*, Game_play*) {}
// Ends when the heading equals default_angle exactly. Naming the wait as next_action is what lets
// the think proc go on; with -1 it would start nothing.
void aGH0_turn(EvNpc_actor* e, Game_play*) {
    if (e->npc.actor.shape_info.rot.y != gh(&e->npc.actor)->default_angle) return;
    e->next_action = kWait;
    e->npc.action_step = aEVN_ACTION_ENDED;
}

void setup_action(EvNpc_actor* e, Game_play*, s32 action) {
    if (action == kTurn) {
        aEVN_setupAction(e, kTurn, aGH0_turn, 0);
        return;
    }
    aEVN_setupAction(e, kWait, aGH0_wait, 6);
    GroundhogNpc0_actor* g = gh(&e->npc.actor);
    // start_frame makes this a one-time step, so later waits keep their normal start.
    if (g->start_frame != 0) return;
    // The first wait starts at a drawn frame, so that the four are not in step.
    cKF_FrameControl& fc = e->npc.body_skeleton.frame_ctrl;
    const f32 r = fqrand();
    // Picks a whole frame from start up to but not including duration: start 1, duration 41 and a
    // draw of 0.5 give frame 21. The test skips an empty range.
    if (fc.duration > fc.start) fc.current = fc.start + static_cast<f32>(static_cast<s32>(r * (fc.duration - fc.start)));
    g->start_frame = 1;
}

void act_init(EvNpc_actor* e, Game_play* play) {
    setup_action(e, play, kTurn);
    set_talk_request(gh(&e->npc.actor));
}
void aGH0_act_proc(Actor* a, Game_play* play, s32 phase) {
    aEVN_act_phase(reinterpret_cast<EvNpc_actor*>(a), play, phase, act_init);
}

void aGH0_think_proc(Actor* a, Game_play* play, s32 phase) {
    GroundhogNpc0_actor* g = gh(a);
    Npc_actor* npc = &g->ev.npc;
    if (phase == 0) {
        npc->think_interrupts = 0;
        npc->special_act_proc = aGH0_act_proc;
        aEVN_set_request_act(npc, 0);
        return;
    }
    // After a talk the target angle is put back before the act is requested, since the listener
    // may have turned away. next_action is cleared to -1 once used, so the same change is not made
    // twice.
    if (npc->action_step == aEVN_ACTION_ENDED) {
        if (npc->action == aEVN_ACTION_TALK) {
            npc->target_angle = g->default_angle;
            aEVN_set_request_act(npc, 0);
        } else if (npc->action == aEVN_ACTION_SPECIAL && g->ev.next_action != -1) {
            setup_action(&g->ev, play, g->ev.next_action);
            aEVN_set_request_act(npc, 0);
        }
        g->ev.next_action = -1;
    } else {
        g->term = aGH0_now_term();
    }
    set_talk_request(g);
}

void aGH0_schedule_proc(Actor* a, Game_play* play, s32 phase) {
    if (phase != 0) {
        aEVN_schedule_main(a, play);
        return;
    }
    GroundhogNpc0_actor* g = gh(a);
    Npc_actor* npc = &g->ev.npc;
    npc->special_think_proc = aGH0_think_proc;
    npc->condition_flags = 55;
    npc->hide_request = 0;
    npc->greeting_timer = -1;
    g->ev.next_action = -1;
    g->term = aGH0_now_term();
    npc->talk_anime = 6;
    npc->bg_check_mode = 1;
    a->col_status.weight = MASSTYPE_HEAVY;
    // The index selects both the angle and the offset below, so it must be known before either is
    // read.
    g->index = aEVN_index_of(a->fg_name, kFirstId, kIndexNum, "groundhog listener");
    g->default_angle = kDefAngle[g->index];
    // Heading and target start equal, so the listener already stands at the angle that aGH0_turn
    // waits for.
    a->shape_info.rot.y = a->world.angle.y = npc->target_angle = g->default_angle;
    // The offset is added to the current position, so phase 0 must run once per actor; a second
    // run would shift the listener again.
    a->world.position.x += kDefPos[g->index][0];
    a->world.position.z += kDefPos[g->index][1];
    g->start_frame = 0;
    if (static_cast<s32>(fqrand() * 2.0f) == 1) npc->head_step_y = 256;
    // The creation data installs the normal talk request, so term 4 has to block it here, before
    // the first think call.
    if (g->term == 4) npc->talk_request_proc = aEVN_no_talk_request;
    if (const Npc_clip* clip = aEVN_clip()) clip->think_proc(a, play, 9, 0);
}

void aGH0_actor_move(Actor* a, Game_play* play) { aEVN_actor_move(a, play); }
void aGH0_actor_draw(Actor* a, Game_play* play) { aEVN_actor_draw(a, play); }

const Npc_ct_data aGH0_ct_data = {aGH0_actor_move, aGH0_actor_draw, 5, aGH0_norm_talk_request,
                                  aGH0_talk_init,  aGH0_talk_end_chk, 0};

void aGH0_actor_ct(Actor* a, Game_play* play) {
    if (!aEVN_actor_ct(a, play, &aGH0_ct_data, aGH0_schedule_proc)) return;
    // Each listener sways at its own pace: 0.4, 0.65 or 0.9.
    Npc_actor* npc = &gh(a)->ev.npc;
    npc->keep_anime_speed = 1;
    npc->anime_speed = 0.4f + 0.25f * static_cast<f32>(static_cast<s32>(fqrand() * 3.0f));
}
void aGH0_actor_dt(Actor* a, Game_play* play) { aEVN_actor_dt(a, play, -1); }
void aGH0_actor_save(Actor* a, Game_play* play) { aEVN_actor_save(a, play); }
void aGH0_actor_init(Actor* a, Game_play* play) { aEVN_actor_init(a, play); }

}  // namespace

// Read afresh from the clip on each call. Without a control the term is not 4, so the listeners
// can still be spoken to.
s32 aGH0_now_term(void) {
    const s32* rec = static_cast<const s32*>(CLIP(CLIP_GROUNDHOG));
    return rec != nullptr ? *rec : aGHC_TERM_CEREMONY;
}

// Terms 3 and 4 share group 3, leaving five groups of three messages for each looks value. Looks 2
// in term 5 gives group 4: 15605 + 12 plus a draw of 0 to 2, so 15617 to 15619. Looks outside 0 to
// 5 use the first base.
s32 aGH0_msg_no(s32 looks, s32 term) {
    if (looks < 0 || looks > 5) looks = 0;
    const s32 group = term > 3 ? term - 1 : term;
    return kMsgBase[looks] + 3 * group + static_cast<s32>(fqrand() * 3.0f);
}

Actor_profile actor_profile_238 = {
    238, ACTOR_PART_NPC, 0, 0, 0, 3, {}, sizeof(GroundhogNpc0_actor),
    aGH0_actor_ct, aGH0_actor_dt, aGH0_actor_init, none_proc1, aGH0_actor_save,
};
