// The output as it is heard: WAV dumps of the frame path checked by a Python
// reader (length, frequency, level and buffer joins).
#include "nas_sample.h"
#include "zaudio_fixture.h"

#include <cmath>

using nas_test::Sample;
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

TEST_F(WavDump, SequenceEngineVoicesPlayTheirPitchAndLevel) {
    // Voices started straight on their driver registers, one after another,
    // each for 30 audio frames; then a one-shot. 200 engine samples become
    // 140 output frames at 32 kHz: a period of P samples at pitch p sounds
    // at (p / 32768) x 45,714.3 / P Hz.
    start();
    ASSERT_EQ(Vesmo_CheckBoot(), 1);
    ASSERT_GT(AM.voice_count, 0);
    AG.frame_callback = nas_test::free_finished_voices;
    struct Case {
        s32 period, frames;  // the looped sine: frames x 16 samples, whole periods
        f64 ratio;           // pitch; from 2.0 on in two parts
        u16 left, right;     // targets
    } cases[] = {
        {40, 5, 1.0, 4095, 2048},
        {32, 4, 0.703125, 3000, 3000},
        {48, 6, 2.5, 1024, 4095},
    };
    constexpr s32 kFrames = 30;
    std::vector<std::string> args = {pi_test::tools_dir() + "/measure_tone.py", "out.wav"};
    Sample samples[3];
    ASSERT_EQ(pc_audio_dump_open("out.wav"), 1);
    s32 frame = 0;
    auto run = [&](s32 frames) {
        for (s32 i = 0; i < frames; i++, frame++) {
            pc_audio_process_frame();
            drain_output();
        }
    };
    run(4);
    for (size_t i = 0; i < std::size(cases); i++) {
        const Case& c = cases[i];
        nas_test::make_adpcm_sine(samples[i], c.period, 14000.0, c.frames, -1);
        const bool two = c.ratio >= 2.0;
        const u16 pitch = static_cast<u16>(std::lround((two ? c.ratio / 2 : c.ratio) * 32768));
        nas_test::start_voice(0, samples[i], pitch, c.left, c.right, two);
        const s32 from = frame;
        run(kFrames);
        AM.voice_array[0].drv.flags = 0;
        const f64 freq = c.ratio * (32000.0 * 200 / 140) / c.period;
        const f64 peak = samples[i].peak;
        char spec[160];
        // Leave out the pipeline's latency and the volume ramp at both ends.
        std::snprintf(spec, sizeof spec, "%d,%d,%.4f,%.1f,%.1f", (from + 6) * 560, (from + kFrames - 2) * 560, freq,
                      peak * c.left / 4096, peak * c.right / 4096);
        args.push_back("--tone");
        args.push_back(spec);
    }
    run(6);
    // A one-shot of 1,600 samples at pitch 1.0 lasts 1,120 output frames.
    Sample once;
    nas_test::make_adpcm_sine(once, 40, 14000.0, 100, 0);
    nas_test::start_voice(0, once, 0x8000, 4095, 4095);
    const s32 from = frame;
    run(12);
    args.push_back("--oneshot");
    args.push_back(std::to_string(from * 560) + "," + std::to_string(frame * 560) + ",1120");
    pc_audio_shutdown();
    std::string command = pi_test::python();
    for (const std::string& a : args) command += " '" + a + "'";
    const pi_test::CommandResult r = pi_test::run_command(command);
    std::printf("%s", r.output.c_str());
    EXPECT_EQ(r.status, 0) << r.output;
}
