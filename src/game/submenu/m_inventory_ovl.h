// The inventory (menu kind 1): pockets, letters, wallet, the player figure
// and the two collection pages, its modes, masks and page turns.
#pragma once
#include "m_submenu.h"
#include "graphics/c_keyframe.h"
#include "sdk/mtx.h"

#define mIV_PLAYER_JOINTS 27
#define mIV_SPARKLE_NUM 20

// One skeleton with its work tables.
struct mIV_skeleton {
    cKF_SkeletonInfo_R keyframe;
    s_xyz joint_work[mIV_PLAYER_JOINTS + 1];
    s_xyz morph_work[mIV_PLAYER_JOINTS + 1];
};

struct mIV_sparkle {
    s32 life;
    f32 x, y, z;
    f32 scale;
    f32 rise;
};

struct Inventory_Overlay {
    mIV_skeleton pl_skel[2];  // the body, and the body in the held-item posture
    mIV_skeleton item_skel;
    MtxF hand_mtx;
    MtxF mouth_mtx;
    u16 item_mask;
    u16 mail_mask;
    s32 money;
    s32 money_step;
    xyz_t scoop_pos;
    xyz_t water_pos;
    u8 scoop_ok;
    u8 water_ok;
    u8 food_kind;
    u8 slot_state[15];
    u8 page[3];               // back to front: 1 normal, 2 insects, 0 fish
    u8 page_target;
    s16 page_timer;
    s16 slot_timer;
    mIV_sparkle sparkle[mIV_SPARKLE_NUM];
    u16 (*collect_item_proc)(s32 entry, s32 page);
    u16 mark_bits;
    s16 mark_mail_bits;
    s16 mark_mode;
    u16 hide_mail_bits;
    u8 design_wait;
    u8 hide_select;
};

extern Inventory_Overlay inv_ovl_data;

void mIV_inventory_ovl_init(Submenu* submenu, Menu_info* info, Game_play* play);
void mIV_inventory_ovl_move(Submenu* submenu);
void mIV_inventory_ovl_draw(Submenu* submenu, Game_play* play);
u16 mIV_set_collect_itemNo(s32 entry, s32 page);
// The held-item kind of the player figure for an equipped item (51 none).
s32 mIV_get_player_item_anime_id(u16 item);
// The player library's item kind for a figure kind; -1 outside 0..50.
s32 mIV_ChangeIndex_mIV_to_mPlib(s32 kind);
// Scale and stage of a pocket icon in its slot animation.
void mIV_slot_scale_stage(u8 state, s16 timer, f32* scale, s32* stage);
// Whether a page draws its contents this frame.
s32 mIV_up_page_draw_check(const Inventory_Overlay* inv, s32 index, s32 mode);
// The player figure's model window is drawn for x in -128..319.
bool mIV_player_window_visible(f32 page_x);

void mIV_pl_shape_init(Submenu* submenu);
void mIV_pl_shape_move(Submenu* submenu);
void mIV_pl_check_anm_change(Submenu* submenu);
void mIV_pl_load_player_anime(Submenu* submenu, f32 morph);
void mIV_set_dl(Submenu* submenu, Menu_info* info, Game_play* play);
