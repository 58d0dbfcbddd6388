// Audio interface: the output path that carries the audio engine's finished
// buffers to the host's sound device, plus the control calls that need no
// hardware.
#pragma once
#include "pc_types.h"

// Opens the audio device once (paused); later calls do nothing. The work
// area is ignored.
void AIInit(u8* stack);
// Takes one finished buffer of interleaved stereo s16 values; length in bytes.
void AIInitDMA(const s16* buffer, u32 length);
// Un-pause / pause the device when one is open.
void AIStartDMA(void);
void AIStopDMA(void);
void AISetDSPSampleRate(u32 rate);
void AIReset(void);
BOOL AICheckInit(void);

// There is no disc audio stream: these report nothing and do nothing.
u32 AIGetStreamTrigger(void);
u32 AIGetStreamSampleCount(void);
void AISetStreamPlayState(u32 state);
void AISetStreamSampleRate(u32 rate);
void AIResetStreamSampleCount(void);
// The volume setters hand their argument back, as the stream code expects.
u8 AISetStreamVolLeft(u8 volume);
u8 AISetStreamVolRight(u8 volume);
