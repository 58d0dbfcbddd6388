// The firework show over the town's pool: the switch that starts a launch
// set every 299 frames and turns the villagers' heads to the rising point,
// the set that follows the player and fires shells by one of eight timed
// sequences, the four bursts (peony, double peony, star, willow) and the
// dummy shell that only lights the scene and booms while the camera looks
// at another block. Shell frames count down each slot's own timer; nothing
// here reads a frame counter.
#include "ef_kind_common.h"
#include "actors/m_clip.h"
#include "camera_events/m_event.h"
#include "services/m_lib.h"
#include "villagers/m_npc.h"
#include "pc_main.h"
#include "frame/m_common_data.h"

// A long-lived switch requests a set, the set requests shells at the frames of its sequence, and
// each shell then runs alone in its own slot. The set chooses its sequence from a random number
// and the hour, and marks shells of the last hour through arg_a, which brightens their flash. The
// four bursts run the same shell_ct, shell_mv and shell_dw, steered by their row in kShells. A
// shell or dummy takes its age from its life minus the timer, flashes at age 10 and booms at age
// 72.
EF_MODEL(ef_hanabi_b_00_modelT);
EF_MODEL(ef_hanabi_h_00_modelT);
EF_MODEL(ef_hanabi_y_00_modelT);

namespace {

// The sequence tables below write the bursts as plain numbers 38 to 41, so a change here must be
// made there too.
enum : s16 { kYanagi = 38, kBotan1 = 39, kBotan2 = 40, kHoshi = 41, kSet = 42, kSwitch = 43, kDummy = 81 };
constexpr u32 kPoolBlock = 0x8000;
constexpr s32 kFireworkEvent = 32;

// The frame counts from the start of the set, which lives 200 frames, so an entry must stay below
// that. The latest one used is 190.
struct eHanabiSet_sqdt {
    s16 frame;
    s16 kind;
};
struct eHanabiSet_set {
    const eHanabiSet_sqdt* entries;
    s32 count;
};
const eHanabiSet_sqdt eHanabiSet_sqdt1[] = {{0, 41}, {30, 41}, {50, 41}, {120, 39}, {190, 39}};
const eHanabiSet_sqdt eHanabiSet_sqdt2[] = {{0, 39}, {50, 39}, {80, 39}, {140, 40}, {190, 40}};
const eHanabiSet_sqdt eHanabiSet_sqdt3[] = {{0, 38}, {50, 38}, {80, 38}, {140, 40}, {190, 40}};
const eHanabiSet_sqdt eHanabiSet_sqdt4[] = {{0, 41}, {50, 38}, {80, 38}, {140, 39}, {190, 39}};
// Two entries may share a frame, as the last two do here. eHanabiSet_mv scans the whole table, so
// both fire in the same call.
const eHanabiSet_sqdt eHanabiSet_sqdt5[] = {{0, 41}, {20, 41}, {50, 40}, {90, 40}, {140, 41}, {160, 39}, {170, 39}, {170, 39}};
const eHanabiSet_sqdt eHanabiSet_sqdt6[] = {{0, 39}, {20, 40}, {50, 40}, {90, 38}, {140, 38}, {160, 41}, {170, 40}, {170, 40}};
const eHanabiSet_sqdt eHanabiSet_sqdt7[] = {{0, 40}, {20, 40}, {50, 41}, {90, 41}, {140, 38}, {160, 38}, {170, 38}, {170, 38}};
const eHanabiSet_sqdt eHanabiSet_sqdt8[] = {{0, 38}, {10, 38}, {20, 38}, {30, 38}, {140, 40}, {160, 40}, {170, 40}, {190, 40}};
// Each count must equal the length of its table, because eHanabiSet_mv trusts it as the loop
// bound.
const eHanabiSet_set eHanabiSet_set1 = {eHanabiSet_sqdt1, 5};
const eHanabiSet_set eHanabiSet_set2 = {eHanabiSet_sqdt2, 5};
const eHanabiSet_set eHanabiSet_set3 = {eHanabiSet_sqdt3, 5};
const eHanabiSet_set eHanabiSet_set4 = {eHanabiSet_sqdt4, 5};
const eHanabiSet_set eHanabiSet_set5 = {eHanabiSet_sqdt5, 8};
const eHanabiSet_set eHanabiSet_set6 = {eHanabiSet_sqdt6, 8};
const eHanabiSet_set eHanabiSet_set7 = {eHanabiSet_sqdt7, 8};
const eHanabiSet_set eHanabiSet_set8 = {eHanabiSet_sqdt8, 8};
// Places 0 to 3 serve ordinary hours and 4 to 7 the last hour of the show. eHanabiSet_ct relies on
// this split when it adds 4.
const eHanabiSet_set* const eHanabiSet_set_table[8] = {&eHanabiSet_set1, &eHanabiSet_set2, &eHanabiSet_set3,
                                                       &eHanabiSet_set4, &eHanabiSet_set5, &eHanabiSet_set6,
                                                       &eHanabiSet_set7, &eHanabiSet_set8};

// Light colours, r in the low byte.
constexpr u32 rgba(u32 r, u32 g, u32 b) { return r | (g << 8) | (b << 16) | (255u << 24); }
// One colour per variant, so the length must match the variants number in kShells.
const u32 botan1_light[2] = {rgba(75, 45, 30), rgba(30, 90, 30)};
const u32 botan2_light[1] = {rgba(60, 15, 90)};
const u32 hoshi_light[2] = {rgba(60, 30, 30), rgba(30, 60, 30)};
const u32 yanagi_light[1] = {rgba(90, 90, 45)};
// Ordered as the two botan1 colours, the botan2 one, the two hoshi ones and the yanagi one, each
// at two thirds strength: 75, 45, 30 becomes 50, 30, 20. eHanabiDummy_mv picks its sound by the
// same order.
const u32 dummy_light[6] = {rgba(50, 30, 20), rgba(20, 60, 20), rgba(40, 10, 60),
                            rgba(40, 20, 20), rgba(20, 40, 20), rgba(60, 60, 30)};

// Morph rows: a constant, or a ramp between two frames (kept in half frames).
constexpr eEC_morph_entry K(f32 v) { return {0, 0, 0, v, v}; }
// Halving lets a frame up to 510 fit in a byte, but an odd frame would lose one. M(0, 100, 68, 88)
// stores 34 and 44.
constexpr eEC_morph_entry M(f32 a, f32 b, s32 f1, s32 f2) {
    return {static_cast<u8>(f1 / 2), static_cast<u8>(f2 / 2), 1, a, b};
}
// The nine rows follow the order in which layer reads them: primitive red, green, blue and alpha,
// the value passed to eEC_prim ahead of the colour, then environment red, green, blue and alpha.
// Row 3 takes alpha to 0 by frame 108, just before the life of 110 runs out.
const eEC_morph_entry eHanabiBotan1_morph_data1[9] = {K(255), K(255), M(0, 100, 68, 88), M(150, 0, 88, 108),
                                                      M(0, 255, 20, 68), K(255), K(0), M(100, 255, 68, 88), K(255)};
const eEC_morph_entry eHanabiBotan1_morph_data2[9] = {K(255), K(255), M(0, 50, 68, 88), M(150, 0, 88, 108),
                                                      M(0, 255, 20, 68), K(0), K(255), K(50), K(255)};
const eEC_morph_entry eHanabiBotan2_morph_data_out[9] = {M(255, 0, 68, 88), K(255), K(255), M(150, 0, 88, 108),
                                                         M(0, 255, 18, 68), M(255, 0, 18, 68), K(0), K(255), K(255)};
const eEC_morph_entry eHanabiBotan2_morph_data_in[9] = {K(255), K(255), K(0), M(150, 0, 88, 108),
                                                        M(0, 255, 28, 68), K(255), K(0), M(0, 255, 28, 68), K(255)};
// The star's ramps end by frame 78 because it lives 80 frames, not 110.
const eEC_morph_entry eHanabiHoshi_morph_data1[9] = {K(255), K(200), K(200), M(150, 0, 58, 78), M(0, 255, 20, 48),
                                                     K(255), K(0), K(100), K(255)};
const eEC_morph_entry eHanabiHoshi_morph_data2[9] = {K(255), K(255), K(255), M(150, 0, 58, 78), M(0, 255, 20, 48),
                                                     K(0), K(255), K(0), K(255)};
const eEC_morph_entry eHanabiYanagi_morph_data_out[9] = {K(255), M(255, 200, 68, 108), M(50, 100, 68, 108),
                                                         M(150, 0, 68, 108), M(0, 255, 10, 68), K(255), K(0), K(200),
                                                         K(255)};
// The inner layer fades out at frame 98, ten frames ahead of the outer one.
const eEC_morph_entry eHanabiYanagi_morph_data_in[9] = {K(255), M(255, 200, 68, 98), M(50, 100, 68, 98),
                                                        M(180, 0, 68, 98), M(0, 255, 10, 68), K(255), K(0), K(200),
                                                        K(255)};
const eEC_morph_entry* const eHanabiBotan1_morph_table[2] = {eHanabiBotan1_morph_data1, eHanabiBotan1_morph_data2};
const eEC_morph_entry* const eHanabiHoshi_morph_table[2] = {eHanabiHoshi_morph_data1, eHanabiHoshi_morph_data2};

// What sets one burst apart from another.
struct Shell {
    s16 kind;
    s16 life;
    f32 scale_target;
    u16 sound;
    const Gfx* model;
    bool two_layers;
    bool willow_drift;
    const u32* light;  // by colour variant
    const eEC_morph_entry* const* tables;  // by variant (one layer) or outer, inner
    s32 variants;
};
const eEC_morph_entry* const botan2_tables[2] = {eHanabiBotan2_morph_data_out, eHanabiBotan2_morph_data_in};
const eEC_morph_entry* const yanagi_tables[2] = {eHanabiYanagi_morph_data_out, eHanabiYanagi_morph_data_in};
const Shell kShells[4] = {
    {kBotan1, 110, 0.07f, 0x210F, ef_hanabi_b_00_modelT, false, false, botan1_light, eHanabiBotan1_morph_table, 2},
    {kBotan2, 110, 0.08f, 0x2110, ef_hanabi_b_00_modelT, true, false, botan2_light, botan2_tables, 1},
    {kHoshi, 80, 0.025f, 0x2111, ef_hanabi_h_00_modelT, false, false, hoshi_light, eHanabiHoshi_morph_table, 2},
    {kYanagi, 110, 0.06f, 0x2112, ef_hanabi_y_00_modelT, true, true, yanagi_light, yanagi_tables, 1},
};
// Matches on kind, so the order of the rows is free except that row 0 answers for an unknown kind.
const Shell& shell_of(s16 kind) {
    for (const Shell& s : kShells)
        if (s.kind == kind) return s;
    return kShells[0];
}

// The first three are s16 angles that grow every frame and may wrap. The variant picks both the
// light and the colour table, so the two agree.
struct eHanabi_work {
    s16 pulse;
    s16 spin;
    s16 drift;
    u16 variant;
};
struct eHanabiSet_work {
    s16 sequence;
    s16 big_show;
};

// Does nothing when the villager clip or its procedure is not set.
void attention(const xyz_t& at) {
    Npc_clip* npc = static_cast<Npc_clip*>(CLIP(CLIP_NPC));
    if (npc != nullptr && npc->set_attention_request_proc != nullptr) npc->set_attention_request_proc(2, nullptr, &at);
}

// The pool block's centre at its base height plus 20, or the origin.
bool pool_centre(xyz_t* out, f32 lift) {
    *out = {0.0f, 0.0f, 0.0f};
    s32 bx, bz;
    f32 x, z;
    // The second lookup runs only if the first has filled bx and bz. On failure the caller gets
    // false and the origin, which was written beforehand.
    if (!mFI_BlockKind2BkNum(&bx, &bz, kPoolBlock) || !mFI_BkNum2WposXZ(&x, &z, bx, bz)) return false;
    *out = {x + 320.0f, mFI_BkNum2BaseHeight(bx, bz) + lift, z + 320.0f};
    return true;
}

// The flash of a burst: brighter near the player, black at 480 or farther;
// the show's last hour multiplies it.
void flash(const eEC_Effect* e, Game* game, u32 colour, f32 big_factor) {
    u8 c[4];
    eEL_DecideLightPower(c, colour, game, e->position, 2.0f, 0.0f, 480.0f);
    if (e->arg_a != 0)
        for (s32 i = 0; i < 3; i++) c[i] = static_cast<u8>(static_cast<s32>(c[i] * big_factor));
    // Packs the bytes in the same order as rgba, red lowest.
    eEL_RegistEffectLight(c[0] | (c[1] << 8) | (c[2] << 16) | (static_cast<u32>(c[3]) << 24), 20, 50, 1);
}
// The sound is placed 200 above the shell's position, the same height to which the switch raises
// the villagers' gaze.
void boom(const eEC_Effect* e, u16 sound) {
    const xyz_t at = {e->position.x, e->position.y + 200.0f, e->position.z};
    sAdo_OngenTrgStart(sound, &at);
}

}  // namespace

// The result can be ignored because a failed search still writes the origin.
void eHanabiSwitch_SearchLakePos(xyz_t* out) { pool_centre(out, 20.0f); }

// Takes the midpoint between pool and player, then 40 less in z. With the pool at z 1000 and the
// player at 1200 that gives 1060. Without a player or a pool the answer is the origin.
void eHanabiSet_SearchNicePos(xyz_t* out, Game* game) {
    *out = {0.0f, 0.0f, 0.0f};
    Actor* player = eEC_player(game);
    xyz_t pool;
    if (player == nullptr || !pool_centre(&pool, 20.0f)) return;
    out->x = (pool.x + player->world.position.x) * 0.5f;
    out->y = pool.y;
    out->z = (pool.z + player->world.position.z) * 0.5f - 40.0f;
}

namespace {

// ---------------------------------------------------------------- switch

void eHanabiSwitch_init(xyz_t pos, s32 prio, s16, Game* game, u16 item, s16, s16) {
    eEC_make_slot(kSwitch, pos, nullptr, game, nullptr, item, prio, 0, 0);
}
void eHanabiSwitch_ct(eEC_Effect* e, Game*, const void*) {
    // The position given to init is replaced by the pool's. The offset holds a second, moving
    // point for the villagers to look at.
    e->timer = 300;
    eHanabiSwitch_SearchLakePos(&e->position);
    e->offset = e->position;
}
void eHanabiSwitch_mv(eEC_Effect* e, Game* game) {
    eEL_SetContiniousEnv(e, 300, 300);
    // At -9 the switch neither launches a set nor turns any heads, but the call above has already
    // been made.
    if (mEv_CheckTitleDemo() == -9) return;
    const s16 f = static_cast<s16>(300 - e->timer);
    // The set is requested whether or not the camera looks at the pool block, since the set itself
    // swaps in dummies. Frame 40 is also when the gaze point reaches its full height.
    if (f == 40) eEC_request(kSet, e->position, e->prio, 0, game, e->item_name, 0, 0);
    const bool looked_at = mEL_CheckLookAtBlock(e->position) != 0;
    if (f == 0 && looked_at) e->offset = e->position;
    // A set requested at frame 40 lives 200 frames, so the heads are held until about the time it
    // ends.
    if (f < 240 && looked_at) {
        e->offset.y = eEL_CalcAdjust(f, 0, 40, e->position.y, e->position.y + 200.0f);
        attention(e->offset);
    }
}
// For the switch, the set and the dummy, which have nothing to draw.
void none_dw(eEC_Effect*, Game*) {}

// ---------------------------------------------------------------- set

void eHanabiSet_init(xyz_t, s32 prio, s16, Game* game, u16 item, s16, s16) {
    // The position passed in is unused; the place is worked out from the pool and the player.
    xyz_t at;
    eHanabiSet_SearchNicePos(&at, game);
    eEC_make_slot(kSet, at, nullptr, game, nullptr, item, prio, 0, 0);
}
void eHanabiSet_ct(eEC_Effect* e, Game*, const void*) {
    eHanabiSet_work* w = eEC_work<eHanabiSet_work>(e);
    const f32 r = fqrand();
    e->timer = 200;
    const s32 last = mEv_get_end_time(kFireworkEvent);
    const s32 hour = common_data.time.now_sec / 3600;
    // A random 0.357 gives 357, and 357 % 4 is 1, so sequence 1 is chosen, or 5 in the last hour.
    const s16 v = static_cast<s16>(static_cast<s32>(r * 1000.0f) % 4);
    // With whole hours this holds just when hour equals last: for an end time of 21, from 21:00:00
    // to 21:59:59.
    const bool big = last - 1 < hour && hour <= last;
    w->sequence = static_cast<s16>(big ? v + 4 : v);
    w->big_show = big ? 1 : 0;
}
void eHanabiSet_mv(eEC_Effect* e, Game* game) {
    const eHanabiSet_work* w = eEC_work<eHanabiSet_work>(e);
    const s16 f = static_cast<s16>(200 - e->timer);
    // Worked out again on every call, so later shells follow a player who walks on.
    eHanabiSet_SearchNicePos(&e->position, game);
    // Keeps the index inside the table of eight whatever the work area holds.
    const s32 seq = w->sequence < 0 ? 0 : (w->sequence > 7 ? 7 : w->sequence);
    const eHanabiSet_set* set = eHanabiSet_set_table[seq];
    for (s32 i = 0; i < set->count; i++) {
        // An exact match fires each entry once, provided the timer moves one frame per call. A
        // skipped frame would lose its shells.
        if (set->entries[i].frame != f) continue;
        const f32 rx = fqrand();
        const f32 rz = fqrand();
        // Scatters the shell up to 125 units either way in x and z, each with its own random
        // number.
        const xyz_t p = {e->position.x + (rx * 250.0f - 125.0f), e->position.y, e->position.z + (rz * 250.0f - 125.0f)};
        s32 bx = 0, bz = 0;
        // If the shell's point has no block, block 0, 0 is tested in its place.
        if (!mFI_Wpos2BlockNum(&bx, &bz, p)) bx = bz = 0;
        s16 kind = set->entries[i].kind;
        // The camera test uses the set's position, but the block kind is tested at the shell's own
        // scattered point. Either one turns the shell into a dummy.
        if (mEL_CheckLookAtBlock(e->position) == 0 || mFI_CheckBlockKind_OR(bx, bz, 0x4040)) kind = kDummy;
        // The shell receives the last hour mark as arg_a, where flash reads it.
        eEC_request(kind, p, e->prio, 0, game, e->item_name, static_cast<s16>(w->big_show == 1 ? 1 : 0), 0);
    }
}

// ---------------------------------------------------------------- shells

s32 variant_of(const eHanabi_work* w, const Shell& s) { return s.variants == 2 ? (w->variant & 1) : 0; }
void shell_init(s16 kind, xyz_t pos, s32 prio, Game* game, u16 item, s16 a, s16 b) {
    eEC_make_slot(kind, pos, nullptr, game, nullptr, item, prio, a, b);
}
void shell_ct(eEC_Effect* e, const Shell& s) {
    eHanabi_work* w = eEC_work<eHanabi_work>(e);
    e->timer = s.life;
    e->scale = {0.01f, 0.01f, 0.01f};
    w->pulse = w->spin = w->drift = 0;
    e->offset = {0.0f, 0.0f, 0.0f};
    // A random 0.37 gives 3, which is odd, so variant 1. Odd and even are equally likely among 0
    // to 9.
    w->variant = s.variants == 2 ? static_cast<u16>(static_cast<s32>(fqrand() * 10.0f) & 1) : 0;
    pc_log("[PC] fireworks: kind %d at %.0f,%.0f,%.0f\n", (int)s.kind, (double)e->position.x, (double)e->position.y,
           (double)e->position.z);
}
void shell_mv(eEC_Effect* e, Game* game, const Shell& s) {
    eHanabi_work* w = eEC_work<eHanabi_work>(e);
    const s16 f = static_cast<s16>(s.life - e->timer);
    // At 65536 to a full turn, the pulse repeats about every 85 frames, the spin every 256 and the
    // drift every 512.
    w->pulse = static_cast<s16>(w->pulse + 768);
    w->spin = static_cast<s16>(w->spin + 256);
    w->drift = static_cast<s16>(w->drift + 128);
    if (s.willow_drift) {
        // The willow moves on a circle of radius 2. The other bursts sway along a diagonal, since
        // their z is the negative of their x.
        e->offset.x = 2.0f * sin_s(w->drift);
        e->offset.z = 2.0f * cos_s(static_cast<s16>(-w->drift));
    } else {
        e->offset.x = 2.0f * sin_s(w->spin);
        e->offset.z = 2.0f * sin_s(static_cast<s16>(-w->spin));
    }
    // The draw sizes the shell from scale.x alone, so the willow, whose y and z stay at 0.01, is
    // still scaled evenly.
    add_calc2(&e->scale.x, s.scale_target, 0.10557282f, 5.0f);
    if (!s.willow_drift) e->scale.y = e->scale.z = e->scale.x;
    if (f == 10) flash(e, game, s.light[variant_of(w, s)], 1.3333334f);
    // The sound follows the flash by 62 frames. Age 72 still falls within the star's life of 80.
    if (f == 72) boom(e, s.sound);
}
// Blends the nine rows for this age into bytes and draws the model with them. Row 8 counts only
// for shells with two layers; the others use a full environment alpha.
void layer(Game* game, const eEC_morph_entry* table, s16 f, bool two_layers, const Gfx* model) {
    u8 c[9];
    eEC_MorphCombine(c, table, f);
    if (!eEC_load(game)) return;
    eEC_prim(game, c[4], c[0], c[1], c[2], c[3]);
    eEC_env(game, c[5], c[6], c[7], two_layers ? c[8] : 255);
    eEC_dl(game, model);
}
void shell_dw(eEC_Effect* e, Game* game, const Shell& s) {
    const eHanabi_work* w = eEC_work<eHanabi_work>(e);
    const s16 f = static_cast<s16>(s.life - e->timer);
    // Adds a slow growth of 0.01 over the whole life, so the burst keeps swelling after its scale
    // has settled near the target.
    const f32 size = eEL_CalcAdjust(f, 0, static_cast<s16>(s.life - 1), 0.0f, 0.01f) + e->scale.x;
    const f32 d = eEC_reg_scale();
    _texture_z_light_fog_prim_xlu(game->graph);
    Matrix_translate(e->position.x + e->offset.x, e->position.y + e->offset.y, e->position.z + e->offset.z, 0);
    Matrix_RotateX(-16384, 1);
    // Turning back by the spin, stretching x and turning forward again moves the axis of the
    // stretch around without rotating the shell itself. The factor swings between 0.93 and 1.07
    // and is 1 when the pulse is 0.
    Matrix_RotateZ(static_cast<s16>(-w->spin), 1);
    Matrix_scale((sin_s(w->pulse) + 1.0f) * 0.5f * 0.14000005f + 0.93f, 1.0f, 1.0f, 1);
    Matrix_RotateZ(w->spin, 1);
    if (!s.two_layers) {
        Matrix_scale(size * d, size * d, size * d, 1);
        layer(game, s.tables[variant_of(w, s)], f, false, s.model);
        return;
    }
    // Saves the matrix with the pulse but without a size, so that the inner layer is not scaled on
    // top of the outer one.
    Matrix_push();
    Matrix_scale(size * d, size * d, size * d, 1);
    layer(game, s.tables[0], f, true, s.model);
    Matrix_pull();
    Matrix_scale(size * 0.6f, size * 0.6f, size * 0.6f, 1);
    gfx_buf_append(eEC_xlu(game), 0xE7000000u, 0);
    layer(game, s.tables[1], f, true, s.model);
}

// The profile takes plain functions with no room for a Shell argument, so these four templates fix
// the kind at compile time and look up its row on each call.
template <s16 Kind>
void sh_init(xyz_t pos, s32 prio, s16, Game* game, u16 item, s16 a, s16 b) {
    shell_init(Kind, pos, prio, game, item, a, b);
}
template <s16 Kind>
void sh_ct(eEC_Effect* e, Game*, const void*) {
    shell_ct(e, shell_of(Kind));
}
template <s16 Kind>
void sh_mv(eEC_Effect* e, Game* game) {
    shell_mv(e, game, shell_of(Kind));
}
template <s16 Kind>
void sh_dw(eEC_Effect* e, Game* game) {
    shell_dw(e, game, shell_of(Kind));
}

// ---------------------------------------------------------------- dummy

void eHanabiDummy_init(xyz_t pos, s32 prio, s16, Game* game, u16 item, s16 a, s16 b) {
    shell_init(kDummy, pos, prio, game, item, a, b);
}
void eHanabiDummy_ct(eEC_Effect* e, Game*, const void*) {
    // A life of 80 leaves room for the boom at age 72. The variant is 0 to 5: a random 0.9 gives
    // 5.4, cut to 5.
    e->timer = 80;
    *eEC_work<s16>(e) = static_cast<s16>(static_cast<s32>(fqrand() * 6.0f));
}
void eHanabiDummy_mv(eEC_Effect* e, Game* game) {
    const s16 variant = *eEC_work<s16>(e);
    const s16 f = static_cast<s16>(80 - e->timer);
    // The factor of 2 makes up for the dimmer table in the last hour: 50 x 2 equals a real shell's
    // 75 x 1.3333334, both 100 before distance dims them.
    if (f == 10) flash(e, game, dummy_light[variant >= 0 && variant < 6 ? variant : 0], 2.0f);
    if (f == 72) {
        // Variants 0 and 1 keep this sound, the one botan1 uses. The others take the sound of the
        // burst whose colour they borrow.
        u16 sound = 0x210F;
        if (variant == 2) sound = 0x2110;
        else if (variant == 3 || variant == 4) sound = 0x2111;
        else if (variant == 5) sound = 0x2112;
        boom(e, sound);
    }
}

}  // namespace

EF_PROFILE(hanabi_switch, eHanabiSwitch_init, eHanabiSwitch_ct, eHanabiSwitch_mv, none_dw, 65535, 255, eEC_NEVER_DIES);
EF_PROFILE(hanabi_set, eHanabiSet_init, eHanabiSet_ct, eHanabiSet_mv, none_dw, 65534, 255, eEC_NEVER_DIES);
// The four functions of a burst must name the same kind, since ct sets the timer from that row's
// life and the other two compute the age from it.
EF_PROFILE(hanabi_botan1, sh_init<kBotan1>, sh_ct<kBotan1>, sh_mv<kBotan1>, sh_dw<kBotan1>, 65534, 255, eEC_NEVER_DIES);
EF_PROFILE(hanabi_botan2, sh_init<kBotan2>, sh_ct<kBotan2>, sh_mv<kBotan2>, sh_dw<kBotan2>, 65534, 255, eEC_NEVER_DIES);
EF_PROFILE(hanabi_hoshi, sh_init<kHoshi>, sh_ct<kHoshi>, sh_mv<kHoshi>, sh_dw<kHoshi>, 65534, 255, eEC_NEVER_DIES);
EF_PROFILE(hanabi_yanagi, sh_init<kYanagi>, sh_ct<kYanagi>, sh_mv<kYanagi>, sh_dw<kYanagi>, 65534, 255, eEC_NEVER_DIES);
EF_PROFILE(hanabi_dummy, eHanabiDummy_init, eHanabiDummy_ct, eHanabiDummy_mv, none_dw, 65534, 255, eEC_NEVER_DIES);
