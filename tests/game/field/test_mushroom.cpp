// Mushrooms through clock runs: placed once a morning, one removed per
// quarter hour, the player's block column and row spared, and the packed
// time in the save.
#include "field_builder.h"
#include "frame/m_common_data.h"
#include "field/m_mushroom.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using terrain_test::FieldBuilder;

// The save image, event list and clock are globals shared by the whole test program, so SetUp
// writes the conditions mushrooms need (scene 7, event 47 at status 1) and TearDown clears them
// again. Tests move time only by writing the clock and then calling the mushroom code, which
// compares it with the time kept in the save.
class Mushrooms : public ::testing::Test {
protected:
    void SetUp() override {
        field = std::make_unique<FieldBuilder>(7, 10);
        Save_Get(scene_no) = 7;
        common_data.event.today_count = 1;
        common_data.event.today[0].type = 47;
        common_data.event.today[0].status = 1;
        // Every saved block: a tree that can carry mushrooms, and trees on
        // unit column 15 and row 15 that cannot.
        for (s32 i = 0; i < 30; i++) {
            // Units are indexed row * 16 + column, so this tree is unit 85.
            Save_Get(fg)[i][5 * 16 + 5] = 0x0804;
            Save_Get(fg)[i][3 * 16 + 15] = 0x0804;
            Save_Get(fg)[i][15 * 16 + 3] = 0x0804;
        }
    }
    void TearDown() override {
        field.reset();
        std::memset(common_data.save.image, 0, COMMON_DATA_SAVE_IMAGE_SIZE);
        common_data.event.today_count = 0;
        common_data.event.today[0] = {};
        common_data.time.now_time = {};
    }
    // The clock fields run second, minute, hour, day, weekday, month, year; the weekday stays 0
    // whatever the date.
    static void at(u16 year, u8 month, u8 day, u8 hour, u8 min) {
        common_data.time.now_time = {0, min, hour, day, 0, month, year};
    }
    // Blocks count from 1, and 0 matches any column or row: (3, 0) counts all of column 3, (0, 0)
    // the whole town.
    static s32 mushrooms(s32 bx = 0, s32 bz = 0) {
        s32 n = 0;
        for (s32 z = 1; z <= 6; z++)
            for (s32 x = 1; x <= 5; x++)
                if ((bx == 0 || x == bx) && (bz == 0 || z == bz))
                    for (s32 u = 0; u < 256; u++) n += Save_Get(fg)[(z - 1) * 5 + x - 1][u] == 0x2805;
        return n;
    }
    // A block is 640 wide and a unit 40, so the offset of 100 falls in unit 2, well clear of the
    // block's edges.
    static xyz_t in_block(s32 bx, s32 bz) { return {bx * 640.0f + 100.0f, 0.0f, bz * 640.0f + 100.0f}; }
    std::unique_ptr<FieldBuilder> field;
};

TEST_F(Mushrooms, PlacedOnceAMorningAndTakenAwayByTheQuarter) {
    at(2026, 10, 5, 8, 20);
    mMsr_SetMushroom(in_block(3, 4));
    EXPECT_EQ(mushrooms(), 4);
    EXPECT_EQ(mushrooms(3, 0), 0) << "never in the player's block column";
    EXPECT_EQ(mushrooms(0, 4), 0) << "never in the player's block row";
    // Minutes run from 8:21 to 9:19 and cross 8:30, 8:45, 9:00 and 9:15, one removal for each of
    // the four mushrooms.
    for (u8 m = 21; m < 80; m++) {
        at(2026, 10, 5, (u8)(8 + m / 60), (u8)(m % 60));
        mMsr_SetMushroom(in_block(3, 4));
        if (m == 44) { EXPECT_EQ(mushrooms(), 3) << "8:30 took one"; }
    }
    EXPECT_EQ(mushrooms(), 0) << "an hour later all four are gone, none placed again at 9:19";

    // The next morning: the first step of the day sets the new-day flag,
    // so 9:05 still brings one.
    at(2026, 10, 6, 7, 0);
    mMsr_SetMushroom(in_block(3, 4));
    at(2026, 10, 6, 9, 5);
    mMsr_SetMushroom(in_block(1, 1));
    EXPECT_EQ(mushrooms(), 1);
    EXPECT_EQ(mushrooms(1, 0) + mushrooms(0, 1), 0);
}

TEST_F(Mushrooms, NothingOutsideTheSeasonTownOrMorning) {
    // Each row departs in one respect from a morning that would bring mushrooms: event status,
    // scene, field id, then a time just past either end.
    struct Case {
        s32 scene;
        u16 field_id;
        u8 status;
        u8 hour, min;
    } cases[] = {{7, 0, 0, 8, 0}, {8, 0, 1, 8, 0}, {7, 0x1000, 1, 8, 0}, {7, 0, 1, 9, 15}, {7, 0, 1, 7, 59}};
    for (const Case& c : cases) {
        // Without this, a time stored by an earlier case could be the reason a later one places
        // nothing.
        std::memset(Save_Get(mushroom_time), 0, 5);
        Save_Get(scene_no) = c.scene;
        field->id(c.field_id);
        common_data.event.today[0].status = c.status;
        at(2026, 10, 5, c.hour, c.min);
        mMsr_SetMushroom(in_block(3, 4));
        EXPECT_EQ(mushrooms(), 0) << c.scene << " " << c.hour << ":" << int(c.min);
    }
}

// Three hours off: twelve removed at start, from any block.
TEST_F(Mushrooms, StartRemovesWhatWentWhileOff) {
    for (s32 i = 0; i < 15; i++) Save_Get(fg)[i * 2][100 + i] = 0x2805;
    // Unit 100 is row 6, column 4 (6 * 16 + 4), hence bit 4 of row word 6.
    Save_Get(deposit)[0][6] |= 1 << 4;  // the one at unit 100 of block 0 is buried
    const lbRTC_time then = {0, 40, 7, 5, 0, 10, 2026};
    mMsr_Rtc2MushTime(Save_Get(mushroom_time), &then);
    // From 7:40 to 10:40 twelve quarters pass, which leaves 3 of the 15 mushrooms.
    at(2026, 10, 5, 10, 40);
    mMsr_FirstClearMushroom();
    EXPECT_EQ(mushrooms(), 3);
    EXPECT_EQ(Save_Get(fg)[0][100], 0x2805) << "a buried mushroom stays";
}

TEST_F(Mushrooms, PackedTimeKeepsItsUnusedBits) {
    u8* p = Save_Get(mushroom_time);
    // The high bits are set beforehand to show that packing merges the day, hour and quarter into
    // their bytes instead of overwriting them.
    p[2] = 0xE0;
    p[3] = 0xA0;
    p[4] = 0xF0;
    const lbRTC_time t = {30, 47, 21, 17, 0, 11, 2027};
    mMsr_Rtc2MushTime(p, &t);
    EXPECT_EQ(p[0], 2027 & 0xFF);
    EXPECT_EQ(p[1], (2027 >> 8) | (11 << 4));
    EXPECT_EQ(p[2], 0xE0 | 17);
    EXPECT_EQ(p[3], 0xA0 | 21);
    // Minutes are kept as a quarter, 47 / 15 = 3, so they come back as 45 and the seconds as 0.
    EXPECT_EQ(p[4], 0xF0 | 3);
    lbRTC_time back;
    mMsr_Mushtime2Rtc(&back, p);
    EXPECT_EQ(back.year, 2027);
    EXPECT_EQ(back.month, 11);
    EXPECT_EQ(back.day, 17);
    EXPECT_EQ(back.hour, 21);
    EXPECT_EQ(back.min, 45);
    EXPECT_EQ(back.sec, 0);
}

}  // namespace
