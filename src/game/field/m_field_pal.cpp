// Field palettes by calendar term and the common ground textures.
#include "m_field_pal.h"
#include "frame/m_common_data.h"
#include "libcq/qrand.h"
#include "pc_data_objects.h"
#include <cstring>

// Picks colours and ground textures for the current calendar term and copies them from the source
// arrays into working buffers. mFM_set_pal_p blanks the palette area and hands its slots to the
// field record, so it has to run before mFM_SetFieldPal, whose copies then show through those
// pointers. mFM_SetFieldPal fills the first three slots and passes the same area to mFM_SetFGPal
// for the other nine. mFM_LoadBGCommonTex works on separate buffers and ends by refreshing the
// common ground palettes. In a cast-off town, washed-out forms replace most of the choices made by
// term.
s32 mCD_castingoff_mura_chk(void);

// The disc's sources of the palettes and ground textures, and the buffers
// the ground lists read: registered, so that the disc fills the sources and
// its lists' pointers land in the buffers.
alignas(32) mFM_field_pal_source mFM_field_pal_src;
PC_DATA_OBJECT(mFM_field_pal_src);
alignas(32) u8 mFM_bg_tex_src[2][3][mFM_BG_TEX_SET_SIZE];
PC_DATA_OBJECT(mFM_bg_tex_src);
alignas(32) u8 mFM_bg_common_tex[mFM_BG_TEX_SET_SIZE];
PC_DATA_OBJECT(mFM_bg_common_tex);
alignas(32) mFM_pal16 mFM_bg_common_pal_src[mFM_BG_COMMON_PAL_NUM][14];
PC_DATA_OBJECT(mFM_bg_common_pal_src);
alignas(32) mFM_pal16 mFM_bg_common_pal[mFM_BG_COMMON_PAL_NUM];
PC_DATA_OBJECT(mFM_bg_common_pal);

const u32 mFM_bg_tex_size[mFM_BG_TEX_NUM] = {
    2048, 2048, 2048, 1024, 512,  2048, 2048, 2048, 1024, 512, 512,  2048, 2048, 2048,
    2048, 2048, 32,   32,   32,   1024, 256,  1024, 1024, 2048, 1024, 512, 512,
};

namespace {

constexpr u32 offset_of(s32 i) {
    // These sizes place the textures, while mFM_bg_tex_size gives the copy lengths, so a change
    // must go into both lists. Offsets are running sums: offset_of(3) is 2048 + 2048 + 2048 =
    // 6144.
    constexpr u32 sizes[mFM_BG_TEX_NUM] = {2048, 2048, 2048, 1024, 512,  2048, 2048, 2048, 1024,
                                           512,  512,  2048, 2048, 2048, 2048, 2048, 32,   32,
                                           32,   1024, 256,  1024, 1024, 2048, 1024, 512,  512};
    u32 o = 0;
    for (s32 k = 0; k < i; k++) o += sizes[k];
    return o;
}
static_assert(offset_of(mFM_BG_TEX_NUM) == mFM_BG_TEX_SET_SIZE);

// River, the two waters and the three waves.
constexpr bool is_water(s32 i) { return i == 8 || i == 9 || i == 10 || i == 22 || i == 23 || i == 24; }

// The largest entries of the three tables, 11, 8 and 13, are the last forms of the 12, 9 and 14
// palettes in the sources. Term 4 gives field palette 1, flower palette 1 and tree palette 2.
constexpr u8 field_pal_of_term[mFM_TERM_NUM] = {9, 10, 11, 0, 1, 1, 1, 2, 2, 3, 4, 5, 6, 7, 8, 9, 9, 9};
constexpr u8 flower_pal_of_term[mFM_TERM_NUM] = {8, 8, 8, 0, 1, 1, 1, 2, 2, 3, 4, 5, 6, 7, 8, 8, 8, 8};
constexpr u8 tree_pal_of_term[mFM_TERM_NUM] = {10, 12, 13, 0, 1, 2, 2, 3, 3, 4, 5, 6, 7, 8, 9, 10, 11, 10};

mFM_pal16 pal_area[mFM_PAL_NUM];
s32 bg_pal_idx;

// A term outside 0-17 falls back to term 0, so the table lookups stay in range.
s32 term_index(s32 term) { return term < 0 || term >= mFM_TERM_NUM ? 0 : term; }

// The insect room keeps one look the whole year.
s32 current_term(void) { return Save_Get(scene_no) == 38 ? 4 : term_index(common_data.time.term_idx); }
bool winter(void) { return common_data.time.season == 3; }
bool cast_off(void) { return mCD_castingoff_mura_chk() == 1; }

void copy_pal(u16* dst, const mFM_pal16& src) { std::memcpy(dst, src.c, sizeof(src.c)); }
// For the raw byte tables of 32 bytes a palette: form 13 starts at byte 416 and ends exactly at
// 448.
void copy_pal(u16* dst, const u8* table, s32 i) { std::memcpy(dst, table + 32 * i, 32); }

}  // namespace

const u32 mFM_bg_tex_offset[mFM_BG_TEX_NUM] = {
    offset_of(0),  offset_of(1),  offset_of(2),  offset_of(3),  offset_of(4),  offset_of(5),  offset_of(6),
    offset_of(7),  offset_of(8),  offset_of(9),  offset_of(10), offset_of(11), offset_of(12), offset_of(13),
    offset_of(14), offset_of(15), offset_of(16), offset_of(17), offset_of(18), offset_of(19), offset_of(20),
    offset_of(21), offset_of(22), offset_of(23), offset_of(24), offset_of(25), offset_of(26),
};

s32 mFM_GetFieldPalIdx(s32 term) { return field_pal_of_term[term_index(term)]; }
s32 mFM_GetFlowerPalIdx(s32 term) { return flower_pal_of_term[term_index(term)]; }
s32 mFM_GetTreePalIdx(s32 term) { return tree_pal_of_term[term_index(term)]; }

void mFM_set_pal_p(mFM_field_info* field) {
    // The clearing comes before the null check, so a null field still blanks the palettes.
    std::memset(pal_area, 0, sizeof(pal_area));
    if (field == nullptr) return;
    for (s32 i = 0; i < mFM_PAL_NUM; i++) field->pal[i] = pal_area[i].c;
}

u16* mFM_get_pal_p(s32 i) { return i < 0 || i >= mFM_PAL_NUM ? nullptr : pal_area[i].c; }

void mFM_SetFieldPal(void) {
    const mFM_field_pal_source& s = mFM_field_pal_src;
    s32 term = current_term();
    s32 p = mFM_GetFieldPalIdx(term);
    if (cast_off()) {
        s32 form = winter() ? 1 : 0;
        copy_pal(pal_area[mFM_PAL_EARTH].c, s.cast_earth[form]);
        copy_pal(pal_area[mFM_PAL_CLIFF].c, s.cast_cliff[form]);
        copy_pal(pal_area[mFM_PAL_BUSH].c, s.cast_bush[form]);
    } else {
        copy_pal(pal_area[mFM_PAL_EARTH].c, s.earth[p]);
        copy_pal(pal_area[mFM_PAL_CLIFF].c, s.cliff[p]);
        copy_pal(pal_area[mFM_PAL_BUSH].c, s.bush[p]);
    }
    mFM_SetFGPal(pal_area[0].c, term);
}

// pal is the start of the twelve slots' area.
void mFM_SetFGPal(u16* pal, s32 term) {
    if (pal == nullptr) return;
    const mFM_field_pal_source& s = mFM_field_pal_src;
    auto slot = [pal](s32 i) { return pal + 16 * i; };
    s32 f = mFM_GetFlowerPalIdx(term), q = mFM_GetTreePalIdx(term);
    if (cast_off()) {
        for (s32 i = 0; i < 4; i++) copy_pal(slot(mFM_PAL_FLOWER1 + i), s.cast_flower[i]);
        copy_pal(slot(mFM_PAL_GRASS), s.cast_grass);
        // The three tree slots share one washed-out palette, chosen by season alone.
        const mFM_pal16& tree = s.cast_tree[winter() ? 1 : 0];
        copy_pal(slot(mFM_PAL_TREE), tree);
        copy_pal(slot(mFM_PAL_TREE2), tree);
        copy_pal(slot(mFM_PAL_PALM), tree);
    } else {
        // The flower index stays within 0-8, so families do not overlap: palette 3 of family 2 is
        // entry 3 + 18 = 21.
        for (s32 i = 0; i < 4; i++) copy_pal(slot(mFM_PAL_FLOWER1 + i), s.flower[f + 9 * i]);
        copy_pal(slot(mFM_PAL_GRASS), s.grass[f]);
        copy_pal(slot(mFM_PAL_TREE), mFM_obj_tree_01_pal_slr, q);
        copy_pal(slot(mFM_PAL_TREE2), s.tree2[q]);
        copy_pal(slot(mFM_PAL_PALM), s.palm[q]);
    }
    // Outside the branch on purpose of order: the golden tree has no washed-out form here and
    // follows the term even in a cast-off town.
    copy_pal(slot(mFM_PAL_GOLD), mFM_obj_gold_01_pal_slr, q);
}

void mFM_LoadBGCommonTex(s32 all, s32 variant) {
    s32 scene = Save_Get(scene_no);
    // In scene 33 a random draw replaces the caller's variant; the range check comes after it and
    // covers both.
    if (scene == 33) mFM_DecideBgTexIdx(&variant);
    if (variant < 0 || variant > 2) variant = 0;
    // Scene 38 keeps the normal set in winter, matching the fixed term it gets in current_term.
    s32 set = scene != 38 && winter() ? 1 : 0;
    const u8* src = mFM_bg_tex_src[set][variant];
    for (s32 i = 0; i < mFM_BG_TEX_NUM; i++) {
        // With all at 0 the water and wave textures keep whatever the buffer already holds.
        if (all == 0 && is_water(i)) continue;
        std::memcpy(mFM_bg_common_tex + mFM_bg_tex_offset[i], src + mFM_bg_tex_offset[i], mFM_bg_tex_size[i]);
    }
    mFM_LoadBGCommonMonthlyPal();
}

void mFM_LoadBGCommonMonthlyPal(void) {
    // bg_pal_idx keeps the term's index even when a washed-out form (12 or 13) is loaded, so
    // mFM_GetBgPalIdx returns 0-11 and not the form in use.
    bg_pal_idx = mFM_GetFieldPalIdx(current_term());
    s32 form = bg_pal_idx;
    if (cast_off()) form = winter() ? 13 : 12;
    for (s32 i = 0; i < mFM_BG_COMMON_PAL_NUM; i++) mFM_bg_common_pal[i] = mFM_bg_common_pal_src[i][form];
}

s32 mFM_GetBgPalIdx(void) { return bg_pal_idx; }

void mFM_DecideBgTexIdx(s32* variant) { *variant = (s32)(fqrand() * 3.0f); }
