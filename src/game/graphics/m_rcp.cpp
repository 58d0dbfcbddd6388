// The display-list builders and their fixed lists.
#include "m_rcp.h"

#include "Kervane/kervwrap.h"
#include "actors/actor_neighbours.h"
#include "frame/graph.h"
#include "frame/m_gfx_buf.h"

// Writes graphics commands as two-word records, w0 with the opcode in its top byte and w1 with the
// operand. State shared by many draws sits in constant lists reached by a 0xDE call, so each of
// them closes with ENDDL to hand control back. Some builders append to a buffer of the Graph, some
// write at a position and return the next one, and the tile scrolls return a short separate list
// that takes effect only once the caller calls it.
#define PIPESYNC {0xE7000000u, 0}
#define TILESYNC {0xE8000000u, 0}
#define ENDDL {0xDF000000u, 0}

// Expands to exactly RCP_PRESET_RECORDS records, since preset() steps through the table by that
// count. The 0xD9 record has zero in its low 24 bits, so it replaces the whole geometry mode
// instead of adding to it.
#define PRESET(tex, cc_hi, cc_lo, om_hi, om_lo, geom)                                                         \
    PIPESYNC, {(tex) ? 0xD7000002u : 0xD7000000u, 0xFFFFFFFFu}, {0xFC000000u | (cc_hi), (cc_lo)},             \
        {0xEF000000u | (om_hi), (om_lo)}, {0xD9000000u, (geom)}, ENDDL

// An entry's position is its preset number, which the builders below pass as a literal, so
// reordering entries changes what they draw with.
const Gfx z_gsCPModeSet_Data[RCP_PRESET_COUNT * RCP_PRESET_RECORDS] = {
    PRESET(0, 0x327E64, 0xFFFFF7FB, 0x082C10, 0x5049D8, 0x220405),
    PRESET(1, 0x119623, 0xFF2FFFFF, 0x082C10, 0x504B51, 0x200005),
    PRESET(1, 0x127E03, 0xFF0FF3FF, 0x182C10, 0xC8112078, 0x230405),
    PRESET(1, 0x11FE23, 0xFFFFF7FB, 0x082C10, 0x552078, 0x220405),
    PRESET(1, 0x11FE23, 0xFFFFF3F9, 0x00AC30, 0x553049, 0x200004),
    PRESET(0, 0xFFFFFF, 0xFFFE793C, 0x302C30, 0x000001, 0x200004),
    PRESET(1, 0x11FE23, 0xFFFFF7FB, 0x082C10, 0x504A50, 0x200005),
    PRESET(0, 0xFFFFFF, 0xFFFDF6FB, 0x002C30, 0x504341, 0x200000),
    PRESET(1, 0x119623, 0xFF2FFFFF, 0x082C10, 0x504341, 0x200004),
    PRESET(1, 0x1197FF, 0xFFFFFE38, 0x182C10, 0x0C184B50, 0x200405),
    PRESET(1, 0x127E60, 0xFFFFF3F8, 0x18AC10, 0xC8113078, 0x230405),
    PRESET(1, 0x127E60, 0xFFFFF3F8, 0x18AC10, 0xC8113278, 0x230405),
    PRESET(1, 0x127E60, 0xFFFFF3F8, 0x18AC10, 0xC8113078, 0x230005),
    PRESET(1, 0x127E60, 0xFFFFF3F8, 0x18AC10, 0xC8104340, 0x230005),
    PRESET(1, 0xFF9DFF, 0xFFFDFE38, 0x182C10, 0xC8104F50, 0x210005),
};

// The scissor corner 0xA00780 is in quarter pixels: 0xA00 / 4 = 640 and 0x780 / 4 = 480.
const Gfx RSP_RDP_clear_data[12] = {
    PIPESYNC,
    {0xD7000000u, 0xFFFFFFFFu},
    {0xFCFFFFFFu, 0xFFFE793Cu},
    {0xEF382C30u, 0},
    {0xD9000000u, 0x220405u},
    {0xED000000u, 0xA00780u},
    {0xF9000000u, 8},
    {0xDB040004u, 2},
    {0xDB04000Cu, 2},
    {0xDB040014u, 0xFFFEu},
    {0xDB04001Cu, 0xFFFEu},
    ENDDL,
};

// Needs the fill colour set before the call. Fill mode draws the lower right edge too, so the
// corner is 0x9FC / 4 = 639 and 0x77C / 4 = 479; fade_gfx draws in one-cycle mode, which leaves
// that edge out, and gives 640 and 480. The latter takes its colour from the primitive colour.
const Gfx fill_gfx[5] = {PIPESYNC, {0xEFB02C30u, 0}, {0xF69FC77Cu, 0}, PIPESYNC, ENDDL};
const Gfx fade_gfx[6] = {PIPESYNC, {0xEF802C30u, 0x504340u}, {0xFCFFFFFFu, 0xFFFDF6FBu}, {0xF6A00780u, 0}, PIPESYNC,
                         ENDDL};

// Valid for n from 0 to 14; preset(2) starts at record 12.
static const Gfx* preset(int n) { return &z_gsCPModeSet_Data[n * RCP_PRESET_RECORDS]; }

// The byte below the opcode is zero, which makes this a call that returns; a 1 there would be a
// branch that never comes back to the buffer.
static void append_call(THA_GA* buffer, const Gfx* list) { gfx_buf_append(buffer, 0xDE000000u, gfx_addr(list)); }

// Returning the next position lets builders nest, as in write(write_call(g, list), ...). The
// caller must have room for every record.
static Gfx* write(Gfx* g, u32 w0, u64 w1) {
    g->w0 = w0;
    g->w1 = w1;
    return g + 1;
}

static Gfx* write_call(Gfx* g, const Gfx* list) { return write(g, 0xDE000000u, gfx_addr(list)); }

// ---------------------------------------------------------------- presets

void polygon_z_light_prim(Graph* graph) { append_call(gfx_buf_translucent(graph), preset(0)); }
void texture_z_light_prim_xlu_disp(Graph* graph) { append_call(gfx_buf_translucent(graph), preset(2)); }
// This and the next four differ only in the buffer that receives the call.
void _texture_z_light_fog_prim_bg(Graph* graph) { append_call(gfx_buf_bg(graph), preset(2)); }
void _texture_z_light_fog_prim(Graph* graph) { append_call(gfx_buf_opaque(graph), preset(2)); }
void _texture_z_light_fog_prim_shadow(Graph* graph) { append_call(gfx_buf_shadow(graph), preset(2)); }
void _texture_z_light_fog_prim_xlu(Graph* graph) { append_call(gfx_buf_translucent(graph), preset(2)); }
void _texture_z_light_fog_prim_light(Graph* graph) { append_call(gfx_buf_light(graph), preset(2)); }

void _texture_z_light_fog_prim_npc(Graph* graph) {
    THA_GA* opa = gfx_buf_opaque(graph);
    append_call(opa, preset(10));
    gfx_buf_append(opa, 0xE7000000u, 0);
    // Sets the primitive colour to opaque white, so one left by an earlier draw does not carry
    // over.
    gfx_buf_append(opa, 0xFA000080u, 0xFFFFFFFFu);
}

Gfx* texture_z_light_fog_prim_bb_pal_opa(Gfx* g) { return write(write_call(g, preset(12)), 0xFA000080u, 0xFFFFFFFFu); }
Gfx* texture_z_light_fog_prim_bb_pal_xlu(Gfx* g) { return write(write_call(g, preset(13)), 0xFA000080u, 0xFFFFFFFFu); }
Gfx* texture_z_fog_lod_alpha_shadow(Gfx* g) { return write_call(g, preset(14)); }
Gfx* gfx_rect_moji(Gfx* g) { return write_call(g, preset(4)); }
void rect_moji(Graph* graph) { append_call(gfx_buf_opaque(graph), preset(4)); }
void softsprite_prim(Graph* graph) { append_call(gfx_buf_translucent(graph), preset(6)); }
// The extra record has to follow the preset, whose 0xEF record loads the whole mode and would undo
// it. It changes just the two-bit field at bit 6, to 3 (0xC0).
Gfx* gfx_softsprite_prim_xlu(Gfx* g) { return write(write_call(g, preset(8)), 0xE3001801u, 0xC0); }

// ---------------------------------------------------------------- fog

Gfx* gfx_set_fog_position(Gfx* g, s32 near_z, s32 far_z) {
    u32 w1 = 0;
    // Equal distances would divide by zero; the operand then stays 0.
    if (near_z != far_z) {
        s32 range = far_z - near_z;
        // For near 900 and far 1000 the range is 100, the multiplier 1280 (0x500) and the offset
        // -400 * 256 / 100 = -1024 (0xFC00), packed as 0x0500FC00. The mask keeps the sign bits of
        // a negative offset out of the multiplier.
        s32 multiplier = 128000 / range;
        s32 offset = ((500 - near_z) * 256) / range;
        w1 = ((u32)multiplier << 16) | ((u32)offset & 0xFFFF);
    }
    return write(g, 0xDB080000u, w1);
}

Gfx* gfx_set_fog_nosync(Gfx* g, u32 r, u32 green, u32 b, u32 a, s32 near_z, s32 far_z) {
    u32 color = (r << 24) | ((green << 16) & 0xFF0000) | ((b << 8) & 0xFFFF) | (a & 0xFF);
    g = write(g, 0xF8000000u, color);
    return gfx_set_fog_position(g, near_z, far_z);
}

// ---------------------------------------------------------------- tile scrolls

static Gfx tile_size(s32 x, s32 y, s32 width, s32 height, u32 x_mask, u32 y_mask, u32 tile_bits) {
    // The lower right corner is the last texel, not one past it: 32 texels from 0 end at 4 * 32 -
    // 4 = 124 quarter texels.
    u32 w0 = 0xF2000000u | (((u32)x << 12) & x_mask) | ((u32)y & y_mask);
    u32 w1 = tile_bits | (((u32)(x + 4 * width - 4) << 12) & 0xFFFFFF) | ((u32)(y + 4 * height - 4) & 0xFFF);
    return {w0, w1};
}

static Gfx tile_size_selkor(s32 x, s32 y, s32 width, s32 height, u32 tile_bits) {
    // This form carries the size less one in place of a second corner, with the origin at bit 11.
    // Bit 31 of w1 is set here and stays clear in tile_size.
    u32 w0 = 0xF2000000u | (((u32)x & 0x1FFF) << 11) | ((u32)(width - 1) & 0x3FF);
    u32 w1 = 0x80000000u | tile_bits | (((u32)y & 0x1FFF) << 11) | ((u32)(height - 1) & 0x3FF);
    return {w0, w1};
}

static Gfx* tail_list(Graph* graph, u32 count) {
    Gfx* list = gfx_buf_tail(gfx_buf_opaque(graph), count);
    return list;
}

Gfx* gfx_tex_scroll2(Gfx** cursor, s32 x, s32 y, s32 width, s32 height) {
    Gfx* list = (Gfx*)gfxalloc(cursor, 3 * sizeof(Gfx));
    list[0] = TILESYNC;
    list[1] = tile_size(x, y, width, height, 0xFFFFFF, 0xFFF, 0);
    list[2] = ENDDL;
    return list;
}

Gfx* tex_scroll2(Graph* graph, s32 x, s32 y, s32 width, s32 height) {
    Gfx* list = tail_list(graph, 3);
    // The shared empty list can be called like any other, but must not be written to.
    if (list == nullptr) return const_cast<Gfx*>(gfx_empty_list);
    // Wraps the scroll at 2048 quarter texels, or 512 texels, and turns a negative one positive:
    // -4 becomes 2044.
    x &= 0x7FF;
    y &= 0x7FF;
    list[0] = TILESYNC;
    list[1] = tile_size(x, y, width, height, 0x7FFFFF, 0x7FF, 0);
    list[2] = ENDDL;
    return list;
}

Gfx* tex_scroll2_selkor(Graph* graph, s32 x, s32 y, s32 width, s32 height) {
    Gfx* list = tail_list(graph, 2);
    if (list == nullptr) return const_cast<Gfx*>(gfx_empty_list);
    list[0] = tile_size_selkor(x, y, width, height, 0);
    list[1] = ENDDL;
    return list;
}

Gfx* two_tex_scroll(Graph* graph, s32 tile1, s32 x1, s32 y1, s32 width1, s32 height1, s32 tile2, s32 x2, s32 y2,
                    s32 width2, s32 height2) {
    Gfx* list = tail_list(graph, 5);
    if (list == nullptr) return const_cast<Gfx*>(gfx_empty_list);
    x1 &= 0x7FF;
    y1 &= 0x7FF;
    x2 &= 0x7FF;
    y2 &= 0x7FF;
    list[0] = TILESYNC;
    // The mask keeps three bits of the tile number, 0 to 7.
    list[1] = tile_size(x1, y1, width1, height1, 0x7FFFFF, 0x7FF, ((u32)tile1 << 24) & 0x7FFFFFF);
    list[2] = TILESYNC;
    list[3] = tile_size(x2, y2, width2, height2, 0x7FFFFF, 0x7FF, ((u32)tile2 << 24) & 0x7FFFFFF);
    list[4] = ENDDL;
    return list;
}

Gfx* two_tex_scroll_selkor(Graph* graph, s32 tile1, s32 x1, s32 y1, s32 width1, s32 height1, s32 tile2, s32 x2,
                           s32 y2, s32 width2, s32 height2) {
    Gfx* list = tail_list(graph, 3);
    if (list == nullptr) return const_cast<Gfx*>(gfx_empty_list);
    list[0] = tile_size_selkor(x1, y1, width1, height1, ((u32)tile1 << 24) & 0x7000000);
    list[1] = tile_size_selkor(x2, y2, width2, height2, ((u32)tile2 << 24) & 0x7000000);
    list[2] = ENDDL;
    return list;
}

// ---------------------------------------------------------------- frame start and fades

void DisplayList_initialize(Graph* graph, u8 r, u8 g, u8 b, Game*) {
    THA_GA* clear_targets[] = {gfx_buf_opaque(graph), gfx_buf_translucent(graph), gfx_buf_overlay(graph),
                               gfx_buf_font(graph), gfx_buf_bg(graph)};
    for (THA_GA* buffer : clear_targets) append_call(buffer, RSP_RDP_clear_data);
    THA_GA* preset_targets[] = {gfx_buf_bg_light_fog(graph), gfx_buf_shadow(graph), gfx_buf_light(graph)};
    for (THA_GA* buffer : preset_targets) append_call(buffer, preset(2));
    // The presets hold no scissor, so the three buffers that were given one need this record.
    THA_GA* scissor_targets[] = {gfx_buf_opaque(graph), gfx_buf_translucent(graph), gfx_buf_overlay(graph),
                                 gfx_buf_font(graph),   gfx_buf_shadow(graph),      gfx_buf_light(graph),
                                 gfx_buf_bg(graph),     gfx_buf_bg_light_fog(graph)};
    for (THA_GA* buffer : scissor_targets) gfx_buf_append(buffer, 0xED000000u, 0xA00780u);
    ZW_setClearColor(r, g, b);
    mFont_Main_start(graph);
}

void fade_rgba8888_draw(Gfx** cursor, u32 rgba) {
    u32 alpha = rgba & 0xFF;
    Gfx* g = *cursor;
    // Full alpha needs no blending and takes the fill path. Zero alpha writes nothing and leaves
    // the cursor where it was.
    if (alpha == 255) {
        u32 r = (rgba >> 24) & 0xFF, green = (rgba >> 16) & 0xFF, b = (rgba >> 8) & 0xFF;
        // Packs five bits a channel and a set alpha bit, then doubles the pixel to fill the 32-bit
        // register: 0xFF8000FF gives 0xFC01 and so 0xFC01FC01.
        u32 c = ((r >> 3) << 11) | ((green >> 3) << 6) | ((b >> 3) << 1) | 1;
        g = write(g, 0xF7000000u, (c << 16) | c);
        g = write_call(g, fill_gfx);
    } else if (alpha != 0) {
        g = write(g, 0xFA000000u, rgba);
        g = write_call(g, fade_gfx);
    }
    *cursor = g;
}

// The colour still comes from rgba; nothing here forces it to black.
void fade_black_draw(Gfx** cursor, u32 rgba) { fade_rgba8888_draw(cursor, rgba); }

// ---------------------------------------------------------------- rectangles

Gfx* gfx_gDPFillRectangle1(Gfx* g, s32 ulx, s32 uly, s32 lrx, s32 lry) {
    // A shift by 15 is a doubling, a scaling to quarter pixels and a move to bit 12 in one: 320
    // becomes 640 pixels, or 0xA00.
    u32 w0 = 0xF6000000u | (((u32)lrx & 0x1FF) << 15) | (((u32)lry & 0x1FF) << 3);
    u32 w1 = (((u32)ulx & 0x1FF) << 15) | (((u32)uly & 0x1FF) << 3);
    return write(g, w0, w1);
}

Gfx* gfx_gDPFillRectangleF(Gfx* g, s32 ulx, s32 uly, s32 lrx, s32 lry) {
    // Ends one pixel earlier than gfx_gDPFillRectangle1, as fill mode needs: 320 gives 2 * 320 - 1
    // = 639.
    u32 w0 = 0xF6000000u | (((u32)(2 * lrx - 1) << 14) & 0xFFC000) | ((u32)(8 * lry - 4) & 0xFFF);
    u32 w1 = (((u32)ulx & 0x1FF) << 15) | (((u32)uly & 0x1FF) << 3);
    return write(g, w0, w1);
}

Gfx* gfx_gSPTextureRectangle1(Gfx* g, s32 ulx, s32 uly, s32 lrx, s32 lry, s32 tile, s32 s, s32 t, s32 dsdx,
                              s32 dtdy) {
    g = write(g, 0xE4000000u | (((u32)lrx & 0x7FF) << 13) | (((u32)lry & 0x7FF) << 1),
              (((u32)tile << 24) & 0x7000000) | (((u32)ulx & 0x7FF) << 13) | (((u32)uly & 0x7FF) << 1));
    g = write(g, 0xE1000000u, ((u32)s << 16) | ((u32)t & 0xFFFF));
    // The rectangle covers twice the pixels each way, so each pixel advances half the texture
    // step.
    return write(g, 0xF1000000u, ((u32)(dsdx >> 1) << 16) | ((u32)(dtdy >> 1) & 0xFFFF));
}

static u32 clipped(s32 v) {
    s16 doubled = (s16)(2 * v);
    return doubled < 0 ? 0 : ((u32)doubled & 0xFFF);
}

// The texture origin moved by the part of the rectangle clipped off.
static s32 clip_origin(s32 origin, s32 corner, s32 step) {
    s16 doubled = (s16)(2 * corner);
    if (doubled >= 0) return origin;
    s32 half = step >> 1;
    // The shift by 7 takes 2 fraction bits of the corner and 10 of the step to the 5 of the
    // origin. A corner of -8 with step 1024 gives -16 * 512 >> 7 = -64, which moves the origin on
    // by two texels.
    s32 correction = ((s32)doubled * half) >> 7;
    if (half >= 0) {
        if (correction > 0) correction = 0;
    } else if (correction < 0) {
        correction = 0;
    }
    return origin - correction;
}

Gfx* gfx_gSPScisTextureRectangle1(Gfx* g, s32 ulx, s32 uly, s32 lrx, s32 lry, s32 tile, s32 s, s32 t, s32 dsdx,
                                  s32 dtdy) {
    // Works on the raw corners, because clipped() turns a negative one into 0 and loses how much
    // was cut.
    s = clip_origin(s, ulx, dsdx);
    t = clip_origin(t, uly, dtdy);
    g = write(g, 0xE4000000u | (clipped(lrx) << 12) | clipped(lry),
              (((u32)tile << 24) & 0x7000000) | (clipped(ulx) << 12) | clipped(uly));
    g = write(g, 0xE1000000u, ((u32)s << 16) | ((u32)t & 0xFFFF));
    return write(g, 0xF1000000u, ((u32)(dsdx >> 1) << 16) | ((u32)(dtdy >> 1) & 0xFFFF));
}
