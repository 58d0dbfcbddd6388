// The sound library's own emulation of the 8-bit console's sound channels:
// register writes through a queue, samples on generate requests into a ring.
#pragma once
#include "pc_types.h"

constexpr u32 EMU_SOUND_RING = 8192;

// Register nonzero: queue a write; register 0: generate samples.
void Sound_Write(s32 reg, s32 value, s32 cycle);
void EmuSound_Exit(void);
// Nothing makes the register queue by default (writes are then refused);
// a caller that sends register writes makes it first.
void EmuSound_CreateQueue(void);
// Starts again from silence with an empty ring and no queue.
void EmuSound_Reset(void);

// Read access for callers and tests.
extern s16 sound_loop_buffer[EMU_SOUND_RING];
extern u32 write_pointer;
extern u32 buffer_remain;
extern u8 sbuffer[256];
extern u8 exitflag;
extern u32 PHASE_SAMPLE;
f32 emu_sound_rate(u32 held);
u32 pitch_to32_twq(u32 period);
void Sound_Make_TWQ(s32 count, s16* out);
