// What a press of B means while the player stands or moves on the ground:
// pick up what lies under the hand, reach for something on a furniture top
// or the table, lift a furniture piece, pull a weed, pick a flower, or say
// that the pockets are full. The actions that carry this out take the
// requests filed here; this file only chooses.
#include "m_player.h"
#include "m_player_lib.h"

#include "actor/furniture/ac_my_room.h"
#include "actors/m_clip.h"
#include "bg_item/bg_item.h"
#include "camera_events/m_event.h"
#include "collision/collision_neighbours.h"
#include "collision/m_collision_bg.h"
#include "field/m_field_conv.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "graphics/sys_math3d.h"
#include "player_records/m_pockets.h"
#include "services/m_lib.h"

#include <cmath>
#include <cstring>

namespace {

constexpr s32 kPriority = 8;
constexpr u16 kTableItem = 9520;
constexpr u16 kSignItem = 9502;

bool is_weed(u16 item) { return item >= 8 && item <= 10; }
bool is_flower(u16 item) { return item == 146 || (item >= 2117 && item <= 2125); }
bool is_sign(u16 item) { return item >= 2304 && item <= 2336; }
u16 flower_for_hand(u16 item) { return item == 146 ? 8806 : static_cast<u16>(item + 6680); }
// Pieces the house never puts into the pockets, so they need no room there.
bool furniture_without_pocket(u16 item) { return (item >= 7080 && item <= 7111) || (item >= 7624 && item <= 7655); }

// Whether the item on a probed unit may be picked up here.
bool acceptable(u16 item) {
    const s32 kind = item >> 12;
    if (is_weed(item) || is_flower(item) || is_sign(item) || kind == 2) return true;
    return (kind == 1 || kind == 3) && common_data.field_type == 0;
}

bool title_demo() { return mEv_CheckTitleDemo() > 0; }

// The pick-up actions are filed by the decision below, which has already
// found that their priority beats the running one: they pass the gate
// unless the reset state refuses the action named. A request of higher
// priority already waiting for the next frame is never overwritten.
Player_actor* file_at_pickup_priority(Game_play* play, s32 main_index, s32 refused_by) {
    Player_actor* player = Player_actor_get(play);
    if (player == nullptr || !Player_actor_check_able_request_main_index_for_reset(refused_by)) return nullptr;
    if (player->request_pending && player->request_priority > kPriority) return nullptr;
    std::memset(&player->request.data, 0, sizeof(player->request.data));
    Player_actor_request_main_index(play, main_index, kPriority);
    return player;
}

}  // namespace

void Player_actor_Get_PickupHandPosition(Player_actor* player, xyz_t* out, f32 distance) {
    const xyz_t& me = player->actor.world.position;
    const s16 facing = player->actor.shape_info.rot.y;
    *out = {me.x + sin_s(facing) * distance, me.y, me.z + cos_s(facing) * distance};
}

void Player_actor_Get_ItemDisplayPos(xyz_t* out, const xyz_t* centre, f32 height) {
    const xyz_t at = {centre->x, height, centre->z};
    bIT_clip* clip = bIT_get_clip();
    if (clip != nullptr && clip->rand_pos_get != nullptr) {
        clip->rand_pos_get(out, at);
    } else {
        *out = at;
    }
}

s32 Player_actor_CheckItemPosition_forPickup(const xyz_t* probe, xyz_t* centre, xyz_t* display, f32 max_dist2,
                                             f32 max_dy) {
    if (!mFI_Wpos2UtCenterWpos(centre, *probe)) return 0;
    const f32 ground = mCoBG_GetBgY_OnlyCenter_FromWpos2(*centre, 0.0f);
    // Items outdoors are drawn a little above the ground.
    Player_actor_Get_ItemDisplayPos(display, centre, common_data.field_type == 0 ? ground + 1.0f : ground);
    centre->y = ground;
    const f32 dx = display->x - probe->x, dz = display->z - probe->z;
    return dx * dx + dz * dz <= max_dist2 && std::fabs(centre->y - probe->y) <= max_dy ? 1 : 0;
}

u16* Player_actor_CheckItem_fromPosition(const xyz_t* probe, xyz_t* centre, xyz_t* display) {
    if (!Player_actor_CheckItemPosition_forPickup(probe, centre, display, 225.0f, 15.0f)) return nullptr;
    u16* cell = mFI_GetUnitFG(*probe);
    if (cell == nullptr || !acceptable(*cell)) return nullptr;
    // Something buried under the unit keeps it from being lifted.
    if (mFI_Wpos2DepositGet(*probe)) return nullptr;
    return cell;
}

u16* Player_actor_Search_putin_item(Player_actor* player, xyz_t* centre, xyz_t* display) {
    xyz_t probe;
    // A sign stands tall: it is reached from further away than things lying flat.
    Player_actor_Get_PickupHandPosition(player, &probe, 35.0f);
    u16* cell = Player_actor_CheckItem_fromPosition(&probe, centre, display);
    if (cell != nullptr && is_sign(*cell)) return cell;
    Player_actor_Get_PickupHandPosition(player, &probe, 20.0f);
    cell = Player_actor_CheckItem_fromPosition(&probe, centre, display);
    if (cell != nullptr) return cell;
    Player_actor_Get_PickupHandPosition(player, &probe, 10.0f);
    return Player_actor_CheckItem_fromPosition(&probe, centre, display);
}

s32 Player_actor_check_putin_item(Player_actor* player, u16* item, xyz_t* centre, xyz_t* display) {
    const u16* cell = Player_actor_Search_putin_item(player, centre, display);
    *item = cell != nullptr ? *cell : 0;
    return cell != nullptr ? 1 : 0;
}

u16 Player_actor_Get_itemNo_forWindow(Player_actor* player) {
    if (player->main_index != mPlayer_INDEX_WAIT) return 0;
    xyz_t centre, display;
    u16 item;
    if (!Player_actor_check_putin_item(player, &item, &centre, &display)) return 0;
    return is_weed(item) || is_flower(item) ? 0 : item;
}

// ---- the requests ---------------------------------------------------------------------------
s32 Player_actor_request_main_pickup(Game_play* play, u16 item, const xyz_t* unit_pos, const xyz_t* display_pos,
                                     s32 pocket, s32 sign_flag) {
    Player_actor* player = file_at_pickup_priority(play, mPlayer_INDEX_PICKUP, mPlayer_INDEX_PICKUP);
    if (player == nullptr) return 0;
    Player_request_pickup& r = player->request.data.pickup;
    r.pocket = pocket;
    r.item = item;
    r.unit_pos = *unit_pos;
    r.display_pos = *display_pos;
    r.sign_flag = sign_flag;
    r.unit_item = 0;
    return 1;
}

s32 Player_actor_request_main_pickup_jump(Game_play* play, s32 pocket, u16 item, const xyz_t* pos,
                                          s32 furniture_flag, s32 table_flag) {
    Player_actor* player = file_at_pickup_priority(play, mPlayer_INDEX_PICKUP_JUMP, mPlayer_INDEX_PICKUP_JUMP);
    if (player == nullptr) return 0;
    Player_request_pickup& r = player->request.data.pickup;
    r.pocket = pocket;
    r.item = item;
    r.unit_pos = *pos;
    r.furniture_flag = furniture_flag;
    r.table_flag = table_flag;
    return 1;
}

s32 Player_actor_request_main_pickup_furniture(Game_play* play, s32 pocket, u16 item, const xyz_t* pos) {
    Player_actor* player = file_at_pickup_priority(play, mPlayer_INDEX_PICKUP_FURNITURE, mPlayer_INDEX_PICKUP_FURNITURE);
    if (player == nullptr) return 0;
    Player_request_pickup& r = player->request.data.pickup;
    r.pocket = pocket;
    r.item = item;
    r.unit_pos = *pos;
    return 1;
}

s32 Player_actor_request_main_remove_grass(Game_play* play, const xyz_t* centre, const xyz_t* display_pos) {
    Player_actor* player = file_at_pickup_priority(play, mPlayer_INDEX_REMOVE_GRASS, mPlayer_INDEX_REMOVE_GRASS);
    if (player == nullptr) return 0;
    player->request.data.pickup.unit_pos = *centre;
    player->request.data.pickup.display_pos = *display_pos;
    return 1;
}

s32 Player_actor_request_main_pickup_flower(Game_play* play, u16 item, const xyz_t* centre, const xyz_t* display_pos) {
    // The flower goes into the hand, which must be free.
    if (mPlib_Check_now_handin_item()) return 0;
    Player_actor* player = file_at_pickup_priority(play, mPlayer_INDEX_PICKUP_FLOWER, mPlayer_INDEX_PICKUP);
    if (player == nullptr) return 0;
    Player_request_pickup& r = player->request.data.pickup;
    r.item = item;
    r.unit_pos = *centre;
    r.display_pos = *display_pos;
    return 1;
}

// ---- the decision ---------------------------------------------------------------------------
namespace {

// Something on a furniture top, or a furniture piece, in the player's own
// room. 1 when a request was filed.
bool pickup_in_room(Player_actor* player, Game_play* play) {
    auto* clip = static_cast<My_Room_clip*>(CLIP(aMR_CLIP_SLOT));
    if (clip == nullptr || clip->search_pickup_furniture == nullptr) return false;
    u16 under_hand;
    xyz_t centre, display;
    Player_actor_check_putin_item(player, &under_hand, &centre, &display);
    u16 found = clip->search_pickup_furniture(under_hand, play);
    if (found == 0) return false;
    const s32 pocket = mPlib_Get_space_putin_item_forTICKET(&found);
    xyz_t start = {0.0f, 0.0f, 0.0f};
    if (clip->leaf_start_pos != nullptr) clip->leaf_start_pos(&start);
    const bool town = common_data.field_type == 0;
    if ((found >> 12) == 2) {
        if (pocket >= 0 || town) return Player_actor_request_main_pickup_jump(play, pocket, found, &start, 0, 0) != 0;
        Player_actor_Request_main_refuse_pickup_all(play, 0);
        return false;
    }
    if (!(pocket >= 0 || furniture_without_pocket(found) || town)) {
        Player_actor_Request_main_refuse_pickup_all(play, 0);
        return false;
    }
    if (clip->pickup_ftr_layer != nullptr && clip->pickup_ftr_layer()) {
        return Player_actor_request_main_pickup_jump(play, pocket, mRmTp_FtrItemNo2Item1ItemNo(found, 0), &start, 1,
                                                     0) != 0;
    }
    return Player_actor_request_main_pickup_furniture(play, pocket, found, &start) != 0;
}

// The table's own item on its top. 1 when a request was filed.
bool pickup_from_table(Game_play* play) {
    auto* clip = static_cast<Htable_clip*>(CLIP(CLIP_HTABLE));
    if (clip == nullptr || clip->search_pickup_item == nullptr) return false;
    if (clip->search_pickup_item(play) != kTableItem) return false;
    const Private_info* priv = common_data.now_private;
    const s32 slot = priv != nullptr ? mPr_GetPossessionItemIdxWithCond(priv, 0, 0) : -1;
    if (slot < 0) {
        Player_actor_Request_main_refuse_pickup_all(play, 1);
        return false;
    }
    return Player_actor_request_main_pickup_jump(play, slot, kTableItem, &clip->top_pos, 0, 1) != 0;
}

}  // namespace

s32 Player_actor_CheckAndRequest_main_pickup_all(Player_actor* player, Game_play* play, s32 no_flowers) {
    const u8 field = common_data.field_type;
    if (field != 0 && field != 1) return 0;
    if (!Player_actor_CheckController_forPickup(play)) return 0;
    if (Player_actor_check_request_main_priority(play, kPriority) <= 0) return 0;
    if (Player_actor_check_cancel_request_change_proc_index(mPlayer_INDEX_PICKUP)) return 0;
    if (!title_demo()) {
        if (pickup_in_room(player, play)) return 1;
        if (pickup_from_table(play)) return 1;
    }
    xyz_t centre, display;
    const u16* cell = Player_actor_Search_putin_item(player, &centre, &display);
    if (cell == nullptr) return 0;
    const u16 item = *cell;
    if (is_weed(item)) return Player_actor_request_main_remove_grass(play, &centre, &display);
    if (is_flower(item)) {
        if (no_flowers) return 0;
        return Player_actor_request_main_pickup_flower(play, flower_for_hand(item), &centre, &display);
    }
    const s32 sign = is_sign(item) ? 1 : 0;
    u16 pocketed = sign ? kSignItem : item;
    if (title_demo()) return Player_actor_request_main_pickup(play, pocketed, &centre, &display, -1, sign);
    const s32 pocket = mPlib_Get_space_putin_item_forTICKET(&pocketed);
    if (pocket < 0 && field != 0) {
        Player_actor_Request_main_refuse_pickup_all(play, 0);
        return 0;
    }
    if (!Player_actor_request_main_pickup(play, pocketed, &centre, &display, pocket, sign)) return 0;
    player->request.data.pickup.unit_item = item;
    return 1;
}
