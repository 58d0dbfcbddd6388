// The building blocks every player action is made of: the common setup that
// makes a requested action current, movement and braking, starting,
// advancing and testing the two skeletal animations, the collision shapes of
// the player and its tools, the slope factor, leaning, shadow fades and the
// terrain checks. All arithmetic stays in single precision.
#include "m_player.h"
#include "m_player_lib.h"

#include "collision/m_actor_shadow.h"
#include "collision/m_collision_bg.h"
#include "camera_events/m_event.h"
#include "services/m_lib.h"
#include "frame/m_play.h"

#include <cmath>
#include <cstring>

// ---- the common setup ---------------------------------------------------------------
void Player_actor_Set_start_refuse(Player_actor* player, Game_play* play) {
    // The row is looked up by main_index, so the new index has to be in place before this or the
    // other setup helpers run.
    play->submenu_refuse = Player_actor_Get_action_row(player->main_index)->menu_able ? 0 : 1;
}

void Player_actor_Set_address_able_display(Player_actor* player) {
    player->address_display = static_cast<u8>(Player_actor_Get_action_row(player->main_index)->banner);
}

void Player_actor_SetupShadow(Player_actor* player) {
    Actor* actor = &player->actor;
    // Kinds 1 and 2 pin the shadow to shadow_pos, which is set here once: from the actor's
    // position, or from a point worked out of the body skeleton. The shadow module is handed the
    // address of that field, so it must be a member and not a local. Kind 3 hides the shadow, and
    // the rest release it to follow the actor.
    switch (Player_actor_Get_action_row(player->main_index)->shadow) {
    case 1:
        actor->shape_info.shadow_on = 1;
        player->shadow_pos = actor->world.position;
        mActorShadow_SetForceShadowPos(actor, &player->shadow_pos);
        break;
    case 2:
        actor->shape_info.shadow_on = 1;
        cKF_SkeletonInfo_R_AnimationMove_CulcTransToWorld(&player->shadow_pos, &actor->world.position,
                                                          actor->shape_info.rot.y, &actor->scale,
                                                          &player->body_skeleton, 3, 0.0f, 0.0f, 0.0f);
        mActorShadow_SetForceShadowPos(actor, &player->shadow_pos);
        break;
    case 3:
        actor->shape_info.shadow_on = 0;
        mActorShadow_UnSetForceShadowPos(actor);
        break;
    default:
        actor->shape_info.shadow_on = 1;
        mActorShadow_UnSetForceShadowPos(actor);
        break;
    }
}

void Player_actor_SetupSpeedF(Player_actor* player) {
    // An action whose row has the speed flag keeps the speed of the action before it; the others
    // begin from a standstill.
    if (!Player_actor_Get_action_row(player->main_index)->speed) player->actor.speed = 0.0f;
}

void Player_actor_SetupWeight(Player_actor* player) {
    if (mEv_CheckTitleDemo() > 0) return;
    player->actor.col_status.weight = static_cast<u8>(Player_actor_Get_weight_byte(player->main_index));
}

void Player_actor_Setup_status_for_bee(Player_actor* player) {
    player->bee_status = static_cast<u8>(Player_actor_Get_action_row(player->main_index)->bee_status);
}

void Player_actor_setup_main_Base2(Player_actor* player, Game_play* play, s32 main_index) {
    // The old index is saved before it is overwritten, and the new one is stored before the
    // helpers below, which read their settings through it. Clearing request_pending marks the
    // request as used up.
    player->prev_main_index = player->main_index;
    player->main_index = main_index;
    player->request_pending = 0;
    player->priority_settled = 0;
    Player_actor_Set_start_refuse(player, play);
    Player_actor_Set_address_able_display(player);
    Player_actor_SetupShadow(player);
    Player_actor_SetupSpeedF(player);
    Player_actor_SetupRequestMainIndexPriority(player);
    Player_actor_SetupTextureAnimation(player);
    Player_actor_SetupItem_common(player);
    Player_actor_SetupItemScale(player, play);
    Player_actor_SetupWeight(player);
    Player_actor_Setup_status_for_bee(player);
}

void Player_actor_setup_main_Base(Player_actor* player, Game_play* play) {
    Player_actor_setup_main_Base2(player, play, player->requested_main_index);
}

// ---- movement ----------------------------------------------------------------------
void Player_actor_Movement_Base(Player_actor* player) { Actor_position_moveF(&player->actor); }

s32 Player_actor_Movement_Base_Braking_common(Player_actor* player, f32 step) {
    Actor* actor = &player->actor;
    // The speed is cut before the move, so the step that reports 1 is already made at speed 0.
    // With a step of 0.32625, a speed of 0.5 becomes 0.17375 and returns 0, and the next call
    // reaches 0 and returns 1.
    actor->speed -= step;
    if (actor->speed < 0.0f) actor->speed = 0.0f;
    Actor_position_moveF(actor);
    return actor->speed == 0.0f ? 1 : 0;
}

s32 Player_actor_Movement_Base_Braking(Player_actor* player) {
    return Player_actor_Movement_Base_Braking_common(player, 0.32625f);
}

void Player_actor_Movement_Base_Stop(Player_actor* player, s32 keep_vertical) {
    Actor* actor = &player->actor;
    actor->speed = 0.0f;
    Actor_position_speed_set(actor);
    // This comes after the velocity is set from the speed and before the move, so that the move
    // uses the cleared value. With keep_vertical at 1 a fall goes on.
    if (keep_vertical != 1) actor->velocity.y = 0.0f;
    Actor_position_move(actor);
}

void Player_actor_SetPlayerAngle_forUki(Player_actor* player) {
    Actor* actor = &player->actor;
    if (player->bobber == nullptr) return;
    const xyz_t& b = player->bobber->world.position;
    const xyz_t& p = actor->world.position;
    // Straight above or below the bobber there is no heading to turn to, so the present one is
    // kept.
    if (b.x == p.x && b.z == p.z) return;
    // The fraction is 1 - sqrt(0.5), so two steps cover half of the remaining turn, as one step of
    // 0.5 would.
    add_calc_short_angle2(&actor->shape_info.rot.y, atans_table(b.z - p.z, b.x - p.x), 0.29289323f, 2500, 50);
    actor->world.angle.y = actor->shape_info.rot.y;
}

// ---- animation ---------------------------------------------------------------------
s32 Player_actor_CheckContinueAnimation(Player_actor* player, s32 body_anime, s32 part_anime, f32* body_frame,
                                        f32* part_frame, f32* morph, s32 part_table, s32 enabled) {
    // Lets animation 0 run on when it is asked for again, instead of jumping back to its start. It
    // needs the same pair of animations, both start frames at 1, a negative morph request and no
    // morph under way. If the body is at frame 14, body_frame becomes 14 and morph becomes 0; in
    // every refused case the caller's values stay untouched.
    if (!enabled) return 0;
    if (player->body_skeleton.morph_counter != 0.0f || *morph >= 0.0f) return 0;
    if (body_anime != player->body_anime_index || part_anime != player->part_anime_index) return 0;
    if (*body_frame != 1.0f || *part_frame != 1.0f || body_anime != 0) return 0;
    if (part_table == 0 && part_anime != 0) return 0;
    *body_frame = player->body_skeleton.frame_ctrl.current;
    *part_frame = player->part_skeleton.frame_ctrl.current;
    *morph = 0.0f;
    return 1;
}

void Player_actor_DMA_PartTable(Player_actor* player, s32 part_table) {
    if (part_table == player->part_table_index) return;
    player->part_table_index = part_table;
    mPlib_DMA_player_Part_Table(player->part_table, part_table);
}

void Player_actor_DMA_Animation(Player_actor* player, Game_play*, s32 body_anime, s32 part_anime) {
    // A negative index means "leave this one as it is", so the stored index goes on naming the
    // animation that is still playing.
    if (body_anime >= 0) player->body_anime_index = body_anime;
    if (part_anime >= 0) player->part_anime_index = part_anime;
}

void Player_actor_InitAnimation_Base1(Player_actor* player, Game_play* play, s32 body_anime, s32 part_anime,
                                      f32 body_frame, f32 part_frame, f32 speed, f32 morph, s32 part_table) {
    // The answer comes back through the frame and morph arguments, so the result is not needed. It
    // has to run before Player_actor_DMA_Animation, which overwrites the indices it compares with.
    Player_actor_CheckContinueAnimation(player, body_anime, part_anime, &body_frame, &part_frame, &morph, part_table,
                                        1);
    Player_actor_DMA_PartTable(player, part_table);
    Player_actor_DMA_Animation(player, play, body_anime, part_anime);
    // With a negative index the skeleton plays on from its present frame and speed, and just its
    // morph counter is replaced. The part skeleton below is treated alike, so either can be
    // changed without the other.
    if (body_anime >= 0) {
        cKF_SkeletonInfo_R_init_standard_repeat_setframeandspeedandmorph(
            &player->body_skeleton, mPlib_Get_Pointer_Animation(body_anime), nullptr, body_frame, speed, morph);
    } else {
        player->body_skeleton.morph_counter = morph;
    }
    if (part_anime >= 0) {
        cKF_SkeletonInfo_R_init_standard_repeat_setframeandspeedandmorph(
            &player->part_skeleton, mPlib_Get_Pointer_Animation(part_anime), nullptr, part_frame, speed, morph);
    } else {
        player->part_skeleton.morph_counter = morph;
    }
}

void Player_actor_InitAnimation_Base2(Player_actor* player, Game_play* play, s32 body_anime, s32 part_anime,
                                      f32 body_frame, f32 part_frame, f32 speed, f32 morph, s32 mode,
                                      s32 part_table) {
    Player_actor_CheckContinueAnimation(player, body_anime, part_anime, &body_frame, &part_frame, &morph, part_table,
                                        1);
    Player_actor_DMA_Animation(player, play, body_anime, part_anime);
    Player_actor_DMA_PartTable(player, part_table);
    // Differs from Player_actor_InitAnimation_Base1 in passing the caller's mode on, where that
    // one sets up a repeating animation.
    if (body_anime >= 0) {
        cKF_SkeletonInfo_R_init_standard_setframeandspeedandmorphandmode(
            &player->body_skeleton, mPlib_Get_Pointer_Animation(body_anime), nullptr, body_frame, speed, morph, mode);
    } else {
        player->body_skeleton.morph_counter = morph;
    }
    if (part_anime >= 0) {
        cKF_SkeletonInfo_R_init_standard_setframeandspeedandmorphandmode(
            &player->part_skeleton, mPlib_Get_Pointer_Animation(part_anime), nullptr, part_frame, speed, morph, mode);
    } else {
        player->part_skeleton.morph_counter = morph;
    }
}

void Player_actor_InitAnimation_Base3(Player_actor* player, Game_play* play, s32 body_anime, s32 part_anime,
                                      f32 speed, f32 morph, s32 mode, s32 part_table) {
    Player_actor_DMA_Animation(player, play, body_anime, part_anime);
    Player_actor_DMA_PartTable(player, part_table);
    // The part index alone decides for both skeletons: if it is negative, neither is restarted,
    // even when body_anime is valid. If it is not, body_anime must be a valid index too, because
    // it is looked up without a test.
    if (part_anime < 0) {
        player->body_skeleton.morph_counter = morph;
        player->part_skeleton.morph_counter = morph;
        return;
    }
    cKF_SkeletonInfo_R_init_reverse_setspeedandmorphandmode(&player->body_skeleton,
                                                            mPlib_Get_Pointer_Animation(body_anime), nullptr, speed,
                                                            morph, mode);
    cKF_SkeletonInfo_R_init_reverse_setspeedandmorphandmode(&player->part_skeleton,
                                                            mPlib_Get_Pointer_Animation(part_anime), nullptr, speed,
                                                            morph, mode);
}

s32 Player_actor_CulcAnimation_Base(Player_actor* player) {
    return cKF_SkeletonInfo_R_combine_play(&player->body_skeleton, &player->part_skeleton, player->part_table);
}

// Reports the end one call late. The first stopped result zeroes both speeds and returns 0; the
// next one finds the speed at 0 and returns 1. The frame is stored before playing, so the caller
// can compare the two sides of the step.
s32 Player_actor_CulcAnimation_Base2(Player_actor* player, f32* frame_before) {
    *frame_before = player->body_skeleton.frame_ctrl.current;
    // Only a played-out animation ends; a repeating one that starts its next
    // loop goes on at its speed.
    if (Player_actor_CulcAnimation_Base(player) != cKF_STATE_STOPPED) return 0;
    if (player->body_skeleton.frame_ctrl.speed != 0.0f) {
        // Hold the last pose one frame before reporting the end.
        player->body_skeleton.frame_ctrl.speed = 0.0f;
        player->part_skeleton.frame_ctrl.speed = 0.0f;
        return 0;
    }
    return 1;
}

// Any nonzero play state is reported at once as 1, without the held frame of
// Player_actor_CulcAnimation_Base2, and the speeds are left alone.
s32 Player_actor_CulcAnimation_Base3(Player_actor* player, f32* frame_before) {
    *frame_before = player->body_skeleton.frame_ctrl.current;
    return Player_actor_CulcAnimation_Base(player) ? 1 : 0;
}

s32 Player_actor_Check_AnimationFrame_Common(f32 current, f32 speed, f32 end, f32 frame) {
    // The test asks whether the last step passed the frame, not whether it stands on it, since
    // fractional speeds can skip whole frames. The frame before the step is worked back from the
    // speed.
    const f32 prev = current - speed;
    if (speed > 0.0f) {
        // A previous frame below 1 means the step wrapped, so the tail before end and the stretch
        // from 1 both count. With end 20, speed 2 and current 2, prev is 0: frames above 19 up to
        // 20 match, and so do 1 to 2.
        if (prev < 1.0f) {
            return (frame > end + prev - 1.0f && frame <= end) || (frame >= 1.0f && frame <= current) ? 1 : 0;
        }
        return prev < frame && frame <= current ? 1 : 0;
    }
    if (speed < 0.0f) {
        if (prev > end) {
            return (frame > end - prev + 1.0f && frame <= current) || (frame >= 1.0f && frame <= current) ? 1 : 0;
        }
        // The present frame counts and the previous one does not, so two steps in a row do not
        // both match one frame. From 10 to 8, frames 8 and 9 match and 10 does not.
        return current <= frame && frame < prev ? 1 : 0;
    }
    return current == frame ? 1 : 0;
}

s32 Player_actor_Check_AnimationFrame(const cKF_FrameControl* fc, f32 frame) {
    return Player_actor_Check_AnimationFrame_Common(fc->current, fc->speed, fc->end, frame);
}

s32 Player_actor_Check_AnimationFrame_PerfectEquel(Player_actor* player, f32 frame) {
    // An exact comparison: a frame that the speed steps over is missed, where
    // Player_actor_Check_AnimationFrame would catch it.
    return player->body_skeleton.frame_ctrl.current == frame ? 1 : 0;
}

// ---- collision shapes ---------------------------------------------------------------
namespace {
// Like every walking actor's cylinder: meets all three kinds and is of kind
// 0x20 itself, so villagers, the ball and snowballs collide with her.
const ClObjPipeData Player_actor_OcInfoData_forStand = {
    {ClObj_OC_ON | 0x38, 0x20, ClObj_TYPE_PIPE}, 1, {20, 60, 0, {0, 0, 0}}};
// The corners are mere starting values; Player_actor_SetPosition_OBJtoLine_forItem writes the real
// ones.
const ClObjTrisElemData Player_actor_tris_elem_data_forItem[1] = {
    {1, {}, {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}}}};
const ClObjTrisData Player_actor_pclobj_tris_data_forItem = {
    {ClObj_OC_ON | 0x38, ClObj_OWN_TRIS_ACTIVE, ClObj_TYPE_TRIS}, 0, 1, Player_actor_tris_elem_data_forItem};
}  // namespace

void Player_actor_ct_forCorect(Player_actor* player, Game_play* play) {
    ClObjPipe_ct(play, &player->stand_pipe);
    ClObjPipe_set5(play, &player->stand_pipe, &player->actor, &Player_actor_OcInfoData_forStand);
    for (s32 i = 0; i < 2; i++) {
        ClObjTris_ct(play, &player->item_tris[i]);
        ClObjTris_set5_nzm(play, &player->item_tris[i], &player->actor, &Player_actor_pclobj_tris_data_forItem,
                           &player->item_tris_elem[i]);
    }
}

void Player_actor_dt_forCorect(Player_actor* player, Game_play* play) {
    ClObjPipe_dt(play, &player->stand_pipe);
    for (s32 i = 0; i < 2; i++) ClObjTris_dt_nzf(play, &player->item_tris[i]);
}

void Player_actor_Excute_Corect_forStand(Player_actor* player, Game_play* play) {
    CollisionCheck_Uty_ActorWorldPosSetPipeC(&player->actor, &player->stand_pipe);
    CollisionCheck_setOC(play, &play->collision_check, &player->stand_pipe.base);
}

void Player_actor_Excute_Corect_forBrake(Player_actor* player, Game_play* play) {
    // While still sliding the player has weight 50; once stopped, the heavy one. This replaces the
    // weight that the action's setup gave.
    player->actor.col_status.weight = player->actor.speed != 0.0f ? 50 : MASSTYPE_HEAVY;
    Player_actor_Excute_Corect_forStand(player, play);
}

void Player_actor_Excute_Corect_forOutdoor(Player_actor* player, Game_play* play) {
    Actor* actor = &player->actor;
    xyz_t root;
    cKF_SkeletonInfo_R_AnimationMove_CulcTransToWorld(&root, &actor->world.position, actor->shape_info.rot.y,
                                                      &actor->scale, &player->body_skeleton, 1, 0.0f, 0.0f, 0.0f);
    // The animation can carry the body away from the actor's position, so x and z follow the
    // skeleton, while the height stays with the actor. The centre holds whole numbers, so
    // fractions are cut off.
    s_xyz& c = player->stand_pipe.attribute.center;
    c.x = static_cast<s16>(static_cast<s32>(root.x));
    c.y = static_cast<s16>(static_cast<s32>(actor->world.position.y));
    c.z = static_cast<s16>(static_cast<s32>(root.z));
    CollisionCheck_setOC(play, &play->collision_check, &player->stand_pipe.base);
}

void Player_actor_SetPosition_OBJtoLine_forItem(Player_actor* player, Game_play* play) {
    Actor* actor = &player->actor;
    const xyz_t p = {actor->world.position.x, actor->world.position.y + 31.0f, actor->world.position.z};
    const s16 a = actor->shape_info.rot.y;
    // A flat triangle 31 units above the actor's position, with one corner at the player and two
    // 35 units ahead. 1461 is about 8 degrees to each side, which makes the far edge almost 10
    // units wide.
    xyz_t axe[3] = {p,
                    {p.x + 35.0f * sin_s(static_cast<s16>(a - 1461)), p.y,
                     p.z + 35.0f * cos_s(static_cast<s16>(a - 1461))},
                    {p.x + 35.0f * sin_s(static_cast<s16>(a + 1461)), p.y,
                     p.z + 35.0f * cos_s(static_cast<s16>(a + 1461))}};
    ClObjTrisElemAttr_set(play, &player->item_tris_elem[0].attribute, axe);
    if (player->main_index == mPlayer_INDEX_SWING_NET) {
        // The ring gives two points; the third is the second one raised by 10, which opens the
        // line into an upright triangle that can be hit.
        xyz_t net[3] = {player->net_ring_pos[0], player->net_ring_pos[1], player->net_ring_pos[1]};
        net[2].y += 10.0f;
        ClObjTrisElemAttr_set(play, &player->item_tris_elem[1].attribute, net);
    }
    for (s32 i = 0; i < 2; i++) CollisionCheck_setOCC(play, &play->collision_check, &player->item_tris[i].base);
}

s32 Player_actor_Check_OBJtoLine_forItem_axe(Player_actor* player) {
    return (player->item_tris[0].base.own_flags & ClObj_OWN_TRIS_HIT) ? 1 : 0;
}

s32 Player_actor_Check_OBJtoLine_forItem_net(Player_actor* player, Actor** hit) {
    const bool did = (player->item_tris[1].base.own_flags & ClObj_OWN_TRIS_HIT) != 0;
    // Cleared when nothing was hit, so the caller does not act on an actor from an earlier hit. A
    // null argument is allowed.
    if (hit != nullptr) *hit = did ? player->item_tris[1].base.hit_actor : nullptr;
    return did ? 1 : 0;
}

// ---- slope, lean and shadow ---------------------------------------------------------
f32 Player_actor_Culc_over_speed_normalize_NoneZero(Player_actor* player, const xyz_t* position) {
    xyz_t n = {0.0f, 1.0f, 0.0f};
    mCoBG_GetBgNorm_FromWpos(&n, *position);
    f32 factor = 1.0f;
    // Level ground keeps the factor at 1, and a vertical face is left out because the slope below
    // divides by n.y.
    if ((n.x != 0.0f || n.z != 0.0f) && n.y != 0.0f) {
        const s16 a = player->actor.world.angle.y;
        // The height gained per unit walked in the present heading. A climb of 45 degrees gives h
        // = 1 and a factor of 2, and h = 0.5 gives 1.25; downhill h is negative and the factor
        // stays 1.
        const f32 h = -(n.x * sin_s(a) + n.z * cos_s(a)) / n.y;
        if (h > 0.0f) factor = 1.0f + h * h;
    }
    return factor == 0.0f ? 1.0f : factor;
}

void Player_actor_set_lean_angle(Player_actor* player) {
    const f32 s = player->body_skeleton.frame_ctrl.speed;
    // The target grows with the twelfth power of speed / 0.6, so the lean shows just near full
    // speed: 0.5 gives about 408, while 0.6 reaches the limit of 3640, about 20 degrees. The limit
    // is applied before the value is narrowed to 16 bits.
    const f32 q = s * s / 0.36f;
    f32 target = 3640.0f * q * q * q * q * q * q;
    if (target > 3640.0f) target = 3640.0f;
    add_calc_short_angle2(&player->actor.shape_info.rot.x, static_cast<s16>(target), 0.29289323f, 1820, 0);
}

void Player_actor_recover_lean_angle(Player_actor* player) {
    add_calc_short_angle2(&player->actor.shape_info.rot.x, 0, 0.29289323f, 1820, 0);
}

static f32 clamp01(f32 v) { return v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v; }

void Player_actor_DisappearShadow_fromAnimationFrame(Player_actor* player, f32 start, f32 end) {
    const f32 f = player->body_skeleton.frame_ctrl.current;
    Shape_Info& s = player->actor.shape_info;
    if (f < start) return;
    if (f < end) {
        // With start 10 and end 21, frame 11 gives 1, frame 16 gives 0.5 and frame 20 gives 0.1.
        // Frame 10 would give 1.1, which the clamp brings back to 1. End must lie more than one
        // frame after start.
        const f32 scale = clamp01(1.0f - (f - start - 1.0f) / (end - start - 1.0f));
        s.shadow_size_rate = s.shadow_alpha_rate = scale;
        return;
    }
    s.shadow_size_rate = s.shadow_alpha_rate = 0.0f;
    s.shadow_on = 0;
}

void Player_actor_AppearShadow_fromAnimationFrame(Player_actor* player, f32 length, f32 margin) {
    const f32 f = player->body_skeleton.frame_ctrl.current;
    const f32 e = player->body_skeleton.frame_ctrl.end;
    Shape_Info& s = player->actor.shape_info;
    if (f > e - margin) {
        s.shadow_size_rate = s.shadow_alpha_rate = 1.0f;
    } else if (f > e - length - margin) {
        // Length and margin are counted back from the last frame. With an end of 40, a length of
        // 11 and a margin of 5, frame 25 gives 0, frame 30 gives 0.5 and frame 35 gives 1, which
        // then holds to the end.
        s.shadow_size_rate = s.shadow_alpha_rate = clamp01(1.0f - (e - f - margin) / (length - 1.0f));
    } else {
        s.shadow_size_rate = s.shadow_alpha_rate = 0.0f;
        // Switched on while its size and alpha are still 0, so nothing pops into view. The two
        // later branches change the rates alone and rely on this having run.
        s.shadow_on = 1;
    }
}

// ---- terrain -----------------------------------------------------------------------
void Player_actor_BGcheck_common_type1(Player_actor* player) {
    mCoBG_BgCheckControll(nullptr, &player->actor, 1, 0, 1, 18.0f, 0.0f);
    // Corrects the position after the background check has settled it; the second type leaves this
    // step out, and the third checks the ground alone.
    Player_actor_CorrectWadeBlockBorder(player);
}

void Player_actor_BGcheck_common_type2(Player_actor* player) {
    mCoBG_BgCheckControll(nullptr, &player->actor, 1, 0, 1, 18.0f, 0.0f);
}

void Player_actor_BGcheck_common_type3(Player_actor* player) {
    mCoBG_GroundCheckOnly(nullptr, &player->actor, 0, 18.0f, 0.0f);
}

void Player_actor_Get_player_move_position(Player_actor* player, xyz_t* out) { *out = player->actor.world.position; }

void Player_actor_set_eye_PositionAndAngle(Player_actor* player) { Actor_world_to_eye(&player->actor, 33.0f); }
