// The train guide of a player who moves into a town that has players: the
// interview (a name no other player of the town has, and the sex, or a
// player brought over from the earlier edition whose name is still free
// here) and the newcomer's first day at arrival.
#include "ac_npc_guide.h"

#include "ac_npc_special.h"

#include "actors/m_actor.h"
#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "frame/m_common_data.h"
#include "frame/m_kankyo.h"
#include "frame/m_play.h"
#include "frame/m_scene.h"
#include "message/m_msg.h"
#include "message/m_txt.h"
#include "player_records/m_private.h"
#include "save/start_neighbours.h"
#include "sound/m_bgm_pscomp.h"
#include "submenu/m_submenu.h"
#include "villagers/m_npc_record.h"

#include <cstring>
#include "player_records/m_private_types.h"

namespace {

// The cast holds because the profile at the end of the file sizes this actor as sizeof(Npc_Guide).
Npc_Guide* gd(Actor* a) { return reinterpret_cast<Npc_Guide*>(a); }
Msg_window* window() { return mMsg_Get_base_window_p(); }

// These numbers index process, init_proc and anime, so a new or moved action needs its row moved
// in all three. The plain interview runs 3, 4, 5, 6, 7, 8, 10, 11 and then 13, with 12 in between
// after the second sex answer; a taken name goes from 8 to 9 and back to 6. With a player to bring
// over it runs 29, 30 or 31, 32, 33 and 27, or turns from 32 to 5 and joins the plain path.
enum {
    ACT_WAIT_PERMISSION = 3,
    ACT_SITDOWN = 4,
    ACT_SDON_PB_WAIT = 5,
    ACT_PNAME_MENU_OPEN = 6,
    ACT_PNAME_MENU_CLOSE = 7,
    ACT_MSG_WIN_OPEN = 8,
    ACT_PNAME_NG = 9,
    ACT_SEX_SELECT = 10,
    ACT_SEX_SELECT2 = 11,
    ACT_SEX_AFTER = 12,
    ACT_STANDUP_START_WAIT = 13,
    ACT_LAST_TALK_END_WAIT = 27,
    ACT_WAIT_PERMISSION_OSK = 29,
    ACT_SITDOWN_OSK_YES = 30,
    ACT_SITDOWN_OSK_NO = 31,
    ACT_SELECT_PLAYER_OSK = 32,
    ACT_CONFIRM_PLAYER = 33,
    ACT_NUM = 34,
};

enum {
    MSG_TALK_START = 10965,
    MSG_OSK_OFFER = 2942,
    MSG_OSK_YES = 2943,
    MSG_OSK_NO = 2944,
    MSG_OSK_CONFIRM = 2945,
    MSG_OSK_CLOSE = 2947,
    MSG_TALK_END = 10969,
    MSG_PHONE = 10974,
};

// By the name check: free, taken.
const s32 msg_no[2] = {10954, 10978};
// Read with the same index as msg_no: a free name gives message 10954 and the sex question, a
// taken one 10978 and ACT_PNAME_NG.
const s32 next_act_idx[2] = {ACT_SEX_SELECT, ACT_PNAME_NG};

void go(Actor* actor, Game_play* play, s32 action) { aNGD_setupAction(actor, play, action); }
void cont(s32 msg) {
    mMsg_Set_continue_msg_num(window(), msg);
    mMsg_Set_ForceNext(window());
}

void wait_permission(Actor* actor, Game_play* play) {
    if (aNGD_at_continue()) go(actor, play, ACT_SITDOWN);
}

// The text stays locked while the guide sits down; sitdown() releases it when the animation is
// done.
void sitdown_init(Actor*, Game_play*) { mMsg_Set_LockContinue(window()); }
// Serves three actions, 4, 30 and 31, and tells them apart by action_no. The position and heading
// are written again each frame until the guide is seated, so the animation plays at the seat.
void sitdown(Actor* actor, Game_play* play) {
    Npc_Guide* g = gd(actor);
    actor->world.position.x = 100.0f;
    actor->world.position.z = 280.0f;
    actor->shape_info.rot.y = 0;
    if (g->npc.anime_state != 1) return;
    mMsg_Unset_LockContinue(window());
    // Both answers to the offer lead to the player list and differ only in the message, so a
    // player who said no can still pick there. The message is chosen before go(), while action_no
    // still names the sit-down action.
    if (g->action_no == ACT_SITDOWN_OSK_YES || g->action_no == ACT_SITDOWN_OSK_NO) {
        mMsg_ChangeMsgData(window(), g->action_no == ACT_SITDOWN_OSK_YES ? MSG_OSK_YES : MSG_OSK_NO);
        go(actor, play, ACT_SELECT_PLAYER_OSK);
    } else {
        g->next_action_no = ACT_PNAME_MENU_OPEN;
        go(actor, play, ACT_SDON_PB_WAIT);
    }
}

// Leaves only when the text has given a cue and also stands at its continue point. The caller must
// have put the target into next_action_no beforehand; ACT_PNAME_NG uses this same wait with a
// target set by its init.
void sdon_and_pb_wait(Actor* actor, Game_play* play) {
    if (aNGD_cue() != 0 && aNGD_at_continue()) {
        go(actor, play, gd(actor)->next_action_no);
        // A cue counts once: left standing, it would also satisfy the next wait that looks for
        // one.
        aNGD_clear_cue();
    }
}

// The lock taken here lasts through the menu and is released in msg_win_open_wait(), so the talk
// cannot run on while the name is being entered.
void pname_menu_open_wait_init(Actor*, Game_play*) {
    mMsg_Set_LockContinue(window());
    mMsg_request_main_disappear_wait_type1(window());
}
void pname_menu_open_wait(Actor* actor, Game_play* play) {
    if (mMsg_Check_main_wait(window()) == 1) go(actor, play, ACT_PNAME_MENU_CLOSE);
}

// Opening the menu belongs to the entry step; in the wait below it would be asked for again each
// frame.
void pname_menu_close_wait_init(Actor*, Game_play* play) { mSM_open_submenu(&play->submenu, 4, 0, 0); }
void pname_menu_close_wait(Actor* actor, Game_play* play) {
    if (aNGD_menu_closed(play)) go(actor, play, ACT_MSG_WIN_OPEN);
}

void msg_win_open_wait_init(Actor*, Game_play*) { mMsg_request_main_appear_wait_type1(window()); }
// Judges the name just entered, once the window is back. The lock goes first, then the message
// that fits the verdict is forced on.
void msg_win_open_wait(Actor* actor, Game_play* play) {
    if (mMsg_Check_not_series_main_wait(window()) != 1) return;
    mMsg_Unset_LockContinue(window());
    // The check returns 1 for a free name while the tables keep that case at index 0, hence the
    // swap.
    const s32 i = aNG2_check_pname() == 1 ? 0 : 1;
    cont(msg_no[i]);
    go(actor, play, next_act_idx[i]);
}

// The wait of this action is sdon_and_pb_wait(), so setting the target here sends the player back
// to the name menu, as often as the name turns out to be taken.
void pname_ng_init(Actor* actor, Game_play*) { gd(actor)->next_action_no = ACT_PNAME_MENU_OPEN; }

// Answers 0 and 1 only move on to the second wait, which stores the sex; answer 2 reopens the name
// menu. With another value the action stays as it is.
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

// The choice is read again here because the sex is set from the choice and the cue together.
// Answer 0 ends the interview at once with message 10969; answer 1 first passes through
// ACT_SEX_AFTER.
void sex_select_wait2(Actor* actor, Game_play* play) {
    const u16 cue = aNGD_cue();
    if (cue == 0 || !aNGD_at_continue()) return;
    const s32 c = aNGD_choice();
    if (c == 0) {
        aNGD_set_sex_by_cue(c, cue);
        cont(MSG_TALK_END);
        go(actor, play, ACT_STANDUP_START_WAIT);
    } else if (c == 1) {
        aNGD_set_sex_by_cue(c, cue);
        go(actor, play, ACT_SEX_AFTER);
    } else {
        // Returns before the cue is cleared, so the next frame can try again with the same cue.
        return;
    }
    aNGD_clear_cue();
}

// Needs a new cue, since sex_select_wait2() cleared the one it used, and then ends just as answer
// 0 does.
void sex_select_after(Actor* actor, Game_play* play) {
    if (aNGD_cue() == 0 || !aNGD_at_continue()) return;
    go(actor, play, ACT_STANDUP_START_WAIT);
    cont(MSG_TALK_END);
    aNGD_clear_cue();
}

// The message number is tested too, so a continue point of some other text is not taken for the
// answer. A choice other than 0 counts as no.
void wait_permission_osk(Actor* actor, Game_play* play) {
    if (mMsg_Get_msg_num(window()) != MSG_OSK_OFFER || !aNGD_at_continue()) return;
    go(actor, play, aNGD_choice() == 0 ? ACT_SITDOWN_OSK_YES : ACT_SITDOWN_OSK_NO);
}

// The choices below old_player_count are the players. With two of them, 0 and 1 pick a player, and
// 2 declines and leads to the name menu.
void select_player_osk(Actor* actor, Game_play* play) {
    if (!aNGD_at_continue()) return;
    Npc_Guide* g = gd(actor);
    const s32 c = aNGD_choice();
    if (c >= 0 && c < g->old_player_count) {
        aNGD_set_osk_player_no(actor, c);
        cont(MSG_OSK_CONFIRM);
        go(actor, play, ACT_CONFIRM_PLAYER);
    } else {
        // talk_start_setup() skipped this name because it opened with the offer; the plain
        // interview starts here, so it is filled in now.
        aNG2_set_other_player_name_str();
        // Arrival reads this flag too: at 0 the player gets a face and clothes as a new one does.
        g->old_data_on = 0;
        g->next_action_no = ACT_PNAME_MENU_OPEN;
        cont(MSG_OSK_CLOSE);
        go(actor, play, ACT_SDON_PB_WAIT);
    }
}

// Yes converts the chosen player and skips the name and sex questions, going straight to the last
// talk. No returns to the list with old_data_on still 1.
void confirm_player(Actor* actor, Game_play* play) {
    if (mMsg_Get_msg_num(window()) != MSG_OSK_CONFIRM || !aNGD_at_continue()) return;
    if (aNGD_choice() == 0) {
        aNGD_convert_osk_data(actor);
        go(actor, play, ACT_LAST_TALK_END_WAIT);
    } else {
        go(actor, play, ACT_SELECT_PLAYER_OSK);
    }
}

// Entries 0-2 and 13-28 are the shared ride's.
const aNPC_actor_proc process[ACT_NUM] = {
    nullptr, nullptr, nullptr,
    wait_permission, sitdown, sdon_and_pb_wait, pname_menu_open_wait, pname_menu_close_wait,
    msg_win_open_wait, sdon_and_pb_wait, sex_select_wait, sex_select_wait2, sex_select_after,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    wait_permission_osk, sitdown, sitdown, select_player_osk, confirm_player,
};
// Entry steps, by the same index as process. Within 3-12 and 29-33 a null means the action has
// nothing to do on entry.
const aNPC_actor_proc init_proc[ACT_NUM] = {
    nullptr, nullptr, nullptr,
    nullptr, sitdown_init, nullptr, pname_menu_open_wait_init, pname_menu_close_wait_init,
    msg_win_open_wait_init, pname_ng_init, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, sitdown_init, sitdown_init, aNGD_select_player_osk_init, nullptr,
};
// The first number follows the guide's posture: 6 before sitting, 58 for the sit-down actions, 59
// once seated.
const s32 anime[ACT_NUM][2] = {
    {0, 0},  {0, 0},  {0, 0},                                                    // shared
    {6, 1},  {58, 1}, {59, 1}, {59, 1}, {59, 1}, {59, 1}, {59, 1}, {59, 1}, {59, 1}, {59, 1},  // 3-12
    {0, 0},  {0, 0},  {0, 0},  {0, 0},  {0, 0},  {0, 0},  {0, 0},  {0, 0},       // shared
    {0, 0},  {0, 0},  {0, 0},  {0, 0},  {0, 0},  {0, 0},  {0, 0},  {0, 0},
    {6, 1},  {58, 1}, {58, 1}, {59, 1}, {59, 1},                                 // 29-33
};

// The opening message and first_action() must agree on old_data_on: action 29 waits for message
// 2942 and would not move on under another opening.
void talk_start_setup(Actor* actor) {
    if (gd(actor)->old_data_on == 1) {
        aNS_set_talk_msg(actor, MSG_OSK_OFFER);
    } else {
        aNG2_set_other_player_name_str();
        aNS_set_talk_msg(actor, MSG_TALK_START);
    }
    aNGD_set_default_talk_info();
    gd(actor)->camera_index = 1;
}
s32 first_action(Npc_Guide* g) { return g->old_data_on == 1 ? ACT_WAIT_PERMISSION_OSK : ACT_WAIT_PERMISSION; }

const s32 answer_msgs[5] = {2944, 10953, 10971, 10973, 10963};

void actor_init(Actor* actor, Game_play* play) { aNS_actor_init(actor, play); }
void actor_save(Actor* actor, Game_play* play) { aNS_actor_save(actor, play); }
void actor_draw(Actor* actor, Game_play* play) { aNS_actor_draw(actor, play); }

}  // namespace

// aNG2_actor_ct() hands this record to the shared ride, which gets from it the tables, the opening
// and the arrival step. The last entry drops players whose names are taken here.
const aNGD_file aNG2_newcomer_file = {
    process,     init_proc, anime, ACT_NUM, ACT_STANDUP_START_WAIT, talk_start_setup, first_action, MSG_PHONE,
    answer_msgs, false,     aNG2_scene_change_wait_init, aNG2_except_same_name_player,
};

// Looks downward from the slot below k, then upward from the one above, and never returns k
// itself. For k = 2 the order is 1, 0, 3. The result is -1 when the other slots are empty, and
// callers must test for it.
s32 aNG2_other_player_no(s32 k) {
    for (s32 i = k - 1; i >= 0; i--)
        if (!mPr_NullCheckPersonalID(&Save_Get(private_info)[i].personal_id)) return i;
    for (s32 i = k + 1; i < PLAYER_NUM; i++)
        if (!mPr_NullCheckPersonalID(&Save_Get(private_info)[i].personal_id)) return i;
    return -1;
}

// Without another player the message string keeps what it held.
void aNG2_set_other_player_name_str(void) {
    const s32 other = aNG2_other_player_no(common_data.player_no);
    if (other < 0) return;
    // A name from a card file is text only.
    u8 name[PLAYER_NAME_LEN];
    // The filter works on a copy, so the saved name stays as it is.
    std::memcpy(name, Save_Get(private_info)[other].personal_id.player_name, PLAYER_NAME_LEN);
    mMsg_filter_free_str(name, PLAYER_NAME_LEN);
    mMsg_Set_free_str(window(), 0, name, mMsg_Get_Length_String(name, PLAYER_NAME_LEN));
}

// Returns 1 for a free name and 0 for a taken one; with no current player it reports free. The
// player's own slot is skipped by address, as it would match itself.
s32 aNG2_check_pname(void) {
    const Private_info* p = aNGD_now_private();
    if (p == nullptr) return 1;
    for (s32 i = 0; i < PLAYER_NUM; i++) {
        const Private_info* other = &Save_Get(private_info)[i];
        if (other == p) continue;
        // Exactly the six bytes, empty slots included.
        if (std::memcmp(p->personal_id.player_name, other->personal_id.player_name, PLAYER_NAME_LEN) == 0) return 0;
    }
    return 1;
}

// Clears, in the loaded earlier save, the id of each player whose name a resident already has, and
// returns 1 if someone is left to offer. With players A and B in the save and an A living here, A
// is cleared and B gives 1.
s32 aNG2_except_same_name_player(Actor* actor) {
    Npc_Guide* g = gd(actor);
    s32 remains = 0;
    for (s32 r = 0; r < aNGD_OLD_PLAYERS; r++) {
        Personal_id* id = reinterpret_cast<Personal_id*>(g->old_save + aNGD_OLD_HEAD + aNGD_OLD_RECORD_SIZE * r);
        // An empty record must not count as a remaining player.
        if (mPr_NullCheckPersonalID(id)) continue;
        bool taken = false;
        for (s32 i = 0; i < PLAYER_NUM && !taken; i++) {
            const Personal_id& here = Save_Get(private_info)[i].personal_id;
            // Empty slots are ruled out first here, unlike in aNG2_check_pname(), so a blank name
            // in one cannot remove a player.
            taken = !mPr_NullCheckPersonalID(&here) && mPr_CheckCmpPlayerName(here.player_name, id->player_name);
        }
        if (taken) {
            mPr_ClearPersonalID(id);
        } else {
            remains = 1;
        }
    }
    return remains;
}

void aNG2_actor_ct(Actor* actor, Game_play* play) {
    static const Npc_ct_data ct = {aNGD_actor_move, actor_draw, 0, nullptr, nullptr, nullptr, 0};
    if (!aNS_actor_ct(actor, play, &ct, nullptr, false)) return;
    aNGD_ct_common(actor, play, &aNG2_newcomer_file);
}

void aNG2_actor_dt(Actor* actor, Game_play* play) { aNGD_dt_common(actor, play); }

// Sets up the newcomer and the day. The prices, post office, shop and calendar that a new town
// starts at this point are left alone, because this town is already running.
void aNG2_scene_change_wait_init(Actor* actor, Game_play* play) {
    goto_next_scene(play, 0, 1);
    // Written after goto_next_scene(), so this wipe stands whatever that call may choose.
    play->wipe_type = 3;
    common_data.fade_in_wipe_type = 4;
    mEv_SetFirstJob();
    mEv_SetFirstIntro();
    mEnv_DecideWeather_NormalGameStart();
    if (gd(actor)->old_data_on == 0) {
        aNGD_set_pl_face_type(actor);
        mPr_SetNowPrivateCloth();
    } else if (common_data.player_no < PLAYER_NUM) {
        // One event per player slot: player 2 switches on 0x20000014. The range test keeps the
        // number within the slots' own events.
        mEv_EventON(0x20000012u + common_data.player_no);
    }
    common_data.submenu_first = 1;
    mNpc_SetParentNameAllAnimal();
    mAP_decide_today_hby_game();
    mBGMPsComp_make_ps_wipe(16834);
    mBGMPsComp_scene_mode(18);
    aNGD_log_arrival();
}

// The draw entry here is aNGD_draw_none; actor_draw reaches the actor through the data in
// aNG2_actor_ct().
Actor_profile actor_profile_58 = {
    aNG2_PROFILE_ID, ACTOR_PART_NPC, 0, 0x30, aNG2_NPC_ID, 3, {}, sizeof(Npc_Guide),
    aNG2_actor_ct,   aNG2_actor_dt,   actor_init, aNGD_draw_none, actor_save,
};
