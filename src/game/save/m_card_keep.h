// The design and letter files a player keeps on a card: "PellavineIvra_MD0"
// to "_MD4" (0x10000 bytes) and "PellavineIvra_LT0" to "_LT4" (0xA000
// bytes). Comment lines, banner and icon, then the record at 0x1460 whose
// 16-bit words sum to 0 (word 0 the checksum, word 1 the compare code).
#pragma once
#include "pc_types.h"

constexpr u32 mCD_DESIGN_RECORD_SIZE = 52352;
constexpr u32 mCD_LETTER_RECORD_SIZE = 29856;

// The compare code of the design file (S_comp_code) and of the letter file
// last loaded: a save over an existing file whose valid record carries
// another code is refused with 32 (the file is not the one loaded).
extern u16 S_comp_code;
extern u16 S_comp_code_letter;
// The slot of this town's file, found by the last save.
extern s32 S_mura_slot_no;
// The last space check: per slot 1 usable, 0 not, 255 the slot whose error
// was reported; per slot entries 0-4 file n exists, entry 5 room for a new
// file. The save of a new file takes the lowest free number from here.
extern u8 S_slot_ok[2];
extern u8 S_slot_a_file_extence[6];
extern u8 S_slot_b_file_extence[6];
extern u8 S_slot_file_count;
extern u8 S_slot_slot_count;

// Background, one step a call: 25 while busy, else 0 or a save error code
// (13 town never saved, 23 town file not found, 22 no card). The outputs
// (2, 6 and 6 bytes, each may be null) are copied at every call.
s32 mCD_GetSpaceSlot_check_light_main_bg(u8* usable, u8* table_a, u8* table_b);
s32 mCD_LET_GetSpaceSlot_check_light_main_bg(u8* usable, u8* table_a, u8* table_b);

// Background: saves the town on its own slot, then the record as file
// `file_no` (0-4 overwrite that existing file, 5 or more a new file at the
// lowest free number) on `slot`; the town's backup copy follows last. A
// failure before the file is complete rolls the town's main copy back.
// 25 while busy, 0 done, else a save error code: 32 the file to overwrite
// is missing or not the one loaded, 12 no number left, 22 no town file.
// Answers are held until the 112th call.
s32 mCD_SaveMydesign_bg(const void* record, s32 slot, s32 file_no);
s32 mCD_SavePostOffice_bg(const void* record, s32 slot, s32 file_no);

// Foreground: reads file `file_no` from `slot` into the record (52,352 or
// 29,856 bytes). A damaged or missing file gives an empty record; a number
// above 4 gives an empty record and 0. The card result's save error code.
s32 mCD_LoadMydesign(s32 slot, s32 file_no, void* record);
s32 mCD_LoadLetter(s32 slot, s32 file_no, void* record);
