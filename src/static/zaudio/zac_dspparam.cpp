// The DSP voice parameter blocks as the channel engine writes them, how a
// channel's note, oscillator and group parts become one pitch and six bus
// volumes, the effect send lines, and the start-up of all of it.
#include "zchannel.h"

#include "zaudio.h"
#include "zaudio/nas_synth.h"

#include "sdk/os.h"

#include <cstring>

// One block per voice, at the same index as the voice in DSPCH. The mixer reads these blocks in
// place through the pointer handed over in DSP_SetupBuffer, so a write by the functions below
// takes effect without a copy. UpdateEffecterParam works out a channel's pitch and volumes first,
// and the __UpdateZcToDSP functions then store them here.
alignas(32) DSPVoiceBlock CH_BUF[DSP_VOICES];
FxBuf_ FX_BUF[4];

// Number 0 means unconnected, so entry n holds the same value as entry n - 1 of SEND_TABLE.
const u16 connect_table[12] = {0, 0xD00, 0xD60, 0xDC0, 0xE20, 0xE80, 0xEE0, 0xCA0, 0xF40, 0xFA0, 0xB00, 0x9A0};
// This table and the next are indexed by the low three bits of a wave's format; format 0, for
// example, gives 16 samples in 9 bytes.
const u8 COMP_BLOCKSAMPLES[8] = {16, 16, 1, 1, 1, 16, 16, 1};
const u8 COMP_BLOCKBYTES[8] = {9, 5, 8, 16, 1, 1, 1, 1};

namespace {
const u16 SEND_TABLE[12] = {0xD00, 0xD60, 0xDC0, 0xE20, 0xE80, 0xEE0, 0xCA0, 0xF40, 0xFA0, 0xB00, 0x9A0, 0};

const s16 kAdpcmPairs[16][2] = {{0, 0},         {2048, 0},     {0, 2048},      {1024, 1024},
                                {4096, -2048},  {3584, -1536}, {3072, -1024},  {4608, -2560},
                                {4200, -2248},  {4800, -2300}, {5120, -3072},  {2048, -2048},
                                {1024, -1024},  {-1024, 1024}, {-1024, 0},     {-2048, 0}};

// The casts to u16 keep a negative low half from spreading its sign over the high half: 4096 and
// -2048 give 0x1000F800.
u32 pack(s16 hi, s16 lo) { return static_cast<u32>(static_cast<u16>(hi)) << 16 | static_cast<u16>(lo); }

u32 DSPRES_FILTER[128];
u32 DSPADPCM_FILTER[16];

void build_filters(void) {
    // The DSP takes the same 4-tap resampling filter as the mixing machine,
    // two taps to a word.
    for (s32 row = 0; row < 64; row++) {
        const s16* r = RES_FILTER[row];
        DSPRES_FILTER[2 * row] = pack(r[0], r[1]);
        DSPRES_FILTER[2 * row + 1] = pack(r[2], r[3]);
    }
    for (s32 i = 0; i < 16; i++) DSPADPCM_FILTER[i] = pack(kAdpcmPairs[i][0], kAdpcmPairs[i][1]);
}

bool valid(s32 voice) { return voice >= 0 && voice < DSP_VOICES; }

f32 clamp01(f32 v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
}  // namespace

// ---------------------------------------------------------------- block writers

void DSP_SetPitch(s32 voice, u16 pitch) {
    if (valid(voice)) CH_BUF[voice].pitch = pitch > 0x7FFF ? 0x7FFF : pitch;
}

void DSP_SetMixerInitDelayMax(s32 voice, u8 value) {
    if (valid(voice)) CH_BUF[voice].mixer_delay_max = value;
}

// Sets the current volume together with the target, so a new note does not start from the level
// the voice had before. The byte fills both halves of extra: 0x12 becomes 0x1212.
void DSP_SetMixerInitVolume(s32 voice, s32 bus, u16 volume, u8 byte) {
    if (!valid(voice) || bus < 0 || bus >= 6) return;
    DSPMixerEntry& m = CH_BUF[voice].mixer[bus];
    m.target_volume = volume;
    m.current_volume = volume;
    m.extra = static_cast<u16>(byte * 0x101);
}

// For a voice that is already sounding: only the target moves and current_volume is left alone.
// Just the high half of extra is replaced, so 0x1212 with byte 0x34 becomes 0x3412. Once a stop
// has been requested, nothing is written.
void DSP_SetMixerVolume(s32 voice, s32 bus, u16 volume, u8 byte) {
    if (!valid(voice) || bus < 0 || bus >= 6 || CH_BUF[voice].stop_request) return;
    DSPMixerEntry& m = CH_BUF[voice].mixer[bus];
    m.target_volume = volume;
    m.extra = static_cast<u16>((m.extra & 0xFF) | byte << 8);
}

void DSP_SetBusConnect(s32 voice, s32 bus, u8 number) {
    if (!valid(voice) || bus < 0 || bus >= 6) return;
    CH_BUF[voice].mixer[bus].bus = number < 12 ? connect_table[number] : 0;
}

// The voice mixer has no oscillator waveforms: it would read waveforms 5, 8,
// 9 and 16 as wave data from the start of ARAM. The number is kept with bit
// 8 set, a code the mixer never decodes, so oscillator notes stay silent.
constexpr u16 kOscillatorCode = 0x100;

void DSP_SetOscInfo(s32 voice, u32 waveform) {
    if (!valid(voice)) return;
    CH_BUF[voice].aram_addr = 0;
    CH_BUF[voice].samples_per_block = 16;
    CH_BUF[voice].format = static_cast<u16>(kOscillatorCode | (waveform & 0xFF));
}

void DSP_SetWaveInfo(s32 voice, const PCZWave* wave, u32 aram_address) {
    if (!valid(voice) || !wave) return;
    DSPVoiceBlock& b = CH_BUF[voice];
    const u8 f = wave->format & 7;
    b.aram_addr = aram_address;
    b.samples_per_block = COMP_BLOCKSAMPLES[f];
    b.format = COMP_BLOCKBYTES[f];
    // Formats 4 to 7 have a block size of 1 and end here, with only the address and block shape
    // set.
    if (b.format < 4) return;
    b.end = wave->sample_count;
    b.loop = static_cast<u16>(wave->loop);
    if (wave->loop) {
        b.loop_start = wave->loop_start;
        b.loop_end = wave->loop_end;
        b.loop_hist1 = wave->loop_hist1;
        b.loop_hist2 = static_cast<u16>(wave->loop_hist2);
    } else {
        // Without a loop, the loop end is the end of the wave.
        b.loop_end = b.end;
    }
    // Clears the decoder history so that a new wave does not continue from the samples of the
    // previous one.
    memset(b.history, 0, sizeof b.history);
}

void DSP_SetPauseFlag(s32 voice, u8 flag) {
    if (valid(voice)) CH_BUF[voice].pause = flag;
}

void DSP_SetDistFilter(s32 voice, s16 value) {
    if (valid(voice)) CH_BUF[voice].dist_filter = value;
}

void DSP_SetFilterTable(s16* destination, const s16* coefficients, s32 count) {
    for (s32 i = 0; i < count; i++) destination[i] = coefficients[i];
}

void DSP_SetIIRFilterParam(s32 voice, const s16* c) {
    if (valid(voice)) DSP_SetFilterTable(CH_BUF[voice].iir, c, 4);
}

void DSP_SetFIR8FilterParam(s32 voice, const s16* c) {
    if (valid(voice)) DSP_SetFilterTable(CH_BUF[voice].fir, c, 8);
}

// The low five bits are a level capped at 24, or at 20 when bit 0x20 is set as well. So 0x1F is
// stored as 24, and 0x3F as 0x20 plus 20.
void DSP_SetFilterMode(s32 voice, u16 mode) {
    if (!valid(voice)) return;
    u16 m = mode & 0x1F;
    const u16 limit = (mode & 0x20) ? 20 : 24;
    if (m > limit) m = limit;
    CH_BUF[voice].filter_mode = static_cast<s16>((mode & 0x20) + m);
}

// Clears the running state of the last note but no pitch, volume or wave fields, which is why the
// caller can set those up before starting.
void DSP_PlayStart(s32 voice) {
    if (!valid(voice)) return;
    DSPVoiceBlock& b = CH_BUF[voice];
    b.age = 0;
    b.state96 = 0;
    b.state102 = 0;
    b.state104 = 0;
    memset(b.state120, 0, sizeof b.state120);
    memset(b.state128, 0, sizeof b.state128);
    memset(b.state168, 0, sizeof b.state168);
    b.restart = 1;
    b.playing = 1;
}

void DSP_PlayStop(s32 voice) {
    if (valid(voice)) CH_BUF[voice].playing = 0;
}

// Flags left by the previous note have to go, or the next update pass would take the new note as
// already ended or stopping.
void DSP_AllocInit(s32 voice) {
    if (!valid(voice)) return;
    DSPVoiceBlock& b = CH_BUF[voice];
    b.pause = 0;
    b.ended = 0;
    b.stop_request = 0;
    b.playing = 0;
    DSP_FlushChannel(voice);
}

// The blocks live in host memory the mixer reads directly: nothing to flush.
void DSP_FlushChannel(s32) {}
void DSP_FlushBuffer(void) {}
void DSP_InvalChannelAll(void) {}

void DSP_ClearBuffer(void) { memset(CH_BUF, 0, sizeof CH_BUF); }

void DSP_SetupBuffer(void) {
    build_filters();
    pc_dsp_setup_table(CH_BUF, DSPRES_FILTER, DSPADPCM_FILTER);
}

// Leaves the effect lines disabled, the voices free and the channels on the global free list.
// Sounds that were playing are lost.
void DSP_InitBuffer(void) {
    for (s32 line = 0; line < 4; line++) DFX_SetFxLine(line, nullptr, nullptr);
    DSP_ClearBuffer();
    DSP_SetupBuffer();
    InitDSPchannel();
    InitGlobalChannel();
    DSP_FlushBuffer();
}

// ---------------------------------------------------------------- channel parameters

f32 PanCalc(const f32* parts, const f32* powers, u8 mode) {
    // The mode is read as three base-3 digits, one per part: 0 leaves the part out, 1 adds it and
    // 2 adds it times its power. Mode 26 is 222, all parts scaled; mode 1 is 001, only the third
    // part. Mode 5 is 012, the second part plus the scaled third. The sum can leave 0 to 1, so the
    // caller clamps it.
    if (mode > 26) mode = 26;
    const u8 sel[3] = {static_cast<u8>(mode / 9), static_cast<u8>(mode / 3 % 3), static_cast<u8>(mode % 3)};
    f32 sum = 0.0f;
    for (s32 k = 0; k < 3; k++) {
        if (sel[k] == 1) sum += parts[k];
        if (sel[k] == 2) sum += parts[k] * powers[k];
    }
    return sum;
}

// Volume and pitch oscillators multiply, so outputs of 0.5 and 0.8 on volume give 0.4. A pan
// oscillator replaces the value, so the last one on the same axis wins.
f32 DoEffectOsc(zc_* c, u8 kind, f32 value) {
    switch (kind) {
    case 0: c->volume_factor *= value; break;
    case 1: c->pitch_factor *= value; break;
    case 2:
    case 3:
    case 4: c->pan[kind - 2][1] = value; break;
    default: break;
    }
    return value;
}

void UpdateEffecterParam(zc_* c) {
    // A channel whose group was changed while it played fails this test and keeps the values of
    // the group it started with until it is played again.
    if (c->applied_group && c->applied_group == c->group) {
        const zcs_* g = c->group;
        c->group_pitch = g->pitch;
        c->group_volume = g->volume;
        for (s32 a = 0; a < 3; a++) c->pan[a][2] = g->pan[a];
        memcpy(c->pan_mode, g->pan_mode, sizeof c->pan_mode);
    }
    // Mode 0 would sum to zero, which is one far end of the first axis, so the middle is used
    // instead.
    f32 a = c->pan_mode[0] != 0 ? PanCalc(c->pan[0], c->pan_power, c->pan_mode[0]) : 0.5f;
    f32 b = PanCalc(c->pan[1], c->pan_power, c->pan_mode[1]);
    f32 cc = PanCalc(c->pan[2], c->pan_power, c->pan_mode[2]);
    const f32 v = c->volume * c->volume_factor * c->group_volume;
    a = clamp01(a);
    b = clamp01(b);
    cc = clamp01(cc);
    // A combined pitch of 1.0 becomes 4096 and 1.5 becomes 6144.
    f32 p = c->pitch * c->pitch_factor * c->group_pitch * 4096.0f;
    // Written as a negated comparison so that a NaN also lands on the upper limit before the cast
    // to an integer.
    if (!(p < 32767.0f)) p = 32767.0f;
    if (p < 0.0f) p = 0.0f;
    c->dsp_pitch = static_cast<u16>(p);
    // Selectors 1 to 3 take an axis as it is and 5 to 7 take its complement. For bus word 0x150
    // the volume is scaled by sinf3(1 - a), and for 0x210 by sinf3(a), so the two buses move in
    // opposite directions as a changes.
    const f32 axis[8] = {0.0f, a, b, cc, 0.0f, 1.0f - a, 1.0f - b, 1.0f - cc};
    for (s32 i = 0; i < 6; i++) {
        const u16 w = c->bus[i];
        if ((w >> 8) == 0) {
            c->mixer[i] = 0;
            continue;
        }
        f32 r = v;
        const u8 sels[2] = {static_cast<u8>(w >> 4 & 0xF), static_cast<u8>(w & 0xF)};
        for (u8 s : sels) {
            if (s == 0) continue;
            // Selectors 4 and 8-15 name no axis and leave the volume alone.
            if (s < 8 && s != 4) r *= sinf3(axis[s]);
        }
        c->mixer[i] = static_cast<u16>(static_cast<s32>(MAX_MIXERLEVEL * clamp01(r)));
    }
}

namespace {
// Coefficients are copied only for the filters the mode switches on, but the mode itself is
// written each time so that a filter can also be switched off.
void write_filters(zc_* c, s32 i) {
    const zcs_* g = c->group;
    if (!g) return;
    if (g->filter_mode & 0x20) DSP_SetIIRFilterParam(i, g->iir);
    if (g->filter_mode & 0x1F) DSP_SetFIR8FilterParam(i, g->fir);
    DSP_SetFilterMode(i, g->filter_mode);
}
}  // namespace

// Used when a note starts, since it sets current volumes too; a later call on a sounding voice
// would make its volumes jump. Without a group the delay and bus bytes are 0.
void __UpdateZcToDSPInit(zc_* c) {
    if (!c->dsp) return;
    const s32 i = c->dsp->index;
    const zcs_* g = c->group;
    DSP_SetMixerInitDelayMax(i, g ? g->delay_max : 0);
    for (s32 b = 0; b < 6; b++) DSP_SetMixerInitVolume(i, b, c->mixer[b], g ? g->bus_byte[b] : 0);
    DSP_SetPitch(i, c->dsp_pitch);
    write_filters(c, i);
    DSP_SetPauseFlag(i, c->pause);
}

void __UpdateZcToDSP(zc_* c) {
    if (!c->dsp) return;
    const s32 i = c->dsp->index;
    const zcs_* g = c->group;
    for (s32 b = 0; b < 6; b++) DSP_SetMixerVolume(i, b, c->mixer[b], g ? g->bus_byte[b] : 0);
    DSP_SetPitch(i, c->dsp_pitch);
    write_filters(c, i);
    if (g) DSP_SetDistFilter(i, static_cast<s16>(g->dist));
    DSP_SetPauseFlag(i, c->pause);
}

void UpdateZcToDSP(zc_* c) {
    __UpdateZcToDSP(c);
    if (c->dsp) DSP_FlushChannel(c->dsp->index);
}

// The line is disabled first and enabled last, with interrupts off in between, so a half-written
// setting is not used. Without settings the old ones stay, but the line is off.
s32 DFX_SetFxLine(s32 line, void* buffer, const FxLineSetting* s) {
    if (line < 0 || line >= 4) return 0;
    const BOOL level = OSDisableInterrupts();
    FxBuf_& f = FX_BUF[line];
    f.enable = 0;
    if (s) {
        f.vol_a = s->vol_a;
        f.bus_a = static_cast<s16>(s->bus_a < 12 ? SEND_TABLE[s->bus_a] : 0);
        f.vol_b = s->vol_b;
        f.bus_b = static_cast<s16>(s->bus_b < 12 ? SEND_TABLE[s->bus_b] : 0);
        f.length = static_cast<s16>(s->length);
        memcpy(f.filter, s->filter, sizeof f.filter);
    }
    f.buffer = buffer;
    // The buffer has to hold 160 bytes for each unit of length: a length of 2 clears 320 bytes.
    if (buffer && s && s->length > 0) memset(buffer, 0, static_cast<size_t>(s->length) * 160);
    f.enable = f.buffer && s ? s->enable : 0;
    OSRestoreInterrupts(level);
    return 1;
}
