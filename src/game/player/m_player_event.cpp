// The small actions the demo system and the events hold the player in: the
// crossing of a block border during a demo walk, hiding while a scene starts,
// standing idle for an event, washing a car and being tired after it, turning
// the lottery's drum, and the offering at the shrine with the prayer after it.
#include "m_player.h"
#include "m_player_lib.h"

#include "camera_events/m_camera2.h"
#include "camera_events/m_demo.h"
#include "field/m_field_start_block.h"
#include "field/m_field_move.h"
#include "frame/m_play.h"
#include "services/m_lib.h"

#include <cstring>

namespace {

// Runs a group of player actions, with a set-up that starts the action, a main function for one
// frame of it and, for some, a settle that puts position, angle, camera or demo in order. The
// request functions pack their arguments into a Player_request_pass, and the set-ups read the same
// slots back, so both sides must agree on the slot numbers. The actions share the bytes of
// main_data, whose meaning depends on the action that runs. Wading hands over to the demo walk,
// washing to being tired, throwing to praying, praying to the demo wait, and the drum to a talk or
// the demo wait.
constexpr s32 kAnimeWait = 0;
constexpr s32 kAnimeTired = 97;
constexpr s32 kAnimeWashFirst = 98;
constexpr s32 kAnimeOctagon = 103;
constexpr s32 kAnimeOffering = 105;
constexpr s32 kAnimePray = 156;
constexpr s32 kSweatEffect = 30;
constexpr s32 kDustEffect = 1;
constexpr s32 kCoinEffect = 118;
constexpr s32 kPriority = 19;
constexpr f32 kCrossingFrames = 36.0f;
// A demo crossing lands just past the border.
constexpr f32 kDemoWadeMargin = 18.00001f;

const cKF_FrameControl& body(Player_actor* player) { return player->body_skeleton.frame_ctrl; }

// The first test keeps a standing animation from firing its cue again: with before and current
// both at 9, a cue at 9 is refused without asking for the frame check.
bool passes(Player_actor* player, f32 before, f32 frame) {
    return body(player).current != before && Player_actor_Check_AnimationFrame(&body(player), frame);
}

// SetupItem_Base1 gets the addresses of the two part values and InitAnimation_Base1 then takes
// them by value, so the order of the two calls matters.
void start_repeat(Player_actor* player, Game_play* play, s32 anime, f32 morph) {
    s32 part_anime = 0;
    s32 part_table = 0;
    Player_actor_SetupItem_Base1(player, anime, &part_anime, &part_table, morph);
    Player_actor_InitAnimation_Base1(player, play, anime, part_anime, 1.0f, 1.0f, 0.5f, morph, part_table);
}

// Works like start_repeat, but with a fixed morph and the STOP mode, so the animation plays
// through once and placed_frame can report its end.
void start_once(Player_actor* player, Game_play* play, s32 anime) {
    s32 part_anime = 0;
    s32 part_table = 0;
    Player_actor_SetupItem_Base1(player, anime, &part_anime, &part_table, -5.0f);
    Player_actor_InitAnimation_Base2(player, play, anime, part_anime, 1.0f, 1.0f, 0.5f, -5.0f, cKF_FRAMECONTROL_STOP,
                                     part_table);
}

// The shrine's and the lottery's place: the player slides there over five
// frames in the ground plane and turns to the requested angle.
void start_root_motion(Player_actor* player) {
    // The target comes straight from the request, in the slots place_request and the octagon
    // request fill: floats 0 to 2 for the position, values[0] for the angle. Call it from a
    // set-up, while the request is still the action's own.
    const Player_request_pass& r = player->request.data.pass;
    const xyz_t pos = {r.floats[0], r.floats[1], r.floats[2]};
    Actor* actor = &player->actor;
    cKF_SkeletonInfo_R_Animation_Set_base_shape_trs(&player->body_skeleton, 0, 0, 0x4000, 0.0f, 1000.0f, 0.0f);
    cKF_SkeletonInfo_R_AnimationMove_ct_base(&actor->world.position, &pos, actor->shape_info.rot.y,
                                             static_cast<s16>(r.values[0]), &player->body_skeleton, 5, 5.0f);
}

// During the action only shape_info.rot.y is handed over to be changed, while world.angle.y is
// passed by value and keeps the old heading. Copying it here makes the two agree again before the
// next action moves the player.
void end_root_motion(Player_actor* player) {
    cKF_SkeletonInfo_R_AnimationMove_dt(&player->body_skeleton);
    player->actor.world.angle.y = player->actor.shape_info.rot.y;
}

// One frame of the actions in a fixed place; true when the animation ended.
s32 placed_frame(Player_actor* player, Game_play* play, f32* before) {
    // The animation advances first, so that the root motion after it works from the new pose. The
    // end is remembered and returned last, which lets the final frame still get its collision, eye
    // and item work. The caller's before is for passes(), which compares it with the new frame.
    Actor* actor = &player->actor;
    const s32 ended = Player_actor_CulcAnimation_Base2(player, before);
    cKF_SkeletonInfo_R_AnimationMove_base(&actor->world.position, &actor->shape_info.rot.y, &actor->scale,
                                          actor->world.angle.y, &player->body_skeleton);
    Player_actor_Movement_Base_Stop(player, 0);
    Player_actor_Reinput_force_position_angle(player, play);
    Player_actor_recover_lean_angle(player);
    Player_actor_set_eye_pattern_normal(player);
    Player_actor_Excute_Corect_forStand(player, play);
    Player_actor_BGcheck_common_type1(player);
    Player_actor_Item_main(player, play);
    return ended;
}

// The shrine's fixed camera keeps the view the camera has now.
void offering_camera(Game_play* play) {
    // With any other camera mode running, the request is left out and that camera stays as it is.
    if (!Camera2_Check_main_index(play, 1)) return;
    const Camera2& cam = play->camera;
    Camera2_request_main_simple(play, &cam.now.eye, &cam.now.center, 0, 9, cam.angle_y);
}

// The running action's priority is settled before the next one is requested, the same order as at
// the other hand-overs in these actions.
void to_demo_wait(Player_actor* player, Game_play* play) {
    Player_actor_SettleRequestMainIndexPriority(player);
    Player_actor_request_main_demo_wait_all(play, 0, nullptr, kPriority);
}

// Wash_car's running data: the place and angle it ends at, the partner, the
// wash animation (0-4) and its plays, and the flags. The drawing and the
// event read the sweat and done flags where every not-yet-own action keeps
// them (effect_flag and end_flag of the shared record).
struct Wash_car {
    // Must stay the first member: the struct is laid over main_data, and code that knows only the
    // shared record finds its flags by that record's layout.
    Player_main_pass shared;
    xyz_t end_pos;
    s16 end_angle;
    s32 number;
    // Counts restarts, not finished plays: 0 during the first play of an animation and 3 during
    // the fourth.
    s32 plays;
    // Set when the fourth play ends; the following call sees it and moves on to the next
    // animation.
    s32 next;
    f32 speed;  // the event's speed, kept across the stop at each play's end
};
// A larger struct would make writes through wash() run past main_data into the player's other
// fields.
static_assert(sizeof(Wash_car) <= sizeof(Player_main_data), "fits the running data");
// Valid only while the washing action owns main_data; under another action the same bytes mean
// something else.
Wash_car& wash(Player_actor* player) { return *reinterpret_cast<Wash_car*>(player->main_data.bytes); }

}  // namespace

// ---- requests -----------------------------------------------------------------------------
s32 Player_actor_request_main_wash_car_all(Game_play* play, const xyz_t* start, const xyz_t* end, s16 angle,
                                           Actor* partner, s32 priority) {
    // Zeroed first, so a null start or end reaches the set-up as the point 0, 0, 0 and not as
    // leftover values.
    Player_request_pass p{};
    if (start != nullptr) {
        p.floats[0] = start->x;
        p.floats[1] = start->y;
        p.floats[2] = start->z;
    }
    if (end != nullptr) {
        // The three floats are taken by the start, so the end travels as whole numbers and loses
        // its fraction: 100.9 arrives as 100.
        p.values[1] = static_cast<s32>(end->x);
        p.values[2] = static_cast<s32>(end->y);
        p.values[3] = static_cast<s32>(end->z);
    }
    p.values[0] = angle;
    p.actor = partner;
    return Player_actor_request_main_pass(play, mPlayer_INDEX_WASH_CAR, &p, priority);
}

s32 Player_actor_request_main_tired_all(Game_play* play, s32 priority) {
    // No arguments are passed, and the set-up of Tired reads none.
    return Player_actor_request_main_pass(play, mPlayer_INDEX_TIRED, nullptr, priority);
}

s32 Player_actor_request_main_rotate_octagon_all(Game_play* play, Actor* partner, s32 turn, s32 next_index,
                                                 const xyz_t* pos, s16 angle, s32 priority) {
    Player_request_pass p{};
    if (pos != nullptr) {
        p.floats[0] = pos->x;
        p.floats[1] = pos->y;
        p.floats[2] = pos->z;
    }
    p.values[0] = angle;
    // Handed back as the talk value if the player returns to a conversation when the drum stops.
    p.values[7] = turn;
    p.actor = partner;
    // Carries the action to go on to, which the main function compares with mPlayer_INDEX_TALK.
    p.prev_main_index = next_index;
    return Player_actor_request_main_pass(play, mPlayer_INDEX_ROTATE_OCTAGON, &p, priority);
}

namespace {
// Packs the place for both shrine actions in the layout that start_root_motion unpacks. A null
// position is sent as 0, 0, 0, and the player would slide there.
s32 place_request(Game_play* play, s32 index, const xyz_t* pos, s16 angle, s32 priority) {
    Player_request_pass p{};
    if (pos != nullptr) {
        p.floats[0] = pos->x;
        p.floats[1] = pos->y;
        p.floats[2] = pos->z;
    }
    p.values[0] = angle;
    return Player_actor_request_main_pass(play, index, &p, priority);
}
}  // namespace

s32 Player_actor_request_main_throw_money_all(Game_play* play, const xyz_t* pos, s16 angle, s32 priority) {
    return place_request(play, mPlayer_INDEX_THROW_MONEY, pos, angle, priority);
}
s32 Player_actor_request_main_pray_all(Game_play* play, const xyz_t* pos, s16 angle, s32 priority) {
    return place_request(play, mPlayer_INDEX_PRAY, pos, angle, priority);
}

// ---- Demo_wade ----------------------------------------------------------------------------
void Player_actor_setup_main_Demo_wade(Player_actor* player, Game_play* play) {
    const s32 direction = player->request.data.pass.values[0];
    // Clears what the previous action left in the shared bytes; the fields are filled only after
    // this.
    std::memset(&player->main_data, 0, sizeof(player->main_data));
    start_repeat(player, play, kAnimeWait, -5.0f);
    Player_main_wade& w = player->main_data.wade;
    w.direction = direction;
    // Must be stored before the end point is worked out, since that is measured from this start.
    w.start_pos = player->actor.world.position;
    Player_actor_Culc_wade_end_pos(&w.start_pos, &w.end_pos, Player_actor_WadeEndDirection_fromCross(direction),
                                   kDemoWadeMargin);
    w.timer = 0.0f;
    Player_actor_setup_main_Base(player, play);
    // The camera aims at the end point raised by the eye's present height above the player: with
    // the player at 40, the eye at 80 and the end at 60, it aims at 100.
    xyz_t aim = w.end_pos;
    aim.y += player->actor.eye.position.y - player->actor.world.position.y;
    Camera2_request_main_wade(play, &aim, 9, 36);
    mFI_SetBearActor(play, 1, w.end_pos.x, w.end_pos.z);
    mFI_StartBlockLeave();
}

void Player_actor_main_Demo_wade(Player_actor* player, Game_play* play) {
    Player_main_wade& w = player->main_data.wade;
    Player_actor_ChangeFace_for_Wade(player, play, w.timer);
    // Fastest at the start, slowing toward the end point.
    const f32 p = get_percent_forAccelBrake(w.timer, 0.0f, kCrossingFrames, 1.2f, 34.8f);
    xyz_t& pos = player->actor.world.position;
    // The position is worked out anew from the two end points, not added up, so a correction by
    // last frame's collision check does not build up. From 100 to 140 with p at 0.25 gives 110.
    pos.x = w.start_pos.x + (w.end_pos.x - w.start_pos.x) * p;
    pos.y = w.start_pos.y + (w.end_pos.y - w.start_pos.y) * p;
    pos.z = w.start_pos.z + (w.end_pos.z - w.start_pos.z) * p;
    // The interpolation alone carries the player; leftover speed must not add to it.
    player->actor.speed = 0.0f;
    Player_actor_Reinput_force_position_angle(player, play);
    Player_actor_CulcAnimation_Base(player);
    Player_actor_recover_lean_angle(player);
    Player_actor_set_eye_pattern_normal(player);
    Player_actor_Excute_Corect_forStand(player, play);
    Player_actor_BGcheck_common_type2(player);
    Player_actor_Item_main(player, play);
    // The test includes 36 itself: the call that sees 36 still counts on to 37 and returns, and
    // the next one makes the hand-over. That is 37 calls of walking before the one that requests
    // the demo walk.
    if (w.timer <= kCrossingFrames) {
        w.timer += 1.0f;
        return;
    }
    Player_actor_SettleRequestMainIndexPriority(player);
    f32 x = 0.0f, z = 0.0f, speed = 0.0f;
    mPlib_Get_goal_player_demo_walk(&x, &z, &speed);
    // The casts cut the goal to whole units in the range of an s16, so 1234.7 becomes 1234.
    Player_actor_request_main_demo_walk(play, static_cast<f32>(static_cast<s16>(static_cast<s32>(x))),
                                        static_cast<f32>(static_cast<s16>(static_cast<s32>(z))), speed,
                                        mPlib_Get_end_player_demo_walk(), kPriority);
}

// The crossing's demo is ended here and not in the main function, so it also ends when another
// action takes over early.
void Player_actor_settle_main_Demo_wade(Player_actor* player, Game_play*) { mDemo_End(&player->actor); }

// ---- Hide, Groundhog ----------------------------------------------------------------------
void Player_actor_setup_main_Hide(Player_actor* player, Game_play* play) { Player_actor_setup_main_Base(player, play); }

// No animation, collision or item work is done, so the pose stays frozen, but a position or angle
// forced from outside is still taken over.
void Player_actor_main_Hide(Player_actor* player, Game_play* play) {
    Player_actor_Reinput_force_position_angle(player, play);
    Player_actor_recover_lean_angle(player);
}

// Unlike the wade's idle pose, this one starts with a morph of 0.
void Player_actor_setup_main_Groundhog(Player_actor* player, Game_play* play) {
    start_repeat(player, play, kAnimeWait, 0.0f);
    Player_actor_setup_main_Base(player, play);
}

void Player_actor_main_Groundhog(Player_actor* player, Game_play* play) {
    Player_actor_Reinput_force_position_angle(player, play);
    Player_actor_CulcAnimation_Base(player);
    Player_actor_recover_lean_angle(player);
    Player_actor_set_eye_pattern_normal(player);
    Player_actor_Excute_Corect_forStand(player, play);
    Player_actor_BGcheck_common_type1(player);
    Player_actor_Item_main(player, play);
}

// ---- Wash_car -----------------------------------------------------------------------------
void Player_actor_setup_main_Wash_car(Player_actor* player, Game_play* play) {
    const Player_request_pass r = player->request.data.pass;
    std::memset(&player->main_data, 0, sizeof(player->main_data));
    Wash_car& w = wash(player);
    Actor* actor = &player->actor;
    // The player is put at the start at once, without the five-frame slide of the shrine actions.
    actor->world.position = {r.floats[0], r.floats[1], r.floats[2]};
    w.end_pos = {static_cast<f32>(r.values[1]), static_cast<f32>(r.values[2]), static_cast<f32>(r.values[3])};
    // Only stored here; the player faces angle 0 while washing, and the settle turns him to this
    // one.
    w.end_angle = static_cast<s16>(r.values[0]);
    w.shared.partner = r.actor;
    actor->shape_info.rot.y = actor->world.angle.y = 0;
    // The event sets the speed; until then the first pose stands still.
    Player_actor_InitAnimation_Base2(player, play, kAnimeWashFirst, kAnimeWashFirst, 1.0f, 1.0f, 0.0f, 0.0f,
                                     cKF_FRAMECONTROL_STOP, 0);
    Player_actor_setup_main_Base(player, play);
}

// Each of the five wash animations plays four times in a row, in a cycle.
void Player_actor_CulcAnimation_Wash_car(Player_actor* player, Game_play* play, f32* before) {
    Wash_car& w = wash(player);
    // A play that ends stops its animation; the event's speed goes on.
    if (!w.next && body(player).current < body(player).end) w.speed = body(player).speed;
    // The switch waits for the call after the fourth play's end. Number runs 0, 1, 2, 3, 4 and
    // back to 0, which gives animations 98 to 102.
    if (w.next) {
        w.number = w.number >= 4 ? 0 : w.number + 1;
        const s32 anime = kAnimeWashFirst + w.number;
        // Starts at the kept speed, because the finished play has stopped and its own speed can no
        // longer be used.
        Player_actor_InitAnimation_Base2(player, play, anime, anime, 1.0f, 1.0f, w.speed, 0.0f,
                                         cKF_FRAMECONTROL_STOP, 0);
        w.plays = 0;
        w.next = 0;
        w.shared.effect_flag = 1;
    }
    if (!Player_actor_CulcAnimation_Base2(player, before)) return;
    // Plays 0, 1 and 2 each lead to a restart of the same animation; at 3 the fourth play has
    // ended and the else branch asks for the next one.
    if (w.plays < 3) {
        w.plays++;
        const s32 anime = kAnimeWashFirst + w.number;
        Player_actor_InitAnimation_Base2(player, play, anime, anime, 1.0f, 1.0f, w.speed, 0.0f,
                                         cKF_FRAMECONTROL_STOP, 0);
    } else {
        Player_actor_kill_effect(kSweatEffect);
        w.next = 1;
    }
}

// Neither movement nor collision is run, so the player stays where the set-up put him until the
// settle.
void Player_actor_main_Wash_car(Player_actor* player, Game_play* play) {
    Wash_car& w = wash(player);
    f32 before = 0.0f;
    Player_actor_CulcAnimation_Wash_car(player, play, &before);
    // An unchanged frame means the animation stands still, as it does before the event gives it a
    // speed, and a player at rest should not sweat.
    if (body(player).current == before) {
        Player_actor_kill_effect(kSweatEffect);
    } else if (w.number == 0) {
        // The very first animation is started by the set-up and not by the switch that raises this
        // flag, so it is raised here on moving frames of animation 0.
        w.shared.effect_flag = 1;
    }
    // The washing cycle has no end of its own; it goes round until this flag is found set.
    if (w.shared.end_flag) {
        Player_actor_SettleRequestMainIndexPriority(player);
        Player_actor_request_main_tired_all(play, kPriority);
    }
}

void Player_actor_settle_main_Wash_car(Player_actor* player, Game_play*) {
    Wash_car& w = wash(player);
    Actor* actor = &player->actor;
    // Done on leaving, however the action ended, so the player stands at the event's end point
    // even if washing was cut short.
    actor->world.position = w.end_pos;
    actor->shape_info.rot.y = actor->world.angle.y = w.end_angle;
    // The action can be left in the middle of a play, with the sweat still running.
    Player_actor_kill_effect(kSweatEffect);
}

// ---- Tired --------------------------------------------------------------------------------
void Player_actor_setup_main_Tired(Player_actor* player, Game_play* play) {
    start_repeat(player, play, kAnimeTired, 0.0f);
    // This face holds because the main function leaves out set_eye_pattern_normal, whose blink
    // would overwrite the eye pattern every frame.
    Player_actor_set_eye_pattern(player, 4);
    Player_actor_set_mouth_pattern(player, 4);
    Player_actor_setup_main_Base(player, play);
}

void Player_actor_main_Tired(Player_actor* player, Game_play* play) {
    // Slows the player down instead of stopping him at once, as placed_frame does.
    Player_actor_Movement_Base_Braking_common(player, 0.23925f);
    Player_actor_Reinput_force_position_angle(player, play);
    f32 before = 0.0f;
    Player_actor_CulcAnimation_Base2(player, &before);
    // The animation repeats, so the sound and the puff at the head come once in each round.
    if (passes(player, before, 10.0f)) {
        Player_actor_sound_araiiki(player);
        Player_actor_make_effect(play, kDustEffect, player->head_pos, player->actor.shape_info.rot.y, 0, 0);
    }
    Player_actor_recover_lean_angle(player);
    Player_actor_Excute_Corect_forStand(player, play);
    Player_actor_BGcheck_common_type1(player);
    Player_actor_Item_main(player, play);
}

// ---- Rotate_octagon -----------------------------------------------------------------------
void Player_actor_setup_main_Rotate_octagon(Player_actor* player, Game_play* play) {
    const Player_request_pass r = player->request.data.pass;
    std::memset(&player->main_data, 0, sizeof(player->main_data));
    // What is needed at the end is copied out of the request: talk_value takes the turn, and
    // started takes the index of the action to go on to.
    player->main_data.pass.partner = r.actor;
    player->main_data.pass.talk_value = r.values[7];
    player->main_data.pass.started = r.prev_main_index;
    start_root_motion(player);
    start_once(player, play, kAnimeOctagon);
    Player_actor_setup_main_Base(player, play);
}

void Player_actor_main_Rotate_octagon(Player_actor* player, Game_play* play) {
    f32 before = 0.0f;
    if (!placed_frame(player, play, &before)) return;
    const Player_main_pass& d = player->main_data.pass;
    Player_actor_SettleRequestMainIndexPriority(player);
    // Any index other than TALK, 0 included, leads to the demo wait.
    if (d.started == mPlayer_INDEX_TALK) {
        // Back into the conversation the drum was turned in.
        mPlib_request_main_talk_type1(&play->game, d.partner, d.talk_value);
    } else {
        Player_actor_request_main_demo_wait_all(play, 0, nullptr, kPriority);
    }
}

void Player_actor_settle_main_Rotate_octagon(Player_actor* player, Game_play*) { end_root_motion(player); }

// ---- Throw_money, Pray --------------------------------------------------------------------
void Player_actor_setup_main_Throw_money(Player_actor* player, Game_play* play) {
    start_root_motion(player);
    start_once(player, play, kAnimeOffering);
    Player_actor_setup_main_Base(player, play);
    offering_camera(play);
}

void Player_actor_main_Throw_money(Player_actor* player, Game_play* play) {
    f32 before = 0.0f;
    const s32 ended = placed_frame(player, play, &before);
    // Both cues are checked before the return below, so one that falls on the last frame is not
    // lost.
    if (passes(player, before, 9.0f)) Player_actor_sound_coin_gasagoso(player);
    if (passes(player, before, 33.0f)) Player_actor_make_effect(play, kCoinEffect, player->actor.world.position, 0, 0, 0);
    if (!ended) return;
    Player_actor_SettleRequestMainIndexPriority(player);
    // The prayer gets the place and angle the player has now, so its slide starts and ends at the
    // same point and nothing jumps between the two actions.
    Player_actor_request_main_pray_all(play, &player->actor.world.position, player->actor.shape_info.rot.y, kPriority);
}

void Player_actor_settle_main_Throw_money(Player_actor* player, Game_play*) { end_root_motion(player); }

void Player_actor_setup_main_Pray(Player_actor* player, Game_play* play) {
    start_root_motion(player);
    start_once(player, play, kAnimePray);
    Player_actor_setup_main_Base(player, play);
    offering_camera(play);
}

void Player_actor_main_Pray(Player_actor* player, Game_play* play) {
    f32 before = 0.0f;
    if (placed_frame(player, play, &before)) to_demo_wait(player, play);
}

void Player_actor_settle_main_Pray(Player_actor* player, Game_play* play) {
    end_root_motion(player);
    // The throw's settle leaves the camera alone, so the view lasts through the prayer and is
    // given back here. The check keeps a camera that something else has taken meanwhile from being
    // reset, and the priority is lowered before the normal camera is requested.
    if (Camera2_Check_main_index(play, 8)) {
        Camera2_change_priority(play, 0);
        Camera2_request_main_normal(play, 0, 9);
    }
}
