// The pad manager: the console-to-game button layout, the per-port read
// handling, and the hand-over to a state's records once per frame-hub call.
#include "frame/padmgr.h"

#include "kept_objects.h"
#include "Kervane/ZUtility/ZUTGamePad.h"
#include "pc_keybindings.h"
#include "pc_main.h"
#include "pc_pad_internal.h"

#include "services/m_debug.h"
#include "pc_port_menus.h"
#include "sdk/pad.h"
#include "sdk/vi.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(PadButtons, ConsoleBitsMapToTheGameLayout) {
    const struct {
        u16 console;
        u16 game;
    } cases[] = {
        {0x0100, BUTTON_A},     {0x0200, BUTTON_B},      {0x0010, BUTTON_Z},     {0x1000, BUTTON_START},
        {0x0008, BUTTON_DUP},   {0x0004, BUTTON_DDOWN},  {0x0001, BUTTON_DLEFT}, {0x0002, BUTTON_DRIGHT},
        {0x0800, BUTTON_Y},     {0x0400, BUTTON_X},      {0x0040, BUTTON_L},     {0x0020, BUTTON_R},
        {0x0000, 0},            {0x1F7F, 0xFFF0},        {0x8000, 0},  // bits the game has no use for
    };
    for (const auto& c : cases) EXPECT_EQ(padmgr_ConvertButtons(c.console, 0, 0), c.game) << std::hex << c.console;
}

TEST(PadButtons, SecondStickBeyond28GivesTheCButtons) {
    const struct {
        s8 x, y;
        u16 game;
    } cases[] = {
        {127, 0, BUTTON_CRIGHT}, {28, 0, 0},          {29, 0, BUTTON_CRIGHT},  {-28, 0, 0},
        {-29, 0, BUTTON_CLEFT},  {0, 29, BUTTON_CUP}, {0, -29, BUTTON_CDOWN},  {0, 28, 0},
        {-128, 127, BUTTON_CLEFT | BUTTON_CUP},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(padmgr_ConvertButtons(0, c.x, c.y), c.game) << int(c.x) << "," << int(c.y);
    }
}

class PadManager : public testing::Test {
protected:
    void SetUp() override {
        // The hub's frame count is the deterministic clock's time: a count
        // set here must not move the clock of the tests that follow.
        kept_.keep(pc_frame_counter);
        padmgr_Init(nullptr);
        new_Debug_mode();
        g_pc_paused = 0;
        g_pc_pause_input_drain = 0;
        memset(pads, 0, sizeof pads);
    }
    void TearDown() override {
        g_pc_paused = 0;
        g_pc_pause_input_drain = 0;
    }
    // One read of the ports with the given raw values.
    void read(u16 button0, s8 x0 = 0, s8 y0 = 0, u8 status0 = PADMGR_STATUS_OK) {
        padmgr_class.raw[0] = {static_cast<s16>(button0), x0, y0, status0, 0};
        for (s32 p = 1; p < PADMGR_PORTS; p++) padmgr_class.raw[p] = {static_cast<s16>(BUTTON_A), 50, 50, 0, 0};
        padmgr_HandleDoneReadPadMsg();
    }
    Pad_input pads[PADMGR_PORTS];
    pi_test::KeptObjects kept_;
};

TEST_F(PadManager, ReadsCollectPressesAndReleasesUntilHandedOver) {
    padmgr_class.pad_type[0] = PADMGR_TYPE_CONTROLLER;
    read(BUTTON_A, 72, -72);
    const Pad_input& p0 = padmgr_class.pads[0];
    EXPECT_EQ(p0.now.button, BUTTON_A);
    EXPECT_EQ(p0.pressed.button, BUTTON_A);
    EXPECT_EQ(p0.released.button, 0);
    EXPECT_EQ(p0.released.stick_x, 60) << "stick rescaled by 60/72";
    EXPECT_EQ(p0.released.stick_y, -60);
    EXPECT_EQ(p0.pressed.stick_x, 72) << "stick movement since the hand-over";

    read(BUTTON_B, 72, -70);
    EXPECT_EQ(p0.last.button, BUTTON_A);
    EXPECT_EQ(p0.pressed.button, BUTTON_A | BUTTON_B) << "kept until handed over";
    EXPECT_EQ(p0.released.button, BUTTON_A);
    EXPECT_EQ(p0.pressed.stick_y, -70);

    padmgr_RequestPadData_NonLock(pads, 1);
    EXPECT_EQ(pads[0].pressed.button, BUTTON_A | BUTTON_B);
    EXPECT_EQ(p0.pressed.button, 0);
    EXPECT_EQ(p0.released.button, 0);
    EXPECT_EQ(p0.pressed.stick_x, 0);
    EXPECT_EQ(p0.now.button, BUTTON_B) << "the held state stays";

    // Ports that are not controllers see nothing, whatever was read.
    for (s32 p = 1; p < PADMGR_PORTS; p++) {
        EXPECT_EQ(pads[p].now.button, 0);
        EXPECT_EQ(pads[p].now.stick_x, 0);
    }
}

TEST_F(PadManager, ReadStatusDecidesWhatAControllerPortTakes) {
    const struct {
        u8 status;
        u16 now;       // buttons after the read (A held before)
        s16 now_status;
        u8 type_after;
    } cases[] = {
        {PADMGR_STATUS_OK, BUTTON_B, 0, PADMGR_TYPE_CONTROLLER},
        {PADMGR_STATUS_KEEP, BUTTON_A, 0, PADMGR_TYPE_CONTROLLER},
        {PADMGR_STATUS_ERROR, 0, PADMGR_STATUS_ERROR, PADMGR_TYPE_UNKNOWN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.status));
        padmgr_Init(nullptr);
        padmgr_class.pad_type[0] = PADMGR_TYPE_CONTROLLER;
        read(BUTTON_A, 10, 10);
        read(BUTTON_B, 20, 20, c.status);
        EXPECT_EQ(padmgr_class.pads[0].now.button, c.now);
        EXPECT_EQ(padmgr_class.pads[0].now.status, c.now_status);
        EXPECT_EQ(padmgr_class.pad_type[0], c.type_after);
        EXPECT_EQ(padmgr_isConnectedController(0), c.type_after == PADMGR_TYPE_CONTROLLER);
    }
}

TEST_F(PadManager, DebugRegisterForcesPressesOfHeldButtons) {
    padmgr_class.pad_type[0] = PADMGR_TYPE_CONTROLLER;
    SREG(16) = static_cast<s16>(BUTTON_A);
    read(BUTTON_A);
    padmgr_RequestPadData_NonLock(pads, 1);
    read(BUTTON_A);
    EXPECT_EQ(padmgr_class.pads[0].pressed.button, BUTTON_A) << "held, yet pressed again";
    SREG(16) = 0;
}

TEST_F(PadManager, OwnRecordsComputeTheirEdgesFromTheirLastState) {
    padmgr_class.pad_type[0] = PADMGR_TYPE_CONTROLLER;
    pads[0].now.button = BUTTON_A;
    read(BUTTON_B, 36, 0);
    padmgr_RequestPadData_NonLock(pads, 0);
    EXPECT_EQ(pads[0].last.button, BUTTON_A);
    EXPECT_EQ(pads[0].now.button, BUTTON_B);
    EXPECT_EQ(pads[0].pressed.button, BUTTON_B);
    EXPECT_EQ(pads[0].released.button, BUTTON_A);
    EXPECT_EQ(pads[0].released.stick_x, 30);
    padmgr_RequestPadData_NonLock(pads, 0);
    EXPECT_EQ(pads[0].pressed.button, 0);
    EXPECT_EQ(pads[0].released.button, 0);
}

// The controllers are read at the first request after a frame-hub call; a
// request within the same hub frame hands over no edge a second time. (The
// pad layer reads no controller here, so a button held before shows as a
// release.)
TEST_F(PadManager, RequestsReadOncePerHubFrameAndNeverRepeatEdges) {
    padmgr_class.pad_type[0] = PADMGR_TYPE_CONTROLLER;
    padmgr_class.pads[0].now.button = BUTTON_A | BUTTON_START;
    const struct {
        u32 hub_frame;
        u16 released;
        u16 last;
    } steps[] = {
        {500, BUTTON_A | BUTTON_START, BUTTON_A | BUTTON_START},  // new hub frame: read
        {500, 0, 0},                                                // same frame: nothing new
        {500, 0, 0},
        {501, 0, 0},                                                // next frame: read, nothing held
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.hub_frame);
        pc_frame_counter = s.hub_frame;
        padmgr_RequestPadData(pads, 1);
        EXPECT_EQ(pads[0].now.button, 0);
        EXPECT_EQ(pads[0].last.button, s.last);
        EXPECT_EQ(pads[0].released.button, s.released);
        EXPECT_EQ(pads[0].pressed.button, 0);
    }
    EXPECT_TRUE(padmgr_isConnectedController(0));
    EXPECT_FALSE(padmgr_isConnectedController(1)) << "only port 0 is marked by the PC read";
}

// The keyboard as the pad layer sees it: nothing held, only taps.
const u8* no_keys(int* count) {
    static const u8 keys[SDL_NUM_SCANCODES] = {};
    *count = SDL_NUM_SCANCODES;
    return keys;
}
u32 no_mouse(void) { return 0; }
s32 no_typing(void) { return 0; }
s32 no_typing_key(s32) { return 0; }

// A key tapped between two frames, read as the frame reads the pad: the
// framework's pads first, then the pad manager's own read. The game sees
// one press, whichever read comes first, and the framework's pads see it
// too; the frame after, one release.
TEST_F(PadManager, AKeyTappedBetweenTwoFramesReachesTheGameOnceThroughBothReads) {
    kept_.keep(g_pc_deterministic);
    g_pc_deterministic = 1;  // the framework's pads read at most every 16 ms of the frames' clock
    const PCPadInputHooks hooks = {no_keys, no_mouse, no_typing, no_typing_key, no_typing};
    pc_pad_set_input_hooks(&hooks);
    pc_pad_reset_state();
    pc_keybindings_reset();
    pc_frame_counter = 3000;
    padmgr_RequestPadData(pads, 1);
    const struct {
        bool tap;     // Y tapped before this frame
        u16 now, pressed, released;
    } frames[] = {
        {true, BUTTON_Y, BUTTON_Y, 0},
        {false, 0, 0, BUTTON_Y},
        {false, 0, 0, 0},
        {true, BUTTON_Y, BUTTON_Y, 0},
    };
    for (const auto& f : frames) {
        SCOPED_TRACE(pc_frame_counter);
        if (f.tap) pc_pad_key_pressed(SDL_SCANCODE_Y);
        pc_frame_counter++;
        padmgr_RequestPadData(pads, 1);
        EXPECT_EQ(pads[0].now.button, f.now);
        EXPECT_EQ(pads[0].pressed.button, f.pressed);
        EXPECT_EQ(pads[0].released.button, f.released);
        EXPECT_EQ((ZUTGamePad::getPadButton(ZUTGamePad::EPort1).mButton & PAD_BUTTON_Y) != 0, f.now != 0)
            << "the framework's pads";
        // A second request within the frame hands over nothing new.
        padmgr_RequestPadData(pads, 1);
        EXPECT_EQ(pads[0].pressed.button, 0);
    }
    pc_pad_set_input_hooks(nullptr);
    pc_pad_reset_state();
}

// The pause menu holds the game's input back while it is open and, after it
// closes, until every button is let go: a button held through the closing
// reaches the game only once it is pressed again.
TEST_F(PadManager, AButtonHeldThroughThePauseMenuCountsOnlyWhenPressedAgain) {
    padmgr_class.pad_type[2] = 3;  // whatever the PC read finds, ports 1-3 keep their type
    const struct {
        const char* what;
        u8 paused;
        u8 closing;        // the menu closes just before this read
        u16 console;       // console pad bits held on port 0
        s8 stick_x;
        u16 now;           // what the game's record shows
        s8 now_stick_x;
        u16 pressed;
        u8 drain_after;
    } steps[] = {
        {"menu open, A held", 1, 0, 0x0100, 100, 0, 0, 0, 0},
        {"menu closes with A held", 0, 1, 0x0100, 100, 0, 0, 0, 1},
        {"A still held", 0, 0, 0x0100, 0, 0, 0, 0, 1},
        {"everything let go", 0, 0, 0x0000, 100, 0, 100, 0, 0},
        {"A pressed again", 0, 0, 0x0100, 0, BUTTON_A, 0, BUTTON_A, 0},
        {"A held on", 0, 0, 0x0100, 0, BUTTON_A, 0, 0, 0},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        g_pc_paused = s.paused;
        if (s.closing) g_pc_pause_input_drain = 1;
        PADStatus status[PAD_MAX_CONTROLLERS] = {};
        status[0].button = s.console;
        status[0].stickX = s.stick_x;
        padmgr_TakePADStatus(status);
        padmgr_RequestPadData_NonLock(pads, 1);
        EXPECT_EQ(pads[0].now.button, s.now);
        EXPECT_EQ(pads[0].now.stick_x, s.now_stick_x);
        EXPECT_EQ(pads[0].pressed.button, s.pressed);
        EXPECT_EQ(g_pc_pause_input_drain, s.drain_after);
        EXPECT_EQ(padmgr_class.pad_type[0], PADMGR_TYPE_CONTROLLER);
        EXPECT_EQ(padmgr_class.pad_type[1], PADMGR_TYPE_UNKNOWN);
        EXPECT_EQ(padmgr_class.pad_type[2], 3);
    }
}

TEST_F(PadManager, PauseDrainEndsAtTheFirstReadWithNothingHeld) {
    g_pc_pause_input_drain = 1;
    pc_frame_counter = 900;
    padmgr_RequestPadData(pads, 1);
    EXPECT_EQ(g_pc_pause_input_drain, 0);
}

// The rumble step of the console's pad thread: a force stop counts towards
// 1 (and holds there) or up to 0, stopping every motor while it runs; with
// no force stop a requested state reaches the motor once, and "off" is sent
// for a few more frames.
TEST_F(PadManager, RumbleStepFollowsTheForceStopCounterAndTheRequests) {
    padmgr_class.pad_type[0] = PADMGR_TYPE_CONTROLLER;
    const struct {
        const char* what;
        void (*before)();
        s16 force_stop;  // after the step
        u8 current;      // port 0's motor state after the step
        u8 countdown;
        u8 timer;
    } steps[] = {
        {"request on", [] { padmgr_RumbleSet(0, 2); }, 0, 2, 0, 239},
        {"held on", [] {}, 0, 2, 0, 238},
        {"request off", [] { padmgr_RumbleSet(0, 0); }, 0, 0, 3, 239},
        {"off sent again", [] {}, 0, 0, 2, 238},
        {"force stop on", [] { padmgr_force_stop_ON(); }, 3, 0, 0, 238},
        {"counts down, dropping requests", [] { padmgr_RumbleSet(0, 2); }, 2, 0, 0, 240},
        {"reaches 1", [] {}, 1, 0, 0, 240},
        {"holds at 1", [] {}, 1, 0, 0, 240},
        {"force stop off", [] { padmgr_force_stop_OFF(); }, 0, 0, 0, 239},
        {"request on again", [] { padmgr_RumbleSet(0, 2); }, 0, 2, 0, 239},
        {"reset", [] { padmgr_RumbleReset(); }, -2, 0, 0, 239},
        {"counts up", [] {}, -1, 0, 0, 239},
        {"ends", [] {}, 0, 0, 0, 239},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        s.before();
        padmgr_Rumble();
        EXPECT_EQ(padmgr_class.force_stop, s.force_stop);
        EXPECT_EQ(padmgr_class.rumble[0].current, s.current);
        EXPECT_EQ(padmgr_class.rumble[0].countdown, s.countdown);
        EXPECT_EQ(padmgr_class.rumble_timer, s.timer);
    }
    // With the rumble time used up every motor stops.
    padmgr_class.rumble_timer = 0;
    padmgr_RumbleSet(0, 1);
    padmgr_Rumble();
    EXPECT_EQ(padmgr_class.rumble[0].current, 0);
    EXPECT_EQ(padmgr_class.rumble[0].requested, 0);
}

TEST_F(PadManager, ClearingKeepsOnlyTheStatus) {
    pads[2].now = {BUTTON_A, 5, 6, 8};
    pads[2].pressed = {BUTTON_A, 1, 1, 0};
    pads[2].released = {BUTTON_B, 2, 2, 0};
    padmgr_ClearPadData(pads);
    EXPECT_EQ(pads[2].last.button, BUTTON_A);
    EXPECT_EQ(pads[2].now.button, 0);
    EXPECT_EQ(pads[2].now.stick_x, 0);
    EXPECT_EQ(pads[2].now.status, 8);
    EXPECT_EQ(pads[2].pressed.button, 0);
    EXPECT_EQ(pads[2].released.button, 0);
}

}  // namespace
