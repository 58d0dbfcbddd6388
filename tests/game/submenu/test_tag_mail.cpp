// The letter commands of the tag windows and the rules that move marked
// letters between the pockets and a card folder.
#include "menu_bench.h"

#include "player_records/m_private.h"
#include "submenu/m_inventory_ovl.h"
#include "submenu/m_tag_mail.h"
#include "submenu/m_tag_ovl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include "player_records/m_private_types.h"

namespace {

using menu_bench::MenuBench;

class TagMail : public MenuBench {
protected:
    void SetUp() override { open_bench(); }
    void TearDown() override { close_bench(); }
    // Runs at most 40 frames until the inventory reaches its play state. ovl() is tested for null
    // before info(), because info() reads through the overlay, which may not exist in the first
    // frames.
    void open_inventory() {
        mSM_open_submenu(submenu(), mSM_OVL_INVENTORY, 0, 0);
        for (s32 i = 0; i < 40 && (ovl() == nullptr || info()->proc_status != mSM_OVL_PROC_PLAY); i++) frame();
        frame();
        ASSERT_NE(ovl()->inventory_ovl, nullptr);
    }
    Menu_info* info() { return &ovl()->menu_info[mSM_OVL_INVENTORY]; }
    Inventory_Overlay* inv() { return ovl()->inventory_ovl; }
    // Turns a slot number into column and row by the table's own column count: with five columns,
    // pocket 9 becomes column 4, row 1. The commands take the slot from tag 0, so sel_tag goes
    // back to 0 as well.
    void cursor(s32 table, s32 slot) {
        Tag_Window& t = ovl()->tag_ovl->tags[0];
        t.table = table;
        t.col = slot % mTG_table_data[table].cols;
        t.row = slot / mTG_table_data[table].cols;
        ovl()->tag_ovl->sel_tag = 0;
    }
    s32 count(u16 s) const { return static_cast<s32>(std::count(recorder_.sounds.begin(), recorder_.sounds.end(), s)); }
    Mail letter(u8 type, u16 present = 0) {
        Mail m;
        mMl_clear_mail(&m);
        m.type = type;
        m.present = present;
        return m;
    }
};

TEST_F(TagMail, WritingOpensTheBoardOnTheFirstFreeLetterWithThePaperPocket) {
    for (Mail& m : priv()->mailbox) m = letter(2);
    // The whole mailbox is filled first, so number 6 is the one free place and the board must be
    // given exactly its address.
    mMl_clear_mail(&priv()->mailbox[6]);
    open_inventory();
    cursor(mTG_TABLE_ITEM, 9);
    recorder_.sounds.clear();
    mTG_write_proc(submenu(), info());
    EXPECT_EQ(submenu()->menu_kind, mSM_OVL_BOARD);
    EXPECT_EQ(submenu()->param1, 0);
    EXPECT_EQ(submenu()->param2, 9);
    EXPECT_EQ(submenu()->param_data, &priv()->mailbox[6]);
    EXPECT_EQ(info()->next_proc_status, mSM_OVL_PROC_WAIT);
    EXPECT_EQ(count(95), 1);
}

TEST_F(TagMail, WritingWithAllTenLettersUsedWarns) {
    for (Mail& m : priv()->mailbox) m = letter(2);
    open_inventory();
    cursor(mTG_TABLE_ITEM, 0);
    recorder_.sounds.clear();
    mTG_write_proc(submenu(), info());
    EXPECT_EQ(submenu()->menu_kind, mSM_OVL_WARNING);
    EXPECT_EQ(submenu()->param1, 11);
    EXPECT_EQ(count(mSM_SE_REFUSE), 1);
}

TEST_F(TagMail, ReadingMarksTheLetterReadAndCollectsItsPaper) {
    struct Case {
        // Paper numbers are reduced modulo 64 before their bit is set: 71 gives bit 7 and 200
        // gives 8, as 200 = 3 * 64 + 8. Types 0 and 3 become 2 and 4, while 2 and 4 stay as they
        // are.
        u8 type, read_type, paper;
        s32 bit;
    } cases[] = {{0, 2, 5, 5}, {3, 4, 63, 63}, {2, 2, 64 + 7, 7}, {4, 4, 200, 8}};
    for (const Case& c : cases) {
        close_bench();
        open_bench();
        Mail& m = priv()->mailbox[1];
        m = letter(c.type);
        m.paper = c.paper;
        std::memset(priv()->paper_collect, 0, sizeof(priv()->paper_collect));
        const u32 after_papers = priv()->music_collect[0];
        open_inventory();
        cursor(mTG_TABLE_MAIL, 1);
        mTG_read_proc(submenu(), info());
        EXPECT_EQ(m.type, c.read_type) << +c.type;
        EXPECT_EQ(submenu()->menu_kind, mSM_OVL_BOARD);
        EXPECT_EQ(submenu()->param1, 1);
        EXPECT_EQ((priv()->paper_collect[c.bit / 32] >> (c.bit % 32)) & 1, 1u) << "paper " << +c.paper;
        EXPECT_EQ(priv()->music_collect[0], after_papers) << "nothing past the paper bits";
    }
}

TEST_F(TagMail, SendingNamesTheMarkedLettersOrTheOneUnderTheCursor) {
    open_inventory();
    cursor(mTG_TABLE_MAIL, 4);
    // With no marks the letter under the cursor is named, slot 4 as bit 4. Marks win over the
    // cursor: 0x0105 names letters 0, 2 and 8, and letter 4 is left out.
    inv()->mark_mail_bits = 0;
    mTG_send_proc(submenu(), info());
    EXPECT_EQ(submenu()->selected_list[0].item, 0x2500);
    EXPECT_EQ(submenu()->sent_mail_bits, 1 << 4);
    EXPECT_EQ(submenu()->hand_over_kind, 7);
    close_bench();
    open_bench();
    open_inventory();
    cursor(mTG_TABLE_MAIL, 4);
    inv()->mark_mail_bits = 0x0105;
    mTG_send_proc(submenu(), info());
    EXPECT_EQ(submenu()->sent_mail_bits, 0x0105);
}

TEST_F(TagMail, ThrowingAwayMarkedLettersKeepsOnlyReadOnesWithoutPresents) {
    priv()->mailbox[0] = letter(2);
    priv()->mailbox[1] = letter(0);
    priv()->mailbox[2] = letter(4, 0x1234);
    priv()->mailbox[3] = letter(4);
    open_inventory();
    // 0x000F marks letters 0 to 3. Letter 1 is unread and letter 2 holds a present, so both lose
    // their marks and 0x0009 is left.
    inv()->mark_mail_bits = 0x000F;
    recorder_.sounds.clear();
    mTG_dump_mail_mark_exe_proc(submenu(), info());
    EXPECT_EQ(inv()->mark_mail_bits, 0x0009);
    EXPECT_EQ(inv()->mark_mode, 1);
    EXPECT_EQ(inv()->slot_timer, 24);
    EXPECT_EQ(count(1077), 1);
    // Now the two refused letters alone are marked. Nothing remains to throw away, so mark mode
    // ends, the timer stays at 0 and the present is untouched.
    inv()->mark_mail_bits = 0x0006;
    inv()->slot_timer = 0;
    recorder_.sounds.clear();
    mTG_dump_mail_mark_exe_proc(submenu(), info());
    EXPECT_EQ(inv()->mark_mail_bits, 0);
    EXPECT_EQ(inv()->mark_mode, 0);
    EXPECT_EQ(inv()->slot_timer, 0);
    EXPECT_EQ(count(4106), 1);
    EXPECT_EQ(priv()->mailbox[2].present, 0x1234);
}

// ---- exchanges with a card folder ----
struct Slots {
    Mail pocket[4];
    Mail folder[4];
    Slots() {
        for (s32 i = 0; i < 4; i++) {
            mMl_clear_mail(&pocket[i]);
            mMl_clear_mail(&folder[i]);
        }
    }
    // Type 2 makes the slot count as in use, and the present field carries a character that tells
    // after the exchange which letter arrived there.
    static void tag(Mail* m, u8 id) {
        m->type = 2;
        m->present = id;
    }
};

TEST(CardMailExchange, FreeSlotsBeforeTheMarkedLettersAreFilledFirst) {
    struct Case {
        const char* what;
        // a and k are the marked slots in pockets and folder, b and l the free ones, and 0x7FFF
        // stands for none. In the first row the pocket letter goes from 2 to folder slot 1 and the
        // folder letter from 3 to pocket 0.
        s16 a, b, k, l;
        // Which letter (0 none, 'P' the pocket letter, 'F' the folder letter)
        // ends at pocket A, pocket B, folder K, folder L.
        const char* at;
    } cases[] = {
        {"both free slots", 2, 0, 3, 1, ".F.P"},
        {"a pocket slot alone", 2, 0, 3, 0x7FFF, ".FP."},
        {"a folder slot alone", 2, 0x7FFF, 3, 1, "F..P"},
        {"no free slot", 2, 0x7FFF, 3, 0x7FFF, "F.P."},
        {"only the pocket letter", 2, 0x7FFF, 0x7FFF, 1, "...P"},
        {"only the folder letter", 0x7FFF, 0, 3, 0x7FFF, ".F.."},
        {"free slots after the marks do not count", 1, 3, 1, 3, "F.P."},
    };
    for (const Case& c : cases) {
        Slots s;
        Mail* pa = c.a != 0x7FFF ? &s.pocket[c.a] : nullptr;
        Mail* pb = c.b != 0x7FFF ? &s.pocket[c.b] : nullptr;
        Mail* pk = c.k != 0x7FFF ? &s.folder[c.k] : nullptr;
        Mail* pl = c.l != 0x7FFF ? &s.folder[c.l] : nullptr;
        if (pa) Slots::tag(pa, 'P');
        if (pk) Slots::tag(pk, 'F');
        mTG_change_mail3(c.a, c.b, pa, pb, c.k, c.l, pk, pl);
        Mail* where[4] = {pa, pb, pk, pl};
        std::string got;
        for (Mail* m : where) got += m == nullptr || m->type == mMl_TYPE_FREE ? '.' : static_cast<char>(m->present);
        EXPECT_EQ(got, c.at) << c.what;
    }
}

TEST(CardMailExchange, LettersWithoutRoomStayMarked) {
    struct Case {
        // a and b count the marked letters in pockets and folder, c and d the free slots there.
        // Pairs swap first and the surplus needs free slots on the other side: with 5, 1, 0, 4 one
        // pair swaps and the other four fill the four folder slots, so none stays.
        s32 a, b, c, d, stay_a, stay_b;
    } cases[] = {
        {3, 0, 5, 1, 2, 0},  // three marked pockets, one free folder slot
        {0, 4, 2, 0, 0, 2},
        {2, 2, 0, 0, 0, 0},  // equal counts always swap
        {3, 1, 0, 0, 2, 0},
        {2, 0, 0, 0, 2, 0},  // nothing can move
        {5, 1, 0, 4, 0, 0},
    };
    for (const Case& c : cases) {
        s32 e, f;
        mTG_cpmail_balance(c.a, c.b, c.c, c.d, &e, &f);
        EXPECT_EQ(e, c.stay_a) << c.a << " " << c.b << " " << c.c << " " << c.d;
        EXPECT_EQ(f, c.stay_b) << c.a << " " << c.b << " " << c.c << " " << c.d;
    }
    // 0b10110 marks slots 1, 2 and 4. Clearing the first two leaves slot 4, and asking for five
    // clears the three there are.
    EXPECT_EQ(mTG_unmark_first(0b10110, 10, 2), 0b10000u);
    EXPECT_EQ(mTG_unmark_first(0b10110, 10, 5), 0u);
    EXPECT_EQ(mTG_unmark_first(0b10110, 10, 0), 0b10110u);
}

}  // namespace
