// What the platform shell uses of the audio engine.
#pragma once
#include "pc_types.h"

// Releases the audio command port.
void pc_audio_mq_shutdown(void);
// Renders one audio frame when the sound system is running; 0 while it is not.
s32 pc_audio_process_frame(void);
