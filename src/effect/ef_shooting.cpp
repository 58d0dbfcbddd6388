// The night sky over the town's pool: the shooting-star controller that
// sends a star at intervals set by the time of day, the star's streak and
// the sparkle gliding at its end, and the two moon images that drift
// across the pool's water from 18:00 to 21:00. Timed by the slots' own
// timers and the game clock.
#include "ef_kind_common.h"
#include "actors/m_clip.h"
#include "camera_events/m_event.h"
#include "graphics/evw_anime.h"
#include "services/m_lib.h"
#include "villagers/m_npc.h"
#include "pc_main.h"
#include "frame/m_common_data.h"

// Five effects run here in two independent groups. The controller counts moves and requests a
// star, and the star in turn requests the sparkle, handing its heading on in arg_b and its length
// in arg_a. The moons need no such chain: each move works out their place afresh from the game
// clock and the pool's centre. Both groups find the pool through pool_point. Several slots use
// their acceleration and velocity fields to store fixed points rather than motion.
EF_MODEL(ef_nagare01_modelT);
EF_MODEL(ef_moon01_00_modelT);
EF_MODEL(ef_moon01_01_modelT);
alignas(16) Evw_Anime ef_moon01_00_evw_anime[4] = {};
PC_DATA_OBJECT(ef_moon01_00_evw_anime);
alignas(16) Evw_Anime ef_moon01_01_evw_anime[4] = {};
PC_DATA_OBJECT(ef_moon01_01_evw_anime);
extern Gfx ef_takurami01_kira_modelT[], ef_takurami01_normal_render_mode[];

namespace {

enum : s16 { kNight15 = 64, kNight13 = 65, kShooting = 115, kShootingSet = 116, kShootingKira = 117 };
constexpr u32 kPoolBlock = 0x8000;

// Counter holds the moves since the last star fell due, next the count at which another does.
struct eShootingSet_work {
    s16 counter;
    s16 next;
};
// Length is a percentage from 70 to 99 that sets how far the sparkle glides. Wobble is a binary
// angle (65536 to a turn) that grows by 256 a move, so it comes round after 256 moves.
struct eShooting_work {
    s16 length;
    s16 wobble;
};
// The first three are binary angles that wrap freely: u and v turn the two stretch axes, w drives
// the sway. Found is 1 once the pool's centre is known.
struct eMoon_work {
    s16 u;
    s16 v;
    s16 w;
    s16 found;
};

// Gives the middle of the pool's block, 320 units in from its corner on both axes, raised by lift.
// The output is zeroed first, so a caller that ignores a false result gets the origin.
bool pool_point(xyz_t* out, f32 lift) {
    *out = {0.0f, 0.0f, 0.0f};
    s32 bx, bz;
    f32 x, z;
    if (!mFI_BlockKind2BkNum(&bx, &bz, kPoolBlock) || !mFI_BkNum2WposXZ(&x, &z, bx, bz)) return false;
    *out = {x + 320.0f, mFI_BkNum2BaseHeight(bx, bz) + lift, z + 320.0f};
    return true;
}

}  // namespace

void eShootingSet_SearchNicePos(xyz_t* out, Game*) { pool_point(out, 20.0f); }

// Linear blend held at its ends. The test for start == end comes first and keeps the division from
// meeting zero. From 600 to 120 over 64800 to 70200, a time of 67500 gives 360.
f32 eShooting_AdjustValue(f32 from, f32 to, s32 now, s32 start, s32 end) {
    if (start == end || now <= start) return from;
    if (now >= end) return to;
    return from + (to - from) / static_cast<f32>(end - start) * static_cast<f32>(now - start);
}

// The base wait is 600 outside 18:00 to 21:00, falls to 120 by 19:30 and climbs back by 21:00. A
// random -60 to 59 is added, so at 19:30 the wait lies between 60 and 179 moves.
s32 eShootingSet_GetFrame_MakeNextShooting(void) {
    const s32 s = common_data.time.now_sec;
    f32 base;
    if (s < 64800 || s > 75599) base = 600.0f;
    else if (s < 70200) base = eShooting_AdjustValue(600.0f, 120.0f, s, 64800, 70200);
    else base = eShooting_AdjustValue(120.0f, 600.0f, s, 70200, 75600);
    const s16 b = static_cast<s16>(base);
    return static_cast<s32>(fqrand() * 120.0f - 60.0f) + b;
}

Gfx* eShooting_GetTwoTileGfx(s32 x, s32 y, Game* game) {
    return two_tex_scroll_selkor(game->graph, 0, x, y, 8, 256, 1, 0, 0, 8, 32);
}

s32 eNight15Moon_GetPoolBlockCenter(xyz_t* out) { return pool_point(out, 19.0f) ? 1 : 0; }
s32 eNight13Moon_GetPoolBlockCenter(xyz_t* out) { return pool_point(out, 19.0f) ? 1 : 0; }

// The moon travels 200 units in three hours, 66.67 an hour. At 19:30 the sum is 100 - 66.67 - 1800
// x 0.0185, about 0, so it stands at the centre. Before 18:00, the small hours included, it rests
// at +100, and from 21:00 at -100.
xyz_t eNight15Moon_GetNowMoonPos(xyz_t p) {
    const s32 sec = common_data.time.now_sec;
    const s32 h = sec / 3600, m = (sec / 60) % 60, s = sec % 60;
    f32 x;
    if (h < 18) x = p.x + 100.0f;
    else if (h > 20) x = p.x - 100.0f;
    else x = p.x + 100.0f - (h - 18) * 66.666664f - (m * 60 + s) * 0.018518519f;
    return {x, p.y, p.z};
}
xyz_t eNight13Moon_GetNowMoonPos(xyz_t p) { return eNight15Moon_GetNowMoonPos(p); }

namespace {

void none_dw(eEC_Effect*, Game*) {}

// ---------------------------------------------------------------- controller

void eShootingSet_init(xyz_t, s32 prio, s16, Game* game, u16 item, s16 a, s16 b) {
    xyz_t at;
    eShootingSet_SearchNicePos(&at, game);
    eEC_make_slot(kShootingSet, at, nullptr, game, nullptr, item, prio, a, b);
}
void eShootingSet_ct(eEC_Effect* e, Game*, const void*) {
    eShootingSet_work* w = eEC_work<eShootingSet_work>(e);
    e->timer = 100;
    w->counter = 0;
    w->next = static_cast<s16>(eShootingSet_GetFrame_MakeNextShooting());
}
void eShootingSet_mv(eEC_Effect* e, Game* game) {
    eShootingSet_work* w = eEC_work<eShootingSet_work>(e);
    eEL_SetContiniousEnv(e, 100, 100);
    // During this state of the title demo the counter stands still and no attention is requested,
    // though the slot's timer call above has already been made.
    if (mEv_CheckTitleDemo() == -9) return;
    if (w->next <= w->counter) {
        w->counter = 0;
        // A new wait is drawn whether or not a star is sent. When the pool's block is out of view
        // the star is skipped, not held back until the player looks.
        w->next = static_cast<s16>(eShootingSet_GetFrame_MakeNextShooting());
        Actor* player = eEC_player(game);
        if (mEL_CheckLookAtBlock(e->position) && player != nullptr) {
            const f32 r = fqrand();
            const f32 r1 = fqrand();
            const s32 turn = static_cast<s32>(r1 * 6144.0f);
            // The heading is half a turn give or take up to 6143, just under 34 degrees, with the
            // side picked by whether r's first decimal is odd. Above 32767 the cast wraps to a
            // negative value, which is the same binary angle.
            const s16 heading = static_cast<s16>((static_cast<s32>(r * 10.0f) & 1) ? 32767 + turn : 32767 - turn);
            const f32 radius = fqrand() * 80.0f;
            const s16 a = static_cast<s16>(static_cast<s32>(fqrand() * 65535.0f));
            const xyz_t& pp = player->world.position;
            // The star starts near the midpoint between pool and player, up to 80 units off in a
            // random direction, at the pool's height. With the pool at x 1000 and the player at
            // 1200, that is around 1100.
            const xyz_t start = {(e->position.x + pp.x) * 0.5f + cos_s(a) * radius, e->position.y,
                                 (e->position.z + pp.z) * 0.5f + sin_s(a) * radius};
            eEC_request(kShooting, start, e->prio, heading, game, e->item_name, 0, 0);
        }
    }
    // Counting on after the reset as well makes the gap between two due stars exactly next moves.
    w->counter = static_cast<s16>(w->counter + 1);
    if (mEL_CheckLookAtBlock(e->position)) {
        Npc_clip* npc = static_cast<Npc_clip*>(CLIP(CLIP_NPC));
        // While the pool's block is in view, villagers are offered a point 200 units above it on
        // each move, whether a star is falling or not.
        const xyz_t up = {e->position.x, e->position.y + 200.0f, e->position.z};
        if (npc != nullptr && npc->set_attention_request_proc != nullptr) npc->set_attention_request_proc(2, nullptr, &up);
    }
}

// ---------------------------------------------------------------- star

void eShooting_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16 a, s16) {
    eEC_make_slot(kShooting, pos, nullptr, game, nullptr, item, prio, a, angle);
}
void eShooting_ct(eEC_Effect* e, Game*, const void*) {
    eShooting_work* w = eEC_work<eShooting_work>(e);
    e->timer = 320;
    w->length = static_cast<s16>(static_cast<s32>(fqrand() * 30.0f + 70.0f));
    w->wobble = 0;
    pc_log("[PC] shooting star at %.0f,%.0f,%.0f\n", (double)e->position.x, (double)e->position.y,
           (double)e->position.z);
}
void eShooting_mv(eEC_Effect* e, Game* game) {
    eShooting_work* w = eEC_work<eShooting_work>(e);
    w->wobble = static_cast<s16>(w->wobble + 256);
    // The star's age is 320 minus its timer. Testing for one exact age, 76 plus the register, asks
    // for a single sparkle as the timer steps through it; a >= would ask again on each later move.
    if (320 - e->timer == 76 + eEC_reg(3174))
        eEC_request(kShootingKira, e->position, e->prio, e->arg_b, game, e->item_name, w->length, 0);
}
void eShooting_dw(eEC_Effect* e, Game* game) {
    const eShooting_work* w = eEC_work<eShooting_work>(e);
    const s32 f = 320 - e->timer;
    // The texture scrolls back 6 a frame from 720, passing 0 at age 120.
    Gfx* scroll = eShooting_GetTwoTileGfx(0, 720 - 6 * f, game);
    _texture_z_light_fog_prim_xlu(game->graph);
    Matrix_translate(e->position.x, e->position.y, e->position.z, 0);
    // Turning by -wobble, stretching and turning back leaves the model's heading alone; just the
    // axis of the 3.5 percent stretch goes round, which makes the streak shimmer.
    Matrix_RotateY(static_cast<s16>(-w->wobble), 1);
    Matrix_scale(1.035f, 1.0f, 1.0f, 1);
    Matrix_RotateY(w->wobble, 1);
    Matrix_RotateY(e->arg_b, 1);
    Matrix_scale(0.01f, 0.01f, 0.01f, 1);
    if (!eEC_load(game)) return;
    eEC_seg9(game, scroll);
    eEC_dl(game, ef_nagare01_modelT);
}

// ---------------------------------------------------------------- sparkle

inline s16 kira_life() { return static_cast<s16>(42 + eEC_reg(3200)); }

void eShootingKira_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16 a, s16) {
    eEC_make_slot(kShootingKira, pos, nullptr, game, nullptr, item, prio, a, angle);
}
void eShootingKira_ct(eEC_Effect* e, Game*, const void*) {
    e->timer = kira_life();
    const f32 k = e->arg_a * 0.01f;
    e->scale = {0.0f, 0.0f, 0.0f};
    const xyz_t h = {sin_s(e->arg_b), 0.0f, cos_s(e->arg_b)};
    // Acceleration and velocity hold the two ends of the glide, not motion. The spawn point is the
    // middle: an arg_a of 80 makes k 0.8, so the path runs from 92 units behind it to 92 ahead
    // along the heading.
    e->acceleration = {e->position.x - 115.0f * k * h.x, e->position.y, e->position.z - 115.0f * k * h.z};
    e->velocity = {e->position.x + 115.0f * k * h.x, e->position.y, e->position.z + 115.0f * k * h.z};
}
void eShootingKira_mv(eEC_Effect* e, Game*) {
    const s16 l = kira_life();
    const s16 f = static_cast<s16>(l - e->timer);
    // With a life of 42, a is 29 and b is 36: the sparkle grows to 0.0065 by age 29, then on
    // towards 0.00975.
    const s16 a = static_cast<s16>(static_cast<s32>(l * 0.7f));
    const s16 b = static_cast<s16>(static_cast<s32>(l * 0.87f));
    f32 s;
    if (f < a) s = eEL_CalcAdjust(f, 0, a, 0.0f, 0.0065f);
    else if (f < b) s = eEL_CalcAdjust(f, a, b, 0.0065f, 0.00975f);
    else s = eEL_CalcAdjust(f, a, l, 0.00975f, 0.0f);
    e->scale = {s, s, s};
    e->position.x = eEL_CalcAdjust(f, 0, l, e->acceleration.x, e->velocity.x);
    e->position.z = eEL_CalcAdjust(f, 0, l, e->acceleration.z, e->velocity.z);
}
void eShootingKira_dw(eEC_Effect* e, Game* game) {
    const s16 l = kira_life();
    const s16 f = static_cast<s16>(l - e->timer);
    const s16 b = static_cast<s16>(static_cast<s32>(l * 0.87f));
    const f32 alpha = f > b ? eEL_CalcAdjust(f, b, l, 150.0f, 100.0f) : eEL_CalcAdjust(f, 0, b, 100.0f, 150.0f);
    // 131072 is two full turns over the life. The value passes through s32 because it exceeds s16;
    // the narrowing then drops whole turns, so 65536 at half life becomes 0.
    const s16 spin = static_cast<s16>(static_cast<s32>(eEL_CalcAdjust(f, 0, l, 0.0f, 131072.0f)));
    _texture_z_light_fog_prim_xlu(game->graph);
    Matrix_translate(e->position.x, e->position.y, e->position.z, 0);
    // The billboard matrix comes after the translation and before the spin, so the sparkle faces
    // the camera and turns in the plane of the screen.
    Matrix_mult(&eEC_play(game)->billboard_mtxf, 1);
    Matrix_RotateZ(spin, 1);
    Matrix_scale(e->scale.x, e->scale.y, e->scale.z, 1);
    if (!eEC_load(game)) return;
    eEC_prim(game, 255, 255, 255, 255, static_cast<u8>(static_cast<s32>(alpha)));
    eEC_seg8(game, ef_takurami01_normal_render_mode);
    eEC_dl(game, ef_takurami01_kira_modelT);
}

// ---------------------------------------------------------------- moons

struct Moon {
    s16 kind;
    s32 (*pool)(xyz_t*);
    xyz_t (*now)(xyz_t);
    const Evw_Anime* anime;
    const Gfx* model;
};
const Moon kMoons[2] = {
    {kNight15, eNight15Moon_GetPoolBlockCenter, eNight15Moon_GetNowMoonPos, ef_moon01_00_evw_anime, ef_moon01_00_modelT},
    {kNight13, eNight13Moon_GetPoolBlockCenter, eNight13Moon_GetNowMoonPos, ef_moon01_01_evw_anime, ef_moon01_01_modelT},
};
const Moon& moon_of(s16 kind) { return kind == kNight13 ? kMoons[1] : kMoons[0]; }

template <s16 Kind>
void moon_init(xyz_t pos, s32 prio, s16, Game* game, u16 item, s16, s16) {
    eEC_make_slot(Kind, pos, nullptr, game, nullptr, item, prio, 0, 0);
}
void moon_ct(eEC_Effect* e, Game*, const void*) {
    const Moon& m = moon_of(e->name);
    eMoon_work* w = eEC_work<eMoon_work>(e);
    *w = {0, 0, 0, 0};
    e->offset = {0.0f, 0.0f, 0.0f};
    // Acceleration stores the pool's centre, from which each move derives the position. Without a
    // pool it is the origin, and the timer of 0 leaves the way open for the search in moon_mv.
    if (m.pool(&e->acceleration)) {
        e->timer = 20000;
        w->found = 1;
    } else {
        e->timer = 0;
    }
    e->position = m.now(e->acceleration);
}
void moon_mv(eEC_Effect* e, Game*) {
    const Moon& m = moon_of(e->name);
    eMoon_work* w = eEC_work<eMoon_work>(e);
    const f32 c = sin_s(w->w);
    if (w->found == 0 && e->timer == 0) {
        xyz_t at;
        // The search writes to a local first, so a failed try, which zeroes its output, does not
        // touch the stored centre.
        if (m.pool(&at)) {
            w->found = 1;
            e->acceleration = at;
        }
    }
    w->u = static_cast<s16>(w->u + 150);
    w->v = static_cast<s16>(w->v - 100);
    w->w = static_cast<s16>(w->w + 256);
    eEL_SetContiniousEnv(e, 20000, 20000);
    e->position = m.now(e->acceleration);
    // The sway runs to 1.5 units along x and the opposite way along z, once round in 256 moves. It
    // is kept in offset so that the clock-driven position stays clean of it.
    e->offset.x = 1.5f * c;
    e->offset.z = -1.5f * c;
}
void moon_dw(eEC_Effect* e, Game* game) {
    if (!mEL_CheckLookAtBlock(e->position) && e->state != eEC_STATE_FINISH) return;
    const Moon& m = moon_of(e->name);
    const eMoon_work* w = eEC_work<eMoon_work>(e);
    _texture_z_light_fog_prim_xlu(game->graph);
    Matrix_translate(e->position.x + e->offset.x, e->position.y + e->offset.y, e->position.z + e->offset.z, 0);
    // Two stretches of 7.5 percent are applied about axes that turn in opposite directions at
    // different speeds, so the image wavers as if on moving water. Each turn is undone afterwards,
    // so the moon itself does not rotate.
    Matrix_RotateY(static_cast<s16>(-w->u), 1);
    Matrix_scale(1.075f, 1.0f, 1.0f, 1);
    Matrix_RotateY(w->u, 1);
    Matrix_RotateY(static_cast<s16>(-w->v), 1);
    Matrix_scale(1.0f, 1.0f, 1.075f, 1);
    Matrix_RotateY(w->v, 1);
    Matrix_scale(0.049f, 1.0f, 0.049f, 1);
    if (!eEC_load(game)) return;
    eEC_prim(game, 40, 255, 255, 100, 170);
    // The texture animation has to be set before the model is queued, since the model's list is
    // drawn with what was set ahead of it.
    Evw_Anime_Set(eEC_play(game), m.anime);
    eEC_dl(game, m.model);
}

}  // namespace

// The controller has an empty draw because it shows nothing itself; its work lies in the requests
// made by its move.
EF_PROFILE(shooting_set, eShootingSet_init, eShootingSet_ct, eShootingSet_mv, none_dw, 65535, 255, eEC_NEVER_DIES);
EF_PROFILE(shooting, eShooting_init, eShooting_ct, eShooting_mv, eShooting_dw, 65534, 255, eEC_NEVER_DIES);
EF_PROFILE(shooting_kira, eShootingKira_init, eShootingKira_ct, eShootingKira_mv, eShootingKira_dw, 65535, 255, 800.0f);
EF_PROFILE(night15_moon, moon_init<kNight15>, moon_ct, moon_mv, moon_dw, 60, 255, eEC_NEVER_DIES);
EF_PROFILE(night13_moon, moon_init<kNight13>, moon_ct, moon_mv, moon_dw, 80, 255, eEC_NEVER_DIES);
