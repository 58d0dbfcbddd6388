// The clerk in a play scene: construction by shop and entrance, the door
// greeting, the question menu, a speak talk at a floor item ending in a
// sale, trying clothes on and changing back, the goodbye and the way out.
// Real engine, demo manager and message window, messages added to the
// synthetic archive, a recording shop floor.
#include "shop_scene.h"

#include "actor/special_npcs/ac_shop_master.h"
#include "actor/structures/ac_shop_design.h"
#include "actor/structures/ac_shop_manekin.h"
#include "camera_events/m_demo.h"
#include "collision/collision_neighbours.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "message/m_msg.h"
#include "player/m_player.h"
#include "player_records/m_kabu.h"
#include "player_records/m_pockets.h"
#include "player_records/m_private.h"
#include "player_records/m_shop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "player_records/m_private_types.h"

using namespace special_npc_test;

namespace {

// ---- a recording shop floor ----
u16 floor_item = 0;
// Unit coordinates of each reported sale, in order, so a test can check both where and how often
// the floor was told.
std::vector<std::pair<s32, s32>> sold_at;
std::vector<std::string> manekin_log;
// Answers with the same item for every unit. A test that cares about the position therefore has to
// check the coordinates the clerk stored, not the item he found.
u16 unit_item(s32, s32) { return floor_item; }
s32 report_sale(s32 ux, s32 uz) {
    sold_at.push_back({ux, uz});
    return 0;
}
// Filled by position, so the order of the struct's members matters: a member added in front would
// shift these functions into the wrong places. The same holds for the mannequin clip below.
Shop_Design_clip design_clip = {nullptr, unit_item, report_sale};
void naked(s32, s32) { manekin_log.push_back("naked"); }
void dressed(s32, s32) { manekin_log.push_back("dressed"); }
Shop_Manekin_clip manekin_clip = {nullptr, nullptr, naked, dressed};

// Joins the pieces in the order given, which lets a message mix single codes with helpers such as
// choice() that yield several parts.
std::vector<MsgPart> parts(std::initializer_list<std::vector<MsgPart>> l) {
    std::vector<MsgPart> out;
    for (const auto& v : l) out.insert(out.end(), v.begin(), v.end());
    return out;
}
// The text is the number itself with an "m" in front, and the message then ends, so it leads on to
// no other.
Msg plain(int n) { return {n, {text("m" + std::to_string(n)), code("END")}}; }
// A question whose answer is written to (4, 9) and that then moves on to a
// message carrying the clerk's cue.
Msg question(int n, int answers, int then) {
    // The target number is split into a high and a low byte for the code: 4300 is 0x10CC, so the
    // arguments are 0x10 and 0xCC.
    return {n, parts({{text("q" + std::to_string(n))}, choice(answers),
                      {code("SET_CONTINUE", {then >> 8, then & 0xFF}), code("CONTINUE")}})};
}
const int kCue = 4300;  // a message carrying the cue (4, 9) = 1 and waiting

std::vector<Msg> shop_messages() {
    std::vector<Msg> m;
    // These are archive numbers, not the clerk's own. aNSC_get_msg_no turns his 22 into 4219 + 22
    // = 4241 and his 500 into 9504; a number he can reach in a test has to be in this list or
    // among the messages below.
    for (int n : {4241, 4235, 4256, 9504, 4243, 4244, 4255, 4252, 4253, 4254, 9531, 4258, 4250, 4251, 4260})
        m.push_back(plain(n));
    m.push_back(question(4242, 6, kCue));         // the question menu
    m.push_back(question(4249, 2, kCue));         // the sale offer
    // Goes on to the message without the order, unlike the two questions above, so nothing is
    // written to (4, 9) on this path.
    m.push_back(question(4237, 3, kCue + 1));     // show or try on
    m.push_back({kCue, {text("cue"), order(4, 9, 1), code("CONTINUE")}});
    m.push_back({kCue + 1, {text("cue"), code("CONTINUE")}});
    m.push_back({4238, {text("try"), code("CONTINUE")}});
    // The furniture order: the cue before the catalogue, the price question,
    // and the outcomes.
    m.push_back({4262, {text("which?"), order(4, 9, 1), code("CONTINUE")}});
    // Two answers and a plain CONTINUE with no target set in the message itself, so where it goes
    // next is not fixed here.
    m.push_back({4263, parts({{text("price")}, choice(2), {code("CONTINUE")}})});
    for (int n : {4264, 4265, 4266, 4267, 4268}) m.push_back(plain(n));
    return m;
}

class ShopClerk : public shop_scene::ShopTalkScene {
protected:
    void SetUp() override {
        messages_ = shop_messages();
        ShopTalkScene::SetUp();
        // A fatal assertion in the base set-up leaves that function but not this one. Without the
        // check the lines below would work on a scene that was not built.
        if (HasFatalFailure()) return;
        // The clerk reads the player's check and what is in front of him.
        whole_player_at(200.0f, 300.0f);
        // The row is both the index into actor_dlftbls and what clerk() passes to spawn, so each
        // of the four shops' clerks needs his profile registered before a test asks for him.
        for (s16 row : {48, 65, 66, 67}) {
            const Actor_profile* p = row == 48 ? &actor_profile_48
                                     : row == 65 ? &actor_profile_65
                                     : row == 66 ? &actor_profile_66
                                                 : &actor_profile_67;
            add_special(row, p->name, *p);
        }
        // These records are globals shared by all the tests, so each one starts them empty.
        floor_item = 0;
        sold_at.clear();
        manekin_log.clear();
        CLIP(CLIP_SHOP_DESIGN) = &design_clip;
        CLIP(CLIP_SHOP_MANEKIN) = &manekin_clip;
        // The clerk reaches the player's record through this pointer. It refers to a member of the
        // fixture, which is why TearDown has to clear it.
        common_data.now_private = &priv_;
        priv_ = Private_info{};
        priv_.money = 5000;
        // Stands for having come in by a door. Tests that want no door greeting overwrite it with
        // 0xFFFF, which makes the clerk start in action 80 instead of 0.
        common_data.door_data.door_actor = 0x1234;
        common_data.last_scene_no = 0;
        common_data.shop_forced_open = 0;
        common_data.shop_status = 0;
        common_data.player_no = 0;
        // The month and weekday matter to the tests: the sale expects the ticket of month 2, and
        // the weekday is one on which turnips have a price.
        common_data.time.now_time = {0, 0, 12, 17, 3, 2, 2004};  // Wednesday 17 February 2004
        mSP_set_level(mSP_GetShopInfo(), 3);
    }
    void TearDown() override {
        // The clips and the player record must not stay reachable once the test is over, as the
        // record goes away with the fixture.
        CLIP(CLIP_SHOP_DESIGN) = nullptr;
        CLIP(CLIP_SHOP_MANEKIN) = nullptr;
        common_data.now_private = nullptr;
        common_data.door_data = {};
        ShopTalkScene::TearDown();
    }
    Player_actor* player() { return reinterpret_cast<Player_actor*>(player_); }
    // May return null, so callers assert on the result before using it. The casts work because the
    // Npc_actor is the first part of the clerk, and he is part of the scene, so a test that needs
    // a second one deletes the first with Actor_info_delete.
    Shop_clerk_actor* clerk(s16 row = 48, f32 x = 200.0f, f32 z = 200.0f) {
        Npc_actor* n = spawn(row, actor_dlftbls[row].profile->name, x, z);
        // The test scene has no field block to keep him in.
        if (n != nullptr) n->range_kind = 0;
        return reinterpret_cast<Shop_clerk_actor*>(n);
    }
    Private_info priv_{};
};

TEST_F(ShopClerk, ConstructionByShopAndEntrance) {
    // Action 0 leads to the door greeting and 80 skips it. Coming from scene 29 skips it in the
    // department store but not in the supermarket of row 66. The tokubai flag needs both row 67
    // and shop_status 1: row 65 with the same status keeps 0.
    struct Case {
        s16 row;
        u16 door_actor;
        s32 last_scene;
        s32 shop_status;
        u8 forced;
        s32 action;
        u8 shop;
        u8 tokubai;
    } cases[] = {
        {48, 0x1234, 0, 0, 0, 0, aNSC_SHOP_FIRST, 0},   {48, 0xFFFF, 0, 0, 0, 80, aNSC_SHOP_FIRST, 0},
        {65, 0x1234, 0, 1, 0, 0, aNSC_SHOP_CONV, 0},    {66, 0x1234, 29, 0, 1, 0, aNSC_SHOP_SUPER, 0},
        {67, 0x1234, 29, 1, 0, 80, aNSC_SHOP_DEPART, 1}, {67, 0x1234, 28, 0, 0, 0, aNSC_SHOP_DEPART, 0},
        {67, 0xFFFF, 0, 1, 0, 80, aNSC_SHOP_DEPART, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        common_data.door_data.door_actor = c.door_actor;
        common_data.last_scene_no = c.last_scene;
        common_data.shop_status = c.shop_status;
        common_data.shop_forced_open = c.forced;
        Shop_clerk_actor* k = clerk(c.row, 100.0f, 300.0f);
        ASSERT_NE(k, nullptr);
        // Ties the size given in the profile to the struct the tests cast to; a field added to one
        // and not to the other shows up here.
        EXPECT_EQ(actor_profile_48.class_size, sizeof(Shop_clerk_actor));
        EXPECT_EQ(k->shop, c.shop);
        EXPECT_EQ(k->clerk_action, c.action);
        EXPECT_EQ(k->tokubai_flag, c.tokubai);
        EXPECT_EQ(k->talk_start_timer, -1);
        EXPECT_EQ(k->npc.hide_now, 0);
        EXPECT_FLOAT_EQ(k->npc.time_scale, c.forced ? 0.4f : 1.0f);
        if (c.action == 80) {
            EXPECT_EQ(k->npc.melody_inst, 0);
        }
        // Row 67 entered from scene 29 by a real door moves the clerk to a fixed place, whatever
        // position he was spawned at. The last row of the table has 0xFFFF as its door and so
        // keeps the spawn position.
        const bool upstairs = c.row == 67 && c.last_scene == 29 && c.door_actor != 0xFFFF;
        EXPECT_FLOAT_EQ(k->npc.actor.world.position.x, upstairs ? 320.0f : 100.0f);
        EXPECT_FLOAT_EQ(k->npc.actor.world.position.z, upstairs ? 200.0f : 300.0f);
        if (upstairs) {
            EXPECT_EQ(k->npc.actor.shape_info.rot.y, static_cast<s16>(0x8000));
        }
        // Each case builds a new clerk, so the old one is deleted and a frame is run before the
        // next spawn.
        Actor_info_delete(info(), &k->npc.actor, play());
        frame();
    }
}

TEST_F(ShopClerk, DepartmentStoreClerkNeverBelowZ138) {
    common_data.door_data.door_actor = 0xFFFF;
    Shop_clerk_actor* k = clerk(67, 300.0f, 150.0f);
    ASSERT_NE(k, nullptr);
    frame();  // the first frame installs the move
    // 137.9 and 100 have to be lifted to at least 138, while 138 itself and 150 already satisfy
    // the limit. The position is written straight into the actor, so the correction must come from
    // his own move within one frame.
    for (f32 z : {137.9f, 100.0f, 138.0f, 150.0f}) {
        k->npc.actor.world.position.z = z;
        frame();
        EXPECT_GE(k->npc.actor.world.position.z, 138.0f) << z;
    }
}

TEST_F(ShopClerk, StartCallByShopAndDay) {
    // Being forced open wins over the status: row 67 with status 1 gives 16, but 500 once forced
    // is set. Status 1 gives 37 in the three smaller shops, and status 0 gives 22 in the rows that
    // have it.
    struct Case {
        s16 row;
        s32 status;
        u8 forced;
        s32 msg;
    } cases[] = {
        {48, 0, 0, 22}, {48, 1, 0, 37}, {65, 1, 0, 37}, {66, 1, 0, 37}, {67, 1, 0, 16}, {67, 0, 0, 22}, {67, 1, 1, 500},
    };
    for (const Case& c : cases) {
        common_data.shop_status = c.status;
        common_data.shop_forced_open = c.forced;
        Shop_clerk_actor k{};
        // The shop index is 0 for row 48 and counts on from 1 at row 65, so row 67 becomes 3. No
        // actor is spawned here, so the field has to be set by hand.
        k.shop = static_cast<u8>(c.row == 48 ? 0 : c.row - 64);
        EXPECT_EQ(aNSC_get_start_call_msg_no(&k), c.msg) << c.row << " status " << c.status;
    }
}

TEST_F(ShopClerk, GreetingVariants) {
    Shop_clerk_actor k{};
    // The rows follow the order in which the conditions win. The job flag is on in the first four,
    // yet forced opening and a visitor come before it, and a carried-over player is not stopped by
    // it either. The loan decides between 0 and 1 when none of these settles the matter.
    struct Case {
        const char* what;
        u8 forced;
        u8 player_no;
        u8 converted;
        bool job_flag;
        u32 loan;
        s32 variant;
    } cases[] = {
        {"forced open", 1, 0, 0, true, 0, 5},
        {"visitor", 0, 4, 0, true, 0, 3},
        {"last stage of the first job", 0, 0, 0, true, 0, 4},
        {"carried-over player", 0, 0, 1, true, 100, 0},
        {"owes money", 0, 0, 0, false, 100, 0},
        {"owes nothing", 0, 0, 0, false, 0, 1},
    };
    for (const Case& c : cases) {
        common_data.shop_forced_open = c.forced;
        common_data.player_no = c.player_no;
        priv_.converted = c.converted;
        priv_.loan = c.loan;
        if (c.job_flag) {
            // The flag number is the base plus the player number cut to two bits. For the visitor,
            // 4 & 3 is 0, so his row sets the first player's flag and shows that it does not count
            // for him.
            mEv_EventON(0x2000000E + (c.player_no & 3));
        } else {
            mEv_EventOFF(0x2000000E + (c.player_no & 3));
        }
        EXPECT_EQ(aNSC_greeting_variant(&k), c.variant) << c.what;
    }
    // Event flags are not part of the fixture, so this one must not be left on for other tests.
    mEv_EventOFF(0x2000000E);
}

TEST_F(ShopClerk, DoorGreetingThenTheFloor) {
    priv_.loan = 100;  // a player who owes money hears no house offer
    Shop_clerk_actor* k = clerk(48, 200.0f, 200.0f);
    ASSERT_NE(k, nullptr);
    // Any value but 0 will do: the check at the end can then tell that the clerk has cleared it.
    k->npc.melody_inst = 3;
    mPlib_fake_force_speak_actor = &k->npc.actor;
    ASSERT_TRUE(run([&] { return k->clerk_action == 1; }, 30));
    ASSERT_TRUE(run([&] { return shows(4241); }, 30));
    // He walks out while he speaks and stops at the shop's greeting line.
    k->npc.actor.world.position.z = 261.0f;
    // One frame past the line at 260 is enough to go from action 1 to 2, and the overshoot to 261
    // is taken back to the line.
    frame();
    EXPECT_EQ(k->clerk_action, 2);
    EXPECT_FLOAT_EQ(k->npc.actor.world.position.z, 260.0f);
    ASSERT_TRUE(run([&] { return !mDemo_CheckDemo(); }, 600, true));
    // The shop floor actions start at 80, so the test accepts any of them rather than one exact
    // number.
    ASSERT_TRUE(run([&] { return k->clerk_action >= 80; }, 10));
    EXPECT_EQ(k->npc.melody_inst, 0) << "the town tune plays at the first talk only";
}

TEST_F(ShopClerk, GreetingWalkEndsWhereHeStandsWhenTheTalkEnds) {
    common_data.door_data.door_actor = 0xFFFF;
    Shop_clerk_actor* k = clerk(66, 200.0f, 300.0f);
    ASSERT_NE(k, nullptr);
    frame();
    // With 0xFFFF as the door he starts at 80, so the walk is set by hand. No talk is running,
    // which is the condition under test.
    aNSC_setupAction(k, play(), 1);
    EXPECT_FLOAT_EQ(k->npc.speed_target, 1.0f);
    // Well away from the spawn point, so a clerk who was put back on a fixed line or on his
    // starting place would miss the 410 checked below.
    k->npc.actor.world.position.z = 410.0f;  // below the supermarket's line, no talk running
    frame();
    EXPECT_EQ(k->clerk_action, 2);
    EXPECT_NEAR(k->npc.actor.world.position.z, 410.0f, 1.0f) << "stops where he stands";
    EXPECT_FLOAT_EQ(k->npc.speed_target, 0.0f);
    frame();
    EXPECT_EQ(k->clerk_action, 80);
}

TEST_F(ShopClerk, QuestionMenuAnswers) {
    Kabu_info& kabu = Save_Get(kabu_price_schedule);
    // One price for all entries, so the text expected later does not depend on which of them the
    // day picks.
    for (u16& p : kabu.price) p = 123;
    // Choice 2 splits by day: weekday 0 gives message 36 and the others 25. Choice 3 is refused to
    // a visitor, player number 4, who is sent back to action 22. A choice of -1 is treated like
    // the last answer, 5.
    struct Case {
        s32 choice;
        u8 weekday;
        u8 forced;
        u8 player_no;
        s32 msg, next;
    } cases[] = {
        {0, 3, 0, 0, 26, 24}, {1, 3, 0, 0, 43, 33}, {2, 0, 0, 0, 36, 23}, {2, 3, 0, 0, 25, 23},
        {3, 3, 0, 0, 403, 71}, {3, 3, 0, 4, 402, 22}, {4, 3, 0, 0, 50, 49}, {5, 3, 0, 0, 24, 23},
        {-1, 3, 0, 0, 24, 23}, {0, 3, 1, 0, 503, 24}, {2, 3, 1, 0, 502, 23},
    };
    for (const Case& c : cases) {
        common_data.time.now_time.weekday = c.weekday;
        common_data.shop_forced_open = c.forced;
        common_data.player_no = c.player_no;
        // Wiped before each call so that what is found in it afterwards was written by this answer
        // and not by an earlier row.
        std::memset(w_->free_str[1].str, 0, sizeof w_->free_str[1].str);
        s32 msg = -1, next = -1;
        aNSC_question_answer(c.choice, &msg, &next);
        EXPECT_EQ(msg, c.msg) << c.choice << " day " << int(c.weekday);
        EXPECT_EQ(next, c.next) << c.choice;
        if (c.choice == 2 && !c.forced) {
            // On weekday 0 nothing may be written, so three zero bytes are expected. The length is
            // given explicitly because a plain C string would stop at the first of them.
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(w_->free_str[1].str), 3),
                      c.weekday == 0 ? std::string("\0\0\0", 3) : std::string("123"));
        }
    }
    // Every order place taken: no order.
    for (mPr_ftr_order_t& o : priv_.ftr_order) o.item = 0x1000;
    s32 msg = -1, next = -1;
    // The last rows of the table left the shop forced open, which would change the message
    // numbers.
    common_data.shop_forced_open = 0;
    aNSC_question_answer(1, &msg, &next);
    // The same choice gave 43 and action 33 while there was room; now he says 49 and goes back to
    // the menu at 22.
    EXPECT_EQ(msg, 49);
    EXPECT_EQ(next, 22);
}

TEST_F(ShopClerk, ClerkMessageNumbers) {
    // Each hundred of clerk numbers has its own base, and the pairs check both ends: 99 gives 4219
    // + 99 = 4318, and 100 starts afresh at 11283. The last block begins at 9504, so 532 gives
    // 9536. A negative number gets a message of its own.
    struct Case {
        s32 n, msg;
    } cases[] = {{-1, 2090}, {0, 4219}, {99, 4318}, {100, 11283}, {199, 11382}, {200, 11950}, {299, 12049},
                 {300, 15870}, {399, 15969}, {400, 2870}, {499, 2969}, {500, 9504}, {532, 9536}};
    for (const Case& c : cases) EXPECT_EQ(aNSC_get_msg_no(c.n), c.msg) << c.n;
}

TEST_F(ShopClerk, PreviewCameraRowsByShopLevel) {
    // Level 3 uses the second pair of rows, so the row is the kind, plus 2 at that level. Kind 1
    // moves the centre by +105 and the eye by -60 against kind 0 in both pairs: 180 to 285 and 900
    // to 840.
    struct Case {
        s32 level, kind, row;
        f32 centre_z, eye_z;
    } cases[] = {{0, 0, 0, 180, 900}, {2, 1, 1, 285, 840}, {3, 0, 2, 260, 980}, {3, 1, 3, 365, 920}};
    for (const Case& c : cases) {
        mSP_set_level(mSP_GetShopInfo(), static_cast<u8>(c.level));
        EXPECT_EQ(aNSC_show_camera_row(c.kind), c.row);
        xyz_t centre, eye;
        aNSC_show_camera_pos(c.row, &centre, &eye);
        EXPECT_FLOAT_EQ(centre.z, c.centre_z);
        EXPECT_FLOAT_EQ(eye.z, c.eye_z);
    }
}

// The speak request clears talk_item each call; the one the demo system
// takes is chosen in the next frame, before the clerk runs again, so the
// item it was filed for survives into its set-up.
TEST_F(ShopClerk, SpeakTalkAtAFloorItemEndsInASale) {
    common_data.door_data.door_actor = 0xFFFF;
    Shop_clerk_actor* k = clerk(48, 200.0f, 200.0f);
    ASSERT_NE(k, nullptr);
    mPlib_fake_force_speak_actor = &k->npc.actor;
    frame();  // the first frame installs the move
    const u16 item = 0x1000;
    // Item 0x1000 takes its price from the first entry. The table is global, so the entry is set
    // back to 0 at the end of the test.
    ftr_price_table[0] = 1000;
    floor_item = item;
    // With 40 to a unit, 220 / 40 and 260 / 40 round down to 5 and 6, the unit the clerk has to
    // store and later report as sold.
    player()->forward_pos = {220.0f, 0.0f, 260.0f};
    player()->a_pressed = 1;
    frame();
    EXPECT_EQ(k->talk_item, item);
    // The button is held for a single frame, so the item has to survive a frame in which no new
    // press files it again.
    player()->a_pressed = 0;
    frame();
    EXPECT_EQ(k->talk_item, item) << "the chosen request keeps its item";
    EXPECT_TRUE(mDemo_Check(aNSC_DEMO_SPEAK, &k->npc.actor));
    EXPECT_EQ(k->item_price, static_cast<s32>(mSP_ItemNo2ItemPrice_Vora(item)));
    ASSERT_TRUE(run([&] { return k->clerk_action == 38; }, 200)) << k->clerk_action;
    EXPECT_EQ(k->talk_item_ut_x, 5);
    EXPECT_EQ(k->talk_item_ut_z, 6);
    ASSERT_TRUE(run([&] { return shows(4249); }));
    answer(0);
    ASSERT_TRUE(run([&] { return k->clerk_action == 40; }, 40));
    // The item goes into the pockets on the clerk's cue; the money leaves
    // the wallet with the payment one step later, reported to the floor.
    EXPECT_EQ(aNSC_sell_decide(k), aNSC_SELL_TICKET);
    // Deciding the sale fills the pockets but takes no money yet. Calling it a second time would
    // hand over the goods again, so the test goes straight on to the payment.
    EXPECT_EQ(priv_.pockets[0], item);
    EXPECT_EQ(priv_.pockets[1], 0x2C08) << "February's ticket";
    EXPECT_EQ(priv_.money, 5000u);
    // Entering action 43 does three things at once: it takes the price from the wallet, tells the
    // floor which unit was sold and forgets the item.
    aNSC_setupAction(k, play(), 43);
    EXPECT_EQ(priv_.money, 5000u - k->item_price);
    ASSERT_EQ(sold_at.size(), 1u);
    EXPECT_EQ(sold_at[0], std::make_pair(5, 6));
    EXPECT_EQ(k->talk_item, 0);
    ftr_price_table[0] = 0;
}

TEST_F(ShopClerk, TryingOnAndDecliningPutsTheMannequinBack) {
    common_data.door_data.door_actor = 0xFFFF;
    Shop_clerk_actor* k = clerk(48, 200.0f, 200.0f);
    ASSERT_NE(k, nullptr);
    mPlib_fake_force_speak_actor = &k->npc.actor;
    frame();  // the first frame installs the move
    // Different from the shirt on the floor, so the end of the test can tell which of the two he
    // is wearing.
    priv_.cloth = 0x2410;
    floor_item = 0x2400;
    player()->forward_pos = {220.0f, 0.0f, 260.0f};
    player()->a_pressed = 1;
    frame();
    player()->a_pressed = 0;
    // Clothes lead to action 46 with its three answers, where the piece of furniture in the sale
    // test went to 38.
    ASSERT_TRUE(run([&] { return k->clerk_action == 46; }, 200)) << k->clerk_action;
    ASSERT_TRUE(run([&] { return shows(4237); }));
    answer(1);  // try it on
    ASSERT_TRUE(run([&] { return k->clerk_action == 47; }, 40));
    // The mannequin is undressed as soon as the change starts, and show_item_flag remembers that
    // something has to be put back later.
    EXPECT_EQ(manekin_log, std::vector<std::string>{"naked"});
    EXPECT_EQ(k->change_cloth, 0x2400);
    EXPECT_EQ(k->show_item_flag, 1);
    mPlib_fake_main_index = 102;  // the player changes
    ASSERT_TRUE(run([&] { return k->clerk_action == 48; }, 5));
    // The change is over when the index leaves 102 again; action 48 waits for that, and without
    // the reset he would stay in it.
    mPlib_fake_main_index = 0;
    frame();
    EXPECT_NE(k->clerk_action, 48) << "the offer again once he has changed";
    // He says no while wearing it: he changes back before the answer acts.
    k->next_action = 41;
    // player_cloth still holds what he wore when he came in, so changing back is the same action
    // 47 with that shirt as its target.
    k->change_cloth = k->player_cloth;
    aNSC_setupAction(k, play(), 47);
    mPlib_fake_main_index = 102;
    ASSERT_TRUE(run([&] { return k->clerk_action == 48; }, 5));
    mPlib_fake_main_index = 0;
    // After the change he carries on with the action stored in next_action, so the refusal is
    // acted on once the player wears his own shirt again.
    ASSERT_TRUE(run([&] { return k->clerk_action == 41; }, 5));
    EXPECT_EQ(k->change_cloth, 0x2410);
    EXPECT_EQ(manekin_log, (std::vector<std::string>{"naked", "dressed"}));
    EXPECT_EQ(k->show_item_flag, 0);
    EXPECT_EQ(priv_.pockets[0], 0);
}

TEST_F(ShopClerk, PuttingBackAfterTheAnswer) {
    common_data.door_data.door_actor = 0xFFFF;
    Shop_clerk_actor* k = clerk(48, 200.0f, 200.0f);
    ASSERT_NE(k, nullptr);
    // The item goes back unless the sale really goes through. That needs action 40, at least the
    // 1,000 asked and a free slot, so 100 bells or full pockets count like a refusal even though
    // the player said yes.
    struct Case {
        const char* what;
        s32 action;
        u32 money;
        bool full;
        bool dressed;
    } cases[] = {
        {"declined", 41, 5000, false, true},
        {"bought", 40, 5000, false, false},
        {"no money", 40, 100, false, true},
        {"pockets full", 40, 5000, true, true},
    };
    for (const Case& c : cases) {
        manekin_log.clear();
        priv_.money = c.money;
        for (u16& p : priv_.pockets) p = c.full ? 0x2500 : 0;
        k->talk_item = 0x2400;
        k->item_price = 1000;
        k->show_item_flag = 1;
        k->clerk_action = c.action;
        aNSC_put_back_shown(k, play());
        EXPECT_EQ(manekin_log, c.dressed ? std::vector<std::string>{"dressed"} : std::vector<std::string>{}) << c.what;
        // The flag goes down after a sale as well: the shirt is the player's now, and a second
        // call must not dress the mannequin.
        EXPECT_EQ(k->show_item_flag, 0) << c.what;
    }
    // A wallpaper without the room's clip stays up, and shown.
    k->talk_item = 0x2700;
    k->show_item_flag = 1;
    aNSC_put_back_shown(k, play());
    // The flag must stay up while the item is still on show, or nothing would remember that it has
    // to be taken down.
    EXPECT_EQ(k->show_item_flag, 1);
}

TEST_F(ShopClerk, GoodbyeAtTheExitAndTheSceneChange) {
    common_data.door_data.door_actor = 0xFFFF;
    common_data.structure_exit_door_data = {};
    // A number that can be recognised at the end, showing that the scene change took its target
    // from the exit data.
    common_data.structure_exit_door_data.next_scene = 7;
    common_data.structure_exit_door_data.door_actor = 0xFFFF;
    Shop_clerk_actor* k = clerk(48, 200.0f, 200.0f);
    ASSERT_NE(k, nullptr);
    mPlib_fake_force_speak_actor = &k->npc.actor;
    frame();
    // Having the exit in front of the player is enough: no button is pressed, and the clerk goes
    // through 86 to the goodbye in 87.
    player()->forward_item = aNSC_EXIT_ITEM;
    ASSERT_TRUE(run([&] { return k->clerk_action == 86; }, 5));
    ASSERT_TRUE(run([&] { return k->clerk_action == 87; }, 100));
    ASSERT_TRUE(run([&] { return shows(4254); }, 30));
    // Once the window has closed, the player walks out through the exit.
    aNSC_setupAction(k, play(), 88);
    mMsg_request_main_disappear_wait_type1(w_);
    ASSERT_TRUE(run([&] { return play()->change_request != 0; }, 100));
    EXPECT_EQ(play()->next_scene_no, 7);
}


// A furniture order from the question menu through the catalogue: the
// catalogue's pick is offered at its price and the order is taken.
TEST_F(ShopClerk, FurnitureOrderThroughTheCatalogue) {
    common_data.door_data.door_actor = 0xFFFF;
    // The catalogue's pick sets the first message: 4263 asks for an answer to the price, 4264 and
    // 4265 go straight back to the menu. An answer of -1 means the price is not asked.
    struct Case {
        const char* what;
        u16 item;
        u8 orderable;
        s32 msg;      // after the catalogue
        s32 answer;   // to the price
        bool ordered;
    } cases[] = {
        {"ordered", 0x2B0F, 1, 4263, 0, true},
        {"declined at the price", 0x2B0F, 1, 4263, 1, false},
        {"not orderable", 0x2B0F, 0, 4264, -1, false},
        {"nothing picked", 0, 0, 4265, -1, false},
    };
    const u32 price = mSP_ItemNo2ItemPrice(0x2B0F);
    // With a price of 0 an order and a refusal would leave the same wallet and the same takings,
    // and the checks at the end would prove nothing.
    ASSERT_GT(price, 0u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (mPr_ftr_order_t& o : priv_.ftr_order) o = {};
        // Enough for the item with 100 left over, so an order leaves exactly 100 and the other
        // cases leave the wallet untouched.
        priv_.money = price + 100;
        const u32 sales = mSP_GetSalesSum();
        Shop_clerk_actor* k = clerk(48, 200.0f, 340.0f);
        ASSERT_NE(k, nullptr);
        frame();
        player_->world.position = {200.0f, 0.0f, 300.0f};
        player_->shape_info.rot.y = 0;
        ASSERT_TRUE(run([&] { return mDemo_Check(aNSC_DEMO_TALK, &k->npc.actor) != 0; }, 40, true));
        ASSERT_TRUE(run([&] { return k->clerk_action == 22 && shows(4242); }, 100));
        answer(1);  // an order
        ASSERT_TRUE(run([&] { return k->clerk_action == 33; }, 40));
        ASSERT_TRUE(press([&] { return k->clerk_action == 35; }, 200)) << k->clerk_action;
        EXPECT_EQ(play()->submenu.menu_kind, 20) << "the catalogue";
        // The test plays the part of the catalogue. It marks the menu as neither asked for nor
        // open, and then leaves a result that the clerk picks up in his next frames.
        play()->submenu.menu_kind = 0;
        play()->submenu.open_flag = 0;
        play()->submenu.selected_count = c.item != 0 ? 1 : 0;
        play()->submenu.selected_list[0] = {c.item, c.orderable};
        ASSERT_TRUE(run([&] { return k->cur_msg_no == c.msg; }, 100)) << k->cur_msg_no;
        if (c.answer >= 0) {
            EXPECT_EQ(k->clerk_action, 37);
            ASSERT_TRUE(run([&] { return shows(4263); }, 60));
            answer(c.answer);
            ASSERT_TRUE(run([&] { return k->clerk_action == 22; }, 40)) << k->clerk_action;
            // Declining the price ends on the same message as picking nothing, 4265; a taken order
            // gives 4266.
            EXPECT_EQ(k->cur_msg_no, c.ordered ? 4266 : 4265);
        } else {
            EXPECT_EQ(k->clerk_action, 22);
        }
        EXPECT_EQ(priv_.ftr_order[0].item, c.ordered ? c.item : 0);
        EXPECT_EQ(priv_.money, c.ordered ? 100u : price + 100);
        EXPECT_EQ(mSP_GetSalesSum(), sales + (c.ordered ? price : 0));
        // The window and the talk may still be running when a case ends. Both are stopped before
        // the clerk is deleted, since they would otherwise carry over into the next round.
        mMsg_request_main_forceoff();
        mDemo_Init(play());
        Actor_info_delete(info(), &k->npc.actor, play());
        frame();
    }
}

}  // namespace

namespace {

// The inventory's result is peer data: a count past the list is cut to it,
// and the clerk waits while the menu is still only asked for.
TEST_F(ShopClerk, MenuResultIsCutToTheList) {
    common_data.door_data.door_actor = 0xFFFF;
    Shop_clerk_actor* k = clerk(48, 200.0f, 200.0f);
    ASSERT_NE(k, nullptr);
    // The list holds 15 entries, so 16 and 20 are cut to 15 and a negative count becomes 0.
    struct Case {
        s16 count;
        s16 select_num;
    } cases[] = {{0, 0}, {1, 1}, {15, 15}, {16, 15}, {20, 15}, {-3, 0}};
    for (const Case& c : cases) {
        aNSC_setupAction(k, play(), 26);
        EXPECT_EQ(play()->submenu.menu_kind, 1) << "the inventory is asked for";
        // The step is called directly, without running frames, so each of the three states of the
        // menu can be checked: asked for, open and closed.
        aNSC_buy_menu_close_wait(k, play());
        EXPECT_EQ(k->clerk_action, 26) << "the menu has not opened yet";
        play()->submenu.menu_kind = 0;
        play()->submenu.open_flag = 1;
        aNSC_buy_menu_close_wait(k, play());
        EXPECT_EQ(k->clerk_action, 26);
        play()->submenu.open_flag = 0;
        play()->submenu.selected_count = c.count;
        // The whole list is filled whatever the count says. Entry 14 becomes 0x2400 + 14 = 0x240E,
        // and the last check expects it even with a count of 0, so the clerk copies the full list
        // and limits just the number.
        for (s32 e = 0; e < mSM_SELECTED_MAX; e++) play()->submenu.selected_list[e] = {static_cast<u16>(0x2400 + e), static_cast<u8>(e)};
        aNSC_buy_menu_close_wait(k, play());
        EXPECT_EQ(k->clerk_action, 27);
        EXPECT_EQ(k->select_num, c.select_num) << c.count;
        EXPECT_EQ(k->select_list[14].item, 0x240E);
    }
}

}  // namespace
