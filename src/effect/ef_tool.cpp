// What the player's tools raise when they are swung or hit something: the
// axe, net and rod dispatchers and the particles they make (axe pieces,
// wood chips, hit stars and the water a net scoops up).
#include "ef_kind_common.h"
#include "services/m_lib.h"

#include "frame/m_kankyo.h"

// Turns a tool's swing or hit into particles. The axe, rod and net inits choose what to request
// from arg_a and arg_b, then take a slot of their own whose constructor sets the timer to 0; for
// the axe and net it also adds petals. The particles are separate kinds reached by number, such as
// 111 for axe pieces, 61 for chips, 75 for stars and 58 for net water, so a number in a request
// must match the one in that kind's init. Pieces and chips share the falling code and its work
// layout.
EF_MODEL(ef_axe1_model);
EF_MODEL(ef_axe2_model);
EF_MODEL(ef_axe3_model);
EF_MODEL(ef_kikuzu01_00_modelT);
EF_MODEL(ef_star01_00_modelT);
EF_MODEL(ef_amimizu01_00_modelT);

namespace {

void none_mv(eEC_Effect*, Game*) {}
void none_dw(eEC_Effect*, Game*) {}
s16 angle_of(const void* ct_arg) { return ct_arg != nullptr ? *static_cast<const s16*>(ct_arg) : 0; }

// The requests of an init: its own position, prio, angle, requester and arg_a
// unless told otherwise.
struct Init {
    xyz_t pos;
    s32 prio;
    s16 angle;
    Game* game;
    u16 item;
    s16 arg_a;
    void make(s32 kind, s16 arg_b, s32 times = 1) const { make_at(kind, pos, angle, arg_a, arg_b, times); }
    // Position, angle and both arguments can be replaced here, while prio, game and item stay
    // those of the init. A count of zero or less requests nothing.
    void make_at(s32 kind, const xyz_t& at, s16 a, s16 aa, s16 b, s32 times = 1) const {
        for (s32 i = 0; i < times; i++) eEC_request(kind, at, prio, a, game, item, aa, b);
    }
};

// Two petals when the effect stands on a flower.
void petal_burst(eEC_Effect* e, Game* game, s16 arg_b) {
    const s32 colour = eEC_flower_index(e->position);
    // A negative index means no flower here; otherwise the index is handed on as the petal's
    // arg_a.
    if (colour < 0) return;
    for (s32 i = 0; i < 2; i++) eEC_request(95, e->position, e->prio, 0, game, e->item_name, static_cast<s16>(colour), arg_b);
}

void leaves(const Init& r, s32 leaves_n, s16 leaf_b, s32 snow_n) {
    r.make(51, leaf_b, leaves_n);
    // Snow is added to the leaves in winter and does not replace them.
    if (eEC_winter()) r.make(52, 0, snow_n);
}

// ---------------------------------------------------------------- axe

void eSA_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16 arg_a, s16 arg_b) {
    // Without the clip no particles are requested, but the slot below is still made, so eSA_ct
    // runs either way.
    if (eEC_clip() != nullptr) {
        const Init r = {pos, prio, angle, game, item, arg_a};
        switch (arg_b) {
        case 0: r.make(61, 0, 4); break;
        case 1:
            if (arg_a == 9) leaves(r, 5, 1, 5);
            break;
        case 2:
            // One star of each variant, told apart by arg_b in eIS_ct, both turned 4096 units, or
            // 22.5 degrees, from the swing.
            r.make_at(75, pos, static_cast<s16>(angle + 4096), arg_a, 0);
            r.make_at(75, pos, static_cast<s16>(angle + 4096), arg_a, 1);
            break;
        case 3:
            // The broken axe is two pieces, and eBA_ct chooses offset, speed and model by arg_a 0
            // or 1, so the caller's arg_a is not passed on.
            r.make_at(111, pos, angle, 0, 0);
            r.make_at(111, pos, angle, 1, 0);
            break;
        default: break;
        }
    }
    eEC_make_slot(62, pos, nullptr, game, nullptr, item, prio, arg_a, arg_b);
}
void eSA_ct(eEC_Effect* e, Game* game, const void*) {
    e->timer = 0;
    // A swing that breaks the axe (arg_b 3) raises no petals.
    if (e->arg_b != 3) petal_burst(e, game, 3);
}

// ---------------------------------------------------------------- rod

void eSR_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16 arg_a, s16 arg_b) {
    if (eEC_clip() != nullptr && arg_a == 9) leaves({pos, prio, angle, game, item, arg_a}, 3, 1, 3);
    eEC_make_slot(78, pos, nullptr, game, nullptr, item, prio, arg_a, arg_b);
}
void gone_ct(eEC_Effect* e, Game*, const void*) { e->timer = 0; }

// ---------------------------------------------------------------- net

void eSwing_Net_call_effect(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16 arg_a, s16) {
    // Leaves fly only when the net is low: over ground at 40, a net at 49 stirs them and one at 50
    // does not.
    if (arg_a == 9 && pos.y < eEC_ground_y(pos) + 10.0f) leaves({pos, prio, angle, game, item, arg_a}, 5, 3, 4);
}

// Three ripples along the net's handle, toward the player (toward the
// requested point when there is none).
void eSwing_Net_call_stick_effect(xyz_t c, s32 prio, Game* game, u16 item, const xyz_t& requested) {
    Actor* player = eEC_player(game);
    const xyz_t& toward = player != nullptr ? player->world.position : requested;
    // Three steps of a sixth put the last ripple halfway to the player. Just x and z advance, so
    // the ripples stay at the height of c, the water point.
    const xyz_t step = {(toward.x - c.x) / 6.0f, (toward.y - c.y) / 6.0f, (toward.z - c.z) / 6.0f};
    for (s16 i = 1; i <= 3; i++) {
        c.x += step.x;
        c.z += step.z;
        eEC_request(69, c, prio, 0, game, item, i, 0);
    }
}

void eSN_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16 arg_a, s16 arg_b) {
    if (eEC_clip() != nullptr) {
        if (arg_b == 0) {
            eSwing_Net_call_effect(pos, prio, angle, game, item, arg_a, arg_b);
        } else if (eEC_water_attr(static_cast<u32>(arg_a)) || arg_a == 11) {
            const Init r = {pos, prio, angle, game, item, arg_a};
            const xyz_t c = {pos.x - 13.0f * sin_s(angle), pos.y + 5.0f, pos.z - 13.0f * cos_s(angle)};
            // Eight drops leave 45 degrees apart, each with a random shift. At i = 4 the sum
            // reaches 32768, and the cast wraps it to the same direction as a negative angle.
            for (s32 i = 0; i < 8; i++)
                r.make_at(59, c, static_cast<s16>(i * 8192 + eEC_deg(40.0f * fqrand2())), arg_a, 20480);
            // This gets pos and not c because eAM_init steps back the same 13 units itself;
            // passing c would shift the water twice.
            r.make_at(58, pos, angle, 0, 0);
            r.make_at(69, c, 0, 0, 0);
            eSwing_Net_call_stick_effect(c, prio, game, item, pos);
            sAdo_OngenTrgStart(348, &c);
        }
    }
    eEC_make_slot(57, pos, nullptr, game, &angle, item, prio, arg_a, arg_b);
}
void eSN_ct(eEC_Effect* e, Game* game, const void* ct_arg) {
    e->timer = 0;
    petal_burst(e, game, 2);
    *eEC_work<s16>(e) = angle_of(ct_arg);
}

// ---------------------------------------------------------------- falling pieces

struct ePiece_work {
    // Angles are 16-bit and wrap at a full turn, so the speeds can be added on each tick without a
    // range check.
    s16 spin_x;
    s16 speed_x;
    s16 spin_z;
    s16 speed_z;
    s16 heading;
    s16 life;
};

void eBA_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16 arg_a, s16 arg_b) {
    eEC_make_slot(111, pos, nullptr, game, &angle, item, prio, arg_a, arg_b);
}
void eBA_ct(eEC_Effect* e, Game*, const void* ct_arg) {
    const s16 a = angle_of(ct_arg);
    ePiece_work* w = eEC_work<ePiece_work>(e);
    // Gives an even life of 70 to 88 ticks. eBA_mv compares against 65, so a shorter life would
    // lose the free flight at the start.
    e->timer = static_cast<s16>(2 * (35 + static_cast<s32>(10.0f * fqrand())));
    w->life = e->timer;
    const bool half = e->arg_a == 0 || e->arg_a == 1;
    const f32 s = half ? 0.01f : 0.01f * (1.0f + fqrand());
    e->scale = {s, s, s};
    e->offset.x = e->position.y;
    e->offset.y = eEC_ground_y(e->position);
    // Pieces fly back from the hit: half a turn from the angle, plus 40 to 60 degrees for piece 0,
    // 20 to 40 for piece 1 and up to 80 for the rest.
    s16 h = static_cast<s16>(a + 32768);
    if (e->arg_a == 0) {
        h = static_cast<s16>(h + eEC_deg(40.0f + 20.0f * fqrand()));
        e->offset.y += 10.0f;
    } else if (e->arg_a == 1) {
        h = static_cast<s16>(h + eEC_deg(20.0f + 20.0f * fqrand()));
        e->offset.y += 15.0f;
    } else {
        // The sum can pass the 16-bit range, so it goes through s32 first and then wraps: 30000 +
        // 14000 = 44000 becomes -21536, the same direction.
        h = static_cast<s16>(static_cast<s32>(h + 14563.0f * fqrand()));
        e->offset.y += 3.0f;
    }
    w->heading = a;
    if (half) {
        // Places each half where it sat on the axe, with the local offset turned by hand around y.
        // For piece 0, angle 0 adds (-17, 34, 20) and angle 16384 adds (20, 34, 17).
        const f32 lx = e->arg_a == 0 ? -17.0f : -4.0f, ly = e->arg_a == 0 ? 34.0f : 27.0f,
                  lz = e->arg_a == 0 ? 20.0f : 17.0f;
        e->position.x += lz * sin_s(a) + lx * cos_s(a);
        e->position.y += ly;
        e->position.z += lz * cos_s(a) - lx * sin_s(a);
        w->spin_x = -3640;
        // The heading turns the drawn model about 77 degrees from the swing; the flight direction
        // is h, so the two can be changed apart.
        w->heading = static_cast<s16>(w->heading - 14017);
        w->spin_z = 0;
        // The mask keeps the spin speed at 0 to 4095, under 22.5 degrees a tick; loose splinters
        // get up to twice that.
        w->speed_x = static_cast<s16>(qrand() & 4095);
        w->speed_z = static_cast<s16>(qrand() & 4095);
    } else {
        const f32 dx = 10.0f * fqrand2();
        const f32 dy = 10.0f * fqrand2();
        const f32 dz = 10.0f * fqrand2();
        e->position = {e->position.x + dx, e->position.y + dy, e->position.z + dz};
        w->spin_x = static_cast<s16>(qrand());
        w->spin_z = static_cast<s16>(qrand());
        w->speed_x = static_cast<s16>(qrand() & 8191);
        w->speed_z = static_cast<s16>(qrand() & 8191);
    }
    f32 sp, v;
    if (e->arg_a == 0) {
        sp = 0.25f + 0.75f * fqrand();
        v = 4.0f + fqrand();
    } else if (e->arg_a == 1) {
        sp = 0.75f + 0.5f * fqrand();
        v = 3.75f + 1.5f * fqrand();
    } else {
        sp = 1.0f + 1.75f * fqrand();
        v = 4.0f + 2.5f * fqrand();
    }
    e->velocity = {sp * sin_s(h), v, sp * cos_s(h)};
    e->acceleration = {0.0f, -0.25f, 0.0f};
}

// The fall of a piece: floor work in offset (x the previous height, y the
// floor, z the previous floor).
void piece_fall(eEC_Effect* e, f32 floor_add) {
    ePiece_work* w = eEC_work<ePiece_work>(e);
    // The old height and floor must be saved before the new values are written, since piece_bounce
    // and piece_rise compare the two ticks. The ground is read before the move, so it belongs to
    // the spot the piece is leaving.
    e->offset.x = e->position.y;
    e->offset.z = e->offset.y;
    e->offset.y = eEC_ground_y(e->position) + floor_add;
    xyz_t_add(&e->velocity, &e->acceleration, &e->velocity);
    xyz_t_add(&e->position, &e->velocity, &e->position);
    w->spin_x = static_cast<s16>(w->spin_x + w->speed_x);
    w->spin_z = static_cast<s16>(w->spin_z + w->speed_z);
}
bool piece_bounce(eEC_Effect* e, bool water) {
    ePiece_work* w = eEC_work<ePiece_work>(e);
    // True on the tick a falling piece crosses the floor: with floor 40, a previous height of 41
    // and a new one of 39.5 pass. On land it is put back at 40 and a fall of -1.5 becomes a rise
    // of 0.9. In water nothing is changed, so the piece sinks on.
    if (e->offset.y > e->position.y && e->offset.x >= e->offset.y && e->velocity.y < 0.0f) {
        if (!water) {
            e->position.y = e->offset.y;
            e->velocity.x *= 0.6f;
            e->velocity.z *= 0.6f;
            e->velocity.y *= -0.6f;
            w->speed_x = static_cast<s16>(w->speed_x >> 1);
            w->speed_z = static_cast<s16>(w->speed_z >> 1);
        }
        return true;
    }
    return false;
}
void piece_rise(eEC_Effect* e) {
    // Being under the new floor but not under the previous one means the ground has stepped up, as
    // at a ledge. This tick's move is undone and the sideways speed reversed at 60 percent; the
    // vertical speed is kept.
    if (e->offset.y > e->position.y && e->position.y >= e->offset.z) {
        xyz_t_sub(&e->position, &e->velocity, &e->position);
        e->velocity.x *= -0.6f;
        e->velocity.z *= -0.6f;
    }
}

void eBA_mv(eEC_Effect* e, Game* game) {
    ePiece_work* w = eEC_work<ePiece_work>(e);
    const bool water = eEC_water_attr(eEC_attr(e->position));
    piece_fall(e, e->arg_a == 0 ? 10.0f : (e->arg_a == 1 ? 15.0f : 0.0f));
    // Young pieces fly without any floor test, for a few ticks or over twenty depending on the
    // random life.
    if (e->timer > 65) return;
    // Under water the drag works against gravity, so sinking settles near 1.25 units a tick while
    // the spin dies down.
    if (e->offset.y > e->position.y && water) {
        xyz_t_mult_v(&e->velocity, 0.8f);
        add_calc_short_angle2(&w->speed_x, 0, 0.0513f, 182, 9);
        add_calc_short_angle2(&w->speed_z, 0, 0.0513f, 182, 9);
    }
    // piece_bounce must stand first: it also performs the bounce, and with the water test ahead of
    // it pieces on land would fall through. It is true on the crossing tick alone, so a half
    // splashes as it enters and not while it sinks.
    if (piece_bounce(e, water) && water && (e->arg_a == 0 || e->arg_a == 1)) {
        eEC_request(58, e->position, e->prio, 0, game, e->item_name, 0, 0);
        eEC_request(69, e->position, e->prio, 0, game, e->item_name, 0, 0);
    }
    piece_rise(e);
}
void eBA_dw(eEC_Effect* e, Game* game) {
    const ePiece_work* w = eEC_work<ePiece_work>(e);
    const u8 alpha = eEC_adjust_u8(e->timer, 0, 30, 0.0f, 255.0f);
    _texture_z_light_fog_prim_xlu(game->graph);
    Matrix_translate(e->position.x, e->position.y, e->position.z, 0);
    Matrix_RotateY(w->heading, 1);
    Matrix_rotateXYZ(w->spin_x, 0, w->spin_z, 1);
    Matrix_scale(e->scale.x, e->scale.y, e->scale.z, 1);
    if (!eEC_load(game)) return;
    eEC_prim(game, 128, 255, 255, 255, alpha);
    eEC_dl(game, e->arg_a == 0 ? ef_axe1_model : (e->arg_a == 1 ? ef_axe2_model : ef_axe3_model));
}

void eKZ_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16 arg_a, s16 arg_b) {
    eEC_make_slot(61, pos, nullptr, game, &angle, item, prio, arg_a, arg_b);
}
void eKZ_ct(eEC_Effect* e, Game*, const void* ct_arg) {
    const s16 angle = angle_of(ct_arg);
    ePiece_work* w = eEC_work<ePiece_work>(e);
    const f32 s = 0.5f + 1.75f * fqrand();
    const f32 v = 1.5f + 4.0f * fqrand();
    // Like the axe pieces, chips fly back, within 80 degrees to one side of the direction opposite
    // the angle.
    const s16 h = static_cast<s16>(static_cast<s32>(14563.0f * fqrand()) + angle + 32767);
    e->timer = static_cast<s16>(2 * (static_cast<s32>(10.0f * fqrand()) + 30));
    const f32 scale = 0.004f + 0.002f * fqrand2();
    e->scale = {scale, scale, scale};
    const f32 dx = 10.0f * fqrand2();
    const f32 dy = 10.0f * fqrand2();
    const f32 dz = 10.0f * fqrand2();
    e->position = {e->position.x + dx, e->position.y + dy, e->position.z + dz};
    // Taken after the random shift, so the first fall step starts from the height the chip really
    // has.
    e->offset.x = e->position.y;
    e->offset.y = eEC_ground_y(e->position) + 3.0f;
    e->velocity = {s * sin_s(h), v, s * cos_s(h)};
    e->acceleration = {0.0f, -0.25f, 0.0f};
    w->spin_x = static_cast<s16>(qrand());
    w->spin_z = static_cast<s16>(qrand());
    w->speed_x = static_cast<s16>(qrand() & 8191);
    w->speed_z = static_cast<s16>(qrand() & 8191);
}
void eKZ_mv(eEC_Effect* e, Game*) {
    piece_fall(e, 0.0f);
    // Chips bounce on water as on land, since water is passed as false. The bounce sets the height
    // to the floor, so piece_rise does not also act on that tick.
    piece_bounce(e, false);
    piece_rise(e);
}
void eKZ_dw(eEC_Effect* e, Game* game) {
    const ePiece_work* w = eEC_work<ePiece_work>(e);
    const u8 alpha = eEC_adjust_u8(e->timer, 0, 16, 0.0f, 255.0f);
    _texture_z_light_fog_prim_xlu(game->graph);
    Matrix_translate(e->position.x, e->position.y, e->position.z, 0);
    Matrix_RotateX(w->spin_x, 1);
    Matrix_RotateZ(w->spin_z, 1);
    Matrix_scale(e->scale.x, e->scale.y, e->scale.z, 1);
    if (!eEC_load(game)) return;
    eEC_prim(game, 255, 255, 255, 200, alpha);
    eEC_dl(game, ef_kikuzu01_00_modelT);
}

// ---------------------------------------------------------------- hit stars

void eIS_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16 arg_a, s16 arg_b) {
    eEC_make_slot(75, pos, nullptr, game, &angle, item, prio, arg_a, arg_b);
}
void eIS_ct(eEC_Effect* e, Game*, const void* ct_arg) {
    const s16 a = angle_of(ct_arg);
    s16 yaw, pitch;
    // The two stars of a hit part ways: variant 0 turns 0 to 20 degrees past the angle and leans
    // 50 to 70 degrees off the vertical, while the other stays within 10 degrees of it, leans 60
    // to 80 and is larger.
    if (e->arg_b == 0) {
        yaw = static_cast<s16>(a + eEC_deg(20.0f * fqrand()));
        pitch = static_cast<s16>(-12743 + eEC_deg(20.0f * fqrand()));
        e->offset.x = 0.01f;
        e->offset.y = 0.004f;
    } else {
        yaw = static_cast<s16>(a + 1820 - eEC_deg(20.0f * fqrand()));
        pitch = static_cast<s16>(-10922 - eEC_deg(20.0f * fqrand()));
        e->offset.x = 0.012f;
        e->offset.y = 0.006f;
    }
    // The pitch is negative, so the star moves up and opposite to its yaw: at -60 degrees the
    // speed of 6 gives 3 upward and about 5.2 backward.
    e->velocity = {6.0f * sin_s(pitch) * sin_s(yaw), 6.0f * cos_s(pitch), 6.0f * sin_s(pitch) * cos_s(yaw)};
    e->scale.x = e->offset.x;
    *eEC_work<s16>(e) = static_cast<s16>(qrand());
    e->timer = 40;
}
void eIS_mv(eEC_Effect* e, Game*) {
    xyz_t_add(&e->velocity, &e->acceleration, &e->velocity);
    xyz_t_add(&e->position, &e->velocity, &e->position);
    xyz_t_mult_v(&e->velocity, 0.92195445f);
}
void eIS_dw(eEC_Effect* e, Game* game) {
    const u8 alpha = eEC_adjust_u8(e->timer, 0, 10, 0.0f, 255.0f);
    // The star grows from offset.y to offset.x between timers 40 and 26, then keeps that size
    // until it fades over the last 10 ticks.
    const f32 s = eEC_adjust(e->timer, 26, 40, e->offset.x, e->offset.y);
    e->scale = {s, s, s};
    _texture_z_light_fog_prim_xlu(game->graph);
    Matrix_translate(e->position.x, e->position.y, e->position.z, 0);
    Matrix_mult(&eEC_play(game)->billboard_mtxf, 1);
    Matrix_RotateZ(*eEC_work<s16>(e), 1);
    Matrix_scale(s, s, s, 1);
    if (!eEC_load(game)) return;
    eEC_prim(game, 255, 255, 255, 100, alpha);
    eEC_dl(game, ef_star01_00_modelT);
}

// ---------------------------------------------------------------- net water

void eAM_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16 arg_a, s16 arg_b) {
    // arg_a 1 puts the water 10 units ahead; other values put it 13 behind, where eSN_init has its
    // drops. The angle is used up here, so the constructor gets no pointer.
    const f32 d = arg_a == 1 ? 10.0f : -13.0f;
    pos.x += d * sin_s(angle);
    pos.y += 2.0f;
    pos.z += d * cos_s(angle);
    eEC_make_slot(58, pos, nullptr, game, nullptr, item, prio, arg_a, arg_b);
}
void eAM_ct(eEC_Effect* e, Game*, const void*) {
    e->timer = 10;
    // Base size for eAM_mv. For arg_a 2 it grows with arg_b, so 10 gives 0.01 + 0.002 = 0.012.
    e->offset.x = e->arg_a == 2 ? 0.01f + 0.0002f * e->arg_b : 0.0126f;
}
void eAM_mv(eEC_Effect* e, Game*) {
    const f32 b = e->offset.x;
    // The first tick shows the base size; after it the water spreads from 1.1 to 1.3 times as wide
    // and sinks from 1.2 to 0.5 times as high.
    if (e->timer == 10) {
        e->scale = {b, b, b};
        return;
    }
    const f32 xz = eEC_adjust(e->timer, 0, 8, 1.3f * b, 1.1f * b);
    e->scale = {xz, eEC_adjust(e->timer, 0, 8, 0.5f * b, 1.2f * b), xz};
}
void eAM_dw(eEC_Effect* e, Game* game) {
    // Opacity falls from 155 to 50 over the last six ticks, so the water is still faintly visible
    // when it ends.
    const u8 alpha = eEC_adjust_u8(e->timer, 0, 6, 50.0f, 155.0f);
    _texture_z_light_fog_prim_xlu(game->graph);
    Matrix_translate(e->position.x, e->position.y, e->position.z, 0);
    Matrix_scale(e->scale.x, e->scale.y, e->scale.z, 1);
    if (!eEC_load(game)) return;
    eEC_prim(game, 255, 0, 255, 255, alpha);
    eEC_env(game, 255, 255, 255, 255);
    eEC_dl(game, ef_amimizu01_00_modelT);
}

}  // namespace

EF_PROFILE(swing_axe, eSA_init, eSA_ct, none_mv, none_dw, 65534, 255, 800.0f);
EF_PROFILE(swing_rod, eSR_init, gone_ct, none_mv, none_dw, 65534, 255, 800.0f);
EF_PROFILE(swing_net, eSN_init, eSN_ct, none_mv, none_dw, 65534, 255, 800.0f);
EF_PROFILE(break_axe, eBA_init, eBA_ct, eBA_mv, eBA_dw, 65534, 255, 800.0f);
EF_PROFILE(kikuzu, eKZ_init, eKZ_ct, eKZ_mv, eKZ_dw, 65534, 255, 800.0f);
EF_PROFILE(impact_star, eIS_init, eIS_ct, eIS_mv, eIS_dw, 65534, 255, 800.0f);
EF_PROFILE(ami_mizu, eAM_init, eAM_ct, eAM_mv, eAM_dw, 65534, 255, 800.0f);
