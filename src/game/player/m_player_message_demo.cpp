// The player's own message demos: standing still while a message tells of a
// paid-off debt or finished first job, of an 8-bit game that failed to run,
// or of a golden tool received. The first 42 frames only show the animation;
// then the message demo is asked for, and the message of a payment or a tool
// cannot be closed before the animation has played out.
#include "m_player.h"
#include "services/m_lib.h"
#include "m_player_lib.h"

#include "camera_events/m_demo.h"
#include "frame/m_common_data.h"
#include "message/m_msg.h"
#include "player_records/m_private.h"
#include "sound/m_bgm_pscomp.h"
#include "player_records/m_private_types.h"

namespace {

// The two present poses are played once and report their end, which the locked messages wait for;
// the wait pose goes through the repeating set-up instead.
constexpr s32 kAnimeWait = 0;
constexpr s32 kAnimePresent = 128;
constexpr s32 kAnimePresentBalloon = 130;
// The timer starts at 0 and gains 1 per call, so calls 1 to 42 return early and call 43 is the
// first to ask for the demo.
constexpr f32 kShowFrames = 42.0f;
constexpr f32 kGoldenAxeWait = 320.0f;
constexpr u16 kFanfareFade = 360;
constexpr s32 kMessageDemo = mDemo_TYPE_REPORT;
const u8 kGreenWindow[4] = {185, 245, 80, 255};
const u8 kYellowWindow[4] = {255, 255, 20, 255};

// Running data: the frames shown so far, the message's progress, the tool.
struct Message_demo {
    f32 timer;
    // Starts at 0 (asking) and goes to 1 while the message runs. What follows depends on the
    // control: the locked one uses 2 for waiting on the close and 3 for done, the open one uses 2
    // for done.
    s32 state;
    s32 tool;
    s32 requested;  // the demo was queued in an earlier frame
};
// The struct is laid over the raw bytes of the player's running data, so a new field must still
// fit there. The set-ups below clear it before use, because the bytes may hold what another state
// left.
static_assert(sizeof(Message_demo) <= sizeof(Player_main_data), "fits the running data");

Message_demo& data(Player_actor* player) { return *reinterpret_cast<Message_demo*>(player->main_data.bytes); }

// The tool number arrives unchecked in the request. This test guards the fanfare lookup and the
// bit shift in the settle step; message choice has its own default.
bool tool_known(s32 tool) { return tool >= 0 && tool <= 3; }

// Worked out from payment_kind at set-up and again at settle, so the kind must stay unchanged in
// between or the wrong fanfare would be deleted.
u16 payment_fanfare() { return common_data.payment_kind == 1 ? 73 : 74; }

s32 payment_message() {
    switch (common_data.payment_kind) {
    case 1: {
        // Without a current player record the answer is 6070, the same as for a record whose
        // converted is not 1.
        const Private_info* priv = common_data.now_private;
        return priv != nullptr && priv->converted == 1 ? 6061 : 6070;
    }
    case 2: return 6071;
    case 3: return 6064;
    default: return 6065;
    }
}

// The messages do not follow the tool order: 0, 1, 2 give 12399, 12397, 12398. Tool 3 and any
// unknown number share 12400.
s32 golden_message(s32 tool) {
    switch (tool) {
    case 0: return 12399;
    case 1: return 12397;
    case 2: return 12398;
    default: return 12400;
    }
}

// Asks for the message demo until it runs. A demo queued while none ran
// starts before the player's next frame: when it is not running then, its
// message could not be shown and it ended at once; asking again would hold the
// player here for good, so the message counts as over.
// Returns the next state: `running` once it runs, `over` when it came and went.
s32 ask_demo(Player_actor* player, Message_demo& d, void (*setup)(Actor*), s32 stay, s32 running, s32 over) {
    // This test has to come before the one on requested, which stays set once the demo has been
    // queued. In the other order a demo that had just started would be reported as over.
    if (mDemo_Check(kMessageDemo, &player->actor)) return running;
    if (d.requested) return over;
    // The flag is set only when the request was accepted and no demo was active. While another
    // demo is active it stays 0, so the request is simply made again next frame.
    if (mDemo_Request(kMessageDemo, &player->actor, setup) && !mDemo_CheckDemo()) d.requested = 1;
    return stay;
}

// Payment and golden tools: true once the message has been shown and closed.
bool locked_message_control(Player_actor* player, void (*setup)(Actor*), s32 ended) {
    // The states run 0, 1, 2, 3, or jump from 0 to 3 when the demo came and went. Each change
    // returns false, so true is first returned on the call after state 3 is reached, and again on
    // later calls, which lets the caller repeat its request until it is taken.
    Message_demo& d = data(player);
    if (d.timer < kShowFrames) {
        d.timer += 1.0f;
        return false;
    }
    switch (d.state) {
    case 0: d.state = ask_demo(player, d, setup, 0, 1, 3); return false;
    case 1:
        // The lock set by message_setup is released here. If the animation finished before the
        // message appeared, ended is already true and the lock goes on the first call in state 1.
        if (ended) {
            mMsg_Unset_LockContinue(mMsg_Get_base_window_p());
            d.state = 2;
        }
        return false;
    case 2:
        // Unlocking only permits the player to close the window; the demo keeps running until that
        // is done, so its end is what counts.
        if (!mDemo_Check(kMessageDemo, &player->actor)) d.state = 3;
        return false;
    default: return true;
    }
}

// The failed game's message: no lock, so it may be closed at once.
bool open_message_control(Player_actor* player, void (*setup)(Actor*)) {
    // Same course as the locked control without the unlocking step, so state 2 already means done
    // and is also what ask_demo is given for a demo that came and went.
    Message_demo& d = data(player);
    if (d.timer < kShowFrames) {
        d.timer += 1.0f;
        return false;
    }
    switch (d.state) {
    case 0: d.state = ask_demo(player, d, setup, 0, 1, 2); return false;
    case 1:
        if (!mDemo_Check(kMessageDemo, &player->actor)) d.state = 2;
        return false;
    default: return true;
    }
}

// Runs from the demo's set-up callback. Camera and lock share one switch: passing true obliges the
// state to use locked_message_control, since open_message_control never takes the lock off again.
void message_setup(s32 message, bool camera_and_lock, const u8* colour) {
    mDemo_Set_msg_num(message);
    mDemo_Set_talk_display_name(0);
    if (camera_and_lock) mDemo_Set_camera(5);
    mDemo_Set_ListenAble();
    if (camera_and_lock) mMsg_Set_LockContinue(mMsg_Get_base_window_p());
    mDemo_Set_talk_window_color(colour);
    // Clears the last answer so that a choice made in an earlier message cannot be read as
    // belonging to this one.
    mChoice_Clear_ChoseNum(mChoice_Get_base_window_p());
}

// Turning to face the camera's side (angle 0) while the speed runs out.
void turn_front(Player_actor* player) {
    Actor* actor = &player->actor;
    add_calc_short_angle2(&actor->shape_info.rot.y, 0, 0.2928932f, 2500, 50);
    // The movement direction follows the drawn direction, so the remaining slide goes the way the
    // player faces.
    actor->world.angle.y = actor->shape_info.rot.y;
    Player_actor_Movement_Base_Braking_common(player, 0.32625f);
}

void face_until(Player_actor* player, s32 ended) {
    if (ended) {
        Player_actor_set_eye_pattern_normal(player);
    } else {
        Player_actor_set_tex_anime_pattern(player);
    }
}

// The priority is settled before the request because this wait is asked for with priority 1, far
// below the 31 or 45 used by other requests here.
void back_to_wait(Player_actor* player, Game_play* play) {
    Player_actor_SettleRequestMainIndexPriority(player);
    Player_actor_request_main_wait_all(play, 0, -5.0f, 1);
}

}  // namespace

// ---- requests -----------------------------------------------------------------------------
s32 Player_actor_request_main_complete_payment(Game_play* play, s32 priority) {
    return Player_actor_request_main_pass(play, mPlayer_INDEX_COMPLETE_PAYMENT, nullptr, priority);
}

// Both golden item states take the tool in values[0], where the set-up reads it back; the rest of
// the record is zeroed.
s32 Player_actor_request_main_demo_get_golden_item_common(Game_play* play, s32 main_index, s32 tool, s32 priority) {
    Player_request_pass p{};
    p.values[0] = tool;
    return Player_actor_request_main_pass(play, main_index, &p, priority);
}

s32 Player_actor_request_main_demo_get_golden_item_all(Game_play* play, s32 tool, s32 priority) {
    return Player_actor_request_main_demo_get_golden_item_common(play, mPlayer_INDEX_DEMO_GET_GOLDEN_ITEM, tool,
                                                                 priority);
}

s32 Player_actor_request_main_demo_get_golden_item2_all(Game_play* play, s32 tool, s32 priority) {
    return Player_actor_request_main_demo_get_golden_item_common(play, mPlayer_INDEX_DEMO_GET_GOLDEN_ITEM2, tool,
                                                                 priority);
}

s32 Player_actor_request_main_demo_get_golden_axe_wait_all(Game_play* play, s32 priority) {
    return Player_actor_request_main_pass(play, mPlayer_INDEX_DEMO_GET_GOLDEN_AXE_WAIT, nullptr, priority);
}

// The inventory's order always shows the shovel, whether shown before or not.
void Player_actor_request_main_demo_get_golden_item_from_submenu(Player_actor*, Game_play* play) {
    // Here 3 is the tool number and 31 the priority. Tool 3 leads to message 12400 and, at settle,
    // to bit 3 (value 8) of golden_item.
    Player_actor_request_main_demo_get_golden_item_all(play, 3, 31);
}

// ---- the demo set-ups ---------------------------------------------------------------------
void Player_actor_Complete_payment_demo_ct(Actor*) { message_setup(payment_message(), true, kGreenWindow); }

void Player_actor_Fail_emu_demo_ct(Actor*) { message_setup(11114, false, kYellowWindow); }

// The cast relies on the actor being at the start of Player_actor. The tool is read from the
// running data, so the callback has to run while a golden item state still owns those bytes.
void Player_actor_Demo_get_golden_item_demo_ct(Actor* actor) {
    Player_actor* player = reinterpret_cast<Player_actor*>(actor);
    message_setup(golden_message(data(player).tool), true, kGreenWindow);
}

// ---- Complete_payment ---------------------------------------------------------------------
void Player_actor_setup_main_Complete_payment(Player_actor* player, Game_play* play) {
    data(player) = {};
    Player_actor_InitAnimation_Base2(player, play, kAnimePresent, kAnimePresent, 1.0f, 1.0f, 0.5f, 0.0f,
                                     cKF_FRAMECONTROL_STOP, 0);
    Player_actor_setup_main_Base(player, play);
    // Needs payment_kind to be set before the state is entered.
    mBGMPsComp_make_ps_fanfare(payment_fanfare(), kFanfareFade);
}

void Player_actor_main_Complete_payment(Player_actor* player, Game_play* play) {
    f32 before = 0.0f;
    const s32 ended = Player_actor_CulcAnimation_Base2(player, &before);
    turn_front(player);
    Player_actor_Reinput_force_position_angle(player, play);
    Player_actor_recover_lean_angle(player);
    face_until(player, ended);
    Player_actor_Excute_Corect_forStand(player, play);
    Player_actor_BGcheck_common_type2(player);
    // Unlike the other messages here this one ends through the return outdoors, with waiting as
    // the state to follow.
    if (locked_message_control(player, Player_actor_Complete_payment_demo_ct, ended)) {
        Player_actor_request_main_return_outdoor_all(play, mPlayer_INDEX_WAIT, 3.0f, -5.0f, 45);
    }
}

void Player_actor_settle_main_Complete_payment(Player_actor*, Game_play*) {
    // The fanfare must be deleted before the next line clears payment_kind: for kind 1 the lookup
    // would otherwise give 74 while 73 is playing.
    mBGMPsComp_delete_ps_fanfare(payment_fanfare(), kFanfareFade);
    common_data.payment_kind = 0;
}

// ---- Fail_emu -----------------------------------------------------------------------------
void Player_actor_setup_main_Fail_emu(Player_actor* player, Game_play* play) {
    data(player) = {};
    Player_actor_InitAnimation_Base1(player, play, kAnimeWait, kAnimeWait, 1.0f, 1.0f, 0.5f, 0.0f, 0);
    Player_actor_setup_main_Base(player, play);
}

void Player_actor_main_Fail_emu(Player_actor* player, Game_play* play) {
    Player_actor_Movement_Base_Braking_common(player, 0.23925f);
    Player_actor_CulcAnimation_Base(player);
    Player_actor_Reinput_force_position_angle(player, play);
    Player_actor_recover_lean_angle(player);
    Player_actor_set_tex_anime_pattern(player);
    Player_actor_Excute_Corect_forStand(player, play);
    Player_actor_BGcheck_common_type1(player);
    if (open_message_control(player, Player_actor_Fail_emu_demo_ct)) back_to_wait(player, play);
}

void Player_actor_settle_main_Fail_emu(Player_actor*, Game_play*) { common_data.fail_emu_demo_pending = 0; }

// ---- Demo_get_golden_item, Demo_get_golden_item2 ------------------------------------------
void Player_actor_setup_main_Demo_get_golden_item(Player_actor* player, Game_play* play) {
    data(player) = {};
    // Written after the clearing above, which would wipe it.
    data(player).tool = player->request.data.pass.values[0];
    s32 part_anime = 0;
    s32 part_table = 0;
    Player_actor_SetupItem_Base1(player, kAnimePresent, &part_anime, &part_table, -5.0f);
    // The item is looked up for the state being entered, hence requested_main_index and not
    // main_index.
    const s32 kind = Player_actor_Get_ItemKind(player, player->requested_main_index);
    if (kind >= 55 && kind <= 62) {
        // The balloon stays in the hand.
        Player_actor_InitAnimation_Base2(player, play, kAnimePresentBalloon, kAnimePresentBalloon, 1.0f, 1.0f, 0.5f,
                                         -5.0f, cKF_FRAMECONTROL_STOP, 0);
    } else {
        Player_actor_InitAnimation_Base2(player, play, kAnimePresent, part_anime, 1.0f, 1.0f, 0.5f, -5.0f,
                                         cKF_FRAMECONTROL_STOP, 3);
    }
    Player_actor_setup_main_Base(player, play);
    // An unknown tool still gets the pose and message 12400 but no fanfare; the settle step uses
    // the same test and so deletes none.
    if (tool_known(data(player).tool)) {
        mBGMPsComp_make_ps_fanfare(static_cast<u16>(Player_actor_sound_Get_bgm_num_forDemoGetGoldenItem(data(player).tool)),
                                   kFanfareFade);
    }
}

void Player_actor_main_Demo_get_golden_item(Player_actor* player, Game_play* play) {
    f32 before = 0.0f;
    const s32 ended = Player_actor_CulcAnimation_Base2(player, &before);
    turn_front(player);
    Player_actor_Reinput_force_position_angle(player, play);
    Player_actor_recover_lean_angle(player);
    face_until(player, ended);
    Player_actor_Excute_Corect_forStand(player, play);
    Player_actor_BGcheck_common_type2(player);
    Player_actor_Item_main(player, play);
    if (locked_message_control(player, Player_actor_Demo_get_golden_item_demo_ct, ended)) back_to_wait(player, play);
}

void Player_actor_settle_main_Demo_get_golden_item(Player_actor* player, Game_play*) {
    const s32 tool = data(player).tool;
    if (!tool_known(tool)) return;
    mBGMPsComp_delete_ps_fanfare(static_cast<u16>(Player_actor_sound_Get_bgm_num_forDemoGetGoldenItem(tool)),
                                 kFanfareFade);
    Private_info* priv = common_data.now_private;
    // One bit per tool, so tool 2 sets value 4. The OR keeps the bits of tools received earlier,
    // and receiving the same tool twice changes nothing.
    if (priv != nullptr) priv->golden_item |= static_cast<u8>(1 << tool);
}

// ---- Demo_get_golden_axe_wait -------------------------------------------------------------
void Player_actor_setup_main_Demo_get_golden_axe_wait(Player_actor* player, Game_play* play) {
    // This state has no message of its own; of the running data it uses just the timer.
    data(player) = {};
    s32 part_anime = 0;
    s32 part_table = 0;
    Player_actor_SetupItem_Base1(player, kAnimeWait, &part_anime, &part_table, -5.0f);
    Player_actor_InitAnimation_Base1(player, play, kAnimeWait, part_anime, 1.0f, 1.0f, 0.5f, -5.0f, part_table);
    Player_actor_setup_main_Base(player, play);
}

void Player_actor_main_Demo_get_golden_axe_wait(Player_actor* player, Game_play* play) {
    Player_actor_Reinput_force_position_angle(player, play);
    Player_actor_CulcAnimation_Base(player);
    Player_actor_recover_lean_angle(player);
    Player_actor_set_eye_pattern_normal(player);
    Player_actor_Excute_Corect_forStand(player, play);
    Player_actor_BGcheck_common_type1(player);
    Player_actor_Item_main(player, play);
    Message_demo& d = data(player);
    // Counts 320 frames, then asks for the next state on each frame until the request is granted
    // and this function is no longer called.
    if (d.timer < kGoldenAxeWait) {
        d.timer += 1.0f;
    } else {
        mPlib_request_main_demo_get_golden_item2_type1(play, 0);
    }
}
