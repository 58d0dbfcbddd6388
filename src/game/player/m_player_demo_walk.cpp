// The player as the demo's puppet: Demo_wait stands still and follows the
// demo's turns, reactions and effects; Demo_walk walks to the goal the demo
// set in the player's row of the order table, slowing down to land on it
// exactly, and hands back to Demo_wait unless told to stay.
#include "m_player.h"
#include "m_player_lib.h"

#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "effect/ef_effect_control.h"
#include "graphics/sys_math3d.h"
#include "services/m_lib.h"

#include <cmath>

namespace {

constexpr s32 kAnimeWait = 0;
constexpr s32 kAnimeWalk = 1;
constexpr s32 kOrderWalk = 1;
// Equals 1 - sqrt(1 - 0.5): applied twice it leaves half of the angle, the same form
// Movement_Demo_walk gives its own turn fraction.
constexpr f32 kTurnFraction = 0.2928932f;

// Order values of the player's row of the demo's table.
enum {
    kOrderGoalX = 2,
    kOrderGoalY = 3,
    kOrderGoalZ = 4,
    kOrderSpeed = 7,
    kOrderContinue = 8,
    kOrderArrived = 9,
};

u16 order_value(s32 column) { return mDemo_Get_OrderValue(0, column); }
// The table holds unsigned 16-bit values; going through s16 first brings negative coordinates
// back, so 65526 reads as -10.
f32 order_coordinate(s32 column) { return static_cast<f32>(static_cast<s16>(order_value(column))); }

void start_stand_or_walk(Player_actor* player, Game_play* play, s32 anime) {
    s32 part_anime = 0;
    s32 part_table = 0;
    Player_actor_SetupItem_Base1(player, anime, &part_anime, &part_table, -5.0f);
    Player_actor_InitAnimation_Base1(player, play, anime, part_anime, 1.0f, 1.0f, 0.5f, -5.0f, part_table);
}

// The turn fraction of a walking speed: quick at 3.525 and above, slow at
// 0.05 and below, a straight line between.
f32 demo_walk_turn_fraction(f32 speed) {
    const f32 r = speed / 3.525f;
    if (r >= 1.0f) return 0.5f;
    if (r <= 0.05f) return 0.01f;
    // The slope is 0.49 / 0.95, which makes the line meet both ends: 0.01 at r = 0.05 and 0.5 at r
    // = 1. A speed of 1.7625 gives r = 0.5 and a fraction of about 0.242.
    return 0.01f + (r - 0.05f) * 0.5157895f;
}

}  // namespace

// ---- Demo_wait ------------------------------------------------------------------------------
// The request is the pass form: the hide-item flag in values 0, the demo's
// data in the actor.
void Player_actor_setup_main_Demo_wait(Player_actor* player, Game_play* play) {
    const Player_request_pass& req = player->request.data.pass;
    if (req.values[0]) player->unable_hand_item_in_demo = 1;
    player->main_data.demo_wait = {0, req.actor};
    start_stand_or_walk(player, play, kAnimeWait);
    Player_actor_setup_main_Base(player, play);
}

void Player_actor_Movement_Demo_wait(Player_actor* player) {
    Actor* actor = &player->actor;
    if (Player_actor_Get_DemoChangeAngleY() != 0) {
        const s16 goal = Player_actor_Get_DemoAngleY();
        add_calc_short_angle2(&actor->world.angle.y, goal, kTurnFraction, 2500, 50);
        actor->shape_info.rot.y = actor->world.angle.y;
        // The request stays up until the angle matches the goal exactly, so a turn can spread over
        // many frames.
        if (actor->world.angle.y == goal) Player_actor_Set_DemoChangeAngleY(0);
    }
    Player_actor_Movement_Base_Stop(player, 0);
}

void Player_actor_main_Demo_wait(Player_actor* player, Game_play* play) {
    const s32 order = Player_actor_RecieveDemoOrder_EffectOrder();
    Player_actor_Movement_Demo_wait(player);
    Player_actor_Reinput_force_position_angle(player, play);
    f32 before = 0.0f;
    const s32 ended = Player_actor_CulcAnimation_Base2(player, &before);
    Player_actor_Set_FeelEffect_common(player, before);
    Player_actor_ReactDemoOrder(player, play, order, ended);
    // The effect number is kept plus one, so that zero can mean none; settle_main takes the one
    // off again and kills effect 103.
    if (order == 253) player->main_data.demo_wait.effect = 103 + 1;
    Player_actor_recover_lean_angle(player);
    Player_actor_set_eye_pattern_normal(player);
    Player_actor_Excute_Corect_forBrake(player, play);
    Player_actor_BGcheck_common_type1(player);
    Player_actor_Item_main(player, play);
    if (Player_actor_Get_DemoOrder() == kOrderWalk) {
        Player_actor_request_main_demo_walk(play, order_coordinate(kOrderGoalX), order_coordinate(kOrderGoalZ),
                                            static_cast<f32>(order_value(kOrderSpeed)) * 0.01f,
                                            order_value(kOrderArrived), 19);
    }
}

void Player_actor_settle_main_Demo_wait(Player_actor* player, Game_play*) {
    const s32 effect = player->main_data.demo_wait.effect;
    if (effect <= 0) return;
    Player_actor_kill_effect(effect - 1);
}

// ---- Demo_walk ------------------------------------------------------------------------------
s32 Player_actor_request_main_demo_walk(Game_play* play, f32 goal_x, f32 goal_z, f32 speed, s32 keep_on,
                                        s32 priority) {
    // setup_main_Demo_walk reads these same slots: goal x, goal z and speed in floats 0 to 2, the
    // stay flag in values 0.
    Player_request_pass p{};
    p.floats[0] = goal_x;
    p.floats[1] = goal_z;
    p.floats[2] = speed;
    p.values[0] = keep_on;
    return Player_actor_request_main_pass(play, mPlayer_INDEX_DEMO_WALK, &p, priority);
}

void Player_actor_setup_main_Demo_walk(Player_actor* player, Game_play* play) {
    const Player_request_pass& req = player->request.data.pass;
    const f32 gx = req.floats[0], gz = req.floats[1];
    // Written back to the table because Movement_Demo_walk reads goal and speed from there each
    // frame. Fractions are cut off: 100.7 becomes 100. The step through s32 keeps negative goals,
    // which order_coordinate restores.
    mDemo_Set_OrderValue(0, kOrderGoalX, static_cast<u16>(static_cast<s32>(gx)));
    mDemo_Set_OrderValue(0, kOrderGoalZ, static_cast<u16>(static_cast<s32>(gz)));
    mDemo_Set_OrderValue(0, kOrderSpeed, static_cast<u16>(static_cast<s32>(req.floats[2] * 100.0f)));
    mDemo_Set_OrderValue(0, kOrderContinue, static_cast<u16>(req.values[0]));
    // Cleared so that a mark left by an earlier walk does not pass for this one's arrival.
    mDemo_Set_OrderValue(0, kOrderArrived, 0);
    const xyz_t& pos = player->actor.world.position;
    const f32 dx = gx - pos.x, dz = gz - pos.z;
    // The distance is squared, so the limit is 10 units. So short a walk keeps the standing
    // animation while the player glides to the goal; a request to stay gets the walking one at any
    // distance.
    const bool near = req.values[0] == 0 && dx * dx + dz * dz < 100.0f;
    start_stand_or_walk(player, play, near ? kAnimeWait : kAnimeWalk);
    Player_actor_setup_main_Base(player, play);
}

// Returns 1 once the player is on the goal in x and z; height plays no part. slope receives the
// slope divisor, which main_Demo_walk hands to the walking animation.
s32 Player_actor_Movement_Demo_walk(Player_actor* player, f32* slope) {
    Actor* actor = &player->actor;
    f32 k = Player_actor_Culc_over_speed_normalize_NoneZero(player, &actor->world.position);
    const f32 gx = order_coordinate(kOrderGoalX), gz = order_coordinate(kOrderGoalZ);
    const f32 dx = gx - actor->world.position.x, dz = gz - actor->world.position.z;
    f32 v = static_cast<f32>(order_value(kOrderSpeed)) / 100.0f;
    s16 goal_angle = actor->world.angle.y;
    if (dx != 0.0f || dz != 0.0f) {
        goal_angle = atans_table(dz, dx);
        const f32 t = demo_walk_turn_fraction(v);
        // Step limits aside, two calls with this fraction cover as much as one with t: for t = 0.5
        // each takes 0.2929, and 0.7071 * 0.7071 = 0.5 is left.
        add_calc_short_angle2(&actor->world.angle.y, goal_angle, 1.0f - std::sqrt(1.0f - t), 2500, 50);
        if (player->body_anime_index != kAnimeWait) actor->shape_info.rot.y = actor->world.angle.y;
    }
    v /= k;
    const f32 c = cos_s(static_cast<s16>(goal_angle - actor->world.angle.y));
    // Holds the player back while it still faces away from the goal: 60 degrees off gives half
    // speed, 90 or more gives zero, which the floor below lifts to 0.5.
    v = c > 0.0f ? v * c : 0.0f;
    f32& speed = actor->speed;
    if (speed < v) {
        speed = std::fmin(speed + 0.609f, v);
    } else {
        speed = std::fmax(speed - 0.32625f, v);
    }
    // v is raised along with speed, since it also sets the braking distance tested next, which is
    // thus at least 1 unit.
    if (speed < 0.5f) speed = v = 0.5f;
    const f32 d = std::sqrt(dx * dx + dz * dz);
    if (d < 2.0f * v) {
        // The last steps close half the rest each, the final one all of it.
        speed = d < 0.5f ? d : d * 0.5f;
    } else if (k == 1.0f) {
        // With no slope underfoot yet, the ground half a speed ahead is probed, so that the speed
        // drops before the slope begins.
        const xyz_t ahead = {actor->world.position.x + 0.5f * speed * sin_s(actor->world.angle.y),
                             actor->world.position.y,
                             actor->world.position.z + 0.5f * speed * cos_s(actor->world.angle.y)};
        const f32 k_ahead = Player_actor_Culc_over_speed_normalize_NoneZero(player, &ahead);
        if (k_ahead != 1.0f) {
            speed /= k_ahead;
            k = k_ahead;
        }
    }
    Player_actor_Movement_Base(player);
    // Each axis snaps by itself within half a unit. Without this, rounding could keep the exact
    // comparison in the return from ever holding.
    if (std::fabs(gx - actor->world.position.x) < 0.5f) actor->world.position.x = gx;
    if (std::fabs(gz - actor->world.position.z) < 0.5f) actor->world.position.z = gz;
    *slope = k;
    return actor->world.position.x == gx && actor->world.position.z == gz ? 1 : 0;
}

void Player_actor_main_Demo_walk(Player_actor* player, Game_play* play) {
    f32 k = 1.0f;
    const s32 arrived = Player_actor_Movement_Demo_walk(player, &k);
    if (player->body_anime_index != kAnimeWait) {
        f32 before = 0.0f;
        Player_actor_CulcAnimation_Walk(player, k, &before);
        Player_actor_SearchAnimation_Walk(player, play, before);
    } else {
        Player_actor_CulcAnimation_Base(player);
    }
    Player_actor_set_lean_angle(player);
    Player_actor_set_eye_pattern_normal(player);
    Player_actor_Excute_Corect_forStand(player, play);
    Player_actor_BGcheck_common_type1(player);
    Player_actor_Item_main(player, play);
    if (!arrived) {
        // A walk over a block border scrolls the view to the next block.
        Player_actor_Set_ScrollDemo_forDemo_wade(player);
        return;
    }
    mDemo_Set_OrderValue(0, kOrderArrived, 1);
    // A walk told to stay remains in this state; if the demo then writes a new goal into the
    // table, the next frame heads for it.
    if (order_value(kOrderContinue) != 0) return;
    // The order is withdrawn only after the change to Demo_wait was accepted; left in place, it
    // would make main_Demo_wait ask for the same walk again.
    if (Player_actor_request_main_demo_wait_all(play, 0, nullptr, 19) && Player_actor_Get_DemoOrder() == kOrderWalk) {
        Player_actor_Set_DemoOrder(0);
    }
}
