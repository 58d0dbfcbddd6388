// Samples for the synthesis tests: a sine encoded as four-bit ADPCM with a
// two-tap predictor (closed loop, so the encoder tracks what the decoder
// makes), or as eight-bit PCM, with its loop record and codebook, as the
// engine's native records hold them.
#pragma once
#include "zaudio/nas_synth.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace nas_test {

struct Sample {
    std::vector<u8> data;
    alignas(16) u8 book[8 + 2 * 16 * 2] = {};  // order 2, predictors 2
    struct {
        u32 start, end;
        s32 count;
        u32 alt_end;
        s16 state[16];
    } loop = {};
    std::vector<s16> decoded;  // what the decoder makes of data
    NasWaveInfo info = {};
    NasWaveRef ref = {};
    s16 peak = 0;  // of the decoded samples

    s16* rows() { return reinterpret_cast<s16*>(book + 8); }
};

inline s16 clamp16(s64 v) { return static_cast<s16>(v > 32767 ? 32767 : v < -32768 ? -32768 : v); }

// Codebook row of a two-tap predictor s[j] = a1 s[j-1] + a2 s[j-2] (x 2048):
// the first 8 entries are prev2's share of each sample, the last 8 prev1's.
inline void predictor_row(s16* row, f64 a1, f64 a2) {
    // h is the impulse response; prev1 reaches sample j as h[j + 1], prev2 as
    // a2 h[j].
    f64 h[10] = {1.0, a1};
    for (s32 m = 2; m < 10; m++) h[m] = a1 * h[m - 1] + a2 * h[m - 2];
    for (s32 j = 0; j < 8; j++) {
        row[j] = static_cast<s16>(std::lround(a2 * h[j] * 2048));
        row[8 + j] = static_cast<s16>(std::lround(h[j + 1] * 2048));
    }
}

// Decodes one 8-sample half exactly as the interpreter does.
inline void decode_half(const s16* row, const s32* x, s32& prev1, s32& prev2, s16* out) {
    for (s32 j = 0; j < 8; j++) {
        s64 acc = (static_cast<s64>(x[j]) << 11) + static_cast<s64>(prev1) * row[8 + j] +
                  static_cast<s64>(prev2) * row[j];
        for (s32 k = 0; k < j; k++) acc += static_cast<s64>(x[k]) * row[8 + j - k - 1];
        out[j] = clamp16(acc >> 11);
    }
    prev1 = out[7];
    prev2 = out[6];
}

// ADPCM sine of the given period and peak, frames x 16 samples, looping from
// the start forever (loop_count -1) or playing once (0).
inline void make_adpcm_sine(Sample& s, s32 period, f64 amplitude, s32 frames, s32 loop_count) {
    const s32 n = 16 * frames;
    std::vector<f64> target(static_cast<size_t>(n));
    for (s32 i = 0; i < n; i++) target[static_cast<size_t>(i)] = amplitude * std::sin(2 * M_PI * i / period);
    s32 order = 2, predictors = 2;
    std::memcpy(s.book, &order, 4);
    std::memcpy(s.book + 4, &predictors, 4);
    predictor_row(s.rows(), 0.0, 0.0);
    predictor_row(s.rows() + 16, 2 * std::cos(2 * M_PI / period), -1.0);
    s.data.assign(static_cast<size_t>(9 * frames), 0);
    s.decoded.assign(static_cast<size_t>(n), 0);
    s32 prev1 = 0, prev2 = 0;
    for (s32 f = 0; f < frames; f++) {
        f64 best_err = 1e300;
        u8 best_bytes[9] = {};
        s16 best_out[16] = {};
        s32 best_p1 = 0, best_p2 = 0;
        for (s32 pred = 0; pred < 2; pred++)
            for (s32 scale = 0; scale <= 12; scale++) {
                const s16* row = s.rows() + 16 * pred;
                s32 p1 = prev1, p2 = prev2;
                s16 out[16];
                s32 codes[16];
                for (s32 half = 0; half < 2; half++) {
                    s32 x[8];
                    for (s32 j = 0; j < 8; j++) {
                        f64 predicted = static_cast<f64>(p1) * row[8 + j] + static_cast<f64>(p2) * row[j];
                        for (s32 k = 0; k < j; k++) predicted += static_cast<f64>(x[k]) * row[8 + j - k - 1];
                        const f64 want = target[static_cast<size_t>(16 * f + 8 * half + j)] * 2048.0 - predicted;
                        // Residual x[j] contributes x[j] * 2048 to its own sample.
                        s32 code = static_cast<s32>(std::lround(want / 2048.0 / (1 << scale)));
                        code = code < -8 ? -8 : code > 7 ? 7 : code;
                        codes[8 * half + j] = code;
                        x[j] = code * (1 << scale);
                    }
                    decode_half(row, x, p1, p2, out + 8 * half);
                }
                f64 err = 0;
                for (s32 j = 0; j < 16; j++) {
                    const f64 d = out[j] - target[static_cast<size_t>(16 * f + j)];
                    err += d * d;
                }
                if (err < best_err) {
                    best_err = err;
                    best_bytes[0] = static_cast<u8>(scale << 4 | pred);
                    for (s32 b = 0; b < 8; b++)
                        best_bytes[1 + b] = static_cast<u8>((codes[2 * b] & 15) << 4 | (codes[2 * b + 1] & 15));
                    std::memcpy(best_out, out, sizeof out);
                    best_p1 = p1;
                    best_p2 = p2;
                }
            }
        std::memcpy(&s.data[static_cast<size_t>(9 * f)], best_bytes, 9);
        std::memcpy(&s.decoded[static_cast<size_t>(16 * f)], best_out, sizeof best_out);
        prev1 = best_p1;
        prev2 = best_p2;
    }
    s.loop.start = 0;
    s.loop.end = static_cast<u32>(n);
    s.loop.count = loop_count;
    s.loop.alt_end = static_cast<u32>(n);
    // At the loop start the decoder state is the frame at the start.
    for (s32 i = 0; i < 16; i++) s.loop.state[i] = s.decoded[static_cast<size_t>(i)];
    s.peak = 0;
    for (s16 v : s.decoded) s.peak = static_cast<s16>(std::max<s32>(s.peak, std::abs(static_cast<s32>(v))));
    s.info.word = static_cast<u32>(s.data.size()) | 1u << 24;  // codec 0, main memory
    s.info.data = s.data.data();
    s.info.loop = &s.loop;
    s.info.book = s.book;
    s.ref = {&s.info, 1.0f};
}

// Eight-bit PCM of the given bytes, played once.
inline void make_pcm8(Sample& s, const std::vector<u8>& bytes) {
    s.data = bytes;
    // The last frame is read whole, as from a wave bank: pad the copy.
    s.data.resize(bytes.size() + 16, 0);
    s.loop = {};
    s.loop.end = static_cast<u32>(bytes.size());
    s.info.word = static_cast<u32>(bytes.size()) | 1u << 24 | 1u << 28;  // codec 1
    s.info.data = s.data.data();
    s.info.loop = &s.loop;
    s.info.book = nullptr;
    s.ref = {&s.info, 1.0f};
}

// Starts voice v of the engine on the sample, as the voice engine would.
inline void start_voice(s32 v, NasWaveRef* sound, u16 pitch, u16 target_left, u16 target_right,
                        bool two_part = false) {
    NasVoice& voice = AM.voice_array[v];
    voice.drv = NasDrvReg{};
    voice.drv.flags = NAS_DRV_ENABLED | NAS_DRV_RESTART;
    voice.drv.routing = two_part ? NAS_ROUTE_TWO_PART : 0;
    voice.drv.pitch = pitch;
    voice.drv.target_left = target_left;
    voice.drv.target_right = target_right;
    voice.drv.sound = sound;
    voice.drv.surround = 255;
    voice.envelope.state = NAS_ENV_AT_LEVEL;  // full level from the first sample
    voice.start_offset = 0;
}

inline void start_voice(s32 v, Sample& s, u16 pitch, u16 target_left, u16 target_right, bool two_part = false) {
    start_voice(v, &s.ref, pitch, target_left, target_right, two_part);
}

// What the voice engine does with a finished voice: it stops.
inline void free_finished_voices() {
    for (s32 v = 0; v < AM.voice_count; v++)
        if (AM.voice_array[v].drv.flags & NAS_DRV_FINISHED)
            AM.voice_array[v].drv.flags = static_cast<u8>(AM.voice_array[v].drv.flags & ~NAS_DRV_ENABLED);
}

}  // namespace nas_test
