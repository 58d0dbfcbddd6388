// The VRC7 FM synthesiser: six two-operator channels computed in a
// logarithmic attenuation domain (4,194,304 units = 48 dB) with table lookups;
// everything costly is tabulated once when the unit starts.
#include <cmath>
#include <cstring>

#include "expansion.h"

vrc7ApuState vrc7_apu;
int32_t vrc7Out;

// Row 0 is the custom instrument: vrc7AudioInit copies the table so that writes to registers 0-7
// can replace that row.
const uint8_t vrc7instrumentTbl[16][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, {0x03, 0x21, 0x05, 0x06, 0xE8, 0x81, 0x42, 0x27},
    {0x13, 0x41, 0x14, 0x0D, 0xD8, 0xF6, 0x23, 0x12}, {0x11, 0x11, 0x08, 0x08, 0xFA, 0xB2, 0x20, 0x12},
    {0x31, 0x61, 0x0C, 0x07, 0xA8, 0x64, 0x61, 0x27}, {0x32, 0x21, 0x1E, 0x06, 0xE1, 0x76, 0x01, 0x28},
    {0x02, 0x01, 0x06, 0x00, 0xA3, 0xE2, 0xF4, 0xF4}, {0x21, 0x61, 0x1D, 0x07, 0x82, 0x81, 0x11, 0x07},
    {0x23, 0x21, 0x22, 0x17, 0xA2, 0x72, 0x01, 0x17}, {0x35, 0x11, 0x25, 0x00, 0x40, 0x73, 0x72, 0x01},
    {0xB5, 0x01, 0x0F, 0x0F, 0xA8, 0xA5, 0x51, 0x02}, {0x17, 0xC1, 0x24, 0x07, 0xF8, 0xF8, 0x22, 0x12},
    {0x71, 0x23, 0x11, 0x06, 0x65, 0x74, 0x18, 0x16}, {0x01, 0x02, 0xD3, 0x05, 0xC9, 0x95, 0x03, 0x02},
    {0x61, 0x63, 0x0C, 0x00, 0x94, 0xC0, 0x33, 0xF6}, {0x21, 0x72, 0x0D, 0x00, 0xC1, 0xD5, 0x56, 0x06},
};

// Twice the frequency multiple.
const uint8_t vrc7multiTbl[16] = {1, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 20, 24, 24, 30, 30};

namespace {
constexpr int32_t kSilence = 0x400000;  // 48 dB
// Attenuation in dB at block 7, indexed by the top four bits of the 9-bit fnum.
const double kKeyScaleDb[16] = {0, 18, 24, 27.75, 30, 32.25, 33.75, 35.25, 36, 37.5, 38.25, 39, 39.75, 40.5, 41.25, 42};

void vrc7BuildTables() {
    vrc7ApuState& s = vrc7_apu;
    // Set by hand because log10(0) is infinite. The other entries cover half a sine wave, with no
    // attenuation at the peak, 512.
    s.logSinTbl[0] = kSilence;
    for (int i = 1; i < 1024; i++) {
        double v = -20.0 * log10(sin(i * M_PI / 1024.0)) * 4194304.0 / 48.0;
        s.logSinTbl[i] = v > kSilence ? kSilence : (int32_t)v;
    }
    // Indexed by attenuation >> 7, which makes 682.6667 steps per dB; entry 0 is full scale,
    // 1048576.
    for (int j = 0; j < 65536; j++) s.attnToAmpTbl[j] = (int32_t)(1048576.0 * pow(10.0, -j / 20.0 / 682.6667));
    s.attackTbl[0] = s.attackTbl[1] = kSilence;
    for (int j = 2; j < 256; j++) s.attackTbl[j] = (int32_t)(4194304.0 - log((double)j) * 4194304.0 / log(256.0));
    // The offset runs from 0 to about 2.4 dB and is never negative, so tremolo can only make a
    // slot quieter.
    for (int j = 0; j < 256; j++) s.amTbl[j] = (int32_t)((sin(2 * M_PI * j / 256.0) + 1) * 104857.0);
    for (int j = 0; j < 256; j++) s.pmTbl[j] = pow(2.0, sin(2 * M_PI * j / 256.0) * 0.011458333);
    for (int j = 0; j < 16; j++) s.keyScaleTbl[j] = (int32_t)(kKeyScaleDb[j] * 4194304.0 / 48.0);
}

// Envelope step per sample. Key scaling is added to four times the rate; the upper bits then pick
// a shift and the low two a mantissa. Decay rate 5 with rks 3 gives x = 23, hi = 5, lo = 3, so 7
// << 4 = 112. Rate 0 freezes the envelope. Attack rate 15 may return 0 because vrc7GetOut ends
// that attack after one sample.
int32_t vrc7RateInc(int rate, int rks, bool attack) {
    if (rate == 0) return 0;
    int x = rks + 4 * rate;
    int hi = x >> 2;
    if (hi > 15) hi = 15;
    int lo = x & 3;
    if (attack) return rate == 15 ? 0 : (3 * lo + 12) << (hi + 1);
    return hi >= 1 ? (lo + 4) << (hi - 1) : (lo + 4) >> 1;
}
}  // namespace

void vrc7AudioInit() {
    memcpy(vrc7_apu.inst, vrc7instrumentTbl, sizeof vrc7_apu.inst);
    memset(vrc7_apu.ch, 0, sizeof vrc7_apu.ch);
    vrc7_apu.amPhase = 0;
    vrc7_apu.amVal = 0;
    vrc7_apu.pmPhase = 0;
    vrc7_apu.pmVal = 1.0;
    vrc7_apu.latch = 0;
    vrc7_apu.multiTbl = vrc7multiTbl;
    vrc7Out = 0;
    vrc7BuildTables();
    audioExpansion |= 0x02;
}

void vrc7CalcSlotVals(vrc7Channel* ch, vrc7Slot* slot, int s) {
    const uint8_t* I = vrc7_apu.inst[ch->inst];
    // The multiplier table holds doubled values, hence the division by 2.
    slot->phaseInc = (int32_t)(((uint32_t)ch->fnum << ch->block) * vrc7_apu.multiTbl[I[s] & 15] / 2);
    // The modulator's level comes from the instrument in 0.75 dB steps, the carrier's from the
    // channel volume in 3 dB steps.
    slot->tl = s == 0 ? (I[2] & 63) * 65536 : ch->vol * 262144;
    slot->sustainLevel = (I[6 + s] >> 4) * 262144;
    int k = I[2 + s] >> 6;
    if (k == 0) {
        slot->ksl = 0;
    } else {
        // Each block below 7 takes off 6 dB. Block 6 with fnum 256 gives 36 - 6 = 30 dB, which k =
        // 1 cuts to 7.5 dB; negative results become 0.
        int32_t a = (ch->block - 7) * 524288 + vrc7_apu.keyScaleTbl[ch->fnum >> 5];
        slot->ksl = a > 0 ? a >> (3 - k) : 0;
    }
    int keyCode = ch->block * 2 + ((ch->fnum >> 8) & 1);
    int rks = (I[s] & 0x10) ? keyCode : keyCode >> 2;
    int ar = I[4 + s] >> 4, dr = I[4 + s] & 15, rr = I[6 + s] & 15;
    int afterOff = ch->sustain ? 5 : (I[s] & 0x20) ? rr : 7;
    // With bit 0x20 set the note holds at its sustain level until key-off; otherwise it keeps
    // fading at rate rr.
    int sustainRate = (I[s] & 0x20) ? 0 : rr;
    slot->attackInc = vrc7RateInc(ar, rks, true);
    slot->decayInc = vrc7RateInc(dr, rks, false);
    slot->sustainInc = vrc7RateInc(sustainRate, rks, false);
    slot->releaseInc = vrc7RateInc(afterOff, rks, false);
}

int32_t vrc7GetOut(vrc7Channel* ch, vrc7Slot* slot, int s, int32_t m) {
    if (slot->state == 0) return 0;
    const uint8_t* I = vrc7_apu.inst[ch->inst];
    slot->prevOut = slot->out;
    if (s == 0) {
        int f = I[3] & 7;
        // Feedback: the modulator's own last averaged output shifts its phase, replacing the m
        // passed in.
        if (f) m = slot->avgOut >> (8 - f);
    }
    int32_t e = 0;
    switch (slot->state) {
    case 1:
        // During attack, env is a position in the curve, not an attenuation as in the later
        // states.
        e = vrc7_apu.attackTbl[(slot->env >> 14) & 255];
        slot->env += (uint32_t)slot->attackInc;
        if (slot->env > 0x3FFFFF || (I[4 + s] >> 4) == 15) {
            slot->env = 0;
            slot->state = 2;
        }
        break;
    case 2:
        e = (int32_t)slot->env;
        slot->env += (uint32_t)slot->decayInc;
        if ((int32_t)slot->env >= slot->sustainLevel) {
            slot->env = (uint32_t)slot->sustainLevel;
            slot->state = 3;
        }
        break;
    case 3:
        e = (int32_t)slot->env;
        slot->env += (uint32_t)slot->sustainInc;
        if (slot->env > 0x3FFFFF) slot->state = 0;
        break;
    default:
        e = (int32_t)slot->env;
        slot->env += (uint32_t)slot->releaseInc;
        if (slot->env > 0x3FFFFF) slot->state = 0;
        break;
    }
    if (I[s] & 0x80) e += vrc7_apu.amVal;
    int32_t t = slot->ksl + slot->tl + e;
    if (I[s] & 0x40)
        slot->phase += (uint32_t)((double)(slot->phaseInc / 2) * vrc7_apu.pmVal);
    else
        slot->phase += (uint32_t)(slot->phaseInc / 2);
    // The modulation offsets this sample only and is not accumulated in phase. A full wave is
    // 0x40000 units, so a full-scale modulator shifts the carrier by four waves.
    uint32_t p = slot->phase + (uint32_t)m;
    t += vrc7_apu.logSinTbl[(p >> 7) & 1023];
    // Besides muting anything past 48 dB, this keeps the table index below 32768.
    if (t > 0x3FFFFF) return 0;
    int32_t a = vrc7_apu.attnToAmpTbl[t >> 7];
    // Bit 17 marks the second half of the wave, which is negated or, with the rectify bit,
    // silenced.
    if (p & 0x20000) {
        int rectBit = s == 0 ? 0x08 : 0x10;
        a = (I[3] & rectBit) ? 0 : -a;
    }
    slot->out = a;
    slot->avgOut = (slot->prevOut + a) / 2;
    return slot->avgOut;
}

void vrc7AudioSet9010(uint16_t, uint8_t v) { vrc7_apu.latch = v & 0x3F; }

void vrc7AudioSet9030(uint16_t, uint8_t v) {
    uint8_t l = vrc7_apu.latch;
    if (l < 8) {
        vrc7_apu.inst[0][l] = v;
        return;
    }
    int c = l & 0x0F;
    if (c > 5) return;
    vrc7Channel& ch = vrc7_apu.ch[c];
    switch (l & 0xF0) {
    case 0x10: ch.fnum = (uint16_t)((ch.fnum & 0x100) | v); break;
    case 0x20: {
        ch.fnum = (uint16_t)((ch.fnum & 0xFF) | ((v & 1) << 8));
        ch.block = (v >> 1) & 7;
        uint8_t key = (v >> 4) & 1;
        ch.sustain = (v >> 5) & 1;
        // Only a change of the key bit acts, so rewriting this register during a note alters pitch
        // without restarting it.
        if (key && !ch.keyOn) {
            for (vrc7Slot& sl : ch.slot) {
                sl.phase = 0;
                sl.env = 0;
                sl.state = 1;
            }
        } else if (!key && ch.keyOn) {
            vrc7Slot& car = ch.slot[1];
            // Release reads env as attenuation, so the attack position is converted first.
            // Halfway, 0x200000 is entry 128, about 6 dB; taken raw it would mean 24 dB and an
            // audible drop.
            if (car.state == 1) car.env = (uint32_t)vrc7_apu.attackTbl[(car.env >> 14) & 255];
            car.state = 4;
        }
        ch.keyOn = key;
        break;
    }
    case 0x30:
        ch.inst = v >> 4;
        ch.vol = v & 0x0F;
        break;
    default: return;
    }
    // Pitch, block, instrument, volume and sustain all feed the derived values, so both slots are
    // recomputed after any channel write.
    vrc7CalcSlotVals(&ch, &ch.slot[0], 0);
    vrc7CalcSlotVals(&ch, &ch.slot[1], 1);
}

void vrc7AudioCycle() {
    vrc7_apu.amPhase += 78;
    vrc7_apu.amVal = vrc7_apu.amTbl[(vrc7_apu.amPhase >> 12) & 255];
    vrc7_apu.pmPhase += 105;
    vrc7_apu.pmVal = vrc7_apu.pmTbl[(vrc7_apu.pmPhase >> 12) & 255];
    int32_t sum = 0;
    for (vrc7Channel& ch : vrc7_apu.ch) {
        // The modulator must run first, as its output is the carrier's phase offset.
        int32_t m = vrc7GetOut(&ch, &ch.slot[0], 0, 0);
        sum += vrc7GetOut(&ch, &ch.slot[1], 1, m);
    }
    vrc7Out = sum;
}
