// The chief's visits on the real engine. The bridge offer: the greeting by
// the hour, the booking for the next calendar day (month and year roll
// over), the closing messages' saved rotation, the talked flag a visitor
// never sets, and no offer once booked. The chief at the events: the
// keepsake's message cases, one keepsake per event kind with the calendar
// mark (also after the player's record is saved and loaded), the New Year
// mark on 31 December, the sports-fair rows and the ball toss's square.
#include "special_npc_scene.h"
#include "scripted_rand.h"

#include "actor/event_ctrl/ac_tokyoso_control.h"
#include "actor/event_npcs/ac_ev_soncho.h"
#include "camera_events/m_event.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "message/m_msg.h"
#include "player_records/m_private_types.h"
#include "player_records/m_soncho.h"

#include <cstring>
#include <memory>
#include <tuple>
#include <vector>

// Drives two visiting actors, profiles 110 and 204, by calling their talk and movement procs by
// hand and reading back what those leave in shared state. The first two tests need no scene, as
// they check number lookups alone. The others use one fixture that clears the event data, points
// the current player at a zeroed record and swaps the calendar hooks for ones that log into a
// list. Clock and running events are globals, so a test sets them before the step that reads them.
// Results are then read from the message window, the demo order values, the saved bridge and the
// player's record.
extern Actor_profile actor_profile_110;
extern Actor_profile actor_profile_204;

using namespace special_npc_test;

namespace {

// The hours sit on both sides of the changes at 6, 10, 17 and 23, and the last band runs over
// midnight, so 23, 0 and 5 share 12086. Keepsake messages come in blocks of ten per event index
// from 12928: index 8, case 5 is 12928 + 80 + 5 = 13013. Index 27 does not follow that sum, which
// would give 13198 for case 0; its block starts at 13201.
TEST(EvSonchoMessages, GreetingByHourAndKeepsakeCases) {
    const std::pair<s32, s32> hours[] = {{5, 12086}, {6, 12083}, {9, 12083}, {10, 12084}, {16, 12084},
                                         {17, 12085}, {22, 12085}, {23, 12086}, {0, 12086}};
    for (auto [h, m] : hours) EXPECT_EQ(aESC_time_talk(h), m) << h;
    EXPECT_EQ(aES2_kinenhin_msg(27, 0), 13201);
    EXPECT_EQ(aES2_kinenhin_msg(27, 9), 13210);
    EXPECT_EQ(aES2_kinenhin_msg(0, 3), 12931);
    EXPECT_EQ(aES2_kinenhin_msg(8, 5), 13013);
    EXPECT_EQ(aES2_kinenhin_msg(26, 9), 13197);
}

// With the shrine at 100, 200 the four corners are offsets of (160, -120), (200, 40), (-120, -120)
// and (-160, 40). Row 10 gives x = 100 - 120 = -20, so the targets have to be signed.
TEST(EvSonchoMessages, BallTossSquareAroundTheShrine) {
    struct Case {
        s32 row;
        s16 x, z;
    } cases[] = {{6, 260, 80}, {8, 300, 240}, {10, -20, 80}, {12, -60, 240}};
    for (const Case& c : cases) {
        s16 x = 0, z = 0;
        aES2_move_target(c.row, 100, 200, &x, &z);
        EXPECT_EQ(x, c.x) << c.row;
        EXPECT_EQ(z, c.z) << c.row;
    }
}

// Holds what both actors read through globals: the clock, today's events, the player's record and
// the calendar hooks. Whatever a test changes there outlives the test unless TearDown puts it
// back.
class EvSoncho : public SpecialNpcScene {
protected:
    void SetUp() override {
        std::memset(&Save_Get(event_save), 0, sizeof(Save_Get(event_save)));
        std::memset(&common_data.event, 0, sizeof(common_data.event));
        // Taken before any test calls set_now, so that TearDown can put the clock back.
        saved_time_ = common_data.time.now_time;
        SpecialNpcScene::SetUp();
        add_special(110, aESC_ID, actor_profile_110);
        add_special(204, aES2_ID, actor_profile_204);
        priv_ = std::make_unique<Private_info>();
        std::memset(priv_.get(), 0, sizeof(Private_info));
        common_data.now_private = priv_.get();
        marks_.clear();
        // The hooks below capture nothing and reach the running fixture through this pointer, so
        // it has to be set before an actor can call one.
        s_self = this;
        aES2_calendar.event_on = [](u16 y, u8 m, u8 d, u8 k) { s_self->marks_.emplace_back(y, m, d, k); };
        // Answers from the logged marks, so clearing marks_ makes a day count as unmarked. The
        // arguments are narrowed to the widths of the stored tuple before comparing, and the
        // fourth one is ignored.
        aES2_calendar.event_check = [](s32 y, s32 m, s32 d, s32, s32 k) -> s32 {
            for (auto& mk : s_self->marks_)
                if (mk == std::make_tuple(u16(y), u8(m), u8(d), u8(k))) return 1;
            return 0;
        };
        // Does nothing, so a mark stays in the list until a test clears it.
        aES2_calendar.check_delete = [](s32, u16, u8, u8) {};
    }
    void TearDown() override {
        // The test hooks use s_self, which dangles once this fixture is destroyed, so the defaults
        // must be back before another test runs.
        aES2_calendar = aES2_calendar_default;
        // priv_ frees the record together with the fixture, so the global pointer is dropped
        // first.
        common_data.now_private = nullptr;
        common_data.player_no = 0;
        SpecialNpcScene::TearDown();
        common_data.time.now_time = saved_time_;
        std::memset(&Save_Get(event_save), 0, sizeof(Save_Get(event_save)));
        std::memset(&common_data.event, 0, sizeof(common_data.event));
    }
    void set_now(u16 y, u8 mo, u8 d, u8 h, u8 mi) {
        lbRTC_time& t = common_data.time.now_time;
        t.year = y;
        t.month = mo;
        t.day = d;
        t.hour = h;
        t.min = mi;
        t.sec = 0;
    }
    // Today's events, each running.
    void running(std::initializer_list<u8> types) {
        s32 n = 0;
        for (u8 t : types) {
            common_data.event.today[n] = {};
            common_data.event.today[n].type = t;
            common_data.event.today[n].status = 16;
            n++;
        }
        common_data.event.today_count = n;
    }
    // A reference into the save data itself, so assigning {} to it wipes the booking there.
    mEv_bridge& bridge() { return Save_Get(added_bridge); }
    static EvSoncho* s_self;
    std::unique_ptr<Private_info> priv_;
    // Year, month, day and event kind of the marks, in the order they were made.
    std::vector<std::tuple<u16, u8, u8, u8>> marks_;
    lbRTC_time saved_time_{};
};
EvSoncho* EvSoncho::s_self = nullptr;

// One minute before midnight, the booking still goes to the following date. The February pair
// shows the leap year: 28 February gives 1 March in 2027 but 29 February in 2028.
TEST_F(EvSoncho, BookingIsForTheNextCalendarDay) {
    struct Case {
        u16 y;
        u8 m, d;
        u16 by;
        u8 bm, bd;
    } cases[] = {{2026, 12, 31, 2027, 1, 1}, {2027, 2, 28, 2027, 3, 1}, {2028, 2, 28, 2028, 2, 29},
                 {2026, 4, 30, 2026, 5, 1},  {2026, 7, 14, 2026, 7, 15}};
    for (const Case& c : cases) {
        // Wiped per case, so the date and flag checked below can only come from this booking.
        bridge() = {};
        set_now(c.y, c.m, c.d, 23, 59);
        aESC_book_bridge(3, 4);
        EXPECT_EQ(bridge().build_year, c.by) << c.y << "/" << int(c.m) << "/" << int(c.d);
        EXPECT_EQ(bridge().build_month, c.bm);
        EXPECT_EQ(bridge().build_day, c.bd);
        EXPECT_EQ(bridge().flags, 0x02);
        EXPECT_EQ(bridge().block_x, 3);
        EXPECT_EQ(bridge().block_z, 4);
    }
}

TEST_F(EvSoncho, BridgeOfferTalksRotatesAndEndsOnceBooked) {
    set_now(2026, 6, 10, 11, 0);
    Npc_actor* npc;
    {
        // The script has to cover the spawn, since that is where the rotation is drawn: 0.5 of
        // five values gives 2.
        scripted_rand::Script s({0.5f});  // the rotation drawn: 2
        npc = spawn(110, aESC_ID);
    }
    ASSERT_NE(npc, nullptr);
    const auto* area = reinterpret_cast<const aESC_save*>(mEv_get_save_area(aESC_EVENT, 34));
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->rotation, 2);
    // Closing messages rotate through five, the rotation kept in the saved area.
    const s32 expect[] = {12091, 12092, 12093, 12089, 12090, 12091};
    for (s32 m : expect) EXPECT_EQ(aESC_owari_msg(), m);
    // With this value set, the messages start at 12103 instead. The six calls above left the
    // rotation at 3, hence 12103 + 3, so both sets share one rotation.
    Save_Get(event_save).calendar.spot_counter = 0x80;
    EXPECT_EQ(aESC_owari_msg(), 12103 + 3);
    // First talk: the greeting by the hour; afterwards the short one.
    EXPECT_FALSE(aESC_talked());
    npc->talk_init_proc(&npc->actor, play());
    EXPECT_TRUE(aESC_talked());
    common_data.player_no = 4;  // a visitor neither has heard it nor marks it
    EXPECT_FALSE(aESC_talked());
    npc->talk_init_proc(&npc->actor, play());
    // Only the bit of player 0 is set. The pointer looks into the saved area, so it shows the
    // state after the visitor's talk without being fetched again.
    EXPECT_EQ(area->talked, 0x01);
    common_data.player_no = 0;
    // Booked: the chief of a later day does not stay.
    aESC_book_bridge(2, 2);
    Npc_actor* again = spawn(110, aESC_ID);
    frame();
    // Either outcome counts as not staying: no actor from the spawn, or one that is gone after a
    // frame.
    EXPECT_TRUE(again == nullptr || !alive(&again->actor));
}

// The same choice means different things depending on time_greeting: choice 0 closes the talk when
// it is 1, but leads to the second question when it is 0. Choice 1 books, and choice 2 ends the
// talk with neither a booking nor a closing message.
TEST_F(EvSoncho, AnswersOfTheOffer) {
    set_now(2026, 12, 31, 23, 59);
    auto* s = reinterpret_cast<EvSoncho_actor*>(spawn(110, aESC_ID));
    ASSERT_NE(s, nullptr);
    struct Case {
        u8 greeting;
        s32 choice;
        u8 proc_after;
        bool booked;
        bool closing;
    } cases[] = {{1, 1, aESC_TALK_NONE, true, false},
                 {1, 0, aESC_TALK_NONE, false, true},
                 {0, 0, aESC_TALK_SECOND, false, false},
                 {1, 2, aESC_TALK_NONE, false, false}};
    for (const Case& c : cases) {
        bridge() = {};
        s->time_greeting = c.greeting;
        s->talk_proc = aESC_TALK_SELECT;
        // Reset so that a closing message from an earlier case cannot satisfy the range check at
        // the end of the loop.
        w_->continue_msg_num = 0;
        mChoice_Get_base_window_p()->chose_num = c.choice;
        // Not before the answer is in.
        mDemo_Set_OrderValue(4, 9, 0);
        s->npc.talk_end_check_proc(&s->npc.actor, play());
        EXPECT_EQ(s->talk_proc, aESC_TALK_SELECT);
        mDemo_Set_OrderValue(4, 9, 1);
        w_->main_index = 2;
        w_->at_continue = 1;
        s->npc.talk_end_check_proc(&s->npc.actor, play());
        EXPECT_EQ(s->talk_proc, c.proc_after) << c.choice;
        EXPECT_EQ(mDemo_Get_OrderValue(4, 9), 0);
        EXPECT_EQ((bridge().flags & 2) != 0, c.booked) << c.choice;
        if (c.booked) {
            EXPECT_EQ(bridge().build_year, 2027);
            EXPECT_EQ(bridge().build_month, 1);
            EXPECT_EQ(bridge().build_day, 1);
        }
        EXPECT_EQ(w_->continue_msg_num >= 12089 && w_->continue_msg_num <= 12093, c.closing) << c.choice;
    }
}

TEST_F(EvSoncho, KeepsakeOncePerEventKindWithTheCalendarMark) {
    set_now(2026, 3, 20, 10, 0);
    running({83});  // event index 3
    auto* s = reinterpret_cast<EvSoncho2_actor*>(spawn(204, aES2_ID));
    ASSERT_NE(s, nullptr);
    // The actor leaves the waiting row in its own frame step, not at the spawn, so a few frames
    // are allowed and the loop stops as soon as he has picked his event.
    for (s32 i = 0; i < 3 && s->row == aES2_ROW_WAIT; i++) frame();
    ASSERT_EQ(s->event_idx, 3);
    EXPECT_EQ(s->row, aES2_ROW_WANDER);
    const u16 item = s->item;
    EXPECT_EQ(item, mSC_trophy_item(3));
    // First talk: case 0, and the talk marks the day.
    aES2_set_norm_talk_info(&s->npc.actor);
    // Event index 3 starts at 12928 + 30 = 12958, so the case is the distance from that number in
    // the checks below.
    EXPECT_EQ(mDemo_Get_info()->msg_num, 12958);
    EXPECT_EQ(s->talk_proc, aES2_TALK_BEFORE_GIVE);
    s->npc.talk_init_proc(&s->npc.actor, play());
    ASSERT_EQ(marks_.size(), 1u);
    EXPECT_EQ(marks_[0], std::make_tuple(u16(2026), u8(3), u8(20), u8(3)));
    // Pockets full: case 2 and nothing given; the next talk offers it again (case 1, marked).
    for (u16& it : priv_->pockets) it = 0x2100;
    w_->main_index = 2;
    w_->at_continue = 1;
    s->npc.talk_end_check_proc(&s->npc.actor, play());
    EXPECT_EQ(w_->continue_msg_num, 12960);
    EXPECT_EQ(s->talk_proc, aES2_TALK_NONE);
    // A refusal for lack of room must not record the keepsake as received, or the next talk could
    // not offer it again.
    EXPECT_EQ(mSC_trophy_get(3), 0);
    aES2_set_norm_talk_info(&s->npc.actor);
    EXPECT_EQ(mDemo_Get_info()->msg_num, 12959);
    // A free slot: case 3, then the hand-over writes the pocket once.
    priv_->pockets[4] = 0;
    s->npc.talk_end_check_proc(&s->npc.actor, play());
    EXPECT_EQ(w_->continue_msg_num, 12961);
    EXPECT_EQ(s->talk_proc, aES2_TALK_GIVE);
    // Case 3 has only announced the gift. While order value (4, 1) is 0 the pocket stays empty; at
    // 2 the item goes into the pocket, the hand-over values are set and the keepsake is recorded
    // in the same call.
    mDemo_Set_OrderValue(4, 1, 0);
    s->npc.talk_end_check_proc(&s->npc.actor, play());
    EXPECT_EQ(priv_->pockets[4], 0);
    mDemo_Set_OrderValue(4, 1, 2);
    s->npc.talk_end_check_proc(&s->npc.actor, play());
    EXPECT_EQ(priv_->pockets[4], item);
    EXPECT_EQ(mDemo_Get_OrderValue(5, 0), item);
    EXPECT_EQ(mDemo_Get_OrderValue(5, 1), 7);
    EXPECT_EQ(mSC_trophy_get(3), 1);
    EXPECT_EQ(s->talk_proc, aES2_TALK_NONE);
    mDemo_Set_OrderValue(4, 1, 0);
    // Saved and loaded: the player's record keeps the keepsake; case 6-8 when marked, 5 when not.
    Private_info loaded;
    std::memcpy(&loaded, priv_.get(), sizeof(Private_info));
    common_data.now_private = &loaded;
    {
        // The draw picks among cases 6 to 8: 0.9 of three gives 2, so case 8.
        scripted_rand::Script r({0.9f});
        aES2_set_norm_talk_info(&s->npc.actor);
    }
    EXPECT_EQ(mDemo_Get_info()->msg_num, 12958 + 8);
    EXPECT_EQ(s->talk_proc, aES2_TALK_HAS_ITEM);
    marks_.clear();
    aES2_set_norm_talk_info(&s->npc.actor);
    EXPECT_EQ(mDemo_Get_info()->msg_num, 12958 + 5);
    // A visitor hears case 9 and gets nothing.
    common_data.player_no = 4;
    aES2_set_norm_talk_info(&s->npc.actor);
    EXPECT_EQ(mDemo_Get_info()->msg_num, 12958 + 9);
    EXPECT_EQ(s->talk_proc, aES2_TALK_VISITOR);
    // loaded is a local, so the global must stop pointing at it before the test returns.
    common_data.now_private = priv_.get();
}

// Five minutes into 1 January 2027 the mark goes to 31 December 2026, while a talk on 31 December
// keeps its own date. Both nights of one count-down therefore share a single mark.
TEST_F(EvSoncho, NewYearMarksTheLastDayOfThePastYear) {
    struct Case {
        u16 y;
        u8 m, d;
        u16 my;
        u8 mm, md;
    } cases[] = {{2027, 1, 1, 2026, 12, 31}, {2026, 12, 31, 2026, 12, 31}};
    for (const Case& c : cases) {
        set_now(c.y, c.m, c.d, 0, 5);
        common_data.event.today_count = 0;
        auto* s = reinterpret_cast<EvSoncho2_actor*>(spawn(204, aES2_ID));
        ASSERT_NE(s, nullptr);
        frame();
        EXPECT_EQ(s->row, aES2_ROW_WAIT);  // none of his events: he waits
        running({64});                     // the New Year's count-down, event index 26
        for (s32 i = 0; i < 3 && s->row == aES2_ROW_WAIT; i++) frame();
        EXPECT_EQ(s->event_idx, 26);
        // Emptied so that the single mark expected below is the one made by this talk.
        marks_.clear();
        s->npc.talk_init_proc(&s->npc.actor, play());
        ASSERT_EQ(marks_.size(), 1u);
        EXPECT_EQ(marks_[0], std::make_tuple(c.my, c.mm, c.md, u8(26))) << c.y;
        mDemo_End(&s->npc.actor);
        Actor_delete(&s->npc.actor);
        frame();
    }
}

// The first type names the fair (11 gives event index 8, 41 gives 20) and the second, if there is
// one, picks the row. Type 14 leads to the tug row at both fairs, and 11 alone leaves him
// standing.
TEST_F(EvSoncho, SportsFairRowsAndTheBallTossLoop) {
    set_now(2026, 10, 11, 10, 0);
    struct Case {
        std::initializer_list<u8> types;
        u8 row;
        u8 event_idx;
    } cases[] = {{{11, 15}, aES2_ROW_LOOK_RUNNER, 8},
                 {{11, 12}, aES2_ROW_FIND_SHRINE, 8},
                 {{11, 14}, aES2_ROW_TUG, 8},
                 {{11}, aES2_ROW_STAND, 8},
                 {{41, 14}, aES2_ROW_TUG, 20}};  // the autumn fair
    for (const Case& c : cases) {
        running(c.types);
        auto* s = reinterpret_cast<EvSoncho2_actor*>(spawn(204, aES2_ID));
        ASSERT_NE(s, nullptr);
        for (s32 i = 0; i < 3 && s->row == aES2_ROW_WAIT; i++) frame();
        EXPECT_EQ(s->event_idx, c.event_idx);
        EXPECT_EQ(s->row, c.row);
        Actor_delete(&s->npc.actor);
        frame();
    }
    // The foot race: he turns to the runner only while the race is on.
    {
        running({11, 15});
        auto* w = reinterpret_cast<EvSoncho2_actor*>(spawn(204, aES2_ID));
        ASSERT_NE(w, nullptr);
        aES2_setup_think_proc(w, play(), aES2_ROW_LOOK_RUNNER);
        // The race's shared area, from which his row reads the runner's position. It is zeroed
        // first, so the race starts out as not running.
        auto* race = reinterpret_cast<aTKC_race*>(mEv_reserve_save_area(15, 8));
        ASSERT_NE(race, nullptr);
        std::memset(race, 0, sizeof(aTKC_race));
        race->runner_pos[0][0] = 640;
        race->runner_pos[0][1] = -320;
        // Cleared so that a request found after proc was made by that call. With the race flag
        // off, the priority must still be 0.
        w->npc.request_priority = 0;
        w->npc.request_act = 0;
        w->proc(w, play());
        EXPECT_EQ(w->npc.request_priority, 0);
        race->flags = aTKC_FLAG_RACE_ON;
        w->proc(w, play());
        EXPECT_EQ(w->npc.request_act, 4);
        EXPECT_EQ(w->npc.request_type, 3);
        EXPECT_EQ(w->npc.request_data.x, 640);
        EXPECT_EQ(w->npc.request_data.z, -320);
        // A row outside the table is the first.
        aES2_setup_think_proc(w, play(), 99);
        EXPECT_EQ(w->row, aES2_ROW_WAIT);
        Actor_delete(&w->npc.actor);
        frame();
    }
    // The ball toss: turn, walk, turn, wait, turn, walk, turn, wait, again.
    running({11, 12});
    auto* s = reinterpret_cast<EvSoncho2_actor*>(spawn(204, aES2_ID));
    ASSERT_NE(s, nullptr);
    // Set by hand so that the targets are known: the first is 100 + 160, 200 - 120, which is 260,
    // 80.
    s->shrine_x = 100;
    s->shrine_z = 200;
    aES2_setup_think_proc(s, play(), aES2_ROW_TURN1);
    EXPECT_EQ(s->npc.request_act, 3);
    EXPECT_EQ(s->npc.request_data.x, 260);
    EXPECT_EQ(s->npc.request_data.z, 80);
    Npc_actor* npc = &s->npc;
    // Reports the given action as ended and runs one step, in place of really turning or walking.
    // Action 3 is the turn and 1 the walk.
    auto finish = [&](u8 action) {
        npc->action = action;
        npc->action_step = aEVN_ACTION_ENDED;
        s->proc(s, play());
    };
    finish(3);
    EXPECT_EQ(s->row, 7);
    EXPECT_EQ(npc->request_act, 1);
    // An interrupted walk turns again before walking.
    npc->action = 1;
    npc->action_step = 0;
    npc->dst_x = 0.0f;
    npc->dst_z = 0.0f;
    s->proc(s, play());
    EXPECT_EQ(s->row, 6);
    finish(3);
    // An ended walk should also carry the row's own target as its destination, so it is filled in
    // before the walk is finished.
    npc->dst_x = 260.0f;
    npc->dst_z = 80.0f;
    finish(1);
    EXPECT_EQ(s->row, 8);
    finish(3);
    EXPECT_EQ(s->row, aES2_ROW_WAIT2);
    // The wait lasts 300 steps: after 299 he is still in it, and the next one moves him to row 10.
    for (s32 i = 0; i < 299; i++) s->proc(s, play());
    EXPECT_EQ(s->row, aES2_ROW_WAIT2);
    s->proc(s, play());
    EXPECT_EQ(s->row, 10);
    finish(3);
    // The target of row 10, 100 - 120 and 200 - 120, is also where the walk after it ends.
    npc->dst_x = -20.0f;
    npc->dst_z = 80.0f;
    finish(1);
    finish(3);
    EXPECT_EQ(s->row, aES2_ROW_WAIT4);
    // The second wait is as long as the first and leads back to the first turn, which closes the
    // loop.
    for (s32 i = 0; i < 300; i++) s->proc(s, play());
    EXPECT_EQ(s->row, aES2_ROW_TURN1);
}

}  // namespace
