// The sequence engine's delay lines (its reverb): stereo rings with feedback,
// a second tap, cross-feed, a send into another line and optional filters,
// and their steps in the update's command list.
#pragma once
#include "zaudio/nas_synth.h"

struct NasDelayLineSetting {
    u8 downsample;
    u16 window;  // units of 64 samples
    u16 decay;
    u16 tap_offset;  // units of 64 samples, 0 no second tap
    u16 tap_volume;
    u16 volume;
    u16 leak_right_to_left;
    u16 leak_left_to_right;
    s8 send_target;  // -1 none
    u16 send_volume;
    s16 cutoff_left;  // 0 no filter
    s16 cutoff_right;
};
extern const NasDelayLineSetting NA_HALL_DELAY;

struct NasRingSection {
    s32 count;
    s32 per_update;
    s32 start;
    s32 before;  // bytes before the wrap
    s32 after;   // bytes after it
    u16 read_pitch;
    u16 write_pitch;
    s32 adjusted;
};

struct NasDelayLine {
    u8 resample_init;
    u8 enabled;
    u8 frame_counter;
    u8 half;
    u8 downsample;
    s8 send_target;
    u16 ring_length;
    u16 send_volume;
    u16 volume;
    u16 decay;
    u16 resample_pitch;
    u16 leak_right_to_left;
    u16 leak_left_to_right;
    u16 tap_offset;  // samples
    u16 tap_volume;
    u8 effect_on;
    s8 effect_extra;
    u16 read_phase;
    u16 write_phase;
    u8 max_window;
    s32 position;
    s32 position2;
    s16* left;
    s16* right;
    u8* states[4];  // read left, read right, write left, write right
    NasRingSection sections[2][5];
    NasRingSection tap_sections[2][5];
    s16* filter_left;
    s16* filter_right;
    s16* coef_left;
    s16* coef_right;
    u8* fstate_left;
    u8* fstate_right;
    NasWaveInfo own_info;
    u32 own_loop[4];
    NasWaveRef own_sound;
};

constexpr s32 NAS_DELAY_LINES = 4;
extern NasDelayLine NA_DELAY[NAS_DELAY_LINES];
extern s32 NA_DELAY_COUNT;

void Nas_SetDelayLine(s32 line, const NasDelayLineSetting* setting, s32 create);
// Creates the spec's delay lines from its settings (the reconfiguration).
void nas_delay_create_all(void);
s32 __Nas_GetCompressBuffer(NasDelayLine* line);
void Nas_CpuFX(s32 n, s32 update, s32 line);
// The line's steps before and after its voices in an update.
NasCommand* nas_delay_head(NasCommand* p, s32 line, s32 n, s32 update);
NasCommand* nas_delay_tail(NasCommand* p, s32 line, s32 n, s32 update);
// Frame end: counters down, halves toggled.
void nas_delay_frame_end(void);
NasCommand* Nas_SaveBufferAuto(NasCommand* p, s32 dmem, s32 bytes, void* host);
