// A private scratch folder for the targets that read and write files of the
// working folder: made at start, entered, and removed with its files at exit.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <unistd.h>

namespace fuzz_ini {

inline char g_dir[64];

inline void remove_dir() {
    for (const char* name : {"settings.ini", "keybindings.ini", "settings.ini.tmp", "keybindings.ini.tmp"}) {
        char path[128];
        snprintf(path, sizeof path, "%s/%s", g_dir, name);
        unlink(path);
    }
    rmdir(g_dir);
}

// Enters the folder and sends the readers' log lines to /dev/null.
inline void enter_scratch_dir() {
    snprintf(g_dir, sizeof g_dir, "/tmp/fuzz_ini_XXXXXX");
    if (!mkdtemp(g_dir) || chdir(g_dir) != 0) abort();
    atexit(remove_dir);
    if (!freopen("/dev/null", "w", stdout)) abort();
}

inline void write_file(const char* name, const void* data, size_t size) {
    FILE* f = fopen(name, "wb");
    if (!f) abort();
    if (size) fwrite(data, 1, size, f);
    fclose(f);
}

}  // namespace fuzz_ini
