/*
 * Checks the rendering of audio frames and the helpers around it: mixing, buffer rings, player
 * callbacks, message queues, random numbers and the sine table. Tests of the output call start(),
 * note the ring's write position, run pc_audio_process_frame() and look at what handed_since()
 * returns from that position. Sound comes out some calls after it is set up, so these tests run
 * several frames before judging it. The callbacks used here report through the globals
 * g_mix_source and g_calls.
 */
#include "zaudio_fixture.h"

#include <cmath>
#include <cstring>

using zaudio_test::handed_since;
using zaudio_test::Library;

namespace {

// A looping 16-bit sine of period 32 in ARAM on voice 0, heard on the two
// main buses at the given volume.
void program_sine_voice(u32 aram, s16 amplitude, u16 volume) {
    u8* base = pc_aram_get_base();
    for (int i = 0; i < 32; i++) {
        // Samples are stored high byte first: 1000 (0x03E8) becomes 03 E8 and -1000 (0xFC18)
        // becomes FC 18. The cast to u16 keeps the shift free of sign bits.
        const s16 v = static_cast<s16>(std::lround(amplitude * std::sin(2 * M_PI * i / 32)));
        base[aram + 2 * i] = static_cast<u8>(static_cast<u16>(v) >> 8);
        base[aram + 2 * i + 1] = static_cast<u8>(v);
    }
    DSPVoiceBlock* b = GetDspHandle(0);
    // A failed ASSERT returns from this helper only; the calling test carries on.
    ASSERT_NE(b, nullptr);
    b->format = PC_DSP_FMT_PCM16;
    b->aram_addr = aram;
    b->pitch = 0x1000;
    b->loop = 1;
    b->loop_start = 0;
    // The end counts samples, not bytes. 32 samples are one whole sine period, so the jump back to
    // 0 continues the wave without a step.
    b->loop_end = 32;
    b->end = 32;
    b->mixer[0] = {PC_DSP_BUS_LEFT_A, volume, volume, 0};
    b->mixer[1] = {PC_DSP_BUS_RIGHT_A, volume, volume, 0};
    b->playing = 1;
}

// An empty vector also counts as all zero, so a test that needs samples to be there must check the
// size itself.
bool all_zero(const std::vector<s16>& v) {
    for (s16 x : v)
        if (x) return false;
    return true;
}

s16* g_mix_source = nullptr;
// The callback receives only a count, so the buffer has to come from a global. Returning null
// means there is nothing to mix.
s16* mix_source(s32) { return g_mix_source; }

s32 g_calls[4];
s32 count_call(void* arg) {
    // The registered argument is itself the index into g_calls, so a callback that will really run
    // must be registered with 0 to 3.
    g_calls[reinterpret_cast<uintptr_t>(arg)]++;
    return 0;
}
s32 count_once(void* arg) {
    g_calls[reinterpret_cast<uintptr_t>(arg)]++;
    // Answering -1 asks for removal from the callback table.
    return -1;
}

}  // namespace

TEST_F(Library, NothingRendersBeforeTheStart) { EXPECT_EQ(pc_audio_process_frame(), 0); }

TEST_F(Library, StartHandsSilenceFirstAndTheFirstDspFrameInTheFourthCall) {
    start();
    ASSERT_EQ(pc_audio_initialized, 1);
    program_sine_voice(0x10000, 8000, 0x7FFF);
    // The start queued one silent buffer at once.
    EXPECT_EQ(pc_audio_ring_write_pos(), static_cast<u32>(DAC_SIZE));
    std::vector<std::vector<s16>> calls;
    for (int i = 0; i < 4; i++) {
        // Taken before the call, so that handed_since() returns just what this call adds. The
        // first call adds nothing, the next two hand over silence, and the fourth brings the
        // voice.
        const u32 from = pc_audio_ring_write_pos();
        ASSERT_EQ(pc_audio_process_frame(), 1);
        calls.push_back(handed_since(from));
    }
    EXPECT_TRUE(calls[0].empty());
    ASSERT_EQ(calls[1].size(), static_cast<size_t>(DAC_SIZE));
    EXPECT_TRUE(all_zero(calls[1]));
    EXPECT_TRUE(all_zero(calls[2]));
    ASSERT_EQ(calls[3].size(), static_cast<size_t>(DAC_SIZE));
    EXPECT_FALSE(all_zero(calls[3]));
    // Both channels carry the voice.
    EXPECT_EQ(calls[3][2 * 8], calls[3][2 * 8 + 1]);
}

TEST_F(Library, SaturatingMixModes) {
    // Sums are clamped to -32767..32767, not down to -32768: -30000 + -30000 gives -32767.
    // MixExtraTrack reads two planar halves, the second for left and the first for right, so
    // inputs 100 and 200 give left 200 and right 100.
    struct Case {
        const char* name;
        void (*mix)(s16*, const s16*);
        s16 out_before;
        s16 in_first;   // value 0 of the callback's buffer
        s16 in_second;  // value 560 (the second planar half) or value 1
        s16 left;
        s16 right;
    } cases[] = {
        {"mono adds to both", MixMonoTrack, -30000, -30000, 0, -32767, -32767},
        {"mono clamps high", MixMonoTrack, 30000, 30000, 0, 32767, 32767},
        {"wide inverts right", MixMonoTrackWide, 0, 32767, 0, 32767, -32767},
        {"extra: second half left", MixExtraTrack, 0, 100, 200, 200, 100},
        {"interleaved", MixInterleaveTrack, 1000, 5, 7, 1005, 1007},
        {"interleaved low", MixInterleaveTrack, -30000, -30000, -30000, -32767, -32767},
    };
    for (const Case& c : cases) {
        std::vector<s16> out(DAC_SIZE, c.out_before);
        std::vector<s16> in(DAC_SIZE, 0);
        in[0] = c.in_first;
        if (c.mix == MixExtraTrack)
            in[ZAC_FRAMESAMPLES] = c.in_second;
        else
            in[1] = c.in_second;
        c.mix(out.data(), in.data());
        EXPECT_EQ(out[0], c.left) << c.name;
        EXPECT_EQ(out[1], c.right) << c.name;
    }
}

TEST_F(Library, MixCallbackAddsOnTopAndNullLeavesTheDspFrame) {
    start();
    std::vector<s16> source(DAC_SIZE, 1000);
    g_mix_source = source.data();
    Zac_RegisterMixcallback(mix_source, 3);
    std::vector<s16> got;
    // Only the last call's samples are kept, because the earlier calls can still hand over frames
    // made before the callback was registered. No voice plays, so the sum is exactly the source's
    // 1000.
    for (int i = 0; i < 3; i++) {
        const u32 from = pc_audio_ring_write_pos();
        pc_audio_process_frame();
        got = handed_since(from);
    }
    ASSERT_EQ(got.size(), static_cast<size_t>(DAC_SIZE));
    EXPECT_EQ(got[0], 1000);
    EXPECT_EQ(got[DAC_SIZE - 1], 1000);
    g_mix_source = nullptr;
    for (int i = 0; i < 2; i++) {
        const u32 from = pc_audio_ring_write_pos();
        pc_audio_process_frame();
        got = handed_since(from);
    }
    EXPECT_TRUE(all_zero(got));
}

TEST_F(Library, EightBitFrontEndSwapIsRestored) {
    start();
    // Starts at a value other than 3, so the check sees that the call really wrote the mode.
    u8 mode = 9;
    EXPECT_EQ(Zac_GetMixcallback(&mode), MixCpu);
    EXPECT_EQ(mode, 3);
    // The front end saves the pair, plays its own, then puts it back.
    ZacMixCallback saved = Zac_GetMixcallback(&mode);
    const u8 saved_mode = mode;
    Zac_RegisterMixcallback(mix_source, 3);
    Zac_RegisterMixcallback(saved, saved_mode);
    EXPECT_EQ(Zac_GetMixcallback(&mode), MixCpu);
    EXPECT_EQ(mode, 3);
}

TEST_F(Library, UnderrunHoldsTheLastFrameAndLogsEverySixtieth) {
    start();
    testing::internal::CaptureStdout();
    for (u32 n = 1; n <= 61; n++) {
        // The ramp is written again on each pass because an underrun overwrites the whole buffer
        // with its last left and right pair, DAC_SIZE - 2 and DAC_SIZE - 1.
        s16* b = CPUBUF.buffers[CPUBUF.read_buffer];
        for (int i = 0; i < DAC_SIZE; i++) b[i] = static_cast<s16>(i);
        // Nothing new in the ring.
        CPUBUF.write_buffer = static_cast<u8>((CPUBUF.read_buffer + 1) % 3);
        s16* got = MixCpu(ZAC_FRAMESAMPLES);
        ASSERT_EQ(got, b);
        ASSERT_EQ(got[0], DAC_SIZE - 2);
        ASSERT_EQ(got[1], DAC_SIZE - 1);
        ASSERT_EQ(got[DAC_SIZE - 4], DAC_SIZE - 2);
    }
    const std::string log = testing::internal::GetCapturedStdout();
    // The space after the number keeps "#1 " from matching "#10" or "#12". Lines are due at 1 and
    // 1 + 60 = 61.
    EXPECT_NE(log.find("[CPUBUF] underrun #1 "), std::string::npos);
    EXPECT_NE(log.find("[CPUBUF] underrun #61 "), std::string::npos);
    EXPECT_EQ(log.find("[CPUBUF] underrun #2 "), std::string::npos);
}

TEST_F(Library, RingsStartAtWriteTwoReadZero) {
    start();
    // The DSP ring has moved on in the start; a fresh ring is checked.
    ZacBufRing saved = DSPBUF;
    // Passing 0 sets the ring up afresh and discards its progress, which is why the whole ring is
    // copied first and put back at the end.
    ASSERT_NE(DspbufProcess(0), nullptr);
    EXPECT_EQ(DSPBUF.write_buffer, 2);
    EXPECT_EQ(DSPBUF.read_buffer, 0);
    EXPECT_EQ(DSPBUF.dspstatus, 0);
    DSPBUF = saved;
}

TEST_F(Library, PlayerCallbacks) {
    ResetPlayerCallback();
    memset(g_calls, 0, sizeof g_calls);
    for (uintptr_t i = 0; i < 16; i++)
        EXPECT_EQ(Zac_RegisterPlayerCallback(count_call, reinterpret_cast<void*>(i + 100)), static_cast<s32>(i));
    EXPECT_EQ(Zac_RegisterPlayerCallback(count_call, reinterpret_cast<void*>(200)), -1) << "table full";
    // Needed before UpdateDSP(): the entries above carry arguments from 100 up, and running them
    // would write outside g_calls.
    ResetPlayerCallback();
    EXPECT_EQ(Zac_RegisterPlayerCallback(count_call, reinterpret_cast<void*>(0)), 0);
    EXPECT_EQ(Zac_RegisterPlayerCallback(count_call, reinterpret_cast<void*>(0)), -1) << "same pair twice";
    EXPECT_EQ(Zac_RegisterPlayerCallback(count_call, reinterpret_cast<void*>(1)), 1) << "other argument";
    // Slot 2 follows the two entries above, so both ways of registering share one table.
    EXPECT_EQ(Zac_RegisterDspPlayerCallback(count_once, reinterpret_cast<void*>(2)), 2);
    EXPECT_EQ(Zac_CheckPlayerCallback(count_once, reinterpret_cast<void*>(2)), 2);
    // Two updates tell the callbacks apart: those that stay count 2, while count_once is gone
    // after the first.
    UpdateDSP();
    UpdateDSP();
    EXPECT_EQ(g_calls[0], 2);
    EXPECT_EQ(g_calls[1], 2);
    EXPECT_EQ(g_calls[2], 1) << "a callback answering -1 is removed";
    EXPECT_EQ(Zac_CheckPlayerCallback(count_once, reinterpret_cast<void*>(2)), -1);
}

TEST_F(Library, MessageQueues) {
    pc_audio_mq_init();
    u64 store[3];
    ZOSMesgQueue q;
    Z_osCreateMesgQueue(&q, store, 3);
    u64 m = 77;
    // Receiving from an empty queue without blocking fails and also clears the caller's variable,
    // so the old 77 does not survive.
    EXPECT_EQ(Z_osRecvMesg(&q, &m, Z_OS_MESG_NOBLOCK), -1);
    EXPECT_EQ(m, 0u);
    EXPECT_EQ(Z_osSendMesg(&q, 1, 0), 0);
    EXPECT_EQ(Z_osSendMesg(&q, 2, 0), 0);
    EXPECT_EQ(Z_osRecvMesg(&q, &m, 0), 0);
    EXPECT_EQ(m, 1u);
    // Message 1 has been taken out, so its place in the three-entry store is free again and 4
    // still fits; 5 does not.
    EXPECT_EQ(Z_osSendMesg(&q, 3, 0), 0);
    EXPECT_EQ(Z_osSendMesg(&q, 4, 0), 0);
    EXPECT_EQ(Z_osSendMesg(&q, 5, 0), -1) << "full";
    for (u64 want : {2u, 3u, 4u}) {
        EXPECT_EQ(Z_osRecvMesg(&q, &m, Z_OS_MESG_BLOCK), 0);
        EXPECT_EQ(m, want);
    }
}

TEST_F(Library, RandomNumbersStartFromTheirSeeds) {
    const u32 first = 4096, second = 21845;
    // Each number is made from the two before it, with products wrapping at 32 bits. The shift
    // must be signed: in the second step 21845 * 0x13579BDE wraps to 0x82D776B6, whose top bit is
    // set, so ones are shifted in. The test relies on no number having been drawn since the seeds
    // were set.
    const u32 want = second * 0x98765432u + static_cast<u32>(static_cast<s32>(first * 0x13579BDEu) >> 4) + 1u;
    EXPECT_EQ(static_cast<u32>(GetRandom_s32()), want);
    const u32 want2 = want * 0x98765432u + static_cast<u32>(static_cast<s32>(second * 0x13579BDEu) >> 4) + 1u;
    EXPECT_EQ(static_cast<u32>(GetRandom_s32()), want2);
    for (int i = 0; i < 2000; i++) {
        const f32 f = GetRandom_sf32();
        ASSERT_LE(std::fabs(f), 1.0f);
    }
}

TEST_F(Library, AStartWithoutMemoryLeavesSoundOff) {
    std::vector<u8> tiny(4096);
    testing::internal::CaptureStdout();
    // 4096 bytes are too few for the engine. The start reports this in the log and leaves
    // pc_audio_initialized at 0, and frames then return 0 as they do before a start.
    Zac_Start(tiny.data(), static_cast<u32>(tiny.size()), 0);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("[AUDIO] sound off"), std::string::npos);
    EXPECT_EQ(pc_audio_initialized, 0);
    EXPECT_EQ(pc_audio_process_frame(), 0);
}

TEST_F(Library, TaskBufferHoldsTheEnginesListCapacity) {
    // Divides the size of one buffer by the size of one entry, which gives the entries a single
    // buffer holds.
    EXPECT_EQ(sizeof(pc_task_buf[0]) / sizeof(pc_task_buf[0][0]), 2350u);
}

TEST_F(Library, SineTable) {
    // The table must be filled before sinf3() reads it. The argument counts quarter turns: 1.0 is
    // 90 degrees and 0.5 is 45 degrees, where the sine is the square root of 0.5.
    Zac_InitSinTable();
    EXPECT_FLOAT_EQ(sinf3(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(sinf3(1.0f), 1.0f);
    EXPECT_NEAR(sinf3(0.5f), std::sqrt(0.5f), 1e-6);
}
