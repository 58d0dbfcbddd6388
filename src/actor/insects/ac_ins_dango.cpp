// The ground crawlers: the pill bug (kind 36) hides in a rock until the axe
// or the shovel bounces off that rock, pops out, curls up and crawls away;
// a released ant (kind 38) crawls off; the dung beetle (kind 41) pushes its
// ball walking backwards, turns about to find it again when it rolls off,
// gives up when it is far, wanders and flies away. All of them follow walls,
// stay within 400 of their block's centre and drown in water they walk into.
#include "actor/insects/ac_insect_programs.h"

#include "actors/m_clip.h"
#include "collision/collision_neighbours.h"
#include "collision/m_collision_bg.h"
#include "collision/m_collision_obj.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "libcq/qrand.h"
#include "player/m_player_lib.h"
#include "services/m_lib.h"
#include "sound/s_audio.h"

namespace {

// Drives the crawlers through one table of 16 states, in two chains. The rock chain runs HIDE,
// APPEAR and STOP, then swaps between AVOID and STOP until RETIRE; the ball chain moves between
// CARRY_BALL and SEARCH_BALL through the two TURN states and ends in LOSE_HEART, WALK and
// FLY_AWAY. Tests such as water_ahead and chase_condition may switch the state themselves, and the
// caller must then return at once. s32_work4 holds the beetle's body yaw relative to its travel:
// the TURN states change it and steer_to_ball applies it.
enum {
    aIDG_ACT_AVOID = 0,
    aIDG_ACT_LET_ESCAPE = 1,
    aIDG_ACT_STOP = 2,
    aIDG_ACT_HIDE = 3,
    aIDG_ACT_APPEAR = 4,
    aIDG_ACT_DIVE = 5,
    aIDG_ACT_DROWN = 6,
    aIDG_ACT_RETIRE = 7,
    aIDG_ACT_TURN_TO_PUSH = 8,
    aIDG_ACT_CARRY_BALL = 9,
    aIDG_ACT_TURN_TO_LOOK = 10,
    aIDG_ACT_SEARCH_BALL = 11,
    aIDG_ACT_LOSE_HEART = 12,
    aIDG_ACT_WALK = 13,
    aIDG_ACT_FLY_AWAY = 14,
    aIDG_ACT_LET_FLY_AWAY = 15,
};

constexpr s32 kDungBeetle = 41;
constexpr u8 kBallGone = 0x10;

// In this table and the next two, index 0 is turning to push and index 1 turning to look.
constexpr s16 anglX_table[2] = {8192, 0};
constexpr s32 anglY_add[2] = {4096, -4096};
// As s32, 0x8000 is +32768, so the offset can climb to it from 0 and be compared with >=. As s16
// it would be negative, and the climb would end on its first step.
constexpr s32 anglY_table[2] = {0x8000, 0};
constexpr s16 angle_table[2] = {768, -768};

const ClObjPipeData aIDG_CoInfoData = {{0x39, 0x20, 0x01}, 0x01, {4, 10, 0, {0, 0, 0}}};
const StatusData aIDG_StatusData = {0, 0, 4, 10, 0, 50};

bool is_beetle(const Insect_actor* insect) { return insect->type == kDungBeetle; }

// Tools count within 70 (4900 squared) and the ball within 60. avoid sets both units to -1 once
// the rock's unit is left, and from then on these tests apply.
bool check_patience(Insect_actor* insect) {
    // Still inside its rock: nothing reaches it.
    if (insect->bg_ut_x != -1 || insect->bg_ut_z != -1) return false;
    const xyz_t& at = insect->actor.world.position;
    bool near = aINSP_ball_near(insect, 3600.0f) != 0;
    xyz_t p;
    if (mPlib_Check_StopNet(&p) && aINSP_dist_xz_sq(p, at) < 4900.0f) near = true;
    if (mPlib_Check_DigScoop(&p) && aINSP_dist_xz_sq(p, at) < 4900.0f) near = true;
    if (mPlib_Check_HitAxe(&p) && aINSP_dist_xz_sq(p, at) < 4900.0f) near = true;
    if (near) insect->patience = 100.0f;
    return insect->patience > 90.0f;
}

bool in_active_range(const Insect_actor* insect) {
    // aIDG_actor_init stores the block centre in f32_work2 and f32_work3.
    const xyz_t centre = {insect->f32_work2, 0.0f, insect->f32_work3};
    return aINSP_dist_xz_sq(insect->actor.world.position, centre) < 160000.0f;
}

bool water_ahead(Insect_actor* insect, Game_play* play) {
    if (!aINSP_water_ahead(insect)) return false;
    aIDG_setupAction(insect, aIDG_ACT_DIVE, play);
    return true;
}

bool struck_stone(const Insect_actor* insect) {
    s32 ux = -1, uz = -1;
    mFI_Wpos2UtNum(&ux, &uz, insect->actor.world.position);
    return aINSP_pl_act_at(aINS_PL_ACT_AXE_REBOUND, ux, uz) || aINSP_pl_act_at(aINS_PL_ACT_SHOVEL_REBOUND, ux, uz);
}

void walk_anime(Insect_actor* insect) {
    insect->anime_frame += 0.25f;
    if (insect->anime_frame >= 2.0f) insect->anime_frame -= 2.0f;
}

// Taking 2 off at 3 sends the frame back to 1, so a flight that starts at frame 0 plays the
// stretch from 0 to 1 once and then loops between 1 and 3.
void fly_anime(Insect_actor* insect) {
    insect->anime_frame += 0.5f;
    if (insect->anime_frame >= 3.0f) insect->anime_frame -= 2.0f;
}

// The dung beetle's ball test: true when it may go on pushing or seeking.
bool chase_condition(Insect_actor* insect, Game_play* play) {
    Actor* a = &insect->actor;
    if (common_data.ball_flags & kBallGone) {
        a->parent = nullptr;
        return false;
    }
    // A beetle that has lost its ball has nothing to steer by.
    const Actor* host = a->parent;
    if (host == nullptr) return false;
    const f32 d = search_position_distanceXZ(&a->world.position, &host->world.position);
    // Beyond 60 the ball is let go for good. Between 25 and 60 the answer depends on the state: at
    // 30 a pushing beetle turns to look, while a searching one keeps walking.
    if (d > 60.0f) {
        a->parent = nullptr;
        aIDG_setupAction(insect, aIDG_ACT_LOSE_HEART, play);
        return false;
    }
    if (insect->action == aIDG_ACT_CARRY_BALL && d > 25.0f) {
        aIDG_setupAction(insect, aIDG_ACT_TURN_TO_LOOK, play);
        return false;
    }
    if (water_ahead(insect, play)) return false;
    if (in_active_range(insect)) return true;
    aIDG_setupAction(insect, aIDG_ACT_LOSE_HEART, play);
    return false;
}

// Needs a parent, which a true result from chase_condition guarantees. Travel points straight at
// the ball and the body chases that yaw plus the offset: a ball at 8192 with offset 0x8000 gives
// 40960, which wraps to -24576, so the beetle walks tail first.
void steer_to_ball(Insect_actor* insect) {
    Actor* a = &insect->actor;
    a->world.angle.y = search_position_angleY(&a->world.position, &a->parent->world.position);
    chase_angle(&a->shape_info.rot.y, static_cast<s16>(a->world.angle.y + insect->s32_work4), 2048);
}

// Has to run on each frame of pushing or seeking: the pipe is moved to the beetle's position and
// entered in that frame's collision pass, whose result search_ball reads on its next call.
void push_contact(Insect_actor* insect, Game_play* play) {
    CollisionCheck_Uty_ActorWorldPosSetPipeC(&insect->actor, &insect->pipe);
    CollisionCheck_setOC(play, &play->collision_check, &insect->pipe.base);
}

void avoid_init(Insect_actor* insect, Game_play* play) {
    insect->actor.speed = 1.5f;
    insect->target_speed = 1.5f;
    insect->speed_step = 0.3f;
    insect->anime_frame = 1.0f;
    aINSP_face_away_with_player(insect, play);
}

void avoid(Insect_actor* insect, Game_play* play) {
    if (water_ahead(insect, play)) return;
    if (!in_active_range(insect)) {
        aIDG_setupAction(insect, aIDG_ACT_RETIRE, play);
        return;
    }
    aINSP_follow_wall(insect, 2048);
    // bg_type 4 is left over from hide_init. While the crawler is still in its rock's unit
    // patience is not looked at; on leaving, both units become -1 and bg_type goes back to 2.
    if (insect->bg_type == 4) {
        s32 ux = -1, uz = -1;
        mFI_Wpos2UtNum(&ux, &uz, insect->actor.world.position);
        if (ux != insect->bg_ut_x || uz != insect->bg_ut_z) {
            insect->bg_ut_x = -1;
            insect->bg_ut_z = -1;
            insect->bg_type = 2;
        }
        return;
    }
    if (check_patience(insect)) aIDG_setupAction(insect, aIDG_ACT_STOP, play);
}

// The heading and speed stay as they are, unlike in let_escape_init, which also turns the insect
// away from the player.
void retire_init(Insect_actor* insect, Game_play*) {
    insect->life_time = 0;
    insect->alpha_time = 80;
    insect->actor.shape_info.rot.x = 0;
    insect->bg_type = 2;
    insect->insect_flags |= aINS_FLAG_NO_CATCH | aINS_FLAG_ESCAPE;
}

void let_escape_init(Insect_actor* insect, Game_play* play) {
    insect->life_time = 0;
    insect->alpha_time = 80;
    insect->actor.shape_info.rot.x = 0;
    insect->bg_type = 2;
    // A released insect has not been through hide_init, so the fall values are set here.
    insect->actor.gravity = 2.0f;
    insect->actor.max_fall_speed = -20.0f;
    avoid_init(insect, play);
    insect->insect_flags |= aINS_FLAG_NO_CATCH | aINS_FLAG_ESCAPE;
}

void let_escape(Insect_actor* insect, Game_play* play) {
    if (water_ahead(insect, play)) return;
    aINSP_follow_wall(insect, 2048);
}

void stop_init(Insect_actor* insect, Game_play*) {
    insect->target_speed = 0.0f;
    insect->speed_step = 0.05f;
    insect->anime_frame = 0.0f;
}

void stop(Insect_actor* insect, Game_play* play) {
    if (water_ahead(insect, play)) return;
    // A scare curls it up above 90 and this lets it go below 50, so the wide gap keeps it from
    // flipping between the two states.
    if (insect->patience < 50.0f) aIDG_setupAction(insect, aIDG_ACT_AVOID, play);
}

void hide_init(Insect_actor* insect, Game_play*) {
    insect->bg_type = 4;
    insect->actor.gravity = 2.0f;
    insect->actor.max_fall_speed = -20.0f;
    insect->actor.drawn = 0;
}

void hide(Insect_actor* insect, Game_play* play) {
    if (struck_stone(insect)) aIDG_setupAction(insect, aIDG_ACT_APPEAR, play);
}

void appear_init(Insect_actor* insect, Game_play* play) {
    // avoid_init has to come first, because it sets anime_frame to 1 and the 0 below must replace
    // that.
    avoid_init(insect, play);
    insect->actor.drawn = 1;
    insect->anime_frame = 0.0f;
    insect->actor.velocity.y = 12.0f;
}

void appear(Insect_actor* insect, Game_play* play) {
    if (insect->actor.bg_check.result & mCoBG_RES_ON_GROUND) aIDG_setupAction(insect, aIDG_ACT_STOP, play);
}

void dive_init(Insect_actor* insect, Game_play*) {
    insect->actor.speed = 1.5f;
    insect->speed_step = 0.3f;
    insect->target_speed = 1.5f;
    insect->actor.velocity.y = 8.0f;
    insect->anime_frame = 0.0f;
    insect->insect_flags |= aINS_FLAG_NO_CATCH;
}

void dive(Insect_actor* insect, Game_play* play) {
    // The hop of 8 from dive_init is over once the insect is down at the water level. drown_init
    // then makes the one call to aINSP_drown, and the handler of DROWN is empty.
    if (insect->actor.world.position.y <= mCoBG_GetWaterHeight(insect->actor.world.position)) {
        aIDG_setupAction(insect, aIDG_ACT_DROWN, play);
    }
}

void drown_init(Insect_actor* insect, Game_play* play) { aINSP_drown(insect, play); }

void turn_body_init(Insect_actor* insect, Game_play*) {
    insect->actor.speed = 0.0f;
    insect->speed_step = 0.0f;
    insect->target_speed = 0.0f;
    insect->anime_frame = 0.0f;
}

// The offset moves by 4096 a call and needs 8 calls between 0 and 0x8000; the tilt moves by 2048
// and needs 4. Both must be finished before the state changes. rot.y is not touched here, so the
// body swings round afterwards, in steer_to_ball.
void turn_body(Insect_actor* insect, Game_play* play) {
    const s32 i = insect->action == aIDG_ACT_TURN_TO_PUSH ? 0 : 1;
    const bool tilted = chase_angle(&insect->actor.shape_info.rot.x, anglX_table[i], 2048) != 0;
    s32 offset = insect->s32_work4 + anglY_add[i];
    if ((anglY_add[i] > 0 && offset >= anglY_table[i]) || (anglY_add[i] < 0 && offset <= anglY_table[i])) {
        offset = anglY_table[i];
    }
    insect->s32_work4 = offset;
    if (tilted && offset == anglY_table[i]) {
        aIDG_setupAction(insect, i == 0 ? aIDG_ACT_CARRY_BALL : aIDG_ACT_SEARCH_BALL, play);
    }
}

void carry_ball_init(Insect_actor* insect, Game_play*) {
    insect->bg_type = 2;
    insect->actor.gravity = 2.0f;
    insect->actor.max_fall_speed = -20.0f;
    insect->speed_step = 0.1f;
    insect->target_speed = 1.0f;
}

void carry_ball(Insect_actor* insect, Game_play* play) {
    walk_anime(insect);
    if (!chase_condition(insect, play)) return;
    steer_to_ball(insect);
    push_contact(insect, play);
}

void search_ball(Insect_actor* insect, Game_play* play) {
    walk_anime(insect);
    if (!chase_condition(insect, play)) return;
    steer_to_ball(insect);
    // The push-apart pass of the last frame tells whether it touched its ball.
    const ClObj& pipe = insect->pipe.base;
    // Contact with an actor other than its own ball does not count as finding it.
    if ((pipe.oc_flags & ClObj_OC_HIT) && pipe.hit_actor == insect->actor.parent) {
        aIDG_setupAction(insect, aIDG_ACT_TURN_TO_PUSH, play);
        return;
    }
    push_contact(insect, play);
}

void lose_heart_init(Insect_actor* insect, Game_play*) {
    insect->actor.speed = 0.0f;
    insect->speed_step = 0.0f;
    insect->target_speed = 0.0f;
    insect->s32_work3 = 120;
    insect->anime_frame = 0.0f;
    // lose_heart swings the body about this yaw, so the swings start from where the beetle is
    // facing.
    insect->actor.world.angle.y = insect->actor.shape_info.rot.y;
}

void lose_heart(Insect_actor* insect, Game_play* play) {
    Actor* a = &insect->actor;
    // Levelling the body comes first: from a tilt of 8192 at 256 a call it takes 32 calls. The
    // countdown in s32_work3 runs on meanwhile.
    if (chase_angle(&a->shape_info.rot.x, 0, 256)) {
        if (insect->s32_work5 != 0) {
            insect->s32_work5--;
        } else {
            // The low bit of work_ptr.value picks the side, so each decrement moves the goal
            // across. The two goals are 1536 apart, which is 12 calls at 128 each.
            const s16 goal = static_cast<s16>(a->world.angle.y + angle_table[insect->work_ptr.value & 1]);
            if (chase_angle(&a->shape_info.rot.y, goal, 128)) {
                if (insect->work_ptr.value > 0) {
                    insect->work_ptr.value--;
                } else {
                    // A pause of 20 to 39 calls, then a count of 3 or 4 down to 0. The goal for 0
                    // is used too, which makes 4 or 5 goals.
                    insect->s32_work5 = static_cast<s32>(2.0f * (10.0f + 10.0f * fqrand()));
                    insect->work_ptr.value = static_cast<s32>(2.0f * fqrand()) + 3;
                }
            }
        }
    }
    insect->s32_work3--;
    if (insect->s32_work3 < 0) aIDG_setupAction(insect, aIDG_ACT_WALK, play);
}

void walk_init(Insect_actor* insect, Game_play*) {
    insect->speed_step = 0.1f;
    insect->target_speed = 1.0f;
    insect->s32_work3 = 300;
    // The walk sets off in whatever direction the last swing left the body facing.
    insect->actor.world.angle.y = insect->actor.shape_info.rot.y;
}

void walk(Insect_actor* insect, Game_play* play) {
    walk_anime(insect);
    if (water_ahead(insect, play)) return;
    aINSP_follow_wall(insect, 2048);
    insect->s32_work3--;
    if (insect->s32_work3 <= 0) aIDG_setupAction(insect, aIDG_ACT_FLY_AWAY, play);
}

// Positive gravity and max_fall_speed lift the beetle instead of pulling it down. retire_init adds
// the escape flags and levels the body without changing the flight values.
void fly_away_init(Insect_actor* insect, Game_play* play) {
    insect->life_time = 0;
    insect->alpha_time = 80;
    insect->actor.gravity = 0.06f;
    insect->actor.max_fall_speed = 12.0f;
    insect->actor.speed = 4.0f;
    retire_init(insect, play);
}

void fly_away(Insect_actor* insect, Game_play*) {
    fly_anime(insect);
    // Growing by a tenth per call, 0.06 reaches the cap of 12 after 56 calls.
    insect->actor.gravity *= 1.1f;
    if (insect->actor.gravity > 12.0f) insect->actor.gravity = 12.0f;
    sAdo_OngenPos(aINSP_sound_key(insect), 37, &insect->actor.world.position);
}

void none(Insect_actor*, Game_play*) {}

// Both tables are indexed by the aIDG_ACT values. RETIRE borrows the handler of LET_ESCAPE, and
// SEARCH_BALL borrows the init of CARRY_BALL, so a change to either affects two states.
constexpr aINS_action_proc act_proc[16] = {avoid,     let_escape, stop,       hide,        appear,     dive,
                                          none,      let_escape, turn_body,  carry_ball,  turn_body,  search_ball,
                                          lose_heart, walk,      fly_away,   fly_away};
constexpr aINS_action_proc init_proc[16] = {avoid_init,      let_escape_init, stop_init,       hide_init,
                                           appear_init,     dive_init,       drown_init,      retire_init,
                                           turn_body_init,  carry_ball_init, turn_body_init,  carry_ball_init,
                                           lose_heart_init, walk_init,       fly_away_init,   fly_away_init};

}  // namespace

void aIDG_setupAction(Insect_actor* insect, s32 action, Game_play* play) {
    insect->action = action;
    insect->action_proc = act_proc[action];
    init_proc[action](insect, play);
}

void aIDG_actor_init(Actor* actor, Game_play* play) {
    Insect_actor* insect = reinterpret_cast<Insect_actor*>(actor);
    insect->insect_flags &= ~aINS_FLAG_EDGE_WALL;
    insect->bg_range = 2.0f;
    insect->item = static_cast<s16>(aINS_ITEM_BASE + insect->type);
    actor->move = aIDG_actor_move;
    // A released insect leaves before the block centre and the rock's unit are filled in. The
    // handlers it can reach from here do not read those fields.
    if (actor->arg != 0) {
        actor->drawn = 1;
        aIDG_setupAction(insect, is_beetle(insect) ? aIDG_ACT_LET_FLY_AWAY : aIDG_ACT_LET_ESCAPE, play);
        return;
    }
    aINSP_block_centre(insect, &insect->f32_work2, &insect->f32_work3);
    s32 ux = -1, uz = -1;
    mFI_Wpos2UtNum(&ux, &uz, actor->world.position);
    insect->bg_ut_x = static_cast<s16>(ux);
    insect->bg_ut_z = static_cast<s16>(uz);
    if (!is_beetle(insect)) {
        aIDG_setupAction(insect, aIDG_ACT_HIDE, play);
        return;
    }
    const Actor* host = actor->parent;
    // A beetle without a ball must not enter CARRY_BALL, which exists to follow its parent.
    if (host == nullptr) {
        aIDG_setupAction(insect, aIDG_ACT_LET_FLY_AWAY, play);
        return;
    }
    const s16 a = static_cast<s16>(static_cast<s32>(36636.0f * fqrand()));
    // The start is 23 from the ball, inside the 25 beyond which chase_condition makes a pushing
    // beetle turn and look.
    actor->world.position.x = host->world.position.x + 23.0f * sin_s(a);
    actor->world.position.z = host->world.position.z + 23.0f * cos_s(a);
    actor->home.position = host->world.position;
    // The pipe must be built and filled in before CARRY_BALL enters it in the collision pass.
    ClObjPipe_ct(play, &insect->pipe);
    ClObjPipe_set5(play, &insect->pipe, actor, &aIDG_CoInfoData);
    CollisionCheck_Status_set3(&actor->col_status, &aIDG_StatusData);
    // This tilt and the offset below are the values at which TURN_TO_PUSH ends. CARRY_BALL expects
    // them and does not set them itself.
    actor->shape_info.rot.x = 8192;
    insect->s32_work4 = 0x8000;
    aIDG_setupAction(insect, aIDG_ACT_CARRY_BALL, play);
}

void aIDG_actor_move(Actor* actor, Game_play* play) {
    Insect_actor* insect = reinterpret_cast<Insect_actor*>(actor);
    // The release state is started again on each call in the net, and the handler is skipped
    // meanwhile.
    if (aINSP_in_net(insect)) {
        insect->alpha = 255;
        aIDG_setupAction(insect, is_beetle(insect) ? aIDG_ACT_LET_FLY_AWAY : aIDG_ACT_LET_ESCAPE, play);
        return;
    }
    insect->action_proc(insect, play);
}
