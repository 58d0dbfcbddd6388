// Carrying out a pick-up: the item goes into its pocket and off the ground
// at once while the animation shows it flying into the hand; with the
// pockets full the player is offered to exchange it, and an item kept out of
// the pockets is put back where it lay. Pulling a weed and picking a flower
// change the ground at one frame of their animation.
#include "m_player.h"
#include "m_player_lib.h"

#include "actor/furniture/ac_my_room.h"
#include "actors/m_clip.h"
#include "bg_item/bg_item.h"
#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "collision/collision_neighbours.h"
#include "collision/m_collision_bg.h"
#include "effect/ef_effect_control.h"
#include "field/m_field_assessment.h"
#include "field/m_field_info.h"
#include "field/m_field_move.h"
#include "field/m_island.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "message/m_msg.h"
#include "pc_main.h"
#include "services/m_lib.h"
#include "submenu/m_submenu.h"

#include <cmath>

// The sign actor and the quest manager, reached through their own subsystems.
s32 aSIGN_erase_white_sign(Game_play* play, xyz_t* pos);
s32 aSIGN_set_white_sign(Game_play* play, xyz_t* pos);
void mQst_SetLostCondition(u16 item, s32 slot);

namespace {

constexpr s32 kAnimePickup = 7;        // pickup1
constexpr s32 kAnimePickupWait = 127;  // pickup_wait1
constexpr s32 kAnimeClearTable = 77;   // clear_table1
constexpr s32 kAnimePickupHigh = 81;   // pickup_l1
constexpr s32 kAnimeRemoveGrass = 116;
constexpr s32 kAnimePickFlower = 159;  // hana_pickup1
constexpr s32 kPickupPartTable = 2;
// The decimal 9502 of the decision in m_player_pickup.cpp: ground items 2304 to 2336 are all
// pocketed under this one number. The settling of Pickup_exchange compares against it to tell a
// sign from other items, so both constants must change together.
constexpr u16 kSignItem = 0x251E;
constexpr u16 kGoldenItem = 0x223B;
constexpr s32 kGoldenTool = 3;

// The same ranges as in the decision. The plant actions test the unit again with them at the frame
// that changes the ground, so a plant accepted there but not here would be animated and then left
// standing.
bool is_weed(u16 item) { return item >= 8 && item <= 10; }
bool is_flower(u16 item) { return item == 146 || (item >= 2117 && item <= 2125); }

// The base setup runs first because it yields part_anime, which the animation start needs. The
// part table it also yields is ignored in favour of the caller's: the weed action passes 2, the
// flower action 0. The stop mode lets the animation come to an end, which the main functions wait
// for.
void start_once(Player_actor* player, Game_play* play, s32 anime, s32 part_table, f32 morph) {
    s32 part_anime = 0;
    s32 item_part_table = 0;
    Player_actor_SetupItem_Base1(player, anime, &part_anime, &item_part_table, morph);
    Player_actor_InitAnimation_Base2(player, play, anime, part_anime, 1.0f, 1.0f, 0.5f, morph,
                                     cKF_FRAMECONTROL_STOP, part_table);
}

// An exact comparison is meant here: it asks whether the last animation step changed the frame at
// all. Frame events are tested only after it answers true, so a frame that stands still does not
// set them off again.
bool frame_moved(Player_actor* player, f32 before) { return player->body_skeleton.frame_ctrl.current != before; }
bool passes(Player_actor* player, f32 frame) {
    return Player_actor_Check_AnimationFrame(&player->body_skeleton.frame_ctrl, frame) != 0;
}

// The island's record of what the player did.
void note_island_pickup(u16 item) {
    // The two places keep separate records, hence the early return. On the island one item is
    // noted and every other leaves no trace; elsewhere each pick-up sets 0x400 and clears 0x200
    // before the item itself is looked at.
    if (mFI_CheckInIsland()) {
        if (item == 0x2807) mISL_SetNowPlayerAction(0x100000);
        return;
    }
    mISL_SetNowPlayerAction(0x400);
    mISL_UnsetNowPlayerAction(0x200);
    if (item == 0x251C) {
        mISL_SetNowPlayerAction(0x800);
    } else if (mFAs_CheckDust(item)) {
        mISL_SetNowPlayerAction(0x200000);
        // 0x100000 is the bit that item 0x2807 sets on the island, so picking up dust elsewhere
        // takes that note back.
        mISL_UnsetNowPlayerAction(0x80000 | 0x100000);
    }
}

}  // namespace

// ---- Pickup ---------------------------------------------------------------------------------
void Player_actor_setup_main_Pickup(Player_actor* player, Game_play* play) {
    // A copy, not a reference: the values stay the same through all the calls below, whatever
    // those do to the player's request data.
    const Player_request_pickup req = player->request.data.pickup;
    Player_main_pickup& d = player->main_data.pickup;
    // Clears what an earlier pick-up left behind, the hand offset included, before the fields are
    // filled one by one.
    d = {};
    d.unit_pos = req.unit_pos;
    d.shown.item_pos = req.display_pos;
    d.shown.item_pos_set = 1;
    // done_flag carries the sign flag in this action. In the two reaching actions the same field
    // says whether the piece is furniture.
    d.shown.done_flag = req.sign_flag;
    d.shown.item_scale = 0.01f;
    d.shown.timer = 0.0f;
    d.shown.item = req.item;
    s32 part_anime = 0;
    s32 part_table = 0;
    Player_actor_SetupItem_Base1(player, kAnimePickup, &part_anime, &part_table, -6.0f);
    // In a shared town another player may have taken the item since it was
    // found: then the hand closes on nothing.
    const bool taken = req.unit_item == 0 || mFI_pc_take_allowed(req.unit_pos, req.unit_item) != 0;
    // unit_item is the item as it lay on the ground, which for a sign differs from req.item: a
    // unit holding 2304 is asked for as 2304 and pocketed as 9502. A unit_item of 0 counts as
    // taken without asking; the title demo's request keeps that 0, while an ordinary pick-up has
    // it filled in right after filing.
    if (!taken) {
        d.shown.item = 0;
        d.shown.item_scale = 0.0f;
    }
    if (taken && req.sign_flag) {
        // The sign actor takes a pointer it may write through, so it gets a copy of the position.
        xyz_t at = req.unit_pos;
        aSIGN_erase_white_sign(play, &at);
    }
    if (taken) Player_actor_putin_item(req.pocket, req.item, &req.unit_pos);
    // Decides now what happens when the animation ends: true leads to the exchange offer. The
    // title demo files its pick-ups with pocket -1 on purpose, so without the last test each of
    // them would end in a question. An item that was not taken has nothing to exchange.
    d.shown.effect_flag = taken && req.pocket < 0 && mEv_CheckTitleDemo() <= 0;
    Player_actor_InitAnimation_Base2(player, play, kAnimePickup, part_anime, 1.0f, 1.0f, 0.5f, -6.0f,
                                     cKF_FRAMECONTROL_STOP, kPickupPartTable);
    Player_actor_setup_main_Base(player, play);
    // The animation and base setup above run in either case, so the hand still makes its move. The
    // island record and the quest manager hear only of an item really taken.
    if (!taken) return;
    note_island_pickup(req.item);
    mQst_SetLostCondition(req.item, req.pocket);
}

// The item stays where it lay while the hand comes near, then flies into
// the hand over frames 20 to 40 while it shrinks away.
void Player_actor_Set_ItemFlight_Pickup(Player_actor* player) {
    Player_main_pickup& d = player->main_data.pickup;
    const xyz_t& hand = player->left_hand_pos;
    // Counts calls of this function, not animation frames, unlike the flight of the reaching
    // actions. It is called once per run of the main function, even when the animation frame did
    // not move.
    d.shown.timer += 1.0f;
    if (d.shown.timer > 40.0f) {
        d.shown.timer = 40.0f;
        d.shown.item_scale = 0.0f;
        d.shown.item_pos = hand;
    } else if (d.shown.timer < 20.0f) {
        // Measured anew on every call while the hand moves, so the last value, from timer 19, is
        // the one the flight starts with. At timer 20 the fraction below is 1, which puts the item
        // at the hand plus that whole offset, without a jump.
        d.hand_offset = {d.shown.item_pos.x - hand.x, d.shown.item_pos.y - hand.y, d.shown.item_pos.z - hand.z};
    } else {
        // Falls from 1 at timer 20 to 0 at timer 40. At timer 30 it is 0.5: the item is at half
        // its offset from the hand and its scale is 0.005. Since the offset is added to the
        // current hand position, the item follows the hand as it moves.
        f32 f = 1.0f - (d.shown.timer - 20.0f) / 20.0f;
        f = f < 0.0f ? 0.0f : f > 1.0f ? 1.0f : f;
        d.shown.item_scale = 0.01f * f;
        d.shown.item_pos = {hand.x + f * d.hand_offset.x, hand.y + f * d.hand_offset.y, hand.z + f * d.hand_offset.z};
    }
}

void Player_actor_main_Pickup(Player_actor* player, Game_play* play) {
    Player_actor_Movement_Base_Stop(player, 0);
    Player_actor_Reinput_force_position_angle(player, play);
    f32 before = 0.0f;
    // Steps the animation and must come before the frame tests, which compare against the frame it
    // leaves behind. Its result is kept until the end of the function so that the last frame still
    // gets its movement, collision and item work.
    const s32 ended = Player_actor_CulcAnimation_Base2(player, &before);
    if (frame_moved(player, before)) {
        if (passes(player, 10.0f)) Player_actor_sound_ITEM_GET(player);
        if (passes(player, 20.0f)) Player_actor_sound_GASAGOSO(player);
        Player_actor_Set_FootMark_Base1(player, play, 0, 0);
    }
    Player_actor_Set_ItemFlight_Pickup(player);
    Player_actor_recover_lean_angle(player);
    Player_actor_set_eye_pattern_normal(player);
    Player_actor_Excute_Corect_forStand(player, play);
    Player_actor_BGcheck_common_type1(player);
    Player_actor_Item_main(player, play);
    if (!ended) return;
    const Player_main_pickup& d = player->main_data.pickup;
    // The offer is filed at 21, above the 8 the pick-up was filed at, so it needs no settling
    // first. The wait at the bottom asks with 1 and comes after the call that settles the running
    // priority.
    if (d.shown.effect_flag) {
        Player_actor_request_main_pickup_exchange(play, &d.unit_pos, d.shown.item, 21);
        return;
    }
    Player_actor_SettleRequestMainIndexPriority(player);
    // The scene for this item is requested as long as it is not recorded as already shown. When
    // the hand closed on nothing, shown.item is 0 and the player goes on to the wait.
    if (d.shown.item == kGoldenItem && !mPlib_Check_golden_item_get_demo_end(kGoldenTool)) {
        Player_request_pass golden{};
        golden.values[0] = kGoldenTool;
        Player_actor_request_main_pass(play, mPlayer_INDEX_DEMO_GET_GOLDEN_ITEM, &golden, 34);
        return;
    }
    Player_actor_request_main_wait_all(play, 0, -5.0f, 1);
}

// ---- Pickup_jump, Pickup_furniture -------------------------------------------------------------
namespace {

// Two furniture ranges need no pocket room and so never offer an exchange.
bool needs_no_pocket(u16 item) { return (item >= 0x1BA8 && item <= 0x1BC7) || (item >= 0x1DC8 && item <= 0x1DE7); }

My_Room_clip* room_clip() { return static_cast<My_Room_clip*>(CLIP(aMR_CLIP_SLOT)); }

// Shared start of Pickup_jump and Pickup_furniture. The request has one position for both, so the
// unit position also serves as the place the item is first shown. As in Pickup, the item changes
// hands here, at the start, and the animation only shows it afterwards.
void setup_pickup_reach(Player_actor* player, Game_play* play, s32 anime, bool furniture) {
    const Player_request_pickup req = player->request.data.pickup;
    Player_main_pickup& d = player->main_data.pickup;
    d = {};
    d.unit_pos = req.unit_pos;
    d.shown.item_pos = req.unit_pos;
    d.shown.item_pos_set = 1;
    d.shown.item_scale = 0.01f;
    d.shown.item = req.item;
    // Remembered for the main function of Pickup_jump, which uses it to choose whether the flight
    // goes through the room.
    d.shown.done_flag = furniture ? 1 : 0;
    s32 part_anime = 0;
    s32 part_table = 0;
    Player_actor_SetupItem_Base1(player, anime, &part_anime, &part_table, -5.0f);
    if (furniture) {
        Player_actor_putin_furniture(play, req.pocket, req.item);
    } else {
        Player_actor_putin_item_layer2(req.pocket, req.item, &req.unit_pos);
    }
    // Pocket -1 alone is not enough for an offer: the decision lets furniture 7080 to 7111 and
    // 7624 to 7655 through with full pockets, and the test here covers the same numbers in
    // hexadecimal. If the two lists drift apart, such a piece would end in an exchange question.
    d.shown.effect_flag = req.pocket < 0 && !needs_no_pocket(req.item);
    Player_actor_InitAnimation_Base2(player, play, anime, part_anime, 1.0f, 1.0f, 0.5f, 0.0f, cKF_FRAMECONTROL_STOP,
                                     kPickupPartTable);
}

// The flight of a piece reached for: it waits where it lay (or where its
// leaf starts) until frame `start`, closes on the hand by frame `reach`
// while shrinking by `shrink` a frame, then shrinks from `middle` to nothing
// by frame `gone` in the hand. A piece shown as a leaf is posted to the room.
struct Reach_flight {
    // Animation frames in rising order, and the scale held at `reach`. start must be below reach,
    // because their difference is a divisor. gone may equal reach: no frame then falls into the
    // last shrinking stretch, so its division is not reached.
    f32 start, reach, gone, middle;
};
void fly_to_hand(Player_actor* player, const Reach_flight& r, bool through_room) {
    Player_main_pickup& d = player->main_data.pickup;
    const xyz_t& hand = player->left_hand_pos;
    // Position and scale follow from the animation frame, so the flight keeps step with the
    // animation at whatever speed it runs.
    const f32 t = player->body_skeleton.frame_ctrl.current;
    My_Room_clip* clip = through_room ? room_clip() : nullptr;
    const bool leaf = clip != nullptr && clip->ftr2leaf != nullptr && clip->ftr2leaf() != 0;
    if (t <= r.start) {
        // The room is asked for the leaf's start on each call up to the start frame, before the
        // offset is measured, so the offset belongs to the leaf and not to the position in the
        // request.
        if (leaf && clip->leaf_start_pos != nullptr) clip->leaf_start_pos(&d.shown.item_pos);
        d.hand_offset = {d.shown.item_pos.x - hand.x, d.shown.item_pos.y - hand.y, d.shown.item_pos.z - hand.z};
    } else if (t <= r.reach) {
        // Goes from just under 1 down to 0. For Pickup_jump at frame 12 it is 1 - 1/5 = 0.8, so a
        // fifth of the way to the hand is done.
        const f32 k = 1.0f - (t - r.start) / (r.reach - r.start);
        d.shown.item_pos = {hand.x + k * d.hand_offset.x, hand.y + k * d.hand_offset.y, hand.z + k * d.hand_offset.z};
    } else {
        d.shown.item_pos = hand;
    }
    f32 scale;
    if (t <= r.start) {
        scale = 0.01f;
    } else if (t <= r.reach) {
        // Straight line from 0.01 at `start` to `middle` at `reach`. Pickup_jump loses 0.0025 over
        // 5 frames, so 0.0005 a frame, and has 0.009 left at frame 13.
        scale = 0.01f - (t - r.start) * (0.01f - r.middle) / (r.reach - r.start);
    } else if (t <= r.gone) {
        // From `middle` to nothing while the item is held at the hand: Pickup_jump at frame 23 is
        // halfway between 16 and 30 and shows 0.00375.
        scale = r.middle - (t - r.reach) * r.middle / (r.gone - r.reach);
    } else {
        scale = 0.0f;
    }
    d.shown.item_scale = scale < 0.0f ? 0.0f : scale > 0.01f ? 0.01f : scale;
    // Posted last, once position and scale are final for this frame, and also with scale 0 after
    // `gone`, so the room is told that the leaf has shrunk to nothing.
    if (leaf && clip->set_leaf != nullptr) clip->set_leaf(&d.shown.item_pos, d.shown.item_scale);
}

// Pickup_jump: frames 11-16 to the hand, gone at 30 (0.0075 at 16).
constexpr Reach_flight kJumpFlight = {11.0f, 16.0f, 30.0f, 0.0075f};
// Pickup_furniture: frames 10-20 to the hand and gone with it.
constexpr Reach_flight kFurnitureFlight = {10.0f, 20.0f, 20.0f, 0.0f};

// Turns toward the piece unless standing right on it, and brakes.
void turn_to_target(Player_actor* player) {
    Actor* actor = &player->actor;
    const xyz_t& t = player->main_data.pickup.unit_pos;
    const f32 dx = t.x - actor->world.position.x, dz = t.z - actor->world.position.z;
    // With both differences 0 there is no direction to turn to, and the player keeps the present
    // facing.
    if (dx != 0.0f || dz != 0.0f) {
        add_calc_short_angle2(&actor->shape_info.rot.y, atans_table(dz, dx), 0.29289323f, 2500, 50);
    }
    Player_actor_Movement_Base_Braking_common(player, 0.32625f);
    // Copied after the turn, so that the direction of movement agrees with the new facing.
    actor->world.angle.y = actor->shape_info.rot.y;
}

// One frame of either reaching action. The flag chooses the flight and adds the sounds and
// footmarks of Pickup_furniture, whose sounds at frames 10 and 20 fall on the start and the end of
// its flight; everything after that is common to both.
void main_pickup_reach(Player_actor* player, Game_play* play, bool furniture_action) {
    turn_to_target(player);
    Player_actor_Reinput_force_position_angle(player, play);
    f32 before = 0.0f;
    const s32 ended = Player_actor_CulcAnimation_Base2(player, &before);
    if (frame_moved(player, before)) {
        if (furniture_action) {
            fly_to_hand(player, kFurnitureFlight, true);
            if (passes(player, 10.0f)) Player_actor_sound_ITEM_GET(player);
            if (passes(player, 20.0f)) Player_actor_sound_GASAGOSO(player);
            Player_actor_Set_FootMark_Base1(player, play, 0, 0);
        } else {
            // Only furniture lifted by Pickup_jump is looked up in the room. An item from a
            // furniture top or the table flies without the room being asked for a leaf.
            fly_to_hand(player, kJumpFlight, player->main_data.pickup.shown.done_flag != 0);
        }
    }
    Player_actor_recover_lean_angle(player);
    Player_actor_set_eye_pattern_normal(player);
    Player_actor_Excute_Corect_forStand(player, play);
    Player_actor_BGcheck_common_type3(player);
    Player_actor_Item_main(player, play);
    if (!ended) return;
    const Player_main_pickup& d = player->main_data.pickup;
    if (d.shown.effect_flag) {
        Player_actor_request_main_pickup_exchange(play, &d.unit_pos, d.shown.item, 21);
        return;
    }
    if (d.shown.item == kGoldenItem && !mPlib_Check_golden_item_get_demo_end(kGoldenTool)) {
        Player_request_pass golden{};
        golden.values[0] = kGoldenTool;
        Player_actor_request_main_pass(play, mPlayer_INDEX_DEMO_GET_GOLDEN_ITEM, &golden, 34);
        return;
    }
    Player_actor_SettleRequestMainIndexPriority(player);
    Player_actor_request_main_wait_all(play, 0, -5.0f, 1);
}

void settle_pickup_reach() {
    // Tells the room that the leaf is done with. It is called from the settle functions of both
    // actions and not at the end of the animation. Outside a room the clip may be absent, and then
    // there is nothing to tell.
    My_Room_clip* clip = room_clip();
    if (clip != nullptr && clip->leaf_pickuped != nullptr) clip->leaf_pickuped();
}

}  // namespace

void Player_actor_setup_main_Pickup_jump(Player_actor* player, Game_play* play) {
    const Player_request_pickup req = player->request.data.pickup;
    // The furniture flag decides two things at once: which animation plays, and whether the item
    // is stored as furniture or taken from the second item layer.
    setup_pickup_reach(player, play, req.furniture_flag ? kAnimePickupHigh : kAnimeClearTable, req.furniture_flag != 0);
    if (req.table_flag) {
        // The table rewrites its top two frames later.
        auto* table = static_cast<Htable_clip*>(CLIP(CLIP_HTABLE));
        if (table != nullptr) table->countdown = 2;
    }
    Player_actor_setup_main_Base(player, play);
    Player_actor_sound_dai_ue_kakunou(player);
}
void Player_actor_main_Pickup_jump(Player_actor* player, Game_play* play) { main_pickup_reach(player, play, false); }
void Player_actor_settle_main_Pickup_jump(Player_actor*, Game_play*) { settle_pickup_reach(); }

void Player_actor_setup_main_Pickup_furniture(Player_actor* player, Game_play* play) {
    // Uses the same animation as picking something up from the ground, but is passed as furniture,
    // so storing and flight go by way of the room.
    setup_pickup_reach(player, play, kAnimePickup, true);
    Player_actor_setup_main_Base(player, play);
    Player_actor_sound_dai_ue_kakunou(player);
}
void Player_actor_main_Pickup_furniture(Player_actor* player, Game_play* play) {
    main_pickup_reach(player, play, true);
}
void Player_actor_settle_main_Pickup_furniture(Player_actor*, Game_play*) { settle_pickup_reach(); }

// ---- Pickup_exchange ------------------------------------------------------------------------
s32 Player_actor_request_main_pickup_exchange(Game_play* play, const xyz_t* pos, u16 item, s32 priority) {
    // This request comes from a running action and not from the decision, so it passes the full
    // gate with its own priority. When refused it returns 0 before touching the request data.
    if (!Player_actor_check_request_main_able(play, mPlayer_INDEX_PICKUP_EXCHANGE, priority)) return 0;
    Player_actor* player = Player_actor_get(play);
    Player_request_pickup& r = player->request.data.pickup;
    // Wipes the pick-up request before pos is read, so pos must not point into that request. The
    // callers here pass the position kept in main_data.
    r = {};
    r.unit_pos = *pos;
    r.item = item;
    Player_actor_request_main_index(play, mPlayer_INDEX_PICKUP_EXCHANGE, priority);
    return 1;
}

void Player_actor_Pickup_exchange_demo_ct(Actor*) {
    static const u8 kColour[4] = {255, 255, 20, 255};
    mDemo_Set_msg_num(common_data.field_type == 0 ? 6066 : 6067);
    mDemo_Set_talk_display_name(0);
    mDemo_Set_ListenAble();
    mDemo_Set_talk_window_color(kColour);
    // Drops an earlier choice. The message control reads the choice from this same window, and a
    // leftover 0 or 1 would be taken for the player's answer.
    mChoice_Clear_ChoseNum(mChoice_Get_base_window_p());
}

void Player_actor_setup_main_Pickup_exchange(Player_actor* player, Game_play* play) {
    const Player_request_pickup& req = player->request.data.pickup;
    // The three zeros clear the message state, the answer and the requested mark. Answer 0 means
    // the pockets are kept, so leaving this action before a choice was made gives the item back
    // too.
    player->main_data.pickup_exchange = {req.unit_pos, req.item, 0, 0, 0};
    s32 part_anime = 0;
    s32 part_table = 0;
    Player_actor_SetupItem_Base1(player, kAnimePickupWait, &part_anime, &part_table, -5.0f);
    if (part_anime != kAnimePickupWait) part_table = 3;
    // Unlike the pick-up, this action does not look for the end of its animation: the message
    // control alone decides when it is over.
    Player_actor_InitAnimation_Base1(player, play, kAnimePickupWait, part_anime, 1.0f, 1.0f, 0.5f, -5.0f,
                                     part_table);
    Player_actor_setup_main_Base(player, play);
}

// The offer's message: -1 while it runs, 7 once the player kept the pockets
// and the message has closed. An exchange hands the player to the inventory.
s32 Player_actor_MessageControl_Pickup_exchange(Player_actor* player, Game_play* play) {
    Player_main_pickup_exchange& d = player->main_data.pickup_exchange;
    // State 0 waits for the offer to start, 1 for the choice, 2 for the message to close before
    // the inventory opens, and 3 for it to close before the player goes on. State 2 does not
    // return 7, so the exchange is not followed by the wait from here.
    switch (d.msg_state) {
    case 0:
        // This test must stand before the one on `requested`. On the frame after a request, a
        // running offer leads to state 1; with the tests swapped it would be taken for one that
        // was not shown.
        if (mDemo_Check(9, &player->actor)) {
            d.msg_state = 1;
        } else if (d.requested) {
            // The offer came and went without being shown (its message could
            // not load): the player keeps the pockets, the item goes back.
            d.msg_state = 3;
        } else if (mDemo_Request(9, &player->actor, Player_actor_Pickup_exchange_demo_ct) && !mDemo_CheckDemo()) {
            // Marked only when the request was accepted and no demo is running. While another one
            // holds the screen the mark stays 0, and the offer is requested again on the next call
            // instead of being given up.
            d.requested = 1;
        }
        break;
    case 1: {
        // Any value other than 0 and 1 means no answer yet, and the state stays as it is.
        const s32 chosen = mChoice_Get_ChoseNum(mChoice_Get_base_window_p());
        if (chosen == 0) {
            d.msg_state = 2;
            // Keeps the settle function from putting the item back on the ground, since the
            // inventory is about to receive it.
            d.answer = 1;
        } else if (chosen == 1) {
            d.msg_state = 3;
            d.answer = 0;
        }
        break;
    }
    case 2:
        if (!mDemo_Check(9, &player->actor)) {
            mSM_open_submenu_new2(&play->submenu, 1, 13, d.item, nullptr, static_cast<u16>(player->actor.shape_info.rot.y));
        }
        break;
    default:
        if (!mDemo_Check(9, &player->actor)) return 7;
        break;
    }
    return -1;
}

void Player_actor_main_Pickup_exchange(Player_actor* player, Game_play* play) {
    Player_actor_Movement_Base_Braking_common(player, 0.23925f);
    Player_actor_CulcAnimation_Base(player);
    Player_actor_Reinput_force_position_angle(player, play);
    Player_actor_recover_lean_angle(player);
    Player_actor_set_tex_anime_pattern(player);
    Player_actor_Excute_Corect_forStand(player, play);
    Player_actor_BGcheck_common_type1(player);
    const s32 result = Player_actor_MessageControl_Pickup_exchange(player, play);
    Player_actor_Item_main(player, play);
    if (result == 7) Player_actor_request_main_wait_all(play, 0, -5.0f, 34);
}

// Keeping the pockets gives the item back. A white sign is planted again;
// anything else is dropped on its unit, or, when that unit has been taken
// meanwhile, on the first free unit around it: an item is never lost
// without a word.
void Player_actor_settle_main_Pickup_exchange(Player_actor* player, Game_play* play) {
    Player_main_pickup_exchange& d = player->main_data.pickup_exchange;
    // After an exchange the inventory was given the item, so returning it here as well would make
    // a second one.
    if (d.answer != 0) return;
    if (d.item == kSignItem) {
        // The pick-up erased the sign through the sign actor, so it goes back the same way and not
        // as a dropped item.
        aSIGN_set_white_sign(play, &d.pos);
        return;
    }
    Player_actor_ReturnItem_Pickup_exchange(play, d.item, d.pos);
}

s32 Player_actor_ReturnItem_Pickup_exchange(Game_play* play, u16 item, const xyz_t& pos) {
    bIT_clip* clip = bIT_get_clip();
    s32 ux, uz;
    // Turns the position into unit numbers; ux and uz may be used only after this succeeds.
    if (!mFI_Wpos2UtNum(&ux, &uz, pos)) {
        pc_log("[PC] player: the kept item %04X lay off the field; it is lost\n", item);
        return 0;
    }
    if (clip == nullptr || clip->player_drop_entry == nullptr) {
        pc_log("[PC] player: no field items to take back the kept item %04X; it is lost\n", item);
        return 0;
    }
    // The unit itself first, then the eight around it, row by row.
    static const s8 kAround[9][2] = {{0, 0}, {-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    for (const auto& o : kAround) {
        const s32 x = ux + o[0], z = uz + o[1];
        // Skips units beyond the low edges of the field. With ux 0 the three units at -1 fall out
        // and six of the nine are tried.
        if (x < 0 || z < 0) continue;
        // Only a result of 1 counts as dropped, and it ends the search at once, so the item is
        // laid down a single time. Any other result moves on to the next unit.
        if (clip->player_drop_entry(play, item, x, z, 0) == 1) return 1;
    }
    pc_log("[PC] player: no free unit around %d,%d for the kept item %04X; it is lost\n", ux, uz, item);
    return 0;
}

// ---- Remove_grass -----------------------------------------------------------------------------
void Player_actor_setup_main_Remove_grass(Player_actor* player, Game_play* play) {
    const Player_request_pickup& req = player->request.data.pickup;
    // The display position comes first here, the unit position second. The weed's own number is
    // not stored: it is read from the ground when it is pulled.
    player->main_data.remove_grass = {req.display_pos, req.unit_pos};
    start_once(player, play, kAnimeRemoveGrass, kPickupPartTable, -6.0f);
    Player_actor_setup_main_Base(player, play);
}

void Player_actor_SetEvent_Remove_grass(Player_actor* player, Game_play* play) {
    bIT_clip* clip = bIT_get_clip();
    if (clip == nullptr || clip->fly_entry == nullptr || !passes(player, 17.0f)) return;
    const Player_main_remove_grass& d = player->main_data.remove_grass;
    // The unit is read again at frame 17, since it may have changed after the press of B. Without
    // a weed there now, the flight, effect, sound and vibration are all left out.
    const u16* cell = mFI_GetUnitFG(d.unit_pos);
    if (cell == nullptr || !is_weed(*cell)) return;
    // Angles are 16 bits for a full turn, so the weed flies off about 110 degrees from the
    // player's facing. The cast wraps the sum: facing 20000 gives 40024, which becomes -25512, the
    // same direction.
    clip->fly_entry(*cell, d.display_pos, static_cast<s16>(player->actor.shape_info.rot.y + 0x4E38));
    auto* effect = static_cast<Effect_clip*>(CLIP(CLIP_EFFECT));
    // The effect is optional: without it the weed still leaves the ground and the sound still
    // plays.
    if (effect != nullptr && effect->effect_make_proc != nullptr) {
        const s16 attr = static_cast<s16>(mCoBG_Wpos2Attribute(d.display_pos));
        effect->effect_make_proc(84, d.display_pos, 2, 0, &play->game, 0xFFFF, attr, 8);
    }
    Player_actor_sound_zassou_nuku(&d.display_pos);
    Player_actor_set_viblation_Remove_grass();
    if (!mFI_CheckInIsland()) mISL_SetNowPlayerAction(0x1000000);
}

// ---- Pickup_flower ----------------------------------------------------------------------------
void Player_actor_setup_main_Pickup_flower(Player_actor* player, Game_play* play) {
    const Player_request_pickup& req = player->request.data.pickup;
    // The flower is in the hand from the start of the action, whereas the one on the ground fades
    // at frame 22. The title demo leaves the hand as it is.
    if (mEv_CheckTitleDemo() <= 0) Player_actor_Set_ItemNoSubmenu(req.item);
    // Shares the record of the weed action, with the same two positions in the same order.
    player->main_data.remove_grass = {req.display_pos, req.unit_pos};
    start_once(player, play, kAnimePickFlower, 0, -6.0f);
    Player_actor_setup_main_Base(player, play);
}

void Player_actor_SetEvent_Pickup_flower(Player_actor* player, Game_play* play) {
    bIT_clip* clip = bIT_get_clip();
    if (clip == nullptr || clip->fly_entry == nullptr) return;
    const Player_main_remove_grass& d = player->main_data.remove_grass;
    if (passes(player, 22.0f)) {
        const u16* cell = mFI_GetUnitFG(d.unit_pos);
        if (cell != nullptr && is_flower(*cell)) {
            // Copied because the cell points into the field itself, and the effect and the fade
            // below must both get the flower that was found there.
            const u16 flower = *cell;
            xyz_t p = d.display_pos;
            // The display position lies a little above the ground outdoors, so the effect and the
            // fade are brought down to ground height.
            p.y = mCoBG_GetBgY_OnlyCenter_FromWpos2(p, 0.0f);
            auto* effect = static_cast<Effect_clip*>(CLIP(CLIP_EFFECT));
            if (effect != nullptr && effect->effect_make_proc != nullptr) {
                effect->effect_make_proc(108, p, 2, 0, &play->game, 0xFFFF, static_cast<s16>(flower), 0);
            }
            if (clip->fade_entry != nullptr) clip->fade_entry(flower, p);
        }
    }
    // Comes later in the code but earlier in time: the sound and vibration belong to frame 7, the
    // change of the ground to frame 22.
    if (passes(player, 7.0f)) {
        Player_actor_sound_FlowerGet(player);
        Player_actor_set_viblation_Remove_grass();
    }
}

// What both plant actions do each frame, with their own frame events.
void Player_actor_main_plant(Player_actor* player, Game_play* play,
                             void (*event)(Player_actor*, Game_play*)) {
    // The event runs right after the animation step and only when the frame moved, so the frame
    // tests inside it see each step once. No exchange can follow here, because neither plant is
    // put into a pocket; both actions end in the wait.
    Player_actor_Movement_Base_Stop(player, 0);
    Player_actor_Reinput_force_position_angle(player, play);
    f32 before = 0.0f;
    const s32 ended = Player_actor_CulcAnimation_Base2(player, &before);
    if (frame_moved(player, before)) event(player, play);
    Player_actor_recover_lean_angle(player);
    Player_actor_set_eye_pattern_normal(player);
    Player_actor_Excute_Corect_forStand(player, play);
    Player_actor_BGcheck_common_type1(player);
    Player_actor_Item_main(player, play);
    if (ended) {
        Player_actor_SettleRequestMainIndexPriority(player);
        Player_actor_request_main_wait_all(play, 0, -5.0f, 1);
    }
}

void Player_actor_main_Remove_grass(Player_actor* player, Game_play* play) {
    Player_actor_main_plant(player, play, Player_actor_SetEvent_Remove_grass);
}
void Player_actor_main_Pickup_flower(Player_actor* player, Game_play* play) {
    Player_actor_main_plant(player, play, Player_actor_SetEvent_Pickup_flower);
}
