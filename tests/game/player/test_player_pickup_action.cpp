// Carrying pick-ups out through whole frames: the item pocketed and off the
// ground at once, its flight into the hand by timer 40; the exchange offer
// for full pockets (kept: the item back on its unit or the first free one
// around; exchanged: the inventory); pulling a weed at frame 17 and picking a
// flower at frames 7 and 22; the requests that skip the priority test.
#include "player_rig.h"
#include "pc_mp_world_hooks.h"

#include "actors/m_clip.h"
#include "bg_item/bg_item.h"
#include "camera_events/m_event.h"
#include "effect/ef_effect_control.h"
#include "field_builder.h"
#include "frame/m_common_data.h"
#include "message/m_msg.h"
#include "pc_mp_items.h"
#include "pc_mp_internal.h"

#include <string>
#include "player_records/m_private_types.h"

using namespace player_rig;
using terrain_test::FieldBuilder;

namespace {

// What the bg-item clip was asked to do.
struct ItemCall {
    // Tells which clip entry was called, so one list keeps the calls of all three in order.
    char what;  // y fly, f fade, d drop
    u16 item;
    s32 ux, uz;
    s32 frame;
};
std::vector<ItemCall> item_calls;
std::vector<std::pair<s32, s16>> effects;  // kind, second argument
// The clip entries are plain functions and cannot reach the fixture. This pointer gives them its
// field and has to follow whenever a test builds another one.
FieldBuilder* field = nullptr;
s32 now_frame = 0;
std::vector<s32> taken_units;  // ux * 100 + uz of units the drop finds taken

// A unit is 40 wide and the division cuts off the rest: 220 / 40 is 5.5, so unit 5. This works for
// positions that are not negative.
void unit_of(const xyz_t& pos, s32* ux, s32* uz) {
    *ux = static_cast<s32>(pos.x / 40.0f);
    *uz = static_cast<s32>(pos.z / 40.0f);
}
s32 fly_entry(u16 item, xyz_t pos, s16) {
    s32 ux, uz;
    unit_of(pos, &ux, &uz);
    item_calls.push_back({'y', item, ux, uz, now_frame});
    // Empties the unit as part of the call, so a test can see on the field itself that the item
    // has left the ground.
    field->item(ux, uz, 0);
    return 1;
}
s32 fade_entry(u16 item, xyz_t pos) {
    s32 ux, uz;
    unit_of(pos, &ux, &uz);
    item_calls.push_back({'f', item, ux, uz, now_frame});
    field->item(ux, uz, 0);
    return 1;
}
// Answers -1 for a unit listed as taken, which makes the caller try another one. Refused attempts
// are not recorded, so the list holds the place where the item ended up. The field is not written.
s32 drop_entry(Game_play*, u16 item, s32 ux, s32 uz, s16 mode) {
    EXPECT_EQ(mode, 0);
    for (s32 t : taken_units) {
        if (t == ux * 100 + uz) return -1;
    }
    item_calls.push_back({'d', item, ux, uz, now_frame});
    return 1;
}
// Only the plants' effects: footprints and the like are not counted.
void effect_make(s32 kind, xyz_t, s32, s16, Game*, u16, s16, s16 arg1) {
    // The weed test expects kind 84 and the flower test kind 108.
    if (kind == 84 || kind == 108) effects.push_back({kind, arg1});
}

class PlayerPickupAction : public Rig {
protected:
    void SetUp() override {
        Rig::SetUp();
        field_ = std::make_unique<FieldBuilder>(1, 1);
        field = field_.get();
        item_calls.clear();
        effects.clear();
        taken_units.clear();
        now_frame = 0;
        clip_ = {};
        // Set before the player is made, so the clip is complete from the first frame on.
        clip_.fly_entry = fly_entry;
        clip_.fade_entry = fade_entry;
        clip_.player_drop_entry = drop_entry;
        CLIP(CLIP_BG_ITEM) = &clip_;
        effect_ = {};
        effect_.effect_make_proc = effect_make;
        CLIP(CLIP_EFFECT) = &effect_;
        common_data.field_type = 0;
        // Stands 20 short of the centre of unit 5, 5 along z.
        player_ = make_player(0, {220.0f, 0.0f, 200.0f});
        for (s32 f = 0; f < 8 && player_->main_index != mPlayer_INDEX_WAIT; f++) step();
    }
    void TearDown() override {
        CLIP(CLIP_BG_ITEM) = nullptr;
        CLIP(CLIP_EFFECT) = nullptr;
        // Dropped before the field is destroyed, so the clip entries are never left with a pointer
        // to a dead builder.
        field = nullptr;
        field_.reset();
        Rig::TearDown();
    }
    void step() {
        // Counts first, so a clip call made during the frame is recorded with that frame's number.
        now_frame++;
        frame(player_);
    }
    // Steps until the action changes; the frames it took, -1 never.
    s32 until_change(s32 limit) {
        // Compares with the action at the time of the call. A caller must therefore have stepped
        // into the action it wants to wait out, or the change into it is what gets counted.
        const s32 from = player_->main_index;
        for (s32 f = 1; f <= limit; f++) {
            step();
            if (player_->main_index != from) return f;
        }
        return -1;
    }
    bIT_clip clip_{};
    Effect_clip effect_{};
    std::unique_ptr<FieldBuilder> field_;
    Player_actor* player_ = nullptr;
};

// The centre of the unit: 5 * 40 + 20 = 220 on both axes.
const xyz_t kUnit = {220.0f, 0.0f, 220.0f};   // unit 5, 5
// Off the centre by 2 on x and z and raised by 4, so a test can tell the place where the item is
// shown from the centre of its unit. It still lies in unit 5, 5.
const xyz_t kShown = {222.0f, 4.0f, 218.0f};

TEST_F(PlayerPickupAction, TheItemFliesIntoTheHand) {
    field_->item(5, 5, 0x1100);
    ASSERT_TRUE(Player_actor_request_main_pickup(play(), 0x1100, &kUnit, &kShown, 3, 0));
    // Gives the hand a known place before the first frame, which already runs the action and
    // brings the timer to 1. The loop below therefore starts at 2.
    player_->left_hand_pos = {200.0f, 20.0f, 200.0f};
    step();
    ASSERT_EQ(player_->main_index, mPlayer_INDEX_PICKUP);
    EXPECT_EQ(priv_->pockets[3], 0x1100) << "pocketed at once";
    EXPECT_EQ(*mFI_GetUnitFG(kUnit), 0) << "off the ground at once";
    EXPECT_EQ(player_->body_anime_index, 7);
    EXPECT_EQ(player_->part_table_index, 2);
    // The hand moves; the item waits where it lay until timer 20, then
    // closes on the hand and shrinks to nothing at 40.
    const Player_main_pickup& d = player_->main_data.pickup;
    for (s32 t = 2; t <= 45; t++) {
        // The hand moves by one on x and z each frame, so an item that followed an old hand
        // position would miss the expected value.
        const xyz_t hand = {200.0f + t, 20.0f, 200.0f - t};
        player_->left_hand_pos = hand;
        step();
        ASSERT_EQ(player_->main_index, mPlayer_INDEX_PICKUP) << t;
        // The timer stops at 40 while the action goes on, which keeps the shrink factor from going
        // below zero.
        const f32 timer = static_cast<f32>(t < 40 ? t : 40);
        EXPECT_EQ(d.shown.timer, timer) << t;
        if (t < 20) {
            EXPECT_EQ(d.shown.item_scale, 0.01f) << t;
            EXPECT_EQ(d.shown.item_pos.x, kShown.x) << t;
            // Until timer 20 the offset is taken anew each frame, which keeps the item in place
            // while the hand moves away.
            EXPECT_EQ(d.hand_offset.x, kShown.x - hand.x) << t;
        } else if (t <= 40) {
            // Falls from 1 at timer 20 to 0 at 40. At 30 it is 0.5: the scale is 0.005 and x is
            // 230 + 0.5 * 3 = 231.5.
            const f32 f = 1.0f - (timer - 20.0f) / 20.0f;
            EXPECT_FLOAT_EQ(d.shown.item_scale, 0.01f * f) << t;
            // From timer 20 on the offset stays as it was. At 19 the hand was at x 219, so 222 -
            // 219 = 3 is what shrinks from then on.
            const f32 offset_x = kShown.x - (200.0f + 19.0f);  // last set at timer 19
            EXPECT_FLOAT_EQ(d.shown.item_pos.x, hand.x + f * offset_x) << t;
        } else {
            EXPECT_EQ(d.shown.item_scale, 0.0f) << t;
            EXPECT_EQ(d.shown.item_pos.x, hand.x) << t;
        }
    }
    EXPECT_GT(until_change(300), 0);
    EXPECT_EQ(player_->main_index, mPlayer_INDEX_WAIT);
}

TEST_F(PlayerPickupAction, WhereAPickupEnds) {
    struct Case {
        const char* name;
        u16 item;
        s32 pocket;
        bool title_demo;
        // The golden items already received, as bits. The golden net uses bit 8: with it clear the
        // pick-up leads to the golden item's demo, with it set to plain Wait.
        u8 golden_bits;
        s32 next;
    } cases[] = {
        {"pocketed", 0x1100, 0, false, 0, mPlayer_INDEX_WAIT},
        {"pockets full", 0x1100, -1, false, 0, mPlayer_INDEX_PICKUP_EXCHANGE},
        {"title demo", 0x1100, -1, true, 0, mPlayer_INDEX_WAIT},
        {"golden net", 0x223B, 0, false, 0, mPlayer_INDEX_DEMO_GET_GOLDEN_ITEM},
        {"golden net again", 0x223B, 0, false, 8, mPlayer_INDEX_WAIT},
    };
    for (const Case& c : cases) {
        player_->request_priority = 0;
        priv_->golden_item = c.golden_bits;
        priv_->pockets[0] = 0;
        field_->item(5, 5, c.item);
        if (c.title_demo) mEv_SetTitleDemo(1);
        ASSERT_TRUE(Player_actor_request_main_pickup(play(), c.item, &kUnit, &kShown, c.pocket, 0)) << c.name;
        step();
        ASSERT_EQ(player_->main_index, mPlayer_INDEX_PICKUP) << c.name;
        // Switched off again long before the pick-up ends. That it still ends in Wait without a
        // pocket shows the action noted the demo at its start.
        if (c.title_demo) mEv_SetTitleDemo(0);
        EXPECT_EQ(*mFI_GetUnitFG(kUnit), 0) << c.name << ": off the ground even without room";
        ASSERT_GT(until_change(300), 0) << c.name;
        EXPECT_EQ(player_->main_index, c.next) << c.name;
        if (c.next == mPlayer_INDEX_PICKUP_EXCHANGE) { EXPECT_EQ(player_->request_priority, 21) << c.name; }
        // Puts the player back by hand. The exchange and the golden item's demo would otherwise
        // play on into the next case.
        player_->main_index = mPlayer_INDEX_WAIT;
        player_->request_pending = 0;
    }
}

// As a room's host in the shared town, the pick-up asks the item sync before
// it takes what it found: when a guest's take came first (the unit the room
// shares holds something else now) the hand closes on nothing, the pockets
// stay as they were and the ground is not written.
TEST_F(PlayerPickupAction, AHostsTakeRefusedByTheRoomTakesNothing) {
    // Destroys the old field first. The assignment alone would build the new one while the old one
    // still existed.
    field_.reset();
    field_ = std::make_unique<FieldBuilder>(2, 2);
    field = field_.get();
    // Static so that the hook below can return it: a lambda without captures can use a static, but
    // not an ordinary local.
    static std::vector<u8> image;
    image.assign(PC_MP_TOWN_IMAGE, 0);
    PcMpItemsWorld w{};
    w.image = [] { return image.data(); };
    w.outside = [] { return true; };
    w.shared = [] { return true; };
    // Role 1 makes this side the room's host.
    w.role = [] { return 1; };
    // A fixed clock and a send that drops its data keep the result independent of time and of a
    // network.
    w.now = [] { return 1000u; };
    w.send = [](s32, bool, const u8*, s32) {};
    g_pc_mp_items_world = w;
    // Unit 5, 5 of block 1, 1 of the field: the first block of the shared area.
    const xyz_t unit = {860.0f, 0.0f, 860.0f}, shown = {862.0f, 4.0f, 858.0f};
    // Byte offset of the unit in the shared image: two bytes per unit and 16 units per row, so
    // unit 5, 5 is number 85 and starts 170 bytes after the grids.
    const u32 shared_unit = PC_MP_FG_GRIDS + 2 * (16 * 5 + 5);
    struct Case {
        const char* name;
        u16 shared;       // what the room's copy of the unit holds
        bool guest_took;  // a guest's take of the item handled after it was found
        bool taken;
    } cases[] = {{"nobody else took it", 0x1100, false, true},
                 {"a guest's take came first", 0x1100, true, false},
                 {"something else lies there now", 0x2101, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with fresh sync state, so the guest's message from one case has no
        // bearing on the next.
        pc_mp_items_reset_for_test();
        player_->request_priority = 0;
        priv_->pockets[3] = 0;
        // The field's own copy holds the item in all three cases. The shared image alone differs,
        // so it must be what decides.
        field_->item(21, 21, 0x1100);
        mp_put16(image.data() + shared_unit, c.shared);
        ASSERT_TRUE(Player_actor_request_main_pickup(play(), 0x1100, &unit, &shown, 3, 0));
        // The request function takes no such argument, so the item seen when the pick-up was
        // chosen is filled in by hand.
        player_->request.data.pickup.unit_item = 0x1100;
        if (c.guest_took) {
            const u8 take[13] = {1, 0, 0, 0, 0, 1, 1, 5, 5, 0x00, 0x11, 0, 0};  // 0x1100 -> 0
            // Handled between the request and the frame that carries it out, so the item was there
            // when found and is gone when the hand reaches for it.
            pc_mp_items_message(1, take, sizeof take);
            ASSERT_EQ(mp_get16(image.data() + shared_unit), 0);
        }
        step();
        ASSERT_EQ(player_->main_index, mPlayer_INDEX_PICKUP);
        EXPECT_EQ(priv_->pockets[3], c.taken ? 0x1100 : 0);
        EXPECT_EQ(*mFI_GetUnitFG(unit), c.taken ? 0 : 0x1100);
        // A refused pick-up still enters the action and plays to its end, but shows no item in the
        // hand.
        EXPECT_EQ(player_->main_data.pickup.shown.item, c.taken ? 0x1100 : 0);
        ASSERT_GT(until_change(300), 0);
        EXPECT_EQ(player_->main_index, mPlayer_INDEX_WAIT);
        player_->request_pending = 0;
    }
    // The hooks are global and point at this test's image. The sync state is cleared and the
    // world's hooks are installed again, so later tests do not run on them.
    pc_mp_items_reset_for_test();
    pc_mp_items_world_install();
}

TEST_F(PlayerPickupAction, APickupNeverOverwritesAStrongerPendingRequest) {
    player_->request_priority = 12;  // a running action of priority 12
    // The pick-up goes through at 8 although 12 is running, because nothing is pending. The lower
    // priority then replaces the higher one.
    EXPECT_TRUE(Player_actor_request_main_pickup(play(), 0x1100, &kUnit, &kShown, 0, 0)) << "skips the priority test";
    EXPECT_EQ(player_->request_priority, 8);
    // Clears the pick-up just filed, so that the request at 14 is the one waiting when the next
    // two are tried.
    player_->request_pending = 0;
    Player_request_pass none{};
    ASSERT_TRUE(Player_actor_request_main_pass(play(), mPlayer_INDEX_SHOCK, &none, 14));
    EXPECT_FALSE(Player_actor_request_main_pickup(play(), 0x1100, &kUnit, &kShown, 0, 0));
    EXPECT_FALSE(Player_actor_request_main_remove_grass(play(), &kUnit, &kShown));
    // Both refusals leave the waiting request as it was, with its action and its priority.
    EXPECT_EQ(player_->requested_main_index, mPlayer_INDEX_SHOCK);
    EXPECT_EQ(player_->request_priority, 14);
}

TEST_F(PlayerPickupAction, KeepingThePocketsGivesTheItemBack) {
    struct Case {
        const char* name;
        // Units are written as ux * 100 + uz, so 504 is unit 5, 4. The item's own unit is tried
        // first, then the ring from 4, 4 along x. With 505 and 404 taken, 5, 4 is next.
        std::vector<s32> taken;
        s32 ux, uz;  // where it lands, -1 nowhere
    } cases[] = {
        {"its own unit", {}, 5, 5},
        {"taken: the first free around", {505, 404}, 5, 4},
        {"all taken", {505, 404, 504, 604, 405, 605, 406, 506, 606}, -1, -1},
    };
    for (const Case& c : cases) {
        taken_units = c.taken;
        item_calls.clear();
        player_->request_priority = 0;
        ASSERT_EQ(Player_actor_request_main_pickup_exchange(play(), &kUnit, 0x1100, 21), 1);
        step();
        ASSERT_EQ(player_->main_index, mPlayer_INDEX_PICKUP_EXCHANGE);
        // The player answers "keep".
        mChoice_Get_base_window_p()->chose_num = 1;
        // Puts the action at the point where it waits for an answer, so the choice is read without
        // a message having been shown.
        player_->main_data.pickup_exchange.msg_state = 1;
        ASSERT_GT(until_change(10), 0) << c.name;
        EXPECT_EQ(player_->main_index, mPlayer_INDEX_WAIT) << c.name;
        // The choice window is shared, so the answer is withdrawn before the next offer could read
        // it.
        mChoice_Get_base_window_p()->chose_num = -1;
        if (c.ux < 0) {
            // With all nine units taken nothing is dropped, and the player still returns to Wait.
            EXPECT_TRUE(item_calls.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(item_calls.size(), 1u) << c.name;
        EXPECT_EQ(item_calls[0].what, 'd');
        EXPECT_EQ(item_calls[0].item, 0x1100);
        EXPECT_EQ(item_calls[0].ux, c.ux) << c.name;
        EXPECT_EQ(item_calls[0].uz, c.uz) << c.name;
    }
    // An offer whose message cannot be shown counts as kept.
    taken_units.clear();
    item_calls.clear();
    player_->request_priority = 0;
    ASSERT_TRUE(Player_actor_request_main_pickup_exchange(play(), &kUnit, 0x1100, 21));
    step();
    ASSERT_EQ(player_->main_index, mPlayer_INDEX_PICKUP_EXCHANGE);
    s32 f = 0;
    for (; f < 20 && player_->main_index != mPlayer_INDEX_WAIT; f++) {
        // The demo step and the frame run with stderr captured, and the text is thrown away, which
        // keeps the attempts to show the message out of the test output.
        testing::internal::CaptureStderr();
        mDemo_Main(play());
        mDemo_stock_clear();
        step();
        testing::internal::GetCapturedStderr();
    }
    EXPECT_EQ(player_->main_index, mPlayer_INDEX_WAIT);
    // One drop, so the item goes back once even though the offer runs over several frames.
    EXPECT_EQ(item_calls.size(), 1u);
}

TEST_F(PlayerPickupAction, ExchangingOpensTheInventory) {
    ASSERT_TRUE(Player_actor_request_main_pickup_exchange(play(), &kUnit, 0x1100, 21));
    step();
    mChoice_Get_base_window_p()->chose_num = 0;
    player_->main_data.pickup_exchange.msg_state = 1;
    step();
    mChoice_Get_base_window_p()->chose_num = -1;
    // Choice 0 is stored as answer 1, and the message state moves to 2 in the same frame. The
    // action then stays where it is.
    EXPECT_EQ(player_->main_data.pickup_exchange.answer, 1);
    EXPECT_EQ(player_->main_data.pickup_exchange.msg_state, 2);
    step();
    EXPECT_EQ(player_->main_index, mPlayer_INDEX_PICKUP_EXCHANGE) << "the inventory moves the player on";
    // Leaving after an exchange returns nothing.
    player_->request_priority = 0;
    // Stands in for the inventory, which is not run here. Leaving the action is where an unwanted
    // item would be given back, so the empty call list shows that the answer prevented it.
    Player_actor_request_main_wait_all(play(), 0, -5.0f, 40);
    step();
    EXPECT_EQ(player_->main_index, mPlayer_INDEX_WAIT);
    EXPECT_TRUE(item_calls.empty());
}

TEST_F(PlayerPickupAction, PullingAWeed) {
    struct Case {
        const char* name;
        u16 item;
        bool clip;
        bool flies;
    } cases[] = {
        {"weed", 9, true, true},
        {"gone before frame 17", 0, true, false},
        {"no bg item", 8, false, false},
    };
    for (const Case& c : cases) {
        // With nothing on the unit the request still succeeds. The ground is looked at when the
        // pull comes, not when the action is filed.
        field_->item(5, 5, c.item);
        CLIP(CLIP_BG_ITEM) = c.clip ? &clip_ : nullptr;
        item_calls.clear();
        effects.clear();
        player_->request_priority = 0;
        ASSERT_TRUE(Player_actor_request_main_remove_grass(play(), &kUnit, &kShown));
        step();
        ASSERT_EQ(player_->main_index, mPlayer_INDEX_REMOVE_GRASS);
        const s32 start = now_frame;
        s32 anim_frame_at_fly = -1;
        while (player_->main_index == mPlayer_INDEX_REMOVE_GRASS && now_frame < start + 300) {
            const size_t before = item_calls.size();
            const f32 was = player_->body_skeleton.frame_ctrl.current;
            step();
            if (item_calls.size() > before) {
                // Compares the animation before and after the step, so the test holds for any step
                // size: the frame that pulls the weed is the one that crosses 17.
                EXPECT_LT(was, 17.0f);
                EXPECT_GE(player_->body_skeleton.frame_ctrl.current, 17.0f);
                // A mark that the weed flew, not a frame number.
                anim_frame_at_fly = 1;
            }
        }
        EXPECT_EQ(player_->main_index, mPlayer_INDEX_WAIT) << c.name;
        EXPECT_EQ(anim_frame_at_fly == 1, c.flies) << c.name;
        if (c.flies) {
            ASSERT_EQ(item_calls.size(), 1u);
            EXPECT_EQ(item_calls[0].what, 'y');
            EXPECT_EQ(item_calls[0].item, 9);
            ASSERT_EQ(effects.size(), 1u);
            EXPECT_EQ(effects[0].first, 84);
            EXPECT_EQ(effects[0].second, 8);
            EXPECT_EQ(*mFI_GetUnitFG(kUnit), 0);
        } else {
            EXPECT_TRUE(item_calls.empty()) << c.name;
            EXPECT_TRUE(effects.empty()) << c.name;
        }
    }
    // The last case leaves the pointer null, so the fixture's clip is put back.
    CLIP(CLIP_BG_ITEM) = &clip_;
}

TEST_F(PlayerPickupAction, PickingAFlower) {
    field_->item(5, 5, 2118);
    // The item for the hand is the flower's number plus 6680, here 8798. The unit keeps 2118 until
    // the fade.
    ASSERT_TRUE(Player_actor_request_main_pickup_flower(play(), 2118 + 6680, &kUnit, &kShown));
    step();
    ASSERT_EQ(player_->main_index, mPlayer_INDEX_PICKUP_FLOWER);
    EXPECT_EQ(priv_->equip, 2118 + 6680) << "in the hand from the start";
    EXPECT_EQ(player_->body_anime_index, 159);
    s32 rumble_at = -1, fade_at = -1;
    for (s32 f = 0; f < 300 && player_->main_index == mPlayer_INDEX_PICKUP_FLOWER; f++) {
        const f32 was = player_->body_skeleton.frame_ctrl.current;
        const size_t r = rumbles.size(), c = item_calls.size();
        step();
        const f32 now = player_->body_skeleton.frame_ctrl.current;
        if (rumbles.size() > r) {
            // Fails if a second frame rumbles, so the rumble has to come in a single frame, the
            // one that crosses 7.
            EXPECT_EQ(rumble_at, -1);
            rumble_at = 1;
            EXPECT_LT(was, 7.0f);
            EXPECT_GE(now, 7.0f);
        }
        if (item_calls.size() > c) {
            fade_at = 1;
            EXPECT_LT(was, 22.0f);
            EXPECT_GE(now, 22.0f);
        }
    }
    EXPECT_EQ(rumble_at, 1);
    EXPECT_EQ(fade_at, 1);
    ASSERT_EQ(item_calls.size(), 1u);
    EXPECT_EQ(item_calls[0].what, 'f');
    // The fade gets the flower as it stood on the ground, not the number held in the hand.
    EXPECT_EQ(item_calls[0].item, 2118);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].first, 108);
    EXPECT_EQ(player_->main_index, mPlayer_INDEX_WAIT);
    // With a tool in the hand a flower is refused.
    player_->request_priority = 0;
    priv_->equip = 0x2201;
    EXPECT_FALSE(Player_actor_request_main_pickup_flower(play(), 2118 + 6680, &kUnit, &kShown));
}

}  // namespace

// An animation the disc gives no frames (keyed or left empty) ends at once:
// every action that waits for its animation's end reaches its next action
// instead of holding the player for good.
TEST_F(PlayerPickupAction, WaitsOverAnimationsWithoutFramesEnd) {
    struct Case {
        const char* name;
        s32 index;
        // A plain function pointer is enough because the lambdas capture nothing; kUnit and kShown
        // are constants at file level.
        bool (*request)(Game_play*);
    } cases[] = {
        {"pull a weed", mPlayer_INDEX_REMOVE_GRASS,
         [](Game_play* p) { return Player_actor_request_main_remove_grass(p, &kUnit, &kShown) != 0; }},
        {"pick a flower", mPlayer_INDEX_PICKUP_FLOWER,
         [](Game_play* p) { return Player_actor_request_main_pickup_flower(p, 2118 + 6680, &kUnit, &kShown) != 0; }},
        {"pick up", mPlayer_INDEX_PICKUP,
         [](Game_play* p) { return Player_actor_request_main_pickup(p, 0x1100, &kUnit, &kShown, 3, 0) != 0; }},
    };
    // The order matters: the first pass sets the lengths to 0 and keeps the key tables, and the
    // second removes those too. The tables are not put back between the passes.
    for (const bool keyed : {true, false}) {
        for (s32 n = 0; n < mPlayer_ANIME_NUM; n++) {
            mPlib_anime_table[n]->frames = 0;
            if (!keyed) mPlib_anime_table[n]->flag_table = nullptr;
        }
        for (const Case& c : cases) {
            const std::string name = std::string(c.name) + (keyed ? " (keyed)" : " (no keys)");
            // Puts down what the action expects to find: the flower, the item or, for the weed, 9.
            field_->item(5, 5, c.index == mPlayer_INDEX_PICKUP_FLOWER ? 2118 : c.index == mPlayer_INDEX_PICKUP ? 0x1100 : 9);
            priv_->pockets[3] = 0;
            priv_->equip = 0;
            // A few frames for the player to settle before the next request, as the animations
            // have just been changed or another action has just ended.
            for (s32 f = 0; f < 4; f++) step();
            player_->request_priority = 0;
            ASSERT_TRUE(c.request(play())) << name;
            step();
            ASSERT_EQ(player_->main_index, c.index) << name;
            EXPECT_GT(until_change(60), 0) << name << ": the player is held";
            // The first change may lead into another action before Wait, so the way back gets
            // frames of its own.
            for (s32 f = 0; f < 60 && player_->main_index != mPlayer_INDEX_WAIT; f++) step();
            EXPECT_EQ(player_->main_index, mPlayer_INDEX_WAIT) << name;
        }
    }
}
