// The framework's game pads: per-frame controller state for the four ports.
// One static read per frame turns the PAD layer's records into button
// records (held, newly pressed, released, repeat stream, analog values) and
// stick records (normalised vector, distance, 16-bit angle, four direction
// pseudo-buttons); pad objects attach to a port and copy its records.
#pragma once
#include "Kervane/ZKernel/ZKRDisposer.h"
#include "Kervane/ZKernel/ZSUList.h"
#include "pc_types.h"
#include "sdk/os.h"
#include "sdk/pad.h"

class ZUTGamePad;

// Something that records or replays pad input. Nothing in this system builds
// one; a pad only asks whether it is active and exchanges status records.
class ZUTGamePadRecordBase {
public:
    virtual ~ZUTGamePadRecordBase() {}
    virtual bool isActive() const { return false; }
    // A replay fills the status the pad is to see this frame.
    virtual void read(PADStatus* status) { (void)status; }
    // A record takes the port's status of this frame.
    virtual void write(const PADStatus* status) { (void)status; }
};

class ZUTGamePad : public ZKRDisposer {
public:
    // Fixed to 32 bits so that any port number a caller casts in (the crash
    // screen's stored port, say) is a value the range checks can refuse.
    enum EPadPort : s32 {
        EPortInvalid = -1,
        EPort1 = 0,
        EPort2 = 1,
        EPort3 = 2,
        EPort4 = 3,
    };

    // Main-stick direction bits in the button word (left, right, down, up).
    static const u32 kMainStickLeft = 0x01000000;
    static const u32 kMainStickRight = 0x02000000;
    static const u32 kMainStickDown = 0x04000000;
    static const u32 kMainStickUp = 0x08000000;
    // C-stick direction bits.
    static const u32 kSubStickLeft = 0x00010000;
    static const u32 kSubStickRight = 0x00020000;
    static const u32 kSubStickDown = 0x00040000;
    static const u32 kSubStickUp = 0x00080000;

    enum EStickKind {
        EMainStick = 0,
        ESubStick = 1,
    };

    class CButton {
    public:
        CButton() { clear(); }
        void clear();
        // status null: nothing is pressed (a port without a controller).
        void update(const PADStatus* status, u32 stickBits);
        void setRepeat(u32 mask, u32 delay, u32 interval);

        u32 mButton;        // held this frame
        u32 mTrigger;       // down now, up last frame
        u32 mRelease;       // up now, down last frame
        u8 mAnalogA;
        u8 mAnalogB;
        u8 mAnalogL;
        u8 mAnalogR;
        f32 mAnalogLf;      // analog L / 150
        f32 mAnalogRf;      // analog R / 150
        u32 mRepeat;        // presses for a repeating consumer
        u32 mRepeatCount;   // frames the repeating set has been held
        u32 mRepeatLast;    // repeating buttons held at the last update
        u32 mRepeatMask;    // buttons that repeat
        u32 mRepeatDelay;   // frames before the first pulse (0: no repeat)
        u32 mRepeatRate;    // frames between later pulses
    };

    class CStick {
    public:
        CStick() { clear(); }
        void clear();
        // Normalises a raw stick value by the clamp mode's range and returns
        // this stick's four direction bits (bit 0 left, 1 right, 2 down,
        // 3 up), keeping a set bit until the stick falls back past the
        // release point. prevButtons is the whole button word of the last
        // frame; the stick's bits are picked from it by kind.
        u32 update(s8 x, s8 y, u32 stickMode, EStickKind kind, u32 prevButtons);

        f32 mPosX;
        f32 mPosY;
        f32 mValue;  // distance 0..1
        s16 mAngle;  // 0 down, 0x4000 right, -32768 up, 0xC000 left
        s8 mRawX;
        s8 mRawY;

        static f32 sPressPoint;
        static f32 sReleasePoint;
    };

    class CRumble {
    public:
        // Idle; the shared enable mask is left as it is.
        CRumble() : mFrame(0), mLength(0), mPattern(nullptr), mFrameCount(0), mHardStopPattern(nullptr) {}
        // Idle, no patterns, all four ports enabled.
        void clear();
        // The pad's port motor stopped hard and its status cleared, then clear().
        void clear(ZUTGamePad* pad);
        // Runs one frame of the rumble on the port.
        void update(s16 port);

        static void startMotor(s32 port);
        static void stopMotor(s32 port, bool hard);
        static void stopMotorHard(s32 port) { stopMotor(port, true); }
        static bool isEnabled(u32 mask) { return (mEnabled & mask) != 0; }
        static bool isEnabledPort(s32 port);

        u32 mFrame;          // frames run
        u32 mLength;         // frames to run (0: idle)
        const u8* mPattern;  // on/off bits, most significant bit of each byte first
        u32 mFrameCount;     // pattern length in frames (0: continuous)
        const u8* mHardStopPattern;  // bits that stop hard, or null

        static const u32 sChannelMask[4];
        static u32 mEnabled;
        static u8 mStatus[4];
    };

    typedef void (*ResetCallback)(s32 port, void* arg);

    class C3ButtonReset {
    public:
        C3ButtonReset() : mReset(0) {}

        u8 mReset;  // the combination is being held

        static u32 sResetPattern;
        static u32 sResetMaskPattern;
        static OSTime sThreshold;
        static ResetCallback sCallback;
        static void* sCallbackArg;
        static u8 sResetSwitchPushing;
        static u8 sResetOccurred;
        static s32 sResetOccurredPort;
    };

    // Where the pad layer is reached: the real PAD calls by default; tests
    // put their own in to feed statuses and watch resets and motors.
    struct PadIO {
        u32 (*read)(PADStatus* status);
        BOOL (*reset)(u32 mask);
        void (*controlMotor)(s32 channel, u32 command);
    };
    // Null restores the PAD layer.
    static void setPadIO(const PadIO* io);
    // Where the console's reset switch is read; null restores the OS layer.
    static void setResetSwitchSource(u32 (*source)(void));

    // An unassigned pad: it takes the first free connected port at a read.
    ZUTGamePad();
    explicit ZUTGamePad(EPadPort port);
    virtual ~ZUTGamePad();

    static void init();
    // The frame's read of all ports and pads; the PAD read's result.
    static u32 read();

    void clear();
    void assign();
    void update();
    // Called by the crash screen with how long the reset combination has
    // been held: at sThreshold or more a reset occurs on this pad's port.
    void checkResetCallback(OSTime heldTime);
    void stopMotorHard();

    s16 getPortNum() const { return mPortNum; }
    s8 getErrorStatus() const { return mErrorStatus; }
    u32 getButton() const { return mButton.mButton; }
    u32 getTrigger() const { return mButton.mTrigger; }
    u32 getRelease() const { return mButton.mRelease; }
    u32 getRepeat() const { return mButton.mRepeat; }
    bool testButton(u32 mask) const { return (mButton.mButton & mask) != 0; }
    bool testTrigger(u32 mask) const { return (mButton.mTrigger & mask) != 0; }
    u8 getAnalogA() const { return mButton.mAnalogA; }
    u8 getAnalogB() const { return mButton.mAnalogB; }
    u8 getAnalogL() const { return mButton.mAnalogL; }
    u8 getAnalogR() const { return mButton.mAnalogR; }
    f32 getAnalogLf() const { return mButton.mAnalogLf; }
    f32 getAnalogRf() const { return mButton.mAnalogRf; }
    const CStick& getMainStick() const { return mMainStick; }
    const CStick& getSubStick() const { return mSubStick; }
    f32 getMainStickX() const { return mMainStick.mPosX; }
    f32 getMainStickY() const { return mMainStick.mPosY; }
    f32 getMainStickValue() const { return mMainStick.mValue; }
    s16 getMainStickAngle() const { return mMainStick.mAngle; }
    f32 getSubStickX() const { return mSubStick.mPosX; }
    f32 getSubStickY() const { return mSubStick.mPosY; }
    f32 getSubStickValue() const { return mSubStick.mValue; }
    s16 getSubStickAngle() const { return mSubStick.mAngle; }
    ZUTGamePadRecordBase* getPadRecord() const { return mPadRecord; }
    ZUTGamePadRecordBase* getPadReplay() const { return mPadReplay; }
    void setPadRecord(ZUTGamePadRecordBase* record) { mPadRecord = record; }
    void setPadReplay(ZUTGamePadRecordBase* replay) { mPadReplay = replay; }
    void setButtonRepeat(u32 mask, u32 delay, u32 interval) { mButton.setRepeat(mask, delay, interval); }

    static u32 getClampMode() { return sClampMode; }
    static void setClampMode(u32 mode) { sClampMode = mode; }
    // A port's records from the last read. A port outside 0..3 has no
    // controller and empty records: it must never see another port's input.
    static s8 getPortStatus(EPadPort port);
    static const CButton& getPadButton(EPadPort port);
    static const CStick& getPadMStick(EPadPort port);
    static const CStick& getPadSStick(EPadPort port);

    CButton mButton;
    CStick mMainStick;
    CStick mSubStick;
    CRumble mRumble;
    s16 mPortNum;
    s8 mErrorStatus;
    ZSULink<ZUTGamePad> mPadLink;
    ZUTGamePadRecordBase* mPadRecord;
    ZUTGamePadRecordBase* mPadReplay;
    C3ButtonReset mButtonReset;
    u8 mResetEnable;
    OSTime mResetTime;

    static ZSUList<ZUTGamePad> mPadList;
    static PADStatus mPadStatus[4];
    static CButton mPadButton[4];
    static CStick mPadMStick[4];
    static CStick mPadSStick[4];
    static bool mListInitialized;
    static u8 mPadAssign[4];
    static u32 sSuppressPadReset;
    static u32 sAnalogMode;
    static u32 sRumbleSupported;
    static u32 sStickMode;
    static u32 sClampMode;

private:
    static void initList();
    static void checkResetSwitch();
    void applyLongPress();
};

// A button pattern that fires a callback once it has been held long enough
// on a port.
class ZUTGamePadLongPress {
public:
    typedef void (*Callback)(s32 port, ZUTGamePadLongPress* pattern, void* arg);

    ZUTGamePadLongPress(u32 pattern, u32 mask, u32 threshold, Callback callback, void* arg);
    ~ZUTGamePadLongPress();

    u8 mValid;
    u8 mFired;
    u32 mPattern;
    u32 mMaskPattern;
    u32 mThreshold;  // OS ticks
    u8 mPressing[4];
    OSTime mTimer[4];
    u8 mFiredPort[4];
    Callback mCallback;
    void* mCallbackArg;
    ZSULink<ZUTGamePadLongPress> mLink;

    static ZSUList<ZUTGamePadLongPress> sPatternList;
};
