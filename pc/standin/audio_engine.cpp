// Audio engine until it is built: the sound system never starts, so there is
// no command port to release and no audio frame to render.
#include "pc_audio_engine.h"

void pc_audio_mq_shutdown(void) {}

s32 pc_audio_process_frame(void) { return 0; }
