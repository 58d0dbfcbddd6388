// The woodlouse: it walks a fixed rail of six points back and forth,
// turning in place when it changes direction, and curls up while a player
// keeps moving near it.
#include "ac_museum_insect_crawl_util.h"

using namespace mi_crawl;

// The kinds' models come with the game data.
MINSECT_MODEL(act_m_mu_dango1T_model);
MINSECT_MODEL(act_m_mu_dango2T_model);
MINSECT_DISP_TBL(m_dango_disp_tbl, act_m_mu_dango1T_model, act_m_mu_dango2T_model);

const xyz_t dango_rail_pos[6] = {{408.0f, 45.0f, 467.0f}, {403.0f, 45.0f, 482.0f}, {414.0f, 45.0f, 499.0f},
                                 {433.0f, 45.0f, 502.0f}, {447.0f, 45.0f, 488.0f}, {447.0f, 45.0f, 469.0f}};

namespace {

// The last valid index of dango_rail_pos. A target outside 0 to 5 would read beyond the table, so
// each place that moves the target has to respect both ends.
constexpr s32 kLast = 5;
// A reversal sets both bits together, but they end separately: kTurning once the heading is close
// enough, kPassThrough at the next rail point reached.
constexpr u16 kTurning = 0x02, kPassThrough = 0x04;
constexpr s16 kTurnStep = 455;
// defence_anime reads this from index 6 down to 0, so the body swings between narrow and wide and
// finishes on 1.0, its normal shape.
const f32 scale_table[7] = {1.0f, 0.85f, 1.15f, 0.75f, 1.05f, 0.65f, 0.95f};

// swork: 0 position count, 1 target point, 2 target heading, 3 direction,
// 4 turn step, 5 scare, 6 curled, 7 curl animation step, 8 curl phase.
s16 heading_to_target(const Museum_insect* insect) {
    return search_position_angleY(&insect->position, &dango_rail_pos[insect->swork[1]]);
}

// Even the slowest walk, 0.065, stays above the 0.008 that mi_dango_move takes as standing still.
f32 walk_speed() { return 0.065f + 0.1f * fqrand(); }

void mi_dango_move_init(Museum_insect* insect, Game_play*) { insect->timer = static_cast<s16>(trunc_rand(560.0f) + 40); }

void mi_dango_defence_init(Museum_insect* insect, Game_play*) {
    // Step -1 means no curl animation is running, so one already under way is not restarted.
    // Setting swork[8] to 1 also keeps minsect_dango_mv from entering this action again before the
    // curled model appears.
    if (insect->swork[7] == -1) {
        insect->swork[7] = 10;
        insect->swork[8] = 1;
    }
    insect->timer = static_cast<s16>(trunc_rand(260.0f) + 500);
}

// At a rail point: which way next. Forward mostly keeps going, backward
// mostly turns; point 0 always leads forward and point 5 always back.
void choose_direction(Museum_insect* insect) {
    const s32 dir = insect->swork[3];
    const s32 at = insect->swork[1];
    // Example: at point 3 going forward, a roll of 0.10 fails the 0.15 test, so the direction
    // becomes -1, the target point 2 and the turn step -455. The tests on kLast and 0 keep the new
    // target on the rail whatever the roll.
    const bool forward = (((dir < 0 && fqrand() > 0.85f) || (dir > 0 && fqrand() > 0.15f)) && at < kLast) || at == 0;
    const s32 next = forward ? 1 : -1;
    if (next != dir) insect->flags = static_cast<u16>(insect->flags | kTurning | kPassThrough);
    insect->swork[3] = static_cast<s16>(next);
    insect->swork[4] = static_cast<s16>(forward ? kTurnStep : -kTurnStep);
    insect->swork[1] = static_cast<s16>(at + next);
    insect->swork[0] = static_cast<s16>(insect->swork[0] + next);
    insect->swork[2] = heading_to_target(insect);
}

void arrive(Museum_insect* insect) {
    // The first point after a reversal is passed without a new roll, so the insect can't flip back
    // at once. Having turned at 3, it reaches 2 and goes straight on to 1.
    if ((insect->flags & kPassThrough) != 0) {
        insect->flags = static_cast<u16>(insect->flags & ~kPassThrough);
        const s32 next = insect->swork[1] + insect->swork[3];
        if (next >= 0 && next <= kLast) {
            insect->swork[1] = static_cast<s16>(next);
            insect->swork[0] = static_cast<s16>(insect->swork[0] + insect->swork[3]);
            return;
        }
        // An end of the rail: passing on would leave it, so it decides
        // anew there, which turns it back.
    }
    choose_direction(insect);
}

void mi_dango_move(Museum_insect* insect, Game_play*) {
    insect->swork[6] = 0;
    insect->timer--;
    // Zero speed doubles as the resting state: only the timer runs here, and when it drops below
    // zero a new walk of 40 to 599 calls begins.
    if (fabs_f(insect->speed) < 0.008f) {
        if (insect->timer < 0) {
            insect->speed = walk_speed();
            insect->timer = static_cast<s16>(trunc_rand(560.0f) + 40);
        }
        return;
    }
    if (insect->timer < 0) {
        insect->timer = static_cast<s16>(trunc_rand(260.0f) + 40);
        insect->speed = 0.0f;
    }
    chase_angle2(&insect->angle.y, insect->swork[2], insect->swork[4]);
    if ((insect->flags & kTurning) != 0) {
        insect->swork[2] = heading_to_target(insect);
        // The cast to s16 wraps the difference, so headings on either side of the half turn still
        // count as close. The turn ends within 181 units, just under one degree.
        const s32 left = static_cast<s16>(insect->angle.y - insect->swork[2]);
        if (left > -182 && left < 182) {
            insect->flags = static_cast<u16>(insect->flags & ~kTurning);
        } else {
            mID_insect_moveF(insect);
        }
        return;
    }
    insect->swork[2] = heading_to_target(insect);
    // A result of exactly zero is taken as having reached the target point, and only then is the
    // next one picked.
    if (chase_xyz_t(&insect->position, &dango_rail_pos[insect->swork[1]], insect->speed) == 0.0f) arrive(insect);
}

void mi_dango_defence(Museum_insect* insect, Game_play* play) {
    insect->timer--;
    // The curled model appears only after the squeeze has run down to -1. Clearing swork[8] then
    // marks the curl as finished, which lets the branch below tell the start of uncurling from its
    // end.
    if (insect->timer > 0 && insect->swork[7] == -1) {
        insect->swork[6] = 1;
        insect->swork[8] = 0;
    }
    if (insect->timer < 0 && insect->swork[6] != 0 && insect->swork[7] == -1) {
        if (insect->swork[8] == 0) {
            // Uncurl.
            insect->swork[7] = 10;
            insect->swork[8] = 1;
        } else {
            insect->swork[8] = 0;
            insect->swork[6] = 0;
            // Without this reset a scare still above 200 would curl the insect again on the next
            // call.
            insect->swork[5] = 0;
            mi_dango_setupAction(insect, 0, play);
        }
    }
}

// Both tables share the action number: 0 walks, 1 curls. mi_dango_action finds the number again by
// comparing proc with this table.
const minsect_proc move_proc[2] = {mi_dango_move, mi_dango_defence};
const minsect_proc init_proc[2] = {mi_dango_move_init, mi_dango_defence_init};

void defence_anime(Museum_insect* insect) {
    const s16 step = insect->swork[7];
    // Steps 10 to 7 only count down, a pause of four calls. Steps 6 to 0 each wait until the z
    // scale has reached its table value.
    if (step >= 0 && step <= 6) {
        if (chase_f(&insect->fwork[0], scale_table[step], 0.115f)) insect->swork[7]--;
    } else if (step > -1) {
        insect->swork[7]--;
    }
}

void check_player(Museum_insect* insect, Game_play* play) {
    const f32 d = player_dist(insect, play);
    s32 scare = insect->swork[5];
    if (d < 80.0f && player_speed(play) > 1.4f) scare += static_cast<s32>(d / 80.0f * 8.0f);
    scare--;
    // One point drains each call, and the cap bounds how long the fright lasts: from 900 it takes
    // 700 calls to fall to the 200 that minsect_dango_mv tests.
    insect->swork[5] = static_cast<s16>(scare < 0 ? 0 : (scare > 900 ? 900 : scare));
}

}  // namespace

void mi_dango_setupAction(Museum_insect* insect, s32 action, Game_play* play) {
    if (action < 0 || action > 1) return;
    insect->proc = move_proc[action];
    init_proc[action](insect, play);
}

s32 mi_dango_action(const Museum_insect* insect) {
    for (s32 i = 0; i < 2; i++) {
        if (insect->proc == move_proc[i]) return i;
    }
    return -1;
}

void minsect_dango_ct(Museum_insect* insect, Game_play* play) {
    const s32 s = trunc_rand(5.0f);
    // The start point is 0 to 4. Point 0 must lead forward, since its backward target would be -1.
    const bool forward = (fqrand2() > 0.0f && s < kLast) || s == 0;
    insect->swork[3] = static_cast<s16>(forward ? 1 : -1);
    insect->swork[4] = static_cast<s16>(forward ? kTurnStep : -kTurnStep);
    insect->swork[0] = static_cast<s16>(s);
    insect->swork[1] = static_cast<s16>(s + insect->swork[3]);
    insect->position = dango_rail_pos[s];
    // Position and target must both be set before this, as heading_to_target reads them.
    insect->angle.y = heading_to_target(insect);
    insect->swork[2] = insect->angle.y;
    insect->speed = walk_speed();
    insect->velocity = {0.0f, 0.0f, 0.0f};
    insect->accel = {0.0f, 0.0f, 0.0f};
    insect->fwork[0] = 1.0f;
    insect->swork[6] = 0;
    mi_dango_setupAction(insect, 0, play);
    insect->swork[7] = -1;
}

void minsect_dango_mv(Museum_insect* insect, Game_play* play) {
    defence_anime(insect);
    check_player(insect, play);
    if (insect->swork[5] > 200) {
        if (insect->swork[6] == 0 && insect->swork[8] == 0) {
            mi_dango_setupAction(insect, 1, play);
        } else if (insect->timer < 10) {
            // The curl holds while it is scared.
            insect->timer++;
        }
    }
    if (insect->proc != nullptr) insect->proc(insect, play);
}

void minsect_dango_dw(Museum_insect* insect, Game_play* play) {
    const bool curled = insect->swork[6] != 0;
    _texture_z_light_fog_prim(play->game.graph);
    Matrix_translate(insect->position.x, insect->position.y, insect->position.z, 0);
    if (curled) Matrix_rotateXYZ(3640, 0, 0, 1);
    Matrix_rotateXYZ(insect->angle.x, insect->angle.y, insect->angle.z, 1);
    if (curled) Matrix_scale(1.2f, 1.2f, 1.2f, 1);
    // The squeeze from defence_anime acts on z alone and is 1.0 outside the animation.
    Matrix_scale(1.0f, 1.0f, insect->fwork[0], 1);
    Matrix_scale(insect->scale, insect->scale, insect->scale, 1);
    draw_body(play, insect, curled ? 1 : 0);
    minsect_draw_shadow(insect, play);
}
