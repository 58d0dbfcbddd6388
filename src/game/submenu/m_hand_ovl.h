// The hand cursor of the item-list menus: it glides to the slot under the
// cursor, carries an item, a letter or a design image, and on release puts
// what it holds into the slot (swapping, merging stacks, opening money bags,
// dressing or feeding the player figure, or putting things back).
#pragma once
#include "m_submenu.h"
#include "graphics/c_keyframe.h"

enum { mHD_MOVE_STOP, mHD_MOVE_RUN, mHD_MOVE_WRAP_LEFT, mHD_MOVE_WRAP_RIGHT };
enum { mHD_ACT_SASU, mHD_ACT_SIDE, mHD_ACT_CATCH, mHD_ACT_HOLD, mHD_ACT_OPEN, mHD_ACT_CLOSE, mHD_ACT_SASU2,
       mHD_ACT_NUM };

#define mHD_JOINT_NUM 28

struct Tag_Window;
struct Hand_Overlay {
    s32 shown;
    f32 pos[2];
    f32 ofs[2];
    s16 move_state;
    s16 wait_timer;
    cKF_SkeletonInfo_R keyframe;
    s32 anime_result;
    s_xyz joint_work[mHD_JOINT_NUM + 1];
    s_xyz morph_work[mHD_JOINT_NUM + 1];
    s16 act;
    s16 next_act;
    u16 item;
    Mail mail;          // type 255: none
    s32 item_cond;
    u8 src_table;
    u8 src_idx;
    u8 returning;
    u8 src_page;
    s16 haniwa_state;
    s32 haniwa_price;
    void (*hand_off_proc)(Submenu* submenu);
    void (*hand_on_proc)(Submenu* submenu);
};

extern Hand_Overlay hand_ovl_data;

void mHD_hand_ovl_construct(Submenu* submenu);
void mHD_hand_ovl_destruct(Submenu* submenu);
void mHD_set_hand_func(Submenu* submenu);
void mHD_nop_hand_func(Submenu* submenu);
void mHD_hand_ovl_move(Submenu* submenu);
void mHD_hand_ovl_draw(Submenu* submenu, Game_play* play);
// Where the hand points for a slot (the slot's place with the hand's nudges).
void mHD_hand_pos_get(Submenu* submenu, f32* out, s32 table, s32 slot);
// The drop of the held item into one slot word (null: no slot).
void mHD_drop_item(Submenu* submenu, s32 table, u16* slot, Mail* letter);
// The drop into pocket p: conditions exchanged, stacks merged, then the drop.
void mHD_drop_item2(Submenu* submenu, s32 pocket);
void mHD_drop_mail(Submenu* submenu, Mail* target);
// Runs the drop of whatever the hand holds, at the cursor's slot or back at
// its source slot.
void mHD_open_end_proc(Submenu* submenu);
