// The town-tune board's control actor: where the player must stand, the
// score's link request, the talk's choices at its order points, and the
// link steps with no handheld (the PC's) and with a scripted one: a tune card
// read sets the tune and releases its song, the card reader's application
// sent leads back to the question.
#include "actor_fixture.h"
#include "fake_handheld.h"
#include "actor/controls/ac_mscore_control.h"
#include "camera_events/m_demo.h"
#include "frame/m_common_data.h"
#include "links/m_vnthbx.h"
#include "message/m_msg.h"
#include "player_records/m_private.h"
#include "villagers/m_town_tune.h"

#include <cstring>
#include "player_records/m_private_types.h"

using namespace actor_test;

namespace {

// SetUp stores this in the window's main_index. The tests never run the window's own frames, so
// each window field the control reads is set by hand.
constexpr s32 kNormal = 2;

// The accepted facings form an open range around 0x8000: 0x6001 and 0x9FFF pass, while 0x6000 and
// 0xA000, each exactly 0x2000 away, are refused. Both items 14 and 15 count as the board, and
// their neighbours 13 and 16 do not.
TEST(MscoreControlRules, FacingTheBoardWithItsItemAhead) {
    struct Case {
        u16 facing;
        u16 item;
        bool opens;
    } cases[] = {
        {0x8000, 14, true},  {0x8000, 15, true},  {0x9FFF, 14, true}, {0x6001, 15, true},
        {0xA000, 14, false}, {0x6000, 14, false}, {0x0000, 14, false},
        {0x8000, 13, false}, {0x8000, 16, false}, {0x8000, 0, false},
    };
    for (const Case& c : cases) {
        // The cast matters because the accepted range straddles the sign change of a 16-bit angle:
        // 0x6001 becomes 24577 and 0x9FFF becomes -24577.
        EXPECT_EQ(aMSC_faces_board((s16)c.facing, c.item), c.opens) << std::hex << c.facing << " " << c.item;
    }
}

class MscoreControlTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        actor_dlftbls[aMSC_PROFILE_ID].profile = &actor_profile_240;
        std::memset(common_data.save.save.private_info, 0, sizeof(common_data.save.save.private_info));
        // Players 0 and 2 live in the town; 1 and 3 are empty records.
        for (Private_info& p : common_data.save.save.private_info) mPr_ClearPersonalID(&p.personal_id);
        // Names are fixed six-byte fields padded with spaces, so memcpy copies no terminator. The
        // ids come out as 0xF000 and 0xF002, both in land 0x3001.
        for (s32 i : {0, 2}) {
            Personal_id& pid = common_data.save.save.private_info[i].personal_id;
            std::memcpy(pid.player_name, i == 0 ? "ALICE " : "CAROL ", 6);
            std::memcpy(pid.land_name, "FERN  ", 6);
            pid.player_id = (u16)(0xF000 + i);
            pid.land_id = 0x3001;
        }
        common_data.save.save.music_live_offer = 0;
        mDemo_Init(play());
        a_ = reinterpret_cast<MScore_Control_Actor*>(
            Actor_info_make_actor(info(), play(), aMSC_PROFILE_ID, 0, 0, 0, 0, 0, 0, -1, -1, -1, 0, 0, -1, -1));
        w()->main_index = kNormal;
        // The window counts as stopped at its continue point from the start, so choose() alone is
        // enough for the next move to act on an order point.
        w()->at_continue = 1;
        // Starting from -1 lets a test see that the control itself set the follow-up message.
        w()->continue_msg_num = -1;
        w()->lock_continue = 0;
        mVnthbx_InitVar();
        ZUTHbx::create(ZUTHbx::getManager());
    }
    void TearDown() override {
        // These resets use the window and play(), so they come before the base class teardown.
        w()->main_index = 0;
        mDemo_Init(play());
        PlayFixture::TearDown();
    }
    Msg_window* w() { return mMsg_Get_base_window_p(); }
    // One call is one frame of the control alone. The demo system, the window and the handheld
    // advance only when a test moves them itself.
    void move() { actor_profile_240.move(&a_->actor, play()); }
    // The talk's text reaches an order point with this choice made.
    void choose(s32 choice) {
        // Order value 9 of type 4 is the mark the control waits for, and a nonzero value means it
        // has been reached. The control clears it when it accepts the answer, so every further
        // step needs a new choose().
        mDemo_Set_OrderValue(4, 9, 1);
        mChoice_Get_base_window_p()->chose_num = choice;
    }
    // Moves until the state leaves `from`, at most n frames; the frames moved.
    s32 until_leaves(s32 from, s32 n, FakeHandheld* hh = nullptr) {
        // The count includes the move that changes the state, so 1 means it left at once. It is
        // also 1 when the state was not `from` to begin with, so check the state first where that
        // matters. The handheld gets 16 ms only after a move that stayed.
        for (s32 f = 1; f <= n; f++) {
            move();
            if (a_->state != from) return f;
            if (hh != nullptr) hh->advance_ms(16);
        }
        // Running out of frames gives -1, which fails the callers' ASSERT_GE against 1.
        return -1;
    }
    MScore_Control_Actor* a_ = nullptr;
};

TEST_F(MscoreControlTest, StartsWaitingAndWithoutAPlayerStays) {
    EXPECT_EQ(a_->state, aMSC_MENU_OPEN_WAIT);
    move();
    EXPECT_EQ(a_->state, aMSC_MENU_OPEN_WAIT);
    EXPECT_EQ(play()->submenu.menu_kind, 0);
}

// The score counts as closed only when menu_kind and open_flag are both zero. Then hand_over_kind
// decides: 15 is the link request and leads to the talk, while another value, here 7, goes back to
// waiting for the player.
TEST_F(MscoreControlTest, ScoreClosedWithOrWithoutTheLinkRequest) {
    Submenu& sm = play()->submenu;
    aMSC_setupAction(a_, aMSC_MENU_CLOSE_WAIT);
    sm.menu_kind = mSM_OVL_MSCORE;  // asked for, not open yet
    move();
    EXPECT_EQ(a_->state, aMSC_MENU_CLOSE_WAIT);
    sm.menu_kind = 0;
    sm.open_flag = 1;
    sm.hand_over_kind = 15;
    move();
    EXPECT_EQ(a_->state, aMSC_MENU_CLOSE_WAIT);
    sm.open_flag = 0;
    move();
    EXPECT_EQ(a_->state, aMSC_REQUEST_FORCE_TALK);
    // The request is used up when it is taken, so it cannot start a second talk.
    EXPECT_EQ(sm.hand_over_kind, 0);
    aMSC_setupAction(a_, aMSC_MENU_CLOSE_WAIT);
    sm.hand_over_kind = 7;
    move();
    EXPECT_EQ(a_->state, aMSC_MENU_OPEN_WAIT);
}

TEST_F(MscoreControlTest, TheTalkIsAskedForUntilItRuns) {
    // No player here takes the talk: the actor keeps asking.
    aMSC_setupAction(a_, aMSC_REQUEST_FORCE_TALK);
    for (s32 i = 0; i < 3; i++) {
        move();
        mDemo_Main(play());
    }
    EXPECT_EQ(a_->state, aMSC_REQUEST_FORCE_TALK);
}

TEST_F(MscoreControlTest, ChoicesAtTheOrderPoint) {
    struct Case {
        s32 state, choice, next;
        bool order_cleared;
    } cases[] = {
        {aMSC_SELECT_READ_PRG_OR_DATA, 0, aMSC_CHECK_CONNECT_HBY_D_START_WAIT, true},
        {aMSC_SELECT_READ_PRG_OR_DATA, 1, aMSC_CHECK_CONNECT_HBY_P_START_WAIT, true},
        {aMSC_SELECT_READ_PRG_OR_DATA, 2, aMSC_TALK_END_WAIT, true},
        {aMSC_SELECT_READ_DATA_OR_NOT, 0, aMSC_CHECK_CONNECT_HBY_D_START_WAIT, true},
        {aMSC_SELECT_READ_DATA_OR_NOT, 1, aMSC_TALK_END_WAIT, true},
        // An unexpected answer leaves the question waiting, its order point kept.
        {aMSC_SELECT_READ_DATA_OR_NOT, 2, aMSC_SELECT_READ_DATA_OR_NOT, false},
    };
    // Each row makes three moves: without an order point, with one the window has not reached, and
    // with both conditions met. Only the last may change the state.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.state << " choice " << c.choice);
        aMSC_setupAction(a_, c.state);
        mDemo_Set_OrderValue(4, 9, 0);
        move();  // no order point yet
        EXPECT_EQ(a_->state, c.state);
        choose(c.choice);
        w()->at_continue = 0;  // the window has not stopped at it yet
        move();
        EXPECT_EQ(a_->state, c.state);
        w()->at_continue = 1;
        // Cleared just before the deciding move, so the check below sees only what that move did.
        // The flag is set only when the answer ends the talk.
        w()->cancel_normal_continue = 0;
        move();
        EXPECT_EQ(a_->state, c.next);
        EXPECT_EQ(mDemo_Get_OrderValue(4, 9), c.order_cleared ? 0 : 1);
        EXPECT_EQ(w()->cancel_normal_continue, c.next == aMSC_TALK_END_WAIT ? 1 : 0);
    }
}

// Equal minimum and maximum make the frame count exact. Sending waits 60 frames and leaves on the
// 61st move; the 400 passed to until_leaves is only an upper limit.
TEST_F(MscoreControlTest, WithoutAHandheldTheTalkSaysSo) {
    struct Case {
        const char* what;
        s32 start, wait;
        s32 min_frames, max_frames;
    } cases[] = {
        // Reading gives up when the search does, sending after 60 frames.
        {"read a card", aMSC_CHECK_CONNECT_HBY_D_START_WAIT, aMSC_CHECK_CONNECT_HBY_D_END_WAIT, 122, 122},
        {"send the reader", aMSC_CHECK_CONNECT_HBY_P_START_WAIT, aMSC_CHECK_CONNECT_HBY_P_END_WAIT, 61, 61},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        aMSC_setupAction(a_, c.start);
        // The start step waits for an order point too; without this the move below would not reach
        // the waiting state.
        choose(0);
        move();
        ASSERT_EQ(a_->state, c.wait);
        EXPECT_EQ(w()->lock_continue, 1);
        // The label is the actor's address cut to 32 bits, so the expected value is narrowed the
        // same way. It must return to 0 when the link ends, on failure as well as on success.
        EXPECT_EQ(play()->submenu.shutter_lock_label, (s32)(u32)(uintptr_t)a_);
        const s32 frames = until_leaves(c.wait, 400);
        EXPECT_GE(frames, c.min_frames);
        EXPECT_LE(frames, c.max_frames);
        EXPECT_EQ(a_->state, aMSC_TALK_END_WAIT);
        EXPECT_EQ(w()->continue_msg_num, aMSC_MSG_NO_HANDHELD);
        EXPECT_EQ(w()->lock_continue, 0);
        EXPECT_EQ(play()->submenu.shutter_lock_label, 0);
        // No talk runs: back to waiting for the player.
        move();
        EXPECT_EQ(a_->state, aMSC_MENU_OPEN_WAIT);
    }
}

// The song's bit is (song - 1) modulo 16: song 5 gives bit 4, 16 gives bit 15, and 17 wraps round
// to bit 0. Song 255 releases nothing.
TEST_F(MscoreControlTest, ATuneCardSetsTheTuneAndReleasesItsSong) {
    struct Case {
        u8 song;
        u16 bits;
    } cases[] = {{255, 0}, {1, 1u << 0}, {16, 1u << 15}, {17, 1u << 0}, {5, 1u << 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.song));
        // The offer and every player's bits are cleared per case, so a bit from the previous song
        // cannot satisfy the check.
        common_data.save.save.music_live_offer = 0;
        for (Private_info& p : common_data.save.save.private_info) p.music_live_version = 0;
        FakeHandheld hh;
        hh.program = FakeHandheld::kScanla;
        // The card's block holds sixteen notes, then the song number at byte 16; the last three
        // bytes stay zero.
        hh.block.assign(20, 0);
        // Notes stay within 0 to 13. Adding the song number shifts the tune from one case to the
        // next, so a tune left over from the previous case fails: the first note is 3 for song 255
        // and 1 for song 1.
        for (s32 i = 0; i < 16; i++) hh.block[i] = (u8)((i * 5 + c.song) % 14);
        hh.block[16] = c.song;
        aMSC_setupAction(a_, aMSC_CHECK_CONNECT_HBY_D_START_WAIT);
        choose(0);
        move();
        ASSERT_GE(until_leaves(aMSC_CHECK_CONNECT_HBY_D_END_WAIT, 200, &hh), 1);
        ASSERT_EQ(a_->state, aMSC_READ_DATA);
        ASSERT_GE(until_leaves(aMSC_READ_DATA, 400, &hh), 1);
        EXPECT_EQ(a_->state, aMSC_FORCE_MENU_OPEN_WAIT);
        u8 tune[16];
        mMld_GetMelody(tune);
        EXPECT_EQ(std::memcmp(tune, hh.block.data(), 16), 0);
        EXPECT_EQ(common_data.save.save.music_live_offer, c.bits);
        // Only records with a resident get the song; the empty records 1 and 3 must stay
        // untouched.
        EXPECT_EQ(common_data.save.save.private_info[0].music_live_version, c.bits);
        EXPECT_EQ(common_data.save.save.private_info[1].music_live_version, 0);
        EXPECT_EQ(common_data.save.save.private_info[2].music_live_version, c.bits);
        EXPECT_EQ(common_data.save.save.private_info[3].music_live_version, 0);
        EXPECT_EQ(w()->lock_continue, 0);
        EXPECT_EQ(w()->cancel_normal_continue, 1);
        EXPECT_EQ(play()->submenu.shutter_lock_label, 0);
        w()->cancel_normal_continue = 0;
    }
}

TEST_F(MscoreControlTest, AFailedReadSaysSo) {
    FakeHandheld hh;
    hh.greet = false;  // the handheld never greets: the read fails
    // The saved tune is compared whole, so a partly written tune would show as well.
    const u64 before = common_data.save.save.town_tune;
    aMSC_setupAction(a_, aMSC_CHECK_CONNECT_HBY_D_START_WAIT);
    choose(0);
    move();
    ASSERT_GE(until_leaves(aMSC_CHECK_CONNECT_HBY_D_END_WAIT, 200, &hh), 1);
    ASSERT_GE(until_leaves(aMSC_READ_DATA, 400, &hh), 1);
    EXPECT_EQ(a_->state, aMSC_TALK_END_WAIT);
    EXPECT_EQ(w()->continue_msg_num, aMSC_MSG_READ_FAILED);
    EXPECT_EQ(w()->lock_continue, 0);
    EXPECT_EQ(w()->force_next, 1);
    EXPECT_EQ(common_data.save.save.town_tune, before);
}

TEST_F(MscoreControlTest, SendingTheReaderThenAskingAgain) {
    struct Case {
        FakeHandheld::Program program;
        s32 msg, next;
    } cases[] = {
        {FakeHandheld::kNone, aMSC_MSG_SENT, aMSC_SELECT_READ_DATA_OR_NOT},
        // A handheld busy with another program takes no installer.
        {FakeHandheld::kGame, aMSC_MSG_SEND_FAILED, aMSC_TALK_END_WAIT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.msg);
        // A new handheld for each case keeps link progress from one program out of the next.
        FakeHandheld hh;
        hh.program = c.program;
        // Controllers in the other ports answer at once: the search is over
        // within the 60 frames this step waits.
        hh.other_ports = 0x09000000u;
        aMSC_setupAction(a_, aMSC_CHECK_CONNECT_HBY_P_START_WAIT);
        choose(1);
        move();
        ASSERT_GE(until_leaves(aMSC_CHECK_CONNECT_HBY_P_END_WAIT, 61, &hh), 1);
        // Move 61 is also where this step gives up without a handheld, so the frame count alone
        // cannot tell a find from a timeout; the state does.
        ASSERT_EQ(a_->state, aMSC_SEND_PRG);
        ASSERT_GE(until_leaves(aMSC_SEND_PRG, 400, &hh), 1);
        EXPECT_EQ(a_->state, c.next);
        EXPECT_EQ(w()->continue_msg_num, c.msg);
        EXPECT_EQ(w()->lock_continue, 0);
        EXPECT_EQ(play()->submenu.shutter_lock_label, 0);
        // Only a successful send returns to a question. That question offers reading as choice 0,
        // and its answer goes to the start step, not directly to the search.
        if (c.next == aMSC_SELECT_READ_DATA_OR_NOT) {
            // Asked again, choice 0 goes straight to reading.
            choose(0);
            move();
            EXPECT_EQ(a_->state, aMSC_CHECK_CONNECT_HBY_D_START_WAIT);
        }
    }
}

}  // namespace
