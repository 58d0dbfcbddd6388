// actor/villagers/: the villagers, special characters and shop clerks built
// on the NPC engine, and the engine itself: the villager control actor that
// publishes the engine's clip, the class areas, the id table, and the life
// cycle, frame, animation, movement, head and drawing every NPC shares.
//
// The NPC engine's own interface. Callers outside the engine reach it only
// through the clip (villagers/m_npc.h); these are the entries, the tables
// the disc fills and what tests need to look inside.
#pragma once
#include "pc_types.h"
#include "villagers/m_npc.h"

struct Game_play;

// Profile ids of the control actor (rows 32 and 34) and the plain villager.
enum { aNPC_CTRL_PROFILE = 32, aNPC_CTRL_HOUSE_ROW = 34, aNPC_NORMAL_PROFILE = 113, aNPC_ISLAND_PROFILE = 259 };
// The villager index of the island villager (its record is the island's).
enum { aNPC_ISLAND_INDEX = -15 };
// The tools manager's clip slot, through which the accessories are made.
enum { aNPC_TOOLS_CLIP_SLOT = 37, aNPC_TOOL_MODE_ACCESSORY = 4 };

// The villager control actor: it owns the clip while it has published it.
typedef struct NPC_Control_actor {
    Actor actor;
    Npc_clip clip;
    u8 published;  // 1 when slot 16 holds this actor's clip
    u8 house;      // 1 the indoor variant
} NPC_Control_actor;

// ---- tables the disc's data fills (tests fill them from a synthetic set) ----
// One engine animation: its keyframes and whether it loops.
typedef struct aNPC_anime_entry {
    cKF_Animation_R* animation;
    u8 loop;  // 1 repeats, 0 plays once
} aNPC_anime_entry;
extern aNPC_anime_entry aNPC_anime_table[aNPC_ANIME_NUM];

// The draw record of one NPC id.
typedef struct aNPC_draw_row {
    u16 npc_id;
    Npc_draw_data data;
} aNPC_draw_row;
extern const aNPC_draw_row* aNPC_draw_rows;
extern s32 aNPC_draw_row_count;
// The draw records the disc's data objects give, by NPC id: the model's
// object bank and the worn accessory (kind 0xFFFF none). Rows with id 0 are
// unused. Looked up after the rows above.
typedef struct aNPC_disc_draw_row {
    u16 npc_id;
    s16 model_bank;
    u16 accessory_kind;
    u16 accessory_value;
} aNPC_disc_draw_row;
enum { aNPC_DISC_DRAW_ROWS = 64 };
extern aNPC_disc_draw_row aNPC_disc_draw_table[aNPC_DISC_DRAW_ROWS];

// The disc's animation heads, by engine animation number: the last frame
// (0: the disc has none) and 1 when it repeats. Their keys are not carried,
// so the pose stays the skeleton's own while the frames run: whatever waits
// for an animation's end or one of its frames goes on. A pointer of the
// table above takes precedence.
typedef struct aNPC_disc_anime_row {
    s16 frames;
    u16 loop;
} aNPC_disc_anime_row;
extern aNPC_disc_anime_row aNPC_disc_anime_table[aNPC_ANIME_NUM];
// Each draw row's own skeleton: its counts and its joint table, which the
// disc points into the shared store of joints (each joint at its list in
// the store of lists). A row whose skeleton has no joints has no model, and
// its animations do not run; one whose joints or lists do not fit their
// objects is refused (logged once a row) and drawn as one without.
extern cKF_Skeleton_R aNPC_disc_skeletons[aNPC_DISC_DRAW_ROWS];
// Each draw row's looks list (segment 8 of its models, the record's first
// texture): the row's own colours, so that rows may share their lists.
enum { aNPC_DISC_LOOKS_COMMANDS = 4 };
extern Gfx aNPC_disc_looks[aNPC_DISC_DRAW_ROWS][aNPC_DISC_LOOKS_COMMANDS];
// The animation of an engine number as the engine plays it (the table's,
// else the disc's head), or null when there is none.
const aNPC_anime_entry* aNPC_anime_entry_of(s32 n);

// Special NPC id -> actor profile id; an id without a row uses the profile
// whose name id is that id.
typedef struct aNPC_id_row {
    u16 npc_id;
    s16 profile;
} aNPC_id_row;
extern aNPC_id_row aNPC_id_table[64];
// Object banks of special NPCs' looks.
typedef struct aNPC_looks_row {
    u16 npc_id;
    s16 bank;
} aNPC_looks_row;
extern aNPC_looks_row l_sp_actor_looks[16];

// ---- the engine entries ----
void* aNPC_get_actor_area(size_t size, const char* name, s32 flag);
void aNPC_free_actor_area(Actor* actor);
void aNPC_free_overlay_area(Actor_dlftbl* row);
void aNPC_dma_draw_data(Npc_draw_data* out, u16 npc_id);
const Npc_draw_data* aNPC_find_draw_data(u16 npc_id);
void aNPC_rebuild_dma(void);
// Areas in use (tests).
s32 aNPC_areas_used(void);

u16 aNPC_substitute_id(u16 npc_id);
s16 aNPC_profile_of(u16 npc_id);
s16 aNPC_looks_bank(u16 npc_id);
s32 aNPC_setupActor(Game_play* play, u16 npc_id, s32 villager_index, s16 arg1, s16 arg2, s32 block_x, s32 block_z,
                    s32 unit_x, s32 unit_z);

s32 aNPC_actor_birth_check(Actor* actor, Game_play* play);
void aNPC_actor_ct(Actor* actor, Game_play* play, const Npc_ct_data* ct);
void aNPC_actor_dt(Actor* actor, Game_play* play);
void aNPC_actor_save(Actor* actor, Game_play* play);
void aNPC_actor_init(Actor* actor, Game_play* play);
void aNPC_actor_move(Actor* actor, Game_play* play);
void aNPC_actor_move_show_before(Actor* actor, Game_play* play);
void aNPC_actor_move_show_after(Actor* actor, Game_play* play);
void aNPC_actor_draw(Actor* actor, Game_play* play);
void aNPC_Animation_init(Actor* actor, s32 animation, s32 flag);
void aNPC_chg_schedule(Actor* actor, Game_play* play, s32 schedule);
void aNPC_set_dst_pos(Actor* actor, f32 x, f32 z);
s32 aNPC_think_proc(Actor* actor, Game_play* play, s32 think, s32 phase);
s32 aNPC_set_head_request(Actor* actor, u8 priority, u8 sub_priority, Actor* target, const xyz_t* position);
void aNPC_talk_demo_proc(Actor* actor);
// Emotion marks: a talk's emotion code is the mark's effect kind + 1. The
// mark is made at the head when the NPC is next drawn: the origin of the
// joint that wears the hat, or, on a skeleton without one, the eye point.
enum { aNPC_HEAD_JOINT = 25 };
// The props the NPC holds and wears. Each frame the NPC draws, the
// accessory gets the matrix of the joint it is worn on (its value, the hat's
// 25) and the right-hand prop the right hand's; both are marked ready for
// the prop's own draw, which comes after the characters'.
enum { aNPC_RIGHT_HAND_JOINT = 20 };
// How a prop of that kind is attached (the tools manager's answer; a worn
// accessory when there is no manager).
s32 aNPC_prop_mtx_set_type(s32 tool_kind);
// Writes the prop's holder matrix from the joint's and raises its ready
// flag: a worn accessory (type aTOL_MTX_SET_ACCESSORY) without the holder's
// scale, the others as the joint has it.
void aNPC_set_prop_matrix(Npc_actor* npc, Actor* prop, s32 type, const MtxF* joint);
bool aNPC_is_mark_code(u16 code);
// Makes the asked-for mark (the one shown before is killed first).
void aNPC_show_mark(Npc_actor* npc, Game_play* play);
// Kills the mark shown last and forgets any mark not yet shown.
void aNPC_clear_mark(Npc_actor* npc);
void aNPC_set_start_pos(Actor* actor);
void aNPC_make_accessory(Actor* actor, Game_play* play, s32 tool_kind, s32 value);
void aNPC_set_insect_actor(Actor* villager, Actor* insect);
void aNPC_set_attention_request(s32 kind, Actor* actor, const xyz_t* position);
// The design palette the masked cat's face is drawn with.
const u16* aNPC_mask_cat_palette(void);
s32 aNPC_check_mask_cat_type(Actor* actor);
void aNPC_set_draw_bank(Actor* actor, s16 bank_idx);

// Per-frame steps, exposed so that tests can drive them alone.
void aNPC_anime_step(Npc_actor* npc);
void aNPC_speed_step(Npc_actor* npc);
void aNPC_turn_step(Npc_actor* npc);
void aNPC_head_step(Npc_actor* npc, Game_play* play);
void aNPC_range_step(Npc_actor* npc);
void aNPC_bg_check_step(Npc_actor* npc);

// The schedules (index 0-6), the actions and the thinks of each variant, by
// table index; an empty row does nothing. Indexes past a table are refused.
typedef void (*aNPC_table_proc)(Npc_actor* npc, Game_play* play, s32 phase);
enum {
    aNPC_SCHEDULE_NUM = 7,
    aNPC_FIELD_ACT_NUM = 25,
    aNPC_HOUSE_ACT_NUM = 17,
    aNPC_FIELD_THINK_NUM = 10,
    aNPC_HOUSE_THINK_NUM = 7,
};
extern aNPC_table_proc aNPC_schedule_table[aNPC_SCHEDULE_NUM];
extern aNPC_table_proc aNPC_action_table[aNPC_FIELD_ACT_NUM];
extern aNPC_table_proc aNPC_house_action_table[aNPC_HOUSE_ACT_NUM];
extern aNPC_table_proc aNPC_think_table[aNPC_FIELD_THINK_NUM];
extern aNPC_table_proc aNPC_house_think_table[aNPC_HOUSE_THINK_NUM];

// Field actions by number (the house variant's differ from 5 on).
enum {
    aNPC_ACT_WAIT = 0,
    aNPC_ACT_WALK = 1,
    aNPC_ACT_RUN = 2,
    aNPC_ACT_TURN = 3,
    aNPC_ACT_SEARCH_TURN = 4,
    aNPC_ACT_GREETING = 7,
    aNPC_ACT_TALK = 8,
    aNPC_ACT_INTO_HOUSE = 9,
    aNPC_ACT_LEAVE_HOUSE = 10,
    aNPC_ACT_UMBRELLA_OPEN = 11,
    aNPC_ACT_UMBRELLA_CLOSE = 12,
    aNPC_ACT_TALK2 = 14,
    aNPC_ACT_SAY_HELLO = 17,
    aNPC_ACT_HAND_OVER = 19,
    aNPC_ACT_GET = 20,
    aNPC_ACT_GET2 = 21,
    aNPC_ACT_PITFALL = 22,
    aNPC_ACT_REVIVE = 23,
    aNPC_ACT_SPECIAL = 24,
    aNPC_HACT_TALK = 5,
    aNPC_HACT_TAKE_OUT = 6,
    aNPC_HACT_PUT_AWAY = 7,
    aNPC_HACT_MUSIC = 8,
    aNPC_HACT_TALK2 = 9,
    aNPC_HACT_HAND_OVER = 10,
    aNPC_HACT_GET = 11,
    aNPC_HACT_CONTRACT = 12,
    aNPC_HACT_CONTRACT_KEEP = 13,
    aNPC_HACT_NOT_CONTRACT = 14,
    aNPC_HACT_GET2 = 15,
    aNPC_HACT_SPECIAL = 16,
};
// Thinks of the field variant and of the house variant.
enum {
    aNPC_THINK_WAIT = 0,
    aNPC_THINK_WANDER = 1,
    aNPC_THINK_WANDER2 = 2,
    aNPC_THINK_GO_HOME = 3,
    aNPC_THINK_INTO_HOUSE = 4,
    aNPC_THINK_LEAVE_HOUSE = 5,
    aNPC_THINK_IN_BLOCK = 6,
    aNPC_THINK_PITFALL = 7,
    aNPC_THINK_SLEEP = 8,
    aNPC_THINK_SPECIAL = 9,
    aNPC_HTHINK_WAIT = 0,
    aNPC_HTHINK_HIDE = 1,
    aNPC_HTHINK_WANDER = 2,
    aNPC_HTHINK_OUT_OF_ROOM = 3,
    aNPC_HTHINK_EXIT_WAIT = 4,
    aNPC_HTHINK_INTO_ROOM = 5,
    aNPC_HTHINK_SPECIAL = 6,
};
enum {
    aNPC_SCHED_FIELD = 0,
    aNPC_SCHED_IN_HOUSE = 1,
    aNPC_SCHED_SLEEP = 2,
    aNPC_SCHED_STAND = 3,
    aNPC_SCHED_WANDER = 4,
    aNPC_SCHED_WALK_WANDER = 5,
    aNPC_SCHED_SPECIAL = 6,
};
// The frames a door request may go untaken before the NPC goes on; the
// frames a hand-over may be refused before the action gives up.
enum { aNPC_DOOR_WAIT_MAX = 90, aNPC_HANDOVER_RETRY_MAX = 60, aNPC_FORCE_CALL_PAUSE = 300 };
enum { aNPC_GREETING_PAUSE = 600, aNPC_FORCE_SLEEP_FRAMES = 7200 };

// 1 in the indoor variant.
bool aNPC_house_variant(void);
// The engine's own request: refused (0) below the frame's stored request.
s32 aNPC_set_request_act(Npc_actor* npc, u8 priority, u8 act, u8 type, const Npc_request_data* data);
// One action step: takes the frame's request, runs the action.
void aNPC_action_step(Npc_actor* npc, Game_play* play);
// Runs a schedule phase (0 start, 1 each frame).
void aNPC_run_schedule(Npc_actor* npc, Game_play* play, s32 phase);
// The interrupt check of a think's phase 1: 1 when something took over.
s32 aNPC_interrupt_check(Npc_actor* npc, Game_play* play);
// The talk request check of a shown NPC's frame.
void aNPC_talk_request_check(Npc_actor* npc, Game_play* play);
// A talk of the NPC begins: partner the player, talk_state 1.
void aNPC_talk_begin(Npc_actor* npc, Game_play* play);
// Ends the running talk with the usual end fields.
void aNPC_talk_end(Npc_actor* npc);
// Back to the talk action after an exchange inside a talk.
void aNPC_back_to_talk(Npc_actor* npc);
// The schedule index a villager's record gives now (no record: the field).
s32 aNPC_villager_schedule(Npc_actor* npc);
// A woken sleeper stays up: forced kind 1 in its home block, else 0.
void aNPC_think_sleep_set_force_schedule(Npc_actor* npc);

// The villagers' own talk procedures, through the quest manager's clip.
void aNPC_normal_talk_request(Actor* actor, Game_play* play);
s32 aNPC_act_talk_wait_normal(Actor* actor, Game_play* play);
s32 aNPC_talk_end_check(Actor* actor, Game_play* play);

// The talk actor list and group talks.
void aNPC_regist_talk_actor_list(Actor* villager, Actor* partner);
Actor* aNPC_get_talk_actor_list(s32 index);
s32 aNPC_get_demo_kind(Actor* villager);
s32 aNPC_chk_group_talk(Actor* villager);
void aNPC_group_talk_chg_actor(void);
s32 aNPC_request_house(Actor* villager, Game_play* play, s32 value);
s32 aNPC_force_call_req_proc(Actor* villager, s32 msg_no);
// The house a door request goes to writes it; 1 when written (its own
// request was 0).
s32 aNPC_house_door_request(Actor* house, s32 value);

// Logs a refused index once per kind of table.
void aNPC_log_bad_index(const char* what, s32 index);

// The play scene of the control actor that published the clip; null none.
Game_play* aNPC_current_play(void);
// Drops the villagers' attention from an actor that goes away.
void aNPC_forget_actor(Actor* actor);
