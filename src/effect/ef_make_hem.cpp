// The shrine visitor's summoning light: the glowing sphere that brings the
// visitor in (or takes it away) and drives the scene's reserved point
// light, the sparkles that fall from it, and the circle of light on the
// ground where the visitor stands. The sphere flips the visitor's
// appearance flag once, at its frame 150; a sphere that goes away early
// still flips it and, on departure, gives the point light back, so that
// neither the visitor nor the light is left half-way.
#include "ef_kind_common.h"
#include "frame/m_kankyo.h"
#include "actors/m_actor.h"
#include "services/m_lib.h"
#include "pc_main.h"
#include "frame/m_common_data.h"

// An arriving sphere reserves the point light, requests the ground circle and brings the light up;
// a departing one asks for the circle to be removed, fades the light and releases it. The light's
// number lives in the global eMH_special_point_light_num, with -1 for none, so it outlasts the
// sphere that reserved it and a later departure can give it back. Two bits in the sphere's work
// area record what has been done, which lets eMakeHem_mv and eMakeHem_settle share the same
// helpers without doing a step twice.
EF_MODEL(ef_sphere_light_model);
EF_MODEL(ef_circle_light_model);
extern Gfx ef_takurami01_kira_modelT[], ef_takurami01_normal_render_mode[];

namespace {

enum : s16 { kMakeHem = 123, kMakeHemKira = 124, kMakeHemLight = 125 };
// Bits of eMakeHem_work::done, one for each step that may happen only once for a sphere.
enum : u16 { kFlipped = 1, kReleased = 2 };

struct eMakeHem_work {
    s16 alpha;
    u16 done;
};

// An argument of 1 is an arrival; any other value is treated as a departure.
inline bool arrival(const eEC_Effect* e) { return e->arg_a == 1; }

void flip_flag(eEC_Effect* e) {
    eMakeHem_work* w = eEC_work<eMakeHem_work>(e);
    // The flag is toggled, not set, so a second call without this guard would undo the first.
    if (w->done & kFlipped) return;
    w->done |= kFlipped;
    common_data.spirit_shown = common_data.spirit_shown == 0 ? 1 : 0;
}
void release_light(eEC_Effect* e, Game* game) {
    eMakeHem_work* w = eEC_work<eMakeHem_work>(e);
    if (w->done & kReleased) return;
    w->done |= kReleased;
    // The bit is set even when no light is held. The global takes whatever the cancel returns, so
    // later users must test it for -1 again.
    if (eMH_special_point_light_num != -1)
        eMH_special_point_light_num = mEnv_CancelReservedPointLight(eMH_special_point_light_num, eEC_play(game));
}

// ---------------------------------------------------------------- sphere

void eMakeHem_init(xyz_t pos, s32 prio, s16, Game* game, u16 item, s16 a, s16 b) {
    eEC_make_slot(kMakeHem, pos, nullptr, game, nullptr, item, prio, a, b);
}
void eMakeHem_ct(eEC_Effect* e, Game* game, const void*) {
    eMakeHem_work* w = eEC_work<eMakeHem_work>(e);
    w->alpha = 0;
    w->done = 0;
    // Only a base to count frames from. eMakeHem_mv ends the sphere at frame 196, long before 2000
    // runs out.
    e->timer = 2000;
    e->scale = {0.0f, 0.0f, 0.0f};
    // Raised first, because the point light, the circle request and the sounds below all use the
    // lifted position.
    e->position.y += arrival(e) ? 30.0f : 20.0f;
    if (arrival(e)) {
        // A light still held from an earlier arrival is kept; reserving another would overwrite
        // its number and leave nothing to cancel it by.
        if (eMH_special_point_light_num == -1) {
            const xyz_t at = {e->position.x, e->position.y, e->position.z + 20.0f};
            eMH_special_point_light_num =
                mEnv_ReservePointLight(eEC_play(game), &at, 0, 0, 0, static_cast<s16>(100 + eEC_reg(3168)));
        }
        eEC_request(kMakeHemLight, e->position, 2, 0, game, eEC_REQUESTER_NONE, 0, 0);
        sAdo_OngenTrgStart(0x468, &e->position);
        pc_log("[PC] summoning light: point light %d, arrival at %.0f,%.0f,%.0f\n",
               static_cast<int>(eMH_special_point_light_num), e->position.x, e->position.y, e->position.z);
    } else {
        Effect_clip* clip = eEC_clip();
        // Kind and requester match those of the arrival's request, which is how the circle made by
        // another sphere is found.
        if (clip != nullptr) clip->effect_kill_proc(kMakeHemLight, eEC_REQUESTER_NONE);
        sAdo_OngenTrgStart(0x469, &e->position);
    }
}
void eMakeHem_mv(eEC_Effect* e, Game* game) {
    eMakeHem_work* w = eEC_work<eMakeHem_work>(e);
    const s16 f = static_cast<s16>(2000 - e->timer);
    f32 light;
    if (f <= 120) {
        const f32 ramp = eEL_CalcAdjust(f, 0, 120, 0.0f, 1.0f);
        // Both directions fade the sphere in, but only an arrival brings the light up with it. A
        // departure starts from the full light that the arrival left.
        light = arrival(e) ? ramp : 1.0f;
        w->alpha = static_cast<s16>(static_cast<s32>(ramp * 255.0f));
    } else if (f <= 150) {
        light = 1.0f;
        w->alpha = 255;
        // The flip falls where the sphere has its full alpha of 255, between the fade in and the
        // fade out.
        if (f == 150) {
            flip_flag(e);
            pc_log("[PC] summoning light: frame 150, the visitor flag is %d\n", common_data.spirit_shown);
            for (s32 i = 0; i < 16; i++) {
                // Sixteen sparkles at random places on a ring of radius 20, from 10 below the
                // centre to 15 above it.
                const s16 a = static_cast<s16>(static_cast<s32>(fqrand() * 66536.0f));
                const xyz_t at = {e->position.x + 20.0f * sin_s(a), e->position.y + fqrand() * 25.0f - 10.0f,
                                  e->position.z + 20.0f * cos_s(a)};
                eEC_request(kMakeHemKira, at, 2, 0, game, eEC_REQUESTER_NONE, 0, 0);
            }
        }
    } else {
        const f32 ramp = eEL_CalcAdjust(f, 151, 195, 1.0f, 0.0f);
        // An arrival leaves the light at full when the sphere fades; a departure takes it down to
        // 0 along with the sphere.
        light = arrival(e) ? 1.0f : ramp;
        w->alpha = static_cast<s16>(static_cast<s32>(ramp * 255.0f));
        if (f == 196) {
            e->timer = 0;
            // Released here because eMakeHem_settle ignores a sphere whose timer is already 0.
            if (!arrival(e)) release_light(e, game);
        }
    }
    add_calc(&e->scale.x, 0.575f, 0.05f, 0.1f, 0.001f);
    const u8 c = static_cast<u8>(static_cast<s32>(light * 255.0f));
    // Tested after the release above, which may have left no light to colour.
    if (eMH_special_point_light_num != -1) mEnv_OperateReservedPointLight_Color(eMH_special_point_light_num, c, c, c);
    // The fade's middle and end, for the log.
    if (f == 60 || f == 120) pc_log("[PC] summoning light: frame %d, light %d, alpha %d\n", f, c, w->alpha);
}
void eMakeHem_dw(eEC_Effect* e, Game* game) {
    const eMakeHem_work* w = eEC_work<eMakeHem_work>(e);
    const f32 s = e->scale.x * 0.01f;
    Setpos_HiliteReflect_xlu_init(&e->position, eEC_play(game));
    Matrix_translate(e->position.x, e->position.y, e->position.z, 0);
    Matrix_scale(s, s, s, 1);
    _texture_z_light_fog_prim(game->graph);
    eEC_prim(game, 255, 255, 255, 255, static_cast<u8>(w->alpha));
    if (!eEC_load(game)) return;
    eEC_dl(game, ef_sphere_light_model);
}

// ---------------------------------------------------------------- falling sparkles

void eMakeHemKira_init(xyz_t pos, s32 prio, s16, Game* game, u16 item, s16 a, s16 b) {
    eEC_make_slot(kMakeHemKira, pos, nullptr, game, nullptr, item, prio, a, b);
}
void eMakeHemKira_ct(eEC_Effect* e, Game*, const void*) {
    e->timer = 500;
    e->velocity = e->acceleration = e->scale = {0.0f, 0.0f, 0.0f};
    // Falls at a steady 0.2 to 0.3 units a move, as the acceleration stays 0. The random number
    // below shifts the twinkle, so the sparkles do not blink together.
    e->velocity.y = -(fqrand() * 0.1f + 0.2f);
    *eEC_work<s16>(e) = static_cast<s16>(static_cast<s32>(fqrand() * 32.0f));
}
void eMakeHemKira_mv(eEC_Effect* e, Game*) {
    // The twinkle repeats every 16 frames: a shift of 5 at timer 500 gives 505 & 15, which is 9.
    // The size is 0 at phases 0 and 15 and largest at 7 and 8.
    const s16 p = static_cast<s16>((*eEC_work<s16>(e) + e->timer) & 15);
    xyz_t_add(&e->velocity, &e->acceleration, &e->velocity);
    xyz_t_add(&e->position, &e->velocity, &e->position);
    const f32 s = p < 8 ? eEL_CalcAdjust(p, 0, 7, 0.0f, 0.0065f) : eEL_CalcAdjust(p, 8, 15, 0.0065f, 0.0f);
    e->scale = {s, s, s};
    // The ground is tested only at phase 0, when the size is 0, so a sparkle that has sunk below
    // it goes out unseen.
    if (p == 0 && e->position.y < mCoBG_GetBgY_OnlyCenter_FromWpos2(e->position, 0.0f)) e->timer = 0;
}
void eMakeHemKira_dw(eEC_Effect* e, Game* game) {
    _texture_z_light_fog_prim_xlu(game->graph);
    Matrix_translate(e->position.x, e->position.y, e->position.z, 0);
    Matrix_mult(&eEC_play(game)->billboard_mtxf, 1);
    Matrix_scale(e->scale.x, e->scale.y, e->scale.z, 1);
    if (!eEC_load(game)) return;
    eEC_prim(game, 255, 255, 255, 255, 200);
    eEC_seg8(game, ef_takurami01_normal_render_mode);
    eEC_dl(game, ef_takurami01_kira_modelT);
}

// ---------------------------------------------------------------- ground circle

void eMakeHemLight_init(xyz_t pos, s32 prio, s16, Game* game, u16 item, s16 a, s16 b) {
    eEC_make_slot(kMakeHemLight, pos, nullptr, game, nullptr, item, prio, a, b);
}
void eMakeHemLight_ct(eEC_Effect* e, Game*, const void*) {
    e->timer = 195;
    *eEC_work<s16>(e) = 0;
    // The request came with the sphere's raised height, so the circle is put down on the ground
    // here.
    e->position.y = mCoBG_GetBgY_OnlyCenter_FromWpos2(e->position, 0.0f);
}
void eMakeHemLight_mv(eEC_Effect* e, Game*) {
    eEL_SetContiniousEnv(e, 195, 195);
    const s16 f = static_cast<s16>(195 - e->timer);
    // Stays 0 between frames 120 and 149, the dark gap that both timed states share.
    f32 a = 0.0f;
    switch (e->state) {
    case eEC_STATE_RUN:
        // While starting, the circle fades from 170 to nothing, then comes up to 50 from about
        // frame 150, when the arriving sphere flips the visitor's flag.
        if (f <= 119) a = eEL_CalcAdjust(f, 0, 119, 170.0f, 0.0f);
        else if (f >= 150) a = eEL_CalcAdjust(f, 151, 175, 0.0f, 50.0f);
        break;
    case eEC_STATE_CONTINIOUS:
        a = 50.0f;
        break;
    default:
        // The ending mirrors the start: from the steady 50 down to nothing, then up to 170 by
        // frame 195.
        if (f <= 119) a = eEL_CalcAdjust(f, 0, 119, 50.0f, 0.0f);
        else if (f >= 150) a = eEL_CalcAdjust(f, 151, 195, 0.0f, 170.0f);
        break;
    }
    *eEC_work<s16>(e) = static_cast<s16>(static_cast<s32>(a));
}
void eMakeHemLight_dw(eEC_Effect* e, Game* game) {
    Graph* graph = game->graph;
    THA_GA* shadow = gfx_buf_shadow(graph);
    _texture_z_light_fog_prim_shadow(graph);
    // Lifted 0.1 above the ground so that the two surfaces do not fight for the same depth.
    Matrix_translate(e->position.x, e->position.y + 0.1f, e->position.z, 0);
    Matrix_scale(0.01f, 0.01f, 0.01f, 1);
    TarnMtx* m = _Matrix_to_Mtx_new(graph);
    if (m == nullptr) return;
    gfx_buf_append(shadow, 0xDA380003u, gfx_addr(m));
    const u8 alpha = static_cast<u8>(*eEC_work<s16>(e));
    // The changing alpha sits in the lowest byte of the colour, so the steady 50 ends it in 0x32.
    gfx_buf_append(shadow, 0xFA000000u, (255ull << 24) | (255u << 16) | (220u << 8) | alpha);
    gfx_buf_append(shadow, 0xFB000000u, (255ull << 24) | (255u << 16) | (255u << 8) | 100u);
    gfx_buf_append(shadow, 0xDE000000u, gfx_addr(ef_circle_light_model));
}

}  // namespace

// A sphere whose slot goes away before its end (taken over, or the effects
// torn down with the scene) finishes what it owed: the visitor's flag is
// flipped if frame 150 was not reached, and a departing sphere gives the
// point light back.
void eMakeHem_settle(eEC_Effect* effect, Game* game) {
    // The kind test lets this be called for any slot, and a timer of 0 means that the sphere
    // reached its end and owes nothing.
    if (effect == nullptr || effect->name != kMakeHem || effect->timer <= 0) return;
    if (eEC_work<eMakeHem_work>(effect)->done & kFlipped) {
        // An arrival past frame 150 has nothing left to do: its light must stay on for the visit.
        if (arrival(effect)) return;
    } else {
        pc_log("[PC] effect: summoning light ended early, the visitor flag flipped now\n");
        flip_flag(effect);
    }
    // Releasing needs the game to find the play state, so without one the light stays reserved.
    if (!arrival(effect) && game != nullptr) release_light(effect, game);
}

EF_PROFILE(make_hem, eMakeHem_init, eMakeHem_ct, eMakeHem_mv, eMakeHem_dw, 65534, 255, eEC_NEVER_DIES);
EF_PROFILE(make_hem_kira, eMakeHemKira_init, eMakeHemKira_ct, eMakeHemKira_mv, eMakeHemKira_dw, 65534, 255,
           eEC_NEVER_DIES);
// The 195 here is the same length that the ct and the mv count with; change them together.
EF_PROFILE(make_hem_light, eMakeHemLight_init, eMakeHemLight_ct, eMakeHemLight_mv, eMakeHemLight_dw, 195, 255,
           eEC_NEVER_DIES);
