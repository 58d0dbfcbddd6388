// The fireworks show's NPCs (see ac_gathering_npc.h): the walker strolls
// about its home and now and then cheers, more often while the show asks
// for attention; the fan waver stands at its place facing the show, fans
// itself and, while the show runs, claps and cheers by turns. Both hold a
// hand fan.
#include "ac_gathering_npc.h"
#include "services/m_lib.h"

#include "camera_events/m_demo.h"
#include "frame/m_play.h"
#include "libcq/qrand.h"
#include "sound/s_audio.h"
#include "villagers/m_npc_name.h"

#include <cstdint>

namespace {

// Drives two kinds of fireworks guest, a strolling walker and a fan waver with a fixed place,
// through the same three layers. The schedule procedure sets the actor up and installs the think
// procedure, which installs the act procedure and asks for the special act. From then on the think
// procedure idles until the action is marked aEVN_ACTION_ENDED, picks the next one and asks again.
// The value of aEVN_attention sways the choice for both kinds.
constexpr s32 kFanKind = 41;
constexpr f32 kWalkRadius = 100.0f;
constexpr s32 kIndexNum = 4;

// ---- the walker ------------------------------------------------------------------

constexpr s32 kWalkerMsgBase[6] = {5711, 5726, 5696, 5741, 5756, 5771};
enum { kWTurn = 0, kWWalk = 1, kWHurrahs = 2 };

HanabiNpc0_actor* walker(EvNpc_actor* e) { return reinterpret_cast<HanabiNpc0_actor*>(e); }

void aHN0_set_talk_info(Actor* a) { mDemo_Set_msg_num(aEVN_msg_no(kWalkerMsgBase, mNpc_GetNpcLooks(a))); }
void aHN0_talk_request(Actor* a, Game_play*) { mDemo_Request(mDemo_TYPE_TALK, a, aHN0_set_talk_info); }

void aHN0_setupAction(EvNpc_actor* e, Game_play* play, s32 action);

void aHN0_turn(EvNpc_actor* e, Game_play*) {
    if (!aEVN_turn(&e->npc, aEVN_TURN_STEP)) return;
    // Leaves a plan for aHN0_think_proc, so that the turn is followed by a walk and not by another
    // draw.
    e->next_action = kWWalk;
    e->npc.action_step = aEVN_ACTION_ENDED;
}
void aHN0_walk(EvNpc_actor* e, Game_play*) {
    // The range is corrected before the test for the walk's end, and the turn below still runs in
    // the call that ends the walk.
    aEVN_revise_moveRange(&e->npc, kWalkRadius);
    if (aEVN_walk_ended(&e->npc)) e->npc.action_step = aEVN_ACTION_ENDED;
    aEVN_turn(&e->npc, aEVN_WALK_TURN_STEP);
}
void aHN0_hurrahs(EvNpc_actor* e, Game_play*) { aEVN_wait_loops(&e->npc); }

void aHN0_setupAction(EvNpc_actor* e, Game_play*, s32 action) {
    static const aEVN_proc kProcess[3] = {aHN0_turn, aHN0_walk, aHN0_hurrahs};
    static const s32 kAnime[3] = {2, 2, 69};
    static const u8 kSub[3] = {2, 2, 0};
    // An unknown action becomes a turn, which keeps the index inside the three tables.
    if (action < 0 || action > 2) action = kWTurn;
    Npc_actor* npc = &e->npc;
    npc->second_anime_kind = kSub[action];
    aEVN_setupAction(e, action, kProcess[action], kAnime[action]);
    aEVN_set_spd_info(npc, action == kWWalk ? aEVN_SPEED_WALK : aEVN_SPEED_STAND);
    // 259 is the 3 of the other actions plus 256. aHN1_setupAction adds the same 256 for its
    // cheer, turning 55 into 311.
    if (action == kWHurrahs) {
        // It turns to its own direction to cheer.
        npc->condition_flags = 259;
        npc->target_angle = walker(e)->default_angle;
        npc->turn_step = aEVN_TURN_STEP;
    } else {
        npc->condition_flags = 3;
    }
}

void aHN0_act_proc(Actor* a, Game_play* play, s32 phase) {
    aEVN_act_phase(reinterpret_cast<EvNpc_actor*>(a), play, phase,
                   [](EvNpc_actor* e, Game_play* p) { aHN0_setupAction(e, p, kWWalk); });
}

void aHN0_think_proc(Actor* a, Game_play* play, s32 phase) {
    EvNpc_actor* e = reinterpret_cast<EvNpc_actor*>(a);
    Npc_actor* npc = &e->npc;
    if (phase == 0) {
        npc->condition_flags = 3;
        npc->think_interrupts = 0;
        npc->special_act_proc = aHN0_act_proc;
        aEVN_set_request_act(npc, 2);
        return;
    }
    if (npc->action_step != aEVN_ACTION_ENDED) return;
    // When some other act has ended, no action is chosen; the special act is simply asked for
    // again.
    if (npc->action == aEVN_ACTION_SPECIAL) {
        s32 next = e->next_action;
        // -1 means that nothing is planned, so a draw decides; after a turn this holds kWWalk and
        // the draw is skipped.
        if (next == -1) {
            static const f32 kCheer[2] = {0.05f, 0.3f};
            // The chance of a cheer is 5 percent, or 30 while aEVN_attention is not 0. A draw of
            // 0.2 therefore cheers in the second case but not in the first.
            if (fqrand() < kCheer[aEVN_attention() != 0 ? 1 : 0]) {
                npc->wait_loops = 2;
                next = kWHurrahs;
            } else {
                // A true result starts a walk at once; a false one makes the villager turn first,
                // and aHN0_turn then plans the walk.
                next = aEVN_draw_stroll(npc) ? kWWalk : kWTurn;
            }
        }
        npc->walk_timer = 0;
        aHN0_setupAction(e, play, next);
    }
    // The plan is used up here. If kWWalk stayed, the walker would go on walking and no cheer
    // could be drawn.
    e->next_action = -1;
    aEVN_set_request_act(npc, 2);
}

void aHN0_schedule_proc(Actor* a, Game_play* play, s32 phase) {
    Npc_actor* npc = reinterpret_cast<Npc_actor*>(a);
    if (phase != 0) {
        aEVN_schedule_main(a, play);
        aEVN_make_held_prop(npc, play, kFanKind);
        return;
    }
    HanabiNpc0_actor* w = reinterpret_cast<HanabiNpc0_actor*>(a);
    npc->special_think_proc = aHN0_think_proc;
    npc->greeting_timer = -1;
    w->ev.next_action = -1;
    npc->hide_request = 0;
    a->col_status.weight = MASSTYPE_HEAVY;
    // The step through s32 matters: 0.75 gives 49152, too large for s16, which wraps to -16384,
    // the same direction. Converting such a float straight to s16 would be undefined.
    w->default_angle = static_cast<s16>(static_cast<s32>(fqrand() * 65536.0f));
    a->shape_info.rot.y = a->world.angle.y = w->default_angle;
    // Comes last, because it starts the think, and special_think_proc and the fields it relies on
    // have to be in place by then.
    if (const Npc_clip* clip = aEVN_clip()) clip->think_proc(a, play, 9, 0);
}

void aHN0_actor_move(Actor* a, Game_play* play) { aEVN_actor_move(a, play); }
void aHN0_actor_draw(Actor* a, Game_play* play) { aEVN_actor_draw(a, play); }
const Npc_ct_data aHN0_ct_data = {aHN0_actor_move, aHN0_actor_draw, 5, aHN0_talk_request,
                                  aEVN_talk_init,  aEVN_talk_end_chk, 0};
void aHN0_actor_ct(Actor* a, Game_play* play) { aEVN_actor_ct(a, play, &aHN0_ct_data, aHN0_schedule_proc); }
void aHN0_actor_dt(Actor* a, Game_play* play) { aEVN_actor_dt(a, play, -1); }
void aHN0_actor_save(Actor* a, Game_play* play) { aEVN_actor_save(a, play); }
void aHN0_actor_init(Actor* a, Game_play* play) { aEVN_actor_init(a, play); }

// ---- the fan waver ---------------------------------------------------------------

constexpr s32 kWaverMsgBase[6] = {5714, 5729, 5699, 5744, 5759, 5774};
// 32767: one short of a half turn.
constexpr s16 kDefAngle[kIndexNum][7] = {
    {0, 8192, 8192, 8192, 16384, 16384, 32767},
    {24576, 32767, 0, 0, 32767, 0, 24576},
    {32767, 16384, 32767, 16384, 8192, 32767, 16384},
    {32767, 32767, 32767, 32767, 16384, 32767, 0},
};
enum { kFTurn = 0, kFFan = 1, kFClap = 2, kFHurrahs = 3 };

HanabiNpc1_actor* waver(Actor* a) { return reinterpret_cast<HanabiNpc1_actor*>(a); }
HanabiNpc1_actor* waver(EvNpc_actor* e) { return reinterpret_cast<HanabiNpc1_actor*>(e); }

void aHN1_set_talk_info(Actor* a) {
    // Three numbers are set aside per index. From base 5714, index 3 is shifted by 9 to 5723,
    // three short of 5726, where the walker's next set begins.
    mDemo_Set_msg_num(aEVN_msg_no(kWaverMsgBase, mNpc_GetNpcLooks(a)) + 3 * waver(a)->index);
}
void aHN1_talk_request(Actor* a, Game_play*) { mDemo_Request(mDemo_TYPE_TALK, a, aHN1_set_talk_info); }

void aHN1_turn(EvNpc_actor* e, Game_play*) {
    // Does not rotate the villager but waits for its facing to equal target_angle exactly. The
    // turning itself relies on the turn_step that aHN1_act_init sets.
    if (e->npc.actor.shape_info.rot.y == e->npc.target_angle) e->npc.action_step = aEVN_ACTION_ENDED;
}
void aHN1_fan(EvNpc_actor* e, Game_play*) { aEVN_wait_loops(&e->npc); }
void aHN1_clapping(EvNpc_actor* e, Game_play*) {
    aEVN_wait_loops(&e->npc);
    // Called again for as long as the clapping lasts. The actor's address serves as the id of the
    // sound source, which keeps villagers clapping side by side apart.
    sAdo_OngenPos(static_cast<s32>(reinterpret_cast<uintptr_t>(e)), waver(e)->clap_se, &e->npc.actor.world.position);
}
void aHN1_hurrahs(EvNpc_actor* e, Game_play*) {
    // The cheer breaks off as soon as aEVN_attention falls to 0, even with loops left; clapping
    // runs its loops out.
    if (aEVN_attention() == 0) e->npc.action_step = aEVN_ACTION_ENDED;
    else aEVN_wait_loops(&e->npc);
}

void aHN1_setupAction(EvNpc_actor* e, s32 action) {
    static const aEVN_proc kProcess[4] = {aHN1_turn, aHN1_fan, aHN1_clapping, aHN1_hurrahs};
    static const s32 kAnime[4] = {1, 6, 70, 69};
    static const u8 kSub[4] = {2, 2, 0, 0};
    static const u8 kLoopBase[4] = {0, 1, 3, 3};
    static const u8 kLoopRnd[4] = {0, 2, 4, 4};
    if (action < 0 || action > 3) action = kFTurn;
    Npc_actor* npc = &e->npc;
    npc->wait_loops = aEVN_loop_count(kLoopBase[action], kLoopRnd[action]);
    npc->second_anime_kind = kSub[action];
    aEVN_setupAction(e, action, kProcess[action], kAnime[action]);
    // Drawn once as the clapping begins, so the sound stays the same until the action ends.
    if (action == kFClap) waver(e)->clap_se = aEVN_draw_clap_se();
    npc->condition_flags = action == kFHurrahs ? 311 : 55;
}

void aHN1_act_init(EvNpc_actor* e, Game_play*) {
    HanabiNpc1_actor* w = waver(e);
    // Aims the villager at the spot worked out during setup, which lies in its facing direction.
    // Without the clip or its function the target is left as it was.
    if (const Npc_clip* clip = aEVN_clip(); clip != nullptr && clip->set_dst_pos != nullptr) {
        clip->set_dst_pos(&e->npc.actor, w->spot_x, w->spot_z);
    }
    e->npc.turn_step = aEVN_TURN_STEP;
    aHN1_setupAction(e, kFTurn);
}
void aHN1_act_proc(Actor* a, Game_play* play, s32 phase) {
    aEVN_act_phase(reinterpret_cast<EvNpc_actor*>(a), play, phase, aHN1_act_init);
}

void aHN1_think_proc(Actor* a, Game_play*, s32 phase) {
    HanabiNpc1_actor* w = waver(a);
    Npc_actor* npc = &w->ev.npc;
    if (phase == 0) {
        npc->think_interrupts = 0;
        npc->special_act_proc = aHN1_act_proc;
        aEVN_set_request_act(npc, 2);
        return;
    }
    if (npc->action_step != aEVN_ACTION_ENDED) return;
    if (npc->action == aEVN_ACTION_SPECIAL) {
        static const s32 kAction[3] = {kFFan, kFClap, kFHurrahs};
        // With no attention the answer is fanning. Otherwise an even index claps after fanning and
        // fans after anything else, while an odd index cheers after fanning (1 + 1 = 2) and claps
        // after anything else (1 + 0 = 1).
        const s32 next = aEVN_attention() == 0 ? kFFan : kAction[(w->index & 1) + (w->ev.action == kFFan ? 1 : 0)];
        aHN1_setupAction(&w->ev, next);
    }
    aEVN_set_request_act(npc, 2);
}

void aHN1_schedule_proc(Actor* a, Game_play* play, s32 phase) {
    Npc_actor* npc = reinterpret_cast<Npc_actor*>(a);
    if (phase != 0) {
        aEVN_schedule_main(a, play);
        // Runs on each call after setup, following the common schedule work, so the fan is not a
        // one-time creation in the setup branch.
        aEVN_make_held_prop(npc, play, kFanKind);
        return;
    }
    HanabiNpc1_actor* w = waver(a);
    npc->special_think_proc = aHN1_think_proc;
    npc->hide_request = 0;
    npc->bg_check_mode = 1;
    a->col_status.weight = MASSTYPE_HEAVY;
    w->index = aEVN_index_of(a->fg_name, aHNB1_FIRST_ID, kIndexNum, "fireworks fan waver");
    // The villager's index picks the row and aEVN_pool_idx the column, which has to lie in 0-6.
    const s16 angle = kDefAngle[w->index][aEVN_pool_idx()];
    a->shape_info.rot.y = a->world.angle.y = angle;
    // The spot lies 40 units from home in the facing direction: angle 16384 is a quarter turn, so
    // x grows by 40 and z stays; angle 0 adds 40 to z. Fractions are cut off by the s16 cast.
    w->spot_x = static_cast<s16>(a->home.position.x + 40.0f * sin_s(angle));
    w->spot_z = static_cast<s16>(a->home.position.z + 40.0f * cos_s(angle));
    if (const Npc_clip* clip = aEVN_clip()) clip->think_proc(a, play, 9, 0);
}

void aHN1_actor_move(Actor* a, Game_play* play) { aEVN_actor_move(a, play); }
void aHN1_actor_draw(Actor* a, Game_play* play) { aEVN_actor_draw(a, play); }
const Npc_ct_data aHN1_ct_data = {aHN1_actor_move, aHN1_actor_draw, 5, aHN1_talk_request,
                                  aEVN_talk_init,  aEVN_talk_end_chk, 0};
void aHN1_actor_ct(Actor* a, Game_play* play) {
    // The greeting timer is written only after the common constructor has succeeded.
    if (!aEVN_actor_ct(a, play, &aHN1_ct_data, aHN1_schedule_proc)) return;
    reinterpret_cast<Npc_actor*>(a)->greeting_timer = -1;
}
void aHN1_actor_dt(Actor* a, Game_play* play) { aEVN_actor_dt(a, play, -1); }
void aHN1_actor_save(Actor* a, Game_play* play) { aEVN_actor_save(a, play); }
void aHN1_actor_init(Actor* a, Game_play* play) { aEVN_actor_init(a, play); }

}  // namespace

// The size covers HanabiNpc0_actor and not just its EvNpc_actor part, because default_angle is
// reached by casting the same pointer.
Actor_profile actor_profile_25 = {
    25, ACTOR_PART_NPC, 0, 0, 0, 3, {}, sizeof(HanabiNpc0_actor),
    aHN0_actor_ct, aHN0_actor_dt, aHN0_actor_init, none_proc1, aHN0_actor_save,
};
// This type needs its own size as well: index, clap_se and the spot belong to HanabiNpc1_actor.
Actor_profile actor_profile_26 = {
    26, ACTOR_PART_NPC, 0, 0, 0, 3, {}, sizeof(HanabiNpc1_actor),
    aHN1_actor_ct, aHN1_actor_dt, aHN1_actor_init, none_proc1, aHN1_actor_save,
};
