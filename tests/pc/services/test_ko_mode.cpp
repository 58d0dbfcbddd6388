// Korean mode from built modules: the section sizes that turn it on, the
// relocations it follows, and the hooks' fallbacks.
#include "pc_port_services.h"
#include "pc_ko_mode_internal.h"
#include "ko_module_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using ko_module_fixture::module;
using ko_module_fixture::Reloc;

// Builds small modules with chosen section sizes and relocations, loads them, and checks what the
// Korean mode hooks then answer. Loading decides from the sizes whether the mode and its text
// features are on, and turns the data section's relocations into redirects that the hooks look up
// by offset. The mode is global state, so it is reset before and after each test. A hook with no
// usable answer returns the caller's fallback, or -1 or null where it takes none.
class KoMode : public ::testing::Test {
protected:
    void SetUp() override { pc_ko_mode_reset(); }
    void TearDown() override { pc_ko_mode_reset(); }
    // Tests pass a temporary that is gone once this returns, so pointers the hooks hand out later
    // must lead into a copy, not into m.
    void init(const std::vector<u8>& m) { pc_ko_init_module(m.data(), m.size()); }
};

// Each entry is the distance from the previous position, a type, a target section and an offset in
// it. Type 202 selects the section being patched and restarts at 0. The positions in section 5 run
// 8, 16, 20, 24, 28, 32, of which 8, 16, 24 and 32 become redirects.
const std::vector<Reloc> kRelocs = {
    {0, 202, 5, 0}, {8, 1, 7, 100},   {8, 1, 5, 40},    {4, 1, 3, 0},  // position 20 names section 3: not kept
    {4, 1, 7, 56486},                                              // at 24, the section's end
    {4, 2, 7, 0},                                                  // another type only moves on
    {4, 1, 5, 32448},                                              // at 32, past section 5
    {0, 202, 7, 0}, {8, 1, 7, 5},                                  // not the data section
};

TEST_F(KoMode, SectionSizesDecide) {
    struct Case {
        u32 sections, s5, s7;
        s32 mode, features;
    };
    // The mode needs an eighth section that is not empty and at least 32448 bytes in section 5.
    // The text features also need 56486 bytes in section 7, so one byte less turns off only them.
    const Case cases[] = {
        {7, 40000, 0, 0, 0},          // the unpatched module
        {8, 32447, 56486, 0, 0},      // data section too small
        {8, 32448, 56486, 1, 1},
        {8, 32448, 56485, 1, 0},      // text features off
        {8, 32448, 0, 0, 0},          // an empty added section
        {9, 32448, 60000, 1, 1},
    };
    for (const Case& c : cases) {
        // Without the reset, a mode turned on by one row could carry over into the next.
        pc_ko_mode_reset();
        init(module(c.sections, c.s5, c.s7, kRelocs));
        EXPECT_EQ(g_pc_ko_mode, c.mode) << c.sections << " " << c.s5 << " " << c.s7;
        EXPECT_EQ(pc_ko_text_features(), c.features) << c.sections << " " << c.s5 << " " << c.s7;
    }
    pc_ko_mode_reset();
    pc_ko_init_module(nullptr, 0);
    EXPECT_EQ(g_pc_ko_mode, 0);
    const std::vector<u8> m = module(8, 32448, 56486, kRelocs);
    pc_ko_init_module(m.data(), 63);
    EXPECT_EQ(g_pc_ko_mode, 0);
    // Cut inside the sections.
    pc_ko_init_module(m.data(), m.size() - 100);
    // Losing the last 100 bytes costs the text features but not the mode.
    EXPECT_EQ(g_pc_ko_mode, 1);
    EXPECT_EQ(pc_ko_text_features(), 0);
}

TEST_F(KoMode, HooksAnswerTheFallbackOutsideKoreanMode) {
    const char* fallback = "jp";
    int field = 0;
    EXPECT_EQ(pc_ko_patched_str(10, fallback), fallback);
    EXPECT_EQ(pc_ko_data_ptr(8, &field), &field);
    EXPECT_EQ(pc_ko_data_target(16), -1);
    EXPECT_EQ(pc_ko_data_u32(8, 77u), 77u);
    EXPECT_EQ(pc_ko_s7(0), nullptr);
    // This module carries the same relocations, yet without the mode none of them may redirect
    // anything.
    init(module(7, 40000, 0, kRelocs));
    EXPECT_EQ(pc_ko_patched_str(10, fallback), fallback);
    EXPECT_EQ(pc_ko_data_ptr(8, &field), &field);
}

TEST_F(KoMode, RedirectsFollowTheOwnModulesDataRelocations) {
    init(module(8, 32448, 56486, kRelocs));
    ASSERT_EQ(g_pc_ko_mode, 1);
    // The redirects at 24 and 32 count although their targets lie outside their sections; the
    // range is checked when a pointer is asked for.
    ASSERT_EQ(pc_ko_redirect_count(), 4);
    u32 p, s, o;
    ASSERT_TRUE(pc_ko_redirect_at(0, &p, &s, &o));
    EXPECT_EQ(p, 8u);
    EXPECT_EQ(s, 7u);
    EXPECT_EQ(o, 100u);
    ASSERT_TRUE(pc_ko_redirect_at(3, &p, &s, &o));
    EXPECT_EQ(p, 32u);
    int field = 0;
    const u8* s7 = pc_ko_s7(0);
    ASSERT_NE(s7, nullptr);
    EXPECT_EQ(pc_ko_s7(56485), s7 + 56485);
    EXPECT_EQ(pc_ko_s7(56486), nullptr);
    EXPECT_EQ(pc_ko_data_ptr(8, &field), s7 + 100);
    EXPECT_EQ(pc_ko_data_ptr(12, &field), &field) << "between two redirects";
    EXPECT_EQ(pc_ko_data_ptr(24, &field), &field) << "target at the section's end";
    EXPECT_EQ(pc_ko_data_ptr(32, &field), &field) << "target past section 5";
    EXPECT_EQ(pc_ko_data_ptr(20, &field), &field) << "a section the data does not name";
    const u8* s5 = static_cast<const u8*>(pc_ko_data_ptr(16, &field));
    ASSERT_NE(s5, reinterpret_cast<const u8*>(&field));
    // The fixture's words hold their own offset, high byte first. The word at 40 is 0, 0, 0, 40,
    // so its fourth byte is 40.
    EXPECT_EQ(s5[3], 40);
    EXPECT_EQ(pc_ko_data_target(16), 40);
    EXPECT_EQ(pc_ko_data_target(8), -1) << "into the added section";
    EXPECT_EQ(pc_ko_data_target(32), -1);
    EXPECT_EQ(pc_ko_data_u32(44, 0), 44u);
    EXPECT_EQ(pc_ko_data_u32(32188, 0), 32188u);
    // 32444 is the last offset with four bytes left in 32448; one further would read past the end
    // and gives the fallback.
    EXPECT_EQ(pc_ko_data_u32(32444, 0), 0x03020100u);
    EXPECT_EQ(pc_ko_data_u32(32445, 9), 9u);
    // Offset 300 is 0x12C, so the byte expected there is 0x2C, or 44.
    EXPECT_EQ(pc_ko_patched_str(300, "jp")[0], static_cast<char>(300 & 0xFF));
    EXPECT_STREQ(pc_ko_patched_str(56486, "jp"), "jp");
    EXPECT_STREQ(pc_ko_patched_str(-1, "jp"), "jp");
    EXPECT_EQ(pc_ko_font_offset(0), 255);
    EXPECT_EQ(pc_ko_font_offset('A'), 255 - 'A');

    // Records of a pointer and a length: each pair as the patched table says.
    struct Record {
        const void* text;
        u32 length;
        u32 pad;
    };
    Record records[2] = {{&field, 1, 0}, {&field, 2, 0}};
    // A table offset of -1 means there is no patched table, so the records stay as they are.
    pc_ko_redirect_strings(&records[0].text, &records[0].length, sizeof(Record), 2, -1, 8);
    EXPECT_EQ(records[0].text, &field);
    EXPECT_EQ(records[1].length, 2u);
    // The caller's records step by sizeof(Record), the table by 8 bytes from offset 8. Record 0
    // takes the redirect at 8 and the word at 12, record 1 the redirect at 16 and the word at 20,
    // hence lengths 12 and 20.
    pc_ko_redirect_strings(&records[0].text, &records[0].length, sizeof(Record), 2, 8, 8);
    EXPECT_EQ(records[0].text, s7 + 100);
    EXPECT_EQ(records[0].length, 12u);
    EXPECT_EQ(records[1].text, s5);
    EXPECT_EQ(records[1].length, 20u);
}

// A length read with a text: no more than the caller's own text holds, or
// than the section copy holds after the patch's text; nothing for a text
// that is neither.
TEST_F(KoMode, TextLengthsAreCutToWhatTheirTextHolds) {
    init(module(8, 32448, 56486, kRelocs));
    const u8 own[4] = {1, 2, 3, 4};
    const u8 other[8] = {};
    // The null fallback makes a missing redirect show up in the assert below.
    const u8* s5 = static_cast<const u8*>(pc_ko_data_ptr(16, nullptr));
    ASSERT_NE(s5, nullptr);
    struct Case {
        const char* what;
        const void* text;
        u32 length, fit;
    } cases[] = {
        {"its own text", own, 3, 3},
        {"its own text, past its end", own, 9, 4},
        {"the added section's first byte on", pc_ko_s7(0), 5, 5},
        {"the added section's", pc_ko_s7(56480), 5, 5},
        {"the added section's, past its end", pc_ko_s7(56480), 7, 6},
        {"the data section's, past its end", s5, 0xFFFFFFFFu, 32448 - 40},
        {"the data section's first byte on", s5 - 40, 5, 5},  // the redirect points 40 bytes in
        {"neither", other, 8, 0},
        {"none", nullptr, 8, 0},
    };
    // The room left is counted from the text to the end of its section: 56486 - 56480 leaves 6,
    // and a text 40 bytes into section 5 leaves 32408. A length that already fits is returned
    // unchanged.
    for (const Case& c : cases) EXPECT_EQ(pc_ko_text_fit(c.text, c.length, own, 4), c.fit) << c.what;
}

TEST_F(KoMode, OutOfOrderRelocationsAreLeftOut) {
    // The positions run 16, then back to 0 and on to 8, 24 and 65559. Only 8 falls behind one
    // already kept, so it is dropped and three remain in rising order; the last is kept although
    // it lies past the section.
    const std::vector<Reloc> relocs = {{0, 202, 5, 0}, {16, 1, 7, 1}, {0, 202, 5, 0}, {8, 1, 7, 2},
                                       {16, 1, 7, 3},  {0xFFFF, 1, 7, 4}};
    init(module(8, 32448, 56486, relocs));
    ASSERT_EQ(pc_ko_redirect_count(), 3);
    u32 p, s, o;
    pc_ko_redirect_at(1, &p, &s, &o);
    EXPECT_EQ(p, 24u);
    EXPECT_EQ(o, 3u);
    int field = 0;
    EXPECT_EQ(pc_ko_data_ptr(16, &field), pc_ko_s7(1));
    EXPECT_EQ(pc_ko_data_ptr(8, &field), &field);
}

}  // namespace
