// The countdown NPCs' clock and words: their terms at each edge and one
// second either side, the message numbers by looks, term and the drawn
// choice, and the free strings with the coming year and the minutes left.
#include "actor_fixture.h"
#include "scripted_rand.h"

#include "actor/event_npcs/ac_countdown_npc.h"
#include "frame/m_common_data.h"
#include "message/m_msg.h"

#include <cstring>
#include <string>

using namespace actor_test;

namespace {

TEST(CountdownNpc, TermsAtTheirEdges) {
    struct Case {
        s32 sec;
        s32 counter, reveller;
    } cases[] = {
        {0, 5, 5},         {9, 5, 5},         {10, 6, 5},        {11, 6, 5},        {82799, 6, 5},
        {82800, 6, 5},     {82801, 0, 0},     {84599, 0, 0},     {84600, 0, 0},     {84601, 1, 1},
        {85800, 1, 1},     {85801, 2, 2},     {86100, 2, 2},     {86101, 3, 3},     {86339, 3, 3},
        {86340, 3, 3},     {86341, 4, 4},     {86399, 4, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(aCD0_get_now_term(c.sec), c.counter) << c.sec;
        EXPECT_EQ(aCD1_get_now_term(c.sec), c.reveller) << c.sec;
    }
}

TEST(CountdownNpc, MessagesByLooksTermAndChoice) {
    struct Case {
        s32 looks, term;
        f32 r;
        s32 force, norm, reveller;
    } cases[] = {
        {0, 0, 0.0f, 7527, 7528, 7528},  {0, 1, 0.5f, 7531, 7533, 7533},  {1, 4, 0.99f, 7564, 7567, 7567},
        {2, 5, 0.0f, 7523, 7524, 7524},  {3, 6, 0.4f, 7586, 7588, -1},    {5, 3, 0.7f, 7623, 7626, 7626},
        {4, 2, 0.34f, 7598, 7600, 7600}, {9, 1, 0.0f, 7531, 7532, 7532},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(aCD0_force_msg_no(c.looks, c.term), c.force) << c.looks << "/" << c.term;
        {
            scripted_rand::Script s{c.r};
            EXPECT_EQ(aCD0_norm_msg_no(c.looks, c.term), c.norm) << c.looks << "/" << c.term;
        }
        if (c.reveller >= 0) {
            scripted_rand::Script s{c.r};
            EXPECT_EQ(aCD1_msg_no(c.looks, c.term), c.reveller) << c.looks << "/" << c.term;
        }
    }
}

TEST(CountdownNpc, FreeStringsTheYearAndTheMinutesLeft) {
    aCD_tani[0][0] = 0xA1;
    aCD_tani[0][1] = 0xA2;
    aCD_tani[1][0] = 0xB1;
    aCD_tani[1][1] = 0xB2;
    const lbRTC_time kept = common_data.time.now_time;
    struct Case {
        u16 year;
        u8 min;
        std::string minutes;  // the bytes of free string 2
    } cases[] = {
        {2026, 0, std::string("59\xA1\xA2", 4)}, {2026, 49, std::string("10\xB1\xB2", 4)},
        {2026, 50, std::string("9\xA1\xA2 ", 4)}, {2026, 58, std::string("1\xB1\xB2 ", 4)},
        {2026, 59, std::string("0\xA1\xA2 ", 4)}, {2026, 53, std::string("6\xB1\xB2 ", 4)},
        {2026, 56, std::string("3\xB1\xB2 ", 4)}, {2026, 57, std::string("2\xA1\xA2 ", 4)},
        {1999, 30, std::string("29\xA1\xA2", 4)},
    };
    for (const Case& c : cases) {
        common_data.time.now_time.year = c.year;
        common_data.time.now_time.min = c.min;
        aCD_set_free_str();
        const Msg_window* w = mMsg_Get_base_window_p();
        const std::string year(reinterpret_cast<const char*>(w->free_str[1].str), 4);
        EXPECT_EQ(year, std::to_string(c.year + 1)) << c.year;
        const std::string minutes(reinterpret_cast<const char*>(w->free_str[2].str), 4);
        EXPECT_EQ(minutes, c.minutes) << (int)c.min;
    }
    common_data.time.now_time = kept;
    std::memset(aCD_tani, 0, sizeof(aCD_tani));
}

}  // namespace
