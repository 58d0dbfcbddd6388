// Inner seams of the audio output path, for its tests.
#pragma once
#include "pc_types.h"

// The SDL device callback: drains the ring into the request, zeros after it.
void pc_audio_callback(void* userdata, u8* stream, int len);
// Replaces the engine's audio frame renderer (null: the engine's own).
void pc_audio_set_render(s32 (*render)(void));
// Counters of the ring (free-running) and of values taken so far.
u32 pc_audio_ring_write_pos(void);
u32 pc_audio_ring_read_pos(void);
void pc_audio_ring_set_positions(u32 write_pos, u32 read_pos);
const s16* pc_audio_ring_values(void);
u32 pc_audio_produced(void);
// Sets the count of values taken (it wraps at 2^32 like the real one).
void pc_audio_set_produced(u32 values);
// 1 while the frame hub drives the audio frames.
s32 pc_audio_frame_driven(void);
// 1 while an audio device (real or dummy) is open.
s32 pc_audio_device_open(void);
// 1 while the producer thread runs.
s32 pc_audio_producer_running(void);
