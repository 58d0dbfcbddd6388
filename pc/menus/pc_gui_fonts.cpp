// The menus' fonts: the menu font with the Japanese one merged into it, read
// from the fonts/ folder beside the program, baked into ImGui's atlas at the
// menu scale's size.
#include "pc_gui.h"

#include "pc_gfx_backend.h"
#include "pc_main.h"
#include "pc_platform.h"

#include <SDL.h>
#include <imgui.h>

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace gui {

namespace {

// This ImGui bakes every glyph it is given at start, so the fonts are given
// the blocks their subsets were cut from; code points a subset lacks are
// skipped by the atlas.
const ImWchar kMenuRanges[] = {
    0x0020, 0x00FF,  // ASCII and Latin-1
    0x2000, 0x206F,  // punctuation
    0x2100, 0x2BFF,  // letter-like forms, arrows, maths, shapes, symbols
    0x3000, 0x303F,  // CJK punctuation
    0x3131, 0x318E,  // Hangul compatibility jamo
    0x3200, 0x33FF,  // enclosed and squared forms
    0xAC00, 0xD7A3,  // Hangul syllables
    0xFF00, 0xFFEF,  // full-width forms
    0xFFFD, 0xFFFD,  // the replacement mark
    0,
};
const ImWchar kJapaneseRanges[] = {
    0x0020, 0x007E,  // ASCII (shadowed by the menu font's own)
    0x2000, 0x2BFF,  // symbols the game's names use
    0x3000, 0x30FF,  // CJK punctuation, hiragana, katakana
    0x4E00, 0x9FFF,  // kanji
    0xFF00, 0xFFEF,  // full- and half-width forms
    0,
};

// The files' bytes stay with the program: the atlas is rebuilt from them on
// every scale change.
struct FontFile {
    const char* name;
    std::vector<unsigned char> data;
    bool read = false;    // tried this run
    bool usable = false;  // read and a TrueType font with Latin letters or kana
};
FontFile s_menu{"menu_gothic.ttf", {}, false, false};
FontFile s_japanese{"menu_gothic_jp.ttf", {}, false, false};
std::string s_dir;  // empty: fonts/ beside the program
float s_font_scale = 0.0f;
bool s_owns_fonts = false;
bool s_fonts_waiting = false;  // owned, not baked before a frame needs them

std::string font_dir(void) {
    if (!s_dir.empty()) return s_dir;
    std::string dir;
    if (char* base = SDL_GetBasePath()) {
        dir = base;
        SDL_free(base);
    }
    return dir + "fonts/";
}

// A file ImGui can bake: its baker stops the program on data that is not a
// font, so the check comes first.
bool font_usable(const std::vector<unsigned char>& data, int probe) {
    if (data.size() < 100) return false;
    const int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
    if (offset < 0) return false;
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, data.data(), offset)) return false;
    return stbtt_FindGlyphIndex(&info, probe) != 0;
}

// Reads the file once a run; says once on standard error when it cannot be
// used, naming the path and what the menus do without it.
void read_font(FontFile* f, int probe, const char* without) {
    if (f->read) return;
    f->read = true;
    const std::string path = font_dir() + f->name;
    if (FILE* in = pc_fopen_regular(path.c_str(), "rb")) {
        unsigned char buf[65536];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, in)) > 0) f->data.insert(f->data.end(), buf, buf + n);
        fclose(in);
    }
    f->usable = font_usable(f->data, probe);
    if (!f->usable) {
        f->data.clear();
        pc_warn("[GUI] The font %s could not be read; %s\n", path.c_str(), without);
    }
}

}  // namespace

void set_font_dir(const char* dir) {
    s_dir = dir ? dir : "";
    if (!s_dir.empty() && s_dir.back() != '/') s_dir += '/';
    s_menu.read = s_japanese.read = false;
    s_menu.usable = s_japanese.usable = false;
    s_menu.data.clear();
    s_japanese.data.clear();
}

float font_scale_for(float scale) {
    // A hair below a step stays on it: 1.0 computed as 1.0000001 bakes at 1.
    return std::min(std::ceil(scale * 8.0f - 0.01f) / 8.0f, kFontScaleCap);
}

// The Japanese font is merged into the menu font, so it is read only with it.
static void read_fonts(void) {
    read_font(&s_menu, 'A', "the menus use ImGui's built-in font");
    if (s_menu.usable) read_font(&s_japanese, 0x3042, "Japanese names show without their kana and kanji");
}

bool load_fonts(ImFontAtlas* atlas, float pixels) {
    read_fonts();
    ImFontConfig cfg;
    cfg.SizePixels = pixels;
    cfg.OversampleH = 2;
    cfg.OversampleV = 1;
    cfg.FontDataOwnedByAtlas = false;
    if (!s_menu.usable) {
        atlas->AddFontDefault(&cfg);
        return false;
    }
    snprintf(cfg.Name, sizeof cfg.Name, "%s", "OSTREL Menu Gothic");
    atlas->AddFontFromMemoryTTF(s_menu.data.data(), static_cast<int>(s_menu.data.size()), pixels, &cfg,
                                kMenuRanges);
    if (s_japanese.usable) {
        ImFontConfig jp = cfg;
        jp.MergeMode = true;
        // The Japanese outlines sit smaller in their em than the menu font's.
        jp.SizePixels = pixels * 27.9f / 20.0f;
        atlas->AddFontFromMemoryTTF(s_japanese.data.data(), static_cast<int>(s_japanese.data.size()),
                                    jp.SizePixels, &jp, kJapaneseRanges);
    }
    return true;
}

void start_fonts(float scale) {
    s_owns_fonts = true;
    s_fonts_waiting = false;
    s_font_scale = 0.0f;
    fonts_for_scale(scale);
}

void defer_fonts(void) {
    s_owns_fonts = true;
    s_fonts_waiting = true;
    s_font_scale = 0.0f;
    read_fonts();
}

void fonts_for_frame(float scale) {
    if (!s_owns_fonts || !s_fonts_waiting) return;
    s_fonts_waiting = false;
    fonts_for_scale(scale);
}

void fonts_for_scale(float scale) {
    if (!s_owns_fonts || s_fonts_waiting) return;
    const float font_scale = font_scale_for(scale);
    if (std::fabs(font_scale - s_font_scale) >= 0.01f) {
        ImFontAtlas* atlas = ImGui::GetIO().Fonts;
        atlas->Clear();
        load_fonts(atlas, kFontPixels * font_scale);
        unsigned char* px = nullptr;
        int w = 0, h = 0;
        atlas->GetTexDataAsRGBA32(&px, &w, &h);
        // A new texture for the new pixels, even where they reuse the old
        // buffer's address.
        atlas->SetTexID(nullptr);
        update_texture(atlas);
        s_font_scale = font_scale;
    }
    ImGui::GetIO().FontGlobalScale = scale / s_font_scale;
}

}  // namespace gui
