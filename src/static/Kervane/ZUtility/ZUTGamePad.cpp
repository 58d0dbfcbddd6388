/*
 * Polls the four controller ports in read and turns each raw status into shared per-port button
 * and stick records. Pads linked in mPadList then either take their input from an active replay or
 * copy their port's record, and in the second case also step the reset hold, the long-press
 * patterns and their rumble. A pad without a port claims one during read, so it shows no port
 * input before that. The reset buttons and the reset switch share the latch sResetOccurred, so
 * whichever completes first blocks the other.
 */
#include "Kervane/ZUtility/ZUTGamePad.h"

#include <cmath>

// ---- static state

ZSUList<ZUTGamePad> ZUTGamePad::mPadList(false);
PADStatus ZUTGamePad::mPadStatus[4];
ZUTGamePad::CButton ZUTGamePad::mPadButton[4];
ZUTGamePad::CStick ZUTGamePad::mPadMStick[4];
ZUTGamePad::CStick ZUTGamePad::mPadSStick[4];
bool ZUTGamePad::mListInitialized = false;
u8 ZUTGamePad::mPadAssign[4];
u32 ZUTGamePad::sSuppressPadReset = 0;
u32 ZUTGamePad::sAnalogMode = 3;
u32 ZUTGamePad::sRumbleSupported = 0;
u32 ZUTGamePad::sStickMode = 1;
u32 ZUTGamePad::sClampMode = 1;

f32 ZUTGamePad::CStick::sPressPoint = 0.5f;
// Lower than the press point on purpose: between 0.25 and 0.5 a direction keeps its previous
// state, so a stick resting near one threshold does not flicker.
f32 ZUTGamePad::CStick::sReleasePoint = 0.25f;

const u32 ZUTGamePad::CRumble::sChannelMask[4] = {0x80000000u, 0x40000000u, 0x20000000u, 0x10000000u};
u32 ZUTGamePad::CRumble::mEnabled = 0xF0000000u;
u8 ZUTGamePad::CRumble::mStatus[4];

u32 ZUTGamePad::C3ButtonReset::sResetPattern = PAD_BUTTON_START | PAD_BUTTON_X | PAD_BUTTON_B;
// Covers the low 16 bits only, so stick directions, stored from bit 16 up, do not disturb the
// reset combination, while an extra button inside the mask does.
u32 ZUTGamePad::C3ButtonReset::sResetMaskPattern = 0xFFFF;
// Half a second: the bus clock runs at four times the OS timer.
OSTime ZUTGamePad::C3ButtonReset::sThreshold = (OS_TIMER_CLOCK * 4 / 240) * 30;
ZUTGamePad::ResetCallback ZUTGamePad::C3ButtonReset::sCallback = nullptr;
void* ZUTGamePad::C3ButtonReset::sCallbackArg = nullptr;
u8 ZUTGamePad::C3ButtonReset::sResetSwitchPushing = 0;
u8 ZUTGamePad::C3ButtonReset::sResetOccurred = 0;
s32 ZUTGamePad::C3ButtonReset::sResetOccurredPort = 0;

ZSUList<ZUTGamePadLongPress> ZUTGamePadLongPress::sPatternList(false);

static const ZUTGamePad::PadIO kPadLayer = {PADRead, PADReset, PADControlMotor};
static const ZUTGamePad::PadIO* s_pad_io = &kPadLayer;
static u32 (*s_reset_switch)(void) = OSGetResetSwitchState;

// Null restores the PAD library functions. The pointer itself is kept, so the table must outlive
// its use.
void ZUTGamePad::setPadIO(const PadIO* io) { s_pad_io = io ? io : &kPadLayer; }
void ZUTGamePad::setResetSwitchSource(u32 (*source)(void)) { s_reset_switch = source ? source : OSGetResetSwitchState; }

static bool valid_port(s32 port) { return port >= 0 && port < 4; }

// ---- button record

void ZUTGamePad::CButton::clear() {
    mButton = 0;
    mTrigger = 0;
    mRelease = 0;
    mAnalogA = 0;
    mAnalogB = 0;
    mAnalogL = 0;
    mAnalogR = 0;
    mAnalogLf = 0.0f;
    mAnalogRf = 0.0f;
    mRepeat = 0;
    mRepeatCount = 0;
    mRepeatLast = 0;
    mRepeatMask = 0;
    mRepeatDelay = 0;
    mRepeatRate = 0;
}

// Delay and interval count calls of update, not time. A zero delay or an empty mask turns the
// repeat logic off.
void ZUTGamePad::CButton::setRepeat(u32 mask, u32 delay, u32 interval) {
    mRepeatLast = 0;
    mRepeatCount = 0;
    mRepeatMask = mask;
    mRepeatDelay = delay;
    mRepeatRate = interval;
}

// With delay 10 and interval 3, a held masked button pulses in mRepeat on the press, then on the
// 10th, 13th and 16th updates after it.
void ZUTGamePad::CButton::update(const PADStatus* status, u32 stickBits) {
    const u32 now = (status ? status->button : 0u) | stickBits;
    mRepeat = 0;
    if (mRepeatDelay != 0 && mRepeatMask != 0) {
        const u32 r = mRepeatMask & now;
        if (r == 0) {
            mRepeatLast = 0;
            mRepeatCount = 0;
        } else if (r == mRepeatLast) {
            mRepeatCount++;
            // An interval of 0 gives the first pulse after the delay and no
            // more: there is no period to repeat with.
            if (mRepeatCount == mRepeatDelay ||
                (mRepeatRate != 0 && mRepeatCount > mRepeatDelay && (mRepeatCount - mRepeatDelay) % mRepeatRate == 0)) {
                mRepeat = r;
            }
        } else {
            // A change in the held masked set pulses only the newly added buttons and restarts the
            // delay; letting one of two go restarts it without a pulse.
            mRepeat = r & ~mRepeatLast;
            mRepeatLast = r;
            mRepeatCount = 0;
        }
    }
    // Both edges need the old mButton, so it is overwritten last. Going from 0x3 to 0x6 gives
    // trigger 0x4 and release 0x1.
    mTrigger = now & ~mButton;
    mRelease = ~now & mButton;
    mButton = now;
    // Buttons outside the repeat mask pulse once, on the press.
    mRepeat |= mTrigger & ~mRepeatMask;

    mAnalogA = status ? status->analogA : 0;
    mAnalogB = status ? status->analogB : 0;
    mAnalogL = status ? status->triggerLeft : 0;
    mAnalogR = status ? status->triggerRight : 0;
    // A trigger value of 150 maps to 1.0; there is no cap here, so a larger value gives more than
    // 1.
    mAnalogLf = static_cast<f32>(mAnalogL) / 150.0f;
    mAnalogRf = static_cast<f32>(mAnalogR) / 150.0f;
}

// ---- stick record

void ZUTGamePad::CStick::clear() {
    mPosX = 0.0f;
    mPosY = 0.0f;
    mValue = 0.0f;
    mAngle = 0;
    mRawX = 0;
    mRawY = 0;
}

// Returns four direction bits: 1 for negative x, 2 for positive x, 4 for negative y, 8 for
// positive y. In clamp mode 1 a main stick x of 27 gives 0.5 and sets bit 2; at 14 (0.26) the bit
// stays, at 13 (0.24) it clears.
u32 ZUTGamePad::CStick::update(s8 x, s8 y, u32 stickMode, EStickKind kind, u32 prevButtons) {
    // The full deflection each clamp leaves a stick with.
    f32 scale;
    switch (ZUTGamePad::sClampMode) {
    case 1: scale = kind == EMainStick ? 54.0f : 42.0f; break;
    case 2: scale = kind == EMainStick ? 38.0f : 29.0f; break;
    default: scale = kind == EMainStick ? 69.0f : 57.0f; break;
    }
    mRawX = x;
    mRawY = y;
    mPosX = static_cast<f32>(x) / scale;
    mPosY = static_cast<f32>(y) / scale;
    mValue = std::sqrt(mPosX * mPosX + mPosY * mPosY);
    if (mValue > 1.0f) {
        // Mode 1 pulls the position back onto the unit circle, so (1, 1) becomes about (0.71,
        // 0.71). Other modes keep the position and cap only mValue.
        if (stickMode == 1) {
            mPosX /= mValue;
            mPosY /= mValue;
        }
        mValue = 1.0f;
    }
    // The angle is a signed 16-bit turn with 0 at negative y and 0x4000 at positive x; 10430.379
    // is 32768 divided by pi. A centred stick has no direction and keeps the last angle.
    if (mValue > 0.0f) {
        if (mPosY == 0.0f) {
            mAngle = mPosX > 0.0f ? static_cast<s16>(0x4000) : static_cast<s16>(0xC000);
        } else {
            // Through 32 bits: straight up comes out as 32768 and wraps to -32768.
            mAngle = static_cast<s16>(static_cast<s32>(std::atan2(mPosX, -mPosY) * 10430.379f));
        }
    }

    // Must match the shifts in apply_status, which store the main stick's bits from bit 24 and the
    // sub stick's from bit 16.
    const u32 shift = kind == EMainStick ? 24 : 16;
    u32 bits = (prevButtons >> shift) & 0xF;
    if (-sReleasePoint < mPosX && mPosX < sReleasePoint) {
        bits &= ~0x3u;
    } else if (mPosX <= -sPressPoint) {
        bits = (bits & ~0x2u) | 0x1u;
    } else if (mPosX >= sPressPoint) {
        bits = (bits & ~0x1u) | 0x2u;
    }
    if (-sReleasePoint < mPosY && mPosY < sReleasePoint) {
        bits &= ~0xCu;
    } else if (mPosY <= -sPressPoint) {
        bits = (bits & ~0x8u) | 0x4u;
    } else if (mPosY >= sPressPoint) {
        bits = (bits & ~0x4u) | 0x8u;
    }
    return bits;
}

// One port's (or one replayed) status into button and stick records. A port
// without a controller releases everything and asks for a PAD reset; other
// errors are transient: held buttons and analog values stay, but nothing is
// newly pressed or released.
static void apply_status(ZUTGamePad::CButton& button, ZUTGamePad::CStick& mainStick, ZUTGamePad::CStick& subStick,
                         const PADStatus& status, bool* noController) {
    *noController = false;
    if (status.err == PAD_ERR_NONE) {
        // Taken before button.update replaces mButton, because both sticks need their earlier
        // direction bits for the press and release thresholds.
        const u32 prev = button.mButton;
        u32 bits = mainStick.update(status.stickX, status.stickY, ZUTGamePad::sStickMode, ZUTGamePad::EMainStick, prev)
                   << 24;
        bits |= subStick.update(status.substickX, status.substickY, ZUTGamePad::sStickMode, ZUTGamePad::ESubStick, prev)
                << 16;
        button.update(&status, bits);
    } else if (status.err == PAD_ERR_NO_CONTROLLER) {
        mainStick.update(0, 0, ZUTGamePad::sStickMode, ZUTGamePad::EMainStick, 0);
        subStick.update(0, 0, ZUTGamePad::sStickMode, ZUTGamePad::ESubStick, 0);
        // An empty status still passes through the edge logic, so whatever was held shows up in
        // mRelease for one update.
        button.update(nullptr, 0);
        *noController = true;
    } else {
        button.mTrigger = 0;
        button.mRelease = 0;
        button.mRepeat = 0;
    }
}

// ---- pad objects

void ZUTGamePad::initList() {
    // Both the port constructor and read come here, whichever runs first; the flag keeps initiate
    // from running again on a list that already holds pads.
    if (!mListInitialized) {
        mPadList.initiate();
        mListInitialized = true;
    }
}

// Without a port the pad takes the first free one on a later read; the
// update the port constructor runs does nothing for it.
ZUTGamePad::ZUTGamePad() : ZUTGamePad(EPortInvalid) {}

ZUTGamePad::ZUTGamePad(EPadPort port)
    : mPortNum(static_cast<s16>(port)),
      mErrorStatus(0),
      mPadLink(this),
      mPadRecord(nullptr),
      mPadReplay(nullptr),
      mResetEnable(1),
      mResetTime(0) {
    // A count rather than a flag, since several pads may name the same port. Automatic assignment
    // takes only ports whose count is 0.
    if (valid_port(port)) mPadAssign[port]++;
    initList();
    mPadList.append(&mPadLink);
    update();
    // Runs after update, which may already have begun timing a reset hold if the buttons were
    // down.
    clear();
}

ZUTGamePad::~ZUTGamePad() {
    // The check against 0 keeps the 8-bit count from wrapping to 255.
    if (valid_port(mPortNum) && mPadAssign[mPortNum] > 0) mPadAssign[mPortNum]--;
    if (mPadLink.getList() == &mPadList) mPadList.remove(&mPadLink);
}

void ZUTGamePad::init() {
    PADSetSpec(5);
    PADSetAnalogMode(sAnalogMode = 3);
    PADInit();
}

// Besides dropping a hold in progress, this switches the three-button reset back on, so a caller
// that wants it off must set that afterwards.
void ZUTGamePad::clear() {
    mButtonReset.mReset = 0;
    mResetEnable = 1;
}

// Takes the lowest port that reads without error and has no pad. If there is none, the pad stays
// without a port and read tries again next time.
void ZUTGamePad::assign() {
    for (s32 port = 0; port < 4; port++) {
        if (mPadStatus[port].err == PAD_ERR_NONE && mPadAssign[port] == 0) {
            mPortNum = static_cast<s16>(port);
            mPadAssign[port] = 1;
            // The pad's repeat settings move to the port record, because update copies that whole
            // record back over mButton and would otherwise lose them.
            mPadButton[port].setRepeat(mButton.mRepeatMask, mButton.mRepeatDelay, mButton.mRepeatRate);
            mRumble.clear(this);
            return;
        }
    }
}

// Clamping comes before the records are built, since the stick scales assume the clamped range,
// and the port records come before the pads that copy them.
u32 ZUTGamePad::read() {
    sRumbleSupported = s_pad_io->read(mPadStatus);
    if (sClampMode == 1) {
        PADClamp(mPadStatus);
    } else if (sClampMode == 2) {
        PADClampCircle(mPadStatus);
    }

    u32 resetMask = 0;
    for (s32 port = 0; port < 4; port++) {
        // Port 0 is the top bit, 0x80000000, and port 3 is 0x10000000.
        const u32 portBit = 0x80000000u >> port;
        bool noController;
        apply_status(mPadButton[port], mPadMStick[port], mPadSStick[port], mPadStatus[port], &noController);
        if (noController && (sSuppressPadReset & portBit) == 0) resetMask |= portBit;
    }

    initList();
    for (ZSUListIterator<ZUTGamePad> it(mPadList.getFirst()); it != mPadList.getEnd(); ++it) {
        ZUTGamePad* pad = it.getObject();
        // A replaying pad skips update, so its replayed buttons do not advance the reset hold and
        // its rumble is not stepped.
        if (pad->mPadReplay && pad->mPadReplay->isActive()) {
            PADStatus status = {};
            pad->mPadReplay->read(&status);
            bool noController;
            apply_status(pad->mButton, pad->mMainStick, pad->mSubStick, status, &noController);
        } else {
            if (pad->mPortNum == EPortInvalid) pad->assign();
            pad->update();
        }
        // Records the port's status after clamping. Updates in which the port reports an error add
        // nothing to the recording.
        if (pad->mPadRecord && pad->mPadRecord->isActive() && valid_port(pad->mPortNum) &&
            mPadStatus[pad->mPortNum].err == PAD_ERR_NONE) {
            pad->mPadRecord->write(&mPadStatus[pad->mPortNum]);
        }
    }

    if (resetMask != 0) s_pad_io->reset(resetMask);
    checkResetSwitch();
    return sRumbleSupported;
}

void ZUTGamePad::update() {
    if (!valid_port(mPortNum)) return;
    const s32 port = mPortNum;
    mButton = mPadButton[port];
    mMainStick = mPadMStick[port];
    mSubStick = mPadSStick[port];
    mErrorStatus = mPadStatus[port].err;

    // The masked buttons must equal the pattern exactly; any mismatch, or a disabled reset,
    // discards the hold, and the next match starts timing from zero.
    if (mResetEnable == 0 ||
        (mButton.mButton & C3ButtonReset::sResetMaskPattern) != C3ButtonReset::sResetPattern) {
        mButtonReset.mReset = 0;
    } else if (!C3ButtonReset::sResetOccurred) {
        if (mButtonReset.mReset != 1) {
            mButtonReset.mReset = 1;
            mResetTime = OSGetTime();
        } else if (OSGetTime() - mResetTime >= C3ButtonReset::sThreshold) {
            // The latch and port are set before the callback runs, so it can read them and a
            // nested check cannot fire a second time.
            C3ButtonReset::sResetOccurred = 1;
            C3ButtonReset::sResetOccurredPort = port;
            if (C3ButtonReset::sCallback) C3ButtonReset::sCallback(port, C3ButtonReset::sCallbackArg);
        }
    }

    applyLongPress();
    mRumble.update(mPortNum);
}

// Tests every valid pattern against all four ports, not just this pad's, so it can run several
// times per read. That is harmless to the timing, which uses the clock instead of counting calls.
void ZUTGamePad::applyLongPress() {
    ZSUList<ZUTGamePadLongPress>& list = ZUTGamePadLongPress::sPatternList;
    if (list.getFirst() == nullptr) return;
    for (ZSUListIterator<ZUTGamePadLongPress> it(list.getFirst()); it != list.getEnd(); ++it) {
        ZUTGamePadLongPress* pattern = it.getObject();
        if (!pattern->mValid) continue;
        for (s32 port = 0; port < 4; port++) {
            // The mask selects the buttons that matter: mask 0x3 with pattern 0x1 needs the first
            // held and the second up, and ignores the rest.
            if ((mPadButton[port].mButton & pattern->mMaskPattern) != pattern->mPattern) {
                pattern->mPressing[port] = 0;
                pattern->mFiredPort[port] = 0;
            } else if (!pattern->mPressing[port]) {
                pattern->mPressing[port] = 1;
                pattern->mTimer[port] = OSGetTime();
            } else if (!pattern->mFiredPort[port] &&
                       OSGetTime() - pattern->mTimer[port] >= static_cast<OSTime>(pattern->mThreshold)) {
                // Once per hold: the pattern fires again only after it is let go.
                pattern->mFired = 1;
                // Kept per port so that a hold on one port does not block another, whereas mFired
                // is a single flag for the pattern and stays set after release.
                pattern->mFiredPort[port] = 1;
                if (pattern->mCallback) pattern->mCallback(port, pattern, pattern->mCallbackArg);
            }
        }
    }
}

// For a hold the caller has timed itself, in OS timer ticks.
void ZUTGamePad::checkResetCallback(OSTime heldTime) {
    // A pad whose three-button reset is switched off never resets, whichever
    // path measured the hold.
    if (!valid_port(mPortNum) || mResetEnable == 0 || heldTime < C3ButtonReset::sThreshold ||
        C3ButtonReset::sResetOccurred) {
        return;
    }
    C3ButtonReset::sResetOccurred = 1;
    C3ButtonReset::sResetOccurredPort = mPortNum;
    if (C3ButtonReset::sCallback) C3ButtonReset::sCallback(mPortNum, C3ButtonReset::sCallbackArg);
}

void ZUTGamePad::checkResetSwitch() {
    if (s_reset_switch() != 0) {
        C3ButtonReset::sResetSwitchPushing = 1;
    } else {
        // Fires on release: a pressed switch is only remembered, and the first poll that finds it
        // up triggers the reset. Port -1 marks the switch as the source.
        if (C3ButtonReset::sResetSwitchPushing == 1 && !C3ButtonReset::sResetOccurred) {
            C3ButtonReset::sResetOccurred = 1;
            C3ButtonReset::sResetOccurredPort = -1;
            if (C3ButtonReset::sCallback) C3ButtonReset::sCallback(-1, C3ButtonReset::sCallbackArg);
        }
        C3ButtonReset::sResetSwitchPushing = 0;
    }
}

void ZUTGamePad::stopMotorHard() {
    if (valid_port(mPortNum)) CRumble::stopMotorHard(mPortNum);
}

// What a port outside 0..3 reads: nothing held, sticks at rest. Built once
// and never written, so no caller can leave input in them.
static const ZUTGamePad::CButton& no_button() {
    static const ZUTGamePad::CButton empty;
    return empty;
}
static const ZUTGamePad::CStick& no_stick() {
    static const ZUTGamePad::CStick empty;
    return empty;
}

s8 ZUTGamePad::getPortStatus(EPadPort port) { return valid_port(port) ? mPadStatus[port].err : PAD_ERR_NO_CONTROLLER; }
const ZUTGamePad::CButton& ZUTGamePad::getPadButton(EPadPort port) {
    return valid_port(port) ? mPadButton[port] : no_button();
}
const ZUTGamePad::CStick& ZUTGamePad::getPadMStick(EPadPort port) {
    return valid_port(port) ? mPadMStick[port] : no_stick();
}
const ZUTGamePad::CStick& ZUTGamePad::getPadSStick(EPadPort port) {
    return valid_port(port) ? mPadSStick[port] : no_stick();
}

// ---- rumble

bool ZUTGamePad::CRumble::isEnabledPort(s32 port) { return valid_port(port) && isEnabled(sChannelMask[port]); }

// mStatus remembers that the motor is on, which lets update avoid sending the same command each
// time.
void ZUTGamePad::CRumble::startMotor(s32 port) {
    if (!isEnabledPort(port)) return;
    s_pad_io->controlMotor(port, PAD_MOTOR_RUMBLE);
    mStatus[port] = 1;
}

void ZUTGamePad::CRumble::stopMotor(s32 port, bool hard) {
    if (!isEnabledPort(port)) return;
    s_pad_io->controlMotor(port, hard ? PAD_MOTOR_STOP_HARD : PAD_MOTOR_STOP);
    mStatus[port] = 0;
}

void ZUTGamePad::CRumble::clear() {
    mFrame = 0;
    mLength = 0;
    mPattern = nullptr;
    mFrameCount = 0;
    mHardStopPattern = nullptr;
    // The enable mask is static, so clearing one pad's rumble enables all four ports.
    mEnabled = 0xF0000000u;
}

void ZUTGamePad::CRumble::clear(ZUTGamePad* pad) {
    // A null pad or one without a port has no motor to stop, but the rumble state is still
    // cleared.
    if (pad && valid_port(pad->mPortNum)) {
        mStatus[pad->mPortNum] = 0;
        stopMotorHard(pad->mPortNum);
    }
    clear();
}

// Bits run from the top of each byte: bit 10 is mask 0x20 in byte 1.
static bool pattern_bit(const u8* pattern, u32 bit) { return (pattern[bit >> 3] & (0x80u >> (bit & 7))) != 0; }

// Each call is one step of the rumble. It runs for mLength steps, looping over a pattern of
// mFrameCount bits, or keeps the motor on throughout when there is no pattern.
void ZUTGamePad::CRumble::update(s16 port) {
    if (!valid_port(port)) return;
    if (!isEnabledPort(port)) {
        // Disabling a port discards its running rumble, so enabling it again does not resume the
        // pattern.
        mLength = 0;
        mPattern = nullptr;
        mFrameCount = 0;
        mHardStopPattern = nullptr;
    }
    if (mLength == 0) return;
    if (mFrame >= mLength) {
        stopMotorHard(port);
        mLength = 0;
    } else if (mFrameCount == 0 || mPattern == nullptr) {
        if (mStatus[port] == 0) startMotor(port);
    } else {
        // With 8 pattern bits, step 19 reads bit 3.
        const u32 bit = mFrame % mFrameCount;
        const bool hardBit = mHardStopPattern != nullptr && pattern_bit(mHardStopPattern, bit);
        if (pattern_bit(mPattern, bit)) {
            if (mStatus[port] == 0) startMotor(port);
        } else if (mStatus[port] == 1) {
            stopMotor(port, hardBit);
        } else if (hardBit) {
            // A set hard-stop bit is sent even when the motor is already marked as off.
            stopMotorHard(port);
        }
    }
    mFrame++;
}

// ---- long-press patterns

ZUTGamePadLongPress::ZUTGamePadLongPress(u32 pattern, u32 mask, u32 threshold, Callback callback, void* arg)
    : mValid(1),
      mFired(0),
      mPattern(pattern),
      mMaskPattern(mask),
      mThreshold(threshold),
      mPressing{},
      mTimer{},
      mFiredPort{},
      mCallback(callback),
      mCallbackArg(arg),
      mLink(this) {
    // The list links to this object's own mLink, so the pattern takes part in checks from
    // construction until its destructor unlinks it.
    sPatternList.append(&mLink);
}

ZUTGamePadLongPress::~ZUTGamePadLongPress() {
    if (mLink.getList() == &sPatternList) sPatternList.remove(&mLink);
}
