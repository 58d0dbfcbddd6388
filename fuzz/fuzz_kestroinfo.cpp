// The ROM info tag walker and its passes over an arbitrary tag list: no tag
// is read past the list and no block is written outside its buffer.
#include <cstdint>
#include <cstring>
#include <vector>

#include "Ruvex/ruvex/kestroinfo.h"

namespace {
std::vector<u8> image(4096);

// A "ROM" tag's entry n is an image of n x 16 bytes (entry 0 is none), so the
// blocks after it meet images of every size.
u8* reload(u32 index, u32* size) {
    if (index == 0) return nullptr;
    *size = index * 16 < image.size() ? index * 16 : (u32)image.size();
    return image.data();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::vector<u8> bbram(KESTRO_BBRAM), wram(KESTRO_WRAM), record(1632);
    std::vector<u8> list(data, data + size);  // exactly the input's bytes
    kestroinfo_init();
    kestroinfo_targets = {bbram.data(), wram.data(), KESTRO_RECORD_DATA, reload};
    kestroinfo_tags_use(list.data(), (u32)list.size());
    kestroinfo_data_set(image.data(), (u32)image.size());
    tcs_bad = ics_bad = 0;
    u32 largest = 0;
    kestroinfo_tag_process1(nullptr, 0, &largest);
    kestroinfo_tag_process1(record.data(), 1, nullptr);
    std::vector<u8> flags(kestroinfo_get_highscore_num() + 1);
    highscore_setup_flags(flags.data());
    kestroinfo_tag_process2();
    for (int f = 0; f < 3; f++) kestroinfo_update_highscore(record.data(), f == 2);
    kestroinfo_tag_process3(record.data());
    highscore_setup_flags(nullptr);
    return 0;
}
