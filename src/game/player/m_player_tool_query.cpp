// What the player's tools are doing, for the creatures, villagers and bg
// items that poll it: the axe or shovel striking and where, the net stopped
// and what it holds; the shovel button, a stone struck by a bouncing tool,
// and the fishing camera requests.
#include "m_player.h"
#include "m_player_lib.h"

#include "actors/m_actor.h"
#include "bg_item/bg_item.h"
#include "camera_events/m_camera2.h"
#include "collision/collision_neighbours.h"
#include "field/m_field_info.h"

#include <initializer_list>

// The insect kind kept by an insect actor.
s32 aINS_GetInsectKind(Actor* insect);

namespace {

// Tests the body animation only; the arm has a frame control of its own in part_skeleton, which
// plays no part here.
bool passing(Player_actor* player, f32 frame) {
    return Player_actor_Check_AnimationFrame(&player->body_skeleton.frame_ctrl, frame) != 0;
}

bool running(const Player_actor* player, std::initializer_list<s32> indexes) {
    for (s32 i : indexes) {
        if (player->main_index == i) return true;
    }
    return false;
}

}  // namespace

// The main index decides which member of main_data is read, so a caller should first establish
// that a tool action is running. The ranges take in actions that strike nothing, such as 62, the
// shovel swung in the air.
xyz_t Player_actor_Get_tool_target(const Player_actor* player) {
    if (player->main_index >= 38 && player->main_index <= 41) return player->main_data.axe.req.target_pos;
    if (player->main_index >= 59 && player->main_index <= 65) return player->main_data.scoop.req.target_pos;
    return player->main_data.pass.item_pos;
}

// True as the swing passes frame 15, not for the whole action. Index 39 shares the axe data but
// never counts as a hit. On 0, pos is left untouched.
s32 Player_actor_Check_HitAxe(Player_actor* player, xyz_t* pos) {
    if (!running(player, {38, 40, 41}) || !passing(player, 15.0f)) return 0;
    if (pos != nullptr) *pos = Player_actor_Get_tool_target(player);
    return 1;
}

s32 Player_actor_Check_VibUnit_OneFrame(Player_actor* player, const xyz_t* pos) {
    // Filled only when Player_actor_Check_HitAxe returns 1, so that test has to come before any
    // use of it.
    xyz_t hit;
    if (pos == nullptr || !Player_actor_Check_HitAxe(player, &hit)) return 0;
    s32 hx, hz, bx, bz;
    if (!mFI_Wpos2BlockNum(&hx, &hz, hit) || !mFI_Wpos2BlockNum(&bx, &bz, *pos)) return 0;
    // The match is by block numbers, not by distance, and a position that cannot be converted has
    // already given 0.
    return hx == bx && hz == bz ? 1 : 0;
}

// Each action has its own contact frame: 20 for 59, 61 and 63, 40 for filling (60), 47 for 65.
// Indexes 62 and 64 never hit.
s32 Player_actor_Check_HitScoop(Player_actor* player, xyz_t* pos) {
    bool hit = false;
    if (running(player, {59, 61, 63})) hit = passing(player, 20.0f);
    else if (player->main_index == 60) hit = passing(player, 40.0f);
    else if (player->main_index == 65) hit = passing(player, 47.0f);
    if (!hit) return 0;
    if (pos != nullptr) *pos = Player_actor_Get_tool_target(player);
    return 1;
}

// Takes no account of the frame, so it holds for the whole action, where
// Player_actor_Check_HitScoop answers only around contact.
s32 Player_actor_Check_DigScoop(Player_actor* player, xyz_t* pos) {
    if (!running(player, {59, 60, 61, 63, 65})) return 0;
    if (pos != nullptr) *pos = Player_actor_Get_tool_target(player);
    return 1;
}

// Unlike the other position queries this one always writes a non-null pos, zeroed when nothing
// bounced. A bouncing shovel (61) reports here at frame 13, but in Player_actor_Check_HitScoop at
// frame 20.
s32 Player_actor_Check_reflect(Game_play* play, xyz_t* pos) {
    Player_actor* player = Player_actor_get(play);
    const bool hit = player != nullptr && ((player->main_index == 40 && passing(player, 15.0f)) ||
                                           (player->main_index == 61 && passing(player, 13.0f)));
    if (pos != nullptr) *pos = hit ? Player_actor_Get_tool_target(player) : xyz_t{0.0f, 0.0f, 0.0f};
    return hit ? 1 : 0;
}

s32 Player_actor_Check_RotateOctagon(Game_play* play) {
    Player_actor* player = Player_actor_get(play);
    // A level, not a single moment: it stays true from frame 9 for as long as the action remains
    // there.
    return player != nullptr && player->main_index == 87 && player->body_skeleton.frame_ctrl.current >= 9.0f ? 1 : 0;
}

s32 Player_actor_Check_StopNet(Player_actor* player, xyz_t* pos) {
    // main_index_changed limits the answer to the change into 46 or 47, so one stop is not
    // reported again while the action goes on.
    if (!player->main_index_changed || !running(player, {46, 47})) return 0;
    if (pos != nullptr) *pos = player->net_head_pos[0];
    return 1;
}

Actor* Player_actor_Get_item_net_catch_label(Player_actor* player) {
    return running(player, {45, 46, 48, 49}) ? player->net_catch_label : nullptr;
}

// Label, flag and kind are set together, and a refusal changes none of them. The indexes match
// those of Player_actor_Get_item_net_catch_label, so what is stored can be read back in the same
// action.
s32 Player_actor_Change_item_net_catch_label(Player_actor* player, Actor* label, s32 flag) {
    if (player->net_catch_lock || !running(player, {45, 46, 48, 49})) return 0;
    player->net_catch_label = label;
    player->net_catch_flag = static_cast<u8>(flag);
    // The null test comes first because both later branches use the label. Flag 0 means an insect
    // actor that can be asked for its kind; with any other flag the actor id decides, so id 164
    // gives 8 and the rest 38.
    if (label == nullptr) player->net_catch_kind = -1;
    else if (flag == 0) player->net_catch_kind = aINS_GetInsectKind(label);
    else player->net_catch_kind = label->id == 164 ? 8 : 38;
    return 1;
}

s32 Player_actor_Search_STONE_TC(Player_actor* player, const xyz_t* pos) {
    const u16* unit = mFI_GetUnitFG(*pos);
    // Both ends count: 106 and 111 are accepted, 105 and 112 are not. pos itself must not be null.
    if (unit == nullptr || *unit < 106 || *unit > 111) return 0;
    bIT_clip* clip = bIT_get_clip();
    if (clip == nullptr || clip->ten_coin_entry == nullptr) return 0;
    clip->ten_coin_entry(*pos, player->actor.shape_info.rot.y);
    return 1;
}

s32 Player_actor_CheckAndRequest_main_scoop_all(Player_actor* player, Game_play* play, s32 priority) {
    if (!Player_actor_CheckController_forScoop(play)) return 0;
    // Starting value for the target; Player_actor_Check_scoop_after receives it by address
    // together with item and struck.
    xyz_t target = player->actor.world.position;
    Item_no item = 0;
    Actor* struck = nullptr;
    const s32 second = Player_actor_Get_ItemKind(player, player->main_index) == 54 ? 1 : 0;
    const s32 index = Player_actor_Check_scoop_after(play, &target, &item, &struck, second);
    // The index found picks the request, and the caller gets that request's own result, so 0 means
    // either no action or a refused one. Only the bounce (61) passes on the struck actor.
    switch (index) {
        case 59: return Player_actor_request_main_dig_scoop_all(play, &target, item, priority);
        case 60: return Player_actor_request_main_fill_scoop_all(play, &target, priority);
        case 61: return Player_actor_request_main_reflect_scoop_all(play, &target, item, struck, priority);
        case 62: return Player_actor_request_main_air_scoop_all(play, priority);
        case 63: return Player_actor_request_main_get_scoop_all(play, &target, item, priority);
        default: return 0;
    }
}

void Player_actor_request_camera2_main_simple_fishing(Player_actor* player, Game_play* play) {
    // Without a bobber there is no second point to frame, and the camera priority is left alone as
    // well.
    if (player->bobber == nullptr) return;
    Camera2_change_priority(play, 0);
    Camera2_request_main_simple_fishing(play, &player->actor.eye.position, &player->bobber->world.position, 5);
}

// Needs only the player's eye position, so it also works once the bobber is gone.
void Player_actor_request_camera2_main_simple_return(Player_actor* player, Game_play* play) {
    Camera2_change_priority(play, 0);
    Camera2_request_main_simple_fishing_return(play, &player->actor.eye.position, 5);
}

void Player_actor_request_camera2_main_normal(Game_play* play) {
    Camera2_change_priority(play, 0);
    Camera2_request_main_normal(play, 0, 5);
}

void Player_actor_request_camera2_change_priority(Game_play* play) { Camera2_change_priority(play, 0); }
