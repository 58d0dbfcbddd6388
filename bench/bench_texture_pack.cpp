// HD texture packs: block decoding in bytes of RGBA8 output per second,
// beside the console's CMPR decoder and memcpy of the same output bytes;
// the index build over 4,096 entries in one zip and as loose files, beside
// walking the zip's central directory alone; XXH64 beside memcpy.
#include "bench_support.h"

#include <benchmark/benchmark.h>

#include "pc_gfx.h"
#include "pc_gx_texture.h"
#include "pc_main.h"
#include "pc_settings.h"
#include "pc_texture_pack.h"
#include "texture_pack_internal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#define XXH_INLINE_ALL
#include <xxhash.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Times the texture pack's block decoders, hash and index build, each beside a simpler job of the
// same size as a yardstick. The decoders and the output memcpy all produce one image of this side,
// so their byte rates compare directly. The index benchmarks work on a temporary pack that
// PackFolder writes and makes the working folder, since the pack is opened by relative path.
constexpr s32 kSide = 256;
// 256 * 256 texels of 4 bytes: 262,144 bytes a pass.
constexpr size_t kOut = (size_t)kSide * kSide * 4;
// Must stay below 65,535: the zip's end record holds the count in 16 bits.
constexpr s32 kEntries = 4096;

// The same seed gives the same bytes on every run, so timings that depend on the data stay
// comparable.
std::vector<u8> random_bytes(size_t n, unsigned seed) {
    std::vector<u8> v(n);
    std::mt19937 rng(seed);
    for (u8& b : v) b = (u8)rng();
    return v;
}

void BM_DecodeBlocks(benchmark::State& state) {
    const s32 format = (s32)state.range(0);
    // BC1 packs 4 x 4 texels into 8 bytes, BC3 and BC7 into 16. The 64 x 64 blocks make 32,768 or
    // 65,536 bytes of input.
    const size_t block = format == 2 ? 8 : 16;
    std::vector<u8> src = random_bytes((size_t)(kSide / 4) * (kSide / 4) * block, 1);
    // BC7 reads the mode from the lowest set bit of a block's first byte, and a zero byte is no
    // mode. Setting one bit rules that out: in block 5 a byte of 0x00 becomes 0x20, mode 5, while
    // 0x02 becomes 0x22 and stays mode 1.
    if (format == 4)  // every block a valid mode
        for (size_t i = 0; i < src.size(); i += 16) src[i] |= (u8)(1 << (i / 16 % 8));
    std::vector<u8> out(kOut);
    for (auto _ : state) {
        pc_tp_decode_blocks(src.data(), format, kSide, kSide, out.data());
        benchmark::DoNotOptimize(out.data());
        // Together with DoNotOptimize this makes the compiler treat the output as read, so it
        // cannot drop the stores of a pass.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)kOut);
    state.SetLabel(format == 2 ? "BC1" : format == 3 ? "BC3" : "BC7");
}
BENCHMARK(BM_DecodeBlocks)->Arg(2)->Arg(3)->Arg(4);

void BM_DecodeCmpr(benchmark::State& state) {
    const std::vector<u8> src = random_bytes(pc_gx_tex_tiled_size(14, kSide, kSide), 2);
    std::vector<u8> out(kOut);
    for (auto _ : state) {
        // CMPR blocks carry their own colours, so no palette is passed.
        pc_gx_tex_decode(src.data(), src.size(), kSide, kSide, 14, nullptr, out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)kOut);
}
BENCHMARK(BM_DecodeCmpr);

void BM_MemcpyOutput(benchmark::State& state) {
    const std::vector<u8> src = random_bytes(kOut, 3);
    std::vector<u8> out(kOut);
    for (auto _ : state) {
        std::memcpy(out.data(), src.data(), kOut);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)kOut);
}
BENCHMARK(BM_MemcpyOutput);

void BM_Xxh64(benchmark::State& state) {
    const std::vector<u8> src = random_bytes((size_t)state.range(0), 4);
    for (auto _ : state) benchmark::DoNotOptimize(XXH64(src.data(), src.size(), 0));
    state.SetBytesProcessed((int64_t)state.iterations() * state.range(0));
}
// 8 KiB and 1 MiB, the same sizes as BM_MemcpyHashInput, so the two can be read side by side.
BENCHMARK(BM_Xxh64)->Arg(8 << 10)->Arg(1 << 20);

void BM_MemcpyHashInput(benchmark::State& state) {
    const std::vector<u8> src = random_bytes((size_t)state.range(0), 5);
    std::vector<u8> out(src.size());
    for (auto _ : state) {
        std::memcpy(out.data(), src.data(), src.size());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed((int64_t)state.iterations() * state.range(0));
}
BENCHMARK(BM_MemcpyHashInput)->Arg(8 << 10)->Arg(1 << 20);

// --- Index ---------------------------------------------------------------------

std::string entry_name(s32 i) {
    char name[64];
    // Multiplying spreads the digits while keeping each name different. Entry 0 becomes
    // tex1_64x64_000009e3779b1000_14.dds, 34 characters, well within the buffer.
    std::snprintf(name, sizeof name, "tex1_64x64_%016llx_14.dds", (unsigned long long)(0x1000 + i) * 2654435761ull);
    return name;
}

// Zip fields are little-endian: 0x1234 is stored as 0x34, 0x12. Higher bits are dropped.
void put16(std::vector<u8>& v, u32 x) { v.push_back((u8)x), v.push_back((u8)(x >> 8)); }
void put32(std::vector<u8>& v, u32 x) { put16(v, x & 0xFFFF), put16(v, x >> 16); }

// A stored zip of kEntries small entries in nested folders.
std::vector<u8> make_zip() {
    // Local records and the central directory grow side by side in one loop; the directory is
    // appended once all the entries are written.
    std::vector<u8> zip, dir;
    for (s32 i = 0; i < kEntries; i++) {
        const std::string name = "pack/" + std::to_string(i % 16) + "/" + entry_name(i);
        // Taken before the header is written, because the directory record must point at the
        // header's first byte. Entry 0 takes 30 bytes of header, 41 of name and 4 of content, so
        // entry 1 starts at 75.
        const u32 local = (u32)zip.size();
        put32(zip, 0x04034B50), put16(zip, 20), put16(zip, 0), put16(zip, 0), put32(zip, 0), put32(zip, 0);
        put32(zip, 4), put32(zip, 4), put16(zip, (u32)name.size()), put16(zip, 0);
        zip.insert(zip.end(), name.begin(), name.end());
        // The four bytes of content that both headers give as the size.
        put32(zip, 0xDEADBEEF);
        put32(dir, 0x02014B50), put16(dir, 20), put16(dir, 20), put16(dir, 0), put16(dir, 0), put32(dir, 0);
        put32(dir, 0), put32(dir, 4), put32(dir, 4), put16(dir, (u32)name.size()), put16(dir, 0), put16(dir, 0);
        put16(dir, 0), put16(dir, 0), put32(dir, 0), put32(dir, local);
        dir.insert(dir.end(), name.begin(), name.end());
    }
    // The directory's offset for the end record, so it must be read before the directory is
    // appended.
    const u32 at = (u32)zip.size();
    zip.insert(zip.end(), dir.begin(), dir.end());
    put32(zip, 0x06054B50), put16(zip, 0), put16(zip, 0), put16(zip, kEntries), put16(zip, kEntries);
    put32(zip, (u32)dir.size()), put32(zip, at), put16(zip, 0);
    return zip;
}

// A folder of its own holding "texture_pack", removed afterwards.
struct PackFolder {
    std::string dir, old;
    explicit PackFolder(bool loose) {
        char cwd[4096], tmpl[] = "/tmp/pi_bench_texpack_XXXXXX";
        old = getcwd(cwd, sizeof cwd) ? cwd : ".";
        dir = mkdtemp(tmpl) ? tmpl : "";
        // When mkdtemp fails, dir stays empty and the destructor removes nothing.
        if (dir.empty() || chdir(dir.c_str()) != 0) return;
        mkdir("texture_pack", 0755);
        if (loose) {
            for (s32 i = 0; i < kEntries; i++) {
                const std::string sub = "texture_pack/" + std::to_string(i % 16);
                // Made again for every file; from the 17th on it already exists and the call's
                // failure is ignored.
                mkdir(sub.c_str(), 0755);
                FILE* f = std::fopen((sub + "/" + entry_name(i)).c_str(), "wb");
                // The loose files stay empty: only their names differ.
                if (f) std::fclose(f);
            }
        } else {
            const std::vector<u8> zip = make_zip();
            FILE* f = std::fopen("texture_pack/bench.zip", "wb");
            if (f) {
                std::fwrite(zip.data(), 1, zip.size(), f);
                std::fclose(f);
            }
        }
    }
    ~PackFolder() {
        // Leaves the folder before removing it. If the old folder cannot be entered, nothing is
        // removed.
        if (chdir(old.c_str()) != 0) return;
        if (!dir.empty()) std::system(("rm -rf " + dir).c_str());
    }
};

void BM_IndexBuild(benchmark::State& state) {
    const bool loose = state.range(0) != 0;
    PackFolder folder(loose);
    g_pc_deterministic = 1;  // no loader thread
    g_pc_settings.hd_textures = 1;
    g_pc_settings.preload_textures = 0;
    // The index line goes to standard output on every build.
    fflush(stdout);
    // Keeps the real standard output so it can be put back after the loop. The flush above sends
    // earlier text there before descriptor 1 changes.
    const int saved = dup(1);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    PCTexturePackInfo info{};
    for (auto _ : state) {
        pc_texture_pack_reload();
        pc_texture_pack_info(&info);
        benchmark::DoNotOptimize(info.entries);
    }
    // Shut down while the pack's files still exist: the folder is removed only when the function
    // returns.
    pc_texture_pack_shutdown();
    // What the builds left in the buffer must go to /dev/null before the descriptor is restored,
    // or it would appear among the results.
    fflush(stdout);
    dup2(saved, 1);
    close(null);
    close(saved);
    // The count from the last build, to be checked against the 4,096 entries written.
    state.counters["entries"] = info.entries;
    state.SetItemsProcessed((int64_t)state.iterations() * kEntries);
    state.SetLabel(loose ? "loose files" : "one zip");
}
BENCHMARK(BM_IndexBuild)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Does nothing for each entry, so the walk alone is timed.
void noop(void*, const char*, u64, u32, u32, u32) {}

void BM_CentralDirectoryOnly(benchmark::State& state) {
    PackFolder folder(false);
    FILE* f = std::fopen("texture_pack/bench.zip", "rb");
    // The file is opened once, outside the timing, and the same handle is walked on each pass.
    for (auto _ : state) benchmark::DoNotOptimize(pc_tp_zip_walk(f, noop, nullptr));
    if (f) std::fclose(f);
    state.SetItemsProcessed((int64_t)state.iterations() * kEntries);
}
BENCHMARK(BM_CentralDirectoryOnly)->Unit(benchmark::kMillisecond);

}  // namespace

PI_BENCH_MAIN();
