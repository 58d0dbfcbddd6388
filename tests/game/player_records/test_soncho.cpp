// The village chief's events: trophies by number, the numbers written into
// messages, and the radio exercise's first talk by stamp date, card count
// and pockets.
#include "records_fixture.h"

#include "player_records/m_soncho.h"
#include "player_records/m_pockets.h"
#include "message/m_msg.h"

#include <cstring>
#include <string>
#include "player_records/m_private_types.h"

namespace {

class Soncho : public RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        me = &resident(0, "Alice ", 0xF001);
        common_data.now_private = me;
        common_data.player_no = 0;
        for (u16& p : me->pockets) p = 0;
    }
    static void at(u16 y, u8 mo, u8 d) {
        common_data.time.now_time = {0, 0, 7, d, static_cast<u8>(lbRTC_Week(y, mo, d)), mo, y};
    }
    void stamped(u16 y, u8 mo, u8 d, u8 count) {
        me->radio[0] = static_cast<u8>(y);
        me->radio[1] = static_cast<u8>(y >> 8);
        me->radio[2] = mo;
        me->radio[3] = d;
        me->radio[4] = count;
    }
    static std::string free_str(s32 slot) {
        const mMsg_FreeStr& f = mMsg_Get_base_window_p()->free_str[slot];
        return std::string(reinterpret_cast<const char*>(f.str), static_cast<size_t>(f.len));
    }
    s32 cards() const {
        s32 n = 0;
        for (u16 p : me->pockets) n += p >= mSC_CARD_FIRST && p <= mSC_CARD_LAST;
        return n;
    }
    Private_info* me = nullptr;
};

}  // namespace

TEST_F(Soncho, TrophiesByNumber) {
    for (s32 t : {0, 27, 28, 32}) {
        EXPECT_EQ(mSC_trophy_get(t), 0);
        mSC_trophy_set(t);
        EXPECT_EQ(mSC_trophy_get(t), 1) << t;
    }
    EXPECT_EQ(me->trophy, 1u | 1u << 27);
    EXPECT_EQ(me->trophy2, 1u | 1u << 4);
    EXPECT_EQ(mSC_check_ArbeitPlayer(), 1);
    const u32 t1 = me->trophy, t2 = me->trophy2;
    mSC_trophy_set(33);
    mSC_trophy_set(-1);
    EXPECT_EQ(me->trophy, t1);
    EXPECT_EQ(me->trophy2, t2);
    EXPECT_EQ(mSC_trophy_get(33), 0);
    struct {
        s32 idx;
        u16 item;
    } items[] = {{1, 0x30C0}, {7, 0x30BC}, {14, 0x3000}, {27, 0x33F4}, {28, 0x2800}};
    for (const auto& c : items) EXPECT_EQ(mSC_trophy_item(c.idx), c.item) << c.idx;
    me->sex = 1;
    EXPECT_EQ(mSC_trophy_item(25), 0x30E4);
    me->sex = 0;
    EXPECT_EQ(mSC_trophy_item(25), 0x30D4);
    {
        scripted_rand::Script s({1.0f - 1.0f / 8388608.0f});
        EXPECT_EQ(mSC_trophy_item(0), 0x2B0F);
    }
}

TEST_F(Soncho, NumbersInMessages) {
    struct {
        u32 n;
        const char* text;
    } cases[] = {{7, "7"}, {42, "42"}, {99, "99"}, {100, "100"}, {0, "0"}};
    for (const auto& c : cases) {
        mSC_set_free_str_number(0, c.n);
        EXPECT_EQ(free_str(0), c.text) << c.n;
    }
}

TEST_F(Soncho, RadioStampDates) {
    struct {
        const char* what;
        u16 y;
        u8 mo, d;
        s32 t;
    } cases[] = {
        {"stamped today", 2004, 7, 31, 1},
        {"31 July, talking on 1 August", 2004, 7, 31, 2},
        {"last year", 2003, 8, 10, 0},
        {"a later date this year", 2004, 8, 2, 0},
    };
    at(2004, 8, 1);
    for (const auto& c : cases) {
        stamped(c.y, c.mo, c.d, 3);
        if (c.t == 1) at(2004, 7, 31);
        EXPECT_EQ(mSC_Radio_time_check(), c.t) << c.what;
        at(2004, 8, 1);
    }
    struct {
        u8 mo, d;
        s32 limit;
    } limits[] = {{7, 31, 1}, {8, 18, 1}, {8, 19, 0}, {12, 1, 1}, {9, 30, 0}};
    for (const auto& c : limits) {
        at(2004, c.mo, c.d);
        EXPECT_EQ(mSC_Radio_limit_check(), c.limit) << int(c.mo) << "/" << int(c.d);
    }
}

TEST_F(Soncho, RadioFirstTalk) {
    mSC_talk_npc npc{};
    npc.event_no = mSC_EVENT_RADIO;
    at(2004, 8, 10);

    // A card held, stamped on an earlier day: the next card.
    stamped(2004, 8, 9, 4);
    me->pockets[3] = 0x2527;
    EXPECT_EQ(mSC_Radio_Set_Talk_Proc(&npc), 13351);
    EXPECT_EQ(me->pockets[3], 0x2528);
    EXPECT_EQ(me->radio[4], 5);
    EXPECT_EQ(me->radio[3], 10);
    EXPECT_EQ(free_str(0), "6");
    EXPECT_EQ(npc.talk_step, 1);

    // The last card: the prize in its place.
    stamped(2004, 8, 9, 12);
    me->pockets[3] = 0x252F;
    EXPECT_EQ(mSC_Radio_Set_Talk_Proc(&npc), 13354);
    EXPECT_EQ(me->pockets[3], mSC_CARD_PRIZE);
    EXPECT_EQ(npc.item, mSC_CARD_PRIZE);
    EXPECT_EQ(me->radio[4], 13);

    // Two cards: both collected.
    stamped(2004, 8, 9, 3);
    me->pockets[3] = 0x2523;
    me->pockets[9] = 0x2524;
    EXPECT_EQ(mSC_Radio_Set_Talk_Proc(&npc), 13372);
    EXPECT_EQ(cards(), 0);
    EXPECT_EQ(npc.talk_step, 0);

    // No card at count 12 on an earlier day: the prize straight away.
    for (u16& p : me->pockets) p = 0;
    stamped(2004, 8, 9, 12);
    EXPECT_EQ(mSC_Radio_Set_Talk_Proc(&npc), 13358);
    EXPECT_EQ(free_str(0), "14");
    EXPECT_EQ(me->pockets[0], mSC_CARD_PRIZE);
    EXPECT_EQ(npc.msg_idx, 27);
    EXPECT_EQ(npc.talk_step, 2);
    // With full pockets the talk only goes on.
    for (u16& p : me->pockets) p = 0x2201;
    stamped(2004, 8, 9, 12);
    EXPECT_EQ(mSC_Radio_Set_Talk_Proc(&npc), 13358);
    EXPECT_EQ(npc.msg_idx, 28);
    EXPECT_EQ(npc.talk_step, 6);
    EXPECT_EQ(me->radio[4], 12);

    // A lost card at count 5: the next card in a free pocket.
    for (u16& p : me->pockets) p = 0;
    stamped(2004, 8, 9, 5);
    EXPECT_EQ(mSC_Radio_Set_Talk_Proc(&npc), 13358);
    EXPECT_EQ(me->pockets[0], 0x2529);
    EXPECT_EQ(me->radio[4], 6);
    EXPECT_EQ(free_str(0), "7");

    // Already stamped today.
    EXPECT_EQ(mSC_Radio_Set_Talk_Proc(&npc), 13363);
    EXPECT_EQ(npc.talk_step, 6);

    // A new series: the first card, unless the season is over.
    for (u16& p : me->pockets) p = 0;
    stamped(2003, 8, 9, 13);
    EXPECT_EQ(mSC_Radio_Set_Talk_Proc(&npc), 13346);
    EXPECT_EQ(me->pockets[0], mSC_CARD_FIRST);
    EXPECT_EQ(me->radio[4], 0);
    for (u16& p : me->pockets) p = 0;
    at(2004, 8, 20);
    stamped(2004, 8, 9, 13);
    EXPECT_EQ(mSC_Radio_Set_Talk_Proc(&npc), 13367);
    EXPECT_EQ(cards(), 0);

    // A visitor only hears the greeting; other chief events by message.
    common_data.player_no = 4;
    EXPECT_EQ(mSC_Radio_Set_Talk_Proc(&npc), 13371);
    npc.event_no = 5;
    EXPECT_EQ(mSC_Radio_Set_Talk_Proc(&npc), 12928 + 50 + 9);
    EXPECT_EQ(npc.talk_step, 8);
    common_data.player_no = 0;
    EXPECT_EQ(mSC_Radio_Set_Talk_Proc(&npc), 12928 + 50 + 0);
    EXPECT_EQ(npc.talk_step, 4);
    mSC_trophy_set(5);
    EXPECT_EQ(mSC_Radio_Set_Talk_Proc(&npc), 12928 + 50 + 5);
    EXPECT_EQ(npc.talk_step, 7);
}

TEST_F(Soncho, TodaysChiefEventAndItsLeaving) {
    // Puts one event of the calendar on today's list with the given status.
    auto today = [](s32 code, u8 status) {
        common_data.event.today[0] = {};
        common_data.event.today[0].type = static_cast<u8>(code);
        common_data.event.today[0].status = status;
        common_data.event.today_count = 1;
    };
    struct {
        s32 code;
        s32 event;
    } cases[] = {{1, 0},  {83, 3},  {81, 13}, {56, 27}, {102, 22}, {4, 101},
                 {5, 102}, {35, 103}, {12, -1}};
    for (const auto& c : cases) {
        today(c.code, 16);
        EXPECT_EQ(mSC_get_soncho_event(), c.event) << "code " << c.code;
        // The chief leaving on any of these days sends at most its own
        // message; nothing is looked up past the table.
        mSC_delete_soncho(nullptr, nullptr);
    }
    today(83, 1);
    EXPECT_EQ(mSC_get_soncho_event(), -1) << "running without the chief's bit";
    common_data.event.today_count = 0;
    EXPECT_EQ(mSC_get_soncho_event(), -1);
    today(12, 16);
    EXPECT_EQ(mSC_get_soncho_field_event(), 1);
    today(15, 16);
    EXPECT_EQ(mSC_get_soncho_field_event(), 0);
    common_data.event.today_count = 0;
    EXPECT_EQ(mSC_get_soncho_field_event(), 3);
}

// The chief's talk at his events takes its "marked on your calendar" lines
// from the player's own calendar record: only a mark on today counts, and a
// trophy's talk picks among the marked lines.
s32 mCD_calendar_event_check(s32 year, s32 month, s32 day, s32 player, s32 event);
void mCD_calendar_event_on(u16 year, u8 month, u8 day, u8 kind);

TEST_F(Soncho, TalkTakesTheMarkedLinesFromTheCalendar) {
    std::memset(&me->calendar, 0, sizeof(me->calendar));
    at(2027, 5, 9);  // the second Sunday of May: event 5
    mSC_talk_npc npc{};
    npc.event_no = 5;
    EXPECT_EQ(mSC_Radio_Set_Talk_Proc(&npc), 12928 + 50 + 0) << "nothing marked";
    mCD_calendar_event_on(2027, 5, 8, 5);
    EXPECT_EQ(mSC_Radio_Set_Talk_Proc(&npc), 12928 + 50 + 0) << "the day before is another day";
    mCD_calendar_event_on(2027, 5, 9, 5);
    ASSERT_EQ(mCD_calendar_event_check(2027, 5, 9, -1, 5), 1);
    EXPECT_EQ(mSC_Radio_Set_Talk_Proc(&npc), 12928 + 50 + 1) << "marked on the calendar";
    EXPECT_EQ(npc.talk_step, 4);
    mSC_trophy_set(5);
    for (s32 i = 0; i < 20; i++) {
        const s32 msg = mSC_Radio_Set_Talk_Proc(&npc) - (12928 + 50);
        EXPECT_TRUE(msg >= 6 && msg <= 8) << msg;
    }
    std::memset(&me->calendar, 0, sizeof(me->calendar));
    EXPECT_EQ(mSC_Radio_Set_Talk_Proc(&npc), 12928 + 50 + 5) << "a trophy, nothing marked";
}
