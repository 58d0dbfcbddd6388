// Fuzzes the settings.ini reader: the input is the file. What it loads is
// saved and read back, and the second load must give the same record, so a
// value the reader accepts is never written in a form it reads otherwise.
#include <cstdint>
#include <cstring>

#include "fuzz_ini_dir.h"
#include "pc_settings.h"

namespace {

PCSettings g_start;

// A text field keeps what a longer earlier value left after its end; only
// the text up to its end counts.
template <size_t N>
void clear_tail(char (&text)[N]) {
    const size_t len = strnlen(text, N);
    if (len < N) std::memset(text + len, 0, N - len);
}

// Every text field as the program reads it: up to its end.
PCSettings normalised(PCSettings s) {
    clear_tail(s.touch_layout);
    clear_tail(s.rom_dir);
    clear_tail(s.sd_card_image);
    clear_tail(s.ko_image);
    clear_tail(s.update_skip);
    clear_tail(s.update_repo);
    clear_tail(s.update_feed);
    clear_tail(s.update_key);
    clear_tail(s.mp_name);
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_ini::enter_scratch_dir();
    // No file yet: the reader writes the defaults and keeps them.
    pc_settings_load();
    g_start = g_pc_settings;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 16) return 0;
    fuzz_ini::write_file("settings.ini", data, size);
    g_pc_settings = g_start;
    pc_settings_load();
    const PCSettings first = normalised(g_pc_settings);

    pc_settings_save();
    g_pc_settings = g_start;
    pc_settings_load();
    const PCSettings second = normalised(g_pc_settings);
    if (std::memcmp(&first, &second, sizeof first) != 0) __builtin_trap();
    return 0;
}
