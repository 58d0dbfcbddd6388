#include "emu_sound.h"

#include <cmath>
#include <cstring>

#include "sdk/os.h"

s16 sound_loop_buffer[EMU_SOUND_RING];
u32 write_pointer = 0;
u32 buffer_remain = 0;
u8 sbuffer[256];
u8 exitflag = 0;
u32 PHASE_SAMPLE = 133;
static u32 FRAME_SAMPLE = 533;

static OSMessageQueue SoundQ;
static OSMessage sound_q_slots[256];
static bool sound_q_made = false;
static f32 rate_counter = 0.0f;
static s32 last_sample = 0;

static const u8 LEN_TABLE_TWQ[32] = {5, 126, 10, 1, 19, 2, 40, 3, 80, 4, 30, 5, 7, 6, 13, 7,
                                     6, 8,   12, 9, 24, 10, 48, 11, 96, 12, 36, 13, 8, 14, 16, 15};
static const f32 VOLTABLE_TWQPULSE[17] = {0,        0.080128f, 0.157051f, 0.224359f, 0.294872f, 0.365385f,
                                          0.435897f, 0.506410f, 0.592949f, 0.657051f, 0.730769f, 0.801282f,
                                          0.865385f, 0.929487f, 0.993590f, 1.064103f, 1.064103f};
static const s8 TRIANGLE_TABLE[32] = {0,   15,  30,  45,  60,  75,  90,  105,  120,  120, 105,
                                      90,  75,  60,  45,  30,  15,  0,   -17,  -34,  -51, -69,
                                      -86, -103, -120, -120, -103, -86, -69, -51, -34, -17};
static const u32 NOISE_TABLE[16] = {915562, 457781, 228890, 114445, 57222, 38148, 28611, 22889,
                                    18129,  14418,  9637,   7209,   4806,  3604,  1800,  1789};
static const u8 NOISE_PULSE_TABLE[16] = {48, 50, 52, 56, 60, 61, 62, 63, 64, 66, 68, 70, 72, 80, 96, 96};
static const u32 DMOD_TABLE[16] = {4285, 4827,  5395,  5731,  6413,  7222,  8116,  8469,
                                   9654, 11455, 12964, 14331, 17305, 21621, 25477, 33969};
// The VRC pulses' digital-to-analogue step is linear in the 4-bit volume.
static const f32 VOLTABLE_VRCPULSE[16] = {0.0f,       1 / 15.0f,  2 / 15.0f,  3 / 15.0f, 4 / 15.0f,  5 / 15.0f,
                                          6 / 15.0f,  7 / 15.0f,  8 / 15.0f,  9 / 15.0f, 10 / 15.0f, 11 / 15.0f,
                                          12 / 15.0f, 13 / 15.0f, 14 / 15.0f, 1.0f};
static const u8 DISK_MASTER_GAIN[4] = {30, 20, 15, 12};

u8 PMX_MODE = 0;
EmuVrcState emu_vrc;
EmuPmx5State emu_pmx5;
EmuDiskState emu_disk;

// ---------------------------------------------------------------- sequencer

static u32 phase_counter = 133, frame_counter = 4;
static bool quarter_tick = false, frame_tick = false;

static void ProcessPhaseCounter() {
    if (phase_counter > 0) phase_counter--;
    if (phase_counter == 0) {
        quarter_tick = true;
        phase_counter = PHASE_SAMPLE;
        if (--frame_counter == 0) {
            frame_tick = true;
            frame_counter = 4;
        }
    }
}

static void ForceProcessPhaseCounter() {
    phase_counter = 0;
    quarter_tick = true;
    phase_counter = PHASE_SAMPLE;
    if (--frame_counter == 0) {
        frame_tick = true;
        frame_counter = 4;
    }
}

// ---------------------------------------------------------------- pitches

u32 pitch_to32_twq(u32 p) { return (u32)(223721.6 / (p + 1) / 1000.875 * 32768.0); }
static u32 pitch_to32_twq_c(u32 p) { return p == 0 ? 0 : (u32)(111860.8 / (p + 1) / 1000.875 * 32768.0); }
u32 pitch_to32_vrc_pulse(u32 p) { return (u32)(111860.8 / (p + 1) / 1000.875 * 32768.0); }
u32 pitch_to32_vrc_saw(u32 p) { return (u32)(894886.4 / (p + 1) / 1000.875 * 32768.0); }
u32 pitch_to32_diskfm(u32 f) { return (u32)(0.85343015 * f / 500.4375 * 32768.0); }

// ---------------------------------------------------------------- pulse

struct Pulse {
    u8 active, env_on, env_period, env_count, loop, duty, constant, vol;
    u8 sweep_on, sweep_period, sweep_down, shift, sweep_due, sweep_count;
    u32 period, length, acc, inc, last_pos;
    s32 target, smooth, fade;
};
static Pulse pulse[2];

static void write_pulse(int c, int reg, u8 v) {
    Pulse& p = pulse[c];
    switch (reg) {
    case 0: {
        p.duty = v >> 6;
        p.loop = (v >> 5) & 1;
        p.constant = (v >> 4) & 1;
        p.vol = v & 15;
        const u8 was_env = p.env_on;
        p.env_on = !p.constant;
        if (p.constant) {
            p.target = p.vol * 256;
        } else {
            p.env_period = (u8)(p.vol + 1);
            if (!was_env && p.active) p.target = 0xF00;
        }
        break;
    }
    case 1:
        p.sweep_on = v >> 7;
        p.sweep_period = (v >> 4) & 7;
        p.sweep_down = (v >> 3) & 1;
        p.shift = v & 7;
        p.sweep_count = p.sweep_due = 0;
        break;
    case 2:
        p.period = (p.period & 0x700) | v;
        break;
    case 3:
        p.period = (p.period & 0xFF) | ((u32)(v & 7) << 8);
        p.length = LEN_TABLE_TWQ[v >> 3] * 4u;
        p.acc = 0;
        p.fade = 0;
        p.smooth = 0;
        p.sweep_count = p.sweep_due = 0;
        p.sweep_on = sbuffer[c * 4 + 1] >> 7;
        if (sbuffer[21] & (1u << c)) p.active = 1;
        p.target = p.constant ? p.vol * 256 : 0xF00;
        break;
    }
}

static s32 process_pulse(int c) {
    Pulse& p = pulse[c];
    if (quarter_tick && p.sweep_on) {
        if (++p.sweep_count >= (u32)(p.sweep_period + 1) * 2) {
            p.sweep_due = 1;
            p.sweep_count = 0;
        }
    }
    if (!p.active && p.fade == 0) return 0;
    if (p.active && quarter_tick) {
        if (p.env_on && ++p.env_count >= p.env_period) {
            p.env_count = 0;
            p.target -= 256;
            if (p.target <= 0) {
                if (p.loop) {
                    p.target = 0xF00;
                } else {
                    p.target = 0;
                    p.active = 0;
                }
            }
        }
        if (!p.loop && p.length > 0 && --p.length == 0) p.active = 0;
    }
    const bool audible = p.period > 7 && p.period < 2048;
    if (audible) p.inc = pitch_to32_twq(p.period);
    p.acc = (p.acc + p.inc) & 0x1FFFFF;
    const u32 pos = p.acc >> 16;
    if (p.sweep_due && pos < p.last_pos) {
        const u32 d = p.shift ? p.period >> p.shift : 0;
        if (!p.sweep_down) {
            p.period += d;
        } else if (c == 0) {
            if (p.shift && d != p.period) p.period -= d + 1;
        } else {
            p.period -= d;
        }
        if (p.period >= 2048) p.period = 2048;
        p.sweep_due = 0;
    }
    p.last_pos = pos;
    int w = 0;
    switch (p.duty) {
    case 0: w = pos >= 4 && pos <= 7; break;
    case 1: w = pos < 8; break;
    case 2: w = pos < 16; break;
    default: w = pos > 7; break;
    }
    if (p.active && audible)
        p.fade = p.fade + 2 > 32 ? 32 : p.fade + 2;
    else if (p.fade > 0)
        p.fade--;
    const s32 step = (p.target - p.smooth) / 16;
    p.smooth = step == 0 ? p.target : p.smooth + step;
    s32 vol = p.smooth < 0 ? 0 : p.smooth > 0xFFF ? 0xFFF : p.smooth;
    const u32 idx = (u32)vol >> 8;
    const f32 level = VOLTABLE_TWQPULSE[idx] + (VOLTABLE_TWQPULSE[idx + 1] - VOLTABLE_TWQPULSE[idx]) * (f32)(vol & 0xFF) / 256.0f;
    return ((s32)(4096.0f * ((f32)w * level - 0.064103f)) * p.fade) >> 5;
}

// ---------------------------------------------------------------- triangle

struct Triangle {
    u8 active, control;
    u32 period, acc, inc, length, linear, reload;
    s32 fade;
};
static Triangle tri;
static s32 dpcm_bias = 0;
static f32 dpcm_voltage = 0.0f, dpcm_output = 0.0f;

static void write_triangle(int reg, u8 v) {
    switch (reg) {
    case 0:
        tri.control = v >> 7;
        tri.reload = v < 2 ? 0 : (u32)(v & 0x7F) + 1;
        break;
    case 2:
        tri.period = (tri.period & 0x700) | v;
        tri.inc = pitch_to32_twq_c(tri.period);
        break;
    case 3:
        tri.period = (tri.period & 0xFF) | ((u32)(v & 7) << 8);
        tri.inc = pitch_to32_twq_c(tri.period);
        tri.length = LEN_TABLE_TWQ[v >> 3] * 4u;
        if (tri.linear == 0) tri.acc = 0;
        tri.linear = tri.reload;
        if ((sbuffer[21] & 4) && sbuffer[8] >= 2) tri.active = 1;
        break;
    }
}

static s32 process_triangle() {
    if (tri.active && tri.linear > 0)
        tri.fade = tri.fade + 1 > 32 ? 32 : tri.fade + 1;
    else if (tri.fade > 0)
        tri.fade--;
    const s32 value = TRIANGLE_TABLE[(tri.acc >> 16) & 31];
    const s32 amp = 31 - (dpcm_bias >> 3);
    tri.acc = (tri.acc + tri.inc) & 0x1FFFFF;
    if (tri.active && !tri.control && quarter_tick) {
        if (tri.length > 0) tri.length--;
        if (tri.linear > 0) tri.linear--;
        if (tri.length == 0 || tri.linear == 0) tri.active = 0;
    }
    return (value * amp * tri.fade) >> 5;
}

// ---------------------------------------------------------------- noise

struct Noise {
    u8 active, env_on, env_period, env_count, loop, constant, vol;
    u32 acc, inc, length, feedback, shift_reg;
    s32 target, amp;
};
static Noise noise;

static void write_noise(int reg, u8 v) {
    switch (reg) {
    case 0:
        noise.loop = (v >> 5) & 1;
        noise.constant = (v >> 4) & 1;
        noise.vol = v & 15;
        noise.env_on = !noise.constant;
        if (noise.constant)
            noise.target = noise.vol * 256;
        else
            noise.env_period = (u8)(noise.vol + 1);
        break;
    case 2:
    case 3:
        noise.inc = NOISE_TABLE[sbuffer[14] & 15];
        noise.amp = NOISE_PULSE_TABLE[sbuffer[14] & 15];
        if (sbuffer[14] & 0x80) {
            noise.feedback = 0x40;
            noise.shift_reg = 1;
        } else {
            noise.feedback = 0x4000;
            if (noise.shift_reg == 0) noise.shift_reg = 1;
        }
        if (reg == 3) {
            noise.length = LEN_TABLE_TWQ[v >> 3] * 4u;
            if (sbuffer[21] & 8) noise.active = 1;
            noise.target = noise.constant ? noise.vol * 256 : 0xF00;
        }
        break;
    }
}

static s32 process_noise() {
    if (!noise.active) return 0;
    if (quarter_tick) {
        if (noise.env_on && ++noise.env_count >= noise.env_period) {
            noise.env_count = 0;
            noise.target -= 256;
            if (noise.target <= 0) {
                if (noise.loop) {
                    noise.target = 0xF00;
                } else {
                    noise.target = 0;
                    noise.active = 0;
                }
            }
        }
        if (!noise.loop && noise.length > 0 && --noise.length == 0) noise.active = 0;
    }
    noise.acc += noise.inc;
    for (u32 steps = noise.acc >> 16; steps > 0; steps--) {
        const u32 sr = noise.shift_reg;
        noise.shift_reg = ((sr & 1) == ((sr >> 1) & 1)) ? (sr >> 1) | noise.feedback : sr >> 1;
    }
    noise.acc &= 0xFFFF;
    const s32 t = noise.target < 0 ? 0 : noise.target > 0xFFF ? 0xFFF : noise.target;
    const f32 level = 16.0f * VOLTABLE_TWQPULSE[t >> 8];
    return (s32)((noise.shift_reg & 1 ? noise.amp : -noise.amp) * level);
}

// ---------------------------------------------------------------- DPCM

static u8 dpcm_active = 0, dpcm_ended = 0;
static u32 dpcm_acc = 0, dpcm_bits = 0, dpcm_pos = 0;
static u8 dpcm_byte = 0;
static const u8* dpcm_c000 = nullptr;
static const u8* dpcm_e000 = nullptr;

static void StartE() {
    if (dpcm_c000 == nullptr || dpcm_e000 == nullptr) return;
    dpcm_active = 1;
    dpcm_bits = ((u32)sbuffer[19] + 1) * 8;
    dpcm_acc = 0;
    dpcm_pos = 0;
    dpcm_ended = 0;
}

static u8 dpcm_fetch(u32 byte_index) {
    const u32 addr = (u32)sbuffer[18] * 64 + (byte_index & 0x1FFF);
    return addr < 0x2000 ? dpcm_c000[addr] : dpcm_e000[(addr - 0x2000) & 0x1FFF];
}

static s32 process_dpcm() {
    if (dpcm_active) {
        s32 count = 0;
        const u32 inc = DMOD_TABLE[sbuffer[16] & 15];
        for (int step = 0; step < 2 && dpcm_active; step++) {
            const u32 before = dpcm_acc >> 16;
            dpcm_acc += inc;
            if ((dpcm_acc >> 16) == before) continue;
            const u32 b = dpcm_pos & 7;
            if (b == 0) dpcm_byte = dpcm_fetch(dpcm_pos >> 3);
            count += (dpcm_byte >> (7 - b)) & 1 ? 1 : -1;
            if (++dpcm_pos >= dpcm_bits) {
                if (sbuffer[16] & 0x40) {
                    dpcm_pos = 0;
                } else {
                    dpcm_active = 0;
                    if (sbuffer[16] & 0x80) dpcm_ended = 1;
                }
            }
        }
        s32 bias = dpcm_bias + 2 * count;
        bias = bias < 0 ? 0 : bias > 127 ? 127 : bias;
        dpcm_voltage += (f32)(bias - dpcm_bias);
        dpcm_bias = bias;
    }
    dpcm_voltage *= 0.9994586f;
    if (dpcm_voltage > 127.0f) dpcm_voltage = 127.0f;
    if (dpcm_voltage < -127.0f) dpcm_voltage = -127.0f;
    dpcm_output += (dpcm_voltage - dpcm_output) / 4.0f;
    return (s32)(216.0f * dpcm_output);
}

// ---------------------------------------------------------------- expansions

static void write_vrc(u32 index, u8 v) {
    if (index == 213) {
        if (!(v & 1)) emu_vrc.pulse[0].active = 0;
        if (!(v & 2)) emu_vrc.pulse[1].active = 0;
        if (!(v & 4)) emu_vrc.saw.active = 0;
        return;
    }
    if (index > 203) return;
    const u32 group = (index - 192) / 4, reg = (index - 192) % 4;
    if (group < 2) {
        EmuVrcPulse& p = emu_vrc.pulse[group];
        switch (reg) {
        case 0:
            p.mode = v >> 7;
            p.duty = (v >> 4) & 7;
            p.vol = v & 15;
            p.level = VOLTABLE_VRCPULSE[p.vol];
            break;
        case 1:
            p.period = (p.period & 0xF00) | v;
            p.inc = pitch_to32_vrc_pulse(p.period);
            break;
        case 2:
            p.period = (p.period & 0xFF) | ((u32)(v & 15) << 8);
            p.inc = pitch_to32_vrc_pulse(p.period);
            p.active = v >> 7;
            break;
        }
        return;
    }
    EmuVrcSaw& w = emu_vrc.saw;
    switch (reg) {
    case 0: {
        const u32 rate = (u32)(v & 0x3F) * 7 / 3;
        w.rate = (u8)(rate > 127 ? 127 : rate);
        break;
    }
    case 1:
        w.period = (w.period & 0xF00) | v;
        w.inc = pitch_to32_vrc_saw(w.period);
        break;
    case 2:
        w.period = (w.period & 0xFF) | ((u32)(v & 15) << 8);
        w.inc = pitch_to32_vrc_saw(w.period);
        w.active = v >> 7;
        break;
    }
}

static void write_pmx5(u32 index, u8 v) {
    if (index == 209) {
        emu_pmx5.pcm = v;
        return;
    }
    if (index == 213) {
        if (!(v & 1)) emu_pmx5.pulse[0].active = 0;
        if (!(v & 2)) emu_pmx5.pulse[1].active = 0;
        return;
    }
    if (index > 199) return;
    const u32 c = (index - 192) / 4;
    EmuPmx5Pulse& p = emu_pmx5.pulse[c];
    switch ((index - 192) % 4) {
    case 0:
        p.duty = v >> 6;
        p.loop = (v >> 5) & 1;
        p.constant = (v >> 4) & 1;
        p.vol = v & 15;
        p.target = p.constant ? p.vol * 256 : 0xF00;
        break;
    case 2:
        p.period = (p.period & 0x700) | v;
        p.inc = pitch_to32_twq(p.period);
        break;
    case 3:
        p.period = (p.period & 0xFF) | ((u32)(v & 7) << 8);
        p.inc = pitch_to32_twq(p.period);
        p.length = LEN_TABLE_TWQ[v >> 3] * 4u;
        p.target = p.constant ? p.vol * 256 : 0xF00;
        if (sbuffer[213] & (1u << c)) p.active = 1;
        break;
    }
}

static void write_disk(u32 index, u8 v) {
    EmuDiskState& d = emu_disk;
    if (index == 35) {
        d.silent = !(v & 2);
        return;
    }
    if (index >= 64 && index <= 127) {
        d.wave[index - 64] = (u8)((v >> 2) & 0x3F);
        return;
    }
    switch (index) {
    case 128:
        d.env_direct = v >> 7;
        d.env_up = (v >> 6) & 1;
        d.env_speed = v & 0x3F;
        if (d.env_direct) d.gain = v & 0x3F;
        break;
    case 130:
        d.freq = (d.freq & 0xF00) | v;
        d.inc = pitch_to32_diskfm(d.freq);
        break;
    case 131:
        d.freq = (d.freq & 0xFF) | ((u32)(v & 15) << 8);
        d.inc = pitch_to32_diskfm(d.freq);
        d.wave_halt = v >> 7;
        break;
    case 132:
        d.mod_env_direct = v >> 7;
        d.mod_env_up = (v >> 6) & 1;
        d.mod_env_speed = v & 0x3F;
        if (d.mod_env_direct) d.mod_gain = v & 0x3F;
        break;
    case 133:
        d.mod_counter = (s8)((u8)(v << 1)) >> 1;  // 7 bits, signed
        break;
    case 134:
        d.mod_freq = (d.mod_freq & 0xF00) | v;
        break;
    case 135:
        d.mod_freq = (d.mod_freq & 0xFF) | ((u32)(v & 15) << 8);
        d.mod_halt = v >> 7;
        break;
    case 136:
        d.mod_table[d.mod_write] = v & 7;
        d.mod_write = (d.mod_write + 1) & 31;
        break;
    case 137:
        d.master_gain = DISK_MASTER_GAIN[v & 3];
        d.wave_write = v >> 7;
        break;
    case 138:
        d.env_rate = v;
        break;
    }
}

// ---------------------------------------------------------------- dispatch

// The cache holds each register byte as the 8-bit program wrote it, so the
// channels read their fields in the console's own layout (duty in bits 6-7,
// length index in bits 3-7, the enable bits 0-4 for pulse 1 ... DPCM): the
// same writes give the same tones as the console's sound unit.
static void sound_write_twq(u32 index, u8 value) {
    sbuffer[index] = value;
    if (index >= 192) {
        if (PMX_MODE == 1)
            write_vrc(index, value);
        else
            write_pmx5(index, value);
        return;
    }
    if (index >= 24) {
        write_disk(index, value);
        return;
    }
    if (index < 8) {
        write_pulse(index / 4, index % 4, value);
    } else if (index < 12) {
        write_triangle(index - 8, value);
    } else if (index < 16) {
        write_noise(index - 12, value);
    } else if (index < 20) {
        if (index == 17) {
            const s32 bias = value & 0x7F;
            dpcm_voltage += (f32)(bias - dpcm_bias);
            dpcm_bias = bias;
        }
    } else if (index == 23) {
        PHASE_SAMPLE = (value & 0x80) ? 160 : 133;
        FRAME_SAMPLE = (value & 0x80) ? 640 : 533;
        ForceProcessPhaseCounter();
    } else {
        if (!(value & 1)) pulse[0].active = 0;
        if (!(value & 2)) pulse[1].active = 0;
        if (!(value & 4)) tri.active = 0;
        if (!(value & 8)) noise.active = 0;
        if (!(value & 16))
            dpcm_active = 0;
        else if (!dpcm_active)
            StartE();
    }
}

static u32 event_index(u32 reg) {
    if (reg >= 0x4000 && reg <= 0x4017) return reg & 0xFF;
    if (reg >= 0x5000 && reg <= 0x5015) return (reg & 0xFF) + 192;
    return reg & 0xFF;
}

static void HS_Event_Update() {
    if (!sound_q_made) return;
    OSMessage msg;
    while (OSReceiveMessage(&SoundQ, &msg, OS_MESSAGE_NOBLOCK)) {
        const u32 m = (u32)(uintptr_t)msg;
        sound_write_twq(m >> 24, (u8)(m >> 16));
    }
}

void Sound_Make_TWQ(s32 count, s16* out) {
    HS_Event_Update();
    for (s32 i = 0; i < count; i++) {
        ProcessPhaseCounter();
        s32 mix = process_pulse(0) + process_pulse(1) - process_triangle() - process_noise() + process_dpcm();
        if (mix > 32766) mix = 32767;
        if (mix < -32766) mix = -32767;
        last_sample += (mix - last_sample) / 2;
        out[i] = (s16)last_sample;
        quarter_tick = frame_tick = false;
    }
}

f32 emu_sound_rate(u32 h) {
    const f32 base = 2.038168f;
    if (h < 1120) {
        const f32 r = (1680.0f + (f32)(1120 - h) * 5.0f) / 1680.0f * base;
        return r > 2.5f ? 2.5f : r;
    }
    if (h <= 1680) return base;
    return 1680.0f / (5.0f * (f32)h - 6720.0f) * base;
}

void Sound_Write(s32 reg, s32 value, s32) {
    reg &= 0xFFFF;
    if (reg != 0) {
        if (!sound_q_made) return;
        const u32 m = (event_index((u32)reg) << 24) | ((u32)(value & 0xFF) << 16);
        OSSendMessage(&SoundQ, (OSMessage)(uintptr_t)m, OS_MESSAGE_NOBLOCK);
        return;
    }
    const BOOL level = OSDisableInterrupts();
    rate_counter += emu_sound_rate(buffer_remain);
    const s32 n = (s32)rate_counter;
    rate_counter -= (f32)n;
    s16 samples[16];
    Sound_Make_TWQ(n, samples);
    for (s32 i = 0; i < n && buffer_remain < EMU_SOUND_RING; i++) {
        sound_loop_buffer[write_pointer] = samples[i];
        write_pointer = (write_pointer + 1) & (EMU_SOUND_RING - 1);
        buffer_remain++;
    }
    OSRestoreInterrupts(level);
}

void EmuSound_Exit(void) { exitflag = 1; }

s32 emu_sound_dpcm_bias(void) { return dpcm_bias; }
u8 emu_sound_dpcm_active(void) { return dpcm_active; }
u8 emu_sound_dpcm_ended(void) { return dpcm_ended; }

void EmuSound_SetSampleMemory(const u8* c000, const u8* e000) {
    dpcm_c000 = c000;
    dpcm_e000 = e000;
}

void EmuSound_CreateQueue(void) {
    OSInitMessageQueue(&SoundQ, sound_q_slots, 256);
    sound_q_made = true;
}

void EmuSound_Reset(void) {
    memset(sound_loop_buffer, 0, sizeof(sound_loop_buffer));
    memset(sbuffer, 0, sizeof(sbuffer));
    memset(pulse, 0, sizeof(pulse));
    memset(&tri, 0, sizeof(tri));
    memset(&noise, 0, sizeof(noise));
    write_pointer = buffer_remain = 0;
    exitflag = 0;
    PHASE_SAMPLE = 133;
    FRAME_SAMPLE = 533;
    phase_counter = 133;
    frame_counter = 4;
    rate_counter = 0.0f;
    last_sample = 0;
    dpcm_bias = 0;
    dpcm_voltage = dpcm_output = 0.0f;
    dpcm_active = dpcm_ended = 0;
    dpcm_acc = dpcm_bits = dpcm_pos = 0;
    dpcm_byte = 0;
    dpcm_c000 = dpcm_e000 = nullptr;
    memset(&emu_vrc, 0, sizeof(emu_vrc));
    memset(&emu_pmx5, 0, sizeof(emu_pmx5));
    memset(&emu_disk, 0, sizeof(emu_disk));
    PMX_MODE = 0;
    sound_q_made = false;
}
