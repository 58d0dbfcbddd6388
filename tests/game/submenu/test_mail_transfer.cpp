// Letters moving in groups: marked mailbox letters into the pockets, taking
// every letter out of the mailbox, the exchange of marked letters with a card
// folder (its balance and the two flights), throwing marked letters away on
// the mailbox's side, and taking a letter's present into the hand. The
// mailbox work and the card letters save are the test's own.
#include "menu_bench.h"

#include "player_records/m_private.h"
#include "submenu/m_cpmail_ovl.h"
#include "submenu/m_hand_ovl.h"
#include "submenu/m_inventory_ovl.h"
#include "submenu/m_mailbox_ovl.h"
#include "submenu/m_tag_mail.h"
#include "submenu/m_tag_ovl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

namespace {

using menu_bench::MenuBench;

Mailbox_Overlay* g_mailbox = nullptr;
// The mailbox screen hands out its first used letter.
s32 first_used_mailbox_letter() {
    // Looks from slot 0 upwards, so taking all goes lowest slot first in these tests. Type 0
    // counts as used here; a slot is free only when its type is mMl_TYPE_FREE.
    for (s32 i = 0; i < MAIL_BOX_NUM; i++) {
        if (common_data.now_home->mailbox[i].type != mMl_TYPE_FREE) return i;
    }
    // With no letter left, this value is what ends the taking.
    return -1;
}

// The fixture owns the mailbox work, the card folder work and the save behind it. Tests call the
// transfer functions directly on them, and the overlay gets only plain pointers, set by
// open_inventory and taken back in TearDown.
class MailTransfer : public MenuBench {
protected:
    void SetUp() override {
        open_bench();
        for (Mail& m : common_data.now_home->mailbox) mMl_clear_mail(&m);
        std::memset(&mailbox_, 0, sizeof(mailbox_));
        mailbox_.next_mail_proc = first_used_mailbox_letter;
        g_mailbox = &mailbox_;
        save_ = std::make_unique<mCD_letter_save>();
        // Zeroing is not enough to empty a folder: a zeroed letter has type 0, which counts as
        // used. Each one is therefore cleared as well, as the home mailbox was above.
        std::memset(save_.get(), 0, sizeof(mCD_letter_save));
        for (auto& folder : save_->folder) {
            for (Mail& m : folder) mMl_clear_mail(&m);
        }
        std::memset(&cpmail_, 0, sizeof(cpmail_));
        cpmail_.save = save_.get();
        cpmail_.folder = 2;
    }
    // The two overlay pointers lead into this fixture, so they are dropped before the bench closes
    // its menus. ovl() can be null when a test ends without a menu open.
    void TearDown() override {
        if (ovl() != nullptr) {
            ovl()->mailbox_ovl = nullptr;
            ovl()->cpmail_ovl = nullptr;
        }
        close_bench();
    }
    // Runs at most 40 frames until the inventory is in its play state, then one more. The test's
    // own works are attached only afterwards, because the overlay they hang on may not exist until
    // frames have run. Letters a test needs are mostly placed before this call.
    void open_inventory() {
        mSM_open_submenu(submenu(), mSM_OVL_INVENTORY, 0, 0);
        for (s32 i = 0; i < 40 && (ovl() == nullptr || info()->proc_status != mSM_OVL_PROC_PLAY); i++) frame();
        frame();
        ASSERT_NE(ovl()->inventory_ovl, nullptr);
        ovl()->mailbox_ovl = &mailbox_;
        ovl()->cpmail_ovl = &cpmail_;
    }
    Menu_info* info() { return &ovl()->menu_info[mSM_OVL_INVENTORY]; }
    Inventory_Overlay* inv() { return ovl()->inventory_ovl; }
    Tag_Window* cursor() { return &ovl()->tag_ovl->tags[0]; }
    // Turns a slot number into the column and row of its table. With the mailbox's two columns,
    // slot 7 becomes column 1, row 3. Selecting tag 0 makes this the tag in use.
    void put_cursor(s32 table, s32 slot) {
        Tag_Window& t = ovl()->tag_ovl->tags[0];
        t.table = table;
        t.col = slot % mTG_table_data[table].cols;
        t.row = slot / mTG_table_data[table].cols;
        ovl()->tag_ovl->sel_tag = 0;
    }
    s32 count(u16 s) const { return static_cast<s32>(std::count(recorder_.sounds.begin(), recorder_.sounds.end(), s)); }
    // A letter told apart by its stamp (kept in the present field).
    static Mail letter(u8 type, u16 stamp = 0) {
        Mail m;
        mMl_clear_mail(&m);
        m.type = type;
        m.present = stamp;
        return m;
    }
    Mail* home_mail() { return common_data.now_home->mailbox; }
    // The folder chosen by cpmail_.folder, which SetUp sets to 2.
    Mail* folder() { return save_->folder[cpmail_.folder]; }
    // Pocket letters: used except the listed free slots.
    void pockets_used_except(std::initializer_list<s32> free) {
        // The stamp records where a letter started: 0x100 plus the slot in the pockets, 0x200 plus
        // the slot in the folder, and 0x300 plus the slot in the mailbox. A letter found elsewhere
        // with 0x105 therefore came from pocket slot 5.
        for (s32 i = 0; i < MAIL_BOX_NUM; i++) priv()->mailbox[i] = letter(2, static_cast<u16>(0x100 + i));
        for (s32 i : free) mMl_clear_mail(&priv()->mailbox[i]);
    }
    void folder_used_except(std::initializer_list<s32> free) {
        for (s32 i = 0; i < mCM_FOLDER_MAIL_NUM; i++) folder()[i] = letter(2, static_cast<u16>(0x200 + i));
        for (s32 i : free) mMl_clear_mail(&folder()[i]);
    }

    Mailbox_Overlay mailbox_;
    Cpmail_Overlay cpmail_;
    std::unique_ptr<mCD_letter_save> save_;
};

// ---- the mailbox --------------------------------------------------------------

TEST_F(MailTransfer, MarkedMailboxLettersMoveHighestFirstOneEveryThirdFrame) {
    pockets_used_except({0, 5, 9});
    for (s32 n : {0, 4, 7}) home_mail()[n] = letter(0, static_cast<u16>(0x300 + n));
    open_inventory();
    // One bit for each mailbox slot: slots 0, 4 and 7 are marked, the same three that hold
    // letters.
    mailbox_.marks = (1 << 0) | (1 << 4) | (1 << 7);
    recorder_.sounds.clear();
    // Only starts the move: the state becomes 2 and the start sound plays once. The letters
    // themselves go in the per-frame calls below.
    mTG_mailbox_change_mail_proc(submenu(), info());
    EXPECT_EQ(mailbox_.mark_state, 2);
    EXPECT_EQ(count(2), 1);

    struct Move {
        s32 frame, from;
    };
    std::vector<Move> moves;
    s32 result = 1;
    s32 frame = 0;
    while (result != 0 && frame < 30) {
        frame++;
        // A bit set before the call and clear after it names the letter that moved in this frame.
        // The cursor must then stand on that slot, for example column 1, row 3 for slot 7.
        const u16 before = mailbox_.marks;
        mTG_move_base_mailbox(submenu(), info(), cursor());
        result = mailbox_.mark_state;
        EXPECT_EQ(mailbox_.transfer, 1) << frame;  // the cursor stays still
        for (s32 n = 0; n < MAIL_BOX_NUM; n++) {
            if (((before >> n) & 1) && !((mailbox_.marks >> n) & 1)) {
                moves.push_back({frame, n});
                EXPECT_EQ(cursor()->col, n % 2);
                EXPECT_EQ(cursor()->row, n / 2);
            }
        }
    }
    ASSERT_EQ(moves.size(), 3u);
    EXPECT_EQ(moves[0].frame, 3);
    EXPECT_EQ(moves[0].from, 7);
    EXPECT_EQ(moves[1].frame, 6);
    EXPECT_EQ(moves[1].from, 4);
    EXPECT_EQ(moves[2].frame, 9);
    EXPECT_EQ(moves[2].from, 0);
    // Into the first unused pocket letters, in turn.
    EXPECT_EQ(priv()->mailbox[0].present, 0x307);
    // The free pockets fill in rising order while the mailbox empties in falling order: 7 goes to
    // pocket 0, 4 to pocket 5 and 0 to pocket 9.
    EXPECT_EQ(priv()->mailbox[5].present, 0x304);
    EXPECT_EQ(priv()->mailbox[9].present, 0x300);
    for (s32 n : {0, 4, 7}) EXPECT_EQ(home_mail()[n].type, mMl_TYPE_FREE);
    EXPECT_EQ(count(1094), 3);
    EXPECT_EQ(mailbox_.mark_state, 0);
}

// Six frames are two steps of three. The first step puts letter 8 into pocket 6, the only free
// one. The second finds no room, so the marks on 0 and 3 are cleared while their letters stay in
// the mailbox.
TEST_F(MailTransfer, MarkedMailboxLettersStopWhenThePocketsFill) {
    pockets_used_except({6});
    for (s32 n : {0, 3, 8}) home_mail()[n] = letter(0, static_cast<u16>(0x300 + n));
    open_inventory();
    mailbox_.marks = (1 << 0) | (1 << 3) | (1 << 8);
    // Sets the moving state directly, so the run starts without the command that would normally
    // begin it.
    mailbox_.mark_state = 2;
    for (s32 i = 0; i < 6; i++) mTG_move_base_mailbox(submenu(), info(), cursor());
    EXPECT_EQ(priv()->mailbox[6].present, 0x308);
    EXPECT_EQ(home_mail()[0].present, 0x300);
    EXPECT_EQ(home_mail()[3].present, 0x303);
    EXPECT_EQ(mailbox_.marks, 0);
    EXPECT_EQ(mailbox_.mark_state, 0);
}

TEST_F(MailTransfer, MarkingMailboxLettersWithFullPocketsRefuses) {
    pockets_used_except({});
    home_mail()[2] = letter(2);
    open_inventory();
    mailbox_.marks = 1 << 2;
    // Marks on two pocket letters as well, to show that the refusal clears the marks on both sides
    // and not just the mailbox's.
    inv()->mark_mail_bits = 3;
    recorder_.sounds.clear();
    mTG_mailbox_change_mail_proc(submenu(), info());
    EXPECT_EQ(mailbox_.marks, 0);
    EXPECT_EQ(mailbox_.mark_state, 0);
    EXPECT_EQ(inv()->mark_mail_bits, 0);
    EXPECT_EQ(count(4106), 1);
}

// The mailbox's letters go lowest first through the fixture's next_mail_proc: 1 into pocket 3,
// then 2 into pocket 8. The third step finds the pockets full and opens the warning, which makes
// three steps of three frames, or 9. Letters 5 and 9 stay behind.
TEST_F(MailTransfer, TakingAllWithTwoFreeLettersMovesTwoThenWarns) {
    pockets_used_except({3, 8});
    for (s32 n : {1, 2, 5, 9}) home_mail()[n] = letter(0, static_cast<u16>(0x300 + n));
    open_inventory();
    mailbox_.take_all = 1;
    s32 frame = 0;
    while (submenu()->menu_kind != mSM_OVL_WARNING && frame < 30) {
        frame++;
        mTG_move_base_mailbox(submenu(), info(), cursor());
        EXPECT_EQ(mailbox_.transfer, 1);
    }
    EXPECT_EQ(frame, 9);
    EXPECT_EQ(submenu()->menu_kind, mSM_OVL_WARNING);
    // Warning 0, unlike warning 1 that taking a present out with full pockets opens.
    EXPECT_EQ(submenu()->param1, 0);
    EXPECT_EQ(priv()->mailbox[3].present, 0x301);
    EXPECT_EQ(priv()->mailbox[8].present, 0x302);
    EXPECT_EQ(home_mail()[5].present, 0x305);
    EXPECT_EQ(home_mail()[9].present, 0x309);
}

TEST_F(MailTransfer, TakingAllEndsWhenTheMailboxIsEmpty) {
    pockets_used_except({0, 1, 2, 3});
    home_mail()[4] = letter(0, 0x304);
    open_inventory();
    put_cursor(mTG_TABLE_MBOX, 0);
    mailbox_.take_all = 1;
    for (s32 i = 0; i < 3; i++) mTG_move_base_mailbox(submenu(), info(), cursor());
    EXPECT_EQ(priv()->mailbox[0].present, 0x304);
    // Moving the last letter does not end the taking by itself. The next call finds the mailbox
    // empty and then clears take_all and transfer, which lets the cursor go again.
    EXPECT_EQ(mailbox_.take_all, 1);
    mTG_move_base_mailbox(submenu(), info(), cursor());
    EXPECT_EQ(mailbox_.take_all, 0);
    EXPECT_EQ(mailbox_.transfer, 0);
}

TEST_F(MailTransfer, ThrowingAwayMarkedMailboxLettersKeepsUnreadAndPresents) {
    home_mail()[0] = letter(2);         // read: goes
    home_mail()[1] = letter(0);         // unread: stays
    home_mail()[2] = letter(4, 0x2100); // with a present: stays
    home_mail()[3] = letter(4);         // read: goes
    open_inventory();
    mailbox_.marks = 0xF;
    // A copy of the inventory's menu info with its kind changed, so that the command works on the
    // mailbox's side without that window being open. The real info stays as it was.
    Menu_info mailbox_info = *info();
    mailbox_info.menu_kind = mSM_OVL_MAILBOX;
    recorder_.sounds.clear();
    mTG_dump_mail_mark_exe_proc(submenu(), &mailbox_info);
    // Marks that may not be thrown away are dropped: 0xF loses bit 1 for the unread letter and bit
    // 2 for the one with a present, leaving 0x9 for slots 0 and 3.
    EXPECT_EQ(mailbox_.marks, 0x9);
    EXPECT_EQ(mailbox_.mark_state, 1);
    EXPECT_EQ(inv()->slot_timer, 24);
    EXPECT_EQ(count(1077), 1);
    put_cursor(mTG_TABLE_MBOX, 1);
    // The letters go while slot_timer runs down from 24, so it takes as many calls before the
    // slots are checked and mark_state is back at 0.
    for (s32 i = 0; i < 24; i++) mTG_move_delete(submenu(), cursor());
    EXPECT_EQ(home_mail()[0].type, mMl_TYPE_FREE);
    EXPECT_EQ(home_mail()[1].type, 0);
    EXPECT_EQ(home_mail()[2].type, 4);
    EXPECT_EQ(home_mail()[3].type, mMl_TYPE_FREE);
    EXPECT_EQ(mailbox_.mark_state, 0);

    // Only letters with presents marked: nothing to throw away.
    mailbox_.marks = 1 << 2;
    recorder_.sounds.clear();
    mTG_dump_mail_mark_exe_proc(submenu(), &mailbox_info);
    EXPECT_EQ(mailbox_.mark_state, 0);
    EXPECT_EQ(count(4106), 1);
    EXPECT_EQ(count(1077), 0);
}

// ---- the card folder ----------------------------------------------------------

// Runs the exchange frame by frame until it ends; the frames it took.
s32 run_exchange(Submenu* submenu, s32 limit, std::vector<f32>* rates = nullptr) {
    s32 frames = 0;
    // The limit is tested before the call, so an exchange that never ends returns limit instead of
    // hanging. The call that reports the end is neither counted nor has its rate recorded, so
    // rates holds only frames with the exchange still running.
    while (frames < limit && mTG_cpack_change_mail_mark(submenu)) {
        frames++;
        if (rates != nullptr) rates->push_back(submenu->overlay->tag_ovl->mail_mark_rate);
    }
    return frames;
}

// Three pocket letters are marked, but the folder has one free slot and no marked letter to give
// back. The balance keeps the mark on the highest slot, 5, and removes those on 1 and 3 before the
// exchange starts.
TEST_F(MailTransfer, BalanceLeavesTheLettersWithoutRoomAndOneFliesIntoTheFolder) {
    pockets_used_except({});
    folder_used_except({12});
    open_inventory();
    inv()->mark_mail_bits = (1 << 1) | (1 << 3) | (1 << 5);
    recorder_.sounds.clear();
    mTG_cpmail_change_mail_proc(submenu(), info());
    EXPECT_EQ(inv()->mark_mail_bits, 1 << 5);
    // Both sides enter mode 2 although the folder has no marks of its own; both must return to 0
    // at the end.
    EXPECT_EQ(inv()->mark_mode, 2);
    EXPECT_EQ(cpmail_.mark_mode, 2);
    EXPECT_EQ(count(2), 1);

    // The first frame picks the pair and starts the flight.
    ASSERT_EQ(mTG_cpack_change_mail_mark(submenu()), 1);
    // A reference, so it follows the work as later frames change it. Here slot[0] is the pocket
    // slot the letter leaves and slot[3] the folder slot it goes to.
    const mTG_mail_mark_work& w = ovl()->tag_ovl->mail_mark_work;
    EXPECT_EQ(w.state, 1);
    EXPECT_EQ(w.slot[0], 5);
    EXPECT_EQ(w.slot[3], 12);
    // The letter still lies in its pocket during the flight. The hide bit is set for its slot
    // while fly_mail points at the same letter, and it must be cleared on landing.
    EXPECT_EQ(inv()->hide_mail_bits, 1 << 5);
    EXPECT_EQ(ovl()->tag_ovl->fly_mail[0].mail, &priv()->mailbox[5]);
    // No letter is marked in the folder, so the second flight stays empty.
    EXPECT_EQ(ovl()->tag_ovl->fly_mail[1].mail, nullptr);

    std::vector<f32> rates;
    const s32 frames = run_exchange(submenu(), 100, &rates);
    EXPECT_GT(frames, 3);
    EXPECT_LT(frames, 40);
    // With a single letter there is a single flight, so the rate may never fall between frames.
    for (size_t i = 1; i < rates.size(); i++) EXPECT_GE(rates[i], rates[i - 1]);
    // Stamp 0x105 shows that this is the letter from pocket 5.
    EXPECT_EQ(folder()[12].present, 0x105);
    EXPECT_EQ(priv()->mailbox[5].type, mMl_TYPE_FREE);
    EXPECT_EQ(priv()->mailbox[1].present, 0x101);  // left where it was
    EXPECT_EQ(inv()->hide_mail_bits, 0);
    EXPECT_EQ(inv()->mark_mail_bits, 0);
    EXPECT_EQ(inv()->mark_mode, 0);
    EXPECT_EQ(cpmail_.mark_mode, 0);
    EXPECT_EQ(count(1094), 1);
}

TEST_F(MailTransfer, NothingCanMoveClearsEveryMark) {
    pockets_used_except({});
    folder_used_except({});
    open_inventory();
    inv()->mark_mail_bits = (1 << 0) | (1 << 4);
    recorder_.sounds.clear();
    mTG_cpmail_change_mail_proc(submenu(), info());
    EXPECT_EQ(inv()->mark_mail_bits, 0);
    EXPECT_EQ(cpmail_.marks, 0u);
    EXPECT_EQ(count(4106), 1);
    EXPECT_EQ(count(2), 0);
    // Clearing the marks also means that no exchange was begun, so the first per-frame call
    // already reports the end.
    EXPECT_EQ(mTG_cpack_change_mail_mark(submenu()), 0);
}

// Each side gives one letter. Its target is the first slot that is free or is being emptied by the
// other letter, so a free slot counts only if it lies before the marked one. With pocket 1 free, A
// 4 and K 9, the folder letter 0x209 lands in pocket 1, the pocket letter 0x104 lands in folder
// slot 9, and pocket 4 ends empty.
TEST_F(MailTransfer, LettersFlyPastEachOtherAndSwapOrFillTheFreeSlotsFirst) {
    struct Case {
        std::vector<s32> pocket_free, folder_free;
        s32 a, k;                 // the marked letters
        s32 pocket_gets, folder_gets;  // where the folder letter and the pocket letter land
    };
    const Case cases[] = {
        {{}, {}, 4, 9, 4, 9},       // neither side has room: A and K swap
        {{1}, {}, 4, 9, 1, 9},      // B before A: the folder letter takes it, the pocket letter takes K
        {{}, {3}, 4, 9, 4, 3},      // L before K: the pocket letter takes it, the folder letter takes A
        {{1}, {3}, 4, 9, 1, 3},     // both free slots
        {{6}, {15}, 4, 9, 4, 9},    // free slots after the marked ones do not count
        {{}, {}, 0, 0, 0, 0},       // the first slots of both sides
        {{0}, {0}, 9, 19, 0, 0},    // the last slots, free room at the first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "A " << c.a << " K " << c.k);
        pockets_used_except({});
        folder_used_except({});
        for (s32 i : c.pocket_free) mMl_clear_mail(&priv()->mailbox[i]);
        for (s32 i : c.folder_free) mMl_clear_mail(&folder()[i]);
        // The inventory opens on the first pass and serves all the cases. This works because each
        // exchange runs to its end, and the letters and marks are set again for every case.
        if (ovl() == nullptr || ovl()->inventory_ovl == nullptr) open_inventory();
        inv()->mark_mail_bits = static_cast<s16>(1 << c.a);
        cpmail_.marks = 1u << c.k;
        mTG_cpmail_change_mail_proc(submenu(), info());
        ASSERT_EQ(cpmail_.mark_mode, 2);
        ASSERT_EQ(mTG_cpack_change_mail_mark(submenu()), 1);
        // Both letters are in flight and hidden from their slots.
        EXPECT_EQ(inv()->hide_mail_bits, 1 << c.a);
        EXPECT_EQ(cpmail_.hidden, 1u << c.k);
        run_exchange(submenu(), 100);
        EXPECT_EQ(priv()->mailbox[c.pocket_gets].present, 0x200 + c.k);
        EXPECT_EQ(folder()[c.folder_gets].present, 0x100 + c.a);
        // A's slot is empty afterwards only if the folder letter went elsewhere. In a straight
        // swap it holds that letter, so the check is skipped; the next line does the same for K.
        if (c.pocket_gets != c.a) { EXPECT_EQ(priv()->mailbox[c.a].type, mMl_TYPE_FREE); }
        if (c.folder_gets != c.k) { EXPECT_EQ(folder()[c.k].type, mMl_TYPE_FREE); }
        EXPECT_EQ(inv()->hide_mail_bits, 0);
        EXPECT_EQ(cpmail_.hidden, 0u);
    }
}

// Checks the flight after a single call, while the rate is still strictly between 0 and 1. The
// drawn place must lie on the straight line from start to end: at a rate of 0.25, a path from 0 to
// 80 would stand at 20.
TEST_F(MailTransfer, AFlyingLetterIsDrawnBetweenItsSlots) {
    pockets_used_except({});
    folder_used_except({});
    open_inventory();
    inv()->mark_mail_bits = 1 << 0;
    cpmail_.marks = 1u << 19;
    mTG_cpmail_change_mail_proc(submenu(), info());
    ASSERT_EQ(mTG_cpack_change_mail_mark(submenu()), 1);
    const mTG_mail_mark_work& w = ovl()->tag_ovl->mail_mark_work;
    const mTG_fly_mail& fly = ovl()->tag_ovl->fly_mail[0];
    ASSERT_NE(fly.mail, nullptr);
    const f32 r = ovl()->tag_ovl->mail_mark_rate;
    EXPECT_GT(r, 0.0f);
    EXPECT_LT(r, 1.0f);
    EXPECT_FLOAT_EQ(fly.x, w.start[0][0] + (w.end[0][0] - w.start[0][0]) * r);
    EXPECT_FLOAT_EQ(fly.y, w.start[0][1] + (w.end[0][1] - w.start[0][1]) * r);
    // If start and end were equal, the two checks above would hold at any rate and prove nothing.
    EXPECT_NE(w.start[0][0], w.end[0][0]);
    // The two flights cross: each starts where the other ends.
    EXPECT_FLOAT_EQ(w.start[0][0], w.end[1][0]);
    EXPECT_FLOAT_EQ(w.start[1][0], w.end[0][0]);
}

// ---- a letter's present -------------------------------------------------------

TEST_F(MailTransfer, APresentComesOutPlainFromOwnLettersAndWrappedFromOthers) {
    // cond is the expected item_cond in the hand, 0 for plain and 1 for wrapped. It is compared
    // only when the present is taken.
    struct Case {
        u8 type;
        bool pocket_free;
        bool taken;
        s32 cond;
    };
    const Case cases[] = {
        {1, false, true, 0},   // the player's own letter to send: plain, pockets full or not
        {2, true, true, 1},    // a received letter: wrapped
        {2, false, false, 0},  // a received letter with full pockets: warning 1
        {0, true, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " free " << c.pocket_free);
        // A case leaves either an item in the hand or a warning open, so each one starts on a new
        // bench. Letters and pockets must be set after this, since they would not be sure to
        // survive it.
        TearDown();
        SetUp();
        // Fills the item pockets, which are separate from the letter slots; emptying pocket 7
        // gives the received letters the room they need.
        for (s32 i = 0; i < mPr_POCKETS_NUM; i++) priv()->pockets[i] = 0x2100;
        if (c.pocket_free) priv()->pockets[7] = 0;
        priv()->mailbox[3] = letter(c.type, 0x2101);
        open_inventory();
        put_cursor(mTG_TABLE_MAIL, 3);
        recorder_.sounds.clear();
        mTG_present_proc(submenu(), info());
        Hand_Overlay* hand = ovl()->hand_ovl;
        if (c.taken) {
            EXPECT_EQ(hand->item, 0x2101);
            EXPECT_EQ(hand->item_cond, c.cond);
            // Taking the present empties just the letter's present field. In the refused case
            // below, the field keeps 0x2101 and the hand stays empty, so the item exists in one
            // place either way.
            EXPECT_EQ(priv()->mailbox[3].present, 0);
            EXPECT_EQ(priv()->mailbox[3].type, c.type);  // the letter stays
        } else {
            EXPECT_EQ(submenu()->menu_kind, mSM_OVL_WARNING);
            EXPECT_EQ(submenu()->param1, 1);
            EXPECT_EQ(priv()->mailbox[3].present, 0x2101);
            EXPECT_EQ(hand->item, 0);
        }
    }
}

}  // namespace
