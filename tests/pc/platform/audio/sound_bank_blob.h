// A big-endian instrument bank or wave-system blob under construction, in
// the layouts the sound-bank conversion reads.
#pragma once
#include "pc_types.h"

#include <cstring>
#include <vector>

namespace sound_bank_test {

struct Blob {
    std::vector<u8> b;
    explicit Blob(u32 header) : b(header, 0) {}
    // Room for n more bytes at the next 4-byte boundary; its offset.
    u32 add(u32 n) {
        while (b.size() % 4) b.push_back(0);
        const u32 off = static_cast<u32>(b.size());
        b.resize(b.size() + n, 0);
        return off;
    }
    void be32(u32 off, u32 v) {
        for (int i = 0; i < 4; i++) b[off + i] = static_cast<u8>(v >> (24 - 8 * i));
    }
    void be16(u32 off, u16 v) {
        b[off] = static_cast<u8>(v >> 8);
        b[off + 1] = static_cast<u8>(v);
    }
    void bef(u32 off, f32 f) {
        u32 v;
        std::memcpy(&v, &f, 4);
        be32(off, v);
    }
    u32 size() const { return static_cast<u32>(b.size()); }
    // A field after the swap, in host order.
    u32 host32(u32 off) const {
        u32 v;
        std::memcpy(&v, &b[off], 4);
        return v;
    }
    u16 host16(u32 off) const {
        u16 v;
        std::memcpy(&v, &b[off], 2);
        return v;
    }
};

}  // namespace sound_bank_test
