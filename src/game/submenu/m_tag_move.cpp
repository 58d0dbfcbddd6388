// The tag windows' frame: the hand's timers, closing and re-deciding, the
// growth of tags, the menu buttons while only the item name tag is open, the
// rows of a command tag, the delayed throw-away or opening of a slot, the
// cursor steps within and between the slot tables, and the touch requests.
#include "m_tag_ovl.h"
#include "m_tag_catalog.h"
#include "m_cpmail_ovl.h"
#include "m_cporiginal_ovl.h"
#include "m_mailbox_ovl.h"
#include "m_music_ovl.h"
#include "m_tag_mail.h"
#include "m_hand_ovl.h"
#include "m_inventory_ovl.h"
#include "m_submenu_items.h"

#include "field/m_field_conv.h"
#include "frame/m_common_data.h"
#include "player_records/m_pockets.h"
#include "player_records/m_private.h"
#include "services/m_controller.h"
#include "sound/s_audio.h"
#include "villagers/m_quest_reserve.h"
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

// Runs the tag windows for one frame and turns buttons and touches into commands or cursor steps.
// mTG_move_func is the entry: it serves a waiting or busy hand and closing tags first, and passes
// other frames to mTG_normal_move, which feeds an open command tag, a running throw-away timer, or
// the cursor code of the current menu. The cursor is a table, a column and a row in a tag window;
// a step is tried inside its table first and then handed to the function for the neighbouring
// tables. Touches are left in shared variables and used up when the matching step runs.
enum {
    // This mask holds several bits, and any one of them cancels.
    TRIG_CANCEL = 0x5080,
    TRIG_DECIDE = 0x8000,
    TRIG_GRAB = 0x0020,
    TRIG_PAGE = 0x0010,
    TRIG_MARK = 0x0040,
    // The two row bits lie in the low four bits, which mTG_move_cursol_base reads as cursor steps.
    // A command tag and the cursor never read them in the same frame, since mTG_normal_move picks
    // one of the two.
    TRIG_ROW_UP = 0x0008,
    TRIG_ROW_DOWN = 0x0004,
};

static Hand_Overlay* hand_of(Submenu* submenu) { return submenu->overlay->hand_ovl; }
static Inventory_Overlay* inv_of(Submenu* submenu) { return submenu->overlay->inventory_ovl; }

void mTG_close_window(Submenu* submenu, Menu_info* info, s32 with_sound) {
    submenu->overlay->chg_base_proc(info, 0);
    if (with_sound) sAdo_SysTrgStart(mSM_SE_MENU_CLOSE);
}

// The cap makes the rate land on exactly 1.0, which the tests for a fully open tag depend on. A
// step of 0.125 opens a tag in 8 frames, one of 0.185 in 6.
static void grow(f32* rate, f32 step) {
    *rate += step;
    if (*rate > 1.0f) *rate = 1.0f;
}

// ---- one frame ----
static void hand_wait_end(Submenu* submenu, Menu_info* info, Tag_Overlay* tag, Tag_Window* top, Hand_Overlay* hand,
                          Inventory_Overlay* inv, bool* stop) {
    Private_info* priv = common_data.now_private;
    // With the cursor on the figure, the wait ends by taking off what was equipped. The item is
    // copied into the hand before the equip field is emptied. Design umbrellas and items 0x225D to
    // 0x2266 are not handed over, though the field is emptied for them as well.
    if (top->table == mTG_TABLE_PLAYER) {
        const u16 equip = priv != nullptr ? priv->equip : 0;
        const bool kept = mSM_item_is_design_umbrella(equip) || (equip >= 0x225D && equip <= 0x2266);
        if (!kept) {
            hand->next_act = mHD_ACT_CATCH;
            hand->item = equip;
            hand->item_cond = 0;
            hand->src_table = mTG_TABLE_PLAYER;
            hand->src_idx = 0;
        }
        if (priv != nullptr) priv->equip = 0;
        tag->init_item_win_proc(submenu);
        submenu->overlay->pl_change_req = 0;
        return;
    }
    // The shown amount was stepped during the wait and is now set to the real one, so that a step
    // that does not divide evenly leaves no remainder.
    inv->money = priv != nullptr ? (s32)priv->money : 0;
    inv->money_step = 0;
    if (info->menu_kind == mSM_OVL_HANIWA) sAdo_SysTrgStart(4176);
    // In this mode the exchange takes over as soon as the hand is empty. The stop flag makes
    // mTG_move_func leave at once, without moving the hand or touching its flags.
    if (info->menu_kind == mSM_OVL_INVENTORY && info->param1 == 13 && mTG_check_hand_condition(submenu)) {
        tag->exchange_proc(submenu);
        *stop = true;
        return;
    }
    tag->init_item_win_proc(submenu);
}

// The menu whose slots the tags serve: the running menu, or the first menu
// beneath it.
static Menu_info* owner_info(Submenu* submenu) {
    Menu_info* info = mTG_menu_info(submenu);
    return info;
}

void mTG_move_func(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    Tag_Overlay* tag = ovl->tag_ovl;
    Menu_info* info = owner_info(submenu);
    if (tag == nullptr || info == nullptr) return;
    const s32 n = tag->sel_tag;
    // The selected tag is used as an index below, so anything outside 0 to 3 has to leave here.
    if (n < 0 || n > 3) {
        // Modes whose neighbouring menu would set the tags up: while that
        // menu is missing, cancel still closes the window.
        if (n < 0 && (ovl->trigger & TRIG_CANCEL) && info->proc_status == mSM_OVL_PROC_PLAY) {
            mTG_close_window(submenu, info, 1);
        }
        return;
    }
    Tag_Window* top = &tag->tags[n];
    Hand_Overlay* hand = hand_of(submenu);
    Inventory_Overlay* inv = inv_of(submenu);
    // While the hand waits, no button is read. Tags above the one to return to keep closing, and
    // the shown money runs towards the real amount.
    if (hand != nullptr && hand->wait_timer > 0 && inv != nullptr) {
        hand->wait_timer--;
        // A ret_tag below the selected tag means that tags are still closing, a test that recurs
        // through this function.
        if (tag->ret_tag < n) mTG_return_tag_func(submenu, tag, top);
        if (hand->wait_timer == 0) {
            bool stop = false;
            hand_wait_end(submenu, info, tag, top, hand, inv, &stop);
            if (stop) return;
        } else if (common_data.now_private != nullptr && inv->money != (s32)common_data.now_private->money) {
            inv->money += inv->money_step;
        }
    } else if (hand == nullptr ||
               (hand->move_state == mHD_MOVE_STOP && hand->act != mHD_ACT_CATCH && hand->act != mHD_ACT_OPEN &&
                hand->act != mHD_ACT_CLOSE)) {
        // A decision asked for from elsewhere passes through three bits: 1 starts closing the tags
        // down to the name tag, 2 waits until they are closed, and 4 is set as the decision is
        // made. Deciding earlier would act on a command tag instead of the slot beneath it.
        if (tag->flags & 1) {
            mTG_return_tag_init(submenu, 0, 1);
            tag->flags = (u16)((tag->flags & ~1) | 2);
        } else if (tag->flags & 2) {
            if (tag->ret_tag < n) {
                mTG_return_tag_func(submenu, tag, top);
            } else {
                tag->flags = (u16)((tag->flags & ~2) | 4);
                mTG_move_decide(submenu, info, &tag->tags[tag->sel_tag]);
            }
        } else if (ovl->pl_change_wait > 0) {
            // While this wait runs there is no input, and only the needlework table still lets its
            // tags close.
            if (top->table == mTG_TABLE_NEEDLEWORK && tag->ret_tag < n) mTG_return_tag_func(submenu, tag, top);
        } else if (mTG_normal_move(submenu, info, tag, top, inv)) {
            return;
        }
    } else if (tag->ret_tag < n) {
        // The hand is busy with a movement or an act. Tags may go on closing, but no button is
        // read until it comes to rest.
        mTG_return_tag_func(submenu, tag, top);
    }
    ovl->hand_move_proc(submenu);
    const s32 mk = submenu->menu_kind;
    // Bit 8 is worked out anew on every frame that gets this far. It is set while the hand holds
    // an item in one of these three menus, except while the placing question is open over two of
    // the tables of kind 26.
    bool over = (mk == 23 || mk == 24 || mk == 26) && hand != nullptr && hand->item != 0;
    if (over && mk == 26 && (tag->tags[0].table == mTG_TABLE_HBX_NW || tag->tags[0].table == mTG_TABLE_CARD_NW) &&
        tag->sel_tag == 1 && tag->tags[1].kind == mTG_KIND_PUT_CHK) {
        over = false;
    }
    tag->flags = over ? (u16)(tag->flags | 8) : (u16)(tag->flags & ~8);
}

s32 mTG_normal_move(Submenu* submenu, Menu_info* info, Tag_Overlay* tag, Tag_Window* top, Inventory_Overlay* inv) {
    const s32 n = tag->sel_tag;
    // The same exchange as at the end of the hand's wait, for frames on which the hand is already
    // empty and no wait is running.
    if (info->menu_kind == mSM_OVL_INVENTORY && info->param1 == 13 && mTG_check_hand_condition(submenu)) {
        tag->exchange_proc(submenu);
        return 1;
    }
    if (tag->ret_tag < n) {
        mTG_return_tag_func(submenu, tag, top);
        return 0;
    }
    // Another menu is in front of the one these tags serve, so its buttons must not reach them.
    if (info->menu_kind != submenu->current_menu_kind) return 1;
    if (top->kind != 0) {
        // Buttons count only once the tag is fully open. A press during the growth is not kept for
        // later.
        if (top->open_rate >= 1.0f) {
            if (top->kind != mTG_KIND_HANIWA_PRICE) {
                mTG_select_tag_base(submenu, info, top);
            } else {
                mTG_mv_priceSet(submenu, info, top);
            }
            return 0;
        }
        // A name tag with an arrow must be full size before the first command tag starts to grow
        // from it. This path returns 1, which skips the caller's hand movement, so the hand is
        // moved here instead.
        Tag_Window* name = &tag->tags[0];
        if (n == 1 && name->arrow != 0 && name->open_rate < 1.0f) {
            grow(&name->open_rate, 0.125f);
            submenu->overlay->hand_move_proc(submenu);
            return 1;
        }
        grow(&top->open_rate, n == 1 && name->arrow != 0 ? 0.185f : 0.125f);
        return 0;
    }
    // A throw-away or opening is pending. It replaces all cursor input, which keeps the cursor on
    // the slot that is about to change.
    if (inv != nullptr && inv->slot_timer > 0) {
        mTG_move_delete(submenu, top);
        return 0;
    }
    // After a cursor move or a return the name tag is held back for some frames before it grows.
    // The cursor code below runs in the meantime.
    if (tag->name_wait < 1) {
        grow(&tag->tags[0].open_rate, 0.125f);
    } else {
        tag->name_wait--;
    }
    switch (submenu->menu_kind) {
        case mSM_OVL_MAILBOX: mTG_move_base_mailbox(submenu, info, top); break;
        case mSM_OVL_CPMAIL: mTG_move_cpmail(submenu, info, top); break;
        case mSM_OVL_CPORIGINAL: mTG_move_base_cporiginal(submenu, info, top); break;
        default: mTG_move_base(submenu, info, top); break;
    }
    return 0;
}

// The mailbox runs its letter transfers in place of the cursor while they last.
void mTG_move_base_mailbox(Submenu* submenu, Menu_info* info, Tag_Window* tag) {
    Mailbox_Overlay* mb = submenu->overlay->mailbox_ovl;
    if (mb == nullptr) {
        mTG_move_base(submenu, info, tag);
        return;
    }
    // Marked letters come before a take-all. For marks the frame is always used up, whatever the
    // call returns, while a take-all that reports 0 has ended and falls through to the cursor.
    if (mb->mark_state == 2) {
        mTG_check_trans_mail_mark(submenu, info, tag);
        mb->transfer = 1;
    } else if (mb->take_all == 1 && mTG_check_trans_mail(submenu, info, tag)) {
        mb->transfer = 1;
    } else {
        mTG_move_base(submenu, info, tag);
        mb->transfer = 0;
    }
}

void mTG_move_cpmail(Submenu* submenu, Menu_info* info, Tag_Window* tag) {
    Cpmail_Overlay* cm = submenu->overlay->cpmail_ovl;
    // Mode 2 is the running exchange, set by mTG_cpmail_change_mail_proc. Mode 1, a pending
    // throw-away, is dealt with earlier through the slot timer.
    if (cm != nullptr && cm->mark_mode == 2) {
        mTG_cpack_change_mail_mark(submenu);
    } else {
        mTG_move_base(submenu, info, tag);
    }
}

// ---- buttons on the item name tag ----
s32 mTG_check_move_proc(Submenu* submenu, Tag_Window* tag) {
    // Answers whether the slot under the cursor may be used. Item and letter slots are looked up
    // in the inventory's masks, and other tables are always allowed.
    Inventory_Overlay* inv = inv_of(submenu);
    if (inv == nullptr) return 1;
    if (tag->table == mTG_TABLE_ITEM) {
        // Pockets are five wide, so column 3 in row 2 is slot 13. An unknown item blocks its slot
        // whatever the mask says.
        const s32 slot = tag->col + 5 * tag->row;
        Private_info* priv = common_data.now_private;
        if (priv != nullptr && slot < mPr_POCKETS_NUM && mNT_check_unknown(priv->pockets[slot])) return 0;
        return (inv->item_mask >> slot) & 1;
    }
    // Letters are two wide, so column 1 in row 3 tests bit 7.
    if (tag->table == mTG_TABLE_MAIL) return (inv->mail_mask >> (tag->col + 2 * tag->row)) & 1;
    return 1;
}

void mTG_move_cancel(Submenu* submenu, Menu_info* info, Tag_Window* tag) {
    Submenu_Overlay* ovl = submenu->overlay;
    if (info->menu_kind == mSM_OVL_INVENTORY && info->param1 == 13) {
        ovl->tag_ovl->exchange_proc(submenu);
        return;
    }
    // The first cancel with something in the hand only puts it back, and the menu stays open.
    // Leaving takes a second press, so the menu can't close on a held item.
    if (!mTG_check_hand_condition(submenu)) {
        mTG_hand_return_item(submenu, tag);
        return;
    }
    switch (info->menu_kind) {
        // These menus ask before they end. The menu waits behind the question, and nothing is
        // closed here.
        case mSM_OVL_CPMAIL: case mSM_OVL_CPORIGINAL: case mSM_OVL_HBX:
            info->proc_status = mSM_OVL_PROC_WAIT;
            mSM_open_submenu(submenu, mSM_OVL_EDITENDCHK, 3, 0);
            sAdo_SysTrgStart(95);
            break;
        case mSM_OVL_INVENTORY: case mSM_OVL_CATALOG:
            ovl->chg_base_proc(info, 0);
            sAdo_SysTrgStart(mSM_SE_MENU_CLOSE);
            break;
        case mSM_OVL_MAILBOX:
            ovl->chg_base_proc(info, 2);
            sAdo_SysTrgStart(32773);
            break;
        case mSM_OVL_NEEDLEWORK:
            if (info->param1 != 2) ovl->chg_base_proc(info, 0);
            sAdo_SysTrgStart(mSM_SE_MENU_CLOSE);
            break;
        default:
            ovl->chg_base_proc(info, 2);
            sAdo_SysTrgStart(mSM_SE_MENU_CLOSE);
            break;
    }
}

void mTG_move_decide(Submenu* submenu, Menu_info* info, Tag_Window* tag) {
    if (!mTG_check_move_proc(submenu, tag)) {
        sAdo_SysTrgStart(4106);
        return;
    }
    // A decision with a full hand means putting the item down. The folder tabs and the own-design
    // tables are left out, because their decide procedures also have to work while something is
    // held.
    if (!mTG_check_hand_condition(submenu) && tag->table != mTG_TABLE_CPMAIL_WC &&
        tag->table != mTG_TABLE_CPORIGINAL_WC && tag->table != mTG_TABLE_HBX_NW && tag->table != mTG_TABLE_CARD_NW) {
        mTG_drop_item(submenu, info, tag);
        return;
    }
    mTG_DECIDE_PROC decide = mTG_get_decide_proc(tag->table);
    // The table's procedure returns the kind of command tag to open. With 0 there is no tag to
    // open, and marks and sounds are left alone.
    const s32 k = decide != nullptr ? decide(submenu, info, tag) : 0;
    if (k == 0) return;
    Inventory_Overlay* inv = inv_of(submenu);
    if (info->menu_kind == mSM_OVL_INVENTORY && inv != nullptr) {
        const s32 slot = mTG_get_table_idx(tag);
        if (tag->table == mTG_TABLE_ITEM) {
            // Deciding on a marked slot keeps the group, so the command covers all of it; an
            // unmarked slot drops the group. With marks 0b0110, slot 2 keeps both and slot 4
            // clears them. Marks on the other side are dropped in either case, so items and
            // letters are never commanded together.
            if (!((inv->mark_bits >> slot) & 1)) inv->mark_bits = 0;
            inv->mark_mail_bits = 0;
        } else if (tag->table == mTG_TABLE_MAIL) {
            if (!(((u16)inv->mark_mail_bits >> slot) & 1)) inv->mark_mail_bits = 0;
            inv->mark_bits = 0;
        } else {
            inv->mark_bits = 0;
            inv->mark_mail_bits = 0;
        }
    }
    Tag_Overlay* ovl = submenu->overlay->tag_ovl;
    // The delay is cancelled so that the name tag can open at once beneath the command tag.
    ovl->name_wait = 0;
    mTG_chg_tag_func(submenu, tag->table, k, 0, tag->base_pos[0], tag->base_pos[1]);
    sAdo_SysTrgStart(50);
}

static bool catch_allowed(Menu_info* info, Tag_Window* tag) {
    // Some menus allow grabbing only in certain modes, others only on certain tables. Folder tabs
    // are left out, since they hold nothing that could be picked up.
    switch (info->menu_kind) {
        case mSM_OVL_INVENTORY: return info->param1 == 0 || info->param1 == 13;
        case mSM_OVL_HANIWA: return info->param1 == 0;
        case mSM_OVL_CPMAIL: return tag->table != mTG_TABLE_CPMAIL_WC;
        case mSM_OVL_MAILBOX: return true;
        case mSM_OVL_NEEDLEWORK: return info->param1 != 0;
        case mSM_OVL_CPORIGINAL: return tag->table == mTG_TABLE_CPORIGINAL || tag->table == mTG_TABLE_CPORIGINAL_NW;
        case mSM_OVL_HBX: return tag->table == mTG_TABLE_HBX || tag->table == mTG_TABLE_CARD;
        default: return false;
    }
}

static void mTG_move_catch(Submenu* submenu, Menu_info* info, Tag_Window* tag) {
    // One button both takes and puts down. Which of the two happens depends only on whether the
    // hand is empty.
    if (catch_allowed(info, tag) && mTG_check_move_proc(submenu, tag)) {
        if (mTG_check_hand_condition(submenu)) {
            mTG_catch_proc(submenu, info);
        } else {
            mTG_drop_item(submenu, info, tag);
        }
        return;
    }
    sAdo_SysTrgStart(4106);
}

static void mTG_move_change(Submenu* submenu, Menu_info* info, Tag_Window* tag) {
    if (info->menu_kind == mSM_OVL_CATALOG) {
        mTG_move_change_catalog(submenu, info, tag);
        return;
    }
    Inventory_Overlay* inv = inv_of(submenu);
    if (info->menu_kind == mSM_OVL_INVENTORY && info->param1 == 0 && mTG_check_hand_condition(submenu) &&
        inv != nullptr) {
        // Page 1 leads to tab row 0, page 0 to row 2 and any other page to row 1. The cursor tag
        // is set up on that tab and the normal tab decision runs, so the button and the tab share
        // one path.
        const s32 p = inv->page[0];
        const s32 r = p == 1 ? 0 : p == 0 ? 2 : 1;
        mTG_init_tag_data(submenu, mTG_TABLE_WCHANGE, 0, 0, r, 0.0f, 0.0f);
        mTG_select_tag_decide_wchange(submenu, info, &submenu->overlay->tag_ovl->tags[0]);
        return;
    }
    // The card folders bring the next folder to the front; the cursor stays.
    const s32 row = tag->row;
    if (info->menu_kind == mSM_OVL_CPMAIL && submenu->overlay->cpmail_ovl != nullptr) {
        tag->row = (submenu->overlay->cpmail_ovl->folder + 1) % mCM_FOLDER_NUM;
        mTG_select_tag_decide_cpmail_wchange(submenu, info, tag);
        tag->row = row;
    } else if (info->menu_kind == mSM_OVL_CPORIGINAL) {
        tag->row = (mCO_top_folder(submenu) + 1) % mCO_FOLDER_NUM;
        mTG_select_tag_decide_cporiginal_wc(submenu, info, tag);
        tag->row = row;
    }
}

static void mTG_move_move(Submenu* submenu, Menu_info* info, Tag_Window* tag) {
    Hand_Overlay* hand = hand_of(submenu);
    // The cursor moves only while the hand is in one of its two resting acts, pointing or holding.
    if (hand != nullptr && hand->act != mHD_ACT_SASU && hand->act != mHD_ACT_HOLD) return;
    // A touch is tried first and the pad after it, so one frame moves the cursor at most once.
    if (!mTG_pc_touch_move(submenu, info, tag)) {
        if (mTG_pc_touch_table >= 0 || !mTG_move_cursol_base(submenu, tag, info)) return;
    }
    // Reached only after a step, so the name tag is rebuilt for the new slot and the cursor sound
    // is not repeated on idle frames.
    submenu->overlay->tag_ovl->init_item_win_proc(submenu);
    sAdo_SysTrgStart(1);
}

static void mTG_mark_proc(Submenu* submenu, Menu_info* info, Tag_Window* tag) {
    s32 a = 0, b = 0;
    // The order of the tests matters: with a held item or a blocked slot the marking calls are
    // never made, and every failure ends at the refusal sound below.
    if (mTG_check_hand_condition(submenu) && mTG_check_move_proc(submenu, tag) &&
        mTG_mark_main(submenu, info, 0, &a) && mTG_mark_main(submenu, info, 3, &b)) {
        // When both results are set or both are empty, there is no sound and nothing more to do.
        if ((a != 0) == (b != 0)) return;
        if (a == 0) {
            if (info->menu_kind == mSM_OVL_INVENTORY && info->param1 == 0) {
                const s32 other = tag->table == mTG_TABLE_ITEM ? mTG_TABLE_MAIL : mTG_TABLE_ITEM;
                mTG_mark_mainX(submenu, info, other, 0, 4, nullptr);
            }
            sAdo_SysTrgStart(1118);
        } else {
            sAdo_SysTrgStart(1119);
        }
        return;
    }
    sAdo_SysTrgStart(4106);
}

void mTG_move_base(Submenu* submenu, Menu_info* info, Tag_Window* tag) {
    // One action a frame, in a fixed order: with cancel and decide pressed together, cancel wins.
    // The cursor moves only when none of the other buttons was pressed.
    const s32 trig = submenu->overlay->trigger;
    if (trig & TRIG_CANCEL) {
        mTG_move_cancel(submenu, info, tag);
    } else if (trig & TRIG_DECIDE) {
        mTG_move_decide(submenu, info, tag);
    } else if (trig & TRIG_GRAB) {
        mTG_move_catch(submenu, info, tag);
    } else if (trig & TRIG_PAGE) {
        mTG_move_change(submenu, info, tag);
    } else if (trig & TRIG_MARK) {
        mTG_mark_proc(submenu, info, tag);
    } else {
        mTG_move_move(submenu, info, tag);
    }
}

// ---- a command tag ----
void mTG_select_tag_base(Submenu* submenu, Menu_info* info, Tag_Window* tag) {
    // A kind beyond the label table falls back to its first row, so the lookup stays inside the
    // table.
    const mTG_label_row* row = &mTG_label_table[tag->kind < mTG_LABEL_NUM ? tag->kind : 0];
    const s32 c = row->count;
    // A touched row is run directly, without a decide press. The request is cleared before the
    // range test, so a touch beyond the last row is dropped and the buttons are read as usual.
    const s32 touch = mTG_pc_touch_sel_row;
    if (touch >= 0) {
        mTG_pc_touch_sel_row = -1;
        if (touch < c) {
            tag->row = touch;
            mTG_TAG_PROC proc = row->words[touch]->proc;
            if (proc != nullptr) proc(submenu, info);
            return;
        }
    }
    const s32 trig = submenu->overlay->trigger;
    Tag_Overlay* ovl = submenu->overlay->tag_ovl;
    if (trig & TRIG_CANCEL) {
        // In this mode there is no tag to go back to, so cancel closes the window. Otherwise it
        // returns to the tag below, which needs a selected tag of at least 1.
        if (info->menu_kind == mSM_OVL_INVENTORY && info->param1 == 4) {
            mTG_close_window(submenu, info, 1);
        } else {
            mTG_return_tag_init(submenu, ovl->tags[ovl->sel_tag - 1].kind, 1);
            sAdo_SysTrgStart(4099);
        }
    } else if (trig & TRIG_DECIDE) {
        if (tag->row >= 0 && tag->row < c) {
            mTG_TAG_PROC proc = row->words[tag->row]->proc;
            if (proc != nullptr) proc(submenu, info);
        }
    } else if (trig & TRIG_ROW_DOWN) {
        // The rows do not wrap around: at either end the press does nothing and stays silent.
        if (tag->row < c - 1) {
            tag->row++;
            sAdo_SysTrgStart(1);
        }
    } else if (trig & TRIG_ROW_UP) {
        if (tag->row > 0) {
            tag->row--;
            sAdo_SysTrgStart(1);
        }
    }
}

// ---- the delayed throw-away or opening ----
void mTG_move_delete(Submenu* submenu, Tag_Window* tag) {
    Inventory_Overlay* inv = inv_of(submenu);
    Private_info* priv = common_data.now_private;
    // Counts down by one a call and acts once, on the call that reaches zero. A timer of 12
    // therefore acts on the twelfth call.
    if (inv == nullptr || --inv->slot_timer > 0) return;
    if (tag->table == mTG_TABLE_ITEM && priv != nullptr) {
        const s32 d = mTG_get_table_idx(tag);
        if (d < mPr_POCKETS_NUM) {
            const u8 cond = priv->pocket_cond[d];
            // Two condition bits turn the act into an opening: the item stays and only the low
            // four bits are cleared, so 0x21 becomes 0x20. Bit 4 also calls the quest code first.
            if (cond & 1) {
                priv->pocket_cond[d] = (u8)(cond & 0xF0);
                inv->slot_state[d] = 0;
            } else if (cond & 4) {
                mQst_OpenQBox(d);
                priv->pocket_cond[d] = (u8)(cond & 0xF0);
                inv->slot_state[d] = 0;
            } else {
                // The item is read before its slot is emptied, because the range test below still
                // needs it.
                const u16 item = priv->pockets[d];
                mPr_SetPossessionItem(priv, d, 0, 0);
                if (item >= 0x2523 && item <= 0x2530) {
                    inv->slot_state[d] = 0;
                } else {
                    // Other items reset the state of every slot instead of just their own.
                    for (u8& s : inv->slot_state) s = 0;
                }
            }
        }
    } else if (priv != nullptr) {
        Mailbox_Overlay* mb = submenu->overlay->mailbox_ovl;
        Cpmail_Overlay* cm = submenu->overlay->cpmail_ovl;
        // Mode 1 is the throw-away set by mTG_dump_mail_mark_exe_proc; mode 2, a transfer, must
        // not clear anything here.
        const bool mb_marked = mb != nullptr && mb->mark_state == 1;
        const bool cm_marked = cm != nullptr && cm->mark_mode == 1;
        // Marks on any side make this a group throw-away. All marked sides are cleared in the same
        // call, and the letter under the cursor is spared unless it is marked.
        if (inv->mark_mode != 0 || mb_marked || cm_marked) {
            if (inv->mark_mode != 0) {
                for (s32 i = 0; i < MAIL_BOX_NUM; i++) {
                    if ((((u16)inv->mark_mail_bits >> i) & 1) && priv->mailbox[i].type != mMl_TYPE_FREE) {
                        mMl_clear_mail(&priv->mailbox[i]);
                    }
                }
                inv->mark_mode = 0;
                inv->mark_mail_bits = 0;
            }
            if (mb_marked && common_data.now_home != nullptr) {
                for (s32 i = 0; i < MAIL_BOX_NUM; i++) {
                    if ((mb->marks >> i) & 1) mMl_clear_mail(&common_data.now_home->mailbox[i]);
                }
                // Mode and marks are reset together. A mark left over would point at a slot that
                // is now free.
                mb->mark_state = 0;
                mb->marks = 0;
            }
            if (cm_marked) {
                for (s32 i = 0; i < mCM_FOLDER_MAIL_NUM; i++) {
                    Mail* m = mCM_folder_mail(cm, i);
                    if (((cm->marks >> i) & 1) && m != nullptr) mMl_clear_mail(m);
                }
                cm->mark_mode = 0;
                cm->marks = 0;
            }
        } else {
            // With no group pending, the letter is looked up from the cursor, which has not moved
            // since the command.
            Mail* m = mTG_get_mail_pointer(submenu, nullptr);
            if (m != nullptr) mMl_clear_mail(m);
        }
    }
    submenu->overlay->tag_ovl->init_item_win_proc(submenu);
}

// ---- cursor ----
s32 mTG_move_check_hand_item_on_player(u16 item) {
    // Decides both whether the figure can be reached and whether an upward step from the pockets
    // goes straight to it. Item 0x2F03 is the one of its category that is refused.
    if (mSM_item_kind(item) != 2) return 0;
    const s32 c = mSM_item_category(item);
    return c == mSM_CAT_TOOL || c == mSM_CAT_CLOTH || c == mSM_CAT_FOOD || (c == mSM_CAT_TURNIP && item != 0x2F03);
}

s32 mTG_move_check_hand_item(Submenu* submenu, s32 table) {
    Hand_Overlay* hand = hand_of(submenu);
    const u16 item = hand != nullptr ? hand->item : 0;
    // An empty hand may go anywhere but the bg slot, which therefore can be reached only while
    // cloth is held.
    if (item == 0) return table != mTG_TABLE_BG;
    // Items with a condition, and those of kinds 1 and 3, fit only among the pockets and letters.
    // This test has to come before the switch, which looks at the category alone.
    if (hand->item_cond != 0 || mSM_item_kind(item) == 1 || mSM_item_kind(item) == 3) {
        return table == mTG_TABLE_ITEM || table == mTG_TABLE_MAIL;
    }
    switch (table) {
        case mTG_TABLE_MONEY: return mSM_item_is_cat(item, mSM_CAT_MONEY);
        case mTG_TABLE_BG: return mSM_item_is_cat(item, mSM_CAT_CLOTH);
        case mTG_TABLE_PLAYER: return mTG_move_check_hand_item_on_player(item);
        default: return 1;
    }
}

// A held letter is kept apart from the held item, so a test of hand->item alone would miss it.
static bool holds_letter(Submenu* submenu) {
    Hand_Overlay* hand = hand_of(submenu);
    return hand != nullptr && hand->mail.type != mMl_TYPE_FREE;
}

static void go(Tag_Window* t, s32 table, s32 col, s32 row) {
    t->table = table;
    t->col = col;
    t->row = row;
}

// Used when the cursor leaves one edge of the screen and comes in at the other. Until the move
// state is back at stop, mTG_move_func takes no further input.
static void wrap_hand(Submenu* submenu, s16 state) {
    Hand_Overlay* hand = hand_of(submenu);
    if (hand != nullptr) hand->move_state = state;
}

// The inventory's tables beside each other: pockets, the figure and the
// wallet above them, the letters to their right, the bg slot under the last
// pocket column, the page tabs at the right edge and the design tab at the
// left edge.
static s32 between_inventory(Submenu* submenu, Tag_Window* t, s32 dir) {
    Inventory_Overlay* inv = inv_of(submenu);
    Hand_Overlay* hand = hand_of(submenu);
    const bool empty = mTG_check_hand_condition(submenu);
    const u16 item = hand != nullptr ? hand->item : 0;
    const s32 front = inv != nullptr ? inv->page[0] : 1;
    // The row is saved because go overwrites it, and the targets below are worked out from the old
    // one.
    const s32 r = t->row;
    // Six collection rows share three page tabs, two rows to a tab: row 3 leads to tab 1.
    static const s32 half[6] = {0, 0, 1, 1, 2, 2};
    switch (t->table) {
        case mTG_TABLE_MAIL:
            // A held letter can't leave the letter table to the left.
            if (dir == mSM_TRIG_LEFT && !holds_letter(submenu)) {
                // The two upper letter rows lie beside the wallet, the lower three beside the
                // pocket rows: letter row 4 leads to pocket row 2. If the wallet refuses the held
                // item, the first pocket row takes its place.
                if (r <= 1 && mTG_move_check_hand_item(submenu, mTG_TABLE_MONEY)) {
                    go(t, mTG_TABLE_MONEY, 0, 0);
                } else {
                    go(t, mTG_TABLE_ITEM, 4, r - 2 < 0 ? 0 : r - 2);
                }
                return 1;
            }
            if (dir == mSM_TRIG_RIGHT && empty) {
                // Five letter rows meet three tabs, with rows 0 to 4 giving tabs 0, 1, 1, 2, 2.
                go(t, mTG_TABLE_WCHANGE, 0, (r + 1) / 2);
                return 1;
            }
            return 0;
        case mTG_TABLE_WCHANGE:
            if (dir == mSM_TRIG_LEFT) {
                static const s32 to_mail[3] = {0, 2, 3};
                static const s32 to_collect[3] = {0, 2, 4};
                // What lies to the left of the tabs depends on the page in front: the letters on
                // page 1, the collection on the others.
                if (front == 1) {
                    go(t, mTG_TABLE_MAIL, 1, to_mail[r < 3 ? r : 2]);
                } else {
                    go(t, mTG_TABLE_COLLECT, 7, to_collect[r < 3 ? r : 2]);
                }
                return 1;
            }
            // Right of the tabs is the screen's edge, so the cursor comes back in at the left: at
            // the design tab on page 1, at the first collection column otherwise.
            if (dir == mSM_TRIG_RIGHT) {
                if (front == 1) {
                    go(t, mTG_TABLE_INVENTORY_WC_ORG, 0, 0);
                } else {
                    static const s32 to_collect[3] = {0, 2, 4};
                    go(t, mTG_TABLE_COLLECT, t->col, to_collect[r < 3 ? r : 2]);
                    t->col = 0;
                }
                wrap_hand(submenu, mHD_MOVE_WRAP_RIGHT);
                return 1;
            }
            return 0;
        case mTG_TABLE_MONEY:
            if (dir == mSM_TRIG_LEFT || dir == mSM_TRIG_UP) {
                if (!mTG_move_check_hand_item(submenu, mTG_TABLE_PLAYER)) return 0;
                go(t, mTG_TABLE_PLAYER, 0, 0);
                return 1;
            }
            if (dir == mSM_TRIG_RIGHT) {
                go(t, mTG_TABLE_MAIL, t->col, 1);
                return 1;
            }
            if (dir == mSM_TRIG_DOWN) {
                go(t, mTG_TABLE_ITEM, 4, r);
                return 1;
            }
            return 0;
        case mTG_TABLE_ITEM:
            if (dir == mSM_TRIG_LEFT) {
                // The design tab takes no held item, so the way there needs an empty hand.
                if (!empty) return 0;
                go(t, mTG_TABLE_INVENTORY_WC_ORG, t->col, 0);
                return 1;
            }
            if (dir == mSM_TRIG_RIGHT) {
                if (!mTG_move_check_hand_item(submenu, mTG_TABLE_MAIL)) return 0;
                // The reverse of the step from the letters: pocket row 1 leads to letter row 3.
                go(t, mTG_TABLE_MAIL, 0, r + 2);
                return 1;
            }
            if (dir == mSM_TRIG_UP) {
                // A zero item also stands for a missing hand, so testing it first protects the
                // read of item_cond.
                const bool plain = item != 0 && mSM_item_kind(item) == 2 && hand->item_cond == 0;
                // A plain held item goes straight to the place that takes it, whatever the column:
                // money to the wallet, a tool to the figure. Otherwise columns 0 and 1 lead up to
                // the figure and columns 2 to 4 to the wallet, provided the target accepts what is
                // held.
                if (plain && mSM_item_is_cat(item, mSM_CAT_MONEY)) {
                    go(t, mTG_TABLE_MONEY, 0, 0);
                } else if (plain && mTG_move_check_hand_item_on_player(item)) {
                    go(t, mTG_TABLE_PLAYER, 0, 0);
                } else if (t->col <= 1 && mTG_move_check_hand_item(submenu, mTG_TABLE_PLAYER)) {
                    go(t, mTG_TABLE_PLAYER, 0, 0);
                } else if (t->col >= 2 && mTG_move_check_hand_item(submenu, mTG_TABLE_MONEY)) {
                    go(t, mTG_TABLE_MONEY, 0, 0);
                } else {
                    return 0;
                }
                return 1;
            }
            if (dir == mSM_TRIG_DOWN && t->col == 4 && mTG_move_check_hand_item(submenu, mTG_TABLE_BG)) {
                go(t, mTG_TABLE_BG, 0, 0);
                return 1;
            }
            return 0;
        case mTG_TABLE_PLAYER:
            if (dir == mSM_TRIG_LEFT) {
                if (!empty) return 0;
                go(t, mTG_TABLE_INVENTORY_WC_ORG, t->col, r);
                return 1;
            }
            if (dir == mSM_TRIG_RIGHT) {
                if (!mTG_move_check_hand_item(submenu, mTG_TABLE_MONEY)) return 0;
                go(t, mTG_TABLE_MONEY, t->col, r);
                return 1;
            }
            if (dir == mSM_TRIG_DOWN) {
                go(t, mTG_TABLE_ITEM, t->col, r);
                return 1;
            }
            return 0;
        case mTG_TABLE_COLLECT:
            if (dir == mSM_TRIG_LEFT || dir == mSM_TRIG_RIGHT) {
                go(t, mTG_TABLE_WCHANGE, dir == mSM_TRIG_RIGHT ? 0 : t->col, half[r < 6 ? r : 5]);
                // Left of the collection is the screen's edge, so the same tabs are reached by
                // wrapping; to the right they are simply next to it.
                if (dir == mSM_TRIG_LEFT) wrap_hand(submenu, mHD_MOVE_WRAP_LEFT);
                return 1;
            }
            return 0;
        case mTG_TABLE_INVENTORY_WC_ORG:
            if (dir == mSM_TRIG_LEFT) {
                go(t, mTG_TABLE_WCHANGE, t->col, 1);
                wrap_hand(submenu, mHD_MOVE_WRAP_LEFT);
                return 1;
            }
            if (dir == mSM_TRIG_RIGHT) {
                go(t, mTG_TABLE_ITEM, t->col, 0);
                return 1;
            }
            return 0;
        case mTG_TABLE_BG:
            if (dir == mSM_TRIG_UP) {
                // Goes back to the last column of the lowest pocket row, the only slot from which
                // the bg slot is entered.
                go(t, mTG_TABLE_ITEM, 4, 2);
                return 1;
            }
            return 0;
        default: return 0;
    }
}

// ---- the seven-line lists ----
s32 mTG_move_cursol_in_list(s32 input, s32 stick, s32 count, s16* top, s32* row) {
    // The entry under the cursor is the first shown line plus the cursor's line. Each path returns
    // 1 only if something moved, and the two values together must stay within the count.
    const s32 at = *top + *row;
    if (stick & mSM_TRIG_LEFT) {
        if (*top == 0 && *row == 0) return 0;
        *top = 0;
        *row = 0;
        return 1;
    }
    if (stick & mSM_TRIG_RIGHT) {
        if (count <= 0) return 0;
        const s32 end_top = count >= 7 ? count - 7 : 0, end_row = count >= 7 ? 6 : count - 1;
        if (end_top == *top && end_row == *row) return 0;
        *top = static_cast<s16>(end_top);
        *row = end_row;
        return 1;
    }
    if ((input & mSM_TRIG_DOWN) && (stick & mSM_TRIG_DOWN)) {
        if (count - 7 >= *top + 7) {
            *top = static_cast<s16>(*top + 7);
            return 1;
        }
        if (at >= count - 1) return 0;
        *top = static_cast<s16>(count - 7 > 0 ? count - 7 : 0);
        *row = count - *top - 1;
        return 1;
    }
    if (input & mSM_TRIG_DOWN) {
        if (at >= count - 1) return 0;
        if (*row < 5 || (*row == 5 && at == count - 2)) {
            (*row)++;
        } else {
            (*top)++;
        }
        return 1;
    }
    if ((input & mSM_TRIG_UP) && (stick & mSM_TRIG_UP)) {
        // A full page back if there is one, otherwise the very first entry.
        if (*top - 7 >= 0) {
            *top = static_cast<s16>(*top - 7);
            return 1;
        }
        if (at <= 0) return 0;
        *top = 0;
        *row = 0;
        return 1;
    }
    if (input & mSM_TRIG_UP) {
        if (at <= 0) return 0;
        if (*row >= 2 || (*row == 1 && at == 1)) {
            (*row)--;
        } else {
            (*top)--;
        }
        return 1;
    }
    return 0;
}

s32 mTG_move_cursol_in_catalog(Submenu* submenu, Tag_Window* t) {
    mTG_catalog_list list{};
    // Without an open catalog page, or without the two fields written below, the cursor stays put.
    if (!mCL_get_tag_list(submenu, &list) || list.top == nullptr || list.item_change == nullptr) return 0;
    s32 row = t->row;
    const s32 stick = (getButton() | getTrigger()) & 0xF;
    if (mTG_move_cursol_in_list(submenu->overlay->trigger & 0xF, stick, list.count, list.top, &row)) {
        t->row = row;
        *list.item_change = 1;
    }
    // The flag belongs to the catalog page and is not cleared here, so a change already flagged
    // there counts as a move as well.
    return *list.item_change;
}

// The music list: seven rows of two columns (record and live form) over the
// rack's songs, scrolled like the catalog's list.
s32 mTG_move_cursol_in_music(Submenu* submenu, Tag_Window* t) {
    Music_Overlay* mu = submenu->overlay->music_ovl;
    if (mu == nullptr) return 0;
    // Unlike the catalog's flag, this one is cleared at the start, so the result tells of this
    // call alone.
    mu->item_change = 0;
    const s32 input = submenu->overlay->trigger & 0xF;
    const s32 stick = (getButton() | getTrigger()) & 0xF;
    s32 row = t->row;
    // The list is tried first, so left and right change the column only when the list itself did
    // not move.
    if (mTG_move_cursol_in_list(input, stick, mu->rows, &mu->top, &row)) {
        t->row = row;
        mu->item_change = 1;
    } else if ((input & mSM_TRIG_LEFT) && t->col > 0) {
        t->col--;
        mu->item_change = 1;
    } else if ((input & mSM_TRIG_RIGHT) && t->col == 0) {
        t->col = 1;
        mu->item_change = 1;
    }
    return mu->item_change;
}

// The card edit rows hold still.
s32 mTG_move_cursol_in_cpedit(Submenu*, Tag_Window*) { return 0; }

// ---- the card folders and the catalog, beside each other ----
static void hand_next_act(Submenu* submenu, s16 act) {
    Hand_Overlay* hand = hand_of(submenu);
    // An empty hand needs no change of act. A held item makes the hand open as it reaches the
    // folder tabs and close again on leaving them.
    if (hand != nullptr && !mTG_check_hand_condition(submenu)) hand->next_act = act;
}

// The player's letters (1) on the left, the folder's letters (9) in the
// middle, its tabs (10) on the right and its title (11) above.
static s32 between_cpmail(Submenu* submenu, Tag_Window* t, s32 dir) {
    // Eight tabs stand beside five letter rows. The two tables are not exact opposites: tab 0
    // leads to row 0, but row 0 leads back to tab 1.
    static const s32 tab_to_row[8] = {0, 0, 1, 1, 2, 2, 3, 4};
    static const s32 row_to_tab[5] = {1, 3, 4, 6, 7};
    const s32 r = t->row;
    switch (dir) {
        case mSM_TRIG_LEFT:
            if (t->table == mTG_TABLE_CPMAIL_TI || t->table == mTG_TABLE_CPMAIL) {
                go(t, mTG_TABLE_MAIL, 1, t->table == mTG_TABLE_CPMAIL_TI ? 0 : r);
                return 1;
            }
            if (t->table == mTG_TABLE_CPMAIL_WC) {
                go(t, mTG_TABLE_CPMAIL, 3, tab_to_row[r & 7]);
                hand_next_act(submenu, mHD_ACT_CLOSE);
                return 1;
            }
            return 0;
        case mSM_TRIG_DOWN:
            if (t->table != mTG_TABLE_CPMAIL_TI) return 0;
            go(t, mTG_TABLE_CPMAIL, 0, 0);
            return 1;
        case mSM_TRIG_UP:
            // The title can be reached from every other table here, the player's letters included,
            // but not while a letter is held.
            if (t->table == mTG_TABLE_CPMAIL_TI || holds_letter(submenu)) return 0;
            go(t, mTG_TABLE_CPMAIL_TI, 0, 0);
            return 1;
        default:
            // Any direction not named above is right, the last of the four.
            if (t->table == mTG_TABLE_MAIL) {
                go(t, mTG_TABLE_CPMAIL, 0, r);
                return 1;
            }
            if (t->table == mTG_TABLE_CPMAIL_TI) {
                go(t, mTG_TABLE_CPMAIL_WC, t->col, r);
                return 1;
            }
            if (t->table == mTG_TABLE_CPMAIL) {
                go(t, mTG_TABLE_CPMAIL_WC, 0, row_to_tab[r < 5 ? r : 4]);
                hand_next_act(submenu, mHD_ACT_OPEN);
                return 1;
            }
            return 0;
    }
}

// The own designs (20) on the left, the folder's designs (18) in the middle,
// its tabs (21) on the right and its title (22) above.
static s32 between_cporiginal(Submenu* submenu, Tag_Window* t, s32 dir) {
    const s32 r = t->row;
    switch (dir) {
        case mSM_TRIG_LEFT:
            if (t->table == mTG_TABLE_CPORIGINAL_TI || t->table == mTG_TABLE_CPORIGINAL) {
                go(t, mTG_TABLE_CPORIGINAL_NW, 1, r);
                return 1;
            }
            if (t->table == mTG_TABLE_CPORIGINAL_WC) {
                // Two tabs share a design row: tab 5 leads to row 2, and row 2 leads back to tab
                // 4.
                go(t, mTG_TABLE_CPORIGINAL, 2, (r & 7) / 2);
                hand_next_act(submenu, mHD_ACT_CLOSE);
                return 1;
            }
            return 0;
        case mSM_TRIG_DOWN:
            if (t->table != mTG_TABLE_CPORIGINAL_TI) return 0;
            go(t, mTG_TABLE_CPORIGINAL, 0, 0);
            return 1;
        case mSM_TRIG_UP:
            // Here any held thing bars the way to the title, not just a letter.
            if (t->table == mTG_TABLE_CPORIGINAL_TI || !mTG_check_hand_condition(submenu)) return 0;
            go(t, mTG_TABLE_CPORIGINAL_TI, 0, 0);
            return 1;
        default:
            if (t->table == mTG_TABLE_CPORIGINAL_NW) {
                go(t, mTG_TABLE_CPORIGINAL, 0, r);
                return 1;
            }
            if (t->table == mTG_TABLE_CPORIGINAL_TI) {
                go(t, mTG_TABLE_CPORIGINAL_WC, t->col, r);
                return 1;
            }
            if (t->table == mTG_TABLE_CPORIGINAL) {
                go(t, mTG_TABLE_CPORIGINAL_WC, 0, (r < 4 ? r : 3) * 2);
                hand_next_act(submenu, mHD_ACT_OPEN);
                return 1;
            }
            return 0;
    }
}

// The handheld's images (23, four by two) or the card's one image (25)
// beside the own designs (24 or 26, two by four).
static s32 between_hbx(Menu_info* info, Tag_Window* t, s32 dir) {
    if (info->param1 == 3) {
        if (t->table == mTG_TABLE_HBX && dir == mSM_TRIG_RIGHT) {
            // The two image rows meet the middle two of the four design rows, 0 to 1 and 1 to 2.
            // On the way back the upper two design rows give image row 0 and the lower two row 1.
            go(t, mTG_TABLE_HBX_NW, 0, t->row + 1);
            return 1;
        }
        if (t->table == mTG_TABLE_HBX_NW && dir == mSM_TRIG_LEFT) {
            go(t, mTG_TABLE_HBX, 3, t->row < 2 ? 0 : 1);
            return 1;
        }
    } else if (info->param1 == 4) {
        if (t->table == mTG_TABLE_CARD && dir == mSM_TRIG_RIGHT) {
            // There is a single image, so each way has one fixed target.
            go(t, mTG_TABLE_CARD_NW, 0, 1);
            return 1;
        }
        if (t->table == mTG_TABLE_CARD_NW && dir == mSM_TRIG_LEFT) {
            go(t, mTG_TABLE_CARD, 0, 0);
            return 1;
        }
    }
    return 0;
}

// The catalog's list (14) beside its page tabs (15).
static s32 between_catalog(Submenu* submenu, Tag_Window* t, s32 dir) {
    if (t->table == mTG_TABLE_CATALOG && dir == mSM_TRIG_RIGHT) {
        go(t, mTG_TABLE_CATALOG_WC, t->col, t->row > 2 ? t->row + 1 : t->row);
        return 1;
    }
    if (t->table != mTG_TABLE_CATALOG_WC || dir != mSM_TRIG_LEFT) return 0;
    s32 row = t->row > 3 ? t->row - 1 : t->row;
    mTG_catalog_list list{};
    const bool open = mCL_get_tag_list(submenu, &list) != 0;
    const s32 count = open ? list.count : 0;
    if (count <= 0) {
        row = 0;
    } else if (row >= count) {
        row = count - 1;
    }
    if (row > 5) row = 6;
    go(t, mTG_TABLE_CATALOG, t->col, row);
    // The cursor now stands on an entry again, so the page is told that the selection changed.
    if (open && list.item_change != nullptr) *list.item_change = 1;
    return 1;
}

s32 mTG_move_cursol_base(Submenu* submenu, Tag_Window* t, Menu_info* info) {
    const s32 word = submenu->overlay->trigger;
    const s32 trig = word & 0xF;
    // The catalog's and the music's lists also take the + pad's bits alone.
    const bool list = t->table == mTG_TABLE_CATALOG;
    // The two lists may act on bits from 0x0F00 without any of the low four. All other tables
    // leave here when no direction was triggered.
    if (trig == 0 && !((list || t->table == mTG_TABLE_MUSIC_MAIN) && (word & 0x0F00))) return 0;
    if (t->table == mTG_TABLE_CPEDIT) return mTG_move_cursol_in_cpedit(submenu, t);
    // The music list has no table beside it.
    if (t->table == mTG_TABLE_MUSIC_MAIN) return mTG_move_cursol_in_music(submenu, t);
    // A table number out of range falls back to entry 0, so the size lookup stays inside the
    // array.
    const mTG_table* tbl = &mTG_table_data[t->table >= 0 && t->table < mTG_TABLE_NUM ? t->table : 0];
    s32 dir;
    if (list) {
        // The list scrolls by its own rules. Only when it cannot move is the direction used to
        // leave for the tabs.
        if (mTG_move_cursol_in_catalog(submenu, t)) return 1;
        if (trig == 0) return 0;
        dir = (trig & mSM_TRIG_LEFT) ? mSM_TRIG_LEFT : (trig & mSM_TRIG_DOWN) ? mSM_TRIG_DOWN
              : (trig & mSM_TRIG_UP) ? mSM_TRIG_UP : mSM_TRIG_RIGHT;
    } else if (trig & mSM_TRIG_LEFT) {
        dir = mSM_TRIG_LEFT;
        if (t->col > 0) {
            t->col--;
            return 1;
        }
    } else if (trig & mSM_TRIG_DOWN) {
        dir = mSM_TRIG_DOWN;
        if (t->row < tbl->rows - 1) {
            t->row++;
            return 1;
        }
    } else if (trig & mSM_TRIG_UP) {
        dir = mSM_TRIG_UP;
        if (t->row > 0) {
            t->row--;
            return 1;
        }
    } else {
        dir = mSM_TRIG_RIGHT;
        if (t->col < tbl->cols - 1) {
            t->col++;
            return 1;
        }
    }
    switch (info->menu_kind) {
        case mSM_OVL_HANIWA:
            if (t->table == mTG_TABLE_HANIWA && dir == mSM_TRIG_DOWN) {
                // The four upper slots sit above the right part of the five pocket columns: 0 to 3
                // lead to 2, 3, 4, 4, and going up, columns 0 to 4 lead to 0, 0, 0, 1, 2.
                go(t, mTG_TABLE_ITEM, t->col + 2 > 4 ? 4 : t->col + 2, t->row);
                return 1;
            }
            if (t->table == mTG_TABLE_ITEM && dir == mSM_TRIG_UP) {
                go(t, mTG_TABLE_HANIWA, t->col - 2 < 0 ? 0 : t->col - 2, 0);
                return 1;
            }
            return 0;
        case mSM_OVL_MAILBOX:
            // With something in the hand the cursor can't enter the mailbox, so nothing can be put
            // into it. The way back is always open.
            if (t->table == mTG_TABLE_MAIL && dir == mSM_TRIG_LEFT && mTG_check_hand_condition(submenu)) {
                go(t, mTG_TABLE_MBOX, 1, t->row);
                return 1;
            }
            if (t->table == mTG_TABLE_MBOX && dir == mSM_TRIG_RIGHT) {
                go(t, mTG_TABLE_MAIL, 0, t->row);
                return 1;
            }
            return 0;
        case mSM_OVL_INVENTORY:
            // In the other modes the cursor stays within its own table.
            if (info->param1 != 0 && info->param1 != 13) return 0;
            return between_inventory(submenu, t, dir);
        case mSM_OVL_NEEDLEWORK:
            if (info->param1 != 1) return 0;
            return between_inventory(submenu, t, dir);
        case mSM_OVL_CPMAIL: return between_cpmail(submenu, t, dir);
        case mSM_OVL_CPORIGINAL: return between_cporiginal(submenu, t, dir);
        case mSM_OVL_CATALOG: return between_catalog(submenu, t, dir);
        case mSM_OVL_HBX: return between_hbx(info, t, dir);
        default: return 0;
    }
}

// ---- touch requests ----
s32 mTG_pc_touch_table = -1;
// Column and row have a meaning only while the touched table is 0 or more; -1 says that no touch
// is waiting.
s32 mTG_pc_touch_col = 0;
s32 mTG_pc_touch_row = 0;
// A separate request for the rows of a command tag, used up by mTG_select_tag_base.
s32 mTG_pc_touch_sel_row = -1;

// Only records the touch, and a later one replaces an earlier one not yet used. Whether the slot
// exists and may be reached is tested in mTG_pc_touch_move.
void mTG_PC_touch_cursor(s32 table, s32 col, s32 row) {
    mTG_pc_touch_table = table;
    mTG_pc_touch_col = col;
    mTG_pc_touch_row = row;
}

s32 mTG_PC_touch_select_row(s32 row) {
    mTG_pc_touch_sel_row = row;
    return row;
}

static s32 header_lines(s32 kind) {
    // Questions have lines of text above their rows, and these must be skipped when a touch is
    // matched to a row.
    if (kind == mTG_KIND_CP_DELETE2 || kind == mTG_KIND_PUT_CHK) return 2;
    if (kind == mTG_KIND_DUMP_MAIL || kind == mTG_KIND_DUMP_MAIL_MARK_CONF || kind == mTG_KIND_DUMP_ITEM) return 1;
    return 0;
}

s32 mTG_PC_select_geometry(Submenu* submenu, Menu_info* info, f32* x, f32* y, f32* line_height, s32* rows) {
    Tag_Overlay* ovl = submenu->overlay != nullptr ? submenu->overlay->tag_ovl : nullptr;
    // Tag 0 is the name tag and has no rows to touch. On a result of 0 the output values are left
    // unwritten.
    if (ovl == nullptr || ovl->sel_tag < 1 || ovl->sel_tag > 3) return 0;
    Tag_Window* t = &ovl->tags[ovl->sel_tag];
    if (t->kind == 0 || t->kind == mTG_KIND_HANIWA_PRICE || t->kind >= mTG_LABEL_NUM || t->open_rate < 1.0f) return 0;
    // Turns the tag's place, measured from the centre with y upwards, into one measured from the
    // top left with y downwards. A total x of -30 gives 130, and a total y of 40 gives 80, or 96
    // with one header line above the rows.
    const f32 b = t->open_rate;
    *x = t->base_pos[0] + info->position[0] + (t->text_ofs[0] + t->win_ofs[0]) * b + 160.0f;
    *y = 120.0f - (t->base_pos[1] + info->position[1] + (t->text_ofs[1] + t->win_ofs[1]) * b) +
         16.0f * (f32)header_lines(t->kind) * b;
    *line_height = 16.0f * b;
    *rows = mTG_label_table[t->kind].count;
    return 1;
}

static bool in_range(s32 c, s32 r, s32 cols, s32 rows) { return c >= 0 && c < cols && r >= 0 && r < rows; }

s32 mTG_pc_touch_move(Submenu* submenu, Menu_info* info, Tag_Window* tag) {
    const s32 t = mTG_pc_touch_table, c = mTG_pc_touch_col, r = mTG_pc_touch_row;
    // The request is cleared before any test, so a refused touch is dropped and not tried again on
    // the next frame.
    mTG_pc_touch_table = -1;
    if (t < 0) return 0;
    // A touch on the slot already under the cursor is no move, so it causes no sound and no new
    // name tag.
    if (t == tag->table && c == tag->col && r == tag->row) return 0;
    bool ok = false;
    const bool empty = mTG_check_hand_condition(submenu);
    switch (info->menu_kind) {
        case mSM_OVL_MAILBOX:
            // The same rule as for the pad: with something in the hand, the mailbox can't be
            // entered from the letters.
            ok = (t == mTG_TABLE_MBOX || t == mTG_TABLE_MAIL) && in_range(c, r, 2, 5) &&
                 !(t == mTG_TABLE_MBOX && tag->table != mTG_TABLE_MBOX && !empty);
            break;
        case mSM_OVL_INVENTORY: {
            Inventory_Overlay* inv = inv_of(submenu);
            // These slots can be touched only while page 1 is in front.
            if (inv == nullptr || inv->page[0] != 1) break;
            // In the modes that keep the pad inside one table, a touch may not leave it either.
            if (info->param1 != 0 && info->param1 != 13 && t != tag->table) break;
            if (holds_letter(submenu) && t != mTG_TABLE_MAIL) break;
            ok = (t == mTG_TABLE_ITEM && in_range(c, r, 5, 3)) || (t == mTG_TABLE_MAIL && in_range(c, r, 2, 5)) ||
                 ((t == mTG_TABLE_MONEY || t == mTG_TABLE_PLAYER || t == mTG_TABLE_BG) && c == 0 && r == 0);
            // The last test is the one the pad uses for held items, so a touch can't reach a slot
            // that the held item does not fit.
            ok = ok && mTG_move_check_hand_item(submenu, t);
            break;
        }
        case mSM_OVL_HANIWA:
            ok = (t == mTG_TABLE_HANIWA && in_range(c, r, 4, 1)) || (t == mTG_TABLE_ITEM && in_range(c, r, 5, 3));
            break;
        case mSM_OVL_CPMAIL:
            ok = (t == mTG_TABLE_CPMAIL && in_range(c, r, 4, 5)) ||
                 (t == mTG_TABLE_CPMAIL_WC && in_range(c, r, 1, 8)) ||
                 (t == mTG_TABLE_CPMAIL_TI && c == 0 && r == 0 && empty) ||
                 (t == mTG_TABLE_MAIL && in_range(c, r, 2, 5));
            break;
        case mSM_OVL_CATALOG:
            if (t == mTG_TABLE_CATALOG && in_range(c, r, 1, 7)) {
                // Only a row that shows an entry of the page.
                mTG_catalog_list list{};
                ok = mCL_get_tag_list(submenu, &list) && list.top != nullptr && r + *list.top < list.count;
                if (ok && list.touched != nullptr) *list.touched = 1;
            } else {
                ok = t == mTG_TABLE_CATALOG_WC && in_range(c, r, 1, 9);
            }
            break;
        case mSM_OVL_MUSIC: ok = t == mTG_TABLE_MUSIC_MAIN && in_range(c, r, 2, 7); break;
        case mSM_OVL_NEEDLEWORK: ok = t == mTG_TABLE_NEEDLEWORK && in_range(c, r, 2, 4); break;
        case mSM_OVL_CPORIGINAL:
            // The bounds are the sizes of the four tables. The title also needs an empty hand, as
            // it does with the pad.
            ok = (t == mTG_TABLE_CPORIGINAL_NW && in_range(c, r, 2, 4)) ||
                 (t == mTG_TABLE_CPORIGINAL && in_range(c, r, 3, 4)) ||
                 (t == mTG_TABLE_CPORIGINAL_WC && in_range(c, r, 1, 8)) ||
                 (t == mTG_TABLE_CPORIGINAL_TI && c == 0 && r == 0 && empty);
            break;
        default: break;
    }
    if (!ok) return 0;
    go(tag, t, c, r);
    return 1;
}
