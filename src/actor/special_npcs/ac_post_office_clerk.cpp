// The post office clerk on the special NPC frame (indoor engine): her
// greeting by the post status, the letters handed over and the reaction to
// them, the repayment and savings menus and the music item she hands out.
// The card service's states are in ac_post_office_clerk_card.cpp.
#include "ac_post_office_clerk.h"

#include "ac_npc_special.h"

#include "actor/event_ctrl/ac_aprilfool_control.h"
#include "actor/field_actors/ac_handover_item.h"
#include "actors/m_clip.h"
#include "bg_item/bg_item.h"
#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "field/m_field_conv.h"
#include "frame/brevik.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "message/m_msg.h"
#include "message/m_txt.h"
#include "player_records/m_home.h"
#include "player_records/m_pockets.h"
#include "player_records/m_private.h"
#include "save/m_land.h"
#include "submenu/m_submenu.h"
#include "villagers/m_npc_record.h"
#include "villagers/m_post_office.h"
#include "pc_main.h"

#include <cstring>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

// 5400 is repeated as the instance size in actor_profile_28 at the end. A field that pushes the
// class past it stops the build here, so both numbers have to grow together.
static_assert(sizeof(Npc_Post_Girl) <= 5400, "the clerk's class fits the profile's size");

namespace {

Npc_Post_Girl* pg(Actor* a) { return reinterpret_cast<Npc_Post_Girl*>(a); }
Msg_window* window() { return mMsg_Get_base_window_p(); }
HandOverItem_clip* hand_clip() { return static_cast<HandOverItem_clip*>(CLIP(CLIP_HAND_OVER_ITEM)); }
Private_info* player_record() { return common_data.now_private; }

// Message numbers here are mostly bases: the senders add c->variant, 0 for the day clerk and 1 for
// the night clerk, so MSG_REPAY gives 2259 or 2260. The two present messages are the exception,
// picked by NPC id and used as they stand.
enum { MSG_PRESENT_DAY = 627, MSG_PRESENT_NIGHT = 628 };
enum { MSG_FULL = 2235, MSG_ANYTHING_ELSE = 2237, MSG_BYE = 2227, MSG_NOTHING_HANDED = 2275 };
enum { MSG_REPAY = 2259, MSG_NOT_PAID = 2277, MSG_PAID_PART = 2261, MSG_PAID_ALL = 2263 };
enum { MSG_DEPOSIT = 11744, MSG_BALANCE = 11746 };
enum { MSG_CARD_VISITOR = 7123, MSG_CARD_NEVER_SAVED = 7125, MSG_CARD_START = 7143 };
enum { MUSIC_GIVER_DAY = 3, MUSIC_GIVER_NIGHT = 4 };
// The engine's house talk action and its contract action in keep-in-hand form.
enum { HOUSE_TALK_ACT = 5, CONTRACT_KEEP_ACT = 13 };
// These codes travel through the single timing value read by order_timing. The clerk writes 8 or 9
// to start a hand-over step and waits for 13 to appear there before she lets refused letters go.
enum { CODE_CONTRACT = 8, CODE_CONTRACT_KEEP = 9, CODE_NOT_CONTRACT = 13 };
enum { CLERK_HOLD_ANIME = 46 };

u16 order_timing() { return mDemo_Get_OrderValue(aNS_ORDER_NPC_ROW, aNS_ORDER_TIMING); }
void set_order_timing(u16 v) { mDemo_Set_OrderValue(aNS_ORDER_NPC_ROW, aNS_ORDER_TIMING, v); }

// Every state change in these handlers runs through here, into aPG_setupAction. The new state's
// init runs inside the call, so what it reads, such as receipt_reaction, must be set before go.
// The new state's process first runs on the next aPG_talk_end_chk.
void go(Actor* a, Game_play* p, s32 state) { pg(a)->setup_action(a, p, state); }

// The pile was looked up once, in the constructor, and may not have been found; then there is
// nothing to refresh.
void recount_pile(Npc_Post_Girl* c) {
    if (c->letter_pile != nullptr) reinterpret_cast<bPTI_actor*>(c->letter_pile)->request = 1;
}

// The hand-over has nothing to wait for when it is not there: its steps
// finish at once, the items already in the pockets.
bool handed_item_ready() {
    const HandOverItem_clip* clip = hand_clip();
    return clip == nullptr || clip->request_mode == 2;
}
// Without a hand-over clip this is false while no_holder is true, so both waits of the hand-back
// path pass at once instead of hanging.
bool holder_is(Actor* a) {
    const HandOverItem_clip* clip = hand_clip();
    return clip != nullptr && clip->holder == a;
}
bool no_holder() {
    const HandOverItem_clip* clip = hand_clip();
    return clip == nullptr || clip->holder == nullptr;
}

// 0 stands for a paid loan and also for a missing player record. In repay_menu a missing record
// gives 0 before and after, which takes the not-paid branch.
u32 player_loan() { return player_record() != nullptr ? player_record()->loan : 0; }

// Decimal digits without padding into a free string; 0 gives an empty one
// when empty_zero is set.
void set_number_str(s32 slot, u32 value, s32 width, bool empty_zero) {
    // Sixteen bytes cover the widest call, nine digits for the bank balance. A new caller with a
    // width above 16 would overrun the buffer.
    u8 buf[16];
    s32 n = 0;
    if (!(empty_zero && value == 0)) n = mFont_UnintToString(buf, width, value, width, 1, 0, 0);
    mMsg_Set_free_str(window(), slot, buf, n);
}

// The amount is split over two free strings of up to six digits. A loan of 29,800 leaves string 1
// empty and puts 29800 in string 2; 1,250,000 gives 1 and 250000.
void set_loan_balance(u32 loan) {
    set_number_str(1, loan / 1000000u, 6, true);
    set_number_str(2, loan % 1000000u, 6, false);
}

void set_music_str(u16 item) {
    // The name fills a fixed ten-byte field without a terminator, so its length is measured before
    // it goes to the window.
    u8 name[10];
    mIN_copy_name_str(name, item);
    mMsg_Set_item_str_art(window(), 0, name, mMsg_Get_Length_String(name, 10), mIN_get_item_article(item));
}

// ---- states shared by several paths -------------------------------------------------

void win_close_init(Actor*, Game_play*) { mMsg_request_main_disappear_wait_type2(window()); }
// The next state is simply the following row of the table. Rows 13, 23, 30 and 34 use this and
// count on their menu standing in rows 14, 24, 31 and 35; inserting a row between such a pair
// would open the wrong step.
void win_close(Actor* a, Game_play* p) {
    if (mMsg_Check_main_wait(window())) go(a, p, pg(a)->talk_action + 1);
}
void win_open_init(Actor*, Game_play*) {
    mMsg_request_main_appear_wait_type2(window(), 0);
    mMsg_Unset_LockContinue(window());
}
// The target comes from after_window_action, which must be set before this state is reached. That
// lets the letter, repayment and hand-back paths share one reopening state.
void win_open(Actor* a, Game_play* p) {
    if (mMsg_Check_not_series_main_wait(window())) go(a, p, pg(a)->after_window_action);
}

// Frames the submenu still runs (asked for but not linked, or open).
bool menu_open(Game_play* p) { return p->submenu.menu_kind != 0 || p->submenu.open_flag != 0; }

// ---- main menu --------------------------------------------------------------------

void ask_for_business_init(Actor*, Game_play*) { aPG_clear_answer(); }
void ask_for_business(Actor* a, Game_play* p) {
    Npc_Post_Girl* c = pg(a);
    if (!aPG_answer_ready()) return;
    s32 choice = mChoice_Get_ChoseNum(mChoice_Get_base_window_p());
    // Without repayment or savings the menu has no second entry.
    if (c->post_status < aPG_STATUS_LOAN && choice > 0) choice++;
    s32 next;
    switch (choice) {
    case 0:
        // A full office takes no letters, so the menu is not opened at all. The flag set here
        // takes effect only when the clerk is destroyed, in aPG_actor_dt.
        if (c->post_status & aPG_STATUS_FULL) {
            c->delivery_due = 1;
            next = aPG_TALK_END;
        } else {
            next = aPG_SEND_CLOSE;
        }
        break;
    case 1:
        next = (c->post_status & aPG_STATUS_SAVINGS) ? aPG_DEPOSIT_BEFORE : aPG_REPAY_BEFORE;
        break;
    case 2:
        // The visitor test comes first, so that a visitor is turned away before this town's
        // card_save_flag is looked at.
        if (mLd_PlayerManKindCheck() == 1) {
            aPG_Set_continue_msg_num(c, MSG_CARD_VISITOR);
            next = aPG_CARD_BACK;
        } else if (Save_Get(card_save_flag) == 0) {
            aPG_Set_continue_msg_num(c, MSG_CARD_NEVER_SAVED);
            next = aPG_TALK_END;
        } else {
            aPG_Set_continue_msg_num(c, MSG_CARD_START);
            next = aPG_CARD_BEFORE;
        }
        break;
    case 3:
        next = aPG_TALK_END;
        break;
    // An unknown choice leaves both the answer and the state alone, and the same test runs again
    // on the next frame.
    default:
        return;
    }
    // The answer value is shared by several waiting states. Left set, it would let the next one
    // pass as soon as its text stops, with the old choice.
    aPG_clear_answer();
    go(a, p, next);
}

// ---- sending letters --------------------------------------------------------------

void receive_menu_init(Actor*, Game_play* p) {
    Submenu* submenu = &p->submenu;
    // A refused menu never opens: it must read as nothing handed over.
    submenu->sent_mail_bits = 0;
    mSM_open_submenu(submenu, mSM_OVL_INVENTORY, 7, 0);
    mMl_clear_mail(&submenu->mail);
}
// Once the menu has closed, the bit mask of handed letters becomes a row of aPG_reaction_table,
// which gives the message and the next state. With bits 0 and 2 set and both letters accepted, the
// reaction is 2: message 2233 plus the variant, then aPG_RECEIVE_START.
void receive_menu(Actor* a, Game_play* p) {
    if (menu_open(p)) return;
    Npc_Post_Girl* c = pg(a);
    const s32 reaction = aPG_decide_reaction_after_receive_mail(c, (u16)p->submenu.sent_mail_bits);
    c->receipt_reaction = (u8)reaction;
    const aPG_reaction_row& row = aPG_reaction_table[reaction];
    aPG_ChangeMsgData(c, row.first_msg);
    // Reactions 3 and up set no target here, because refuse_demo_stop_wait sets aPG_REFUSE_MSG
    // before the window comes back.
    if (reaction == 0) c->after_window_action = aPG_SEND_NONE;
    else if (reaction <= 2) c->after_window_action = aPG_RECEIVE_AFTER;
    go(a, p, row.next_state);
}

// Nothing handed over: again, or leave.
void check_receive_after(Actor* a, Game_play* p) {
    if (!mMsg_Check_MainNormalContinue(window())) return;
    const s32 choice = mChoice_Get_ChoseNum(mChoice_Get_base_window_p());
    // Choice 0 goes back through the window closing to the same inventory menu; the choice is read
    // only once the text has reached its stop.
    if (choice == 0) go(a, p, aPG_SEND_CLOSE);
    else if (choice == 1) go(a, p, aPG_TALK_END);
}

// The accept path: the item the player holds out is taken and put away.
void receive_demo_start_wait(Actor* a, Game_play* p) {
    if (!handed_item_ready()) return;
    set_order_timing(CODE_CONTRACT);
    go(a, p, aPG_RECEIVE_END);
}
// Her return to the house talk action marks the end of taking the item. Only then is the pile
// refreshed and the window reopened. Repayment passes through here too, with aPG_REPAY_AFTER as
// the target.
void receive_demo_end_wait(Actor* a, Game_play* p) {
    if (pg(a)->npc.action != HOUSE_TALK_ACT) return;
    recount_pile(pg(a));
    go(a, p, aPG_WIN_OPEN);
}
// The office is checked again after the thanks, because the letters just accepted may have filled
// it.
void receive_after_msg_end_wait(Actor* a, Game_play* p) {
    if (mMsg_Check_MainNormalContinue(window())) aPG_office_space_check(a, p);
}

// The hand-back path: the letters are taken, held and given back.
void refuse_demo_start_wait(Actor* a, Game_play* p) {
    if (handed_item_ready()) go(a, p, aPG_REFUSE_STOP);
}
void refuse_demo_stop_wait_init(Actor* a, Game_play*) {
    // The hold animation stays on while the window reopens, until refuse_msg_end_wait_init puts it
    // back to -1.
    pg(a)->npc.talk_anime = CLERK_HOLD_ANIME;
    set_order_timing(CODE_CONTRACT_KEEP);
}
void refuse_demo_stop_wait(Actor* a, Game_play* p) {
    // Leaving the keep-in-hand action means the letters are in her hand. The window then returns
    // for the explanation, which is chosen by the receipt_reaction that receive_menu stored.
    if (pg(a)->npc.action == CONTRACT_KEEP_ACT) return;
    pg(a)->after_window_action = aPG_REFUSE_MSG;
    go(a, p, aPG_WIN_OPEN);
}
void refuse_msg_end_wait_init(Actor* a, Game_play*) {
    Npc_Post_Girl* c = pg(a);
    aPG_ChangeMsgData(c, aPG_reaction_table[c->receipt_reaction].handback_msg);
    mMsg_Unset_LockContinue(window());
    c->npc.talk_anime = -1;
}
void refuse_msg_end_wait(Actor* a, Game_play* p) {
    // The timing value still holds the 9 written by refuse_demo_stop_wait_init. The state is left
    // when it turns to 13, not when the text ends.
    if (order_timing() == CODE_NOT_CONTRACT) go(a, p, aPG_REFUSE_ANIME_END);
}
void refuse_demo_anime_end_wait(Actor* a, Game_play* p) {
    // This ends when she no longer holds the item; refuse_demo_after then waits until nobody does,
    // so the player has finished taking it as well.
    if (!holder_is(a)) go(a, p, aPG_REFUSE_AFTER);
}
void refuse_demo_after_init(Actor* a, Game_play*) {
    recount_pile(pg(a));
    // The continue lock keeps the player from paging on while the item is still in somebody's
    // hands.
    mMsg_Set_LockContinue(window());
}
void refuse_demo_after(Actor* a, Game_play* p) {
    if (!no_holder()) return;
    Npc_Post_Girl* c = pg(a);
    aPG_ChangeMsgData(c, aPG_reaction_table[c->receipt_reaction].closing_msg);
    // The order matters: the closing text is set, go clears the old answer through the next
    // state's init, and only then is the window unlocked. Unlocking earlier would let the player
    // page past the hand-back text.
    go(a, p, aPG_REFUSE_AFTER_MSG);
    mMsg_Unset_LockContinue(window());
}
void refuse_after_msg_end_wait_init(Actor*, Game_play*) { aPG_clear_answer(); }
void refuse_after_msg_end_wait(Actor* a, Game_play* p) {
    if (aPG_answer_ready()) aPG_office_space_check(a, p);
}

// Anything else: more letters, or goodbye.
void loop_check_init(Actor*, Game_play*) {
    // The hand-over codes stay in the timing value after use, so it is reset before another round
    // of letters can start.
    set_order_timing(0);
    aPG_clear_answer();
}
void loop_check(Actor* a, Game_play* p) {
    if (!aPG_answer_ready()) return;
    const s32 choice = mChoice_Get_ChoseNum(mChoice_Get_base_window_p());
    if (choice == 0) {
        aPG_clear_answer();
        go(a, p, aPG_SEND_CLOSE);
    } else if (choice == 1) {
        aPG_clear_answer();
        // The goodbye has to be queued before the state changes, since the end state sets no
        // message of its own.
        aPG_Set_continue_msg_num(pg(a), MSG_BYE);
        go(a, p, aPG_TALK_END);
    }
}

// ---- repaying the loan ------------------------------------------------------------

void repay_before(Actor* a, Game_play* p) {
    // The variant is added by hand here because the wait compares whole message numbers; the night
    // clerk's line is 2260.
    if (aNS_wait_msg_end(MSG_REPAY + pg(a)->variant)) go(a, p, aPG_REPAY_CLOSE);
}
void repay_menu_init(Actor* a, Game_play* p) {
    mSM_open_submenu(&p->submenu, mSM_OVL_REPAY, 0, 0);
    // The repay menu returns no result that is read here. The difference from this snapshot is the
    // only sign that something was paid.
    pg(a)->loan_before_repay = player_loan();
}
void repay_menu(Actor* a, Game_play* p) {
    if (menu_open(p)) return;
    Npc_Post_Girl* c = pg(a);
    // The status is rebuilt before the message is chosen, because it also refreshes the free
    // strings with the remaining loan. From 50,000 down to 30,000, the partial-payment text gets
    // the new 30,000.
    aPG_set_post_status(c);
    const u32 loan = player_loan();
    c->after_window_action = aPG_REPAY_AFTER;
    if (loan == c->loan_before_repay) {
        aPG_ChangeMsgData(c, MSG_NOT_PAID);
        go(a, p, aPG_REPAY_REOPEN);
        return;
    }
    if (loan == 0) {
        // The celebration on leaving the building.
        u8 kind = 2;
        // A visitor gets kind 4. A resident gets 3 when bits 3 to 5 of the house's size_info hold
        // more than 3, and otherwise keeps 2. The index is checked against 0 to 3 because the
        // house lookup is used directly on the homes array.
        if (mLd_PlayerManKindCheck() == 1) {
            kind = 4;
        } else if (common_data.player_no < PLAYER_NUM) {
            const s32 house = mHS_get_arrange_idx(common_data.player_no);
            if (house >= 0 && house < 4 && ((Save_Get(homes)[house].size_info >> 3) & 7) > 3) kind = 3;
        }
        common_data.payment_demo_pending = kind;
        aPG_ChangeMsgData(c, MSG_PAID_ALL);
    } else {
        aPG_ChangeMsgData(c, MSG_PAID_PART);
    }
    // Money uses the same hand-over states as accepted letters; after_window_action, set above,
    // brings the talk back to the loan afterwards.
    go(a, p, aPG_RECEIVE_START);
}
// This reopening skips the hand-over and is used when nothing was paid. It sets its own target, so
// it does not depend on what an earlier path left there.
void repay_after_recover_init(Actor* a, Game_play* p) {
    pg(a)->after_window_action = aPG_REPAY_AFTER;
    win_open_init(a, p);
}
// Shared by rows 16 and 37, so repayment and savings end alike. The status is rebuilt because a
// payment can clear the loan bit, and the table would otherwise pick the line for a loan still
// open.
void repay_after_init(Actor* a, Game_play*) {
    Npc_Post_Girl* c = pg(a);
    aPG_set_post_status(c);
    aPG_Set_continue_msg_num(c, aPG_repay_after_msg[c->post_status & 7]);
}
void repay_after(Actor* a, Game_play* p) {
    // Back to the main menu, whose init clears the answer, so further business can be done in the
    // same talk.
    if (mMsg_Check_MainNormalContinue(window())) go(a, p, aPG_ASK_FOR_BUSINESS);
}

// ---- savings ----------------------------------------------------------------------

void deposit_before(Actor* a, Game_play* p) {
    if (aNS_wait_msg_end(MSG_DEPOSIT + pg(a)->variant)) go(a, p, aPG_DEPOSIT_CLOSE);
}
void deposit_menu_init(Actor*, Game_play* p) { mSM_open_submenu(&p->submenu, mSM_OVL_BANK, 0, 0); }
// Unlike repay_menu, this does not check whether anything changed: the balance is shown each time
// the menu closes. A balance of 0 is printed as the digit 0, as empty_zero is off.
void deposit_menu(Actor* a, Game_play* p) {
    if (menu_open(p)) return;
    Npc_Post_Girl* c = pg(a);
    set_number_str(3, player_record() != nullptr ? player_record()->bank : 0, 9, false);
    aPG_ChangeMsgData(c, MSG_BALANCE);
    c->after_window_action = aPG_DEPOSIT_AFTER;
    go(a, p, aPG_DEPOSIT_REOPEN);
}
void deposit_after_recover_init(Actor* a, Game_play* p) {
    pg(a)->after_window_action = aPG_DEPOSIT_AFTER;
    win_open_init(a, p);
}

// ---- the music present ------------------------------------------------------------

void ms_present_start_wait(Actor* a, Game_play* p) {
    Npc_Post_Girl* c = pg(a);
    // The giver is chosen by NPC id just as in the constructor, so the same giver that offered the
    // item is marked as having given it.
    mNT_present_new_music_live_version(a->fg_name == aPG_NIGHT_NPC_ID ? MUSIC_GIVER_NIGHT : MUSIC_GIVER_DAY);
    // The result is not looked at: aPG_talk_init enters this state only with a player record and
    // an empty pocket.
    if (player_record() != nullptr) mPr_SetFreePossessionItem(player_record(), c->present_music, 0);
    // Clearing the item makes the next talk fall through to the ordinary greeting in
    // aPG_set_talk_info.
    c->present_music = 0;
    go(a, p, aPG_TALK_END);
}

// ---- the state table --------------------------------------------------------------

const aNPC_actor_proc talk_process[aPG_TALK_STATE_NUM] = {
    ask_for_business,                // 0
    nullptr,                         // 1
    win_open,                        // 2
    receive_demo_start_wait,         // 3
    receive_demo_end_wait,           // 4
    receive_after_msg_end_wait,      // 5
    refuse_demo_start_wait,          // 6
    refuse_demo_stop_wait,           // 7
    refuse_msg_end_wait,             // 8
    refuse_demo_anime_end_wait,      // 9
    refuse_demo_after,               // 10
    refuse_after_msg_end_wait,       // 11
    repay_before,                    // 12
    win_close,                       // 13
    repay_menu,                      // 14
    win_open,                        // 15
    repay_after,                     // 16
    aPG_card_refuse_msg_end_wait,    // 17
    aPG_card_chk_condition_before,   // 18
    aPG_card_chk_condition,          // 19
    aPG_card_select_slot,            // 20
    aPG_card_select_file,            // 21
    aPG_card_load_file,              // 22
    win_close,                       // 23
    aPG_card_save_menu_close_wait,   // 24
    aPG_card_save_start_wait,        // 25
    aPG_card_save,                   // 26
    aPG_card_chk_initialize,         // 27
    aPG_card_initialize_start_wait,  // 28
    aPG_card_initialize,             // 29
    win_close,                       // 30
    receive_menu,                    // 31
    check_receive_after,             // 32
    deposit_before,                  // 33
    win_close,                       // 34
    deposit_menu,                    // 35
    win_open,                        // 36
    repay_after,                     // 37
    loop_check,                      // 38
    ms_present_start_wait,           // 39
};
// This table runs row for row with talk_process, and a row added to one needs its partner in the
// other. An init runs once on entry, the process once per talk frame; a null init means the state
// starts with nothing to prepare.
const aNPC_actor_proc talk_init[aPG_TALK_STATE_NUM] = {
    ask_for_business_init,                // 0
    nullptr,                              // 1
    win_open_init,                        // 2
    nullptr,                              // 3
    nullptr,                              // 4
    nullptr,                              // 5
    nullptr,                              // 6
    refuse_demo_stop_wait_init,           // 7
    refuse_msg_end_wait_init,             // 8
    nullptr,                              // 9
    refuse_demo_after_init,               // 10
    refuse_after_msg_end_wait_init,       // 11
    nullptr,                              // 12
    win_close_init,                       // 13
    repay_menu_init,                      // 14
    repay_after_recover_init,             // 15
    repay_after_init,                     // 16
    nullptr,                              // 17
    aPG_card_chk_condition_before_init,   // 18
    aPG_card_chk_condition_init,          // 19
    aPG_card_chk_condition_before_init,   // 20
    aPG_card_chk_condition_before_init,   // 21
    nullptr,                              // 22
    win_close_init,                       // 23
    aPG_card_save_menu_close_wait_init,   // 24
    aPG_card_chk_condition_before_init,   // 25
    aPG_card_save_init,                   // 26
    aPG_card_chk_condition_before_init,   // 27
    aPG_card_chk_condition_before_init,   // 28
    aPG_card_initialize_init,             // 29
    win_close_init,                       // 30
    receive_menu_init,                    // 31
    nullptr,                              // 32
    nullptr,                              // 33
    win_close_init,                       // 34
    deposit_menu_init,                    // 35
    deposit_after_recover_init,           // 36
    repay_after_init,                     // 37
    loop_check_init,                      // 38
    nullptr,                              // 39
};

// The profile gets this empty function, while the real move and draw procedures reach the frame
// through ct_data.
void draw_none(Actor*, Game_play*) {}

// Passed to aNS_actor_ct, this gives the frame the clerk's own movement, drawing and talk
// procedures.
const Npc_ct_data ct_data = {aPG_actor_move, aPG_actor_draw, 2, aPG_talk_request, aPG_talk_init, aPG_talk_end_chk, 1};

}  // namespace

// Indexed by the low three bits of the post status, with the variant added. Status 0 with the
// night clerk gives 12755 + 1 = 12756. The bases leave a gap of at least two so that both clerks
// have a line.
const s32 aPG_greeting_msg[8] = {12755, 12753, 2225, 2221, 2257, 2255, 2225, 2221};
// Same index and variant rule as the greetings, used after both repayment and savings.
const s32 aPG_repay_after_msg[8] = {12759, 12757, 2267, 2265, 2271, 2269, 2267, 2265};

// Row order is part of the logic. aPG_decide_reaction_after_receive_mail keeps the highest row,
// builds rows 3 to 5 as the destination check plus 2, and adds 3 for several letters. The first
// three rows never enter the hand-back states, so their two zero messages stay unread.
const aPG_reaction_row aPG_reaction_table[10] = {
    {2275, aPG_WIN_OPEN, 0, 0},                // nothing handed over
    {2233, aPG_RECEIVE_START, 0, 0},           // one letter accepted
    {2233, aPG_RECEIVE_START, 0, 0},           // several accepted
    {2273, aPG_REFUSE_START, 2273, 11740},     // one, unknown addressee
    {2229, aPG_REFUSE_START, 2229, 11738},     // one, mailbox full
    {7127, aPG_REFUSE_START, 7127, 11742},     // one, ten letters counting those waiting
    {7137, aPG_REFUSE_START, 7137, 7145},      // several, some unknown
    {7137, aPG_REFUSE_START, 7137, 7141},      // several, some to a full mailbox
    {7137, aPG_REFUSE_START, 7137, 7141},      // several, some over ten
    {7137, aPG_REFUSE_START, 7137, 7139},      // the post office is full
};

// Both halves are needed: the order value says that an answer came, and the continue stop says
// that the text has finished. Callers read the choice window only after this returns 1.
s32 aPG_answer_ready(void) {
    return mDemo_Get_OrderValue(aNS_ORDER_NPC_ROW, 9) != 0 && mMsg_Check_MainNormalContinue(window()) ? 1 : 0;
}
void aPG_clear_answer(void) { mDemo_Set_OrderValue(aNS_ORDER_NPC_ROW, 9, 0); }

// The status is built anew on each call, so a bit set earlier cannot linger. Besides storing it,
// the call fills free strings 1 and 2 with the loan, which the loan messages rely on.
void aPG_set_post_status(Npc_Post_Girl* c) {
    u8 status = 0;
    if (mPO_get_keep_mail_sum() >= mPO_KEEP_MAIL_NUM) status |= aPG_STATUS_FULL;
    const u32 loan = player_loan();
    // During the first job the loan is left out, so the menu offers no repayment even though a
    // debt exists.
    if (loan != 0 && mEv_CheckFirstJob() == 0) {
        status |= aPG_STATUS_LOAN;
        set_loan_balance(loan);
    }
    // Savings need a loan of 0, so this bit and the loan bit cannot be set together. Because
    // savings_open is decided once in the constructor, paying off the loan during this visit does
    // not bring up the savings entry yet.
    if (loan == 0 && c->savings_open == 1) status |= aPG_STATUS_SAVINGS;
    c->post_status = status;
}

// Queues a message to follow the one on screen; aPG_ChangeMsgData replaces the text at once
// instead. Both add the variant, so callers pass the base number.
void aPG_Set_continue_msg_num(Npc_Post_Girl* c, s32 msg_no) {
    const s32 n = msg_no + c->variant;
    mMsg_Set_continue_msg_num(window(), n);
    c->last_msg_no = n;
}

void aPG_ChangeMsgData(Npc_Post_Girl* c, s32 msg_no) {
    const s32 n = msg_no + c->variant;
    // The window shows a changed message at once; a forced next on top
    // would carry it past its own continue stop.
    mMsg_ChangeMsgData(window(), n);
    c->last_msg_no = n;
}

// Both the accepting and the hand-back path end here. The status is rebuilt first, since the
// stored one may predate the letters just taken; a full office then ends the talk and asks for a
// delivery.
void aPG_office_space_check(Actor* a, Game_play* p) {
    Npc_Post_Girl* c = pg(a);
    aPG_set_post_status(c);
    if (c->post_status & aPG_STATUS_FULL) {
        c->delivery_due = 1;
        aPG_Set_continue_msg_num(c, MSG_FULL);
        go(a, p, aPG_TALK_END);
    } else {
        aPG_Set_continue_msg_num(c, MSG_ANYTHING_ELSE);
        go(a, p, aPG_LOOP_CHECK);
    }
}

// Returns 0 for a letter that can go, 1 for an unknown addressee, 2 for a full mailbox and 3 when
// waiting letters would fill it. It also leaves the addressee's name in free string 0, so with
// several letters the last one checked is the one named.
s32 aPG_check_destination(const Mail* mail) {
    // The addressee's name, as text only: it may come from any letter.
    u8 name[PLAYER_NAME_LEN];
    // The filter works on this copy, so the letter itself keeps its name unchanged.
    std::memcpy(name, mail->to.personal_id.player_name, sizeof(name));
    mMsg_filter_free_str(name, sizeof(name));
    mMsg_Set_free_str(window(), 0, name, mMsg_Get_Length_String(name, sizeof(name)));
    switch (mail->to.kind) {
    case mMl_NAME_PLAYER: {
        // The house number is tested before it indexes the homes array; an address that leads to
        // no house counts as unknown.
        const s32 house = mMl_hunt_for_send_address(mail);
        if (house < 0 || house >= 4) return 1;
        const Mail* box = Save_Get(homes)[house].mailbox;
        if (mMl_chk_mail_free_space(box, MAIL_BOX_NUM) == -1) return 2;
        // Letters still waiting at the office will need places too. With ten places, 7 in the box
        // and 3 waiting already make 10, and the letter is refused though the box has room today.
        if (mMl_count_use_mail_space(box, MAIL_BOX_NUM) + mPO_count_mail(house) >= MAIL_BOX_NUM) return 3;
        return 0;
    }
    case mMl_NAME_NPC: {
        Animal_personal_id id;
        mMl_get_npcinfo_from_mail_name(&id, &mail->to);
        // The villager named on the letter must be found among the animals; -1 means no such one,
        // the same answer as for an unknown player.
        return mNpc_SearchAnimalPersonalID(&id) == -1 ? 1 : 0;
    }
    default:
        return 0;
    }
}

// Only the low MAIL_BOX_NUM bits count, matching the loop that handles the letters; 0x0005 gives
// 2.
s32 aPG_count_receive_mail_sum(u16 mask) {
    s32 n = 0;
    for (s32 i = 0; i < MAIL_BOX_NUM; i++) n += (mask >> i) & 1;
    return n;
}

// Each set bit i is a letter in the player's own mailbox slot i. The worst result decides the
// reaction, yet accepted letters are already gone by then. Example: letter 0 is accepted (1) and
// letter 2 meets a full mailbox (2 + 2 = 4); the highest is 4, and with two letters it becomes 7.
s32 aPG_decide_reaction_after_receive_mail(Npc_Post_Girl* c, u16 mask) {
    Private_info* priv = player_record();
    s32 reaction = 0;
    for (s32 i = 0; i < MAIL_BOX_NUM; i++) {
        if (!((mask >> i) & 1)) continue;
        s32 r;
        // The status is read anew for each letter, so when one letter fills the office, the ones
        // after it get 9 and stay with the player.
        if (c->post_status & aPG_STATUS_FULL || priv == nullptr) {
            r = 9;
        } else {
            Mail* letter = &priv->mailbox[i];
            const s32 check = aPG_check_destination(letter);
            if (check == 0) {
                letter->type = 0;
                // The player's copy goes only once the post office has it;
                // a letter it refuses stays, as for a full office.
                if (mPO_receipt_proc(letter, mPO_RECEIPT_MAIL) == 1) {
                    mMl_clear_mail(letter);
                    // This refresh is what lets the test at the top of the loop notice that the
                    // office has just become full.
                    aPG_set_post_status(c);
                    r = 1;
                } else {
                    r = 9;
                }
            } else {
                r = check + 2;
            }
        }
        pc_log("[PC] post: letter %d reaction %d\n", (int)i, (int)r);
        if (r > reaction) reaction = r;
    }
    // Counted from the mask, so refused letters are included. Reactions 0 and 9 have no separate
    // row for several letters and pass through unchanged.
    if (aPG_count_receive_mail_sum(mask) > 1) {
        if (reaction == 1) reaction = 2;
        else if (reaction >= 3 && reaction <= 5) reaction += 3;
    }
    return reaction;
}

// ---- the frame's entries -------------------------------------------------------------

void aPG_actor_ct(Actor* actor, Game_play* play) {
    // When the frame declines to construct her, nothing below may run, as the fields would be set
    // on an actor that is not in use.
    if (!aNS_actor_ct(actor, play, &ct_data, nullptr, true)) return;
    Npc_Post_Girl* c = pg(actor);
    c->variant = actor->fg_name == aPG_DAY_NPC_ID ? 0 : 1;
    // She talks across the counter.
    actor->talk_distance = 85.0f;
    actor->world.position.x -= 20.0f;
    c->setup_action = aPG_setupAction;
    // The search can find no pile; the pointer is then null and recount_pile does nothing.
    c->letter_pile = Actor_info_name_search(&play->actor_info, aPG_PILE_PROFILE_ID, ACTOR_PART_ITEM);
    c->present_music =
        mNT_get_new_music_live_version(actor->fg_name == aPG_NIGHT_NPC_ID ? MUSIC_GIVER_NIGHT : MUSIC_GIVER_DAY);
    // The clerk owns this 32-byte aligned buffer until aPG_actor_dt frees it.
    c->letter_buffer = static_cast<u8*>(brevik_malloc_align(aPG_LETTER_BUFFER_SIZE, 32));
    c->savings_open = 0;
    // Savings are offered only to a resident with no loan whose house has finished growing: size
    // above 2, next size above 3 and no order flag in bit 0. A size_info of 0x23 gives size 3 and
    // next size 4, which qualifies.
    if (mLd_PlayerManKindCheck() == 0 && player_loan() == 0 && common_data.player_no < PLAYER_NUM) {
        const s32 house = mHS_get_arrange_idx(common_data.player_no);
        if (house >= 0 && house < 4) {
            const Home_info& home = Save_Get(homes)[house];
            const s32 size = home.size_info & 7;
            const s32 next = (home.size_info >> 3) & 7;
            if (size > 2 && next > 3 && (home.order_flags & 1) == 0) c->savings_open = 1;
        }
    }
}

void aPG_actor_dt(Actor* actor, Game_play* play) {
    Npc_Post_Girl* c = pg(actor);
    // The delivery requested during a talk is passed on only now, when the clerk goes away, so the
    // office does not empty while she is still speaking of it as full.
    if (c->delivery_due == 1) common_data.post_deliver_now = 1;
    if (c->letter_buffer != nullptr) {
        brevik_free(c->letter_buffer);
        c->letter_buffer = nullptr;
    }
    // The shutter lock is the clerk's only while a card step runs; a scene
    // change in the middle must not leave the menu locked.
    aPG_release_shutter(actor->fg_name, play);
    aNS_actor_dt(actor, play);
}

void aPG_actor_init(Actor* actor, Game_play* play) { aNS_actor_init(actor, play); }
void aPG_actor_save(Actor* actor, Game_play* play) { aNS_actor_save(actor, play); }
void aPG_actor_move(Actor* actor, Game_play* play) { aNS_move_plain(actor, play); }
void aPG_actor_draw(Actor* actor, Game_play* play) { aNS_actor_draw(actor, play); }

// A state outside the table is ignored and the current one goes on. The number and process are
// stored before the init runs, so an init that changes state again has the last word.
void aPG_setupAction(Actor* actor, Game_play* play, s32 state) {
    if (state < 0 || state >= aPG_TALK_STATE_NUM) return;
    Npc_Post_Girl* c = pg(actor);
    c->talk_action = state;
    c->talk_process = talk_process[state];
    if (talk_init[state] != nullptr) talk_init[state](actor, play);
}

// The message is not chosen here: aPG_set_talk_info is handed over as the callback that picks it
// for the talk.
void aPG_talk_request(Actor* actor, Game_play*) { mDemo_Request(aNS_DEMO_TALK, actor, aPG_set_talk_info); }

// The first match wins: the April fool line, then the music present, then the greeting by post
// status. present_talk is cleared first, so a present announced in an earlier talk is not handed
// out under another line.
void aPG_set_talk_info(Actor* actor) {
    Npc_Post_Girl* c = pg(actor);
    c->present_talk = 0;
    const Aprilfool_Control_clip* fool = static_cast<const Aprilfool_Control_clip*>(CLIP(CLIP_APRILFOOL));
    if (fool != nullptr && fool->talk_chk_proc != nullptr && fool->get_msg_num_proc != nullptr &&
        fool->talk_chk_proc(actor->fg_name) == 0) {
        aNS_set_talk_msg(actor, fool->get_msg_num_proc(actor->fg_name, 1));
        return;
    }
    // Item 0 is an empty pocket, so this asks for a free place. With full pockets the present is
    // kept for a later talk and the usual greeting is used.
    if (c->present_music != 0 && player_record() != nullptr && mPr_GetPossessionItemIdx(player_record(), 0) != -1) {
        set_music_str(c->present_music);
        c->present_talk = 1;
        aNS_set_talk_msg(actor, actor->fg_name == aPG_DAY_NPC_ID ? MSG_PRESENT_DAY : MSG_PRESENT_NIGHT);
        return;
    }
    aPG_set_post_status(c);
    aNS_set_talk_msg(actor, aPG_greeting_msg[c->post_status & 7] + c->variant);
}

// The conditions for the present are tested again because the line was chosen earlier; should the
// pocket have been filled since, the talk starts at the main menu and present_music is kept.
s32 aPG_talk_init(Actor* actor, Game_play* play) {
    Npc_Post_Girl* c = pg(actor);
    // The present goes only with the line that tells of it.
    const bool present = c->present_talk == 1 && c->present_music != 0 && player_record() != nullptr &&
                         mPr_GetPossessionItemIdx(player_record(), 0) != -1;
    aPG_setupAction(actor, play, present ? aPG_MUSIC_PRESENT : aPG_ASK_FOR_BUSINESS);
    mDemo_Set_ListenAble();
    return 1;
}

// This drives the state machine, one process call per check, and a state without a process just
// waits. The talk counts as over when she is no longer the talk actor, tested after the process so
// that a change it makes is seen at once.
s32 aPG_talk_end_chk(Actor* actor, Game_play* play) {
    Npc_Post_Girl* c = pg(actor);
    if (c->talk_process != nullptr) c->talk_process(actor, play);
    return mDemo_Get_talk_actor() != actor ? 1 : 0;
}

Actor_profile actor_profile_28 = {
    aPG_PROFILE_ID, ACTOR_PART_NPC, 0, 0, aPG_DAY_NPC_ID, 3, {}, 5400,
    aPG_actor_ct,   aPG_actor_dt,   aPG_actor_init, draw_none, aPG_actor_save,
};
// A second name for the same object, not a copy. The alias attribute needs its target defined in
// this same source file.
extern Actor_profile Npc_Post_Girl_Profile __attribute__((alias("actor_profile_28")));
