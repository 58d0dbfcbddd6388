// Party and calendar-event effects: the party popper (a puff, then three
// streamers and twenty confetti pieces while an unseen emitter flies off
// trailing sparkles), one streamer, a pair of confetti pieces, the thrown
// ball of the ball toss that bounces and is caught by its basket, the
// offering coin that splashes into the shrine's water and sinks, and the
// Halloween smoke emitter and its puffs. All timed by their own slots.
#include "ef_kind_common.h"
#include "actors/m_actor.h"
#include "services/m_lib.h"

// Each effect is a set of callbacks: init takes a slot, ct fills in motion, timer and a private
// work area, mv advances them and dw draws from the same fields. The two emitters draw nothing and
// spawn other kinds through eEC_request, handing on heading, tilt or colour group in the angle,
// arg_a and arg_b. Confetti, ball and coin reuse the slot's general vectors for other data, so
// what a field means depends on the kind. Angles are 16-bit with 65536 to a full turn, and timers
// count down, so a larger value is an earlier moment.
EF_MODEL(ef_tape01_01_model);
EF_MODEL(ef_kamihubuki01_00_model);
EF_MODEL(ef_tamaire01_r_modelT);
EF_MODEL(ef_tamaire01_w_modelT);
EF_MODEL(ef_tamaire_shadow_modelT);
EF_MODEL(ef_coin_model);
EF_MODEL(ef_coin_modelT);
EF_MODEL(ef_haro01_00_modelT);
EF_TEXTURE(ef_coin_gold_pal, 32);
EF_TEXTURE(ef_coin_silver_pal, 32);
extern u8 ef_dust01_0[], ef_dust01_1[], ef_dust01_2[], ef_dust01_3[];

namespace {

enum : s16 { kDust = 1, kTuriMizu = 70, kKigaeLight = 86, kTape = 87, kClacker = 88, kKamifubuki = 89,
             kTamaire = 91, kHalloweenSmoke = 102, kHalloween = 103, kCoin = 118 };
// The square root of 0.9, so two updates leave a velocity at nine tenths. Where gravity is added
// before the damping, the fall per tick settles near 19.5 times the acceleration: about -0.49 for
// the tape's -0.025.
constexpr f32 kDamping = 0.94868326f;
constexpr u16 kBasket = 0xF124;

// Headings of about 10, 125 and -120 degrees, added to the popper's own direction to spread the
// three streamers.
const s16 angle_tbl[3] = {1820, 22755, -21845};
// One row per confetti colour group. The first three bytes become the primitive colour and the
// last three the environment colour.
const u8 rgb_tbl[4][6] = {{100, 20, 20, 155, 30, 30},
                          {20, 100, 20, 30, 155, 30},
                          {20, 20, 100, 30, 30, 155},
                          {100, 100, 100, 155, 155, 155}};
const xyz_t unit_axis = {0.0f, 0.0f, 1.0f};
const Gfx* const tamaire_model[2] = {ef_tamaire01_r_modelT, ef_tamaire01_w_modelT};
const u8* const eCoin_pal_table[2] = {ef_coin_gold_pal, ef_coin_silver_pal};
const u8* const eHalloween_texture_table[4] = {ef_dust01_0, ef_dust01_1, ef_dust01_2, ef_dust01_3};
// One row per animation frame, naming the two textures bound to segments 8 and 9. Entries index
// eHalloween_texture_table, so they must stay below 4, and the row count must match
// eHalloween_prim_f.
const u8 eHalloween_2tile_texture_idx[9][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 2}, {2, 2},
                                               {2, 3}, {3, 3}, {3, 3}, {3, 3}};
const u8 eHalloween_prim_f[9] = {0, 128, 255, 128, 0, 128, 255, 128, 0};

inline s16 q_angle() { return static_cast<s16>(qrand() & 0xFFFF); }
inline s16 degrees(f32 x) { return static_cast<s16>(static_cast<s32>(x * 182.04445f)); }
// A null argument means heading 0. The init functions pass the address of their own by-value
// parameter, so the pointer is good only while init runs and the angle has to be copied out here.
inline s16 ct_angle(const void* ct_arg) { return ct_arg != nullptr ? *static_cast<const s16*>(ct_arg) : 0; }
// Velocity is updated before position, so acceleration already counts in the tick's own move.
// Kinds that store something else in acceleration must not call this.
inline void step(eEC_Effect* e) {
    xyz_t_add(&e->velocity, &e->acceleration, &e->velocity);
    xyz_t_add(&e->position, &e->velocity, &e->position);
}
inline void put(THA_GA* list, u32 w0, u64 w1) { gfx_buf_append(list, w0, w1); }
// Channels are not masked, so each must already fit in a byte or it spills into its neighbour.
inline u64 rgba(u32 r, u32 g, u32 b, u32 a) { return (static_cast<u64>(r) << 24) | (g << 16) | (b << 8) | a; }
// Returns false with nothing appended when no matrix could be allocated. Callers must then leave
// out the model, which would otherwise be drawn with whatever matrix was loaded before.
bool load_into(Game* game, THA_GA* list) {
    TarnMtx* m = _Matrix_to_Mtx_new(game->graph);
    if (m == nullptr) return false;
    put(list, 0xDA380003u, gfx_addr(m));
    return true;
}
// The vector turned by a rotation about y, then about x.
xyz_t turn_yx(s16 y, s16 x, const xyz_t& v) {
    xyz_t out;
    Matrix_push();
    Matrix_RotateY(y, 0);
    Matrix_RotateX(x, 1);
    Matrix_Position(&v, &out);
    Matrix_pull();
    return out;
}
// Tilt is measured from straight up: 0 gives a purely vertical vector, 16384 a horizontal one. The
// length is speed for any pair of angles.
xyz_t burst(f32 speed, s16 yaw, s16 tilt) {
    return {speed * sin_s(yaw) * sin_s(tilt), speed * cos_s(tilt), speed * cos_s(yaw) * sin_s(tilt)};
}

// Draw callback for the two emitters, which are seen only through what they spawn.
void none_dw(eEC_Effect*, Game*) {}

// ---------------------------------------------------------------- clacker

void eClacker_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16 a, s16 b) {
    eEC_request(kDust, pos, prio, 0, game, item, a, 3);
    eEC_make_slot(kClacker, pos, nullptr, game, &angle, item, prio, a, b);
}
void eClacker_ct(eEC_Effect* e, Game*, const void* ct_arg) {
    const s16 dir = ct_angle(ct_arg);
    *eEC_work<s16>(e) = dir;
    e->timer = 80;
    // 4096 is 22.5 degrees from vertical, so the speed of 4.6 splits into about 4.25 upward and
    // 1.76 along the heading.
    e->velocity = {4.6f * sin_s(4096) * sin_s(dir), 4.6f * cos_s(4096), 4.6f * sin_s(4096) * cos_s(dir)};
    e->acceleration = {0.0f, -0.125f, 0.0f};
}
void eClacker_Make_Effect(eEC_Effect* e, Game* game) {
    const s16 dir = *eEC_work<s16>(e);
    // The streamer's own yaw travels as the angle, while the popper's heading and a 22.5 degree
    // tilt go in arg_a and arg_b for eTape_ct to apply to the whole fan.
    for (s32 i = 0; i < 3; i++)
        eEC_request(kTape, e->position, e->prio, static_cast<s16>(angle_tbl[i] + dir), game, e->item_name, dir, 4096);
    // i / 5 gives groups 0 to 3 with five requests each, matching the four rows of rgb_tbl. Each
    // request draws two pieces, so forty appear.
    for (s32 i = 0; i < 20; i++)
        eEC_request(kKamifubuki, e->position, e->prio, dir, game, e->item_name, static_cast<s16>(i / 5), 4096);
}
void eClacker_mv(eEC_Effect* e, Game* game) {
    // True on every eighth tick below 68, so the first sparkle comes at timer 64, then 56, 48 and
    // so on.
    if ((e->timer & 7) == 0 && e->timer < 68) {
        const f32 dx = 100.0f * fqrand2();
        const f32 dy = 30.0f * fqrand2();
        const f32 dz = 100.0f * fqrand2();
        eEC_request(kKigaeLight, {e->position.x + dx, e->position.y + dy, e->position.z + dz}, e->prio, 0, game,
                    e->item_name, 0, 0);
    }
    // The emitter first moves at timer 75, so streamers and confetti start from the spot where the
    // popper went off. The equality test fires the burst once; a start value below 76 would skip
    // it.
    if (e->timer == 76) eClacker_Make_Effect(e, game);
    if (e->timer < 76) {
        step(e);
        xyz_t_mult_v(&e->velocity, kDamping);
    }
}

// ---------------------------------------------------------------- tape

struct eTape_work {
    s16 pitch;
    s16 yaw;
};

void eTape_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16 a, s16 b) {
    eEC_make_slot(kTape, pos, nullptr, game, &angle, item, prio, a, b);
}
void eTape_ct(eEC_Effect* e, Game*, const void* ct_arg) {
    eTape_work* w = eEC_work<eTape_work>(e);
    e->timer = 80;
    w->pitch = 3640;
    w->yaw = ct_angle(ct_arg);
    // The streamer leaves at 20 degrees (3640) from the fan's axis, and the axis is then tilted by
    // arg_b and turned to arg_a.
    e->velocity = turn_yx(e->arg_a, e->arg_b, burst(2.0f, w->yaw, w->pitch));
    e->acceleration = {0.0f, -0.025f, 0.0f};
}
void eTape_mv(eEC_Effect* e, Game*) {
    // The streamer hangs still for its first ticks while eTape_dw is already unrolling it.
    if (e->timer >= 74) return;
    step(e);
    xyz_t_mult_v(&e->velocity, kDamping);
}
u8 eTape_alpha(s16 timer) {
    // The ramp spans 28 ticks but is used only from 14 down, so alpha goes from 255 at timer 15 to
    // 127 at 14, then falls evenly to 0.
    return timer > 14 ? 255 : static_cast<u8>(static_cast<s32>(eEL_CalcAdjust(timer, 0, 28, 0.0f, 255.0f)));
}
void eTape_dw(eEC_Effect* e, Game* game) {
    const eTape_work* w = eEC_work<eTape_work>(e);
    f32 sy, sz;
    // Three phases: the ribbon grows in length from nothing, holds at full length, then from timer
    // 56 shortens to 0.7 while opening out in z. At timer 28, sy is 0.0085 and sz 0.005.
    if (e->timer > 68) {
        sy = 0.01f * eEL_CalcAdjust(e->timer, 68, 80, 1.0f, 0.0f);
        sz = 0.0f;
    } else if (e->timer > 56) {
        sy = 0.01f;
        sz = 0.0f;
    } else {
        sy = 0.01f * eEL_CalcAdjust(e->timer, 0, 56, 0.7f, 1.0f);
        sz = 0.01f * eEL_CalcAdjust(e->timer, 0, 56, 1.0f, 0.0f);
    }
    const f32 d = eEC_reg_scale();
    _texture_z_light_fog_prim_xlu(game->graph);
    Matrix_translate(e->position.x, e->position.y, e->position.z, 0);
    // These are the same four angles that built the launch velocity in eTape_ct. Change them in
    // both places or the ribbon will no longer match its flight.
    Matrix_RotateY(e->arg_a, 1);
    Matrix_RotateX(e->arg_b, 1);
    Matrix_rotateXYZ(w->pitch, w->yaw, 0, 1);
    Matrix_scale(0.01f * d, sy * d, sz * d, 1);
    if (!eEC_load(game)) return;
    eEC_prim(game, 255, 155, 155, 0, eTape_alpha(e->timer));
    eEC_dl(game, ef_tape01_01_model);
}

// ---------------------------------------------------------------- kamifubuki

struct eKamifubuki_work {
    s16 flutter;
    s16 speed;
};

void eKamifubuki_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16 a, s16 b) {
    eEC_make_slot(kKamifubuki, pos, nullptr, game, &angle, item, prio, a, b);
}
// One slot carries two pieces. The first uses position and velocity; the second keeps its position
// in scale and its velocity in acceleration. The offset vector holds the random axis both spin
// about.
void eKamifubuki_ct(eEC_Effect* e, Game*, const void* ct_arg) {
    eKamifubuki_work* w = eEC_work<eKamifubuki_work>(e);
    const s16 yaw = ct_angle(ct_arg);
    const s16 t1 = degrees(35.0f * fqrand());
    const s16 y1 = q_angle();
    e->velocity = turn_yx(yaw, e->arg_b, burst(7.0f, y1, t1));
    e->scale = e->position;
    const s16 t2 = degrees(40.0f * fqrand());
    const s16 y2 = q_angle();
    e->acceleration = turn_yx(yaw, e->arg_b, burst(7.0f, y2, t2));
    w->flutter = q_angle();
    w->speed = degrees(15.0f * fqrand2() + 15.0f);
    // The angles are drawn in separate statements because C++ does not fix the order in which
    // function arguments are evaluated; moving the calls into the argument list could change the
    // random sequence.
    const s16 q3 = q_angle();
    const s16 q4 = q_angle();
    const s16 q5 = q_angle();
    Matrix_push();
    Matrix_rotateXYZ(q5, q4, q3, 0);
    Matrix_Position(&unit_axis, &e->offset);
    Matrix_pull();
    // Taking off up to a few ticks keeps the confetti from vanishing all at once.
    e->timer = static_cast<s16>(90 - static_cast<s32>(5.0f * fqrand()));
}
void eKamifubuki_mv(eEC_Effect* e, Game*) {
    eKamifubuki_work* w = eEC_work<eKamifubuki_work>(e);
    xyz_t_add(&e->position, &e->velocity, &e->position);
    // Gravity is written out for each piece because the acceleration field is the second piece's
    // velocity. The position moves first here, so a change in velocity shows one tick later.
    e->velocity.y -= 0.1f;
    xyz_t_mult_v(&e->velocity, kDamping);
    xyz_t_add(&e->scale, &e->acceleration, &e->scale);
    e->acceleration.y -= 0.1f;
    xyz_t_mult_v(&e->acceleration, kDamping);
    // Both pieces sway in the same phase, but each draws its own random strength, so their paths
    // drift apart.
    e->velocity.x += 0.15f * fqrand() * sin_s(w->flutter);
    e->acceleration.x += 0.15f * fqrand() * sin_s(w->flutter);
    w->flutter = static_cast<s16>(w->flutter + w->speed);
}
void eKamifubuki_one_draw(eEC_Effect* e, const xyz_t& at, Game* game) {
    const eKamifubuki_work* w = eEC_work<eKamifubuki_work>(e);
    const f32 s = 0.003f * eEC_reg_scale();
    Matrix_translate(at.x, at.y, at.z, 0);
    Matrix_RotateVector(w->flutter, &e->offset, 1);
    Matrix_scale(s, s, s, 1);
    if (!eEC_load(game)) return;
    eEC_dl(game, ef_kamihubuki01_00_model);
}
void eKamifubuki_dw(eEC_Effect* e, Game* game) {
    // Fades over the last ten ticks, for example 127 at timer 5.
    const u8 alpha = static_cast<u8>(static_cast<s32>(eEL_CalcAdjust(e->timer, 0, 10, 0.0f, 255.0f)));
    // Clamping keeps an out-of-range group from reading past rgb_tbl. Colours are set once and
    // serve both draws below.
    const s32 g = e->arg_a < 0 ? 0 : (e->arg_a > 3 ? 3 : e->arg_a);
    const u8* c = rgb_tbl[g];
    _texture_z_light_fog_prim_xlu(game->graph);
    eEC_prim(game, 255, c[0], c[1], c[2], alpha);
    eEC_env(game, c[3], c[4], c[5], 255);
    eKamifubuki_one_draw(e, e->position, game);
    eKamifubuki_one_draw(e, e->scale, game);
}

// ---------------------------------------------------------------- tamaire

struct eTamaire_work {
    s16 spin;
    s16 speed;
    u16 flags;  // bit 0 caught, bit 1 catch sound played
};

void eTamaire_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16 a, s16 b) {
    eEC_make_slot(kTamaire, pos, nullptr, game, &angle, item, prio, a, b);
}
void eTamaire_ct(eEC_Effect* e, Game*, const void* ct_arg) {
    eTamaire_work* w = eEC_work<eTamaire_work>(e);
    const s16 yaw = ct_angle(ct_arg);
    e->timer = 200;
    e->scale = {0.005f, 0.005f, 0.005f};
    const f32 speed = fqrand() * 1.5f + 4.9f;
    // Here arg_b is an elevation above the horizon, so sine gives the height, unlike burst, which
    // measures from vertical.
    e->velocity = {speed * sin_s(yaw) * cos_s(e->arg_b), speed * sin_s(e->arg_b), speed * cos_s(yaw) * cos_s(e->arg_b)};
    e->acceleration = {0.0f, -0.15f, 0.0f};
    // offset.y holds the current resting height, ground plus 3 units, and offset.z the one from
    // the tick before. Both start equal so that the first update sees no step in the ground.
    e->offset.y = e->offset.z = eEC_ground_y(e->position) + 3.0f;
    w->spin = q_angle();
    w->speed = degrees(7.5f * fqrand2() + 2.5f);
    w->flags = 0;
    if (e->arg_a != 0) e->arg_a = 1;
    sAdo_OngenTrgStart(0x152, &e->position);
}
void eTamaire_mv(eEC_Effect* e, Game*) {
    eTamaire_work* w = eEC_work<eTamaire_work>(e);
    step(e);
    e->offset.z = e->offset.y;
    e->offset.y = eEC_ground_y(e->position) + 3.0f;
    const f32 ground = e->offset.y, before = e->offset.z;
    // Below the ground that is level with or lower than last tick's means a landing. If the ground
    // rose instead, the ball ran into a side: going from 43 to 63 with the ball at 50 takes the
    // wall branch.
    if (e->position.y < ground && ground <= before) {
        const u16* item = mFI_GetUnitFG(e->position);
        xyz_t centre;
        if (item != nullptr && *item == kBasket && mFI_Wpos2UtCenterWpos(&centre, e->position)) {
            // A caught ball is eased towards a point 60 units above the ground at the centre of
            // the basket's cell while its velocity is drawn down to zero.
            const xyz_t target = {centre.x, mCoBG_GetBgY_OnlyCenter_FromWpos2(centre, 0.0f) + 60.0f, centre.z};
            add_calc2(&e->position.x, target.x, 0.29289323f, 1.0f);
            add_calc2(&e->position.y, target.y, 0.29289323f, 0.5f);
            add_calc2(&e->position.z, target.z, 0.29289323f, 1.0f);
            add_calc0(&e->velocity.x, 0.29289323f, 0.25f);
            add_calc0(&e->velocity.y, 0.29289323f, 0.25f);
            add_calc0(&e->velocity.z, 0.29289323f, 0.25f);
            if (e->position.y < target.y) e->position.y = target.y;
            // This branch can run on many ticks, so the flag limits the catch sound to the first
            // of them.
            if (!(w->flags & 2)) {
                sAdo_OngenTrgStart(0x154, &e->position);
                w->flags |= 2;
            }
            w->flags |= 1;
            // Clearing the timer ends the ball once it is within one unit of the target.
            if (search_position_distance(&e->position, &target) < 1.0f) e->timer = 0;
        } else {
            e->position.y = ground;
            e->velocity.y *= -0.5f;
            e->velocity.x *= 0.5f;
            e->velocity.z *= 0.5f;
            w->speed = static_cast<s16>(w->speed >> 1);
            // Velocity is already reversed and halved, so only landings faster than 4 units per
            // tick are heard: -5 leaves 2.5 and sounds, -4 leaves 2.0 and is silent.
            if (e->velocity.y > 2.0f) sAdo_OngenTrgStart(0x155, &e->position);
        }
    } else if (e->position.y < ground) {
        // Undo the horizontal move so the ball is back over the lower ground, then send it back
        // with a random loss of speed. The old height is restored below for the same reason;
        // otherwise the next tick would compare against the top of the wall.
        e->position.x -= e->velocity.x;
        e->position.z -= e->velocity.z;
        e->velocity.x *= -(0.8f * fqrand());
        e->velocity.y *= -0.5f;
        e->velocity.z *= -(0.8f * fqrand());
        e->offset.y = before;
        sAdo_OngenTrgStart(0x153, &e->position);
    }
    w->spin = static_cast<s16>(w->spin + w->speed);
    // Stretches the ball with vertical speed: 0.0045 at rest, 0.005 at speed 1 and about 0.007 at
    // 4.9.
    e->scale.y = (0.1f * std::fabs(e->velocity.y) + 0.9f) * 0.005f;
}
void eTamaire_dw(eEC_Effect* e, Game* game) {
    const eTamaire_work* w = eEC_work<eTamaire_work>(e);
    Graph* graph = game->graph;
    const f32 a = eEL_CalcAdjust(e->timer, 0, 20, 0.0f, 1.0f);
    // Shadow strength is 0.5 at resting height, 0.25 at 150 units up and 0 from 300 up.
    f32 k = ((e->offset.y - e->position.y + 300.0f) / 300.0f) * 0.5f;
    k = k < 0.0f ? 0.0f : (k > 0.5f ? 0.5f : k);
    if (!(w->flags & 1)) {
        THA_GA* shadow = gfx_buf_shadow(graph);
        // Taking off the 3 units added to offset.y puts the shadow on the ground itself. A caught
        // ball skips this block and has no shadow.
        Matrix_translate(e->position.x, e->offset.y - 3.0f, e->position.z, 0);
        Matrix_scale(e->scale.x, e->scale.y, e->scale.z, 1);
        put(shadow, 0xFA0000FFu, rgba(0, 0, 0, static_cast<u32>(static_cast<s32>(a * k * eEC_play(game)->kankyo.shadow_alpha)) & 0xFF));
        if (load_into(game, shadow)) put(shadow, 0xDE000000u, gfx_addr(ef_tamaire_shadow_modelT));
    }
    _texture_z_light_fog_prim_xlu(graph);
    Matrix_translate(e->position.x, e->position.y, e->position.z, 0);
    Matrix_mult(&eEC_play(game)->billboard_mtxf, 1);
    Matrix_scale(e->scale.x, e->scale.y, e->scale.z, 1);
    // Spin is multiplied in last, so it turns the picture before the scale applies and the stretch
    // stays vertical on screen.
    Matrix_RotateZ(w->spin, 1);
    if (!eEC_load(game)) return;
    eEC_prim(game, 255, 255, 255, 255, static_cast<u8>(static_cast<s32>(a * 255.0f)));
    eEC_dl(game, tamaire_model[e->arg_a != 0 ? 1 : 0]);
}

// ---------------------------------------------------------------- coin

struct eCoin_work {
    // 0 while the coin flies, 1 once it has touched the water. This picks both the motion in
    // eCoin_mv and the opaque or translucent path in eCoin_dw.
    s16 state;
    s16 spin_x, spin_y, spin_z;
    s16 wobble;
    s16 palette;
};

}  // namespace

// Falls back to 150 when no matching block is found; otherwise the block's base height plus 40.
f32 eCoin_GetFountainHeight(void) {
    s32 bx, bz;
    if (!mFI_BlockKind2BkNum(&bx, &bz, 4)) return 150.0f;
    return mFI_BkNum2BaseHeight(bx, bz) + 40.0f;
}

namespace {

void eCoin_init(xyz_t pos, s32 prio, s16, Game* game, u16 item, s16 a, s16 b) {
    eEC_make_slot(kCoin, pos, nullptr, game, nullptr, item, prio, a, b);
}
void eCoin_ct(eEC_Effect* e, Game*, const void*) {
    eCoin_work* w = eEC_work<eCoin_work>(e);
    const f32 r = fqrand();
    const f32 r1 = fqrand();
    // Heads close to half a turn, which is towards negative z. The parity of r * 10 picks the
    // side, by up to about 4 degrees one way or 6 the other; sums above 32767 wrap to negative
    // angles that continue past the half turn.
    const s16 heading = static_cast<s16>((static_cast<s32>(r * 10.0f) & 1) ? 32767 + static_cast<s32>(r1 * 768.0f)
                                                                           : 32767 - static_cast<s32>(r1 * 1024.0f));
    e->position.x += 9.0f;
    e->position.y += 11.0f;
    e->position.z -= 15.0f;
    e->timer = 100;
    w->state = 0;
    // Going through s32 lets values above 32767 wrap into the 16-bit range, so 40000 becomes
    // -25536. A direct conversion from float would be undefined for them.
    w->spin_x = static_cast<s16>(static_cast<s32>(fqrand() * 65535.0f));
    w->spin_y = static_cast<s16>(static_cast<s32>(fqrand() * 65535.0f));
    w->spin_z = static_cast<s16>(static_cast<s32>(fqrand() * 65535.0f));
    w->wobble = 0;
    // At 5.5 upward with -0.2 per tick, the coin climbs about 73 units over 27 ticks before it
    // falls.
    e->velocity = {0.77f * sin_s(heading), 5.5f, 0.77f * cos_s(heading)};
    e->acceleration = {0.0f, -0.2f, 0.0f};
    // offset.x is the water surface and offset.y the bottom, 4.5 lower. With the fallback height
    // of 150 they are 161 and 156.5.
    e->offset.x = eCoin_GetFountainHeight() + 14.0f - 3.0f;
    e->offset.y = e->offset.x - 4.5f;
    sAdo_OngenTrgStart(0x466, &e->position);
    w->palette = static_cast<s16>(static_cast<s32>(fqrand() * 100.0f) & 1);
}
void eCoin_mv(eEC_Effect* e, Game* game) {
    eCoin_work* w = eEC_work<eCoin_work>(e);
    step(e);
    const f32 water = e->offset.x, floor = e->offset.y;
    if (w->state == 0) {
        eEL_SetContiniousEnv(e, 100, 100);
        w->spin_x = static_cast<s16>(w->spin_x + 3840);
        w->spin_y = static_cast<s16>(w->spin_y + 3328);
        w->spin_z = static_cast<s16>(w->spin_z + 3584);
        if (e->position.y <= water) {
            e->position.y = water;
            sAdo_OngenTrgStart(0x467, &e->position);
            w->state = 1;
            eEC_request(kTuriMizu, {e->position.x, water, e->position.z}, e->prio, 0, game, e->item_name, 0, 0);
            w->spin_x = w->spin_y = w->spin_z = 0;
            // With no acceleration the coin sinks at a steady 0.14 per tick, covering the 4.5
            // units in 33 ticks.
            e->acceleration = {0.0f, 0.0f, 0.0f};
            e->velocity = {0.0f, -0.14f, 0.0f};
            // Restarts the timer for the underwater phase. The fade in eCoin_dw counts from this
            // same 300, so the two must change together.
            e->timer = 300;
        }
    } else if (e->position.y > floor) {
        w->wobble = static_cast<s16>(w->wobble + 1280);
        // Sine and cosine of one phase tip the coin around in a circle by up to 11.25 degrees, one
        // round taking about 51 ticks.
        w->spin_x = static_cast<s16>(static_cast<s32>(2048.0f * sin_s(w->wobble)));
        w->spin_z = static_cast<s16>(static_cast<s32>(2048.0f * cos_s(w->wobble)));
        w->spin_y = 0;
    } else {
        e->position.y = floor;
        e->velocity = {0.0f, 0.0f, 0.0f};
        w->spin_x = w->spin_y = w->spin_z = 0;
    }
}
void eCoin_dw(eEC_Effect* e, Game* game) {
    const eCoin_work* w = eEC_work<eCoin_work>(e);
    Graph* graph = game->graph;
    const u8* pal = eCoin_pal_table[w->palette & 1];
    Matrix_translate(e->position.x, e->position.y, e->position.z, 0);
    Matrix_RotateX(w->spin_x, 1);
    Matrix_RotateY(w->spin_y, 1);
    Matrix_RotateZ(w->spin_z, 1);
    Matrix_scale(0.01f, 0.01f, 0.01f, 1);
    // In the air the coin goes to the opaque list and returns early; in the water it is drawn
    // translucent with the same matrix and palette.
    if (w->state == 0) {
        THA_GA* opa = gfx_buf_opaque(graph);
        _texture_z_light_fog_prim(graph);
        Setpos_HiliteReflect_init(&e->position, eEC_play(game));
        put(opa, 0xDB060020u, gfx_addr(pal));
        if (load_into(game, opa)) put(opa, 0xDE000000u, gfx_addr(ef_coin_model));
        return;
    }
    // Alpha starts at 180 on entry, is 90 at timer 150 and reaches 0 with the timer.
    const u8 alpha = static_cast<u8>(static_cast<s32>(eEL_CalcAdjust(static_cast<s16>(300 - e->timer), 0, 300, 180.0f, 0.0f)));
    _texture_z_light_fog_prim_xlu(graph);
    Setpos_HiliteReflect_xlu_init(&e->position, eEC_play(game));
    eEC_prim(game, 128, 255, 255, 255, alpha);
    eEC_seg8(game, pal);
    if (!eEC_load(game)) return;
    eEC_dl(game, ef_coin_modelT);
}

// ---------------------------------------------------------------- halloween

void eHalloween_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16 a, s16 b) {
    eEC_make_slot(kHalloween, pos, nullptr, game, &angle, item, prio, a, b);
}
void eHalloween_ct(eEC_Effect* e, Game*, const void*) {
    e->timer = 40;
    *eEC_work<s16>(e) = 0;
    sAdo_OngenTrgStart(0x107, &e->position);
}
void eHalloween_mv(eEC_Effect* e, Game* game) {
    s16* counter = eEC_work<s16>(e);
    // The reset is followed by the increment below, so the count restarts at 1: the first puff
    // comes on the fifth update and later ones every fourth.
    if (*counter == 4) {
        const s16 a = q_angle();
        const f32 dy = 30.0f * fqrand() - 25.0f;
        // Puffs appear on a ring of radius 18 around the emitter, moved 5 along z, at a random
        // height that is mostly below its centre.
        const xyz_t at = {e->position.x + 18.0f * sin_s(a), e->position.y + dy, e->position.z + 18.0f * cos_s(a) + 5.0f};
        eEC_request(kHalloweenSmoke, at, e->prio, a, game, e->item_name, 0, 0);
        *counter = 0;
    }
    *counter = static_cast<s16>(*counter + 1);
}

void eHalloweenSmoke_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16 a, s16 b) {
    eEC_make_slot(kHalloweenSmoke, pos, nullptr, game, &angle, item, prio, a, b);
}
void eHalloweenSmoke_ct(eEC_Effect* e, Game*, const void*) {
    e->timer = 18;
    e->scale = {0.01f, 0.01f, 0.01f};
    e->velocity = {0.0f, 0.25f, 0.0f};
    // The rise speeds up each tick and adds up to about 17 units over 18 updates.
    e->acceleration = {0.0f, 0.075f, 0.0f};
}
void eHalloweenSmoke_mv(eEC_Effect* e, Game*) { step(e); }
void eHalloweenSmoke_dw(eEC_Effect* e, Game* game) {
    // Two ticks per frame: timer 18 gives frame 0 and timer 10 frame 4. Timer 0 would give 9, so
    // the clamp holds the last row of both tables.
    s32 i = (18 - e->timer) / 2;
    i = i < 0 ? 0 : (i > 8 ? 8 : i);
    if (!eEC_sprite_matrix(game, e)) return;
    eEC_seg8(game, eHalloween_texture_table[eHalloween_2tile_texture_idx[i][0]]);
    eEC_seg9(game, eHalloween_texture_table[eHalloween_2tile_texture_idx[i][1]]);
    eEC_prim(game, eHalloween_prim_f[i], 200, 0, 255, 120);
    eEC_dl(game, ef_haro01_00_modelT);
}

}  // namespace

// The ct, mv and dw of a row read the same untyped work area through one struct or s16, so they
// must be kept together as a set.
EF_PROFILE(clacker, eClacker_init, eClacker_ct, eClacker_mv, none_dw, 65534, 255, 800.0f);
EF_PROFILE(tape, eTape_init, eTape_ct, eTape_mv, eTape_dw, 65534, 255, 800.0f);
EF_PROFILE(kamifubuki, eKamifubuki_init, eKamifubuki_ct, eKamifubuki_mv, eKamifubuki_dw, 65534, 255, 800.0f);
EF_PROFILE(tamaire, eTamaire_init, eTamaire_ct, eTamaire_mv, eTamaire_dw, 65534, 255, 800.0f);
EF_PROFILE(coin, eCoin_init, eCoin_ct, eCoin_mv, eCoin_dw, 65534, 255, eEC_NEVER_DIES);
EF_PROFILE(halloween, eHalloween_init, eHalloween_ct, eHalloween_mv, none_dw, 65534, 255, 800.0f);
EF_PROFILE(halloween_smoke, eHalloweenSmoke_init, eHalloweenSmoke_ct, eHalloweenSmoke_mv, eHalloweenSmoke_dw, 65534,
           255, 800.0f);
