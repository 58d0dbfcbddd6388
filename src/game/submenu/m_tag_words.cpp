// The command words of the tag windows, the tag kinds that list them, and the
// decide handlers that choose which kind a slot opens.
#include "m_tag_ovl.h"
#include "m_tag_catalog.h"
#include "m_hand_ovl.h"
#include "m_inventory_ovl.h"
#include "m_submenu_items.h"
#include "m_tag_mail.h"
#include "m_cpmail_ovl.h"
#include "m_haniwa_ovl.h"
#include "m_mailbox_ovl.h"
#include "m_music_ovl.h"

#include "camera_events/m_event.h"
#include "frame/m_common_data.h"
#include "pc_data_objects.h"
#include "player_records/m_private.h"
#include "sound/s_audio.h"

#include <cstring>
#include "player_records/m_private_types.h"

// ---- command words ----
// Labels are game text read from the disc; the four amounts are fixed.
#define WORD(name, proc)                             \
    mTG_tag_word mTG_tag_word_##name = {{}, proc};   \
    PC_DATA_OBJECT(mTG_tag_word_##name.label)
// Always eight characters: five from the arguments and three fixed spaces. Shorter amounts pass
// spaces for the missing digits, so 100 is given as '1', '0', '0', ' ', ' '.
#define PAD8(a, b, c, d, e) {a, b, c, d, e, ' ', ' ', ' '}
// Unlike WORD, this puts the label in the initializer and does not register it with
// PC_DATA_OBJECT, so the text stays as written here.
#define AMOUNT(name, text, proc) mTG_tag_word mTG_tag_word_##name = {text, proc};

WORD(akeru, mTG_present_open_proc);
WORD(ageru, mTG_give_proc);
WORD(hand_over_curator, mTG_give_proc);
WORD(itadaku, mTG_get_proc);
WORD(dump_item, mTG_dump_item_proc);
WORD(field_sign, mTG_field_put_proc);
WORD(zimennioku, mTG_field_put_proc);
WORD(dump_mail, mTG_dump_mail_proc);
WORD(sell, mTG_sell_proc);
WORD(sell_all, mTG_sell_all_proc);
// Several words share one proc and differ only in label. A proc receives just the submenu and the
// menu info, not the chosen word, so okuru and okuru_all have to be told apart by other state, not
// by arguments.
WORD(okuru, mTG_send_proc);
WORD(okuru_all, mTG_send_proc);
WORD(kakinaosu, mTG_rewrite_proc);
WORD(kabeniharu, mTG_cover_proc);
WORD(korewoireru, mTG_putin_proc);
WORD(osameru, mTG_putin_proc);
WORD(zimenniueru, mTG_plant_proc);
WORD(suteru, mTG_next_open_proc);
WORD(kesu, mTG_next_open_proc);
WORD(tada, mTG_free_proc);
WORD(tukamu, mTG_catch_proc);
WORD(zenbutukamu, mTG_catch_proc);
WORD(nw_catch, mTG_catch_proc);
WORD(tegamiwokaku, mTG_write_proc);
WORD(nedanwotukeru, mTG_priceset_proc);
WORD(present, mTG_present_proc);
WORD(miserudake, mTG_show_proc);
WORD(yameru, mTG_cancel_proc);
WORD(iie, mTG_cancel_proc);
WORD(heyanioku, mTG_room_put_proc);
WORD(yukanisiku, mTG_carpet_proc);
WORD(yomu, mTG_read_proc);
WORD(watasu, mTG_take_proc);
// The proc signature has no room for an amount, so each amount gets its own small wrapper that
// fixes the item number. The numbers do not rise with the amounts: 100 uses 0x2103, while 1000,
// 10000 and 30000 use 0x2100 to 0x2102.
static void mTG_m100_proc(Submenu* s, Menu_info* i) { mTG_make_money_sack(s, i, 0x2103); }
static void mTG_m1000_proc(Submenu* s, Menu_info* i) { mTG_make_money_sack(s, i, 0x2100); }
static void mTG_m10000_proc(Submenu* s, Menu_info* i) { mTG_make_money_sack(s, i, 0x2101); }
static void mTG_m30000_proc(Submenu* s, Menu_info* i) { mTG_make_money_sack(s, i, 0x2102); }
AMOUNT(100, PAD8('1', '0', '0', ' ', ' '), mTG_m100_proc);
AMOUNT(1000, PAD8('1', '0', '0', '0', ' '), mTG_m1000_proc);
AMOUNT(10000, PAD8('1', '0', '0', '0', '0'), mTG_m10000_proc);
AMOUNT(30000, PAD8('3', '0', '0', '0', '0'), mTG_m30000_proc);
// The price tag's two labels: the tag takes the pad itself while it is on top.
WORD(okane, nullptr);
WORD(beru, nullptr);
WORD(1maitukamu, mTG_1catch_proc);
WORD(1tamatukamu, mTG_1catch_proc);
WORD(order, mTG_order_proc);
WORD(zimenniumeru, mTG_bury_proc);
WORD(nigasu, mTG_release_proc);
WORD(fly, mTG_fly_proc);
WORD(akeru2, mTG_hukubukuro_open_proc);
// Has no handler of its own, like okane and beru, so whoever runs a chosen word has to deal with a
// null proc before calling it.
WORD(hai, nullptr);
WORD(dump_mail_mark_conf, mTG_dump_mail_mark_conf_proc);
WORD(dump_mail_mark_exe, mTG_dump_mail_mark_exe_proc);
WORD(mailbox_change_mail, mTG_mailbox_change_mail_proc);
WORD(cpmail_change_mail, mTG_cpmail_change_mail_proc);
WORD(music_listen, mTG_music_listen_proc);
WORD(music_takeout, mTG_music_takeout_proc);
WORD(music_takeout_all, mTG_music_takeout_proc);
// These three words differ only in label. Which one is offered is settled by param3 in
// mTG_select_tag_decide_needlework, through kinds 54, 75 and 74.
WORD(nw_select_this, mTG_nw_select_this_proc);
WORD(nw_select_put, mTG_nw_select_this_proc);
WORD(nw_select_change, mTG_nw_select_this_proc);
WORD(nw_st_wear, mTG_nw_st_wear_proc);
WORD(nw_st_umbrella, mTG_nw_st_umbrella_proc);
WORD(nw_cover, mTG_stick_select_proc);
WORD(nw_carpet, mTG_stick_select_proc);
WORD(nw_mr_sel_stick, mTG_next_open_needlework_sel_stick_proc);
WORD(nw_or_sel_stick, mTG_next_open_needlework_sel_stick_proc);
WORD(nw_sel_put, mTG_next_open_needlework_sel_put_proc);
WORD(nw_put_umbrella, mTG_nw_room_put_umbrella_proc);
WORD(nw_put_wear, mTG_nw_room_put_manekin_proc);
WORD(nw_stk_pat_nrml, mTG_nw_stk_pat_proc);
WORD(nw_stk_pat_turn, mTG_nw_stk_pat_proc);
WORD(remove, mTG_tag_remove_proc);
WORD(put_all, mTG_put_all_proc);
WORD(put_chk, mTG_drop_proc);
WORD(change_original, mTG_change_original_proc);
WORD(password_item, mTG_password_item_proc);

// ---- lists ----
#define W(name) &mTG_tag_word_##name
// A list holds pointers to the shared words, not copies, so a label or proc changed in one word
// changes in each list that names it. The array must stay a real array, because ROW takes its
// length with sizeof.
#define LIST(name, ...) static const mTG_tag_word* const name[] = {__VA_ARGS__}
LIST(mTG_field_default, W(tukamu), W(zimennioku), W(yameru));
// Each _bury list is its plain partner with zimenniumeru added just before yameru.
// mTG_select_tag_decide_item_normal swaps one kind for the other, so a word added to one list of a
// pair normally belongs in both.
LIST(mTG_field_default_bury, W(tukamu), W(zimennioku), W(zimenniumeru), W(yameru));
LIST(mTG_field_letter, W(tukamu), W(tegamiwokaku), W(zimennioku), W(yameru));
LIST(mTG_field_letter_bury, W(tukamu), W(tegamiwokaku), W(zimennioku), W(zimenniumeru), W(yameru));
LIST(mTG_field_hukubukuro, W(tukamu), W(akeru2), W(zimennioku), W(yameru));
LIST(mTG_field_hukubukuro_bury, W(tukamu), W(akeru2), W(zimennioku), W(zimenniumeru), W(yameru));
LIST(mTG_field_release, W(tukamu), W(nigasu), W(yameru));
LIST(mTG_catch_item, W(tukamu), W(yameru));
LIST(mTG_field_plant, W(tukamu), W(zimennioku), W(zimenniueru), W(yameru));
// The same as mTG_field_plant without zimennioku: while mEv_CheckFirstJob holds, the item can be
// taken or planted but not simply put down.
LIST(mTG_field_plant_job, W(tukamu), W(zimenniueru), W(yameru));
LIST(mTG_present_item, W(tukamu), W(akeru), W(yameru));
LIST(mTG_room_default, W(tukamu), W(heyanioku), W(yameru));
LIST(mTG_room_wall, W(tukamu), W(heyanioku), W(kabeniharu), W(yameru));
LIST(mTG_room_carpet, W(tukamu), W(heyanioku), W(yukanisiku), W(yameru));
LIST(mTG_room_letter, W(tukamu), W(tegamiwokaku), W(heyanioku), W(yameru));
LIST(mTG_room_hukubukuro, W(tukamu), W(akeru2), W(heyanioku), W(yameru));
LIST(mTG_other_letter, W(tukamu), W(tegamiwokaku), W(yameru));
LIST(mTG_other_hukubukuro, W(tukamu), W(akeru2), W(yameru));
LIST(mTG_def_rmail, W(yomu), W(tukamu), W(suteru), W(yameru));
LIST(mTG_room_rmail, W(yomu), W(tukamu), W(yameru));
LIST(mTG_def_rmail_pre, W(yomu), W(tukamu), W(present), W(yameru));
LIST(mTG_def_smail, W(kakinaosu), W(tukamu), W(suteru), W(yameru));
LIST(mTG_room_smail, W(kakinaosu), W(tukamu), W(yameru));
LIST(mTG_def_smail_pre, W(kakinaosu), W(tukamu), W(present), W(yameru));
LIST(mTG_dump_mail, W(dump_mail), W(yameru));
// The four money lists share a single table row. mTG_select_tag_decide_money points that row at
// the longest list the player can pay for, so these lists have no kinds of their own.
LIST(mTG_money_sack1, W(100), W(yameru));
LIST(mTG_money_sack2, W(100), W(1000), W(yameru));
LIST(mTG_money_sack3, W(100), W(1000), W(10000), W(yameru));
LIST(mTG_money_sack4, W(100), W(1000), W(10000), W(30000), W(yameru));
LIST(mTG_quest_item, W(watasu), W(yameru));
LIST(mTG_sell_item, W(sell), W(yameru));
LIST(mTG_give_item, W(ageru), W(yameru));
LIST(mTG_send_mail, W(okuru), W(yameru));
LIST(mTG_field_ticket, W(zenbutukamu), W(1maitukamu), W(zimennioku), W(yameru));
LIST(mTG_field_ticket_bury, W(zenbutukamu), W(1maitukamu), W(zimennioku), W(zimenniumeru), W(yameru));
LIST(mTG_room_ticket, W(zenbutukamu), W(1maitukamu), W(heyanioku), W(yameru));
LIST(mTG_catch_ticket, W(zenbutukamu), W(1maitukamu), W(yameru));
LIST(mTG_putin_item, W(korewoireru), W(yameru));
LIST(mTG_shrine_item, W(osameru), W(yameru));
LIST(mTG_haniwa_item, W(tukamu), W(tada), W(nedanwotukeru), W(miserudake), W(yameru));
// One of the few lists without yameru at the end. mTG_haniwa_price and mTG_cp_delete2 have no
// yameru either, and mTG_cp_delete puts it first, so code must not assume that the last word
// cancels.
LIST(mTG_haniwa_put_item, W(tada), W(nedanwotukeru), W(miserudake));
LIST(mTG_haniwa_price, W(okane), W(beru));
LIST(mTG_haniwa_get_item, W(itadaku), W(yameru));
LIST(mTG_order_item, W(order), W(yameru));
LIST(mTG_cp_delete, W(yameru), W(kesu));
LIST(mTG_cp_delete2, W(iie), W(hai));
LIST(mTG_field_mail_mark, W(dump_mail_mark_conf), W(yameru));
LIST(mTG_dump_mail_mark_conf, W(dump_mail_mark_exe), W(yameru));
LIST(mTG_field_mail_mark2, W(mailbox_change_mail), W(dump_mail_mark_conf), W(yameru));
LIST(mTG_cpack_mail_mark, W(cpmail_change_mail), W(dump_mail_mark_conf), W(yameru));
LIST(mTG_sell_all_item, W(sell_all), W(yameru));
LIST(mTG_music_select, W(music_listen), W(music_takeout), W(yameru));
LIST(mTG_music_select_many, W(music_takeout_all), W(yameru));
LIST(mTG_field_glimmet, W(zenbutukamu), W(1tamatukamu), W(nigasu), W(yameru));
LIST(mTG_catch_glimmet, W(zenbutukamu), W(1tamatukamu), W(yameru));
LIST(mTG_tag_hand_over_curator, W(hand_over_curator), W(yameru));
LIST(mTG_tag_nw_select, W(nw_select_this), W(yameru));
LIST(mTG_tag_nw_my_room, W(nw_catch), W(nw_mr_sel_stick), W(nw_sel_put), W(yameru));
LIST(mTG_tag_nw_ot_room, W(nw_catch), W(nw_or_sel_stick), W(yameru));
// Holds the same words as mTG_tag_nw_my_room but is a separate kind, so code that looks at the
// kind can still tell the basement from the rest of the house.
LIST(mTG_tag_nw_ug_room, W(nw_catch), W(nw_mr_sel_stick), W(nw_sel_put), W(yameru));
LIST(mTG_tag_nw_mr_sel_stick, W(nw_st_wear), W(nw_st_umbrella), W(nw_cover), W(nw_carpet), W(yameru));
LIST(mTG_tag_nw_or_sel_stick, W(nw_st_wear), W(nw_st_umbrella), W(yameru));
LIST(mTG_tag_nw_sel_put, W(nw_put_wear), W(nw_put_umbrella), W(yameru));
LIST(mTG_tag_nw_sel_stk_pattern, W(nw_stk_pat_nrml), W(nw_stk_pat_turn), W(yameru));
LIST(mTG_tag_remove, W(remove), W(yameru));
LIST(mTG_tag_put_all, W(put_all), W(yameru));
LIST(mTG_tag_put_chk, W(put_chk), W(yameru));
LIST(mTG_field_letters, W(tukamu), W(1maitukamu), W(tegamiwokaku), W(zimennioku), W(yameru));
LIST(mTG_field_letters_bury, W(tukamu), W(1maitukamu), W(tegamiwokaku), W(zimennioku), W(zimenniumeru), W(yameru));
LIST(mTG_room_letters, W(tukamu), W(1maitukamu), W(tegamiwokaku), W(heyanioku), W(yameru));
LIST(mTG_other_letters, W(tukamu), W(1maitukamu), W(tegamiwokaku), W(yameru));
LIST(mTG_change_original, W(change_original), W(yameru));
LIST(mTG_taisou_card, W(tukamu), W(suteru), W(yameru));
LIST(mTG_dump_item, W(dump_item), W(yameru));
LIST(mTG_field_sign, W(tukamu), W(field_sign), W(suteru), W(yameru));
LIST(mTG_field_balloon, W(tukamu), W(fly), W(yameru));
LIST(mTG_tag_nw_select_change, W(nw_select_change), W(yameru));
LIST(mTG_tag_nw_select_put, W(nw_select_put), W(yameru));
LIST(mTG_tag_password_item, W(password_item), W(yameru));
LIST(mTG_tag_send_mail_mark, W(okuru_all), W(yameru));

// Pairs a list with its word count, so the count follows the list when words are added. It expands
// to a braced pair, which works both as a table entry and in the assignments of
// mTG_select_tag_decide_money.
#define ROW(list) {list, (s32)(sizeof(list) / sizeof(list[0]))}
// The position of a row is its kind number, counted from the empty row 0: mTG_field_default is 1,
// mTG_sell_item is 28. The handlers below return many of these numbers as plain literals, so a row
// inserted in the middle silently shifts all later kinds; the empty row 76 also holds its place.
// Too many rows fail to compile, but a forgotten one only leaves an empty row at the end. The
// table is not const because the money row is rewritten at run time.
mTG_label_row mTG_label_table[mTG_LABEL_NUM] = {
    {nullptr, 0},
    ROW(mTG_field_default), ROW(mTG_field_default_bury), ROW(mTG_field_letter), ROW(mTG_field_letter_bury),
    ROW(mTG_field_hukubukuro), ROW(mTG_field_hukubukuro_bury), ROW(mTG_field_release), ROW(mTG_catch_item),
    ROW(mTG_field_plant), ROW(mTG_field_plant_job), ROW(mTG_present_item), ROW(mTG_room_default),
    ROW(mTG_room_wall), ROW(mTG_room_carpet), ROW(mTG_room_letter), ROW(mTG_room_hukubukuro),
    ROW(mTG_other_letter), ROW(mTG_other_hukubukuro), ROW(mTG_def_rmail), ROW(mTG_room_rmail),
    ROW(mTG_def_rmail_pre), ROW(mTG_def_smail), ROW(mTG_room_smail), ROW(mTG_def_smail_pre),
    ROW(mTG_dump_mail), ROW(mTG_money_sack3), ROW(mTG_quest_item), ROW(mTG_sell_item),
    ROW(mTG_give_item), ROW(mTG_send_mail), ROW(mTG_field_ticket), ROW(mTG_field_ticket_bury),
    ROW(mTG_room_ticket), ROW(mTG_catch_ticket), ROW(mTG_putin_item), ROW(mTG_shrine_item),
    ROW(mTG_haniwa_item), ROW(mTG_haniwa_put_item), ROW(mTG_haniwa_price), ROW(mTG_haniwa_get_item),
    ROW(mTG_order_item), ROW(mTG_cp_delete), ROW(mTG_cp_delete2), ROW(mTG_field_mail_mark),
    ROW(mTG_dump_mail_mark_conf), ROW(mTG_field_mail_mark2), ROW(mTG_cpack_mail_mark), ROW(mTG_sell_all_item),
    ROW(mTG_music_select), ROW(mTG_music_select_many), ROW(mTG_field_glimmet), ROW(mTG_catch_glimmet),
    ROW(mTG_tag_hand_over_curator), ROW(mTG_tag_nw_select), ROW(mTG_tag_nw_my_room), ROW(mTG_tag_nw_ot_room),
    ROW(mTG_tag_nw_ug_room), ROW(mTG_tag_nw_mr_sel_stick), ROW(mTG_tag_nw_or_sel_stick), ROW(mTG_tag_nw_sel_put),
    ROW(mTG_tag_nw_sel_stk_pattern), ROW(mTG_tag_remove), ROW(mTG_tag_put_all), ROW(mTG_tag_put_chk),
    ROW(mTG_field_letters), ROW(mTG_field_letters_bury), ROW(mTG_room_letters), ROW(mTG_other_letters),
    ROW(mTG_change_original), ROW(mTG_taisou_card), ROW(mTG_dump_item), ROW(mTG_field_sign),
    ROW(mTG_field_balloon), ROW(mTG_tag_nw_select_change), ROW(mTG_tag_nw_select_put),
    {nullptr, 0},
    ROW(mTG_tag_password_item), ROW(mTG_tag_send_mail_mark),
};
static_assert(sizeof(mTG_label_table) / sizeof(mTG_label_table[0]) == mTG_LABEL_NUM, "79 tag kinds");

// ---- item-to-kind tables ----
static const s32 tag_type_field[16] = {3, 1, 1, 8, 1, 1, 1, 1, 1, 9, 1, 1, 31, 7, 5, 1};
// The column is the item category, as in the tables above and below. Where the field table gives
// kind 1, this one gives 12, which offers heyanioku instead of zimennioku. Columns 6 and 7 lead to
// the carpet and wall lists, and column 12 to the ticket list.
static const s32 tag_type_my_room[16] = {15, 12, 12, 12, 12, 12, 14, 13, 12, 12, 12, 12, 33, 12, 12, 12};
static const s32 tag_type_other_room[16] = {17, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 34, 8, 18, 8};
// Indexed by field_type(): 0 picks the field table, 1 the player's room, and both 2 and 3 the
// table for other rooms, where nothing can be put down.
static const s32* const tag_type[4] = {tag_type_field, tag_type_my_room, tag_type_other_room, tag_type_other_room};
// For stacked letter paper, indexed by field_type(). These kinds add 1maitukamu to the
// single-paper lists, so one sheet can be taken off the stack.
static const s32 tag_type_letters[4] = {65, 67, 68, 68};
static const s32 tag_type_glimmet_one[4] = {7, 8, 8, 8};
static const s32 tag_type_glimmet_many[4] = {7, 8, 8, 8};
// Indexed by the bits of mTG_mail_check. Index 0 is a type 1 letter with no present (22), 1 the
// same with a present (24), 2 another type with no present (19) and 3 another type with a present
// (21).
static const s32 mail_next_type[4] = {22, 24, 19, 21};

// Values of 4 and above become 3, so the result fits the four-entry tables above. Index those
// tables with this and not with the raw field type.
static s32 field_type(void) { return common_data.field_type < 4 ? common_data.field_type : 3; }
static bool in_basement(void) { return common_data.save.save.scene_no >= 42 && common_data.save.save.scene_no <= 45; }

// Null when there is no overlay or the current kind is outside 1 to mSM_OVL_NUM - 1. Kind 0 counts
// as no menu, so callers have to test the result.
Menu_info* mTG_menu_info(Submenu* submenu) {
    const s32 kind = submenu->current_menu_kind;
    if (submenu->overlay == nullptr || kind <= 0 || kind >= mSM_OVL_NUM) return nullptr;
    return &submenu->overlay->menu_info[kind];
}

static Inventory_Overlay* inventory_of(Submenu* submenu) {
    return submenu->overlay != nullptr ? submenu->overlay->inventory_ovl : nullptr;
}

// Picks the kind in layers. A mark on the slot wins, then the pocket condition, then special item
// ranges, then the category tables. Only after that do the surroundings adjust the result: water
// for fish, a scoop for burying and the first job for plants. The slot is used as an array index
// and a shift count without a check, so the caller must pass a valid pocket.
s32 mTG_select_tag_decide_item_normal(Submenu* submenu, u16 item, s32 slot) {
    Private_info* priv = common_data.now_private;
    Inventory_Overlay* inv = inventory_of(submenu);
    const s32 ft = field_type();
    const u8 cond = priv != nullptr ? (u8)(priv->pocket_cond[slot] & mSM_COND_MASK) : 0;
    s32 kind;
    s32 cat = mSM_item_category(item);
    // Comes before the condition tests, so a marked slot opens the group command whatever state
    // its item is in.
    if (inv != nullptr && (inv->mark_bits >> slot) & 1) return mTG_KIND_PUT_ALL;
    // The bits are tested from low to high and the first one set decides. A pocket with both 1 and
    // 2 set therefore opens as a present, not as catch only.
    if (cond & 1) return mTG_KIND_PRESENT;
    if (cond & 2) return mTG_KIND_CATCH;
    if (cond & 4) return mTG_KIND_PRESENT;
    if (cond & 8) return mTG_KIND_CATCH;
    // Only in the field does this item get the field_sign list. Anywhere else it falls through to
    // the later tests and is treated by its kind and category.
    if (item == 0x251E && ft == 0) {
        kind = 72;
    } else if (item >= 0x2523 && item <= 0x2530) {
        kind = 70;
    } else if (mSM_item_kind(item) == 1 || mSM_item_kind(item) == 3) {
        // Items of these two kinds skip their own category and use column 4, which holds the plain
        // list of each place: 1 in the field, 12 in the player's room, 8 elsewhere.
        kind = tag_type[ft][4];
    } else if (item == 0x2D30) {
        kind = tag_type_glimmet_one[ft];
    } else if (item >= 0x2D31 && item <= 0x2D34) {
        kind = tag_type_glimmet_many[ft];
    } else if (mSM_item_is_paper(item)) {
        // Paper below 0x2040 is handled as a single sheet through column 0, giving 3, 15 or 17.
        // Paper from 0x2040 up uses the stack lists, giving 65, 67 or 68.
        if (item < 0x2040) {
            kind = tag_type[ft][0];
            cat = 0;
        } else {
            kind = tag_type_letters[ft];
        }
    } else if (item >= 0x2244 && item <= 0x224B) {
        // In the field this range gets the fly command, in the player's room the plain room list,
        // and elsewhere it can only be taken.
        kind = ft == 0 ? 73 : ft == 1 ? 12 : 8;
    } else {
        // One ticket is a plain item; category-12 numbers past the last
        // ticket stack are no tickets at all and never split.
        if (cat == mSM_CAT_TICKET && ((item & 7) == 0 || !mSM_item_is_ticket(item))) cat = 5;
        // Column 5 holds the plain list in each table, so a single ticket (low three bits 0) opens
        // kind 1 in the field, while a stack keeps column 12 and opens 31 with 1maitukamu.
        kind = tag_type[ft][cat];
        // In the basement, carpets and wallpaper can be put down as items but not laid or hung:
        // kinds 14 and 13 become 12, which drops yukanisiku and kabeniharu.
        if (ft == 1 && in_basement() && (cat == mSM_CAT_CARPET || cat == mSM_CAT_WALL)) kind = 12;
    }
    // The remaining tests need water_ok and scoop_ok from the inventory overlay; without it, the
    // kind found so far stands.
    if (inv == nullptr) return kind;
    // Returns at once, so a fish near water gets the release list even when the player also holds
    // a scoop and could dig.
    if (mSM_item_kind(item) == 2 && cat == mSM_CAT_FISH && inv->water_ok == 1) return mTG_KIND_FIELD_RELEASE;
    const u16 equip = priv != nullptr ? priv->equip : 0;
    // Either of two held items allows burying, when scoop_ok is set and the item is neither 0x251E
    // nor an insect. The five kinds switched here come only from the field tables, so room kinds
    // pass through unchanged: an ordinary item goes from 1 to 2, but kind 12 stays 12.
    if ((equip == 0x2202 || equip == 0x223B) && inv->scoop_ok == 1 && item != 0x251E &&
        !mSM_item_is_cat(item, mSM_CAT_INSECT)) {
        switch (kind) {
            case 1: return 2;
            case 3: return 4;
            case 5: return 6;
            case 31: return 32;
            case 65: return 66;
            default: break;
        }
    }
    if (kind == mTG_KIND_FIELD_PLANT && mEv_CheckFirstJob()) kind = mTG_KIND_FIELD_PLANT_JOB;
    return kind;
}

// Result 0 means that no tag opens, here for a missing player, a slot past the pockets or an empty
// pocket. Outside the inventory menu an item can only be taken. Inside it, param1 tells what the
// inventory was opened for and fixes the list, and only mode 0 looks at the item itself.
s32 mTG_select_tag_decide_item(Submenu* submenu, Menu_info* info, Tag_Window* tag) {
    Private_info* priv = common_data.now_private;
    const s32 slot = mTG_get_table_idx(tag);
    if (priv == nullptr || slot >= mPr_POCKETS_NUM) return 0;
    const u16 item = priv->pockets[slot];
    if (item == 0) return 0;
    if (info->menu_kind != mSM_OVL_INVENTORY) return mTG_KIND_CATCH;
    switch (info->param1) {
        case 0: return mTG_select_tag_decide_item_normal(submenu, item, slot);
        case 5: {
            Inventory_Overlay* inv = inventory_of(submenu);
            // With the slot marked, the sell-all list opens; otherwise only this one item is
            // offered for sale.
            return inv != nullptr && ((inv->mark_bits >> slot) & 1) ? 48 : 28;
        }
        case 6: return 29;
        case 8: return 27;
        case 9: case 10: return 35;
        case 11: return 36;
        case 15: return 53;
        case 16: return 77;
        default: return 0;
    }
}

// Builds the index for mail_next_type: bit 0 for a present, bit 1 for any type other than 1. A
// type 0 letter with a present gives 3.
s32 mTG_mail_check(const Mail* mail) {
    s32 r = 0;
    if (mail->present != 0) r |= 1;
    if (mail->type != 1) r |= 2;
    return r;
}

static bool unread(const Mail* m) { return m->type == 0 || m->type == 3; }

// Works in two stages. A mark on the slot decides alone, before the letter is read; otherwise the
// letter's type and present and the open menu choose the kind. Each mark test also checks the
// tag's table, because the same slot number exists in the player's letters, the mailbox and the
// card folder.
s32 mTG_select_tag_decide_mail(Submenu* submenu, Menu_info* info, Tag_Window* tag) {
    Inventory_Overlay* inv = inventory_of(submenu);
    const Mailbox_Overlay* mb = submenu->overlay->mailbox_ovl;
    const Cpmail_Overlay* cm = submenu->overlay->cpmail_ovl;
    const s32 slot = mTG_get_table_idx(tag);
    // A marked letter opens the group commands of its set: the player's
    // letters, the mailbox's or the open card folder's.
    s32 marked = 0;
    if (tag->table == mTG_TABLE_MAIL && inv != nullptr && ((u16)inv->mark_mail_bits >> slot) & 1) {
        // For the player's own letters the open menu decides what can be done with the group: 47
        // moves letters with cpmail_change_mail, 78 sends them with okuru_all, and 44 only offers
        // to dump them.
        marked = info->menu_kind == mSM_OVL_CPMAIL ? 47
                 : info->menu_kind == mSM_OVL_INVENTORY && info->param1 == 7 ? 78
                                                                             : 44;
    }
    if (info->menu_kind == mSM_OVL_MAILBOX && tag->table == mTG_TABLE_MBOX && mb != nullptr &&
        (mb->marks >> slot) & 1) {
        marked = 46;
    }
    if (info->menu_kind == mSM_OVL_CPMAIL && tag->table == mTG_TABLE_CPMAIL && cm != nullptr &&
        (cm->marks >> slot) & 1) {
        marked = 47;
    }
    if (marked != 0) return marked;
    Mail* m = mTG_get_mail_pointer(submenu, nullptr);
    if (m == nullptr || m->type == mMl_TYPE_FREE) return 0;
    if (info->menu_kind == mSM_OVL_CPMAIL) return unread(m) ? 20 : 19;
    // Only a read letter without a present gets kind 19 with suteru. Unread mail and mail that
    // still holds a present get 20, so neither can be thrown away from the mailbox.
    if (info->menu_kind == mSM_OVL_MAILBOX) return !unread(m) && m->present == 0 ? 19 : 20;
    // In this mode only type 1 letters can be sent; others open nothing.
    if (info->menu_kind == mSM_OVL_INVENTORY && info->param1 == 7) return m->type == 1 ? 30 : 0;
    s32 kind = mail_next_type[mTG_mail_check(m)];
    // Takes suteru away outside the field and from unread letters, by moving 22 to 23 and 19 to
    // 20. An unread type 0 letter without a present gives index 2, kind 19, and ends as 20. Kinds
    // 21 and 24 have no suteru and stay as they are.
    if (common_data.field_type != 0 || unread(m)) {
        if (kind == 22) kind = 23;
        if (kind == 19) kind = 20;
    }
    return kind;
}

s32 mTG_select_tag_decide_money(Submenu*, Menu_info*, Tag_Window*) {
    Private_info* priv = common_data.now_private;
    const u32 money = priv != nullptr ? priv->money : 0;
    // A reference into the shared table, so the choice lasts until the next call. This must run
    // before anything reads the money row, or the row still shows the amounts of an earlier
    // balance. With 12500 it becomes mTG_money_sack3, offering 100, 1000 and 10000. Below 100 the
    // row is left alone and 0 is returned.
    mTG_label_row& row = mTG_label_table[mTG_KIND_MONEY];
    if (money >= 30000) {
        row = ROW(mTG_money_sack4);
    } else if (money >= 10000) {
        row = ROW(mTG_money_sack3);
    } else if (money >= 1000) {
        row = ROW(mTG_money_sack2);
    } else if (money >= 100) {
        row = ROW(mTG_money_sack1);
    } else {
        return 0;
    }
    return mTG_KIND_MONEY;
}

s32 mTG_select_tag_decide_player(Submenu*, Menu_info*, Tag_Window*) {
    Private_info* priv = common_data.now_private;
    const u16 equip = priv != nullptr ? priv->equip : 0;
    if (equip == 0) return 0;
    // Design umbrellas and the ten items 0x225D to 0x2266 open the remove list, which has no
    // tukamu. Other held items can only be taken.
    if (mSM_item_is_design_umbrella(equip) || (equip >= 0x225D && equip <= 0x2266)) return 62;
    return mTG_KIND_CATCH;
}

// Opens no window, but still gives the table a handler: mTG_get_decide_proc returns null only for
// tables it does not list.
s32 mTG_select_tag_decide_bg(Submenu*, Menu_info*, Tag_Window*) { return 0; }

// Choosing here opens no window; it only sets name_wait back to 0.
s32 mTG_select_tag_decide_collect(Submenu* submenu, Menu_info*, Tag_Window*) {
    Tag_Overlay* tag = submenu->overlay->tag_ovl;
    if (tag != nullptr) tag->name_wait = 0;
    return 0;
}

s32 mTG_select_tag_decide_wchange(Submenu* submenu, Menu_info* info, Tag_Window* tag) {
    Inventory_Overlay* inv = inventory_of(submenu);
    // Choosing the page already shown does nothing, so the marks are kept and no page turn starts.
    if (inv == nullptr || tag->row == inv->page[0]) return 0;
    // The marks are cleared before the turn is set up. The new page is stored only as a target
    // with a timer of 40; page[0] is not changed here.
    mTG_mark_main_CLR(submenu, info);
    inv->page_target = (u8)tag->row;
    inv->page_timer = 40;
    Hand_Overlay* hand = submenu->overlay->hand_ovl;
    if (hand != nullptr && hand->hand_off_proc != nullptr) hand->hand_off_proc(submenu);
    sAdo_SysTrgStart(1052);
    return 0;
}

// param1 0 gives the full list for a filled slot. With any other value the slot's state decides:
// state 1 opens nothing, and other states offer itadaku.
s32 mTG_select_tag_decide_haniwa(Submenu*, Menu_info* info, Tag_Window* tag) {
    const mHW_slot slot = mHW_get_slot(info->param2, tag->col);
    if (slot.item == 0) return 0;
    if (info->param1 == 0) return 37;  // mTG_haniwa_item
    return slot.state == 1 ? 0 : 40;   // a guest: show only, or mTG_haniwa_get_item
}

s32 mTG_select_tag_decide_music_main(Submenu* submenu, Menu_info*, Tag_Window* tag) {
    const Music_Overlay* mu = submenu->overlay->music_ovl;
    if (mu == nullptr) return 0;
    // The cursor position is not the song number, so it is converted first. A negative result, or
    // a song that is not in the rack, opens nothing.
    const s32 song = mMU_csr_idx_2_md_idx(mu, mTG_get_table_idx(tag));
    if (song < 0 || !mMU_md_rack_get(song)) return 0;
    bool any = false;
    for (s32 n = 0; n < mMU_RACK_BITS && !any; n++) any = mMU_mark_chk(mu, n) != 0;
    // The group list opens only on a song that is itself marked. On an unmarked song the single
    // list opens, even while other songs are marked.
    return any && mMU_mark_chk(mu, song) ? 50 : 49;  // mTG_music_select_many, mTG_music_select
}

// With param1 1 the place decides which put commands appear: away from the player's own house the
// list has no nw_sel_put. Otherwise a design is being picked for another menu, and param3 chooses
// the wording.
s32 mTG_select_tag_decide_needlework(Submenu*, Menu_info* info, Tag_Window*) {
    if (info->param1 == 1) {
        if (field_type() != 1) return 56;  // mTG_tag_nw_ot_room
        return in_basement() ? 57 : 55;    // mTG_tag_nw_ug_room, mTG_tag_nw_my_room
    }
    switch (info->param3) {
        case 1: return 74;  // mTG_tag_nw_select_change
        case 2: return 75;  // mTG_tag_nw_select_put
        default: return 54; // mTG_tag_nw_select
    }
}

// Opens the needlework menu over the inventory instead of a tag, so it returns 0. The inventory's
// marks and selection are put away first, then both its current and next proc status are set to
// wait while the new menu runs.
s32 mTG_select_tag_decide_inv_wc_org(Submenu* submenu, Menu_info* info, Tag_Window*) {
    mTG_mark_main_CLR(submenu, info);
    Inventory_Overlay* inv = inventory_of(submenu);
    if (inv != nullptr) {
        inv->design_wait = 0;
        inv->hide_select = 1;
    }
    mSM_open_submenu_new(submenu, mSM_OVL_NEEDLEWORK, 1, 0, nullptr);
    info->proc_status = mSM_OVL_PROC_WAIT;
    info->next_proc_status = mSM_OVL_PROC_WAIT;
    Hand_Overlay* hand = submenu->overlay->hand_ovl;
    if (hand != nullptr && hand->hand_off_proc != nullptr) hand->hand_off_proc(submenu);
    sAdo_SysTrgStart(2);
    return 0;
}

// Needs two passes. The first sets flag 1 and opens nothing; a later call that finds flag 4 set
// clears it and opens the put question. Clearing the flag matters, since otherwise the next decide
// would ask again at once.
s32 mTG_select_tag_decide_hbx_nw(Submenu* submenu, Menu_info*, Tag_Window* tag) {
    // The hand check comes before either flag is touched, so a refused press only plays a sound
    // and leaves a pending put as it was.
    if (mTG_check_hand_condition(submenu)) {
        sAdo_SysTrgStart(4106);
        return 0;
    }
    Tag_Overlay* ovl = submenu->overlay->tag_ovl;
    // The held image is put only after the tags closed and the slot was
    // decided again: then the put question opens over it.
    if (ovl->flags & 4) {
        ovl->flags = static_cast<u16>(ovl->flags & ~4);
        tag->arrow = 0;
        return mTG_KIND_PUT_CHK;
    }
    ovl->flags = static_cast<u16>(ovl->flags | 1);
    return 0;
}

// Maps a table to its handler. The three mail tables share one handler, which reads tag->table
// again to tell them apart. The result can be null, so test it before calling.
mTG_DECIDE_PROC mTG_get_decide_proc(s32 table) {
    switch (table) {
        case mTG_TABLE_ITEM: return mTG_select_tag_decide_item;
        case mTG_TABLE_MAIL: case mTG_TABLE_MBOX: case mTG_TABLE_CPMAIL: return mTG_select_tag_decide_mail;
        case mTG_TABLE_MONEY: return mTG_select_tag_decide_money;
        case mTG_TABLE_PLAYER: return mTG_select_tag_decide_player;
        case mTG_TABLE_BG: return mTG_select_tag_decide_bg;
        case mTG_TABLE_COLLECT: return mTG_select_tag_decide_collect;
        case mTG_TABLE_WCHANGE: return mTG_select_tag_decide_wchange;
        case mTG_TABLE_CATALOG: return mTG_select_tag_decide_catalog;
        case mTG_TABLE_CATALOG_WC: return mTG_select_tag_decide_catalog_wchange;
        case mTG_TABLE_CPMAIL_WC: return mTG_select_tag_decide_cpmail_wchange;
        case mTG_TABLE_CPMAIL_TI: return mTG_select_tag_decide_cpmail_title;
        case mTG_TABLE_CPORIGINAL: return mTG_select_tag_decide_cporiginal;
        case mTG_TABLE_CPORIGINAL_NW: return mTG_select_tag_decide_cporiginal_nw;
        case mTG_TABLE_CPORIGINAL_WC: return mTG_select_tag_decide_cporiginal_wc;
        case mTG_TABLE_CPORIGINAL_TI: return mTG_select_tag_decide_cporiginal_ti;
        case mTG_TABLE_HANIWA: return mTG_select_tag_decide_haniwa;
        case mTG_TABLE_MUSIC_MAIN: return mTG_select_tag_decide_music_main;
        case mTG_TABLE_NEEDLEWORK: return mTG_select_tag_decide_needlework;
        case mTG_TABLE_INVENTORY_WC_ORG: return mTG_select_tag_decide_inv_wc_org;
        case mTG_TABLE_HBX: case mTG_TABLE_CARD: return mTG_select_tag_decide_cporiginal_nw;
        case mTG_TABLE_HBX_NW: case mTG_TABLE_CARD_NW: return mTG_select_tag_decide_hbx_nw;
        // The card edit rows open nothing.
        default: return nullptr;
    }
}
