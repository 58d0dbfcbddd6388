// TEV stages, registers, swap tables and indirect texturing: recorded in the
// state record and turned into the shader configuration at the next draw.
#include "pc_gx_state.h"

#include "sdk/gx.h"

#include <cstring>

// Stores the arguments of each TEV setter in g_gx and raises a dirty flag for the part that
// changed. The setters for stages, registers and swap tables first flush a finished primitive,
// then write, then flag; the indirect ones only write and flag. Stage setters reach their record
// through stage_of, whose null result makes them drop the write for a stage out of range.
// GXSetTevOp and GXSetTevDirect are shorthands that fill many fields at once, and
// __GXSetIndirectMask records nothing.
static PCGXTevStage* stage_of(GXTevStageID stage) {
    // The unsigned cast lets one comparison reject both ends: a stage of -1 becomes 0xFFFFFFFF and
    // fails it.
    return (u32)stage < PC_GX_MAX_TEV_STAGES ? &g_gx.tev[stage] : nullptr;
}

void GXSetNumTevStages(u8 count) {
    // This must come before the write. A primitive that has all its vertices may still be waiting
    // to be drawn, and it has to use the state set before this call.
    pc_gx_flush_if_begin_complete();
    g_gx.num_tev_stages = count;
    g_gx.dirty |= PC_GX_DIRTY_TEV_STAGES;
}

void GXSetTevColorIn(GXTevStageID stage, GXTevColorArg a, GXTevColorArg b, GXTevColorArg c, GXTevColorArg d) {
    pc_gx_flush_if_begin_complete();
    if (PCGXTevStage* s = stage_of(stage)) {
        // The stage blends a towards b by c and adds d: d + (1 - c) * a + c * b. With a = 0, b =
        // 0.5, c = 0.5 and d = 0.25 the result is 0.5, before bias and scale.
        s->color_in[0] = a;
        s->color_in[1] = b;
        s->color_in[2] = c;
        s->color_in[3] = d;
    }
    // The flag is raised even when the stage was rejected; the recorded stages are unchanged then.
    g_gx.dirty |= PC_GX_DIRTY_TEV_STAGES;
}

void GXSetTevAlphaIn(GXTevStageID stage, GXTevAlphaArg a, GXTevAlphaArg b, GXTevAlphaArg c, GXTevAlphaArg d) {
    pc_gx_flush_if_begin_complete();
    if (PCGXTevStage* s = stage_of(stage)) {
        s->alpha_in[0] = a;
        s->alpha_in[1] = b;
        s->alpha_in[2] = c;
        s->alpha_in[3] = d;
    }
    g_gx.dirty |= PC_GX_DIRTY_TEV_STAGES;
}

void GXSetTevColorOp(GXTevStageID stage, GXTevOp op, GXTevBias bias, GXTevScale scale, GXBool clamp,
                     GXTevRegID out_reg) {
    pc_gx_flush_if_begin_complete();
    if (PCGXTevStage* s = stage_of(stage)) {
        s->color_op = op;
        s->color_bias = bias;
        s->color_scale = scale;
        s->color_clamp = clamp;
        s->color_out = out_reg;
    }
    g_gx.dirty |= PC_GX_DIRTY_TEV_STAGES;
}

void GXSetTevAlphaOp(GXTevStageID stage, GXTevOp op, GXTevBias bias, GXTevScale scale, GXBool clamp,
                     GXTevRegID out_reg) {
    pc_gx_flush_if_begin_complete();
    if (PCGXTevStage* s = stage_of(stage)) {
        s->alpha_op = op;
        s->alpha_bias = bias;
        s->alpha_scale = scale;
        s->alpha_clamp = clamp;
        s->alpha_out = out_reg;
    }
    g_gx.dirty |= PC_GX_DIRTY_TEV_STAGES;
}

void GXSetTevOrder(GXTevStageID stage, GXTexCoordID coord, GXTexMapID map, GXChannelID color) {
    pc_gx_flush_if_begin_complete();
    if (PCGXTevStage* s = stage_of(stage)) {
        s->tex_coord = coord;
        s->tex_map = map;
        s->channel = color;
    }
    // The order also picks which texture map the stage samples, so the map state is flagged along
    // with the stages.
    g_gx.dirty |= PC_GX_DIRTY_TEV_STAGES | PC_GX_DIRTY_TEXMAPS;
}

void GXSetTevOp(GXTevStageID stage, GXTevMode mode) {
    pc_gx_flush_if_begin_complete();
    // Indexed by GXTevMode, so the rows must keep the order of that enum. Each row lists the
    // inputs a, b, c, d. Modulate has only b and c set, which leaves texture times raster colour:
    // 0.5 and 0.5 give 0.25. Replace has only d set, which passes the texture through.
    static const struct {
        s32 color[4];
        s32 alpha[4];
    } presets[] = {
        // modulate
        {{GX_CC_ZERO, GX_CC_TEXC, GX_CC_RASC, GX_CC_ZERO}, {GX_CA_ZERO, GX_CA_TEXA, GX_CA_RASA, GX_CA_ZERO}},
        // decal
        {{GX_CC_RASC, GX_CC_TEXC, GX_CC_TEXA, GX_CC_ZERO}, {GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_RASA}},
        // blend
        {{GX_CC_ONE, GX_CC_RASC, GX_CC_TEXC, GX_CC_ZERO}, {GX_CA_ZERO, GX_CA_TEXA, GX_CA_RASA, GX_CA_ZERO}},
        // replace
        {{GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_TEXC}, {GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_TEXA}},
        // pass colour
        {{GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_RASC}, {GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_RASA}},
    };
    PCGXTevStage* s = stage_of(stage);
    if (s && (u32)mode < sizeof(presets) / sizeof(presets[0])) {
        // The length comes from the stage's own array, so that array and a preset row must both
        // stay four s32 values.
        std::memcpy(s->color_in, presets[mode].color, sizeof(s->color_in));
        std::memcpy(s->alpha_in, presets[mode].alpha, sizeof(s->alpha_in));
        // Add, no bias and scale 1 leave the blend result as it is, apart from clamping. Texture
        // order, swap and constant selections of the stage are kept.
        s->color_op = s->alpha_op = GX_TEV_ADD;
        s->color_bias = s->alpha_bias = GX_TB_ZERO;
        s->color_scale = s->alpha_scale = GX_CS_SCALE_1;
        s->color_clamp = s->alpha_clamp = 1;
        s->color_out = s->alpha_out = GX_TEVPREV;
    }
    g_gx.dirty |= PC_GX_DIRTY_TEV_STAGES;
}

void GXSetTevColor(GXTevRegID id, GXColor color) {
    pc_gx_flush_if_begin_complete();
    if ((u32)id < 4) {
        u32 word;
        // The colour is copied as raw bytes into a word, so the unpack functions see its memory
        // order.
        std::memcpy(&word, &color, sizeof(word));
        if (id == GX_TEVREG0)
            pc_unpack_gxcolor_f(word, g_gx.tev_reg[id]);
        else
            pc_unpack_rgba8f(word, g_gx.tev_reg[id]);
    }
    g_gx.dirty |= PC_GX_DIRTY_TEV_COLORS;
}

void GXSetTevKColorSel(GXTevStageID stage, GXTevKColorSel sel) {
    pc_gx_flush_if_begin_complete();
    if (PCGXTevStage* s = stage_of(stage)) s->kcolor_sel = sel;
    g_gx.dirty |= PC_GX_DIRTY_TEV_STAGES;
}

void GXSetTevKAlphaSel(GXTevStageID stage, GXTevKAlphaSel sel) {
    pc_gx_flush_if_begin_complete();
    if (PCGXTevStage* s = stage_of(stage)) s->kalpha_sel = sel;
    g_gx.dirty |= PC_GX_DIRTY_TEV_STAGES;
}

void GXSetTevSwapMode(GXTevStageID stage, GXTevSwapSel ras_sel, GXTevSwapSel tex_sel) {
    pc_gx_flush_if_begin_complete();
    if (PCGXTevStage* s = stage_of(stage)) {
        // Both values pick a row of swap_table, so a later GXSetTevSwapModeTable call on that row
        // changes this stage too.
        s->ras_swap = ras_sel;
        s->tex_swap = tex_sel;
    }
    g_gx.dirty |= PC_GX_DIRTY_TEV_STAGES;
}

void GXSetTevSwapModeTable(GXTevSwapSel table, GXTevColorChan red, GXTevColorChan green, GXTevColorChan blue,
                           GXTevColorChan alpha) {
    pc_gx_flush_if_begin_complete();
    if ((u32)table < 4) {
        // Each entry names the source channel that feeds one output channel. GX_CH_RED for red,
        // green and blue spreads red over all three.
        g_gx.swap_table[table][0] = red;
        g_gx.swap_table[table][1] = green;
        g_gx.swap_table[table][2] = blue;
        g_gx.swap_table[table][3] = alpha;
    }
    g_gx.dirty |= PC_GX_DIRTY_SWAP_TABLES;
}

// The indirect setters leave a finished but still open primitive alone, so a
// change made right after its last vertex still applies to it.
void GXSetNumIndStages(u8 count) {
    g_gx.num_ind_stages = count;
    g_gx.dirty |= PC_GX_DIRTY_INDIRECT;
}

void GXSetTevIndirect(GXTevStageID tev_stage, GXIndTexStageID ind_stage, GXIndTexFormat format,
                      GXIndTexBiasSel bias_sel, GXIndTexMtxID matrix_sel, GXIndTexWrap wrap_s, GXIndTexWrap wrap_t,
                      GXBool add_prev, GXBool utc_lod, GXIndTexAlphaSel alpha_sel) {
    if (PCGXTevStage* s = stage_of(tev_stage)) {
        s->ind_stage = ind_stage;
        s->ind_format = format;
        s->ind_bias = bias_sel;
        s->ind_mtx = matrix_sel;
        s->ind_wrap_s = wrap_s;
        s->ind_wrap_t = wrap_t;
        s->ind_add_prev = add_prev;
        s->ind_lod = utc_lod;
        s->ind_alpha = alpha_sel;
    }
    g_gx.dirty |= PC_GX_DIRTY_INDIRECT;
}

void GXSetTevDirect(GXTevStageID tev_stage) {
    // With the matrix off and no previous offset added, the stage uses its plain texture
    // coordinate. Every indirect field is overwritten, so nothing from an earlier GXSetTevIndirect
    // call survives.
    GXSetTevIndirect(tev_stage, GX_INDTEXSTAGE0, GX_ITF_8, GX_ITB_NONE, GX_ITM_OFF, GX_ITW_OFF, GX_ITW_OFF, GX_FALSE,
                     GX_FALSE, GX_ITBA_OFF);
}

void GXSetIndTexCoordScale(GXIndTexStageID ind_stage, GXIndTexScale scale_s, GXIndTexScale scale_t) {
    // The scales belong to the indirect stage, not to a TEV stage, so TEV stages that name the
    // same indirect stage share them.
    if ((u32)ind_stage < PC_GX_MAX_IND_STAGES) {
        g_gx.ind[ind_stage].scale_s = scale_s;
        g_gx.ind[ind_stage].scale_t = scale_t;
    }
    g_gx.dirty |= PC_GX_DIRTY_INDIRECT;
}

void __GXSetIndirectMask(u32) {}
