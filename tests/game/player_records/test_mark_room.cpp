// House rating: houses rated against a Python transcription of the rating
// and feng-shui rules over a synthetic catalogue, the letters the scores
// bring, hints, and the days a house is rated on.
#include "letter_log.h"
#include "records_fixture.h"

#include "actor/furniture/ac_my_room.h"
#include "field/m_field_conv.h"
#include "player_records/m_huusui_room.h"
#include "player_records/m_mark_room.h"
#include "player_records/m_room_type.h"
#include "villagers/m_mail.h"
#include "villagers/m_post_office.h"
#include "pi_test.h"

#include <sstream>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

// Builds houses in home 0, rates them and checks scores, letters and the saved flags. The fixture
// swaps the global furniture tables for synthetic ones, and the rating reads those tables together
// with the room layers, wallpaper and carpet. The score and the remark bits in mMkRm_letter_bit
// then decide which letter is sent. In the home's flags, bit 1 marks a change waiting to be rated,
// 4 the introduction as sent, 8 a basement, and 0x10 and 0x20 the two present letters as sent.
// After profile rows are changed, aMR_RefreshProfiles has to run before a house is rated.
void mPO_post_office_init(void);
s32 mFI_GetFieldId(void);

namespace {

class MarkRoom : public RecordsTest {
protected:
    // The catalogue tables are globals that the tests overwrite, so they are copied here before
    // any test body runs. Without the copies, one test's synthetic furniture would leak into the
    // next.
    void SetUp() override {
        RecordsTest::SetUp();
        kept_table_ = mMkRm_ftr_info;
        std::memcpy(kept_feng_, mMkRm_fengshui_info, sizeof(kept_feng_));
        std::memcpy(kept_birth_, mRmTp_birth_type, sizeof(kept_birth_));
        mPO_post_office_init();
        Private_info& ann = resident(0, "Ann   ", 0xF000);
        // The home carries the same personal id as resident 0, which makes Ann its owner.
        Save_Get(homes)[0].personal_id = ann.personal_id;
        common_data.now_private = &ann;
        std::memset(aMR_profile_rows, 0, sizeof(aMR_profile_rows));
    }
    void TearDown() override {
        mMkRm_ftr_info = kept_table_;
        std::memcpy(mMkRm_fengshui_info, kept_feng_, sizeof(kept_feng_));
        std::memcpy(mRmTp_birth_type, kept_birth_, sizeof(kept_birth_));
        std::memset(aMR_profile_rows, 0, sizeof(aMR_profile_rows));
        // Runs after the rows are zeroed, so that nothing derived from the synthetic shapes
        // outlives the test.
        aMR_RefreshProfiles(-1);
        RecordsTest::TearDown();
    }
    static Home_info& home() { return Save_Get(homes)[0]; }
    static void today(u16 y, u8 m, u8 d) { common_data.time.now_time = {0, 0, 9, d, 0, m, y}; }
    mMkRm_ftr_table_t kept_table_;
    mHsRm_ftr_info_t kept_feng_[1304];
    u8 kept_birth_[1304];
};

TEST_F(MarkRoom, HousesAgainstTheTranscription) {
    std::ostringstream cmd;
    cmd << "'" << pi_test::python() << "' '" << pi_test::tools_dir() << "/house_rating_oracle.py' 11 40";
    const pi_test::CommandResult r = pi_test::run_command(cmd.str());
    // Stops here on failure, with the script's output as the message, because there would be
    // nothing sensible to parse.
    ASSERT_EQ(r.status, 0) << r.output;
    std::istringstream lines(r.output);
    std::string line;
    s32 houses = 0;
    std::string name;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        char tag = 0;
        in >> tag;
        if (tag == 'T') {
            s32 i, series, group, info, clean, kind, facing, shape;
            in >> i >> series >> group >> info >> clean >> kind >> facing >> shape;
            // The series takes the low six bits and the group the bits above: series 13 in group 2
            // is stored as 13 | 128 = 141.
            mMkRm_ftr_info.row[i] = {static_cast<u16>(series | (group << 6)), static_cast<u8>(info),
                                     static_cast<u8>(clean)};
            mMkRm_fengshui_info[i] = {static_cast<u8>(kind), static_cast<u8>(facing)};
            aMR_profile_rows[i].shape = static_cast<u8>(shape);
            mRmTp_birth_type[i] = static_cast<u8>(info >> 2);
        } else if (tag == 'H') {
            // The T lines have changed the profile rows by now, so the profiles are refreshed
            // before this house is rated.
            aMR_RefreshProfiles(-1);
            s32 size, basement, w0, c0, w1, c1;
            in >> size >> basement >> w0 >> c0 >> w1 >> c1 >> name;
            home().size_info = static_cast<u8>(size);
            home().flags = static_cast<u8>(basement ? 8 : 0);
            for (Player_room& room : home().room) std::memset(room.layer, 0, sizeof(room.layer));
            home().room[0].wallpaper = static_cast<u8>(w0);
            home().room[0].carpet = static_cast<u8>(c0);
            home().room[1].wallpaper = static_cast<u8>(w1);
            home().room[1].carpet = static_cast<u8>(c1);
        } else if (tag == 'I') {
            s32 floor, layer, x, z;
            std::string hex;
            in >> floor >> layer >> x >> z >> hex;
            // A layer is a grid 16 units wide stored row by row, so x 3, z 2 is entry 35. The item
            // number is printed in hexadecimal.
            home().room[floor].layer[layer].items[z * 16 + x] = static_cast<u16>(std::stoul(hex, nullptr, 16));
        } else if (tag == 'E') {
            s32 score, money, goods;
            u64 bits;
            in >> score >> bits >> money >> goods;
            SCOPED_TRACE(name);
            // Every house starts with an empty mailbox, so none depends on letters left by an
            // earlier one.
            mMl_clear_mail_box(home().mailbox, MAIL_BOX_NUM);
            EXPECT_EQ(mMkRm_MarkRoomOvl(0), score);
            // The remark bits are a second output of the rating call just made, so they are
            // compared before anything else can change them.
            EXPECT_EQ(mMkRm_letter_bit, bits);
            mHsRm_HuusuiRoomOvl(0);
            EXPECT_EQ(common_data.money_power, money);
            EXPECT_EQ(common_data.goods_power, goods);
            houses++;
        }
    }
    // Guards against output that is cut short or holds no houses, which would otherwise pass
    // without a single comparison.
    EXPECT_EQ(houses, 48);
}

TEST_F(MarkRoom, ThemeRoomScoresAndForeignPieces) {
    // Series 13 (six pieces, theme 9) in rows 100-105, with no other points.
    for (mMkRm_ftr_info_t& r : mMkRm_ftr_info.row) r = {mMkRm_NO_SERIES, 16 << 2, 0};
    for (s32 i = 0; i < 6; i++) mMkRm_ftr_info.row[100 + i] = {13, 16 << 2, 0};
    for (s32 i = 0; i < 1304; i++) aMR_profile_rows[i].shape = 4;
    aMR_RefreshProfiles(-1);
    const struct {
        s32 foreign;
        s32 wall, carpet;
        s32 score;
    } cases[] = {
        {0, 9, 9, 7000 * 6 + 15000}, {1, 9, 9, 7000 * 6 + 15000 - 4000}, {3, 9, 9, 7000 * 6 + 15000 - 12000},
        {0, 9, 0, 0},
    };
    // A complete set brings 7000 for each of its six pieces plus 15000, so 57000, and each foreign
    // piece takes off 4000: three leave 45000. With the wrong carpet the theme brings nothing,
    // although all six pieces are present.
    for (const auto& c : cases) {
        Player_room& room = home().room[0];
        std::memset(room.layer, 0, sizeof(room.layer));
        home().size_info = 2;
        // The set stands in column 1, rows 1 to 6. The foreign pieces go in column 4 so that they
        // never overwrite a piece of the set.
        for (s32 i = 0; i < 6; i++) room.layer[0].items[(1 + i) * 16 + 1] = mNT_ftr_idx_to_ftr_item_no(100 + i, 1);
        for (s32 i = 0; i < c.foreign; i++) room.layer[0].items[(1 + i) * 16 + 4] = mNT_ftr_idx_to_ftr_item_no(200 + i, 1);
        // Points of the surfaces: index 9's classes (wall 3, carpet 3) are 412 each.
        room.wallpaper = static_cast<u8>(c.wall);
        room.carpet = static_cast<u8>(c.carpet);
        // Matching surfaces add 412 + 412 = 824, so the first case expects 57824. The last case
        // expects only 412 + 51 = 463.
        const s32 surfaces = (c.wall == 9 ? 412 : 51) + (c.carpet == 9 ? 412 : 51);
        EXPECT_EQ(mMkRm_MarkRoomOvl(0), c.score + surfaces) << c.foreign << " " << c.wall << " " << c.carpet;
    }
}

TEST_F(MarkRoom, PresentLettersOnceAndTheScoreLetters) {
    const struct {
        s32 score;
        u8 flags;
        s32 letter;
        u16 present;
    } cases[] = {
        {80000, 0, 545, 0x3064}, {80000, 0x10, 71, 0}, {100000, 0x10, 546, 0x3068}, {100000, 0x30, 72, 0},
        {69999, 0, 70, 0},       {0, 0, 66, 0},        {19999, 0, 68, 0},            {20000, 0, 70, 0},
        {1, 0, 68, 0},           {99999, 0x10, 71, 0}, {100000, 0x30, 72, 0},
    };
    home().size_info = 1;
    for (const auto& c : cases) {
        home().flags = c.flags;
        mMkRm_letter_bit = 0;
        // Starts at a value no case expects, so the cases without a present prove that the call
        // really writes 0.
        u16 present = 0xFFFF;
        scripted_rand::Script rand{0.0f};
        // The edges are 0 alone, 1 to 19999, and 20000 upwards. A present letter whose flag is
        // already set gives way to the plain one: 80000 brings 545 with a present at first, then
        // 71 without.
        EXPECT_EQ(mMkRm_DecideLetterNo(&present, 0, c.score, 1), c.letter) << c.score;
        EXPECT_EQ(present, c.present) << c.score;
    }
    // A remark of the drawn row wins over the score letter, highest bit first.
    home().flags = 0x30;
    mMkRm_letter_bit = (1ull << 16) | (1ull << 17) | (1ull << 2);
    u16 present = 0;
    {
        scripted_rand::Script rand{0.4f};
        // The draw picks a row before the bits are compared. 0.4 reaches a row with the remark 61,
        // while 0.0 below reaches another one whose remark is 54, from the same three bits.
        EXPECT_EQ(mMkRm_DecideLetterNo(&present, 0, 500, 1), 61);
    }
    {
        scripted_rand::Script rand{0.0f};
        EXPECT_EQ(mMkRm_DecideLetterNo(&present, 0, 500, 1), 54);
    }
    {
        scripted_rand::Script rand{0.9f};
        // When the drawn row has no matching remark, the choice falls back to a letter without
        // one.
        EXPECT_EQ(mMkRm_DecideLetterNo(&present, 0, 500, 3), 544) << "row 2 holds no remark";
    }
    // Sending marks the present letters as sent.
    mMkRm_letter_bit = 0;
    home().flags = 0;
    mMl_clear_mail_box(home().mailbox, MAIL_BOX_NUM);
    LetterLog log;
    mMkRm_SendMarkLetter(0, 80000, 1, reinterpret_cast<const u8*>("          "), 0, 0);
    EXPECT_EQ(log.letters(), std::vector<s32>{545});
    EXPECT_EQ(home().flags & 0x10, 0x10);
    EXPECT_EQ(home().mailbox[0].present, 0x3064);
    EXPECT_EQ(home().mailbox[0].paper, 51);
    EXPECT_EQ(home().mailbox[0].letter_kind, 6);
}

TEST_F(MarkRoom, RatedOnTheFirstStartAfterTheDayOfAChange) {
    home().flags = 4;  // the introduction came before
    home().size_info = 1;
    today(2004, 5, 20);
    Save_Set(scene_no, 20);
    // The change is only reported from inside the player's own house.
    common_data.field_type = 1;
    mMkRm_ReportChangePlayerRoom();
    EXPECT_EQ(home().flags & 1, 0) << "not in the house";
    // The change is marked by hand, since the report above was ignored outside the house.
    home().flags |= 1;
    home().mark_date = {2004, 5, 20};
    LetterLog log;
    mMkRm_MarkRoom(nullptr);
    EXPECT_TRUE(log.letters().empty()) << "not on the day of the change";
    today(2004, 5, 21);
    // The flag is set and the stored date is no longer today, so the house is rated; the call then
    // clears the flag and stores the new date.
    mMkRm_MarkRoom(nullptr);
    EXPECT_EQ(log.letters().size(), 1u);
    EXPECT_EQ(home().flags & 1, 0);
    EXPECT_EQ(home().mark_date.day, 21);
    log.clear();
    mMkRm_MarkRoom(nullptr);
    EXPECT_TRUE(log.letters().empty()) << "once a day";
    common_data.player_no = 4;
    today(2004, 5, 22);
    mMkRm_MarkRoom(nullptr);
    EXPECT_TRUE(log.letters().empty()) << "a visitor's start rates nothing";
}

TEST_F(MarkRoom, IntroductionFirstAndHintsCycleThroughNineteen) {
    today(2004, 5, 20);
    LetterLog log;
    mMl_clear_mail_box(home().mailbox, MAIL_BOX_NUM);
    // An entry of type 0 counts as occupied, so this fills the mailbox without writing real
    // letters.
    for (s32 i = 0; i < MAIL_BOX_NUM; i++) home().mailbox[i].type = 0;
    mMkRm_MarkRoom(nullptr);
    EXPECT_EQ(home().flags & 4, 0) << "a full mailbox: no introduction yet";
    mMl_clear_mail_box(home().mailbox, MAIL_BOX_NUM);
    mMkRm_MarkRoom(nullptr);
    EXPECT_EQ(log.letters().back(), 495);
    EXPECT_EQ(mMkRm_NoMarkLetter(0, 476), 1);
    // The introduction took entry 0, so this letter lands in entry 1.
    EXPECT_EQ(home().mailbox[1].paper, 51);
    EXPECT_EQ(home().flags & 4, 4);
    // Marks all nineteen hints except number 7 as sent: 524287 - 128 = 524159. Only that one can
    // be chosen, and its letter is 476 + 7 = 483.
    home().hint_bits = (1u << 19) - 1 - (1u << 7);
    {
        scripted_rand::Script rand{0.0f};
        mMkRm_NoMarkLetter_Hint(0, 0);
    }
    EXPECT_EQ(log.letters().back(), 476 + 7);
    EXPECT_EQ(home().hint_bits, (1u << 19) - 1);
    {
        scripted_rand::Script rand{0.99f};
        mMkRm_NoMarkLetter_Hint(0, 0);
    }
    // With every bit set the list is emptied before the draw, so all nineteen are open again: 0.99
    // * 19 = 18.81 picks hint 18, and only its bit remains.
    EXPECT_EQ(log.letters().back(), 476 + 18) << "all sent: the list starts again";
    EXPECT_EQ(home().hint_bits, 1u << 18);
}

}  // namespace
