// The card reader's cards: lookups by the caller's card value, the daily
// indices of each series, and the day's record of card letters.
#include "links/m_scanla.h"

#include "frame/m_common_data.h"
#include "pc_data_objects.h"
#include "pc_rel_overlay.h"
#include "pi_test.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "player_records/m_private_types.h"

namespace {

// The value a caller passes: the card's first byte, then its second.
u16 value_of(u16 card_id) { return static_cast<u16>((card_id >> 8) | (card_id << 8)); }

// Each card goes through all six lookups. A letter number from 0 up is the card's row in the
// table, while -1 and -2 both mean it has no row: -2 is the answer for C and N cards, -1 for the
// other misses.
TEST(Scanla, CardTableRows) {
    struct Case {
        const char* what;
        u16 value;
        // C and N cards have no row but still get a day index: C card n is 326 + n (5 gives 331,
        // 119 gives 445) and N card n is 306 + n (20 gives 326). 446 is the shared index for
        // whatever lies outside these ranges: C card 130 would be 456 and is held at 446, and N
        // card 21 goes there too.
        s32 letter, save_idx, paper;
        u16 npc, present;
        s32 special;
    } cases[] = {
        {"card 1", 0x0100, 0, 0, 16, 0xD05D, 0x3138, 1},
        {"card 2", 0x0200, 1, 1, 0, 0xD004, 0x112C, 1},
        {"card 11: a villager", 0x0B00, 10, 10, 55, 0xE000, 0x11C4, 0},
        {"the last E card", value_of(0x401A), 306, 306, 55, 0xD037, 0x13D0, 1},
        {"the last A card", value_of(273), 272, 272, 0, 0, 0, 0},
        {"the first B card", value_of(0x1001), 273, 273, 0, 0, 0, 0},
        {"the last B card", value_of(0x1804), 280, 280, 0, 0, 0, 0},
        {"the G cards", value_of(0x6801), 282, 282, 0, 0, 0, 0},
        {"the first E card", value_of(0x4003), 283, 283, 0, 0, 0, 0},
        {"A card 274 is none", value_of(274), -1, 446, -1, 0, 0, 1},
        {"A card 0 is none", 0x0000, -1, 446, -1, 0, 0, 1},
        {"E card 2 is none", value_of(0x4002), -1, 446, -1, 0, 0, 1},
        {"C card 5", value_of(0x2005), -2, 331, -1, 0, 0, 0},
        {"C card 119", value_of(0x2000 + 119), -2, 445, -1, 0, 0, 0},
        {"C card 130: capped", value_of(0x2000 + 130), -2, 446, -1, 0, 0, 0},
        {"N card 20", value_of(0xD014), -2, 326, -1, 0, 0, 1},
        {"N card 0", value_of(0xD000), -2, 306, -1, 0, 0, 1},
        {"N card 21", value_of(0xD015), -2, 446, -1, 0, 0, 1},
        {"D card", value_of(0x3001), -1, 446, -1, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(mEA_animal_scanla_info_to_letter_no(c.value), c.letter);
        EXPECT_EQ(mEA_animal_scanla_info_to_save_idx(c.value), c.save_idx);
        EXPECT_EQ(mEA_animal_scanla_info_to_paper_idx(c.value), c.paper);
        EXPECT_EQ(mEA_animal_scanla_info_to_npc_no(c.value), c.npc);
        EXPECT_EQ(mEA_animal_scanla_info_to_present(c.value), c.present);
        EXPECT_EQ(mEA_animal_scanla_info_to_check_special_npc(c.value), c.special);
    }
}

// The card table is the game's data object under its own name, 307 rows of
// 8 bytes; the disc's table, written over it by the relocation map (card id
// and villager as 16-bit numbers, stationery and its zero byte as bytes, the
// present a 16-bit number), is what the lookups read.
TEST(Scanla, TheDiscsTableIsWhatTheLookupsRead) {
    PCDataObject o{};
    ASSERT_EQ(pc_data_object_holding(mEA_scanla_convert_dat.data(), &o), 1);
    EXPECT_EQ(static_cast<const void*>(o.addr), static_cast<const void*>(mEA_scanla_convert_dat.data()));
    EXPECT_EQ(o.size, 307u * 8u);
    EXPECT_STREQ(o.name, "mEA_scanla_convert_dat");
    // The object has to be writable, because the relocation run below stores into one of its rows.
    EXPECT_EQ(o.flags & PC_DATA_OBJECT_READONLY, 0u);

    pi_test::ScratchDir dir;
    // Row 5 of the disc: card 6 from villager 0xE012, stationery 7, present 0x2A31.
    ASSERT_EQ(pi_test::run_tool("make_disc.py", {"dol.iso", "--dol-section", "data0=0x80001000:hex:0006e01207002a31"}),
              0);
    std::vector<unsigned char> img = pi_test::read_file("dol.iso");
    // The four bytes at 0x420 are read next, so the image must reach at least 0x424.
    ASSERT_GE(img.size(), 0x424u);
    struct Source {
        std::vector<unsigned char> image;
        static u8* load(void* ctx, u32 module, const char*, u32* size) {
            const auto& img = static_cast<Source*>(ctx)->image;
            // Only module 0 has an image here; a request for another module gets null.
            if (module != 0) return nullptr;
            *size = static_cast<u32>(img.size());
            // The caller gets its own malloc'd copy, so the image held in the Source stays
            // untouched.
            u8* p = static_cast<u8*>(malloc(img.size()));
            memcpy(p, img.data(), img.size());
            return p;
        }
    } src{std::vector<unsigned char>(img.begin() + pc_be32(&img[0x420]), img.end())};
    const u8* row = reinterpret_cast<const u8*>(&mEA_scanla_convert_dat[5]);
    // Builds one record: kind, source address, size and the address inside the live row. Offset 4
    // gives source 0x80001004 and row + 4. The target is cut to 32 bits, so the row must lie in
    // the low 4 GB of the address space.
    auto rec = [&](u32 kind, u32 at, u32 size) {
        return "0," "0," + std::to_string(kind) + ",1," + std::to_string(0x80001000u + at) + "," + std::to_string(size) +
               "," + std::to_string(static_cast<u32>(reinterpret_cast<uintptr_t>(row + at)));
    };
    // Three records cover the row's 8 bytes: kind 1 for the fields made of 16-bit numbers (4 bytes
    // at 0, 2 at 6), kind 0 for the two single bytes at 4.
    ASSERT_EQ(pi_test::run_tool("make_relmap.py",
                                {"map.relmap", "--anchor",
                                 std::to_string(static_cast<u32>(reinterpret_cast<uintptr_t>(&pc_rel_overlay_anchor))),
                                 "--record", rec(1, 0, 4), "--record", rec(0, 4, 2), "--record", rec(1, 6, 2)}),
              0);
    const std::vector<unsigned char> map = pi_test::read_file("map.relmap");
    // The table is global and other tests read it, so the row is saved here and put back at the
    // end. From here on the checks are EXPECTs: a failing ASSERT would return early and leave the
    // changed row behind.
    const mEA_scanla_row kept = mEA_scanla_convert_dat[5];
    PCRelSource source{Source::load, &src};
    PCRelStats st{};
    testing::internal::CaptureStdout();
    const s32 r = pc_rel_overlay_run(map.data(), map.size(), &source, 0, &st);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(r, PC_REL_OK);
    EXPECT_EQ(st.assets_applied, 3u);
    // 0x0600 is card 6 with its bytes swapped. Finding it at row 5 shows that the card id arrived
    // in the host's byte order.
    EXPECT_EQ(mEA_animal_scanla_info_to_letter_no(0x0600), 5);
    EXPECT_EQ(mEA_animal_scanla_info_to_npc_no(0x0600), 0xE012);
    EXPECT_EQ(mEA_animal_scanla_info_to_paper_idx(0x0600), 7);
    EXPECT_EQ(mEA_animal_scanla_info_to_present(0x0600), 0x2A31);
    EXPECT_EQ(mEA_animal_scanla_info_to_check_special_npc(0x0600), 0) << "a built-in villager's card";
    mEA_scanla_convert_dat[5] = kept;
}

// This also proves that the card ids are unique: if two rows shared an id, the lookup could return
// only one of them and the other row would fail.
TEST(Scanla, EveryRowIsFoundAtItsRow) {
    for (s32 i = 0; i < mEA_CARD_ROWS; i++) {
        ASSERT_EQ(mEA_animal_scanla_info_to_letter_no(value_of(mEA_scanla_convert_dat[i].card_id)), i) << i;
    }
}

// The top four bits count the series from 'A' (0xF is 'P'), bit 11 is the flag and the low nine
// bits are the number. 0x2E05 also has bits 9 and 10 set, and they do not reach the number, which
// stays 5.
TEST(Scanla, CardHeader) {
    struct Case {
        u16 id;
        u8 series;
        s32 flag, number;
    } cases[] = {{0x0001, 'A', 0, 1}, {0x1801, 'B', 1, 1}, {0xF9FF, 'P', 1, 0x1FF}, {0x2E05, 'C', 1, 5}};
    for (const Case& c : cases) {
        u8 series = 0;
        // None of the cases expects these starting values, so an output left unwritten shows up as
        // a failure.
        s32 flag = -1, number = -1;
        mEA_get_character_card_header(&series, &flag, &number, value_of(c.id));
        EXPECT_EQ(series, c.series) << c.id;
        EXPECT_EQ(flag, c.flag) << c.id;
        EXPECT_EQ(number, c.number) << c.id;
    }
}

// Each test starts with the first player's record zeroed and made the current one, on 29 February
// 2004. The card functions take the player and the date from common_data, so both must be set
// before they are called.
class ScanlaDayTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(&Save_Get(private_info)[0], 0, sizeof(Private_info));
        common_data.now_private = &Save_Get(private_info)[0];
        today(2004, 2, 29);
    }
    // The current player is a global pointer; clearing it keeps a later test from working on this
    // record by accident.
    void TearDown() override { common_data.now_private = nullptr; }
    void today(u16 y, u8 m, u8 d) {
        common_data.time.now_time.year = y;
        common_data.time.now_time.month = m;
        common_data.time.now_time.day = d;
    }
    Private_info* me() { return common_data.now_private; }
};

// Indices up to 445 have a bit of their own and check as 1 when set. From 446 up they share bit
// 446, which checks as 2, so setting 500 also answers for 446 and the other way round.
TEST_F(ScanlaDayTest, SetAndCheck) {
    struct Case {
        s32 set, check, want;
    } cases[] = {
        {0, 0, 1}, {0, 1, 0}, {7, 7, 1}, {8, 8, 1}, {445, 445, 1}, {445, 446, 0},
        {446, 446, 2}, {500, 446, 2}, {446, 500, 2}, {1000, 1000, 2},
    };
    for (const Case& c : cases) {
        // Without this, bit 446 left by the 446/446 case would let the 500/446 case pass even if
        // 500 set nothing.
        std::memset(me()->letter_card, 0, sizeof me()->letter_card);
        mEA_SetLetterScanla(c.set);
        EXPECT_EQ(mEA_CheckLetterScanla(c.check), c.want) << c.set << " " << c.check;
    }
    // Bit i sits in byte i / 8 at bit i % 8.
    std::memset(me()->letter_card, 0, sizeof me()->letter_card);
    mEA_SetLetterScanla(13);
    // 13 is 1 * 8 + 5, so byte 1, bit 5.
    EXPECT_EQ(me()->letter_card[1], 1 << 5);
    mEA_SetLetterScanla(446);
    // 446 is 55 * 8 + 6, so the shared bit lies in byte 55.
    EXPECT_EQ(me()->letter_card[55], 1 << 6);
    // Setting a bit also stamps the record with today's date, which the new-day test compares
    // against.
    EXPECT_EQ(me()->letter_card_date.year, 2004);
    EXPECT_EQ(me()->letter_card_date.month, 2);
    EXPECT_EQ(me()->letter_card_date.day, 29);
}

TEST_F(ScanlaDayTest, ANewDayClearsTheBitsOnce) {
    mEA_SetLetterScanla(3);
    mEA_InitLetterScanla();  // the same day: kept
    EXPECT_EQ(mEA_CheckLetterScanla(3), 1);
    today(2004, 3, 1);
    // The stored date is still 29 February and today is 1 March, so the bits are cleared.
    mEA_InitLetterScanla();
    EXPECT_EQ(mEA_CheckLetterScanla(3), 0);
    // The date stays the last letter's until a letter comes.
    EXPECT_EQ(me()->letter_card_date.day, 29);
    // Setting a letter moves the stored date to 1 March. Without that, the next call would again
    // see an old date and wipe bit 9.
    mEA_SetLetterScanla(9);
    mEA_InitLetterScanla();
    EXPECT_EQ(mEA_CheckLetterScanla(9), 1);
    // Another year or month alone is another day.
    for (auto [y, m] : {std::pair<u16, u8>{2005, 3}, {2005, 4}}) {
        // The bit is set before the date moves, so it carries the previous date: the first pass
        // goes from March 2004 to March 2005, the second from March to April 2005.
        mEA_SetLetterScanla(9);
        today(y, m, 1);
        mEA_InitLetterScanla();
        EXPECT_EQ(mEA_CheckLetterScanla(9), 0) << y << " " << int(m);
    }
}

TEST(Scanla, NoProgramLoadedHere) {
    // The program's resource is not in this build's archives: nothing is
    // loaded, and cleaning up twice is harmless.
    mEA_GetCardDLProgram();
    // With nothing loaded, the pointer and the size agree: null and 0.
    EXPECT_EQ(mEA_dl_scanla_program_p(), nullptr);
    EXPECT_EQ(mEA_dl_scanla_program_size(), 0u);
    mEA_CleanCardDLProgram();
    mEA_CleanCardDLProgram();
    EXPECT_EQ(mEA_dl_scanla_program_p(), nullptr);
}

}  // namespace
