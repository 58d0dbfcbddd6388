// What the tag windows do with the hand cursor: grabbing a slot's content,
// taking one piece off a stack, making money bags, the mark sets, and the
// checks before the hand puts its item down or carries it back.
#include "m_tag_ovl.h"
#include "m_tag_mail.h"
#include "m_cpmail_ovl.h"
#include "m_cporiginal_ovl.h"
#include "m_hand_ovl.h"
#include "m_inventory_ovl.h"
#include "m_mailbox_ovl.h"
#include "m_music_ovl.h"
#include "m_haniwa_ovl.h"
#include "m_hbx_ovl.h"
#include "m_needlework_ovl.h"
#include "m_submenu_items.h"
#include "submenu_neighbours.h"

#include "camera_events/m_event.h"
#include "frame/m_common_data.h"
#include "player_records/m_pockets.h"
#include "player_records/m_private.h"
#include "sound/s_audio.h"
#include "villagers/m_quest_items.h"

#include <cstring>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"
#include "villagers/m_mail_types.h"

// Decides what may be marked, grabbed or dropped in the tag windows, and records the outcome in
// state shared with the hand and the other windows. A grab empties or hides the source slot and
// fills the hand's item or mail, with src_table, src_idx and src_page saying where the content
// came from. A drop is checked against the target window first, and an accepted one sets next_act
// to mHD_ACT_OPEN. A return tests the remembered source, falls back to an empty pocket if that no
// longer fits, and then takes the same path as a drop. Marks live as bits in the overlay that owns
// the slots, and a grab clears those of the inventory, mailbox and mail folder windows.
static Hand_Overlay* hand_of(Submenu* submenu) { return submenu->overlay->hand_ovl; }
static Inventory_Overlay* inv_of(Submenu* submenu) { return submenu->overlay->inventory_ovl; }
static Tag_Overlay* tag_of(Submenu* submenu) { return submenu->overlay->tag_ovl; }

s32 mTG_itemNo_to_amount(u16 item) { return (s32)mSM_money_bag_amount(item); }

// ---- marks ----
enum { SET_NONE, SET_POCKET_FIELD, SET_POCKET_ROOM, SET_POCKET_SELL, SET_MAIL_DUMP, SET_MAIL_SEND, SET_MAIL_MAILBOX,
       SET_MAIL_CPMAIL, SET_MAILBOX, SET_CPMAIL, SET_MUSIC, SET_DESIGN_OWN, SET_DESIGN_CARD };

// Maps the open window, its param1 and the table under the cursor to one mark set. SET_NONE makes
// mTG_mark_mainX refuse every operation. For a plain inventory (param1 0) the field type decides
// as well: pockets can be marked in types 0 and 1, letters in types 0 and 3.
static s32 mark_set(Menu_info* info, s32 table) {
    const s32 ft = common_data.field_type;
    switch (info->menu_kind) {
        case mSM_OVL_INVENTORY:
            if (info->param1 == 0 && table == mTG_TABLE_ITEM) return ft == 0 ? SET_POCKET_FIELD : ft == 1 ? SET_POCKET_ROOM : SET_NONE;
            if (info->param1 == 0 && table == mTG_TABLE_MAIL) return ft == 0 ? SET_MAIL_DUMP : ft == 3 ? SET_MAIL_SEND : SET_NONE;
            if (info->param1 == 1 && table == mTG_TABLE_MAIL) return SET_MAIL_DUMP;
            if (info->param1 == 5 && table == mTG_TABLE_ITEM) return SET_POCKET_SELL;
            if (info->param1 == 7 && table == mTG_TABLE_MAIL) return SET_MAIL_SEND;
            return SET_NONE;
        case mSM_OVL_MAILBOX:
            return table == mTG_TABLE_MAIL ? SET_MAIL_MAILBOX : table == mTG_TABLE_MBOX ? SET_MAILBOX : SET_NONE;
        case mSM_OVL_CPMAIL:
            return table == mTG_TABLE_MAIL ? SET_MAIL_CPMAIL : table == mTG_TABLE_CPMAIL ? SET_CPMAIL : SET_NONE;
        // The music window gives its set whatever the table is, unlike the other windows.
        case mSM_OVL_MUSIC: return SET_MUSIC;
        // The card designs' screen marks the own and the card designs that
        // the exchange swaps in pairs.
        case mSM_OVL_CPORIGINAL:
            return table == mTG_TABLE_CPORIGINAL_NW ? SET_DESIGN_OWN : table == mTG_TABLE_CPORIGINAL ? SET_DESIGN_CARD
                                                                                                       : SET_NONE;
        default: return SET_NONE;
    }
}

// Tells whether a pocket item may get a mark in the given set. It guards setting and toggling
// only, so a mark that is already there can still be cleared after the item stops qualifying.
static bool pocket_markable(s32 set, u16 item, u8 cond) {
    if (item == 0) return false;
    // The sell set returns before the condition test below, so an item's condition bits don't keep
    // it from being marked for sale. Money is refused, and turnips are refused while weekday is 0.
    if (set == SET_POCKET_SELL) {
        if (item >= 0x2523 && item <= 0x2530) return false;
        if (mSM_item_is_cat(item, mSM_CAT_MONEY)) return false;
        if (common_data.time.now_time.weekday == 0 && mSM_item_is_cat(item, mSM_CAT_TURNIP)) return false;
        return true;
    }
    // From here on only the field and room sets remain. Any condition bit within the mask rules
    // the item out.
    if ((cond & mSM_COND_MASK) != 0) return false;
    if (item >= 0x2523 && item <= 0x2530) return false;
    if (item >= 0x2244 && item <= 0x224B) return false;
    if (mSM_item_is_cat(item, mSM_CAT_FISH) || mSM_item_is_cat(item, mSM_CAT_INSECT)) return false;
    if (set == SET_POCKET_FIELD) {
        if (item == 0x251E) return false;
        // Plants stay unmarkable in the field set for as long as the first job check holds.
        if (mEv_CheckFirstJob() && mSM_item_is_cat(item, mSM_CAT_PLANT)) return false;
    } else {
        if (mSM_item_kind(item) == 1 || mSM_item_kind(item) == 3) return false;
        if (item >= 0x2204 && item <= 0x222B) return false;
        if (item >= 0x2400 && item <= 0x24FE) return false;
    }
    return true;
}

// Applies each set's rule on letter types. A null pointer or a free slot is refused first, so
// callers may pass an empty slot. The dump and mailbox sets also refuse a letter that still has a
// present attached, while the folder sets only exclude type 1.
static bool mail_markable(s32 set, const Mail* m, Menu_info* info) {
    if (m == nullptr || m->type == mMl_TYPE_FREE) return false;
    switch (set) {
        case SET_MAIL_DUMP: case SET_MAIL_MAILBOX:
            return (m->type == 2 || m->type == 4) && m->present == 0;
        case SET_MAIL_CPMAIL: case SET_MAILBOX: case SET_CPMAIL: return m->type != 1;
        case SET_MAIL_SEND: return info->param1 == 7 && m->type == 1;
        default: return false;
    }
}

// Carries out one mark operation: 1 sets, 2 clears, 3 toggles, 4 clears the whole set, and 0 only
// reads. It returns 1 when the operation was allowed, and *result then holds the slot's mark as it
// is afterwards. On a 0 return neither the marks nor *result have been touched, so a caller must
// check the return value before using the result.
s32 mTG_mark_mainX(Submenu* submenu, Menu_info* info, s32 table, s32 slot, s32 op, s32* result) {
    if (info == nullptr || submenu->overlay == nullptr || op < 0 || op > 4) return 0;
    const s32 set = mark_set(info, table);
    if (set == SET_NONE) return 0;
    Submenu_Overlay* ovl = submenu->overlay;
    Inventory_Overlay* inv = inv_of(submenu);
    // May be null. The pocket and letter sets check it before use, and the other sets don't need
    // it.
    Private_info* priv = common_data.now_private;
    // Where the set's bits live, and whether a set or toggle may mark the slot.
    u16* bits16 = nullptr;
    u32* bits32 = nullptr;
    // The slot's bit in the set's word, and how many slots the set has.
    s32 bit = slot, limit = 0;
    bool markable = false;
    switch (set) {
        case SET_POCKET_FIELD: case SET_POCKET_ROOM: case SET_POCKET_SELL:
            if (inv == nullptr || priv == nullptr) return 0;
            bits16 = &inv->mark_bits;
            limit = mPr_POCKETS_NUM;
            markable = slot >= 0 && slot < limit && pocket_markable(set, priv->pockets[slot], priv->pocket_cond[slot]);
            break;
        case SET_MAIL_DUMP: case SET_MAIL_SEND: case SET_MAIL_MAILBOX: case SET_MAIL_CPMAIL:
            if (inv == nullptr || priv == nullptr) return 0;
            // Points straight at the inventory's letter marks so that the common write at the end
            // reaches them. All four sets of carried letters share this one word, whichever window
            // is open.
            bits16 = reinterpret_cast<u16*>(&inv->mark_mail_bits);
            limit = MAIL_BOX_NUM;
            markable = slot >= 0 && slot < limit && mail_markable(set, &priv->mailbox[slot], info);
            break;
        case SET_MAILBOX: {
            Mailbox_Overlay* mb = ovl->mailbox_ovl;
            Home_info* home = common_data.now_home;
            if (mb == nullptr) return 0;
            bits16 = &mb->marks;
            limit = MAIL_BOX_NUM;
            // Without a home the slot is not markable, but existing marks can still be read or
            // cleared.
            markable = home != nullptr && slot >= 0 && slot < limit && mail_markable(set, &home->mailbox[slot], info);
            break;
        }
        case SET_CPMAIL: {
            Cpmail_Overlay* cm = ovl->cpmail_ovl;
            if (cm == nullptr) return 0;
            bits32 = &cm->marks;
            limit = mCM_FOLDER_MAIL_NUM;
            markable = slot >= 0 && slot < limit && mail_markable(set, mCM_folder_mail(cm, slot), info);
            break;
        }
        case SET_MUSIC: {
            // The music set has a bit per song; every operation needs the
            // slot's song to be in the rack.
            Music_Overlay* mu = ovl->music_ovl;
            if (mu == nullptr) return 0;
            // The tag's slot is turned into a song number, and that number picks the word and the
            // bit. Song 37, for example, uses bit 5 of mark_bits[1].
            const s32 song = mMU_csr_idx_2_md_idx(mu, slot);
            if (song < 0 || !mMU_md_rack_get(song)) return 0;
            bits32 = &mu->mark_bits[song / 32];
            bit = song % 32;
            limit = 32;
            markable = true;
            break;
        }
        case SET_DESIGN_OWN: {
            Needlework_Overlay* nw = ovl->needlework_ovl;
            if (nw == nullptr) return 0;
            bits16 = &nw->mark_bits;
            limit = mNW_ORIGINAL_NUM;
            // Designs have no rule of their own, so any slot that passes the range check below can
            // be marked.
            markable = true;
            break;
        }
        case SET_DESIGN_CARD: {
            Cporiginal_Overlay* co = ovl->cporiginal_ovl;
            if (co == nullptr) return 0;
            bits16 = &co->marks;
            limit = mCO_FOLDER_DESIGN_NUM;
            markable = true;
            break;
        }
        default: return 0;
    }
    // Applies to every operation, even clearing the whole set, and keeps the shift below within
    // the word. A caller that wants to clear everything must still pass a valid slot.
    if (bit < 0 || bit >= limit) return 0;
    // Only operations that could add a mark need a markable slot. Toggling is refused as a whole,
    // even where it would have removed a mark.
    if ((op == 1 || op == 3) && !markable) return 0;
    // Exactly one of the two pointers is set by now. The value is widened to 32 bits so that one
    // switch serves both word sizes.
    u32 bits = bits16 != nullptr ? *bits16 : *bits32;
    const u32 mask = 1u << bit;
    switch (op) {
        case 1: bits |= mask; break;
        case 2: bits &= ~mask; break;
        case 3: bits ^= mask; break;
        case 4: bits = 0; break;
        default: break;
    }
    if (bits16 != nullptr) {
        *bits16 = static_cast<u16>(bits);
    } else if (set == SET_MUSIC && op == 4) {
        // Clearing the music set clears every song's mark.
        std::memset(ovl->music_ovl->mark_bits, 0, sizeof(ovl->music_ovl->mark_bits));
    } else {
        *bits32 = bits;
    }
    if (result != nullptr) *result = (bits & mask) != 0;
    return 1;
}

// Runs the operation on the slot under the base tag, tags[0], even when another tag window is the
// selected one.
s32 mTG_mark_main(Submenu* submenu, Menu_info* info, s32 op, s32* result) {
    Tag_Overlay* tag = tag_of(submenu);
    if (tag == nullptr) return 0;
    return mTG_mark_mainX(submenu, info, tag->tags[0].table, mTG_get_table_idx(&tag->tags[0]), op, result);
}

// Drops the marks of the open window together with those of the carried letters shown beside it.
// Grabbing changes the slots' contents, and a mark is tied to a slot number, so one left behind
// would apply to whatever lands there next. Music and design marks are not touched here.
void mTG_mark_main_CLR(Submenu* submenu, Menu_info* info) {
    if (info == nullptr || submenu->overlay == nullptr) return;
    Inventory_Overlay* inv = inv_of(submenu);
    switch (info->menu_kind) {
        case mSM_OVL_INVENTORY:
            if (inv != nullptr) {
                inv->mark_bits = 0;
                inv->mark_mail_bits = 0;
            }
            break;
        case mSM_OVL_MAILBOX:
            if (inv != nullptr) inv->mark_mail_bits = 0;
            if (submenu->overlay->mailbox_ovl != nullptr) submenu->overlay->mailbox_ovl->marks = 0;
            break;
        case mSM_OVL_CPMAIL:
            if (inv != nullptr) inv->mark_mail_bits = 0;
            if (submenu->overlay->cpmail_ovl != nullptr) submenu->overlay->cpmail_ovl->marks = 0;
            break;
        default: break;
    }
}

// ---- grabbing ----
static void close_to_name_tag(Submenu* submenu) { mTG_return_tag_init(submenu, 0, 0); }

// Moves one slot's content into the hand. A non-null mail takes the whole letter, otherwise *src
// is taken as an item. The source is emptied through the pointer, so a caller that passes a local
// copy must write it back itself.
static void catch_item_from_table(Submenu* submenu, Mail* mail, u16* src, s32 cond, s32 table, s32 slot) {
    Hand_Overlay* hand = hand_of(submenu);
    Private_info* priv = common_data.now_private;
    if (hand == nullptr) return;
    // Equipment isn't put into the hand here. The code only requests the player's change and sets
    // a wait of 16, leaving the hand's item and source fields as they were.
    if (table == mTG_TABLE_PLAYER) {
        hand->wait_timer = 16;
        submenu->overlay->pl_change_req = 1;
    } else {
        hand->next_act = mHD_ACT_CATCH;
        hand->src_table = (u8)table;
        hand->src_idx = (u8)slot;
        hand->src_page = 0;
        if (table == mTG_TABLE_CPMAIL && submenu->overlay->cpmail_ovl != nullptr) {
            // A letter carried back after the folder changed goes home to its own folder.
            hand->src_page = submenu->overlay->cpmail_ovl->folder;
        }
        if (mail != nullptr) {
            // The letter must be copied before it is cleared, since the source slot is its only
            // other holder.
            mMl_copy_mail(&hand->mail, mail);
            mMl_clear_mail(mail);
        } else if (src != nullptr) {
            // The item has to be read before the switch, because several cases wipe the slot that
            // src points to.
            hand->item = *src;
            hand->item_cond = cond;
            switch (table) {
                // A design stays in its slot, hidden while the hand holds its image.
                case mTG_TABLE_NEEDLEWORK: case mTG_TABLE_CPORIGINAL_NW: mNW_on_hide_flg(submenu, slot); break;
                case mTG_TABLE_CPORIGINAL: {
                    const s32 folder = mCO_top_folder(submenu);
                    hand->src_page = (u8)folder;
                    mCO_on_hide_flg(submenu, folder, slot);
                    break;
                }
                case mTG_TABLE_ITEM:
                    // Pockets are emptied through mPr_SetPossessionItem, which is given a zero
                    // condition along with the empty item, so the old condition doesn't stay
                    // behind for the next item in that slot.
                    if (priv != nullptr) mPr_SetPossessionItem(priv, slot, 0, 0);
                    break;
                // Clears whatever the caller pointed at: a letter's present field, the storage
                // copy, or a local image number, where the write has no lasting effect.
                default: *src = 0; break;
            }
        }
    }
    close_to_name_tag(submenu);
    sAdo_SysTrgStart(51);
}

// Grabs what the cursor is on. The table comes from the selected tag, but the slot always comes
// from the base tag. Each case sets either mail or src, and everything after the switch treats the
// sources alike. Nothing is changed if the slot turns out to be empty.
void mTG_catch_proc(Submenu* submenu, Menu_info* info) {
    Tag_Overlay* tag = tag_of(submenu);
    Private_info* priv = common_data.now_private;
    if (tag == nullptr || priv == nullptr) return;
    const s32 table = tag->tags[tag->sel_tag].table;
    const s32 slot = mTG_get_table_idx(&tag->tags[0]);
    Mail* mail = nullptr;
    u16* src = nullptr;
    u16 image = 0;
    s32 cond = 0;
    u8* storage = nullptr;
    mHW_slot stored{};
    switch (table) {
        case mTG_TABLE_ITEM:
            if (slot >= mPr_POCKETS_NUM) return;
            src = &priv->pockets[slot];
            cond = priv->pocket_cond[slot] & mSM_COND_MASK;
            // Tells the quest code about the grab while the item is still in its pocket.
            if (*src != 0) mQst_CheckGrabItem(*src, slot);
            break;
        case mTG_TABLE_MAIL: case mTG_TABLE_MBOX: case mTG_TABLE_CPMAIL: {
            Mail* m = tag->get_mail_pointer_proc(submenu, nullptr);
            if (m == nullptr || m->type == mMl_TYPE_FREE) return;
            mail = m;
            // Outside the mailbox and folder windows, grabbing a letter with a present takes the
            // present first. Setting mail to null is what sends catch_item_from_table down its
            // item branch. If somebody else's present finds no empty pocket, mail stays set and
            // the whole letter is taken with the present inside.
            if (tag->sel_tag == 0 && info->menu_kind != mSM_OVL_MAILBOX && info->menu_kind != mSM_OVL_CPMAIL &&
                m->present != 0) {
                if (mMl_check_set_present_myself(m)) {
                    src = &m->present;
                    mail = nullptr;
                } else if (mPr_GetPossessionItemIdx(priv, 0) != -1) {
                    src = &m->present;
                    cond = mSM_COND_PRESENT;
                    mail = nullptr;
                }
            }
            break;
        }
        // Money has no slot to empty. The bag is paid for from the wallet, and mTG_make_money_sack
        // does its own mark clearing and tag closing, so the common steps below are skipped.
        case mTG_TABLE_MONEY: mTG_make_money_sack(submenu, info, 0x2103); return;
        case mTG_TABLE_PLAYER: src = &priv->equip; break;
        case mTG_TABLE_HANIWA: {
            // The storage slot of the tag's column in the house the window shows.
            const s32 house = info->param2, col = tag->tags[0].col;
            if (house < 0 || house >= 4 || col < 0 || col >= 4) return;
            storage = common_data.save.save.homes[house].wobblet_keep + col * sizeof(mHW_slot);
            // The house keeps its storage as raw bytes, so the slot is worked on as a local copy.
            // Column 2 starts two mHW_slot sizes into wobblet_keep.
            std::memcpy(&stored, storage, sizeof(stored));
            src = &stored.item;
            break;
        }
        case mTG_TABLE_NEEDLEWORK: case mTG_TABLE_CPORIGINAL_NW:
            if (slot >= mNW_ORIGINAL_NUM) return;
            // A design is grabbed as an item number made from its slot, held in a local. The
            // design data isn't moved.
            image = (u16)(mSM_ITEM_OWN_DESIGN + slot);
            src = &image;
            break;
        case mTG_TABLE_CPORIGINAL:
            if (slot >= mCO_FOLDER_DESIGN_NUM) return;
            // The folder is part of the number, so the same slot in two folders gives two
            // different items. Slot 3 of folder 2 is the first card design plus 2 *
            // mCO_FOLDER_DESIGN_NUM + 3.
            image = (u16)(mSM_ITEM_CARD_DESIGN + mCO_top_folder(submenu) * mCO_FOLDER_DESIGN_NUM + slot);
            src = &image;
            break;
        case mTG_TABLE_HBX: case mTG_TABLE_CARD:
            if (slot >= mGB_IMAGE_NUM) return;
            image = (u16)(mGB_IMAGE_FIRST + slot);
            src = &image;
            break;
        default: return;
    }
    // An empty slot ends the grab before the marks are cleared.
    if (mail == nullptr && (src == nullptr || *src == 0)) return;
    mTG_mark_main_CLR(submenu, info);
    Hand_Overlay* hand = hand_of(submenu);
    if (hand != nullptr) {
        // Set for every grab, so values from an earlier storage item can't cling to the next one.
        // Other items get state 1 and price 0.
        hand->haniwa_state = storage != nullptr ? stored.state : 1;
        hand->haniwa_price = storage != nullptr ? stored.price : 0;
    }
    // This has to run before the storage copy is written back, because it is what zeroes
    // stored.item.
    catch_item_from_table(submenu, mail, src, cond, table, slot);
    // A grabbed storage slot is left empty; its trade state and price go
    // with the item.
    if (storage != nullptr) std::memcpy(storage, &stored, sizeof(stored));
    close_to_name_tag(submenu);
}

// The present of a letter into the hand: the player's own present comes
// plain, one sent by somebody else stays wrapped and needs an empty pocket.
void mTG_present_proc(Submenu* submenu, Menu_info* info) {
    Tag_Overlay* tag = tag_of(submenu);
    Private_info* priv = common_data.now_private;
    if (tag == nullptr || priv == nullptr) return;
    // The letter itself stays in its slot, and only its present field is emptied by the grab.
    Mail* m = tag->get_mail_pointer_proc(submenu, nullptr);
    if (m == nullptr || m->type == mMl_TYPE_FREE || m->present == 0) return;
    const bool own = mMl_check_set_present_myself(m) != 0;
    // Checked before anything is changed, so a refused grab costs neither the marks nor the
    // present.
    if (!own && mPr_GetPossessionItemIdx(priv, 0) == -1) {
        mTG_open_warning_window(submenu, info, 1);
        return;
    }
    mTG_mark_main_CLR(submenu, info);
    Hand_Overlay* hand = hand_of(submenu);
    if (hand != nullptr) {
        hand->haniwa_state = 1;
        hand->haniwa_price = 0;
    }
    catch_item_from_table(submenu, nullptr, &m->present, own ? 0 : mSM_COND_PRESENT, mTG_TABLE_MAIL,
                          mTG_get_table_idx(&tag->tags[0]));
}

// Takes one piece off a pocket stack and leaves the rest in place. The source is recorded as that
// pocket, so a returned piece can join the stack again through stacks_join.
void mTG_1catch_proc(Submenu* submenu, Menu_info* info) {
    Tag_Overlay* tag = tag_of(submenu);
    Private_info* priv = common_data.now_private;
    Hand_Overlay* hand = hand_of(submenu);
    if (tag == nullptr || priv == nullptr || hand == nullptr) return;
    const s32 slot = mTG_get_table_idx(&tag->tags[0]);
    if (slot >= mPr_POCKETS_NUM) return;
    mTG_mark_main_CLR(submenu, info);
    const u16 d = priv->pockets[slot];
    u16 one, rest;
    if (mSM_item_is_glimmet(d)) {
        // The piece in the hand is a fixed item, and lowering the number by one takes a single
        // glimmet off the stack.
        one = 0x2D30;
        rest = (u16)(d - 1);
    } else if (mSM_item_is_paper(d)) {
        // The low six bits are the design, and each step of 0x40 is one sheet. Taking one from
        // 0x2085 puts 0x2005 in the hand and leaves 0x2045 in the pocket.
        one = (u16)(0x2000 + (d % 0x40));
        rest = (u16)(d - 0x40);
    } else if (mSM_item_is_ticket(d) && mSM_ticket_count(d) > 1) {
        // Masking with 0x78 clears the low three bits, which hold the count, and keeps the bits
        // above them. From 0x2C0A the hand gets 0x2C08 and the pocket keeps 0x2C09. A single
        // ticket fails the count test and isn't split.
        one = (u16)(0x2C00 + (d & 0x78));
        rest = (u16)(d - 1);
    } else {
        // Only stacks split.
        return;
    }
    // Only the item number is written. The pocket's condition stays, and the piece in the hand
    // gets the same one.
    priv->pockets[slot] = rest;
    hand->next_act = mHD_ACT_CATCH;
    hand->item = one;
    hand->item_cond = priv->pocket_cond[slot] & mSM_COND_MASK;
    hand->src_table = mTG_TABLE_ITEM;
    hand->src_idx = (u8)slot;
    hand->src_page = 0;
    close_to_name_tag(submenu);
    tag->init_item_win_proc(submenu);
    sAdo_SysTrgStart(51);
}

// Does nothing unless the base tag is on the player, so the call can't grab from another table.
void mTG_tag_remove_proc(Submenu* submenu, Menu_info* info) {
    Tag_Overlay* tag = tag_of(submenu);
    if (tag != nullptr && tag->tags[0].table == mTG_TABLE_PLAYER) mTG_catch_proc(submenu, info);
}

// Turns wallet money into a bag in the hand. It returns 0 and changes nothing if the wallet holds
// less than the bag's amount, which also keeps the unsigned subtraction from wrapping.
s32 mTG_make_money_sack(Submenu* submenu, Menu_info* info, u16 bag) {
    Private_info* priv = common_data.now_private;
    Hand_Overlay* hand = hand_of(submenu);
    const s32 a = mTG_itemNo_to_amount(bag);
    if (priv == nullptr || hand == nullptr || (s32)priv->money < a) return 0;
    priv->money -= (u32)a;
    hand->next_act = mHD_ACT_CATCH;
    hand->item = bag;
    hand->item_cond = 0;
    hand->wait_timer = 42;
    hand->src_table = mTG_TABLE_MONEY;
    hand->src_idx = 0;
    hand->src_page = 0;
    mTG_mark_main_CLR(submenu, info);
    close_to_name_tag(submenu);
    Inventory_Overlay* inv = inv_of(submenu);
    // Spreads the amount over the same 42 as wait_timer. The division drops the remainder: an
    // amount of 1000 would give -23, which adds up to 966. The wallet itself has already been
    // reduced in full.
    if (inv != nullptr) inv->money_step = -(a / 42);
    sAdo_SysTrgStart(4178);
    return 1;
}

// ---- dropping and returning ----
void mTG_open_warning_window(Submenu* submenu, Menu_info* info, s32 kind) {
    mSM_open_submenu(submenu, mSM_OVL_WARNING, kind, 0);
    info->proc_status = mSM_OVL_PROC_WAIT;
    info->next_proc_status = mSM_OVL_PROC_WAIT;
    mTG_return_tag_init(submenu, 0, 0);
    sAdo_SysTrgStart(4099);
}

// Tells whether an item may be attached to a letter as its present. Any condition bit refuses it.
// Item 0 passes, so callers have to rule out an empty hand themselves.
s32 mTG_check_item_on_mail(u16 item, u32 cond) {
    if (cond != 0) return 0;
    if ((item >= 0x2523 && item <= 0x2530) || item == mSM_ITEM_STING_CURE) return 0;
    if (mSM_item_is_cat(item, mSM_CAT_FISH) || mSM_item_is_cat(item, mSM_CAT_INSECT) ||
        mSM_item_is_cat(item, mSM_CAT_TURNIP)) {
        return 0;
    }
    return 1;
}

static bool wallet_takes(u16 item) {
    Private_info* priv = common_data.now_private;
    // Added in 64 bits so that a nearly full wallet can't wrap round and pass the test. A sum of
    // exactly mTG_WALLET_MAX is still accepted.
    const u64 sum = (u64)(priv != nullptr ? priv->money : 0) + (u64)mTG_itemNo_to_amount(item);
    return sum <= mTG_WALLET_MAX;
}

// Checks whether the target window accepts what the hand holds before letting it go. On a refusal
// it opens a warning or plays a sound, and the hand keeps its content.
void mTG_drop_item(Submenu* submenu, Menu_info* info, Tag_Window* tag) {
    Hand_Overlay* hand = hand_of(submenu);
    Private_info* priv = common_data.now_private;
    if (hand == nullptr) return;
    switch (tag->table) {
        case mTG_TABLE_MAIL: case mTG_TABLE_MBOX: case mTG_TABLE_CPMAIL: {
            // A held letter is passed on without the present checks, which concern only an item
            // dropped onto a letter.
            if (hand->mail.type != mMl_TYPE_FREE) {
                mTG_hand_drop_item(submenu, tag);
                return;
            }
            Mail* m = mTG_get_mail_pointer(submenu, nullptr);
            // An item can only go onto an existing letter, so an empty letter slot ignores it.
            if (m == nullptr || m->type == mMl_TYPE_FREE || hand->item == 0) return;
            const u32 cond = (u32)hand->item_cond;
            if (!mTG_check_item_on_mail(hand->item, cond)) {
                // The condition is looked at before the item, and bits 1 to 3 before bit 0, so a
                // condition of 3 gives warning 4 and not 10. Fish, insects and turnips without a
                // condition keep the general warning 3.
                s32 warning = 3;
                if (cond & 0xE) {
                    warning = 4;
                } else if (cond & 1) {
                    warning = 10;
                } else if (hand->item >= 0x2523 && hand->item <= 0x252F) {
                    warning = 18;
                } else if (hand->item == 0x2530 || hand->item == mSM_ITEM_STING_CURE) {
                    warning = 23;
                }
                mTG_open_warning_window(submenu, info, warning);
                tag_of(submenu)->init_item_win_proc(submenu);
                return;
            }
            // The letter already carries somebody else's present, which needs an empty pocket just
            // as it does in mTG_present_proc.
            if (!mMl_check_set_present_myself(m) && m->present != 0 && priv != nullptr &&
                mPr_GetPossessionItemIdx(priv, 0) == -1) {
                mTG_open_warning_window(submenu, info, 1);
                tag_of(submenu)->init_item_win_proc(submenu);
                return;
            }
            // With param1 13, item 0x251E may neither replace a present nor be replaced by one. It
            // can still go onto a letter that has none.
            if (info->menu_kind == mSM_OVL_INVENTORY && info->param1 == 13 &&
                ((hand->item == 0x251E && m->present != 0) || m->present == 0x251E)) {
                sAdo_SysTrgStart(4106);
                return;
            }
            mTG_hand_drop_item(submenu, tag);
            return;
        }
        case mTG_TABLE_MONEY:
            if (wallet_takes(hand->item)) {
                // The bag goes into the wallet, so the hand is only told to open, without the
                // steps of mTG_hand_drop_item.
                hand->next_act = mHD_ACT_OPEN;
            } else {
                mTG_open_warning_window(submenu, info, 2);
            }
            return;
        case mTG_TABLE_HBX: case mTG_TABLE_CARD:
            // These images can't be rearranged. One taken from slot 3 is refused on slot 4 and
            // accepted on slot 3.
            if (mTG_get_table_idx(tag) != hand->src_idx) {
                sAdo_SysTrgStart(4106);
            } else {
                mTG_hand_drop_item(submenu, tag);
            }
            return;
        default: mTG_hand_drop_item(submenu, tag); return;
    }
}

// Makes the hand let go, both for a drop and for a return. It acts only in the two states tested
// here, and a call during any other hand movement is ignored.
void mTG_hand_drop_item(Submenu* submenu, Tag_Window* tag) {
    Hand_Overlay* hand = hand_of(submenu);
    if (hand == nullptr) return;
    if (hand->act == mHD_ACT_SASU) {
        hand->act = mHD_ACT_OPEN;
        hand->next_act = mHD_ACT_OPEN;
        return;
    }
    if (hand->act != mHD_ACT_HOLD) return;
    hand->next_act = mHD_ACT_OPEN;
    tag_of(submenu)->init_item_win_proc(submenu);
    // On a return the tag may be over some other window, so the effects below must follow the
    // source table and not the one under the cursor.
    const s32 table = hand->returning == 1 ? hand->src_table : tag->table;
    if (table == mTG_TABLE_NEEDLEWORK) {
        mNW_clear_mark_flg(submenu);
        return;
    }
    if (table != mTG_TABLE_PLAYER) return;
    // Dropped on the player, the item's category decides which change is requested: 2 for clothes
    // and the sting cure, 1 for tools, 3 for food and turnips. Other items request none.
    const u16 item = hand->item;
    Submenu_Overlay* ovl = submenu->overlay;
    const s32 cat = mSM_item_category(item);
    if (item == mSM_ITEM_STING_CURE || cat == mSM_CAT_CLOTH) {
        ovl->pl_change_req = 2;
        sAdo_SysTrgStart(284);
    } else if (cat == mSM_CAT_TOOL) {
        ovl->pl_change_req = 1;
        sAdo_SysTrgStart(94);
    } else if (cat == mSM_CAT_FOOD || cat == mSM_CAT_TURNIP) {
        mTG_island_check_fruit_eat(item);
        ovl->pl_change_req = 3;
    }
}

void mTG_drop_proc(Submenu* submenu, Menu_info* info) {
    Tag_Overlay* tag = tag_of(submenu);
    // The selected window is picked out before the tags are reset, so the drop goes to the one
    // selected at the time of the call.
    Tag_Window* top = &tag->tags[tag->sel_tag];
    mTG_return_tag_init(submenu, 0, 0);
    mTG_drop_item(submenu, info, top);
}

// Whether two stacks join into one pocket.
static bool stacks_join(u16 a, u16 b) {
    // Tickets join only within the same month and up to five in all: 3 and 2 join, 3 and 3 don't.
    if (mSM_item_is_ticket(a) && mSM_item_is_ticket(b)) {
        return mSM_ticket_month(a) == mSM_ticket_month(b) && mSM_ticket_count(a) + mSM_ticket_count(b) <= 5;
    }
    if (mSM_item_is_glimmet(a) && mSM_item_is_glimmet(b)) return mSM_glimmet_count(a) + mSM_glimmet_count(b) <= 5;
    if (mSM_item_is_paper(a) && mSM_item_is_paper(b)) {
        return mSM_paper_design(a) == mSM_paper_design(b) && mSM_paper_sheets(a) + mSM_paper_sheets(b) <= 4;
    }
    return false;
}

// Carries the hand's content back to where it was grabbed. The source may have changed since then,
// so r records whether it can still take the content.
void mTG_hand_return_item(Submenu* submenu, Tag_Window* tag) {
    Hand_Overlay* hand = hand_of(submenu);
    Private_info* priv = common_data.now_private;
    if (hand == nullptr || priv == nullptr) return;
    const u16 h = hand->item;
    const s32 s = hand->src_table;
    bool r = false;
    switch (s) {
        case mTG_TABLE_ITEM: {
            if (hand->src_idx >= mPr_POCKETS_NUM) break;
            const u16 now = priv->pockets[hand->src_idx];
            // The pocket must be empty or hold a stack that the item can join. A condition on
            // either side prevents joining, since one pocket has only one condition for everything
            // in it.
            r = now == 0 || (hand->item_cond == 0 && (priv->pocket_cond[hand->src_idx] & mSM_COND_MASK) == 0 &&
                             stacks_join(h, now));
            break;
        }
        case mTG_TABLE_MAIL: case mTG_TABLE_MBOX: case mTG_TABLE_CPMAIL: {
            Mail* src = mTG_get_mail_pointer(submenu, hand);
            // A free source slot can only take back a letter. If a letter is there, the content
            // can only go back as its present, under the same rules as a drop.
            if (src != nullptr && src->type == mMl_TYPE_FREE) {
                r = hand->mail.type != mMl_TYPE_FREE;
            } else {
                r = h != 0 && mTG_check_item_on_mail(h, (u32)hand->item_cond);
            }
            break;
        }
        // The wallet is tested again because money may have been added since the bag was made.
        case mTG_TABLE_MONEY: r = mSM_item_is_cat(h, mSM_CAT_MONEY) && hand->item_cond == 0 && wallet_takes(h); break;
        case mTG_TABLE_PLAYER: r = mSM_item_is_cat(h, mSM_CAT_TOOL) && hand->item_cond == 0; break;
        case mTG_TABLE_HANIWA: case mTG_TABLE_NEEDLEWORK: case mTG_TABLE_CPORIGINAL: case mTG_TABLE_CPORIGINAL_NW:
        case mTG_TABLE_HBX: case mTG_TABLE_HBX_NW: case mTG_TABLE_CARD: case mTG_TABLE_CARD_NW:
            r = true;
            break;
        default: break;
    }
    // The source no longer fits, so an item is sent to an empty pocket by rewriting the hand's
    // source fields. Without an empty pocket, or with only a letter in the hand, the hand keeps
    // what it has.
    if (!r) {
        if (h == 0) return;
        const s32 empty = mPr_GetPossessionItemIdx(priv, 0);
        if (empty < 0) return;
        hand->src_table = mTG_TABLE_ITEM;
        hand->src_idx = (u8)empty;
        hand->src_page = 0;
    }
    // Must be set before the call, which reads it to choose between the source table and the tag's
    // table.
    hand->returning = 1;
    mTG_hand_drop_item(submenu, tag);
}
