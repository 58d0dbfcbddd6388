// The puffs kicked up by feet and falls: dust (eleven variants), the larger
// tumble dust, the snow spray and the sand spray.
#include "ef_kind_common.h"
#include "services/m_lib.h"

// Makes, moves and draws four kinds of short-lived puff. The two dust kinds build an eDT_block in
// their init, written with z as forward, turn it to the requested angle with eDT_turn and hand it
// to the ct, which copies it into the slot. The two sprays set their motion in the ct. The timer
// doubles as the animation clock: each dw turns a fixed count less the timer into a table index,
// so those counts must change together with the timers the cts set.
EF_TEXTURE(ef_dust01_0, 1024);
EF_TEXTURE(ef_dust01_1, 1024);
EF_TEXTURE(ef_dust01_2, 1024);
EF_TEXTURE(ef_dust01_3, 1024);
EF_MODEL(ef_dust01_modelT);
EF_TEXTURE(ef_yukihane01_0_inta_ia8, 1024);
EF_TEXTURE(ef_yukihane01_1_inta_ia8, 1024);
EF_TEXTURE(ef_yukihane01_2_inta_ia8, 1024);
EF_TEXTURE(ef_yukihane01_3_inta_ia8, 1024);
EF_MODEL(ef_yukihane01_00_modelT);
EF_TEXTURE(ef_sunahane01_0_inta_ia8, 1024);
EF_TEXTURE(ef_sunahane01_1_inta_ia8, 1024);
EF_TEXTURE(ef_sunahane01_2_inta_ia8, 1024);
EF_TEXTURE(ef_sunahane01_3_inta_ia8, 1024);
EF_MODEL(ef_sunahane01_00_modelT);

namespace {

// What a dust or tumble-dust init hands to its ct.
struct eDT_block {
    xyz_t velocity;
    xyz_t acceleration;
    f32 scale;
};

const u8* const eDT_texture_table[4] = {ef_dust01_0, ef_dust01_1, ef_dust01_2, ef_dust01_3};
// Indexed by elapsed frames / 2, with the two tiles eDT_dw loads into segments 8 and 9; eDT_prim_f
// goes with them as the mix. Entry 1 pairs tiles 0 and 1 at 128, about half way. Entry 9 is
// reached just when the timer is 0 or less.
const u8 eDT_2tile_texture_idx[10][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 2}, {2, 2}, {2, 3}, {3, 3}, {3, 3}, {3, 3}, {0, 0}};
const u8 eDT_prim_f[10] = {0, 128, 255, 128, 0, 128, 255, 128, 0, 0};
// Entry 8 is 0, so the puff is invisible for its last two frames, timer 2 and 1.
const u8 eDT_AlphaPtn[10] = {255, 200, 200, 200, 200, 200, 200, 200, 0, 0};
const u8 eDT_prim_table[11][3] = {{255, 255, 255}, {255, 255, 255}, {255, 255, 255}, {255, 255, 255},
                                  {255, 255, 255}, {230, 150, 100}, {100, 100, 255}, {230, 230, 100},
                                  {255, 255, 255}, {255, 255, 255}, {255, 255, 255}};
// Fifteen steps of two frames for the 30 moving frames. A change of tile takes two steps, at 85
// and 170 in eTDT_prim_f, a third and two thirds of 255.
const u8 eTDT_2tile_texture_idx[15][2] = {{0, 0}, {0, 0}, {0, 1}, {0, 1}, {1, 1}, {1, 1}, {1, 2}, {1, 2},
                                          {2, 2}, {2, 2}, {2, 3}, {2, 3}, {3, 3}, {3, 3}, {3, 3}};
const u8 eTDT_prim_f[15] = {255, 255, 85, 170, 255, 255, 85, 170, 255, 255, 85, 170, 255, 255, 255};
const u8* const eYukihane_pattern_table[8] = {ef_yukihane01_0_inta_ia8, ef_yukihane01_0_inta_ia8,
                                              ef_yukihane01_1_inta_ia8, ef_yukihane01_1_inta_ia8,
                                              ef_yukihane01_2_inta_ia8, ef_yukihane01_2_inta_ia8,
                                              ef_yukihane01_3_inta_ia8, ef_yukihane01_3_inta_ia8};
const u8* const eSunahane_pattern_table[8] = {ef_sunahane01_0_inta_ia8, ef_sunahane01_0_inta_ia8,
                                              ef_sunahane01_1_inta_ia8, ef_sunahane01_1_inta_ia8,
                                              ef_sunahane01_2_inta_ia8, ef_sunahane01_2_inta_ia8,
                                              ef_sunahane01_3_inta_ia8, ef_sunahane01_3_inta_ia8};

// The factor is 2 pi / 65536: an angle of 16384 gives 1.5708, a quarter turn. The clip is used
// without a null test, so both inits check eEC_clip first.
void eDT_turn(eDT_block* block, s16 angle) {
    Effect_clip* clip = eEC_clip();
    const f32 radians = angle * 9.58738e-5f;
    clip->vector_rotate_y_proc(&block->velocity, radians);
    clip->vector_rotate_y_proc(&block->acceleration, radians);
}

// ---------------------------------------------------------------- dust

void eDT_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item_name, s16 arg_a, s16 arg_b) {
    if (eEC_clip() == nullptr) return;
    // Forward speed 0 for the variants no request uses (6, 7) and any other.
    eDT_block block = {{0.0f, 1.0f, 0.0f}, {0.0f, -0.05f, 0.075f}, 0.01f};
    // The cases change just what differs from the block above. Variants 1, 2 and 8 start backwards
    // against a forward acceleration of 0.075: variant 2 goes from -1.0 to 0.35 over its 18 frames
    // and turns round in the fourteenth, while variant 1 ends at -0.15.
    switch (arg_b) {
    case 0:
        pos.x += 15.0f * sin_s(angle);
        pos.z += 15.0f * cos_s(angle);
        pos.y -= 15.0f;
        block.velocity.z = 0.5f;
        block.acceleration = {0.0f, 0.0f, 0.0f};
        block.scale = 0.007f;
        break;
    case 1: block.velocity.z = -1.5f; break;
    case 2: block.velocity.z = -1.0f; break;
    case 3:
    case 5: block.velocity.z = 0.0f; break;
    case 4:
    case 10:
        pos.y += 5.0f;
        block.velocity = {0.0f, 0.0f, 0.25f};
        block.acceleration = {0.0f, 0.1f, 0.0f};
        block.scale = arg_b == 4 ? 0.015f : 0.0225f;
        break;
    case 8: block.velocity.z = -2.0f; break;
    case 9:
        pos.x += 25.0f * sin_s(angle);
        pos.z += 25.0f * cos_s(angle);
        block.velocity.z = 0.75f;
        block.scale = 0.007f;
        break;
    default: break;
    }
    // Comes after the switch because the cases write their vectors in forward terms; the shifts of
    // pos have already used the angle.
    eDT_turn(&block, angle);
    eEC_make_slot(1, pos, nullptr, game, &block, item_name, prio, arg_a, arg_b);
}

void eDT_ct(eEC_Effect* e, Game*, const void* ct_arg) {
    static const eDT_block none = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 0.01f};
    const eDT_block* block = ct_arg != nullptr ? static_cast<const eDT_block*>(ct_arg) : &none;
    e->scale = {block->scale, block->scale, block->scale};
    e->timer = 18;
    e->acceleration = block->acceleration;
    e->velocity = block->velocity;
}

void eDT_mv(eEC_Effect* e, Game*) {
    const s16 frame = static_cast<s16>(18 - e->timer);
    // Damps by the square root of 0.85 before the acceleration is added. Variant 0 has no
    // acceleration, so its rise dies down and it climbs about 9 units of the 15 it was lowered by.
    if (e->arg_b == 0 || e->arg_b == 9) xyz_t_mult_v(&e->velocity, 0.92195445f);
    // Replaces the size from eDT_ct on the first move: frame 0 gives 0.012 and frame 17 the 0.015
    // the block asked for.
    if (e->arg_b == 4) {
        const f32 s = eEC_adjust(frame, 0, 17, 0.012f, 0.015f);
        e->scale = {s, s, s};
    } else if (e->arg_b == 10) {
        const f32 s = eEC_adjust(frame, 0, 17, 0.018f, 0.0225f);
        e->scale = {s, s, s};
    }
    xyz_t_add(&e->velocity, &e->acceleration, &e->velocity);
    xyz_t_add(&e->position, &e->velocity, &e->position);
}

void eDT_dw(eEC_Effect* e, Game* game) {
    s32 f = (18 - e->timer) >> 1;
    f = f < 0 ? 0 : (f > 9 ? 9 : f);
    if (!eEC_sprite_matrix(game, e)) return;
    eEC_seg8(game, eDT_texture_table[eDT_2tile_texture_idx[f][0]]);
    eEC_seg9(game, eDT_texture_table[eDT_2tile_texture_idx[f][1]]);
    const u8* c = (e->arg_b >= 0 && e->arg_b <= 10) ? eDT_prim_table[e->arg_b] : eDT_prim_table[0];
    eEC_prim(game, eDT_prim_f[f], c[0], c[1], c[2], eDT_AlphaPtn[f]);
    eEC_dl(game, ef_dust01_modelT);
}

// ---------------------------------------------------------------- tumble dust

void eTDT_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item_name, s16 arg_a, s16 arg_b) {
    if (eEC_clip() == nullptr) return;
    f32 forward = 3.5f;
    if (arg_b == 1) forward = 3.75f;
    else if (arg_b >= 5 && arg_b <= 8) forward = 5.5f;
    else if (arg_b == 9) forward = 3.0f;
    eDT_block block = {{0.0f, 0.5f, forward}, {0.0f, 0.05f, -0.05f}, 0.005f};
    eDT_turn(&block, angle);
    eEC_make_slot(56, pos, nullptr, game, &block, item_name, prio, arg_a, arg_b);
}

void eTDT_ct(eEC_Effect* e, Game*, const void* ct_arg) {
    static const eDT_block none = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 0.01f};
    const eDT_block* block = ct_arg != nullptr ? static_cast<const eDT_block*>(ct_arg) : &none;
    e->scale = {block->scale, block->scale, block->scale};
    const s16 v = e->arg_b;
    // Not a position here: offset.x keeps the final size for eTDT_dw.
    e->offset.x = (v == 1 || v == 5 || v == 6) ? 0.02f : 0.015f;
    if (v == 1 || v == 3) e->timer = 32;
    else if (v == 0 || v == 4) e->timer = 34;
    else if (v == 7 || v == 8) e->timer = 36;
    else e->timer = 30;
    e->velocity = block->velocity;
    e->acceleration = block->acceleration;
}

void eTDT_mv(eEC_Effect* e, Game*) {
    // Timers above 30 are a delay. A start of 34 stands still for four frames, drawn with step 0
    // of the tables, and then has the same 30 moving frames as the rest.
    if (e->timer > 30) return;
    xyz_t_add(&e->velocity, &e->acceleration, &e->velocity);
    xyz_t_add(&e->position, &e->velocity, &e->position);
    // Of the acceleration just y is damped, so the backward pull of 0.05 stays constant. A forward
    // speed of 3.5 is used up after about 20 frames, and the puff then drifts back a little.
    e->acceleration.y *= 0.8944272f;
    e->velocity.y *= 0.9746794f;
    e->velocity.x *= 0.8944272f;
    e->velocity.z *= 0.8944272f;
}

void eTDT_dw(eEC_Effect* e, Game* game) {
    const s16 l = static_cast<s16>(30 - e->timer);
    s32 t = l / 2;
    t = t < 0 ? 0 : (t > 14 ? 14 : t);
    const f32 s = eEC_adjust(l, 0, 30, 0.005f, e->offset.x);
    e->scale = {s, s, s};
    const u8 alpha = eEC_adjust_u8(l, 8, 30, 255.0f, 120.0f);
    if (!eEC_sprite_matrix(game, e)) return;
    eEC_seg8(game, eDT_texture_table[eTDT_2tile_texture_idx[t][0]]);
    eEC_seg9(game, eDT_texture_table[eTDT_2tile_texture_idx[t][1]]);
    eEC_prim(game, eTDT_prim_f[t], 255, 255, 255, alpha);
    eEC_dl(game, ef_dust01_modelT);
}

// ---------------------------------------------------------------- snow and sand sprays

void eYH_init(xyz_t pos, s32 prio, s16, Game* game, u16 item_name, s16, s16) {
    // The request's angle, arg_a and arg_b are dropped, so this spray has a single form.
    eEC_make_slot(49, pos, nullptr, game, nullptr, item_name, prio, 0, 0);
}

void eYH_ct(eEC_Effect* e, Game*, const void*) {
    e->timer = 16;
    e->position.y += 0.5f;
    e->scale = {0.008f, 0.008f, 0.008f};
    e->velocity = {0.0f, 0.5f, 0.0f};
    e->acceleration = {0.0f, -0.02f, 0.0f};
}

// Over 16 frames the speed falls from 0.48 to 0.18 and the spray climbs 16 x 0.5 - 0.02 x 136 =
// 5.28 units.
void eYH_mv(eEC_Effect* e, Game*) {
    xyz_t_add(&e->velocity, &e->acceleration, &e->velocity);
    xyz_t_add(&e->position, &e->velocity, &e->position);
}

// The sprays lie tilted an eighth of a turn toward the ground.
void eYH_matrix(eEC_Effect* e, f32 scale) {
    const f32 s = scale * eEC_reg_scale();
    Matrix_translate(e->position.x, e->position.y, e->position.z, 0);
    Matrix_RotateX(-8192, 1);
    Matrix_scale(s, s, s, 1);
}

void eYH_dw(eEC_Effect* e, Game* game) {
    // Timer 16 gives 0 and timer 2 gives 7. Each texture fills two neighbouring entries, so it
    // stays for four frames.
    s32 index = (16 - e->timer) / 2;
    if (index > 7 || e->timer <= 0) index = 7;
    _texture_z_light_fog_prim_xlu(game->graph);
    // The drawn size comes from this argument. The scale set in eYH_ct is not read here, so
    // changing it alone has no effect on the picture.
    eYH_matrix(e, 0.008f);
    if (!eEC_load(game)) return;
    eEC_seg8(game, eYukihane_pattern_table[index]);
    eEC_prim(game, 0x82, 50, 80, 120, 230);
    eEC_env(game, 0, 0, 0, 255);
    eEC_dl(game, ef_yukihane01_00_modelT);
}

void eSS_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item_name, s16 arg_a, s16 arg_b) {
    // Both shifts are along the world's axes, whatever the angle.
    pos.y -= 3.0f;
    pos.z += 5.0f;
    eEC_make_slot(76, pos, nullptr, game, &angle, item_name, prio, arg_a, arg_b);
}

void eSS_ct(eEC_Effect* e, Game*, const void* ct_arg) {
    const s16 a = ct_arg != nullptr ? *static_cast<const s16*>(ct_arg) : 0;
    e->velocity = {0.0f, 0.5f, 0.0f};
    e->acceleration = {0.0f, -0.01f, 0.0f};
    f32 first = 0.005f, last = 0.01f;
    // Over 16 frames the default climbs 6.64 straight up, 2 climbs 8 while travelling, 1 arcs and
    // ends 2.2 below its start, and 3 sinks 6.8. The dig stroke asks for 3.
    switch (e->arg_a) {
    case 2:
        e->velocity.x = sin_s(a);
        e->velocity.z = cos_s(a);
        e->acceleration = {0.0f, 0.0f, 0.0f};
        break;
    case 1:
        e->velocity = {sin_s(a), 0.5f, cos_s(a)};
        e->acceleration = {0.0f, -0.075f, 0.0f};
        first = 0.008f;
        last = 0.013f;
        break;
    case 3:
        e->velocity = {0.25f * sin_s(a), 0.0f, cos_s(a)};
        e->acceleration = {0.0f, -0.05f, 0.0f};
        first = 0.006f;
        last = 0.012f;
        break;
    default: break;
    }
    e->timer = 16;
    // offset holds the first and last size for eSS_mv, which runs from x at timer 16 towards y at
    // 0. Until the first move the slot keeps the 0.01 scale given by eEC_MakeEffect.
    e->offset.x = first;
    e->offset.y = last;
}

void eSS_mv(eEC_Effect* e, Game*) {
    xyz_t_add(&e->velocity, &e->acceleration, &e->velocity);
    xyz_t_add(&e->position, &e->velocity, &e->position);
    const f32 s = eEC_adjust(e->timer, 0, 16, e->offset.y, e->offset.x);
    e->scale = {s, s, s};
}

void eSS_dw(eEC_Effect* e, Game* game) {
    s32 index = e->timer > 16 ? 0 : (e->timer < 1 ? 7 : (16 - e->timer) / 2);
    _texture_z_light_fog_prim_xlu(game->graph);
    const f32 s = e->scale.x * eEC_reg_scale();
    Matrix_translate(e->position.x, e->position.y, e->position.z, 0);
    Matrix_RotateX(-8192, 1);
    Matrix_scale(s, e->scale.y * eEC_reg_scale(), e->scale.z * eEC_reg_scale(), 1);
    eEC_prim(game, 0x82, 20, 20, 20, 255);
    eEC_env(game, 205, 180, 140, 255);
    if (!eEC_load(game)) return;
    eEC_seg8(game, eSunahane_pattern_table[index]);
    eEC_dl(game, ef_sunahane01_00_modelT);
}

}  // namespace

EF_PROFILE(dust, eDT_init, eDT_ct, eDT_mv, eDT_dw, 65534, 255, eEC_NEVER_DIES);
EF_PROFILE(tumble_dust, eTDT_init, eTDT_ct, eTDT_mv, eTDT_dw, 65534, 255, 800.0f);
EF_PROFILE(yukihane, eYH_init, eYH_ct, eYH_mv, eYH_dw, 65534, 255, 800.0f);
EF_PROFILE(sandsplash, eSS_init, eSS_ct, eSS_mv, eSS_dw, 65534, 255, 800.0f);
