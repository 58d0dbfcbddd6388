// Small single-purpose marks: the contest's music note (a relay to the
// plain note), the fortune teller's pink glow, the eating animation at an
// eater's mouth, the mouth or microphone mark at a sound's source, the
// orange pointer of the player's notice actions, the figure a house
// cockroach leaves when it dies, and a flea that jumps off. Timed by their
// own slots.
#include "ef_kind_common.h"
#include "graphics/evw_anime.h"
#include "services/m_lib.h"
#include "frame/data_objects.h"
#include "pc_data_objects.h"

EF_MODEL(ef_uranai01_00_modelT);
EF_MODEL(ef_taberu01_00_modelT);
EF_MODEL(ef_taberu01_01_modelT);
EF_MODEL(ef_taberu01_02_modelT);
EF_MODEL(ef_taberu01_03_modelT);
EF_MODEL(ef_ongen_mouth_model);
EF_MODEL(ef_ongen_mic_model);
EF_MODEL(ef_kore_modelT);
EF_MODEL(ef_goki01_01_modelT);
alignas(16) Evw_Anime ef_uranai01_00_evw_anime[4] = {};
PC_DATA_OBJECT(ef_uranai01_00_evw_anime);
alignas(16) Evw_Anime ef_goki01_01_evw_anime[4] = {};
PC_DATA_OBJECT(ef_goki01_01_evw_anime);
extern Gfx act_m_nomi1T_model[];

namespace {

// kKonpu is the note kind of ef_marks_sleep.cpp, where it is also 32; the two values have to stay
// equal for the relay to work.
enum : s16 { kKonpu = 32, kOngen = 74, kGoki = 94, kKyousouOnpu = 100, kTaberu = 105, kUranai = 109,
             kYajirushi = 112, kNomi = 126 };

// This table and the next two are indexed by the mark number 0 to 2. Marks 0 and 2 share size and
// model and differ in time alone, 2 ticks against 10.
const s16 timer_table[3] = {2, 1, 10};
const f32 scale_table[3] = {0.027f, 0.014f, 0.027f};
const Gfx* const disp_table[3] = {ef_ongen_mouth_model, ef_ongen_mic_model, ef_ongen_mouth_model};
const Gfx* const eTaberu_model_table[4] = {ef_taberu01_00_modelT, ef_taberu01_01_modelT, ef_taberu01_02_modelT,
                                           ef_taberu01_03_modelT};
const xyz_t acc = {0.0f, -0.4f, 0.0f};

// The step through s32 cuts off the fraction and keeps the low eight bits. A direct cast of a
// negative float to u8 would be undefined.
inline u8 byte(f32 v) { return static_cast<u8>(static_cast<s32>(v)); }
void none(eEC_Effect*, Game*) {}
// Passes no ct argument, so the kinds made here read what they need from arg_a and arg_b.
void plain_init(s16 kind, xyz_t pos, s32 prio, Game* game, u16 item, s16 a, s16 b) {
    eEC_make_slot(kind, pos, nullptr, game, nullptr, item, prio, a, b);
}

// ---------------------------------------------------------------- kyousou_onpu

void eKyousouOnpu_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16 a, s16 b) {
    Effect_clip* clip = eEC_clip();
    // The visible note is a separate effect. The 2 becomes its arg_a, which in eKONP_ct selects a
    // fast, slowing throw with a sound, without turning it to the angle. The slot made afterwards
    // draws nothing.
    if (clip != nullptr) clip->effect_make_proc(kKonpu, pos, prio, angle, game, item, 2, 0);
    plain_init(kKyousouOnpu, pos, prio, game, item, a, b);
}
// The zero timer gives the relay's own slot no life beyond its making.
void eKyousouOnpu_ct(eEC_Effect* e, Game*, const void*) { e->timer = 0; }

// ---------------------------------------------------------------- uranai

void eUranai_init(xyz_t pos, s32 prio, s16, Game* game, u16 item, s16 a, s16 b) {
    plain_init(kUranai, pos, prio, game, item, a, b);
}
void eUranai_ct(eEC_Effect* e, Game*, const void*) {
    e->scale = {0.01f, 0.01f, 0.01f};
    e->offset = {0.0f, 0.0f, 0.0f};
    e->timer = 80;
    // Played from ct, so it starts once per glow.
    sAdo_OngenTrgStart(0x44A, &e->position);
}
void eUranai_mv(eEC_Effect* e, Game*) {
    // While the timer runs from 80 to 70 the glow fades in at the size ct gave it. Below 70 it
    // swells, x to 0.014 and y to 0.012 when the timer reaches 0.
    if (e->timer >= 70) return;
    e->scale.x = eEL_CalcAdjust(e->timer, 0, 70, 0.014f, 0.01f);
    e->scale.y = eEL_CalcAdjust(e->timer, 0, 70, 0.012f, 0.01f);
    e->scale.z = 0.01f;
}
void eUranai_dw(eEC_Effect* e, Game* game) {
    u8 blue, alpha;
    // The same split as in eUranai_mv: alpha climbs from 0 at timer 80 to 255 at 70, then sinks to
    // 0 while blue rises from 100 to 255. Both branches give 255 and 100 at the seam, so there is
    // no jump.
    if (e->timer > 69) {
        blue = 100;
        alpha = byte(eEL_CalcAdjust(e->timer, 70, 80, 255.0f, 0.0f));
    } else {
        blue = byte(eEL_CalcAdjust(e->timer, 0, 70, 255.0f, 100.0f));
        alpha = byte(eEL_CalcAdjust(e->timer, 0, 70, 0.0f, 255.0f));
    }
    _texture_z_light_fog_prim_xlu(game->graph);
    Evw_Anime_Set(eEC_play(game), ef_uranai01_00_evw_anime);
    if (!eEC_mark_matrix(game, e)) return;
    eEC_prim(game, 255, 255, 0, blue, alpha);
    eEC_dl(game, ef_uranai01_00_modelT);
}

// ---------------------------------------------------------------- taberu

void eTaberu_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16, s16) {
    const xyz_t zero = {0.0f, 0.0f, 0.0f};
    eEC_make_slot(kTaberu, pos, &zero, game, &angle, item, prio, 0, 0);
}
void eTaberu_ct(eEC_Effect* e, Game*, const void* ct_arg) {
    const s16 a = ct_arg != nullptr ? *static_cast<const s16*>(ct_arg) : 0;
    // Moves the mark ahead of the eater along its facing, then down. At angle 0 that is z + 13 and
    // y - 10; item name 0xD000 uses 15 for both.
    const f32 reach = e->item_name == 0xD000 ? 15.0f : 13.0f;
    e->position.x += reach * sin_s(a);
    e->position.y -= e->item_name == 0xD000 ? 15.0f : 10.0f;
    e->position.z += reach * cos_s(a);
    e->scale = {0.0045f, 0.0045f, 0.0045f};
    *eEC_work<s16>(e) = 0;
    e->timer = 44;
}
void eTaberu_mv(eEC_Effect* e, Game*) { *eEC_work<s16>(e) = static_cast<s16>(*eEC_work<s16>(e) + 1); }
void eTaberu_dw(eEC_Effect* e, Game* game) {
    if (!eEC_mark_matrix(game, e)) return;
    // Four ticks per model and sixteen for a round, so the 44 ticks of life hold two rounds and
    // three quarters.
    eEC_dl(game, eTaberu_model_table[(*eEC_work<s16>(e) / 4) & 3]);
}

// ---------------------------------------------------------------- ongen

}  // namespace

// Forces the mark number into 0 to 2, the range of the three tables: -5 becomes 0 and 7 becomes 2.
// A new mark needs a new upper limit here and an entry in each table.
void eOngen_TidyArgData(s16* value) {
    if (*value < 0) *value = 0;
    if (*value > 2) *value = 2;
}

namespace {

void eOngen_init(xyz_t pos, s32 prio, s16, Game* game, u16 item, s16 a, s16 b) {
    plain_init(kOngen, pos, prio, game, item, a, b);
}
void eOngen_ct(eEC_Effect* e, Game*, const void*) {
    // A copy is clamped here, so arg_a itself may still be out of range; that is why eOngen_dw
    // clamps the field again before it indexes.
    s16 mark = e->arg_a;
    eOngen_TidyArgData(&mark);
    e->timer = timer_table[mark];
}
void eOngen_dw(eEC_Effect* e, Game* game) {
    eOngen_TidyArgData(&e->arg_a);
    const f32 s = scale_table[e->arg_a];
    _texture_z_light_fog_prim_xlu(game->graph);
    Matrix_translate(e->position.x, e->position.y, e->position.z, 0);
    Matrix_mult(&eEC_play(game)->billboard_mtxf, 1);
    Matrix_scale(s, s, s, 1);
    if (!eEC_load(game)) return;
    eEC_prim(game, 128, 255, 255, 255, 190);
    eEC_dl(game, disp_table[e->arg_a]);
}

// ---------------------------------------------------------------- yajirushi

void eYajirushi_init(xyz_t pos, s32 prio, s16, Game* game, u16 item, s16, s16) {
    // The caller's a and b are dropped and zeros stored.
    plain_init(kYajirushi, pos, prio, game, item, 0, 0);
}
void eYajirushi_ct(eEC_Effect* e, Game*, const void*) {
    *eEC_work<s16>(e) = 0;
    e->timer = 4;
}
void eYajirushi_mv(eEC_Effect* e, Game*) {
    // Runs before the state is read, so the alpha below belongs to the state and timer left by
    // this call.
    eEL_SetContiniousEnv(e, 4, 60);
    f32 a;
    switch (e->state) {
    // The first pass fades in: timer 4 gives 0 and timer 1 gives 255. The default branch fades out
    // from 6, the finish length in this kind's profile.
    case eEC_STATE_RUN: a = eEL_CalcAdjust(static_cast<s16>(4 - e->timer), 0, 3, 0.0f, 255.0f); break;
    case eEC_STATE_CONTINIOUS: a = 255.0f; break;
    default: a = eEL_CalcAdjust(static_cast<s16>(6 - e->timer), 0, 6, 255.0f, 0.0f); break;
    }
    *eEC_work<s16>(e) = static_cast<s16>(static_cast<s32>(a));
}
void eYajirushi_dw(eEC_Effect* e, Game* game) {
    _texture_z_light_fog_prim_xlu(game->graph);
    if (!eEC_sprite_matrix(game, e)) return;
    eEC_prim(game, 255, 255, 80, 30, static_cast<u8>(*eEC_work<s16>(e)));
    eEC_dl(game, ef_kore_modelT);
}

// ---------------------------------------------------------------- goki

struct eGoki_work {
    // Current tilt, worked out anew in each move from phase and offset.z.
    s16 roll;
    s16 phase;
};

void eGoki_init(xyz_t pos, s32 prio, s16, Game* game, u16 item, s16 a, s16 b) {
    plain_init(kGoki, pos, prio, game, item, a, b);
}
void eGoki_ct(eEC_Effect* e, Game*, const void*) {
    eGoki_work* w = eEC_work<eGoki_work>(e);
    e->timer = 190;
    e->scale = e->velocity = e->acceleration = {0.0f, 0.0f, 0.0f};
    e->velocity.y = 2.25f;
    e->acceleration.y = 0.075f;
    w->roll = 0;
    w->phase = 0;
    // The offset is not a place here: x is the current sideways shift, y the width of the sway and
    // z the width of the roll. 2000 is a tilt of about 11 degrees.
    e->offset = {0.0f, 2.0f, 2000.0f};
}
void eGoki_mv(eEC_Effect* e, Game*) {
    eGoki_work* w = eEC_work<eGoki_work>(e);
    // Grows to 0.005 in the first 30 ticks and keeps that size until the timer is below 60. Then
    // the width shrinks to 0 while the height doubles, drawing the figure out into a thin line.
    if (e->timer > 160) {
        const f32 s = eEL_CalcAdjust(e->timer, 160, 190, 0.005f, 0.0f);
        e->scale = {s, s, s};
    } else if (e->timer < 60) {
        e->scale.x = eEL_CalcAdjust(e->timer, 0, 60, 0.0f, 0.005f);
        e->scale.y = eEL_CalcAdjust(e->timer, 0, 60, 0.01f, 0.005f);
    }
    // Calms sway and roll before and during the narrowing, so the figure ends up rising straight.
    if (e->timer < 80) {
        add_calc0(&e->offset.y, 0.030464053f, 0.5f);
        add_calc0(&e->offset.z, 0.030464053f, 50.0f);
    }
    xyz_t_add(&e->velocity, &e->acceleration, &e->velocity);
    xyz_t_add(&e->position, &e->velocity, &e->position);
    // The damping comes after the move. The first step is 2.325, and with the constant push of
    // 0.075 the rise slows to about 0.39 a tick instead of stopping.
    e->velocity.y *= 0.8062258f;
    w->phase = static_cast<s16>(w->phase + 1000);
    // Sine for the shift and cosine for the roll keep them a quarter turn apart: the tilt is
    // greatest in the middle of the sway and zero at its ends. A full sway takes about 65 ticks.
    e->offset.x = sin_s(w->phase) * e->offset.y;
    w->roll = static_cast<s16>(static_cast<s32>(-cos_s(w->phase) * e->offset.z));
}
void eGoki_dw(eEC_Effect* e, Game* game) {
    const eGoki_work* w = eEC_work<eGoki_work>(e);
    // Fades to 100 and not to 0; the x scale reaching 0 at the same time is what makes the figure
    // vanish.
    const u8 alpha = byte(eEL_CalcAdjust(e->timer, 0, 20, 100.0f, 255.0f));
    const f32 d = eEC_reg_scale();
    _texture_z_light_fog_prim_xlu(game->graph);
    // Of the offset just x is added, since y and z hold widths.
    Matrix_translate(e->position.x + e->offset.x, e->position.y, e->position.z, 0);
    // Scaling outside the billboard stretches along world axes, and the roll turns the figure
    // inside that stretch.
    Matrix_scale(e->scale.x * d, e->scale.y * d, e->scale.z * d, 1);
    Matrix_mult(&eEC_play(game)->billboard_mtxf, 1);
    Matrix_RotateZ(w->roll, 1);
    Evw_Anime_Set(eEC_play(game), ef_goki01_01_evw_anime);
    if (!eEC_load(game)) return;
    eEC_prim(game, 255, 255, 255, 255, alpha);
    eEC_dl(game, ef_goki01_01_modelT);
}

// ---------------------------------------------------------------- nomi

void eNomi_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16, s16) {
    eEC_make_slot(kNomi, pos, nullptr, game, &angle, item, prio, 0, 0);
}
void eNomi_ct(eEC_Effect* e, Game*, const void*) {
    const f32 r = fqrand();
    const f32 r1 = fqrand();
    // The jump goes forward in x for the lower half of r and is mirrored for the upper half; the
    // outer quarters also start 8 units to their own side. With r1 at 0.5, vx is 0.275, and r at
    // 0.6 makes it -0.275.
    f32 vx = 0.75f * r1 - 0.1f;
    e->offset.y += 12.0f;
    if (r < 0.25f) {
        e->offset.x += 8.0f;
    } else if (r <= 0.5f) {
    } else if (r <= 0.75f) {
        vx = -vx;
    } else {
        e->offset.x -= 8.0f;
        vx = -vx;
    }
    e->scale = {0.01f, 0.01f, 0.01f};
    e->timer = 18;
    e->acceleration = acc;
    // Gravity acts before the first move, so the steps are 2.9, 2.5, 2.1 and so on. Eight moves
    // lift the flea 12 units, after which it falls.
    e->velocity = {vx, 3.3f, 0.0f};
}
void eNomi_mv(eEC_Effect* e, Game*) {
    // True in the first move alone. The 18 has to follow the timer set in eNomi_ct, or the sound
    // would be lost.
    if (e->timer == 18) sAdo_OngenTrgStart(0x471, &e->position);
    xyz_t_add(&e->velocity, &e->acceleration, &e->velocity);
    xyz_t_add(&e->offset, &e->velocity, &e->offset);
}
void eNomi_dw(eEC_Effect* e, Game* game) {
    const f32 d = eEC_reg_scale();
    _texture_z_light_fog_prim_xlu(game->graph);
    Matrix_translate(e->position.x + e->offset.x, e->position.y + e->offset.y, e->position.z + e->offset.z, 0);
    Matrix_mult(&eEC_play(game)->billboard_mtxf, 1);
    // A quarter turn about x after the billboard, tipping the model relative to the view.
    Matrix_RotateX(16384, 1);
    Matrix_scale(e->scale.x * d, e->scale.y * d, e->scale.z * d, 1);
    if (!eEC_load(game)) return;
    eEC_env(game, 0, 0, 0, 255);
    eEC_dl(game, act_m_nomi1T_model);
}

}  // namespace

EF_PROFILE(kyousou_onpu, eKyousouOnpu_init, eKyousouOnpu_ct, none, none, 65534, 255, 800.0f);
EF_PROFILE(uranai, eUranai_init, eUranai_ct, eUranai_mv, eUranai_dw, 65534, 255, 800.0f);
EF_PROFILE(taberu, eTaberu_init, eTaberu_ct, eTaberu_mv, eTaberu_dw, 65534, 255, 800.0f);
EF_PROFILE(ongen, eOngen_init, eOngen_ct, none, eOngen_dw, 65534, 255, 800.0f);
// The 6 is the finish length that the default branch of eYajirushi_mv counts from.
EF_PROFILE(yajirushi, eYajirushi_init, eYajirushi_ct, eYajirushi_mv, eYajirushi_dw, 6, 255, 800.0f);
EF_PROFILE(goki, eGoki_init, eGoki_ct, eGoki_mv, eGoki_dw, 65534, 255, 800.0f);
EF_PROFILE(nomi, eNomi_init, eNomi_ct, eNomi_mv, eNomi_dw, 65534, 255, 800.0f);

// The sound marks' palettes, from the disc.
alignas(16) u8 utPal_mike[32];
PC_DATA_OBJECT(utPal_mike);
alignas(16) u8 utPal_mouth[32];
PC_DATA_OBJECT(utPal_mouth);
