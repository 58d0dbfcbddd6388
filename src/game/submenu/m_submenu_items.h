// Item numbers as the menus see them: kind (high nibble), category (bits
// 8-11 of a kind-2 item), money bags, stacks, design-image pseudo items, and
// the masks of a pocket's condition nibble.
#pragma once
#include "pc_types.h"

// Condition nibble of a pocket slot.
enum {
    mSM_COND_NONE = 0,
    mSM_COND_PRESENT = 1,  // wrapped present
    mSM_COND_QUEST_A = 2,
    mSM_COND_QUEST = 4,    // quest item (drawn as a quest box)
    mSM_COND_QUEST_B = 8,
    mSM_COND_MASK = 0x0F
};

// Categories of kind-2 items.
enum {
    mSM_CAT_PAPER = 0,
    mSM_CAT_MONEY = 1,
    mSM_CAT_TOOL = 2,
    mSM_CAT_FISH = 3,
    mSM_CAT_CLOTH = 4,
    mSM_CAT_ETC = 5,
    mSM_CAT_CARPET = 6,
    mSM_CAT_WALL = 7,
    mSM_CAT_FOOD = 8,
    mSM_CAT_PLANT = 9,
    mSM_CAT_MUSIC = 10,
    mSM_CAT_ETC2 = 11,
    mSM_CAT_TICKET = 12,
    mSM_CAT_INSECT = 13,
    mSM_CAT_BAG = 14,
    mSM_CAT_TURNIP = 15
};

inline s32 mSM_item_kind(u16 item) { return item >> 12; }
inline s32 mSM_item_category(u16 item) { return (item >> 8) & 0xF; }
inline bool mSM_item_is_cat(u16 item, s32 cat) { return mSM_item_kind(item) == 2 && mSM_item_category(item) == cat; }

// Money bags 0x2100-0x2103: 1,000, 10,000, 30,000 and 100 Bells.
#define mSM_MONEY_BAG_FIRST 0x2100
#define mSM_MONEY_BAG_LAST 0x2103
inline bool mSM_item_is_money_bag(u16 item) { return item >= mSM_MONEY_BAG_FIRST && item <= mSM_MONEY_BAG_LAST; }
inline u32 mSM_money_bag_amount(u16 item) {
    static const u32 amounts[4] = {1000, 10000, 30000, 100};
    return mSM_item_is_money_bag(item) ? amounts[item - mSM_MONEY_BAG_FIRST] : 0;
}

// Stationery stacks 0x2000-0x20FF: design in the low 6 bits, sheets - 1 in bits 6-7.
inline bool mSM_item_is_paper(u16 item) { return item >= 0x2000 && item <= 0x20FF; }
inline s32 mSM_paper_design(u16 item) { return item & 0x3F; }
inline s32 mSM_paper_sheets(u16 item) { return ((item >> 6) & 3) + 1; }
inline u16 mSM_paper_item(s32 design, s32 sheets) { return (u16)(0x2000 | ((sheets - 1) << 6) | design); }

// Ticket stacks 0x2C00-0x2C5F: month in bits 3-6, count - 1 in the low 3 bits.
inline bool mSM_item_is_ticket(u16 item) { return item >= 0x2C00 && item <= 0x2C5F; }
inline s32 mSM_ticket_month(u16 item) { return (item >> 3) & 0xF; }
inline s32 mSM_ticket_count(u16 item) { return (item & 7) + 1; }
inline u16 mSM_ticket_item(s32 month, s32 count) { return (u16)(0x2C00 | (month << 3) | (count - 1)); }

// Glimmet pieces 0x2D30-0x2D34: 1 to 5 pieces.
inline bool mSM_item_is_glimmet(u16 item) { return item >= 0x2D30 && item <= 0x2D34; }
inline s32 mSM_glimmet_count(u16 item) { return item - 0x2D2F; }
inline u16 mSM_glimmet_item(s32 count) { return (u16)(0x2D2F + count); }

// Clothing 0x2400-0x24FE (cloth index = item - 0x2400) and the two made from designs.
#define mSM_ITEM_CLOTH_OWN_DESIGN 0xFE23
#define mSM_ITEM_CLOTH_TOWN_DESIGN 0xFE24
inline bool mSM_item_is_cloth(u16 item) { return item >= 0x2400 && item <= 0x24FE; }
#define mSM_ITEM_STING_CURE 0x2267

// Umbrellas made from own designs, and the hand-held items of the player figure.
inline bool mSM_item_is_design_umbrella(u16 item) { return item >= 0x2224 && item <= 0x222B; }
inline bool mSM_item_is_figure_tool(u16 item) { return item >= 0x225D && item <= 0x2266; }

// Design images passed around as item numbers.
#define mSM_ITEM_OWN_DESIGN 0xFE26   // + 0..7
#define mSM_ITEM_CARD_DESIGN 0xFE2E  // + folder * 12 + slot
#define mSM_ITEM_HBX_DESIGN 0xFE8E   // + 0..7
inline bool mSM_item_is_design_image(u16 item) { return item >= 0xFE26 && item <= 0xFE95; }
inline bool mSM_item_is_hbx_image(u16 item) { return item >= 0xFE8E && item <= 0xFE95; }
