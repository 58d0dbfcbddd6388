// Console pad library: four controller records read once per frame.
#pragma once
#include "pc_types.h"

#define PAD_MAX_CONTROLLERS 4

#define PAD_ERR_NONE 0
#define PAD_ERR_NO_CONTROLLER (-1)
#define PAD_ERR_NOT_READY (-2)
#define PAD_ERR_TRANSFER (-3)

typedef struct PADStatus {
    u16 button;
    s8 stickX;
    s8 stickY;
    s8 substickX;
    s8 substickY;
    u8 triggerLeft;
    u8 triggerRight;
    u8 analogA;
    u8 analogB;
    s8 err;
} PADStatus;

s32 PADInit(void);
u32 PADRead(PADStatus* status);
void PADCleanup(void);
// Command 1 starts the rumble motor of a channel, any other stops it.
void PADControlMotor(s32 channel, u32 command);
