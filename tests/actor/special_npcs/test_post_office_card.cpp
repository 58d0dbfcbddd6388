// The post office clerk's card service on host-folder cards: the result
// codes and where each leads, the file choice, loading a new file, saving
// with a fault forced into the letters file, and the window hold and the
// shutter lock let go at every decision.
#include "card_fixture.h"

#include "actor/special_npcs/ac_post_office_clerk.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "message/m_msg.h"
#include "save/m_card_keep.h"
#include "submenu/m_cpmail_ovl.h"
#include "pi_test.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// {result, message, next state}; message 0: the step goes on.
struct Row {
    s32 result, msg, next;
};

// The expected decision comes from the row's message. {25, 0, 0} expects 0 and returns before
// looking at the outcome, while {4, 9144, 27} expects 1 and compares both fields. The result code
// goes into the failure text so that the failing row can be found.
void expect_row(const char* what, const Row& r, s32 decided, const aPG_card_outcome& o) {
    EXPECT_EQ(decided, r.msg != 0 ? 1 : 0) << what << " " << r.result;
    if (r.msg == 0) return;
    EXPECT_EQ(o.msg_no, r.msg) << what << " " << r.result;
    EXPECT_EQ(o.next_state, r.next) << what << " " << r.result;
}

TEST(PostCardResults, EveryResultCodeLeadsToItsMessage) {
    // Usable flags for slots A and B. 1 counts as usable, while 255 and 0 both count as not
    // usable, so a plain nonzero test would wrongly take slot A in only_b.
    const u8 both[2] = {1, 1}, only_b[2] = {255, 1}, none[2] = {255, 0};
    // One code can lead to different places in the three tables. 5 gives 9144 and state 27 here,
    // but 9140 and state 1 after a load or a save.
    const Row slot[] = {{25, 0, 0},    {13, 9130, 1}, {23, 9130, 1}, {12, 9134, 1}, {22, 9134, 1},
                        {11, 9136, 1}, {21, 9138, 1}, {4, 9144, 27}, {5, 9144, 27}, {6, 9140, 1},
                        {2, 9142, 1},  {3, 9140, 1},  {32, 9140, 1}, {-1, 9140, 1}};
    for (const Row& r : slot) {
        // Zeroed for each row, so a function that reports a decision without filling in the
        // outcome fails instead of passing on the previous row's values.
        aPG_card_outcome o = {0, 0};
        const s32 decided = aPG_slot_check_outcome(r.result, both, &o);
        expect_row("slot", r, decided, o);
    }
    // Result 0 stays out of the table because its outcome depends on the usable flags: two usable
    // slots lead to the slot question, one goes straight to the file choice, and none ends the
    // talk.
    aPG_card_outcome out;
    ASSERT_EQ(aPG_slot_check_outcome(0, both, &out), 1);
    EXPECT_EQ(out.msg_no, 7129);
    EXPECT_EQ(out.next_state, aPG_CARD_SLOT);
    ASSERT_EQ(aPG_slot_check_outcome(0, only_b, &out), 1);
    EXPECT_EQ(out.msg_no, 7131);
    EXPECT_EQ(out.next_state, aPG_CARD_FILE);
    ASSERT_EQ(aPG_slot_check_outcome(0, none, &out), 1);
    EXPECT_EQ(out.msg_no, 9138);
    EXPECT_EQ(out.next_state, aPG_TALK_END);

    const Row load[] = {{25, 0, 0},    {0, 7133, 23}, {22, 9154, 1}, {2, 9142, 1},  {4, 9144, 27},
                        {6, 9140, 1},  {5, 9140, 1},  {11, 9140, 1}, {12, 9140, 1}, {13, 9140, 1},
                        {21, 9140, 1}, {23, 9140, 1}};
    for (const Row& r : load) {
        aPG_card_outcome o = {0, 0};
        const s32 decided = aPG_load_outcome(r.result, &o);
        expect_row("load", r, decided, o);
    }
    const Row save[] = {{25, 0, 0},   {0, 7135, 17}, {22, 9154, 1}, {11, 9136, 1}, {12, 9134, 1}, {3, 9142, 1},
                        {4, 9144, 27}, {21, 9138, 1}, {2, 9142, 1},  {6, 9140, 1},  {32, 9158, 1}, {5, 9140, 1},
                        {13, 9140, 1}, {23, 9140, 1}};
    for (const Row& r : save) {
        aPG_card_outcome o = {0, 0};
        const s32 decided = aPG_save_outcome(r.result, &o);
        expect_row("save", r, decided, o);
    }
    // Here 1 and -1 decide. 0 means the step goes on, unlike in the load and save tables, where 0
    // is the finished result.
    const Row format[] = {{1, 9150, 18}, {-1, 9152, 1}, {0, 0, 0}, {25, 0, 0}, {2, 0, 0}};
    for (const Row& r : format) {
        aPG_card_outcome o = {0, 0};
        const s32 decided = aPG_format_outcome(r.result, &o);
        expect_row("format", r, decided, o);
    }
}

// A clerk record outside the engine: the card states run on it directly.
class PostCard : public testing::Test {
protected:
    void SetUp() override {
        card_fixture::fresh_town(arena_, sizeof arena_);
        card_fixture::town_with_player(card_fixture::player(0));
        faults_.before = before;
        pc_card_set_faults(&faults_);
        play_ = std::make_unique<Game_play>();
        // The record is raw memory that no constructor has run on. It starts as zeros, and the
        // fields the card states depend on are then filled in by hand.
        std::memset(clerk_, 0, sizeof clerk_);
        c()->npc.actor.fg_name = aPG_DAY_NPC_ID;
        c()->setup_action = aPG_setupAction;
        c()->letter_buffer = buffer_;
        g_fault_letters = false;
    }
    // The fault flag is static and outlives the fixture, so it is cleared before the town is
    // closed. The message is forced off because a state may leave one showing.
    void TearDown() override {
        g_fault_letters = false;
        mMsg_request_main_forceoff();
        card_fixture::end_town();
    }
    // Fails a card write with -5 when the flag is set and the file name starts with the 16
    // characters up to "_LT", so whichever letters file is written fails while other files still
    // go through. Returning 1 lets the call proceed. The name is tested for null before it is
    // compared.
    static s32 before(const char* call, s32, const char* name, void*) {
        if (g_fault_letters && std::strcmp(call, "CARDWrite") == 0 && name != nullptr &&
            std::strncmp(name, "PellavineIvra_LT", 16) == 0)
            return -5;
        return 1;
    }
    Npc_Post_Girl* c() { return reinterpret_cast<Npc_Post_Girl*>(clerk_); }
    Actor* a() { return &c()->npc.actor; }
    Game_play* p() { return play_.get(); }
    // Runs the state's process until it leaves the state.
    s32 run_state(s32 state, s32 limit = 400) {
        aPG_setupAction(a(), p(), state);
        for (s32 i = 0; i < limit && c()->talk_action == state; i++) c()->talk_process(a(), p());
        return c()->talk_action;
    }
    s32 check_slot() {
        // 25 means still working. Starting from it guarantees a first call, and a check that never
        // finishes returns 25, which the caller's assertion on 0 rejects.
        s32 r = 25;
        for (s32 i = 0; i < 400 && r == 25; i++) r = aPG_check_slot(c());
        return r;
    }
    // Drives the background save to its result. File 5 asks for a new file, and the lower numbers
    // name an existing one.
    s32 save_letters(const Bytes& rec, s32 slot, s32 file) {
        s32 r = 25;
        for (s32 i = 0; i < 400 && r == 25; i++) r = mCD_SavePostOffice_bg(rec.data(), slot, file);
        return r;
    }
    Bytes file(const std::string& name) { return pi_test::read_file("save/card_a/" + name); }
    bool released() {
        return p()->submenu.shutter_lock_label == 0 && mMsg_Get_base_window_p()->lock_continue == 0;
    }

    static inline bool g_fault_letters = false;
    pi_test::ScratchDir dir_;
    PcCardFaults faults_{};
    std::unique_ptr<Game_play> play_;
    // 5400 bytes is the class size in the clerk's profile, so the whole record fits.
    alignas(32) u8 clerk_[5400];
    alignas(32) u8 buffer_[aPG_LETTER_BUFFER_SIZE];
    // Static, so the tests share one 2 MiB block and the fixture object does not carry it.
    alignas(32) static inline u8 arena_[2 * 1024 * 1024];
};

// Entries 0 to 4 stand for files and 5 for a new one. The list packs the offered entries to the
// front and fills the rest with 255.
TEST_F(PostCard, TheFileChoiceListsFilesThenNewThenQuit) {
    ASSERT_EQ(card_fixture::save_home(), 0);
    Bytes rec(mCD_LETTER_RECORD_SIZE, 0x21);
    u8 ok[2], fa[6], fb[6];
    for (s32 i = 0; i < 4; i++) {
        // The first call has to answer 25, as it starts a new check, and the loop then carries it
        // to 0. A finished check comes before each save to entry 5.
        ASSERT_EQ(mCD_LET_GetSpaceSlot_check_light_main_bg(ok, fa, fb), 25);
        s32 r = 25;
        for (s32 k = 0; k < 400 && r == 25; k++) r = mCD_LET_GetSpaceSlot_check_light_main_bg(ok, fa, fb);
        ASSERT_EQ(r, 0);
        ASSERT_EQ(save_letters(rec, 0, 5), 0) << i;
    }
    // Taking away the third of four files leaves the flags 1, 1, 0, 1, 0 and 1 for room, which
    // become the choices 0, 1, 3, 5.
    std::remove("save/card_a/PellavineIvra_LT2");
    struct Case {
        const char* what;
        std::vector<u8> a_files;  // empty: from the card
        std::vector<u8> index;
    } cases[] = {
        {"files 1, 2 and 4 on the card", {}, {0, 1, 3, 5, 255, 255}},
        {"all five: no new file", {1, 1, 1, 1, 1, 1}, {0, 1, 2, 3, 4, 255}},
        {"four and room", {1, 1, 0, 1, 1, 1}, {0, 1, 3, 4, 5, 255}},
        {"none and room", {0, 0, 0, 0, 0, 1}, {5, 255, 255, 255, 255, 255}},
        {"none, no room", {0, 0, 0, 0, 0, 0}, {255, 255, 255, 255, 255, 255}},
    };
    // An empty flag list reads the flags from the card. The other cases write them directly, which
    // reaches combinations such as five files with the room flag still set, where entry 5 must be
    // left out.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        if (k.a_files.empty()) {
            ASSERT_EQ(check_slot(), 0);
            EXPECT_EQ(c()->slot_usable[0], 1);
            EXPECT_EQ(Bytes(c()->slot_a_files, c()->slot_a_files + 6), (Bytes{1, 1, 0, 1, 0, 1}));
        } else {
            std::memcpy(c()->slot_a_files, k.a_files.data(), 6);
        }
        aPG_card_decide_slot(c(), 0);
        EXPECT_EQ(c()->card_slot, 0);
        EXPECT_EQ(Bytes(c()->file_choice_index, c()->file_choice_index + 6), Bytes(k.index.begin(), k.index.end()));
    }
    // Slot B's own list.
    std::memcpy(c()->slot_b_files, "\0\1\0\0\0\0", 6);
    // Slot A's flags are all zero after the last case, so a first entry of 1 can come only from
    // slot B's list.
    aPG_card_decide_slot(c(), 1);
    EXPECT_EQ(c()->card_slot, 1);
    EXPECT_EQ(c()->file_choice_index[0], 1);
    EXPECT_EQ(c()->file_choice_index[1], 255);
}

TEST_F(PostCard, ANewFileLoadsAsEightEmptyFoldersAndEveryDecisionLetsGo) {
    ASSERT_EQ(card_fixture::save_home(), 0);
    // A nonzero filler, so the blank names and free letters checked below must have been written
    // by the load.
    std::memset(buffer_, 0x55, sizeof buffer_);
    c()->card_slot = 0;
    c()->card_file = 5;
    // Held as the file choice holds them.
    mMsg_Set_LockContinue(mMsg_Get_base_window_p());
    aPG_ban_shutter(aPG_DAY_NPC_ID, p());
    ASSERT_EQ(p()->submenu.shutter_lock_label, aPG_DAY_NPC_ID);
    EXPECT_EQ(run_state(aPG_CARD_LOAD), aPG_CARD_CLOSE);
    EXPECT_TRUE(released());
    EXPECT_EQ(c()->last_msg_no, 7133);
    EXPECT_EQ(c()->card_error_slot, 0);
    const mCD_letter_save* rec = reinterpret_cast<const mCD_letter_save*>(buffer_);
    for (s32 f = 0; f < mCM_FOLDER_NUM; f++) {
        for (s32 i = 0; i < mCM_FOLDER_NAME_LEN; i++) EXPECT_EQ(rec->folder_name[f][i], ' ');
        for (s32 m = 0; m < mCM_FOLDER_MAIL_NUM; m++) EXPECT_EQ(rec->folder[f][m].type, mMl_TYPE_FREE) << f << " " << m;
    }
    // No buffer: the other-fault line, nothing loaded, nothing held.
    c()->letter_buffer = nullptr;
    // Both holds are taken again because the first load let them go; otherwise the final check
    // would pass without any release.
    mMsg_Set_LockContinue(mMsg_Get_base_window_p());
    aPG_ban_shutter(aPG_DAY_NPC_ID, p());
    EXPECT_EQ(run_state(aPG_CARD_LOAD), aPG_TALK_END);
    EXPECT_EQ(c()->last_msg_no, 9140);
    EXPECT_TRUE(released());
}

TEST_F(PostCard, AFailedSaveGivesTheCarriedLettersBack) {
    ASSERT_EQ(card_fixture::save_home(), 0);
    Private_info& me = *common_data.now_private;
    Bytes rec(mCD_LETTER_RECORD_SIZE, 0x21);
    rec[0] = rec[1] = rec[2] = rec[3] = 0;
    u8 ok[2], fa[6], fb[6];
    s32 r = 25;
    for (s32 k = 0; k < 400 && r == 25; k++) r = mCD_LET_GetSpaceSlot_check_light_main_bg(ok, fa, fb);
    ASSERT_EQ(r, 0);
    ASSERT_EQ(save_letters(rec, 0, 5), 0);
    ASSERT_EQ(mCD_LoadLetter(0, 0, buffer_), 0);
    const Bytes letters_before = file("PellavineIvra_LT0");
    for (s32 i = 0; i < MAIL_BOX_NUM; i++) {
        mMl_clear_mail(&me.mailbox[i]);
        me.mailbox[i].type = 0;
        // A different first letter in each body makes a lost or misplaced letter show up in the
        // comparison.
        me.mailbox[i].body[0] = (u8)('a' + i);
    }
    // The letter screen: its backup, then the player moves letters away.
    c()->card_slot = 0;
    c()->card_file = 0;
    // Entering the menu state takes the backup, so this has to come before any letter is cleared.
    aPG_setupAction(a(), p(), aPG_CARD_MENU);
    EXPECT_EQ(std::memcmp(c()->letter_backup, me.mailbox, sizeof c()->letter_backup), 0);
    Mail carried[MAIL_BOX_NUM];
    std::memcpy(carried, me.mailbox, sizeof carried);
    for (s32 i = 0; i < 4; i++) mMl_clear_mail(&me.mailbox[i]);
    // Makes the loaded record differ from the file. Without a change, finding the same file after
    // the failed save would prove nothing.
    buffer_[200] ^= 0x5A;

    struct Case {
        bool fault;
        s32 msg, after;
        bool letters_back;
    } cases[] = {{true, 9142, aPG_TALK_END, true}, {false, 7135, aPG_CARD_BACK, false}};
    // The failing save runs first and restores the letters. The four are then cleared again, so
    // the successful save starts from the same position and must leave them gone.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.fault);
        g_fault_letters = k.fault;
        p()->submenu.shutter_lock_label = 0;
        // The save ends by opening the message window, so the state that follows the message is
        // read from after_window_action instead.
        EXPECT_EQ(run_state(aPG_CARD_SAVE, 600), aPG_WIN_OPEN);
        EXPECT_EQ(c()->after_window_action, k.after);
        EXPECT_EQ(c()->last_msg_no, k.msg);
        EXPECT_TRUE(released());
        EXPECT_EQ(std::memcmp(carried, me.mailbox, sizeof carried) == 0, k.letters_back);
        if (k.fault) {
            EXPECT_EQ(file("PellavineIvra_LT0"), letters_before) << "the folders on the card are as they were";
            for (s32 i = 0; i < 4; i++) mMl_clear_mail(&me.mailbox[i]);
        }
    }
}

}  // namespace
