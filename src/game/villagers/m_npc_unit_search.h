// Where an NPC may stand: unit tests at three strictnesses and searches of a
// block for such a unit (at random, nearest the centre, among hidden units,
// or around a given unit), and the ground height of the villagers' homes.
#pragma once
#include "pc_types.h"

struct mFI_move_actor;

s32 mNpc_CheckNpcSet_fgcol(u16 item, u8 attribute);
s32 mNpc_CheckNpcSet_fgcol_easy(u16 item, u8 attribute, s32 clear_kind);
s32 mNpc_CheckNpcSet_fgcol_hard(u16 item, u8 attribute);
s32 mNpc_CheckNpcSet(s32 block_x, s32 block_z, s32 unit_x, s32 unit_z);
s32 mNpc_CheckNpcSet_easy(s32 block_x, s32 block_z, s32 unit_x, s32 unit_z, s32 clear_kind);
s32 mNpc_CheckNpcSet_height(s32 block_x, s32 block_z, s32 unit_x, s32 unit_z, u16 item, const u32* col);
s32 mNpc_GetMakeUtNuminBlock_area(s32* out_x, s32* out_z, s32 block_x, s32 block_z, s32 margin);
s32 mNpc_GetMakeUtNuminBlock(s32* out_x, s32* out_z, s32 block_x, s32 block_z);
s32 mNpc_GetMakeUtNuminBlock_hard_area(s32* out_x, s32* out_z, s32 block_x, s32 block_z, s32 margin);
s32 mNpc_GetMakeUtNuminBlock_hide_hard_area(s32* out_x, s32* out_z, s32 block_x, s32 block_z, s32 margin);
s32 mNpc_GetMakeUtNuminBlock33(s32* out_x, s32* out_z, s32 unit_x, s32 unit_z, s32 block_x, s32 block_z);
void mNpc_SetNpcHomeYpos(void);
void mNpc_AddActor_inBlock(mFI_move_actor* list, u8 npc, s32 d);

// The attribute of a collision word (bits 26-31) and whether its four corners
// stand at its centre's height.
inline u8 mNpc_ColAttr(u32 col) { return static_cast<u8>(col >> 26); }
inline bool mNpc_ColFlat(u32 col) {
    const u32 c = (col >> 1) & 31;
    return ((col >> 6) & 31) == c && ((col >> 11) & 31) == c && ((col >> 16) & 31) == c && ((col >> 21) & 31) == c;
}
