// Yaz0 (SZS) and Yay0 (SZP) decode throughput, next to zlib's inflate of the
// same data in the same run: the inflate figure is the yardstick, so the
// ratio is what matters across machines. Bytes per second count the output.
//
// The data is 1 MiB of game-like bytes (repeated records, runs, some noise),
// compressed here by a small greedy encoder (one candidate per position).
#include "bench_support.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstring>
#include <vector>

#include "Kervane/ZKernel/ZKRDecomp.h"

namespace {

using Bytes = std::vector<u8>;

// Builds one fixed mebibyte of mixed data, packs it three ways before any timing starts, and times
// only the unpacking. Both game encoders share one parse: matches walks the input and hands
// literals and back references to callbacks, which differ only in how they lay out flags, links
// and lengths. decodeBench proves that a packed buffer decodes back to data() before its timed
// loop runs. The zlib benchmark packs and unpacks the same bytes, so the throughput figures
// compare directly.
constexpr size_t kSize = 1u << 20;

Bytes sample() {
    Bytes v;
    v.reserve(kSize);
    // The fixed seed makes the sample identical in every run, so speeds and ratios stay comparable
    // between builds.
    u32 x = 1;
    while (v.size() < kSize) {
        x = x * 1103515245u + 12345u;
        const u32 kind = (x >> 16) % 4;
        for (u32 i = 0; i < 48 && v.size() < kSize; i++) {
            if (kind == 0) {
                v.push_back(static_cast<u8>(i * 3));
            } else if (kind == 1) {
                v.push_back(0);
            } else if (kind == 2 && v.size() > 2048) {
                // Copies from 2048 bytes back, inside the encoders' 4096-byte reach, so repeats
                // can become references. Until 2049 bytes exist, this kind falls through to the
                // noise branch.
                v.push_back(v[v.size() - 2048]);
            } else {
                x = x * 1103515245u + 12345u;
                v.push_back(static_cast<u8>(x >> 24));
            }
        }
    }
    return v;
}

// Greedy matches: the last position with the same three bytes, if within
// reach. Calls emit(literal byte) or emit_ref(distance, length).
template <class Lit, class Ref>
void matches(const Bytes& d, Lit literal, Ref reference) {
    // Holds the latest position per hash, or -1. Only positions where a token starts are entered;
    // bytes covered by a match are skipped, which keeps the search cheap but misses some matches.
    std::vector<s64> last(1 << 16, -1);
    size_t pos = 0;
    while (pos < d.size()) {
        size_t len = 0, dist = 0;
        if (pos + 3 <= d.size()) {
            // Different triples can share a hash: 01 00 00 and 00 10 00 both give 0x100. The byte
            // comparison below therefore decides, and a false candidate ends with a length under 3
            // and becomes a literal.
            const u32 h = (d[pos] << 8 ^ d[pos + 1] << 4 ^ d[pos + 2]) & 0xFFFF;
            const s64 cand = last[h];
            last[h] = static_cast<s64>(pos);
            if (cand >= 0 && pos - static_cast<size_t>(cand) <= 0x1000) {
                // 273 is the longest length the formats can hold here, 255 in the extra byte plus
                // 18. The source may overlap the bytes being matched: in a run of zeros, distance
                // 1 can cover the whole run.
                const size_t limit = std::min<size_t>(273, d.size() - pos);
                while (len < limit && d[static_cast<size_t>(cand) + len] == d[pos + len]) len++;
                dist = pos - static_cast<size_t>(cand);
            }
        }
        if (len >= 3) {
            reference(static_cast<u32>(dist), static_cast<u32>(len));
            pos += len;
        } else {
            literal(d[pos]);
            pos++;
        }
    }
}

// Stores x big-endian over four bytes that must already exist; it never grows the vector.
void put32(Bytes& v, size_t at, u32 x) {
    v[at] = static_cast<u8>(x >> 24);
    v[at + 1] = static_cast<u8>(x >> 16);
    v[at + 2] = static_cast<u8>(x >> 8);
    v[at + 3] = static_cast<u8>(x);
}

Bytes encodeYaz0(const Bytes& d) {
    Bytes out = {'Y', 'a', 'z', '0', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    put32(out, 4, static_cast<u32>(d.size()));
    size_t flagAt = 0;
    // Starting at 8 makes the first token open a flag byte. Each flag byte covers eight tokens,
    // highest bit first, with 1 for a literal.
    int bit = 8;
    auto next = [&](bool literal) {
        if (bit == 8) {
            // Kept as an index because out may reallocate before the group's later bits are set.
            // For the same reason next must run before the token's own bytes are pushed: the flag
            // byte has to precede them.
            flagAt = out.size();
            out.push_back(0);
            bit = 0;
        }
        if (literal) out[flagAt] |= static_cast<u8>(0x80 >> bit);
        bit++;
    };
    matches(
        d,
        [&](u8 b) {
            next(true);
            out.push_back(b);
        },
        [&](u32 dist, u32 len) {
            next(false);
            // Distance 1 to 4096 is stored as 0 to 4095, so it fits 12 bits and leaves the top
            // nibble for the length. Distance 0x234 with length 5 gives 32 33; with length 20 it
            // gives 02 33 02, where the zero nibble announces the third byte.
            const u32 dd = dist - 1;
            if (len >= 18) {
                out.insert(out.end(), {static_cast<u8>(dd >> 8), static_cast<u8>(dd), static_cast<u8>(len - 18)});
            } else {
                out.insert(out.end(), {static_cast<u8>((len - 2) << 4 | dd >> 8), static_cast<u8>(dd)});
            }
        });
    return out;
}

Bytes encodeYay0(const Bytes& d) {
    std::vector<u32> flags;
    Bytes links, chunks;
    u32 count = 0;
    auto next = [&](bool literal) {
        if (count % 32 == 0) flags.push_back(0);
        if (literal) flags.back() |= 0x80000000u >> (count % 32);
        count++;
    };
    matches(
        d,
        [&](u8 b) {
            next(true);
            chunks.push_back(b);
        },
        [&](u32 dist, u32 len) {
            next(false);
            const u32 dd = dist - 1;
            // The same packing as a 16-bit link: distance 0x234 with length 5 gives 0x3233. A long
            // match leaves the top nibble zero, and its length byte joins the literals in chunks,
            // in token order.
            const u32 link = len >= 18 ? dd : ((len - 2) << 12 | dd);
            links.push_back(static_cast<u8>(link >> 8));
            links.push_back(static_cast<u8>(link));
            if (len >= 18) chunks.push_back(static_cast<u8>(len - 18));
        });
    Bytes out(16 + 4 * flags.size());
    memcpy(out.data(), "Yay0", 4);
    put32(out, 4, static_cast<u32>(d.size()));
    // out still ends after the flag words here, so its size is where the links will begin. With 33
    // tokens there are two flag words and the links start at 24; these offsets must be written
    // before the inserts below.
    put32(out, 8, static_cast<u32>(out.size()));
    put32(out, 12, static_cast<u32>(out.size() + links.size()));
    for (size_t i = 0; i < flags.size(); i++) put32(out, 16 + 4 * i, flags[i]);
    out.insert(out.end(), links.begin(), links.end());
    out.insert(out.end(), chunks.begin(), chunks.end());
    return out;
}

const Bytes& data() {
    static const Bytes d = sample();
    return d;
}

void decodeBench(benchmark::State& state, const Bytes& packed) {
    Bytes out(kSize);
    // Checks the encoder and the decoder together, outside the timed loop, so a wrong result
    // reports an error instead of a speed.
    if (ZKRDecomp::decode(packed.data(), static_cast<u32>(packed.size()), out.data(), kSize, 0) !=
            static_cast<s32>(kSize) ||
        out != data()) {
        state.SkipWithError("round trip failed");
        return;
    }
    for (auto _ : state) {
        ZKRDecomp::decode(packed.data(), static_cast<u32>(packed.size()), out.data(), kSize, 0);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kSize));
    // Packed size over unpacked size, so smaller means better compression.
    state.counters["ratio"] = static_cast<double>(packed.size()) / static_cast<double>(kSize);
}

void BM_Yaz0Decode(benchmark::State& state) { decodeBench(state, encodeYaz0(data())); }

void BM_Yay0Decode(benchmark::State& state) { decodeBench(state, encodeYay0(data())); }

void BM_ZlibInflate(benchmark::State& state) {
    uLongf packedSize = compressBound(kSize);
    Bytes packed(packedSize);
    compress2(packed.data(), &packedSize, data().data(), kSize, 6);
    // compress2 has replaced the upper bound in packedSize with the real length; trimming to it
    // gives uncompress the exact stream and keeps the ratio true.
    packed.resize(packedSize);
    Bytes out(kSize);
    for (auto _ : state) {
        // Reset on each pass because uncompress reads it as the room available and overwrites it
        // with the size produced.
        uLongf outSize = kSize;
        uncompress(out.data(), &outSize, packed.data(), static_cast<uLong>(packed.size()));
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kSize));
    state.counters["ratio"] = static_cast<double>(packed.size()) / static_cast<double>(kSize);
}

BENCHMARK(BM_Yaz0Decode);
BENCHMARK(BM_Yay0Decode);
BENCHMARK(BM_ZlibInflate);

}  // namespace

PI_BENCH_MAIN();
