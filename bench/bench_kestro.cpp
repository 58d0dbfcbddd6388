// Speed of the 8-bit console core: emulated frames per second of a headless
// run on one core, also reported as a multiple of the console's real rate
// (60.0988 frames per second), one figure per kind of cartridge:
//  - a generated PMX3 cartridge that keeps everything busy: rendering with
//    sprites, a sprite DMA and a bank switch per frame, the scanline IRQ every
//    16 lines with its own bank switch, a pulse channel sounding and a main
//    loop of memory arithmetic;
//  - a generated cartridge shaped like a game: a main loop that waits for the
//    frame interrupt, then reads the pad and moves 64 sprites, while the
//    interrupt copies them and sets the scroll;
//  - the public test ROMs: one of them (instruction test, basics) on its own,
//    and the median over all of them.
// The test ROMs are looked for in $PI_TESTROMS_DIR, then beside the source
// tree; without them those cases are skipped with the reason.
//  - a board-5 cartridge rendering with both of its pulses and its PCM
//    channel sounding, and a board-85 cartridge with all six FM channels
//    keyed, beside the board-4 figure of the same run; and the time one
//    board-85 load spends building its synthesis tables.
//  - the game-like cartridge through the port's bridge: the emulated frame,
//    the sound resampled into the mix ring and drained as the audio thread
//    would, and the picture uploaded (114,688 bytes) and drawn through a
//    back end that only records; its frame time beside the core-alone
//    figure above shows what the bridge adds. About 1.2 ms a frame at most
//    lets 10x fast-forward fit in one game frame.
#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "apu.h"
#include "expansion.h"
#include "asm_cart.h"
#include "kestro_test_util.h"
#include "cpu.h"
#include "input.h"
#include "mapper.h"
#include "mem.h"
#include "ppu.h"
#include "pc_gfx.h"
#include "pc_gfx_backend.h"
#include "pc_platform.h"
#include "pc_settings.h"
#include "pc_tarvik.h"

#include "kestro_log.h"

namespace {

constexpr double kConsoleFps = 60.0988;

using kestro_test::Asm;
using kestro_test::busyCartridge;
using kestro_test::cartridgeImage;
using kestro_test::powerOnStart;

// Cartridge image: 16-byte header, 32 KB PRG-ROM, 8 KB CHR-ROM, board 0.
std::vector<uint8_t> gameLikeCartridge() {
    Asm a(0xC000);
    powerOnStart(a);
    // Sprites at spread positions.
    a.b({0xA2, 0x00});
    a.label("init");
    a.b({0x8A});
    a.abs(0x9D, 0x0200);
    a.b({0xE8});
    a.branch(0xD0, "init");
    a.lda(0x80);
    a.sta(0x2000);  // NMI on
    a.lda(0x1E);
    a.sta(0x2001);  // show background and sprites
    a.label("main");
    // Wait for the frame interrupt, as games do between frames.
    a.b({0xA5, 0x21});  // LDA $21
    a.label("wait");
    a.b({0xC5, 0x21});  // CMP $21
    a.branch(0xF0, "wait");
    // Read the pad: strobe, then eight reads folded into $22.
    a.lda(1);
    a.sta(0x4016);
    a.lda(0);
    a.sta(0x4016);
    a.b({0xA0, 0x08});  // LDY #8
    a.label("pad");
    a.abs(0xAD, 0x4016);
    a.b({0x4A, 0x26, 0x22, 0x88});  // LSR ROL $22 DEY
    a.branch(0xD0, "pad");
    // Move every sprite: y += 1, x += pad bits + index.
    a.b({0xA2, 0x00});
    a.label("move");
    a.abs(0xFE, 0x0200);  // INC $0200,X
    a.abs(0xBD, 0x0203);  // LDA $0203,X
    a.b({0x18, 0x65, 0x22});  // CLC ADC $22
    a.b({0x69, 0x01});        // ADC #1
    a.abs(0x9D, 0x0203);  // STA $0203,X
    a.b({0xE8, 0xE8, 0xE8, 0xE8});  // INX x4
    a.branch(0xD0, "move");
    a.jmp("main");

    a.label("nmi");
    a.b({0x48, 0xE6, 0x21});  // PHA INC $21
    a.lda(0x02);
    a.sta(0x4014);
    a.b({0xA5, 0x21});
    a.sta(0x2005);
    a.sta(0x2005);
    a.b({0x68, 0x40});
    a.label("irq");
    a.b({0x40});
    if (!a.link()) return {};
    return cartridgeImage(a, 8, 0x01, 0x00, [](uint32_t i) { return (uint8_t)(i * 91 ^ (i >> 3)); });
}

// The folder of the public test ROMs, or "" when none is found.
std::string testRomsDir() {
    for (const char* dir : {static_cast<const char*>(std::getenv("PI_TESTROMS_DIR")), PI_TESTROMS_DIR}) {
        if (dir && *dir && std::filesystem::is_directory(dir)) return dir;
    }
    return "";
}

// The core's set-up lines would fill the figures' output.
const bool kQuiet = (kestro_verbose = false, true);

const char* kNoRoms = "no test ROMs: set PI_TESTROMS_DIR to their folder";

// busy: the cartridge must show that its interrupts run, so that a broken
// core cannot pass for a fast one by idling.
// After the power-on frames, `not_running` (when given) names what the
// cartridge should be doing and is not; the run is then skipped with it.
void runFrames(benchmark::State& state, std::vector<uint8_t> image, const char* (*not_running)() = nullptr) {
    kestro_test::Machine console;
    if (image.empty() || !console.load(image)) {
        state.SkipWithError("cartridge did not load");
        return;
    }
    for (int i = 0; i < 10; i++) console.frame();  // past power-on set-up
    if (const char* why = not_running ? not_running() : nullptr) {
        state.SkipWithError(why);
        return;
    }
    int64_t frames = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (!console.frame()) {
            state.SkipWithError("frame did not finish");
            break;
        }
        frames++;
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    benchmark::DoNotOptimize(textureImage[0]);
    if (seconds > 0) {
        state.counters["fps"] = frames / seconds;
        state.counters["x_realtime"] = frames / seconds / kConsoleFps;
    }
}

void BM_KestroFrameBusyPmx3(benchmark::State& state) {
    runFrames(state, busyCartridge(), [] {
        const bool running = Main_Mem[0x21] >= 5 && Main_Mem[0x20] >= 14 * (Main_Mem[0x21] - 1) && (ppu.PPUMASK & 0x18);
        return running ? nullptr : "the busy cartridge is not running its frame and line interrupts";
    });
}

void BM_KestroFrameGameLoop(benchmark::State& state) {
    // The loop must be waiting for and seeing its frame interrupts.
    runFrames(state, gameLikeCartridge(), [] {
        return Main_Mem[0x21] >= 5 ? nullptr : "the game-like cartridge is not running its frame interrupt";
    });
}

void BM_KestroFrameInstrTest(benchmark::State& state) {
    const std::string dir = testRomsDir();
    if (dir.empty()) {
        pi_bench::skip(state, kNoRoms);
        return;
    }
    runFrames(state, kestro_test::readFile(dir + "/instr_test-v5/rom_singles/01-basics.nes"));
}

// Every test ROM runs 30 frames (after 10 to settle); the figure is the
// median of their rates, so one odd ROM does not move it.
void BM_KestroFrameTestRomMedian(benchmark::State& state) {
    const std::string dir = testRomsDir();
    if (dir.empty()) {
        pi_bench::skip(state, kNoRoms);
        return;
    }
    std::vector<std::string> roms;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
        if (e.is_regular_file() && e.path().extension() == ".nes") roms.push_back(e.path().string());
    std::sort(roms.begin(), roms.end());
    std::vector<double> rates;
    for (auto _ : state) {
        rates.clear();
        for (const std::string& rom : roms) {
            kestro_test::Machine console;
            if (!console.load(kestro_test::readFile(rom))) continue;  // a board the core lacks
            for (int i = 0; i < 10; i++) console.frame();
            int frames = 0;
            const auto start = std::chrono::steady_clock::now();
            while (frames < 30 && console.frame()) frames++;
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (frames > 0 && seconds > 0) rates.push_back(frames / seconds);
        }
    }
    if (rates.empty()) {
        state.SkipWithError("no test ROM ran");
        return;
    }
    std::sort(rates.begin(), rates.end());
    const double median = rates[rates.size() / 2];
    state.counters["roms"] = static_cast<double>(rates.size());
    state.counters["fps"] = median;
    state.counters["x_realtime"] = median / kConsoleFps;
}

BENCHMARK(BM_KestroFrameBusyPmx3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_KestroFrameGameLoop)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_KestroFrameInstrTest)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_KestroFrameTestRomMedian)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// A cartridge of 32 KB PRG-ROM (code in its last 8 KB at $E000) and 8 KB of
// CHR-ROM for `mapper`, running `setup` once and then a main loop that
// counts in $10 and runs `loop` each time round; the NMI counts frames in $21.
std::vector<uint8_t> soundCartridge(uint8_t mapper, void (*setup)(Asm&), void (*loop)(Asm&)) {
    Asm a(0xE000);
    powerOnStart(a);
    setup(a);
    a.lda(0x80);
    a.sta(0x2000);
    a.lda(0x1E);
    a.sta(0x2001);
    a.label("main");
    a.b({0xE6, 0x10, 0xA5, 0x10});  // INC $10 LDA $10
    loop(a);
    a.jmp("main");
    a.label("nmi");
    a.b({0x48, 0xE6, 0x21, 0x68, 0x40});  // PHA INC $21 PLA RTI
    a.label("irq");
    a.b({0x40});
    if (!a.link()) return {};
    return cartridgeImage(a, 8, (uint8_t)(mapper << 4), (uint8_t)(mapper & 0xF0),
                          [](uint32_t i) { return (uint8_t)(i * 37 ^ (i >> 4)); });
}

void pmx5Setup(Asm& a) {
    const uint8_t regs[][2] = {{0x15, 3},    {0x00, 0xBF}, {0x02, 0xFF}, {0x03, 0x08},
                               {0x04, 0x9F}, {0x06, 0x80}, {0x07, 0x08}, {0x10, 0x00}};
    for (const auto& r : regs) {
        a.lda(r[1]);
        a.sta((uint16_t)(0x5000 + r[0]));
    }
    a.lda(0x44);
    a.sta(0x5105);
}
void pmx5Loop(Asm& a) { a.sta(0x5011); }  // the PCM level follows the counter

void vrc7Setup(Asm& a) {
    for (int ch = 0; ch < 6; ch++) {
        const uint8_t regs[][2] = {{(uint8_t)(0x30 + ch), (uint8_t)((ch + 1) << 4)},
                                   {(uint8_t)(0x10 + ch), (uint8_t)(0x80 + ch * 16)},
                                   {(uint8_t)(0x20 + ch), 0x18}};
        for (const auto& r : regs) {
            a.lda(r[0]);
            a.sta(0x9010);
            a.lda(r[1]);
            a.sta(0x9030);
        }
    }
}
void vrc7Loop(Asm&) {}

// The sound cartridges must show their frames running and their units sounding.
void runSoundFrames(benchmark::State& state, std::vector<uint8_t> image, uint8_t unitBit) {
    kestro_test::Machine console;
    if (image.empty() || !console.load(image)) {
        state.SkipWithError("cartridge did not load");
        return;
    }
    for (int i = 0; i < 10; i++) console.frame();
    if (Main_Mem[0x21] < 5 || !(ppu.PPUMASK & 0x18) || !(audioExpansion & unitBit)) {
        state.SkipWithError("the sound cartridge is not running");
        return;
    }
    int64_t frames = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (!console.frame()) {
            state.SkipWithError("frame did not finish");
            break;
        }
        frames++;
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    benchmark::DoNotOptimize(apuGetBuf()[0]);
    if (seconds > 0) {
        state.counters["fps"] = frames / seconds;
        state.counters["x_realtime"] = frames / seconds / kConsoleFps;
    }
}

void BM_KestroFramePmx5Sound(benchmark::State& state) {
    runSoundFrames(state, soundCartridge(5, pmx5Setup, pmx5Loop), 0x08);
}
void BM_KestroFrameVrc7SixChannels(benchmark::State& state) {
    runSoundFrames(state, soundCartridge(85, vrc7Setup, vrc7Loop), 0x02);
}

// The synthesis tables a board-85 load builds.
void BM_KestroVrc7LoadTables(benchmark::State& state) {
    for (auto _ : state) {
        vrc7AudioInit();
        benchmark::DoNotOptimize(vrc7_apu.attnToAmpTbl[1]);
    }
}

BENCHMARK(BM_KestroFramePmx5Sound)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_KestroFrameVrc7SixChannels)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_KestroVrc7LoadTables)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// A back end that accepts the upload and the draw and keeps nothing, so the
// figure is the bridge's own work.
u64 g_uploaded_bytes = 0;
s32 bridgeTexImage(PCGfxTexture* t, s32 w, s32 h, s32 f, const void*, u64 size) {
    g_uploaded_bytes += size;
    t->width = (u32)w;
    t->height = (u32)h;
    t->format = (u32)f;
    t->backend = &g_uploaded_bytes;
    return 1;
}
void bridgeTexFree(PCGfxTexture* t) { t->backend = nullptr; }
void bridgeNothing() {}
void bridgeSize(s32* w, s32* h) { *w = 1280, *h = 720; }
void bridgeClear(s32, s32, const f32*, f32) {}
void bridgeDrawUi(s32, const PCGfxUIVertex*, s32, const u16*, s32, f32, f32) {}

void BM_BridgeFrameGameLoop(benchmark::State& state) {
    std::vector<uint8_t> image = gameLikeCartridge();
    static PCGfxBackend table{};
    table.shutdown = bridgeNothing;
    table.drawable_size = bridgeSize;
    table.present = bridgeNothing;
    table.tex_image = bridgeTexImage;
    table.tex_free = bridgeTexFree;
    table.clear = bridgeClear;
    table.draw_ui = bridgeDrawUi;
    // Set up once: the bridge keeps its texture handle across loads, as in
    // the program, so the graphics state must outlive each run.
    static bool ready = false;
    if (!ready) {
        pc_gfx_state_reset();
        pc_gfx_set_backend(&table);
        ready = true;
    }
    g_pc_window_w = 1280;
    g_pc_window_h = 720;
    g_pc_settings.kestro_aspect = 1;
    if (image.empty() || pc_tarvik_init(image.data(), (u32)image.size()) != 0) {
        state.SkipWithError("cartridge did not load through the bridge");
        return;
    }
    int64_t frames = 0;
    g_uploaded_bytes = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        u16* picture = pc_tarvik_frame();
        pc_tarvik_render_frame(picture);
        // The audio thread takes about 534 frames per game frame.
        benchmark::DoNotOptimize(tarvik_mix_callback(534));
        frames++;
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    pc_tarvik_cleanup();
    if (seconds > 0) {
        state.counters["fps"] = frames / seconds;
        state.counters["x_realtime"] = frames / seconds / kConsoleFps;
        state.counters["upload_bytes_per_frame"] = frames ? (double)g_uploaded_bytes / frames : 0;
    }
}
BENCHMARK(BM_BridgeFrameGameLoop)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace

PI_BENCH_MAIN();
