// Effect sequences that change or reveal something: the special visitor's
// hole in the ground with its clods, the rock breakage (flying parts and
// dust, or a moment after the hit the next field item with stone shards),
// and the present that bursts into its five pieces.
//
// The rock's item change is the one lasting result here, so it never hangs
// on the cosmetic slot: a controller that gets no slot, or whose slot is
// taken over before its moment, puts the item in place at once.
#include "ef_kind_common.h"
#include "actors/actor_neighbours.h"
#include "services/m_lib.h"
#include "pc_main.h"

// Runs short timed effects as separate kinds, each bound to its init, ct, mv and dw functions by
// an EF_PROFILE line. An init asks for a slot, ct fills it and sets its timer, mv steps it and dw
// draws it. The timer counts down outside these functions, and mv and dw work out their progress
// from it. The rock and present controllers draw nothing; they spawn their visible children
// through make. Some init functions repack the request, so arg_a and arg_b in a slot can hold
// other values than the caller passed under those names.
EF_MODEL(ef_reset_hole_modelT);
EF_MODEL(ef_isibakuhatu_model);
EF_MODEL(ef_isikakera_model);
EF_MODEL(ef_present1_model);
EF_MODEL(ef_present2_model);
EF_MODEL(ef_present3_model);
EF_MODEL(ef_present4_model);
EF_MODEL(ef_present5_model);
extern Gfx ef_dust01_modelT[];
extern u8 ef_dust01_0[], ef_dust01_1[], ef_dust01_2[], ef_dust01_3[];

void eResetbreak_settle(eEC_Effect* effect);

namespace {

enum : s16 { kDust = 1, kDigMud = 84, kResetHole = 93, kBreak = 127, kParts = 128, kBreakDust = 129, kPiece = 130,
             kPresent = 131, kPresentParts = 132 };
// Both ends of the item range are valid; break_item falls back to the first one.
constexpr s16 kFirstItem = 136, kLastItem = 140;

const u8* const eResetbreak_dust_texture_table[4] = {ef_dust01_0, ef_dust01_1, ef_dust01_2, ef_dust01_3};
// Each row holds the two pictures for one of nine dust steps. Even steps name the same picture
// twice, so the blend weight does not matter there, while steps 1, 3 and 5 pair two neighbouring
// pictures.
const u8 eRBD_2tile_texture[9][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 2}, {2, 2}, {2, 3}, {3, 3}, {3, 3}, {3, 3}};
const u8 eResetbreak_dust_alpha_pattern[9] = {255, 255, 255, 227, 200, 200, 200, 200, 0};
// Indexed by the dust step modulo 4. The odd steps get 127, about half, which lines up with the
// mixed rows of the picture table.
const u8 eRBD_lod[4] = {0, 127, 255, 127};
const Gfx* const ePOP_model_table[5] = {ef_present1_model, ef_present2_model, ef_present3_model, ef_present4_model,
                                        ef_present5_model};

// Uses the clip's own procedure when there is one and calls the plain function otherwise, so it
// works before a clip exists or when that entry is empty.
inline void refill(eEC_Effect* e, s16 life, s16 frames) {
    Effect_clip* clip = eEC_clip();
    if (clip != nullptr && clip->set_continious_env_proc != nullptr) clip->set_continious_env_proc(e, life, frames);
    else eEL_SetContiniousEnv(e, life, frames);
}
// Gives the steps since the start, counted up from 0. The life passed in must equal the timer
// value the kind's ct set, so a change to one of them has to be made in both places.
inline s16 t_of(const eEC_Effect* e, s16 life) { return static_cast<s16>(life - e->timer); }
void none_dw(eEC_Effect*, Game*) {}
// A child takes over its parent's priority and item_name. The second matters because put_item
// reads the requester from item_name.
inline void make(s16 kind, xyz_t pos, s16 angle, const eEC_Effect* by, Game* game, s16 a, s16 b) {
    eEC_request(kind, pos, by->prio, angle, game, by->item_name, a, b);
}
inline void uniform(eEC_Effect* e, f32 s) { e->scale = {s, s, s}; }

// ---------------------------------------------------------------- reset_hole

f32 hole_size(const eEC_Effect* e) { return e->arg_b == 0 ? 0.01f : 0.01f * (0.93f + 0.01f * eEC_reg(3506)); }

void eReset_Hole_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16 a, s16 b) {
    pos.y += 1.0f;
    // The pointer leads to this function's own parameter and is valid only until init returns, so
    // ct has to copy the value and not keep the pointer.
    eEC_make_slot(kResetHole, pos, nullptr, game, &angle, item, prio, a, b);
}
void eReset_Hole_ct(eEC_Effect* e, Game*, const void* ct_arg) {
    const s16 angle = ct_arg != nullptr ? *static_cast<const s16*>(ct_arg) : 0;
    std::memcpy(e->effect_specific, &angle, sizeof(angle));
    e->timer = 16;
    // With arg_a 1 the hole is there at full size from the start; otherwise it begins at zero and
    // mv opens it.
    uniform(e, e->arg_a == 1 ? hole_size(e) : 0.0f);
}
// Throws three clods at 0, 135 and nearly 180 degrees. On timer values divisible by 16 the set is
// turned by half a circle, so bursts 8 steps apart go to opposite sides: 24576 + 32768 wraps to
// -8192, which is -45 degrees.
void eReset_Hole_clods(eEC_Effect* e, Game* game) {
    static const s16 angles[3] = {0, 24576, 32767};
    for (s32 i = 0; i < 3; i++) {
        s16 a = angles[i];
        if (e->timer % 16 == 0) a = static_cast<s16>(a + 32768);
        make(kDigMud, e->position, a, e, game, e->arg_a, -32761);
    }
}
void eReset_Hole_mv(eEC_Effect* e, Game* game) {
    refill(e, 16, 120);
    const f32 S = hole_size(e);
    // While running, the size is tied to the timer, zero at 16 and full at 0. An arg_a of 1 skips
    // this and falls to the last branch, which holds the full size.
    if (e->state == eEC_STATE_RUN && e->arg_a != 1) {
        uniform(e, eEC_adjust(e->timer, 0, 16, S, 0.0f));
        if (e->timer % 8 == 0) eReset_Hole_clods(e, game);
    } else if (e->state == eEC_STATE_FINISH) {
        uniform(e, eEC_adjust(e->timer, 0, 24, 0.0f, S));
        // The closing hole shrinks as the timer goes from 24 to 0. Clods come at 24 and 16 but not
        // at 8 or 0, when little of the hole is left.
        if (e->timer % 8 == 0 && e->timer > 8) eReset_Hole_clods(e, game);
    } else {
        uniform(e, S);
    }
}
void eReset_Hole_dw(eEC_Effect* e, Game* game) {
    const f32 s = eEC_reg_scale();
    _texture_z_light_fog_prim_xlu(game->graph);
    Matrix_translate(e->position.x, e->position.y, e->position.z, 0);
    Matrix_scale(e->scale.x * s, e->scale.y * s, e->scale.z * s, 1);
    if (!eEC_load(game)) return;
    eEC_dl(game, ef_reset_hole_modelT);
}

// ---------------------------------------------------------------- resetbreak

s16 break_item(s16 arg_b) { return arg_b >= kFirstItem && arg_b <= kLastItem ? arg_b : kFirstItem; }

// Makes one fixed part and ten random ones. The fixed part is marked by its first argument 1,
// which eResetbreak_Parts_init moves to arg_b.
void aResetbreak_make_rock_parts(eEC_Effect* e, Game* game) {
    make(kParts, e->position, 0, e, game, 1, 0);
    for (s32 i = 0; i < 10; i++) {
        const xyz_t p = {e->position.x, e->position.y + 10.0f + 5.0f * fqrand(), e->position.z + 10.0f};
        // A step of 6553 is about 36 degrees, so ten parts go round the circle. From i = 6 on the
        // product exceeds the s16 range and wraps to a negative angle of the same direction.
        make(kParts, p, static_cast<s16>(i * 6553), e, game, 0, 0);
    }
}
void aResetbreak_make_dust(eEC_Effect* e, Game* game, s32 q) {
    // The sum is formed in s32 and then cut to s16, so whole turns drop out and only the heading
    // remains: q = 5 adds 81920, the same as 16384. The heading both places the puff around the
    // rock and is handed to it as its drift direction.
    const s16 h = static_cast<s16>(static_cast<s32>(65536.0f * fqrand()) + 16384 * q);
    xyz_t p = e->position;
    p.x += 18.0f * sin_s(h);
    p.y += 10.0f + 15.0f * fqrand();
    p.z += 20.0f * cos_s(h) + 10.0f;
    make(kBreakDust, p, h, e, game, 0, 0);
}
void aResetbreak_make_rock_piece(eEC_Effect* e, Game* game) {
    const xyz_t p = {e->position.x, e->position.y + 15.0f, e->position.z};
    // The base headings are 72 degrees apart, and eResetbreak_Piece_ct adds its own spread to
    // each.
    for (s32 i = 0; i < 5; i++) make(kPiece, p, static_cast<s16>(i * 13107), e, game, 0, 0);
}

// Shared by the timed change, the case without a slot and the take-over of a slot. It reads only
// position, arg_b and item_name, which is why init can call it with a mostly empty effect. A null
// reason marks the normal path and logs nothing.
void put_item(const eEC_Effect* e, const char* why) {
    const s16 item = break_item(e->arg_b);
    if (e->item_name == eEC_REQUESTER_REMOTE) {
        // Another player's hit: that player's game changes the item.
        pc_log("[PC] effect: rock item %d left to the other player\n", (int)item);
        return;
    }
    // The narrowed item replaces what the field holds at the rock's position; the remote case has
    // already returned, so one hit is not applied by both players' games.
    mFI_SetFG_common(static_cast<u16>(item), e->position, 1);
    if (why != nullptr) pc_log("[PC] effect: rock item %d put at once (%s)\n", (int)item, why);
}

void eResetbreak_init(xyz_t pos, s32 prio, s16, Game* game, u16 item, s16 a, s16 b) {
    // Only a request with arg_a 0 carries an item change, so a failed request for flying parts and
    // dust is simply dropped.
    if (eEC_make_slot(kBreak, pos, nullptr, game, nullptr, item, prio, a, b) != nullptr || a != 0) return;
    // No slot for the controller: the field still gets its item.
    eEC_Effect stand = {};
    stand.position = pos;
    stand.arg_b = b;
    stand.item_name = item;
    put_item(&stand, "no effect slot");
}
// An arg_a of 0 only starts the wait, while 1 plays its sound and throws the parts at once. Both
// last 23 steps, the number eResetbreak_mv counts from.
void eResetbreak_ct(eEC_Effect* e, Game* game, const void*) {
    if (e->arg_a == 0) {
        e->timer = 23;
    } else if (e->arg_a == 1) {
        sAdo_OngenTrgStart(1139, &e->position);
        aResetbreak_make_rock_parts(e, game);
        e->timer = 23;
    }
}
void eResetbreak_mv(eEC_Effect* e, Game* game) {
    const s16 t = t_of(e, 23);
    if (e->arg_a == 0) {
        // The moment comes when the timer reads 1, since 23 - 1 = 22. Each step before it does
        // nothing.
        if (t != 22) return;
        put_item(e, nullptr);
        sAdo_OngenTrgStart(1138, &e->position);
        aResetbreak_make_rock_piece(e, game);
        // Ends the controller and also tells eResetbreak_settle that the item is placed. With a
        // timer still above 0, a take-over of the slot would place it a second time.
        e->timer = 0;
    } else if (e->arg_a == 1) {
        // One puff is made per step for the whole life; this branch leaves the field item alone.
        aResetbreak_make_dust(e, game, t & 7);
    }
}

// ---------------------------------------------------------------- resetbreak_parts

struct Spin {
    s16 angle;
    s16 speed;
};

void eResetbreak_Parts_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16 a, s16) {
    // The heading goes into arg_a and the fixed-part mark into arg_b; the request's last argument
    // is dropped.
    eEC_make_slot(kParts, pos, nullptr, game, nullptr, item, prio, angle, a);
}
// One number r drives pitch, speed and size together, so larger parts also fly faster and steeper.
// With the registers at 0, r = 0 gives 45 degrees, speed 5.1 and scale 0.0024, while r = 1 gives
// about 87 degrees, 9.0 and 0.01. The fixed part uses r = 0.
void eResetbreak_Parts_ct(eEC_Effect* e, Game*, const void*) {
    f32 r = fqrand();
    if (e->arg_b == 1) r = 0.0f;
    const f32 lo = 8192.0f + eEC_reg(3226), hi = 15872.0f + eEC_reg(3224);
    const s16 p = static_cast<s16>(static_cast<s32>(lo + (hi - lo) * r));
    const f32 vlo = 5.1f + 0.1f * eEC_reg(3225), vhi = 9.0f + 0.1f * eEC_reg(3223);
    const f32 v = vlo + (vhi - vlo) * r;
    const f32 s = 0.0024f + 0.0076f * r;
    const s16 h = e->arg_a;
    // The pitch splits the speed into a level share, cos_s(p) * v, and a rising share; the heading
    // then divides the level share between x and z.
    e->velocity = {cos_s(p) * v * sin_s(h), sin_s(p) * v, cos_s(p) * v * cos_s(h)};
    uniform(e, s);
    e->acceleration = {0.0f, -0.5f, 0.0f};
    Spin* w = eEC_work<Spin>(e);
    w->angle = 0;
    w->speed = static_cast<s16>(static_cast<s32>(4608.0f * fqrand() - 2304.0f));
    e->timer = 80;
    // Keeps r for mv, which lets a part bounce 10 * r above the ground, so that bigger parts stop
    // higher.
    e->offset.x = r;
}
void eResetbreak_Parts_mv(eEC_Effect* e, Game*) {
    Spin* w = eEC_work<Spin>(e);
    const f32 g = mCoBG_GetShadowBgY_AngleS_FromWpos(nullptr, e->position, 0.0f);
    w->angle = static_cast<s16>(w->angle + w->speed);
    xyz_t_add(&e->velocity, &e->acceleration, &e->velocity);
    xyz_t_add(&e->position, &e->velocity, &e->position);
    // Bounces only while moving down. Without that test a part still below the limit after a
    // bounce would be turned back into the ground on the next step. A fall of -4 becomes a rise of
    // 2.8, and level speed and spin are halved.
    if (e->position.y <= g + 10.0f * e->offset.x && e->velocity.y <= 0.0f) {
        e->velocity.x *= 0.5f;
        e->velocity.z *= 0.5f;
        e->velocity.y = -0.7f * e->velocity.y;
        w->speed = static_cast<s16>(w->speed >> 1);
    }
    // Once the vertical speed is nearly gone the part is frozen. The acceleration must be cleared
    // as well, or gravity would set it moving again on the next step.
    if (std::fabs(e->velocity.y) < 0.01f) {
        e->velocity = e->acceleration = {0.0f, 0.0f, 0.0f};
        w->speed = 0;
    }
}
void eResetbreak_Parts_dw(eEC_Effect* e, Game* game) {
    // Fades in a straight line over the life of 80 that ct sets: timer 80 gives 255 and timer 40
    // gives 127.
    const u8 a = static_cast<u8>(static_cast<s32>(e->timer / 80.0f * 255.0f));
    _texture_z_light_fog_prim_xlu(game->graph);
    Matrix_translate(e->position.x, e->position.y, e->position.z, 0);
    // The billboard matrix comes before the spin, so the part faces the camera first and then
    // turns within that frame.
    Matrix_mult(&eEC_play(game)->billboard_mtxf, 1);
    Matrix_RotateY(eEC_work<Spin>(e)->angle, 1);
    Matrix_scale(e->scale.x, e->scale.y, e->scale.z, 1);
    if (!eEC_load(game)) return;
    eEC_env(game, 255, 255, 255, a);
    eEC_dl(game, ef_isibakuhatu_model);
}

// ---------------------------------------------------------------- resetbreak_dust

void eResetbreak_Dust_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16, s16 b) {
    // The heading is stored in arg_a, where ct reads it as the drift direction.
    eEC_make_slot(kBreakDust, pos, nullptr, game, nullptr, item, prio, angle, b);
}
void eResetbreak_Dust_ct(eEC_Effect* e, Game*, const void*) {
    const f32 s = 0.018f + 0.0054f * fqrand();
    const f32 v = 0.15f + 0.15f * fqrand();
    e->velocity = {0.0f, 0.0f, v};
    // The factor is a full turn in radians divided by 65536, so 16384 becomes about 1.571, a
    // quarter turn. The velocity is first laid along z and then rotated by this angle.
    const f32 radians = e->arg_a * 9.58738e-05f;
    Effect_clip* clip = eEC_clip();
    if (clip != nullptr && clip->vector_rotate_y_proc != nullptr) clip->vector_rotate_y_proc(&e->velocity, radians);
    else sMath_RotateY(&e->velocity, radians);
    // The upward acceleration makes a puff climb ever faster; after 10 steps it has gained 1.0 of
    // vertical speed.
    e->acceleration = {0.0f, 0.1f, 0.0f};
    uniform(e, s);
    e->timer = 36;
}
void eResetbreak_Dust_mv(eEC_Effect* e, Game*) {
    xyz_t_add(&e->velocity, &e->acceleration, &e->velocity);
    xyz_t_add(&e->position, &e->velocity, &e->position);
}
void eResetbreak_Dust_dw(eEC_Effect* e, Game* game) {
    // Each picture step lasts four timer counts: timer 36 gives 0 and timer 30 gives 1. Timer 0
    // would give 9, past the tables' last index, so the result is held within 0 to 8, and step 8
    // has alpha 0.
    s32 f = (36 - e->timer) >> 2;
    f = f < 0 ? 0 : (f > 8 ? 8 : f);
    eEC_seg8(game, eResetbreak_dust_texture_table[eRBD_2tile_texture[f][0]]);
    eEC_seg9(game, eResetbreak_dust_texture_table[eRBD_2tile_texture[f][1]]);
    if (!eEC_sprite_matrix(game, e)) return;
    eEC_prim(game, eRBD_lod[f & 3], 255, 255, 255, eResetbreak_dust_alpha_pattern[f]);
    eEC_dl(game, ef_dust01_modelT);
}

// ---------------------------------------------------------------- resetbreak_piece

struct ePiece_work {
    s16 x_spin, x_speed, z_spin, z_speed, life;
};

void eResetbreak_Piece_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16 a, s16 b) {
    eEC_make_slot(kPiece, pos, nullptr, game, &angle, item, prio, a, b);
}
void eResetbreak_Piece_ct(eEC_Effect* e, Game*, const void* ct_arg) {
    const s16 angle = ct_arg != nullptr ? *static_cast<const s16*>(ct_arg) : 0;
    ePiece_work* w = eEC_work<ePiece_work>(e);
    const f32 hs = 0.35f + 1.5f * fqrand();
    const f32 vs = 0.5f + 1.85f * fqrand();
    // Adds up to about 80 degrees to the base heading. The five bases are 72 degrees apart, so
    // neighbouring sectors overlap slightly and the burst shows no gaps.
    const s16 d = static_cast<s16>(angle + static_cast<s32>(14563.0f * fqrand()));
    // The random part is cut to a whole number before doubling, so the life is even and starts at
    // 60; a draw of 0.5 gives 70.
    w->life = static_cast<s16>((static_cast<s32>(10.0f * fqrand()) + 30) * 2);
    e->timer = w->life;
    uniform(e, 0.004f + 0.002f * fqrand2());
    e->position.x += 10.0f * fqrand2();
    e->position.y += 10.0f * fqrand2() + 12.0f;
    e->position.z += 10.0f * fqrand2();
    // From here on offset is a record of heights and not a displacement: x is the piece's height
    // before a step, y the current ground and z the ground of the step before.
    e->offset.x = e->position.y;
    e->offset.y = eEC_ground_y(e->position) + 3.0f;
    e->velocity = {hs * sin_s(d), vs, hs * cos_s(d)};
    e->acceleration.y = -0.25f;
    w->x_spin = static_cast<s16>(qrand());
    w->z_spin = static_cast<s16>(qrand());
    w->x_speed = static_cast<s16>(qrand() & 8191);
    w->z_speed = static_cast<s16>(qrand() & 8191);
}
// Tells a landing from a run into higher ground by comparing heights before and after the move.
// The three offset values must therefore be saved before the position changes, and z must take the
// old y before y is read anew.
void eResetbreak_Piece_mv(eEC_Effect* e, Game*) {
    ePiece_work* w = eEC_work<ePiece_work>(e);
    e->offset.x = e->position.y;
    e->offset.z = e->offset.y;
    e->offset.y = eEC_ground_y(e->position);
    xyz_t_add(&e->velocity, &e->acceleration, &e->velocity);
    xyz_t_add(&e->position, &e->velocity, &e->position);
    w->x_spin = static_cast<s16>(w->x_spin + w->x_speed);
    w->z_spin = static_cast<s16>(w->z_spin + w->z_speed);
    // A landing: the piece was at or above the ground, is now below it and is falling. With ground
    // 10, a move from 10.4 to 9.8 at speed -0.6 puts it at 10 with an upward speed of 0.36.
    if (e->offset.y > e->position.y && e->offset.x >= e->offset.y && e->velocity.y < 0.0f) {
        e->position.y = e->offset.y;
        e->velocity.x *= 0.6f;
        e->velocity.y *= -0.6f;
        e->velocity.z *= 0.6f;
        w->x_speed = static_cast<s16>(w->x_speed >> 1);
        w->z_speed = static_cast<s16>(w->z_speed >> 1);
    }
    // Below the new ground but not below the former one means the ground itself rose, as at a
    // wall. With former ground 0, new ground 40 and height 12, the move is undone and the level
    // speed reversed at 0.6 of its size. After a landing the height equals the ground, so both
    // cases cannot run in one step.
    if (e->offset.y > e->position.y && e->position.y >= e->offset.z) {
        xyz_t back = e->velocity;
        xyz_t_mult_v(&back, -1.0f);
        xyz_t_add(&e->position, &back, &e->position);
        e->velocity.x *= -0.6f;
        e->velocity.z *= -0.6f;
    }
}
void eResetbreak_Piece_dw(eEC_Effect* e, Game* game) {
    const ePiece_work* w = eEC_work<ePiece_work>(e);
    // Replaces a life of zero or less by 1, so the division for the fade never divides by zero.
    const f32 life = w->life > 0 ? static_cast<f32>(w->life) : 1.0f;
    const u8 a = static_cast<u8>(static_cast<s32>(e->timer / life * 255.0f));
    _texture_z_light_fog_prim_xlu(game->graph);
    Matrix_translate(e->position.x, e->position.y, e->position.z, 0);
    Matrix_RotateX(w->x_spin, 1);
    Matrix_RotateZ(w->z_spin, 1);
    Matrix_scale(e->scale.x, e->scale.y, e->scale.z, 1);
    eEC_env(game, 255, 255, 255, a);
    if (!eEC_load(game)) return;
    eEC_dl(game, ef_isikakera_model);
}

// ---------------------------------------------------------------- presentopen

void ePO_init(xyz_t pos, s32 prio, s16, Game* game, u16 item, s16 a, s16 b) {
    eEC_make_slot(kPresent, pos, nullptr, game, nullptr, item, prio, a, b);
}
// The 8 is also the life that ePO_mv counts from.
void ePO_ct(eEC_Effect* e, Game*, const void*) { e->timer = 8; }
// Releases the five pieces at the first count and two dust puffs four counts later. The pieces
// hold still for their own first counts, so the dust comes about when they begin to move.
void ePO_mv(eEC_Effect* e, Game* game) {
    const s16 t = t_of(e, 8);
    if (t == 0) {
        // Piece 0 gets no real direction; pieces 1 to 4 go to 0, 90, 180 and -90 degrees. The
        // index travels along as the piece's arg_a.
        static const s16 angles[5] = {0, 0, 16384, -32768, -16384};
        for (s16 i = 0; i < 5; i++) make(kPresentParts, e->position, angles[i], e, game, i, 0);
    } else if (t == 4) {
        static const s16 angles[2] = {16384, -8192};
        const xyz_t p = {e->position.x, e->position.y, e->position.z + 5.0f};
        for (s16 i = 0; i < 2; i++) make(kDust, p, angles[i], e, game, 0, 4);
    }
}

struct ePOP_work {
    s16 direction, tilt, speed;
};

void ePOP_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16 a, s16) {
    // Here arg_a holds the piece index and arg_b the direction, the reverse of the order used by
    // the rock parts.
    eEC_make_slot(kPresentParts, pos, nullptr, game, nullptr, item, prio, a, angle);
}
void ePOP_ct(eEC_Effect* e, Game*, const void*) {
    ePOP_work* w = eEC_work<ePOP_work>(e);
    const s16 d = e->arg_b;
    const f32 r = fqrand();
    // Piece 0 rises straight up, while the others also move outward. The same r sets the tilt
    // speed further down, so a piece that flies wider tips faster.
    const f32 hs = e->arg_a == 0 || e->arg_a == 5 ? 0.0f : 0.2f + 0.2f * r;
    e->velocity = {hs * sin_s(d), 1.2f, hs * cos_s(d)};
    // The rise of 1.2 loses 0.05 a step and is used up after 24 moving steps, at a height of about
    // 13.8.
    e->acceleration = {0.0f, -0.05f, 0.0f};
    w->direction = d;
    e->timer = 80;
    uniform(e, 0.01f);
    w->tilt = 0;
    w->speed = static_cast<s16>(static_cast<s32>(512.0f + 368.0f * r));
}
void ePOP_mv(eEC_Effect* e, Game*) {
    // The piece stays in place until the timer falls to 75, so the present looks whole for a
    // moment.
    if (t_of(e, 80) <= 4) return;
    ePOP_work* w = eEC_work<ePOP_work>(e);
    w->tilt = static_cast<s16>(w->tilt + w->speed);
    xyz_t_add(&e->velocity, &e->acceleration, &e->velocity);
    xyz_t_add(&e->position, &e->velocity, &e->position);
}
void ePOP_dw(eEC_Effect* e, Game* game) {
    // The index picks from a table of five models, so anything outside 0 to 4 draws nothing.
    if (e->arg_a < 0 || e->arg_a > 4) return;
    const ePOP_work* w = eEC_work<ePOP_work>(e);
    // Opaque while the timer is 36 or more; after that the alpha follows the timer, with 18 giving
    // 102.
    const u8 a = t_of(e, 80) <= 44 ? 255 : static_cast<u8>(static_cast<s32>(e->timer / 45.0f * 255.0f));
    const f32 s = eEC_reg_scale();
    _texture_z_light_fog_prim_xlu(game->graph);
    Matrix_translate(e->position.x, e->position.y, e->position.z, 0);
    // Turning to the direction, tilting and turning back tips the piece toward its flight path
    // without changing the way the model faces. At tilt 0 the two outer turns cancel. Negating
    // -32768 wraps to itself, which is still the same half turn.
    Matrix_RotateY(w->direction, 1);
    Matrix_RotateX(w->tilt, 1);
    Matrix_RotateY(static_cast<s16>(-w->direction), 1);
    Matrix_scale(e->scale.x * s, e->scale.y * s, e->scale.z * s, 1);
    if (!eEC_load(game)) return;
    eEC_env(game, 255, 255, 255, a);
    eEC_dl(game, ePOP_model_table[e->arg_a]);
}

}  // namespace

// A rock controller still waiting for its moment when its slot is taken
// over puts its item in place first.
void eResetbreak_settle(eEC_Effect* effect) {
    // Only a controller with arg_a 0 owes an item, and a timer of 0 shows that eResetbreak_mv has
    // already placed it.
    if (effect == nullptr || effect->name != kBreak || effect->arg_a != 0 || effect->timer <= 0) return;
    put_item(effect, "slot taken over");
}

EF_PROFILE(reset_hole, eReset_Hole_init, eReset_Hole_ct, eReset_Hole_mv, eReset_Hole_dw, 24, 255, 800.0f);
EF_PROFILE(resetbreak, eResetbreak_init, eResetbreak_ct, eResetbreak_mv, none_dw, 65534, 255, eEC_NEVER_DIES);
EF_PROFILE(resetbreak_parts, eResetbreak_Parts_init, eResetbreak_Parts_ct, eResetbreak_Parts_mv,
           eResetbreak_Parts_dw, 65534, 255, eEC_NEVER_DIES);
EF_PROFILE(resetbreak_dust, eResetbreak_Dust_init, eResetbreak_Dust_ct, eResetbreak_Dust_mv, eResetbreak_Dust_dw,
           65534, 255, eEC_NEVER_DIES);
EF_PROFILE(resetbreak_piece, eResetbreak_Piece_init, eResetbreak_Piece_ct, eResetbreak_Piece_mv,
           eResetbreak_Piece_dw, 65534, 255, 800.0f);
EF_PROFILE(presentopen, ePO_init, ePO_ct, ePO_mv, none_dw, 65534, 255, eEC_NEVER_DIES);
EF_PROFILE(presentopen_parts, ePOP_init, ePOP_ct, ePOP_mv, ePOP_dw, 65534, 255, eEC_NEVER_DIES);
