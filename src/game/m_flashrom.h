// The town save image: its 20-byte header and the checksum rule every save
// record of the card layer shares (16-bit words summing to 0).
#pragma once
#include "pc_types.h"
#include "m_common_data.h"

// 'VPLJ' with the first letter in the top byte: the file holds "JLPV".
constexpr u32 mFRm_GAME_CODE = 0x56504C4Au;
constexpr s32 mFRm_VERSION = 6;
constexpr u32 mFRm_CHECKSUM_OFFSET = 18;

u16 mFRm_ReturnCheckSum(const void* block, u32 size);
u16 mFRm_GetFlatCheckSum(const void* block, u32 size, u16 current);
s32 mFRm_CheckSaveData_ID(const mFRm_chk_t* header);
s32 mFRm_CheckSaveData_common(const mFRm_chk_t* header, u16 land_id);
s32 mFRm_CheckSaveData(void);
void mFRm_SetSaveCheckData(mFRm_chk_t* header);
void mFRm_ClearSaveCheckData(mFRm_chk_t* header);
void mFRm_set_msg_idx(s32 idx);
s32 mFRm_get_msg_idx(void);

// Fills the 0x2E000-byte image from the save part of Common_data: version
// 6, a fresh header and the checksum word that makes it sum to 0.
void mFRm_MakeLandImage(u8* image);
// An image read from a card: header for its own land id, checksum 0 and
// version 5 or 6.
s32 mFRm_CheckLandImage(const u8* image);
// Copies a checked image over the save part of Common_data (its 0x800
// bytes behind the save area are zeroed); a version-5 image's save time
// goes to the version-6 time field.
void mFRm_InstallLandImage(const u8* image);
