// The emotion marks that play once and end by themselves: the jolt, the
// anger vein, surprise, question and exclamation marks, the scheming glance
// and its sparkle, the light bulb and its flash, the cross and the breath
// puff.
#include "ef_kind_common.h"
#include "services/m_lib.h"

// Plays short emotion marks, each built from four callbacks listed in its EF_PROFILE line. An init
// places the mark and fills a slot of its own kind number through make_own or eEC_make_slot, and
// the ct then sets scale, offset and timer. In most marks the life loaded into timer is written
// again as a literal in mv or dw, where the age is life minus timer, so those numbers must change
// together. The dw callbacks turn age into scale, colour and alpha, and draw only if the matrix
// step succeeds. Kinds 16 and 27 also request a companion mark, 17 and 28, and pass it the
// priority and item name.
s16 getCamera2AngleY(Game* game);

EF_MODEL(ef_shock01_00_modelT);
EF_MODEL(ef_muka01_00_modelT);
EF_MODEL(ef_ha01_00_modelT);
EF_MODEL(ef_gimonhu01_00_modelT);
EF_MODEL(ef_kantanhu01_00_modelT);
EF_MODEL(ef_takurami01_yoko_modelT);
EF_MODEL(ef_takurami01_yoko_modelT2);
EF_MODEL(ef_takurami01_kira_modelT);
EF_MODEL(ef_takurami01_normal_render_mode);
EF_MODEL(ef_hirameki01_den_modelT);
EF_MODEL(ef_hirameki01_hikari_modelT);
EF_MODEL(ef_peke01_00_modelT);

namespace {

// Seven steps of two frames each, read with the same index as eSK_prim_table. Size and alpha both
// peak at step 2, and the last step has alpha 0, so the mark is gone by the time the index stops
// there.
const f32 eSK_scale_table[7] = {0.019f, 0.02375f, 0.0285f, 0.026125f, 0.02375f, 0.021375f, 0.019f};
const u8 eSK_prim_table[7][4] = {{255, 0, 0, 200},   {255, 128, 0, 227}, {255, 255, 0, 255}, {255, 191, 0, 191},
                                 {255, 128, 0, 128}, {255, 63, 0, 63},   {255, 0, 0, 0}};
const s16 eHA_angle_z_data[2] = {8192, -8192};
// The question and exclamation marks pop: squashed, stretched, then at rest.
const f32 eGM_scale_data[26][2] = {{0.5f, 0.5f}, {0.5f, 1.2f}, {0.5f, 2.0f}, {1.2f, 1.4f}, {2.0f, 0.7f},
                                   {1.5f, 0.8f}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1},
                                   {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1},
                                   {1, 1}, {1, 1}, {1, 1}, {1, 1}};
const Gfx* const eTM_direct2disp[2] = {ef_takurami01_yoko_modelT, ef_takurami01_yoko_modelT2};
const u8 eHiramekiD_01f_primR_envRG[2] = {0, 255};
const u8 eHiramekiD_01f_primGB[2] = {100, 255};

// The mark's own frame count: 0 on the first move.
inline s16 mark_t(const eEC_Effect* e, s16 life) { return static_cast<s16>(life - e->timer); }
// The cast to u16 wraps the difference into 0 to 65535, one full turn, so callers can test halves
// of the circle without caring about sign. An angle 8192 below the camera's gives 57344, not
// -8192.
inline u16 mark_rel(s16 angle, Game* game) { return static_cast<u16>(angle - getCamera2AngleY(game)); }
// The factor is 2 pi / 65536 and turns s16 angle units into radians: 16384 becomes about 1.5708, a
// quarter turn. Height is untouched, because the rotation is about Y.
inline void turn(xyz_t* v, s16 angle) { sMath_RotateY(v, angle * 9.58738e-05f); }
inline void sound(u16 num, const eEC_Effect* e) { sAdo_OngenTrgStart(num, &e->position); }
inline void make_own(s16 kind, xyz_t pos, const xyz_t* offset, Game* game, const void* ct_arg, u16 item, s32 prio) {
    eEC_make_slot(kind, pos, offset, game, ct_arg, item, prio, 0, 0);
}
void none_mv(eEC_Effect*, Game*) {}
void none_dw(eEC_Effect*, Game*) {}

// ---------------------------------------------------------------- shock

void eSK_init(xyz_t pos, s32 prio, s16, Game* game, u16 item, s16, s16) {
    static const xyz_t offset = {0.0f, 4.0f, 6.0f};
    make_own(0, pos, &offset, game, nullptr, item, prio);
}
void eSK_ct(eEC_Effect* e, Game*, const void*) { e->timer = 14; }
void eSK_mv(eEC_Effect* e, Game*) {
    // The timer still holds its starting value only on the first move, which makes this a one-time
    // trigger. If the life in eSK_ct changes, this 14 and the one in eSK_dw must follow.
    if (e->timer == 14) sound(45, e);
}
void eSK_dw(eEC_Effect* e, Game* game) {
    // Two frames share one table step: timer 9 gives 5 >> 1 = 2, the brightest entry. Timer 0
    // gives 7, which the clamp below brings back to 6, the last of the seven entries.
    s32 i = (14 - e->timer) >> 1;
    i = i < 0 ? 0 : (i > 6 ? 6 : i);
    e->scale = {eSK_scale_table[i], eSK_scale_table[i], eSK_scale_table[i]};
    // A false result ends the draw before any colour command or model list is added, so this frame
    // shows nothing. The other draws in the file follow the same order.
    if (!eEC_mark_matrix(game, e)) return;
    const u8* c = eSK_prim_table[i];
    eEC_prim(game, 128, c[0], c[1], c[2], c[3]);
    eEC_dl(game, ef_shock01_00_modelT);
}

// ---------------------------------------------------------------- muka

void eMK_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16, s16) {
    // The argument points at this call's own parameter, which is gone once init returns. That is
    // why eMK_ct copies the angle out and does not keep the pointer.
    make_own(2, pos, nullptr, game, &angle, item, prio);
}
void eMK_ct(eEC_Effect* e, Game* game, const void* ct_arg) {
    const s16 angle = ct_arg != nullptr ? *static_cast<const s16*>(ct_arg) : 0;
    e->scale = {0.0075f, 0.0075f, 0.0075f};
    // Picks the side of the head from the facing relative to the camera. A difference of 8192 puts
    // the mark at x = -10, while 57344, the same angle the other way, puts it at +10.
    e->offset.x = mark_rel(angle, game) <= 32766 ? -10.0f : 10.0f;
    e->offset.y = 9.0f;
    e->offset.z = 23.0f;
    e->timer = 40;
    sound(311, e);
}
void eMK_dw(eEC_Effect* e, Game* game) {
    const s16 t = mark_t(e, 40);
    // Green falls from 255 to 50 over the first 20 frames while red stays full, so the primitive
    // colour goes from yellow to red. The fade in alpha starts only at frame 20, when the colour
    // change is complete.
    const u8 g = eEC_adjust_u8(t, 0, 20, 255.0f, 50.0f);
    const u8 a = eEC_adjust_u8(t, 20, 41, 255.0f, 0.0f);
    const u8 r = eEC_adjust_u8(t, 0, 20, 255.0f, 100.0f);
    if (!eEC_mark_matrix(game, e)) return;
    eEC_prim(game, 128, 255, g, 50, a);
    eEC_env(game, r, 30, 30, 255);
    eEC_dl(game, ef_muka01_00_modelT);
}

// ---------------------------------------------------------------- ha

struct eHA_work {
    // 0 or 1, chosen once in eHA_ct. It selects the roll in eHA_angle_z_data and goes with the
    // sign of offset.x, so the two have to be set together.
    s16 side;
};

void eHA_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16, s16) {
    make_own(4, pos, nullptr, game, &angle, item, prio);
}
void eHA_ct(eEC_Effect* e, Game* game, const void* ct_arg) {
    const s16 angle = ct_arg != nullptr ? *static_cast<const s16*>(ct_arg) : 0;
    e->scale = {0.0067f, 0.0067f, 0.0067f};
    e->timer = 56;
    e->offset.y += 12.0f;
    // The top bit of the wrapped difference means half a turn or more, 32768 to 65535. Those
    // facings get side 1 and x + 16, the rest side 0 and x - 16. The side is fixed here and does
    // not follow a later camera turn.
    if (mark_rel(angle, game) & 0x8000) {
        eEC_work<eHA_work>(e)->side = 1;
        e->offset.x += 16.0f;
    } else {
        eEC_work<eHA_work>(e)->side = 0;
        e->offset.x -= 16.0f;
    }
}
void eHA_mv(eEC_Effect* e, Game*) {
    if (e->timer == 56) sound(44, e);
}
void eHA_dw(eEC_Effect* e, Game* game) {
    // Full alpha until frame 24, then down to 0 at frame 56, the end of the life: frame 40 is
    // halfway, at about 127.
    const u8 a = eEC_adjust_u8(mark_t(e, 56), 24, 56, 255.0f, 0.0f);
    const f32 s = eEC_reg_scale();
    const s16 side = eEC_work<eHA_work>(e)->side & 1;
    _texture_z_light_fog_prim_xlu(game->graph);
    Matrix_translate(e->position.x, e->position.y, e->position.z, 0);
    Matrix_mult(&eEC_play(game)->billboard_mtxf, 1);
    // The offset is applied after the billboard matrix, so it is measured along the camera's axes
    // and not the world's. It also comes before the roll, so the roll of 45 degrees either way
    // turns the mark about its own centre and does not swing it around the position.
    Matrix_translate(e->offset.x + eEC_reg(3192), e->offset.y + eEC_reg(3193), e->offset.z + eEC_reg(3194), 1);
    Matrix_RotateZ(eHA_angle_z_data[side], 1);
    Matrix_scale(e->scale.x * s, e->scale.y * s, e->scale.z * s, 1);
    if (!eEC_load(game)) return;
    eEC_prim(game, 128, 255, 255, 255, a);
    eEC_env(game, 0, 0, 255, 255);
    eEC_dl(game, ef_ha01_00_modelT);
}

// ---------------------------------------------------------------- gimonhu and kantanhu

void eGM_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16, s16) {
    // Fifteen units up and seven towards the facing angle. The vector is turned first and added to
    // the position afterwards, so the mark stays in front of the face whichever way it looks.
    xyz_t v = {0.0f, 15.0f, 7.0f};
    turn(&v, angle);
    xyz_t_add(&pos, &v, &pos);
    make_own(6, pos, nullptr, game, nullptr, item, prio);
}
void eGM_ct(eEC_Effect* e, Game*, const void*) {
    e->timer = 72;
    e->offset = {0.0f, 0.0f, 0.0f};
}
void eGM_mv(eEC_Effect* e, Game*) {
    if (e->timer == 72) sound(47, e);
}
void popping_mark_dw(eEC_Effect* e, Game* game, const Gfx* list) {
    const s16 t = mark_t(e, 72);
    const u8 a = eEC_adjust_u8(t, 64, 72, 255.0f, 0.0f);
    // Each pair of frames reads one row of eGM_scale_data. Frame 8 gives row 4, so the mark is
    // 0.016 wide and 0.0056 high, and from frame 12 on the factors are 1. The cap at 50 ends on
    // row 25, the last of the 26.
    s32 i = (t < 50 ? t : 50) >> 1;
    i = i < 0 ? 0 : (i > 25 ? 25 : i);
    e->scale = {0.008f * eGM_scale_data[i][0], 0.008f * eGM_scale_data[i][1], 0.008f};
    if (!eEC_mark_matrix(game, e)) return;
    eEC_prim(game, 128, 255, 255, 255, a);
    eEC_dl(game, list);
}
void eGM_dw(eEC_Effect* e, Game* game) { popping_mark_dw(e, game, ef_gimonhu01_00_modelT); }

void eKT_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16, s16) {
    // The same placing as in eGM_init, but z is -3, so this mark sits slightly behind the position
    // along the facing angle.
    xyz_t v = {0.0f, 15.0f, -3.0f};
    turn(&v, angle);
    xyz_t_add(&pos, &v, &pos);
    make_own(7, pos, nullptr, game, nullptr, item, prio);
}
void eKT_ct(eEC_Effect* e, Game*, const void*) {
    e->timer = 72;
    e->offset = {0.0f, 0.0f, 0.0f};
    // The sound starts here in the ct, which is why the kantanhu profile can use none_mv. Adding a
    // first-frame sound in a mv as well would play it twice.
    sound(331, e);
}
void eKT_dw(eEC_Effect* e, Game* game) { popping_mark_dw(e, game, ef_kantanhu01_00_modelT); }

// ---------------------------------------------------------------- takurami and its sparkle

struct eTM_block {
    s32 prio;
    s16 angle;
    u16 item_name;
};
// A copy of the block that eTM_init builds on its stack. It has to be kept because eTM_mv needs
// the angle, priority and item name ten frames later, when the sparkle is requested. The priority
// is narrowed from s32 to s16 here.
struct eTM_work {
    s16 side;
    s16 angle;
    s16 prio;
    u16 item_name;
};

void eTM_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16, s16) {
    xyz_t v = {0.0f, 0.0f, 6.9f};
    turn(&v, angle);
    xyz_t_add(&pos, &v, &pos);
    const eTM_block block = {prio, angle, item};
    static const xyz_t none = {0.0f, 0.0f, 0.0f};
    make_own(16, pos, &none, game, &block, item, prio);
}
void eTM_ct(eEC_Effect* e, Game* game, const void* ct_arg) {
    static const eTM_block none = {0, 0, 0};
    const eTM_block* block = ct_arg != nullptr ? static_cast<const eTM_block*>(ct_arg) : &none;
    // Taking off 32767 before the cast to s16 moves the half-turn split onto the sign. A facing
    // 8192 past the camera gives -24575, so side 0 and x + 15; one 40000 past it gives 7233, so
    // side 1 and x - 15.
    const s16 d = static_cast<s16>(block->angle - getCamera2AngleY(game) - 32767);
    // This copy must come before the two shifts below, or the sparkle would inherit them. The
    // field serves purely as storage here: eTM_mv does not add it to any motion.
    e->acceleration = e->position;  // the base position, kept for the sparkle
    e->position.y -= 3.0f;
    e->position.z += 10.0f;
    e->scale = {0.0f, 0.02f, 0.017f};
    e->timer = 54;
    eTM_work* w = eEC_work<eTM_work>(e);
    w->angle = block->angle;
    w->prio = static_cast<s16>(block->prio);
    w->item_name = block->item_name;
    if (d < 0) {
        w->side = 0;
        e->offset.x += 15.0f;
    } else {
        w->side = 1;
        e->offset.x -= 15.0f;
    }
    e->offset.z = 15.0f;
}
void eTM_mv(eEC_Effect* e, Game* game) {
    const s16 t = mark_t(e, 54);
    const eTM_work* w = eEC_work<eTM_work>(e);
    if (t == 0) sound(279, e);
    // Sent once, at frame 10, by which time the glance has finished opening in eTM_dw. With no
    // effect clip the sparkle is left out and the glance plays on alone.
    if (t == 10 && eEC_clip() != nullptr)
        eEC_request(17, e->acceleration, w->prio, w->angle, game, w->item_name, 0, 0);
}
void eTM_dw(eEC_Effect* e, Game* game) {
    const s16 t = mark_t(e, 54);
    // Only the width grows, from 0 to 0.017 in eight frames, so the mark opens sideways at a fixed
    // height of 0.02. This overwrites the zero width set in eTM_ct.
    e->scale.x = eEC_adjust(t, 0, 8, 0.0f, 0.017f);
    const u8 a = eEC_adjust_u8(t, 46, 54, 200.0f, 0.0f);
    if (!eEC_mark_matrix(game, e)) return;
    eEC_prim(game, 255, 0, 0, 0, a);
    eEC_dl(game, eTM_direct2disp[eEC_work<eTM_work>(e)->side & 1]);
}

void eTMK_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16, s16) {
    // Half a turn is taken off, so 0 means facing the camera, and the circle is then cut into six
    // sectors of about 60 degrees. A value of 20000 falls in the second and gives {13, -8, 14}.
    // The two middle sectors, for facings away from the camera, are the ones with negative z.
    const u16 d = static_cast<u16>(angle - getCamera2AngleY(game) - 32768);
    xyz_t offset;
    if (d <= 10922) offset = {6, -8, 14};
    else if (d <= 21846) offset = {13, -8, 14};
    else if (d <= 32768) offset = {13, -3, -14};
    else if (d <= 43690) offset = {-13, -3, -14};
    else if (d <= 54614) offset = {-13, -8, 14};
    else offset = {7, -8, 14};
    make_own(17, pos, &offset, game, nullptr, item, prio);
}
void eTMK_ct(eEC_Effect* e, Game*, const void*) {
    e->timer = 30;
    e->scale = {0.0f, 0.0f, 0.0f};
}
void eTMK_mv(eEC_Effect* e, Game*) {
    const s16 t = mark_t(e, 30);
    // Grows towards 0.009 and then shrinks back to 0 at frame 29, just before the life of 30 runs
    // out. Frame 5 gives 0.0045 on the way up, and frame 20 gives 0.0045 again on the way down.
    const f32 s = t <= 9 ? eEC_adjust(t, 0, 10, 0.0f, 0.009f) : eEC_adjust(t, 11, 29, 0.009f, 0.0f);
    e->scale = {s, s, s};
}
void eTMK_dw(eEC_Effect* e, Game* game) {
    if (!eEC_mark_matrix(game, e)) return;
    eEC_prim(game, 255, 255, 255, 255, 255);
    // Segment 8 is set before the model list because display-list commands take effect in order,
    // and a later setting would not reach this draw.
    eEC_seg8(game, ef_takurami01_normal_render_mode);
    eEC_dl(game, ef_takurami01_kira_modelT);
}

// ---------------------------------------------------------------- hirameki

void eHiramekiD_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16 arg_a, s16 arg_b) {
    if (eEC_clip() == nullptr) return;
    // The flash is requested before pos is raised, because eHiramekiH_init adds the same 24
    // itself. Asked for afterwards, it would appear 48 units up. Without a clip, the return above
    // means that neither the bulb nor the flash is made.
    eEC_request(28, pos, prio, angle, game, item, arg_a, arg_b);
    pos.y += 24.0f;
    make_own(27, pos, nullptr, game, nullptr, item, prio);
}
void eHiramekiD_ct(eEC_Effect* e, Game*, const void*) {
    e->timer = 72;
    e->offset = {0.0f, 0.0f, 0.0f};
    e->scale = {0.007f, 0.007f, 0.007f};
}
void eHiramekiD_mv(eEC_Effect* e, Game*) {
    if (e->timer == 72) sound(46, e);
}
void eHiramekiD_dw(eEC_Effect* e, Game* game) {
    const s16 t = mark_t(e, 72);
    const u8 a = eEC_adjust_u8(t, 64, 72, 255.0f, 0.0f);
    u8 pr = 255, pg = 255, pb = 100, er = 100, eg = 50;
    // The bulb flickers on. Frames 0 and 1 use primitive (0, 100, 100) over a black environment,
    // frames 2 and 3 use white over yellow, and from frame 4 the steady colours set above remain.
    // The test also keeps the index within the two-entry tables.
    if (t <= 3) {
        const s32 i = (t < 0 ? 0 : t) >> 1;
        pr = er = eg = eHiramekiD_01f_primR_envRG[i];
        pg = pb = eHiramekiD_01f_primGB[i];
    }
    if (!eEC_mark_matrix(game, e)) return;
    eEC_prim(game, 255, pr, pg, pb, a);
    eEC_env(game, er, eg, 0, 255);
    eEC_dl(game, ef_hirameki01_den_modelT);
}

void eHiramekiH_init(xyz_t pos, s32 prio, s16, Game* game, u16 item, s16, s16) {
    pos.y += 24.0f;
    make_own(28, pos, nullptr, game, nullptr, item, prio);
}
void eHiramekiH_ct(eEC_Effect* e, Game*, const void*) {
    e->timer = 12;
    e->offset = {0.0f, 0.0f, 0.0f};
}
void eHiramekiH_dw(eEC_Effect* e, Game* game) {
    const s16 t = mark_t(e, 12);
    const f32 s = eEC_adjust(t, 0, 12, 0.014f, 0.0175f);
    e->scale = {s, s, s};
    // Alpha climbs 0, 50, 100, 150 over frames 0 to 3, then jumps to 255 at frame 4 and falls to 0
    // at frame 12. The flash keeps growing through all of it.
    const u8 a = (t >= 0 && t <= 3) ? static_cast<u8>(50 * t) : eEC_adjust_u8(t, 4, 12, 255.0f, 0.0f);
    if (!eEC_mark_matrix(game, e)) return;
    eEC_prim(game, 255, 255, 255, 100, a);
    eEC_dl(game, ef_hirameki01_hikari_modelT);
}

// ---------------------------------------------------------------- bubu and ikigire

void eBubu_init(xyz_t pos, s32 prio, s16, Game* game, u16 item, s16, s16) {
    pos.y += 70.0f;
    make_own(46, pos, nullptr, game, nullptr, item, prio);
}
void eBubu_ct(eEC_Effect* e, Game*, const void*) {
    e->scale = {0.015f, 0.015f, 0.015f};
    // Unlike the sound helper above, this call takes no position, so the buzz is not tied to where
    // the mark stands.
    sAdo_SysTrgStart(4106);
}
void eBubu_dw(eEC_Effect* e, Game* game) {
    if (!eEC_sprite_matrix(game, e)) return;
    eEC_dl(game, ef_peke01_00_modelT);
}

void eIkigire_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16 arg_a, s16 arg_b) {
    s16 a = angle;
    if (eEC_clip() != nullptr) {
        // 90 degrees times 182.04445 units per degree is 16384, so an fqrand2 result of 0.25 turns
        // the angle by 4096 units, or 22.5 degrees. The new angle also steers the 5-unit step
        // below and goes on to kind 1, so the puff leaves in the direction it was moved.
        a = static_cast<s16>(a + static_cast<s32>(fqrand2() * 90.0f * 182.04445f));
        pos.x += 5.0f * sin_s(a);
        pos.z += 5.0f * cos_s(a);
        eEC_request(1, pos, prio, a, game, item, 0, 0);
    }
    // The slot is made with or without a clip, though only with one has pos been shifted. It draws
    // and moves nothing itself: its ct sets the timer to 0 and both per-frame callbacks are empty.
    // What shows comes from the request above.
    eEC_make_slot(98, pos, nullptr, game, nullptr, item, prio, arg_a, arg_b);
}
void eIkigire_ct(eEC_Effect* e, Game*, const void*) { e->timer = 0; }

}  // namespace

// The callbacks are given in the order init, ct, mv, dw. Since mv and dw have the same signature,
// their types would not reveal a swap.
EF_PROFILE(shock, eSK_init, eSK_ct, eSK_mv, eSK_dw, 65534, 255, 800.0f);
EF_PROFILE(muka, eMK_init, eMK_ct, none_mv, eMK_dw, 65534, 255, 800.0f);
EF_PROFILE(ha, eHA_init, eHA_ct, eHA_mv, eHA_dw, 65534, 255, 800.0f);
EF_PROFILE(gimonhu, eGM_init, eGM_ct, eGM_mv, eGM_dw, 65534, 255, 800.0f);
EF_PROFILE(kantanhu, eKT_init, eKT_ct, none_mv, eKT_dw, 65534, 255, 800.0f);
EF_PROFILE(takurami, eTM_init, eTM_ct, eTM_mv, eTM_dw, 65534, 17, 800.0f);
EF_PROFILE(takurami_kira, eTMK_init, eTMK_ct, eTMK_mv, eTMK_dw, 65535, 255, 800.0f);
EF_PROFILE(hirameki_den, eHiramekiD_init, eHiramekiD_ct, eHiramekiD_mv, eHiramekiD_dw, 65534, 255, 800.0f);
EF_PROFILE(hirameki_hikari, eHiramekiH_init, eHiramekiH_ct, none_mv, eHiramekiH_dw, 65534, 255, 800.0f);
EF_PROFILE(bubu, eBubu_init, eBubu_ct, none_mv, eBubu_dw, 65534, 255, 800.0f);
EF_PROFILE(ikigire, eIkigire_init, eIkigire_ct, none_mv, none_dw, 65534, 255, 800.0f);
