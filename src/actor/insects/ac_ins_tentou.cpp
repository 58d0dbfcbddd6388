// The insects that sit on flowers: the ladybugs (kinds 24, 25), the mantis
// (26) and the snail (32). They wait and wander a little around their
// flower; the flying ones take off when startled or when the flower is
// gone, the snail crawls away when its flower is gone.
#include "actor/insects/ac_insect_programs.h"

#include "actors/actor_neighbours.h"
#include "collision/m_collision_bg.h"
#include "frame/m_play.h"
#include "libcq/qrand.h"
#include "player/m_player_lib.h"
#include "services/m_lib.h"
#include "sound/s_audio.h"

#include <cmath>

namespace {

// The state numbers index act_proc and init_proc below, so a change in the order here has to be
// made in both tables. The MAIMAI states are the crawling variants used for the snail.
enum {
    aITT_ACT_AVOID = 0,
    aITT_ACT_AVOID_MAIMAI = 1,
    aITT_ACT_LET_ESCAPE = 2,
    aITT_ACT_LET_ESCAPE_MAIMAI = 3,
    aITT_ACT_MOVE = 4,
    aITT_ACT_WAIT = 5,
};

constexpr s32 kSnail = 32;

bool snail(const Insect_actor* insect) { return insect->type == kSnail; }

// Heading back toward home after crossing the wander limit, by the limit
// flags: 1 and 2 past -x and +x, 4 and 8 past -z and +z.
s16 back_heading(s32 flags) {
    // Angles are 65536 to the turn, with 0 along +z and 16384 along +x. Both axes can be crossed
    // in one frame: past -x and -z gives 1 + 4 = 5, and 8192 points diagonally back to +x, +z.
    switch (flags) {
    case 1: return 16384;
    case 2: return -16384;
    case 4: return 0;
    case 5: return 8192;
    case 6: return -8192;
    case 8: return (s16)32768;
    case 9: return 24576;
    case 10: return -24576;
    default: return 0;
    }
}

// The flower under the insect; a unit with no item record counts as one.
s32 aITT_check_flower(const Insect_actor* insect) {
    s32 found;
    const u16 item = aINSP_unit_item(insect->actor.world.position, &found);
    if (!found) return 1;
    return (item >= 0x083C && item <= 0x084D) || item == 0x0092 ? 1 : 0;
}

void put_on_ground(Insect_actor* insect) {
    Actor* a = &insect->actor;
    a->world.position.y = mCoBG_GetBgY_OnlyCenter_FromWpos(a->world.position, 0.0f);
    a->home.position.y = a->world.position.y;
}

// 1 when the test changed the state.
s32 aITT_check_patience(Insect_actor* insect, Game_play* play) {
    if (snail(insect)) {
        if (aITT_check_flower(insect)) return 0;
        aITT_setupAction(insect, aITT_ACT_AVOID_MAIMAI, play);
        // aITT_setupAction has just run the init, which sets 0.2 and 0.05. These lines come after
        // it so that a snail leaving a lost flower crawls slower than a released one; before the
        // call they would be overwritten.
        insect->target_speed = 0.1f;
        insect->speed_step = 0.025f;
        return 1;
    }
    const bool ball = aINSP_ball_near(insect, 60.0f * 60.0f) != 0;
    const bool net = aINSP_net_stop(insect, 70.0f * 70.0f) == aINSP_NET_NEAR;
    const bool dig = aINSP_dig_near(insect, 60.0f * 60.0f) != 0;
    // A scare jumps straight past the limit of 90, while ordinary stress builds patience up over
    // many frames in the manager. Both end in the same test.
    if (ball || net || dig || !aITT_check_flower(insect)) insect->patience = 100.0f;
    if (insect->patience > 90.0f) {
        aITT_setupAction(insect, aITT_ACT_AVOID, play);
        return 1;
    }
    return 0;
}

// The snail's crawl turns away along the first plain wall it meets.
void aITT_calc_direction_angl(Insect_actor* insect) {
    Actor* a = &insect->actor;
    s16 wall;
    if ((a->bg_check.result & 0x80) && aINSP_first_plain_wall(insect, &wall)) a->world.angle.y = (s16)(wall + 0x4000);
    chase_angle(&a->shape_info.rot.y, a->world.angle.y, 2048);
}

// max_fall_speed is the signed vertical speed that aINS_position_move works toward, so 12 here
// means a climb. gravity is the rate of approach, which aITT_avoid lets grow from 0.06.
void aITT_avoid_init(Insect_actor* insect, Game_play* play) {
    Actor* a = &insect->actor;
    aINSP_set_fade_out(insect, 1);
    a->speed = 4.0f;
    a->max_fall_speed = 12.0f;
    a->gravity = 0.06f;
    a->shape_info.rot.x = 0;
    aINSP_face_away_with_player(insect, play);
    a->shape_info.shadow_on = 1;
}

void aITT_avoid(Insect_actor* insect, Game_play*) {
    Actor* a = &insect->actor;
    aINSP_anime_step(insect, 0.5f);
    // Ten percent a frame takes the rate from 0.06 to the cap of 12 in 56 frames, so the take-off
    // starts gently and then steepens.
    a->gravity *= 1.1f;
    if (a->gravity > 12.0f) a->gravity = 12.0f;
    if (!snail(insect)) sAdo_OngenPos((s32)(uintptr_t)insect, 38, &a->world.position);
}

// Runs the flying setup for its fade-out, heading and shadow, then replaces the speeds: a
// max_fall_speed of -20 pulls down where 12 would lift. The order must stay.
void aITT_avoid_maimai_init(Insect_actor* insect, Game_play* play) {
    Actor* a = &insect->actor;
    aITT_avoid_init(insect, play);
    a->gravity = 2.0f;
    a->max_fall_speed = -20.0f;
    a->speed = 0.2f;
    insect->target_speed = 0.2f;
    insect->speed_step = 0.05f;
    insect->insect_flags &= (u8)~aINS_FLAG_EDGE_WALL;
}

void aITT_avoid_maimai(Insect_actor* insect, Game_play*) { aITT_calc_direction_angl(insect); }

void aITT_move_init(Insect_actor* insect, Game_play* play) {
    insect->s32_work0 = (s32)(2 * (90 + play->frame_counter % 60));
    insect->s32_work5 = 0;
    insect->target_speed = snail(insect) ? 0.1f : 0.4f;
    insect->speed_step = snail(insect) ? 0.025f : 0.1f;
}

void aITT_move(Insect_actor* insect, Game_play* play) {
    Actor* a = &insect->actor;
    if (aITT_check_patience(insect, play)) return;
    if (insect->s32_work0 <= 0) {
        aITT_setupAction(insect, aITT_ACT_WAIT, play);
        return;
    }
    insect->s32_work0--;

    s32 flags = 0;
    if (std::abs(a->world.position.x - a->home.position.x) >= 15.0f) {
        flags |= a->world.position.x < a->home.position.x ? 1 : 2;
        // Puts the insect at 14, inside the limit of 15, so the same side does not trip again next
        // frame while it is still turning.
        a->world.position.x = a->home.position.x + (flags & 1 ? -14.0f : 14.0f);
    }
    if (std::abs(a->world.position.z - a->home.position.z) >= 15.0f) {
        flags |= a->world.position.z < a->home.position.z ? 4 : 8;
        a->world.position.z = a->home.position.z + (flags & 4 ? -14.0f : 14.0f);
    }
    a->world.position.y = mCoBG_GetBgY_OnlyCenter_FromWpos(a->world.position, 0.0f) + 25.0f;

    // At the limit it stands still and turns. speed_step is zeroed too, or aINS_position_move
    // would pick up speed toward target_speed again; s32_work5 gives the step back after ten
    // calls, this one included.
    if (flags != 0) {
        insect->s32_work4 = back_heading(flags);
        insect->s32_work5 = 10;
        insect->speed_step = 0.0f;
        a->speed = 0.0f;
    } else if (a->world.angle.y == (s16)insect->s32_work4) {
        // Heading reached: the next one lies within a quarter turn to either side. A random value
        // of 0.75 gives +8192.
        insect->s32_work4 = (s16)(s32)((f32)a->world.angle.y + 2.0f * 16384.0f * (fqrand() - 0.5f));
    }
    chase_angle(&a->world.angle.y, (s16)insect->s32_work4, snail(insect) ? 384 : 1536);
    a->shape_info.rot.y = a->world.angle.y;
    if (insect->s32_work5 > 0) {
        insect->s32_work5--;
        if (insect->s32_work5 == 0) insect->speed_step = 0.1f;
    }
}

void aITT_wait_init(Insect_actor* insect, Game_play*) {
    insect->s32_work0 = (s32)(2.0f * (90.0f + 90.0f * fqrand()));
    // target_speed keeps its old value here; the zero step is what stops the insect from creeping
    // toward it.
    insect->actor.speed = 0.0f;
    insect->speed_step = 0.0f;
}

void aITT_wait(Insect_actor* insect, Game_play* play) {
    if (aITT_check_patience(insect, play)) return;
    if (insect->s32_work0 <= 0) {
        aITT_setupAction(insect, aITT_ACT_MOVE, play);
        return;
    }
    insect->s32_work0--;
}

constexpr aINS_action_proc act_proc[6] = {aITT_avoid, aITT_avoid_maimai, aITT_avoid,
                                          aITT_avoid_maimai, aITT_move, aITT_wait};
constexpr aINS_action_proc init_proc[6] = {aITT_avoid_init, aITT_avoid_maimai_init, aITT_avoid_init,
                                           aITT_avoid_maimai_init, aITT_move_init, aITT_wait_init};

}  // namespace

void aITT_setupAction(Insect_actor* insect, s32 action, Game_play* play) {
    insect->action = action;
    insect->action_proc = act_proc[action];
    init_proc[action](insect, play);
}

void aITT_actor_init(Actor* actor, Game_play* play) {
    Insect_actor* insect = reinterpret_cast<Insect_actor*>(actor);
    insect->bg_type = 2;
    insect->item = (s16)(aINS_ITEM_BASE + insect->type);
    actor->move = aITT_actor_move;
    // A nonzero arg means an insect let go, not one living on a flower: it skips the flower height
    // and leaves at once.
    if (actor->arg != 0) {
        if (snail(insect)) {
            put_on_ground(insect);
            aITT_setupAction(insect, aITT_ACT_LET_ESCAPE_MAIMAI, play);
        } else {
            aITT_setupAction(insect, aITT_ACT_LET_ESCAPE, play);
        }
        return;
    }
    actor->world.position.y = mCoBG_GetBgY_OnlyCenter_FromWpos(actor->world.position, 0.0f) + 25.0f;
    actor->shape_info.shadow_on = 0;
    actor->home.position = actor->world.position;
    aITT_setupAction(insect, aITT_ACT_WAIT, play);
}

void aITT_actor_move(Actor* actor, Game_play* play) {
    Insect_actor* insect = reinterpret_cast<Insect_actor*>(actor);
    // While this holds, the escape is set up afresh each frame and its proc is not run, so gravity
    // stays at its starting value until the net lets go.
    if (aINSP_in_net(insect)) {
        if (snail(insect)) {
            put_on_ground(insect);
            aITT_setupAction(insect, aITT_ACT_LET_ESCAPE_MAIMAI, play);
        } else {
            aITT_setupAction(insect, aITT_ACT_LET_ESCAPE, play);
        }
        return;
    }
    // LIFE_OVER stays set once the life has run out. The ESCAPE test keeps the init from being
    // repeated each frame after that, which would hold the climb at its start.
    if ((insect->insect_flags & aINS_FLAG_LIFE_OVER) && !(insect->insect_flags & aINS_FLAG_ESCAPE)) {
        aITT_setupAction(insect, aITT_ACT_LET_ESCAPE, play);
        return;
    }
    insect->action_proc(insect, play);
}
