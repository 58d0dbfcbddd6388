// ASR encode and decode of a 0x2E000-byte town-like image (runs of zero,
// repeated records, some noise), next to zlib's deflate and inflate of the
// same bytes in the same run. Bytes per second count the uncompressed image.
#include "bench_support.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <vector>

#include "services/m_asr.h"

namespace {

using Bytes = std::vector<u8>;
// 188,416 bytes.
constexpr u32 kSize = 0x2E000;

// Built once, on the first call, and shared by all four benchmarks, so their ratios and speeds are
// for the same bytes.
const Bytes& town() {
    static const Bytes image = [] {
        Bytes b(kSize, 0);
        // A fixed seed gives the same image in every run. The product wraps at 32 bits, and the
        // shift drops the low bits, which repeat soonest in such a generator.
        u32 x = 5;
        auto next = [&x] {
            x = x * 1664525u + 1013904223u;
            return x >> 8;
        };
        Bytes record(96);
        for (auto& v : record) v = static_cast<u8>(next());
        // Villager-like records, item rows with a few kinds, scattered noise.
        for (u32 at = 0x2000; at + record.size() < 0x12000; at += 0x680) {
            // The same 96 bytes are copied 40 times, 0x680 apart, with zeros between.
            for (size_t i = 0; i < record.size(); i++) b[at + i] = record[i];
        }
        // Only even offsets are written, about one in five of them with a value from 0x20 to 0x27;
        // odd offsets stay zero.
        for (u32 at = 0x14000; at < 0x24000; at += 2) b[at] = static_cast<u8>(next() % 5 == 0 ? 0x20 + next() % 8 : 0);
        // Positions may repeat or fall on the records and rows, so at most 4,000 bytes change.
        for (int i = 0; i < 4000; i++) b[next() % kSize] = static_cast<u8>(next());
        return b;
    }();
    return image;
}

void BM_AsrEncode(benchmark::State& state) {
    Bytes out(926396);
    for (auto _ : state) {
        const s32 n = encode_asr(out.data(), static_cast<u32>(out.size()), town().data(), kSize);
        benchmark::DoNotOptimize(n);
        // Packed size over plain size, so lower is better.
        state.counters["ratio"] = double(n) / kSize;
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kSize);
}

void BM_AsrDecode(benchmark::State& state) {
    Bytes packed(926396);
    // Packed once before the loop, so that only decoding is timed.
    const s32 n = encode_asr(packed.data(), static_cast<u32>(packed.size()), town().data(), kSize);
    Bytes out(kSize);
    for (auto _ : state) benchmark::DoNotOptimize(decode_asr(packed.data(), static_cast<u32>(n), out.data(), kSize));
    state.SetBytesProcessed(int64_t(state.iterations()) * kSize);
}

void BM_ZlibDeflate(benchmark::State& state) {
    Bytes out(compressBound(kSize));
    for (auto _ : state) {
        // compress2 reads len as the room in out and writes the packed size back, so it is set
        // again for each pass.
        uLongf len = out.size();
        compress2(out.data(), &len, town().data(), kSize, Z_DEFAULT_COMPRESSION);
        state.counters["ratio"] = double(len) / kSize;
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kSize);
}

void BM_ZlibInflate(benchmark::State& state) {
    Bytes packed(compressBound(kSize));
    uLongf len = packed.size();
    compress2(packed.data(), &len, town().data(), kSize, Z_DEFAULT_COMPRESSION);
    Bytes out(kSize);
    for (auto _ : state) {
        // Also read as room and overwritten with the size produced, hence a new one each pass.
        uLongf out_len = kSize;
        benchmark::DoNotOptimize(uncompress(out.data(), &out_len, packed.data(), len));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kSize);
}

}  // namespace

BENCHMARK(BM_AsrEncode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AsrDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibDeflate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibInflate)->Unit(benchmark::kMillisecond);
PI_BENCH_MAIN();
