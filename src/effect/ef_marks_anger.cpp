// The cross and sulky marks: the fuming controller with its steam puffs and
// red flushes, a single puff at a random spot, and a drifting puff of gloom.
#include "ef_kind_common.h"
#include "services/m_lib.h"

// Draws marks of anger and gloom. The pun kind shows nothing itself: it keeps itself going through
// refill and, at one set frame of its continuous state, requests a steam puff and a red flush at
// its own position. That puff and the stand-alone kpun share puff_draw, which relies on both
// having a life of 26 and a Tilt in their work area. The doyon puff runs apart from these, moving
// by its own velocity while it circles and wobbles.
EF_MODEL(ef_pun01_00_modelT);
EF_MODEL(ef_pun01_01_modelT);
EF_TEXTURE(ef_pun01_0_int_i4, 512);
EF_TEXTURE(ef_pun01_1_int_i4, 512);
EF_TEXTURE(ef_pun01_2_int_i4, 512);
EF_TEXTURE(ef_pun01_3_int_i4, 512);
EF_TEXTURE(ef_pun01_4_int_i4, 512);
extern Gfx ef_doyon01_00_modelT[];

namespace {

enum : s16 { kPun = 22, kPunYuge = 23, kPunRed = 24, kKPun = 34, kDoyon = 79 };

// The steam puff's picture pairs and blend by index (t >> 1).
struct PuffStep {
    // Indexes of the two pictures to mix, and the level of the mix that goes into the primitive's
    // lod value.
    u8 a, b, lod;
};
const PuffStep ePunYuge_steps[13] = {{0, 0, 0},   {0, 0, 0}, {0, 0, 0},   {0, 1, 127}, {1, 1, 255},
                                     {1, 2, 127}, {2, 2, 0}, {2, 3, 127}, {3, 3, 255}, {3, 4, 127},
                                     {4, 4, 0},   {4, 4, 0}, {4, 4, 0}};
const u8* const ePunYuge_yuge_texture_table[5] = {ef_pun01_0_int_i4, ef_pun01_1_int_i4, ef_pun01_2_int_i4,
                                                  ef_pun01_3_int_i4, ef_pun01_4_int_i4};
// Heights for the first five steps of the pop, read by t >> 1. The first entry also serves as the
// width throughout the pop, so it should equal the size at which the later growth starts.
const f32 ePunYuge_pop_y[5] = {0.00595f, 0.00833f, 0.014161f, 0.00833f, 0.00595f};
const f32 eKPun_pop_y[5] = {0.0085f, 0.01445f, 0.0289f, 0.01445f, 0.0085f};
const s8 random_start_place_offset[10][3] = {{3, 0, 4},  {-4, 0, -1}, {1, 0, 1},  {2, 0, 4},  {-2, 0, 2},
                                             {3, 0, -4}, {2, 0, 4},   {1, 0, -3}, {-2, 0, 1}, {3, 0, -5}};

inline void refill(eEC_Effect* e, s16 life, s16 frames) {
    Effect_clip* clip = eEC_clip();
    // A hook in the clip takes precedence, and without a clip or a hook the library routine is
    // called directly. Both get the same first life and refill length.
    if (clip != nullptr && clip->set_continious_env_proc != nullptr) clip->set_continious_env_proc(e, life, frames);
    else eEL_SetContiniousEnv(e, life, frames);
}
inline s16 t_of(const eEC_Effect* e, s16 life) { return static_cast<s16>(life - e->timer); }
void none_mv(eEC_Effect*, Game*) {}
void none_dw(eEC_Effect*, Game*) {}

struct Tilt {
    // Reached through eEC_work by three kinds. For pun it stores the facing angle to pass on,
    // while for the two puffs it is the roll used in puff_draw.
    s16 tilt;
};

// One steam puff's frame: its picture pair, colours and scale by t.
void puff_draw(eEC_Effect* e, Game* game, const f32 pop_y[5], s32 pop_last_t, f32 from, f32 to) {
    const s16 t = t_of(e, 26);
    // One step lasts two frames: t = 10 gives step 5, pictures 1 and 2 mixed at 127, about half
    // each. The clamp holds the index within the 13 steps.
    s32 i = t >> 1;
    i = i < 0 ? 0 : (i > 12 ? 12 : i);
    const PuffStep& step = ePunYuge_steps[i];
    // The puff goes from red to white. At t = 4 the primitive's green and blue are about 227 and
    // the environment's about 127, and both reach 255 at t = 8. Alpha holds until t = 12 and is 0
    // at t = 26.
    const u8 c1 = eEC_adjust_u8(t, 0, 8, 200.0f, 255.0f);
    const u8 c2 = eEC_adjust_u8(t, 12, 26, 255.0f, 0.0f);
    const u8 c3 = eEC_adjust_u8(t, 0, 8, 0.0f, 255.0f);
    // During the pop the width stays fixed and only the height changes: for the steam puff at t =
    // 4 the height is 0.014161 against a width of 0.00595. The i <= 4 test protects the five-entry
    // table whatever pop_last_t is. With 8, as eKPun_dw passes, the growth branch takes over at t
    // = 9.
    if (t <= pop_last_t && i <= 4) {
        e->scale.x = pop_y[0];
        e->scale.y = pop_y[i];
    } else {
        e->scale.x = e->scale.y = eEC_adjust(t, 10, 26, from, to);
    }
    _texture_z_light_fog_prim_xlu(game->graph);
    Matrix_translate(e->position.x, e->position.y, e->position.z, 0);
    Matrix_mult(&eEC_play(game)->billboard_mtxf, 1);
    // The roll comes before the offset, so the offset is tilted with it. As mv raises offset.y,
    // the puff travels along its own leaning axis and not straight up the screen.
    Matrix_RotateZ(eEC_work<Tilt>(e)->tilt, 1);
    Matrix_translate(e->offset.x, e->offset.y, e->offset.z, 1);
    Matrix_scale(e->scale.x, e->scale.y, e->scale.z, 1);
    if (!eEC_load(game)) return;
    eEC_seg8(game, ePunYuge_yuge_texture_table[step.a]);
    eEC_seg9(game, ePunYuge_yuge_texture_table[step.b]);
    eEC_prim(game, step.lod, 255, c1, c1, c2);
    eEC_env(game, 255, c3, c3, 255);
    eEC_dl(game, ef_pun01_00_modelT);
}

// ---------------------------------------------------------------- pun

void ePun_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16, s16) {
    eEC_make_slot(kPun, pos, nullptr, game, &angle, item, prio, 0, 0);
}
void ePun_ct(eEC_Effect* e, Game*, const void* ct_arg) {
    eEC_work<Tilt>(e)->tilt = ct_arg != nullptr ? *static_cast<const s16*>(ct_arg) : 0;
    e->timer = 24;
}
void ePun_mv(eEC_Effect* e, Game* game) {
    refill(e, 24, 44);
    // Must follow refill, which works on the same effect's life before state and timer are read
    // here. In the continuous state age is measured from 44, so the requests go out when the timer
    // reads 36.
    if (e->state != eEC_STATE_CONTINIOUS || t_of(e, 44) != 8) return;
    const s16 angle = eEC_work<Tilt>(e)->tilt;
    // Both inits ignore the angle, and each applies its own shift to the position, so the
    // controller passes its position unchanged.
    eEC_request(kPunYuge, e->position, e->prio, angle, game, e->item_name, 0, 0);
    eEC_request(kPunRed, e->position, e->prio, angle, game, e->item_name, 0, 0);
}

// ---------------------------------------------------------------- pun_yuge

void ePunYuge_init(xyz_t pos, s32 prio, s16, Game* game, u16 item, s16, s16) {
    pos.y += 23.0f;
    eEC_make_slot(kPunYuge, pos, nullptr, game, nullptr, item, prio, 0, 0);
}
void ePunYuge_ct(eEC_Effect* e, Game*, const void*) {
    // Only the returned angle is wanted, so a null pointer stands where a velocity would go.
    eEC_work<Tilt>(e)->tilt = static_cast<s16>(eEL_RandomFirstSpeed(nullptr, 1.5f, 16.0f, 0.0f));
    e->offset.z = 10.0f;
    e->timer = 26;
    sAdo_OngenTrgStart(315, &e->position);
}
void ePunYuge_mv(eEC_Effect* e, Game*) {
    // Applies on frames 0 to 3, four moves of 1.5, so the puff climbs 6 units early on and then
    // holds its offset.
    if (t_of(e, 26) <= 3) e->offset.y += 1.5f;
}
void ePunYuge_dw(eEC_Effect* e, Game* game) { puff_draw(e, game, ePunYuge_pop_y, 9, 0.00595f, 0.0119f); }

// ---------------------------------------------------------------- pun_sekimen

void ePunRed_init(xyz_t pos, s32 prio, s16, Game* game, u16 item, s16, s16) {
    static const xyz_t offset = {0.0f, -2.0f, 25.0f};
    eEC_make_slot(kPunRed, pos, &offset, game, nullptr, item, prio, 0, 0);
}
void ePunRed_ct(eEC_Effect* e, Game*, const void*) {
    e->scale = {0.0105f, 0.0105f, 0.0105f};
    e->timer = 16;
}
void ePunRed_dw(eEC_Effect* e, Game* game) {
    const s16 t = t_of(e, 16);
    const u8 a = eEC_adjust_u8(t, 8, 16, 150.0f, 0.0f);
    // Spreads for the whole life of 16 frames while the fade covers only the second half. At t =
    // 12 the scale is 0.0168 and alpha is 75.
    const f32 s = eEC_adjust(t, 0, 16, 0.0105f, 0.0189f);
    e->scale = {s, s, s};
    if (!eEC_mark_matrix(game, e)) return;
    eEC_prim(game, 255, 255, 0, 0, a);
    eEC_dl(game, ef_pun01_01_modelT);
}

// ---------------------------------------------------------------- kpun

void eKPun_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16, s16) {
    s32 k = static_cast<s32>(10.0f * fqrand());
    // The product is cut down to a whole row number, and the clamp keeps it inside the ten rows
    // even if the random value reached 1. Row 1 shifts the start by -4 in x and -1 in z, before
    // the 5 units towards the facing angle are added.
    k = k < 0 ? 0 : (k > 9 ? 9 : k);
    pos.x += random_start_place_offset[k][0];
    pos.y += 23.0f;
    pos.z += random_start_place_offset[k][2];
    xyz_t v = {0.0f, 0.0f, 5.0f};
    sMath_RotateY(&v, angle * 9.58738e-05f);
    xyz_t_add(&pos, &v, &pos);
    eEC_make_slot(kKPun, pos, nullptr, game, nullptr, item, prio, 0, 0);
}
void eKPun_ct(eEC_Effect* e, Game*, const void*) {
    eEC_work<Tilt>(e)->tilt = static_cast<s16>(eEL_RandomFirstSpeed(nullptr, 3.0f, 14.0f, 0.0f));
    e->offset.z = -6.0f;
    e->timer = 26;
    sAdo_OngenTrgStart(318, &e->position);
}
void eKPun_mv(eEC_Effect* e, Game*) {
    if (t_of(e, 26) <= 3) e->offset.y += 3.0f;
}
void eKPun_dw(eEC_Effect* e, Game* game) { puff_draw(e, game, eKPun_pop_y, 8, 0.0085f, 0.017f); }

// ---------------------------------------------------------------- doyon

struct eDoyon_work {
    s16 wobble;
    s16 circle;
};

void eDoyon_init(xyz_t pos, s32 prio, s16, Game* game, u16 item, s16 a, s16 b) {
    eEC_make_slot(kDoyon, pos, nullptr, game, nullptr, item, prio, a, b);
}
void eDoyon_ct(eEC_Effect* e, Game*, const void*) {
    const s16 q16 = static_cast<s16>(qrand());
    // Scaling to three quarters limits the direction to 135 degrees either side of straight up,
    // since sine feeds x and cosine feeds y. The puff therefore never sets out within the quarter
    // circle below. A draw of 16384 becomes 12288, or 67.5 degrees.
    const s16 a = static_cast<s16>(static_cast<s32>(q16 * 0.75f));
    e->position.x += 10.0f * sin_s(a);
    e->position.y += 10.0f * cos_s(a);
    e->velocity.x += 0.5f * sin_s(a);
    e->velocity.y += 0.5f * cos_s(a);
    e->offset.z = 20.0f;
    e->scale = {0.0f, 0.0f, 0.1f};
    e->timer = 60;
    *eEC_work<eDoyon_work>(e) = {0, 0};
    sAdo_OngenTrgStart(319, &e->position);
}
void eDoyon_mv(eEC_Effect* e, Game*) {
    eDoyon_work* w = eEC_work<eDoyon_work>(e);
    // Driven by the remaining time and not the age, so the circle is 5 units wide in radius at the
    // start and closes to 0 at the end.
    const f32 radius = eEC_adjust(e->timer, 0, 60, 0.0f, 5.0f);
    xyz_t_add(&e->velocity, &e->acceleration, &e->velocity);
    xyz_t_add(&e->position, &e->velocity, &e->position);
    // A step of 1024 makes a full turn in 64 frames, so neither angle quite completes one within
    // the life of 60. The casts let the sum wrap round as an angle should.
    w->wobble = static_cast<s16>(w->wobble + 1024);
    w->circle = static_cast<s16>(w->circle + 1024);
    // The drag comes after the position update, so the first move uses the full speed. The factor
    // is about the square root of 0.95, which takes 5 percent off every two frames.
    e->velocity.x *= 0.9746794f;
    e->velocity.y *= 0.9746794f;
    // Grows in over the first ten frames. Timer 55 gives 0.00325, and timer 50 switches to the
    // constant 0.0065, the value the ramp has just reached, so there is no jump.
    const f32 k = e->timer > 50 ? (60 - e->timer) * 0.00065f : 0.0065f;
    e->scale.x = k * (1.0f + 0.2f * cos_s(w->wobble));
    e->scale.y = k * (1.0f + 0.2f * sin_s(w->wobble));
    e->offset.x = radius * cos_s(w->circle);
    e->offset.y = radius * sin_s(w->circle);
}
void eDoyon_dw(eEC_Effect* e, Game* game) {
    // Read from the timer itself, so this is a fade at the end: 220 until 8 frames remain, 110 at
    // 4 and 0 at the last.
    const u8 a = eEC_adjust_u8(e->timer, 0, 8, 0.0f, 220.0f);
    if (!eEC_mark_matrix(game, e)) return;
    eEC_prim(game, 255, 40, 30, 40, a);
    eEC_env(game, 100, 100, 255, 255);
    eEC_dl(game, ef_doyon01_00_modelT);
}

}  // namespace

EF_PROFILE(pun, ePun_init, ePun_ct, ePun_mv, none_dw, 65535, 255, 800.0f);
EF_PROFILE(pun_yuge, ePunYuge_init, ePunYuge_ct, ePunYuge_mv, ePunYuge_dw, 65534, 255, 800.0f);
EF_PROFILE(pun_sekimen, ePunRed_init, ePunRed_ct, none_mv, ePunRed_dw, 65534, 255, 800.0f);
EF_PROFILE(kpun, eKPun_init, eKPun_ct, eKPun_mv, eKPun_dw, 65535, 255, 800.0f);
EF_PROFILE(doyon, eDoyon_init, eDoyon_ct, eDoyon_mv, eDoyon_dw, 65534, 255, 800.0f);
