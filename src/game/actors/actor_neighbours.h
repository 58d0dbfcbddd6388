// What the actor layer uses of the modules around it: the town field model,
// the player, events, villager records, field items, the villager and
// structure engines' clips, fonts. Each is defined by its owner.
#pragma once
#include "pc_types.h"
#include "services/m_lib_types.h"

struct Actor;
struct Game_play;
struct Graph;

// ---- town field model ---------------------------------------------------------
// The field model's per-frame upkeep, first in each actor walk.
void mFI_FieldMove(xyz_t player_pos);
// Whether the block is within one block of the player's under seamless drawing.
s32 mFI_SeamlessNear(s32 block_x, s32 block_z);
// Marks that an actor was born on the field (flag 0: the previous block
// becomes none).
void mFI_SetBearActor(Game_play* play, s32 flag, f32 x, f32 z);
// Looks for the item on the eight units around the position and moves the
// position there; 1 when found.
s32 mFI_search_unit_around(xyz_t* position, u16 item);
// Writes an item number at the unit under a world position.
s32 mFI_SetFG_common(u16 item, xyz_t position, s32 flag);
// The item slot at the position; null outside the field.
u16* mFI_GetUnitFG(xyz_t position);

// ---- player ------------------------------------------------------------------------
// The player actor: the first actor of part 3.
Actor* get_player_actor_withoutCheck(Game_play* play);

// ---- camera, demos and events -----------------------------------------------------------
// 1 while the current player does the first job.
s32 mEv_CheckFirstJob(void);

// ---- villager records ------------------------------------------------------------------
// Links a new actor to its villager record (-1 for ordinary actors).
void mNpc_SetNpcinfo(Actor* actor, s8 npc_info_idx);

// ---- villager engine ---------------------------------------------------------------------
// Stores the bank of a villager's model in the villager actor's own record.
void aNPC_set_draw_bank(Actor* actor, s16 bank_idx);

// ---- field items -------------------------------------------------------------------------
// Runs the pending bg-item maker hook once, if any.
void mBI_move(Game_play* play);

// ---- messages ----------------------------------------------------------------------------
// Starts the frame's font drawing.
void mFont_Main_start(Graph* graph);
