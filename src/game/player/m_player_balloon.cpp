// The two held toys that move by themselves. A balloon on its string leans
// back as the player walks, swings with the hand, bobs while walking and
// floats up and down on its string (its animation frame is its height). A
// windmill spins from the hand's movement through the air and from the wind.
// Both are driven draw by draw from the hand's drawn positions. The easing
// fractions are the 30-frames-a-second ones turned into this step's.
#include "m_player.h"
#include "m_player_lib.h"

#include "actors/m_actor.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_kankyo.h"
#include "frame/m_play.h"
#include "graphics/sys_math3d.h"
#include "graphics/sys_matrix.h"
#include "services/m_lib.h"
#include "sound/s_audio.h"

#include <cmath>

namespace {

// Two steps at this fraction leave (1 - 0.0460608)^2 = 0.91 of the distance, as much as one step
// of 0.09 does. The two fractions below are derived the same way.
constexpr f32 kLeanFraction = 0.0460608f;   // 1 - sqrt(1 - 0.09)
constexpr f32 kSwingBack = 0.0513167f;      // 1 - sqrt(1 - 0.1)
constexpr f32 kSwingOut = 0.2254033f;       // 1 - sqrt(1 - 0.4)
constexpr f32 kSpring = 0.0014f;
constexpr s32 kSpringLimit = 2048;
constexpr f32 kSinkSpeed = -0.085f;
constexpr f32 kRiseStep = 0.0039585f;
constexpr u8 kEdgeAlphaInside = 80;
constexpr u8 kEdgeAlphaOutside = 144;

cKF_FrameControl& item_fc(Player_actor* player) { return player->item_skeleton.frame_ctrl; }

// In these four actions the hand's movement gives the windmill no spin; the wind still turns it.
bool wading(s32 main_index) { return main_index == 15 || main_index == 81 || main_index == 105 || main_index == 117; }

// The hub's position is seeded on its first draw, so that it starts from rest.
void seed_windmill(Player_actor* player) {
    // Both draw functions call this near their end. Without it the first difference would be
    // measured from whatever windmill_last_pos held before.
    if (player->windmill_pos_valid == 0) {
        player->windmill_last_pos = player->windmill_pos;
        player->windmill_pos_valid = 1;
    }
}

}  // namespace

// ---- the balloon --------------------------------------------------------------------------
s16 Player_actor_Item_Get_goal_balloon_lean_angle(Player_actor* player) {
    return static_cast<s16>(-player->actor.shape_info.rot.x);
}

void Player_actor_Item_set_balloon_lean_angle(Player_actor* player) {
    add_calc_short_angle2(&player->balloon_lean_angle, Player_actor_Item_Get_goal_balloon_lean_angle(player),
                          kLeanFraction, 250, 0);
}

// A balloon taken into the hand starts at the top of its string, at rest.
// (A balloon coming back cannot resume its earlier height: nothing keeps it.)
void Player_actor_Item_Setup_main_balloon_normal(Player_actor* player) {
    player->balloon_lean_angle = Player_actor_Item_Get_goal_balloon_lean_angle(player);
    player->balloon_swing = {0, 0, 0};
    player->balloon_first_frame = 1;
    // The string starts straight but with speed. At full item scale the second draw turns
    // balloon_swing.z from 0 to 30 and the third to 59, since the speed has then dropped to 30 -
    // 30 * 0.0014 = 29.958 and is cut to 29.
    player->balloon_spring_speed = 30.0f;
    player->balloon_wobble_angle = 0;
    player->balloon_wobble_phase = 0;
    // Differs from the starting frame, so the first draw does not take the early return for an
    // unchanged height and poses the skeleton.
    player->balloon_last_frame = 0.0f;
    cKF_FrameControl& fc = item_fc(player);
    fc.current = fc.end;
    fc.speed = 0.0f;
}

void Player_actor_Item_CulcAnimation_balloon_normal(Player_actor* player) {
    cKF_FrameControl& fc = item_fc(player);
    // The frame is advanced here without playing the skeleton, because it stands for a height
    // between half of end and end. The draw poses the skeleton from it.
    fc.current += fc.speed;
    if (fc.current > fc.end) fc.current = fc.end;
    if (fc.current < 0.5f * fc.end) fc.current = 0.5f * fc.end;
}

s32 Player_actor_Item_main_balloon_normal(Player_actor* player, Game_play*) {
    Player_actor_Item_set_balloon_lean_angle(player);
    Player_actor_Item_CulcAnimation_balloon_normal(player);
    return 0;
}

void Player_actor_Item_Movement_balloon_normal(Player_actor* player, Game_play* play) {
    if (play != nullptr && _Game_play_isPause(play)) return;
    cKF_FrameControl& fc = item_fc(player);
    const f32 end = fc.end;
    // Off full scale, the crosswise swing is held at zero and the hand does not move the balloon;
    // the speed rules at the bottom still run.
    if (player->item_scale != 1.0f) {
        player->balloon_swing.z = 0;
    } else {
        // Maps frames 1 to end onto 0 to 26, the scale on which the hand's step is added. With end
        // at 27, frame 21 gives t = 20.
        f32 t = 26.0f * (fc.current - 1.0f) / (end - 1.0f);
        f32 v = 0.0f;
        if (player->balloon_first_frame == 0) {
            const f32* h = player->right_hand_step;
            const s16 lean = player->balloon_lean_angle;
            const s16 facing = player->actor.shape_info.rot.y;
            const f32 along = h[0] * sin_s(facing) + h[2] * cos_s(facing);
            // This is the hand's step along the leaning string with its sign turned, so with no
            // lean a hand that drops 2 units raises t by 2. The cosine of a quarter turn minus the
            // lean is the sine of the lean: the forward part counts more as the balloon leans
            // further.
            v = -h[1] * cos_s(lean) - along * cos_s(static_cast<s16>(0x4000 - lean));
            // The string is a spring: its angle pulls its speed back.
            player->balloon_spring_speed -= static_cast<f32>(player->balloon_swing.z) * kSpring;
            s32 spring = player->balloon_swing.z + static_cast<s32>(player->balloon_spring_speed);
            if (spring > kSpringLimit) spring = kSpringLimit;
            if (spring < -kSpringLimit) spring = -kSpringLimit;
            player->balloon_swing.z = static_cast<s16>(spring);
            const s16 swing_target = static_cast<s16>(static_cast<s32>(-1200.0f * along));
            // The slow fraction applies when the target is nearer to zero than the present swing.
            // From -1800, a target of 0 uses 0.0513 and one of -2400 uses 0.2254, so the balloon
            // swings out quickly and settles slowly.
            const f32 fraction = std::abs(static_cast<s32>(swing_target)) < std::abs(static_cast<s32>(player->balloon_swing.x))
                                     ? kSwingBack
                                     : kSwingOut;
            add_calc_short_angle2(&player->balloon_swing.x, swing_target, fraction, 2500, 0);
            s16 wobble_target = 0;
            // At speed 2 the phase gains 800 a draw, a full bob in about 82 draws, and the
            // narrowing to 16 bits wraps it round. In other actions the phase is kept and the
            // target is 0, so the bob fades out.
            if (player->main_index == mPlayer_INDEX_WALK || player->main_index == mPlayer_INDEX_RUN) {
                player->balloon_wobble_phase =
                    static_cast<s16>(player->balloon_wobble_phase + static_cast<s32>(400.0f * player->actor.speed));
                wobble_target = static_cast<s16>(static_cast<s32>(1000.0f * sin_s(player->balloon_wobble_phase)));
            }
            add_calc_short_angle2(&player->balloon_wobble_angle, wobble_target, kSwingOut, 2500, 0);
        }
        t += v;
        if (t < 13.0f) t = 13.0f;
        if (t > 26.0f) t = 26.0f;
        fc.current = 1.0f + (end - 1.0f) * t / 26.0f;
    }
    // At the top it starts to sink; low on its string, without lift, it rests;
    // otherwise it rises a little faster each frame.
    if (fc.current >= end) {
        // With a still hand, one update a draw and an end of 27, this speed climbs above zero
        // after 22 steps, having lowered the balloon by just under one frame. It so floats close
        // to the top.
        fc.speed = kSinkSpeed;
    } else if (fc.speed <= 0.0f && fc.current <= 0.7f * end) {
        // Zero passes this test again next time, so the balloon stays down until the hand's
        // movement carries it above 0.7 of end.
        fc.speed = 0.0f;
    } else {
        fc.speed += kRiseStep;
    }
}

void Player_actor_Item_PlayAnimation_balloon_normal(Player_actor* player, Game_play* play) {
    if (play != nullptr && _Game_play_isPause(play)) return;
    cKF_FrameControl& fc = item_fc(player);
    const f32 frame = fc.current;
    if (frame == player->balloon_last_frame) return;
    const f32 speed = fc.speed;
    const f32 start = fc.start;
    const f32 end = fc.end;
    // The range has to run in the direction of travel. Going from frame 20 down to 18.5 with end
    // at 27 plays from 27 towards 1 at speed -1.5.
    if (frame >= player->balloon_last_frame) {
        fc.start = 1.0f;
        fc.end = end;
    } else {
        fc.start = end;
        fc.end = 1.0f;
    }
    fc.current = player->balloon_last_frame;
    fc.speed = frame - player->balloon_last_frame;
    cKF_SkeletonInfo_R_play(&player->item_skeleton);
    // The play used the same frame control that holds the height and its speed. If these were not
    // put back, the next update would take the drawn difference for the balloon's own speed.
    fc.start = start;
    fc.end = end;
    fc.current = frame;
    fc.speed = speed;
    player->balloon_last_frame = frame;
}

void Player_actor_Item_draw_balloon(Player_actor* player, Game_play* play) {
    Player_actor_Item_Movement_balloon_normal(player, play);
    Player_actor_Item_PlayAnimation_balloon_normal(player, play);
    Graph* graph = play->game.graph;
    const xyz_t& hand = player->right_hand_pos;
    Matrix_translate(hand.x, hand.y, hand.z, 0);
    Matrix_RotateY(player->actor.shape_info.rot.y, 1);
    Matrix_RotateX(static_cast<s16>(player->balloon_lean_angle + player->balloon_swing.x + player->balloon_wobble_angle -
                                    0x4000),
                   1);
    Matrix_RotateZ(0x4000, 1);
    // After the quarter turn about Z the local X axis is the former Y axis, so this swing goes
    // crosswise to the three angles summed above.
    Matrix_RotateX(player->balloon_swing.z, 1);
    const f32 scale = player->actor.scale.x * player->item_scale;
    Matrix_scale(scale, scale, scale, 1);
    TarnMtx* mtx = _Matrix_to_Mtx_new(graph);
    if (mtx != nullptr) {
        gfx_buf_append(gfx_buf_opaque(graph), 0xDA380003u, gfx_addr(mtx));
        Setpos_HiliteReflect_init(&hand, play);
        cKF_Si3_draw_R_SV(&play->game, &player->item_skeleton, player->item_mtx[play->game.frame_counter & 1],
                          Player_actor_Item_draw_balloon_Before, Player_actor_Item_draw_balloon_After, player);
    }
    player->rod_top_valid = 0;
    seed_windmill(player);
    player->balloon_first_frame = 0;
}

// The skin of joints 1-3 is drawn with a softer texture edge than the rest.
int Player_actor_Item_draw_balloon_Before(Game* game, cKF_SkeletonInfo_R*, int joint, Gfx**, u8*, void*, s_xyz*,
                                          xyz_t*) {
    // The joints tested here and in Player_actor_Item_draw_balloon_After must be the same, or the
    // changed edge value would carry over to what is drawn next.
    if (joint >= 1 && joint <= 3) {
        Graph* graph = game->graph;
        gfx_buf_append(gfx_buf_opaque(graph), 0xE7000000u, 0);
        gfx_buf_append(gfx_buf_opaque(graph), 0xCE000000u, kEdgeAlphaInside);
    }
    return 1;
}

void Player_actor_Item_draw_balloon_After(Game* game, cKF_SkeletonInfo_R*, int joint, Gfx**, u8*, void*, s_xyz*,
                                          xyz_t*) {
    if (joint >= 1 && joint <= 3) {
        Graph* graph = game->graph;
        gfx_buf_append(gfx_buf_opaque(graph), 0xE7000000u, 0);
        gfx_buf_append(gfx_buf_opaque(graph), 0xCE000000u, kEdgeAlphaOutside);
    }
}

// ---- the windmill -------------------------------------------------------------------------
void Player_actor_Item_windmill_CulcParam(Player_actor* player) {
    xyz_t d = {0.0f, 0.0f, 0.0f};
    if (player->windmill_pos_valid) {
        d = {player->windmill_pos.x - player->windmill_last_pos.x, player->windmill_pos.y - player->windmill_last_pos.y,
             player->windmill_pos.z - player->windmill_last_pos.z};
    }
    if (d.x == 0.0f && d.y == 0.0f && d.z == 0.0f) {
        player->windmill_move_speed = 0.0f;
        player->windmill_move_angle[0] = 0;
        player->windmill_move_angle[1] = 0;
        return;
    }
    const f32 flat = std::sqrt(d.x * d.x + d.z * d.z);
    player->windmill_move_speed = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    player->windmill_move_angle[0] = atans_table(flat, d.y);
    player->windmill_move_angle[1] = atans_table(d.z, d.x);
}

// The spin the hand's movement and the wind ask for; the wind is added only
// where it turns the same way (it never brakes a spin the other way).
f32 Player_actor_Item_windmill_Get_target_speed(Player_actor* player, f32 wind_power, s16 wind_angle) {
    const Actor& a = player->actor;
    const s_xyz& angle = player->windmill_angle;
    // The hand's movement counts only if the player moved or turned; an arm moved by its animation
    // alone leaves u at 0.
    bool moved = a.world.position.x != a.last_world_pos.x || a.world.position.y != a.last_world_pos.y ||
                 a.world.position.z != a.last_world_pos.z;
    for (f32 step : player->angle_step) moved = moved || step != 0.0f;
    f32 u = 0.0f;
    if (moved && !wading(player->main_index) && player->windmill_move_speed != 0.0f) {
        // Taking the size of the pitch part leaves the heading to decide the direction of spin: a
        // speed of 2 along the windmill's angle gives 16, the opposite way -16, and a quarter turn
        // off 0.
        u = 8.0f * player->windmill_move_speed *
            std::fabs(cos_s(static_cast<s16>(player->windmill_move_angle[0] - angle.x))) *
            cos_s(static_cast<s16>(player->windmill_move_angle[1] - angle.y));
    }
    if (wind_power != 0.0f) {
        const f32 w = 10.0f * wind_power * std::fabs(cos_s(static_cast<s16>(-angle.x))) *
                      cos_s(static_cast<s16>(wind_angle - angle.y));
        // When u is 0 the wind counts in either direction. With u = 16, a w of 5 gives 21, while a
        // w of -5 leaves 16.
        if (u * w >= 0.0f) u += w;
    }
    return u;
}

void Player_actor_Item_windmill_CulcRotationSpeed(Player_actor* player) {
    const f32 u = Player_actor_Item_windmill_Get_target_speed(player, mEnv_GetWindPowerF_Windmill(),
                                                              mEnv_GetWindAngleS());
    const f32 a = std::fabs(u);
    // A bigger target is approached faster: for u = 16 the fraction is 1 - sqrt(0.9) = 0.0513. For
    // u = 0 it is about 0.01, so the windmill runs down slowly.
    add_calc(&item_fc(player).speed, u, 1.0f - std::sqrt(1.0f - (0.02f + 0.005f * a)), 0.5f * (0.3f + 0.03f * a),
             0.5f * (0.1f + 0.005f * a));
}

s32 Player_actor_Item_main_windmill_normal(Player_actor* player, Game_play*) {
    Player_actor_Item_windmill_CulcParam(player);
    Player_actor_Item_windmill_CulcRotationSpeed(player);
    Player_actor_Item_CulcAnimation_Base(player);
    Player_actor_sound_move_temochi_kazaguruma(player);
    return 0;
}

void Player_actor_Item_draw_windmill_After_kaza1_fan(Game*, cKF_SkeletonInfo_R*, int joint, Gfx**, u8*, void* arg,
                                                     s_xyz*, xyz_t*) {
    if (joint != 2) return;
    Player_actor* player = static_cast<Player_actor*>(arg);
    // The old position must be saved before the new one replaces it, as
    // Player_actor_Item_windmill_CulcParam works from their difference.
    player->windmill_last_pos = player->windmill_pos;
    Matrix_Position_Zero(&player->windmill_pos);
    MtxF m;
    Matrix_get(&m);
    Matrix_to_rotate_new(&m, &player->windmill_angle, 0);
    // Negating the pitch and adding a half turn to the heading together give the opposite
    // direction.
    player->windmill_angle.x = static_cast<s16>(-player->windmill_angle.x);
    player->windmill_angle.y = static_cast<s16>(player->windmill_angle.y - 0x8000);
}

void Player_actor_Item_draw_windmill(Player_actor* player, Game_play* play) {
    Graph* graph = play->game.graph;
    Matrix_push();
    Matrix_RotateY(static_cast<s16>(static_cast<s32>(-0.5f * player->actor.shape_info.rot.x)), 1);
    TarnMtx* mtx = _Matrix_to_Mtx_new(graph);
    if (mtx != nullptr) {
        gfx_buf_append(gfx_buf_opaque(graph), 0xDA380003u, gfx_addr(mtx));
        cKF_Si3_draw_R_SV(&play->game, &player->item_skeleton, player->item_mtx[play->game.frame_counter & 1], nullptr,
                          Player_actor_Item_draw_windmill_After_kaza1_fan, player);
    }
    Matrix_pull();
    player->rod_top_valid = 0;
    seed_windmill(player);
}

// The windmill's looping sound follows the player while it turns.
void Player_actor_sound_move_temochi_kazaguruma(Player_actor* player) {
    // Either direction of spin sounds alike: speed 22 or -22 gives 0.5, and 44 or more gives 1.
    f32 level = std::fabs(item_fc(player).speed / 44.0f);
    if (level > 1.0f) level = 1.0f;
    if (level == 0.0f) return;
    sAdo_kazagurumaLevel(level);
    sAdo_OngenPos(static_cast<s32>(reinterpret_cast<uintptr_t>(&player->actor)), 77, &player->actor.world.position);
}
