// ROM info tags: the walk with its conditions, the passes' running offset,
// first plays and later plays, the checksums, the high-score states and the
// special repair, and blocks that would lie outside their buffers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Ruvex/ruvex/kestroinfo.h"

namespace {

using Bytes = std::vector<u8>;

Bytes tag(const char* t, Bytes data) {
    Bytes out(t, t + 3);
    out.push_back((u8)data.size());
    out.insert(out.end(), data.begin(), data.end());
    return out;
}
Bytes list(std::initializer_list<Bytes> tags) {
    Bytes out;
    for (const Bytes& t : tags) out.insert(out.end(), t.begin(), t.end());
    return out;
}

struct Tags : testing::Test {
    void SetUp() override {
        kestroinfo_init();
        bbram.assign(KESTRO_BBRAM, 0);
        wram.assign(KESTRO_WRAM, 0);
        record.assign(1632, 0);
        kestroinfo_targets = {bbram.data(), wram.data(), KESTRO_RECORD_DATA, nullptr};
        highscore_updated = 0;
        tcs_bad = ics_bad = 0;
    }
    void TearDown() override {
        highscore_setup_flags(nullptr);
        kestroinfo_init();
    }
    Bytes bbram, wram, record;
};

TEST_F(Tags, WalkConditionsAndTheFirstTag) {
    const Bytes hsc = tag("HSC", {0, 0x10, 7});
    struct Case {
        const char* what;
        Bytes l;
        u32 slots;
    } cases[] = {
        {"VEQ 0 skips", list({tag("GID", {}), tag("VEQ", {0}), hsc, tag("END", {})}), 0},
        {"VEQ 1 keeps", list({tag("GID", {}), tag("VEQ", {1}), hsc, tag("END", {})}), 1},
        {"VNE 1 skips", list({tag("GID", {}), tag("VNE", {1}), hsc, hsc, tag("END", {})}), 1},
        {"VNE 0 keeps", list({tag("GID", {}), tag("VNE", {0}), hsc, tag("END", {})}), 1},
        {"the first tag is not read", list({hsc, hsc, tag("END", {})}), 1},
        {"END ends", list({tag("GID", {}), tag("END", {}), hsc}), 0},
        {"no END: the list's end", list({tag("GID", {}), hsc, hsc}), 2},
        {"a tag running past the end", list({tag("GID", {}), hsc, Bytes{'H', 'S', 'C', 9, 0}}), 1},
        {"shorter than one header", Bytes{'G', 'I'}, 0},
        {"a first tag running past the end", Bytes{'G', 'I', 'D', 200, 'H', 'S', 'C', 2, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        kestroinfo_tags_use(c.l.data(), (u32)c.l.size());
        kestroinfo_tag_process1(nullptr, 0, nullptr);
        EXPECT_EQ(kestroinfo_get_highscore_num(), c.slots) << c.what;
    }
    kestroinfo_tags_use(nullptr, 0);
    kestroinfo_tag_process1(nullptr, 0, nullptr);
    EXPECT_EQ(kestroinfo_get_highscore_num(), 0u);
}

TEST_F(Tags, BuiltInListsPlaceTheirBlocks) {
    kestroinfo_tags_set(1);
    u32 largest = 0;
    kestroinfo_tag_process1(nullptr, 0, &largest);
    EXPECT_EQ(kestroinfo_get_highscore_num(), 3u);
    EXPECT_EQ(largest, 19u);
    kestroinfo_tag_process1(record.data(), 1, nullptr);  // first play
    const u8* data = record.data() + 8;
    const Bytes a = {0, 0, 0, 1, 0}, c = {0, 0, 5, 2, 0};
    EXPECT_EQ(Bytes(data + 4, data + 9), a);
    EXPECT_EQ(Bytes(data + 9, data + 14), a);
    EXPECT_EQ(Bytes(data + 14, data + 19), c);
    EXPECT_EQ(record[4] | record[7] << 24, 0x40000002u);  // game bit 1, mask in use

    // Index 14: a first play clears the seven slices, a later one loads
    // them, the end stores them.
    kestroinfo_tags_set(14);
    std::fill(bbram.begin(), bbram.end(), 0xEE);
    Bytes rec2(1632, 0);
    kestroinfo_tag_process1(rec2.data(), 1, nullptr);
    const u32 slices[7][2] = {{0x1B00, 4}, {0x1B10, 52}, {0x1B50, 16}, {0x1B67, 3}, {0x1B70, 2}, {0x1B74, 2}, {0x1B6D, 2}};
    for (auto& s : slices)
        for (u32 i = 0; i < s[1]; i++) ASSERT_EQ(bbram[s[0] + i], 0) << std::hex << s[0];
    EXPECT_EQ(bbram[0x1B04], 0xEE);
    bbram[0x1B10] = 0x12;
    bbram[0x1B6D] = 0x34;
    kestroinfo_tag_process3(rec2.data());
    EXPECT_EQ(rec2[8 + 0xD8 + 4], 0x12);  // second slice after the first's 4 bytes
    EXPECT_EQ(rec2[8 + 0x127], 0x34);
    std::fill(bbram.begin(), bbram.end(), 0);
    kestroinfo_tag_process1(rec2.data(), 1, nullptr);  // not a first play now
    EXPECT_EQ(bbram[0x1B10], 0x12);
    EXPECT_EQ(bbram[0x1B6D], 0x34);
    // An index without a list has no tags and no name.
    kestroinfo_tags_set(17);
    EXPECT_EQ(kestroinfo_get_vineName(), nullptr);
    kestroinfo_tag_process1(nullptr, 0, nullptr);
    EXPECT_EQ(kestroinfo_get_highscore_num(), 0u);
}

TEST_F(Tags, Checksums) {
    EXPECT_EQ(calc_check_sum2(Bytes{0x12, 0x34, 0x56}.data(), 3), 0x1234 + 0x5600);
    EXPECT_EQ(calc_check_sum2(Bytes{0xFF, 0xFF, 0x00, 0x02}.data(), 4), 0x0001);
    // TCS: the whole list sums to 0; the fix-up word is chosen so.
    Bytes l = list({tag("GID", {}), tag("TCS", {0, 0}), tag("HSC", {0, 1, 2}), tag("END", {0})});
    const u16 s = calc_check_sum2(l.data(), (u32)l.size());
    l[4 + 4] = (u8)((-s) >> 8);
    l[4 + 5] = (u8)(-s);
    kestroinfo_tags_use(l.data(), (u32)l.size());
    kestroinfo_tag_process1(nullptr, 0, nullptr);
    EXPECT_EQ(tcs_bad, 0);
    EXPECT_EQ(kestroinfo_get_highscore_num(), 1u);
    l[l.size() - 1] ^= 1;
    kestroinfo_tag_process1(nullptr, 0, nullptr);
    EXPECT_EQ(tcs_bad, 1);
    EXPECT_EQ(kestroinfo_get_highscore_num(), 0u);  // the pass ends at the bad sum
    // ICS against an image of odd length.
    Bytes image = {1, 2, 3};
    kestroinfo_data_set(image.data(), 3);
    const u16 is = calc_check_sum2(image.data(), 3);
    Bytes l2 = list({tag("GID", {}), tag("ICS", {(u8)(is >> 8), (u8)is}), tag("END", {})});
    kestroinfo_tags_use(l2.data(), (u32)l2.size());
    kestroinfo_tag_process1(nullptr, 0, nullptr);
    EXPECT_EQ(ics_bad, 0);
    image[2] = 9;
    kestroinfo_tag_process1(nullptr, 0, nullptr);
    EXPECT_EQ(ics_bad, 1);
}

TEST_F(Tags, HighScoresInjectedFollowedAndRearmed) {
    kestroinfo_tags_set(2);  // two slots at $0507 and $0509, defaults 00 00
    kestroinfo_tag_process1(nullptr, 0, nullptr);
    record[8 + 0x13] = 0x12;  // the saved scores
    record[8 + 0x14] = 0x34;
    record[8 + 0x15] = 0x56;
    record[8 + 0x16] = 0x78;
    record[4] = 0x04;  // game bit 2 played before, mask in use
    record[7] = 0x40;
    kestroinfo_tag_process1(record.data(), 1, nullptr);
    u8 flags[2] = {9, 9};
    highscore_setup_flags(flags);
    EXPECT_EQ(flags[0], 0);
    wram[0x507] = 0xFF;  // the game has not written its defaults yet
    wram[0x509] = 0xFF;
    kestroinfo_update_highscore(record.data(), 0);
    EXPECT_EQ(flags[0], 0);
    wram[0x507] = wram[0x508] = wram[0x509] = wram[0x50A] = 0;  // defaults
    kestroinfo_update_highscore(record.data(), 0);
    EXPECT_EQ(flags[0], 1);
    EXPECT_EQ(flags[1], 1);
    EXPECT_EQ(wram[0x507], 0x12);  // injected
    EXPECT_EQ(wram[0x50A], 0x78);
    EXPECT_EQ(highscore_updated, 0);
    wram[0x508] = 0x99;  // a new score in the game
    kestroinfo_update_highscore(record.data(), 0);
    EXPECT_EQ(record[8 + 0x14], 0x99);
    EXPECT_EQ(highscore_updated, 1);
    kestroinfo_update_highscore(record.data(), 1);  // bit 15 clear: wait again
    EXPECT_EQ(flags[0], 0);
    // Index 0's slot has bit 15 set: it stays armed.
    kestroinfo_tags_set(0);
    kestroinfo_tag_process1(nullptr, 0, nullptr);
    u8 flag0 = 1;
    highscore_setup_flags(&flag0);
    flag0 = 1;
    kestroinfo_update_highscore(record.data(), 1);
    EXPECT_EQ(flag0, 1);
    kestroinfo_update_highscore(nullptr, 0);  // no record: nothing
}

TEST_F(Tags, BlocksOutsideTheirBuffersAreSkipped) {
    const Bytes l = list({tag("GID", {}), tag("GNO", {3}), tag("OFS", {0x06, 0x50}),  // b = 1,616
                          tag("HSC", {0x07, 0xFF, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}),   // past the data area
                          tag("OFS", {0, 0}), tag("BBR", {0x7F, 0xF8, 0, 16}),         // past battery RAM
                          tag("QDS", {0, 0, 0, 0, 8}),                                  // past the image
                          tag("HSC", {0x07, 0xFC, 0, 0, 0, 0, 0, 0}),                   // past work RAM
                          tag("END", {})});
    kestroinfo_tags_use(l.data(), (u32)l.size());
    Bytes image(4, 0x11);
    kestroinfo_data_set(image.data(), 4);
    std::fill(bbram.begin(), bbram.end(), 0xAA);
    Bytes before = record;
    kestroinfo_tag_process1(nullptr, 0, nullptr);
    kestroinfo_tag_process1(record.data(), 1, nullptr);
    EXPECT_EQ(Bytes(record.begin() + 8 + 1616, record.end()), Bytes(before.begin() + 8 + 1616, before.end()));
    EXPECT_EQ(bbram[0x7FF8], 0xAA);
    kestroinfo_tag_process3(record.data());
    u8 flags[2] = {0, 0};
    highscore_setup_flags(flags);
    wram.assign(KESTRO_WRAM, 0);
    kestroinfo_update_highscore(record.data(), 0);  // no write past the work RAM
    EXPECT_EQ(flags[1], 0);
}

TEST_F(Tags, SpecialRepair) {
    for (size_t i = 0; i < 0x600; i++) bbram[i] = (u8)(i * 7);
    special_brevik();
    EXPECT_EQ(bbram[1], 0x5A);
    EXPECT_EQ(bbram[0x52A], 0xFF);
    EXPECT_EQ(bbram[0x521], 0xA5);
    for (int i = 0; i < 3; i++) {
        u32 s = 0;
        for (int k = 0; k < 8; k++) s += bbram[2 + 8 * i + k];
        for (int k = 0; k < 40; k++) s += bbram[0x1A + 40 * i + k];
        for (int k = 0; k < 384; k++) s += bbram[0x92 + 384 * i + k];
        s += bbram[0x512 + i] + bbram[0x515 + i] + bbram[0x518 + i] + bbram[0x51B + i];
        EXPECT_EQ(bbram[0x524 + 2 * i], (u8)(s >> 8)) << i;
        EXPECT_EQ(bbram[0x525 + 2 * i], (u8)s) << i;
    }
    const Bytes once = bbram;
    special_brevik();
    EXPECT_EQ(bbram, once);
}

}  // namespace
