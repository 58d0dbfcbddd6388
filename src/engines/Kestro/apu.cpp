// Sound unit: the console's five channels, frame counter and mixer.
#include "apu.h"
#include "kestro_log.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cpu.h"

// Emulates the NES sound channels cycle by cycle and writes filtered stereo samples, one frame for
// every eight processor cycles. Register handlers change the state in apu; apuStep advances the
// sample channel and the frame counter, which in turn clocks lengths, sweeps and envelopes. Two
// kinds of debt save work: apuOwed counts whole cycles not yet run, paid by apuCatchUp, and
// timerLag counts cycles the channel timers are behind, paid by apuCatchUpTimers. Code that
// changes a timer's period or a channel's position must pay timerLag first. apuInitBufs has to run
// before apuInit, which keeps its buffer and mixing tables.
APU apu;
uint8_t audioExpansion;
int vrc7CycleTimer = 36;

// Indexed by the top five bits of a channel's last register; a write of 0x08 picks entry 1, a
// length of 254.
const uint8_t lengthLookupTbl[32] = {
    10, 254, 20, 2,  40, 4,  80, 6,  160, 8,  60, 10, 14, 12, 26, 14,
    12, 16,  24, 18, 48, 20, 96, 22, 192, 24, 72, 26, 16, 28, 32, 30,
};

const uint8_t pulseSeqs[4][8] = {
    {0, 1, 0, 0, 0, 0, 0, 0},
    {0, 1, 1, 0, 0, 0, 0, 0},
    {0, 1, 1, 1, 1, 0, 0, 0},
    {1, 0, 0, 1, 1, 1, 1, 1},
};

const uint8_t triSeq[32] = {
    15, 14, 13, 12, 11, 10, 9,  8,  7,  6,  5,  4,  3,  2,  1,  0,
    0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
};

const uint16_t noisePeriodNtsc[16] = {4, 8, 16, 32, 64, 96, 128, 160, 202, 254, 380, 508, 762, 1016, 2034, 4068};
const uint16_t dmcPeriodNtsc[16] = {428, 380, 340, 320, 286, 254, 226, 214, 190, 160, 142, 128, 106, 84, 72, 54};
// Each entry is the number of cycles from that step to the next. The six add up to 29830 in this
// mode and 37282 in the other.
const uint16_t mode4CtrNtsc[6] = {7456, 7458, 7457, 1, 1, 7457};
const uint16_t mode5CtrNtsc[6] = {1, 7457, 7456, 7458, 7458, 7452};
// Mixer gain in 64ths, indexed by how many cartridge sound chips are active: 128 doubles the mix,
// 64 leaves it as it is.
const uint8_t APU_ampVol[7] = {128, 112, 96, 77, 64, 55, 48};

static const uint32_t APU_BUF_BYTES = 29828;  // 7,457 stereo frames
// Counted in single 16-bit values, as bufPos is, so a stereo frame takes two. The 7,457 frames
// cover 59,656 cycles, about two video frames.
static const uint32_t APU_BUF_SAMPLES = APU_BUF_BYTES / 2;
static const uint32_t APU_RATE = 223721;

// ---------------------------------------------------------------------------
// Buffers and life cycle

void apuInitBufs() {
    apu.noisePeriodTbl = noisePeriodNtsc;
    apu.dmcPeriodTbl = dmcPeriodNtsc;
    apu.mode4Ctr = mode4CtrNtsc;
    apu.mode5Ctr = mode5CtrNtsc;
    apu.ampVol = APU_ampVol;
    apu.lengthTbl = lengthLookupTbl;
    apu.triSeqTbl = triSeq;
    audioExpansion = 0;
    // A new cartridge reuses the buffer of the last one.
    if (!apu.outbuf) apu.outbuf = static_cast<int16_t*>(calloc(APU_BUF_SAMPLES, sizeof(int16_t)));
    apu.bufSizeBytes = APU_BUF_BYTES;
    apu.bufPos = 0;
    apu.outRate = APU_RATE;
    kestro_log("Audio: 16-bit Short Output at %iHz\n", static_cast<int>(APU_RATE));
    // Entry 0 is set by hand because the formula divides by n. Two pulses at 15 reach index 30,
    // which gives 8438.
    apu.pulseLookupTbl[0] = 0;
    for (int n = 1; n < 32; n++)
        apu.pulseLookupTbl[n] = static_cast<uint32_t>(95.52 / (8128.0 / n + 100.0) * 32768.0);
    // The index is 3 * triangle + 2 * noise + sample level, at most 45 + 30 + 127 = 202, so 204
    // entries are enough.
    apu.tndLookupTbl[0] = 0;
    for (int n = 1; n < 204; n++)
        apu.tndLookupTbl[n] = static_cast<uint32_t>(163.67 / (24329.0 / n + 100.0) * 32768.0);
}

void apuDeinitBufs() {
    free(apu.outbuf);
    apu.outbuf = nullptr;
    apu.bufPos = 0;
}

void apuInit() {
    // Keep what apuInitBufs set up; everything else starts from zero.
    APU keep = apu;
    // The outbuf pointer is wiped here too and put back from keep below; without that the buffer
    // would leak and no sound would be stored.
    memset(&apu, 0, sizeof(apu));
    apu.bufSizeBytes = keep.bufSizeBytes;
    apu.outRate = keep.outRate;
    memcpy(apu.pulseLookupTbl, keep.pulseLookupTbl, sizeof(apu.pulseLookupTbl));
    memcpy(apu.tndLookupTbl, keep.tndLookupTbl, sizeof(apu.tndLookupTbl));
    apu.outbuf = keep.outbuf;
    apu.ampVol = APU_ampVol;
    apu.noisePeriodTbl = noisePeriodNtsc;
    apu.dmcPeriodTbl = dmcPeriodNtsc;
    apu.mode4Ctr = mode4CtrNtsc;
    apu.mode5Ctr = mode5CtrNtsc;
    apu.lengthTbl = lengthLookupTbl;
    apu.triSeqTbl = triSeq;
    if (apu.outbuf) memset(apu.outbuf, 0, APU_BUF_BYTES);

    apu.lpfCoef = 12514;
    apu.hpfCoef = 32731;
    apu.noisePeriod = 4 - 1;
    // The noise register must not start at zero: its feedback would then be zero for good.
    apu.noiseShift = 1;
    apu.dmcPeriod = 428 - 1;
    apu.dmcStartAddr = 0xC000;
    apu.dmcStartLen = 1;
    apu.frameIrqEnable = 1;
    apu.modeCurCtr = 0;
    apu.modePos = 5;
    apu.modeCtr = 7459;
    // Only the first pulse has this set. Lowering period 256 with shift 1 gives 127 there and 128
    // on the second pulse.
    apu.p1Sweep.onesComp = 1;
    apu.p1Seq = pulseSeqs[0];
    apu.p2Seq = pulseSeqs[1];
}

// Starts in the four-step mode, whereas apuReset takes up the mode last written to register 0x17.
// In both, the switch waits for the next put cycle.
void apuBoot() {
    interrupt &= ~0x04;
    apu.reg[0x15] = 0;
    apu.p1Len = apu.p2Len = apu.triLen = apu.noiseLen = 0;
    apu.dmcRemain = 0;
    apu.reg[0x17] = 0;
    apu.frameIrqEnable = 1;
    apu.modeChange = 1;
    apu.newMode = 0;
}

void apuReset() {
    interrupt &= ~0x06;
    apu.reg[0x15] = 0;
    apu.p1Len = apu.p2Len = apu.triLen = apu.noiseLen = 0;
    apu.dmcRemain = 0;
    apu.frameIrqFlag = 0;
    apu.modeChange = 1;
    apu.newMode = apu.reg[0x17] >> 7;
}

uint8_t* apuGetBuf() { return reinterpret_cast<uint8_t*>(apu.outbuf); }
// bufPos counts 16-bit values, so doubling it gives bytes.
uint32_t apuGetBufSize() { return apu.bufPos * 2; }

// Rewinds the write position; samples must be taken out before this call, as the next ones
// overwrite them.
bool apuUpdate() {
    apu.bufPos = 0;
    return true;
}

// ---------------------------------------------------------------------------
// Sweep, envelope, length

static void apuSweepTarget(apuSweep* s, uint16_t period) {
    if (period < 8) {
        s->target = period;
        s->mute = 1;
        return;
    }
    int delta = period >> s->shift;
    int target = s->negate ? period - delta - s->onesComp : period + delta;
    // A lowered period cannot overflow the 11-bit timer; only a raised one
    // mutes.
    if (target < 0) target = 0;
    s->target = static_cast<uint16_t>(target);
    s->mute = target >= 0x800;
}

static void apuSweepClock(apuSweep* s, uint16_t* period) {
    // The divider is tested before it is reloaded, so a period of P moves the pitch once every P +
    // 1 clocks.
    if (s->divider == 0 && s->enabled && s->shift && !s->mute) {
        *period = s->target;
        apuSweepTarget(s, *period);
    }
    if (s->divider == 0) s->divider = s->period;
    else s->divider--;
    if (s->reload) {
        s->divider = s->period;
        s->reload = 0;
    }
}

// A restart takes effect on the next clock, not at the register write. After it the level drops by
// one every vol + 1 clocks, and at zero it stays there or, when looping, returns to 15.
void doEnvelopeLogic(apuEnvelope* env) {
    if (env->start) {
        env->start = 0;
        env->decay = 15;
        env->divider = env->vol;
    } else if (env->divider == 0) {
        env->divider = env->vol;
        if (env->decay) env->decay--;
        else if (env->loop) env->decay = 15;
    } else {
        env->divider--;
    }
}

// A: length counters and sweeps.
static void apuClockLengths() {
    // The sweep runs before the length drops, so it still acts on the clock that ends the note.
    if (apu.p1Len) {
        apuSweepClock(&apu.p1Sweep, &apu.p1Period);
        if (!apu.p1Halt) apu.p1Len--;
    }
    if (apu.p2Len) {
        apuSweepClock(&apu.p2Sweep, &apu.p2Period);
        if (!apu.p2Halt) apu.p2Len--;
    }
    if (apu.triLen && !apu.triHalt) apu.triLen--;
    if (apu.noiseLen && !apu.noiseHalt) apu.noiseLen--;
}

// B: envelopes and the triangle's linear counter.
static void apuClockEnvelopes() {
    if (apu.p1Len) doEnvelopeLogic(&apu.p1Env);
    if (apu.p2Len) doEnvelopeLogic(&apu.p2Env);
    if (apu.noiseLen) doEnvelopeLogic(&apu.noiseEnv);
    if (apu.triLinReloadFlag) apu.triLinCtr = apu.triLinReload;
    else if (apu.triLinCtr) apu.triLinCtr--;
    // While halt is set the flag survives, so the linear counter is reloaded on every clock and
    // does not run down.
    if (!apu.triHalt) apu.triLinReloadFlag = 0;
}

[[gnu::noinline]] static void apuFrameStep() {
    if (apu.modeCurCtr == 0) {
        switch (apu.modePos) {
        case 0:
        case 2:
            apuClockEnvelopes();
            break;
        case 1:
            apuClockLengths();
            apuClockEnvelopes();
            break;
        case 3:
        case 5:
            // Steps 3, 4 and 5 fall on consecutive cycles and each sets the flag, but only step 4
            // raises the interrupt line.
            if (apu.frameIrqEnable) apu.frameIrqFlag = 1;
            break;
        case 4:
            apuClockLengths();
            apuClockEnvelopes();
            if (apu.frameIrqEnable) {
                interrupt |= 0x02;
                apu.frameIrqFlag = 1;
            }
            break;
        }
    } else {
        switch (apu.modePos) {
        case 0:
        case 3:
            // Lengths go first: a channel that reaches zero here no longer gets its envelope
            // clocked.
            apuClockLengths();
            apuClockEnvelopes();
            break;
        case 2:
        case 4:
            apuClockEnvelopes();
            break;
        default:
            break;
        }
    }
}

// ---------------------------------------------------------------------------
// Channel timers, stepped lazily
//
// A timer counts down once a cycle and, on passing zero, reloads and moves
// its channel one step on. Nothing but the sample maker, the sweeps and the
// registers see the timers, so they run `timerLag` cycles behind and are
// brought up to date in one go before any of those looks at them. Each
// catch-up does exactly what that many single steps would have done.

// Steps one timer `n` cycles: returns how many times it passed zero.
static inline uint32_t apuTimerAdvance(uint16_t* timer, uint32_t reload, uint32_t n) {
    // With timer 3, reload 9 and n = 25, four cycles make the first pass and leave 21; these hold
    // two more passes of ten and one cycle over. The timer ends at 8 and the result is 3.
    uint32_t t = *timer;
    if (n <= t) {
        *timer = static_cast<uint16_t>(t - n);
        return 0;
    }
    n -= t + 1;  // the first pass through zero
    const uint32_t period = reload + 1;
    const uint32_t more = n / period;
    *timer = static_cast<uint16_t>(reload - n % period);
    return 1 + more;
}

void apuCatchUpTimers() {
    const uint32_t n = apu.timerLag;
    if (!n) return;
    apu.timerLag = 0;
    // A pulse moves one step every 2 * (period + 1) cycles, hence the doubled reload; the triangle
    // below moves every period + 1.
    apu.p1Pos = static_cast<uint8_t>((apu.p1Pos + apuTimerAdvance(&apu.p1Timer, apu.p1Period * 2u + 1, n)) & 7);
    apu.p2Pos = static_cast<uint8_t>((apu.p2Pos + apuTimerAdvance(&apu.p2Timer, apu.p2Period * 2u + 1, n)) & 7);
    apu.triPos = static_cast<uint8_t>((apu.triPos + apuTimerAdvance(&apu.triTimer, apu.triPeriod, n)) & 31);
    // Each noise step depends on the one before, so unlike the positions above these must be run
    // one at a time. From a register of 1 in the normal mode, the feedback is 1 and the next value
    // is 0x4000.
    for (uint32_t k = apuTimerAdvance(&apu.noiseTimer, apu.noisePeriod, n); k; k--) {
        unsigned s = apu.noiseShift;
        unsigned fb = (s ^ (s >> (apu.noiseMode ? 6 : 1))) & 1;
        apu.noiseShift = static_cast<uint16_t>((s >> 1) | (fb << 14));
    }
}

// ---------------------------------------------------------------------------
// The cycle

static inline uint8_t apuEnvVol(const apuEnvelope& e) { return e.constVol ? e.vol : e.decay; }

// A channel that fails its test keeps its last output level instead of dropping to zero, which
// avoids a jump in the mix. The triangle also holds at periods 0 and 1.
static void apuMakeSample() {
    uint8_t en = apu.reg[0x15];
    if (apu.p1Len && (en & 1) && !apu.p1Sweep.mute) apu.p1Out = apu.p1Seq[apu.p1Pos] * apuEnvVol(apu.p1Env);
    if (apu.p2Len && (en & 2) && !apu.p2Sweep.mute) apu.p2Out = apu.p2Seq[apu.p2Pos] * apuEnvVol(apu.p2Env);
    if (apu.triLen && apu.triLinCtr && (en & 4) && apu.triPeriod > 1) apu.triOut = triSeq[apu.triPos];
    if (apu.noiseLen && (en & 8) && apu.noisePeriod) apu.noiseOut = (apu.noiseShift & 1) ? 0 : apuEnvVol(apu.noiseEnv);

    int32_t mix = static_cast<int32_t>(apu.pulseLookupTbl[apu.p1Out + apu.p2Out] +
                                       apu.tndLookupTbl[3 * apu.triOut + 2 * apu.noiseOut + apu.dmcVol]);
    // n counts the active chips and picks the gain: with two, the whole mix is scaled by 96/64
    // instead of 128/64.
    int n = 0;
    if (audioExpansion) {
        if (audioExpansion & 0x01) {
            vrc6AudioCycle();
            mix += vrc6Out * 262;
            n++;
        }
        if (audioExpansion & 0x08) {
            pmx5AudioCycle();
            mix += pmx5pcm * 64 + static_cast<int32_t>(apu.pulseLookupTbl[pmx5Out & 31]);
            n++;
        }
        // This chip is only read here; its own divider in apuStep clocks it. The ones with a cycle
        // call are advanced once per sample.
        if (audioExpansion & 0x02) {
            mix += vrc7Out >> 7;
            n++;
        }
        if (audioExpansion & 0x10) {
            mix += n163Out * 26;
            n++;
        }
        if (audioExpansion & 0x20) {
            s5BAudioCycle();
            mix += s5BOut;
            n++;
        }
    }
    int32_t x = (mix * apu.ampVol[n]) >> 6;

    // Low-pass then high-pass, Q15; the result leaves sign-inverted.
    int32_t d = static_cast<int32_t>((static_cast<int64_t>(x) - apu.lastLPOut) * apu.lpfCoef >> 15);
    apu.hpVal -= d;
    apu.lastLPOut += d;
    int64_t h = apu.hpVal;
    // A right shift rounds negatives downwards, so -1 would stay -1 forever. Adding one first lets
    // small negative values fade to zero, as positive ones do.
    if (h < 0) h += 1;
    apu.hpVal = static_cast<int32_t>(h * apu.hpfCoef >> 15);
    int32_t out = apu.hpVal;
    // Only the output is clipped; the filter state keeps its full value, so clipping does not
    // disturb later samples.
    if (out > 32767) out = 32767;
    if (out < -32768) out = -32768;

    // The bridge empties the buffer every frame; a caller that does not
    // loses the newest samples instead of writing past the end.
    if (apu.outbuf && apu.bufPos + 2 <= APU_BUF_SAMPLES) {
        apu.outbuf[apu.bufPos] = static_cast<int16_t>(out);
        apu.outbuf[apu.bufPos + 1] = static_cast<int16_t>(out);
        apu.bufPos += 2;
    }
}

// Kept out of line: it runs one cycle in eight, and inlined it would make
// every cycle pay for its registers.
[[gnu::noinline]] static void apuSampleDue() {
    apuCatchUpTimers();
    apuMakeSample();
}

// One cycle; `put` says whether it is a put cycle of the processor.
static inline void apuStep(bool put) {
    if ((apu.sampleCtr & 7) == 0) apuSampleDue();
    apu.sampleCtr++;

    // The channel timers are owed this cycle; they are paid when something
    // looks at them.
    apu.timerLag++;

    // Sample channel output unit.
    if (apu.dmcTimer == 0) {
        apu.dmcTimer = apu.dmcPeriod;
        if (apu.dmcActive) {
            // The limits keep the level within 0 to 127: at 126 or 127 a set bit changes nothing,
            // and neither does a clear bit at 0 or 1.
            if (apu.dmcShift & 1) {
                if (apu.dmcVol <= 125) apu.dmcVol += 2;
            } else {
                if (apu.dmcVol > 1) apu.dmcVol -= 2;
            }
            apu.dmcShift >>= 1;
        }
        // The current bit is played before a new byte is loaded, so a byte lasts eight timer runs
        // as dmcBitsLeft goes from 7 to 0. With no byte waiting, the level holds for the next
        // eight.
        if (apu.dmcBitsLeft) {
            apu.dmcBitsLeft--;
        } else {
            apu.dmcBitsLeft = 7;
            if (apu.dmcBufFull) {
                apu.dmcShift = apu.dmcBuf;
                apu.dmcActive = 1;
                apu.dmcBufFull = 0;
            } else {
                apu.dmcActive = 0;
            }
        }
    } else {
        apu.dmcTimer--;
    }

    // Sample fetch through the CPU's DMA.
    if (!apu.dmcBufFull && apu.dmcRemain && !cpuInDMC_DMA()) {
        cpuDoDMC_DMA(apu.dmcCurAddr);
        apu.dmcRemain--;
    }

    // Cartridge sound clocks.
    if (audioExpansion & 0x02) {
        if (++apu.vrc7Clock >= vrc7CycleTimer) {
            apu.vrc7Clock = 0;
            vrc7AudioCycle();
        }
    }
    if (audioExpansion & 0x08) pmx5AudioLenCycle();

    // Frame counter; a mode change waits for a put cycle.
    if (apu.modeChange && put) {
        apu.modeChange = 0;
        apu.modeCurCtr = apu.newMode;
        apu.modePos = 5;
        // Entering the five-step mode puts step 0 on the very next cycle, so lengths and envelopes
        // are clocked almost at once.
        apu.modeCtr = apu.newMode ? 1 : 7459;
    }
    if (apu.modeCtr) {
        apu.modeCtr--;
    } else {
        apu.modePos = apu.modePos >= 5 ? 0 : apu.modePos + 1;
        const uint16_t* tbl = apu.modeCurCtr ? apu.mode5Ctr : apu.mode4Ctr;
        // One less than the table entry, because the cycle that finds zero counts too: 7456 means
        // 7455 countdown cycles and then the step.
        apu.modeCtr = static_cast<uint16_t>(tbl[apu.modePos] - 1);
        // A sweep may change a period the owed timer steps reload with.
        apuCatchUpTimers();
        apuFrameStep();
    }
}

void apuCycle() { apuStep(cpu_odd_cycle == 1); }

// Cycles that have passed but have not been run yet; apuNextPut tells whether the first of them is
// a put cycle.
uint32_t apuOwed;
uint32_t apuQuiet = 1;
uint8_t apuNextPut;

// Gives how many cycles can go by before one has to be run on time. With modeCtr at 5 the answer
// is 6, the last being the step itself.
uint32_t apuQuietCycles() {
    // A sample fetch asks the processor for a DMA, and a pending mode change
    // waits for a put cycle: both must happen at their own cycle, as must
    // whatever a cartridge's sound chip does.
    if (audioExpansion || apu.modeChange || apu.dmcRemain || cpuInDMC_DMA()) return 1;
    // The frame counter's next step may raise its IRQ.
    return apu.modeCtr + 1u;
}

void apuCatchUp() {
    // The debt is taken and cleared before the loop, so a call made from within a step does not
    // run the same cycles twice.
    uint32_t n = apuOwed;
    apuOwed = 0;
    bool put = apuNextPut != 0;
    while (n) {
        // Cycles on which only counters move: no sample is made, neither the
        // sample timer nor the frame counter runs out, and no sample fetch
        // can start (its conditions change only on those cycles).
        if (!audioExpansion && !apu.modeChange && (apu.dmcBufFull || !apu.dmcRemain)) {
            uint32_t k = (8u - (apu.sampleCtr & 7u)) & 7u;
            // With sampleCtr at 3 the next sample is five cycles off; if dmcTimer is 2, only two
            // are skipped. The next pass then finds k = 0 and takes a full step.
            k = std::min({k, n, static_cast<uint32_t>(apu.dmcTimer), static_cast<uint32_t>(apu.modeCtr)});
            if (k) {
                apu.sampleCtr = static_cast<uint8_t>(apu.sampleCtr + k);
                apu.timerLag += k;
                apu.dmcTimer = static_cast<uint16_t>(apu.dmcTimer - k);
                apu.modeCtr = static_cast<uint16_t>(apu.modeCtr - k);
                n -= k;
                // An odd number of skipped cycles swaps put and get; an even one leaves them as
                // they were.
                put ^= (k & 1) != 0;
                continue;
            }
        }
        apuStep(put);
        put = !put;
        n--;
    }
    apuNextPut = put;
}

void apuWriteDMCBuf(uint8_t value) {
    // Cycles already owed must run while the buffer still counts as empty, so they are settled
    // before the byte is stored.
    apuSync();
    apuQuiet = 1;
    apu.dmcCurAddr++;
    apu.dmcBufFull = 1;
    apu.dmcBuf = value;
    // The count was lowered at the request, so zero here means this was the last byte: the sample
    // starts over or raises its interrupt.
    if (apu.dmcRemain == 0) {
        if (apu.dmcLoop) {
            apu.dmcCurAddr = apu.dmcStartAddr;
            apu.dmcRemain = apu.dmcStartLen;
        } else if (apu.dmcIrqEnable) {
            interrupt |= 0x04;
        }
    }
}

// ---------------------------------------------------------------------------
// Registers

static void apuPulseCtrl(apuEnvelope* env, uint8_t* halt, const uint8_t** seq, uint8_t v) {
    *seq = pulseSeqs[v >> 6];
    *halt = (v >> 5) & 1;
    // The same bit stops the length counter and makes the envelope loop.
    env->loop = (v >> 5) & 1;
    env->constVol = (v >> 4) & 1;
    env->vol = v & 15;
}

static void apuSweepCtrl(apuSweep* s, uint16_t period, uint8_t v) {
    s->enabled = v >> 7;
    s->period = (v >> 4) & 7;
    s->negate = (v >> 3) & 1;
    s->shift = v & 7;
    s->reload = 1;
    apuSweepTarget(s, period);
}

// Duty and volume do not affect how the timers run and are read fresh for each sample, so no timer
// catch-up is needed.
void apuSetReg00(uint16_t, uint8_t v) {
    apu.reg[0x00] = v;
    apuPulseCtrl(&apu.p1Env, &apu.p1Halt, &apu.p1Seq, v);
}
void apuSetReg01(uint16_t, uint8_t v) {
    apu.reg[0x01] = v;
    apuSweepCtrl(&apu.p1Sweep, apu.p1Period, v);
}
void apuSetReg02(uint16_t, uint8_t v) {
    // Owed cycles have to be counted with the old period, so they are paid before it changes.
    apuCatchUpTimers();
    apu.reg[0x02] = v;
    apu.p1Period = static_cast<uint16_t>((apu.p1Period & 0x700) | v);
    apuSweepTarget(&apu.p1Sweep, apu.p1Period);
}
void apuSetReg03(uint16_t, uint8_t v) {
    apuCatchUpTimers();
    apu.reg[0x03] = v;
    apu.p1Pos = 0;
    // A disabled channel ignores the new length, so enabling it later does not make it sound until
    // this register is written again.
    if (apu.reg[0x15] & 1) apu.p1Len = lengthLookupTbl[v >> 3];
    apu.p1Period = static_cast<uint16_t>((apu.p1Period & 0xFF) | ((v & 7) << 8));
    // The target needs the complete period, so it is worked out after the high bits are in.
    apuSweepTarget(&apu.p1Sweep, apu.p1Period);
    apu.p1Env.start = 1;
}
void apuSetReg04(uint16_t, uint8_t v) {
    apu.reg[0x04] = v;
    apuPulseCtrl(&apu.p2Env, &apu.p2Halt, &apu.p2Seq, v);
}
void apuSetReg05(uint16_t, uint8_t v) {
    apu.reg[0x05] = v;
    apuSweepCtrl(&apu.p2Sweep, apu.p2Period, v);
}
void apuSetReg06(uint16_t, uint8_t v) {
    apuCatchUpTimers();
    apu.reg[0x06] = v;
    apu.p2Period = static_cast<uint16_t>((apu.p2Period & 0x700) | v);
    apuSweepTarget(&apu.p2Sweep, apu.p2Period);
}
void apuSetReg07(uint16_t, uint8_t v) {
    apuCatchUpTimers();
    apu.reg[0x07] = v;
    apu.p2Pos = 0;
    if (apu.reg[0x15] & 2) apu.p2Len = lengthLookupTbl[v >> 3];
    apu.p2Period = static_cast<uint16_t>((apu.p2Period & 0xFF) | ((v & 7) << 8));
    apuSweepTarget(&apu.p2Sweep, apu.p2Period);
    apu.p2Env.start = 1;
}
void apuSetReg08(uint16_t, uint8_t v) {
    apu.reg[0x08] = v;
    apu.triHalt = v >> 7;
    apu.triLinReload = v & 0x7F;
}
void apuSetReg0A(uint16_t, uint8_t v) {
    apuCatchUpTimers();
    apu.reg[0x0A] = v;
    apu.triPeriod = static_cast<uint16_t>((apu.triPeriod & 0x700) | v);
}
void apuSetReg0B(uint16_t, uint8_t v) {
    apuCatchUpTimers();
    apu.reg[0x0B] = v;
    if (apu.reg[0x15] & 4) apu.triLen = lengthLookupTbl[v >> 3];
    // The linear counter is filled at the next envelope clock, not here. Unlike the pulses, the
    // triangle keeps its place in the sequence.
    apu.triLinReloadFlag = 1;
    apu.triPeriod = static_cast<uint16_t>((apu.triPeriod & 0xFF) | ((v & 7) << 8));
}
void apuSetReg0C(uint16_t, uint8_t v) {
    apu.reg[0x0C] = v;
    apu.noiseHalt = (v >> 5) & 1;
    apu.noiseEnv.loop = (v >> 5) & 1;
    apu.noiseEnv.constVol = (v >> 4) & 1;
    apu.noiseEnv.vol = v & 15;
}
void apuSetReg0E(uint16_t, uint8_t v) {
    apuCatchUpTimers();
    apu.reg[0x0E] = v;
    apu.noiseMode = v >> 7;
    // Stored one lower because a timer takes reload + 1 cycles: entry 0 is 4, so 3 is kept.
    apu.noisePeriod = static_cast<uint16_t>(apu.noisePeriodTbl[v & 15] - 1);
}
void apuSetReg0F(uint16_t, uint8_t v) {
    apu.reg[0x0F] = v;
    if (apu.reg[0x15] & 8) apu.noiseLen = lengthLookupTbl[v >> 3];
    apu.noiseEnv.start = 1;
}
void apuSetReg10(uint16_t, uint8_t v) {
    apu.reg[0x10] = v;
    apu.dmcPeriod = static_cast<uint16_t>(apu.dmcPeriodTbl[v & 15] - 1);
    apu.dmcLoop = (v >> 6) & 1;
    apu.dmcIrqEnable = v >> 7;
    // Turning the sample interrupt off also drops one that is already pending.
    if (!(v & 0x80)) interrupt &= ~0x04;
}
void apuSetReg11(uint16_t, uint8_t v) {
    apu.reg[0x11] = v;
    apu.dmcVol = v & 0x7F;
}
void apuSetReg12(uint16_t, uint8_t v) {
    apu.reg[0x12] = v;
    // Starts lie 64 bytes apart from 0xC000, so 0xFF gives 0xFFC0.
    apu.dmcStartAddr = static_cast<uint16_t>(0xC000 + v * 64);
}
void apuSetReg13(uint16_t, uint8_t v) {
    apu.reg[0x13] = v;
    // Lengths go from 1 to 4081 bytes in steps of 16 and are never zero.
    apu.dmcStartLen = static_cast<uint16_t>(v * 16 + 1);
}
void apuSetReg15(uint16_t, uint8_t v) {
    apu.reg[0x15] = v;
    // Clearing a bit silences its channel at once by emptying the length; setting one loads
    // nothing.
    if (!(v & 1)) apu.p1Len = 0;
    if (!(v & 2)) apu.p2Len = 0;
    if (!(v & 4)) apu.triLen = 0;
    if (!(v & 8)) apu.noiseLen = 0;
    if (!(v & 0x10)) {
        // A sample still being fetched is not restarted; only a finished or stopped one begins
        // again. A byte already in the buffer plays out either way.
        apu.dmcRemain = 0;
    } else if (apu.dmcRemain == 0) {
        apu.dmcCurAddr = apu.dmcStartAddr;
        apu.dmcRemain = apu.dmcStartLen;
    }
    interrupt &= ~0x04;
}
void apuSetReg17(uint16_t, uint8_t v) {
    apu.reg[0x17] = v;
    apu.frameIrqEnable = !(v & 0x40);
    // Bit 6 blocks the frame interrupt and also withdraws a pending one.
    if (v & 0x40) {
        interrupt &= ~0x02;
        apu.frameIrqFlag = 0;
    }
    apu.modeChange = 1;
    apu.newMode = v >> 7;
}

uint8_t apuGetReg15(uint16_t) {
    uint8_t r = 0;
    if (apu.p1Len) r |= 0x01;
    if (apu.p2Len) r |= 0x02;
    if (apu.triLen) r |= 0x04;
    if (apu.noiseLen) r |= 0x08;
    if (apu.dmcRemain) r |= 0x10;
    if (apu.frameIrqFlag) r |= 0x40;
    if (interrupt & 0x04) r |= 0x80;
    // Reading acknowledges the frame interrupt, so it is cleared only after the status is put
    // together. The sample interrupt stays pending.
    apu.frameIrqFlag = 0;
    interrupt &= ~0x02;
    return r;
}
