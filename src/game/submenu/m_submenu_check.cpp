// What the menus offer the rest of the game: which pocket slots may be chosen
// for a purpose, the caught insects and fish, the shutter lock, and the two
// cloth banks the inventory draws its background with.
#include "m_submenu.h"
#include "m_submenu_items.h"

#include "collision/m_collision_bg.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "frame/m_scene.h"
#include "player/m_player.h"
#include "player/m_player_lib.h"
#include "player_records/m_private.h"
#include "villagers/m_quest_items.h"
#include "player_records/m_private_types.h"

// ---- pocket slots ----
static bool slot_read(s32 slot, u16* item, s32* cond) {
    const Private_info* priv = common_data.now_private;
    // Both outputs are written only when this test passes, so a caller must check the result
    // before it reads item or cond. With no current player, or a slot outside the pockets, the
    // callers below answer 0.
    if (priv == nullptr || slot < 0 || slot >= mPr_POCKETS_NUM) return false;
    *item = priv->pockets[slot];
    *cond = priv->pocket_cond[slot] & mSM_COND_MASK;
    return true;
}

// Both ends belong to the range: 0x2523 to 0x2530 is fourteen ids.
static bool in_group_a(u16 item) { return item >= 0x2523 && item <= 0x2530; }
static bool in_group_b(u16 item) { return item >= 0x2D30 && item <= 0x2D34; }
// Lies below the first id of in_group_a, so mSM_check_item_for_exchange has to test for it
// separately.
static const u16 ITEM_GROUP_E = 0x251E;

// An empty slot counts as a valid choice here, and it is accepted before the condition is looked
// at. The sell and give checks refuse one.
s32 mSM_check_item_for_entrust(s32 slot) {
    u16 item; s32 cond;
    if (!slot_read(slot, &item, &cond)) return 0;
    if (item == 0) return 1;
    return cond == 0 && !mSM_item_is_cat(item, mSM_CAT_MONEY) && !in_group_a(item) && !in_group_b(item);
}

// The condition is read but not tested, so an item passes whatever its condition; money passes
// too.
s32 mSM_check_item_for_quest(s32 slot) {
    u16 item; s32 cond;
    if (!slot_read(slot, &item, &cond)) return 0;
    return item != 0 && !in_group_a(item) && !in_group_b(item);
}

s32 mSM_check_item_for_sell(s32 slot) {
    u16 item; s32 cond;
    if (!slot_read(slot, &item, &cond)) return 0;
    return item != 0 && cond == 0 && !mSM_item_is_cat(item, mSM_CAT_MONEY) && !in_group_a(item) && !in_group_b(item);
}

// The same test as for selling, except that money may be given.
s32 mSM_check_item_for_give(s32 slot) {
    u16 item; s32 cond;
    if (!slot_read(slot, &item, &cond)) return 0;
    return item != 0 && cond == 0 && !in_group_a(item) && !in_group_b(item);
}

// which narrows the choice: 0 takes what passes the common test, 1 only fish, 2 only insects.
// Another value refuses the slot.
s32 mSM_check_item_for_take(s32 slot, s32 which) {
    u16 item; s32 cond;
    if (!slot_read(slot, &item, &cond)) return 0;
    if (item == 0 || cond != 0 || in_group_a(item) || in_group_b(item)) return 0;
    return which == 0 || (which == 1 && mSM_item_is_cat(item, mSM_CAT_FISH)) ||
           (which == 2 && mSM_item_is_cat(item, mSM_CAT_INSECT));
}

s32 mSM_check_item_for_furniture(s32 slot) {
    u16 item; s32 cond;
    if (!slot_read(slot, &item, &cond)) return 0;
    // Only kind 2 gets as far as the category test, which then drops fish, insects and turnips.
    if (item == 0 || cond != 0 || mSM_item_kind(item) != 2 || in_group_a(item)) return 0;
    const s32 cat = mSM_item_category(item);
    return cat != mSM_CAT_FISH && cat != mSM_CAT_INSECT && cat != mSM_CAT_TURNIP;
}

s32 mSM_check_item_for_minidisk(s32 slot) {
    u16 item; s32 cond;
    if (!slot_read(slot, &item, &cond)) return 0;
    return cond == 0 && mSM_item_is_cat(item, mSM_CAT_MUSIC);
}

// Looks at the slot's condition alone, not at which item lies there.
s32 mSM_check_item_for_shrine1(s32 slot) {
    u16 item; s32 cond;
    if (!slot_read(slot, &item, &cond)) return 0;
    return cond == mSM_COND_QUEST_A || cond == mSM_COND_QUEST || cond == mSM_COND_QUEST_B;
}

s32 mSM_check_item_for_shrine2(s32 slot) { return mQst_CheckLimitbyPossessionIdx(slot) ? 1 : 0; }

// The order matters: the first check refuses a slot outside the pockets or a missing player, and
// && then keeps that slot from reaching the quest lookup, which is handed the number as it is.
s32 mSM_check_item_for_shrine(s32 slot) { return mSM_check_item_for_shrine1(slot) && mSM_check_item_for_shrine2(slot); }

// Not a pure query: when a fish would make way for something else, success also stores the water
// position in the submenu. Fish for fish skips the search, since nothing is let go.
s32 mSM_check_item_for_exchange(s32 slot, u16 new_item) {
    u16 item; s32 cond;
    if (!slot_read(slot, &item, &cond)) return 0;
    if (item == 0 || cond != 0 || item == ITEM_GROUP_E || in_group_a(item)) return 0;
    if (mSM_item_is_cat(item, mSM_CAT_FISH) && !mSM_item_is_cat(new_item, mSM_CAT_FISH)) {
        // Letting the fish go needs water ahead.
        Game_play* play = mSM_play();
        Actor* player = play != nullptr ? get_player_actor_withoutCheck(play) : nullptr;
        if (player == nullptr) return 0;
        xyz_t water = {0.0f, 0.0f, 0.0f};
        // Searches from the player's position along the way the player faces. Without water the
        // fish cannot be chosen, and the stored position stays as it was.
        if (!mCoBG_SearchWaterLimitDistN(&water, player->shape_info.rot.y, 12, player->world.position.x,
                                         player->world.position.z, 120.0f)) {
            return 0;
        }
        play->submenu.water_pos = water;
    }
    return 1;
}

// Unlike the give check, this one lets the ids of in_group_b through.
s32 mSM_check_item_for_curator(s32 slot) {
    u16 item; s32 cond;
    if (!slot_read(slot, &item, &cond)) return 0;
    return item != 0 && cond == 0 && !in_group_a(item);
}

// The check of each inventory mode; modes without one list every slot.
enum { CHECK_NONE, CHECK_ENTRUST, CHECK_QUEST, CHECK_SELL, CHECK_GIVE, CHECK_TAKE, CHECK_FURNITURE, CHECK_MINIDISK,
       CHECK_SHRINE, CHECK_EXCHANGE, CHECK_CURATOR };
// Indexed by the inventory mode, so the order is fixed: mode 5 gives CHECK_SELL and mode 13 gives
// CHECK_EXCHANGE. The length must agree with the bound of 17 in mSM_check_open_inventory_itemlist.
static const u8 check_process[17] = {
    CHECK_NONE, CHECK_NONE, CHECK_ENTRUST, CHECK_NONE, CHECK_QUEST, CHECK_SELL, CHECK_GIVE, CHECK_NONE, CHECK_TAKE,
    CHECK_FURNITURE, CHECK_MINIDISK, CHECK_SHRINE, CHECK_NONE, CHECK_EXCHANGE, CHECK_NONE, CHECK_CURATOR, CHECK_NONE,
};

// value matters to two checks only: the take check reads it as which, the exchange check as the
// incoming item's id, cut to 16 bits.
static s32 run_check(s32 check, s32 slot, s32 value) {
    switch (check) {
        case CHECK_ENTRUST: return mSM_check_item_for_entrust(slot);
        case CHECK_QUEST: return mSM_check_item_for_quest(slot);
        case CHECK_SELL: return mSM_check_item_for_sell(slot);
        case CHECK_GIVE: return mSM_check_item_for_give(slot);
        case CHECK_TAKE: return mSM_check_item_for_take(slot, value);
        case CHECK_FURNITURE: return mSM_check_item_for_furniture(slot);
        case CHECK_MINIDISK: return mSM_check_item_for_minidisk(slot);
        case CHECK_SHRINE: return mSM_check_item_for_shrine(slot);
        case CHECK_EXCHANGE: return mSM_check_item_for_exchange(slot, (u16)value);
        case CHECK_CURATOR: return mSM_check_item_for_curator(slot);
        default: return 1;
    }
}

// Returns one bit per pocket slot, slot 0 in the lowest. If only slots 0 and 3 can be sold, mode 5
// gives 1 + 8 = 9. Modes out of range or without a check give 0xFFFF, even when there is no
// player.
u32 mSM_check_open_inventory_itemlist(s32 mode, s32 value) {
    if (mode < 0 || mode >= 17 || check_process[mode] == CHECK_NONE) return 0xFFFF;
    u32 mask = 0;
    for (s32 i = 0; i < mPr_POCKETS_NUM; i++) {
        if (run_check(check_process[mode], i, value)) mask |= 1u << i;
    }
    return mask;
}

// ---- collections ----
static const s32 INSECT_FIRST_BIT = 754;
// Follows straight on from the insects, 754 + 48 = 802. The two ranges share one bit array, so a
// larger COLLECTION_KINDS would make them overlap unless this moves as well.
static const s32 FISH_FIRST_BIT = 802;
static const s32 COLLECTION_KINDS = 48;

static s32 collect_get(s32 first, s32 kind) {
    const Private_info* priv = common_data.now_private;
    if (priv == nullptr || kind < 0 || kind >= COLLECTION_KINDS) return 0;
    const s32 bit = first + kind;
    // The array holds 32 bits to a word. Insect 0 is bit 754, which is word 23, bit 18; fish 0 is
    // bit 802, word 25, bit 2.
    return (priv->ftr_collect[bit >> 5] >> (bit & 31)) & 1;
}

static void collect_set(s32 first, s32 kind) {
    Private_info* priv = common_data.now_private;
    // The range test protects the neighbouring bits: insect 48 would otherwise mark fish 0.
    // Setting a kind twice changes nothing.
    if (priv == nullptr || kind < 0 || kind >= COLLECTION_KINDS) return;
    const s32 bit = first + kind;
    priv->ftr_collect[bit >> 5] |= 1u << (bit & 31);
}

static s32 collect_count(s32 first) {
    s32 n = 0;
    // Each lookup gives exactly 0 or 1, so the sum is the number caught; without a player it is 0.
    for (s32 k = 0; k < COLLECTION_KINDS; k++) n += collect_get(first, k);
    return n;
}

s32 mSM_COLLECT_INSECT_GET(s32 kind) { return collect_get(INSECT_FIRST_BIT, kind); }
void mSM_COLLECT_INSECT_SET(s32 kind) { collect_set(INSECT_FIRST_BIT, kind); }
s32 mSM_CHECK_ALL_INSECT_GET_SUB(void) { return collect_count(INSECT_FIRST_BIT); }
s32 mSM_CHECK_ALL_INSECT_GET(void) { return mSM_CHECK_ALL_INSECT_GET_SUB() == COLLECTION_KINDS; }
// True when 47 kinds are caught and this is the one missing, so ask before the kind is set. A kind
// outside 0 to 47 reads as not caught, so pass a valid one.
s32 mSM_CHECK_LAST_INSECT_GET(s32 kind) {
    return mSM_CHECK_ALL_INSECT_GET_SUB() == COLLECTION_KINDS - 1 && !mSM_COLLECT_INSECT_GET(kind);
}
s32 mSM_COLLECT_FISH_GET(s32 kind) { return collect_get(FISH_FIRST_BIT, kind); }
void mSM_COLLECT_FISH_SET(s32 kind) { collect_set(FISH_FIRST_BIT, kind); }
s32 mSM_CHECK_ALL_FISH_GET_SUB(void) { return collect_count(FISH_FIRST_BIT); }
s32 mSM_CHECK_ALL_FISH_GET(void) { return mSM_CHECK_ALL_FISH_GET_SUB() == COLLECTION_KINDS; }
s32 mSM_CHECK_LAST_FISH_GET(s32 kind) {
    return mSM_CHECK_ALL_FISH_GET_SUB() == COLLECTION_KINDS - 1 && !mSM_COLLECT_FISH_GET(kind);
}

// ---- the shutter lock ----
s32 mSM_Get_unable_shutter_label(Game_play* play) { return play->submenu.shutter_lock_label; }
// Label 0 means that nobody holds the lock.
s32 mSM_Check_unable_shutter_label(Game_play* play) { return play->submenu.shutter_lock_label != 0; }
s32 mSM_CheckOwner_unable_shutter_label(Game_play* play, s32 label) {
    return play->submenu.shutter_lock_label == label;
}
// A label may change the lock if it holds it already or if the lock is free.
s32 mSM_CheckAbleChange_unable_shutter_label(Game_play* play, s32 label) {
    return play->submenu.shutter_lock_label == label || play->submenu.shutter_lock_label == 0;
}
// Writes without asking who holds the lock; a caller that respects other holders asks
// mSM_CheckAbleChange_unable_shutter_label first. Label 0 releases it.
void mSM_Set_unable_shutter_label(Game_play* play, s32 label) { play->submenu.shutter_lock_label = label; }

// ---- the inventory's cloth banks ----
// The scene keeps at most 69 banks; a further request reserves nothing.
static const s32 KEEP_BANKS_MAX = OBJECT_EXCHANGE_BANK_NUM - 1;

void* mSM_Object_Exchange_keep_new(Game_play* play, s16 bank_id, u32 size) {
    Object_Exchange* exchange = &play->object_exchange;
    if (exchange->num >= KEEP_BANKS_MAX || exchange->next_free == nullptr) return nullptr;
    // A null end means that no upper limit is known, and the size is then not tested.
    if (exchange->end != nullptr && exchange->next_free + size > exchange->end) return nullptr;
    Object_Bank* bank = &exchange->banks[exchange->num];
    u8* start = exchange->next_free;
    bank->id = bank_id;
    bank->ram = bank->load = start;
    bank->size = size;
    // The next bank starts on a multiple of 16 bytes past this one: a size of 20 moves the pointer
    // by 32, while bank->size keeps the 20 asked for.
    exchange->next_free = start + ((size + 15u) & ~15u);
    exchange->num++;
    return start;
}

void mSM_Object_Exchange_keep_new_MenuTexAndPallet(Game_play* play, s32 index) {
    void* tex = mSM_Object_Exchange_keep_new(play, 14, 512);
    void* pal = mSM_Object_Exchange_keep_new(play, 15, 32);
    // The pointers are stored even when null, so a failed reservation shows up as a null result
    // from the two getters below.
    play->menu_cloth_tex[index] = tex;
    play->menu_cloth_pal[index] = pal;
    const Private_info* priv = common_data.now_private;
    if (tex == nullptr || pal == nullptr || priv == nullptr) return;
    // Cloth ids start at 0x2400, and the loader is given the number within them: 0x2405 becomes 5.
    mPlib_Load_PlayerTexAndPallet(static_cast<u8*>(tex), static_cast<u8*>(pal), (s32)priv->cloth - 0x2400);
}

// Reserves four banks, a picture and a palette for each of two sets, both loaded with the cloth
// worn now. A second call on the same play would reserve four more, as nothing here gives banks
// back.
void mSM_Object_Exchange_keep_new_Menu(Game_play* play) {
    play->menu_cloth_bank = 0;
    mSM_Object_Exchange_keep_new_MenuTexAndPallet(play, 0);
    mSM_Object_Exchange_keep_new_MenuTexAndPallet(play, 1);
}

void* mSM_Get_ground_tex_p(Game_play* play) {
    // Only sets 0 and 1 exist; another value gives null instead of reading past the array.
    if (play == nullptr || play->menu_cloth_bank < 0 || play->menu_cloth_bank > 1) return nullptr;
    return play->menu_cloth_tex[(s32)play->menu_cloth_bank];
}

// Uses the same set number as mSM_Get_ground_tex_p, so picture and palette belong together as long
// as the set does not change between the two calls.
void* mSM_Get_ground_pallet_p(Game_play* play) {
    if (play == nullptr || play->menu_cloth_bank < 0 || play->menu_cloth_bank > 1) return nullptr;
    return play->menu_cloth_pal[(s32)play->menu_cloth_bank];
}
