// The framework's game pads: stick normalisation and direction bits, button
// repeat, port errors, assignment, the three-button reset and rumble.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Kervane/ZUtility/ZUTGamePad.h"
#include "pc_main.h"
#include "pc_os_internal.h"
#include "sdk/vi.h"

namespace {

using Pad = ZUTGamePad;

// The pad layer as the tests see it: statuses the test sets, and every reset
// and motor command the pads send.
struct FakePads {
    // What the next Pad::read sees. A test writes here first and then calls Pad::read, because the
    // pads work from a copy taken in read below.
    static PADStatus status[4];
    static std::vector<u32> resets;
    static std::vector<std::pair<s32, u32>> motor;

    // Copies the statuses of the four ports out, then returns a fixed mask that doesn't depend on
    // which ports have an error. ReadClampsStatusesByClampMode compares this same mask with what
    // Pad::read returns.
    static u32 read(PADStatus* out) {
        std::memcpy(out, status, sizeof(status));
        return PAD_CHAN0_BIT;
    }
    // Records the mask and does nothing else. A port's error stays set after a reset until the
    // test clears it with set_error.
    static BOOL reset(u32 mask) {
        resets.push_back(mask);
        return 1;
    }
    static void control(s32 channel, u32 command) { motor.push_back({channel, command}); }
};
PADStatus FakePads::status[4];
std::vector<u32> FakePads::resets;
std::vector<std::pair<s32, u32>> FakePads::motor;
// The initialiser goes by position, so read, reset and control must keep this order. They are
// static members because the table holds plain function pointers, which is also why the fake's
// state is static.
const Pad::PadIO kFakeIO = {FakePads::read, FakePads::reset, FakePads::control};

// Every test starts from freshly built static records and the default modes,
// with no pads but its own: pads the program keeps for its whole run are set
// aside with their port counts and put back afterwards.
class GamePadTest : public testing::Test {
protected:
    void SetUp() override {
        // The loop ends only because each pass takes the first pad off the list. The order in
        // setAside is the list order, which TearDown relies on to rebuild it.
        while (Pad::mPadList.getFirst()) {
            ZUTGamePad* pad = Pad::mPadList.getFirst()->getObject();
            Pad::mPadList.remove(&pad->mPadLink);
            setAside.push_back(pad);
        }
        // Must come before the loop below, which sets the counts to 0. Otherwise TearDown would
        // put zeros back for ports that the pads set aside still hold.
        std::memcpy(savedAssign, Pad::mPadAssign, sizeof(savedAssign));
        std::memset(FakePads::status, 0, sizeof(FakePads::status));
        FakePads::resets.clear();
        FakePads::motor.clear();
        Pad::setPadIO(&kFakeIO);
        for (int port = 0; port < 4; port++) {
            Pad::mPadButton[port].clear();
            Pad::mPadMStick[port].clear();
            Pad::mPadSStick[port].clear();
            Pad::mPadAssign[port] = 0;
            Pad::CRumble::mStatus[port] = 0;
            std::memset(&Pad::mPadStatus[port], 0, sizeof(PADStatus));
        }
        Pad::sClampMode = 1;
        Pad::sStickMode = 1;
        Pad::sSuppressPadReset = 0;
        // One enable bit per port from the top down, 0x80000000 >> port, so 0xF0000000 lets the
        // motors of all four ports run.
        Pad::CRumble::mEnabled = 0xF0000000u;
        Pad::C3ButtonReset::sResetOccurred = 0;
        Pad::C3ButtonReset::sResetOccurredPort = 0;
        Pad::C3ButtonReset::sCallback = nullptr;
        Pad::C3ButtonReset::sCallbackArg = nullptr;
        Pad::C3ButtonReset::sResetSwitchPushing = 0;
        // Saved here although this fixture doesn't change them: the reset tests below switch to
        // the frame-driven clock and move the counter, and TearDown puts both back for them.
        savedDeterministic = g_pc_deterministic;
        savedFrame = pc_frame_counter;
    }
    void TearDown() override {
        // By now the pads built in the test body are gone, since they are locals there. Appending
        // in the order of removal therefore gives the list its old order again.
        for (ZUTGamePad* pad : setAside) Pad::mPadList.append(&pad->mPadLink);
        std::memcpy(Pad::mPadAssign, savedAssign, sizeof(savedAssign));
        Pad::setPadIO(nullptr);
        Pad::setResetSwitchSource(nullptr);
        g_pc_deterministic = savedDeterministic;
        pc_frame_counter = savedFrame;
    }
    // Takes effect at the next Pad::read, not at once. The port index counts from 0, so
    // set_error(1, ...) concerns Pad::EPort2.
    static void set_error(int port, s8 err) { FakePads::status[port].err = err; }

    std::vector<ZUTGamePad*> setAside;
    u8 savedAssign[4] = {};
    s32 savedDeterministic = 0;
    u32 savedFrame = 0;
};

// ---- sticks

TEST_F(GamePadTest, StickNormalisesAnglesAndDirectionBitsByClampMode) {
    // The angle is in 65536ths of a turn, counted from stick down: down is 0, right 0x4000, up
    // -32768, left 0xC000. Up-right is three eighths of a turn, 24576, and down-right one eighth,
    // 8192. In bits, 1 is left, 2 right, 4 down and 8 up, so 0xA is up and right together.
    struct Case {
        u32 clampMode, stickMode;
        Pad::EStickKind kind;
        s8 x, y;
        f32 posX, posY, value;
        s16 angle;
        u32 bits;
    } cases[] = {
        {1, 1, Pad::EMainStick, 54, 0, 1.0f, 0.0f, 1.0f, 0x4000, 0x2},
        {1, 1, Pad::EMainStick, 0, -54, 0.0f, -1.0f, 1.0f, 0, 0x4},
        {1, 1, Pad::EMainStick, 0, 54, 0.0f, 1.0f, 1.0f, -32768, 0x8},
        {1, 1, Pad::EMainStick, -54, 0, -1.0f, 0.0f, 1.0f, static_cast<s16>(0xC000), 0x1},
        // Beyond the circle: stick mode 1 brings the vector back onto it.
        {1, 1, Pad::EMainStick, 54, 54, 0.70710677f, 0.70710677f, 1.0f, 24576, 0xA},
        {1, 0, Pad::EMainStick, 54, 54, 1.0f, 1.0f, 1.0f, 24576, 0xA},
        {1, 1, Pad::ESubStick, 42, 0, 1.0f, 0.0f, 1.0f, 0x4000, 0x2},
        {2, 1, Pad::EMainStick, 38, 0, 1.0f, 0.0f, 1.0f, 0x4000, 0x2},
        {2, 1, Pad::ESubStick, 0, -29, 0.0f, -1.0f, 1.0f, 0, 0x4},
        {0, 1, Pad::EMainStick, 69, 0, 1.0f, 0.0f, 1.0f, 0x4000, 0x2},
        {0, 1, Pad::ESubStick, -57, 0, -1.0f, 0.0f, 1.0f, static_cast<s16>(0xC000), 0x1},
        // Half way down-right, below the press point on neither axis.
        {1, 1, Pad::EMainStick, 27, -27, 0.5f, -0.5f, 0.70710677f, 8192, 0x6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "clamp " << c.clampMode << " mode " << c.stickMode << " kind " << c.kind
                                        << " (" << int(c.x) << ", " << int(c.y) << ")");
        // update takes the stick mode as an argument but the clamp mode from this static. It picks
        // the raw value that counts as 1.0: for the main stick 69, 54 and 38 in modes 0, 1 and 2,
        // for the C-stick 57, 42 and 29.
        Pad::sClampMode = c.clampMode;
        Pad::CStick stick;
        // The last argument is the previous button word. With 0 no direction was held before, so a
        // direction has to pass the press point and not just stay outside the release point.
        const u32 bits = stick.update(c.x, c.y, c.stickMode, c.kind, 0);
        EXPECT_NEAR(stick.mPosX, c.posX, 1e-5f);
        EXPECT_NEAR(stick.mPosY, c.posY, 1e-5f);
        EXPECT_NEAR(stick.mValue, c.value, 1e-5f);
        // One unit of slack, 1/65536 of a turn, leaves room for rounding in the conversion from
        // float.
        EXPECT_NEAR(stick.mAngle, c.angle, 1);
        EXPECT_EQ(bits, c.bits);
        EXPECT_EQ(stick.mRawX, c.x);
        EXPECT_EQ(stick.mRawY, c.y);
    }
}

TEST_F(GamePadTest, StickAtRestKeepsItsLastAngle) {
    Pad::CStick stick;
    stick.update(-54, 0, 1, Pad::EMainStick, 0);
    // A centred stick has no direction to compute an angle from, so the left angle of the update
    // before must survive. Code that turns something by mAngle would otherwise swing it to 0,
    // stick down, on letting go.
    stick.update(0, 0, 1, Pad::EMainStick, 0);
    EXPECT_EQ(stick.mValue, 0.0f);
    EXPECT_EQ(stick.mAngle, static_cast<s16>(0xC000));
}

TEST_F(GamePadTest, StickDirectionBitsHaveHysteresis) {
    // Raw values in clamp mode 1 (54 full scale): 33 ~ 0.61, 16 ~ 0.30, 11 ~ 0.20.
    struct Step {
        // Each step depends on the one before, so the order of the rows matters. The same raw 16
        // gives no bit in the first row and the right bit in the third, because only the third
        // comes after a press.
        s8 x, y;
        u32 bits;
    } steps[] = {
        {16, 0, 0x0},   // 0.3 from rest: not pressed yet
        {33, 0, 0x2},   // past the press point: right
        {16, 0, 0x2},   // back to 0.3: still right
        {11, 0, 0x0},   // inside the release point: cleared
        {-33, 0, 0x1},  // left
        {33, 0, 0x2},   // straight across: right replaces left
        {33, -33, 0x6}, // and down joins
        {33, -16, 0x6}, // y back to -0.3 keeps down
        {33, 11, 0x2},  // y at 0.2 clears down
    };
    Pad::CStick stick;
    u32 prev = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "(" << int(s.x) << ", " << int(s.y) << ")");
        // The stick doesn't remember its own bits: the caller has to hand in the previous button
        // word, from which update learns which directions were held.
        const u32 bits = stick.update(s.x, s.y, 1, Pad::EMainStick, prev);
        EXPECT_EQ(bits, s.bits);
        // update returns the bits in the low four places, but in the button word the main stick's
        // bits sit at 24-27. Right, 0x2, goes back in as 0x02000000.
        prev = bits << 24;
    }
    // The C-stick reads its own bits from 16-19 of the button word.
    Pad::CStick sub;
    // 13 of 42 is about 0.31, between the release and the press point, so the result rests on the
    // previous word alone. Here it holds the C-stick's right bit, which stays.
    EXPECT_EQ(sub.update(13, 0, 1, Pad::ESubStick, 0x00020000u), 0x2u);
    // The same value with the main stick's right bit set instead. The C-stick must not take that
    // for its own, so nothing is pressed.
    EXPECT_EQ(sub.update(13, 0, 1, Pad::ESubStick, 0x02000000u), 0x0u);
}

TEST_F(GamePadTest, ReadPlacesStickBitsInTheButtonWord) {
    Pad::sClampMode = 0;  // raw values reach the sticks unchanged
    // 69 and 57 are full scale for the main stick and the C-stick in clamp mode 0, so the
    // positions checked below come out as exactly 1.
    FakePads::status[0].stickX = 69;
    FakePads::status[0].substickY = 57;
    FakePads::status[0].button = PAD_BUTTON_A;
    Pad::read();
    // The port names count from 1 but the statuses from 0: Pad::EPort1 reads status[0]. The
    // digital buttons take the low 16 bits of the word and the stick directions bits above them,
    // so one word carries both.
    EXPECT_EQ(Pad::getPadButton(Pad::EPort1).mButton, PAD_BUTTON_A | Pad::kMainStickRight | Pad::kSubStickUp);
    EXPECT_FLOAT_EQ(Pad::getPadMStick(Pad::EPort1).mPosX, 1.0f);
    EXPECT_FLOAT_EQ(Pad::getPadSStick(Pad::EPort1).mValue, 1.0f);
    EXPECT_EQ(Pad::getPadSStick(Pad::EPort1).mAngle, -32768);
}

TEST_F(GamePadTest, ReadClampsStatusesByClampMode) {
    struct Case {
        u32 clampMode;
        // Mode 7 stands for a mode with no clamp of its own: the raw values must pass through as
        // they do in mode 0.
        void (*clamp)(PADStatus*);  // what the pad layer's clamp makes of the status, or none
    } cases[] = {{0, nullptr}, {1, PADClamp}, {2, PADClampCircle}, {7, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "clamp mode " << c.clampMode);
        Pad::sClampMode = c.clampMode;
        std::memset(FakePads::status, 0, sizeof(FakePads::status));
        FakePads::status[1].stickX = 100;
        FakePads::status[1].stickY = -90;
        FakePads::status[1].substickX = -100;
        FakePads::status[1].triggerLeft = 250;
        PADStatus expected[4];
        std::memcpy(expected, FakePads::status, sizeof(expected));
        if (c.clamp) {
            // Runs the library's clamp on a copy, in place, so the expected numbers come from the
            // same function and needn't be written out here.
            c.clamp(expected);
            // If the clamp left 100 alone, the comparisons below would also pass for a read that
            // never clamps. The check keeps the two cases apart.
            ASSERT_NE(expected[1].stickX, 100) << "the clamp must change this status";
        }
        EXPECT_EQ(Pad::read(), PAD_CHAN0_BIT);
        EXPECT_EQ(Pad::getPadMStick(Pad::EPort2).mRawX, expected[1].stickX);
        EXPECT_EQ(Pad::getPadMStick(Pad::EPort2).mRawY, expected[1].stickY);
        EXPECT_EQ(Pad::getPadSStick(Pad::EPort2).mRawX, expected[1].substickX);
        EXPECT_EQ(Pad::getPadButton(Pad::EPort2).mAnalogL, expected[1].triggerLeft);
    }
}

TEST_F(GamePadTest, PortsOutsideTheFourReadAsUnplugged) {
    Pad::sClampMode = 0;
    // Fills each real port with a pressed button and tilted sticks, so that an outside port that
    // is masked or wrapped into range shows up. For instance -2 & 3 is 2, which would read as A
    // held.
    for (int port = 0; port < 4; port++) {
        FakePads::status[port].button = PAD_BUTTON_A;
        FakePads::status[port].stickX = 69;
        FakePads::status[port].substickY = 57;
    }
    Pad::read();
    const Pad::EPadPort outside[] = {Pad::EPortInvalid, static_cast<Pad::EPadPort>(4),
                                     static_cast<Pad::EPadPort>(-2), static_cast<Pad::EPadPort>(0x7FFF)};
    for (Pad::EPadPort port : outside) {
        SCOPED_TRACE(testing::Message() << "port " << int(port));
        EXPECT_EQ(Pad::getPortStatus(port), PAD_ERR_NO_CONTROLLER);
        EXPECT_EQ(Pad::getPadButton(port).mButton, 0u);
        EXPECT_EQ(Pad::getPadButton(port).mTrigger, 0u);
        EXPECT_EQ(Pad::getPadMStick(port).mValue, 0.0f);
        EXPECT_EQ(Pad::getPadSStick(port).mValue, 0.0f);
    }
    // The ports themselves still read their controllers.
    EXPECT_EQ(Pad::getPortStatus(Pad::EPort1), PAD_ERR_NONE);
    // The mask takes off the stick direction bits, which the tilted sticks set as well, and leaves
    // the digital buttons.
    EXPECT_EQ(Pad::getPadButton(Pad::EPort4).mButton & 0xFFFF, u32(PAD_BUTTON_A));
    EXPECT_EQ(Pad::getPadSStick(Pad::EPort1).mValue, 1.0f);
}

// ---- buttons

TEST_F(GamePadTest, RepeatPulsesFollowDelayAndInterval) {
    // Frame 1 is the press itself. The first repeat comes delay frames later and the next ones
    // interval frames apart: with 20 and 5 that is 1, 1 + 20 = 21, then 26, 31 and 36. With delay
    // 0 a button in the mask gives no pulse even on its press, unlike a button outside the mask.
    struct Case {
        const char* name;
        u32 mask, delay, interval;
        u16 held;
        int frames;
        std::vector<int> pulses;  // 1-based frames of holding that give a repeat
    } cases[] = {
        {"A every 5 after 20", PAD_BUTTON_A, 20, 5, PAD_BUTTON_A, 38, {1, 21, 26, 31, 36}},
        {"interval 0: one pulse after the delay", PAD_BUTTON_A, 20, 0, PAD_BUTTON_A, 60, {1, 21}},
        {"interval 1", PAD_BUTTON_A, 3, 1, PAD_BUTTON_A, 8, {1, 4, 5, 6, 7, 8}},
        {"a button outside the mask only on its press", PAD_BUTTON_A, 20, 5, PAD_BUTTON_B, 30, {1}},
        {"no mask: presses only", 0, 20, 5, PAD_BUTTON_A, 30, {1}},
        {"delay 0: a repeating button gives nothing", PAD_BUTTON_A, 0, 5, PAD_BUTTON_A, 30, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new record per case, so that neither the count nor the held buttons of one case shift
        // the frames of the next.
        Pad::CButton button;
        button.setRepeat(c.mask, c.delay, c.interval);
        PADStatus status = {};
        status.button = c.held;
        std::vector<int> got;
        for (int frame = 1; frame <= c.frames; frame++) {
            button.update(&status, 0);
            if (button.mRepeat) {
                // A pulse carries the bits of the buttons that repeat, not just a flag, so it can
                // be tested in the same way as mTrigger.
                EXPECT_EQ(button.mRepeat, c.held);
                got.push_back(frame);
            }
        }
        EXPECT_EQ(got, c.pulses);
    }
}

TEST_F(GamePadTest, RepeatRestartsWhenTheRepeatingSetChanges) {
    Pad::CButton button;
    // With delay 4 and interval 2, A held alone from the first update would repeat at the fifth. B
    // joins at the fourth, so the fifth must stay quiet.
    button.setRepeat(PAD_BUTTON_A | PAD_BUTTON_B, 4, 2);
    PADStatus status = {};
    status.button = PAD_BUTTON_A;
    button.update(&status, 0);
    EXPECT_EQ(button.mRepeat, u32(PAD_BUTTON_A));
    button.update(&status, 0);
    button.update(&status, 0);
    // B joins: only the newly added button pulses, the count starts again.
    status.button = PAD_BUTTON_A | PAD_BUTTON_B;
    button.update(&status, 0);
    EXPECT_EQ(button.mRepeat, u32(PAD_BUTTON_B));
    EXPECT_EQ(button.mRepeatCount, 0u);
    // The restarted count goes through 1, 2 and 3 here. The update after the loop brings it to 4,
    // the delay, and both buttons pulse together from then on.
    for (int i = 0; i < 3; i++) {
        button.update(&status, 0);
        EXPECT_EQ(button.mRepeat, 0u);
    }
    button.update(&status, 0);
    EXPECT_EQ(button.mRepeat, u32(PAD_BUTTON_A | PAD_BUTTON_B));
    // Letting go of both ends the repeat.
    status.button = 0;
    button.update(&status, 0);
    EXPECT_EQ(button.mRepeat, 0u);
    EXPECT_EQ(button.mRepeatLast, 0u);
    EXPECT_EQ(button.mRelease, u32(PAD_BUTTON_A | PAD_BUTTON_B));
}

TEST_F(GamePadTest, ButtonEdgesAndAnalogValues) {
    Pad::CButton button;
    PADStatus status = {};
    status.button = PAD_BUTTON_A | PAD_BUTTON_X;
    status.triggerLeft = 150;
    status.triggerRight = 75;
    status.analogA = 9;
    // The second argument is the stick bits, merged into the button word before the edges are
    // worked out. Stick directions thus get presses, repeats and releases like buttons.
    button.update(&status, Pad::kMainStickUp);
    EXPECT_EQ(button.mButton, PAD_BUTTON_A | PAD_BUTTON_X | Pad::kMainStickUp);
    EXPECT_EQ(button.mTrigger, button.mButton);
    EXPECT_EQ(button.mRepeat, button.mButton);
    // 150 is full scale for the analog triggers, so 75 on the right gives 0.5. The raw values stay
    // readable in mAnalogL and its neighbours.
    EXPECT_FLOAT_EQ(button.mAnalogLf, 1.0f);
    EXPECT_FLOAT_EQ(button.mAnalogRf, 0.5f);
    EXPECT_EQ(button.mAnalogA, 9);

    status.button = PAD_BUTTON_X | PAD_BUTTON_Y;
    button.update(&status, 0);
    // An edge is a change against the word of the previous update. X is down in both, so it is
    // neither a trigger nor a release. A and the stick direction are gone from the new word and
    // count as released.
    EXPECT_EQ(button.mTrigger, u32(PAD_BUTTON_Y));
    EXPECT_EQ(button.mRelease, PAD_BUTTON_A | Pad::kMainStickUp);

    // No status: everything released, analog values back to 0.
    button.update(nullptr, 0);
    EXPECT_EQ(button.mButton, 0u);
    EXPECT_EQ(button.mRelease, u32(PAD_BUTTON_X | PAD_BUTTON_Y));
    EXPECT_EQ(button.mAnalogL, 0);
    EXPECT_EQ(button.mAnalogRf, 0.0f);
}

// ---- port errors and assignment

TEST_F(GamePadTest, PortErrorsReleaseOrFreezeButtons) {
    Pad::sClampMode = 0;
    for (int port = 0; port < 4; port++) {
        FakePads::status[port].button = PAD_BUTTON_A;
        FakePads::status[port].stickX = 69;
    }
    // A read without errors first, so that each port has A and stick right held when the errors
    // arrive. Without it there would be nothing to release or freeze.
    Pad::read();
    EXPECT_TRUE(FakePads::resets.empty());

    // Port 1 unplugged, port 2 a transient error while B is also down,
    // port 3 unplugged but kept from being reset.
    Pad::sSuppressPadReset = 0x10000000u;
    set_error(1, PAD_ERR_NO_CONTROLLER);
    set_error(2, PAD_ERR_TRANSFER);
    set_error(3, PAD_ERR_NO_CONTROLLER);
    // B goes down on all four ports together with the errors. Only port 0, which has none, may
    // report it.
    for (int port = 0; port < 4; port++) FakePads::status[port].button = PAD_BUTTON_A | PAD_BUTTON_B;
    Pad::read();

    const Pad::CButton& unplugged = Pad::getPadButton(Pad::EPort2);
    EXPECT_EQ(unplugged.mButton, 0u);
    // The release covers what was held at the last good read. B is missing because a port without
    // a controller doesn't take in the buttons of its status.
    EXPECT_EQ(unplugged.mRelease, PAD_BUTTON_A | Pad::kMainStickRight);
    EXPECT_EQ(Pad::getPadMStick(Pad::EPort2).mValue, 0.0f);
    EXPECT_EQ(Pad::getPortStatus(Pad::EPort2), PAD_ERR_NO_CONTROLLER);

    const Pad::CButton& frozen = Pad::getPadButton(Pad::EPort3);
    // A transient error leaves the held buttons as they were and gives no edges. A one-frame
    // transfer fault thus looks neither like letting go nor like a new press once it is over.
    EXPECT_EQ(frozen.mButton, PAD_BUTTON_A | Pad::kMainStickRight);
    EXPECT_EQ(frozen.mTrigger, 0u);
    EXPECT_EQ(frozen.mRelease, 0u);
    EXPECT_EQ(frozen.mRepeat, 0u);

    EXPECT_EQ(Pad::getPadButton(Pad::EPort1).mTrigger, u32(PAD_BUTTON_B));
    ASSERT_EQ(FakePads::resets.size(), 1u);
    // One bit per port, 0x80000000 >> port, so 0x40000000 is port 1 alone. Port 2's transfer error
    // asks for no reset, and port 3's bit, 0x10000000, is held back by sSuppressPadReset.
    EXPECT_EQ(FakePads::resets[0], 0x40000000u);
}

// Pads built without a port wait until a Pad::read finds a connected port that no pad holds. Pads
// are served in the order they were built and ports from 0 up, so with ports 1 and 3 unplugged the
// first two pads get 0 and 2.
TEST_F(GamePadTest, UnassignedPadsTakeTheFreeConnectedPortsInOrder) {
    set_error(1, PAD_ERR_NO_CONTROLLER);
    set_error(3, PAD_ERR_NO_CONTROLLER);
    FakePads::status[2].button = PAD_BUTTON_Y;
    {
        Pad pads[4];
        for (const Pad& pad : pads) EXPECT_EQ(pad.getPortNum(), Pad::EPortInvalid);
        // Asked for before the pad has a port. The pad has to keep the setting and hand it to the
        // port's record when it is assigned.
        pads[1].setButtonRepeat(PAD_BUTTON_A, 10, 2);
        Pad::read();
        EXPECT_EQ(pads[0].getPortNum(), 0);
        EXPECT_EQ(pads[1].getPortNum(), 2);
        EXPECT_EQ(pads[2].getPortNum(), Pad::EPortInvalid);
        EXPECT_EQ(pads[3].getPortNum(), Pad::EPortInvalid);
        // The read that assigns the port also gives the pad that port's buttons, so the press
        // isn't lost to the pad for a frame.
        EXPECT_EQ(pads[1].getButton(), u32(PAD_BUTTON_Y));
        EXPECT_EQ(pads[1].getTrigger(), u32(PAD_BUTTON_Y));
        // The port's own record repeats as the pad that took it asked.
        EXPECT_EQ(Pad::getPadButton(Pad::EPort3).mRepeatDelay, 10u);

        // A controller plugged into port 1 later goes to the next free pad.
        set_error(1, PAD_ERR_NONE);
        Pad::read();
        EXPECT_EQ(pads[2].getPortNum(), 1);
        EXPECT_EQ(pads[3].getPortNum(), Pad::EPortInvalid);
        // Pads keep their port when the controller goes away.
        set_error(0, PAD_ERR_NO_CONTROLLER);
        Pad::read();
        EXPECT_EQ(pads[0].getPortNum(), 0);
        EXPECT_EQ(pads[0].getErrorStatus(), PAD_ERR_NO_CONTROLLER);
    }
    // Destroyed pads give their ports back and leave the list.
    for (int port = 0; port < 4; port++) EXPECT_EQ(Pad::mPadAssign[port], 0) << port;
    EXPECT_EQ(Pad::mPadList.getNumLinks(), 0u);
}

// mPadAssign counts the pads on a port and isn't a yes/no flag. Building a pad on a port adds one,
// destroying it takes one off, and a port is free for pads without one only at 0.
TEST_F(GamePadTest, PortsHeldByPadsBuiltOnThemAreNotAssignedAgain) {
    Pad own(Pad::EPort1);
    {
        // A short-lived pad on the same port (as the crash screen builds)
        // leaves the port held by the first when it goes.
        Pad passing(Pad::EPort1);
        EXPECT_EQ(Pad::mPadAssign[0], 2);
    }
    EXPECT_EQ(Pad::mPadAssign[0], 1);
    Pad loose;
    Pad::read();
    // Port 0 is connected too, as the statuses are all zero and so without error, but its count is
    // 1. The loose pad moves on to port 1.
    EXPECT_EQ(loose.getPortNum(), 1);
    EXPECT_EQ(own.getPortNum(), 0);
    EXPECT_EQ(Pad::mPadAssign[1], 1);
}

TEST_F(GamePadTest, PadOnAGivenPortCopiesItsRecords) {
    FakePads::status[3].button = PAD_BUTTON_START;
    Pad::read();
    Pad pad(Pad::EPort4);
    EXPECT_EQ(Pad::mPadAssign[3], 1);
    // Built after the read: it already holds the port's records.
    EXPECT_EQ(pad.getButton(), u32(PAD_BUTTON_START));
    FakePads::status[3].button = PAD_BUTTON_START | PAD_BUTTON_A;
    // START is down in both reads and A only in the second, so only A is a trigger now. The pad
    // follows its port at each read after the copy made on construction.
    Pad::read();
    EXPECT_TRUE(pad.testTrigger(PAD_BUTTON_A));
    EXPECT_FALSE(pad.testTrigger(PAD_BUTTON_START));
}

// ---- three-button reset

class GamePadResetTest : public GamePadTest {
protected:
    void SetUp() override {
        // The base comes first because it saves the clock mode and the frame counter, which the
        // next lines overwrite. After this, time advances only when a test sets pc_frame_counter.
        GamePadTest::SetUp();
        g_pc_deterministic = 1;
        pc_frame_counter = 0;
        pc_os_clock_start();
    }
    // The argument is the test's own vector, passed through sCallbackArg. It must outlive the last
    // Pad::read that can fire the reset.
    static void on_reset(s32 port, void* arg) { static_cast<std::vector<s32>*>(arg)->push_back(port); }
};

TEST_F(GamePadResetTest, StartXBHeldHalfASecondResets) {
    std::vector<s32> calls;
    Pad::C3ButtonReset::sCallback = on_reset;
    Pad::C3ButtonReset::sCallbackArg = &calls;
    Pad pad(Pad::EPort3);
    FakePads::status[2].button = PAD_BUTTON_START | PAD_BUTTON_X | PAD_BUTTON_B;
    Pad::read();  // first seen
    // 29 frames are about 483 ms, just short of the 500 ms threshold. Frame 30 is exactly 500 ms
    // and must fire, so the limit itself counts as reached.
    pc_frame_counter = 29;
    Pad::read();
    EXPECT_EQ(Pad::C3ButtonReset::sResetOccurred, 0);
    pc_frame_counter = 30;  // half a second at 60 frames
    Pad::read();
    EXPECT_EQ(Pad::C3ButtonReset::sResetOccurred, 1);
    EXPECT_EQ(Pad::C3ButtonReset::sResetOccurredPort, 2);
    EXPECT_EQ(calls, std::vector<s32>{2});
    // Once occurred it stays and does not fire again.
    pc_frame_counter = 90;
    Pad::read();
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(GamePadResetTest, ASwitchedOffResetNeverFires) {
    Pad pad(Pad::EPort1);
    // The switch belongs to the single pad. The 120 frames below are two seconds, four times the
    // hold needed, so only the switch can keep the reset from firing.
    pad.mResetEnable = 0;
    FakePads::status[0].button = PAD_BUTTON_START | PAD_BUTTON_X | PAD_BUTTON_B;
    Pad::read();
    pc_frame_counter = 120;
    Pad::read();
    EXPECT_EQ(Pad::C3ButtonReset::sResetOccurred, 0);
    EXPECT_EQ(pad.mButtonReset.mReset, 0);
}

TEST_F(GamePadResetTest, AnExtraButtonOrALetGoStopsTheReset) {
    // The reset wants exactly START, X and B. One more button, the dpad included, or one fewer
    // breaks the hold, even if it lasts just one frame.
    struct Case {
        const char* name;
        u16 interrupt;  // the buttons held for one frame in the middle
    } cases[] = {
        {"A added", PAD_BUTTON_START | PAD_BUTTON_X | PAD_BUTTON_B | PAD_BUTTON_A},
        {"dpad added", PAD_BUTTON_START | PAD_BUTTON_X | PAD_BUTTON_B | PAD_BUTTON_UP},
        {"X let go", PAD_BUTTON_START | PAD_BUTTON_B},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // sResetOccurred stays set once a reset has fired, as it does at the end of each case.
        // Left at 1, it would keep the next case from showing anything.
        Pad::C3ButtonReset::sResetOccurred = 0;
        pc_frame_counter = 0;
        Pad pad(Pad::EPort1);
        const u16 combo = PAD_BUTTON_START | PAD_BUTTON_X | PAD_BUTTON_B;
        FakePads::status[0].button = combo;
        Pad::read();
        pc_frame_counter = 20;
        FakePads::status[0].button = c.interrupt;
        Pad::read();
        // Held again: the half second counts from here.
        FakePads::status[0].button = combo;
        pc_frame_counter = 21;
        Pad::read();
        pc_frame_counter = 40;
        Pad::read();
        // Frame 40 is 40 frames after the first press but only 19 after the second. A count
        // running on from frame 0 would have fired at 30. The new one, begun at 21, reaches 30
        // frames at 51.
        EXPECT_EQ(Pad::C3ButtonReset::sResetOccurred, 0);
        pc_frame_counter = 51;
        Pad::read();
        EXPECT_EQ(Pad::C3ButtonReset::sResetOccurred, 1);
        // Lets go before the case ends. Otherwise the port's record would still hold the
        // combination, and the next case's pad copies that record when it is built.
        FakePads::status[0].button = 0;
        Pad::read();
    }
}

// Stands in for the console's reset switch. Pad::read asks the function given to
// setResetSwitchSource, so changing down has no effect before the next read.
struct ResetSwitch {
    static u32 down;
    static u32 read() { return down; }
};
u32 ResetSwitch::down = 0;

// No pad is built in this test: the switch is looked at by Pad::read itself and works with an
// empty pad list.
TEST_F(GamePadTest, ResetSwitchResetsOnReleaseOnce) {
    std::vector<s32> calls;
    Pad::C3ButtonReset::sCallback = [](s32 port, void* arg) { static_cast<std::vector<s32>*>(arg)->push_back(port); };
    Pad::C3ButtonReset::sCallbackArg = &calls;
    // A leftover port number, so that the -1 checked after the loop must have been written by the
    // switch's reset.
    Pad::C3ButtonReset::sResetOccurredPort = 3;
    Pad::setResetSwitchSource(ResetSwitch::read);
    // The values expected after that frame's read; calls is the running total, not the calls made
    // in the frame.
    struct Frame {
        u32 down;
        u8 pushing, occurred;
        size_t calls;
    } frames[] = {
        {0, 0, 0, 0},
        {1, 1, 0, 0},  // pushed: nothing happens while it is down
        {1, 1, 0, 0},
        {0, 0, 1, 1},  // let go: the reset, from no port
        {1, 1, 1, 1},  // a second push and release changes nothing
        {0, 0, 1, 1},
    };
    int n = 0;
    for (const Frame& f : frames) {
        SCOPED_TRACE(testing::Message() << "frame " << n++);
        ResetSwitch::down = f.down;
        Pad::read();
        EXPECT_EQ(Pad::C3ButtonReset::sResetSwitchPushing, f.pushing);
        EXPECT_EQ(Pad::C3ButtonReset::sResetOccurred, f.occurred);
        EXPECT_EQ(calls.size(), f.calls);
    }
    EXPECT_EQ(Pad::C3ButtonReset::sResetOccurredPort, -1);
    EXPECT_EQ(calls, std::vector<s32>{-1});

    // A reset already taken from the buttons keeps its port.
    Pad::C3ButtonReset::sResetOccurredPort = 2;
    // sResetOccurred is still 1 from the frames above, so this push and release must neither call
    // back again nor replace port 2 with -1.
    ResetSwitch::down = 1;
    Pad::read();
    ResetSwitch::down = 0;
    Pad::read();
    EXPECT_EQ(Pad::C3ButtonReset::sResetOccurredPort, 2);
    EXPECT_EQ(calls.size(), 1u);
}

// checkResetCallback gets the held time from its caller, in clock ticks, and reads no clock. That
// is why this test doesn't need the frame-driven clock of GamePadResetTest.
TEST_F(GamePadTest, CrashScreenResetCheckUsesTheHeldTime) {
    Pad pad(Pad::EPort2);
    // Switched off, no hold is long enough; clear switches it back on.
    pad.mResetEnable = 0;
    pad.checkResetCallback(Pad::C3ButtonReset::sThreshold * 4);
    EXPECT_EQ(Pad::C3ButtonReset::sResetOccurred, 0);
    pad.clear();
    pad.checkResetCallback(Pad::C3ButtonReset::sThreshold - 1);
    EXPECT_EQ(Pad::C3ButtonReset::sResetOccurred, 0);
    // Exactly the threshold is enough, one tick less was not. The port reported is the pad's own,
    // index 1 for Pad::EPort2.
    pad.checkResetCallback(Pad::C3ButtonReset::sThreshold);
    EXPECT_EQ(Pad::C3ButtonReset::sResetOccurred, 1);
    EXPECT_EQ(Pad::C3ButtonReset::sResetOccurredPort, 1);
    EXPECT_EQ(Pad::C3ButtonReset::sThreshold, OSMillisecondsToTicks(500));
}

// ---- rumble

TEST_F(GamePadTest, RumblePatternsDriveTheMotor) {
    // Patterns are read from the top bit down, one bit per update, and start over after
    // mFrameCount bits.
    static const u8 kOnOff[] = {0xB0};    // 1011 over a four-frame pattern
    static const u8 kHardAt1[] = {0x40};  // frame 1 of the pattern stops hard
    static const u8 kHardAt0[] = {0x80};
    static const u8 kOff[] = {0x00};
    // Short names so that the rows below read as timelines.
    const u32 S = PAD_MOTOR_STOP, R = PAD_MOTOR_RUMBLE, H = PAD_MOTOR_STOP_HARD;
    // Traced for the on/off pattern: bits 1, 0, 1, 1, then from the start again 1, 0 make six
    // updates. A command goes out only on a change, which gives R, S, R, nothing, nothing, S. The
    // seventh update finds the length used up and sends one hard stop. The hard-stop bit differs:
    // it sends its command even when the motor already stands still.
    struct Case {
        const char* name;
        u32 length;
        const u8* pattern;
        u32 patternFrames;
        const u8* hardStop;
        std::vector<std::vector<u32>> perFrame;  // commands to port 0 at each update
    } cases[] = {
        {"continuous", 3, nullptr, 0, nullptr, {{R}, {}, {}, {H}, {}}},
        {"on/off pattern", 6, kOnOff, 4, nullptr, {{R}, {S}, {R}, {}, {}, {S}, {H}, {}}},
        {"hard-stop bit on a running motor", 3, kOnOff, 4, kHardAt1, {{R}, {H}, {R}, {H}}},
        {"hard-stop bit on a stopped motor", 2, kOff, 1, kHardAt0, {{H}, {H}, {H}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pad pad(Pad::EPort1);
        // Ties the rumble state to this pad and empties it, before the fields are filled in by
        // hand below.
        pad.mRumble.clear(&pad);
        FakePads::motor.clear();
        pad.mRumble.mLength = c.length;
        pad.mRumble.mPattern = c.pattern;
        pad.mRumble.mFrameCount = c.patternFrames;
        pad.mRumble.mHardStopPattern = c.hardStop;
        for (size_t frame = 0; frame < c.perFrame.size(); frame++) {
            SCOPED_TRACE(testing::Message() << "frame " << frame);
            FakePads::motor.clear();
            // One update is one frame of the pattern. Pad::read isn't called, so the commands come
            // from the pad's own update alone.
            pad.update();
            std::vector<u32> got;
            for (const auto& m : FakePads::motor) {
                EXPECT_EQ(m.first, 0);
                got.push_back(m.second);
            }
            EXPECT_EQ(got, c.perFrame[frame]);
        }
        // The length is what is left to play and is 0 once the pattern has ended; the port's motor
        // status must then say stopped as well.
        EXPECT_EQ(pad.mRumble.mLength, 0u);
        EXPECT_EQ(Pad::CRumble::mStatus[0], 0);
    }
}

TEST_F(GamePadTest, RumbleOnADisabledPortIsDropped) {
    static const u8 kOn[] = {0xFF};
    Pad pad(Pad::EPort2);
    // A request that is ready to run, as 0xFF over eight frames means always on. Only the enable
    // bit cleared below keeps the motor still.
    pad.mRumble.mLength = 10;
    pad.mRumble.mPattern = kOn;
    pad.mRumble.mFrameCount = 8;
    Pad::CRumble::mEnabled = 0xB0000000u;  // port 1 off
    pad.update();
    EXPECT_TRUE(FakePads::motor.empty());
    // The request is thrown away and not put on hold. Enabling the port later doesn't bring the
    // rumble back.
    EXPECT_EQ(pad.mRumble.mLength, 0u);
    EXPECT_EQ(pad.mRumble.mPattern, nullptr);
    // The mask is checked here as well, so a direct call can't get round it, and the status must
    // not claim a motor that was never started.
    Pad::CRumble::startMotor(1);
    EXPECT_TRUE(FakePads::motor.empty());
    EXPECT_EQ(Pad::CRumble::mStatus[1], 0);
    // A pad without a port has no motor to stop.
    Pad loose;
    loose.stopMotorHard();
    EXPECT_TRUE(FakePads::motor.empty());
}

}  // namespace

namespace {

// ---- replay, record and long presses

struct FakeRecorder : ZUTGamePadRecordBase {
    bool active = true;
    PADStatus replayed = {};
    std::vector<u16> written;
    bool isActive() const override { return active; }
    void read(PADStatus* status) override { *status = replayed; }
    void write(const PADStatus* status) override { written.push_back(status->button); }
};

TEST_F(GamePadTest, ReplayFeedsThePadAndRecordTakesThePortStatus) {
    FakePads::status[0].button = PAD_BUTTON_A;
    Pad pad(Pad::EPort1);
    FakeRecorder replay, record;
    replay.replayed.button = PAD_BUTTON_Y;
    pad.setPadReplay(&replay);
    pad.setPadRecord(&record);
    Pad::read();
    EXPECT_EQ(pad.getButton(), u32(PAD_BUTTON_Y));
    EXPECT_EQ(pad.getTrigger(), u32(PAD_BUTTON_Y));
    // The replay changes only the pad's own records. The port's record still shows the real
    // controller, and the recorder is given that status too, not the replayed Y.
    EXPECT_EQ(Pad::getPadButton(Pad::EPort1).mButton, u32(PAD_BUTTON_A));
    EXPECT_EQ(record.written, std::vector<u16>{PAD_BUTTON_A});

    // An inactive replay hands the pad back to its port; a record gets
    // nothing while its port has an error.
    replay.active = false;
    // The second status written to the record. The read after it has a transfer error and adds
    // none, which leaves the size at 2.
    Pad::read();
    EXPECT_EQ(pad.getButton(), u32(PAD_BUTTON_A));
    set_error(0, PAD_ERR_TRANSFER);
    Pad::read();
    EXPECT_EQ(record.written.size(), 2u);
}

TEST_F(GamePadResetTest, LongPressFiresOncePerHold) {
    std::vector<s32> fired;
    // The lambda captures nothing, so it can be passed as a plain function pointer. The vector
    // reaches it through arg.
    auto callback = [](s32 port, ZUTGamePadLongPress* pattern, void* arg) {
        EXPECT_NE(pattern, nullptr);
        static_cast<std::vector<s32>*>(arg)->push_back(port);
    };
    // Nothing below hands the pattern to the pads, so building it is enough for Pad::read to watch
    // it. At 60 frames a second its 1000 ms are 60 frames.
    ZUTGamePadLongPress pattern((PAD_TRIGGER_L | PAD_TRIGGER_R), (PAD_TRIGGER_L | PAD_TRIGGER_R), static_cast<u32>(OSMillisecondsToTicks(1000)),
                                callback, &fired);
    Pad pad(Pad::EPort1);
    // Index 1 is not the port of the pad built above. The pattern watches the ports' own buttons
    // and fires for a port that no pad holds.
    FakePads::status[1].button = (PAD_TRIGGER_L | PAD_TRIGGER_R);
    Pad::read();
    pc_frame_counter = 59;
    Pad::read();
    EXPECT_TRUE(fired.empty());
    pc_frame_counter = 60;
    Pad::read();
    // Still held one frame later, with more than the full time reached: mFired keeps the callback
    // from running again until the buttons are let go.
    pc_frame_counter = 61;
    Pad::read();
    EXPECT_EQ(fired, std::vector<s32>{1});
    EXPECT_EQ(pattern.mFired, 1);
    // Let go and held again: another full second, then another call.
    FakePads::status[1].button = 0;
    Pad::read();
    FakePads::status[1].button = (PAD_TRIGGER_L | PAD_TRIGGER_R);
    Pad::read();
    // The second hold began at frame 61, so its full second ends at 61 + 60 = 121.
    pc_frame_counter = 121;
    Pad::read();
    EXPECT_EQ(fired, (std::vector<s32>{1, 1}));
}

}  // namespace
