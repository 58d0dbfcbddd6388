// The trip carriage's passenger: the announcement with the trip's game
// start, the walk to the seat, the greeting, the masked cat's drawing, the
// conductor's calls and the carriage's arrival.
#include "ac_npc_mask_cat2.h"
#include "services/m_lib.h"

#include "ac_npc_guide_camera.h"
#include "ac_npc_p_sel2.h"
#include "ac_npc_special.h"

#include "actor/controls/ac_ride_off_demo.h"
#include "actor/field_actors/ac_tools.h"
#include "actor/structures/ac_train_door.h"
#include "actors/m_actor.h"
#include "actors/m_clip.h"
#include "camera_events/m_camera2.h"
#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "collision/m_collision_bg.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "frame/m_scene.h"
#include "libcq/qrand.h"
#include "message/m_msg.h"
#include "message/m_txt.h"
#include "message/m_string.h"
#include "pc_main.h"
#include "player/m_player_lib.h"
#include "player_records/m_private.h"
#include "player_records/m_soncho.h"
#include "save/m_card_game_start.h"
#include "save/m_card_sd.h"
#include "save/m_card_work.h"
#include "save/m_land.h"
#include "sound/m_bgm_pscomp.h"
#include "sound/s_audio.h"
#include "submenu/m_submenu.h"
#include "submenu/m_submenu_programs.h"
#include "villagers/m_npc_default.h"

#include <cstring>
#include "player_records/m_private_types.h"

namespace {

// The cast holds because actor_profile_206 gives the actor's size as sizeof(Npc_Mask_Cat2).
Npc_Mask_Cat2* mc(Actor* a) { return reinterpret_cast<Npc_Mask_Cat2*>(a); }
Msg_window* window() { return mMsg_Get_base_window_p(); }
Mask_cat_info& mask_cat() { return Save_Get(mask_cat); }

constexpr s32 kRunningSound = 141;
constexpr s32 kPhoneTool = 40;
// Both waits are counted down by one per call of aNM2_make_shasho, which runs once per frame of
// aNM2_actor_move. The first is loaded when she sits down, the second after the conductor has been
// placed.
constexpr s32 kConductorFirstWait = 3600;
constexpr s32 kConductorWait = 10800;
constexpr u16 kConductorId = 0xD07A;
constexpr u16 kStationMasterId = 0xD00E;
constexpr s32 kStrLen = 66;
constexpr u16 kGameEndWipe = 12938;

s32 demo_runs(Actor* actor) { return mDemo_Check(aNS_DEMO_SPEAK, actor); }
s32 anime_ended(Npc_Mask_Cat2* c) { return c->npc.anime_state == 1; }
s32 at_frame(Npc_Mask_Cat2* c, f32 frame) {
    return cKF_FrameControl_passCheck_now(&c->npc.body_skeleton.frame_ctrl, frame);
}
// A nonzero value in this order slot lets the save and the drawing go ahead. Whoever acts on it
// clears it, so that one cue does not start two steps.
u16 cue(void) { return mDemo_Get_OrderValue(aNS_ORDER_NPC_ROW, 9); }
void clear_cue(void) { mDemo_Set_OrderValue(aNS_ORDER_NPC_ROW, 9, 0); }

// The drawn angle and the movement angle are set apart, so she can look one way while her path
// runs another. The turning target follows the movement angle, so no old target is left to pull
// her round.
void face(Actor* actor, s16 shape, s16 world) {
    actor->shape_info.rot.y = shape;
    actor->world.angle.y = world;
    reinterpret_cast<Npc_actor*>(actor)->target_angle = world;
}
void show(Npc_Mask_Cat2* c) {
    c->npc.hide_now = 0;
    c->npc.hide_request = 0;
}

void set_walk_spd(Actor* actor, Game_play*) {
    Npc_Mask_Cat2* c = mc(actor);
    c->npc.speed_target = 1.0f;
    c->npc.speed_accel = 0.1f;
    c->npc.speed_decel = 0.2f;
}
// The speed itself is zeroed too: with an acceleration and deceleration of 0 the target alone
// would not bring her to a halt.
void set_stop_spd(Actor* actor, Game_play*) {
    Npc_Mask_Cat2* c = mc(actor);
    c->npc.speed_target = 0.0f;
    c->npc.speed_accel = 0.0f;
    c->npc.speed_decel = 0.0f;
    actor->speed = 0.0f;
}

// Returns 0 and changes nothing when the tools are not loaded or no phone was put in her hand.
s32 chg_cond_keitai(Actor* actor, s32 mode) {
    Npc_Mask_Cat2* c = mc(actor);
    Tools_clip* clip = static_cast<Tools_clip*>(CLIP(CLIP_TOOLS));
    if (clip == nullptr || clip->chg_request_mode_proc == nullptr || c->npc.right_hand_item == nullptr) return 0;
    return clip->chg_request_mode_proc(actor, c->npc.right_hand_item, mode);
}

void door_request(Npc_Mask_Cat2* c) {
    if (c->train_door != nullptr) reinterpret_cast<Train_door_actor*>(c->train_door)->open_request = 1;
}

Private_info* now_private(void) { return common_data.now_private; }

void set_name_str(s32 n, const u8* name) {
    mMsg_Set_free_str(window(), n, name, mMsg_Get_Length_String(name, PLAYER_NAME_LEN));
}

// ---- the announcement ----

void announce_start_wait_init(Actor* actor, Game_play*) {
    Npc_Mask_Cat2* c = mc(actor);
    c->wait_timer = 70.0f;
    c->npc.voice_melody = 230;
    c->npc.sound_npc_id = 230;
}

void announce_start_wait2_init(Actor* actor, Game_play* play) {
    announce_start_wait_init(actor, play);
    Npc_Mask_Cat2* c = mc(actor);
    Tools_clip* clip = static_cast<Tools_clip*>(CLIP(CLIP_TOOLS));
    // Without the tools' table she keeps no phone; the announcement still runs, as chg_cond_keitai
    // copes with an empty hand.
    if (clip == nullptr || clip->birth_proc == nullptr) return;
    // Mode 4: the phone is in her hand at once.
    c->npc.right_hand_item = clip->birth_proc(kPhoneTool, 4, actor, play, -1, nullptr);
}

void announce_start_wait(Actor* actor, Game_play* play) {
    Npc_Mask_Cat2* c = mc(actor);
    if (c->wait_timer > 0.0f) {
        // Half a unit goes per frame, so the 70 set by the init lasts 140 frames before the speech
        // is asked for.
        c->wait_timer -= 0.5f;
        return;
    }
    // The request is repeated each frame until the speech demo has started for her. The listenable
    // mark is then awaited in its cleared state before the action moves on.
    if (!demo_runs(actor)) {
        mDemo_Request(aNS_DEMO_SPEAK, actor, aNM2_set_talk_info_announce_start_wait);
        return;
    }
    if (mDemo_Check_ListenAble()) return;
    // The step is relative because two rows of the table share this function: from either one the
    // next row is its own save_start_wait. A cue left from before is dropped here, so it cannot
    // start the save early.
    aNM2_setupAction(actor, play, c->action_no + 1);
    clear_cue();
    mDemo_Set_ListenAble();
}

void save_start_wait(Actor* actor, Game_play* play) {
    Npc_Mask_Cat2* c = mc(actor);
    if (cue() == 0 || mMsg_Check_MainNormalContinue(window()) != 1) return;
    clear_cue();
    // The count is looked at when the next cue comes, not when the save fails, so the last
    // failure's message has been shown up to its cue before giving up.
    if (c->save_failures >= aNM2_SAVE_TRIES) {
        // The card has failed every try: the failure's message reads on to
        // its end, and the game goes back to the title. Nothing more is
        // written; the town stays as the station saved it.
        pc_log("[PC] trip: the save failed %d times, back to the title\n", (int)c->save_failures);
        aNM2_setupAction(actor, play, aNM2_ACT_GIVE_UP);
        return;
    }
    // The message stays locked while the save runs; save_end_wait unlocks it once a result is in.
    mMsg_Set_LockContinue(window());
    aNM2_setupAction(actor, play, c->action_no + 1);
}

void save_end_wait(Actor* actor, Game_play* play) {
    Npc_Mask_Cat2* c = mc(actor);
    s32 slot = -1, medium = 0;
    const s32 moving = mCD_movingInfo_get();
    // Called again every frame until it returns something other than 25, which means still at
    // work. The card call has no medium argument, so medium stays 0 on that path.
    const s32 r = moving == 2 || moving == 3 ? mCD_SD_InitGameStart_bg(common_data.player_no, 0, 5, &slot, &medium)
                                             : mCD_InitGameStart_bg(common_data.player_no, 0, 4, &slot);
    if (r == 25) return;
    const s32 k = aNM2_save_entry(r);
    // The map choice is made after a successful save and at no other result. Success also clears
    // the failure count, so the tries are counted in an unbroken run.
    if (k == 0) {
        aNM2_set_next_village_map();
        c->save_failures = 0;
    } else {
        c->save_failures++;
    }
    pc_log("[PC] trip: save result %d\n", (int)r);
    // The strings are filled in before the message that may show them is chosen. A slot still at
    // -1 reads as the first slot's string.
    aNM2_set_slot_no_str(slot, 4);
    aNM2_set_media_str(medium, 6);
    mMsg_Unset_LockContinue(window());
    aNS_continue_msg(aNM2_msg_no[k], true);
    // Entry 0 holds 3, so success moves one row on to announce_end_wait; the others hold 1, so a
    // failure moves one row back to save_start_wait and waits for a new cue.
    aNM2_setupAction(actor, play, c->action_no + aNM2_next_act_idx[k] - 2);
}

void announce_end_wait(Actor* actor, Game_play* play) {
    if (demo_runs(actor)) return;
    // The masked cat still has to walk in from the deck, while the other passenger stands in the
    // carriage and first puts her phone away.
    aNM2_setupAction(actor, play, aNM2_is_masked(actor) ? aNM2_ACT_WALK_DECK : aNM2_ACT_KEITAI_OFF_START_WAIT);
}

void give_up(Actor* actor, Game_play* play) {
    // The check on change_request keeps a scene change that is already pending from being
    // overwritten, and keeps this one from being asked for again on the following frames.
    if (demo_runs(actor) || play->change_request != 0) return;
    mBGMPsComp_make_ps_wipe(kGameEndWipe);
    play->change_request = PLAY_REQUEST_GAME_END;
    play->wipe_type = 5;
    mBGMPsComp_scene_mode(11);
}

// ---- the way to the seat ----

void walk_deck_init(Actor* actor, Game_play* play) {
    Npc_Mask_Cat2* c = mc(actor);
    show(c);
    // The announcement's set-up lent her the station master's id; from here she carries her own
    // again.
    c->npc.name_id = aNM2_NPC_ID;
    set_walk_spd(actor, play);
}
void walk_deck(Actor* actor, Game_play* play) {
    if (actor->world.position.x > 140.0f) aNM2_setupAction(actor, play, aNM2_ACT_TURN_DECK);
}

void turn_deck_init(Actor* actor, Game_play* play) {
    set_stop_spd(actor, play);
    // The walk ends on the first frame past 140, so the overshoot is taken back before she turns.
    actor->world.position.x = 140.0f;
}
void turn_deck(Actor* actor, Game_play* play) {
    s16 angle = actor->shape_info.rot.y;
    const s32 reached = chase_angle(&angle, 0, 0x600);
    face(actor, angle, angle);
    if (reached) {
        aNM2_setupAction(actor, play, aNM2_ACT_ENTER);
        // This has to follow aNM2_setupAction, whose Animation_init may start a blend; zero makes
        // the entering animation begin at once.
        mc(actor)->npc.body_skeleton.morph_counter = 0.0f;
    }
}

void keitai_off_start_wait_init(Actor* actor, Game_play*) {
    Npc_Mask_Cat2* c = mc(actor);
    // The unmasked passenger goes by the guide's id after the announcement; aNM2_actor_dt puts the
    // own id back.
    c->npc.name_id = aNM2_GUIDE_LOOK_ID;
    c->wait_timer = 40.0f;
}
void keitai_off_start_wait(Actor* actor, Game_play* play) {
    Npc_Mask_Cat2* c = mc(actor);
    // At half a unit per frame the 40 lasts 80 frames.
    c->wait_timer -= 0.5f;
    if (c->wait_timer <= 0.0f) aNM2_setupAction(actor, play, aNM2_ACT_KEITAI_OFF_END_WAIT);
}

void keitai_off_end_wait_init(Actor* actor, Game_play*) { chg_cond_keitai(actor, 2); }
void keitai_off_end_wait(Actor* actor, Game_play* play) {
    if (anime_ended(mc(actor))) aNM2_setupAction(actor, play, aNM2_ACT_ENTER2);
}

void enter(Actor* actor, Game_play* play) {
    Npc_Mask_Cat2* c = mc(actor);
    // Both entering rows run this function. They differ in the animation, in the frame at which
    // the door is asked to open (22 or 20) and in when the look-ahead begins.
    const bool opens = c->action_no == aNM2_ACT_ENTER2;
    // Brings the masked cat from the deck to the door's threshold. Once z is 130 the test fails,
    // so the placing does not fight the animation afterwards.
    if (actor->world.position.z < 130.0f) {
        face(actor, opens ? (s16)0x8000 : actor->shape_info.rot.y, 0);
        actor->world.position.x = 140.0f;
        actor->world.position.z = 130.0f;
    }
    if (anime_ended(c)) {
        // The masked cat looks ahead as soon as she is in; the other passenger starts at z 210 in
        // approach.
        if (!opens) c->look_ahead = 1;
        aNM2_setupAction(actor, play, aNM2_ACT_APPROACH);
    } else if (at_frame(c, opens ? 22.0f : 20.0f)) {
        door_request(c);
    }
}

void approach_init(Actor* actor, Game_play* play) {
    set_walk_spd(actor, play);
    // Runs after Animation_init, as inits do in aNM2_setupAction, so the blend it may have started
    // is dropped.
    mc(actor)->npc.body_skeleton.morph_counter = 0.0f;
}
void approach(Actor* actor, Game_play* play) {
    Npc_Mask_Cat2* c = mc(actor);
    face(actor, 0, 0);
    if (actor->world.position.z >= 210.0f) c->look_ahead = 1;
    // The seat's talk begins at z 290; seat_init then sets her to exactly that, whatever the last
    // step overshot.
    if (actor->world.position.z >= 290.0f)
        aNM2_setupAction(actor, play, aNM2_is_masked(actor) ? aNM2_ACT_TALK_START_WAIT : aNM2_ACT_TALK_START_WAIT2);
}

void seat_init(Actor* actor, Game_play* play, u16 sound) {
    Npc_Mask_Cat2* c = mc(actor);
    set_stop_spd(actor, play);
    actor->world.position.z = 290.0f;
    // The announcement's melody and sound id of 230 are taken off her, so that she speaks at the
    // seat with the sound id given by the caller.
    c->npc.voice_melody = 0;
    c->npc.sound_npc_id = sound;
}
void talk_start_wait_init(Actor* actor, Game_play* play) { seat_init(actor, play, 284); }
void talk_start_wait2_init(Actor* actor, Game_play* play) { seat_init(actor, play, 0); }

// Shared by both passengers, who differ in the set-up that chooses the message. It works in three
// stages over many frames: ask for the speech, wait until the listenable mark is clear, then turn
// to the player.
void talk_start(Actor* actor, Game_play* play, void (*setup)(Actor*)) {
    if (!demo_runs(actor)) {
        mDemo_Request(aNS_DEMO_SPEAK, actor, setup);
        return;
    }
    if (mDemo_Check_ListenAble()) return;
    s16 angle = actor->shape_info.rot.y;
    const s32 faced = chase_angle(&angle, actor->player_angle_y, 0x400);
    // Just the drawn angle turns to the player. The message is not made listenable until she faces
    // him, so the talk waits for the turn.
    face(actor, angle, actor->world.angle.y);
    if (!faced) return;
    aNM2_setupAction(actor, play, aNM2_ACT_SITDOWN_START_WAIT);
    mDemo_Set_ListenAble();
}
void talk_start_wait(Actor* actor, Game_play* play) { talk_start(actor, play, aNM2_set_talk_info_talk_start_wait); }
void talk_start_wait2(Actor* actor, Game_play* play) {
    talk_start(actor, play, aNM2_set_talk_info_talk_start_wait2);
}

void sitdown_start_wait_init(Actor* actor, Game_play*) { mc(actor)->look_ahead = 0; }
void sitdown_start_wait(Actor* actor, Game_play* play) {
    if (mMsg_Check_MainNormalContinue(window()) == 1) aNM2_setupAction(actor, play, aNM2_ACT_SITDOWN);
}

void sitdown_init(Actor* actor, Game_play*) {
    Npc_Mask_Cat2* c = mc(actor);
    c->npc.head_angle_x = 0;
    c->npc.head_step_x = 0;
    // The message is held while she sits down, and sitdown unlocks it when the animation has
    // ended. An exit from that action by another way would leave the text locked.
    mMsg_Set_LockContinue(window());
    c->conductor_wait = kConductorFirstWait;
}
void sitdown(Actor* actor, Game_play* play) {
    // Written every frame, so the seat's place and facing hold for as long as the animation plays.
    actor->world.position.x = 100.0f;
    actor->world.position.z = 280.0f;
    actor->shape_info.rot.y = 0;
    if (!anime_ended(mc(actor))) return;
    mMsg_Unset_LockContinue(window());
    aNM2_setupAction(actor, play, aNM2_is_masked(actor) ? aNM2_ACT_SDON_AND_PB_WAIT : aNM2_ACT_TALK_END_WAIT);
}

// ---- the drawing ----

void sdon_and_pb_wait(Actor* actor, Game_play* play) {
    // Both are needed: the cue that the talk has come to the drawing, and the window waiting for
    // the player to go on. A cue that comes early is kept until the window is ready.
    if (cue() == 0 || mMsg_Check_MainNormalContinue(window()) != 1) return;
    aNM2_setupAction(actor, play, aNM2_ACT_DRAW_MENU_OPEN_WAIT);
    clear_cue();
}

void draw_menu_open_wait_init(Actor*, Game_play*) {
    // The text is locked and the window sent away before the design menu opens; msg_win_open_wait
    // undoes both in the reverse order.
    mMsg_Set_LockContinue(window());
    mMsg_request_main_disappear_wait_type1(window());
}
void draw_menu_open_wait(Actor* actor, Game_play* play) {
    if (mMsg_Check_main_wait(window())) aNM2_setupAction(actor, play, aNM2_ACT_DRAW_MENU_CLOSE_WAIT);
}

// The menu is opened from the init, which runs once per entry, and not from the process, which
// would ask for it every frame.
void draw_menu_close_wait_init(Actor*, Game_play* play) { mSM_open_submenu(&play->submenu, mSM_OVL_DESIGN, 0, 0); }
void draw_menu_close_wait(Actor* actor, Game_play* play) {
    // A request the menu has not taken yet counts as open.
    if (play->submenu.menu_kind == 0 && play->submenu.open_flag == 0)
        aNM2_setupAction(actor, play, aNM2_ACT_MSG_WIN_OPEN_WAIT);
}

void msg_win_open_wait_init(Actor*, Game_play*) {
    Private_info* p = now_private();
    // The player is noted as the painter when the menu closes, before the drawing is looked at. A
    // second try notes the player again, which changes nothing.
    if (p != nullptr) mPr_CopyPersonalID(&mask_cat().painter, &p->personal_id);
    mMsg_request_main_appear_wait_type1(window());
}

// Without the mask editor the face cannot be drawn: the blank mask is kept
// rather than asking again for ever.
bool mask_accepted(void) {
    if (aNM2_chk_mask_texture()) return true;
    // A blank face is refused while the editor works, which sends the player back to draw. Without
    // it the answer is yes, and the static flag keeps the log to a single line.
    if (mDE_maskcat_edit_ready()) return false;
    static bool said = false;
    if (!said) {
        pc_log("[PC] masked cat: no mask editor, the blank mask is kept\n");
        said = true;
    }
    return true;
}

void msg_win_open_wait(Actor* actor, Game_play* play) {
    if (mMsg_Check_not_series_main_wait(window()) != 1) return;
    const bool drawn = mask_accepted();
    // A draw in [0, 1) times 3 gives 0, 1 or 2, so one of three thanks in a row is taken. A
    // refused mask gets the blank message and returns to sdon_and_pb_wait, where a new cue opens
    // the menu again.
    const s32 msg = drawn ? aNM2_MSG_THANKS + (s32)(fqrand() * 3.0f) : aNM2_MSG_BLANK;
    mMsg_Unset_LockContinue(window());
    mMsg_Set_continue_msg_num(window(), msg);
    mMsg_Set_ForceNext(window());
    aNM2_setupAction(actor, play, drawn ? aNM2_ACT_TALK_END_WAIT : aNM2_ACT_SDON_AND_PB_WAIT);
}

// ---- the end of the ride ----

void talk_end_wait_init(Actor*, Game_play*) {
    // Undoes what aNM2_actor_ct set for the ride: the room light comes back on and both echoes go
    // off, while she may still be speaking.
    common_data.room_light_on = 1;
    sAdo_TrgSeEcho(0);
    sAdo_LevSeEcho(0);
}
void talk_end_wait(Actor* actor, Game_play* play) {
    if (!demo_runs(actor)) aNM2_setupAction(actor, play, aNM2_ACT_SCENE_CHANGE_WAIT);
}

void scene_change_wait_init(Actor*, Game_play* play) {
    // This action's row has no process, so the request is made once on entry and nothing repeats
    // it while the scene fades.
    goto_next_scene(play, 0, 1);
    play->wipe_type = 3;
    common_data.fade_in_wipe_type = 4;
    common_data.submenu_first = 1;
    mBGMPsComp_make_ps_wipe(16834);
    mBGMPsComp_scene_mode(18);
    // The town's station starts with her getting off the train.
    common_data.profile_no_a = aROD_PROFILE_ID;
}

// One row per action: the process runs each frame, the init runs once on entry, and the animation
// and its flag go to Animation_init.
struct Action {
    aNPC_actor_proc process;
    aNPC_actor_proc init;
    s32 anime;
    s32 flag;
};
// The index is the action number, so the rows must keep the order of the action constants. The
// first four rows and the next four are one sequence, without and with the phone (animations 6 and
// 65), and their functions step by relative numbers; a row put in between would break both.
const Action kActions[aNM2_ACT_NUM] = {
    {announce_start_wait, announce_start_wait_init, 6, 0},
    {save_start_wait, nullptr, 6, 0},
    {save_end_wait, nullptr, 6, 0},
    {announce_end_wait, nullptr, 6, 0},
    {announce_start_wait, announce_start_wait2_init, 65, 0},
    {save_start_wait, nullptr, 65, 0},
    {save_end_wait, nullptr, 65, 0},
    {announce_end_wait, nullptr, 65, 0},
    {walk_deck, walk_deck_init, 1, 0},
    {turn_deck, turn_deck_init, 1, 0},
    {keitai_off_start_wait, keitai_off_start_wait_init, 65, 0},
    {keitai_off_end_wait, keitai_off_end_wait_init, 66, 0},
    {enter, nullptr, 57, 0},
    {enter, nullptr, 61, 0},
    {approach, approach_init, 1, 0},
    {talk_start_wait, talk_start_wait_init, 6, 1},
    {talk_start_wait2, talk_start_wait2_init, 6, 1},
    {sitdown_start_wait, sitdown_start_wait_init, 6, 1},
    {sitdown, sitdown_init, 58, 1},
    {sdon_and_pb_wait, nullptr, 59, 1},
    {draw_menu_open_wait, draw_menu_open_wait_init, 59, 1},
    {draw_menu_close_wait, draw_menu_close_wait_init, 59, 1},
    {msg_win_open_wait, msg_win_open_wait_init, 59, 1},
    {talk_end_wait, talk_end_wait_init, 59, 1},
    {nullptr, scene_change_wait_init, 59, 0},
    {give_up, nullptr, 59, 1},
};

// A player list's names: the identities that are set, in order.
s32 names_of(const Personal_id* const* ids, s32 count, u8 (*names)[6]) {
    s32 n = 0;
    for (s32 i = 0; i < count; i++) {
        // Unset identities are skipped and the names packed together, so the first n entries are
        // filled without gaps. With a null names the call merely counts.
        if (mPr_NullCheckPersonalID(ids[i])) continue;
        if (names != nullptr) std::memcpy(names[n], ids[i]->player_name, PLAYER_NAME_LEN);
        n++;
    }
    return n;
}

// One name at random from a list (none when it is empty).
void random_name_str(s32 n, s32 (*count)(u8 (*)[6])) {
    u8 names[PLAYER_NUM][6];
    const s32 k = count(names);
    // An empty list leaves string n as it was.
    if (k <= 0) return;
    // With three names a draw of 0.7 gives 2.1, hence the third. The clamp covers a product that
    // rounds up to k, which would index past the filled names.
    s32 i = (s32)(fqrand() * (f32)k);
    if (i >= k) i = k - 1;
    set_name_str(n, names[i]);
}

}  // namespace

// ---- the passenger's looks ----

s32 aNM2_is_masked(Actor* actor) {
    const Mask_npc* m = mc(actor)->npc.mask_npc;
    // A passenger without mask data counts as unmasked, the same as one whose mask data names the
    // guide's look.
    return m != nullptr && m->animal_id != aNM2_GUIDE_LOOK_ID ? 1 : 0;
}

void aNM2_setupAction(Actor* actor, Game_play* play, s32 action) {
    // A number outside the table is ignored and the current action goes on.
    if (action < 0 || action >= aNM2_ACT_NUM) return;
    Npc_Mask_Cat2* c = mc(actor);
    const Action& a = kActions[action];
    c->action_no = action;
    c->action_process = a.process;
    const Npc_clip* clip = aNS_clip();
    if (clip != nullptr && clip->Animation_init != nullptr) clip->Animation_init(actor, a.anime, a.flag);
    // The init comes last, so it can overrule what the animation's start has set, and so that it
    // already sees the new action number. An action set from a process first runs its own process
    // on the next frame.
    if (a.init != nullptr) a.init(actor, play);
}

// ---- construction, destruction and the frame ----

void aNM2_actor_ct(Actor* actor, Game_play* play) {
    static const Npc_ct_data ct = {aNM2_actor_move, aNM2_actor_draw, 0, nullptr, nullptr, nullptr, 0};
    // When the common construction fails nothing else is touched: no sound is started and no mask
    // is wiped.
    if (!aNS_actor_ct(actor, play, &ct, nullptr, false)) return;
    Npc_Mask_Cat2* c = mc(actor);
    c->npc.condition_flags = 0x3FF;
    c->camera_blend_count = aNGD_camera::kBlendFrames;
    c->camera_index = 0;
    c->npc.eye_height = 30.0f;
    c->bounce_phase = 1;
    c->npc.greeting_timer = -1;
    // The search may find no door; door_request then does nothing and she walks in all the same.
    c->train_door = Actor_info_fgName_search(&play->actor_info, aTRD_ITEM, ACTOR_PART_BG);
    actor->shape_info.shadow_on = 1;
    Actor* player = get_player_actor_withoutCheck(play);
    mPlib_request_main_demo_wait_type1(play, 0, nullptr);
    if (player != nullptr) player->flags |= 0x80;
    s32 first;
    if (aNM2_is_masked(actor)) {
        // On the back deck, out of sight until she walks in.
        first = aNM2_ACT_ANNOUNCE_START_WAIT;
        face(actor, 0x4000, 0x4000);
        actor->world.position.x = 100.0f;
        actor->world.position.z = 48.0f;
        // Every ride of hers starts a fresh mask.
        mMC_mask_cat_init();
        mMC_set_time();
        // 0xFF in every byte is what aNM2_chk_mask_texture takes for blank, so this fill is what
        // makes the drawing be asked for.
        std::memset(mask_cat().mask_texture, 0xFF, sizeof mask_cat().mask_texture);
        mask_cat().mask_palette = 15;
    } else {
        first = aNM2_ACT_ANNOUNCE_START_WAIT2;
        face(actor, (s16)0x8000, 0);
        actor->world.position.z = 130.0f;
        // She is seen from the start, whereas the masked cat is shown by walk_deck_init.
        show(c);
    }
    // Comes after the placing, since it starts the first animation and runs its init on the
    // finished actor.
    aNM2_setupAction(actor, play, first);
    sAdo_SysLevStart(kRunningSound);
    common_data.room_light_on = 0;
    sAdo_TrgSeEcho(1);
    sAdo_LevSeEcho(1);
}

void aNM2_actor_dt(Actor* actor, Game_play* play) {
    Npc_Mask_Cat2* c = mc(actor);
    // Actions lend her other ids, so her own has to be back before the common destruction sees the
    // actor.
    c->npc.name_id = aNM2_NPC_ID;
    if (c->conductor != nullptr) {
        // The conductor may outlive her, so his link to her is cut along with hers to him.
        c->conductor->parent = nullptr;
        c->conductor = nullptr;
    }
    aNS_actor_dt(actor, play);
    common_data.profile_no_a = aROD_PROFILE_ID;
    sAdo_SysLevStop(kRunningSound);
}

void aNM2_actor_init(Actor* actor, Game_play* play) { aNS_actor_init(actor, play); }
void aNM2_actor_save(Actor* actor, Game_play* play) { aNS_actor_save(actor, play); }
void aNM2_actor_draw(Actor* actor, Game_play* play) { aNS_actor_draw(actor, play); }

void aNM2_actor_move(Actor* actor, Game_play* play) {
    const Npc_clip* clip = aNS_clip();
    if (clip == nullptr || clip->actor_move_show_before == nullptr || clip->actor_move_show_after == nullptr) return;
    Npc_Mask_Cat2* c = mc(actor);
    clip->actor_move_show_before(actor, play);
    // The order matters: the talk's part runs before the action, which may end or change the
    // talk's state, and the camera follows after the movement so that it uses this frame's place.
    if (demo_runs(actor) && clip->talk_demo_proc != nullptr) clip->talk_demo_proc(actor);
    if (c->action_process != nullptr) c->action_process(actor, play);
    clip->actor_move_show_after(actor, play);
    aNM2_set_camera(actor, play);
    aNM2_set_camera_eyes(actor);
    aNM2_make_shasho(actor, play);
    Actor* player = get_player_actor_withoutCheck(play);
    if (player != nullptr) mSC_change_player_freeze(player, &play->game);
}

// ---- camera, look-ahead and the conductor ----

void aNM2_calc_camera(Npc_Mask_Cat2* c, s32 speak, f32 ground, xyz_t* center, xyz_t* eye) {
    // The announcements speak too, but the view stays on the carriage until
    // she talks at her seat.
    aNGD_carriage_camera<false>(c, c->action_no > 13 && speak, ground, center, eye);
}

void aNM2_set_camera(Actor* actor, Game_play* play) {
    // The view's rule is passed along as a callback, so aNM2_calc_camera decides when speech moves
    // the camera to the seat.
    aNGD_carriage_set_camera(mc(actor), play, demo_runs(actor), aNM2_calc_camera);
}

void aNM2_set_camera_eyes(Actor* actor) { aNGD_carriage_look_ahead(mc(actor), actor->eye.position.y); }

void aNM2_make_shasho(Actor* actor, Game_play* play) {
    Npc_Mask_Cat2* c = mc(actor);
    // The wait stands still while a conductor is linked and before she has sat down, so it
    // measures the time without him.
    if (c->conductor != nullptr || c->action_no <= aNM2_ACT_SITDOWN) return;
    if (c->conductor_wait > 0) {
        c->conductor_wait--;
        return;
    }
    const Npc_clip* clip = aNS_clip();
    if (clip == nullptr || clip->setupActor_proc == nullptr) return;
    // If he cannot be placed the wait is still 0, so the attempt is made again on the next frame.
    if (clip->setupActor_proc(play, kConductorId, -1, -1, (s16)c->conductor_walk, -1, -1, 0, 0) != 1) return;
    Actor* conductor = Actor_info_fgName_search(&play->actor_info, kConductorId, ACTOR_PART_NPC);
    if (conductor == nullptr) return;
    conductor->parent = actor;
    conductor->world.position.y = actor->world.position.y;
    c->conductor = conductor;
    // The walk value alternates between 0 and 1, so one call and the next pass him different
    // arguments.
    c->conductor_walk ^= 1;
    c->conductor_wait = kConductorWait;
}

// ---- the trip save ----

const s32 aNM2_msg_no[9] = {13748, 13744, 13745, 13749, 13746, 13750, 13751, 13757, 13758};
// Indexed by aNM2_save_entry like the messages above, and read by save_end_wait, which takes 2
// off: 3 means forward by one action, 1 means back by one.
const s32 aNM2_next_act_idx[9] = {3, 1, 1, 1, 1, 1, 1, 1, 1};

// Sorts a save result into the index of both tables. Result 35, for example, gives 2, hence
// message 13745 and a step back for another try. Unlisted results share entry 4; the running
// result 25 must be held back by the caller, or it would count as a failure.
s32 aNM2_save_entry(s32 result) {
    switch (result) {
    case 0: return 0;
    case 22: case 34: return 1;
    case 12: case 35: case 36: case 41: return 2;
    case 7: return 3;
    case 46: case 50: return 5;
    case 37: return 6;
    case 2: case 4: return 7;
    case 51: return 8;
    default: return 4;
    }
}

void aNM2_set_next_village_map(void) {
    common_data.map_owned = aNPS2_map_usable(mLd_PlayerManKindCheck() ? aNPS2_START_VISITOR : aNPS2_START_HOME);
}

// ---- strings and names ----

s32 aNM2_chk_mask_texture(void) {
    // One byte other than 0xFF is enough to count as drawn, so a face painted wholly in that value
    // still reads as blank.
    for (u8 b : mask_cat().mask_texture) {
        if (b != 0xFF) return 1;
    }
    return 0;
}

void aNM2_set_slot_no_str(s32 slot, s32 n) {
    u8 buf[kStrLen];
    mString_Load_StringFromRom(buf, kStrLen, slot == 1 ? 1742 : 1741);
    mMsg_Set_free_str(window(), n, buf, mMsg_Get_Length_String(buf, kStrLen));
}

void aNM2_set_media_str(s32 k, s32 n) {
    u8 buf[kStrLen];
    mString_Load_StringFromRom(buf, kStrLen, k == 1 ? 1879 : 1878);
    mMsg_Set_free_str(window(), n, buf, mMsg_Get_Length_String(buf, kStrLen));
}

s32 aNM2_count_player_num_nextland(u8 (*names)[6]) {
    const Personal_id* ids[PLAYER_NUM];
    for (s32 i = 0; i < PLAYER_NUM; i++) ids[i] = &Save_Get(private_info)[i].personal_id;
    return names_of(ids, PLAYER_NUM, names);
}

s32 aNM2_count_player_num_beforeland(u8 (*names)[6]) {
    const Personal_id* ids[PLAYER_NUM];
    for (s32 i = 0; i < PLAYER_NUM; i++) ids[i] = &common_data.land_left.residents[i];
    return names_of(ids, PLAYER_NUM, names);
}

void aNM2_set_free_str(void) {
    // Fills strings 0 to 4 from the town now loaded, the town left behind and the player's own
    // record. An empty list or a missing player leaves its string unchanged.
    random_name_str(0, aNM2_count_player_num_nextland);
    mMsg_Set_free_str(window(), 1, Save_Get(land_name), mMsg_Get_Length_String(Save_Get(land_name), LAND_NAME_LEN));
    mMsg_Set_free_str(window(), 2, common_data.land_left.land_name,
                      mMsg_Get_Length_String(common_data.land_left.land_name, LAND_NAME_LEN));
    const Private_info* p = now_private();
    if (p != nullptr)
        mMsg_Set_free_str(window(), 3, p->personal_id.land_name,
                          mMsg_Get_Length_String(p->personal_id.land_name, LAND_NAME_LEN));
    random_name_str(4, aNM2_count_player_num_beforeland);
}

s32 aNM2_GetBeforePrivateIdx(const Private_info* priv) {
    // An unset identity is turned away first, so it is not compared with resident places that may
    // themselves be empty.
    if (priv == nullptr || mPr_NullCheckPersonalID(&priv->personal_id)) return -1;
    for (s32 i = 0; i < PLAYER_NUM; i++) {
        if (mPr_CheckCmpPersonalID(&common_data.land_left.residents[i], &priv->personal_id)) return i;
    }
    return -1;
}

s32 aNM2_get_msg_no_mishiranuneko_talk_start(void) {
    const Private_info* p = now_private();
    // The order decides: a player who lived in the town left behind gets that message even when
    // also found among this town's players.
    if (aNM2_GetBeforePrivateIdx(p) != -1) return aNM2_MSG_GUIDE_FROM_LAND;
    if (p != nullptr && mPr_GetPrivateIdx(&p->personal_id) != -1) return aNM2_MSG_GUIDE_RESIDENT;
    return aNM2_MSG_GUIDE_OTHER;
}

// ---- talk set-ups ----

void aNM2_set_talk_info_announce_start_wait(Actor* actor) {
    mMsg_Set_free_str(window(), 1, Save_Get(land_name), mMsg_Get_Length_String(Save_Get(land_name), LAND_NAME_LEN));
    aNM2_set_media_str(mCD_movingInfo_get() == 2 ? 1 : 0, 6);
    s32 slot = mCD_GetThisLandSlotNo();
    // Slot is 0 or 1 after this line: the slot the card reports, else the remembered one, else 0.
    // That lets 1 - slot name the other; for slot 1 string 3 gets text 1742 and string 5 gets
    // 1741.
    if (slot != 0 && slot != 1) slot = common_data.land_slot == 0 || common_data.land_slot == 1 ? common_data.land_slot : 0;
    aNM2_set_slot_no_str(slot, 3);
    aNM2_set_slot_no_str(1 - slot, 5);
    aNS_set_talk_msg(actor, aNM2_MSG_ANNOUNCE);
    mDemo_Set_talk_display_name(0);
    mDemo_Set_camera(1);
    mDemo_Set_talk_change_player(0);
    static const u8 kColour[4] = {175, 255, 175, 255};
    mDemo_Set_talk_window_color(kColour);
    // The carriage's loudspeaker speaks with the station master's voice.
    mc(actor)->npc.name_id = kStationMasterId;
}

namespace {
void seat_talk_info(Actor* actor) {
    mDemo_Set_camera(14);
    mDemo_Set_talk_change_player(0);
    mDemo_Set_use_zoom_sound(1);
    mc(actor)->camera_index = 1;
}
}  // namespace

void aNM2_set_talk_info_talk_start_wait(Actor* actor) {
    mMsg_Set_free_str(window(), 1, Save_Get(land_name), mMsg_Get_Length_String(Save_Get(land_name), LAND_NAME_LEN));
    Private_info* p = now_private();
    s32 msg = aNM2_MSG_FIRST_MEET;
    // The bit 0x2 in the player's state marks that they have met; the first meeting sets it, so
    // the next ride takes the other greeting. Without a player record the first greeting is used
    // and nothing is marked.
    if (p != nullptr && (p->state_flags & 0x2)) {
        msg = aNM2_MSG_MEET_AGAIN;
    } else if (p != nullptr) {
        p->state_flags |= 0x2;
    }
    aNS_set_talk_msg(actor, msg);
    seat_talk_info(actor);
}

void aNM2_set_talk_info_talk_start_wait2(Actor* actor) {
    aNM2_set_free_str();
    aNS_set_talk_msg(actor, aNM2_get_msg_no_mishiranuneko_talk_start());
    seat_talk_info(actor);
}

namespace {
void draw_none(Actor*, Game_play*) {}
}  // namespace

Actor_profile actor_profile_206 = {
    aNM2_PROFILE_ID, ACTOR_PART_NPC, 0, 0x30, aNM2_NPC_ID, 3, {}, sizeof(Npc_Mask_Cat2),
    aNM2_actor_ct,   aNM2_actor_dt,  aNM2_actor_init, draw_none, aNM2_actor_save,
};
