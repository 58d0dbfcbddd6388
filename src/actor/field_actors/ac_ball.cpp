// The ball (see ac_ball.h).
#include "ac_ball.h"
#include "ac_field_effect.h"

#include "actor/fish/ac_gyoei.h"
#include "actors/m_clip.h"
#include "collision/collision_neighbours.h"
#include "collision/m_actor_shadow.h"
#include "collision/m_collision_bg.h"
#include "collision/m_roll_lib.h"
#include "effect/ef_effect_control.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "libcq/qrand.h"
#include "pc_data_objects.h"
#include "pc_main.h"
#include "player/m_player_lib.h"
#include "services/m_debug.h"
#include "services/m_lib.h"
#include "sound/s_audio.h"
#include "villagers/m_quest_reserve.h"

#include <cmath>

// The three balls' models come with the game data, each an object of its own
// with a vertex block beside it that the list's first word points at; the
// museum's dung beetle pushes the same balls (ac_museum_insect_ari.cpp).
#define aBALL_MODEL(name)                                                                               \
    alignas(16) Vtx name##_v[16] = {};                                                                  \
    static const PCDataObjectRegistration name##_v_registration(name##_v, sizeof(name##_v), 0, #name "_v"); \
    alignas(16) Gfx name[32] = {{static_cast<u64>(0xDF000000u), static_cast<u64>(gfx_addr(name##_v))}}; \
    PC_DATA_OBJECT(name)
// Runs one ball as a small state machine: the process pointer holds the current state, and each
// state function picks the next one from the ground and water bits of the last background check.
// In a frame the ball is moved first, then its state runs, then the new background check and
// contacts are handled, and hits by tools come last. States mostly set targets (target_speed,
// speed_step, gravity, max_fall_speed) that the next frame's movement eases towards. The
// constructor and destructor carry position and kind through common_data, where an all-zero
// position means that no ball is kept.
aBALL_MODEL(act_ball_b_model);
aBALL_MODEL(act_ball_d_model);
aBALL_MODEL(act_ball_s_model);
#undef aBALL_MODEL

// Calls go straight through these pointers with no null check, so a replacement must be a real
// function.
void (*aBALL_sound_speed)(u16 num, const xyz_t* pos, f32 speed) = sAdo_OngenTrgStartSpeed;
void (*aBALL_sound_trg)(u16 num, const xyz_t* pos) = sAdo_OngenTrgStart;
void (*aBALL_effect)(s32 kind, xyz_t pos, s32 priority, s16 angle, Game_play* play, u16 name, s16 arg0,
                     s16 arg1) = aFE_make_effect;

Actor_profile actor_profile_9 = {
    aBALL_PROFILE_ID, ACTOR_PART_BG, 0, 0x10, aBALL_NAME, 3, {}, sizeof(Ball_actor),
    aBALL_actor_ct,   aBALL_actor_dt, aBALL_actor_move, aBALL_actor_draw, nullptr,
};
// A second symbol for the same object, not a copy.
extern Actor_profile Ball_Profile __attribute__((alias("actor_profile_9")));

namespace {

constexpr f32 kFlat = 0.008f;
constexpr u32 kForbiddenBlocks = 0x708023;

// Radius 13 and height 30 are the free ball's size. settle() changes them, and the shovel branch
// of aBALL_status_check writes the same numbers back, so the two places must agree.
const ClObjPipeData aBALL_CoInfoData = {{0x39, 0x20, ClObj_TYPE_PIPE}, 1, {13, 30, -10, {0, 0, 0}}};
const StatusData aBALL_StatusData = {0, 0, 13, 30, -10, 100};

bool on_ground(const Actor* a) { return (a->bg_check.result & mCoBG_RES_ON_GROUND) != 0; }
bool in_water(const Actor* a) { return (a->bg_check.result & mCoBG_RES_IN_WATER) != 0; }
bool wall_hit(const Actor* a) { return (a->bg_check.result & (1u << mCoBG_RES_WALL_SHIFT)) != 0; }
u32 ground_attr(const Actor* a) { return (a->bg_check.result & mCoBG_RES_ATTR_MASK) >> mCoBG_RES_ATTR_SHIFT; }
// Without debug registers every tuning term is 0, which leaves the plain constants, such as 30
// frames for kicker_time.
s16 reg(s32 i) { return debug_mode != nullptr ? debug_mode->r[i] : 0; }

bool water_process(const Ball_actor* b) {
    return b->process == aBALL_process_air_water || b->process == aBALL_process_ground_water;
}

// Does nothing while the fish clip or its callback is absent. The splash uses a range of 150, the
// drifting states 30 on each frame.
void fish_flee(const xyz_t* pos, f32 range, s16 mode) {
    Gyoei_clip* clip = static_cast<Gyoei_clip*>(CLIP(CLIP_GYOEI));
    if (clip != nullptr && clip->ballcheck != nullptr) clip->ballcheck(pos, range, mode);
}

void air_water_init(Ball_actor* b) {
    b->actor.shape_info.shadow_on = 0;
    b->process = aBALL_process_air_water;
}

void ground_water_init(Ball_actor* b) {
    b->actor.shape_info.shadow_on = 0;
    b->counter = 0;
    b->process = aBALL_process_ground_water;
}

// The slope term of the ground and collapsing-hole processes.
void slope(Ball_actor* b, xyz_t n) {
    Actor* a = &b->actor;
    if (std::fabs(n.x) < kFlat && std::fabs(n.z) < kFlat) {
        b->target_speed = 0.0f;
        b->speed_step = 0.06f;
    } else {
        const f32 len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        // The guard keeps a zero normal from causing a division by zero.
        if (len > 0.0f) n = {n.x / len, n.y / len, n.z / len};
        a->velocity.x += 1.35f * n.x;
        a->velocity.z += 1.35f * n.z;
        f32 v;
        mRlib_spdXZ_to_spdF_Angle(&a->velocity, &v, &a->world.angle.y);
        // Caps what a slope alone can give at 8, below the 11 that a kick may reach.
        b->target_speed = std::fmin(v, 8.0f);
        b->speed_step = 0.05f;
    }
    a->max_fall_speed = -20.0f;
    a->gravity = 0.3f;
}

xyz_t ground_normal(Actor* a) {
    xyz_t n{0, 0, 0};
    mCoBG_GetBgNorm_FromWpos(&n, a->world.position);
    return n;
}

// Shared by both water states: turns the ball towards the current, makes it bob around the surface
// and leaves a trail of effects for a while.
void water_drift(Ball_actor* b, Game_play* play) {
    Actor* a = &b->actor;
    add_calc0(&b->sink_offset, 0.5f, 100.0f);
    xyz_t flow{0, 0, 0};
    mCoBG_GetWaterFlow(&flow, mCoBG_Wpos2Attribute(a->world.position));
    const s16 to = atans_table(flow.z, flow.x);
    // The cast to s16 wraps the difference to the shorter way round. A ball within 90 degrees of
    // the flow turns by 256 a frame, one heading against it by 1024.
    const s16 diff = static_cast<s16>(to - a->world.angle.y);
    chase_angle(&a->world.angle.y, to, (diff <= 0x4000 && diff >= -0x4000) ? 256 : 1024);
    // The vertical speed is chased towards this value, so a positive limit lifts a ball that is
    // below the surface and a negative one lowers it again once it is above.
    a->max_fall_speed = mCoBG_GetWaterHeight(a->world.position) > a->world.position.y ? 1.0f : -1.0f;
    if (b->counter < 32) {
        // The effect comes every 4 frames while counter is 0 to 15, then every 8 until it reaches
        // 32, and then stops.
        const u32 every = b->counter <= 15 ? 4 : 8;
        if (play->frame_counter % every == 0) aBALL_effect(69, a->world.position, 1, a->world.angle.y, play, a->fg_name, 1, 0);
        b->counter++;
    }
    a->gravity = 0.1f;
    b->target_speed = 1.0f;
    b->speed_step = 0.1f;
}

// Parks the ball in a hole. From here position_move leaves it in place, obj_check ignores kicks
// and the axe has no effect; the shovel branch of aBALL_status_check frees it.
void settle(Ball_actor* b) {
    b->flags |= aBALL_FLAG_SETTLED;
    b->pipe.attribute.height = 20;
    b->pipe.attribute.radius = 18;
    b->actor.col_status.weight = 254;
    b->actor.speed = 0.0f;
}

void position_move(Ball_actor* b) {
    Actor* a = &b->actor;
    s_xyz ga{};
    mCoBG_GetBgY_AngleS_FromWpos(&ga, a->world.position, 0.0f);
    // Speed is eased only on the ground or in water, so a flying ball keeps its horizontal speed.
    if (on_ground(a) || in_water(a)) chase_f(&a->speed, b->target_speed, b->speed_step);
    // A settled ball stays put, except in a collapsing hole, where it still has to move while it
    // shrinks.
    if ((b->flags & aBALL_FLAG_SETTLED) && b->process != aBALL_process_reset_hole) return;
    // Velocity is rebuilt from speed and heading here, so a change made only to the horizontal
    // velocity is lost unless it was also turned into speed, target_speed or angle.
    mRlib_spdF_Angle_to_spdXZ(&a->velocity, &a->speed, &a->world.angle.y);
    chase_f(&a->velocity.y, a->max_fall_speed, a->gravity);
    mRlib_position_move_for_sloop(a, &ga);
    if (a->world.position.z < aBALL_Z_MIN) a->world.position.z = aBALL_Z_MIN;
}

// Runs after the state function, so the result bits it writes are the ones the state reads in the
// next frame.
void bg_check(Ball_actor* b) {
    Actor* a = &b->actor;
    // Taken before the check, because the bounce needs the falling speed the ball had when it
    // landed.
    const f32 vy = a->velocity.y;
    const bool was_air = b->process == aBALL_process_air || b->process == aBALL_process_air_water;
    // This attribute is still the previous check's; it chooses which kind of check is made now.
    const u32 attr = ground_attr(a);
    const bool shore = attr == 11 || attr == 22;
    if (water_process(b) || shore) {
        mCoBG_BgCheckControll(&b->push_back, a, 1, 0, 1, 12.0f, -12.0f);
        if (shore && on_ground(a)) a->world.position.y += b->push_back.y * (0.1f + 0.01f * reg(3463));
        // In water and on the shore the horizontal push out of walls is applied here by hand and
        // doubled; the other branch leaves it to the wall helper.
        a->world.position.x += 2.0f * b->push_back.x;
        a->world.position.z += 2.0f * b->push_back.z;
    } else {
        mCoBG_BgCheckControll(&b->push_back, a, 0, 0, 1, 12.0f, -12.0f);
        mRlib_Station_step_modify_to_wall(a);
    }
    if (was_air && on_ground(a)) aBALL_bounce(b, vy, in_water(a));
    if (wall_hit(a)) aBALL_wall(b, mRlib_Get_HitWallAngleY(a));
}

void obj_check(Ball_actor* b, Game_play*) {
    ClObj& pipe = b->pipe.base;
    const bool hit = (pipe.oc_flags & ClObj_OC_HIT) != 0;
    Actor* other = hit ? pipe.hit_actor : nullptr;
    if (hit) {
        // The hit is used up here, so one contact is not handled again in the next frame.
        pipe.oc_flags &= ~ClObj_OC_HIT;
        // A soccer target takes the ball: it stops dead and is not kicked back by the target.
        if (other != nullptr && mQst_CheckSoccerTarget(other)) {
            mQst_NextSoccer(other);
            b->actor.speed = 0.0f;
            b->actor.velocity = {0.0f, 0.0f, 0.0f};
            return;
        }
    }
    const s32 wade = mFI_GetPlayerWadeScroll();
    if (other == nullptr || (b->flags & aBALL_FLAG_SETTLED) || wade == 1 || wade == 2) {
        // The timer runs only in frames without a usable contact. An actor that keeps touching the
        // ball therefore stays last_kicker and pushes it, and can make a fresh kick only after the
        // timer has run out.
        if (b->kicker_time > 0 && --b->kicker_time == 0) b->last_kicker = nullptr;
        return;
    }
    aBALL_kick(b, other);
}

void calc_axis(Ball_actor* b) {
    const s16 roll = aBALL_roll_step(b);
    if (roll != 0) mRlib_Roll_Matrix_to_s_xyz(&b->actor, &b->rotation, roll);
}

// True when the actor looks at the ball to within just under 45 degrees. The s16 cast handles the
// wrap: a facing of 0x7F00 and a direction of -0x7F00 differ by -0x200, not by nearly a full turn.
bool faces(const Actor* p, const Actor* ball) {
    const s16 to = search_position_angleY(&p->world.position, &ball->world.position);
    const s16 d = static_cast<s16>(p->shape_info.rot.y - to);
    return d <= 0x1FFF && d >= -0x1FFF;
}

}  // namespace

Gfx* aBALL_model(s32 kind) {
    switch (kind) {
    case 1: return act_ball_d_model;
    case 2: return act_ball_s_model;
    default: return act_ball_b_model;
    }
}

s32 aBALL_pos_usable(const xyz_t* p) {
    // Tested before the field check so that NaN or infinity never reaches it.
    if (!std::isfinite(p->x) || !std::isfinite(p->y) || !std::isfinite(p->z)) return 0;
    return mFI_WposCheck(*p) ? 1 : 0;
}

// Starts at a random block and walks all blocks with wrap-around, so a place is found if any block
// has one. With 5 columns and a start of 3 the order is 3, 4, 0, 1, 2. On 0, pos is left
// untouched, and the constructor falls back to the home position.
s32 aBALL_Random_pos_set(xyz_t* pos) {
    const s32 bxn = mFI_GetBlockXMax(), bzn = mFI_GetBlockZMax();
    if (bxn <= 0 || bzn <= 0) return 0;
    // The remainder keeps the index in range even if the scaled draw reaches the block count.
    const s32 sx = static_cast<s32>(fqrand() * static_cast<f32>(bxn)) % bxn;
    const s32 sz = static_cast<s32>(fqrand() * static_cast<f32>(bzn)) % bzn;
    for (s32 i = 0; i < bxn; i++) {
        const s32 bx = (sx + i) % bxn;
        for (s32 j = 0; j < bzn; j++) {
            const s32 bz = (sz + j) % bzn;
            if (mFI_BkNum2BlockKind(bx, bz) & kForbiddenBlocks) continue;
            s32 ux = 0, uz = 0;
            if (!mNpc_GetMakeUtNuminBlock_hard_area(&ux, &uz, bx, bz, 2)) continue;
            mFI_BkandUtNum2CenterWpos(pos, bx, bz, ux, uz);
            return 1;
        }
    }
    return 0;
}

void aBALL_actor_ct(Actor* actor, Game_play* play) {
    Ball_actor* b = reinterpret_cast<Ball_actor*>(actor);
    xyz_t& stored = common_data.ball_pos;
    const bool none = stored.x == 0.0f && stored.y == 0.0f && stored.z == 0.0f;
    if (none || !aBALL_pos_usable(&stored)) {
        if (!none) pc_log("[PC] ball: the kept place is outside the town; a new ball is placed\n");
        xyz_t p = actor->home.position;
        if (aBALL_Random_pos_set(&p)) actor->world.position = p;
        else actor->world.position = actor->home.position;
        actor->world.position.y = mCoBG_GetBgY_AngleS_FromWpos(nullptr, actor->world.position, 0.0f);
        b->kind = static_cast<s32>(fqrand() * 3.0f);
        if (b->kind > 2) b->kind = 2;
        // Stores the kind in the low four bits and clears aBALL_GONE with the same write.
        common_data.ball_flags = static_cast<u8>(b->kind);
        stored = actor->world.position;
    } else {
        actor->world.position = stored;
        b->kind = common_data.ball_flags & 0xF;
        // The kept nibble can hold up to 15; anything above 2 becomes kind 0.
        if (b->kind > 2) b->kind = 0;
        common_data.ball_flags &= static_cast<u8>(~aBALL_GONE);
    }
    if (CLIP(aBALL_CLIP_SLOT) == b) CLIP(aBALL_CLIP_SLOT) = nullptr;
    Shape_Info_init(actor, 0.0f, mAc_ActorShadowEllipse, 9.0f, 17.0f);
    ClObjPipe_ct(play, &b->pipe);
    ClObjPipe_set5(play, &b->pipe, actor, &aBALL_CoInfoData);
    CollisionCheck_Status_set3(&actor->col_status, &aBALL_StatusData);
    // At 3 aBALL_bounce does nothing, so a newly placed ball does not hop. The count returns to 0
    // when the ground state loses the ground.
    b->bounces = 3;
    b->process = aBALL_process_ground;
    b->last_kicker = nullptr;
    actor->max_fall_speed = -20.0f;
    actor->gravity = 0.3f;
    actor->speed = 0.0f;
    b->target_speed = 0.0f;
    b->speed_step = 0.06f;
    actor->scale = {0.01f, 0.01f, 0.01f};
    b->rotation = {static_cast<s16>(qrand()), static_cast<s16>(qrand()), static_cast<s16>(qrand())};
    b->kicker_time = 0;
}

void aBALL_actor_dt(Actor* actor, Game_play* play) {
    Ball_actor* b = reinterpret_cast<Ball_actor*>(actor);
    // A ball lost in water, settled in a hole or out of place is stored as all zeros, which makes
    // the next constructor place a new one with a new kind.
    if ((b->flags & (aBALL_FLAG_LOST | aBALL_FLAG_SETTLED)) || !mRlib_Set_Position_Check(actor))
        common_data.ball_pos = {0.0f, 0.0f, 0.0f};
    else
        common_data.ball_pos = actor->world.position;
    common_data.ball_flags |= aBALL_GONE;
    // Cleared only if the slot still points at this ball, so another owner's entry survives.
    if (CLIP(aBALL_CLIP_SLOT) == b) CLIP(aBALL_CLIP_SLOT) = nullptr;
    ClObjPipe_dt(play, &b->pipe);
}

// Allows three bounces per flight, with bounces at 0, 1 and 2. Landing at -6 sends the ball up at
// 4.2; in water it gets a fixed 0.2.
void aBALL_bounce(Ball_actor* b, f32 vy, bool water) {
    if (b->bounces > 2) return;
    b->bounces++;
    b->actor.velocity.y = water ? 0.2f : 0.7f * -vy;
}

// Reflects the ball off a wall whose normal has the given angle; speed along the wall is kept.
void aBALL_wall(Ball_actor* b, u16 wall) {
    Actor* a = &b->actor;
    const s16 w = static_cast<s16>(wall);
    const s16 d = static_cast<s16>(a->world.angle.y - (w + 0x8000));
    // Skips a ball that is not heading into the wall, which would otherwise be pulled back towards
    // it.
    if (d > 0x3FFF || d < -0x3FFF) return;
    const f32 nx = sin_s(w), nz = cos_s(w);
    const f32 i = -(a->velocity.x * nx + a->velocity.z * nz);
    // i is the speed into the wall. At i = 2 the factor is 1.34, so 2.68 is added along the normal
    // and the ball leaves at 0.68.
    const f32 e = 1.2f + 0.07f * i;
    const f32 vn = a->velocity.x * nx + a->velocity.z * nz;
    a->velocity.x -= e * vn * nx;
    a->velocity.z -= e * vn * nz;
    if (i > 1.0f) aBALL_sound_speed(0x8026, &a->world.position, i);
    mRlib_spdXZ_to_spdF_Angle(&a->velocity, &a->speed, &a->world.angle.y);
}

// The first touch by an actor is a kick; later touches by the same one, while it is remembered,
// are pushes that add the collision push and give no lift.
void aBALL_kick(Ball_actor* b, Actor* kicker) {
    Actor* a = &b->actor;
    if (kicker == b->last_kicker) {
        xyz_t v = {a->velocity.x + a->col_status.push.x, 0.0f, a->velocity.z + a->col_status.push.z};
        f32 s;
        mRlib_spdXZ_to_spdF_Angle(&v, &s, &a->world.angle.y);
        a->speed = std::fmin(s, aBALL_SPEED_MAX);
        return;
    }
    b->last_kicker = kicker;
    b->kicker_time = static_cast<s16>(30 + reg(3471));
    const s16 ang = search_position_angleY(&kicker->world.position, &a->world.position);
    const f32 ux = sin_s(ang), uz = cos_s(ang);
    const f32 klen = std::sqrt(kicker->velocity.x * kicker->velocity.x + kicker->velocity.z * kicker->velocity.z);
    // The share of the kicker's velocity passed on grows with its speed: at 5 it is 0.7, which
    // gives 3.5.
    const f32 ks = klen * 0.13333334f * 0.9f + 0.1f;
    const f32 kx = kicker->velocity.x * ks, kz = kicker->velocity.z * ks;
    const f32 m = std::fabs(a->velocity.x * ux + a->velocity.z * uz + kx * ux + kz * uz);
    xyz_t nv = {a->velocity.x + m * ux, 0.0f, a->velocity.z + m * uz};
    const f32 M = std::fmin(std::sqrt(nv.x * nv.x + nv.z * nv.z), aBALL_SPEED_MAX);
    const f32 t = M / aBALL_SPEED_MAX;
    // Only a ball at rest is lofted. The angle grows with strength: M = 5.5 is half the maximum,
    // so 45 degrees before the random part, which gives 3.89 upward and 3.89 forward, cut to 3.5
    // by the 0.9 below.
    if (a->speed == 0.0f) {
        const f32 r = fqrand2();
        const s16 g = static_cast<s16>(182.04444f * (90.0f * t + 35.0f * t * r));
        a->speed = cos_s(g) * M;
        a->velocity.y = sin_s(g) * M;
    } else {
        a->speed = 0.75f * M;
    }
    f32 ignored;
    // Only the heading is wanted here, since speed was already set above.
    mRlib_spdXZ_to_spdF_Angle(&nv, &ignored, &a->world.angle.y);
    a->speed *= 0.9f;
    aBALL_sound_speed(37, &a->world.position, a->speed);
}

void aBALL_status_check(Ball_actor* b, Game_play* play) {
    Actor* a = &b->actor;
    Actor* p = get_player_actor_withoutCheck(play);
    const bool near = p != nullptr && search_position_distance(&p->world.position, &a->world.position) < 60.0f &&
                      faces(p, a);
    const bool still = std::fabs(a->speed) < 0.008f;
    if (b->flags & aBALL_FLAG_SHOVEL) {
        // The request is cleared whether or not it connects, so a miss is not carried into a later
        // frame.
        b->flags &= ~aBALL_FLAG_SHOVEL;
        if (p != nullptr && (near || still)) {
            a->world.angle.y = p->shape_info.rot.y;
            a->speed = 2.0f;
            a->velocity.y = 4.5f;
            if (b->flags & aBALL_FLAG_SETTLED) {
                b->pipe.attribute.height = 30;
                b->pipe.attribute.radius = 13;
                b->flags &= ~aBALL_FLAG_SETTLED;
                a->col_status.weight = 100;
            }
        }
    }
    if (b->flags & aBALL_FLAG_AXE) {
        b->flags &= ~aBALL_FLAG_AXE;
        if (p != nullptr && !(b->flags & aBALL_FLAG_SETTLED) && (near || still)) {
            // 0x2000 is 45 degrees, so the axe sends the ball off to one side of the player's
            // facing.
            a->world.angle.y = static_cast<s16>(p->shape_info.rot.y + 0x2000);
            a->speed = 4.5f;
            a->velocity.y = 3.0f;
        }
    }
    // The LOST flag makes the splash happen once, and it is what later tells the destructor not to
    // keep this place.
    if (!(b->flags & aBALL_FLAG_LOST) && in_water(a)) {
        aBALL_sound_trg(39, &a->world.position);
        b->flags |= aBALL_FLAG_LOST;
        fish_flee(&a->world.position, 150.0f, 0);
        b->pipe.attribute.height = 10;
        aBALL_effect(58, a->world.position, 1, 0, play, a->fg_name, 1, 0);
        for (s16 v = 0x3002; v <= 0x3005; v++) aBALL_effect(59, a->world.position, 1, a->world.angle.y, play, a->fg_name, 0, v);
    }
}

s16 aBALL_roll_step(const Ball_actor* b) {
    s16 roll = static_cast<s16>(434.81952f * b->actor.speed);
    if (water_process(b)) {
        // Scales the roll by the vertical speed: at -1 the angle is 30 degrees and the roll is
        // halved, at +1 it is 90 degrees and the roll is full.
        const f32 k = sin_s(static_cast<s16>(182.04444f * (30.0f + 60.0f * (-1.0f - b->actor.velocity.y) / -2.0f)));
        roll = static_cast<s16>(static_cast<f32>(roll) * k);
    }
    return roll;
}

void aBALL_process_ground_init(Ball_actor* b, Game_play* play) {
    b->actor.shape_info.shadow_on = 1;
    // A bounce leaves the ground bit set with an upward velocity, so the ball must stay in the air
    // state. One frame of gravity has already been taken off: a landing at -0.4 bounces at 0.28,
    // is at -0.02 here and comes to rest.
    if (b->actor.velocity.y > 0.0f) {
        aBALL_process_air_init(b, play);
        return;
    }
    b->process = aBALL_process_ground;
}

void aBALL_process_air_init(Ball_actor* b, Game_play*) {
    Actor* a = &b->actor;
    a->shape_info.shadow_on = 1;
    // Only a ball leaving the ground state more than 20 above the floor makes the falling sound;
    // bounces do not.
    if (b->process == aBALL_process_ground) {
        const f32 ground = mCoBG_GetBgY_AngleS_FromWpos(nullptr, a->world.position, 0.0f);
        if (a->world.position.y - ground > 20.0f) aBALL_sound_trg(1085, &a->world.position);
    }
    b->process = aBALL_process_air;
}

void aBALL_process_reset_hole_init(Ball_actor* b) {
    b->actor.shape_info.shadow_on = 0;
    b->shrink = 0.0f;
    b->counter = 0;
    b->process = aBALL_process_reset_hole;
}

void aBALL_process_ground(Ball_actor* b, Game_play* play) {
    Actor* a = &b->actor;
    xyz_t n = ground_normal(a);
    xyz_t hn;
    f32 dist = 0.0f;
    s16 dir = 0, tilt = 0;
    if (mRlib_Get_ground_norm_inHole(a, &hn, &dist, &dir, &tilt, 1.0f)) {
        const u16* fg = mFI_GetUnitFG(a->world.position);
        // These items switch to the collapsing state, and this comes before the settled test so
        // that a ball already resting in the hole goes too.
        if (fg != nullptr && *fg >= 141 && *fg <= 145) {
            aBALL_process_reset_hole_init(b);
            return;
        }
        // Lowers the drawn model as it nears the centre: no offset from distance 45 outward, a
        // target of -750 at 15. At the ball's scale of 0.01 that is 7.5 world units.
        add_calc(&b->sink_offset, 25.0f * std::fmin(dist - 45.0f, 0.0f), 0.5f, 200.0f, 5.0f);
        a->velocity.x *= 0.83666f;
        a->velocity.z *= 0.83666f;
        n = hn;
        if (dist < 1.0f && std::fabs(a->velocity.x) < 1.0f && std::fabs(a->velocity.z) < 1.0f) {
            settle(b);
            return;
        }
    } else {
        xyz_t clif = n;
        if (mRlib_Get_norm_Clif(a, &clif)) n = clif;
        add_calc0(&b->sink_offset, 0.5f, 100.0f);
    }
    if (b->flags & aBALL_FLAG_SETTLED) return;
    slope(b, n);
    if (in_water(a) || ground_attr(a) == 11) {
        if (on_ground(a)) {
            ground_water_init(b);
        } else {
            // A fresh fall gets its three bounces back.
            b->bounces = 0;
            air_water_init(b);
        }
    } else if (!on_ground(a)) {
        b->bounces = 0;
        aBALL_process_air_init(b, play);
        return;
    }
    if ((play->frame_counter & 7) == 0 && ground_attr(a) == 9 && a->speed > 1.0f)
        aBALL_effect(51, a->world.position, 1, a->world.angle.y, play, a->fg_name, 0, a->speed > 4.0f ? 1 : 0);
}

void aBALL_process_air(Ball_actor* b, Game_play* play) {
    Actor* a = &b->actor;
    // With a step of 0 the first movement after landing, which still runs before the state
    // changes, does not slow the ball.
    b->speed_step = 0.0f;
    add_calc0(&b->sink_offset, 0.5f, 100.0f);
    a->max_fall_speed = -20.0f;
    a->gravity = 0.3f;
    if (on_ground(a)) {
        if (in_water(a)) ground_water_init(b);
        else aBALL_process_ground_init(b, play);
    } else if (in_water(a)) {
        air_water_init(b);
    }
}

void aBALL_process_air_water(Ball_actor* b, Game_play* play) {
    Actor* a = &b->actor;
    water_drift(b, play);
    add_calc0(&b->sink_offset, 0.5f, 100.0f);
    fish_flee(&a->world.position, 30.0f, 1);
    if (on_ground(a)) {
        // On attribute 11 the ball stays in this state, because the ground state treats that
        // attribute as water and would send it straight back.
        if (in_water(a)) ground_water_init(b);
        else if (ground_attr(a) != 11) aBALL_process_ground_init(b, play);
    } else if (!in_water(a)) {
        aBALL_process_air_init(b, play);
    }
}

void aBALL_process_ground_water(Ball_actor* b, Game_play* play) {
    Actor* a = &b->actor;
    const u32 attr = ground_attr(a);
    water_drift(b, play);
    fish_flee(&a->world.position, 30.0f, 1);
    if (on_ground(a) && !in_water(a) && attr != 11 && attr != 22) {
        aBALL_process_ground_init(b, play);
        return;
    }
    if (!on_ground(a)) {
        if (in_water(a)) air_water_init(b);
        else aBALL_process_air_init(b, play);
        return;
    }
    if (attr == 11 || attr == 22) {
        a->world.position.y += 0.5f * b->push_back.y;
        // On attribute 22 the ball goes back to rolling only once the check hardly lifts it any
        // more.
        if (attr == 22 && std::fabs(b->push_back.y) < 1.0f) aBALL_process_ground_init(b, play);
    }
}

void aBALL_process_reset_hole(Ball_actor* b, Game_play* play) {
    Actor* a = &b->actor;
    xyz_t hn;
    f32 dist = 0.0f;
    s16 dir = 0, tilt = 0;
    const bool in_hole = mRlib_Get_ground_norm_inHole(a, &hn, &dist, &dir, &tilt, 1.0f) != 0;
    xyz_t n = in_hole ? hn : ground_normal(a);
    if (in_hole && (b->flags & aBALL_FLAG_SETTLED)) {
        // The shrink step itself grows each frame, so a ball of scale 0.01 reaches zero in the
        // 32nd frame. Setting done then lets the move function delete it.
        b->shrink -= 0.00002f;
        const f32 s = a->scale.x + b->shrink;
        a->scale = {s, s, s};
        if (s <= 0.0f) b->done = 1;
    } else if (in_hole) {
        add_calc(&b->sink_offset, 30.0f * std::fmin(dist - 45.0f, 0.0f), 0.5f, 200.0f, 5.0f);
        a->velocity.x *= 0.83666f;
        a->velocity.z *= 0.83666f;
        if (dist < 1.0f && std::fabs(a->velocity.x) < 1.0f && std::fabs(a->velocity.z) < 1.0f) a->speed = 0.0f;
        if (dist < 15.0f) {
            // The ball must stay within 15 of the centre for 11 frames in a row before the hole
            // takes it; drifting out starts the count again.
            if (++b->counter > 10) {
                a->col_status.weight = 254;
                b->flags |= aBALL_FLAG_SETTLED;
            }
        } else {
            b->counter = 0;
        }
    } else {
        aBALL_process_ground_init(b, play);
        return;
    }
    slope(b, n);
}

void aBALL_actor_move(Actor* actor, Game_play* play) {
    Ball_actor* b = reinterpret_cast<Ball_actor*>(actor);
    // Deleting through this path marks the ball lost first, so the destructor stores no position
    // for it.
    if (!mRlib_HeightGapCheck_And_ReversePos(actor)) {
        b->flags |= aBALL_FLAG_LOST;
        Actor_delete(actor);
        return;
    }
    // While this bit is clear, a ball in water or in a hole is removed, one at rest skips the
    // whole frame, and a rolling one carries on.
    if (!(actor->flags & 0x40)) {
        if (in_water(actor) || (b->flags & aBALL_FLAG_SETTLED)) {
            Actor_delete(actor);
            return;
        }
        if (actor->speed == 0.0f) return;
    }
    common_data.ball_pos = actor->world.position;
    position_move(b);
    b->process(b, play);
    // Checked right after the state function, so a ball that has shrunk away is not registered for
    // collision again.
    if (b->done == 1) {
        Actor_delete(actor);
        return;
    }
    bg_check(b);
    obj_check(b, play);
    // The pipe follows the ball only after movement and wall response, so the contact registered
    // next is for its final place in this frame.
    CollisionCheck_Uty_ActorWorldPosSetPipeC(actor, &b->pipe);
    CollisionCheck_setOC(play, &play->collision_check, &b->pipe.base);
    calc_axis(b);
    aBALL_status_check(b, play);
}

void aBALL_actor_draw(Actor* actor, Game_play* play) {
    Ball_actor* b = reinterpret_cast<Ball_actor*>(actor);
    Graph* graph = play->game.graph;
    THA_GA* buf = gfx_buf_opaque(graph);
    Matrix_translate(actor->world.position.x, actor->world.position.y, actor->world.position.z, 0);
    Matrix_scale(actor->scale.x, actor->scale.y, actor->scale.z, 1);
    // Applied after the scale, so sink_offset is in model units and shrinks with the ball.
    Matrix_translate(0.0f, b->sink_offset, 0.0f, 1);
    Matrix_RotateX(b->rotation.x, 1);
    Matrix_RotateY(b->rotation.y, 1);
    Matrix_RotateZ(b->rotation.z, 1);
    TarnMtx* m = _Matrix_to_Mtx_new(graph);
    // Without a matrix nothing has been added to the display list yet, so the ball is simply not
    // drawn in this frame.
    if (m == nullptr) return;
    _texture_z_light_fog_prim(graph);
    gfx_buf_append(buf, 0xE7000000, 0);
    gfx_buf_append(buf, 0xDA380003, gfx_addr(m));
    gfx_buf_append(buf, 0xDE000000, gfx_addr(aBALL_model(b->kind)));
}
