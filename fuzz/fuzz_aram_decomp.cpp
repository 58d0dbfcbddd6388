// Fuzzes the Yaz0 decoder that streams its source from ARAM through a small
// buffer. The input becomes a Yaz0 stream in ARAM, once bounded by its
// length and once running up to the end of ARAM. Whenever the whole-buffer
// decoder accepts the same bytes, the streaming one must give exactly the
// same output, also when it drops leading bytes; any input must stay inside
// the destination's capacity.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Kervane/ZKernel/ZKRAram.h"
#include "Kervane/ZKernel/ZKRDecomp.h"
#include "Kervane/ZKernel/ZKRExpHeap.h"
#include "sdk/ar.h"

namespace {

constexpr u32 kMaxOutput = 1u << 16;

void setUp() {
    static bool ready = false;
    if (ready) return;
    ready = true;
    ARInit(nullptr, 0);
    const u32 size = 0x100000;
    u8* block = static_cast<u8*>(std::aligned_alloc(32, size));
    const u32 obj = (sizeof(ZKRExpHeap) + 31) & ~31u;
    ZKRExpHeap* root = new (block) ZKRExpHeap(block + obj, size - obj, nullptr, false);
    root->mIsRoot = true;
    root->becomeSystemHeap();
    ZKRHeap::sCurrentHeap = nullptr;
}

void check(const std::vector<u8>& src, u32 address, u32 srcLength, u32 fileOffset) {
    std::memcpy(pc_aram_get_base() + address, src.data(), src.size());
    const u32 expanded = ZKRDecompExpandSize(src.data());
    const u32 capacity = expanded < kMaxOutput ? expanded : kMaxOutput;

    std::vector<u8> full(capacity);
    const s32 n = ZKRDecomp::decodeSZS(src.data(), static_cast<u32>(src.size()), full.data(), capacity, 0);

    const u32 room = capacity > fileOffset ? capacity - fileOffset : 0;
    std::vector<u8> out(room);
    u32 count = 0xFFFFFFFFu;
    if (ZKRDecompressFromAramToMainRam(address, out.data(), srcLength, room, fileOffset, &count) != 0) __builtin_trap();
    if (count > room) __builtin_trap();
    if (n >= 0) {
        const u32 want = static_cast<u32>(n) > fileOffset ? static_cast<u32>(n) - fileOffset : 0;
        // Nothing to compare when no byte is wanted (the buffers may be empty).
        if (count != want || (want != 0 && std::memcmp(out.data(), full.data() + fileOffset, want) != 0))
            __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setUp();
    if (size < 17 || size > 0x10000) return 0;
    // The first byte picks the bytes to drop; the rest is the stream.
    const u32 fileOffset = data[0] < 128 ? 0 : (data[0] - 127u) * 37u;
    std::vector<u8> src(data + 1, data + size);
    std::memcpy(src.data(), "Yaz0", 4);

    // Bounded by its length, away from the end of ARAM.
    check(src, 0x100000, static_cast<u32>(src.size()), fileOffset);

    // Unbounded, padded with zeros to a 32-byte unit that ends ARAM.
    src.resize((src.size() + 31) & ~size_t{31}, 0);
    check(src, PC_ARAM_SIZE - static_cast<u32>(src.size()), 0, fileOffset);
    return 0;
}
