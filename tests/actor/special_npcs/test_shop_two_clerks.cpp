// The two-clerk shop: construction of either clerk, the floors by sale
// layout and their routes, the collision weight, the movement choice, the
// message numbering, and in a play scene the selection that passes between
// the clerks at each check of a floor item, the lottery day's talks, the
// greeting line and the goodbye down the stairs.
#include "shop_scene.h"

#include "actor/special_npcs/ac_npc_mamedanuki.h"
#include "actor/structures/ac_shop_design.h"
#include "camera_events/m_demo.h"
#include "field/m_field_conv.h"
#include "frame/game_neighbours.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "message/m_msg.h"
#include "player/m_player.h"
#include "player_records/m_private.h"
#include "player_records/m_shop.h"
#include "sound/m_bgm_pscomp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include "player_records/m_private_types.h"

using namespace special_npc_test;

namespace {

// ---- floors, weights, numbers: no scene needed ----

TEST(TwoClerkShop, LayoutBySaleKind) {
    struct Case {
        s32 status, kind;
        u8 layout;
        u8 zones;
    } cases[] = {
        {1, 0, aNMD_LAYOUT_FTR, 60},   {1, 1, aNMD_LAYOUT_NORMAL, 68}, {1, 2, aNMD_LAYOUT_CLOTH, 14},
        {1, 3, aNMD_LAYOUT_CARPET, 6}, {1, 4, aNMD_LAYOUT_CARPET, 6},  {1, 5, aNMD_LAYOUT_NORMAL, 68},
        {1, -1, aNMD_LAYOUT_NORMAL, 68}, {0, 0, aNMD_LAYOUT_NORMAL, 68}, {3, 2, aNMD_LAYOUT_NORMAL, 68},
    };
    for (const Case& c : cases) {
        Shop_clerk_actor k{};
        k.shop = aNSC_SHOP_TWIN;
        k.sale_layout = aNMD_sale_layout(c.status, c.kind);
        EXPECT_EQ(k.sale_layout, c.layout) << "status " << c.status << " kind " << c.kind;
        EXPECT_EQ(aNSC_floor_of(&k).zone_num, c.zones) << "status " << c.status << " kind " << c.kind;
    }
}

TEST(TwoClerkShop, ZoneOfAPositionIsClampedToTheMappedFloor) {
    struct Case {
        s32 layout;
        f32 x, z;
        s32 zone;
    } cases[] = {
        {0, 119.9f, 180.0f, 8},   // unit 2: column 1
        {0, 120.0f, 180.0f, 9},   // unit 3: column 2
        {0, 200.0f, 159.9f, 3},   // unit row 3: map row 0
        {0, 200.0f, 160.0f, 11},  // unit row 4: map row 1
        {0, 39.9f, 180.0f, 8},    // left of column 0: column 0
        {0, -60.0f, 500.0f, 63},  // off the floor to the left, row 9
        {0, 500.0f, 140.0f, 7},   // right of column 9: column 9
        {0, 300.0f, 20.0f, 5},    // in front of row 0: row 0
        {0, 300.0f, 900.0f, 65},  // behind row 9: row 9
        {0, 439.9f, 519.9f, 67},  // the last mapped unit
        {1, 200.0f, 320.0f, 35},  {1, 80.0f, 460.0f, 51},  {2, 260.0f, 240.0f, 0},
        {2, 60.0f, 359.9f, 0},    {2, 60.0f, 360.0f, 1},   {3, 100.0f, 340.0f, 2},
        {3, 60.0f, 420.0f, 5},    {3, 280.0f, 380.0f, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(aNMD_layout_zone(c.layout, c.x, c.z), c.zone) << c.layout << " (" << c.x << ", " << c.z << ")";
    }
}

// Following the table from any zone reaches any other and every centre lies
// in its own zone. On the two large floors a zone's own entry keeps the
// clerk there (the clothing sale's authored table sends him from zone 7 to
// zone 1 instead; the movement choice never asks it for his own zone).
TEST(TwoClerkShop, EveryZoneReachesEveryZone) {
    for (s32 layout = 0; layout < aNMD_LAYOUT_NUM; layout++) {
        Shop_clerk_actor k{};
        k.shop = aNSC_SHOP_TWIN;
        k.sale_layout = static_cast<u8>(layout);
        const aNSC_floor& f = aNSC_floor_of(&k);
        for (s32 z = 0; z < f.zone_num; z++) {
            EXPECT_EQ(aNMD_layout_zone(layout, f.centre[z][0], f.centre[z][1]), z) << layout << " centre " << z;
            if (layout <= aNMD_LAYOUT_FTR) { EXPECT_EQ(aNMD_get_next_zone(&k, z, z), z) << layout; }
        }
        for (s32 from = 0; from < f.zone_num; from++) {
            for (s32 to = 0; to < f.zone_num; to++) {
                s32 at = from, steps = 0;
                while (at != to && steps++ < f.zone_num) at = aNMD_get_next_zone(&k, to, at);
                ASSERT_EQ(at, to) << "layout " << layout << " from " << from << " to " << to;
            }
        }
        // A zone off the table keeps him where he is.
        EXPECT_EQ(aNMD_get_next_zone(&k, f.zone_num, 0), 0);
        EXPECT_EQ(aNMD_get_next_zone(&k, -1, 1), 1);
    }
    // The authored routes of the normal floor: straight for zone 25 past
    // zones 8 and 16, and round by zone 49 to the counter side.
    Shop_clerk_actor k{};
    k.shop = aNSC_SHOP_TWIN;
    EXPECT_EQ(aNMD_get_next_zone(&k, 67, 0), 25);
    EXPECT_EQ(aNMD_get_next_zone(&k, 10, 0), 2);
    EXPECT_EQ(aNMD_get_next_zone(&k, 52, 64), 49);
    EXPECT_EQ(aNMD_get_next_zone(&k, 57, 64), 67);
}

TEST(TwoClerkShop, WeightsAndFirstActions) {
    Actor self{}, other{};
    struct W {
        s32 index;
        const Actor* talker;
        u8 weight;
    } weights[] = {{0, nullptr, 50}, {1, nullptr, 30}, {0, &self, 50}, {1, &self, 30}, {0, &other, 0}, {1, &other, 0}};
    for (const W& w : weights) EXPECT_EQ(aNMD_weight(w.index, w.talker, &self), w.weight) << w.index;
    struct F {
        s32 index;
        bool forced, door;
        s32 action;
    } firsts[] = {{0, false, true, 0}, {1, false, true, 1}, {0, true, true, 0},
                  {1, true, true, 2},  {0, false, false, 80}, {1, true, false, 80}};
    for (const F& f : firsts) {
        EXPECT_EQ(aNMD_first_action(f.index, f.forced, f.door), f.action) << f.index << f.forced << f.door;
    }
    EXPECT_EQ(aNMD_clerk_index(0xD026), 0);
    EXPECT_EQ(aNMD_clerk_index(0xD037), 1);
    EXPECT_EQ(aNMD_clerk_index(0xD097), 1);
    EXPECT_EQ(aNMD_clerk_index(0xD036), 0);
}

TEST(TwoClerkShop, MovementChoice) {
    // contact, has_player, safe, dist, timer, zone, player zone, forced,
    // current, contact with the player, other talk listen-able, player z
    struct Case {
        const char* what;
        aNSC_move_view v;
        s32 action, target;
    } cases[] = {
        {"no player", {false, false, false, 50.0f, -1, 1, 2, false, 84, true, true, 100.0f}, 84, aNSC_TARGET_KEEP},
        {"touches the player", {true, true, false, 200.0f, -1, 1, 2, false, 84, true, false, 300.0f}, 80,
         aNSC_TARGET_KEEP},
        {"touches something else", {true, true, false, 200.0f, -1, 1, 2, false, 84, false, false, 300.0f}, 84,
         aNSC_TARGET_KEEP},
        {"other talk, contact", {true, true, false, 200.0f, -1, 1, 2, false, 84, false, true, 300.0f}, 80,
         aNSC_TARGET_KEEP},
        {"other talk, standing", {false, true, false, 200.0f, -1, 1, 2, false, 80, false, true, 300.0f}, 80,
         aNSC_TARGET_KEEP},
        {"other talk, walking", {false, true, false, 200.0f, -1, 1, 2, false, 84, false, true, 300.0f}, 84,
         aNSC_TARGET_KEEP},
        {"counter, zone 2", {false, true, false, 200.0f, -1, 2, 5, false, 84, false, false, 119.9f}, 80,
         aNSC_TARGET_KEEP},
        {"counter, zone 3", {false, true, false, 200.0f, -1, 3, 5, false, 80, false, false, 119.9f}, 80,
         aNSC_TARGET_KEEP},
        {"counter, z 120", {false, true, false, 200.0f, -1, 3, 5, false, 80, false, false, 120.0f}, 84,
         aNSC_TARGET_NEXT},
        {"counter, zone 4", {false, true, false, 200.0f, -1, 4, 5, false, 80, false, false, 100.0f}, 84,
         aNSC_TARGET_NEXT},
        {"79.9", {false, true, false, 79.9f, -1, 1, 2, false, 84, false, false, 300.0f}, 80, aNSC_TARGET_KEEP},
        {"timer 0", {false, true, false, 300.0f, 0, 1, 2, false, 84, false, false, 300.0f}, 80, aNSC_TARGET_KEEP},
        {"80 same zone", {false, true, false, 80.0f, -1, 1, 1, false, 80, false, false, 300.0f}, 81,
         aNSC_TARGET_OWN},
        {"109.9 same zone", {false, true, false, 109.9f, 3, 1, 1, false, 80, false, false, 300.0f}, 81,
         aNSC_TARGET_OWN},
        {"110 same zone", {false, true, false, 110.0f, -1, 1, 1, false, 80, false, false, 300.0f}, 83,
         aNSC_TARGET_OWN},
        {"110 same zone open", {false, true, false, 110.0f, -1, 1, 1, true, 80, false, false, 300.0f}, 81,
         aNSC_TARGET_OWN},
        {"109.9 other zone", {false, true, false, 109.9f, -1, 1, 2, false, 80, false, false, 300.0f}, 82,
         aNSC_TARGET_NEXT},
        {"110 other zone", {false, true, false, 110.0f, -1, 1, 2, false, 80, false, false, 300.0f}, 84,
         aNSC_TARGET_NEXT},
        {"110 other zone open", {false, true, false, 110.0f, -1, 1, 2, true, 81, false, false, 300.0f}, 82,
         aNSC_TARGET_NEXT},
        {"walking on", {false, true, false, 200.0f, -1, 1, 2, false, 82, false, false, 300.0f}, 84,
         aNSC_TARGET_KEEP},
        {"running on", {false, true, false, 90.0f, -1, 1, 2, false, 84, false, false, 300.0f}, 82,
         aNSC_TARGET_KEEP},
    };
    for (const Case& c : cases) {
        s32 target = -1;
        EXPECT_EQ(aNMD_choose_move(c.v, &target), c.action) << c.what;
        EXPECT_EQ(target, c.target) << c.what;
    }
}

TEST(TwoClerkShop, MessageNumbers) {
    Shop_clerk_actor twin{}, four{};
    twin.shop = aNSC_SHOP_TWIN;
    four.shop = aNSC_SHOP_DEPART;
    struct Case {
        s32 n, msg;
    } numbering[] = {{-1, 2090}, {0, 5907}, {199, 6106}, {200, 11950}, {299, 12049}, {300, 15900},
                     {399, 15999}, {400, 2900}, {499, 2999}, {500, 9160}, {527, 9187}};
    for (const Case& c : numbering) EXPECT_EQ(aNMD_get_msg_no(c.n), c.msg) << c.n;
    // Every four-shop clerk number this shop renumbers, by where it is said.
    const s32 renumbered[][2] = {
        // question menu
        {36, 14}, {25, 3}, {26, 4}, {49, 27}, {43, 21}, {50, 28}, {24, 2},
        // goodbye, normal and forced open
        {35, 13}, {527, 524},
        // buying
        {27, 5}, {214, 215}, {216, 217}, {29, 7}, {57, 35}, {56, 34}, {15, 42}, {28, 6}, {38, 16}, {200, 201},
        {21, 38},
        // selling, its outcomes and the ticket's closing lines
        {30, 8}, {34, 12}, {51, 29}, {52, 30}, {33, 11}, {39, 17}, {53, 31}, {54, 32}, {55, 33},
        // showing and trying on
        {40, 18}, {18, 39}, {32, 10}, {41, 19}, {19, 40}, {31, 9},
        // furniture orders
        {44, 22}, {45, 23}, {46, 24}, {47, 25}, {48, 26},
    };
    for (const auto& r : renumbered) EXPECT_EQ(aNMD_clerk_no(r[0]), r[1]) << r[0];
    for (s32 same : {0, 1, 13, 14, 16, 17, 20, 22, 23, 37, 42, 58, 201, 215, 300, 313, 403, 500, 524}) {
        EXPECT_EQ(aNMD_clerk_no(same), same) << same;
    }
    // Four-shop clerk numbers as this shop says them.
    struct Said {
        s32 n, twin_msg, four_msg;
    } said[] = {
        {313, 15913, 15883},  // password check failed: 30 higher
        {404, 2904, 2874},    // monument question: 30 higher
        {36, 5921, 4255},     // question menu, row 0
        {24, 5909, 4243},     // question menu, nothing
        {15, 5949, 4234},     // all or one
        {21, 5945, 4240},     // nothing more
        {38, 5923, 4257},     // sold with a money bag
        {53, 5938, 4272},     {55, 5940, 4274},  // the ticket's closing lines
        {18, 5946, 4237},     {19, 5947, 4238},  // clothing talk, before trying on
        {200, 11951, 11950},  {214, 11965, 11964}, {216, 11967, 11966},
        {527, 9184, 9531},    // goodbye, forced open
        {23, 5930, 4242},     // a number both shops share
        {501, 9161, 9505},
    };
    for (const Said& s : said) {
        EXPECT_EQ(aNSC_get_msg_no(&twin, s.n), s.twin_msg) << s.n;
        EXPECT_EQ(aNSC_get_msg_no(&four, s.n), s.four_msg) << s.n;
    }
}

// ---- in a play scene ----

u16 floor_item = 0;
u16 unit_item(s32, s32) { return floor_item; }
s32 report_sale(s32, s32) { return 0; }
Shop_Design_clip design_clip = {nullptr, unit_item, report_sale};

Msg plain(int n) { return {n, {text("m" + std::to_string(n)), code("END")}}; }

class TwoClerks : public shop_scene::ShopTalkScene {
protected:
    void SetUp() override {
        for (int n : {5907, 5908, 4321, 4322, 5920, 625, 626, 9160}) messages_.push_back(plain(n));
        SpecialNpcScene::SetUp();
        if (HasFatalFailure()) return;
        whole_player_at(200.0f, 300.0f);
        add_special(24, aNMD_ID_FIRST, actor_profile_24);
        for (u16 id : {aNMD_ID_SECOND, aNMD_ID_SECOND_NIGHT}) {
            aNPC_draw_row r = rows_.back();
            r.npc_id = id;
            rows_.push_back(r);
        }
        aNPC_draw_rows = rows_.data();
        aNPC_draw_row_count = static_cast<s32>(rows_.size());
        floor_item = 0;
        CLIP(CLIP_SHOP_DESIGN) = &design_clip;
        common_data.now_private = &priv_;
        priv_ = Private_info{};
        priv_.money = 5000;
        common_data.door_data.door_actor = 0xFFFF;
        common_data.shop_forced_open = 0;
        common_data.shop_status = 0;
        common_data.player_no = 0;
        common_data.time.now_time = {0, 0, 12, 17, 3, 2, 2004};
        aNMD_actor_p[0] = aNMD_actor_p[1] = nullptr;
    }
    void TearDown() override {
        CLIP(CLIP_SHOP_DESIGN) = nullptr;
        common_data.now_private = nullptr;
        common_data.door_data = {};
        common_data.shop_status = 0;
        SpecialNpcScene::TearDown();
        aNMD_actor_p[0] = aNMD_actor_p[1] = nullptr;
    }
    Player_actor* player() { return reinterpret_cast<Player_actor*>(player_); }
    Shop_clerk_actor* clerk(u16 id, f32 x, f32 z) {
        Npc_actor* n = spawn(24, id, x, z);
        if (n != nullptr) n->range_kind = 0;
        return reinterpret_cast<Shop_clerk_actor*>(n);
    }
    // The player checks the floor item in front of him for one frame.
    void check_item() {
        player()->forward_pos = {220.0f, 0.0f, 260.0f};
        player()->a_pressed = 1;
        frame();
        player()->a_pressed = 0;
    }
    Private_info priv_{};
};

TEST_F(TwoClerks, ConstructionTellsTheClerksApart) {
    struct Case {
        u16 id;
        u16 door;
        u8 forced;
        s32 status;
        s32 index, action;
        u8 layout;
    } cases[] = {
        {aNMD_ID_FIRST, 0x1234, 0, 0, 0, 0, aNMD_LAYOUT_NORMAL},
        {aNMD_ID_SECOND, 0x1234, 0, 1, 1, 1, aNMD_LAYOUT_FTR},
        {aNMD_ID_SECOND_NIGHT, 0x1234, 1, 0, 1, 2, aNMD_LAYOUT_NORMAL},
        {aNMD_ID_FIRST, 0x1234, 1, 0, 0, 0, aNMD_LAYOUT_NORMAL},
        {aNMD_ID_FIRST, 0xFFFF, 0, 3, 0, 80, aNMD_LAYOUT_NORMAL},
        {aNMD_ID_SECOND, 0xFFFF, 0, 1, 1, 80, aNMD_LAYOUT_FTR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        common_data.door_data.door_actor = c.door;
        common_data.shop_forced_open = c.forced;
        common_data.shop_status = c.status;
        aNMD_selectIdx = 1;
        Shop_clerk_actor* k = clerk(c.id, 200.0f, 200.0f);
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(k->shop, aNSC_SHOP_TWIN);
        EXPECT_EQ(k->clerk_action, c.action);
        EXPECT_EQ(k->sale_layout, c.layout);
        EXPECT_EQ(aNMD_actor_p[c.index], k);
        EXPECT_EQ(aNMD_selectIdx, 0);
        EXPECT_FLOAT_EQ(k->npc.time_scale, c.forced ? 0.5f : 1.0f);
        EXPECT_EQ(k->npc.actor.shape_info.rot.y, static_cast<s16>(0x8000));
        EXPECT_EQ(k->npc.actor.world.angle.y, static_cast<s16>(0x8000));
        EXPECT_EQ(k->npc.col_pipe.attribute.radius, 20);
        EXPECT_EQ(k->talk_start_timer, -1);
        if (c.door == 0xFFFF) { EXPECT_EQ(k->npc.melody_inst, 0); }
        Actor_info_delete(info(), &k->npc.actor, play());
        frame();
        EXPECT_EQ(aNMD_actor_p[c.index], nullptr) << "a clerk gone is no longer one of the pair";
    }
}

// Checks of floor items go to the clerks in turn: the role passes at the
// start of each such talk, and the other clerk, running later in the same
// frame, already sees the new selection.
TEST_F(TwoClerks, ItemChecksPassFromClerkToClerk) {
    common_data.shop_status = 3;  // a check ends at once on the lottery day
    Shop_clerk_actor* first = clerk(aNMD_ID_FIRST, 200.0f, 250.0f);
    Shop_clerk_actor* second = clerk(aNMD_ID_SECOND, 260.0f, 250.0f);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    floor_item = 0x1000;
    mPlib_fake_force_speak_actor = &first->npc.actor;
    for (s32 f = 0; f < 5; f++) frame();
    EXPECT_FALSE(mDemo_CheckDemo()) << "no talk before the player checks the item";
    Shop_clerk_actor* order[] = {first, second, first};
    for (Shop_clerk_actor* k : order) {
        SCOPED_TRACE(k == first ? "first" : "second");
        Shop_clerk_actor* other = k == first ? second : first;
        mPlib_fake_force_speak_actor = &k->npc.actor;
        check_item();
        ASSERT_TRUE(run([&] { return mDemo_Check(aNSC_DEMO_SPEAK, &k->npc.actor) != 0; }, 3));
        ASSERT_TRUE(run([&] { return shows(4322); }, 200));
        EXPECT_EQ(k->clerk_action, 2);
        EXPECT_EQ(k->talk_item, 0) << "on the lottery day the item is not taken up";
        EXPECT_EQ(aNMD_actor_p[aNMD_selectIdx], other);
        EXPECT_EQ(other->npc.actor.col_status.weight, 0) << "pushed aside while the other talks";
        ASSERT_TRUE(run([&] { return !mDemo_CheckDemo(); }, 600, true));
        ASSERT_TRUE(run([&] { return k->clerk_action >= 80; }, 10));
        frame();
        EXPECT_EQ(other->npc.actor.col_status.weight, other == first ? 50 : 30);
    }
}

TEST_F(TwoClerks, OnlyTheSelectedClerkTakesUpTheItem) {
    Shop_clerk_actor* first = clerk(aNMD_ID_FIRST, 200.0f, 250.0f);
    Shop_clerk_actor* second = clerk(aNMD_ID_SECOND, 260.0f, 250.0f);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    frame();
    floor_item = 0x1000;
    for (s32 sel : {0, 1}) {
        aNMD_selectIdx = sel;
        first->talk_item = second->talk_item = 0;
        second->talk_start_timer = first->talk_start_timer = 5;
        check_item();
        Shop_clerk_actor* chosen = sel == 0 ? first : second;
        Shop_clerk_actor* other = sel == 0 ? second : first;
        EXPECT_EQ(chosen->talk_item, 0x1000) << sel;
        EXPECT_EQ(other->talk_item, 0) << sel;
        EXPECT_EQ(other->talk_start_timer, -1) << sel;
        mDemo_Init(play());
    }
    // A selection past the pair is the first clerk's again.
    aNMD_selectIdx = 7;
    first->talk_item = 0;
    check_item();
    EXPECT_EQ(aNMD_selectIdx, 0);
    EXPECT_EQ(first->talk_item, 0x1000);
}

// The speak talk starts once he faces the player and the player is nearer
// than 85.0 (or the start timer has run out).
TEST_F(TwoClerks, SpeakStartsBelow85) {
    Shop_clerk_actor* k = clerk(aNMD_ID_FIRST, 200.0f, 250.0f);
    ASSERT_NE(k, nullptr);
    frame();
    floor_item = 0x1000;
    mPlib_fake_force_speak_actor = &k->npc.actor;
    check_item();
    frame();
    ASSERT_TRUE(mDemo_Check(aNSC_DEMO_SPEAK, &k->npc.actor));
    ASSERT_FALSE(mDemo_Check_ListenAble());
    k->player_angle = k->npc.actor.shape_info.rot.y;  // facing him already
    k->talk_start_timer = 100;
    struct Case {
        f32 dist;
        s32 result;
    } cases[] = {{85.0f, 0}, {120.0f, 0}, {84.9f, 1}};
    for (const Case& c : cases) {
        k->npc.actor.player_dist_xz = c.dist;
        aNMD_selectIdx = 0;
        EXPECT_EQ(aNSC_message_ctrl_sub(k, play(), player(), 0), c.result) << c.dist;
        EXPECT_EQ(aNMD_selectIdx, c.result) << c.dist;
    }
    EXPECT_EQ(k->clerk_action, 38) << "an item on sale: the offer";
    EXPECT_EQ(k->talk_start_timer, -1);
}

// A talk at the button starts once he faces the player, at any distance.
TEST_F(TwoClerks, TalkStartsOnceFacing) {
    Shop_clerk_actor* k = clerk(aNMD_ID_FIRST, 200.0f, 340.0f);
    ASSERT_NE(k, nullptr);
    frame();
    player_->world.position = {200.0f, 0.0f, 300.0f};
    player_->shape_info.rot.y = 0;
    k->npc.actor.shape_info.rot.y = 0;  // his back to the player: the turn takes frames
    ASSERT_TRUE(run([&] { return mDemo_Check(aNSC_DEMO_TALK, &k->npc.actor) != 0; }, 40, true));
    ASSERT_FALSE(mDemo_Check_ListenAble());
    const s32 before = k->clerk_action;
    k->npc.actor.shape_info.rot.y = 0;
    k->player_angle = static_cast<s16>(0x8000);  // a half turn away
    EXPECT_EQ(aNSC_message_ctrl_sub(k, play(), player(), 0), 0);
    EXPECT_EQ(k->clerk_action, before);
    EXPECT_FALSE(mDemo_Check_ListenAble());
    k->npc.actor.shape_info.rot.y = k->player_angle;
    k->npc.actor.player_dist_xz = 300.0f;
    EXPECT_EQ(aNSC_message_ctrl_sub(k, play(), player(), 0), 1);
    EXPECT_EQ(k->clerk_action, 22) << "the question menu";
    EXPECT_TRUE(mDemo_Check_ListenAble());
}

TEST_F(TwoClerks, GreetingByDay) {
    struct Case {
        u8 forced;
        s32 status;
        s32 msg;
    } cases[] = {{1, 3, 9160}, {1, 0, 9160}, {0, 1, 5922}, {0, 3, 4321}, {0, 0, 5907}, {0, 2, 5907}};
    for (const Case& c : cases) {
        common_data.shop_forced_open = c.forced;
        common_data.shop_status = c.status;
        EXPECT_EQ(aNMD_greeting_msg_no(), c.msg) << int(c.forced) << " " << c.status;
    }
}

TEST_F(TwoClerks, LotteryDayGreetingAndTalk) {
    common_data.shop_status = 3;
    common_data.door_data.door_actor = 0x1234;
    Shop_clerk_actor* k = clerk(aNMD_ID_FIRST, 200.0f, 340.0f);
    ASSERT_NE(k, nullptr);
    mPlib_fake_force_speak_actor = &k->npc.actor;
    ASSERT_TRUE(run([&] { return shows(4321); }, 30));
    EXPECT_EQ(k->clerk_action, 1);
    ASSERT_TRUE(run([&] { return !mDemo_CheckDemo(); }, 600, true));
    ASSERT_TRUE(run([&] { return k->clerk_action >= 80; }, 10));
    // A talk at the button, face to face: the lottery again, then back to
    // the floor.
    k->npc.actor.world.position = {200.0f, 0.0f, 340.0f};
    player_->world.position = {200.0f, 0.0f, 300.0f};
    player_->shape_info.rot.y = 0;
    ASSERT_TRUE(run([&] { return mDemo_Check(aNSC_DEMO_TALK, &k->npc.actor) != 0; }, 40, true));
    ASSERT_TRUE(run([&] { return shows(4322); }, 200));
    EXPECT_EQ(k->clerk_action, 2);
    ASSERT_TRUE(run([&] { return !mDemo_CheckDemo(); }, 600, true));
    ASSERT_TRUE(run([&] { return k->clerk_action >= 80; }, 10));
}

TEST_F(TwoClerks, MusicPresentLineByClerk) {
    struct Case {
        u16 id;
        s32 msg;
    } cases[] = {{aNMD_ID_FIRST, 626}, {aNMD_ID_SECOND, 625}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Shop_clerk_actor* k = clerk(c.id, 200.0f, 340.0f);
        ASSERT_NE(k, nullptr);
        frame();
        k->music_item = 10882;
        std::memset(w_->item_str[0].str, 'X', sizeof w_->item_str[0].str);
        player_->world.position = {200.0f, 0.0f, 300.0f};
        player_->shape_info.rot.y = 0;
        ASSERT_TRUE(run([&] { return mDemo_Check(aNSC_DEMO_TALK, &k->npc.actor) != 0; }, 40, true));
        ASSERT_TRUE(run([&] { return shows(c.msg); }, 200));
        EXPECT_EQ(k->clerk_action, 77);
        u8 name[10];
        mIN_copy_name_str(name, 10882);
        EXPECT_EQ(std::memcmp(w_->item_str[0].str, name, sizeof name), 0) << "the music's name in item string 0";
        mMsg_request_main_forceoff();
        mDemo_Init(play());
        Actor_info_delete(info(), &k->npc.actor, play());
        frame();
    }
}

TEST_F(TwoClerks, DayKinds) {
    Shop_clerk_actor k{};
    k.shop = aNSC_SHOP_TWIN;
    struct Case {
        u8 forced;
        s32 status;
        u16 music;
        bool full;
        s32 kind;
    } cases[] = {
        {1, 3, 10882, false, 2}, {0, 3, 10882, false, 1}, {0, 1, 10882, false, 3},
        {0, 0, 10882, true, 0},  {0, 0, 0, false, 0},
    };
    for (const Case& c : cases) {
        common_data.shop_forced_open = c.forced;
        common_data.shop_status = c.status;
        k.music_item = c.music;
        for (u16& p : priv_.pockets) p = c.full ? 0x2500 : 0;
        EXPECT_EQ(aNMD_day_kind(&k), c.kind) << int(c.forced) << " " << c.status;
    }
}

// The greeting line z 160 is approached from behind it; the second clerk,
// without a greeting of his own, passes through to the floor at once.
TEST_F(TwoClerks, GreetingLine) {
    common_data.door_data.door_actor = 0x1234;
    Shop_clerk_actor* first = clerk(aNMD_ID_FIRST, 200.0f, 200.0f);
    Shop_clerk_actor* second = clerk(aNMD_ID_SECOND, 300.0f, 170.0f);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->clerk_action, 1);
    mPlib_fake_force_speak_actor = &first->npc.actor;
    ASSERT_TRUE(run([&] { return shows(5907); }, 30));
    EXPECT_EQ(first->clerk_action, 1);
    EXPECT_GE(second->clerk_action, 80);
    first->npc.actor.world.position.z = 170.0f;
    frame();
    EXPECT_EQ(first->clerk_action, 1) << "behind the line while he speaks";
    first->npc.actor.world.position.z = 159.0f;
    frame();
    EXPECT_EQ(first->clerk_action, 2);
    EXPECT_FLOAT_EQ(first->npc.actor.world.position.z, 160.0f);
}

TEST_F(TwoClerks, GoodbyeDownTheStairs) {
    mBGM_ct();
    ASSERT_EQ(mBGMForce_wipe_ps_make_permit(), 1);
    Shop_clerk_actor* first = clerk(aNMD_ID_FIRST, 200.0f, 250.0f);
    Shop_clerk_actor* second = clerk(aNMD_ID_SECOND, 260.0f, 250.0f);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    frame();
    aNMD_selectIdx = 1;
    mPlib_fake_force_speak_actor = &second->npc.actor;
    player()->forward_item = aNSC_EXIT_ITEM;
    frame();
    EXPECT_EQ(second->clerk_action, 86) << "the selected clerk says goodbye";
    EXPECT_EQ(first->clerk_action, 87) << "the other only turns to the player";
    ASSERT_TRUE(run([&] { return second->clerk_action == 88; }, 100)) << second->clerk_action << " "
                                                                       << mDemo_Check(aNSC_DEMO_SPEAK, &second->npc.actor);
    EXPECT_EQ(mBGMForce_wipe_ps_make_permit(), 0) << "the room's music plays on";
    ASSERT_TRUE(run([&] { return shows(5920); }, 30));
    // Once the window has closed, the player goes down the stairs.
    aNSC_setupAction(second, play(), 89);
    mMsg_request_main_disappear_wait_type1(w_);
    ASSERT_TRUE(run([&] { return play()->change_request != 0; }, 100));
    EXPECT_EQ(play()->change_request, PLAY_REQUEST_NEXT_GOTO);
    EXPECT_EQ(play()->next_scene_no, 25);
    EXPECT_EQ(common_data.door_data.pos[0], 300);
    EXPECT_EQ(common_data.door_data.pos[2], 65);
    EXPECT_EQ(play()->wipe_type, 2);
    frame();
    EXPECT_EQ(play()->change_request, PLAY_REQUEST_NEXT_GOTO) << "a repeated request keeps the mode";
    EXPECT_EQ(first->clerk_action, 87);
}

}  // namespace
