// The rod in the hand and its float: every frame the rod's state sends the
// float a command and the points it needs (the hands, the rod top, the
// player's speed and turn), reads back the float's status for the rod
// actions, and bends the rod toward where the float pulls. Also the rod's
// drawing, which measures the rod top for the next frame. The balloon and
// the windmill, the other items with states of their own, have their own file.
#include "m_player.h"

#include "actor/field_actors/ac_uki.h"
#include "frame/graph.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_math3d.h"
#include "graphics/sys_matrix.h"
#include "services/m_lib.h"

namespace {

Uki_actor* uki(Player_actor* player) { return reinterpret_cast<Uki_actor*>(player->bobber); }

// Collect, vib and fly hold the line with both hands in a pose the drawn
// hands do not show yet; the float is given that pose's hand points.
bool reeling(s32 main_index) { return main_index >= 54 && main_index <= 56; }

// The values every rod state sends, after its command.
void send_common(Player_actor* player, bool both_hands) {
    Player_actor_Item_Set_RightHandPos_forUki(player, player->main_index);
    if (both_hands) Player_actor_Item_Set_LeftHandPos_forUki(player, player->main_index);
    Player_actor_Item_Set_PosSpeed_forUki(player);
    Player_actor_Item_Set_AngleSpeedY_forUki(player);
    Player_actor_Item_Set_RodTopPos_forUki(player);
}

s32 float_status(Player_actor* player) { return uki(player)->status; }

// Eases the rod's frame toward the bend the pull asks for.
void bend(Player_actor* player, f32 target) {
    f32 f = player->item_skeleton.frame_ctrl.current;
    add_calc2(&f, target, 0.5f, 360.0f);
    Player_actor_Item_SetAnimation_Base(player, f);
}

f32 dist2(const xyz_t& a, const xyz_t& b) {
    const f32 dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

}  // namespace

// ---- what the float is sent ----------------------------------------------------------
void Player_actor_Item_Set_Command_forUki(Player_actor* player, s32 command) {
    if (uki(player) != nullptr) uki(player)->command = command;
}

void Player_actor_Item_Set_RightHandPos_forUki(Player_actor* player, s32 main_index) {
    Uki_actor* u = uki(player);
    if (u == nullptr) return;
    if (!reeling(main_index)) {
        u->right_hand_pos = player->right_hand_pos;
        return;
    }
    const s16 a = player->actor.shape_info.rot.y;
    const f32 s = sin_s(a), c = cos_s(a);
    const xyz_t& p = player->actor.world.position;
    u->right_hand_pos = {p.x + 12.0f * s - 2.0f * c, p.y + 17.5f, p.z + 2.0f * s + 12.0f * c};
}

void Player_actor_Item_Set_LeftHandPos_forUki(Player_actor* player, s32 main_index) {
    Uki_actor* u = uki(player);
    if (u == nullptr) return;
    if (!reeling(main_index)) {
        u->left_hand_pos = player->left_hand_pos;
        return;
    }
    const s16 a = player->actor.shape_info.rot.y;
    const f32 s = sin_s(a), c = cos_s(a);
    const xyz_t& p = player->actor.world.position;
    u->left_hand_pos = {p.x + 10.0f * s + 8.0f * c, p.y + 24.0f, p.z + 10.0f * c - 8.0f * s};
}

void Player_actor_Item_Set_PosSpeed_forUki(Player_actor* player) {
    if (uki(player) != nullptr) uki(player)->player_speed = player->actor.velocity;
}

void Player_actor_Item_Set_AngleSpeedY_forUki(Player_actor* player) {
    if (uki(player) == nullptr) return;
    s32 step = static_cast<s32>(player->angle_step[1]);
    if (step > 32768) step -= 65536;
    else if (step < -32768) step += 65536;
    uki(player)->angle_speed_y = step;
}

void Player_actor_Item_Set_RodTopPos_forUki(Player_actor* player) {
    if (uki(player) != nullptr) Player_actor_Get_ItemRodTopInitPos(player, &uki(player)->rod_top_pos);
}

void Player_actor_Item_Set_Scale_forUki_normal(Player_actor* player, Game_play*) {
    Uki_actor* u = uki(player);
    if (u == nullptr) return;
    const bool in_out = player->main_index == mPlayer_INDEX_TAKEOUT_ITEM || player->main_index == mPlayer_INDEX_PUTIN_ITEM;
    const f32 s = in_out ? player->item_scale * 0.01f : 0.01f;
    u->actor.scale = {s, s, s};
}

void Player_actor_Item_Set_CastGoalPoint_forUki_cast(Player_actor* player, s32 main_index) {
    if (uki(player) != nullptr && main_index == 51) uki(player)->cast_goal_pos = player->main_data.cast_rod.target_pos;
}

void Player_actor_Item_Set_GyoeiScale_forUki_putaway(Player_actor* player, s32 main_index) {
    if (uki(player) == nullptr || main_index != 58) return;
    f32 scale = (30.0f - player->main_data.putaway_rod.timer) / 30.0f;
    scale = scale < 0.0f ? 0.0f : scale > 1.0f ? 1.0f : scale;
    uki(player)->fish_scale = scale;
}

// ---- the rod's states ------------------------------------------------------------------
s32 Player_actor_Item_main_rod_normal(Player_actor* player, Game_play* play) {
    Player_actor_Item_Set_Command_forUki(player, aUKI_COMMAND_CARRY);
    send_common(player, false);
    Player_actor_Item_Set_Scale_forUki_normal(player, play);
    Player_actor_Item_CulcAnimation_Base(player);
    return 0;
}

s32 Player_actor_Item_main_rod_ready(Player_actor* player, Game_play*) {
    Player_actor_Item_Set_Command_forUki(player, aUKI_COMMAND_READY);
    send_common(player, false);
    Player_actor_Item_CulcAnimation_Base(player);
    return 0;
}

s32 Player_actor_Item_main_rod_cast(Player_actor* player, Game_play*) {
    Player_actor_Item_Set_Command_forUki(player, aUKI_COMMAND_CAST);
    send_common(player, false);
    Player_actor_Item_Set_CastGoalPoint_forUki_cast(player, player->main_index);
    Player_actor_Item_CulcAnimation_Base(player);
    if (uki(player) == nullptr) return 0;
    const s32 status = float_status(player);
    return status == aUKI_STATUS_LANDED || status == aUKI_STATUS_BITTEN ? 1 : 0;
}

s32 Player_actor_Item_main_rod_air(Player_actor* player, Game_play*) {
    Player_actor_Item_Set_Command_forUki(player, aUKI_COMMAND_AIR);
    send_common(player, false);
    Player_actor_Item_CulcAnimation_Base(player);
    return 0;
}

// The command stays what the waiting action last chose.
s32 Player_actor_Item_main_rod_relax(Player_actor* player, Game_play*) {
    send_common(player, false);
    const bool in_flight = uki(player) != nullptr && float_status(player) == aUKI_STATUS_CAST;
    if (in_flight) {
        bend(player, 180.0f);
    } else {
        // The rod droops with the line's weight the higher its top stands.
        const f32 h = player->actor.world.position.y + 61.5f + 2.0f;
        xyz_t top;
        Player_actor_Get_ItemRodVirtualTopPos(player, &top);
        bend(player, 200.0f + (top.y - h) * 9.1f);
    }
    // Without a float there is nothing out on the line: it has come back.
    return uki(player) != nullptr ? float_status(player) : aUKI_STATUS_COMEBACK;
}

s32 Player_actor_Item_main_rod_collect(Player_actor* player, Game_play*) {
    Player_actor_Item_Set_Command_forUki(player, aUKI_COMMAND_PULL);
    send_common(player, false);
    Player_actor_Item_CulcAnimation_Base(player);
    return uki(player) != nullptr && float_status(player) == aUKI_STATUS_CAUGHT ? 0 : 1;
}

s32 Player_actor_Item_main_rod_vib(Player_actor* player, Game_play*) {
    Player_actor_Item_Set_Command_forUki(player, aUKI_COMMAND_PULL);
    send_common(player, true);
    Uki_actor* u = uki(player);
    if (u == nullptr) return 0;
    // The rod bends the more the float pulls off the line from hand to top.
    xyz_t top;
    Player_actor_Get_ItemRodVirtualTopPos(player, &top);
    const xyz_t& hand = player->left_hand_pos;
    const xyz_t& f = u->actor.world.position;
    const f32 d = dist2(hand, top) + dist2(f, top) - dist2(f, hand);
    bend(player, d <= 0.0f ? 180.0f : 180.0f + 0.01f * d);
    return float_status(player) == aUKI_STATUS_COMEBACK ? 1 : 0;
}

s32 Player_actor_Item_main_rod_fly(Player_actor* player, Game_play*) {
    Player_actor_Item_Set_Command_forUki(player, aUKI_COMMAND_PULL);
    send_common(player, true);
    Player_actor_Item_CulcAnimation_Base(player);
    return uki(player) != nullptr && float_status(player) == aUKI_STATUS_CAUGHT ? 1 : 0;
}

s32 Player_actor_Item_main_rod_putaway(Player_actor* player, Game_play*) {
    Player_actor_Item_Set_Command_forUki(player, aUKI_COMMAND_PUTAWAY);
    send_common(player, true);
    Player_actor_Item_Set_GyoeiScale_forUki_putaway(player, player->main_index);
    Player_actor_Item_CulcAnimation_Base(player);
    return 0;
}

s32 Player_actor_Item_main_other(Player_actor* player, Game_play* play, s32 index) {
    switch (index) {
    case 11: return Player_actor_Item_main_rod_normal(player, play);
    case 12: return Player_actor_Item_main_rod_ready(player, play);
    case 13: return Player_actor_Item_main_rod_cast(player, play);
    case 14: return Player_actor_Item_main_rod_air(player, play);
    case 15: return Player_actor_Item_main_rod_relax(player, play);
    case 16: return Player_actor_Item_main_rod_collect(player, play);
    case 17: return Player_actor_Item_main_rod_vib(player, play);
    case 18: return Player_actor_Item_main_rod_fly(player, play);
    case 19: return Player_actor_Item_main_rod_putaway(player, play);
    case 21: return Player_actor_Item_main_balloon_normal(player, play);
    case 22: return Player_actor_Item_main_windmill_normal(player, play);
    default: return 0;
    }
}

// ---- drawing the rod -------------------------------------------------------------------------
void Player_actor_Item_draw_rod(Player_actor* player, Game_play* play) {
    Graph* graph = play->game.graph;
    Matrix_Position_VecZ(&player->rod_top_virtual_pos, 6000.0f);
    Matrix_push();
    Matrix_RotateZ(player->rod_roll_angle, 1);
    TarnMtx* mtx = _Matrix_to_Mtx_new(graph);
    if (mtx != nullptr) {
        gfx_buf_append(gfx_buf_opaque(graph), 0xDA380003u, gfx_addr(mtx));
        // The top is measured only where the rod's skeleton reaches its tip
        // joint: a rod drawn without it (no model on the disc) leaves the
        // top to the estimate from the hand, never to the world's origin.
        auto after = [](Game*, cKF_SkeletonInfo_R*, int joint, Gfx**, u8*, void* arg, s_xyz*, xyz_t*) {
            if (joint != 4) return;
            static const xyz_t kTop = {1050.0f, 0.0f, 0.0f};
            Player_actor* self = static_cast<Player_actor*>(arg);
            Matrix_Position(&kTop, &self->rod_top_init_pos);
            self->rod_top_valid = 1;
        };
        player->rod_top_valid = 0;
        cKF_Si3_draw_R_SV(&play->game, &player->item_skeleton, player->item_mtx[play->game.frame_counter & 1], nullptr,
                          after, player);
    }
    player->windmill_pos_valid = 0;
    Matrix_pull();
}

void Player_actor_Item_draw_other(Player_actor* player, Game_play* play, s32 index) {
    if (index >= 11 && index <= 19) Player_actor_Item_draw_rod(player, play);
    if (index == 21) Player_actor_Item_draw_balloon(player, play);
    if (index == 22) Player_actor_Item_draw_windmill(player, play);
}
