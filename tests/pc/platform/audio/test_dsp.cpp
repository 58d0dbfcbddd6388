// The DSP voice mixer: ADPCM blocks with known samples, the resampler's phase
// and step, wave ends and loop restarts, bus selection and volume ramps.
#include "sdk/ar.h"
#include "sdk/dsp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The engine's ADPCM predictor pairs.
const s16 kAfcPairs[32] = {0,    0,     2048, 0,     0,    2048,  1024, 1024,  4096,  -2048, 3584,
                           -1536, 3072, -1024, 4608, -2560, 4200, -2248, 4800, -2300, 5120,  -3072,
                           2048, -2048, 1024, -1024, -1024, 1024, -1024, 0,    -2048, 0};

u32 pack(s16 hi, s16 lo) { return static_cast<u32>(static_cast<u16>(hi)) << 16 | static_cast<u16>(lo); }

TEST(AdpcmBlock, DecodesKnownSamples) {
    struct Case {
        const char* what;
        std::vector<u8> block;
        s16 hist1, hist2;
        s16 expect[16];
    };
    const Case cases[] = {
        {"4-bit codes, no prediction, exponent 0",
         {0x00, 0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF},
         0,
         0,
         {0, 1, 2, 3, 4, 5, 6, 7, -8, -7, -6, -5, -4, -3, -2, -1}},
        {"4-bit codes scaled by the exponent",
         {0x30, 0x1F, 0x70, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00},
         0,
         0,
         {8, -8, 56, 0, -64, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"pair 1 adds the previous sample",
         {0x01, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11},
         100,
         0,
         {101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116}},
        {"pair 4 (4096, -2048) uses both histories",
         {0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
         10,
         4,
         {16, 22, 28, 34, 40, 46, 52, 58, 64, 70, 76, 82, 88, 94, 100, 106}},
        {"2-bit codes are shifted left by 13",
         {0x00, 0x1B, 0xE4, 0x00, 0x00},
         0,
         0,
         {0, 4, -8, -4, -4, -8, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"results clamp to 16 bits",
         {0xF0, 0x77, 0x88, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
         0,
         0,
         {32767, 32767, -32768, -32768, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        s16 h1 = c.hist1, h2 = c.hist2, out[16];
        dsp_afc_decode_block(c.block.data(), static_cast<u32>(c.block.size()), kAfcPairs, &h1, &h2, out);
        for (int i = 0; i < 16; i++) EXPECT_EQ(out[i], c.expect[i]) << c.what << " sample " << i;
        EXPECT_EQ(h1, c.expect[15]) << c.what;
        EXPECT_EQ(h2, c.expect[14]) << c.what;
    }
}

// A mixer over a few voice blocks with a resampling table whose phase 0 passes
// the newest tap at half gain and whose other phases are silent; with bus
// volume 0x4000 and mixer level 32768 a mixed wave sample comes out unchanged.
class Mixer : public testing::Test {
protected:
    void SetUp() override {
        ARInit(nullptr, 0);
        memset(blocks, 0, sizeof blocks);
        for (u32& w : res) w = 0;
        res[1] = pack(0, 0x4000);  // phase 0: taps (0, 0, 0, 0x4000)
        for (int i = 0; i < 16; i++) afc[i] = pack(kAfcPairs[2 * i], kAfcPairs[2 * i + 1]);
        pc_dsp_setup_table(blocks, res, afc);
    }
    u32 put_wave(const std::vector<u8>& bytes) {
        const u32 at = ARAlloc(static_cast<u32>(bytes.size()));
        ARStartDMA(ARAM_DIR_MRAM_TO_ARAM, reinterpret_cast<uintptr_t>(bytes.data()), at,
                   static_cast<u32>(bytes.size()));
        return at;
    }
    static std::vector<u8> pcm16(const std::vector<s16>& samples) {
        std::vector<u8> b;
        for (s16 s : samples) {
            b.push_back(static_cast<u8>(static_cast<u16>(s) >> 8));
            b.push_back(static_cast<u8>(s));
        }
        return b;
    }
    DSPVoiceBlock& voice(int ch, u32 aram, u16 format, u32 end, u16 pitch = 0x1000) {
        DSPVoiceBlock& b = blocks[ch];
        b.playing = 1;
        b.restart = 1;
        b.pitch = pitch;
        b.format = format;
        b.aram_addr = aram;
        b.loop_end = end;
        b.end = end;
        b.mixer[0] = {PC_DSP_BUS_LEFT_A, 0x4000, 0x4000, 0};
        return b;
    }
    // Renders n sub-frames; returns the interleaved output.
    std::vector<s16> render(int n, u16 level = 32768) {
        std::vector<s16> out(static_cast<size_t>(n) * 160, 0x7777);
        pc_dsp_sync_frame(n, out.data(), level);
        for (int i = 0; i < n; i++) pc_dsp_render_subframe();
        return out;
    }
    static std::vector<s16> left(const std::vector<s16>& out) {
        std::vector<s16> l;
        for (size_t i = 0; i < out.size(); i += 2) l.push_back(out[i]);
        return l;
    }

    DSPVoiceBlock blocks[PC_DSP_VOICES];
    u32 res[128];
    u32 afc[16];
};

TEST_F(Mixer, UnityPitchTakesOneSamplePerOutputThroughPhaseZero) {
    std::vector<s16> wave;
    for (int i = 0; i < 100; i++) wave.push_back(static_cast<s16>(8 * (i + 1)));
    voice(0, put_wave(pcm16(wave)), PC_DSP_FMT_PCM16, 100);
    const std::vector<s16> l = left(render(1));
    // The output lags the wave by one sample (the newest tap) and never
    // reaches a silent phase.
    EXPECT_EQ(l[0], 0);
    for (int i = 1; i < 80; i++) ASSERT_EQ(l[i], wave[i - 1]) << i;
}

TEST_F(Mixer, PitchStepsThroughTheWaveAndPicksTheFilterPhaseFromTheFraction) {
    // Phase 0 passes the newest tap whole, phase 32 at half; the others are
    // silent, so each output shows which phase and which sample it used.
    res[2 * 32 + 1] = pack(0, 0x2000);
    pc_dsp_setup_table(blocks, res, afc);
    std::vector<s16> wave;
    for (int i = 0; i < 30; i++) wave.push_back(static_cast<s16>(1024 * (i + 1)));
    const u32 at = put_wave(pcm16(wave));
    const auto s = [&](int k) { return wave[static_cast<size_t>(k)]; };
    const struct {
        u16 pitch;
        std::vector<s16> expect;
    } cases[] = {
        // Half speed: phases 0, 32, 0, 32...; each sample twice, whole then half.
        {0x0800, {0, 0, s(0), static_cast<s16>(s(0) / 2), s(1), static_cast<s16>(s(1) / 2), s(2)}},
        // One and a half: the fraction alternates between 0 and 2048.
        {0x1800, {0, static_cast<s16>(s(0) / 2), s(2), static_cast<s16>(s(3) / 2), s(5), static_cast<s16>(s(6) / 2)}},
        // Double speed skips every other sample.
        {0x2000, {0, s(1), s(3), s(5), s(7)}},
        // A fraction of 64 is phase 1, which is silent here.
        {0x1040, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        voice(0, at, PC_DSP_FMT_PCM16, 30, c.pitch).ended = 0;
        const std::vector<s16> l = left(render(1));
        for (size_t i = 0; i < c.expect.size(); i++) EXPECT_EQ(l[i], c.expect[i]) << "pitch " << c.pitch << " at " << i;
    }
}

TEST_F(Mixer, PcmEightBitAndBusSelection) {
    std::vector<u8> wave(200);
    for (int i = 0; i < 200; i++) wave[i] = static_cast<u8>(i % 2 ? -4 : 4);
    const u32 at = put_wave(wave);
    const struct {
        u16 bus;
        bool left, right;
    } cases[] = {
        {PC_DSP_BUS_LEFT_A, true, false},  {PC_DSP_BUS_LEFT_B, true, false}, {PC_DSP_BUS_RIGHT_A, false, true},
        {PC_DSP_BUS_RIGHT_B, false, true}, {0x0DC0, false, false},           {0, false, false},
    };
    for (const auto& c : cases) {
        DSPVoiceBlock& b = voice(0, at, PC_DSP_FMT_PCM8, 200);
        b.mixer[0].bus = c.bus;
        const std::vector<s16> out = render(1);
        EXPECT_EQ(out[2 * 1], c.left ? 4 * 256 : 0) << std::hex << c.bus;
        EXPECT_EQ(out[2 * 2 + 1], c.right ? -4 * 256 : 0) << std::hex << c.bus;
    }
}

TEST_F(Mixer, NonLoopingAdpcmWaveEndsWhenItsTwentyFirstSampleIsNeeded) {
    // Two 9-byte blocks; a quarter pitch takes 20 samples per sub-frame.
    std::vector<u8> wave = {0x00, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11,
                            0x00, 0x22, 0x22, 0x22, 0x22, 0x22, 0x22, 0x22, 0x22};
    DSPVoiceBlock& b = voice(3, put_wave(wave), PC_DSP_FMT_ADPCM4, 20, 0x0400);
    render(1);
    EXPECT_EQ(b.ended, 0);
    render(1);
    EXPECT_EQ(b.ended, 1);
    // An ended channel is skipped: nothing of it reaches the buses.
    const std::vector<s16> out = render(1);
    for (s16 v : out) ASSERT_EQ(v, 0);
}

TEST_F(Mixer, LoopRestartsAtTheLoopStartWithTheLoopHistory) {
    // Block 0 counts 1..16 with pair 1 (it adds the previous sample); block 1
    // then goes on from its history, so the history shows in the output.
    struct Case {
        const char* what;
        u8 loop_header;
        s16 hist1, hist2;
        s16 first, step;  // the loop block's samples: first, first + step, ...
    };
    const Case cases[] = {
        {"pair 1 (2048, 0) adds the previous sample", 0x01, 1000, 0, 1001, 1},
        {"pair 4 (4096, -2048) extends the line of both histories", 0x04, 100, 90, 110, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        const u8 code = c.loop_header == 0x01 ? 0x11 : 0x00;
        std::vector<u8> wave = {0x01, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, c.loop_header};
        for (int i = 0; i < 8; i++) wave.push_back(code);
        DSPVoiceBlock& b = voice(0, put_wave(wave), PC_DSP_FMT_ADPCM4, 32);
        b.loop = 1;
        b.loop_start = 16;
        b.loop_hist1 = c.hist1;
        b.loop_hist2 = c.hist2;
        b.mixer[0].target_volume = b.mixer[0].current_volume = 0x4000;
        const std::vector<s16> l = left(render(1, 32768 / 8));  // level: output = sample / 8
        std::vector<s16> expect = {0};
        for (int i = 1; i <= 32; i++) expect.push_back(static_cast<s16>(i));  // first pass
        for (int pass = 0; pass < 2; pass++)
            for (int i = 0; i < 16; i++) expect.push_back(static_cast<s16>(c.first + i * c.step));
        for (size_t i = 0; i < expect.size(); i++) {
            // Sample / 2 (filter) * 0x4000 >> 16 * level >> 12.
            const s32 mixed = ((expect[i] / 2) * 0x4000) >> 16;
            ASSERT_EQ(l[i], static_cast<s16>((mixed * (32768 / 8)) >> 12)) << i;
        }
        EXPECT_EQ(b.ended, 0);
    }
}

TEST_F(Mixer, LoopStartAtOrPastTheEndEndsTheVoice) {
    std::vector<s16> wave(16, 64);
    DSPVoiceBlock& b = voice(0, put_wave(pcm16(wave)), PC_DSP_FMT_PCM16, 16);
    b.loop = 1;
    b.loop_start = 16;
    render(1);
    EXPECT_EQ(b.ended, 1);
}

TEST_F(Mixer, VolumeRampsAcrossTheSubFrameThenStandsAtTheTarget) {
    std::vector<s16> wave(400, 0x4000);
    DSPVoiceBlock& b = voice(0, put_wave(pcm16(wave)), PC_DSP_FMT_PCM16, 400);
    b.mixer[0] = {PC_DSP_BUS_LEFT_A, 0x4000, 0, 0};
    b.mixer[1] = {PC_DSP_BUS_RIGHT_A, 0, 0, 0};
    std::vector<s16> out = render(1, 4096);
    // The filter halves the wave to 0x2000; the last sample of the ramp is
    // mixed at 0x4000 x 79 / 80.
    EXPECT_EQ(out[2 * 79], (0x2000 * (0x4000 * 79 / 80)) >> 16);
    EXPECT_EQ(b.mixer[0].current_volume, 0x4000);
    for (int i = 0; i < 80; i++) ASSERT_EQ(out[2 * i + 1], 0) << "a silent connection adds nothing";
    out = render(1, 4096);
    EXPECT_EQ(out[0], (0x2000 * 0x4000) >> 16);
    EXPECT_EQ(out[2 * 79], (0x2000 * 0x4000) >> 16);
}

TEST_F(Mixer, EveryConnectionReachesItsTargetWhetherItsBusIsHeardOrNot) {
    std::vector<s16> wave(400, 0x4000);
    const struct {
        u16 bus;
        bool left, right;
    } cases[] = {
        {PC_DSP_BUS_LEFT_A, true, false}, {PC_DSP_BUS_LEFT_B, true, false}, {PC_DSP_BUS_RIGHT_A, false, true},
        {PC_DSP_BUS_RIGHT_B, false, true}, {0x0DC0, false, false},          {0x0B00, false, false},
        {0, false, false},
    };
    const u32 at = put_wave(pcm16(wave));
    for (const auto& c : cases) {
        DSPVoiceBlock& b = voice(0, at, PC_DSP_FMT_PCM16, 400);
        b.ended = 0;
        b.mixer[0] = {c.bus, 0x4000, 0x2000, 0};
        const std::vector<s16> out = render(2, 4096);
        EXPECT_EQ(b.mixer[0].current_volume, 0x4000) << std::hex << c.bus;
        EXPECT_EQ(out[160 + 2 * 10] != 0, c.left) << std::hex << c.bus;
        EXPECT_EQ(out[160 + 2 * 10 + 1] != 0, c.right) << std::hex << c.bus;
    }
}

TEST_F(Mixer, PausedVoiceAdvancesButIsNotMixedAndDoesNotRamp) {
    std::vector<s16> wave;
    for (int i = 0; i < 400; i++) wave.push_back(static_cast<s16>(8 * i));
    DSPVoiceBlock& b = voice(0, put_wave(pcm16(wave)), PC_DSP_FMT_PCM16, 400);
    b.pause = 1;
    b.mixer[0].current_volume = 0;
    std::vector<s16> out = render(1);
    for (s16 v : out) ASSERT_EQ(v, 0);
    EXPECT_EQ(b.mixer[0].current_volume, 0);
    b.pause = 0;
    b.mixer[0].current_volume = 0x4000;
    out = render(1);
    // The wave went on during the pause: sub-frame 2 starts 80 samples in.
    EXPECT_EQ(out[0], wave[79]);
}

TEST_F(Mixer, RestartRequestResetsTheVoiceAndIsCleared) {
    std::vector<s16> wave;
    for (int i = 0; i < 400; i++) wave.push_back(static_cast<s16>(8 * i));
    DSPVoiceBlock& b = voice(0, put_wave(pcm16(wave)), PC_DSP_FMT_PCM16, 400);
    render(1);
    EXPECT_EQ(b.restart, 0);
    b.restart = 1;
    const std::vector<s16> l = left(render(1));
    EXPECT_EQ(l[0], 0);
    EXPECT_EQ(l[5], wave[4]);
}

TEST_F(Mixer, WavesWithoutDataOrFormatStaySilent) {
    const struct {
        const char* what;
        u32 aram;
        u16 format;
    } cases[] = {
        {"unknown format", PC_ARAM_RESERVED, 7},
        {"address past the end of ARAM", PC_ARAM_SIZE, PC_DSP_FMT_PCM16},
    };
    for (const auto& c : cases) {
        memset(blocks, 0, sizeof blocks);
        voice(0, c.aram, c.format, 100);
        for (s16 v : render(2)) ASSERT_EQ(v, 0) << c.what;
    }
    // A wave running into the end of ARAM ends instead of reading past it.
    memset(blocks, 0, sizeof blocks);
    DSPVoiceBlock& b = voice(0, PC_ARAM_SIZE - 4, PC_DSP_FMT_PCM16, 1000);
    render(1);
    EXPECT_EQ(b.ended, 1);
}

TEST_F(Mixer, FrameBookkeeping) {
    std::vector<s16> wave(4000, 800);
    voice(0, put_wave(pcm16(wave)), PC_DSP_FMT_PCM16, 4000);
    std::vector<s16> out(7 * 160 + 4, 0x5555);
    pc_dsp_sync_frame(7, out.data(), 32768);
    for (int i = 0; i < 7 * 160; i++) ASSERT_EQ(out[i], 0) << "sync zeroes the frame";
    for (int i = 0; i < 9; i++) pc_dsp_render_subframe();  // two more than the frame has
    EXPECT_EQ(out[7 * 160 - 2], 800);
    EXPECT_EQ(out[7 * 160], 0x5555) << "nothing is written past the frame";
}

TEST_F(Mixer, SixtyFourVoicesSaturateInsteadOfWrapping) {
    std::vector<s16> wave(200, 30000);
    const u32 at = put_wave(pcm16(wave));
    for (int ch = 0; ch < PC_DSP_VOICES; ch++) voice(ch, at, PC_DSP_FMT_PCM16, 200);
    const std::vector<s16> l = left(render(1));
    EXPECT_EQ(l[10], 32767);
}

}  // namespace
