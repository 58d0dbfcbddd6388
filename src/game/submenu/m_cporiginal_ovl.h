// The card design folders (menu kind 24): a design file of the memory card
// holds eight named folders of twelve designs; the player exchanges them
// with the own designs through the hand cursor. Also the services the tag
// windows, the hand, the needlework window and the design shop read the
// folders through, and the empty host window (kind 19).
#pragma once
#include "m_needlework.h"
#include "m_submenu.h"
#include "save/m_card_keep.h"

enum {
    mCO_FOLDER_NUM = 8,
    mCO_FOLDER_DESIGN_NUM = 12,
    mCO_FOLDER_NAME_LEN = 10,
    mCO_NAMES_AT = 4,
    mCO_DESIGNS_AT = 96,
    mCO_FOLDER_BYTES = mCO_FOLDER_DESIGN_NUM * 544,
    mCO_PATTERN_NUM = 8 + mCO_FOLDER_NUM * mCO_FOLDER_DESIGN_NUM,  // own 0-7, card 8-103
    mCO_NO_WORN = 255
};
enum : u16 { mCO_ITEM_OWN = 0xFE26, mCO_ITEM_CARD = 0xFE2E, mCO_ITEM_CARD_LAST = 0xFE8D };

struct Cporiginal_Overlay {
    u8* card_data;                     // the designs save
    u8 order[mCO_FOLDER_NUM];          // window order, front first
    s16 change_timer;                  // 40 to 0
    u8 folder;                         // the folder last chosen
    u8 change_flag;                    // the worn design's record now holds another design
    u8 cancel_flag;                    // 1 until the changes are kept
    u16 marks;                         // a bit per design of the front folder
    u16 hidden[mCO_FOLDER_NUM];        // a bit per design per folder
    u8 worn_image;                     // image number of the worn own design, 255 none
    u8 worn_slot;                      // the own slot that held it at opening
    u8 origin[mCO_PATTERN_NUM];        // whose design each pattern index held at opening
};
extern Cporiginal_Overlay co_ovl_data;
// The folders' models, each folder's palette and the shared background
// texture (disc data).
enum { mCO_WIN_TEX = 512 };
struct Gfx;
extern Gfx cpo_win_mode[], cpo_win_model[], cpo_win_maeT_model[], cpo_win_tagT_model[], cpo_win_tag_kage_model[],
    cpo_win_ueT_model[], cpo_win_nameT_model[], cpo_win_tag2T_model[];
extern u16 cpo_win_pal[mCO_FOLDER_NUM][16];
extern u8 cpo_win_tex[mCO_WIN_TEX];

void* mCO_get_card_data(void);
s32 mCO_get_change_flg(void);
s32 mCO_get_cancel_flg(void);
s32 mCO_check_pat_idx(s32 pattern);
s32 mCO_pat_idx_to_folder(s32 pattern);
s32 mCO_pat_idx_to_idx(s32 pattern);
s32 mCO_top_folder(Submenu* submenu);
s32 mCO_check_mark_flg(Submenu* submenu, s32 place);
void mCO_clear_mark_flg(Submenu* submenu);
s32 mCO_check_hide_flg(Submenu* submenu, s32 folder, s32 place);
// The same for a card design counted over the folders (folder x 12 + place).
s32 mCO_check_hide_flg(Submenu* submenu, s32 card_index);
void mCO_on_hide_flg(Submenu* submenu, s32 folder, s32 place);
void mCO_clear_hide_flg(Submenu* submenu);
s32 mCO_change_up_folder(Submenu* submenu, s32 folder);
u8* mCO_get_texture(Submenu* submenu, s32 folder, s32 place);
s32 mCO_get_pallet_no(Submenu* submenu, s32 folder, s32 place);
const u8* mCO_get_texture_pat_idx(Submenu* submenu, s32 pattern);
s32 mCO_get_pallet_no_pat_idx(Submenu* submenu, s32 pattern);
u8* mCO_get_folder_name(Submenu* submenu, s32 folder);
u8* mCO_get_image_name(Submenu* submenu, s32 folder, s32 place);
Original_data* mCO_itemNo_to_data(Submenu* submenu, u16 item);
void mCO_swap_image(u16 a, u16 b);
void mCO_swap_image_2(Submenu* submenu, u16 own_item, u16 card_item);
void mCO_draw_cporiginal(Submenu* submenu, Graph* graph, s32 pattern, s32 dim, f32 x, f32 y, f32 scale);
// Whether the worn own design left its slot for a card design (the keep
// answer's change flag).
s32 mCO_worn_design_exchanged(Submenu* submenu, const Cporiginal_Overlay* co);

void mCO_cporiginal_ovl_construct(Submenu* submenu);
void mCO_cporiginal_ovl_destruct(Submenu* submenu);
void mCO_cporiginal_ovl_set_proc(Submenu* submenu);
void mCO_cporiginal_ovl_init(Submenu* submenu);
void mCO_cporiginal_ovl_move(Submenu* submenu);
void mCO_cporiginal_ovl_draw(Submenu* submenu, Game_play* play);

void mCE_cpedit_ovl_construct(Submenu* submenu);
void mCE_cpedit_ovl_destruct(Submenu* submenu);
void mCE_cpedit_ovl_set_proc(Submenu* submenu);
void mCE_cpedit_ovl_init(Submenu* submenu);
void mCE_cpedit_ovl_move(Submenu* submenu);
void mCE_cpedit_ovl_draw(Submenu* submenu, Game_play* play);
