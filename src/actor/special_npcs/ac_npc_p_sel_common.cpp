// The option questions and the room set-up both player-selection hosts use.
#include "ac_npc_p_sel_common.h"

#include "ac_npc_special.h"

#include "camera_events/m_camera2.h"
#include "camera_events/m_demo.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "message/m_msg.h"
#include "message/m_txt.h"
#include "player/m_player.h"
#include "player/m_player_lib.h"
#include "player_records/m_soncho.h"
#include "services/m_vibctl.h"
#include "sound/s_audio.h"
#include "save/m_card_game_start.h"
#include "save/m_card_sd.h"
#include "save/m_card_work.h"
#include "sdk/os.h"

const u8 aPSel_sound_mode[3] = {0, 1, 2};
const u8 aPSel_voice_mode[3] = {0, 1, 2};

namespace {

constexpr s32 kOrderColumn = 9;

// The answer of the question shown, once given: the choice taken (0 first).
bool take_answer(s32* c) {
    // A zero in the order column means no answer yet, and then *c is left unset, so callers must
    // test the return value first.
    if (mDemo_Get_OrderValue(aNS_ORDER_NPC_ROW, kOrderColumn) == 0) return false;
    *c = mChoice_Get_ChoseNum(mChoice_Get_base_window_p());
    // Clearing the column makes an answer count once; otherwise the option would be applied again
    // on the next frame.
    mDemo_Set_OrderValue(aNS_ORDER_NPC_ROW, kOrderColumn, 0);
    return true;
}

// Answers 1 and 2 pick those options; any other the first.
s32 option_of(s32 c) { return c == 1 || c == 2 ? c : 0; }

}  // namespace

void aPSel_hold_player_and_camera(Game_play* play) {
    mPlib_request_main_demo_wait_type1(play, 0, nullptr);
    if (Actor* player = get_player_actor_withoutCheck(play)) player->flags |= ACTOR_STATE_INVISIBLE;
    Camera2_change_priority(play, 0);
    const xyz_t centre = {100.0f, 60.0f, 60.0f};
    // The eye is 150 units further along z than the point it looks at and 70 units above it.
    const xyz_t eye = {100.0f, 130.0f, 210.0f};
    Camera2_request_main_lock(play, &centre, &eye, 40.0f, 0, 100.0f, 400.0f, 5);
}

void aPSel_keep_player_held(Game_play* play) {
    if (mPlib_get_player_actor_main_index() == mPlayer_INDEX_TALK) return;
    mSC_change_player_freeze(get_player_actor_withoutCheck(play), &play->game);
}

s32 aPSel_setup_yure_option(void) {
    s32 c;
    if (!take_answer(&c)) return 0;
    if (c == 0) {
        // The saved flag is the inverse of the answer: choice 0 stores 0 for rumble on, and
        // another choice stores 1.
        Save_Set(vibration_off, 0);
        mVibctl_entry(75, 0, 1, 5, 0, 16, 45, 0.0f);  // one test rumble
    } else {
        Save_Set(vibration_off, 1);
    }
    return 1;
}

s32 aPSel_setup_sound_option(void) {
    s32 c;
    if (!take_answer(&c)) return 0;
    const s32 o = option_of(c);
    // The console knows two output modes, so the three options fold into them: option 1 gives 0,
    // which is mono, and options 0 and 2 give 1, which is stereo. The saved option keeps all three
    // apart.
    OSSetSoundMode(aPSel_sound_mode[o] != 1 ? 1 : 0);
    Save_Set(sound_option, aPSel_sound_mode[o]);
    sAdo_SetOutMode(aPSel_sound_mode[o]);
    return 1;
}

s32 aPSel_setup_voice_option(void) {
    s32 c;
    if (!take_answer(&c)) return 0;
    const s32 o = option_of(c);
    Save_Set(voice_option, aPSel_voice_mode[o]);
    sAdo_SetVoiceMode(aPSel_voice_mode[o]);
    mMsg_sound_spec_change_voice_force(mMsg_Get_base_window_p());
    return 1;
}

s32 aPSel_apply_kanji_answer(s32 c) {
    // Only the six listed answers name a level; a stray one keeps it.
    if (c < 0 || c > 5) return 0;
    // Answer 0 gives level 5 and answer 5 gives level 0.
    mFont_kanji_override_level = 5 - c;
    return 1;
}

void aPSel_guitar_move(Npc_actor* npc) {
    // These values hold for other animations and for a staff roll state of 4: the animation then
    // runs by itself at half speed.
    f32 speed = 0.5f;
    u8 arm_on = 1;
    if (npc->anime_no == aPSel_GUITAR_ANIME) {
        Na_staff_roll_info info{};
        sAdos_GetStaffRollInfo(&info);
        if (info.state != 4) {
            // 64 frames of strumming a bar.
            npc->body_skeleton.frame_ctrl.current = 1.0f + 64.0f * static_cast<f32>(info.fraction);
            speed = 0.0f;
            arm_on = 0;
        }
    }
    npc->anime_speed = speed;
    npc->body_skeleton.frame_ctrl.speed = speed;
    sAdos_MRWB_ARM(arm_on);
}

void aPSel_guitar_idle(s32* idle_count, s32 anime_no) {
    if (mMsg_Check_MainNormal(mMsg_Get_base_window_p()) || mChoice_check_main_normal(mChoice_Get_base_window_p())) {
        // Stops at the maximum, so the equality test below stays true for as long as the wait
        // lasts.
        if (*idle_count < aPSel_IDLE_MAX) (*idle_count)++;
    } else {
        *idle_count = 0;
    }
    // An order that has not been taken yet must not be overwritten.
    if (mDemo_Get_OrderValue(aNS_ORDER_NPC_ROW, 0) != 0) return;
    // The animation number is tested too, so the guitar is not ordered again while he plays it,
    // nor put down when he does not hold it.
    if (*idle_count == aPSel_IDLE_MAX && anime_no != aPSel_GUITAR_ANIME)
        mDemo_Set_OrderValue(aNS_ORDER_NPC_ROW, 0, aPSel_ORDER_GUITAR);
    else if (*idle_count < aPSel_IDLE_MAX && anime_no == aPSel_GUITAR_ANIME)
        mDemo_Set_OrderValue(aNS_ORDER_NPC_ROW, 0, aPSel_ORDER_PUT_DOWN);
}

s32 mCD_EraseLand_bg(s32* out_slot);

namespace {
// The entries are matched to aPSel_layer by position. Several neighbours have the same signature,
// so the compiler would not notice two of them swapped.
const aPSel_layer real_layers = {
    mCD_InitGameStart_bg,         mCD_EraseLand_bg,          mCD_SaveErasePlayer_bg,   mCD_ErasePassportFile_bg,
    mCD_CheckPassportFile,        mCD_CheckBrokenPassportFile, mCD_GetPlayerNum,        mCD_GetCardPrivateNameCopy,
    mCD_CheckCardPlayerNative,    mCD_SaveLand_sdcard_bg,    mCD_SaveLand_sdcard_pileup_bg, mCD_abandonment_SDmura,
    mCD_SD_repayment_SDmura,      mCD_SD_CheckReten_SDmura,  mCsd_sd_format_start,     mCsd_sd_format_wait,
    mSD_mura_remove_all,          mSD_tiff_remove_all,       mSD_mura_named_remove, mSD_mura_nextname_get,
    mSD_tiff_nextnumber_get,      mSD_mura_make_directory,
};
}  // namespace

// A changeable copy; the constant table stays as it is, so aPSel_reset_steps can restore it.
aPSel_layer aPSel_steps = real_layers;

void aPSel_reset_steps(void) { aPSel_steps = real_layers; }
