// The plain room-sunshine kind, and what every kind shares: the size curve
// over the day, the alpha by hour and weather, the placement by argument
// and the set-up of matrix and colour. Before noon the right patch shrinks
// toward noon from its 4:00 peak; after noon the left grows toward 20:00;
// at night the moon's patches do the same on the 4:00-20:00 halves.
#include "ef_room_sunshine.h"
#include "frame/m_common_data.h"

#include "ef_kind_common.h"
#include "frame/m_kankyo.h"
#include "services/m_lib.h"

#include <cstdlib>

// Sizes, tints and draws patches of light from the time in common_data. A move function writes the
// patch width to scale.x, and the draw function skips the patch when that width or the window
// light is zero. The left and right scale functions take the size curve as a pointer, so a kind
// can supply its own factor and keep the shared hours. The profile starts with the right-hand
// handlers, and the constructor swaps in the left-hand ones for some arguments.
EF_MODEL(light_floor01_mode);
EF_MODEL(light_floorL01_vtx);
EF_MODEL(light_floorR01_vtx);
EF_MODEL(light_shine01_mode);
EF_MODEL(light_shineL01_vtx);
EF_MODEL(light_shineR01_vtx);

namespace {
constexpr s32 kDay = 86400;
constexpr s32 kNoon = 43200;
constexpr s32 k4h = 14400;
constexpr s32 k8h = 28800;
constexpr s32 k20h = 72000;
}  // namespace

// ---------------------------------------------------------------- shared

f32 eRS_scale_curve(s32 flag, s32 sec, f32 factor) {
    const s32 span = flag ? k4h : k8h;
    const s16 angle = static_cast<s16>((sec * 16384) / span);
    return 1.5f * sin_s(angle) * factor;
}

// Covers midnight to 4:00 and noon to 20:00, growing from zero in both. The right function covers
// the other hours, so the two are never wide at the same time.
f32 eRS_left_scale(s32 t, f32 (*calc)(s32, s32)) {
    if (t >= 0 && t < k4h) return calc(1, t);
    if (t >= kNoon && t < k20h) return calc(0, t - kNoon);
    return 0.0f;
}

f32 eRS_right_scale(s32 t, f32 (*calc)(s32, s32)) {
    // Passing the time left until noon runs the curve backwards: at 4:00 it is 28800, the full
    // span, and it falls toward 0.
    if (t >= k4h && t < kNoon) return calc(0, kNoon - t);
    if (t >= k20h && t < kDay) return calc(1, kDay - t);
    return 0.0f;
}

// At night n is the strength reached at midnight, fading to 0 at 4:00 and 20:00. By day n plays no
// part: the value is 255 at noon and about 127 at 8:00, or 76 when the weather factor applies. The
// final mask wraps instead of clamping, so n should stay within 255.
s32 eRS_alpha(s32 n) {
    const s32 t = common_data.time.now_sec;
    f32 a;
    if (t < k4h) a = static_cast<f32>(k4h - t) / k4h * n;
    else if (t >= k20h) a = static_cast<f32>(t - k20h) / k4h * n;
    else a = static_cast<f32>(k8h - std::abs(t - kNoon)) / k8h * 255.0f;
    if (common_data.weather == 1 || common_data.weather == 2) a *= 0.6f;
    return static_cast<s32>(a) & 0xFF;
}

bool eRS_lit(const Actor* actor) { return !(mKK_windowlight_alpha_get() < 0.0001f) && actor->scale.x != 0.0f; }

// Expects an actor allocated with the size of Room_Sunshine_actor, since it writes through that
// type. Arguments 0 and 2 switch to the left handlers; the others keep those already set.
void eRS_ct_common(Actor* actor, Game_play*, f32 scale, f32 lift, mActor_proc left_move, mActor_proc left_draw) {
    reinterpret_cast<Room_Sunshine_actor*>(actor)->work = 0;
    xyz_t& p = actor->world.position;
    const s16 arg = actor->arg;
    if (arg == 0) {
        actor->move = left_move;
        actor->draw = left_draw;
    } else {
        p.x -= 1.0f;
    }
    p.y = mCoBG_GetBgY_OnlyCenter_FromWpos(p, 0.0f);
    actor->scale = {scale, scale, scale};
    if (arg == 2) {
        actor->move = left_move;
        actor->draw = left_draw;
        p.x += 5.0f;
        // The floor is sampled at a shifted x and the patch is then moved back, so the order of
        // these lines matters. Counting the earlier -1, argument 2 samples at x + 4 and ends at x
        // - 2, while argument 3 samples at x - 6 and ends at x.
        p.y = mCoBG_GetBgY_OnlyCenter_FromWpos(p, 0.0f) + 1.0f + lift;
        p.x -= 6.0f;
    } else if (arg == 3) {
        p.x -= 5.0f;
        p.y = mCoBG_GetBgY_OnlyCenter_FromWpos(p, 0.0f) + 1.0f + lift;
        p.x += 6.0f;
    }
}

void eRS_setup(Actor* actor, Game_play* play, xyz_t offset, s32 alpha, bool plain, u8 a, THA_GA* also) {
    Graph* graph = play->game.graph;
    const xyz_t& p = actor->world.position;
    Matrix_translate(p.x + offset.x, p.y + offset.y, p.z + offset.z, 0);
    Matrix_scale(actor->scale.x, actor->scale.y, actor->scale.z, 1);
    TarnMtx* m = _Matrix_to_Mtx_new(graph);
    // Without a matrix neither list receives anything.
    if (m == nullptr) return;
    const s32 t = common_data.time.now_sec;
    const mEnv_base_light& light = play->kankyo.base_light;
    const u8* c = (t >= k4h && t < k20h) ? light.sunshine_color1 : light.sunshine_color2;
    const u8 level = static_cast<u8>(static_cast<s32>(alpha * mKK_windowlight_alpha_get()));
    // Leaves the low byte free for the last value of the colour command. In plain mode level goes
    // there; otherwise level moves to the first word and the caller's a takes the byte.
    const u64 rgb = (static_cast<u64>(c[0]) << 24) | (static_cast<u64>(c[1]) << 16) | (static_cast<u64>(c[2]) << 8);
    THA_GA* lists[2] = {gfx_buf_translucent(graph), also};
    for (THA_GA* list : lists) {
        if (list == nullptr) continue;
        gfx_buf_append(list, 0xE7000000u, 0);
        gfx_buf_append(list, 0xDA380003u, gfx_addr(m));
        if (plain) gfx_buf_append(list, 0xFA000000u, rgb | level);
        else gfx_buf_append(list, 0xFA000000u | level, rgb | a);
    }
}

// ---------------------------------------------------------------- plain

f32 calc_scale_Ef_Room_Sunshine(s32 flag, s32 sec) { return eRS_scale_curve(flag, sec, 1.0f); }

s32 calc_alpha_Ef_Room_Sunshine(void) { return eRS_alpha(120 + eEC_reg(3486)); }

void setup_mode_Ef_Room_Sunshine(Actor* actor, Game_play* play) {
    eRS_setup(actor, play, {0.0f, 0.1f, 0.0f}, calc_alpha_Ef_Room_Sunshine(), true, 0, nullptr);
}

void Ef_Room_Sunshine_actor_ct(Actor* actor, Game_play* play) {
    eRS_ct_common(actor, play, 1.0f, 0.0f, Ef_Room_SunshineL_actor_move, Ef_Room_SunshineL_actor_draw);
}

void Ef_Room_SunshineR_actor_move(Actor* actor, Game_play*) {
    actor->scale.x = eRS_right_scale(common_data.time.now_sec, calc_scale_Ef_Room_Sunshine);
}
void Ef_Room_SunshineL_actor_move(Actor* actor, Game_play*) {
    actor->scale.x = eRS_left_scale(common_data.time.now_sec, calc_scale_Ef_Room_Sunshine);
}

namespace {
void plain_draw(Actor* actor, Game_play* play, const Gfx* floor_vtx, const Gfx* shine_vtx) {
    if (!eRS_lit(actor)) return;
    // The matrix and colour must enter the translucent list before the model lists that are drawn
    // with them.
    setup_mode_Ef_Room_Sunshine(actor, play);
    THA_GA* xlu = gfx_buf_translucent(play->game.graph);
    gfx_buf_append(xlu, 0xDE000000u, gfx_addr(light_floor01_mode));
    gfx_buf_append(xlu, 0xDE000000u, gfx_addr(floor_vtx));
    gfx_buf_append(xlu, 0xDE000000u, gfx_addr(light_shine01_mode));
    gfx_buf_append(xlu, 0xDE000000u, gfx_addr(shine_vtx));
}
void sunshine_dt(Actor*, Game_play*) {}
}  // namespace

void Ef_Room_SunshineR_actor_draw(Actor* actor, Game_play* play) {
    plain_draw(actor, play, light_floorR01_vtx, light_shineR01_vtx);
}
void Ef_Room_SunshineL_actor_draw(Actor* actor, Game_play* play) {
    plain_draw(actor, play, light_floorL01_vtx, light_shineL01_vtx);
}

// The size entry has to stay that of Room_Sunshine_actor, because the constructor writes to its
// work field.
Actor_profile actor_profile_6 = {
    6, ACTOR_PART_EFFECT, 0, 0x30, 0, 5, {}, sizeof(Room_Sunshine_actor),
    Ef_Room_Sunshine_actor_ct, sunshine_dt, Ef_Room_SunshineR_actor_move, Ef_Room_SunshineR_actor_draw, nullptr,
};
