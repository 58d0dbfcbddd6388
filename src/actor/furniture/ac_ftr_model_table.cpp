// Pieces that never move or sound but whose models the manager cannot take
// from the profile alone: several indices share a profile and pick their
// models from a table (golden tools, tools, fans, pinwheels, flowers), or
// the piece draws lists of its own (crackers, fish trophies, doll, goddess).
#include "actor/furniture/ac_ftr_kinds.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"

// Draws furniture whose models are picked by profile index or listed by hand.
// aMR_BindModelTableKinds writes a callback record into aMR_profile_part_table for a range of
// indices; a later draw call turns the piece's index back into a table row and appends that row's
// models to the frame's display lists. The pieces keep no state of their own, so everything a draw
// needs comes from the index and the constant tables. Matrix and palette commands go in ahead of
// the models that use them, because a display list runs in order.
aMR_DISC_MODEL(obj_net2T_mat_model);
aMR_DISC_MODEL(obj_net2T_gfx_model);
aMR_DISC_MODEL(obj_axe2T_mat_model);
aMR_DISC_MODEL(obj_axe2T_gfx_model);
aMR_DISC_MODEL(obj_shovel2T_mat_model);
aMR_DISC_MODEL(obj_shovel2T_gfx_model);
aMR_DISC_MODEL(obj_rod2_lineT_mat_model);
aMR_DISC_MODEL(obj_rod2_lineT_gfx_model);
aMR_DISC_MODEL(obj_rod2T_mat_model);
aMR_DISC_MODEL(obj_rod2T_gfx_model);
aMR_DISC_MODEL(obj_netT_mat_model);
aMR_DISC_MODEL(obj_netT_gfx_model);
aMR_DISC_MODEL(obj_axeT_mat_model);
aMR_DISC_MODEL(obj_axeT_gfx_model);
aMR_DISC_MODEL(obj_shovelT_mat_model);
aMR_DISC_MODEL(obj_shovelT_gfx_model);
aMR_DISC_MODEL(obj_rod_lineT_mat_model);
aMR_DISC_MODEL(obj_rod_lineT_gfx_model);
aMR_DISC_MODEL(obj_rodT_mat_model);
aMR_DISC_MODEL(obj_rodT_gfx_model);
// Declares three models for one number, so adding a fan means one more aMT_FAN use as well as a
// new entry in fUW_mat_table, fUW_gfx_table and fKZ_model_table.
#define aMT_FAN(n)                                \
    aMR_DISC_MODEL(obj_shop_utiwa##n##_mat_model); \
    aMR_DISC_MODEL(obj_shop_utiwa##n##_gfx_model); \
    aMR_DISC_MODEL(obj_shop_kaza##n##_model);
aMT_FAN(1) aMT_FAN(2) aMT_FAN(3) aMT_FAN(4) aMT_FAN(5) aMT_FAN(6) aMT_FAN(7) aMT_FAN(8)
#undef aMT_FAN
aMR_DISC_MODEL(int_tix_pansy_model);
aMR_DISC_MODEL(int_tix_pansyT_model);
aMR_DISC_MODEL(int_tix_cosmos_model);
aMR_DISC_MODEL(int_tix_cosmosT_model);
aMR_DISC_MODEL(int_tix_turip_model);
aMR_DISC_MODEL(int_tix_turipT_model);
// Sixteen 16-bit colours, 32 bytes in all, which start as zeros and are registered as a data
// object under their own name.
#define aMT_PALETTE(name)          \
    alignas(32) u16 name[16] = {}; \
    PC_DATA_OBJECT(name)
aMT_PALETTE(int_tix_flower_a_pal);
aMT_PALETTE(int_tix_flower_b_pal);
aMT_PALETTE(int_tix_flower_c_pal);
aMT_PALETTE(int_fol_fish_trophy_pal);
aMT_PALETTE(int_fol_fish_trophy2_pal);
#undef aMT_PALETTE
aMR_DISC_MODEL(obj_shop_cracker_1T_mat_model);
aMR_DISC_MODEL(obj_shop_cracker_1T_gfx_model);
aMR_DISC_MODEL(int_fol_fish_trophy_cup_model);
aMR_DISC_MODEL(int_fol_fish_trophy_base_model);
aMR_DISC_MODEL(int_dov_doll01_offT_model);
aMR_DISC_MODEL(int_mep_megami_on_model);
aMR_DISC_MODEL(int_mep_megami_onT_model);
aMR_DISC_MODEL(int_mep_megami_offT_model);

// A namespace-scope const has internal linkage by default; extern keeps these tables visible to
// other source files. The order is the profile order from 1119, and fGI_gfx_table must list the
// same tool at the same position, since one row number reads both.
extern Gfx* const fGI_mat_table[4] = {obj_net2T_mat_model, obj_axe2T_mat_model, obj_shovel2T_mat_model,
                               obj_rod2_lineT_mat_model};
extern Gfx* const fGI_gfx_table[4] = {obj_net2T_gfx_model, obj_axe2T_gfx_model, obj_shovel2T_gfx_model,
                               obj_rod2_lineT_gfx_model};
// Same order as the golden set, counted from 1139. The rod has to stay in the last place in both
// sets, because tool_dw recognises it by row 3 alone.
extern Gfx* const fTOOL_mat_table[4] = {obj_netT_mat_model, obj_axeT_mat_model, obj_shovelT_mat_model,
                                 obj_rod_lineT_mat_model};
extern Gfx* const fTOOL_gfx_table[4] = {obj_netT_gfx_model, obj_axeT_gfx_model, obj_shovelT_gfx_model,
                                 obj_rod_lineT_gfx_model};
extern Gfx* const fUW_mat_table[8] = {obj_shop_utiwa1_mat_model, obj_shop_utiwa2_mat_model, obj_shop_utiwa3_mat_model,
                               obj_shop_utiwa4_mat_model, obj_shop_utiwa5_mat_model, obj_shop_utiwa6_mat_model,
                               obj_shop_utiwa7_mat_model, obj_shop_utiwa8_mat_model};
extern Gfx* const fUW_gfx_table[8] = {obj_shop_utiwa1_gfx_model, obj_shop_utiwa2_gfx_model, obj_shop_utiwa3_gfx_model,
                               obj_shop_utiwa4_gfx_model, obj_shop_utiwa5_gfx_model, obj_shop_utiwa6_gfx_model,
                               obj_shop_utiwa7_gfx_model, obj_shop_utiwa8_gfx_model};
// These pieces have a single model each, so there is no second table to keep in step.
extern Gfx* const fKZ_model_table[8] = {obj_shop_kaza1_model, obj_shop_kaza2_model, obj_shop_kaza3_model,
                                 obj_shop_kaza4_model, obj_shop_kaza5_model, obj_shop_kaza6_model,
                                 obj_shop_kaza7_model, obj_shop_kaza8_model};

// One flower piece: two models drawn one after the other under one shared palette.
struct fNFL_model_row {
    Gfx* model;
    Gfx* model2;
    u16* palette;
};
// Rows run through the three palettes for one flower before moving to the next, so the row is 3 *
// flower + palette. Index 1266 gives 1266 - 1262 = 4 = 3 * 1 + 1, the cosmos with
// int_tix_flower_b_pal.
extern const fNFL_model_row fNFL_model_data[9] = {
    {int_tix_pansy_model, int_tix_pansyT_model, int_tix_flower_a_pal},
    {int_tix_pansy_model, int_tix_pansyT_model, int_tix_flower_b_pal},
    {int_tix_pansy_model, int_tix_pansyT_model, int_tix_flower_c_pal},
    {int_tix_cosmos_model, int_tix_cosmosT_model, int_tix_flower_a_pal},
    {int_tix_cosmos_model, int_tix_cosmosT_model, int_tix_flower_b_pal},
    {int_tix_cosmos_model, int_tix_cosmosT_model, int_tix_flower_c_pal},
    {int_tix_turip_model, int_tix_turipT_model, int_tix_flower_a_pal},
    {int_tix_turip_model, int_tix_turipT_model, int_tix_flower_b_pal},
    {int_tix_turip_model, int_tix_turipT_model, int_tix_flower_c_pal},
};

namespace {

void call(THA_GA* list, const Gfx* model) { gfx_buf_append(list, 0xDE000000, gfx_addr(model)); }
THA_GA* opa(Game_play* play) { return gfx_buf_opaque(play->game.graph); }

// The row of a piece in a table of `count` rows starting at `first`; the
// index is the profile's, so it cannot lie outside, but a row is never read
// past the table.
u32 row_of(const Ftr_record* piece, u32 first, u32 count) { return ((u32)piece->name - first) % count; }

// A tool of either set: the mat and gfx models of its row; the rod also
// draws its translucent body.
void tool_dw(Ftr_record* piece, Game_play* play, u32 first, Gfx* const* mat, Gfx* const* gfx, Gfx* rod_mat,
             Gfx* rod_gfx) {
    // For the golden set, index 1121 gives (1121 - 1119) % 4 = 2, the shovel.
    const u32 row = row_of(piece, first, 4);
    aMR_KindLoadMatrix(play);
    // The mat list goes first so that the state it sets is in force when the gfx list runs.
    call(opa(play), mat[row]);
    call(opa(play), gfx[row]);
    // Rows 0 to 2 are finished here. For row 3 the tables hold only the line part, and the body
    // follows in the other list.
    if (row != 3) return;
    Graph* g = play->game.graph;
    // The translucent list is a separate buffer, so it gets its own matrix command ahead of the
    // rod's body. When no matrix could be made, that command is left out rather than pointing at
    // null.
    TarnMtx* m = _Matrix_to_Mtx_new(g);
    THA_GA* xlu = gfx_buf_translucent(g);
    if (m != nullptr) gfx_buf_append(xlu, 0xDA380003, gfx_addr(m));
    call(xlu, rod_mat);
    call(xlu, rod_gfx);
}

}  // namespace

void fGI_ct(Ftr_record*, u8*) {}
void fGI_mv(Ftr_record*, My_Room_actor*, Game_play*, u8*) {}
void fGI_dt(Ftr_record*, u8*) {}
void fGI_dw(Ftr_record* piece, My_Room_actor*, Game_play* play, u8*) {
    // The first index here must match the start of the range in aMR_BindModelTableKinds; a shift
    // in only one of them would draw the wrong tool without any error.
    tool_dw(piece, play, 1119, fGI_mat_table, fGI_gfx_table, obj_rod2T_mat_model, obj_rod2T_gfx_model);
}

void fTOOL_ct(Ftr_record*, u8*) {}
void fTOOL_mv(Ftr_record*, My_Room_actor*, Game_play*, u8*) {}
void fTOOL_dt(Ftr_record*, u8*) {}
void fTOOL_dw(Ftr_record* piece, My_Room_actor*, Game_play* play, u8*) {
    tool_dw(piece, play, 1139, fTOOL_mat_table, fTOOL_gfx_table, obj_rodT_mat_model, obj_rodT_gfx_model);
}

void fUW_ct(Ftr_record*, u8*) {}
void fUW_mv(Ftr_record*, My_Room_actor*, Game_play*, u8*) {}
void fUW_dt(Ftr_record*, u8*) {}
void fUW_dw(Ftr_record* piece, My_Room_actor*, Game_play* play, u8*) {
    // Indices 1123 to 1130 give rows 0 to 7, and the one row serves both tables.
    const u32 row = row_of(piece, 1123, 8);
    aMR_KindLoadMatrix(play);
    call(opa(play), fUW_mat_table[row]);
    call(opa(play), fUW_gfx_table[row]);
}

void fKZ_ct(Ftr_record*, u8*) {}
void fKZ_mv(Ftr_record*, My_Room_actor*, Game_play*, u8*) {}
void fKZ_dt(Ftr_record*, u8*) {}
void fKZ_dw(Ftr_record* piece, My_Room_actor*, Game_play* play, u8*) {
    aMR_KindLoadMatrix(play);
    call(opa(play), fKZ_model_table[row_of(piece, 1131, 8)]);
}

void fNFL_ct(Ftr_record*, u8*) {}
void fNFL_mv(Ftr_record*, My_Room_actor*, Game_play*, u8*) {}
void fNFL_dt(Ftr_record*, u8*) {}
void fNFL_dw(Ftr_record* piece, My_Room_actor*, Game_play* play, u8*) {
    const fNFL_model_row& row = fNFL_model_data[row_of(piece, 1262, 9)];
    aMR_KindLoadMatrix(play);
    // One palette command is enough for both models, but it has to precede the first of them.
    gfx_buf_append(opa(play), 0xDB060020, gfx_addr(row.palette));
    call(opa(play), row.model);
    call(opa(play), row.model2);
}

void fTC_ct(Ftr_record*, u8*) {}
void fTC_mv(Ftr_record*, My_Room_actor*, Game_play*, u8*) {}
void fTC_dt(Ftr_record*, u8*) {}
// The piece is ignored because a single index, 1281, is bound to this callback.
void fTC_dw(Ftr_record*, My_Room_actor*, Game_play* play, u8*) {
    aMR_KindLoadMatrix(play);
    call(opa(play), obj_shop_cracker_1T_mat_model);
    call(opa(play), obj_shop_cracker_1T_gfx_model);
}

// The two trophies share their models and differ in palette.
namespace {
// The palette is the only thing that varies, so a change to the models or their order here affects
// both trophies.
void trophy_dw(Game_play* play, const u16* palette) {
    aMR_KindLoadMatrix(play);
    gfx_buf_append(opa(play), 0xDB060020, gfx_addr(palette));
    call(opa(play), int_fol_fish_trophy_cup_model);
    call(opa(play), int_fol_fish_trophy_base_model);
}
}  // namespace

void fYFT_dw(Ftr_record*, My_Room_actor*, Game_play* play, u8*) { trophy_dw(play, int_fol_fish_trophy_pal); }
void fIFT2_dw(Ftr_record*, My_Room_actor*, Game_play* play, u8*) { trophy_dw(play, int_fol_fish_trophy2_pal); }

// The manager draws the doll's own models; this adds its translucent part
// under the lit, fogged combiner.
void aDovDoll01_dw(Ftr_record*, My_Room_actor*, Game_play* play, u8*) {
    // Set up before the model is appended, so that the model is drawn with it.
    _texture_z_light_fog_prim(play->game.graph);
    aMR_KindLoadMatrix(play);
    // Unlike the rod's body in tool_dw, this part goes into the opaque list.
    call(opa(play), int_dov_doll01_offT_model);
}

void fTM_dw(Ftr_record*, My_Room_actor*, Game_play* play, u8*) {
    aMR_KindLoadMatrix(play);
    call(opa(play), int_mep_megami_on_model);
    call(opa(play), int_mep_megami_onT_model);
    call(opa(play), int_mep_megami_offT_model);
}

// The slots are positional: ct, mv, dw, dt. Since mv and dw share one signature, and ct and dt
// another, swapping either pair would still compile.
extern const Ftr_func fGI_func = {fGI_ct, fGI_mv, fGI_dw, fGI_dt, nullptr};
extern const Ftr_func fTOOL_func = {fTOOL_ct, fTOOL_mv, fTOOL_dw, fTOOL_dt, nullptr};
extern const Ftr_func fUW_func = {fUW_ct, fUW_mv, fUW_dw, fUW_dt, nullptr};
extern const Ftr_func fKZ_func = {fKZ_ct, fKZ_mv, fKZ_dw, fKZ_dt, nullptr};
extern const Ftr_func fNFL_func = {fNFL_ct, fNFL_mv, fNFL_dw, fNFL_dt, nullptr};
extern const Ftr_func fTC_func = {fTC_ct, fTC_mv, fTC_dw, fTC_dt, nullptr};
// Only the draw slot is filled. The others are null, not empty functions as above, so code calling
// through a record has to test a slot first.
extern const Ftr_func fYFT_func = {nullptr, nullptr, fYFT_dw, nullptr, nullptr};
extern const Ftr_func fIFT2_func = {nullptr, nullptr, fIFT2_dw, nullptr, nullptr};
extern const Ftr_func aDovDoll01_func = {nullptr, nullptr, aDovDoll01_dw, nullptr, nullptr};
extern const Ftr_func fTM_func = {nullptr, nullptr, fTM_dw, nullptr, nullptr};

void aMR_BindModelTableKinds(void) {
    static const struct {
        // Both ends are inclusive, and the width has to equal the row count the draw callback
        // uses: 1262 to 1270 is 9 indices for the 9 rows of fNFL_model_data. A wider range would
        // wrap round to row 0 through the remainder in row_of.
        u16 first, last;
        const Ftr_func* func;
    } ranges[] = {
        {1119, 1122, &fGI_func}, {1139, 1142, &fTOOL_func}, {1123, 1130, &fUW_func}, {1131, 1138, &fKZ_func},
        {1262, 1270, &fNFL_func}, {1281, 1281, &fTC_func},  {1172, 1172, &fYFT_func}, {1261, 1261, &fIFT2_func},
        {57, 57, &aDovDoll01_func}, {1044, 1044, &fTM_func},
    };
    // Only the func pointer of each entry is replaced. The records have static storage, so the
    // stored addresses stay valid, and running this again writes the same values. Nothing checks
    // the index against the size of aMR_profile_part_table, so a new range must lie within it.
    for (const auto& r : ranges)
        for (u16 i = r.first; i <= r.last; i++) aMR_profile_part_table[i].func = r.func;
}
