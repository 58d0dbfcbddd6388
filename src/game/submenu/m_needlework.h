// The original designs: the 544-byte design record, the sixteen design
// palettes, the default designs of a new player and of the town's design
// shop, the handheld's nibble order, and the copy, overwrite and swap
// helpers the rest of the game reads and changes designs through.
#pragma once
#include "pc_types.h"

#define mNW_ORIGINAL_NUM 8
#define mNW_NAME_LEN 10
#define mNW_TEXTURE_SIZE 512
#define mNW_PALETTE_NUM 16

// One design (part of the save image: the offsets are a file format).
struct Original_data {
    u8 name[mNW_NAME_LEN];  // the game's character set, padded with spaces
    u8 palette;             // 0-15
    u8 unused_11;
    u8 attribute;           // what the design is used as; 3 a new, blank design
    u8 unused_13[19];
    u8 texture[mNW_TEXTURE_SIZE];  // 32 x 32 C4 pixels, 8 x 8 tiles, left pixel high
};
static_assert(sizeof(Original_data) == 544, "design record size");
static_assert(__builtin_offsetof(Original_data, attribute) == 12, "design attribute");
static_assert(__builtin_offsetof(Original_data, texture) == 32, "design texture");

// The design palettes, 16 RGB5A3 colours each, in host order.
extern const u16 needlework0_pal[16], needlework1_pal[16], needlework2_pal[16], needlework3_pal[16];
extern const u16 needlework4_pal[16], needlework5_pal[16], needlework6_pal[16], needlework7_pal[16];
extern const u16 needlework8_pal[16], needlework9_pal[16], needlework10_pal[16], needlework11_pal[16];
extern const u16 needlework12_pal[16], needlework13_pal[16], needlework14_pal[16], needlework15_pal[16];
extern const u16* const mNW_needlework_pallet_table[mNW_PALETTE_NUM];
extern Original_data mNW_swap_work;

// A blank design (bytes 11 and 13-31 are left as they were); the record.
Original_data* mNW_InitOriginalData(Original_data* data);

// A player's defaults (player number taken modulo 4).
void mNW_InitMyOriginalPal(s32 player);
void mNW_InitMyOriginalAttr(s32 player);
void mNW_InitMyOriginalName(s32 player);
void mNW_InitMyOriginalTexture(s32 player);
void mNW_InitOneMyOriginal(s32 player);
void mNW_InitMyOriginal(void);
void mNW_InitPrivateOriginalData(s32 player);

// The town's design-shop set.
void mNW_CopyNeedleworkDefaultTexture(u8* dst, s32 n);
void mNW_InitNeedleworkTexture(void);
void mNW_InitNeedleworkPelatteNo(void);
void mNW_InitNeedleworkAttr(void);
void mNW_InitNeedleworkTextureName(void);
void mNW_InitNeedleworkData(void);

const u16* mNW_PaletteIdx2Palette(s32 n);
void mNW_CopyOriginalTextureClass(Original_data* dst, const Original_data* src);
void mNW_CopyOriginalTexture(u8* dst, const Original_data* src);
void mNW_CopyOriginalPalette(u16* dst, const Original_data* src);
void mNW_OverWriteOriginalTexture(Original_data* data, const u8* src);
void mNW_OverWriteOriginalName(u8* name, const u8* src);
void mNW_SwapOriginalData(Original_data* a, Original_data* b);
void mNW_HBY_to_VNT_texture(const u8* src, u8* dst);
void mNW_VNT_to_Hby_texture(const u8* src, u8* dst);

// The town's design-shop set inside the save image.
Original_data* mNW_town_designs(void);
// A player's eight designs and design order (player taken modulo 4).
Original_data* mNW_player_designs(s32 player);
u8* mNW_player_order(s32 player);
