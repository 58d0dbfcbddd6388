// Snowmen: ageing and melting at the renewal, registration over a buried
// item, and the record limit.
#include "records_fixture.h"
#include "player_records/m_house_records_types.h"

#include "player_records/m_snowman.h"
#include "villagers/m_post_office.h"

namespace {

// Ties each snowman's saved record to the item code that stands for it on the field. The code is
// 0xA008 + 3 * record + stage, with three records and stages 0 to 2, so ageing raises the code by
// one and shrinks the sizes, while melting clears both code and record. The season must be 3,
// winter, for a snowman to last.
class Snowman : public RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        common_data.time.season = 3;
    }
    static Snowman_info& rec(s32 i) { return Save_Get(snowman)[i]; }
};

TEST_F(Snowman, AgesByFourFifthsADayAndMeltsAtStageThree) {
    rec(1) = {1, 100, 200, 0};  // head 100, body 200
    // Record 1 at stage 0: 0xA008 + 3 * 1 + 0 = 0xA00B.
    u16 unit = 0xA008 + 3;
    const struct {
        s32 days;
        u16 item;
        // Each day keeps four fifths: body 200, 160, 128 and head 100, 80, 64. On the third day
        // the stage reaches 3, so the sizes become 0 instead of shrinking again.
        u8 body, head;
    } steps[] = {{1, 0xA00C, 160, 80}, {1, 0xA00D, 128, 64}, {1, 0, 0, 0}};
    for (const auto& s : steps) {
        EXPECT_EQ(mSN_MeltSnowman(&unit, s.days), 1);
        EXPECT_EQ(unit, s.item);
        EXPECT_EQ(rec(1).body_size, s.body);
        EXPECT_EQ(rec(1).head_size, s.head);
    }
    EXPECT_EQ(rec(1).exists, 0);
}

TEST_F(Snowman, RenewalCasesThatRemoveOrAgeOnce) {
    // A stage-1 snowman after two days reaches 3 and goes.
    rec(0) = {1, 160, 80, 2};
    u16 unit = 0xA009;
    EXPECT_EQ(mSN_MeltSnowman(&unit, 2), 1);
    EXPECT_EQ(unit, 0);
    EXPECT_EQ(rec(0).exists, 0);
    // Outside winter it goes at once.
    rec(2) = {1, 200, 100, 0};
    unit = 0xA00E;
    // In winter one day would only turn 0xA00E into 0xA00F.
    common_data.time.season = 2;
    mSN_MeltSnowman(&unit, 1);
    EXPECT_EQ(unit, 0);
    EXPECT_EQ(rec(2).exists, 0);
    // A negative day count clears the made-time and ages one day.
    common_data.time.season = 3;
    // Filled with a non-zero byte so that the clearing can be seen.
    std::memset(Save_Get(snowman_born_time), 7, 4);
    rec(2) = {1, 100, 200, 0};
    unit = 0xA00E;
    mSN_MeltSnowman(&unit, -5);
    EXPECT_EQ(unit, 0xA00F);
    EXPECT_EQ(rec(2).body_size, 160);
    for (u8 b : Save_Get(snowman_born_time)) EXPECT_EQ(b, 0);
    // Other items are no snowman.
    u16 other = 0xA007;
    EXPECT_EQ(mSN_MeltSnowman(&other, 1), 0);
    EXPECT_EQ(mSN_ClearSnowman(&other), 0);
    // 0xA007 and 0xA011 lie just outside the nine snowman codes, 0xA008 to 0xA010.
    other = 0xA011;
    EXPECT_EQ(mSN_ClearSnowman(&other), 0);
    EXPECT_EQ(other, 0xA011);
    u16 last = 0xA010;
    rec(2).exists = 1;
    EXPECT_EQ(mSN_ClearSnowman(&last), 1);
    EXPECT_EQ(last, 0);
    EXPECT_EQ(rec(2).exists, 0);
}

TEST_F(Snowman, AFourthSnowmanIsNotRegistered) {
    // Head sizes 100, 101 and 102 differ from each other and from the newcomer's 255, so any
    // overwritten record would show.
    for (s32 i = 0; i < 3; i++) rec(i) = {1, static_cast<u8>(100 + i), 50, 1};
    const mSN_regist_t fourth = {1, 255, 200, 0, {100.0f, 0.0f, 100.0f}};
    mSN_regist_snowman_society(&fourth);
    for (s32 i = 0; i < 3; i++) EXPECT_EQ(rec(i).head_size, 100 + i);
}

TEST_F(Snowman, FreeRecordsAndTheMessageDraw) {
    EXPECT_EQ(mSN_get_free_space(), 0);
    rec(0).exists = 1;
    rec(2).exists = 1;
    // The result is the index of the first free record, or -1 when all three are taken.
    EXPECT_EQ(mSN_get_free_space(), 1);
    rec(1).exists = 1;
    EXPECT_EQ(mSN_get_free_space(), -1);
    {
        // The block ends this script before the next one starts. The draws fit a pick among three:
        // 0.999 * 3 gives 2 and 0.34 * 3 = 1.02 gives 1.
        scripted_rand::Script rand{0.999f};
        mSN_snowman_init();
    }
    EXPECT_EQ(common_data.snowman_msg, 2);
    EXPECT_EQ(mSN_get_free_space(), 0) << "a new town has no snowman";
    scripted_rand::Script rand{0.34f};
    mSN_decide_msg();
    EXPECT_EQ(common_data.snowman_msg, 1);
}

}  // namespace
