// The framework sequencer: track pool and roots, registers, the byte code run
// tick by tick on a root (parameters, tracks, notes, loops, jumps, tempo,
// ports and interrupts), the note slots, and what bad data can and cannot do.
#include "zchannel_fixture.h"

#include <algorithm>
#include <cmath>

using namespace zchannel_test;

namespace {

class Sequencer : public ChannelEngine {
protected:
    void SetUp() override {
        ChannelEngine::SetUp();
        TestInst plain;
        plain.envelope = {{{0, 0, 32767}, {14, 0, 0}}};
        register_bank(make_bank(0, {plain}), 0);
        TestScene s;
        s.archive = "a.aw";
        TestWave w;
        w.size = 8000;
        w.samples = 4000;
        s.waves = {w};
        s.cdf = {0};
        archives().files.push_back({"a.aw", pcm16(4000)});
        register_wsys(make_wsys(0, {s}), 0);
        ASSERT_EQ(WaveScene_Set(0, 0), 1);
        run_disc();
    }
    // Loads the bytes on a root and returns it (not started).
    seqp_* load(std::vector<u8> bytes) {
        data.push_back(std::move(bytes));
        const s32 r = Zaq_SetSeqData(nullptr, data.back().data(), static_cast<u32>(data.back().size()), 0);
        return r >= 0 ? rootseq[r] : nullptr;
    }
    std::vector<std::vector<u8>> data;
};

TEST_F(Sequencer, RegistersKeepTheirWidthsAndTheFlag) {
    seqp_* t = load({0xFF});
    ASSERT_NE(t, nullptr);
    Zam_WriteRegDirect(t, 34, 0x1234);
    EXPECT_EQ(t->reg[0], 0x12);
    EXPECT_EQ(t->reg[1], 0x34);
    EXPECT_EQ(static_cast<u16>(t->reg[3]), 0x1234);
    EXPECT_EQ(Zam_ReadRegDirect(t, 34), 0x1234);
    Zam_WriteRegDirect(t, 0, 0x80);
    EXPECT_EQ(t->reg[0], 0x80);
    EXPECT_EQ(static_cast<u16>(t->reg[3]), 0xFF80);
    Zam_WriteRegDirect(t, 32, 0x55);  // read-only through a direct write
    EXPECT_EQ(t->reg[6], 0xF0);
    Zam_WriteRegDirect(t, 90, 0x55);  // outside the model: ignored
    EXPECT_EQ(Zam_ReadRegDirect(t, 90), 0);
    EXPECT_EQ(t->reg[7], 12);
    EXPECT_EQ(t->reg[13], 0x40);
    EXPECT_EQ(t->group.prio[0], 0x40);
    EXPECT_EQ(t->group.prio[2], 1);
}

struct TickCase {
    const char* what;
    std::vector<u8> bytes;
    int ticks;
    void (*check)(seqp_* t);
};

TEST_F(Sequencer, ByteCode) {
    const TickCase cases[] = {
        {"0-step parameter lands at the tick's end", {0x9A, 0x00, 0x40, 0x00, 0x80, 0x05}, 1,
         [](seqp_* t) {
             EXPECT_FLOAT_EQ(t->param[0].current, 0.5f);
             EXPECT_TRUE(t->update & 0x1);
             EXPECT_EQ(t->wait, 5);
         }},
        {"pan to 0.5 over 10 ticks", {0x9A, 0x03, 0x00, 0x00, 0x9A, 0x03, 0x40, 0x0A, 0x80, 0x20}, 10,
         [](seqp_* t) {
             EXPECT_NEAR(t->param[3].current, 0.5f, 1e-6);
             EXPECT_FLOAT_EQ(t->param[3].steps, 0.0f);
         }},
        {"open child 9 at 21",
         {0xC1, 0x09, 0x00, 0x00, 0x15, 0x80, 0x30, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x10}, 1,
         [](seqp_* t) {
             seqp_* c = t->child[9];
             ASSERT_NE(c, nullptr);
             EXPECT_EQ(c->pos, 23u);
             EXPECT_EQ(c->wait, 0x10);
             EXPECT_EQ(c->connect, 0);
             EXPECT_EQ(static_cast<u32>(c->id) >> 28, 1u);
             EXPECT_EQ(c->parent, t);
         }},
        {"loop of 3", {0xC9, 0x00, 0x03, 0xA5, 0x0E, 0x01, 0xCA, 0x80, 0x01}, 1,
         [](seqp_* t) { EXPECT_EQ(t->reg[14], 3); }},
        {"loop of 0 runs once", {0xC9, 0x00, 0x00, 0xA5, 0x0E, 0x01, 0xCA, 0x80, 0x01}, 1,
         [](seqp_* t) { EXPECT_EQ(t->reg[14], 1); }},
        {"jump to its operand", {0xC7, 0x00, 0x00, 0x05, 0xFF, 0x80, 0x03}, 1,
         [](seqp_* t) { EXPECT_EQ(t->wait, 3); }},
        {"conditional jump without push", {0xA4, 0x0E, 0x00, 0xC8, 0x01, 0x00, 0x00, 0x09, 0xFF, 0x80, 0x04}, 1,
         [](seqp_* t) {
             EXPECT_EQ(t->wait, 4);
             EXPECT_EQ(t->depth, 0u);
         }},
        {"program byte and overrides", {0xF0, 0x05, 0xA4, 0x21, 0xE4, 0x80, 0x01}, 1,
         [](seqp_* t) {
             EXPECT_EQ(t->reg[6], 0xE4);
             EXPECT_EQ(t->osc_route[0], 15);
         }},
        {"time base and tempo", {0xFE, 0x00, 0x78, 0xFD, 0x00, 0x5C, 0x80, 0x01}, 1,
         [](seqp_* t) {
             EXPECT_EQ(t->timebase, 120);
             EXPECT_EQ(t->tempo, 92);
             EXPECT_NEAR(t->ticks_per_callback, 120.0 * 92 / (60 * 32028.5 / 80), 1e-5);
         }},
        {"multiply and table load", {0xA4, 0x0F, 0x11, 0xA6, 0x0F, 0x03, 0xA7, 0x0F, 0x40, 0xAC, 0x10, 0x00, 0x14,
                                     0xAA, 0x14, 0x1E, 0x10, 0x01, 0x80, 0x01, 0x00, 0x00, 0x12, 0x34}, 1,
         [](seqp_* t) {
             EXPECT_EQ(t->reg[15], 0x11);
             EXPECT_EQ(t->reg[4], 0);
             EXPECT_EQ(t->reg[5], 0x33);
             EXPECT_EQ(t->reg[30], 0x1234);
         }},
    };
    for (const TickCase& k : cases) {
        SCOPED_TRACE(k.what);
        seqp_* t = load(k.bytes);
        ASSERT_NE(t, nullptr);
        for (int i = 0; i < k.ticks; i++) ASSERT_EQ(Zam_SeqmainNote(t, 0), 0);
        k.check(t);
        Zaq_CloseTrack(t);
        DeAllocRoot(t);
    }
    EXPECT_EQ(pc_zaq_free_tracks(), 256u);
}

TEST_F(Sequencer, ANoteStartsAOneShotAndWaitsItsLength) {
    seqp_* t = load({0xFE, 0x00, 0x30, 0xFD, 0x00, 0x78, 0xA4, 0x21, 0x00, 0x3C, 0x08, 0x1B, 0x64, 0x1C, 0xFF});
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(Zam_SeqmainNote(t, 0), 0);
    EXPECT_NEAR(t->ticks_per_callback, 5760.0 / (60 * 32028.5 / 80), 1e-6);  // 95.9 ticks a second
    zc_* c = t->voices[0];
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->velocity, 27);
    EXPECT_EQ(c->key, 60);
    EXPECT_EQ(t->last_gate, 100);
    EXPECT_EQ(t->last_length, 28);
    EXPECT_EQ(t->wait, 28);
    EXPECT_EQ(c->interval, static_cast<s32>(28 / t->ticks_per_callback));
    EXPECT_EQ(t->notes[0], 60);
    for (int i = 0; i < 27; i++) ASSERT_EQ(Zam_SeqmainNote(t, 0), 0);
    EXPECT_EQ(t->wait, 1);
    EXPECT_EQ(Zam_SeqmainNote(t, 0), -1);  // 0xFF ends the root
}

TEST_F(Sequencer, RootsRunFromTheirCallbackAndEndThemselves) {
    // 17 loads: the 17th finds no root slot.
    std::vector<s32> roots;
    for (int i = 0; i < 17; i++) {
        data.push_back({0x80, 0x02, 0xFF});
        roots.push_back(Zaq_SetSeqData(nullptr, data.back().data(), 3, 0));
    }
    EXPECT_EQ(roots[16], -1);
    EXPECT_EQ(pc_zaq_free_tracks(), 240u);
    EXPECT_EQ(Zaq_StartSeq(-1), 0);
    ASSERT_EQ(Zaq_StartSeq(roots[0]), 1);
    EXPECT_EQ(Zaq_StartSeq(roots[0]), 0);  // already running
    seqp_* r = rootseq[roots[0]];
    EXPECT_EQ(Zaq_RootCallback(r), 0);
    EXPECT_EQ(Zaq_RootCallback(r), 0);
    EXPECT_EQ(Zaq_RootCallback(r), -1);  // wait 2, then 0xFF
    EXPECT_EQ(rootseq[roots[0]], nullptr);
    EXPECT_EQ(pc_zaq_free_tracks(), 241u);
    // Data kind 1 needs audio-memory pages, which this system never has.
    data.push_back({0xFF});
    EXPECT_EQ(Zaq_SetSeqData(nullptr, data.back().data(), 1, 1), -1);
    EXPECT_EQ(pc_zaq_free_tracks(), 241u);
}

TEST_F(Sequencer, TempoGivesTicksPerCallbackWithTheFractionCarried) {
    seqp_* t = load({0x80, 0xFF, 0x80, 0xFF, 0x80, 0xFF});
    ASSERT_NE(t, nullptr);
    t->ticks_per_callback = 2.5f;
    t->state = 1;
    Zaq_RootCallback(t);
    Zaq_RootCallback(t);
    EXPECT_EQ(t->tick_count, 4);  // 2 then 3 ticks, counted from -1
    t->ticks_per_callback = 5760.0f / (60.0f * ZAC_DAC_RATE / 80.0f);
    const s32 before = t->tick_count;
    for (int i = 0; i < 400; i++) Zaq_RootCallback(t);  // one second
    EXPECT_NEAR(t->tick_count - before, 95.9, 1.0);
}

TEST_F(Sequencer, NoteSlotsFollowTheirNotes) {
    seqp_* t = load({0xFF});
    ASSERT_NE(t, nullptr);
    t->reg[6] = 0x0000;
    ASSERT_EQ(NoteON(t, 2, 60, 100, 0), 0);
    zc_* first = t->voices[2];
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(CheckNoteStop(t, 2), 0);
    ASSERT_EQ(NoteON(t, 2, 64, 100, 0), 0);  // the old note is released first
    EXPECT_EQ(first->list, &first->group->release);
    EXPECT_EQ(GateON(t, 2, 67, 90, 10), 0);
    EXPECT_EQ(t->voices[2]->interval, 10);
    EXPECT_EQ(GateON(t, 5, 67, 90, 10), -1);
    EXPECT_EQ(NoteOFF(t, 2), 1);
    EXPECT_EQ(NoteOFF(t, 2), 0);
    EXPECT_EQ(CheckNoteStop(t, 2), 1);
    // A channel reused by another note: the slot lets go of it.
    ASSERT_EQ(NoteON(t, 3, 60, 100, 0), 0);
    t->voices[3]->generation++;
    EXPECT_EQ(CheckNoteStop(t, 3), 1);
    EXPECT_EQ(t->voices[3], nullptr);
    t->reg[6] = 0x0009;  // no such instrument
    EXPECT_EQ(NoteON(t, 4, 60, 100, 0), -1);
    EXPECT_EQ(t->voices[4], nullptr);
}

TEST_F(Sequencer, APortWriteSendsTheChildToItsInterrupt) {
    // Root: open child 0 at 8, wait. Child: enable interrupt 3 at 14, wait
    // long; the handler sets r20 and returns.
    seqp_* t = load({0xC1, 0x00, 0x00, 0x00, 0x08, 0x80, 0x01, 0xFF,          // 0-7
                     0xDF, 0x03, 0x00, 0x00, 0x0F, 0x80, 0x50, 0xA4, 0x14, 0x07,  // 8-17
                     0xE3});
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(Zam_SeqmainNote(t, 0), 0);
    seqp_* c = t->child[0];
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->wait, 0x50);
    EXPECT_EQ(Zam_WritePortAppDirect(c, 0, 0x33), 1);
    EXPECT_EQ(Zam_WritePortAppDirect(nullptr, 0, 0x33), 0);
    Zam_SeqmainNote(c, 0);
    EXPECT_EQ(c->reg[20], 7);
    EXPECT_EQ(c->wait, 0x50 - 1);  // the saved wait, counted on after the return
    EXPECT_EQ(c->port[0].value, 0x33);
}

TEST_F(Sequencer, BadDataIsReportedAndReadingGoesOn) {
    testing::internal::CaptureStdout();
    std::vector<u8> calls;
    for (int i = 0; i < 9; i++) {
        const u32 next = static_cast<u32>(calls.size()) + 4;
        calls.insert(calls.end(), {0xC3, 0x00, static_cast<u8>(next >> 8), static_cast<u8>(next)});
    }
    calls.insert(calls.end(), {0x80, 0x01});
    const TickCase cases[] = {
        {"jump past the data", {0xC7, 0x00, 0x10, 0x00, 0x80, 0x02}, 1, [](seqp_* t) { EXPECT_EQ(t->wait, 2); }},
        {"return on an empty stack", {0xC5, 0x80, 0x02}, 1, [](seqp_* t) { EXPECT_EQ(t->wait, 2); }},
        {"a ninth call level", calls, 1,
         [](seqp_* t) {
             EXPECT_EQ(t->depth, 8u);
             EXPECT_EQ(t->wait, 1);
         }},
        {"interrupt entry past the data", {0xDF, 0x02, 0x01, 0x00, 0x00, 0x80, 0x02}, 1,
         [](seqp_* t) { EXPECT_EQ(t->int_enabled, 0); }},
        {"ext record past the data", {0xEE, 0x00, 0x00, 0x03, 0x80, 0x02}, 1,
         [](seqp_* t) { EXPECT_EQ(t->ext, &ROOT_OUTER[0]); }},
        {"ext record inside the data", [] {
             std::vector<u8> v = {0xEE, 0x00, 0x00, 0x06, 0x80, 0x02};
             v.resize(6 + 52, 0);
             v[6 + 9] = 0x01;  // flags: volume
             v[6 + 12] = 0x3F;  // volume 0.5
             return v;
         }(), 1,
         [](seqp_* t) {
             EXPECT_EQ(t->ext, &t->data_ext);
             EXPECT_EQ(t->ext->flags, 0);  // cleared when assigned
             EXPECT_FLOAT_EQ(t->ext->volume, 0.5f);
         }},
        {"text is never a format", {0xFB, 'a', '%', 'n', '%', 's', '%', 'd', '%', 'd', '%', 'd', '%', 'd', 0,
                                    200, 7, 8, 9, 10, 0x80, 0x02}, 1,
         [](seqp_* t) { EXPECT_EQ(t->wait, 2); }},
        {"a loop that never waits", {0xC7, 0x00, 0x00, 0x00}, 1, [](seqp_* t) { EXPECT_EQ(t->pos, 0u); }},
        {"note past 127", {0xD9, 0x10, 0x7F, 0x08, 0x40, 0x64, 0x05, 0x80, 0x02}, 1,
         [](seqp_* t) {
             EXPECT_EQ(t->voices[0], nullptr);
             EXPECT_EQ(t->wait, 2);
         }},
        {"pan switch 7", {0xEF, 0xE5, 0x45, 0x25, 0x80, 0x02}, 1,
         [](seqp_* t) {
             EXPECT_EQ(t->parent_mode[0], 0);
             EXPECT_EQ(t->ext_mode[0], 0);
             EXPECT_EQ(t->group.pan_mode[0], 5);
             EXPECT_EQ(t->ext_mode[1], 0);
             EXPECT_EQ(t->parent_mode[1], 2);
         }},
    };
    for (const TickCase& k : cases) {
        SCOPED_TRACE(k.what);
        seqp_* t = load(k.bytes);
        ASSERT_NE(t, nullptr);
        for (int i = 0; i < k.ticks; i++) Zam_SeqmainNote(t, 0);
        k.check(t);
        Zaq_CloseTrack(t);
        DeAllocRoot(t);
    }
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Sequence Error"), std::string::npos);
}

}  // namespace

namespace {

// The print command's text may hold raw 0x01 bytes, the byte that marks an
// argument's place inside the command: they show as '?' and never reach
// past the four arguments kept (or the eight kinds).
TEST_F(Sequencer, RawMarkerBytesInAPrintedTextAreText) {
    const struct {
        const char* what;
        std::vector<u8> text;  // up to its terminating zero
        std::vector<u8> args;
        std::string shown;
    } cases[] = {
        {"twelve raw bytes and one argument", {'x', 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, '%', 'd', 0}, {5},
         "x????????????5"},
        {"ten arguments, then raw bytes", {'%', 'd', '%', 'x', '%', 'd', '%', 'd', '%', 'd', '%', 'd', '%', 'd', '%', 'd',
                                           '%', 'd', '%', 'd', 1, 1, 0},
         {1, 255, 3, 4, 5, 6, 7, 8, 9, 10}, "1ff34??"},
        {"an escaped raw byte", {'\\', 1, '%', 'd', 0}, {7}, "?7"},
        // The text keeps 127 bytes, all that its line shows.
        {"the longest text kept", [] {
             std::vector<u8> v(127, 'a');
             v.push_back(0);
             return v;
         }(), {}, std::string(127, 'a')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<u8> bytes = {0xFB};
        bytes.insert(bytes.end(), c.text.begin(), c.text.end());
        bytes.insert(bytes.end(), c.args.begin(), c.args.end());
        bytes.insert(bytes.end(), {0x80, 0x02});
        testing::internal::CaptureStdout();
        seqp_* t = load(bytes);
        ASSERT_NE(t, nullptr);
        Zam_SeqmainNote(t, 0);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(t->wait, 2);
        EXPECT_NE(out.find(c.shown), std::string::npos) << out;
        Zaq_CloseTrack(t);
        DeAllocRoot(t);
    }
}

// Tracks that open two children each and then loop on a failing command
// fill the pool with a tree in one tick; the whole tree shares one tick's
// budget, so the tick ends after a few of them instead of every track
// reading its own full budget.
TEST_F(Sequencer, ATreeOfFailingTracksSharesOneTicksBudget) {
    testing::internal::CaptureStdout();
    seqp_* root = load({
        0xC1, 0x00, 0x00, 0x00, 0x0E,  // 0: open child 0 at 14
        0xC1, 0x01, 0x00, 0x00, 0x0E,  // 5: open child 1 at 14
        0xC7, 0x00, 0x00, 0x0A,        // 10: loop here
        0xC1, 0x00, 0x00, 0x00, 0x0E,  // 14: a child opens its own two
        0xC1, 0x01, 0x00, 0x00, 0x0E,
        0xC1, 0x02, 0xFF, 0xFF, 0xFF,  // 24: opening past the data fails
        0xC7, 0x00, 0x00, 0x18,        // 29: back to 24
    });
    ASSERT_NE(root, nullptr);
    int most = 0;
    for (int tick = 0; tick < 4; tick++) {
        for (seqp_& t : seq) t.tick_count = 0;
        ASSERT_EQ(Zam_SeqmainNote(root, 0), 0);
        int serviced = 0;
        for (const seqp_& t : seq) serviced += t.state != 0 && t.tick_count > 0;
        EXPECT_LE(serviced, 6) << "tick " << tick;
        most = std::max(most, serviced);
    }
    EXPECT_GE(most, 2) << "the children run too";
    Zaq_CloseTrack(root);
    DeAllocRoot(root);
    const std::string out = testing::internal::GetCapturedStdout();
    size_t reports = 0;

    for (size_t at = out.find("Sequence Error"); at != std::string::npos; at = out.find("Sequence Error", at + 1)) reports++;
    EXPECT_GE(reports, 1u);
    EXPECT_LE(reports, 4u * 8u) << "a few reports a tick, not one an element";
}

// The fuzz seed of the same shape (tools/fuzz_all.sh writes it after the
// target's four length bytes): every track reopens two children at its own
// start, then loops on an open past the data, so the tree is as deep as the
// pool allows and every leaf fails each tick.
TEST_F(Sequencer, ASelfOpeningTreeOfFailingTracksEndsEachTick) {
    testing::internal::CaptureStdout();
    seqp_* root = load({
        0xC1, 0x00, 0x00, 0x00, 0x00,  // 0: open child 0 at 0
        0xC1, 0x01, 0x00, 0x00, 0x00,  // 5: open child 1 at 0
        0xC1, 0x02, 0xFF, 0xFF, 0xFF,  // 10: opening past the data fails
        0xC7, 0x00, 0x00, 0x0A,        // 15: back to 10
    });
    ASSERT_NE(root, nullptr);
    int open_most = 0;
    for (int tick = 0; tick < 8; tick++) {
        for (seqp_& t : seq) t.tick_count = 0;
        ASSERT_EQ(Zam_SeqmainNote(root, 0), 0);
        int serviced = 0;
        for (const seqp_& t : seq) serviced += t.state != 0 && t.tick_count > 0;
        EXPECT_LE(serviced, 6) << "tick " << tick;
        open_most = std::max(open_most, (int)std::count_if(std::begin(seq), std::end(seq), [](const seqp_& t) { return t.state != 0; }));
    }
    EXPECT_GE(open_most, 4) << "the tree grows past the root's children";
    Zaq_CloseTrack(root);
    DeAllocRoot(root);
    const std::string out = testing::internal::GetCapturedStdout();
    size_t reports = 0;
    for (size_t at = out.find("Sequence Error"); at != std::string::npos; at = out.find("Sequence Error", at + 1)) reports++;
    EXPECT_LE(reports, 8u * 8u) << "a few reports a tick, not one an element";
}

// Counts a list, stopping past every channel there is (a cycle).
int bounded_count(zc_* c) {
    int n = 0;
    for (; c && n <= ZC_CHANNELS; c = c->next) n++;
    return n;
}

TEST_F(Sequencer, ARestartedEngineForgetsTheChannelsOfOldTracks) {
    seqp_* t = load({0xA4, 0x21, 0x00, 0x3C, 0x01, 0x64, 0x80, 0x50});
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(Zam_SeqmainNote(t, 0), 0);
    ASSERT_NE(t->voices[1], nullptr);
    // The library starts again while the note sounds.
    DSP_InitBuffer();
    Zaq_Reset();
    EXPECT_EQ(bounded_count(GLOBAL_CHANNEL.free_list), ZC_CHANNELS);
    for (int i = 0; i < 256; i++) {
        seqp_* r = load({0xFF});
        ASSERT_NE(r, nullptr);
        Zaq_CloseTrack(r);
        DeAllocRoot(r);
    }
    EXPECT_EQ(bounded_count(GLOBAL_CHANNEL.free_list), ZC_CHANNELS);
}

}  // namespace
