// Item passwords at the counter: the password menu, making a password for a
// friend in another town (address, item, the 32 characters) and checking a
// typed one, by its kind, with what each result leads to.
#include "actor/special_npcs/ac_shop_master.h"

#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "libcq/qrand.h"
#include "message/m_msg.h"
#include "message/m_txt.h"
#include "pc_main.h"
#include "player_records/m_pockets.h"
#include "player_records/m_private.h"
#include "save/m_land.h"
#include "submenu/m_submenu.h"
#include "villagers/m_npc_added.h"

#include <cstring>
#include "player_records/m_private_types.h"

namespace {

// Runs the password counter as a chain of numbered clerk actions, where an action waits for a cue
// or an answer, then sets a message and the next action. The making branch fills pw_town_name,
// pw_player_name and pw_item on the clerk, encodes them into pw_text and then empties the chosen
// pocket. The checking branch lets the player type pw_text, decodes it into pw_record, picks a
// check by the record's type and turns the result into a message, a next action and a possible
// step of pw_check_count. The record has to stay intact after that, because the present is later
// taken from it.
Msg_window* win() { return mMsg_Get_base_window_p(); }
bool visitor() { return mLd_PlayerManKindCheck() != 0; }
// Looks for a slot holding item 0, so slot 0 is a valid find and -1 alone means full pockets. With
// no current player the answer is false.
bool has_empty_pocket() {
    const Private_info* priv = common_data.now_private;
    return priv != nullptr && mPr_GetPossessionItemIdx(priv, 0) != -1;
}
// Matches the window's message against this clerk's own number for clerk_no, so a wait reacts to
// its own question and not to an earlier text still on screen.
bool shows_at_continue(const Shop_clerk_actor* clerk, s32 clerk_no) {
    return mMsg_Get_msg_num(win()) == aNSC_get_msg_no(clerk, clerk_no) && aNSC_at_continue();
}
void switch_to(Shop_clerk_actor* clerk, Game_play* play, s32 msg, s32 next) {
    aNSC_continue_with(clerk, msg);
    mMsg_Set_ForceNext(win());
    aNSC_setupAction(clerk, play, next);
}
void force_next(Shop_clerk_actor* clerk, Game_play* play, s32 next) {
    mMsg_Set_ForceNext(win());
    aNSC_setupAction(clerk, play, next);
}

// A name read from a password goes to the window only through the name
// filter: typed text must not reach it as control codes.
void set_name_str(s32 slot, const u8* name) {
    u8 copy[6];
    std::memcpy(copy, name, sizeof copy);
    mMsg_filter_free_str(copy, sizeof copy);
    mMsg_Set_free_str(win(), slot, copy, mMsg_Get_Length_String(copy, sizeof copy));
}

bool is_monument(u16 item) { return item >= 0x5853 && item <= 0x5861; }

// Results 1 and 8 both need a hit_rate of 4. Any other value gives 0 before the name is looked at,
// so a wrong name is reported only for this one hit_rate.
s32 check_ruvex(Mpswd_password* pw, Shop_clerk_actor*) {
    if (pw->hit_rate != 4) return 0;
    return mMpswd_check_name(pw) ? 1 : 8;
}
s32 check_npc(Mpswd_password* pw, Shop_clerk_actor*) {
    if (pw->hit_rate != 4 || mMpswd_check_npc_code(pw) != 1) return 0;
    return mMpswd_check_name(pw) ? 2 : 8;
}
s32 check_scanla(Mpswd_password*, Shop_clerk_actor*) { return 4; }
// The hit_rate picks the chance of winning: 0 gives 80 percent, 1 gives 60, 2 gives 30 and 3 can't
// win. With hit_rate 1 and fqrand() at 0.5, 60 > 50 gives result 3; at 0.7, 60 > 70 fails and
// gives 7. A losing 7 is also counted in next_dt, so it uses up a try.
s32 check_magazine(Mpswd_password* pw, Shop_clerk_actor*) {
    static const f32 hit_rate_magazine[5] = {80.0f, 60.0f, 30.0f, 0.0f, 100.0f};
    // Keeps the index inside the five chances.
    if (pw->hit_rate > 4) return 0;
    return hit_rate_magazine[pw->hit_rate] > 100.0f * fqrand() ? 3 : 7;
}
s32 check_user(Mpswd_password* pw, Shop_clerk_actor*) {
    if (pw->hit_rate != 4) return 0;
    return mMpswd_check_name(pw) ? 5 : 8;
}
s32 check_scanla_mini(Mpswd_password* pw, Shop_clerk_actor*) { return pw->hit_rate == 4 ? 6 : 0; }
// Unlike the other checks here this one has an effect: the code is registered as soon as the name
// matches, before the clerk's message is shown. Calling it again for the same password would
// register it again.
s32 check_new_npc(Mpswd_password* pw, Shop_clerk_actor*) {
    if (pw->hit_rate != 4) return 0;
    if (!mMpswd_check_name(pw)) return 8;
    mAN_regist_pwdInfoTable(pw->npc_code);
    return 10;
}

// Indexed by the record's type, so the order of the entries is fixed by the password format and
// must not be changed.
s32 (*const pc_check_password_proc[8])(Mpswd_password*, Shop_clerk_actor*) = {
    check_ruvex, check_npc, check_scanla, check_magazine, check_user, check_scanla_mini, check_new_npc,
    aNSC_pc_check_password_monument,
};

// Each result's clerk message, next action and whether it counts.
const s16 next_dt[aNSC_PW_RESULT_NUM][3] = {
    {313, 65, 0}, {315, 66, 1}, {316, 66, 1}, {317, 66, 1}, {318, 23, 1}, {319, 66, 1},
    {320, 66, 1}, {322, 23, 1}, {324, 65, 0}, {314, 22, 0}, {325, 66, 1}, {309, 75, 1},
    {328, 75, 1}, {329, 23, 0}, {418, 70, 1}, {400, 23, 0}, {401, 23, 0},
};

// Needs both the cue and a window standing at its continue point. The cue is cleared before moving
// on so that the next action can't take it for its own. The step is clerk_action + 1, so a start
// wait and the action after it must keep neighbouring numbers.
void wait_cue_then_next(Shop_clerk_actor* clerk, Game_play* play) {
    if (aNSC_order_value() == 0 || !aNSC_at_continue()) return;
    aNSC_clear_order_value();
    aNSC_setupAction(clerk, play, clerk->clerk_action + 1);
}

}  // namespace

// Rebuilds the mask from nothing, one bit per pocket slot: items that may be sent in slots 0 and 3
// give binary 1001, or 9. The item menu is later opened with this mask, so it has to be made
// before that step.
s32 aNSC_check_possession_item_make_password(Shop_clerk_actor* clerk) {
    clerk->pw_item_bits = 0;
    const Private_info* priv = common_data.now_private;
    if (priv == nullptr) return 0;
    for (s32 s = 0; s < mPr_POCKETS_NUM; s++) {
        const u16 item = priv->pockets[s];
        // A slot counts only if it is filled, the low four bits of its condition are zero and the
        // password code accepts the item.
        if (item != 0 && (priv->pocket_cond[s] & 0xF) == 0 && mMpswd_new_check_present_user(item) == 1) {
            clerk->pw_item_bits = static_cast<u16>(clerk->pw_item_bits | (1u << s));
        }
    }
    return clerk->pw_item_bits != 0 ? 1 : 0;
}

void aNSC_set_pw_info_str(Shop_clerk_actor* clerk) {
    const Mpswd_password& pw = clerk->pw_record;
    set_name_str(6, pw.land_name);
    set_name_str(7, pw.player_name);
    set_name_str(8, pw.extra_str);
    // 0xFFFF stands for no item here, so item string 2 is left as it was.
    if (pw.present == 0xFFFF) return;
    if (is_monument(pw.present)) {
        mMM_set_monument_name_str(pw.present, 2);
    } else {
        aNSC_set_item_name_str(pw.present, 2);
    }
}

namespace {
void set_pw_name_str(Shop_clerk_actor* clerk) {
    mMsg_Set_free_str(win(), 6, clerk->pw_town_name,
                      mMsg_Get_Length_String(clerk->pw_town_name, sizeof clerk->pw_town_name));
    mMsg_Set_free_str(win(), 7, clerk->pw_player_name,
                      mMsg_Get_Length_String(clerk->pw_player_name, sizeof clerk->pw_player_name));
}
// The 32 characters are shown as two strings of 16, in item strings 3 and 4.
void set_pw_password_str(Shop_clerk_actor* clerk) {
    mMsg_Set_item_str(win(), 3, clerk->pw_text, 16);
    mMsg_Set_item_str(win(), 4, clerk->pw_text + 16, 16);
}
}  // namespace

// Checks from cheap to specific, and the first failure decides the result. The window strings are
// set before the check by type runs, so a message for a refused name can show them too.
s32 aNSC_pc_check_password(Shop_clerk_actor* clerk) {
    // The entry buffer starts out as spaces, so a space in the last of the 32 places means the
    // text was not completed. That is result 9, which returns to action 22 and costs no try.
    if (clerk->pw_text[31] == ' ') return 9;
    u8 restored[1 + mMpswd_NEW_CODE_LEN] = {};
    // The decoded code goes in from the second byte on, because the first is kept for the format
    // mark that mMpswd_password is given with it.
    if (mMpswd_new_decode_code(restored + 1, clerk->pw_text) != 1) return 0;
    restored[0] = mMpswd_FORMAT_NEW;
    mMpswd_password(&clerk->pw_record, restored);
    Mpswd_password* pw = &clerk->pw_record;
    if (mMpswd_password_zuru_check(pw) != 0 || mMpswd_check_present(pw) != 1) return 0;
    set_pw_password_str(clerk);
    aNSC_set_pw_info_str(clerk);
    // The table has eight entries, 0 to 7; a larger type must be turned away before the lookup.
    if (pw->type > 7) return 0;
    return pc_check_password_proc[pw->type](pw, clerk);
}

void aNSC_pw_result_row(s32 r, s32* msg, s32* next, bool* counted) {
    // An unknown result is treated as 0, which is message 313, action 65 and no count.
    if (r < 0 || r >= aNSC_PW_RESULT_NUM) r = 0;
    *msg = next_dt[r][0];
    *next = next_dt[r][1];
    *counted = next_dt[r][2] != 0;
}

// Choice 0 leads to 50 only if some pocket item can be sent. For choice 1 the refusals are tested
// in order: a visitor, then three counted passwords, then full pockets. Each of them keeps next at
// 22, and only a player who passes all three reaches 61.
void aNSC_pw_menu_answer(Shop_clerk_actor* clerk, s32 choice, s32* msg, s32* next) {
    if (choice == 0) {
        const bool can = aNSC_check_possession_item_make_password(clerk) != 0;
        *msg = can ? 301 : 300;
        *next = can ? 50 : 22;
    } else if (choice == 1) {
        *next = 22;
        if (visitor()) {
            *msg = 321;
        } else if (common_data.pw_check_count >= 3) {
            *msg = 323;
        } else if (has_empty_pocket()) {
            *msg = 312;
            *next = 61;
        } else {
            *msg = 311;
        }
    } else {
        // No other answer has a flow: nothing chosen, ask the question again.
        *msg = 417;
        *next = 22;
    }
}

// ---- the password menu (49) ----

void aNSC_request_Q_pw_answer_wait(Shop_clerk_actor* clerk, Game_play* play) {
    if (aNSC_order_value() == 0 || !aNSC_at_continue()) return;
    s32 msg = 417, next = 22;
    aNSC_pw_menu_answer(clerk, aNSC_choice(), &msg, &next);
    aNSC_clear_order_value();
    aNSC_continue_with(clerk, msg);
    aNSC_setupAction(clerk, play, next);
}

// ---- making a password (50-60) ----

void aNSC_pw_start_wait_init(Shop_clerk_actor*, Game_play*) { aNSC_clear_order_value(); }
void aNSC_pw_entry_send_addr_start_wait(Shop_clerk_actor* clerk, Game_play* play) { wait_cue_then_next(clerk, play); }

// Both names are blanked first so that nothing from an earlier address is left when the entry
// opens.
void aNSC_pw_make_menu_close_wait_init(Shop_clerk_actor* clerk, Game_play* play) {
    std::memset(clerk->pw_town_name, ' ', sizeof clerk->pw_town_name);
    std::memset(clerk->pw_player_name, ' ', sizeof clerk->pw_player_name);
    mSM_open_submenu_new(&play->submenu, 29, 0, 0, clerk->pw_town_name);
}

void aNSC_pw_msg_win_open_wait(Shop_clerk_actor* clerk, Game_play* play) {
    if (!mMsg_Check_not_series_main_wait(win())) return;
    u8 land[6];
    mLd_GetLandName(land);
    // For the address entry a slot of 0 ends the flow. In aNSC_pw_send_check the same field is a
    // pocket index, where 0 is an ordinary value.
    if (clerk->select_list[0].slot == 0) {
        switch_to(clerk, play, 308, 22);
    } else if (mLd_CheckCmpLandName(clerk->pw_town_name, land)) {
        switch_to(clerk, play, 302, 50);  // a password goes to another town
    } else {
        switch_to(clerk, play, 303, 54);
    }
}

void aNSC_pw_send_addr_check_init(Shop_clerk_actor* clerk, Game_play*) { set_pw_name_str(clerk); }

// The questions below are told apart by the message they show, and a
// question can be asked again while the window still stands at the last
// one's answer (a retry goes straight back to the entry): each answer is
// taken once, so an answer already acted on is never read for the next.
void aNSC_pw_send_addr_check(Shop_clerk_actor* clerk, Game_play* play) {
    static const s16 next_act[3] = {55, 50, 22};
    s32 c;
    // The message is tested first, so an answer is not taken while another text is up.
    if (!shows_at_continue(clerk, 303) || !aNSC_take_answer(&c)) return;
    if (c >= 0 && c <= 2) force_next(clerk, play, next_act[c]);
}

void aNSC_pw_sel_item_start_wait(Shop_clerk_actor* clerk, Game_play* play) { wait_cue_then_next(clerk, play); }

void aNSC_pw_sel_item_menu_close_wait_init(Shop_clerk_actor* clerk, Game_play* play) {
    mSM_open_submenu(&play->submenu, 1, 16, clerk->pw_item_bits);
}

void aNSC_pw_msg_win_open_wait2(Shop_clerk_actor* clerk, Game_play* play) {
    if (!mMsg_Check_not_series_main_wait(win())) return;
    const u16 item = clerk->select_list[0].item;
    if (item != 0) {
        // The choice is kept on the clerk because the password is made only after the player has
        // agreed to message 306.
        clerk->pw_item = item;
        aNSC_set_item_name_str(item, 2);
        switch_to(clerk, play, 306, 59);
    } else {
        switch_to(clerk, play, 305, 60);
    }
}

// Nothing is taken from the player until answer 0. Answer 1 starts over at the address and 2
// returns to action 22.
void aNSC_pw_send_check(Shop_clerk_actor* clerk, Game_play* play) {
    s32 c;
    if (!shows_at_continue(clerk, 306) || !aNSC_take_answer(&c)) return;
    switch (c) {
        case 0: {
            Private_info* priv = common_data.now_private;
            const s32 slot = clerk->select_list[0].slot;
            // The item leaves exactly the slot it was picked from; a slot
            // the pockets do not have makes no password.
            if (priv == nullptr || slot < 0 || slot >= mPr_POCKETS_NUM) {
                force_next(clerk, play, 22);
                return;
            }
            // The password is written before the pocket is emptied, and the sender's name comes
            // from the current player's record.
            mMpswd_make_password(clerk->pw_text, mMpswd_TYPE_USER, 1, clerk->pw_town_name, clerk->pw_player_name,
                                 priv->personal_id.player_name, clerk->pw_item, 0, 255);
            set_pw_password_str(clerk);
            mPr_SetPossessionItem(priv, slot, 0, 0);
            pc_log("[PC] shop: order %s\n", "password");
            force_next(clerk, play, 23);
            break;
        }
        case 1: force_next(clerk, play, 50); break;
        case 2: force_next(clerk, play, 22); break;
        default: break;
    }
}

void aNSC_pw_retry_sel_item_check(Shop_clerk_actor* clerk, Game_play* play) {
    s32 c;
    if (!shows_at_continue(clerk, 305) || !aNSC_take_answer(&c)) return;
    switch (c) {
        case 0: force_next(clerk, play, 56); break;
        case 1: force_next(clerk, play, 22); break;
        default: break;
    }
}

// ---- checking a password (61-65) ----

void aNSC_pc_input_pw_start_wait_init(Shop_clerk_actor* clerk, Game_play*) {
    std::memset(clerk->pw_text, ' ', sizeof clerk->pw_text);
    aNSC_clear_order_value();
}
void aNSC_pc_input_pw_start_wait(Shop_clerk_actor* clerk, Game_play* play) { wait_cue_then_next(clerk, play); }

void aNSC_pc_chk_menu_close_wait_init(Shop_clerk_actor* clerk, Game_play* play) {
    mSM_open_submenu_new(&play->submenu, 30, 0, 0, clerk->pw_text);
}

// Checking can register a villager and raise the count, so it must run once per entry; switch_to
// leaves this action in the same call.
void aNSC_pc_msg_win_open_wait(Shop_clerk_actor* clerk, Game_play* play) {
    if (!mMsg_Check_not_series_main_wait(win())) return;
    const s32 r = aNSC_pc_check_password(clerk);
    s32 msg = 313, next = 65;
    bool counted = false;
    aNSC_pw_result_row(r, &msg, &next, &counted);
    // Result 9 returns before the record is filled, so its type would be left over from earlier
    // and -1 is logged instead.
    pc_log("[PC] shop: password kind %d result %d\n", r == 9 ? -1 : clerk->pw_record.type, r);
    if (counted) common_data.pw_check_count++;
    switch_to(clerk, play, msg, next);
}

// Messages 313 and 324 are the two that next_dt sends to action 65, for results 0 and 8. Answer 0
// goes to 62 and not to 61, where the menu starts a fresh entry.
void aNSC_pc_retry_input_pw_check(Shop_clerk_actor* clerk, Game_play* play) {
    s32 c;
    if ((!shows_at_continue(clerk, 313) && !shows_at_continue(clerk, 324)) || !aNSC_take_answer(&c)) return;
    switch (c) {
        case 0: force_next(clerk, play, 62); break;
        case 1: switch_to(clerk, play, 314, 22); break;
        default: break;
    }
}
