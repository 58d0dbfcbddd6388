// The letter commands of the tag windows (read, write, rewrite, send), the
// throw-away confirmations and the marked-letter group operations, with the
// letter exchange rules between the pockets and a card folder.
#include "m_tag_ovl.h"
#include "m_board_ovl.h"
#include "m_inventory_ovl.h"
#include "m_tag_mail.h"
#include "m_cpmail_ovl.h"
#include "m_mailbox_ovl.h"

#include "frame/m_common_data.h"
#include "player/m_player_lib.h"
#include "player_records/m_pockets.h"
#include "player_records/m_private.h"
#include "services/m_lib.h"
#include "sound/s_audio.h"

#include <cstring>
#include <initializer_list>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

// Carries out the letter commands chosen in a tag, and moves letters between the pockets, the
// mailbox and a card folder. Throwing away and moving happen over several frames: a command sets a
// timer or a mode in the inventory, mailbox or folder overlay, and the frame code of the tags
// later acts on it. In those modes 1 stands for a pending throw-away, 2 for a running transfer and
// 0 for neither. Marked letters are kept as bit masks, bit i for slot i, and a transfer clears
// bits as it goes until none are left. The folder exchange must first drop the marks that have no
// room, then plans one pair, flies it across the screen and swaps the data on landing.
enum { mTG_PAPER_ITEM = 0x2000, mTG_SEND_ITEM = 0x2500, mTG_SLOT_NONE = 0x7FFF };

static Tag_Overlay* tag_of(Submenu* submenu) { return submenu->overlay->tag_ovl; }
static Inventory_Overlay* inv_of(Submenu* submenu) { return submenu->overlay->inventory_ovl; }
static s32 cursor_slot(Submenu* submenu) { return mTG_get_table_idx(&tag_of(submenu)->tags[0]); }

// A slot of 0 or more names a pocket letter directly, while a negative one takes the letter under
// the cursor. Without a letter nothing is opened and the menu keeps its state, so callers need no
// test of their own. On success the menu is set to wait behind the board, and the name tag's delay
// is restarted for the return.
void mTG_open_board_init(Submenu* submenu, Menu_info* info, s32 slot, s32 mode, s32 value) {
    Tag_Overlay* tag = tag_of(submenu);
    Private_info* priv = common_data.now_private;
    Mail* mail = nullptr;
    if (slot >= 0) {
        if (priv != nullptr && slot < MAIL_BOX_NUM) mail = &priv->mailbox[slot];
    } else {
        mail = tag->get_mail_pointer_proc(submenu, nullptr);
    }
    if (mail == nullptr) return;
    tag->sel_tag = 0;
    tag->ret_tag = 0;
    tag->name_wait = static_cast<s16>(mTG_get_item_name_wait_time(&tag->tags[0]));
    mSM_open_submenu_new(submenu, mSM_OVL_BOARD, mode, value, mail);
    info->proc_status = mSM_OVL_PROC_MOVE;
    info->move_flags = 2;
    info->next_proc_status = mSM_OVL_PROC_WAIT;
    sAdo_SysTrgStart(95);
}

void mTG_write_proc(Submenu* submenu, Menu_info* info) {
    Private_info* priv = common_data.now_private;
    if (priv == nullptr) return;
    // The new letter is written into a free pocket slot, which need not be the one under the
    // cursor. The cursor's slot travels along as the value, so the two numbers may differ. With no
    // free slot the result is negative, and that must be caught here, since a negative slot would
    // make mTG_open_board_init take the letter under the cursor.
    const s32 free = mMl_chk_mail_free_space(priv->mailbox, MAIL_BOX_NUM);
    if (free < 0) {
        mTG_open_warning_window(submenu, info, 11);
        return;
    }
    mTG_open_board_init(submenu, info, free, mBD_KIND_NEW, cursor_slot(submenu));
}

// Opening a letter also marks it as read: type 3 becomes 4 and type 0 becomes 2, the two types
// that mTG_dumpable_marks lets through. Other types stay as they are, so reading twice changes
// nothing. The letter's paper is then entered in the collection; a stored byte of 0x45 keeps its
// low bits 5 and gives item 0x2005.
void mTG_read_proc(Submenu* submenu, Menu_info* info) {
    Mail* mail = tag_of(submenu)->get_mail_pointer_proc(submenu, nullptr);
    if (mail == nullptr) return;
    mTG_open_board_init(submenu, info, -1, mBD_KIND_READ, -1);
    if (mail->type == 3) {
        mail->type = 4;
    } else if (mail->type == 0) {
        mail->type = 2;
    }
    // Only the low six bits of the stored paper byte name a paper.
    mPr_SetItemCollectBit(static_cast<u16>(mTG_PAPER_ITEM + (mail->paper & 63)));
}

void mTG_rewrite_proc(Submenu* submenu, Menu_info* info) {
    mTG_open_board_init(submenu, info, -1, mBD_KIND_REWRITE, -1);
}

void mTG_send_proc(Submenu* submenu, Menu_info* info) {
    Inventory_Overlay* inv = inv_of(submenu);
    submenu->selected_list[0].item = mTG_SEND_ITEM;
    const s32 slot = cursor_slot(submenu);
    s16 bits = inv != nullptr ? inv->mark_mail_bits : 0;
    // Marked letters are sent as a group. With no marks the letter under the cursor stands in as a
    // group of one, so slot 3 gives the mask 0x0008. The range test keeps a cursor outside the
    // letters from producing a bit.
    if (bits == 0 && slot >= 0 && slot < MAIL_BOX_NUM) bits = static_cast<s16>(1 << slot);
    submenu->sent_mail_bits = bits;
    submenu->hand_over_kind = 7;
    mPlib_request_main_give_from_submenu(mTG_SEND_ITEM, 7, 0, 1);
    mTG_close_window(submenu, info, 1);
}

// ---- throwing away ----
void mTG_next_open_proc(Submenu* submenu, Menu_info* info) {
    Tag_Overlay* tag = tag_of(submenu);
    Tag_Window* current = &tag->tags[tag->sel_tag];
    // The question to ask follows from the tag now in front, with the letter question as the
    // fallback for kinds not tested here.
    s32 kind = mTG_KIND_DUMP_MAIL;
    if (current->kind == 42) {
        kind = mTG_KIND_CP_DELETE2;
    } else if (current->kind == 70 || current->kind == 72) {
        kind = mTG_KIND_DUMP_ITEM;
    }
    mTG_chg_tag_func2(submenu, info, current, kind);
    sAdo_SysTrgStart(51);
}

void mTG_dump_item_proc(Submenu* submenu, Menu_info*) {
    Inventory_Overlay* inv = inv_of(submenu);
    if (inv == nullptr) return;
    const s32 slot = cursor_slot(submenu);
    // Nothing is removed yet. The timer makes mTG_normal_move call mTG_move_delete in place of the
    // cursor code, so the cursor is still on this slot when the count of 12 runs out and the item
    // goes.
    inv->slot_timer = 12;
    if (slot >= 0 && slot < mPr_POCKETS_NUM) inv->slot_state[slot] = 1;
    mTG_return_tag_init(submenu, 0, 0);
    sAdo_SysTrgStart(1077);
}

void mTG_dump_mail_proc(Submenu* submenu, Menu_info*) {
    Inventory_Overlay* inv = inv_of(submenu);
    if (inv == nullptr) return;
    // The letter is cleared by mTG_move_delete when these 24 frames are over; until then its data
    // is untouched.
    inv->slot_timer = 24;
    mTG_return_tag_init(submenu, 0, 0);
    sAdo_SysTrgStart(1077);
}

void mTG_dump_mail_mark_conf_proc(Submenu* submenu, Menu_info* info) {
    Tag_Overlay* tag = tag_of(submenu);
    mTG_chg_tag_func2(submenu, info, &tag->tags[tag->sel_tag], mTG_KIND_DUMP_MAIL_MARK_CONF);
    sAdo_SysTrgStart(51);
}

// Works as a filter on the given marks and never adds one. With marks 0b1011, where letter 0 is
// read, letter 1 unread and letter 3 read but holding a present, the result is 0b0001. The count
// may not exceed 16, the width of the mask.
u16 mTG_dumpable_marks(const Mail* mails, s32 count, u16 marks) {
    u16 kept = 0;
    for (s32 i = 0; i < count; i++) {
        if (!((marks >> i) & 1)) continue;
        const Mail* m = &mails[i];
        if ((m->type == 2 || m->type == 4) && m->present == 0) kept |= static_cast<u16>(1 << i);
    }
    return kept;
}

// Only read letters without presents are thrown away, on every side that
// has marks: the pockets and the open mailbox or card folder.
void mTG_dump_mail_mark_exe_proc(Submenu* submenu, Menu_info* info) {
    Inventory_Overlay* inv = inv_of(submenu);
    Private_info* priv = common_data.now_private;
    Mailbox_Overlay* mb = submenu->overlay->mailbox_ovl;
    Cpmail_Overlay* cm = submenu->overlay->cpmail_ovl;
    bool side = false;
    // The marks are narrowed before the mode is set, so mTG_move_delete can later clear every
    // marked letter without looking at its type or present again.
    if (info->menu_kind == mSM_OVL_MAILBOX && mb != nullptr && common_data.now_home != nullptr) {
        mb->marks = mTG_dumpable_marks(common_data.now_home->mailbox, MAIL_BOX_NUM, mb->marks);
        mb->mark_state = mb->marks != 0 ? 1 : 0;
        side = mb->mark_state == 1;
    } else if (info->menu_kind == mSM_OVL_CPMAIL && cm != nullptr && cm->save != nullptr) {
        // The folder's marks are a 32-bit mask, so the 16-bit filter used for the pockets and the
        // mailbox can't serve here. The same two conditions are tested by hand and must stay in
        // step with mTG_dumpable_marks.
        u32 kept = 0;
        for (s32 i = 0; i < mCM_FOLDER_MAIL_NUM; i++) {
            const Mail* m = mCM_folder_mail(cm, i);
            if (((cm->marks >> i) & 1) && m != nullptr && (m->type == 2 || m->type == 4) && m->present == 0) {
                kept |= 1u << i;
            }
        }
        cm->marks = kept;
        cm->mark_mode = kept != 0 ? 1 : 0;
        side = cm->mark_mode == 1;
    }
    // The pockets are filtered whichever menu is open, so one command can throw away letters on
    // both sides at once.
    if (inv != nullptr && priv != nullptr) {
        inv->mark_mail_bits =
            static_cast<s16>(mTG_dumpable_marks(priv->mailbox, MAIL_BOX_NUM, static_cast<u16>(inv->mark_mail_bits)));
        inv->mark_mode = inv->mark_mail_bits != 0 ? 1 : 0;
    }
    // If no side kept a mark, the timer stays unset and only the refusal sounds. Marks that failed
    // the filter are gone in either case.
    if ((inv != nullptr && inv->mark_mode == 1) || side) {
        if (inv != nullptr) inv->slot_timer = 24;
        sAdo_SysTrgStart(1077);
    } else {
        sAdo_SysTrgStart(4106);
    }
    mTG_return_tag_init(submenu, 0, 0);
}

// ---- exchanges of letters ----
void mTG_change_mail(Mail* a, Mail* b) {
    // Both letters survive because the first is kept aside before it is overwritten. Swapping with
    // a free slot therefore works as a move and leaves the free entry where the letter was.
    Mail keep;
    mMl_copy_mail(&keep, a);
    mMl_copy_mail(a, b);
    mMl_copy_mail(b, &keep);
}

// The slot numbers serve just for the test against none. It must come before the letters are
// touched, because mTG_cpack_change_mail_mark_decide leaves the pointer of a missing slot null.
void mTG_change_mail2(s16 slot_a, Mail* a, s16 slot_b, Mail* b) {
    if (slot_a == mTG_SLOT_NONE || slot_b == mTG_SLOT_NONE) return;
    mTG_change_mail(a, b);
}

// None is 0x7FFF and so larger than any real slot, which lets a >= b mean that a free pocket slot
// B exists, and k >= l the same for L. With A=3, B=1, K=5, L=2, K's letter goes to pocket 1 and
// A's to folder place 2, leaving 3 and 5 free. Without L, A's letter takes K's vacated place.
// Without B, A's letter leaves first and K's takes its slot. With neither, A and K swap directly.
void mTG_change_mail3(s16 a, s16 b, Mail* pa, Mail* pb, s16 k, s16 l, Mail* pk, Mail* pl) {
    if (a >= b) {
        mTG_change_mail2(b, pb, k, pk);
        if (k >= l) {
            k = l;
            pk = pl;
        }
    } else if (k >= l) {
        mTG_change_mail2(a, pa, l, pl);
    }
    mTG_change_mail2(a, pa, k, pk);
}

void mTG_cpmail_balance(s32 marked_player, s32 marked_folder, s32 free_player, s32 free_folder, s32* stay_player,
                        s32* stay_folder) {
    *stay_player = 0;
    *stay_folder = 0;
    // Letters going both ways pair off and need no room, so only the surplus of one side needs
    // free slots on the other. With 5 marked in the pockets, 2 in the folder and 1 free folder
    // place, 5 - 2 - 1 = 2 pocket letters must stay.
    const s32 a = marked_player, b = marked_folder, c = free_player, d = free_folder;
    if (a > b && a - b > d) *stay_player = a - b - d;
    if (b > a && b - a > c) *stay_folder = b - a - c;
}

// Clearing two marks from 0b10110 leaves 0b10000. If n is larger than the number of marks, the
// loop ends with an empty mask.
u32 mTG_unmark_first(u32 marks, s32 count, s32 n) {
    for (s32 i = 0; i < count && n > 0; i++) {
        if ((marks >> i) & 1) {
            marks &= ~(1u << i);
            n--;
        }
    }
    return marks;
}

// ---- the card folder's letters ----
Mail* mCM_folder_mail(Cpmail_Overlay* cm, s32 place) {
    // A place counts within the folder now in front, so the same number names another letter once
    // cm->folder changes. Null is returned for a place outside the folder as well as for an
    // overlay without its save data.
    if (cm == nullptr || cm->save == nullptr || place < 0 || place >= mCM_FOLDER_MAIL_NUM) return nullptr;
    if (cm->folder >= mCM_FOLDER_NUM) return nullptr;
    return &cm->save->folder[cm->folder][place];
}

f32 mIV_get_win_posY(Submenu* submenu, Menu_info* info, s32 page) {
    const Inventory_Overlay* inv = inv_of(submenu);
    // The page that is not the target sits at the mirrored height: a position of 30 gives 30 for
    // the target page and -30 for another. Without an inventory overlay the mirrored value is
    // used.
    if (inv != nullptr && page == inv->page_target) return info->position[1];
    return -info->position[1];
}

// ---- mailbox transfers ----
static void rebuild_name_tag(Submenu* submenu) { tag_of(submenu)->init_item_win_proc(submenu); }

// Only starts the transfer. Mark state 2 makes mTG_move_base_mailbox run it frame by frame. Pocket
// marks are dropped first, as this command concerns the mailbox side alone, and without a free
// pocket slot the mailbox marks go too.
void mTG_mailbox_change_mail_proc(Submenu* submenu, Menu_info*) {
    Inventory_Overlay* inv = inv_of(submenu);
    Mailbox_Overlay* mb = submenu->overlay->mailbox_ovl;
    Private_info* priv = common_data.now_private;
    if (inv != nullptr) inv->mark_mail_bits = 0;
    if (mb != nullptr) {
        if (priv == nullptr || mMl_chk_mail_free_space(priv->mailbox, MAIL_BOX_NUM) < 0) {
            mb->marks = 0;
            sAdo_SysTrgStart(4106);
        } else {
            mb->mark_state = 2;
            sAdo_SysTrgStart(2);
        }
    }
    mTG_return_tag_init(submenu, 0, 0);
}

// Moves mailbox letter n into the first unused pocket letter and puts the
// cursor on the slot it left.
static void take_from_mailbox(Submenu* submenu, Tag_Window* cursor, Private_info* priv, Home_info* home, s32 free,
                              s32 n) {
    // The copy has to come before the clearing, or the letter would be lost. The caller has
    // already made sure that the free slot and n are valid.
    mMl_copy_mail(&priv->mailbox[free], &home->mailbox[n]);
    mMl_clear_mail(&home->mailbox[n]);
    if (cursor != nullptr) {
        // The mailbox is two letters wide, so letter 7 puts the cursor at column 1, row 3.
        cursor->col = n % 2;
        cursor->row = n / 2;
        tag_of(submenu)->set_hand_pos_proc(submenu, cursor->base_pos, mTG_TABLE_MBOX, n);
    }
    sAdo_SysTrgStart(1094);
}

s32 mTG_trans_mail_mark(Submenu* submenu, Menu_info*, Tag_Window* cursor) {
    Mailbox_Overlay* mb = submenu->overlay->mailbox_ovl;
    Private_info* priv = common_data.now_private;
    Home_info* home = common_data.now_home;
    if (mb == nullptr) return 0;
    mb->frame++;
    // A letter moves on every third frame, so that the moves can be followed. The frames between
    // just report whether a take-all is running.
    if (mb->frame % 3 != 0) return mb->take_all == 1;
    const s32 free = priv != nullptr ? mMl_chk_mail_free_space(priv->mailbox, MAIL_BOX_NUM) : -1;
    // When the pockets fill up midway the rest of the marks are dropped and those letters stay in
    // the mailbox.
    if (free < 0 || home == nullptr) {
        mb->mark_state = 0;
        mb->marks = 0;
        return 1;
    }
    // Takes the highest marked slot and stops, one letter a turn: marks 0b1010 move letter 3 now
    // and letter 1 three frames later.
    for (s32 n = MAIL_BOX_NUM - 1; n >= 0; n--) {
        if (!((mb->marks >> n) & 1)) continue;
        take_from_mailbox(submenu, cursor, priv, home, free, n);
        mb->marks = static_cast<u16>(mb->marks & ~(1u << n));
        rebuild_name_tag(submenu);
        break;
    }
    return 1;
}

s32 mTG_check_trans_mail_mark(Submenu* submenu, Menu_info* info, Tag_Window* cursor) {
    Mailbox_Overlay* mb = submenu->overlay->mailbox_ovl;
    if (mb == nullptr) return 0;
    // The call after the last letter resets the state. That frame still belongs to the transfer,
    // and the cursor is free again on the next one.
    if (mb->marks == 0) {
        mb->take_all = 0;
        mb->marks = 0;
        mb->mark_state = 0;
        return 0;
    }
    return mTG_trans_mail_mark(submenu, info, cursor);
}

s32 mTG_trans_mail(Submenu* submenu, Menu_info* info, Tag_Window* cursor) {
    Mailbox_Overlay* mb = submenu->overlay->mailbox_ovl;
    Private_info* priv = common_data.now_private;
    Home_info* home = common_data.now_home;
    if (mb == nullptr) return 0;
    mb->frame++;
    if (mb->frame % 3 == 0 && priv != nullptr && home != nullptr) {
        const s32 free = mMl_chk_mail_free_space(priv->mailbox, MAIL_BOX_NUM);
        if (free >= 0) {
            // The mailbox overlay chooses which letter comes next; without its procedure, or with
            // an answer out of range, nothing moves this frame.
            const s32 n = mb->next_mail_proc != nullptr ? mb->next_mail_proc() : -1;
            if (n >= 0 && n < MAIL_BOX_NUM) {
                take_from_mailbox(submenu, cursor, priv, home, free, n);
                rebuild_name_tag(submenu);
                return 1;
            }
        } else if (mb->take_all == 1) {
            mTG_open_warning_window(submenu, info, 0);
            return 1;
        }
    }
    // While a take-all runs this stays 1 even on frames that move nothing, which keeps
    // mTG_move_base_mailbox from handing the frame to the cursor.
    return mb->take_all == 1;
}

s32 mTG_check_trans_mail(Submenu* submenu, Menu_info* info, Tag_Window* cursor) {
    Mailbox_Overlay* mb = submenu->overlay->mailbox_ovl;
    Home_info* home = common_data.now_home;
    if (mb == nullptr) return 0;
    // An empty mailbox ends the take-all, and the 0 returned lets the cursor act in this same
    // frame.
    if (home == nullptr || mMl_count_use_mail_space(home->mailbox, MAIL_BOX_NUM) == 0) {
        mb->take_all = 0;
        return 0;
    }
    return mTG_trans_mail(submenu, info, cursor);
}

// ---- the card folder exchange ----
static s32 count_bits(u32 bits, s32 n) {
    s32 c = 0;
    for (s32 i = 0; i < n; i++) c += (bits >> i) & 1;
    return c;
}

void mTG_cpmail_change_mail_proc(Submenu* submenu, Menu_info*) {
    Inventory_Overlay* inv = inv_of(submenu);
    Cpmail_Overlay* cm = submenu->overlay->cpmail_ovl;
    Private_info* priv = common_data.now_private;
    if (inv == nullptr || cm == nullptr || cm->save == nullptr || priv == nullptr) {
        mTG_return_tag_init(submenu, 0, 0);
        return;
    }
    // The pocket marks are a signed 16-bit field. Going through u16 keeps the top bit from
    // spreading when the mask is widened.
    const u32 pmarks = static_cast<u16>(inv->mark_mail_bits);
    const s32 a = count_bits(pmarks, MAIL_BOX_NUM);
    const s32 b = count_bits(cm->marks, mCM_FOLDER_MAIL_NUM);
    s32 c = 0, d = 0;
    for (s32 i = 0; i < MAIL_BOX_NUM; i++) c += priv->mailbox[i].type == mMl_TYPE_FREE;
    for (s32 i = 0; i < mCM_FOLDER_MAIL_NUM; i++) d += mCM_folder_mail(cm, i)->type == mMl_TYPE_FREE;
    s32 e, f;
    mTG_cpmail_balance(a, b, c, d, &e, &f);
    // Equal on both sides means that no marked letter can move at all, which also covers the case
    // of no marks. Then the marks are dropped and no exchange starts.
    if (e == a && f == b) {
        inv->mark_mail_bits = 0;
        cm->marks = 0;
        sAdo_SysTrgStart(4106);
    } else {
        // Letters without room lose their marks before the exchange starts, lowest slots first.
        // The planning step relies on this: a marked letter it meets has somewhere to go.
        inv->mark_mail_bits = static_cast<s16>(mTG_unmark_first(pmarks, MAIL_BOX_NUM, e));
        cm->marks = mTG_unmark_first(cm->marks, mCM_FOLDER_MAIL_NUM, f);
        inv->mark_mode = 2;
        cm->mark_mode = 2;
        sAdo_SysTrgStart(2);
    }
    mTG_return_tag_init(submenu, 0, 0);
}

// Where a slot's letter flies from or to, in screen units.
static void flight_point(Submenu* submenu, s32 table, s32 slot, f32* out) {
    Submenu_Overlay* ovl = submenu->overlay;
    Menu_info* info = &ovl->menu_info[table == mTG_TABLE_MAIL ? mSM_OVL_INVENTORY : mSM_OVL_CPMAIL];
    // The slot's position within its window is written to out first, and the window's own offset
    // is added to it afterwards, so this order must stay.
    tag_of(submenu)->set_hand_pos_proc(submenu, out, table, slot);
    out[0] += info->position[0];
    out[1] += mIV_get_win_posY(submenu, info, 1);
}

// Indexes into the slot and letter arrays of the exchange: A is the marked pocket letter, B the
// free pocket slot, K the marked folder letter, L the free folder place.
enum { kA, kB, kK, kL };

// Plans the next exchange and leaves the state at 0 if no marked letter is found, which tells
// mTG_cpack_change_mail_mark_main that there is nothing to move.
void mTG_cpack_change_mail_mark_decide(Submenu* submenu) {
    Tag_Overlay* tag = tag_of(submenu);
    Inventory_Overlay* inv = inv_of(submenu);
    Cpmail_Overlay* cm = submenu->overlay->cpmail_ovl;
    Private_info* priv = common_data.now_private;
    mTG_mail_mark_work& w = tag->mail_mark_work;
    for (s16& sl : w.slot) sl = mTG_SLOT_NONE;
    for (Mail*& m : w.slot_letter) m = nullptr;
    // The first marked letter of each side, and the first unused slot met
    // before it (anywhere, when the side has no marked letter).
    const u32 pmarks = static_cast<u16>(inv->mark_mail_bits);
    // Stopping at the first mark guarantees that B lies before A whenever both exist, the order
    // mTG_change_mail3 reads from its comparisons. With slot 1 free and slot 3 marked, B is 1 and
    // A is 3; a free slot 5 would not be seen.
    for (s32 i = 0; i < MAIL_BOX_NUM && w.slot[kA] == mTG_SLOT_NONE; i++) {
        if ((pmarks >> i) & 1) {
            w.slot[kA] = static_cast<s16>(i);
        } else if (w.slot[kB] == mTG_SLOT_NONE && priv->mailbox[i].type == mMl_TYPE_FREE) {
            w.slot[kB] = static_cast<s16>(i);
        }
    }
    for (s32 i = 0; i < mCM_FOLDER_MAIL_NUM && w.slot[kK] == mTG_SLOT_NONE; i++) {
        if ((cm->marks >> i) & 1) {
            w.slot[kK] = static_cast<s16>(i);
        } else if (w.slot[kL] == mTG_SLOT_NONE && mCM_folder_mail(cm, i)->type == mMl_TYPE_FREE) {
            w.slot[kL] = static_cast<s16>(i);
        }
    }
    // A free slot serves only the letter coming from the other side.
    if (w.slot[kA] == mTG_SLOT_NONE) w.slot[kL] = mTG_SLOT_NONE;
    if (w.slot[kK] == mTG_SLOT_NONE) w.slot[kB] = mTG_SLOT_NONE;
    if (w.slot[kA] == mTG_SLOT_NONE && w.slot[kK] == mTG_SLOT_NONE) return;
    if (w.slot[kA] != mTG_SLOT_NONE) w.slot_letter[kA] = &priv->mailbox[w.slot[kA]];
    if (w.slot[kB] != mTG_SLOT_NONE) w.slot_letter[kB] = &priv->mailbox[w.slot[kB]];
    if (w.slot[kK] != mTG_SLOT_NONE) w.slot_letter[kK] = mCM_folder_mail(cm, w.slot[kK]);
    if (w.slot[kL] != mTG_SLOT_NONE) w.slot_letter[kL] = mCM_folder_mail(cm, w.slot[kL]);
    // One bit for each flight, set when it is over. Both start as finished, and a flight that is
    // really planned clears its own bit below.
    w.done = 3;
    w.flying[0] = w.flying[1] = nullptr;
    if (w.slot[kA] != mTG_SLOT_NONE) {
        // The pocket letter goes to the free folder slot, else to K.
        const s16 to = w.slot[kL] != mTG_SLOT_NONE ? w.slot[kL] : w.slot[kK];
        w.flying[0] = w.slot_letter[kA];
        w.target[0] = mCM_folder_mail(cm, to);
        flight_point(submenu, mTG_TABLE_MAIL, w.slot[kA], w.start[0]);
        flight_point(submenu, mTG_TABLE_CPMAIL, to, w.end[0]);
        // The letter stays in its slot as data until landing, so it is only hidden there while the
        // flying copy is drawn.
        inv->hide_mail_bits = static_cast<u16>(inv->hide_mail_bits | (1u << w.slot[kA]));
        w.done &= ~1;
    }
    if (w.slot[kK] != mTG_SLOT_NONE) {
        // Without a free pocket slot, K's letter takes the place that A's letter leaves. Having
        // neither is ruled out by the marks that mTG_cpmail_change_mail_proc dropped beforehand.
        const s16 to = w.slot[kB] != mTG_SLOT_NONE ? w.slot[kB] : w.slot[kA];
        w.flying[1] = w.slot_letter[kK];
        w.target[1] = &priv->mailbox[to];
        flight_point(submenu, mTG_TABLE_CPMAIL, w.slot[kK], w.start[1]);
        flight_point(submenu, mTG_TABLE_MAIL, to, w.end[1]);
        cm->hidden |= 1u << w.slot[kK];
        w.done &= ~2;
    }
    w.state = 1;
    tag->mail_mark_rate = 0.0f;
    rebuild_name_tag(submenu);
}

void mTG_cpack_change_mail_mark_move(Submenu* submenu) {
    Tag_Overlay* tag = tag_of(submenu);
    Inventory_Overlay* inv = inv_of(submenu);
    Cpmail_Overlay* cm = submenu->overlay->cpmail_ovl;
    mTG_mail_mark_work& w = tag->mail_mark_work;
    if (w.done != 3) {
        // Both flights share one rate, eased towards 1.0, so a pair starts and lands together.
        add_calc(&tag->mail_mark_rate, 1.0f, 0.29289323f, 0.175f, 0.005f);
        const f32 rate = tag->mail_mark_rate;
        for (s32 n = 0; n < 2; n++) {
            if ((w.done >> n) & 1) continue;
            mTG_fly_mail& fly = tag->fly_mail[n];
            fly.mail = w.flying[n];
            // The easing only creeps up on 1.0, so a remainder of about a hundredth counts as
            // landed.
            if (1.0f - rate <= 0.00999999f) {
                fly.x = w.end[n][0];
                fly.y = w.end[n][1];
                fly.mail = nullptr;
                w.done = static_cast<s16>(w.done | (1 << n));
            } else {
                // A straight line between the two points: from 40 to 100 at a rate of 0.5 gives
                // 70.
                fly.x = w.start[n][0] + (w.end[n][0] - w.start[n][0]) * rate;
                fly.y = w.start[n][1] + (w.end[n][1] - w.start[n][1]) * rate;
            }
        }
    }
    if (w.done == 3) {
        tag->fly_mail[0].mail = nullptr;
        tag->fly_mail[1].mail = nullptr;
        // The data changes hands here and nowhere earlier. It has to happen before the slots and
        // pointers are reset below, and before the slots are shown again, or the old letters would
        // reappear in them.
        mTG_change_mail3(w.slot[kA], w.slot[kB], w.slot_letter[kA], w.slot_letter[kB], w.slot[kK], w.slot[kL],
                         w.slot_letter[kK], w.slot_letter[kL]);
        for (s32 i : {kA, kB}) {
            if (w.slot[i] != mTG_SLOT_NONE) inv->hide_mail_bits = static_cast<u16>(inv->hide_mail_bits & ~(1u << w.slot[i]));
        }
        for (s32 i : {kK, kL}) {
            if (w.slot[i] != mTG_SLOT_NONE) cm->hidden &= ~(1u << w.slot[i]);
        }
        // Only A and K carried marks. Removing them makes the next planning step find the next
        // marked letters.
        if (w.slot[kA] != mTG_SLOT_NONE) {
            inv->mark_mail_bits = static_cast<s16>(static_cast<u16>(inv->mark_mail_bits) & ~(1u << w.slot[kA]));
        }
        if (w.slot[kK] != mTG_SLOT_NONE) cm->marks &= ~(1u << w.slot[kK]);
        for (s16& sl : w.slot) sl = mTG_SLOT_NONE;
        for (Mail*& m : w.slot_letter) m = nullptr;
        w.flying[0] = w.flying[1] = nullptr;
        w.target[0] = w.target[1] = nullptr;
        sAdo_SysTrgStart(1094);
        w.state = 0;
    }
    rebuild_name_tag(submenu);
}

void mTG_cpack_change_mail_mark_main(Submenu* submenu) {
    if (tag_of(submenu)->mail_mark_work.state == 0) {
        // Planning and the first step of the flight share a frame.
        mTG_cpack_change_mail_mark_decide(submenu);
        if (tag_of(submenu)->mail_mark_work.state == 0) return;
    }
    mTG_cpack_change_mail_mark_move(submenu);
}

s32 mTG_cpack_change_mail_mark(Submenu* submenu) {
    Inventory_Overlay* inv = inv_of(submenu);
    Cpmail_Overlay* cm = submenu->overlay->cpmail_ovl;
    if (inv == nullptr || cm == nullptr || cm->save == nullptr || common_data.now_private == nullptr) return 0;
    cm->frame++;
    // The exchange ends only when both masks are empty and no flight is open. Setting the modes to
    // 0 gives the frame back to the cursor in mTG_move_cpmail.
    if (inv->mark_mail_bits == 0 && cm->marks == 0 && tag_of(submenu)->mail_mark_work.state == 0) {
        inv->mark_mode = 0;
        cm->mark_mode = 0;
        return 0;
    }
    mTG_cpack_change_mail_mark_main(submenu);
    return 1;
}
