// The GX layer's one state record: every GX call writes it, and the draw
// turns its dirty parts into shader data, texture bindings and back-end
// render state, once per drawn primitive.
#pragma once
#include "pc_gx_config.h"
#include "pc_gx_screen.h"
#include "pc_gx_texture.h"
#include "pc_gx_vertex.h"
#include "pc_types.h"

enum {
    PC_GX_MAX_VERTS = 65536,
    PC_GX_MAX_ATTR = 26,
    PC_GX_MAX_VTXFMT = 8,
    PC_GX_MAX_MTX = 10,
    PC_GX_MAX_TEV_STAGES = 16,
    PC_GX_MAX_TEXGENS = 8,
    PC_GX_MAX_LIGHTS = 8,
    PC_GX_MAX_IND_STAGES = 4,
    PC_GX_MAX_IND_MTX = 3,
};

// Dirty bits: each state call ORs its bit in; the next draw recomputes,
// rebinds or reapplies what the bits name, then clears the word.
enum : u32 {
    PC_GX_DIRTY_PROJECTION = 0x1,     // vertex block
    PC_GX_DIRTY_MATRICES = 0x2,       // vertex block
    PC_GX_DIRTY_TEV_COLORS = 0x4,     // fragment block
    PC_GX_DIRTY_TEV_STAGES = 0x8,     // configuration, stage textures
    PC_GX_DIRTY_SWAP_TABLES = 0x10,   // configuration
    PC_GX_DIRTY_KCOLORS = 0x20,       // fragment block
    PC_GX_DIRTY_ALPHA_COMPARE = 0x40, // configuration, fragment block
    PC_GX_DIRTY_LIGHTING = 0x80,      // configuration, fragment block
    PC_GX_DIRTY_TEXGEN = 0x100,       // vertex block, configuration
    // 0x200: configuration, fragment block, stage and indirect textures
    // (the same bit as PC_GX_DIRTY_TEXTURES of pc_gx_texture.h, here in the
    // dirty word's own type)
    PC_GX_DIRTY_TEXMAPS = PC_GX_DIRTY_TEXTURES,
    PC_GX_DIRTY_INDIRECT = 0x400,     // configuration, fragment block, indirect textures
    PC_GX_DIRTY_FOG = 0x800,          // configuration, fragment block
    PC_GX_DIRTY_DEPTH = 0x1000,
    PC_GX_DIRTY_COLOR_MASK = 0x2000,
    PC_GX_DIRTY_CULL = 0x4000,
    PC_GX_DIRTY_BLEND = 0x8000,
    PC_GX_DIRTY_ALL = 0xFFFF,
};

struct PCGXTevStage {
    s32 color_in[4]; // a, b, c, d: GX colour arguments 0-15
    s32 alpha_in[4]; // a, b, c, d: GX alpha arguments 0-7
    s32 color_op, color_bias, color_scale, color_clamp, color_out;
    s32 alpha_op, alpha_bias, alpha_scale, alpha_clamp, alpha_out;
    s32 tex_coord, tex_map, channel; // from GXSetTevOrder
    s32 kcolor_sel;
    s32 kalpha_sel;
    s32 ras_swap;
    s32 tex_swap;
    s32 ind_stage, ind_format, ind_bias, ind_mtx, ind_wrap_s, ind_wrap_t, ind_add_prev, ind_lod, ind_alpha;
};

struct PCGXTexGen {
    s32 type, src, mtx;
};

struct PCGXChanCtrl {
    s32 enable, amb_src, mat_src, light_mask, diff_fn, attn_fn;
};

struct PCGXLight {
    f32 pos[3];
    f32 dir[3];
    f32 color[4];
    f32 atten_a[3];
    f32 atten_k[3];
};
static_assert(sizeof(PCGXLight) == 16 * 4, "a hardware light is 16 floats");

struct PCGXIndStage {
    s32 tex_coord, tex_map, scale_s, scale_t;
};

enum { PC_GX_CHAN_COLOR = 0, PC_GX_CHAN_ALPHA = 1 };

struct PCGXState {
    // open primitive
    u32 prim_type;
    u32 prim_vtx_fmt;
    u32 prim_vert_count; // the 16-bit count given to GXBegin
    s32 in_primitive;

    // vertex batch
    PCGXVertex verts[PC_GX_MAX_VERTS];
    s32 vert_count;

    // current vertex (its pending flag is in the draw bookkeeping)
    PCGXVertex cur;

    // vertex description (kept, never read for drawing)
    s32 vtx_desc[PC_GX_MAX_ATTR];
    u8 vtx_fmt_given[PC_GX_MAX_VTXFMT][8]; // per format, TEX0-TEX7
    u8 vtx_frac[PC_GX_MAX_VTXFMT][8];

    // transform
    f32 proj[4][4];
    s32 proj_type; // 0 perspective, 1 orthographic
    f32 pos_mtx[PC_GX_MAX_MTX][3][4];
    f32 nrm_mtx[PC_GX_MAX_MTX][3][3];
    f32 tex_mtx[PC_GX_MAX_MTX][3][4];
    s32 cur_mtx;
    f32 viewport[6]; // x, y, width, height, near, far
    s32 scissor[4];  // x, y, width, height

    // TEV
    s32 num_tev_stages;
    PCGXTevStage tev[PC_GX_MAX_TEV_STAGES];
    f32 tev_reg[4][4]; // previous, register 0, 1, 2 (RGBA)
    f32 kcolor[4][4];
    s32 swap_table[4][4];

    // texture coordinates
    s32 num_tex_gens;
    PCGXTexGen texgen[PC_GX_MAX_TEXGENS];

    // texture maps
    PCGXTexMap texmap[PC_GX_TEX_MAPS];

    // colour channels and lights
    s32 num_chans;
    f32 amb_color[2][4];
    f32 mat_color[2][4];
    PCGXChanCtrl chan[2][2]; // [channel][PC_GX_CHAN_COLOR or PC_GX_CHAN_ALPHA]
    PCGXLight lights[PC_GX_MAX_LIGHTS];

    // pixel state
    s32 blend_type, blend_src, blend_dst, logic_op;
    s32 z_enable, z_func, z_write;
    s32 color_write, alpha_write;
    s32 alpha_comp0, alpha_ref0, alpha_op, alpha_comp1, alpha_ref1;
    s32 cull_mode;
    s32 fog_type;
    f32 fog_start, fog_end, fog_near, fog_far;
    f32 fog_color[4];

    // palettes
    PCGXTlut tlut[PC_GX_TLUT_SLOTS];

    // indirect
    s32 num_ind_stages;
    PCGXIndStage ind[PC_GX_MAX_IND_STAGES];
    f32 ind_mtx[PC_GX_MAX_IND_MTX][2][3];
    s32 ind_mtx_scale[PC_GX_MAX_IND_MTX];

    // draw bookkeeping
    s32 vertex_pending;
    u32 current_program; // OpenGL program in use, 0 = none selected yet

    // shader data, in upload layout
    PCGXVertBlock vert_block;
    PCGXFragBlock frag_block;
    PCGXConfig config;

    // copies
    f32 clear_color[4];
    f32 clear_depth;
    s32 disp_copy_src[4]; // x, y, width, height
    s32 disp_copy_dst[2]; // width, height
    s32 tex_copy_src[4];  // x, y, width, height in 640 x 480 units
    s32 tex_copy_dst_w, tex_copy_dst_h;
    u32 tex_copy_fmt;
    s32 tex_copy_mipmap;

    u32 dirty;
};

extern PCGXState g_gx;

// Life cycle.
void pc_gx_init(void);
void pc_gx_begin_frame(void);
void pc_gx_restore_after_kestro(void);
void pc_gx_shutdown(void);

// Flushing. Every state-changing GX call starts with
// pc_gx_flush_if_begin_complete so a change after the last declared vertex
// of a primitive does not reach back into it.
void pc_gx_flush_if_begin_complete(void);
void pc_gx_commit_pending_and_flush(void);
void pc_gx_flush_vertices(void);

// Mapping tables of the draw (GX values to back-end codes).
s32 pc_gx_prim_code(u32 gx_primitive);
s32 pc_gx_blend_src_code(s32 gx_factor);
s32 pc_gx_blend_dst_code(s32 gx_factor);

// Colour words to four floats, each byte / 255.
// pc_unpack_rgba8f: 0xRRGGBBAA (red in the highest byte).
// pc_unpack_gxcolor_f: red in the lowest byte (a GX colour read as a word).
void pc_unpack_rgba8f(u32 word, f32 out[4]);
void pc_unpack_gxcolor_f(u32 word, f32 out[4]);

// Texture copies and the screen captures they leave behind.
void pc_gx_copy_tex_execute(void* dest, s32 clear);
void pc_gx_efb_capture_store(const void* dest, s32 handle);
s32 pc_gx_efb_capture_find(const void* dest);
void pc_gx_efb_capture_cleanup(void);

// GX display-list recorder: only the four texture-copy commands are kept.
enum : u32 {
    PC_GX_DL_TEX_COPY_SRC = 0x1001, // x, y, width, height
    PC_GX_DL_TEX_COPY_DST = 0x1002, // width, height, format, mipmap
    PC_GX_DL_COPY_FILTER = 0x1003,
    PC_GX_DL_COPY_TEX = 0x1004, // destination (u64), clear
};
struct PCGXDisplayListRecorder {
    s32 recording;
    u8* buf;
    u32 capacity;
    u32 used;
    s32 overflow;
};
extern PCGXDisplayListRecorder g_pc_gx_dl;
void pc_gx_dl_write(const void* bytes, u32 length);
