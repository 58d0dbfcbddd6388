// The countdown's revellers (see ac_countdown_npc.h): the even ones run
// about, the odd ones stand; in the last minute all turn to the front, wait
// for 23:59:51, then for midnight and a delay of up to nine frames, fire
// their crackers on three loops and clap; after midnight they roam again
// at a walk.
#include "ac_countdown_npc.h"
#include "services/m_lib.h"

#include "actor/field_actors/ac_tools.h"
#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "effect/ef_effect_control.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "libcq/qrand.h"
#include "sound/s_audio.h"
#include "villagers/m_npc_name.h"

#include <cstdlib>

namespace {

// The values index kActions and their order carries meaning. kAfterWait to kAfterTurn repeat kWait
// to kTurn eight places later, and each turn stands just after the run or walk that follows it,
// because start_next adds kAfterWait to a chosen move and aCD1_before_turn subtracts 1.
enum : s32 {
    kWait = 0, kRun = 1, kTurn = 2, kFrontTurn = 3, kFrontWait = 4, kCountWait = 5, kFire = 6, kClap = 7,
    kAfterWait = 8, kAfterWalk = 9, kAfterTurn = 10, kActionNum = 11,
};
constexpr s32 kIndexNum = 4;
constexpr f32 kRange = 60.0f;
// Angles are s16 with 65536 to the full circle, so 8192 is 45 degrees. Only odd indexes use the
// table: index 1 takes row 0 and index 3 row 1, and the column is the pool number, 0-6.
const s16 kDefAngle[2][7] = {{-8192, -8192, 8192, -8192, 8192, -8192, -8192},
                             {0, -24576, 0, 8192, -24576, 24576, 24576}};
const u8 kClapSe[kIndexNum] = {47, 49, 50, 51};

// The cast relies on ev being the first member of CountdownNpc1_actor, and on the actor having
// been created with that full size.
CountdownNpc1_actor* cd1(EvNpc_actor* e) { return reinterpret_cast<CountdownNpc1_actor*>(e); }
s32 now_term() { return aCD1_get_now_term(common_data.time.now_sec); }

void set_talk_info(Actor* actor) {
    mDemo_Set_msg_num(aCD1_msg_no(mNpc_GetNpcLooks(actor), now_term()));
    aCD_set_free_str();
}
void aCD1_talk_request(Actor* actor, Game_play*) { mDemo_Request(mDemo_TYPE_TALK, actor, set_talk_info); }
// Term 4 shuts off further talk here too, because decide_demo_flg writes the request proc only
// when the term changes.
s32 aCD1_talk_init(Actor* actor, Game_play*) {
    if (now_term() == 4) reinterpret_cast<Npc_actor*>(actor)->talk_request_proc = aEVN_no_talk_request;
    mDemo_Set_ListenAble();
    return 1;
}
s32 aCD1_talk_end_chk(Actor* actor, Game_play*) { return mDemo_Check(mDemo_TYPE_TALK, actor) ? 0 : 1; }

void setup_action(EvNpc_actor* e, Game_play* play, s32 action);

void aCD1_before_wait(EvNpc_actor* e, Game_play*) { aEVN_wait_loops(&e->npc); }
// Serves both kRun and kAfterWalk; kActions gives them different animations and speeds. It keeps
// turning towards target_angle while moving, so next_move may start a run without facing exactly
// that way.
void aCD1_before_run(EvNpc_actor* e, Game_play*) {
    aEVN_revise_moveRange(&e->npc, kRange);
    if (aEVN_walk_ended(&e->npc)) e->npc.action_step = aEVN_ACTION_ENDED;
    aEVN_turn(&e->npc, aEVN_WALK_TURN_STEP);
}
void aCD1_before_turn(EvNpc_actor* e, Game_play*) {
    if (!aEVN_turn(&e->npc, aEVN_TURN_STEP)) return;
    // The move for this turn is one value lower: kTurn 2 leads to kRun 1, kAfterTurn 10 to
    // kAfterWalk 9. next_action has to be set together with the ended step, since the think step
    // reads it once and then clears it.
    e->next_action = e->action - 1;
    e->npc.action_step = aEVN_ACTION_ENDED;
}
void aCD1_front_turn(EvNpc_actor* e, Game_play* play) {
    if (aEVN_turn(&e->npc, aEVN_TURN_STEP)) setup_action(e, play, kFrontWait);
}
// 86391 is 23 * 3600 + 59 * 60 + 51, the second of the day for 23:59:51.
void aCD1_front_wait(EvNpc_actor* e, Game_play* play) {
    if (common_data.time.now_sec < 86391) return;
    // This count is meant for aCD1_fire: aCD1_count_wait never calls aEVN_wait_loops, so it is
    // still untouched when the crackers go off.
    e->npc.wait_loops = 2;
    // The cast drops the fraction, giving 0 to 9; a draw of 0.37 gives 3. Each reveller draws his
    // own, so the crackers do not all fire on one frame.
    cd1(e)->delay = static_cast<s32>(fqrand() * 10.0f);
    setup_action(e, play, kCountWait);
}
// The delay starts to run only once the term is 5. With a delay of 3, three calls count it down to
// 0 and the fourth asks for kFire.
void aCD1_count_wait(EvNpc_actor* e, Game_play*) {
    if (now_term() != 5) return;
    CountdownNpc1_actor* c = cd1(e);
    if (c->delay > 0) {
        c->delay--;
        return;
    }
    e->next_action = kFire;
    e->npc.action_step = aEVN_ACTION_ENDED;
}
void aCD1_fire(EvNpc_actor* e, Game_play* play) {
    Npc_actor* npc = &e->npc;
    const cKF_FrameControl& fc = npc->body_skeleton.frame_ctrl;
    // True only on the frame where the animation crosses 3.0, so each loop fires once. At speed
    // 0.5, current 3.0 passes (the frame before was 2.5), while 3.5 does not (the frame before was
    // already 3.0).
    const bool passing = fc.current >= 3.0f && fc.current - fc.speed < 3.0f;
    if (passing && npc->actor.drawn) {
        auto* ec = static_cast<Effect_clip*>(CLIP(CLIP_EFFECT));
        if (ec != nullptr && ec->effect_make_proc != nullptr) {
            ec->effect_make_proc(aCD_CRACKER_EFFECT, npc->right_hand_pos, 1, 0, &play->game, npc->actor.fg_name, 0,
                                 0);
        }
    }
    // When the loops run out the clap is named as the next action and given its own loop count.
    // aCD1_clap names no successor, so after it start_next picks a roaming move.
    if (aEVN_wait_loops(npc)) {
        e->next_action = kClap;
        npc->wait_loops = 43;
    }
}
// The sound is requested on every step of the clap, with the actor's address as source id, so
// revellers clapping together are told apart. The mask keeps the index inside the four sounds.
void aCD1_clap(EvNpc_actor* e, Game_play*) {
    aEVN_wait_loops(&e->npc);
    sAdo_OngenPos(static_cast<s32>(reinterpret_cast<uintptr_t>(e)), kClapSe[cd1(e)->index & 3],
                  &e->npc.actor.world.position);
}

struct Action {
    aEVN_proc process;
    s32 anime;
    aEVN_speed speed;
};
// The rows must stay in the order of the action enum, since setup_action indexes the table by
// action number. The last three rows reuse the first three procs.
const Action kActions[kActionNum] = {
    {aCD1_before_wait, 99, aEVN_SPEED_STAND},  {aCD1_before_run, 101, aEVN_SPEED_RUN},
    {aCD1_before_turn, 101, aEVN_SPEED_STAND}, {aCD1_front_turn, 101, aEVN_SPEED_STAND},
    {aCD1_front_wait, 99, aEVN_SPEED_STAND},   {aCD1_count_wait, 102, aEVN_SPEED_STAND},
    {aCD1_fire, 100, aEVN_SPEED_STAND},        {aCD1_clap, 70, aEVN_SPEED_STAND},
    {aCD1_before_wait, 7, aEVN_SPEED_STAND},   {aCD1_before_run, 2, aEVN_SPEED_WALK},
    {aCD1_before_turn, 2, aEVN_SPEED_STAND},
};

// A number outside the table falls back to kWait instead of reading past the end.
void setup_action(EvNpc_actor* e, Game_play*, s32 action) {
    if (action < 0 || action >= kActionNum) action = kWait;
    aEVN_setupAction(e, action, kActions[action].process, kActions[action].anime);
    aEVN_set_spd_info(&e->npc, kActions[action].speed);
}

// Chooses the next move in the numbering used before midnight; start_next shifts it for
// afterwards. Odd revellers always get a wait and their own default angle, even ones move about
// half of the time and otherwise wait.
s32 next_move(CountdownNpc1_actor* c) {
    Npc_actor* npc = &c->ev.npc;
    if (c->index & 1) {
        npc->target_angle = c->default_angle;
    } else if (fqrand() < 0.5f) {
        npc->target_angle = static_cast<s16>(static_cast<s32>(65536.0f * (fqrand() - 0.5f)));
        // The cast to s16 wraps the difference to the shorter way round. From -28672 to 28672 it
        // is 57344, which wraps to -8192, a small turn, so he can run at once. Beyond 0x6000 (135
        // degrees), or with either low bit of bg_check_result set, he turns on the spot first.
        const s16 diff = static_cast<s16>(npc->target_angle - npc->actor.shape_info.rot.y);
        return std::abs(static_cast<s32>(diff)) > 0x6000 || (npc->bg_check_result & 3) != 0 ? kTurn : kRun;
    }
    // Gives 2 or 3 loops, as the fraction is dropped.
    npc->wait_loops = static_cast<u8>(static_cast<s32>(2.0f + fqrand() * 2.0f));
    return kWait;
}

// Does nothing until the term differs from the stored one. Talk is refused during term 4 and
// allowed in the others.
void decide_demo_flg(CountdownNpc1_actor* c) {
    const s32 term = now_term();
    if (term == c->term) return;
    Npc_actor* npc = &c->ev.npc;
    if (term == 4) {
        npc->condition_flags = 311;
        npc->talk_request_proc = aEVN_no_talk_request;
    } else {
        npc->condition_flags = (c->index & 1) ? 55 : 3;
        npc->talk_request_proc = aCD1_talk_request;
    }
    c->term = term;
}

void start_next(CountdownNpc1_actor* c, Game_play* play) {
    EvNpc_actor* e = &c->ev;
    // Term 4 overrides whatever was going on, without waiting for an action to end. The three
    // countdown actions are kept as they are, since going back to kFrontTurn would lose their
    // progress; any other action becomes kFrontTurn, with angle 0 as the front.
    if (now_term() == 4) {
        const s32 a = e->action;
        setup_action(e, play, a == kFrontTurn || a == kFrontWait || a == kCountWait ? a : kFrontTurn);
        e->npc.target_angle = 0;
        return;
    }
    if (e->npc.action_step != aEVN_ACTION_ENDED) return;
    s32 next = e->next_action;
    // -1 means that the ended action named no successor. After midnight a chosen kRun (1) becomes
    // kAfterWalk (9); a successor named by an action is used unshifted.
    if (next == -1) next = next_move(c) + (now_term() == 5 ? kAfterWait : 0);
    e->npc.walk_timer = 0;
    setup_action(e, play, next);
}

void aCD1_think_proc(Actor* actor, Game_play* play, s32 phase) {
    CountdownNpc1_actor* c = reinterpret_cast<CountdownNpc1_actor*>(actor);
    Npc_actor* npc = &c->ev.npc;
    if (phase == 0) {
        npc->think_interrupts = 0;
        npc->special_act_proc = [](Actor* a, Game_play* p, s32 ph) {
            aEVN_act_phase(reinterpret_cast<EvNpc_actor*>(a), p, ph, nullptr);
        };
        aEVN_set_request_act(npc, 0);
        setup_action(&c->ev, play, kWait);
        return;
    }
    if (npc->action == aEVN_ACTION_SPECIAL || npc->action_step == aEVN_ACTION_ENDED) start_next(c, play);
    // Cleared only after start_next has read it; clearing it earlier would lose the step to kFire
    // or kClap.
    c->ev.next_action = -1;
    aEVN_set_request_act(npc, 0);
    decide_demo_flg(c);
}

void aCD1_schedule_proc(Actor* actor, Game_play* play, s32 phase) {
    CountdownNpc1_actor* c = reinterpret_cast<CountdownNpc1_actor*>(actor);
    Npc_actor* npc = &c->ev.npc;
    if (phase != 0) {
        aEVN_schedule_main(actor, play);
        // The cracker is asked for again on each later phase until a tool is really there, so a
        // missing clip or a failed birth only delays it.
        if (npc->right_hand_item == nullptr) {
            auto* tools = static_cast<Tools_clip*>(CLIP(CLIP_TOOLS));
            if (tools != nullptr && tools->birth_proc != nullptr) {
                npc->right_hand_item = tools->birth_proc(aCD_CRACKER_KIND, 4, actor, play, -1, nullptr);
            }
        }
        return;
    }
    npc->special_think_proc = aCD1_think_proc;
    npc->hide_request = 0;
    npc->greeting_timer = -1;
    actor->col_status.weight = MASSTYPE_HEAVY;
    c->index = aEVN_index_of(actor->fg_name, aCD1_FIRST_ID, kIndexNum, "countdown reveller");
    // No real term is -1, so the call below is sure to write the flags and the talk proc. It reads
    // the index, which therefore has to be set first.
    c->term = -1;
    decide_demo_flg(c);
    s16 angle;
    if ((c->index & 1) == 0) {
        // Going through s32 lets the upper half of the circle wrap into s16: a draw of 0.75 gives
        // 49152, stored as -16384.
        angle = static_cast<s16>(static_cast<s32>(fqrand() * 65536.0f));
    } else {
        s32 pool = mFI_GetPoolIdx();
        if (pool < 0 || pool > 6) pool = 0;
        angle = kDefAngle[(c->index >> 1) & 1][pool];
    }
    // Target and facing start equal, so there is no turn at birth. default_angle keeps the value
    // for next_move, which hands it back to the odd revellers after the countdown has turned them
    // to the front.
    actor->shape_info.rot.y = actor->world.angle.y = npc->target_angle = c->default_angle = angle;
    if (const Npc_clip* clip = aEVN_clip()) clip->think_proc(actor, play, 9, 0);
}

void aCD1_actor_move(Actor* actor, Game_play* play) { aEVN_actor_move(actor, play); }
void aCD1_actor_draw(Actor* actor, Game_play* play) { aEVN_actor_draw(actor, play); }

const Npc_ct_data aCD1_ct_data = {aCD1_actor_move, aCD1_actor_draw, 5, aCD1_talk_request,
                                  aCD1_talk_init,  aCD1_talk_end_chk, 0};

// The hat is made only if the common constructor succeeds.
void aCD1_actor_ct(Actor* actor, Game_play* play) {
    if (!aEVN_actor_ct(actor, play, &aCD1_ct_data, aCD1_schedule_proc)) return;
    aCD_make_hat(actor, play);
}
void aCD1_actor_dt(Actor* actor, Game_play* play) { aEVN_actor_dt(actor, play, -1); }
void aCD1_actor_save(Actor* actor, Game_play* play) { aEVN_actor_save(actor, play); }
void aCD1_actor_init(Actor* actor, Game_play* play) { aEVN_actor_init(actor, play); }

}  // namespace

// The size is that of the whole CountdownNpc1_actor, because index, delay and term are reached
// through casts from the plain actor.
Actor_profile actor_profile_145 = {
    145, ACTOR_PART_NPC, 0, 0, 0, 3, {}, sizeof(CountdownNpc1_actor),
    aCD1_actor_ct, aCD1_actor_dt, aCD1_actor_init, none_proc2, aCD1_actor_save,
};
