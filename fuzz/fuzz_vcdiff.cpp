// Fuzzes VCDIFF decoding against a fixed 4 KiB source; the target is kept
// in memory and read back for target-sourced windows.
#include "pc_ko_codec.h"

#include <cstring>
#include <vector>

namespace {

u8 s_source[4096];
std::vector<u8> s_target;

bool read_source(void*, u64 pos, u8* buf, size_t len) {
    for (size_t i = 0; i < len; i++) buf[i] = s_source[(pos + i) % sizeof s_source];
    return true;
}
bool write_target(void*, const u8* buf, size_t len) {
    if (s_target.size() + len > (64u << 20)) return false;
    s_target.insert(s_target.end(), buf, buf + len);
    return true;
}
bool read_target(void*, u64 pos, u8* buf, size_t len) {
    if (pos > s_target.size() || len > s_target.size() - pos) return false;
    memcpy(buf, s_target.data() + pos, len);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (size_t i = 0; i < sizeof s_source; i++) s_source[i] = static_cast<u8>(i * 7);
    s_target.clear();
    u64 total = 0;
    // Windows may declare up to 256 MiB; keep the fuzzer's memory small by
    // decoding only what declares little.
    if (ko_vcdiff_target_size(data, size, &total) != 0 || total > (16u << 20)) return 0;
    KoVcdiffIo io{read_source, nullptr, write_target, read_target, nullptr, nullptr, nullptr, nullptr};
    ko_vcdiff_apply(data, size, &io);
    return 0;
}
