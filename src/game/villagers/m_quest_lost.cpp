// The lost-item quest's world side. Its record (`lost_quest` of the player)
// moves 3 -> 0 when the player picks the item up, 3 -> 2 when the police box
// or a save takes it out of the town, 2/3 -> 1 at the next start of play.
#include "m_quest_lost.h"

#include "collision/m_collision_bg.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "libcq/qrand.h"
#include "m_npc_name.h"
#include "m_npc_record.h"
#include "m_quest.h"
#include "player_records/m_private.h"

#include <cstring>
#include "player_records/m_private_types.h"

namespace {

// Places lost items on the town's field and keeps the owning quest in step as they are found,
// removed or recovered. Blocks are numbered from 1 in a grid of 5 by 6 and stored row by row, each
// with 256 units. Placing first chooses a block away from the player, then a unit within it; the
// count and the placement share one test of a usable unit. Later steps change the progress in
// `lost_quest`, mostly for the current player, while recovery works on a saved player found by ID.
constexpr s32 kBlocksX = 5, kBlocksZ = 6, kUnits = 256;
// 23 hours and 30 minutes, or 1410 minutes.
constexpr s32 kClearMinutes = 23 * 60 + 30;

// A unit qualifies when it holds no item and its collision attribute is accepted for placing.
bool eligible(u16 item, u32 col) { return item == 0 && mCoBG_CheckPlace_OrgAttr(mCoBG_ColAttr(col)); }

// Block 3, 2 is entry (2 - 1) * 5 + (3 - 1) = 7. There is no range check, so the numbers must
// already lie in the town.
Item_no* block_items(s32 bx, s32 bz) { return Save_Get(fg)[(bz - 1) * kBlocksX + (bx - 1)]; }

bool in_town(s32 bx, s32 bz) { return bx >= 1 && bx <= kBlocksX && bz >= 1 && bz <= kBlocksZ; }

s32 block_count(s32 bx, s32 bz) { return mQst_CheckLostItemPos_bk(block_items(bx, bz), mFI_GetBkNum2ColTop(bx, bz)); }

// Covers the player's block and its eight neighbours. With a position of 0, 0 only block 1, 1 is
// ruled out.
bool near_player(s32 bx, s32 bz, s32 px, s32 pz) {
    return bx >= px - 1 && bx <= px + 1 && bz >= pz - 1 && bz <= pz + 1;
}

// The current player's lost-item quest when it is one (delivery kind 4).
Quest_delivery* own_lost_quest(void) {
    Private_info* p = common_data.now_private;
    if (p == nullptr) return nullptr;
    Quest_delivery* d = &p->lost_quest;
    return mQst_type(&d->info) == mQst_TYPE_DELIVERY && mQst_kind(&d->info) == 4 ? d : nullptr;
}

void taken_away(Quest_delivery* d) {
    mQst_set_progress(&d->info, 2);
    // Three days are added to the existing limit, not counted from today.
    lbRTC_Add_DD(&d->info.limit, 3);
}

}  // namespace

// On 0 `name` is left as it was, whether the item is not a lost one, the quest is free or its
// client is empty.
s32 mQst_GetLostOwnerName(u8* name, u16 item) {
    const Private_info* p = common_data.now_private;
    if (name == nullptr || p == nullptr || !mQst_IsLostItem(item)) return 0;
    const Quest_delivery* d = &p->lost_quest;
    if (mQst_CheckFreeQuest(&d->info) || mNpc_CheckFreeAnimalPersonalID(&d->client)) return 0;
    mNpc_GetNpcWorldNameAnm(name, &d->client);
    return 1;
}

// Missing items or collision data count as no usable unit, so such a block is passed over.
s32 mQst_CheckLostItemPos_bk(const u16* items, const u32* cols) {
    if (items == nullptr || cols == nullptr) return 0;
    s32 n = 0;
    for (s32 i = 0; i < kUnits; i++) n += eligible(items[i], cols[i]) ? 1 : 0;
    return n;
}

// Puts one of eight lost items on an evenly drawn usable unit of this block. `item` receives the
// choice and may be null.
s32 mQst_SetLostItem_bk(u16* item, s32 bx, s32 bz) {
    if (!in_town(bx, bz)) return 0;
    Item_no* items = block_items(bx, bz);
    const u32* cols = mFI_GetBkNum2ColTop(bx, bz);
    const s32 c = mQst_CheckLostItemPos_bk(items, cols);
    if (c == 0) return 0;
    s32 pick = static_cast<s32>(fqrand() * 8.0f);
    if (pick > 7) pick = 7;
    const u16 lost = static_cast<u16>(mQst_LOST_FIRST + pick);
    s32 n = static_cast<s32>(fqrand() * static_cast<f32>(c));
    if (n >= c) n = c - 1;
    for (s32 i = 0; i < kUnits; i++) {
        // The countdown runs only for usable units, because || stops at the others. With n = 2 two
        // usable units are passed and the third is taken.
        if (!eligible(items[i], cols[i]) || n-- != 0) continue;
        items[i] = lost;
        if (item != nullptr) *item = lost;
        return 1;
    }
    return 0;
}

// Uses the same test as mQst_SetLostItem without placing anything, so 1 means that it would have a
// block to choose from.
s32 mQst_CheckLostItemPos(s32 px, s32 pz) {
    for (s32 bz = 1; bz <= kBlocksZ; bz++) {
        for (s32 bx = 1; bx <= kBlocksX; bx++) {
            if (!near_player(bx, bz, px, pz) && block_count(bx, bz) > 0) return 1;
        }
    }
    return 0;
}

// Draws evenly among blocks, not units, so a nearly full block is as likely as an open one.
s32 mQst_SetLostItem(u16* item, s32 px, s32 pz) {
    s32 candidates[kBlocksX * kBlocksZ];
    s32 m = 0;
    for (s32 bz = 1; bz <= kBlocksZ; bz++) {
        for (s32 bx = 1; bx <= kBlocksX; bx++) {
            if (!near_player(bx, bz, px, pz) && block_count(bx, bz) > 0) candidates[m++] = (bz - 1) * kBlocksX + bx - 1;
        }
    }
    if (m == 0) return 0;
    s32 r = static_cast<s32>(fqrand() * static_cast<f32>(m));
    if (r >= m) r = m - 1;
    const s32 b = candidates[r];
    // Turns the entry back into block numbers: 7 gives 7 % 5 + 1 = 3 and 7 / 5 + 1 = 2.
    return mQst_SetLostItem_bk(item, b % kBlocksX + 1, b / kBlocksX + 1);
}

// The item must already be in the pocket slot, and the quest at progress 3, for the pickup to
// register.
void mQst_SetLostCondition(u16 item, s32 slot) {
    Private_info* p = common_data.now_private;
    if (p == nullptr || !mQst_IsLostItem(item) || slot < 0 || slot >= mPr_POCKETS_NUM) return;
    Quest_delivery* d = &p->lost_quest;
    if (mQst_CheckFreeQuest(&d->info) || mQst_progress(&d->info) != 3 || p->pockets[slot] != item) return;
    // Replaces the low four bits with the lost condition and keeps the upper four.
    p->pocket_cond[slot] = static_cast<u8>((p->pocket_cond[slot] & 0xF0) | mQst_LOST_COND);
    mQst_set_progress(&d->info, 0);
    // The owner becomes the target too, so the item is to be delivered to the villager who lost
    // it.
    std::memcpy(&d->target, &d->client, sizeof(d->target));
}

s32 mQst_SetLostCondition_menu(void) {
    Private_info* p = common_data.now_private;
    Quest_delivery* d = own_lost_quest();
    // A non-null quest also proves that `p` is not null, as own_lost_quest checks the same player.
    if (d == nullptr || mQst_progress(&d->info) != 3) return 0;
    for (s32 i = 0; i < mPr_POCKETS_NUM; i++) {
        if (!mQst_IsLostItem(p->pockets[i]) || (p->pocket_cond[i] & 0xF) != mQst_LOST_COND) continue;
        p->pocket_cond[i] = static_cast<u8>((p->pocket_cond[i] & 0xF0) | mQst_LOST_COND);
        mQst_set_progress(&d->info, 0);
        std::memcpy(&d->target, &d->client, sizeof(d->target));
        return 1;
    }
    return 0;
}

void mQst_KeepLostQuest(u16 item) {
    Quest_delivery* d = own_lost_quest();
    if (d == nullptr || !mQst_IsLostItem(item)) return;
    taken_away(d);
}

// Removes the first lost item found on the field and stops there. The item goes even when the
// current player has no lost-item quest to update.
void mQst_ClearLostQuest(void) {
    for (s32 b = 0; b < kBlocksX * kBlocksZ; b++) {
        Item_no* items = Save_Get(fg)[b];
        for (s32 i = 0; i < kUnits; i++) {
            if (!mQst_IsLostItem(items[i])) continue;
            Quest_delivery* d = own_lost_quest();
            if (d != nullptr) taken_away(d);
            items[i] = 0;
            return;
        }
    }
}

// Takes the player from the save by ID, so it need not be the current one. Progress 0, with the
// item already picked up, is left alone.
void mQst_SetLostAfterRecovery(const Personal_id* player) {
    if (player == nullptr) return;
    const s32 idx = mPr_GetPrivateIdx(player);
    if (idx < 0 || idx >= PLAYER_NUM) return;
    Private_info* p = &Save_Get(private_info)[idx];
    Quest_delivery* d = &p->lost_quest;
    if (p->in_town != 1 || mQst_type(&d->info) != mQst_TYPE_DELIVERY || mQst_kind(&d->info) != 4) return;
    const u8 progress = mQst_progress(&d->info);
    if (progress == 3 || progress == 2) mQst_set_progress(&d->info, 1);
}

// Reports the first block holding a lost item. Either pointer may be null, and without such an
// item both numbers become 0, which is no valid block.
s32 mQst_GetLostBkNum(s32* block_x, s32* block_z) {
    for (s32 b = 0; b < kBlocksX * kBlocksZ; b++) {
        for (Item_no item : Save_Get(fg)[b]) {
            if (!mQst_IsLostItem(item)) continue;
            if (block_x != nullptr) *block_x = b % kBlocksX + 1;
            if (block_z != nullptr) *block_z = b / kBlocksX + 1;
            return 1;
        }
    }
    if (block_x != nullptr) *block_x = 0;
    if (block_z != nullptr) *block_z = 0;
    return 0;
}

s32 mQst_CheckLostClearTime(const lbRTC_time* t, const lbRTC_time* now) {
    if (t == nullptr || now == nullptr) return 0;
    // Copied so that the caller's time stays unchanged; 06:00 becomes 06:30 of the day before.
    lbRTC_time from = *t;
    lbRTC_Sub_mm(&from, kClearMinutes);
    return lbRTC_IsOverTime(&from, now) == 1 ? 1 : 0;
}
