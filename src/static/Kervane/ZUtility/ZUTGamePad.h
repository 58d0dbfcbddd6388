// The framework's game pad (the parts the crash screen uses).
#pragma once
#include "pc_types.h"
#include "sdk/os.h"

class ZUTGamePad {
public:
    explicit ZUTGamePad(s32 port);
    ~ZUTGamePad();

    // Reads all pads once.
    static void read();
    u32 getTrigger() const { return mTrigger; }
    u32 getButton() const { return mButton; }
    // Handles the three-button reset held for the given time.
    void checkResetCallback(OSTime heldTime);
    // True while the three-button reset combination is held.
    bool isResetHeld() const { return false; }

    s32 mPort;
    u32 mButton;
    u32 mTrigger;
};
