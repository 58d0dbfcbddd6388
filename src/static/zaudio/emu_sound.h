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
s32 emu_sound_dpcm_bias(void);
u8 emu_sound_dpcm_active(void);
// Set when a sample that asked for it has played to its end.
u8 emu_sound_dpcm_ended(void);

// Where the delta channel reads its sample bytes: two 8 KB windows of the
// 8-bit console's memory ($C000 and $E000). Without them the channel never
// starts.
void EmuSound_SetSampleMemory(const u8* c000, const u8* e000);

// The expansion units' registers are decoded into these records; nothing
// renders them. Register numbers 192 and up go to the VRC decoder when
// PMX_MODE is 1 and to the PMX5 decoder when it is 0 (the default).
extern u8 PMX_MODE;

struct EmuVrcPulse {
    u8 active, duty, mode, vol;
    u32 period, inc;
    f32 level;
};
struct EmuVrcSaw {
    u8 active, rate;
    u32 period, inc;
};
struct EmuVrcState {
    EmuVrcPulse pulse[2];
    EmuVrcSaw saw;
};
struct EmuPmx5Pulse {
    u8 active, duty, loop, constant, vol;
    u32 period, length, inc;
    s32 target;
};
struct EmuPmx5State {
    EmuPmx5Pulse pulse[2];
    u8 pcm;
};
struct EmuDiskState {
    u8 wave[64];
    u8 mod_table[32];
    u32 mod_write;
    u8 env_direct, env_up, env_speed, gain;
    u8 mod_env_direct, mod_env_up, mod_env_speed, mod_gain;
    s8 mod_counter;
    u8 wave_halt, mod_halt, wave_write, env_rate;
    u32 freq, inc, mod_freq;
    u8 master_gain;
    u8 silent;
};
extern EmuVrcState emu_vrc;
extern EmuPmx5State emu_pmx5;
extern EmuDiskState emu_disk;

u32 pitch_to32_vrc_pulse(u32 period);
u32 pitch_to32_vrc_saw(u32 period);
u32 pitch_to32_diskfm(u32 freq);
u32 pitch_to32_twq(u32 period);
void Sound_Make_TWQ(s32 count, s16* out);
