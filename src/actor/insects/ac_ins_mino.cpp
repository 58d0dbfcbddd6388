// The insects that hang in a tree on a thread: the bagworm (kind 35) and the
// spider (kind 37). Hidden until the tree is shaken, they drop on their
// thread with a damped bounce, hang, twist and wiggle, swing when the tree
// is shaken again and climb back after a while. A cut tree drops them to
// the ground, where they crawl away, avoid walls and may drown.
#include "actor/insects/ac_insect_programs.h"

#include "actors/actor_neighbours.h"
#include "actors/m_clip.h"
#include "collision/collision_neighbours.h"
#include "collision/m_collision_bg.h"
#include "frame/m_play.h"
#include "libcq/qrand.h"
#include "player/m_player_lib.h"
#include "services/m_lib.h"

#include <cmath>
#include <cstdlib>

namespace {

// Each value is an index into both act_proc and init_proc, so a new action must take the same
// place here and in the two tables.
enum {
    aIMN_ACT_NONE = 0,
    aIMN_ACT_LET_ESCAPE = 1,
    aIMN_ACT_HIDE = 2,
    aIMN_ACT_APPEAR = 3,
    aIMN_ACT_APPEAR_STOP = 4,
    aIMN_ACT_WAIT = 5,
    aIMN_ACT_DISAPPEAR = 6,
    aIMN_ACT_DIVE = 7,
    aIMN_ACT_DROWN = 8,
    aIMN_ACT_FALL = 9,
};

constexpr s32 kBagworm = 35;
// About 47.8 degrees (8704 of 65536 to the turn): a distance of 41 along the thread changes y by
// about 27.5 and z by about 30.4.
constexpr s16 kThreadSlant = 8704;
// Half a turn, where the sine is 0 and the cosine -1, so both offsets in swing vanish. The s16
// sign also flips here, which lets swing detect a pass through the rest position from the sign
// alone.
constexpr s16 kSwingRest = static_cast<s16>(0x8000);

// wait walks both tables from index 6 down to 0. Width and height stray by an eighth in opposite
// directions, and index 0 brings back the plain 0.01.
constexpr f32 wiggle_scale_x[7] = {0.01f, 0.00875f, 0.01125f, 0.00875f, 0.01125f, 0.00875f, 0.01125f};
constexpr f32 wiggle_scale_y[7] = {0.01f, 0.01125f, 0.00875f, 0.01125f, 0.00875f, 0.01125f, 0.00875f};

bool bagworm(const Insect_actor* insect) { return insect->type == kBagworm; }

// wait counts this down to 6 before the wiggle begins, so at least 301 calls pass between wiggles.
s32 wiggle_countdown() { return 307 + static_cast<s32>(300.0f * fqrand()); }

// While hanging the insect moves along its thread.
void position_move(Insect_actor* insect) {
    Actor* a = &insect->actor;
    a->last_world_pos = a->world.position;
    chase_f(&a->speed, insect->target_speed, 0.5f * insect->speed_step);
    // f32_work0 is the signed distance along the thread, negative below the home height. y and z
    // are rebuilt from it at each call instead of being accumulated; x is left alone, for swing to
    // set.
    insect->f32_work0 += 0.5f * a->speed;
    a->world.position.y = a->home.position.y + cos_s(a->world.angle.x) * insect->f32_work0;
    a->world.position.z = insect->f32_work3 - sin_s(a->world.angle.x) * insect->f32_work0;
}

bool tree_gone(const Insect_actor* insect) { return aINSP_tree_gone(insect->actor.home.position) != 0; }

bool tree_shaken(const Insect_actor* insect) {
    return aINSP_pl_act_at(aINS_PL_ACT_TREE_SHAKE, insect->s32_work4, insect->s32_work5) != 0;
}

// The phase wraps as an s16, so a full twist takes 256 calls and reaches 22.5 degrees to either
// side.
void twist(Insect_actor* insect) {
    insect->s32_work1 = static_cast<s16>(insect->s32_work1 + 256);
    insect->actor.shape_info.rot.z = static_cast<s16>(4096.0f * sin_s(static_cast<s16>(insect->s32_work1)));
}

s16 impulse(const Insect_actor* insect) { return static_cast<s16>(insect->work_ptr.value); }

// A damped pendulum about kSwingRest. The impulse in work_ptr is the speed being chased and
// s32_work3 is the current speed. When the angle passes the rest position the impulse turns round
// and halves: -128, 64, -32, 16, then -8, which is small enough to stop.
void swing(Insect_actor* insect) {
    Actor* a = &insect->actor;
    s16& angle = a->shape_info.rot.y;
    s32 d = impulse(insect);
    if (d * static_cast<s32>(angle) < 0) {
        d = -d / 2;
        if (std::abs(d) <= 15) {
            // Speed, angle and impulse are cleared together so that the insect rests exactly at
            // its hanging point; a zero impulse also tells wait that the swing is over.
            insect->s32_work3 = 0;
            angle = kSwingRest;
            d = 0;
        }
    }
    insect->work_ptr.value = static_cast<s16>(d);
    s16 speed = static_cast<s16>(insect->s32_work3);
    chase_angle(&speed, static_cast<s16>(d), 16);
    insect->s32_work3 = speed;
    angle = static_cast<s16>(angle + speed / 2);
    // The insect moves on a circle of radius 50 whose centre lies 50 above the point saved by
    // wait_init.
    a->world.position.x = insect->f32_work1 - 50.0f * sin_s(angle);
    a->world.position.y = insect->f32_work2 + 50.0f + 50.0f * cos_s(angle);
}

// True means the action has already changed to the dive, and the caller must leave the heading
// alone.
bool water_ahead(Insect_actor* insect, Game_play* play) {
    if (!aINSP_water_ahead(insect)) return false;
    aIMN_setupAction(insect, aIMN_ACT_DIVE, play);
    return true;
}

void wall_turn(Insect_actor* insect) {
    Actor* a = &insect->actor;
    // The spider's model faces backward: its walls count behind it.
    const u32 bit = bagworm(insect) ? 0x0080u : 0x0400u;
    s16 wall = 0;
    if ((a->bg_check.result & bit) && aINSP_first_plain_wall(insect, &wall)) {
        // A quarter turn from the wall's angle sends the insect along the wall.
        a->world.angle.y = static_cast<s16>(wall + 0x4000);
    }
    // The heading changes at once, while the model turns towards it in steps; the spider's model
    // aims half a turn away from its heading.
    const s16 goal = bagworm(insect) ? a->world.angle.y : static_cast<s16>(a->world.angle.y - 0x8000);
    chase_angle(&a->shape_info.rot.y, goal, 2048);
}

// The base angle runs from the player to the insect, with up to 60 degrees of random spread to
// either side (21845 is a third of a turn). Without a player the present heading is the base.
void flee_heading(Insect_actor* insect, Game_play* play) {
    Actor* a = &insect->actor;
    const Actor* player = get_player_actor_withoutCheck(play);
    const s16 away = player != nullptr ? search_position_angleY(&player->world.position, &a->world.position)
                                       : a->world.angle.y;
    a->world.angle.y = static_cast<s16>(away + static_cast<s32>(21845.0f * (fqrand() - 0.5f)));
}

void fall_pose(Insect_actor* insect) {
    insect->anime_frame = bagworm(insect) ? 2.0f : 0.0f;
}

void let_escape_init(Insect_actor* insect, Game_play* play) {
    Actor* a = &insect->actor;
    insect->life_time = 0;
    insect->alpha_time = 80;
    insect->bg_type = 2;
    a->gravity = 2.0f;
    a->max_fall_speed = -20.0f;
    // The pitch of the thread and the twist must go, or the insect would crawl tilted.
    a->shape_info.rot.x = 0;
    a->shape_info.rot.z = 0;
    flee_heading(insect, play);
    if (bagworm(insect)) {
        insect->target_speed = 0.75f;
        insect->speed_step = 0.15f;
        insect->anime_frame = 2.0f;
        a->shape_info.rot.y = a->world.angle.y;
    } else {
        insect->target_speed = 1.5f;
        insect->speed_step = 0.3f;
        insect->anime_frame = 0.0f;
        a->shape_info.rot.y = static_cast<s16>(a->world.angle.y - 0x8000);
    }
    // let_escape does nothing until this has dropped below 10, so the insect keeps its first
    // heading for a while.
    insect->patience = 25.0f;
    insect->insect_flags |= aINS_FLAG_NO_CATCH | aINS_FLAG_ESCAPE;
}

void let_escape(Insect_actor* insect, Game_play* play) {
    if (!(insect->patience < 10.0f)) return;
    // Water comes first: turning along a wall after the dive has begun would change its direction.
    if (!water_ahead(insect, play)) wall_turn(insect);
}

void hide_init(Insect_actor* insect, Game_play*) {
    Actor* a = &insect->actor;
    a->speed = 0.0f;
    insect->target_speed = 0.0f;
    insect->speed_step = 0.0f;
    // The climb ends slightly above the home height, so the insect is put back exactly on it.
    a->world.position.y = a->home.position.y;
    insect->anime_frame = 1.0f;
    a->drawn = 0;
    insect->insect_flags |= aINS_FLAG_NO_CATCH;
}

void hide(Insect_actor* insect, Game_play* play) {
    // A cut tree outranks a shake, and it brings down even an insect that was still hidden.
    if (tree_gone(insect)) {
        aIMN_setupAction(insect, aIMN_ACT_FALL, play);
    } else if (tree_shaken(insect)) {
        aIMN_setupAction(insect, aIMN_ACT_APPEAR, play);
    }
}

void appear_init(Insect_actor* insect, Game_play* play) {
    Actor* a = &insect->actor;
    // This call moves the insect, so z is read as the new thread anchor after it. The -6 start for
    // result 1 pairs with the deeper limit of -47 in appear: either side drops 41 along the
    // thread.
    insect->s32_work2 = aINSP_drop_beside_tree(insect, play);
    insect->f32_work0 = insect->s32_work2 == 0 ? 0.0f : -6.0f;
    insect->f32_work3 = a->world.position.z;
    a->speed = 0.0f;
    insect->target_speed = -20.0f;
    insect->speed_step = 2.0f;
    a->drawn = 1;
    insect->insect_flags &= ~aINS_FLAG_NO_CATCH;
}

// Above the limit the insect is pulled down. Passing it at speed sets an upward target of a fifth
// of that speed, so -12 gives 2.4, and the positive target blocks another bounce until the insect
// is back above the limit. A pass slower than 2 ends the bouncing.
void appear(Insect_actor* insect, Game_play* play) {
    Actor* a = &insect->actor;
    if (tree_gone(insect)) {
        aIMN_setupAction(insect, aIMN_ACT_FALL, play);
        return;
    }
    const f32 stop = insect->s32_work2 == 0 ? -41.0f : -47.0f;
    if (insect->f32_work0 >= stop) {
        insect->target_speed = -12.0f;
        insect->speed_step = 2.0f;
    } else if (insect->target_speed < 0.0f && a->speed < 0.0f) {
        if (a->speed > -2.0f) {
            aIMN_setupAction(insect, aIMN_ACT_APPEAR_STOP, play);
        } else {
            insect->target_speed = 0.2f * std::fabs(a->speed);
            insect->speed_step = 8.0f;
        }
    }
    twist(insect);
}

void appear_stop_init(Insect_actor* insect, Game_play*) {
    insect->speed_step = 8.0f;
    insect->target_speed = 0.0f;
}

void appear_stop(Insect_actor* insect, Game_play* play) {
    if (tree_gone(insect)) {
        aIMN_setupAction(insect, aIMN_ACT_FALL, play);
        return;
    }
    // The speed nears zero by steps, so a small margin counts as still; wait_init then clears the
    // rest.
    if (std::fabs(insect->actor.speed) < 0.008f) {
        aIMN_setupAction(insect, aIMN_ACT_WAIT, play);
        return;
    }
    twist(insect);
}

void wait_init(Insect_actor* insect, Game_play*) {
    Actor* a = &insect->actor;
    insect->s32_work0 = 1200;
    a->speed = 0.0f;
    insect->target_speed = 0.0f;
    insect->speed_step = 0.0f;
    // arg told actor_init how the insect was spawned; from here on it holds the wiggle countdown,
    // then the table index.
    a->arg = static_cast<s16>(wiggle_countdown());
    // The hanging point is saved as the fixed base of the swing, so it must be taken before swing
    // first moves the insect.
    insect->f32_work1 = a->world.position.x;
    insect->f32_work2 = a->world.position.y;
}

void wait(Insect_actor* insect, Game_play* play) {
    Actor* a = &insect->actor;
    if (tree_gone(insect)) {
        // A wiggle may be half done, so the scale is restored before leaving; the same holds for
        // the climb below.
        a->scale.x = 0.01f;
        a->scale.y = 0.01f;
        aIMN_setupAction(insect, aIMN_ACT_FALL, play);
        return;
    }
    if (tree_shaken(insect)) {
        // Speed and impulse start opposed: the insect sets off one way, slows and comes back. A
        // shake during a swing starts it again at full strength.
        insect->s32_work3 = 128;
        insect->work_ptr.value = -128;
    }
    insect->s32_work0--;
    if (insect->s32_work0 > 0) {
        if (a->arg > 6) {
            a->arg--;
        } else {
            const s32 i = a->arg < 0 ? 0 : a->arg;
            const bool x_done = chase_f(&a->scale.x, wiggle_scale_x[i], 0.001125f) != 0;
            const bool y_done = chase_f(&a->scale.y, wiggle_scale_y[i], 0.001125f) != 0;
            // The next table entry waits until both axes have arrived, which keeps width and
            // height in step. After entry 0 a new countdown is drawn.
            if (x_done && y_done) {
                a->arg--;
                if (a->arg < 0) a->arg = static_cast<s16>(wiggle_countdown());
            }
        }
    } else if (impulse(insect) != 0) {
        // The wait lasts as long as the swing does.
        insect->s32_work0 = 0;
    } else {
        a->scale.x = 0.01f;
        a->scale.y = 0.01f;
        aIMN_setupAction(insect, aIMN_ACT_DISAPPEAR, play);
        return;
    }
    swing(insect);
    twist(insect);
}

void disappear_init(Insect_actor* insect, Game_play*) {
    // A positive speed shortens the negative thread distance, so the insect climbs.
    insect->target_speed = 0.5f;
    insect->speed_step = 0.025f;
    insect->actor.shape_info.rot.z = 0;
}

void disappear(Insect_actor* insect, Game_play* play) {
    if (tree_gone(insect)) {
        aIMN_setupAction(insect, aIMN_ACT_FALL, play);
        return;
    }
    if (insect->actor.world.position.y > insect->actor.home.position.y) {
        aIMN_setupAction(insect, aIMN_ACT_HIDE, play);
        return;
    }
    twist(insect);
}

void dive_init(Insect_actor* insect, Game_play*) {
    Actor* a = &insect->actor;
    insect->target_speed = 1.5f;
    insect->speed_step = 0.3f;
    // The speed is set outright, not chased, so that the hop carries forward from its first
    // moment.
    a->speed = 1.5f;
    a->velocity.y = 8.0f;
    fall_pose(insect);
    insect->insect_flags |= aINS_FLAG_NO_CATCH;
}

void dive(Insect_actor* insect, Game_play* play) {
    // The insect drowns once it is level with the water surface or below it.
    if (mCoBG_GetWaterHeight(insect->actor.world.position) >= insect->actor.world.position.y) {
        aIMN_setupAction(insect, aIMN_ACT_DROWN, play);
    }
}

void drown_init(Insect_actor* insect, Game_play* play) { aINSP_drown(insect, play); }

void fall_init(Insect_actor* insect, Game_play*) {
    Actor* a = &insect->actor;
    a->gravity = 2.0f;
    a->max_fall_speed = -20.0f;
    a->shape_info.rot.z = 0;
    // position_move ties the insect to the thread and ignores gravity, so it must be replaced
    // before the insect can fall.
    aINSP_use_clip_position_move(insect);
    // The fall may begin from hide, where the insect is not drawn.
    a->drawn = 1;
    fall_pose(insect);
}

void fall(Insect_actor* insect, Game_play* play) {
    Actor* a = &insect->actor;
    const f32 ground = mCoBG_GetBgY_AngleS_FromWpos(nullptr, a->world.position, 0.0f);
    if (ground > a->world.position.y) {
        // It is lifted onto the ground before the crawl starts, since the test succeeds only when
        // it has sunk below.
        a->world.position.y = ground;
        aIMN_setupAction(insect, aIMN_ACT_LET_ESCAPE, play);
    }
}

void none(Insect_actor*, Game_play*) {}

// Drowning does all its work in its init step, so its per-frame entry is none.
constexpr aINS_action_proc act_proc[10] = {none, let_escape, hide, appear, appear_stop,
                                          wait, disappear,  dive, none,   fall};
constexpr aINS_action_proc init_proc[10] = {none,      let_escape_init, hide_init, appear_init, appear_stop_init,
                                           wait_init, disappear_init,  dive_init, drown_init,  fall_init};

}  // namespace

// The init step runs at once and overwrites speeds and work fields, so an action that calls this
// should return without touching them again. The action number is not range checked.
void aIMN_setupAction(Insect_actor* insect, s32 action, Game_play* play) {
    insect->action = action;
    insect->action_proc = act_proc[action];
    init_proc[action](insect, play);
}

void aIMN_actor_init(Actor* actor, Game_play* play) {
    Insect_actor* insect = reinterpret_cast<Insect_actor*>(actor);
    insect->item = static_cast<s16>(aINS_ITEM_BASE + insect->type);
    insect->bg_range = 4.0f;
    actor->move = aIMN_actor_move;
    insect->insect_flags &= ~aINS_FLAG_EDGE_WALL;
    // A nonzero arg starts the insect on its escape straight away, without the thread setup below.
    if (actor->arg != 0) {
        actor->drawn = 1;
        aIMN_setupAction(insect, aIMN_ACT_LET_ESCAPE, play);
        return;
    }
    xyz_t& pos = actor->world.position;
    pos.y = mCoBG_GetBgY_OnlyCenter_FromWpos2(pos, 0.0f) + 65.0f;
    actor->shape_info.rot.x = kThreadSlant;
    actor->shape_info.rot.y = kSwingRest;
    actor->world.angle.x = kThreadSlant;
    // Home is stored after the height is raised: position_move measures from it and disappear
    // compares against it.
    actor->home.position = pos;
    s32 ux = -1, uz = -1;
    mFI_Wpos2UtNum(&ux, &uz, pos);
    // The tree's unit is kept because the insect later hangs beside the tree, while shakes are
    // matched against this unit.
    insect->s32_work4 = ux;
    insect->s32_work5 = uz;
    insect->f32_work3 = pos.z - 25.0f;
    insect->position_proc = position_move;
    actor->shape_info.shadow_on = 0;
    aIMN_setupAction(insect, aIMN_ACT_HIDE, play);
}

void aIMN_actor_move(Actor* actor, Game_play* play) {
    Insect_actor* insect = reinterpret_cast<Insect_actor*>(actor);
    // This repeats at every call while the insect is in the net, so patience stays at 25 and the
    // crawl logic waits until it is out.
    if (aINSP_in_net(insect)) {
        insect->alpha = 255;
        actor->shape_info.rot.y = kSwingRest;
        aIMN_setupAction(insect, aIMN_ACT_LET_ESCAPE, play);
        return;
    }
    insect->action_proc(insect, play);
}
