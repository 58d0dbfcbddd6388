// Stand-in for the audio output path until it is built: no device, no
// producer; the WAV dump file is created so that a bad path fails at start.
#include "pc_audio.h"

#include <cstdio>

static FILE* s_dump = nullptr;

s32 pc_audio_dump_open(const char* path) {
    s_dump = fopen(path, "wb");
    if (!s_dump) {
        fprintf(stderr, "[AUDIO] cannot write %s\n", path);
        return 0;
    }
    return 1;
}
void pc_audio_frame(void) {}
s32 pc_audio_sleep(u32) { return 0; }
s32 pc_audio_get_buffer_fill(void) { return 0; }
void pc_audio_start_producer_thread(void) {}
void pc_audio_shutdown(void) {
    if (s_dump) fclose(s_dump);
    s_dump = nullptr;
}
