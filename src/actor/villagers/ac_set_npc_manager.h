// The villager placement manager, run by the villager control actor each
// frame: which villagers stand in the shown blocks, their going home and
// coming out on their schedules, the walkers crossing the town, and the
// reports and targets that keep a shared town's villagers alike on every
// machine.
#pragma once
#include "pc_types.h"
#include "villagers/m_npc.h"
#include "villagers/m_npc_walk.h"

struct Game_play;
struct Npc_actor;

// A walker stays this many frames at its goal before it heads home.
enum { aSNMgr_STAY_FRAMES = 108001 };
// Walk statuses of the manager: heading for the goal block (the walk
// records' own value), staying there. Heading home is status 1 with goal
// kind 3, which the villager's house reads as "away".
enum { aSNMgr_WALK_TO_GOAL = mNpcW_STATUS_WALK, aSNMgr_WALK_STAY = 2 };
// Appear status of a walker whose place moved while nobody saw it: it comes
// into its block through the gate of edge `appear_way` (0-3).
enum { aSNMgr_APPEAR_HOME = 0, aSNMgr_APPEAR_GATE = 1 };
// Frames an unseen walker takes to cross one block.
enum { aSNMgr_BLOCK_STEP_FRAMES = 600 };
// The villagers the hooks report: the town's records.
enum { aSNMgr_REPORT_NUM = 15 };
// Report actions.
enum { aSNMgr_REPORT_STAND = 0, aSNMgr_REPORT_WALK = 1, aSNMgr_REPORT_RUN = 2, aSNMgr_REPORT_BUSY = 3 };
// Report flags.
enum { aSNMgr_FLAG_HIDDEN = 0x1, aSNMgr_FLAG_IN_HOUSE = 0x2, aSNMgr_FLAG_FREE = 0x4, aSNMgr_FLAG_TALKING = 0x8 };
// A guest's villager further than this from the host's place jumps there;
// nearer it walks (or runs) at these speeds a frame.
inline constexpr f32 aSNMgr_JUMP_DISTANCE = 200.0f;
inline constexpr f32 aSNMgr_WALK_STEP = 2.0f;
inline constexpr f32 aSNMgr_RUN_STEP = 4.0f;

// Forgets what the last scene's manager knew (the control actor's birth).
void aSNMgr_init(void);
// The field variant's frame: removals, then schedule changes, then walkers,
// then appearances, then the villagers' hooks.
void aSNMgr_field_frame(Game_play* play);
// The house variant's frame: the room villager's entry, then its hooks.
void aSNMgr_house_frame(Game_play* play);
// Lists the room's owner for the birth control, once per scene.
void aSNMgr_house_start(Game_play* play);

// The frame's steps, in their order.
void aSNMgr_remove_step(Game_play* play);
void aSNMgr_schedule_step(Game_play* play);
void aSNMgr_walk_step(Game_play* play);
void aSNMgr_appear_step(Game_play* play);
void aSNMgr_hook_step(Game_play* play, bool room);

// 1 when the block is the player's or a neighbour seamless drawing shows.
s32 aSNMgr_block_shown(const Game_play* play, s32 block_x, s32 block_z);
// Sends a walker home: goal kind 3, its home block, heading there.
void aSNMgr_go_back_home(Npc_walk_info* walk);

// What the hooks report of an NPC: the action number of its variant as
// standing, walking, running or busy; the flags of its state.
u8 aSNMgr_report_action(u8 action, bool house);
u8 aSNMgr_report_flags(const Npc_actor* npc, bool held);
// 1 when nothing the manager must not break holds the NPC: no talk, no
// hold, no event, no door or fall under way.
s32 aSNMgr_is_free(const Npc_actor* npc, bool held);
// A place from another machine: false (nothing to use) when a value is not
// finite; else clamped into the current field (a room's floor) with the
// ground's height.
bool aSNMgr_clean_target(xyz_t* pos);
// A placement entry's place is put back home when it is not finite or lies
// outside the field; true when it was.
bool aSNMgr_fix_list_pos(Npc_list* entry);

// The multiplayer hooks (the session answers them; without one: no guest,
// no target, no hold, reports dropped).
s32 pc_mp_npc_guest(void);
void pc_mp_npc_report(s32 index, u16 id, s16 angle, u8 action, u8 flags, f32 x, f32 y, f32 z);
void pc_mp_npc_room_report(s32 index, u16 id, s16 angle, u8 action, u8 flags, f32 x, f32 y, f32 z);
s32 pc_mp_npc_target(s32 index, u16 id, f32* x, f32* y, f32* z, s16* angle, u8* action, u8* flags);
s32 pc_mp_npc_room_target(s32 index, u16 id, f32* x, f32* y, f32* z, s16* angle, u8* action, u8* flags);
void pc_mp_npc_talking(s32 index, u16 id, s32 talking, f32 x, f32 y, f32 z);
s32 pc_mp_npc_talk_hold(s32 index, u16 id, f32* x, f32* y, f32* z, s16* angle);
