// Frames and sound pinned to the values the core produced when it stepped
// every unit dot by dot and cycle by cycle: the faster drawing, memory and
// sound paths must not change a single pixel or sample. Each cartridge runs
// a fixed number of frames; the figure is one FNV-1a hash over every
// frame's picture, its samples and its CPU cycle count. The frame runner,
// which steps the picture unit lazily, must give the same figure as
// stepping every unit in turn.
#include <gtest/gtest.h>

#include <cinttypes>
#include <string>

#include "apu.h"
#include "asm_cart.h"
#include "boards/pmx3.h"
#include "frame.h"
#include "kestro_test_util.h"
#include "pi_test.h"

namespace {

using kestro_test::Asm;

struct Fnv {
    uint64_t h = 1469598103934665603ull;
    void add(const void* data, size_t n) {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < n; i++) {
            h ^= p[i];
            h *= 1099511628211ull;
        }
    }
};

// Every channel of the sound unit sounding, its registers rewritten while it
// plays: an enveloped pulse sweeping down, a looping pulse sweeping up, the
// triangle, the noise in both modes, a looping sample read from the code
// itself, the frame counter switched between its modes; every time round the
// main loop the periods of pulse 2, the triangle and the noise are rewritten
// (restarting pulse 2) and the status is read back.
std::vector<uint8_t> allChannelsCartridge() {
    Asm a(0xE000);
    kestro_test::powerOnStart(a);
    const uint8_t regs[][2] = {{0x15, 0x1F}, {0x00, 0x84}, {0x01, 0x9A}, {0x02, 0x80}, {0x03, 0x11},
                               {0x04, 0x7F}, {0x05, 0xA1}, {0x06, 0x40}, {0x07, 0x02}, {0x08, 0xC0},
                               {0x0A, 0x60}, {0x0B, 0x01}, {0x0C, 0x1A}, {0x0E, 0x05}, {0x0F, 0x08},
                               {0x10, 0x4F}, {0x11, 0x40}, {0x12, 0x80}, {0x13, 0x10}, {0x15, 0x1F}};
    for (const auto& r : regs) {
        a.lda(r[1]);
        a.sta(static_cast<uint16_t>(0x4000 + r[0]));
    }
    a.lda(0x80);
    a.sta(0x2000);
    a.lda(0x1E);
    a.sta(0x2001);
    a.label("main");
    a.b({0xE6, 0x10, 0xA5, 0x10});  // INC $10 LDA $10
    a.sta(0x4006);
    a.b({0x29, 0x8F});  // AND #$8F
    a.sta(0x400E);
    a.sta(0x400B);
    a.sta(0x4007);
    a.abs(0xAD, 0x4015);  // LDA $4015
    a.b({0x85, 0x11});    // STA $11
    a.jmp("main");

    a.label("nmi");
    a.b({0x48, 0xE6, 0x21, 0xA5, 0x21});  // PHA INC $21 LDA $21
    a.sta(0x4002);
    a.b({0x29, 0x80, 0x09, 0x40});  // AND #$80 ORA #$40
    a.sta(0x4017);
    a.b({0xA5, 0x21, 0x29, 0x0F});  // LDA $21 AND #$0F
    a.branch(0xD0, "quiet");
    a.lda(0x11);
    a.sta(0x4003);
    a.sta(0x400F);
    a.sta(0x400B);
    a.label("quiet");
    a.b({0x68, 0x40});  // PLA RTI
    a.label("irq");
    a.b({0x40});
    if (!a.link()) return {};
    return kestro_test::cartridgeImage(a, 8, 0x01, 0x00, [](uint32_t i) { return static_cast<uint8_t>(i * 53 ^ (i >> 2)); });
}

// Runs `frames` frames, folding each frame's picture, samples and cycle
// count into one hash: through the frame runner (fast), or stepping the
// processor, picture unit, sound unit and board in turn every cycle.
// With `resetAt`, the reset button is pressed at that instruction, in the
// middle of whatever the units are doing; with `withRam`, each frame's work
// RAM is hashed too.
long g_fetchesToReset = -1;
void resetAtFetch() {
    if (g_fetchesToReset >= 0 && g_fetchesToReset-- == 0) cpuSoftReset();
}

uint64_t runHash(const std::vector<uint8_t>& image, int frames, bool fast = false, long resetAt = -1,
                 bool withRam = false) {
    kestro_test::Machine m;
    if (!m.load(image)) return 0;
    g_fetchesToReset = resetAt;
    cpuFetchHook = resetAt >= 0 ? resetAtFetch : nullptr;
    struct Unhook {
        ~Unhook() { cpuFetchHook = nullptr; }
    } unhook;
    Fnv f;
    for (int n = 0; n < frames; n++) {
        uint64_t cycles = 0;
        if (fast) {
            if (!emuRunFrame(60001, &cycles)) return 0;
        } else {
            for (;;) {
                if (!cpuCycle()) return 0;
                ppuCycle();
                apuCycle();
                mapperCycle();
                cycles++;
                if (ppuDrawDone()) break;
                if (cycles > 60000) return 0;
            }
        }
        const uint32_t bytes = apuGetBufSize();
        f.add(&bytes, sizeof(bytes));
        f.add(apuGetBuf(), bytes);
        apuUpdate();
        f.add(&cycles, sizeof(cycles));
        f.add(textureImage, sizeof(textureImage));
        if (withRam) f.add(Main_Mem, sizeof(Main_Mem));
    }
    return f.h;
}

struct Pin {
    const char* name;
    const char* rom;  // under the test ROM folder; null for a generated cartridge
    std::vector<uint8_t> (*make)();
    int frames;
    uint64_t hash;
};

void PrintTo(const Pin& p, std::ostream* os) { *os << p.name; }

class FramePinTest : public ::testing::TestWithParam<Pin> {};

TEST_P(FramePinTest, PictureAndSoundUnchanged) {
    const Pin& p = GetParam();
    if (p.rom != nullptr) PI_NEED_TESTROMS();
    std::vector<uint8_t> image = p.rom ? kestro_test::readFile(pi_test::testroms_dir() + "/" + p.rom) : p.make();
    ASSERT_FALSE(image.empty()) << p.name;
    const uint64_t h = runHash(image, p.frames);
    EXPECT_EQ(h, p.hash) << p.name << " now hashes to 0x" << std::hex << h;
    const uint64_t fast = runHash(image, p.frames, true);
    EXPECT_EQ(fast, p.hash) << p.name << " through the frame runner hashes to 0x" << std::hex << fast;
}

// The pinned sound run is only worth its hash while every channel is
// sounding at its end (the main loop keeps the last status read in $11).
TEST(FramePin, AllChannelsCartridgeKeepsEveryChannelSounding) {
    ASSERT_NE(runHash(allChannelsCartridge(), 150), 0u);
    EXPECT_EQ(Main_Mem[0x11] & 0x1F, 0x1F);
    EXPECT_GT(Main_Mem[0x21], 140);
}

// The sound unit's two IRQs driving the program: the frame counter's
// (four-step mode, acknowledged by reading the status) and the sample
// channel's at the end of a short sample that the NMI starts once a frame,
// so that the channel is idle for about half of each frame. The handler
// counts the IRQs in $20, those of the sample in $22, and every 16th IRQ
// restarts the frame counter. The frame runner must raise both at the cycle
// the processor would see them.
std::vector<uint8_t> soundIrqCartridge() {
    Asm a(0xE000);
    kestro_test::powerOnStart(a);
    const uint8_t regs[][2] = {{0x15, 0x01}, {0x00, 0xBF}, {0x02, 0x40}, {0x03, 0x08}, {0x10, 0x8C},
                               {0x12, 0x00}, {0x13, 0x01}, {0x17, 0x00}};
    for (const auto& r : regs) {
        a.lda(r[1]);
        a.sta(static_cast<uint16_t>(0x4000 + r[0]));
    }
    a.lda(0x80);
    a.sta(0x2000);
    a.lda(0x1E);
    a.sta(0x2001);
    a.b({0x58});  // CLI
    a.label("main");
    a.b({0xE6, 0x10, 0xA5, 0x10, 0x65, 0x11, 0x85, 0x11});  // INC $10 LDA $10 ADC $11 STA $11
    a.jmp("main");

    a.label("nmi");
    a.b({0x48, 0xE6, 0x21});  // PHA INC $21
    a.lda(0x11);
    a.sta(0x4015);  // start the sample
    a.b({0x68, 0x40});  // PLA RTI
    a.label("irq");
    a.b({0x48});          // PHA
    a.abs(0xAD, 0x4015);  // LDA $4015: acknowledges the frame IRQ
    a.branch(0x10, "frame");  // BPL: not the sample's
    a.b({0xE6, 0x22});    // INC $22
    a.lda(0x01);
    a.sta(0x4015);        // drop the sample's IRQ
    a.label("frame");
    a.b({0xE6, 0x20, 0xA5, 0x20, 0x29, 0x0F});  // INC $20 LDA $20 AND #$0F
    a.branch(0xD0, "done");
    a.sta(0x4017);        // A = 0: four-step mode again, IRQ on
    a.label("done");
    a.b({0x68, 0x40});  // PLA RTI
    if (!a.link()) return {};
    return kestro_test::cartridgeImage(a, 8, 0x01, 0x00, [](uint32_t i) { return static_cast<uint8_t>(i * 41 ^ (i >> 3)); });
}

TEST(FramePin, SoundIrqsMatchSteppingEveryCycle) {
    const std::vector<uint8_t> image = soundIrqCartridge();
    const uint64_t reference = runHash(image, 40);
    ASSERT_NE(reference, 0u);
    const uint8_t irqs = Main_Mem[0x20], sampleIrqs = Main_Mem[0x22];
    EXPECT_GT(Main_Mem[0x21], 30) << "the NMI must be running";
    EXPECT_GT(sampleIrqs, 20) << "the sample IRQ must be running";
    EXPECT_GT(irqs - sampleIrqs, 20) << "the frame counter's IRQ must be running";
    EXPECT_EQ(runHash(image, 40, true), reference);
    EXPECT_EQ(Main_Mem[0x20], irqs);
}

// The main loop reads the sprite memory port all through the frame, so
// that it sees the byte the sprite evaluation holds at each dot (sprites off
// the line, on it, more than eight on a line, the search done), and keeps
// the last 256 reads in $0300-$03FF.
std::vector<uint8_t> oamReadCartridge() {
    Asm a(0xE000);
    kestro_test::powerOnStart(a);
    kestro_test::fillPaletteAndNameTables(a);
    a.b({0xA2, 0x00});
    a.label("oam");
    a.b({0x8A, 0x0A, 0x0A, 0x0A});  // TXA ASL ASL ASL: y = 8 * index (wraps past 255)
    a.abs(0x9D, 0x0200);
    a.b({0xE8});
    a.branch(0xD0, "oam");
    a.lda(0x80);
    a.sta(0x2000);
    a.lda(0x1E);
    a.sta(0x2001);
    a.label("main");
    a.abs(0xAD, 0x2004);  // LDA $2004
    a.abs(0x9D, 0x0300);  // STA $0300,X
    a.b({0xE8});          // INX
    a.jmp("main");

    a.label("nmi");
    a.b({0x48, 0xE6, 0x21});  // PHA INC $21
    a.lda(0x02);
    a.sta(0x4014);
    a.b({0x68, 0x40});
    a.label("irq");
    a.b({0x40});
    if (!a.link()) return {};
    return kestro_test::cartridgeImage(a, 8, 0x01, 0x00, [](uint32_t i) { return static_cast<uint8_t>(i * 23 ^ (i >> 2)); });
}

TEST(FramePin, SpriteMemoryReadsMatchSteppingEveryCycle) {
    const std::vector<uint8_t> image = oamReadCartridge();
    const uint64_t reference = runHash(image, 20, false, -1, true);
    ASSERT_NE(reference, 0u);
    EXPECT_GT(Main_Mem[0x21], 15) << "the NMI must be running";
    // The reads must have seen more than one kind of byte.
    int distinct = 0;
    bool seen[256] = {};
    for (int i = 0; i < 256; i++)
        if (!seen[Main_Mem[0x300 + i]]) seen[Main_Mem[0x300 + i]] = true, distinct++;
    EXPECT_GT(distinct, 8);
    EXPECT_EQ(runHash(image, 20, true, -1, true), reference);
}

// The reset lands in the middle of a frame, with the picture and sound
// units' work owed by the frame runner (the cartridge's own set-up then runs
// again): they must be reset at the same dot and cycle as when every unit
// is stepped in turn.
TEST(FramePin, ResetMidFrameMatchesSteppingEveryCycle) {
    const struct {
        const char* name;
        std::vector<uint8_t> (*make)();
    } carts[] = {{"busy_board4", kestro_test::busyCartridge},
                 {"all_channels", allChannelsCartridge},
                 {"sound_irqs", soundIrqCartridge}};
    for (const auto& c : carts) {
        const std::vector<uint8_t> image = c.make();
        for (long resetAt : {30000L, 61111L, 123457L}) {
            const uint64_t reference = runHash(image, 30, false, resetAt);
            ASSERT_NE(reference, 0u) << c.name;
            EXPECT_GT(Main_Mem[0x21], 5) << c.name << ": the cartridge must be running its frames";
            EXPECT_EQ(runHash(image, 30, true, resetAt), reference) << c.name << ", reset at instruction " << resetAt;
        }
    }
}

// A board-4 (or board-64) cartridge whose scanline IRQ runs with the pattern tables,
// sprite size and latch given, so that the frame runner must foresee the
// counter's edges in each arrangement. Options: the NMI and the IRQ handler
// leave the picture unit's address low through $2006 (an edge outside the
// line's own pattern), each IRQ loads a new latch, and the main loop reads
// $2002 and turns the NMI off and on again.
struct IrqCase {
    uint8_t board;
    const char* name;
    uint8_t ctrl;  // $2000: NMI on plus the tables and sprite size
    uint8_t latch;
    bool lowAddress;
    bool newLatch;
    bool statusLoop;
    bool irqs;  // whether the cartridge's IRQ must be seen running
};

void PrintTo(const IrqCase& c, std::ostream* os) { *os << c.name; }

std::vector<uint8_t> irqCartridge(const IrqCase& c) {
    Asm a(0xE000);
    kestro_test::powerOnStart(a);
    kestro_test::fillPaletteAndNameTables(a);
    a.b({0xA2, 0x00});
    a.label("oam");
    a.b({0x8A, 0x0A});  // TXA ASL
    a.abs(0x9D, 0x0200);
    a.b({0xE8});
    a.branch(0xD0, "oam");
    a.lda(c.latch);
    a.sta(0xC000);
    a.sta(0xC001);
    a.sta(0xE001);
    a.lda(c.ctrl);
    a.sta(0x2000);
    a.lda(0x1E);
    a.sta(0x2001);
    a.b({0x58});  // CLI
    a.label("main");
    a.b({0xE6, 0x10, 0xA5, 0x10, 0x65, 0x11, 0x85, 0x11});  // INC $10 LDA $10 ADC $11 STA $11
    if (c.statusLoop) {
        a.abs(0xAD, 0x2002);  // LDA $2002
        a.lda(c.ctrl & 0x7F);
        a.sta(0x2000);
        a.lda(c.ctrl);
        a.sta(0x2000);
    }
    a.jmp("main");

    a.label("nmi");
    a.b({0x48, 0xE6, 0x21});  // PHA INC $21
    a.lda(0x02);
    a.sta(0x4014);
    a.b({0xA5, 0x21});
    a.sta(0x2005);
    a.sta(0x2005);
    if (c.lowAddress) {
        a.lda(0x00);
        a.sta(0x2006);
        a.sta(0x2006);
    }
    a.lda(c.ctrl);
    a.sta(0x2000);
    a.b({0xA5, 0x21});
    a.sta(0x8001);  // bank register 0 (2 KB at $0000)
    a.b({0x68, 0x40});

    a.label("irq");
    a.b({0x48, 0xE6, 0x20});  // PHA INC $20
    a.sta(0xE000);
    a.sta(0xE001);
    if (c.lowAddress) {
        a.lda(0x00);
        a.sta(0x2006);
        a.sta(0x2006);
    }
    if (c.newLatch) {
        a.b({0xA5, 0x20, 0x29, 0x0F});  // LDA $20 AND #$0F
        a.sta(0xC000);
    }
    a.b({0x68, 0x40});
    if (!a.link()) return {};
    return kestro_test::cartridgeImage(a, 64, static_cast<uint8_t>((c.board << 4) | 0x01), static_cast<uint8_t>(c.board & 0xF0),
                                       [](uint32_t i) { return static_cast<uint8_t>(i * 29 ^ (i >> 5)); });
}

class LazyPictureUnitTest : public ::testing::TestWithParam<IrqCase> {};

TEST_P(LazyPictureUnitTest, FrameRunnerMatchesSteppingEveryCycle) {
    const IrqCase& c = GetParam();
    const std::vector<uint8_t> image = irqCartridge(c);
    ASSERT_FALSE(image.empty());
    const uint64_t reference = runHash(image, 40);
    ASSERT_NE(reference, 0u);
    const uint8_t irqsSeen = Main_Mem[0x20];
    EXPECT_GT(Main_Mem[0x21], 30) << "the NMI must be running";
    if (c.irqs) {
        EXPECT_GT(irqsSeen, 20) << "the scanline IRQ must be running";
    }
    // Board 64 delays its IRQ by CPU cycles after a fetch's edge, so its
    // picture unit must step with every cycle.
    EXPECT_EQ(emuLazyKind(), c.board == 4 ? 2 : 0);
    EXPECT_EQ(runHash(image, 40, true), reference);
    EXPECT_EQ(Main_Mem[0x20], irqsSeen);
}

INSTANTIATE_TEST_SUITE_P(
    ScanlineIrq, LazyPictureUnitTest,
    ::testing::Values(IrqCase{4, "sprites_high", 0x88, 15, false, false, false, true},
                      IrqCase{4, "background_high", 0x90, 15, false, false, false, true},
                      IrqCase{4, "background_high_low_address", 0x90, 6, true, true, false, true},
                      IrqCase{4, "sprites_high_low_address", 0x88, 1, true, false, true, true},
                      IrqCase{4, "tall_sprites", 0xA0, 7, false, true, false, true},
                      IrqCase{4, "tall_sprites_high", 0xB8, 2, true, false, true, true},
                      IrqCase{4, "both_high", 0x98, 0, true, false, false, true},
                      IrqCase{4, "both_low", 0x80, 3, true, false, true, false},
                      IrqCase{4, "latch_zero", 0x88, 0, false, false, true, true},
                      IrqCase{64, "board64_sprites_high", 0x88, 15, false, false, true, true}),
    [](const testing::TestParamInfo<IrqCase>& i) { return std::string(i.param.name); });

// The runner's cap: a frame cut short runs exactly the cycles allowed and
// says so, whether the picture unit is stepped lazily (board 0) or with
// every cycle (board 64); the next call finishes the frame.
TEST(FrameRunner, StopsAtTheCycleCap) {
    for (uint8_t board : {0, 64}) {
        kestro_test::Machine m;
        ASSERT_TRUE(m.load(irqCartridge(IrqCase{board, "cap", 0x88, 15, false, false, false, false})));
        EXPECT_EQ(emuLazyKind(), board == 0 ? 1 : 0);
        uint64_t cycles = 0;
        EXPECT_FALSE(emuRunFrame(1000, &cycles));
        EXPECT_EQ(cycles, 1000u) << "board " << int(board);
        EXPECT_TRUE(emuRunFrame(60000, &cycles));
        EXPECT_GT(cycles, 0u);
        EXPECT_LT(cycles, 29781u);
    }
}

// Which boards' picture units may run lazily: those whose fetches touch
// nothing but arrays (1), board 4 with its counter watched (2); a board that
// steps with the CPU (board 24's IRQ counts CPU cycles, board 64's waits on
// them after a fetch) or watches every tile (board 5) steps it each cycle.
TEST(FrameRunner, LazyOnlyWhereTheBoardAllowsIt) {
    const struct {
        uint8_t board;
        uint8_t kind;
    } rows[] = {{0, 1}, {1, 1}, {4, 2}, {24, 0}, {64, 0}, {5, 0}};
    for (const auto& r : rows) {
        kestro_test::Machine m;
        ASSERT_TRUE(m.load(irqCartridge(IrqCase{r.board, "kind", 0x88, 15, false, false, false, false})))
            << "board " << int(r.board);
        EXPECT_EQ(emuLazyKind(), r.kind) << "board " << int(r.board);
    }
}

// One fetch handler that is neither plain nor the board's own rules lazy
// stepping out wherever it sits in a kilobyte of the table: at its first,
// an inner or its last address; so does a pattern window's handler put on
// a name table, alone or for the whole kilobyte.
uint8_t foreignFetch(uint16_t) { return 0; }

TEST(FrameRunner, OneForeignFetchHandlerRulesLazySteppingOut) {
    const std::vector<uint8_t> image = irqCartridge(IrqCase{4, "kind", 0x88, 15, false, false, false, false});
    const struct {
        uint16_t first, last;
        memGet8Func handler;
    } rows[] = {{0x0000, 0x0000, foreignFetch}, {0x0400, 0x0400, foreignFetch}, {0x0BFF, 0x0BFF, foreignFetch},
                {0x1A21, 0x1A21, foreignFetch}, {0x2000, 0x2000, foreignFetch}, {0x3F1F, 0x3F1F, foreignFetch},
                {0x2001, 0x2001, pmx3chrGetROM1}, {0x2400, 0x27FF, pmx3chrGetROM1}};
    for (const auto& r : rows) {
        kestro_test::Machine m;
        ASSERT_TRUE(m.load(image));
        ASSERT_EQ(emuLazyKind(), 2);
        for (uint32_t a = r.first; a <= r.last; a++) memPPUGet8ptr[a] = r.handler;
        EXPECT_EQ(emuLazyKind(), 0) << std::hex << "handler at $" << r.first << "-$" << r.last;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Carts, FramePinTest,
    ::testing::Values(Pin{"busy_board4", nullptr, kestro_test::busyCartridge, 90, 0xecc4008fff4fce79ull},
                      Pin{"all_channels", nullptr, allChannelsCartridge, 150, 0xbd6d01e205a4d720ull},
                      Pin{"sprite_hit_basics", "sprite_hit_tests_2005.10.05/01.basics.nes", nullptr, 60, 0x19779a1f49de862bull},
                      Pin{"sprite_hit_double_height", "sprite_hit_tests_2005.10.05/08.double_height.nes", nullptr, 60, 0x8e382c866b04df54ull},
                      Pin{"sprite_hit_timing_order", "sprite_hit_tests_2005.10.05/10.timing_order.nes", nullptr, 90, 0x1f91b7e263a717d1ull},
                      Pin{"palette_ram", "blargg_ppu_tests_2005.09.15b/palette_ram.nes", nullptr, 40, 0xcc5992b807aaae7bull},
                      Pin{"nmi_timing", "ppu_vbl_nmi/rom_singles/05-nmi_timing.nes", nullptr, 90, 0x48732a3877f2c41cull},
                      Pin{"apu_jitter", "apu_test/rom_singles/4-jitter.nes", nullptr, 60, 0xef7cea8cd624ed65ull},
                      Pin{"apu_dmc_basics", "apu_test/rom_singles/7-dmc_basics.nes", nullptr, 60, 0x5ae731d891e98ebaull},
                      Pin{"apu_len_timing", "apu_test/rom_singles/5-len_timing.nes", nullptr, 90, 0x4dbb665965dc700dull}),
    [](const testing::TestParamInfo<Pin>& i) { return std::string(i.param.name); });

}  // namespace
