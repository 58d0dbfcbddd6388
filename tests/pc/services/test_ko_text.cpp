// The Korean text layer over a built patch section: glyph cells, dictionary
// expansion, word endings, editor words, particles and voices.
#include "pc_port_services.h"
#include "pc_ko_charset.h"
#include "pc_ko_glyphs_internal.h"
#include "pc_ko_mode_internal.h"
#include "ko_module_fixture.h"
#include "m_font_pc_hooks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using ko_module_fixture::code;
using ko_module_fixture::codes;
using ko_module_fixture::kS7;
using ko_module_fixture::put16;
using ko_module_fixture::section7;

class KoText : public ::testing::Test {
protected:
    void SetUp() override {
        pc_ko_mode_reset();
        const std::vector<u8> m = ko_module_fixture::module(8, 32448, kS7, {}, section7());
        pc_ko_init_module(m.data(), m.size());
        ASSERT_EQ(g_pc_ko_mode, 1);
        ASSERT_EQ(pc_ko_text_features(), 1);
    }
    void TearDown() override { pc_ko_mode_reset(); }
    static std::string expand(const std::string& text, s32 slot = 0) {
        const u8* out = nullptr;
        const s32 n = pc_ko_expand(reinterpret_cast<const u8*>(text.data()), static_cast<s32>(text.size()), slot, &out);
        return std::string(reinterpret_cast<const char*>(out), static_cast<size_t>(n));
    }
    // The message "<name><rest>" with the particle after the name fixed.
    static std::string josa(const std::string& name, const std::string& rest) {
        std::string msg = name + rest;
        std::vector<u8> b(msg.begin(), msg.end());
        pc_ko_fix_josa(b.data(), static_cast<s32>(name.size()), b.data() + b.size());
        return std::string(b.begin(), b.end());
    }
};

TEST_F(KoText, GlyphCellsAreKeptLeastRecentlyUsed) {
    pc_ko_glyphs_reset();
    EXPECT_EQ(pc_ko_glyph_slot(7), 1);
    EXPECT_EQ(pc_ko_glyph_slot(9), 2);
    EXPECT_EQ(pc_ko_glyph_slot(7), 1);
    for (s32 g = 100; g < 100 + 253; g++) ASSERT_EQ(pc_ko_glyph_slot(g), g - 100 + 3);
    // Every cell is taken; glyph 9 (cell 2) was used longest ago.
    EXPECT_EQ(pc_ko_glyph_slot(2000), 2);
    EXPECT_EQ(pc_ko_glyph_cell_of(2), 2000);
    EXPECT_EQ(pc_ko_glyph_slot(9), 1) << "then glyph 7's cell";
    EXPECT_EQ(pc_ko_glyph_cell_of(0), -1) << "cell 0 is never handed out";
}

TEST_F(KoText, GlyphBitsBecomeIntensityTiles) {
    u8 glyph[192] = {};
    glyph[0] = 0xE4;        // block (0,0), byte 0: pixels 3 2 1 0
    glyph[16 * 5 + 15] = 0x1B;  // block (1,2), byte 15: pixels 0 1 2 3
    memset(FONT_tex_font2, 0x77, sizeof(FONT_tex_font2));
    const s32 cell = 17;  // column 1, row 1
    pc_ko_glyph_fill_cell(cell, glyph);
    const u8* tile00 = FONT_tex_font2 + ((4 * 1 + 0) * 48 + 3 * 1 + 0) * 32;
    EXPECT_EQ(tile00[0], 0xFA);
    EXPECT_EQ(tile00[1], 0x50);
    const u8* tile12 = FONT_tex_font2 + ((4 * 1 + 1) * 48 + 3 * 1 + 2) * 32;
    EXPECT_EQ(tile12[30], 0x05);
    EXPECT_EQ(tile12[31], 0xAF);
    // Only the cell's twelve tiles changed.
    const u8* before = FONT_tex_font2 + ((4 * 1 + 0) * 48 + 3 * 1 - 1) * 32;
    EXPECT_EQ(before[31], 0x77);
    const u8* after = FONT_tex_font2 + ((4 * 1 + 3) * 48 + 3 * 1 + 3) * 32;
    EXPECT_EQ(after[0], 0x77);
}

TEST_F(KoText, PairsIndicesAndLineWidths) {
    const u8 ga[2] = {0x00, 0xCE}, far[2] = {0x96, 0xF6}, notlead[2] = {0x90, 0xCE}, low[2] = {0x00, 0xCD};
    EXPECT_TRUE(pc_ko_is_pair(ga));
    EXPECT_TRUE(pc_ko_is_pair(far)) << "a pair without a glyph is still a pair";
    EXPECT_EQ(pc_ko_glyph_index(far), -1);
    EXPECT_FALSE(pc_ko_is_pair(notlead));
    EXPECT_FALSE(pc_ko_is_pair(low));
    EXPECT_EQ(pc_ko_glyph_index(ga), 0);
    const u16 wide[2] = {0x100, 0xCE}, w_ga[2] = {0x00, 0xCE};
    EXPECT_EQ(pc_ko_glyph_index_w(wide), -1);
    EXPECT_EQ(pc_ko_glyph_index_w(w_ga), 0);
    const u16 line[6] = {0x01, 0xD0, ' ', ',', 205, 0x123};
    const f32 widths[6] = {12, 0, 6, 6, 0, 12};
    for (s32 i = 0; i < 6; i++) EXPECT_EQ(pc_ko_line_char_width(line + i, line), widths[i]) << i;
    // A trail-like unit at the start has no lead before it.
    EXPECT_EQ(pc_ko_line_char_width(line + 1, line + 1), 12.0f);
}

TEST_F(KoText, DictionaryCodesExpand) {
    const std::string apple = codes(u"사과");
    struct Case {
        std::string text, expanded;
    };
    const Case cases[] = {
        {std::string("\x96\xF6\x00", 3) + "       ", apple},          // the field's padding is dropped
        {std::string("\x96\xF6\x00", 3) + " x", apple + " x"},
        {std::string("a\x96\xF6\x01", 4) + "b", "aABCb"},
        {std::string("\x96\xF6\x81", 3), codes(u"책")},               // the third byte from 128 counts one less
        {std::string("\x96\xF6\x02", 3) + "z", std::string("\x96\xF6\x02", 3) + "z"},  // past the section
        {std::string("\x96\xFA\xB0", 3) + "z", std::string("\x96\xFA\xB0", 3) + "z"},  // entry 1195
        {std::string("\x96\xF6\x03\x96\xF6\x03", 6), std::string(66, 'L')},           // cut at 66
        {std::string("ab\x96\xF6", 4), std::string("ab\x96\xF6", 4)},                   // no third byte
    };
    for (const Case& c : cases) EXPECT_EQ(expand(c.text), c.expanded) << c.text;
    // A text without a code comes back as it is.
    const std::string plain = "abc";
    const u8* out = nullptr;
    EXPECT_EQ(pc_ko_expand(reinterpret_cast<const u8*>(plain.data()), 3, 0, &out), 3);
    EXPECT_EQ(out, reinterpret_cast<const u8*>(plain.data()));
    const std::string coded("\x96\xF6\x01", 3);
    EXPECT_EQ(pc_ko_expand(reinterpret_cast<const u8*>(coded.data()), 3, 7, &out), 3) << "no such slot";
    EXPECT_EQ(out, reinterpret_cast<const u8*>(coded.data()));
    // Each slot keeps its own result.
    const u8* a = nullptr;
    const u8* b = nullptr;
    pc_ko_expand(reinterpret_cast<const u8*>(coded.data()), 3, 1, &a);
    const std::string other = std::string("\x96\xF6\x00", 3);
    pc_ko_expand(reinterpret_cast<const u8*>(other.data()), 3, 2, &b);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(a), 3), "ABC");
}

TEST_F(KoText, WordEndingsPackAndDecode) {
    struct Case {
        std::string typed;  // 8 bytes
        std::string field;  // 7 bytes
        std::string shown;  // 16 bytes
    };
    const std::string two = codes(u"다냥"), three = codes(u"라구요");
    const Case cases[] = {
        {two + "    ", two + std::string(3, '\0'), two + std::string(12, ' ')},
        {"ab      ", std::string("ab  \0\0\0", 7), "ab" + std::string(14, ' ')},
        {three + "  ", "", three + std::string(10, ' ')},
        {"a" + code(u'냥') + "bcd ", "", "a" + code(u'냥') + "bc" + std::string(11, ' ')},
    };
    for (const Case& c : cases) {
        u8 field[7];
        ko_charset_pack_ending(reinterpret_cast<const u8*>(c.typed.data()), field);
        if (!c.field.empty()) { EXPECT_EQ(std::string(reinterpret_cast<char*>(field), 7), c.field) << c.typed; }
        if (c.field.empty()) { EXPECT_EQ(field[0], 0xFE) << c.typed; }
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(pc_ko_word_ending(field)), 16), c.shown) << c.typed;
    }
    // Packed units by hand: glyph 0, the byte 'A', nothing, and 4095.
    const u8 packed[7] = {0xFE, 0x00, 0x00, 0x00 | 0x00, 0, 0, 0};
    u8 by_hand[7];
    memcpy(by_hand, packed, 7);
    by_hand[2] = 0x09;  // unit 1 = 0x960 = 2400: the byte 0
    by_hand[3] = 0x60 + 'A';
    by_hand[4] = 0xA6;  // unit 2 = 0xA60 = 2656: nothing
    by_hand[5] = 0x0F;  // unit 3 = 0xFFF
    by_hand[6] = 0xFF;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(pc_ko_word_ending(by_hand)), 16),
              code(u'가') + "A" + std::string(13, ' '));
    // A dictionary code stands for its entry.
    const u8 dict[7] = {0x96, 0xF6, 0x01, 0, 0, 0, 0};
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(pc_ko_word_ending(dict)), 16), "ABC" + std::string(13, ' '));
    // Outside Korean mode the field itself.
    pc_ko_mode_reset();
    EXPECT_EQ(pc_ko_word_ending(dict), dict);
    EXPECT_EQ(pc_ko_ledit_buf(3), nullptr);
}

TEST_F(KoText, EditorWordsMatchIgnoringSpaces) {
    u8* buf = pc_ko_ledit_buf(3);
    ASSERT_NE(buf, nullptr);
    EXPECT_NE(pc_ko_ledit_buf(2), buf);
    EXPECT_EQ(pc_ko_ledit_buf(1), nullptr);
    EXPECT_EQ(pc_ko_ledit_buf(5), nullptr);
    const std::string game = std::string("\x96\xF6\x01", 3) + "       ";  // ABC
    struct Case {
        std::string typed;
        s32 length;  // the editor's
        bool match;
    };
    const Case cases[] = {{"ABC", 18, true},  {" A B  C ", 18, true}, {"AB", 18, false},
                          {"ABCD", 18, false}, {"ABD", 18, false},     {"", 18, false},
                          {"ABCD", 3, true},   {"ABC", 2, false},      {"ABC", 40, true}, {"ABC", -1, false},
                          {std::string(17, ' ') + "A", 18, false}};
    // A Korean word whose first character's lead byte is 0 (가: 00 CE).
    const std::string ga = code(u'가') + code(u'가');
    memset(buf, ' ', 18);
    memcpy(buf, ga.data(), ga.size());
    const std::string game_ga = ga + std::string(6, ' ');
    EXPECT_TRUE(pc_ko_ledit_match(buf, 18, reinterpret_cast<const u8*>(game_ga.data()), 10));
    EXPECT_FALSE(pc_ko_ledit_match(buf, 18, reinterpret_cast<const u8*>(game.data()), 10));
    for (const Case& c : cases) {
        memset(buf, ' ', 18);
        memcpy(buf, c.typed.data(), c.typed.size());
        EXPECT_EQ(pc_ko_ledit_match(buf, c.length, reinterpret_cast<const u8*>(game.data()), 10), c.match)
            << c.typed << " " << c.length;
    }
}

TEST_F(KoText, ParticlesFollowTheLastWord) {
    const std::string eun = code(u'은'), neun = code(u'는'), i = code(u'이'), ga = code(u'가'), a = code(u'아'),
                      ya = code(u'야');
    const std::string tag = "\x80\x03\x01";
    struct Case {
        std::string name, rest, fixed_rest;
    };
    const Case cases[] = {
        {codes(u"민준"), neun + "!", eun + "!"},         // a final consonant
        {codes(u"지우"), eun + "!", neun + "!"},         // a vowel
        {"ANNA3", ga, i},                                // 삼 ends in ㅁ
        {"ANNA10", ga, i},                               // 십 ends in ㅂ
        {"ANNA2", i, ga},                                // 이 ends in a vowel
        {"ANNA03", ga, i},
        {"K", i, ga},                                    // a byte read as 키
        {codes(u"민준"), tag + neun, tag + eun},         // past a tag
        {codes(u"민준"), i + codes(u"름"), i + codes(u"름")},  // 이 begins a word
        {codes(u"민준"), codes(u"도"), codes(u"도")},    // no particle
        {"ANNA!", neun, neun},                           // unknown final: left
        {codes(u"민준"), ya + ",", a + ","},              // vocative before a comma
        {codes(u"민준"), ya + ".", ya + "."},              // ... but not before anything else
        {codes(u"지우"), a + ".", ya + "."},              // after a vowel always
        {std::string("\x96\xF6\x81", 3), neun, eun},     // a dictionary word ending in ㄱ
        {std::string("\x96\xF6\x00", 3), eun, neun},
    };
    for (const Case& c : cases) EXPECT_EQ(josa(c.name, c.rest), c.name + c.fixed_rest) << c.name;
    // Nothing past the buffer's end is read or written: the particle's
    // second byte lies beyond it.
    std::vector<u8> b;
    const std::string name = codes(u"민준");
    b.assign(name.begin(), name.end());
    b.push_back(static_cast<u8>(neun[0]));
    b.push_back(static_cast<u8>(neun[1]));
    pc_ko_fix_josa(b.data(), static_cast<s32>(name.size()), b.data() + b.size() - 1);
    EXPECT_EQ(b.back(), static_cast<u8>(neun[1]));
    pc_ko_fix_josa(b.data(), 0, b.data() + b.size());
    EXPECT_EQ(b.back(), static_cast<u8>(neun[1]));
}

TEST_F(KoText, VoicesBySyllable) {
    auto voice = [](char16_t c, s32 previous = -1) {
        const std::string b = code(c);
        return pc_ko_voice(reinterpret_cast<const u8*>(b.data()), previous);
    };
    auto expect_syllable = [&](char16_t c) {
        const s32 s = c - 0xAC00, l = s / 588, v = (s / 28) % 21;
        return 0x40 + 5 * (l % 12) + v % 5;
    };
    EXPECT_EQ(voice(u'가'), expect_syllable(u'가'));
    EXPECT_EQ(voice(u'호'), expect_syllable(u'호'));
    EXPECT_EQ(voice(u'흐'), expect_syllable(u'흐'));
    // The silent initial: 은, 음, 응 give "-"; 아 (flag 0x10, class 0) "$";
    // 오 (flag 0x20) ","; 어 (class 4, no flag) the plain rule.
    EXPECT_EQ(voice(u'은'), 0x2D);
    EXPECT_EQ(voice(u'음'), 0x2D);
    EXPECT_EQ(voice(u'응'), 0x2D);
    EXPECT_EQ(voice(u'으'), expect_syllable(u'으'));
    EXPECT_EQ(voice(u'아'), 0x24);
    EXPECT_EQ(voice(u'오'), 0x2C);
    EXPECT_EQ(voice(u'어'), expect_syllable(u'어'));
    // Jamo: a consonant by its class, a vowel by its class.
    EXPECT_EQ(voice(u'ㄴ'), 0x40 + 5 * 2 + 2);
    EXPECT_EQ(voice(u'ㅑ'), 0x40 + 2);
    // The second byte of a pair is silent when its lead is passed.
    const std::string ga = code(u'가');
    const u8 second[2] = {static_cast<u8>(ga[1]), 0};
    EXPECT_EQ(pc_ko_voice(second, static_cast<u8>(ga[0])), -1);
    const u8 k[2] = {'K', 0};
    EXPECT_EQ(pc_ko_voice(k, -1), expect_syllable(u'키'));
    const u8 z[2] = {'z', 0};
    EXPECT_EQ(pc_ko_voice(z, -1), -2);
    pc_ko_mode_reset();
    EXPECT_EQ(voice(u'가'), -2);
}

TEST_F(KoText, VoiceLogLines) {
    g_pc_ko_voice_log = 1;
    testing::internal::CaptureStdout();
    const std::string ga = code(u'가');
    pc_ko_voice_log(0x1234, reinterpret_cast<const u8*>(ga.data()), 66);
    const u8 a[1] = {'A'};
    pc_ko_voice_log(0x12, a, -1);
    g_pc_ko_voice_log = 0;
    pc_ko_voice_log(0x12, a, -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "[VOICE] msg 1234 00CE U+AC00 voice 66\n[VOICE] msg 0012 41 voice -1\n");
}

}  // namespace
