// The game frames' count kept in a file: one fixed-width line rewritten in
// place every frame, so a reader sees the whole number or a changed one.
#include "pc_frame_file.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {
int s_fd = -1;
u64 s_frames = 0;
}  // namespace

bool pc_frame_file_open(const char* path) {
    pc_frame_file_close();
    if (path == nullptr || path[0] == '\0') return true;
    s_fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    s_frames = 0;
    return s_fd >= 0;
}

void pc_frame_file_game_frame(void) {
    if (s_fd < 0) return;
    s_frames++;
    char line[32];
    const int n = snprintf(line, sizeof line, "%020llu\n", static_cast<unsigned long long>(s_frames));
    if (n > 0 && pwrite(s_fd, line, static_cast<size_t>(n), 0) != n) {
        // A full disc or a file taken away: the count stops, which a watcher
        // reads as a run that stopped; the game goes on.
        close(s_fd);
        s_fd = -1;
    }
}

void pc_frame_file_close(void) {
    if (s_fd >= 0) close(s_fd);
    s_fd = -1;
}
