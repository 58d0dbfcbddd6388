// Pads: the SDK's clamps, pad 0 from bound keys and mouse buttons, the Ctrl+S
// rule, and an SDL virtual game controller for buttons, sticks with their
// dead zone, triggers, hot-plugging and rumble.
#include "pc_keybindings.h"
#include "pc_pad_internal.h"
#include "sdk/pad.h"
#include "sdk/vi.h"
#include "pad_fixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

PADStatus pad(s8 x, s8 y, s8 cx, s8 cy, u8 tl, u8 tr, s8 err = 0) {
    PADStatus p = {};
    p.stickX = x;
    p.stickY = y;
    p.substickX = cx;
    p.substickY = cy;
    p.triggerLeft = tl;
    p.triggerRight = tr;
    p.err = err;
    return p;
}

struct ClampCase {
    PADStatus in;
    s8 x, y, cx, cy;
    u8 tl, tr;
};

void expect_clamped(const ClampCase& c, void (*clamp)(PADStatus*)) {
    PADStatus p[4] = {c.in, c.in, c.in, c.in};
    clamp(p);
    for (int i = 0; i < 4; i++) {
        const std::string at = std::to_string(c.in.stickX) + "," + std::to_string(c.in.stickY);
        EXPECT_EQ(p[i].stickX, c.x) << at;
        EXPECT_EQ(p[i].stickY, c.y) << at;
        EXPECT_EQ(p[i].substickX, c.cx) << at;
        EXPECT_EQ(p[i].substickY, c.cy) << at;
        EXPECT_EQ(p[i].triggerLeft, c.tl) << at;
        EXPECT_EQ(p[i].triggerRight, c.tr) << at;
    }
}

TEST(PadClamp, OctagonGate) {
    const ClampCase cases[] = {
        // Full right: 112 after the dead zone, measure 4,480 > 2,880: 72.
        {pad(127, 0, 127, 0, 0, 0), 72, 0, 59, 0, 0, 0},
        {pad(-128, 0, 0, -128, 0, 0), -72, 0, 0, -59, 0, 0},
        // Full diagonal: both 112, measure 40*112 + 32*112 = 8,064: 40 each.
        {pad(127, 127, 127, 127, 0, 0), 40, 40, 31, 31, 0, 0},
        // (-128, 127): 113 and 112, measure 8,104: -40 and 39.
        {pad(-128, 127, 0, 0, 0, 0), -40, 39, 0, 0, 0, 0},
        // Inside the gate only the dead zone comes off.
        {pad(50, -20, 20, 16, 0, 0), 35, -5, 5, 1, 0, 0},
        {pad(15, -15, 15, 15, 0, 0), 0, 0, 0, 0, 0, 0},
        // Triggers: at or below 30 nothing, above 180 held at 150.
        {pad(0, 0, 0, 0, 200, 25), 0, 0, 0, 0, 150, 0},
        {pad(0, 0, 0, 0, 31, 180), 0, 0, 0, 0, 1, 150},
        // A record with an error is left alone.
        {pad(127, 127, 127, 127, 200, 200, -1), 127, 127, 127, 127, 200, 200},
    };
    for (const ClampCase& c : cases) expect_clamped(c, PADClamp);
}

TEST(PadClamp, Circle) {
    const ClampCase cases[] = {
        // (112, 112): length 158, 112 * 56 / 158 = 39.
        {pad(127, 127, 0, 0, 0, 0), 39, 39, 0, 0, 0, 0},
        {pad(127, 0, 127, 0, 0, 0), 56, 0, 44, 0, 0, 0},
        {pad(-128, 0, 0, -128, 0, 0), -56, 0, 0, -44, 0, 0},
        {pad(14, -14, 15, -15, 0, 0), 0, 0, 0, 0, 0, 0},
        {pad(40, -40, 30, 20, 0, 0), 25, -25, 15, 5, 0, 0},
        {pad(0, 0, 0, 0, 255, 30), 0, 0, 0, 0, 150, 0},
        {pad(127, 127, 0, 0, 200, 0, -2), 127, 127, 0, 0, 200, 0},
    };
    for (const ClampCase& c : cases) expect_clamped(c, PADClampCircle);
}

// The keyboard and mouse as the pad layer sees them.
u8 g_keys[SDL_NUM_SCANCODES];
u32 g_mouse = 0;
const u8* fake_keys(int* count) {
    *count = SDL_NUM_SCANCODES;
    return g_keys;
}
u32 fake_mouse(void) { return g_mouse; }
// The menus' typing state: a text field taking keys, or the chat box open.
bool g_typing = false;
bool g_chat = false;
s32 fake_takes_keys(void) { return g_typing; }
s32 fake_chat_active(void) { return g_chat; }
// Printable keys type; arrows and Shift do too, Return does not here.
s32 fake_key_types(s32 key) {
    return key == SDL_SCANCODE_SPACE || (key >= SDL_SCANCODE_A && key <= SDL_SCANCODE_Z) || key == SDL_SCANCODE_UP ||
           key == SDL_SCANCODE_LSHIFT;
}
const PCPadInputHooks kFakeInput = {fake_keys, fake_mouse, fake_takes_keys, fake_key_types, fake_chat_active};

class PadInput : public pad_test::HookedPad {
protected:
    void SetUp() override {
        memset(g_keys, 0, sizeof g_keys);
        g_mouse = 0;
        g_typing = g_chat = false;
        use_hooks(&kFakeInput);
        frame_before_ = pc_frame_counter;
    }
    void TearDown() override {
        pc_frame_counter = frame_before_;
        HookedPad::TearDown();
    }
    // The read of the next frame.
    static PADStatus read0() {
        pc_frame_counter++;
        return read_again();
    }
    // One more read within the frame of the last.
    static PADStatus read_again() {
        PADStatus p[4];
        memset(p, 0x55, sizeof p);
        EXPECT_EQ(PADRead(p), PAD_CHAN0_BIT);
        for (int i = 1; i < 4; i++) {
            EXPECT_EQ(p[i].err, PAD_ERR_NONE);
            EXPECT_EQ(p[i].button, 0);
            EXPECT_EQ(p[i].stickX, 0);
        }
        EXPECT_EQ(p[0].err, PAD_ERR_NONE);
        EXPECT_EQ(p[0].analogA, 0);
        return p[0];
    }
    static void hold(std::initializer_list<SDL_Scancode> keys) {
        memset(g_keys, 0, sizeof g_keys);
        for (SDL_Scancode k : keys) g_keys[k] = 1;
    }
    u32 frame_before_ = 0;
};

TEST_F(PadInput, BoundKeysMakePadZero) {
    const struct {
        const char* what;
        std::initializer_list<SDL_Scancode> keys;
        u16 button;
        s8 x, y, cx, cy;
    } cases[] = {
        {"nothing", {}, 0, 0, 0, 0, 0},
        {"W and D", {SDL_SCANCODE_W, SDL_SCANCODE_D}, 0, 80, 80, 0, 0},
        {"W and S cancel", {SDL_SCANCODE_W, SDL_SCANCODE_S}, 0, 0, 0, 0, 0},
        {"A key is stick left", {SDL_SCANCODE_A}, 0, -80, 0, 0, 0},
        {"arrows drive the C-stick", {SDL_SCANCODE_UP, SDL_SCANCODE_LEFT}, 0, 0, 0, -80, 80},
        {"C-stick down and right", {SDL_SCANCODE_DOWN, SDL_SCANCODE_RIGHT}, 0, 0, 0, 80, -80},
        {"Space is A, Shift is B", {SDL_SCANCODE_SPACE, SDL_SCANCODE_LSHIFT}, PAD_BUTTON_A | PAD_BUTTON_B, 0, 0, 0, 0},
        {"X, Y, Return", {SDL_SCANCODE_X, SDL_SCANCODE_Y, SDL_SCANCODE_RETURN},
         PAD_BUTTON_X | PAD_BUTTON_Y | PAD_BUTTON_START, 0, 0, 0, 0},
        {"Z, Q, E", {SDL_SCANCODE_Z, SDL_SCANCODE_Q, SDL_SCANCODE_E}, PAD_TRIGGER_Z | PAD_TRIGGER_L | PAD_TRIGGER_R,
         0, 0, 0, 0},
        {"D-pad keys", {SDL_SCANCODE_I, SDL_SCANCODE_K, SDL_SCANCODE_J, SDL_SCANCODE_L},
         PAD_BUTTON_UP | PAD_BUTTON_DOWN | PAD_BUTTON_LEFT | PAD_BUTTON_RIGHT, 0, 0, 0, 0},
        {"Chat and Map keys press nothing", {SDL_SCANCODE_T, SDL_SCANCODE_M}, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        hold(c.keys);
        const PADStatus p = read0();
        EXPECT_EQ(p.button, c.button) << c.what;
        EXPECT_EQ(p.stickX, c.x) << c.what;
        EXPECT_EQ(p.stickY, c.y) << c.what;
        EXPECT_EQ(p.substickX, c.cx) << c.what;
        EXPECT_EQ(p.substickY, c.cy) << c.what;
    }
}

TEST_F(PadInput, MouseButtonsAndUnboundActions) {
    pc_keybindings_set_key(PC_BIND_A, PC_KEY_MOUSE_LEFT);
    pc_keybindings_set_key(PC_BIND_B, PC_KEY_NONE);
    g_mouse = SDL_BUTTON(SDL_BUTTON_LEFT);
    hold({SDL_SCANCODE_LSHIFT, SDL_SCANCODE_SPACE});
    EXPECT_EQ(read0().button, PAD_BUTTON_A);
    g_mouse = SDL_BUTTON(SDL_BUTTON_RIGHT);
    EXPECT_EQ(read0().button, 0);
}

TEST_F(PadInput, CtrlSKeepsTheActionsOnSDeadUntilSIsReleased) {
    hold({SDL_SCANCODE_LCTRL, SDL_SCANCODE_S});
    EXPECT_EQ(read0().stickY, 0);
    hold({SDL_SCANCODE_S});  // Ctrl let go first, S still down
    EXPECT_EQ(read0().stickY, 0);
    hold({});
    EXPECT_EQ(read0().stickY, 0);
    hold({SDL_SCANCODE_S});
    EXPECT_EQ(read0().stickY, -80);
    hold({SDL_SCANCODE_RCTRL, SDL_SCANCODE_W});  // Ctrl alone does not hold W back
    EXPECT_EQ(read0().stickY, 80);
}

// Alt+Return belongs to the window and the desktop, as Ctrl+S to the save.
TEST_F(PadInput, AltReturnKeepsTheActionsOnReturnDeadUntilReturnIsReleased) {
    for (const SDL_Scancode alt : {SDL_SCANCODE_LALT, SDL_SCANCODE_RALT}) {
        hold({alt, SDL_SCANCODE_RETURN});
        EXPECT_EQ(read0().button, 0) << alt;
        hold({SDL_SCANCODE_RETURN});  // Alt let go first, Return still down
        EXPECT_EQ(read0().button, 0) << alt;
        hold({});
        EXPECT_EQ(read0().button, 0) << alt;
        hold({SDL_SCANCODE_RETURN});
        EXPECT_EQ(read0().button, PAD_BUTTON_START) << alt;
        hold({alt, SDL_SCANCODE_RETURN});  // Alt pressed over a held Return
        EXPECT_EQ(read0().button, 0) << alt;
        hold({});
        read0();
    }
    // Alt holds back nothing else, and Start bound elsewhere stays Start.
    hold({SDL_SCANCODE_LALT, SDL_SCANCODE_W, SDL_SCANCODE_SPACE});
    PADStatus p = read0();
    EXPECT_EQ(p.stickY, 80);
    EXPECT_EQ(p.button, PAD_BUTTON_A);
    pc_keybindings_set_key(PC_BIND_START, SDL_SCANCODE_P);
    hold({SDL_SCANCODE_LALT, SDL_SCANCODE_P});
    EXPECT_EQ(read0().button, PAD_BUTTON_START);
    // A Return tapped under Alt between two reads presses nothing either.
    hold({SDL_SCANCODE_LALT});
    pc_keybindings_set_key(PC_BIND_START, SDL_SCANCODE_RETURN);
    pc_pad_key_pressed(SDL_SCANCODE_RETURN);
    EXPECT_EQ(read0().button, 0);
}

// A key or a bound mouse button pressed and let go between two frames (a tap
// shorter than a frame) is held for every read of the next frame, and for
// that frame only.
TEST_F(PadInput, ATapBetweenTwoFramesIsHeldForEveryReadOfTheNextFrame) {
    hold({});
    pc_pad_key_pressed(SDL_SCANCODE_SPACE);
    pc_pad_key_pressed(SDL_SCANCODE_W);
    PADStatus p = read0();
    EXPECT_EQ(p.button, PAD_BUTTON_A);
    EXPECT_EQ(p.stickY, 80);
    for (int again = 0; again < 2; again++) {
        p = read_again();
        EXPECT_EQ(p.button, PAD_BUTTON_A) << again;
        EXPECT_EQ(p.stickY, 80) << again;
    }
    p = read0();
    EXPECT_EQ(p.button, 0);
    EXPECT_EQ(p.stickY, 0);
    // A tap made after a frame's reads waits for the next frame's, even
    // when the frame before held its own tap.
    pc_pad_key_pressed(SDL_SCANCODE_SPACE);
    read0();
    pc_pad_key_pressed(SDL_SCANCODE_LSHIFT);
    EXPECT_EQ(read_again().button, PAD_BUTTON_A);
    EXPECT_EQ(read0().button, PAD_BUTTON_B);
    EXPECT_EQ(read0().button, 0);
    // A tap with no read in the frames after it waits for the first read.
    pc_pad_key_pressed(SDL_SCANCODE_SPACE);
    pc_frame_counter += 5;
    EXPECT_EQ(read0().button, PAD_BUTTON_A);
    EXPECT_EQ(read0().button, 0);
    // A tap of a key still held counts once, as the hold does.
    hold({SDL_SCANCODE_SPACE});
    pc_pad_key_pressed(SDL_SCANCODE_SPACE);
    EXPECT_EQ(read0().button, PAD_BUTTON_A);
    hold({});
    EXPECT_EQ(read0().button, 0);
    // A bound mouse button's click.
    pc_keybindings_set_key(PC_BIND_B, PC_KEY_MOUSE_RIGHT);
    pc_pad_mouse_pressed(SDL_BUTTON_RIGHT);
    EXPECT_EQ(read0().button, PAD_BUTTON_B);
    EXPECT_EQ(read_again().button, PAD_BUTTON_B);
    EXPECT_EQ(read0().button, 0);
    pc_keybindings_set_key(PC_BIND_B, PC_KEY_MOUSE_BASE + 32);  // SDL's last mouse button
    pc_pad_mouse_pressed(32);
    EXPECT_EQ(read0().button, PAD_BUTTON_B);
    EXPECT_EQ(read0().button, 0);
    // A tap that typed into a text field presses nothing.
    g_typing = true;
    pc_pad_key_pressed(SDL_SCANCODE_SPACE);
    EXPECT_EQ(read0().button, 0);
    g_typing = false;
    read0();
    EXPECT_EQ(read0().button, 0);
    // Presses of keys and buttons no action may hold are ignored.
    pc_pad_key_pressed(-1);
    pc_pad_key_pressed(SDL_NUM_SCANCODES);
    pc_pad_mouse_pressed(0);
    pc_pad_mouse_pressed(33);
    EXPECT_EQ(read0().button, 0);
}

TEST_F(PadInput, KeysThatTypeTextDoNothingUntilReleased) {
    // Space (A) pressed while a text field takes typing types a space; a key
    // that types nothing still reaches the pad.
    g_typing = true;
    hold({SDL_SCANCODE_SPACE, SDL_SCANCODE_RETURN});
    EXPECT_EQ(read0().button, PAD_BUTTON_START);
    // The field closes with both still held: the read that sees typing end
    // lets nothing through, and what was held then stays dead...
    g_typing = false;
    EXPECT_EQ(read0().button, 0);
    EXPECT_EQ(read0().button, 0);
    // ...until it is released and pressed again.
    hold({SDL_SCANCODE_RETURN});
    EXPECT_EQ(read0().button, 0);
    hold({});
    EXPECT_EQ(read0().button, 0);
    hold({SDL_SCANCODE_SPACE, SDL_SCANCODE_RETURN});
    EXPECT_EQ(read0().button, PAD_BUTTON_A | PAD_BUTTON_START);
}

TEST_F(PadInput, AnOpenChatBoxTakesEveryKeyAndZeroesThePad) {
    g_chat = true;
    hold({SDL_SCANCODE_RETURN, SDL_SCANCODE_W});
    PADStatus p = read0();
    EXPECT_EQ(p.button, 0);
    EXPECT_EQ(p.stickY, 0);
    g_chat = false;
    p = read0();
    EXPECT_EQ(p.button, 0) << "keys held over from the chat stay dead";
    EXPECT_EQ(p.stickY, 0);
    hold({SDL_SCANCODE_W});
    EXPECT_EQ(read0().stickY, 0);
    hold({});
    read0();
    hold({SDL_SCANCODE_X, SDL_SCANCODE_W});
    p = read0();
    EXPECT_EQ(p.button, PAD_BUTTON_X) << "keys pressed after the chat closed work";
    EXPECT_EQ(p.stickY, 80);
}

// What the virtual controller was last asked to rumble with.
struct Rumble {
    int calls = 0;
    u16 low = 0, high = 0;
} g_rumble;

int SDLCALL on_rumble(void*, Uint16 low, Uint16 high) {
    g_rumble.calls++;
    g_rumble.low = low;
    g_rumble.high = high;
    return 0;
}

class PadController : public PadInput, protected pad_test::VirtualController {
protected:
    void SetUp() override {
        PadInput::SetUp();
        g_rumble = {};
        rumble = on_rumble;
        open();
    }
    void TearDown() override {
        PADCleanup();
        close();
        PadInput::TearDown();
    }
};

TEST_F(PadController, ButtonsAsBound) {
    const struct {
        SDL_GameControllerButton b;
        u16 button;
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_A, PAD_BUTTON_A},
        {SDL_CONTROLLER_BUTTON_Y, PAD_BUTTON_Y},
        {SDL_CONTROLLER_BUTTON_BACK, PAD_BUTTON_START},  // Start's second input
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PAD_TRIGGER_Z},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PAD_TRIGGER_L},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PAD_BUTTON_LEFT},
        {SDL_CONTROLLER_BUTTON_GUIDE, 0},
    };
    ASSERT_EQ(PADInit(), 1);
    EXPECT_TRUE(pc_pad_controller_open());
    for (const auto& c : cases) {
        button(c.b, true);
        EXPECT_EQ(read0().button, c.button) << c.b;
        button(c.b, false);
    }
    EXPECT_EQ(read0().button, 0);
}

// A controller button pressed and let go between two frames, as its events
// tell, is held for the next frame's reads; another joystick's or a button
// beyond the controller's 21 presses nothing.
TEST_F(PadController, AButtonTappedBetweenTwoFramesIsHeldForTheNextFrame) {
    ASSERT_EQ(PADInit(), 1);
    read0();
    const SDL_JoystickID id = SDL_JoystickInstanceID(joy);
    pc_pad_button_pressed(id, SDL_CONTROLLER_BUTTON_Y);
    EXPECT_EQ(read0().button, PAD_BUTTON_Y);
    EXPECT_EQ(read_again().button, PAD_BUTTON_Y);
    EXPECT_EQ(read0().button, 0);
    pc_pad_button_pressed(id + 1, SDL_CONTROLLER_BUTTON_Y);
    pc_pad_button_pressed(id, 21);
    pc_pad_button_pressed(id, -1);
    EXPECT_EQ(read0().button, 0);
    // The first and the last of SDL's buttons, A and the touchpad bound to X.
    pc_keybindings_set_pad(PC_BIND_X, SDL_CONTROLLER_BUTTON_TOUCHPAD);
    pc_pad_button_pressed(id, SDL_CONTROLLER_BUTTON_A);
    pc_pad_button_pressed(id, SDL_CONTROLLER_BUTTON_TOUCHPAD);
    EXPECT_EQ(read0().button, PAD_BUTTON_A | PAD_BUTTON_X);
    EXPECT_EQ(read0().button, 0);
}

TEST_F(PadController, SticksReplaceTheKeyboardOnlyOutsideTheDeadZone) {
    hold({SDL_SCANCODE_W, SDL_SCANCODE_D});
    read0();
    axis(SDL_CONTROLLER_AXIS_LEFTX, 3000);
    axis(SDL_CONTROLLER_AXIS_LEFTY, -4000);
    PADStatus p = read0();
    EXPECT_EQ(p.stickX, 80);
    EXPECT_EQ(p.stickY, 80);

    axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    p = read0();
    EXPECT_EQ(p.stickX, -128);
    EXPECT_EQ(p.stickY, 80);

    hold({});
    const struct {
        SDL_GameControllerAxis a;
        s16 v;
        s8 x, y, cx, cy;
    } cases[] = {
        {SDL_CONTROLLER_AXIS_LEFTY, -32768, 0, 127, 0, 0},  // up is positive
        {SDL_CONTROLLER_AXIS_LEFTY, 32767, 0, -128, 0, 0},
        {SDL_CONTROLLER_AXIS_LEFTX, 4001, 15, 0, 0, 0},
        {SDL_CONTROLLER_AXIS_LEFTX, -4001, -16, 0, 0, 0},
        {SDL_CONTROLLER_AXIS_RIGHTX, 32767, 0, 0, 127, 0},
        {SDL_CONTROLLER_AXIS_RIGHTY, 20000, 0, 0, 0, -79},
    };
    for (const auto& c : cases) {
        for (SDL_GameControllerAxis a : {SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY,
                                         SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY})
            axis(a, 0);
        axis(c.a, c.v);
        p = read0();
        EXPECT_EQ(p.stickX, c.x) << c.a << " " << c.v;
        EXPECT_EQ(p.stickY, c.y) << c.a << " " << c.v;
        EXPECT_EQ(p.substickX, c.cx) << c.a << " " << c.v;
        EXPECT_EQ(p.substickY, c.cy) << c.a << " " << c.v;
    }
}

TEST_F(PadController, TriggerHalfPressedHoldsRAndReadsItsDepth) {
    read0();
    // Find the raw value at which the controller reports 16,000.
    s32 raw = -1000;
    for (; raw < 0; raw++) {
        axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, static_cast<s16>(raw));
        SDL_GameController* gc = SDL_GameControllerFromInstanceID(SDL_JoystickInstanceID(joy));
        if (gc && SDL_GameControllerGetAxis(gc, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) >= 16000) break;
    }
    PADStatus p = read0();
    EXPECT_EQ(p.triggerRight, 125);
    EXPECT_EQ(p.button, PAD_TRIGGER_R);
    EXPECT_EQ(p.triggerLeft, 0);
    // Just below the threshold the depth is read but R is not held.
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, static_cast<s16>(12927 * 2 - 32768));
    p = read0();
    EXPECT_EQ(p.button, 0);
    EXPECT_GE(p.triggerRight, 100);
}

TEST_F(PadController, UnpluggedControllerIsForgottenAndAnotherOpensAtTheNextRead) {
    read0();
    EXPECT_TRUE(pc_pad_controller_open());
    detach();
    SDL_JoystickUpdate();
    read0();
    EXPECT_FALSE(pc_pad_controller_open());
    attach();
    button(SDL_CONTROLLER_BUTTON_B, true);
    read0();  // opens it
    EXPECT_TRUE(pc_pad_controller_open());
    EXPECT_EQ(read0().button, PAD_BUTTON_B);
}

TEST_F(PadController, RumbleOnlyOnChannelZero) {
    read0();
    PADControlMotor(1, PAD_MOTOR_RUMBLE);
    EXPECT_EQ(g_rumble.calls, 0);
    PADControlMotor(0, PAD_MOTOR_RUMBLE);
    EXPECT_EQ(g_rumble.calls, 1);
    EXPECT_EQ(g_rumble.low, 0xFFFF);
    EXPECT_EQ(g_rumble.high, 0xFFFF);
    const u32 stop[4] = {PAD_MOTOR_STOP_HARD, PAD_MOTOR_RUMBLE, PAD_MOTOR_RUMBLE, PAD_MOTOR_RUMBLE};
    PADControlAllMotors(stop);
    EXPECT_EQ(g_rumble.low, 0);
    EXPECT_EQ(g_rumble.high, 0);
}

}  // namespace
