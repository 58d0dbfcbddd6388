// The tourney judge and the tourney record on the real engine: the opening
// words and the entry by the clock, the rod and the pockets; the handed
// item judged; a tourney fish measured against the record (a tie keeps
// it, a new record writes the holder and gives a prize into the pockets);
// the record's layout and its life in the saved areas; the stand's clip.
#include "merchant_scene.h"
#include "scripted_rand.h"
#include "shop_draw_fake.h"

#include "actor/event_npcs/ac_ev_angler.h"
#include "actor/field_actors/ac_turi.h"
#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "player_records/m_fish_record.h"
#include "player_records/m_private.h"

#include <cstring>
#include <string>
#include "player_records/m_private_types.h"

// Drives the judge and the tourney record the way a talk does: the fixture sets the clock, the
// pockets and the prize draw, a judge is spawned, an order value or a picked item is put in place,
// and aEANG_run_talk is stepped once. Results are then read from the pockets, the order values,
// the window's message number and the record. Judge, record and clip share global state, so the
// save is wiped and the actor deleted wherever a case needs a fresh start. Where a fish's size
// matters, the random draws are scripted or the size is set by hand.
extern Actor_profile actor_profile_8;

using namespace merchant_test;

namespace {

class Angler : public MerchantScene {
protected:
    void SetUp() override {
        MerchantScene::SetUp();
        add_special(aEANG_PROFILE, aEANG_NPC_ID, actor_profile_8);
        std::memset(&Save_Get(event_save), 0, sizeof(Save_Get(event_save)));
        // Ten o'clock lies inside the entry hours, 6:00:00 to 17:59:59, so tests that leave the
        // clock alone get an open tourney. The default month 11 selects aTRC_EVENT_OTHER.
        at(10, 0, 0, 11);
        me().state_flags = 0;
        me().equip = 0;
        use_hand_over();
        pumpkin_shop::arm(0x1234);
    }
    // The fake draw, the published clip and the player number are globals that outlive the
    // fixture. One test ends as player 2, which would otherwise leak into the next.
    void TearDown() override {
        pumpkin_shop::on = false;
        aTRC_clip_dt();
        common_data.player_no = 0;
        MerchantScene::TearDown();
    }
    static void at(s32 h, s32 m, s32 s, s32 month = 11) {
        lbRTC_time& t = common_data.time.now_time;
        t.hour = static_cast<u8>(h);
        t.min = static_cast<u8>(m);
        t.sec = static_cast<u8>(s);
        t.month = static_cast<u8>(month);
        t.day = 10;
        t.year = 2026;
        // The seconds since midnight must agree with the hour, minute and second above: 17:59:59
        // gives 64799 and 18:00:00 gives 64800, the first closed second.
        common_data.time.now_sec = h * 3600 + m * 60 + s;
    }
    Ev_Angler_actor* judge() {
        // The rival's catch at construction draws nothing here: no record
        // beats 70.
        auto* j = reinterpret_cast<Ev_Angler_actor*>(spawn(aEANG_PROFILE, aEANG_NPC_ID, 0.0f, 30.0f));
        return j;
    }
    // The talk's opening message and its first action.
    s32 open_talk(Ev_Angler_actor* j) {
        // The message comes from the request alone, while the action is set by the time
        // talk_init_proc returns, so both calls are needed before the action or the entry is
        // checked.
        const s32 msg = request_talk(&j->npc, 0, {0.0f, 0.0f});
        j->npc.talk_init_proc(&j->npc.actor, play());
        return msg;
    }
    // Built from pointer and length, so no terminator is needed. Padding is kept, which is why
    // callers compare only a leading part.
    std::string free_str(s32 k) {
        return std::string(reinterpret_cast<const char*>(w_->free_str[k].str), w_->free_str[k].len);
    }
};

TEST_F(Angler, OpeningAndEntryByTheClockAndTheRod) {
    struct Case {
        const char* what;
        s32 h, m, s;
        // The listed items and the free count add up to 15 pockets; an empty list with 0 free
        // therefore means that there is no room for a rod.
        std::initializer_list<u16> pockets;
        s32 free;
        u16 equip;
        u32 flags;
        s32 msg;
        bool entered;
        s32 action;
    } cases[] = {
        {"5:59:59 closed", 5, 59, 59, {}, 15, 0, 0, aEANG_MSG_CLOSED, false, 0},
        {"6:00:00 a rod for an entrant without one", 6, 0, 0, {}, 15, 0, 0, aEANG_MSG_ROD, true, 10},
        {"17:59:59 a rod in the pockets", 17, 59, 59, {0x1000, aEANG_ROD}, 13, 0, 0, aEANG_MSG_ENTER, true, 0},
        {"18:00:00 closed", 18, 0, 0, {}, 15, 0, 0, aEANG_MSG_CLOSED, false, 0},
        {"the golden rod in the pockets", 12, 0, 0, {aEANG_GOLD_ROD}, 14, 0, 0, aEANG_MSG_ENTER, true, 0},
        {"the golden rod in the hand", 12, 0, 0, {}, 15, aEANG_GOLD_ROD, 0, aEANG_MSG_ENTER, true, 0},
        {"the rod in the hand", 12, 0, 0, {}, 15, aEANG_ROD, 0, aEANG_MSG_ENTER, true, 0},
        {"the player's no-rod flag", 12, 0, 0, {}, 15, 0, 0x100000, aEANG_MSG_ENTER, true, 0},
        {"no rod and no free pocket", 12, 0, 0, {}, 0, 0, 0, aEANG_MSG_NO_POCKET, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without the wipe the entry made by an earlier case would still stand, and the next case
        // would hear aEANG_MSG_ENTERED instead of its own message.
        std::memset(&Save_Get(event_save), 0, sizeof(Save_Get(event_save)));
        at(c.h, c.m, c.s);
        shopper(100, c.pockets, c.free);
        me().equip = c.equip;
        me().state_flags = c.flags;
        Ev_Angler_actor* j = judge();
        ASSERT_NE(j, nullptr);
        EXPECT_EQ(open_talk(j), c.msg);
        EXPECT_EQ(j->action, c.action);
        EXPECT_EQ(aEANG_entry_check(), c.entered);
        // The rod: into the first free pocket when the talk asks for it.
        const s32 rods = count(aEANG_ROD);
        // Order value (4, 1) at 2 is the talk asking for the hand-over. Only action 10 answers it
        // with a rod; in the other cases the same order must leave the pockets and (5, 0) alone.
        mDemo_Set_OrderValue(4, 1, 2);
        aEANG_run_talk(j, play());
        // Compared as a difference because one case already starts with a rod in the pockets.
        EXPECT_EQ(count(aEANG_ROD), rods + (c.action == 10 ? 1 : 0));
        EXPECT_EQ(mDemo_Get_OrderValue(5, 0), c.action == 10 ? aEANG_ROD : 0);
        mDemo_Set_OrderValue(4, 1, 0);
        mDemo_Set_OrderValue(5, 0, 0);
        // A second talk: entered players hear so and are asked for a fish.
        if (c.entered) {
            EXPECT_EQ(open_talk(j), aEANG_MSG_ENTERED);
            EXPECT_EQ(j->action, 4);
        }
        Actor_delete(&j->npc.actor);
        frame();
    }
}

TEST_F(Angler, EntriesOfTheTownsPlayersAndTheVisitor) {
    Ev_Angler_actor* j = judge();
    ASSERT_NE(j, nullptr);
    shopper(0, {aEANG_ROD});
    aTRC_record* r = get_fish_save_area();
    ASSERT_NE(r, nullptr);
    // Each player sets the bit of his own number, in whatever order they come: 4 + 1 + 8 = 0x0D.
    // Player 1 is left out so that his missing entry can be checked at the end.
    for (s32 pl : {2, 0, 3}) {
        common_data.player_no = pl;
        open_talk(j);
    }
    EXPECT_EQ(r->entry_bits, 0x0D);
    // Player number 4 has no bit in entry_bits. His entry is first expected to be missing, which
    // shows that the three entries above do not count for him.
    common_data.player_no = 4;
    EXPECT_FALSE(aEANG_entry_check());
    open_talk(j);
    EXPECT_TRUE(aEANG_entry_check());
    EXPECT_EQ(r->entry_bits, 0x0D) << "the visitor is kept apart";
    // The visitor's entry goes with the run-time area; the others stay.
    mEv_clear_common_area(aTRC_event_type(), aEANG_VISITOR_AREA_ID);
    EXPECT_FALSE(aEANG_entry_check());
    common_data.player_no = 1;
    EXPECT_FALSE(aEANG_entry_check());
    common_data.player_no = 2;
    EXPECT_TRUE(aEANG_entry_check());
}

TEST_F(Angler, TheRecordLivesInTheMonthsArea) {
    for (s32 month : {6, 11}) {
        SCOPED_TRACE(month);
        // The area reserved for the month before must be gone, since the other event's area is
        // expected to be null below.
        std::memset(&Save_Get(event_save), 0, sizeof(Save_Get(event_save)));
        at(10, 0, 0, month);
        const s32 type = month == 6 ? aTRC_EVENT_JUNE : aTRC_EVENT_OTHER;
        EXPECT_EQ(aTRC_event_type(), type);
        Ev_Angler_actor* j = judge();
        ASSERT_NE(j, nullptr);
        ASSERT_NE(mEv_get_save_area(type, 0), nullptr);
        EXPECT_EQ(mEv_get_save_area(month == 6 ? aTRC_EVENT_OTHER : aTRC_EVENT_JUNE, 0), nullptr);
        EXPECT_NE(mEv_get_common_area(type, aEANG_VISITOR_AREA_ID), nullptr);
        // His place is written into the record when he goes, and read
        // back by the next judge.
        j->npc.actor.world.position.x = 123.7f;
        j->npc.actor.world.position.z = -45.2f;
        Actor_delete(&j->npc.actor);
        frame();
        const auto* r = reinterpret_cast<const u8*>(mEv_get_save_area(type, 0));
        s16 x = 0, z = 0;
        // Read by byte offset, so that a shift in the saved layout fails here. The floats are cut
        // toward zero to s16: 123.7 becomes 123 and -45.2 becomes -45.
        std::memcpy(&x, r + 20, 2);
        std::memcpy(&z, r + 22, 2);
        EXPECT_EQ(x, 123);
        EXPECT_EQ(z, -45);
        Ev_Angler_actor* again = judge();
        ASSERT_NE(again, nullptr);
        // He was spawned at x 0, so 123 can only come from the record.
        EXPECT_FLOAT_EQ(again->npc.actor.world.position.x, 123.0f);
        Actor_delete(&again->npc.actor);
        frame();
    }
}

TEST_F(Angler, NoAreaMeansClosed) {
    // Every saved area taken by other events: no record can be kept.
    for (s32 i = 0; i < 5; i++) ASSERT_NE(mEv_reserve_save_area(100 + i, 0), nullptr);
    shopper(0);
    Ev_Angler_actor* j = judge();
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(get_fish_save_area(), nullptr);
    // The clock says ten and the pockets hold no rod, which would normally bring aEANG_MSG_ROD.
    // The missing area outweighs both, and no rod is given.
    EXPECT_EQ(open_talk(j), aEANG_MSG_CLOSED);
    EXPECT_EQ(j->action, 0);
    EXPECT_EQ(count(aEANG_ROD), 0);
    Actor_delete(&j->npc.actor);
    frame();
}

TEST_F(Angler, HandedItemsAreJudged) {
    struct Case {
        const char* what;
        u16 item;
        bool holder;
        s32 msg;
        s32 action;
        // What order value (4, 1) holds after the step: 3 once something was handed, 0 when the
        // menu was cancelled.
        s32 order41;
        bool back_in_slot;
    } cases[] = {
        {"nothing handed", 0, false, 4336, 0, 0, false},
        {"nothing handed by the holder", 0, true, 4382, 0, 0, false},
        {"the small tourney fish", 0x2305, false, 4370, 9, 3, false},
        {"the big tourney fish", 0x2307, false, 4378, 9, 3, false},
        {"another fish", 0x2300, false, 4342, 5, 3, false},
        {"a tool comes straight back", 0x2201, false, 6117, 6, 3, true},
        {"furniture", 0x1000, false, 4338, 5, 3, false},
    };
    Ev_Angler_actor* j = judge();
    ASSERT_NE(j, nullptr);
    aTRC_record* r = get_fish_save_area();
    ASSERT_NE(r, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shopper(0, {0x2000}, 10);
        // The slot must start empty, or a tool put back by the judge could not be told from one
        // that never left.
        me().pockets[3] = 0;  // the menu handed it over
        r->top_size = 40;
        if (c.holder)
            r->top = me().personal_id;
        else
            std::memset(&r->top, 0, sizeof r->top);
        mDemo_Set_OrderValue(4, 1, 0);
        // No message has the number -1, so whatever is found afterwards was set by this step.
        w_->continue_msg_num = -1;
        j->setup_action(j, play(), 3);
        window(2);
        picked(c.item, 3);
        {
            // A draw of 0.5 makes the small fish 30 - 20 * 0.25 = 25 and the big one 50 + 20 *
            // 0.25 = 55, the two sizes checked below.
            scripted_rand::Script s({0.5f});
            aEANG_run_talk(j, play());
        }
        EXPECT_EQ(w_->continue_msg_num, c.msg);
        EXPECT_EQ(j->action, c.action);
        EXPECT_EQ(mDemo_Get_OrderValue(4, 1), c.order41);
        EXPECT_EQ(me().pockets[3], c.back_in_slot ? c.item : 0);
        EXPECT_EQ(j->handed_item, c.item);
        if (c.action == 9) {
            EXPECT_EQ(j->measured_size, c.item == 0x2307 ? 55 : 25);
        }
    }
    // The keep question: choice 0 gives the item back into its slot.
    j->handed_item = 0x2300;
    j->handed_slot = 4;
    me().pockets[4] = 0;
    j->setup_action(j, play(), 5);
    mDemo_Set_OrderValue(4, 9, 3);
    chose(0);
    aEANG_run_talk(j, play());
    EXPECT_EQ(me().pockets[4], 0x2300);
    EXPECT_EQ(j->action, 6);
    // Choice 1: he keeps it.
    me().pockets[4] = 0;
    // The first choice moved him on to action 6, so the question is set up anew before the second
    // choice.
    j->setup_action(j, play(), 5);
    mDemo_Set_OrderValue(4, 9, 3);
    chose(1);
    aEANG_run_talk(j, play());
    EXPECT_EQ(me().pockets[4], 0);
    EXPECT_EQ(j->action, 0);
}

TEST_F(Angler, MeasuredAgainstTheRecord) {
    struct Case {
        const char* what;
        u16 fish;
        s32 record;
        bool holder;
        // The one draw that picks the prize's kind: up to and including 0.5 gives kind 0, above it
        // kind 2. It goes unused when the record stands.
        f32 r_list;
        s32 measured;
        s32 msg;
        bool new_record;
        s32 kind;
    } cases[] = {
        {"a tie keeps the old record", 0x2305, 40, false, 0.0f, 40, 4371, false, -1},
        {"one more is a new record: furniture at 0.5", 0x2305, 40, false, 0.5f, 41, 4372, true, 0},
        {"clothes above 0.5", 0x2306, 40, false, 0.51f, 60, 4376, true, 2},
        {"the holder fails with the big fish", 0x2307, 70, true, 0.0f, 69, 4385, false, -1},
        {"the holder fails with the small fish", 0x2305, 70, true, 0.0f, 30, 4383, false, -1},
        {"the holder beats his own record", 0x2306, 44, true, 0.9f, 45, 4386, true, 2},
        {"the first fish of the day", 0x2307, 0, false, 0.1f, 50, 4380, true, 0},
    };
    Ev_Angler_actor* j = judge();
    ASSERT_NE(j, nullptr);
    aTRC_record* r = get_fish_save_area();
    ASSERT_NE(r, nullptr);
    Personal_id other{};
    std::memcpy(other.player_name, "other ", 6);
    // Only tells this holder from the buyer; the prize happens to use the same number but has
    // nothing to do with it.
    other.player_id = 0x1234;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shopper(0, {0x2000}, 10);
        r->top_size = c.record;
        r->top = c.holder ? me().personal_id : other;
        // Arming again also has to start the lists of kinds and selectors afresh, because they are
        // compared whole with this case's single draw.
        pumpkin_shop::arm(0x1234);
        j->handed_item = c.fish;
        j->setup_action(j, play(), 9);
        // Set after setup_action, because entering action 9 measures the fish with a random draw
        // and would overwrite the size.
        j->measured_size = c.measured;
        mDemo_Set_OrderValue(4, 9, 4);
        {
            scripted_rand::Script s({c.r_list});
            aEANG_run_talk(j, play());
        }
        // The order is used up by the comparison, so a further step does not judge the same fish
        // twice.
        EXPECT_EQ(mDemo_Get_OrderValue(4, 9), 0);
        EXPECT_EQ(w_->continue_msg_num, c.msg);
        EXPECT_EQ(r->top_size, c.new_record ? c.measured : c.record);
        // The holder changes only on a new record: after 41 against 40 the buyer stands there,
        // after 40 against 40 the other player still does.
        EXPECT_EQ(mPr_CheckCmpPersonalID(&r->top, c.holder || c.new_record ? &me().personal_id : &other), 1);
        EXPECT_EQ(count(0x1234), c.new_record ? 1 : 0) << "the prize is in the pockets at once";
        EXPECT_EQ(j->action, c.new_record ? 7 : 0);
        EXPECT_EQ(pumpkin_shop::kinds, c.kind < 0 ? std::vector<s32>{} : std::vector<s32>{c.kind});
        if (c.new_record) {
            EXPECT_EQ(pumpkin_shop::selectors, std::vector<s32>{8});
            // The prize's hand-over only plays it: the pockets stay as they are.
            mDemo_Set_OrderValue(4, 1, 2);
            aEANG_run_talk(j, play());
            EXPECT_EQ(mDemo_Get_OrderValue(5, 0), 0x1234);
            EXPECT_EQ(mDemo_Get_OrderValue(5, 1), 7);
            EXPECT_EQ(count(0x1234), 1);
            mDemo_Set_OrderValue(4, 1, 0);
        }
        // The record as it stood when the result was told.
        EXPECT_EQ(free_str(0).substr(0, 6), c.holder ? "buyer " : "other ");
    }
}

TEST_F(Angler, MeasuringBySizeClass) {
    struct Case {
        u16 fish;
        f32 r;
        // The small fish shrinks from 30 as the draw grows, the big one grows from 50. Fractions
        // are cut, so 0.999 gives 10.04 as 10 and 69.96 as 69.
        s32 size;
    } cases[] = {{0x2305, 0.0f, 30}, {0x2305, 0.5f, 25}, {0x2305, 0.999f, 10}, {0x2306, 0.0f, 30},
                 {0x2306, 0.5f, 40},  {0x2307, 0.0f, 50}, {0x2307, 0.5f, 55}, {0x2307, 0.999f, 69}};
    Ev_Angler_actor* j = judge();
    ASSERT_NE(j, nullptr);
    for (const Case& c : cases) {
        j->handed_item = c.fish;
        // The script must be in place before setup_action, since the size is drawn there and not
        // in the talk step.
        scripted_rand::Script s({c.r});
        j->setup_action(j, play(), 9);
        EXPECT_EQ(j->measured_size, c.size) << std::hex << c.fish << " " << c.r;
        EXPECT_EQ(free_str(2).substr(0, 2), std::to_string(c.size));
    }
}

// The numbers run in step with the items only in stretches, such as 0x2308 to 0x230F for 4347 to
// 4354, so the table pins the ends of each stretch. The tourney fish lie four apart, and anything
// outside 0x2300 to 0x232F falls back to 4338.
TEST(TourneyRecord, CommentsOnEachFish) {
    struct Case {
        u16 item;
        s32 msg;
    } cases[] = {{0x2300, 4342}, {0x2304, 4346}, {0x2305, 4370}, {0x2306, 4374}, {0x2307, 4378}, {0x2308, 4347},
                 {0x230F, 4354}, {0x2310, 4364}, {0x2311, 4355}, {0x2319, 4363}, {0x231A, 4365}, {0x231B, 6118},
                 {0x231F, 6122}, {0x2320, 12208}, {0x2321, 12207}, {0x2322, 12210}, {0x2326, 12214},
                 {0x2327, 12209}, {0x2328, 12215}, {0x232F, 12222}, {0x2330, 4338}, {0x22FF, 4338}, {0, 4338}};
    for (const Case& c : cases) EXPECT_EQ(aTRC_clip_get_msgno(c.item), c.msg) << std::hex << c.item;
}

TEST_F(Angler, TheRivalNeverLowersTheRecord) {
    std::memset(&Save_Get(event_save), 0, sizeof(Save_Get(event_save)));
    // Without a record the rival's catch does nothing and draws nothing.
    {
        scripted_rand::Script s({0.0f});
        aTRC_clip_random_topsize();
        EXPECT_EQ(s.draws(), 0);
    }
    // No judge is spawned in this test, so the area is reserved by hand.
    auto* r = reinterpret_cast<aTRC_record*>(mEv_reserve_save_area(aTRC_EVENT_OTHER, 0));
    ASSERT_NE(r, nullptr);
    at(8, 0, 0);  // before 9:00 the rivals catch the small fish only: 30 - 20r^2
    r->top_size = 80;
    {
        scripted_rand::Script s({0.0f, 0.0f, 0.0f});
        aTRC_clip_random_topsize();
    }
    EXPECT_EQ(r->top_size, 80);
    // A draw of 0 gives a catch of 30, which lost to 80 above but beats 20.
    r->top_size = 20;
    {
        scripted_rand::Script s({0.0f, 0.0f, 0.0f, 0.0f});
        aTRC_clip_random_topsize();
    }
    EXPECT_EQ(r->top_size, 30);
    // Ids of 0xFFFF mark a holder who is no player, so nobody is greeted as the holder after a
    // rival's catch.
    EXPECT_EQ(r->top.player_id, 0xFFFF);
    EXPECT_EQ(r->top.land_id, 0xFFFF);
    EXPECT_EQ(mPr_CheckCmpPersonalID(&r->top, &me().personal_id), 0);
}

TEST_F(Angler, TheStandPublishesItsClip) {
    EXPECT_EQ(aTRC_clip(), nullptr);
    aTRC_clip_ct();
    Turi_clip* c = aTRC_clip();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->get_msgno(0x2306), 4374);
    // Compared as a pointer: the clip must hand out the very function the stand uses.
    EXPECT_EQ(c->fish_rndsize, aTRC_clip_fish_rndsize);
    aTRC_clip_dt();
    EXPECT_EQ(aTRC_clip(), nullptr);
}

}  // namespace
