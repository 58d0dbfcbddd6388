// Choosing what B picks up: the three hand probes (signs from 35, else 20
// then 10), reach 15 and height 15, what each field accepts, buried units,
// the pockets (full in the town still picks, in the house refuses), weeds
// and flowers, the room manager's and the table's finds, and the item the
// name window shows.
#include "player_rig.h"

#include "actor/furniture/ac_my_room.h"
#include "actors/m_clip.h"
#include "camera_events/m_event.h"
#include "field_builder.h"
#include "frame/game.h"
#include "frame/m_common_data.h"
#include "player_records/m_private_types.h"

using namespace player_rig;
using terrain_test::FieldBuilder;

namespace {

class PlayerPickup : public Rig {
protected:
    void SetUp() override {
        Rig::SetUp();
        field_ = std::make_unique<FieldBuilder>(1, 1);
        std::memset(deposit_, 0, sizeof(deposit_));
        field_->block_info(0, 0).deposit_top = deposit_;
        player_ = make_player(0, {220.0f, 0.0f, 222.0f});
        for (s32 f = 0; f < 8 && player_->main_index != mPlayer_INDEX_WAIT; f++) frame(player_);
        place(220.0f, 222.0f);
    }
    void TearDown() override {
        gamePT->pads[0].now.button = 0;
        gamePT->pads[0].pressed.button = 0;
        CLIP(aMR_CLIP_SLOT) = nullptr;
        CLIP(CLIP_HTABLE) = nullptr;
        mEv_SetTitleDemo(0);
        field_.reset();
        Rig::TearDown();
    }
    // Facing +z, so the probes lie 10, 20 and 35 further along z.
    void place(f32 x, f32 z, f32 y = 0.0f) {
        player_->actor.world.position = {x, y, z};
        player_->actor.world.angle.y = player_->actor.shape_info.rot.y = 0;
    }
    u16 under_hand(xyz_t* centre = nullptr) {
        xyz_t c, d;
        const u16* cell = Player_actor_Search_putin_item(player_, &c, &d);
        if (centre != nullptr) *centre = c;
        return cell != nullptr ? *cell : 0;
    }
    void fill_pockets() {
        for (auto& p : priv_->pockets) p = 0x2100;
    }
    s32 press_b(s32 no_flowers = 0) {
        player_->request_pending = 0;
        player_->request_priority = 0;
        player_->refuse_pickup_kind = -1;
        gamePT->pads[0].pressed.button = 0x4000;
        gamePT->pads[0].now.button = 0x4000;
        return Player_actor_CheckAndRequest_main_pickup_all(player_, play_.get(), no_flowers);
    }
    std::unique_ptr<FieldBuilder> field_;
    u16 deposit_[16];
    Player_actor* player_ = nullptr;
};

TEST_F(PlayerPickup, ProbeOrderAndReach) {
    // From z 222: the 35 probe lies in unit (5, 6), 3 from its centre; the 20
    // probe in (5, 6) too but 18 from it; the 10 probe in (5, 5), 12 from it.
    struct Case {
        u16 far_item, near_item, expect;
        const char* what;
    } cases[] = {
        {2304, 0x2100, 2304, "a sign 35 ahead beats an item 10 ahead"},
        {2336, 0, 2336, "the last sign"},
        {2337, 0, 0, "past the signs, 35 ahead is out of reach"},
        {0x2100, 0, 0, "an item 35 ahead is ignored"},
        {0x2100, 0x2101, 0x2101, "the item 10 ahead is taken instead"},
        {2303, 0x2101, 0x2101, "before the signs"},
    };
    for (const Case& c : cases) {
        field_->item(5, 6, c.far_item).item(5, 5, c.near_item);
        EXPECT_EQ(under_hand(), c.expect) << c.what;
    }
    // Reach 15 on each side: from z 185 the 10 probe is exactly 15 past the
    // centre of (5, 4) and the 20 probe exactly 15 short of (5, 5)'s.
    field_->item(5, 6, 0).item(5, 5, 0x2102).item(5, 4, 0x2103);
    place(220.0f, 185.0f);
    EXPECT_EQ(under_hand(), 0x2102) << "the 20 probe comes before the 10 probe";
    field_->item(5, 5, 0);
    EXPECT_EQ(under_hand(), 0x2103);
    place(220.0f, 185.5f);
    EXPECT_EQ(under_hand(), 0) << "15.5 from the centre";
    // Height: the unit's ground within 15 of the player.
    place(220.0f, 205.0f, 15.0f);
    field_->item(5, 5, 0x2102);
    xyz_t centre{};
    EXPECT_EQ(under_hand(&centre), 0x2102);
    EXPECT_EQ(centre.x, 220.0f);
    EXPECT_EQ(centre.z, 220.0f);
    EXPECT_EQ(centre.y, 0.0f) << "the centre keeps the ground height, not the raised one";
    place(220.0f, 205.0f, 15.5f);
    EXPECT_EQ(under_hand(), 0);
}

TEST_F(PlayerPickup, WhatEachFieldAccepts) {
    place(220.0f, 205.0f);
    struct Case {
        u16 item;
        bool town, house;
    } cases[] = {
        {8, true, true},      {10, true, true},      {11, false, false},   {7, false, false},
        {146, true, true},    {2117, true, true},    {2125, true, true},   {2126, false, false},
        {0x2000, true, true}, {0x2FFF, true, true},  {0x1000, true, false}, {0x3100, true, false},
        {0x4000, false, false}, {2304, true, true},  {0x0800, false, false},
    };
    for (const Case& c : cases) {
        field_->item(5, 5, c.item);
        common_data.field_type = 0;
        EXPECT_EQ(under_hand(), c.town ? c.item : 0) << c.item << " in the town";
        common_data.field_type = 1;
        EXPECT_EQ(under_hand(), c.house ? c.item : 0) << c.item << " in the house";
    }
    common_data.field_type = 0;
    // Something buried under the unit keeps it.
    field_->item(5, 5, 0x2100);
    deposit_[5] = 1 << 5;
    EXPECT_EQ(under_hand(), 0);
    deposit_[5] = 1 << 4;
    EXPECT_EQ(under_hand(), 0x2100) << "the neighbour's bit does not count";
}

TEST_F(PlayerPickup, TheDecision) {
    place(220.0f, 205.0f);
    struct Case {
        u16 item;
        u8 field;
        bool full, no_flowers;
        s32 index;           // -1 nothing filed
        u16 pocketed;        // the request's item
        s32 pocket, sign;    // the Pickup request's slot and sign flag
        s32 refusal;         // -1 none
    } cases[] = {
        {0x2100, 0, false, false, mPlayer_INDEX_PICKUP, 0x2100, 0, 0, -1},
        {0x2100, 0, true, false, mPlayer_INDEX_PICKUP, 0x2100, -1, 0, -1},
        {0x2100, 1, true, false, -1, 0, 0, 0, 0},
        {0x2100, 1, false, false, mPlayer_INDEX_PICKUP, 0x2100, 0, 0, -1},
        {2310, 0, false, false, mPlayer_INDEX_PICKUP, 9502, 0, 1, -1},
        {9, 0, true, true, mPlayer_INDEX_REMOVE_GRASS, 0, 0, 0, -1},
        {146, 0, true, false, mPlayer_INDEX_PICKUP_FLOWER, 8806, 0, 0, -1},
        {2120, 0, false, false, mPlayer_INDEX_PICKUP_FLOWER, 8800, 0, 0, -1},
        {2120, 0, false, true, -1, 0, 0, 0, -1},
        {0x2100, 2, false, false, -1, 0, 0, 0, -1},
        {0, 0, false, false, -1, 0, 0, 0, -1},
    };
    for (const Case& c : cases) {
        field_->item(5, 5, c.item);
        common_data.field_type = c.field;
        for (auto& p : priv_->pockets) p = 0;
        if (c.full) fill_pockets();
        const s32 filed = press_b(c.no_flowers ? 1 : 0);
        const std::string what = std::to_string(c.item) + " field " + std::to_string(c.field);
        EXPECT_EQ(filed, c.index >= 0 ? 1 : 0) << what;
        EXPECT_EQ(player_->request_pending ? player_->requested_main_index : -1, c.index) << what;
        EXPECT_EQ(player_->refuse_pickup_kind, c.refusal) << what;
        if (c.index < 0) continue;
        EXPECT_EQ(player_->request_priority, 8) << what;
        const Player_request_pickup& r = player_->request.data.pickup;
        EXPECT_EQ(r.unit_pos.x, 220.0f) << what;
        EXPECT_EQ(r.unit_pos.z, 220.0f) << what;
        EXPECT_EQ(r.display_pos.y, c.field == 0 ? 1.0f : 0.0f) << what << ": drawn just above the town's ground";
        if (c.index == mPlayer_INDEX_REMOVE_GRASS) continue;
        EXPECT_EQ(r.item, c.pocketed) << what;
        if (c.index != mPlayer_INDEX_PICKUP) continue;
        EXPECT_EQ(r.pocket, c.pocket) << what;
        EXPECT_EQ(r.sign_flag, c.sign) << what;
        // What the unit held, which a room's host has weighed before taking it.
        EXPECT_EQ(r.unit_item, c.item) << what;
    }
    common_data.field_type = 0;
    // No B, or priority 8 does not beat the running request: nothing.
    field_->item(5, 5, 0x2100);
    player_->request_pending = 0;
    player_->request_priority = 0;
    gamePT->pads[0].pressed.button = 0;
    EXPECT_EQ(Player_actor_CheckAndRequest_main_pickup_all(player_, play_.get(), 0), 0);
    press_b();
    player_->request_pending = 0;
    player_->request_priority = 8;
    EXPECT_EQ(Player_actor_CheckAndRequest_main_pickup_all(player_, play_.get(), 0), 0);
    EXPECT_EQ(player_->request_pending, 0);
    // The reset state refuses every pick-up, the flower by Pickup's column.
    common_data.reset_scold_flag = 1;
    priv_->reset_count = 4;
    for (u16 item : {0x2100, 146, 9}) {
        field_->item(5, 5, item);
        EXPECT_EQ(press_b(), 0) << item;
        EXPECT_EQ(player_->request_pending, 0) << item;
    }
    common_data.reset_scold_flag = 0;
    priv_->reset_count = 0;
    // The flower goes into the hand: not while something is held there.
    field_->item(5, 5, 146);
    Player_actor_Set_ItemNoSubmenu(0x2201);
    player_->held_item_kind = 0;
    EXPECT_EQ(press_b(), 0);
    Player_actor_Set_ItemNoSubmenu(0);
    player_->held_item_kind = -1;
}

TEST_F(PlayerPickup, TheTitleDemoPicksWithoutAPocket) {
    place(220.0f, 205.0f);
    field_->item(5, 5, 0x2100);
    common_data.field_type = 1;
    fill_pockets();
    mEv_SetTitleDemo(1);
    mPlib_controller_data* rec = mPlib_Get_controller_data_for_title_demo_p();
    rec->btn1_trigger = 1;
    rec->btn2_held = 1;
    player_->request_pending = 0;
    player_->request_priority = 0;
    player_->held_item_kind = -1;
    EXPECT_EQ(Player_actor_CheckAndRequest_main_pickup_all(player_, play_.get(), 0), 1);
    EXPECT_EQ(player_->requested_main_index, mPlayer_INDEX_PICKUP);
    EXPECT_EQ(player_->request.data.pickup.pocket, -1);
    EXPECT_EQ(player_->request.data.pickup.display_pos.y, 0.0f) << "the house's ground is not raised";
}

// The room manager's and the table's finds.
u16 room_find = 0;
s32 room_on_layer = 0;
u16 room_seen_under_hand = 0xFFFF;
u16 search_room(u16 under_hand, Game_play*) {
    room_seen_under_hand = under_hand;
    return room_find;
}
void room_start(xyz_t* out) { *out = {11.0f, 22.0f, 33.0f}; }
s32 room_layer(void) { return room_on_layer; }
u16 table_find = 0;
u16 search_table(Game_play*) { return table_find; }

TEST_F(PlayerPickup, TheRoomAndTheTable) {
    place(220.0f, 205.0f);
    My_Room_clip room{};
    room.search_pickup_furniture = search_room;
    room.leaf_start_pos = room_start;
    room.pickup_ftr_layer = room_layer;
    CLIP(aMR_CLIP_SLOT) = &room;
    Htable_clip table{search_table, {1.0f, 2.0f, 3.0f}, 0};
    CLIP(CLIP_HTABLE) = &table;
    common_data.field_type = 1;
    field_->item(5, 5, 0x2105);
    struct Case {
        u16 find;
        s32 on_layer;
        bool full;
        s32 index;
        u16 item;
        s32 furniture_flag;
        s32 refusal;
    } cases[] = {
        {0x2104, 0, false, mPlayer_INDEX_PICKUP_JUMP, 0x2104, 0, -1},
        {0x2104, 0, true, -1, 0, 0, 0},
        {0x1000, 0, false, mPlayer_INDEX_PICKUP_FURNITURE, 0x1000, 0, -1},
        {0x1000, 1, false, mPlayer_INDEX_PICKUP_JUMP, 0x1000, 1, -1},
        {0x1000, 0, true, -1, 0, 0, 0},
        {7080, 0, true, mPlayer_INDEX_PICKUP_FURNITURE, 7080, 0, -1},
        {7655, 0, true, mPlayer_INDEX_PICKUP_FURNITURE, 7655, 0, -1},
        {7112, 0, true, -1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        room_find = c.find;
        room_on_layer = c.on_layer;
        for (auto& p : priv_->pockets) p = 0;
        if (c.full) fill_pockets();
        // Full pockets refuse the room's find; the ground item is then
        // refused as well, so nothing is filed.
        press_b();
        EXPECT_EQ(room_seen_under_hand, 0x2105) << "the room is told what lies under the hand";
        EXPECT_EQ(player_->request_pending ? player_->requested_main_index : -1, c.index) << c.find;
        EXPECT_EQ(player_->refuse_pickup_kind, c.refusal) << c.find;
        if (c.index < 0) continue;
        const Player_request_pickup& r = player_->request.data.pickup;
        EXPECT_EQ(r.item, c.item) << c.find;
        EXPECT_EQ(r.unit_pos.y, 22.0f) << c.find << ": the room's start position";
        EXPECT_EQ(r.furniture_flag, c.furniture_flag) << c.find;
    }
    // Nothing from the room: the table's item, into the first empty slot.
    room_find = 0;
    table_find = 9520;
    for (auto& p : priv_->pockets) p = 0x2100;
    priv_->pockets[3] = 0;
    press_b();
    EXPECT_EQ(player_->requested_main_index, mPlayer_INDEX_PICKUP_JUMP);
    EXPECT_EQ(player_->request.data.pickup.table_flag, 1);
    EXPECT_EQ(player_->request.data.pickup.pocket, 3);
    EXPECT_EQ(player_->request.data.pickup.unit_pos.z, 3.0f);
    priv_->pockets[3] = 0x2100;
    field_->item(5, 5, 0);
    press_b();
    EXPECT_EQ(player_->refuse_pickup_kind, 1) << "no free slot for the table's item";
    EXPECT_EQ(player_->request_pending, 0);
    field_->item(5, 5, 0x2105);
    // The table's search finding something else does not count.
    table_find = 9519;
    for (auto& p : priv_->pockets) p = 0;
    press_b();
    EXPECT_EQ(player_->requested_main_index, mPlayer_INDEX_PICKUP) << "falls through to the ground item";
}

// A furniture piece taken into the pockets: the room manager is told
// through its own entry, with the room actor in the clip's first field.
s32 emptied = 0;
void furniture_to_bag(Game_play*) { emptied++; }

TEST_F(PlayerPickup, APickedPieceIsHandedToTheRoomManager) {
    My_Room_clip room{};
    My_Room_actor* actor = reinterpret_cast<My_Room_actor*>(&room);  // any non-null record
    room.room = actor;
    room.furniture2itembag = furniture_to_bag;
    CLIP(aMR_CLIP_SLOT) = &room;
    emptied = 0;
    for (auto& p : priv_->pockets) p = 0;
    Player_actor_putin_furniture(play_.get(), 2, 0x1000);
    EXPECT_EQ(emptied, 1);
    EXPECT_EQ(priv_->pockets[2], 0x1000);
    Player_actor_putin_furniture(play_.get(), 4, 7080);
    EXPECT_EQ(emptied, 2);
    EXPECT_EQ(priv_->pockets[4], 0) << "this piece never goes into the pockets";
}

TEST_F(PlayerPickup, TheItemForTheNameWindow) {
    place(220.0f, 205.0f);
    struct Case {
        u16 item, shown;
    } cases[] = {{0x2100, 0x2100}, {9, 0}, {146, 0}, {2304, 2304}, {0, 0}};
    for (const Case& c : cases) {
        field_->item(5, 5, c.item);
        EXPECT_EQ(mPlib_Get_itemNo_forWindow(), c.shown) << c.item;
    }
    field_->item(5, 5, 0x2100);
    player_->main_index = mPlayer_INDEX_WALK;
    EXPECT_EQ(mPlib_Get_itemNo_forWindow(), 0) << "only while standing";
    player_->main_index = mPlayer_INDEX_WAIT;
}

}  // namespace
