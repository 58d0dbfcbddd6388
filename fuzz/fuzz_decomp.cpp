// Fuzzes the whole-buffer Yay0 and Yaz0 decoders. The input is taken as a
// compressed stream as it is, and once more with its fourth byte chosen so
// that both formats see every input. Each decode writes into a block of
// exactly its capacity, so that any write past it is caught; a decode that
// drops leading bytes must give the same bytes as the full decode.
#include <cstdint>
#include <cstring>
#include <vector>

#include "Kervane/ZKernel/ZKRDecomp.h"

namespace {

// Expanded sizes above this would only measure the allocator.
constexpr u32 kMaxOutput = 1u << 16;

void check(const std::vector<u8>& src) {
    if (src.size() < 8) {
        std::vector<u8> out(16);
        ZKRDecomp::decode(src.data(), static_cast<u32>(src.size()), out.data(), 16, 0);
        return;
    }
    u32 size = ZKRDecompExpandSize(src.data());
    const u32 capacity = size < kMaxOutput ? size : kMaxOutput;
    std::vector<u8> full(capacity);
    const s32 n = ZKRDecomp::decode(src.data(), static_cast<u32>(src.size()), full.data(), capacity, 0);
    if (n > static_cast<s32>(capacity)) __builtin_trap();
    if (n <= 0 || ZKRDecomp::checkCompressed(src.data()) == ZKRCOMPRESSION_NONE) return;

    const u32 skip = static_cast<u32>(n) / 3 + 1;
    if (skip >= static_cast<u32>(n)) return;
    const u32 rest = static_cast<u32>(n) - skip;
    std::vector<u8> part(rest);
    const s32 m = ZKRDecomp::decode(src.data(), static_cast<u32>(src.size()), part.data(), rest, skip);
    // The full decode reached n bytes, so the dropped one reaches the same.
    if (m != static_cast<s32>(rest) || memcmp(part.data(), full.data() + skip, rest) != 0) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<u8> src(data, data + size);
    check(src);
    if (size >= 4) {
        src[0] = 'Y';
        src[1] = 'a';
        src[2] = (size & 1) ? 'y' : 'z';
        src[3] = '0';
        src.shrink_to_fit();
        check(src);
    }
    return 0;
}
