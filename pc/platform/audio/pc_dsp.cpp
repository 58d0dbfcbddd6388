// Software stand-in for the console's DSP voice mixer. Each of the engine's
// 64 voice blocks names a wave in ARAM; a voice decodes it sample by sample,
// resamples it by the block's pitch through a 4-tap, 64-phase filter, and
// ramps it into the left and right buses by its mixer entries. One call
// renders one sub-frame of 80 stereo samples into the engine's output buffer.
#include "sdk/dsp.h"

#include "sdk/ar.h"

#include <cstring>

namespace {

// Playback state kept from one sub-frame to the next; voice n serves voice block n. block holds
// the last decoded ADPCM block, and hist1 and hist2 the two samples before the next one, newest
// first. After each output sample frac is back within 0..4095 and counts 4096ths of a source
// sample.
struct Voice {
    u32 pos;
    s16 hist1;
    s16 hist2;
    s16 block[16];
    s32 block_no;
    s16 taps[4];
    u32 frac;
    bool ended;
};

struct Wave {
    const u8* data;
    u32 size;  // bytes from the start of the wave to the end of ARAM
    u32 format;
    u32 block_bytes;  // ADPCM only
};

Voice dsp_voices[PC_DSP_VOICES];
DSPVoiceBlock* dsp_blocks = nullptr;
s16 dsp_res_coefs[256];
s16 dsp_afc_coefs[32];

s16* frame_out = nullptr;
s32 frame_subframes = 0;
s32 frame_next = 0;
u16 frame_level = 16384;

inline s16 clamp16(s64 v) {
    if (v > 32767) return 32767;
    if (v < -32768) return -32768;
    return static_cast<s16>(v);
}

void voice_reset(Voice& v) {
    memset(&v, 0, sizeof(v));
    // -1 matches no block number, so the first ADPCM read has to decode. With 0 here, block 0
    // would look decoded already and play as 16 zeros.
    v.block_no = -1;
}

bool find_wave(const DSPVoiceBlock& b, Wave* w) {
    const u8* base = pc_aram_get_base();
    if (!base || b.aram_addr > PC_ARAM_SIZE - 1) return false;
    w->data = base + b.aram_addr;
    w->size = PC_ARAM_SIZE - b.aram_addr;
    w->format = b.format;
    switch (b.format) {
    case PC_DSP_FMT_ADPCM4: w->block_bytes = 9; return true;
    case PC_DSP_FMT_ADPCM2: w->block_bytes = 5; return true;
    case PC_DSP_FMT_PCM8:
    case PC_DSP_FMT_PCM16: w->block_bytes = 0; return true;
    default: return false;
    }
}

bool is_adpcm(const Wave& w) { return w.block_bytes != 0; }

// Decodes ADPCM block n of the wave into the voice; false when the block does
// not lie wholly inside the data.
bool decode_block(Voice& v, const Wave& w, u32 n) {
    const u64 start = static_cast<u64>(n) * w.block_bytes;
    if (start + w.block_bytes > w.size) return false;
    // The filter history lives in the voice, so blocks must be decoded in order without gaps.
    // next_sample moves one position at a time to keep this, and a loop jump loads its own history
    // first.
    dsp_afc_decode_block(w.data + start, w.block_bytes, dsp_afc_coefs, &v.hist1, &v.hist2, v.block);
    v.block_no = static_cast<s32>(n);
    return true;
}

s16 end_voice(Voice& v) {
    v.ended = true;
    return 0;
}

// Returns the sample at pos and steps on by one. Once the voice has ended it yields zeros until
// voice_reset clears the flag.
s16 next_sample(Voice& v, const Wave& w, const DSPVoiceBlock& b) {
    if (v.ended) return 0;
    const u32 end = b.loop_end;
    // loop_end is exclusive. A loop that starts at or after it could never yield a sample, so it
    // counts as no loop.
    if (v.pos >= end) {
        if (!b.loop || b.loop_start >= end) return end_voice(v);
        v.pos = b.loop_start;
        // The jump breaks the chain of decoded blocks, so the voice block supplies the history for
        // the loop's first block. With loop_start 20, block 1 is decoded from it and play resumes
        // at that block's sample 4.
        v.hist1 = b.loop_hist1;
        v.hist2 = static_cast<s16>(b.loop_hist2);
        v.block_no = -1;
        if (is_adpcm(w) && !decode_block(v, w, v.pos / 16)) return end_voice(v);
    }
    s16 sample;
    if (is_adpcm(w)) {
        const u32 n = v.pos / 16;
        if (static_cast<s32>(n) != v.block_no && !decode_block(v, w, n)) return end_voice(v);
        sample = v.block[v.pos % 16];
    } else if (w.format == PC_DSP_FMT_PCM16) {
        // The high byte comes first. The offset is 64-bit because pos * 2 can pass 2^32.
        const u64 at = static_cast<u64>(v.pos) * 2;
        if (at + 1 >= w.size) return end_voice(v);
        sample = static_cast<s16>(w.data[at] << 8 | w.data[at + 1]);
    } else {
        if (v.pos >= w.size) return end_voice(v);
        sample = static_cast<s16>(static_cast<s8>(w.data[v.pos]) * 256);
    }
    v.pos++;
    return sample;
}

void render_voice(Voice& v, const Wave& w, const DSPVoiceBlock& b, s16* out) {
    for (int i = 0; i < PC_DSP_SUBFRAME_SAMPLES; i++) {
        // The top six of the twelve fraction bits pick the phase: frac 2048 gives phase 32,
        // coefficients 128 to 131. Tap 0 is the oldest sample.
        const s16* c = &dsp_res_coefs[((v.frac >> 6) & 63) * 4];
        const s64 acc = static_cast<s64>(c[0]) * v.taps[0] + static_cast<s64>(c[1]) * v.taps[1] +
                        static_cast<s64>(c[2]) * v.taps[2] + static_cast<s64>(c[3]) * v.taps[3];
        out[i] = clamp16(acc >> 15);
        v.frac += b.pitch;
        // A pitch of 4096 takes one source sample per output sample, 8192 takes two, and 2048
        // takes one every second time.
        while (v.frac > 4095) {
            v.frac -= 4096;
            v.taps[0] = v.taps[1];
            v.taps[1] = v.taps[2];
            v.taps[2] = v.taps[3];
            v.taps[3] = next_sample(v, w, b);
        }
    }
}

s32* bus_of(u16 code, s32* left, s32* right) {
    switch (code) {
    case PC_DSP_BUS_LEFT_A:
    case PC_DSP_BUS_LEFT_B: return left;
    case PC_DSP_BUS_RIGHT_A:
    case PC_DSP_BUS_RIGHT_B: return right;
    default: return nullptr;
    }
}

void mix_voice(DSPVoiceBlock& b, const s16* samples, s32* left, s32* right) {
    for (DSPMixerEntry& e : b.mixer) {
        // A bus that is not heard is not mixed, but its connection still
        // reaches its target like any other.
        s32* bus = bus_of(e.bus, left, right);
        const u16 cur = e.current_volume;
        // The volume moves in 65536ths over the 80 samples of a sub-frame. From 0 to 8000 the step
        // is 100 volume units, so the samples are scaled by 0, 100 and so on up to 7900.
        const s32 step = static_cast<s32>((static_cast<s64>(e.target_volume) - cur) * 65536 / 80);
        if (bus && (cur != 0 || step != 0)) {
            // The volume is the accumulator's upper half taken as signed; the
            // sum wraps like the 32-bit register it models.
            u32 acc = static_cast<u32>(cur) << 16;
            for (int i = 0; i < PC_DSP_SUBFRAME_SAMPLES; i++) {
                const s32 vol = static_cast<s16>(acc >> 16);
                bus[i] += (static_cast<s32>(samples[i]) * vol) >> 16;
                acc += static_cast<u32>(step);
            }
        }
        // The ramp stops one step short and the division drops its remainder, so the target is
        // stored outright for the next sub-frame to start from.
        e.current_volume = e.target_volume;
    }
}

}  // namespace

// A block is one header byte and 16 codes, of 4 bits in a 9-byte block and of 2 bits otherwise.
// The header's high nibble is a left shift and its low nibble picks one of 16 coefficient pairs.
void dsp_afc_decode_block(const u8* block, u32 block_bytes, const s16* coefs, s16* hist1, s16* hist2, s16* out) {
    const s32 exponent = block[0] >> 4;
    const s32 index = block[0] & 15;
    const s64 c1 = coefs[2 * index];
    const s64 c2 = coefs[2 * index + 1];
    for (int i = 0; i < 16; i++) {
        s32 code;
        if (block_bytes == 9) {
            const u32 nibble = (block[1 + i / 2] >> ((i & 1) ? 0 : 4)) & 15;
            // Shifting up and back down extends the sign: nibble 15 becomes -1, then -2048, which
            // with exponent 3 and zero history comes out as -8.
            code = (static_cast<s32>(nibble << 28) >> 28) * 2048;
        } else {
            const u32 bits = (block[1 + i / 4] >> (6 - 2 * (i & 3))) & 3;
            code = (static_cast<s32>(bits << 30) >> 30) * 8192;
        }
        const s64 v = (static_cast<s64>(code) << exponent) + *hist1 * c1 + *hist2 * c2;
        const s16 sample = clamp16(v >> 11);
        *hist2 = *hist1;
        *hist1 = sample;
        out[i] = sample;
    }
}

// Each table word packs two coefficients, high half first; a null table gives zeros. The blocks
// are kept by pointer and must stay valid while sub-frames are rendered.
void pc_dsp_setup_table(DSPVoiceBlock* blocks, const u32* res_table, const u32* adpcm_table) {
    dsp_blocks = blocks;
    for (int i = 0; i < 128; i++) {
        const u32 w = res_table ? res_table[i] : 0;
        dsp_res_coefs[2 * i] = static_cast<s16>(w >> 16);
        dsp_res_coefs[2 * i + 1] = static_cast<s16>(w & 0xFFFF);
    }
    for (int i = 0; i < 16; i++) {
        const u32 w = adpcm_table ? adpcm_table[i] : 0;
        dsp_afc_coefs[2 * i] = static_cast<s16>(w >> 16);
        dsp_afc_coefs[2 * i + 1] = static_cast<s16>(w & 0xFFFF);
    }
    for (Voice& v : dsp_voices) voice_reset(v);
}

// Opens a frame; each pc_dsp_render_subframe call then fills the next sub-frame of output, which
// must stay valid until the last one. The buffer is cleared first, so a sub-frame that is not
// rendered stays silent.
void pc_dsp_sync_frame(s32 subframes, s16* output, u16 mixer_level) {
    frame_out = output;
    frame_subframes = subframes > 0 ? subframes : 0;
    frame_level = mixer_level;
    frame_next = 0;
    if (output && frame_subframes)
        memset(output, 0, sizeof(s16) * 2 * PC_DSP_SUBFRAME_SAMPLES * static_cast<size_t>(frame_subframes));
}

void pc_dsp_render_subframe(void) {
    if (!frame_out || !dsp_blocks || frame_next >= frame_subframes) return;
    s32 left[PC_DSP_SUBFRAME_SAMPLES] = {};
    s32 right[PC_DSP_SUBFRAME_SAMPLES] = {};
    s16 samples[PC_DSP_SUBFRAME_SAMPLES];
    for (int ch = 0; ch < PC_DSP_VOICES; ch++) {
        DSPVoiceBlock& b = dsp_blocks[ch];
        if (!b.playing || b.ended) continue;
        Voice& v = dsp_voices[ch];
        if (b.restart) {
            voice_reset(v);
            b.restart = 0;
        }
        Wave w;
        if (!find_wave(b, &w)) continue;
        render_voice(v, w, b, samples);
        // The voice may have ended partway, with zeros filling the rest. This sub-frame can still
        // be mixed; the flag makes later ones skip the voice.
        if (v.ended) b.ended = 1;
        if (!b.pause) mix_voice(b, samples, left, right);
    }
    s16* out = frame_out + static_cast<size_t>(frame_next) * 2 * PC_DSP_SUBFRAME_SAMPLES;
    for (int i = 0; i < PC_DSP_SUBFRAME_SAMPLES; i++) {
        // A level of 4096 leaves the bus as it is; the initial 16384 makes 1000 into 4000.
        // Clamping waits until all voices are summed, so a low level can still bring a loud sum
        // into range.
        out[2 * i] = clamp16((static_cast<s64>(left[i]) * frame_level) >> 12);
        out[2 * i + 1] = clamp16((static_cast<s64>(right[i]) * frame_level) >> 12);
    }
    frame_next++;
}
