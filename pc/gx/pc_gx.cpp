// The GX layer's core: the state record, immediate-mode vertices, the rule
// that decides when the gathered vertices are drawn, and the draw itself.
#include "pc_gx_state.h"

#include "pc_gfx_backend.h"
#include "pc_input_script.h"
#include "pc_platform.h"
#include "sdk/gx.h"
#include "sdk/vi.h"

#include <cstring>

// Gathers GX immediate-mode vertices into one shared record, g_gx, and draws them through the
// backend a batch at a time. GXBegin opens a batch, each position call starts a vertex that later
// attribute calls fill in, and the batch is drawn at GXEnd, at the next GXBegin, or once the
// promised vertex count is reached. Render settings sit in the same record with a dirty word, so a
// draw sends the backend only the groups marked as changed. Code that alters backend state
// directly must set the matching dirty bits, or the next draw will trust stale state.
PCGXState g_gx;

// --- Colour words ------------------------------------------------------------

void pc_unpack_rgba8f(u32 word, f32 out[4]) {
    // Red is the top byte here, so 0xFF800000 gives 1.0, about 0.502, 0 and 0.
    out[0] = (f32)((word >> 24) & 0xFF) / 255.0f;
    out[1] = (f32)((word >> 16) & 0xFF) / 255.0f;
    out[2] = (f32)((word >> 8) & 0xFF) / 255.0f;
    out[3] = (f32)(word & 0xFF) / 255.0f;
}

void pc_unpack_gxcolor_f(u32 word, f32 out[4]) {
    out[0] = (f32)(word & 0xFF) / 255.0f;
    out[1] = (f32)((word >> 8) & 0xFF) / 255.0f;
    out[2] = (f32)((word >> 16) & 0xFF) / 255.0f;
    out[3] = (f32)((word >> 24) & 0xFF) / 255.0f;
}

// --- Code tables -------------------------------------------------------------

s32 pc_gx_prim_code(u32 gx_primitive) {
    switch (gx_primitive) {
    case GX_QUADS: return PC_GFX_PRIM_QUADS;
    case GX_TRIANGLES: return PC_GFX_PRIM_TRIANGLES;
    case GX_TRIANGLESTRIP: return PC_GFX_PRIM_TRIANGLE_STRIP;
    case GX_TRIANGLEFAN: return PC_GFX_PRIM_TRIANGLE_FAN;
    case GX_LINES: return PC_GFX_PRIM_LINES;
    case GX_LINESTRIP: return PC_GFX_PRIM_LINE_STRIP;
    case GX_POINTS: return PC_GFX_PRIM_POINTS;
    // An unknown code still draws, as separate triangles.
    default: return PC_GFX_PRIM_TRIANGLES;
    }
}

// GX uses one code for "source colour" whichever side it sits on; as a
// source factor it means the colour already in the frame.
s32 pc_gx_blend_src_code(s32 gx_factor) {
    switch (gx_factor) {
    case GX_BL_ZERO: return PC_GFX_BLEND_ZERO;
    case GX_BL_ONE: return PC_GFX_BLEND_ONE;
    case GX_BL_DSTCLR: return PC_GFX_BLEND_DST_COLOR;
    case GX_BL_INVDSTCLR: return PC_GFX_BLEND_INV_DST_COLOR;
    case GX_BL_SRCALPHA: return PC_GFX_BLEND_SRC_ALPHA;
    case GX_BL_INVSRCALPHA: return PC_GFX_BLEND_INV_SRC_ALPHA;
    case GX_BL_DSTALPHA: return PC_GFX_BLEND_DST_ALPHA;
    case GX_BL_INVDSTALPHA: return PC_GFX_BLEND_INV_DST_ALPHA;
    // The fallbacks of the two tables differ: ONE for the source here and ZERO for the destination
    // below, which together mean a plain overwrite.
    default: return PC_GFX_BLEND_ONE;
    }
}

s32 pc_gx_blend_dst_code(s32 gx_factor) {
    switch (gx_factor) {
    case GX_BL_ZERO: return PC_GFX_BLEND_ZERO;
    case GX_BL_ONE: return PC_GFX_BLEND_ONE;
    case GX_BL_SRCCLR: return PC_GFX_BLEND_SRC_COLOR;
    case GX_BL_INVSRCCLR: return PC_GFX_BLEND_INV_SRC_COLOR;
    case GX_BL_SRCALPHA: return PC_GFX_BLEND_SRC_ALPHA;
    case GX_BL_INVSRCALPHA: return PC_GFX_BLEND_INV_SRC_ALPHA;
    case GX_BL_DSTALPHA: return PC_GFX_BLEND_DST_ALPHA;
    case GX_BL_INVDSTALPHA: return PC_GFX_BLEND_INV_DST_ALPHA;
    default: return PC_GFX_BLEND_ZERO;
    }
}

// --- Life cycle --------------------------------------------------------------

static void set_identity34(f32 m[3][4]) {
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 4; c++) m[r][c] = (r == c) ? 1.0f : 0.0f;
}

// Sets the backend without touching g_gx, so the two may disagree afterwards: blending is on here
// while pc_gx_init records GX_BM_NONE. Both callers mark everything dirty, which makes the next
// draw apply the record over these values.
static void default_backend_state(void) {
    pc_gfx_depth_test(1);
    pc_gfx_depth_func(PC_GFX_CMP_LEQUAL);
    pc_gfx_blend(1);
    pc_gfx_blend_func(PC_GFX_BLEND_SRC_ALPHA, PC_GFX_BLEND_INV_SRC_ALPHA);
}

void pc_gx_init(void) {
    // Everything not set below starts at zero, including the vertex count, the pending flag and
    // the clear colour.
    std::memset(&g_gx, 0, sizeof(g_gx));

    for (int i = 0; i < 4; i++) g_gx.proj[i][i] = 1.0f;
    g_gx.proj_type = GX_PERSPECTIVE;
    for (int i = 0; i < PC_GX_MAX_MTX; i++) {
        set_identity34(g_gx.pos_mtx[i]);
        for (int r = 0; r < 3; r++) g_gx.nrm_mtx[i][r][r] = 1.0f;
    }

    g_gx.num_tev_stages = 1;
    g_gx.num_chans = 1;
    g_gx.num_tex_gens = 0;
    g_gx.cull_mode = GX_CULL_NONE;

    g_gx.z_enable = 1;
    g_gx.z_func = GX_LEQUAL;
    g_gx.z_write = 1;
    g_gx.color_write = 1;
    g_gx.alpha_write = 1;
    g_gx.blend_type = GX_BM_NONE;
    g_gx.blend_src = GX_BL_ONE;
    g_gx.blend_dst = GX_BL_ZERO;
    // Both alpha compares pass until the game sets its own; a zeroed record
    // would compare "never" and discard every pixel of every draw.
    g_gx.alpha_comp0 = GX_ALWAYS;
    g_gx.alpha_op = GX_AOP_AND;
    g_gx.alpha_comp1 = GX_ALWAYS;

    g_gx.clear_depth = 1.0f;

    // Each swap table starts as the identity, channel c reading channel c, where zeroes would make
    // all four read channel 0.
    for (int t = 0; t < 4; t++)
        for (int c = 0; c < 4; c++) g_gx.swap_table[t][c] = c;
    for (int ch = 0; ch < 2; ch++)
        for (int c = 0; c < 4; c++) g_gx.mat_color[ch][c] = 1.0f;

    pc_gfx_gx_init();
    pc_gx_texture_init();

    default_backend_state();
    g_gx.dirty = PC_GX_DIRTY_ALL;
}

void pc_gx_begin_frame(void) {
    // This and the resets down to the skip test run on skipped frames too; only the backend work
    // after the test is left out.
    pc_gx_tev_frame();

    g_pc_widescreen_stretch = 0;
    pc_gx_update_aspect();
    g_ui_place = 0;

    if (g_pc_vi_skip) return;

    pc_gfx_depth_write(1);
    pc_gfx_color_write(1, 1);
    pc_gfx_scissor_test(0);
    pc_gfx_viewport(0, 0, g_pc_window_w, g_pc_window_h);
    pc_gfx_clear(1, 1, g_gx.clear_color, g_gx.clear_depth);
    // The clear needed every write on; the game's own depth-write and
    // colour-mask settings hold across frames, so the next draw puts them
    // back.
    g_gx.dirty |= PC_GX_DIRTY_DEPTH | PC_GX_DIRTY_COLOR_MASK;
}

// Makes the next draw send its state afresh after something else has used the backend. The game's
// settings in g_gx are kept; only the record of what the backend already holds is dropped.
void pc_gx_restore_after_kestro(void) {
    g_gx.dirty = PC_GX_DIRTY_ALL;
    g_gx.current_program = 0;
    default_backend_state();
}

void pc_gx_shutdown(void) {
    pc_gfx_gx_shutdown();
    pc_gx_texture_shutdown();
    pc_gx_efb_capture_cleanup();
}

// --- Vertex submission -------------------------------------------------------

static inline void commit_pending(void) {
    // A vertex past PC_GX_MAX_VERTS is silently dropped, which keeps the write inside verts. The
    // pending flag is left set, so each caller must set or clear it itself.
    if (g_gx.vertex_pending && g_gx.vert_count < PC_GX_MAX_VERTS) g_gx.verts[g_gx.vert_count++] = g_gx.cur;
}

void GXBegin(GXPrimitive type, GXVtxFmt vtxfmt, u16 nverts) {
    // Must come before the fields below change, since drawing the old batch reads its prim_type
    // and vert_count.
    pc_gx_commit_pending_and_flush();
    g_gx.prim_type = (u32)type;
    g_gx.prim_vtx_fmt = (u32)vtxfmt;
    g_gx.prim_vert_count = nverts;
    g_gx.in_primitive = 1;
    g_gx.vert_count = 0;
    g_gx.vertex_pending = 0;
    std::memset(&g_gx.cur, 0, sizeof(g_gx.cur));
    // Opaque white is the starting colour, so a batch that never sends one is drawn white rather
    // than transparent black.
    std::memset(g_gx.cur.color, 0xFF, sizeof(g_gx.cur.color));
}

// Does nothing if the batch was already drawn on reaching its count, because in_primitive is then
// 0.
void GXEnd(void) { pc_gx_commit_pending_and_flush(); }

// Each position starts a vertex: the previous one is complete then. Normal
// and texture coordinate start at zero, the colour carries over.
void GXPosition3f32(f32 x, f32 y, f32 z) {
    // The finished vertex has to be stored before cur is overwritten. Attribute calls therefore
    // belong after their position: a colour sent before the next position still lands on the
    // previous vertex.
    commit_pending();
    u8 color[4];
    std::memcpy(color, g_gx.cur.color, sizeof(color));
    std::memset(&g_gx.cur, 0, sizeof(g_gx.cur));
    std::memcpy(g_gx.cur.color, color, sizeof(color));
    g_gx.cur.position[0] = x;
    g_gx.cur.position[1] = y;
    g_gx.cur.position[2] = z;
    g_gx.vertex_pending = 1;
}

void GXPosition2f32(f32 x, f32 y) { GXPosition3f32(x, y, 0.0f); }
void GXPosition2u16(u16 x, u16 y) { GXPosition3f32((f32)x, (f32)y, 0.0f); }
void GXPosition2s16(s16 x, s16 y) { GXPosition3f32((f32)x, (f32)y, 0.0f); }

void GXNormal3f32(f32 x, f32 y, f32 z) {
    g_gx.cur.normal[0] = x;
    g_gx.cur.normal[1] = y;
    g_gx.cur.normal[2] = z;
}

void GXColor4u8(u8 r, u8 g, u8 b, u8 a) {
    g_gx.cur.color[0] = r;
    g_gx.cur.color[1] = g;
    g_gx.cur.color[2] = b;
    g_gx.cur.color[3] = a;
}

// Red is in the top byte, as in pc_unpack_rgba8f: 0x11223344 gives r 0x11, g 0x22, b 0x33, a 0x44.
void GXColor1u32(u32 rgba) { GXColor4u8((u8)(rgba >> 24), (u8)(rgba >> 16), (u8)(rgba >> 8), (u8)rgba); }

void GXTexCoord2f32(f32 s, f32 t) {
    g_gx.cur.texcoord[0] = s;
    g_gx.cur.texcoord[1] = t;
}

// The integer forms store the raw number without applying the format's fraction bits, so 128
// becomes 128.0.
void GXTexCoord2s16(s16 s, s16 t) { GXTexCoord2f32((f32)s, (f32)t); }
void GXTexCoord2u16(u16 s, u16 t) { GXTexCoord2f32((f32)s, (f32)t); }
void GXTexCoord2u8(u8 s, u8 t) { GXTexCoord2f32((f32)s, (f32)t); }

void GXSetVtxDesc(GXAttr attr, GXAttrType type) {
    // The unsigned cast turns a negative attribute into a huge one, so a single compare rejects
    // both ends.
    if ((u32)attr < PC_GX_MAX_ATTR) g_gx.vtx_desc[attr] = (s32)type;
}

void GXClearVtxDesc(void) { std::memset(g_gx.vtx_desc, 0, sizeof(g_gx.vtx_desc)); }

// Keeps only the fraction bits of the eight texture coordinates; other attributes are ignored, as
// are the component count and type. The separate given flag tells a fraction of 0 that was set
// from one never set.
void GXSetVtxAttrFmt(GXVtxFmt vtxfmt, GXAttr attr, GXCompCnt, GXCompType, u8 frac) {
    if ((u32)vtxfmt >= PC_GX_MAX_VTXFMT || attr < GX_VA_TEX0 || attr > GX_VA_TEX7) return;
    g_gx.vtx_fmt_given[vtxfmt][attr - GX_VA_TEX0] = 1;
    g_gx.vtx_frac[vtxfmt][attr - GX_VA_TEX0] = frac;
}

void GXInvalidateVtxCache(void) {}

// --- Flushing ----------------------------------------------------------------

void pc_gx_commit_pending_and_flush(void) {
    // Makes a second call harmless: in_primitive is cleared below before the draw, so one batch
    // cannot be drawn twice.
    if (!g_gx.in_primitive) return;
    commit_pending();
    g_gx.vertex_pending = 0;
    g_gx.in_primitive = 0;
    if (g_gx.vert_count > 0) pc_gx_flush_vertices();
}

// Draws early once all promised vertices are in, without waiting for GXEnd. The last vertex is
// still pending then: for a quad, 3 stored plus 1 pending makes 4. Its colour and texture
// coordinate must already have been sent, as later ones would miss the draw. A promised count of 0
// leaves the batch to GXEnd or the next GXBegin.
void pc_gx_flush_if_begin_complete(void) {
    if (!g_gx.in_primitive || g_gx.prim_vert_count == 0) return;
    s32 have = g_gx.vert_count + (g_gx.vertex_pending ? 1 : 0);
    if (have >= (s32)g_gx.prim_vert_count) pc_gx_commit_pending_and_flush();
}

// --- The draw ----------------------------------------------------------------

// A unit no stage samples is bound to nothing rather than left with an
// earlier draw's texture: the uber program reads every unit, and a software
// renderer pays for what is bound there.
static void bind_unit(s32 unit, s32 handle) {
    // Zero leaves the unit as it is, a negative handle unbinds it, and a positive one is bound.
    if (!handle) return;
    pc_gfx_active_unit(unit);
    pc_gfx_bind(handle < 0 ? PC_GFX_NO_TEXTURE : handle);
}

static void bind_draw_textures(u32 dirty) {
    if (!(dirty & (PC_GX_DIRTY_TEXMAPS | PC_GX_DIRTY_INDIRECT | PC_GX_DIRTY_TEV_STAGES))) return;
    s32 handles[PC_GX_TEX_UNITS] = {};
    pc_gx_shader_textures(handles);
    // A texture map change rebinds both ranges of units, a stage change only the stage units, and
    // an indirect change only those above them.
    if (dirty & (PC_GX_DIRTY_TEXMAPS | PC_GX_DIRTY_TEV_STAGES)) {
        for (s32 u = 0; u < PC_GX_TEX_UNITS_STAGE; u++) bind_unit(u, handles[u]);
    }
    if (dirty & (PC_GX_DIRTY_TEXMAPS | PC_GX_DIRTY_INDIRECT)) {
        for (s32 u = PC_GX_TEX_UNITS_STAGE; u < PC_GX_TEX_UNITS; u++) bind_unit(u, handles[u]);
    }
    // Leaves unit 0 active, so the loops' last unit does not stay selected for later texture
    // calls.
    pc_gfx_active_unit(0);
}

static void apply_fixed_function(u32 dirty) {
    if (dirty & PC_GX_DIRTY_DEPTH) {
        if (g_gx.z_enable) {
            pc_gfx_depth_test(1);
            u32 func = (u32)g_gx.z_func;
            // GX compare codes go through unchanged, so the backend's must share their numbering
            // from 0 to 7. Anything else, negatives included through the cast, becomes
            // less-or-equal.
            pc_gfx_depth_func(func > 7 ? PC_GFX_CMP_LEQUAL : (s32)func);
        } else {
            pc_gfx_depth_test(0);
        }
        pc_gfx_depth_write(g_gx.z_write ? 1 : 0);
    }
    if (dirty & PC_GX_DIRTY_COLOR_MASK) pc_gfx_color_write(g_gx.color_write ? 1 : 0, g_gx.alpha_write ? 1 : 0);
    // An out-of-range cull mode keeps whatever the backend last had.
    if ((dirty & PC_GX_DIRTY_CULL) && (u32)g_gx.cull_mode <= 3) pc_gfx_cull(g_gx.cull_mode);
    if (dirty & PC_GX_DIRTY_BLEND) {
        switch (g_gx.blend_type) {
        case GX_BM_NONE:
        // Logic operations are not carried out; such draws simply replace the colour, as with no
        // blending.
        case GX_BM_LOGIC:
            pc_gfx_blend(0);
            break;
        case GX_BM_BLEND:
            pc_gfx_blend(1);
            pc_gfx_blend_func(pc_gx_blend_src_code(g_gx.blend_src), pc_gx_blend_dst_code(g_gx.blend_dst));
            break;
        case GX_BM_SUBTRACT:
            pc_gfx_blend(1);
            pc_gfx_blend_subtract(1);
            // The game's own factors are ignored in this mode. With both at one, the source is
            // taken from the frame: 0.75 in the frame and 0.25 drawn leaves 0.5.
            pc_gfx_blend_func(PC_GFX_BLEND_ONE, PC_GFX_BLEND_ONE);
            break;
        default:
            break;
        }
    }
}

// The draw in the renderer's frame figures; with pixels counted, its
// vertices through the same transform as the vertex program's.
static void count_draw(s32 prim, bool changed) {
    if (!pc_gfx_counting_pixels()) {
        pc_gfx_count_gx_draw(prim, nullptr, 0, changed ? 1 : 0);
        return;
    }
    // Static to keep a full batch of positions off the stack; the contents are overwritten by each
    // counted draw.
    static f32 clip[PC_GX_MAX_VERTS][4];
    const f32 (*mv)[4] = g_gx.pos_mtx[g_gx.cur_mtx];
    for (s32 i = 0; i < g_gx.vert_count; i++) {
        const f32* p = g_gx.verts[i].position;
        f32 eye[4];
        // The position matrix has three rows, so the input's w counts as 1 and column 3 is added
        // as the translation. One matrix, cur_mtx, serves the whole batch.
        for (s32 r = 0; r < 3; r++) eye[r] = mv[r][0] * p[0] + mv[r][1] * p[1] + mv[r][2] * p[2] + mv[r][3];
        eye[3] = 1.0f;
        for (s32 r = 0; r < 4; r++)
            clip[i][r] = g_gx.proj[r][0] * eye[0] + g_gx.proj[r][1] * eye[1] + g_gx.proj[r][2] * eye[2] +
                         g_gx.proj[r][3] * eye[3];
    }
    pc_gfx_count_gx_draw(prim, clip, g_gx.vert_count, changed ? 1 : 0);
}

void pc_gx_flush_vertices(void) {
    if (g_gx.vert_count <= 0) return;
    // A skipped frame keeps its dirty word so the first shown draw applies it.
    if (g_pc_skip_draw || g_pc_vi_skip) return;

    u32 dirty = g_gx.dirty;
    // Runs before the scene note, which is given g_gx.config and the changed bits returned here.
    // The textures and fixed state below work from the saved dirty word instead.
    u32 changed = pc_gx_shader_update(dirty);
    pc_gx_scene_note(&g_gx.config, changed);
    bind_draw_textures(dirty);
    apply_fixed_function(dirty);

    const s32 prim = pc_gx_prim_code(g_gx.prim_type);
    count_draw(prim, dirty != 0);
    pc_gfx_draw_gx(prim, g_gx.verts, g_gx.vert_count, changed);

    if (g_gx.blend_type == GX_BM_SUBTRACT) {
        // Reverse subtract is switched off after every draw, so the next
        // draw must set its blending again.
        pc_gfx_blend_subtract(0);
        // A plain assignment is enough, as every other dirty group has just been handled by this
        // draw.
        g_gx.dirty = PC_GX_DIRTY_BLEND;
    } else {
        g_gx.dirty = 0;
    }
}
