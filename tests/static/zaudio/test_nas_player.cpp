#include "zaudio/nas_player.h"
#include "zaudio_fixture.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// The players over a few voices, with a script installed straight into group
// 0 (sequence and bank 255: nothing to load).
class Player : public ::testing::Test {
protected:
    void SetUp() override {
        AM = NasMemory{};
        Nas_HeapInit(&AM.misc_heap, heap, sizeof heap);
        AM.voice_array = voices;
        AM.voice_count = 8;
        AM.tempo_conversion = 100;
        AM.updates_per_frame = 4;
        AM.players = 5;
        ASSERT_EQ(Nas_ChannelInit(), 1);
        Nas_InitChannelList();
        Nas_InitPlayer();
        AG.dedicated_group.flags = 0;  // the built-in script stays out of these tests
    }
    void TearDown() override {
        for (group_& g : AG.groups) Nas_ReleaseGroup(&g);
        AV = NasVoices{};
        AM = NasMemory{};
    }
    group_* play(std::vector<u8> script, u16 tempo = 100) {
        data = std::move(script);
        data.resize(data.size() + 16, 0xEE);  // a canary past the end
        group_* g = &AG.groups[0];
        Nas_InitMySeq(g);
        g->seq_no = 255;
        g->bank = 255;
        g->seq_base = data.data();
        g->seq_size = static_cast<u32>(data.size() - 16);
        g->seq_cursor = data.data();
        g->flags |= 1;
        g->tempo = tempo;
        std::memset(g->ports, 255, sizeof g->ports);
        return g;
    }
    void ticks(s32 n) {
        for (s32 i = 0; i < n; i++) Nas_MySeqMain(0);
    }
    alignas(32) u8 heap[16384];
    NasVoice voices[8] = {};
    std::vector<u8> data;
};

u8 port(s32 n) { return AG.groups[0].ports[n]; }

}  // namespace

// Group-level byte code: jumps, loops, ports, the tick-ending callback.
TEST_F(Player, GroupCommandsFollowTheirOperandsAndPorts) {
    struct Case {
        const char* what;
        std::vector<u8> script;
        s32 ticks;
        u8 p0, p1;
    };
    const Case cases[] = {
        {"relative jump counts from after its operand", {0xCC, 7, 0xF4, 1, 0x70, 0x71, 0xFE, 0xFE}, 1, 255, 7},
        {"jump if zero taken, if negative not", {0xCC, 0, 0xF2, 1, 0x70, 0xF3, 1, 0x70, 0x71, 0xFE}, 1, 0, 0},
        {"absolute jump", {0xCC, 3, 0xFB, 0, 6, 0x70, 0x71, 0xFE}, 1, 255, 3},
        {"call and return", {0xCC, 4, 0xFC, 0, 7, 0x71, 0xFE, 0x70, 0xFF}, 1, 4, 4},
        {"subtract and mask", {0xCC, 0x37, 0xC8, 0x07, 0xC9, 0x0F, 0x70, 0xFE}, 1, 0, 255},
        {"0xBE 4 does nothing, 0xBE 5 ends the tick", {0xCC, 9, 0xBE, 4, 0x70, 0xBE, 5, 0x71, 0xFE}, 1, 9, 255},
        {"the tick after 0xBE 5 reads on", {0xCC, 9, 0xBE, 4, 0x70, 0xBE, 5, 0x71, 0xFE}, 2, 9, 9},
        {"a wait of 3 holds three ticks", {0xCC, 1, 0xFD, 3, 0x70, 0xFE}, 3, 255, 255},
        {"and reads on the fourth", {0xCC, 1, 0xFD, 3, 0x70, 0xFE}, 4, 1, 255},
    };
    for (const Case& c : cases) {
        play(c.script);
        ticks(c.ticks);
        EXPECT_EQ(port(0), c.p0) << c.what;
        EXPECT_EQ(port(1), c.p1) << c.what;
    }
}

TEST_F(Player, ReadingPortZeroOrOneEmptiesIt) {
    // 0x80-0x82 read ports 0-2; only 0 and 1 are emptied.
    group_* g = play({0x80, 0x73, 0x81, 0x74, 0x82, 0x75, 0xFE});
    g->ports[0] = 10;
    g->ports[1] = 11;
    g->ports[2] = 12;
    ticks(1);
    EXPECT_EQ(port(3), 10);
    EXPECT_EQ(port(4), 11);
    EXPECT_EQ(port(5), 12);
    EXPECT_EQ(port(0), 255);
    EXPECT_EQ(port(1), 255);
    EXPECT_EQ(port(2), 12);
}

TEST_F(Player, LoopCountZeroRunsTwoHundredFiftySixTimes) {
    // One wait per pass; the value lands in port 0 once the loop is done.
    group_* g = play({0xCC, 5, 0xF8, 0, 0xFE, 0xF7, 0x70, 0xFD, 0x7F, 0xFF});
    ticks(256);
    EXPECT_EQ(port(0), 255);
    ticks(1);
    EXPECT_EQ(port(0), 5);
    EXPECT_TRUE(g->flags & 1);
}

TEST_F(Player, TempoDecidesWhichCallsTick) {
    struct Case {
        u16 tempo;
        s16 change;
        s32 calls;
        u16 tick_count;
    };
    const Case cases[] = {
        {0, 0, 50, 0},       // never ticks
        {50, 0, 10, 5},      // half the unit: every second call
        {100, 0, 10, 10},    // the unit: every call
        {400, 0, 10, 10},    // above the unit: still once a call
        {50, 50, 10, 10},    // the change adds to the tempo
    };
    for (const Case& c : cases) {
        group_* g = play({0xFD, 0x7F, 0xFF}, c.tempo);
        g->tempo_change = c.change;
        ticks(c.calls);
        EXPECT_EQ(g->tick_count, c.tick_count) << "tempo " << c.tempo << " change " << c.change;
    }
}

TEST_F(Player, ScriptsThatLeaveTheirDataEndWithoutTouchingIt) {
    struct Case {
        const char* what;
        std::vector<u8> script;
    };
    const Case cases[] = {
        {"write past the end", {0xCC, 1, 0xC7, 0, 0x00, 0x08, 0xFE}},
        {"jump past the end", {0xFB, 0x10, 0x00}},
        {"relative jump before the start", {0xF4, 0x80}},
        {"table jump through an offset past the end", {0xCC, 3, 0xC2, 0x00, 0x30}},
        {"ninth call level", {0xFC, 0x00, 0x00}},
        {"ninth loop level", {0xF8, 2, 0xFB, 0x00, 0x00}},
        {"running off the end", {0xCC, 1}},
    };
    for (const Case& c : cases) {
        group_* g = play(c.script);
        ticks(2);
        EXPECT_FALSE(g->flags & 1) << c.what;
        for (size_t i = c.script.size(); i < data.size(); i++) ASSERT_EQ(data[i], 0xEE) << c.what;
    }
}

TEST_F(Player, HaltFreezesAndEndReleases) {
    group_* g = play({0xC6, 0x70});
    ticks(3);
    EXPECT_TRUE(g->flags & 0x40);
    EXPECT_TRUE(g->flags & 1) << "halted stays enabled";
    EXPECT_EQ(port(0), 255);
    g = play({0xFF});
    ticks(1);
    EXPECT_EQ(g->flags & 3, 2) << "an empty return stack ends the group";
}

// ---------------------------------------------------------------- sub-tracks and notes

namespace {

// Group: open sub-track 0 at 0x10, wait for ever. Sub-track at 0x10: no
// instrument (kind 0x80), then the caller's bytes. Note track code at 0x40.
std::vector<u8> song(std::vector<u8> sub, std::vector<u8> notes) {
    std::vector<u8> d(0x80, 0xFF);
    const std::vector<u8> grp = {0xD7, 0xFF, 0xFF, 0x90, 0x00, 0x10, 0xFD, 0x7F, 0xFB, 0x00, 0x06};
    std::copy(grp.begin(), grp.end(), d.begin());
    std::vector<u8> s = {0xC1, 0x80};
    s.insert(s.end(), sub.begin(), sub.end());
    std::copy(s.begin(), s.end(), d.begin() + 0x10);
    std::copy(notes.begin(), notes.end(), d.begin() + 0x40);
    return d;
}

}  // namespace

// The sub-track commands that set the mute behaviour (0xCA, the first of
// 0xE8's eight bytes) and the headset flag and stereo byte (0xD0), read by
// the voices; the port's 0x09 and 0x0E set the same.
TEST_F(Player, SubTrackCommandsSetMuteBehaviourHeadsetAndStereo) {
    struct Case {
        std::vector<u8> commands;
        u8 mute, headset, stereo;
    } cases[] = {
        {{0xCA, 0x48}, 0x48, 0, 0},
        {{0xD0, 0x85}, 0x60, 1, 5},
        {{0xD0, 0x07}, 0x60, 0, 7},
        {{0xE8, 0x28, 0x01, 0x23, 0x00, 70, 90, 10, 4}, 0x28, 0, 0},
    };
    for (const Case& c : cases) {
        std::vector<u8> sub = c.commands;
        sub.insert(sub.end(), {0xFD, 0x7F, 0xFF});
        group_* g = play(song(sub, {}));
        ticks(2);
        const sub_* s = g->subs[0];
        SCOPED_TRACE(testing::Message() << std::hex << +c.commands[0]);
        EXPECT_EQ(s->voicing.mute_behaviour, c.mute);
        EXPECT_EQ(s->voicing.headset_effects, c.headset);
        EXPECT_EQ(s->voicing.stereo, c.stereo);
    }
}

TEST_F(Player, SubTrackCommandsStartNoteTracksByTheLowThreeBits) {
    struct Case {
        u8 command;
        s32 track;
    };
    // 0x88-0x8B start tracks 0-3 at an absolute offset; 0x8C-0x8F (4-7) mean 0.
    const Case cases[] = {{0x88, 0}, {0x8B, 3}, {0x8C, 0}, {0x8F, 0}};
    for (const Case& c : cases) {
        group_* g = play(song({c.command, 0x00, 0x40, 0xFD, 0x7F, 0xFF}, {0xC0, 0x7F, 0xFF}));
        ticks(2);
        sub_* s = g->subs[0];
        for (s32 t = 0; t < 4; t++) EXPECT_EQ(s->tracks[t] != nullptr, t == c.track) << std::hex << +c.command;
    }
    // 0x7C (relative) starts track 0 too.
    group_* g = play(song({0x7C, 0x00, 0x03, 0xFD, 0x7F, 0xFF, 0xC0, 0x7F, 0xFF}, {}));
    ticks(2);
    EXPECT_NE(g->subs[0]->tracks[0], nullptr);
    EXPECT_EQ(g->subs[0]->tracks[0]->reader.cursor, data.data() + 0x18 + 2);
}

// A jump back to itself with no wait would stall the audio thread: the track
// that does it ends within its tick, the others keep playing.
TEST_F(Player, ScriptsThatNeverWaitEnd) {
    group_* g = play({0xFB, 0x00, 0x00});
    ticks(1);
    EXPECT_FALSE(g->flags & 1) << "group";

    g = play(song({0x88, 0x00, 0x40, 0xFB, 0x00, 0x15}, {0xC0, 0x7F, 0xFF}));
    ticks(2);
    EXPECT_TRUE(g->flags & 1) << "the group outlives its sub-track";
    EXPECT_FALSE(g->subs[0]->flags & 1) << "sub-track";

    g = play(song({0x88, 0x00, 0x40, 0xFD, 0x7F, 0xFF}, {0xFB, 0x00, 0x40}));
    ticks(2);
    EXPECT_TRUE(g->subs[0]->flags & 1) << "the sub-track outlives its note track";
    NasNoteTrack* t = g->subs[0]->tracks[0];
    EXPECT_TRUE(t == nullptr || !(t->flags & 1)) << "note track";
}

TEST_F(Player, NoteBytesGiveLengthVelocityGateAndPitch) {
    // Default short length 20, velocity byte 100, gate 64; 0x45 short format is
    // note 5 at the default length.
    group_* g = play(song({0x88, 0x00, 0x40, 0xFD, 0x7F, 0xFF}, {0xC3, 20, 0xC1, 100, 0xC9, 64, 0x45, 0xFF}));
    ticks(2);
    NasNoteTrack* t = g->subs[0]->tracks[0];
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->started_length, 20);
    EXPECT_EQ(t->gate_time, 20 * 64 >> 8);
    EXPECT_FLOAT_EQ(t->velocity, 100.0f * 100.0f / 16129.0f);
    EXPECT_FLOAT_EQ(t->frequency, PITCHTABLE[5]);
    EXPECT_EQ(g->subs[0]->last_note, 5);
    ASSERT_NE(t->voice, nullptr);
    EXPECT_EQ(t->voice->owner, t);
}

TEST_F(Player, LongFormatReadsVelocityAndGate) {
    struct Case {
        u8 velocity;
        f32 expected;
    };
    const Case cases[] = {{127, 1.0f}, {200, 1.0f}, {0, 0.0f}, {64, 64.0f * 64.0f / 16129.0f}};
    for (const Case& c : cases) {
        group_* g = play(song({0xC4, 0x88, 0x00, 0x40, 0xFD, 0x7F, 0xFF}, {0x0C, 30, c.velocity, 128, 0xFF}));
        ticks(2);
        NasNoteTrack* t = g->subs[0]->tracks[0];
        ASSERT_NE(t, nullptr);
        EXPECT_FLOAT_EQ(t->velocity, c.expected) << +c.velocity;
        EXPECT_EQ(t->started_length, 30);
        EXPECT_EQ(t->gate_time, 15);
    }
}

TEST_F(Player, RestsDelayTheNextNoteAndZeroRestsAreSkipped) {
    // A zero rest, a rest of 3, then note 7 of length 4.
    group_* g = play(song({0x88, 0x00, 0x40, 0xFD, 0x7F, 0xFF}, {0xC0, 0, 0xC0, 3, 0x07, 4, 0xFF}));
    ticks(1);  // the group opens the sub-track, which starts the note track, which reads
    NasNoteTrack* t = g->subs[0]->tracks[0];
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->ticks_left, 3);
    EXPECT_TRUE(t->flags & 4);
    EXPECT_EQ(t->voice, nullptr);
    ticks(2);
    EXPECT_EQ(t->voice, nullptr) << "still resting";
    ticks(1);
    ASSERT_NE(t->voice, nullptr) << "the note starts on the tick after the rest ends";
    EXPECT_EQ(t->started_length, 4);
}

TEST_F(Player, AWaitInsideANoteTrackEndsIt) {
    group_* g = play(song({0x88, 0x00, 0x40, 0xFD, 0x7F, 0xFF}, {0xFD, 5, 0x07, 4, 0xFF}));
    ticks(2);
    NasNoteTrack* t = g->subs[0]->tracks[0];
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->flags & 3, 2);
}

TEST_F(Player, StoppedScriptKeepsItsNotesPlaying) {
    group_* g = play(song({0x88, 0x00, 0x40, 0xEA, 0x70}, {0x07, 6, 0xFF}));
    ticks(2);
    sub_* s = g->subs[0];
    EXPECT_TRUE(s->flags & 4);
    NasNoteTrack* t = s->tracks[0];
    ASSERT_NE(t, nullptr);
    ticks(3);
    EXPECT_EQ(t->ticks_left, 2) << "the note track still counts";
    EXPECT_EQ(s->ports[0], 255) << "the script does not read on";
}

TEST_F(Player, SubTrackVolumeReachesTheNoteSquared) {
    struct Case {
        u8 volume;
        f32 expected;  // of velocity 1.0
    };
    const Case cases[] = {{127, 1.0f}, {64, (64.0f / 127.0f) * (64.0f / 127.0f)}};
    for (const Case& c : cases) {
        group_* g = play(song({0xDF, c.volume, 0x88, 0x00, 0x40, 0xFD, 0x7F, 0xFF}, {0xC1, 127, 0x07, 40, 0xFF}));
        ticks(2);
        NasNoteTrack* t = g->subs[0]->tracks[0];
        ASSERT_NE(t, nullptr);
        ASSERT_NE(t->voice, nullptr);
        EXPECT_NEAR(t->volume, c.expected, 1e-6) << +c.volume;
        EXPECT_FLOAT_EQ(t->pitch, PITCHTABLE[7]);
    }
}

TEST_F(Player, SubTrackPortsTableReadsAndBufferCommands) {
    // 0x60 reads port 0 and empties it; 0x30 writes another sub-track's port;
    // 0xB2 reads the word table at 0x70 indexed by v; 0xCF writes it back.
    std::vector<u8> d = song({0x60, 0x71, 0x31, 2, 0xCC, 1, 0xB2, 0x00, 0x70, 0xCF, 0x00, 0x78, 0xFD, 0x7F, 0xFF}, {});
    d[0x70] = 0x11;
    d[0x71] = 0x22;
    d[0x72] = 0xAB;
    d[0x73] = 0xCD;
    group_* g = play(d);
    g->subs[0]->ports[0] = 42;
    ticks(1);
    sub_* s = g->subs[0];
    EXPECT_EQ(s->ports[1], 42);
    EXPECT_EQ(s->ports[0], 255);
    EXPECT_EQ(g->subs[1]->ports[2], 42);
    EXPECT_EQ(s->word, 0xABCD);
    EXPECT_EQ(data[0x78], 0xAB);
    EXPECT_EQ(data[0x79], 0xCD);
}

TEST_F(Player, PriorityChangerKeepsItsFloors) {
    struct Case {
        u8 value;
        u8 priority, second;
    };
    const Case cases[] = {{0x00, 3, 1}, {0x57, 7, 5}, {0x01, 2, 1}, {0x30, 3, 3}};
    for (const Case& c : cases) {
        sub_* s = AG.groups[0].subs[0];
        Nas_InitSubTrack(s);
        Nas_PriorityChanger(s, c.value);
        EXPECT_EQ(s->voicing.priority, c.priority) << std::hex << +c.value;
        EXPECT_EQ(s->voicing.release_priority, c.second) << std::hex << +c.value;
    }
}

TEST_F(Player, FadeOutReleasesTheGroupWhenDone) {
    // 0xDA 2 over 4 ticks.
    group_* g = play({0xDA, 2, 0x00, 0x04, 0xFD, 0x7F, 0xFF});
    ticks(1);
    EXPECT_NEAR(g->fade_volume, 0.75f, 1e-6);
    ticks(2);
    EXPECT_NEAR(g->fade_volume, 0.25f, 1e-6);
    EXPECT_TRUE(g->flags & 1);
    ticks(1);
    EXPECT_FALSE(g->flags & 1);
}

TEST_F(Player, BuiltInScriptAnswersItsPort) {
    // The sixth group's script waits for a note in port 0 and plays it.
    group_* d = &AG.dedicated_group;
    Nas_InitPlayer();
    ticks(3);
    EXPECT_EQ(d->tempo, 200 * 48 > AM.tempo_conversion ? AM.tempo_conversion : 200 * 48);
    sub_* s = d->subs[0];
    EXPECT_TRUE(s->flags & 1);
    EXPECT_EQ(s->tracks[0], nullptr);
    s->ports[0] = 60;
    s->ports[1] = 0;
    s->ports[2] = 0x80;
    ticks(4);
    EXPECT_NE(s->tracks[0], nullptr) << "a note track starts for the note";
    EXPECT_TRUE(d->flags & 1);
}

TEST_F(Player, RandomScriptsStayInsideTheirData) {
    // Seeded noise, biased toward command bytes, through two groups for a
    // few hundred ticks: every read and write stays inside the data.
    u32 seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<u8>(seed >> 24);
    };
    for (s32 round = 0; round < 60; round++) {
        std::vector<u8> s(64 + next());
        for (u8& b : s) b = (next() & 1) ? static_cast<u8>(0x80 | next()) : next();
        group_* g = play(s, static_cast<u16>(25 + next() % 100));
        group_* h = &AG.groups[1];
        Nas_InitMySeq(h);
        h->seq_no = h->bank = 255;
        h->seq_base = data.data();
        h->seq_size = g->seq_size;
        h->seq_cursor = data.data() + g->seq_size / 2;
        h->flags |= 1;
        h->tempo = 100;
        ticks(300);
        for (size_t i = g->seq_size; i < data.size(); i++) ASSERT_EQ(data[i], 0xEE) << "round " << round;
        Nas_ReleaseGroup(h);
    }
}

TEST_F(Player, ExternalBufferIndicesStayInsideItsSixteenBytes) {
    // B[3] = 5, B[16] = 5 is refused, v = B[3], then B[0x20] read is refused.
    group_* g = play(song({0xCC, 5, 0xA2, 0x00, 0x03, 0xA2, 0x00, 0x10, 0xCC, 0, 0xA0, 0x00, 0x03, 0x71, 0xCC, 9,
                           0xA0, 0x00, 0x20, 0x72, 0xFD, 0x7F, 0xFF},
                          {}));
    u8 buffer[32];
    std::memset(buffer, 0xEE, sizeof buffer);
    g->subs[0]->ext_data = buffer;
    ticks(1);
    EXPECT_EQ(buffer[3], 5);
    for (s32 i = 16; i < 32; i++) EXPECT_EQ(buffer[i], 0xEE) << i;
    EXPECT_EQ(g->subs[0]->ports[1], 5);
    EXPECT_EQ(g->subs[0]->ports[2], 9) << "a read past the buffer leaves the value alone";
}

TEST_F(Player, PitchAndCentTablesHoldTheirIntervals) {
    EXPECT_FLOAT_EQ(PITCHTABLE[60], 1.0f);
    EXPECT_NEAR(PITCHTABLE[67] / PITCHTABLE[60], 1.4983f, 1.4983f * 0.001f) << "a fifth";
    EXPECT_NEAR(PITCHTABLE[72] / PITCHTABLE[60], 2.0f, 1e-5f);
    EXPECT_FLOAT_EQ(PCENTTABLE2[128], 1.0f);
    EXPECT_NEAR(PCENTTABLE2[0], 1.0f / 1.0594631f, 1e-5f) << "a semitone down";
    EXPECT_NEAR(PCENTTABLE[0], std::exp2(-128.0f / 127.0f), 1e-6f) << "the lower half goes on below 1.0";
    EXPECT_NEAR(PCENTTABLE[127], std::exp2(-1.0f / 127.0f), 1e-6f);
    EXPECT_NEAR(PCENTTABLE[255], std::exp2(127.0f / 127.0f), 1e-5f);
}

TEST_F(Player, EnvelopesMustEndInsideTheData) {
    // 0xDA at 0x70 (ends at 0x74 with -1) is taken; at 0x78 (no end before
    // the data does) it is refused and the sub-track keeps the earlier one.
    std::vector<u8> d = song({0xDA, 0x00, 0x70, 0xDA, 0x00, 0x78, 0xFD, 0x7F, 0xFF}, {});
    const u8 tail[] = {0x00, 0x10, 0x7F, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x20, 0x40, 0x00, 0x00, 0x30, 0x40, 0x00};
    std::memcpy(d.data() + 0x70, tail, sizeof tail);
    group_* g = play(d);
    ticks(1);
    EXPECT_EQ(reinterpret_cast<u8*>(g->subs[0]->voicing.envelope), data.data() + 0x70);
    EXPECT_EQ(g->subs[0]->voicing.envelope[0].delay, 0x10) << "swapped to host order";
    for (size_t i = 0x80; i < data.size(); i++) ASSERT_EQ(data[i], 0xEE);
}

// A note's pan mixes its own (0xCA) with the sub-track's (0xDD, or the
// port's 0x03) by the sub-track's pan weight (0xDC); a note that stops
// following the sub-track's pan (0xF0 with bit 3) keeps its own.
TEST_F(Player, ANotesPanMixesItsOwnWithTheSubTracksByTheWeight) {
    struct Case {
        u8 sub_pan, weight;
        std::vector<u8> notes;
        u8 pan;
    } cases[] = {
        {0, 128, {0xCA, 127}, 0},
        {0, 0, {0xCA, 127}, 127},
        {0, 32, {0xCA, 127}, 127 * 96 >> 7},
        {100, 64, {0xCA, 20}, (20 * 64 + 100 * 64) >> 7},
        {0, 128, {0xF0, 0x00, 0x08, 0xCA, 127}, 127},
        {90, 128, {}, 90},
        {90, 0, {}, 64},  // the note's own pan is the centre until it sets one
    };
    for (const Case& c : cases) {
        std::vector<u8> notes = c.notes;
        notes.insert(notes.end(), {0x07, 40, 0xFF});
        group_* g = play(song({0xDD, c.sub_pan, 0xDC, c.weight, 0x88, 0x00, 0x40, 0xFD, 0x7F, 0xFF}, notes));
        ticks(2);
        const NasNoteTrack* t = g->subs[0]->tracks[0];
        ASSERT_TRUE(t && t->voice);
        EXPECT_EQ(t->pan, c.pan) << +c.sub_pan << " weight " << +c.weight;
    }
    // The game moves the sound while the note plays: the note follows.
    group_* g = play(song({0x88, 0x00, 0x40, 0xFD, 0x7F, 0xFF}, {0x07, 40, 0xFF}));
    ticks(2);
    AudioPort_ e = {};
    e.type = 0x03;
    e.value.u32_ = 10;
    Nap_Process1Command(&e);
    ticks(1);
    EXPECT_EQ(g->subs[0]->tracks[0]->pan, 10);
}

// A note whose voice is taken from a lower-priority note starts it when that
// note's fast release ends, with its own vibrato and portamento sweep.
TEST_F(Player, AStolenVoiceStartsWithTheNotesVibratoAndSweep) {
    std::vector<u8> d(0x100, 0xFF);
    // The group's pool holds one voice; sub-tracks 0 and 1 take from it only.
    const std::vector<u8> grp = {0xF1, 0x01, 0x90, 0x00, 0x20, 0x91, 0x00, 0x40, 0xFD, 0x7F, 0xFB, 0x00, 0x08};
    // Sub-track 0 (priority 3) holds a long note.
    const std::vector<u8> sub0 = {0xC1, 0x80, 0xD1, 0x04, 0x88, 0x00, 0x80, 0xFD, 0x7F, 0xFF};
    // Sub-track 1 (priority 5), with vibrato depth 800 and rate 1280, plays
    // a note with portamento five ticks later.
    const std::vector<u8> sub1 = {0xC1, 0x80, 0xD1, 0x04, 0xE9, 0x15, 0xD8, 100,  0xD7,
                                  40,   0xFD, 0x05, 0x88, 0x00, 0xA0, 0xFD, 0x7F, 0xFF};
    const std::vector<u8> notes0 = {0x07, 0x7F, 0xFF};
    const std::vector<u8> notes1 = {0xC7, 0x01, 0x10, 0x14, 0x07, 0x40, 0xFF};
    std::copy(grp.begin(), grp.end(), d.begin());
    std::copy(sub0.begin(), sub0.end(), d.begin() + 0x20);
    std::copy(sub1.begin(), sub1.end(), d.begin() + 0x40);
    std::copy(notes0.begin(), notes0.end(), d.begin() + 0x80);
    std::copy(notes1.begin(), notes1.end(), d.begin() + 0xA0);
    group_* g = play(d);
    ticks(2);
    NasNoteTrack* a = g->subs[0]->tracks[0];
    ASSERT_TRUE(a && a->voice);
    NasVoice* v = a->voice;
    NasNoteTrack* b = nullptr;
    for (s32 i = 0; i < 20 && v->owner != b; i++) {
        ticks(1);
        b = g->subs[1]->tracks[0];
    }
    ASSERT_TRUE(b);
    ASSERT_EQ(v->owner, b) << "the voice goes over to the waiting note";
    ASSERT_EQ(b->voice, v);
    ASSERT_NE(v->vibrato.settings, nullptr);
    EXPECT_EQ(v->vibrato.settings->depth_target, 800);
    EXPECT_EQ(v->vibrato.settings->rate_target, 1280);
    EXPECT_TRUE(v->vibrato.active);
    EXPECT_TRUE(v->sweep.active);
    EXPECT_EQ(v->sweep.rate, b->sweep.rate);
    EXPECT_NE(v->sweep.rate, 0);
    ticks(2);
    EXPECT_NE(v->vibrato_factor, 1.0f) << "the vibrato moves the pitch";
    EXPECT_NE(v->sweep_factor, 1.0f) << "the sweep moves the pitch";
}
