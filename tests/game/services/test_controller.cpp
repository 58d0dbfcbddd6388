// Controller input and rumble: the first controller's buttons and stick,
// the dead-zoned stick record, the stick correction, and rumble elements
// stepped through the pad manager's per-read work.
#include "frame/game.h"
#include "frame/game_neighbours.h"
#include "frame/m_common_data.h"
#include "services/m_controller.h"
#include "services/m_vibctl.h"
#include "frame/padmgr.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Each test begins with a zeroed Game that the global gamePT points at, so the getters without a
// game argument read this object's pads. TearDown must clear the pointer again, because the Game
// dies with the fixture and gamePT would otherwise dangle into the next test.
class ControllerInput : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(&game, 0, sizeof game);
        gamePT = &game;
        mEv_SetTitleDemo(-1);
    }
    void TearDown() override {
        gamePT = nullptr;
        mEv_SetTitleDemo(-1);
    }
    Game game;
};

// The pad data is written once and never changed, so every difference in the second half comes
// from the title-demo value alone: -1 and 0 let input through, 2 makes all six getters return 0.
TEST_F(ControllerInput, FirstControllerButtonsAndNothingDuringTheTitleDemo) {
    game.pads[0].now.button = BUTTON_A | BUTTON_B;
    game.pads[0].pressed.button = BUTTON_B;
    game.pads[0].now.stick_x = -70;
    game.pads[0].now.stick_y = 12;
    // Controller 2 holds everything, so a getter that read or mixed in the wrong pad would fail
    // the exact comparisons below.
    game.pads[1].now.button = 0xFFFF;
    EXPECT_EQ(chkButton(BUTTON_A | BUTTON_B), 1);
    // A is held but Z is not. The answer is 0, so chkButton needs every bit of the mask and not
    // just one of them.
    EXPECT_EQ(chkButton(BUTTON_A | BUTTON_Z), 0);
    EXPECT_EQ(getButton(), BUTTON_A | BUTTON_B);
    EXPECT_EQ(chkTrigger(BUTTON_B), 1);
    EXPECT_EQ(chkTrigger(BUTTON_A), 0);
    EXPECT_EQ(getTrigger(), BUTTON_B);
    EXPECT_EQ(getJoystick_X(), -70);
    EXPECT_EQ(getJoystick_Y(), 12);
    mEv_SetTitleDemo(0);
    EXPECT_EQ(chkButton(BUTTON_A), 1) << "0 is a real game";
    mEv_SetTitleDemo(2);
    EXPECT_EQ(chkButton(BUTTON_A), 0);
    EXPECT_EQ(getButton(), 0);
    EXPECT_EQ(chkTrigger(BUTTON_B), 0);
    EXPECT_EQ(getTrigger(), 0);
    EXPECT_EQ(getJoystick_X(), 0);
    EXPECT_EQ(getJoystick_Y(), 0);
}

TEST_F(ControllerInput, StickRecordDeadZoneClampAndLastValues) {
    // The first pair of results is the input over 61, clamped to 1: 30 gives 30/61 = 0.492 and -80
    // gives -1. The second pair takes off the dead-zone radius first and divides by what is left
    // of 61: (30 - 9.899) / 51.101 = 0.393. Angles are 16-bit with 0x4000 as a quarter turn, so
    // straight down is 0xC000, negative as an s16.
    struct Case {
        f32 x, y;
        f32 ex, ey, ex2, ey2;
        s16 angle;
    } cases[] = {
        {61, 0, 1, 0, 1, 0, 0},
        {0, -80, 0, -1, 0, -1, static_cast<s16>(0xC000)},
        {30, 0, 30.0f / 61, 0, (30 - 9.899495f) / 51.100505f, 0, 0},
        {0, 61, 0, 1, 0, 1, 0x4000},
    };
    for (const Case& c : cases) {
        mCon con{};
        const f32 m2 = mCon_calc(&con, c.x, c.y);
        EXPECT_EQ(con.angle, c.angle) << c.x << "," << c.y;
        EXPECT_NEAR(con.x, c.ex, 1e-3) << c.x << "," << c.y;
        EXPECT_NEAR(con.y, c.ey, 1e-3) << c.x << "," << c.y;
        EXPECT_NEAR(con.x2, c.ex2, 1e-3) << c.x << "," << c.y;
        EXPECT_NEAR(con.y2, c.ey2, 1e-3) << c.x << "," << c.y;
        EXPECT_EQ(m2, con.magnitude2);
    }
    mCon con{};
    mCon_calc(&con, 0, -80);
    // (7, 7) has length 7 times the square root of 2, about 9.8995, which is the dead-zone radius
    // itself, so the boundary counts as dead. The call before it is needed to leave an angle to
    // keep and values to move into last_y and last_y2.
    const f32 m = mCon_calc(&con, 7, 7);
    EXPECT_EQ(m, 0.0f);
    EXPECT_EQ(con.x, 0.0f);
    EXPECT_EQ(con.y, 0.0f);
    EXPECT_EQ(con.magnitude, 0.0f);
    EXPECT_EQ(con.x2 + con.y2 + con.magnitude2, 0.0f);
    EXPECT_EQ(con.angle, static_cast<s16>(0xC000)) << "the dead zone keeps the angle";
    EXPECT_NEAR(con.last_y, -1.0f, 1e-3);
    EXPECT_NEAR(con.last_y2, -1.0f, 1e-3);

    // mCon_main does the same work from the game's first pad and stores the record in game.mcon,
    // so 61 has to arrive there as full deflection.
    game.pads[0].now.stick_x = 61;
    mCon_main(&game);
    EXPECT_NEAR(game.mcon.x, 1.0f, 1e-6);
}

// The pairs fit raw times 5/6 with the fraction dropped: 71 gives 59.17 and becomes 59, -128 gives
// -106.67 and becomes -106. Rounding down instead would turn -1 into -1 rather than 0.
TEST(StickCorrection, TruncatesTowardZero) {
    const struct {
        s8 raw, logical;
    } cases[] = {{-72, -60}, {71, 59}, {72, 60}, {-71, -59}, {0, 0}, {127, 105}, {-128, -106}, {1, 0}, {-1, 0}};
    for (const auto& c : cases) {
        Pad_input pad{};
        pad.now.stick_x = c.raw;
        pad.now.stick_y = c.raw;
        pad_correct_stick(&pad);
        EXPECT_EQ(pad.released.stick_x, c.logical) << int(c.raw);
        EXPECT_EQ(pad.released.stick_y, c.logical) << int(c.raw);
        // The corrected value goes into the released record, so the raw reading must still be
        // available afterwards.
        EXPECT_EQ(pad_physical_stick_x(&pad), c.raw);
    }
}

// ---------------------------------------------------------------- rumble

class Rumble : public ::testing::Test {
protected:
    void SetUp() override {
        padmgr_Init(nullptr);
        // No real pad is polled here, so port 0 is marked as a controller by hand.
        padmgr_class.pad_type[0] = PADMGR_TYPE_CONTROLLER;
        common_data_init();
        mVibctl_ct();
        mVibctl_init();
        mEv_SetTitleDemo(-1);
    }
    void TearDown() override {
        // Cleanup takes the frame callback out of the pad manager, so later tests that step the
        // manager do not run the rumble code.
        mVibctl_cleanup();
        mVibctl_ct();
        common_data_init();
    }
    // The pad manager's per-read work around one PC read.
    void read() {
        // The order matters: the callback advances the elements and makes the motor request, then
        // the second call carries it out. Swapped, the motor would lag one read behind the element
        // it is compared with.
        padmgr_FrameCallbackPC();
        padmgr_RumblePC();
    }
};

TEST_F(Rumble, EntriesAreRefusedWhenFarFullOrEmpty) {
    // The first entry is too far away at 640, the second has no attack, sustain or release time.
    // Neither may use up an element.
    mVibctl_entry(100, 1, 1, 1, 5, 5, 5, 640.0f);
    mVibctl_entry(100, 1, 1, 1, 0, 0, 0, 0.0f);
    EXPECT_EQ(mVib_info.count, 0);
    // With no attack time the element starts directly in sustain, and the unused attack phase gets
    // an inverse of -1 instead of a division by zero. At distance 100 the factor is down to 1/60,
    // while the entry at 10 below keeps the full 1.0.
    mVibctl_entry(100, 1, 1, 1, 0, 5, 5, 100.0f);
    ASSERT_EQ(mVib_info.count, 1);
    EXPECT_FLOAT_EQ(mVib_info.elems[0].distance_factor, 1.0f / 60.0f);
    EXPECT_EQ(mVib_info.elems[0].phase, mVib_PHASE_SUSTAIN);
    EXPECT_FLOAT_EQ(mVib_info.elems[0].phase_info[0].inverse, -1.0f);
    mVibctl_simple_entry(50, 2, 0, 0, 3, 10.0f);
    EXPECT_EQ(mVib_info.elems[1].phase, mVib_PHASE_RELEASE);
    EXPECT_FLOAT_EQ(mVib_info.elems[1].distance_factor, 1.0f);
    mVibctl_simple_entry(50, 2, 1, 1, 1, 0.0f);
    mVibctl_simple_entry(50, 2, 1, 1, 1, 0.0f);
    EXPECT_EQ(mVib_info.count, 4);
    mVibctl_simple_entry(50, 2, 1, 1, 1, 0.0f);
    EXPECT_EQ(mVib_info.count, 4) << "a fifth element is refused";
}

TEST_F(Rumble, AttackRampsAndTheMotorRunsWhenPowerAccumulates) {
    read();  // no element: a stop request arms the motor timer
    mVibctl_simple_entry(100, 1, 10, 0, 0, 0.0f);
    const f32 want_power[10] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f};
    const s32 want_motor[10] = {0, 0, 0, 1, 0, 1, 0, 1, 1, 1};
    // The test repeats the accumulator: power adds up and each whole 1.0 buys one frame of motor.
    // 0.1 + 0.2 + 0.3 + 0.4 reaches 1.0 in frame 3, then 0.5 + 0.6 = 1.1 fires in frame 5 and
    // carries 0.1 onward.
    f32 acc = 0;
    for (int f = 0; f < 10; f++) {
        read();
        ASSERT_EQ(mVib_info.count, 1) << "frame " << f;
        const mVibElem& e = mVib_info.elems[0];
        EXPECT_NEAR(e.power, want_power[f], 1e-5) << "frame " << f;
        acc += want_power[f];
        const s32 run = acc >= 1.0f ? 1 : 0;
        if (run) acc -= 1.0f;
        EXPECT_EQ(e.motor, run) << "frame " << f;
        EXPECT_EQ(e.motor, want_motor[f]) << "frame " << f;
        EXPECT_EQ(padmgr_class.rumble[0].current, want_motor[f]) << "the motor follows the strongest element";
    }
    // The empty sustain and release phases last one frame each.
    read();
    EXPECT_EQ(mVib_info.elems[0].phase, mVib_PHASE_RELEASE);
    read();
    EXPECT_EQ(mVib_info.count, 0);
    EXPECT_EQ(mVib_info.target, nullptr);
    EXPECT_EQ(padmgr_class.rumble[0].requested, 0);
}

TEST_F(Rumble, ForceStopHoldsTheMotorAndStopsThePadOnce) {
    read();
    common_data.save.save.vibration_off = 1;
    // Full power sustained for 30 frames would run the motor on every read, so only the force stop
    // can explain the silence. It also outlasts the seven reads of this test, so the same element
    // is there to start the motor again.
    mVibctl_simple_entry(100, 14, 0, 30, 0, 0.0f);
    for (int f = 0; f < 5; f++) {
        read();
        EXPECT_EQ(padmgr_class.rumble[0].requested, 0) << "never commanded";
        if (f == 0) {
            EXPECT_EQ(padmgr_class.force_stop, 3) << "force stop turned on, then counted";
        }
    }
    EXPECT_EQ(mVib_info.force_stop, mVib_FORCE_STOP_OPTION);
    EXPECT_EQ(padmgr_class.force_stop, 1) << "turned on once: the counter ran down to its hold";
    common_data.save.save.vibration_off = 0;
    // Recovery takes two reads: the first lifts the pad's force stop, and the motor is checked
    // after the second.
    read();
    EXPECT_EQ(padmgr_class.force_stop, 0);
    read();
    EXPECT_EQ(padmgr_class.rumble[0].current, 1) << "runs again once the bit is gone";

    mVibctl_reset();
    EXPECT_EQ(mVib_info.force_stop, mVib_FORCE_STOP_RESET);
    // TearDown calls the cleanup once more, so it has to tolerate running twice.
    mVibctl_cleanup();
    EXPECT_EQ(padmgr_class.frame_callback, nullptr);
}

TEST(RumblePatterns, TableLengthsAndEnds) {
    const s32 lengths[16] = {1, 1, 2, 3, 4, 5, 8, 8, 60, 9, 36, 13, 14, 7, 1, 13};
    for (int i = 0; i < 16; i++) EXPECT_EQ(mVW_data[i].length, lengths[i]) << i;
    // Index 59 is the last entry of the 60-long pattern and 35 the last of the 36-long one. A
    // shifted or shortened table would fail here even with the right length field.
    EXPECT_EQ(mVW_data[8].values[59], 2);
    EXPECT_EQ(mVW_data[8].values[54], 0);
    EXPECT_EQ(mVW_data[10].values[35], 1);
    EXPECT_EQ(mVW_data[10].values[19], 0);
}

}  // namespace
