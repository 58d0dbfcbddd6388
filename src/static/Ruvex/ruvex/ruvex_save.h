// The 8-bit save image: a 64-byte header and four player records, 8-bit sums
// and repair. The town's image is the game's (ruvex_hooks.h); card games
// keep images of their own on the memory card.
#pragma once
#include "pc_types.h"

constexpr u32 RUVEX_SAVE_HEADER = 64;
constexpr u32 RUVEX_RECORD_SIZE = 1632;
constexpr u32 RUVEX_SAVE_SIZE = RUVEX_SAVE_HEADER + 4 * RUVEX_RECORD_SIZE;  // 6,592
extern const u8 ruvex_town_save_id[8];   // "VPLJFSC" and 0x1A
extern const u8 ruvex_card_save_id[8];   // "VPLJFSE" and 0x1A

u8 calcSum(const u8* data, u32 size);
void ruvex_save_data_setup(u8* image, u32 record_size, const u8* id);
void ruvex_save_data_init(u8* image, u32 record_size, const u8* id);
s32 ruvex_save_data_check(const u8* image, s32 skip, const u8* id);
