// The OpenGL program table of the GX shaders, shared with the program cache
// file, which fills slots with programs the driver gives back.
#pragma once
#include "pc_gx_config.h"

// One linked GX program and the block versions it has last received.
struct PCGXProgram {
    u32 program;           // OpenGL program name, 0 for none
    s32 loc_vert;          // uniform locations; -1 where the linker removed them
    s32 loc_frag;
    s32 loc_cfg;
    u32 uploaded_vert;     // block versions last uploaded to this program
    u32 uploaded_frag;
    u32 uploaded_cfg;
};

enum {
    PC_GX_SLOT_EMPTY = 0,
    PC_GX_SLOT_COMPILING = 1,
    PC_GX_SLOT_READY = 2,
    PC_GX_SLOT_FAILED = 3,
};

enum {
    PC_GX_PROGRAM_SLOTS = 2048,
    PC_GX_PROGRAM_MAX_FILLED = 1536,
};

struct PCGXProgramSlot {
    PCGXConfig cfg;
    u32 hash;
    PCGXProgram prog;
    s32 state;
};

// The slot for a configuration: the first empty slot or the one holding the
// same configuration along the probe sequence of its hash; -1 when the table
// does not exist or holds neither.
s32 pc_gx_program_probe(const PCGXConfig* cfg, u32 hash);
PCGXProgramSlot* pc_gx_program_slot(s32 index);
// Filled slots so far (cache loads and compiles together).
s32 pc_gx_program_filled(void);
void pc_gx_program_count_filled(void);
// Reads the link result of a program and, when linked, looks up its block
// locations and sets its samplers. name: "uber", "specialized", "cached".
// Returns 1 when the program is usable.
s32 pc_gx_program_finish(const char* name, PCGXProgram* prog);

// The program cache file. Loading fills ready slots and returns how many;
// storing appends a program that linked in this run.
s32 pc_gx_cache_load(void);
void pc_gx_cache_store(const PCGXProgramSlot* slot);
void pc_gx_cache_close(void);

// The uber variant for a stage count (1-4): its state as a slot's, EMPTY for
// another count. With variants only on, draws take the variant (or the uber
// program) even where a specialised program is ready or could be built: a
// seam for tests and benchmarks that measure the variants.
s32 pc_gx_tev_variant_state(s32 stages);
void pc_gx_tev_variants_only(s32 on);

// GX draws since the shaders started, by the program that drew them:
// specialised, an uber variant, the uber program.
void pc_gx_tev_draw_counts(u64* specialised, u64* variant, u64* uber);
