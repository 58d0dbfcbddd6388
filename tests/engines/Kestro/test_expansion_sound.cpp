// The cartridge sound units heard through the console's mixer: a unit's
// registers are set, the sound unit and the board's cycle hook run for about
// a second of emulated time, and the output's spectrum gives the tone's
// fundamental and level.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "apu.h"
#include "expansion.h"
#include "kestro_test_util.h"
#include "large_cart.h"

namespace {

constexpr double kCpuHz = 1789773.0;
constexpr double kSampleHz = kCpuHz / 8;
constexpr size_t kFftSize = 1 << 18;  // 1.17 s of samples, 0.85 Hz per bin

std::vector<uint8_t> cartImage(uint8_t mapper, uint32_t prgKB, uint32_t chrKB) {
    std::vector<uint8_t> img(16, 0);
    img[0] = 'N';
    img[1] = 'E';
    img[2] = 'S';
    img[3] = 0x1A;
    img[4] = (uint8_t)(prgKB / 16);
    img[5] = (uint8_t)(chrKB / 8);
    img[6] = (uint8_t)(mapper << 4);
    img[7] = (uint8_t)(mapper & 0xF0);
    img.resize(16 + (prgKB + chrKB) * 1024, 0);
    return img;
}

// Loads a blank cartridge; the CPU does not run, only the sound unit and the
// board's cycle hook.
class SoundRig {
public:
    bool load(uint8_t mapper, uint32_t prgKB = 128, uint32_t chrKB = 128) {
        testing::internal::CaptureStdout();
        bool ok = m_.load(cartImage(mapper, prgKB, chrKB));
        testing::internal::GetCapturedStdout();
        return ok;
    }
    void write(std::vector<CartWrite> w) {
        testing::internal::CaptureStdout();
        writeAll(w);
        testing::internal::GetCapturedStdout();
    }
    // Left-channel samples after `settle` samples are thrown away.
    std::vector<double> run(size_t samples, size_t settle = 20000) {
        std::vector<double> out;
        out.reserve(samples);
        apuUpdate();
        size_t total = samples + settle;
        size_t seen = 0;
        while (seen < total) {
            for (int i = 0; i < 8 * 2048; i++) {
                apuCycle();
                mapperCycle();
            }
            const int16_t* buf = reinterpret_cast<const int16_t*>(apuGetBuf());
            size_t frames = apuGetBufSize() / 4;
            for (size_t f = 0; f < frames && seen < total; f++, seen++)
                if (seen >= settle) out.push_back(buf[2 * f]);
            apuUpdate();
        }
        return out;
    }

private:
    kestro_test::Machine m_;
};

void fft(std::vector<std::complex<double>>& a) {
    size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; i++) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        std::complex<double> w(cos(-2 * M_PI / len), sin(-2 * M_PI / len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> wn(1);
            for (size_t k = 0; k < len / 2; k++) {
                std::complex<double> u = a[i + k], v = a[i + k + len / 2] * wn;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                wn *= w;
            }
        }
    }
}

struct Tone {
    double hz;         // frequency of the strongest component above 20 Hz
    double amplitude;  // its amplitude (Hann window, energy of the main lobe)
};

Tone strongest(const std::vector<double>& x) {
    size_t n = x.size();
    std::vector<std::complex<double>> a(n);
    double w2 = 0;
    for (size_t i = 0; i < n; i++) {
        double w = 0.5 - 0.5 * cos(2 * M_PI * i / n);
        a[i] = x[i] * w;
        w2 += w * w;
    }
    fft(a);
    size_t lo = (size_t)(20.0 * n / kSampleHz), best = lo;
    for (size_t k = lo; k < n / 2; k++)
        if (std::abs(a[k]) > std::abs(a[best])) best = k;
    double e = 0;
    for (size_t k = best - 4; k <= best + 4; k++) e += std::norm(a[k]);
    return {best * kSampleHz / n, 2 * sqrt(e / (n * w2))};
}

double binHz() { return kSampleHz / kFftSize; }

int peakToPeak(const std::vector<double>& x) {
    double lo = 0, hi = 0;
    for (double v : x) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    return (int)(hi - lo);
}

// Amplitude of the fundamental of a 50 % square wave swinging over p-p.
double squareFundamental(double pp) { return 2 * pp / M_PI; }

uint32_t pulseTbl(int n) { return (uint32_t)(95.52 / (8128.0 / n + 100) * 32768); }

struct ToneCase {
    const char* name;
    uint8_t board;
    std::vector<CartWrite> writes;
    double hz;
    double amplitude;  // 0: not checked
};

class ExpansionTone : public testing::TestWithParam<ToneCase> {};

TEST_P(ExpansionTone, FundamentalAndLevel) {
    const ToneCase& c = GetParam();
    SoundRig rig;
    ASSERT_TRUE(rig.load(c.board));
    rig.write(c.writes);
    Tone t = strongest(rig.run(kFftSize));
    EXPECT_NEAR(t.hz, c.hz, 1.5 * binHz());
    if (c.amplitude > 0) { EXPECT_NEAR(t.amplitude, c.amplitude, 0.04 * c.amplitude); }
}

// One unit alone: the mixer gain is APU_ampVol[1] / 64 = 112 / 64.
constexpr double kGain1 = 112.0 / 64.0;

// The Namco 163 wave: 16 samples, eight of 15 then eight of 0, on channel 7.
const std::vector<CartWrite> kN163Square = {
    {0xF800, 0x80}, {0x4800, 0xFF}, {0x4800, 0xFF}, {0x4800, 0xFF}, {0x4800, 0xFF}, {0x4800, 0}, {0x4800, 0},
    {0x4800, 0},    {0x4800, 0},    {0xF800, 0xF8}, {0x4800, 0x00}, {0x4800, 0},    {0x4800, 0x10}, {0x4800, 0},
    {0x4800, 0xF0}, {0x4800, 0},    {0x4800, 0},    {0x4800, 0x0F}};

INSTANTIATE_TEST_SUITE_P(
    Units, ExpansionTone,
    testing::Values(
        ToneCase{"Vrc6Pulse", 24, {{0x9000, 0x7F}, {0x9001, 111}, {0x9002, 0x80}}, kCpuHz / (16 * 112),
                 squareFundamental(15 * 262 * kGain1)},
        ToneCase{"Vrc6Pulse2Scaled", 24, {{0xA000, 0x75}, {0xA001, 0xF0}, {0xA002, 0x86}, {0x9003, 0x02}},
                 kCpuHz / (16 * (0x6F + 1)), squareFundamental(5 * 262 * kGain1)},
        ToneCase{"Vrc6Saw", 24, {{0xB000, 20}, {0xB001, 127}, {0xB002, 0x80}}, kCpuHz / (14 * 128), 0},
        ToneCase{"Pmx5Pulse", 5, {{0x5015, 1}, {0x5000, 0xBF}, {0x5002, 111}, {0x5003, 0x08}},
                 kCpuHz / (16 * 112), squareFundamental(pulseTbl(15) * kGain1)},
        ToneCase{"Sunsoft5BSquare", 69, {{0xC000, 0}, {0xE000, 56}, {0xC000, 7}, {0xE000, 0x3E}, {0xC000, 8},
                                         {0xE000, 0x0F}},
                 kCpuHz / (32 * 56), squareFundamental(10922 * kGain1)},
        ToneCase{"Namco163Wave", 19, kN163Square, kCpuHz * 4096 / (15.0 * 1 * 65536 * 16),
                 squareFundamental(225 * 26 * kGain1)},
        ToneCase{"Vrc7Sine", 85,
                 {{0x9010, 0}, {0x9030, 0x21}, {0x9010, 1}, {0x9030, 0x21}, {0x9010, 2}, {0x9030, 0x3F},
                  {0x9010, 3}, {0x9030, 0}, {0x9010, 4}, {0x9030, 0xF0}, {0x9010, 5}, {0x9030, 0xF0},
                  {0x9010, 6}, {0x9030, 0}, {0x9010, 7}, {0x9030, 0}, {0x9010, 0x30}, {0x9030, 0x00},
                  {0x9010, 0x10}, {0x9030, 0x00}, {0x9010, 0x20}, {0x9030, 0x19}},
                 (kCpuHz / 36) * 256 * 16 * 1 / 524288, 1048576.0 / 128 * kGain1}),
    [](const testing::TestParamInfo<ToneCase>& i) { return std::string(i.param.name); });

struct SilentCase {
    const char* name;
    uint8_t board;
    std::vector<CartWrite> writes;
};

class ExpansionSilence : public testing::TestWithParam<SilentCase> {};

TEST_P(ExpansionSilence, OutputStaysFlat) {
    const SilentCase& c = GetParam();
    SoundRig rig;
    ASSERT_TRUE(rig.load(c.board));
    rig.write(c.writes);
    EXPECT_EQ(peakToPeak(rig.run(20000, 100)), 0);
}

std::vector<CartWrite> n163With(uint8_t volume, uint8_t sampleByte) {
    return {{0xF800, 0x80}, {0x4800, sampleByte}, {0x4800, sampleByte}, {0xF800, 0xF8}, {0x4800, 0},          {0x4800, 0},          {0x4800, 0x10},
            {0x4800, 0},    {0x4800, 0xFC},       {0x4800, 0},          {0x4800, 0},
            {0x4800, volume}};
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ExpansionSilence,
    testing::Values(
        SilentCase{"Pmx5Period7", 5, {{0x5015, 1}, {0x5000, 0xBF}, {0x5002, 7}, {0x5003, 0x08}}},
        SilentCase{"Pmx5Period2047", 5, {{0x5015, 1}, {0x5000, 0xBF}, {0x5002, 0xFF}, {0x5003, 0x0F}}},
        SilentCase{"Pmx5LengthNotLoadedWhileDisabled", 5, {{0x5000, 0xBF}, {0x5002, 111}, {0x5003, 0x08}, {0x5015, 1}}},
        SilentCase{"Sunsoft5BPeriod0", 69, {{0xC000, 7}, {0xE000, 0x3E}, {0xC000, 8}, {0xE000, 0x0F}}},
        SilentCase{"Namco163Volume0", 19, n163With(0, 0xF0)},
        SilentCase{"Namco163Sample8", 19, n163With(0x0F, 0x88)}),
    [](const testing::TestParamInfo<SilentCase>& i) { return std::string(i.param.name); });

// The console's own pulse is scaled by the unit count: 112/128 of its level
// on a board with one sound unit.
TEST(ExpansionMix, ConsolePulseScaledByUnitCount) {
    const std::vector<CartWrite> pulse = {{0x4015, 1}, {0x4000, 0xBF}, {0x4002, 111}, {0x4003, 0x08}};
    double level[2];
    const uint8_t boards[2] = {0, 24};
    for (int i = 0; i < 2; i++) {
        SoundRig rig;
        ASSERT_TRUE(rig.load(boards[i], 32, 8));
        rig.write(pulse);
        Tone t = strongest(rig.run(1 << 16));
        EXPECT_NEAR(t.hz, kCpuHz / (16 * 112), 6 * binHz());
        level[i] = t.amplitude;
    }
    EXPECT_NEAR(level[1] / level[0], 112.0 / 128.0, 0.01);
    // A second load does not keep the first cartridge's units.
    SoundRig rig;
    ASSERT_TRUE(rig.load(24));
    EXPECT_EQ(audioExpansion, 0x01);
    ASSERT_TRUE(rig.load(0, 32, 8));
    EXPECT_EQ(audioExpansion, 0);
}

// Sunsoft 5B envelope shapes: the level after each step of period 1.
struct ShapeCase {
    const char* name;
    uint8_t shape;
    int (*index)(int step);  // volume-table index at envelope step 0-63
};

class Sunsoft5BEnvelope : public testing::TestWithParam<ShapeCase> {};

TEST_P(Sunsoft5BEnvelope, LevelsOverTime) {
    const ShapeCase& c = GetParam();
    SoundRig rig;
    ASSERT_TRUE(rig.load(69));
    rig.write({{0xC000, 11}, {0xE000, 1}, {0xC000, 12}, {0xE000, 0}, {0xC000, 13}, {0xE000, c.shape}});
    bool repeats = s5b_envRepeatTbl[c.shape] != 0;
    for (int adv = 1; adv <= 150; adv++) {
        for (int i = 0; i < 16; i++) mapperCycle();
        int step = repeats ? adv % 64 : std::min(adv, 63);
        ASSERT_EQ(s5b_apu.envLevel, s5b_apu.volTbl[c.index(step)]) << "advance " << adv;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, Sunsoft5BEnvelope,
    testing::Values(ShapeCase{"Shape8FallsRepeating", 8, [](int s) { return 31 - (s & 31); }},
                    ShapeCase{"Shape9FallsOnce", 9, [](int s) { return s < 32 ? 31 - s : 0; }},
                    ShapeCase{"Shape11FallsThenHolds", 11, [](int s) { return s < 32 ? 31 - s : 31; }},
                    ShapeCase{"Shape14Triangle", 14, [](int s) { return s < 32 ? s : 63 - s; }}),
    [](const testing::TestParamInfo<ShapeCase>& i) { return std::string(i.param.name); });

TEST(Vrc7Tables, SpotValues) {
    SoundRig rig;
    // A 5B board loaded before this one filled the 5B tables; cleared, they
    // show that this board's load leaves them alone.
    s5b_apu = {};
    ASSERT_TRUE(rig.load(85));
    EXPECT_EQ(vrc7_apu.logSinTbl[0], 4194304);
    EXPECT_EQ(vrc7_apu.logSinTbl[512], 0);
    EXPECT_EQ(vrc7_apu.keyScaleTbl[1], 1572864);
    EXPECT_EQ(vrc7_apu.keyScaleTbl[15], 3670016);
    EXPECT_EQ(vrc7_apu.attackTbl[0], 4194304);
    EXPECT_EQ(vrc7_apu.attackTbl[1], 4194304);
    EXPECT_EQ(vrc7_apu.attnToAmpTbl[0], 1048576);
    EXPECT_EQ(vrc7_apu.amTbl[0], 104857);
    EXPECT_EQ(s5b_apu.volTbl[31], 0);  // the 5B unit is not on this board
    // Key-on while on does not restart the envelope; key-off during attack
    // converts the level through the attack table.
    rig.write({{0x9010, 0x30}, {0x9030, 0x10}, {0x9010, 0x10}, {0x9030, 0x80}, {0x9010, 0x20}, {0x9030, 0x18}});
    for (int i = 0; i < 36 * 3; i++) apuCycle();
    uint32_t env = vrc7_apu.ch[0].slot[1].env;
    ASSERT_EQ(vrc7_apu.ch[0].slot[1].state, 1);
    rig.write({{0x9030, 0x18}});
    EXPECT_EQ(vrc7_apu.ch[0].slot[1].env, env);
    rig.write({{0x9030, 0x08}});
    EXPECT_EQ(vrc7_apu.ch[0].slot[1].state, 4);
    EXPECT_EQ(vrc7_apu.ch[0].slot[1].env, (uint32_t)vrc7_apu.attackTbl[(env >> 14) & 255]);
}

TEST(Pmx5Pcm, ReadModeAndInterrupt) {
    SoundRig rig;
    ASSERT_TRUE(rig.load(5));
    rig.write({{0x5010, 0x80}, {0x5011, 0x40}});
    EXPECT_EQ(pmx5pcm, 0x40);
    rig.write({{0x5011, 0}});
    EXPECT_EQ(interrupt & 0x20, 0x20);
    EXPECT_EQ(memGet8(0x5010), 0x80);
    EXPECT_EQ(memGet8(0x5010), 0x00);
    // Read mode: $5011 is ignored, reads of $8000-$BFFF feed the level.
    rig.write({{0x5010, 0x81}, {0x5011, 0x33}, {0x5114, 0x80}, {0x5100, 3}});
    EXPECT_EQ(pmx5pcm, 0);
    EXPECT_EQ(memGet8(0x8000), 0);  // ROM bank 0 of a blank image
    EXPECT_EQ(interrupt & 0x20, 0x20);
    rig.write({{0x5010, 0x01}});
    EXPECT_EQ(interrupt & 0x20, 0);
}

}  // namespace
