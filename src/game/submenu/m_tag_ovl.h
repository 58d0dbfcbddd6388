// The tag windows every item-list menu shares: the item name tag and up to
// three command tags opened on top of it as a chain, the slot tables that
// say where each slot of each screen lies, and the small text helpers.
#pragma once
#include "m_submenu.h"

enum {
    mTG_TABLE_ITEM, mTG_TABLE_MAIL, mTG_TABLE_MONEY, mTG_TABLE_PLAYER, mTG_TABLE_BG, mTG_TABLE_MBOX,
    mTG_TABLE_HANIWA, mTG_TABLE_COLLECT, mTG_TABLE_WCHANGE, mTG_TABLE_CPMAIL, mTG_TABLE_CPMAIL_WC,
    mTG_TABLE_CPMAIL_TI, mTG_TABLE_CPEDIT, mTG_TABLE_CPEDIT_END, mTG_TABLE_CATALOG, mTG_TABLE_CATALOG_WC,
    mTG_TABLE_MUSIC_MAIN, mTG_TABLE_NEEDLEWORK, mTG_TABLE_CPORIGINAL, mTG_TABLE_INVENTORY_WC_ORG,
    mTG_TABLE_CPORIGINAL_NW, mTG_TABLE_CPORIGINAL_WC, mTG_TABLE_CPORIGINAL_TI, mTG_TABLE_HBX, mTG_TABLE_HBX_NW,
    mTG_TABLE_CARD, mTG_TABLE_CARD_NW, mTG_TABLE_NUM
};

#define mTG_TAG_NUM 4
#define mTG_LINE_LEN 35

struct Tag_Window {
    u8 kind;          // row of the command-word table; 0 the item name tag
    u8 arrow;         // 0 hidden, 1 right of its anchor, 2 mirrored to the left
    u8 name_style;
    u8 edge_flags;
    f32 size_rate[2];
    f32 base_pos[2];  // anchor, screen units, y up
    f32 win_scale[2];
    f32 arrow_scale[2];
    f32 win_ofs[2];
    f32 text_ofs[2];
    f32 text_scale;
    s32 table;
    s32 col;
    s32 row;
    f32 open_rate;    // 0..1
    char line0[mTG_LINE_LEN];
    char line1[mTG_LINE_LEN];
    char line2[mTG_LINE_LEN];
};

struct mTG_fly_mail {
    Mail* mail;
    f32 x, y;
};
struct mTG_orig_fly {
    s16 image;
    f32 x, y;
};
struct mTG_orig_path {
    f32 start[2][2];
    f32 end[2][2];
    s16 slot[2];
};
// Work of moving marked letters between a mailbox or card folder and the pockets.
struct mTG_mail_mark_work {
    u16 from_bits;
    u16 to_bits;
    s16 count;
    s16 step;
};

struct Hand_Overlay;
struct Tag_Overlay {
    s32 sel_tag;  // top tag 0..3; -1 none set up yet
    s32 ret_tag;  // what the chain closes back to; -1 closes all and re-opens the name tag
    Tag_Window tags[mTG_TAG_NUM];
    void (*set_hand_pos_proc)(Submenu* submenu, f32* out, s32 table, s32 slot);
    void (*exchange_proc)(Submenu* submenu);
    void (*init_item_win_proc)(Submenu* submenu);
    void (*chg_tag_proc)(Submenu* submenu, s32 table, s32 kind, s32 slot, f32 x, f32 y);
    Mail* (*get_mail_pointer_proc)(Submenu* submenu, Hand_Overlay* hand);
    s32 (*get_table_idx_proc)(Tag_Window* tag);
    s16 name_wait;
    mTG_fly_mail fly_mail[4];
    mTG_mail_mark_work mail_mark_work;
    f32 mail_mark_rate;
    u16 flags;
    mTG_orig_fly orig_fly[2];
    mTG_orig_path orig_path;
    f32 orig_rate;
    u16 orig_mask_nw;
    u16 orig_mask_co;
    u16 orig_count_nw;
    u16 orig_count_co;
    s16 orig_state;
};

struct mTG_table {
    s16 cols;
    s16 rows;
    const s16* col_pos;
    const s16* line_pos;
};
extern const mTG_table mTG_table_data[mTG_TABLE_NUM];
extern Tag_Overlay tag_ovl_data;

void mTG_tag_ovl_construct(Submenu* submenu);
void mTG_tag_ovl_destruct(Submenu* submenu);
void mTG_chg_tag_func(Submenu* submenu, s32 table, s32 kind, s32 slot, f32 x, f32 y);
void mTG_chg_tag_func2(Submenu* submenu, Menu_info* info, Tag_Window* current, s32 kind);
void mTG_init_tag_data(Submenu* submenu, s32 table, s32 kind, s32 col, s32 row, f32 x, f32 y);
s32 mTG_return_tag_init(Submenu* submenu, u8 kind, s32 keep_offsets);
void mTG_return_tag_func(Submenu* submenu, Tag_Overlay* tag, Tag_Window* top);
s32 mTG_get_tag_idx(Submenu* submenu, u8 kind);
s32 mTG_get_table_idx(Tag_Window* tag);
void mTG_set_hand_pos(Submenu* submenu, f32* out, s32 table, s32 slot);
f32 mTG_set_hand_pos_offset(Submenu* submenu, s32 table);
Mail* mTG_get_mail_pointer(Submenu* submenu, Hand_Overlay* hand);
s32 mTG_check_hand_condition(Submenu* submenu);
s32 mTG_get_item_name_wait_time(Tag_Window* tag);
s32 mTG_strcpy(char* dest, const char* src, s32 dest_size, s32 src_size);
s32 mTG_strcat(char* buffer, const char* src, s32 buffer_size, s32 src_size);
s32 mTG_strcat_color(char* buffer, const char* src, s32 buffer_size, s32 src_size, const u8* colour);

// Built with the tag windows' commands: per-frame control, drawing, the item
// name tag, the pick-up exchange.
void mTG_move_func(Submenu* submenu);
void mTG_draw_func(Submenu* submenu, Game_play* play);
void mTG_init_tag_data_item_win(Submenu* submenu);
void mTG_exchange_proc(Submenu* submenu);
