// Reserve-plot names of the saved item layer.
#pragma once
#include "m_field_info.h"

s32 mFM_AddIdx(s32* value, s32 reset, s32 limit);
void mFM_RenewalReserveBlock(Item_no* grid, s32* group, s32* variant, s32* group0, u32 kind);
void mFM_RenewalReserve(void);
Item_no mFM_GetReseveName_com(s32 bx, s32 bz, mFM_fg_block* grids);
Item_no mFM_GetReseveName(s32 bx, s32 bz);
// The same for one block's grid (the grid of saved block bx, bz).
Item_no mFM_GetReseveNameInBlock(const Item_no* grid, s32 bx, s32 bz);

// Structures (0x5800-0x5871) on the item layer.
s32 mFI_SetFGStructure_common(u16 number, s32 bx, s32 bz, s32 ux, s32 uz, s32 mode);
s32 mFI_ChangeFgStructure(Item_no* grid, u16 number, u16 fill, s32 bx, s32 bz, s32 ux, s32 uz, s32 keep,
                          s32 set_type);
void mFI_ChangeFgStructureUnit(Item_no* grid, u16 number, s32 bx, s32 bz, s32 ux, s32 uz, s32 keep);
void mFI_SetFGStructureKeep(Item_no* unit, u16 number, s32 keep);
s32 mFI_CheckStructureArea(s32 ux, s32 uz, u16 number, s32 sx, s32 sz);
// The set type of a structure number; 14 (not placeable) outside 0x5800-0x5871.
s32 mFI_GetStructureSetType(u16 number);
