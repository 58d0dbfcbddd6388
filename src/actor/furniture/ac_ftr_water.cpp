// Pieces of water, steam and light: the lion and the sprinkler whose
// flowing layer fades in and out with their switch, the kiddie pool, the
// lawnmower that shows cut grass while pushed over the grass carpets, the
// tailor and the tent whose palettes fade between off and on, the barbecue
// and the stew pot that steam, and the birthday cake whose candles flicker.
#include "actor/furniture/ac_ftr_common.h"
#include "actor/furniture/ac_ftr_kinds.h"
#include "frame/brevik.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/evw_anime.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "services/m_debug.h"
#include "services/m_lib.h"

aMR_DISC_MODEL(int_mep_lion_on_model);
aMR_DISC_MODEL(int_mep_lion_onT_model);
aMR_DISC_MODEL(int_mep_lion_alphaT_model);
aMR_DISC_MODEL(int_tix_sprinkler_bodyT_model);
aMR_DISC_MODEL(int_tix_sprinkler_water_model);
aMR_DISC_MODEL(heto_kpool_t_model);
aMR_DISC_MODEL(heto_kpool_w_model);
aMR_DISC_MODEL(heto_kpool_model);
// The pool's material list; until the disc's list is in, one last entry
// that binds nothing.
Evw_Anime int_heto_kpool_evw_anime[8] = {{-1, 0, -1, {}, nullptr}};
PC_DATA_OBJECT(int_heto_kpool_evw_anime);
aMR_DISC_MODEL(int_tix_lawnmower_bodyT_model);
aMR_DISC_MODEL(int_tix_lawnmower_grass_model);
#define aWTR_PALETTE(name)         \
    alignas(32) u16 name[16] = {}; \
    PC_DATA_OBJECT(name)
aWTR_PALETTE(int_mep_tailor_off_pal);
aWTR_PALETTE(int_mep_tailor_on_pal);
aWTR_PALETTE(int_mep_tent_off_pal);
aWTR_PALETTE(int_mep_tent_on_pal);
#undef aWTR_PALETTE
aMR_DISC_MODEL(int_mep_tailor_on_model);
aMR_DISC_MODEL(int_mep_tailor_onT_model);
aMR_DISC_MODEL(int_mep_tailor_offT_model);
aMR_DISC_MODEL(int_mep_tent_green_on_model);
aMR_DISC_MODEL(int_mep_tent_body_onT_model);
aMR_DISC_MODEL(int_mep_tent_etc_onT_model);
aMR_DISC_MODEL(int_mep_tent_light_offT_model);
alignas(32) u8 int_mep_stew_a1_tex[1024];
PC_DATA_OBJECT(int_mep_stew_a1_tex);
alignas(32) u8 int_mep_stew_a2_tex_rgb_ci4[1024];
PC_DATA_OBJECT(int_mep_stew_a2_tex_rgb_ci4);
aMR_DISC_MODEL(int_mep_stew_nabe_on_model);
aMR_DISC_MODEL(int_mep_stew_nabe_onT_model);
aMR_DISC_MODEL(int_mep_stew_a1T_model);
alignas(32) u8 int_dov_bdcake01_a_candol1_TA_tex_txt[512];
PC_DATA_OBJECT(int_dov_bdcake01_a_candol1_TA_tex_txt);
alignas(32) u8 int_dov_bdcake01_a_candol2_TA_tex_txt[512];
PC_DATA_OBJECT(int_dov_bdcake01_a_candol2_TA_tex_txt);
alignas(32) u8 int_dov_bdcake01_b_candol1_TA_tex_txt[512];
PC_DATA_OBJECT(int_dov_bdcake01_b_candol1_TA_tex_txt);
alignas(32) u8 int_dov_bdcake01_b_candol2_TA_tex_txt[512];
PC_DATA_OBJECT(int_dov_bdcake01_b_candol2_TA_tex_txt);
aMR_DISC_MODEL(int_dov_bdcake01_on_model);
aMR_DISC_MODEL(int_dov_bdcake01_off1_model);
aMR_DISC_MODEL(int_dov_bdcake01_off_model);

extern void* const fTSW_texture_table[2] = {int_mep_stew_a1_tex, int_mep_stew_a2_tex_rgb_ci4};

namespace {

// One matrix loaded into both lists.
void load_matrix_both(Graph* g) {
    TarnMtx* m = _Matrix_to_Mtx_new(g);
    if (m == nullptr) return;
    gfx_buf_append(gfx_buf_opaque(g), 0xDA380003, gfx_addr(m));
    gfx_buf_append(gfx_buf_translucent(g), 0xDA380003, gfx_addr(m));
}

void load_matrix_xlu(Graph* g) {
    TarnMtx* m = _Matrix_to_Mtx_new(g);
    if (m != nullptr) gfx_buf_append(gfx_buf_translucent(g), 0xDA380003, gfx_addr(m));
}

void call(THA_GA* list, const Gfx* model) { gfx_buf_append(list, 0xDE000000, gfx_addr(model)); }

u32 rgba(u32 r, u32 g, u32 b, u32 a) { return (r & 0xFF) << 24 | (g & 0xFF) << 16 | (b & 0xFF) << 8 | (a & 0xFF); }

// A scroll list or null; the offsets are kept to the tile's 13 bits, so a
// long-running counter wraps them instead of overflowing.
Gfx* scroll(Game_play* play, u32 x0, u32 y0, u32 x1, u32 y1, s32 size) {
    Gfx* list = two_tex_scroll_selkor(play->game.graph, 0, (s32)(x0 & 0x1FFF), (s32)(y0 & 0x1FFF), size, size, 1,
                                      (s32)(x1 & 0x1FFF), (s32)(y1 & 0x1FFF), size, size);
    return list == gfx_empty_list ? nullptr : list;
}

// ---- lion and sprinkler: work0 the shown state, fwork0 the level of the
// flowing layer. A touch counts only once a fade has ended.

struct Fountain {
    f32 full;
    u8 loop;
    bool toggle_sounds;
    u32 unmade_level;
    bool primitive;  // the level goes into the primitive colour, else the environment's
    Gfx* opa[2];
    Gfx* xlu;
};

const Fountain l_lion = {126.0f, 74, false, 156, true, {int_mep_lion_on_model, int_mep_lion_onT_model},
                         int_mep_lion_alphaT_model};
const Fountain l_sprinkler = {100.0f, 91, true, 100, false, {int_tix_sprinkler_bodyT_model, nullptr},
                              int_tix_sprinkler_water_model};

void fountain_ct(const Fountain& f, Ftr_record* piece) {
    piece->work0 = piece->switch_on == 1 ? 1 : 0;
    piece->fwork0 = piece->work0 == 1 ? f.full : 0.0f;
}

void fountain_mv(const Fountain& f, Ftr_record* piece) {
    const f32 target = piece->work0 == 1 ? f.full : 0.0f;
    if (piece->work0 == 1 && !aMR_KindQuiet(piece)) aMR_KindLoopSound(piece, f.loop);
    if (piece->fwork0 > target) {
        piece->fwork0 -= 4.0f;
        if (piece->fwork0 < target) piece->fwork0 = target;
    } else if (piece->fwork0 < target) {
        piece->fwork0 += 4.0f;
        if (piece->fwork0 > target) piece->fwork0 = target;
    } else if (piece->switch_changed) {
        piece->work0 = (s16)(piece->work0 == 1 ? 0 : 1);
        // Heard also while the piece is being placed.
        if (f.toggle_sounds) aMR_sound_trg(piece->work0 == 1 ? 22 : 23, &piece->position);
    }
}

void fountain_dw(const Fountain& f, Ftr_record* piece, Game_play* play, Gfx* list) {
    if (list == nullptr) return;
    const u32 level = piece->made == 1 ? (u32)(s32)piece->fwork0 & 0xFF : f.unmade_level;
    Graph* g = play->game.graph;
    load_matrix_both(g);
    THA_GA* opa = gfx_buf_opaque(g);
    THA_GA* xlu = gfx_buf_translucent(g);
    for (Gfx* m : f.opa)
        if (m != nullptr) call(opa, m);
    if (f.primitive)
        gfx_buf_append(xlu, 0xFA000000u | level, rgba(255, 255, 255, 127));
    else
        gfx_buf_append(xlu, 0xFB000000u, rgba(0, 180, 255, level));
    gfx_buf_append(xlu, 0xDB060020, gfx_addr(list));
    call(xlu, f.xlu);
}

}  // namespace

Gfx* fTL_GetTwoTileGfx(u32 x0, u32 y0, u32 x1, u32 y1, Game_play* play) { return scroll(play, x0, y0, x1, y1, 8); }
Gfx* fNS_GetTwoTileGfx(u32 x0, u32 y0, u32 x1, u32 y1, Game_play* play) { return scroll(play, x0, y0, x1, y1, 16); }

void fTL_ct(Ftr_record* piece, u8*) { fountain_ct(l_lion, piece); }
void fTL_mv(Ftr_record* piece, My_Room_actor*, Game_play*, u8*) { fountain_mv(l_lion, piece); }
void fTL_dw(Ftr_record* piece, My_Room_actor*, Game_play* play, u8*) {
    const u32 f = aMR_KindCounter(piece, play);
    fountain_dw(l_lion, piece, play, fTL_GetTwoTileGfx(0u - f, 4u * f, f, 4u * f, play));
}
// The room keeps the state the piece shows.
void fTL_dt(Ftr_record* piece, u8*) { piece->switch_on = piece->work0 == 1 ? 1 : 0; }

void fNS_ct(Ftr_record* piece, u8*) { fountain_ct(l_sprinkler, piece); }
void fNS_mv(Ftr_record* piece, My_Room_actor*, Game_play*, u8*) { fountain_mv(l_sprinkler, piece); }
void fNS_dw(Ftr_record* piece, My_Room_actor*, Game_play* play, u8*) {
    const u32 f = aMR_KindCounter(piece, play);
    fountain_dw(l_sprinkler, piece, play, fNS_GetTwoTileGfx(0, 0, 0, 0u - 10u * f, play));
}
void fNS_dt(Ftr_record* piece, u8*) { piece->switch_on = piece->work0 == 1 ? 1 : 0; }

// ---- kiddie pool: coloured water under its material animation; each
// colour number may be tuned by a debug register (0 in normal play).

namespace {
s32 pool_reg(s32 i) { return debug_mode != nullptr ? debug_mode->r[1103 + i] : 0; }
}  // namespace

void fSKP_mv(Ftr_record*, My_Room_actor*, Game_play*, u8*) {}

void fSKP_dw(Ftr_record*, My_Room_actor*, Game_play* play, u8*) {
    static const u8 base[9] = {160, 55, 255, 255, 200, 0, 155, 205, 255};
    u32 v[9];
    for (s32 i = 0; i < 9; i++) v[i] = (u32)(base[i] + pool_reg(i)) & 0xFF;
    Graph* g = play->game.graph;
    load_matrix_both(g);
    THA_GA* xlu = gfx_buf_translucent(g);
    call(gfx_buf_opaque(g), heto_kpool_t_model);
    gfx_buf_append(xlu, 0xFA000000u | v[0], rgba(v[1], v[2], v[3], v[4]));
    gfx_buf_append(xlu, 0xFB000000u, rgba(v[5], v[6], v[7], v[8]));
    Evw_Anime_Set(play, int_heto_kpool_evw_anime);
    call(xlu, heto_kpool_w_model);
    call(xlu, heto_kpool_model);
}

// ---- lawnmower: fwork0 the cut grass shown, 1.0 while it is pushed from
// behind over carpet 26 or 48.

void fNLM_ct(Ftr_record* piece, u8*) { piece->fwork0 = 0.0f; }

void fNLM_mv(Ftr_record* piece, My_Room_actor*, Game_play*, u8*) {
    f32 target = 0.0f;
    const u8 floor = common_data.floor_se_idx;
    const aMR_contact* contact = aMR_GetContactInfoLayer1();
    if ((floor == 26 || floor == 48) && contact != nullptr && contact->found && piece->state >= 1 &&
        piece->state <= 4 && contact->part == 0)
        target = 1.0f;
    if (piece->fwork0 != target) add_calc(&piece->fwork0, target, 0.04f, 0.1f, 0.001f);
}

void fNLM_dw(Ftr_record* piece, My_Room_actor*, Game_play* play, u8*) {
    Gfx* list = fFTR_GetTwoTileGfx(16, 16, 0, 0, 16, 16, 0, 10, play, piece, 0);
    if (list == nullptr) return;
    Graph* g = play->game.graph;
    load_matrix_both(g);
    THA_GA* xlu = gfx_buf_translucent(g);
    call(gfx_buf_opaque(g), int_tix_lawnmower_bodyT_model);
    gfx_buf_append(xlu, 0xDB060020, gfx_addr(list));
    gfx_buf_append(xlu, 0xFA0000FFu, rgba(120, 255, 180, (u32)(s32)(255.0f * piece->fwork0)));
    call(xlu, int_tix_lawnmower_grass_model);
}

// ---- tailor and tent: lit miniatures. A piece of the room owns a 32-byte
// palette block from its construction to its removal. A catalog preview is
// never removed, so it takes no block: it blends into one the kind keeps.
// Without a block the piece shows its off palette.

namespace {

struct Lit {
    const u16* off;
    const u16* on;
    Gfx* models[4];
    u16* preview;
};

alignas(32) u16 l_tailor_preview[16];
alignas(32) u16 l_tent_preview[16];
const Lit l_tailor = {int_mep_tailor_off_pal,
                      int_mep_tailor_on_pal,
                      {int_mep_tailor_on_model, int_mep_tailor_onT_model, int_mep_tailor_offT_model, nullptr},
                      l_tailor_preview};
const Lit l_tent = {int_mep_tent_off_pal,
                    int_mep_tent_on_pal,
                    {int_mep_tent_green_on_model, int_mep_tent_body_onT_model, int_mep_tent_etc_onT_model,
                     int_mep_tent_light_offT_model},
                    l_tent_preview};

void lit_ct(const Lit& k, Ftr_record* piece) {
    piece->work_ptr = piece->made == 1 ? brevik_malloc_align(32, 32) : k.preview;
    fFTR_MorphHousepaletteCt(static_cast<u16*>(piece->work_ptr), k.off, k.on, piece);
}

void lit_mv(const Lit& k, Ftr_record* piece) {
    fFTR_MorphHousePalette(static_cast<u16*>(piece->work_ptr), k.off, k.on, piece);
}

void lit_dw(const Lit& k, Ftr_record* piece, Game_play* play) {
    aMR_KindLoadMatrix(play);
    THA_GA* opa = gfx_buf_opaque(play->game.graph);
    gfx_buf_append(opa, 0xDB060020, gfx_addr(piece->work_ptr != nullptr ? piece->work_ptr : k.off));
    for (Gfx* m : k.models)
        if (m != nullptr) call(opa, m);
}

void lit_dt(const Lit& k, Ftr_record* piece) {
    if (piece->work_ptr != nullptr && piece->work_ptr != k.preview) brevik_free(piece->work_ptr);
    piece->work_ptr = nullptr;
}

}  // namespace

void fTTR_ct(Ftr_record* piece, u8*) { lit_ct(l_tailor, piece); }
void fTTR_mv(Ftr_record* piece, My_Room_actor*, Game_play*, u8*) { lit_mv(l_tailor, piece); }
void fTTR_dw(Ftr_record* piece, My_Room_actor*, Game_play* play, u8*) { lit_dw(l_tailor, piece, play); }
void fTTR_dt(Ftr_record* piece, u8*) { lit_dt(l_tailor, piece); }
void fTTnt_ct(Ftr_record* piece, u8*) { lit_ct(l_tent, piece); }
void fTTnt_mv(Ftr_record* piece, My_Room_actor*, Game_play*, u8*) { lit_mv(l_tent, piece); }
void fTTnt_dw(Ftr_record* piece, My_Room_actor*, Game_play* play, u8*) { lit_dw(l_tent, piece, play); }
void fTTnt_dt(Ftr_record* piece, u8*) { lit_dt(l_tent, piece); }

// ---- barbecue and stew pot: a looping sound, and steam every 16 or 8
// play frames.

namespace {
void steam_mv(Ftr_record* piece, Game_play* play, u8 loop, s32 mask, f32 rise, s16 kind) {
    if (aMR_KindQuiet(piece)) return;
    aMR_KindLoopSound(piece, loop);
    if (play == nullptr || ((u32)play->frame_counter & (u32)mask) != 0) return;
    const xyz_t at = {piece->position.x, piece->position.y + rise, piece->position.z};
    aMR_KindEffect(113, &at, 1, 0, play, kind, 0);
}
}  // namespace

void gSBBQ_mv(Ftr_record* piece, My_Room_actor*, Game_play* play, u8*) { steam_mv(piece, play, 85, 15, 30.0f, 9); }
void fTSW_mv(Ftr_record* piece, My_Room_actor*, Game_play* play, u8*) { steam_mv(piece, play, 84, 7, 15.0f, 10); }
void fTSW_ct(Ftr_record*, u8*) {}
void fTSW_dt(Ftr_record*, u8*) {}

void fTSW_dw(Ftr_record* piece, My_Room_actor*, Game_play* play, u8*) {
    const u32 frame = aMR_KindCounter(piece, play);
    aMR_KindLoadMatrix(play);
    THA_GA* opa = gfx_buf_opaque(play->game.graph);
    gfx_buf_append(opa, 0xDB060020, gfx_addr(fTSW_texture_table[(frame / 6) & 1]));
    call(opa, int_mep_stew_nabe_on_model);
    call(opa, int_mep_stew_nabe_onT_model);
    call(opa, int_mep_stew_a1T_model);
}

// ---- birthday cake: work0 counts frames (16 bits, wrapping); the two
// flame pictures swap every frame, in opposite phase.

void aSB_DovBdcake01Ct(Ftr_record* piece, u8*) { piece->work0 = 0; }

void aSB_DovBdcake01Move(Ftr_record* piece, My_Room_actor*, Game_play*, u8*) {
    piece->work0 = (s16)(u16)((u32)(u16)piece->work0 + 1u);
}

void aSB_DovBdcake01Draw(Ftr_record* piece, My_Room_actor*, Game_play* play, u8*) {
    Graph* g = play->game.graph;
    THA_GA* xlu = gfx_buf_translucent(g);
    const bool even = ((u16)piece->work0 & 1) == 0;
    gfx_buf_append(xlu, 0xDB060020,
                   gfx_addr(even ? int_dov_bdcake01_a_candol2_TA_tex_txt : int_dov_bdcake01_a_candol1_TA_tex_txt));
    gfx_buf_append(xlu, 0xDB060024,
                   gfx_addr(even ? int_dov_bdcake01_b_candol1_TA_tex_txt : int_dov_bdcake01_b_candol2_TA_tex_txt));
    load_matrix_xlu(g);
    call(xlu, int_dov_bdcake01_on_model);
    call(xlu, int_dov_bdcake01_off1_model);
    call(xlu, int_dov_bdcake01_off_model);
}

extern const Ftr_func fTL_func = {fTL_ct, fTL_mv, fTL_dw, fTL_dt, nullptr};
extern const Ftr_func fNS_func = {fNS_ct, fNS_mv, fNS_dw, fNS_dt, nullptr};
extern const Ftr_func fSKP_func = {nullptr, fSKP_mv, fSKP_dw, nullptr, nullptr};
extern const Ftr_func fNLM_func = {fNLM_ct, fNLM_mv, fNLM_dw, nullptr, nullptr};
extern const Ftr_func fTTR_func = {fTTR_ct, fTTR_mv, fTTR_dw, fTTR_dt, nullptr};
extern const Ftr_func fTTnt_func = {fTTnt_ct, fTTnt_mv, fTTnt_dw, fTTnt_dt, nullptr};
extern const Ftr_func gSBBQ_func = {nullptr, gSBBQ_mv, nullptr, nullptr, nullptr};
extern const Ftr_func fTSW_func = {fTSW_ct, fTSW_mv, fTSW_dw, fTSW_dt, nullptr};
extern const Ftr_func dov_bdcake01_func = {aSB_DovBdcake01Ct, aSB_DovBdcake01Move, aSB_DovBdcake01Draw, nullptr,
                                           nullptr};

const aMR_kind_binding aMR_water_kinds[] = {
    {1033, &fTL_func},   {1258, &fNS_func},  {1190, &fSKP_func}, {1272, &fNLM_func},        {1073, &fTTR_func},
    {1259, &fTTnt_func}, {1185, &gSBBQ_func}, {1280, &fTSW_func}, {127, &dov_bdcake01_func},
};

void aMR_BindWaterKinds(void) {
    for (const aMR_kind_binding& b : aMR_water_kinds) aMR_profile_part_table[b.index].func = b.func;
}
