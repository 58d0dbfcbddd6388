/*
 * Steps envelopes, pitch sweeps and vibrato one update at a time and compares each result with a
 * value worked out by hand. The envelope tests load a point list through the fixture's start, then
 * let Nas_EnvProcess advance the shared env, checking the level it returns and the state it is
 * left in. Sweep and vibrato tests work on local objects, where the number of calls made so far
 * decides what comes next. The last test pins entries of the pitch and sine tables.
 */
#include "zaudio/nas_voice.h"
#include "zaudio_fixture.h"

#include <algorithm>
#include <cmath>

namespace {

class Envelope : public ::testing::Test {
protected:
    // The release test derives its rate from updates_per_frame, so it needs a value other than 0.
    void SetUp() override {
        AM = NasMemory{};
        AM.updates_per_frame = 4;
    }
    void TearDown() override { AM = NasMemory{}; }
    NasEnvelope env = {};
    // The state sits in the upper four bits and the flags below it. It is written after
    // Nas_EnvInit so that the test's own flags are the ones in force at the first tick.
    void start(NasEnvPoint* points, u8 flags = 0) {
        Nas_EnvInit(&env, points);
        env.state = static_cast<u8>(NAS_ENV_INITIAL << 4 | flags);
    }
    u8 state() const { return env.state >> 4; }
};

}  // namespace

TEST_F(Envelope, PointListsRampHangJumpAndEnd) {
    // A positive time is a ramp, 0 ends the list, -1 hangs, -2 jumps to the point numbered by its
    // value and -3 restarts. Targets are squared but ramps are linear: 16384 gives about 0.5 * 0.5
    // = 0.25, while two of four ticks towards 1.0 give 0.5.
    struct Case {
        const char* what;
        NasEnvPoint points[5];
        u8 flags;
        s32 ticks;
        f32 level;
        u8 state;
    } cases[] = {
        {"a first point of time 0 ends at once", {{0, 32767}}, 0, 1, 0.0f, NAS_ENV_DISABLED},
        {"two ticks to full, then hang", {{2, 32767}, {-1, 0}}, 0, 2, 1.0f, NAS_ENV_READ},
        {"... held", {{2, 32767}, {-1, 0}}, 0, 5, 1.0f, NAS_ENV_HANG},
        {"half way up the ramp", {{4, 32767}, {-1, 0}}, 0, 2, 0.5f, NAS_ENV_RAMP},
        {"the level is the squared value", {{1, 16384}, {-1, 0}}, 0, 1, 0.25f, NAS_ENV_READ},
        {"a time that scales to 0 lasts one tick", {{-4, 100}, {1, 32767}, {0, 0}}, 0, 1, 1.0f, NAS_ENV_READ},
        {"... then the end point", {{-4, 100}, {1, 32767}, {0, 0}}, 0, 2, 1.0f, NAS_ENV_DISABLED},
        {"a jump skips points", {{-2, 2}, {1, 0}, {1, 32767}, {-1, 0}}, 0, 1, 1.0f, NAS_ENV_READ},
        {"restart goes back to the start", {{1, 32767}, {-3, 0}}, 0, 2, 1.0f, NAS_ENV_INITIAL},
        {"hang at start never reads", {{1, 32767}, {-1, 0}}, NAS_ENV_HANG_AT_START, 3, 0.0f, NAS_ENV_HANG},
        {"a jump onto itself hangs", {{-2, 0}}, 0, 2, 0.0f, NAS_ENV_HANG},
    };
    for (Case& c : cases) {
        start(c.points, c.flags);
        f32 out = -1.0f;
        for (s32 i = 0; i < c.ticks; i++) out = Nas_EnvProcess(&env);
        EXPECT_NEAR(out, c.level, 1e-4) << c.what;
        EXPECT_EQ(state(), c.state) << c.what;
    }
    // Index 5 is the list that begins with {-4, 100}, so this depends on the order of the table.
    // The start level is the plain fraction 100 / 32767, not its square.
    start(cases[5].points);
    Nas_EnvProcess(&env);
    EXPECT_NEAR(env.start_level, 100 / 32767.0f, 1e-7);
    EXPECT_TRUE(env.state & NAS_ENV_AT_LEVEL);
}

TEST_F(Envelope, DecayFallsToSustainHoldsThenReleasesToSilence) {
    NasEnvPoint points[] = {{1, 32767}, {-1, 0}};
    start(points);
    Nas_EnvProcess(&env);
    // The rate is subtracted once per tick: 1.0, 0.75, 0.5, and then 0.25 would undershoot the
    // sustain, so the level stops at 0.4.
    env.release_rate = 0.25f;
    env.sustain = 0.4f;
    env.state |= NAS_ENV_DECAY_TRIGGER;
    EXPECT_NEAR(Nas_EnvProcess(&env), 1.0f, 1e-6) << "the trigger takes effect after the state step";
    EXPECT_EQ(state(), NAS_ENV_DECAY);
    EXPECT_NEAR(Nas_EnvProcess(&env), 0.75f, 1e-6);
    EXPECT_NEAR(Nas_EnvProcess(&env), 0.5f, 1e-6);
    EXPECT_NEAR(Nas_EnvProcess(&env), 0.4f, 1e-6) << "held at the sustain";
    EXPECT_EQ(state(), NAS_ENV_SUSTAIN);
    // Stops one tick short of the 128 to show that the hold doesn't end early.
    for (s32 i = 0; i < 127; i++) Nas_EnvProcess(&env);
    EXPECT_EQ(state(), NAS_ENV_SUSTAIN);
    Nas_EnvProcess(&env);
    EXPECT_EQ(state(), NAS_ENV_RELEASE) << "128 ticks at the sustain";
    // 0.4 - 0.25 = 0.15. The next step would be negative, so it ends at exactly 0 and the envelope
    // is disabled.
    EXPECT_NEAR(Nas_EnvProcess(&env), 0.15f, 1e-6);
    EXPECT_EQ(Nas_EnvProcess(&env), 0.0f);
    EXPECT_EQ(state(), NAS_ENV_DISABLED);
    EXPECT_EQ(Nas_EnvProcess(&env), 0.0f);
}

TEST_F(Envelope, ReleaseTriggerWinsAndEndsWithinAFrame) {
    NasEnvPoint points[] = {{1, 32767}, {-1, 0}};
    start(points);
    Nas_EnvProcess(&env);
    // A full level loses a quarter per tick and so needs four ticks, one frame. The tick that
    // takes in the trigger doesn't lower it yet.
    env.release_rate = 1.0f / AM.updates_per_frame;
    env.sustain = 0.5f;
    env.state |= NAS_ENV_DECAY_TRIGGER | NAS_ENV_RELEASE_TRIGGER;
    Nas_EnvProcess(&env);
    EXPECT_EQ(state(), NAS_ENV_RELEASE) << "release overrides decay: no sustain";
    // The limit of 10 keeps the loop from running for ever if the envelope never ends.
    s32 ticks = 0;
    while (state() != NAS_ENV_DISABLED && ticks < 10) Nas_EnvProcess(&env), ticks++;
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(env.level, 0.0f);
}

TEST(PitchSweep, ReachesTheOctaveAndStops) {
    // The position has eight fraction bits, so a step of 0x100 adds one whole unit per call. After
    // 126 calls the sweep is still active; the 127th reaches the octave and clears it.
    NasSweep sweep = {1, 0, 0x100, 1.0f};
    f32 factor = 0.0f;
    for (s32 i = 0; i < 126; i++) factor = Nas_SweepCalculator(&sweep);
    EXPECT_EQ(sweep.position >> 8, 126);
    EXPECT_TRUE(sweep.active);
    EXPECT_NEAR(factor, std::exp2(126 / 127.0), 1e-5);
    factor = Nas_SweepCalculator(&sweep);
    EXPECT_FALSE(sweep.active);
    EXPECT_NEAR(factor, 2.0f, 1e-5);
    // Position 0x3F00 is unit 63 and the step is 0, so the one call reads the factor there. Extent
    // 0.5 halves its distance from 1.0.
    NasSweep half = {1, 0x3F00, 0, 0.5f};
    EXPECT_NEAR(Nas_SweepCalculator(&half), 1.0f + 0.5f * (std::exp2(63 / 127.0) - 1.0f), 1e-5) << "extent scales";
}

TEST(Vibrato, DepthSetsTheSwingDelayAndRampsCount) {
    NasVoice voice = {};
    // A depth of 4096 swings an octave each way, from half to double the pitch.
    NasVibratoSettings full = {256, 0, 256, 4096, 0, 0, 0};
    Nas_ChannelModInit(&voice, &full);
    f32 lo = 10.0f, hi = 0.0f;
    for (s32 i = 0; i < 256; i++) {
        Nas_ChannelModulation(&voice);
        lo = std::min(lo, voice.vibrato_factor);
        hi = std::max(hi, voice.vibrato_factor);
    }
    EXPECT_NEAR(lo, 0.5f, 0.01f);
    EXPECT_NEAR(hi, 2.0f, 0.02f);

    NasVibratoSettings flat = {256, 0, 256, 0, 0, 0, 0};
    Nas_ChannelModInit(&voice, &flat);
    for (s32 i = 0; i < 20; i++) {
        Nas_ChannelModulation(&voice);
        EXPECT_EQ(voice.vibrato_factor, 1.0f);
    }

    // Three ticks of delay, then a ramp of four ticks: the depth grows by 400 / 4 = 100 per tick
    // and stays at 400.
    NasVibratoSettings slow = {256, 0, 256, 400, 0, 4, 3};
    Nas_ChannelModInit(&voice, &slow);
    for (s32 i = 0; i < 3; i++) {
        Nas_ChannelModulation(&voice);
        EXPECT_EQ(voice.vibrato_factor, 1.0f) << "delay tick " << i;
    }
    const f32 expected[] = {100.0f, 200.0f, 300.0f, 400.0f, 400.0f};
    for (f32 depth : expected) {
        Nas_ChannelModulation(&voice);
        EXPECT_NEAR(voice.vibrato.depth, depth, 1e-3);
    }
}

TEST(PitchTables, OctaveStepsAndSine) {
    EXPECT_FLOAT_EQ(PCENTTABLE[128], 1.0f);
    EXPECT_NEAR(PCENTTABLE[255], 2.0f, 1e-6);
    // 127 / 2 is integer division, giving 63, which is why the expected exponent is 63 / 127.
    EXPECT_NEAR(PCENTTABLE[128 + 127 / 2], std::exp2(63 / 127.0), 1e-6);
    // Entries 16 and 48 are the peak and the trough, so a full cycle spans 64 entries.
    EXPECT_EQ(wm_sin[0], 0);
    EXPECT_EQ(wm_sin[16], 32767);
    EXPECT_EQ(wm_sin[48], -32767);
}
