// What the field items use of the modules around them that their owners'
// headers do not declare; each is defined by its owner.
#pragma once
#include "pc_types.h"
#include "services/m_lib_types.h"
#include "field/m_field_info.h"

struct Game_play;
struct gfxprint;

// ---- town field model ----
u16* mFI_GetDepositP(s32 bx, s32 bz);
void mFI_ClearHoleBlock(s32 bx, s32 bz);
void mFI_ClearBeecomb(s32 bx, s32 bz);
s32 mFI_Wpos2DepositON(xyz_t pos);
s32 mFI_Wpos2DepositOFF(xyz_t pos);
s32 mFI_UtNum2DepositOFF(s32 ux, s32 uz);
s32 mFI_CheckInIsland(void);
s32 mFI_CheckPlayerWade(s32 state);
// 1 for the three trash items.
s32 mFAs_CheckDust(u16 item);

// ---- camera and events ----
s32 Camera2_CheckCullingMode(void);
s32 Camera2_CheckEnterCullingArea(f32 x, f32 z, f32 margin);
s32 mEvMN_GetEventTypeMap(void);
s32 mEvMN_GetMapIdx(s32 type);

// ---- player records, island, post office ----
void mISL_SetNowPlayerAction(u32 bit);
void mISL_UnsetNowPlayerAction(u32 bit);
s32 mPO_get_keep_mail_sum(void);

// ---- port ----
// The far blocks of the upright layout, at most `capacity`; 0 when that
// layout is not in use.
s32 pc_portrait_view_blocks(Game_play* play, s32* x, s32* z, s32 capacity);
