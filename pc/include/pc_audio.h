// The audio output path: SDL device, sample ring, producer thread, WAV dump.
#pragma once
#include "pc_types.h"

s32 pc_audio_dump_open(const char* path);
void pc_audio_frame(void);
s32 pc_audio_sleep(u32 milliseconds);
s32 pc_audio_get_buffer_fill(void);
void pc_audio_shutdown(void);
void pc_audio_start_producer_thread(void);
