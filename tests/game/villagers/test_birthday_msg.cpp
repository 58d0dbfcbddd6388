// Birthday messages: the near-birthday window across the year end, the
// 29 February birthday, slot choice and the term of a kept message.
#include "records_fixture.h"

#include "villagers/m_birthday.h"
#include "villagers/m_mail.h"
#include "player_records/m_private_types.h"

namespace {

// Four residents with player ids 0xF000 to 0xF003, the first of them current. A test gives
// birthdays only to the players it needs.
class BirthdayMsg : public RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        for (s32 i = 0; i < 4; i++) {
            Private_info& p = resident(i, i == 0 ? "Ann   " : i == 1 ? "Bob   " : i == 2 ? "Cy    " : "Di    ",
                                       static_cast<u16>(0xF000 + i));
            // Unset birthdays keep the other residents out of the near-birthday searches.
            p.birthday = {0xFFFF, 0xFF, 0xFF};
        }
        me(0);
    }
    // The number and the record pointer must change together, because the functions under test
    // take no writer argument and work for the current player.
    static void me(s32 n) {
        common_data.player_no = static_cast<u8>(n);
        common_data.now_private = &Save_Get(private_info)[n];
    }
    // The braces follow the field order of the time record: hour third, day fourth, month sixth,
    // year last. The fifth field stays 0 whatever the date, as in the literals further down.
    static void today(u16 y, u8 m, u8 d, u8 h = 12) { common_data.time.now_time = {0, 0, h, d, 0, m, y}; }
    // Views the saved message storage as typed slots, so that a returned pointer can be compared
    // with a slot's address.
    static Birthday_msg* slots(s32 n) { return reinterpret_cast<Birthday_msg*>(Save_Get(private_info)[n].birthday_msg); }
};

// For a birthday on 3 January, 27 December is seven days before and inside the window, and 26
// December is eight days before and outside. The birthday itself is not near any more.
TEST_F(BirthdayMsg, NearWindowIsOneToSevenDaysAndWrapsTheYear) {
    Save_Get(private_info)[1].birthday = {0, 1, 3};
    const struct {
        u16 y;
        u8 m, d;
        s32 near;
    } cases[] = {
        {2003, 12, 26, 0}, {2003, 12, 27, 1}, {2003, 12, 31, 1}, {2004, 1, 1, 1},
        {2004, 1, 2, 1},   {2004, 1, 3, 0},   {2004, 1, 4, 0},   {2003, 6, 1, 0},
    };
    for (const auto& c : cases) {
        today(c.y, c.m, c.d);
        EXPECT_EQ(mBm_check_near_birthday(1), c.near) << c.y << "-" << +c.m << "-" << +c.d;
    }
    today(2003, 12, 30);
    EXPECT_EQ(mBm_check_near_birthday(4), 0) << "a visitor has no birthday here";
    // The month alone is enough to mark a birthday as unset; the day is still 3 here.
    Save_Get(private_info)[1].birthday.month = 0xFF;
    EXPECT_EQ(mBm_check_near_birthday(1), 0) << "a birthday never set";
    // The arguments are the date, then the first and last day of the range: 5 May lies within 1 to
    // 7 May, 8 May does not.
    EXPECT_EQ(mBm_check_date_range(mBm_cnv_date(5, 5), mBm_cnv_date(5, 1), mBm_cnv_date(5, 7)), 1);
    EXPECT_EQ(mBm_check_date_range(mBm_cnv_date(5, 8), mBm_cnv_date(5, 1), mBm_cnv_date(5, 7)), 0);
}

// 2100 is divisible by 100 but not by 400, so it is a common year and 1 March counts. In the leap
// year 2004 only 29 February does.
TEST_F(BirthdayMsg, LeapDayBirthdayIsKeptOnTheFirstOfMarchInCommonYears) {
    Save_Get(private_info)[2].birthday = {0, 2, 29};
    const struct {
        u16 y;
        u8 m, d;
        s32 is;
    } cases[] = {{2003, 3, 1, 1}, {2003, 2, 28, 0}, {2004, 2, 29, 1}, {2004, 3, 1, 0}, {2100, 3, 1, 1}};
    for (const auto& c : cases) {
        today(c.y, c.m, c.d);
        EXPECT_EQ(mBm_check_birthday(2), c.is) << c.y << "-" << +c.m << "-" << +c.d;
    }
    // A negative number asks about the current player; above 3, the current record.
    me(2);
    today(2004, 2, 29);
    EXPECT_EQ(mBm_check_birthday(-1), 1);
    EXPECT_EQ(mBm_check_birthday(4), 1);
}

// Each bit of birthday_msg_flags marks a used slot: 1 after the first writer, 7 after three, 15
// when all four are taken. Replacing an old message leaves the flags at 15.
TEST_F(BirthdayMsg, WriterRewritesOwnSlotElseTakesFreeThenOldest) {
    today(2004, 5, 20);
    Private_info& bob = Save_Get(private_info)[1];
    Birthday_msg* first = mBm_get_receive_are(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, &slots(1)[0]);
    EXPECT_EQ(bob.birthday_msg_flags, 1);
    // The header names the receiver and the footer the writer. The fixed lengths make the trailing
    // spaces part of the check.
    EXPECT_EQ(0, std::memcmp(first->header, "Bob\x0A\xC3\x1C        ", 14));
    EXPECT_EQ(0, std::memcmp(first->footer, "Ann\x60\x7C               ", 20));
    today(2004, 5, 22);
    EXPECT_EQ(mBm_get_receive_are(1), first) << "the same writer keeps its slot";
    EXPECT_EQ(mBm_chk_send_birthday_msg(1), 1);
    // Two more writers take the next slots, on later days.
    for (s32 w = 2; w <= 3; w++) {
        me(w);
        today(2004, 5, static_cast<u8>(20 + w));
        EXPECT_EQ(mBm_get_receive_are(1), &slots(1)[w - 1]);
    }
    EXPECT_EQ(bob.birthday_msg_flags, 7);
    // A fourth writer of another town finds a free slot 3, then a fifth the oldest.
    Save_Get(private_info)[3].personal_id.player_id = 0xF009;
    // The record is the same as for the last writer, but its changed player id makes it a
    // different writer.
    me(3);
    EXPECT_EQ(mBm_get_receive_are(1), &slots(1)[3]);
    // Today is 23 May, so even the messages of 17 May are six days old and within their term.
    // Slots 2 and 3 share the oldest date.
    slots(1)[0].time = {0, 0, 12, 18, 0, 5, 2004};
    slots(1)[1].time = {0, 0, 12, 19, 0, 5, 2004};
    slots(1)[2].time = {0, 0, 12, 17, 0, 5, 2004};
    slots(1)[3].time = {0, 0, 12, 17, 0, 5, 2004};
    Save_Get(private_info)[3].personal_id.player_id = 0xF00A;
    EXPECT_EQ(mBm_get_receive_are(1), &slots(1)[3]) << "of two equally old slots the later wins";
    EXPECT_EQ(bob.birthday_msg_flags, 15);
}

// The term reaches seven days both ways from 20 May: 13 and 27 May are kept, 12 and 28 May are
// not.
TEST_F(BirthdayMsg, MessagesOlderThanEightDaysAreDropped) {
    today(2004, 5, 20);
    Private_info& bob = Save_Get(private_info)[1];
    // Two different writers are needed to fill slots 0 and 1; a second call by the same one would
    // return slot 0 again.
    mBm_get_receive_are(1);
    me(2);
    mBm_get_receive_are(1);
    slots(1)[0].time = {0, 0, 12, 13, 0, 5, 2004};  // 7 days ago: kept
    slots(1)[1].time = {0, 0, 12, 12, 0, 5, 2004};  // 8 days ago: dropped
    EXPECT_EQ(mBm_check_out_term_local(&slots(1)[0].time), 0);
    EXPECT_EQ(mBm_check_out_term_local(&slots(1)[1].time), 1);
    lbRTC_time ahead = {0, 0, 12, 28, 0, 5, 2004};
    EXPECT_EQ(mBm_check_out_term_local(&ahead), 1);
    ahead.day = 27;
    EXPECT_EQ(mBm_check_out_term_local(&ahead), 0);
    mBm_check_out_term(1);
    EXPECT_EQ(bob.birthday_msg_flags, 1);
    // The queries below read the current player's messages, so Bob has to become current. The
    // index counts valid messages, and one past the last gives null.
    me(1);
    EXPECT_EQ(mBm_get_validity_birthday_msg_num(), 1);
    EXPECT_EQ(mBm_get_validity_birthday_msg(0), &slots(1)[0]);
    EXPECT_EQ(mBm_get_validity_birthday_msg(1), nullptr);
}

// Bit 15 marks messages that were handed over, and it clears the whole word with the slot bits 0
// and 2. Without that bit the same slots survive.
TEST_F(BirthdayMsg, HandedOverMessagesAreClearedAtTheNextStart) {
    Save_Get(private_info)[0].birthday_msg_flags = 0x8005;
    Save_Get(private_info)[1].birthday_msg_flags = 0x0005;
    mBm_check_birthday_msg();
    EXPECT_EQ(Save_Get(private_info)[0].birthday_msg_flags, 0);
    EXPECT_EQ(Save_Get(private_info)[1].birthday_msg_flags, 5);
}

// On 20 May the birthdays of players 1 and 3 are two and five days off, so both are near. Each
// mBm_get_receive_are call leaves a message from the current player, and that moves the next
// search on.
TEST_F(BirthdayMsg, ReceiverWalkPrefersPlayersWithoutOurMessage) {
    today(2004, 5, 20);
    Save_Get(private_info)[1].birthday = {0, 5, 22};
    Save_Get(private_info)[3].birthday = {0, 5, 25};
    EXPECT_EQ(mBm_receive_msg(0), 1);
    mBm_get_receive_are(1);
    EXPECT_EQ(mBm_receive_msg(0), 3) << "Bob already holds Ann's message";
    mBm_get_receive_are(3);
    EXPECT_EQ(mBm_receive_msg(0), 1) << "everyone near has one: the first near player again";
    Save_Get(private_info)[1].birthday.month = 0xFF;
    Save_Get(private_info)[3].birthday.month = 0xFF;
    EXPECT_EQ(mBm_receive_msg(0), -1);
}

// The letter is addressed to resident 1 and comes from the current player. On the way back the
// message takes the letter's text but today's date, 21 May, not the 20 May on which the slot was
// taken.
TEST_F(BirthdayMsg, LetterConversionKeepsTheTexts) {
    today(2004, 5, 20);
    Birthday_msg* m = mBm_get_receive_are(1);
    std::memcpy(m->body, "Happy day", 9);
    Mail* mail = mBm_work_area_Mail();
    mBm_bdmsg_to_mailc(m, mail, 1);
    EXPECT_EQ(mail->type, 1);
    EXPECT_EQ(mail->paper, 15);
    EXPECT_EQ(mail->to.personal_id.player_id, 0xF001);
    EXPECT_EQ(mail->from.personal_id.player_id, 0xF000);
    EXPECT_EQ(0, std::memcmp(mail->body, "Happy day", 9));
    std::memcpy(mail->body, "Many happy", 10);
    today(2004, 5, 21);
    mBm_mailc_to_bdmsg(mail, m);
    EXPECT_EQ(0, std::memcmp(m->body, "Many happy", 10));
    EXPECT_EQ(m->time.day, 21);
}

}  // namespace
