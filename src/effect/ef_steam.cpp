// Puffs of steam and smoke: the locomotive's cylinder steam and chimney
// smoke, and the steam over rice cakes, noodles or stew, and a bath. Timed
// by their own slots; the rice-cake puff's picture follows the play
// scene's frame counter.
#include "ef_kind_common.h"
#include "services/m_lib.h"

// Runs five kinds of puff whose constructors place and time them and whose draw steps recompute
// size and opacity from the timer, so little drawing state is kept between frames. Three of them
// share morph_puff, which blends two dust pictures; the chimney smoke has one fixed look and the
// rice-cake puff loops through three pictures. Elapsed time is the starting timer less the current
// one, so a constructor's timer and the constants in its draw step must change together.
EF_MODEL(ef_kisha_kemuri01_modelT);
EF_MODEL(ef_motiyuge01_00_modelT);
EF_MODEL(ef_dust01_stew_modelT);
EF_TEXTURE(ef_mitiyuge01_0_int_i4, 512);
EF_TEXTURE(ef_motiyuge01_1_int_i4, 512);
EF_TEXTURE(ef_motiyuge01_2_int_i4, 512);
extern Gfx ef_dust01_modelT[];
extern u8 ef_dust01_0[], ef_dust01_1[], ef_dust01_2[], ef_dust01_3[];

namespace {

enum : s16 { kKemuri = 35, kSteam = 63, kMotiyuge = 104, kSoba = 113, kFuro = 114 };

const u8* const Steam_tex_tbl[4] = {ef_dust01_0, ef_dust01_1, ef_dust01_2, ef_dust01_3};
// Read with Steam_plod_tbl at the same index, where 0 shows the first picture of a pair and 255
// the second. A picture is swapped while its weight is zero: row 4 replaces 0 by 2 at fraction
// 255, when only picture 1 is seen, and row 8 replaces 1 by 3 at fraction 0. Changing one table
// alone would make the puff jump.
const u8 Steam_tex_indx[15][2] = {{0, 1}, {0, 1}, {0, 1}, {0, 1}, {2, 1}, {2, 1}, {2, 1}, {2, 1},
                                  {2, 3}, {2, 3}, {2, 3}, {2, 3}, {3, 3}, {3, 3}, {3, 3}};
const u8 Steam_plod_tbl[15] = {0, 64, 128, 192, 255, 192, 128, 64, 0, 64, 128, 192, 255, 255, 255};
// Pairs with eYuge_prim_f row by row, two ticks to a row. Where both halves are the same picture
// the fraction has no effect, so its return to 0 there is not seen.
const u8 eYuge_2tile_texture_idx[22][2] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 1}, {0, 1},
                                           {0, 1}, {1, 1}, {1, 2}, {1, 2}, {1, 2}, {2, 2}, {2, 3}, {2, 3},
                                           {2, 3}, {3, 3}, {3, 3}, {3, 3}, {3, 3}, {3, 3}};
const u8 eYuge_prim_f[22] = {0, 0, 0, 0, 0, 0, 64, 128, 192, 0, 64, 128, 192, 0, 64, 128, 192, 0, 0, 0, 0, 0};
const u8* const eMotiyuge_tex_tbl[3] = {ef_mitiyuge01_0_int_i4, ef_motiyuge01_1_int_i4, ef_motiyuge01_2_int_i4};

inline void uniform(eEC_Effect* e, f32 s) { e->scale = {s, s, s}; }
// The last index is needed because a spent timer runs one past the tables: (30 - 0) >> 1 is 15,
// while the steam tables end at 14.
inline s32 clamp_frame(s32 f, s32 last) { return f < 0 ? 0 : (f > last ? last : f); }

// Two pictures of the dust set blended by the LOD fraction.
bool morph_puff(eEC_Effect* e, Game* game, const u8 pair[2], u8 lod, u8 r, u8 g, u8 b, u8 a, const Gfx* model) {
    if (!eEC_sprite_matrix(game, e)) return false;
    // The fraction passed to eEC_prim weighs segment 9 against segment 8, so the pair must be
    // bound in this order and before the model is drawn.
    eEC_seg8(game, Steam_tex_tbl[pair[0]]);
    eEC_seg9(game, Steam_tex_tbl[pair[1]]);
    eEC_prim(game, lod, r, g, b, a);
    eEC_dl(game, model);
    return true;
}

// ---------------------------------------------------------------- steam

void eSteam_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16 a, s16 b) {
    eEC_make_slot(kSteam, pos, nullptr, game, &angle, item, prio, a, b);
}
void eSteam_ct(eEC_Effect* e, Game*, const void* ct_arg) {
    const s16 angle = ct_arg != nullptr ? *static_cast<const s16*>(ct_arg) : 0;
    e->offset.x = 0.02f;
    e->scale.x = 0.005f;
    const f32 s = fqrand() + 0.5f;
    // The puff is blown down at 1.5 to 4.5 units a tick and then lifted by the upward
    // acceleration. Starting at -1.5, with the drag in eSteam_mv, it turns upward on its eighth
    // step.
    const f32 down = -1.5f - 3.0f * fqrand();
    e->velocity = {s * sin_s(angle), down, s * cos_s(angle)};
    e->acceleration = {0.0f, 0.125f, 0.0f};
    e->timer = 30;
}
void eSteam_mv(eEC_Effect* e, Game*) {
    xyz_t_add(&e->velocity, &e->acceleration, &e->velocity);
    xyz_t_add(&e->position, &e->velocity, &e->position);
    xyz_t_mult_v(&e->velocity, 0.8944272f);
}
void eSteam_dw(eEC_Effect* e, Game* game) {
    const s32 f = clamp_frame((30 - e->timer) >> 1, 14);
    uniform(e, eEL_CalcAdjust(static_cast<s16>(30 - e->timer), 0, 30, 0.005f, e->offset.x));
    morph_puff(e, game, Steam_tex_indx[f], Steam_plod_tbl[f], 255, 255, 255, 255, ef_dust01_modelT);
}

// ---------------------------------------------------------------- kisha_kemuri

void eKishaKemuri_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16 a, s16) {
    // The angle travels in arg_b, not through the constructor's pointer, so the caller's own last
    // argument is dropped.
    eEC_make_slot(kKemuri, pos, nullptr, game, nullptr, item, prio, a, angle);
}
void eKishaKemuri_ct(eEC_Effect* e, Game*, const void*) {
    uniform(e, 0.0f);
    e->timer = 80;
    e->position.x += 5.0f * fqrand() - 2.5f;
    e->position.z += 5.0f * fqrand() - 2.5f;
    // For arg_a 1 the acceleration fields hold a steady drift of 0.2 units a tick along the angle;
    // eKishaKemuri_mv adds them straight to the position, so the smoke does not speed up.
    if (e->arg_a == 1) {
        e->acceleration.x = 0.2f * sin_s(e->arg_b);
        e->acceleration.z = 0.2f * cos_s(e->arg_b);
    }
}
void eKishaKemuri_mv(eEC_Effect* e, Game*) {
    e->position.y += eEL_CalcAdjust(static_cast<s16>(80 - e->timer), 0, 20, 2.2f, 0.5f);
    if (e->arg_a == 1) {
        e->position.x += e->acceleration.x;
        e->position.z += e->acceleration.z;
    }
}
void eKishaKemuri_dw(eEC_Effect* e, Game* game) {
    const s16 n = static_cast<s16>(80 - e->timer);
    // The life falls into halves: for 40 ticks the puff grows from 0.003 to 0.03-scale smoke at
    // full opacity 200, then it keeps its size and fades to 4.
    const u8 alpha = static_cast<u8>(static_cast<s32>(eEL_CalcAdjust(n, 40, 80, 200.0f, 4.0f)));
    uniform(e, eEL_CalcAdjust(n, 0, 40, 0.003f, 0.027f));
    if (!eEC_sprite_matrix(game, e)) return;
    eEC_prim(game, 128, 30, 30, 30, alpha);
    eEC_dl(game, ef_kisha_kemuri01_modelT);
}

// ---------------------------------------------------------------- motiyuge

struct eMotiyuge_work {
    s16 spin;
    s16 frame;
};

void eMotiyuge_init(xyz_t pos, s32 prio, s16, Game* game, u16 item, s16 a, s16 b) {
    eEC_make_slot(kMotiyuge, pos, nullptr, game, nullptr, item, prio, a, b);
}
void eMotiyuge_ct(eEC_Effect* e, Game*, const void*) {
    eMotiyuge_work* w = eEC_work<eMotiyuge_work>(e);
    w->spin = eEC_deg(40.0f * fqrand2());
    w->frame = 0;
    uniform(e, 0.0006f);
    e->timer = 30;
}
void eMotiyuge_mv(eEC_Effect* e, Game* game) {
    // The puff shoots up for six ticks, to three times as tall as wide, then settles to equal
    // sides of 0.0045. Both branches give 0.003 by 0.009 at timer 24, so there is no jump between
    // them.
    if (e->timer >= 24) {
        e->scale.x = eEL_CalcAdjust(e->timer, 24, 30, 0.003f, 0.0006f);
        e->scale.y = eEL_CalcAdjust(e->timer, 24, 30, 0.009f, 0.0006f);
    } else {
        e->scale.x = eEL_CalcAdjust(e->timer, 0, 24, 0.0045f, 0.003f);
        e->scale.y = eEL_CalcAdjust(e->timer, 0, 24, 0.0045f, 0.009f);
    }
    eMotiyuge_work* w = eEC_work<eMotiyuge_work>(e);
    // The shared frame counter drives this, not the puff's age, so puffs born at different times
    // change picture on the same frame, one frame in four.
    if ((eEC_play(game)->frame_counter & 3) == 0) w->frame = static_cast<s16>((w->frame + 1) % 3);
}
void eMotiyuge_dw(eEC_Effect* e, Game* game) {
    const eMotiyuge_work* w = eEC_work<eMotiyuge_work>(e);
    const u8 alpha = static_cast<u8>(static_cast<s32>(eEL_CalcAdjust(e->timer, 0, 16, 0.0f, 100.0f)));
    _texture_z_light_fog_prim_xlu(game->graph);
    // Order matters: the spin follows the billboard, so it tilts the puff in the plane facing the
    // camera, and the scale comes last, so the stretch follows the picture's own axes.
    Matrix_translate(e->position.x, e->position.y, e->position.z, 0);
    Matrix_mult(&eEC_play(game)->billboard_mtxf, 1);
    Matrix_RotateZ(w->spin, 1);
    Matrix_scale(e->scale.x, e->scale.y, e->scale.z, 1);
    if (!eEC_load(game)) return;
    eEC_seg8(game, eMotiyuge_tex_tbl[clamp_frame(w->frame, 2)]);
    eEC_prim(game, 255, 255, 255, 255, alpha);
    eEC_dl(game, ef_motiyuge01_00_modelT);
}

// ---------------------------------------------------------------- soba_yuge and furo_yuge

void eSoba_Yuge_init(xyz_t pos, s32 prio, s16, Game* game, u16 item, s16 a, s16 b) {
    eEC_make_slot(kSoba, pos, nullptr, game, nullptr, item, prio, a, b);
}
void eSoba_Yuge_ct(eEC_Effect* e, Game*, const void*) {
    // Puffs start on a circle of radius arg_a, at a random angle. The bath instead scatters x and
    // z separately, so its puffs also start inside the area.
    const s16 b = static_cast<s16>(qrand());
    e->position.y += 1.0f;
    e->position.x += e->arg_a * sin_s(b);
    e->position.z += e->arg_a * cos_s(b);
    uniform(e, 0.001f);
    e->velocity = {0.0f, 0.0f, 0.0f};
    e->acceleration = {0.0f, 0.017f, 0.0f};
    e->timer = 44;
}
void eSoba_Yuge_mv(eEC_Effect* e, Game*) {
    xyz_t_add(&e->velocity, &e->acceleration, &e->velocity);
    xyz_t_add(&e->position, &e->velocity, &e->position);
    // With the lift of 0.017 this drag lets the climb approach 0.34 units a tick, from 0.017 /
    // 0.05.
    e->velocity.y *= 0.95f;
}
void eSoba_Yuge_dw(eEC_Effect* e, Game* game) {
    const s16 n = static_cast<s16>(44 - e->timer);
    const s32 f = clamp_frame(n >> 1, 21);
    // A nonzero arg_b gives stew steam: twice the final size, an orange tint, more opacity and its
    // own model.
    const bool stew = e->arg_b != 0;
    uniform(e, eEL_CalcAdjust(n, 0, 44, 0.001f, stew ? 0.01f : 0.005f));
    const u8 alpha = static_cast<u8>(static_cast<s32>(eEL_CalcAdjust(n, 0, 44, stew ? 190.0f : 130.0f, 10.0f)));
    morph_puff(e, game, eYuge_2tile_texture_idx[f], eYuge_prim_f[f], 255, stew ? 200 : 255, stew ? 130 : 255, alpha,
               stew ? ef_dust01_stew_modelT : ef_dust01_modelT);
}

void eFuro_Yuge_init(xyz_t pos, s32 prio, s16, Game* game, u16 item, s16 a, s16 b) {
    eEC_make_slot(kFuro, pos, nullptr, game, nullptr, item, prio, a, b);
}
void eFuro_Yuge_ct(eEC_Effect* e, Game*, const void*) {
    e->position.y += 1.0f;
    e->position.x += e->arg_a * fqrand2();
    e->position.z += e->arg_a * fqrand2();
    uniform(e, 0.001f);
    e->velocity = {0.0f, 0.0f, 0.0f};
    e->acceleration = {0.0f, 0.05f, 0.0f};
    e->timer = 44;
}
void eFuro_Yuge_mv(eEC_Effect* e, Game*) {
    xyz_t_add(&e->velocity, &e->acceleration, &e->velocity);
    xyz_t_add(&e->position, &e->velocity, &e->position);
    // Stronger drag than over the bowl, but also more lift: the climb approaches 0.05 / 0.1 = 0.5
    // units a tick.
    e->velocity.y *= 0.9f;
}
u8 eFuro_Yuge_alpha(s16 n) {
    // The steam thickens slowly from 50 toward 80, then clears within the last three ticks, from
    // 80 at elapsed 41 to 0 at 44, so it is gone when the slot ends.
    const f32 a = n <= 40 ? eEL_CalcAdjust(n, 0, 41, 50.0f, 80.0f) : eEL_CalcAdjust(n, 41, 44, 80.0f, 0.0f);
    return static_cast<u8>(static_cast<s32>(a));
}
void eFuro_Yuge_dw(eEC_Effect* e, Game* game) {
    const s16 n = static_cast<s16>(44 - e->timer);
    const s32 f = clamp_frame(n >> 1, 21);
    uniform(e, eEL_CalcAdjust(n, 0, 44, 0.0015f, 0.009f));
    morph_puff(e, game, eYuge_2tile_texture_idx[f], eYuge_prim_f[f], 255, 255, 255, eFuro_Yuge_alpha(n),
               ef_dust01_modelT);
}

}  // namespace

EF_PROFILE(steam, eSteam_init, eSteam_ct, eSteam_mv, eSteam_dw, 65534, 255, 800.0f);
EF_PROFILE(kisha_kemuri, eKishaKemuri_init, eKishaKemuri_ct, eKishaKemuri_mv, eKishaKemuri_dw, 65534, 255, 800.0f);
EF_PROFILE(motiyuge, eMotiyuge_init, eMotiyuge_ct, eMotiyuge_mv, eMotiyuge_dw, 65534, 255, 800.0f);
EF_PROFILE(soba_yuge, eSoba_Yuge_init, eSoba_Yuge_ct, eSoba_Yuge_mv, eSoba_Yuge_dw, 65534, 255, eEC_NEVER_DIES);
EF_PROFILE(furo_yuge, eFuro_Yuge_init, eFuro_Yuge_ct, eFuro_Yuge_mv, eFuro_Yuge_dw, 65534, 255, eEC_NEVER_DIES);
