// The museum: which exhibits are shown and who gave them, the fossil room's
// layout, the museum's letters and replies, and the burying of new fossils.
#pragma once
#include "pc_types.h"
#include "field/m_all_grow.h"

// Pointers to these types are all the declarations need; mAGrw_cancel_grid comes from
// m_all_grow.h.
struct Mail;
struct Mail_name;
struct Private_info;

s32 mMmd_FossilInfo(s32 n);
s32 mMmd_ArtInfo(s32 n);
s32 mMmd_FishInfo(s32 n);
s32 mMmd_InsectInfo(s32 n);
void mMmd_SetFossil(s32 n);
void mMmd_SetArt(s32 n);
void mMmd_SetFish(s32 n);
void mMmd_SetInsect(s32 n);
// Returns 0 for an item that is no exhibit, 1 for one still missing and 2 for one on show.
s32 mMmd_GetDisplayInfo(u16 item);
// Returns 1 when the donation was recorded and 0 when nothing changed.
s32 mMmd_RequestMuseumDisplay(u16 item);
void mMmd_MuseumFossilProcess_MakeFgData(void);
void mMmd_dummy_process(void);
void mMmd_MakeMuseumDisplayData(void);
void mMmd_DeletePresentedByPlayer(s32 player_no);
s32 mMmd_CountDisplayedFossil(void);
s32 mMmd_CountDisplayedArt(void);
s32 mMmd_CountDisplayedInsect(void);
s32 mMmd_CountDisplayedFish(void);

void mMsm_GetMuseumMailName(Mail_name* name);
s32 mPr_CheckMuseumAddress(const Private_info* priv);
s32 mPr_CheckMuseumInfoMail(const Private_info* priv);
void mMsm_OrderInformationMail(void);
void mMsm_SendInformationMail(void);
void mMsm_SendMuseumMail(Mail* mail);
void mMsm_GetRemailAddIdx(s32* byte, s32* nibble, s32 entry);
s32 mMsm_Idx2RemailKind(const u8* record, s32 entry);
s32 mMsm_GetRemailFreeIdx(const u8* record);
void mMsm_Idx2SetRemailInfo(u8* record, s32 entry, s32 kind, u16 item);
void mMsm_Idx2ClearRemailInfo(u8* record, s32 entry);
void mMsm_PushRemailInfo(u8* record);
// A null sender is allowed and is answered like an unlisted one. Item 0 queues nothing.
void mMsm_SetRemailInfo(u8* record, const Private_info* sender, u16 item);
void mMsm_SendResultMail(void);
void mMsm_GetFossil(u16* item);
s32 mMsm_GetFossilMailNo(u16 fossil);
void mMsm_SetPrivateCompMail(Private_info* priv, u32 bits);
s32 mMsm_CheckSendCompMail(void);
void mMsm_SetSendCompMail(void);
void mMsm_SetCompMail(void);
void mMsm_SendCompMail(void);

// grid and col describe one block as 256 units, 16 to a row.
s32 mMsm_GetDepositAbleNum(const u16* grid, const u32* col);
s32 mMsm_GetDepositAbleNum_cancel(const u16* grid, const u32* col, const u16* cancel);
// buried_rows holds 16 words, one per row, with bit x for column x.
void mMsm_DepositItemBlock(u16* grid, u16 item, s32 bx, s32 bz, u16* buried_rows, s32 count);
void mMsm_DepositItemBlock_cancel(u16* grid, u16 item, const u32* cols, u16* buried_rows, const u16* cancel,
                                  s32 count);
void mMsm_DepositFossilBlock(u16* grid, const u32* cols, u16* buried_rows, const u16* cancel, s32 count);
// column runs 0-4, one less than the block x used by the field calls.
void mMsm_DepositFossilBlockLine(s32 column, mAGrw_cancel_grid cancel);
s32 mMsm_RecordDepositFossil(u8* columns, s32 block_x, u16 item);
s32 mMsm_GetDepositBlockNum(u8 columns);
// fossils is the number already buried, and from 5 up none are added. A nonzero order also asks
// for information letters, but only when fossils is below 5.
void mMsm_DepositFossil(u8 columns, s32 fossils, mAGrw_cancel_grid cancel, s32 order);
