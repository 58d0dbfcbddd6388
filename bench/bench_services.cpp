// The port services' building blocks: raw inflate and CRC-32 next to zlib's
// on the same data in the same run (the zlib figures are the yardstick, so
// the ratio is what matters across machines), SHA-256, and VCDIFF decoding.
// Bytes per second count the output (the input for the checksums).
#include "bench_support.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstring>
#include <vector>

#include "pc_ko_codec.h"

namespace {

using Bytes = std::vector<u8>;

constexpr size_t kSize = 4u << 20;

// Texture-like data: smooth gradients with noise and repeated tiles.
Bytes sample() {
    Bytes v(kSize);
    u32 x = 1;
    for (size_t i = 0; i < kSize; i++) {
        x = x * 1103515245u + 12345u;
        const size_t tile = i % 4096;
        v[i] = static_cast<u8>(((i >> 12) % 7 == 0) ? (x >> 24) : (tile / 16 + (x >> 30)));
    }
    return v;
}

Bytes deflate_raw(const Bytes& in, int level) {
    z_stream z{};
    deflateInit2(&z, level, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    Bytes out(deflateBound(&z, in.size()));
    z.next_in = const_cast<u8*>(in.data());
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

const Bytes& data() {
    static const Bytes d = sample();
    return d;
}
const Bytes& packed() {
    static const Bytes p = deflate_raw(data(), 6);
    return p;
}

// Every case builds its input (the sample, its deflated form) before its
// timed loop: built inside it, the first iteration would time the deflate.
void BM_KoInflate(benchmark::State& state) {
    const Bytes& in = packed();
    Bytes out(data().size());
    for (auto _ : state) {
        if (!ko_inflate(in.data(), in.size(), out.data(), out.size())) state.SkipWithError("inflate failed");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * out.size()));
}
BENCHMARK(BM_KoInflate);

void BM_ZlibInflate(benchmark::State& state) {
    const Bytes& in = packed();
    Bytes out(data().size());
    for (auto _ : state) {
        z_stream z{};
        inflateInit2(&z, -15);
        z.next_in = const_cast<u8*>(in.data());
        z.avail_in = static_cast<uInt>(in.size());
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        if (inflate(&z, Z_FINISH) != Z_STREAM_END) state.SkipWithError("inflate failed");
        inflateEnd(&z);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * out.size()));
}
BENCHMARK(BM_ZlibInflate);

void BM_KoCrc32(benchmark::State& state) {
    const Bytes& in = data();
    for (auto _ : state) benchmark::DoNotOptimize(ko_crc32(0, in.data(), in.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}
BENCHMARK(BM_KoCrc32);

void BM_ZlibCrc32(benchmark::State& state) {
    const Bytes& in = data();
    for (auto _ : state) benchmark::DoNotOptimize(crc32(0, in.data(), static_cast<uInt>(in.size())));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}
BENCHMARK(BM_ZlibCrc32);

void BM_KoSha256(benchmark::State& state) {
    const Bytes& in = data();
    u8 digest[32];
    for (auto _ : state) {
        KoSha256 ctx;
        ko_sha256_init(&ctx);
        ko_sha256_update(&ctx, in.data(), in.size());
        ko_sha256_final(&ctx, digest);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}
BENCHMARK(BM_KoSha256);

// A delta as xdelta would write it for a lightly edited image: 1 MiB
// windows copying 4 KiB runs from the source with 64 new bytes between them.
void varint(Bytes* out, u64 v) {
    u8 tmp[10];
    int n = 0;
    do {
        tmp[n++] = static_cast<u8>(v & 0x7F);
        v >>= 7;
    } while (v);
    while (n--) out->push_back(static_cast<u8>(tmp[n] | (n ? 0x80 : 0)));
}

Bytes make_patch(const Bytes& source, Bytes* target) {
    Bytes patch = {0xD6, 0xC3, 0xC4, 0x00, 0x00};
    const size_t window = 1u << 20;
    for (size_t base = 0; base < source.size(); base += window) {
        Bytes data_sec, inst, addr, out;
        for (size_t at = 0; at + 4096 + 64 <= window; at += 4096 + 64) {
            inst.push_back(19);  // COPY, size follows, self mode
            varint(&inst, 4096);
            varint(&addr, at);
            out.insert(out.end(), source.begin() + static_cast<long>(base + at),
                       source.begin() + static_cast<long>(base + at + 4096));
            inst.push_back(1);  // ADD, size follows
            varint(&inst, 64);
            for (int i = 0; i < 64; i++) data_sec.push_back(static_cast<u8>(at + i));
            out.insert(out.end(), data_sec.end() - 64, data_sec.end());
        }
        Bytes enc;
        varint(&enc, out.size());
        enc.push_back(0);
        varint(&enc, data_sec.size());
        varint(&enc, inst.size());
        varint(&enc, addr.size());
        enc.insert(enc.end(), data_sec.begin(), data_sec.end());
        enc.insert(enc.end(), inst.begin(), inst.end());
        enc.insert(enc.end(), addr.begin(), addr.end());
        patch.push_back(1);  // source window
        varint(&patch, window);
        varint(&patch, base);
        varint(&patch, enc.size());
        patch.insert(patch.end(), enc.begin(), enc.end());
        target->insert(target->end(), out.begin(), out.end());
    }
    return patch;
}

struct Sink {
    const Bytes* source;
    size_t written;
};

bool read_source(void* user, u64 pos, u8* buf, size_t len) {
    const Bytes& s = *static_cast<Sink*>(user)->source;
    if (pos + len > s.size()) return false;
    memcpy(buf, s.data() + pos, len);
    return true;
}
bool write_target(void* user, const u8*, size_t len) {
    static_cast<Sink*>(user)->written += len;
    return true;
}

void BM_KoVcdiffApply(benchmark::State& state) {
    Bytes target;
    const Bytes patch = make_patch(data(), &target);
    Sink sink{&data(), 0};
    KoVcdiffIo io{read_source, &sink, write_target, nullptr, &sink, nullptr, nullptr, nullptr};
    for (auto _ : state) {
        sink.written = 0;
        if (ko_vcdiff_apply(patch.data(), patch.size(), &io) != 0 || sink.written != target.size()) {
            state.SkipWithError("apply failed");
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * target.size()));
}
BENCHMARK(BM_KoVcdiffApply);

}  // namespace

PI_BENCH_MAIN();
