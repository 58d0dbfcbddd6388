// Sequences assembled by tools/seqasm.py, played through whole audio frames
// of the engine's own configuration (hall reverb line included), written as
// WAV files and measured by a Python reader: onset spacing, the interval of
// a fifth, a sub-track's volume and the reverb's tail.
#include "nas_sample.h"
#include "zaudio/nas_delay.h"
#include "zaudio/nas_player.h"
#include "zaudio_fixture.h"

#include <cstdio>
#include <cstring>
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
    // Assembles the source, plays it on group 0 for the given audio frames
    // and writes what is heard to name (in the scratch folder); its path.
    std::string render(const std::string& name, const std::string& source, s32 frames) {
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
        std::vector<s16> pcm;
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

    pi_test::ScratchDir dir;
    nas_test::Sample sample;
    NasInstrument inst = {};
    std::vector<u8> seq;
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
