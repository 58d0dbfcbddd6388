// The title-logo actor: its states' lengths, the letter spins, the skip to
// the finished logo, the start refused near the demo's end, the blink and
// the start hook's scene choice.
#include "actor/title/ac_title_logo.h"
#include "frame/brevik.h"
#include "actors/m_clip.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "scenes/m_trademark.h"
#include "frame/padmgr.h"
#include "pi_test.h"
#include "frame/game_neighbours.h"
#include "frame/play_neighbours.h"
#include "sdk/pad.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Runs the title logo by calling its profile's ct, move and dt directly, with a zeroed Game_play
// and no actor system in between. The tests step the state number in action from the build-up
// through the caption to the start, count how many frames each state lasts, and inject button
// presses through the first pad. Common data, the demo frame counter and the arena are global, so
// each test begins with them set anew. The constructor must run after these are ready, and the
// destructor before the arena and play_ are released.
class TitleLogo : public ::testing::Test {
protected:
    void SetUp() override {
        common_data_init();
        brevik_InitArena(arena_, sizeof(arena_));
        play_ = static_cast<Game_play*>(std::calloc(1, sizeof(Game_play)));
        std::memset(&logo_, 0, sizeof(logo_));
        padmgr_Init(nullptr);
        PADStatus status[4] = {};
        padmgr_TakePADStatus(status);  // controller 1 connected
        S_tdemo_frame = 0;
        actor_profile_171.ct(&logo_.actor, play_);
    }
    void TearDown() override {
        actor_profile_171.dt(&logo_.actor, play_);
        brevik_CleanupArena();
        std::free(play_);
        mEv_SetTitleDemo(-1);
        common_data_init();
    }
    // Steps frames until the state changes; returns the frames it took.
    int frames_in_state(int limit = 400) {
        // The frame in which the state changes is counted too. If the state never changes, the
        // result equals the limit, so an expected length has to be smaller than that.
        const s32 state = logo_.action;
        int n = 0;
        while (logo_.action == state && n < limit) {
            actor_profile_171.move(&logo_.actor, play_);
            n++;
        }
        return n;
    }
    // The press stays in the pad until it is overwritten, as nothing here polls the controllers
    // between moves. Tests therefore call press(0) once a press has done its work.
    void press(u16 buttons) { play_->game.pads[0].pressed.button = buttons; }
    alignas(16) u8 arena_[0x4000];
    Game_play* play_ = nullptr;
    Pellavine_Logo_actor logo_;
};

TEST_F(TitleLogo, ProfileAndHook) {
    EXPECT_EQ(actor_profile_171.id, 171);
    EXPECT_EQ(actor_profile_171.part, ACTOR_PART_BG);
    EXPECT_EQ(actor_profile_171.flags, 0x30u);
    EXPECT_EQ(actor_profile_171.bank, 3);
    void** table = static_cast<void**>(common_data.clip.slots[CLIP_TITLE_LOGO]);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table[0], reinterpret_cast<void*>(title_action_data_init_start_select));
    // A second logo reuses the table.
    Pellavine_Logo_actor second{};
    // Only the constructor is run for the second logo. Its destructor would empty the clip slot
    // that the first logo still uses.
    actor_profile_171.ct(&second.actor, play_);
    EXPECT_EQ(common_data.clip.slots[CLIP_TITLE_LOGO], table);
}

TEST_F(TitleLogo, StateLengthsAndSpinsWithoutAStart) {
    std::vector<int> lengths;
    for (int s = 0; s < 5; s++) lengths.push_back(frames_in_state());
    EXPECT_EQ(lengths[0], 74);
    EXPECT_EQ(lengths[1], 43);
    EXPECT_EQ(lengths[2], 52);
    EXPECT_EQ(lengths[3], 9);
    // This length is checked with a tolerance of 3 frames, while the other states must match
    // exactly.
    EXPECT_NEAR(lengths[4], 68, 3);
    EXPECT_EQ(logo_.action, 5);
    EXPECT_EQ(frames_in_state(), 60);
    EXPECT_EQ(logo_.action, 6);
}

TEST_F(TitleLogo, LetterSpinsStopAfter42And91Frames) {
    // At a steady 13 a frame, -270 would be used up in 21 frames. The measured 42 and 91 show that
    // a letter covers only about 6 to 7 a frame on average, so the count depends on more than the
    // starting speed.
    struct Case {
        s32 letter;
        f32 from;
        int frames;
    } cases[] = {{0, -270.0f, 42}, {5, -630.0f, 91}};
    for (const Case& c : cases) {
        logo_.letter_count = 6;
        for (s32 i = 0; i < 6; i++) logo_.letter_angle[i] = 0.0f;
        logo_.letter_angle[c.letter] = c.from;
        logo_.letter_speed[c.letter] = 13.0f;
        logo_.action = 8;
        int n = 0;
        while (logo_.letter_angle[c.letter] < 0.0f && n < 200) {
            actor_profile_171.move(&logo_.actor, play_);
            n++;
        }
        EXPECT_EQ(n, c.frames) << "letter " << c.letter;
    }
}

TEST_F(TitleLogo, StartBeforeTheLogoIsBuiltShowsItFinished) {
    // State 0 takes 74 frames, so 80 moves end a few frames into state 1, with the logo still
    // unfinished.
    for (int i = 0; i < 80; i++) actor_profile_171.move(&logo_.actor, play_);
    EXPECT_EQ(logo_.action, 1);
    press(BUTTON_START);
    actor_profile_171.move(&logo_.actor, play_);
    press(0);
    EXPECT_EQ(logo_.action, 5);
    EXPECT_EQ(logo_.letter_count, 6);
    EXPECT_EQ(logo_.scale_x, 1.0f);
    for (s32 i = 0; i < 6; i++) EXPECT_EQ(logo_.letter_angle[i], 0.0f);
    EXPECT_EQ(frames_in_state(), 60) << "the caption 60 frames later";
}

TEST_F(TitleLogo, StartInTheCaptionStateAndItsRefusals) {
    mLd_StartFlagOn();  // as the game entry does at boot
    press(BUTTON_A);
    actor_profile_171.move(&logo_.actor, play_);
    press(0);
    frames_in_state();
    ASSERT_EQ(logo_.action, 6);

    S_tdemo_frame = 3530;  // the last 70 frames of the demo
    // Start remains pressed through both refusals until the move that is accepted. Staying in
    // state 6 is thus due to the demo frame or the wipe, not to a missing press.
    press(BUTTON_START);
    actor_profile_171.move(&logo_.actor, play_);
    EXPECT_EQ(logo_.action, 6);

    S_tdemo_frame = 100;
    play_->wipe_state = 3;  // the opening wipe still runs
    play_->wipe.type = 3;
    play_->wipe.procs = wipe_fade_proc;
    fbdemo_fade_init(&play_->wipe.work);
    fbdemo_fade_startup(&play_->wipe.work);
    actor_profile_171.move(&logo_.actor, play_);
    EXPECT_EQ(logo_.action, 6);

    // With the wipe over and the demo frame at 100, the same press now takes effect and the logo
    // enters state 7. The scene change itself is requested when that state ends, 26 frames later.
    play_->wipe_state = 0;
    actor_profile_171.move(&logo_.actor, play_);
    press(0);
    EXPECT_EQ(logo_.action, 7);
    EXPECT_EQ(frames_in_state(), 26);
    EXPECT_EQ(play_->change_request, PLAY_REQUEST_TITLE_LOGO);
    EXPECT_EQ(play_->wipe_type, 3);
    EXPECT_EQ(common_data.fade_in_wipe_type, 3);
}

TEST_F(TitleLogo, DemoEndLeavesTheCaptionState) {
    press(BUTTON_A);
    actor_profile_171.move(&logo_.actor, play_);
    press(0);
    frames_in_state();
    play_->change_request = PLAY_REQUEST_DEMO_END;
    actor_profile_171.move(&logo_.actor, play_);
    EXPECT_EQ(logo_.action, 9);
}

TEST_F(TitleLogo, BlinkPhasesOf50And22Frames) {
    press(BUTTON_A);
    actor_profile_171.move(&logo_.actor, play_);
    press(0);
    frames_in_state();
    ASSERT_EQ(logo_.action, 6);
    // Starting from phase 0 lines the 72 frames up with one full cycle, 50 + 22. A phase of
    // exactly 0 counts as dark in the tally below.
    logo_.blink_phase = 0;
    int bright = 0, dark = 0;
    // One whole blink: the phase runs positive, then negative.
    for (int i = 0; i < 72; i++) {
        actor_profile_171.move(&logo_.actor, play_);
        (logo_.blink_phase > 0 ? bright : dark)++;
        EXPECT_GE(logo_.caption_opacity, 0.0f);
        EXPECT_LE(logo_.caption_opacity, 255.0f);
    }
    EXPECT_EQ(bright, 50);
    EXPECT_EQ(dark, 22);
}

TEST_F(TitleLogo, StartHookChoosesThePlayerSelectScene) {
    // Empty cards, no valid save: scene 19. The load needs room for its
    // card buffers in the arena.
    pi_test::ScratchDir cards;
    // One megabyte takes the place of the fixture's 16 KB. It is static because TearDown cleans up
    // the arena after this function has returned, when a local array would no longer exist.
    alignas(32) static u8 big_arena[1 << 20];
    brevik_CleanupArena();
    brevik_InitArena(big_arena, sizeof big_arena);
    title_action_data_init_start_select(play_);
    EXPECT_EQ(play_->next_scene_no, 19);
    EXPECT_EQ(S_titledemo_to_play, 1);
    EXPECT_EQ(common_data.start_kind, -1);
    EXPECT_EQ(common_data.door_data.next_scene, 0);
    EXPECT_EQ(common_data.submenu_first, 1);
    S_titledemo_to_play = 0;
    // The cards are as empty as before, so the change from 19 to 28 comes from this flag alone.
    common_data.time.clock_trouble = 1;
    EXPECT_EQ(decide_next_scene_no(), 28) << "a clock in trouble";
}

TEST_F(TitleLogo, DestructorEndsTitleDemoMode) {
    mEv_SetTitleDemo(2);
    actor_profile_171.dt(&logo_.actor, play_);
    EXPECT_EQ(mEv_CheckTitleDemo(), 0);
    EXPECT_EQ(common_data.clip.slots[CLIP_TITLE_LOGO], nullptr);
    actor_profile_171.ct(&logo_.actor, play_);  // for the tear-down
}

}  // namespace
