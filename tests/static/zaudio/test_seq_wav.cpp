// Sequences assembled by tools/seqasm.py, played through whole audio frames
// of the engine's own configuration (hall reverb line included), written as
// WAV files and measured by a Python reader: onset spacing, the interval of
// a fifth, a sub-track's volume and the reverb's tail; the sub-track's pan
// in the two channels, and where its notes start their sample.
#include "nas_sample.h"
#include "zaudio/nas_delay.h"
#include "zaudio/nas_player.h"
#include "zaudio_fixture.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

void put_u32(std::vector<u8>& b, u32 v) {
    for (s32 i = 0; i < 4; i++) b.push_back(static_cast<u8>(v >> (8 * i)));
}
void put_u16(std::vector<u8>& b, u16 v) {
    b.push_back(static_cast<u8>(v));
    b.push_back(static_cast<u8>(v >> 8));
}

class SeqWav : public zaudio_test::SynthFrame {
protected:
    void SetUp() override {
        SynthFrame::SetUp();
        AG.dedicated_group.flags = 0;
        nas_test::make_adpcm_sine(sample, 32, 12000.0, 4, -1);
        inst.loaded = 1;
        inst.low_limit = 0;
        inst.high_limit = 127;
        inst.envelope = DEFAULT_ENV;
        inst.normal = {&sample.info, 1.0f};
        inst.low = inst.high = inst.normal;
    }
    void TearDown() override {
        Nas_ReleaseGroup(&AG.groups[0]);
        SynthFrame::TearDown();
    }
    // Assembles the source and starts it on group 0 (its first tick comes
    // with the next frame).
    void start(const std::string& name, const std::string& source) {
        const std::string src = dir.path() + "/" + name + ".s", bin = dir.path() + "/" + name + ".bin";
        pi_test::write_file(src, std::vector<unsigned char>(source.begin(), source.end()));
        EXPECT_EQ(pi_test::run_tool("seqasm.py", {src, bin}), 0) << source;
        seq = pi_test::read_file(bin);
        seq.resize(seq.size() + 16, 0xFF);
        group_* g = &AG.groups[0];
        Nas_ReleaseGroup(g);
        // Each render starts from a silent reverb ring.
        for (s32 k = 0; k < NA_DELAY_COUNT; k++)
            if (NA_DELAY[k].left) {
                std::memset(NA_DELAY[k].left, 0, NA_DELAY[k].ring_length * 2u);
                std::memset(NA_DELAY[k].right, 0, NA_DELAY[k].ring_length * 2u);
            }
        Nas_InitMySeq(g);
        g->seq_no = g->bank = 255;
        g->seq_base = seq.data();
        g->seq_size = static_cast<u32>(seq.size());
        g->seq_cursor = seq.data();
        g->flags |= 1;
        for (sub_* s : g->subs) {
            s->kind = 2;
            s->instrument = &inst;
            s->flags |= 0x10;
        }
    }
    // What the game sends the engine's port for sub-track 0 of group 0.
    static void port(u8 type, u32 value) {
        AudioPort_ e = {};
        e.type = type;
        e.group = 0;
        e.sub = 0;
        e.value.u32_ = value;
        Nap_Process1Command(&e);
    }
    // Starts the source, runs commands (the game's port commands), plays
    // the given audio frames and writes what is heard to name (in the
    // scratch folder); its path. The samples stay in pcm.
    std::string render(const std::string& name, const std::string& source, s32 frames,
                       const std::function<void()>& commands = {}) {
        start(name, source);
        if (commands) commands();
        pcm.clear();
        for (s32 f = 0; f < frames; f++) {
            frame();
            pcm.insert(pcm.end(), out, out + 2 * ZAC_FRAMESAMPLES);
        }
        std::vector<u8> w;
        const u32 bytes = static_cast<u32>(pcm.size() * 2);
        for (char c : std::string("RIFF")) w.push_back(static_cast<u8>(c));
        put_u32(w, 36 + bytes);
        for (char c : std::string("WAVEfmt ")) w.push_back(static_cast<u8>(c));
        put_u32(w, 16);
        put_u16(w, 1);
        put_u16(w, 2);
        put_u32(w, 32000);
        put_u32(w, 32000 * 4);
        put_u16(w, 4);
        put_u16(w, 16);
        for (char c : std::string("data")) w.push_back(static_cast<u8>(c));
        put_u32(w, bytes);
        for (s16 v : pcm) put_u16(w, static_cast<u16>(v));
        const std::string path = dir.path() + "/" + name + ".wav";
        pi_test::write_file(path, w);
        return path;
    }
    static int check(const std::vector<std::string>& args) { return pi_test::run_tool("check_seq_wav.py", args); }
    // The level of one channel of pcm (0 left, 1 right).
    f64 rms(s32 channel) const {
        f64 sum = 0;
        for (size_t i = static_cast<size_t>(channel); i < pcm.size(); i += 2) sum += f64(pcm[i]) * pcm[i];
        return std::sqrt(sum / static_cast<f64>(pcm.size() / 2));
    }

    pi_test::ScratchDir dir;
    nas_test::Sample sample;
    NasInstrument inst = {};
    std::vector<u8> seq;
    std::vector<s16> pcm;
};

// Group at tempo 120 opening sub-track 0, which sets the given commands and
// starts note track 0 with the given body, then waits.
std::string song(const std::string& sub, const std::string& notes) {
    return ".group\n"
           "  enable 0xFFFF\n"
           "  tempo 120\n"
           "  gvolume 127\n"
           "  0x90 sub0\n"
           "idle: wait 127\n"
           "  jump idle\n"
           ".sub\n"
           "sub0: volume 127\n" +
           sub +
           "  0x88 track0\n"
           "hold: wait 127\n"
           "  rjump @hold\n"
           ".notes\n"
           "track0: velocity 127\n" +
           notes;
}

}  // namespace

TEST_F(SeqWav, QuarterNotesAtTempoOneHundredTwentyStartHalfASecondApart) {
    const std::string wav = render("quarters", song("", "  deflen 48\n  gate 128\n  loop 0\n  snote 39\n  loopend\n"), 220);
    EXPECT_EQ(check({"onsets", wav, "0.5004", "0.003"}), 0);
}

TEST_F(SeqWav, NotesAFifthApartSoundAtTheIntervalsRatio) {
    // Two notes of 96 ticks (one second at tempo 120 and time base 48).
    const std::string wav = render("fifth", song("", "  note 39 96\n  note 46 96\n  end\n"), 125);
    EXPECT_EQ(check({"ratio", wav, "32026", "1.4983", "0.001"}), 0);
}

TEST_F(SeqWav, SubTrackVolumeSixtyFourPlaysAtItsSquare) {
    const std::string notes = "  note 39 96\n  end\n";
    const std::string full = render("full", song("  volume 127\n", notes), 70);
    const std::string half = render("half", song("  volume 64\n", notes), 70);
    // (64/127)^2: -11.9 dB.
    EXPECT_EQ(check({"level", half, full, "-11.9", "0.5"}), 0);
}

TEST_F(SeqWav, AShortNoteLeavesTheHallsTailOnlyWithReverb) {
    // Two ticks, released within an audio frame (release rate 250).
    const std::string notes = "  0xCF 250\n  note 39 2\n  end\n";
    const std::string wet = render("wet", song("  reverb 127\n", notes), 100);
    EXPECT_EQ(check({"reverb", wet, "1433", "1434"}), 0);
    const std::string dry = render("dry", song("  reverb 0\n", notes), 100);
    EXPECT_EQ(check({"dry", dry}), 0);
}

// The game places a sound by the sub-track's pan (port 0x03); the sequence's
// pan weight (0xDC) says how far it moves the note's own pan, here the far
// right (0xCA 127): weight 128 takes the sub-track's alone, 0 keeps the
// note's, 64 lies between them.
TEST_F(SeqWav, TheSubTracksPanWeightMovesItsNotesPan) {
    struct Case {
        const char* weight;
        bool left, right;
    } cases[] = {{"128", true, false}, {"0", false, true}, {"64", true, true}};
    for (const Case& c : cases) {
        render(std::string("pan") + c.weight, song(std::string("  0xDC ") + c.weight + "\n", "  0xCA 127\n  note 39 96\n  end\n"),
               40, [] { port(0x03, 0); });
        const f64 left = rms(0), right = rms(1);
        SCOPED_TRACE(c.weight);
        EXPECT_EQ(left > 100.0, c.left) << left;
        EXPECT_EQ(right > 100.0, c.right) << right;
        if (c.left != c.right) {
            EXPECT_LT(std::min(left, right), 1.0) << "the other channel is silent";
        } else {
            // (127 x 64 + 0 x 64) >> 7 = 63: a hair left of the centre.
            EXPECT_NEAR(20 * std::log10(left / right), 0.0, 0.5);
            EXPECT_GT(left, right);
        }
    }
}

// A sub-track's sample start position (0xBD, or the port's 0x0F) is where
// its notes' samples begin: 1 is the loop start, a position at or past the
// loop's end the sample's start; 0xEC clears it.
TEST_F(SeqWav, NotesStartTheirSampleAtTheSubTracksStartPosition) {
    sample.loop.start = 32;  // of 64 samples
    struct Case {
        const char* what;
        std::string sub;
        s64 port;  // 0x0F's value, -1 none
        u32 offset;
    } cases[] = {
        {"none", "", -1, 0},
        {"1: the loop start", "  0xBD 1\n", -1, 32},
        {"a position", "  0xBD 20\n", -1, 20},
        {"the loop end", "  0xBD 64\n", -1, 0},
        {"1 from the port", "", 1, 32},
        {"a position from the port", "", 48, 48},
        {"cleared", "  0xBD 20\n  0xEC\n", -1, 0},
    };
    for (const Case& c : cases) {
        start("start", song(c.sub, "  note 39 96\n  end\n"));
        if (c.port >= 0) port(0x0F, static_cast<u32>(c.port));
        frame();
        const NasNoteTrack* t = AG.groups[0].subs[0]->tracks[0];
        ASSERT_TRUE(t && t->voice) << c.what;
        EXPECT_EQ(t->voice->start_offset, c.offset) << c.what;
    }
}
