// The hanging bagworm and the spider: each hangs on a thread from y 90,
// climbs and lowers itself, swings like a pendulum when it starts or stops
// and twists slowly. The bagworm squirms and pokes its head out now and
// then, and climbs or freezes when the player runs past; the spider hides
// high up while the player is far and drops when the player comes near.
#include "ac_museum_insect_crawl_util.h"

#include <cmath>

using namespace mi_crawl;

// The kinds' models come with the game data.
MINSECT_MODEL(act_m_mu_mino1T_model);
MINSECT_MODEL(act_m_mu_mino2T_model);
MINSECT_MODEL(act_m_mu_mino_itoT_model);
MINSECT_MODEL(act_m_mu_kumo1T_model);
MINSECT_MODEL(act_m_mu_kumo2T_model);
MINSECT_MODEL(act_m_mu_kumo_itoT_model);
// hang_dw picks the parts by position: 0 and 1 are the two bodies and 2 is the thread.
MINSECT_DISP_TBL(m_mino_disp_tbl, act_m_mu_mino1T_model, act_m_mu_mino2T_model, act_m_mu_mino_itoT_model);
MINSECT_DISP_TBL(m_kumo_disp_tbl, act_m_mu_kumo1T_model, act_m_mu_kumo2T_model, act_m_mu_kumo_itoT_model);

const xyz_t mino_base_pos = {30.0f, 64.0f, -6.0f};
const xyz_t mino_top_pos = {30.0f, 90.0f, -6.0f};
const xyz_t kumo_base_pos = {450.0f, 64.5f, 229.0f};
const xyz_t kumo_top_pos = {450.0f, 90.0f, 229.0f};

namespace {

constexpr s32 kKumo = 37;
constexpr f32 kThreadTop = 90.0f;
// These share the flags word with other bits, so changes below mask single bits in and out and
// leave the rest alone.
constexpr u16 kMoving = 0x02, kTop = 0x04, kBottom = 0x08, kBurst = 0x10;
// Where one table widens the other flattens, so the body squashes and stretches by turns. Entry 0
// is the resting size and comes last, since the squirm counts down from 6.
const f32 scaleX_table[7] = {0.01f, 0.00875f, 0.01125f, 0.00875f, 0.01125f, 0.00875f, 0.01125f};
const f32 scaleY_table[7] = {0.01f, 0.01125f, 0.00875f, 0.01125f, 0.00875f, 0.01125f, 0.00875f};

bool is_kumo(const Museum_insect* insect) { return insect->type == kKumo; }
// At y 64 the thread is 26 long. The hiding spider climbs to 100, above the thread's top, and the
// floor of 1 keeps the divisions by this length from meeting zero or a negative number.
f32 thread_length(const Museum_insect* insect) {
    const f32 len = kThreadTop - insect->position.y;
    return len < 1.0f ? 1.0f : len;
}
s16 wait_time() { return static_cast<s16>(trunc_rand(360.0f) + 40); }
void setup(Museum_insect* insect, s32 action, Game_play* play) {
    if (is_kumo(insect)) {
        minsect_kumo_setupAction(insect, action, play);
    } else {
        minsect_mino_setupAction(insect, action, play);
    }
}

// A negative speed marks a downward leg for move_step. It lasts at most about 60 steps of 0.45,
// some 27 units.
void go_down(Museum_insect* insect) {
    insect->timer = static_cast<s16>(trunc_rand(20.0f) + 40);
    insect->speed = -0.45f;
}

void wait_init(Museum_insect* insect, Game_play*) { insect->timer = wait_time(); }
// The timer is left alone on purpose of the flow: wait_step hands over with it below zero, so
// move_step can choose a leg on its first call.
void move_init(Museum_insect*, Game_play*) {}

// accel.x is not an acceleration here but the push that furiko turns into a swing, and swork[7] is
// the direction of that swing, taken from the current twist.
void up_init(Museum_insect* insect, Game_play*) {
    insect->speed = 0.165f;
    insect->timer = static_cast<s16>(trunc_rand(20.0f) + 50);
    insect->accel.x = is_kumo(insect) ? 10.0f : 30.0f;
    insect->swork[7] = insect->swork[4];
}

// The drop uses a positive speed that down_step subtracts, unlike the legs of move_step. fwork[2]
// is both the size of the bagworm's bob and the clock that ends the drop; swork[9] is the bob's
// phase.
void down_init(Museum_insect* insect, Game_play*) {
    insect->fwork[2] = 1.8f;
    insect->speed = 4.0f;
    insect->swork[9] = 0;
    if (is_kumo(insect)) {
        insect->accel.x = 60.0f;
        insect->swork[7] = 0x4000;
    } else {
        insect->swork[7] = insect->swork[4];
    }
}

void hide_init(Museum_insect* insect, Game_play*) { insect->speed = 0.165f; }

void wait_step(Museum_insect* insect, Game_play* play) {
    if (--insect->timer >= 0) return;
    // When the 80% draw for a drop fails up here, the even choice between moving and waiting again
    // still follows.
    if (insect->position.y >= 88.0f && fqrand() > 0.2f) {
        setup(insect, MI_HANG_DOWN, play);
    } else if (fqrand() > 0.5f) {
        setup(insect, MI_HANG_MOVE, play);
    } else {
        insect->timer = wait_time();
    }
}

// With kMoving set a leg is under way; without it the timer is a rest, and its end chooses the
// next leg. kTop and kBottom remember where the last leg stopped and steer that choice.
void move_step(Museum_insect* insect, Game_play* play) {
    insect->timer--;
    if ((insect->flags & kMoving) != 0) {
        if (insect->speed < 0.0f) {
            insect->position.y += insect->speed;
            if (insect->position.y < 64.0f) {
                insect->flags = static_cast<u16>((insect->flags | kBottom) & ~kMoving);
                insect->timer = wait_time();
            }
        } else if ((insect->flags & kBurst) != 0) {
            // Climbing in bursts: 12 frames up, 12 at rest.
            insect->position.y += insect->speed;
            if (insect->position.y > 80.0f) {
                insect->position.y = 80.0f;
                insect->flags = static_cast<u16>((insect->flags | kTop) & ~kMoving);
                insect->timer = wait_time();
            }
            // A climb that starts with timer 50 rises at 49 and 48, rests from 47 to 36, rises
            // from 35 to 24, rests from 23 to 12 and rises from 11 to 0. That is 26 steps of
            // 0.165, about 4.3 units.
            if (insect->timer % 12 == 0) insect->flags = static_cast<u16>(insect->flags & ~kBurst);
        } else if (insect->timer % 12 == 0) {
            insect->flags = static_cast<u16>(insect->flags | kBurst);
        }
        // Reaching either end has just set a new timer of at least 40, so this catches legs that
        // ran out of time on the way; they leave kTop and kBottom clear.
        if (insect->timer < 0) {
            insect->flags = static_cast<u16>(insect->flags & ~kMoving);
            insect->timer = wait_time();
        }
        return;
    }
    if (insect->timer >= 0) return;
    if ((insect->flags & kTop) != 0) {
        if (fqrand() > 0.5f) {
            setup(insect, MI_HANG_DOWN, play);
            return;
        }
        // From the top the way is down, either as the fast drop or as this slower leg, with even
        // odds.
        go_down(insect);
    } else if ((insect->flags & kBottom) != 0 || fqrand() > 0.5f) {
        // The full climb is taken 10% of the time by the spider and 40% by the bagworm; otherwise
        // the climb goes in bursts within this action.
        if (fqrand() > (is_kumo(insect) ? 0.9f : 0.6f)) {
            setup(insect, MI_HANG_UP, play);
            return;
        }
        insect->timer = static_cast<s16>(trunc_rand(20.0f) + 50);
        insect->speed = 0.165f;
        insect->flags = static_cast<u16>(insect->flags | kBurst);
        insect->accel.x += is_kumo(insect) ? 5.0f : 40.0f;
        insect->swork[7] = insect->swork[4];
    } else if (fqrand() <= 0.7f) {
        go_down(insect);
    } else {
        setup(insect, MI_HANG_WAIT, play);
    }
    insect->flags = static_cast<u16>((insect->flags & ~(kTop | kBottom)) | kMoving);
}

// Climbs to y 80 and leaves the action there. A timer running out on the way does not end the
// climb, it starts the next stretch.
void up_step(Museum_insect* insect, Game_play* play) {
    insect->timer--;
    insect->position.y += insect->speed;
    if (insect->position.y > 80.0f) {
        insect->position.y = 80.0f;
        if (is_kumo(insect)) {
            setup(insect, MI_HANG_WAIT, play);
        } else {
            setup(insect, fqrand() <= 0.5f ? MI_HANG_DOWN : MI_HANG_WAIT, play);
        }
        return;
    }
    if (insect->timer >= 0) return;
    if (is_kumo(insect)) {
        insect->timer = static_cast<s16>(trunc_rand(20.0f) + 50);
        insect->speed = 0.165f;
        insect->swork[7] = insect->swork[4];
        return;
    }
    // The bagworm climbs and pauses by turns.
    if (insect->speed != 0.0f) {
        insect->speed = 0.0f;
        insect->timer = 10;
    } else {
        insect->speed = 0.165f;
        insect->timer = static_cast<s16>(trunc_rand(20.0f) + 50);
    }
    insect->accel.x = 30.0f;
    insect->swork[7] = insect->swork[4];
}

void down_step(Museum_insect* insect, Game_play* play) {
    add_calc(&insect->speed, 0.0f, 0.1339746f, 1.5f, 0.05f);
    add_calc(&insect->fwork[2], 0.0f, 0.29289322f, 0.04f, 0.005f);
    // The drop ends when the bob has died away, not when a height is reached. At no more than 0.04
    // a step from 1.8, that takes at least 45 steps.
    if (insect->fwork[2] == 0.0f) {
        insect->accel.x = is_kumo(insect) ? 40.0f : 30.0f;
        setup(insect, MI_HANG_WAIT, play);
        return;
    }
    insect->position.y -= insect->speed;
    // The bagworm bobs on its thread instead of swinging: push and amplitude are held at zero and
    // the phase moves 25 degrees a step. The spider keeps the swing that down_init gave it.
    if (!is_kumo(insect)) {
        insect->accel.x = 0.0f;
        insect->fwork[1] = 0.0f;
        insect->swork[9] = static_cast<s16>(insect->swork[9] + static_cast<s32>(25.0f * 182.04445f));
        insect->position.y += insect->fwork[2] * sin_s(insect->swork[9]);
    }
    // The upper limit also brings the spider out of hiding: from y 100 its first step puts it at
    // 80.
    if (insect->position.y < 54.0f) insect->position.y = 54.0f;
    if (insect->position.y > 80.0f) insect->position.y = 80.0f;
}

void hide_step(Museum_insect* insect, Game_play*) {
    insect->position.y += insect->speed;
    // Stopping at 100 leaves the spider above the thread's top at 90.
    if (insect->position.y > 100.0f) insect->position.y = 100.0f;
}

const minsect_proc move_proc[5] = {wait_step, move_step, up_step, down_step, hide_step};
const minsect_proc init_proc[5] = {wait_init, move_init, up_init, down_init, hide_init};

// The pendulum: the amplitude eases toward the pending push (which is
// spent once reached), the swing's direction toward its target, and the
// phase runs faster on a shorter thread.
void furiko(Museum_insect* insect) {
    if (insect->accel.x != 0.0f) {
        add_calc(&insect->fwork[1], insect->accel.x, 0.45227742f, 0.75f, 0.05f);
    } else {
        add_calc(&insect->fwork[1], 0.0f, 0.16333997f, 0.25f, 0.05f);
    }
    // Reaching the push spends it, and the branch above then lets the amplitude die down. A push
    // added before that raises the goal instead of starting a second swing.
    if (insect->fwork[1] == insect->accel.x) insect->accel.x = 0.0f;
    add_calc_short_angle2(&insect->swork[6], insect->swork[7], 0.11988825f, 227, 45);
    insect->fwork[0] = thread_length(insect);
    const f32 amplitude = insect->fwork[1];
    // Without any amplitude and with 26 units of thread this is 35 / 26 * 0.9 * 182.04445, cut to
    // 220 a call, or about 298 calls for one swing.
    insect->swork[0] = static_cast<s16>(
        insect->swork[0] + static_cast<s32>((amplitude * 1.0f + 35.0f) / insect->fwork[0] * 1.8f * 0.5f * 182.04445f));
    // The tilt is a fifth of the amplitude in degrees, so a push of 30 swings 6 degrees to each
    // side.
    insect->angle.x =
        static_cast<s16>(static_cast<s32>(sin_s(insect->swork[0]) * static_cast<s32>(amplitude * 0.2f * 182.04445f)));
}

// The slow twist, and the bagworm's squirm that pokes its head in and out.
void hineri(Museum_insect* insect) {
    // The twist swings 5461 units, 30 degrees, to each side and also runs faster on a short
    // thread. Its angle in swork[4] is what the actions take as the direction of a new swing.
    const f32 len = thread_length(insect);
    insect->swork[1] = static_cast<s16>(insect->swork[1] + static_cast<s32>(35.0f / len * 1.2f * 0.5f * 182.04445f));
    insect->swork[4] = static_cast<s16>(static_cast<s32>(sin_s(insect->swork[1]) * 5461.0f));
    if (is_kumo(insect)) return;
    if (--insect->swork[5] < 0) {
        insect->swork[5] = wait_time();
        return;
    }
    // swork[3] is a pause while it is above 6 and the index of the squirm's step from 6 down to 0,
    // so the seven-entry tables are not read past their end.
    if (insect->swork[3] > 6) {
        insect->swork[3]--;
        return;
    }
    const s32 step = insect->swork[3] < 0 ? 0 : insect->swork[3];
    const int x_done = chase_f(&insect->velocity.x, scaleX_table[step], 0.001125f);
    const int y_done = chase_f(&insect->velocity.y, scaleY_table[step], 0.001125f);
    // A step lasts until both scales have arrived; going from 0.00875 to 0.01125 in steps of
    // 0.001125 takes three calls.
    if (x_done == 0 || y_done == 0) return;
    // Decided once a squirm, since swork[3] moves on right after. A hidden head comes out 60% of
    // the time and one that is out goes back 80% of the time.
    if (insect->swork[3] == 3) {
        if (insect->swork[8] == 0) {
            if (fqrand() > 0.4f) insect->swork[8] = 1;
        } else if (fqrand() > 0.2f) {
            insect->swork[8] = 0;
        }
    }
    if (--insect->swork[3] < 0) {
        insect->accel.x += 25.0f;
        insect->swork[7] = insect->swork[4];
        insect->swork[3] = static_cast<s16>(static_cast<s32>(5.0f * fqrand() * 60.0f) + 307);
    }
}

// velocity holds the body's scale here, not a motion, which is why it starts at 0.01. The setup
// comes last, so that the first action's own values stand.
void hang_ct(Museum_insect* insect, Game_play* play, const xyz_t& base, s32 first) {
    insect->position = base;
    insect->velocity = {0.01f, 0.01f, 0.01f};
    insect->fwork[1] = 0.0f;
    insect->accel.x = 0.0f;
    insect->angle = {0, 0, 0};
    insect->timer = wait_time();
    insect->swork[1] = static_cast<s16>(qrand());
    insect->swork[3] = static_cast<s16>(static_cast<s32>(5.0f * fqrand() * 60.0f) + 307);
    insect->swork[5] = wait_time();
    setup(insect, first, play);
}

void hang_dw(Museum_insect* insect, Game_play* play, s32 body) {
    const bool kumo = is_kumo(insect);
    const f32 len = thread_length(insect);
    _texture_z_light_fog_prim(play->game.graph);
    // Builds the hanging point's matrix: up to the thread's top, tilt there, then back down by the
    // thread's length, so the body swings about y 90. The turn by swork[6] sets the swing's
    // direction and is undone again, so it does not turn the body.
    auto base = [&]() {
        Matrix_translate(insect->position.x, insect->position.y + len, insect->position.z, 0);
        Matrix_RotateY(insect->swork[6], 1);
        Matrix_rotateXYZ(insect->angle.x, insect->angle.y, insect->angle.z, 1);
        Matrix_RotateY(static_cast<s16>(-insect->swork[6]), 1);
        Matrix_translate(0.0f, -len, 0.0f, 1);
        Matrix_RotateY(insect->swork[4], 1);
    };
    base();
    Matrix_translate(0.0f, 0.0f, -2.5f, 1);
    Matrix_rotateXYZ(-0x4000, static_cast<s16>(-0x8000), 0, 1);
    Matrix_scale(insect->velocity.x, insect->velocity.y, insect->velocity.z, 1);
    draw_body(play, insect, body);

    // The body's own turn and scale are in the matrix by now, so the thread starts again from the
    // hanging point.
    base();
    if (kumo) {
        Matrix_translate(0.0f, 6.5f, 0.0f, 1);
        Matrix_scale(2.0f, len / 15.5f, 1.0f, 1);
        Matrix_translate(0.0f, -8.7f, 1.0f, 1);
    } else {
        // The thread is attached 2.5 units higher while the head is out.
        Matrix_translate(0.0f, insect->swork[8] != 0 ? 7.5f : 5.0f, 0.0f, 1);
        Matrix_scale(1.5f, len / 16.0f, 1.0f, 1);
        Matrix_translate(0.31f, -8.7f, -2.5f, 1);
    }
    Matrix_rotateXYZ(-0x4000, static_cast<s16>(-0x8000), 0, 1);
    // The thread takes the plain scale rather than the one in velocity, so the squirm does not
    // deform it.
    Matrix_scale(insect->scale, insect->scale, insect->scale, 1);
    draw_body(play, insect, 2);
}

}  // namespace

// The range stops before the hide action, which the bagworm does not take; a number outside it
// leaves the current action running.
void minsect_mino_setupAction(Museum_insect* insect, s32 action, Game_play* play) {
    if (action < MI_HANG_WAIT || action > MI_HANG_DOWN) return;
    insect->proc = move_proc[action];
    init_proc[action](insect, play);
}

void minsect_kumo_setupAction(Museum_insect* insect, s32 action, Game_play* play) {
    if (action < MI_HANG_WAIT || action > MI_HANG_HIDE) return;
    insect->proc = move_proc[action];
    init_proc[action](insect, play);
}

s32 minsect_hang_action(const Museum_insect* insect) {
    for (s32 i = 0; i < 5; i++) {
        if (insect->proc == move_proc[i]) return i;
    }
    return -1;
}

void minsect_mino_ct(Museum_insect* insect, Game_play* play) { hang_ct(insect, play, mino_base_pos, MI_HANG_WAIT); }
void minsect_kumo_ct(Museum_insect* insect, Game_play* play) { hang_ct(insect, play, kumo_base_pos, MI_HANG_HIDE); }

void minsect_mino_mv(Museum_insect* insect, Game_play* play) {
    const s32 action = minsect_hang_action(insect);
    if (action != MI_HANG_UP && action != MI_HANG_DOWN && player_dist(insect, play) < 75.0f &&
        player_speed(play) > 6.0f) {
        // A running player: freeze, or climb away.
        minsect_mino_setupAction(insect, (fqrand() <= 0.2f || insect->timer > 29) ? MI_HANG_WAIT : MI_HANG_UP, play);
    }
    // Swing and twist run before the action, so an action that starts a new swing takes this
    // frame's twist as its direction.
    furiko(insect);
    hineri(insect);
    if (insect->proc != nullptr) insect->proc(insect, play);
}

void minsect_kumo_mv(Museum_insect* insect, Game_play* play) {
    if (player(play) != nullptr) {
        const f32 d = player_dist(insect, play);
        // Between 100 and 200 nothing changes: a hidden spider stays up and one that is down stays
        // down, so a player at the edge does not make it flip back and forth.
        if (d > 200.0f) {
            minsect_kumo_setupAction(insect, MI_HANG_HIDE, play);
        } else if (d < 100.0f && minsect_hang_action(insect) == MI_HANG_HIDE) {
            minsect_kumo_setupAction(insect, MI_HANG_DOWN, play);
        }
    }
    furiko(insect);
    // The twist holds still while the spider hides.
    if (minsect_hang_action(insect) != MI_HANG_HIDE) hineri(insect);
    if (insect->proc != nullptr) insect->proc(insect, play);
}

void minsect_mino_dw(Museum_insect* insect, Game_play* play) { hang_dw(insect, play, insect->swork[8] != 0 ? 1 : 0); }

void minsect_kumo_dw(Museum_insect* insect, Game_play* play) {
    if (Museum_Insect_obstruct_draw(play) == 0) return;
    hang_dw(insect, play, 1);
    minsect_draw_shadow(insect, play);
}
