// Bringing a loaded town's records back within the game's own limits.
#include "m_land_repair.h"

#include "field/m_field_conv.h"
#include "frame/m_common_data.h"
#include "message/m_txt.h"
#include "pc_main.h"
#include "submenu/m_catalog_ovl.h"
#include "submenu/m_diary_ovl.h"
#include "submenu/m_needlework.h"

#include <cstring>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"
#include "villagers/m_npc_record_types.h"
#include "camera_events/m_event_records_types.h"
#include "services/lb_rtc.h"

namespace {

// The kinds of change, each named once a load.
enum Change {
    kWallet, kLoan, kSavings, kPocket, kHome, kCount, kHouse, kName,
    kPalette, kDesignOrder, kCatalogBits, kOrder, kFortune, kBridge, kChangeNum
};
const char* const kChangeText[kChangeNum] = {
    "a wallet above 99,999 bells",
    "a loan above 998,000 bells",
    "savings above 999,999,999 bells",
    "pocket items no game makes (dropped)",
    "villager homes outside the town (cleared)",
    "a villager count beyond the villager records (recounted)",
    "house sizes beyond the largest (clamped)",
    "text-command bytes in names (made spaces)",
    "design palettes beyond the 16 (kept to the palette shown)",
    "a design order that does not hold each of the 8 designs once (put in turn)",
    "catalog marks past the items there are (cleared)",
    "furniture orders the catalog could not have taken (dropped)",
    "a fortune of no kind (cleared)",
    "a bridge record the town could not have written (cleared, so the chief offers again)",
};

// Items of the catalog's kinds, past which its marks are no items: furniture
// indexes, wallpapers, carpets and songs.
constexpr s32 kFurnitureNum = 1304, kWallNum = 69, kCarpetNum = 69, kSongNum = 140;
// The shop's levels an order keeps (two bits).
constexpr u8 kShopLevelMax = 3;
// Fortunes the fortune teller and the shrine tell: 0 none, 1-5 a kind.
constexpr u8 kFortuneMax = 5;

struct Mend {
    s32 count[kChangeNum] = {};
    void note(Change c) { count[c]++; }
};

void clamp(u32& value, u32 cap, Change c, Mend& m) {
    if (value <= cap) return;
    value = cap;
    m.note(c);
}

void name(u8* text, s32 length, Mend& m) {
    if (mFRm_MendName(text, length)) m.note(kName);
}

// Clears the marks from bit `first` to the end of `bytes` bytes; true when
// one was set.
bool clear_marks_from(u8* bits, s32 first, s32 bytes) {
    bool changed = false;
    for (s32 i = first; i < bytes * 8; i++) {
        u8& b = bits[i >> 3];
        const u8 bit = static_cast<u8>(1u << (i & 7));
        if (b & bit) {
            b = static_cast<u8>(b & ~bit);
            changed = true;
        }
    }
    return changed;
}

void mend_catalog(Private_info& p, Mend& m) {
    // Songs past the first 64 lie in the bytes after their two words.
    static_assert(offsetof(Private_info, music_collect_ext) == offsetof(Private_info, music_collect) + 8,
                  "the songs' marks run on");
    bool changed = clear_marks_from(reinterpret_cast<u8*>(p.ftr_collect), kFurnitureNum, sizeof p.ftr_collect);
    changed |= clear_marks_from(reinterpret_cast<u8*>(p.wall_collect), kWallNum, sizeof p.wall_collect);
    changed |= clear_marks_from(reinterpret_cast<u8*>(p.carpet_collect), kCarpetNum, sizeof p.carpet_collect);
    changed |= clear_marks_from(reinterpret_cast<u8*>(p.music_collect), kSongNum,
                                sizeof p.music_collect + sizeof p.music_collect_ext);
    if (changed) m.note(kCatalogBits);
}

// An item the catalog's order can hold: a piece of furniture the game has,
// or the kind-2 item ordered from one of the catalog's pages (wallpaper,
// carpets, clothes, umbrellas, stationery, songs...). Furniture is judged
// by its number alone, as the catalog's furniture pages come from the disc.
bool orderable(u16 item) {
    const u16 kind = item >> 12;
    if (kind == 1 || kind == 3) return mNT_ftr_item_no_to_ftr_idx(item) < kFurnitureNum;
    if (kind != 2) return false;
    for (s32 c = 0; c < mCL_CATEGORY_NUM; c++) {
        const s32 total = mCL_category_total(c);
        for (s32 n = 0; n < total; n++) {
            if (mRmTp_FtrItemNo2Item1ItemNo(mCL_category_item(c, n), 1) == item) return true;
        }
    }
    return false;
}

void mend_orders(Private_info& p, Mend& m) {
    for (mPr_ftr_order_t& o : p.ftr_order) {
        if (o.item == 0 || (orderable(o.item) && o.shop_level <= kShopLevelMax)) continue;
        o = {};
        m.note(kOrder);
    }
}

// A design's palette past the 16: the editor and the drawing take its low
// four bits.
void mend_palette(Original_data& d, Mend& m) {
    if (d.palette < mNW_PALETTE_NUM) return;
    d.palette &= mNW_PALETTE_NUM - 1;
    m.note(kPalette);
}

void mend_designs(Private_info& p, Mend& m) {
    for (u8(&design)[544] : p.design) mend_palette(*reinterpret_cast<Original_data*>(design), m);
    // Each design once; or all zero, as a cleared record holds it until a
    // new player's order is set.
    u8 seen = 0, any = 0;
    for (const u8 k : p.design_order) {
        seen = static_cast<u8>(seen | (k < mPr_DESIGN_NUM ? 1u << k : 0));
        any = static_cast<u8>(any | k);
    }
    if (seen == 0xFF || any == 0) return;
    for (s32 k = 0; k < mPr_DESIGN_NUM; k++) p.design_order[k] = static_cast<u8>(k);
    m.note(kDesignOrder);
}

void mend_player(Private_info& p, Mend& m) {
    clamp(p.money, mFRm_WALLET_MAX, kWallet, m);
    clamp(p.loan, mFRm_LOAN_MAX, kLoan, m);
    clamp(p.bank, mFRm_SAVINGS_MAX, kSavings, m);
    for (s32 k = 0; k < mPr_POCKETS_NUM; k++) {
        if (mFRm_PocketItemOk(p.pockets[k])) continue;
        p.pockets[k] = 0;
        p.pocket_cond[k] = 0;
        m.note(kPocket);
    }
    name(p.personal_id.player_name, PLAYER_NAME_LEN, m);
    name(p.personal_id.land_name, LAND_NAME_LEN, m);
    mend_designs(p, m);
    mend_catalog(p, m);
    mend_orders(p, m);
    if (p.destiny_kind > kFortuneMax) {
        p.destiny_kind = 0;
        m.note(kFortune);
    }
}

void mend_villager(Animal_info& a, Mend& m) {
    // Blocks 0-5 across and 0-6 down, units 0-15; 0xFF where there is no
    // house.
    const auto within = [](u8 v, u8 last) { return v <= last || v == 0xFF; };
    if (!within(a.home_block_x, 5) || !within(a.home_block_z, 6) || !within(a.home_ut_x, 15) ||
        !within(a.home_ut_z, 15)) {
        a.home_block_x = a.home_block_z = a.home_ut_x = a.home_ut_z = 0xFF;
        m.note(kHome);
    }
    name(a.id.name, ANIMAL_NAME_LEN, m);
    name(a.id.land_name, LAND_NAME_LEN, m);
}

u8 clamp3(u8 bits) { return bits > mFRm_HOUSE_SIZE_MAX ? mFRm_HOUSE_SIZE_MAX : bits; }

void mend_house(Home_info& h, Mend& m) {
    const u8 size = clamp3(h.size_info & 7), ordered = clamp3((h.size_info >> 3) & 7);
    const u8 mended = static_cast<u8>(size | ordered << 3);
    if (mended == h.size_info) return;
    h.size_info = mended;
    m.note(kHouse);
}

// A diary page mended in place: the only characters no stored text may
// hold are the two text-command codes, which become spaces. Everything the
// game's editor writes (its exchange key's voiced and small characters,
// Korean pairs, line breaks, the pictographs of the 9-bit form) is kept, and
// the page keeps its form: in the 9-bit form only the low byte of such a
// character changes, its high bit being 0 already. True when a byte changed.
bool mend_page(u8* entry) {
    bool changed = false;
    const auto mend = [&changed](u8& b) {
        if (!mFont_char_save_data_check_unshort(b)) return;
        b = mFont_SPACE;
        changed = true;
    };
    if (entry[0] == mTxt_MARK_CODE && entry[1] == mTxt_MARK_9BIT) {
        u8* p = entry + 2;
        for (s32 i = 0; i < mDI_TEXT_LEN; i += 8) {
            const u8 high = *p++;
            for (s32 j = 0; j < 8 && i + j < mDI_TEXT_LEN; j++, p++) {
                if (((high >> (7 - j)) & 1) == 0) mend(*p);
            }
        }
    } else {
        for (s32 i = 0; i < mDI_TEXT_LEN; i++) mend(entry[i]);
    }
    return changed;
}

// The bridge the chief booked or the town built, as the game writes it: a
// block of the town's (1-5 across, 1-6 down), a booking for a day the
// calendar gives (the day after one of the clock's, 2001-01-02 to
// 2100-01-01 at the outside), and a built bridge's item standing on its
// block. A record that is neither booked nor built is left as it is.
constexpr u16 kBridgeItems[2] = {0x584B, 0x584C};
constexpr u16 kBridgeYearFirst = 2001, kBridgeYearLast = 2100;

bool bridge_on_block(const Save& save, s32 bx, s32 bz) {
    const Item_no* grid = save.fg[(bz - 1) * 5 + (bx - 1)];
    for (s32 u = 0; u < 256; u++) {
        if (grid[u] == kBridgeItems[0] || grid[u] == kBridgeItems[1]) return true;
    }
    return false;
}

bool bridge_genuine(const Save& save, const mEv_bridge& b) {
    if ((b.flags & (mEv_BRIDGE_BUILT | mEv_BRIDGE_BOOKED)) == 0) return true;
    if (b.block_x < 1 || b.block_x > 5 || b.block_z < 1 || b.block_z > 6) return false;
    if (b.flags & mEv_BRIDGE_BUILT) return bridge_on_block(save, b.block_x, b.block_z);
    return b.build_year >= kBridgeYearFirst && b.build_year <= kBridgeYearLast && b.build_month >= 1 &&
           b.build_month <= 12 && b.build_day >= 1 && b.build_day <= lbRTC_GetDaysByMonth(b.build_year, b.build_month);
}

void mend_bridge(Save& save, Mend& m) {
    mEv_bridge& b = save_field(save.added_bridge);
    if (bridge_genuine(save, b)) return;
    b = {};
    m.note(kBridge);
}

}  // namespace

s32 mFRm_RepairDiary(u8* diary) {
    if (diary == nullptr) return 0;
    s32 pages = 0;
    for (s32 player = 0; player < 4; player++) {
        for (s32 month = 0; month < 12; month++) pages += mend_page(diary + mDI_entry_offset(player, month));
    }
    // The record is zero after the last page.
    const u32 end = mDI_entry_offset(3, 11) + mDI_ENTRY_SIZE;
    bool tail = false;
    for (u32 at = end; at < mDI_SAVE_SIZE; at++) tail = tail || diary[at] != 0;
    if (pages > 0) {
        pc_warn("[CARD] The town read from the card held diary pages with text-command bytes (made spaces): "
                "%d record(s) mended.\n", pages);
    }
    if (tail) {
        std::memset(diary + end, 0, mDI_SAVE_SIZE - end);
        pc_warn("[CARD] The town read from the card held a diary record with bytes after its last page "
                "(cleared): 1 record(s) mended.\n");
        pages++;
    }
    return pages;
}

bool mFRm_MendName(u8* text, s32 length) {
    bool changed = false;
    for (s32 i = 0; i < length; i++) {
        if (mFont_char_save_data_check_unshort(text[i])) {
            text[i] = mFont_SPACE;
            changed = true;
        }
    }
    return changed;
}

// Empty, or an item of kinds 1-3 whose number lies inside its kind's table
// (kind 2's tables by their last numbers).
bool mFRm_PocketItemOk(u16 n) {
    static const u8 last[16] = {255, 3, 103, 47, 254, 48, 68, 68, 7, 10, 139, 15, 95, 52, 1, 3};
    const u16 kind = n >> 12;
    if (n == 0 || kind == 1 || kind == 3) return true;
    if (kind == 2) return (n & 0xFF) <= last[(n >> 8) & 15] && n != 0x222C;
    return false;
}

s32 mFRm_RepairLand(Save* save) {
    if (save == nullptr) return 0;
    Mend m;
    for (Private_info& p : save->private_info) mend_player(p, m);
    s32 villagers = 0;
    for (Animal_info& a : save->animals) {
        mend_villager(a, m);
        if (a.id.npc_id != 0) villagers++;
    }
    if (save->now_npc_max > ANIMAL_NUM_MAX) {
        save->now_npc_max = static_cast<u8>(villagers);
        m.note(kCount);
    }
    for (Home_info& h : save->homes) mend_house(h, m);
    name(save->land_name, LAND_NAME_LEN, m);
    // The town's own eight designs: the same palettes.
    Original_data* town = reinterpret_cast<Original_data*>(reinterpret_cast<u8*>(save) + SAVE_TOWN_DESIGN_OFFSET);
    for (s32 k = 0; k < mNW_ORIGINAL_NUM; k++) mend_palette(town[k], m);
    mend_bridge(*save, m);
    s32 total = 0;
    for (s32 c = 0; c < kChangeNum; c++) {
        if (m.count[c] == 0) continue;
        total += m.count[c];
        pc_warn("[CARD] The town read from the card held %s: %d record(s) mended.\n", kChangeText[c], m.count[c]);
    }
    return total;
}
