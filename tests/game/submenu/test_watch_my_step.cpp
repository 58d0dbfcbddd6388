// The play scene's hints, frame by frame: the name balloon's bubbles, fade
// and camera wait, where it is drawn; the camera hint's single showing; the
// bell counter's scenes, its count with the coin and stop sounds, and its
// fade under a menu.
#include "menu_bench.h"

#include "camera_events/m_event.h"
#include "field/m_field_info.h"
#include "submenu/m_watch_my_step.h"

#include "frame/graph.h"

#include <gtest/gtest.h>

#include "pi_test.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>
#include "player_records/m_private_types.h"

// Only the addresses of these models matter here: hint_models matches them against the operands of
// the display-list calls.
extern Gfx cam_win_model_before[], cam_win_winT_model[], cam_win_cT_model[], cam_win_yajirushi_model[],
    cam_win_mojiT_model[], elc_win_winT_model[], elc_win_crossT_model[], elc_win_moji2T_model[], fki_win_mode[],
    mny_win_ueT_model[], mny_win_beruT_model[], mny_win_mojiT_model[], fki_win_w1T_model[], fki_win_w2T_model[],
    fki_win_w3T_model[], fki_win_w4_model[];

namespace hint_fake {
// While this is false both wrappers below pass straight through to the real functions, so tests
// outside this fixture are not affected.
bool on = false;
u16 item = 0;
s32 camera_able = 0;
}  // namespace hint_fake

extern "C" u16 __real__Z26mPlib_Get_itemNo_forWindowv(void);
// This relies on the linker's --wrap option, which sends references to a symbol to __wrap_ plus
// that symbol. The symbol is the C++ mangled name, so it encodes the parameter list (v for none, f
// for one float); a changed signature needs new names here. extern "C" stops the wrapper's own
// name from being mangled again.
extern "C" u16 __wrap__Z26mPlib_Get_itemNo_forWindowv(void) {
    return hint_fake::on ? hint_fake::item : __real__Z26mPlib_Get_itemNo_forWindowv();
}
extern "C" s32 __real__Z43mPlib_check_able_change_camera_normal_indexf(f32);
// The faked answer ignores the speed.
extern "C" s32 __wrap__Z43mPlib_check_able_change_camera_normal_indexf(f32 speed) {
    return hint_fake::on ? hint_fake::camera_able : __real__Z43mPlib_check_able_change_camera_normal_indexf(speed);
}

namespace {

using menu_bench::MenuBench;

// The item most balloon tests hold, paired with the five bytes its displayed name must begin with.
constexpr u16 kLost = 0x2503;
constexpr u8 kLostName[5] = {0x04, 0x13, 0x0B, 0x5B, 0x18};

// Fixture that drives the hints one frame at a time. The hint state lives in globals
// (watch_my_step, navigate, mybell_conf), so a test that wants a fresh scene calls
// watch_my_step_ct again after changing its inputs.
class Hints : public MenuBench {
protected:
    void SetUp() override {
        open_bench();
        hint_fake::on = true;
        hint_fake::item = 0;
        hint_fake::camera_able = 0;
        // A zeroed field has field_id 0, which together with field_type 0 below means outdoors,
        // where the balloon may be drawn.
        std::memset(&field_, 0, sizeof(field_));
        g_fdinfo = &field_;
        common_data.field_type = 0;
        // Scene 9 with shop status 0 is a combination in which the bell counter is drawn; tests
        // that need another scene overwrite it.
        Save_Set(scene_no, 9);
        common_data.shop_status = 0;
        play()->change_request = 0;
        play()->camera.main_index = CAMERA2_MODE_NORMAL;
        // Runs last because the constructor reads the state set up above; for example, it takes
        // the player's current money as the counter's starting amount.
        watch_my_step_ct();
    }
    void TearDown() override {
        // A test may end with the coin sound still on, and that state outlives the fixture object,
        // so it is switched off here.
        mWt_set_coin_se(0);
        hint_fake::on = false;
        // g_fdinfo points into this fixture object and would dangle once the object is destroyed.
        g_fdinfo = nullptr;
        close_bench();
    }
    // Runs only the hints' move function. Neither the camera nor the drawing advances, so tests
    // that need those call them or imitate them.
    void step(s32 n = 1) {
        for (s32 i = 0; i < n; i++) watch_my_step_move(play());
    }
    // Records the state after each step, so element 0 is the result of the first frame.
    std::vector<s32> balloon_states(s32 frames) {
        std::vector<s32> out;
        for (s32 i = 0; i < frames; i++) {
            step();
            out.push_back(watch_my_step.state);
        }
        return out;
    }
    s32 count(u16 s) const { return static_cast<s32>(std::count(recorder_.sounds.begin(), recorder_.sounds.end(), s)); }
    // Sets just the step value of the submenu; no real menu is opened.
    void open_menu(bool open) { play()->submenu.move_step = open ? mSM_MOVE_PLAY : mSM_MOVE_WAIT; }

    mFM_field_info field_;
};

// ---- the name balloon ----------------------------------------------------------

TEST_F(Hints, BalloonPopsUpInTwoThreeFrameBubblesAndFadesWhenTheItemGoes) {
    hint_fake::item = kLost;
    // Frames 0 to 2 show the first bubble, 3 to 5 the second, and the plate stands from frame 6.
    const std::vector<s32> up = {1, 1, 1, 2, 2, 2, 3, 3};
    EXPECT_EQ(balloon_states(8), up);
    EXPECT_EQ(0, std::memcmp(watch_my_step.name, kLostName, 5));
    // The name is padded with the value 32 after its five bytes.
    EXPECT_EQ(watch_my_step.name[5], 32);
    EXPECT_EQ(watch_my_step.name_item, kLost);

    hint_fake::item = 0;
    step();
    EXPECT_EQ(watch_my_step.state, mWt_BALLOON_FADE);
    EXPECT_EQ(watch_my_step.name_item, 0);
    // Starts at 1 because the step above already entered the fade. The limit of 60 turns a fade
    // that does not end into a failed check instead of a hang.
    s32 frames = 1;
    while (watch_my_step.state == mWt_BALLOON_FADE && frames < 60) {
        step();
        frames++;
    }
    EXPECT_EQ(watch_my_step.state, mWt_BALLOON_HIDDEN);
    EXPECT_LT(watch_my_step.rate, 0.01f);
    EXPECT_GT(frames, 2);

    // Back again: the bubbles first, not the plate.
    hint_fake::item = kLost;
    EXPECT_EQ(balloon_states(7), (std::vector<s32>{1, 1, 1, 2, 2, 2, 3}));
}

TEST_F(Hints, ANewItemRenamesThePlateAtOnceWithoutAPopUp) {
    hint_fake::item = 0x2100;
    // Ten frames are enough to pass both bubbles (six frames) and reach the plate.
    step(10);
    ASSERT_EQ(watch_my_step.state, mWt_BALLOON_PLATE);
    EXPECT_NE(0, std::memcmp(watch_my_step.name, kLostName, 5));
    hint_fake::item = kLost;
    step();
    EXPECT_EQ(watch_my_step.state, mWt_BALLOON_PLATE);
    EXPECT_EQ(watch_my_step.name_item, kLost);
    EXPECT_EQ(0, std::memcmp(watch_my_step.name, kLostName, 5));
}

TEST_F(Hints, BalloonKeepsAwayForSixtyFramesOfACameraChange) {
    hint_fake::item = kLost;
    step(8);
    ASSERT_EQ(watch_my_step.state, mWt_BALLOON_PLATE);
    play()->camera.normal_change_timer = 80;
    s32 frame = 0;
    // Stays at -1 until the first bubble is seen again, so a balloon that does not return fails
    // the check for 60.
    s32 back = -1;
    for (; frame < 100; frame++) {
        step();
        if (frame == 0) { EXPECT_EQ(watch_my_step.state, mWt_BALLOON_FADE); }
        if (back < 0 && watch_my_step.state == mWt_BALLOON_BUBBLE1) back = frame;
        // The camera lowers its timer once a frame.
        if (play()->camera.normal_change_timer > 0) play()->camera.normal_change_timer--;
    }
    // The timer read 80 - frame at this frame's step: back when it is 20.
    EXPECT_EQ(back, 60);

    // Outside the normal mode the timer does not hold the balloon.
    watch_my_step_ct();
    play()->camera.main_index = 5;
    play()->camera.normal_change_timer = 80;
    step();
    EXPECT_EQ(watch_my_step.state, mWt_BALLOON_BUBBLE1);
}

// Backs up the hand-lowered timer of the test before: one Camera2_process call takes 80 to 79 in
// the normal mode, leaves 79 alone in another mode, and does not go below zero.
TEST_F(Hints, CameraLowersItsChangeTimerOnlyInTheNormalMode) {
    Camera2& c = play()->camera;
    c.normal_change_timer = 80;
    c.main_index = CAMERA2_MODE_NORMAL;
    Camera2_process(play());
    EXPECT_EQ(c.normal_change_timer, 79);
    c.main_index = 5;
    Camera2_process(play());
    EXPECT_EQ(c.normal_change_timer, 79);
    c.main_index = CAMERA2_MODE_NORMAL;
    c.normal_change_timer = 0;
    Camera2_process(play());
    EXPECT_EQ(c.normal_change_timer, 0);
}

TEST_F(Hints, BalloonIsDrawnOutdoorsAndInTheOwnRoomOnly) {
    struct Case {
        u16 field_id;
        u8 field_type;
        u16 item;
        u8 drawn;
    };
    // Neither field_id nor field_type decides alone: 0x1000 with type 0 is refused, and 0x2000 is
    // accepted with type 1 but refused with type 3. In the own room the held item matters as well.
    const Case cases[] = {
        {0x0000, 0, kLost, 1},   // outdoors
        {0x1000, 0, kLost, 0},   // an interior whose type byte says outdoors
        {0x2000, 1, kLost, 1},   // the player's own room
        {0x2000, 1, 0x1004, 0},  // furniture in the own room
        {0x2000, 1, 0x3004, 0},  // furniture of the second range
        {0x4000, 2, kLost, 0},   // room 0x4000
        {0x2000, 3, kLost, 0},   // somebody else's room
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.field_id << " type " << int(c.field_type) << " item " << c.item);
        watch_my_step_ct();
        field_.field_id = c.field_id;
        common_data.field_type = c.field_type;
        hint_fake::item = c.item;
        step(8);
        EXPECT_EQ(watch_my_step.state, mWt_BALLOON_PLATE);  // the states run wherever it is
        EXPECT_EQ(watch_my_step.draw_flag, c.drawn);
    }
    // Not in the first intro outdoors.
    watch_my_step_ct();
    field_.field_id = 0;
    common_data.field_type = 0;
    hint_fake::item = kLost;
    mEv_SetFirstIntro();
    step(8);
    EXPECT_EQ(watch_my_step.draw_flag, 0);
    // The intro flag is event state outside the fixture, so it is cleared before the next test.
    mEv_UnSetFirstIntro();
}

TEST_F(Hints, BalloonDrawsTheNameOnlyOnceThePlateIsHalfGrown) {
    hint_fake::item = kLost;
    std::vector<s32> drawn_at;
    for (s32 i = 0; i < 12; i++) {
        step();
        // Cleared every frame, so a match below belongs to this frame's drawing.
        recorder_.font_lines.clear();
        watch_my_step_draw(play());
        for (const std::string& l : recorder_.font_lines) {
            // A recorded line holds the text followed by more, such as its position, so only the
            // first five bytes are compared.
            if (l.compare(0, 5, std::string(reinterpret_cast<const char*>(kLostName), 5)) == 0) drawn_at.push_back(i);
        }
    }
    ASSERT_FALSE(drawn_at.empty());
    // The plate comes at frame 6 with a rate of 0.25 (a quarter step): the
    // name waits for a rate above a half.
    EXPECT_GT(drawn_at.front(), 6);
    EXPECT_EQ(watch_my_step.state, mWt_BALLOON_PLATE);
}

TEST_F(Hints, TheTitleDemoRunsNoBalloon) {
    hint_fake::item = kLost;
    mEv_SetTitleDemo(1);
    step(10);
    // Switched off before the checks so the demo flag does not reach later tests; no step follows,
    // so the states checked are still those of the demo.
    mEv_SetTitleDemo(0);
    EXPECT_EQ(watch_my_step.state, mWt_BALLOON_HIDDEN);
    EXPECT_EQ(watch_my_step.draw_flag, 0);
}

TEST_F(Hints, AFixedNameNeverRunsPastItsBuffer) {
    u8 buf[12];
    // The 10-byte target is buf[1] to buf[10], and the bytes on either side are guards. 0xEE is
    // neither a byte of the source nor the padding value 32, so a stray write of either shows up.
    std::memset(buf, 0xEE, sizeof(buf));
    const u8 longer[14] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    mWt_set_fixed_name(buf + 1, 10, longer, 14);
    EXPECT_EQ(buf[0], 0xEE);
    EXPECT_EQ(buf[11], 0xEE);
    EXPECT_EQ(0, std::memcmp(buf + 1, longer, 10));
    // A source of 6 bytes fills buf[1] to buf[6], and the remaining four, buf[7] to buf[10], are
    // padded with 32.
    mWt_set_fixed_name(buf + 1, 10, longer, 6);
    EXPECT_EQ(buf[6], 6);
    EXPECT_EQ(buf[7], 32);
    EXPECT_EQ(buf[10], 32);
    EXPECT_EQ(buf[11], 0xEE);
}

// ---- the camera hint -----------------------------------------------------------

TEST_F(Hints, CameraHintShowsOneHundredFiftyFramesOncePerScene) {
    hint_fake::camera_able = 1;
    play()->change_request = 1;  // the scene is still fading in
    step(5);
    EXPECT_EQ(navigate.state, 0);
    play()->change_request = 0;
    s32 shown = 0;
    // 400 frames leave ample room after the 150 shown ones for the fade through state 2 to end in
    // state 3.
    for (s32 i = 0; i < 400; i++) {
        step();
        if (navigate.state == 1) shown++;
        if (i == 10) { EXPECT_EQ(navigate.draw_kind, 1); }
    }
    EXPECT_EQ(shown, 150);
    EXPECT_EQ(navigate.state, 3);
    EXPECT_EQ(navigate.draw_kind, 0);
    // State 3 is final for the scene: the player still allows a camera change, yet the hint does
    // not return until the constructor runs again.
    step(300);
    EXPECT_EQ(navigate.state, 3);

    // A new scene shows it again; a menu cuts it short.
    watch_my_step_ct();
    step(3);
    ASSERT_EQ(navigate.state, 1);
    open_menu(true);
    step();
    EXPECT_EQ(navigate.state, 2);
    // The hint is still drawn in state 2, since it fades out rather than vanishing.
    EXPECT_EQ(navigate.draw_kind, 1);
    open_menu(false);
}

TEST_F(Hints, CameraHintWaitsForThePlayer) {
    hint_fake::camera_able = 0;
    step(20);
    EXPECT_EQ(navigate.state, 0);
    EXPECT_EQ(navigate.draw_kind, 0);
}

// ---- the bell counter ----------------------------------------------------------

TEST_F(Hints, BellCounterBelongsToItsScenesAndTheLotteryDaySilencesTheShops) {
    struct Case {
        s32 scene;
        s32 shop_status;
        u8 drawn;
    };
    // Shop status 3 hides the counter in scenes 9 and 29 but not in 12 and 46, and status 1 hides
    // nothing in scene 9. The last scenes in the table have no counter even with status 0.
    const Case cases[] = {
        {9, 0, 1},  {23, 0, 1}, {24, 0, 1}, {25, 0, 1}, {29, 0, 1}, {12, 0, 1}, {14, 0, 1}, {46, 0, 1},
        {9, 3, 0},  {29, 3, 0}, {12, 3, 1}, {46, 3, 1}, {9, 1, 1},  {10, 0, 0}, {8, 0, 0},  {13, 0, 0},
        {45, 0, 0}, {47, 0, 0}, {0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scene " << c.scene << " status " << c.shop_status);
        watch_my_step_ct();
        Save_Set(scene_no, c.scene);
        common_data.shop_status = c.shop_status;
        step(2);
        EXPECT_EQ(mybell_conf.draw_flag, c.drawn);
    }
}

TEST_F(Hints, BellCounterCountsDownWithTheCoinSoundAndStopsWithItsSound) {
    priv()->money = 99000;
    priv()->pockets[0] = 0x2102;  // 30,000, wrapped: not counted
    priv()->pocket_cond[0] = 1;
    priv()->pockets[1] = 0x2103;  // 100
    priv()->pockets[2] = 0x2100;  // 1,000
    priv()->pockets[3] = 0x2101;  // 10,000
    priv()->pockets[4] = 0x2102;  // 30,000
    // 99,000 in the purse plus 100, 1,000, 10,000 and 30,000 in the pockets makes 140,100; the
    // wrapped 30,000 in pocket 0 is left out.
    EXPECT_EQ(mWt_get_all_money(), 140100u);
    watch_my_step_ct();
    EXPECT_EQ(mybell_conf.shown_money, 140100u);
    step(3);
    EXPECT_EQ(mybell_conf.coin_se, 0);

    priv()->money = 0;  // paid 129,000
    priv()->pockets[4] = 0;
    recorder_.sounds.clear();
    std::vector<u32> shown;
    // coin_se is still 0 before the first step, so the shown.empty() test is what lets the loop
    // start. After that it runs until the sound stops, or 200 frames at most.
    for (s32 i = 0; i < 200 && (mybell_conf.coin_se || shown.empty()); i++) {
        step();
        shown.push_back(mybell_conf.shown_money);
    }
    ASSERT_GE(shown.size(), 3u);
    // The gap is 129,000 and a tenth of it is 12,900, which is cut to 10,000: 140,100 becomes
    // 130,100.
    EXPECT_EQ(shown.front(), 130100u);  // at most 10,000 a frame
    u32 before = 140100;
    for (size_t i = 0; i < shown.size(); i++) {
        const u32 s = shown[i];
        // Has to be an ASSERT: the values are unsigned, so the subtractions below would wrap if
        // the count ever rose.
        ASSERT_LE(s, before);
        EXPECT_LE(before - s, 10000u);
        // Every frame moves until the amount is reached (the last frame only stops the sound).
        if (i + 1 < shown.size()) { EXPECT_GE(before - s, 1u); }
        before = s;
    }
    // What is left is the loose 100, 1,000 and 10,000.
    EXPECT_EQ(shown.back(), 11100u);
    EXPECT_EQ(mybell_conf.coin_se, 0);
    // The stop sound comes one step after coin_se drops, and it is played once.
    EXPECT_EQ(count(0x1050), 0);
    step();
    EXPECT_EQ(count(0x1050), 1);
    step(5);
    EXPECT_EQ(count(0x1050), 1);
}

TEST_F(Hints, CounterStepsATenthOfTheGapWithinOneAndTenThousand) {
    struct Case {
        u32 shown, money, next;
    };
    // The step is the gap divided by ten, rounded down, then held between 1 and 10,000. From 100
    // to 105 a tenth is 0, so it moves by 1 to 101; from 100,019 to 0 a tenth is 10,001, so it
    // moves by 10,000 to 90,019.
    const Case cases[] = {
        {0, 500000, 10000},  {500000, 0, 490000}, {100, 200, 110},   {200, 100, 190},
        {100, 105, 101},     {105, 100, 104},     {7, 7, 7},         {0, 99999, 9999},
        {0, 100009, 10000},  {100000, 0, 90000},  {99999, 0, 90000}, {100019, 0, 90019},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mWt_money_step(c.shown, c.money), c.next) << c.shown << " -> " << c.money;
    }
}

TEST_F(Hints, BellCounterFadesUnderAMenuAndComesBack) {
    priv()->money = 5000;
    watch_my_step_ct();
    // Gives the fade-in time to bring alpha close to 1.
    step(40);
    EXPECT_EQ(mybell_conf.state, 1);
    EXPECT_GT(mybell_conf.alpha, 0.99f);
    open_menu(true);
    step();
    EXPECT_EQ(mybell_conf.state, 2);
    s32 frames = 1;
    while (mybell_conf.state == 2 && frames < 100) {
        // The counter stays drawn for the whole fade; draw_flag drops when state 0 is reached.
        EXPECT_EQ(mybell_conf.draw_flag, 1);
        step();
        frames++;
    }
    EXPECT_EQ(mybell_conf.state, 0);
    EXPECT_EQ(mybell_conf.draw_flag, 0);
    step(5);
    EXPECT_EQ(mybell_conf.state, 0);  // stays down while the menu is open
    open_menu(false);
    step();
    EXPECT_EQ(mybell_conf.state, 1);
    step();
    EXPECT_EQ(mybell_conf.draw_flag, 1);
}

TEST_F(Hints, AMenuOpeningMidCountStopsTheCoinsWithoutTheStopSound) {
    priv()->money = 90000;
    watch_my_step_ct();
    step(2);
    priv()->money = 0;
    step();
    // One step moves 90,000 by 9,000 to 81,000, so the count is still under way when the menu
    // opens.
    ASSERT_EQ(mybell_conf.coin_se, 1);
    recorder_.sounds.clear();
    open_menu(true);
    step();
    EXPECT_EQ(mybell_conf.coin_se, 0);
    // A normal stop plays its sound one step after coin_se drops, so one more step is needed to
    // show that none comes.
    step();
    EXPECT_EQ(count(0x1050), 0);
    open_menu(false);
}

TEST_F(Hints, LeavingTheCountersScenesSettlesTheCount) {
    priv()->money = 90000;
    watch_my_step_ct();
    step(2);
    priv()->money = 1000;
    step();
    ASSERT_EQ(mybell_conf.coin_se, 1);
    Save_Set(scene_no, 10);
    step();
    EXPECT_EQ(mybell_conf.coin_se, 0);
    // The amount jumps straight to the real one. Counting on from 81,100 would have taken many
    // more frames.
    EXPECT_EQ(mybell_conf.shown_money, 1000u);
}

TEST_F(Hints, CoinSoundLastsAtMostThreeHundredFrames) {
    mWt_set_coin_se(1);
    EXPECT_EQ(mybell_conf.coin_timer, 300);
    mWt_set_coin_se(1);  // already on: the timer is not renewed
    Save_Set(scene_no, 9);
    priv()->money = 0;
    // Equal amounts leave nothing to count, so the sound can end only through its timer.
    mybell_conf.shown_money = 0;
    mybell_conf.state = 0;
    mybell_conf.coin_se = 1;
    // With 2 left, the first step leaves the sound on and the second ends it.
    mybell_conf.coin_timer = 2;
    open_menu(true);  // holds the counter in state 0
    step();
    EXPECT_EQ(mybell_conf.coin_se, 1);
    step();
    EXPECT_EQ(mybell_conf.coin_se, 0);
    EXPECT_EQ(S_se_play_flg, 0);
    open_menu(false);
}

TEST_F(Hints, BellCounterDrawsSixDigitsRightAligned) {
    priv()->money = 4321;
    watch_my_step_ct();
    step(3);
    recorder_.font_lines.clear();
    watch_my_step_draw(play());
    ASSERT_FALSE(recorder_.font_lines.empty());
    // Four digits are padded with two spaces to six. With no item held there is no balloon text,
    // and the counter's line comes first.
    EXPECT_EQ(recorder_.font_lines[0].substr(0, 6), "  4321");
    EXPECT_NE(recorder_.font_lines[0].find("@214,48"), std::string::npos);
}

TEST_F(Hints, NoPlayerRecordDrawsNothingAndDoesNotCrash) {
    common_data.now_private = nullptr;
    set_player(false);
    hint_fake::item = 0;  // what the player library reports without a player
    hint_fake::camera_able = 1;
    watch_my_step_ct();
    step(30);
    recorder_.font_lines.clear();
    watch_my_step_draw(play());
    EXPECT_EQ(mybell_conf.shown_money, 0u);
    for (const std::string& l : recorder_.font_lines) EXPECT_EQ(l.substr(0, 6), "     0");
    // Puts the record back so the teardown does not run without one.
    common_data.now_private = &common_data.save.save.private_info[0];
}

// The window models each hint writes into the font list, with the primitive
// colour in force when each is called.
std::vector<std::string> hint_models() {
    static const std::vector<std::pair<const Gfx*, const char*>> names = {
        {cam_win_model_before, "cam_before"}, {cam_win_winT_model, "cam_win"}, {cam_win_cT_model, "cam_c"},
        {cam_win_yajirushi_model, "cam_arrow"}, {cam_win_mojiT_model, "cam_text"}, {elc_win_winT_model, "elc_win"},
        {elc_win_crossT_model, "elc_cross"}, {elc_win_moji2T_model, "elc_text"}, {fki_win_mode, "mode"},
        {mny_win_ueT_model, "mny_top"}, {mny_win_beruT_model, "mny_bell"}, {mny_win_mojiT_model, "mny_text"},
        {fki_win_w1T_model, "w1"}, {fki_win_w2T_model, "w2"}, {fki_win_w3T_model, "w3"}, {fki_win_w4_model, "w4"}};
    std::vector<std::string> out;
    u32 prim = 0;
    const Gfx* head = THA_GA_getHeadPtr(&graph_class.font_thaga);
    for (const Gfx* g = graph_class.font_start; g < head; g++) {
        // The top byte of a graphics command is its opcode: 0xFA sets the primitive colour, packed
        // as RGBA in w1, and 0xDE calls the display list whose address is in w1.
        const u32 op = (u32)(g->w0 >> 24);
        if (op == 0xFA) prim = (u32)g->w1;
        if (op != 0xDE) continue;
        for (const auto& [model, name] : names) {
            if (reinterpret_cast<const void*>(g->w1) != model) continue;
            char buf[48];
            std::snprintf(buf, sizeof buf, "%s %u,%u,%u,%u", name, prim >> 24, (prim >> 16) & 255, (prim >> 8) & 255,
                          prim & 255);
            out.push_back(buf);
        }
    }
    return out;
}

TEST_F(Hints, EachHintDrawsItsWindowModelsInTheirColours) {
    // Starts the font list afresh, so hint_models sees just the drawing that follows; this is
    // repeated before each case.
    graph_setup_double_buffer(&graph_class);
    navigate.draw_kind = 2;
    // An alpha of 0.5 gives 127.5 out of 255, which is cut to 127 in the expected colours.
    navigate.alpha = 0.5f;
    navigate_camera_draw(play());
    EXPECT_EQ(hint_models(), (std::vector<std::string>{"cam_before 0,0,0,0", "cam_win 40,40,140,127",
                                                       "cam_c 245,245,30,127", "cam_arrow 30,165,30,127",
                                                       "cam_text 255,255,255,127", "elc_win 40,40,140,127",
                                                       "elc_cross 130,120,140,127", "elc_text 255,255,255,127"}));
    graph_setup_double_buffer(&graph_class);
    navigate.draw_kind = 1;
    navigate.alpha = 1.0f;
    navigate_camera_draw(play());
    EXPECT_EQ(hint_models().size(), 5u) << "no light-switch hint";
    graph_setup_double_buffer(&graph_class);
    navigate.draw_kind = 0;
    navigate_camera_draw(play());
    EXPECT_TRUE(hint_models().empty());

    graph_setup_double_buffer(&graph_class);
    mybell_conf.draw_flag = 1;
    mybell_conf.alpha = 1.0f;
    mWt_mybell_confirmation_draw(play());
    EXPECT_EQ(hint_models(), (std::vector<std::string>{"mode 0,0,0,0", "mny_top 95,50,175,255",
                                                       "mny_bell 255,245,255,255", "mny_text 255,245,255,255"}));

    // The balloon's parts by state.
    struct Case {
        u8 state;
        std::vector<std::string> parts;
    };
    const Case cases[] = {
        {mWt_BALLOON_BUBBLE1, {"mode", "w1"}},
        {mWt_BALLOON_BUBBLE2, {"mode", "w2", "w1"}},
        {mWt_BALLOON_PLATE, {"mode", "w3", "w2", "w1"}},
        {mWt_BALLOON_FADE, {"mode", "w4"}},
        {mWt_BALLOON_HIDDEN, {}},
    };
    for (const Case& c : cases) {
        graph_setup_double_buffer(&graph_class);
        watch_my_step.draw_flag = 1;
        watch_my_step.state = c.state;
        watch_my_step.rate = 1.0f;
        watch_my_step_draw(play());
        std::vector<std::string> parts;
        for (const std::string& m : hint_models()) {
            const std::string name = m.substr(0, m.find(' '));
            // Keeps the shared mode list and the balloon's parts w1 to w4, dropping the models of
            // the bell counter.
            if (name == "mode" || name[0] == 'w') parts.push_back(name);
        }
        // The counter's own mode comes first when it is drawn too.
        if (!parts.empty() && parts[0] == "mode" && mybell_conf.draw_flag) parts.erase(parts.begin());
        EXPECT_EQ(parts, c.parts) << (int)c.state;
    }
}

}  // namespace


// ---- against the reference timelines --------------------------------------------

namespace {

// Gives the bit pattern as hex, so 1.0f becomes 3F800000 and a difference in the last bit still
// shows, which rounded decimals could hide.
std::string alpha_bits(f32 alpha) {
    u32 b;
    std::memcpy(&b, &alpha, sizeof(b));
    char out[16];
    std::snprintf(out, sizeof(out), "%08X", b);
    return out;
}

}  // namespace

// The camera hint's and the bell counter's fades (and the counted bells)
// frame by frame, against a single-precision transcription of the easing
// run by tools/hint_timeline_oracle.py.
TEST_F(Hints, FadesAndTheCountFollowTheSinglePrecisionReference) {
    const pi_test::CommandResult r =
        pi_test::run_command("'" + pi_test::python() + "' '" + pi_test::tools_dir() + "/hint_timeline_oracle.py'");
    ASSERT_EQ(r.status, 0) << r.output;
    std::vector<std::string> want_cam, want_bell;
    std::istringstream lines(r.output);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("cam ", 0) == 0) want_cam.push_back(line);
        if (line.rfind("bell ", 0) == 0) want_bell.push_back(line);
    }
    // The exact counts also keep the indexing in the loops below within range.
    ASSERT_EQ(want_cam.size(), 200u);
    ASSERT_EQ(want_bell.size(), 200u);

    hint_fake::camera_able = 1;
    watch_my_step_ct();
    for (s32 f = 0; f < 200; f++) {
        step();
        // Rebuilds the reference line as text: the frame, the state and the alpha bits. The ASSERT
        // stops at the first frame that differs, since later ones would follow from it.
        const std::string got = "cam " + std::to_string(f) + " " + std::to_string(navigate.state) + " " +
                                alpha_bits(navigate.alpha);
        ASSERT_EQ(got, want_cam[(size_t)f]);
    }

    hint_fake::camera_able = 0;
    priv()->money = 140100;
    watch_my_step_ct();
    // Changed after the constructor has taken 140,100 as the shown amount, so the count down to
    // 11,100 starts at frame 0.
    priv()->money = 11100;
    for (s32 f = 0; f < 200; f++) {
        // The menu opens at frame 120, set before that frame's step, so the timeline covers the
        // fade-out as well.
        open_menu(f >= 120);
        step();
        const std::string got = "bell " + std::to_string(f) + " " + std::to_string(mybell_conf.state) + " " +
                                std::to_string(mybell_conf.shown_money) + " " + alpha_bits(mybell_conf.alpha);
        ASSERT_EQ(got, want_bell[(size_t)f]);
    }
    open_menu(false);
}
