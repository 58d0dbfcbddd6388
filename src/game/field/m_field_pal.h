// The town's colours through the year: the twelve palette slots of the
// field record (earth, cliff, bush, four flowers, grass and the trees), the
// ground's common palettes and the common ground textures the ground display
// lists read, chosen by the calendar term, the season, the washed-out look of
// a cast-off save and the town's ground-texture variant.
#pragma once
#include "m_field_info.h"

enum {
    mFM_PAL_EARTH,
    mFM_PAL_CLIFF,
    mFM_PAL_BUSH,
    mFM_PAL_FLOWER1,
    mFM_PAL_FLOWER2,
    mFM_PAL_FLOWER3,
    mFM_PAL_FLOWER4,
    mFM_PAL_GRASS,
    mFM_PAL_TREE,
    mFM_PAL_TREE2,
    mFM_PAL_PALM,
    mFM_PAL_GOLD,
    mFM_PAL_NUM
};

#define mFM_TERM_NUM 18
#define mFM_BG_TEX_NUM 27
#define mFM_BG_COMMON_PAL_NUM 5  // earth, cliff, bush, railway, beach

struct mFM_pal16 {
    u16 c[16];
};

// Washed-out forms: [0] the summer form, [1] the winter form.
struct mFM_field_pal_source {
    mFM_pal16 earth[12], cliff[12], bush[12];
    mFM_pal16 flower[36];  // palette f of family i at f + 9 i
    mFM_pal16 grass[9];
    mFM_pal16 tree2[14], palm[14];
    mFM_pal16 cast_earth[2], cast_cliff[2], cast_bush[2];
    mFM_pal16 cast_flower[4];
    mFM_pal16 cast_grass;
    mFM_pal16 cast_tree[2];
};

// The palettes the disc supplies; the trees' and golden trees' 14 forms are
// their own data objects (mFM_obj_tree_01_pal_slr, mFM_obj_gold_01_pal_slr).
extern mFM_field_pal_source mFM_field_pal_src;
extern u8 mFM_obj_tree_01_pal_slr[448];
extern u8 mFM_obj_gold_01_pal_slr[448];

// Common ground textures: byte sizes and offsets in one texture set.
extern const u32 mFM_bg_tex_size[mFM_BG_TEX_NUM];
extern const u32 mFM_bg_tex_offset[mFM_BG_TEX_NUM];
#define mFM_BG_TEX_SET_SIZE 33632u
// Sources: [0] normal, [1] winter, by variant 0-2. The buffer the ground reads.
extern u8 mFM_bg_tex_src[2][3][mFM_BG_TEX_SET_SIZE];
extern u8 mFM_bg_common_tex[mFM_BG_TEX_SET_SIZE];
// Common ground palettes: forms 0-11 by field palette index, 12 washed-out
// summer, 13 washed-out winter.
extern mFM_pal16 mFM_bg_common_pal_src[mFM_BG_COMMON_PAL_NUM][14];
extern mFM_pal16 mFM_bg_common_pal[mFM_BG_COMMON_PAL_NUM];

s32 mFM_GetFieldPalIdx(s32 term);
s32 mFM_GetFlowerPalIdx(s32 term);
s32 mFM_GetTreePalIdx(s32 term);
void mFM_set_pal_p(mFM_field_info* field);
u16* mFM_get_pal_p(s32 i);
void mFM_SetFieldPal(void);
void mFM_SetFGPal(u16* pal, s32 term);
void mFM_LoadBGCommonTex(s32 all, s32 variant);
void mFM_LoadBGCommonMonthlyPal(void);
s32 mFM_GetBgPalIdx(void);
void mFM_DecideBgTexIdx(s32* variant);
