// The bee: it crawls in short nodding steps over a small patch of a tilted
// cylinder (radius 15) at a fixed spot, rests and sips, its wings pulsing.
#include "ac_museum_insect_crawl_util.h"

using namespace mi_crawl;

// The kinds' models come with the game data.
MINSECT_MODEL(act_m_mu_hachi1_1T_model);
MINSECT_MODEL(act_m_mu_hachi1_2T_model);
MINSECT_MODEL(act_m_mu_hachi2_2T_model);
MINSECT_DISP_TBL(m_hachi_disp_tbl, act_m_mu_hachi1_1T_model, act_m_mu_hachi1_2T_model, act_m_mu_hachi2_2T_model);

const xyz_t hachi_base_pos = {60.5f, 78.5f, 2.5f};

namespace {

// About ten degrees at 182.04 angle units to the degree. swork[1] holds this as a target while
// swork[0] is the pitch that follows it.
constexpr s16 kNod = -1820;

// A mind_flag of 0 stretches the rest tenfold: a draw of 60 gives 100 frames, or 1000.
s16 rest_time(const Museum_insect* insect) {
    s32 t = 40 + trunc_rand(120.0f);
    if (insect->mind_flag == 0) t *= 10;
    return static_cast<s16>(t);
}

// A nod that has reached its target ends, and the bee stops.
void nod_done(Museum_insect* insect) {
    // The exact comparison relies on the easing in minsect_hachi_mv landing on its target.
    // Clearing swork[1] then sends the pitch back to level, so a nod is two eased halves and the
    // bee is driven forward only during the first.
    if (insect->swork[0] == insect->swork[1]) {
        insect->swork[1] = 0;
        insect->fwork[0] = 0.0f;
    }
}

void mi_hachi_wait_init(Museum_insect* insect, Game_play*) { insect->timer = rest_time(insect); }
void mi_hachi_move_init(Museum_insect* insect, Game_play*) { insect->timer = static_cast<s16>(360 + trunc_rand(720.0f)); }
void mi_hachi_mitu_init(Museum_insect* insect, Game_play*) {
    // A zero timer makes the first call of mi_hachi_mitu start a nod at once.
    insect->timer = 0;
    insect->swork[5] = 0;
}

void mi_hachi_wait(Museum_insect* insect, Game_play* play) {
    if (--insect->timer <= 0) {
        if (fqrand() < 0.1f) {
            mi_hachi_setupAction(insect, fqrand() < 0.5f ? 1 : 2, play);
            return;
        }
        // Nine times in ten the bee stays and only nods and turns: with the speed target at 0 it
        // gets no new push.
        insect->swork[1] = kNod;
        insect->swork[2] = static_cast<s16>(insect->swork[2] + static_cast<s32>(30.0f * fqrand2() * 182.04445f));
        insect->fwork[0] = 0.0f;
        insect->timer = rest_time(insect);
    }
    nod_done(insect);
}

void mi_hachi_move(Museum_insect* insect, Game_play* play) {
    if (--insect->timer <= 0) {
        // Leaving in mid-nod is fine, because the other two actions also call nod_done and finish
        // the nod there.
        if (fqrand() < 0.8f) {
            mi_hachi_setupAction(insect, fqrand() < 0.5f ? 0 : 2, play);
            return;
        }
        insect->timer = static_cast<s16>(360 + trunc_rand(720.0f));
    }
    // A new step needs both the target and the pitch at zero. While the target is set the nod is
    // going down; while only the pitch is non-zero it is coming back up.
    if (insect->swork[1] != 0) {
        nod_done(insect);
        return;
    }
    if (insect->swork[0] != 0) return;
    // One step: a nod, a new direction on the surface, and half a unit that way.
    insect->swork[1] = kNod;
    const s32 turn = static_cast<s32>(182.04445f * (10.0f + 30.0f * fqrand()));
    insect->swork[2] = static_cast<s16>(insect->swork[2] + (fqrand() < 0.5f ? turn : -turn));
    insect->fwork[0] = 1.0f;
    const s16 dir = insect->swork[2];
    // Half a unit of arc on radius 15, turned from radians into angle units. Heading 0x4000 gives
    // -0.5 / 15 * 10430.378, cut to -347. The minus sign matches the drawing, where a positive
    // heading tips the bee's forward axis towards negative x.
    insect->swork[3] = static_cast<s16>(insect->swork[3] + static_cast<s32>(-0.5f * sin_s(dir) / 15.0f * 10430.378f));
    insect->accel.y += 0.5f * cos_s(dir);
    // Past 10 units along the axis the target is held at the edge and the heading turned back
    // inwards: cosine is negative near 0x7FFF and positive near 0, so the next step leads away
    // from the edge.
    if (insect->accel.y > 10.0f) {
        insect->swork[2] = static_cast<s16>(0x7FFF + deg(60.0f * fqrand2()));
        insect->accel.y = 10.0f;
    } else if (insect->accel.y < -10.0f) {
        insect->swork[2] = deg(60.0f * fqrand2());
        insect->accel.y = -10.0f;
    }
    // The same holding at about 30 degrees either way round. Near 0x4000 the sine is positive and
    // lowers swork[3]; near -0x4000 it raises it.
    if (insect->swork[3] >= 5462) {
        insect->swork[2] = static_cast<s16>(0x4000 + deg(60.0f * fqrand2()));
        insect->swork[3] = 5461;
    } else if (insect->swork[3] < -5461) {
        insect->swork[2] = static_cast<s16>(-0x4000 + deg(60.0f * fqrand2()));
        insect->swork[3] = -5461;
    }
}

void mi_hachi_mitu(Museum_insect* insect, Game_play* play) {
    if (--insect->timer <= 0) {
        // The limit is drawn afresh at each ten-frame beat, so the number of sips varies from
        // visit to visit.
        if (insect->swork[5] > 16 + 2 * trunc_rand(10.0f)) {
            mi_hachi_setupAction(insect, 0, play);
            return;
        }
        insect->swork[1] = kNod;
        insect->fwork[0] = 0.0f;
        insect->timer = 10;
        insect->swork[5]++;
    }
    nod_done(insect);
}

// Both tables share the action number as index, and mi_hachi_action finds that number again by
// comparing proc with this table, so their order must stay in step.
const minsect_proc move_proc[3] = {mi_hachi_wait, mi_hachi_move, mi_hachi_mitu};
const minsect_proc init_proc[3] = {mi_hachi_wait_init, mi_hachi_move_init, mi_hachi_mitu_init};

}  // namespace

void mi_hachi_setupAction(Museum_insect* insect, s32 action, Game_play* play) {
    // A number outside the tables leaves the current action running.
    if (action < 0 || action > 2) return;
    insect->proc = move_proc[action];
    init_proc[action](insect, play);
}

s32 mi_hachi_action(const Museum_insect* insect) {
    for (s32 i = 0; i < 3; i++) {
        if (insect->proc == move_proc[i]) return i;
    }
    return -1;
}

void minsect_hachi_ct(Museum_insect* insect, Game_play* play) {
    insect->position = {0.0f, 0.0f, 0.0f};
    insect->angle = {0, 0, 0};
    insect->accel = {0.0f, 0.0f, 0.0f};
    insect->swork[3] = 0;
    insect->fwork[1] = 1.0f;
    insect->swork[4] = static_cast<s16>(307 + static_cast<s32>(5.0f * fqrand() * 60.0f));
    mi_hachi_setupAction(insect, 0, play);
}

void minsect_hachi_mv(Museum_insect* insect, Game_play* play) {
    // The flag is refreshed before the action runs because rest_time reads it. The action then
    // sets targets, and the easing below moves the pose towards them in the same frame.
    insect->mind_flag = static_cast<u16>(get_now_mind_flag(insect));
    mi_hachi_hane_anime(insect);
    if (insect->proc != nullptr) insect->proc(insect, play);
    add_calc_short_angle2(&insect->swork[0], insect->swork[1], 0.3313f, 182, 45);
    add_calc_short_angle2(&insect->angle.z, insect->swork[2], 0.1199f, 227, 45);
    add_calc_short_angle2(&insect->angle.y, insect->swork[3], 0.1199f, 136, 45);
    add_calc(&insect->speed, insect->fwork[0], 0.0513f, 0.25f, 0.05f);
    // accel serves as the goal position here, not as an acceleration. Its x and z stay 0, so the
    // bee slides along y alone.
    chase_xyz_t(&insect->position, &insect->accel, insect->speed);
}

void minsect_hachi_dw(Museum_insect* insect, Game_play* play) {
    _texture_z_light_fog_prim(play->game.graph);
    Matrix_translate(hachi_base_pos.x, hachi_base_pos.y, hachi_base_pos.z, 0);
    Matrix_rotateXYZ(-3640, 0, 0, 1);
    // The slide comes after the tilt, so it follows the cylinder's leaning axis rather than the
    // world's vertical.
    Matrix_translate(0.0f, insect->position.y, 0.0f, 1);
    // Moving back 15, turning and moving out 15 swings the bee round the cylinder's axis. At
    // angle.y 0 the two moves cancel and it sits at the base spot.
    Matrix_translate(0.0f, 0.0f, -15.0f, 1);
    Matrix_rotateXYZ(0, insect->angle.y, 0, 1);
    Matrix_translate(0.0f, 0.0f, 15.0f, 1);
    // Heading turns about the surface normal first and the nod is applied inside it, so the bee
    // nods along the way it faces.
    Matrix_rotateXYZ(0, 0, insect->angle.z, 1);
    Matrix_rotateXYZ(insect->swork[0], 0, 0, 1);
    Matrix_scale(insect->scale, insect->scale, insect->scale, 1);
    Matrix_rotateXYZ(0x4000, 0, static_cast<s16>(0x8000), 1);
    draw_body(play, insect, 0);
    draw_wings(play, insect, 1, insect->fwork[1]);
}
