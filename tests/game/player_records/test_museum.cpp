// The museum: donations and the display record, replies to items mailed to
// it, identified fossils for unidentified ones, and the completion letter.
#include "letter_log.h"
#include "player_records/m_house_records_types.h"
#include "records_fixture.h"

#include "player_records/m_museum.h"
#include "villagers/m_mail.h"
#include "villagers/m_post_office.h"
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

// Follows items mailed to the museum from the sender's letter to the reply in the mailbox. A
// donation marks the shared display record with its donor, and a mailed item also leaves a reply
// entry in the player's museum_mail. mMsm_SendResultMail later turns those entries, and the
// fossils owed, into letters. The first byte of museum_mail controls this: bit 0 allows replies,
// bit 1 is set with it once the information letter has gone out, bit 2 is an order for that
// letter, and the bits from 3 upwards count fossils owed.
void mPO_post_office_init(void);

namespace {

class Museum : public RecordsTest {
protected:
    // Two residents with homes of their own show that replies and limits are kept per player.
    void SetUp() override {
        RecordsTest::SetUp();
        mPO_post_office_init();
        for (s32 i = 0; i < 2; i++) {
            Private_info& p = resident(i, i == 0 ? "Ann   " : "Bob   ", static_cast<u16>(0xF000 + i));
            Save_Get(homes)[i].personal_id = p.personal_id;
        }
        common_data.now_private = &Save_Get(private_info)[0];
    }
    // Builds a letter from a resident to the museum. The local Mail is not initialised, so it is
    // cleared before the needed fields are set.
    static Mail letter_from(s32 player, u16 present) {
        Mail m;
        mMl_clear_mail(&m);
        m.type = 0;
        m.from.kind = 0;
        m.from.personal_id = Save_Get(private_info)[player].personal_id;
        mMsm_GetMuseumMailName(&m.to);
        m.present = present;
        return m;
    }
    static u8* record(s32 p) { return Save_Get(private_info)[p].museum_mail; }
    static Mail* box(s32 p) { return Save_Get(homes)[p].mailbox; }
};

TEST_F(Museum, DisplayRecordAndDonations) {
    // 1 means the item can be shown but is not yet, 2 that it is on show, and 0 that it is no
    // exhibit. The + 3 on the fossil checks that the low two bits of the item number do not change
    // which fossil it is.
    const struct {
        u16 item;
        s32 before;
    } items[] = {{0x2305, 1}, {0x2D2F, 1}, {7980 + 4 * 24 + 3, 1}, {4780 + 4 * 14, 1}, {0x2330, 0}, {0x2100, 0}};
    for (const auto& c : items) EXPECT_EQ(mMmd_GetDisplayInfo(c.item), c.before) << std::hex << c.item;
    common_data.player_no = 4;
    EXPECT_EQ(mMmd_RequestMuseumDisplay(0x2305), 0) << "a visitor cannot donate";
    EXPECT_EQ(mMmd_FishInfo(5), 0);
    common_data.player_no = 1;
    EXPECT_EQ(mMmd_RequestMuseumDisplay(0x2305), 1);
    EXPECT_EQ(mMmd_RequestMuseumDisplay(0x2305), 0) << "already shown";
    // The stored value is the donor's player number plus one, so player 1 reads as 2 and 0 is left
    // for not shown.
    EXPECT_EQ(mMmd_FishInfo(5), 2);
    // Two exhibits share a byte: fish 5 is in byte 5 / 2 = 2, high half. Fossil 24 is even and
    // takes the low half of byte 12.
    EXPECT_EQ(Save_Get(museum_display).fish[2] >> 4, 2) << "odd exhibits in the high nibble";
    EXPECT_EQ(mMmd_RequestMuseumDisplay(7980 + 4 * 24 + 3), 1);
    EXPECT_EQ(mMmd_FossilInfo(24), 2);
    EXPECT_EQ(Save_Get(museum_display).fossil[12], 2);
    EXPECT_EQ(mMmd_FossilInfo(25), 0);
    mMmd_DeletePresentedByPlayer(1);
    // Donors are 1 to 4, so 5 keeps the exhibit without pointing to a resident. A new player in
    // the same slot does not inherit the gift.
    EXPECT_EQ(mMmd_FishInfo(5), 5);
    EXPECT_EQ(mMmd_GetDisplayInfo(0x2305), 2) << "a deleted player's gift stays on show";
    EXPECT_EQ(mMmd_CountDisplayedFish(), 1);
    EXPECT_EQ(mMmd_CountDisplayedFossil(), 1);
}

TEST_F(Museum, RepliesComeOnlyAfterTheInformationLetter) {
    common_data.player_no = 0;
    mMsm_OrderInformationMail();
    EXPECT_EQ(record(0)[0], 4);
    Mail m = letter_from(0, 0x2301);
    mMsm_SendMuseumMail(&m);
    EXPECT_EQ(mMsm_Idx2RemailKind(record(0), 0), 2);
    EXPECT_EQ(mMmd_FishInfo(1), 1) << "the new fish is shown at once";
    m = letter_from(0, 0x2301);
    mMsm_SendMuseumMail(&m);
    // The same fish again gets kind 3 instead of 2, because the first letter has already put it on
    // show.
    EXPECT_EQ(mMsm_Idx2RemailKind(record(0), 1), 3);
    {
        LetterLog log;
        mMsm_SendResultMail();
        EXPECT_TRUE(log.letters().empty()) << "no reply before the museum wrote first";
    }
    LetterLog log;
    mMsm_SendInformationMail();
    EXPECT_EQ(log.letters(), (std::vector<s32>{189, 189})) << "every resident who never had it";
    // The order bit 4 is gone, and bit 0 now lets the waiting replies out.
    EXPECT_EQ(record(0)[0], 3);
    log.clear();
    mMsm_SendResultMail();
    EXPECT_EQ(log.letters(), (std::vector<s32>{555, 556}));
    // Entry 0 holds the information letter, so the two replies are in entries 1 and 2.
    EXPECT_EQ(box(0)[1].present, 0) << "a donated fish stays";
    EXPECT_EQ(box(0)[2].present, 0x2301) << "a fish already shown comes back";
    EXPECT_EQ(box(0)[2].paper, 0x18);
    EXPECT_EQ(mMsm_Idx2RemailKind(record(0), 0), 0);
}

TEST_F(Museum, ThreeLettersPerCallAndFossilsAfterReplies) {
    // 1 | (2 << 3) = 17: replies allowed, two fossils waiting.
    record(0)[0] = 1 | (2 << 3);  // two fossils owed
    mMsm_Idx2SetRemailInfo(record(0), 0, 1, 0x2100);
    mMsm_Idx2SetRemailInfo(record(0), 1, 4, 0x2101);
    record(1)[0] = 1 | (1 << 3);
    LetterLog log;
    mMsm_SendResultMail();
    // The limit counts per player: Ann gets two replies and one fossil, Bob his single fossil.
    // Replies go first, so it is a fossil that waits for the next call.
    ASSERT_EQ(log.letters().size(), 4u);
    EXPECT_EQ(log.letters()[0], 557);
    EXPECT_EQ(log.letters()[1], 558);
    EXPECT_EQ(record(0)[0] >> 3, 1) << "the third letter was Ann's last this time";
    EXPECT_EQ(record(1)[0] >> 3, 0);
    log.clear();
    mMsm_SendResultMail();
    EXPECT_EQ(log.letters().size(), 1u);
    EXPECT_EQ(record(0)[0] >> 3, 0);
}

TEST_F(Museum, ThirtyFirstUnknownFossilComesBackWithTheReply) {
    record(0)[0] = 1;
    for (s32 i = 0; i < 31; i++) {
        Mail m = letter_from(0, 0x2511);
        mMsm_SendMuseumMail(&m);
    }
    // The count of fossils owed stops at 30, and the next one becomes an ordinary reply entry of
    // kind 1.
    EXPECT_EQ(record(0)[0] >> 3, 30);
    EXPECT_EQ(mMsm_Idx2RemailKind(record(0), 0), 1);
    // A sender of another town is answered as such.
    Private_info& guest = g_foreigner_private;
    mPr_ClearPrivateInfo(&guest);
    guest.personal_id = pid("Guy   ", "Else  ", 0xF003, 0x3077);
    common_data.now_private = &guest;
    Mail m = letter_from(0, 0x2301);
    // letter_from has filled in Ann as the sender, so the guest's id has to replace hers.
    m.from.personal_id = guest.personal_id;
    mMsm_SendMuseumMail(&m);
    EXPECT_EQ(mMsm_Idx2RemailKind(guest.museum_mail, 0), 4);
    EXPECT_EQ(mMmd_FishInfo(1), 0) << "nothing is shown for a visitor";
}

TEST_F(Museum, ReplyEntriesPackAndPush) {
    s32 byte = 0, nibble = 0;
    mMsm_GetRemailAddIdx(&byte, &nibble, 29);
    // Kinds are packed two to a byte: entry 29 is 14 * 2 + 1, the high half of byte 14.
    EXPECT_EQ(byte, 14);
    EXPECT_EQ(nibble, 1);
    mMsm_Idx2SetRemailInfo(record(0), 3, 2, 0x2D01);
    mMsm_Idx2SetRemailInfo(record(0), 7, 3, 0x2D02);
    mMsm_Idx2SetRemailInfo(record(0), 29, 1, 0x2D03);
    EXPECT_EQ(mMsm_GetRemailFreeIdx(record(0)), 0);
    // Moves the entries at 3, 7 and 29 to 0, 1 and 2 in the same order, which makes entry 3 the
    // first free one.
    mMsm_PushRemailInfo(record(0));
    EXPECT_EQ(mMsm_Idx2RemailKind(record(0), 0), 2);
    EXPECT_EQ(mMsm_Idx2RemailKind(record(0), 1), 3);
    EXPECT_EQ(mMsm_Idx2RemailKind(record(0), 2), 1);
    EXPECT_EQ(mMsm_Idx2RemailKind(record(0), 3), 0);
    // Item numbers start at byte 18, two bytes each and low byte first, so entry 2 is at 18 + 4
    // and begins with 0x03 of 0x2D03.
    EXPECT_EQ(record(0)[18 + 4], 0x03);
    EXPECT_EQ(mMsm_GetRemailFreeIdx(record(0)), 3);
    // The last valid entry is 29; an index past it gives -1 instead of a kind.
    EXPECT_EQ(mMsm_Idx2RemailKind(record(0), 30), -1);
    EXPECT_EQ(mMsm_GetFossilMailNo(7980 + 4 * 20), 294);
    EXPECT_EQ(mMsm_GetFossilMailNo(0x2511), 270);
}

TEST_F(Museum, CompletionLetterOnceWhenEverythingIsShown) {
    Museum_display& d = Save_Get(museum_display);
    // 0x11 puts player 0 down as donor in both halves of every byte. The unused halves after
    // fossil 24 and art 14 are then zeroed, and the collection still has to count as complete.
    std::memset(&d, 0x11, sizeof(d));
    d.fossil[12] = 0x01;
    d.art[7] = 0x01;
    d.pad_45 = 0;
    mMsm_SetCompMail();
    EXPECT_EQ(Save_Get(private_info)[0].state_flags & 0x40, 0x40);
    LetterLog log;
    mMsm_SendCompMail();
    EXPECT_EQ(log.letters(), (std::vector<s32>{559, 559}));
    // 0x40 marks the letter as due and 0x80 as sent, which is why the next call sends nothing.
    EXPECT_EQ(Save_Get(private_info)[1].state_flags & 0xC0, 0xC0);
    log.clear();
    mMsm_SendCompMail();
    EXPECT_TRUE(log.letters().empty());
    // Empties only the low half, insect 6, and leaves insect 7 in place. The flags are reset so
    // that a newly set bit would show.
    d.insect[3] = 0x10;
    Save_Get(private_info)[0].state_flags = 0;
    Save_Get(private_info)[1].state_flags = 0;
    mMsm_SetCompMail();
    EXPECT_EQ(Save_Get(private_info)[0].state_flags, 0u) << "one insect missing";
}

}  // namespace
