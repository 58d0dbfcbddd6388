// The glad and sad heart marks: the glow of happiness with its flower
// emitter and the flowers it sends up, the stream of little hearts, the one
// big heart, and the heart that cracks and breaks.
#include "ef_kind_common.h"
#include "graphics/evw_anime.h"
#include "services/m_lib.h"

// Shows hearts, flowers and a glow. Two emitters, siawase_hana and lovelove, draw nothing: they
// extend their lives through refill and request a child whenever the timer is a multiple of 4 or
// 8. The glow starts the flower emitter from its own init and runs on the same life and refill
// lengths, so the two stay in step. The moving kinds update velocity, position and phase in mv,
// and dw derives size and alpha from the age. All the hearts share pulse, whose two limits close
// in with age so that the beat calms down.
EF_MODEL(ef_siawase01_00_modelT);
EF_MODEL(ef_siawase01_01_modelT);
EF_MODEL(ef_lovelove01_00_modelT);
EF_MODEL(ef_lovelove02_00_modelT);
EF_MODEL(ef_situren01_00_modelT);
EF_MODEL(ef_situren01_01_modelT);
EF_MODEL(ef_situren01_02_modelT);
alignas(16) Evw_Anime ef_siawase01_00_evw_anime[4] = {};
PC_DATA_OBJECT(ef_siawase01_00_evw_anime);

namespace {

enum : s16 { kHikari = 13, kHana = 14, kHanaCh = 15, kLove = 20, kLoveHeart = 21, kSituren = 29, kLove2 = 33 };

// The flowers' colours: primitive and environment, pink then yellow.
const u8 eSSHNC_pink_prim[4] = {255, 255, 255, 255};
const u8 eSSHNC_pink_env[4] = {255, 0, 255, 255};
const u8 eSSHNC_yellow_prim[4] = {255, 255, 0, 255};
const u8 eSSHNC_yellow_env[4] = {255, 0, 0, 255};
// The first index is the flower's colour and the second chooses primitive (0) or environment (1).
const u8* const eSSHNC_color_info[2][2] = {{eSSHNC_pink_prim, eSSHNC_pink_env},
                                           {eSSHNC_yellow_prim, eSSHNC_yellow_env}};

inline void refill(eEC_Effect* e, s16 life, s16 frames) {
    Effect_clip* clip = eEC_clip();
    if (clip != nullptr && clip->set_continious_env_proc != nullptr) clip->set_continious_env_proc(e, life, frames);
    else eEL_SetContiniousEnv(e, life, frames);
}
// Called on every move with the current position, unlike the one-shot sounds started in a ct. The
// effect's own sound id goes along with it.
inline void held_sound(u8 num, const eEC_Effect* e) { sAdo_OngenPos(eEC_sound_id(e), num, &e->position); }
inline void uniform(eEC_Effect* e, f32 s) { e->scale = {s, s, s}; }
inline s16 t_of(const eEC_Effect* e, s16 life) { return static_cast<s16>(life - e->timer); }
void none_dw(eEC_Effect*, Game*) {}

// The heart's throb: width and height a quarter cycle apart.
void pulse(eEC_Effect* e, f32 base, f32 hi, f32 lo, s16 phase) {
    // Sine is mapped from -1..1 to lo..hi and then scaled by base. With hi 1.35, lo 0.05 and phase
    // 0, the width factor is 0.7 and the height factor 1.35. When hi equals lo the phase no longer
    // matters and the shape is still.
    e->scale.x = ((sin_s(phase) + 1.0f) * 0.5f * (hi - lo) + lo) * base;
    e->scale.y = ((cos_s(phase) + 1.0f) * 0.5f * (hi - lo) + lo) * base;
}

struct Phase {
    // The beat angle, advanced in mv and read in dw. It wraps as an s16, which is harmless for
    // sine and cosine.
    s16 phase;
};

// ---------------------------------------------------------------- siawase_hikari

struct eSSHKR_work {
    s16 alpha;
};

void eSSHKR_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16, s16) {
    static const xyz_t offset = {0.0f, 0.0f, -22.0f};
    // The emitter receives the unshifted position. The -22 in z belongs to the glow alone, through
    // its offset.
    eEC_request(kHana, pos, prio, angle, game, item, 0, 0);
    eEC_make_slot(kHikari, pos, &offset, game, nullptr, item, prio, 0, 0);
}
void eSSHKR_ct(eEC_Effect* e, Game*, const void*) {
    uniform(e, 0.0f);
    eEC_work<eSSHKR_work>(e)->alpha = 150;
    e->timer = 22;
}
void eSSHKR_mv(eEC_Effect* e, Game*) {
    eSSHKR_work* w = eEC_work<eSSHKR_work>(e);
    held_sound(14, e);
    refill(e, 22, 122);
    // Three stages: growth to 0.015 over the first life, a steady glow while continuous, then a
    // fade. In the last stage age is measured from 72, so with 36 frames left alpha is 75 and the
    // size is no longer changed.
    if (e->state == eEC_STATE_RUN) {
        uniform(e, eEC_adjust(t_of(e, 22), 0, 21, 0.0f, 0.015f));
        w->alpha = 150;
    } else if (e->state == eEC_STATE_CONTINIOUS) {
        uniform(e, 0.015f);
        w->alpha = 150;
    } else {
        w->alpha = static_cast<s16>(eEC_adjust(t_of(e, 72), 0, 72, 150.0f, 0.0f));
    }
}
void eSSHKR_dw(eEC_Effect* e, Game* game) {
    if (!eEC_mark_matrix(game, e)) return;
    // The texture animation is set up before the model's list is added, so that it is in place for
    // this draw.
    Evw_Anime_Set(eEC_play(game), ef_siawase01_00_evw_anime);
    eEC_prim(game, 50, 255, 255, 200, static_cast<u8>(eEC_work<eSSHKR_work>(e)->alpha));
    eEC_dl(game, ef_siawase01_00_modelT);
}

// ---------------------------------------------------------------- siawase_hana

void eSSHN_init(xyz_t pos, s32 prio, s16, Game* game, u16 item, s16, s16) {
    pos.y -= 10.0f;
    eEC_make_slot(kHana, pos, nullptr, game, nullptr, item, prio, 0, 0);
}
void eSSHN_ct(eEC_Effect* e, Game*, const void*) { e->timer = 22; }
void eSSHN_mv(eEC_Effect* e, Game* game) {
    refill(e, 22, 122);
    // Within the first life of 22 the multiples of 4 are 20, 16, 12, 8, 4 and 0, one flower every
    // fourth frame. The 5 units taken off below add to the 10 from eSSHN_init, so flowers start 15
    // below the original position.
    if (e->timer % 4 == 0 && eEC_clip() != nullptr) {
        const xyz_t at = {e->position.x, e->position.y - 5.0f, e->position.z};
        eEC_request(kHanaCh, at, e->prio, 0, game, e->item_name, 0, 0);
    }
}

// ---------------------------------------------------------------- siawase_hana_ch

struct eSSHNC_work {
    // Colour is an index into eSSHNC_color_info, spin the present roll, and speed the roll added
    // on each move, signed by the direction of flight.
    s16 colour;
    s16 spin;
    s16 speed;
};

void eSSHNC_init(xyz_t pos, s32 prio, s16, Game* game, u16 item, s16 a, s16 b) {
    eEC_make_slot(kHanaCh, pos, nullptr, game, nullptr, item, prio, a, b);
}
void eSSHNC_ct(eEC_Effect* e, Game*, const void*) {
    eSSHNC_work* w = eEC_work<eSSHNC_work>(e);
    // The random number is cut to a whole number and only its lowest bit is kept: 4 gives 0, pink,
    // and 7 gives 1, yellow.
    w->colour = static_cast<s16>(static_cast<s32>(10.0f * fqrand()) & 1);
    e->timer = 92;
    eEL_RandomFirstSpeed(&e->velocity, 0.4f, 180.0f, 0.0f);
    // This value matters only to the catch-up loop below, as eSSHNC_mv sets acceleration.y afresh
    // before it uses it.
    e->acceleration = {0.0f, 0.01f, 0.0f};
    uniform(e, 0.0f);
    w->spin = 0;
    // The flower rolls according to its sideways drift, and one with no drift takes the negative
    // turn. 1267 units are about 7 degrees a frame.
    w->speed = e->velocity.x > 0.0f ? 1267 : -1267;
    // A flower asked to start later along its path has flown those frames.
    if (e->arg_a != 0) {
        e->timer = static_cast<s16>(e->timer - 2 * e->arg_a);
        for (s32 i = 0; i < e->arg_a; i++) {
            // Speed first and position second, the same order as in eSSHNC_mv, so a flower brought
            // forward moves by the same rule as one in normal flight.
            xyz_t_add(&e->velocity, &e->acceleration, &e->velocity);
            xyz_t_add(&e->position, &e->velocity, &e->position);
        }
    }
}
void eSSHNC_mv(eEC_Effect* e, Game*) {
    eSSHNC_work* w = eEC_work<eSSHNC_work>(e);
    const s16 t = t_of(e, 92);
    // Lift and size both build up between frames 40 and 58. At frame 49 the lift is 0.005 and the
    // scale 0.0025, half their final values.
    e->acceleration.y = t > 57 ? 0.01f : eEC_adjust(t, 40, 58, 0.0f, 0.01f);
    xyz_t_add(&e->velocity, &e->acceleration, &e->velocity);
    xyz_t_add(&e->position, &e->velocity, &e->position);
    w->spin = static_cast<s16>(w->spin + w->speed);
    uniform(e, eEC_adjust(t, 40, 58, 0.0f, 0.005f));
}
void eSSHNC_dw(eEC_Effect* e, Game* game) {
    const eSSHNC_work* w = eEC_work<eSSHNC_work>(e);
    const s16 t = t_of(e, 92);
    // Opaque until frame 65, then down to 0 at frame 92; frame 79 gives about 127. This replaces
    // the alpha stored in the colour table.
    const u8 a = t > 65 ? eEC_adjust_u8(t, 66, 92, 255.0f, 0.0f) : 255;
    const u8* const* colour = eSSHNC_color_info[w->colour & 1];
    _texture_z_light_fog_prim_xlu(game->graph);
    Matrix_translate(e->position.x, e->position.y, e->position.z, 0);
    Matrix_mult(&eEC_play(game)->billboard_mtxf, 1);
    // Scaling before the roll does no harm because uniform keeps the three axes equal. With
    // unequal axes this order would skew the flower as it turned.
    Matrix_scale(e->scale.x, e->scale.y, e->scale.z, 1);
    Matrix_RotateZ(w->spin, 1);
    if (!eEC_load(game)) return;
    eEC_prim(game, 255, colour[0][0], colour[0][1], colour[0][2], a);
    eEC_env(game, colour[1][0], colour[1][1], colour[1][2], colour[1][3]);
    eEC_dl(game, ef_siawase01_01_modelT);
}

// ---------------------------------------------------------------- lovelove and its hearts

void eLove_init(xyz_t pos, s32 prio, s16, Game* game, u16 item, s16, s16) {
    pos.y -= 10.0f;
    eEC_make_slot(kLove, pos, nullptr, game, nullptr, item, prio, 0, 0);
}
void eLove_ct(eEC_Effect* e, Game*, const void*) { e->timer = 52; }
void eLove_mv(eEC_Effect* e, Game* game) {
    refill(e, 52, 102);
    held_sound(14, e);
    // One heart every eighth frame, carrying the emitter's priority and item name. Without a clip
    // no hearts are sent, though the life and the held sound continue.
    if (e->timer % 8 == 0 && eEC_clip() != nullptr)
        eEC_request(kLoveHeart, e->position, e->prio, 0, game, e->item_name, 0, 0);
}

void eLoveH_init(xyz_t pos, s32 prio, s16, Game* game, u16 item, s16, s16) {
    eEC_make_slot(kLoveHeart, pos, nullptr, game, nullptr, item, prio, 0, 0);
}
void eLoveH_ct(eEC_Effect* e, Game*, const void*) {
    eEL_RandomFirstSpeed(&e->velocity, 0.55f, 170.0f, 0.0f);
    e->timer = 120;
    uniform(e, 0.0f);
    eEC_work<Phase>(e)->phase = 0;
    e->acceleration = {0.0f, 0.0f, 0.0f};
}
void eLoveH_mv(eEC_Effect* e, Game*) {
    xyz_t_add(&e->velocity, &e->acceleration, &e->velocity);
    xyz_t_add(&e->position, &e->velocity, &e->position);
    Phase* w = eEC_work<Phase>(e);
    w->phase = static_cast<s16>(w->phase + 1920);
    // Set after the motion above, so each new lift takes effect on the next move. It grows from 0
    // at frame 20 to 0.0425 at frame 120, so the heart first drifts at its random speed and then
    // climbs ever faster.
    e->acceleration.y = eEC_adjust(t_of(e, 120), 20, 120, 0.0f, 0.0425f);
}
void eLoveH_dw(eEC_Effect* e, Game* game) {
    const s16 t = t_of(e, 120);
    const f32 base = eEC_adjust(t, 0, 120, 0.0f, 0.01f);
    // The limits start far apart, 0.05 to 1.35, and settle at 0.55 to 0.85 by frame 30, always
    // centred on 0.7. At frame 60 base is 0.005, so the width swings between 0.00275 and 0.00425.
    const f32 hi = eEC_adjust(t, 0, 30, 1.35f, 0.85f);
    const f32 lo = eEC_adjust(t, 0, 30, 0.05f, 0.55f);
    const u8 a = eEC_adjust_u8(t, 60, 120, 255.0f, 0.0f);
    pulse(e, base, hi, lo, eEC_work<Phase>(e)->phase);
    e->scale.z = base;
    if (!eEC_sprite_matrix(game, e)) return;
    eEC_prim(game, 255, 255, 255, 255, a);
    eEC_dl(game, ef_lovelove01_00_modelT);
}

// ---------------------------------------------------------------- lovelove2

void eLL2_init(xyz_t pos, s32 prio, s16, Game* game, u16 item, s16, s16) {
    pos.y += 16.0f;
    eEC_make_slot(kLove2, pos, nullptr, game, nullptr, item, prio, 0, 0);
}
void eLL2_ct(eEC_Effect* e, Game*, const void*) {
    e->timer = 112;
    e->scale = e->offset = e->acceleration = {0.0f, 0.0f, 0.0f};
    eEC_work<Phase>(e)->phase = 0;
    sAdo_OngenTrgStart(280, &e->position);
}
void eLL2_mv(eEC_Effect* e, Game*) {
    Phase* w = eEC_work<Phase>(e);
    // 1920 units a move make one beat in about 34 frames, the same rate as the small hearts.
    w->phase = static_cast<s16>(w->phase + 1920);
    // Rises 1 unit on the first move and slows to 0.1 by frame 28; halfway, at frame 14, the step
    // is 0.55.
    e->position.y += eEC_adjust(t_of(e, 112), 0, 28, 1.0f, 0.1f);
}
void eLL2_dw(eEC_Effect* e, Game* game) {
    const s16 t = t_of(e, 112);
    const f32 base = eEC_adjust(t, 0, 30, 0.003f, 0.014f);
    // These limits are three quarters of those in eLoveH_dw, and they calm over the same 30
    // frames. The larger base makes up for it in size.
    const f32 hi = eEC_adjust(t, 0, 30, 1.0125f, 0.6375f);
    const f32 lo = eEC_adjust(t, 0, 30, 0.0375f, 0.4125f);
    const u8 a = eEC_adjust_u8(t, 96, 112, 255.0f, 0.0f);
    pulse(e, base, hi, lo, eEC_work<Phase>(e)->phase);
    e->scale.z = base;
    if (!eEC_mark_matrix(game, e)) return;
    eEC_prim(game, 255, 255, 255, 255, a);
    eEC_dl(game, ef_lovelove02_00_modelT);
}

// ---------------------------------------------------------------- situren

void eSN_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16, s16) {
    // Ten units up and seven forward, turned to the facing angle before being added, so the heart
    // appears in front of the character.
    xyz_t v = {0.0f, 10.0f, 7.0f};
    sMath_RotateY(&v, angle * 9.58738e-05f);
    xyz_t_add(&pos, &v, &pos);
    eEC_make_slot(kSituren, pos, nullptr, game, nullptr, item, prio, 0, 0);
}
void eSN_ct(eEC_Effect* e, Game*, const void*) {
    e->timer = 128;
    e->scale = e->offset = {0.0f, 0.0f, 0.0f};
    eEC_work<Phase>(e)->phase = 0;
    sAdo_OngenTrgStart(317, &e->position);
}
void eSN_mv(eEC_Effect* e, Game*) {
    Phase* w = eEC_work<Phase>(e);
    w->phase = static_cast<s16>(w->phase + 5632);
    // Eight moves of 1.6, frames 0 to 7, lift the heart 12.8 units. After that it stays where it
    // is.
    if (t_of(e, 128) <= 7) e->position.y += 1.6f;
}
void eSN_dw(eEC_Effect* e, Game* game) {
    const s16 t = t_of(e, 128);
    const f32 base = eEC_adjust(t, 0, 6, 0.0f, 0.0075f);
    // Both limits meet at 1.0 on frame 42, so the fast beat has stopped before the heart breaks at
    // frame 60. Halfway, at frame 21, the factors still swing between 0.8 and 1.2.
    const f32 hi = eEC_adjust(t, 0, 42, 1.4f, 1.0f);
    const f32 lo = eEC_adjust(t, 0, 42, 0.6f, 1.0f);
    const u8 a = eEC_adjust_u8(t, 108, 128, 255.0f, 0.0f);
    pulse(e, base, hi, lo, eEC_work<Phase>(e)->phase);
    e->scale.z = 0.0075f;
    // The middle model is shown on frame 60 alone, as the step between the first shape and the
    // last. The fade begins much later, at frame 108, so the last shape is seen at full alpha for
    // a while.
    const Gfx* model = t < 60 ? ef_situren01_00_modelT : t == 60 ? ef_situren01_01_modelT : ef_situren01_02_modelT;
    _texture_z_light_fog_prim_xlu(game->graph);
    Matrix_translate(e->position.x, e->position.y, e->position.z, 0);
    Matrix_mult(&eEC_play(game)->billboard_mtxf, 1);
    Matrix_translate(e->offset.x, e->offset.y, e->offset.z, 1);
    Matrix_scale(e->scale.x, e->scale.y, e->scale.z, 1);
    if (!eEC_load(game)) return;
    eEC_prim(game, 255, 255, 200, 255, a);
    eEC_dl(game, model);
}

}  // namespace

EF_PROFILE(siawase_hikari, eSSHKR_init, eSSHKR_ct, eSSHKR_mv, eSSHKR_dw, 72, 14, 800.0f);
EF_PROFILE(siawase_hana, eSSHN_init, eSSHN_ct, eSSHN_mv, none_dw, 65535, 255, 800.0f);
EF_PROFILE(siawase_hana_ch, eSSHNC_init, eSSHNC_ct, eSSHNC_mv, eSSHNC_dw, 65535, 255, 800.0f);
EF_PROFILE(lovelove, eLove_init, eLove_ct, eLove_mv, none_dw, 65535, 255, 800.0f);
EF_PROFILE(lovelove_heart, eLoveH_init, eLoveH_ct, eLoveH_mv, eLoveH_dw, 65535, 255, 800.0f);
EF_PROFILE(lovelove2, eLL2_init, eLL2_ct, eLL2_mv, eLL2_dw, 65534, 255, 800.0f);
EF_PROFILE(situren, eSN_init, eSN_ct, eSN_mv, eSN_dw, 65534, 255, 800.0f);
