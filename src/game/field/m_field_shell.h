// Shells on the sandy beaches.
#pragma once
#include "m_field_info.h"

void mFI_SetFirstSetShell(void);
// The shells waiting to wash up.
s32 mFI_ShellReserve(void);
s32 mFI_CheckSetShell(void);
s32 mFI_GetCanSetShellNum(s32* lying, s32 bx, s32 bz);
Item_no mFI_GetShell(s32 island);
void mFI_SetShellBlock(Item_no* grid, const u32* col, s32 n, s32* free_units, s32 island);
void mFI_SetShellWave(s32 n, xyz_t pos);
void mFI_SetShell(xyz_t pos);
s32 mFI_GetWaveUtinBlock(s32* ux, s32* uz, s32 bx, s32 bz);

// Buried treasure in a random town block.
s32 mFI_CheckBlockSetTreasure(const s32* table, s32 bx, s32 bz);
s32 mFI_SetTreasure(s32* bx, s32* bz, Item_no item);

// Burying, owned by the museum records.
s32 mMsm_GetDepositAbleNum(const Item_no* grid, const u32* col);
void mMsm_DepositItemBlock(Item_no* grid, Item_no item, s32 bx, s32 bz, u16* buried_rows, s32 count);
