// The notice board's records and automatic notices: writing onto a full
// board, the first notices, the automatic notices against an independent
// transcription over random (previous run, now) pairs with fake tourney days,
// the 06:00 rule, the treasure notice with scripted draws, and the places
// where nothing is written.
#include "submenu/m_notice.h"

#include "ko_module_fixture.h"
#include "pc_ko_mode_internal.h"
#include "pc_port_services.h"

#include "camera_events/m_event.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "villagers/m_npc_record.h"
#include "pi_test.h"
#include "scripted_rand.h"
#include "submenu/submenu_neighbours.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// The handbills loaded into notices, the fake tourney days and the fake
// treasure burial, through linker wrappers.
namespace notice_fake {
// While this is false the wrappers below hand every call to the real functions, so tests outside
// this fixture are unaffected.
bool active = false;
// Handbill numbers in the order they were loaded, which is also the order in which the notices
// reach the board.
std::vector<s32> handbills;
std::vector<lbRTC_ymd> fish_days;  // latest last
bool treasure_ok = true;
std::vector<u16> buried;
}  // namespace notice_fake

// With the linker's wrap option, calls to the mangled name go to __wrap_ and the original is
// reached through __real_. The names spell out the parameter types, so a changed signature needs
// new names here; extern "C" keeps them from being mangled a second time.
extern "C" s32 __real__Z31mHandbill_Load_HandbillFromRom2PhiPiS_iS_ii(u8*, s32, s32*, u8*, s32, u8*, s32, s32);
extern "C" s32 __wrap__Z31mHandbill_Load_HandbillFromRom2PhiPiS_iS_ii(u8* h, s32 hl, s32* np, u8* f, s32 fl, u8* b,
                                                                       s32 bl, s32 n) {
    // Only the number is noted; the real load still runs, so the notices get their real text.
    if (notice_fake::active) notice_fake::handbills.push_back(n);
    return __real__Z31mHandbill_Load_HandbillFromRom2PhiPiS_iS_ii(h, hl, np, f, fl, b, bl, n);
}
extern "C" void __real__Z11mEv_fishdayP9lbRTC_ymdPK10lbRTC_time(lbRTC_ymd*, const lbRTC_time*);
extern "C" void __wrap__Z11mEv_fishdayP9lbRTC_ymdPK10lbRTC_time(lbRTC_ymd* out, const lbRTC_time* t) {
    if (!notice_fake::active) return __real__Z11mEv_fishdayP9lbRTC_ymdPK10lbRTC_time(out, t);
    const size_t n = notice_fake::fish_days.size();
    // The days are set against the end of the five entries, with the latest in out[4]. Two days
    // fill out[3] and out[4], and the entries before them keep what the caller had there.
    for (size_t i = 0; i < n && i < 5; i++) out[5 - n + i] = notice_fake::fish_days[i];
}
extern "C" s32 __real__Z15mFI_SetTreasurePiS_t(s32*, s32*, u16);
extern "C" s32 __wrap__Z15mFI_SetTreasurePiS_t(s32* bx, s32* bz, u16 item) {
    if (!notice_fake::active) return __real__Z15mFI_SetTreasurePiS_t(bx, bz, item);
    // The item is recorded before the outcome is decided, so a burial that fails still shows up in
    // the list.
    notice_fake::buried.push_back(item);
    *bx = 3;
    *bz = 5;
    return notice_fake::treasure_ok;
}

namespace {

// The weekday is worked out from the date, so the two cannot disagree; the seconds stay 0.
lbRTC_time at(u16 y, u8 mo, u8 d, u8 h, u8 mi = 0) {
    lbRTC_time t{};
    t.year = y;
    t.month = mo;
    t.day = d;
    t.hour = h;
    t.min = mi;
    t.weekday = (u8)lbRTC_Week(y, mo, d);
    return t;
}
// A time that was never set has every byte 0xFF. The fixture writes it into the saved times, and
// is_cleared compares all the bytes, so a partly filled time does not count as cleared.
lbRTC_time cleared() {
    lbRTC_time t;
    std::memset(&t, 0xFF, sizeof t);
    return t;
}
bool is_cleared(const lbRTC_time& t) {
    const lbRTC_time c = cleared();
    return std::memcmp(&t, &c, sizeof t) == 0;
}

// The fixture gives an empty board, cleared saved times, no villagers and the outdoor town, with
// the fakes switched on. Several tests call SetUp again between cases to get back to this state.
class Notices : public ::testing::Test {
protected:
    void SetUp() override {
        common_data_init();
        mNtc_ClearPage(mNtc_board(), mNtc_NOTICE_NUM);
        // With no villager that remembers the town, the treasure check makes no draw, so a test
        // that wants a treasure notice must fill in a villager itself.
        for (Animal_info& a : Save_Get(animals)) mNpc_ClearAnimalInfo(&a);
        Save_Get(treasure_notice_time) = cleared();
        Save_Get(auto_notice_time) = cleared();
        Save_Get(board_last_run_time) = cleared();
        mNtc_clear_visit_markers();
        keep_fdinfo_ = g_fdinfo;
        g_fdinfo = nullptr;  // the outdoor town
        notice_fake::active = true;
        notice_fake::handbills.clear();
        notice_fake::fish_days.clear();
        notice_fake::buried.clear();
        notice_fake::treasure_ok = true;
    }
    void TearDown() override {
        notice_fake::active = false;
        g_fdinfo = keep_fdinfo_;
    }
    void set_now(const lbRTC_time& t) { common_data.time.now_time = t; }
    // Start-up at `now` with the board's previous run at `prev`, then the run.
    void start_and_run(const lbRTC_time& prev, const lbRTC_time& now) {
        // The previous run and the current time must both be in place before
        // mNtc_auto_nwrite_time_ct, which sets the marker from which the run goes on.
        Save_Get(board_last_run_time) = prev;
        set_now(now);
        mNtc_auto_nwrite_time_ct();
        // Cleared between the two calls, so the list holds only what the run itself loads.
        notice_fake::handbills.clear();
        mNtc_set_auto_nwrite_data();
    }
    mFM_field_info* keep_fdinfo_ = nullptr;
};

// The whole text is one character, so any byte of it, first or last, tells which notice sits in a
// slot.
void stamp(mNtc_board_data* n, u8 c, u16 year) {
    std::memset(n->text, c, mNtc_TEXT_LEN);
    n->time = at(year, 1, 1, 0);
}

TEST_F(Notices, WritingFillsInOrderAndAFullBoardLosesTheOldest) {
    EXPECT_EQ(mNtc_notice_write_num(), 0);
    mNtc_board_data n;
    for (s32 i = 0; i < 15; i++) {
        stamp(&n, (u8)('a' + i), (u16)(2001 + i));
        mNtc_notice_write(&n);
        EXPECT_EQ(mNtc_notice_write_num(), i + 1);
    }
    stamp(&n, 'z', 2030);
    mNtc_notice_write(&n);
    EXPECT_EQ(mNtc_notice_write_num(), 15);
    // Notices 'a' to 'o' filled the board; the sixteenth pushes out 'a', so slot 0 holds 'b', slot
    // 13 holds 'o' and 'z' takes slot 14.
    for (s32 i = 0; i < 14; i++) EXPECT_EQ(mNtc_board()[i].text[0], 'b' + i) << i;
    EXPECT_EQ(mNtc_board()[14].text[95], 'z');
    EXPECT_EQ(mNtc_board()[14].time.year, 2030);
    // Notice 0 may be written back onto the board it came from.
    mNtc_notice_write(&mNtc_board()[0]);
    // The source is the very slot that the shift overwrites, so its contents must be taken before
    // the others move down. Shifting first would put 'c' here instead of 'b'.
    EXPECT_EQ(mNtc_board()[14].text[0], 'b');
    // Twelve pages from slot 3 reach exactly to slot 14, the last, and leave three notices.
    mNtc_ClearPage(&mNtc_board()[3], 12);
    EXPECT_EQ(mNtc_notice_write_num(), 3);
    EXPECT_EQ(mNtc_board()[3].text[0], ' ');
    EXPECT_TRUE(is_cleared(mNtc_board()[14].time));
}

// The town's name without its trailing spaces, then "#{"; in Korean mode the
// patch's 4-byte ending instead, while the patch has one there.
TEST_F(Notices, TownNameEndsWithTheGamesOrThePatchsEnding) {
    using namespace ko_module_fixture;
    // Two syllables of two bytes each, then two spaces that must not appear in the result; hence
    // the 4 in the expected length.
    const std::string town = codes(u"솔숲") + "  ";
    std::memcpy(Save_Get(land_name), town.data(), LAND_NAME_LEN);
    const std::string ending = codes(u"마을");
    std::vector<u8> s7(kS7, 0);
    std::memcpy(&s7[49460], ending.data(), ending.size());
    const std::vector<u8> with = module(8, 32448, kS7, {}, s7);
    const std::vector<u8> without = module(8, 32448, kS7, {}, std::vector<u8>(kS7, 0));
    // The ending takes bytes 49460 to 49463, so a section of 49462 bytes stops halfway through it,
    // although s7 itself holds it whole. The game's own ending has to be used then.
    const std::vector<u8> no_features = module(8, 32448, 49462, {}, s7);
    struct Case {
        const char* what;
        const std::vector<u8>* module;
        std::string tail;
    } cases[] = {
        {"outside Korean mode", nullptr, "#{"},
        {"the patch's ending", &with, ending},
        {"nothing there", &without, "#{"},
        {"no copy of the added section", &no_features, "#{"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the module of the case before, so that the case without one really runs outside
        // Korean mode.
        pc_ko_mode_reset();
        if (c.module != nullptr) pc_ko_init_module(c.module->data(), c.module->size());
        u8 buf[80];
        // The filler shows at buf[n] that nothing is written past the returned length, not even a
        // terminating zero.
        std::memset(buf, 'z', sizeof buf);
        const s32 n = mNtc_set_landname_string(buf);
        ASSERT_EQ(n, 4 + static_cast<s32>(c.tail.size()));
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(buf), n), town.substr(0, 4) + c.tail);
        EXPECT_EQ(buf[n], 'z');
    }
    pc_ko_mode_reset();
}

TEST_F(Notices, NewTownPinsTheFourFirstHandbills) {
    mNtc_board_data n;
    stamp(&n, 'q', 2005);
    // The board is filled first, so the count of 4 and the blank last slot below show that the
    // set-up clears old notices before it pins its own.
    for (s32 i = 0; i < 15; i++) mNtc_notice_write(&n);
    set_now(at(2004, 7, 9, 10, 30));
    mNtc_SetInitData();
    EXPECT_EQ(notice_fake::handbills, (std::vector<s32>{30, 31, 32, 33}));
    EXPECT_EQ(mNtc_notice_write_num(), 4);
    // These notices carry the current time with its minutes, unlike the automatic ones, which are
    // dated 06:00.
    EXPECT_EQ(mNtc_board()[3].time.min, 30);
    EXPECT_EQ(mNtc_board()[14].text[0], ' ');
}

TEST_F(Notices, ListDatesAndTheStableSort) {
    set_now(at(2011, 1, 1, 0));
    mNtc_make_auto_nwrite_data_list(2011);
    // 2011: vernal equinox 3/21, autumnal 9/23; last Sundays 3/27 and 10/30.
    std::vector<u16> kinds, dates;
    for (const mNtc_auto_nwrite_c& e : mNtc_auto_nwrite_data) {
        kinds.push_back(e.kind);
        dates.push_back(e.date);
    }
    const std::vector<u16> want_kinds = {0,  1,  2,  3,  4,  6,  5,  7,  8,  41, 9,  10, 11, 12, 13,
                                         14, 15, 16, 17, 18, 19, 20, 21, 22, 24, 23, 25, 26, 27, 28,
                                         29, 42, 30, 31, 32, 33, 34, 35, 36, 37, 38, 40, 39};
    EXPECT_EQ(kinds, want_kinds);
    // A date is packed with the month in the high byte and the day in the low one: 3/21 less 10
    // days is 3/11, so 0x03 and 0x0B.
    EXPECT_EQ(dates[5], 0x030B);   // 3/21 - 10
    EXPECT_EQ(dates[7], 0x0310);   // 3/21 - 5
    EXPECT_EQ(dates[9], 0x031B);   // 3/27
    EXPECT_EQ(dates[31], 0x0A17);  // 10/30 - 7
    // The list has 43 entries. Index 40 is kind 38, the last with a date; the undated kinds 40 and
    // 39 follow at 41 and 42.
    EXPECT_EQ(mNtc_get_auto_nwrite_data_last_idx(), 40);
    // The undated entries end last (the selection sort swaps them once).
    // Equal dates keep their table order (2012: the vernal equinox on 3/20
    // puts kind 7 on 3/15 beside kind 5).
    set_now(at(2012, 1, 1, 0));
    mNtc_make_auto_nwrite_data_list(2012);
    for (s32 i = 0; i + 1 < mNtc_AUTO_NUM; i++) {
        // 0x030F is 3/15, the date that both kinds fall on in 2012. The first match must be kind 5
        // with kind 7 right behind it; the loop bound keeps the look at i + 1 inside the list.
        if (mNtc_auto_nwrite_data[i].date == 0x030F) {
            EXPECT_EQ(mNtc_auto_nwrite_data[i].kind, 5);
            EXPECT_EQ(mNtc_auto_nwrite_data[i + 1].kind, 7);
            EXPECT_EQ(mNtc_auto_nwrite_data[i + 1].date, 0x030F);
            break;
        }
    }
}

TEST_F(Notices, SixOClockRuleAndFirstRunOfANewGame) {
    // The 1/14 notice (1/1 is the last written) was written; at 05:59 on 1/15
    // nothing, at 06:00 the 1/15 notice at 06:00:00.
    start_and_run(at(2010, 1, 14, 12), at(2010, 1, 15, 5, 59));
    EXPECT_TRUE(notice_fake::handbills.empty());
    EXPECT_EQ(mNtc_notice_write_num(), 0);
    // The first start has already set the visit's markers; without clearing them the second start
    // would count as the same visit.
    mNtc_clear_visit_markers();
    start_and_run(at(2010, 1, 14, 12), at(2010, 1, 15, 6, 0));
    EXPECT_EQ(notice_fake::handbills, std::vector<s32>{421});
    ASSERT_EQ(mNtc_notice_write_num(), 1);
    const lbRTC_time t = mNtc_board()[0].time;
    EXPECT_EQ(t.year, 2010);
    EXPECT_EQ(t.month, 1);
    EXPECT_EQ(t.day, 15);
    EXPECT_EQ(t.hour, 6);
    EXPECT_EQ(t.min, 0);
    EXPECT_EQ(t.weekday, lbRTC_Week(2010, 1, 15));
    // The markers: the run's time in the three places, the year and index.
    EXPECT_EQ(Save_Get(auto_notice_time).min, 0);
    EXPECT_EQ(Save_Get(auto_notice_time).hour, 6);
    EXPECT_EQ(Save_Get(board_last_run_time).day, 15);
    EXPECT_EQ(common_data.auto_nwrite_ran, 1);
    EXPECT_EQ(common_data.auto_nwrite_year, 2010);
    // Index 0 is the 1/1 notice and index 1 the one for 1/15 just written, so the marker names the
    // last entry done.
    EXPECT_EQ(common_data.auto_nwrite_idx, 1);
    // A second run in the same visit writes nothing more.
    notice_fake::handbills.clear();
    // The start-up call is left out on purpose: the markers from the run above are what must hold
    // this one back.
    mNtc_set_auto_nwrite_data();
    EXPECT_TRUE(notice_fake::handbills.empty());

    // A new game: the kept time is clear, so the marker starts now.
    SetUp();
    Save_Get(board_last_run_time) = cleared();
    set_now(at(2010, 7, 2, 9));
    // Were the marker to start anywhere before today, the notices of the earlier months would be
    // caught up on a town that has only just begun.
    mNtc_auto_nwrite_time_ct();
    mNtc_set_auto_nwrite_data();
    EXPECT_TRUE(notice_fake::handbills.empty());
}

TEST_F(Notices, NothingInTheTitleDemoIndoorsOrBeforeSetUp) {
    struct Case {
        const char* what;
        s32 demo;
        u16 field;
        bool set_up;
    };
    mFM_field_info room{};
    const Case cases[] = {{"title demo", 1, 0, true}, {"house room", 0, 0x6001, true}, {"shop", 0, 0x3000, true},
                          {"not set up", 0, 0, false}, {"outdoors", 0, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        mEv_SetTitleDemo(c.demo);
        room.field_id = c.field;
        g_fdinfo = c.field != 0 ? &room : nullptr;
        // A month lies between the two times, so notices are due in each case, and an empty result
        // can come only from the condition under test.
        Save_Get(board_last_run_time) = at(2009, 12, 20, 10);
        set_now(at(2010, 1, 20, 10));
        if (c.set_up) mNtc_auto_nwrite_time_ct();
        notice_fake::handbills.clear();
        mNtc_set_auto_nwrite_data();
        const bool written = !notice_fake::handbills.empty();
        EXPECT_EQ(written, c.demo == 0 && c.field == 0 && c.set_up);
        // A run that is turned away must leave the saved time alone too, not just the board.
        EXPECT_EQ(is_cleared(Save_Get(auto_notice_time)), !written);
        // The title demo flag is global and would carry over into later tests.
        mEv_SetTitleDemo(0);
    }
}

// One line of the tool's output: prev and now are year, month, day and hour, and line keeps the
// raw text for the failure message.
struct OracleCase {
    s32 prev[4], now[4];
    std::vector<lbRTC_ymd> fish;
    std::vector<std::vector<s32>> written;  // handbill, y, m, d
    s32 marker_year, marker_idx;
    std::string line;
};

// A line has five fields parted by bars, for instance "2010 1 14 12|2010 1 15
// 6||421/2010-1-15|2010 1": previous run, now, tourney days, notices expected and the final
// marker. An empty field in the middle still counts as a part, and its loop then reads nothing.
std::vector<OracleCase> load_oracle(const std::string& path) {
    std::vector<OracleCase> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        OracleCase c;
        c.line = line;
        std::vector<std::string> parts;
        std::stringstream ss(line);
        std::string part;
        while (std::getline(ss, part, '|')) parts.push_back(part);
        // Lines of another shape are dropped here; the count of cases checked by the test shows if
        // any were lost.
        if (parts.size() != 5) continue;
        std::istringstream p0(parts[0]), p1(parts[1]), p2(parts[2]), p3(parts[3]), p4(parts[4]);
        for (s32& v : c.prev) p0 >> v;
        for (s32& v : c.now) p1 >> v;
        std::string w;
        while (p2 >> w) {
            s32 y, m, d;
            std::sscanf(w.c_str(), "%d-%d-%d", &y, &m, &d);
            c.fish.push_back({(u16)y, (u8)m, (u8)d});
        }
        while (p3 >> w) {
            s32 h, y, m, d;
            std::sscanf(w.c_str(), "%d/%d-%d-%d", &h, &y, &m, &d);
            c.written.push_back({h, y, m, d});
        }
        p4 >> c.marker_year >> c.marker_idx;
        out.push_back(c);
    }
    return out;
}

TEST_F(Notices, AutomaticNoticesMatchTheIndependentTranscription) {
    pi_test::ScratchDir dir;
    ASSERT_EQ(pi_test::run_tool("notice_oracle.py", {dir.file("cases.txt"), "4243", "2000"}), 0);
    const std::vector<OracleCase> cases = load_oracle(dir.file("cases.txt"));
    ASSERT_EQ(cases.size(), 2000u);
    s32 five = 0, with_fish = 0;
    for (const OracleCase& c : cases) {
        SCOPED_TRACE(c.line);
        SetUp();
        // This has to come after SetUp, which empties the list of days.
        notice_fake::fish_days = c.fish;
        start_and_run(at((u16)c.prev[0], (u8)c.prev[1], (u8)c.prev[2], (u8)c.prev[3]),
                      at((u16)c.now[0], (u8)c.now[1], (u8)c.now[2], (u8)c.now[3]));
        std::vector<std::vector<s32>> got;
        const s32 n = mNtc_notice_write_num();
        // The loop pairs the i-th handbill loaded with the i-th notice on the board, so the counts
        // must agree before either is indexed.
        ASSERT_EQ(n, (s32)notice_fake::handbills.size());
        for (s32 i = 0; i < n; i++) {
            const lbRTC_time& t = mNtc_board()[i].time;
            // Each notice is dated 06:00 on its own day, whatever hour the run took place.
            EXPECT_EQ(t.hour, 6);
            got.push_back({notice_fake::handbills[(size_t)i], t.year, t.month, t.day});
        }
        EXPECT_EQ(got, c.written);
        EXPECT_EQ(common_data.auto_nwrite_year, c.marker_year);
        EXPECT_EQ(common_data.auto_nwrite_idx, c.marker_idx);
        if (n == 5) five++;
        // Handbills from 578 up are the tourney notices, the ones that depend on the fake days.
        for (const auto& w : c.written) with_fish += w[0] >= 578 ? 1 : 0;
        // One mismatch is enough; going on could print thousands of similar failures.
        if (HasFailure()) break;
    }
    // The random pairs reach the five-notice limit and the tourney notices.
    EXPECT_GT(five, 50);
    EXPECT_GT(with_fish, 50);
}

TEST_F(Notices, TreasureNoticeRulesAndDraws) {
    // A villager that remembers a player of this town.
    Animal_info& a = Save_Get(animals)[4];
    a.id.npc_id = 0xE005;
    a.id.looks = 2;
    // The matching memory is the fourth of the fifth villager and those before it are cleared, so
    // it is found only if the search goes on past empty records.
    a.memory[3].player.land_id = Save_Get(land_id);
    std::memcpy(a.memory[3].player.land_name, Save_Get(land_name), LAND_NAME_LEN);
    // The draws are handed out in order, and the first decides whether there is a notice at all:
    // 0.399 passes and 0.4 does not. An item of 0 means that no burial is even tried.
    struct Case {
        const char* what;
        lbRTC_time now, last_treasure, last_run;
        std::vector<f32> draws;
        bool buried_ok;
        s32 handbill;  // -1 none
        u16 item;
    };
    const lbRTC_time none = cleared();
    const Case cases[] = {
        {"before six", at(2010, 5, 5, 5, 59), none, none, {0.0f, 0.0f, 0.0f, 0.0f}, true, -1, 0},
        {"treasure two days ago", at(2010, 5, 5, 9), at(2010, 5, 3, 9), none, {0.0f, 0.0f, 0.0f, 0.0f}, true, -1, 0},
        {"treasure three days ago", at(2010, 5, 5, 9), at(2010, 5, 2, 9), none, {0.1f, 0.1f, 0.0f, 0.0f}, true,
         496 + 6, 0x2512},
        {"board ran today", at(2010, 5, 5, 9), none, at(2010, 5, 5, 1), {0.0f, 0.0f, 0.0f, 0.0f}, true, -1, 0},
        {"draw 0.4 gives nothing", at(2010, 5, 5, 9), none, at(2010, 5, 4, 23), {0.4f}, true, -1, 0},
        {"draw just under 0.4", at(2010, 5, 5, 9), none, none, {0.399f, 0.2f, 0.0f, 0.99f}, true, 496 + 6 + 2,
         0x2512},
        {"no room to bury", at(2010, 5, 5, 9), none, none, {0.1f, 0.1f}, false, -1, 0x2512},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp would wipe the villager filled in above, so each case resets only the board, the
        // fakes and the two saved times.
        mNtc_ClearPage(mNtc_board(), mNtc_NOTICE_NUM);
        notice_fake::handbills.clear();
        notice_fake::buried.clear();
        notice_fake::treasure_ok = c.buried_ok;
        Save_Get(treasure_notice_time) = c.last_treasure;
        Save_Get(auto_notice_time) = c.last_run;
        set_now(c.now);
        {
            // The script lives in its own block, so the scripted draws end before the results are
            // checked.
            scripted_rand::Script script(c.draws);
            mNtc_check_treasure();
        }
        if (c.handbill < 0) {
            EXPECT_EQ(mNtc_notice_write_num(), 0);
            // The case with an item but no handbill is the failed burial: it was tried once, and
            // no notice may then tell of a treasure that is not there.
            EXPECT_TRUE(c.item == 0 ? notice_fake::buried.empty() : notice_fake::buried.size() == 1);
            continue;
        }
        EXPECT_EQ(notice_fake::handbills, std::vector<s32>{c.handbill});
        EXPECT_EQ(notice_fake::buried, std::vector<u16>{c.item});
        ASSERT_EQ(mNtc_notice_write_num(), 1);
        // A treasure notice carries the time of the check, not 06:00.
        EXPECT_EQ(mNtc_board()[0].time.hour, c.now.hour);
        // The saved day starts the wait for the next one: 5/2 to 5/5 is long enough, 5/3 to 5/5 is
        // not.
        EXPECT_EQ(Save_Get(treasure_notice_time).day, c.now.day);
    }
    // Without a villager that remembers the town nothing is drawn: one that
    // remembers only another town, or a free record.
    Save_Get(treasure_notice_time) = cleared();
    Save_Get(auto_notice_time) = cleared();
    set_now(at(2010, 5, 5, 9));
    // Flipping one bit gives an id that is sure to differ while the town name still matches, so
    // the id alone must rule the memory out.
    a.memory[3].player.land_id = (u16)(Save_Get(land_id) ^ 1);
    {
        scripted_rand::Script script({0.0f});
        mNtc_check_treasure();
        // A draw of 0.0 would have passed the 0.4 limit, so the count shows that the check stopped
        // before drawing, not that luck was against it.
        EXPECT_EQ(script.draws(), 0);
    }
    mNpc_ClearAnimalInfo(&a);
    scripted_rand::Script script({0.0f});
    mNtc_check_treasure();
    EXPECT_EQ(script.draws(), 0);
}

}  // namespace
