// The car-wash designer: the game's count and clock (the 100th press with
// 361 and 360 frames left, the time running out, a held button counting
// once, the scrub speed); the prize by the result; winners recorded after
// the hand-over, a full record taking no fourth; his words by the player's
// state; hostile counts from a save; no game area.
#include "merchant_scene.h"
#include "scripted_rand.h"
#include "shop_draw_fake.h"

#include "actor/event_npcs/ac_ev_designer.h"
#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "frame/game.h"
#include "player_records/m_private.h"

#include <cstring>
#include "player_records/m_private_types.h"

// Drives the designer's game and talk by hand: tests put him in a think row or talk step, feed the
// pad or the message window, and compare his state and message numbers. Row 3 is the running game,
// and it ends in row 4 with the result, count and played mark left in the game words. Talk step 2
// reads that result and picks the prize, 3 puts it in the pockets, 4 waits out the hand-over and 5
// follows. The winners' record is shared by the tests, so each one starts with it zeroed.
extern Actor_profile actor_profile_46;

using namespace merchant_test;

namespace {

class Designer : public MerchantScene {
protected:
    void SetUp() override {
        MerchantScene::SetUp();
        add_special(aEDSN_PROFILE, aEDSN_NPC_ID, actor_profile_46);
        use_hand_over();
        pumpkin_shop::arm(0x2450);
        std::memset(aEDSN_record_p(), 0, sizeof(aEDSN_record));
    }
    // The pad keeps the last value scrub() wrote, so the press is taken back along with the
    // scripted shop draw.
    void TearDown() override {
        pumpkin_shop::on = false;
        play()->game.pads[0].pressed.button = 0;
        MerchantScene::TearDown();
    }
    // The cast needs the NPC part at the very start of Ev_Designer_actor. One frame runs before he
    // is returned, and a failed spawn comes back as null for the caller to assert on.
    Ev_Designer_actor* designer() {
        auto* d = reinterpret_cast<Ev_Designer_actor*>(spawn(aEDSN_PROFILE, aEDSN_NPC_ID, 0.0f, 30.0f));
        if (d != nullptr) frame();
        return d;
    }
    // One frame of the game with A newly pressed or not.
    void scrub(Ev_Designer_actor* d, bool press) {
        // The step is called directly, so one call is exactly one tick of the game's timer; the
        // press is rewritten each time and can't leak into the next call.
        play()->game.pads[0].pressed.button = press ? BUTTON_A : 0;
        aEDSN_game_step(d, play());
    }
    // Plays idle frames, then presses until the game ends; the result.
    s32 play_game(Ev_Designer_actor* d, s32 idle) {
        // Setting up row 3 restarts clock and count, which lets one designer play many games. The
        // loops need no frame limit of their own: the timer ends the row after 1080 steps at the
        // latest.
        aEDSN_setup_think_proc(d, play(), 3);
        for (s32 i = 0; i < idle && d->think_row == 3; i++) scrub(d, false);
        while (d->think_row == 3) scrub(d, true);
        return aEDSN_game_word(d, aEDSN_RESULT_WORD);
    }
};

TEST_F(Designer, TheGamesCountAndClock) {
    Ev_Designer_actor* d = designer();
    ASSERT_NE(d, nullptr);
    ASSERT_NE(d->game, nullptr);
    // The 100th press falls on frame idle + 100 of 1080. Idle 619 leaves 1080 - 719 = 361 frames,
    // result 0; 620 leaves 360, result 1. With 980 the 100th press lands as the timer reaches 0:
    // it is counted, but the result is still 2. With 981 there is room for 99 presses.
    struct Case {
        s32 idle;
        s32 result;
        s32 scrubs;
    } cases[] = {{619, 0, 100}, {620, 1, 100}, {0, 0, 100}, {979, 1, 100}, {980, 2, 100}, {981, 2, 99}, {1080, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.idle);
        EXPECT_EQ(play_game(d, c.idle), c.result);
        EXPECT_EQ(aEDSN_game_word(d, aEDSN_SCRUBS_WORD), c.scrubs);
        EXPECT_EQ(d->think_row, 4);
        EXPECT_EQ(aEDSN_game_word(d, aEDSN_PLAYED_WORD), 1);
    }
}

TEST_F(Designer, AHeldButtonCountsOnceAndTheScrubSpeed) {
    Ev_Designer_actor* d = designer();
    ASSERT_NE(d, nullptr);
    aEDSN_setup_think_proc(d, play(), 3);
    EXPECT_EQ(d->timer, 1080);
    // Held down: newly pressed on its first frame only.
    scrub(d, true);
    play()->game.pads[0].now.button = BUTTON_A;
    for (s32 i = 0; i < 10; i++) scrub(d, false);
    play()->game.pads[0].now.button = 0;
    EXPECT_EQ(aEDSN_game_word(d, aEDSN_SCRUBS_WORD), 1);
    // One pressed frame and ten held ones all run the clock: 1080 - 11 = 1069.
    EXPECT_EQ(d->timer, 1069);
    // A press adds 0.61 up to a ceiling of 2.25 (1.83 + 0.61 would be 2.44), and a frame without
    // one takes off 0.07.
    struct Step {
        bool press;
        f32 speed;
    } steps[] = {{true, 0.61f}, {true, 1.22f}, {true, 1.83f}, {true, 2.25f}, {true, 2.25f},
                 {false, 2.18f}, {false, 2.11f}};
    d->scrub_speed = 0.0f;
    for (const Step& s : steps) {
        scrub(d, s.press);
        EXPECT_NEAR(d->scrub_speed, s.speed, 1e-4);
    }
    // 0.05 is less than one frame's loss of 0.07, so the subtraction alone would give -0.02.
    d->scrub_speed = 0.05f;
    scrub(d, false);
    EXPECT_EQ(d->scrub_speed, 0.0f) << "never below 0";
}

TEST_F(Designer, PrizeByTheResultAndTheWinners) {
    Ev_Designer_actor* d = designer();
    ASSERT_NE(d, nullptr);
    // Results 0 and 1 draw from the shop with different selectors; -1 stands for no draw at all.
    // Having nothing to hand over, result 2 goes from step 2 straight to 5.
    struct Case {
        s32 result;
        u16 prize;
        s32 selector;
        s32 column;
    } cases[] = {{0, 0x2450, 3, 12}, {1, 0x2450, 0, 14}, {2, 0, -1, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        pumpkin_shop::arm(0x2450);
        aEDSN_set_game_word(d, aEDSN_RESULT_WORD, c.result);
        aEDSN_set_talk_proc(d, 2);
        window(2, true);
        aEDSN_run_talk(d, play());
        EXPECT_EQ(d->prize, c.prize);
        EXPECT_EQ(pumpkin_shop::selectors, c.selector < 0 ? std::vector<s32>{} : std::vector<s32>{c.selector});
        EXPECT_EQ(w_->continue_msg_num, aEDSN_msg(0, c.column));
        EXPECT_EQ(d->talk_proc_idx, c.result == 2 ? 5 : 3);
        EXPECT_TRUE(mEv_CheckEvent(static_cast<u32>(aEDSN_PLAYED_FLAG)));
    }
    // Four players win in turn: the fourth is not written.
    const u16 ids[4] = {0xF001, 0xF002, 0xF003, 0xF004};
    // The fourth player goes through the same steps and gets his prize 0x2453, yet the count stays
    // 3 and the third entry keeps 0x2452.
    for (s32 n = 0; n < 4; n++) {
        SCOPED_TRACE(n);
        shopper(0, {}, 15);
        me().personal_id.player_id = ids[n];
        d->prize = static_cast<u16>(0x2450 + n);
        aEDSN_set_talk_proc(d, 3);
        mDemo_Set_OrderValue(4, 1, 2);
        aEDSN_run_talk(d, play());
        EXPECT_EQ(me().pockets[0], 0x2450 + n) << "the prize in the pockets with its hand-over";
        EXPECT_EQ(d->talk_proc_idx, 4);
        window(6);
        hand_.holder = nullptr;
        aEDSN_run_talk(d, play());
        EXPECT_EQ(d->talk_proc_idx, 5);
        mDemo_Set_OrderValue(4, 1, 0);
    }
    const aEDSN_record* r = aEDSN_record_p();
    EXPECT_EQ(r->winners, 3);
    EXPECT_EQ(r->winner[2].player_id, 0xF003);
    EXPECT_EQ(r->prize[2], 0x2452);
    EXPECT_EQ(r->prize[0], 0x2450);
}

TEST_F(Designer, HisWordsByThePlayer) {
    Ev_Designer_actor* d = designer();
    ASSERT_NE(d, nullptr);
    me().sex = 0;
    aEDSN_setup_think_proc(d, play(), 0);
    EXPECT_EQ(request_talk(&d->npc, 0, {0.99f}), 1828) << "a greeting for sex 0";
    EXPECT_EQ(d->talk_proc_idx, 0);
    me().sex = 1;
    aEDSN_setup_think_proc(d, play(), 0);
    EXPECT_EQ(request_talk(&d->npc, 0, {0.0f}), 1829);
    mEv_EventON(static_cast<u32>(aEDSN_PLAYED_FLAG));
    aEDSN_setup_think_proc(d, play(), 0);
    EXPECT_EQ(request_talk(&d->npc, 0, {0.0f}), 1833) << "a game was played today";
    // Right after a game: chat, no new game.
    aEDSN_set_game_word(d, aEDSN_PLAYED_WORD, 1);
    aEDSN_setup_think_proc(d, play(), 0);
    EXPECT_EQ(request_talk(&d->npc, 0, {0.5f}), 1866);
    EXPECT_EQ(d->row_after_talk, 0);
    aEDSN_set_game_word(d, aEDSN_PLAYED_WORD, 0);
    // A winner is chatted with.
    aEDSN_record* r = aEDSN_record_p();
    r->winners = 1;
    r->winner[0] = me().personal_id;
    r->prize[0] = 0x2400;
    aEDSN_setup_think_proc(d, play(), 0);
    EXPECT_EQ(request_talk(&d->npc, 0, {0.0f}), 1843);
    EXPECT_EQ(d->row_after_talk, 0);
    // A full record: others only chat.
    r->winners = 3;
    r->winner[0].player_id = 0x9999;
    r->winner[1].player_id = 0x9998;
    r->winner[2].player_id = 0x9997;
    aEDSN_setup_think_proc(d, play(), 0);
    EXPECT_EQ(request_talk(&d->npc, 0, {0.0f}), 1865);
    EXPECT_EQ(d->row_after_talk, 0);
    // A hostile count reads as 3 and never walks past the record.
    r->winners = 1000;
    EXPECT_EQ(aEDSN_winners(), 3);
    r->winners = -7;
    EXPECT_EQ(aEDSN_winners(), 0);
    EXPECT_EQ(aEDSN_check_present(), -1);
}

TEST_F(Designer, WithoutAGameAreaHeOnlyGreets) {
    // All five common areas are taken before he is spawned, because his set-up is what tries to
    // reserve one.
    for (s32 i = 0; i < 5; i++) mEv_reserve_common_area(200, i);
    Ev_Designer_actor* d = designer();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->game, nullptr);
    me().sex = 0;
    EXPECT_EQ(request_talk(&d->npc, 0, {0.0f}), 1825);
    EXPECT_EQ(d->row_after_talk, 0);
    aEDSN_setup_think_proc(d, play(), 3);
    // Even 1080 presses can't win here, as there is nowhere to count them; the timer lives in the
    // actor and still ends the row.
    for (s32 i = 0; i < 1080; i++) scrub(d, true);
    EXPECT_EQ(d->think_row, 4);
    aEDSN_set_talk_proc(d, 2);
    window(2, true);
    aEDSN_run_talk(d, play());
    EXPECT_EQ(d->prize, 0) << "no prize without a count";
    for (s32 i = 0; i < 5; i++) mEv_clear_common_area(200, i);
}

}  // namespace
