// The sound library's 8-bit sound emulation: the rate by fill level, silence
// for generate requests alone, the ring's cap, the sequencer's modes,
// the channels against the 8-bit core's own sound unit on the same register
// writes, the delta channel's sample bits, and the expansion units' decoders.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "apu.h"
#include "cpu.h"
#include "expansion.h"
#include "zaudio/emu_sound.h"

namespace {

TEST(EmuSound, RateByFillLevel) {
    struct Case {
        u32 held;
        f32 rate;
    } cases[] = {
        {0, 2.5f}, {900, 2.5f}, {1119, 1685.0f / 1680 * 2.038168f}, {1120, 2.038168f}, {1680, 2.038168f}, {8192, 1680.0f / (5 * 8192.0f - 6720) * 2.038168f},
    };
    for (const Case& c : cases) EXPECT_NEAR(emu_sound_rate(c.held), c.rate, 1e-5) << c.held;
    EXPECT_NEAR(emu_sound_rate(8192), 0.1f, 0.01f);
}

TEST(EmuSound, GenerateRequestsAloneGiveSilence) {
    EmuSound_Reset();
    u32 most = 0;
    for (int frame = 0; frame < 4; frame++) {
        for (s32 i = 0; i < 262; i++) {
            const u32 before = buffer_remain;
            Sound_Write(0, 0, i * 114);
            most = std::max(most, buffer_remain - before);
        }
    }
    EXPECT_LE(most, 3u);
    // Below 1,120 held about 2.5 a request, then about 2.04 and fewer.
    EXPECT_GT(buffer_remain, 2000u);
    EXPECT_LT(buffer_remain, 4u * 262 * 3);
    for (u32 i = 0; i < buffer_remain; i++) ASSERT_EQ(sound_loop_buffer[i], 0) << i;
    // Register writes without a queue are refused: still silent.
    Sound_Write(0x4015, 0xFF, 0);
    Sound_Write(0x4000, 0xBF, 0);
    Sound_Write(0x4003, 0x08, 0);
    for (int i = 0; i < 100; i++) Sound_Write(0, 0, 0);
    for (u32 i = 0; i < buffer_remain; i++) ASSERT_EQ(sound_loop_buffer[i], 0) << i;
    EmuSound_Exit();
    EXPECT_EQ(exitflag, 1);
}

TEST(EmuSound, RingStopsAtItsSize) {
    EmuSound_Reset();
    buffer_remain = EMU_SOUND_RING - 2;  // as after a long run nobody read
    for (int i = 0; i < 262 * 2; i++) Sound_Write(0, 0, 0);
    EXPECT_EQ(buffer_remain, EMU_SOUND_RING);
    EXPECT_EQ(write_pointer, 2u);
    const u32 wp = write_pointer;
    Sound_Write(0, 0, 0);
    EXPECT_EQ(write_pointer, wp);
}

TEST(EmuSound, SequencerModes) {
    EmuSound_Reset();
    EmuSound_CreateQueue();
    Sound_Write(0x4017, 0x80, 0);
    s16 out[4];
    Sound_Make_TWQ(1, out);
    EXPECT_EQ(PHASE_SAMPLE, 160u);
    Sound_Write(0x4017, 0x00, 0);
    Sound_Make_TWQ(1, out);
    EXPECT_EQ(PHASE_SAMPLE, 133u);
    EXPECT_EQ(sbuffer[23], 0);
    Sound_Write(0x5015, 0x03, 0);  // an expansion register: cached only
    Sound_Make_TWQ(1, out);
    EXPECT_EQ(sbuffer[213], 3);
    EmuSound_Reset();
}

// ---------------------------------------------------------------- against the core

// The console's CPU clock, and the library's nominal output rate.
constexpr double kCpuHz = 1789773.0;
constexpr double kEmuHz = 32028.0;
constexpr double kCoreHz = kCpuHz / 8;

struct RegWrite {
    u16 reg;
    u8 value;
};

// Samples of the library's emulation after the given writes, `seconds` long.
std::vector<double> emu_render(const std::vector<RegWrite>& writes, double seconds) {
    EmuSound_Reset();
    EmuSound_CreateQueue();
    for (const RegWrite& w : writes) Sound_Write(w.reg, w.value, 0);
    std::vector<s16> out((size_t)(seconds * kEmuHz));
    Sound_Make_TWQ((s32)out.size(), out.data());
    EmuSound_Reset();
    return std::vector<double>(out.begin(), out.end());
}

// Left-channel samples of the core's own sound unit after the same writes.
std::vector<double> core_render(const std::vector<RegWrite>& writes, double seconds) {
    using Set = void (*)(uint16_t, uint8_t);
    static const Set regs[0x18] = {apuSetReg00, apuSetReg01, apuSetReg02, apuSetReg03, apuSetReg04, apuSetReg05,
                                   apuSetReg06, apuSetReg07, apuSetReg08, nullptr,     apuSetReg0A, apuSetReg0B,
                                   apuSetReg0C, nullptr,     apuSetReg0E, apuSetReg0F, apuSetReg10, apuSetReg11,
                                   apuSetReg12, apuSetReg13, nullptr,     apuSetReg15, nullptr,     apuSetReg17};
    testing::internal::CaptureStdout();
    apuInitBufs();
    apuInit();
    apuBoot();
    testing::internal::GetCapturedStdout();
    interrupt = 0;
    cpu_odd_cycle = 0;
    for (const RegWrite& w : writes) {
        const Set set = regs[w.reg - 0x4000];
        if (set) set(w.reg, w.value);
    }
    const size_t want = (size_t)(seconds * kCoreHz);
    std::vector<double> out;
    out.reserve(want);
    apuUpdate();
    while (out.size() < want) {
        for (int i = 0; i < 8 * 4096; i++) {
            cpu_odd_cycle ^= 1;
            apuCycle();
        }
        const int16_t* buf = reinterpret_cast<const int16_t*>(apuGetBuf());
        const size_t frames = apuGetBufSize() / 4;
        for (size_t f = 0; f < frames && out.size() < want; f++) out.push_back(buf[2 * f]);
        apuUpdate();
    }
    apuDeinitBufs();
    return out;
}

// Rising crossings of the window's mean give the tone's frequency; the last
// sample that differs from the final level by more than a trace gives the
// time the tone stopped.
struct Heard {
    double hz;
    double last;
};

Heard listen(const std::vector<double>& x, double rate, double from, double to) {
    const size_t a = (size_t)(from * rate), b = std::min(x.size(), (size_t)(to * rate));
    double mean = 0;
    for (size_t i = a; i < b; i++) mean += x[i];
    mean /= (double)(b - a);
    int rising = 0;
    size_t first = 0, last = 0;
    for (size_t i = a + 1; i < b; i++) {
        if (x[i - 1] < mean && x[i] >= mean) {
            if (rising == 0) first = i;
            last = i;
            rising++;
        }
    }
    const double hz = rising > 1 ? (rising - 1) * rate / (double)(last - first) : 0.0;
    size_t end = b - 1;
    while (end > a && std::fabs(x[end] - x[b - 1]) <= 40.0) end--;
    return {hz, (double)end / rate};
}

struct ToneCase {
    const char* name;
    std::vector<RegWrite> writes;
    double from, to;  // the window heard, in seconds
    bool timed;       // the tone stops inside the window: compare when
    double spread = 0.01;  // of the frequency; the noise's crossings are a statistic
};

class EmuSoundAgainstCore : public testing::TestWithParam<ToneCase> {};

TEST_P(EmuSoundAgainstCore, SameToneOnTheSameWrites) {
    const ToneCase& c = GetParam();
    const double seconds = c.to + 0.05;
    const Heard emu = listen(emu_render(c.writes, seconds), kEmuHz, c.from, c.timed ? c.from + 0.05 : c.to);
    const Heard core = listen(core_render(c.writes, seconds), kCoreHz, c.from, c.timed ? c.from + 0.05 : c.to);
    const Heard emu_end = listen(emu_render(c.writes, seconds), kEmuHz, c.from, c.to);
    const Heard core_end = listen(core_render(c.writes, seconds), kCoreHz, c.from, c.to);
    ASSERT_GT(core.hz, 20.0) << "the core made no tone";
    // One output sample in 32,028 a second, over a window of tenths of one.
    EXPECT_NEAR(emu.hz, core.hz, core.hz * c.spread);
    if (c.timed) {
        // Both count the same quarter frames (about 4.2 ms each).
        EXPECT_NEAR(emu_end.last, core_end.last, 0.012);
        EXPECT_LT(core_end.last, c.to - 0.05) << "the tone did not stop in the window";
        EXPECT_GT(core_end.last, c.from + 0.05);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Channels, EmuSoundAgainstCore,
    testing::Values(
        // Half duty, held, constant volume 15; the period's high bits set.
        ToneCase{"Pulse1HighPeriod", {{0x4015, 0x01}, {0x4000, 0xBF}, {0x4002, 0xFD}, {0x4003, 0x01}}, 0.1, 0.5, false},
        ToneCase{"Pulse2Quarter", {{0x4015, 0x02}, {0x4004, 0x7F}, {0x4006, 0xA0}, {0x4007, 0x08}}, 0.1, 0.5, false},
        ToneCase{"Triangle", {{0x4015, 0x04}, {0x4008, 0xFF}, {0x400A, 0xFD}, {0x400B, 0x08}}, 0.1, 0.5, false},
        // Length index 2: 20 half frames, a sixth of a second.
        ToneCase{"Pulse1Length", {{0x4015, 0x01}, {0x4000, 0x9F}, {0x4002, 0x7F}, {0x4003, 0x10}}, 0.02, 0.4, true},
        // Envelope period 4 quarter frames, not looped: silent after 15 steps.
        ToneCase{"Pulse1Envelope", {{0x4015, 0x01}, {0x4000, 0x83}, {0x4002, 0x7F}, {0x4003, 0x08}}, 0.02, 0.4, true},
        // Length index 12: 14 half frames.
        ToneCase{"NoiseLength", {{0x4015, 0x08}, {0x400C, 0x1F}, {0x400E, 0x04}, {0x400F, 0x60}}, 0.02, 0.4, true, 0.08},
        ToneCase{"TriangleLength", {{0x4015, 0x04}, {0x4008, 0x7F}, {0x400A, 0x7F}, {0x400B, 0x60}}, 0.02, 0.4, true},
        // Sweeps by period >> 7 every half frame, up on pulse 1 and down on
        // pulse 2 (a step apart at most: 6 of 768).
        ToneCase{"Pulse1SweepUp", {{0x4015, 0x01}, {0x4000, 0xBF}, {0x4001, 0x87}, {0x4002, 0x00}, {0x4003, 0x03}},
                 0.2, 0.4, false, 0.02},
        ToneCase{"Pulse2SweepDown", {{0x4015, 0x02}, {0x4004, 0xBF}, {0x4005, 0x8F}, {0x4006, 0x00}, {0x4007, 0x03}},
                 0.2, 0.4, false, 0.02},
        ToneCase{"Pulse2SweepSlow", {{0x4015, 0x02}, {0x4004, 0xBF}, {0x4005, 0xBF}, {0x4006, 0x00}, {0x4007, 0x03}},
                 0.2, 0.4, false, 0.02}),
    [](const testing::TestParamInfo<ToneCase>& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------- delta channel

class EmuSoundDelta : public testing::Test {
protected:
    void SetUp() override {
        EmuSound_Reset();
        EmuSound_CreateQueue();
        memset(low_, 0x00, sizeof(low_));
        memset(high_, 0xFF, sizeof(high_));
        EmuSound_SetSampleMemory(low_, high_);
    }
    void TearDown() override { EmuSound_Reset(); }
    // Samples rendered until the channel stops (or `limit`).
    u32 play_until_stopped(u32 limit) {
        s16 out[1];
        u32 n = 0;
        Sound_Make_TWQ(1, out);
        while (emu_sound_dpcm_active() && n < limit) {
            Sound_Make_TWQ(1, out);
            n++;
        }
        return n;
    }
    u8 low_[0x2000];
    u8 high_[0x2000];
};

TEST_F(EmuSoundDelta, PlaysItsBitsAtTheCoresRate) {
    for (u8 rate : {0, 7, 15}) {
        SetUp();
        Sound_Write(0x4010, rate, 0);
        Sound_Write(0x4012, 128, 0);  // 8 KB in: the $E000 window, all ones
        Sound_Write(0x4013, 16, 0);   // (16 + 1) x 8 bits
        Sound_Write(0x4015, 0x10, 0);
        const u32 samples = play_until_stopped(100000);
        const double want = 17 * 8 * dmcPeriodNtsc[rate] / kCpuHz * kEmuHz;
        EXPECT_NEAR(samples, want, want * 0.01 + 1) << (int)rate;
        EXPECT_EQ(emu_sound_dpcm_bias(), 127) << "ones count up to the top";
        EXPECT_EQ(emu_sound_dpcm_ended(), 0) << "no end flag asked for";
    }
}

TEST_F(EmuSoundDelta, CountsEachBitAndKeepsItsRange) {
    // Eight bits of zeros from a bias of 20: down by 2 each, held at 0.
    Sound_Write(0x4011, 20, 0);
    Sound_Write(0x4010, 0x8F, 0);  // end flag asked for, fastest rate
    Sound_Write(0x4012, 0, 0);     // the $C000 window, all zeros
    Sound_Write(0x4013, 0, 0);
    Sound_Write(0x4015, 0x10, 0);
    play_until_stopped(1000);
    EXPECT_EQ(emu_sound_dpcm_bias(), 4);
    EXPECT_EQ(emu_sound_dpcm_ended(), 1);
    // The level follows the bias: 20, then 16 down, leaves about 4 x 216.
    s16 out[40];
    Sound_Make_TWQ(40, out);
    EXPECT_NEAR(out[39], 4 * 216, 150);
    // Four zeros, four ones (most significant first): the bias dips and
    // comes back where it started.
    high_[0] = 0x0F;
    Sound_Write(0x4011, 60, 0);
    Sound_Write(0x4012, 128, 0);
    Sound_Write(0x4015, 0x10, 0);
    play_until_stopped(1000);
    EXPECT_EQ(emu_sound_dpcm_bias(), 60);
    // Looped, it keeps playing; turning it off stops it.
    Sound_Write(0x4010, 0x4F, 0);
    Sound_Write(0x4015, 0x10, 0);
    EXPECT_EQ(play_until_stopped(5000), 5000u);
    Sound_Write(0x4015, 0x00, 0);
    EXPECT_EQ(play_until_stopped(10), 0u);
}

TEST(EmuSoundDeltaMemory, NeverStartsWithoutSampleMemory) {
    EmuSound_Reset();
    EmuSound_CreateQueue();
    Sound_Write(0x4011, 64, 0);
    Sound_Write(0x4015, 0x10, 0);
    s16 out[1];
    Sound_Make_TWQ(1, out);
    EXPECT_EQ(emu_sound_dpcm_active(), 0);
    EXPECT_EQ(emu_sound_dpcm_bias(), 64);
    EmuSound_Reset();
}

// ---------------------------------------------------------------- expansion units

// Frequency of a level the core's unit puts out once per CPU cycle.
template <typename Step>
double core_unit_hz(Step step, double seconds) {
    const u32 cycles = (u32)(seconds * kCpuHz);
    int rising = 0;
    u32 first = 0, last = 0;
    u8 prev = step();
    for (u32 i = 1; i < cycles; i++) {
        const u8 now = step();
        if (now > prev && (rising == 0 || now > 0)) {
            if (rising == 0) first = i;
            last = i;
            rising++;
        }
        prev = now;
    }
    return rising > 1 ? (rising - 1) * kCpuHz / (double)(last - first) : 0.0;
}

// A position of the library's accumulators is 0x10000; a VRC pulse has 16
// steps, its saw 7 of 16 positions each, a PMX5 pulse 32 as the console's.
double emu_hz(u32 inc, u32 cycle) { return inc * kEmuHz / cycle; }

TEST(EmuSoundExpansion, VrcPitchesMatchTheCoresUnit) {
    for (u32 period : {111u, 0x2F0u, 0x6F0u}) {
        EmuSound_Reset();
        EmuSound_CreateQueue();
        PMX_MODE = 1;
        Sound_Write(0x5000, 0x7F, 0);  // half duty, volume 15
        Sound_Write(0x5001, (u8)period, 0);
        Sound_Write(0x5002, (u8)(0x80 | (period >> 8)), 0);
        Sound_Write(0x5008, 20, 0);
        Sound_Write(0x5009, (u8)period, 0);
        Sound_Write(0x500A, (u8)(0x80 | (period >> 8)), 0);
        s16 out[1];
        Sound_Make_TWQ(1, out);
        EXPECT_EQ(out[0], 0) << "the units' state is never rendered";
        ASSERT_EQ(emu_vrc.pulse[0].period, period);
        EXPECT_EQ(emu_vrc.pulse[0].active, 1);
        EXPECT_EQ(emu_vrc.pulse[0].duty, 7);
        EXPECT_NEAR(emu_vrc.pulse[0].level, 1.0f, 1e-6);
        for (u8 vol : {0, 5, 7, 12}) {
            Sound_Write(0x5004, vol, 0);
            Sound_Make_TWQ(1, out);
            EXPECT_NEAR(emu_vrc.pulse[1].level, vol / 15.0f, 1e-6) << "the steps are linear";
        }
        EXPECT_EQ(emu_vrc.saw.rate, 46) << "20 x 7 / 3";
        EXPECT_EQ(emu_vrc.saw.active, 1);

        vrc6AudioInit();
        vrc6AudioSet8_9XX0(0x9000, 0x7F);
        vrc6AudioSet8_9XX1(0x9001, (u8)period);
        vrc6AudioSet8_9XX2(0x9002, (u8)(0x80 | (period >> 8)));
        vrc6AudioSet8_BXX0(0xB000, 20);
        vrc6AudioSet8_BXX1(0xB001, (u8)period);
        vrc6AudioSet8_BXX2(0xB002, (u8)(0x80 | (period >> 8)));
        const double pulse_hz = core_unit_hz(
            [] {
                vrc6AudioClockTimers();
                vrc6AudioCycle();
                return vrc6_apu.p[0].out;
            },
            0.25);
        vrc6AudioInit();
        vrc6AudioSet8_BXX0(0xB000, 20);
        vrc6AudioSet8_BXX1(0xB001, (u8)period);
        vrc6AudioSet8_BXX2(0xB002, (u8)(0x80 | (period >> 8)));
        const double saw_hz = core_unit_hz(
            [] {
                vrc6AudioClockTimers();
                vrc6AudioCycle();
                return (u8)(vrc6_apu.sawOut == 0 ? 1 : 0);  // one rise a cycle, at its reset
            },
            0.25);
        EXPECT_NEAR(emu_hz(emu_vrc.pulse[0].inc, 16 * 0x10000), pulse_hz, pulse_hz * 0.005) << period;
        EXPECT_NEAR(emu_hz(emu_vrc.saw.inc, 7 * 16 * 0x10000), saw_hz, saw_hz * 0.005) << period;

        // The enable register silences each channel on its own.
        Sound_Write(0x5015, 0x02, 0);
        Sound_Make_TWQ(1, out);
        EXPECT_EQ(emu_vrc.pulse[0].active, 0);
        EXPECT_EQ(emu_vrc.saw.active, 0);
        EmuSound_Reset();
    }
}

TEST(EmuSoundExpansion, Pmx5PulsesDecodeAsTheCoresUnit) {
    EmuSound_Reset();
    EmuSound_CreateQueue();
    Sound_Write(0x5015, 0x01, 0);
    Sound_Write(0x5000, 0xBF, 0);
    Sound_Write(0x5002, 0x6F, 0);
    Sound_Write(0x5003, 0x51, 0);  // length index 10, period high 1
    Sound_Write(0x5007, 0x51, 0);  // pulse 2 not enabled: stays off
    Sound_Write(0x5011, 0x42, 0);
    Sound_Write(0x5008, 0xFF, 0);  // beyond the two pulses: nothing here
    s16 out[1];
    Sound_Make_TWQ(1, out);
    EXPECT_EQ(out[0], 0);
    const EmuPmx5Pulse& p = emu_pmx5.pulse[0];
    EXPECT_EQ(p.period, 0x16Fu);
    EXPECT_EQ(p.duty, 2);
    EXPECT_EQ(p.constant, 1);
    EXPECT_EQ(p.vol, 15);
    EXPECT_EQ(p.length, 30u * 4);
    EXPECT_EQ(p.active, 1);
    EXPECT_EQ(emu_pmx5.pulse[1].active, 0);
    EXPECT_EQ(emu_pmx5.pcm, 0x42);

    pmx5AudioInit();
    pmx5AudioSet8(0x5015, 0x01);
    pmx5AudioSet8(0x5000, 0xBF);
    pmx5AudioSet8(0x5002, 0x6F);
    pmx5AudioSet8(0x5003, 0x51);
    const double core_hz = core_unit_hz(
        [] {
            pmx5AudioClockTimers();
            pmx5AudioCycle();
            return pmx5_p1Out;
        },
        0.2);
    EXPECT_NEAR(emu_hz(p.inc, 32 * 0x10000), core_hz, core_hz * 0.005);
    Sound_Write(0x5015, 0x00, 0);
    Sound_Make_TWQ(1, out);
    EXPECT_EQ(emu_pmx5.pulse[0].active, 0);
    EmuSound_Reset();
}

TEST(EmuSoundExpansion, DiskUnitDecodesItsRegisters) {
    EmuSound_Reset();
    EmuSound_CreateQueue();
    Sound_Write(0x4023, 0x03, 0);
    Sound_Write(0x4040, 0xFC, 0);
    Sound_Write(0x407F, 0x07, 0);
    Sound_Write(0x4082, 0xE8, 0);
    Sound_Write(0x4083, 0x03, 0);  // frequency 1,000
    Sound_Write(0x4080, 0x95, 0);  // direct gain 21
    Sound_Write(0x4084, 0x8A, 0);  // direct modulation gain 10
    Sound_Write(0x4085, 0x7F, 0);  // modulation counter -1
    for (int i = 0; i < 33; i++) Sound_Write(0x4088, (u8)(i | 8), 0);
    s16 out[1];
    Sound_Make_TWQ(1, out);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(emu_disk.silent, 0);
    EXPECT_EQ(emu_disk.wave[0], 0x3F);
    EXPECT_EQ(emu_disk.wave[63], 0x01);
    EXPECT_EQ(emu_disk.freq, 1000u);
    EXPECT_EQ(emu_disk.gain, 21);
    EXPECT_EQ(emu_disk.mod_gain, 10);
    EXPECT_EQ(emu_disk.mod_counter, -1);
    // One entry of 3 bits a write; the 33rd wraps to the first.
    EXPECT_EQ(emu_disk.mod_table[0], 32 & 7);
    EXPECT_EQ(emu_disk.mod_table[31], 31 & 7);
    EXPECT_EQ(emu_disk.mod_write, 1u);
    // The wave plays its 64 entries at the console clock x frequency / 2^22.
    EXPECT_NEAR(emu_hz(emu_disk.inc, 64 * 0x10000), kCpuHz * 1000 / 4194304.0, 0.5);
    const u8 gains[4] = {30, 20, 15, 12};
    for (u8 g = 0; g < 4; g++) {
        Sound_Write(0x4089, g, 0);
        Sound_Make_TWQ(1, out);
        EXPECT_EQ(emu_disk.master_gain, gains[g]);
    }
    Sound_Write(0x4023, 0x01, 0);
    Sound_Make_TWQ(1, out);
    EXPECT_EQ(emu_disk.silent, 1);
    EmuSound_Reset();
}

}  // namespace
