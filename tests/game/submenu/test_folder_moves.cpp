// The cursor between the card folders' tables and in the catalog's list,
// the folder tabs that bring a folder to the front, the catalog's order,
// and the needlework commands that put a design into the room: on a
// mannequin or umbrella stand, or pasted as wallpaper or carpet.
#include "menu_bench.h"

#include "actor/furniture/ac_my_indoor.h"
#include "actor/furniture/ac_my_room.h"
#include "actors/m_clip.h"
#include "field/m_field_conv.h"
#include "submenu/m_cpmail_ovl.h"
#include "submenu/m_cporiginal_ovl.h"
#include "submenu/m_hand_ovl.h"
#include "submenu/m_inventory_ovl.h"
#include "submenu/m_needlework_ovl.h"
#include "submenu/m_submenu_items.h"
#include "submenu/m_tag_ovl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>
#include "player_records/m_home_info_types.h"

namespace {

// The catalog's list the tag windows see, while a test opens one.
struct FakeCatalog {
    // While this is false the wrapped lookup answers 0 and leaves the caller's struct untouched,
    // which is how a test plays a closed catalog.
    bool open = false;
    // The lookup hands out a raw pointer into this vector, so refilling it makes an earlier answer
    // stale. Tests change the entries between calls, and the next lookup picks up the new address
    // and count.
    std::vector<u16> entries;
    // This and the two flags below are handed out by address, so the code under test writes
    // straight into the fake and the test reads the result here. Nothing resets them, so a loop
    // over cases must clear them itself.
    s16 top = 0;
    u8 item_change = 0;
    u8 touched = 0;
    u32 price = 0;
};
// Null lets the real lookup answer. A test points it at a local object, so it has to be null again
// before the next test; TearDown sees to that.
FakeCatalog* s_catalog = nullptr;

}  // namespace

// The names follow the linker's wrap option: calls to a wrapped symbol land in the __wrap_
// function, and __real_ reaches the one it replaces. The rest is the mangled C++ name, which
// encodes the parameter types, so a change to the signature of mCL_get_tag_list must be repeated
// in both names here.
extern "C" s32 __real__Z16mCL_get_tag_listP7SubmenuP16mTG_catalog_list(Submenu*, mTG_catalog_list*);
extern "C" s32 __wrap__Z16mCL_get_tag_listP7SubmenuP16mTG_catalog_list(Submenu* s, mTG_catalog_list* out) {
    // Tests that set up no fake keep the real catalog behaviour, since the wrapper is linked into
    // every test of the program.
    if (s_catalog == nullptr) return __real__Z16mCL_get_tag_listP7SubmenuP16mTG_catalog_list(s, out);
    if (!s_catalog->open) return 0;
    out->entries = s_catalog->entries.data();
    out->count = static_cast<s32>(s_catalog->entries.size());
    out->top = &s_catalog->top;
    out->item_change = &s_catalog->item_change;
    out->touched = &s_catalog->touched;
    out->price = s_catalog->price;
    return 1;
}

namespace {

// The selected entry is top + row, with rows 0 to 6 on show, so for 20 entries the last top is 13.
// Going down, the list scrolls from row 5 on while more follows: top 3, row 5 becomes top 4, row
// 5. At top 13 nothing is left to scroll, and row 5 becomes row 6. Going up mirrors this at row 1.
TEST(SevenLineList, StepsTopAndRowAsTheListAllows) {
    // Local to the test because the constants of the same names for the whole namespace are
    // declared further down.
    enum { R = mSM_TRIG_RIGHT, L = mSM_TRIG_LEFT, D = mSM_TRIG_DOWN, U = mSM_TRIG_UP };
    struct Case {
        const char* what;
        // The pair selects the kind of move: a direction in input alone steps by one, left or
        // right in stick alone jumps to an end, and the same direction in both turns a page of
        // seven. Page down from top 13, row 2 cannot move the top, so it goes to the last entry,
        // row 6.
        s32 input, stick, count, top, row;
        s32 moved, top_after, row_after;
    } cases[] = {
        {"3 entries: stick right to the last", 0, R, 3, 0, 0, 1, 0, 2},
        {"3 entries: down from the last stays", D, 0, 3, 0, 2, 0, 0, 2},
        {"20 entries: stick right to the end", 0, R, 20, 0, 0, 1, 13, 6},
        {"stick right already at the end", 0, R, 20, 13, 6, 0, 13, 6},
        {"stick right, empty list", 0, R, 0, 0, 0, 0, 0, 0},
        {"stick left back to the top", 0, L, 20, 9, 3, 1, 0, 0},
        {"stick left at the top", 0, L, 20, 0, 0, 0, 0, 0},
        {"stick left on the first page", 0, L, 20, 0, 3, 1, 0, 0},
        {"stick left on the top row of a later page", 0, L, 20, 4, 0, 1, 0, 0},
        {"down on row 6 scrolls", D, 0, 20, 0, 6, 1, 1, 6},
        {"down on row 4 moves the row", D, 0, 20, 0, 4, 1, 0, 5},
        {"down on row 5 scrolls", D, 0, 20, 3, 5, 1, 4, 5},
        {"down on row 5 before the last", D, 0, 20, 13, 5, 1, 13, 6},
        {"page down", D, D, 20, 0, 6, 1, 7, 6},
        {"page down near the end", D, D, 20, 13, 2, 1, 13, 6},
        {"page down on the last", D, D, 20, 13, 6, 0, 13, 6},
        {"page down, short list", D, D, 4, 0, 1, 1, 0, 3},
        {"up on row 2 moves the row", U, 0, 20, 5, 2, 1, 5, 1},
        {"up on row 1 scrolls", U, 0, 20, 5, 1, 1, 4, 1},
        {"up on row 1 of the top", U, 0, 20, 0, 1, 1, 0, 0},
        {"up on the first", U, 0, 20, 0, 0, 0, 0, 0},
        {"page up", U, U, 20, 9, 3, 1, 2, 3},
        {"page up near the top", U, U, 20, 4, 3, 1, 0, 0},
        {"page up on the first", U, U, 20, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // The function changes top and row in place, so each case works on fresh copies and the
        // table keeps its starting values for comparison.
        s16 top = static_cast<s16>(c.top);
        s32 row = c.row;
        EXPECT_EQ(mTG_move_cursol_in_list(c.input, c.stick, c.count, &top, &row), c.moved) << c.what;
        EXPECT_EQ(top, c.top_after) << c.what;
        EXPECT_EQ(row, c.row_after) << c.what;
    }
}

class FolderMoves : public menu_bench::MenuBench {
protected:
    // The bench has to be open first, because the steps after it write into the player's data.
    // Each test then starts from a blank card design record, and from folders whose letters are
    // cleared one by one, so that a slot counts as free by its type.
    void SetUp() override {
        open_bench();
        std::memset(mCO_get_card_data(), 0, mCD_DESIGN_RECORD_SIZE);
        // Place i shows image i. Tests that need to tell a place from an image change a single
        // entry afterwards.
        for (s32 i = 0; i < 8; i++) priv()->design_order[i] = static_cast<u8>(i);
        // Exactly ten bytes are copied, padded with spaces and without a terminating zero. The
        // same length reaches the name editor as its second parameter.
        for (s32 f = 0; f < 8; f++) std::memcpy(letters_.folder_name[f], "FOLDER    ", 10);
        for (auto& folder : letters_.folder) {
            for (Mail& m : folder) mMl_clear_mail(&m);
        }
    }
    // The globals are released before the bench closes, since they point at objects that belong to
    // the test and would otherwise dangle into the next one.
    void TearDown() override {
        s_catalog = nullptr;
        CLIP(aMR_CLIP_SLOT) = nullptr;
        CLIP(aMI_CLIP_SLOT) = nullptr;
        close_bench();
    }

    // Runs frames until the kind's window is in its play step.
    void open_until_play(s32 kind) {
        // The limit of 60 frames keeps a window that never opens from hanging the run. The loop
        // ends without reporting that, so callers check the overlay pointer they get back. The
        // overlay can still be null in the first frames, hence the test before it is used.
        for (s32 i = 0; i < 60; i++) {
            frame();
            if (ovl() != nullptr && ovl()->menu_info[kind].proc_status == mSM_OVL_PROC_PLAY &&
                ovl()->menu_info[kind].play_started) {
                break;
            }
        }
        frame();
    }
    Cporiginal_Overlay* open_designs() {
        // The card design screen is reached through the needlework kind with 2 as its first
        // parameter, but the window to wait for is the card design one.
        mSM_open_submenu_new(submenu(), mSM_OVL_NEEDLEWORK, 2, 0, nullptr);
        open_until_play(mSM_OVL_CPORIGINAL);
        return ovl()->cporiginal_ovl;
    }
    Cpmail_Overlay* open_letters() {
        // The window works on letters_ itself and not on a copy: tests see a grabbed letter leave
        // this record and come back to it.
        mSM_open_submenu_new(submenu(), mSM_OVL_CPMAIL, 0, 0, &letters_);
        open_until_play(mSM_OVL_CPMAIL);
        return ovl()->cpmail_ovl;
    }
    // Window 0 carries the cursor. The higher entries of the same array hold the command windows
    // that open from it.
    Tag_Window* cursor() { return &ovl()->tag_ovl->tags[0]; }
    // One step of the cursor in `dir` from (table, col, row).
    s32 step(s32 kind, s32 table, s32 col, s32 row, s32 dir) {
        // The position and the trigger are written directly and the move function is called
        // without running a frame. The hand therefore does not fly and the result can be read at
        // once. It also works for a kind whose window was never opened, as the catalog test relies
        // on.
        Tag_Window* t = cursor();
        t->table = table;
        t->col = col;
        t->row = row;
        ovl()->trigger = dir;
        return mTG_move_cursol_base(submenu(), t, &ovl()->menu_info[kind]);
    }
    bool warned(s32 kind) { return submenu()->menu_kind == mSM_OVL_WARNING && submenu()->param1 == kind; }
    // Declared here and defined after the class, so that check_moves can take it while the table
    // type stays out of the fixture's body.
    struct Move;
    void check_moves(s32 kind, const Move* moves, size_t n);

    // Handed to the submenu by address, so it must live as long as the letter window does; as a
    // member it outlasts TearDown.
    mCD_letter_save letters_{};
};

struct FolderMoves::Move {
    const char* what;
    s32 table, col, row, dir;
    bool holding;
    s32 moved, table_after, col_after, row_after;
    s16 next_act;  // -1: not set
};

// Runs a table of single steps and compares the return value, the new slot and the act requested
// of the hand. Each row sets its own start, so the rows do not depend on one another.
void FolderMoves::check_moves(s32 kind, const Move* moves, size_t n) {
    Hand_Overlay* hand = ovl()->hand_ovl;
    // A failed assertion here leaves this helper but not the test that called it.
    ASSERT_NE(hand, nullptr);
    Tag_Window* t = cursor();
    for (size_t i = 0; i < n; i++) {
        const Move& m = moves[i];
        // Anything other than 0 counts as a held item for these moves, so one value serves both
        // the design and the letter screens.
        hand->item = m.holding ? 0xFE26 : 0;
        // Reset for each row, so that an act requested by the row before cannot pass for one
        // requested by this step.
        hand->next_act = -1;
        EXPECT_EQ(step(kind, m.table, m.col, m.row, m.dir), m.moved) << m.what;
        EXPECT_EQ(t->table, m.table_after) << m.what;
        EXPECT_EQ(t->col, m.col_after) << m.what;
        EXPECT_EQ(t->row, m.row_after) << m.what;
        EXPECT_EQ(hand->next_act, m.next_act) << m.what;
    }
    hand->item = 0;
}

enum { R = mSM_TRIG_RIGHT, L = mSM_TRIG_LEFT, D = mSM_TRIG_DOWN, U = mSM_TRIG_UP };

// Four rows of designs face eight tabs, so a row leads to tab row * 2 and a tab leads back to tab
// / 2: row 3 goes to tab 6, and tabs 5 and 7 return to rows 2 and 3. With a design held, stepping
// onto the tabs opens the hand, stepping back closes it, and the title cannot be entered.
TEST_F(FolderMoves, CardDesignTablesLieSideBySide) {
    ASSERT_NE(open_designs(), nullptr);
    const Move moves[] = {
        {"own designs right to the folder", mTG_TABLE_CPORIGINAL_NW, 1, 2, R, false, 1, mTG_TABLE_CPORIGINAL, 0, 2, -1},
        {"folder left to the own designs", mTG_TABLE_CPORIGINAL, 0, 3, L, false, 1, mTG_TABLE_CPORIGINAL_NW, 1, 3, -1},
        {"title left to the own designs", mTG_TABLE_CPORIGINAL_TI, 0, 0, L, false, 1, mTG_TABLE_CPORIGINAL_NW, 1, 0,
         -1},
        {"folder right to its tab", mTG_TABLE_CPORIGINAL, 2, 3, R, false, 1, mTG_TABLE_CPORIGINAL_WC, 0, 6, -1},
        {"folder right with a design held opens the hand", mTG_TABLE_CPORIGINAL, 2, 1, R, true, 1,
         mTG_TABLE_CPORIGINAL_WC, 0, 2, mHD_ACT_OPEN},
        {"tab 5 left to row 2", mTG_TABLE_CPORIGINAL_WC, 0, 5, L, false, 1, mTG_TABLE_CPORIGINAL, 2, 2, -1},
        {"tab 7 left with a design held closes the hand", mTG_TABLE_CPORIGINAL_WC, 0, 7, L, true, 1,
         mTG_TABLE_CPORIGINAL, 2, 3, mHD_ACT_CLOSE},
        {"title down into the folder", mTG_TABLE_CPORIGINAL_TI, 0, 0, D, false, 1, mTG_TABLE_CPORIGINAL, 0, 0, -1},
        {"title right to the tabs", mTG_TABLE_CPORIGINAL_TI, 0, 0, R, false, 1, mTG_TABLE_CPORIGINAL_WC, 0, 0, -1},
        {"up from the folder to the title", mTG_TABLE_CPORIGINAL, 1, 0, U, false, 1, mTG_TABLE_CPORIGINAL_TI, 0, 0,
         -1},
        {"up from the own designs to the title", mTG_TABLE_CPORIGINAL_NW, 0, 0, U, false, 1, mTG_TABLE_CPORIGINAL_TI,
         0, 0, -1},
        {"up with a design held stays", mTG_TABLE_CPORIGINAL, 1, 0, U, true, 0, mTG_TABLE_CPORIGINAL, 1, 0, -1},
        {"up from the title stays", mTG_TABLE_CPORIGINAL_TI, 0, 0, U, false, 0, mTG_TABLE_CPORIGINAL_TI, 0, 0, -1},
        {"within the folder", mTG_TABLE_CPORIGINAL, 0, 1, R, false, 1, mTG_TABLE_CPORIGINAL, 1, 1, -1},
        {"own designs left edge stays", mTG_TABLE_CPORIGINAL_NW, 0, 1, L, false, 0, mTG_TABLE_CPORIGINAL_NW, 0, 1, -1},
        {"tabs right edge stays", mTG_TABLE_CPORIGINAL_WC, 0, 3, R, false, 0, mTG_TABLE_CPORIGINAL_WC, 0, 3, -1},
    };
    check_moves(mSM_OVL_CPORIGINAL, moves, std::size(moves));
}

// The same layout as for the designs, but the folder is four columns wide and its rows do not
// simply double into tabs: row 2 leads to tab 4, yet row 4 leads to tab 7. On the way back, tab 6
// gives row 3 and tab 3 gives row 1.
TEST_F(FolderMoves, CardLetterTablesLieSideBySide) {
    ASSERT_NE(open_letters(), nullptr);
    const Move moves[] = {
        {"own letters right to the folder", mTG_TABLE_MAIL, 1, 3, R, false, 1, mTG_TABLE_CPMAIL, 0, 3, -1},
        {"folder left to the own letters", mTG_TABLE_CPMAIL, 0, 4, L, false, 1, mTG_TABLE_MAIL, 1, 4, -1},
        {"title left to the own letters", mTG_TABLE_CPMAIL_TI, 0, 0, L, false, 1, mTG_TABLE_MAIL, 1, 0, -1},
        {"folder row 2 right to tab 4", mTG_TABLE_CPMAIL, 3, 2, R, false, 1, mTG_TABLE_CPMAIL_WC, 0, 4, -1},
        {"folder row 4 right with a letter item held", mTG_TABLE_CPMAIL, 3, 4, R, true, 1, mTG_TABLE_CPMAIL_WC, 0, 7,
         mHD_ACT_OPEN},
        {"tab 6 left to row 3", mTG_TABLE_CPMAIL_WC, 0, 6, L, false, 1, mTG_TABLE_CPMAIL, 3, 3, -1},
        {"tab 3 left holding", mTG_TABLE_CPMAIL_WC, 0, 3, L, true, 1, mTG_TABLE_CPMAIL, 3, 1, mHD_ACT_CLOSE},
        {"title down", mTG_TABLE_CPMAIL_TI, 0, 0, D, false, 1, mTG_TABLE_CPMAIL, 0, 0, -1},
        {"title right", mTG_TABLE_CPMAIL_TI, 0, 0, R, false, 1, mTG_TABLE_CPMAIL_WC, 0, 0, -1},
        {"up from the folder", mTG_TABLE_CPMAIL, 2, 0, U, false, 1, mTG_TABLE_CPMAIL_TI, 0, 0, -1},
        {"up from the tabs", mTG_TABLE_CPMAIL_WC, 0, 0, U, false, 1, mTG_TABLE_CPMAIL_TI, 0, 0, -1},
    };
    check_moves(mSM_OVL_CPMAIL, moves, std::size(moves));
    // A letter in the hand keeps the cursor out of the title.
    ovl()->hand_ovl->item = 0;
    // A letter is held in the hand's mail and recognised by its type, while item stays 0. Code
    // that asks whether the hand is empty has to look at both.
    ovl()->hand_ovl->mail.type = 2;
    EXPECT_EQ(step(mSM_OVL_CPMAIL, mTG_TABLE_CPMAIL, 1, 0, U), 0);
    EXPECT_EQ(cursor()->table, mTG_TABLE_CPMAIL);
    mMl_clear_mail(&ovl()->hand_ovl->mail);
}

TEST_F(FolderMoves, LetterTabBringsItsFolderToTheFrontOverFortyFrames) {
    Cpmail_Overlay* cm = open_letters();
    ASSERT_NE(cm, nullptr);
    // From row 1 of the folder, right to tab 3, and A.
    Tag_Window* t = cursor();
    // Column 3 is the folder's last, so one press to the right leaves the table. From row 1 it
    // lands on tab 3.
    t->table = mTG_TABLE_CPMAIL;
    t->col = 3;
    t->row = 1;
    frame(mSM_TRIG_RIGHT);
    // The hand flies over to the tab and comes to rest.
    for (s32 i = 0; i < 45; i++) frame();
    ASSERT_EQ(ovl()->hand_ovl->move_state, mHD_MOVE_STOP);
    ASSERT_EQ(t->table, mTG_TABLE_CPMAIL_WC);
    ASSERT_EQ(t->row, 3);
    // Bits 0 and 2 are planted so that the check below can show that a folder change drops the
    // marks, which refer to slots of the folder that was open.
    cm->marks = 5;
    rec().sounds.clear();
    frame(BUTTON_A);
    // The frame that takes the button leaves the full count standing, so the forty frames that
    // follow bring it exactly to 0.
    EXPECT_EQ(cm->change_timer, 40);
    EXPECT_EQ(cm->folder, 3);
    EXPECT_EQ(cm->marks, 0u);
    EXPECT_EQ(rec().sounds, std::vector<u16>{1052});
    s32 front_at = -1;
    for (s32 i = 1; i <= 40; i++) {
        frame();
        // Records the first frame in which folder 3 leads the order; later frames must not
        // overwrite it.
        if (front_at < 0 && cm->order[0] == 3) front_at = i;
    }
    EXPECT_EQ(front_at, 20) << "the folder comes in front halfway";
    EXPECT_EQ(cm->change_timer, 0);
    // Folder 3 is taken out of its place and put first. Those that stood before it, 0, 1 and 2,
    // move back by one, and 4 to 7 keep their places.
    const u8 order[8] = {3, 0, 1, 2, 4, 5, 6, 7};
    EXPECT_EQ(std::memcmp(cm->order, order, 8), 0);
    // The tab of the folder in front starts nothing.
    rec().sounds.clear();
    EXPECT_EQ(mTG_select_tag_decide_cpmail_wchange(submenu(), &ovl()->menu_info[mSM_OVL_CPMAIL], t), 0);
    EXPECT_EQ(cm->change_timer, 0);
    EXPECT_TRUE(rec().sounds.empty());
    // The title opens the editor on the name of the folder now in front.
    t->table = mTG_TABLE_CPMAIL_TI;
    t->row = 0;
    Menu_info* info = &ovl()->menu_info[mSM_OVL_CPMAIL];
    // The handler is looked up by table and called directly. It returns 0, so no command window is
    // asked for, and the folder window waits while the editor runs.
    EXPECT_EQ(mTG_get_decide_proc(mTG_TABLE_CPMAIL_TI)(submenu(), info, t), 0);
    EXPECT_EQ(info->proc_status, mSM_OVL_PROC_WAIT);
    EXPECT_EQ(submenu()->menu_kind, mSM_OVL_EDITOR);
    EXPECT_EQ(submenu()->param1, 4);
    EXPECT_EQ(submenu()->param2, 10);
    // The comparison is by address: the editor is given the name inside the record, so what it
    // writes there is the folder's name.
    EXPECT_EQ(submenu()->param_data, letters_.folder_name[3]);
}

TEST_F(FolderMoves, DesignTabChangesTheFolderAndTitlesOpenTheEditor) {
    Cporiginal_Overlay* co = open_designs();
    ASSERT_NE(co, nullptr);
    Menu_info* info = &ovl()->menu_info[mSM_OVL_CPORIGINAL];
    Tag_Window* t = cursor();
    t->table = mTG_TABLE_CPORIGINAL_WC;
    t->row = 5;
    co->marks = 3;
    rec().sounds.clear();
    // Called without a frame, so the timer still shows its starting value and the order of the
    // folders has not changed yet.
    EXPECT_EQ(mTG_get_decide_proc(mTG_TABLE_CPORIGINAL_WC)(submenu(), info, t), 0);
    EXPECT_EQ(co->change_timer, 40);
    EXPECT_EQ(co->folder, 5);
    EXPECT_EQ(co->marks, 0);
    EXPECT_EQ(rec().sounds, std::vector<u16>{1052});
    // A marked card design offers the exchange, an unmarked one the catch.
    co->change_timer = 0;
    // Marks are one bit per slot, counted along the rows. In the three columns of the folder,
    // column 1 of row 1 is 1 * 3 + 1 = bit 4; in the two columns of the own designs, the same
    // position is 1 * 2 + 1 = bit 3.
    co->marks = 1 << 4;
    t->table = mTG_TABLE_CPORIGINAL;
    t->col = 1;
    t->row = 1;
    EXPECT_EQ(mTG_get_decide_proc(mTG_TABLE_CPORIGINAL)(submenu(), info, t), 69);
    t->col = 0;
    EXPECT_EQ(mTG_get_decide_proc(mTG_TABLE_CPORIGINAL)(submenu(), info, t), mTG_KIND_CATCH);
    ovl()->needlework_ovl->mark_bits = 1 << 3;
    t->table = mTG_TABLE_CPORIGINAL_NW;
    t->col = 1;
    t->row = 1;
    EXPECT_EQ(mTG_get_decide_proc(mTG_TABLE_CPORIGINAL_NW)(submenu(), info, t), 69);
    // The title opens the editor on the front folder's name.
    t->table = mTG_TABLE_CPORIGINAL_TI;
    t->col = t->row = 0;
    EXPECT_EQ(mTG_get_decide_proc(mTG_TABLE_CPORIGINAL_TI)(submenu(), info, t), 0);
    EXPECT_EQ(info->proc_status, mSM_OVL_PROC_WAIT);
    EXPECT_EQ(submenu()->menu_kind, mSM_OVL_EDITOR);
    EXPECT_EQ(submenu()->param1, 4);
    EXPECT_EQ(submenu()->param2, 10);
    // The timer was set to 0 by hand and the change never ran its frames, so folder 0 is still in
    // front although the folder field says 5.
    EXPECT_EQ(submenu()->param_data, mCO_get_folder_name(submenu(), 0));
}

TEST_F(FolderMoves, CatalogListAndTabsAndTheOrder) {
    FakeCatalog cat;
    s_catalog = &cat;
    // The inventory is opened to get the tag windows loaded. The catalog window itself never
    // opens: its menu_info entry is filled in by hand and its list comes from the fake.
    mSM_open_submenu(submenu(), mSM_OVL_INVENTORY, 0, 0);
    open_until_play(mSM_OVL_INVENTORY);
    ASSERT_NE(ovl()->tag_ovl, nullptr);
    ovl()->menu_info[mSM_OVL_CATALOG].menu_kind = mSM_OVL_CATALOG;
    // No catalog open: the list moves nothing.
    EXPECT_EQ(step(mSM_OVL_CATALOG, mTG_TABLE_CATALOG, 0, 2, D), 0);
    cat.open = true;
    // The values are all different, so the order check further down can tell which entry was
    // taken.
    for (u16 i = 0; i < 20; i++) cat.entries.push_back(static_cast<u16>(0x1000 + 4 * i));
    struct Case {
        const char* what;
        s32 table, row, dir, count;
        // The last value is the item_change flag expected afterwards. It is set when the cursor
        // ends on another line of the list, and stays 0 when it goes to the tabs or does not move.
        s32 moved, table_after, row_after, change;
    } cases[] = {
        {"list down", mTG_TABLE_CATALOG, 2, D, 20, 1, mTG_TABLE_CATALOG, 3, 1},
        {"list right to the tabs, row 2 stays", mTG_TABLE_CATALOG, 2, R, 20, 1, mTG_TABLE_CATALOG_WC, 2, 0},
        {"list right to the tabs, row 3 moves down", mTG_TABLE_CATALOG, 3, R, 20, 1, mTG_TABLE_CATALOG_WC, 4, 0},
        {"list left stays", mTG_TABLE_CATALOG, 3, L, 20, 0, mTG_TABLE_CATALOG, 3, 0},
        {"tab 8 left to row 6", mTG_TABLE_CATALOG_WC, 8, L, 20, 1, mTG_TABLE_CATALOG, 6, 1},
        {"tab 4 left to row 3", mTG_TABLE_CATALOG_WC, 4, L, 20, 1, mTG_TABLE_CATALOG, 3, 1},
        {"tab 3 left to row 3", mTG_TABLE_CATALOG_WC, 3, L, 20, 1, mTG_TABLE_CATALOG, 3, 1},
        {"tab 6 left, 3 entries: the last", mTG_TABLE_CATALOG_WC, 6, L, 3, 1, mTG_TABLE_CATALOG, 2, 1},
        {"tab 6 left, empty page: row 0", mTG_TABLE_CATALOG_WC, 6, L, 0, 1, mTG_TABLE_CATALOG, 0, 1},
    };
    // A separate copy, because the loop cuts the live list down to each case's count and later
    // cases need the full one again.
    const std::vector<u16> all = cat.entries;
    for (const auto& c : cases) {
        // Seven rows face nine tabs, and coming back the row is also held to the entries on show:
        // tab 6 would lead further down, but with 3 entries the cursor stops on row 2, and with
        // none it takes row 0.
        cat.entries.assign(all.begin(), all.begin() + c.count);
        cat.top = 0;
        cat.item_change = 0;
        EXPECT_EQ(step(mSM_OVL_CATALOG, c.table, 0, c.row, c.dir), c.moved) << c.what;
        EXPECT_EQ(cursor()->table, c.table_after) << c.what;
        EXPECT_EQ(cursor()->row, c.row_after) << c.what;
        EXPECT_EQ(cat.item_change, c.change) << c.what;
    }
    // The order hands back the entry under the cursor, for sale or not.
    cat.entries = all;
    Menu_info* info = &ovl()->menu_info[mSM_OVL_INVENTORY];
    // With top 5 and row 2 the entry is all[5 + 2], the eighth. The price is not handed back
    // itself; slot becomes 1 for any price other than 0, and 0 for an entry that is not for sale.
    for (u32 price : {0u, 980u}) {
        // Set back to play on each pass, so that the end status seen below must come from this
        // order.
        info->next_proc_status = mSM_OVL_PROC_PLAY;
        cat.top = 5;
        cat.price = price;
        cursor()->table = mTG_TABLE_CATALOG;
        cursor()->row = 2;
        submenu()->selected_count = 0;
        mTG_order_proc(submenu(), info);
        EXPECT_EQ(submenu()->selected_count, 1);
        EXPECT_EQ(submenu()->selected_list[0].item, mRmTp_FtrItemNo2Item1ItemNo(all[7], 1));
        EXPECT_EQ(submenu()->selected_list[0].slot, price != 0 ? 1 : 0);
        EXPECT_EQ(info->next_proc_status, mSM_OVL_PROC_END) << "the window closes";
    }
    // Row 2 still stands from the loop above, so the index is 19 + 2 = 21 in a list of 20.
    cat.top = 19;
    submenu()->selected_count = 0;
    mTG_order_proc(submenu(), info);
    EXPECT_EQ(submenu()->selected_count, 0) << "past the list's end nothing is ordered";
    // A touch reaches a row that shows an entry (and tells the catalog), or
    // a tab.
    struct Touch {
        const char* what;
        s32 table, col, row, top, count;
        // A row can be touched when it is below 7 and top + row is below count. With top 16 and 20
        // entries, row 3 is entry 19 and is accepted, while row 4 would be entry 20 and is
        // refused.
        s32 moved;
        u8 touched;
    } touches[] = {
        {"a row of the page", mTG_TABLE_CATALOG, 0, 3, 0, 5, 1, 1},
        {"a row past the page's entries", mTG_TABLE_CATALOG, 0, 5, 0, 5, 0, 0},
        {"a row past the last entry further down", mTG_TABLE_CATALOG, 0, 4, 16, 20, 0, 0},
        {"a row above the last entry further down", mTG_TABLE_CATALOG, 0, 3, 16, 20, 1, 1},
        {"below the seven rows", mTG_TABLE_CATALOG, 0, 7, 0, 20, 0, 0},
        {"the last tab", mTG_TABLE_CATALOG_WC, 0, 8, 0, 20, 1, 0},
        {"past the tabs", mTG_TABLE_CATALOG_WC, 0, 9, 0, 20, 0, 0},
        {"the pockets", mTG_TABLE_ITEM, 0, 0, 0, 20, 0, 0},
    };
    ovl()->menu_info[mSM_OVL_CATALOG].menu_kind = mSM_OVL_CATALOG;
    for (const Touch& t : touches) {
        cat.entries.assign(all.begin(), all.begin() + t.count);
        cat.top = static_cast<s16>(t.top);
        cat.touched = 0;
        // The cursor goes back to the first slot before each touch, so that a move left over from
        // the previous case cannot decide the result.
        cursor()->table = mTG_TABLE_CATALOG;
        cursor()->col = 0;
        cursor()->row = 0;
        // A touch takes two steps: this call notes the slot, and the move function then checks it
        // against the tables of the open window and uses it up.
        mTG_PC_touch_cursor(t.table, t.col, t.row);
        EXPECT_EQ(mTG_pc_touch_move(submenu(), &ovl()->menu_info[mSM_OVL_CATALOG], cursor()), t.moved) << t.what;
        EXPECT_EQ(cat.touched, t.touched) << t.what;
    }
}

// ---- marks, grabs, the exchange and touches in the card folders ----
class CardFolderHand : public FolderMoves {
protected:
    // The cursor on a slot, then the frame's button and the hand's flight.
    void press_on(s32 table, s32 slot, u16 button) {
        Tag_Window* t = cursor();
        t->table = table;
        // Slots are numbered along the rows, so slot 4 of a table with three columns is column 1,
        // row 1.
        t->col = slot % mTG_table_data[table].cols;
        t->row = slot / mTG_table_data[table].cols;
        frame(button);
        // Thirty frames without a button let the hand arrive and a command window open before the
        // next press. With button 0 the helper merely places the cursor.
        for (s32 i = 0; i < 30; i++) frame();
    }
    // Counts since the recorder was last cleared, so a test clears it before the press whose
    // sounds it wants to count.
    s32 sounds(u16 s) const { return static_cast<s32>(std::count(recorder_.sounds.begin(), recorder_.sounds.end(), s)); }
    // Each own design and card design of folder 0 named by a letter of its own.
    void name_designs() {
        // An exchange moves the whole design, name included, so its first letter shows where each
        // design ended up. Lower case starts on the player's side, upper case on the card.
        for (s32 i = 0; i < 8; i++) mNW_get_image_data(submenu(), i)->name[0] = static_cast<u8>('a' + i);
        for (s32 i = 0; i < 12; i++) mCO_itemNo_to_data(submenu(), mCO_ITEM_CARD + i)->name[0] = static_cast<u8>('A' + i);
    }
    char own(s32 place) { return static_cast<char>(mNW_get_image_data(submenu(), place)->name[0]); }
    char card(s32 place) { return static_cast<char>(mCO_itemNo_to_data(submenu(), mCO_ITEM_CARD + place)->name[0]); }
};

// X marks own and card designs; the exchange command on a marked design
// pairs the lowest marks of each side (the side with more loses its
// highest) and swaps the pairs one after the other: both images fly past
// each other with their slots hidden, then the designs change places with
// sound 1094.
TEST_F(CardFolderHand, MarkedDesignsAreExchangedInPairs) {
    Cporiginal_Overlay* co = open_designs();
    ASSERT_NE(co, nullptr);
    Needlework_Overlay* nw = ovl()->needlework_ovl;
    Tag_Overlay* tag = ovl()->tag_ovl;
    name_designs();
    // Places 0, 2 and 5 give 1 + 4 + 32 = 0x25, and card places 1 and 4 give 2 + 16 = 0x12. The
    // uneven counts are needed to show which mark is dropped.
    for (s32 place : {0, 2, 5}) press_on(mTG_TABLE_CPORIGINAL_NW, place, BUTTON_X);
    for (s32 place : {1, 4}) press_on(mTG_TABLE_CPORIGINAL, place, BUTTON_X);
    EXPECT_EQ(nw->mark_bits, 0x25);
    EXPECT_EQ(co->marks, 0x12);
    EXPECT_EQ(sounds(1118), 5);
    press_on(mTG_TABLE_CPORIGINAL, 4, BUTTON_X);
    EXPECT_EQ(co->marks, 0x02) << "X again clears the mark";
    press_on(mTG_TABLE_CPORIGINAL, 4, BUTTON_X);
    // A on a marked design: the exchange command, then A on it.
    press_on(mTG_TABLE_CPORIGINAL, 1, BUTTON_A);
    ASSERT_EQ(tag->sel_tag, 1);
    EXPECT_EQ(tag->tags[1].kind, 69);
    rec().sounds.clear();
    frame(BUTTON_A);
    // State 1 picks the next pair and state 2 flies it. From here on the work runs from the two
    // masks, and the marks on the windows are cleared at once.
    EXPECT_EQ(tag->orig_state, 1);
    EXPECT_EQ(tag->orig_mask_nw, 0x05) << "the third own mark is dropped";
    EXPECT_EQ(tag->orig_mask_co, 0x12);
    EXPECT_EQ(nw->mark_bits, 0);
    EXPECT_EQ(co->marks, 0);
    std::vector<std::pair<s32, s32>> pairs;
    bool hidden_in_flight = true, drawn_between = false;
    // The limit turns an exchange that never finishes into a failed check on the state below
    // instead of an endless loop.
    for (s32 i = 0; i < 200 && tag->orig_state != 0; i++) {
        const s32 state_before = tag->orig_state;
        frame();
        if (tag->orig_state == 2) {
            const std::pair<s32, s32> p{tag->orig_path.slot[0], tag->orig_path.slot[1]};
            // A pair stays in flight for many frames, so it is noted once, when it differs from
            // the last one noted.
            if (pairs.empty() || pairs.back() != p) pairs.push_back(p);
            if (state_before == 1) {
                // The pair just chosen: both images stand where they start.
                for (s32 side = 0; side < 2; side++) {
                    EXPECT_EQ(tag->orig_fly[side].x, tag->orig_path.start[side][0]) << "side " << side;
                    EXPECT_EQ(tag->orig_fly[side].y, tag->orig_path.start[side][1]) << "side " << side;
                }
            }
            // Collected over every frame of flight: a single frame in which either slot shows its
            // design again makes the result false for good.
            hidden_in_flight = hidden_in_flight && mNW_check_hide_flg(submenu(), p.first) &&
                               mCO_check_hide_flg(submenu(), 0, p.second);
            EXPECT_EQ(static_cast<u16>(tag->orig_fly[0].image), mSM_ITEM_OWN_DESIGN + p.first);
            EXPECT_EQ(static_cast<u16>(tag->orig_fly[1].image), mSM_ITEM_CARD_DESIGN + p.second);
            const f32 x0 = tag->orig_path.start[0][0], x1 = tag->orig_path.end[0][0];
            // One frame strictly between both ends is enough, but it rules out an image that jumps
            // from start to end. The minimum and maximum allow for flight in either direction.
            drawn_between = drawn_between || (tag->orig_fly[0].x > std::min(x0, x1) && tag->orig_fly[0].x < std::max(x0, x1));
        }
    }
    EXPECT_EQ(tag->orig_state, 0);
    EXPECT_EQ(pairs, (std::vector<std::pair<s32, s32>>{{0, 1}, {2, 4}}));
    EXPECT_TRUE(hidden_in_flight);
    EXPECT_TRUE(drawn_between);
    EXPECT_EQ(sounds(1094), 2);
    // Own place 0 held a and card place 1 held B; own place 2 held c and card place 4 held E.
    // After both swaps the own places read B and E, the card places a and c, and f stays because
    // its mark was dropped.
    EXPECT_EQ(std::string({own(0), own(2), own(5), card(1), card(4)}), "BEfac");
    EXPECT_EQ(tag->orig_fly[0].image, 0);
    EXPECT_FALSE(mNW_check_hide_flg(submenu(), 0));
    EXPECT_FALSE(mCO_check_hide_flg(submenu(), 0, 1));
    // A side left without a pair ends the exchange at once.
    tag->orig_mask_nw = 1u << 2;
    tag->orig_mask_co = 0;
    // The state is set by hand to start at the choice of a pair with one side already empty, a
    // position the command itself refuses to create.
    tag->orig_state = 1;
    frame();
    EXPECT_EQ(tag->orig_state, 0);
    EXPECT_EQ(own(2), 'E') << "nothing swapped";
    // With no card design marked the command refuses.
    press_on(mTG_TABLE_CPORIGINAL_NW, 3, BUTTON_X);
    // The exchange left no marks, so this own design is the single one marked. That is enough for
    // the exchange command to be offered; the refusal comes when it is chosen, and it clears the
    // mark as well.
    press_on(mTG_TABLE_CPORIGINAL_NW, 3, BUTTON_A);
    ASSERT_EQ(tag->tags[1].kind, 69);
    rec().sounds.clear();
    frame(BUTTON_A);
    EXPECT_EQ(sounds(4106), 1);
    EXPECT_EQ(tag->orig_state, 0);
    EXPECT_EQ(nw->mark_bits, 0);
}

// The grab takes a design's image into the hand and hides the design it
// holds; a card design belongs to the folder in front, and carried back it
// goes home to that folder whatever folder is in front then.
TEST_F(CardFolderHand, AGrabbedDesignIsItsFoldersAndGoesBackThere) {
    Cporiginal_Overlay* co = open_designs();
    ASSERT_NE(co, nullptr);
    Hand_Overlay* hand = ovl()->hand_ovl;
    // Twelve designs make a folder, so 24 is the first of folder 2. Upper case marks folder 0 and
    // lower case folder 2, which makes a design put back into the wrong folder visible.
    for (s32 i = 0; i < 12; i++) {
        mCO_itemNo_to_data(submenu(), mCO_ITEM_CARD + i)->name[0] = static_cast<u8>('A' + i);
        mCO_itemNo_to_data(submenu(), mCO_ITEM_CARD + 24 + i)->name[0] = static_cast<u8>('a' + i);
    }
    press_on(mTG_TABLE_CPORIGINAL_NW, 1, BUTTON_L);
    EXPECT_EQ(hand->item, mSM_ITEM_OWN_DESIGN + 1);
    EXPECT_TRUE(mNW_check_hide_flg(submenu(), 1));
    frame(BUTTON_B);
    for (s32 i = 0; i < 40; i++) frame();
    EXPECT_EQ(hand->item, 0);
    EXPECT_FALSE(mNW_check_hide_flg(submenu(), 1));

    ASSERT_EQ(mCO_change_up_folder(submenu(), 2), 1);
    // Five frames more than the forty of the change, so the new folder is in front and the screen
    // accepts buttons again.
    for (s32 i = 0; i < 45; i++) frame();
    ASSERT_EQ(mCO_top_folder(submenu()), 2);
    press_on(mTG_TABLE_CPORIGINAL, 3, BUTTON_L);
    // The item number holds the folder as well as the place: 2 * 12 + 3 puts it 27 past the first
    // card design. The way home can therefore be found without asking which folder is in front.
    EXPECT_EQ(hand->item, mSM_ITEM_CARD_DESIGN + 2 * 12 + 3);
    EXPECT_EQ(hand->src_page, 2);
    EXPECT_TRUE(mCO_check_hide_flg(submenu(), 2, 3));
    EXPECT_FALSE(mCO_check_hide_flg(submenu(), 0, 3));
    // Folder 0 comes to the front while the hand holds it; B carries it back.
    co->order[0] = 0;
    co->order[2] = 2;
    // The order was written directly, so no folder change is running when the button arrives.
    frame(BUTTON_B);
    for (s32 i = 0; i < 40; i++) frame();
    EXPECT_EQ(hand->item, 0);
    EXPECT_FALSE(mCO_check_hide_flg(submenu(), 2, 3));
    EXPECT_EQ(mCO_itemNo_to_data(submenu(), mCO_ITEM_CARD + 24 + 3)->name[0], 'd');
    EXPECT_EQ(mCO_itemNo_to_data(submenu(), mCO_ITEM_CARD + 3)->name[0], 'D') << "folder 0's design is untouched";
}

// R brings the next folder to the front in both card screens, the cursor
// where it was.
TEST_F(CardFolderHand, ThePageButtonTurnsTheFolders) {
    Cporiginal_Overlay* co = open_designs();
    ASSERT_NE(co, nullptr);
    press_on(mTG_TABLE_CPORIGINAL, 5, 0);
    rec().sounds.clear();
    frame(BUTTON_R);
    EXPECT_EQ(co->folder, 1);
    EXPECT_EQ(co->change_timer, 40);
    EXPECT_EQ(cursor()->table, mTG_TABLE_CPORIGINAL);
    EXPECT_EQ(mTG_get_table_idx(cursor()), 5);
    EXPECT_EQ(sounds(1052), 1);
    // The letter screen is opened in the same bench, so the design screen must have closed
    // completely first.
    run_until_closed(300, BUTTON_B);

    Cpmail_Overlay* cm = open_letters();
    ASSERT_NE(cm, nullptr);
    press_on(mTG_TABLE_CPMAIL, 6, 0);
    frame(BUTTON_R);
    EXPECT_EQ(cm->folder, 1);
    EXPECT_GE(cm->change_timer, 39) << "the change started this frame";
    EXPECT_EQ(mTG_get_table_idx(cursor()), 6);
}

// X marks the open folder's letters that are not to be sent; A on a marked
// one offers the marked exchange. A grabbed letter keeps its folder: carried
// back after the folder changed, it goes home there.
TEST_F(CardFolderHand, FolderLettersMarkAndALetterGoesBackToItsFolder) {
    letters_.folder[0][5].type = 2;
    // This value makes the letter recognisable, in the hand and again after its return. The letter
    // in slot 6 has type 1, the kind still to be sent, which X refuses to mark.
    letters_.folder[0][5].present = 0x2201;
    letters_.folder[0][6].type = 1;
    Cpmail_Overlay* cm = open_letters();
    ASSERT_NE(cm, nullptr);
    press_on(mTG_TABLE_CPMAIL, 5, BUTTON_X);
    EXPECT_EQ(cm->marks, 1u << 5);
    rec().sounds.clear();
    press_on(mTG_TABLE_CPMAIL, 6, BUTTON_X);
    EXPECT_EQ(cm->marks, 1u << 5) << "a letter to send is not marked";
    EXPECT_EQ(sounds(4106), 1);
    press_on(mTG_TABLE_CPMAIL, 5, BUTTON_A);
    EXPECT_EQ(ovl()->tag_ovl->tags[1].kind, 47);
    frame(BUTTON_B);
    for (s32 i = 0; i < 20; i++) frame();
    // The grab clears the marks and takes the whole letter.
    press_on(mTG_TABLE_CPMAIL, 5, BUTTON_L);
    Hand_Overlay* hand = ovl()->hand_ovl;
    EXPECT_EQ(hand->mail.present, 0x2201);
    EXPECT_EQ(hand->src_page, 0);
    EXPECT_EQ(cm->marks, 0u);
    // Unlike a design, which stays in its slot and is merely hidden, a letter leaves the folder:
    // until it is put down, the hand has the only copy.
    EXPECT_EQ(letters_.folder[0][5].type, mMl_TYPE_FREE);
    cm->folder = 3;
    cm->order[0] = 3;
    cm->order[3] = 0;
    frame(BUTTON_B);
    for (s32 i = 0; i < 40; i++) frame();
    EXPECT_EQ(hand->mail.type, mMl_TYPE_FREE);
    EXPECT_EQ(letters_.folder[0][5].present, 0x2201) << "back in its own folder";
    // Slot 5 of the folder now in front is free too, so a return that used the front folder would
    // succeed there unnoticed without this check.
    EXPECT_EQ(letters_.folder[3][5].type, mMl_TYPE_FREE);
}

// Touches move the cursor in the card screens under the slot rules: the
// tables of the screen in their bounds, the title only with an empty hand.
TEST_F(CardFolderHand, TouchesFollowEachCardScreensSlots) {
    struct Case {
        const char* what;
        s32 table, col, row;
        bool holding;
        s32 moved;
    };
    const Case designs[] = {
        {"an own design", mTG_TABLE_CPORIGINAL_NW, 1, 3, false, 1},
        {"past the own designs", mTG_TABLE_CPORIGINAL_NW, 2, 0, false, 0},
        {"a card design", mTG_TABLE_CPORIGINAL, 2, 3, false, 1},
        {"below the card designs", mTG_TABLE_CPORIGINAL, 0, 4, false, 0},
        {"the last tab", mTG_TABLE_CPORIGINAL_WC, 0, 7, false, 1},
        {"the title", mTG_TABLE_CPORIGINAL_TI, 0, 0, false, 1},
        {"the title with a design held", mTG_TABLE_CPORIGINAL_TI, 0, 0, true, 0},
        {"another screen's table", mTG_TABLE_CPMAIL, 0, 0, false, 0},
    };
    ASSERT_NE(open_designs(), nullptr);
    for (const Case& c : designs) {
        press_on(mTG_TABLE_CPORIGINAL, 0, 0);
        // Set after the frames that place the cursor, so no frame runs with this made-up item in
        // the hand.
        ovl()->hand_ovl->item = c.holding ? 0xFE26 : 0;
        mTG_PC_touch_cursor(c.table, c.col, c.row);
        EXPECT_EQ(mTG_pc_touch_move(submenu(), &ovl()->menu_info[mSM_OVL_CPORIGINAL], cursor()), c.moved) << c.what;
        // The noted touch is used up whether the cursor moved or not, so a refused touch cannot
        // take effect in a later frame.
        EXPECT_EQ(mTG_pc_touch_table, -1) << c.what;
    }
    // With something held, B carries it back, so the hand is emptied before the presses that are
    // meant to close the screen.
    ovl()->hand_ovl->item = 0;
    run_until_closed(300, BUTTON_B);
    const Case letters[] = {
        {"a folder letter", mTG_TABLE_CPMAIL, 3, 4, false, 1},
        {"past the folder", mTG_TABLE_CPMAIL, 4, 0, false, 0},
        {"a tab", mTG_TABLE_CPMAIL_WC, 0, 7, false, 1},
        {"the title", mTG_TABLE_CPMAIL_TI, 0, 0, false, 1},
        {"the title with a letter item held", mTG_TABLE_CPMAIL_TI, 0, 0, true, 0},
        {"her own letters", mTG_TABLE_MAIL, 1, 4, false, 1},
        {"the slot it is on", mTG_TABLE_CPMAIL, 0, 0, false, 0},
    };
    ASSERT_NE(open_letters(), nullptr);
    for (const Case& c : letters) {
        press_on(mTG_TABLE_CPMAIL, 0, 0);
        ovl()->hand_ovl->item = c.holding ? 0x2201 : 0;
        mTG_PC_touch_cursor(c.table, c.col, c.row);
        EXPECT_EQ(mTG_pc_touch_move(submenu(), &ovl()->menu_info[mSM_OVL_CPMAIL], cursor()), c.moved) << c.what;
    }
    ovl()->hand_ovl->item = 0;
}

// ---- the needlework window's room commands ----
struct RoomFake {
    // The answer of the room's search for a place: 0 and above is accepted, -1 means the room has
    // reached its maximum and -2 that there is no place. Each of the two failures has its own
    // warning.
    s32 judge = 0;
    std::vector<u16> reserved;
    std::vector<std::pair<s32, s32>> walls, floors;
    // What the fake room returns as the paper or carpet taken off. It is the same in all cases, so
    // whether it reaches a pocket is decided by the code under test.
    u16 back = 0x2705;
};
// The clips hold plain function pointers, which carry no state of their own, so the fakes reach
// the running test through this pointer. It must be set before any of them is called.
RoomFake* s_room = nullptr;

// The output parameters are left as the caller set them, since the fake reservation ignores the
// position anyway.
s32 fake_judge(Game_play*, u16, s32*, s32*, u16*, s32*, s32*) { return s_room->judge; }
s32 fake_reserve(Game_play*, u16 index, s32, s32, s32, u16, s32, s32) {
    s_room->reserved.push_back(index);
    return 1;
}
u16 fake_wall(s32 index, s32 turned) {
    s_room->walls.emplace_back(index, turned);
    return s_room->back;
}
u16 fake_floor(s32 index, s32 turned) {
    s_room->floors.emplace_back(index, turned);
    return s_room->back;
}

class DesignRoomCommands : public FolderMoves {
protected:
    void SetUp() override {
        // The base has to run first because it opens the bench; the clips and the save values are
        // put in afterwards.
        FolderMoves::SetUp();
        s_room = &room_;
        room_clip_.judge_breed_new_furniture = fake_judge;
        room_clip_.reserve_furniture = fake_reserve;
        indoor_clip_.wall_idx2change_wall = fake_wall;
        indoor_clip_.floor_idx2change_floor = fake_floor;
        CLIP(aMR_CLIP_SLOT) = &room_clip_;
        CLIP(aMI_CLIP_SLOT) = &indoor_clip_;
        // The island cottage: its room's wallpaper and carpet are in the
        // island's record.
        Save_Set(scene_no, 47);
        common_data.island_home = &island_;
    }
    // The pointers to this fixture's members go first. The base then clears both clip slots and
    // closes the bench.
    void TearDown() override {
        common_data.island_home = nullptr;
        s_room = nullptr;
        FolderMoves::TearDown();
    }
    Menu_info* open_window() {
        mSM_open_submenu(submenu(), mSM_OVL_NEEDLEWORK, 0, 0);
        open_until_play(mSM_OVL_NEEDLEWORK);
        return &ovl()->menu_info[mSM_OVL_NEEDLEWORK];
    }
    // The design in place 1 (image 6) under the cursor, the choice chain at
    // rows `stick` (tags[2]) and `pattern` (tags[3]).
    void point_at_design(s32 stick, s32 pattern) {
        // Place 1 and image 6 differ on purpose: a command that used the place instead of the
        // image would give an index five too low.
        priv()->design_order[1] = 6;
        Tag_Overlay* tag = ovl()->tag_ovl;
        tag->tags[0].table = mTG_TABLE_NEEDLEWORK;
        tag->tags[0].col = 1;
        tag->tags[0].row = 0;
        tag->tags[2].row = stick;
        tag->tags[3].row = pattern;
    }
    RoomFake room_;
    My_Room_clip room_clip_{};
    My_Indoor_clip indoor_clip_{};
    Home_info island_{};
};

TEST_F(DesignRoomCommands, MannequinAndUmbrellaStandTakeTheDesignOrWarn) {
    struct Case {
        const char* what;
        bool stand;
        s32 judge;
        s32 warning;  // 0 none
    } cases[] = {
        {"mannequin", false, 3, 0},
        {"umbrella stand", true, 0, 0},
        {"mannequin, the room at its maximum", false, -1, 5},
        {"umbrella stand, no place", true, -2, 6},
    };
    for (const auto& c : cases) {
        // A successful command closes the window, so each case opens a new one and closes whatever
        // is left at its end, warnings included.
        Menu_info* info = open_window();
        point_at_design(0, 0);
        ASSERT_EQ(mNW_get_image_no(submenu(), 1), 6);
        room_.judge = c.judge;
        room_.reserved.clear();
        rec().sounds.clear();
        if (c.stand) {
            mTG_nw_room_put_umbrella_proc(submenu(), info);
        } else {
            mTG_nw_room_put_manekin_proc(submenu(), info);
        }
        if (c.warning != 0) {
            EXPECT_TRUE(warned(c.warning)) << c.what;
            EXPECT_TRUE(room_.reserved.empty()) << c.what;
        } else {
            // The furniture index is a base plus the image number: 746 + 6 = 752 for the mannequin
            // and 882 + 6 = 888 for the umbrella stand.
            EXPECT_EQ(room_.reserved, std::vector<u16>{static_cast<u16>((c.stand ? 882 : 746) + 6)}) << c.what;
            EXPECT_EQ(info->next_proc_status, mSM_OVL_PROC_END) << c.what << ": the window closes";
            EXPECT_TRUE(rec().sounds.empty()) << c.what << ": without a sound";
        }
        run_until_closed(200, BUTTON_B);
    }
    CLIP(aMR_CLIP_SLOT) = nullptr;
    Menu_info* info = open_window();
    point_at_design(0, 0);
    mTG_nw_room_put_manekin_proc(submenu(), info);
    EXPECT_TRUE(warned(5)) << "no room manager: no room for it";
}

TEST_F(DesignRoomCommands, WallpaperAndCarpetNormalOrTurned) {
    struct Case {
        const char* what;
        // Row 2 of the first choice is wallpaper and row 3 carpet; row 1 of the second choice
        // turns the pattern.
        s32 stick, pattern;
        // What is on the wall and floor before the command. A bought one, such as 12 or 3, goes
        // back to the pockets and needs a free one. An own design, such as 75 or 92, is not given
        // back, so full pockets do not stand in its way. The surface being changed is the one that
        // counts.
        u8 room_wall, room_carpet;
        bool full;
        bool wall;
        s32 turned;
        u16 pocket_after;  // of the first free pocket (slot 0), 0xFFFF refused
    } cases[] = {
        {"wallpaper over a bought one", 2, 0, 12, 3, false, true, 0, 0x2705},
        {"turned wallpaper", 2, 1, 12, 3, false, true, 1, 0x2705},
        {"turned carpet over an own design carpet", 3, 1, 12, 92, true, false, 1, 0x2200},
        {"carpet over a bought one, full pockets", 3, 0, 12, 3, true, false, 0, 0xFFFF},
        {"wallpaper over an own design, full pockets", 2, 0, 75, 3, true, true, 0, 0x2200},
        {"carpet over a bought one", 3, 0, 12, 3, false, false, 0, 0x2705},
    };
    for (const auto& c : cases) {
        Menu_info* info = open_window();
        point_at_design(c.stick, c.pattern);
        island_.island.cottage.room.wallpaper = c.room_wall;
        island_.island.cottage.room.carpet = c.room_carpet;
        for (s32 i = 0; i < mPr_POCKETS_NUM; i++) priv()->pockets[i] = c.full ? 0x2200 : 0;
        // A condition is planted on the pocket that will receive the old paper, to show that
        // storing the item leaves it alone.
        priv()->pocket_cond[0] = 0x10;
        room_.walls.clear();
        room_.floors.clear();
        mTG_nw_stk_pat_proc(submenu(), info);
        if (c.pocket_after == 0xFFFF) {
            EXPECT_TRUE(warned(14)) << c.what;
            // The refusal has to come before the room is touched; otherwise the old paper would be
            // off the wall with nowhere to go.
            EXPECT_TRUE(room_.walls.empty() && room_.floors.empty()) << c.what;
        } else {
            const auto& calls = c.wall ? room_.walls : room_.floors;
            // Image 6 becomes 74 + 6 = 80 as wallpaper and 90 + 6 = 96 as carpet. Comparing the
            // whole list also shows that the room was changed exactly once.
            const std::vector<std::pair<s32, s32>> want{{(c.wall ? 74 : 90) + 6, c.turned}};
            EXPECT_EQ(calls, want) << c.what;
            EXPECT_EQ(priv()->pockets[0], c.pocket_after) << c.what;
            EXPECT_EQ(priv()->pocket_cond[0], 0x10) << c.what << ": the condition stays";
            EXPECT_EQ(info->next_proc_status, mSM_OVL_PROC_END) << c.what;
        }
        run_until_closed(200, BUTTON_B);
    }
}

}  // namespace
