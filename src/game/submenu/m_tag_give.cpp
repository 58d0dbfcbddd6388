// Commands that hand a pocket item to whoever opened the inventory (give,
// sell, hand over, put in, the item password), the Wobblet's storage trade,
// opening wrapped presents and lucky bags, and quitting a command tag.
#include "m_tag_ovl.h"
#include "m_hand_ovl.h"
#include "m_haniwa_ovl.h"
#include "m_inventory_ovl.h"
#include "m_music_ovl.h"
#include "m_submenu_items.h"
#include "submenu_neighbours.h"

#include "field/m_field_conv.h"
#include "frame/m_common_data.h"
#include "player/m_player_lib.h"
#include "player_records/m_pockets.h"
#include "player_records/m_private.h"
#include "sound/s_audio.h"
#include "libcq/qrand.h"

#include <cstring>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

// Answers the tag commands by filling the submenu's selected list, changing pockets, rack or
// storage, and then closing the window or resetting the tags. Commands find their target through
// the bottom tag: a pocket, a song or a catalog entry by its table index or row, a storage slot by
// its column. Items leave their place only in some commands; others merely report item and slot to
// the opener. The storage trade reads a slot into a copy and writes it back, and its price entry
// ends in the same function as free and show.
static Tag_Overlay* tag_of(Submenu* submenu) { return submenu->overlay->tag_ovl; }
static Inventory_Overlay* inv_of(Submenu* submenu) { return submenu->overlay->inventory_ovl; }
static s32 cursor_slot(Submenu* submenu) { return mTG_get_table_idx(&tag_of(submenu)->tags[0]); }

// The opener reads its answer from this list, so the commands fill it before they close the
// window.
static void select_one(Submenu* submenu, u16 item, s32 slot) {
    submenu->selected_list[0].item = item;
    submenu->selected_list[0].slot = (u8)slot;
    submenu->selected_count = 1;
}

// The pocket under the cursor, or -1.
static s32 pocket(Submenu* submenu) {
    if (common_data.now_private == nullptr || tag_of(submenu) == nullptr) return -1;
    const s32 slot = cursor_slot(submenu);
    // Indexes past the pockets belong to other places of the window and are refused as -1.
    return slot < mPr_POCKETS_NUM ? slot : -1;
}

static void hand_over(Submenu* submenu, Menu_info* info) {
    const s32 slot = pocket(submenu);
    if (slot < 0) return;
    // The item stays in its pocket; only its number and slot are reported.
    select_one(submenu, common_data.now_private->pockets[slot], slot);
    mTG_close_window(submenu, info, 1);
}
void mTG_sell_proc(Submenu* submenu, Menu_info* info) { hand_over(submenu, info); }
void mTG_password_item_proc(Submenu* submenu, Menu_info* info) { hand_over(submenu, info); }

void mTG_putin_proc(Submenu* submenu, Menu_info* info) {
    Private_info* priv = common_data.now_private;
    const s32 slot = pocket(submenu);
    if (slot < 0) return;
    const u16 item = priv->pockets[slot];
    select_one(submenu, item, slot);
    // With param1 10 the item goes into the music rack, where the song number is the item minus
    // 0x2A00: 0x2A05 is song 5.
    if (info->param1 == 10) {
        // Songs already in the rack cannot go in twice.
        if (mMU_md_rack_get(item - 0x2A00)) {
            // The item was already entered in the list above, so it is taken out again when the
            // song is refused; the pocket keeps it.
            submenu->selected_list[0].item = 0;
            mTG_open_warning_window(submenu, info, 13);
            return;
        }
        mMU_md_rack_set_on(item - 0x2A00);
        mPr_SetPossessionItem(priv, slot, 0, 0);
    } else if (info->param1 != 11) {
        // Here the pocket is emptied at once, while param1 11 leaves the item where it is.
        mPr_SetPossessionItem(priv, slot, 0, 0);
    }
    mTG_close_window(submenu, info, 1);
}

void mTG_sell_all_proc(Submenu* submenu, Menu_info* info) {
    Private_info* priv = common_data.now_private;
    Inventory_Overlay* inv = inv_of(submenu);
    if (priv == nullptr || inv == nullptr) return;
    // Clearing the whole list first leaves no old entries behind the ones written below.
    std::memset(submenu->selected_list, 0, sizeof(submenu->selected_list));
    s32 n = 0;
    for (s32 i = 0; i < mPr_POCKETS_NUM; i++) {
        if (!((inv->mark_bits >> i) & 1)) continue;
        // Entries are packed in pocket order: marks on pockets 2 and 5 give entries 0 and 1 with
        // slots 2 and 5. The items stay in the pockets.
        submenu->selected_list[n].item = priv->pockets[i];
        submenu->selected_list[n].slot = (u8)i;
        n++;
    }
    submenu->selected_count = (s16)n;
    mTG_close_window(submenu, info, 1);
}

// The catalog's entry under the cursor goes back to the clerk as an item,
// with 1 in the slot byte when it is for sale; a not-for-sale entry still
// comes back, with 0.
void mTG_order_proc(Submenu* submenu, Menu_info* info) {
    mTG_catalog_list list{};
    Tag_Overlay* tag = tag_of(submenu);
    if (tag == nullptr || !mCL_get_tag_list(submenu, &list) || list.entries == nullptr || list.top == nullptr) return;
    // The row counts from the first visible entry: with the list scrolled to 12, row 3 is entry
    // 15.
    const s32 at = *list.top + tag->tags[0].row;
    if (at < 0 || at >= list.count) return;
    select_one(submenu, mRmTp_FtrItemNo2Item1ItemNo(list.entries[at], 1), list.price != 0 ? 1 : 0);
    mTG_close_window(submenu, info, 1);
}

static bool food_or_fish(u16 item) { return mSM_item_is_cat(item, mSM_CAT_FOOD) || mSM_item_is_cat(item, mSM_CAT_FISH); }

void mTG_give_proc(Submenu* submenu, Menu_info* info) {
    Private_info* priv = common_data.now_private;
    const s32 slot = pocket(submenu);
    if (slot < 0) return;
    const u16 item = priv->pockets[slot];
    select_one(submenu, item, slot);
    u8 kind;
    // param2 can fix the kind; only otherwise does the item's category decide, with 5 for food and
    // fish and 7 for the rest.
    if (info->param2 == 2) {
        kind = 8;
    } else if (info->param2 == 1) {
        kind = 7;
    } else {
        kind = food_or_fish(item) ? 5 : 7;
    }
    submenu->hand_over_kind = kind;
    // The lowest condition bit goes along with the request. The pocket itself is not emptied here.
    mPlib_request_main_give_from_submenu(item, kind, priv->pocket_cond[slot] & 1, 0);
    mTG_close_window(submenu, info, 1);
}

void mTG_take_proc(Submenu* submenu, Menu_info* info) {
    Private_info* priv = common_data.now_private;
    if (priv == nullptr || tag_of(submenu) == nullptr) return;
    // With param1 4 the slot comes from param2 instead of the cursor, so the range is checked for
    // both sources.
    const s32 slot = info->param1 == 4 ? info->param2 : cursor_slot(submenu);
    if (slot < 0 || slot >= mPr_POCKETS_NUM) return;
    // Item and condition are copied before the pocket is cleared, because the choice of kind and
    // the request below still need them.
    const u16 item = priv->pockets[slot];
    const u8 cond = priv->pocket_cond[slot];
    select_one(submenu, item, slot);
    mPr_SetPossessionItem(priv, slot, 0, 0);
    u8 kind;
    // The order of these tests sets the priority. With param1 4, param3 and condition bit 4 come
    // before the categories, so food with that bit set gets 8 and not 5.
    if (info->param1 != 4) {
        kind = info->param3 == 2 ? 8 : 7;
    } else if (info->param3 == 1) {
        kind = 7;
    } else if (info->param3 == 2 || (cond & 4)) {
        kind = 8;
    } else if (food_or_fish(item)) {
        kind = 5;
    } else if (mSM_item_is_cat(item, mSM_CAT_CLOTH)) {
        kind = 8;
    } else if (item == mSM_ITEM_STING_CURE) {
        kind = 14;
    } else {
        kind = 7;
    }
    submenu->hand_over_kind = kind;
    // Bit 1 wins over bit 4: a condition with both gives 1.
    const s32 present = (cond & 1) ? 1 : (cond & 4) ? 3 : 0;
    mPlib_request_main_give_from_submenu(item, kind, present, 0);
    mTG_close_window(submenu, info, 1);
}

// ---- the Wobblet's storage ----
struct haniwa_slot {
    u16 item;
    s16 state;  // 0 free, 1 show only, 2 for sale
    s32 price;
};
// The storage is kept as plain bytes and addressed as n times the size of a slot. The assertion
// stops a change to the struct from shifting or overrunning the saved slots.
static_assert(sizeof(haniwa_slot) * 4 == sizeof(Home_info::wobblet_keep), "four storage slots");

// param2 is the number of the house; outside 0 to 3 there is no home and null is returned, which
// callers have to test.
static Home_info* storage_home(Menu_info* info) {
    return info->param2 >= 0 && info->param2 < 4 ? &common_data.save.save.homes[info->param2] : nullptr;
}
// Returns a copy taken bytewise, so the byte array needs no special alignment. A change takes
// effect only after write_slot.
static haniwa_slot read_slot(Home_info* home, s32 n) {
    haniwa_slot s;
    std::memcpy(&s, home->wobblet_keep + n * sizeof(haniwa_slot), sizeof(s));
    return s;
}
static void write_slot(Home_info* home, s32 n, const haniwa_slot& s) {
    std::memcpy(home->wobblet_keep + n * sizeof(haniwa_slot), &s, sizeof(s));
}

void mTG_set_trade_cond(Submenu* submenu, Menu_info* info, s16 state, s32 price) {
    Home_info* home = storage_home(info);
    const s32 n = tag_of(submenu)->tags[0].col;
    // Without a valid home or column nothing is stored, but the tags are still reset and the sound
    // still plays. The item in the slot is never touched here.
    if (home != nullptr && n >= 0 && n < 4) {
        haniwa_slot s = read_slot(home, n);
        s.state = state;
        s.price = price;
        write_slot(home, n, s);
    }
    mTG_return_tag_init(submenu, 0, 0);
    sAdo_SysTrgStart(51);
    mHW_interrupt(submenu, 3);
}
void mTG_free_proc(Submenu* submenu, Menu_info* info) { mTG_set_trade_cond(submenu, info, 0, 0); }
void mTG_show_proc(Submenu* submenu, Menu_info* info) { mTG_set_trade_cond(submenu, info, 1, 0); }

void mTG_priceset_proc(Submenu* submenu, Menu_info* info) {
    Tag_Overlay* tag = tag_of(submenu);
    Haniwa_Overlay* hw = submenu->overlay->haniwa_ovl;
    Home_info* home = storage_home(info);
    const s32 n = tag->tags[0].col;
    // The price entry opens as a further tag, so one place in the chain must still be free.
    if (tag->sel_tag < 0 || tag->sel_tag >= mTG_TAG_NUM - 1) return;
    mTG_chg_tag_func2(submenu, info, &tag->tags[tag->sel_tag], mTG_KIND_HANIWA_PRICE);
    // The entry starts from the price stored in the slot, or from 0 when there is no valid slot.
    if (hw != nullptr) hw->price = home != nullptr && n >= 0 && n < 4 ? read_slot(home, n).price : 0;
    sAdo_SysTrgStart(51);
}

// The digit steps of the price entry, ten-thousands first.
static const s32 add_data[5] = {10000, 1000, 100, 10, 1};

// Handles one action per call, in the order of the tests: cancel before accept, accept before the
// directions. The new price lives in hw->price and reaches the storage only on accept.
void mTG_mv_priceSet(Submenu* submenu, Menu_info* info, Tag_Window* price_tag) {
    Haniwa_Overlay* hw = submenu->overlay->haniwa_ovl;
    Tag_Overlay* tag = tag_of(submenu);
    if (hw == nullptr || tag == nullptr || price_tag == nullptr) return;
    const s32 trig = submenu->overlay->trigger;
    s32 digit = price_tag->col;
    if (digit < 0) digit = 0;
    if (digit > 4) digit = 4;
    const s32 step = add_data[digit];
    if (trig & (mSM_TRIG_B | mSM_TRIG_START | 0x0080)) {
        const s32 below = tag->sel_tag > 0 ? tag->sel_tag - 1 : 0;
        // Cancelling goes back to the kind of the tag beneath, so the command list that led here
        // shows again.
        mTG_return_tag_init(submenu, tag->tags[below].kind, 1);
        sAdo_SysTrgStart(4099);
    } else if (trig & mSM_TRIG_A) {
        // A price of 0 is stored as state 0, free, so state 2 is not set from here without a
        // price.
        if (hw->price != 0) {
            mTG_set_trade_cond(submenu, info, 2, hw->price);
        } else {
            mTG_set_trade_cond(submenu, info, 0, 0);
        }
    } else if (trig & mSM_TRIG_DOWN) {
        // A step below zero stops at 0 without a sound: 300 less 1000 gives 0.
        if (hw->price - step < 0) {
            hw->price = 0;
        } else {
            hw->price -= step;
            sAdo_SysTrgStart(1062);
        }
    } else if (trig & mSM_TRIG_UP) {
        // A step past five digits stops at the highest price: 95000 plus 10000 gives 99999.
        if (hw->price + step < 100000) {
            hw->price += step;
            sAdo_SysTrgStart(1062);
        } else {
            hw->price = 99999;
        }
    } else if (trig & mSM_TRIG_LEFT) {
        if (price_tag->col > 0) {
            price_tag->col--;
            sAdo_SysTrgStart(1);
        }
    } else if (trig & mSM_TRIG_RIGHT) {
        if (price_tag->col < 4) {
            price_tag->col++;
            sAdo_SysTrgStart(1);
        }
    }
}

// Divides the change over 42 steps, rounding towards zero. A step that is a multiple of 5 is made
// one smaller in size: 420 gives 10 and then 9, -210 gives -5 and then -4, while 100 stays at 2.
// The steps therefore never add up to more than the change.
static s32 round_step(s32 d) {
    s32 step = d / 42;
    const s32 mag = step < 0 ? -step : step;
    if (mag != 0 && mag % 5 == 0) step += step < 0 ? 1 : -1;
    return step;
}

// Buys or takes the item of a storage slot. A free pocket and enough funds are both checked before
// the first change, so a refusal leaves pockets, wallet and storage as they were. mHW_interrupt
// gets a different number for each outcome: 5 without a pocket, 6 without the money, 7 on success.
void mTG_get_proc(Submenu* submenu, Menu_info* info) {
    Private_info* priv = common_data.now_private;
    Home_info* home = storage_home(info);
    Hand_Overlay* hand = submenu->overlay->hand_ovl;
    Inventory_Overlay* inv = inv_of(submenu);
    const s32 n = tag_of(submenu)->tags[0].col;
    if (priv == nullptr || home == nullptr || n < 0 || n >= 4) return;
    haniwa_slot s = read_slot(home, n);
    const s32 empty = mPr_GetPossessionItemIdxWithCond(priv, 0, 0);
    if (empty < 0) {
        mHW_interrupt(submenu, 5);
        mTG_return_tag_init(submenu, 0, 0);
        sAdo_SysTrgStart(4099);
        return;
    }
    // Funds are the wallet and every plain money bag in the pockets.
    s64 funds = priv->money;
    for (s32 i = 0; i < mPr_POCKETS_NUM; i++) {
        if ((priv->pocket_cond[i] & mSM_COND_MASK) == 0) funds += mTG_itemNo_to_amount(priv->pockets[i]);
    }
    if (funds < s.price) {
        mHW_interrupt(submenu, 6);
        mTG_return_tag_init(submenu, 0, 0);
        sAdo_SysTrgStart(4099);
        return;
    }
    const s64 old = priv->money;
    // The signed 64-bit balance may drop below zero here and is then raised by cashing in money
    // bags.
    s64 balance = old - s.price;
    static const u16 bags[4] = {0x2103, 0x2100, 0x2101, 0x2102};
    // Bags are used up in this fixed order, and only until the balance is no longer negative. With
    // 200 in the wallet and a price of 500 the balance is -300; a bag worth 1000 brings it to 700,
    // and further bags stay in the pockets.
    for (u16 bag : bags) {
        for (s32 i = 0; i < mPr_POCKETS_NUM && balance < 0; i++) {
            if (priv->pockets[i] == bag && (priv->pocket_cond[i] & mSM_COND_MASK) == 0) {
                mPr_SetPossessionItem(priv, i, 0, 0);
                balance += mTG_itemNo_to_amount(bag);
            }
        }
    }
    // Change stays in the wallet, which never holds more than it can.
    if (balance > (s64)mTG_WALLET_MAX) balance = mTG_WALLET_MAX;
    priv->money = (u32)balance;
    // `empty` was found before the bags were removed, and removing them only empties other
    // pockets, so the index still holds.
    mPr_SetPossessionItem(priv, empty, s.item, 0);
    mHW_interrupt(submenu, 7);
    mTG_return_tag_init(submenu, 0, 0);
    home->wobblet_proceeds += (u32)s.price;
    const s16 state = s.state;
    // Only the item is cleared; the slot keeps its state and price.
    s.item = 0;
    write_slot(home, n, s);
    if (state == 0) {
        sAdo_SysTrgStart(95);
        return;
    }
    // The change can also be positive, when a bag was worth more than was needed.
    const s32 d = (s32)(balance - old);
    // A change of up to 41 would give a step of 0 when divided by 42, so it is shown at once. A
    // larger one is counted up or down while the hand waits 42.
    if (d < -41 || d > 41) {
        sAdo_SysTrgStart(4178);
        if (hand != nullptr) hand->wait_timer = 42;
        if (inv != nullptr) inv->money_step = round_step(d);
    } else {
        sAdo_SysTrgStart(4176);
        if (inv != nullptr) inv->money = (s32)balance;
    }
}

// ---- opening ----
void mTG_present_open_proc(Submenu* submenu, Menu_info*) {
    Private_info* priv = common_data.now_private;
    Inventory_Overlay* inv = inv_of(submenu);
    const s32 slot = pocket(submenu);
    if (slot < 0 || inv == nullptr) return;
    mTG_return_tag_init(submenu, 0, 1);
    sAdo_SysTrgStart(1078);
    // Notes the item as collected, reading it from the pocket. The pocket's content is not altered
    // here; only the slot's state and the timer are set.
    mPr_SetItemCollectBit(priv->pockets[slot]);
    inv->slot_state[slot] = 5;
    inv->slot_timer = 48;
}

static const u16 nes_furniture[11] = {0x1DE8, 0x1DEC, 0x1DF0, 0x1DF4, 0x1DF8, 0x1DFC,
                                      0x1E00, 0x1E1C, 0x1E0C, 0x1E14, 0x1E18};

void mTG_hukubukuro_open_proc(Submenu* submenu, Menu_info* info) {
    Private_info* priv = common_data.now_private;
    Inventory_Overlay* inv = inv_of(submenu);
    const s32 slot = pocket(submenu);
    if (slot < 0 || inv == nullptr) return;
    s32 empty[3];
    s32 found = 0;
    // The search ends at the third empty pocket. The bag's own pocket still holds the bag, so it
    // does not count as one of them.
    for (s32 i = 0; i < mPr_POCKETS_NUM && found < 3; i++) {
        if (priv->pockets[i] == 0) empty[found++] = i;
    }
    if (found < 3) {
        mTG_open_warning_window(submenu, info, 9);
        return;
    }
    inv->slot_timer = 70;
    inv->slot_state[slot] = 1;
    u16 items[3] = {0, 0, 0};
    if (priv->pockets[slot] == 0x2E00) {
        // One of the three places is drawn to have an even chance of an item from 0x224C to
        // 0x2253. The remainder keeps the result within 0 to 2.
        const s32 k = (s32)(fqrand() * 3.0f) % 3;
        for (s32 j = 0; j < 3; j++) {
            // The second random number is drawn only for place k, so the other places always take
            // the list below.
            if (j == k && fqrand() <= 0.5f) {
                items[j] = (u16)(0x224C + (s32)(fqrand() * 8.0f) % 8);
                continue;
            }
            const f32 r = fqrand();
            // Lists 2, 3, 4 and 0 each get a quarter of the range.
            const s32 list = r < 0.25f ? 2 : r < 0.5f ? 3 : r < 0.75f ? 4 : 0;
            // The items chosen so far are passed along with their count j.
            mSP_SelectRandomItem_New(nullptr, &items[j], 1, items, j, list, 2, 0);
        }
    } else {
        const s32 a = (s32)(fqrand() * 11.0f) % 11;
        s32 b = (s32)(fqrand() * 10.0f) % 10;
        // Drawing from ten and stepping over a gives two different entries out of eleven: with a =
        // 4, a draw of 4 becomes 5, 9 becomes 10 and 3 stays 3.
        if (b >= a) b++;
        items[0] = 0x2A07;
        items[1] = nes_furniture[a];
        items[2] = nes_furniture[b];
    }
    for (s32 j = 0; j < 3; j++) {
        mPr_SetPossessionItem(priv, empty[j], items[j], 0);
        // The new pockets get states 2, 3 and 4 in order, next to state 1 for the bag.
        inv->slot_state[empty[j]] = (u8)(2 + j);
    }
    mTG_return_tag_init(submenu, 0, 0);
    sAdo_SysTrgStart(2);
}

void mTG_cancel_proc(Submenu* submenu, Menu_info* info) {
    Inventory_Overlay* inv = inv_of(submenu);
    if (info->menu_kind == mSM_OVL_INVENTORY) {
        // With param1 4, cancelling leaves the whole window; otherwise only the command tag goes
        // and mark mode ends.
        if (info->param1 == 4) {
            mTG_close_window(submenu, info, 1);
            return;
        }
        if (inv != nullptr) inv->mark_mode = 0;
    }
    mTG_return_tag_init(submenu, 0, 1);
    sAdo_SysTrgStart(4099);
}

// ---- the music rack ----
// The song under the music list's cursor, or -1.
static s32 cursor_song(Submenu* submenu) {
    const Music_Overlay* mu = submenu->overlay->music_ovl;
    if (mu == nullptr || tag_of(submenu) == nullptr) return -1;
    return mMU_csr_idx_2_md_idx(mu, cursor_slot(submenu));
}

void mTG_music_listen_proc(Submenu* submenu, Menu_info* info) {
    const s32 song = cursor_song(submenu);
    if (song < 0) return;
    // The song is reported under its item number, 0x2A00 plus the song, and stays in the rack.
    select_one(submenu, (u16)(0x2A00 + song), cursor_slot(submenu));
    mTG_close_window(submenu, info, 1);
}

// Moves one song from the rack into the first empty pocket; false when no
// pocket is empty.
static bool take_song_out(Private_info* priv, s32 song) {
    const s32 slot = mPr_GetPossessionItemIdx(priv, 0);
    // Leaving before the rack is changed keeps the song there when no pocket is free.
    if (slot < 0) return false;
    mMU_md_rack_set_off(song);
    mPr_SetPossessionItem(priv, slot, (u16)(0x2A00 + song), 0);
    return true;
}

void mTG_music_takeout_proc(Submenu* submenu, Menu_info* info) {
    Private_info* priv = common_data.now_private;
    const Music_Overlay* mu = submenu->overlay->music_ovl;
    const s32 song = cursor_song(submenu);
    if (priv == nullptr || mu == nullptr || song < 0) return;
    if (mPr_GetPossessionItemSum(priv, 0) == 0) {
        mTG_open_warning_window(submenu, info, 12);
        return;
    }
    bool any_marked = false;
    for (u32 bits : mu->mark_bits) any_marked |= bits != 0;
    // The marks count only if the cursor is on a marked song; on an unmarked one just that song is
    // taken out.
    if (any_marked && mMU_mark_chk(mu, song)) {
        // Every marked song, in song order, while a pocket is free.
        for (s32 n = 0; n < mMU_RACK_BITS; n++) {
            // With songs 3, 7 and 9 marked and two pockets free, 3 and 7 come out and 9 stays in
            // the rack. The window closes all the same.
            if (mMU_mark_chk(mu, n) && !take_song_out(priv, n)) break;
        }
    } else {
        take_song_out(priv, song);
    }
    mTG_close_window(submenu, info, 1);
}

