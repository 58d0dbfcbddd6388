// The new-town host on the special NPC frame (indoor engine): the guitar
// that follows the music, the options conversation, the fade to black and
// the new town's card write that starts the game.
#include "ac_npc_p_sel.h"

#include "ac_npc_special.h"
#include "ac_npc_p_sel_common.h"

#include "camera_events/m_demo.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "frame/m_scene.h"
#include "message/m_msg.h"
#include "message/m_txt.h"
#include "player/m_player_lib.h"
#include "player_records/m_soncho.h"
#include "save/m_card_game_start.h"
#include "save/m_flashrom.h"
#include "sound/m_bgm_pscomp.h"
#include "sound/s_audio.h"
#include "collision/m_collision_obj.h"
#include "pc_main.h"
#include "pc_port_menus.h"
#include "player_records/m_private_types.h"

// Carries the host from a timed wait through one talk to the start of the new game, with its state
// kept in Npc_P_Sel. aNPS_think_main_proc counts down and asks for the talk; aNPS_talk_init and
// aNPS_talk_end_chk then run one state function per frame, and states move on through
// aNPS_change_talk_proc. When the message window falls idle, the end check reloads the countdown
// and sets start_requested, which turns the same think function to fading the screen and polling
// aNPS_setup_game_start until it answers 1. The countdown thus serves two phases, and
// start_requested tells which one is running.
static_assert(sizeof(Npc_P_Sel) == 3472, "the new-town host's class is the engine's record and 32 bytes of its own");

namespace {

constexpr aNS_variant kVariant = aNS_HOUSE;
// The house table's second talk action: the host talks without turning.
constexpr u8 kTalkAct = 9;
// The play-music action of the indoor engine.
constexpr u8 kPlayMusicAct = 8;
// The wipe music requested before the start.
constexpr u16 kWipeMusic = 16924;

// The cast needs the engine's record to stay the first member of Npc_P_Sel.
Npc_P_Sel* nps(Actor* a) { return reinterpret_cast<Npc_P_Sel*>(a); }
Msg_window* window() { return mMsg_Get_base_window_p(); }

const Door_data door_data = {15, 4, 0, 0, {120, 0, 340}, 0, 3};

// ---- the talk states ----------------------------------------------------------------

// State 0: set up the options at all?
void chk_setup_sound(Actor* a, Game_play*) {
    if (!mMsg_Check_MainNormalContinue(window())) return;
    const s32 c = mChoice_Get_ChoseNum(mChoice_Get_base_window_p());
    // Choice 0 skips the options, so the values the constructor stored stand. A choice other than
    // 0 or 1 keeps the state, and the test runs again next frame.
    if (c == 0) {
        aNPS_change_talk_proc(a, aNPS_TALK_END);
    } else if (c == 1) {
        // setup_voice reads its next state from this field, so it has to be set before the chain
        // of options starts.
        nps(a)->after_voice_action = aNPS_TALK_CONFIRM;
        aNPS_change_talk_proc(a, aNPS_TALK_SETUP_YURE);
    }
}
void setup_yure(Actor* a, Game_play*) {
    if (aPSel_setup_yure_option()) aNPS_change_talk_proc(a, aNPS_TALK_SETUP_SOUND);
}
void setup_sound(Actor* a, Game_play*) {
    if (aPSel_setup_sound_option()) aNPS_change_talk_proc(a, aNPS_TALK_SETUP_VOICE);
}
void setup_voice(Actor* a, Game_play*) {
    if (aPSel_setup_voice_option()) aNPS_change_talk_proc(a, nps(a)->after_voice_action);
}
// State 3: the first confirmation; anything but yes asks the voices again.
void confirm_input_data(Actor* a, Game_play*) {
    if (!mMsg_Check_MainNormalContinue(window())) return;
    const s32 c = mChoice_Get_ChoseNum(mChoice_Get_base_window_p());
    // A refusal repeats the voices alone; after_voice_action then leads back to this confirmation.
    aNPS_change_talk_proc(a, c == 0 ? aNPS_TALK_KANJI_LV : aNPS_TALK_SETUP_VOICE);
}
void kanji_lv(Actor* a, Game_play*) {
    if (mDemo_Get_OrderValue(aNS_ORDER_NPC_ROW, 9) == 0) return;
    // The order cell is the message's signal, and confirm_input_data2 waits on the same cell. Left
    // set, it would pass for that state's signal at once.
    mDemo_Set_OrderValue(aNS_ORDER_NPC_ROW, 9, 0);
    aPSel_apply_kanji_answer(mChoice_Get_ChoseNum(mChoice_Get_base_window_p()));
    aNPS_change_talk_proc(a, aNPS_TALK_CONFIRM2);
}
// State 4: all set? Anything but yes asks every question again.
void confirm_input_data2(Actor* a, Game_play*) {
    // Both conditions must hold before the order is cleared, so a signal that comes ahead of the
    // continue point is kept for a later frame.
    if (mDemo_Get_OrderValue(aNS_ORDER_NPC_ROW, 9) == 0 || !mMsg_Check_MainNormalContinue(window())) return;
    mDemo_Set_OrderValue(aNS_ORDER_NPC_ROW, 9, 0);
    const s32 c = mChoice_Get_ChoseNum(mChoice_Get_base_window_p());
    aNPS_change_talk_proc(a, c == 0 ? aNPS_TALK_END : aNPS_TALK_SETUP_YURE);
}
void none_proc(Actor*, Game_play*) {}

// Indexed by talk state, so the entries follow the enum's values and not the order of the
// conversation: setup_yure, the first option asked, sits at 5.
const aNPC_actor_proc process[aNPS_TALK_NUM] = {chk_setup_sound, setup_sound,         setup_voice, confirm_input_data,
                                                confirm_input_data2, setup_yure, kanji_lv, none_proc};

// ---- schedule and think -------------------------------------------------------------

void think_init(Actor* a, Game_play*) { aNS_set_request_act(&nps(a)->npc, aNS_SPECIAL_PRIORITY, kPlayMusicAct, 0); }

void think_proc(Actor* a, Game_play* p, s32 phase) {
    if (phase == 0) think_init(a, p);
    else aNPS_think_main_proc(a, p);
}

void schedule_proc(Actor* a, Game_play* p, s32 phase) {
    if (phase != 0) {
        aNS_schedule_main(a, p);
        return;
    }
    Npc_P_Sel* h = nps(a);
    h->npc.keep_anime_speed = 1;
    h->npc.talk_anime = aNPS_GUITAR_ANIME;
    h->countdown = aNPS_FIRST_CALL;
    // -1 switches a countdown off: aNPS_think_main_proc acts on 0 and counts down above 0.
    h->wipe_countdown = -1;
    aNS_schedule_init(a, p, think_proc, kVariant);
}

// Replaces the low byte, the alpha, and keeps the colour in the upper three bytes.
void set_fade_alpha(Game_play* play, u8 alpha) { play->fade_color = (play->fade_color & 0xFFFFFF00u) | alpha; }

void draw_none(Actor*, Game_play*) {}

const Npc_ct_data ct_data = {aNPS_actor_move, aNPS_actor_draw, 5, nullptr, aNPS_talk_init, aNPS_talk_end_chk, 0};

}  // namespace

// The alpha climbs as the countdown falls: 69 frames left give 255 * (1 - 69/70), cut to 3, and 1
// frame left gives 251. At 0 the result is 0 again, so the caller sets the full 255 itself.
u8 aNPS_fade_alpha(s32 countdown) {
    if (countdown <= 0 || countdown > aNPS_FADE_FRAMES) return 0;
    return (u8)(s32)(255.0f * (1.0f - (f32)countdown / 70.0f));
}

// An out-of-range state is ignored and the old one goes on. The number and the pointer change
// together, since aNPS_talk_end_chk runs the pointer.
void aNPS_change_talk_proc(Actor* actor, s32 state) {
    if (state < 0 || state >= aNPS_TALK_NUM) return;
    nps(actor)->talk_action = state;
    nps(actor)->talk_process = process[state];
}

void aNPS_think_main_proc(Actor* actor, Game_play* play) {
    Npc_P_Sel* h = nps(actor);
    if (h->start_requested == 0) {
        // The countdown stays at 0 here, so the request is renewed on each call until the talk
        // begins.
        if (h->countdown == 0) h->npc.talk_request_proc = aNPS_talk_request;
        else if (h->countdown > 0) h->countdown--;
    } else if (h->start_requested == 1) {
        if (h->countdown == 0) {
            // While the card is busy the countdown rests at 0, and the start is polled once per
            // call behind the last fade step, alpha 251. The -1 afterwards prevents a second
            // start.
            if (aNPS_setup_game_start(play) == 1) {
                h->countdown = -1;
                set_fade_alpha(play, 255);
            }
        } else if (h->countdown > 0) {
            if (h->countdown <= aNPS_FADE_FRAMES) set_fade_alpha(play, aNPS_fade_alpha(h->countdown));
            h->countdown--;
        }
    }
    // With 80 here against 150 for the start, the music is requested on the 81st call, which finds
    // the main countdown at 70. The first fade step, at 69, follows on the next call.
    if (h->wipe_countdown == 0) {
        mBGMPsComp_make_ps_wipe(kWipeMusic);
        h->wipe_countdown = -1;
    } else if (h->wipe_countdown > 0) {
        h->wipe_countdown--;
    }
}

s32 aNPS_setup_game_start(Game_play* play) {
    s32 slot = 0;
    const s32 r = aPSel_steps.init_game_start(0, -1, 0, &slot);
    if (r == aPSel_CARD_BUSY) return 0;
    if (r != 0) {
        // Writing the new town failed: say so and go back to the title rather
        // than retry behind a black screen for ever.
        pc_log("[PC] new town: card write failed with code %d; back to the title\n", (int)r);
        pc_gui_notify("The new town could not be saved to the memory card.");
        play->change_request = PLAY_REQUEST_TITLE_MUSIC;
        // Answers 1 just as a success does, so that the caller stops polling.
        return 1;
    }
    // The globals below are written once the scene change is accepted; a refusal leaves them
    // alone.
    if (goto_other_scene(play, &door_data, 1) != 1) return 0;
    common_data.fade_in_wipe_type = 3;
    common_data.map_owned = 0;
    // Stores the level in the player's record, because the destructor switches the override off.
    // It is the constructor's 0 unless something changed it since.
    if (common_data.now_private != nullptr) common_data.now_private->kanji_level = (u8)mFont_kanji_override_level;
    return 1;
}

void aNPS_actor_ct(Actor* actor, Game_play* play) {
    if (!aNS_actor_ct(actor, play, &ct_data, schedule_proc, true)) return;
    Npc_P_Sel* h = nps(actor);
    actor->col_status.weight = MASSTYPE_IMMOVABLE;
    aPSel_hold_player_and_camera(play);
    // The console's own setting is the starting point: mode 0, mono in the GameCube SDK, stores
    // option 1, any other mode stores 0.
    Save_Set(sound_option, OSGetSoundMode() == 0 ? 1 : 0);
    sAdo_SetOutMode(aPSel_sound_mode[Save_Get(sound_option) % 3]);
    Save_Set(voice_option, 0);
    sAdo_SetVoiceMode(aPSel_voice_mode[0]);
    h->npc.hide_request = 0;
    h->npc.talk_act = kTalkAct;
    common_data.event.kanji_override = 1;
    mFont_kanji_override_level = 0;
}

void aNPS_actor_dt(Actor* actor, Game_play* play) {
    // Ends the override that the constructor switched on.
    common_data.event.kanji_override = 0;
    aNS_actor_dt(actor, play);
}
void aNPS_actor_init(Actor* actor, Game_play* play) { aNS_actor_init(actor, play); }
void aNPS_actor_save(Actor* actor, Game_play* play) { aNS_actor_save(actor, play); }
void aNPS_actor_draw(Actor* actor, Game_play* play) { aNS_actor_draw(actor, play); }

void aNPS_actor_move(Actor* actor, Game_play* play) {
    aPSel_guitar_move(&nps(actor)->npc);
    aNS_move_plain(actor, play);
    aPSel_keep_player_held(play);
}

void aNPS_talk_request(Actor* actor, Game_play*) {
    mDemo_Request(aNS_DEMO_SPEAK, actor, aNPS_set_talk_info_talk_request);
}

void aNPS_set_talk_info_talk_request(Actor* actor) {
    aNS_set_talk_msg(actor, mFRm_CheckSaveData() ? aNPS_MSG_SAVED : aNPS_MSG_NEW);
    mDemo_Set_camera(1);
}

s32 aNPS_talk_init(Actor* actor, Game_play*) {
    mDemo_Set_ListenAble();
    // The first state must be in place before aNPS_talk_end_chk runs talk_process.
    aNPS_change_talk_proc(actor, aNPS_TALK_CHK_SETUP_SOUND);
    nps(actor)->npc.talk_request_proc = nullptr;
    mMsg_Set_idling_req(window());
    return 1;
}

s32 aNPS_talk_end_chk(Actor* actor, Game_play* play) {
    Npc_P_Sel* h = nps(actor);
    aNS_run_process(actor, play, h->talk_process);
    Msg_window* w = window();
    // aNPS_TALK_END has an empty function, so it is the idle window, not a state, that finishes
    // the talk.
    if (mMsg_Check_idling_now(w)) {
        mMsg_request_main_disappear_wait_type1(w);
        h->countdown = aNPS_START_DELAY;
        h->wipe_countdown = aNPS_WIPE_DELAY;
        // Black with alpha 0. set_fade_alpha changes the alpha byte alone, so the colour has to be
        // cleared before the fade.
        play->fade_color = 0;
        think_init(actor, play);
        h->start_requested = 1;
        return 1;
    }
    aPSel_guitar_idle(&h->idle_count, h->npc.anime_no);
    return 0;
}

// The draw slot holds an empty function; the host's own draw and move functions go to the engine
// through ct_data.
Actor_profile actor_profile_101 = {
    aNPS_PROFILE_ID, ACTOR_PART_NPC,  0, 0, aNPS_NPC_ID, 3, {}, sizeof(Npc_P_Sel),
    aNPS_actor_ct,   aNPS_actor_dt,   aNPS_actor_init, draw_none, aNPS_actor_save,
};
