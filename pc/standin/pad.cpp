// Pad library until the controller and keyboard input is built: every port
// reports that no controller is plugged in; there is no motor to drive.
#include "sdk/pad.h"

#include <cstring>

s32 PADInit(void) { return 1; }

u32 PADRead(PADStatus* status) {
    if (!status) return 0;
    memset(status, 0, sizeof(PADStatus) * PAD_MAX_CONTROLLERS);
    for (int i = 0; i < PAD_MAX_CONTROLLERS; i++) status[i].err = PAD_ERR_NO_CONTROLLER;
    return 0;
}

void PADCleanup(void) {}

void PADControlMotor(s32, u32) {}
