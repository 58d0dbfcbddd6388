// Where the Yay0 (SZP) and Yaz0 (SZS) decoders put expanded bytes: straight
// into memory, or through a ring of recent bytes when the first bytes of the
// expansion are dropped. Shared by the in-memory decoders and the streaming
// disc rippers.
#pragma once
#include "pc_types.h"

namespace zkr_expand {

// Back-references reach 4,096 bytes back; the ring keeps a little more.
constexpr u32 kRingSize = 4384;

// Output into memory without leading bytes dropped: back-references read
// what was written.
struct DirectSink {
    u8* dst;
    u32 written;
    u32 limit;

    bool full() const { return written >= limit; }
    void literal(u8 b) { dst[written++] = b; }
    bool copy(u32 dist, u32 n) {
        if (dist > written) return false;
        if (n > limit - written) n = limit - written;
        u8* d = dst + written;
        const u8* s = d - dist;
        // Byte by byte: a copy may run into the bytes it produces.
        for (u32 i = 0; i < n; i++) d[i] = s[i];
        written += n;
        return true;
    }
};

// Output through a ring of recent expanded bytes, dropping the first `skip`
// of them; each written byte goes to emit.
template <class Emit>
struct RingSink {
    u8* ring;  // kRingSize bytes
    u32 decoded;  // expanded bytes so far
    u32 skip;
    u32 written;
    u32 limit;
    Emit emit;

    bool full() const { return written >= limit; }
    void put(u8 b) {
        ring[decoded % kRingSize] = b;
        if (decoded >= skip) {
            emit(b);
            written++;
        }
        decoded++;
    }
    void literal(u8 b) { put(b); }
    bool copy(u32 dist, u32 n) {
        if (dist > decoded) return false;
        while (n-- && !full()) put(ring[(decoded - dist) % kRingSize]);
        return true;
    }
};

// Emits into consecutive bytes of memory.
struct MemoryEmit {
    u8* at;
    void operator()(u8 b) { *at++ = b; }
};

// The bytes written when size expanded bytes are dropped by skip and the
// output is held to maxDest.
inline u32 outputLimit(u32 size, u32 skip, u32 maxDest) {
    u32 n = size > skip ? size - skip : 0;
    return n < maxDest ? n : maxDest;
}

}  // namespace zkr_expand
