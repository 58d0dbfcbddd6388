// The design editor's window: the frame with the mode tabs, the canvas from
// the shown texture in the current palette, the fifteen colour swatches, the
// pixel grid, the tool window, the palette number, the markers of the tool
// row and the colours, the preview rectangle and the cursor pictures. Every
// picture is a model or texture of the disc; the program only places them,
// colours them and binds their textures.
#include "m_design_ovl.h"
#include "m_submenu_draw.h"

#include "frame/data_objects.h"
#include "frame/game.h"
#include "frame/graph.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/sys_matrix.h"
#include "pc_data_objects.h"

// Tool icons: 16 x 16 of 8-bit intensity and alpha; palette digits: 16 x 16
// of 4-bit intensity.
#define DES_TOOL_TEX_BYTES 256
// 16 x 16 pixels of 4 bits come to 128 bytes, half the size of a tool icon.
#define DES_DIGIT_TEX_BYTES 128
// The console's texture hardware reads from 32-byte boundaries, hence the alignment. The last line
// has no semicolon, so each use supplies it.
#define DES_TEX(name, bytes)  \
    alignas(32) u8 name[bytes]; \
    PC_DATA_OBJECT(name)

// The draw modes of the tool window and the palette number, in the disc's
// earlier command form (the boot widens them).
alignas(16) u8 des_win_before[32];
PC_DATA_OBJECT(des_win_before);
alignas(16) u8 des_win_suuji_before[40];
PC_DATA_OBJECT(des_win_suuji_before);

// Frame and canvas.
mSM_MODEL_OBJECT(des_win_before_model);
mSM_MODEL_OBJECT(des_win_area1_model);
mSM_MODEL_OBJECT(des_win_area2_model);
mSM_MODEL_OBJECT(des_win_area3_model);
mSM_MODEL_OBJECT(des_win_area4_model);
mSM_MODEL_OBJECT(des_win_before_model_2);
mSM_MODEL_OBJECT(des_win_waku_model);
mSM_MODEL_OBJECT(des_win_toubai_model);
mSM_MODEL_OBJECT(des_win_main_model);
mSM_MODEL_OBJECT(des_win_color_before_model);
mSM_MODEL_OBJECT(des_win_color_model);
mSM_MODEL_OBJECT(des_win_waku2_model);
mSM_MODEL_OBJECT(des_win_grid_model);
mSM_MODEL_OBJECT(des_win_grid2_model);
// The tool window.
mSM_MODEL_OBJECT(des_tool_pen_all_model);
mSM_MODEL_OBJECT(des_tool_nuri_all_model);
mSM_MODEL_OBJECT(des_tool_waku_all_model);
mSM_MODEL_OBJECT(des_tool_mark_all_model);
mSM_MODEL_OBJECT(des_tool_kao_all_model);
mSM_MODEL_OBJECT(des_tool_pen1T_model);
mSM_MODEL_OBJECT(des_tool_nuriT_model);
mSM_MODEL_OBJECT(des_tool_waku1T_model);
mSM_MODEL_OBJECT(des_tool_mark1T_model);
mSM_MODEL_OBJECT(des_tool_undoT_model);
DES_TEX(des_tool_pen1_tex_rgb_ia8, DES_TOOL_TEX_BYTES);
DES_TEX(des_tool_pen2_tex_rgb_ia8, DES_TOOL_TEX_BYTES);
DES_TEX(des_tool_pen3_tex_rgb_ia8, DES_TOOL_TEX_BYTES);
DES_TEX(des_tool_nuri1_tex_rgb_ia8, DES_TOOL_TEX_BYTES);
DES_TEX(des_tool_nuri2_tex_rgb_ia8, DES_TOOL_TEX_BYTES);
DES_TEX(des_tool_nuri3_tex_rgb_ia8, DES_TOOL_TEX_BYTES);
DES_TEX(des_tool_nuri4_tex_rgb_ia8, DES_TOOL_TEX_BYTES);
DES_TEX(des_tool_nuri5_tex_rgb_ia8, DES_TOOL_TEX_BYTES);
DES_TEX(des_tool_nuri6_tex_rgb_ia8, DES_TOOL_TEX_BYTES);
DES_TEX(des_tool_waku1_tex_rgb_ia8, DES_TOOL_TEX_BYTES);
DES_TEX(des_tool_waku2_tex_rgb_ia8, DES_TOOL_TEX_BYTES);
DES_TEX(des_tool_waku3_tex_rgb_ia8, DES_TOOL_TEX_BYTES);
DES_TEX(des_tool_waku4_tex_rgb_ia8, DES_TOOL_TEX_BYTES);
DES_TEX(des_tool_waku5_tex_rgb_ia8, DES_TOOL_TEX_BYTES);
DES_TEX(des_tool_mark1_tex_rgb_ia8, DES_TOOL_TEX_BYTES);
DES_TEX(des_tool_mark2_tex_rgb_ia8, DES_TOOL_TEX_BYTES);
DES_TEX(des_tool_mark3_tex_rgb_ia8, DES_TOOL_TEX_BYTES);
DES_TEX(des_tool_mark4_tex_rgb_ia8, DES_TOOL_TEX_BYTES);
DES_TEX(des_tool_kao1_tex, DES_TOOL_TEX_BYTES);
DES_TEX(des_tool_kao2_tex, DES_TOOL_TEX_BYTES);
DES_TEX(des_tool_kao3_tex, DES_TOOL_TEX_BYTES);
DES_TEX(des_tool_kao4_tex, DES_TOOL_TEX_BYTES);
DES_TEX(des_tool_kao5_tex, DES_TOOL_TEX_BYTES);
// The palette number.
mSM_MODEL_OBJECT(des_win_shikiri_model);
mSM_MODEL_OBJECT(des_win_suuji1_model);
mSM_MODEL_OBJECT(des_win_suuji2_model);
mSM_MODEL_OBJECT(des_win_suuji3_model);
mSM_MODEL_OBJECT(des_win_suuji4_model);
DES_TEX(des_win_suuji0_tex_rgb_i4, DES_DIGIT_TEX_BYTES);
DES_TEX(des_win_suuji1_tex_rgb_i4, DES_DIGIT_TEX_BYTES);
DES_TEX(des_win_suuji2_tex_rgb_i4, DES_DIGIT_TEX_BYTES);
DES_TEX(des_win_suuji3_tex_rgb_i4, DES_DIGIT_TEX_BYTES);
DES_TEX(des_win_suuji4_tex_rgb_i4, DES_DIGIT_TEX_BYTES);
DES_TEX(des_win_suuji5_tex_rgb_i4, DES_DIGIT_TEX_BYTES);
DES_TEX(des_win_suuji6_tex_rgb_i4, DES_DIGIT_TEX_BYTES);
DES_TEX(des_win_suuji7_tex_rgb_i4, DES_DIGIT_TEX_BYTES);
DES_TEX(des_win_suuji8_tex_rgb_i4, DES_DIGIT_TEX_BYTES);
DES_TEX(des_win_suuji9_tex_rgb_i4, DES_DIGIT_TEX_BYTES);
// Markers, preview and cursors.
mSM_MODEL_OBJECT(des_win_marking_model);
mSM_MODEL_OBJECT(des_win_marking2T_model);
mSM_MODEL_OBJECT(des_sen_waku_model);
mSM_MODEL_OBJECT(des_cursor_penT_model);
mSM_MODEL_OBJECT(des_cursor_nuriT_model);
mSM_MODEL_OBJECT(des_cursor_waku1T_model);
mSM_MODEL_OBJECT(des_cursor_waku2T_model);
mSM_MODEL_OBJECT(des_cursor_wakuT_model);
mSM_MODEL_OBJECT(des_cursor_mark1_model);
mSM_MODEL_OBJECT(des_cursor_mark2_model);
mSM_MODEL_OBJECT(des_cursor_mark3_model);
mSM_MODEL_OBJECT(des_cursor_mark4_model);
mSM_MODEL_OBJECT(des_cursor_undo_model);
mSM_MODEL_OBJECT(des_cursor_spT_model);
mSM_MODEL_OBJECT(des_cursor_kao1T_model);
mSM_MODEL_OBJECT(des_cursor_kao2T_model);
mSM_MODEL_OBJECT(des_cursor_kao3T_model);
mSM_MODEL_OBJECT(des_cursor_kao4_model);
mSM_MODEL_OBJECT(des_cursor_kao5_model);

namespace {

// First words of display-list commands. gfx_buf_append takes one of these and the command's second
// word, which is a colour, an address or a mode value.
constexpr u32 G_MTX_MODEL_LOAD = 0xDA380003u;
constexpr u32 G_PRIMCOLOR = 0xFA000000u;
constexpr u32 G_ENVCOLOR = 0xFB000000u;
constexpr u32 G_CALL = 0xDE000000u;
constexpr u32 G_SEGMENT = 0xDB060000u;
// The texture filter of the other mode: point or bilinear sampling.
constexpr u32 G_TEXTURE_FILTER = 0xE3001201u;
constexpr u32 G_TF_POINT = 0x0000u, G_TF_BILERP = 0x2000u;
// A 32 x 32 picture of 4-bit colour indexes already in the console's tiled
// layout, on tile 0, and its 16-colour palette (RGB5A3, host order).
constexpr u32 G_SETTIMG_CI4_32 = 0xFD000000u | 2u << 21 | 1u << 18 | 7u << 10 | 31u;
constexpr u32 G_SETTILE_NATIVE = 0xD2000000u;
constexpr u32 G_LOADTLUT_16 = 0xF0800000u | 16u;

// The tool rows' textures: pens, fills, frames, marks. The menus' models
// reach their own vertices through segment 10, so the frames' texture takes
// segment 12 instead.
constexpr u32 FRAME_TEX_SEGMENT = 12;

// Red goes to the top byte and alpha to the lowest, so (40, 235, 160, 180) packs to 0x28EBA0B4.
// Components are not masked, and a value above 255 would spill into its neighbour.
u32 rgba(u32 r, u32 g, u32 b, u32 a) { return (r << 24) | (g << 16) | (b << 8) | a; }

// Appends commands to one display list with positions relative to the window. It holds no drawing
// state of its own: matrix, colours and segments stay as last set in the list, so the frame
// functions below depend on what was drawn before them. It is filled by position in
// mDE_set_frame_dl, so the order of the fields matters.
struct Pen {
    Graph* graph;
    THA_GA* list;
    f32 x, y;  // the window's origin

    // The window's matrix moved to (dx, dy) of the window, turned by `angle`
    // and scaled by (sx, sy) there.
    void at(f32 dx, f32 dy, s16 angle = 0, f32 sx = 1.0f, f32 sy = 1.0f) {
        // The push and the pull bracket the work, so the caller's matrix is unchanged and only the
        // copy made for the list carries the move.
        Matrix_push();
        Matrix_scale(16.0f, 16.0f, 1.0f, 0);
        Matrix_translate(x + dx, y + dy, 140.0f, 1);
        if (angle != 0) Matrix_RotateZ(angle, 1);
        if (sx != 1.0f || sy != 1.0f) Matrix_scale(sx, sy, 1.0f, 1);
        TarnMtx* mtx = _Matrix_to_Mtx_new(graph);
        Matrix_pull();
        // Without a new matrix no load is appended, and the models that follow are drawn with the
        // matrix loaded before.
        if (mtx != nullptr) gfx_buf_append(list, G_MTX_MODEL_LOAD, gfx_addr(mtx));
    }
    void model(const Gfx* m) { mSM_draw_model_list(list, m); }
    void call(const void* raw) { gfx_buf_append(list, G_CALL, gfx_addr(raw)); }
    void prim(u32 r, u32 g, u32 b, u32 a) { gfx_buf_append(list, G_PRIMCOLOR, rgba(r, g, b, a)); }
    void env(u32 r, u32 g, u32 b, u32 a) { gfx_buf_append(list, G_ENVCOLOR, rgba(r, g, b, a)); }
    // The segment number is stored as a byte offset into a table of 4-byte entries: segment 8
    // gives 0xDB060020.
    void segment(u32 seg, const void* p) { gfx_buf_append(list, G_SEGMENT | (seg * 4), gfx_addr(p)); }
};

// The order of this table and the four after it is the meaning of the settings: pen_size,
// paint_kind, frame_kind and mark_kind index them directly. Their lengths match the counts
// mDE_tool_columns returns.
u8* const pen_tex[3] = {des_tool_pen1_tex_rgb_ia8, des_tool_pen2_tex_rgb_ia8, des_tool_pen3_tex_rgb_ia8};
u8* const nuri_tex[6] = {des_tool_nuri1_tex_rgb_ia8, des_tool_nuri2_tex_rgb_ia8, des_tool_nuri3_tex_rgb_ia8,
                         des_tool_nuri4_tex_rgb_ia8, des_tool_nuri5_tex_rgb_ia8, des_tool_nuri6_tex_rgb_ia8};
u8* const waku_tex[5] = {des_tool_waku1_tex_rgb_ia8, des_tool_waku2_tex_rgb_ia8, des_tool_waku3_tex_rgb_ia8,
                         des_tool_waku4_tex_rgb_ia8, des_tool_waku5_tex_rgb_ia8};
u8* const mark_tex[4] = {des_tool_mark1_tex_rgb_ia8, des_tool_mark2_tex_rgb_ia8, des_tool_mark3_tex_rgb_ia8,
                         des_tool_mark4_tex_rgb_ia8};
u8* const kao_tex[5] = {des_tool_kao1_tex, des_tool_kao2_tex, des_tool_kao3_tex, des_tool_kao4_tex,
                        des_tool_kao5_tex};
u8* const digit_tex[10] = {des_win_suuji0_tex_rgb_i4, des_win_suuji1_tex_rgb_i4, des_win_suuji2_tex_rgb_i4,
                           des_win_suuji3_tex_rgb_i4, des_win_suuji4_tex_rgb_i4, des_win_suuji5_tex_rgb_i4,
                           des_win_suuji6_tex_rgb_i4, des_win_suuji7_tex_rgb_i4, des_win_suuji8_tex_rgb_i4,
                           des_win_suuji9_tex_rgb_i4};

// N comes from the table itself, so the range check follows when a table grows. An index past the
// end draws entry 0 instead of reading outside the table.
template <size_t N>
u8* pick(u8* const (&table)[N], u32 i) {
    return table[i < N ? i : 0];
}

// Draws from back to front: tabs, canvas, swatches, then the grid. It ends with the matrix back at
// the window's origin, which frame_tool and the start of frame_suuji rely on because they load
// none themselves.
void frame_main(Pen& p, const Design_Overlay* de) {
    p.at(0.0f, 0.0f);
    p.model(des_win_before_model);
    // Listed by mode number, not by model number: mode 2, the grid, uses area4 and mode 3, the
    // tool window, uses area3.
    const Gfx* tabs[4] = {des_win_area1_model, des_win_area2_model, des_win_area4_model, des_win_area3_model};
    for (s32 m = 0; m < 4; m++) {
        if (m == de->mode) {
            p.prim(40, 235, 160, 180);
        } else {
            p.prim(90, 70, 40, 180);
        }
        p.model(tabs[m]);
    }
    p.model(des_win_before_model_2);
    p.model(des_win_waku_model);
    // Point sampling keeps the canvas pixels as hard squares when they are enlarged. Bilinear
    // sampling is restored right after the canvas so that the later pictures are smoothed again.
    gfx_buf_append(p.list, G_TEXTURE_FILTER, G_TF_POINT);
    // The palette and the picture are bound by address, not copied here, so both must stay valid
    // until the list has been run. de->texture is the shown canvas; the tools paint on
    // work_texture.
    gfx_buf_append(p.list, G_LOADTLUT_16, gfx_addr(de->palette_p));
    gfx_buf_append(p.list, G_SETTIMG_CI4_32, gfx_addr(de->texture));
    gfx_buf_append(p.list, G_SETTILE_NATIVE, 0);
    p.model(des_win_toubai_model);
    p.model(des_win_main_model);
    gfx_buf_append(p.list, G_TEXTURE_FILTER, G_TF_BILERP);
    p.model(des_win_color_before_model);
    // Colour 0 has no swatch. The swatches lie 10 units apart going down: colour 1 at 0, colour 15
    // at -140.
    for (s32 i = 1; i < 16; i++) {
        p.at(0.0f, -10.0f * static_cast<f32>(i - 1));
        p.prim(de->rgb[i][0], de->rgb[i][1], de->rgb[i][2], 255);
        p.model(des_win_color_model);
    }
    // The last swatch left the matrix 140 units down, so the origin is loaded again before the
    // border and the grid.
    p.at(0.0f, 0.0f);
    p.model(des_win_waku2_model);
    if (de->grid_on) {
        p.model(des_win_grid_model);
        p.model(des_win_grid2_model);
    }
}

// Draws one picture row for each tool. In tool mode the rows are shown whole; in the other modes
// each row shrinks to the picture of its current setting.
void frame_tool(Pen& p, const Design_Overlay* de) {
    p.call(des_win_before);
    if (de->mode == mDE_MODE_TOOL) {
        // The whole-row models get the first texture of their row, whatever the current setting
        // is.
        p.segment(8, pen_tex[0]);
        p.segment(9, nuri_tex[0]);
        p.segment(FRAME_TEX_SEGMENT, waku_tex[0]);
        p.segment(11, de->mask_mode ? kao_tex[0] : mark_tex[0]);
        p.model(des_tool_pen_all_model);
        p.model(des_tool_nuri_all_model);
        p.model(des_tool_waku_all_model);
        p.model(de->mask_mode ? des_tool_kao_all_model : des_tool_mark_all_model);
    } else {
        // pick guards the settings, since they index the tables directly: a pen_size of 2 binds
        // the third pen, and a value of 3 would fall back to the first.
        p.segment(8, pick(pen_tex, de->pen_size));
        p.segment(9, pick(nuri_tex, de->paint_kind));
        p.segment(FRAME_TEX_SEGMENT, pick(waku_tex, de->frame_kind));
        // mark_kind counts through different tables in the two cases, up to 4 for the face stamps
        // and up to 3 for the marks.
        p.segment(11, de->mask_mode ? pick(kao_tex, de->mark_kind) : pick(mark_tex, de->mark_kind));
        p.model(des_tool_pen1T_model);
        p.model(des_tool_nuriT_model);
        p.model(des_tool_waku1T_model);
        p.model(des_tool_mark1T_model);
    }
    p.model(des_tool_undoT_model);
}

// Draws the palette number as one or two digits, with the surrounding pieces in red while the
// palette mode is active.
void frame_suuji(Pen& p, const Design_Overlay* de) {
    u8 digits[2];
    // The digits come back as characters, so '0' is taken off again below to index digit_tex.
    const s32 count = mDE_palette_digits(de, digits);
    if (de->mode == mDE_MODE_PALLET) {
        p.prim(215, 30, 30, 255);
    } else {
        p.prim(255, 245, 215, 180);
    }
    p.model(des_win_shikiri_model);
    p.call(des_win_suuji_before);
    p.model(des_win_suuji3_model);
    p.model(des_win_suuji4_model);
    if (count == 2) {
        // Both digits share segment 8, so each texture must be bound right before its own model.
        p.segment(8, digit_tex[digits[0] - '0']);
        p.model(des_win_suuji1_model);
        p.segment(8, digit_tex[digits[1] - '0']);
        p.model(des_win_suuji2_model);
    } else {
        // A single digit uses the model of the second digit, moved 2 units left. The matrix stays
        // moved afterwards, which does no harm because frame_mark loads its own first.
        p.at(-2.0f, 0.0f);
        p.segment(8, digit_tex[digits[0] - '0']);
        p.model(des_win_suuji2_model);
    }
}

// Marks the current tool row and colour. The marker of the active mode gets the stronger colour,
// and the palette mode adds a second marker for the place its cursor stands on.
void frame_mark(Pen& p, const Design_Overlay* de) {
    // frame_suuji switched to the draw mode of the digits, so the tool window's mode has to be set
    // again here.
    p.call(des_win_before);
    const bool tool_mode = de->mode == mDE_MODE_TOOL;
    // Rows are 24 units apart: row 0 lies at 16 and row 4 at -80. Columns have the same spacing in
    // tool mode, so column 2 lies at -64. Outside tool mode only one picture per row is shown, and
    // the marker stays at -112.
    const f32 row_y = 16.0f - 24.0f * static_cast<f32>(de->tool_row);
    p.at(tool_mode ? 24.0f * static_cast<f32>(de->tool_col) - 112.0f : -112.0f, row_y);
    if (tool_mode) {
        p.prim(185, 50, 50, 255);
    } else {
        p.prim(215, 195, 195, 255);
    }
    p.model(des_win_marking_model);
    const bool pallet = de->mode == mDE_MODE_PALLET;
    // Follows the 10-unit spacing of the swatches: colour 1 gives 53 and colour 15 gives -87.
    p.at(110.0f, 63.0f - 10.0f * static_cast<f32>(de->color));
    if (pallet) {
        p.prim(235, 235, 235, 255);
    } else {
        p.prim(205, 185, 185, 255);
    }
    p.env(105, 85, 115, 255);
    p.model(des_win_marking2T_model);
    if (!pallet) return;
    // Position 0 is the palette number above the swatches, which takes the tool-row marker at a
    // height of its own.
    if (de->palette_cursor != 0) {
        p.at(110.0f, 63.0f - 10.0f * static_cast<f32>(de->palette_cursor));
        p.prim(255, 80, 80, 255);
        p.env(30, 30, 30, 255);
        p.model(des_win_marking2T_model);
    } else {
        p.at(110.0f, 71.0f);
        p.prim(185, 50, 50, 255);
        p.model(des_win_marking_model);
    }
}

// The angle a quadrant turns a corner picture by and the offset (ox, oy)
// it moves it by, with s the side it leans to.
struct Turn {
    // A full turn is 0x10000, so 0x4000 is a quarter turn. The callers subtract ox and oy from the
    // position.
    s16 angle;
    f32 ox, oy;
};
// The two corner pictures pass opposite signs for s, so they shift opposite ways. In quadrant 3
// the moving corner (s = 1) goes 1 right and 1 down, the first corner (s = -1) goes 1 left and 1
// up.
Turn quadrant_turn(u8 quadrant, f32 s) {
    switch (quadrant & 3) {
        case 1: return {0x4000, 0.0f, s};
        // 0xC000 does not fit a signed 16-bit value, so the braces need the cast. It becomes
        // -0x4000, a quarter turn the other way.
        case 2: return {static_cast<s16>(0xC000), -s, 0.0f};
        case 3: return {static_cast<s16>(0x8000), -s, s};
        default: return {0, 0.0f, 0.0f};
    }
}

// Indexed by cursor_kind and parallel to the offsets in mDE_cursor_picture, so both tables must
// change together. Marks start at entry 3 and face stamps at entry 10, the bases mark_move adds
// to.
const Gfx* const cursor_models[15] = {
    des_cursor_penT_model,  des_cursor_nuriT_model, des_cursor_waku1T_model, des_cursor_mark1_model,
    des_cursor_mark2_model, des_cursor_mark3_model, des_cursor_mark4_model,  des_cursor_undo_model,
    des_cursor_spT_model,   des_cursor_wakuT_model, des_cursor_kao1T_model,  des_cursor_kao2T_model,
    des_cursor_kao3T_model, des_cursor_kao4_model,  des_cursor_kao5_model,
};

// Draws the preview rectangle, then the first corner of a started frame, then the cursor on top of
// both.
void frame_cursor(Pen& p, const Design_Overlay* de) {
    s32 cx = 0, cy = 0;
    const s32 kind = mDE_cursor_picture(de, &cx, &cy);
    // A started frame can outlive a change of mode, so this return also hides its corners and
    // preview outside the main mode.
    if (kind < 0) return;
    if (de->preview_on && de->cursor_kind != mDE_CURSOR_LINE) {
        // preview_x and preview_y are already in window units and only need the canvas offset,
        // while the width and height are in pixels of 5 units each.
        const f32 left = static_cast<f32>(de->preview_x) - 82.0f, top = static_cast<f32>(de->preview_y) + 79.0f;
        const f32 w = 5.0f * static_cast<f32>(de->preview_w), h = 5.0f * static_cast<f32>(de->preview_h);
        const f32 bottom = top - h, right = left + w;
        p.prim(90, 90, 90, 255);
        // One model is stretched into four edges 2 units thick. The top edge is 2 units longer
        // than the bottom one to cover the end of the right edge.
        p.at(left, bottom, 0, w, 2.0f);
        p.model(des_sen_waku_model);
        p.at(left, top, 0, w + 2.0f, 2.0f);
        p.model(des_sen_waku_model);
        p.at(left, bottom, 0, 2.0f, h);
        p.model(des_sen_waku_model);
        p.at(right, bottom, 0, 2.0f, h);
        p.model(des_sen_waku_model);
    }
    // The line tool has no area to span, so it keeps a plain marker on its first point and the
    // normal cursor picture. The other shapes show two corner pictures turned to face each other.
    const bool spanning = de->shape_started && de->cursor_kind != mDE_CURSOR_LINE;
    if (de->shape_started) {
        if (spanning) {
            const Turn t = quadrant_turn(de->quadrant, -1.0f);
            p.at(de->start_scr_x - 78.0f - t.ox, de->start_scr_y + 77.0f - t.oy, t.angle);
            p.model(des_cursor_waku1T_model);
        } else {
            p.at(de->start_scr_x - 78.0f, de->start_scr_y + 85.0f);
            p.model(des_cursor_wakuT_model);
        }
    }
    if (spanning) {
        const Turn t = quadrant_turn(de->quadrant, 1.0f);
        p.at(de->cursor_scr_x - 79.0f - t.ox, de->cursor_scr_y + 78.0f - t.oy, t.angle);
        p.model(des_cursor_waku2T_model);
    } else {
        p.at(static_cast<f32>(cx), static_cast<f32>(cy));
        p.model(cursor_models[kind]);
    }
}

}  // namespace

// Returns the picture's index and its place in the window, or -1 outside the main mode. In that
// case x and y are not written, so callers must give them values first.
s32 mDE_cursor_picture(const Design_Overlay* de, s32* x, s32* y) {
    if (de->mode != mDE_MODE_MAIN) return -1;
    static const s8 offsets[15][2] = {{8, 13},  {1, 11},  {-3, 2}, {-1, 8}, {-1, 8}, {-1, 8}, {-1, 8}, {-1, 8},
                                      {8, 13},  {-3, 10}, {0, 5},  {0, 5},  {2, 7},  {-1, 5}, {-1, 5}};
    // An unknown kind falls back to the pen, which keeps both the offset lookup here and the model
    // lookup in frame_cursor inside their tables.
    const s32 kind = de->cursor_kind < 15 ? de->cursor_kind : 0;
    *x = static_cast<s32>(de->cursor_scr_x) - 75 + offsets[kind][0];
    *y = static_cast<s32>(de->cursor_scr_y) + 75 + offsets[kind][1];
    return kind;
}

// Writes characters, not numbers, and returns how many. Palettes are shown from 1: palette_no 8
// gives "9", 9 gives "10" and 15 gives "16". With one digit, digits[1] is left untouched.
s32 mDE_palette_digits(const Design_Overlay* de, u8 digits[2]) {
    const s32 n = (de->palette_no & 15) + 1;
    if (n >= 10) {
        digits[0] = '1';
        digits[1] = static_cast<u8>('0' + n % 10);
        return 2;
    }
    digits[0] = static_cast<u8>('0' + n);
    return 1;
}

// The order decides both what covers what and which matrix and draw mode each part inherits:
// frame_tool needs the matrix frame_main ends with, and the cursor has to come last to lie on top.
void mDE_set_frame_dl(Graph* graph, const Design_Overlay* de, f32 x, f32 y) {
    Pen p{graph, gfx_buf_overlay(graph), x, y};
    frame_main(p, de);
    frame_tool(p, de);
    frame_suuji(p, de);
    frame_mark(p, de);
    frame_cursor(p, de);
}

// The menu's return_draw_proc runs first, even when there is no record. The editor itself is drawn
// only while design_ovl is set, which the destructor undoes.
void mDE_design_ovl_draw(Submenu* submenu, Game_play* play) {
    Menu_info* info = &submenu->overlay->menu_info[mSM_OVL_DESIGN];
    info->return_draw_proc(submenu, play);
    const Design_Overlay* de = submenu->overlay->design_ovl;
    if (de == nullptr || play == nullptr) return;
    mDE_set_frame_dl(play->game.graph, de, info->position[0], info->position[1]);
}
