// Delay lines: windows and their limits, ring sections across the wrap, the
// unaligned save, and an impulse circulating through the hall setting.
#include "zaudio/nas_delay.h"
#include "zaudio_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

class Delay : public zaudio_test::SynthFrame {
protected:
    void SetUp() override {
        SynthFrame::SetUp();
        AG.dedicated_group.flags = 0;
    }
};

}  // namespace

TEST_F(Delay, TheHallLineIsMadeByTheReconfiguration) {
    ASSERT_EQ(NA_DELAY_COUNT, 1);
    const NasDelayLine& d = NA_DELAY[0];
    EXPECT_EQ(d.ring_length, 2048);
    EXPECT_EQ(d.enabled, 8);
    EXPECT_EQ(d.decay, 17664);
    EXPECT_EQ(d.tap_offset, 1280);
    EXPECT_EQ(d.frame_counter, 2);
    ASSERT_NE(d.left, nullptr);
    ASSERT_NE(d.right, nullptr);
    EXPECT_EQ(d.own_sound.wave, &d.own_info);
    EXPECT_EQ(nas_wave_codec(d.own_info.word), 4u);
    EXPECT_EQ(nas_wave_size(d.own_info.word), 4096u);
}

TEST_F(Delay, WindowsAreRaisedToTheirFloorAndNeverGrowTheRings) {
    struct Case {
        const char* what;
        u8 downsample;
        s32 value;
        u16 ring;
    };
    const Case cases[] = {
        {"value 2 is raised to 4: 256 samples", 1, 2, 256},
        {"value 8: 512 samples", 1, 8, 512},
        {"value 64 does not fit rings made for 32", 1, 64, 2048},
        {"32 at rate 2: 1,024 samples", 2, 32, 1024},
        {"4 at rate 2: the 256 floor, halved", 2, 4, 128},
    };
    for (const Case& c : cases) {
        NasDelayLineSetting s = NA_HALL_DELAY;
        s.downsample = c.downsample;
        Nas_SetDelayLine(1, &s, 1);
        Nas_SetDelayLineParam(1, 1, c.value, 0);
        EXPECT_EQ(NA_DELAY[1].ring_length, c.ring) << c.what;
    }
}

TEST_F(Delay, ShrinkingBelowThePositionRestartsIt) {
    NasDelayLine& d = NA_DELAY[0];
    d.position = 600;
    Nas_SetDelayLineParam(0, 1, 16, 0);  // 1,024 samples: still beyond 600
    EXPECT_EQ(d.position, 600);
    Nas_SetDelayLineParam(0, 1, 8, 0);  // 512
    EXPECT_EQ(d.position, 0);
    EXPECT_EQ(d.ring_length, 512);
}

TEST_F(Delay, SectionsSplitAtTheRingsEndAndWrap) {
    NasDelayLine& d = NA_DELAY[0];
    Nas_SetDelayLineParam(0, 1, 4, 0);  // 256 samples
    d.position = 0;
    Nas_CpuFX(200, 0, 0);
    const NasRingSection& a = d.sections[d.half][0];
    EXPECT_EQ(a.start, 0);
    EXPECT_EQ(a.before, 400);
    EXPECT_EQ(a.after, 0);
    EXPECT_EQ(d.position, 200);
    Nas_CpuFX(200, 1, 0);
    const NasRingSection& b = d.sections[d.half][1];
    EXPECT_EQ(b.start, 200);
    EXPECT_EQ(b.before, 112);
    EXPECT_EQ(b.after, 288);
    EXPECT_EQ(d.position, 144);
    // The second tap sits 1,280 samples on, reduced into the ring.
    const NasRingSection& t = d.tap_sections[d.half][1];
    EXPECT_EQ(t.start, (200 + 1280) % 256);
}

TEST_F(Delay, UnalignedSavesLeaveTheBytesAroundThemAlone) {
    // 20 bytes from work memory to a host address 6 bytes into a block.
    alignas(16) u8 host[64];
    std::memset(host, 0xAB, sizeof host);
    u8 dmem_src[32];
    for (s32 i = 0; i < 32; i++) dmem_src[i] = static_cast<u8>(i + 1);
    NasCommand cmds[16];
    NasCommand* p = Nas_LoadBuffer2(cmds, 0x100, 32, dmem_src);
    p = Nas_SaveBufferAuto(p, 0x100, 20, host + 6);
    RspStart(cmds, static_cast<s32>(p - cmds));
    for (s32 i = 0; i < 64; i++) {
        const u8 want = i >= 6 && i < 26 ? static_cast<u8>(i - 6 + 1) : 0xAB;
        ASSERT_EQ(host[i], want) << i;
    }
}

namespace {

// Puts a smooth bump into both rings, runs frames and returns the distance
// (in output frames) between the output's two largest peaks, their ratio and
// the first one's height.
struct Echo {
    double gap, ratio;
    s32 peak;
};
template <typename Frame>
Echo echo_of(NasDelayLine& d, s32 at, s32 width, s32 frames, size_t min_gap, Frame frame, const s16* out) {
    for (s32 i = 0; i < width; i++) {
        const s16 v = static_cast<s16>(20000 * 0.5 * (1 - std::cos(2 * M_PI * i / width)));
        d.left[at + i] = v;
        d.right[at + i] = v;
    }
    std::vector<s32> left;
    for (s32 f = 0; f < frames; f++) {
        frame();
        for (s32 i = 0; i < ZAC_FRAMESAMPLES; i++) left.push_back(out[2 * i]);
    }
    auto peak_after = [&](size_t from) {
        size_t best = from;
        for (size_t i = from; i < left.size(); i++)
            if (std::abs(left[i]) > std::abs(left[best])) best = i;
        return best;
    };
    const size_t first = peak_after(0);
    const size_t second = peak_after(first + min_gap);
    EXPECT_GT(std::abs(left[first]), 5000);
    return {static_cast<double>(second) - static_cast<double>(first),
            static_cast<double>(std::abs(left[second])) / std::abs(left[first]), std::abs(left[first])};
}

}  // namespace

TEST_F(Delay, AnImpulseComesBackOnceARingLaterAtTheDecay) {
    NasDelayLine& d = NA_DELAY[0];
    ASSERT_EQ(d.ring_length, 2048);
    const Echo e = echo_of(d, 700, 32, 12, 1300, [&] { frame(); }, out);
    ASSERT_GT(e.peak, 5000);
    EXPECT_NEAR(e.gap, 2048.0 * 140.0 / 200.0, 1.5) << "one ring of 2,048 engine samples";
    EXPECT_NEAR(e.ratio, 17664.0 / 32768.0, 0.02);
    // Within a second (57 frames of 560 at 32 kHz) the tail is 60 dB down.
    for (s32 f = 12; f < 57; f++) frame();
    s32 tail = 0;
    for (s32 i = 0; i < 2 * ZAC_FRAMESAMPLES; i++) tail = std::max(tail, std::abs(static_cast<s32>(out[i])));
    EXPECT_LT(tail, e.peak / 1000);
}

// At rate 2 the ring holds half as many samples for the same time: 32 units
// give 1,024 ring samples, which still last 2,048 engine samples.
TEST_F(Delay, AHalfRateLineEchoesAfterTheSameTime) {
    NasDelayLineSetting s = NA_HALL_DELAY;
    s.downsample = 2;
    s.tap_offset = 0;
    Nas_SetDelayLine(0, &s, 1);
    NasDelayLine& d = NA_DELAY[0];
    ASSERT_EQ(d.ring_length, 1024);
    ASSERT_NE(d.states[0], nullptr);
    const Echo e = echo_of(d, 300, 32, 12, 1300, [&] { frame(); }, out);
    // Each trip adds the resampler's few samples of latency.
    EXPECT_GE(e.gap, 2048.0 * 140.0 / 200.0 - 1.0);
    EXPECT_LE(e.gap, 2048.0 * 140.0 / 200.0 + 5.0);
    EXPECT_NEAR(e.ratio, 17664.0 / 32768.0, 0.05);
}

// The resample effect reads (and writes back) 20 more ring samples each
// update than the bus holds (200), so the ring goes round faster: 2,048 ring
// samples last 2,048 x 200 / 220 engine samples.
TEST_F(Delay, TheResampleEffectShortensTheRingsTime) {
    NasDelayLine& d = NA_DELAY[0];
    d.tap_offset = 0;
    Nas_SetDelayLineParam(0, 9, 20, 0);
    ASSERT_EQ(d.effect_on, 1);
    const Echo e = echo_of(d, 700, 32, 12, 1100, [&] { frame(); }, out);
    const double want = 2048.0 * 200.0 / 220.0 * 140.0 / 200.0;
    EXPECT_GE(e.gap, want - 1.0);
    EXPECT_LE(e.gap, want + 5.0);
    EXPECT_NEAR(e.ratio, 17664.0 / 32768.0, 0.05);
    EXPECT_EQ(d.sections[d.half ^ 1][0].adjusted, 220);
}

TEST_F(Delay, ReverbZeroLeavesTheRingSilentAndASendOutOfRangeWritesNothing) {
    NasDelayLine& d = NA_DELAY[0];
    d.send_target = 3;  // past the line count
    for (s32 f = 0; f < 4; f++) frame();
    for (s32 i = 0; i < d.ring_length; i++) ASSERT_EQ(d.left[i], 0) << i;
    for (s32 i = 0; i < ZAC_FRAMESAMPLES * 2; i++) ASSERT_EQ(out[i], 0) << i;
}

// The players inside whole audio frames of the engine's own configuration.
using Playback = Delay;

TEST_F(Playback, QuarterNotesAtTempoOneHundredTwentyLieHalfASecondApart) {
    // Group: open sub-track 0, wait. Sub-track: no instrument, note track at
    // 0x40. Note track: default length 48 (a quarter at time base 48), then
    // note 60 for ever.
    std::vector<u8> d(0x60, 0xFF);
    const u8 grp[] = {0xD7, 0xFF, 0xFF, 0x90, 0x00, 0x10, 0xFD, 0x7F, 0xFB, 0x00, 0x06};
    const u8 sub[] = {0xC1, 0x80, 0x88, 0x00, 0x40, 0xFD, 0x7F, 0xF4, 0xFC};
    const u8 notes[] = {0xC3, 48, 0xF8, 0, 0x7C, 0xF7, 0xFF};
    std::memcpy(d.data(), grp, sizeof grp);
    std::memcpy(d.data() + 0x10, sub, sizeof sub);
    std::memcpy(d.data() + 0x40, notes, sizeof notes);
    group_* g = &AG.groups[0];
    Nas_InitMySeq(g);
    g->seq_no = g->bank = 255;
    g->seq_base = d.data();
    g->seq_size = static_cast<u32>(d.size());
    g->seq_cursor = d.data();
    g->flags |= 1;
    ASSERT_EQ(g->tempo, 5760);
    // A note starts in the frame where its ticks left jump back up.
    std::vector<s32> starts;
    s32 last = 0;
    for (s32 f = 0; f < 600; f++) {
        frame();
        NasNoteTrack* t = g->subs[0]->tracks[0];
        ASSERT_NE(t, nullptr) << "frame " << f;
        if (t->ticks_left > last) starts.push_back(f);
        last = t->ticks_left;
    }
    ASSERT_GE(starts.size(), 18u);
    const double frames = static_cast<double>(starts.back() - starts.front()) / (starts.size() - 1);
    const double seconds = frames * ZAC_FRAMESAMPLES / 32000.0;
    EXPECT_NEAR(seconds, 0.5004, 0.5004 * 0.003);
    Nas_ReleaseGroup(g);
}
