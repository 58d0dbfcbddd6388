// Prints left on soft ground: footprints, the scuffed print of a sharp turn,
// the print of a slide and the body print of a fall. Snow takes them only in
// winter; sand and the wet sea edge take them all year.
#include "ef_kind_common.h"
#include "services/m_lib.h"

// A print's init hands the ground attribute and the facing angle to eEC_make_slot. Its ct then
// tests the ground and either sets the timer to 0 or stores slope, yaw and life in the slot. The
// draws turn the timer back into an age and fade the print by it. Foot, turn and slip prints share
// print_ct and print_matrix, while the body print has its own ct and work type because it is
// shifted along the slope, grows, and can be cut short.
EF_MODEL(ef_footprint01_00_modelT);
EF_MODEL(ef_turn_footprint_modelT);
EF_MODEL(ef_footprint01_02_modelT);
EF_MODEL(ef_bodyprint01_00_modelT);

namespace {

// Passed from init to ct. It lives on the init's stack, so ct copies what it needs and must not
// keep the pointer.
struct eFP_block {
    s16 attr;
    s16 angle;
};
// Laid over the slot's effect_specific bytes. The tilts and yaw are s16 angles, and sand is 1 for
// attributes 22 and 11.
struct eFP_work {
    s16 tilt_x;
    s16 tilt_z;
    s16 yaw;
    s16 sand;
};
struct eBP_work {
    s16 tilt_x;
    s16 yaw;
    s16 tilt_z;
    s16 sand;
    s16 trodden;
};

const xyz_t eFootPrint_area_offset_data[3] = {{2, 0, -2}, {-2, 0, -2}, {0, 0, 2}};

// Attribute 2 passes in winter and fails otherwise, 22 and 11 pass in both cases, and -1, the
// value block_of gives for a missing block, always fails.
bool takes_print(s32 t) {
    const bool soft = t == 22 || t == 11;
    return (eEC_winter() || soft) && ((t >= 0 && t <= 3) || soft);
}

void ripple(eEC_Effect* e, Game* game) { eEC_request(69, e->position, e->prio, 0, game, e->item_name, 2, 0); }

// Steps 2b-2d and 2f of every footprint: height, yaw, the mean slope of three
// samples, the life. False when the ground takes no print.
bool print_ct(eEC_Effect* e, const eFP_block* block, bool shadow_height) {
    const s32 t = block->attr;
    // A print the ground does not take may still be drawn once, invisibly,
    // before its slot goes: its work starts from nothing either way.
    std::memset(e->effect_specific, 0, sizeof(e->effect_specific));
    if (!takes_print(t)) {
        e->timer = 0;
        return false;
    }
    // The lift of 2 keeps the flat model above the ground it lies on.
    e->position.y = (shadow_height ? mCoBG_GetShadowBgY_AngleS_FromWpos(nullptr, e->position, 0.0f)
                                   : mCoBG_GetBgY_AngleS_FromWpos(nullptr, e->position, 0.0f)) +
                    2.0f;
    eFP_work* w = eEC_work<eFP_work>(e);
    w->yaw = block->angle;
    // Summed in s32 because three s16 angles can reach 98301, past the s16 range. The mean fits
    // again.
    s32 sum_x = 0, sum_z = 0;
    for (const xyz_t& off : eFootPrint_area_offset_data) {
        xyz_t p;
        xyz_t_add(&e->position, &off, &p);
        s_xyz slope = {0, 0, 0};
        mCoBG_GetBgY_AngleS_FromWpos(&slope, p, 0.0f);
        sum_x += slope.x;
        sum_z += slope.z;
    }
    w->tilt_x = static_cast<s16>(sum_x / 3);
    w->tilt_z = static_cast<s16>(sum_z / 3);
    w->sand = (t == 22 || t == 11) ? 1 : 0;
    // The foot, turn and slip draws compute their age as 160 - timer, so this number and theirs
    // must change together.
    e->timer = 160;
    return true;
}

// Returns false when eEC_load gives no matrix, and the callers then draw nothing.
bool print_matrix(eEC_Effect* e, Game* game, f32 sx, f32 sy, f32 sz) {
    const eFP_work* w = eEC_work<eFP_work>(e);
    _texture_z_light_fog_prim_xlu(game->graph);
    Matrix_translate(e->position.x, e->position.y, e->position.z, 0);
    Matrix_RotateX(w->tilt_x, 1);
    Matrix_RotateY(w->yaw, 1);
    Matrix_RotateZ(w->tilt_z, 1);
    Matrix_scale(sx, sy, sz, 1);
    return eEC_load(game);
}

void print_colour(Game* game, s16 sand, u8 alpha) {
    if (sand) eEC_prim(game, 255, 70, 50, 50, alpha);
    else eEC_prim(game, 255, 0, 50, 100, alpha);
}

// A null argument becomes attribute -1, so print_ct ends the slot instead of reading through null.
const eFP_block* block_of(const void* ct_arg) {
    static const eFP_block none = {-1, 0};
    return ct_arg != nullptr ? static_cast<const eFP_block*>(ct_arg) : &none;
}

// ---------------------------------------------------------------- footprint

void eFP_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16 arg_a, s16 arg_b) {
    // The attribute goes both into the block, for ct, and into arg_a, because eFP_mv needs it
    // after the block is gone.
    const eFP_block block = {arg_a, angle};
    eEC_make_slot(44, pos, nullptr, game, &block, item, prio, arg_a, arg_b);
}
void eFP_ct(eEC_Effect* e, Game* game, const void* ct_arg) {
    const eFP_block* block = block_of(ct_arg);
    if (!print_ct(e, block, true)) return;
    if (block->attr == 11) ripple(e, game);
}
void eFP_mv(eEC_Effect* e, Game* game) {
    // The second ripple comes when the timer has run from 160 to 150. The first was made in
    // eFP_ct.
    if (e->arg_a == 11 && e->timer == 150) ripple(e, game);
}
void eFP_dw(eEC_Effect* e, Game* game) {
    const s16 l = static_cast<s16>(160 - e->timer);
    // Alpha goes from 150 at age 118 to 0 at age 159, which is timer 42 down to 1.
    const u8 alpha = eEC_adjust_u8(l, 118, 159, 150.0f, 0.0f);
    const f32 s = 0.005f * eEC_reg_scale();
    if (!print_matrix(e, game, s, s, 0.0075f)) return;
    print_colour(game, eEC_work<eFP_work>(e)->sand, alpha);
    eEC_env(game, 255, 255, 255, 255);
    eEC_dl(game, ef_footprint01_00_modelT);
}

// ---------------------------------------------------------------- turn and slip prints

void eTFP_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16 arg_a, s16) {
    const eFP_block block = {arg_a, angle};
    eEC_make_slot(45, pos, nullptr, game, &block, item, prio, 0, 0);
}
void eTFP_ct(eEC_Effect* e, Game*, const void* ct_arg) { print_ct(e, block_of(ct_arg), false); }
// Turn and slip prints need no step of their own, since their draws work from the timer and the
// stored slope.
void none_mv(eEC_Effect*, Game*) {}
void eTFP_dw(eEC_Effect* e, Game* game) {
    const s16 l = static_cast<s16>(160 - e->timer);
    // The print spreads from three quarters of its size to full size between ages 2 and 8.
    const f32 s = eEC_adjust(l, 2, 8, 0.0054375f, 0.00725f);
    const u8 alpha = eEC_adjust_u8(l, 118, 159, 150.0f, 0.0f);
    if (!print_matrix(e, game, s, 0.00725f, s)) return;
    print_colour(game, eEC_work<eFP_work>(e)->sand, alpha);
    eEC_env(game, 255, 255, 255, 255);
    eEC_dl(game, ef_turn_footprint_modelT);
}

void eSFP_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16 arg_a, s16) {
    // Moves the print 6 units along the facing angle; angle 0 adds 6 to z. This has to come before
    // the slot is made, so that print_ct samples the ground at the final place.
    pos.x += 6.0f * sin_s(angle);
    pos.z += 6.0f * cos_s(angle);
    const eFP_block block = {arg_a, angle};
    eEC_make_slot(67, pos, nullptr, game, &block, item, prio, 0, 0);
}
void eSFP_dw(eEC_Effect* e, Game* game) {
    const s16 l = static_cast<s16>(160 - e->timer);
    const f32 s = eEC_adjust(l, 2, 8, 0.006f, 0.008f);
    const u8 alpha = eEC_adjust_u8(l, 118, 158, 150.0f, 0.0f);
    if (!print_matrix(e, game, s, 0.008f, s)) return;
    print_colour(game, eEC_work<eFP_work>(e)->sand, alpha);
    eEC_dl(game, ef_footprint01_02_modelT);
}

// ---------------------------------------------------------------- body print

void eBP_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16 arg_a, s16 arg_b) {
    // The argument is the bare s16 angle, not an eFP_block, and eBP_ct reads it as such. The
    // attribute travels in arg_a.
    eEC_make_slot(54, pos, nullptr, game, &angle, item, prio, arg_a, arg_b);
}
void eBP_ct(eEC_Effect* e, Game*, const void* ct_arg) {
    const s32 t = e->arg_a;
    const s16 a = ct_arg != nullptr ? *static_cast<const s16*>(ct_arg) : 0;
    const bool soft = t == 22 || t == 11;
    std::memset(e->effect_specific, 0, sizeof(e->effect_specific));
    if (!((eEC_winter() && t >= 0 && t <= 3) || soft)) {
        e->timer = 0;
        return;
    }
    e->scale = {0.016f, 0.016f, 0.016f};
    s_xyz slope = {0, 0, 0};
    // Height and slope are sampled before the 7 unit shift along the angle, so the block below
    // must correct the height for sloping ground. With angle 0 and slope.x -4096 (22.5 degrees),
    // it adds about 2.9 + 1.4.
    e->position.y = mCoBG_GetBgY_AngleS_FromWpos(&slope, e->position, 0.0f) + 0.6f;
    e->position.x += 7.0f * sin_s(a);
    e->position.z += 7.0f * cos_s(a);
    if (slope.x != 0 || slope.z != 0) {
        const f32 tan_x = sin_s(slope.x) / cos_s(slope.x);
        const f32 tan_z = sin_s(slope.z) / cos_s(slope.z);
        e->position.y += 7.0f * (-tan_x * cos_s(a) + tan_z * sin_s(a)) + 1.4f;
    }
    eBP_work* w = eEC_work<eBP_work>(e);
    w->tilt_x = slope.x;
    w->yaw = a;
    w->tilt_z = slope.z;
    w->trodden = 0;
    w->sand = soft ? 1 : 0;
    // The draw counts age from 800 for both lives, so a print on soft ground starts at age 200 and
    // fades over ages 360 to 600, timer 440 down to 200.
    e->timer = soft ? 600 : 800;
}
void eBP_mv(eEC_Effect* e, Game*) {
    eBP_work* w = eEC_work<eBP_work>(e);
    // Widens x and z from 0.016 to about 0.021 in some ten steps, while y stays as it was.
    if (e->scale.x < 0.021f) {
        e->scale.x += 0.0005f;
        e->scale.z = e->scale.x;
    }
    // Once set, trodden stays 1, so the item lookup stops and the faster countdown goes on even if
    // the item changes.
    if (w->trodden != 1) {
        const u16* item = mFI_GetUnitFG(e->position);
        if (item != nullptr && eEC_hole_item(*item)) w->trodden = 1;
    }
    // The test for 70 keeps the timer from going below 0 here.
    if (w->trodden == 1 && e->timer >= 70) e->timer -= 70;
}
void eBP_dw(eEC_Effect* e, Game* game) {
    const eBP_work* w = eEC_work<eBP_work>(e);
    const u8 alpha = eEC_adjust_u8(static_cast<s16>(800 - e->timer), w->sand ? 360 : 500, w->sand ? 600 : 799,
                                   150.0f, 0.0f);
    _texture_z_light_fog_prim_xlu(game->graph);
    Matrix_translate(e->position.x, e->position.y, e->position.z, 0);
    // The scale comes before the rotations, the reverse of print_matrix. As x and z outgrow y,
    // swapping the order would change the shape of a tilted print.
    Matrix_scale(e->scale.x, e->scale.y, e->scale.z, 1);
    Matrix_RotateZ(w->tilt_z, 1);
    Matrix_RotateX(w->tilt_x, 1);
    Matrix_RotateY(w->yaw, 1);
    if (!eEC_load(game)) return;
    print_colour(game, w->sand, alpha);
    eEC_dl(game, ef_bodyprint01_00_modelT);
}

}  // namespace

EF_PROFILE(footprint, eFP_init, eFP_ct, eFP_mv, eFP_dw, 65534, 255, 800.0f);
EF_PROFILE(turn_footprint, eTFP_init, eTFP_ct, none_mv, eTFP_dw, 65534, 255, 800.0f);
// Shares eTFP_ct with the turn print, so the two differ in init and draw alone.
EF_PROFILE(slip_footprint, eSFP_init, eTFP_ct, none_mv, eSFP_dw, 65534, 255, 800.0f);
EF_PROFILE(tumble_bodyprint, eBP_init, eBP_ct, eBP_mv, eBP_dw, 65534, 255, 800.0f);
