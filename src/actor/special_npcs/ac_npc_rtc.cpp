// The start-up trouble character on the special NPC frame (indoor engine):
// the guitar that follows the music, the talk's card and clock steps, the
// fade to black and the way out the player chose.
#include "ac_npc_rtc.h"

#include "ac_npc_p_sel_common.h"
#include "ac_npc_special.h"

#include "actors/m_actor.h"
#include "camera_events/m_demo.h"
#include "frame/boot.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "frame/m_scene.h"
#include "message/m_msg.h"
#include "message/m_string.h"
#include "message/m_txt.h"
#include "player/m_player_lib.h"
#include "player_records/m_soncho.h"
#include "save/m_card.h"
#include "save/m_card_game_start.h"
#include "save/m_card_work.h"
#include "sound/m_bgm_pscomp.h"
#include "sound/s_audio.h"
#include "pc_main.h"

// Holds the talk that follows trouble with the card or the clock at start-up, then leaves by the
// way the player chose. The load condition picks both the opening message and the first talk step,
// and the two must fit, as the step reads the answers of that message's menu. The steps run from
// aNRTC_talk_end_chk and leave their decision in `outcome`, while `thinking_paused` keeps the
// think code from acting on it. When the window goes idle the talk ends and two countdowns start,
// one for the fade to black and one for the music. The outcome is carried out after the fade, and
// all but the title also wait for the music to have faded out.
s32 mCD_EraseBrokenLand_bg(s32* out_slot);

// Used by both the door and the check outcome; the check then puts its own scene in place of this
// one.
const Door_data aNRTC_door_data = {19, 4, 0, 0, {100, 0, 120}, 0, 3};

namespace {

constexpr aNS_variant kVariant = aNS_HOUSE;
// The house table's second talk action: he talks without turning.
constexpr u8 kTalkAct = 9;
// The play-music action of the indoor engine.
constexpr u8 kPlayMusicAct = 8;
constexpr s32 kOrderColumn = 9;
constexpr s32 kSlotNameString = 1741;
constexpr s32 kSlotNameFreeStr = 4;
constexpr s32 kSlotNameLen = 66;
constexpr s32 kTimeInputMenu = 3;

Npc_Rtc* rtc(Actor* a) { return reinterpret_cast<Npc_Rtc*>(a); }
Msg_window* window() { return mMsg_Get_base_window_p(); }
// Meaningful once the window stands at its continue code, which is why the steps test
// at_continue() first.
s32 chosen() { return mChoice_Get_ChoseNum(mChoice_Get_base_window_p()); }
bool at_continue() { return mMsg_Check_MainNormalContinue(window()) != 0; }
u16 order_value() { return mDemo_Get_OrderValue(aNS_ORDER_NPC_ROW, kOrderColumn); }

void go(Actor* a, s32 step) { aNRTC_setup_step(a, step); }

// ---- the talk steps ------------------------------------------------------------------

// A broken town: check again, or erase it.
void step_break_data(Actor* a, Game_play*) {
    if (!at_continue()) return;
    // The step is ended first and the erase choice sets a new one over it; in the other order the
    // erase would be lost.
    go(a, aNRTC_STEP_NONE);
    const s32 c = chosen();
    if (c == 0) rtc(a)->outcome = aNRTC_OUTCOME_CHECK;
    else if (c == 1) go(a, aNRTC_STEP_DELETE_BF);
}

// Any other trouble with the card.
void step_break_data_2(Actor* a, Game_play*) {
    if (!at_continue()) return;
    go(a, aNRTC_STEP_NONE);
    // In the order of the menu's four choices.
    static const s32 outcome_of[4] = {aNRTC_OUTCOME_CHECK, aNRTC_OUTCOME_DOOR, aNRTC_OUTCOME_TITLE, aNRTC_OUTCOME_IPL};
    const s32 c = chosen();
    if (c >= 0 && c < 4) rtc(a)->outcome = outcome_of[c];
}

// The clock lost its time: set it, or go to the title.
void step_rtc_err(Actor* a, Game_play*) {
    // Unlike the two menus above, this step is left only on choice 0 or 1; with any other number
    // it stays and looks again.
    if (!at_continue()) return;
    const s32 c = chosen();
    if (c == 0) {
        go(a, aNRTC_STEP_TIMER_OPEN_MSG_WAIT);
    } else if (c == 1) {
        rtc(a)->outcome = aNRTC_OUTCOME_TITLE;
        go(a, aNRTC_STEP_NONE);
    }
}

void step_timer_open_msg_wait(Actor* a, Game_play*) {
    // The script's signal and the continue code must both be there. The signal is cleared so that
    // it is not taken twice.
    if (order_value() != 1 || !at_continue()) return;
    mDemo_Set_OrderValue(aNS_ORDER_NPC_ROW, kOrderColumn, 0);
    go(a, aNRTC_STEP_TIMER_OPEN_WAIT);
    // Prepares the wait that step_timer_open_wait polls from the next call on.
    aNS_wait_close_init();
}

void step_timer_open_wait(Actor* a, Game_play* play) {
    if (!aNS_wait_close()) return;
    // The clock menu opens once the wait for closing is over, and the message window is told to
    // come back and wait behind it.
    go(a, aNRTC_STEP_TIMER_CLOSE_WAIT);
    aNS_wait_menu_init(play, kTimeInputMenu, 1, 0);
    mMsg_request_main_appear_wait_type1(window());
}

void step_timer_close_wait(Actor* a, Game_play* play) {
    // The window is looked at only when the menu reports that it is done; until both hold, the
    // step repeats.
    if (!aNS_wait_menu(play, nullptr, nullptr) || !mMsg_Check_not_series_main_wait(window())) return;
    // The message waits without a key press from the player, so it is pushed on from here.
    mMsg_Set_ForceNext(window());
    rtc(a)->outcome = aNRTC_OUTCOME_DOOR;
    go(a, aNRTC_STEP_NONE);
}

void step_delete_bf(Actor* a, Game_play*) {
    if (order_value() == 0 || !at_continue()) return;
    // Held over all the calls the erase takes; step_delete releases it at the end.
    mMsg_Set_LockContinue(window());
    go(a, aNRTC_STEP_DELETE);
}

void step_delete(Actor* a, Game_play*) {
    s32 slot = 0;
    const s32 result = mCD_EraseBrokenLand_bg(&slot);
    // Busy leaves step and lock alone, and the erase is called again next time.
    if (result == mCD_RESULT_BUSY) return;
    pc_log("[PC] startup: erase result %d\n", (int)result);
    s32 msg;
    if (result == mCD_RESULT_SUCCESS) {
        rtc(a)->outcome = aNRTC_OUTCOME_CHECK;
        msg = aNRTC_MSG_ERASED;
    } else if (result == mCD_RESULT_VALID_LAND) {
        rtc(a)->outcome = aNRTC_OUTCOME_CHECK;
        msg = aNRTC_MSG_ERASE_VALID;
    } else {
        rtc(a)->outcome = aNRTC_OUTCOME_TITLE;
        msg = aNRTC_MSG_ERASE_FAILED;
    }
    // The message is chosen before the lock is released, so the window goes on to the right line.
    mMsg_Set_continue_msg_num(window(), msg);
    mMsg_Unset_LockContinue(window());
    go(a, aNRTC_STEP_NONE);
}

// An unformatted card: check again, player select, title, or format it.
void step_format_chk(Actor* a, Game_play*) {
    if (!at_continue()) return;
    go(a, aNRTC_STEP_NONE);
    const s32 c = chosen();
    if (c == 0) rtc(a)->outcome = aNRTC_OUTCOME_CHECK;
    else if (c == 1) rtc(a)->outcome = aNRTC_OUTCOME_DOOR;
    else if (c == 2) rtc(a)->outcome = aNRTC_OUTCOME_TITLE;
    else if (c == 3) {
        // The step set to none above is replaced by the format, which writes the outcome again
        // when it ends: check on success, title on failure.
        rtc(a)->outcome = aNRTC_OUTCOME_CHECK;
        go(a, aNRTC_STEP_FORMAT);
    }
}

void step_format(Actor* a, Game_play*) {
    // The order value serves as a small state here. The script sets 1; that call locks the window
    // and writes 2; calls that find 2 work the format; the end writes 0. Any other value does
    // nothing.
    const u16 order = order_value();
    if (order == 1) {
        // Asked twice: the first signal holds the window, the second starts.
        mDemo_Set_OrderValue(aNS_ORDER_NPC_ROW, kOrderColumn, 2);
        mMsg_Set_LockContinue(window());
        return;
    }
    if (order != 2) return;
    const s32 result = mCD_card_format_bg(common_data.land_slot);
    // 1 is done and -1 failed. Other results return with the order still 2, so the format is
    // continued on the next call.
    if (result != 1 && result != -1) return;
    pc_log("[PC] startup: format result %d\n", (int)result);
    if (result == 1) {
        mMsg_Set_continue_msg_num(window(), aNRTC_MSG_FORMATTED);
        rtc(a)->outcome = aNRTC_OUTCOME_CHECK;
    } else {
        mMsg_Set_continue_msg_num(window(), aNRTC_MSG_FORMAT_FAILED);
        rtc(a)->outcome = aNRTC_OUTCOME_TITLE;
    }
    mMsg_Unset_LockContinue(window());
    mDemo_Set_OrderValue(aNS_ORDER_NPC_ROW, kOrderColumn, 0);
    go(a, aNRTC_STEP_NONE);
}

// Indexed by the aNRTC_STEP_ values and must keep their order; the entry for aNRTC_STEP_NONE is
// null.
const aNPC_actor_proc talk_steps[aNRTC_STEP_NUM] = {
    nullptr,          step_break_data, step_break_data_2,     step_rtc_err,   step_timer_open_msg_wait,
    step_timer_open_wait, step_timer_close_wait, step_delete_bf, step_delete, step_format_chk,
    step_format,
};

// ---- the outcome steps ---------------------------------------------------------------

void think_start(Actor* a, Game_play*) {
    Npc_Rtc* r = rtc(a);
    if (r->start_delay > 0) {
        r->start_delay--;
        return;
    }
    // Stops the dispatch in aNRTC_think_main_proc, so this runs to here once per talk.
    // aNRTC_talk_end_chk clears the flag, and by then the outcome should no longer be the start
    // one.
    r->thinking_paused = 1;
    r->npc.talk_request_proc = aNRTC_talk_request;
    r->npc.condition_flags = 0x100;  // head requests below priority 4 refused
}

void think_title(Actor* a, Game_play* play) {
    // Goes ahead as soon as the fade is over, without waiting for the music as the other ways out
    // do.
    play->change_request = PLAY_REQUEST_TITLE_MUSIC;
    play->wipe_type = 3;
    mPlib_request_main_invade_type1(play);
    Actor_info_save_actor(play);
    rtc(a)->outcome = aNRTC_OUTCOME_NONE;
}

// The scene changes wait for the music to have faded out, and are asked once.
void think_door(Actor* a, Game_play* play) {
    if (!sAdo_BgmFadeoutCheck()) return;
    // Until the change is accepted the outcome stays as it is, and the request is made again on
    // the next call.
    if (goto_other_scene(play, &aNRTC_door_data, 0) != 1) return;
    common_data.fade_in_wipe_type = 3;
    rtc(a)->outcome = aNRTC_OUTCOME_NONE;
}

void think_check(Actor* a, Game_play* play) {
    if (!sAdo_BgmFadeoutCheck()) return;
    if (goto_other_scene(play, &aNRTC_door_data, 0) != 1) return;
    // The card decides where the start goes on: this scene again while in
    // trouble, the town's player select, or the new-town one.
    s32 next = mCD_RECHECK_NO_TOWN;
    mCD_ReCheckLoadLand(&next);
    play->next_scene_no = next;
    // The door record holds the scene number plus one, so both must be written together: 18 in
    // next_scene_no goes with 19 here.
    common_data.door_data.next_scene = next + 1;
    pc_log("[PC] startup: card checked again, next scene %d\n", (int)next);
    common_data.fade_in_wipe_type = 3;
    rtc(a)->outcome = aNRTC_OUTCOME_NONE;
}

// The console's boot menu: on this system the program ends cleanly.
void think_ipmenu(Actor* a, Game_play*) {
    if (!sAdo_BgmFadeoutCheck()) return;
    pc_log("[PC] startup: the boot menu was chosen; the program ends\n");
    HotResetIplMenu();
    rtc(a)->outcome = aNRTC_OUTCOME_NONE;
}

void think_none(Actor*, Game_play*) {}

// Indexed by the aNRTC_OUTCOME_ values, in the same order.
const aNPC_actor_proc proc_table[aNRTC_OUTCOME_NUM] = {think_start, think_title,  think_door,
                                                       think_check, think_ipmenu, think_none};

void set_fade_alpha(Game_play* play, s32 alpha) {
    // Replaces the lowest byte, the alpha, and keeps the three colour bytes.
    play->fade_color = (play->fade_color & 0xFFFFFF00u) | (u32)(alpha & 0xFF);
}

// ---- schedule and think --------------------------------------------------------------

void think_proc(Actor* a, Game_play* p, s32 phase) {
    if (phase == 0) aNRTC_think_init_proc(a, p);
    else aNRTC_think_main_proc(a, p);
}

void schedule_proc(Actor* a, Game_play* p, s32 phase) {
    if (phase != 0) {
        aNS_schedule_main(a, p);
        return;
    }
    Npc_Rtc* r = rtc(a);
    r->npc.keep_anime_speed = 1;
    r->npc.talk_anime = aNRTC_PLAY_ANIME;
    // -1 means not started, a positive value counts down, 0 changes the music, and -2 marks that
    // this has been done.
    r->music_timer = -1;
    r->fade_timer = 0;
    r->start_delay = aNRTC_START_DELAY;
    r->outcome = aNRTC_OUTCOME_START;
    aNS_schedule_init(a, p, think_proc, kVariant);
}

void draw_none(Actor*, Game_play*) {}

const Npc_ct_data ct_data = {aNRTC_actor_move, aNRTC_actor_draw, 5, nullptr, aNRTC_talk_init, aNRTC_talk_end_chk, 0};

}  // namespace

s32 aNRTC_opening_message(s32 status) {
    switch (status) {
        case 0: return 2508;
        case 1: return 2530;
        case 2: return 2513;
        case 3: return 2531;
        case 4: return 2532;
        case 5: return 2533;
        case 6: return 2522;
        case 7: return mCD_CheckLoadOldData(nullptr) ? 2539 : 2520;
        case 8: return 2534;
        default: return 2516;
    }
}

// Chooses the step whose menu belongs to the opening message of the same status. Statuses without
// a case of their own share the general four-choice menu.
s32 aNRTC_first_step(s32 status) {
    switch (status) {
        case 0: return aNRTC_STEP_RTC_ERR;
        case 2: return aNRTC_STEP_BREAK_DATA;
        case 5: return aNRTC_STEP_FORMAT_CHK;
        default: return aNRTC_STEP_BREAK_DATA_2;
    }
}

// `left` is the number of fade steps still to go. With 1 left, 255 * 0.96 = 244.8 is cut to 244; 0
// is answered apart, so the end is exactly 255. -1 tells the caller to leave the alpha alone, as
// in the frames before the fade proper.
s32 aNRTC_fade_alpha(s32 left) {
    if (left == 0) return 255;
    if (left < 0 || left > aNRTC_FADE_STEPS) return -1;
    return (s32)(255.0f * (1.0f - 0.04f * (f32)left));
}

void aNRTC_setup_step(Actor* actor, s32 step) {
    if (step < 0 || step >= aNRTC_STEP_NUM) return;
    Npc_Rtc* r = rtc(actor);
    r->talk_step_idx = step;
    r->talk_step = talk_steps[step];
}

void aNRTC_actor_ct(Actor* actor, Game_play* play) {
    if (!aNS_actor_ct(actor, play, &ct_data, schedule_proc, true)) return;
    Npc_Rtc* r = rtc(actor);
    actor->col_status.weight = 255;
    aPSel_hold_player_and_camera(play);
    sAdo_SetOutMode(aPSel_sound_mode[Save_Get(sound_option) % 3]);
    sAdo_SetVoiceMode(aPSel_voice_mode[Save_Get(voice_option) % 3]);
    r->npc.hide_request = 0;
    r->npc.talk_act = kTalkAct;
    r->thinking_paused = 0;
    // His lines use the start-up kanji level while he is there.
    common_data.event.kanji_override = 1;
    mFont_kanji_override_level = 0;
}

void aNRTC_actor_dt(Actor* actor, Game_play* play) {
    // The override lives in common data and outlasts the actor, so it must be taken back here.
    common_data.event.kanji_override = 0;
    aNS_actor_dt(actor, play);
}
void aNRTC_actor_init(Actor* actor, Game_play* play) { aNS_actor_init(actor, play); }
void aNRTC_actor_save(Actor* actor, Game_play* play) { aNS_actor_save(actor, play); }
void aNRTC_actor_draw(Actor* actor, Game_play* play) { aNS_actor_draw(actor, play); }

void aNRTC_actor_move(Actor* actor, Game_play* play) {
    aPSel_guitar_move(&rtc(actor)->npc);
    aNS_move_plain(actor, play);
    aPSel_keep_player_held(play);
}

// Used on entering the scene and again after the talk, to put him back to playing.
void aNRTC_think_init_proc(Actor* actor, Game_play*) {
    aNS_set_request_act(&rtc(actor)->npc, aNS_SPECIAL_PRIORITY, kPlayMusicAct, 0);
}

void aNRTC_think_main_proc(Actor* actor, Game_play* play) {
    Npc_Rtc* r = rtc(actor);
    // The fade comes before any outcome. The frame that counts to 0 sets full alpha, and the
    // outcome runs on the following call.
    if (r->fade_timer > 0) {
        r->fade_timer--;
        const s32 alpha = aNRTC_fade_alpha(r->fade_timer);
        if (alpha >= 0) set_fade_alpha(play, alpha);
    } else if (r->thinking_paused == 0 && r->outcome >= 0 && r->outcome < aNRTC_OUTCOME_NUM) {
        proc_table[r->outcome](actor, play);
    }
    if (r->music_timer == 0) {
        // The outcome is read at this moment. think_title resets it as soon as the fade is over,
        // so aNRTC_MUSIC_DELAY must stay below aNRTC_FADE_FRAMES for the title's music to be
        // chosen.
        mBGMPsComp_make_ps_wipe(r->outcome == aNRTC_OUTCOME_TITLE ? aNRTC_MUSIC_TITLE : aNRTC_MUSIC_OTHER);
        r->music_timer = -2;
    } else if (r->music_timer > 0) {
        r->music_timer--;
    }
}

void aNRTC_talk_request(Actor* actor, Game_play*) { mDemo_Request(aNS_DEMO_SPEAK, actor, aNRTC_set_talk_info); }

void aNRTC_set_talk_info(Actor* actor) {
    aNS_set_talk_msg(actor, aNRTC_opening_message(common_data.load_condition));
    mDemo_Set_camera(1);
}

s32 aNRTC_talk_init(Actor* actor, Game_play*) {
    mDemo_Set_ListenAble();
    u8 name[kSlotNameLen];
    // Land slot 1 loads string 1742, any other value 1741.
    mString_Load_StringFromRom(name, sizeof name, kSlotNameString + (common_data.land_slot == 1 ? 1 : 0));
    mMsg_Set_free_str(window(), kSlotNameFreeStr, name, mMsg_Get_Length_String(name, sizeof name));
    aNRTC_setup_step(actor, aNRTC_first_step(common_data.load_condition));
    rtc(actor)->npc.talk_request_proc = nullptr;
    // The talk's end is recognised by the window reaching this idle state, which
    // aNRTC_talk_end_chk looks for.
    mMsg_Set_idling_req(window());
    return 1;
}

s32 aNRTC_talk_end_chk(Actor* actor, Game_play* play) {
    Npc_Rtc* r = rtc(actor);
    aNS_run_process(actor, play, r->talk_step);
    Msg_window* w = window();
    if (mMsg_Check_idling_now(w)) {
        mMsg_request_main_disappear_wait_type1(w);
        aNRTC_think_init_proc(actor, play);
        r->thinking_paused = 0;
        // Both countdowns start together, and clearing thinking_paused lets the outcome run once
        // the fade has finished. The talk steps must have set it by now.
        r->music_timer = aNRTC_MUSIC_DELAY;
        r->fade_timer = aNRTC_FADE_FRAMES;
        // Black with alpha 0; the fade then raises the alpha alone.
        play->fade_color = 0;
        return 1;
    }
    aPSel_guitar_idle(&r->idle_count, r->npc.anime_no);
    return 0;
}

Actor_profile actor_profile_174 = {
    aNRTC_PROFILE_ID, ACTOR_PART_NPC,   0, 0, aNRTC_NPC_ID, 3, {}, sizeof(Npc_Rtc),
    aNRTC_actor_ct,   aNRTC_actor_dt,   aNRTC_actor_init, draw_none, aNRTC_actor_save,
};
