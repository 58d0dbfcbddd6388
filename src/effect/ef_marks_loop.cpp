// The marks that stay over a requester while its feeling lasts: laughter,
// the sweat emitter and its drops, sweat lines, thinking cogs, the gloom
// cloud, shiver lines, and the crying emitter with its tears. Each keeps
// itself alive by refilling its timer when it runs down to 1, until the
// requester kills it by kind; cogs and cloud then fade out.
#include "ef_kind_common.h"
#include "services/m_lib.h"

EF_MODEL(ef_warau01_00_modelT);
EF_MODEL(ef_warau01_01_modelT);
EF_MODEL(ef_warau01_02_modelT);
EF_MODEL(ef_warau01_03_modelT);
EF_MODEL(ef_ase01_00_modelT);
EF_MODEL(ef_ase02_00_modelT);
EF_MODEL(ef_ase02_01_modelT);
EF_MODEL(ef_ase02_02_modelT);
EF_MODEL(ef_ase02_03_modelT);
EF_MODEL(ef_think_l_modelT);
EF_MODEL(ef_think_s_modelT);
EF_MODEL(ef_doyon01_00_modelT);
EF_MODEL(ef_otikomi_us2_model);
EF_MODEL(ef_buruburu01_00_modelT);
EF_MODEL(ef_namida01_modelT);
EF_TEXTURE(ef_buruburu01_0_int_i4, 512);
EF_TEXTURE(ef_buruburu01_1_int_i4, 512);

namespace {

// Indexed by elapsed ticks halved, so each entry stands for two ticks and each model, listed
// twice, for four. The null entries at both ends are the blank gap between two bursts of the mark;
// eWU_dw tests for them before drawing.
const Gfx* const eWU_DispTable[12] = {nullptr,
                                      nullptr,
                                      ef_warau01_00_modelT,
                                      ef_warau01_00_modelT,
                                      ef_warau01_01_modelT,
                                      ef_warau01_01_modelT,
                                      ef_warau01_02_modelT,
                                      ef_warau01_02_modelT,
                                      ef_warau01_03_modelT,
                                      ef_warau01_03_modelT,
                                      nullptr,
                                      nullptr};
// One size for each two ticks of a drop's 20-tick life: it swells to 0.0027 at index 7, then
// shrinks. eASC_dw clamps its index to 9, so a change of length here needs the same change there.
const f32 eASC_scale_table[10] = {0.00027f, 0.00027f, 0.00027f, 0.00054f, 0.00108f,
                                  0.00162f, 0.00216f, 0.0027f,  0.00135f, 0.00054f};
// The length of four is tied to the mask of 3 in eAS2_dw.
const Gfx* const eAS2_model_table[4] = {ef_ase02_00_modelT, ef_ase02_01_modelT, ef_ase02_02_modelT,
                                        ef_ase02_03_modelT};
// Both scale tables and the texture table below share one index, so entry 0 of each belongs to the
// same pose and entry 1 to the other.
const f32 eBR_scale_x[2] = {0.015f, 0.016f};
const f32 eBR_scale_z[2] = {0.010f, 0.011f};
const u8* const eBR_tex_anime_table[2] = {ef_buruburu01_0_int_i4, ef_buruburu01_1_int_i4};

// Kind numbers handed to eEC_make_slot and eEC_request. The two emitters also spawn by them:
// eAS_mv asks for kAseCh and eNaku_mv for kNamida.
enum : s16 { kWarau = 3, kAse = 8, kAseCh = 9, kKangaeru = 10, kOtikomi = 11, kBuruburu = 12, kNaku = 25,
             kNamida = 26, kAse2 = 30 };

// Goes through the clip's procedure when there is one and calls eEL_SetContiniousEnv directly
// otherwise. life must equal the timer value the mark's ct set; frames is the length of the later
// passes and may differ, as with 26 and then 52 for the sweat marks.
inline void refill(eEC_Effect* e, s16 life, s16 frames) {
    Effect_clip* clip = eEC_clip();
    if (clip != nullptr && clip->set_continious_env_proc != nullptr) clip->set_continious_env_proc(e, life, frames);
    else eEL_SetContiniousEnv(e, life, frames);
}
// Called on each move for as long as the sound should last, not once at the start. A mark falls
// silent by no longer making this call, as eKG_mv does in its finish state.
inline void held_sound(u8 num, const eEC_Effect* e) { sAdo_OngenPos(eEC_sound_id(e), num, &e->position); }
// The factor is two pi divided by 65536, turning a 16-bit angle into the radians sMath_RotateY
// takes: 16384 becomes about 1.5708, a quarter turn.
inline void turn(xyz_t* v, s16 angle) { sMath_RotateY(v, angle * 9.58738e-05f); }
// ct_arg may point at a local or parameter of the calling init, as &angle does in eNaku_init, so
// it is valid just for the length of this call. A ct has to copy what it needs into the work area.
void own_make(s16 kind, xyz_t pos, const xyz_t* offset, Game* game, const void* ct_arg, u16 item, s32 prio, s16 a = 0,
              s16 b = 0) {
    eEC_make_slot(kind, pos, offset, game, ct_arg, item, prio, a, b);
}
// Fills the draw place in the profiles of the two emitters, whose drops and tears do the drawing.
void none_dw(eEC_Effect*, Game*) {}
inline void uniform(eEC_Effect* e, f32 s) { e->scale = {s, s, s}; }
// The debug offset of the mark Parts' own matrices.
inline xyz_t debug_offset(void) { return {(f32)eEC_reg(3192), (f32)eEC_reg(3193), (f32)eEC_reg(3194)}; }

// ---------------------------------------------------------------- warau

void eWU_init(xyz_t pos, s32 prio, s16, Game* game, u16 item, s16, s16) {
    own_make(kWarau, pos, nullptr, game, nullptr, item, prio);
}
// The 24 set here is also the life given to refill in eWU_mv and the base of the frame index in
// eWU_dw; change all three together.
void eWU_ct(eEC_Effect* e, Game*, const void*) {
    uniform(e, 0.0045f);
    e->offset = {0.0f, 0.0f, 0.0f};
    e->timer = 24;
}
void eWU_mv(eEC_Effect* e, Game*) {
    // First and later passes have the same length, so the index in eWU_dw runs through the whole
    // table again after each refill.
    refill(e, 24, 24);
    held_sound(15, e);
}
void eWU_dw(eEC_Effect* e, Game* game) {
    // Timer 24 gives entry 0, timer 20 gives entry 2, the first visible model, and timer 0 gives
    // 12, which is past the end. The clamp brings that back to 11, a blank entry.
    s32 i = (24 - e->timer) >> 1;
    i = i < 0 ? 0 : (i > 11 ? 11 : i);
    if (eWU_DispTable[i] == nullptr || !eEC_mark_matrix(game, e)) return;
    eEC_prim(game, 128, 255, 255, 255, 255);
    eEC_env(game, 0, 0, 255, 255);
    eEC_dl(game, eWU_DispTable[i]);
}

// ---------------------------------------------------------------- ase and its drops

void eAS_init(xyz_t pos, s32 prio, s16, Game* game, u16 item, s16, s16) {
    own_make(kAse, pos, nullptr, game, nullptr, item, prio);
}
// No scale or offset is set, because the emitter draws nothing itself.
void eAS_ct(eEC_Effect* e, Game*, const void*) { e->timer = 26; }
void eAS_mv(eEC_Effect* e, Game* game) {
    refill(e, 26, 52);
    // An odd timer lets a drop out on every second tick, at 25, 23, 21 and so on. The drop takes
    // over the emitter's current position, priority and item name, and from then on moves by
    // itself.
    if (eEC_clip() != nullptr && (e->timer & 1)) eEC_request(kAseCh, e->position, e->prio, 0, game, e->item_name, 0, 0);
}

}  // namespace

// This helper and the next stand outside the unnamed namespace and so have external linkage: code
// in other files can call them, and a change to speed or gravity reaches those callers too.
void eASC_DecideASCeDirect(xyz_t* velocity) { eEL_RandomFirstSpeed(velocity, 2.7f, 180.0f, 0.0f); }
// Added to the velocity once per move, so over the 20 ticks of a drop the upward speed falls by
// about 1.15.
void eASC_SetAseGravity(xyz_t* acceleration) { *acceleration = {0.0f, -0.0575f, 0.0f}; }

namespace {

void eASC_init(xyz_t pos, s32 prio, s16, Game* game, u16 item, s16, s16) {
    own_make(kAseCh, pos, nullptr, game, nullptr, item, prio);
}
// The scale set here is a starting value; eASC_dw replaces it from the table before each draw.
void eASC_ct(eEC_Effect* e, Game*, const void*) {
    e->timer = 20;
    eASC_DecideASCeDirect(&e->velocity);
    eASC_SetAseGravity(&e->acceleration);
    uniform(e, 0.0027f);
}
void eASC_mv(eEC_Effect* e, Game*) {
    // Velocity is updated before position, so gravity already counts in the first move. Swapping
    // the two lines would change the arc.
    xyz_t_add(&e->velocity, &e->acceleration, &e->velocity);
    xyz_t_add(&e->position, &e->velocity, &e->position);
}
void eASC_dw(eEC_Effect* e, Game* game) {
    // Timer 20 gives entry 0 and timer 6 gives entry 7, the largest size. Timer 0 would give 10,
    // so the clamp holds the last entry.
    s32 i = (20 - e->timer) >> 1;
    i = i < 0 ? 0 : (i > 9 ? 9 : i);
    uniform(e, eASC_scale_table[i]);
    if (!eEC_sprite_matrix(game, e)) return;
    eEC_dl(game, ef_ase01_00_modelT);
}

// ---------------------------------------------------------------- ase2

struct eAS2_work {
    // Runs on through the refills instead of restarting with the timer, so the animation does not
    // jump when a pass ends.
    s16 frame;
};

void eAS2_init(xyz_t pos, s32 prio, s16, Game* game, u16 item, s16 a, s16 b) {
    // Static, so the pointer handed to own_make stays valid after this function returns.
    static const xyz_t offset = {0.0f, 0.0f, 30.0f};
    own_make(kAse2, pos, &offset, game, nullptr, item, prio, a, b);
}
void eAS2_ct(eEC_Effect* e, Game*, const void*) {
    uniform(e, 0.006f);
    eEC_work<eAS2_work>(e)->frame = 0;
    e->timer = 26;
}
void eAS2_mv(eEC_Effect* e, Game*) {
    refill(e, 26, 52);
    eEC_work<eAS2_work>(e)->frame++;
    // A nonzero arg_b, passed in as b by the requester, gives the same mark without its sound.
    if (e->arg_b == 0) held_sound(41, e);
}
void eAS2_dw(eEC_Effect* e, Game* game) {
    // Each model stays for four ticks: frames 0 to 3 give model 0, 4 to 7 give model 1, and 16 is
    // back at 0. The mask keeps the index in 0 to 3 even if the counter wraps to a negative
    // number.
    const s32 frame = (eEC_work<eAS2_work>(e)->frame >> 2) & 3;
    if (!eEC_mark_matrix(game, e)) return;
    eEC_dl(game, eAS2_model_table[frame]);
}

// ---------------------------------------------------------------- kangaeru

struct eKG_work {
    // Counts 0 to 24. The cogs turn while it is 9 or less, so ten ticks of motion are followed by
    // fifteen of rest.
    s16 cycle;
    // Angles of the two cogs in 16-bit units. They turn in opposite directions, the small one
    // about one and a half times as fast: 682 against 455 a tick.
    s16 big;
    s16 small;
    // Held as s16 but kept within 0 to 255, since eKG_dw narrows it to a byte.
    s16 alpha;
};

void eKG_init(xyz_t pos, s32 prio, s16, Game* game, u16 item, s16, s16) {
    // pos is a copy, so lifting it changes the place of the mark and not the caller's value.
    pos.y += 21.0f;
    own_make(kKangaeru, pos, nullptr, game, nullptr, item, prio);
}
void eKG_ct(eEC_Effect* e, Game*, const void*) {
    uniform(e, 0.01f);
    e->timer = 36;
    eKG_work* w = eEC_work<eKG_work>(e);
    *w = {0, 0, 0, 255};
}
void eKG_mv(eEC_Effect* e, Game*) {
    eKG_work* w = eEC_work<eKG_work>(e);
    // Taken before the step so that the wrap can be seen. The angle turns negative at half a turn,
    // and just the change from negative to zero or more marks a full one: after 144 steps big is
    // -16, the 145th makes it 439, and both cogs are set to 0.
    const s16 prev = w->big;
    refill(e, 36, 20);
    if (w->cycle <= 9) {
        w->big = static_cast<s16>(w->big + 455);
        w->small = static_cast<s16>(w->small - 682);
        // A full turn of the big cog puts both back to rest.
        if (w->big >= 0 && prev < 0) w->big = w->small = 0;
    }
    if (++w->cycle > 24) w->cycle = 0;
    // The finish pass starts from the 7 in this kind's profile, so 7 - timer runs up from 0 and
    // alpha falls from 255 to 0. No sound is held here, which lets it end with the fade.
    if (e->state == eEC_STATE_FINISH) {
        w->alpha = eEC_adjust_u8(static_cast<s16>(7 - e->timer), 0, 6, 255.0f, 0.0f);
    } else {
        held_sound(88, e);
        w->alpha = 255;
    }
}
void eKG_cog(eEC_Effect* e, Game* game, f32 cx, f32 cy, s16 angle, const Gfx* list, u8 alpha) {
    const xyz_t d = debug_offset();
    Matrix_translate(e->position.x, e->position.y, e->position.z, 0);
    Matrix_mult(&eEC_play(game)->billboard_mtxf, 1);
    Matrix_translate(e->offset.x + d.x, e->offset.y - 6.0f + d.y, e->offset.z + 30.0f + d.z, 1);
    Matrix_scale(e->scale.x, e->scale.y, e->scale.z, 1);
    // This shift follows the scale, so cx and cy are in model units: 950 at a scale of 0.008 is
    // 7.6 units. The rotation comes after it, so the cog spins about its own centre and not about
    // the middle of the pair.
    Matrix_translate(cx, cy, 0.0f, 1);
    Matrix_RotateZ(angle, 1);
    if (!eEC_load(game)) return;
    eEC_prim(game, 255, 255, 255, 255, alpha);
    eEC_dl(game, list);
}
void eKG_dw(eEC_Effect* e, Game* game) {
    const eKG_work* w = eEC_work<eKG_work>(e);
    if (e->state == eEC_STATE_RUN) {
        // Growth belongs to the first pass alone: timer 36 gives size 0 and timer 29 the full
        // 0.008. Without the state test the cogs would shrink and grow again after each refill.
        const f32 s = eEC_adjust(static_cast<s16>(36 - e->timer), 0, 7, 0.0f, 0.008f);
        e->scale = {s, s, 1.0f};
    } else {
        e->scale = {0.008f, 0.008f, 0.8f};
    }
    _texture_z_light_fog_prim_xlu(game->graph);
    const u8 alpha = static_cast<u8>(w->alpha);
    eKG_cog(e, game, -475.0f, 950.0f, w->big, ef_think_l_modelT, alpha);
    eKG_cog(e, game, 475.0f, 0.0f, w->small, ef_think_s_modelT, alpha);
}

// ---------------------------------------------------------------- otikomi

struct eOMN_work {
    // The angle of the axis along which eOMN_dw can stretch the cloud.
    s16 wobble;
    // Phase of the squash; its step per tick is kept in acceleration.x.
    s16 phase;
};

void eOMN_init(xyz_t pos, s32 prio, s16, Game* game, u16 item, s16, s16) {
    static const xyz_t offset = {0.0f, 0.0f, 19.0f};
    own_make(kOtikomi, pos, &offset, game, nullptr, item, prio);
}
void eOMN_ct(eEC_Effect* e, Game*, const void*) {
    e->timer = 22;
    *eEC_work<eOMN_work>(e) = {0, 0};
    // The motion fields are borrowed here and do not move the mark: acceleration.x is the phase
    // step, velocity.x the strength of the squash, and velocity.y and velocity.z the resulting
    // scale factors. Adding them to the position, as other marks do, would throw the cloud away.
    e->acceleration.x = 10000.0f;
    e->velocity = {0.4f, 0.0f, 0.0f};
    e->position.y += 17.0f;
}
void eOMN_mv(eEC_Effect* e, Game*) {
    eOMN_work* w = eEC_work<eOMN_work>(e);
    w->wobble = static_cast<s16>(w->wobble + 416);
    w->phase = static_cast<s16>(w->phase + static_cast<s32>(e->acceleration.x));
    // The two factors mirror each other, so the cloud widens as it flattens. At a strength of 0.4
    // and a sine of 1 they are 0.6 and 1.4.
    const f32 s = sin_s(w->phase) * e->velocity.x;
    e->velocity.y = 1.0f - s;
    e->velocity.z = 1.0f + s;
    // Strength and phase step are eased towards 0.025 and 2000. The cloud arrives with a hard,
    // quick wobble, about 6.5 ticks a turn, and settles into a faint one of about 33 ticks.
    add_calc(&e->velocity.x, 0.025f, 0.022f, 0.1f, 0.001f);
    add_calc(&e->acceleration.x, 2000.0f, 0.022f, 6000.0f, 0.01f);
    refill(e, 22, 100);
}
void eOMN_dw(eEC_Effect* e, Game* game) {
    const eOMN_work* w = eEC_work<eOMN_work>(e);
    // Driven by the frame counter and not by the timer, so the lines keep flowing smoothly across
    // a refill.
    Gfx* scroll = two_tex_scroll_selkor(game->graph, 0, 0, 0, 16, 16, 1, 0, 25 * eEC_play(game)->frame_counter, 64, 32);
    // These are the settled values. The continuing state uses them unchanged; the first pass
    // replaces the sizes and the finish pass the alphas.
    f32 s1 = 0.01f, s2 = 0.0135f;
    u8 cloud = 255, lines = 100;
    if (e->state == eEC_STATE_RUN) {
        const s16 t = static_cast<s16>(22 - e->timer);
        // The cloud grows during ticks 0 to 10 and the lines follow during 10 to 21, filling the
        // 22-tick first pass.
        s1 = eEC_adjust(t, 0, 10, 0.0f, 0.01f);
        s2 = eEC_adjust(t, 10, 21, 0.0f, 0.0135f);
        held_sound(89, e);
    } else if (e->state == eEC_STATE_CONTINIOUS) {
        held_sound(89, e);
    } else {
        // Counts up from 0 because the finish pass is 10 ticks long, the number in this kind's
        // profile.
        const s16 t = static_cast<s16>(10 - e->timer);
        cloud = eEC_adjust_u8(t, 0, 9, 255.0f, 0.0f);
        lines = eEC_adjust_u8(t, 0, 9, 100.0f, 0.0f);
    }
    _texture_z_light_fog_prim_xlu(game->graph);
    const xyz_t d = debug_offset();
    Matrix_translate(e->position.x, e->position.y + 4.0f, e->position.z, 0);
    Matrix_mult(&eEC_play(game)->billboard_mtxf, 1);
    Matrix_translate(e->offset.x + d.x, e->offset.y + d.y, e->offset.z + 2.0f + d.z, 1);
    // With this register set, the cloud is turned, stretched by 1.025 along one axis and turned
    // back, so the bulge travels round while the picture stays upright. Otherwise a fixed scale is
    // used.
    if (eEC_reg(3168) != 0) {
        Matrix_RotateZ(static_cast<s16>(-w->wobble), 1);
        Matrix_scale(1.025f * s1, s1, s1, 1);
        Matrix_RotateZ(w->wobble, 1);
    } else {
        Matrix_scale(0.01f, 0.01f, 0.01f, 1);
    }
    // Despite its name velocity.z drives the width here, and velocity.y the height.
    Matrix_scale(1.3f * e->velocity.z, e->velocity.y, 1.0f, 1);
    if (!eEC_load(game)) return;
    eEC_prim(game, 255, 40, 30, 40, cloud);
    eEC_env(game, 100, 100, 255, 255);
    eEC_dl(game, ef_doyon01_00_modelT);
    // The matrix is started afresh, so the lines take neither the squash nor the wobble of the
    // cloud.
    Matrix_translate(e->position.x, e->position.y, e->position.z, 0);
    Matrix_mult(&eEC_play(game)->billboard_mtxf, 1);
    Matrix_translate(e->offset.x + d.x, e->offset.y + d.y, e->offset.z + d.z, 1);
    Matrix_scale(0.015f, s2, 0.01f, 1);
    if (!eEC_load(game)) return;
    eEC_prim(game, 255, 0, 255, 255, lines);
    eEC_seg9(game, scroll);
    eEC_dl(game, ef_otikomi_us2_model);
}

// ---------------------------------------------------------------- buruburu

void eBR_init(xyz_t pos, s32 prio, s16, Game* game, u16 item, s16, s16) {
    static const xyz_t offset = {0.0f, -10.0f, 0.0f};
    own_make(kBuruburu, pos, &offset, game, nullptr, item, prio);
}
// Only the y scale set here lasts; eBR_dw replaces x and z before each draw.
void eBR_ct(eEC_Effect* e, Game*, const void*) {
    uniform(e, 0.01f);
    e->timer = 8;
}
void eBR_mv(eEC_Effect* e, Game*) {
    refill(e, 8, 8);
    held_sound(45, e);
}
void eBR_dw(eEC_Effect* e, Game* game) {
    // The pose changes every two ticks: timers 8 to 1 give 0, 1, 1, 0, 0, 1, 1, 0. As the pattern
    // repeats after four ticks and the life is 8, a refill does not break the rhythm.
    const s32 f = (e->timer >> 1) & 1;
    e->scale.x = eBR_scale_x[f];
    e->scale.z = eBR_scale_z[f];
    if (!eEC_mark_matrix(game, e)) return;
    eEC_seg8(game, eBR_tex_anime_table[f]);
    eEC_dl(game, ef_buruburu01_00_modelT);
}

// ---------------------------------------------------------------- naku and its tears

struct eNaku_work {
    s16 angle;
    // Number of tears sent; its lowest bit picks the side of the next one.
    s16 tears;
};
// The shape of the data that eNamida_init passes and eNamida_ct reads back through a void pointer.
// The compiler cannot check that the two agree.
struct eNamida_arg {
    s16 angle;
    s16 side;
};
// Copy held in the slot, because the eNamida_arg it is filled from is a local of eNamida_init.
struct eNamida_work {
    s16 angle;
    s16 side;
};

void eNaku_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16, s16) {
    // Six units behind the requester along its facing: at angle 0 the source moves to z - 6.
    xyz_t v = {0.0f, 0.0f, -6.0f};
    turn(&v, angle);
    xyz_t_add(&pos, &v, &pos);
    own_make(kNaku, pos, nullptr, game, &angle, item, prio);
}
void eNaku_ct(eEC_Effect* e, Game*, const void* ct_arg) {
    eNaku_work* w = eEC_work<eNaku_work>(e);
    w->angle = ct_arg != nullptr ? *static_cast<const s16*>(ct_arg) : 0;
    w->tears = 0;
    e->timer = 32;
}
void eNaku_mv(eEC_Effect* e, Game* game) {
    eNaku_work* w = eEC_work<eNaku_work>(e);
    refill(e, 32, 18);
    // The side counter goes up just when a tear is requested, so left out ticks do not upset the
    // alternation of sides.
    if ((e->timer & 1) && eEC_clip() != nullptr) {
        eEC_request(kNamida, e->position, e->prio, w->angle, game, e->item_name, static_cast<s16>(w->tears & 1), 0);
        w->tears++;
    }
    held_sound(46, e);
}

void eNamida_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16 a, s16) {
    // The side arrives as argument a, as eNaku_mv sends it.
    const eNamida_arg arg = {angle, a};
    const xyz_t d = debug_offset();
    const xyz_t offset = {d.x, d.y, 10.0f + d.z};
    own_make(kNamida, pos, &offset, game, &arg, item, prio);
}
void eNamida_ct(eEC_Effect* e, Game*, const void* ct_arg) {
    eNamida_work* w = eEC_work<eNamida_work>(e);
    const eNamida_arg arg = ct_arg != nullptr ? *static_cast<const eNamida_arg*>(ct_arg) : eNamida_arg{0, 0};
    e->timer = 30;
    w->angle = arg.angle;
    w->side = arg.side;
    eEL_RandomFirstSpeed(&e->velocity, 1.85f, 40.0f, 40.0f);
    // Tilts the first speed by 55 degrees, one way for side 0 and the other for side 1, so the
    // tears spread in two streams. Another value leaves it untilted.
    if (w->side == 0) sMath_RotateZ(&e->velocity, 0.9599311f);
    else if (w->side == 1) sMath_RotateZ(&e->velocity, -0.9599311f);
    e->acceleration = {0.0f, -0.0675f, 0.0f};
    e->scale = {0.0f, 0.0f, 0.0f};
}
void eNamida_mv(eEC_Effect* e, Game*) {
    xyz_t_add(&e->velocity, &e->acceleration, &e->velocity);
    // The arc is built up in offset, in the requester's own axes, while position stays at the
    // source. eNamida_dw turns it to the facing.
    xyz_t_add(&e->offset, &e->velocity, &e->offset);
    const s16 t = static_cast<s16>(30 - e->timer);
    // Grows to 0.0027 during ticks 0 to 18 and shrinks back to 0 during 20 to 30, so a tear
    // neither pops in nor cuts off.
    uniform(e, t <= 19 ? eEC_adjust(t, 0, 18, 0.0f, 0.0027f) : eEC_adjust(t, 20, 30, 0.0027f, 0.0f));
}
void eNamida_dw(eEC_Effect* e, Game* game) {
    // A copy is turned. Turning e->offset itself would add the angle again on each draw and spoil
    // the sum that eNamida_mv keeps.
    xyz_t o = e->offset;
    turn(&o, eEC_work<eNamida_work>(e)->angle);
    _texture_z_light_fog_prim_xlu(game->graph);
    Matrix_translate(e->position.x, e->position.y, e->position.z, 0);
    Matrix_translate(o.x, o.y, o.z, 1);
    // Placed after the offset so that the arc lies in world axes; the billboard then just faces
    // the tear to the camera.
    Matrix_mult(&eEC_play(game)->billboard_mtxf, 1);
    Matrix_scale(e->scale.x, e->scale.y, e->scale.z, 1);
    if (!eEC_load(game)) return;
    eEC_dl(game, ef_namida01_modelT);
}

}  // namespace

// The functions stand in the order init, ct, mv, dw. The last two have the same signature, so
// their types would not show a swap.
EF_PROFILE(warau, eWU_init, eWU_ct, eWU_mv, eWU_dw, 65535, 255, 800.0f);
EF_PROFILE(ase, eAS_init, eAS_ct, eAS_mv, none_dw, 65535, 255, 800.0f);
EF_PROFILE(ase_ch, eASC_init, eASC_ct, eASC_mv, eASC_dw, 65535, 255, 800.0f);
EF_PROFILE(ase2, eAS2_init, eAS2_ct, eAS2_mv, eAS2_dw, 65535, 255, 800.0f);
// The 7 is the length of the finish pass and has to match the 7 in the fade of eKG_mv.
EF_PROFILE(kangaeru, eKG_init, eKG_ct, eKG_mv, eKG_dw, 7, 255, 800.0f);
// The 10 goes with the 10 - timer of the fade in eOMN_dw.
EF_PROFILE(otikomi, eOMN_init, eOMN_ct, eOMN_mv, eOMN_dw, 10, 255, 800.0f);
EF_PROFILE(buruburu, eBR_init, eBR_ct, eBR_mv, eBR_dw, 65535, 255, 800.0f);
EF_PROFILE(naku, eNaku_init, eNaku_ct, eNaku_mv, none_dw, 65535, 255, 800.0f);
EF_PROFILE(namida, eNamida_init, eNamida_ct, eNamida_mv, eNamida_dw, 65534, 255, 800.0f);
