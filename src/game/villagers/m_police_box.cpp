// The police box: the town's lost items, at most 20 kept oldest first, the
// oldest dropping out; the lost-item quest's items go back to their quest.
#include "m_post_office.h"
#include "m_quest_lost.h"
#include "frame/m_common_data.h"
#include "field/m_field_info.h"
#include "player_records/m_shop.h"
#include "libcq/qrand.h"

#include <cstring>

// Forgets the block's buried items once its loose ones are taken.
void mFI_ClearDeposit(s32 block_x, s32 block_z);

namespace {

u16* box() { return Save_Get(police_box); }

bool lost_quest_item(u16 item) { return item >= 0x2501 && item <= 0x2508; }
bool keepable(u16 item) {
    const u16 kind = item >> 12;
    return kind >= 1 && kind <= 3;
}

// Chances (in percent, cumulative) of the four kinds of daily top-up item,
// and of the goods kinds of the first.
constexpr s32 kForceProb[] = {85, 90, 95, 100};
constexpr s32 kGoodsProb[] = {35, 58, 88, 94, 100};
constexpr s32 kGoodsKinds[] = {0, 1, 2, 3, 4};  // furniture, stationery, cloth, carpet, wallpaper
constexpr u16 kToolItems[] = {0x2200, 0x2201, 0x2202, 0x2203, 0x2900, 0x2901};

s32 draw(s32 n) { return static_cast<s32>(fqrand() * static_cast<f32>(n)); }

u16 force_set_item_goods(void) {
    const s32 d = draw(100);
    s32 row = 0;
    while (row < 4 && kGoodsProb[row] < d) row++;
    u16 item = 0;
    mSP_SelectRandomItem_New(nullptr, &item, 1, nullptr, 0, kGoodsKinds[row], 0, 0);
    return item;
}
u16 force_set_item_item(void) { return kToolItems[draw(6)]; }
u16 force_set_item_flower(void) { return static_cast<u16>(0x2902 + draw(8)); }
u16 force_set_item_umbrella(void) {
    u16 item = 0;
    mSP_RandomUmbSelect(&item, 1);
    return item;
}

using force_proc_t = u16 (*)(void);
constexpr force_proc_t force_proc[] = {force_set_item_goods, force_set_item_item, force_set_item_flower,
                                       force_set_item_umbrella};

}  // namespace

void mPB_police_box_init(Game* game) {
    u16* items = box();
    std::memset(items, 0, mPB_KEEP_ITEM_NUM * sizeof(u16));
    mSP_SelectRandomItem_New(game, &items[0], 1, nullptr, 0, 0, 8, 0);
    mSP_SelectRandomItem_New(game, &items[1], 2, nullptr, 0, 2, 8, 0);
}

s32 mPB_get_keep_item_sum(void) {
    s32 n = 0;
    for (s32 i = 0; i < mPB_KEEP_ITEM_NUM; i++) n += box()[i] != 0;
    return n;
}

s32 mPB_keep_item(u16 item) {
    if (lost_quest_item(item)) {
        mQst_KeepLostQuest(item);
        return 1;
    }
    if (!keepable(item)) return 0;
    u16* items = box();
    // Handed-out items leave holes until the list is packed: the first hole
    // takes the item, so that nothing kept is written over.
    for (s32 i = 0; i < mPB_KEEP_ITEM_NUM; i++) {
        if (items[i] == 0) {
            items[i] = item;
            return 1;
        }
    }
    std::memmove(items, items + 1, (mPB_KEEP_ITEM_NUM - 1) * sizeof(u16));
    items[mPB_KEEP_ITEM_NUM - 1] = item;
    return 1;
}

void mPB_keep_all_item_in_block(s32 block_x, s32 block_z) {
    Item_no* grid = mFI_BkNumtoUtFGTop(block_x, block_z);
    if (grid == nullptr) return;
    const s32 old = mPB_get_keep_item_sum();
    u16 work[mPB_KEEP_ITEM_NUM];
    s32 n = 0;
    for (s32 u = 0; u < 256; u++) {
        const u16 item = grid[u];
        if (lost_quest_item(item)) {
            mQst_KeepLostQuest(item);
            grid[u] = 0;
        } else if (keepable(item)) {
            if (n < mPB_KEEP_ITEM_NUM) {
                work[n++] = item;
            } else {
                work[draw(mPB_KEEP_ITEM_NUM)] = item;
            }
            grid[u] = 0;
        }
    }
    if (n > 0) {
        u16* items = box();
        s32 at = old;
        if (old + n > mPB_KEEP_ITEM_NUM) {
            // The oldest make room: the newest 20 - n of the kept move to the front.
            std::memmove(items, items + (old + n - mPB_KEEP_ITEM_NUM), (mPB_KEEP_ITEM_NUM - n) * sizeof(u16));
            at = mPB_KEEP_ITEM_NUM - n;
        }
        std::memcpy(items + at, work, n * sizeof(u16));
    }
    mFI_ClearDeposit(block_x, block_z);
}

void mPB_copy_itemBuf(const u16* items) {
    u16 packed[mPB_KEEP_ITEM_NUM] = {};
    s32 n = 0;
    for (s32 i = 0; i < mPB_KEEP_ITEM_NUM; i++) {
        if (items[i] != 0) packed[n++] = items[i];
    }
    std::memcpy(box(), packed, sizeof(packed));
}

void mPB_force_set_keep_item(void) {
    if (mPB_get_keep_item_sum() > 5) return;
    if (static_cast<s32>(qrand()) < 0) return;
    mPB_keep_item(mPB_get_force_set_item());
}

u16 mPB_get_force_set_item(void) {
    const s32 d = draw(100);
    s32 row = 0;
    while (row < 3 && kForceProb[row] < d) row++;
    return force_proc[row]();
}
