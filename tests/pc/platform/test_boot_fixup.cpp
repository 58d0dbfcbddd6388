/*
 * Checks the start-up pass that turns big-endian data into the host's byte order in place, the
 * wider host copies made of raw display lists, and the 32-bit handles that stand for host
 * pointers. Single objects go through pc_fixup_apply, while pc_boot_fixup_data runs the whole
 * table. The list table and the handle table belong to the process, so entries outlive the test
 * that made them; registered buffers are therefore static and list counts are compared by
 * difference or against the limit.
 */
#include "frame/data_objects.h"
#include "frame/boot_fixups.h"
#include "pc_boot_fixup.h"
#include "pi_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

using pi_test::hex;

// Byte i holds i modulo 256, so the hex dump after a swap shows where each byte came from.
void fill_counting(u8* p, size_t n) {
    for (size_t i = 0; i < n; i++) p[i] = static_cast<u8>(i);
}

struct KindCase {
    u32 kind, length;
    const char* expect;  // the object's bytes afterwards (it held 00 01 02 ...)
};

TEST(BootFixup, ConvertsEachKindWholeValuesAndRecordsOnly) {
    // Kind 0 turns 16-bit values, so 00 01 02 03 04 becomes 01 00 03 02 04 and the odd byte stays;
    // kind 1 does the same with 32-bit values. Kinds 4 to 8 mix 16-bit values with bytes that
    // stay, in records of 6, 8, 8, 12 and 16 bytes, and their lengths are two records plus one
    // byte. Kind 9 leaves its bytes as they were.
    const KindCase cases[] = {
        {0, 5, "0100030204"},
        {1, 6, "030201000405"},
        // Two whole 24-byte records; the last two bytes stay.
        {3, 50,
         "01000203070605040b0a09080c0d0e0f111012131716151419181a1b1f1e1d1c232221202425262729282a2b2f2e2d2c3031"},
        {4, 13, "010003020405070609080a0b0c"},
        {5, 17, "000102030504070608090a0b0d0c0f0e10"},
        {6, 17, "010003020405060709080b0a0c0d0e0f10"},
        {7, 25, "010002030405060708090a0b0d0c0e0f101112131415161718"},
        {8, 33, "010003020504070609080b0a0c0d0e0f111013121514171619181b1a1c1d1e1f20"},
        {9, 8, "0001020304050607"},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        // Longer than the longest case (50), so there is still a counting byte behind the object
        // to check.
        u8 buf[64];
        fill_counting(buf, sizeof buf);
        const PCDataFixup f = {buf, c.length, c.kind};
        pc_fixup_apply(&f);
        EXPECT_EQ(hex(buf, c.length), c.expect);
        // Nothing past the object's length is touched.
        EXPECT_EQ(buf[c.length], c.length);
    }
}

TEST(BootFixup, TableCoversEveryListedObjectOnce) {
    std::vector<const void*> seen;
    for (const PCDataFixup& f : pc_data_fixups) seen.push_back(f.data);
    for (const PCDataFixup* f : pc_static_data_fixups) seen.push_back(f->data);
    // The boot pass prints the same number below, so adding or removing an object changes both
    // tests.
    ASSERT_EQ(seen.size(), 102u);
    // An object listed twice would be swapped back to the disc's order.
    std::sort(seen.begin(), seen.end());
    // adjacent_find compares neighbours only, so it finds a repeated address because the list is
    // sorted first.
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
    for (const PCDataFixup& f : pc_data_fixups) EXPECT_LE(f.kind, 8u);
}

// The objects are filled before the first call, since the expected bytes follow from the counting
// pattern. No earlier test in the process may call pc_boot_fixup_data, because a later call does
// nothing.
TEST(BootFixup, RunsOncePerProcess) {
    fill_counting(hnw_face, sizeof hnw_face);
    fill_counting(pact0_key_data, sizeof pact0_key_data);
    fill_counting(title_demo_actable, sizeof title_demo_actable);
    fill_counting(moving_chair::int_rul_molcenter_locker, 32);
    fill_counting(transparent_room::int_rul_molcenter_locker, 32);
    const s32 lists_before = pc_raw_dl_count();

    testing::internal::CaptureStdout();
    pc_boot_fixup_data();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[PC] swapped 102 big-endian data blobs\n");
    EXPECT_EQ(hex(hnw_face, 4), "01000302");
    // 3660 modulo 256 is 76, so the last two bytes go in as 4c 4d and come out as 4d 4c.
    EXPECT_EQ(hex(pact0_key_data + 3660, 2), "4d4c");  // 3,662 bytes: the last whole value
    EXPECT_EQ(hex(title_demo_actable, 8), "0100020307060504");
    EXPECT_EQ(hex(moving_chair::int_rul_molcenter_locker, 2), "0100");
    EXPECT_EQ(hex(transparent_room::int_rul_molcenter_locker, 2), "0100");
    EXPECT_EQ(pc_raw_dl_count(), lists_before + 11);

    // A second swap would restore the big-endian order. No output, the same bytes and the same
    // list count show that nothing ran again.
    testing::internal::CaptureStdout();
    pc_boot_fixup_data();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(hex(hnw_face, 4), "01000302");
    EXPECT_EQ(pc_raw_dl_count(), lists_before + 11);
}

// Each 8-byte command becomes 16 host bytes, its two big-endian words widened to 64 bits each. An
// address inside a command maps to the start of its copy: byte 9 is in command 9 / 8 = 1, at
// offset 16, and byte 23 in command 2, at offset 32.
TEST(RawDisplayList, HostCopyOfTheAddressedCommand) {
    // Three 8-byte commands as the disc holds them (big-endian words).
    alignas(8) static u8 list[24] = {0xDE, 0x00, 0x00, 0x01, 0x80, 0x00, 0x10, 0x00,  //
                                     0xFC, 0x12, 0x34, 0x56, 0x9A, 0xBC, 0xDE, 0xF0,  //
                                     0xDF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    const PCDataFixup f = {list, sizeof list, PC_FIXUP_RAW_DL};
    pc_fixup_apply(&f);
    const u8* first = static_cast<const u8*>(pc_raw_dl_host(list));
    ASSERT_NE(first, list);
    const u8* second = static_cast<const u8*>(pc_raw_dl_host(list + 9));
    EXPECT_EQ(second, first + 16);
    u64 w0, w1;
    memcpy(&w0, second, 8);
    memcpy(&w1, second + 8, 8);
    EXPECT_EQ(w0, 0xFC123456ull);
    EXPECT_EQ(w1, 0x9ABCDEF0ull);
    EXPECT_EQ(pc_raw_dl_host(list + 23), first + 32);
    // Outside the list the pointer comes back as it was.
    EXPECT_EQ(pc_raw_dl_host(list + 24), list + 24);
    EXPECT_EQ(pc_raw_dl_host(list - 1), list - 1);
}

// Twelve bytes hold one whole command and four bytes over. Byte 9 lies in the remainder, so its
// address comes back unchanged, as one outside the list does.
TEST(RawDisplayList, TrailingPartialCommandHasNoHostCopy) {
    alignas(8) static u8 list[12] = {0xDF, 0, 0, 0, 0, 0, 0, 0, 0xE7, 0, 0, 0};
    const PCDataFixup f = {list, sizeof list, PC_FIXUP_RAW_DL};
    pc_fixup_apply(&f);
    ASSERT_NE(pc_raw_dl_host(list), static_cast<void*>(list));
    EXPECT_EQ(pc_raw_dl_host(list + 9), list + 9);
}

TEST(RawDisplayList, AtMostSixtyFourLists) {
    alignas(8) static u8 lists[PC_RAW_DL_MAX + 1][8];
    int used = 0;
    // Earlier tests may have taken slots, so this fills up to the limit instead of adding a fixed
    // number. At most PC_RAW_DL_MAX rows are used, which keeps the last row for the list that is
    // refused. The table stays full afterwards.
    while (pc_raw_dl_count() < PC_RAW_DL_MAX) {
        const PCDataFixup f = {lists[used++], 8, PC_FIXUP_RAW_DL};
        pc_fixup_apply(&f);
    }
    u8* extra = lists[PC_RAW_DL_MAX];
    const PCDataFixup f = {extra, 8, PC_FIXUP_RAW_DL};
    testing::internal::CaptureStdout();
    pc_fixup_apply(&f);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[PC] too many raw display lists\n");
    EXPECT_EQ(pc_raw_dl_count(), PC_RAW_DL_MAX);
    EXPECT_EQ(pc_raw_dl_host(extra + 4), extra + 4);
}

TEST(Ptr32, HandlesRoundTrip) {
    int a = 0, b = 0;
    const u32 ha = pc_ptr32_set(0, &a);
    const u32 hb = pc_ptr32_set(0, &b);
    EXPECT_NE(ha, 0u);
    EXPECT_NE(ha, hb);
    // The same pointer again keeps its handle, whatever the old handle was.
    EXPECT_EQ(pc_ptr32_set(hb, &a), ha);
    EXPECT_EQ(pc_ptr32_get(ha), &a);
    EXPECT_EQ(pc_ptr32_get(hb), &b);
    EXPECT_EQ(pc_ptr32_set(ha, nullptr), 0u);
    EXPECT_EQ(pc_ptr32_get(0), nullptr);
    // Handles that were never given out resolve to null, just as handle 0 does.
    EXPECT_EQ(pc_ptr32_get(0xFFFFFFFFu), nullptr);
    EXPECT_EQ(pc_ptr32_get(hb + 1000000), nullptr);
}

TEST(Ptr32, FieldTypeStoresAHandle) {
    struct Record {
        u32 size;
        PCPtr32<char> name;
    };
    // The field takes four bytes, so a record keeps its size where a 64-bit pointer would widen
    // it.
    static_assert(sizeof(Record) == 8);
    static char text[] = "archive";
    Record r = {};
    EXPECT_EQ(static_cast<char*>(r.name), nullptr);
    r.name = text;
    EXPECT_NE(r.name.handle, 0u);
    EXPECT_EQ(static_cast<char*>(r.name), text);
    Record copy;
    // A raw byte copy still resolves, because the handle is a plain number looked up in the shared
    // table.
    memcpy(&copy, &r, sizeof r);
    EXPECT_EQ(copy.name.get(), text);
    r.name = nullptr;
    EXPECT_EQ(r.name.handle, 0u);
}

// Many threads storing pointers while the table grows: every handle resolves
// to its own pointer, and a pointer shared by all threads gets one handle.
TEST(Ptr32, ConcurrentStoresWhileGrowing) {
    constexpr int kThreads = 4, kEach = 3000;
    static u8 cells[kThreads][kEach];
    static int shared;
    // Sized before the threads start, so each thread writes its own elements and no vector
    // reallocates under another.
    std::vector<std::vector<u32>> handles(kThreads, std::vector<u32>(kEach));
    std::vector<u32> shared_handles(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; t++) {
        threads.emplace_back([t, &handles, &shared_handles] {
            for (int i = 0; i < kEach; i++) {
                handles[t][i] = pc_ptr32_set(0, &cells[t][i]);
                // Stored halfway through, at i = 1500, while the other threads are likely to be
                // adding their own pointers.
                if (i == kEach / 2) shared_handles[t] = pc_ptr32_set(0, &shared);
            }
        });
    }
    for (auto& th : threads) th.join();
    for (int t = 0; t < kThreads; t++) {
        EXPECT_EQ(shared_handles[t], shared_handles[0]);
        for (int i = 0; i < kEach; i++) ASSERT_EQ(pc_ptr32_get(handles[t][i]), &cells[t][i]);
    }
}

}  // namespace
