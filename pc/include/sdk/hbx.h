// Link cable to the handheld console: no handheld is ever connected.
#pragma once
#include "pc_types.h"

void HBXInit(void);
// -1 for every one of these: no handheld on the channel.
s32 HBXGetStatus(s32 channel, u8* status);
s32 HBXGetProcessStatus(s32 channel);
s32 HBXRead(s32 channel, void* buffer, u8* status);
s32 HBXWrite(s32 channel, const void* buffer, u8* status);
s32 HBXReset(s32 channel, u8* status);
// Boot of a program on the handheld; reports success without doing anything.
s32 HBXJoyBoot(s32 channel, s32 palette_color, s32 palette_speed, const u8* program, s32 length, u8* status);
