// The Korean character set against Python's euc_kr codec, and the Hangul
// composer as a table of typed keys.
#include "pc_ko_charset.h"
#include "pc_ko_ime.h"
#include "pi_test.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Python is the reference here: a child process tries each code point from U+AC00 to U+D7A3 and
// prints, in decimal, those that encode to exactly two bytes. The length test matters because the
// codec can also spell other syllables as longer sequences. Reading stops at the first word that
// isn't a number, so a failed run yields a short or empty list, not an error.
std::vector<u32> euc_kr_syllables() {
    const auto r = pi_test::run_command(
        pi_test::python() +
        " -c \"import sys\nfor i in range(0xAC00, 0xD7A4):\n"
        "    try:\n        b = chr(i).encode('euc_kr')\n    except UnicodeEncodeError:\n        continue\n"
        "    if len(b) == 2: print(i)\"");
    std::vector<u32> out;
    std::istringstream in(r.output);
    for (u32 v; in >> v;) out.push_back(v);
    return out;
}

TEST(KoCharset, SyllablesAreEucKrsInOrder) {
    const std::vector<u32> ks = euc_kr_syllables();
    // Catches a Python run that failed; with a short list the loop would expect -1 for real
    // syllables.
    ASSERT_EQ(ks.size(), 2350u);
    size_t next = 0;
    for (u32 cp = 0xAC00; cp <= 0xD7A3; cp++) {
        // The bound comes first because next equals ks.size() once the last syllable has matched.
        // next is also the expected glyph: U+AC00 is 0, U+AC01 is 1, U+AC02 is not in the set and
        // leaves next at 2.
        const bool in_set = next < ks.size() && ks[next] == cp;
        const s32 glyph = ko_charset_glyph(cp);
        if (in_set) {
            ASSERT_EQ(glyph, static_cast<s32>(next)) << std::hex << cp;
            ASSERT_EQ(ko_charset_unicode(glyph), cp);
            next++;
        } else {
            ASSERT_EQ(glyph, -1) << std::hex << cp;
        }
    }
}

TEST(KoCharset, CodesRoundTripAndRefuseTheRest) {
    for (s32 g = 0; g < KO_GLYPH_COUNT; g++) {
        u8 b[2];
        ko_charset_encode(g, b);
        ASSERT_EQ(ko_charset_decode(b), g);
        ASSERT_EQ(ko_charset_glyph(ko_charset_unicode(g)), g) << g;
    }
    struct Case {
        u8 lead, trail;
        s32 glyph;
    };
    // A trail runs from 0xCE to 0xFF, 50 values per lead. Leads 0x00-0x1F are rows 0-31, 0x86-0x8F
    // rows 32-41, and 0x91-0x96 rows 42-47; 0x90 is refused. So 0x96 0xF5 is 47 * 50 + 39 = 2389,
    // the last glyph, and one trail further is -1.
    const Case cases[] = {
        {0x96, 0xF5, 2389}, {0x96, 0xF6, -1}, {0x90, 0xCE, -1}, {0x00, 0xCE, 0}, {0x00, 0xCD, -1},
        {0x1F, 0xFF, 31 * 50 + 49}, {0x20, 0xCE, -1}, {0x86, 0xCE, 1600}, {0x85, 0xFF, -1}, {0x8F, 0xCE, 41 * 50},
        {0x91, 0xCE, 2100}, {0x97, 0xCE, -1},
    };
    for (const Case& c : cases) {
        const u8 b[2] = {c.lead, c.trail};
        EXPECT_EQ(ko_charset_decode(b), c.glyph) << std::hex << +c.lead << " " << +c.trail;
    }
    u8 b[2];
    ko_charset_encode(2389, b);
    EXPECT_EQ(b[0], 0x96);
    EXPECT_EQ(b[1], 0xF5);
    // After the 2350 syllables come 19 consonants (2350-2368), then 21 vowels (2369-2389). Outside
    // the range the answer is 0, not -1.
    EXPECT_EQ(ko_charset_unicode(2350), 0x3131u);
    EXPECT_EQ(ko_charset_unicode(2368), 0x314Eu);
    EXPECT_EQ(ko_charset_unicode(2369), 0x314Fu);
    EXPECT_EQ(ko_charset_unicode(2389), 0x3163u);
    EXPECT_EQ(ko_charset_unicode(2390), 0u);
    EXPECT_EQ(ko_charset_unicode(-1), 0u);
    EXPECT_EQ(ko_charset_glyph(0xAC01), 1);
    EXPECT_EQ(ko_charset_glyph(0xAC02), -1);
    // Compound finals stand for their first consonant.
    EXPECT_EQ(ko_charset_glyph(0x3133), 2350);
    // U+3140 falls back to ㄹ, sixth of the 19 consonants, and U+3144 to ㅂ, the eighth. These code
    // points therefore don't survive a round trip through a glyph.
    EXPECT_EQ(ko_charset_glyph(0x3140), 2350 + 5);
    EXPECT_EQ(ko_charset_glyph(0x3144), 2350 + 7);
    EXPECT_EQ(ko_charset_glyph(0x3130), -1);
    EXPECT_EQ(ko_charset_glyph(0x3164), -1);
    EXPECT_EQ(ko_charset_glyph('a'), -1);
}

TEST(KoCharset, AsciiAndUtf8) {
    const std::string same = "09azAZ !\"#$%&'(),-.:<>?@[]^_";
    for (char c : same) EXPECT_EQ(ko_charset_ascii(c), c) << c;
    // The seven moved characters take codes whose ASCII owners either move too or have no code:
    // '*' takes the place of '|', which is refused, and '~' takes that of '*'.
    const std::pair<char, s32> mapped[] = {{'*', 0x7C}, {'+', 0x3D}, {'/', 0x7E}, {';', 0x7B},
                                           {'=', 0x7D}, {'\\', 0x60}, {'~', 0x2A}, {'`', -1},
                                           {'{', -1},   {'|', -1},    {'}', -1},   {'\n', -1}};
    for (auto [c, v] : mapped) EXPECT_EQ(ko_charset_ascii(c), v) << c;
    EXPECT_EQ(ko_charset_ascii(127), -1);
    EXPECT_EQ(ko_charset_ascii(200), -1);

    u8 out[8] = {};
    // A syllable needs two bytes, so with room for one nothing is written, not half a code.
    EXPECT_EQ(pc_ko_encode_utf8("가", out, 1), 0u);
    EXPECT_EQ(pc_ko_encode_utf8("a*", out, 8), 2u);
    EXPECT_EQ(out[0], 0x61);
    EXPECT_EQ(out[1], 0x7C);
    // 갈 (glyph 4), a skipped stray byte, a four-byte character and `.
    ASSERT_EQ(pc_ko_encode_utf8("\xea\xb0\x88\x80`\xf0\x9f\x98\x80Z", out, 8), 3u);
    EXPECT_EQ(out[0], 0x00);
    EXPECT_EQ(out[1], 0xCE + ko_charset_glyph(0xAC08));
    EXPECT_EQ(out[2], 'Z');
    // Stops at the first character that does not fit.
    EXPECT_EQ(pc_ko_encode_utf8("a가b", out, 2), 1u);
}

// Keys typed in Hangul mode, then a flush: what was written along the way
// and what the flush gives.
std::u16string type(const char* keys, std::u16string* held, bool backspaces = false) {
    KoIme ime;
    ko_ime_init(&ime);
    u16 out[2];
    EXPECT_EQ(ko_ime_set_mode(&ime, 1, out), 0);
    std::u16string written;
    for (const char* k = keys; *k; k++) {
        // '<' is a backspace only on request. The result is ignored, so a case may press it more
        // often than there are parts to remove.
        if (backspaces && *k == '<') {
            ko_ime_backspace(&ime);
            continue;
        }
        const s32 n = ko_ime_key(&ime, *k, out);
        EXPECT_LE(n, 2);
        written.append(reinterpret_cast<const char16_t*>(out), static_cast<size_t>(n));
    }
    held->clear();
    // Read before the flush, which empties the composer; 0 means nothing is held.
    if (ko_ime_preedit(&ime) != 0) held->push_back(static_cast<char16_t>(ko_ime_preedit(&ime)));
    const s32 n = ko_ime_flush(&ime, out);
    EXPECT_EQ(n, held->empty() ? 0 : 1);
    if (n == 1) {
        EXPECT_EQ(out[0], (*held)[0]);
    }
    EXPECT_EQ(ko_ime_preedit(&ime), 0);
    return written;
}

TEST(KoIme, ComposesAsTheTwoSetLayout) {
    struct Case {
        const char* keys;
        std::u16string written, held;
    };
    // In "rkfrk" the keys build 가, 갈, 갉; the last vowel then takes the ㄱ along, so 갈 is written
    // and 가 is held. ㄸ, ㅃ and ㅉ can't be finals and start a new syllable, while ㄲ and ㅆ can. Lone
    // consonants never join: "rt" writes ㄱ and holds ㅅ.
    const Case cases[] = {
        {"rkfrk", u"갈", u"가"},
        {"ekfr", u"", u"닭"},
        {"ekfrk", u"달", u"가"},
        {"dhk", u"", u"와"},
        {"dhkd", u"", u"왕"},
        {"dnjs", u"", u"원"},
        {"dml", u"", u"의"},
        {"dho", u"", u"왜"},
        {"dhl", u"", u"외"},
        {"dnp", u"", u"웨"},
        {"dnl", u"", u"위"},
        {"dhj", u"오", u"ㅓ"},
        {"rE", u"ㄱ", u"ㄸ"},
        {"rkE", u"가", u"ㄸ"},
        {"rkQ", u"가", u"ㅃ"},
        {"rkW", u"가", u"ㅉ"},
        {"rkR", u"", u"갂"},
        {"rkT", u"", u"갔"},
        {"kr", u"ㅏ", u"ㄱ"},
        {"hk", u"", u"ㅘ"},
        {"hkr", u"ㅘ", u"ㄱ"},
        {"rr", u"ㄱ", u"ㄱ"},
        {"rt", u"ㄱ", u"ㅅ"},
        {"rkrt", u"", u"갃"},
        {"rkrtk", u"각", u"사"},
        {"qkfqt", u"밟", u"ㅅ"},
        {"dkswd", u"앉", u"ㅇ"},
        {"Rk", u"", u"까"},
        {"RK", u"", u"까"},
        {"OP", u"ㅒ", u"ㅖ"},
        {"rk1", u"가1", u""},
        {"r k", u"ㄱ ", u"ㅏ"},
        {"", u"", u""},
    };
    for (const Case& c : cases) {
        std::u16string held;
        const std::u16string written = type(c.keys, &held);
        EXPECT_EQ(written, c.written) << c.keys;
        EXPECT_EQ(held, c.held) << c.keys;
    }
}

TEST(KoIme, BackspaceModesAndKeys) {
    std::u16string held;
    // Backspace removes one typed part, not the syllable: 닭 loses only its ㄱ, and 와 goes back to
    // 오.
    EXPECT_EQ(type("ekfr<", &held, true), u"");
    EXPECT_EQ(held, u"달");
    EXPECT_EQ(type("dhk<", &held, true), u"");
    EXPECT_EQ(held, u"오");
    // Four parts and five backspaces: the extra one does nothing, and the next key starts afresh.
    EXPECT_EQ(type("ekfr<<<<<r", &held, true), u"");
    EXPECT_EQ(held, u"ㄱ");

    KoIme ime;
    ko_ime_init(&ime);
    EXPECT_EQ(ime.mode, 0u);
    EXPECT_FALSE(ko_ime_backspace(&ime));
    u16 out[2];
    // Latin mode: letters pass as themselves.
    ASSERT_EQ(ko_ime_key(&ime, 'r', out), 1);
    EXPECT_EQ(out[0], 'r');
    ko_ime_toggle_mode(&ime, out);
    EXPECT_EQ(ime.mode, 1u);
    EXPECT_EQ(ko_ime_key(&ime, 'r', out), 0);
    EXPECT_EQ(ko_ime_key(&ime, 'k', out), 0);
    // Toggling flushes what is held.
    ASSERT_EQ(ko_ime_toggle_mode(&ime, out), 1);
    EXPECT_EQ(out[0], u'가');
    EXPECT_EQ(ime.mode, 0u);
    EXPECT_EQ(ko_ime_preedit(&ime), 0);
    // The flush goes first, the key's low byte after it.
    ko_ime_set_mode(&ime, 1, out);
    ko_ime_key(&ime, 'r', out);
    // 0x141 isn't taken for the letter 'A' although its low byte is 0x41: it ends the composition.
    // This is the two-unit case that out must have room for.
    ASSERT_EQ(ko_ime_key(&ime, 0x141, out), 2);
    EXPECT_EQ(out[0], u'ㄱ');
    EXPECT_EQ(out[1], 0x41);

    EXPECT_EQ(ko_ime_key_jamo('a'), u'ㅁ');
    EXPECT_EQ(ko_ime_key_jamo('z'), u'ㅋ');
    // Shift changes only keys that have a shifted jamo: 'A' gives the same ㅁ as 'a', 'E' gives ㄸ.
    EXPECT_EQ(ko_ime_key_jamo('A'), u'ㅁ');
    EXPECT_EQ(ko_ime_key_jamo('E'), u'ㄸ');
    EXPECT_EQ(ko_ime_key_jamo('1'), 0);
    EXPECT_EQ(ko_ime_key_jamo('['), 0);
}

}  // namespace
