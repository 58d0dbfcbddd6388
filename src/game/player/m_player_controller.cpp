// The player's controller: the tool buttons tied to the item in the hand,
// the dash buttons, the stick and its world direction, the second stick of
// the radio exercise and the rumble patterns. While the title demo runs the
// same functions read the recorded controller instead of the pad.
#include "m_player.h"
#include "m_player_lib.h"

#include "Kervane/kervwrap.h"
#include "camera_events/m_camera2.h"
#include "services/m_controller.h"
#include "camera_events/m_event.h"
#include "frame/m_play.h"
#include "services/m_vibctl.h"

#include <cstdlib>

namespace {
bool title_demo() { return mEv_CheckTitleDemo() > 0; }
const mPlib_controller_data& rec() { return *mPlib_Get_controller_data_for_title_demo_p(); }
const mCon& live() { return gamePT->mcon; }

// Without a player the answer is -1. That lies outside the tool ranges below, so tool checks fail,
// but the tree check reads a negative kind as an empty hand.
s32 hand_kind(Game_play* play) {
    Player_actor* player = Player_actor_get(play);
    if (player == nullptr) return -1;
    return Player_actor_Get_ItemKind(player, player->main_index);
}
bool in(s32 kind, s32 lo, s32 hi) { return kind >= lo && kind <= hi; }

// A tool check: A newly pressed (button 1 in the title demo) with the kind in hand.
s32 tool_trigger(Game_play* play, s32 lo, s32 hi) {
    if (!in(hand_kind(play), lo, hi)) return 0;
    if (title_demo()) return rec().btn1_trigger ? 1 : 0;
    return chkTrigger(0x8000) ? 1 : 0;
}
}  // namespace

// In the demo a pickup is button 1 newly pressed while button 2 is held, and shaking a tree is
// button 1 without button 2, so one recorded frame cannot ask for both. On the pad the hand is not
// looked at.
s32 Player_actor_CheckController_forPickup(Game_play* play) {
    if (title_demo()) {
        const s32 kind = hand_kind(play);
        if (kind >= 0 && kind <= 90) return 0;
        return rec().btn1_trigger && rec().btn2_held ? 1 : 0;
    }
    return chkTrigger(0x4000) ? 1 : 0;
}
s32 Player_actor_CheckController_forAxe(Game_play* play) { return tool_trigger(play, 0, 8); }
// The net answers to the held state, not to a new press, so it reports 1 for as long as the button
// stays down.
s32 Player_actor_CheckController_forNet(Game_play* play) {
    if (!in(hand_kind(play), 9, 10)) return 0;
    if (title_demo()) return rec().btn1_held ? 1 : 0;
    return chkButton(0x8000) ? 1 : 0;
}
s32 Player_actor_CheckController_forRod(Game_play* play) { return tool_trigger(play, 51, 52); }
s32 Player_actor_CheckController_forScoop(Game_play* play) { return tool_trigger(play, 53, 54); }
s32 Player_actor_CheckController_forUmbrella(Game_play* play) { return tool_trigger(play, 11, 50); }
// A trigger of exactly 1 asks for a new press; other values ask whether the button is held.
s32 Player_actor_CheckController_forFan(Game_play* play, s32 trigger) {
    if (!in(hand_kind(play), 71, 78)) return 0;
    if (title_demo()) return (trigger == 1 ? rec().btn1_trigger : rec().btn1_held) ? 1 : 0;
    return (trigger == 1 ? chkTrigger(0x8000) : chkButton(0x8000)) ? 1 : 0;
}
s32 Player_actor_CheckController_forCracker(Game_play* play) { return tool_trigger(play, 79, 79); }
// Passes with an empty hand or with kinds outside those of the axe, net, rod and scoop (0-10 and
// 51-54). Umbrellas, fans and crackers also pass their own checks on the same press, so the order
// in which a caller asks decides which action wins.
s32 Player_actor_CheckController_forShake_tree(Game_play* play) {
    const s32 kind = hand_kind(play);
    if (!(kind < 0 || in(kind, 11, 50) || in(kind, 55, 89))) return 0;
    if (title_demo()) return rec().btn1_trigger && !rec().btn2_held ? 1 : 0;
    return chkTrigger(0x8000) ? 1 : 0;
}
s32 Player_actor_CheckController_forDush(void) {
    if (title_demo()) return rec().btn2_held ? 1 : 0;
    return mPlib_CheckButtonOnly_forDush();
}
f32 Player_actor_CheckController_forStruggle_pitfall(void) { return chkTrigger(0x8000) ? 1.0f : 0.0f; }

f32 Player_actor_GetController_move_percentX(void) { return title_demo() ? rec().x : live().x; }
f32 Player_actor_GetController_move_percentY(void) { return title_demo() ? rec().y : live().y; }
f32 Player_actor_GetController_move_percentR(void) { return title_demo() ? rec().magnitude : live().magnitude; }
s16 Player_actor_GetController_move_angle(void) { return title_demo() ? rec().angle : live().angle; }
s16 Player_actor_GetController_old_move_angle(void) { return title_demo() ? rec().last_angle : live().last_angle; }
f32 Player_actor_GetController_recognize_percentR(void) {
    return title_demo() ? rec().magnitude2 : live().magnitude2;
}
f32 Player_actor_GetController_old_recognize_percentR(void) {
    return title_demo() ? rec().last_magnitude2 : live().last_magnitude2;
}

// Turns the stick angle into a world angle. A full turn is 0x10000 and the cast to s16 wraps the
// sum; adding 0xC000 takes off a quarter turn. With the camera at 0, a stick angle of 0x4000 sums
// to 0x10000 and gives 0.
s16 Player_actor_Get_ControllerAngle(Game* game) {
    return static_cast<s16>(Player_actor_GetController_move_angle() + getCamera2AngleY(game) + 0xC000);
}

// Cutting the difference to s16 before abs gives the shorter way round. A world angle of 0x7000
// against a stick angle of 0x5000 becomes 28672 - (-28672) = 57344, wraps to -8192 and yields
// 8192, an eighth of a turn. The result can reach 32768, hence the s32. The camera is not counted
// in.
s32 Player_actor_Get_DiffWorldAngleToControllerAngle(Player_actor* player) {
    const s16 stick = static_cast<s16>(Player_actor_GetController_move_angle() + 0x4000);
    const s16 diff = static_cast<s16>(player->actor.world.angle.y - stick);
    return std::abs(static_cast<s32>(diff));
}

// Returns -1 when the exercise has to give way, 0 while the second stick is pushed no further than
// 0.6, and 1 to 8 for its direction.
s32 Player_actor_CheckController_forRadio_exercise(Game_play* play) {
    // The main stick is judged by its previous value, where any nonzero reading gives -1.
    if (title_demo() || mPlib_Check_now_handin_item() || Player_actor_GetController_old_recognize_percentR() != 0.0f ||
        Player_actor_CheckController_forPickup(play) || Player_actor_CheckController_forShake_tree(play)) {
        return -1;
    }
    if (ZW_ZUTGamepad_getSubStickValue() <= 0.6f) return 0;
    const s32 a = ZW_ZUTGamepad_getSubStickAngle();
    // Eight sectors of 0x2000 are centred on multiples of 0x2000. Code 6 spans both sides of zero
    // and code 3 both ends of the range; the rest differ by sign, so 0x2000 gives 7 and -0x2000
    // gives 8.
    if (a >= 0) {
        if (a <= 0x0FFF) return 6;
        if (a <= 0x2FFF) return 7;
        if (a <= 0x4FFF) return 1;
        if (a <= 0x6FFF) return 4;
        return 3;
    }
    if (a >= -0x0FFF) return 6;
    if (a >= -0x2FFF) return 8;
    if (a >= -0x4FFF) return 2;
    if (a >= -0x6FFF) return 5;
    return 3;
}

void Player_actor_set_viblation_common1(s32 strength, s32 attack_pattern, s32 sustain_pattern, s32 release_pattern,
                                        s32 attack_frames, s32 sustain_frames, s32 release_frames) {
    mVibctl_entry(strength, attack_pattern, sustain_pattern, release_pattern, attack_frames, sustain_frames,
                  release_frames, 0.0f);
}
void Player_actor_set_viblation_Dig_scoop(void) { Player_actor_set_viblation_common1(100, 1, 7, 1, 0, 18, 0); }
void Player_actor_set_viblation_Dig_scoop_stump(void) { Player_actor_set_viblation_common1(100, 1, 8, 1, 1, 60, 0); }
void Player_actor_set_viblation_Fill_scoop(void) { Player_actor_set_viblation_common1(80, 1, 8, 1, 6, 60, 0); }
void Player_actor_set_viblation_Reflect_scoop_hard(void) {
    Player_actor_set_viblation_common1(100, 1, 9, 1, 3, 9, 0);
}
void Player_actor_set_viblation_Reflect_scoop_soft(void) { Player_actor_set_viblation_common1(90, 1, 1, 1, 2, 4, 0); }
void Player_actor_set_viblation_Swing_net(void) { Player_actor_set_viblation_common1(100, 1, 1, 1, 2, 4, 0); }
void Player_actor_set_viblation_Shake_tree(void) { Player_actor_set_viblation_common1(100, 0, 11, 5, 0, 34, 0); }
// The axe borrows the scoop's patterns, so retuning a scoop rebound changes the axe as well.
void Player_actor_set_viblation_Axe_hard(void) { Player_actor_set_viblation_Reflect_scoop_hard(); }
void Player_actor_set_viblation_Axe_soft(void) { Player_actor_set_viblation_Reflect_scoop_soft(); }
void Player_actor_set_viblation_Axe_cut(void) { Player_actor_set_viblation_common1(100, 1, 10, 1, 3, 36, 0); }
void Player_actor_set_viblation_Tumble(void) { Player_actor_set_viblation_common1(100, 1, 12, 1, 3, 14, 0); }
void Player_actor_set_viblation_Remove_grass(void) { Player_actor_set_viblation_common1(90, 1, 1, 1, 0, 1, 10); }
