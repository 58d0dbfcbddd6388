// Ladybirds, the mantis and the snail on their flower heads: each crawls
// in bursts within its flower, pauses and lifts its body now and then; the
// mantis rears up and threatens a player who scares it.
#include "ac_museum_insect_crawl_util.h"

using namespace mi_crawl;

// The kinds' models come with the game data.
MINSECT_MODEL(act_m_mu_tentou1T_model);
MINSECT_MODEL(act_m_mu_tentou2T_model);
MINSECT_MODEL(act_m_mu_nanahoshi1T_model);
MINSECT_MODEL(act_m_mu_nanahoshi2T_model);
MINSECT_MODEL(act_m_mu_kamakiri1T_model);
MINSECT_MODEL(act_m_mu_kamakiri2_2T_model);
MINSECT_MODEL(act_m_mu_maimaiT_model);
// Entry 0 is the body that minsect_tentou_dw draws; the snail's table has no second model.
MINSECT_DISP_TBL(m_tentou_disp_tbl, act_m_mu_tentou1T_model, act_m_mu_tentou2T_model);
MINSECT_DISP_TBL(m_nanahoshi_disp_tbl, act_m_mu_nanahoshi1T_model, act_m_mu_nanahoshi2T_model);
MINSECT_DISP_TBL(m_kamakiri_disp_tbl, act_m_mu_kamakiri1T_model, act_m_mu_kamakiri2_2T_model);
MINSECT_DISP_TBL(m_maimai_disp_tbl, act_m_mu_maimaiT_model);

// One flower per kind, chosen by swork[0], which the constructor sets from the type.
const xyz_t tentou_flower_pos[4] = {{530.0f, 65.0f, 240.0f}, {174.0f, 65.0f, 155.0f}, {213.0f, 65.0f, 239.0f},
                                    {414.0f, 65.0f, 240.0f}};

namespace {

// These two are row numbers of the kind table and must change with it.
constexpr s32 kMantis = 26;
constexpr s32 kSnail = 32;
// With 65536 to a turn, the lift is about 5 degrees, the sway 7 and the rearing 40 the other way.
constexpr s16 kLift = 910;
constexpr s16 kSway = 1274;
constexpr s16 kRear = -7281;

bool is_snail(const Museum_insect* insect) { return insect->type == kSnail; }
const xyz_t& flower(const Museum_insect* insect) { return tentou_flower_pos[insect->swork[0] & 3]; }

// swork[2] is the tilt as drawn, swork[3] its target. The snail closes in with half the step
// limit, 91 against 182.
void ease_lift(Museum_insect* insect) {
    if (is_snail(insect)) {
        add_calc_short_angle2(&insect->swork[2], insect->swork[3], 0.0853f, 91, 45);
    } else {
        add_calc_short_angle2(&insect->swork[2], insect->swork[3], 0.3313f, 182, 45);
    }
}

s16 pause_time(const Museum_insect* insect, s32 resting_factor) {
    s32 t = 100 + trunc_rand(300.0f);
    // Resting kinds other than the snail pause longer: a draw of 250 with factor 10 gives 2500.
    // The longest, about 4000, still fits an s16.
    if (insect->mind_flag == 0 && !is_snail(insect)) t *= resting_factor;
    return static_cast<s16>(t);
}

void mi_tentou_wait_init(Museum_insect* insect, Game_play*) {
    insect->timer = pause_time(insect, 10);
    insect->swork[6] = static_cast<s16>(5 + trunc_rand(20.0f));
}

// Leaves speed alone, so an insect that enters at speed 0 spends this timer as a pause before its
// first crawl.
void mi_tentou_move_init(Museum_insect* insect, Game_play*) { insect->timer = static_cast<s16>(30 + trunc_rand(300.0f)); }

// Runs again on each call while the mantis stays scared, so the timer is drawn anew and the threat
// cannot run out before the scare has dropped.
void mi_tentou_menace_init(Museum_insect* insect, Game_play*) {
    insect->timer = static_cast<s16>(200 + trunc_rand(600.0f));
    insect->swork[3] = kRear;
    insect->swork[6] = static_cast<s16>(5 + trunc_rand(20.0f));
    insect->swork[7] = static_cast<s16>(67 + trunc_rand(120.0f));
}

void mi_tentou_wait(Museum_insect* insect, Game_play* play) {
    insect->timer--;
    if (--insect->swork[6] <= 0) {
        if (insect->swork[3] != 0) {
            insect->swork[3] = 0;
            insect->swork[6] = static_cast<s16>(5 + trunc_rand(20.0f));
        } else {
            // The counter stays at or below 0 here, so the next waiting call drops the target
            // again and draws a new delay. The lift is a short twitch, and each one brings a new
            // heading.
            insect->swork[3] = kLift;
            insect->swork[1] = static_cast<s16>(qrand());
        }
    }
    // Waits for the body to lie flat, so that the crawl doesn't start from a half-raised tilt.
    if (insect->timer <= 0 && insect->swork[2] == 0) {
        mi_tentou_setupAction(insect, 1, play);
        return;
    }
    add_calc_short_angle2(&insect->angle.y, insect->swork[1], 0.0853f, 45, 22);
    ease_lift(insect);
}

void mi_tentou_move(Museum_insect* insect, Game_play* play) {
    const s16 t = insect->timer--;
    if (t > 0 && insect->speed > 0.0f) {
        // A bobbing gait while it crawls.
        if (insect->swork[2] == insect->swork[3]) insect->swork[3] = insect->swork[3] == 0 ? kLift : 0;
        if ((insect->flags & 0x02) != 0) {
            // At the flower's edge: along the edge, the shorter way round.
            const s16 centre = search_position_angleY(&insect->position, &flower(insect));
            // With the centre at heading 0 and the insect at -0x1000, the difference is positive
            // and the target becomes -0x4000, a turn of 0x3000 instead of 0x5000. The inner cast
            // wraps the difference to half a turn either way.
            insect->swork[1] = static_cast<s16>(static_cast<s16>(centre - insect->angle.y) > 0 ? centre - 0x4000
                                                                                                : centre + 0x4000);
        } else {
            // Within about 20 degrees of its target heading it draws another, so the path keeps
            // bending and never settles into a straight line.
            const s32 d = static_cast<s16>(insect->angle.y - insect->swork[1]);
            if (d >= -3639 && d <= 3639) insect->swork[1] = static_cast<s16>(qrand());
        }
        if (is_snail(insect)) {
            add_calc_short_angle2(&insect->angle.y, insect->swork[1], 0.0543f, 45, 22);
        } else {
            add_calc_short_angle2(&insect->angle.y, insect->swork[1], 0.1591f, 386, 45);
        }
    } else {
        // Runs once per stop: speed 0 then marks the pause, and the timer changes from crawl time
        // to pause time.
        if (insect->speed > 0.0f) {
            insect->speed = 0.0f;
            insect->timer = pause_time(insect, 2);
        }
        // The timer has already dropped once at the top, so a pause goes down by two per call: 300
        // lasts about 150 calls.
        if (insect->timer-- < 0) {
            if (fqrand() < 0.1f) {
                mi_tentou_setupAction(insect, 0, play);
                return;
            }
            insect->speed = insect->fwork[0];
            s32 crawl = 30 + trunc_rand(300.0f);
            // At 0.025 against 0.125 the snail covers a fifth of the distance per call, so it
            // crawls twice as long.
            if (is_snail(insect)) crawl *= 2;
            insect->timer = static_cast<s16>(crawl);
        }
    }
    // Done in pauses too, so the fall and the flower check go on while the insect stands still.
    mID_insect_moveF(insect);
    insect->velocity.y += insect->accel.y;
    minsect_flower_BGCheck(insect, &flower(insect));
    ease_lift(insect);
}

void mi_tentou_menace(Museum_insect* insect, Game_play* play) {
    const Actor* p = player(play);
    // Without a player it keeps its own heading.
    const s16 b = p != nullptr ? search_position_angleY(&insect->position, &p->world.position) : insect->angle.y;
    mi_tentou_kama_anime(insect);
    insect->timer--;
    if (--insect->swork[6] <= 0) {
        insect->swork[6] = static_cast<s16>(5 + trunc_rand(20.0f));
        insect->swork[5] = insect->swork[5] == 0 ? kSway : 0;
    }
    // Raises the drawn body by up to 5 units while it rears, and lowers it again once the target
    // is 0.
    add_calc(&insect->fwork[2], insect->swork[3] != 0 ? 5.0f : 0.0f, 0.0513f, 0.25f, 0.05f);
    if (insect->timer <= 0) {
        insect->swork[3] = 0;
        // The threat ends only when the body is level again, some calls after the timer has run
        // out.
        if (insect->swork[2] == 0) {
            mi_tentou_setupAction(insect, 1, play);
            return;
        }
    }
    const s32 heading_deg = static_cast<s32>(static_cast<f32>(insect->angle.y) * 360.0f / 65536.0f -
                                             static_cast<f32>(b) * 360.0f / 65536.0f);
    // Flips the sway whenever the whole-degree gap to the player is a multiple of 5: 10.4 flips,
    // 12.7 does not. Facing the player gives 0, which flips on every call.
    if (heading_deg % 5 == 0) insect->swork[5] = insect->swork[5] == 0 ? kSway : 0;
    add_calc_short_angle2(&insect->swork[4], insect->swork[5], 0.3313f, 182, 45);
    add_calc_short_angle2(&insect->angle.y, b, 0.0853f, 455, 22);
    add_calc_short_angle2(&insect->swork[2], insect->swork[3], 0.3313f, 364, 45);
}

// Both tables share the action number: 0 wait, 1 crawl, 2 threaten.
const minsect_proc move_proc[3] = {mi_tentou_wait, mi_tentou_move, mi_tentou_menace};
const minsect_proc init_proc[3] = {mi_tentou_wait_init, mi_tentou_move_init, mi_tentou_menace_init};

}  // namespace

void mi_tentou_setupAction(Museum_insect* insect, s32 action, Game_play* play) {
    // An unknown action leaves the current one running.
    if (action < 0 || action > 2) return;
    insect->proc = move_proc[action];
    init_proc[action](insect, play);
}

// Finds the number back from the proc pointer; -1 means that none of the three is set.
s32 mi_tentou_action(const Museum_insect* insect) {
    for (s32 i = 0; i < 3; i++) {
        if (insect->proc == move_proc[i]) return i;
    }
    return -1;
}

void minsect_tentou_ct(Museum_insect* insect, Game_play* play) {
    switch (insect->type) {
        case 24: insect->swork[0] = 0; break;
        case 25: insect->swork[0] = 1; break;
        case kMantis: insect->swork[0] = 2; break;
        default: insect->swork[0] = 3; break;
    }
    insect->position = flower(insect);
    insect->swork[8] = 0;
    insect->swork[2] = 0;
    insect->swork[3] = 0;
    insect->angle = {0, 0, 0};
    insect->velocity = {0.0f, 0.0f, 0.0f};
    insect->accel.y = -0.125f;
    insect->angle.y = static_cast<s16>(qrand());
    insect->speed = 0.0f;
    // Ahead of the timer below on purpose of order: the init draws a timer of its own, which the
    // last line replaces with a first pause of 20 to 120.
    mi_tentou_setupAction(insect, 1, play);
    insect->fwork[0] = is_snail(insect) ? 0.025f : 0.125f;
    insect->swork[4] = 0;
    insect->swork[5] = 0;
    insect->fwork[1] = 1.0f;
    insect->timer = static_cast<s16>(20.0f + 100.0f * fqrand());
}

void minsect_tentou_mv(Museum_insect* insect, Game_play* play) {
    if (insect->type == kMantis) {
        mi_tentou_check_player(insect, play);
        s32 scare = insect->swork[8] - 1;
        insect->swork[8] = static_cast<s16>(scare < 0 ? 0 : (scare > 900 ? 900 : scare));
        // Before the proc call, so the threat starts in the same frame. From 900 it is renewed for
        // about 400 calls, after which the last timer drawn runs out.
        if (insect->swork[8] > 500) mi_tentou_setupAction(insect, 2, play);
    }
    if (insect->proc != nullptr) insect->proc(insect, play);
}

void minsect_tentou_dw(Museum_insect* insect, Game_play* play) {
    _texture_z_light_fog_prim(play->game.graph);
    Matrix_translate(insect->position.x, insect->position.y + insect->fwork[2], insect->position.z, 0);
    Matrix_rotateXYZ(insect->angle.x, insect->angle.y, insect->angle.z, 1);
    // After the heading, so rearing and sway tip the body about its own X axis whichever way it
    // faces.
    Matrix_rotateXYZ(static_cast<s16>(insect->swork[2] + insect->swork[4]), 0, 0, 1);
    Matrix_scale(insect->scale, insect->scale, insect->scale, 1);
    Matrix_scale(insect->fwork[1], 1.0f, 1.0f, 1);
    draw_body(play, insect, 0);
}
