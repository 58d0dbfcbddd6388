// The handheld design images window (menu kind 26): eight images received
// from a handheld (mode 3) or the one image of a card (mode 4) beside the
// player's own designs, copied onto them with the hand cursor.
#pragma once
#include "m_submenu.h"

// The work record, at the start of a 2,816-byte block of the game arena.
struct Hbx_Overlay {
    u8* images;     // consecutive 544-byte design records
    s32 worn_slot;  // the needlework slot of the worn own design, 255 none
};
enum { mGB_WORK_BYTES = 2816, mGB_IMAGE_BYTES = 544, mGB_IMAGE_NUM = 8, mGB_NO_WORN = 255 };
enum : u16 { mGB_IMAGE_FIRST = 0xFE8E, mGB_OWN_FIRST = 0xFE26 };

s32 mGB_get_change_flg(void);
void mGB_copy_image(Submenu* submenu, u16 held, u16 slot);
u8* mGB_get_image_name(Submenu* submenu, s32 i);
const u16* mGB_get_image_pal(Submenu* submenu, s32 i);
u8* mGB_get_image_texture(Submenu* submenu, s32 i);
void mGB_draw_hbx(Submenu* submenu, Graph* graph, s32 image, s32 shadow, f32 x, f32 y, f32 scale);

void mGB_hbx_ovl_construct(Submenu* submenu);
void mGB_hbx_ovl_destruct(Submenu* submenu);
void mGB_hbx_ovl_set_proc(Submenu* submenu);
void mGB_hbx_ovl_init(Submenu* submenu);
void mGB_hbx_ovl_move(Submenu* submenu);
void mGB_hbx_ovl_draw(Submenu* submenu, Game_play* play);
