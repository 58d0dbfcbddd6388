// The emulator bridge: loading, the work RAM, the resampler and the mix
// callback's ring, the picture rectangle, and the sound library's callback
// being saved and given back.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "pc_gfx.h"
#include "pc_gfx_backend.h"
#include "pc_platform.h"
#include "pc_settings.h"
#include "pc_tarvik.h"
#include "pi_test.h"
#include "zaudio/zaudio.h"

namespace {

// A board-0 cartridge whose program loops for ever at $8000.
std::vector<u8> loop_cartridge(u8 mapper = 0) {
    std::vector<u8> img(16 + 16384 + 8192, 0);
    const u8 header[16] = {'N', 'E', 'S', 0x1A, 1, 1, (u8)(mapper << 4), (u8)(mapper & 0xF0)};
    memcpy(img.data(), header, 16);
    u8* prg = img.data() + 16;
    prg[0] = 0x4C;  // JMP $8000
    prg[1] = 0x00;
    prg[2] = 0x80;
    prg[0x3FFA] = 0x00, prg[0x3FFB] = 0x80;  // NMI
    prg[0x3FFC] = 0x00, prg[0x3FFD] = 0x80;  // reset
    prg[0x3FFE] = 0x00, prg[0x3FFF] = 0x80;  // IRQ
    return img;
}

s16 g_other_buf[2048 * 2];
s16* other_mix(s32) { return g_other_buf; }

class Bridge : public testing::Test {
protected:
    void SetUp() override { Zac_RegisterMixcallback(other_mix, 1); }
    void TearDown() override {
        pc_tarvik_cleanup();
        Zac_RegisterMixcallback(nullptr, 0);
    }
};

TEST_F(Bridge, LoadsGoodImagesAndRefusesBadOnes) {
    std::vector<u8> good = loop_cartridge();
    ASSERT_EQ(pc_tarvik_init(good.data(), (u32)good.size()), 0);
    EXPECT_EQ(pc_tarvik_initialized(), 1);
    u8 mode = 0;
    EXPECT_EQ(Zac_GetMixcallback(&mode), &tarvik_mix_callback);
    EXPECT_EQ(mode, 3);
    for (int i = 0; i < 3; i++) EXPECT_NE(pc_tarvik_frame(), nullptr);
    EXPECT_GT(tarvik_ring_fill(), 1500u);  // three frames of sound
    pc_tarvik_cleanup();
    EXPECT_EQ(Zac_GetMixcallback(&mode), &other_mix);
    EXPECT_EQ(mode, 1);

    struct Case {
        const char* what;
        std::vector<u8> image;
    };
    std::vector<u8> unsupported = loop_cartridge(255);
    std::vector<u8> trainer_only = good;
    trainer_only[6] |= 4;
    trainer_only.resize(16 + 512);
    const Case cases[] = {
        {"16 bytes: a header and no program", std::vector<u8>(good.begin(), good.begin() + 16)},
        {"15 bytes", std::vector<u8>(good.begin(), good.begin() + 15)},
        {"a header and a trainer, no program", trainer_only},
        {"unsupported board", unsupported},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pc_tarvik_init(c.image.data(), (u32)c.image.size()), -1) << c.what;
        EXPECT_EQ(pc_tarvik_initialized(), 0) << c.what;
        EXPECT_EQ(Zac_GetMixcallback(nullptr), &other_mix) << c.what;
        const u32 fill = tarvik_ring_fill();
        EXPECT_NE(pc_tarvik_frame(), nullptr) << c.what;  // returns the picture, runs nothing
        EXPECT_EQ(tarvik_ring_fill(), fill) << c.what;
    }
    EXPECT_EQ(pc_tarvik_init(nullptr, 100), -1);
}

// An image shorter than its header says loads by what it holds: PRG-ROM
// first, cut to the image, then CHR-ROM from what is left; without a PRG
// count all of it is PRG. The banks read past a short PRG-ROM mirror it,
// so each program below finds its vectors and stores its marker.
TEST_F(Bridge, ShortImagesLoadByTheHeadersRules) {
    struct Case {
        const char* what;
        u8 prg_banks, chr_banks;
        u32 bytes;   // after the header
        u32 vectors; // where the program's vectors lie in the PRG bytes
        u32 prg, chr;
    } cases[] = {
        {"the whole cartridge", 1, 1, 16384 + 8192, 0x3FFA, 16384, 8192},
        {"CHR promised, missing", 1, 1, 16384, 0x3FFA, 16384, 0},
        {"CHR cut short", 1, 2, 16384 + 5000, 0x3FFA, 16384, 5000},
        {"two PRG banks in 20,000 bytes: all PRG, no CHR", 2, 1, 20000, 0x7FFA - 20000, 20000, 0},
        {"no PRG count: all of it is PRG", 0, 1, 16384 + 8192, 0x7FFA - 0x6000, 16384 + 8192, 0},
        {"PRG cut to half a bank", 1, 0, 8192, 0x1FFA, 8192, 0},
    };
    const u8 marker = 0x5C;
    for (const Case& c : cases) {
        std::vector<u8> img(16 + c.bytes, 0);
        const u8 header[16] = {'N', 'E', 'S', 0x1A, c.prg_banks, c.chr_banks};
        memcpy(img.data(), header, 16);
        u8* prg = img.data() + 16;
        const u8 code[] = {0xA9, marker, 0x8D, 0xF0, 0x07, 0x4C, 0x05, 0x80};  // LDA; STA $07F0; JMP *
        memcpy(prg, code, sizeof code);
        const u8 vectors[6] = {0x05, 0x80, 0x00, 0x80, 0x05, 0x80};
        memcpy(prg + c.vectors, vectors, 6);
        ASSERT_EQ(pc_tarvik_init(img.data(), (u32)img.size()), 0) << c.what;
        u32 pc = 0, prg_size = 0, chr_size = 0;
        pc_tarvik_reset_info(&pc, &prg_size, &chr_size);
        EXPECT_EQ(pc, 0x8000u) << c.what;
        EXPECT_EQ(prg_size, c.prg) << c.what;
        EXPECT_EQ(chr_size, c.chr) << c.what;
        for (int f = 0; f < 2; f++) pc_tarvik_frame();
        std::vector<u8> wram(2048, 0);
        pc_tarvik_sync_wram(wram.data());
        EXPECT_EQ(wram[0x7F0], marker) << c.what << ": the program ran";
        pc_tarvik_cleanup();
        pc_tarvik_reset_info(&pc, &prg_size, &chr_size);
        EXPECT_EQ(pc, 0u) << "nothing loaded after the cleanup";
        EXPECT_EQ(prg_size, 0u);
        EXPECT_EQ(chr_size, 0u);
    }
}

TEST_F(Bridge, SecondInitKeepsTheFirstSavedCallback) {
    std::vector<u8> img = loop_cartridge();
    ASSERT_EQ(pc_tarvik_init(img.data(), (u32)img.size()), 0);
    ASSERT_EQ(pc_tarvik_init(img.data(), (u32)img.size()), 0);
    pc_tarvik_cleanup();
    u8 mode = 0;
    EXPECT_EQ(Zac_GetMixcallback(&mode), &other_mix);
    EXPECT_EQ(mode, 1);
    // A cleanup without a load leaves the library's callback alone.
    pc_tarvik_cleanup();
    EXPECT_EQ(Zac_GetMixcallback(&mode), &other_mix);
}

TEST_F(Bridge, WorkRamCopiesStayInBounds) {
    std::vector<u8> img = loop_cartridge();
    ASSERT_EQ(pc_tarvik_init(img.data(), (u32)img.size()), 0);
    const u8 bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<u8> wram(2048, 0xEE);
    pc_tarvik_write_wram(2040, bytes, 8);
    pc_tarvik_write_wram(2041, bytes, 8);         // one past the end: nothing
    pc_tarvik_write_wram(0xFFFFFFFFu, bytes, 8);  // wraps in 32 bits: nothing
    pc_tarvik_write_wram(0, nullptr, 8);
    pc_tarvik_sync_wram(wram.data());
    pc_tarvik_sync_wram(nullptr);
    EXPECT_EQ(memcmp(wram.data() + 2040, bytes, 8), 0);
    EXPECT_EQ(wram[0], 0);  // the loop program wrote nothing; the core cleared it
}

TEST_F(Bridge, ResamplerMatchesTheIntegerModel) {
    // Frame lengths as the sound unit gives them (3,723 or so), one empty,
    // a tiny one, and values that cross signs and reach the ends.
    const u32 lengths[] = {3723, 3723, 3723, 3724, 0, 5, 3722, 3723};
    std::vector<u8> file;
    std::vector<std::vector<s16>> frames;
    u32 seed = 12345;
    for (u32 b : lengths) {
        std::vector<s16> in(b * 2);
        for (u32 i = 0; i < b; i++) {
            seed = seed * 1103515245u + 12345u;
            s16 v = (s16)(seed >> 16);
            if (i % 97 == 0) v = (i & 1) ? 32767 : -32768;
            in[i * 2] = v;
            in[i * 2 + 1] = (s16)(-v / 2);
        }
        for (int k = 0; k < 4; k++) file.push_back((u8)(b >> (8 * k)));
        for (s16 s : in) {
            file.push_back((u8)s);
            file.push_back((u8)((u16)s >> 8));
        }
        frames.push_back(in);
    }
    pi_test::ScratchDir dir;
    pi_test::write_file(dir.file("in.bin"), file);
    pi_test::CommandResult r = pi_test::run_command("'" + pi_test::python() + "' '" + pi_test::tools_dir() +
                                                    "/tarvik_resample_oracle.py' in.bin");
    ASSERT_EQ(r.status, 0) << r.output;

    // The oracle's frames, one line per emulated frame.
    std::vector<std::vector<int>> want_lines;
    {
        size_t pos = 0;
        const std::string& t = r.output;
        while (pos <= t.size() && want_lines.size() < frames.size()) {
            size_t nl = t.find('\n', pos);
            std::string line = t.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
            std::vector<int> vals;
            for (char* c = line.data(); *c;) {
                char* e;
                long v = strtol(c, &e, 10);
                if (e == c) {
                    c++;
                    continue;
                }
                vals.push_back((int)v);
                c = e;
            }
            want_lines.push_back(vals);
            if (nl == std::string::npos) break;
            pos = nl + 1;
        }
    }
    ASSERT_EQ(want_lines.size(), frames.size());
    // Three frames of 3,723 from position 0 make 534, 533 and 534.
    EXPECT_EQ(want_lines[0].size(), 534u * 2);
    EXPECT_EQ(want_lines[1].size(), 533u * 2);
    EXPECT_EQ(want_lines[2].size(), 534u * 2);

    tarvik_sound_start();
    std::vector<int> want;
    for (size_t n = 0; n < frames.size(); n++) {
        u32 before = tarvik_ring_fill();
        tarvik_resample(frames[n].empty() ? nullptr : frames[n].data(), lengths[n]);
        EXPECT_EQ((tarvik_ring_fill() - before) * 2, want_lines[n].size()) << "frame " << n;
        want.insert(want.end(), want_lines[n].begin(), want_lines[n].end());
    }
    std::vector<int> got;
    while (tarvik_ring_fill() > 0) {
        s32 n = (s32)std::min<u32>(tarvik_ring_fill(), 2048);
        s16* p = tarvik_mix_callback(n);
        got.insert(got.end(), p, p + n * 2);
    }
    EXPECT_EQ(got, want);
}

// The callback's ring as the sound thread sees it: silence until 1,120
// frames wait, the backlog cut at count + 2,240, the last frame held on
// underflow and the threshold applying again after it.
TEST_F(Bridge, MixCallbackPrimesCutsAndHolds) {
    tarvik_sound_start();
    std::vector<s16> in(3723 * 2);
    auto feed = [&](s16 value, int frames) {
        for (size_t i = 0; i < in.size(); i++) in[i] = value;
        for (int f = 0; f < frames; f++) tarvik_resample(in.data(), 3723);
    };
    auto all_equal = [](const s16* p, s32 n, s16 v) {
        for (s32 i = 0; i < n * 2; i++)
            if (p[i] != v) return false;
        return true;
    };
    feed(1000, 2);  // 1,067 frames: not yet enough
    ASSERT_EQ(tarvik_ring_fill(), 1067u);
    EXPECT_TRUE(all_equal(tarvik_mix_callback(560), 560, 0));
    EXPECT_EQ(tarvik_ring_fill(), 1067u);
    feed(1000, 1);  // 1,601: starts
    const s16* out = tarvik_mix_callback(560);
    EXPECT_EQ(out[0], 0);  // from the last input frame before the start
    EXPECT_EQ(out[2], 1000);
    EXPECT_EQ(out[559 * 2], 1000);
    EXPECT_EQ(tarvik_ring_fill(), 1041u);
    tarvik_mix_callback(560);
    ASSERT_EQ(tarvik_ring_fill(), 481u);
    // Underflow: 481 frames, then the last frame held.
    out = tarvik_mix_callback(560);
    EXPECT_TRUE(all_equal(out + 481 * 2, 79, 1000));
    EXPECT_EQ(tarvik_ring_fill(), 0u);
    feed(-7, 1);  // 533 or 534 frames: below the threshold again
    EXPECT_TRUE(all_equal(tarvik_mix_callback(560), 560, 1000));
    EXPECT_LT(tarvik_ring_fill(), TARVIK_PRIME_FRAMES);
    // A backlog: 12 frames wait; one call cuts it to count + 2,240.
    feed(5, 12);
    u32 fill = tarvik_ring_fill();
    ASSERT_GT(fill, 560u + TARVIK_BACKLOG);
    out = tarvik_mix_callback(560);
    EXPECT_TRUE(all_equal(out, 560, 5));  // only the newest frames remain
    EXPECT_EQ(tarvik_ring_fill(), TARVIK_BACKLOG);
    // The ring never holds more than 8,192 frames; the newest are dropped.
    feed(9, 20);
    EXPECT_EQ(tarvik_ring_fill(), TARVIK_RING_FRAMES);
    // Counts above 2,048 are cut to it.
    tarvik_mix_callback(5000);
    EXPECT_EQ(tarvik_ring_fill(), TARVIK_BACKLOG);
}

// The sound thread reads while the main thread writes: every frame read is
// one that was written, in order, and nothing is read twice.
TEST_F(Bridge, RingCrossesThreadsInOrder) {
    tarvik_sound_start();
    std::atomic<bool> done{false};
    std::vector<s16> seen;
    std::thread reader([&] {
        while (!done.load()) {
            s16* p = tarvik_mix_callback(560);
            for (int i = 0; i < 560; i++) seen.push_back(p[i * 2]);
            std::this_thread::yield();
        }
    });
    // Input rises by 1 every 8 input frames; the output then never falls.
    std::vector<s16> in(3723 * 2);
    u32 n = 0;
    for (int f = 0; f < 60; f++) {
        for (int i = 0; i < 3723; i++, n++) in[i * 2] = in[i * 2 + 1] = (s16)(n / 8);
        tarvik_resample(in.data(), 3723);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    done.store(true);
    reader.join();
    ASSERT_FALSE(seen.empty());
    for (size_t i = 1; i < seen.size(); i++) ASSERT_GE(seen[i], seen[i - 1]) << i;
}

TEST(BridgePicture, RectanglesBySetting) {
    struct Case {
        s32 w, h, aspect, x, y, pw, ph;
    } cases[] = {
        {1280, 720, 1, 160, 0, 960, 720},
        {800, 800, 1, 0, 100, 800, 600},
        {640, 480, 1, 0, 0, 640, 480},
        {1280, 720, 0, 0, 0, 1280, 720},
        {801, 600, 1, 0, 0, 800, 600},
    };
    for (const Case& c : cases) {
        s32 x, y, w, h;
        tarvik_picture_rect(c.w, c.h, c.aspect, &x, &y, &w, &h);
        EXPECT_EQ(x, c.x) << c.w << "x" << c.h;
        EXPECT_EQ(y, c.y) << c.w << "x" << c.h;
        EXPECT_EQ(w, c.pw) << c.w << "x" << c.h;
        EXPECT_EQ(h, c.ph) << c.w << "x" << c.h;
    }
}

// Drawing through a recording back end: lines 8-231 uploaded, the clear of
// the whole window, two triangles in the picture's viewport, the window's
// viewport again afterwards.
struct Drawn {
    s32 viewport[4];
    s32 vertices;
    f32 space_w, space_h;
    PCGfxUIVertex first;
};
std::vector<Drawn> g_drawn;
std::vector<std::string> g_ops;
const void* g_uploaded = nullptr;
u64 g_uploaded_size = 0;

void rec_draw_ui(s32, const PCGfxUIVertex* v, s32 n, const u16*, s32, f32 sw, f32 sh) {
    g_ops.push_back("draw_ui");
    g_drawn.push_back({{g_gfx_state.viewport_x, g_gfx_state.viewport_y, g_gfx_state.viewport_w,
                        g_gfx_state.viewport_h},
                       n, sw, sh, v[0]});
}
void rec_clear(s32 color, s32 depth, const f32*, f32) {
    g_ops.push_back("clear " + std::to_string(color) + std::to_string(depth) + " " +
                    std::to_string(g_gfx_state.viewport_w));
}
s32 rec_tex_image(PCGfxTexture* t, s32 w, s32 h, s32 f, const void* data, u64 size) {
    g_ops.push_back("tex " + std::to_string(w) + "x" + std::to_string(h) + " f" + std::to_string(f));
    g_uploaded = data;
    g_uploaded_size = size;
    t->width = (u32)w;
    t->height = (u32)h;
    t->format = (u32)f;
    t->backend = &g_uploaded;
    return 1;
}
void rec_tex_free(PCGfxTexture* t) { t->backend = nullptr; }
void rec_nothing() {}
void rec_size(s32* w, s32* h) { *w = 1280, *h = 720; }

TEST(BridgePicture, DrawsThePictureIntoItsRectangle) {
    PCGfxBackend table{};
    table.shutdown = rec_nothing;
    table.drawable_size = rec_size;
    table.present = rec_nothing;
    table.tex_image = rec_tex_image;
    table.tex_free = rec_tex_free;
    table.clear = rec_clear;
    table.draw_ui = rec_draw_ui;
    pc_gfx_state_reset();
    pc_gfx_set_backend(&table);
    s32 old_w = g_pc_window_w, old_h = g_pc_window_h, old_aspect = g_pc_settings.kestro_aspect;
    g_pc_window_w = 1280;
    g_pc_window_h = 720;
    g_pc_settings.kestro_aspect = 1;
    std::vector<u16> picture(256 * 240, 0x1234);
    g_ops.clear();
    g_drawn.clear();
    pc_tarvik_render_frame(picture.data());
    EXPECT_EQ(g_uploaded, picture.data() + 8 * 256);
    EXPECT_EQ(g_uploaded_size, 114688u);
    ASSERT_EQ(g_drawn.size(), 1u);
    const Drawn& d = g_drawn[0];
    EXPECT_EQ(d.viewport[0], 160);
    EXPECT_EQ(d.viewport[1], 0);
    EXPECT_EQ(d.viewport[2], 960);
    EXPECT_EQ(d.viewport[3], 720);
    EXPECT_EQ(d.vertices, 6);
    EXPECT_EQ(d.space_w, 960.0f);
    EXPECT_EQ(d.first.position[1], 720.0f);  // (u, v) = (0, 1) first
    EXPECT_EQ(d.first.uv[1], 1.0f);
    ASSERT_GE(g_ops.size(), 2u);
    EXPECT_EQ(g_ops[g_ops.size() - 2], "clear 10 1280");  // colour only, the whole window
    EXPECT_EQ(g_gfx_state.viewport_w, 1280);
    EXPECT_EQ(g_gfx_state.scissor_enabled, 0);
    EXPECT_EQ(g_gfx_state.depth_test, 0);
    EXPECT_EQ(g_gfx_state.blend_enabled, 0);
    // Stretched with the setting at 0.
    g_pc_settings.kestro_aspect = 0;
    pc_tarvik_render_frame(picture.data());
    EXPECT_EQ(g_drawn.back().viewport[2], 1280);
    g_pc_window_w = old_w;
    g_pc_window_h = old_h;
    g_pc_settings.kestro_aspect = old_aspect;
    pc_gfx_close_window();
    pc_gfx_state_reset();
}

}  // namespace
