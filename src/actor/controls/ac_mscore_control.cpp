// The town-tune board's control actor (see ac_mscore_control.h): thirteen
// states, one state function a frame, over the talk window, the talk demo,
// the submenu and the handheld link.
#include "actor/controls/ac_mscore_control.h"

#include "camera_events/m_demo.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "links/m_scanla.h"
#include "links/m_vnthbx.h"
#include "message/m_msg.h"
#include "pc_main.h"
#include "player/m_player.h"
#include "player/m_player_lib.h"
#include "player_records/m_private.h"
#include "sound/s_audio.h"
#include "submenu/m_submenu.h"
#include "villagers/m_town_tune.h"

#include <cstdint>
#include "player_records/m_private_types.h"

namespace {

constexpr s32 kScoreKind = mSM_OVL_MSCORE;
// The value found in the submenu's hand_over_kind when the closed score asks for the handheld
// link.
constexpr u8 kLinkRequest = 15;
constexpr s32 kOrderRow = 4, kOrderCol = 9;
constexpr u8 kTransferSound = 71;
// Only the wait before sending the application has this limit. The counter goes up before the
// test, so the 61st unsuccessful try gives up.
constexpr s32 kProgramConnectFrames = 60;
constexpr u16 kFacing = 0x8000;
constexpr s32 kFacingSpan = 0x1FFF;

// Outcome of sending the application: 0 success, 1 failure.
const s32 next_msg_num[2] = {aMSC_MSG_SENT, aMSC_MSG_SEND_FAILED};
// Runs parallel to next_msg_num, with one outcome index picking from both: success goes on to
// offer a card read, failure lets the talk end.
const s32 next_act_idx[2] = {aMSC_SELECT_READ_DATA_OR_NOT, aMSC_TALK_END_WAIT};

Msg_window* win() { return mMsg_Get_base_window_p(); }

// The low 32 bits of the actor's address serve as its owner mark. It is only good for comparing
// and must not be turned back into a pointer.
s32 owner_label(MScore_Control_Actor* a) {
    return static_cast<s32>(static_cast<u32>(reinterpret_cast<uintptr_t>(a)));
}

// Takes the shutter label only when it may be changed, but resets the link's state in either case.
void aMSC_InitVar(MScore_Control_Actor* a, Game_play* play) {
    if (mSM_CheckAbleChange_unable_shutter_label(play, owner_label(a))) {
        mSM_Set_unable_shutter_label(play, owner_label(a));
    }
    mVnthbx_InitVar();
}

// Counterpart of aMSC_InitVar. The label goes back to 0 only if this actor holds it, so another
// owner's label stays in place.
void aMSC_EndComm(MScore_Control_Actor* a, Game_play* play) {
    if (mSM_CheckOwner_unable_shutter_label(play, owner_label(a))) mSM_Set_unable_shutter_label(play, 0);
    mVnthbx_EndComm();
}

void aMSC_set_force_talk_info_talk_request(Actor*) {
    mDemo_Set_msg_num(aMSC_MSG_OFFER);
    mDemo_Set_talk_turn(0);
    mDemo_Set_camera(1);
    mDemo_Set_talk_display_name(0);
}

// The window goes on at once with the message, its held continue released.
void continue_with(s32 msg) {
    pc_log("[PC] tune link: message %d\n", msg);
    mMsg_Set_continue_msg_num(win(), msg);
    mMsg_Unset_LockContinue(win());
    mMsg_Set_ForceNext(win());
}

// The choice at the talk's order point, or -1 while it has not come.
s32 ordered_choice() {
    // Both conditions have to hold: the talk has set its order value, and the window has reached
    // its normal continue. Until then the choice number is not read.
    if (mDemo_Get_OrderValue(kOrderRow, kOrderCol) == 0 || !mMsg_Check_MainNormalContinue(win())) return -1;
    return mChoice_Get_ChoseNum(mChoice_Get_base_window_p());
}

// Has to follow each answer that is acted on, or the next state would take the same order point
// for a new one.
void clear_order() { mDemo_Set_OrderValue(kOrderRow, kOrderCol, 0); }

void cancel_continue() {
    mMsg_Set_CancelNormalContinue(win());
    mMsg_Unset_LockContinue(win());
}

// a->tune must be filled beforehand; its notes go to the menu as one 64-bit value. The A press is
// used up here so that it cannot count a second time.
void open_score(MScore_Control_Actor* a, Game_play* play, Player_actor* player) {
    u64 tune = 0;
    mMld_TransformMelodyData_u8_2_u64(&tune, a->tune);
    mSM_open_submenu_new2(&play->submenu, kScoreKind, 0, 0, a, tune);
    player->a_pressed = 0;
    player->a_consumed = 1;
}

// ---- states -----------------------------------------------------------------------------

void aMSC_menu_open_wait(MScore_Control_Actor* a, Game_play* play) {
    Player_actor* player = Player_actor_get(play);
    if (player == nullptr || player->a_pressed != 1) return;
    const Submenu& sm = play->submenu;
    if (common_data.reset_scold_flag != 0 || sm.open_lock != 0 || sm.reopen_wait != 0) return;
    if (!mPlib_able_submenu_type1(play)) return;
    if (!aMSC_faces_board(player->actor.shape_info.rot.y, player->forward_item)) return;
    mMld_GetMelody(a->tune);
    open_score(a, play, player);
    pc_log("[PC] tune link: score opened\n");
    aMSC_setupAction(a, aMSC_MENU_CLOSE_WAIT);
}

void aMSC_menu_close_wait(MScore_Control_Actor* a, Game_play* play) {
    Submenu& sm = play->submenu;
    // Closed: no menu open and none requested.
    if (sm.open_flag != 0 || sm.menu_kind != 0) return;
    // Cleared as soon as it is seen, otherwise the next plain closing of the score would start the
    // talk again.
    if (sm.hand_over_kind == kLinkRequest) {
        sm.hand_over_kind = 0;
        aMSC_setupAction(a, aMSC_REQUEST_FORCE_TALK);
    } else {
        aMSC_setupAction(a, aMSC_MENU_OPEN_WAIT);
    }
}

// Repeats the request every frame until the speak demo belongs to this actor, then makes it
// listenable once and moves on.
void aMSC_request_force_talk(MScore_Control_Actor* a, Game_play*) {
    if (mDemo_Check(mDemo_TYPE_SPEAK, &a->actor) && !mDemo_Check_ListenAble()) {
        mDemo_Set_ListenAble();
        pc_log("[PC] tune link: talk %d\n", aMSC_MSG_OFFER);
        aMSC_setupAction(a, aMSC_SELECT_READ_PRG_OR_DATA);
    } else {
        mDemo_Request(mDemo_TYPE_SPEAK, &a->actor, aMSC_set_force_talk_info_talk_request);
    }
}

void aMSC_select_read_prg_or_data(MScore_Control_Actor* a, Game_play*) {
    const s32 choice = ordered_choice();
    if (choice < 0) return;
    clear_order();
    // Choice 0 leads to reading a card, 1 to sending the application, and anything higher ends the
    // talk.
    if (choice == 0) {
        aMSC_setupAction(a, aMSC_CHECK_CONNECT_HBY_D_START_WAIT);
    } else if (choice == 1) {
        aMSC_setupAction(a, aMSC_CHECK_CONNECT_HBY_P_START_WAIT);
    } else {
        cancel_continue();
        aMSC_setupAction(a, aMSC_TALK_END_WAIT);
    }
}

// Here the choice's number does not matter, only that the talk has reached its order point again.
// The old link is ended before a new one is set up, and the window stays locked until an outcome
// releases it.
void start_wait(MScore_Control_Actor* a, Game_play* play, s32 next) {
    if (ordered_choice() < 0) return;
    clear_order();
    aMSC_EndComm(a, play);
    aMSC_InitVar(a, play);
    a->frame_counter = 0;
    mMsg_Set_LockContinue(win());
    aMSC_setupAction(a, next);
}

void aMSC_check_connect_hby_d_start_wait(MScore_Control_Actor* a, Game_play* play) {
    start_wait(a, play, aMSC_CHECK_CONNECT_HBY_D_END_WAIT);
}

void aMSC_check_connect_hby_p_start_wait(MScore_Control_Actor* a, Game_play* play) {
    start_wait(a, play, aMSC_CHECK_CONNECT_HBY_P_END_WAIT);
}

void no_handheld(MScore_Control_Actor* a, Game_play* play) {
    mMsg_Set_continue_msg_num(win(), aMSC_MSG_NO_HANDHELD);
    mMsg_Unset_LockContinue(win());
    aMSC_EndComm(a, play);
    aMSC_setupAction(a, aMSC_TALK_END_WAIT);
    mMsg_Set_ForceNext(win());
    pc_log("[PC] tune link: message %d\n", aMSC_MSG_NO_HANDHELD);
}

// Starts the transfer sound, which the read or send state must stop on every final result.
void connected(MScore_Control_Actor* a, Game_play* play, s32 next) {
    aMSC_InitVar(a, play);
    sAdo_SysLevStart(kTransferSound);
    aMSC_setupAction(a, next);
}

// Has no frame limit: any answer other than 1 or -1 keeps waiting.
void aMSC_check_connect_hby_d_end_wait(MScore_Control_Actor* a, Game_play* play) {
    const s32 r = mVnthbx_ConnectEnabled();
    a->frame_counter++;
    if (r == 1) connected(a, play, aMSC_READ_DATA);
    else if (r == -1) no_handheld(a, play);
}

void aMSC_check_connect_hby_p_end_wait(MScore_Control_Actor* a, Game_play* play) {
    const s32 r = mVnthbx_ConnectEnabled();
    a->frame_counter++;
    // An answer of -1 does not end this wait, unlike the card path; only the frame limit does. A
    // connection is tested first, so it still wins on the last frame.
    if (r == 1) connected(a, play, aMSC_SEND_PRG);
    else if (a->frame_counter > kProgramConnectFrames) no_handheld(a, play);
}

void aMSC_read_data(MScore_Control_Actor* a, Game_play* play) {
    const s32 r = mVnthbx_Read(a->card, aMSC_CARD_SIZE, 1);
    // 9 means the read is still running, so the link and the sound are left alone. Of the other
    // results only 1 is a success.
    if (r == 9) return;
    aMSC_EndComm(a, play);
    sAdo_SysLevStop(kTransferSound);
    if (r != 1) {
        continue_with(aMSC_MSG_READ_FAILED);
        aMSC_setupAction(a, aMSC_TALK_END_WAIT);
        return;
    }
    mMld_SetSaveMelody(a->card);
    const u8 song = a->card[16];
    if (song != aMSC_NO_SONG) {
        // Song 1 sets bit 0 and song 16 sets bit 15; the mask keeps the shift within the 16 bits.
        const u16 bit = static_cast<u16>(1u << ((song - 1) & 15));
        Save_Get(music_live_offer) |= bit;
        for (Private_info& p : Save_Get(private_info)) {
            // Slots without a registered player are skipped. The OR keeps songs released earlier.
            if (!mPr_NullCheckPersonalID(&p.personal_id)) p.music_live_version |= bit;
        }
    }
    pc_log("[PC] tune link: card read, song %d\n", song);
    cancel_continue();
    mMsg_Set_ForceNext(win());
    mDemo_Set_talk_return_demo_wait(1);
    aMSC_setupAction(a, aMSC_FORCE_MENU_OPEN_WAIT);
}

void aMSC_send_prg(MScore_Control_Actor* a, Game_play* play) {
    const s32 r = mVnthbx_send_scnAppri(mEA_dl_scanla_program_p(), mEA_dl_scanla_program_size());
    s32 idx;
    // 0 is sent, 1 and 2 are failures, and any other answer leaves the state as it is to ask again
    // next frame.
    if (r == 0) idx = 0;
    else if (r == 1 || r == 2) idx = 1;
    else return;
    aMSC_EndComm(a, play);
    sAdo_SysLevStop(kTransferSound);
    continue_with(next_msg_num[idx]);
    aMSC_setupAction(a, next_act_idx[idx]);
}

void aMSC_select_read_data_or_not(MScore_Control_Actor* a, Game_play*) {
    const s32 choice = ordered_choice();
    // While no answer has come the choice is -1 and neither branch runs. The window needs no
    // unlocking here, since continue_with released it on the way in.
    if (choice == 0) {
        clear_order();
        aMSC_setupAction(a, aMSC_CHECK_CONNECT_HBY_D_START_WAIT);
    } else if (choice == 1) {
        clear_order();
        mMsg_Set_CancelNormalContinue(win());
        aMSC_setupAction(a, aMSC_TALK_END_WAIT);
    }
}

void aMSC_force_menu_open_wait(MScore_Control_Actor* a, Game_play* play) {
    // The score may open only after the talk has ended. From there it closes through the same
    // state as after an A press, so the link can be asked for again.
    if (mDemo_Check(mDemo_TYPE_SPEAK, &a->actor)) return;
    Player_actor* player = Player_actor_get(play);
    if (player == nullptr) return;
    open_score(a, play, player);
    aMSC_setupAction(a, aMSC_MENU_CLOSE_WAIT);
    mPlib_request_main_wait_type3(play);
}

void aMSC_talk_end_wait(MScore_Control_Actor* a, Game_play*) {
    if (!mDemo_Check(mDemo_TYPE_SPEAK, &a->actor)) aMSC_setupAction(a, aMSC_MENU_OPEN_WAIT);
}

// Indexed by the state number, so the order must match the enum in the header; a new state needs
// its entry at the same position in both.
const aMSC_PROC process[aMSC_STATE_NUM] = {
    aMSC_menu_open_wait,
    aMSC_menu_close_wait,
    aMSC_request_force_talk,
    aMSC_select_read_prg_or_data,
    aMSC_check_connect_hby_d_start_wait,
    aMSC_check_connect_hby_d_end_wait,
    aMSC_read_data,
    aMSC_check_connect_hby_p_start_wait,
    aMSC_check_connect_hby_p_end_wait,
    aMSC_send_prg,
    aMSC_select_read_data_or_not,
    aMSC_force_menu_open_wait,
    aMSC_talk_end_wait,
};

// The cast relies on Actor being the first member of MScore_Control_Actor.
MScore_Control_Actor* of(Actor* actor) { return reinterpret_cast<MScore_Control_Actor*>(actor); }

void aMSC_actor_ct(Actor* actor, Game_play*) { aMSC_setupAction(of(actor), aMSC_MENU_OPEN_WAIT); }

void aMSC_actor_dt(Actor*, Game_play*) {}

void aMSC_actor_move(Actor* actor, Game_play* play) {
    MScore_Control_Actor* a = of(actor);
    if (a->state_proc != nullptr) a->state_proc(a, play);
}

void aMSC_actor_draw(Actor*, Game_play*) {}

}  // namespace

// Only stores the new state; its function first runs on the next frame's move. A number outside
// the table is ignored and the current state goes on.
void aMSC_setupAction(MScore_Control_Actor* a, s32 state) {
    if (state < 0 || state >= aMSC_STATE_NUM) return;
    a->state_proc = process[state];
    a->state = state;
}

bool aMSC_faces_board(s16 facing, u16 item_ahead) {
    // The signed 16-bit difference handles the wrap of the angle: 0x6001 gives -0x1FFF and 0x9FFF
    // gives 0x1FFF, both accepted, while 0x6000 gives -0x2000 and is refused.
    const s32 off = static_cast<s16>(static_cast<u16>(facing) - kFacing);
    return off >= -kFacingSpan && off <= kFacingSpan && (item_ahead == 14 || item_ahead == 15);
}

Actor_profile actor_profile_240 = {
    aMSC_PROFILE_ID, ACTOR_PART_CONTROL, 0, 0x30, 0, 3, {}, sizeof(MScore_Control_Actor),
    aMSC_actor_ct,   aMSC_actor_dt,      aMSC_actor_move, aMSC_actor_draw, nullptr,
};
// A second symbol for the same object, not a copy. The alias names its target as a string, so
// renaming the profile means changing it here too.
extern Actor_profile Mscore_Control_Profile __attribute__((alias("actor_profile_240")));
