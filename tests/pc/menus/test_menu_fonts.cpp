// The menus' fonts: what the subsets built by tools/make_menu_fonts.py hold,
// that every character of the menus' own texts has a glyph, and the fall back
// to ImGui's own font, said once, when a file is missing or broken.
#include "pc_gui.h"
#include "pi_test.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The static local runs the tool on the first call and keeps the folder for the rest of the
// process, so the tests that load the built fonts share one set of files.
const std::string& font_fixtures() {
    static const std::string dir = pi_test::tool_fixture_dir("make_menu_fonts.py", "menu_fonts");
    return dir;
}

// FindGlyphNoFallback answers null for a character the font lacks, where FindGlyph would hand back
// the fallback glyph and hide the gap. It reads the first font and its lookup table, so build()
// must have run on the atlas.
bool has_glyph(ImFontAtlas& atlas, unsigned cp) {
    return atlas.Fonts[0]->FindGlyphNoFallback(static_cast<ImWchar>(cp)) != nullptr;
}

// Asking for the pixels is what makes ImGui rasterise the atlas and fill its glyph tables. The
// pixels stay the atlas's own, so the pointer and size are dropped.
void build(ImFontAtlas& atlas) {
    unsigned char* px = nullptr;
    int w = 0, h = 0;
    atlas.GetTexDataAsRGBA32(&px, &w, &h);
}

class MenuFonts : public testing::Test {
protected:
    // The folder is state of the gui layer, not of the test, so it is cleared here; TearDown also
    // runs when an ASSERT has left the test early.
    void TearDown() override { gui::set_font_dir(nullptr); }
};

TEST_F(MenuFonts, SubsetsHoldTheMenusCharactersAndLeaveTheRestOut) {
    gui::set_font_dir(font_fixtures().c_str());
    ImFontAtlas atlas;
    ASSERT_TRUE(gui::load_fonts(&atlas, gui::kFontPixels));
    build(atlas);
    // A merged font adds a second source to the same ImFont instead of a second font, so the count
    // stays 1 with two files loaded and has_glyph() can look in Fonts[0] for both scripts.
    ASSERT_EQ(atlas.Fonts.Size, 1) << "the Japanese font is merged into the menu font";
    EXPECT_STREQ(atlas.Fonts[0]->ConfigData[0].Name, "OSTREL Menu Gothic");
    EXPECT_FLOAT_EQ(atlas.Fonts[0]->FontSize, 20.0f);
    // The rows sit on the edges of each set and just past them. U+B620 lies between the first and
    // last KS X 1001 syllables, and U+3164 between the first and last jamo, so a subset made of
    // plain ranges would fail here.
    struct Case {
        unsigned cp;
        bool present;
        const char* what;
    } cases[] = {
        {'A', true, "ASCII"},
        {'~', true, "the last ASCII mark"},
        {0xE9, true, "Latin-1 e acute"},
        {0xAC00, true, "the first KS X 1001 syllable"},
        {0xD79D, true, "the last KS X 1001 syllable"},
        {0xB620, false, "a syllable outside KS X 1001"},
        {0xD7A3, false, "the last modern syllable, outside KS X 1001"},
        {0x3131, true, "the first compatibility jamo"},
        {0x318E, true, "the last compatibility jamo"},
        {0x3164, false, "the Hangul filler"},
        {0x3042, true, "hiragana a"},
        {0x30F4, true, "katakana vu"},
        {0x5CB8, true, "a kanji of the first kanji page"},
        {0x5FDC, true, "the last kanji of the second page"},
        {0x732B, false, "a kanji no game name uses"},
        {0xFF01, true, "a full-width mark"},
        {0xFF71, true, "a half-width katakana"},
        {0x2665, true, "the heart of the game's names"},
        {0x266A, true, "the note of the game's names"},
        {0x2014, true, "the em dash"},
    };
    for (const Case& c : cases) EXPECT_EQ(has_glyph(atlas, c.cp), c.present) << c.what << std::hex << " U+" << c.cp;
}

TEST_F(MenuFonts, AtTheCapTheAtlasStaysWithin2048By4096) {
    gui::set_font_dir(font_fixtures().c_str());
    ImFontAtlas atlas;
    ASSERT_TRUE(gui::load_fonts(&atlas, gui::kFontPixels * gui::kFontScaleCap));
    // TexWidth and TexHeight are 0 until the atlas is built; without this call both limits would
    // hold for nothing.
    build(atlas);
    EXPECT_LE(atlas.TexWidth, 2048);
    EXPECT_LE(atlas.TexHeight, 4096);
}

// The scale goes up to the next eighth: 0.6 is 4.8 eighths, so 5/8 = 0.625, and 1.01 becomes 9/8 =
// 1.125. A hair above 1.0 stays 1.0, so float noise does not cost a larger font, and 1.6 would be
// 1.625 but stops at 1.5.
TEST(MenuFontScale, EighthsRoundedUpToTheCap) {
    struct Case {
        float scale, font;
    } cases[] = {
        {0.6f, 0.625f}, {0.8f, 0.875f}, {1.0f, 1.0f}, {1.0000001f, 1.0f}, {1.01f, 1.125f},
        {1.375f, 1.375f}, {1.5f, 1.5f}, {1.6f, 1.5f}, {3.75f, 1.5f}, {4.0f, 1.5f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(gui::font_scale_for(c.scale), c.font) << c.scale;
}

// Every character beyond ASCII in a string of the menus' sources and the
// autosave's notes: the Korean twins and marks the menus draw.
std::set<unsigned> menu_text_characters() {
    std::set<unsigned> out;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(pi_test::source_dir() + "/pc/menus"))
        if (entry.path().extension() == ".cpp") files.push_back(entry.path());
    files.push_back(pi_test::source_dir() + "/pc/services/pc_autosave.cpp");  // its notes
    for (const auto& file : files) {
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) {
            // Starts afresh on each line, so a lone quote in a character constant can upset the
            // reading of its own line and no further.
            bool inside = false;
            for (size_t i = 0; i < line.size();) {
                const char ch = line[i];
                // Two slashes end the line when they stand outside a string; inside one, as in a
                // web address, they are text.
                if (!inside && ch == '/' && i + 1 < line.size() && line[i + 1] == '/') break;
                // An escape is skipped as a pair, so an escaped quote does not end the string.
                // This can step one past the end of the line, which the loop's condition allows
                // for.
                if (ch == '\\' && inside) {
                    i += 2;
                    continue;
                }
                if (ch == '"') {
                    inside = !inside;
                    i++;
                    continue;
                }
                // The cast matters where char is signed: there a UTF-8 byte is negative and would
                // not compare as 0x80 or more.
                if (inside && static_cast<unsigned char>(ch) >= 0x80) {
                    unsigned int cp = 0;
                    const int n = ImTextCharFromUtf8(&cp, line.c_str() + i, line.c_str() + line.size());
                    out.insert(cp);
                    // Moves on by the bytes decoded, three for a Korean syllable, and by at least
                    // one, so a bad sequence cannot hold the loop in place.
                    i += static_cast<size_t>(n > 0 ? n : 1);
                    continue;
                }
                i++;
            }
        }
    }
    return out;
}

TEST_F(MenuFonts, EveryCharacterOfTheMenuTextsHasAGlyph) {
    const std::set<unsigned> used = menu_text_characters();
    size_t hangul = 0;
    for (unsigned cp : used) hangul += cp >= 0xAC00 && cp <= 0xD7A3;
    // Guards against an empty pass: if the scan found nothing, the loop below would have nothing
    // to fail on. The set holds each character once, so these are different syllables, not
    // occurrences.
    ASSERT_GT(hangul, 200u) << "the Korean twins were not found in the sources";
    gui::set_font_dir(font_fixtures().c_str());
    ImFontAtlas atlas;
    ASSERT_TRUE(gui::load_fonts(&atlas, gui::kFontPixels));
    build(atlas);
    for (unsigned cp : used) EXPECT_TRUE(has_glyph(atlas, cp)) << std::hex << "U+" << cp;
}

TEST_F(MenuFonts, MissingOrBrokenFilesFallBackWithOneLineEach) {
    enum File { GOOD, MISSING, BROKEN };
    // The Japanese font counts only as an addition to the menu font: with the menu font gone, kana
    // is false even though the Japanese file is good, and the one line said is about the menu
    // font.
    struct Case {
        File menu, japanese;
        bool menu_font;   // load_fonts' answer, the menu font in the atlas
        const char* line;  // the one line said, or null for none
        bool kana;
    } cases[] = {
        {GOOD, GOOD, true, nullptr, true},
        {GOOD, MISSING, true, "menu_gothic_jp.ttf could not be read; Japanese names", false},
        {GOOD, BROKEN, true, "menu_gothic_jp.ttf could not be read; Japanese names", false},
        {MISSING, GOOD, false, "menu_gothic.ttf could not be read; the menus use ImGui's built-in font", false},
        {BROKEN, GOOD, false, "menu_gothic.ttf could not be read; the menus use ImGui's built-in font", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "menu " << c.menu << ", japanese " << c.japanese);
        // A new folder for each case, so a good file written for one row cannot stand in for a
        // missing one in the next.
        pi_test::ScratchDir dir;
        const char* names[2] = {"menu_gothic.ttf", "menu_gothic_jp.ttf"};
        const File files[2] = {c.menu, c.japanese};
        for (int i = 0; i < 2; i++) {
            // MISSING has no branch: its file is simply not written. BROKEN is a file that can be
            // opened but holds no font, and it must give the same line as a missing one.
            if (files[i] == GOOD)
                pi_test::write_file(dir.file(names[i]), pi_test::read_file(font_fixtures() + "/" + names[i]));
            else if (files[i] == BROKEN)
                pi_test::write_file(dir.file(names[i]), std::vector<unsigned char>(4096, 0x5A));
        }
        gui::set_font_dir(dir.path().c_str());
        // The capture spans both atlases, so the count of lines below covers the second load too.
        // No ASSERT stands before the text is fetched, since an early return would leave stderr
        // captured.
        testing::internal::CaptureStderr();
        ImFontAtlas atlas;
        const bool menu_font = gui::load_fonts(&atlas, gui::kFontPixels);
        build(atlas);
        // A rebake at another size reads nothing again and says nothing more.
        ImFontAtlas again;
        gui::load_fonts(&again, 30.0f);
        build(again);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(menu_font, c.menu_font);
        ASSERT_EQ(atlas.Fonts.Size, 1);
        // rfind with position 0 tests for a prefix; ImGui adds the size after the name of its
        // built-in font.
        EXPECT_EQ(std::string(atlas.Fonts[0]->ConfigData[0].Name).rfind("ProggyClean", 0) == 0, !c.menu_font);
        EXPECT_EQ(has_glyph(atlas, 0xAC00), c.menu_font);
        EXPECT_EQ(has_glyph(atlas, 0x3042), c.kana);
        EXPECT_TRUE(has_glyph(atlas, 'A'));
        if (c.line) {
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
            EXPECT_EQ(err.rfind("[GUI] The font " + dir.path() + "/", 0), 0u) << err;
            EXPECT_NE(err.find(c.line), std::string::npos) << err;
        } else {
            EXPECT_EQ(err, "");
        }
    }
}

}  // namespace
