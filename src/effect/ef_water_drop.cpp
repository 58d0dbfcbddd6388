// Lumps of snow and drops of water thrown up that fall and splat, and the
// break-up of a snowman.
#include "ef_kind_common.h"
#include "services/m_lib.h"

// Two kinds of falling drop share a constructor, mover and drawer; a third kind draws a snowman
// going to pieces and requests snow drops around it. A drop's arg_b packs a speed row and an angle
// entry, which drop_ct turns into a launch velocity. drop_mv then flies the drop until it meets
// the floor and counts through the splat pictures that drop_dw shows. A drop's offset holds
// heights, not a place: y is the current floor, x the height before the last move and z the floor
// before it.
EF_TEXTURE(ef_koke_yuki01_0_inta_ia8, 512);
EF_TEXTURE(ef_koke_yuki01_1_inta_ia8, 512);
EF_TEXTURE(ef_koke_yuki01_2_inta_ia8, 512);
EF_TEXTURE(ef_koke_yuki01_3_inta_ia8, 512);
EF_MODEL(ef_koke_yuki01_00_modelT);
EF_TEXTURE(ef_koke_suiteki01_0_int_i4, 256);
EF_TEXTURE(ef_koke_suiteki01_1_int_i4, 256);
EF_TEXTURE(ef_koke_suiteki01_2_int_i4, 256);
EF_TEXTURE(ef_koke_suiteki01_3_int_i4, 256);
EF_MODEL(ef_koke_suiteki01_00_modelT);
EF_MODEL(ef_daruma01_00_model);
EF_MODEL(ef_daruma01_01_model);
EF_MODEL(ef_daruma01_02_model);

namespace {

// Per row: random part of the vertical speed, base vertical speed, forward
// speed, sideways speed.
const f32 ykd_spd_data[5][4] = {
    {1.5f, 1.25f, 1.0f, 1.75f}, {2.0f, 1.35f, 1.0f, 1.6f}, {2.0f, 1.35f, 1.0f, 2.0f},
    {1.5f, 1.85f, 1.5f, 0.0f},  {2.0f, 2.5f, 1.0f, 0.0f},
};
const f32 mzt_spd_data[6][4] = {
    {2.0f, 1.5f, 1.5f, 2.0f}, {1.75f, 2.0f, 1.5f, 1.75f}, {1.75f, 2.0f, 1.5f, 2.25f},
    {1.25f, 1.35f, 2.5f, 0.0f}, {1.5f, 3.0f, 1.0f, 0.0f}, {2.0f, 3.0f, 1.0f, 0.0f},
};
// Angles are in units of 65536 to a full turn: 16384 is a quarter, 21845 a third, 5461 thirty
// degrees. in_tables repeats the sizes of these tables as plain numbers, so a change of length
// must be made there too.
const s16 yukidama_vec_angle[10] = {0, 1820, 12014, 5461, 32767, 32767, 21845, 16384, 32767, 32767};
const s16 mizutama_vec_angle[11] = {0, 1820, 12014, 5461, -6371, -9830, 21845, 16384, -14563, -22937, -16384};
const u8* const yukidama_tex_tbl[4] = {ef_koke_yuki01_0_inta_ia8, ef_koke_yuki01_1_inta_ia8,
                                       ef_koke_yuki01_2_inta_ia8, ef_koke_yuki01_3_inta_ia8};
const u8* const mizutama_tex_tbl[4] = {ef_koke_suiteki01_0_int_i4, ef_koke_suiteki01_1_int_i4,
                                       ef_koke_suiteki01_2_int_i4, ef_koke_suiteki01_3_int_i4};
const Gfx* const ef_yukidaruma_model_tbl[3] = {ef_daruma01_00_model, ef_daruma01_01_model, ef_daruma01_02_model};

// count is 0 in flight and runs from 1 to 6 after landing; toggle makes each count last two calls
// of drop_mv.
struct eDrop_work {
    s16 count;
    s16 toggle;
    s16 row;
    s16 entry;
};

bool snow(const eEC_Effect* e) { return e->name == 60; }
// The cast to u16 keeps a negative arg_b from being sign-extended by the shift. 16387, for
// example, is 0x4003: row 4, entry 3.
bool in_tables(bool is_snow, s16 arg_b) {
    const u32 row = static_cast<u16>(arg_b) >> 12;
    const u32 entry = static_cast<u16>(arg_b) & 4095;
    return is_snow ? (row <= 4 && entry <= 9) : (row <= 5 && entry <= 10);
}

void drop_init(s16 kind, xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16 arg_a, s16 arg_b) {
    // Row and entry may come from a peer: outside the tables nothing is made.
    if (!in_tables(kind == 60, arg_b)) return;
    eEC_make_slot(kind, pos, nullptr, game, &angle, item, prio, arg_a, arg_b);
}
void eYD_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16 arg_a, s16 arg_b) {
    drop_init(60, pos, prio, angle, game, item, arg_a, arg_b);
}
void eMZ_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16 arg_a, s16 arg_b) {
    drop_init(59, pos, prio, angle, game, item, arg_a, arg_b);
}

void drop_ct(eEC_Effect* e, Game*, const void* ct_arg) {
    const s16 a = ct_arg != nullptr ? *static_cast<const s16*>(ct_arg) : 0;
    const bool is_snow = snow(e);
    eDrop_work* w = eEC_work<eDrop_work>(e);
    e->timer = 50;
    // The value is checked again because row and entry index the tables below directly; one that
    // does not fit falls back to row 0, entry 0.
    const s16 b = in_tables(is_snow, e->arg_b) ? e->arg_b : 0;
    w->row = static_cast<s16>(static_cast<u16>(b) >> 12);
    w->entry = static_cast<s16>(b & 4095);
    w->count = 0;
    w->toggle = 1;
    const f32* row;
    s16 turn;
    if (is_snow) {
        const f32 s = w->row == 0 ? 0.007f : 0.006f;
        e->scale = {s, s, s};
        e->acceleration = {0.0f, -0.3f, 0.0f};
        row = ykd_spd_data[w->row];
        turn = yukidama_vec_angle[w->entry];
    } else {
        e->scale = {0.008f, 0.008f, 0.008f};
        e->acceleration = {0.0f, -0.375f, 0.0f};
        row = mzt_spd_data[w->row];
        turn = mizutama_vec_angle[w->entry];
    }
    e->velocity = {0.0f, row[1] + fqrand() * row[0], row[2]};
    // The cast to s16 wraps the sum within one turn: 20000 + 16384 becomes -29152, which is the
    // same direction.
    eEC_clip()->vector_rotate_y_proc(&e->velocity, static_cast<s16>(a + turn) * (2.0f * 3.14159265f / 65536.0f));
    // This push follows the caller's angle alone, without the table's turn, so it has to come
    // after the rotation.
    e->velocity.x += row[3] * sin_s(a);
    e->velocity.z += row[3] * cos_s(a);
    e->position.x += 6.0f * fqrand2();
    e->position.z += 6.0f * fqrand2();
    // The first drop_mv copies this into offset.z as the previous floor, so it must be taken after
    // the random shift of the position.
    e->offset.y = eEC_ground_y(e->position) + 3.0f;
}

void drop_mv(eEC_Effect* e, Game* game) {
    eDrop_work* w = eEC_work<eDrop_work>(e);
    // Physics runs only before landing. Afterwards position and heights stay frozen, so the
    // landing test below keeps passing and the splat can play on.
    if (w->count == 0) {
        e->offset.z = e->offset.y;
        e->offset.y = eEC_ground_y(e->position) + 3.0f;
        e->offset.x = e->position.y;
        xyz_t_add(&e->velocity, &e->acceleration, &e->velocity);
        xyz_t_add(&e->position, &e->velocity, &e->position);
    }
    const f32 floor = e->offset.y, prev_height = e->offset.x, prev_floor = e->offset.z;
    // Either the drop crossed the floor from above during this move, or the floor rose past a drop
    // that had been on or above the old one.
    const bool landed = (floor >= e->position.y && prev_height > floor) || (floor > prev_height && prev_height >= prev_floor);
    if (!landed) return;
    // A drop that crossed from above has sunk by less than its last step, so it is set on the
    // floor. One overtaken by a rising floor lies deeper than that step and stays where it is,
    // with no splash.
    if (e->position.y - floor > e->velocity.y) {
        if (w->count == 0 && eEC_water_attr(eEC_attr(e->position))) {
            const xyz_t at = {e->position.x, mCoBG_GetWaterHeight(e->position), e->position.z + 14.0f};
            eEC_request(69, at, e->prio, 0, game, e->item_name, 2, 0);
        }
        e->position.y = floor;
    }
    // Counts 1 to 6 take two calls each, so the thirteenth call after touching down ends the
    // effect.
    if (w->toggle == 1 && w->count > 5) {
        e->timer = 0;
    } else if (w->toggle == 1) {
        w->count++;
        w->toggle = 0;
    } else {
        w->toggle = 1;
    }
}

void drop_dw(eEC_Effect* e, Game* game) {
    const eDrop_work* w = eEC_work<eDrop_work>(e);
    // Counts 0-1, 2-3, 4-5 and 6 give pictures 0, 1, 2 and 3.
    s32 frame = w->count >> 1;
    frame = frame < 0 ? 0 : (frame > 3 ? 3 : frame);
    const bool is_snow = snow(e);
    const f32 s = is_snow ? eEC_adjust(e->timer, 10, 30, 0.0035f, 0.007f) : eEC_adjust(e->timer, 0, 40, 0.004f, 0.008f);
    // This replaces the scale from drop_ct on each draw, before the matrix is built from the
    // effect.
    e->scale = {s, s, s};
    if (!eEC_sprite_matrix(game, e)) return;
    eEC_seg8(game, is_snow ? yukidama_tex_tbl[frame] : mizutama_tex_tbl[frame]);
    eEC_dl(game, is_snow ? static_cast<const Gfx*>(ef_koke_yuki01_00_modelT) : ef_koke_suiteki01_00_modelT);
}

// ---------------------------------------------------------------- snowman

void eYDR_init(xyz_t pos, s32 prio, s16, Game* game, u16 item, s16 arg_a, s16 arg_b) {
    // The number of lumps must stay within the ten snow angles, because k is used as the entry.
    const s32 n = arg_a <= 66 ? 3 : 8;
    for (s32 k = n - 1; k >= 0; k--) {
        const f32 x = pos.x + 20.0f * fqrand2();
        const f32 y = pos.y + 20.0f * fqrand2();
        const f32 z = pos.z + 20.0f * fqrand2();
        // 16384 is row 4 in the upper four bits, so each lump takes the same speeds but its own
        // angle.
        eEC_request(60, {x, y, z}, prio, 0, game, item, 0, static_cast<s16>(16384 + k));
    }
    eEC_make_slot(99, pos, nullptr, game, nullptr, item, prio, arg_a, arg_b);
}
void eYDR_ct(eEC_Effect* e, Game*, const void*) {
    e->timer = 20;
    const f32 s = eEC_adjust(e->arg_a, 0, 100, 0.01f, 0.03f);
    // offset.x carries the size to piece(), which reads it from there and not from scale.
    e->offset.x = s;
    e->scale = {s, s, s};
}
void none_mv(eEC_Effect*, Game*) {}
bool piece(eEC_Effect* e, Game* game, s32 k, u8 alpha) {
    const f32 s = e->offset.x;
    Matrix_translate(e->position.x, e->position.y, e->position.z, 0);
    Matrix_scale(s, s, s, 1);
    if (!eEC_load(game)) return false;
    eEC_prim(game, 128, 255, 255, 255, alpha);
    eEC_dl(game, ef_yukidaruma_model_tbl[k]);
    return true;
}
void eYDR_dw(eEC_Effect* e, Game* game) {
    // d grows by one for every two ticks of the timer, and each model lasts three values of d.
    // Timer 14 gives d = 3 and k = 1.
    const s32 d = (20 - e->timer) >> 1;
    const s32 k = d / 3;
    _texture_z_light_fog_prim_xlu(game->graph);
    if (k >= 0 && k <= 2 && !piece(e, game, k, 255)) return;
    // On the first step of a new model the one before it is drawn over it at alpha 120. At d = 9 k
    // is already 3, so only this faint last model is left.
    if ((d == 3 || d == 6 || d == 9) && k - 1 >= 0 && k - 1 <= 2) piece(e, game, k - 1, 120);
}

}  // namespace

// Both drop profiles use the same functions, which tell snow from water by e->name being 60.
EF_PROFILE(yukidama, eYD_init, drop_ct, drop_mv, drop_dw, 65534, 255, 800.0f);
EF_PROFILE(mizutama, eMZ_init, drop_ct, drop_mv, drop_dw, 65534, 255, 800.0f);
EF_PROFILE(yukidaruma, eYDR_init, eYDR_ct, none_mv, eYDR_dw, 65534, 255, 800.0f);
