/*
 * Builds small big-endian bank images in memory, runs them through nas_bank_convert and checks the
 * host records that ProgToVp, PercToPp and the other lookups then return. A test appends samples,
 * loops, codebooks and envelopes first, because each later record stores the offsets of those it
 * uses, and enters its instrument or drum offsets near the image's start. The fixture holds the
 * tables and bank info that converter and lookups share through the global AM, so it is cleared
 * before and after each test. Converted records can point back into the image, which must
 * therefore outlive the lookups.
 */
#include "zaudio/nas_engine.h"
#include "zaudio_fixture.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// A big-endian bank image written record by record.
struct BankImage {
    // Starts zeroed, so an offset that a test doesn't write reads as 0, which the tests rely on to
    // mean an absent record.
    std::vector<u8> b = std::vector<u8>(0x10000);
    // The instrument offsets start at byte 8. The largest count asked for is 200, which would end
    // at 8 + 4 * 200 = 808, still below 0x400 = 1024.
    u32 end = 0x400;  // records go after the instrument offsets
    // The highest byte goes first whatever the host's order: 777 = 0x00000309 is stored as 00 00
    // 03 09.
    void be32(u32 at, u32 v) {
        for (int i = 0; i < 4; i++) b[at + i] = static_cast<u8>(v >> (24 - 8 * i));
    }
    void be16(u32 at, u16 v) {
        b[at] = static_cast<u8>(v >> 8);
        b[at + 1] = static_cast<u8>(v);
    }
    // Reserves n bytes and returns their offset. The end moves up to a multiple of 16, so a
    // codebook's 24 bytes take 32, and since the first record sits at 0x400 each record is 16-byte
    // aligned.
    u32 take(u32 n) {
        const u32 at = end;
        end += (n + 15) & ~15u;
        return at;
    }
    // The start value doubles as a label by which a test recognises the loop after conversion. The
    // sixteen halfwords fill bytes 16 to 47, the rest of the 48 taken.
    u32 loop(u32 start) {
        const u32 at = take(48);
        be32(at, start);
        be32(at + 4, 1000);
        be32(at + 8, 0xFFFFFFFF);
        for (int i = 0; i < 16; i++) be16(at + 16 + 2 * i, static_cast<u16>(i + 1));
        return at;
    }
    // Two words of 1, then eight 16-bit values from 0x100 to 0x107. The leading 1 is what the
    // tests read back to see that the codebook was swapped.
    u32 book() {
        const u32 at = take(8 + 16);
        be32(at, 1);
        be32(at + 4, 1);
        for (int i = 0; i < 8; i++) be16(at + 8 + 2 * i, static_cast<u16>(0x100 + i));
        return at;
    }
    // The first word combines flags and size, so flags must use bits above the size. The data
    // offset counts from the wave bank's start, while the loop and codebook offsets count from the
    // image's start.
    u32 sample(u32 loop_at, u32 book_at, u32 flags = 0, u32 size = 64, u32 data = 0) {
        const u32 at = take(16);
        be32(at, flags | size);
        be32(at + 4, data);
        be32(at + 8, loop_at);
        be32(at + 12, book_at);
        return at;
    }
    // One point of time 5 and level 1000, then 0xFFFF, which is -1 as a signed time and stops the
    // list.
    u32 envelope() {
        const u32 at = take(8);
        be16(at, 5);
        be16(at + 2, 1000);
        be16(at + 4, 0xFFFF);
        return at;
    }
    // Enters the record in slot i of the offset table, so slots that are skipped stay 0 and read
    // as empty. The last word is 1.0f as raw bits.
    void instrument(int i, u32 sample_at, u32 env_at) {
        const u32 at = take(32);
        be32(8 + 4 * i, at);
        b[at + 2] = 127;
        be32(at + 4, env_at);
        be32(at + 16, sample_at);
        be32(at + 20, 0x3F800000);
    }
};

class NativeBank : public ::testing::Test {
protected:
    // The tables are filled before they are installed, and AM is cleared before both, since the
    // install and the bank_info pointer set afterwards would otherwise be lost.
    void SetUp() override {
        AM = NasMemory{};
        wave.head.count = 2;
        // The 4096 matches the size of wave_data, the limit that the test of outside offsets goes
        // beyond.
        wave.entries[0] = {0, 4096, 2, 4, 0, 0, 0};
        wave.entries[1] = {0, 4096, 2, 4, 0, 0, 0};
        seq.head.count = 1;
        seq.entries[0] = {0, 32, 2, 2, 0, 0, 0};
        bank.head.count = 1;
        testing::internal::CaptureStdout();
        nas_install_tables(&seq.head, &bank.head, &wave.head, &data.head, map, 1 << 20);
        testing::internal::GetCapturedStdout();
        AM.bank_info = info;
        info[0] = {};
        pc_reset_envdat_visited_all();
    }
    void TearDown() override { AM = NasMemory{}; }
    // Converts the image as bank 0. The instrument count is passed in, but a test with drums must
    // set info[0].drums itself before the call, and that count stays for later calls in the same
    // test.
    s32 convert(BankImage& img, int instruments, int fresh = 1, u8* at = nullptr) {
        info[0].instruments = static_cast<u8>(instruments);
        AM.bank_state[0] = 2;  // the lookups answer for loaded banks only
        // Sample data offsets are added to wave_data, and the 2 is the medium that comes back in a
        // converted sample's word.
        NasWaveCtx ctx{0, 255, wave_data, nullptr, 2, 0};
        return nas_bank_convert(0, at ? at : img.b.data(), static_cast<u32>(img.b.size()), &ctx, fresh);
    }
    NasArcTable<NAS_SEQ_ENTRIES> seq{};
    NasArcTable<NAS_BANK_ENTRIES> bank{};
    NasArcTable<NAS_WAVE_ENTRIES> wave{};
    NasArcTable<NAS_DATA_ENTRIES> data{};
    u8 map[NAS_MAP_BYTES] = {};
    NasBankInfo info[NAS_BANK_IDS];
    u8 wave_data[4096] = {};
};

// Reads a word in the host's order, so an expected value shows that it was swapped exactly once.
// On a little-endian host 777 left unswapped, or swapped twice, would read as 0x09030000. The
// memcpy avoids any need for alignment.
s32 host32(const void* p, int at = 0) {
    s32 v;
    std::memcpy(&v, static_cast<const u8*>(p) + at, 4);
    return v;
}

}  // namespace

TEST_F(NativeBank, ALoopSharedPastThreeHundredOthersIsSwappedOnce) {
    // 126 instruments whose samples each own a loop, then two drums whose
    // two sample records share one loop and one codebook.
    BankImage img;
    const u32 env = img.envelope();
    const u32 book = img.book();
    // Each round takes 48 + 16 + 32 = 96 bytes, about 12 KB for all 126, so the image has ample
    // room. The loop's start equals the instrument's index, which ties each instrument to its own
    // loop below.
    for (int i = 0; i < 126; i++) img.instrument(i, img.sample(img.loop(i), book), env);
    const u32 shared = img.loop(777);
    // The two samples differ in size and data offset but name the same loop and codebook, so the
    // converter meets both of those again through a second record.
    const u32 s1 = img.sample(shared, book), s2 = img.sample(shared, book, 0, 32, 64);
    const u32 drums = img.take(8);
    // Word 0 of the image holds the offset of the drum table, which in turn holds one offset per
    // drum.
    img.be32(0, drums);
    for (int d = 0; d < 2; d++) {
        const u32 rec = img.take(16);
        img.be32(drums + 4 * d, rec);
        img.be32(rec + 4, d ? s2 : s1);
        img.be32(rec + 12, env);
    }
    info[0].drums = 2;
    // The count of 200 is deliberately above the limit: conversion still succeeds and index 126
    // has no instrument.
    ASSERT_EQ(convert(img, 200), 1);
    EXPECT_EQ(ProgToVp(0, 126), nullptr) << "at most 126 instruments";
    for (int i = 0; i < 126; i++) ASSERT_EQ(host32(ProgToVp(0, i)->normal.wave->loop), i) << i;
    const NasWaveInfo* a = PercToPp(0, 0)->wave.wave;
    const NasWaveInfo* b = PercToPp(0, 1)->wave.wave;
    // Two sample records stay two, yet both point at one loop. A converter that forgot having
    // swapped it would turn 777 back into its big-endian form at the second visit.
    ASSERT_NE(a, b);
    EXPECT_EQ(a->loop, b->loop);
    EXPECT_EQ(host32(a->loop), 777);
    EXPECT_EQ(host32(a->loop, 8), -1);
    EXPECT_EQ(host32(a->book), 1);
    EXPECT_EQ(ProgToVp(0, 0)->envelope[0].level, 1000);
    EXPECT_EQ(ProgToVp(0, 125)->envelope, ProgToVp(0, 0)->envelope);
    // The data offset 64 given to s2 has become a host address.
    EXPECT_EQ(b->data, wave_data + 64);
    EXPECT_EQ(nas_wave_medium(b->word), 2u) << "the context's medium";
}

TEST_F(NativeBank, ConvertingAgainKeepsOrRemakesRecords) {
    BankImage img;
    const u32 env = img.envelope();
    const u32 loop = img.loop(9);
    const u32 book = img.book();
    img.instrument(0, img.sample(loop, book, 1u << 25), env);  // loads with its bank
    // Loop, codebook and size are all 0. The sample record still exists after conversion, with a
    // null loop and bit 24 left clear.
    img.instrument(1, img.sample(0, 0, 0, 0), env);            // no data
    // Taken before the first conversion, which swaps loops and codebooks inside the image itself.
    const std::vector<u8> rom = img.b;
    ASSERT_EQ(convert(img, 2), 1);
    NasInstrument* first = ProgToVp(0, 0);
    NasWaveInfo* w = first->normal.wave;
    EXPECT_EQ(ProgToVp(0, 1)->normal.wave->loop, nullptr);
    EXPECT_FALSE(ProgToVp(0, 1)->normal.wave->word & (1u << 24)) << "no relocation without data";
    // The same image again without a fresh copy: every record kept, nothing
    // swapped back.
    ASSERT_EQ(convert(img, 2, 0), 1);
    // Equal pointers show that the records were reused. Had the loop been swapped again, its 9
    // would read as 0x09000000 on a little-endian host.
    EXPECT_EQ(ProgToVp(0, 0), first);
    EXPECT_EQ(ProgToVp(0, 0)->normal.wave, w);
    EXPECT_EQ(host32(w->loop), 9);
    EXPECT_EQ(ProgToVp(0, 0)->envelope[0].level, 1000);
    // A fresh copy at the same address: the load-with-bank sample is made
    // again and its loop and codebook swapped.
    img.b = rom;
    // Assigning a vector of equal size keeps its storage, so the bank has its old address but
    // big-endian contents again. The sample pointer is fetched anew below because that record is
    // remade.
    ASSERT_EQ(convert(img, 2, 1), 1);
    w = ProgToVp(0, 0)->normal.wave;
    EXPECT_EQ(host32(w->loop), 9);
    EXPECT_EQ(host32(w->book), 1);
    EXPECT_EQ(ProgToVp(0, 0)->envelope[0].level, 1000);
    // The bank at another address: the old records go.
    BankImage moved;
    // Both images are alive here, so this one is sure to have a different address.
    moved.b = rom;
    ASSERT_EQ(convert(moved, 2, 1), 1);
    EXPECT_EQ(host32(ProgToVp(0, 0)->normal.wave->loop), 9);
    // The loop is used in place, so a record kept from the first image would point into the wrong
    // buffer.
    EXPECT_EQ(ProgToVp(0, 0)->normal.wave->loop, moved.b.data() + loop);
}

TEST_F(NativeBank, OffsetsOutsideTheImageOrWaveBankAreAbsent) {
    BankImage img;
    const u32 env = img.envelope();
    const u32 loop = img.loop(0);
    const u32 book = img.book();
    // Each case breaks one limit. Data at 4090 with 64 bytes ends at 4154, past the wave bank's
    // 4096. A loop at 0xFFF8 starts inside the image, but its 48 bytes run past 0x10000, so the
    // whole record has to fit and not just its start.
    const struct {
        u32 sample;
        const char* what;
    } cases[] = {
        {img.sample(loop, book, 0, 64, 4090), "data past its wave bank"},
        {img.sample(0xFFF8, book), "loop past the image"},
        {img.sample(loop, 0x20000), "codebook past the image"},
        {img.sample(loop + 2, book), "misaligned loop"},
        {0x20000, "sample record past the image"},
    };
    int i = 0;
    for (const auto& c : cases) img.instrument(i++, c.sample, env);
    img.be32(8 + 4 * i, 0x1FFF0);  // an instrument record past the image
    i++;
    // Bad offsets don't fail the conversion. They turn into null pointers: a bad sample leaves its
    // instrument without a wave, and a bad instrument offset leaves no instrument.
    ASSERT_EQ(convert(img, i), 1);
    for (int k = 0; k < 5; k++) {
        ASSERT_NE(ProgToVp(0, k), nullptr) << cases[k].what;
        EXPECT_EQ(ProgToVp(0, k)->normal.wave, nullptr) << cases[k].what;
    }
    EXPECT_EQ(ProgToVp(0, 5), nullptr);
    // One address read as a drum and as an instrument gets a record of each kind.
    BankImage both;
    // The record stays all zero, so it names no sample or envelope, and the test turns only on its
    // address being reached from both tables.
    const u32 rec = both.take(32);
    both.be32(8, rec);
    const u32 drums = both.take(4);
    both.be32(0, drums);
    both.be32(drums, rec);
    info[0].drums = 1;
    ASSERT_EQ(convert(both, 1), 1);
    ASSERT_NE(ProgToVp(0, 0), nullptr);
    ASSERT_NE(PercToPp(0, 0), nullptr);
    EXPECT_NE(static_cast<void*>(ProgToVp(0, 0)), static_cast<void*>(PercToPp(0, 0)));
}

TEST_F(NativeBank, LookupsReportWhyTheyFoundNothing) {
    BankImage img;
    const u32 env = img.envelope();
    const u32 book = img.book();
    img.instrument(0, img.sample(img.loop(0), book), env);
    img.instrument(2, img.sample(img.loop(0), book), env);  // entry 1 stays empty
    const u32 drums = img.take(8);
    img.be32(0, drums);
    const u32 rec = img.take(16);
    img.be32(drums, rec);  // drum 1 stays empty
    img.be32(rec + 4, img.sample(img.loop(0), book));
    img.be32(rec + 12, env);
    info[0].drums = 2;
    ASSERT_EQ(convert(img, 3), 1);
    // The expected codes carry a kind in the top byte. The low byte is the index that failed, as
    // in 0x03000003 for instrument 3, or the bank when that isn't loaded, as in 0x10000007 for
    // bank 7.
    struct Case {
        const char* what;
        std::function<const void*()> lookup;
        bool found;
        u32 code;         // 0: the last error is left alone
        const char* line;  // printed, or null
    } cases[] = {
        {"instrument", [] { return static_cast<const void*>(ProgToVp(0, 2)); }, true, 0, nullptr},
        {"empty instrument", [] { return static_cast<const void*>(ProgToVp(0, 1)); }, false, 0x01000001,
         "[ProgToVp] FAIL inst_null prog=0 inst=1\n"},
        {"instrument past the count", [] { return static_cast<const void*>(ProgToVp(0, 3)); }, false, 0x03000003,
         "[ProgToVp] FAIL inst_oob prog=0 inst=3 num=3\n"},
        {"bank not loaded", [] { return static_cast<const void*>(ProgToVp(7, 0)); }, false, 0x10000007,
         "[ProgToVp] FAIL bank_not_loaded prog=7 inst=0\n"},
        {"no bank", [] { return static_cast<const void*>(ProgToVp(255, 0)); }, false, 0, nullptr},
        {"drum", [] { return static_cast<const void*>(PercToPp(0, 0)); }, true, 0, nullptr},
        {"empty drum", [] { return static_cast<const void*>(PercToPp(0, 1)); }, false, 0x05000001,
         "[PercToPp] FAIL perc_null prog=0 drum=1\n"},
        {"drum past the count", [] { return static_cast<const void*>(PercToPp(0, 2)); }, false, 0x04000002,
         "[PercToPp] FAIL drum_oob prog=0 drum=2 num=2\n"},
        {"drum bank not loaded", [] { return static_cast<const void*>(PercToPp(9, 0)); }, false, 0x10000009,
         "[PercToPp] FAIL bank prog=9 drum=0\n"},
        {"sound past the count", [] { return static_cast<const void*>(VpercToVep(0, 0)); }, false, 0x04000000,
         nullptr},
        {"sound bank not loaded", [] { return static_cast<const void*>(VpercToVep(3, 0)); }, false, 0x10000003,
         nullptr},
    };
    for (const Case& c : cases) {
        // A marker that no case expects as a code, so a lookup that leaves the error alone can be
        // told from one that writes it.
        AM.last_error = 0xABCD;
        testing::internal::CaptureStdout();
        const void* got = c.lookup();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(got != nullptr, c.found) << c.what;
        EXPECT_EQ(AM.last_error, c.code ? c.code : 0xABCDu) << c.what;
        // A message may already have used up its 20 lines in this program.
        if (!c.line) {
            EXPECT_EQ(out, "") << c.what;
        } else if (!out.empty()) {
            EXPECT_EQ(out, c.line) << c.what;
        }
    }
    // Repeated every tick, a failure prints at most 20 lines in all.
    testing::internal::CaptureStdout();
    // The table above has already made this call once, so by now it has failed 26 times and its
    // lines are used up. The single call below must then print nothing.
    for (int i = 0; i < 25; i++) ProgToVp(0, 1);
    const std::string many = testing::internal::GetCapturedStdout();
    EXPECT_LE(std::count(many.begin(), many.end(), '\n'), 20);
    testing::internal::CaptureStdout();
    ProgToVp(0, 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // The key chooses the instrument's range.
    NasInstrument ins{};
    ins.low_limit = 40;
    ins.high_limit = 80;
    // Both limits belong to the normal range: 40 and 80 select it, 39 and 81 fall outside.
    EXPECT_EQ(NoteToVoice(&ins, 39), &ins.low);
    EXPECT_EQ(NoteToVoice(&ins, 40), &ins.normal);
    EXPECT_EQ(NoteToVoice(&ins, 80), &ins.normal);
    EXPECT_EQ(NoteToVoice(&ins, 81), &ins.high);
}

TEST_F(NativeBank, OverwriteBankReplacesEntriesOfLoadedBanksOnly) {
    BankImage img;
    // The order in which these arguments are evaluated is unspecified, which does no harm: the
    // records may land in either order, but each is named by the offset returned.
    img.instrument(0, img.sample(img.loop(0), img.book()), img.envelope());
    info[0].drums = 0;
    ASSERT_EQ(convert(img, 2), 1);
    // Sounds and drums are given host tables after the conversion, so that OverwriteBank has
    // entries to replace and counts to check against.
    NasSound sounds[2] = {};
    info[0].se_table = sounds;
    info[0].se_count = 2;
    NasDrum drums_table[1] = {};
    NasDrum* drum_ptrs[1] = {nullptr};
    info[0].drum_table = drum_ptrs;
    info[0].drums = 1;
    NasInstrument other{};
    NasWaveInfo wave{};
    NasSound from{&wave, 2.0f};
    // Kind 0 is a drum, 1 a sound and 2 an instrument. Bank 255 gives -1, a bank that isn't loaded
    // -2, and an index equal to the count -3, as with instrument 2 of 2.
    struct Case {
        s32 kind, bank, index;
        void* value;
        s32 result;
    } cases[] = {
        {2, 0, 1, &other, 0}, {0, 0, 0, &drums_table[0], 0}, {1, 0, 1, &from, 0},
        {2, 0, 2, &other, -3}, {0, 0, 1, &other, -3},        {1, 0, 2, &from, -3},
        {2, 255, 0, &other, -1}, {2, 6, 0, &other, -2},
        {1, 0, 0, nullptr, -3},  // a sound is copied: a null one is refused, nothing read
    };
    for (const Case& c : cases)
        EXPECT_EQ(OverwriteBank(c.kind, c.bank, c.index, c.value), c.result) << c.kind << "/" << c.bank << "/" << c.index;
    // Instruments and drums are replaced by pointer, so these objects must outlive their use by
    // the bank. A sound's fields are copied into the table instead.
    EXPECT_EQ(info[0].instrument_table[1], &other);
    EXPECT_EQ(drum_ptrs[0], &drums_table[0]);
    EXPECT_EQ(sounds[1].wave, &wave);
    EXPECT_FLOAT_EQ(sounds[1].tuning, 2.0f);
    EXPECT_EQ(sounds[0].wave, nullptr);
}
