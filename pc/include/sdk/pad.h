// Console pad library: four controller records read once per frame. Pad 0 is
// made from the keyboard and mouse as bound, the first SDL game controller
// and the port's own input sources; pads 1-3 read as connected and idle.
#pragma once
#include "pc_types.h"

#define PAD_MAX_CONTROLLERS 4

#define PAD_ERR_NONE 0
#define PAD_ERR_NO_CONTROLLER (-1)
#define PAD_ERR_NOT_READY (-2)
#define PAD_ERR_TRANSFER (-3)

#define PAD_BUTTON_LEFT 0x0001
#define PAD_BUTTON_RIGHT 0x0002
#define PAD_BUTTON_DOWN 0x0004
#define PAD_BUTTON_UP 0x0008
#define PAD_TRIGGER_Z 0x0010
#define PAD_TRIGGER_R 0x0020
#define PAD_TRIGGER_L 0x0040
#define PAD_BUTTON_A 0x0100
#define PAD_BUTTON_B 0x0200
#define PAD_BUTTON_X 0x0400
#define PAD_BUTTON_Y 0x0800
#define PAD_BUTTON_START 0x1000

#define PAD_MOTOR_STOP 0
#define PAD_MOTOR_RUMBLE 1
#define PAD_MOTOR_STOP_HARD 2

#define PAD_CHAN0_BIT 0x80000000u

typedef struct PADStatus {
    u16 button;
    s8 stickX;
    s8 stickY;  // positive upwards
    s8 substickX;
    s8 substickY;  // positive upwards
    u8 triggerLeft;
    u8 triggerRight;
    u8 analogA;
    u8 analogB;
    s8 err;
} PADStatus;

// Opens the first SDL game controller; 1.
s32 PADInit(void);
// Fills all four records; PAD_CHAN0_BIT.
u32 PADRead(PADStatus* status);
// Clamp each record whose err is 0 to the console's octagon / circle ranges.
void PADClamp(PADStatus* status);
void PADClampCircle(PADStatus* status);
void PADCleanup(void);
// Command PAD_MOTOR_RUMBLE starts a 200 ms full rumble on channel 0, any
// other command stops it; other channels do nothing.
void PADControlMotor(s32 channel, u32 command);
void PADControlAllMotors(const u32* commands);
BOOL PADReset(u32 mask);
void PADSetSpec(u32 spec);
void PADSetAnalogMode(u32 mode);
