// Monument orders at the counter: the monument question, the choice of
// monument, block row and column, the confirmation that takes the money and
// files the order, the removal menu, and the monument kind of the item
// passwords.
#include "actor/special_npcs/ac_shop_master.h"

#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "libcq/qrand.h"
#include "message/m_msg.h"
#include "message/m_string.h"
#include "pc_main.h"
#include "player_records/m_shop.h"
#include "villagers/m_mail.h"
#include "villagers/m_npc_house.h"

#include <cstring>

namespace {

// Takes the player through ordering or removing a monument as a chain of clerk actions, where the
// answer to one step picks the next message and action. The candidate list mm_list is built at the
// first question, narrowed by row and then by column, and the menus are drawn from it, so a choice
// has a meaning only against the list its menu showed. mm_order is filled along the way and
// item_price holds the price; money is taken and the order filed in the confirmation alone. A
// password fills the same order and price by itself and can join the chain at the removal menu.
enum { kNameLen = 66, kRowStr = 1881, kColumnStr = 1882, kMenuMax = 6 };
// The game's word for quitting, in its character code.
const u8 yameru_str[3] = {0x5D, 0x24, 0x7D};

Msg_window* win() { return mMsg_Get_base_window_p(); }

// The fifteen monuments and their fifteen order marks are two adjoining ranges in the same order,
// which is why a fixed distance of 15 turns a mark into its monument: 0x5864 becomes 0x5855. If
// one range grows, the other range and that distance must change with it.
bool is_monument(u16 item) { return item >= 0x5853 && item <= 0x5861; }
bool is_order_mark(u16 item) { return item >= 0x5862 && item <= 0x5870; }
bool standing(u16 item) { return is_monument(item) || is_order_mark(item); }
// An order mark names the monument it stands for.
u16 monument_of(u16 item) { return is_order_mark(item) ? static_cast<u16>(item - 15) : item; }

// The digit goes out as one character of length 1 with no terminator, so this works for 0 to 9
// only; block rows and columns stay within that.
void set_digit_str(s32 slot, s32 digit) {
    const u8 c = static_cast<u8>('0' + digit);
    mMsg_Set_free_str(win(), slot, &c, 1);
}

// The room the town has for one more monument.
bool room_for_monument() {
    // Two limits hold at once. With 20 house places the count must be below 3, so a third monument
    // still fits and a fourth does not; from 22 places on, the fixed limit of five monuments
    // decides.
    const s32 count = Save_Get(monument_num);
    return count <= 4 && count < static_cast<s32>(Save_Get(house_place_num)) - 17;
}

// Menu texts: a digit and a label, or two of them.
struct Menu {
    u8 text[kMenuMax][kNameLen];
    // The lengths start at zero because show passes all six of them, including those of entries
    // that were not filled in.
    s32 len[kMenuMax] = {};
    s32 count = 0;
};

// The buffer is filled with spaces first because the length is measured against the space as
// padding. Leftover bytes behind a short label would count as text.
s32 load_label(u8* out, s32 n) {
    std::memset(out, ' ', kNameLen);
    mString_Load_StringFromRom(out, kNameLen, n);
    return mMl_strlen(out, kNameLen, ' ');
}

// Builds a digit with its label directly behind it: value 3 and a label of 4 bytes give an entry
// of 5 bytes. A call on a full menu is ignored.
void add_place(Menu& m, s32 digit, s32 label) {
    if (m.count >= kMenuMax) return;
    u8* t = m.text[m.count];
    std::memset(t, ' ', kNameLen);
    t[0] = static_cast<u8>('0' + digit);
    u8 l[kNameLen];
    const s32 n = load_label(l, label);
    std::memcpy(t + 1, l, static_cast<size_t>(n));
    m.len[m.count++] = 1 + n;
}

void show(const Menu& m) {
    const u8* t[kMenuMax];
    // The choice window takes a fixed six entries, so unused ones are passed as null with length
    // 0.
    for (s32 i = 0; i < kMenuMax; i++) t[i] = i < m.count ? m.text[i] : nullptr;
    mChoice_Set_choice_data(mChoice_Get_base_window_p(), t[0], m.len[0], t[1], m.len[1], t[2], m.len[2], t[3], m.len[3],
                            t[4], m.len[4], t[5], m.len[5]);
}

void set_price(Shop_clerk_actor* clerk, u16 monument) { aNSC_mm_set_price_str(clerk, mMM_get_monument_price(monument)); }

// Keeps the entries that pass, in their order, up to limit; clears the
// rest of the first entries.
template <class Keep>
s32 narrow(Shop_clerk_actor* clerk, s32 limit, Keep keep) {
    // The survivors are gathered in a separate buffer because the list is cleared before they are
    // copied back. Callers pass limits of 15 or 5, so the result stays inside the cleared part.
    // Entries from 15 on keep their old contents, and the lowered mm_list_num is what hides them.
    mMM_place_c kept[90];
    s32 n = 0;
    const s32 num = clerk->mm_list_num < 90 ? clerk->mm_list_num : 90;
    for (s32 i = 0; i < num && n < limit; i++) {
        if (keep(clerk->mm_list[i])) kept[n++] = clerk->mm_list[i];
    }
    std::memset(clerk->mm_list, 0, sizeof(mMM_place_c) * 15);
    std::memcpy(clerk->mm_list, kept, sizeof(mMM_place_c) * static_cast<size_t>(n));
    clerk->mm_list_num = n;
    return n;
}

// The value after `choice` changes of the block field along the list.
s32 select_value(const Shop_clerk_actor* clerk, s32 choice, bool columns) {
    // Turns a menu choice into a row or column by counting changes of value. With rows 1, 1, 2, 4
    // choice 0 gives 1 and choice 2 gives 4; a choice past the last change gives the last value.
    // This agrees with the menu of aNSC_mm_menu_values only while equal values lie together in
    // ascending order.
    auto field = [&](s32 i) { return columns ? clerk->mm_list[i].block_x : clerk->mm_list[i].block_z; };
    if (clerk->mm_list_num <= 0) return 0;
    s32 value = field(0), changes = 0;
    for (s32 i = 1; i < clerk->mm_list_num && changes < choice; i++) {
        if (field(i) != value) {
            value = field(i);
            changes++;
        }
    }
    return value;
}

// The order value is cleared before the new message is set, so the answer just used cannot satisfy
// the wait of the next action.
void end_step(Shop_clerk_actor* clerk, Game_play* play, s32 msg, s32 next) {
    aNSC_clear_order_value();
    aNSC_continue_with(clerk, msg);
    aNSC_setupAction(clerk, play, next);
}

// Both conditions are needed: a value has been given for the question, and the message has reached
// its continue stop.
bool answered() { return aNSC_order_value() != 0 && aNSC_at_continue(); }

}  // namespace

// Fills name slots 0 to 2 and price slots 7 to 9 for the three monuments on offer. Later steps
// reuse some of these: name slot 1 for the monument already standing, name slot 2 for the chosen
// one, and price slot 9 for its price.
void aNSC_set_monument_list_str(void) {
    for (s32 i = 0; i < 3; i++) {
        const u16 m = mMM_get_monument_name(i);
        mMM_set_monument_name_str(m, i);
        aNSC_set_value_str(static_cast<u32>(mMM_get_monument_price(m)), 7 + i);
    }
}

// Reads the first list entry and not mm_order, so that entry must hold the wanted block when this
// is called.
void aNSC_set_monument_place_str(Shop_clerk_actor* clerk) {
    set_digit_str(10, clerk->mm_list[0].block_z);
    set_digit_str(11, clerk->mm_list[0].block_x);
}

void aNSC_mm_set_price_str(Shop_clerk_actor* clerk, s32 price) {
    aNSC_set_value_str(static_cast<u32>(price), 9);
    // The price shown and the price charged at the confirmation are set together here, so they
    // cannot drift apart.
    clerk->item_price = price;
}

void aNSC_mm_set_pw_order(Shop_clerk_actor* clerk, u8 block_x, u8 block_z, u8 unit_x, u8 unit_z, u16 item) {
    clerk->mm_order = {block_x, block_z, unit_x, unit_z, item, {0, 0}};
}

// Searches the 16 by 16 units of a block for the first monument or order mark. Unit 37, for
// example, is x 5 and z 2. On a find the monument's name is also put in slot 1; on 0 the two
// results are left untouched, as they are for a block outside columns 1-5 and rows 1-6.
s32 aNSC_check_monument_in_block(s32* unit_x, s32* unit_z, s32 block_x, s32 block_z) {
    if (block_x < 1 || block_x > 5 || block_z < 1 || block_z > 6) return 0;
    const Item_no* units = mFI_BkNum2UtFGTop_field(block_x, block_z);
    if (units == nullptr) return 0;
    for (s32 u = 0; u < 256; u++) {
        if (!standing(units[u])) continue;
        *unit_x = u % 16;
        *unit_z = u / 16;
        mMM_set_monument_name_str(monument_of(units[u]), 1);
        return 1;
    }
    return 0;
}

void aNSC_mm_set_select_bz(Shop_clerk_actor* clerk, s32 choice) {
    clerk->mm_order.block_z = static_cast<u8>(select_value(clerk, choice, false));
}
void aNSC_mm_set_select_bx(Shop_clerk_actor* clerk, s32 choice) {
    clerk->mm_order.block_x = static_cast<u8>(select_value(clerk, choice, true));
}

// The row has to be read from the list before narrowing, since the choice counts changes across
// all rows. Afterwards the list holds that row alone, which is what the column menu is built from.
s32 aNSC_mm_arrange_list_sel_bz(Shop_clerk_actor* clerk, s32 choice) {
    aNSC_mm_set_select_bz(clerk, choice);
    const u8 bz = clerk->mm_order.block_z;
    return narrow(clerk, 15, [bz](const mMM_place_c& p) { return p.block_z == bz; });
}

// Expects a list already narrowed to one row. The entries left then all lie in one block.
s32 aNSC_mm_arrange_list_sel_bx(Shop_clerk_actor* clerk, s32 choice) {
    aNSC_mm_set_select_bx(clerk, choice);
    const u8 bx = clerk->mm_order.block_x;
    return narrow(clerk, 5, [bx](const mMM_place_c& p) { return p.block_x == bx; });
}

// Order marks count as standing here, so a monument still on order can be removed too. The limit
// of 5 leaves one of the six menu entries free for quitting.
s32 aNSC_mm_arrange_list_only_monument(Shop_clerk_actor* clerk) {
    return narrow(clerk, 5, [](const mMM_place_c& p) { return standing(p.item); });
}

void aNSC_decide_monument_place(Shop_clerk_actor* clerk) {
    if (clerk->mm_list_num <= 0) return;
    // Draws an entry by scaling the random number: 0.7 with 3 entries gives 2.1, so entry 2. The
    // clamp below covers a product that rounds up to the count itself. Row and column are not
    // touched, because the narrowing steps have set them.
    s32 k = static_cast<s32>(fqrand() * static_cast<f32>(clerk->mm_list_num));
    if (k >= clerk->mm_list_num) k = clerk->mm_list_num - 1;
    clerk->mm_order.unit_x = clerk->mm_list[k].unit_x;
    clerk->mm_order.unit_z = clerk->mm_list[k].unit_z;
}

// Collects the distinct rows or columns in ascending order, each once however many entries share
// it. The caller's array needs room for 6 values.
s32 aNSC_mm_menu_values(const Shop_clerk_actor* clerk, bool columns, s32* values) {
    const s32 top = columns ? 5 : 6;
    s32 n = 0;
    for (s32 v = 1; v <= top; v++) {
        for (s32 i = 0; i < clerk->mm_list_num; i++) {
            if ((columns ? clerk->mm_list[i].block_x : clerk->mm_list[i].block_z) == v) {
                values[n++] = v;
                break;
            }
        }
    }
    return n;
}

s32 aNSC_mm_request_answer(Shop_clerk_actor* clerk, s32 choice, s32* msg, s32* next) {
    static const s16 msg_no[6] = {404, 405, 406, 412, 413, 417};
    static const s16 next_act[6] = {76, 22, 72, 22, 76, 22};
    // The list is built before the choice is looked at, because removal (76) filters this same
    // list down to the standing monuments.
    clerk->mm_list_num = mMM_make_candidate_place_list(clerk->mm_list, 90);
    // The outcome r indexes both tables, so they must stay in step. Answer 0 with a free order, a
    // candidate and room goes on to 72; without a candidate or room it offers removal in 76.
    // Answer 1 leads to 76 unless the town has no monument. Other answers end in 22.
    s32 r = 5;
    if (choice == 0) {
        if (!mMM_check_order()) {
            r = 1;
        } else if (clerk->mm_list_num > 0 && room_for_monument()) {
            r = 2;
        } else {
            r = 0;
        }
    } else if (choice == 1) {
        r = Save_Get(monument_num) == 0 ? 3 : 4;
    }
    *msg = msg_no[r];
    *next = next_act[r];
    return r;
}

s32 aNSC_mm_remove_entry(Shop_clerk_actor* clerk, s32 c) {
    // The quitting entry falls out here: with two listed monuments it is choice 2, which equals
    // mm_list_num.
    if (c < 0 || c >= clerk->mm_list_num) return 0;
    const mMM_place_c entry = clerk->mm_list[c];
    // A mark stands for a pending order, so the order is dropped along with it; otherwise it would
    // outlive its mark.
    if (is_order_mark(entry.item)) mMM_clear_order();
    return mMM_clear_monument(&entry) ? 1 : 0;
}

// ---- the monument question (71) ----

void aNSC_mm_request_Q_answer_wait_init(Shop_clerk_actor*, Game_play*) {
    aNSC_set_monument_list_str();
    aNSC_clear_order_value();
}

void aNSC_mm_request_Q_answer_wait(Shop_clerk_actor* clerk, Game_play* play) {
    if (!answered()) return;
    s32 msg = 417, next = 22;
    aNSC_mm_request_answer(clerk, aNSC_choice(), &msg, &next);
    end_step(clerk, play, msg, next);
}

// ---- which monument (72) ----

void aNSC_mm_order_select_obj_init(Shop_clerk_actor*, Game_play*) {
    Menu m;
    for (s32 i = 0; i < 3; i++) {
        const s32 idx = mMM_get_monument_idx(mMM_get_monument_name(i));
        std::memset(m.text[i], ' ', kNameLen);
        // An unknown monument has a negative index and falls back to the first name string.
        mString_Load_StringFromRom(m.text[i], kNameLen, 1932 + (idx >= 0 ? idx : 0));
        m.len[i] = kNameLen;
    }
    m.count = 3;
    show(m);
    aNSC_clear_order_value();
}

void aNSC_mm_order_select_obj(Shop_clerk_actor* clerk, Game_play* play) {
    if (!answered()) return;
    const u16 m = mMM_get_monument_name(aNSC_choice());  // outside 0-2 reads as 0
    // The item is stored first because the row step copies it back out of mm_order when it
    // rebuilds the whole order.
    clerk->mm_order.item = m;
    mMM_set_monument_name_str(m, 2);
    set_price(clerk, m);
    aNSC_clear_order_value();
    aNSC_setupAction(clerk, play, 73);
}

// ---- which row (73) and which column (74) ----

namespace {
// Six rows fill the menu exactly. The values come from the list as it stands now, so the column
// menu has to follow the row choice.
void place_menu_init(const Shop_clerk_actor* clerk, bool columns) {
    s32 values[6];
    const s32 n = aNSC_mm_menu_values(clerk, columns, values);
    Menu m;
    for (s32 i = 0; i < n; i++) add_place(m, values[i], columns ? kColumnStr : kRowStr);
    show(m);
    aNSC_clear_order_value();
}
}  // namespace

void aNSC_mm_order_select_place_z_init(Shop_clerk_actor* clerk, Game_play*) { place_menu_init(clerk, false); }

void aNSC_mm_order_select_place_z(Shop_clerk_actor* clerk, Game_play* play) {
    if (!answered()) return;
    const s32 n = aNSC_mm_arrange_list_sel_bz(clerk, aNSC_choice());
    s32 r = 0;
    // A single remaining entry already settles the column, so 74 is skipped and the whole order is
    // written here. With any other count the column is asked for.
    if (n == 1) {
        if (!mSP_money_check(static_cast<u32>(clerk->item_price))) {
            r = 1;
        } else {
            const mMM_place_c& e = clerk->mm_list[0];
            const u16 m = clerk->mm_order.item;
            aNSC_mm_set_price_str(clerk, clerk->item_price);
            aNSC_mm_set_pw_order(clerk, e.block_x, e.block_z, e.unit_x, e.unit_z, m);
            mMM_set_monument_name_str(m, 2);
            aNSC_set_monument_place_str(clerk);
            // An occupied entry means the new monument replaces the one there, and message 410 can
            // name both: the old one in slot 1, the new one in slot 2.
            if (standing(e.item)) {
                mMM_set_monument_name_str(monument_of(e.item), 1);
                r = 2;
            } else {
                r = 3;
            }
        }
    }
    static const s16 msg_no[4] = {407, 408, 410, 409};
    static const s16 next_act[4] = {74, 23, 75, 75};
    end_step(clerk, play, msg_no[r], next_act[r]);
}

void aNSC_mm_order_select_place_x_init(Shop_clerk_actor* clerk, Game_play*) { place_menu_init(clerk, true); }

void aNSC_mm_order_select_place_x(Shop_clerk_actor* clerk, Game_play* play) {
    if (!answered()) return;
    aNSC_mm_arrange_list_sel_bx(clerk, aNSC_choice());
    s32 r = 0;
    if (mSP_money_check(static_cast<u32>(clerk->item_price))) {
        // This completes the order: the item came from 72, the row from 73, the column from the
        // call above, and the unit is drawn now.
        aNSC_decide_monument_place(clerk);
        const u16 first = clerk->mm_list[0].item;
        if (standing(first)) {
            mMM_set_monument_name_str(monument_of(first), 1);
            r = 1;
        } else {
            r = 2;
        }
    }
    // All entries share one block by now, so the first one gives the right digits whichever unit
    // was drawn.
    aNSC_set_monument_place_str(clerk);
    static const s16 msg_no[3] = {408, 410, 409};
    static const s16 next_act[3] = {23, 75, 75};
    end_step(clerk, play, msg_no[r], next_act[r]);
}

// ---- the confirmation (75) ----

void aNSC_mm_order_chk_order_init(Shop_clerk_actor*, Game_play*) { aNSC_clear_order_value(); }

// Relies on the earlier steps for a complete mm_order, the right item_price and the money test.
// Choice 0 pays, counts the sale and files the order; another choice files nothing, and both ways
// lead to 23.
void aNSC_mm_order_chk_order(Shop_clerk_actor* clerk, Game_play* play) {
    if (!answered()) return;
    if (aNSC_choice() == 0) {
        const u32 price = static_cast<u32>(clerk->item_price);
        mSP_get_sell_price(price);
        mSP_PlusSales(price);
        mMM_set_order(&clerk->mm_order);
        pc_log("[PC] shop: order %s\n", "monument");
    }
    aNSC_clear_order_value();
    aNSC_setupAction(clerk, play, 23);
}

// ---- removal (76 from the question, 70 after a password) ----

void aNSC_pc_remove_chk_remove_init(Shop_clerk_actor* clerk, Game_play*) {
    // Narrowing first makes menu entry i the same as list entry i, so the choice can serve
    // directly as the index for the removal. With nothing to list, the menu holds just the
    // quitting entry.
    const s32 n = aNSC_mm_arrange_list_only_monument(clerk);
    Menu m;
    for (s32 i = 0; i < n && m.count < kMenuMax; i++) {
        const mMM_place_c& e = clerk->mm_list[i];
        u8* t = m.text[m.count];
        std::memset(t, ' ', kNameLen);
        u8 row[kNameLen], col[kNameLen];
        const s32 rl = load_label(row, kRowStr), cl = load_label(col, kColumnStr);
        s32 at = 0;
        t[at++] = static_cast<u8>('0' + e.block_z);
        std::memcpy(t + at, row, static_cast<size_t>(rl));
        at += rl;
        t[at++] = static_cast<u8>('0' + e.block_x);
        std::memcpy(t + at, col, static_cast<size_t>(cl));
        // The 2 stands for the two digits: labels of 3 and 4 bytes make an entry of 9.
        m.len[m.count++] = rl + cl + 2;
    }
    // The quitting entry follows the listed ones.
    if (m.count < kMenuMax) {
        std::memset(m.text[m.count], ' ', kNameLen);
        std::memcpy(m.text[m.count], yameru_str, sizeof yameru_str);
        m.len[m.count++] = sizeof yameru_str;
    }
    show(m);
    aNSC_clear_order_value();
}

void aNSC_mm_remove_chk_remove(Shop_clerk_actor* clerk, Game_play* play) {
    if (!answered()) return;
    const bool removed = aNSC_mm_remove_entry(clerk, aNSC_choice()) != 0;
    end_step(clerk, play, removed ? 415 : 414, 22);
}

// The password has already filled mm_order and item_price, and a removal changes neither, so a
// successful one can go straight to the confirmation. If nothing was removed the order is given up
// through 22.
void aNSC_pc_remove_chk_remove(Shop_clerk_actor* clerk, Game_play* play) {
    if (!answered()) return;
    const bool removed = aNSC_mm_remove_entry(clerk, aNSC_choice()) != 0;
    if (removed) {
        end_step(clerk, play, 420, 75);
    } else {
        end_step(clerk, play, 419, 22);
    }
}

// ---- the monument kind of the passwords ----

s32 aNSC_pc_check_password_monument(Mpswd_password* pw, Shop_clerk_actor* clerk) {
    // Here 0 means that the password is not of this kind or its contents do not hold; the other
    // results tell the caller how far the checks came.
    if (pw->hit_rate != 4) return 0;
    // Only a real monument in a town block at its own price is ordered.
    if (!is_monument(pw->present) || pw->block_x < 1 || pw->block_x > 5 || pw->block_z < 1 || pw->block_z > 6 ||
        pw->number != mMM_get_monument_price(pw->present)) {
        return 0;
    }
    if (!mMpswd_check_name(pw)) return 8;
    // The first list entry is borrowed to carry the block to aNSC_set_monument_place_str. The
    // texts and the price are set before the next tests, so the refusals 16 and 15 have them as
    // well.
    clerk->mm_list[0].block_x = pw->block_x;
    clerk->mm_list[0].block_z = pw->block_z;
    aNSC_set_monument_place_str(clerk);
    mMM_set_monument_name_str(pw->present, 2);
    aNSC_mm_set_price_str(clerk, pw->number);
    if (!mMM_check_order()) return 16;
    if (!mSP_money_check(static_cast<u32>(clerk->item_price))) return 15;
    s32 ux = 0, uz = 0;
    // A monument already in the block is replaced on its own unit. The town's count does not grow,
    // so the room test is not made.
    if (aNSC_check_monument_in_block(&ux, &uz, pw->block_x, pw->block_z)) {
        aNSC_mm_set_pw_order(clerk, pw->block_x, pw->block_z, static_cast<u8>(ux), static_cast<u8>(uz), pw->present);
        return 12;
    }
    const Item_no* units = mFI_BkNum2UtFGTop_field(pw->block_x, pw->block_z);
    if (units == nullptr || !mNpc_GetReservedUtNum(&ux, &uz, units)) return 13;
    // The order is written before the room test because result 14 needs it later, once a removal
    // has made room.
    aNSC_mm_set_pw_order(clerk, pw->block_x, pw->block_z, static_cast<u8>(ux), static_cast<u8>(uz), pw->present);
    if (room_for_monument()) return 11;
    // Rebuilding the list overwrites the borrowed entry and gives the removal menu its monuments.
    clerk->mm_list_num = mMM_make_candidate_place_list(clerk->mm_list, 90);
    return 14;
}
