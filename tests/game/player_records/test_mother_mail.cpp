// Letters from mother over days of starts, the moved villager's letter and
// the list of visited towns.
#include "letter_log.h"
#include "records_fixture.h"

#include "player_records/m_house_records.h"
#include "villagers/m_mail.h"
#include "villagers/m_post_office.h"

#include <map>
#include <set>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

// Simulates daily starts of the game and checks which letters mother sends, then covers the moved
// villager's letter and the list of visited towns. The record holds the day of the last start and
// a bit field of letters already sent. mPr_SendMailFromMother compares that day with the clock,
// chooses at most one letter a day, and marks both. Bytes 0 to 6 of the bits are the everyday
// pool, the monthly letters begin at byte 7, and byte 10 holds August's bit 1 and the first
// letter's bit 2. The first start on an empty record only notes the date.
void mPr_ClearMotherMailInfo(u8* record);
void mPr_SendMailFromMother(void);
s32 mPr_GetMotherMailMonthlyNotSendNum(const u8* bits, s32 month);
s32 mPr_GetMotherMailNormalNotSendNum(const u8* bits);
void mPr_SendForeingerAnimalMail(Private_info* priv);
void mPr_SetNewMap(Private_map_info* map, s32 count);
void mPr_RenewalMapInfo(Private_map_info* map, s32 count, const u8* land_info);
void mMl_clear_mail_box(Mail* mail, s32 count);
void mPO_post_office_init(void);

namespace {

class MotherMail : public RecordsTest {
protected:
    // The home gets Ann's personal id so that letters addressed to her have a mailbox to land in,
    // and the post office is emptied before any test relies on its count.
    void SetUp() override {
        RecordsTest::SetUp();
        Private_info& p = resident(0, "Ann   ", 0xF000);
        p.birthday = {0, 7, 7};
        Save_Get(homes)[0].personal_id = p.personal_id;
        common_data.now_private = &p;
        mPo_init();
        // Leaves the record empty, with 0xFFFF as its year, which is how a player who has never
        // started is recognised.
        mPr_ClearMotherMailInfo(reinterpret_cast<u8*>(&info()));
    }
    static void mPo_init() { mPO_post_office_init(); }
    static Mother_mail_info& info() { return Save_Get(mother_mail)[0]; }
    static Mail* box() { return Save_Get(homes)[0].mailbox; }
    static void today(u16 y, u8 m, u8 d) {
        common_data.time.now_time = {0, 0, 9, d, static_cast<u8>(lbRTC_Week(y, m, d)), m, y};
    }
    static s32 used() { return mMl_count_use_mail_space(box(), MAIL_BOX_NUM); }
    static void fill_box() {
        // Type 0 marks an entry as used, which is enough to leave no room for a new letter.
        for (s32 i = 0; i < MAIL_BOX_NUM; i++) box()[i].type = 0;
    }
};

TEST_F(MotherMail, FirstStartOnlyNotesTheDayThenTheFirstLetterComes) {
    LetterLog log;
    today(2004, 5, 20);
    mPr_SendMailFromMother();
    EXPECT_EQ(used(), 0);
    EXPECT_EQ(info().year, 2004);
    EXPECT_EQ(info().day, 20);
    mPr_SendMailFromMother();
    EXPECT_EQ(used(), 0) << "the same day again";
    today(2004, 5, 21);
    // The stored day is now the 20th, so this start counts as a new day and the first letter comes
    // ahead of the others.
    mPr_SendMailFromMother();
    ASSERT_EQ(used(), 1);
    EXPECT_EQ(box()[0].present, 0x2E01);
    EXPECT_EQ(box()[0].paper, 17);
    EXPECT_EQ(box()[0].letter_kind, 4);
    EXPECT_EQ(box()[0].to.personal_id.player_id, 0xF000);
    EXPECT_EQ(log.letters(), std::vector<s32>{1671});
    EXPECT_EQ(info().bits[10] & 2, 2);
    EXPECT_EQ(info().day, 21);
}

TEST_F(MotherMail, UndeliverableFirstLetterBlocksThatStartAndIsTriedAgain) {
    // A record with a date but no letter bits: the player has started before, yet the first letter
    // is still due.
    info() = {2004, 5, 19, {}, 0};
    today(2004, 5, 20);
    fill_box();
    // Filling the mailbox alone is not enough, since a letter can also wait at the post office.
    // Both places have to be full for the delivery to fail.
    Save_Get(post_office).keep_mail_sum = 5;
    ASSERT_GT(mPO_get_keep_mail_sum(), 4);
    {
        scripted_rand::Script rand{0.0f, 0.0f, 0.0f};
        mPr_SendMailFromMother();
        // The other kinds of letter use random draws, so no draw at all shows that the call
        // stopped after the first letter failed.
        EXPECT_EQ(rand.draws(), 0) << "no date or everyday letter was tried";
    }
    EXPECT_EQ(info().bits[10] & 2, 0);
    EXPECT_EQ(info().day, 19) << "the day stays open for another try";
    mMl_clear_mail_box(box(), MAIL_BOX_NUM);
    // The post office is still full, so a free mailbox alone is enough for the second try.
    mPr_SendMailFromMother();
    EXPECT_EQ(box()[0].present, 0x2E01);
}

TEST_F(MotherMail, DateLettersTakeTheirPaperAndPresent) {
    info() = {2003, 12, 31, {}, 0};
    // Marks the first letter as sent; otherwise it would come instead of the date letters tested
    // here.
    info().bits[10] = 2;
    const struct {
        u16 y;
        u8 m, d;
        f32 r;
        s32 letter;
        u16 present;
        u8 paper;
    } cases[] = {
        {2004, 1, 1, 0.0f, 356, 0x2101, 62}, {2004, 1, 1, 0.9f, 357, 0x2101, 62},
        {2004, 10, 10, 0.0f, 374, 0x2805, 45}, {2004, 10, 10, 0.6f, 375, 0, 45},
        {2004, 4, 1, 0.5f, 385, 0, 11}, {2004, 7, 7, 0.2f, 388, 0x11FC, 36},
        {2004, 8, 8, 0.0f, 370, 0, 47},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.m) + "-" + std::to_string(c.d));
        mMl_clear_mail_box(box(), MAIL_BOX_NUM);
        // The stored day must differ from today or nothing is sent. 1 January gets 2 and 10
        // October gets 1, which also lets the same date be tried twice in a row.
        info().day = static_cast<u8>(c.d == 1 ? 2 : 1);
        today(c.y, c.m, c.d);
        LetterLog log;
        scripted_rand::Script rand{c.r};
        // On a date with two letters the draw picks one. On 10 October 0.0 gives 374 with a
        // present and 0.6 gives 375 without, while the paper stays 45 for both.
        mPr_SendMailFromMother();
        ASSERT_EQ(log.letters().size(), 1u);
        EXPECT_EQ(log.letters()[0], c.letter);
        EXPECT_EQ(box()[0].present, c.present);
        EXPECT_EQ(box()[0].paper, c.paper);
        EXPECT_EQ(info().day, c.d);
    }
}

// A year of daily starts: at most one letter a day, the everyday pool never
// repeats a letter before all 56 went out, and each month's letter comes once
// (August's from its own eight).
TEST_F(MotherMail, AYearOfStarts) {
    today(2004, 1, 1);
    // The record is empty, so this start only notes 1 January; the loop begins on the 2nd.
    mPr_SendMailFromMother();
    info().bits[10] |= 2;  // the first letter already came
    std::map<s32, std::vector<s32>> monthly;  // month: letters
    std::set<s32> everyday;
    s32 normal_sent = 0, restarts = 0;
    lbRTC_time t = {0, 0, 9, 2, 0, 1, 2004};
    for (s32 day = 0; day < 366 * 2; day++, lbRTC_Add_DD(&t, 1)) {
        today(t.year, t.month, t.day);
        // An empty mailbox every day means that no letter is held back for lack of room.
        mMl_clear_mail_box(box(), MAIL_BOX_NUM);
        const s32 left_before = mPr_GetMotherMailNormalNotSendNum(info().bits);
        LetterLog log;
        mPr_SendMailFromMother();
        ASSERT_LE(log.letters().size(), 1u);
        EXPECT_EQ(info().day, t.day);
        // Sending an everyday letter can only lower the number left, so a rise means the pool was
        // refilled during this start.
        if (mPr_GetMotherMailNormalNotSendNum(info().bits) > left_before) {
            // The restart clears the monthly bits too: this month may bring
            // its letter again.
            restarts++;
            // Cleared before today's letter is recorded, because that letter already belongs to
            // the new round.
            everyday.clear();
            monthly.erase(t.year * 100 + t.month);
        }
        if (log.letters().empty()) continue;
        const s32 n = log.letters()[0];
        // 300 to 355 are the 56 everyday letters and 390 to 421 the monthly ones. Date letters lie
        // between the two ranges and are not counted.
        if (n >= 300 && n < 356) {
            EXPECT_TRUE(everyday.insert(n).second) << "letter " << n << " repeated before the pool ran out";
            normal_sent++;
        } else if (n >= 390 && n <= 421) {
            // Year and month share one key: August 2004 is 200408, and % 100 gives the month back
            // below.
            monthly[t.year * 100 + t.month].push_back(n);
        }
    }
    EXPECT_GT(normal_sent, 56) << "two years of starts empty the pool";
    EXPECT_GE(restarts, 1);
    for (const auto& [ym, letters] : monthly) {
        EXPECT_EQ(letters.size(), 1u) << ym;
        if (ym % 100 == 8) {
            EXPECT_GE(letters[0], 406);
            EXPECT_LE(letters[0], 413);
        }
    }
    EXPECT_EQ(info().bits[10] & 2, 2) << "the first-letter bit survives the restart";
}

TEST_F(MotherMail, MonthlyCountsAndAugust) {
    u8 bits[11] = {};
    EXPECT_EQ(mPr_GetMotherMailMonthlyNotSendNum(bits, 3), 2);
    bits[7] = 0x20;  // March's second bit (bit 5 of the monthly bits)
    EXPECT_EQ(mPr_GetMotherMailMonthlyNotSendNum(bits, 3), 1);
    // March's bits are (3 - 1) * 2 = 4 and the next one, so 0x10 and 0x20 in byte 7. The first bit
    // alone already leaves nothing to send, while the second alone leaves one.
    bits[7] = 0x10;
    EXPECT_EQ(mPr_GetMotherMailMonthlyNotSendNum(bits, 3), 0);
    EXPECT_EQ(mPr_GetMotherMailMonthlyNotSendNum(bits, 8), 1);
    // August is counted by bit 0 of byte 10, apart from the pairs that start in byte 7.
    bits[10] = 1;
    EXPECT_EQ(mPr_GetMotherMailMonthlyNotSendNum(bits, 8), 0);
    // The everyday pool is bits 0-55; January's monthly bit follows it.
    u8 pool[11] = {};
    std::memset(pool, 0xFF, 7);
    EXPECT_EQ(mPr_GetMotherMailNormalNotSendNum(pool), 0);
    // Clears bit 55, the last of the pool, to show that the count reaches its far end.
    pool[6] = 0x7F;
    EXPECT_EQ(mPr_GetMotherMailNormalNotSendNum(pool), 1);
    // December's pair is the last: bits 22 and 23 from byte 11.
    u8 dec[11] = {};
    // December starts at bit (12 - 1) * 2 = 22 counted from byte 7: two whole bytes and 6 bits
    // further, so 0x40 in byte 9.
    dec[9] = 0x40;
    EXPECT_EQ(mPr_GetMotherMailMonthlyNotSendNum(dec, 12), 0);
}

TEST_F(MotherMail, VisitorAndEmptyRecordGetNothing) {
    today(2004, 5, 20);
    common_data.player_no = 4;
    mPr_SendMailFromMother();
    // For a resident this same start would have noted the year, so 0xFFFF shows that the call left
    // before touching the record.
    EXPECT_EQ(info().year, 0xFFFF);
    common_data.player_no = 0;
    common_data.now_private = nullptr;
    mPr_SendMailFromMother();
    EXPECT_EQ(info().year, 0xFFFF);
}

TEST_F(MotherMail, MovedVillagersLetterGoesThroughThePostOffice) {
    Private_info& p = Save_Get(private_info)[0];
    p.foreigner_animal.id = anm(0xE010, "Goose ", 0, "Elsew ", 0x3050);
    p.foreigner_animal.id.looks = 2;
    std::memcpy(p.foreigner_animal.land_name, "Elsew ", 6);
    LetterLog log;
    scripted_rand::Script rand{0.5f};
    mPr_SendForeingerAnimalMail(&p);
    // The 6 belongs to the looks value of 2 and the 1 to the draw of 0.5, which makes letter 259.
    EXPECT_EQ(log.letters(), std::vector<s32>{252 + 6 + 1});
    EXPECT_EQ(mPO_get_keep_mail_sum(), 1);
    EXPECT_NE(mNpc_CheckFreeAnimalPersonalID(&p.foreigner_animal.id), 0) << "the record is cleared";
    // The villager's record was emptied by the first call, so nothing is sent twice and the count
    // stays at 1.
    mPr_SendForeingerAnimalMail(&p);
    EXPECT_EQ(mPO_get_keep_mail_sum(), 1);
}

TEST_F(MotherMail, VisitedTownsKeepTheNewestLast) {
    Private_map_info map[8];
    mPr_ClearMapInfo(map, 8);
    for (s32 i = 0; i < 8; i++) {
        std::memcpy(map[i].land_name, "Town  ", 6);
        map[i].land_name[4] = static_cast<u8>('A' + i);
        map[i].land_id = static_cast<u16>(0x3000 + i);
    }
    mPr_SetNewMap(map, 8);
    // The list was full, so all entries moved down by one and the current town, 0x3042, took the
    // last place.
    EXPECT_EQ(map[0].land_id, 0x3001) << "entry 0 dropped out";
    EXPECT_EQ(map[6].land_id, 0x3007);
    EXPECT_EQ(map[7].land_id, 0x3042);
    EXPECT_EQ(0, std::memcmp(map[7].land_name, "Ivra  ", 6));
    mPr_SetNewMap(map, 8);
    EXPECT_EQ(map[7].land_id, 0x3042) << "a town already listed is not added again";
    EXPECT_EQ(map[0].land_id, 0x3001);
    // Renewing moves a town to the newest place.
    u8 town[10] = {'T', 'o', 'w', 'n', 'D', ' ', 0, 0, 0x03, 0x30};
    mPr_RenewalMapInfo(map, 8, town);
    EXPECT_EQ(map[1].land_id, 0x3002);
    // The town was at entry 2; the entries behind it close the gap and it returns at the end, so
    // no other town is lost.
    EXPECT_EQ(map[2].land_id, 0x3004);
    EXPECT_EQ(map[6].land_id, 0x3042);
    EXPECT_EQ(map[7].land_id, 0x3003);
    // With a free entry the town goes there.
    mPr_ClearMapInfo(map, 8);
    mPr_SetNewMap(map, 8);
    // A free entry is filled where it is found, without moving the others.
    EXPECT_EQ(map[0].land_id, 0x3042);
}

}  // namespace
