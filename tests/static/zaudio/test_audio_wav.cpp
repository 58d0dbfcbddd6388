// The output as it is heard: WAV dumps of the frame path checked by a Python
// reader (length, frequency, level and buffer joins).
#include "zaudio_fixture.h"

#include <cmath>

using zaudio_test::Library;

namespace {

// A 1 kHz sine at -6 dBFS, continuous across calls, interleaved stereo.
s16 g_sine[DAC_SIZE];
u32 g_phase = 0;
s16* sine_callback(s32 frames) {
    for (s32 i = 0; i < frames; i++, g_phase++) {
        const s16 v = static_cast<s16>(std::lround(16384.0 * std::sin(2 * M_PI * 1000.0 * g_phase / 32000.0)));
        g_sine[2 * i] = v;
        g_sine[2 * i + 1] = v;
    }
    return g_sine;
}

int check(const std::vector<std::string>& args) { return pi_test::run_tool("check_audio_wav.py", args); }

class WavDump : public Library {
protected:
    void TearDown() override {
        pc_audio_shutdown();
        Library::TearDown();
    }
    // Renders the given number of audio frames into "out.wav".
    void dump_frames(int frames) {
        ASSERT_EQ(pc_audio_dump_open("out.wav"), 1);
        for (int i = 0; i < frames; i++) {
            pc_audio_process_frame();
            drain_output();
        }
        pc_audio_shutdown();  // finishes the file
    }
};

}  // namespace

TEST_F(WavDump, DeterministicRunsHoldThirtyTwoThousandFramesPerSecond) {
    start();
    ASSERT_EQ(pc_audio_frame_driven(), 1);
    ASSERT_EQ(pc_audio_dump_open("out.wav"), 1);
    for (int video = 0; video < 120; video++) {
        pc_audio_frame();
        drain_output();
    }
    pc_audio_shutdown();
    EXPECT_EQ(check({"out.wav", "--frames", "64000", "--frames-tol", "560"}), 0);
}

TEST_F(WavDump, MixCallbackToneIsCleanAcrossBufferJoins) {
    start();
    g_phase = 0;
    Zac_RegisterMixcallback(sine_callback, 3);
    dump_frames(60);
    // The first three buffers of a fresh start are silence.
    EXPECT_EQ(check({"out.wav", "--skip", "1680", "--freq", "1000", "--rms-dbfs", "-9.03", "--rms-tol", "0.1",
                     "--seams", "560"}),
              0);
}

TEST_F(WavDump, DspVoiceSineOnTheMainBuses) {
    start();
    u8* base = pc_aram_get_base();
    const u32 aram = 0x40000;
    for (int i = 0; i < 32; i++) {
        const s16 v = static_cast<s16>(std::lround(6000 * std::sin(2 * M_PI * i / 32)));
        base[aram + 2 * i] = static_cast<u8>(static_cast<u16>(v) >> 8);
        base[aram + 2 * i + 1] = static_cast<u8>(v);
    }
    DSPVoiceBlock* b = GetDspHandle(0);
    b->format = PC_DSP_FMT_PCM16;
    b->aram_addr = aram;
    b->pitch = 0x1000;
    b->loop = 1;
    b->loop_end = 32;
    b->end = 32;
    b->mixer[0] = {0xD00, 0x4000, 0x4000, 0};
    b->mixer[1] = {0xD60, 0x4000, 0x4000, 0};
    b->playing = 1;
    dump_frames(40);
    EXPECT_EQ(check({"out.wav", "--skip", "1680", "--freq", "1000", "--seams", "560"}), 0);
}
