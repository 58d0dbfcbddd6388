// The drawing procs every menu program shares: the orthographic menu view,
// the 3-D model view inside a menu, the text matrix, item icons with their
// present and quest-box frames and marks, letter icons and design images.
#include "m_submenu.h"
#include "m_submenu_draw.h"
#include "m_submenu_items.h"
#include "submenu_neighbours.h"

#include "frame/graph.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "frame/play_neighbours.h"
#include "graphics/m_disc_store.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "field/m_field_conv.h"
#include "message/m_font.h"
#include "pc_data_objects.h"
#include "sdk/mtx.h"
#include "services/m_view.h"

#include <cmath>

#define G_PIPESYNC 0xE7000000u
// The low byte of this word is left free for the level-of-detail fraction, which callers OR in, as
// in G_PRIMCOLOR | 255.
#define G_PRIMCOLOR 0xFA000000u
#define G_ENVCOLOR 0xFB000000u
#define G_MTX_MODEL_LOAD 0xDA380003u
// The two projection words differ in their low byte: 07 replaces the projection matrix, 05
// multiplies onto the one already loaded.
#define G_MTX_PROJ_LOAD 0xDA380007u
#define G_MTX_PROJ_MUL 0xDA380005u
#define G_VIEWPORT 0xDC080008u

// Red goes into the top byte and alpha into the lowest. Nothing is masked, so each part must be 0
// to 255 or it spills into its neighbour.
static u32 rgba(u32 r, u32 g, u32 b, u32 a) { return (r << 24) | (g << 16) | (b << 8) | a; }

static THA_GA* menu_list(Graph* graph) { return gfx_buf_overlay(graph); }

// Appends commands written by a builder into a scratch block.
static void append_built(THA_GA* list, const Gfx* first, const Gfx* end) {
    // end is the pointer the builder returned, one past its last command, so only what it really
    // wrote is copied. The first word is cut to 32 bits; the second keeps its width because it may
    // hold an address.
    for (const Gfx* g = first; g < end; g++) gfx_buf_append(list, (u32)g->w0, g->w1);
}

// ---- views ----
void mSM_setup_view(Submenu* submenu, Graph* graph, s32 new_matrix) {
    Submenu_Overlay* ovl = submenu->overlay;
    THA_GA* list = menu_list(graph);
    // Ask for a new matrix first; later calls with 0 reuse the one kept in the overlay. It lies in
    // the graph's own buffer, so the kept pointer is good only as long as that buffer's contents
    // are.
    if (new_matrix) {
        TarnMtx* mtx = static_cast<TarnMtx*>(THA_allocAlign(&graph->polygon_opaque_thaga.tha, sizeof(TarnMtx), -16));
        if (mtx == nullptr) return;
        mFont_CulcOrthoMatrix(mtx);
        ovl->ortho_mtx = mtx;
    } else {
        // Without an earlier matrix there is nothing to go back to, and no command is written.
        if (ovl->ortho_mtx == nullptr) return;
        // The reuse path also puts back the full-screen scissor and viewport, which undoes the
        // smaller viewport set by mSM_change_view. The sync lets earlier drawing finish first.
        gfx_buf_append(list, G_PIPESYNC, 0);
        Game_play* play = mSM_play();
        if (play != nullptr) {
            const View_rect& s = play->view.screen;
            // The view's own scissor words: its full screen is the whole
            // frame, as the play scene sets it.
            Gfx scissor[2];
            append_built(list, scissor, setScissorX(scissor, s.l, s.top, s.r, s.bottom));
            gfx_buf_append(list, G_VIEWPORT, gfx_addr(&play->view.viewport));
        }
    }
    // A load, not a multiply, so the perspective and look-at matrices of a model view are dropped.
    gfx_buf_append(list, G_MTX_PROJ_LOAD, gfx_addr(ovl->ortho_mtx));
}

mSM_view_eye mSM_change_view_eye(s16 angle, f32 distance, f32 height_ofs) {
    // Angles are 16-bit turns, 0x4000 being 90 degrees. Exactly there the line of sight is
    // parallel to the up vector and guLookAt has no solution, so both poles are moved by 0x100,
    // about 1.4 degrees.
    if (angle == 0x4000) angle = 0x4100;
    if (angle == -0x4000) angle = (s16)0xC100;
    const f32 rad = angle * (3.14159265f / 32768.0f);
    mSM_view_eye eye;
    // The eye runs on a circle around the target in the plane x = 0. Angle 0, distance 400 and
    // height 10 put it at (0, 10, 400), looking at (0, 10, 0).
    eye.eye = {0.0f, std::sin(rad) * distance + height_ofs, std::cos(rad) * distance};
    eye.target = {0.0f, height_ofs, 0.0f};
    // Beyond the pole the up vector turns over, so the picture does not flip as the angle passes
    // it. The adjusted 0x4100 counts as beyond; 0xC100, which is -0x3F00, does not.
    const bool flipped = angle < -0x4000 || angle > 0x3FFF;
    eye.up = {0.0f, flipped ? -1.0f : 1.0f, 0.0f};
    return eye;
}

void mSM_change_view(Graph* graph, s16 angle, s32 width, s32 height, f32 distance, f32 height_ofs, f32 x, f32 y) {
    THA* tail = &graph->polygon_opaque_thaga.tha;
    Vp* vp = static_cast<Vp*>(THA_allocAlign(tail, sizeof(Vp), -16));
    TarnMtx* persp = static_cast<TarnMtx*>(THA_allocAlign(tail, sizeof(TarnMtx), -16));
    TarnMtx* look = static_cast<TarnMtx*>(THA_allocAlign(tail, sizeof(TarnMtx), -16));
    // All three blocks are reserved before the first command is written, so a full buffer leaves
    // the view as it was instead of half changed.
    if (vp == nullptr || persp == nullptr || look == nullptr) return;
    View_rect rect;
    // x and y come in quarters of a pixel, width and height in whole ones: x = 100 starts the
    // rectangle at 25.
    rect.l = (s32)x / 4;
    rect.top = (s32)y / 4;
    rect.r = rect.l + width;
    rect.bottom = rect.top + height;
    set_viewport(vp, &rect);
    u16 norm = 0;
    const f32 aspect = height != 0 ? (f32)width / (f32)height : 1.0f;
    // A view 256 wide gets a narrower lens, 20 degrees instead of 35, and a much shorter depth
    // range, 100 to 800 instead of 1 to 2000. Models shown in it must lie within those distances.
    if (width == 256) {
        guPerspective(persp, &norm, 20.0f, aspect, 100.0f, 800.0f, 1.0f);
    } else {
        guPerspective(persp, &norm, 35.0f, aspect, 1.0f, 2000.0f, 1.0f);
    }
    const mSM_view_eye e = mSM_change_view_eye(angle, distance, height_ofs);
    guLookAt(look, e.eye.x, e.eye.y, e.eye.z, e.target.x, e.target.y, e.target.z, e.up.x, e.up.y, e.up.z);
    THA_GA* list = menu_list(graph);
    gfx_buf_append(list, G_VIEWPORT, gfx_addr(vp));
    gfx_buf_append(list, 0xDB0E0000u, norm);  // perspective normalisation
    // The order is fixed: the load replaces the projection and the look-at is then multiplied onto
    // it. The other way round, the load would wipe out the look-at.
    gfx_buf_append(list, G_MTX_PROJ_LOAD, gfx_addr(persp));
    gfx_buf_append(list, G_MTX_PROJ_MUL, gfx_addr(look));
    Gfx fog[4];
    append_built(list, fog, gfx_set_fog_nosync(fog, 255, 255, 255, 255, 1000, 1000));
}

void mSM_set_char_matrix(Graph* graph) {
    Matrix_push();
    MtxF_clear(get_Matrix_now());
    // The current matrix is turned into a list matrix before the pull, which brings back the
    // caller's matrix.
    TarnMtx* mtx = _Matrix_to_Mtx_new(graph);
    Matrix_pull();
    if (mtx != nullptr) gfx_buf_append(menu_list(graph), G_MTX_MODEL_LOAD, gfx_addr(mtx));
}

void mSM_load_plane_matrix(Graph* graph, THA_GA* list, f32 x, f32 y, f32 sx, f32 sy) {
    Matrix_push();
    // The scale comes before the move, so x and y count in steps of 16: x = 10 lands at 160. The
    // depth of 140 is not enlarged.
    Matrix_scale(16.0f, 16.0f, 1.0f, 0);
    Matrix_translate(x, y, 140.0f, 1);
    // Applied after the move, so the picture grows about its own origin and stays in place.
    if (sx != 1.0f || sy != 1.0f) Matrix_scale(sx, sy, 1.0f, 1);
    TarnMtx* mtx = _Matrix_to_Mtx_new(graph);
    Matrix_pull();
    if (mtx != nullptr) gfx_buf_append(list, G_MTX_MODEL_LOAD, gfx_addr(mtx));
}

void mSM_draw_model_list(THA_GA* list, const Gfx* model) {
    if (list == nullptr || model == nullptr) return;
    // The model's vertices lie after its commands, wherever the disc's list
    // was placed.
    const Gfx* home = disc_list_home(model);
    // The segment must point at the list before the call in the next command, because the model
    // finds its vertices through it.
    gfx_buf_append(list, 0xDB060000u | (mSM_MODEL_SEGMENT * 4), gfx_addr(home));
    gfx_buf_append(list, 0xDE000000u, gfx_addr(home));
}

void mSM_draw_disc_model(THA_GA* list, const Gfx* model) {
    // A list that fails the test is left out without any command; mSM_draw_model_list itself tests
    // only for null.
    if (disc_list_fits(model)) mSM_draw_model_list(list, model);
}

void mSM_draw_model(Graph* graph, const Gfx* model) {
    if (graph != nullptr) mSM_draw_model_list(menu_list(graph), model);
}

void mSM_draw_drifting_window(Graph* graph, const f32* bg_scroll, const Gfx* mode, const void* palette,
                              const void* texture, const Gfx* window) {
    if (graph == nullptr) return;
    THA_GA* list = menu_list(graph);
    // The mode list runs first, then segments 8, 9 and 11 are bound to the scrolling tile, the
    // palette and the texture, and the window that reads them comes last.
    mSM_draw_model_list(list, mode);
    // bg_scroll must hold two values. Each is multiplied by -4 and cut to a whole number, so a
    // scroll of 2.5 becomes -10.
    Gfx* tile =
        tex_scroll2(graph, static_cast<s32>(-4.0f * bg_scroll[0]), static_cast<s32>(-4.0f * bg_scroll[1]), 32, 32);
    gfx_buf_append(list, 0xDB060000u | (8 * 4), gfx_addr(tile));
    gfx_buf_append(list, 0xDB060000u | (9 * 4), gfx_addr(palette));
    gfx_buf_append(list, 0xDB060000u | (11 * 4), gfx_addr(texture));
    mSM_draw_model_list(list, window);
}

void mSM_cbuf_copy(Graph*) {}
void mSM_set_drawMode(Graph*) {}

// ---- item icons ----
mSM_icon_geometry mSM_item_icon_geometry(s32 wrap, s32 selectable, s32 stage, f32 x, f32 y, f32 scale) {
    mSM_icon_geometry g{};
    g.drawn = scale >= 0.05f;
    // Only presents and quest boxes fade, and only from stage 23 on.
    g.faded = (wrap == 1 || wrap == 2) && stage > 22;
    if (selectable) {
        g.r = g.g = g.b = 255;
        // Falls in a straight line to 0 at stage 48, since 12240 is 255 x 48: stage 23 gives 6375
        // / 26 = 245, stage 35 gives 127. Later stages would go below zero, hence the clamp.
        g.alpha = g.faded ? (12240 - 255 * stage) / 26 : 255;
        if (g.alpha < 0) g.alpha = 0;
        g.lod = 255;
    } else {
        // An icon that cannot be chosen is tinted and keeps full alpha, even at a stage where it
        // counts as faded.
        g.r = 100;
        g.g = 115;
        g.b = 160;
        g.alpha = 255;
        g.lod = 100;
    }
    const f32 half = 12.0f * scale;
    // Menu coordinates have their origin at the centre of a 320 x 240 screen with y upwards; the
    // result is the top left corner with y downwards. At scale 1, x = 40 and y = 20 give left 160
    // + 39 - 12 = 187 and top 120 - 20 - 12 = 88.
    g.left = 160.0f + (f32)(s32)(0.975f * x) - half;
    g.top = 120.0f - y - half;
    g.size = 24.0f * scale;
    // Texture step per pixel in 1/1024 texel: 32 texels over 24 pixels is 1365.33 at scale 1, and
    // half that at scale 2. Scale 0 must not reach the division.
    g.tex_step = scale > 0.0f ? 1365.3334f / scale : 0.0f;
    // Only the right edge is tested here; mSM_draw_item cuts off what lies left of or above the
    // screen.
    if (g.left >= 320.0f) g.drawn = false;
    return g;
}

// The icon tables of the disc: the presents' and quest boxes' frames, one
// picture for every Wobblet, fossil, unknown item and piece of furniture,
// and a table by category for the other items.
mSM_icon_tex present_tex_data[12];
PC_DATA_OBJECT(present_tex_data);
// Twelve entries, like the presents, to match the highest frame of 11 that mSM_item_icon_frame
// gives for a wrapped item.
mSM_icon_tex qbox_tex_data[12];
PC_DATA_OBJECT(qbox_tex_data);
mSM_icon_tex haniwa_tex_data[1];
PC_DATA_OBJECT(haniwa_tex_data);
mSM_icon_tex fossil_tex_data[1];
PC_DATA_OBJECT(fossil_tex_data);
mSM_icon_tex unknown_tex_data[1];
PC_DATA_OBJECT(unknown_tex_data);
mSM_icon_tex furniture_tex_data[1];
PC_DATA_OBJECT(furniture_tex_data);
// Gives each category table the same length, so mSM_item_icon_texture can test an entry against
// one limit whatever the category.
#define ICON_TABLE(name)                      \
    mSM_icon_tex name[mSM_ICON_TABLE_LEN]; \
    PC_DATA_OBJECT(name)
ICON_TABLE(binsen_tex_table);
ICON_TABLE(money_tex_table);
ICON_TABLE(tool_tex_table);
ICON_TABLE(fish_tex_table);
ICON_TABLE(cloth_tex_table);
ICON_TABLE(etc_tex_table);
ICON_TABLE(carpet_tex_table);
ICON_TABLE(wall_tex_table);
ICON_TABLE(food_tex_table);
ICON_TABLE(plant_tex_table);
ICON_TABLE(minidisk_tex_table);
ICON_TABLE(etc2_tex_table);
ICON_TABLE(ticket_tex_table);
ICON_TABLE(insect_tex_table);
ICON_TABLE(hukuro_tex_table);
ICON_TABLE(kabu_tex_table);
// Indexed by mSM_item_category, so the order of the rows is the order of the category numbers.
static mSM_icon_tex* const item_tex_data_table[16] = {
    binsen_tex_table, money_tex_table, tool_tex_table,    fish_tex_table,   cloth_tex_table,  etc_tex_table,
    carpet_tex_table, wall_tex_table,  food_tex_table,    plant_tex_table,  minidisk_tex_table, etc2_tex_table,
    ticket_tex_table, insect_tex_table, hukuro_tex_table, kabu_tex_table,
};

const mSM_icon_tex* mSM_item_icon_texture(u16 item, s32 wrap, s32 stage, const u8** texels) {
    const mSM_icon_tex* out = nullptr;
    // The wrapping is tested first because it hides the item: a wrapped fossil shows the present
    // or the box.
    if (wrap == 1 || wrap == 2) {
        const s32 frame = mSM_item_icon_frame(item, wrap, stage);
        // The frame is capped above but not below, so a negative stage is brought to the first
        // picture here.
        out = &(wrap == 1 ? present_tex_data : qbox_tex_data)[frame < 0 ? 0 : frame];
    } else if (item >= 0x15B0 && item <= 0x17AB) {
        // The id ranges are tested before the kind, so these items keep their own picture whatever
        // kind they have.
        out = haniwa_tex_data;
    } else if (item >= 0x1F2C && item <= 0x1F8F) {
        out = fossil_tex_data;
    } else if (mNT_check_unknown(item)) {
        out = unknown_tex_data;
    } else if (mSM_item_kind(item) == 1 || mSM_item_kind(item) == 3) {
        out = furniture_tex_data;
    } else if (mSM_item_kind(item) == 2) {
        const s32 entry = mSM_item_icon_frame(item, wrap, stage);
        // An entry outside the table leaves the result null, and mSM_draw_item then draws no
        // picture.
        if (entry >= 0 && entry < mSM_ICON_TABLE_LEN) out = &item_tex_data_table[mSM_item_category(item)][entry];
    }
    // texels is optional; when given, it is set to null if no icon was found.
    if (texels != nullptr) {
        *texels = nullptr;
        if (out != nullptr) {
            const bool second_look = stage != 0 && wrap == 0 &&
                                     (mSM_item_is_cat(item, mSM_CAT_FISH) || mSM_item_is_cat(item, mSM_CAT_INSECT));
            *texels = out->tex + (second_look ? 32 : 0);
        }
    }
    return out;
}

s32 mSM_item_icon_frame(u16 item, s32 wrap, s32 stage) {
    // The wrapping runs through frames 0 to 11 and then stays on the last while the stage goes on,
    // which is when the fade begins.
    if (wrap == 1 || wrap == 2) return stage > 11 ? 11 : stage;
    if (mSM_item_kind(item) != 2) return 0;
    switch (mSM_item_category(item)) {
        // Each 64 ids share one picture: 0x2085 gives 133 / 64 = 2.
        case mSM_CAT_PAPER: return (item - 0x2000) / 64;
        case mSM_CAT_MUSIC: return item >= 0x2A46 && item <= 0x2A8B ? 1 : 0;
        case mSM_CAT_CLOTH: case mSM_CAT_CARPET: case mSM_CAT_WALL: case mSM_CAT_ETC2: return 0;
        // The stage itself picks the picture and has no limit here; mSM_item_icon_texture tests it
        // against the table length.
        case mSM_CAT_BAG: return stage;
        // The other categories have a picture per id, numbered by the low byte.
        default: return item & 0xFF;
    }
}

f32 mSM_mark_blink(u32 frame) {
    // A wave that rises for 20 frames and falls for 20: frame 10 gives 0.5, frame 20 gives 1.0,
    // and frame 30 gives 1.5, folded back to 0.5.
    f32 r = (f32)(frame % 40) * 0.05f;
    if (r > 1.0f) r = 2.0f - r;
    return r;
}

static u32 menu_frame_counter(void) {
    Game_play* play = mSM_play();
    // Without a play scene the count stays 0, so the mark keeps its darkest colour.
    return play != nullptr ? play->game.frame_counter : 0;
}

static void draw_mark_colours(THA_GA* list) {
    const f32 r = mSM_mark_blink(menu_frame_counter());
    // Green runs from 95 to 185 here and from 210 to 255 in the environment colour, so no part
    // passes 255, which rgba would not catch.
    gfx_buf_append(list, G_PRIMCOLOR | 255, rgba(0, (u32)(95 + 90 * r), 0, 255));
    gfx_buf_append(list, G_ENVCOLOR, rgba((u32)(60 * r), (u32)(210 + 45 * r), (u32)(60 * r), 255));
}

// The colour combiner's word pair for (a - b) * c + d on colour and on
// alpha, the same in both cycles.
static Gfx combine_lerp(u32 a, u32 b, u32 c, u32 d, u32 aa, u32 ab, u32 ac, u32 ad) {
    Gfx g;
    // Each input is written twice, once for either cycle, so the result is the same in one-cycle
    // and two-cycle mode.
    g.w0 = 0xFC000000u | (a & 15) << 20 | (c & 31) << 15 | (aa & 7) << 12 | (ac & 7) << 9 | (a & 15) << 5 | (c & 31);
    g.w1 = (u64)((b & 15) << 28 | (b & 15) << 24 | (aa & 7) << 21 | (ac & 7) << 18 | (d & 7) << 15 | (ab & 7) << 12 |
                 (ad & 7) << 9 | (d & 7) << 6 | (ab & 7) << 3 | (ad & 7));
    return g;
}
// Zero has a different code in each place because the fields differ in width: a has 4 bits, c has
// 5 and d has 3.
enum { CC_TEXEL0 = 1, CC_PRIM = 3, CC_ENV = 5, CC_ZERO_A = 15, CC_ZERO_C = 31, CC_ZERO_D = 7, AC_TEXEL0 = 1,
       AC_PRIM = 3, AC_ZERO = 7 };

static void append_gfx(THA_GA* list, const Gfx& g) { gfx_buf_append(list, (u32)g.w0, g.w1); }

// Texels through their palette, tinted by the primitive colour: the item
// and letter icons' combine.
static void icon_combine(THA_GA* list) {
    // Switches palette lookup on, in the same mode field that mark_combine and
    // restore_default_modes set back to 0.
    gfx_buf_append(list, 0xE3001001u, 0x00008000u);
    gfx_buf_append(list, 0xE3000A01u, 0);
    gfx_buf_append(list, 0xE200001Cu, 0x00504240u);
    append_gfx(list, combine_lerp(CC_TEXEL0, CC_ZERO_A, CC_PRIM, CC_ZERO_D, AC_ZERO, AC_ZERO, AC_ZERO, AC_TEXEL0));
}

// The mark: its picture's intensity blends the primitive colour into the
// environment colour, its alpha the picture's.
static void mark_combine(THA_GA* list) {
    // The mark's texels are intensities, not palette indices, so the lookup left on by the icon
    // must go off first.
    gfx_buf_append(list, 0xE3001001u, 0);
    // Works out (environment - primitive) x texel + primitive: a black texel shows the primitive
    // colour and a white one the environment colour.
    append_gfx(list, combine_lerp(CC_ENV, CC_PRIM, CC_TEXEL0, CC_PRIM, AC_ZERO, AC_ZERO, AC_ZERO, AC_TEXEL0));
}

// The menus' default modes after an icon: no palette lookup, the primitive
// colour alone.
static void restore_default_modes(THA_GA* list) {
    // The sync lets the last icon finish before its modes are changed.
    gfx_buf_append(list, G_PIPESYNC, 0);
    gfx_buf_append(list, 0xE3001001u, 0);
    append_gfx(list, combine_lerp(CC_ZERO_A, CC_ZERO_A, CC_ZERO_C, CC_PRIM, AC_ZERO, AC_ZERO, AC_ZERO, AC_PRIM));
}

// The mark's picture: 32 x 32 of 4-bit intensity, from the disc.
alignas(32) u8 inv_win_mark_tex[512];
PC_DATA_OBJECT(inv_win_mark_tex);

void mSM_draw_item(Graph* graph, u16 item, s32 wrap, s32 selectable, s32 stage, s32 keep_combine, f32 x, f32 y, f32 scale,
                   s32 marked) {
    const mSM_icon_geometry g = mSM_item_icon_geometry(wrap, selectable, stage, x, y, scale);
    // An icon this small writes nothing at all, while one beyond the right edge still sets the
    // primitive colour before the return below.
    if (scale < 0.05f) return;
    const u8* texels = nullptr;
    const mSM_icon_tex* icon = mSM_item_icon_texture(item, wrap, stage, &texels);
    THA_GA* list = menu_list(graph);
    gfx_buf_append(list, G_PIPESYNC, 0);
    gfx_buf_append(list, G_PRIMCOLOR | (u32)g.lod, rgba(g.r, g.g, g.b, (u32)g.alpha));
    if (!g.drawn || icon == nullptr) return;
    // With keep_combine the caller's own modes are used. They last for one icon only, as the
    // default modes are restored after drawing, so the caller sets them again before the next.
    if (!keep_combine) icon_combine(list);
    // The 32 x 32 picture and its palette, both already in the console's form.
    gfx_buf_append(list, 0xFD000000u | 2u << 21 | 1u << 18 | 7u << 10 | 31u, gfx_addr(texels));
    gfx_buf_append(list, 0xF0800000u | 16u, gfx_addr(icon->pal));
    gfx_buf_append(list, 0xD2000000u | 1u << 10 | 1u << 8, 0);
    // The rectangle in the 320 x 240 menu screen the display lists draw
    // rectangles in; a part above or left of the screen is cut off, the
    // texture starting that far in.
    const f32 cut_x = g.left < 0.0f ? -g.left : 0.0f, cut_y = g.top < 0.0f ? -g.top : 0.0f;
    // The icon lies wholly left of or above the screen. The modes may have been changed already,
    // so they are restored before leaving.
    if (cut_x >= g.size || cut_y >= g.size) {
        restore_default_modes(list);
        return;
    }
    // Rectangle corners are in quarter pixels: left 187 becomes 748. Adding the cut first keeps
    // the value from being negative when it is made unsigned.
    const u32 l = (u32)((g.left + cut_x) * 4.0f), t = (u32)((g.top + cut_y) * 4.0f);
    const u32 r = (u32)((g.left + g.size) * 4.0f), b = (u32)((g.top + g.size) * 4.0f);
    const u32 step = (u32)g.tex_step;
    // The start is in 1/32 texel while the step is in 1/1024, hence the division by 32. Six pixels
    // cut off at scale 1 give 6 x 1365.33 / 32 = 256, which is 8 texels.
    const u32 s0 = (u32)(cut_x * g.tex_step / 32.0f), t0 = (u32)(cut_y * g.tex_step / 32.0f);
    Gfx rect[3];
    // One textured rectangle takes three commands that must stay together: the lower right corner
    // with the upper left, then the texture start, then the steps.
    rect[0].w0 = 0xE4000000u | (r & 0xFFF) << 12 | (b & 0xFFF);
    rect[0].w1 = (l & 0xFFF) << 12 | (t & 0xFFF);
    rect[1].w0 = 0xE1000000u;
    rect[1].w1 = (s0 & 0xFFFF) << 16 | (t0 & 0xFFFF);
    rect[2].w0 = 0xF1000000u;
    rect[2].w1 = (step & 0xFFFF) << 16 | (step & 0xFFFF);
    const Gfx* rect_end = rect + 3;
    append_built(list, rect, rect_end);
    if (marked) {
        // The blinking mark over the icon, in the same rectangle.
        gfx_buf_append(list, G_PIPESYNC, 0);
        draw_mark_colours(list);
        mark_combine(list);
        gfx_buf_append(list, 0xFD000000u | 4u << 21 | 1u << 18 | 7u << 10 | 31u, gfx_addr(inv_win_mark_tex));
        gfx_buf_append(list, 0xD2000000u | 1u << 10 | 1u << 8, 0);
        // The mark is 32 x 32 like the icon, so the same corners, start and step fit it, cut edges
        // included.
        append_built(list, rect, rect_end);
    }
    restore_default_modes(list);
}

// ---- letter icons ----
s32 mSM_mail_icon(const Mail* mail) {
    // The result is 0 to 5, two pictures for each of three sorts of letter, the odd one with a
    // present. A type 2 letter with a present gives 2 x 2 + 1 = 5, unless it passes the send
    // check, which goes first and gives 3.
    s32 pair = 0;
    if (mMl_check_send_mail(mail)) {
        pair = 1;
    } else if (mail->type == 2 || mail->type == 4) {
        pair = 2;
    }
    return pair * 2 + (mail->present != 0 ? 1 : 0);
}

// The letter icon's model (a square that samples the picture bound to
// segment 8 through the palette on segment 9), the mark's model (over it,
// sampling the mark's picture on segment 8) and the six letter pictures.
mSM_MODEL_OBJECT(inv_item_model);
mSM_MODEL_OBJECT(inv_mark_model);
mSM_icon_tex letter_tex_data_table[6];
PC_DATA_OBJECT(letter_tex_data_table);

void mSM_draw_mail(Graph* graph, Mail* mail, s32 selectable, s32 no_combine, s32 marked, f32 x, f32 y, f32 scale) {
    if (mail == nullptr || graph == nullptr) return;
    // mSM_mail_icon gives 0 to 5, which matches the six entries, so the index needs no test.
    const mSM_icon_tex& icon = letter_tex_data_table[mSM_mail_icon(mail)];
    Matrix_push();
    Matrix_scale(16.0f, 16.0f, 1.0f, 0);
    Matrix_translate(x, y, 140.0f, 1);
    Matrix_scale(scale, scale, 1.0f, 1);
    TarnMtx* mtx = _Matrix_to_Mtx_new(graph);
    Matrix_pull();
    // Leaves before the first command, so a failed matrix changes neither colours nor modes.
    if (mtx == nullptr) return;
    THA_GA* list = menu_list(graph);
    gfx_buf_append(list, G_PIPESYNC, 0);
    if (selectable) {
        gfx_buf_append(list, G_PRIMCOLOR | 255, rgba(255, 255, 255, 255));
    } else {
        gfx_buf_append(list, G_PRIMCOLOR | 130, rgba(255, 110, 105, 255));
    }
    // As in mSM_draw_item, a caller that keeps its own combine must set it again afterwards,
    // because the default modes are restored at the end.
    if (!no_combine) icon_combine(list);
    gfx_buf_append(list, G_MTX_MODEL_LOAD, gfx_addr(mtx));
    // Picture and palette are bound before the model runs, since the model reads them through
    // segments 8 and 9.
    gfx_buf_append(list, 0xDB060000u | (8 * 4), gfx_addr(icon.tex));
    gfx_buf_append(list, 0xDB060000u | (9 * 4), gfx_addr(icon.pal));
    if (disc_list_fits(inv_item_model)) mSM_draw_model_list(list, inv_item_model);
    if (marked) {
        gfx_buf_append(list, G_PIPESYNC, 0);
        draw_mark_colours(list);
        mark_combine(list);
        // Only the picture is exchanged. The model matrix is still loaded, so the mark lies over
        // the letter at the same place and scale.
        gfx_buf_append(list, 0xDB060000u | (8 * 4), gfx_addr(inv_win_mark_tex));
        if (disc_list_fits(inv_mark_model)) mSM_draw_model_list(list, inv_mark_model);
    }
    restore_default_modes(list);
}

// ---- design images ----
void mSM_draw_original(Submenu* submenu, Graph* graph, u16 item, s32 mode, f32 x, f32 y, f32 scale) {
    // Three ranges of ids go to three drawing routines; an id outside them draws nothing.
    if (item >= 65062 && item <= 65069) {
        mNW_draw_original(submenu, graph, item - 65062, mode, x, y, scale);
    } else if (item >= 65070 && item <= 65165) {
        // Subtracts the start of the first range, not of this one, so the numbers carry on after
        // the first eight: 65070 gives 8 and 65165 gives 103. The third range starts again at 0.
        mCO_draw_cporiginal(submenu, graph, item - 65062, mode, x, y, scale);
    } else if (item >= 65166 && item <= 65173) {
        mGB_draw_hbx(submenu, graph, item - 65166, mode, x, y, scale);
    }
}

// The low byte of the id, so ids 256 apart share a number: 0x2203 gives 3.
s32 mSM_get_groupNo(u16 item) { return item & 0xFF; }
