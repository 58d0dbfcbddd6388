// The pulse-based cartridge sound units: the PMX5 chip's two pulses and PCM
// level, and the VRC6 chip's two pulses and sawtooth.
#include <cstring>

#include "cpu.h"
#include "expansion.h"

int audioUpdate() { return 1; }

// ---- PMX5 ------------------------------------------------------------------

pmx5ApuState pmx5_apu;
// Each pulse's own level, written by pmx5AudioCycle and kept apart so that pmx5Out can be built as
// their sum.
uint8_t pmx5_p1Out, pmx5_p2Out;
uint8_t pmx5_dmcreadmode;
uint8_t pmx5Out;
uint8_t pmx5pcm;
// Calls of pmx5AudioLenCycle between two length and envelope clocks. The four steps add up to 7456
// + 3 * 7458 = 29830 calls, then repeat.
const uint16_t pmx5_mode4CtrNtsc[4] = {7456, 7458, 7458, 7458};
const uint16_t pmx5_mode4CtrPal[4] = {8314, 8312, 8314, 8314};

void pmx5AudioInit() {
    // This also nulls the duty pointers, so they are set right after. pmx5AudioCycle reads through
    // them as soon as a length is loaded, even if no duty was ever written.
    memset(&pmx5_apu, 0, sizeof pmx5_apu);
    pmx5_apu.p[0].duty = pulseSeqs[0];
    pmx5_apu.p[1].duty = pulseSeqs[1];
    // The console runs at the 60 Hz rate only.
    pmx5_apu.stepTbl = pmx5_mode4CtrNtsc;
    pmx5_p1Out = pmx5_p2Out = 0;
    pmx5_dmcreadmode = 0;
    pmx5Out = 0;
    pmx5pcm = 0;
    interrupt &= ~0x20;
    // ORed in so that the bits of other sound units stay; mapperInit clears the whole mask before
    // a board starts.
    audioExpansion |= 0x08;
}

void pmx5AudioPCMWrite(uint8_t value) {
    // A zero level raises the interrupt flag, but only while register 0x10 has enabled it.
    if (value == 0 && pmx5_apu.irqEnable) interrupt |= 0x20;
    pmx5pcm = value;
}

void pmx5AudioSet8(uint16_t address, uint8_t value) {
    uint8_t r = address & 0x1F;
    // The mask leaves 0 to 31, so numbers past the end of the register array must be dropped
    // before the store.
    if (r >= sizeof pmx5_apu.reg) return;
    pmx5_apu.reg[r] = value;
    switch (r) {
    case 0x00:
    case 0x04: {
        pmx5PulseState& p = pmx5_apu.p[r >> 2];
        p.duty = pulseSeqs[value >> 6];
        // One bit both stops the length count and loops the envelope, so a held note does not run
        // out.
        p.halt = p.env.loop = (value >> 5) & 1;
        p.env.constVol = (value >> 4) & 1;
        p.env.vol = value & 0x0F;
        break;
    }
    case 0x02:
    case 0x06: {
        pmx5PulseState& p = pmx5_apu.p[r >> 2];
        // The low byte is replaced and the top three of the 11 period bits are kept; registers
        // 0x03 and 0x07 do the reverse.
        p.period = (uint16_t)((p.period & 0x700) | value);
        break;
    }
    case 0x03:
    case 0x07: {
        int c = r >> 2;
        pmx5PulseState& p = pmx5_apu.p[c];
        p.period = (uint16_t)((p.period & 0xFF) | ((value & 7) << 8));
        p.pos = 0;
        p.env.start = 1;
        // The length loads only while the pulse's bit in register 0x15 is set, so a program must
        // enable the pulse first and write this register afterwards.
        if (pmx5_apu.reg[0x15] & (1 << c)) p.len = lengthLookupTbl[value >> 3];
        break;
    }
    case 0x10:
        pmx5_apu.irqEnable = value >> 7;
        pmx5_dmcreadmode = value & 1;
        // Turning the interrupt off also drops one that is still pending.
        if (!(value & 0x80)) interrupt &= ~0x20;
        break;
    case 0x11:
        if (!pmx5_dmcreadmode) pmx5AudioPCMWrite(value);
        break;
    case 0x15:
        // Disabling a pulse empties its length at once. Setting the bit again does not bring the
        // note back; that takes a new write to register 0x03 or 0x07.
        if (!(value & 1)) pmx5_apu.p[0].len = 0;
        if (!(value & 2)) pmx5_apu.p[1].len = 0;
        break;
    default: break;
    }
}

uint8_t pmx5AudioGet8(uint16_t address) {
    uint8_t r = address & 0x1F;
    if (r >= sizeof pmx5_apu.reg) return 0;
    if (r == 0x15) return (uint8_t)((pmx5_apu.p[0].len ? 1 : 0) | (pmx5_apu.p[1].len ? 2 : 0));
    if (r == 0x10) {
        uint8_t v = (interrupt & 0x20) ? 0x80 : 0;
        // Reading acknowledges the interrupt, so the flag is copied before it is cleared and a
        // second read gives 0.
        interrupt &= ~0x20;
        return v;
    }
    return pmx5_apu.reg[r];
}

// Board 5 has this as its cycle handler, so it runs once per CPU cycle. A period of 253 reloads
// 508, so the eight duty steps take 4064 cycles.
void pmx5AudioClockTimers() {
    for (pmx5PulseState& p : pmx5_apu.p) {
        if (p.timer) p.timer--;
        if (p.timer == 0) {
            p.timer = (uint16_t)(p.period * 2 + 2);
            p.pos = (p.pos + 1) & 7;
        }
    }
}

void pmx5AudioLenCycle() {
    // The counter starts at 0 after init, so the very first call already clocks the units and then
    // loads the second table entry.
    if (pmx5_apu.stepCtr) pmx5_apu.stepCtr--;
    if (pmx5_apu.stepCtr) return;
    for (pmx5PulseState& p : pmx5_apu.p) {
        // A pulse with no length left skips its envelope as well, so a pending envelope start
        // waits until a length is loaded.
        if (!p.len) continue;
        doEnvelopeLogic(&p.env);
        if (!p.halt) p.len--;
    }
    pmx5_apu.stepIdx = (pmx5_apu.stepIdx + 1) & 3;
    pmx5_apu.stepCtr = pmx5_apu.stepTbl[pmx5_apu.stepIdx];
}

void pmx5AudioCycle() {
    uint8_t* outs[2] = {&pmx5_p1Out, &pmx5_p2Out};
    for (int c = 0; c < 2; c++) {
        const pmx5PulseState& p = pmx5_apu.p[c];
        // A level is computed only for a pulse that has length left, is enabled, and has a period
        // from 8 to 2046.
        if (p.len && (pmx5_apu.reg[0x15] & (1 << c)) && p.period >= 8 && p.period <= 2046) {
            if (!p.duty[p.pos])
                *outs[c] = 0;
            else
                *outs[c] = p.env.constVol ? p.env.vol : p.env.decay;
        }
    }
    pmx5Out = (uint8_t)(pmx5_p1Out + pmx5_p2Out);
}

// ---- VRC6 ------------------------------------------------------------------

vrc6ApuState vrc6_apu;
uint8_t vrc6Out;

// Mode 1 drops four bits and mode 2 drops eight: a raw period of 0xABC becomes 0xAB or 0xA.
static uint16_t vrc6Scale(uint16_t raw) {
    return (uint16_t)(vrc6_apu.freqMode == 2 ? raw >> 8 : vrc6_apu.freqMode == 1 ? raw >> 4 : raw);
}

// Periods are derived from the raw values each time, so leaving a scaled mode restores full
// precision. Every write to a raw period or to freqMode must end here.
static void vrc6Recompute() {
    for (vrc6PulseState& p : vrc6_apu.p) p.period = vrc6Scale(p.raw);
    // The counter passes through 0, so a reload of 2 * n + 1 gives 2 * (n + 1) calls per sawtooth
    // step.
    vrc6_apu.sawReload = (uint16_t)(vrc6Scale(vrc6_apu.sawRaw) * 2 + 1);
}

void vrc6AudioInit() {
    memset(&vrc6_apu, 0, sizeof vrc6_apu);
    vrc6Out = 0;
    // Needed even with all registers zero, because the sawtooth reload is then 1 and not 0.
    vrc6Recompute();
    audioExpansion |= 0x01;
}

static void vrc6PulseCtl(vrc6PulseState& p, uint8_t v) {
    p.mode = v >> 7;
    p.duty = (v >> 4) & 7;
    p.vol = v & 0x0F;
}
static void vrc6PulseHi(vrc6PulseState& p, uint8_t v) {
    p.raw = (uint16_t)((p.raw & 0xFF) | ((v & 0x0F) << 8));
    uint8_t en = v >> 7;
    // Only a change from off to on restarts the wave; rewriting the high bits of a playing pulse
    // keeps its phase.
    if (en && !p.enable) p.step = 0;
    p.enable = en;
    vrc6Recompute();
}

void vrc6AudioSet8_9XX0(uint16_t, uint8_t v) { vrc6PulseCtl(vrc6_apu.p[0], v); }
void vrc6AudioSet8_9XX1(uint16_t, uint8_t v) {
    vrc6_apu.p[0].raw = (uint16_t)((vrc6_apu.p[0].raw & 0xF00) | v);
    vrc6Recompute();
}
void vrc6AudioSet8_9XX2(uint16_t, uint8_t v) { vrc6PulseHi(vrc6_apu.p[0], v); }
void vrc6AudioSet8_9XX3(uint16_t, uint8_t v) {
    vrc6_apu.freqMode = (v & 4) ? 2 : (v & 2) ? 1 : 0;
    vrc6_apu.halt = v & 1;
    vrc6Recompute();
}
void vrc6AudioSet8_AXX0(uint16_t, uint8_t v) { vrc6PulseCtl(vrc6_apu.p[1], v); }
void vrc6AudioSet8_AXX1(uint16_t, uint8_t v) {
    vrc6_apu.p[1].raw = (uint16_t)((vrc6_apu.p[1].raw & 0xF00) | v);
    vrc6Recompute();
}
void vrc6AudioSet8_AXX2(uint16_t, uint8_t v) { vrc6PulseHi(vrc6_apu.p[1], v); }
void vrc6AudioSet8_BXX0(uint16_t, uint8_t v) { vrc6_apu.sawRate = v & 0x3F; }
void vrc6AudioSet8_BXX1(uint16_t, uint8_t v) {
    vrc6_apu.sawRaw = (uint16_t)((vrc6_apu.sawRaw & 0xF00) | v);
    vrc6Recompute();
}
void vrc6AudioSet8_BXX2(uint16_t, uint8_t v) {
    vrc6_apu.sawRaw = (uint16_t)((vrc6_apu.sawRaw & 0xFF) | ((v & 0x0F) << 8));
    uint8_t en = v >> 7;
    if (en && !vrc6_apu.sawEnable) {
        vrc6_apu.sawStep = 0;
        vrc6_apu.sawAcc = 0;
    }
    vrc6_apu.sawEnable = en;
    vrc6Recompute();
}

void vrc6AudioClockTimers() {
    // Halt freezes the counters and phases of all three channels, which go on from the same point
    // afterwards.
    if (vrc6_apu.halt) return;
    for (vrc6PulseState& p : vrc6_apu.p) {
        if (p.ctr) {
            p.ctr--;
        } else {
            // Zero is counted too, so a step lasts period + 1 calls and the 16 steps take 16 *
            // (period + 1).
            p.ctr = p.period;
            p.step = (p.step + 1) & 15;
        }
    }
    if (vrc6_apu.sawCtr) {
        vrc6_apu.sawCtr--;
    } else {
        vrc6_apu.sawCtr = vrc6_apu.sawReload;
        vrc6_apu.sawAcc = (uint8_t)(vrc6_apu.sawAcc + vrc6_apu.sawRate);
        // The seventh step clears the sum instead of showing it. A rate of 42 gives 42, 84, 126,
        // 168, 210, 252, 0; a larger rate wraps past 255 before the reset.
        if (++vrc6_apu.sawStep > 6) {
            vrc6_apu.sawStep = 0;
            vrc6_apu.sawAcc = 0;
        }
    }
}

void vrc6AudioCycle() {
    // Duty d is high for d + 1 of 16 steps, so 3 gives a quarter wave. The mode bit ignores the
    // step and holds the volume.
    for (vrc6PulseState& p : vrc6_apu.p)
        if (p.enable) p.out = (p.mode || p.step <= p.duty) ? p.vol : 0;
    if (vrc6_apu.sawEnable) vrc6_apu.sawOut = vrc6_apu.sawAcc >> 3;
    // Two pulses of at most 15 and a sawtooth of at most 31 reach 61, so the byte does not
    // overflow.
    vrc6Out = (uint8_t)(vrc6_apu.p[0].out + vrc6_apu.p[1].out + vrc6_apu.sawOut);
}
