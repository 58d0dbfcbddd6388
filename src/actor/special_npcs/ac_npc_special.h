// actor/special_npcs/: the shop clerks and the story and facility characters
// (the museum curator and the others), each an NPC file over the villager
// engine, and the frame they share: construction in the engine's order, the
// forwarding entries, the three shapes of a move, the special schedule,
// think and act plug-ins, idle actions, talk states, the waits of a talk and
// the rules of the talk demo's codes.
//
// The frame is a set of free functions. A file keeps its own tables and its
// own appended fields and hands them in; the frame only fixes the order in
// which the engine is called. Everything engine-side goes through the
// engine's clip (slot 16), so a scene without the villager control actor
// makes the frame do nothing rather than crash.
#pragma once
#include "pc_types.h"
#include "villagers/m_npc.h"

struct Game_play;

// Which build of the engine a file is written for. The two publish the same
// clip, but number their special think and action differently.
enum aNS_variant : u8 { aNS_FIELD = 0, aNS_HOUSE = 1 };

enum {
    aNS_FIELD_SPECIAL_THINK = 9,
    aNS_HOUSE_SPECIAL_THINK = 6,
    aNS_FIELD_SPECIAL_ACT = 24,
    aNS_HOUSE_SPECIAL_ACT = 16,
    aNS_FIELD_TALK_ACT = 8,
    aNS_HOUSE_TALK_ACT = 5,
    aNS_SPECIAL_SCHEDULE = 6,
};
// Priority at which a file asks for its special action.
enum { aNS_SPECIAL_PRIORITY = 4 };
// Engine animation a talk state plays unless its file names another.
enum { aNS_TALK_ANIME = 23 };
// Demo kinds that start a talk.
enum { aNS_DEMO_TALK = 7, aNS_DEMO_SPEAK = 8, aNS_DEMO_SPEECH = 10 };
// Rows of the demo order table a special NPC's talk uses.
enum {
    aNS_ORDER_NPC_ROW = 4,   // the talking character: emotion, timing codes, feeling, looking
    aNS_ORDER_ITEM_ROW = 5,  // an item exchange: the item and two values
    aNS_ORDER_TIMING = 1,    // column of the timing code in the character's row
};
// Timing codes the engine acts on itself.
enum {
    aNS_CODE_HAND_OVER = 2,
    aNS_CODE_TAKE = 3,
    aNS_CODE_HAND_OVER2 = 4,
    aNS_CODE_TAKE2 = 5,
};

u8 aNS_special_think(aNS_variant v);
u8 aNS_special_act(aNS_variant v);
u8 aNS_talk_act(aNS_variant v);

// The engine's table; null when no villager control actor published it.
const Npc_clip* aNS_clip(void);

// ---- construction and forwarding ----------------------------------------------

// Builds the engine's part of a special NPC in the engine's order: the birth
// check (unless the file skips it: shop clerks and the characters that may
// exist twice), then, for schedule kind 5, the file's schedule procedure,
// then the engine's constructor. Returns 1 when the file should go on and
// set its own values; 0 when the birth was refused (the engine has deleted
// the actor: nothing may be touched) or no engine is there.
s32 aNS_actor_ct(Actor* actor, Game_play* play, const Npc_ct_data* ct, aNPC_phase_proc schedule,
                 bool birth_check);
void aNS_actor_dt(Actor* actor, Game_play* play);
void aNS_actor_init(Actor* actor, Game_play* play);
void aNS_actor_save(Actor* actor, Game_play* play);
void aNS_actor_draw(Actor* actor, Game_play* play);

// The three shapes of a move. Plain: the engine's whole frame. A wrapped
// move is the plain one with the file's work around it. Split: the engine's
// frame before showing, the file's own step, the engine's frame after.
void aNS_move_plain(Actor* actor, Game_play* play);
void aNS_move_split(Actor* actor, Game_play* play, aNPC_actor_proc own_step);

// ---- schedule, think and act plug-ins -----------------------------------------

// Schedule phase 0: installs the file's think, shows the NPC at its next
// move (unless the file keeps it hidden) and starts the special think.
void aNS_schedule_init(Actor* actor, Game_play* play, aNPC_phase_proc think, aNS_variant v, bool show = true);
// Schedule phase 1: the engine's interrupt check, and the file's think main
// only when nothing took over (never during a talk).
void aNS_schedule_main(Actor* actor, Game_play* play);

// Files ask for actions through this: a request below the priority already
// pending for this frame is refused (0); an equal or higher one replaces it.
s32 aNS_set_request_act(Npc_actor* npc, u8 priority, u8 act, u8 type);
// The special action of the variant at priority 4.
s32 aNS_request_special_act(Npc_actor* npc, aNS_variant v, u8 type);

// Act-based think, phase 0: installs the act procedure and asks for the
// special action.
void aNS_think_init_act(Actor* actor, aNPC_phase_proc act, aNS_variant v, u8 type);
// Act-based think, phase 1: asks for the special action again once the
// engine's action has ended (every talk ends so). Returns 1 when the special
// action is the one running, so that the file may make its own decisions.
s32 aNS_think_main_act(Actor* actor, aNS_variant v, u8 type);
// Act phase 1: the action's object is the player.
void aNS_act_chg_data(Actor* actor);

// ---- idle actions ------------------------------------------------------------------

// A file's idle actions: engine animation, process and init per action
// number (null entries do nothing).
struct aNS_action_table {
    const s16* anime;  // animeSeqNo
    const aNPC_actor_proc* process;
    const aNPC_actor_proc* init_proc;
    s32 count;
};
// Starts an idle action: its animation (flag 0), the action number and
// process into the file's fields, then its init. Entering the action that
// runs already runs its init again. An action outside the table is refused
// (returns 0).
s32 aNS_setupAction(Actor* actor, Game_play* play, const aNS_action_table* table, s32 action, s32* action_field,
                    aNPC_actor_proc* process_field);
// Runs the current idle process, if any.
void aNS_run_process(Actor* actor, Game_play* play, aNPC_actor_proc process);

// ---- talk states ------------------------------------------------------------------

typedef void (*aNS_setup_talk_proc)(Actor* actor, Game_play* play, s32 state);
// A file's talk states: process and init per state, and the animation each
// plays (null: the generic talk animation for all).
struct aNS_talk_table {
    const aNPC_actor_proc* process;
    const aNPC_actor_proc* init_proc;
    const s16* anime;
    s32 count;
};
// Enters a talk state: state number and process into the file's fields, the
// state's init, then the talk animation (flag 1). Re-entering the state that
// runs re-runs its init. A state outside the table is refused (returns 0).
s32 aNS_setupTalkAction(Actor* actor, Game_play* play, const aNS_talk_table* table, s32 state, s32* state_field,
                        aNPC_actor_proc* process_field);

// ---- think-table style --------------------------------------------------------------

// One think step: five bytes of table indexes and the step after a talk.
struct aNS_think_row {
    u8 main;          // into the think mains
    u8 init;          // into the inits
    u8 talk_request;  // into the talk request functions
    u8 talk_proc;     // into the per-frame talk procedures
    u8 resume;        // the think step a talk returns to
};
static_assert(sizeof(aNS_think_row) == 5, "a think step is five bytes");

struct aNS_think_tables {
    const aNS_think_row* dt_tbl;
    s32 count;
    const aNPC_actor_proc* proc_table;          // think mains
    const aNPC_actor_proc* init_table;          // step inits
    const aNPC_actor_proc* talk_request_table;  // talk request functions
    const aNPC_actor_proc* talk_proc_table;     // per-frame talk procedures
    s32 talk_proc_count;
};
// The think-table fields a file appends.
struct aNS_think_state {
    u8 step;
    aNPC_actor_proc main;
    u8 talk_proc;
    u8 resume;
    u8 suppress;  // one frame without a talk request after a step change
};
// Enters a think step: its main, talk request, talk procedure and resume
// step from the row, then its init; the next talk request is skipped once.
// A step outside the table is refused (returns 0).
s32 aNS_setup_think_proc(Actor* actor, Game_play* play, const aNS_think_tables* tables, aNS_think_state* state,
                         s32 step);
// Think main of this style: the installed main.
void aNS_think_table_main(Actor* actor, Game_play* play, const aNS_think_state* state);
// At the top of a talk request function: 1 (and the flag cleared) when this
// frame's request is to be skipped.
s32 aNS_talk_request_suppressed(aNS_think_state* state);
// A talk end check of this style: the current talk procedure, then, once no
// talk or speak demo of the NPC runs, the resume step; 1 then.
s32 aNS_talk_end_chk_table(Actor* actor, Game_play* play, const aNS_think_tables* tables, aNS_think_state* state);

// ---- talks ----------------------------------------------------------------------

// The first message of a talk, from a file's set-up function; logs the talk's
// start for verbose runs.
void aNS_set_talk_msg(Actor* actor, s32 msg_no);
// 1 while a talk or speak demo of the actor runs.
s32 aNS_talk_running(Actor* actor);

// ---- waits ------------------------------------------------------------------------

// The message shown is msg_no and has reached its end; *choice (if given)
// is the choice taken, 0 first.
s32 aNS_wait_answer(s32 msg_no, s32* choice);
// The shown message has reached its end (msg_no < 0: any message).
s32 aNS_wait_msg_end(s32 msg_no);
// Closing the window for a menu or a demo.
void aNS_wait_close_init(void);
s32 aNS_wait_close(void);
// A submenu of the play scene; once closed, the chosen item (0 none) and
// its pocket (-1 none).
void aNS_wait_menu_init(Game_play* play, s32 kind, s32 param1, s32 param2);
s32 aNS_wait_menu(Game_play* play, u16* item, s32* pocket);
// Opening the window again (unlocking a held one).
void aNS_wait_reopen_init(bool unlock);
s32 aNS_wait_reopen(void);
// What the window goes on with; force skips the wait for the button.
void aNS_continue_msg(s32 msg_no, bool force);
// A timing code in the character's row (clear: wipe an old one first).
void aNS_wait_code_init(bool clear);
s32 aNS_wait_code(u16 code);
// An item's hand-over: the window is held until the item has left every
// holder, then released.
void aNS_wait_handover_init(void);
s32 aNS_wait_handover(void);

// ---- the talk demo's codes ------------------------------------------------------

// The timing code the engine will read this frame.
u16 aNS_timing_code(void);
// A state that supplies the item of a hand-over writes it into the item row
// in the frame it sees the code.
void aNS_supply_item(u16 item, u16 value1, u16 value2);
// A state that exchanges the item itself takes the code before the engine
// sees it.
void aNS_take_code(void);
