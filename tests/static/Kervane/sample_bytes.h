// Test support for the rippers: reproducible data that compresses in part
// (letter runs, copies from a fixed distance back, and noise), and slices of
// it.
#pragma once
#include <cstddef>
#include <vector>

#include "pc_types.h"

namespace sample_bytes {

using Bytes = std::vector<u8>;

struct Style {
    u8 first;         // letter runs cycle from this letter...
    int letters;      // ...through this many letters
    size_t distance;  // how far back a copy reaches
};

// n bytes in blocks of 64, each block picked by a seeded generator: a letter
// run, a copy from `distance` back (once there is that much), or noise.
inline Bytes make(size_t n, u32 seed, const Style& style) {
    Bytes v;
    u32 x = seed;
    while (v.size() < n) {
        x = x * 1103515245u + 12345u;
        const u32 kind = (x >> 16) % 3;
        for (int i = 0; i < 64 && v.size() < n; i++) {
            if (kind == 0) {
                v.push_back(static_cast<u8>(style.first + i % style.letters));
            } else if (kind == 1 && v.size() > style.distance) {
                v.push_back(v[v.size() - style.distance]);
            } else {
                x = x * 1103515245u + 12345u;
                v.push_back(static_cast<u8>(x >> 24));
            }
        }
    }
    return v;
}

// n bytes of v from `from`; what lies past the end of v reads as zero.
inline Bytes slice(const Bytes& v, size_t from, size_t n) {
    Bytes out(n, 0);
    for (size_t i = 0; i < n && from + i < v.size(); i++) out[i] = v[from + i];
    return out;
}

}  // namespace sample_bytes
