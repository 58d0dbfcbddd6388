// Fonts: metrics, the text projection and the record of the lines asked for.
#include "m_font.h"

#include <cstring>

#include "game.h"
#include "graph.h"
#include "gfxprint.h"
#include "m_debug.h"
#include "m_txt.h"
#include "pc_port_services.h"
#include "play_neighbours.h"
#include "scene_neighbours.h"
#include "sdk/mtx.h"

// Measures text and logs each line a caller asks to have set. A width request may pass through the
// Korean expansion, is then split into codes, and adds up one table width per code. The line
// setters also store the text, colour, position and scale in a shared ring of records that later
// requests overwrite.
u8 FONT_tex_font2[mFont_TEX2_BYTES];
u8 FONT_tex_font1[mFont_TEX2_BYTES];
u8 FONT_tex_marks[5][mFont_CELL_W * mFont_CELL_H / 2];
// Until the disc's tables are in, every character is 8 pixels wide.
u8 mFont_width_table[256] = {};
s8 mFont_offset_table[256];
// Runs during static initialisation, so widths can be used before mFont_ct. The fill is not
// repeated there, so widths loaded later survive another mFont_ct.
static const bool width_ready = [] {
    std::memset(mFont_width_table, 8, sizeof(mFont_width_table));
    return true;
}();

mFont_standin_line mFont_standin_lines[MFONT_STANDIN_LINES];
s32 mFont_standin_line_count = 0;

namespace {
f32 text_scale = 1.0f;
u8 text_colour[4] = {255, 255, 255, 255};

// Width of the code at text (size bytes); codes and tags draw nothing.
f32 code_width(const u8* text, s32 size) {
    // The first byte decides before the size is looked at, so a control code or tag of several
    // bytes is still zero wide.
    if (text[0] == mFont_CONTROL || text[0] == mFont_TAG) return 0.0f;
    if (size == 2) return mFont_CELL_W;  // a Korean pair is a full cell
    return mFont_width_table[text[0]];
}

void record_line(const u8* str, s32 count, s32 r, s32 g, s32 b, f32 x, f32 y, f32 scale) {
    // The counter holds the total of lines asked for and is reduced only for indexing, so a full
    // ring replaces its oldest record.
    mFont_standin_line& line = mFont_standin_lines[mFont_standin_line_count % MFONT_STANDIN_LINES];
    mFont_standin_line_count++;
    line = mFont_standin_line{};
    // Text past the record's buffer is dropped and null text leaves it zeroed, while line.count
    // keeps the length the caller gave.
    for (s32 i = 0; str != nullptr && i < count && i < static_cast<s32>(sizeof(line.text)); i++) line.text[i] = str[i];
    line.count = count;
    line.r = r;
    line.g = g;
    line.b = b;
    line.x = x;
    line.y = y;
    line.scale = scale;
}
}  // namespace

void mFont_ct(void) {
    (void)width_ready;
    text_scale = 1.0f;
    std::memset(text_colour, 255, sizeof(text_colour));
}

f32 mFont_GetCodeWidthF(s32 code, s32) {
    if (code < 0 || code > 255 || code == mFont_CONTROL || code == mFont_TAG) return 0.0f;
    return mFont_width_table[code];
}
s32 mFont_GetCodeWidth(s32 code, s32 flag) { return static_cast<s32>(mFont_GetCodeWidthF(code, flag)); }

static f32 string_width(const u8* text, s32 length, s32 ko_slot) {
    if (text == nullptr || length <= 0) return 0.0f;
    const u8* shown = text;
    // The expansion replaces both the length and the bytes measured, so the loop below must read
    // shown and not text.
    if (g_pc_ko_mode) length = pc_ko_expand(text, length, ko_slot, &shown);
    f32 w = 0.0f;
    for (s32 i = 0; i < length;) {
        // Steps by whole codes, because counting the trailing bytes of a longer code as characters
        // would add false width.
        const s32 size = mFont_CodeSize_get_n(shown + i, length - i);
        w += code_width(shown + i, size);
        i += size;
    }
    return w;
}

s32 mFont_GetStringWidth(const u8* text, s32 length, s32) { return static_cast<s32>(string_width(text, length, 1)); }
s32 mFont_GetStringWidth2(const u8* text, s32 length, s32) {
    // Table and cell widths are whole numbers, so the cast cuts the 0.75 off again: three codes of
    // width 8 give 24.75, then 24.
    return static_cast<s32>(string_width(text, length, 2) + 0.75f);
}

f32 mFont_GetCodeWidthWF(u16 code, s32 flag) {
    // Pictographs (256 and up) take a full cell.
    return code >= 256 ? static_cast<f32>(mFont_CELL_W) : mFont_GetCodeWidthF(code, flag);
}
s32 mFont_GetStringWidthW(const u16* text, s32 count, s32 flag) {
    f32 w = 0.0f;
    for (s32 i = 0; text != nullptr && i < count; i++) w += mFont_GetCodeWidthWF(text[i], flag);
    return static_cast<s32>(w);
}

f32 mFont_SetLineStrings(Game*, const u8* text, s32 count, u8 r, u8 g, u8 b, f32 x, f32 y, f32 sx, f32, u8, s32,
                         s32, s32) {
    record_line(text, count, r, g, b, x, y, sx);
    // The scale applies to the finished sum: ten codes of width 8 at sx 0.5 return 40.
    return string_width(text, count, 0) * sx;
}

void mFont_SetLineStrings_AndSpace(Game*, const u8* str, s32 count, s32 r, s32 g, s32 b, f32 x, f32 y, f32 scale_x,
                                   f32, s32) {
    record_line(str, count, r, g, b, x, y, scale_x);
}

f32 mFont_SetLineStringsW(Game*, const u16* text, s32 count, u8 r, u8 g, u8 b, f32 x, f32 y, f32 sx, f32, u8, s32,
                          s32, s32) {
    u8 bytes[32] = {};
    // The record keeps the low byte of each code, 0x0141 becoming 0x41, so the width returned
    // below is measured from the 16-bit text instead.
    for (s32 i = 0; text != nullptr && i < count && i < 32; i++) bytes[i] = static_cast<u8>(text[i]);
    record_line(bytes, count, r, g, b, x, y, sx);
    return mFont_GetStringWidthW(text, count, 0) * sx;
}

void mFont_SetMarkChar(Game*, s32, u8, u8, u8, u8, f32, f32, f32, f32, s32, s32) {}

void mFont_Main_start(Graph*) {}
void mFont_SetMode(Graph*, s32) {}
void mFont_SetMatrix(Graph*, s32) {}
void mFont_UnSetMatrix(Graph*, s32) {}

// The origin is the screen centre and y grows upward, so the top left corner is (-2560, 1920).
void mFont_CulcOrthoMatrix(TarnMtx* mtx) {
    // x -2560..2560, y -1920..1920, depth -800..800: the 320 x 240 text space
    // at 16 units a pixel.
    guOrtho(mtx, -2560.0f, 2560.0f, -1920.0f, 1920.0f, -800.0f, 800.0f, 1.0f);
}

void mMsg_Draw(Game_play*) {}

void mFont_KanjiLevel_debug(gfxprint* printer) {
    if (printer == nullptr) return;
    gfxprint_locate8x8(printer, 3, 4);
    gfxprint_printf(printer, "kanji : %d", mFont_kanji_level);
}
