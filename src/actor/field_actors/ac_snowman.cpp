// The rolling snowball (see ac_snowman.h): its life, its per-frame order,
// the position move and background check, the processes of a free,
// pushed, falling, swimming and sunk ball, growth and drawing. The
// combining into a snowman is in ac_snowman_combine.cpp.
#include "ac_snowman.h"
#include "ac_field_effect.h"

#include "camera_events/m_event.h"
#include "collision/m_actor_shadow.h"
#include "collision/m_collision_bg.h"
#include "collision/m_roll_lib.h"
#include "effect/ef_effect_control.h"
#include "actor/fish/ac_gyoei.h"
#include "actors/m_clip.h"
#include "libcq/qrand.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "player_records/m_house_records_types.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "pc_data_objects.h"
#include "pc_main.h"
#include "player/m_player.h"
#include "player/m_player_lib.h"
#include "services/m_lib.h"
#include "sound/s_audio.h"

#include <cmath>
#include <cstring>

namespace {

// The constructor puts an end command in the first slot, so a display list call into the model
// returns at once and draws nothing while nothing else has been written there.
struct Model {
    Gfx l[2];
    constexpr Model() : l{} { l[0].w0 = static_cast<u64>(G_ENDDL) << 24; }
};

}  // namespace

// The rolling snowball and the head of a snowman.
static Model act_darumaB_model;
static Model act_darumaA_model;
PC_DATA_OBJECT(act_darumaB_model);
PC_DATA_OBJECT(act_darumaA_model);

// Sounds and effects go through these pointers rather than straight to the functions, so a caller
// can put its own listener in place of the defaults.
void (*aSMAN_sound_trg)(u16 num, const xyz_t* pos) = sAdo_OngenTrgStart;
void (*aSMAN_sound_speed)(u16 num, const xyz_t* pos, f32 speed) = sAdo_OngenTrgStartSpeed;
void (*aSMAN_effect)(s32 kind, xyz_t pos, s32 priority, s16 angle, Game_play* play, u16 name, s16 arg0,
                     s16 arg1) = aFE_make_effect;

Actor_profile actor_profile_27 = {
    aSMAN_PROFILE_ID, ACTOR_PART_BG, 0, 0x10, aSMAN_NAME_PART0, 25, {}, sizeof(Snowman_actor),
    aSMAN_actor_ct,   aSMAN_actor_dt, aSMAN_actor_move, aSMAN_actor_draw, nullptr,
};
extern Actor_profile Snowman_Profile __attribute__((alias("actor_profile_27")));

namespace {

// The limit below which a component counts as zero. It serves ground normals, the wall push on the
// player and the roll speed alike, so changing it moves all three.
constexpr f32 kFlatNormal = 0.008f;
// One minus the square root of one half: taking this share off a gap twice leaves half of the gap.
constexpr f32 kEase = 0.29289323f;
// Both are binary angles of 65536 to a turn, so about 55 degrees. A push starts at up to 10011 and
// ends only beyond 10012, so a stick angle that can start a push does not end it by itself.
constexpr s16 kPushAngle = 10011;
constexpr s16 kPushEndAngle = 10012;

const ClObjPipeData aSMAN_CoInfoData = {{0x39, 0x20, ClObj_TYPE_PIPE}, 1, {5, 5, 0, {0, 0, 0}}};
const StatusData aSMAN_StatusData = {0, 0, 5, 5, 0, 196};

Actor* player_of(Game_play* play) { return get_player_actor_withoutCheck(play); }

bool in_water(const Actor* a) { return (a->bg_check.result & mCoBG_RES_IN_WATER) != 0; }
bool on_ground(const Actor* a) { return (a->bg_check.result & mCoBG_RES_ON_GROUND) != 0; }
bool wall_hit(const Actor* a) { return (a->bg_check.result & (1u << mCoBG_RES_WALL_SHIFT)) != 0; }
u32 ground_attr(const Actor* a) { return (a->bg_check.result & mCoBG_RES_ATTR_MASK) >> mCoBG_RES_ATTR_SHIFT; }

bool flat_normal(const xyz_t& n) { return std::fabs(n.x) < kFlatNormal && std::fabs(n.z) < kFlatNormal; }

void set_velocity_from_speed(Actor* a) { mRlib_spdF_Angle_to_spdXZ(&a->velocity, &a->speed, &a->world.angle.y); }

// Stops the player and asks for the end of the push. The ball's own process is not touched here;
// that is left to the caller.
void player_push_free(Game_play* play) {
    if (Actor* p = player_of(play)) p->speed = 0.0f;
    mPlib_request_main_push_snowball_end_type1(play);
}

bool pushed_by_player(Snowman_actor* s) { return mPlib_Check_Label_main_push_snowball(&s->actor) != 0; }

// The effect starts at the underside of the ball, one radius below its centre, and takes the size
// as a percentage: a ratio of 0.5 is passed as 50.
void make_break_effect(Snowman_actor* s, Game_play* play) {
    const f32 r = aSMAN_radius(s);
    xyz_t p = s->actor.world.position;
    p.y -= r;
    aSMAN_effect(99, p, 1, 0, play, s->actor.fg_name, static_cast<s16>(100.0f * s->size_ratio), 0);
    aSMAN_sound_trg(323, &s->actor.world.position);
}

void break_now(Snowman_actor* s, Game_play* play) {
    // The lost flag has to be set before the delete, because the destructor reads it to decide
    // between clearing the kept data and storing the size.
    s->flags |= aSMAN_FLAG_LOST;
    make_break_effect(s, play);
    Actor_delete(&s->actor);
}

// The ground normal under the ball; zero when there is none. Handles the
// hole's sink and settling.
xyz_t get_ground_norm(Snowman_actor* s) {
    Actor* a = &s->actor;
    xyz_t n{0, 0, 0};
    mCoBG_GetBgNorm_FromWpos(&n, a->world.position);
    const f32 len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    // A zero length is not divided. The vector then stays all zero, which the callers read as no
    // ground normal.
    if (len > 0.0f) n = {n.x / len, n.y / len, n.z / len};
    xyz_t hn;
    f32 dist = 0.0f;
    s16 dir = 0, tilt = 0;
    if (mRlib_Get_ground_norm_inHole(a, &hn, &dist, &dir, &tilt, 1.0f - 0.5f * s->size_ratio)) {
        // The depth is in model units, because drawing applies it inside the scale. At ratio 0.5
        // it is -750 + 0.25 x 500 = -625, which at scale 0.02 is 12.5 world units; at ratio 1 it
        // is -250, or 7.5 units at scale 0.03.
        const f32 depth = s->size_ratio < 0.2f ? -875.0f + 3.0f * s->size_ratio * 125.0f
                                               : -750.0f + (1.5f * s->size_ratio - 0.5f) * 500.0f;
        add_calc(&s->sink_offset, depth, kEase, 100.0f, 2.5f);
        // A settled ball gets the plain ground normal, so it is no longer steered towards the
        // middle of the hole.
        if (s->flags & aSMAN_FLAG_IN_HOLE) return n;
        const f32 c = cos_s(dir), sn = sin_s(dir);
        // The squares of cosine and sine add up to 1, so this blends the two ground angles by
        // direction: dir 0 takes only the x angle, dir 0x4000 only the z angle. The sum with tilt
        // is kept in 32 bits so that it can be clamped to a quarter turn instead of wrapping
        // round.
        s32 t = static_cast<s16>(static_cast<f32>(s->ground_angle.x) * c * c + static_cast<f32>(s->ground_angle.z) * sn * sn) +
                tilt;
        if (t > 0x4000) t = 0x4000;
        if (t < -0x4000) t = -0x4000;
        const s16 tt = static_cast<s16>(t);
        // Friction of the hole. Balls under half size lose a tenth of their velocity each frame;
        // larger ones lose a twentieth, and only where the ground is level.
        if (s->size_ratio < 0.5f) {
            a->velocity.x *= 0.9f;
            a->velocity.z *= 0.9f;
        } else if (s->ground_angle.x == 0 && s->ground_angle.z == 0) {
            a->velocity.x *= 0.95f;
            a->velocity.z *= 0.95f;
        }
        // Replaces the ground normal by a unit vector whose flat part points against dir. The
        // speed code adds x and z of the normal to the velocity, so this vector is what moves the
        // ball in the hole.
        n = {sn * -cos_s(tt), sin_s(tt), c * -cos_s(tt)};
        // The ball settles only when it is both near the middle and slow on each axis. The flag
        // then stops position_move from moving it, and the next push_request switches it to the
        // hole process.
        if (dist < 1.0f && std::fabs(a->velocity.x) < 1.0f && std::fabs(a->velocity.z) < 1.0f) {
            s->flags |= aSMAN_FLAG_IN_HOLE;
            a->flags &= ~0x10u;
            a->col_status.weight = 254;
            a->speed = 0.0f;
        }
        return n;
    }
    xyz_t clif = n;
    if (mRlib_Get_norm_Clif(a, &clif)) n = clif;
    // Outside a hole the sink eases back to zero, so a ball that rolls out again rises smoothly.
    add_calc0(&s->sink_offset, kEase, 50.0f);
    return n;
}

void position_move(Snowman_actor* s) {
    Actor* a = &s->actor;
    mCoBG_GetBgY_AngleS_FromWpos(&s->ground_angle, a->world.position, 0.0f);
    // The speed follows its target even in the states that return below. In those the position is
    // left alone here: the ball stands still or other code places it.
    chase_f(&a->speed, s->target_speed, s->speed_step);
    if ((s->flags & (aSMAN_FLAG_COMBINED | aSMAN_FLAG_IN_HOLE)) || s->process == aSMAN_process_combine_body ||
        s->process == aSMAN_process_player_push_scroll)
        return;
    Actor_position_speed_set(a);
    mRlib_position_move_for_sloop(a, &s->ground_angle);
}

// 1 when the check asked for a break.
void bg_check(Snowman_actor* s) {
    Actor* a = &s->actor;
    if ((s->flags & aSMAN_FLAG_COMBINED) || s->process == aSMAN_process_combine_head_jump ||
        s->process == aSMAN_process_combine_body)
        return;
    const f32 r = aSMAN_radius(s);
    if (s->process == aSMAN_process_swim) {
        mCoBG_BgCheckControll(&s->push_back, a, 1, 0, 1, r, -r);
        a->world.position.x += s->push_back.x;
        a->world.position.z += s->push_back.z;
    } else {
        const f32 before = a->last_world_pos.y;
        mCoBG_BgCheckControll(&s->push_back, a, 0, 0, 1, r, -r);
        mRlib_Station_step_modify_to_wall(a);
        // A rise of more than 60 in one frame is not accepted: going from 100 to 165 puts the ball
        // back at its last position and marks it to break, while 100 to 160 passes. The flag is
        // acted on by the status check of a later aSMAN_actor_move.
        if (a->world.position.y - before > 60.0f) {
            a->world.position = a->last_world_pos;
            s->flags |= aSMAN_FLAG_BREAK;
        }
    }
    // The bounce is worked out here, before the process runs, so the process already sees the new
    // speed and heading.
    if (wall_hit(a)) aSMAN_wall_hit(s, mRlib_Get_HitWallAngleY(a));
}

void make_ground_effect(Snowman_actor* s, Game_play* play) {
    const u32 frame = play->frame_counter;
    // At most one pair of effects every 16 frames, and only for a ball of ratio 0.2 or more that
    // moves faster than 1 on ground attribute 9.
    if (s->size_ratio < 0.2f || (frame & 15) != 0 || ground_attr(&s->actor) != 9 || s->actor.speed <= 1.0f) return;
    // 182.04444 is 65536 / 360, so the angle lies between 45 and 90 degrees. Bit 0x10 of the frame
    // counter flips its sign, so successive effects change sides: frame 16 is negative, frame 32
    // positive.
    s16 g = static_cast<s16>(182.04444f * (45.0f + 45.0f * fqrand()));
    if (frame & 0x10) g = static_cast<s16>(-g);
    const f32 r = aSMAN_radius(s);
    const xyz_t& w = s->actor.world.position;
    const xyz_t p = {w.x + r * sin_s(g), w.y - r, w.z + r * cos_s(g)};
    aSMAN_effect(51, p, 1, s->actor.world.angle.y, play, s->actor.fg_name, 0, s->actor.speed > 4.0f ? 1 : 0);
    aSMAN_effect(52, p, 1, s->actor.world.angle.y, play, s->actor.fg_name, 0, 0);
}

void obj_check(Snowman_actor* s, Game_play* play) {
    if (s->flags & aSMAN_FLAG_COMBINED) return;
    Actor* a = &s->actor;
    if (!(s->pipe.base.oc_flags & ClObj_OC_HIT)) {
        s->partner = nullptr;
        return;
    }
    // The hit is used up here, so one contact does not push the ball again unless the collision
    // check reports it anew.
    s->pipe.base.oc_flags &= ~ClObj_OC_HIT;
    Actor* other = s->pipe.base.hit_actor;
    if (other == nullptr) {
        s->partner = nullptr;
        return;
    }
    xyz_t push;
    // Against its partner the ball gets a small fixed push along the other's heading, whatever the
    // other's speed. At ratio 0.5 it is (0.16 - 0.07) x 0.2 = 0.018 per frame.
    if (other == s->partner || aSMAN_snowman_hit_check(s, play, other)) {
        f32 k = 0.16f - 0.14f * s->size_ratio;
        if (s->size_ratio > 0.2f) k *= 0.2f;
        push = {sin_s(other->world.angle.y) * k, 0.0f, cos_s(other->world.angle.y) * k};
    } else {
        // The share of the other actor's velocity that is passed on falls with size: 0.2 at ratio
        // 0.5 and nothing at ratio 1, so a full-size ball is not shoved by contact.
        const f32 k = 0.4f * (1.0f - s->size_ratio);
        push = {other->velocity.x * k, other->velocity.y * k, other->velocity.z * k};
        if (other->speed > 0.5f) aSMAN_sound_speed(0x8102, &a->world.position, other->speed);
    }
    // Each axis is pushed only if the push points away from the other actor; otherwise a contact
    // could pull the ball into it.
    if ((a->world.position.x - other->world.position.x) * push.x > 0.0f) a->velocity.x += push.x;
    if ((a->world.position.z - other->world.position.z) * push.z > 0.0f) a->velocity.z += push.z;
}

// Picks what a free ball does next, in order of priority: already pushed, settled in a hole, off
// the ground, then a possible new push. When started comes back true the caller must run
// player_push_init, because only the process has been set here.
void push_request(Snowman_actor* s, Game_play* play, bool* started) {
    Actor* a = &s->actor;
    *started = false;
    if (pushed_by_player(s)) {
        s->process = aSMAN_process_player_push;
        // The push's own start values are set by its entry below.
        *started = true;
        return;
    }
    if (s->flags & aSMAN_FLAG_IN_HOLE) {
        aSMAN_process_hole_init(s);
        return;
    }
    if (!on_ground(a)) {
        aSMAN_process_air_init(s);
        return;
    }
    const f32 r = aSMAN_radius(s);
    if (s->size_ratio <= 0.2f || a->player_dist_xz >= r + 15.0f) return;
    // The player has to be in reach for 16 frames before a push is asked for. Leaving the reach
    // does not reset the count, so the frames need not follow one another;
    // aSMAN_process_normal_init does reset it.
    if (s->counter < 16) {
        s->counter++;
        return;
    }
    Actor* p = player_of(play);
    if (p == nullptr) return;
    // Height of the ball's underside above the player's position. Outside -10 to 25 the two stand
    // on different levels and no push starts.
    const f32 gap = a->world.position.y - p->world.position.y - r;
    const f32 tilt = Player_actor_GetController_move_percentR();
    if (!(gap > -10.0f && gap < 25.0f) || tilt <= 0.0f || a->speed >= 3.0f) return;
    const s16 stick = static_cast<s16>(Player_actor_GetController_move_angle() + 0x4000);
    const s16 to_ball = search_position_angleY(&p->world.position, &a->world.position);
    const s16 d = static_cast<s16>(stick - to_ball);
    // This is only a request. The push begins on a later frame, when pushed_by_player reports that
    // the player has taken up the state.
    if (d >= -kPushAngle && d <= kPushAngle) mPlib_request_main_push_snowball_type1(play, a);
}

// A fresh push takes its start speed from the player and sets the speed step to 0, which the push
// process then raises bit by bit. Coming back from a scroll keeps both, so the ball does not jerk.
void player_push_init(Snowman_actor* s, Game_play* play, bool from_scroll) {
    if (!from_scroll) {
        pc_log("[PC] snowball: part %d ratio %.2f, pushed\n", (int)s->part, (double)s->size_ratio);
        Actor* p = player_of(play);
        const f32 ps = p != nullptr ? p->speed : 0.0f;
        s->actor.speed = aSMAN_push_start_speed(s->size_ratio, ps);
        s->speed_step = 0.0f;
    }
    s->counter = 0;
    s->process = aSMAN_process_player_push;
}

void push_scroll_request(Snowman_actor* s, Game_play* play) {
    Actor* p = player_of(play);
    if (p == nullptr) return;
    const xyz_t back = mCoBG_UniqueWallCheck(p, 18.0f, 0.0f);
    // The scroll has priority over the wall test, so a player at a scroll edge is not released for
    // touching something there. The ball's process is not changed here; aSMAN_process_player_push
    // changes it once the player reports wading.
    if (const s32 side = mPlib_CheckCondition_forWadeSnowball(&p->world.position, p->world.angle.y)) {
        xyz_t off = {s->actor.world.position.x - p->world.position.x,
                     s->actor.world.position.y - p->world.position.y,
                     s->actor.world.position.z - p->world.position.z};
        mPlib_Set_ScrollDemo_forWade_snowball(side, &off);
    } else if (std::fabs(back.x) >= kFlatNormal || std::fabs(back.z) >= kFlatNormal) {
        player_push_free(play);
        aSMAN_process_normal_init(s);
    }
}

void calc_axis(Snowman_actor* s) {
    if (std::fabs(s->roll_speed) < kFlatNormal || s->process == aSMAN_process_player_push_scroll) return;
    mRlib_Roll_Matrix_to_s_xyz(&s->actor, &s->rotation, aSMAN_roll_step(s));
}

}  // namespace

Gfx* aSMAN_body_model(void) { return act_darumaB_model.l; }
Gfx* aSMAN_head_model(void) { return act_darumaA_model.l; }

// From 10 for a new ball to 30 for a full-size one; ratio 0.5 gives 20.
f32 aSMAN_radius(const Snowman_actor* s) { return 10.0f + 20.0f * s->size_ratio; }

f32 aSMAN_GetBallSize(Actor* a) {
    // The id is checked before the cast, as any other actor has no size field there. Null and
    // foreign actors give 0.
    if (a == nullptr || a->id != aSMAN_PROFILE_ID) return 0.0f;
    return reinterpret_cast<Snowman_actor*>(a)->size_ratio;
}

// Distance rolled is the one source of the size: ratio, scale and shadow are all derived from it.
// On ground attributes 0 to 3 it grows by the speed, elsewhere it shrinks by three quarters of it:
// ten frames at speed 2 add 20 or take away 15. The scale is a thousandth of the radius, 0.02 for
// a radius of 20.
void aSMAN_calc_scale(Snowman_actor* s) {
    Actor* a = &s->actor;
    const u32 attr = ground_attr(a);
    if (attr <= 3) s->rolled += a->speed;
    else s->rolled -= 0.75f * a->speed;
    if (s->rolled < 0.0f) s->rolled = 0.0f;
    if (s->rolled > aSMAN_ROLLED_MAX) s->rolled = aSMAN_ROLLED_MAX;
    s->size_ratio = s->rolled / aSMAN_ROLLED_MAX;
    f32 sc = 0.01f + 0.02f * s->size_ratio;
    if (sc > 0.03f) sc = 0.03f;
    a->scale = {sc, sc, sc};
    const f32 r = aSMAN_radius(s);
    a->shape_info.shadow_size_x = r;
    a->shape_info.shadow_size_z = r;
}

// The collider is smaller than the drawn ball. At ratio 0.5, c is 12.5, giving radius 12, height
// 31 and weight 187 after truncation. The weight stops at 250 from ratio 2/3 on, which leaves 254
// for a ball settled in a hole.
void aSMAN_calc_objChkRange(Snowman_actor* s) {
    const f32 c = 5.0f + 15.0f * s->size_ratio;
    s->pipe.attribute.height = static_cast<s16>(2.5f * c);
    s->pipe.attribute.y_offset = static_cast<s16>(-c);
    if (s->flags & aSMAN_FLAG_IN_HOLE) {
        s->pipe.attribute.radius = 20;
        s->actor.col_status.weight = 254;
    } else if (s->process == aSMAN_process_combine_body && !(s->flags & aSMAN_FLAG_COMBINED)) {
        s->pipe.attribute.radius = 20;
    } else {
        s->pipe.attribute.radius = static_cast<s16>(c);
        f32 w = 375.0f * s->size_ratio;
        if (w > 250.0f) w = 250.0f;
        s->actor.col_status.weight = static_cast<u8>(w);
    }
}

s16 aSMAN_roll_step(const Snowman_actor* s) {
    // Turns distance into a binary angle per frame. With radius 20 and roll speed 2 it is 32768 /
    // 125.6 x 2, about 521.
    f32 roll = 32768.0f / (aSMAN_radius(s) * 2.0f * 3.14f) * s->roll_speed;
    s16 step = static_cast<s16>(roll);
    // In water the roll depends on the vertical speed: the factor is 1 when rising at 1, one half
    // at rest and 0 when sinking at 1.
    if (s->process == aSMAN_process_swim)
        step = static_cast<s16>(static_cast<f32>(step) * ((-1.0f - s->actor.velocity.y) / -2.0f));
    return step;
}

void aSMAN_set_speed_relations_norm(Snowman_actor* s, const xyz_t* n) {
    Actor* a = &s->actor;
    // On a slope the normal speeds the ball up, and the target is taken from the result with a
    // step of 0, so nothing brakes it. On flat ground or with no normal it brakes to a stop, at
    // 0.1 per frame when smallest and 0.05 at full size, so large balls roll on longer.
    if (n != nullptr && !flat_normal(*n)) {
        const f32 k = 0.3f + 0.099999994f * s->size_ratio;
        a->velocity.x += n->x * k;
        a->velocity.z += n->z * k;
        mRlib_spdXZ_to_spdF_Angle(&a->velocity, &s->target_speed, &a->world.angle.y);
        s->speed_step = 0.0f;
    } else {
        s->target_speed = 0.0f;
        s->speed_step = 0.1f - 0.05f * s->size_ratio;
    }
    a->max_fall_speed = -30.0f;
    a->gravity = 0.8f;
    s->roll_speed = a->speed;
}

// At ratio 0.5 and player speed 7.5 this is 0.5 x 2.25 x 1.15, about 1.29. A full-size ball starts
// from 0 however fast the player runs into it.
f32 aSMAN_push_start_speed(f32 ratio, f32 player_speed) {
    return (1.0f - ratio) * (3.0f - 1.5f * ratio) * (player_speed / 7.5f) * 1.15f;
}

// At ratio 0.5 with the stick full and straight at the ball the target is 2.25, or 3.375 when
// dashing. The cosine lowers it as the stick turns aside.
f32 aSMAN_push_target_speed(f32 ratio, f32 tilt, s16 diff, s32 dash) {
    f32 t = (3.0f - 1.5f * ratio) * tilt * cos_s(diff);
    if (dash) t *= 1.5f;
    return t;
}

void aSMAN_wall_hit(Snowman_actor* s, u16 wall) {
    Actor* a = &s->actor;
    const s16 w = static_cast<s16>(wall);
    const s16 d = static_cast<s16>(w - a->world.angle.y - 0x4000);
    // The part of the speed that goes into the wall. The wall angle points away from the wall, so
    // a ball heading straight in has d = 0x4000 and f equal to its speed; f is negative when it
    // already moves away.
    const f32 f = a->speed * sin_s(d);
    if (std::fabs(f) > 5.0f) s->flags |= aSMAN_FLAG_BREAK;
    if (f > 0.0f) {
        // Mirrors the heading at the wall and keeps 0.7 of the inward speed, with the speed along
        // the wall unchanged. A head-on hit at speed 4 leaves along the wall angle at 2.8.
        a->world.angle.y = static_cast<s16>(2 * w - a->world.angle.y + 0x8000);
        const f32 along = a->speed * cos_s(d);
        a->speed = std::sqrt((0.7f * f) * (0.7f * f) + along * along);
        if (s->process != aSMAN_process_player_push && !in_water(a) && a->speed > 0.5f)
            aSMAN_sound_speed(0x8103, &a->world.position, a->speed);
    } else if (s->process == aSMAN_process_air) {
        aSMAN_sound_speed(0x8103, &a->world.position, a->speed);
        a->world.angle.y = w;
        a->speed *= 1.2f;
        a->velocity.y = 0.0f;
    }
    // Speed and heading were changed above, so the velocity has to be rebuilt from them; later
    // steps of the frame work on the velocity.
    set_velocity_from_speed(a);
}

void aSMAN_actor_ct(Actor* actor, Game_play* play) {
    Snowman_actor* s = reinterpret_cast<Snowman_actor*>(actor);
    s->part = actor->fg_name == aSMAN_NAME_PART0 ? 0 : 1;
    s->rolled = 0.0f;
    s->area_owned = 0;
    // The event area for this part starts with the rolled distance as a float, written by the
    // destructor. It is a byte buffer, hence the memcpy. With no area yet, a zeroed one is
    // reserved and the ball starts at the smallest size.
    if (u8* area = mEv_get_common_area(aSMAN_EVENT, s->part)) {
        f32 r;
        std::memcpy(&r, area, sizeof(r));
        // Card data: a size that is not a number or out of range restarts.
        s->rolled = std::isfinite(r) ? std::fmin(std::fmax(r, 0.0f), aSMAN_ROLLED_MAX) : 0.0f;
        s->area_owned = 1;
    } else if (u8* fresh = mEv_reserve_common_area(aSMAN_EVENT, s->part)) {
        std::memset(fresh, 0, 40);
        s->area_owned = 1;
    }
    s->size_ratio = s->rolled / aSMAN_ROLLED_MAX;
    pc_log("[PC] snowball: part %d made at %.0f,%.0f, ratio %.2f\n", (int)s->part, (double)actor->world.position.x,
           (double)actor->world.position.z, (double)s->size_ratio);
    Shape_Info_init(actor, 0.0f, mAc_ActorShadowEllipse, 10.0f, 10.0f);
    ClObjPipe_ct(play, &s->pipe);
    ClObjPipe_set5(play, &s->pipe, actor, &aSMAN_CoInfoData);
    CollisionCheck_Status_set3(&actor->col_status, &aSMAN_StatusData);
    s->partner = nullptr;
    s->counter = 0;
    actor->max_fall_speed = -30.0f;
    actor->gravity = 0.8f;
    actor->speed = 0.0f;
    s->target_speed = 0.0f;
    s->speed_step = 0.1f;
    s->roll_speed = 0.0f;
    aSMAN_process_normal_init(s);
    // The smallest scale, whatever the stored size; aSMAN_calc_scale puts in the real one when the
    // process first runs it.
    actor->scale = {0.01f, 0.01f, 0.01f};
}

void aSMAN_actor_dt(Actor* actor, Game_play* play) {
    Snowman_actor* s = reinterpret_cast<Snowman_actor*>(actor);
    ClObjPipe_dt(play, &s->pipe);
    const s32 place = aSMAN_PLACE_BASE + s->part;
    // Decides whether the ball is kept. One that was combined, lost or settled in a hole, or that
    // fails the position check, has its place and area cleared; otherwise the rolled distance is
    // stored for the constructor to read back.
    bool used_up = false;
    if (s->flags & aSMAN_FLAG_COMBINED) {
        if (s->flags & aSMAN_FLAG_HEAD) {
            mCoBG_SetPlussOffset(actor->world.position, 0, 100);
            // The snowman is recorded by its head alone, so a pair is not entered twice. A
            // registered position with x and z both zero counts as none.
            if (s->regist_pos.x != 0.0f || s->regist_pos.z != 0.0f) aSNOWMAN_Set_PSnowman_info(s);
        }
        used_up = true;
    } else if ((s->flags & (aSMAN_FLAG_LOST | aSMAN_FLAG_IN_HOLE)) || !mRlib_Set_Position_Check(actor)) {
        used_up = true;
    }
    if (used_up) {
        mEv_clear_common_place(aSMAN_EVENT, place);
        mEv_clear_common_area(aSMAN_EVENT, s->part);
    } else if (u8* area = mEv_get_common_area(aSMAN_EVENT, s->part)) {
        std::memcpy(area, &s->rolled, sizeof(s->rolled));
    }
    mEv_actor_dying_message(aSMAN_EVENT, actor);
}

// One frame: early exits, tests that doom the ball, the status check, then movement, background
// check, process and collider. The process relies on running after the background check, because
// it reads this frame's ground, wall and water bits.
void aSMAN_actor_move(Actor* actor, Game_play* play) {
    Snowman_actor* s = reinterpret_cast<Snowman_actor*>(actor);
    // Sending is tried again on each frame until it returns something other than 0.
    if (s->present_pending && aSMAN_SendPresentMail() != 0) s->present_pending = 0;
    if (!(actor->flags & 0x40)) {
        // A finished snowman goes away as a pair: the head deletes itself and its parent, but only
        // once the talk is over and the player is not in the way.
        if ((s->flags & aSMAN_FLAG_COMBINED) && (s->flags & aSMAN_FLAG_HEAD) && (s->flags & aSMAN_FLAG_TALK_OVER) &&
            !aSNOWMAN_player_block_check(s, play)) {
            Actor_delete(actor);
            if (actor->parent != nullptr) Actor_delete(actor->parent);
            return;
        }
        // A resting ball skips the rest of the frame. The hit is dropped first, so that an old
        // contact is not acted on when the ball next runs.
        if (actor->speed == 0.0f && s->process != aSMAN_process_combine_head) {
            s->pipe.base.oc_flags &= ~ClObj_OC_HIT;
            s->pipe.base.hit_actor = nullptr;
            return;
        }
    }
    if (const u16* fg = mFI_GetUnitFG(actor->world.position)) {
        if (*fg >= 141 && *fg <= 145) s->flags |= aSMAN_FLAG_BREAK | aSMAN_FLAG_LOST;
    }
    xyz_t ahead = actor->world.position;
    // Looks one unit of 40 towards negative z. The first range leaves out its lower end: item
    // 0xF004 does not break the ball, 0xF005 does.
    ahead.z -= 40.0f;
    if (const u16* fg = mFI_GetUnitFG(ahead)) {
        if ((*fg > 0xF004 && *fg <= 0xF105) || (*fg >= 0x5000 && *fg <= 0x5100))
            s->flags |= aSMAN_FLAG_BREAK | aSMAN_FLAG_LOST;
    }
    // Status check.
    bool removed = false;
    if ((s->flags & aSMAN_FLAG_BREAK) && !(s->flags & aSMAN_FLAG_COMBINED)) {
        break_now(s, play);
        removed = true;
    }
    // The player must be let go when the ball breaks, is combined or settles, or he would stay in
    // the push or wade state with nothing to push. This has to come before the return for a
    // removed ball.
    if ((removed || (s->flags & (aSMAN_FLAG_COMBINED | aSMAN_FLAG_IN_HOLE))) &&
        (s->process == aSMAN_process_player_push || s->process == aSMAN_process_player_push_scroll) &&
        (pushed_by_player(s) || mPlib_Check_Label_main_wade_snowball(actor)))
        player_push_free(play);
    if (removed) return;

    position_move(s);
    bg_check(s);
    s->process(s, play);

    // The process may have deleted the ball, as the swim does at its end. With neither a move nor
    // a draw function left, no collider is registered for it.
    if (actor->move != nullptr || actor->draw != nullptr) {
        aSMAN_calc_objChkRange(s);
        calc_axis(s);
        if (!(s->flags & aSMAN_FLAG_COMBINED)) {
            CollisionCheck_Uty_ActorWorldPosSetPipeC(actor, &s->pipe);
            CollisionCheck_setOC(play, &play->collision_check, &s->pipe.base);
        }
    }
}

void aSMAN_process_normal_init(Snowman_actor* s) {
    s->counter = 0;
    s->speed_step = 0.1f;
    s->process = aSMAN_process_normal;
}

void aSMAN_process_normal(Snowman_actor* s, Game_play* play) {
    Actor* a = &s->actor;
    bool started = false;
    push_request(s, play, &started);
    if (started) {
        player_push_init(s, play, false);
        return;
    }
    // push_request may have switched to the hole or air process, whose start values the code below
    // would overwrite.
    if (s->process != aSMAN_process_normal) return;
    const xyz_t n = get_ground_norm(s);
    const bool none = n.x == 0.0f && n.y == 0.0f && n.z == 0.0f;
    aSMAN_set_speed_relations_norm(s, none ? nullptr : &n);
    make_ground_effect(s, play);
    obj_check(s, play);
    if (s->process != aSMAN_process_normal) return;
    // A ball that fails the height check is removed without the break effect, but still marked
    // lost so that its size is not stored.
    if (!mRlib_HeightGapCheck_And_ReversePos(a)) {
        s->flags |= aSMAN_FLAG_LOST;
        Actor_delete(a);
        return;
    }
    // The slope, the hole and contacts changed only the velocity. Speed and heading are taken back
    // from it here; otherwise the next frame would start from the old speed.
    mRlib_spdXZ_to_spdF_Angle(&a->velocity, &a->speed, &a->world.angle.y);
    aSMAN_calc_scale(s);
}

void aSMAN_process_player_push(Snowman_actor* s, Game_play* play) {
    Actor* a = &s->actor;
    Actor* p = player_of(play);
    add_calc0(&s->sink_offset, kEase, 50.0f);
    add_calc(&s->speed_step, 0.1f, 0.10557282f, 0.005f, 0.0005f);
    // Meeting the other snowball comes before everything else in the push: when the check takes
    // it, the rest of this process is left out.
    if ((s->pipe.base.oc_flags & ClObj_OC_HIT) && s->pipe.base.hit_actor != nullptr &&
        aSMAN_snowman_hit_check(s, play, s->pipe.base.hit_actor))
        return;
    if (p == nullptr) {
        aSMAN_process_normal_init(s);
        return;
    }
    if (mPlib_Check_Label_main_wade_snowball(a)) {
        s->process = aSMAN_process_player_push_scroll;
    } else {
        if (!pushed_by_player(s)) {
            aSMAN_process_normal_init(s);
            return;
        }
        const s16 to_ball = search_position_angleY(&p->world.position, &a->world.position);
        const s16 stick = static_cast<s16>(Player_actor_GetController_move_angle() + 0x4000);
        const s16 diff = static_cast<s16>(stick - to_ball);
        const f32 tilt = Player_actor_GetController_move_percentR();
        const xyz_t n = get_ground_norm(s);
        const bool has_normal = !(n.x == 0.0f && n.y == 0.0f && n.z == 0.0f);
        // The push ends when the stick turns more than about 55 degrees from the ball or is let
        // go, or when the ball has shrunk to ratio 0.2, the size at which no push can start
        // either.
        bool end = diff > kPushEndAngle || diff < -kPushEndAngle || s->size_ratio <= 0.2f || tilt <= 0.0f;
        if (!end && (p->bg_check.result & 0x7FEu) && wall_hit(a)) {
            const s16 wd = static_cast<s16>(mRlib_Get_HitWallAngleY(a) - (p->world.angle.y + 0x8000));
            if (wd > 0x2000 || wd < -0x2000) end = true;
        }
        if (!end && has_normal && !flat_normal(n)) {
            // The flat part of the normal points downhill. If that lies within about 120 degrees
            // of the pushing direction the ball is released to roll by itself, so on a slope
            // pushing goes on only when it is fairly straight uphill.
            const s16 down = atans_table(n.z, n.x);
            const s16 dd = static_cast<s16>(down - to_ball);
            if (dd >= -21844 && dd <= 21844) end = true;
        }
        if (end) {
            player_push_free(play);
            aSMAN_process_normal_init(s);
            return;
        }
        // Drive.
        s->target_speed = aSMAN_push_target_speed(s->size_ratio, tilt, diff, mPlib_CheckButtonOnly_forDush());
        a->world.angle.y = stick;
        set_velocity_from_speed(a);
        if (has_normal && !flat_normal(n)) {
            const s16 hd = static_cast<s16>(a->world.angle.y - p->world.angle.y);
            if (hd > 0x3FFF || hd < -0x3FFF) {
                if (a->speed > 0.5f) {
                    s->target_speed = 0.0f;
                    s->speed_step = 0.0f;
                }
            } else {
                // While pushed, the ball feels a fifth of the slope force it gets when free. The
                // target then goes only 1 to 3 percent of the way to the drive speed: at ratio
                // 0.5, with v = 1 and a drive of 2.25, it is 1 + 0.02 x 1.25 = 1.025.
                const f32 k = (0.3f + 0.099999994f * s->size_ratio) * 0.2f;
                a->velocity.x += n.x * k;
                a->velocity.z += n.z * k;
                f32 v;
                mRlib_spdXZ_to_spdF_Angle(&a->velocity, &v, &a->world.angle.y);
                s->target_speed = v + (0.01f + 0.02f * s->size_ratio) * (s->target_speed - v);
            }
        }
        // The player stands behind the ball.
        const f32 r = aSMAN_radius(s);
        // The ball leads and the player is placed 10 units behind its surface: 30 from the centre
        // for a radius of 20. His height is read from the ground at that point.
        xyz_t at = {a->world.position.x - sin_s(to_ball) * (r + 10.0f), 0.0f,
                    a->world.position.z - cos_s(to_ball) * (r + 10.0f)};
        at.y = mCoBG_GetBgY_AngleS_FromWpos(nullptr, at, 0.0f);
        s16 facing = p->shape_info.rot.y;
        add_calc_short_angle2(&facing, to_ball, 0.15910357f, 455, 45);
        const f32 moved = search_position_distance(&a->world.position, &a->last_world_pos);
        // The last value follows the distance the ball really moved, not its speed, and reaches
        // its limit of 1 at 2.5 units per frame.
        mPlib_SetParam_for_push_snowball(&at, facing, std::fmin(0.4f * moved, 1.0f));
        xyz_t rev;
        mCoBG_BgCheckControll(&rev, p, 0, 0, 1, 18.0f, 0.0f);
        // Pushing against a wall.
        bool against = false;
        if (wall_hit(a)) {
            const s16 d = static_cast<s16>(mRlib_Get_HitWallAngleY(a) - a->world.angle.y + 0x8000);
            against = d <= 3639 && cos_s(d) * tilt > 0.7f;
        }
        if (against) {
            // Counts frames of steady pushing against a wall and breaks the ball on the 121st. One
            // frame without that contact starts the count again.
            if (++s->counter > 120) s->flags |= aSMAN_FLAG_BREAK | aSMAN_FLAG_LOST;
        } else {
            s->counter = 0;
        }
        make_ground_effect(s, play);
        if (a->speed > 1.0f) sAdo_OngenPos((s32)(uintptr_t)a, 52, &a->world.position);
        push_scroll_request(s, play);
        // push_scroll_request may have released the player and set the normal process, which the
        // steps below must not disturb.
        if (s->process != aSMAN_process_player_push) return;
    }
    if (!on_ground(a) && s->process != aSMAN_process_player_push_scroll) {
        aSMAN_process_air_init(s);
        player_push_free(play);
    }
    s->roll_speed = a->speed;
    aSMAN_calc_scale(s);
}

void aSMAN_process_player_push_scroll(Snowman_actor* s, Game_play* play) {
    Actor* a = &s->actor;
    if (mPlib_Check_Label_main_wade_snowball(a)) {
        // While the player wades, the ball's position comes from the player code; position_move
        // leaves it alone in this process. If the background check pushes it back by more than
        // half its radius, it is squeezed and marked to break, and the wade is told of the crash.
        mPlib_GetSnowballPos_forWadeSnowball(&a->world.position);
        const f32 pb = std::sqrt(s->push_back.x * s->push_back.x + s->push_back.z * s->push_back.z);
        if ((s->flags & aSMAN_FLAG_BREAK) || pb > aSMAN_radius(s) * 0.5f) {
            s->flags |= aSMAN_FLAG_BREAK | aSMAN_FLAG_LOST;
            mPlib_Set_crash_snowball_for_wade(1);
        }
        return;
    }
    player_push_init(s, play, true);
}

void aSMAN_process_air_init(Snowman_actor* s) {
    Actor* a = &s->actor;
    const f32 ground = mCoBG_GetBgY_AngleS_FromWpos(nullptr, a->world.position, 0.0f);
    if (a->world.position.y - ground > 20.0f) aSMAN_sound_trg(1085, &a->world.position);
    // The landing compares with this height to decide whether the ball survives the fall.
    s->air_start_y = a->world.position.y;
    a->gravity = 0.8f;
    a->max_fall_speed = -30.0f;
    const f32 least = 0.1f * aSMAN_radius(s);
    // A least forward speed, 2 for a radius of 20, carries a slow ball over the edge instead of
    // letting it drop along it.
    if (a->speed < least) a->speed = least;
    a->velocity.y = 3.2f;
    s->process = aSMAN_process_air;
}

void aSMAN_process_air(Snowman_actor* s, Game_play* play) {
    Actor* a = &s->actor;
    add_calc0(&s->sink_offset, kEase, 50.0f);
    if (wall_hit(a)) {
        add_calc_short_angle2(&a->world.angle.y, static_cast<s16>(mRlib_Get_HitWallAngleY(a)), 0.054258406f, 4096,
                              45);
        add_calc(&a->speed, 3.0f, kEase, 0.25f, 0.05f);
    }
    // Water is tested before ground, so a ball that touches both swims and is not judged by its
    // fall height.
    if (in_water(a)) {
        xyz_t surface = a->world.position;
        surface.y = mCoBG_GetWaterHeight(a->world.position);
        aSMAN_effect(58, surface, 1, 0, play, a->fg_name, 2, static_cast<s16>(100.0f * s->size_ratio));
        if (Gyoei_clip* clip = static_cast<Gyoei_clip*>(CLIP(CLIP_GYOEI)); clip != nullptr && clip->ballcheck)
            clip->ballcheck(&a->world.position, 150.0f, 0);
        aSMAN_sound_trg(39, &a->world.position);
        aSMAN_process_swim_init(s);
        return;
    }
    if (on_ground(a)) {
        // A fall of 55 or more breaks the ball: starting at 100, landing at 45 breaks it, while at
        // 46 it rolls on unless the height gap check says otherwise.
        if (s->air_start_y - a->world.position.y >= 55.0f ||
            mCoBG_ExistHeightGap_KeepAndNow_Detail(a->world.position)) {
            s->flags |= aSMAN_FLAG_BREAK | aSMAN_FLAG_LOST;
        } else {
            aSMAN_process_normal_init(s);
        }
    }
}

void aSMAN_process_swim_init(Snowman_actor* s) {
    s->actor.shape_info.shadow_on = 0;
    s->counter = 0;
    // From here on the ball counts as lost, even if it leaves the water again: the destructor
    // clears its data and does not store the size.
    s->flags |= aSMAN_FLAG_LOST;
    s->process = aSMAN_process_swim;
}

void aSMAN_process_swim(Snowman_actor* s, Game_play* play) {
    Actor* a = &s->actor;
    xyz_t flow{0, 0, 0};
    mCoBG_GetWaterFlow(&flow, mCoBG_Wpos2Attribute(a->world.position));
    const s16 to = atans_table(flow.z, flow.x);
    const s16 diff = static_cast<s16>(to - a->world.angle.y);
    // Turns towards the flow, four times as fast when the heading is more than a quarter turn off
    // it.
    chase_angle(&a->world.angle.y, to, (diff <= 0x4000 && diff >= -0x4000) ? 256 : 1024);
    // The sign follows the water surface, so the ball bobs: the limit is upwards below the surface
    // and downwards above it. aSMAN_roll_step counts on vertical speeds from -1 to 1.
    a->max_fall_speed = mCoBG_GetWaterHeight(a->world.position) > a->world.position.y ? 1.0f : -1.0f;
    a->gravity = 0.1f;
    s->target_speed = 1.0f;
    s->speed_step = 0.1f;
    add_calc(&s->roll_speed, 0.0f, kEase, 0.25f, 0.0f);
    if (a->scale.x < 0.001f) {
        Actor_delete(a);
        return;
    }
    a->scale = {a->scale.x * 0.999f, a->scale.y * 0.999f, a->scale.z * 0.999f};
    // The inverse of the scale formula in aSMAN_calc_scale, as the rolled distance no longer sets
    // the size. The ball melts by a thousandth per frame and the ratio goes below 0: at scale
    // 0.001 it is -0.45, a radius of 1, and the ball is deleted soon after.
    s->size_ratio = (a->scale.x - 0.01f) / 0.02f;
    if (a->scale.x >= 0.01f) {
        if (Gyoei_clip* clip = static_cast<Gyoei_clip*>(CLIP(CLIP_GYOEI)); clip != nullptr && clip->ballcheck)
            clip->ballcheck(&a->world.position, 30.0f, 1);
    }
    if (!in_water(a) && ground_attr(a) == 13) {
        aSMAN_process_air_init(s);
        return;
    }
    if (s->counter < 32) {
        // Over the first 32 frames the effect comes every 4 frames and then every 8, so six times
        // in all.
        const u32 every = s->counter <= 15 ? 4 : 8;
        if (play->frame_counter % every == 0) {
            xyz_t surface = a->world.position;
            surface.y = mCoBG_GetWaterHeight(a->world.position);
            aSMAN_effect(69, surface, 1, a->world.angle.y, play, a->fg_name, 5,
                         static_cast<s16>(100.0f * s->size_ratio));
        }
        s->counter++;
    }
}

void aSMAN_process_hole_init(Snowman_actor* s) {
    s->actor.gravity = 0.0f;
    s->actor.speed = 0.0f;
    s->roll_speed = 0.0f;
    s->target_speed = 0.0f;
    s->speed_step = 0.1f;
    s->process = aSMAN_process_hole;
}

// Nothing is left to do: the in-hole flag keeps position_move away, and this process has no way
// out of its own.
void aSMAN_process_hole(Snowman_actor*, Game_play*) {}

void aSMAN_actor_draw(Actor* actor, Game_play* play) {
    Snowman_actor* s = reinterpret_cast<Snowman_actor*>(actor);
    Graph* graph = play->game.graph;
    THA_GA* buf = gfx_buf_opaque(graph);
    const Model* model = &act_darumaB_model;
    if (s->process == aSMAN_process_combine_head) {
        // The standing head: no sink and no rolling; the swing when shoved.
        Matrix_translate(actor->world.position.x, actor->world.position.y, actor->world.position.z, 0);
        Matrix_RotateX(actor->shape_info.rot.x, 1);
        Matrix_scale(actor->scale.x, actor->scale.y, actor->scale.z, 1);
        // The head swings only when shoved hard enough, above 20; below that it stands still.
        if (s->neck_swing > 20.0f)
            mRlib_PSnowmanBreakNeckSwing(&s->rotation.y, s->neck_swing, s->size_ratio);
        model = &act_darumaA_model;
    } else {
        Matrix_translate(actor->world.position.x, actor->world.position.y, actor->world.position.z, 0);
        Matrix_scale(actor->scale.x, actor->scale.y, actor->scale.z, 1);
        // The sink comes after the scale and before the rotations, so it is in model units and
        // stays vertical however far the ball has rolled.
        Matrix_translate(0.0f, s->sink_offset + actor->shape_info.ofs_y, 0.0f, 1);
        Matrix_RotateX(s->rotation.x, 1);
        Matrix_RotateY(s->rotation.y, 1);
        Matrix_RotateZ(s->rotation.z, 1);
    }
    TarnMtx* m = _Matrix_to_Mtx_new(graph);
    // Without room for the matrix the ball is simply not drawn this frame.
    if (m == nullptr) return;
    _texture_z_light_fog_prim(graph);
    // F3DEX2 commands written out by hand: a pipe sync, the load of the model matrix, and a call
    // of the model's display list. The matrix must come before the call that uses it.
    gfx_buf_append(buf, 0xE7000000, 0);
    gfx_buf_append(buf, 0xDA380003, gfx_addr(m));
    gfx_buf_append(buf, 0xDE000000, gfx_addr(model->l));
}
