// The tag windows' record, their slot tables and the chain of open tags:
// opening a tag on top, closing back to a kind, and the text helpers.
#include "m_tag_ovl.h"
#include "m_cpmail_ovl.h"
#include "m_hand_ovl.h"

#include "frame/m_common_data.h"
#include "player_records/m_private.h"

#include <cstring>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

// Keeps the open tags as a small stack: sel_tag indexes the top entry of tags[], and ret_tag the
// entry a running close goes back to. Construction clears the one static record and hangs it on
// the submenu's overlay, which the chain functions read it from. Opening raises sel_tag first and
// then fills the new top window. Closing takes two steps: mTG_return_tag_init picks the target,
// then repeated calls of mTG_return_tag_func shrink the windows above it and finally lower
// sel_tag. Slot numbers run row by row and are split or joined with the column count of the table
// in use.
Tag_Overlay tag_ovl_data;

// ---- slot tables ----
static const s16 item_col[] = {-77, -53, -29, -5, 19};
// Y grows upwards, so the line tables run from high to low and row 0 is the top row.
static const s16 item_line[] = {-10, -34, -58};
static const s16 mail_col[] = {55, 79};
static const s16 mail_line[] = {38, 14, -10, -34, -58};
static const s16 money_col[] = {16};
static const s16 money_line[] = {18};
static const s16 player_col[] = {-55};
static const s16 player_line[] = {51};
static const s16 bg_col[] = {19};
static const s16 bg_line[] = {-90};
static const s16 mbox_col[] = {-36, -12};
static const s16 mbox_line[] = {39, 15, -9, -33, -57};
static const s16 haniwa_col[] = {-35, -11, 13, 37};
static const s16 haniwa_line[] = {46};
static const s16 collect_col[] = {-79, -58, -36, -15, 8, 30, 52, 73};
static const s16 collect_line[] = {49, 28, 6, -16, -37, -59};
static const s16 wchange_col[] = {105};
static const s16 wchange_line[] = {37, 0, -37};
static const s16 cpmail_col[] = {-16, 8, 32, 56};
static const s16 cpmail_wc_col[] = {98};
static const s16 cpmail_wc_line[] = {50, 35, 20, 5, -10, -25, -40, -55};
static const s16 cpmail_ti_col[] = {24};
static const s16 cpmail_ti_line[] = {71};
static const s16 cpedit_col[] = {20};
static const s16 cpedit_line[] = {50, 18, -14};
static const s16 cpedit_end_col[] = {20};
static const s16 cpedit_end_line[] = {-49};
static const s16 catalog_col[] = {65};
static const s16 catalog_line[] = {60, 42, 24, 6, -12, -30, -48};
static const s16 catalog_wc_col[] = {93};
static const s16 catalog_wc_line[] = {64, 48, 32, 16, 0, -16, -32, -48, -64};
static const s16 music_col[] = {46, 72};
static const s16 music_line[] = {50, 30, 10, -10, -30, -50, -70};
static const s16 needlework_col[] = {-19, 19};
static const s16 needlework_line[] = {50, 16, -18, -52};
static const s16 cporiginal_col[] = {0, 32, 64};
static const s16 cporiginal_line[] = {44, 15, -14, -43};
static const s16 wc_org_col[] = {-105};
static const s16 wc_org_line[] = {0};
static const s16 cporiginal_nw_col[] = {-88, -56};
static const s16 cporiginal_nw_line[] = {45, 16, -13, -42};
static const s16 cporiginal_wc_col[] = {102};
static const s16 cporiginal_wc_line[] = {53, 40, 24, 10, -4, -18, -34, -47};
static const s16 cporiginal_ti_col[] = {32};
static const s16 cporiginal_ti_line[] = {74};
static const s16 hbx_col[] = {-97, -67, -37, -7};
static const s16 hbx_line[] = {6, -25};
static const s16 side_nw_col[] = {48, 80};
static const s16 side_nw_line[] = {40, 11, -18, -47};
static const s16 card_col[] = {-45};
static const s16 card_line[] = {-10};

// The counts are given by hand and must match the lengths of both arrays, since slot numbers are
// checked only against them. The rows must stay in the order of the mTG_TABLE_ ids, which index
// this array directly.
#define mTG_ROW(cols, rows, c, l) {cols, rows, c, l}
const mTG_table mTG_table_data[mTG_TABLE_NUM] = {
    mTG_ROW(5, 3, item_col, item_line),
    mTG_ROW(2, 5, mail_col, mail_line),
    mTG_ROW(1, 1, money_col, money_line),
    mTG_ROW(1, 1, player_col, player_line),
    mTG_ROW(1, 1, bg_col, bg_line),
    mTG_ROW(2, 5, mbox_col, mbox_line),
    mTG_ROW(4, 1, haniwa_col, haniwa_line),
    mTG_ROW(8, 6, collect_col, collect_line),
    mTG_ROW(1, 3, wchange_col, wchange_line),
    mTG_ROW(4, 5, cpmail_col, mail_line),
    mTG_ROW(1, 8, cpmail_wc_col, cpmail_wc_line),
    mTG_ROW(1, 1, cpmail_ti_col, cpmail_ti_line),
    mTG_ROW(1, 3, cpedit_col, cpedit_line),
    mTG_ROW(1, 1, cpedit_end_col, cpedit_end_line),
    mTG_ROW(1, 7, catalog_col, catalog_line),
    mTG_ROW(1, 9, catalog_wc_col, catalog_wc_line),
    mTG_ROW(2, 7, music_col, music_line),
    mTG_ROW(2, 4, needlework_col, needlework_line),
    mTG_ROW(3, 4, cporiginal_col, cporiginal_line),
    mTG_ROW(1, 1, wc_org_col, wc_org_line),
    mTG_ROW(2, 4, cporiginal_nw_col, cporiginal_nw_line),
    mTG_ROW(1, 8, cporiginal_wc_col, cporiginal_wc_line),
    mTG_ROW(1, 1, cporiginal_ti_col, cporiginal_ti_line),
    mTG_ROW(4, 2, hbx_col, hbx_line),
    mTG_ROW(2, 4, side_nw_col, side_nw_line),
    mTG_ROW(1, 1, card_col, card_line),
    mTG_ROW(2, 4, side_nw_col, side_nw_line),
};

// Null before construction and after destruction as well as without an overlay, so callers test
// the result.
static Tag_Overlay* tag_of(Submenu* submenu) {
    return submenu->overlay != nullptr ? submenu->overlay->tag_ovl : nullptr;
}

// An unknown id falls back to the first table, so callers can divide by cols without a check.
static const mTG_table* table_of(s32 table) {
    return table >= 0 && table < mTG_TABLE_NUM ? &mTG_table_data[table] : &mTG_table_data[0];
}

// ---- construction ----
void mTG_tag_ovl_construct(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    // A second call while the record is in use must not wipe the open chain.
    if (ovl->tag_ovl != nullptr) return;
    Tag_Overlay* tag = &tag_ovl_data;
    std::memset(tag, 0, sizeof(*tag));
    ovl->tag_move_proc = mTG_move_func;
    ovl->tag_draw_proc = mTG_draw_func;
    ovl->tag_ovl = tag;
    tag->set_hand_pos_proc = mTG_set_hand_pos;
    tag->exchange_proc = mTG_exchange_proc;
    tag->init_item_win_proc = mTG_init_tag_data_item_win;
    tag->chg_tag_proc = mTG_chg_tag_func;
    tag->get_mail_pointer_proc = mTG_get_mail_pointer;
    tag->get_table_idx_proc = mTG_get_table_idx;
    for (Tag_Window& w : tag->tags) w.kind = 0;
    // No tag is open yet: the first mTG_chg_tag_func raises this to 0 and so fills the bottom tag.
    tag->sel_tag = -1;
    tag->ret_tag = -1;
}

// Only the link is dropped. The record is static, and the next construction clears it.
void mTG_tag_ovl_destruct(Submenu* submenu) { submenu->overlay->tag_ovl = nullptr; }

// ---- the chain ----
void mTG_init_tag_data(Submenu* submenu, s32 table, s32 kind, s32 col, s32 row, f32 x, f32 y) {
    Tag_Overlay* tag = tag_of(submenu);
    // The window filled is the one sel_tag already points at, so the caller raises sel_tag
    // beforehand.
    if (tag == nullptr || tag->sel_tag < 0 || tag->sel_tag >= mTG_TAG_NUM) return;
    const s32 n = tag->sel_tag;
    Tag_Window* w = &tag->tags[n];
    w->kind = (u8)kind;
    w->table = table;
    w->col = col;
    w->row = row;
    w->open_rate = 0.0f;
    // The bottom tag is the item name tag. It ignores x and y and brings the hand to its slot
    // instead.
    if (n == 0) {
        Hand_Overlay* hand = submenu->overlay->hand_ovl;
        if (hand != nullptr) hand->shown = 1;
        tag->init_item_win_proc(submenu);
        if (hand != nullptr) mTG_set_hand_pos(submenu, hand->pos, table, mTG_get_table_idx(w));
    } else {
        w->base_pos[0] = x;
        w->base_pos[1] = y;
        // In a command tag the row is the chosen command line, not a slot row, so it starts at the
        // top.
        w->row = 0;
        const mTG_label_row* list = &mTG_label_table[kind >= 0 && kind < mTG_LABEL_NUM ? kind : 0];
        // Placement depends on what lies below: another command tag, a name tag with a visible
        // arrow, or a name tag whose arrow is hidden, where the window is placed on its own.
        if (n > 1) {
            mTG_init_tag_data_select_win_after_select(w, list);
        } else if (tag->tags[0].arrow != 0) {
            mTG_init_tag_data_select_win_after_item(w, &tag->tags[0], list);
        } else {
            mTG_init_tag_data_select_win_only(w, list);
        }
    }
}

void mTG_chg_tag_func(Submenu* submenu, s32 table, s32 kind, s32 slot, f32 x, f32 y) {
    Tag_Overlay* tag = tag_of(submenu);
    // The chain holds four tags, so nothing opens on top of index 3.
    if (tag == nullptr || tag->sel_tag > 2) return;
    tag->sel_tag++;
    // With both indices equal no close is pending.
    tag->ret_tag = tag->sel_tag;
    const s32 cols = table_of(table)->cols;
    // With five columns, slot 7 becomes column 2, row 1.
    mTG_init_tag_data(submenu, table, kind, slot % cols, slot / cols, x, y);
}

void mTG_chg_tag_func2(Submenu* submenu, Menu_info* info, Tag_Window* current, s32 kind) {
    // The new tag is anchored at the current tag's chosen line: lines are 16 units apart and y
    // points up, so row 2 lies 2 * 16 + 8 = 40 units below the text origin.
    const f32 x = current->base_pos[0] + info->position[0] + current->text_ofs[0] + current->win_ofs[0] - 4.0f;
    const f32 y = current->base_pos[1] + info->position[1] + current->text_ofs[1] + current->win_ofs[1] -
                  16.0f * (f32)current->row - 8.0f;
    mTG_chg_tag_func(submenu, current->table, kind, 0, x, y);
}

s32 mTG_get_tag_idx(Submenu* submenu, u8 kind) {
    Tag_Overlay* tag = tag_of(submenu);
    if (tag == nullptr) return -1;
    // Searching from the top finds the uppermost tag when a kind is open twice. With sel_tag at -1
    // the loop does not run.
    for (s32 i = tag->sel_tag < mTG_TAG_NUM ? tag->sel_tag : mTG_TAG_NUM - 1; i >= 0; i--) {
        if (tag->tags[i].kind == kind) return i;
    }
    return -1;
}

s32 mTG_return_tag_init(Submenu* submenu, u8 kind, s32 keep_offsets) {
    const s32 d = mTG_get_tag_idx(submenu, kind);
    if (d < 0) return d;
    Tag_Overlay* tag = tag_of(submenu);
    // Going back to the bottom tag closes that one too, so that it is set up afresh. With sel_tag
    // 2, a kind found at 1 closes one tag, while a kind found at 0 gives -1 and closes all three.
    tag->ret_tag = d == 0 ? -1 : d;
    // Moves each closing window's offset into its anchor. Their sum stays the same, so the window
    // keeps its place while the offset returns to zero.
    if (!keep_offsets) {
        for (s32 i = tag->sel_tag; i > tag->ret_tag; i--) {
            Tag_Window* w = &tag->tags[i];
            w->base_pos[0] += w->win_ofs[0];
            w->base_pos[1] += w->win_ofs[1];
            w->win_ofs[0] = 0.0f;
            w->win_ofs[1] = 0.0f;
        }
    }
    return d;
}

void mTG_return_tag_func(Submenu* submenu, Tag_Overlay* tag, Tag_Window*) {
    // Number of tags to close; a ret_tag of -1 counts the bottom tag in.
    const s32 k = tag->sel_tag - tag->ret_tag;
    s32 closed = 0;
    for (s32 i = tag->sel_tag; i > tag->sel_tag - k; i--) {
        Tag_Window* w = &tag->tags[i];
        // All closing tags shrink together by an eighth per call, so a fully open one needs eight
        // calls. One that is already at zero is clamped and counted again each time, which lets
        // closed start from 0 on every call.
        w->open_rate -= 0.125f;
        if (w->open_rate <= 0.0f) {
            w->open_rate = 0.0f;
            closed++;
            if (w->kind == 0) tag->name_wait = (s16)mTG_get_item_name_wait_time(w);
        }
    }
    // sel_tag stays put until the last window has shut, so the closing tags remain part of the
    // chain meanwhile.
    if (closed < k) return;
    // -1 is only a closing target; the bottom tag becomes the top again and is rebuilt below.
    if (tag->ret_tag == -1) tag->ret_tag = 0;
    tag->sel_tag = tag->ret_tag;
    if (tag->sel_tag == 0) tag->init_item_win_proc(submenu);
}

s32 mTG_get_table_idx(Tag_Window* tag) {
    // Inverse of the split in mTG_chg_tag_func: column 2, row 1 of five columns gives 7. Only
    // negative results are clamped, so callers check the upper end.
    const s32 index = tag->col + tag->row * table_of(tag->table)->cols;
    return index < 0 ? 0 : index;
}

f32 mTG_set_hand_pos_offset(Submenu* submenu, s32 table) {
    Submenu_Overlay* ovl = submenu->overlay;
    // The needlework window is tested first and returns in every case, so the inventory shift
    // below never applies while it is open.
    if (ovl->needlework_ovl != nullptr) {
        const Menu_info* nw = &ovl->menu_info[mSM_OVL_NEEDLEWORK];
        if (nw->param1 == 0) return 21.0f;
        if (nw->param1 == 1 && table == mTG_TABLE_NEEDLEWORK) return 46.0f;
        return 0.0f;
    }
    if (ovl->inventory_ovl != nullptr && ovl->menu_info[mSM_OVL_INVENTORY].param1 == 14 && table == mTG_TABLE_MAIL) {
        return -155.0f;
    }
    return 0.0f;
}

void mTG_set_hand_pos(Submenu* submenu, f32* out, s32 table, s32 slot) {
    const mTG_table* t = table_of(table);
    const s32 count = t->cols * t->rows;
    // An out-of-range slot puts the hand on slot 0 rather than reading past the position arrays.
    if (slot < 0 || slot >= count) slot = 0;
    // Only x is shifted by the open screen. Slot 7 of the item table gives x -29 plus the offset,
    // and y -34.
    out[0] = (f32)t->col_pos[slot % t->cols] + mTG_set_hand_pos_offset(submenu, table);
    out[1] = (f32)t->line_pos[slot / t->cols];
}

Mail* mTG_get_mail_pointer(Submenu* submenu, Hand_Overlay* hand) {
    Private_info* priv = common_data.now_private;
    s32 table, index;
    s32 folder = -1;
    // With a hand, the letter is looked up where the hand took it from; without one, at the name
    // tag's slot.
    if (hand != nullptr) {
        table = hand->src_table;
        index = hand->src_idx;
        folder = hand->src_page;
    } else {
        Tag_Overlay* tag = tag_of(submenu);
        if (tag == nullptr) return nullptr;
        table = tag->tags[0].table;
        index = mTG_get_table_idx(&tag->tags[0]);
    }
    if (table == mTG_TABLE_MBOX) {
        Home_info* home = common_data.now_home;
        if (home == nullptr || index < 0 || index >= MAIL_BOX_NUM) return nullptr;
        return &home->mailbox[index];
    }
    if (table == mTG_TABLE_CPMAIL) {
        // A letter the hand carries belongs to the folder it was taken from.
        Cpmail_Overlay* cm = submenu->overlay->cpmail_ovl;
        // No source folder is known, so the lookup is left to the card folder's own function.
        if (folder < 0) return mCM_folder_mail(cm, index);
        if (cm == nullptr || cm->save == nullptr || folder >= mCM_FOLDER_NUM || index < 0 ||
            index >= mCM_FOLDER_MAIL_NUM) {
            return nullptr;
        }
        return &cm->save->folder[folder][index];
    }
    // Every table other than the two above ends here, at the player's own letters.
    if (priv == nullptr || index < 0 || index >= MAIL_BOX_NUM) return nullptr;
    return &priv->mailbox[index];
}

s32 mTG_check_hand_condition(Submenu* submenu) {
    Hand_Overlay* hand = submenu->overlay->hand_ovl;
    if (hand == nullptr) return 1;
    // Returns 1 for an empty hand: no item, and a letter of type 255, which stands for no letter.
    // A missing hand counts as empty too.
    return hand->item == 0 && hand->mail.type == 255 ? 1 : 0;
}

s32 mTG_get_item_name_wait_time(Tag_Window* tag) {
    // Asking for the wait also shuts the tag, so this is not a plain query.
    tag->open_rate = 0.0f;
    return tag->table == mTG_TABLE_CATALOG_WC ? 16 : 20;
}

// ---- text ----
static s32 trimmed_length(const char* text, s32 size) {
    while (size > 0 && text[size - 1] == ' ') size--;
    // Only trailing spaces are dropped; text made of spaces alone has length 0.
    return size;
}

s32 mTG_strcpy(char* dest, const char* src, s32 dest_size, s32 src_size) {
    // The whole field is blanked first, so the rest stays space padded and no terminator is
    // written. For the same reason src must not overlap dest.
    std::memset(dest, ' ', (size_t)dest_size);
    s32 n = trimmed_length(src, src_size);
    if (n > dest_size) n = dest_size;
    std::memcpy(dest, src, (size_t)n);
    return n;
}

s32 mTG_strcat(char* buffer, const char* src, s32 buffer_size, s32 src_size) {
    const s32 b = trimmed_length(buffer, buffer_size);
    s32 s = trimmed_length(src, src_size);
    // Text that does not fit is cut: with 5 of 8 bytes used, a source of 4 adds 3 and the result
    // is 8. A full buffer is left as it was.
    if (b + s > buffer_size) s = buffer_size - b;
    if (s <= 0) return b;
    std::memcpy(buffer + b, src, (size_t)s);
    return b + s;
}

s32 mTG_strcat_color(char* buffer, const char* src, s32 buffer_size, s32 src_size, const u8* colour) {
    const s32 b = trimmed_length(buffer, buffer_size);
    s32 s = trimmed_length(src, src_size);
    // Without two bytes to spare beside the text, the buffer is left untouched.
    if (buffer_size - s - b < 2) return b;
    static const char sequence[6] = {0x7F, 0x50, 0, 0, 0, 0};
    // The sequence's zero bytes would count as text: place it by hand.
    s32 p = b;
    const s32 seq = buffer_size - b < 6 ? buffer_size - b : 6;
    std::memcpy(buffer + b, sequence, (size_t)seq);
    p = b + seq;
    // The text is cut before its length goes into the sequence, so the stored length matches the
    // bytes copied. With 10 of 35 bytes used and 8 to add, the sequence fills 10 to 15, the text
    // 16 to 23, and 24 is returned.
    if (p + s > buffer_size) s = buffer_size - p;
    // These fields exist only when the whole sequence fitted; otherwise writing them could run
    // past the buffer.
    if (seq == 6) {
        buffer[b + 2] = (char)colour[0];
        buffer[b + 3] = (char)colour[1];
        buffer[b + 4] = (char)colour[2];
        buffer[b + 5] = (char)s;
    }
    if (s > 0) std::memcpy(buffer + p, src, (size_t)s);
    return p + (s > 0 ? s : 0);
}
