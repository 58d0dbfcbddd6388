// Quest records tied to pocket slots, and their moves with the inventory hand.
#include "m_quest_items.h"
#include "actors/actor_neighbours.h"
#include "collision/collision_neighbours.h"
#include "frame/game.h"
#include "actors/m_actor.h"
#include "frame/m_play.h"
#include "frame/m_common_data.h"
#include "field/m_field_conv.h"
#include "field/m_field_info.h"
#include "message/m_msg.h"
#include "message/m_txt.h"
#include "m_npc_name.h"
#include "player_records/m_pockets.h"
#include "libcq/qrand.h"

#include <cstring>
#include "player_records/m_private_types.h"

// Ties quest records to pocket slots and keeps them together while items move. A delivery shares
// its index with the slot, an errand stores its slot number and item, and the lost-item quest is
// recognised by pocket condition 8. In the inventory, taking an item moves its delivery record
// into the shared `l_mqst_grab`, putting it down moves the record to the new slot, and closing the
// menu returns a record still held there. The remaining functions count field items, choose goods
// and pass item names to the message window.
s32 mEv_CheckFirstJob(void);
s32 mNpc_GetNpcFurniture(const Animal_info* villager);

static mQst_grab_c mQst_cleared_grab(void) {
    mQst_grab_c grab;
    mQst_ClearGrabItemInfo_common(&grab);
    return grab;
}
// Starts as an empty hand, so the first grab has no earlier record to put back.
static mQst_grab_c l_mqst_grab = mQst_cleared_grab();

namespace {

Private_info* now(void) { return common_data.now_private; }
// Also checks that there is a current player; the helpers around it use now() unchecked, so this
// test has to come first.
bool slot_ok(s32 slot) { return slot >= 0 && slot < mPr_POCKETS_NUM && now() != nullptr; }
// The condition is the low four bits; the upper four are ignored in comparisons.
u8 slot_cond(s32 slot) { return now()->pocket_cond[slot] & 0xF; }

// The first errand in use with this pocket slot and item.
s32 errand_of(s32 slot, u16 item) {
    for (s32 e = 0; e < mPr_ERRAND_NUM; e++) {
        const Quest_errand& q = now()->errand[e];
        if (!mQst_CheckFreeQuest(&q.info) && mQst_errand_pocket(&q) == slot && q.item == item) return e;
    }
    return -1;
}

// Deliveries of kinds 0-2 count from progress 2; the others always (byte 0
// above 11).
bool delivery_in_hand(const Quest_delivery& d) {
    // The byte is kind * 4 + type, so kind 2 ends at 11 and kind 3 begins at 12, whatever the
    // type.
    return (d.info.type_kind < 12 && mQst_progress(&d.info) == 2) || d.info.type_kind > 11;
}

}  // namespace

s32 mQst_GetDeliveryIdxbyItemIdx(s32 slot) {
    if (!slot_ok(slot)) return -1;
    return mQst_CheckFreeQuest(&now()->delivery[slot].info) ? -1 : slot;
}

s32 mQst_GetErrandIdxbyItemIdx(s32 slot) {
    if (!slot_ok(slot) || slot_cond(slot) != 2) return -1;
    return errand_of(slot, now()->pockets[slot]);
}

// Removes the quest record but leaves the item in the pocket. The result is 1 for a delivery or
// errand; a lost item's record is cleared too, yet the result is 0.
s32 mQst_ClearQuestbyPossessionIdx(s32 slot) {
    if (!slot_ok(slot)) return 0;
    if (slot_cond(slot) == 8) {
        mQst_ClearDelivery(&now()->lost_quest, 1);
        return 0;
    }
    if (mQst_GetDeliveryIdxbyItemIdx(slot) >= 0) {
        mQst_ClearDelivery(&now()->delivery[slot], 1);
        return 1;
    }
    const s32 e = mQst_GetErrandIdxbyItemIdx(slot);
    if (e < 0) return 0;
    mQst_ClearErrand(&now()->errand[e], 1);
    return 1;
}

// Returns whether the limit of the quest behind this slot has passed. An empty slot gives 0, and a
// lost item is tested only at progress 0.
s32 mQst_CheckLimitbyPossessionIdx(s32 slot) {
    if (!slot_ok(slot)) return 0;
    const u16 item = now()->pockets[slot];
    if (item == 0 || slot_cond(slot) == 8) {
        const Quest_info* lost = &now()->lost_quest.info;
        return item != 0 && !mQst_CheckFreeQuest(lost) && mQst_progress(lost) == 0 && mQst_CheckLimitOver(lost);
    }
    const Quest_delivery& d = now()->delivery[slot];
    if (!mQst_CheckFreeQuest(&d.info)) {
        // Kinds 0 to 2 are tested at progress 2 only. Of the higher kinds, kind 4 is left out once
        // its progress is not 0.
        const bool tested = d.info.type_kind <= 11 ? mQst_progress(&d.info) == 2
                                                   : !(mQst_kind(&d.info) == 4 && mQst_progress(&d.info) != 0);
        if (tested && mQst_CheckLimitOver(&d.info)) return 1;
    }
    // Reached also when a delivery is present but not overdue. Unlike mQst_GetErrandIdxbyItemIdx,
    // this lookup does not require condition 2.
    const s32 e = errand_of(slot, item);
    return e >= 0 && mQst_CheckLimitOver(&now()->errand[e].info);
}

// Looks up the target when `which` is 0 and the client for other values, and returns 1 if that
// villager is found. A delivery not yet in hand gives 0 without trying the errands.
s32 mQst_CheckNpcExistbyItemIdx(s32 slot, s32 which) {
    if (!slot_ok(slot)) return 0;
    const Animal_personal_id* id = nullptr;
    if (slot_cond(slot) == 8) {
        id = which == 0 ? &now()->lost_quest.target : &now()->lost_quest.client;
    } else if (!mQst_CheckFreeQuest(&now()->delivery[slot].info)) {
        const Quest_delivery& d = now()->delivery[slot];
        if (!delivery_in_hand(d)) return 0;
        id = which == 0 ? &d.target : &d.client;
    } else {
        const s32 e = mQst_GetErrandIdxbyItemIdx(slot);
        if (e < 0) return 0;
        id = which == 0 ? &now()->errand[e].target : &now()->errand[e].client;
    }
    return mNpc_SearchAnimalPersonalID(id) >= 0;
}

// Writes the target's name to `name_a` and the client's to `name_b`, a delivery taking precedence
// over an errand. On 0 neither buffer has been written.
s32 mQst_GetToFromName(u8* name_a, u8* name_b, s32 slot) {
    if (!slot_ok(slot)) return 0;
    if (!mQst_CheckFreeQuest(&now()->delivery[slot].info)) {
        mNpc_GetNpcWorldNameAnm(name_a, &now()->delivery[slot].target);
        mNpc_GetNpcWorldNameAnm(name_b, &now()->delivery[slot].client);
        return 1;
    }
    const s32 e = mQst_GetErrandIdxbyItemIdx(slot);
    if (e < 0) return 0;
    const Quest_errand& q = now()->errand[e];
    mNpc_GetNpcWorldNameAnm(name_a, &q.target);
    // During the first job, an errand at chain 2 takes the second name from a fixed actor instead
    // of its client record, with the no-name text if the lookup gives null.
    if (mEv_CheckFirstJob() && mQst_errand_chain(&q) == 2) {
        const u8* name = mNpc_GetActorWorldNameP(static_cast<s16>(0xD008));
        std::memcpy(name_b, name != nullptr ? name : l_no_name_npc_name, 6);
    } else {
        mNpc_GetNpcWorldNameAnm(name_b, &q.client);
    }
    return 1;
}

void mQst_ClearGrabItemInfo_common(mQst_grab_c* grab) {
    // The field is wider than an item number, so this value cannot equal a real u16 item.
    grab->item = 0xFFFFFFFFu;
    grab->index = -1;
    grab->kind = 3;
    mQst_ClearDelivery(&grab->delivery, 1);
}

void mQst_ClearGrabItemInfo(void) { mQst_ClearGrabItemInfo_common(&l_mqst_grab); }

// Points at the live record, so its contents change with the next grab or put.
const mQst_grab_c* mQst_GetGrabItemInfo(void) { return &l_mqst_grab; }

// Copies the held record to the first free entry. An empty record or one with byte 0x10 (kind 4,
// type 0) is not put back, and with no free entry nothing is written.
void mQst_SetDeliveryFreePos(const Quest_delivery* held, Quest_delivery* records, s32 count) {
    if (mQst_CheckFreeQuest(&held->info) || held->info.type_kind == 0x10) return;
    for (s32 i = 0; i < count; i++) {
        if (mQst_CheckFreeQuest(&records[i].info)) {
            mQst_CopyDelivery(&records[i], held);
            return;
        }
    }
}

void mQst_CheckGrabItem(u16 item, s32 slot) {
    if (!slot_ok(slot)) return;
    Private_info* p = now();
    // Must come before the clear, which would otherwise wipe the record still held from the
    // previous grab.
    mQst_SetDeliveryFreePos(&l_mqst_grab.delivery, p->delivery, mPr_DELIVERY_NUM);
    mQst_ClearGrabItemInfo();
    Quest_delivery& d = p->delivery[slot];
    // Kinds 0 to 2 at progress 0 or 1 are not yet marked as a delivery's item. Their record still
    // travels with the hand, but `kind` stays 3 and the errand test below gets its turn.
    const bool early = mQst_type(&d.info) == mQst_TYPE_DELIVERY && mQst_kind(&d.info) <= 2 && mQst_progress(&d.info) <= 1;
    if (!mQst_CheckFreeQuest(&d.info) && !early) {
        l_mqst_grab.item = item;
        l_mqst_grab.index = slot;
        l_mqst_grab.kind = 0;
    }
    // Copy, then clear: the record moves, so the slot and the hand do not both own it.
    mQst_CopyDelivery(&l_mqst_grab.delivery, &d);
    mQst_ClearDelivery(&d, 1);
    if (l_mqst_grab.kind == 3 && slot_cond(slot) == 2) {
        const s32 e = errand_of(slot, item);
        if (e >= 0) {
            l_mqst_grab.item = item;
            // For an errand only the index is kept; the record stays in the player's list.
            l_mqst_grab.index = e;
            l_mqst_grab.kind = 1;
        }
    }
    if (l_mqst_grab.kind == 3 && item != 0) l_mqst_grab.item = item;
}

// Puts the held item into the slot and takes up what lay there. If `item` is not the one recorded
// in the hand, the call counts as a plain grab from the slot.
void mQst_CheckPutItem(u16 item, s32 slot) {
    if (!slot_ok(slot)) return;
    const s32 e = l_mqst_grab.index;
    const u16 f = now()->pockets[slot];
    if (l_mqst_grab.item == 0xFFFFFFFFu || l_mqst_grab.item != item) {
        mQst_CheckGrabItem(f, slot);
        return;
    }
    const s32 k = l_mqst_grab.kind;
    Quest_delivery held;
    // Saved before the hand is cleared and reused for the slot's former contents.
    mQst_CopyDelivery(&held, &l_mqst_grab.delivery);
    mQst_ClearGrabItemInfo();
    mQst_CheckGrabItem(f, slot);
    // Has to follow the grab, which empties delivery[slot]; in the other order it would pick up
    // the record just put down.
    mQst_CopyDelivery(&now()->delivery[slot], &held);
    if (k == 1 && e != -1) mQst_set_errand_pocket(&now()->errand[e], slot);
}

// Returns a delivery record still in the hand to the first free entry. A held errand needs no such
// step, since its record never left the list.
void mQst_PutItem_menu_end(void) {
    if (now() == nullptr || mQst_CheckFreeQuest(&l_mqst_grab.delivery.info)) return;
    for (Quest_delivery& d : now()->delivery) {
        if (mQst_CheckFreeQuest(&d.info)) {
            mQst_CopyDelivery(&d, &l_mqst_grab.delivery);
            break;
        }
    }
    mQst_ClearGrabItemInfo();
}

// This range contains the one used by mQst_GetFlowerNum, so those items are counted here as well.
s32 mQst_GetFlowerSeedNum(s32 bx, s32 bz) { return mFI_GetItemNumOnBlockInField(bx, bz, 0x083C, 0x084D); }
s32 mQst_GetFlowerNum(s32 bx, s32 bz) { return mFI_GetItemNumOnBlockInField(bx, bz, 0x0845, 0x084D); }
s32 mQst_GetGrassNum(s32 bx, s32 bz) { return mFI_GetItemNumOnBlockInField(bx, bz, 0x0008, 0x000A); }
s32 mQst_GetNullNoNum(s32 bx, s32 bz) { return mFI_GetItemNumOnBlockInField(bx, bz, 0, 0); }

// Scales a random fraction and drops the decimals: 0.37 with n = 10 gives 3.
s32 mQst_GetRandom(s32 n) { return static_cast<s32>(fqrand() * static_cast<f32>(n)); }

s32 mQst_GetPlayerBlockNum(s32* block_x, s32* block_z) {
    // The cast below is valid only while play_main is running; otherwise the result is 0 and the
    // outputs stay untouched.
    if (gamePT == nullptr || gamePT->exec != play_main) return 0;
    const Actor* player = get_player_actor_withoutCheck(reinterpret_cast<Game_play*>(gamePT));
    if (player == nullptr) return 0;
    return mFI_Wpos2BlockNum(block_x, block_z, player->world.position);
}

void mQst_GetGoods_common(u16* item, const Animal_info* villager, s32 goods_kind, const u16* exclude,
                          s32 exclude_count, s32 selector) {
    // For goods kind 0, one draw in ten tries the villager's own furniture, without consulting
    // `exclude`. If that gives 0, the normal selection follows.
    if (goods_kind == 0 && mQst_GetRandom(10) == 0) {
        *item = static_cast<u16>(mNpc_GetNpcFurniture(villager));
        if (*item != 0) return;
    }
    mSP_SelectRandomItem_New(nullptr, item, 1, exclude, exclude_count, goods_kind, selector, 0);
}

void mQst_SetItemNameStr(u16 item, s32 n) {
    if (item == 0) return;
    // Filled with spaces because the name has a fixed width and no terminator; its length is
    // measured separately. Item 0 leaves the previous string in place.
    u8 name[10] = {0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20};
    mIN_copy_name_str(name, item);
    mMsg_Set_item_str_art(mMsg_Get_base_window_p(), n, name, mMsg_Get_Length_String(name, sizeof(name)),
                          mIN_get_item_article(item));
}

void mQst_SetItemNameFreeStr(u16 item, s32 n) {
    if (item == 0) return;
    u8 name[10] = {0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20};
    mIN_copy_name_str(name, item);
    mMsg_Set_free_str_art(mMsg_Get_base_window_p(), n, name, mMsg_Get_Length_String(name, sizeof(name)),
                          mIN_get_item_article(item));
}
