// Fuzzes the input-script loader: the input is the script file's text.
#include "pc_input_script_internal.h"

#include <cstdio>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static char path[64];
    if (!path[0]) snprintf(path, sizeof path, "/tmp/fuzz_input_script_%d.txt", static_cast<int>(getpid()));
    FILE* f = fopen(path, "wb");
    if (!f) return 0;
    fwrite(data, 1, size, f);
    fclose(f);
    pc_input_script_reset();
    pc_input_script_load(path);
    pc_input_script_reset();
    return 0;
}
