// The catalog (menu kind 20): the shop clerk's order book. Nine category
// windows of the current player's collected items, seven rows a window, a
// preview of the row under the cursor (turning in 3-D for furniture, flat
// for stationery, wallpaper, carpets and music) with its price or the
// not-for-sale text. The tag windows move the cursor, turn the pages and
// hand the ordered item back through the services below.
#pragma once
#include "m_submenu.h"

#include "actor/furniture/ac_my_room.h"
#include "field/m_field_conv.h"

enum {
    mCL_CATEGORY_NUM = 9,
    mCL_ROWS = 7,
    mCL_LIST_MAX = 764,
    mCL_NAME_LEN = 10,
    mCL_FURNITURE_ROWS = 659,
    mCL_HANIWA_NUM = 127,
    mCL_DRAW_CLASS_NUM = 41,
    mCL_CHANGE_FRAMES = 40,
    mCL_SCRATCH_SIZE = 8192,
    // The largest thing a preview keeps: a carpet's texture and palettes.
    mCL_DATA_SIZE = 8224
};

// Categories (the catalog's pages).
enum {
    mCL_FURNITURE,
    mCL_WALL,
    mCL_CARPET,
    mCL_CLOTH,
    mCL_UMBRELLA,
    mCL_PAPER,
    mCL_HANIWA,
    mCL_FOSSIL,
    mCL_MUSIC
};

// What a preview shows.
enum { mCL_KIND_FTR, mCL_KIND_PAPER, mCL_KIND_WALL, mCL_KIND_CARPET, mCL_KIND_MUSIC, mCL_KIND_NONE };

struct Catalog_list {
    s16 count;
    s16 top;     // the first shown entry
    s16 cursor;  // 0-6
    u8 complete; // 1 when every item of the category is in
    Item_no items[mCL_LIST_MAX];
    u8 names[mCL_ROWS][mCL_NAME_LEN];
};

struct Catalog_preview {
    // A furniture preview is a piece the furniture's own construct, bank and
    // draw entries work on: its index, offsets (position), rotation about Y
    // in degrees (angle_y), skeleton, texture-animation frame and scale.
    Ftr_record ftr;
    u8* scratch;  // 8,192 bytes of the menu's scratch memory
    u8* data;     // 32-byte aligned, inside `area`
    u8 area[mCL_DATA_SIZE + 32];
    const Ftr_profile* profile;  // furniture only
    u16 kind;                    // mCL_KIND_*
    s16 counter;
    u32 price;                   // 0 not for sale
    f32 scale;
    f32 pos_y;
    Item_no item;
};

struct Catalog_Overlay {
    u8 active;          // the preview (0, 1) that shows the cursor's item
    u8 category;        // the category shown or being brought to the front
    s16 change_timer;   // 40 when a page change starts, down to 0
    Catalog_preview previews[2];
    Catalog_list lists[mCL_CATEGORY_NUM];
    u8 order[mCL_CATEGORY_NUM];  // front first
    u8 item_change;     // the tag code moved the top row or the cursor row
    u8 blink_counter;   // 0-29
    u8 blink_alpha;
    u8 touched;         // a touch request moved the cursor in the list
    u8* scratch;        // the two previews' scratch blocks
};

// The game's data tables of the catalog (read from the disc): the furniture
// page's rows (u16 furniture index, u8 draw class, u8 0) and the Wobblets'
// indexes, both in display order.
struct mCL_furniture_row {
    u16 index;
    u8 draw_class;
    u8 zero;
};
extern mCL_furniture_row mCL_furniture_list[mCL_FURNITURE_ROWS];
extern u16 mCL_haniwa_idx_list[mCL_HANIWA_NUM];
// The names of the nine pages, six bytes each (tag code's page tabs).
extern u8 mTG_catalog_str[mCL_CATEGORY_NUM * 6];

// Each page's look: its palette and background texture, its tab's frame
// and picture models and the plate that joins the front tab to its page.
enum { mCL_WIN_TEX = 512 };
struct Gfx;
struct mCL_win {
    u16* palette;
    u8* texture;
    Gfx* tab;
    Gfx* tab_picture;
    Gfx* plate;
};
extern const mCL_win mCL_win_data[mCL_CATEGORY_NUM];
// The pages' draw mode, frame, row background and marks.
extern Gfx kat_win_mode[], kat_win_model[], kat_win_line_model[], kat_win_bell_model[], kat_win_yajirushiT_model[],
    kat_win_hoshiT_model[];
// The flat previews' models: each stationery's sheet and its ruled lines
// (mCL_PAPER_NUM models of mSM_MODEL_GFX commands each, by paper index; a
// paper without lines has its line model left empty), the room wall and
// floor a wallpaper or carpet is shown on, and the two records of the
// music (the second for the songs after 0x2A45).
enum { mCL_PAPER_NUM = 64 };
extern Gfx kat_paper_model[], kat_paper_line_model[], kat_wall_model[], kat_floor_model[], kat_record_model[],
    kat_record2_model[];

// A category's index list and its total: furniture indexes for the
// furniture-bit pages, kind indexes for the others (the furniture page
// answers its rows' indexes).
s32 mCL_category_total(s32 category);
s32 mCL_category_index(s32 category, s32 n);
// The item number of entry n of a category's index list.
Item_no mCL_category_item(s32 category, s32 n);
// Whether the current player has collected entry n of the category.
s32 mCL_check_item_collect_bit(const Private_info* priv, s32 category, s32 n);
// Scale and y offset of a furniture draw class (class 0 outside the table).
void mCL_draw_class(s32 draw_class, f32* scale, f32* y_offset);
// The draw class of a furniture index (0 when no furniture row names it).
s32 mCL_furniture_draw_class(s32 index);

// Building and showing.
void mCL_make_lists(Catalog_Overlay* cl, const Private_info* priv);
void mCL_item_data_set(Submenu* submenu, s32 category);
void mCL_set_preview(Catalog_preview* preview, Item_no item);
void mCL_item_move(Catalog_Overlay* cl);

// Services of the tag code.
Catalog_Overlay* mCL_get_catalog(Submenu* submenu);
// The item of the cursor's row of the front page, 0 for none.
Item_no mCL_cursor_item(Submenu* submenu);
// The order's hand-back: the cursor's item converted back to an item number,
// and 1 in `for_sale` when its preview shows a price. 0 when nothing is there.
Item_no mCL_order_item(Submenu* submenu, u8* for_sale);
// Starts a page change to `category`; 0 when it is already in front or out
// of range.
s32 mCL_change_category(Submenu* submenu, s32 category);

void mCL_catalog_ovl_construct(Submenu* submenu);
void mCL_catalog_ovl_destruct(Submenu* submenu);
void mCL_catalog_ovl_set_proc(Submenu* submenu);
void mCL_catalog_ovl_init(Submenu* submenu);
void mCL_catalog_ovl_move(Submenu* submenu);
void mCL_catalog_ovl_draw(Submenu* submenu, Game_play* play);
void mCL_set_dl(Submenu* submenu, Game_play* play);
