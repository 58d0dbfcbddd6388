// The debug checks over the town save data and their error list.
#include "save/m_save_check.h"

#include "disc_data.h"

#include "frame/m_common_data.h"
#include "services/m_debug.h"
#include "field/m_field_info.h"
#include "field/m_field_make.h"
#include "frame/data_objects.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

// The notice board's count of written notices, as these tests set it (the
// real count while it is negative).
s32 g_test_notices = -1;
extern "C" s32 __real__Z21mNtc_notice_write_numv(void);
// The linker's wrap option sends calls for mNtc_notice_write_num here, and the __real_ name
// reaches the built function. Both symbols spell out the mangled name, so a change of name or
// parameters in the function would leave this wrapper unconnected.
extern "C" s32 __wrap__Z21mNtc_notice_write_numv(void) {
    return g_test_notices >= 0 ? g_test_notices : __real__Z21mNtc_notice_write_numv();
}

namespace {

using Entry = std::pair<s32, s32>;

// Collects the occupied places of the error list in array order and skips the free ones. The
// expected lists are compared as ordered vectors, so they must give the entries in the order the
// checks add them.
std::vector<Entry> entries() {
    std::vector<Entry> out;
    for (const mFRm_err_info_t& e : l_mfrm_err_info) {
        if (e.slot != mFRm_SLOT_FREE) out.emplace_back(e.slot, e.code);
    }
    return out;
}

class SaveCheck : public testing::Test {
protected:
    void SetUp() override {
        saved_zuru_ = zurumode_flag;
        common_data_init();
        // The checks run in mode 2 and scene 7 together. With scene 6 or mode 1 the list stays
        // empty, and a test expecting no failures would pass without testing anything.
        zurumode_flag = 2;
        Save_Set(scene_no, 7);
        // A town that passes every check: turnip prices, a town fruit and
        // every block kind the map needs.
        for (u32 k = 0; k < 7; k++) put16(140232 + k * 2, 100);
        put16(140700, 0x2800);
        // Sixteen masks of one bit, one for each block kind the map check looks for. They are
        // matched below against mRF_Type2BlockInfo.
        static const u32 perfect[16] = {1,       2,       4,        8,        16,       32,         512,        16384,
                                        32768,   0x10000, 0x20000,  0x80000,  0x100000, 0x200000,   0x40000000, 0x80000000};
        // A combination table of one entry per block type, the town's
        // words naming one type for each kind.
        std::memcpy(keep_table_, data_combi_table, sizeof keep_table_);
        std::memcpy(keep_number_, data_combi_table_number, sizeof keep_number_);
        u8 table[108 * 6] = {};
        // A table row is 6 bytes and its byte 4 names the block type, so row 5 has the value 5 at
        // byte 34. Row number and type are then the same, and a combination word in the save can
        // be written directly as a type.
        for (u8 type = 0; type < 108; type++) table[type * 6 + 4] = type;
        pi_test::put_disc_object(data_combi_table, table, sizeof table);
        // The count is stored high byte first, as 108, and has to agree with the number of rows
        // put in the table above.
        const u8 number[4] = {0, 0, 0, 108};
        pi_test::put_disc_object(data_combi_table_number, number, 4);
        // For each mask the first type carrying that bit is written as the next 16-bit combination
        // word. The slot moves on when a type is found, so the words lie without gaps from
        // SAVE_COMBI_OFFSET.
        u32 slot = 0;
        for (u32 bit : perfect) {
            for (u16 type = 0; type < 108; type++) {
                if (mRF_Type2BlockInfo(type) & bit) {
                    put16(SAVE_COMBI_OFFSET + slot++ * 2, type);
                    break;
                }
            }
        }
        mFRm_clear_err_info();
    }
    // The put helpers write at byte offsets of the save image without a range check. The wider
    // ones use memcpy, which keeps the host's byte order and works at offsets that are not
    // aligned. They are static so that the captureless lambdas of the case table can call them.
    static void put8(u32 o, u8 v) { common_data.save.image[o] = v; }
    static void put16(u32 o, u16 v) { std::memcpy(&common_data.save.image[o], &v, 2); }
    static void put32(u32 o, s32 v) { std::memcpy(&common_data.save.image[o], &v, 4); }
    static void fill(u32 o, u32 n, u8 v) { std::memset(&common_data.save.image[o], v, n); }
    // Notice n of the board: 96 characters of one byte, written on 1 June of the year.
    static void put_notice(u32 n, u16 year, u8 character) {
        // A notice takes 118 bytes: the text at 0, six time bytes at 110 and the year at 116.
        // Notice 1 therefore starts at 40118 and has its year at 40234. Bytes 96 to 109 keep what
        // they held.
        const u32 o = 40000 + n * 118;
        fill(o, 96, character);
        const u8 time[6] = {0, 30, 12, 1, 3, 6};
        std::memcpy(&common_data.save.image[o + 110], time, 6);
        put16(o + 116, year);
    }
    void TearDown() override {
        // The two disc tables and the debug mode are globals outside the save, so they must be put
        // back or later tests in the same program would see the substitute map tables.
        std::memcpy(data_combi_table, keep_table_, sizeof keep_table_);
        std::memcpy(data_combi_table_number, keep_number_, sizeof keep_number_);
        zurumode_flag = saved_zuru_;
        mFRm_clear_err_info();
    }
    // Runs the checks on an empty list. Without the clear, entries of the previous run would
    // remain and a full list would take no new ones.
    std::vector<Entry> check() {
        mFRm_clear_err_info();
        mFRm_save_data_check();
        return entries();
    }
    s32 saved_zuru_ = 0;
    u8 keep_table_[sizeof data_combi_table];
    u8 keep_number_[4];
};

constexpr u32 kHome0 = SAVE_HOMES_OFFSET;
constexpr u32 kPlayer0 = SAVE_PRIVATE_OFFSET;

TEST_F(SaveCheck, FailuresAreListedWithTheirSlotAndCode) {
    g_test_notices = 0;
    ASSERT_EQ(check(), std::vector<Entry>{}) << "the fixture town passes";
    struct Case {
        const char* what;
        // A plain function pointer: the lambdas capture nothing and reach the save through the
        // static helpers. Each one breaks a single rule or stays just inside it. The order table
        // 7, 6, down to 0 passes because each value occurs once, while 0 to 6 followed by another
        // 6 gives code 245.
        void (*damage)();
        std::vector<Entry> want;
    } cases[] = {
        {"cleared time", [] { fill(kHome0 + 8672, 8, 0xFF); }, {}},
        {"cleared time but a year", [] { fill(kHome0 + 8672, 8, 0xFF); put16(kHome0 + 8672 + 6, 2005); }, {{0, 379}}},
        {"date of 2000 passes the date rule", [] { put16(kHome0 + 24, 2000); put8(kHome0 + 26, 1); put8(kHome0 + 27, 1); }, {}},
        {"bridge date of 2100 fails the strict rule",
         [] { put16(143364, 2100); put8(143366, 1); put8(143367, 1); }, {{3, 97}, {3, 265}}},
        {"house size 6", [] { put8(kHome0 + 38, 6); }, {{0, 880}, {2, 232}}},
        {"order table with a double", [] { for (u8 k = 0; k < 8; k++) put8(kPlayer0 + 8896 + k, k < 7 ? k : 6); }, {{3, 245}}},
        {"order table with an 8", [] { put8(kPlayer0 + 8896, 8); }, {{3, 245}}},
        {"order table 0-7", [] { for (u8 k = 0; k < 8; k++) put8(kPlayer0 + 8896 + k, static_cast<u8>(7 - k)); }, {}},
        {"museum second array", [] { put8(143293, 0x06); }, {{2, 306}, {2, 322}}},
        {"fishing records stop at the first bad one",
         [] { put32(147844 + 24, -1); put32(147844 + 28 + 24, -1); }, {{3, 313}}},
        {"banned pocket item", [] { put16(kPlayer0 + 100, 0x2224); }, {{5, 147}}},
        {"pocket item of another kind", [] { put16(kPlayer0 + 102, 0x4001); }, {{5, 116}, {5, 147}}},
        {"mailbox paper", [] { put8(kPlayer0 + 2220 + 41, 64); }, {{5, 701}}},
        {"weather nibble", [] { put8(142105, 0x40); }, {{2, 90}, {4, 130}}},
        {"snowman record ends the outdoor slot", [] { put8(142076, 2); put8(142105, 0x40); }, {{2, 90}, {4, 168}}},
        {"a written notice of 2005 with plain text passes", [] { g_test_notices = 1; put_notice(0, 2005, 'a'); }, {}},
        {"a notice written in 2000 fails the saved-time check",
         [] { g_test_notices = 2; put_notice(0, 2005, 'a'); put_notice(1, 2000, 'a'); }, {{4, 79}}},
        {"a notice of 2100", [] { g_test_notices = 1; put_notice(0, 2100, 'a'); }, {{4, 79}}},
        {"a written notice with a cleared time", [] { g_test_notices = 1; put_notice(0, 2005, 'a'); fill(40000 + 110, 8, 0xFF); }, {{4, 79}}},
        {"a notice text with a text escape ends the slot",
         [] { g_test_notices = 1; put_notice(0, 2005, 'a'); put8(40000 + 95, 127); put8(142105, 0x40); }, {{2, 90}, {4, 92}}},
        {"a notice past the written ones is not read", [] { g_test_notices = 1; put_notice(0, 2005, 'a'); put_notice(1, 2000, 127); }, {}},
        {"map without every block kind", [] { put16(SAVE_COMBI_OFFSET, 0); std::memset(&common_data.save.image[SAVE_COMBI_OFFSET], 0, 140); }, {{2, 451}}},
    };
    for (const Case& c : cases) {
        // The whole save is copied before the damage and put back afterwards, so that faults do
        // not add up from case to case. The notice count lies outside the save and is reset
        // separately.
        const Save_t keep = common_data.save;
        c.damage();
        EXPECT_EQ(check(), c.want) << c.what;
        common_data.save = keep;
        g_test_notices = 0;
    }
    g_test_notices = -1;
}

// Twelve animal records, 1664 bytes apart, get the same bad byte. The list takes ten equal
// entries, which shows that duplicates are not merged, and the last two failures are dropped.
TEST_F(SaveCheck, TheListHoldsTenAndFreezes) {
    for (u32 i = 0; i < 12; i++) put8(SAVE_ANIMALS_OFFSET + i * 1664 + 11, 7);
    const std::vector<Entry> first = check();
    ASSERT_EQ(first.size(), 10u);
    for (const Entry& e : first) EXPECT_EQ(e, Entry(0, 1214));
    // Later frames add nothing, even with new faults.
    put16(140700, 0);
    // The check is called directly here, because check() would empty the list first. The fruit of
    // 0 set above would give entry {0, 288} if there were room for it.
    mFRm_save_data_check();
    EXPECT_EQ(entries(), first);
    EXPECT_EQ(mFRm_get_errInfoNum(l_mfrm_err_info, mFRm_ERR_NUM), 10);
    EXPECT_EQ(mFRm_get_free_errInfo(l_mfrm_err_info, mFRm_ERR_NUM), nullptr);
}

TEST_F(SaveCheck, RunsOnlyOnTheTownFieldInDebugMode) {
    g_test_notices = 0;
    // The missing fruit stays in place for all three runs. An empty list in the first two
    // therefore means that the checks were skipped, and the third run shows that the same town
    // does fail.
    put16(140700, 0);
    Save_Set(scene_no, 6);
    EXPECT_EQ(check(), std::vector<Entry>{});
    Save_Set(scene_no, 7);
    zurumode_flag = 1;
    EXPECT_EQ(check(), std::vector<Entry>{});
    zurumode_flag = 2;
    EXPECT_EQ(check(), (std::vector<Entry>{{0, 288}}));
    g_test_notices = -1;
}

}  // namespace
