// Fuzzes the ASR decoder: the input as a stream as it is, and once more with
// a valid header in front so that the coders see every input. The output
// block is exactly the capacity, so any write past it is caught; a stream
// that decodes must give the same bytes when decoded again.
#include <cstdint>
#include <cstring>
#include <vector>

#include "services/m_asr.h"

namespace {

constexpr u32 kCapacity = 1u << 14;

void check(const std::vector<u8>& src) {
    std::vector<u8> out(kCapacity);
    const s32 n = decode_asr(src.data(), static_cast<u32>(src.size()), out.data(), kCapacity);
    if (n > static_cast<s32>(kCapacity) || n < -1) __builtin_trap();
    if (n > 0) {
        std::vector<u8> again(static_cast<size_t>(n));
        if (decode_asr(src.data(), static_cast<u32>(src.size()), again.data(), static_cast<u32>(n)) != n) {
            __builtin_trap();
        }
        if (std::memcmp(again.data(), out.data(), static_cast<size_t>(n)) != 0) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<u8> raw(data, data + size);
    check(raw);
    if (size >= 4) {
        // Header: alphabet bit and a size from the first bytes, the distance
        // stream half-way through the rest.
        const u32 rest = static_cast<u32>(size - 4);
        const u32 out_size = ((u32(data[0]) << 8) | data[1]) % kCapacity;
        const u32 dist = 12 + rest / 2;
        std::vector<u8> s = {'A', 'S', 'R', '0', static_cast<u8>(data[2] & 0x80), 0,
                             static_cast<u8>(out_size >> 8), static_cast<u8>(out_size),
                             static_cast<u8>(dist >> 24), static_cast<u8>(dist >> 16),
                             static_cast<u8>(dist >> 8), static_cast<u8>(dist)};
        s.insert(s.end(), data + 4, data + size);
        check(s);
    }
    return 0;
}
