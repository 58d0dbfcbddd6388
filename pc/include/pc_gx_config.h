// The shader configuration and the two uniform blocks that the GX layer
// builds from its state and the back ends upload as they are, and the
// OpenGL side that turns them into shader programs.
#pragma once
#include "pc_types.h"

// The display-list combiner can fill four TEV stages, so the configuration
// carries four stage records: a draw never loses a stage.
enum {
    PC_GX_CONFIG_STAGES = 4,
    PC_GX_CONFIG_STAGE_BASE = 36,
    PC_GX_CONFIG_STAGE_WORDS = 32,
    PC_GX_CONFIG_WORDS = PC_GX_CONFIG_STAGE_BASE + PC_GX_CONFIG_STAGES * PC_GX_CONFIG_STAGE_WORDS,
};

// Words compared byte for byte; word names are those the shaders use after
// the "C_" prefix (global words 0-35, then 32 words per TEV stage).
struct PCGXConfig {
    s32 w[PC_GX_CONFIG_WORDS];
};
static_assert(sizeof(PCGXConfig) == PC_GX_CONFIG_WORDS * 4, "PCGXConfig is plain words");

// gx_vert: projection, model-view, normal matrix, two texture matrix rows.
struct PCGXVertBlock {
    f32 v[15][4];
};
// gx_frag: TEV registers, constants, channel colours, lights, fog,
// indirect matrices and alpha references.
struct PCGXFragBlock {
    f32 v[35][4];
};
static_assert(sizeof(PCGXVertBlock) == 15 * 16 && sizeof(PCGXFragBlock) == 35 * 16, "uniform block layouts");

// Global words of PCGXConfig.
enum {
    PC_GXC_NUM_STAGES = 0,
    PC_GXC_NUM_IND = 1,
    PC_GXC_NUM_CHANS = 2,
    PC_GXC_LIGHTING = 3,
    PC_GXC_MAT_SRC = 4,
    PC_GXC_AMB_SRC = 5,
    PC_GXC_ALPHA_LIGHTING = 6,
    PC_GXC_ALPHA_MAT_SRC = 7,
    PC_GXC_LIGHT_MASK = 8,
    PC_GXC_FOG = 9,
    PC_GXC_ACMP0 = 10,
    PC_GXC_ACMP1 = 11,
    PC_GXC_AOP = 12,
    PC_GXC_TEXGEN0 = 13,
    PC_GXC_TEXGEN1 = 14,
    PC_GXC_TEXMTX0 = 15,
    PC_GXC_TEXMTX1 = 16,
    PC_GXC_SWAPS = 17,      // the swap tables packed (below)
    PC_GXC_SWAP_BASE = 20,  // + 4 * table + channel (R, G, B, A)
};

// Words of one stage record, at PC_GX_CONFIG_STAGE_BASE + 32 * stage + k.
enum {
    PC_GXS_CA = 0, PC_GXS_CB, PC_GXS_CC, PC_GXS_CD,
    PC_GXS_AA, PC_GXS_AB, PC_GXS_AC, PC_GXS_AD,
    PC_GXS_COP, PC_GXS_AOP,
    PC_GXS_CBIAS, PC_GXS_CSCALE, PC_GXS_ABIAS, PC_GXS_ASCALE,
    PC_GXS_CCLAMP, PC_GXS_ACLAMP,
    PC_GXS_COUT, PC_GXS_AOUT,
    PC_GXS_RSWAP, PC_GXS_TSWAP,
    PC_GXS_KCSEL, PC_GXS_KASEL,
    PC_GXS_TC, PC_GXS_TEX,
    PC_GXS_IND, PC_GXS_IMTX, PC_GXS_IBIAS, PC_GXS_IWRAPS, PC_GXS_IWRAPT, PC_GXS_IADD,
    PC_GXS_INS, PC_GXS_OPS,  // the stage's other words packed (below)
};

// The uber program reads every word it uses once per pixel at least (a
// software renderer does that read for each pixel separately, even at a fixed
// place), and a stage's words at the pass's index, so the words it needs
// most are also packed, each a function of the words above (the
// configuration's identity does not change): the swap tables in SWAPS, two
// bits a channel, table t at bit 8 t; a stage's inputs and flags in INS and
// the rest of what its combiner needs in OPS, with every value already in
// the range the shader reads it in.
enum {
    PC_GX_INS_CA = 0, PC_GX_INS_AA = 16,  // 4 bits each from CA, 3 from AA
    PC_GX_INS_COP = 28, PC_GX_INS_AOP = 29, PC_GX_INS_CCLAMP = 30, PC_GX_INS_ACLAMP = 31,
    PC_GX_OPS_CBIAS = 0, PC_GX_OPS_CSCALE = 2, PC_GX_OPS_ABIAS = 4, PC_GX_OPS_ASCALE = 6,
    PC_GX_OPS_COUT = 8, PC_GX_OPS_AOUT = 10, PC_GX_OPS_RSWAP = 12, PC_GX_OPS_TSWAP = 14,
    PC_GX_OPS_KCSEL = 16, PC_GX_OPS_KASEL = 21,  // 5 bits each
    PC_GX_OPS_TC = 26, PC_GX_OPS_TEX = 27, PC_GX_OPS_IND = 28,  // IND: an indirect matrix is set
};

inline s32 pc_gx_stage_word(s32 stage, s32 k) {
    return PC_GX_CONFIG_STAGE_BASE + PC_GX_CONFIG_STAGE_WORDS * stage + k;
}

// Texture units of a GX draw: one per TEV stage, then the indirect stages.
enum {
    PC_GX_TEX_UNITS_STAGE = PC_GX_CONFIG_STAGES,  // units 0-3
    PC_GX_TEX_UNITS_IND = 2,                      // units 4-5
    PC_GX_TEX_UNITS = PC_GX_TEX_UNITS_STAGE + PC_GX_TEX_UNITS_IND,
};

// Dirty bits that make the next draw rebuild each piece of shader data.
// The configuration also follows texture loads (0x200): whether a stage
// samples its texture depends on a texture being bound to its map, and a
// texture loaded after the stage was last drawn must not stay unseen.
enum : u32 {
    PC_GX_VERT_BLOCK_DIRTY = 0x103,
    PC_GX_FRAG_BLOCK_DIRTY = 0xEE4,
    PC_GX_CONFIG_DIRTY = 0xFD8 | 0x200,
};

// Flags returned by pc_gx_shader_update and passed on to the back end's
// draw: which shader data the update rewrote.
enum : u32 {
    PC_GX_CHANGED_VERT = 1,
    PC_GX_CHANGED_FRAG = 2,
    PC_GX_CHANGED_CONFIG = 4,
};

// Name of configuration word i after "C_" (for example "S1_TSWAP"), or null
// outside the configuration.
const char* pc_gx_config_word_name(s32 word);

// FNV-1a over the words in four lanes, folded and mixed (not stored
// anywhere, so it may change between versions).
u32 pc_gx_config_hash(const PCGXConfig* cfg);

// The configuration the current GX state (g_gx) asks for.
void pc_gx_config_build(PCGXConfig* out);

// Texture-matrix slot (0-9) of a GX texture matrix id, -1 for none
// (the identity id 60 included).
s32 pc_gx_texmtx_slot(u32 id);

// Refreshes the shader data in g_gx that the dirty word touches; returns the
// PC_GX_CHANGED_* flags of what was rewritten (the configuration only when
// it really differs from the stored one).
u32 pc_gx_shader_update(u32 dirty);

// The back-end texture handles a draw needs: handles[0-3] for TEV stages 0-3,
// handles[4-5] for indirect stages 0-1; -1 where the stage is not in use or
// its texture map is not 0-7 (no program samples that unit), 0 where the
// map has no texture.
void pc_gx_shader_textures(s32 handles[PC_GX_TEX_UNITS]);

// Scenes and the configurations they draw with ("shader_cache/scenes.bin").
enum { PC_GX_SCENE_CONFIGS_MAX = 4096 };
// A scene starts: the back end is asked to build the specialised programs of
// the configurations this scene met before; returns how many were asked.
s32 pc_gx_scene_begin(s32 scene);
// Every draw: records the configuration for the current scene when it
// changed (flags as from pc_gx_shader_update) or is the scene's first.
void pc_gx_scene_note(const PCGXConfig* cfg, u32 changed);
// Forgets the record and closes the file (the next scene start reads it).
void pc_gx_scene_reset(void);

// OpenGL shader programs. Main thread, with the context current.
// Builds the uber program and the program table; a GX shader that cannot be
// built for this GPU ends the program.
void pc_gx_tev_init(void);
// Selects the program for the current configuration, makes it current and
// uploads the blocks it has not seen yet; flags as from pc_gx_shader_update.
void pc_gx_tev_use(u32 flags);
// At every frame start: the statistics line when verbose and something new
// finished compiling.
void pc_gx_tev_frame(void);
void pc_gx_tev_shutdown(void);
// Starts building the specialised program of a configuration a draw is
// about to need (in parallel where the driver compiles so); no-op when it
// exists, specialised programs are off or the table is full.
void pc_gx_tev_prepare(const PCGXConfig* cfg);

// State of the specialised program for a configuration: 0 none (or no
// table), 1 compiling, 2 ready, 3 failed.
s32 pc_gx_tev_program_state(const PCGXConfig* cfg);

// The vertex-to-pixel slots (four components each) the GX programs use: one
// past the highest location the vertex stage writes. The uber program hands
// most of what its pixels read on flat, so it needs more than the least a
// driver may offer.
s32 pc_gx_varying_slots(void);
// Whether a driver that takes vertex_out output and fragment_in input
// components can build the GX programs.
s32 pc_gx_varyings_fit(s32 vertex_out, s32 fragment_in);

// Whether the OpenGL programs index their textures by a value the draw fixes
// (the driver has GL_ARB_gpu_shader5): the uber program then samples in each
// stage pass only that stage's unit. Set at start; the text below follows it.
void pc_gx_shader_dynamic_samplers(s32 on);

// The shader text that is compiled: the prelude followed by the embedded
// source. stage 0 vertex, 1 fragment; uber != 0 reads the configuration at
// run time, otherwise cfg's words are baked in as constants. Writes at most
// size bytes (zero-terminated) and returns the full length.
s32 pc_gx_shader_text(s32 stage, s32 uber, const PCGXConfig* cfg, char* out, s32 size);
// The same for the uber variant made for a stage count (1-4) and materials
// without indirect stages, where both counts are constants; -1 for another
// count.
s32 pc_gx_uber_variant_text(s32 stage, s32 stages, char* out, s32 size);
