// Per-voice envelope, pitch sweep and vibrato, stepped once per sequence tick.
#include "zaudio/nas_voice.h"

#include <cmath>

// Advances a voice's envelope, pitch sweep and vibrato by one step per call and hands back a level
// or a pitch multiplier. Nas_EnvProcess walks a point list held by pointer, while
// Nas_ChannelModulation refreshes the sweep and vibrato factors stored in the voice. The sweep
// reads its curve from PCENTTABLE and the vibrato its wave from wm_sin, both filled during static
// initialization. The init functions come first, because they set the pointers and counters the
// steps rely on.
f32 PCENTTABLE[256];
s16 wm_sin[128];

namespace {
const bool kTablesMade = [] {
    for (s32 i = 0; i < 128; i++) {
        // The upper half runs from 2^0 = 1.0 at index 128 to 2^1 = 2.0 at 255, the lower half from
        // just under 0.5 to just under 1.0.
        PCENTTABLE[128 + i] = static_cast<f32>(std::exp2(i / 127.0));
        PCENTTABLE[i] = static_cast<f32>(std::exp2((i - 128) / 127.0));
        wm_sin[i] = static_cast<s16>(std::lround(32767.0 * std::sin(2 * M_PI * (i < 64 ? i : 2 * i) / 64.0)));
    }
    return true;
}();

u8 state_of(const NasEnvelope* e) { return e->state >> 4; }
// Replaces the high nibble only, so flags kept in the low nibble survive a state change.
void set_state(NasEnvelope* e, u8 state) { e->state = static_cast<u8>(state << 4 | (e->state & 0x0F)); }
}  // namespace

void Nas_EnvInit(NasEnvelope* envelope, NasEnvPoint* points) {
    *envelope = NasEnvelope{};
    envelope->points = points;
}

f32 Nas_EnvProcess(NasEnvelope* e) {
    // Steps fall through in order: initial -> start -> read -> ramp.
    switch (state_of(e)) {
    // Returns ahead of the trigger checks below, so a trigger does not revive a disabled envelope.
    case NAS_ENV_DISABLED: return 0.0f;
    case NAS_ENV_INITIAL:
        if (e->state & NAS_ENV_HANG_AT_START) {
            set_state(e, NAS_ENV_HANG);
            break;
        }
        [[fallthrough]];
    case NAS_ENV_START:
        e->point = 0;
        set_state(e, NAS_ENV_READ);
        [[fallthrough]];
    case NAS_ENV_READ: {
        bool ramp = false;
        // A jump list that loops on itself would never leave: bound the reads.
        for (s32 reads = 0; reads < 256 && !ramp && state_of(e) == NAS_ENV_READ; reads++) {
            if (!e->points) {
                set_state(e, NAS_ENV_DISABLED);
                break;
            }
            const NasEnvPoint& p = e->points[e->point];
            switch (p.delay) {
            // The level stays as it is, so this call still returns it and the next one returns 0.
            case 0: set_state(e, NAS_ENV_DISABLED); break;
            case -1: set_state(e, NAS_ENV_HANG); break;
            case -2: e->point = static_cast<u8>(p.level); break;
            // Leaves the read loop; the list starts over on the next call.
            case -3: set_state(e, NAS_ENV_INITIAL); break;
            case -4:
                e->start_level = p.level / 32767.0f;
                e->state |= NAS_ENV_AT_LEVEL;
                e->point++;
                break;
            default: {
                // With 4 updates per frame a delay of 10 gives 10 steps. The minimum of 1 keeps
                // the step division below from dividing by zero.
                const f32 scale = AM.updates_per_frame / 4.0f;
                s32 counter = static_cast<s32>(p.delay * scale);
                e->counter = static_cast<s16>(counter < 1 ? 1 : counter);
                const f32 t = p.level / 32767.0f;
                // Squaring bends the point's level: 16384 is about 0.5 and aims at 0.25, which
                // from level 0 in 10 steps adds 0.025 per call.
                e->target = t * t;
                e->step = (e->target - e->level) / e->counter;
                set_state(e, NAS_ENV_RAMP);
                e->point++;
                ramp = true;
                break;
            }
            }
        }
        if (state_of(e) == NAS_ENV_READ) set_state(e, NAS_ENV_HANG);
        if (!ramp) break;
        [[fallthrough]];
    }
    case NAS_ENV_RAMP:
        e->level += e->step;
        if (--e->counter < 1) set_state(e, NAS_ENV_READ);
        break;
    case NAS_ENV_HANG: break;
    case NAS_ENV_DECAY:
    case NAS_ENV_RELEASE:
        e->level -= e->release_rate;
        // Decay with a nonzero sustain stops at that level, holds it for 128 calls and then
        // releases; otherwise the level falls until the envelope is disabled.
        if (state_of(e) == NAS_ENV_DECAY && e->sustain != 0.0f) {
            if (e->level < e->sustain) {
                e->level = e->sustain;
                e->counter = 128;
                set_state(e, NAS_ENV_SUSTAIN);
            }
        } else if (e->level < 0.00001f) {
            e->level = 0.0f;
            set_state(e, NAS_ENV_DISABLED);
        }
        break;
    case NAS_ENV_SUSTAIN:
        if (--e->counter == 0) set_state(e, NAS_ENV_RELEASE);
        break;
    default: break;
    }
    // Triggers are taken after the step, so the new state first moves the level on the next call.
    // Release is tested last and wins when both are set.
    if (e->state & NAS_ENV_DECAY_TRIGGER) {
        set_state(e, NAS_ENV_DECAY);
        e->state &= static_cast<u8>(~NAS_ENV_DECAY_TRIGGER);
    }
    if (e->state & NAS_ENV_RELEASE_TRIGGER) {
        set_state(e, NAS_ENV_RELEASE);
        e->state &= static_cast<u8>(~NAS_ENV_RELEASE_TRIGGER);
    }
    return e->level < 0.0f ? 0.0f : e->level > 1.0f ? 1.0f : e->level;
}

// ---------------------------------------------------------------- sweep

f32 Nas_SweepCalculator(NasSweep* sweep) {
    sweep->position = static_cast<u16>(sweep->position + sweep->rate);
    s32 index = sweep->position >> 8;
    // The cap keeps the index inside the table's upper half. At position 0x4000 the index is 64
    // and the entry about 1.418, so an extent of 0.5 returns about 1.209.
    if (sweep->position >= 0x7F00) {
        index = 127;
        sweep->active = 0;
    }
    return 1.0f + sweep->extent * (PCENTTABLE[128 + index] - 1.0f);
}

void Nas_SweepInit(NasVoice* voice, const NasSweep* from) {
    voice->sweep_factor = 1.0f;
    voice->sweep = from ? *from : NasSweep{};
}

// ---------------------------------------------------------------- vibrato

void Nas_ChannelModInit(NasVoice* voice, const NasVibratoSettings* settings) {
    static const NasVibratoSettings none = {};
    NasVibrato& v = voice->vibrato;
    v = NasVibrato{};
    v.active = 1;
    v.wave = wm_sin;
    // The settings are kept by pointer and read again on each step, so they must outlive their use
    // here. Null selects all-zero settings, whose zero depth gives a factor of 1.0.
    v.settings = settings ? settings : &none;
    const NasVibratoSettings& s = *v.settings;
    v.depth_counter = s.depth_time;
    v.depth = s.depth_time ? s.depth_start : s.depth_target;
    v.rate_counter = s.rate_time;
    v.rate = s.rate_time ? s.rate_start : s.rate_target;
    v.delay_counter = static_cast<s16>(s.delay);
    voice->vibrato_factor = 1.0f;
}

s16 Nas_ModTableRead(NasVibrato* vibrato) { return vibrato->wave[(vibrato->phase >> 10) & 63]; }

namespace {
// Moves value toward target over counter ticks; a finished counter reloads
// from time when the target moved.
void approach(f32& value, s16& counter, u16 target, s16 time) {
    if (counter == 1) {
        value = target;
        counter--;
    } else if (counter > 1) {
        // Dividing the remaining distance by the remaining ticks gives equal steps: 0 to 100 over
        // 4 ticks goes 25, 50, 75, and the last tick lands exactly on 100.
        value += (target - value) / counter;
        counter--;
    } else if (static_cast<s32>(value) != target) {
        counter = time;
        if (time == 0) value = target;
    }
}
}  // namespace

f32 Nas_Modulator(NasVibrato* v) {
    if (v->delay_counter) {
        v->delay_counter--;
        return 1.0f;
    }
    const NasVibratoSettings& s = *v->settings;
    approach(v->depth, v->depth_counter, s.depth_target, s.depth_time);
    approach(v->rate, v->rate_counter, s.rate_target, s.rate_time);
    if (v->depth == 0.0f) return 1.0f;
    // A full wave is 65536 phase units, so a rate of 1024 moves one table entry per call.
    v->phase += static_cast<u32>(static_cast<s32>(v->rate));
    const f32 w = Nas_ModTableRead(v);
    const f32 e = 1.0f + v->depth / 4096.0f;
    // The wave blends between 1/e and e before the reciprocal. A depth of 4096 makes e = 2, so the
    // factor swings between about 2 and 0.5, and is 0.8 where the wave is 0.
    return 1.0f / ((w + 32768.0f) * (e - 1.0f / e) / 65536.0f + 1.0f / e);
}

void Nas_ChannelModulation(NasVoice* voice) {
    // An inactive modulator keeps its last factor, so a finished sweep holds its final pitch.
    if (voice->sweep.active) voice->sweep_factor = Nas_SweepCalculator(&voice->sweep);
    if (voice->vibrato.active) voice->vibrato_factor = Nas_Modulator(&voice->vibrato);
}
