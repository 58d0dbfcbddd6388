// The town save image: its 20-byte header and the checksum rule every save
// record of the card layer shares (16-bit words summing to 0).
#pragma once
#include "pc_types.h"
#include "save/m_flashrom_types.h"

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

// The empty land: what players placed or own taken out of a town image.
// The merge: a town image coming back brought up to date with the one in
// play. Images are laid out like the save area of the common data.
struct Animal_info;
struct Animal_personal_id;
struct Private_info;
s32 mFRm_check_clear_fg(u16 item);
void mFRm_toEmptyLand_fg_common(u8* blocks, u8* deposits, s32 count);
void mFRm_toEmptyLand_change_tree(u8* blocks, s32 count);
void mFRm_toEmptyLand_fg(u8* blocks, u8* deposits);
void mFRm_toEmptyLand_floor(u8* room);
void mFRm_toEmptyLand_cottage(u8* cottage);
void mFRm_toEmptyLand_island(u8* island);
void mFRm_toEmptyLand_haniwa(u8* wobblets);
void mFRm_toEmptyLand_home(u8* homes);
void mFRm_toEmptyLand_policebox(u8* items);
void mFRm_toEmptyLand(u8* image);
s32 mFRm_search_id(const Animal_personal_id* id, const Animal_personal_id* list, s32 count);
void mFRm_mergeAnimalMemory(Animal_info* dst, const Animal_info* src, const Private_info* players);
void mFRm_insert_event_info(u8* dst, const u8* src);
void mFRm_mergeAnimal(u8* dst, const u8* src, const Animal_personal_id* list);
