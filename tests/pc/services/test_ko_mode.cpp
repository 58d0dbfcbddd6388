// Korean mode from built modules: the section sizes that turn it on, the
// relocations it follows, and the hooks' fallbacks.
#include "pc_port_services.h"
#include "pc_ko_mode_internal.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

struct Reloc {
    u16 delta;
    u8 type, section;
    u32 addend;
};

void put32(std::vector<u8>& b, size_t at, u32 v) {
    b[at] = static_cast<u8>(v >> 24);
    b[at + 1] = static_cast<u8>(v >> 16);
    b[at + 2] = static_cast<u8>(v >> 8);
    b[at + 3] = static_cast<u8>(v);
}

constexpr u32 kOwnId = 0x13;

// A module of `sections` sections: section 5 of s5 bytes (its word at
// offset p holds p), section 7 of s7 bytes (byte i holds i & 0xFF), then an
// import table for another module and this one, and the relocations.
std::vector<u8> module(u32 sections, u32 s5, u32 s7, const std::vector<Reloc>& relocs) {
    const u32 table = 64;
    const u32 s5_at = table + sections * 8;
    const u32 s7_at = s5_at + s5;
    const u32 imports = s7_at + s7;
    const u32 rel_at = imports + 16;
    std::vector<u8> b(rel_at + relocs.size() * 8 + 8);
    put32(b, 0, kOwnId);
    put32(b, 12, sections);
    put32(b, 16, table);
    put32(b, 40, imports);
    put32(b, 44, 16);
    if (sections > 5) {
        put32(b, table + 5 * 8, s5_at);
        put32(b, table + 5 * 8 + 4, s5);
    }
    if (sections > 7) {
        put32(b, table + 7 * 8, s7_at | 1);
        put32(b, table + 7 * 8 + 4, s7);
    }
    for (u32 p = 0; p + 4 <= s5; p += 4) put32(b, s5_at + p, p);
    for (u32 i = 0; i < 256 && 32192 + i < s5; i++) b[s5_at + 32192 + i] = static_cast<u8>(255 - i);
    for (u32 i = 0; i < s7; i++) b[s7_at + i] = static_cast<u8>(i);
    // The other module's list points at a type-1 relocation that must be ignored.
    put32(b, imports, 0);
    put32(b, imports + 4, rel_at);
    put32(b, imports + 8, kOwnId);
    put32(b, imports + 12, rel_at);
    size_t at = rel_at;
    for (const Reloc& r : relocs) {
        b[at] = static_cast<u8>(r.delta >> 8);
        b[at + 1] = static_cast<u8>(r.delta);
        b[at + 2] = r.type;
        b[at + 3] = r.section;
        put32(b, at + 4, r.addend);
        at += 8;
    }
    b[at + 2] = 203;
    return b;
}

class KoMode : public ::testing::Test {
protected:
    void SetUp() override { pc_ko_mode_reset(); }
    void TearDown() override { pc_ko_mode_reset(); }
    void init(const std::vector<u8>& m) { pc_ko_init_module(m.data(), m.size()); }
};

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
    const Case cases[] = {
        {7, 40000, 0, 0, 0},          // the unpatched module
        {8, 32447, 56486, 0, 0},      // data section too small
        {8, 32448, 56486, 1, 1},
        {8, 32448, 56485, 1, 0},      // text features off
        {8, 32448, 0, 0, 0},          // an empty added section
        {9, 32448, 60000, 1, 1},
    };
    for (const Case& c : cases) {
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
    init(module(7, 40000, 0, kRelocs));
    EXPECT_EQ(pc_ko_patched_str(10, fallback), fallback);
    EXPECT_EQ(pc_ko_data_ptr(8, &field), &field);
}

TEST_F(KoMode, RedirectsFollowTheOwnModulesDataRelocations) {
    init(module(8, 32448, 56486, kRelocs));
    ASSERT_EQ(g_pc_ko_mode, 1);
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
    EXPECT_EQ(s5[3], 40);
    EXPECT_EQ(pc_ko_data_target(16), 40);
    EXPECT_EQ(pc_ko_data_target(8), -1) << "into the added section";
    EXPECT_EQ(pc_ko_data_target(32), -1);
    EXPECT_EQ(pc_ko_data_u32(44, 0), 44u);
    EXPECT_EQ(pc_ko_data_u32(32188, 0), 32188u);
    EXPECT_EQ(pc_ko_data_u32(32444, 0), 0x03020100u);
    EXPECT_EQ(pc_ko_data_u32(32445, 9), 9u);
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
    pc_ko_redirect_strings(&records[0].text, &records[0].length, sizeof(Record), 2, -1, 8);
    EXPECT_EQ(records[0].text, &field);
    EXPECT_EQ(records[1].length, 2u);
    pc_ko_redirect_strings(&records[0].text, &records[0].length, sizeof(Record), 2, 8, 8);
    EXPECT_EQ(records[0].text, s7 + 100);
    EXPECT_EQ(records[0].length, 12u);
    EXPECT_EQ(records[1].text, s5);
    EXPECT_EQ(records[1].length, 20u);
}

TEST_F(KoMode, OutOfOrderRelocationsAreLeftOut) {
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
