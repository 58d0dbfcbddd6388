// Prices of items, paying from the wallet and money bags, and the shop's
// sales and level.
#include "m_shop.h"
#include "m_pockets.h"
#include "m_private.h"
#include "field/m_field_conv.h"
#include "frame/m_common_data.h"
#include "save/m_land.h"
#include "services/gfxprint.h"
#include "pc_data_objects.h"
#include "player_records/m_private_types.h"

// Turns item numbers into prices, takes payment from the current player, and keeps the shop's
// sales total and level. The base price comes from mSP_ItemNo2ItemPrice; the selling and buy-back
// prices are derived from it and shift with the shop's state. Payment tests the whole sum first
// and then spends wallet and bags. Sales gathered by mSP_PlusSales stay in the shop's save record
// until mSP_RenewShopLevel turns them into a stored level, so a level must be renewed before sales
// can climb past the next threshold.
s32 mSP_ShopOpen(void);
s32 mSP_force_opend(void);
s32 mFI_CheckFieldData(void);

// Indexed by furniture index, not by item number; the size is repeated as the bound in
// mSP_ItemNo2ItemPrice.
alignas(4) u16 ftr_price_table[1304];
PC_DATA_OBJECT(ftr_price_table);
alignas(4) u16 cloth_price_table[255];
PC_DATA_OBJECT(cloth_price_table);

namespace {

const u16 shell_price_table[8] = {160, 80, 600, 120, 240, 1800, 1400, 1000};

const u16 tool_price_table[104] = {500, 400, 500, 500, 220, 480, 360, 320, 290, 490, 330, 290, 290, 420, 380, 380, 340, 64, 420, 380, 190, 230, 240, 88, 480, 350, 340, 250, 120, 490, 490, 380, 360, 480, 100, 290, 0, 0, 0, 0, 0, 0, 0, 0, 400, 980, 980, 980, 980, 980, 980, 980, 980, 980, 980, 980, 980, 0, 0, 0, 0, 400, 400, 400, 400, 400, 400, 400, 40, 40, 40, 40, 40, 80, 80, 80, 480, 480, 480, 480, 480, 480, 800, 800, 600, 600, 600, 600, 600, 800, 1000, 520, 120, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 1200};
const u16 fish_price_table[48] = {
    480,  600,  1200, 8000,  800,  800,   1200, 12000, 480,  12000, 26000, 800,  800,  800,   5200, 1200,
    1200, 5200, 5200, 40000, 2600, 60000, 2600, 5200,  26000, 40000, 8000, 1200, 12000, 5200, 5200, 60000,
    1000, 1000, 1200, 400,   640,  12000, 20000, 40000, 800, 3200,  1600, 40000, 800,  1800,  6000, 480};
const u16 carpet_price_table[69] = {
    2160, 2300, 1680, 800,  1680, 800,  6000, 1980,  1820, 8000, 1150, 800,  1330, 1540, 6500, 8000, 7000, 41240,
    6800, 1540, 1580, 2850, 1750, 1540, 1680, 35552, 880,  7200, 2180, 1890, 2100, 1340, 1360, 1230, 800,  2750,
    2980, 1230, 1380, 1390, 2980, 1540, 1480, 6800,  9600, 1960, 6800, 48960, 7200, 7800, 2300, 2350, 8500, 8300,
    1630, 720,  7200, 7200, 1820, 3200, 8200, 1360,  1280, 1300, 8000, 10000, 4800, 6800, 880};
const u16 wall_price_table[69] = {
    1960, 2100, 1120, 800,  1420, 880,  6000, 1880,  1420, 7000, 2180, 1750, 1120, 1200, 5600, 7600, 6400, 41240,
    6000, 1050, 1260, 2240, 1450, 1450, 1480, 35552, 800,  6400, 1960, 1780, 1580, 1150, 1150, 1120, 1200, 2450,
    2660, 1050, 1250, 1200, 2240, 1320, 800,  7000,  9200, 1470, 6800, 48960, 8000, 7400, 2100, 2150, 7500, 7200,
    1500, 800,  7000, 9000, 1680, 2250, 9200, 1320,  1240, 1280, 8000, 9000, 4800, 6000, 800};
const u16 food_price_table[8] = {400, 400, 400, 400, 400, 20000, 100, 600};
const u16 plant_price_table[11] = {60, 60, 120, 120, 120, 120, 120, 120, 120, 120, 120};
const u16 diary_price_table[16] = {180, 200, 1260, 1450, 280, 870, 980, 880, 1250, 1200, 320, 320, 320, 320, 320, 860};
const u16 insect_price_table[53] = {
    320,  320, 800,  8000, 1200, 1600, 3400, 800,  18000, 520,  320,  800,   18000, 800,  5400, 520, 520, 1720,
    400,  320, 5400, 8000, 12000, 800, 520,  800,  1720,  1000, 20,   8000,  8000,  40000, 1000, 800, 520, 1000,
    1000, 1200, 320, 520,  12000, 1600, 1000, 45000, 600, 280,  800,  1200,  0,     0,    0,    0,   0};

// The money bags, in the order they are spent.
const u16 mSP_itemNo[4] = {0x2103, 0x2100, 0x2101, 0x2102};
// Runs parallel to mSP_itemNo: 0x2103 is worth 100 and 0x2100 is worth 1000. Amounts must ascend,
// because payment walks the array from the front.
const u32 mSP_sack_amount[4] = {100, 1000, 10000, 30000};

// Sales at which levels 0 to 3 begin. mSP_GetRealShopLevel repeats these numbers, so change both
// together.
constexpr u32 kLevelSales[4] = {0, 25000, 90000, 240000};

Shop_info& shop() { return Save_Get(shop); }

// An index outside the table yields price 0. Callers pass a low byte of up to 255, which is more
// than most tables hold.
u32 lookup(const u16* table, s32 size, s32 index) { return index >= 0 && index < size ? table[index] : 0; }

// Paper numbers run in blocks of 64 types, one block per sheet count. 0x2041 is offset 65: type 1,
// two sheets, so 80. Four types cost nothing.
u32 binsen_price(u16 item) {
    const s32 t = (item - 0x2000) % 64;
    const s32 sheets = (item - 0x2000) / 64 + 1;
    const u32 type_price = (t == 22 || t == 25 || t == 51 || t == 62) ? 0 : 40;
    return type_price * static_cast<u32>(sheets);
}

u32 music_price(s32 index) {
    if (index < 0 || index >= 140) return 0;
    return index >= 70 && index <= 124 ? 40 : 20;
}

u32 food_price(u16 item) {
    // The town's own fruit falls through to the table at 400, while the other four fruits cost
    // 2000.
    if (item >= 0x2800 && item <= 0x2804 && item != common_data.save.save.town_fruit) return 2000;
    return lookup(food_price_table, 8, item - 0x2800);
}

}  // namespace

// After the furniture conversion, the top digit of the item number picks the kind, the second the
// table and the low byte the entry. 0x2204 reads tool_price_table[4], which is 220. Unlisted
// numbers give 0.
u32 mSP_ItemNo2ItemPrice(u16 item) {
    item = mRmTp_FtrItemNo2Item1ItemNo(item, 0);
    if (item == 0x2E00) return common_data.time.now_time.year;
    // These numbers lie in group 5, which has no case in the switch below and would come out as 0.
    if (item >= 0x2514 && item <= 0x251B) return shell_price_table[item - 0x2514];
    if (item == 0x251E) return 500;
    const s32 kind = item >> 12;
    if (kind == 1 || kind == 3) {
        return lookup(ftr_price_table, 1304, mNT_ftr_item_no_to_ftr_idx(item));
    }
    if (kind != 2) return 0;
    const s32 index = item & 0xFF;
    switch ((item >> 8) & 0xF) {
    case 0: return binsen_price(item);
    case 2: return lookup(tool_price_table, 104, index);
    case 3: return lookup(fish_price_table, 48, index);
    case 4: return lookup(cloth_price_table, 255, index);
    case 6: return lookup(carpet_price_table, 69, index);
    case 7: return lookup(wall_price_table, 69, index);
    case 8: return food_price(item);
    case 9: return lookup(plant_price_table, 11, index);
    case 10: return music_price(index);
    case 11: return lookup(diary_price_table, 16, index);
    case 13: return lookup(insect_price_table, 53, index);
    default: return 0;
    }
}

u32 mSP_ItemNo2ItemPrice_Vora(u16 item) {
    u32 p = mSP_ItemNo2ItemPrice(item);
    // State 6 is mSP_STATE_SALE, which takes a fifth off. The surcharge for a forced door applies
    // to the reduced price, with fractions dropped at both steps: 100 becomes 80, then 96.
    if (mSP_ShopOpen() == 6) p = static_cast<u32>(static_cast<f32>(p) * 0.8f);
    if (mSP_force_opend()) p = static_cast<u32>(static_cast<f32>(p) * 1.2f);
    return p;
}

u32 mSP_ItemNo2ItemPrice_TakeBack(u16 item) {
    // A quarter of the base price, rounded down, so a price below 4 brings 0. With the door
    // forced, 500 gives 125, then 87.
    u32 p = mSP_ItemNo2ItemPrice(item) / 4;
    if (mSP_force_opend()) p = static_cast<u32>(static_cast<f32>(p) * 0.7f);
    return p;
}

// Counts the same bags payment spends, so that a yes here means the payment
// can really be made.
s32 mSP_money_check(u32 price) {
    const Private_info* p = common_data.now_private;
    if (p == nullptr) return 0;
    // 64 bits wide, so a full wallet plus bags cannot wrap.
    u64 m = p->money;
    if (m >= price) return 1;
    for (s32 k = 0; k < 4; k++) {
        // Condition 0 here has to select the same bags as the low-nibble test in
        // mSP_get_sell_price.
        m += static_cast<u64>(mPr_GetPossessionItemSumWithCond(p, mSP_itemNo[k], 0)) * mSP_sack_amount[k];
        if (m >= price) return 1;
    }
    return 0;
}

// Takes the price from the wallet, then bag by bag, smallest first, giving
// the change back into the wallet. A price the wallet and bags cannot cover
// takes nothing and answers 0.
s32 mSP_get_sell_price(u32 price) {
    Private_info* p = common_data.now_private;
    if (p == nullptr) return 0;
    if (p->money >= price) {
        p->money -= price;
        return 1;
    }
    // Must come before the loop, which empties slots as it goes and has no way to put them back.
    if (!mSP_money_check(price)) return 0;
    u64 sum = p->money;
    for (s32 k = 0; k < 4; k++) {
        for (s32 slot = 0; slot < mPr_POCKETS_NUM; slot++) {
            if (p->pockets[slot] != mSP_itemNo[k] || (p->pocket_cond[slot] & 0xF) != 0) continue;
            mPr_SetPossessionItem(p, slot, 0, 0);
            sum += mSP_sack_amount[k];
            if (sum >= price) {
                // The sum was below the price before this bag, so the change is smaller than the
                // bag. Wallet 50, price 1200, bags of 100, 1000 and 1000: the sum reaches 2150 and
                // 950 goes back.
                p->money = static_cast<u32>(sum - price);
                return 1;
            }
        }
    }
    return 0;
}

void mSP_PlusSales(u32 amount) {
    Shop_info& s = shop();
    u64 sum = static_cast<u64>(s.sales_sum) + amount;
    const u8 level = mSP_level_of(&s);
    // Sales stop at the next level's threshold, so one large sale cannot skip a level: at level 0,
    // 24000 plus 5000 is stored as 25000. Testing level < 3 first keeps the index inside the
    // table.
    if (level < 3 && sum > kLevelSales[level + 1]) sum = kLevelSales[level + 1];
    if (sum > 0xFFFFFFFFu) sum = 0xFFFFFFFFu;
    s.sales_sum = static_cast<u32>(sum);
}

u32 mSP_GetSalesSum(void) { return shop().sales_sum; }
s32 mSP_GetShopLevel(void) { return mSP_level_of(&shop()); }

// The level the sales have earned, which may differ from the stored one. Without a visitor, 240000
// still answers 2.
s32 mSP_GetRealShopLevel(void) {
    const Shop_info& s = shop();
    if (s.sales_sum >= 240000 && s.visitor != 0) return 3;
    if (s.sales_sum >= 90000) return 2;
    if (s.sales_sum >= 25000) return 1;
    return 0;
}

// Answers 1 only when the stored level was changed.
s32 mSP_RenewShopLevel(void) {
    const s32 real = mSP_GetRealShopLevel();
    if (real == mSP_GetShopLevel()) return 0;
    mSP_set_level(&shop(), static_cast<u8>(real));
    return 1;
}

s32 mSP_SetNewVisitor(void) {
    if (!mLd_PlayerManKindCheck()) return 0;
    shop().visitor = 1;
    return 1;
}

// Names follow the order of the mSP_STATE values; other values get a fallback, so printing has a
// valid string.
const char* mSP_ShopStatus2String(s32 state) {
    static const char* const names[7] = {"Pre", "End", "Opn", "Rnw", "PreEv", "EndEv", "OpnEv"};
    return state >= 0 && state < 7 ? names[state] : "hahaha";
}

void mSP_PrintNowShopSalesSum(gfxprint* printer) {
    if (printer == nullptr || !mFI_CheckFieldData()) return;
    const Shop_info& s = shop();
    const s32 level = mSP_level_of(&s);
    const s32 state = mSP_ShopOpen();
    const bool renewal = (s.flags & 8) != 0;
    gfxprint_locate8x8(printer, 3, 12);
    if (renewal) {
        gfxprint_color(printer, 200, 100, 100, 255);
        // Shows the sales made since the current level began, not the total.
        gfxprint_printf(printer, "%d %d %s->%d.%d.%d", level, static_cast<s32>(s.sales_sum - kLevelSales[level]),
                        mSP_ShopStatus2String(state), s.renewal_day.year, s.renewal_day.month, s.renewal_day.day);
    } else {
        gfxprint_color(printer, 200, 200, 250, 255);
        gfxprint_printf(printer, "%d %d %s", level, static_cast<s32>(s.sales_sum - kLevelSales[level]),
                        mSP_ShopStatus2String(state));
    }
    s32 pct[3][5];
    for (s32 kind = 0; kind < 5; kind++) {
        u8 ranks[3];
        mSP_GetListPriorityABC(ranks, kind);
        // Ranks arrive per goods kind but are printed per list, so the table is turned here: first
        // index list A, B or C, second the kind.
        for (s32 l = 0; l < 3; l++) pct[l][kind] = mSP_GetGoodsPercent(ranks[l]);
    }
    gfxprint_printf(printer, renewal ? " A%2d,%2d,%2d,%2d,%2d" : "A%2d,%2d,%2d,%2d,%2d", pct[0][0], pct[0][1], pct[0][2],
                    pct[0][3], pct[0][4]);
    gfxprint_locate8x8(printer, 3, 13);
    gfxprint_printf(printer, "B%2d,%2d,%2d,%2d,%2d", pct[1][0], pct[1][1], pct[1][2], pct[1][3], pct[1][4]);
    gfxprint_printf(printer, "C%2d,%2d,%2d,%2d,%2d", pct[2][0], pct[2][1], pct[2][2], pct[2][3], pct[2][4]);
}
