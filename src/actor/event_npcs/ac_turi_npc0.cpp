// The pond's anglers (see ac_gathering_npc.h; profile 146, npc ids
// 0xD049-0xD04D): they stand at the pond with a rod, play their fishing
// loop and, when spoken to, name the other anglers present from the list
// they keep together.
#include "ac_gathering_npc.h"
#include "services/m_lib.h"

#include "camera_events/m_demo.h"
#include "frame/m_play.h"
#include "libcq/qrand.h"
#include "villagers/m_npc_name.h"

// Anglers present, by index, null where one is absent. The actors are not owned here: the
// constructor enters them and the destructor must take them out, or a talk would read a dead
// actor.
Actor* turiActorx[5];
// Number of anglers entered. At 0 the next constructor clears the list.
s32 regist_cnt;

namespace {

constexpr s32 kNum = 5;
constexpr s32 kRodKind = 47;
constexpr s32 kAnime = 124;
// Animation speed by looks, so anglers of different looks mostly do not move in step.
constexpr f32 frame_spd[6] = {0.5f, 0.525f, 0.5f, 0.55f, 0.6f, 0.45f};
// Bases are 15 apart when sorted, 3 for each of the five anglers: looks 0 and index 4 give 7946 +
// 12 = 7958 as the start.
constexpr s32 kMsgBase[6] = {7946, 7961, 7931, 7976, 7991, 8006};
// 32767: one short of a half turn.
constexpr s16 def_angle[kNum][7] = {
    {32767, 8192, 24576, 32767, 32767, 8192, 32767},
    {8192, 32767, 8192, 8192, 32767, 32767, 32767},
    {8192, 32767, 8192, 8192, 32767, 32767, 32767},
    {32767, 32767, 32767, 0, 8192, 16384, 32767},
    {16384, 0, 0, 32767, 32767, 24576, 24576},
};

s32 index_of(const Actor* a) { return aEVN_index_of(a->fg_name, aTR0_FIRST_ID, kNum, "pond angler"); }
// Looks outside 0 to 5 become 0, because the result indexes both six-entry tables.
s32 looks_of(const Actor* a) {
    const s32 looks = mNpc_GetNpcLooks(a);
    return looks >= 0 && looks < 6 ? looks : 0;
}

void aTR0_set_talk_info(Actor* a) {
    for (s32 i = 0; i < kNum; i++) {
        // The string number follows the place in the list and not the count present, so angler 3
        // fills string 4 even when others are missing. The speaker's own entry is filled too.
        if (turiActorx[i] != nullptr) aEVN_set_free_name(i + 1, turiActorx[i]);
    }
    mDemo_Set_msg_num(aEVN_msg_no(kMsgBase, looks_of(a)) + 3 * index_of(a));
}
void aTR0_talk_request(Actor* a, Game_play*) { mDemo_Request(mDemo_TYPE_TALK, a, aTR0_set_talk_info); }

void aTR0_wait(EvNpc_actor* e, Game_play*) { aEVN_wait_loops(&e->npc); }

void aTR0_setupAction(EvNpc_actor* e, s32 kind) {
    Npc_actor* npc = &e->npc;
    // Draws a new loop count on each setup, ahead of the wait step that works through it.
    npc->wait_loops = aEVN_loop_count(1, 2);
    aEVN_setupAction(e, kind, aTR0_wait, kAnime);
    npc->keep_anime_speed = 1;
    // Set after aEVN_setupAction has started the animation, together with the flag that keeps the
    // speed, so the looks' own speed is the last one written.
    npc->anime_speed = frame_spd[looks_of(&npc->actor)];
}

void aTR0_act_proc(Actor* a, Game_play* play, s32 phase) {
    aEVN_act_phase(reinterpret_cast<EvNpc_actor*>(a), play, phase,
                   [](EvNpc_actor* e, Game_play*) { aTR0_setupAction(e, 0); });
}

void aTR0_think_proc(Actor* a, Game_play*, s32 phase) {
    EvNpc_actor* e = reinterpret_cast<EvNpc_actor*>(a);
    Npc_actor* npc = &e->npc;
    if (phase == 0) {
        npc->think_interrupts = 0;
        npc->special_act_proc = aTR0_act_proc;
        aEVN_set_request_act(npc, 2);
        return;
    }
    // Goes on only when the action has ended. If that was the fishing action it is set up again
    // with a new loop count before the next request.
    if (npc->action_step != aEVN_ACTION_ENDED) return;
    if (npc->action == aEVN_ACTION_SPECIAL) aTR0_setupAction(e, 0);
    npc->condition_flags = 311;
    aEVN_set_request_act(npc, 2);
}

void aTR0_make_npc_sao(Npc_actor* npc, Game_play* play) { aEVN_make_held_prop(npc, play, kRodKind); }

void aTR0_schedule_proc(Actor* a, Game_play* play, s32 phase) {
    Npc_actor* npc = reinterpret_cast<Npc_actor*>(a);
    if (phase != 0) {
        aEVN_schedule_main(a, play);
        // The rod is asked for on every pass after the first, once the schedule has run.
        aTR0_make_npc_sao(npc, play);
        return;
    }
    npc->special_think_proc = aTR0_think_proc;
    npc->condition_flags = 311;
    npc->bg_check_mode = 1;
    npc->hide_request = 0;
    npc->greeting_timer = -1;
    npc->talk_turn_mode = 1;
    npc->talk_anime = kAnime;
    a->col_status.weight = MASSTYPE_HEAVY;
    // Only the first angler is moved off its birth place. The shift is added, so this setup must
    // run once.
    if (a->fg_name == aTR0_FIRST_ID) {
        a->world.position.x += 20.0f;
        a->world.position.z += 20.0f;
    }
    // Rows follow the angler and columns the pool: index 3 in pool 5 gives 16384, a quarter turn.
    a->shape_info.rot.y = a->world.angle.y = npc->target_angle = def_angle[index_of(a)][aEVN_pool_idx()];
    if (const Npc_clip* clip = aEVN_clip()) clip->think_proc(a, play, 9, 0);
}

void aTR0_actor_move(Actor* a, Game_play* play) { aEVN_actor_move(a, play); }
void aTR0_actor_draw(Actor* a, Game_play* play) { aEVN_actor_draw(a, play); }
const Npc_ct_data aTR0_ct_data = {aTR0_actor_move, aTR0_actor_draw, 5, aTR0_talk_request,
                                  aEVN_talk_init,  aEVN_talk_end_chk, 0};

// The first angler of a gathering starts the list afresh.
void aTR0_actor_ct(Actor* a, Game_play* play) {
    if (regist_cnt == 0) {
        for (Actor*& p : turiActorx) p = nullptr;
    }
    // A failed construction returns before the list and the count are touched, so both cover only
    // anglers that were built.
    if (!aEVN_actor_ct(a, play, &aTR0_ct_data, aTR0_schedule_proc)) return;
    turiActorx[index_of(a)] = a;
    regist_cnt++;
}
void aTR0_actor_dt(Actor* a, Game_play* play) {
    // Only its own place is cleared: a stranger's id shares place 0 and
    // must not take a present angler's name with it.
    const s32 i = index_of(a);
    if (turiActorx[i] == a) turiActorx[i] = nullptr;
    // Stops at 0, so an unmatched destructor cannot make the count negative and keep the list from
    // being cleared.
    if (regist_cnt > 0) regist_cnt--;
    aEVN_actor_dt(a, play, -1);
}
void aTR0_actor_save(Actor* a, Game_play* play) { aEVN_actor_save(a, play); }
void aTR0_actor_init(Actor* a, Game_play* play) { aEVN_actor_init(a, play); }

}  // namespace

Actor_profile actor_profile_146 = {
    146, ACTOR_PART_NPC, 0, 0, 0, 3, {}, sizeof(TuriNpc0_actor),
    aTR0_actor_ct, aTR0_actor_dt, aTR0_actor_init, none_proc1, aTR0_actor_save,
};
