// The player's own message demos through whole frames: 42 frames of the
// animation before the message demo is asked for, the message and window of
// each payment kind and golden tool, the fanfare held while the action runs,
// the lock that keeps a payment's or a tool's message open until the
// animation has ended, the failed game's message without a lock, the tool
// bits, the balloon kept in the hand, and the golden axe after 320 frames.
#include "player_rig.h"

#include "camera_events/m_demo.h"
#include "frame/m_common_data.h"
#include "field/m_field_conv.h"
#include "message/m_msg.h"
#include "sound/m_bgm_pscomp.h"

#include <string>
#include "player_records/m_private_types.h"

using namespace player_rig;

namespace {

bool fanfare_on(u16 music) {
    return mBGMPsComp_search_pos_kategorie_bgm_num(&M_bgm.Bgm_pscomp, 0, music, 0, 0) >= 0;
}

class PlayerMessageDemo : public Rig {
protected:
    void SetUp() override {
        Rig::SetUp();
        std::memset(&M_bgm, 0, sizeof(M_bgm));
        common_data.payment_kind = 0;
        player_ = make_player(0);
        for (s32 f = 0; f < 8 && player_->main_index != mPlayer_INDEX_WAIT; f++) frame(player_);
        window_ = mMsg_Get_base_window_p();
        // Another demo's message (the net's catch) may have locked the
        // window and no window ran to release it: the tests read the lock.
        window_->lock_continue = 0;
    }
    void TearDown() override {
        window_->main_index = 0;
        window_->lock_continue = 0;
        common_data.payment_kind = 0;
        common_data.fail_emu_demo_pending = 0;
        Rig::TearDown();
    }
    // A frame of the demo queue, then of the player.
    void step() {
        mDemo_Main(play());
        mDemo_stock_clear();
        frame(player_);
    }
    // Starts `index` and runs it with the message window shown (so that the
    // demo, once begun, stays until the test closes it). Returns the frame in
    // which the demo began.
    s32 until_demo(s32 limit = 200) {
        window_->main_index = 6;
        for (s32 f = 1; f <= limit; f++) {
            step();
            if (mDemo_Check(mDemo_TYPE_REPORT, &player_->actor)) return f;
        }
        return -1;
    }
    // The window closes: the demo ends as the demo system ends it.
    void close_window() {
        window_->main_index = 0;
        mDemo_End(&player_->actor);
    }
    Player_actor* player_ = nullptr;
    Msg_window* window_ = nullptr;
};

TEST_F(PlayerMessageDemo, PaymentMessagesAndFanfares) {
    struct Case {
        u8 kind;
        u8 converted;
        s32 message;
        u16 fanfare;
    } cases[] = {
        {1, 1, 6061, 73}, {1, 0, 6070, 73}, {2, 0, 6071, 74}, {3, 1, 6064, 74}, {4, 0, 6065, 74}, {9, 0, 6065, 74},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        common_data.payment_kind = c.kind;
        priv_->converted = c.converted;
        player_->request_priority = 0;
        ASSERT_TRUE(Player_actor_request_main_complete_payment(play(), 44));
        frame(player_);
        ASSERT_EQ(player_->main_index, mPlayer_INDEX_COMPLETE_PAYMENT);
        EXPECT_EQ(player_->body_anime_index, 128);
        EXPECT_TRUE(fanfare_on(c.fanfare));
        // The first frame and 41 more only show the animation; the 43rd asks
        // for the demo, which begins in the 44th (the 43rd after the first).
        EXPECT_EQ(until_demo(), 43);
        const mDemo_Info* info = mDemo_Get_info();
        EXPECT_EQ(info->msg_num, c.message);
        EXPECT_EQ(info->show_name, 0);
        EXPECT_EQ(info->camera, 5);
        EXPECT_EQ(info->colour[0], 185);
        EXPECT_EQ(info->colour[1], 245);
        EXPECT_EQ(info->colour[2], 80);
        EXPECT_EQ(window_->lock_continue, 1);
        // Through the animation's end the window stays locked, then unlocks.
        s32 frames = 0;
        while (window_->lock_continue && frames < 300) {
            step();
            frames++;
            const cKF_FrameControl& fc = player_->body_skeleton.frame_ctrl;
            if (fc.current < fc.end) { EXPECT_EQ(window_->lock_continue, 1) << "unlocked before the end"; }
        }
        EXPECT_GT(frames, 10);
        EXPECT_EQ(window_->lock_continue, 0);
        EXPECT_GE(player_->body_skeleton.frame_ctrl.current, player_->body_skeleton.frame_ctrl.end - 0.5f);
        for (s32 f = 0; f < 5; f++) step();
        EXPECT_FALSE(player_->request_pending) << "nothing until the message closes";
        EXPECT_EQ(player_->main_index, mPlayer_INDEX_COMPLETE_PAYMENT);
        close_window();
        step();
        step();
        ASSERT_TRUE(player_->request_pending);
        EXPECT_EQ(player_->requested_main_index, mPlayer_INDEX_RETURN_OUTDOOR);
        EXPECT_EQ(player_->request_priority, 45);
        step();
        EXPECT_EQ(common_data.payment_kind, 0);
        EXPECT_FALSE(fanfare_on(c.fanfare));
        for (s32 f = 0; f < 20 && player_->main_index != mPlayer_INDEX_WAIT; f++) step();
    }
}

TEST_F(PlayerMessageDemo, FailedGameHasNoLock) {
    common_data.fail_emu_demo_pending = 1;
    ASSERT_TRUE(Player_actor_request_main_fail_emu(play(), 43));
    frame(player_);
    ASSERT_EQ(player_->main_index, mPlayer_INDEX_FAIL_EMU);
    EXPECT_EQ(player_->body_anime_index, 0);
    EXPECT_EQ(until_demo(), 43);
    const mDemo_Info* info = mDemo_Get_info();
    EXPECT_EQ(info->msg_num, 11114);
    EXPECT_EQ(info->colour[0], 255);
    EXPECT_EQ(info->colour[1], 255);
    EXPECT_EQ(info->colour[2], 20);
    EXPECT_EQ(window_->lock_continue, 0);
    EXPECT_NE(info->camera, 5);
    EXPECT_EQ(common_data.fail_emu_demo_pending, 1) << "cleared only on leaving";
    close_window();
    step();
    step();
    ASSERT_TRUE(player_->request_pending);
    EXPECT_EQ(player_->requested_main_index, mPlayer_INDEX_WAIT);
    step();
    EXPECT_EQ(player_->main_index, mPlayer_INDEX_WAIT);
    EXPECT_EQ(common_data.fail_emu_demo_pending, 0);
}

TEST_F(PlayerMessageDemo, GoldenToolsMessagesFanfaresAndBits) {
    struct Case {
        s32 tool;
        s32 message;
        s32 fanfare;  // -1 none
        u8 bit;
    } cases[] = {
        {0, 12399, 73, 1}, {1, 12397, 75, 2}, {2, 12398, 76, 4}, {3, 12400, 74, 8}, {4, 12400, -1, 0}, {-1, 12400, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        priv_->golden_item = 0;
        std::memset(&M_bgm, 0, sizeof(M_bgm));
        player_->request_priority = 0;
        ASSERT_TRUE(Player_actor_request_main_demo_get_golden_item_all(play(), c.tool, 34));
        frame(player_);
        ASSERT_EQ(player_->main_index, mPlayer_INDEX_DEMO_GET_GOLDEN_ITEM);
        EXPECT_EQ(player_->body_anime_index, 128);
        EXPECT_EQ(player_->part_table_index, 3);
        if (c.fanfare >= 0) { EXPECT_TRUE(fanfare_on(static_cast<u16>(c.fanfare))); }
        EXPECT_EQ(M_bgm.Bgm_pscomp.ps_num, c.fanfare >= 0 ? 1 : 0);
        EXPECT_EQ(until_demo(), 43);
        EXPECT_EQ(mDemo_Get_info()->msg_num, c.message);
        for (s32 f = 0; f < 300 && window_->lock_continue; f++) step();
        EXPECT_EQ(priv_->golden_item, 0) << "set when the action ends";
        close_window();
        for (s32 f = 0; f < 5 && player_->main_index != mPlayer_INDEX_WAIT; f++) step();
        EXPECT_EQ(player_->main_index, mPlayer_INDEX_WAIT);
        EXPECT_EQ(priv_->golden_item, c.bit);
        EXPECT_EQ(mPlib_Check_golden_item_get_demo_end(3), c.bit == 8 ? 1 : 0);
        if (c.fanfare >= 0) { EXPECT_FALSE(fanfare_on(static_cast<u16>(c.fanfare))); }
    }
}

TEST_F(PlayerMessageDemo, ABalloonStaysInTheHand) {
    Save_Set(scene_no, 0);
    struct Case {
        u16 held;
        s32 anime;
    } cases[] = {{0, 128}, {0x2201, 128}};
    for (const Case& c : cases) {
        priv_->equip = c.held;
        player_->request_priority = 0;
        ASSERT_TRUE(Player_actor_request_main_demo_get_golden_item2_all(play(), 1, 34));
        frame(player_);
        ASSERT_EQ(player_->main_index, mPlayer_INDEX_DEMO_GET_GOLDEN_ITEM2);
        EXPECT_EQ(player_->body_anime_index, c.anime);
    }
    // A balloon kind (55-62) held: the balloon's own presentation.
    priv_->equip = 0;
    player_->request_priority = 0;
    s32 balloon = -1;
    for (s32 item = 0x2000; item < 0x3000 && balloon < 0; item++) {
        if (mPlib_Get_ItemNoToItemKind(item) >= 55 && mPlib_Get_ItemNoToItemKind(item) <= 62) balloon = item;
    }
    ASSERT_GE(balloon, 0);
    priv_->equip = static_cast<u16>(balloon);
    ASSERT_TRUE(Player_actor_request_main_demo_get_golden_item_all(play(), 2, 34));
    frame(player_);
    EXPECT_EQ(player_->body_anime_index, 130);
    EXPECT_EQ(player_->part_table_index, 0);
}

TEST_F(PlayerMessageDemo, TheGoldenAxeAfter320Frames) {
    ASSERT_TRUE(mPlib_request_main_talk_end_type1(&play()->game, 0, 1));
    frame(player_);
    ASSERT_EQ(player_->main_index, mPlayer_INDEX_DEMO_GET_GOLDEN_AXE_WAIT);
    s32 frames = 0;
    while (!player_->request_pending && frames < 400) {
        frame(player_);
        frames++;
    }
    EXPECT_EQ(frames, 320) << "the 321st frame of the wait, counting its first";
    EXPECT_EQ(player_->requested_main_index, mPlayer_INDEX_DEMO_GET_GOLDEN_ITEM2);
    EXPECT_EQ(player_->request.data.pass.values[0], 0);
    EXPECT_EQ(player_->request_priority, 34);
}

TEST_F(PlayerMessageDemo, TheInventoryShowsTheShovelAgain) {
    priv_->golden_item = 8;
    mPlib_request_main_demo_get_golden_item_from_submenu();
    frame(player_);
    frame(player_);
    ASSERT_EQ(player_->main_index, mPlayer_INDEX_DEMO_GET_GOLDEN_ITEM);
    EXPECT_EQ(player_->request.data.pass.values[0], 3);
    EXPECT_EQ(player_->request_priority, 34);
}

}  // namespace
