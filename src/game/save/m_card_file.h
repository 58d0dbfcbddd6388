// The files the game keeps on a card: names, sizes and parts, the comment
// lines and the erased-land mark.
#pragma once
#include "pc_types.h"
#include "sdk/card.h"

struct mCD_file_entry_t {
    const char* name;
    u32 file_size;
    u32 part_size;
};

enum {
    mCD_FILE_LAND_HEADER,  // town file part 0: comments, pictures, mark, diary
    mCD_FILE_LAND,         // part 1: the town image
    mCD_FILE_LAND_BACKUP,  // part 2: its backup copy
    mCD_FILE_LAND_SPARE,   // part 3: listed only
    mCD_FILE_PRESENT,
    mCD_FILE_PASSPORT,
    mCD_FILE_LETTER,
    mCD_FILE_DESIGN,
    mCD_FILE_SD_LAND,
    mCD_FILE_NUM
};

extern const mCD_file_entry_t l_mcd_file_table[mCD_FILE_NUM];
extern const u16 l_mcd_font[256];
extern const char mCD_LAND_TEMP_NAME[];     // "PellavineIvra_MURA_d"
extern const char mCD_PASSPORT_PREFIX[];    // "PellavineIvra_PL_"
extern const char mCD_COMMENT_TITLE[];      // line 1
extern const char mCD_COMMENT_ERASED[];     // line 2 of an erased town's file

constexpr u32 mCD_LAND_FILE_SIZE = 0x72000;
constexpr u32 mCD_COMMENT_LEN = 32;
constexpr u32 mCD_MARK_OFFSET = 0x1440;
constexpr u32 mCD_DIARY_OFFSET = 0x1460;
constexpr u16 mCD_MARK_KIND = 0x3C1C;

u32 mCD_get_offset(s32 part);
u32 mCD_get_size(s32 row);
s32 mCD_save_file(const void* data, s32 row, s32 slot, s32* result);
s32 mCD_load_file(void* buf, s32 row, s32 slot, s32* result);
s32 mCD_CheckFilename(const char* name, const char* prefix, s32 count);
s32 mCD_CheckPassportFilename(const char* name);
s32 mCD_CheckPassportFileStatus(const CARDStatus* status);
s32 mCD_set_to_num(const char* text);
s32 mCD_GetPassportFileIdx(const char* name);
s32 mCD_set_number_str(char* text, s32 value);
void mCD_set_2byte(u8* text, u8 c);
void mCD_get_land_comment1(u8* line, const u8* name);
void mCD_get_passport_comment1(u8* line, const u8* name);
void mCD_MakeProtectCode(u16* mark);
s32 mCD_CheckProtectCode(const u16* mark);
s32 mCD_CheckInitProtectCode(const u16* mark);
s32 mCD_CompNoLandCode(const u16* mark, const u16* kept);
void mCD_ClearNoLandProtectCode(u16* mark);

extern u16 l_keep_noLandCode[4];
