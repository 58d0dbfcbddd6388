// Expansion bus (memory-card and SD adapters): no device is ever attached.
#pragma once
#include "pc_types.h"

typedef void (*EXICallback)(s32 channel, void* context);

void EXIInit(void);
BOOL EXILock(s32 channel, u32 device, EXICallback unlocked);
BOOL EXIUnlock(s32 channel);
BOOL EXISelect(s32 channel, u32 device, u32 frequency);
BOOL EXIDeselect(s32 channel);
BOOL EXIAttach(s32 channel, EXICallback detached);
BOOL EXIDetach(s32 channel);
// -1: nothing answers on the channel.
s32 EXIProbeEx(s32 channel);
// 0: no SD adapter.
s32 EXISelectSD(s32 channel);
// 0: nothing transferred.
s32 EXIImmEx(s32 channel, void* buffer, s32 length, u32 mode);
