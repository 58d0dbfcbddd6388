// The Namco 163 wavetable unit and the Sunsoft 5B tone generator.
#include <cmath>
#include <cstring>

#include "expansion.h"

// ---- Namco 163 -------------------------------------------------------------

uint8_t n163Buf[128];
// Kept within 0 to 127 by every writer here, so it can index n163Buf without a check.
uint8_t n163CurAddr;
uint8_t n163_addrInc;
// The last level of each channel. Only one channel is worked out at a time, so the others enter
// the sum from here.
int8_t n163cOut[8];
uint8_t n163CurChan;
uint8_t n163Ctr;
int16_t n163Out;

void n163AudioInit() {
    memset(n163Buf, 0, sizeof n163Buf);
    memset(n163cOut, 0, sizeof n163cOut);
    n163Out = 0;
    n163CurAddr = 0;
    n163_addrInc = 0;
    n163CurChan = 7;
    n163Ctr = 15;
    audioExpansion |= 0x10;
}

void n163AudioSet8_F8XX(uint16_t, uint8_t v) {
    // Bit 7 turns on stepping after each data access and the low seven bits give the address.
    // Reads and writes share both.
    n163_addrInc = v >> 7;
    n163CurAddr = v & 0x7F;
}

void n163AudioSet8_48XX(uint16_t, uint8_t v) {
    n163Buf[n163CurAddr] = v;
    // The step wraps from 127 to 0, so a long transfer starts over at the beginning of the buffer.
    if (n163_addrInc) n163CurAddr = (n163CurAddr + 1) & 0x7F;
}

uint8_t n163AudioGet8_48XX(uint16_t) {
    uint8_t v = n163Buf[n163CurAddr];
    if (n163_addrInc) n163CurAddr = (n163CurAddr + 1) & 0x7F;
    return v;
}

void n163AudioClockTimers() {
    if (n163Ctr) {
        // One channel is updated on every 15th call. With four channels active, each is therefore
        // renewed every 60 calls.
        if (--n163Ctr) return;
    }
    uint8_t c = n163CurChan;
    // The channel's eight registers sit in the same 128 bytes as the waves, channel 7 at 0x78, so
    // a program can read and overwrite them like any other data.
    uint8_t* r = &n163Buf[0x40 + 8 * c];
    uint32_t freq = ((uint32_t)(r[4] & 3) << 16) | ((uint32_t)r[2] << 8) | r[0];
    // The phase has 16 fraction bits; the bits above them count samples.
    uint32_t phase = ((uint32_t)r[5] << 16) | ((uint32_t)r[3] << 8) | r[1];
    // The length is a multiple of 4 from 4 to 256, so the modulo below never divides by zero. A
    // register value of 0xE0 gives 32 samples.
    uint32_t len = 256u - (r[4] & 0xFC);
    phase = (phase + freq) % (len << 16);
    // The phase lives only in the buffer, so it must be written back for the channel's next turn
    // to continue from it.
    r[5] = (uint8_t)(phase >> 16);
    r[3] = (uint8_t)(phase >> 8);
    r[1] = (uint8_t)phase;
    // The address counts 4-bit samples and wraps at 256, which keeps the byte index below 128.
    // Sample 5 is the high half of byte 2.
    uint8_t s = (uint8_t)(r[6] + (phase >> 16));
    uint8_t b = n163Buf[s >> 1];
    int sample = (s & 1) ? (b >> 4) : (b & 0x0F);
    // The centred sample runs from -8 to 7 and the volume to 15, so the product lies between -120
    // and 105 and fits int8_t.
    n163cOut[c] = (int8_t)((sample - 8) * (r[7] & 0x0F));
    // Active channels are the highest numbered ones: 0x30 in the last byte gives n = 4, channels 4
    // to 7.
    int n = ((n163Buf[0x7F] >> 4) & 7) + 1;
    int sum = 0;
    for (int k = 8 - n; k < 8; k++) sum += n163cOut[k];
    n163Out = (int16_t)sum;
    n163Ctr = 15;
    // The turn goes downward and returns to 7 below the lowest active channel. It also does so
    // when the program has just lowered the channel count.
    n163CurChan = (c == 0 || c - 1 < 8 - n) ? 7 : (uint8_t)(c - 1);
}

// ---- Sunsoft 5B ------------------------------------------------------------

s5bApuState s5b_apu;
uint16_t s5BOut;
// Marks the shapes that start over after 64 steps; the others stay on their last step.
const uint8_t s5b_envRepeatTbl[16] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 1, 0, 1, 0};

static void s5bBuildTables() {
    s5b_apu.volTbl[0] = 0;
    // Each entry is 1.5 dB above the one before. The top one is about 10922, so three full
    // channels stay near 32766, within 16 bits.
    for (int i = 1; i < 32; i++) s5b_apu.volTbl[i] = (uint16_t)(51.67758050377287 * pow(10.0, 1.5 * i / 20.0));
    for (int sh = 0; sh < 16; sh++) {
        uint8_t* t = s5b_apu.shapeTbl[sh];
        bool upFirst = (sh >= 4 && sh <= 7) || sh == 12 || sh == 13 || sh == 14 || sh == 15;
        // The first 32 steps are a single ramp, up or down. The second 32 hold what follows it, so
        // shape 10 falls and then rises, and repeats as a triangle.
        for (int i = 0; i < 32; i++) t[i] = (uint8_t)(upFirst ? i : 31 - i);
        for (int i = 0; i < 32; i++) {
            uint8_t v;
            switch (sh) {
            case 8: v = (uint8_t)(31 - i); break;
            case 10: v = (uint8_t)i; break;
            case 11: v = 31; break;
            case 12: v = (uint8_t)i; break;
            case 13: v = 31; break;
            case 14: v = (uint8_t)(31 - i); break;
            default: v = 0; break;
            }
            t[32 + i] = v;
        }
    }
}

void s5BAudioInit() {
    memset(&s5b_apu, 0, sizeof s5b_apu);
    s5b_apu.envRepeatTbl = s5b_envRepeatTbl;
    // Register 14 has no case in s5BAudioSet8_E000, so data written before a register is chosen
    // does nothing.
    s5b_apu.latch = 14;
    for (s5bTone& t : s5b_apu.ch) t.toneOff = t.noiseOff = 1;
    // The noise register must not start at zero, since shifting and XORing zero would leave it
    // zero forever.
    s5b_apu.noiseShift = 1;
    s5BOut = 0;
    // The tables are part of s5b_apu, so they can only be filled after the memset.
    s5bBuildTables();
    audioExpansion |= 0x20;
}

void s5BAudioSet8_C000(uint16_t, uint8_t v) { s5b_apu.latch = v & 0x0F; }

void s5BAudioSet8_E000(uint16_t, uint8_t v) {
    uint8_t l = s5b_apu.latch;
    switch (l) {
    case 0:
    case 2:
    case 4: {
        s5bTone& t = s5b_apu.ch[l >> 1];
        t.period = (uint16_t)((t.period & 0xF00) | v);
        break;
    }
    case 1:
    case 3:
    case 5: {
        s5bTone& t = s5b_apu.ch[l >> 1];
        t.period = (uint16_t)((t.period & 0xFF) | ((v & 0x0F) << 8));
        break;
    }
    case 6: s5b_apu.noisePeriod = (uint16_t)((v * 2) & 0x3E); break;
    case 7:
        for (int c = 0; c < 3; c++) {
            s5b_apu.ch[c].toneOff = (v >> c) & 1;
            s5b_apu.ch[c].noiseOff = (v >> (3 + c)) & 1;
        }
        break;
    case 8:
    case 9:
    case 10: {
        s5bTone& t = s5b_apu.ch[l - 8];
        t.envMode = (v >> 4) & 1;
        // The 4-bit level takes every second table entry, 3 dB apart: 15 reads entry 31 and 1
        // reads entry 3. Zero is handled apart because entry 1 is not silent.
        t.level = (v & 0x0F) ? s5b_apu.volTbl[2 * (v & 0x0F) + 1] : 0;
        break;
    }
    case 11: s5b_apu.envPeriod = (uint16_t)((s5b_apu.envPeriod & 0xFF00) | v); break;
    case 12: s5b_apu.envPeriod = (uint16_t)((s5b_apu.envPeriod & 0x00FF) | (v << 8)); break;
    case 13:
        s5b_apu.envShape = v & 0x0F;
        // Any write here restarts the envelope, even one that repeats the current shape.
        s5b_apu.envStep = 0;
        s5b_apu.envRepeat = s5b_apu.envRepeatTbl[s5b_apu.envShape];
        break;
    default: break;
    }
}

void s5BAudioClockTimers() {
    // Only one call in 16 goes on, starting with the first. A tone of period 254 flips every 4064
    // calls, a full wave in 8128.
    if ((s5b_apu.prescaler++ & 0x0F) != 0) return;
    for (s5bTone& t : s5b_apu.ch) {
        if (t.ctr) t.ctr--;
        if (t.ctr == 0) {
            t.ctr = t.period;
            t.flip++;
        }
    }
    if (s5b_apu.noiseCtr) s5b_apu.noiseCtr--;
    if (s5b_apu.noiseCtr == 0) {
        s5b_apu.noiseCtr = s5b_apu.noisePeriod;
        uint32_t r = s5b_apu.noiseShift;
        // A 17-bit shift register: the bit that falls out is fed back into bits 16 and 13.
        s5b_apu.noiseShift = (r ^ ((r & 1) ? 0x24000u : 0u)) >> 1;
    }
    if (s5b_apu.envCtr) s5b_apu.envCtr--;
    if (s5b_apu.envCtr == 0) {
        s5b_apu.envCtr = s5b_apu.envPeriod;
        if (s5b_apu.envStep < 63)
            s5b_apu.envStep++;
        else if (s5b_apu.envRepeat)
            s5b_apu.envStep = 0;
        // The shape turns the step into a volume index, and the volume table turns that into a
        // level.
        s5b_apu.envLevel = s5b_apu.volTbl[s5b_apu.shapeTbl[s5b_apu.envShape][s5b_apu.envStep]];
    }
}

void s5BAudioCycle() {
    uint32_t sum = 0;
    bool noiseBit = s5b_apu.noisePeriod != 0 && (s5b_apu.noiseShift & 1);
    for (const s5bTone& t : s5b_apu.ch) {
        // A source that is switched off counts as high. With both off the channel gives its steady
        // level, which lets programs play samples through the volume register.
        bool tone = t.toneOff || (t.period != 0 && (t.flip & 1));
        bool noise = t.noiseOff || noiseBit;
        if (tone && noise) sum += t.envMode ? s5b_apu.envLevel : t.level;
    }
    s5BOut = (uint16_t)sum;
}
