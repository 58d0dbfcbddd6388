// Fuzzes the keybindings.ini reader: the input is the file. The bindings it
// loads are saved and read back and must come out the same; every label the
// menus draw is made for each action.
#include <cstdint>
#include <cstring>

#include "fuzz_ini_dir.h"
#include "pc_keybindings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_ini::enter_scratch_dir();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 16) return 0;
    fuzz_ini::write_file("keybindings.ini", data, size);
    pc_keybindings_load();
    const PCKeybindings first = g_pc_keybindings;
    char label[64];
    for (s32 a = 0; a < PC_BIND_COUNT; a++) {
        pc_keybindings_key_label(a, label, sizeof label);
        pc_keybindings_pad_label(a, label, sizeof label);
    }

    pc_keybindings_save();
    pc_keybindings_load();
    if (std::memcmp(&first, &g_pc_keybindings, sizeof first) != 0) __builtin_trap();
    return 0;
}
