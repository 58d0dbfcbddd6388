// The inventory (menu kind 1): pockets, letters, wallet, the player figure
// and the two collection pages, its modes, masks and page turns.
#pragma once
#include "m_submenu.h"
#include "graphics/c_keyframe.h"
#include "sdk/mtx.h"

#define mIV_PLAYER_JOINTS 27
#define mIV_SPARKLE_NUM 20
#define mIV_FOOD_KINDS 9
// The held-item kind of nothing held.
#define mIV_NO_ITEM 51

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
    u8 hand_mtx_set;   // this frame's body drew its right hand
    u8 mouth_mtx_set;  // and its mouth, while eating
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

// The player animation of a main animation (0 standing, 1 and 2 the
// reactions, 3 eating).
s32 mIV_Get_pl_main_anime_index(s32 main);
// The item shape of a held-item kind, 61 for none.
s32 mIV_Get_player_item_shape_index(s32 kind);
// Where the food stands at a body frame while eating, in hundreds of the
// mouth's units; false outside frames 3-45.
bool mIV_food_place(f32 frame, xyz_t* out);
// The food's scale at a body frame: 0.01, shrinking to 0 from frame 27 to 46.
f32 mIV_food_scale(f32 frame);
extern Gfx mIV_food_mode[mIV_FOOD_KINDS][16];
extern Gfx mIV_food_model[mIV_FOOD_KINDS][32];

void mIV_pl_shape_init(Submenu* submenu);
void mIV_pl_shape_move(Submenu* submenu);
void mIV_pl_check_anm_change(Submenu* submenu);
void mIV_pl_load_player_anime(Submenu* submenu, f32 morph);
void mIV_set_dl(Submenu* submenu, Menu_info* info, Game_play* play);
// A page's frame at (x, y): without contents its plain frame; with them its
// background (the player's cloth on the pockets' page, the page's pattern
// on the collection pages) drifting with the menus' scroll, then its frame.
void mIV_set_base_frame_dl(Submenu* submenu, Game_play* play, Graph* graph, s32 page, s32 contents, f32 x, f32 y);
// The pockets' page frame: the base frame, the 15 pockets' and 10 letters'
// boxes tinted by the masks, the town and village labels.
void mIV_set_normal_frame_dl(Submenu* submenu, Game_play* play, Graph* graph, const Inventory_Overlay* inv,
                             const Menu_info* info, f32 x, f32 y);
// The player figure in its own view at the page's (x, y): nothing while the
// view lies off the screen.
void mIV_set_player(Submenu* submenu, Graph* graph, Game_play* play, f32 x, f32 y);
// The draw kind of the held item the figure shows (51 none): the held kind
// while the figure stands, none in its reactions and while it eats.
s32 mIV_shown_item_kind(const Submenu_Overlay* ovl);
