// The audio output path: the ring between AIInitDMA and the device callback
// (volume, overrun, underrun), frame-driven rendering, the producer thread
// over SDL's dummy driver, audio that keeps flowing with no device at all,
// and the WAV dump read back with Python's wave module.
#include "pc_audio.h"
#include "pc_audio_internal.h"
#include "pc_main.h"
#include "pc_settings.h"
#include "pi_test.h"
#include "sdk/ai.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr u32 kFrameValues = 1120;  // one audio frame: 560 stereo samples

struct FakeEngine {
    int renders = 0;
    bool silent = false;
    s16 value = 0;
} engine;

// Renders one audio frame the way the engine's DAC update hands it over.
s32 fake_render(void) {
    engine.renders++;
    if (engine.silent) return 0;
    std::vector<s16> buf(kFrameValues);
    for (u32 i = 0; i < kFrameValues; i++) buf[i] = static_cast<s16>(engine.value + static_cast<s16>(i));
    AIInitDMA(buf.data(), kFrameValues * 2);
    return 1;
}

class AudioPath : public testing::Test {
protected:
    void SetUp() override {
        pc_audio_shutdown();
        engine = {};
        g_pc_settings.master_volume = 100;
        g_pc_deterministic = 0;
        pc_audio_set_render(fake_render);
    }
    void TearDown() override {
        pc_audio_shutdown();
        pc_audio_set_render(nullptr);
        g_pc_deterministic = 0;
        if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    static s16 ring_at(u32 pos) { return pc_audio_ring_values()[pos & (PC_AUDIO_RING_VALUES - 1)]; }
    static std::vector<s16> drain(int bytes) {
        std::vector<s16> out(static_cast<size_t>(bytes) / 2, 0x5A5A);
        pc_audio_callback(nullptr, reinterpret_cast<u8*>(out.data()), bytes);
        return out;
    }
};

TEST_F(AudioPath, MasterVolumeScalesWhatEntersTheRing) {
    const struct {
        s32 volume;
        s16 in[4];
        s16 out[4];
    } cases[] = {
        {0, {3, -3, 32767, -32768}, {0, 0, 0, 0}},
        {100, {3, -3, 32767, -32768}, {3, -3, 32767, -32768}},
        {50, {3, -3, 32767, -32768}, {1, -1, 16383, -16384}},
        {250, {3, -3, 32767, -32768}, {3, -3, 32767, -32768}},  // limited to 100
        {-20, {3, -3, 32767, -32768}, {0, 0, 0, 0}},            // limited to 0
    };
    for (const auto& c : cases) {
        g_pc_settings.master_volume = c.volume;
        const u32 at = pc_audio_ring_write_pos();
        AIInitDMA(c.in, sizeof c.in);
        for (int i = 0; i < 4; i++) EXPECT_EQ(ring_at(at + i), c.out[i]) << "volume " << c.volume << " value " << i;
    }
}

TEST_F(AudioPath, AFullRingKeepsWhatFitsAndCountsEverything) {
    const struct {
        u32 free_values;
        u32 bytes;
        u32 stored;
        u32 counted;
    } cases[] = {
        {PC_AUDIO_RING_VALUES, 2240, 1120, 1120},
        {1000, 2240, 1000, 1120},
        {999, 2240, 998, 1120},  // whole stereo frames only
        {0, 2240, 0, 1120},
        {5000, 2242, 1120, 1120},  // a stray byte is not a frame
    };
    std::vector<s16> buf(1121, 7);
    for (const auto& c : cases) {
        pc_audio_shutdown();
        pc_audio_ring_set_positions(0x10000000u + PC_AUDIO_RING_VALUES - c.free_values, 0x10000000u);
        AIInitDMA(buf.data(), c.bytes);
        EXPECT_EQ(pc_audio_ring_write_pos() - 0x10000000u, PC_AUDIO_RING_VALUES - c.free_values + c.stored)
            << c.free_values;
        EXPECT_EQ(pc_audio_produced(), c.counted);
    }
}

TEST_F(AudioPath, CallbackCopiesWhatIsBufferedAndPlaysZerosAfterIt) {
    std::vector<s16> buf(600);
    for (int i = 0; i < 600; i++) buf[i] = static_cast<s16>(i + 1);
    AIInitDMA(buf.data(), 1200);
    std::vector<s16> out = drain(2048);
    for (int i = 0; i < 600; i++) ASSERT_EQ(out[i], i + 1) << i;
    for (int i = 600; i < 1024; i++) ASSERT_EQ(out[i], 0) << i;
    EXPECT_EQ(pc_audio_get_buffer_fill(), 0);
    // An empty ring plays silence.
    out = drain(64);
    for (s16 v : out) ASSERT_EQ(v, 0);
}

TEST_F(AudioPath, CallbackRepairsAnOverrunByKeepingTheNewestValues) {
    // The counters wrap around 2^32 on the way.
    const u32 read = 0xFFFFFF00u;
    const u32 write = read + PC_AUDIO_RING_VALUES + 5000;
    const s16 tail[4] = {11, 22, 33, 44};
    // Put the newest four values in place, then let the writer lap the reader.
    pc_audio_ring_set_positions(write - 4, write - 4 - 100);
    AIInitDMA(tail, sizeof tail);
    pc_audio_ring_set_positions(write, read);
    std::vector<s16> out = drain(PC_AUDIO_RING_VALUES * 2);
    EXPECT_EQ(pc_audio_ring_read_pos(), write);
    // One whole ring was copied, ending with the newest values.
    EXPECT_EQ(out[PC_AUDIO_RING_VALUES - 4], 11);
    EXPECT_EQ(out[PC_AUDIO_RING_VALUES - 1], 44);
}

TEST_F(AudioPath, DeterministicRunsRenderWhatTheVideoFramesCallFor) {
    g_pc_deterministic = 1;
    pc_audio_start_producer_thread();
    EXPECT_TRUE(pc_audio_frame_driven());
    EXPECT_FALSE(pc_audio_producer_running());
    for (u32 frame = 1; frame <= 60; frame++) {
        pc_audio_frame();
        const u64 owed = static_cast<u64>(frame) * 64000 / 60;
        ASSERT_GE(pc_audio_produced(), owed) << frame;
        ASSERT_LT(pc_audio_produced(), owed + kFrameValues) << frame;
    }
    EXPECT_GE(pc_audio_produced(), 64000u);
    EXPECT_LT(pc_audio_produced(), 64000u + kFrameValues);
    // A sleep of one second runs sixty more video frames' worth.
    EXPECT_EQ(pc_audio_sleep(1000), 1);
    EXPECT_GE(pc_audio_produced(), 128000u);
    EXPECT_LT(pc_audio_produced(), 128000u + kFrameValues);
}

TEST_F(AudioPath, FrameDrivenRenderingIsUnchangedWhenTheValueCountWraps) {
    // After some 18 hours the 32-bit count of values taken wraps around; the
    // frames owed must not jump to hours of audio (nor to none at all).
    const struct {
        const char* what;
        u32 start;
    } cases[] = {
        {"fresh count", 0},
        {"count wraps within the second", 0xFFFFFFFFu - 5000},
        {"count a frame short of wrapping", 0xFFFFFFFFu - kFrameValues + 1},
    };
    for (const auto& c : cases) {
        pc_audio_shutdown();
        engine = {};
        g_pc_deterministic = 1;
        pc_audio_start_producer_thread();
        pc_audio_set_produced(c.start);
        for (int frame = 0; frame < 60; frame++) {
            pc_audio_frame();
            ASSERT_LE(engine.renders, 60) << c.what << ": renders without end";
        }
        const u32 values = pc_audio_produced() - c.start;
        EXPECT_GE(values, 64000u) << c.what;
        EXPECT_LT(values, 64000u + kFrameValues) << c.what;
    }
}

TEST_F(AudioPath, FrameDrivenRenderingStopsWhenTheEngineGivesNothing) {
    g_pc_deterministic = 1;
    pc_audio_start_producer_thread();
    engine.silent = true;
    pc_audio_frame();
    EXPECT_EQ(engine.renders, 1);
}

TEST_F(AudioPath, WithoutADeviceAudioFramesFollowTheVideoFramesAndAreDiscarded) {
    // No device was opened (AIInit never ran or found neither a real nor the
    // dummy driver): nothing drains the ring, so the hub drives the frames.
    ASSERT_FALSE(pc_audio_device_open());
    pc_audio_start_producer_thread();
    EXPECT_TRUE(pc_audio_frame_driven());
    EXPECT_FALSE(pc_audio_producer_running());
    for (int frame = 0; frame < 600; frame++) pc_audio_frame();  // ten seconds
    EXPECT_GE(pc_audio_produced(), 640000u);
    EXPECT_EQ(pc_audio_get_buffer_fill(), 0);
    EXPECT_EQ(pc_audio_sleep(100), 1) << "sleeps are counted in audio frames too";
}

TEST_F(AudioPath, ProducerThreadFillsTheRingAheadOfTheDummyDevice) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    AIInit(nullptr);
    ASSERT_TRUE(pc_audio_device_open());
    pc_audio_start_producer_thread();
    ASSERT_TRUE(pc_audio_producer_running());
    EXPECT_FALSE(pc_audio_frame_driven());

    // The device is still paused: the producer fills to its low-water mark
    // plus at most one frame, then idles.
    for (int i = 0; i < 2000 && pc_audio_get_buffer_fill() <= 4479; i++) SDL_Delay(1);
    SDL_Delay(30);
    EXPECT_GT(pc_audio_get_buffer_fill(), 4479);
    EXPECT_LE(pc_audio_get_buffer_fill(), 4480 + static_cast<s32>(kFrameValues));

    // Playing drains the ring and the producer keeps up.
    const u32 before = pc_audio_produced();
    AIStartDMA();
    for (int i = 0; i < 3000 && pc_audio_produced() < before + 4 * kFrameValues; i++) SDL_Delay(1);
    EXPECT_GE(pc_audio_produced(), before + 4 * kFrameValues);
    pc_audio_shutdown();
    EXPECT_FALSE(pc_audio_producer_running());
    EXPECT_FALSE(pc_audio_device_open());
}

TEST_F(AudioPath, AnUnusableDriverFallsBackToTheDummyDeviceOnce) {
    // No usable sound hardware: the dummy driver keeps the timing, so the
    // producer thread runs as it would with real sound.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    AIInit(nullptr);
    unsetenv("SDL_AUDIODRIVER");
    ASSERT_TRUE(pc_audio_device_open());
    EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "dummy");
    // Later calls open nothing more.
    AIInit(nullptr);
    EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "dummy");
    pc_audio_start_producer_thread();
    EXPECT_TRUE(pc_audio_producer_running());
    EXPECT_FALSE(pc_audio_frame_driven());
    pc_audio_shutdown();
    EXPECT_FALSE(pc_audio_device_open());
    SDL_AudioQuit();
}

class WavDump : public AudioPath {
protected:
    pi_test::ScratchDir dir;

    static u32 le32(const std::vector<unsigned char>& b, size_t at) {
        return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<u32>(b[at + 3]) << 24;
    }
};

TEST_F(WavDump, TenSecondsReadBackWithPythonsWaveModule) {
    ASSERT_EQ(pc_audio_dump_open("run.wav"), 1);
    g_pc_deterministic = 1;
    g_pc_settings.master_volume = 50;  // the dump takes the values before the volume
    engine.value = -300;
    pc_audio_start_producer_thread();
    // Exactly ten seconds: 571 full audio frames plus a short last buffer.
    for (int i = 0; i < 571; i++) fake_render();
    std::vector<s16> rest(640000 - 571 * kFrameValues, 5);
    AIInitDMA(rest.data(), static_cast<u32>(rest.size() * 2));
    pc_audio_shutdown();

    const std::vector<unsigned char> bytes = pi_test::read_file("run.wav");
    ASSERT_EQ(bytes.size(), 44u + 1280000u);
    EXPECT_EQ(le32(bytes, 40), 1280000u);
    EXPECT_EQ(le32(bytes, 4), 1280036u);

    const std::string script =
        "import wave,struct,sys\n"
        "w=wave.open('run.wav','rb')\n"
        "print(w.getnchannels(),w.getsampwidth(),w.getframerate(),w.getnframes())\n"
        "print(*struct.unpack('<4h',w.readframes(2)))\n";
    pi_test::write_text("check.py", script);
    const pi_test::CommandResult r = pi_test::run_command(pi_test::python() + " check.py");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output, "2 2 32000 320000\n-300 -299 -298 -297\n");
}

TEST_F(WavDump, HeaderOfAnUnfinishedDumpLagsByLessThanOneSecond) {
    ASSERT_EQ(pc_audio_dump_open("open.wav"), 1);
    const std::vector<unsigned char> fresh = pi_test::read_file("open.wav");
    ASSERT_EQ(fresh.size(), 44u);
    EXPECT_EQ(le32(fresh, 40), 0u);
    // 150 frames of 2,240 bytes: 336,000 bytes, past two header rewrites.
    for (int i = 0; i < 150; i++) fake_render();
    const std::vector<unsigned char> now = pi_test::read_file("open.wav");
    const u32 header_data = le32(now, 40);
    EXPECT_EQ(le32(now, 4), header_data + 36);
    EXPECT_LE(header_data, 336000u);
    EXPECT_GT(header_data + 128000u, 336000u);
    EXPECT_GE(header_data, 256000u);
}

TEST_F(WavDump, AnUnwritablePathFailsAndTheRunGoesOn) {
    EXPECT_EQ(pc_audio_dump_open("no/such/folder/x.wav"), 0);
    fake_render();
    EXPECT_EQ(pc_audio_produced(), kFrameValues);
}

}  // namespace
