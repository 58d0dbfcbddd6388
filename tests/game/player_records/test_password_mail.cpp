// Password letters to villagers: where a letter's password is kept (the
// slot and its tail, never over the next field), which letters are taken,
// and the answers: on a later day only, never into a full post office, the
// message by outcome, and a sick villager's answer kept for later.
#include "records_fixture.h"

#include "player_records/m_password.h"
#include "player_records/m_password_mail.h"
#include "villagers/m_mail.h"
#include "villagers/m_npc_sick.h"
#include "villagers/m_npc_default.h"
#include "villagers/m_post_office.h"

#include <string>
#include <vector>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

// The letter numbers loaded, followed by the notice tests' wrapper.
namespace notice_fake {
// Switched on at the end of SetUp and off at the start of TearDown, so the recording covers the
// test itself.
extern bool active;
// Shared with the notice tests and growing with each letter loaded, so a test empties it before
// the answer it wants to see.
extern std::vector<s32> handbills;
}  // namespace notice_fake

namespace {

// Two residents, one villager and an empty post office. A letter enters through
// mMpswd_ReceiveHPMail, which stores its password with the villager in the slot of the player who
// sent it. mMpswd_SendHPMail later answers from that slot and clears it. The residents' numbers, 0
// and 1, are also their slot numbers.
class PasswordMail : public RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        alice = &resident(0, "Alice ", 0xF001);
        bob = &resident(1, "Bob   ", 0xF002);
        common_data.now_private = alice;
        Save_Get(homes)[0].personal_id = alice->personal_id;
        Save_Get(homes)[1].personal_id = bob->personal_id;
        mPO_post_office_init();
        tom = &villager(3, 0xE005, "Tom   ");
        tom->id.looks = 2;
        // The race byte and the bytes after the tails are neighbours of the stored passwords.
        // These marker values reveal a write that runs past a slot or a tail.
        tom->race = 7;
        std::memset(tom->unused_1659, 0x5A, sizeof tom->unused_1659);
        // The 20th is the day that appears in a slot when a letter is taken, and tests use it to
        // see that the slot is still filled.
        at(2004, 5, 20, 12);
        notice_fake::handbills.clear();
        notice_fake::active = true;
    }
    void TearDown() override {
        notice_fake::active = false;
        RecordsTest::TearDown();
    }
    static void at(u16 y, u8 mo, u8 d, u8 h) {
        // The fields run from seconds up to the year, with the weekday worked out from the date
        // between day and month.
        common_data.time.now_time = {0, 0, h, d, static_cast<u8>(lbRTC_Week(y, mo, d)), mo, y};
    }
    // A letter from a player to Tom holding a password of the kind for the
    // named player of Ivra.
    Mail letter(const Personal_id& from, s32 type, const char* for_name, u16 item, s32 npc = 0, s32 code = 0) {
        u8 text[32];
        mMpswd_make_password(text, type, 4, reinterpret_cast<const u8*>("Ivra  "),
                             reinterpret_cast<const u8*>(for_name), reinterpret_cast<const u8*>("Carol "), item, npc,
                             code);
        Mail m;
        // The letter is cleared first because it starts out uninitialised and just some of its
        // fields are set below.
        mMl_clear_mail(&m);
        m.from.personal_id = from;
        m.from.kind = mMl_NAME_PLAYER;
        mMl_set_mail_name_npcinfo(&m.to, &tom->id);
        std::memset(m.body, ' ', sizeof m.body);
        // Five characters of opening and a break take 6 bytes, so the password covers bytes 6 to
        // 37 and the closing break goes to 38.
        std::memcpy(m.body, "Code:\xCD", 6);
        std::memcpy(m.body + 6, text, 32);
        m.body[38] = 0xCD;
        return m;
    }
    Private_info* alice = nullptr;
    Private_info* bob = nullptr;
    Animal_info* tom = nullptr;
};

}  // namespace

TEST_F(PasswordMail, TheWholePasswordIsKeptBesideTheSlot) {
    // The writer is player 1 and the password names player 0, which shows that the slot follows
    // the writer.
    Mail m = letter(bob->personal_id, 4, "Alice ", 0x2201);
    ASSERT_EQ(mMpswd_ReceiveHPMail(&m), 1);
    u8 want[25];
    ASSERT_EQ(mMpswd_restore_code(want, m.body), 1);
    // Raw offsets pin down the saved layout. Four slots of 28 bytes run from 1526 up to the race
    // byte at 1638, and four tails of 5 bytes run from 1639 up to 1659. A slot is 8 bytes of time
    // and 20 of the password, so player 1 has 1554 to 1581 and the tail 1644 to 1648.
    const u8* rec = reinterpret_cast<const u8*>(tom);
    // Bob's slot (player 1): the time, then 20 bytes; the last 5 after the
    // race byte, in Bob's tail.
    EXPECT_EQ(rec[1526 + 28 + 3], 20) << "the day the letter came";
    EXPECT_EQ(std::memcmp(rec + 1526 + 28 + 8, want, 20), 0);
    EXPECT_EQ(std::memcmp(rec + 1639 + 5, want + 20, 5), 0);
    EXPECT_EQ(tom->race, 7) << "the field after the slots is untouched";
    for (u8 b : tom->unused_1659) EXPECT_EQ(b, 0x5A);
    // Byte 3 of a slot is the day of the month, which starts at 1, so 0 there means an empty slot.
    for (s32 p : {0, 2, 3}) EXPECT_EQ(tom->hp_mail[p][3], 0) << "other players' slots stay empty";
    u8 kept[25];
    // Joins both parts back into 25 bytes, the format byte and 24 of code. The slot's 20 bytes
    // alone would not contain the item.
    mMpswd_get_slot_password(tom, 1, kept);
    EXPECT_EQ(std::memcmp(kept, want, 25), 0);
    Mpswd_password pw;
    mMpswd_password(&pw, kept);
    EXPECT_EQ(pw.present, 0x2201) << "the item lies in the tail";

    // A second letter from Bob replaces the first.
    Mail again = letter(bob->personal_id, 4, "Alice ", 0x2202);
    ASSERT_EQ(mMpswd_ReceiveHPMail(&again), 1);
    mMpswd_get_slot_password(tom, 1, kept);
    mMpswd_password(&pw, kept);
    EXPECT_EQ(pw.present, 0x2202);
}

TEST_F(PasswordMail, OnlyAResidentsReadablePasswordToATownVillagerIsTaken) {
    struct Case {
        const char* what;
        Mail m;
    };
    std::vector<Case> cases;
    {
        Mail m = letter(bob->personal_id, 4, "Alice ", 0x2201);
        // The id is still a resident's, so the kind of sender is the one reason left to refuse the
        // letter.
        m.from.kind = mMl_NAME_NPC;
        cases.push_back({"from a villager", m});
    }
    cases.push_back({"from a player of another town", letter(pid("Zed   ", "Other ", 0xF009, 0x3099), 4, "Alice ", 1)});
    {
        Mail m = letter(bob->personal_id, 4, "Alice ", 0x2201);
        // Byte 10 is the fifth letter of the password, and a space is not in its alphabet.
        m.body[10] = ' ';
        cases.push_back({"a broken password", m});
    }
    {
        Mail m = letter(bob->personal_id, 4, "Alice ", 0x2201);
        // A copy, so the villager keeps his own id and just the address on the letter points
        // elsewhere.
        Animal_personal_id away = tom->id;
        away.npc_id = 0xE077;
        mMl_set_mail_name_npcinfo(&m.to, &away);
        cases.push_back({"to a villager not living here", m});
    }
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(mMpswd_ReceiveHPMail(&c.m), 0);
        for (const auto& slot : tom->hp_mail)
            for (u8 b : slot) ASSERT_EQ(b, 0);
    }
}

TEST_F(PasswordMail, AnswersComeOnALaterDayWhenThePostOfficeHasRoom) {
    // 0xFFFF means no present, which the waiting answer shows as 0.
    Mail m = letter(alice->personal_id, 4, "Alice ", 0xFFFF);
    ASSERT_EQ(mMpswd_ReceiveHPMail(&m), 1);
    mMpswd_SendHPMail();
    EXPECT_EQ(tom->hp_mail[0][3], 20) << "the day it came: the slot waits";
    at(2004, 5, 21, 8);
    // The count alone is raised and no letters are put in, so the full post office is recognised
    // by this number.
    Save_Get(post_office).keep_mail_sum = 5;
    mMpswd_SendHPMail();
    EXPECT_EQ(tom->hp_mail[0][3], 20) << "five letters wait at the post office";
    Save_Get(post_office).keep_mail_sum = 0;
    notice_fake::handbills.clear();
    mMpswd_SendHPMail();
    for (u8 b : tom->hp_mail[0]) ASSERT_EQ(b, 0) << "answered: the slot is cleared";
    // The tail is stored apart from the slot and has to be cleared with it.
    for (u8 b : tom->hp_mail_tail[0]) ASSERT_EQ(b, 0);
    ASSERT_EQ(notice_fake::handbills.size(), 1u);
    // The villager's looks, 2 from SetUp, are added to the first message of the group.
    EXPECT_EQ(notice_fake::handbills[0], 976 + 2) << "a user password accepted";
    EXPECT_EQ(mPO_get_keep_mail_sum(), 1);
    EXPECT_EQ(Save_Get(post_office).keep_mail[0].present, 0);
}

TEST_F(PasswordMail, AnswerByOutcome) {
    struct Case {
        const char* what;
        s32 type;
        const char* for_name;
        u16 item;
        s32 npc, code;
        // In most rows the second number is the answering villager's looks, 2. For the special
        // character it is 4, that character's own code.
        s32 msg;
        u16 present;
    } cases[] = {
        {"a user password for another player is refused", 4, "Dave  ", 0xFFFF, 0, 0, 958 + 2, 0},
        {"a Ruvex password without a piece", 0, "Alice ", 0xFFFF, 0, 0, 586 + 2, 0},
        {"a new villager", 6, "Alice ", 0xFFFF, 0, 5, 976 + 2, 0},
        // These two add the named villager's looks from the game data.
        {"a villager present from another villager", 1, "Alice ", 0xFFFF, 0, 9, 604, 0},
        {"a villager present naming Tom himself", 1, "Alice ", 0xFFFF, 0, 5, 598, 0},
        {"a special character's present", 1, "Alice ", 0xFFFF, 1, 4, 616 + 4, 0},
        {"a villager code out of range", 1, "Alice ", 0xFFFF, 0, 240, 648 + 2, 0},
        {"a card is always refused", 2, "Alice ", 0xFFFF, 0, 0, 958 + 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mail m = letter(alice->personal_id, c.type, c.for_name, c.item, c.npc, c.code);
        ASSERT_EQ(mMpswd_ReceiveHPMail(&m), 1);
        u8 restored[25];
        // The writer is resident 0 in every row, so each letter replaces the one before it in slot
        // 0.
        mMpswd_get_slot_password(tom, 0, restored);
        Mpswd_password pw;
        mMpswd_password(&pw, restored);
        Mail answer;
        notice_fake::handbills.clear();
        // Called directly, without mMpswd_SendHPMail, so neither the day nor the room at the post
        // office plays a part.
        ASSERT_EQ(mMpswd_make_send_mail(&answer, &pw, alice, tom, mMpswd_get_send_type(&pw, tom)), 1);
        ASSERT_FALSE(notice_fake::handbills.empty());
        // Code 5 is 0xE005, the answering villager's own id, and leads to 598; code 9 is another
        // villager and leads to 604. To both, the looks of the villager named in the password are
        // added.
        const bool named = c.msg == 604 || c.msg == 598;
        EXPECT_EQ(notice_fake::handbills.back(), c.msg + (named ? mNpc_GetLooks(static_cast<u16>(0xE000 + c.code)) & 0xFF : 0));
        EXPECT_EQ(answer.present, c.present);
        EXPECT_EQ(answer.to.kind, 0);
        // A special character signs its own answer.
        EXPECT_EQ(answer.letter_kind, c.msg == 616 + 4 ? 11 : 0);
    }
}

TEST_F(PasswordMail, OldFormatAcceptedAnswers) {
    struct Case {
        u8 byte0, byte1;
        s32 msg;
    } cases[] = {{0x01, 0, 592 + 2}, {0xC0, 0, 684 + 2}, {0x40, 9, 982 + 9}, {0x41, 4, 1218 + 4}};
    // A zero first byte makes the code format 0. The base then follows from the kind, and for kind
    // 1 from the villager type too: 0x40 with code 9 gives 982 + 9, 0x41 with code 4 gives 1218 +
    // 4, while the other two rows add the looks.
    for (const Case& c : cases) {
        u8 restored[25] = {};
        restored[1] = c.byte0;
        restored[2] = c.byte1;
        Mpswd_password pw;
        mMpswd_password(&pw, restored);
        Mail answer;
        notice_fake::handbills.clear();
        // The outcome is passed in, so the names, left as zeros, do not decide the answer.
        ASSERT_EQ(mMpswd_make_send_mail(&answer, &pw, alice, tom, mMpswd_SEND_OLD_OK), 1);
        ASSERT_FALSE(notice_fake::handbills.empty());
        EXPECT_EQ(notice_fake::handbills.back(), c.msg) << std::hex << int(c.byte0);
    }
}

TEST_F(PasswordMail, ASickVillagersAnswerWaitsInItsSlot) {
    Mail m = letter(alice->personal_id, 4, "Alice ", 0xFFFF);
    ASSERT_EQ(mMpswd_ReceiveHPMail(&m), 1);
    Sick_animal& sick = Save_Get(sick_animal);
    sick.id = tom->id;
    sick.level = 2;
    // Confirms that the illness is recognised; without this the waiting below could have another
    // cause.
    ASSERT_EQ(mNpc_CheckCmpSickAnimalName(tom->id.name), 1);
    // Two days after the letter came, so the date no longer holds the answer back.
    at(2004, 5, 22, 8);
    mMpswd_SendHPMail();
    EXPECT_EQ(tom->hp_mail[0][3], 20) << "kept while Tom is sick";
    EXPECT_EQ(mPO_get_keep_mail_sum(), 0);
    // Nothing but the level changes between the two calls, so the recovery is what releases the
    // answer.
    sick.level = 5;
    mMpswd_SendHPMail();
    EXPECT_EQ(tom->hp_mail[0][3], 0) << "answered once he is well";
    EXPECT_EQ(mPO_get_keep_mail_sum(), 1);
}

TEST_F(PasswordMail, ADeletedPlayersSlotsAreClearedEverywhere) {
    Mail m = letter(bob->personal_id, 4, "Alice ", 0x2201);
    ASSERT_EQ(mMpswd_ReceiveHPMail(&m), 1);
    Mail n = letter(alice->personal_id, 4, "Alice ", 0x2201);
    ASSERT_EQ(mMpswd_ReceiveHPMail(&n), 1);
    mMpswd_AllClearHPMailPlayerIdx(1);
    for (u8 b : tom->hp_mail[1]) EXPECT_EQ(b, 0);
    for (u8 b : tom->hp_mail_tail[1]) EXPECT_EQ(b, 0);
    EXPECT_EQ(tom->hp_mail[0][3], 20);
    // Players are numbered 0 to 3. By the layout a slot 4 would begin on the race byte, so this
    // number must leave the records alone.
    mMpswd_AllClearHPMailPlayerIdx(4);
    EXPECT_EQ(tom->hp_mail[0][3], 20);
}
