// The audio output path: SDL device, sample ring, producer thread, WAV dump.
// The audio engine hands each finished buffer to AIInitDMA (sdk/ai.h); this
// side scales it by the master volume into a ring of 32,768 s16 values that
// the SDL callback drains at 32 kHz stereo, and drives the engine: a producer
// thread renders while the ring runs low, or, in deterministic runs and when
// no audio device could be opened, the frame hub renders the audio of each
// video frame.
#pragma once
#include "pc_types.h"

#define PC_AUDIO_RATE 32000
#define PC_AUDIO_RING_VALUES 32768

// Starts the WAV dump; 0 when the file can't be created.
s32 pc_audio_dump_open(const char* path);
// Frame-driven mode: renders the audio of one video frame; otherwise nothing.
void pc_audio_frame(void);
// Frame-driven mode: runs milliseconds x 60 / 1000 audio frames and returns
// 1; otherwise 0 (the caller sleeps for real).
s32 pc_audio_sleep(u32 milliseconds);
// Values in the ring (write - read).
s32 pc_audio_get_buffer_fill(void);
// Stops the producer, closes the device, finishes the WAV dump.
void pc_audio_shutdown(void);
// Deterministic mode, or no audio device: frame-driven audio, no thread.
// Otherwise starts the "AudioProducer" thread once.
void pc_audio_start_producer_thread(void);
