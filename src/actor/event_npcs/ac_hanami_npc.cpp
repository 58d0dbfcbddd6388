// The cherry-blossom party's NPCs (see ac_gathering_npc.h): the sitters
// keep their places and facing, wait, and make merry (the even ones) or
// drink from a cup (the odd ones); the walker strolls about its home.
#include "ac_gathering_npc.h"
#include "services/m_lib.h"

#include "camera_events/m_demo.h"
#include "frame/m_play.h"
#include "libcq/qrand.h"
#include "sound/s_audio.h"
#include "villagers/m_npc_name.h"

#include <cstdint>

namespace {

// Runs two kinds of party guest: sitters who stay where they are and a walker who strolls near its
// home. For both, the schedule procedure prepares the actor and hooks in the think procedure,
// which hooks in the act procedure; after that, an ended action makes the think procedure choose
// the next one and ask for the special act again. The low bit of a sitter's index decides what it
// may do besides waiting and whether it holds a cup. The walker keeps a planned action in
// next_action, with -1 for none.
constexpr s32 kIndexNum = 4;
constexpr s32 kCupKind = 46;

// ---- the sitters -----------------------------------------------------------------

constexpr s32 kSitterMsgBase[6] = {6445, 6460, 6430, 6475, 6490, 6505};
// A full turn is 65536, so 8192 is 45 degrees and -16384 a quarter turn the other way. The
// sitter's index selects the entry.
constexpr s16 kSitterAngle[kIndexNum] = {8192, -16384, -8192, 16384};
enum { kSWait = 0, kSMerry = 1, kSDrink = 2 };

HanamiNpc0_actor* sitter(Actor* a) { return reinterpret_cast<HanamiNpc0_actor*>(a); }
HanamiNpc0_actor* sitter(EvNpc_actor* e) { return reinterpret_cast<HanamiNpc0_actor*>(e); }

void aHM0_set_talk_info(Actor* a) {
    // Three numbers per sitter: from base 6445, index 3 starts at 6454, and the walker's numbers
    // follow at 6457.
    mDemo_Set_msg_num(aEVN_msg_no(kSitterMsgBase, mNpc_GetNpcLooks(a)) + 3 * sitter(a)->index);
}
void aHM0_talk_request(Actor* a, Game_play*) { mDemo_Request(mDemo_TYPE_TALK, a, aHM0_set_talk_info); }

void aHM0_wait(EvNpc_actor* e, Game_play*) { aEVN_wait_loops(&e->npc); }
void aHM0_merry(EvNpc_actor* e, Game_play*) {
    aEVN_wait_loops(&e->npc);
    // Repeated while the action lasts, with the actor's address as the id of the sound source and
    // the sound that aHM0_setupAction drew at the start.
    sAdo_OngenPos(static_cast<s32>(reinterpret_cast<uintptr_t>(e)), sitter(e)->clap_se, &e->npc.actor.world.position);
}
// Ends by way of aEVN_one_shot, unlike waiting and merrymaking, which go through aEVN_wait_loops.
void aHM0_drink(EvNpc_actor* e, Game_play*) { aEVN_one_shot(&e->npc); }

void aHM0_setupAction(EvNpc_actor* e, s32 action) {
    static const aEVN_proc kProcess[3] = {aHM0_wait, aHM0_merry, aHM0_drink};
    static const s32 kAnime[3] = {75, 77, 76};
    static const u8 kLoopBase[3] = {1, 2, 1};
    static const u8 kLoopRnd[3] = {2, 3, 1};
    // An unknown action becomes waiting, which keeps the index inside the four tables.
    if (action < 0 || action > 2) action = kSWait;
    e->npc.wait_loops = aEVN_loop_count(kLoopBase[action], kLoopRnd[action]);
    aEVN_setupAction(e, action, kProcess[action], kAnime[action]);
    if (action == kSMerry) sitter(e)->clap_se = aEVN_draw_clap_se();
}

void aHM0_act_proc(Actor* a, Game_play* play, s32 phase) {
    aEVN_act_phase(reinterpret_cast<EvNpc_actor*>(a), play, phase,
                   [](EvNpc_actor* e, Game_play*) { aHM0_setupAction(e, kSWait); });
}

void aHM0_think_proc(Actor* a, Game_play*, s32 phase) {
    HanamiNpc0_actor* s = sitter(a);
    Npc_actor* npc = &s->ev.npc;
    if (phase == 0) {
        npc->think_interrupts = 0;
        npc->special_act_proc = aHM0_act_proc;
        aEVN_set_request_act(npc, 2);
        return;
    }
    if (npc->action_step != aEVN_ACTION_ENDED) return;
    if (npc->action == aEVN_ACTION_SPECIAL) {
        // Even sitters wait or make merry, odd ones wait or drink.
        static const s32 kAction[3] = {kSWait, kSMerry, kSDrink};
        const s32 r = static_cast<s32>(fqrand() * 2.0f);
        // r is 0 or 1, and the shift doubles it for odd sitters: an even index reaches entries 0
        // and 1, an odd one 0 and 2. Both kinds wait about half the time.
        aHM0_setupAction(&s->ev, kAction[r << (s->index & 1)]);
    }
    // Written again after each ended action, whether or not a new one was chosen, and not just
    // during setup.
    npc->condition_flags = 311;
    npc->bg_check_mode = 1;
    aEVN_set_request_act(npc, 2);
}

void aHM0_schedule_proc(Actor* a, Game_play* play, s32 phase) {
    HanamiNpc0_actor* s = sitter(a);
    Npc_actor* npc = &s->ev.npc;
    if (phase != 0) {
        aEVN_schedule_main(a, play);
        // Only odd sitters get the cup, the same ones whose draw can lead to drinking.
        if (s->index & 1) aEVN_make_held_prop(npc, play, kCupKind);
        return;
    }
    npc->special_think_proc = aHM0_think_proc;
    npc->hide_request = 0;
    npc->greeting_timer = -1;
    npc->talk_turn_mode = 1;
    // 75 is also the animation of the waiting action, so a sitter uses the same one to talk.
    npc->talk_anime = 75;
    s->index = aEVN_index_of(a->fg_name, aHM0_FIRST_ID, kIndexNum, "cherry-blossom sitter");
    npc->condition_flags = 311;
    npc->bg_check_mode = 1;
    a->col_status.weight = MASSTYPE_HEAVY;
    // target_angle receives the same value as the facing, so no turn is left over for a villager
    // who has to keep its place.
    a->shape_info.rot.y = a->world.angle.y = npc->target_angle = kSitterAngle[s->index];
    if (const Npc_clip* clip = aEVN_clip()) clip->think_proc(a, play, 9, 0);
}

void aHM0_actor_move(Actor* a, Game_play* play) { aEVN_actor_move(a, play); }
void aHM0_actor_draw(Actor* a, Game_play* play) { aEVN_actor_draw(a, play); }
const Npc_ct_data aHM0_ct_data = {aHM0_actor_move, aHM0_actor_draw, 5, aHM0_talk_request,
                                  aEVN_talk_init,  aEVN_talk_end_chk, 0};
void aHM0_actor_ct(Actor* a, Game_play* play) { aEVN_actor_ct(a, play, &aHM0_ct_data, aHM0_schedule_proc); }
void aHM0_actor_dt(Actor* a, Game_play* play) { aEVN_actor_dt(a, play, -1); }
void aHM0_actor_save(Actor* a, Game_play* play) { aEVN_actor_save(a, play); }
void aHM0_actor_init(Actor* a, Game_play* play) { aEVN_actor_init(a, play); }

// ---- the walker ------------------------------------------------------------------

constexpr s32 kWalkerMsgBase[6] = {6457, 6472, 6442, 6487, 6502, 6517};
// Indexed by aEVN_pool_idx, which has to lie in 0-6.
constexpr s16 kWalkerAngle[7] = {8192, 8192, -8192, -16384, 0, -8192, -8192};
constexpr f32 kWalkRadius = 100.0f;
enum { kWTurn = 0, kWWalk = 1 };

void aHM1_set_talk_info(Actor* a) { mDemo_Set_msg_num(aEVN_msg_no(kWalkerMsgBase, mNpc_GetNpcLooks(a))); }
void aHM1_talk_request(Actor* a, Game_play*) { mDemo_Request(mDemo_TYPE_TALK, a, aHM1_set_talk_info); }

void aHM1_turn(EvNpc_actor* e, Game_play*) {
    if (!aEVN_turn(&e->npc, aEVN_TURN_STEP)) return;
    // The plan makes the walk follow the turn; without it aHM1_think_proc would draw again and
    // might turn once more.
    e->next_action = kWWalk;
    e->npc.action_step = aEVN_ACTION_ENDED;
}
void aHM1_walk(EvNpc_actor* e, Game_play*) {
    aEVN_revise_moveRange(&e->npc, kWalkRadius);
    if (aEVN_walk_ended(&e->npc)) e->npc.action_step = aEVN_ACTION_ENDED;
    aEVN_turn(&e->npc, aEVN_WALK_TURN_STEP);
}

void aHM1_setupAction(EvNpc_actor* e, s32 action) {
    // Anything but a walk becomes a turn. Both use animation 78, so the procedure and the speed
    // are what set them apart.
    if (action != kWWalk) action = kWTurn;
    aEVN_setupAction(e, action, action == kWWalk ? aHM1_walk : aHM1_turn, 78);
    aEVN_set_spd_info(&e->npc, action == kWWalk ? aEVN_SPEED_WALK : aEVN_SPEED_STAND);
}

void aHM1_act_proc(Actor* a, Game_play* play, s32 phase) {
    aEVN_act_phase(reinterpret_cast<EvNpc_actor*>(a), play, phase,
                   [](EvNpc_actor* e, Game_play*) { aHM1_setupAction(e, kWWalk); });
}

void aHM1_think_proc(Actor* a, Game_play*, s32 phase) {
    EvNpc_actor* e = reinterpret_cast<EvNpc_actor*>(a);
    Npc_actor* npc = &e->npc;
    if (phase == 0) {
        npc->think_interrupts = 0;
        npc->special_act_proc = aHM1_act_proc;
        aEVN_set_request_act(npc, 2);
        return;
    }
    if (npc->action_step != aEVN_ACTION_ENDED) return;
    if (npc->action == aEVN_ACTION_SPECIAL) {
        // A planned action takes precedence. Without one, aEVN_draw_stroll decides between walking
        // at once and turning first.
        const s32 next = e->next_action != -1 ? e->next_action : (aEVN_draw_stroll(npc) ? kWWalk : kWTurn);
        npc->walk_timer = 0;
        aHM1_setupAction(e, next);
    }
    // Cleared after use, or the walk planned by a turn would be repeated and no new draw made.
    e->next_action = -1;
    npc->condition_flags = 3;
    aEVN_set_request_act(npc, 2);
}

void aHM1_schedule_proc(Actor* a, Game_play* play, s32 phase) {
    if (phase != 0) {
        aEVN_schedule_main(a, play);
        return;
    }
    EvNpc_actor* e = reinterpret_cast<EvNpc_actor*>(a);
    Npc_actor* npc = &e->npc;
    npc->special_think_proc = aHM1_think_proc;
    npc->hide_request = 0;
    npc->greeting_timer = -1;
    // The -1 has to be written explicitly: 0 is kWTurn, so a zeroed field would read as a planned
    // turn.
    e->next_action = -1;
    npc->condition_flags = 3;
    a->col_status.weight = MASSTYPE_HEAVY;
    a->shape_info.rot.y = a->world.angle.y = npc->target_angle = kWalkerAngle[aEVN_pool_idx()];
    if (const Npc_clip* clip = aEVN_clip()) clip->think_proc(a, play, 9, 0);
}

void aHM1_actor_move(Actor* a, Game_play* play) { aEVN_actor_move(a, play); }
void aHM1_actor_draw(Actor* a, Game_play* play) { aEVN_actor_draw(a, play); }
const Npc_ct_data aHM1_ct_data = {aHM1_actor_move, aHM1_actor_draw, 5, aHM1_talk_request,
                                  aEVN_talk_init,  aEVN_talk_end_chk, 0};
void aHM1_actor_ct(Actor* a, Game_play* play) { aEVN_actor_ct(a, play, &aHM1_ct_data, aHM1_schedule_proc); }
void aHM1_actor_dt(Actor* a, Game_play* play) { aEVN_actor_dt(a, play, -1); }
void aHM1_actor_save(Actor* a, Game_play* play) { aEVN_actor_save(a, play); }
void aHM1_actor_init(Actor* a, Game_play* play) { aEVN_actor_init(a, play); }

}  // namespace

// The size includes the index and clap_se that HanamiNpc0_actor adds, which the sitter casts rely
// on.
Actor_profile actor_profile_98 = {
    98, ACTOR_PART_NPC, 0, 0, 0, 3, {}, sizeof(HanamiNpc0_actor),
    aHM0_actor_ct, aHM0_actor_dt, aHM0_actor_init, none_proc1, aHM0_actor_save,
};
// The walker's code works through EvNpc_actor pointers, so that part has to stay at the start of
// HanamiNpc1_actor.
Actor_profile actor_profile_100 = {
    100, ACTOR_PART_NPC, 0, 0, 0, 3, {}, sizeof(HanamiNpc1_actor),
    aHM1_actor_ct, aHM1_actor_dt, aHM1_actor_init, none_proc1, aHM1_actor_save,
};
