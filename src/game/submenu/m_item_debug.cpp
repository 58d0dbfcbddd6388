// The item debug screen: with the developer display on, the second
// controller picks any item by category and number and puts it into the
// first free pocket, or fills the player's catalog.
#include "submenu_neighbours.h"
#include "m_submenu.h"

#include "actor/furniture/ac_my_room.h"
#include "field/m_field_conv.h"
#include "frame/game.h"
#include "frame/m_common_data.h"
#include "player_records/m_pockets.h"
#include "player_records/m_private.h"
#include "services/gfxprint.h"
#include "services/m_debug.h"
#include "player_records/m_private_types.h"

// Keeps one static record of switch, category and number: the main function changes it from
// pads[1], and the draw function prints it without writing to it. Both test the permission again
// on each call, so losing it hides the display and stops the input while the record stays as it
// was. Within a call the switch, the category and the number are settled in that order before an
// item is given, so buttons pressed together act on the new values.
struct mItemDebug_work {
    s32 on;
    s32 category;
    s32 number;
};
static mItemDebug_work l_mItemDebug_work_data;

#define mItemDebug_CATEGORY_NUM 18
static const char* const mItemDebug_category_name_table[mItemDebug_CATEGORY_NUM] = {
    "--", "FTR", "PPR", "MNY", "TOL", "FSH", "CLT", "ELS", "CPT", "WLL", "FOD", "PLT", "MSC", "DRY", "LOT", "IST", "HPY",
    "KAB"};
// Added to the number to form the item: category 5 with number 3 gives 0x2303. The 0 of category 1
// goes unused, because furniture numbers are converted by mNT_ftr_idx_to_ftr_item_no.
static const u16 mItemDebug_category_start_no_table[mItemDebug_CATEGORY_NUM] = {
    0, 0, 0x2000, 0x2100, 0x2200, 0x2300, 0x2400, 0x2500, 0x2600,
    0x2700, 0x2800, 0x2900, 0x2A00, 0x2B00, 0x2C00, 0x2D00, 0x2E00, 0x2F00};
// Exclusive limits, in the order of the names above. No category built from a start number has
// more than 256 entries, so its items cannot run into the next category's block.
static const s32 mItemDebug_category_max_table[mItemDebug_CATEGORY_NUM] = {
    0, 1304, 256, 4, 104, 48, 255, 49, 69, 69, 8, 11, 140, 16, 96, 53, 2, 4};

// The range test comes first because index is used unchecked in birth below. Without that table,
// furniture that passed the validity test is accepted.
bool mItemDebug_FurnitureCanUse(s32 index) {
    if (index < 0 || index >= 1304) return false;
    if (!aMR_check_valid_furniture(mNT_ftr_idx_to_ftr_item_no(index, 0))) return false;
    const u8* birth = mRmTp_CheckFtrBirthInfoTop();
    if (birth == nullptr) return true;
    switch (birth[index]) {
        case 8: case 9: case 16: case 27: case 31: return false;
        default: return true;
    }
}

// The screen hands out items at will: only at the developer level, and
// never while other players share the town.
static bool allowed(void) { return zurumode_flag >= 2 && !pc_mp_room_open(); }

void mItemDebug_ItemDebugMain(void) {
    mItemDebug_work* w = &l_mItemDebug_work_data;
    if (gamePT == nullptr || !allowed()) return;
    const u16 trig = gamePT->pads[1].pressed.button;
    const u16 held = gamePT->pads[1].now.button;
    if (trig & BUTTON_START) {
        w->on = !w->on;
        w->category = 0;
        w->number = 0;
    }
    if (!w->on) return;
    if (trig & BUTTON_DUP) {
        // The old number may not exist in the next category: 1200 fits category 1 but not the 256
        // of category 2.
        w->number = 0;
        w->category = (w->category + 1) % mItemDebug_CATEGORY_NUM;
    }
    if (w->category == 1) aMR_DeleteFurniture_Pemrick(reinterpret_cast<Game_play*>(gamePT));
    if (w->category == 0) return;
    const s32 max = mItemDebug_category_max_table[w->category];
    // B wins when A is held too.
    const s32 step = (held & BUTTON_B) ? 10 : (held & BUTTON_A) ? 100 : 1;
    if (trig & BUTTON_DRIGHT) {
        w->number += step;
        // An overshoot restarts at 0 instead of carrying the rest over: in category 2, 250 + 10
        // gives 0.
        if (w->number >= max) w->number = 0;
    }
    if (trig & BUTTON_DLEFT) {
        w->number -= step;
        if (w->number < 0) w->number = 0;
    }
    Private_info* priv = common_data.now_private;
    if ((trig & BUTTON_DDOWN) && priv != nullptr) {
        u16 item;
        if (w->category == 1) {
            if (!mItemDebug_FurnitureCanUse(w->number)) return;
            item = mNT_ftr_idx_to_ftr_item_no(w->number, 0);
        } else {
            item = (u16)(mItemDebug_category_start_no_table[w->category] + w->number);
        }
        const s32 slot = mPr_GetPossessionItemIdx(priv, 0);
        // A negative slot means no pocket holding 0 was found, and the item is dropped.
        if (slot >= 0) mPr_SetPossessionItem(priv, slot, item, 0);
    }
    if ((trig & BUTTON_X) && priv != nullptr) {
        // The furniture bits run on past the named words into the 16 bytes
        // kept after them: 45 words in all.
        for (u32& word : priv->ftr_collect) word = 0xFFFFFFFF;
        for (u8& byte : priv->pad_4396) byte = 0xFF;
        // Runs after the fill, which would set these two bits again: 754 is bit 18 of word 23, 802
        // is bit 2 of word 25.
        priv->ftr_collect[754 / 32] &= ~(1u << (754 % 32));
        priv->ftr_collect[802 / 32] &= ~(1u << (802 % 32));
        for (u32& word : priv->wall_collect) word = 0xFFFFFFFF;
        for (u32& word : priv->carpet_collect) word = 0xFFFFFFFF;
        for (u32& word : priv->paper_collect) word = 0xFFFFFFFF;
        for (u32& word : priv->music_collect) word = 0xFFFFFFFF;
        for (u8& byte : priv->music_collect_ext) byte = 0xFF;
    }
}

void mItemDebug_ItemDebugDraw(gfxprint* p) {
    const mItemDebug_work* w = &l_mItemDebug_work_data;
    if (!w->on || p == nullptr || !allowed()) return;
    const bool visitor = common_data.player_no >= 4;
    if (visitor) {
        gfxprint_color(p, 225, 0, 0, 255);
    } else {
        gfxprint_color(p, 225, 225, 255, 255);
    }
    gfxprint_locate8x8(p, 3, 20);
    const char* name = mItemDebug_category_name_table[w->category];
    if (w->category == 0) {
        gfxprint_printf(p, "%s", name);
    } else if (w->category == 1 && !mItemDebug_FurnitureCanUse(w->number)) {
        gfxprint_printf(p, "%s:---(%d)", name, w->number);
    } else {
        gfxprint_printf(p, "%s:%d", name, w->number);
    }
}
