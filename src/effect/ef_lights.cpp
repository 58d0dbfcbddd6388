// Small lights and sparkles: the event vehicle's glitter and its stars, the
// statue's stars, the change-of-clothes spiral and its sparkles, flashes
// and the flash controller of a room, the projectile that slides across a
// room, and the tent room's lamp that follows the time of day.
#include "ef_kind_common.h"
#include "frame/m_kankyo.h"
#include "actors/m_actor.h"
#include "services/m_lib.h"
#include "frame/m_common_data.h"

// Nine kinds of effect share one slot type and the same steps: an init fills the slot, a ct sets
// the starting values, a mv steps them and a dw draws, and the profiles at the end tie these
// together. Three kinds, car_blight, kigae and flashC, are emitters whose mv requests car_light,
// kigae_light or flash through make_by. Timers count down, and a mv or ct ends its effect early by
// writing 0. Several kinds keep their own state in spare slot fields or in effect_specific, so a
// field's name does not tell what is stored there.
EF_MODEL(ef_car01_modelT);
EF_MODEL(ef_carhosi01_00_modelT);
EF_MODEL(act_killer_model);
EF_MODEL(obj_tent_lamp_model);
extern Gfx ef_takurami01_kira_modelT[], ef_takurami01_normal_render_mode[];

s16 eTL_GetNiceSwitchStat(void);

namespace {

enum : s16 { kKigae = 85, kKigaeLight = 86, kCarBlight = 90, kCarLight = 92, kDouzou = 101, kTentLamp = 119,
             kFlash = 120, kFlashC = 121, kKiller = 122 };

const xyz_t light_make_pos[16] = {{0, 30, 0},  {20, 20, 0}, {40, 10, 0}, {-10, 60, 0}, {10, 50, 0}, {30, 40, 0},
                                  {50, 30, 0}, {0, 80, 0},  {20, 70, 0}, {40, 60, 0},  {60, 50, 0}, {30, 90, 0},
                                  {50, 80, 0}, {70, 70, 0}, {90, 60, 0}, {100, 80, 0}};

inline void uniform(eEC_Effect* e, f32 s) { e->scale = {s, s, s}; }
inline f32 dscale() { return eEC_reg_scale(); }
// For the emitters kigae and flashC, which show nothing themselves and are seen only through the
// effects they request.
void none_dw(eEC_Effect*, Game*) {}
// ct_arg reaches the kind's ct through the slot maker. Item, priority and the two arguments change
// order on the way, so take care when adding a parameter.
void plain_init_with(s16 kind, xyz_t pos, s32 prio, Game* game, u16 item, s16 a, s16 b, const void* ct_arg) {
    eEC_make_slot(kind, pos, nullptr, game, ct_arg, item, prio, a, b);
}
// The new effect takes its parent's priority and item name, and gets 0 for both the angle and the
// second argument.
inline void make_by(s16 kind, xyz_t pos, const eEC_Effect* by, Game* game, s16 a = 0) {
    eEC_request(kind, pos, by->prio, 0, game, by->item_name, a, 0);
}

// A star's 24-frame throb: nothing at both ends, the peak at timer 12.
void pulse(eEC_Effect* e, f32 peak) {
    uniform(e, e->timer > 12 ? eEL_CalcAdjust(e->timer, 12, 24, peak, 0.0f) : eEL_CalcAdjust(e->timer, 0, 12, 0.0f, peak));
}

// The room's width in units by scene, or 0 for a scene that is no room.
s32 room_width() {
    switch (common_data.save.save.scene_no) {
    case 22: case 40: case 42: case 43: case 44: case 45: case 47: return 8;
    case 6: case 21: case 41: case 48: return 6;
    case 20: return 4;
    default: return 0;
    }
}

// ---------------------------------------------------------------- car_blight and car_light

s32 eCar_Blight_light_control(eEC_Effect*) {
    // A draw of 0.5 gives entry 8. The clamp keeps the index inside the 16 entries of
    // light_make_pos whatever the draw returns.
    const s32 i = static_cast<s32>(fqrand() * 16.0f);
    return i < 0 ? 0 : (i > 15 ? 15 : i);
}

void eCar_Blight_init(xyz_t pos, s32 prio, s16, Game* game, u16 item, s16 a, s16 b) {
    plain_init_with(kCarBlight, pos, prio, game, item, a, b, nullptr);
}
void eCar_Blight_ct(eEC_Effect* e, Game*, const void*) {
    e->timer = 42;
    uniform(e, 0.01f);
}
void eCar_Blight_mv(eEC_Effect* e, Game* game) {
    // Both low bits of the timer must be clear, so a star is requested at timer 40, 36, 32 and so
    // on.
    if (e->timer & 3) return;
    const xyz_t& o = light_make_pos[eCar_Blight_light_control(e)];
    // The shift of -50 in x roughly centres the table, whose x runs from -10 to 100, and +50 in z
    // brings the stars forward. Entry {40, 10, 0} lands at x - 10, y + 10, z + 50.
    const xyz_t at = {e->position.x - 50.0f + o.x, e->position.y + o.y, e->position.z + 50.0f + o.z};
    make_by(kCarLight, at, e, game);
}
void eCar_Blight_dw(eEC_Effect* e, Game* game) {
    // A non-zero argument hides the glitter model only; eCar_Blight_mv goes on making stars.
    if (e->arg_a != 0) return;
    // Frames since the start, 0 at timer 42, which drive the texture scroll below. The 42 must
    // match the one in eCar_Blight_ct.
    const s32 f = 42 - e->timer;
    Graph* graph = game->graph;
    _texture_z_light_fog_prim_xlu(graph);
    const f32 d = dscale();
    Matrix_translate(e->position.x, e->position.y, e->position.z, 0);
    Matrix_scale(e->scale.x * d, e->scale.y * d, e->scale.z * d, 1);
    Setpos_HiliteReflect_xlu_init(&e->position, eEC_play(game));
    Gfx* first = two_tex_scroll_selkor(graph, 0, 3 * f, 7 * f, 16, 16, 1, 3 * f, -7 * f, 16, 16);
    // With either scroll list missing, the model is left out for this frame instead of being drawn
    // without its segments set.
    if (first == nullptr) return;
    eEC_seg8(game, first);
    Gfx* second = two_tex_scroll_selkor(graph, 0, 3 * f, 3 * f, 16, 16, 1, 3 * f, -7 * f, 16, 16);
    if (second == nullptr) return;
    eEC_seg9(game, second);
    if (!eEC_load(game)) return;
    eEC_dl(game, ef_car01_modelT);
}

void eCar_Light_init(xyz_t pos, s32 prio, s16, Game* game, u16 item, s16 a, s16 b) {
    plain_init_with(kCarLight, pos, prio, game, item, a, b, nullptr);
}
// Must equal the 24 frames that pulse is built on, or the star would not start from nothing.
void eCar_Light_ct(eEC_Effect* e, Game*, const void*) { e->timer = 24; }
void eCar_Light_mv(eEC_Effect* e, Game*) { pulse(e, 0.015f); }
void eCar_Light_dw(eEC_Effect* e, Game* game) {
    if (!eEC_sprite_matrix(game, e)) return;
    eEC_env(game, 255, 255, 0, 255);
    eEC_dl(game, ef_carhosi01_00_modelT);
}

// ---------------------------------------------------------------- douzou_light

void eDouzou_Light_init(xyz_t pos, s32 prio, s16, Game* game, u16 item, s16 a, s16 b) {
    plain_init_with(kDouzou, pos, prio, game, item, a, b, nullptr);
}
void eDouzou_Light_ct(eEC_Effect* e, Game*, const void*) {
    // offset.x holds the star's peak size here, not a distance; eDouzou_Light_mv hands it to
    // pulse. An argument outside 0 to 2 gets the smallest star.
    e->offset.x = e->arg_a == 0 ? 0.012f : e->arg_a == 1 ? 0.011f : e->arg_a == 2 ? 0.010f : 0.009f;
    e->timer = 24;
}
void eDouzou_Light_mv(eEC_Effect* e, Game*) { pulse(e, e->offset.x); }
void eDouzou_Light_dw(eEC_Effect* e, Game* game) {
    static const u8 colours[4][3] = {{255, 255, 0}, {200, 255, 255}, {255, 100, 100}, {100, 255, 100}};
    // The range check also catches negative arguments, which would otherwise index before the
    // table. They share the fourth colour, just as they share the fourth size.
    const u8* c = colours[e->arg_a >= 0 && e->arg_a <= 2 ? e->arg_a : 3];
    if (!eEC_sprite_matrix(game, e)) return;
    eEC_env(game, c[0], c[1], c[2], 255);
    eEC_dl(game, ef_carhosi01_00_modelT);
}

// ---------------------------------------------------------------- kigae and kigae_light

void eKigae_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16 a, s16 b) {
    // The address of the by-value angle is passed, which is valid only until this init returns.
    plain_init_with(kKigae, pos, prio, game, item, a, b, &angle);
}
void eKigae_ct(eEC_Effect* e, Game*, const void* ct_arg) {
    const s16 angle = ct_arg != nullptr ? *static_cast<const s16*>(ct_arg) : 0;
    // Copies the angle itself, since the pointer does not outlive the init, and starts a quarter
    // turn further on. The cast wraps the sum: 20000 becomes 36384, stored as -29152, which is the
    // same direction.
    const s16 spiral = static_cast<s16>(angle + 16384);
    std::memcpy(e->effect_specific, &spiral, sizeof(spiral));
    e->timer = 60;
}
void eKigae_mv(eEC_Effect* e, Game* game) {
    s16 spiral;
    std::memcpy(&spiral, e->effect_specific, sizeof(spiral));
    // About 9 degrees a move, so some 40 moves make a full turn and the 60-frame life gives one
    // and a half. The step comes before the frame test below, so the angle also advances on the
    // frames that make no sparkle.
    spiral = static_cast<s16>(spiral - 1638);
    std::memcpy(e->effect_specific, &spiral, sizeof(spiral));
    if (eEC_play(game)->frame_counter & 1) return;
    xyz_t at;
    at.x = e->position.x + 22.0f * sin_s(spiral) + 5.0f * fqrand2();
    // The height climbs from 25 below the position at timer 60 to 10 above it at timer 0, with a
    // little random scatter on each axis.
    at.y = e->position.y + eEL_CalcAdjust(e->timer, 0, 60, 10.0f, -25.0f) + 5.0f * fqrand2();
    at.z = e->position.z + 22.0f * cos_s(spiral) + 5.0f * fqrand2();
    make_by(kKigaeLight, at, e, game);
}

void eKigae_Light_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16 a, s16 b) {
    // These two arguments take the position as a base and shift it 35 up, 20 along the angle and
    // 20 to its side. At angle 0 that is x - 20 and z + 20; at 16384 it is x + 20 and z + 20.
    // Other arguments leave the position alone.
    if (a == 1 || a == 2) {
        pos.x += 20.0f * sin_s(angle) - 20.0f * cos_s(angle);
        pos.y += 35.0f;
        pos.z += 20.0f * cos_s(angle) + 20.0f * sin_s(angle);
    }
    plain_init_with(kKigaeLight, pos, prio, game, item, a, b, nullptr);
}
void eKigae_Light_ct(eEC_Effect* e, Game*, const void*) {
    e->timer = 30;
    e->scale = e->velocity = e->acceleration = {0.0f, 0.0f, 0.0f};
    // Only argument 0 falls, which is what make_by passes for the spiral's sparkles. With any
    // other value velocity and acceleration stay 0 and the sparkle hangs in place.
    if (e->arg_a == 0) e->acceleration.y = -0.025f;
}
void eKigae_Light_mv(eEC_Effect* e, Game*) {
    // Grows over the first 10 frames, timer 30 to 20, then shrinks over the remaining 20. Both
    // branches give 0.009 at timer 20, so the size does not jump.
    uniform(e, e->timer < 21 ? eEL_CalcAdjust(e->timer, 0, 20, 0.0f, 0.009f)
                             : eEL_CalcAdjust(e->timer, 20, 30, 0.009f, 0.0f));
    xyz_t_add(&e->velocity, &e->acceleration, &e->velocity);
    xyz_t_add(&e->position, &e->velocity, &e->position);
}
void eKigae_Light_dw(eEC_Effect* e, Game* game) {
    if (!eEC_sprite_matrix(game, e)) return;
    eEC_seg8(game, ef_takurami01_normal_render_mode);
    eEC_prim(game, 255, 255, 255, 255, 255);
    eEC_dl(game, ef_takurami01_kira_modelT);
}

// ---------------------------------------------------------------- flash and flashC

void eFlash_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16 a, s16) {
    // The angle is stored as the second argument, and the caller's own second argument is dropped;
    // eFlashC_init does the same.
    plain_init_with(kFlash, pos, prio, game, item, a, angle, nullptr);
}
void eFlash_ct(eEC_Effect* e, Game*, const void*) {
    // A whole number from 3 to 9, used only when the flash also registers a light. Its half is cut
    // down, so 7 goes with 3.
    const s16 n = static_cast<s16>(static_cast<s32>(fqrand() * 7.0f) + 3);
    if (e->arg_a == 1) {
        Effect_clip* clip = eEC_clip();
        // The light colour carries red in its lowest byte.
        const u32 colour = 0xFF000000u | (27u << 16) | (27u << 8) | 27u;
        // Both the clip and its function pointer may be null; the flash then appears without the
        // light.
        if (clip != nullptr && clip->regist_effect_light != nullptr) clip->regist_effect_light(colour, n, n / 2, 1);
    }
    e->timer = 5;
    // acceleration.x is not motion here. It keeps a random factor from 0.3 to 1.0 that eFlash_mv
    // uses for the starting size.
    e->acceleration.x = fqrand() * 0.7f + 0.3f;
}
void eFlash_mv(eEC_Effect* e, Game*) {
    // Runs on the flash's age, not its timer: at age 0 the size is 0.005 times the random factor,
    // so 0.0025 for a factor of 0.5, and it reaches 0.01 at age 2.
    uniform(e, eEL_CalcAdjust(static_cast<s16>(5 - e->timer), 0, 2, 0.005f * e->acceleration.x, 0.01f));
}
void eFlash_dw(eEC_Effect* e, Game* game) {
    _texture_z_light_fog_prim_xlu(game->graph);
    Matrix_translate(e->position.x, e->position.y, e->position.z, 0);
    Matrix_mult(&eEC_play(game)->billboard_mtxf, 1);
    Matrix_scale(e->scale.x, e->scale.y, e->scale.z, 1);
    if (!eEC_load(game)) return;
    eEC_prim(game, 255, 255, 255, 255, 200);
    eEC_seg8(game, ef_takurami01_normal_render_mode);
    eEC_dl(game, ef_takurami01_kira_modelT);
}

void eFlashC_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16 a, s16) {
    plain_init_with(kFlashC, pos, prio, game, item, a, angle, nullptr);
}
void eFlashC_ct(eEC_Effect* e, Game*, const void*) {
    e->timer = 240;
    const s16 zero = 0;
    std::memcpy(e->effect_specific, &zero, sizeof(zero));
}
void eFlashC_mv(eEC_Effect* e, Game* game) {
    const s32 n = room_width();
    // Makes a flash on every eighth frame. In a scene that is no room the controller still runs
    // out its 240 frames but makes nothing.
    if ((e->timer & 7) != 0 || n == 0) return;
    s16 counter;
    std::memcpy(&counter, e->effect_specific, sizeof(counter));
    // x falls anywhere across the room's width, y between 65 and 85, and z is fixed at 43.
    const f32 x = 40.0f + n * fqrand() * 40.0f;
    const f32 y = 75.0f + fqrand() * 20.0f - 10.0f;
    // The counter starts at 0, so the flashes alternate between argument 0 and 1, and every second
    // one registers a light in eFlash_ct.
    make_by(kFlash, {x, y, 43.0f}, e, game, static_cast<s16>(counter & 1));
    counter++;
    std::memcpy(e->effect_specific, &counter, sizeof(counter));
}

// ---------------------------------------------------------------- killer

void eKiller_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16, s16 b) {
    // The heading is stored as arg_a, where the ct, the wall test and the drawing all read it. The
    // caller's first argument is dropped.
    plain_init_with(kKiller, pos, prio, game, item, angle, b, nullptr);
}
// 0 +z, 1 +x, 2 -z, 3 -x, -1 none: the four headings a wall is checked for.
s32 heading_class(s16 arg_a) {
    // Unsigned, so that headings past a half turn compare as positive numbers: -16384 becomes
    // 49152, which is -x. Headings near 16384, 32767 and 49152 match within 16 either way; one
    // such as 8000 matches none.
    const u16 h = static_cast<u16>(arg_a);
    if (h <= 15) return 0;
    auto near = [h](u16 c) { return (h > c ? h - c : c - h) <= 16; };
    if (near(16384)) return 1;
    if (near(32767)) return 2;
    if (near(49152)) return 3;
    return -1;
}
void eKiller_ct(eEC_Effect* e, Game*, const void*) {
    e->acceleration = {0.0f, 0.0f, 0.0f};
    // Two units a move along the heading.
    e->velocity = {2.0f * sin_s(e->arg_a), 0.0f, 2.0f * cos_s(e->arg_a)};
    e->timer = 360;
    const s32 n = room_width();
    // Outside a room all four limits are 0, so the first move ends the projectile unless it stands
    // exactly at x 0 and z 0.
    const f32 min_x = n ? 40.0f : 0.0f, min_z = n ? 40.0f : 0.0f;
    const f32 max_x = n ? 40.0f + 40.0f * n : 0.0f, max_z = n ? 200.0f + 40.0f * n : 0.0f;
    // The limits are parked in fields that this kind does not need: offset holds min x, max x and
    // min z, and scale.x holds max z. Only scale.z is a real scale, so a helper that writes the
    // whole scale, such as uniform, would destroy a wall limit.
    e->offset = {min_x, max_x, min_z};
    e->scale.x = max_z;
    e->scale.z = 1.0f;
    const s32 cls = heading_class(e->arg_a);
    const xyz_t& p = e->position;
    // Only the wall ahead counts. A projectile made within 21 units of it ends at once, before its
    // sound starts.
    const bool at_wall = (cls == 0 && std::fabs(p.z - max_z) <= 21.0f) || (cls == 1 && std::fabs(p.x - max_x) <= 21.0f) ||
                         (cls == 2 && std::fabs(p.z - min_z) <= 21.0f) || (cls == 3 && std::fabs(p.x - min_x) <= 21.0f);
    if (at_wall) {
        e->timer = 0;
        return;
    }
    const s16 slowed = 0;
    std::memcpy(e->effect_specific, &slowed, sizeof(slowed));
    if (cls >= 0) sAdo_OngenTrgStart(0x44F, &e->position);
}
void eKiller_mv(eEC_Effect* e, Game*) {
    xyz_t_add(&e->velocity, &e->acceleration, &e->velocity);
    xyz_t_add(&e->position, &e->velocity, &e->position);
    const f32 min_x = e->offset.x, max_x = e->offset.y, min_z = e->offset.z, max_z = e->scale.x;
    const xyz_t& p = e->position;
    // Setting scale.z to 0 together with the timer flattens the model, so it does not show beyond
    // the wall.
    if (p.x < min_x || p.z < min_z || p.x > max_x || p.z > max_z) {
        e->timer = 0;
        e->scale.z = 0.0f;
        return;
    }
    // 1000 stands for no wall near. The first wall within 16 units, in the order of the tests,
    // gives the distance, whatever the heading.
    f32 dist = 1000.0f;
    if (std::fabs(p.x - min_x) < 16.0f) dist = std::fabs(p.x - min_x);
    else if (std::fabs(p.z - min_z) < 16.0f) dist = std::fabs(p.z - min_z);
    else if (std::fabs(p.x - max_x) < 16.0f) dist = std::fabs(p.x - max_x);
    else if (std::fabs(p.z - max_z) < 16.0f) dist = std::fabs(p.z - max_z);
    if (dist >= 20.0f) {
        e->scale.z = 1.0f;
        return;
    }
    // The model is squashed as it meets the wall: at 8 units it has half its length, at the wall
    // none.
    e->scale.z = dist / 16.0f;
    s16 slowed;
    std::memcpy(&slowed, e->effect_specific, sizeof(slowed));
    // The flag lets the speed drop from 2 to 1 only once. Halving on every move would bring the
    // projectile to a stop before it reached the wall.
    if (slowed == 0) {
        e->velocity.x *= 0.5f;
        e->velocity.z *= 0.5f;
        slowed = 1;
        std::memcpy(e->effect_specific, &slowed, sizeof(slowed));
    }
}
void eKiller_dw(eEC_Effect* e, Game* game) {
    Matrix_translate(e->position.x, e->position.y, e->position.z, 0);
    // The turn comes before the scale, so the z scale shortens the model along its heading. The x
    // and y scales are constants because scale.x holds a wall limit.
    Matrix_RotateY(e->arg_a, 1);
    Matrix_scale(0.01f, 0.01f, e->scale.z * 0.01f, 1);
    _texture_z_light_fog_prim(game->graph);
    TarnMtx* m = _Matrix_to_Mtx_new(game->graph);
    if (m == nullptr) return;
    THA_GA* opa = gfx_buf_opaque(game->graph);
    gfx_buf_append(opa, 0xDA380003u, gfx_addr(m));
    gfx_buf_append(opa, 0xDE000000u, gfx_addr(act_killer_model));
}

// ---------------------------------------------------------------- tent_lamp

void eTent_Lamp_init(xyz_t pos, s32 prio, s16, Game* game, u16 item, s16 a, s16 b) {
    plain_init_with(kTentLamp, pos, prio, game, item, a, b, nullptr);
}
void eTent_Lamp_ct(eEC_Effect* e, Game* game, const void*) {
    e->timer = 100;
    if (eTL_GetNiceSwitchStat() == 1) {
        mEnv_RequestChangeLightON(eEC_play(game), 1, 0);
        // The lamp starts fully lit or fully dark, to suit the time at which it is made; the
        // gradual change is left to eTent_Lamp_mv.
        e->offset.x = 1.0f;
    } else {
        mEnv_RequestChangeLightOFF(eEC_play(game), 1, 0.5f);
        e->offset.x = 0.0f;
    }
}
void eTent_Lamp_mv(eEC_Effect* e, Game* game) {
    // Asked again on every move, so the lamp changes over when the clock passes a switching time
    // while the effect is alive.
    const s16 stat = eTL_GetNiceSwitchStat();
    eEL_SetContiniousEnv(e, 100, 100);
    f32 target;
    if (stat == 1) {
        mEnv_RequestChangeLightON(eEC_play(game), 1, 0);
        target = 1.0f;
    } else {
        mEnv_RequestChangeLightOFF(eEC_play(game), 1, 0.01f);
        target = 0.0f;
    }
    add_calc(&e->offset.x, target, 0.015f, 0.1f, 0.001f);
}
void eTent_Lamp_dw(eEC_Effect* e, Game* game) {
    _texture_z_light_fog_prim(game->graph);
    // Drawn at the world origin, so the effect's own position has no influence on the model.
    Matrix_translate(0.0f, 0.0f, 0.0f, 0);
    Matrix_scale(0.05f, 0.05f, 0.05f, 1);
    TarnMtx* m = _Matrix_to_Mtx_new(game->graph);
    if (m == nullptr) return;
    THA_GA* opa = gfx_buf_opaque(game->graph);
    // Runs opposite to the brightness: fully lit gives 0, fully dark 255, and halfway 127. It goes
    // into the lowest byte of the command below.
    const u8 lod = static_cast<u8>(static_cast<s32>(255.0f - 255.0f * e->offset.x));
    gfx_buf_append(opa, 0xFA000000u | lod, 0xFFFFFFFFu);
    gfx_buf_append(opa, 0xDA380003u, gfx_addr(m));
    gfx_buf_append(opa, 0xDE000000u, gfx_addr(obj_tent_lamp_model));
}

}  // namespace

s16 eTL_GetNiceSwitchStat(void) {
    const s32 sec = common_data.time.now_sec;
    // Returns 1 from 18:00 to just before 5:00: 64800 seconds is 18 hours and 18000 is 5 hours. At
    // exactly 18000 the result is already 0.
    return sec < 18000 || sec > 64799 ? 1 : 0;
}

EF_PROFILE(car_blight, eCar_Blight_init, eCar_Blight_ct, eCar_Blight_mv, eCar_Blight_dw, 65534, 255, 800.0f);
EF_PROFILE(car_light, eCar_Light_init, eCar_Light_ct, eCar_Light_mv, eCar_Light_dw, 65534, 255, 800.0f);
EF_PROFILE(douzou_light, eDouzou_Light_init, eDouzou_Light_ct, eDouzou_Light_mv, eDouzou_Light_dw, 65534, 255,
           800.0f);
EF_PROFILE(kigae, eKigae_init, eKigae_ct, eKigae_mv, none_dw, 65534, 255, 800.0f);
EF_PROFILE(kigae_light, eKigae_Light_init, eKigae_Light_ct, eKigae_Light_mv, eKigae_Light_dw, 65534, 255, 800.0f);
EF_PROFILE(flash, eFlash_init, eFlash_ct, eFlash_mv, eFlash_dw, 65534, 255, eEC_NEVER_DIES);
EF_PROFILE(flashC, eFlashC_init, eFlashC_ct, eFlashC_mv, none_dw, 65534, 255, eEC_NEVER_DIES);
EF_PROFILE(killer, eKiller_init, eKiller_ct, eKiller_mv, eKiller_dw, 65534, 255, eEC_NEVER_DIES);
EF_PROFILE(tent_lamp, eTent_Lamp_init, eTent_Lamp_ct, eTent_Lamp_mv, eTent_Lamp_dw, 65534, 255, eEC_NEVER_DIES);
