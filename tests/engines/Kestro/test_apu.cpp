// Sound unit: length counters, frame counter and its IRQ, the sample channel
// fed by the CPU's DMA, and the held output of a muted pulse.
#include <gtest/gtest.h>

#include <cstring>

#include "apu.h"
#include "cpu.h"
#include "mem.h"
#include "ppu.h"

namespace {

// Cartridge space $8000-$FFFF for the DMA tests: a NOP sled with the vectors
// pointing at $8000, sample bytes placed by the test.
uint8_t rom[0x8000];
uint8_t romGet(uint16_t a) { return rom[a & 0x7FFF]; }

class ApuTest : public ::testing::Test {
protected:
    void SetUp() override {
        apuInitBufs();
        apuInit();
        apuBoot();
        interrupt = 0;
        cpu_odd_cycle = 0;
    }
    void TearDown() override { apuDeinitBufs(); }

    // One CPU cycle of the sound unit alone.
    void step(int n = 1) {
        for (int i = 0; i < n; i++) {
            cpu_odd_cycle ^= 1;
            apuCycle();
        }
    }
    // Writes $4017 in a cycle of the given parity, as the CPU would.
    void write4017(uint8_t v, uint8_t parity) {
        cpu_odd_cycle = parity;
        apuSetReg17(0x4017, v);
        apuCycle();
    }
};

TEST_F(ApuTest, LengthTableLoadsOnlyEnabledChannels) {
    static const uint8_t expected[32] = {10, 254, 20, 2,  40, 4,  80, 6,  160, 8,  60, 10, 14, 12, 26, 14,
                                         12, 16,  24, 18, 48, 20, 96, 22, 192, 24, 72, 26, 16, 28, 32, 30};
    apuSetReg15(0x4015, 0x0F);
    for (int i = 0; i < 32; i++) {
        uint8_t v = static_cast<uint8_t>(i << 3);
        apuSetReg03(0x4003, v);
        apuSetReg07(0x4007, v);
        apuSetReg0B(0x400B, v);
        apuSetReg0F(0x400F, v);
        EXPECT_EQ(apu.p1Len, expected[i]) << i;
        EXPECT_EQ(apu.p2Len, expected[i]) << i;
        EXPECT_EQ(apu.triLen, expected[i]) << i;
        EXPECT_EQ(apu.noiseLen, expected[i]) << i;
    }
    EXPECT_EQ(apuGetReg15(0x4015) & 0x0F, 0x0F);

    apuSetReg15(0x4015, 0x00);
    EXPECT_EQ(apuGetReg15(0x4015) & 0x0F, 0);
    apuSetReg03(0x4003, 0x08);  // disabled: not loaded
    EXPECT_EQ(apuGetReg15(0x4015) & 0x01, 0);
}

struct LengthRunCase {
    const char* name;
    uint8_t ctrl;      // $4000: bit 5 halts the counter
    uint8_t lenIndex;  // $4003 bits 3-7
    int sequences;     // whole four-step sequences run
    bool stillOn;
};

class ApuLengthRun : public ApuTest, public ::testing::WithParamInterface<LengthRunCase> {};

TEST_P(ApuLengthRun, CountsDownTwicePerSequence) {
    const LengthRunCase& c = GetParam();
    write4017(0x40, 1);  // four-step, no IRQ
    apuSetReg15(0x4015, 0x01);
    apuSetReg00(0x4000, c.ctrl);
    apuSetReg03(0x4003, static_cast<uint8_t>(c.lenIndex << 3));
    step(29830 * c.sequences + 4);
    EXPECT_EQ((apuGetReg15(0x4015) & 1) != 0, c.stillOn);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ApuLengthRun,
    ::testing::Values(LengthRunCase{"TwoEndsAfterOneSequence", 0x00, 3, 1, false},  // length 2
                      LengthRunCase{"FourOutlastsOneSequence", 0x00, 5, 1, true},   // length 4
                      LengthRunCase{"FourEndsAfterTwo", 0x00, 5, 2, false},
                      LengthRunCase{"HaltKeepsIt", 0x20, 3, 3, true}),
    [](const ::testing::TestParamInfo<LengthRunCase>& i) { return std::string(i.param.name); });

struct FrameIrqCase {
    const char* name;
    uint8_t value;  // written to $4017
    bool irq;
};

class ApuFrameIrq : public ApuTest, public ::testing::WithParamInterface<FrameIrqCase> {};

TEST_P(ApuFrameIrq, FlagThenLineOnceASequence) {
    const FrameIrqCase& c = GetParam();
    write4017(c.value, 1);
    int flagAt = -1, lineAt = -1;
    for (int i = 1; i <= 2 * 37282; i++) {
        step();
        if (flagAt < 0 && apu.frameIrqFlag) flagAt = i;
        if (lineAt < 0 && (interrupt & 0x02)) lineAt = i;
    }
    if (!c.irq) {
        EXPECT_EQ(flagAt, -1);
        EXPECT_EQ(lineAt, -1);
        return;
    }
    // The flag is readable from the step before the CPU's line rises.
    EXPECT_GE(flagAt, 29828);
    EXPECT_LE(flagAt, 29831);
    EXPECT_EQ(lineAt, flagAt + 1);
    uint8_t s = apuGetReg15(0x4015);
    EXPECT_EQ(s & 0x40, 0x40);
    EXPECT_EQ(apuGetReg15(0x4015) & 0x40, 0);
    EXPECT_EQ(interrupt & 0x02, 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, ApuFrameIrq,
                         ::testing::Values(FrameIrqCase{"FourStep", 0x00, true},
                                           FrameIrqCase{"FourStepInhibited", 0x40, false},
                                           FrameIrqCase{"FiveStep", 0x80, false},
                                           FrameIrqCase{"FiveStepInhibited", 0xC0, false}),
                         [](const ::testing::TestParamInfo<FrameIrqCase>& i) { return std::string(i.param.name); });

TEST_F(ApuTest, InhibitingClearsPendingFrameIrq) {
    write4017(0x00, 1);
    step(29835);
    ASSERT_NE(interrupt & 0x02, 0);
    apuSetReg17(0x4017, 0x40);
    EXPECT_EQ(interrupt & 0x02, 0);
    EXPECT_EQ(apuGetReg15(0x4015) & 0x40, 0);
}

struct FiveStepClockCase {
    uint8_t parity;     // of the cycle that writes $4017
    int cyclesToClock;  // cycles after the write until lengths are clocked
};

class ApuFiveStepClock : public ApuTest, public ::testing::WithParamInterface<FiveStepClockCase> {};

TEST_P(ApuFiveStepClock, WritingFiveStepClocksAtOnceByParity) {
    write4017(0x40, 1);
    apuSetReg15(0x4015, 0x01);
    apuSetReg03(0x4003, 0x08);  // length 254
    step(3);
    ASSERT_EQ(apu.p1Len, 254);
    write4017(0x80, GetParam().parity);
    int n = 0;
    while (apu.p1Len == 254 && n < 10) {
        step();
        n++;
    }
    EXPECT_EQ(apu.p1Len, 253);
    EXPECT_EQ(n, GetParam().cyclesToClock);
}

INSTANTIATE_TEST_SUITE_P(Parity, ApuFiveStepClock,
                         ::testing::Values(FiveStepClockCase{1, 1}, FiveStepClockCase{0, 2}));

TEST_F(ApuTest, MutedPulseHoldsItsLastOutput) {
    apuSetReg15(0x4015, 0x01);
    apuSetReg00(0x4000, 0xDF);  // duty 3, halt, constant volume 15
    apuSetReg02(0x4002, 0x20);
    apuSetReg03(0x4003, 0x08);
    uint8_t seen = 0;
    for (int i = 0; i < 4000; i++) {
        step();
        seen |= apu.p1Out;
    }
    ASSERT_EQ(seen, 15);
    // Stop on a cycle that left the output high, then mute with period 7.
    while (apu.p1Out != 15) step();
    apuSetReg02(0x4002, 0x07);
    apuSetReg03(0x4003, 0x08);
    for (int i = 0; i < 4000; i++) {
        step();
        ASSERT_EQ(apu.p1Out, 15) << i;
    }
}

TEST_F(ApuTest, SamplesAreStereoPairsEveryEighthCycle) {
    step(8 * 100);
    ASSERT_EQ(apuGetBufSize(), 100u * 4);
    const int16_t* s = reinterpret_cast<const int16_t*>(apuGetBuf());
    for (int i = 0; i < 200; i += 2) EXPECT_EQ(s[i], s[i + 1]);
    EXPECT_TRUE(apuUpdate());
    EXPECT_EQ(apuGetBufSize(), 0u);
}

TEST_F(ApuTest, UnemptiedBufferStopsAtItsEnd) {
    // Far more than a frame's worth without apuUpdate must not overrun.
    step(8 * 20000);
    EXPECT_LE(apuGetBufSize(), 29828u);
}

// --- Sample channel through the real CPU's DMA -------------------------------

class ApuDmcTest : public ::testing::Test {
protected:
    void SetUp() override {
        memset(rom, 0xEA, sizeof(rom));  // NOP
        rom[0x7FFA] = 0x00;
        rom[0x7FFB] = 0x80;
        rom[0x7FFC] = 0x00;
        rom[0x7FFD] = 0x80;
        rom[0x7FFE] = 0x00;
        rom[0x7FFF] = 0x80;
        apuInitBufs();
        cpuInit();
        ppuInit();
        memInit();
        apuInit();
        memInitGetSetPointers();
        for (int a = 0x8000; a < 0x10000; a++) memGet8ptr[a] = romGet;
        interrupt = 0;
    }
    void TearDown() override { apuDeinitBufs(); }

    void run(int cycles) {
        for (int i = 0; i < cycles; i++) {
            ASSERT_TRUE(cpuCycle());
            ppuCycle();
            apuCycle();
        }
    }
    void fillSample(uint16_t at, uint8_t byte, int count) {
        for (int i = 0; i < count; i++) rom[(at + i) & 0x7FFF] = byte;
    }
};

struct DmcLevelCase {
    const char* name;
    uint8_t start;
    uint8_t byte;
    uint8_t end;
};

class ApuDmcLevel : public ApuDmcTest, public ::testing::WithParamInterface<DmcLevelCase> {};

TEST_P(ApuDmcLevel, LevelStaysWithin0To127) {
    const DmcLevelCase& c = GetParam();
    run(10);  // power-on sequence
    // The sample lives at $C000 + 64 * 2; the rest of the space plays the
    // opposite bytes, so a fetch from the wrong place shows.
    fillSample(0xC000, static_cast<uint8_t>(~c.byte), 0x400);
    fillSample(0xC080, c.byte, 0x101);
    apuSetReg11(0x4011, c.start);
    apuSetReg10(0x4010, 0x0F);  // fastest rate, no loop, no IRQ
    apuSetReg12(0x4012, 2);
    apuSetReg13(0x4013, 0x10);  // 257 bytes
    apuSetReg15(0x4015, 0x10);
    EXPECT_EQ(apuGetReg15(0x4015) & 0x10, 0x10);
    run(54 * 8 * 100);
    EXPECT_EQ(apu.dmcVol, c.end);
    EXPECT_GE(apu.dmcCurAddr, 0xC080 + 98);  // read on from the start address
    EXPECT_LE(apu.dmcCurAddr, 0xC080 + 102);
}

INSTANTIATE_TEST_SUITE_P(Levels, ApuDmcLevel,
                         ::testing::Values(DmcLevelCase{"UpFromEven", 0, 0xFF, 126},
                                           DmcLevelCase{"UpFromOdd", 1, 0xFF, 127},
                                           DmcLevelCase{"DownFromOdd", 127, 0x00, 1},
                                           DmcLevelCase{"DownFromEven", 126, 0x00, 0}),
                         [](const ::testing::TestParamInfo<DmcLevelCase>& i) { return std::string(i.param.name); });

struct DmcEndCase {
    const char* name;
    uint8_t ctrl;  // $4010
    bool irq;
    bool stillPlaying;
};

class ApuDmcEnd : public ApuDmcTest, public ::testing::WithParamInterface<DmcEndCase> {};

TEST_P(ApuDmcEnd, EndOfSample) {
    const DmcEndCase& c = GetParam();
    run(10);
    apuSetReg10(0x4010, c.ctrl);
    apuSetReg12(0x4012, 0);
    apuSetReg13(0x4013, 0);  // one byte
    apuSetReg15(0x4015, 0x10);
    run(54 * 8 * 4);
    uint8_t s = apuGetReg15(0x4015);
    EXPECT_EQ((s & 0x80) != 0, c.irq);
    EXPECT_EQ((interrupt & 0x04) != 0, c.irq);
    EXPECT_EQ((s & 0x10) != 0, c.stillPlaying);
    // A $4015 write acknowledges the sample IRQ.
    apuSetReg15(0x4015, 0x00);
    EXPECT_EQ(interrupt & 0x04, 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, ApuDmcEnd,
                         ::testing::Values(DmcEndCase{"Plain", 0x0F, false, false},
                                           DmcEndCase{"Irq", 0x8F, true, false},
                                           DmcEndCase{"Loop", 0x4F, false, true},
                                           DmcEndCase{"LoopBeatsIrq", 0xCF, false, true}),
                         [](const ::testing::TestParamInfo<DmcEndCase>& i) { return std::string(i.param.name); });

}  // namespace
