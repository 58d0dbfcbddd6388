// Marks with movements of their own: drowsiness with its sleepy bubbles and
// rising Z marks, a gust of wind blowing a leaf across the requester, and
// the music notes that radios, stereos and singers send up.
#include "ef_kind_common.h"
#include "graphics/evw_anime.h"
#include "services/m_lib.h"

s16 getCamera2AngleY(Game* game);

EF_MODEL(ef_neboke_awa01_modelT);
EF_MODEL(ef_sleep01_modelT);
EF_MODEL(ef_kaze01_modelT);
EF_MODEL(ef_kaze01_modelT2);
EF_MODEL(ef_kaze01_happa_modelT);
EF_MODEL(ef_onpu01_00_modelT);
EF_MODEL(ef_onpu01_01_modelT);
EF_MODEL(ef_onpu01_02_modelT);
alignas(16) Evw_Anime ef_kaze01_evw_anime[4] = {};
PC_DATA_OBJECT(ef_kaze01_evw_anime);

namespace {

enum : s16 { kKaze = 18, kKazeHappa = 19, kKonpu = 32, kNeboke = 36, kNebokeAwa = 37, kNebokeAkubi = 66 };

// Row n here and row n of the next table make up one colour scheme, so they have to be changed in
// pairs.
const u8 eKONP_prim_color_data[5][3] = {{255, 255, 0}, {255, 150, 255}, {0, 255, 0}, {100, 120, 255}, {255, 100, 50}};
const u8 eKONP_env_color_data[5][3] = {{100, 50, 0}, {150, 0, 150}, {0, 70, 0}, {0, 0, 200}, {150, 0, 0}};
const Gfx* const eKONP_model_table[3] = {ef_onpu01_00_modelT, ef_onpu01_01_modelT, ef_onpu01_02_modelT};

// life is the first pass set by ct and frames the later ones. eNebo_mv uses 112 and then 120, and
// so has to measure elapsed ticks against a different length in each state.
inline void refill(eEC_Effect* e, s16 life, s16 frames) {
    Effect_clip* clip = eEC_clip();
    if (clip != nullptr && clip->set_continious_env_proc != nullptr) clip->set_continious_env_proc(e, life, frames);
    else eEL_SetContiniousEnv(e, life, frames);
}
// Turns the falling timer into ticks elapsed, counting up from 0. It is right only when life is
// the length of the pass now running.
inline s16 t_of(const eEC_Effect* e, s16 life) { return static_cast<s16>(life - e->timer); }
inline void turn(xyz_t* v, s16 angle) { sMath_RotateY(v, angle * 9.58738e-05f); }
inline s16 angle_arg(const void* ct_arg) { return ct_arg != nullptr ? *static_cast<const s16*>(ct_arg) : 0; }
// Degrees to radians to 16-bit units. The detour through s32 lets angles above a half turn wrap:
// 450 degrees is about 81920, which becomes about 16384, a quarter turn.
inline s16 deg_to_angle(f32 degrees) { return static_cast<s16>(static_cast<s32>(degrees * 0.017453292f * 10430.378f)); }
// The camera-relative angle turned half a turn, as the gust and its leaf
// keep it.
inline u16 rel2_of(s16 angle, Game* game) { return static_cast<u16>(angle - getCamera2AngleY(game) + 32768); }
// Splits the circle into two halves. An angle equal to the camera's gives 32768 and so side 1; one
// opposite to it gives 0 and side 0.
inline s16 side_of(u16 rel2) { return rel2 > 16383 && rel2 <= 49152 ? 1 : 0; }
void none_dw(eEC_Effect*, Game*) {}
inline xyz_t debug_offset(void) { return {(f32)eEC_reg(3192), (f32)eEC_reg(3193), (f32)eEC_reg(3194)}; }

// ---------------------------------------------------------------- neboke

struct eNebo_work {
    s16 angle;
};

void eNebo_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16, s16) {
    eEC_make_slot(kNeboke, pos, nullptr, game, &angle, item, prio, 0, 0);
}
void eNebo_ct(eEC_Effect* e, Game*, const void* ct_arg) {
    eEC_work<eNebo_work>(e)->angle = angle_arg(ct_arg);
    e->timer = 112;
}
void eNebo_mv(eEC_Effect* e, Game* game) {
    const s16 angle = eEC_work<eNebo_work>(e)->angle;
    refill(e, 112, 120);
    // The first pass sends two bubbles, a large one at tick 16 and a small one at 44. Later passes
    // send Z marks instead, at ticks 46 and 74, so the bubbles come once and the Z marks repeat.
    if (e->state == eEC_STATE_RUN) {
        const s16 t = t_of(e, 112);
        if (t == 16 || t == 44)
            eEC_request(kNebokeAkubi, e->position, e->prio, angle, game, e->item_name, t == 16 ? 0 : 1, 0);
    } else if (e->state == eEC_STATE_CONTINIOUS) {
        const s16 t = t_of(e, 120);
        if (t == 46 || t == 74) eEC_request(kNebokeAwa, e->position, e->prio, angle, game, e->item_name, 1, 0);
    }
}

// ---------------------------------------------------------------- neboke_akubi

struct eNebokeAkubi_work {
    s16 angle;
    s16 wobble;
    s16 alpha;
};

void eNeboke_Akubi_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16 a, s16 b) {
    eEC_make_slot(kNebokeAkubi, pos, nullptr, game, &angle, item, prio, a, b);
}
void eNeboke_Akubi_ct(eEC_Effect* e, Game*, const void* ct_arg) {
    eNebokeAkubi_work* w = eEC_work<eNebokeAkubi_work>(e);
    xyz_t j;
    j.x = 3.0f * fqrand2();
    j.y = 3.0f * fqrand2();
    j.z = 3.0f * fqrand2();
    e->timer = 80;
    w->angle = angle_arg(ct_arg);
    // A random start keeps two bubbles from pulsing in step.
    w->wobble = static_cast<s16>(qrand());
    w->alpha = 255;
    // The starting point, 7 up and 13.5 ahead, is turned to the requester's facing; the random
    // shift is added as it is.
    xyz_t v = {0.0f, 7.0f, 13.5f};
    turn(&v, w->angle);
    xyz_t_add(&e->position, &v, &e->position);
    xyz_t_add(&e->position, &j, &e->position);
    eEL_RandomFirstSpeed(&e->velocity, 0.15f, 30.0f, 0.0f);
    // The tilt of 20 degrees about x has to come before the turn to the facing. In the other order
    // it would lean along a world axis, whatever way the requester looks.
    sMath_RotateX(&e->velocity, 0.3490658f);
    turn(&e->velocity, w->angle);
    e->acceleration = {0.0f, 0.003425f, 0.0f};
}
void eNeboke_Akubi_mv(eEC_Effect* e, Game*) {
    xyz_t_add(&e->velocity, &e->acceleration, &e->velocity);
    xyz_t_add(&e->position, &e->velocity, &e->position);
    eNebokeAkubi_work* w = eEC_work<eNebokeAkubi_work>(e);
    w->wobble = static_cast<s16>(w->wobble + 2048);
}
void eNeboke_Akubi_dw(eEC_Effect* e, Game* game) {
    eNebokeAkubi_work* w = eEC_work<eNebokeAkubi_work>(e);
    const s16 t = t_of(e, 80);
    // arg_a picks the size: 0 for the large bubble, anything else for the small one.
    f32 s = eEC_adjust(t, 0, 4, 0.0f, e->arg_a == 0 ? 0.005f : 0.0015f);
    // In its last tick before the timer reaches 0 the bubble bursts: a fifth larger and a little
    // clearer.
    if (t == 79) {
        w->alpha = 200;
        s *= 1.2f;
    } else {
        w->alpha = 255;
    }
    // Sine on x and cosine on y keep the two out of step, so the bubble wobbles between 0.8 and
    // 1.2 of its size. One round takes 32 ticks.
    e->scale = {s * (1.0f + 0.2f * sin_s(w->wobble)), s * (1.0f + 0.2f * cos_s(w->wobble)), s};
    if (!eEC_sprite_matrix(game, e)) return;
    eEC_prim(game, 128, 255, 255, 255, static_cast<u8>(w->alpha));
    eEC_dl(game, ef_neboke_awa01_modelT);
}

// ---------------------------------------------------------------- neboke_awa

struct eSleep_work {
    s16 angle;
    s16 alpha;
    s16 wobble;
    // Phase of the sideways drift, which eSleep_dw applies while drawing.
    s16 sway;
};

void eSleep_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16 a, s16 b) {
    eEC_make_slot(kNebokeAwa, pos, nullptr, game, &angle, item, prio, a, b);
}
void eSleep_ct(eEC_Effect* e, Game*, const void* ct_arg) {
    eSleep_work* w = eEC_work<eSleep_work>(e);
    *w = {angle_arg(ct_arg), 255, 0, 0};
    // The sign of the angle chooses the side of the head before the vector is turned; angle 0
    // gives 5, 10, 13.
    xyz_t v = {w->angle >= 0 ? 5.0f : -5.0f, 10.0f, 13.0f};
    e->timer = 64;
    turn(&v, w->angle);
    xyz_t_add(&e->position, &v, &e->position);
    e->velocity = {0.0f, 0.18f, 0.0f};
    e->acceleration = {0.0f, 0.008f, 0.0f};
    e->scale = {0.0f, 0.0f, 0.0f};
    // From here on offset is the last drawn point, from which eSleep_dw finds the direction of
    // travel. It is not added to the position.
    e->offset = e->position;
}
void eSleep_mv(eEC_Effect* e, Game*) {
    eSleep_work* w = eEC_work<eSleep_work>(e);
    w->wobble = static_cast<s16>(w->wobble + 2048);
    w->sway = static_cast<s16>(w->sway + 1152);
    xyz_t_add(&e->velocity, &e->acceleration, &e->velocity);
    xyz_t_add(&e->position, &e->velocity, &e->position);
    const s16 t = t_of(e, 64);
    f32 s;
    // The last two ticks burst the mark: 0.0036 is a fifth above the 0.003 it had grown to.
    if (t > 61) {
        s = 0.0036f;
        w->alpha = 200;
    } else {
        s = eEC_adjust(t, 0, 40, 0.0f, 0.003f);
        w->alpha = 255;
    }
    e->scale = {s * (1.0f + 0.3f * sin_s(w->wobble)), s * (1.0f + 0.3f * cos_s(w->wobble)), s};
}
void eSleep_dw(eEC_Effect* e, Game* game) {
    const eSleep_work* w = eEC_work<eSleep_work>(e);
    const xyz_t d = {e->position.x + 2.7f * sin_s(w->sway), e->position.y, e->position.z};
    // Tilts the mark along its path, using the step from the last drawn point to this one. It must
    // be read before offset is overwritten below.
    const s16 m = atans_table(d.y - e->offset.y, d.x - e->offset.x);
    _texture_z_light_fog_prim_xlu(game->graph);
    Matrix_translate(d.x, d.y, d.z, 0);
    Matrix_mult(&eEC_play(game)->billboard_mtxf, 1);
    Matrix_RotateZ(static_cast<s16>(32768 - m), 1);
    Matrix_scale(e->scale.x, e->scale.y, e->scale.z, 1);
    // The last drawn point is kept even when the frame had no room.
    e->offset = d;
    if (!eEC_load(game)) return;
    eEC_prim(game, 128, 255, 255, 255, static_cast<u8>(w->alpha));
    eEC_dl(game, ef_sleep01_modelT);
}

// ---------------------------------------------------------------- kaze and its leaf

struct eKZ_work {
    s16 side;
    s16 rel2;
};
// Passed from eKZH_init to eKZH_ct through a void pointer, so both have to use this same type.
struct eKZH_arg {
    s16 angle;
    s32 prio;
};
struct eKZH_work {
    s16 angle;
    s16 side;
    s16 spin;
};

void eKZ_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16, s16) {
    eEC_make_slot(kKaze, pos, nullptr, game, &angle, item, prio, 0, 0);
}
void eKZ_ct(eEC_Effect* e, Game* game, const void* ct_arg) {
    eKZ_work* w = eEC_work<eKZ_work>(e);
    // The camera angle is read once, at the start. The gust keeps its side even if the camera
    // turns while it blows.
    const u16 rel2 = rel2_of(angle_arg(ct_arg), game);
    w->rel2 = static_cast<s16>(rel2);
    w->side = side_of(rel2);
    e->offset = {0.0f, -3.0f, 24.0f};
    e->timer = 100;
    e->scale = {0.063f, 0.021f, 0.021f};
    sAdo_OngenTrgStart(314, &e->position);
}
void eKZ_mv(eEC_Effect* e, Game* game) {
    // Releases the one leaf at timer 64, which is 36 ticks into the 100 of the gust.
    if (e->timer != 64 || eEC_clip() == nullptr) return;
    const xyz_t at = {e->position.x, e->position.y - 10.0f, e->position.z + 10.0f};
    eEC_request(kKazeHappa, at, e->prio, eEC_work<eKZ_work>(e)->rel2, game, e->item_name, 0, 0);
}
u8 eKZ_alpha(s16 t) {
    if (t <= 9) return eEC_adjust_u8(t, 0, 18, 0.0f, 150.0f);
    // The middle stretch, ticks 10 to 79, has a constant alpha; the fade to 0 then ends at tick
    // 98, within the life of 100.
    if (t <= 79) return 150;
    return eEC_adjust_u8(t, 80, 98, 150.0f, 0.0f);
}
void eKZ_dw(eEC_Effect* e, Game* game) {
    const eKZ_work* w = eEC_work<eKZ_work>(e);
    const u8 alpha = eKZ_alpha(t_of(e, 100));
    const f32 s = eEC_reg_scale();
    _texture_z_light_fog_prim_xlu(game->graph);
    Matrix_translate(e->position.x, e->position.y, e->position.z, 0);
    Matrix_mult(&eEC_play(game)->billboard_mtxf, 1);
    Matrix_translate(e->offset.x, e->offset.y, e->offset.z, 1);
    // The side chooses the tilt, 11.25 degrees either way, and further down the model. Both
    // choices have to stay in agreement.
    Matrix_RotateZ(w->side == 0 ? -2048 : 2048, 1);
    Matrix_scale(e->scale.x * s, e->scale.y * s, e->scale.z * s, 1);
    if (!eEC_load(game)) return;
    Evw_Anime_Set(eEC_play(game), ef_kaze01_evw_anime);
    eEC_prim(game, 255, 255, 255, 255, alpha);
    eEC_dl(game, w->side == 0 ? ef_kaze01_modelT : ef_kaze01_modelT2);
}

void eKZH_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16, s16) {
    const eKZH_arg arg = {angle, prio};
    eEC_make_slot(kKazeHappa, pos, nullptr, game, &arg, item, prio, 0, 0);
}
void eKZH_ct(eEC_Effect* e, Game* game, const void* ct_arg) {
    eKZH_work* w = eEC_work<eKZH_work>(e);
    const s16 angle = ct_arg != nullptr ? static_cast<const eKZH_arg*>(ct_arg)->angle : 0;
    e->timer = 60;
    w->angle = angle;
    w->spin = 0;
    e->scale = {0.0048f, 0.0048f, 0.0048f};
    e->acceleration = {0.0f, 0.0f, 0.0f};
    w->side = side_of(rel2_of(angle, game));
    // The leaf starts 40 units out on one side, and eKZH_mv pushes it the opposite way, so it
    // crosses in front of the requester.
    e->offset.x = w->side == 1 ? 40.0f : -40.0f;
    e->offset.z = 15.0f;
    e->offset.y = 14.0f;
}
void eKZH_mv(eEC_Effect* e, Game*) {
    eKZH_work* w = eEC_work<eKZH_work>(e);
    const s16 t = t_of(e, 60);
    const f32 sgn = w->side == 0 ? 1.0f : -1.0f;
    // Three phases of 20 ticks: speeding up while sinking, gliding at constant speed through one
    // full spin, then speeding up again with a further quarter turn. The second spin starts at the
    // 360 degrees where the first ended, so the leaf does not jump.
    if (t <= 19) {
        e->velocity.x += 0.095f * sgn;
        e->velocity.y -= 0.02875f;
    } else if (t <= 39) {
        w->spin = deg_to_angle(eEC_adjust(t, 20, 39, 0.0f, 360.0f));
    } else {
        w->spin = deg_to_angle(eEC_adjust(t, 40, 59, 360.0f, 450.0f));
        e->velocity.x += 0.095f * sgn;
        e->velocity.y -= 0.02875f;
    }
    xyz_t_add(&e->velocity, &e->acceleration, &e->velocity);
    xyz_t_add(&e->offset, &e->velocity, &e->offset);
}
void eKZH_dw(eEC_Effect* e, Game* game) {
    const eKZH_work* w = eEC_work<eKZH_work>(e);
    const s16 t = t_of(e, 60);
    // Grows over the first ten ticks, holds to tick 50 and shrinks to nothing by tick 60, when its
    // life ends.
    const f32 s = t <= 10 ? eEC_adjust(t, 0, 10, 0.0f, 0.0048f) : t <= 50 ? 0.0048f : eEC_adjust(t, 52, 60, 0.0048f, 0.0f);
    e->scale = {s, s, s};
    const xyz_t d = debug_offset();
    _texture_z_light_fog_prim_xlu(game->graph);
    Matrix_translate(e->position.x, e->position.y, e->position.z, 0);
    Matrix_mult(&eEC_play(game)->billboard_mtxf, 1);
    Matrix_translate(e->offset.x + d.x, e->offset.y + d.y, e->offset.z + d.z, 1);
    // The spin is stored without a side and mirrored here, so it follows the direction of flight.
    Matrix_RotateZ(w->side == 0 ? w->spin : static_cast<s16>(-w->spin), 1);
    Matrix_scale(e->scale.x, e->scale.y, e->scale.z, 1);
    if (!eEC_load(game)) return;
    eEC_dl(game, ef_kaze01_happa_modelT);
}

// ---------------------------------------------------------------- konpu

struct eKONP_work {
    // Model, colour and tilt are drawn at random once in eKONP_ct and stay the same for the life
    // of the note.
    s16 model;
    s16 angle;
    s16 phase;
    s16 colour;
    s16 tilt;
};

void eKONP_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16 a, s16 b) {
    eEC_make_slot(kKonpu, pos, nullptr, game, &angle, item, prio, a, b);
}
void eKONP_ct(eEC_Effect* e, Game*, const void* ct_arg) {
    eKONP_work* w = eEC_work<eKONP_work>(e);
    xyz_t so = {0.0f, 6.0f, 13.0f};
    e->timer = 72;
    s32 model = static_cast<s32>(3.0f * fqrand());
    // Keeps the index within the three models even if the random number came out as 1.0; the
    // colour below is held to 0 to 4 likewise.
    w->model = static_cast<s16>(model < 0 ? 0 : (model > 2 ? 2 : model));
    w->angle = angle_arg(ct_arg);
    w->phase = 0;
    s32 colour = static_cast<s32>(5.0f * fqrand());
    w->colour = static_cast<s16>(colour < 0 ? 0 : (colour > 4 ? 4 : colour));
    w->tilt = deg_to_angle(60.0f * fqrand() - 30.0f);
    // arg_a sets the kind of motion. 0 drifts up slowly, gaining speed; other values are thrown
    // fast and slowed down in eKONP_mv.
    if (e->arg_a == 0) {
        eEL_RandomFirstSpeed(&e->velocity, 0.435f, 30.0f, 30.0f);
        e->acceleration = {0.0f, 0.006f, 0.0f};
    } else {
        const s16 a1 = static_cast<s16>(static_cast<s32>(fqrand2() * 30.0f * 182.04445f));
        const s16 a2 = static_cast<s16>(static_cast<s32>(fqrand2() * 30.0f * 182.04445f));
        const f32 speed = e->arg_a == 1 ? (4.0f * fqrand() + 8.0f) * 0.5f : (2.0f * fqrand() + 8.0f) * 0.5f;
        // A direction of length 1 times the speed, built from two tilts away from straight up.
        // With both angles 0 it is 0, speed, 0.
        e->velocity = {sin_s(a2) * speed, cos_s(a2) * speed * cos_s(a1), cos_s(a2) * speed * sin_s(a1)};
        e->acceleration = {0.0f, 0.0f, 0.0f};
    }
    if (e->arg_a == 1) {
        // Leans the throw by 25 degrees before turning it to the facing. This value of arg_a is
        // also the one that plays no sound here.
        sMath_RotateX(&e->velocity, 0.4363323f);
        turn(&e->velocity, w->angle);
    } else {
        sAdo_OngenTrgStart(1087, &e->position);
    }
    turn(&so, w->angle);
    // Moves the note out to 6 up and 13 ahead for the slow drift alone; thrown notes start at the
    // given position.
    if (e->arg_a == 0) xyz_t_add(&e->position, &so, &e->position);
    e->scale = {0.00156f, 0.00156f, 0.00156f};
}
void eKONP_mv(eEC_Effect* e, Game*) {
    eKONP_work* w = eEC_work<eKONP_work>(e);
    w->phase = static_cast<s16>(w->phase + 2047);
    xyz_t_add(&e->velocity, &e->acceleration, &e->velocity);
    xyz_t_add(&e->position, &e->velocity, &e->position);
    // Each move keeps about 0.894 of the speed, so a note thrown at 4 travels about 38 units in
    // all and comes nearly to rest.
    if (e->arg_a != 0) xyz_t_mult_v(&e->velocity, 0.8944272f);
}
void eKONP_dw(eEC_Effect* e, Game* game) {
    const eKONP_work* w = eEC_work<eKONP_work>(e);
    const s16 t = t_of(e, 72);
    const f32 base = eEC_adjust(t, 0, 18, 0.00156f, 0.0078f);
    // The limits of the stretch close in from 1.35 and 0.05 to 0.85 and 0.55 over 30 ticks, so the
    // note arrives bouncing hard and calms down.
    const f32 hi = eEC_adjust(t, 0, 30, 1.35f, 0.85f);
    const f32 lo = eEC_adjust(t, 0, 30, 0.05f, 0.55f);
    const u8 a = eEC_adjust_u8(t, 60, 72, 255.0f, 0.0f);
    e->scale.x = ((sin_s(w->phase) + 1.0f) * 0.5f * (hi - lo) + lo) * base;
    // Half a turn behind x: when the width is at its high limit the height is at its low one, and
    // the reverse.
    e->scale.y = ((sin_s(static_cast<s16>(w->phase + 32768)) + 1.0f) * 0.5f * (hi - lo) + lo) * base;
    e->scale.z = base;
    // Indices are checked again before they reach the tables; a value out of range falls back to
    // entry 0.
    const s32 colour = w->colour < 0 || w->colour > 4 ? 0 : w->colour;
    const s32 model = w->model < 0 || w->model > 2 ? 0 : w->model;
    _texture_z_light_fog_prim_xlu(game->graph);
    Matrix_translate(e->position.x, e->position.y, e->position.z, 0);
    Matrix_mult(&eEC_play(game)->billboard_mtxf, 1);
    Matrix_RotateZ(w->tilt, 1);
    Matrix_scale(e->scale.x, e->scale.y, e->scale.z, 1);
    if (!eEC_load(game)) return;
    const u8* p = eKONP_prim_color_data[colour];
    const u8* v = eKONP_env_color_data[colour];
    eEC_prim(game, 255, p[0], p[1], p[2], a);
    eEC_env(game, v[0], v[1], v[2], 255);
    eEC_dl(game, eKONP_model_table[model]);
}

}  // namespace

EF_PROFILE(neboke, eNebo_init, eNebo_ct, eNebo_mv, none_dw, 65535, 255, 800.0f);
EF_PROFILE(neboke_akubi, eNeboke_Akubi_init, eNeboke_Akubi_ct, eNeboke_Akubi_mv, eNeboke_Akubi_dw, 65534, 255,
           800.0f);
EF_PROFILE(neboke_awa, eSleep_init, eSleep_ct, eSleep_mv, eSleep_dw, 65534, 255, 800.0f);
EF_PROFILE(kaze, eKZ_init, eKZ_ct, eKZ_mv, eKZ_dw, 65534, 255, 800.0f);
EF_PROFILE(kaze_happa, eKZH_init, eKZH_ct, eKZH_mv, eKZH_dw, 65534, 255, 800.0f);
EF_PROFILE(konpu, eKONP_init, eKONP_ct, eKONP_mv, eKONP_dw, 65534, 255, 800.0f);
