// VCDIFF decoding against patches made by xdelta3.
#include "pc_ko_codec.h"
#include "service_fixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace sf = service_fixtures;

namespace {

// Runs ko_vcdiff_apply and ko_vcdiff_target_size over patches held in memory and checks the result
// codes and the bytes produced. io_for wires one Files object into the decoder's callbacks:
// read_source serves the source, write_target appends output and counts calls, read_target hands
// earlier output back, and progress records the reports. A test sets the failure and cancel fields
// before it calls apply; -1 there turns a trigger off. Patches come from the xdelta files or are
// built byte by byte, mostly with one_window.
struct Files {
    std::vector<unsigned char> source;
    std::vector<unsigned char> target;
    std::vector<std::pair<u64, u64>> progress;
    // Reads still allowed: read_source counts this down and refuses once it stands at 0, so 0
    // fails the very first read.
    int fail_read_after = -1;
    // Compared with writes before that count goes up, so 1 lets the first write through and
    // refuses the second.
    int fail_write_after = -1;
    int writes = 0;
    volatile s32 cancel = 0;
    int cancel_after_writes = -1;
};

bool read_source(void* user, u64 pos, u8* buf, size_t len) {
    Files* f = static_cast<Files*>(user);
    if (f->fail_read_after == 0) return false;
    if (f->fail_read_after > 0) f->fail_read_after--;
    // Checking pos first keeps the unsigned subtraction from wrapping, and comparing len with the
    // remainder avoids an overflow in pos + len. With 10 source bytes, pos 8 and len 4, two bytes
    // are copied and two stay zero.
    if (pos > f->source.size() || len > f->source.size() - pos) {
        // Past the end of the file reads as zeros, as a short image would.
        memset(buf, 0, len);
        if (pos < f->source.size()) memcpy(buf, f->source.data() + pos, f->source.size() - pos);
        return true;
    }
    memcpy(buf, f->source.data() + pos, len);
    return true;
}

bool write_target(void* user, const u8* buf, size_t len) {
    Files* f = static_cast<Files*>(user);
    if (f->fail_write_after == f->writes) return false;
    f->writes++;
    f->target.insert(f->target.end(), buf, buf + len);
    // Raised from inside the write callback, so the cancel arrives at a known point: after this
    // output is stored and before the decoder gets control back.
    if (f->cancel_after_writes == f->writes) f->cancel = 1;
    return true;
}

bool read_target(void* user, u64 pos, u8* buf, size_t len) {
    Files* f = static_cast<Files*>(user);
    // Unlike read_source, a request beyond what has been written so far is refused, not padded
    // with zeros.
    if (pos + len > f->target.size()) return false;
    memcpy(buf, f->target.data() + pos, len);
    return true;
}

void progress(void* user, u64 written, u64 total) {
    static_cast<Files*>(user)->progress.emplace_back(written, total);
}

KoVcdiffIo io_for(Files* f) {
    // The struct holds raw pointers to f and to its cancel flag, so f must outlive it and stay at
    // the same address.
    return KoVcdiffIo{read_source, f, write_target, read_target, f, progress, f, &f->cancel};
}

TEST(KoVcdiff, AppliesXdelta3Patches) {
    auto rows = sf::listing("xdelta.txt");
    // Without this floor an empty or cut listing would give the loop nothing to run and the test
    // would still pass. A row names the patch, the source and the wanted target, in that order.
    ASSERT_GE(rows.size(), 5u);
    for (const auto& row : rows) {
        auto patch = sf::bytes(row[0]);
        Files f;
        f.source = sf::bytes(row[1]);
        const auto want = sf::bytes(row[2]);
        u64 total = 0;
        EXPECT_EQ(ko_vcdiff_target_size(patch.data(), patch.size(), &total), 0) << row[0];
        EXPECT_EQ(total, want.size()) << row[0];
        KoVcdiffIo io = io_for(&f);
        EXPECT_EQ(ko_vcdiff_apply(patch.data(), patch.size(), &io), 0) << row[0];
        EXPECT_TRUE(f.target == want) << row[0];
        // An empty target may end without a report, and back() on an empty vector is undefined,
        // hence this condition and the ASSERT inside it.
        if (!want.empty()) {
            ASSERT_FALSE(f.progress.empty()) << row[0];
            EXPECT_EQ(f.progress.back(), std::make_pair(static_cast<u64>(want.size()), static_cast<u64>(want.size())));
        }
    }
    // The small-window patch has several windows, each reported.
    auto patch = sf::bytes("xdelta/windows.vcdiff");
    Files f;
    f.source = sf::bytes("xdelta/windows.src");
    KoVcdiffIo io = io_for(&f);
    ASSERT_EQ(ko_vcdiff_apply(patch.data(), patch.size(), &io), 0);
    EXPECT_GT(f.progress.size(), 2u);
}

TEST(KoVcdiff, WrongSourceFailsTheChecksumBeforeWriting) {
    auto patch = sf::bytes("xdelta/edit.vcdiff");
    Files f;
    f.source = sf::bytes("xdelta/wrong.bin");
    KoVcdiffIo io = io_for(&f);
    EXPECT_EQ(ko_vcdiff_apply(patch.data(), patch.size(), &io), KO_VCDIFF_CHECKSUM);
    // An empty target shows that the mismatch is found before the window's output is handed to
    // write_target.
    EXPECT_TRUE(f.target.empty());
}

TEST(KoVcdiff, CancelReadAndWriteFailuresStopBetweenWindows) {
    auto patch = sf::bytes("xdelta/windows.vcdiff");
    {
        Files f;
        f.source = sf::bytes("xdelta/windows.src");
        f.cancel_after_writes = 1;
        KoVcdiffIo io = io_for(&f);
        EXPECT_EQ(ko_vcdiff_apply(patch.data(), patch.size(), &io), KO_VCDIFF_CANCELLED);
        EXPECT_EQ(f.writes, 1) << "the window under way is finished, the next is not begun";
    }
    {
        Files f;
        f.source = sf::bytes("xdelta/windows.src");
        f.fail_read_after = 0;
        KoVcdiffIo io = io_for(&f);
        EXPECT_EQ(ko_vcdiff_apply(patch.data(), patch.size(), &io), KO_VCDIFF_READ);
    }
    {
        Files f;
        f.source = sf::bytes("xdelta/windows.src");
        // The first window gets through and the second is refused, so the error arises with part
        // of the output already delivered.
        f.fail_write_after = 1;
        KoVcdiffIo io = io_for(&f);
        EXPECT_EQ(ko_vcdiff_apply(patch.data(), patch.size(), &io), KO_VCDIFF_WRITE);
    }
}

// A patch of one window made by hand: header, window indicator, then the
// delta encoding. Sections: data, instructions, addresses.
std::vector<u8> one_window(u8 win_ind, std::vector<u8> source_fields, std::vector<u8> data, std::vector<u8> inst,
                           std::vector<u8> addr, u8 target_len, int encoding_adjust = 0) {
    // Lengths go in as single bytes. VCDIFF integers carry 7 bits a byte with the high bit meaning
    // "more follows", so target_len and the section sizes must stay below 128 here.
    std::vector<u8> enc = {target_len, 0, static_cast<u8>(data.size()), static_cast<u8>(inst.size()),
                           static_cast<u8>(addr.size())};
    enc.insert(enc.end(), data.begin(), data.end());
    enc.insert(enc.end(), inst.begin(), inst.end());
    enc.insert(enc.end(), addr.begin(), addr.end());
    std::vector<u8> p = {0xD6, 0xC3, 0xC4, 0x00, 0x00, win_ind};
    p.insert(p.end(), source_fields.begin(), source_fields.end());
    // The declared length of the encoding, which encoding_adjust can falsify. For the good patch
    // below it is 5 + 3 + 2 + 1 = 11, so +1 declares 12 and -1 declares 10 while the bytes stay
    // the same.
    p.push_back(static_cast<u8>(static_cast<int>(enc.size()) + encoding_adjust));
    p.insert(p.end(), enc.begin(), enc.end());
    return p;
}

TEST(KoVcdiff, HandMadePatchesAndDamagedOnes) {
    // ADD 3 "abc" (code 4), then COPY 6 from address 0 in self mode (code
    // 19 + 3 = size 6? sizes 4..18 follow the size-0 entry) -> "abcabcabc".
    const u8 kAdd3 = 4, kCopy6Self = 19 + 1 + 2;
    // The copy wants 6 bytes when 3 exist, so its last 3 are read from bytes it has just written
    // itself. ADD 3 plus COPY 6 fills the declared 9.
    auto good = one_window(0, {}, {'a', 'b', 'c'}, {kAdd3, kCopy6Self}, {0}, 9);
    Files f;
    KoVcdiffIo io = io_for(&f);
    ASSERT_EQ(ko_vcdiff_apply(good.data(), good.size(), &io), 0);
    EXPECT_EQ(std::string(f.target.begin(), f.target.end()), "abcabcabc") << "an overlapping copy runs byte by byte";

    // Expected codes: 0 accepted, 1 damaged, 2 unsupported, 4 when 4 bytes are wanted from a
    // target that is still empty. In "copy from the future" 3 bytes exist, so address 3 is the
    // first one not yet written.
    struct Case {
        const char* what;
        std::vector<u8> patch;
        s32 code;
    } cases[] = {
        {"zero windows", {0xD6, 0xC3, 0xC4, 0x00, 0x00}, 0},
        {"app header skipped", {0xD6, 0xC3, 0xC4, 0x00, 0x04, 0x02, 'h', 'i'}, 0},
        {"secondary compressor", {0xD6, 0xC3, 0xC4, 0x00, 0x01, 0x01}, 2},
        {"code table", {0xD6, 0xC3, 0xC4, 0x00, 0x02}, 2},
        {"header indicator 8", {0xD6, 0xC3, 0xC4, 0x00, 0x08}, 1},
        {"bad magic", {0xD6, 0xC3, 0xC5, 0x00, 0x00}, 1},
        {"sections short of the encoding", one_window(0, {}, {'a', 'b', 'c'}, {kAdd3, kCopy6Self}, {0}, 9, 1), 1},
        {"sections past the encoding", one_window(0, {}, {'a', 'b', 'c'}, {kAdd3, kCopy6Self}, {0}, 9, -1), 1},
        {"output short of the window", one_window(0, {}, {'a', 'b', 'c'}, {kAdd3}, {}, 9), 1},
        {"output past the window", one_window(0, {}, {'a', 'b', 'c'}, {kAdd3, kCopy6Self}, {0}, 8), 1},
        {"copy from the future", one_window(0, {}, {'a', 'b', 'c'}, {kAdd3, kCopy6Self}, {3}, 9), 1},
        {"window indicator both", one_window(3, {1, 0}, {'a'}, {2}, {}, 1), 1},
        {"window indicator 8", one_window(8, {}, {'a'}, {2}, {}, 1), 1},
        {"target-sourced with nothing written", one_window(2, {4, 0}, {'a'}, {2}, {}, 1), 4},
    };
    for (const auto& c : cases) {
        Files g;
        KoVcdiffIo gio = io_for(&g);
        EXPECT_EQ(ko_vcdiff_apply(c.patch.data(), c.patch.size(), &gio), c.code) << c.what;
        u64 total = 0;
        const s32 sized = ko_vcdiff_target_size(c.patch.data(), c.patch.size(), &total);
        if (c.code == 1 || c.code == 2) {
            // In these three cases the lengths agree with each other and the damage shows up only
            // when the instructions run, so the size query is not held to the same code.
            if (std::string(c.what).rfind("output", 0) != 0 && std::string(c.what) != "copy from the future") {
                EXPECT_EQ(sized, c.code) << c.what;
            }
        }
    }
    // A target-sourced window without a target reader is unsupported.
    auto tw = one_window(2, {1, 0}, {'a'}, {2}, {}, 1);
    Files h;
    KoVcdiffIo no_reader = io_for(&h);
    // With the callback missing the expected answer is 2, not the read failure that an empty
    // target gives in the table above.
    no_reader.read_target = nullptr;
    EXPECT_EQ(ko_vcdiff_apply(tw.data(), tw.size(), &no_reader), 2);
    // A window over 256 MiB is unsupported: target length 0x10000001.
    std::vector<u8> big = {0xD6, 0xC3, 0xC4, 0x00, 0x00, 0x00, 9, 0x81, 0x80, 0x80, 0x80, 0x01, 0, 0, 0, 0};
    u64 total = 0;
    // The five length bytes hold 1 x 2^28 + 1. With the four zero bytes after them they make up
    // the declared 9, so the size alone is the reason for refusal.
    EXPECT_EQ(ko_vcdiff_target_size(big.data(), big.size(), &total), 2);
    // Section lengths whose sum wraps around 2^64 must not pass the fill check.
    std::vector<u8> wrap = {0xD6, 0xC3, 0xC4, 0x00, 0x00, 0x00, 25, 1, 0};
    const u8 huge[10] = {0x81, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};  // 2^64 - 1
    wrap.insert(wrap.end(), huge, huge + 10);
    wrap.insert(wrap.end(), {2, 0});
    wrap.insert(wrap.end(), {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l'});
    EXPECT_EQ(ko_vcdiff_target_size(wrap.data(), wrap.size(), &total), 1);
    // An integer of more than ten bytes or 64 bits is damage.
    std::vector<u8> longint = {0xD6, 0xC3, 0xC4, 0x00, 0x00, 0x00};
    // Each 0x81 has its high bit set, so the integer runs on to the closing 0, twelve bytes in
    // all.
    for (int i = 0; i < 11; i++) longint.push_back(0x81);
    longint.push_back(0);
    EXPECT_EQ(ko_vcdiff_target_size(longint.data(), longint.size(), &total), 1);
}

}  // namespace
