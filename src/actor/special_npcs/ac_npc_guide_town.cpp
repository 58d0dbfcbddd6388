// The train guide of a brand-new town's first player: the interview (clock,
// player's name, sex, town name, the town's Latin-letter name, or a player
// brought over from the earlier edition) and, at arrival, the new town's
// first records: calendar, clock-derived dates, turnip prices, post office,
// spawn terms, the July event day, shop, notice board, weather and events.
#include "ac_npc_guide.h"

#include "ac_npc_special.h"

#include "actors/m_actor.h"
#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "field/m_island.h"
#include "frame/m_common_data.h"
#include "frame/m_kankyo.h"
#include "frame/m_play.h"
#include "frame/m_scene.h"
#include "libcq/qrand.h"
#include "message/m_msg.h"
#include "message/m_txt.h"
#include "player_records/m_kabu.h"
#include "player_records/m_private.h"
#include "player_records/m_room_type.h"
#include "player_records/m_shop.h"
#include "save/m_land.h"
#include "save/start_neighbours.h"
#include "services/lb_rtc.h"
#include "services/m_time.h"
#include "sound/m_bgm_pscomp.h"
#include "sound/s_audio.h"
#include "submenu/m_notice.h"
#include "submenu/m_submenu.h"
#include "villagers/m_npc_record.h"
#include "villagers/m_post_office.h"

#include <cstring>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

// A reordering of fields that keeps the total passes this check unnoticed.
static_assert(sizeof(Npc_Guide) == 34304, "the guide's class is 34,304 bytes");

namespace {

Npc_Guide* gd(Actor* a) { return reinterpret_cast<Npc_Guide*>(a); }
Msg_window* window() { return mMsg_Get_base_window_p(); }

// Row numbers of process, init_proc and anime. An accepted clock leads through 9, 10 and 4 to the
// player's name (11, 12, 7), the sex (13, 14, perhaps 15), the town name (16, 17, 7, 8), the
// Latin-letter name (18, 19, 7, 8) and 20. Correcting the clock adds 4, 5, 6, 7 and 8 at the
// start. A player brought over goes 36, 37 or 38, 39, 40, then joins at the town name and ends at
// 34.
enum {
    ACT_TIME_CHECK = 3,
    ACT_SDON_PB_WAIT = 4,
    ACT_TIME_MENU_OPEN = 5,
    ACT_TIME_MENU_CLOSE = 6,
    ACT_MSG_WIN_OPEN = 7,
    ACT_CONFIRM = 8,
    ACT_WAIT_PERMISSION = 9,
    ACT_SITDOWN = 10,
    ACT_PNAME_MENU_OPEN = 11,
    ACT_PNAME_MENU_CLOSE = 12,
    ACT_SEX_SELECT = 13,
    ACT_SEX_SELECT2 = 14,
    ACT_SEX_AFTER = 15,
    ACT_CNAME_MENU_OPEN = 16,
    ACT_CNAME_MENU_CLOSE = 17,
    ACT_CENAME_MENU_OPEN = 18,
    ACT_CENAME_MENU_CLOSE = 19,
    ACT_STANDUP_START_WAIT = 20,
    ACT_LAST_TALK_END_WAIT = 34,
    ACT_WAIT_PERMISSION_OSK = 36,
    ACT_SITDOWN_OSK_YES = 37,
    ACT_SITDOWN_OSK_NO = 38,
    ACT_SELECT_PLAYER_OSK = 39,
    ACT_CONFIRM_PLAYER = 40,
    ACT_NUM = 41,
};

enum {
    MSG_TALK_START = 10950,
    MSG_OSK_OFFER = 2930,
    MSG_OSK_YES = 2931,
    MSG_OSK_NO = 2932,
    MSG_OSK_CONFIRM = 2933,
    MSG_OSK_CLOSE = 2935,
    MSG_SEX_AFTER = 10968,
    MSG_PHONE = 10960,
};

// By the menu just closed: clock, player name, town name, Latin-letter name.
const s32 msg_no_table[4] = {10981, 10954, 10980, 10984};
// Used while old_data_on is 1; it differs from the table above only for the two town names.
const s32 msg_no_osk_table[4] = {10981, 10954, 2939, 2940};
// The player's name has no confirm step of its own: the sex question follows directly, and its
// answer 2 reopens the name menu.
const s32 next_act_idx[4] = {ACT_CONFIRM, ACT_SEX_SELECT, ACT_CONFIRM, ACT_CONFIRM};

// Turns the close action kept in next_action_no into the row of the three tables above; -1 means
// no menu was being waited for.
s32 menu_index(s32 next) {
    switch (next) {
        case ACT_TIME_MENU_CLOSE: return 0;
        case ACT_PNAME_MENU_CLOSE: return 1;
        case ACT_CNAME_MENU_CLOSE: return 2;
        case ACT_CENAME_MENU_CLOSE: return 3;
        default: return -1;
    }
}

void go(Actor* actor, Game_play* play, s32 action) { aNGD_setupAction(actor, play, action); }
// Without force only the follow-up number is set, and the window goes on to it in its own time.
void cont(s32 msg, bool force) {
    mMsg_Set_continue_msg_num(window(), msg);
    if (force) mMsg_Set_ForceNext(window());
}

// Accepting the clock: the earlier edition's offer, or on to sitting down.
void clock_accepted(Actor* actor, Game_play* play) {
    // The offer has to be set as the next message, because ACT_WAIT_PERMISSION_OSK ignores answers
    // until message 2930 is showing.
    if (gd(actor)->old_data_on == 1) {
        cont(MSG_OSK_OFFER, false);
        go(actor, play, ACT_WAIT_PERMISSION_OSK);
    } else {
        go(actor, play, ACT_WAIT_PERMISSION);
    }
}

// Answer 0 takes the clock as it is. Answer 1 waits for the text's cue and then opens the clock
// menu; another value changes nothing.
void time_check(Actor* actor, Game_play* play) {
    if (!aNGD_at_continue()) return;
    const s32 c = aNGD_choice();
    if (c == 0) {
        clock_accepted(actor, play);
    } else if (c == 1) {
        gd(actor)->next_action_no = ACT_TIME_MENU_OPEN;
        go(actor, play, ACT_SDON_PB_WAIT);
    }
}

// Drops a cue left from earlier text, such as the one sex_select_wait2() has just used, which
// would otherwise end the new wait too early. ACT_SEX_AFTER uses it for the same reason.
void sdon_and_pb_wait_init(Actor*, Game_play*) { aNGD_clear_cue(); }
// Goes wherever next_action_no points, so whoever starts this wait must set that field as well.
void sdon_and_pb_wait(Actor* actor, Game_play* play) {
    if (aNGD_cue() != 0 && aNGD_at_continue()) {
        go(actor, play, gd(actor)->next_action_no);
        aNGD_clear_cue();
    }
}

// Storing the close action lets one open wait and one close wait serve all four menus. The value
// must survive until confirm_input_data(), since the later steps read from it which menu was used.
// The lock holds until msg_win_open_wait().
void menu_open_init(Actor* actor, s32 next) {
    mMsg_Set_LockContinue(window());
    mMsg_request_main_disappear_wait_type1(window());
    gd(actor)->next_action_no = next;
}
void time_menu_open_wait_init(Actor* actor, Game_play*) { menu_open_init(actor, ACT_TIME_MENU_CLOSE); }
void pname_menu_open_wait_init(Actor* actor, Game_play*) { menu_open_init(actor, ACT_PNAME_MENU_CLOSE); }
void cname_menu_open_wait_init(Actor* actor, Game_play*) { menu_open_init(actor, ACT_CNAME_MENU_CLOSE); }
void cename_menu_open_wait_init(Actor* actor, Game_play*) { menu_open_init(actor, ACT_CENAME_MENU_CLOSE); }
void time_menu_open_wait(Actor* actor, Game_play* play) {
    if (mMsg_Check_main_wait(window()) == 1) go(actor, play, gd(actor)->next_action_no);
}

// Opens, on entry, the menu whose close action is in next_action_no. The three name menus are of
// the same kind, 4, and differ by their argument: 0, 1 or 7.
void time_menu_close_wait_init(Actor* actor, Game_play* play) {
    // The menu of the wait: kind, first argument.
    struct Menu {
        s32 next, kind, arg;
    };
    static const Menu kMenus[] = {
        {ACT_TIME_MENU_CLOSE, 3, 1},
        {ACT_PNAME_MENU_CLOSE, 4, 0},
        {ACT_CNAME_MENU_CLOSE, 4, 1},
        {ACT_CENAME_MENU_CLOSE, 4, 7},
    };
    for (const Menu& m : kMenus)
        if (m.next == gd(actor)->next_action_no) mSM_open_submenu(&play->submenu, m.kind, m.arg, 0);
}
// next_action_no is left alone here; the next action still needs it to pick the message.
void time_menu_close_wait(Actor* actor, Game_play* play) {
    if (aNGD_menu_closed(play)) go(actor, play, ACT_MSG_WIN_OPEN);
}

void msg_win_open_wait_init(Actor*, Game_play*) { mMsg_request_main_appear_wait_type1(window()); }
// Chooses what follows the menu just closed. After the town name next_action_no is 17, so the row
// is 2: message 10980, or 2939 for a player brought over, and then ACT_CONFIRM.
void msg_win_open_wait(Actor* actor, Game_play* play) {
    if (mMsg_Check_not_series_main_wait(window()) != 1) return;
    Npc_Guide* g = gd(actor);
    const s32 d = menu_index(g->next_action_no);
    if (d < 0) return;
    // Row 3 is the Latin-letter name. It is put into the item string before its message is forced
    // on, so the text can show it.
    if (d == 3)
        mMsg_Set_item_str(window(), 0, Save_Get(sd_land_name),
                          mMsg_Get_Length_String(Save_Get(sd_land_name), sizeof(Save_Get(sd_land_name))));
    mMsg_Unset_LockContinue(window());
    cont(g->old_data_on == 1 ? msg_no_osk_table[d] : msg_no_table[d], true);
    go(actor, play, next_act_idx[d]);
}

// The yes or no after the clock and after both town names; next_action_no still tells which was
// entered. Yes after the clock goes on to the offer or the seat, after the town name to the
// Latin-letter name, and after that to the end of the talk.
void confirm_input_data(Actor* actor, Game_play* play) {
    if (!aNGD_at_continue()) return;
    Npc_Guide* g = gd(actor);
    const s32 c = aNGD_choice();
    if (c == 0) {
        switch (g->next_action_no) {
            case ACT_TIME_MENU_CLOSE: clock_accepted(actor, play); break;
            case ACT_CNAME_MENU_CLOSE:
                g->next_action_no = ACT_CENAME_MENU_OPEN;
                go(actor, play, ACT_SDON_PB_WAIT);
                break;
            case ACT_CENAME_MENU_CLOSE:
                go(actor, play, g->old_data_on == 1 ? ACT_LAST_TALK_END_WAIT : ACT_STANDUP_START_WAIT);
                break;
            default: break;
        }
    } else if (c == 1) {
        // The menu's own open wait again.
        if (g->next_action_no == ACT_TIME_MENU_CLOSE || g->next_action_no == ACT_CNAME_MENU_CLOSE ||
            g->next_action_no == ACT_CENAME_MENU_CLOSE)
            g->next_action_no--;
        // The step down relies on each open action being numbered just below its close action: 17
        // becomes 16, so once the cue comes the town name menu opens again. Putting an action
        // between such a pair would break this.
        go(actor, play, ACT_SDON_PB_WAIT);
    }
}

void wait_permission(Actor* actor, Game_play* play) {
    if (aNGD_at_continue()) go(actor, play, ACT_SITDOWN);
}

// Pairs with the unlock in sitdown(), so the text cannot advance before the guide is seated.
void sitdown_init(Actor*, Game_play*) { mMsg_Set_LockContinue(window()); }
// Shared by actions 10, 37 and 38. The seat position is written each frame, and nothing after it
// happens until the animation has ended.
void sitdown(Actor* actor, Game_play* play) {
    Npc_Guide* g = gd(actor);
    actor->world.position.x = 100.0f;
    actor->world.position.z = 280.0f;
    actor->shape_info.rot.y = 0;
    if (g->npc.anime_state != 1) return;
    mMsg_Unset_LockContinue(window());
    // Seated, the train has left the tunnel.
    common_data.room_light_on = 1;
    // Switches off the echo that aNGD_actor_ct() switched on.
    sAdo_TrgSeEcho(0);
    sAdo_LevSeEcho(0);
    // Yes and no to the offer both open the player list and differ only in the message shown; the
    // plain sit-down goes on to the name menu.
    if (g->action_no == ACT_SITDOWN_OSK_YES || g->action_no == ACT_SITDOWN_OSK_NO) {
        mMsg_ChangeMsgData(window(), g->action_no == ACT_SITDOWN_OSK_YES ? MSG_OSK_YES : MSG_OSK_NO);
        go(actor, play, ACT_SELECT_PLAYER_OSK);
    } else {
        g->next_action_no = ACT_PNAME_MENU_OPEN;
        go(actor, play, ACT_SDON_PB_WAIT);
    }
}

// Stores nothing yet: answers 0 and 1 pass to the next wait, which has the cue needed to set the
// sex. Answer 2 is the way back to the name menu.
void sex_select_wait(Actor* actor, Game_play* play) {
    if (!aNGD_at_continue()) return;
    const s32 c = aNGD_choice();
    if (c == 0 || c == 1) {
        go(actor, play, ACT_SEX_SELECT2);
    } else if (c == 2) {
        gd(actor)->next_action_no = ACT_PNAME_MENU_OPEN;
        go(actor, play, ACT_SDON_PB_WAIT);
    }
}

// Stores the sex from the answer and the cue. The cue is not cleared here; both actions that can
// follow do so on entry.
void sex_select_wait2(Actor* actor, Game_play* play) {
    const u16 cue = aNGD_cue();
    if (cue == 0 || !aNGD_at_continue()) return;
    const s32 c = aNGD_choice();
    if (c == 0) {
        aNGD_set_sex_by_cue(c, cue);
        gd(actor)->next_action_no = ACT_CNAME_MENU_OPEN;
        go(actor, play, ACT_SDON_PB_WAIT);
    } else if (c == 1) {
        aNGD_set_sex_by_cue(c, cue);
        go(actor, play, ACT_SEX_AFTER);
    }
}

// Only answer 1 comes through here. After a further cue and message 10968 it joins the path of
// answer 0 at the town name.
void sex_select_after(Actor* actor, Game_play* play) {
    if (aNGD_cue() == 0 || !aNGD_at_continue()) return;
    cont(MSG_SEX_AFTER, true);
    gd(actor)->next_action_no = ACT_CNAME_MENU_OPEN;
    go(actor, play, ACT_SDON_PB_WAIT);
}

// Waits for the offer itself to show, since the clock's text may still be running when this action
// starts. A choice other than 0 counts as no.
void wait_permission_osk(Actor* actor, Game_play* play) {
    if (mMsg_Get_msg_num(window()) != MSG_OSK_OFFER || !aNGD_at_continue()) return;
    go(actor, play, aNGD_choice() == 0 ? ACT_SITDOWN_OSK_YES : ACT_SITDOWN_OSK_NO);
}

// A choice from 0 up to old_player_count - 1 picks that player; with three players, 3 declines.
// Declining sets old_data_on to 0, which also switches the later messages, the closing action and
// the arrival to those of a new player.
void select_player_osk(Actor* actor, Game_play* play) {
    if (!aNGD_at_continue()) return;
    Npc_Guide* g = gd(actor);
    const s32 c = aNGD_choice();
    if (c >= 0 && c < g->old_player_count) {
        aNGD_set_osk_player_no(actor, c);
        cont(MSG_OSK_CONFIRM, true);
        go(actor, play, ACT_CONFIRM_PLAYER);
    } else {
        g->old_data_on = 0;
        g->next_action_no = ACT_PNAME_MENU_OPEN;
        cont(MSG_OSK_CLOSE, true);
        go(actor, play, ACT_SDON_PB_WAIT);
    }
}

// Conversion takes the place of the name and sex questions, but the town still has no name, so the
// talk goes on to the town name menu. No returns to the list.
void confirm_player(Actor* actor, Game_play* play) {
    if (mMsg_Get_msg_num(window()) != MSG_OSK_CONFIRM || !aNGD_at_continue()) return;
    if (aNGD_choice() == 0) {
        aNGD_convert_osk_data(actor);
        gd(actor)->next_action_no = ACT_CNAME_MENU_OPEN;
        go(actor, play, ACT_SDON_PB_WAIT);
    } else {
        go(actor, play, ACT_SELECT_PLAYER_OSK);
    }
}

// Entries 0-2 and 20-35 are the shared ride's.
const aNPC_actor_proc process[ACT_NUM] = {
    nullptr, nullptr, nullptr,
    time_check, sdon_and_pb_wait, time_menu_open_wait, time_menu_close_wait, msg_win_open_wait,
    confirm_input_data, wait_permission, sitdown, time_menu_open_wait, time_menu_close_wait,
    sex_select_wait, sex_select_wait2, sex_select_after, time_menu_open_wait, time_menu_close_wait,
    time_menu_open_wait, time_menu_close_wait,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    wait_permission_osk, sitdown, sitdown, select_player_osk, confirm_player,
};
// Same index as process. The four menus share time_menu_close_wait_init, but each has its own
// opening step, because that is where the close action is recorded.
const aNPC_actor_proc init_proc[ACT_NUM] = {
    nullptr, nullptr, nullptr,
    nullptr, sdon_and_pb_wait_init, time_menu_open_wait_init, time_menu_close_wait_init, msg_win_open_wait_init,
    nullptr, nullptr, sitdown_init, pname_menu_open_wait_init, time_menu_close_wait_init,
    nullptr, nullptr, sdon_and_pb_wait_init, cname_menu_open_wait_init, time_menu_close_wait_init,
    cename_menu_open_wait_init, time_menu_close_wait_init,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, sitdown_init, sitdown_init, aNGD_select_player_osk_init, nullptr,
};
// The first number is 6 up to action 9, 58 while the guide sits down at 10, 37 and 38, and 59 once
// seated.
const s32 anime[ACT_NUM][2] = {
    {0, 0},  {0, 0},  {0, 0},                                                    // shared
    {6, 1},  {6, 1},  {6, 1},  {6, 1},  {6, 1},  {6, 1},  {6, 1},  {58, 1},      // 3-10
    {59, 1}, {59, 1}, {59, 1}, {59, 1}, {59, 1}, {59, 1}, {59, 1}, {59, 1}, {59, 1},  // 11-19
    {0, 0},  {0, 0},  {0, 0},  {0, 0},  {0, 0},  {0, 0},  {0, 0},  {0, 0},       // shared
    {0, 0},  {0, 0},  {0, 0},  {0, 0},  {0, 0},  {0, 0},  {0, 0},  {0, 0},
    {6, 1},  {58, 1}, {58, 1}, {59, 1}, {59, 1},                                 // 36-40
};

void talk_start_setup(Actor* actor) {
    aNS_set_talk_msg(actor, MSG_TALK_START);
    aNGD_set_default_talk_info();
    gd(actor)->camera_index = 1;
}
// The clock comes first even with a player to bring over; the offer is made later, in
// clock_accepted().
s32 first_action(Npc_Guide*) { return ACT_TIME_CHECK; }

const s32 answer_msgs[5] = {2932, 10953, 10957, 10959, 10963};

}  // namespace

// The last entry is null because a new town has no residents whose names could clash with those of
// the players brought over.
const aNGD_file aNGD_new_town_file = {
    process,       init_proc,    anime, ACT_NUM, ACT_STANDUP_START_WAIT, talk_start_setup, first_action, MSG_PHONE,
    answer_msgs,   true,         aNGD_scene_change_wait_init, nullptr,
};

// Spreads r, from 0 up to but not including 1, evenly over 30 days: 1-3 and 5-31. For 0.5 the sum
// gives 16, which becomes 17; the highest draw gives 30 and so 31. An r of 1 would give 32, so the
// range matters.
s32 aNGD_july_event_day(f32 r) {
    const s32 day = (s32)(r * 30.0f) + 1;
    // The fourth belongs to another event.
    return day > 3 ? day + 1 : day;
}

// The tunnel settings at the end are made only if the actor was built, and last until sitdown()
// undoes them.
void aNGD_actor_ct(Actor* actor, Game_play* play) {
    static const Npc_ct_data ct = {aNGD_actor_move, aNGD_actor_draw, 0, nullptr, nullptr, nullptr, 0};
    if (!aNS_actor_ct(actor, play, &ct, nullptr, false)) return;
    aNGD_ct_common(actor, play, &aNGD_new_town_file);
    // The carriage starts in the tunnel, with the sound's echo.
    common_data.room_light_on = 0;
    sAdo_TrgSeEcho(1);
    sAdo_LevSeEcho(1);
}

void aNGD_actor_dt(Actor* actor, Game_play* play) {
    // The villagers take the town's name, which the interview gave it.
    mNpc_SetAnimalThisLand(Save_Get(animals), ANIMAL_NUM_MAX);
    aNGD_dt_common(actor, play);
}

void aNGD_actor_init(Actor* actor, Game_play* play) { aNS_actor_init(actor, play); }
void aNGD_actor_save(Actor* actor, Game_play* play) { aNS_actor_save(actor, play); }
void aNGD_actor_draw(Actor* actor, Game_play* play) { aNS_actor_draw(actor, play); }

// Fills the new town's first records. It must come after the interview, because the town's name is
// copied and the dates are derived from the clock, both of which the talk may have set.
void aNGD_scene_change_wait_init(Actor* actor, Game_play* play) {
    goto_next_scene(play, 0, 1);
    play->wipe_type = 3;
    common_data.fade_in_wipe_type = 4;
    std::memset(&common_data.kabu_seller_time, 0xFF, sizeof(common_data.kabu_seller_time));
    Private_info* p = aNGD_now_private();
    // The player was named before the town was, so the town's name goes into the player's id only
    // now.
    if (p != nullptr) mLd_CopyLandName(p->personal_id.land_name, Save_Get(land_name));
    // The full fixed width is copied, so no terminator is needed.
    for (Home_info& home : Save_Get(homes))
        std::memcpy(home.island.land, Save_Get(land_name), sizeof(home.island.land));
    // One reading of the clock serves the move-in time, the renewal time and the spawn terms
    // below, so they agree with each other.
    const lbRTC_time& now = common_data.time.now_time;
    lbRTC_TimeCopy(&common_data.npc_move_in_time, &now);
    mTM_set_renew_time(&Save_Get(renew_time), &now);
    mTM_set_season();
    Kabu_decide_price_schedule();
    mPO_post_office_init();
    // The spawn managers keep the term their tables lead into: the month
    // after this one (0-11) and the half-month after this one (0-23).
    Save_Set(insect_term_month, (u8)(now.month % 12));
    // A whole number from 0 to 5, as the cast drops the fraction.
    Save_Set(insect_term_offset, (u8)(s32)(fqrand() * 6.0f));
    // Two halves a month, the second from the 16th. For 20 March this is 2 * 2 + 1 + 1 = 6, the
    // first half of April; late December reaches 24 and wraps to 0.
    Save_Set(fish_term_next, (u8)(((now.month - 1) * 2 + (now.day > 15 ? 1 : 0) + 1) % 24));
    Save_Set(fish_term_offset, (u8)(s32)(fqrand() * 6.0f));
    common_data.july_event_day = (u8)aNGD_july_event_day(fqrand());
    mSP_ShopGameStartCt(nullptr);
    mNtc_SetInitData();
    // Face and clothes are given only to a new player; one brought over keeps those already
    // converted.
    if (gd(actor)->old_data_on == 0) {
        mPr_SetNowPrivateCloth();
        aNGD_set_pl_face_type(actor);
    } else if (common_data.player_no < PLAYER_NUM) {
        // A player from the earlier edition did his errands there.
        mEv_EventON(0x20000012u + common_data.player_no);
    }
    mEv_SetFirstJob();
    mEv_SetFirstIntro();
    mEnv_DecideWeather_FirstGameStart();
    mCD_calendar_clear(-1);
    // Has to follow the clear, which would otherwise wipe the welcome entry again.
    mCD_calendar_wellcome_on();
    mNpc_SetParentNameAllAnimal();
    common_data.submenu_first = 1;
    mRmTp_SetDefaultLightSwitchData(1);
    mAP_decide_today_hby_game();
    mBGMPsComp_make_ps_wipe(16834);
    mBGMPsComp_scene_mode(18);
    aNGD_log_arrival();
}

// The draw entry is aNGD_draw_none; the real draw function is passed in by aNGD_actor_ct().
Actor_profile actor_profile_57 = {
    aNGD_PROFILE_ID, ACTOR_PART_NPC, 0, 0x30, aNGD_NPC_ID, 3, {}, sizeof(Npc_Guide),
    aNGD_actor_ct,   aNGD_actor_dt,   aNGD_actor_init, aNGD_draw_none, aNGD_actor_save,
};
