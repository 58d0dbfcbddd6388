// Letters: the 16-bit work copy and its stored forms, the footer's stored
// form, the edit-end check, the address book, and a letter written end to end
// through board, address book, editor and check on the menu bench.
#include "menu_bench.h"
#include "menu_dl_trace.h"

#include "message/m_font.h"
#include "message/m_txt.h"
#include "pc_data_objects.h"
#include "submenu/m_submenu_draw.h"
#include "player_records/m_private.h"
#include "submenu/m_address_ovl.h"
#include "submenu/m_board_ovl.h"
#include "submenu/m_editEndChk_ovl.h"
#include "submenu/m_editor_ovl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <random>
#include <string>
#include <vector>
#include "villagers/m_npc_record_types.h"
#include "player_records/m_private_types.h"

namespace editor_fakes {
// Codes put here reach the open editor as typed input: {'H', 'i', '!'} ends up as "Hi!" at the
// start of the letter's body. The queue is global and outlasts a test, so the Letter fixture
// empties it before and after each one.
extern std::deque<s32> queue;
}

const u8* mBD_paper_color(u8 paper);
extern Gfx win_b_mes_model[], lat_tegami_yubiT_model[], lat_tegami_senT_model[], lat_sousa_endT_model[];
extern Gfx lat_kakunin_winT_model[], lat_kakunin_yajiT_model[], lat_sentaku2_winT_model[], lat_sentaku2_c_model[];
extern Gfx lat_sentaku_winT_model[], lat_sentaku_c_model[];
extern Gfx lat_atena1T_model[], lat_atena2T_model[], lat_atena3T_model[], lat_mes_winT_model[];
extern Gfx lat_sousa_base1T_model[];
extern u8 mAD_title_str[mAD_TITLE_LEN], mAD_title_str2[mAD_TITLE_LEN];

// Papers of the disc's kind for the tables the board reads: paper 5 with its
// ruled lines, paper 6 without.
namespace letter_disc {
// The traces tell these models apart by address alone: letter_names() gives each its label, and
// the board's drawing test puts them into the paper tables at 5 and 6.
mSM_MODEL_OBJECT(test_paper5_model);
mSM_MODEL_OBJECT(test_lines5_model);
mSM_MODEL_OBJECT(test_paper6_model);
}  // namespace letter_disc
using letter_disc::test_lines5_model;
using letter_disc::test_paper5_model;
using letter_disc::test_paper6_model;

namespace {

using menu_bench::MenuBench;

// Writes exactly n units: the codes first, then spaces, because a blank cell of a letter is a
// space and not zero. Codes beyond n are dropped. With n 10, {'t', 'o', ' ', ' ', '!'} gives those
// five units and five more spaces.
void fill_text(u16* dst, s32 n, const std::vector<u16>& codes) {
    for (s32 i = 0; i < n; i++) dst[i] = i < static_cast<s32>(codes.size()) ? codes[i] : u16{' '};
}

// Sends a letter from the 16-bit work copy to the stored record and back. Header and body hold
// codes above 255 and must take the nine-bit form, while the footer has none; each area chooses
// its form for itself.
TEST(LetterWork, PictographsSurviveTheNineBitFormAndPlainTextStaysEightBit) {
    MailW w;
    Personal_id me{};
    mMlW_init_mail(&w, &me);
    fill_text(w.header, mMlW_HEADER_LEN, {'D', 'e', 'a', 'r', 300});
    std::vector<u16> body(mMlW_BODY_LEN);
    // Each third unit needs the ninth bit and the others do not, so both sorts meet in the packed
    // form: indexes 0 to 3 give 256, 'b', 'c' and 259.
    for (s32 i = 0; i < mMlW_BODY_LEN; i++) body[i] = static_cast<u16>(i % 3 == 0 ? 256 + i : 'a' + i % 26);
    fill_text(w.body, mMlW_BODY_LEN, body);
    fill_text(w.footer, mMlW_FOOTER_LEN, {'B', 'o', 'b'});
    w.paper = 17;
    w.present = 0x1234;
    Mail m;
    // The fill makes a byte that the conversion leaves unwritten visible as 0xEE; the check of
    // footer[16] below relies on it.
    std::memset(&m, 0xEE, sizeof(m));
    ASSERT_EQ(mMl_conv_MlW2MlP(&w, &m), 1);
    // The pair 0x7F, 123 at the front marks an area in the nine-bit form. The header gets it for a
    // single code, the 300 at index 4.
    EXPECT_EQ(m.header[0], 0x7F);
    EXPECT_EQ(m.header[1], 123);
    EXPECT_EQ(m.body[0], 0x7F);
    EXPECT_EQ(m.footer[0], 'B') << "a footer without pictographs stays 8-bit";
    EXPECT_EQ(m.footer[16], ' ') << "the rest of the area is blank";
    EXPECT_EQ(m.paper, 17);
    EXPECT_EQ(m.present, 0x1234);
    MailW back;
    mMl_conv_MlP2MlW(&m, &back);
    // The whole length is compared, padding included, so the blanks after the text have to come
    // back as spaces too.
    EXPECT_TRUE(std::equal(w.header, w.header + mMlW_HEADER_LEN, back.header));
    EXPECT_TRUE(std::equal(w.body, w.body + mMlW_BODY_LEN, back.body));
    EXPECT_TRUE(std::equal(w.footer, w.footer + mMlW_FOOTER_LEN, back.footer));
    EXPECT_EQ(back.type, 1);
}

// The work lengths and the stored lengths are separate constants. If one changed without the
// other, a packed text would run past its area or leave a tail in it, so they have to be changed
// together.
TEST(LetterWork, NineBitSizesFillTheAreasExactly) {
    EXPECT_EQ(mTxt_9bit_size(mMlW_HEADER_LEN), MAIL_HEADER_LEN);
    EXPECT_EQ(mTxt_9bit_size(mMlW_BODY_LEN), MAIL_BODY_LEN);
    EXPECT_EQ(mTxt_9bit_size(mMlW_FOOTER_LEN), MAIL_FOOTER_LEN);
}

TEST(LetterWork, ReadingRandomStoredLettersStaysInsideTheRecord) {
    // The fixed seed gives the same 500 records on each run, so a failing round can be repeated.
    std::mt19937 rng(69);
    for (s32 round = 0; round < 500; round++) {
        Mail m;
        u8* bytes = reinterpret_cast<u8*>(&m);
        for (size_t i = 0; i < sizeof(m); i++) bytes[i] = static_cast<u8>(rng());
        // Random bytes would form the two-byte mark only about once in 65536 tries. Odd rounds
        // therefore force it on body and header, so that half the rounds go through the nine-bit
        // reader with random contents behind the mark.
        if (round % 2) {
            m.body[0] = 0x7F;
            m.body[1] = 123;
            m.header[0] = 0x7F;
            m.header[1] = 123;
        }
        MailW w;
        mMl_conv_MlP2MlW(&m, &w);
        // 512 is the first value nine bits cannot hold; a larger unit could not have come from
        // either stored form.
        for (u16 c : w.body) ASSERT_LT(c, 512);
        const u8* color = mBD_paper_color(m.paper);
        // The returned pointers are compared, not the colours behind them, so both bytes must lead
        // to the same table entry. Byte 69, for example, must give the entry of 69 & 63 = 5.
        EXPECT_EQ(color, mBD_paper_color(m.paper & 63)) << "the paper byte names one of 64 papers";
    }
}

TEST(LetterWork, AFooterKeepsItsCountedSpacesInFront) {
    u16 footer[mMlW_FOOTER_LEN];
    fill_text(footer, mMlW_FOOTER_LEN, {'A', 'B', 'C'});
    // The count covers the blanks and the text together: 6 with three letters leaves 6 - 3 = 3
    // blanks in front, so 'A' lands at index 3.
    mBD_store_footer(footer, 6);
    std::vector<u16> want(mMlW_FOOTER_LEN, ' ');
    want[3] = 'A', want[4] = 'B', want[5] = 'C';
    EXPECT_EQ(std::vector<u16>(footer, footer + mMlW_FOOTER_LEN), want);
    fill_text(footer, mMlW_FOOTER_LEN, {});
    // A footer without text has nothing to move, so even a count of 16 leaves it blank.
    mBD_store_footer(footer, 16);
    EXPECT_EQ(std::vector<u16>(footer, footer + mMlW_FOOTER_LEN), std::vector<u16>(mMlW_FOOTER_LEN, ' '));
    fill_text(footer, mMlW_FOOTER_LEN, {' ', 'x', 'y'});
    // The leading space already uses one of the three counted units, so 3 - 3 leaves no blanks to
    // add. The text itself starts at 'x', which therefore lands at 0 and not at 1.
    mBD_store_footer(footer, 3);
    EXPECT_EQ(footer[0], 'x') << "leading spaces are not part of the text";
    EXPECT_EQ(footer[1], 'y');
}

// ---- menus on the bench ----
class Letter : public MenuBench {
protected:
    // Leaves a town in which the address book finds nobody until a test adds someone. The writer
    // is named after the loop, since the loop clears the id of each player.
    void SetUp() override {
        open_bench();
        editor_fakes::queue.clear();
        for (s32 p = 0; p < PLAYER_NUM; p++) mPr_ClearPersonalID(&common_data.save.save.private_info[p].personal_id);
        set_name(&priv()->personal_id, "Anna  ", 0xF000);
        // 255 means that no header and footer have been kept from an earlier letter, so the
        // built-in ones are used. Any other value met in these tests is the place of the name in
        // the kept header, such as 2.
        priv()->mail_header_common.state = 255;
        // An id of all 0xFF bytes stands for an empty villager slot. Tests that want villagers in
        // the book overwrite the record and fill in the id themselves.
        for (Animal_info& a : common_data.save.save.animals) std::memset(&a.id, 0xFF, sizeof(a.id));
    }
    // The save data is shared with other tests, so the names set here are taken out again before
    // the bench closes.
    void TearDown() override {
        editor_fakes::queue.clear();
        for (s32 p = 0; p < PLAYER_NUM; p++) mPr_ClearPersonalID(&common_data.save.save.private_info[p].personal_id);
        close_bench();
    }
    // Names are fixed-width and padded with spaces, without a terminator. The copy takes
    // PLAYER_NAME_LEN bytes whatever the string holds, so callers pass the padding along, as in
    // "Bob   ". All ids made here share one town.
    static void set_name(Personal_id* id, const char* name, u16 player_id) {
        std::memcpy(id->player_name, name, PLAYER_NAME_LEN);
        std::memcpy(id->land_name, "Town  ", LAND_NAME_LEN);
        id->player_id = player_id;
        id->land_id = 0x3001;
    }
    // Runs frames until the given menu is the current one and has reached the status, or until the
    // limit is used up. Running out is not reported, so a test that depends on the result has to
    // assert it afterwards. The overlay pointer is tested first because it is null until the
    // submenu has come up.
    void until(s32 kind, s32 status, s32 limit = 60) {
        for (s32 i = 0; i < limit && !(ovl() != nullptr && submenu()->current_menu_kind == kind &&
                                       ovl()->menu_info[kind].proc_status == status);
             i++) {
            frame();
        }
    }
    // Counts what the bench has recorded since the list was last cleared. Tests clear it right
    // before the press they want to measure, or earlier sounds would be counted too.
    s32 count(u16 sound) const {
        return static_cast<s32>(std::count(recorder_.sounds.begin(), recorder_.sounds.end(), sound));
    }
    // A press and a frame without it, so that the menu buttons see the
    // next press as new.
    void press(u16 button) {
        frame(button);
        frame();
    }
    // Both accessors go through ovl() without a test, so they are for use after until() has seen a
    // menu running. The overlay they return can itself still be null, as the address book's is
    // while a letter is only read.
    Board_Overlay* board() { return ovl()->board_ovl; }
    Address_Overlay* address() { return ovl()->address_ovl; }
};

// The whole way of a new letter: the board opens the address book, a chosen name leads to the
// editor, START to the check, and the check's first answer stores the letter. Only at that point
// do the mailbox, the pocket and the kept header and footer change.
TEST_F(Letter, ANewLetterIsWrittenStoredAndTakesASheet) {
    set_name(&common_data.save.save.private_info[2].personal_id, "Bob   ", 0xF002);
    // The low six bits name the paper and the bits above them hold the sheets less one: 0x2000 +
    // 128 + 5 is paper 5 with 2 + 1 sheets. Using one up takes 64 off, which gives the 0x2000 + 64
    // + 5 expected at the end.
    priv()->pockets[4] = 0x2000 + 64 * 2 + 5;  // three sheets of paper 5
    Mail* mail = &priv()->mailbox[0];
    // The 4 is the pocket that the paper comes from. Other tests pass -1 to write without taking a
    // sheet from any pocket.
    mSM_open_submenu_new(submenu(), mSM_OVL_BOARD, mBD_KIND_NEW, 4, mail);
    until(mSM_OVL_ADDRESS, mSM_OVL_PROC_PLAY);
    ASSERT_NE(address(), nullptr);
    // Bob is the only entry: the writer is not offered as an addressee.
    EXPECT_EQ(address()->entries[0], 1);
    EXPECT_EQ(address()->state, mAD_STATE_TITLE);
    EXPECT_EQ(board()->work.paper, 5);
    // The first A only leaves the title for the list; the second one takes the name under the
    // cursor.
    press(BUTTON_A);
    EXPECT_EQ(address()->state, mAD_STATE_SELECT);
    press(BUTTON_A);
    EXPECT_EQ(board()->header_mode, 2);
    // The three padding spaces of "Bob   " do not count towards the name's length.
    EXPECT_EQ(board()->name_len, 3);
    until(mSM_OVL_EDITOR, mSM_OVL_PROC_PLAY);
    ASSERT_NE(ovl()->editor_ovl, nullptr);
    editor_fakes::queue = {'H', 'i', '!'};
    frame();
    press(BUTTON_START);
    until(mSM_OVL_EDITENDCHK, mSM_OVL_PROC_PLAY);
    ASSERT_EQ(submenu()->current_menu_kind, mSM_OVL_EDITENDCHK);
    press(BUTTON_A);
    // The window with the answers needs these frames to open before the second A can take the
    // first answer.
    for (s32 i = 0; i < 6; i++) frame();
    press(BUTTON_A);
    // A result equal to the limit would mean that the menu was still open after 120 frames.
    EXPECT_LT(run_until_closed(120), 120);
    EXPECT_EQ(std::memcmp(mail->to.personal_id.player_name, "Bob   ", 6), 0);
    EXPECT_EQ(mail->to.kind, mMl_NAME_PLAYER);
    EXPECT_EQ(std::memcmp(mail->from.personal_id.player_name, "Anna  ", 6), 0);
    EXPECT_EQ(mail->type, 1);
    EXPECT_EQ(mail->paper, 5);
    // The addressee's name is not part of the stored header. It is kept in mail->to, and
    // header_name_pos tells where it belongs.
    const u8 header[MAIL_HEADER_LEN] = {10, 195, 28, ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    EXPECT_EQ(std::memcmp(mail->header, header, sizeof(header)), 0);
    EXPECT_EQ(std::memcmp(mail->body, "Hi!   ", 6), 0);
    // The built-in footer is made from the writer's name without its two padding spaces, followed
    // by two fixed codes.
    const u8 footer[8] = {'A', 'n', 'n', 'a', 96, 124, ' ', ' '};
    EXPECT_EQ(std::memcmp(mail->footer, footer, sizeof(footer)), 0);
    EXPECT_EQ(priv()->pockets[4], 0x2000 + 64 + 5);
    // Storing the letter also keeps its header and footer for the next one. The state changes from
    // 255 to 0, the place of the name in this header.
    EXPECT_EQ(priv()->mail_header_common.state, 0);
    EXPECT_EQ(priv()->mail_header_common.header[1], 195);
    EXPECT_EQ(priv()->mail_header_common.footer[4], 96);
}

TEST_F(Letter, TheLastSheetEmptiesThePocketAndDefaultsAreReused) {
    set_name(&common_data.save.save.private_info[1].personal_id, "Bob   ", 0xF001);
    // With one sheet the count bits are zero, so taking it must empty the pocket. Subtracting 64
    // here would give a different item.
    priv()->pockets[0] = 0x2000 + 9;  // one sheet of paper 9
    // The name belongs at index 2 of the kept header, right after "to". The board must take over
    // this place along with the text.
    priv()->mail_header_common.state = 2;
    fill_text(priv()->mail_header_common.header, 10, {'t', 'o', ' ', ' ', '!'});
    fill_text(priv()->mail_header_common.footer, 16, {'-', 'A'});
    Mail* mail = &priv()->mailbox[3];
    mSM_open_submenu_new(submenu(), mSM_OVL_BOARD, mBD_KIND_NEW, 0, mail);
    until(mSM_OVL_ADDRESS, mSM_OVL_PROC_PLAY);
    EXPECT_EQ(board()->work.header_name_pos, 2);
    // The length runs to the last unit that is not blank: "to  !" counts five, its inner spaces
    // included, although ten units were filled.
    EXPECT_EQ(board()->header_len, 5);
    press(BUTTON_A);
    press(BUTTON_A);
    until(mSM_OVL_EDITOR, mSM_OVL_PROC_PLAY);
    // Nothing has been typed, so this also shows that a letter with an empty body can be finished.
    press(BUTTON_START);
    until(mSM_OVL_EDITENDCHK, mSM_OVL_PROC_PLAY);
    press(BUTTON_A);
    for (s32 i = 0; i < 6; i++) frame();
    press(BUTTON_A);
    run_until_closed(120);
    EXPECT_EQ(priv()->pockets[0], 0);
    EXPECT_EQ(mail->header_name_pos, 2);
    EXPECT_EQ(std::memcmp(mail->header, "to  !", 5), 0);
    EXPECT_EQ(std::memcmp(mail->footer, "-A  ", 4), 0);
}

// B in the list before any addressee was chosen gives up the whole letter. Once the editor is
// open, the same button only leads back to the header.
TEST_F(Letter, CancellingTheFirstAddresseeLeavesEverythingUntouched) {
    set_name(&common_data.save.save.private_info[1].personal_id, "Bob   ", 0xF001);
    priv()->pockets[0] = 0x2000 + 9;
    Mail* mail = &priv()->mailbox[0];
    const Mail before = *mail;
    mSM_open_submenu_new(submenu(), mSM_OVL_BOARD, mBD_KIND_NEW, 0, mail);
    until(mSM_OVL_ADDRESS, mSM_OVL_PROC_PLAY);
    // The limit may pass here without a failure; the call gives the menus at most 30 further
    // frames before the first press.
    until(mSM_OVL_BOARD, mSM_OVL_PROC_PLAY, 30);
    press(BUTTON_A);
    // The A that left the title may have sounded as well, so the record is emptied to leave only
    // what B causes.
    recorder_.sounds.clear();
    press(BUTTON_B);
    EXPECT_EQ(count(mSM_SE_REFUSE), 1);
    EXPECT_LT(run_until_closed(120), 120);
    // The whole record is compared, so a change to any field of the mail would show, not only one
    // to its text.
    EXPECT_EQ(std::memcmp(mail, &before, sizeof(Mail)), 0);
    EXPECT_EQ(priv()->pockets[0], 0x2000 + 9);
    EXPECT_EQ(priv()->mail_header_common.state, 255);
}

TEST_F(Letter, GoingOnEditingReopensTheEditorOnTheBody) {
    set_name(&common_data.save.save.private_info[1].personal_id, "Bob   ", 0xF001);
    Mail* mail = &priv()->mailbox[0];
    mSM_open_submenu_new(submenu(), mSM_OVL_BOARD, mBD_KIND_NEW, -1, mail);
    until(mSM_OVL_ADDRESS, mSM_OVL_PROC_PLAY);
    press(BUTTON_A);
    press(BUTTON_A);
    until(mSM_OVL_EDITOR, mSM_OVL_PROC_PLAY);
    press(BUTTON_START);
    until(mSM_OVL_EDITENDCHK, mSM_OVL_PROC_PLAY);
    // B at the check counts as the answer to go on editing. The editor opens a second time, and
    // the cursor's table must be the body again.
    press(BUTTON_B);
    until(mSM_OVL_EDITOR, mSM_OVL_PROC_PLAY);
    ASSERT_EQ(submenu()->current_menu_kind, mSM_OVL_EDITOR);
    EXPECT_EQ(board()->table, mBD_TABLE_BODY);
    editor_fakes::queue = {'o', 'k'};
    frame();
    press(BUTTON_START);
    until(mSM_OVL_EDITENDCHK, mSM_OVL_PROC_PLAY);
    press(BUTTON_A);
    for (s32 i = 0; i < 6; i++) frame();
    press(BUTTON_A);
    EXPECT_LT(run_until_closed(120), 120);
    EXPECT_EQ(std::memcmp(mail->body, "ok ", 3), 0);
}

TEST_F(Letter, ReadingClosesOnAWithItsSound) {
    Mail* mail = &priv()->mailbox[0];
    mMl_clear_mail(mail);
    mail->type = 2;
    mSM_open_submenu_new(submenu(), mSM_OVL_BOARD, mBD_KIND_READ, -1, mail);
    // A letter that is only read leaves the board in WAIT. PLAY, which the other menus are waited
    // for, is not the status to expect here.
    until(mSM_OVL_BOARD, mSM_OVL_PROC_WAIT);
    ASSERT_EQ(ovl()->menu_info[mSM_OVL_BOARD].proc_status, mSM_OVL_PROC_WAIT);
    EXPECT_EQ(ovl()->address_ovl, nullptr);
    recorder_.sounds.clear();
    press(BUTTON_A);
    // press() runs two frames, so a sound repeated in the second one would make the count 2.
    EXPECT_EQ(count(95), 1);
    EXPECT_LT(run_until_closed(60), 60);
}

TEST_F(Letter, TheHeaderCursorHandsTheInputToTheAddressBookAndBack) {
    set_name(&common_data.save.save.private_info[1].personal_id, "Bob   ", 0xF001);
    Mail* mail = &priv()->mailbox[0];
    mSM_open_submenu_new(submenu(), mSM_OVL_BOARD, mBD_KIND_NEW, -1, mail);
    until(mSM_OVL_ADDRESS, mSM_OVL_PROC_PLAY);
    press(BUTTON_A);
    press(BUTTON_A);
    until(mSM_OVL_EDITOR, mSM_OVL_PROC_PLAY);
    Edit_Overlay* ed = ovl()->editor_ovl;
    Menu_info* info = &ovl()->menu_info[mSM_OVL_EDITOR];
    // Hands one command straight to the editor, without pad or key queue, so that each call is
    // exactly one cursor step and needs no frame in between.
    auto run = [&](s32 command) { mED_pc_run(submenu(), info, mED_edit_func_of(0), command, 0, -1); };
    run(mED_CMD_UP);
    EXPECT_EQ(board()->table, mBD_TABLE_HEADER);
    // Moving to the header also changes the editor's measures: ten columns of 12 make the line
    // width of 120.
    EXPECT_EQ(ed->columns, 10);
    EXPECT_EQ(ed->line_width, 120);
    EXPECT_EQ(ed->cursor, 0);
    // The name stands at 0 and the header mode is 0 after the move: right
    // at the name hands the input over.
    run(mED_CMD_RIGHT);
    EXPECT_EQ(board()->header_mode, 1);
    // The mode has only been set so far; the menus need frames to pass the input to the address
    // book.
    frame();
    frame();
    EXPECT_EQ(ovl()->menu_info[mSM_OVL_ADDRESS].proc_status, mSM_OVL_PROC_PLAY);
    EXPECT_EQ(address()->state, mAD_STATE_SELECT);
    // B returns to the header without a new addressee.
    recorder_.sounds.clear();
    press(BUTTON_B);
    EXPECT_EQ(board()->header_mode, 0);
    EXPECT_EQ(count(mSM_SE_REFUSE), 1);
    EXPECT_EQ(submenu()->current_menu_kind, mSM_OVL_EDITOR);
    // Down at the end of the body's last line goes on to the footer; down
    // from the footer stays; up from it lands at the body's end.
    run(mED_CMD_DOWN);
    ASSERT_EQ(board()->table, mBD_TABLE_BODY);
    // The body is empty and has six lines. Each of these five downs finds the end of the text and
    // adds a break, which makes the length 5 and brings the cursor to the sixth line. Only there
    // does another down lead on to the footer.
    for (s32 i = 0; i < 5; i++) run(mED_CMD_DOWN);
    EXPECT_EQ(board()->body_len, 5) << "down at the text's end breaks the line";
    EXPECT_EQ(board()->table, mBD_TABLE_BODY);
    run(mED_CMD_DOWN);
    EXPECT_EQ(board()->table, mBD_TABLE_FOOTER);
    run(mED_CMD_DOWN);
    EXPECT_EQ(board()->table, mBD_TABLE_FOOTER);
    run(mED_CMD_UP);
    EXPECT_EQ(board()->table, mBD_TABLE_BODY);
    EXPECT_EQ(ed->cursor, board()->body_len);
}

TEST_F(Letter, AFullFooterStartingWithASpaceDropsItForANewCharacter) {
    set_name(&common_data.save.save.private_info[1].personal_id, "Bob   ", 0xF001);
    Mail* mail = &priv()->mailbox[0];
    mSM_open_submenu_new(submenu(), mSM_OVL_BOARD, mBD_KIND_NEW, -1, mail);
    until(mSM_OVL_ADDRESS, mSM_OVL_PROC_PLAY);
    press(BUTTON_A);
    press(BUTTON_A);
    until(mSM_OVL_EDITOR, mSM_OVL_PROC_PLAY);
    Edit_Overlay* ed = ovl()->editor_ovl;
    Menu_info* info = &ovl()->menu_info[mSM_OVL_EDITOR];
    // The result reads as the change in the text's length. It is 0 for an exchange as well as for
    // a refusal, so the tests also look at the footer to tell the two apart.
    auto run = [&](s32 command, u16 code = 0) {
        return mED_pc_run(submenu(), info, mED_edit_func_of(0), command, code, -1);
    };
    // Five downs add the breaks that reach the body's last line, and the sixth goes on to the
    // footer.
    for (s32 i = 0; i < 6; i++) run(mED_CMD_DOWN);
    ASSERT_EQ(board()->table, mBD_TABLE_FOOTER);
    // This is the text that the editor is working on. Since the test writes to it behind the
    // editor's back, length and cursor have to be set to match each time.
    u16* footer = board()->work.footer;
    fill_text(footer, 16, {' ', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p'});
    ed->length = 16;
    ed->cursor = 16;
    // The leading space goes, the rest moves one to the left and 'q' takes the freed last place,
    // so 16 units stay 16. The next input finds 'b' in front and has nothing to drop.
    EXPECT_EQ(run(mED_CMD_INPUT, 'q'), 0) << "one out, one in";
    EXPECT_EQ(footer[0], 'b');
    EXPECT_EQ(footer[15], 'q');
    EXPECT_EQ(run(mED_CMD_INPUT, 'r'), 0);
    EXPECT_EQ(footer[15], 'q') << "a full footer without a leading space refuses";
    ed->cursor = 0;
    // Nothing stands before the cursor at 0, so nothing may be removed.
    EXPECT_EQ(run(mED_CMD_BACKSPACE), 0);
    fill_text(footer, 16, {'x'});
    ed->length = 1;
    ed->cursor = 0;
    EXPECT_EQ(run(mED_CMD_INPUT, ' '), 0) << "a space at the start is ignored";
}

// ---- the edit-end check ----
class EditEnd : public MenuBench {
protected:
    void SetUp() override { open_bench(); }
    void TearDown() override { close_bench(); }
    Menu_info* info() { return &ovl()->menu_info[mSM_OVL_EDITENDCHK]; }
    // Opens the check by itself, without board or editor, and runs it until it takes input. The
    // kind decides how many answers it offers and where they stand.
    void open(s32 kind) {
        mSM_open_submenu(submenu(), mSM_OVL_EDITENDCHK, kind, 0);
        for (s32 i = 0; i < 60 && !(ovl() != nullptr && ovl()->editEndChk_ovl != nullptr &&
                                    info()->proc_status == mSM_OVL_PROC_PLAY);
             i++) {
            frame();
        }
        ASSERT_EQ(info()->proc_status, mSM_OVL_PROC_PLAY);
    }
    // Presses the buttons in turn and returns the answer as soon as the check is about to end, or
    // -1 if it is still open after the last one. In that case a second call goes on from where the
    // first one stopped. The status is read after each of the two frames because the end can come
    // in either.
    s32 answer_after(const std::vector<u16>& presses) {
        for (u16 p : presses) {
            frame(p);
            if (info()->next_proc_status == mSM_OVL_PROC_END) return info()->param2;
            frame();
            if (p == BUTTON_A) {
                // Directions are ignored while the window of answers is growing, so the presses
                // that follow an A have to wait for it.
                for (s32 i = 0; i < 6; i++) frame();
            }
            if (info()->next_proc_status == mSM_OVL_PROC_END) return info()->param2;
        }
        return -1;
    }
};

TEST_F(EditEnd, AnswersByKind) {
    // Answers count from 0, and the cursor stops at both ends. Three downs therefore give 1 in
    // kind 0, which has two answers, but 2 in kind 3. B gives 1 wherever the cursor stands: after
    // two downs in kind 3 it is on 2, and the answer is still 1.
    struct Case {
        const char* what;
        s32 kind;
        std::vector<u16> presses;
        s32 answer;
    } cases[] = {
        {"the second A takes the first answer", 0, {BUTTON_A, BUTTON_A}, 0},
        {"B before the answers", 0, {BUTTON_B}, 1},
        {"B after the answers", 3, {BUTTON_A, BUTTON_CDOWN, BUTTON_CDOWN, BUTTON_B}, 1},
        {"two answers in kind 0", 0, {BUTTON_A, BUTTON_CDOWN, BUTTON_CDOWN, BUTTON_CDOWN, BUTTON_A}, 1},
        {"three answers in kind 3", 3, {BUTTON_A, BUTTON_CDOWN, BUTTON_CDOWN, BUTTON_CDOWN, BUTTON_A}, 2},
        {"up stops at the first", 1, {BUTTON_A, BUTTON_CDOWN, BUTTON_CUP, BUTTON_CUP, BUTTON_A}, 0},
    };
    for (const Case& c : cases) {
        // A check that has answered is on its way out, so each case gets a new bench. The first
        // close ends the one from SetUp.
        close_bench();
        open_bench();
        open(c.kind);
        EXPECT_EQ(answer_after(c.presses), c.answer) << c.what;
    }
}

// Taking an answer sounds the decide sound, except the third answer, which
// sounds the refusal (4099).
TEST_F(EditEnd, TheThirdAnswerIsTakenWithTheRefusalSound) {
    const std::pair<s32, u16> cases[] = {{0, 2}, {1, 2}, {2, mSM_SE_REFUSE}};
    for (const auto& [answer, sound] : cases) {
        close_bench();
        open_bench();
        open(3);
        std::vector<u16> to_it = {BUTTON_A};
        for (s32 i = 0; i < answer; i++) to_it.push_back(BUTTON_CDOWN);
        // The -1 confirms that showing the answers and moving the cursor has not taken one yet.
        // The menu stays open for the A below.
        ASSERT_EQ(answer_after(to_it), -1);
        rec().sounds.clear();
        ASSERT_EQ(answer_after({BUTTON_A}), answer);
        const auto& heard = rec().sounds;
        EXPECT_EQ(std::count(heard.begin(), heard.end(), sound), 1) << answer;
        // The other of the two sounds must be missing, so that a refusal played on top of the
        // decide sound would be noticed.
        EXPECT_EQ(std::count(heard.begin(), heard.end(), sound == 2 ? static_cast<u16>(mSM_SE_REFUSE) : u16{2}), 0) << answer;
    }
}

TEST_F(EditEnd, DirectionsWaitForTheWindowToOpen) {
    open(3);
    frame(BUTTON_A);
    frame();
    EXPECT_EQ(ovl()->editEndChk_ovl->answers_shown, 1);
    EXPECT_EQ(info()->next_proc_status, mSM_OVL_PROC_PLAY) << "the first A only shows the answers";
    // The window has only just begun to open, so this press is lost and not kept for later. The
    // same press six frames on moves the cursor.
    frame(BUTTON_CDOWN);
    EXPECT_EQ(ovl()->editEndChk_ovl->answer, 0);
    for (s32 i = 0; i < 6; i++) frame();
    frame(BUTTON_CDOWN);
    EXPECT_EQ(ovl()->editEndChk_ovl->answer, 1);
}

// ---- the address book ----
TEST_F(Letter, NineVillagersFillTwoPagesAndTheCursorTurnsThem) {
    set_name(&common_data.save.save.private_info[1].personal_id, "Bob   ", 0xF001);
    set_name(&common_data.save.save.private_info[3].personal_id, "Cy    ", 0xF003);
    for (s32 i = 0; i < 9; i++) {
        Animal_info& a = common_data.save.save.animals[i];
        // Replaces the 0xFF fill from SetUp, so that only the fields set below differ from zero.
        std::memset(&a, 0, sizeof(a));
        a.id.npc_id = static_cast<u16>(0xE000 + i);
        a.id.land_id = 0x3001;
        std::memcpy(a.id.land_name, "Town  ", LAND_NAME_LEN);
        // The writer is put into the fourth memory slot, so a search that looked only at the first
        // would miss him.
        mPr_CopyPersonalID(&a.memory[3].player, &priv()->personal_id);
    }
    mSM_open_submenu_new(submenu(), mSM_OVL_BOARD, mBD_KIND_NEW, -1, &priv()->mailbox[0]);
    until(mSM_OVL_ADDRESS, mSM_OVL_PROC_PLAY);
    ASSERT_NE(address(), nullptr);
    EXPECT_EQ(address()->entries[0], 2);
    // A page holds eight villagers, so the ninth goes to a page of its own. Together with the
    // players' page that makes three.
    EXPECT_EQ(address()->entries[1], 8);
    EXPECT_EQ(address()->entries[2], 1);
    EXPECT_EQ(address()->page_count, 3);
    press(BUTTON_A);
    play()->game.pads[0].pressed.button = 0;
    // The bench's press only handles buttons, so the stick is set directly. The angle is in units
    // of 65536 to a full turn, which makes 16384 a quarter.
    gamePT->mcon.magnitude = 1.0f;
    gamePT->mcon.angle = -16384;  // down
    frame();
    // The stick goes back to the middle for a frame, so that the next push counts as a new step.
    gamePT->mcon.magnitude = 0.0f;
    frame();
    EXPECT_EQ(address()->cursor, 1);
    // The angle still points down. The cursor is on 1, the last of the two players, so this step
    // turns the page instead of moving on.
    gamePT->mcon.magnitude = 1.0f;
    frame();
    gamePT->mcon.magnitude = 0.0f;
    EXPECT_EQ(address()->state, mAD_STATE_TURN);
    // The turn takes a number of frames; the bound keeps the test from hanging if it does not
    // finish.
    for (s32 i = 0; i < 80 && address()->state != mAD_STATE_SELECT; i++) frame();
    EXPECT_EQ(address()->page, 1);
    EXPECT_EQ(address()->cursor, 0);
    gamePT->mcon.magnitude = 1.0f;
    gamePT->mcon.angle = 16384;  // up from the first name: back, onto the last
    frame();
    gamePT->mcon.magnitude = 0.0f;
    for (s32 i = 0; i < 80 && address()->state != mAD_STATE_SELECT; i++) frame();
    EXPECT_EQ(address()->page, 0);
    EXPECT_EQ(address()->cursor, 1);
}

// ---- the pictures ----
// The character matrix the texts take after the models (the plane's scale
// of 16 left out).
const char* const kTextMatrix = "mtx 0,0 scale 0.1,0.1";

// Gives the trace reader a label for each model's address. The tests below compare whole traces
// against these strings, so a label changed here must be changed in their expected lines too.
menu_dl_trace::Names letter_names() {
    return {{win_b_mes_model, "win_b_mes_model"},
            {lat_tegami_yubiT_model, "lat_tegami_yubiT_model"},
            {lat_tegami_senT_model, "lat_tegami_senT_model"},
            {lat_sousa_endT_model, "lat_sousa_endT_model"},
            {test_paper5_model, "paper 5"},
            {test_lines5_model, "lines 5"},
            {test_paper6_model, "paper 6"},
            {lat_kakunin_winT_model, "lat_kakunin_winT_model"},
            {lat_kakunin_yajiT_model, "lat_kakunin_yajiT_model"},
            {lat_sentaku2_winT_model, "lat_sentaku2_winT_model"},
            {lat_sentaku2_c_model, "lat_sentaku2_c_model"},
            {lat_sentaku_winT_model, "lat_sentaku_winT_model"},
            {lat_sentaku_c_model, "lat_sentaku_c_model"},
            {lat_atena1T_model, "lat_atena1T_model"},
            {lat_atena2T_model, "lat_atena2T_model"},
            {lat_atena3T_model, "lat_atena3T_model"},
            {lat_mes_winT_model, "lat_mes_winT_model"},
            {lat_sousa_base1T_model, "lat_sousa_base1T_model"}};
}

// Every code 12 wide but 'e' (18), for the duration of a test.
struct Widths {
    u8 kept[256];
    // The width table is global. The copy is put back by the destructor, which also runs when an
    // ASSERT leaves the test early.
    Widths() {
        std::memcpy(kept, mFont_width_table, sizeof kept);
        std::memset(mFont_width_table, 12, sizeof mFont_width_table);
        // One wider code makes it possible to end a line at a place that is not a multiple of 12.
        mFont_width_table[static_cast<u8>('e')] = 18;
    }
    ~Widths() { std::memcpy(mFont_width_table, kept, sizeof kept); }
};

// The end mark goes right after the text while the unit after it still
// fits its line (always on the sixth), else to the next line's start; after
// a break, to the start of the line below.
TEST(LetterEndMark, StandsAfterTheTextOrStartsTheNextLine) {
    Widths widths;
    // A line is 192 wide, or 16 units of 12. Fourteen and the wide 'e' make 168 + 18 = 186;
    // another 12 would reach 198, so the mark goes to the next line. The sixth line has none below
    // it, so there the mark stays at 186, and at 192 when the body is full.
    struct Case {
        const char* what;
        std::string text;
        s32 line;
        f32 width;
    } cases[] = {
        {"three letters", "Hi!", 0, 36.0f},
        {"nothing", "", 0, 0.0f},
        {"a full first line: the next unit does not fit", std::string(16, 'a'), 1, 0.0f},
        {"one into the second line", std::string(17, 'a'), 1, 12.0f},
        {"a break", "ab\n", 1, 0.0f},
        {"fourteen and a wide one: the next unit would pass 192", std::string(14, 'a') + "e", 1, 0.0f},
        {"the same on the sixth line stays", std::string(80, 'a') + std::string(14, 'a') + "e", 5, 186.0f},
        {"five full lines", std::string(80, 'a'), 5, 0.0f},
        {"the whole body", std::string(96, 'a'), 5, 192.0f},
    };
    for (const Case& c : cases) {
        u16 body[mMlW_BODY_LEN];
        for (s32 i = 0; i < mMlW_BODY_LEN; i++) {
            const char ch = i < static_cast<s32>(c.text.size()) ? c.text[i] : ' ';
            // The cast to u8 keeps a char with its top bit set from being sign-extended into a
            // large 16-bit code.
            body[i] = ch == '\n' ? mED_CODE_BREAK : static_cast<u8>(ch);
        }
        // The length is passed separately because the buffer is padded: from the units alone,
        // typed spaces at the end could not be told from the filling.
        const mBD_end_place at = mBD_body_end_place(body, static_cast<s32>(c.text.size()));
        EXPECT_EQ(at.line, c.line) << c.what;
        EXPECT_FLOAT_EQ(at.width, c.width) << c.what;
    }
}

// The board at (4, -2): the paper and its lines from the disc's tables (or
// the birthday window), the pointer while the address book has the input,
// the end mark after the body.
TEST_F(Letter, BoardDrawsItsPaperPointerAndEndMark) {
    Widths widths;
    const menu_dl_trace::Names names = letter_names();
    paper_disp_model[5] = test_paper5_model;
    paper_disp_sen_model[5] = test_lines5_model;
    paper_disp_model[6] = test_paper6_model;
    // A list of its own that consists of an end command only. Paper 7 thus has an entry in the
    // table, and the board has to pass it over for where it lies, not because it is null.
    Gfx loose[2] = {{0xDF000000u, 0}, {0, 0}};
    paper_disp_model[7] = loose;  // outside the disc's data: never called
    Mail mail;
    mMl_clear_mail(&mail);
    mail.type = 1;
    std::memcpy(mail.body, "Hi!", 3);
    struct Case {
        const char* what;
        s32 kind;
        u8 paper;
        std::vector<std::string> lines;
    } cases[] = {
        {"paper 5 and its lines", mBD_KIND_READ, 5, {"mtx 4,-2", "paper 5", "lines 5", kTextMatrix}},
        {"paper 6 has no lines", mBD_KIND_READ, 6, {"mtx 4,-2", "paper 6", kTextMatrix}},
        {"a paper outside the disc's data", mBD_KIND_READ, 7, {"mtx 4,-2", kTextMatrix}},
        {"a paper byte past the table names paper 5 (its low six bits)", mBD_KIND_READ, 69,
         {"mtx 4,-2", "paper 5", "lines 5", kTextMatrix}},
    };
    for (const Case& c : cases) {
        mail.paper = c.paper;
        mSM_open_submenu_new(submenu(), mSM_OVL_BOARD, c.kind, -1, &mail);
        until(mSM_OVL_BOARD, mSM_OVL_PROC_WAIT);
        ASSERT_NE(board(), nullptr) << c.what;
        Menu_info* info = &ovl()->menu_info[mSM_OVL_BOARD];
        // The position is set by hand once the menu has come to rest, so the first matrix is the
        // same in each case, whatever way the board came in.
        info->position[0] = 4.0f;
        info->position[1] = -2.0f;
        // Starting with empty buffers leaves only the commands of the draw below in the trace,
        // which is compared as a whole and in order.
        graph_setup_double_buffer(&graph_class);
        rec().wide_lines.clear();
        mBD_set_dl(submenu(), play());
        EXPECT_EQ(menu_dl_trace::read(graph_class, names), c.lines) << c.what;
        EXPECT_FALSE(rec().wide_lines.empty()) << c.what << ": the letter's texts over it";
        close_bench();
        open_bench();
        // The bench was opened anew, so the writer's name has to be set again.
        set_name(&priv()->personal_id, "Anna  ", 0xF000);
    }
    // The birthday message's window instead of a paper.
    mSM_open_submenu_new(submenu(), mSM_OVL_BOARD, mBD_KIND_BIRTHDAY, -1, &mail);
    // A birthday message goes straight to the editor, without an address book in between.
    until(mSM_OVL_EDITOR, mSM_OVL_PROC_PLAY);
    ASSERT_NE(ovl()->editor_ovl, nullptr);
    Menu_info* info = &ovl()->menu_info[mSM_OVL_BOARD];
    info->position[0] = 4.0f;
    info->position[1] = -2.0f;
    graph_setup_double_buffer(&graph_class);
    mBD_set_dl(submenu(), play());
    std::vector<std::string> trace = menu_dl_trace::read(graph_class, names);
    ASSERT_GE(trace.size(), 2u);
    EXPECT_EQ(trace[1], "win_b_mes_model");
    // Writing: "Hi!" on its first line; the end mark in the cell after it
    // (board x + 64 + 36, 36 + 2 + 28 in text places).
    EXPECT_EQ(menu_dl_trace::slice(trace, "mtx -50,46", 2), (std::vector<std::string>{"mtx -50,46", "lat_sousa_endT_model"}));
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "lat_tegami_yubiT_model"), 0) << "the cursor, not the pointer";
    // While the address book has the input: the pointer and its guide line
    // at the pointer's place (12 a unit from the name's place, three
    // beyond), then the end mark.
    board()->header_mode = 1;
    board()->work.header_name_pos = 2;
    graph_setup_double_buffer(&graph_class);
    mBD_set_dl(submenu(), play());
    trace = menu_dl_trace::read(graph_class, names);
    // The name's place 2 and three units beyond make 5 x 12 = 60. With the board at 4 and the text
    // 64 further in, that is 128, or -32 from the middle at 160.
    EXPECT_EQ(menu_dl_trace::slice(trace, "mtx -32,74", 5),
              (std::vector<std::string>{"mtx -32,74", "lat_tegami_yubiT_model", "lat_tegami_senT_model", "mtx -50,46",
                                        "lat_sousa_endT_model"}));
    EXPECT_FLOAT_EQ(board()->point_x, -32.0f);
    EXPECT_FLOAT_EQ(board()->point_y, 74.0f);
    // The tables outlast the test and loose does not, so the entries must not keep pointing at it.
    for (s32 p : {5, 6, 7}) paper_disp_model[p] = paper_disp_sen_model[p] = nullptr;
}

// The check at (2, 3): the question's frame and its prompt in blue at the
// blink's alpha; the answers' window at the kind's place, grown by its
// scale; the cursor only once it is whole, 16 lower an answer.
TEST_F(EditEnd, TheQuestionAnswerWindowAndCursorStandByKind) {
    const menu_dl_trace::Names names = letter_names();
    // With the check at (2, 3), the first window of two answers stands at (67, -71) and its second
    // answer's cursor at -71 - 16 = -87. In kind 2 the question itself is moved by (1, 15) to (3,
    // 18), and the third answer's cursor is at -52 - 32 = -84.
    struct Case {
        const char* what;
        s32 kind;
        u8 shown, answer, alpha;
        f32 scale;
        std::vector<std::string> lines;
    } cases[] = {
        {"the question alone", 0, 0, 0, 120, 0.0f,
         {"mtx 2,3", "lat_kakunin_winT_model", "prim 0,0,255,120", "lat_kakunin_yajiT_model", kTextMatrix}},
        {"two answers, the second under the cursor", 0, 1, 1, 0, 1.0f,
         {"mtx 2,3", "lat_kakunin_winT_model", "prim 0,0,255,0", "lat_kakunin_yajiT_model", "mtx 67,-71",
          "lat_sentaku2_winT_model", "mtx 67,-87", "lat_sentaku2_c_model", kTextMatrix}},
        {"three answers opening: no cursor yet", 3, 1, 0, 0, 0.6f,
         {"mtx 2,3", "lat_kakunin_winT_model", "prim 0,0,255,0", "lat_kakunin_yajiT_model",
          "mtx 62,-68 scale 0.6,0.6", "lat_sentaku_winT_model", kTextMatrix}},
        {"the town tune's: its own offsets, the third answer", 2, 1, 2, 0, 1.0f,
         {"mtx 3,18", "lat_kakunin_winT_model", "prim 0,0,255,0", "lat_kakunin_yajiT_model", "mtx 44,-52",
          "lat_sentaku_winT_model", "mtx 44,-84", "lat_sentaku_c_model", kTextMatrix}},
    };
    for (const Case& c : cases) {
        close_bench();
        open_bench();
        open(c.kind);
        EditEndChk_Overlay* ee = ovl()->editEndChk_ovl;
        // Setting these fields after the menu has opened makes the picture depend on them alone
        // and not on how far blink and window have run.
        ee->answers_shown = c.shown;
        ee->answer = c.answer;
        ee->blink_alpha = c.alpha;
        ee->answer_scale = c.scale;
        info()->position[0] = 2.0f;
        info()->position[1] = 3.0f;
        graph_setup_double_buffer(&graph_class);
        rec().font_lines.clear();
        mEE_set_dl(submenu(), play());
        EXPECT_EQ(menu_dl_trace::read(graph_class, names), c.lines) << c.what;
        // The question is one line of text, and each answer adds one once the window is shown,
        // even while it is still growing.
        EXPECT_EQ(rec().font_lines.size(), c.shown ? 1u + mEE_answer_count(c.kind) : 1u) << c.what;
    }
    // The answers' texts grow with the window from its text place.
    ASSERT_EQ(rec().font_lines.size(), 4u);
    EXPECT_NE(rec().font_lines[1].find("@123,114 rgb 165,185,185 s1"), std::string::npos) << rec().font_lines[1];
    EXPECT_NE(rec().font_lines[3].find("@123,146 rgb 100,130,245 s1"), std::string::npos) << rec().font_lines[3];
}

TEST(AddressTags, EachPageStretchesByItsLinesAndTheMuseumsGap) {
    Address_Overlay ad{};
    // A page stretches by its entries less one, and an empty page gives 0 and not -1. The museum
    // adds a line only if it is not the sole entry: two entries with it give 1 + 1 = 2, one entry
    // with it gives 0.
    struct Case {
        const char* what;
        s32 page;
        u8 names, museum;
        s32 lines;
    } cases[] = {
        {"one name", 1, 1, 0, 0},   {"eight names", 1, 8, 0, 7},     {"three players", 0, 3, 0, 2},
        {"two players and the museum: a line more", 0, 2, 1, 2},  {"the museum alone", 0, 1, 1, 0},
        {"no names", 2, 0, 0, 0},
    };
    for (const Case& c : cases) {
        ad.entries[c.page] = c.names;
        ad.museum = c.museum;
        EXPECT_EQ(mAD_tag_lines(&ad, c.page), c.lines) << c.what;
    }
    // Stretched in place: the lower vertices of each half 128.57 a line
    // below the upper ones, the bottom edge 170 below those; the top edge
    // and the upper vertices stay.
    Vtx kept[3 * mAD_TAG_VERTICES];
    std::memcpy(kept, lat_atena_v, sizeof kept);
    // Numbering the heights lets each expected value show which vertex it was measured from.
    for (s32 i = 0; i < 3 * mAD_TAG_VERTICES; i++) lat_atena_v[i].y = static_cast<s16>(1000 + i);
    ad = Address_Overlay{};
    // Two entries and the museum make 2 lines, or 2 x 128.57 = 257 rounded; the four on the next
    // page make 3, or 386. The third page stays empty.
    ad.entries[0] = 2;
    ad.museum = 1;
    ad.entries[1] = 4;
    mAD_address_draw_init(&ad);
    mAD_address_draw_init(&ad);  // the same again: nothing moves further
    for (s32 half = 0; half < 2; half++) {
        const Vtx* v = &lat_atena_v[half * 8];
        EXPECT_EQ(v[0].y, 1000 + half * 8) << "the top edge stays";
        EXPECT_EQ(v[2].y, 1002 + half * 8);
        EXPECT_EQ(v[4].y, 1002 + half * 8 - 257) << "two lines on the players' page";
        EXPECT_EQ(v[5].y, 1003 + half * 8 - 257);
        EXPECT_EQ(v[6].y, 1002 + half * 8 - 257 - 170);
        EXPECT_EQ(v[7].y, 1003 + half * 8 - 257 - 170);
        const Vtx* w = &lat_atena_v[mAD_TAG_VERTICES + half * 8];
        EXPECT_EQ(w[4].y, 1018 + half * 8 - 386) << "three lines on the first villagers' page";
        const Vtx* e = &lat_atena_v[2 * mAD_TAG_VERTICES + half * 8];
        EXPECT_EQ(e[4].y, e[2].y) << "an empty page is not stretched";
        EXPECT_EQ(e[6].y, e[2].y - 170);
    }
    // The vertices are shared with the other tests that draw the tags. Only EXPECTs come before
    // this, so the restore is reached even when a check fails.
    std::memcpy(lat_atena_v, kept, sizeof kept);
}

// The address book's tags back to front (the front page last, in the front
// colour), each moved by its pile and the turn, with the front page's
// names centred on it; the title's window before a name is chosen; with
// the editor over it, the tags set aside behind a branch and called by the
// editor after its keyboard.
TEST_F(Letter, AddressTagsStandBackToFrontAndGoAboveTheKeyboard) {
    set_name(&common_data.save.save.private_info[1].personal_id, "Bob   ", 0xF001);
    // Nine villagers fill one page and begin another, so that the pile has three tags with the
    // players' page.
    for (s32 i = 0; i < 9; i++) {
        Animal_info& a = common_data.save.save.animals[i];
        std::memset(&a, 0, sizeof(a));
        a.id.npc_id = static_cast<u16>(0xE000 + i);
        a.id.land_id = 0x3001;
        std::memcpy(a.id.land_name, "Town  ", LAND_NAME_LEN);
        mPr_CopyPersonalID(&a.memory[3].player, &priv()->personal_id);
    }
    const menu_dl_trace::Names names = letter_names();
    mSM_open_submenu_new(submenu(), mSM_OVL_BOARD, mBD_KIND_NEW, -1, &priv()->mailbox[0]);
    until(mSM_OVL_ADDRESS, mSM_OVL_PROC_PLAY);
    ASSERT_NE(address(), nullptr);
    Menu_info* info = &ovl()->menu_info[mSM_OVL_ADDRESS];
    info->position[0] = 10.0f;
    info->position[1] = 20.0f;
    graph_setup_double_buffer(&graph_class);
    rec().font_lines.clear();
    mAD_address_ovl_draw(submenu(), play());
    std::vector<std::string> trace = menu_dl_trace::read(graph_class, names);
    EXPECT_EQ(menu_dl_trace::slice(trace, "mtx 10,20", 2), (std::vector<std::string>{"mtx 10,20", "lat_mes_winT_model"}));
    ASSERT_FALSE(rec().font_lines.empty());
    EXPECT_NE(rec().font_lines.back().find("@98,92 rgb 80,80,230"), std::string::npos) << rec().font_lines.back();
    // Without the editor there is no keyboard to stand above, so the tags are drawn in place and
    // no list is kept.
    EXPECT_EQ(address()->tag_list, nullptr);

    press(BUTTON_A);
    ASSERT_EQ(address()->state, mAD_STATE_SELECT);
    ASSERT_EQ(address()->page_count, 3);
    // The pile hangs from the board's pointer: the front tag is at (-50 + 4, 70 - 20) = (-46, 50),
    // and each one behind it is 5 further right and 5 lower.
    board()->point_x = -50.0f;
    board()->point_y = 70.0f;
    graph_setup_double_buffer(&graph_class);
    rec().font_lines.clear();
    mAD_address_ovl_draw(submenu(), play());
    trace = menu_dl_trace::read(graph_class, names);
    EXPECT_EQ(menu_dl_trace::slice(trace, "mtx -36,40 scale 0.1,0.1", 9),
              (std::vector<std::string>{"mtx -36,40 scale 0.1,0.1", "prim 100,190,60,255", "lat_atena3T_model",
                                        "mtx -41,45 scale 0.1,0.1", "prim 115,225,80,255", "lat_atena2T_model",
                                        "mtx -46,50 scale 0.1,0.1", "prim 215,225,70,255", "lat_atena1T_model"}));
    // The players' page: Bob, the cursor's colour, centred on x 160 - 46.
    ASSERT_EQ(rec().font_lines.size(), 1u);
    // The text is drawn at three quarters of its size, so its measured width is scaled the same
    // way before half of it is taken off the centre.
    const f32 w = 0.75f * static_cast<f32>(mFont_GetStringWidth(reinterpret_cast<const u8*>("Bob   "), 6, 1));
    char want[64];
    std::snprintf(want, sizeof want, "@%g,70 rgb 55,30,50 s0.75", 114.0f - 0.5f * w);
    EXPECT_NE(rec().font_lines[0].find(want), std::string::npos) << rec().font_lines[0] << " / " << want;

    // Turning to the next page: the front tag moves one way, the coming one
    // the other.
    address()->state = mAD_STATE_TURN;
    address()->next_page = 1;
    address()->turn_offset = 6.0f;
    graph_setup_double_buffer(&graph_class);
    mAD_address_ovl_draw(submenu(), play());
    trace = menu_dl_trace::read(graph_class, names);
    EXPECT_EQ(menu_dl_trace::slice(trace, "mtx -47,45 scale 0.1,0.1", 3),
              (std::vector<std::string>{"mtx -47,45 scale 0.1,0.1", "prim 115,225,80,255", "lat_atena2T_model"}));
    EXPECT_EQ(menu_dl_trace::slice(trace, "mtx -40,50 scale 0.1,0.1", 3),
              (std::vector<std::string>{"mtx -40,50 scale 0.1,0.1", "prim 215,225,70,255", "lat_atena1T_model"}));
    address()->state = mAD_STATE_SELECT;
    address()->turn_offset = 0.0f;
    // The last page in front: the players' tag right behind it, in the
    // players' middle colour.
    address()->page = 2;
    graph_setup_double_buffer(&graph_class);
    mAD_address_ovl_draw(submenu(), play());
    trace = menu_dl_trace::read(graph_class, names);
    const auto players_tag = std::find(trace.begin(), trace.end(), "lat_atena1T_model");
    // The line before the match is read next, so the match must be neither the first entry nor the
    // end.
    ASSERT_NE(players_tag, trace.begin());
    ASSERT_NE(players_tag, trace.end());
    EXPECT_EQ(*(players_tag - 1), "prim 205,205,80,255");
    EXPECT_NE(std::find(players_tag, trace.end(), "lat_atena3T_model"), trace.end()) << "the front page last";
    // Back to the players' page, so that the next A chooses Bob.
    address()->page = 0;

    // A name chosen: the editor opens; the header cursor hands the input
    // back, and the tags go above the keyboard.
    press(BUTTON_A);
    until(mSM_OVL_EDITOR, mSM_OVL_PROC_PLAY);
    ASSERT_NE(ovl()->editor_ovl, nullptr);
    // This is the state that the header cursor produces when it moves right at the name; setting
    // it directly saves the steps through the editor.
    board()->header_mode = 1;
    frame();
    ASSERT_EQ(info->proc_status, mSM_OVL_PROC_PLAY);
    ASSERT_EQ(info->next_kind, mSM_OVL_EDITOR);
    graph_setup_double_buffer(&graph_class);
    // The whole overlay is drawn here, not just the address book, because the call of the tags
    // comes from the editor's part.
    ovl()->draw_proc(submenu(), play());
    ASSERT_NE(address()->tag_list, nullptr);
    const Gfx* start = graph_class.overlay_start;
    const Gfx* head = THA_GA_getHeadPtr(&graph_class.overlay_thaga);
    const Gfx* tags = static_cast<const Gfx*>(address()->tag_list);
    // The tags are written into the same buffer as everything else. The branch right before them
    // makes the reader jump over them at this point, and its second word is the address where
    // drawing goes on.
    const Gfx* branch = tags - 1;
    ASSERT_GE(branch, start);
    EXPECT_EQ(static_cast<u32>(branch->w0), 0xDE010000u) << "a branch past the tags";
    const Gfx* after = reinterpret_cast<const Gfx*>(branch->w1);
    ASSERT_GT(after, tags);
    ASSERT_LT(after, head);
    // The end command makes the tags a list that can be called and returns to the caller.
    EXPECT_EQ(static_cast<u32>(after[-1].w0), 0xDF000000u) << "the tags end their own list";
    s32 tag_calls = 0;
    // Looks at the raw commands instead of a trace, to make sure that the three tags lie between
    // the branch and its target.
    for (const Gfx* g = tags; g < after; g++) {
        if ((g->w0 >> 24) == 0xDE && (g->w1 == gfx_addr(lat_atena1T_model) || g->w1 == gfx_addr(lat_atena2T_model) ||
                                      g->w1 == gfx_addr(lat_atena3T_model))) {
            tag_calls++;
        }
    }
    EXPECT_EQ(tag_calls, 3);
    // The keyboard after them, then the call of the tags, last.
    bool keyboard = false;
    for (const Gfx* g = after; g < head; g++) keyboard |= (g->w0 >> 24) == 0xDE && g->w1 == gfx_addr(lat_sousa_base1T_model);
    EXPECT_TRUE(keyboard);
    // Unlike the branch above, this form comes back after the list. As the last command of the
    // buffer it puts the tags over all that was drawn before.
    EXPECT_EQ(static_cast<u32>(head[-1].w0), 0xDE000000u);
    EXPECT_EQ(head[-1].w1, gfx_addr(tags));
}

}  // namespace
