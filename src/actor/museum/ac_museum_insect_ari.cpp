// The insect room's ants and dung beetle: ants sent one by one along a
// three-point trail at the back of the terrarium, and a dung beetle that
// pushes its ball round an ellipse in the middle of the room, standing on
// its head behind it, and rests between rounds.
#include "ac_museum_insect.h"

#include "graphics/sys_math3d.h"
#include "graphics/sys_matrix.h"
#include "libcq/qrand.h"
#include "services/m_lib.h"

#include <cmath>

// Two kinds share this code, and each runs through a construct, move and draw call. The ant kind's
// own record is a spawner: its timer fills free slots of the actor's ant array, and its move and
// draw loop over the slots marked present until an ant reaches the trail's end and frees its slot.
// The dung beetle keeps its state in its record's generic slots: a stored step function alternates
// rest and travel and places the ball first, then the beetle behind it. The ball's roll is then
// built up as three angles that the draw reads.
MINSECT_MODEL(act_m_mu_ariT_model);
// The balls the dung beetle pushes are the field ball's own models.
extern Gfx act_ball_b_model[];
extern Gfx act_ball_d_model[];
extern Gfx act_ball_s_model[];
MINSECT_MODEL(act_m_mu_fun1_model);
MINSECT_MODEL(act_m_mu_fun2_model);
MINSECT_DISP_TBL(m_ari_disp_tbl, act_m_mu_ariT_model);
MINSECT_DISP_TBL(m_fun_disp_tbl, act_m_mu_fun1_model, act_m_mu_fun2_model);
extern Gfx ef_shadow_insect_modelT[];

// A const at file scope has internal linkage in C++, so this extern declaration is what lets the
// table be seen from elsewhere.
extern const xyz_t ari_rail_pos[3];
// The sway in ari_alone_move repeats these end points as 217, 347 and their distance 130, so the
// trail and that formula must change together.
const xyz_t ari_rail_pos[3] = {{217.0f, 45.0f, -14.0f}, {282.0f, 45.0f, 10.0f}, {347.0f, 45.0f, -14.0f}};
const xyz_t mi_fun_center_pos = {320.0f, 45.0f, 200.0f};
// Indexed by the beetle's swork[0], drawn once at construction, so a beetle keeps the same ball
// for its whole life.
Gfx* const ball_model_tbl[3] = {act_ball_b_model, act_ball_d_model, act_ball_s_model};

void ari_alone_ct(Museum_insect* ant);
void ari_alone_dt(Museum_insect* ant);
void ari_alone_make(Museum_insect* first, Game_play* play);
void ari_alone_move(Museum_insect* ant);
void ari_alone_draw(Museum_insect* ant, Game_play* play);
void minsect_ari_ct(Museum_insect* r, Game_play* play);
void minsect_ari_mv(Museum_insect* r, Game_play* play);
void minsect_ari_dw(Museum_insect* r, Game_play* play);
void mi_fun_setupAction(Museum_insect* r, s32 state, Game_play* play);
void minsect_fun_ct(Museum_insect* r, Game_play* play);
void minsect_fun_mv(Museum_insect* r, Game_play* play);
void minsect_fun_dw(Museum_insect* r, Game_play* play);

namespace {

// Binary angle units in one degree: 65536 / 360.
constexpr f32 kDeg = 182.04445f;

// Null while the room actor does not exist, so callers test the result before touching a slot.
Museum_insect* ants() { return MI_Control_Actor != nullptr ? MI_Control_Actor->ari : nullptr; }

// Gives 20 to about 120 frames between two ants.
s16 spawn_time() { return static_cast<s16>(static_cast<s32>(100.0f * fqrand()) + 20); }

// ---- the dung beetle's states ----
enum { FUN_WAIT, FUN_MOVE };

// fwork[0] is the pace, from 0 to 1. Resting eases it down instead of clearing it, and since
// minsect_fun_mv turns the ball by it, the roll dies away smoothly while the positions stay put.
void fun_wait(Museum_insect* r, Game_play* play) {
    add_calc(&r->fwork[0], 0.0f, 0.0253206f, 0.125f, 0.025f);
    if (--r->timer < 0) mi_fun_setupAction(r, FUN_MOVE, play);
}

void fun_move(Museum_insect* r, Game_play* play) {
    add_calc(&r->fwork[0], 1.0f, 0.0253206f, 0.125f, 0.025f);
    // The direction round the ellipse, 1 or -1; it signs the wobble, the orbit step and the lead
    // alike, so the ball stays in front either way.
    const s16 dir = r->swork[9];
    r->swork[8] = static_cast<s16>(r->swork[8] + dir * static_cast<s32>(kDeg * 0.01f));
    // The orbit step is 9 units a frame at full pace and is cut to a whole number: a pace of 0.5
    // gives 4, and a pace under 1/9 gives no advance. A full round takes about 7280 frames.
    r->swork[4] = static_cast<s16>(r->swork[4] + static_cast<s32>(r->fwork[0] * (dir * static_cast<s32>(kDeg * 0.05f))));
    const s16 lead = static_cast<s16>(dir * static_cast<s32>(kDeg * 12.0f));
    const s16 wobble = r->swork[8];
    const s16 ahead = static_cast<s16>(r->swork[4] + lead);
    const xyz_t& c = mi_fun_center_pos;
    // The ball sits 12 degrees further along the ellipse than the orbit angle. The ellipse has
    // radii 74 and 59, and its centre itself circles slowly with a radius of 2, so successive
    // rounds do not retrace one path.
    r->sub_position = {c.x + 2.0f * cos_s(wobble) + 74.0f * cos_s(ahead), 45.0f,
                       c.z + 2.0f * sin_s(wobble) + 59.0f * sin_s(ahead)};
    const f32 on_x = c.x + 2.0f * cos_s(wobble) + 74.0f * cos_s(r->swork[4]);
    const f32 on_z = c.z + 2.0f * sin_s(wobble) + 59.0f * sin_s(r->swork[4]);
    // The heading runs from the orbit point to the ball. The beetle is then set 15 units behind
    // the ball on that line, which keeps the gap constant although the chord's length changes
    // round the ellipse.
    r->angle.y = atans_table(r->sub_position.z - on_z, r->sub_position.x - on_x);
    r->position.x = r->sub_position.x - 15.0f * sin_s(r->angle.y);
    r->position.z = r->sub_position.z - 15.0f * cos_s(r->angle.y);
    r->swork[5] = static_cast<s16>(r->swork[5] + 512);
    // The absolute sine gives a nod every 64 frames, pitching the body between -50 and about -58.4
    // degrees.
    r->angle.x = static_cast<s16>(static_cast<s32>(std::fabs(sin_s(r->swork[5])) * -1536.0f) +
                                  static_cast<s32>(-50.0f * kDeg));
    // Swaps between the two leg models every eight frames; swork[6] is the table entry the draw
    // uses.
    if (++r->swork[7] > 7) {
        r->swork[7] = 0;
        r->swork[6] ^= 1;
    }
    // A nonzero debug register 2905 keeps the beetle travelling past its timer.
    if (--r->timer < 0 && minsect_reg(2905) == 0) mi_fun_setupAction(r, FUN_WAIT, play);
}

}  // namespace

// ---- ants ----------------------------------------------------------------------------------------

void ari_alone_dt(Museum_insect* ant) { ant->flags &= static_cast<u16>(~MINSECT_FLAG_PRESENT); }

// Fills a free slot for one walk. The scale is not set here: minsect_ari_mv copies it from the
// kind's record before the ant is first drawn.
void ari_alone_ct(Museum_insect* ant) {
    ant->flags |= MINSECT_FLAG_PRESENT;
    ant->type = 38;
    // Two ants in three start at the low-x end and walk towards +x; the others start at the far
    // end with direction -1. Both make for the middle point first.
    const bool from_start = fqrand() < 0.6666667f;
    ant->position = ari_rail_pos[from_start ? 0 : 2];
    ant->swork[2] = static_cast<s16>(from_start ? 1 : -1);
    ant->swork[0] = 1;
    ant->speed = 0.05f + 0.25f * fqrand();
    ant->timer = static_cast<s16>(static_cast<s32>(1160.0f * fqrand()) + 40);
    // A sideways offset held for the whole walk and added to each target's z, so that ants do not
    // follow one exact line.
    ant->fwork[1] = 5.0f * fqrand2();
    ant->fwork[0] = 0.0f;
    ant->angle = {0, 0, 0};
    ant->light = -1;
}

// Takes the first free slot; when all are in use, no ant is added and the next spawn waits for a
// new timer.
void ari_alone_make(Museum_insect* first, Game_play*) {
    for (s32 i = 0; i < MINSECT_ARI_NUM; i++) {
        if ((first[i].flags & MINSECT_FLAG_PRESENT) == 0) {
            ari_alone_ct(&first[i]);
            return;
        }
    }
}

void ari_alone_move(Museum_insect* ant) {
    const s32 next = ant->swork[0] < 0 ? 0 : (ant->swork[0] > 2 ? 2 : ant->swork[0]);
    xyz_t target = ari_rail_pos[next];
    target.z += ant->fwork[1];
    ant->timer--;
    // Speed 0 marks a pause. A walking speed is at least 0.05, so the two cannot be confused, and
    // the shared timer counts down whichever is running.
    if (ant->speed <= 0.0f) {
        if (ant->timer < 0) {
            ant->speed = 0.05f + 0.25f * fqrand();
            ant->timer = static_cast<s16>(static_cast<s32>(1160.0f * fqrand()) + 40);
        }
        return;
    }
    // Distance still to go along x, from 130 down to 0, mapped to one full sine wave.
    const f32 s = ant->swork[2] <= 0 ? ant->position.x - 217.0f : 347.0f - ant->position.x;
    const f32 width = 5.0f + minsect_reg(3506) * 0.1f;
    // Flipping the sign at the middle makes both halves bulge towards +z. Walking right at x
    // 249.5, 97.5 remain, the angle is 270 degrees and -1 * -5 gives 5; at x 314.5 it is 90
    // degrees and again 5. The sway is zero at the ends and the middle.
    ant->fwork[0] = sin_s(static_cast<s16>(static_cast<s32>(s * 360.0f / 130.0f * kDeg))) * (next == 1 ? -width : width);
    if (chase_xyz_t(&ant->position, &target, ant->speed) == 0.0f) {
        if (next == 1) {
            // From the middle the direction picks the far end: 1 + 1 is point 2, 1 - 1 is point 0.
            ant->swork[0] = static_cast<s16>(1 + ant->swork[2]);
        } else {
            ari_alone_dt(ant);
            return;
        }
    }
    ant->swork[1] = search_position_angleY(&ant->position, &target);
    add_calc_short_angle2(&ant->angle.y, ant->swork[1], 0.0853088f, 227, 45);
    if (ant->timer < 0) {
        ant->speed = 0.0f;
        ant->timer = static_cast<s16>(static_cast<s32>(260.0f * fqrand()) + 40);
    }
}

void ari_alone_draw(Museum_insect* ant, Game_play* play) {
    THA_GA* xlu = gfx_buf_translucent(play->game.graph);
    // The sway is added just for drawing; kept out of the position, it cannot disturb the chase
    // towards the target.
    Matrix_translate(ant->position.x, ant->position.y, ant->position.z + ant->fwork[0], 0);
    Matrix_rotateXYZ(ant->angle.x, ant->angle.y, ant->angle.z, 1);
    Matrix_scale(ant->scale, ant->scale, ant->scale, 1);
    if (minsect_load_matrix(play, xlu)) minsect_call(xlu, act_m_mu_ariT_model);
}

// Marks each slot free, so the trail starts empty and fills as the timer runs.
void minsect_ari_ct(Museum_insect* r, Game_play*) {
    r->timer = spawn_time();
    if (Museum_insect* a = ants()) {
        for (s32 i = 0; i < MINSECT_ARI_NUM; i++) ari_alone_dt(&a[i]);
    }
}

void minsect_ari_mv(Museum_insect* r, Game_play* play) {
    Museum_insect* a = ants();
    if (r->timer-- < 0) {
        r->timer = spawn_time();
        if (a != nullptr) ari_alone_make(a, play);
    }
    if (a == nullptr) return;
    // Runs after the spawn, so a new ant takes its first step and gets its scale in the same
    // frame.
    for (s32 i = 0; i < MINSECT_ARI_NUM; i++) {
        if ((a[i].flags & MINSECT_FLAG_PRESENT) == 0) continue;
        ari_alone_move(&a[i]);
        a[i].scale = r->scale;
    }
}

void minsect_ari_dw(Museum_insect*, Game_play* play) {
    Museum_insect* a = ants();
    if (a == nullptr) return;
    for (s32 i = 0; i < MINSECT_ARI_NUM; i++) {
        if (a[i].flags & MINSECT_FLAG_PRESENT) ari_alone_draw(&a[i], play);
    }
}

// ---- the dung beetle ------------------------------------------------------------------------------

void mi_fun_setupAction(Museum_insect* r, s32 state, Game_play*) {
    if (state == FUN_WAIT) {
        const s32 t = static_cast<s32>(120.0f * fqrand() + 300.0f);
        // A rest of about 300 to 420 frames, three times as long outside the active hours. The
        // pace is left alone in both branches so that it eases from its present value.
        r->timer = static_cast<s16>(r->mind_flag ? t : 3 * t);
        r->proc = fun_wait;
    } else {
        r->timer = static_cast<s16>(static_cast<s32>(600.0f * fqrand() + 1200.0f));
        r->proc = fun_move;
    }
}

void minsect_fun_ct(Museum_insect* r, Game_play* play) {
    r->sub_position = mi_fun_center_pos;
    r->position = mi_fun_center_pos;
    s32 ball = static_cast<s32>(3.0f * fqrand());
    r->swork[0] = static_cast<s16>(ball < 0 ? 0 : (ball > 2 ? 2 : ball));
    // Starts somewhere in the first quarter of the ellipse.
    r->swork[4] = static_cast<s16>(static_cast<s32>(90.0f * fqrand() * kDeg));
    mi_fun_setupAction(r, FUN_MOVE, play);
    r->swork[9] = static_cast<s16>(fqrand() < 0.5f ? -1 : 1);
}

void minsect_fun_mv(Museum_insect* r, Game_play* play) {
    // Read before the step runs, so the roll uses the pace the previous frame ended with.
    const f32 pace = r->fwork[0];
    if (r->proc != nullptr) r->proc(r, play);
    // Roll the ball about the horizontal axis across the heading.
    const xyz_t axis = {cos_s(r->angle.y), 0.0f, -sin_s(r->angle.y)};
    Matrix_push();
    // At full pace the turn is 130 angle units, about 0.7 degrees a frame. It is set first and the
    // stored rotation multiplied after it, so the new turn acts about the room's axis and not the
    // ball's own tilted one.
    Matrix_RotateVector(static_cast<s16>(static_cast<s32>(pace * 0.3f * 434.81952f)), &axis, 0);
    Matrix_rotateXYZ(r->swork[1], r->swork[2], r->swork[3], 1);
    MtxF m;
    Matrix_get(&m);
    Matrix_pull();
    s_xyz rot;
    // Turned back into three angles, because the record keeps the ball's orientation in swork[1]
    // to swork[3] between frames.
    Matrix_to_rotate2_new(&m, &rot, 0);
    r->swork[1] = rot.x;
    r->swork[2] = rot.y;
    r->swork[3] = rot.z;
}

void minsect_fun_dw(Museum_insect* r, Game_play* play) {
    Graph* g = play->game.graph;
    THA_GA* opa = gfx_buf_opaque(g);
    Matrix_translate(r->sub_position.x, r->sub_position.y, r->sub_position.z, 0);
    // Lifts the ball's centre above its ground point, so that it turns about its middle.
    Matrix_translate(0.0f, 10.0f, 0.0f, 1);
    Matrix_scale(0.01f, 0.01f, 0.01f, 1);
    Matrix_rotateXYZ(r->swork[1], r->swork[2], r->swork[3], 1);
    gfx_buf_append(opa, 0xE7000000u, 0);
    if (minsect_load_matrix(play, opa)) minsect_call(opa, ball_model_tbl[r->swork[0] < 0 || r->swork[0] > 2 ? 0 : r->swork[0]]);
    Matrix_translate(r->position.x, r->position.y, r->position.z, 0);
    Matrix_translate(0.0f, 5.0f, 0.0f, 1);
    Matrix_rotateXYZ(r->angle.x, r->angle.y, r->angle.z, 1);
    Matrix_scale(r->scale, r->scale, r->scale, 1);
    Matrix_rotateXYZ(0, static_cast<s16>(0x8000), 0, 1);
    if (minsect_load_matrix(play, opa)) minsect_call(opa, minsect_model(r, r->swork[6]));
    minsect_draw_shadow(r, play);
    THA_GA* shadow = gfx_buf_shadow(g);
    const f32 s = 2.8f * 0.005f;
    // The ball gets a shadow of its own at its ground point; minsect_draw_shadow has handled the
    // beetle's.
    Matrix_translate(r->sub_position.x, r->sub_position.y, r->sub_position.z, 0);
    Matrix_scale(s, s, s, 1);
    // Scales the room's shadow strength by 140/256: a strength of 200 gives 109.
    gfx_buf_append(shadow, 0xFA000000u, static_cast<u32>((play->kankyo.shadow_alpha * 140) >> 8));
    if (minsect_load_matrix(play, shadow)) minsect_call(shadow, ef_shadow_insect_modelT);
}
