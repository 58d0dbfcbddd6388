// The Korean particle fix and the villagers' voices beside
// tools/ko_text_model.py, a model written apart from them. Random names (syllables with and without a final, jamo,
// digits and zeros, spaces, dictionary codes usable or not, letters with and
// without a syllable of their own) before random message rests (tags, the
// ten particles, a word after them, commas, the end mark) must come out of
// the fix byte for byte the same; every first byte with second bytes
// around the pairs' range and previous bytes that are lead bytes or not
// must give the same voice.
#include "pc_port_services.h"
#include "pc_ko_charset.h"
#include "pc_ko_mode_internal.h"
#include "ko_module_fixture.h"
#include "pi_test.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using ko_module_fixture::code;

std::string hex(const std::string& s) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : s) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::string glyph_code(s32 glyph) {
    u8 b[2];
    ko_charset_encode(glyph, b);
    return std::string(reinterpret_cast<const char*>(b), 2);
}

struct Case {
    std::string name, rest;
};

std::vector<Case> cases() {
    std::mt19937 random(77);
    auto pick = [&](s32 n) { return static_cast<s32>(random() % static_cast<u32>(n)); };
    // Dictionary codes: entries 0 (사과), 1 (ABC), 128 (책), 3 (60 bytes),
    // 2 (past the section's end), 1300 (no entry), 4 (ending at the
    // section's end), 5 (one byte past it), 255 (책, where 256 is 사과),
    // 127 (사과: the third byte 128 counts as 127).
    const std::string dict[] = {std::string("\x96\xF6\x00", 3), std::string("\x96\xF6\x01", 3),
                                std::string("\x96\xF6\x81", 3), std::string("\x96\xF6\x03", 3),
                                std::string("\x96\xF6\x02", 3), std::string("\x96\xFB\x20", 3),
                                std::string("\x96\xF6\x04", 3), std::string("\x96\xF6\x05", 3),
                                std::string("\x96\xF7\x00", 3), std::string("\x96\xF6\x80", 3)};
    // The last syllable, the first and last jamo.
    const s32 edges[] = {2349, 2350, 2389};
    const std::u16string particles = u"은는을를이가과와아야";
    std::vector<Case> out;
    for (s32 n = 0; n < 4000; n++) {
        Case c;
        const s32 parts = 1 + pick(4);
        for (s32 k = 0; k < parts; k++) {
            switch (pick(7)) {
            case 0:
            case 1: c.name += glyph_code(pick(4) == 0 ? edges[pick(3)] : pick(2390)); break;  // syllables, jamo
            case 2: c.name += static_cast<char>('0' + pick(10)); break;
            case 3: c.name += std::string(static_cast<size_t>(1 + pick(3)), '0'); break;
            case 4: c.name += dict[pick(10)]; break;
            case 5: c.name += " AK"[pick(3)]; break;  // K reads as 키
            default: c.name += code(u"갈가책삼"[pick(4)]); break;
            }
        }
        // Most rests begin with a particle, the fix's main path.
        if (pick(3) != 0) c.rest += code(particles[static_cast<size_t>(pick(10))]);
        const s32 rests = pick(5);
        for (s32 k = 0; k < rests; k++) {
            switch (pick(6)) {
            case 0: {
                const s32 length = pick(5);  // 0 and 1 are no tags
                c.rest += '\x80';
                c.rest += static_cast<char>(length);
                for (s32 i = 2; i < length; i++) c.rest += 'x';
                break;
            }
            case 1:
            case 2: c.rest += code(particles[static_cast<size_t>(pick(10))]); break;
            case 3: c.rest += glyph_code(pick(2350)); break;
            case 4: c.rest += ",\xC7!"[pick(3)]; break;
            default: c.rest += dict[pick(10)]; break;
            }
        }
        // Six tags before the particle are passed, a seventh is not.
        if (pick(10) == 0) {
            std::string tags;
            for (s32 t = 6 + pick(2); t > 0; t--) tags += "\x80\x02";
            c.rest = tags + c.rest;
        }
        // A lone byte at the end: a pair or a tag cut short.
        if (pick(8) == 0) c.rest += static_cast<char>(pick(2) == 0 ? 0x80 : 0x08);
        out.push_back(c);
    }
    return out;
}

class KoTextModel : public ::testing::Test {
protected:
    void SetUp() override {
        pc_ko_mode_reset();
        section = ko_module_fixture::section7();
        // Entry 4 ends at the section's end (책), entry 5 one byte past it.
        const u32 end = ko_module_fixture::kS7;
        ko_module_fixture::put16(section, 54096 + 2 * 4, static_cast<u16>(end - 3 - 55090));
        section[end - 3] = 2;
        const std::string chaek = code(u'책');
        section[end - 2] = static_cast<u8>(chaek[0]);
        section[end - 1] = static_cast<u8>(chaek[1]);
        ko_module_fixture::put16(section, 54096 + 2 * 5, static_cast<u16>(end - 6 - 55090));
        section[end - 6] = 6;
        ko_module_fixture::put16(section, 54096 + 2 * 255, static_cast<u16>(end - 3 - 55090));
        // The single-byte code 'Q' reads as 갛, the last syllable of its vowel.
        ko_module_fixture::put16(section, 41182 + 2 * 'Q', static_cast<u16>(u'갛' - 0xAC00 + 1));
        const std::vector<u8> m = ko_module_fixture::module(8, 32448, ko_module_fixture::kS7, {}, section);
        pc_ko_init_module(m.data(), m.size());
        ASSERT_EQ(pc_ko_text_features(), 1);
        pi_test::write_file(dir.file("s7.bin"), section);
    }
    void TearDown() override { pc_ko_mode_reset(); }
    std::vector<u8> section;
    pi_test::ScratchDir dir;
};

TEST_F(KoTextModel, EveryFixMatchesTheModel) {
    const std::vector<Case> all = cases();
    std::ofstream texts(dir.file("texts.txt"));
    for (const Case& c : all) texts << hex(c.name) << ' ' << hex(c.rest) << '\n';
    texts.close();
    ASSERT_EQ(pi_test::run_tool("ko_text_model.py",
                                {"particles", dir.file("s7.bin"), dir.file("texts.txt"), dir.file("out.txt")}),
              0);
    std::ifstream model(dir.file("out.txt"));
    size_t line = 0, differing = 0, changed = 0;
    for (std::string want; std::getline(model, want) && line < all.size(); line++) {
        const Case& c = all[line];
        // Exactly the buffer: the fix may not look past its end.
        std::vector<u8> buffer(c.name.begin(), c.name.end());
        buffer.insert(buffer.end(), c.rest.begin(), c.rest.end());
        pc_ko_fix_josa(buffer.data(), static_cast<s32>(c.name.size()), buffer.data() + buffer.size());
        const std::string got = hex(std::string(buffer.begin(), buffer.end()));
        changed += got != hex(c.name + c.rest);
        if (got == want) continue;
        if (++differing <= 5)
            ADD_FAILURE() << hex(c.name) << " | " << hex(c.rest) << ": the fix " << got << ", the model " << want;
    }
    EXPECT_EQ(line, all.size());
    EXPECT_EQ(differing, 0u);
    // The cases reach the rewrite often enough to mean something.
    EXPECT_GT(changed, all.size() / 20);
}

TEST_F(KoTextModel, EveryVoiceMatchesTheModel) {
    ASSERT_EQ(pi_test::run_tool("ko_text_model.py", {"voices", dir.file("s7.bin"), dir.file("voices.txt")}), 0);
    std::ifstream model(dir.file("voices.txt"));
    size_t lines = 0, differing = 0;
    for (std::string line; std::getline(model, line); lines++) {
        std::istringstream fields(line);
        s32 first = 0, second = 0, previous = 0, want = 0;
        fields >> first >> second >> previous >> want;
        const u8 pair[2] = {static_cast<u8>(first), static_cast<u8>(second)};
        const s32 got = pc_ko_voice(pair, previous);
        if (got == want) continue;
        if (++differing <= 5) ADD_FAILURE() << line << ": the program gives " << got;
    }
    EXPECT_GT(lines, 256u * 3);
    EXPECT_EQ(differing, 0u);
}

}  // namespace
