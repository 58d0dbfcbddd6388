// The sound library's 8-bit sound emulation: the rate by fill level, silence
// for generate requests alone, the ring's cap, the sequencer's modes, and a
// pulse channel sounding at its period's pitch once the queue exists.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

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

TEST(EmuSound, PulseSoundsAtItsPeriodsPitch) {
    EmuSound_Reset();
    EmuSound_CreateQueue();
    Sound_Write(0x4015, 0x80, 0);  // the start reads bit 7 for pulse 1
    Sound_Write(0x4000, 0xBF, 0);  // half duty, loop, constant volume 15
    Sound_Write(0x4002, 253, 0);
    Sound_Write(0x4003, 0x00, 0);
    std::vector<s16> out(32028);
    Sound_Make_TWQ((s32)out.size(), out.data());
    double mean = 0;
    for (s16 s : out) mean += s;
    mean /= out.size();
    int rising = 0, first = -1, last = -1;
    for (size_t i = 1000; i < out.size(); i++) {
        if (out[i - 1] < mean && out[i] >= mean) {
            if (first < 0) first = (int)i;
            last = (int)i;
            rising++;
        }
    }
    ASSERT_GT(rising, 10);
    const double measured = (rising - 1) * 32028.5 / (last - first);
    const double want = pitch_to32_twq(253) * 32028.5 / 2097152.0;  // 32 steps per 0x200000
    EXPECT_NEAR(measured, want, want * 0.005);
    EXPECT_NEAR(want, 223721.6 / 254 / 1000.875 * 32768 * 32028.5 / 2097152.0, 1.0);
    EmuSound_Reset();
}

}  // namespace
