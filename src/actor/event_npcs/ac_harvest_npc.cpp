// The harvest festival's NPCs (see ac_gathering_npc.h): four sitters at
// fixed angles who wait, make merry (the even ones) or drink (the odd ones,
// who hold a cup), and a host who stands 20 along x from his place facing
// angle 0. Both wear a harvest hat and turn back to their angle after a
// talk.
#include "ac_gathering_npc.h"
#include "services/m_lib.h"

#include "camera_events/m_demo.h"
#include "frame/m_play.h"
#include "libcq/qrand.h"
#include "sound/s_audio.h"
#include "villagers/m_npc_name.h"

#include <cstdint>

namespace {

constexpr s32 kCupKind = 46;
constexpr s32 accessory_type_table[2] = {71, 72};  // by sex 0 and 1

void make_hat(Actor* a, Game_play* play) {
    // Sex 1 takes accessory 72 and every other value takes 71, so the table is never read past its
    // end. Without the clip or its make_accessory the actor simply goes without a hat.
    const s32 kind = accessory_type_table[mNpc_GetNpcSex(a) == 1 ? 1 : 0];
    if (const Npc_clip* clip = aEVN_clip(); clip != nullptr && clip->make_accessory != nullptr) {
        clip->make_accessory(a, play, kind, 25);
    }
}

// ---- the sitters -----------------------------------------------------------------

constexpr s32 kSitterMsgBase[6] = {15512, 15543, 15419, 15450, 15481, 15574};
// With 65536 to a full turn these are 45, -90, -45 and 90 degrees. Both the starting pose and the
// turn back after a talk come from this table.
constexpr s16 first_angle[4] = {8192, -16384, -8192, 16384};
// The values index the four parallel tables in aHT0_setupAction, so a new action needs an entry in
// each of them and a higher limit in the range check there.
enum { kSWait = 0, kSMerry = 1, kSDrink = 2, kSToDefault = 3 };

// Both casts hold only while the plain actor lies at the very start of HarvestNpc0_actor, with the
// EvNpc_actor part beginning at the same address.
HarvestNpc0_actor* sitter(Actor* a) { return reinterpret_cast<HarvestNpc0_actor*>(a); }
HarvestNpc0_actor* sitter(EvNpc_actor* e) { return reinterpret_cast<HarvestNpc0_actor*>(e); }

void aHT0_set_talk_info(Actor* a) {
    // Sitters of the same looks are kept 3 numbers apart: index 0 adds nothing, index 2 adds 6 and
    // index 3 adds 9.
    mDemo_Set_msg_num(aEVN_msg_no(kSitterMsgBase, mNpc_GetNpcLooks(a)) + 3 * aHT0_GetMyIdx(a));
}
void aHT0_talk_request(Actor* a, Game_play*) { mDemo_Request(mDemo_TYPE_TALK, a, aHT0_set_talk_info); }

void aHT0_wait(EvNpc_actor* e, Game_play*) { aEVN_wait_loops(&e->npc); }
void aHT0_merry(EvNpc_actor* e, Game_play*) {
    aEVN_wait_loops(&e->npc);
    // The actor's address serves as the id of the sound source, so it stays the same from call to
    // call and differs between sitters. The sound itself was drawn when the action was set up.
    sAdo_OngenPos(static_cast<s32>(reinterpret_cast<uintptr_t>(e)), sitter(e)->clap_se, &e->npc.actor.world.position);
}
void aHT0_drink(EvNpc_actor* e, Game_play*) { aEVN_one_shot(&e->npc); }
void aHT0_to_default(EvNpc_actor* e, Game_play*) {
    // The turn is not made here. The think procedure puts the default angle in target_angle after
    // a talk, and this waits until the facing matches it exactly. It then queues the wait and ends
    // the action, which lets the think procedure start what was queued.
    if (e->npc.actor.shape_info.rot.y != aHT0_GetDefaultAngle(&e->npc.actor)) return;
    e->next_action = kSWait;
    e->npc.action_step = aEVN_ACTION_ENDED;
}

void aHT0_setupAction(EvNpc_actor* e, s32 action) {
    static const aEVN_proc kProcess[4] = {aHT0_wait, aHT0_merry, aHT0_drink, aHT0_to_default};
    static const s32 kAnime[4] = {75, 77, 76, 1};
    static const u8 kLoopBase[4] = {1, 2, 1, 1};
    static const u8 kLoopRnd[4] = {0, 3, 1, 0};
    // An action outside 0 to 3 becomes the wait before any table is read.
    if (action < 0 || action > 3) action = kSWait;
    e->npc.wait_loops = aEVN_loop_count(kLoopBase[action], kLoopRnd[action]);
    aEVN_setupAction(e, action, kProcess[action], kAnime[action]);
    // Drawn once per setup, so one stretch of merrymaking keeps one clap sound however many loops
    // it runs.
    if (action == kSMerry) sitter(e)->clap_se = aEVN_draw_clap_se();
}

void aHT0_act_proc(Actor* a, Game_play* play, s32 phase) {
    // The callback starts the special act with the turn to the default angle, so a sitter coming
    // from a talk squares up before he waits, makes merry or drinks.
    aEVN_act_phase(reinterpret_cast<EvNpc_actor*>(a), play, phase,
                   [](EvNpc_actor* e, Game_play*) { aHT0_setupAction(e, kSToDefault); });
}

void aHT0_think_proc(Actor* a, Game_play*, s32 phase) {
    HarvestNpc0_actor* s = sitter(a);
    Npc_actor* npc = &s->ev.npc;
    if (phase == 0) {
        npc->think_interrupts = 0;
        npc->special_act_proc = aHT0_act_proc;
        aEVN_set_request_act(npc, 2);
        return;
    }
    // Nothing is decided while an action still runs. An ended talk leads to the default angle and
    // a fresh request, an ended special action to the queued action or a random one. Any other
    // ended action returns early and leaves the flags below untouched.
    if (npc->action_step != aEVN_ACTION_ENDED) return;
    if (npc->action == aEVN_ACTION_TALK) {
        npc->target_angle = aHT0_GetDefaultAngle(a);
        aEVN_set_request_act(npc, 2);
    } else if (npc->action == aEVN_ACTION_SPECIAL) {
        if (s->ev.next_action == -1) {
            static const s32 kAction[4] = {kSWait, kSMerry, kSDrink, kSToDefault};
            const s32 r = static_cast<s32>(fqrand() * 2.0f);
            // r is 0 or 1, and the shift doubles it for odd sitters. An even one thus picks entry
            // 0 or 1, wait or merry, and an odd one entry 0 or 2, wait or drink. Entry 3 is never
            // drawn; the turn comes only from the act procedure.
            aHT0_setupAction(&s->ev, kAction[r << (s->index & 1)]);
        } else {
            aHT0_setupAction(&s->ev, s->ev.next_action);
            // Emptied after use, so a queued action runs once and the next choice is random again.
            s->ev.next_action = -1;
        }
    } else {
        return;
    }
    npc->condition_flags = 311;
    npc->bg_check_mode = 1;
}

void aHT0_schedule_proc(Actor* a, Game_play* play, s32 phase) {
    HarvestNpc0_actor* s = sitter(a);
    Npc_actor* npc = &s->ev.npc;
    if (phase != 0) {
        aEVN_schedule_main(a, play);
        if (s->index & 1) aEVN_make_held_prop(npc, play, kCupKind);
        return;
    }
    npc->special_think_proc = aHT0_think_proc;
    npc->hide_request = 0;
    npc->greeting_timer = -1;
    npc->talk_turn_mode = 1;
    npc->talk_anime = 75;
    // Must be set before first_angle is read below; its low bit also decides who drinks and who
    // holds the cup.
    s->index = aHT0_GetMyIdx(a);
    npc->condition_flags = 311;
    npc->bg_check_mode = 1;
    a->col_status.weight = MASSTYPE_HEAVY;
    s->ev.next_action = -1;
    // All three angles get the same value, so the sitter faces his way from the start with no turn
    // left to make.
    a->shape_info.rot.y = a->world.angle.y = npc->target_angle = first_angle[s->index];
    if (const Npc_clip* clip = aEVN_clip()) clip->think_proc(a, play, 9, 0);
}

void aHT0_actor_move(Actor* a, Game_play* play) { aEVN_actor_move(a, play); }
void aHT0_actor_draw(Actor* a, Game_play* play) { aEVN_actor_draw(a, play); }
const Npc_ct_data aHT0_ct_data = {aHT0_actor_move, aHT0_actor_draw, 5, aHT0_talk_request,
                                  aEVN_talk_init,  aEVN_talk_end_chk, 0};
void aHT0_actor_ct(Actor* a, Game_play* play) {
    if (aEVN_actor_ct(a, play, &aHT0_ct_data, aHT0_schedule_proc)) make_hat(a, play);
}
void aHT0_actor_dt(Actor* a, Game_play* play) { aEVN_actor_dt(a, play, -1); }
void aHT0_actor_save(Actor* a, Game_play* play) { aEVN_actor_save(a, play); }
void aHT0_actor_init(Actor* a, Game_play* play) { aEVN_actor_init(a, play); }

// ---- the host --------------------------------------------------------------------

constexpr s32 kHostMsgBase[6] = {15524, 15555, 15431, 15462, 15493, 15586};
enum { kHWait = 0, kHToDefault = 1 };

void aHT1_set_talk_info(Actor* a) { mDemo_Set_msg_num(aEVN_msg_no(kHostMsgBase, mNpc_GetNpcLooks(a))); }
void aHT1_talk_request(Actor* a, Game_play*) { mDemo_Request(mDemo_TYPE_TALK, a, aHT1_set_talk_info); }

void aHT1_wait(EvNpc_actor* e, Game_play*) { aEVN_wait_loops(&e->npc); }
void aHT1_to_default(EvNpc_actor* e, Game_play*) {
    if (e->npc.actor.shape_info.rot.y != aHT1_GetDefaultAngle(&e->npc.actor)) return;
    e->next_action = kHWait;
    e->npc.action_step = aEVN_ACTION_ENDED;
}
void aHT1_setupAction(EvNpc_actor* e, s32 action) {
    // Any value but kHWait ends up as the turn, so no bad action number gets through.
    if (action == kHWait) aEVN_setupAction(e, kHWait, aHT1_wait, 6);
    else aEVN_setupAction(e, kHToDefault, aHT1_to_default, 1);
}

void aHT1_act_proc(Actor* a, Game_play* play, s32 phase) {
    aEVN_act_phase(reinterpret_cast<EvNpc_actor*>(a), play, phase,
                   [](EvNpc_actor* e, Game_play*) { aHT1_setupAction(e, kHToDefault); });
}

void aHT1_think_proc(Actor* a, Game_play*, s32 phase) {
    EvNpc_actor* e = reinterpret_cast<EvNpc_actor*>(a);
    Npc_actor* npc = &e->npc;
    if (phase == 0) {
        npc->think_interrupts = 0;
        npc->special_act_proc = aHT1_act_proc;
        aEVN_set_request_act(npc, 2);
        return;
    }
    if (npc->action_step != aEVN_ACTION_ENDED) return;
    if (npc->action == aEVN_ACTION_TALK) {
        npc->target_angle = aHT1_GetDefaultAngle(a);
        // The turn queues the wait, and this starts it and empties the queue. When that wait ends,
        // next_action is -1 and no new action is set up, but the flags below are still written
        // again.
        aEVN_set_request_act(npc, 2);
    } else if (npc->action == aEVN_ACTION_SPECIAL && e->next_action != -1) {
        // With nothing queued the host stands until the next talk.
        aHT1_setupAction(e, e->next_action);
        e->next_action = -1;
    }
    npc->condition_flags = 3;
    npc->bg_check_mode = 1;
}

void aHT1_schedule_proc(Actor* a, Game_play* play, s32 phase) {
    if (phase != 0) {
        aEVN_schedule_main(a, play);
        return;
    }
    EvNpc_actor* e = reinterpret_cast<EvNpc_actor*>(a);
    Npc_actor* npc = &e->npc;
    npc->special_think_proc = aHT1_think_proc;
    npc->hide_request = 0;
    npc->greeting_timer = -1;
    e->next_action = -1;
    npc->condition_flags = 3;
    a->col_status.weight = MASSTYPE_HEAVY;
    a->shape_info.rot.y = a->world.angle.y = npc->target_angle = aHT1_GetDefaultAngle(a);
    if (const Npc_clip* clip = aEVN_clip()) clip->think_proc(a, play, 9, 0);
}

void aHT1_actor_move(Actor* a, Game_play* play) { aEVN_actor_move(a, play); }
void aHT1_actor_draw(Actor* a, Game_play* play) { aEVN_actor_draw(a, play); }
const Npc_ct_data aHT1_ct_data = {aHT1_actor_move, aHT1_actor_draw, 5, aHT1_talk_request,
                                  aEVN_talk_init,  aEVN_talk_end_chk, 0};
void aHT1_actor_ct(Actor* a, Game_play* play) {
    const Npc_clip* clip = aEVN_clip();
    if (clip == nullptr) {
        Actor_delete(a);
        return;
    }
    // Any answer but 1 leaves the actor as it is: no move along x, no schedule and no hat.
    if (clip->actor_birth_check(a, play) != 1) return;
    // The shift comes before clip->actor_ct, so the constructor already finds the host in his
    // final place: a placement at x 100 stands at 120.
    a->world.position.x += 20.0f;
    reinterpret_cast<Npc_actor*>(a)->special_schedule_proc = aHT1_schedule_proc;
    clip->actor_ct(a, play, &aHT1_ct_data);
    make_hat(a, play);
}
void aHT1_actor_dt(Actor* a, Game_play* play) { aEVN_actor_dt(a, play, -1); }
void aHT1_actor_save(Actor* a, Game_play* play) { aEVN_actor_save(a, play); }
void aHT1_actor_init(Actor* a, Game_play* play) { aEVN_actor_init(a, play); }

}  // namespace

// (id - 0xD082) mod 4: ids past the four wrap round; an id below them too.
s32 aHT0_GetMyIdx(Actor* npc) { return (static_cast<s32>(npc->fg_name) - aHT0_FIRST_ID) & 3; }
// The index is masked to 0 to 3, so the lookup stays inside the table. Id 0xD084 gives index 2 and
// so -8192.
s16 aHT0_GetDefaultAngle(Actor* npc) { return first_angle[aHT0_GetMyIdx(npc)]; }
s16 aHT1_GetDefaultAngle(Actor*) { return 0; }

// The size has to be that of the whole derived actor, as index, clap_se and the queued action lie
// beyond the plain one.
Actor_profile actor_profile_234 = {
    234, ACTOR_PART_NPC, 0, 0, 0, 3, {}, sizeof(HarvestNpc0_actor),
    aHT0_actor_ct, aHT0_actor_dt, aHT0_actor_init, none_proc1, aHT0_actor_save,
};
Actor_profile actor_profile_235 = {
    235, ACTOR_PART_NPC, 0, 0, 0, 3, {}, sizeof(HarvestNpc1_actor),
    aHT1_actor_ct, aHT1_actor_dt, aHT1_actor_init, none_proc1, aHT1_actor_save,
};
