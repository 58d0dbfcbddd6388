// Drawing the player: the face and shirt through display-list segments, the
// colour flash, the body skeleton with the joints whose matrices the rest of
// the player needs, the held item, the item carried in the hands, the boat's
// roll and the insect held in the net.
#include "m_player.h"
#include "m_player_lib.h"

#include "actor/structures/ac_shop_goods.h"
#include "bg_item/bg_item.h"
#include "effect/ef_effect_control.h"
#include "frame/game_neighbours.h"
#include "frame/graph.h"
#include "actors/m_clip.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"

#include <cmath>

// Four opaque flash colours, read as red-green-blue triples in order.
const s32 Player_color_data[12] = {255, 255, 100, 100, 255, 100, 255, 255, 100, 255, 100, 100};

namespace {
// Points a segment at p with a raw F3DEX2 move-word command whose low half is the byte offset into
// the segment table: segment 8 gives 0xDB060020.
void segment(Graph* graph, s32 seg, const void* p) {
    gfx_buf_append(gfx_buf_opaque(graph), 0xDB060000u | static_cast<u32>(seg * 4), gfx_addr(p));
}
void fog(Graph* graph, u32 r, u32 g, u32 b, u32 a, s32 near, s32 far) {
    THA_GA* buf = gfx_buf_opaque(graph);
    Gfx cmds[8];
    Gfx* end = gfx_set_fog_nosync(cmds, r, g, b, a, near, far);
    for (Gfx* c = cmds; c < end; c++) gfx_buf_append(buf, static_cast<u32>(c->w0), c->w1);
}
}  // namespace

// rgb comes in holding the last fog colour and is left alone when no new colour is due; near and
// far are written on every path, as 1 and 1 unless a new pair is worked out.
void Player_actor_Culc_flash_fog(Player_actor* player, Game_play* play, u8 rgb[3], s32* near, s32* far) {
    // Even steps flash, odd ones do not. A timer of 25 gives n = 2 and k = 1, the triple 100, 255,
    // 100. From about 80 on, k is past the table and no colour is picked.
    const s32 n = static_cast<s32>(player->change_color_timer / 9.96f);
    *near = *far = 1;
    if (n & 1) return;  // the body shows in the last fog colour
    const s32 k = n / 2;
    if (k < 0 || k > 3) return;
    rgb[0] = static_cast<u8>(Player_color_data[k * 3]);
    rgb[1] = static_cast<u8>(Player_color_data[k * 3 + 1]);
    rgb[2] = static_cast<u8>(Player_color_data[k * 3 + 2]);
    const xyz_t e = play->view.eye;
    const xyz_t v = {play->view.center.x - e.x, play->view.center.y - e.y, play->view.center.z - e.z};
    const f32 l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (!(l > 0.0f)) return;
    const xyz_t& p = player->actor.world.position;
    // Depth of the player along the line of sight. Near leaves 210 only by the share of l that
    // separates the player from the view's centre: with l and h both 352, near is 210 and far is
    // 210 + 786 = 996.
    const f32 h = (v.x * (p.x - e.x) + v.y * (p.y - e.y) + v.z * (p.z - e.z)) / l;
    *near = static_cast<s32>(210.0f + (l - h) / l);
    *far = *near + static_cast<s32>(0.0709219873f * (l - 352.0f) + 780.0f + 0.0709219873f * 0.25f * l);
}

// Works on the current matrix, so it has to be called while the foot joint's matrix is in place,
// as draw_After does.
void Player_actor_draw_After_Culc_FootMarkPos(xyz_t* position, s_xyz* angle) {
    Matrix_Position_Zero(position);
    MtxF m;
    Matrix_get(&m);
    Matrix_to_rotate_new(&m, angle, 0);
}

int Player_actor_draw_Before(Game*, cKF_SkeletonInfo_R*, int joint, Gfx**, u8*, void* arg, s_xyz* rotation,
                             xyz_t*) {
    Player_actor* player = static_cast<Player_actor*>(arg);
    if (joint != 24) return 1;
    const s16* t = player->head_turn_angle;
    if (t[0] == 0 && t[1] == 0 && t[2] == 0) return 1;
    Matrix_push();
    // Starting from a cleared matrix keeps the parent joints out, so what is converted back to
    // angles is the joint's own rotation with the head turn added. The pull then gives the
    // skeleton its matrix back.
    MtxF_clear(get_Matrix_now());
    Matrix_rotateXYZ(rotation->x, rotation->y, rotation->z, 1);
    Matrix_RotateX(t[0], 1);
    Matrix_RotateY(t[1], 1);
    MtxF m;
    Matrix_get(&m);
    Matrix_to_rotate2_new(&m, rotation, 0);
    Matrix_pull();
    return 1;
}

void Player_actor_draw_After(Game* game, cKF_SkeletonInfo_R*, int joint, Gfx**, u8*, void* arg, s_xyz*, xyz_t*) {
    Player_actor* player = static_cast<Player_actor*>(arg);
    switch (joint) {
    case 5: Player_actor_draw_After_Culc_FootMarkPos(&player->left_foot_pos, &player->left_foot_angle); break;
    case 9: Player_actor_draw_After_Culc_FootMarkPos(&player->right_foot_pos, &player->right_foot_angle); break;
    case 16: {
        auto* clip = static_cast<HandOverItem_clip*>(CLIP(CLIP_HAND_OVER_ITEM));
        if (player->item_matrix_set && clip != nullptr && clip->item_actor != nullptr) {
            // The trading item follows the left arm.
            auto* item = reinterpret_cast<HandOverItem_actor*>(clip->item_actor);
            Matrix_get(&item->hand_mtx);
            item->hand_mtx_set = 1;
        }
        // Cleared on each draw, so the flag has to be set anew for every frame in which the item
        // is to follow the arm.
        player->item_matrix_set = 0;
        Matrix_Position_VecX(&player->left_hand_pos, 1100.0f);
        Matrix_get(&player->left_hand_mtx);
        break;
    }
    case 20: {
        // Saved before the next line overwrites it; the step is the hand's travel since the
        // previous draw.
        const xyz_t old = player->right_hand_pos;
        Matrix_Position_Zero(&player->right_hand_pos);
        player->right_hand_step[0] = player->right_hand_pos.x - old.x;
        player->right_hand_step[1] = player->right_hand_pos.y - old.y;
        player->right_hand_step[2] = player->right_hand_pos.z - old.z;
        Matrix_get(&player->right_hand_mtx);
        break;
    }
    case 24: Matrix_Position_Zero(&player->head_pos); break;
    case 25: {
        Matrix_Position_Zero(&player->feel_pos);
        auto* effect = static_cast<Effect_clip*>(CLIP(CLIP_EFFECT));
        // The effect number is kept plus one, zero meaning none. It is cleared even when the
        // effect clip is missing, so a request is spent after one draw.
        if (player->feel_effect > 0) {
            if (effect != nullptr) {
                effect->effect_make_proc(player->feel_effect - 1, player->feel_pos, 2, player->actor.shape_info.rot.y,
                                         game, 0xFFFF, 0, player->feel_effect_arg);
            }
            player->feel_effect = 0;
            player->feel_effect_arg = 0;
        }
        // main_data.pass serves several states, so the flag counts only while this one runs.
        if (player->main_index == mPlayer_INDEX_WASH_CAR && player->main_data.pass.effect_flag) {
            if (effect != nullptr) effect->effect_make_proc(30, player->feel_pos, 2, 0, game, 0xFFFF, 0, 0);
            player->main_data.pass.effect_flag = 0;
        }
        break;
    }
    default: break;
    }
}

// Returns 1 and fills out only when there is something to draw; otherwise out is untouched. pos
// points into the player rather than at a copy, so it follows later changes of that place.
s32 Player_actor_carried_item(const Player_actor* player, Player_carried_item* out) {
    const Player_main_pass& d = player->main_data.pass;
    Player_carried_item c{};
    switch (player->main_index) {
    case mPlayer_INDEX_PICKUP:
    case mPlayer_INDEX_PICKUP_JUMP:
        if (d.done_flag) return 0;
        c.item = d.item, c.scale = d.item_scale, c.pos = d.item_pos_set ? &d.item_pos : nullptr;
        if (player->main_index == mPlayer_INDEX_PICKUP_JUMP) {
            c.layer = 1;
            c.unit = d.unit_set != 0;
        }
        break;
    case mPlayer_INDEX_GET_SCOOP:
        c.item = player->main_data.scoop.req.item_no, c.scale = player->main_data.scoop.dug_item_scale;
        c.pos = player->body_skeleton.frame_ctrl.current <= 42.0f ? &player->scoop_head_pos : &player->left_hand_pos;
        break;
    case mPlayer_INDEX_PUTAWAY_SCOOP:
        c.item = player->main_data.scoop.req.item_no, c.scale = player->main_data.scoop.dug_item_scale;
        c.pos = &player->left_hand_pos;
        break;
    default: return 0;
    }
    // An item whose place was not set arrives here with a null pos and is refused; the negated
    // test also catches a NaN scale.
    if (!(c.scale > 0.0f) || c.item == 0 || c.pos == nullptr) return 0;
    *out = c;
    return 1;
}

namespace {
void draw_carried_item(Player_actor* player, Game_play* play) {
    const Player_main_pass& d = player->main_data.pass;
    Player_carried_item c;
    if (!Player_actor_carried_item(player, &c)) return;
    const u16 item = c.item;
    const f32 scale = c.scale;
    const xyz_t* pos = c.pos;
    const s32 layer = c.layer;
    const bool unit = c.unit;
    // The top four bits of the field id pick the drawer: zero goes to the background items,
    // anything else, such as 0x1003, to the shop goods.
    if ((mFI_GetFieldId() & 0xF000) == 0) {
        auto* clip = static_cast<bIT_clip*>(CLIP(CLIP_BG_ITEM));
        if (clip != nullptr && clip->single_draw != nullptr) clip->single_draw(play, item, pos, nullptr, nullptr, nullptr, scale);
        return;
    }
    auto* clip = static_cast<Shop_Goods_clip*>(CLIP(CLIP_SHOP_GOODS));
    if (clip == nullptr || clip->single_draw_proc == nullptr) return;
    s16 angle = 0;
    // The angle is looked up by place within a 16 by 16 block, so unit 18 becomes 2. Negative
    // units are kept out and leave the angle at 0.
    if (unit && clip->single_get_angle_y_proc != nullptr && d.unit_x >= 0 && d.unit_z >= 0)
        angle = clip->single_get_angle_y_proc(d.unit_z & 15, d.unit_x & 15, layer);
    clip->single_draw_proc(play, item, pos, angle, layer, scale);
}
}  // namespace

void Player_actor_draw_Normal(Player_actor* player, Game_play* play) {
    Graph* graph = play->game.graph;
    void* eye = Player_actor_Get_eye_tex_p(player);
    void* mouth = Player_actor_Get_mouth_tex_p(player);
    _texture_z_light_fog_prim(graph);
    const s32 m = player->main_index;
    const bool roll = m >= 115 && m <= 118;
    if (roll) {
        Matrix_push();
        // The first and last of the four states roll by their own eased value, the two between by
        // the boat's angle.
        const s16 angle = (m == 115 || m == 118) ? static_cast<s16>(player->main_data.pass.eased_roll) : player->boat_angle_z;
        Matrix_RotateZ(static_cast<s16>(-angle), 1);
    }
    segment(graph, 8, eye);
    segment(graph, 9, mouth);
    segment(graph, 10, mPlib_get_player_tex_p(play));
    segment(graph, 11, mPlib_get_player_pallet_p(play));
    segment(graph, 12, mPlib_get_player_face_pallet_p(play));
    if (player->change_color_flag) {
        // Seeded from the stored fog so that a step without a new colour repeats the last one; the
        // result is stored back for the next frame.
        u8 rgb[3] = {static_cast<u8>(player->change_color_fog[0]), static_cast<u8>(player->change_color_fog[1]),
                     static_cast<u8>(player->change_color_fog[2])};
        s32 near = 1, far = 1;
        Player_actor_Culc_flash_fog(player, play, rgb, &near, &far);
        player->change_color_fog[0] = rgb[0];
        player->change_color_fog[1] = rgb[1];
        player->change_color_fog[2] = rgb[2];
        player->change_color_fog[3] = near;
        player->change_color_fog[4] = far;
        fog(graph, rgb[0], rgb[1], rgb[2], 255, near, far);
    }
    // Alternates between two sets of matrices by the frame counter's lowest bit, so a frame does
    // not overwrite the set of the one before.
    cKF_Si3_draw_R_SV(&play->game, &player->body_skeleton, player->body_mtx[play->game.frame_counter & 1],
                      Player_actor_draw_Before, Player_actor_draw_After, player);
    // Puts the scene's fog back, or the flash settings would carry over to the items drawn below.
    if (player->change_color_flag) {
        const mEnv_base_light& l = play->kankyo.base_light;
        fog(graph, l.fog_color[0], l.fog_color[1], l.fog_color[2], 0, l.fog_near, l.fog_far);
    }
    Player_actor_Item_draw(player, play);
    // Has to follow the skeleton draw: a carried item may sit at the left hand, whose place
    // draw_After has just updated.
    draw_carried_item(player, play);
    if (roll) Matrix_pull();
    if (player->net_correct_set && player->net_catch_label != nullptr && player->net_catch_flag == 0) {
        // The caught insect reads its place from the player: a pure translation.
        MtxF_clear(&player->net_hold_mtx);
        player->net_hold_mtx.mf[3][0] = player->net_correct_pos.x;
        player->net_hold_mtx.mf[3][1] = player->net_correct_pos.y;
        player->net_hold_mtx.mf[3][2] = player->net_correct_pos.z;
        // Names the insect the matrix is meant for; net_hold_set goes up last, once both are
        // filled in.
        player->net_hold_actor = player->net_catch_label;
        player->net_hold_set = 1;
    }
}
