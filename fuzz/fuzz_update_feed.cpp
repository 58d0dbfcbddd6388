// Fuzzes the release-feed reader and the checksum list on the same bytes.
#include "pc_update_formats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    PCUpdateRelease r{};
    pc_update_pick_release(text, size, "1.8.4", "-Linux-x86_64.zip", &r);
    char sum[65];
    pc_update_find_sum(text, size, "PellavineIvra-Linux-x86_64.zip", sum);
    return 0;
}
