// The DSP voice mixer: the audio engine hands over its 64 voice parameter
// blocks and coefficient tables once, then starts each audio frame with a
// sync and renders it sub-frame by sub-frame (80 stereo samples each). Waves
// are read from ARAM (4-bit or 2-bit ADPCM blocks, 8-bit or 16-bit PCM),
// resampled by pitch with a 4-tap filter and ramped into two output buses.
#pragma once
#include <cstddef>

#include "pc_types.h"

#define PC_DSP_VOICES 64
#define PC_DSP_SUBFRAME_SAMPLES 80
#define PC_DSP_MIXER_UNITY 4096

// Wave formats of a voice block.
#define PC_DSP_FMT_ADPCM2 5   // 2-bit ADPCM, 5-byte blocks of 16 samples
#define PC_DSP_FMT_PCM8 8     // 8-bit signed PCM
#define PC_DSP_FMT_ADPCM4 9   // 4-bit ADPCM, 9-byte blocks of 16 samples
#define PC_DSP_FMT_PCM16 16   // 16-bit big-endian PCM

// Bus codes that are heard: left and right output.
#define PC_DSP_BUS_LEFT_A 0x0D00
#define PC_DSP_BUS_LEFT_B 0x0F40
#define PC_DSP_BUS_RIGHT_A 0x0D60
#define PC_DSP_BUS_RIGHT_B 0x0CA0

struct DSPMixerEntry {
    u16 bus;             // bus code
    u16 target_volume;   // volume at the end of the next sub-frame
    u16 current_volume;  // written by the mixer: target after each sub-frame
    u16 extra;
};

// One voice parameter block as the engine writes it (384 bytes, fixed layout).
struct DSPVoiceBlock {
    s16 playing;          // 0: rendered only while non-zero
    s16 ended;            // 2: set to 1 by the mixer when the wave ended
    u16 pitch;            // 4: 4.12 fixed point, 0x1000 = one sample per sample
    u16 pad6;
    s16 restart;          // 8: non-zero: reset the voice before rendering; cleared here
    u16 pad10;
    s16 pause;            // 12: decoded but not mixed while non-zero
    s16 mixer_delay_max;  // 14
    DSPMixerEntry mixer[6];  // 16
    u8 pad64[32];
    s16 state96;            // 96
    u16 pad98;
    u16 samples_per_block;  // 100
    s16 state102;           // 102
    s32 state104;           // 104
    u8 pad108[12];
    s16 state120[4];        // 120
    s16 state128[20];       // 128
    s16 state168[4];        // 168
    s16 history[16];        // 176
    u8 pad208[48];
    u16 format;             // 256
    u16 loop;               // 258
    s16 loop_hist1;         // 260
    u16 loop_hist2;         // 262
    s16 filter_mode;        // 264
    s16 stop_request;       // 266
    u32 age;                // 268
    u32 loop_start;         // 272: sample position
    u32 loop_end;           // 276: where the wave loops or, without loop, ends
    u32 aram_addr;          // 280: first byte of the wave in ARAM
    u32 end;                // 284: sample count of the wave
    s16 fir[8];             // 288
    u8 pad304[24];
    s16 iir[4];             // 328
    s16 dist_filter;        // 336
    u8 pad338[46];
};
static_assert(sizeof(DSPVoiceBlock) == 384, "voice block layout is fixed");
static_assert(offsetof(DSPVoiceBlock, mixer) == 16 && offsetof(DSPVoiceBlock, samples_per_block) == 100 &&
                  offsetof(DSPVoiceBlock, history) == 176 && offsetof(DSPVoiceBlock, format) == 256 &&
                  offsetof(DSPVoiceBlock, loop_start) == 272 && offsetof(DSPVoiceBlock, aram_addr) == 280 &&
                  offsetof(DSPVoiceBlock, fir) == 288 && offsetof(DSPVoiceBlock, iir) == 328,
              "voice block layout is fixed");

// Keeps the 64 blocks; unpacks the 128-word resampling table (64 phases of 4
// taps) and the 16-word ADPCM table (16 coefficient pairs), two s16 per word
// with the first in the upper half; resets the 64 voices.
void pc_dsp_setup_table(DSPVoiceBlock* blocks, const u32* res_table, const u32* adpcm_table);
// Starts an audio frame: zeroes subframes x 160 values of the output.
void pc_dsp_sync_frame(s32 subframes, s16* output, u16 mixer_level);
// Mixes the next 80 stereo samples into the output; nothing once the frame's
// sub-frames are done or before set-up.
void pc_dsp_render_subframe(void);

// Decodes one 16-sample ADPCM block (9 bytes for 4-bit codes, 5 for 2-bit)
// with the predictor pairs given, updating the two history values.
void dsp_afc_decode_block(const u8* block, u32 block_bytes, const s16* coefs, s16* hist1, s16* hist2, s16* out);
