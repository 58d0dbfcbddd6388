// The card reader's cards: the download program of the card-reader
// application (sent to the handheld), the current player's record of the card
// letters received today, and the lookups from a scanned card to its letter,
// daily-record index, villager, stationery and present.
//
// A caller passes a card's first two bytes as first * 256 + second; the
// card id is that value with its bytes swapped: series letter
// "ABCDEFGHIJKLMNOP"[id >> 12], flag bit 11, number the low 9 bits.
#pragma once
#include "pc_types.h"

#include <array>

enum {
    mEA_CARD_ROWS = 307,
    mEA_LETTER_SLOTS = 446,  // daily indices 0-445 are letters; 446 every other card
    mEA_OTHER_CARD = 446,
    mEA_PROGRAM_RESOURCE = 66,
};

struct mEA_scanla_row {
    u16 card_id;
    u16 npc_no;   // 0xE000 + n built-in villagers, 0xD000 + n special characters
    u8 paper;     // stationery 0-63
    u8 zero;
    u16 present;  // item number
};
static_assert(sizeof(mEA_scanla_row) == 8, "a card table row is 8 bytes");

// The card table: game data the disc fills (a data object under this name).
// Its card ids are built in, in row order, with the rows the card set's
// content is known for; the disc's table gives the villager, stationery and
// present of every row (and the same card ids).
extern std::array<mEA_scanla_row, mEA_CARD_ROWS> mEA_scanla_convert_dat;

void mEA_GetCardDLProgram(void);
void mEA_CleanCardDLProgram(void);
void* mEA_dl_scanla_program_p(void);
u32 mEA_dl_scanla_program_size(void);

void mEA_InitLetterScanla(void);
s32 mEA_CheckLetterScanla(s32 index);
void mEA_SetLetterScanla(s32 index);

void mEA_get_character_card_header(u8* series, s32* flag, s32* number, u16 value);
s32 mEA_animal_scanla_info_to_save_idx(u16 value);
s32 mEA_animal_scanla_info_to_letter_no(u16 value);
s32 mEA_animal_scanla_info_to_paper_idx(u16 value);
u16 mEA_animal_scanla_info_to_npc_no(u16 value);
u16 mEA_animal_scanla_info_to_present(u16 value);
s32 mEA_animal_scanla_info_to_check_special_npc(u16 value);
