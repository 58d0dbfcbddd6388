// Fuzzes the bounded SZS decoder of the game: the input with a header naming
// a size taken from its first bytes. The output block is exactly the
// capacity, so any write past it is caught.
#include <cstdint>
#include <vector>

#include "services/m_asr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const u32 capacity = 1u << 14;
    const u32 out_size = ((u32(data[0]) << 8) | data[1]) % (capacity + 64);
    std::vector<u8> s = {'Y', 'a', 'z', '0', 0, 0, static_cast<u8>(out_size >> 8), static_cast<u8>(out_size),
                         0, 0, 0, 0, 0, 0, 0, 0};
    s.insert(s.end(), data + 2, data + size);
    std::vector<u8> out(capacity);
    const s32 n = decode_szs(s.data(), static_cast<u32>(s.size()), out.data(), capacity);
    if (n != -1 && n != static_cast<s32>(out_size)) __builtin_trap();
    if (out_size > capacity && n != -1) __builtin_trap();
    return 0;
}
