// The letter commands of the tag windows (read, write, rewrite, send), the
// throw-away confirmations and the marked-letter group operations, with the
// letter exchange rules between the pockets and a card folder.
#include "m_tag_ovl.h"
#include "m_board_ovl.h"
#include "m_inventory_ovl.h"
#include "m_tag_mail.h"

#include "frame/m_common_data.h"
#include "player/m_player_lib.h"
#include "player_records/m_pockets.h"
#include "player_records/m_private.h"
#include "sound/s_audio.h"

#include <cstring>

enum { mTG_PAPER_ITEM = 0x2000, mTG_SEND_ITEM = 0x2500, mTG_SLOT_NONE = 0x7FFF };

static Tag_Overlay* tag_of(Submenu* submenu) { return submenu->overlay->tag_ovl; }
static Inventory_Overlay* inv_of(Submenu* submenu) { return submenu->overlay->inventory_ovl; }
static s32 cursor_slot(Submenu* submenu) { return mTG_get_table_idx(&tag_of(submenu)->tags[0]); }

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
    const s32 free = mMl_chk_mail_free_space(priv->mailbox, MAIL_BOX_NUM);
    if (free < 0) {
        mTG_open_warning_window(submenu, info, 11);
        return;
    }
    mTG_open_board_init(submenu, info, free, mBD_KIND_NEW, cursor_slot(submenu));
}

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
    inv->slot_timer = 12;
    if (slot >= 0 && slot < mPr_POCKETS_NUM) inv->slot_state[slot] = 1;
    mTG_return_tag_init(submenu, 0, 0);
    sAdo_SysTrgStart(1077);
}

void mTG_dump_mail_proc(Submenu* submenu, Menu_info*) {
    Inventory_Overlay* inv = inv_of(submenu);
    if (inv == nullptr) return;
    inv->slot_timer = 24;
    mTG_return_tag_init(submenu, 0, 0);
    sAdo_SysTrgStart(1077);
}

void mTG_dump_mail_mark_conf_proc(Submenu* submenu, Menu_info* info) {
    Tag_Overlay* tag = tag_of(submenu);
    mTG_chg_tag_func2(submenu, info, &tag->tags[tag->sel_tag], mTG_KIND_DUMP_MAIL_MARK_CONF);
    sAdo_SysTrgStart(51);
}

u16 mTG_dumpable_marks(const Mail* mails, s32 count, u16 marks) {
    u16 kept = 0;
    for (s32 i = 0; i < count; i++) {
        if (!((marks >> i) & 1)) continue;
        const Mail* m = &mails[i];
        if ((m->type == 2 || m->type == 4) && m->present == 0) kept |= static_cast<u16>(1 << i);
    }
    return kept;
}

// Only read letters without presents are thrown away; the mailbox's and the
// card folder's own marks are filtered by their screens.
void mTG_dump_mail_mark_exe_proc(Submenu* submenu, Menu_info*) {
    Inventory_Overlay* inv = inv_of(submenu);
    Private_info* priv = common_data.now_private;
    if (inv != nullptr && priv != nullptr) {
        inv->mark_mail_bits =
            static_cast<s16>(mTG_dumpable_marks(priv->mailbox, MAIL_BOX_NUM, static_cast<u16>(inv->mark_mail_bits)));
        inv->mark_mode = inv->mark_mail_bits != 0 ? 1 : 0;
    }
    if (inv != nullptr && inv->mark_mode == 1) {
        inv->slot_timer = 24;
        sAdo_SysTrgStart(1077);
    } else {
        sAdo_SysTrgStart(4106);
    }
    mTG_return_tag_init(submenu, 0, 0);
}

// ---- exchanges of letters ----
void mTG_change_mail(Mail* a, Mail* b) {
    Mail keep;
    mMl_copy_mail(&keep, a);
    mMl_copy_mail(a, b);
    mMl_copy_mail(b, &keep);
}

void mTG_change_mail2(s16 slot_a, Mail* a, s16 slot_b, Mail* b) {
    if (slot_a == mTG_SLOT_NONE || slot_b == mTG_SLOT_NONE) return;
    mTG_change_mail(a, b);
}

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
    const s32 a = marked_player, b = marked_folder, c = free_player, d = free_folder;
    if (a > b && a - b > d) *stay_player = a - b - d;
    if (b > a && b - a > c) *stay_folder = b - a - c;
}

u32 mTG_unmark_first(u32 marks, s32 count, s32 n) {
    for (s32 i = 0; i < count && n > 0; i++) {
        if ((marks >> i) & 1) {
            marks &= ~(1u << i);
            n--;
        }
    }
    return marks;
}
