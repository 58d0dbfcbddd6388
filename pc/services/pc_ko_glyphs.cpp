// Korean glyphs for the game's font: the font texture has one cell per byte
// code, so in Korean mode 255 of the second texture's cells serve as a
// least-recently-used cache of the characters drawn, filled from the Korean
// font the patched disc keeps in the message data.
#include "pc_main.h"
#include "pc_port_services.h"
#include "pc_gx_texture.h"
#include "pc_ko_charset.h"
#include "pc_ko_glyphs_internal.h"
#include "pc_ko_glyphs_hooks.h"
#include "m_font_pc_hooks.h"

#include <array>
#include <cstring>

namespace {

constexpr s32 kCells = 256;
// The bytes of one glyph (24 x 32 pixels at 2 bits).
constexpr u32 kGlyphBytes = PC_KO_GLYPH_BYTES;

// Cells start empty (-1), with the use stamp 0.
constexpr std::array<s32, kCells> empty_cells() {
    std::array<s32, kCells> a{};
    for (s32& g : a) g = -1;
    return a;
}
std::array<s32, kCells> s_slot_glyph = empty_cells();
u32 s_slot_used[kCells];
u32 s_use_clock = 0;

}  // namespace

void pc_ko_glyph_fill_cell(s32 cell, const u8* glyph) {
    for (s32 r = 0; r < 4; r++) {
        for (s32 c = 0; c < 3; c++) {
            const s32 tile_x = 3 * (cell % 16) + c;
            const s32 tile_y = 4 * (cell / 16) + r;
            u8* tile = FONT_tex_font2 + (tile_y * 48 + tile_x) * 32;
            const u8* block = glyph + 16 * (3 * r + c);
            for (s32 k = 0; k < 16; k++) {
                const u8 b = block[k];
                const u8 p0 = b >> 6 & 3, p1 = b >> 4 & 3, p2 = b >> 2 & 3, p3 = b & 3;
                tile[2 * k] = static_cast<u8>(5 * p0 << 4 | 5 * p1);
                tile[2 * k + 1] = static_cast<u8>(5 * p2 << 4 | 5 * p3);
            }
        }
    }
}

void pc_ko_glyphs_reset(void) {
    for (s32 i = 0; i < kCells; i++) {
        s_slot_glyph[i] = -1;
        s_slot_used[i] = 0;
    }
    s_use_clock = 0;
}

s32 pc_ko_glyph_cell_of(s32 cell) { return cell >= 0 && cell < kCells ? s_slot_glyph[cell] : -1; }

s32 pc_ko_is_pair(const u8* text) { return text != nullptr && ko_charset_lead_row(text[0]) >= 0 && text[1] >= 206; }

s32 pc_ko_glyph_index(const u8* text) { return text != nullptr ? ko_charset_decode(text) : -1; }

s32 pc_ko_glyph_index_w(const u16* text) {
    if (text == nullptr || text[0] >= 256 || text[1] >= 256) return -1;
    const u8 bytes[2] = {static_cast<u8>(text[0]), static_cast<u8>(text[1])};
    return ko_charset_decode(bytes);
}

s32 pc_ko_glyph_slot(s32 glyph) {
    s_use_clock++;
    s32 oldest = 1;
    for (s32 cell = 1; cell < kCells; cell++) {
        if (s_slot_glyph[cell] == glyph) {
            s_slot_used[cell] = s_use_clock;
            return cell;
        }
        if (s_slot_used[cell] < s_slot_used[oldest]) oldest = cell;
    }
    u8 image[kGlyphBytes];
    pc_ko_glyph_read(glyph, image);
    pc_ko_glyph_fill_cell(oldest, image);
    pc_gx_texture_invalidate_data(FONT_tex_font2);
    s_slot_glyph[oldest] = glyph;
    s_slot_used[oldest] = s_use_clock;
    return oldest;
}

f32 pc_ko_line_char_width(const u16* text, const u16* begin) {
    const u16 u = text[0];
    if (u >= 256) return 12.0f;
    if (u == 205) return 0.0f;
    // The second half of a pair: the lead unit before it has the width.
    if (u > 205 && text > begin && text[-1] < 256 && ko_charset_lead_row(static_cast<u8>(text[-1])) >= 0) return 0.0f;
    return u == ' ' || u == ',' || u == '.' ? 6.0f : 12.0f;
}
