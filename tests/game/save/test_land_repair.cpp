// The mends a town read from a card goes through, on records built here:
// the diary keeps every page the game's editor can write (its exchange
// key's characters, Korean pairs, the 9-bit form's pictographs) and loses
// only the text-command bytes no stored text may hold; the bytes after its
// last page are cleared; the bridge record keeps what the chief and the
// town write and is cleared where no game wrote it; each of the town's
// eight designs has its palette held to the sixteen.
#include "save/m_land_repair.h"

#include "camera_events/m_event_records_types.h"
#include "frame/m_common_data.h"
#include "message/m_txt.h"
#include "submenu/m_diary_ovl.h"
#include "submenu/m_editor_ovl.h"
#include "submenu/m_needlework.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<u8>;

// A diary record as the game clears it: every page 992 spaces, the rest 0.
Bytes cleared_diary() {
    Bytes d(mDI_SAVE_SIZE, 0);
    for (s32 p = 0; p < 4; p++) {
        for (s32 m = 0; m < 12; m++) mDi_init_diary(d.data() + mDI_entry_offset(p, m));
    }
    return d;
}

// A page's text in the form the game stores it (8-bit, or 9-bit when a
// code needs it), from its 16-bit codes, the rest spaces.
Bytes stored_page(const std::vector<u16>& codes) {
    std::vector<u16> text(mDI_TEXT_LEN, mFont_SPACE);
    std::copy(codes.begin(), codes.end(), text.begin());
    Bytes page(mDI_ENTRY_SIZE, 0);
    std::memset(page.data(), mFont_SPACE, mDI_TEXT_LEN);
    EXPECT_GE(mTxt_conv_9or8bit(text.data(), page.data(), mDI_TEXT_LEN, mDI_ENTRY_SIZE), 0);
    return page;
}

// The codes the game's editor puts on a page through its exchange key: every
// code it exchanges, and every code it exchanges to.
std::vector<u16> exchange_codes() {
    std::set<u16> codes;
    for (u16 c = 0; c < 256; c++) {
        if (mED_ornament(c) == c) continue;
        codes.insert(c);
        codes.insert(mED_ornament(c));
    }
    return {codes.begin(), codes.end()};
}

std::string mend_said(Bytes& diary, s32* mended) {
    testing::internal::CaptureStderr();
    *mended = mFRm_RepairDiary(diary.data());
    return testing::internal::GetCapturedStderr();
}

}  // namespace

TEST(LandRepair, DiaryPagesTheGameWritesLoadByteForByte) {
    const std::vector<u16> exchanged = exchange_codes();
    ASSERT_GT(exchanged.size(), 100u) << "the exchange key's table";
    // A Korean pair: a lead byte, then a second byte of 206 or more.
    const std::vector<u16> korean = {0x86, 206, 0x91, 255, 0x8F, 230, 32, 0x00, 220, 205, 0x96, 206};
    std::vector<u16> pictographs = {256, 287, 270, 65, 205, 231};
    struct Case {
        const char* what;
        s32 player, month;
        std::vector<u16> codes;
    } cases[] = {
        {"voiced and small characters after plain ones", 0, 0, {32, 231, 40, 206, 63, 251}},
        {"every code of the exchange key", 1, 5, exchanged},
        {"a Korean page", 2, 11, korean},
        {"the 9-bit form with pictographs", 3, 11, pictographs},
        {"the last page's last character", 3, 11, std::vector<u16>(mDI_TEXT_LEN, 251)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes diary = cleared_diary();
        const Bytes page = stored_page(c.codes);
        std::memcpy(diary.data() + mDI_entry_offset(c.player, c.month), page.data(), page.size());
        const Bytes before = diary;
        s32 mended = -1;
        EXPECT_EQ(mend_said(diary, &mended), "");
        EXPECT_EQ(mended, 0);
        EXPECT_TRUE(diary == before) << "the record changed";
    }
}

// Only the text-command bytes change, in either form, each to a space; the
// rest of its page, the 9-bit form's high bits and the other pages stay.
TEST(LandRepair, DiaryTextCommandBytesBecomeSpacesAndNothingElse) {
    struct Case {
        const char* what;
        s32 player, month;
        std::vector<u16> codes;
        std::vector<s32> command_at;  // characters that are 127 or 128
    } cases[] = {
        {"an 8-bit page", 0, 0, {65, 127, 231, 128, 206, 205, 127}, {1, 3, 6}},
        {"a 9-bit page", 1, 3, {256, 127, 0x17F, 128, 0x180, 251, 287}, {1, 3}},
        {"the last page's last characters", 3, 11, std::vector<u16>(mDI_TEXT_LEN, 128), {}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.command_at.empty()) {
            for (s32 i = 0; i < mDI_TEXT_LEN; i++) c.command_at.push_back(i);
        }
        Bytes diary = cleared_diary();
        std::memcpy(diary.data() + mDI_entry_offset(0, 1), stored_page({66, 231}).data(), mDI_ENTRY_SIZE);
        const u32 at = mDI_entry_offset(c.player, c.month);
        const Bytes page = stored_page(c.codes);
        std::memcpy(diary.data() + at, page.data(), page.size());
        std::vector<u16> want(mDI_TEXT_LEN, mFont_SPACE);
        std::copy(c.codes.begin(), c.codes.end(), want.begin());
        for (s32 i : c.command_at) want[i] = mFont_SPACE;
        Bytes expected = diary;
        s32 mended = -1;
        const std::string said = mend_said(diary, &mended);
        EXPECT_EQ(mended, 1);
        EXPECT_NE(said.find("diary pages with text-command bytes"), std::string::npos) << said;
        EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
        std::vector<u16> got(mDI_TEXT_LEN);
        mTxt_conv_16bit(diary.data() + at, got.data(), mDI_TEXT_LEN);
        EXPECT_EQ(got, want);
        // Outside the mended characters' bytes the record is as it was.
        s32 differing = 0;
        for (size_t i = 0; i < diary.size(); i++) differing += diary[i] != expected[i];
        EXPECT_EQ(differing, static_cast<s32>(c.command_at.size()));
    }
}

// The record holds nothing after its last page: bytes there are cleared,
// to the record's last byte, and named once; the last page is left.
TEST(LandRepair, DiaryBytesAfterTheLastPageAreCleared) {
    const u32 end = mDI_entry_offset(3, 11) + mDI_ENTRY_SIZE;
    ASSERT_LT(end, static_cast<u32>(mDI_SAVE_SIZE));
    for (const u32 at : {end, static_cast<u32>(mDI_SAVE_SIZE) - 1}) {
        SCOPED_TRACE(at);
        Bytes diary = cleared_diary();
        diary[end - 1] = 231;  // the last page's last spare byte
        diary[at] = 0x5A;
        Bytes want = diary;
        want[at] = 0;
        s32 mended = -1;
        const std::string said = mend_said(diary, &mended);
        EXPECT_EQ(mended, 1);
        EXPECT_TRUE(diary == want);
        EXPECT_NE(said.find("after its last page"), std::string::npos) << said;
        EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
    }
}

namespace {

constexpr u16 kBridge = 0x584B, kBridge2 = 0x584C;

class LandRepairTown : public testing::Test {
protected:
    void SetUp() override { std::memset(&common_data.save.save, 0, sizeof(common_data.save.save)); }
    void TearDown() override { std::memset(&common_data.save.save, 0, sizeof(common_data.save.save)); }
    Save& save() { return common_data.save.save; }
    mEv_bridge& bridge() { return save_field(save().added_bridge); }
    s32 repair(std::string* said) {
        testing::internal::CaptureStderr();
        const s32 n = mFRm_RepairLand(&save());
        *said = testing::internal::GetCapturedStderr();
        return n;
    }
};

}  // namespace

TEST_F(LandRepairTown, BridgeRecordsTheGameWritesStayAndOthersAreCleared) {
    struct Case {
        const char* what;
        mEv_bridge record;
        s32 item_block_x, item_block_z;  // where a bridge item stands (0: none)
        u16 item;
        bool kept;
    } cases[] = {
        {"none booked", {0, 0, 0, 0, 0, 0, 0}, 0, 0, 0, true},
        {"booked in the first block for the first day", {1, 1, 2, 0, 2001, 1, 1}, 0, 0, 0, true},
        {"booked in the last block for 2100-01-01", {5, 6, 2, 0, 2100, 1, 1}, 0, 0, 0, true},
        {"booked for 29 February of a leap year", {3, 2, 2, 0, 2024, 2, 29}, 0, 0, 0, true},
        {"booked for 31 December", {3, 2, 2, 0, 2099, 12, 31}, 0, 0, 0, true},
        {"built, its item on the block", {4, 2, 3, 0, 2026, 11, 2}, 4, 2, kBridge, true},
        {"built, the other diagonal's item", {5, 6, 1, 0, 2026, 11, 2}, 5, 6, kBridge2, true},
        {"all 0xFF", {255, 255, 255, 255, 0xFFFF, 255, 255}, 0, 0, 0, false},
        {"booked in block 0,1", {0, 1, 2, 0, 2026, 11, 2}, 0, 0, 0, false},
        {"booked in block 6,1", {6, 1, 2, 0, 2026, 11, 2}, 0, 0, 0, false},
        {"booked in block 1,0", {1, 0, 2, 0, 2026, 11, 2}, 0, 0, 0, false},
        {"booked in block 1,7", {1, 7, 2, 0, 2026, 11, 2}, 0, 0, 0, false},
        {"built in block 6,6", {6, 6, 1, 0, 2026, 11, 2}, 0, 0, 0, false},
        {"booked for month 13", {3, 2, 2, 0, 2026, 13, 1}, 0, 0, 0, false},
        {"booked for month 0", {3, 2, 2, 0, 2026, 0, 1}, 0, 0, 0, false},
        {"booked for day 0", {3, 2, 2, 0, 2026, 11, 0}, 0, 0, 0, false},
        {"booked for 31 April", {3, 2, 2, 0, 2026, 4, 31}, 0, 0, 0, false},
        {"booked for 29 February of a common year", {3, 2, 2, 0, 2026, 2, 29}, 0, 0, 0, false},
        {"booked for 2000", {3, 2, 2, 0, 2000, 12, 31}, 0, 0, 0, false},
        {"booked for 2101", {3, 2, 2, 0, 2101, 1, 1}, 0, 0, 0, false},
        {"booked for year 0xFFFF, month 13, day 0", {3, 2, 2, 0, 0xFFFF, 13, 0}, 0, 0, 0, false},
        {"built, no bridge on its block", {5, 6, 1, 0, 2026, 11, 2}, 0, 0, 0, false},
        {"built, the bridge on another block", {4, 2, 3, 0, 2026, 11, 2}, 4, 3, kBridge, false},
        {"built, another item on its block", {4, 2, 1, 0, 2026, 11, 2}, 4, 2, 0x584A, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        bridge() = c.record;
        if (c.item != 0) save().fg[(c.item_block_z - 1) * 5 + (c.item_block_x - 1)][255] = c.item;
        std::string said;
        const s32 n = repair(&said);
        const mEv_bridge want = c.kept ? c.record : mEv_bridge{};
        EXPECT_EQ(std::memcmp(&bridge(), &want, sizeof want), 0);
        EXPECT_EQ(n, c.kept ? 0 : 1);
        if (c.kept) {
            EXPECT_EQ(said, "");
        } else {
            EXPECT_NE(said.find("a bridge record"), std::string::npos) << said;
            EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
        }
    }
}

// Each of the town's eight designs is held to the sixteen palettes, the
// first and the last alike; a palette of the sixteen stays.
TEST_F(LandRepairTown, EveryOneOfTheTownsDesignsHasItsPaletteMended) {
    Original_data* town = reinterpret_cast<Original_data*>(reinterpret_cast<u8*>(&save()) + SAVE_TOWN_DESIGN_OFFSET);
    for (s32 k = 0; k < mNW_ORIGINAL_NUM; k++) {
        SCOPED_TRACE(k);
        SetUp();
        for (s32 i = 0; i < mNW_ORIGINAL_NUM; i++) town[i].palette = 15;
        town[k].palette = static_cast<u8>(0x10 + k);
        std::string said;
        EXPECT_EQ(repair(&said), 1);
        EXPECT_NE(said.find("design palettes"), std::string::npos) << said;
        for (s32 i = 0; i < mNW_ORIGINAL_NUM; i++) EXPECT_EQ(town[i].palette, i == k ? k : 15) << i;
    }
    // What follows the eighth design is no design: the byte where a ninth
    // one's palette would lie is left as it is.
    SetUp();
    for (s32 i = 0; i < mNW_ORIGINAL_NUM; i++) town[i].palette = 15;
    u8* after = reinterpret_cast<u8*>(&town[mNW_ORIGINAL_NUM]) + offsetof(Original_data, palette);
    *after = 0x1F;
    std::string said;
    EXPECT_EQ(repair(&said), 0) << said;
    EXPECT_EQ(*after, 0x1F);
}
