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
// One exchange of marked letters between the pockets and a card folder:
// slots A (marked pocket letter), B (free pocket slot before A), K (marked
// folder letter), L (free folder slot before K); 0x7FFF none.
struct mTG_mail_mark_work {
    Mail* flying[2];       // the pocket letter and the folder letter in flight
    Mail* target[2];       // where each lands
    Mail* slot_letter[4];  // the letters of A, B, K, L
    f32 start[2][2];
    f32 end[2][2];
    s16 slot[4];
    s16 state;             // 0 choose the next pair, 1 flying
    s16 done;              // bit n: flight n arrived (3 both)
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

// ---- command words and tag kinds ----
typedef void (*mTG_TAG_PROC)(Submenu* submenu, Menu_info* info);
#define mTG_LABEL_LEN 8
// One command word: its label in the game's text code (space padded) and the
// proc deciding it runs. The labels are game data read from the disc.
struct mTG_tag_word {
    u8 label[mTG_LABEL_LEN];
    mTG_TAG_PROC proc;
};
struct mTG_label_row {
    const mTG_tag_word* const* words;
    s32 count;
};
#define mTG_LABEL_NUM 79
extern mTG_label_row mTG_label_table[mTG_LABEL_NUM];

enum {
    mTG_KIND_FIELD_DEFAULT = 1, mTG_KIND_FIELD_LETTER = 3, mTG_KIND_FIELD_HUKUBUKURO = 5, mTG_KIND_FIELD_RELEASE = 7,
    mTG_KIND_CATCH = 8, mTG_KIND_FIELD_PLANT = 9, mTG_KIND_FIELD_PLANT_JOB = 10, mTG_KIND_PRESENT = 11,
    mTG_KIND_ROOM_DEFAULT = 12, mTG_KIND_DUMP_MAIL = 25, mTG_KIND_MONEY = 26, mTG_KIND_FIELD_TICKET = 31,
    mTG_KIND_CP_DELETE2 = 43, mTG_KIND_DUMP_MAIL_MARK_CONF = 45, mTG_KIND_HANIWA_PRICE = 39,
    mTG_KIND_PUT_ALL = 63, mTG_KIND_PUT_CHK = 64, mTG_KIND_FIELD_LETTERS = 65, mTG_KIND_DUMP_ITEM = 71,
};

// Decide handlers by table id: the tag kind to open, 0 none.
typedef s32 (*mTG_DECIDE_PROC)(Submenu* submenu, Menu_info* info, Tag_Window* tag);
mTG_DECIDE_PROC mTG_get_decide_proc(s32 table);
s32 mTG_select_tag_decide_item(Submenu* submenu, Menu_info* info, Tag_Window* tag);
s32 mTG_select_tag_decide_item_normal(Submenu* submenu, u16 item, s32 slot);
s32 mTG_select_tag_decide_mail(Submenu* submenu, Menu_info* info, Tag_Window* tag);
s32 mTG_select_tag_decide_money(Submenu* submenu, Menu_info* info, Tag_Window* tag);
s32 mTG_select_tag_decide_player(Submenu* submenu, Menu_info* info, Tag_Window* tag);
s32 mTG_select_tag_decide_bg(Submenu* submenu, Menu_info* info, Tag_Window* tag);
s32 mTG_select_tag_decide_wchange(Submenu* submenu, Menu_info* info, Tag_Window* tag);
s32 mTG_select_tag_decide_collect(Submenu* submenu, Menu_info* info, Tag_Window* tag);
// The card folders' tabs, titles and designs.
s32 mTG_select_tag_decide_cpmail_wchange(Submenu* submenu, Menu_info* info, Tag_Window* tag);
s32 mTG_select_tag_decide_cporiginal_wc(Submenu* submenu, Menu_info* info, Tag_Window* tag);
s32 mTG_select_tag_decide_cpmail_title(Submenu* submenu, Menu_info* info, Tag_Window* tag);
s32 mTG_select_tag_decide_cporiginal_ti(Submenu* submenu, Menu_info* info, Tag_Window* tag);
s32 mTG_select_tag_decide_cporiginal(Submenu* submenu, Menu_info* info, Tag_Window* tag);
s32 mTG_select_tag_decide_cporiginal_nw(Submenu* submenu, Menu_info* info, Tag_Window* tag);
// The Wobblet storage, the music list, the needlework designs, the
// inventory's design tab, and the design slots beside the handheld images
// and the card.
s32 mTG_select_tag_decide_haniwa(Submenu* submenu, Menu_info* info, Tag_Window* tag);
s32 mTG_select_tag_decide_music_main(Submenu* submenu, Menu_info* info, Tag_Window* tag);
s32 mTG_select_tag_decide_needlework(Submenu* submenu, Menu_info* info, Tag_Window* tag);
s32 mTG_select_tag_decide_inv_wc_org(Submenu* submenu, Menu_info* info, Tag_Window* tag);
s32 mTG_select_tag_decide_hbx_nw(Submenu* submenu, Menu_info* info, Tag_Window* tag);

// ---- placement ----
void mTG_set_tag_win_scale_p(Tag_Window* tag, s32 win_kind, f32 width, f32 height);
s32 mTG_check_edge_right_item(Tag_Window* tag);
f32 mTG_calc_right_edge_select(Tag_Window* tag);
s32 mTG_check_edge_right_select(Tag_Window* tag, f32* overrun);
s32 mTG_check_edge_foot_select(Tag_Window* tag);
s32 mTG_get_max_col_width_data(const mTG_label_row* row);
void mTG_get_col_width_and_line_select(Tag_Window* tag, const mTG_label_row* row, f32* width, f32* height);
void mTG_init_tag_data_select_win_only(Tag_Window* tag, const mTG_label_row* row);
void mTG_init_tag_data_select_win_after_item(Tag_Window* tag, Tag_Window* item_tag, const mTG_label_row* row);
void mTG_init_tag_data_select_win_after_select(Tag_Window* tag, const mTG_label_row* row);
void mTG_init_tag_data_set_base_pos(Tag_Window* tag);
// Which arrows a window of this kind shows for the tag's slot: the plain
// pair, or the pair pointing up or down at a letter's or delivery's lines.
enum { mTG_ARROW_PLAIN, mTG_ARROW_UP, mTG_ARROW_LOW };
s32 mTG_arrow_variant(const Tag_Window* tag, s32 win_kind);
// Game texts of the name tags (read from the disc).
extern u8 mTG_present_str[5];

// ---- per-frame control ----
s32 mTG_normal_move(Submenu* submenu, Menu_info* info, Tag_Overlay* tag, Tag_Window* top, Inventory_Overlay* inv);
void mTG_move_base(Submenu* submenu, Menu_info* info, Tag_Window* tag);
void mTG_move_base_mailbox(Submenu* submenu, Menu_info* info, Tag_Window* tag);
void mTG_move_cpmail(Submenu* submenu, Menu_info* info, Tag_Window* tag);
// The card designs' screen: the exchange of marked designs while it runs,
// else the buttons.
void mTG_move_base_cporiginal(Submenu* submenu, Menu_info* info, Tag_Window* tag);
struct Needlework_Overlay;
struct Cporiginal_Overlay;
// The exchange's steps: the next pair chosen (state 1), a frame of its flight
// (state 2, the images swapped on arrival); `path` 0 the own design's image,
// 1 the card design's.
void mTG_change_original_mark_decide(Submenu* submenu, Needlework_Overlay* nw, Cporiginal_Overlay* co, s32 path);
void mTG_change_original_mark_move(Submenu* submenu, Needlework_Overlay* nw, Cporiginal_Overlay* co, s32 path);
s32 mTG_change_cporiginal_mark_main(Submenu* submenu, Needlework_Overlay* nw, Cporiginal_Overlay* co);
void mTG_change_cporiginal_mark(Submenu* submenu);
s32 mTG_check_move_proc(Submenu* submenu, Tag_Window* tag);
void mTG_move_decide(Submenu* submenu, Menu_info* info, Tag_Window* tag);
void mTG_move_cancel(Submenu* submenu, Menu_info* info, Tag_Window* tag);
void mTG_select_tag_base(Submenu* submenu, Menu_info* info, Tag_Window* tag);
void mTG_move_delete(Submenu* submenu, Tag_Window* tag);
void mTG_close_window(Submenu* submenu, Menu_info* info, s32 with_sound);
// The menu's own Menu_info (the kind the tags serve).
Menu_info* mTG_menu_info(Submenu* submenu);

// ---- cursor ----
s32 mTG_move_cursol_base(Submenu* submenu, Tag_Window* tag, Menu_info* info);
// What the tag windows read and write of the catalog's front list while the
// catalog is open: its entries, the first shown entry, the request that the
// catalog show the entry under the cursor again, the flag that a touch moved
// the cursor, and the shown entry's price (0 when it is not for sale).
struct mTG_catalog_list {
    const u16* entries;
    s32 count;
    s16* top;
    u8* item_change;
    u8* touched;
    u32 price;
};
// Filled by the catalog; 0 when no catalog is open.
s32 mCL_get_tag_list(Submenu* submenu, mTG_catalog_list* out);
// One step of a seven-line list: `input` is the repeated directions (low
// four bits), `stick` the second stick's directions; 1 when the first shown
// entry or the cursor row changed.
s32 mTG_move_cursol_in_list(s32 input, s32 stick, s32 count, s16* top, s32* row);
s32 mTG_move_cursol_in_catalog(Submenu* submenu, Tag_Window* tag);
s32 mTG_move_cursol_in_music(Submenu* submenu, Tag_Window* tag);
s32 mTG_move_cursol_in_cpedit(Submenu* submenu, Tag_Window* tag);
s32 mTG_move_check_hand_item(Submenu* submenu, s32 table);
s32 mTG_move_check_hand_item_on_player(u16 item);

// ---- touch requests ----
extern s32 mTG_pc_touch_table;
extern s32 mTG_pc_touch_col;
extern s32 mTG_pc_touch_row;
extern s32 mTG_pc_touch_sel_row;
void mTG_PC_touch_cursor(s32 table, s32 col, s32 row);
s32 mTG_PC_touch_select_row(s32 row);
s32 mTG_PC_select_geometry(Submenu* submenu, Menu_info* info, f32* x, f32* y, f32* line_height, s32* rows);
s32 mTG_pc_touch_move(Submenu* submenu, Menu_info* info, Tag_Window* tag);

// ---- grabbing and marks ----
s32 mTG_itemNo_to_amount(u16 item);
void mTG_catch_proc(Submenu* submenu, Menu_info* info);
void mTG_1catch_proc(Submenu* submenu, Menu_info* info);
void mTG_tag_remove_proc(Submenu* submenu, Menu_info* info);
s32 mTG_make_money_sack(Submenu* submenu, Menu_info* info, u16 bag);
s32 mTG_mark_mainX(Submenu* submenu, Menu_info* info, s32 table, s32 slot, s32 op, s32* result);
s32 mTG_mark_main(Submenu* submenu, Menu_info* info, s32 op, s32* result);
void mTG_mark_main_CLR(Submenu* submenu, Menu_info* info);
s32 mTG_mail_check(const Mail* mail);

// ---- dropping and returning ----
// The most the wallet holds.
#define mTG_WALLET_MAX 99999u
s32 mTG_check_item_on_mail(u16 item, u32 cond);
void mTG_drop_item(Submenu* submenu, Menu_info* info, Tag_Window* tag);
void mTG_hand_drop_item(Submenu* submenu, Tag_Window* tag);
void mTG_hand_return_item(Submenu* submenu, Tag_Window* tag);
void mTG_drop_proc(Submenu* submenu, Menu_info* info);
void mTG_open_warning_window(Submenu* submenu, Menu_info* info, s32 kind);

// ---- put search ----
struct Actor;
s32 mTG_search_put_pos(Actor* player, xyz_t* out, s32 plant, s32 skip_a, s32 skip_b, s32 strict, s32 front);
s32 mTG_search_put_pos2(Actor* player, xyz_t* out, s32 plant, s32 skip_a, s32 most, s32 skip_b, s32 strict,
                        s32 front);
s32 mTG_put_place_check(xyz_t pos, s32 plant, s32 strict);
s32 mTG_check_put_unit(xyz_t pos);
s32 mTG_check_pos_slope(xyz_t pos);
s32 mTG_check_wall_put_pos(xyz_t from, xyz_t to);
s32 mTG_first_put_direction(s16 angle);
s32 mTG_common_throw_put_field(Game_play* play, u16 item, xyz_t pos, s16 extra);
s32 mTG_common_throw_put_room(Game_play* play, u16 item, xyz_t pos, s32 extra, s32 layer);
void mTG_get_unit_front_player(xyz_t* out, xyz_t pos, s16 angle);

// ---- commands ----
void mTG_cancel_proc(Submenu* submenu, Menu_info* info);
// The needlework window's commands.
void mTG_nw_select_this_proc(Submenu* submenu, Menu_info* info);
void mTG_nw_st_umbrella_proc(Submenu* submenu, Menu_info* info);
void mTG_nw_st_wear_proc(Submenu* submenu, Menu_info* info);
void mTG_stick_select_proc(Submenu* submenu, Menu_info* info);
void mTG_next_open_needlework_sel_stick_proc(Submenu* submenu, Menu_info* info);
void mTG_next_open_needlework_sel_put_proc(Submenu* submenu, Menu_info* info);
void mTG_change_original_proc(Submenu* submenu, Menu_info* info);
// A design on a mannequin (0) or an umbrella stand (1) in the room: the
// room's placement result, -1 when the room takes no more furniture.
struct Game;
s32 mTG_nw_drop_furniture(Game* game, s32 stand, s32 image);
void mTG_nw_room_put_proc(Submenu* submenu, Menu_info* info, s32 stand);
void mTG_nw_room_put_manekin_proc(Submenu* submenu, Menu_info* info);
void mTG_nw_room_put_umbrella_proc(Submenu* submenu, Menu_info* info);
// A design pasted as wallpaper or carpet, normal or turned.
void mTG_nw_stk_pat_proc(Submenu* submenu, Menu_info* info);
void mTG_nw_cover_proc(Submenu* submenu, Menu_info* info);
void mTG_nw_carpet_proc(Submenu* submenu, Menu_info* info);
void mTG_cp_data_delete_proc(Submenu* submenu, Menu_info* info);
void mTG_field_put_proc(Submenu* submenu, Menu_info* info);
void mTG_room_put_proc(Submenu* submenu, Menu_info* info);
void mTG_put_all_proc(Submenu* submenu, Menu_info* info);
void mTG_plant_proc(Submenu* submenu, Menu_info* info);
void mTG_bury_proc(Submenu* submenu, Menu_info* info);
void mTG_cover_proc(Submenu* submenu, Menu_info* info);
void mTG_carpet_proc(Submenu* submenu, Menu_info* info);
void mTG_release_proc(Submenu* submenu, Menu_info* info);
void mTG_fly_proc(Submenu* submenu, Menu_info* info);
void mTG_give_proc(Submenu* submenu, Menu_info* info);
void mTG_sell_proc(Submenu* submenu, Menu_info* info);
void mTG_sell_all_proc(Submenu* submenu, Menu_info* info);
void mTG_take_proc(Submenu* submenu, Menu_info* info);
// The catalog's order: the entry under the cursor and whether it is for sale.
void mTG_order_proc(Submenu* submenu, Menu_info* info);
void mTG_putin_proc(Submenu* submenu, Menu_info* info);
void mTG_password_item_proc(Submenu* submenu, Menu_info* info);
void mTG_present_open_proc(Submenu* submenu, Menu_info* info);
void mTG_hukubukuro_open_proc(Submenu* submenu, Menu_info* info);
void mTG_get_proc(Submenu* submenu, Menu_info* info);
void mTG_free_proc(Submenu* submenu, Menu_info* info);
void mTG_show_proc(Submenu* submenu, Menu_info* info);
void mTG_music_listen_proc(Submenu* submenu, Menu_info* info);
void mTG_music_takeout_proc(Submenu* submenu, Menu_info* info);
void mTG_set_trade_cond(Submenu* submenu, Menu_info* info, s16 state, s32 price);
void mTG_priceset_proc(Submenu* submenu, Menu_info* info);
// The price tag's entry, each frame while it is on top: digits up and down,
// the digit cursor left and right, decide or cancel.
void mTG_mv_priceSet(Submenu* submenu, Menu_info* info, Tag_Window* price_tag);
void mTG_island_check_plant_plant(u16 item);
void mTG_island_check_fruit_plant(u16 item);
void mTG_island_check_fruit_eat(u16 item);
s32 mTG_get_special_color(const Menu_info* info);

// ---- drawing ----
void mTG_set_dl(Submenu* submenu, Menu_info* info, Graph* graph, Game_play* play, Tag_Window* t, s32 i, f32 x,
                f32 y);
void mTG_set_win_field(Graph* graph, Submenu* submenu, Menu_info* info, Tag_Window* t, s32 win_kind, s32 row, f32 x,
                       f32 y);
// A price as five digit characters, clamped to 0..99,999.
void mTG_price_digits(s32 price, u8 out[5]);
void mTG_price_draw(Submenu* submenu, Game_play* play, const Tag_Window* t, f32 x, f32 y, f32 e);
// The price being entered at the Wobblet's storage.
s32 mHW_get_price(Submenu* submenu);
