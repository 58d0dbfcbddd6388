// Fuzzes both zip readers: the update walk over every entry and the
// one-entry extraction, with small caps so that sizes from the input cannot
// ask for much memory.
#include "pc_ko_codec.h"
#include "pc_update_formats.h"

#include <cstdlib>

namespace {
s32 take(void*, const char*, const u8*, size_t) { return 1; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pc_update_zip_foreach(data, size, take, nullptr, 1 << 20, 4 << 20);
    size_t n = 0;
    char name[64];
    free(ko_zip_extract(data, size, ".xdelta", &n, name, sizeof name, 1 << 20));
    free(ko_zip_extract(data, size, "", &n, nullptr, 0, 1 << 20));
    return 0;
}
