// The shader configuration and the two uniform blocks that the GX layer
// builds from its state and the back ends upload as they are.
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
