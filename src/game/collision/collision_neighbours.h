// What the terrain collision, the movement helpers and the shadows use of the
// modules around them: the town field model's unit grid, the villager
// records, demos, the snowball and the environment's shadow colour. Each is
// defined by its owner.
#pragma once
#include "collision/collision_neighbours_types.h"
#include "pc_types.h"
#include "services/m_lib_types.h"

// ---- town field model ---------------------------------------------------------
// Pointer to a unit's collision word; one fixed edge word outside the field.
u32* mFI_UtNum2UtCol(s32 ut_x, s32 ut_z);
u32* mFI_GetUnitCol(xyz_t wpos);
// Unit numbers of a position, always written (truncated toward zero); true
// inside the field.
s32 mFI_Wpos2UtNum(s32* ut_x, s32* ut_z, xyz_t wpos);
// The unit's kept height (0-31); 31 outside the field.
s32 mFI_UtNum2UtKeepH(s32 ut_x, s32 ut_z);
// Base height of the unit's block (its ground level times 120); 10000
// outside the field.
f32 mFI_UtNum2BaseHeight(s32 ut_x, s32 ut_z);
s32 mFI_UtNum2CenterWpos(xyz_t* out, s32 ut_x, s32 ut_z);
s32 mFI_Wpos2UtCenterWpos(xyz_t* out, xyz_t wpos);
// The item slot of a unit; null outside the field or without an item grid.
u16* mFI_UtNum2UtFG(s32 ut_x, s32 ut_z);
u32 mFI_BkNum2BlockKind(s32 block_x, s32 block_z);
s32 mFI_BkNum2WposXZ(f32* x, f32* z, s32 block_x, s32 block_z);
s32 mFI_Wpos2BlockNum(s32* block_x, s32* block_z, xyz_t wpos);
s32 mFI_BkNum2BlockType(s32 block_x, s32 block_z);
s32 mFI_Wpos2BkandUtNuminBlock(s32* block_x, s32* block_z, s32* ut_x, s32* ut_z, xyz_t wpos);
void mFI_BkandUtNum2CenterWpos(xyz_t* out, s32 block_x, s32 block_z, s32 ut_x, s32 ut_z);
s32 mFI_SeamlessSides(f32 x, f32 z);
s32 mFI_GetPlayerWadeScroll(void);
s32 mFI_GetFieldId(void);

const mRF_gate_c* mRF_BlockTypeDirect2GateData(s32* count, s32 block_type, s32 direction);
s32 mRF_CheckFieldStep3(void);

// ---- villager records ------------------------------------------------------------
s32 mNpc_CheckNpcSet(s32 block_x, s32 block_z, s32 ut_x, s32 ut_z);
s32 mNpc_GetMakeUtNuminBlock_hard_area(s32* ut_x, s32* ut_z, s32 block_x, s32 block_z, s32 margin);

// ---- small field actors -------------------------------------------------------------
// The rolling snowball's size, kept in the snowball actor's own record.
f32 aSMAN_GetBallSize(Actor* snowball);

// ---- environment ---------------------------------------------------------------------
// The shadow colour of the current light.
void mEnv_GetShadowPrimColor_Light(u8* r, u8* g, u8* b, Game_play* play);
