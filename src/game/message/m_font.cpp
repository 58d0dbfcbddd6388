// Fonts: metrics, the text projection and the record of the lines asked for.
#include "m_font.h"
#include "m_font_pc_hooks.h"

#include <cstring>

#include "frame/game.h"
#include "frame/graph.h"
#include "services/gfxprint.h"
#include "services/m_debug.h"
#include "m_txt.h"
#include "pc_port_services.h"
#include "frame/play_neighbours.h"
#include "scenes/scene_neighbours.h"
#include "sdk/mtx.h"
#include "frame/m_gfx_buf.h"
#include "m_msg.h"
#include "m_msg_data.h"
#include "frame/m_play.h"
#include "pc_data_objects.h"
#include "pc_gx_screen.h"
#include "pc_port_menus.h"

// The textures and tables are program data the disc's relocation map fills,
// so each is registered as a writable data object.
alignas(32) u8 FONT_tex_font2[mFont_TEX2_BYTES];
PC_DATA_OBJECT(FONT_tex_font2);
alignas(32) u8 FONT_tex_font1[mFont_TEX2_BYTES];
PC_DATA_OBJECT(FONT_tex_font1);
alignas(32) u8 FONT_tex_marks[5][mFont_CELL_W * mFont_CELL_H / 2];
PC_DATA_OBJECT(FONT_tex_marks);
alignas(32) u8 mMsg_window_tex[mMsg_WINDOW_TEX_W * mMsg_WINDOW_TEX_H / 2];
PC_DATA_OBJECT(mMsg_window_tex);
// The image command word: the new console's layout (bit 18), I4, width - 1
// and height / 4 - 1.
constexpr u32 settimg_word(u32 width, u32 height) {
    return 0xFD000000u | 4u << 21 | 0u << 19 | 1u << 18 | (height / 4 - 1) << 10 | (width - 1);
}
constexpr u32 mFont_SETTIMG_WORD = settimg_word(384, 512);
// Until the disc's tables are in, every character is 8 pixels wide.
u8 mFont_width_table[256] = {};
PC_DATA_OBJECT(mFont_width_table);
s8 mFont_offset_table[256];
PC_DATA_OBJECT(mFont_offset_table);
static const bool width_ready = [] {
    std::memset(mFont_width_table, 8, sizeof(mFont_width_table));
    return true;
}();

mFont_recent_line mFont_recent_lines[MFONT_RECENT_LINES];
s32 mFont_recent_line_count = 0;

namespace {
f32 text_scale = 1.0f;
u8 text_colour[4] = {255, 255, 255, 255};

// Width of the code at text (size bytes); codes and tags draw nothing.
f32 code_width(const u8* text, s32 size) {
    if (text[0] == mFont_CONTROL || text[0] == mFont_TAG) return 0.0f;
    if (size == 2) return mFont_CELL_W;  // a Korean pair is a full cell
    return mFont_width_table[text[0]];
}

// The text render mode: intensity texels tinted by the primitive colour, as
// the debug printer draws.
void append_text_mode(THA_GA* buf) {
    gfx_buf_append(buf, 0xE7000000u, 0);
    gfx_buf_append(buf, 0xE3001001u, 0x0000C000u);
    gfx_buf_append(buf, 0xE3000A01u, 0);
    gfx_buf_append(buf, 0xE200001Cu, 0x00504240u);
    gfx_buf_append(buf, 0xFC11FE23u, 0xFFFFF3F9u);
}

// Where text goes while a menu draws (null: the graph's font list).
THA_GA* text_target = nullptr;

THA_GA* text_list(Graph* graph) { return text_target != nullptr ? text_target : gfx_buf_font(graph); }

// The font list of the game's graph when it can take commands, else null.
THA_GA* font_list(Game* game, f32 sx, f32 sy) {
    Graph* graph = game != nullptr ? game->graph : nullptr;
    THA_GA* buf = graph != nullptr ? text_list(graph) : nullptr;
    return buf != nullptr && buf->tha.start != nullptr && sx > 0.0f && sy > 0.0f ? buf : nullptr;
}

// Starts a run of rectangles: the mode, the colour and the image.
void begin_rects(THA_GA* buf, u8 r, u8 g, u8 b, u8 a, u32 image_word, const void* image) {
    append_text_mode(buf);
    gfx_buf_append(buf, 0xFA000000u, static_cast<u32>(r) << 24 | g << 16 | b << 8 | a);
    gfx_buf_append(buf, image_word, gfx_addr(image));
    gfx_buf_append(buf, 0xD2000000u | 1u << 10 | 1u << 8, 0);
}

// One texture rectangle: the 24 x 32 cell whose top-left texel is (s, t),
// at (x, y) of the 320 x 240 text space in quarter pixels, scaled. A
// rectangle's corners cannot be negative: the part of a cell left of or
// above the screen is cut off, its texels starting that far in.
void cell_rect(THA_GA* buf, u32 s, u32 t, f32 x, f32 y, f32 sx, f32 sy) {
    const f32 w = static_cast<f32>(mFont_CELL_W) * sx, h = static_cast<f32>(mFont_CELL_H) * sy;
    const f32 cut_x = x < 0.0f ? -x : 0.0f, cut_y = y < 0.0f ? -y : 0.0f;
    if (cut_x >= w || cut_y >= h) return;
    const u32 ulx = static_cast<u32>((x + cut_x) * 4.0f), uly = static_cast<u32>((y + cut_y) * 4.0f);
    const u32 lrx = static_cast<u32>((x + w) * 4.0f), lry = static_cast<u32>((y + h) * 4.0f);
    const u32 s0 = static_cast<u32>((static_cast<f32>(s) + cut_x / sx) * 32.0f);
    const u32 t0 = static_cast<u32>((static_cast<f32>(t) + cut_y / sy) * 32.0f);
    const u32 dsdx = static_cast<u32>(1024.0f / sx), dtdy = static_cast<u32>(1024.0f / sy);
    gfx_buf_append(buf, 0xE4000000u | (lrx & 0xFFF) << 12 | (lry & 0xFFF), (ulx & 0xFFF) << 12 | (uly & 0xFFF));
    gfx_buf_append(buf, 0xE1000000u, (s0 & 0xFFFF) << 16 | (t0 & 0xFFFF));
    gfx_buf_append(buf, 0xF1000000u, (dsdx & 0xFFFF) << 16 | (dtdy & 0xFFFF));
}

// The whole image (tw x th texels) stretched over the rectangle (x, y, w, h)
// of the 320 x 240 text space. Rectangle corners cannot be negative: a part
// left or above the screen is cut off, the image starting that far in.
void image_rect(THA_GA* buf, f32 x, f32 y, f32 w, f32 h, u32 tw, u32 th) {
    const f32 ds = static_cast<f32>(tw) / w, dt = static_cast<f32>(th) / h;
    const f32 cut_x = x < 0.0f ? -x : 0.0f, cut_y = y < 0.0f ? -y : 0.0f;
    if (cut_x >= w || cut_y >= h) return;
    const u32 ulx = static_cast<u32>((x + cut_x) * 4.0f), uly = static_cast<u32>((y + cut_y) * 4.0f);
    const u32 lrx = static_cast<u32>((x + w) * 4.0f), lry = static_cast<u32>((y + h) * 4.0f);
    const u32 s = static_cast<u32>(cut_x * ds * 32.0f), t = static_cast<u32>(cut_y * dt * 32.0f);
    const u32 dsdx = static_cast<u32>(1024.0f * ds), dtdy = static_cast<u32>(1024.0f * dt);
    gfx_buf_append(buf, 0xE4000000u | (lrx & 0xFFF) << 12 | (lry & 0xFFF), (ulx & 0xFFF) << 12 | (uly & 0xFFF));
    gfx_buf_append(buf, 0xE1000000u, (s & 0xFFFF) << 16 | (t & 0xFFFF));
    gfx_buf_append(buf, 0xF1000000u, (dsdx & 0xFFFF) << 16 | (dtdy & 0xFFFF));
}

// A window's frame over (x, y, w, h) of the text space, tinted by the
// window's colour (white until one is set).
void window_frame(Game* game, const u8 colour[4], f32 x, f32 y, f32 w, f32 h) {
    THA_GA* buf = font_list(game, 1.0f, 1.0f);
    if (buf == nullptr || w <= 0.0f || h <= 0.0f) return;
    const bool set = colour[3] != 0;
    begin_rects(buf, set ? colour[0] : 255, set ? colour[1] : 255, set ? colour[2] : 255, set ? colour[3] : 255,
                settimg_word(mMsg_WINDOW_TEX_W, mMsg_WINDOW_TEX_H), mMsg_window_tex);
    image_rect(buf, x, y, w, h, mMsg_WINDOW_TEX_W, mMsg_WINDOW_TEX_H);
}

// The rectangle of font cell (cell % 16, cell / 16) of FONT_tex_font2.
void font_cell_rect(THA_GA* buf, s32 cell, f32 x, f32 y, f32 sx, f32 sy) {
    cell_rect(buf, static_cast<u32>((cell % 16) * mFont_CELL_W), static_cast<u32>((cell / 16) * mFont_CELL_H), x, y, sx,
              sy);
}

// How far left of the pen a single-byte code's cell is drawn, in texels of
// the cell: the font's offset table, or the Korean module's own in Korean
// mode.
f32 code_offset(u8 code) {
    const s8 offset = g_pc_ko_mode ? static_cast<s8>(pc_ko_font_offset(code)) : mFont_offset_table[code];
    return static_cast<f32>(offset);
}

// Draws one character at the pen: a Korean pair (size 2) from the glyph
// cache's cell, a full cell with no offset; any other code from its own
// cell, moved by its offset. A pair without a glyph draws nothing.
void draw_char(THA_GA* buf, u8 code, s32 ko_glyph, s32 size, f32 at, f32 y, f32 sx, f32 sy) {
    if (size == 2) {
        if (ko_glyph >= 0) font_cell_rect(buf, pc_ko_glyph_slot(ko_glyph), at, y, sx, sy);
        return;
    }
    font_cell_rect(buf, code, at - code_offset(code) * sx, y, sx, sy);
}

// Draws count codes as one texture rectangle each into the font list
// (buffer 7) at (x, y) of the 320 x 240 text space, scaled, in the colour;
// codes and tags draw nothing, spaces only move on. Returns the width drawn.
f32 draw_codes(Game* game, const u8* text, s32 count, u8 r, u8 g, u8 b, u8 a, f32 x, f32 y, f32 sx, f32 sy,
               f32 spacing) {
    if (text == nullptr || count <= 0) return 0.0f;
    THA_GA* buf = font_list(game, sx, sy);
    if (buf != nullptr) begin_rects(buf, r, g, b, a, mFont_SETTIMG_WORD, FONT_tex_font2);
    f32 at = x;
    for (s32 i = 0; i < count;) {
        const s32 size = mFont_CodeSize_get_n(text + i, count - i);
        const f32 w = code_width(text + i, size) * sx;
        if (buf != nullptr && w > 0.0f && text[i] != mFont_SPACE) {
            const bool pair = size == 2 && g_pc_ko_mode;
            draw_char(buf, text[i], pair ? pc_ko_glyph_index(text + i) : -1, pair ? 2 : 1, at, y, sx, sy);
        }
        if (w > 0.0f) at += w + spacing;
        i += size;
    }
    return at - x;
}

// In Korean mode the two 16-bit units at text (count left) that hold a
// Korean pair, one byte each, are one character: 2, else 1.
s32 code_size_w(const u16* text, s32 count) {
    if (!g_pc_ko_mode || count < 2 || text[0] >= 256 || text[1] >= 256) return 1;
    const u8 bytes[2] = {static_cast<u8>(text[0]), static_cast<u8>(text[1])};
    return pc_ko_is_pair(bytes) ? 2 : 1;
}

// The width of the character of size units at text.
f32 char_width_w(const u16* text, s32 size, s32 flag) {
    return size == 2 ? static_cast<f32>(mFont_CELL_W) : mFont_GetCodeWidthWF(text[0], flag);
}

void record_line(const u8* str, s32 count, s32 r, s32 g, s32 b, s32 alpha, f32 x, f32 y, f32 scale) {
    mFont_recent_line& line = mFont_recent_lines[mFont_recent_line_count % MFONT_RECENT_LINES];
    mFont_recent_line_count++;
    line = mFont_recent_line{};
    for (s32 i = 0; str != nullptr && i < count && i < static_cast<s32>(sizeof(line.text)); i++) line.text[i] = str[i];
    line.count = count;
    line.r = r;
    line.g = g;
    line.b = b;
    line.alpha = alpha;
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
    if (g_pc_ko_mode) length = pc_ko_expand(text, length, ko_slot, &shown);
    f32 w = 0.0f;
    for (s32 i = 0; i < length;) {
        const s32 size = mFont_CodeSize_get_n(shown + i, length - i);
        w += code_width(shown + i, size);
        i += size;
    }
    return w;
}

s32 mFont_GetStringWidth(const u8* text, s32 length, s32) { return static_cast<s32>(string_width(text, length, 1)); }
s32 mFont_GetStringWidth2(const u8* text, s32 length, s32) {
    return static_cast<s32>(string_width(text, length, 2) + 0.75f);
}

f32 mFont_GetCodeWidthWF(u16 code, s32 flag) {
    // Pictographs (256 and up) take a full cell.
    return code >= 256 ? static_cast<f32>(mFont_CELL_W) : mFont_GetCodeWidthF(code, flag);
}
s32 mFont_GetStringWidthW(const u16* text, s32 count, s32 flag) {
    f32 w = 0.0f;
    for (s32 i = 0; text != nullptr && i < count;) {
        const s32 size = code_size_w(text + i, count - i);
        w += char_width_w(text + i, size, flag);
        i += size;
    }
    return static_cast<s32>(w);
}

f32 mFont_SetLineStrings(Game* game, const u8* text, s32 count, u8 r, u8 g, u8 b, f32 x, f32 y, f32 sx, f32 sy,
                         u8 alpha, s32, s32, s32) {
    record_line(text, count, r, g, b, alpha, x, y, sx);
    return draw_codes(game, text, count, r, g, b, alpha, x, y, sx, sy, 0.0f);
}

void mFont_SetLineStrings_AndSpace(Game* game, const u8* str, s32 count, s32 r, s32 g, s32 b, f32 x, f32 y,
                                   f32 scale_x, f32 scale_y, s32 alpha) {
    record_line(str, count, r, g, b, alpha, x, y, scale_x);
    const u8* shown = str;
    if (g_pc_ko_mode) count = pc_ko_expand(str, count, 0, &shown);
    draw_codes(game, shown, count, static_cast<u8>(r), static_cast<u8>(g), static_cast<u8>(b), static_cast<u8>(alpha),
               x, y, scale_x, scale_y, 1.0f * scale_x);
}

// 16-bit text: one unit a character, but for a Korean pair in Korean mode
// (two units of one byte each, drawn as its one glyph). Codes below 256
// draw their font cell; pictographs (256 and up) take a full cell of room.
f32 mFont_SetLineStringsW(Game* game, const u16* text, s32 count, u8 r, u8 g, u8 b, f32 x, f32 y, f32 sx, f32 sy,
                          u8 alpha, s32, s32, s32) {
    u8 bytes[32] = {};
    for (s32 i = 0; text != nullptr && i < count && i < 32; i++) bytes[i] = static_cast<u8>(text[i]);
    record_line(bytes, count, r, g, b, alpha, x, y, sx);
    if (text == nullptr || count <= 0) return 0.0f;
    THA_GA* buf = font_list(game, sx, sy);
    if (buf != nullptr) begin_rects(buf, r, g, b, alpha, mFont_SETTIMG_WORD, FONT_tex_font2);
    f32 at = x;
    for (s32 i = 0; i < count;) {
        const u16 code = text[i];
        const s32 size = code_size_w(text + i, count - i);
        const f32 w = char_width_w(text + i, size, 0) * sx;
        if (buf != nullptr && w > 0.0f && code < 256 && code != mFont_SPACE) {
            draw_char(buf, static_cast<u8>(code), size == 2 ? pc_ko_glyph_index_w(text + i) : -1, size, at, y, sx, sy);
        }
        at += w;
        i += size;
    }
    return at - x;
}

// One of the five marks (the text editor's cursor is mark 2), a 24 x 32 I4
// image of its own, drawn as one character cell.
void mFont_SetMarkChar(Game* game, s32 mark, u8 r, u8 g, u8 b, u8 alpha, f32 x, f32 y, f32 sx, f32 sy, s32, s32) {
    if (mark < 0 || mark >= 5) return;
    THA_GA* buf = font_list(game, sx, sy);
    if (buf == nullptr) return;
    begin_rects(buf, r, g, b, alpha, settimg_word(mFont_CELL_W, mFont_CELL_H), FONT_tex_marks[mark]);
    cell_rect(buf, 0, 0, x, y, sx, sy);
}

// Every line and mark sets the text render mode before its rectangles, so
// the frame's start adds nothing to the font list.
void mFont_Main_start(Graph*) {}

void mFont_SetTextList(THA_GA* list) { text_target = list; }

// The primitive colour alone over the rectangle, the texture unused; the
// pipe syncs keep it from bleeding into the texts around it.
void mFont_SetFlatRect(Game* game, u8 r, u8 g, u8 b, u8 alpha, f32 x, f32 y, f32 w, f32 h) {
    THA_GA* buf = font_list(game, 1.0f, 1.0f);
    if (buf == nullptr || !(w > 0.0f) || !(h > 0.0f)) return;
    const f32 cut_x = x < 0.0f ? -x : 0.0f, cut_y = y < 0.0f ? -y : 0.0f;
    if (cut_x >= w || cut_y >= h) return;
    const u32 ulx = static_cast<u32>((x + cut_x) * 4.0f), uly = static_cast<u32>((y + cut_y) * 4.0f);
    const u32 lrx = static_cast<u32>((x + w) * 4.0f), lry = static_cast<u32>((y + h) * 4.0f);
    gfx_buf_append(buf, 0xE7000000u, 0);
    gfx_buf_append(buf, 0xEF000C30u, 0x00504244u);
    gfx_buf_append(buf, 0xFCFFFFFFu, 0xFFFDF6FBu);
    gfx_buf_append(buf, 0xFA000000u, static_cast<u32>(r) << 24 | g << 16 | b << 8 | alpha);
    gfx_buf_append(buf, 0xE4000000u | (lrx & 0xFFF) << 12 | (lry & 0xFFF), (ulx & 0xFFF) << 12 | (uly & 0xFFF));
    gfx_buf_append(buf, 0xE1000000u, 0);
    gfx_buf_append(buf, 0xF1000000u, 1024u << 16 | 1024u);
    gfx_buf_append(buf, 0xE7000000u, 0);
}

namespace {
// List 1 is the 2-D overlay (font) list; any other the opaque scene list.
THA_GA* matrix_list(Graph* graph, s32 mode) {
    if (graph == nullptr) return nullptr;
    THA_GA* buf = mode == 1 ? text_list(graph) : gfx_buf_opaque(graph);
    return buf != nullptr && buf->tha.start != nullptr ? buf : nullptr;
}

// Matrix commands in the earlier console's list format: a 64-byte matrix
// (size field), the flags in the low byte (projection 4, load 2, the push
// bit stored inverted).
constexpr u32 MTX_SIZE_FIELD = (64u - 1u) / 8u << 19;
constexpr u32 MTX_LOAD_PROJECTION = 0xDA000000u | MTX_SIZE_FIELD | 0x07u;
constexpr u32 MTX_LOAD_PUSH_MODEL = 0xDA000000u | MTX_SIZE_FIELD | 0x02u;
constexpr u32 MTX_POP_MODEL = 0xD8000000u | MTX_SIZE_FIELD | 0x02u;

struct FontMatrices {
    TarnMtx projection;
    TarnMtx identity;
};
const FontMatrices& font_matrices() {
    static const FontMatrices m = [] {
        FontMatrices f{};
        mFont_CulcOrthoMatrix(&f.projection);
        guMtxIdent(&f.identity);
        return f;
    }();
    return m;
}
}  // namespace

void mFont_SetMode(Graph* graph, s32 mode) {
    if (THA_GA* buf = matrix_list(graph, mode)) append_text_mode(buf);
}

void mFont_SetMatrix(Graph* graph, s32 mode) {
    THA_GA* buf = matrix_list(graph, mode);
    if (buf == nullptr) return;
    const FontMatrices& m = font_matrices();
    gfx_buf_append(buf, MTX_LOAD_PROJECTION, gfx_addr(&m.projection));
    gfx_buf_append(buf, MTX_LOAD_PUSH_MODEL, gfx_addr(&m.identity));
}

void mFont_UnSetMatrix(Graph* graph, s32 mode) {
    if (THA_GA* buf = matrix_list(graph, mode)) gfx_buf_append(buf, MTX_POP_MODEL, 64);
}

void mFont_CulcOrthoMatrix(TarnMtx* mtx) {
    // x -2560..2560, y -1920..1920, depth -800..800: the 320 x 240 text space
    // at 16 units a pixel.
    guOrtho(mtx, -2560.0f, 2560.0f, -1920.0f, 1920.0f, -800.0f, 800.0f, 1.0f);
}

namespace {

// The window's page (lines broken at 0xCD) left-aligned in a 256-pixel box
// under its centre.
void draw_message(Game* game, const Msg_window* w) {
    const f32 left = w->centre_x - 128.0f, top = w->centre_y - 24.0f;
    window_frame(game, w->colour, left - 16.0f, top - 8.0f, 288.0f, 80.0f);
    s32 row = 0, start = 0;
    for (s32 i = 0; i <= w->typed; i++) {
        if (i < w->typed && w->page[i] != 0xCD) continue;
        if (i > start) {
            const u32 c = w->page_colour[start] > 0 && w->page_colour[start] <= mMsg_colour_count
                              ? mMsg_colour_table[w->page_colour[start] - 1]
                              : 0x282828FFu;
            mFont_SetLineStrings(game, w->page + start, i - start, static_cast<u8>(c >> 24), static_cast<u8>(c >> 16),
                                 static_cast<u8>(c >> 8), left, top + 16.0f * static_cast<f32>(row), w->char_scale,
                                 w->char_scale, 255, 0, 0, 0);
        }
        row++;
        start = i + 1;
    }
}

// The choices with a marker before the chosen row.
void draw_choices(Game* game, const Msg_window* w) {
    const mChoice& cw = w->choice;
    const f32 cx = cw.centre_x + cw.offset_x - 160.0f + 12.0f, cy = cw.centre_y + cw.offset_y - 120.0f;
    const f32 open = (cw.scale - mChoice_CLOSED_SCALE) / (1.0f - mChoice_CLOSED_SCALE);
    window_frame(game, w->colour, cx - 12.0f, cy - 4.0f, 24.0f + 96.0f * open, 16.0f * static_cast<f32>(cw.count) + 8.0f);
    for (s32 k = 0; k < cw.count; k++) {
        const f32 y = cy + 16.0f * static_cast<f32>(k);
        if (k == cw.selected) {
            const u8 marker = '>';
            mFont_SetLineStrings(game, &marker, 1, 200, 40, 40, cx - 10.0f, y, 1.0f, 1.0f, 255, 0, 0, 0);
        }
        mFont_SetLineStrings(game, cw.text[k], cw.len[k], 40, 40, 40, cx, y, cw.scale, cw.scale, 255, 0, 0, 0);
    }
}

// A placement marker in the font list: what is drawn after it takes that
// placement on screen (the upright layout moves the message window).
void place_marker(Game* game, s32 place) {
    if (THA_GA* buf = font_list(game, 1.0f, 1.0f)) gfx_buf_append(buf, 0, 0xAC5710u + static_cast<u32>(place));
}

}  // namespace

void mMsg_Draw(Game_play* play) {
    Msg_window* w = mMsg_Get_base_window_p();
    if (play == nullptr || !w->show) return;
    Game* game = &play->game;
    place_marker(game, PC_UI_PLACE_MESSAGE);
    draw_message(game, w);
    // Where the answers are offered as touch buttons, the game's own choice
    // window is not drawn under them.
    if (w->choice.shown && !pc_portrait_choice_buttons()) {
        place_marker(game, PC_UI_PLACE_CHOICE);
        draw_choices(game, w);
    }
    place_marker(game, PC_UI_PLACE_FULL);
}

void mFont_KanjiLevel_debug(gfxprint* printer) {
    if (printer == nullptr) return;
    gfxprint_locate8x8(printer, 3, 4);
    gfxprint_printf(printer, "kanji : %d", mFont_kanji_level);
}
