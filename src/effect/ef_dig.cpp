// The shovel's effects: the stroke's dispatcher, the lump of earth lifted out
// of a hole or pushed into one, the flying clods, and the glow over a spot.
#include "ef_kind_common.h"
#include "services/m_lib.h"

#include "graphics/evw_anime.h"
#include "frame/game_neighbours.h"
#include "frame/m_kankyo.h"

// Spreads one dig stroke over many small effects and runs the kinds behind it. An init shifts the
// requested position and takes a pool slot through eEC_make_slot; the kind's ct fills that slot,
// mv advances it once a frame and dw draws it. eDS_init picks further requests by arg_b and then
// arg_a, and its own slot has nothing to show. eDH_ct can ask for more effects in turn. Angles are
// s16 with 65536 units to a turn, so sums are cast back and wrap.
EF_MODEL(ef_anahori01_00_model);
EF_MODEL(ef_anahori01_01_model);
EF_MODEL(ef_anahori01_02_model);
EF_TEXTURE(ef_anahori02_01_tex, 512);
EF_TEXTURE(ef_anahori02_02_tex, 512);
EF_TEXTURE(ef_anahori02_03_tex, 512);
EF_TEXTURE(ef_anahori02_04_tex, 512);
EF_MODEL(ef_anahori02_00_modelT);
EF_TEXTURE(ef_anahori03_01_tex, 512);
EF_TEXTURE(ef_anahori03_02_tex, 512);
EF_TEXTURE(ef_anahori03_03_tex, 512);
EF_TEXTURE(ef_anahori03_04_tex, 512);
EF_MODEL(ef_anahori03_00_modelT);
EF_TEXTURE(ef_mogura01_01_tex, 512);
EF_TEXTURE(ef_mogura01_02_tex, 512);
EF_TEXTURE(ef_mogura01_03_tex, 512);
EF_TEXTURE(ef_mogura01_04_tex, 512);
EF_MODEL(ef_mogura01_00_modelT);
EF_MODEL(ef_anahikari01_01_modelT);
EF_MODEL(ef_anahikari01_02_modelT);
alignas(16) Evw_Anime ef_anahikari01_01_evw_anime[4] = {};
PC_DATA_OBJECT(ef_anahikari01_01_evw_anime);
alignas(16) Evw_Anime ef_anahikari01_02_evw_anime[4] = {};
PC_DATA_OBJECT(ef_anahikari01_02_evw_anime);

namespace {

// Rows of the lump: fill flag, heading added to the requester's angle,
// target tilt, life.
const s16 init_data[6][4] = {{0, -32768, 32585, 36}, {0, 10922, 32585, 36}, {0, -10922, 32585, 36},
                             {1, -16384, 32585, 58}, {1, -16384, 32585, 46}, {1, -16384, 27306, 34}};
// Start offsets for rows 3 to 5 of init_data, the ones with the fill flag, so the index is row -
// 3. They are written for heading 0 and eDH_ct turns them by the lump's heading. In the rows
// above, 10922 is 60 degrees, 16384 a quarter turn and 32585 just under 179 degrees.
const xyz_t fill_hole_pos_tbl[3] = {{0, 0, -21}, {11, 0, -14}, {-3, 0, -8}};
const u8* const eDig_Mud_tex_tbl[4] = {ef_anahori02_01_tex, ef_anahori02_02_tex, ef_anahori02_03_tex,
                                       ef_anahori02_04_tex};
const u8* const eDig_Mud_Sand_tex_tbl[4] = {ef_anahori03_01_tex, ef_anahori03_02_tex, ef_anahori03_03_tex,
                                            ef_anahori03_04_tex};
// The order is 02, 03, 01, 04, unlike the two tables above. eDM_dw indexes all three with the same
// frame number, so sorting the names would change the animation.
const u8* const eDig_Mud_Mogura_tex_tbl[4] = {ef_mogura01_02_tex, ef_mogura01_03_tex, ef_mogura01_01_tex,
                                              ef_mogura01_04_tex};
const Gfx* const ef_anahikari_model_tbl[2] = {ef_anahikari01_01_modelT, ef_anahikari01_02_modelT};
const Evw_Anime* const ef_anahikari_anime_tbl[2] = {ef_anahikari01_01_evw_anime, ef_anahikari01_02_evw_anime};

void none_mv(eEC_Effect*, Game*) {}
void none_dw(eEC_Effect*, Game*) {}
// Replaces the 10 frames eEC_MakeEffect gave the slot. On the next move pass the timer goes from 0
// to -1, which is below 1, so the slot is freed there.
void gone_ct(eEC_Effect* e, Game*, const void*) { e->timer = 0; }
// Reads ct_arg as one s16, so an init whose ct calls this must pass the address of an angle. A
// local will do, since the ct runs before eEC_make_slot returns.
s16 angle_of(const void* ct_arg) { return ct_arg != nullptr ? *static_cast<const s16*>(ct_arg) : 0; }

// Halfway between the dig point and the point 30 ahead of the player; the
// dig point itself without a player.
xyz_t halfway(const xyz_t& pos, s16 angle, Game* game) {
    Actor* player = eEC_player(game);
    if (player == nullptr) return pos;
    const xyz_t& pp = player->world.position;
    return {(pos.x + pp.x + 30.0f * sin_s(angle)) / 2.0f, pos.y, (pos.z + pp.z + 30.0f * cos_s(angle)) / 2.0f};
}

// ---------------------------------------------------------------- the stroke

void eDS_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16 arg_a, s16 arg_b) {
    xyz_t p = halfway(pos, angle, game);
    auto make = [&](s32 kind, const xyz_t& at, s16 a, s16 aa, s16 b) {
        eEC_request(kind, at, prio, a, game, item, aa, b);
    };
    if (eEC_clip() != nullptr) {
        if (arg_b == 1) {
            bool stars = true;
            if (arg_a == 9) {
                Actor* player = eEC_player(game);
                const xyz_t at = player != nullptr ? player->world.position : pos;
                for (s32 i = 0; i < 5; i++) make(51, at, angle, arg_a, 1);
                if (eEC_winter())
                    for (s32 i = 0; i < 5; i++) make(52, at, angle, arg_a, 0);
                stars = false;
            } else if ((arg_a >= 0 && arg_a <= 2) || (arg_a >= 4 && arg_a <= 6)) {
                // For these values the stars need the point to lie at least 10 below the ground
                // height. With ground at 40, a p.y of 30 tests 40 > 40, which is false, and the
                // stars appear; a p.y of 35 gives none.
                stars = !(p.y + 10.0f > eEC_ground_y(p));
            }
            if (stars) {
                p.y += 11.0f;
                make(75, p, static_cast<s16>(angle + 4096), arg_a, 0);
                make(75, p, static_cast<s16>(angle + 4096), arg_a, 1);
            }
        } else if (arg_b == 0) {
            p.y += 10.0f;
            for (s16 b = 0; b <= 5; b++) make(84, p, angle, arg_a, b);
        } else if (arg_b == 3) {
            p.y += 10.0f;
            for (s16 b = 3; b <= 5; b++) make(84, p, angle, arg_a, b);
        } else {
            p.y += 5.0f;
            // The order of the tests settles overlaps. Winter counts just for arg_a 0 to 2, so 11
            // and 22 keep their own effects then, and 22 comes before the weather so that weather
            // 1 does not replace its spray.
            if (eEC_winter() && arg_a >= 0 && arg_a <= 2) {
                for (s16 b = 12290; b <= 12293; b++) make(60, p, angle, arg_a, b);
            } else if (arg_a == 22) {
                for (s32 i = -1; i <= 1; i++) {
                    const s16 b = static_cast<s16>(angle + 8192 * i);
                    make(76, {p.x + 15.0f * sin_s(b), p.y, p.z + 15.0f * cos_s(b)}, b, 3, 0);
                }
            } else if (mEnv_NowWeather() == 1 || arg_a == 11) {
                for (s16 b = 12290; b <= 12293; b++) make(59, p, angle, arg_a, b);
                if (arg_a == 11) make(58, p, angle, 1, 0);
            } else {
                // 8192 is 45 degrees, so the puffs fan out at -45, 0 and 45. Their arg_b of 0, 1
                // and 2 becomes a timer of 34, 32 and 30 in eTDT_ct, so they start moving 4, 2 and
                // 0 frames late.
                for (s32 i = -1; i <= 1; i++) make(56, p, static_cast<s16>(angle + 8192 * i), arg_a, static_cast<s16>(i + 1));
            }
        }
    }
    eEC_make_slot(83, p, nullptr, game, nullptr, item, prio, arg_a, arg_b);
}

// ---------------------------------------------------------------- the lump

struct eDH_work {
    s16 heading;
    s16 tilt;
    s16 life;
    s16 target;
    // Copied from the row: 1 makes the lump come to rest, shrink and stay opaque, 0 lets it fall
    // on and fade out.
    s16 fill;
};

void eDH_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16 arg_a, s16 arg_b) {
    // The row comes from the requester, perhaps a peer: an unknown one makes nothing.
    if (arg_b < 0 || arg_b > 5) return;
    const xyz_t p = halfway(pos, angle, game);
    eEC_make_slot(82, p, nullptr, game, &angle, item, prio, arg_a, arg_b);
}
void eDH_ct(eEC_Effect* e, Game* game, const void* ct_arg) {
    const s16 angle = angle_of(ct_arg);
    const s32 row = (e->arg_b >= 0 && e->arg_b <= 5) ? e->arg_b : 0;
    // The pool does not clear a slot's work between effects, so all five fields are set here.
    eDH_work* w = eEC_work<eDH_work>(e);
    w->heading = static_cast<s16>(angle + init_data[row][1]);
    w->fill = init_data[row][0];
    w->target = init_data[row][2];
    w->life = init_data[row][3];
    w->tilt = 0;
    e->scale = {0.0f, 0.0f, 0.0f};
    if (row >= 3) {
        xyz_t v = fill_hole_pos_tbl[row - 3];
        // Takes radians, hence the factor. The clip is not tested for null because this ct was
        // itself reached through it.
        eEC_clip()->vector_rotate_y_proc(&v, w->heading * (2.0f * 3.14159265f / 65536.0f));
        e->position.x += v.x;
        e->position.y += 10.0f;
        e->position.z += v.z;
        eEC_request(84, e->position, e->prio, w->heading, game, e->item_name, e->arg_a, 6);
    } else {
        e->position.x += 5.0f * sin_s(w->heading);
        e->position.y += 10.0f;
        e->position.z += 5.0f * cos_s(w->heading);
    }
    if (e->arg_a == 11) {
        s16 a = angle;
        const f32 spread = row <= 2 ? 90.0f : 150.0f;
        const s16 b = row <= 2 ? static_cast<s16>(16384 + 2 * row) : 16394;
        for (s32 i = 0; i < 2; i++) {
            const f32 x = e->position.x + 10.0f * fqrand2();
            const f32 z = e->position.z + 10.0f * fqrand2();
            a = static_cast<s16>(a + eEC_deg(fqrand2() * spread));
            eEC_request(59, {x, 21.0f, z}, e->prio, a, game, e->item_name, e->arg_a, b);
        }
    }
    e->timer = w->life;
}
// Works from the frames gone by, life - t. Six frames of growth bring the scale to 6 x
// 0.0010833334 = 0.0065; a fill lump then tilts at once, while the other kind waits two frames
// more. In its last five frames, t from 5 to 1, a fill lump shrinks and ends one step above zero.
void eDH_mv(eEC_Effect* e, Game*) {
    eDH_work* w = eEC_work<eDH_work>(e);
    const s16 t = e->timer;
    const f32 step = 0.0010833334f;
    if (t > w->life - 6) {
        e->scale = {e->scale.x + step, e->scale.y + step, e->scale.z + step};
    } else if (t <= 5 && w->fill) {
        e->scale = {e->scale.x - step, e->scale.y - step, e->scale.z - step};
    } else if (w->fill || t <= w->life - 8) {
        add_calc_short_angle2(&w->tilt, w->target, 0.10557282f, 1820, 91);
    }
    // The launch, eight frames in. Velocity and acceleration are zero until then, so the additions
    // below leave the lump in place. The acceleration counts in the same frame, which makes the
    // first rise 0.9.
    if (t == w->life - 8) {
        const f32 s = e->arg_b <= 2 ? 0.15f : 0.75f;
        e->velocity = {s * sin_s(w->heading), 1.0f, s * cos_s(w->heading)};
        e->acceleration = {0.0f, -0.1f, 0.0f};
    }
    // A fill lump moves from t = life - 8 to life - 29, which is 22 frames: 16.5 units along the
    // heading and 22 - 0.1 x 253 = -3.3 in height, where it rests. The other lumps fall until
    // their timer ends.
    if (!(w->fill && t <= w->life - 30)) {
        xyz_t_add(&e->velocity, &e->acceleration, &e->velocity);
        xyz_t_add(&e->position, &e->velocity, &e->position);
    }
}
void eDH_dw(eEC_Effect* e, Game* game) {
    const eDH_work* w = eEC_work<eDH_work>(e);
    _texture_z_light_fog_prim_xlu(game->graph);
    Matrix_translate(e->position.x, e->position.y, e->position.z, 0);
    Matrix_RotateY(w->heading, 1);
    Matrix_RotateX(w->tilt, 1);
    Matrix_scale(e->scale.x, e->scale.y, e->scale.z, 1);
    if (!eEC_load(game)) return;
    const u8 alpha = w->fill ? 255 : eEC_adjust_u8(e->timer, 0, 10, 0.0f, 255.0f);
    eEC_prim(game, 255, 255, 255, 255, alpha);
    const s16 t = e->arg_a;
    const Gfx* list = ef_anahori01_01_model;
    if (t == 22 || t == 11) list = ef_anahori01_02_model;
    else if (t >= 0 && t <= 2 && !w->fill) list = ef_anahori01_00_model;
    eEC_dl(game, list);
}

// ---------------------------------------------------------------- a clod

struct eDM_work {
    s16 life;
    s16 mole;
    s16 small;
};

void eDM_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16 arg_a, s16 arg_b) {
    eEC_make_slot(84, pos, nullptr, game, &angle, item, prio, arg_a, arg_b);
}
void eDM_ct(eEC_Effect* e, Game*, const void* ct_arg) {
    s16 a = angle_of(ct_arg);
    eDM_work* w = eEC_work<eDM_work>(e);
    const s16 elevation = eEC_deg(20.0f * fqrand2() - 60.0f);
    const f32 s = 2.25f * fqrand2() - 3.5f;
    // arg_b packs two flags above the clod's number: 0x8000 picks the mole textures and 0x4000
    // half size. As u16 the top bit is a plain bit and not the sign. For example, 0xC008 gives
    // mole 1, small 1 and number 8.
    u16 b = static_cast<u16>(e->arg_b);
    w->mole = (b & 0x8000) ? 1 : 0;
    b &= 0x7FFF;
    if (b & 0x4000) {
        w->small = 1;
        e->scale = {0.005f, 0.005f, 0.005f};
        b &= 0xBFFF;
    } else {
        w->small = 0;
        e->scale = {0.01f, 0.01f, 0.01f};
    }
    e->arg_b = static_cast<s16>(b);
    w->life = (b == 0 || b == 3) ? 32 : ((b == 1 || b == 4) ? 30 : 28);
    e->timer = w->life;
    if (b <= 2) {
        a = static_cast<s16>(a + eEC_deg(20.0f * fqrand2() + 30.0f));
        const f32 ce = cos_s(elevation);
        // With fqrand2 at 0, s is -3.5 and the elevation -60 degrees: the two minus signs give
        // 3.03 upward, and the level part is -1.75 along a, so the clod rises and flies backwards.
        e->velocity = {s * ce * sin_s(a), s * sin_s(elevation), s * ce * cos_s(a)};
    } else if (b <= 5) {
        // Numbers 3, 4 and 5 give 360, 480 and 600 degrees, which wrap to 0, 120 and 240, so the
        // three clods part evenly.
        a = static_cast<s16>(a + static_cast<s32>(b * 120 * eEC_DEG2SHORT));
        e->velocity = {0.4f * sin_s(a), 1.75f + fqrand(), 0.4f * cos_s(a)};
    } else if (b == 8) {
        e->velocity = {0.0f, 2.0f + fqrand(), 0.0f};
    } else {
        const f32 sa = sin_s(a), ca = cos_s(a);
        e->velocity = {sa, 2.0f + fqrand(), ca};
    }
    e->acceleration = {0.0f, -0.175f, 0.0f};
}
void eDM_mv(eEC_Effect* e, Game*) {
    xyz_t_add(&e->velocity, &e->acceleration, &e->velocity);
    xyz_t_add(&e->position, &e->velocity, &e->position);
    // Swells by up to a fifth towards the end. The range starts at 18, where the value equals the
    // size from eDM_ct, so there is no jump when this sets in at 17.
    if (e->timer <= 17) {
        const bool small = eEC_work<eDM_work>(e)->small != 0;
        const f32 s = eEC_adjust(e->timer, 0, 18, small ? 0.006f : 0.012f, small ? 0.005f : 0.01f);
        e->scale = {s, s, s};
    }
}
void eDM_dw(eEC_Effect* e, Game* game) {
    const s16 t = e->timer;
    const s32 frame = t > 18 ? 0 : (t > 14 ? 1 : (t > 10 ? 2 : 3));
    if (!eEC_sprite_matrix(game, e)) return;
    if (eEC_work<eDM_work>(e)->mole) {
        eEC_seg8(game, eDig_Mud_Mogura_tex_tbl[frame]);
        eEC_dl(game, ef_mogura01_00_modelT);
    } else if (e->arg_a == 22 || e->arg_a == 11) {
        eEC_seg8(game, eDig_Mud_Sand_tex_tbl[frame]);
        eEC_dl(game, ef_anahori03_00_modelT);
    } else {
        eEC_seg8(game, eDig_Mud_tex_tbl[frame]);
        eEC_dl(game, ef_anahori02_00_modelT);
    }
}

// ---------------------------------------------------------------- the glow

void eAH_init(xyz_t pos, s32 prio, s16, Game* game, u16 item, s16 arg_a, s16 arg_b) {
    pos.z += 4.0f;
    eEC_make_slot(50, pos, nullptr, game, nullptr, item, prio, arg_a, arg_b);
}
void eAH_ct(eEC_Effect* e, Game*, const void*) {
    e->timer = 60;
    const f32 s = e->arg_a != 0 ? 0.037f : 0.03f;
    e->scale = {s, s, s};
}
void eAH_mv(eEC_Effect* e, Game*) { eEC_clip()->set_continious_env_proc(e, 60, 120); }
void eAH_dw(eEC_Effect* e, Game* game) {
    if (mEv_CheckTitleDemo() == -9) return;
    // 200 is the steady alpha between the fades. While the state is RUN the timer falls from 60 to
    // 0 and alpha climbs from 0 to 200; in FINISH the same count takes it back to 0.
    u8 alpha = 200;
    if (e->state == eEC_STATE_RUN) alpha = eEC_adjust_u8(e->timer, 0, 60, 200.0f, 0.0f);
    else if (e->state == eEC_STATE_FINISH) alpha = eEC_adjust_u8(e->timer, 0, 60, 0.0f, 200.0f);
    // The row of the glow's model and animation is arg_a; a requester's
    // arg_a beyond the tables names no glow and draws nothing.
    if (e->arg_a < 0 || e->arg_a >= (s32)(sizeof ef_anahikari_model_tbl / sizeof ef_anahikari_model_tbl[0])) return;
    const s32 kind = e->arg_a;
    _texture_z_light_fog_prim_xlu(game->graph);
    Matrix_translate(e->position.x, e->position.y, e->position.z, 0);
    Matrix_scale(e->scale.x, e->scale.y, e->scale.z, 1);
    if (!eEC_load(game)) return;
    Evw_Anime_Set(eEC_play(game), ef_anahikari_anime_tbl[kind]);
    eEC_prim(game, 255, 255, 255, 255, alpha);
    eEC_dl(game, ef_anahikari_model_tbl[kind]);
}

}  // namespace

EF_PROFILE(dig_scoop, eDS_init, gone_ct, none_mv, none_dw, 65534, 255, 800.0f);
EF_PROFILE(dig_hole, eDH_init, eDH_ct, eDH_mv, eDH_dw, 65534, 255, 800.0f);
EF_PROFILE(dig_mud, eDM_init, eDM_ct, eDM_mv, eDM_dw, 65534, 255, 800.0f);
// 60 is the time a kill leaves the glow, the same span eAH_dw fades out over. eEC_NEVER_DIES
// exempts it from the distance check that the three kinds above have at 800.
EF_PROFILE(anahikari, eAH_init, eAH_ct, eAH_mv, eAH_dw, 60, 255, eEC_NEVER_DIES);
