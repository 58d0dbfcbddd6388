// Small water effects: the splash under a foot on a wet day, the water
// thrown off a spinning umbrella in the rain, and the aquarium's bubbles.
#include "ef_splash.h"
#include "services/m_lib.h"

#include "ef_kind_common.h"
#include "frame/m_kankyo.h"

// Runs four kinds of effect on one pattern: an init takes a slot by kind number, a constructor
// fills it, and the move and draw steps work from a timer that runs downward. Umbrella water needs
// two kinds, an undrawn emitter (106) that keeps requesting drops (107). A bubble has two phases
// split by the water height: it rises and wobbles below it, then stops there, may ask for a
// ripple, and shrinks.
extern u8 ef_koke_suiteki01_0_int_i4[];
extern Gfx ef_koke_suiteki01_00_modelT[];

EF_TEXTURE(ef_sibuki01_1_int_i4, 512);
EF_TEXTURE(ef_sibuki01_2_int_i4, 512);
EF_TEXTURE(ef_sibuki01_3_int_i4, 512);
EF_TEXTURE(ef_sibuki01_4_int_i4, 512);
EF_MODEL(ef_sibuki01_00_modelT);
EF_MODEL(ef_museum5_awa1_model);

// ef_splash.h must be included above this: a const array at namespace scope is private to its file
// in C++ unless an extern declaration comes first. suisou_awa_BGCheck picks entry 2 by position,
// so the order matters.
const xyz_t suisou_pos[5] = {{220, 40, 220}, {420, 40, 220}, {220, 40, 460}, {420, 40, 460}, {320, 40, 20}};

namespace {

// One entry lasts two ticks. The null entries delay the splash: timers 12 to 9 give frames 0 and 1
// and draw nothing, and timer 8 gives (12 - 8) >> 1 = 2, the first picture.
const u8* const eSibuki_DrawSibukiPtn[6] = {nullptr, nullptr, ef_sibuki01_1_int_i4, ef_sibuki01_2_int_i4,
                                            ef_sibuki01_3_int_i4, ef_sibuki01_4_int_i4};
const f32 eKasamizutama_scale_table[10] = {0.0f, 0.1f, 0.3f, 0.5f, 0.7f, 0.9f, 1.0f, 0.9f, 0.7f, 0.5f};
const xyz_t base_offset = {0.0f, 45.0f, -20.0f};

void none_mv(eEC_Effect*, Game*) {}
void none_dw(eEC_Effect*, Game*) {}
s16 angle_of(const void* ct_arg) { return ct_arg != nullptr ? *static_cast<const s16*>(ct_arg) : 0; }

// ---------------------------------------------------------------- splash

void eSB_init(xyz_t pos, s32 prio, s16, Game* game, u16 item, s16 arg_a, s16 arg_b) {
    pos.y -= 3.0f;
    pos.z += 5.0f;
    eEC_make_slot(5, pos, nullptr, game, nullptr, item, prio, arg_a, arg_b);
}
void eSB_ct(eEC_Effect* e, Game*, const void*) {
    e->scale = {0.011f, 0.011f, 0.011f};
    e->timer = 12;
}
void eSB_dw(eEC_Effect* e, Game* game) {
    // Timer 0 would give frame 6, one past the table, so the clamp holds the last picture.
    s32 frame = (12 - e->timer) >> 1;
    frame = frame < 0 ? 0 : (frame > 5 ? 5 : frame);
    if (eSibuki_DrawSibukiPtn[frame] == nullptr) return;
    _texture_z_light_fog_prim_xlu(game->graph);
    // The matrix is built in the tail of the opaque buffer, while the translucent list receives
    // just its address. Without that block the splash is skipped before any drawing command is
    // added.
    Gfx* m = gfx_buf_tail(gfx_buf_opaque(game->graph), sizeof(TarnMtx) / sizeof(Gfx));
    if (m == nullptr) return;
    TarnMtx* mtx = reinterpret_cast<TarnMtx*>(m);
    suMtxMakeSRT(mtx, e->scale.x, e->scale.y, e->scale.z, -5461, 0, 0, e->position.x, e->position.y, e->position.z);
    gfx_buf_append(eEC_xlu(game), 0xDA380003u, gfx_addr(mtx));
    eEC_prim(game, 255, 200, 255, 255, e->arg_a != 0 ? 235 : 155);
    eEC_env(game, 0, 0, 0, 255);
    eEC_seg8(game, eSibuki_DrawSibukiPtn[frame]);
    eEC_dl(game, ef_sibuki01_00_modelT);
}

// ---------------------------------------------------------------- umbrella water

void eKM_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16 arg_a, s16 arg_b) {
    // The pointer is to this call's own parameter and is dead after the return, so eKM_ct copies
    // the angle into the slot's work area.
    eEC_make_slot(106, pos, nullptr, game, &angle, item, prio, arg_a, arg_b);
}
void eKM_ct(eEC_Effect* e, Game*, const void* ct_arg) {
    const s16 angle = angle_of(ct_arg);
    Matrix_RotateY(angle, 0);
    xyz_t v;
    Matrix_Position(&base_offset, &v);
    xyz_t_add(&e->position, &v, &e->position);
    *eEC_work<s16>(e) = angle;
    e->timer = 24;
}
void eKM_mv(eEC_Effect* e, Game* game) {
    // Drops start on odd frames, and only while the weather is 1. The stored angle goes with each
    // request so that the spray turns with the umbrella.
    if (eEC_clip() == nullptr || mEnv_NowWeather() != 1 || (eEC_play(game)->frame_counter & 1) == 0) return;
    eEC_request(107, e->position, e->prio, *eEC_work<s16>(e), game, e->item_name, 0, 0);
}

void eKMT_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16 arg_a, s16 arg_b) {
    eEC_make_slot(107, pos, nullptr, game, &angle, item, prio, arg_a, arg_b);
}
void eKMT_ct(eEC_Effect* e, Game*, const void* ct_arg) {
    const s16 angle = angle_of(ct_arg);
    const s16 d = static_cast<s16>(qrand());
    // The tilt runs from 45 to 90 degrees off the vertical. With any direction d the vector keeps
    // length 2.5, so drops differ in direction but not in starting speed.
    const s16 tilt = static_cast<s16>(eEC_deg(45.0f * fqrand()) + 8192);
    const xyz_t v = {2.5f * sin_s(tilt) * sin_s(d), 2.5f * cos_s(tilt), 2.5f * sin_s(tilt) * cos_s(d)};
    // The pitch is multiplied onto the yaw, so the spray first leans 45 degrees toward local -z,
    // the side base_offset lies on, and is then turned by the angle.
    Matrix_RotateY(angle, 0);
    Matrix_RotateX(-8192, 1);
    Matrix_Position(&v, &e->velocity);
    e->acceleration = {0.0f, -0.105f, 0.0f};
    e->timer = 20;
}
void eKMT_mv(eEC_Effect* e, Game*) {
    xyz_t_add(&e->velocity, &e->acceleration, &e->velocity);
    xyz_t_add(&e->position, &e->velocity, &e->position);
}
void eKMT_dw(eEC_Effect* e, Game* game) {
    s32 i = (20 - e->timer) >> 1;
    i = i < 0 ? 0 : (i > 9 ? 9 : i);
    const f32 s = 0.005f * eKasamizutama_scale_table[i];
    e->scale = {s, s, s};
    if (!eEC_sprite_matrix(game, e)) return;
    eEC_seg8(game, ef_koke_suiteki01_0_int_i4);
    eEC_dl(game, ef_koke_suiteki01_00_modelT);
}

// ---------------------------------------------------------------- aquarium bubbles

struct eSA_work {
    s16 wobble;
    s16 wobble_speed;
    s16 squash;
    s16 squash_speed;
    s16 ripple;
};

constexpr f32 kSurface = 115.0f;

void eSA_init(xyz_t pos, s32 prio, s16, Game* game, u16 item, s16 arg_a, s16 arg_b) {
    eEC_make_slot(110, pos, nullptr, game, nullptr, item, prio, arg_a, arg_b);
}
void eSA_ct(eEC_Effect* e, Game*, const void*) {
    eSA_work* w = eEC_work<eSA_work>(e);
    e->scale = {0.0f, 0.0f, 0.0f};
    const f32 vx = 0.8f * fqrand2();
    const f32 vz = 0.8f * fqrand2();
    e->velocity = {vx, 0.0f, vz};
    e->acceleration = {0.0f, 0.075f, 0.0f};
    w->wobble = static_cast<s16>(qrand());
    w->wobble_speed = 4551;
    w->squash = static_cast<s16>(qrand());
    w->squash_speed = 2275;
    e->offset.x = 0.005f * (0.25f + 0.75f * fqrand());
    // A ripple is left to bubbles over half the largest size of 0.005, that is a random draw above
    // one third, and arg_a 4 never gets one.
    w->ripple = (e->offset.x > 0.0025f && e->arg_a != 4) ? 1 : 0;
    e->timer = 80;
}
void suisou_awa_BGCheck(eEC_Effect* e) {
    if (e->arg_a != 2) return;
    const xyz_t& c = suisou_pos[2];
    if (e->position.x < c.x - 50.0f) e->position.x = c.x - 50.0f;
    if (e->position.x > c.x + 50.0f) e->position.x = c.x + 50.0f;
    if (e->position.z < c.z - 50.0f) e->position.z = c.z - 50.0f;
    if (e->position.z > c.z + 50.0f) e->position.z = c.z + 50.0f;
}
void eSA_mv(eEC_Effect* e, Game* game) {
    eSA_work* w = eEC_work<eSA_work>(e);
    // The rising branch clamps the height to exactly kSurface, so this test holds on the next tick
    // and from then on the bubble no longer moves. Clearing the flag keeps the ripple to one
    // request.
    if (e->position.y >= kSurface) {
        if (w->ripple) {
            w->ripple = 0;
            eEC_request(69, e->position, e->prio, 0, game, e->item_name, 6, 0);
        }
        add_calc(&e->velocity.y, 0.0f, 0.29289323f, 0.5f, 0.05f);
        add_calc(&e->scale.x, 0.0f, 0.29289323f, 0.001f, 0.00005f);
        e->scale.y = e->scale.z = e->scale.x;
        // This tick comes on top of the normal countdown, so a bubble at the surface ends sooner.
        e->timer--;
        return;
    }
    const f32 s = eEC_adjust(e->timer, 76, 80, e->offset.x, 0.0f);
    e->scale = {s, s, s};
    // Drag before the constant lift of 0.075 makes the climb level off near 0.9 units a tick, from
    // 0.075 / (1 - 0.9165).
    e->velocity.y *= 0.9165151f;
    w->wobble = static_cast<s16>(w->wobble + w->wobble_speed);
    w->squash = static_cast<s16>(w->squash + w->squash_speed);
    // The angle advances a quarter turn per frame, giving -0.04, 0.01, -0.04 and -0.09 in turn.
    // The mean pull is toward -x, and suisou_awa_BGCheck stops the drift at x = 170.
    if (e->arg_a == 2)
        e->acceleration.x = 0.05f * sin_s(static_cast<s16>(eEC_play(game)->frame_counter * 16384)) - 0.04f;
    add_calc0(&e->velocity.x, 0.1f, 0.1f);
    add_calc0(&e->velocity.z, 0.1f, 0.1f);
    xyz_t_add(&e->velocity, &e->acceleration, &e->velocity);
    xyz_t_add(&e->position, &e->velocity, &e->position);
    suisou_awa_BGCheck(e);
    if (e->position.y > kSurface) e->position.y = kSurface;
}
void eSA_dw(eEC_Effect* e, Game* game) {
    const eSA_work* w = eEC_work<eSA_work>(e);
    xyz_t screen;
    Game_play_Projection_Trans(eEC_play(game), &e->position, &screen);
    // Written as a negated test so that a position that is not a number is rejected too.
    if (!(screen.x > 0.0f && screen.x < 320.0f && screen.y > 0.0f && screen.y < 240.0f)) return;
    const xyz_t at = {e->position.x + cos_s(w->wobble), e->position.y, e->position.z + sin_s(w->wobble)};
    // Width follows the sine and height the cosine, so they peak a quarter turn apart: squash 0
    // gives 1.0 wide and 1.1 high, 16384 the reverse.
    const f32 sxz = (1.0f + 0.1f * sin_s(w->squash)) * e->scale.z;
    const xyz_t scale = {sxz, (1.0f + 0.1f * cos_s(w->squash)) * e->scale.y, sxz};
    Effect_clip* clip = eEC_clip();
    if (clip == nullptr) return;
    clip->auto_matrix_xlu_proc(game, &at, &scale);
    if (!eEC_frame_ok(game)) return;
    eEC_dl(game, ef_museum5_awa1_model);
}

}  // namespace

EF_PROFILE(sibuki, eSB_init, eSB_ct, none_mv, eSB_dw, 65534, 255, 800.0f);
EF_PROFILE(kasamizu, eKM_init, eKM_ct, eKM_mv, none_dw, 65534, 255, 800.0f);
EF_PROFILE(kasamizutama, eKMT_init, eKMT_ct, eKMT_mv, eKMT_dw, 65534, 255, 800.0f);
EF_PROFILE(suisou_awa, eSA_init, eSA_ct, eSA_mv, eSA_dw, 65534, 255, 800.0f);
