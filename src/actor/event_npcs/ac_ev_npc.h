// actor/event_npcs/: the NPCs of the calendar's events, the visitors and
// the town's ordinary villager, each one actor kind on the NPC engine
// (actor/villagers/). This header is the frame they share: the fields every
// event NPC appends to the engine's record, the entry points that forward to
// the engine's clip, the request that keeps the NPC in its own action, and
// the small steps their own actions are made of (loop counts, turns, walks,
// keeping to a circle or to the block, messages by looks).
// The ordinary villager (profile 113) is the frame alone: ac_normal_npc.
#pragma once
#include "pc_types.h"
#include "actors/m_actor.h"
#include "villagers/m_npc.h"

struct Game_play;
struct EvNpc_actor;

typedef void (*aEVN_proc)(EvNpc_actor* npc, Game_play* play);

// The engine's record, then the own action every event NPC keeps.
struct EvNpc_actor {
    Npc_actor npc;
    s32 action;       // the current own action
    s32 next_action;  // started when the current one ends; -1 none
    aEVN_proc process;
};

#define aEVN_REQUEST_PRIORITY 4
#define aEVN_ACTION_SPECIAL 24
#define aEVN_ACTION_TALK 8
#define aEVN_ACTION_WAIT 0
#define aEVN_ACTION_ENDED 255
#define aEVN_WALK_FRAMES 60
#define aEVN_TURN_STEP 2048
#define aEVN_WALK_TURN_STEP 1024
#define aEVN_BLOCK_HALF_EDGE 319.0f

enum aEVN_speed : s32 {
    aEVN_SPEED_STAND = 0,
    aEVN_SPEED_WALK = 1,
    aEVN_SPEED_RUN = 2,
};

// The engine's clip, or none.
const Npc_clip* aEVN_clip(void);

// ---- entry points ------------------------------------------------------------
// Construction: the birth check first (a refused NPC is already deleted and
// nothing more happens: false), the own schedule hook (may be none), then
// the engine's construction with the file's record.
bool aEVN_actor_ct(Actor* actor, Game_play* play, const Npc_ct_data* data, aNPC_phase_proc schedule);
// Destruction through the engine; event >= 0 also tells the event that the
// visitor has left.
void aEVN_actor_dt(Actor* actor, Game_play* play, s32 event);
void aEVN_actor_save(Actor* actor, Game_play* play);
void aEVN_actor_init(Actor* actor, Game_play* play);
void aEVN_actor_move(Actor* actor, Game_play* play);
void aEVN_actor_draw(Actor* actor, Game_play* play);
// The empty draw-slot functions of the profiles (the countdown's have their own).
void none_proc1(Actor* actor, Game_play* play);
void none_proc2(Actor* actor, Game_play* play);

// ---- the own schedule, think and action --------------------------------------
// The main step every own schedule shares: the engine's interrupt check, and
// only without an interrupt its think main (which runs the own think).
void aEVN_schedule_main(Actor* actor, Game_play* play);
// Asks the engine for the own action (priority 4, action 24) with the type.
void aEVN_set_request_act(Npc_actor* npc, u8 type);
// The own think's main in its common form: an ended own action starts the
// queued one (else the file's choice), an ended talk or wait returns to the
// own action facing the default angle. choose may be none (action 0).
void aEVN_think_main_common(EvNpc_actor* npc, Game_play* play, s16 default_angle, u8 request_type,
                            s32 (*choose)(EvNpc_actor* npc, Game_play* play),
                            void (*setup)(EvNpc_actor* npc, Game_play* play, s32 action));
// The own action's phases: 0 init (start), 1 data changed, 2 main.
void aEVN_act_phase(EvNpc_actor* npc, Game_play* play, s32 phase,
                    void (*init)(EvNpc_actor* npc, Game_play* play));

// ---- steps of own actions ----------------------------------------------------
// The common start of an own action: state 0, the action and its process,
// the animation (none when anime < 0).
void aEVN_setupAction(EvNpc_actor* npc, s32 action, aEVN_proc process, s32 anime);
void aEVN_set_spd_info(Npc_actor* npc, aEVN_speed preset);
// base + trunc(r x range); r is drawn even when the range is 0.
u8 aEVN_loop_count(u8 base, u8 range);
// Wait loops: a loop that finishes with the counter at 0 ends the action
// (true), any other counts it down, so a counter n lasts n + 1 loops.
bool aEVN_wait_loops(Npc_actor* npc);
// The talk request of an NPC that cannot be spoken to: it asks nothing, so
// the engine's plain talk is not asked either.
void aEVN_no_talk_request(Actor* actor, Game_play* play);
// One-shot: the action ends with its animation.
void aEVN_one_shot(Npc_actor* npc);
// Turns toward the target angle by step; true when reached.
bool aEVN_turn(Npc_actor* npc, s16 step);
// A walk ends when blocked or after 60 frames.
bool aEVN_walk_ended(const Npc_actor* npc);
// Keeps a walker within radius of its home, else within its own block;
// true when it was put back (the walk then ends).
bool aEVN_revise_moveRange(Npc_actor* npc, f32 radius);
// base[looks] + trunc(3r); looks outside 0-5 count as 0.
s32 aEVN_msg_no(const s32 base[6], s32 looks);
// An index from an npc id: id - first, or 0 (said once per kind) outside
// 0..count-1.
s32 aEVN_index_of(u16 npc_id, u16 first, s32 count, const char* kind);

// ---- what the gatherings share -------------------------------------------------
// The plain talk: listening is allowed at once; the talk is over with its
// talk demo.
s32 aEVN_talk_init(Actor* actor, Game_play* play);
s32 aEVN_talk_end_chk(Actor* actor, Game_play* play);
// A prop in the hand, asked for every frame while the hand is empty.
void aEVN_make_held_prop(Npc_actor* npc, Game_play* play, s32 kind);
// The town's pond kind, 0-6; anything else counts as 0.
s32 aEVN_pool_idx(void);
// A stroller's next direction: a drawn target angle; true to walk at once,
// false to turn first (a turn of more than 0x6000 or a blocked side).
bool aEVN_draw_stroll(Npc_actor* npc);
// One of the four clap sounds, drawn.
u8 aEVN_draw_clap_se(void);
// Nonzero while something in the town asks for the NPCs' attention.
u8 aEVN_attention(void);
// The shown name of an actor as free string n (six characters).
void aEVN_set_free_name(s32 n, Actor* actor);
