// The needlework window (menu kind 23): the current player's eight designs in
// two columns of four places, picked and moved through the tag windows and
// the hand cursor; in the card and handheld modes it only opens the card or
// handheld window and ends with it. Also the place lookups every design
// user goes through, and the marked and hidden bits of the places.
#pragma once
#include "m_submenu.h"
#include "m_needlework.h"

struct Needlework_Overlay {
    u16 mark_bits;  // bit n: place n is marked
    u16 hide_bits;  // bit n: place n is hidden
    Original_data originals[mNW_ORIGINAL_NUM];
    u8 order[mNW_ORIGINAL_NUM];  // place -> design number
};
typedef Needlework_Overlay Needlework_work;

extern Needlework_work nw_ovl_data;
extern Needlework_work old_nw_ovl_data;

// Whether the lookups work on the window's own copy (modes 2-4).
s32 mNW_with_cporiginal_check(Submenu* submenu);
u8 mNW_get_image_no(Submenu* submenu, s32 place);
const u16* mNW_get_image_pal(Submenu* submenu, s32 place);
u8* mNW_get_image_texture(Submenu* submenu, s32 place);
u8* mNW_get_image_name(Submenu* submenu, s32 place);
Original_data* mNW_get_image_data(Submenu* submenu, s32 place);
void mNW_swap_image_no(Submenu* submenu, s32 a, s32 b);
s32 mNW_check_hide_flg(Submenu* submenu, s32 n);
void mNW_on_hide_flg(Submenu* submenu, s32 n);
void mNW_clear_hide_flg(Submenu* submenu);
s32 mNW_check_mark_flg(Submenu* submenu, s32 n);
void mNW_clear_mark_flg(Submenu* submenu);
void mNW_init_data(Needlework_work* work);
void mNW_next_data(Submenu* submenu);
void mNW_next_data_new(void);
void mNW_repair_data(void);
void mNW_draw_original(Submenu* submenu, Graph* graph, s32 place, s32 dim_flag, f32 x, f32 y, f32 scale);
void mNW_draw_sav_mark_before(Game_play* play);
void mNW_draw_sav_mark(Game_play* play, f32 x, f32 y);
// The save mark's colours at a frame count: primitive green and the
// environment's red, green and blue.
struct mNW_mark_colours {
    u8 prim_g;
    u8 env_r, env_g, env_b;
};
mNW_mark_colours mNW_sav_mark_colours(u32 frame_counter);

void mNW_needlework_ovl_construct(Submenu* submenu);
void mNW_needlework_ovl_destruct(Submenu* submenu);
void mNW_needlework_ovl_set_proc(Submenu* submenu);
void mNW_needlework_ovl_init(Submenu* submenu);
void mNW_needlework_ovl_move(Submenu* submenu);
void mNW_needlework_ovl_draw(Submenu* submenu, Game_play* play);
