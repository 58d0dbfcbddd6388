// Movement operations shared by actor kinds.
#include "m_roll_lib.h"
#include "services/m_lib.h"
#include "actors/actor_neighbours.h"
#include "collision_neighbours.h"
#include "actors/m_actor.h"
#include "m_collision_bg.h"
#include "frame/m_common_data.h"
#include "camera_events/m_demo.h"
#include "frame/m_play.h"
#include "graphics/sys_math3d.h"
#include "graphics/sys_matrix.h"

#include <cmath>

// Works directly on an actor's position, velocity and wall results, or on plain vectors, and keeps
// no state of its own between calls. Angles are 16-bit, a full turn being 65536, and heading 0
// points along +z, which is why atans_table gets z before x. Functions that ask the ground or unit
// queries about another height change the actor's y for the call and put it back. The snowman
// functions share one swing value owned by the caller: pushing raises it, the break test compares
// it and the neck motion is drawn from it.
void mRlib_spdXZ_to_spdF_Angle(const xyz_t* v, f32* speed, s16* angle) {
    *speed = std::sqrt(v->x * v->x + v->z * v->z);
    *angle = atans_table(v->z, v->x);
}

// Inverse of the conversion above; y is left as it was. Speed 5 at angle 0x4000 gives x = 5 and z
// = 0.
void mRlib_spdF_Angle_to_spdXZ(xyz_t* v, const f32* speed, const s16* angle) {
    v->x = sin_s(*angle) * *speed;
    v->z = cos_s(*angle) * *speed;
}

// Returns 1 when the slope move was done here, and 0 when the actor is off the ground or the
// ground is level and Actor_position_move did the work.
s32 mRlib_position_move_for_sloop(Actor* actor, const s_xyz* a) {
    if (!(actor->bg_check.result & mCoBG_RES_ON_GROUND) || (a->x == 0 && a->z == 0)) {
        Actor_position_move(actor);
        return 0;
    }
    const xyz_t& push = actor->col_status.push;
    // The collision push counts in full, the velocity by half and shortened by the slope. With
    // velocity.x = 4 and a 45 degree tilt the step is 0.5 * 0.707 * 4 = 1.41. The absolute value
    // keeps a tilt past a quarter turn from reversing the motion.
    actor->world.position.x += push.x + 0.5f * std::fabs(cos_s(a->z)) * actor->velocity.x;
    actor->world.position.y += push.y + 0.5f * actor->velocity.y;
    actor->world.position.z += push.z + 0.5f * std::fabs(cos_s(a->x)) * actor->velocity.z;
    return 1;
}

s32 mRlib_Get_norm_Clif(Actor* actor, xyz_t* vector) {
    s16 angles[2];
    if (!mCoBG_CheckAttribute_BallRolling(angles, &actor->world.position)) return 0;
    for (s16 angle : angles) {
        f32 rate = mCoBG_CheckBallRollingArea(angle, &actor->world.position);
        // Strictly between 0 and 0.5 counts as being over the edge. The first of the two angles
        // that qualifies wins, and if neither does, vector stays unchanged and the result is 0.
        if (!(rate > 0.0f && rate < 0.5f)) continue;
        xyz_t axis = {sin_s((s16)(angle + 0x4000)), 0.0f, cos_s((s16)(angle + 0x4000))};
        Matrix_push();
        // The tilt grows as rate falls: 0.1 gives 0.4 * 80 = 32 degrees, and 182.04445 converts
        // degrees to 16-bit angle units. The axis is horizontal and a quarter turn from the edge
        // angle.
        Matrix_RotateVector((s16)(s32)((0.5f - rate) * 80.0f * 182.04445f), &axis, 0);
        // The copy keeps the input intact while the result is written over vector.
        xyz_t v = *vector;
        Matrix_Position(&v, vector);
        Matrix_pull();
        return 1;
    }
    return 0;
}

// Rolls about the horizontal axis square to the heading, applies the old rotation after it and
// reads the angles back. No push or pull happens here, so a caller that still needs the current
// matrix has to save it.
void mRlib_Roll_Matrix_to_s_xyz(Actor* actor, s_xyz* rotation, s16 roll) {
    xyz_t axis = {cos_s(actor->world.angle.y), 0.0f, -sin_s(actor->world.angle.y)};
    Matrix_RotateVector(roll, &axis, 0);
    Matrix_rotateXYZ(rotation->x, rotation->y, rotation->z, 1);
    Matrix_to_rotate2_new(get_Matrix_now(), rotation, 0);
}

u16 mRlib_Get_HitWallAngleY(Actor* actor) {
    const mCoBG_Check& c = actor->bg_check;
    u32 count = (c.result & mCoBG_RES_WALL_COUNT_MASK) >> mCoBG_RES_WALL_COUNT_SHIFT;
    if (count == 1) return (u16)c.wall_info[0].angleY;
    u32 a0 = (u16)c.wall_info[0].angleY, a1 = (u16)c.wall_info[1].angleY;
    u32 m = (a0 + a1) >> 1;
    // Plain averaging fails across the wrap. For 0xF000 and 0x1000 the mean is 0x8000, which faces
    // the wrong way; the extra half turn gives 0x10000, cut to 0.
    if (std::abs((s32)a0 - (s32)a1) > 0x8000) m += 0x8000;
    return (u16)m;
}

void mRlib_Station_step_modify_to_wall(Actor* actor) {
    s_xyz angle;
    mCoBG_GetBgY_AngleS_FromWpos(&angle, actor->world.position, 0.0f);
    // 0x2000 is 45 degrees; gentler ground is left alone.
    if (angle.x < 0x2000) return;
    mCoBG_Check& c = actor->bg_check;
    c.result |= (1u << 6) | (1u << 7);
    // Records one wall facing angle 0, so mRlib_Get_HitWallAngleY takes its single-wall path and
    // returns 0.
    c.result = (c.result & ~mCoBG_RES_WALL_COUNT_MASK) | (1u << mCoBG_RES_WALL_COUNT_SHIFT);
    c.wall_info[0].angleY = 0;
    // Moves on to the next 40-unit line: z = 130 becomes 3 * 40 + 40 = 160, and an exact 120 also
    // becomes 160.
    actor->world.position.z = (f32)(s32)(actor->world.position.z / 40.0f) * 40.0f + 40.0f;
}

s32 mRlib_Set_Position_Check(Actor* actor) {
    s32 bx, bz, ux, uz;
    mFI_Wpos2BkandUtNuminBlock(&bx, &bz, &ux, &uz, actor->world.position);
    if (mNpc_CheckNpcSet(bx, bz, ux, uz)) return 1;
    for (s32 dx = -1; dx <= 1; dx++) {
        for (s32 dz = -1; dz <= 1; dz++) {
            if (dx == 0 && dz == 0) continue;
            s32 nx = ux + dx, nz = uz + dz;
            // Stays inside the block and skips row and column 0, so a free unit across a block
            // border is not considered.
            if (nx < 1 || nx > 15 || nz < 1 || nz > 15) continue;
            if (!mNpc_CheckNpcSet(bx, bz, nx, nz)) continue;
            xyz_t c;
            mFI_BkandUtNum2CenterWpos(&c, bx, bz, nx, nz);
            actor->world.position.x = c.x;
            actor->world.position.z = c.z;
            return 1;
        }
    }
    return 0;
}

// Returns 1 when nothing had to be done or a place was found. On 0, position and velocity are
// unchanged.
s32 mRlib_HeightGapCheck_And_ReversePos(Actor* actor) {
    if (mFI_GetPlayerWadeScroll() != 2 || !mCoBG_ExistHeightGap_KeepAndNow_Detail(actor->world.position)) return 1;
    if (!mRlib_Set_Position_Check(actor)) {
        s32 bx, bz, ux, uz;
        mFI_Wpos2BkandUtNuminBlock(&bx, &bz, &ux, &uz, actor->world.position);
        if (!mNpc_GetMakeUtNuminBlock_hard_area(&ux, &uz, bx, bz, 0)) return 0;
        xyz_t c;
        mFI_BkandUtNum2CenterWpos(&c, bx, bz, ux, uz);
        actor->world.position.x = c.x;
        actor->world.position.z = c.z;
    }
    // Cleared because the actor may have been put on another unit, where its old fall speed no
    // longer applies.
    actor->velocity.y = 0.0f;
    return 1;
}

s32 mRlib_Hole_check(Actor* actor) {
    u16* fg = mFI_GetUnitFG(actor->world.position);
    if (fg == nullptr) return 0;
    u16 it = *fg;
    return ((it >= 17 && it <= 41) || it == 93 || (it >= 141 && it <= 145)) ? 1 : 0;
}

s32 mRlib_Get_ground_norm_inHole(Actor* actor, xyz_t* normal, f32* distance, s16* heading, s16* tilt, f32 factor) {
    // Outside a hole just distance is written, so callers must look at the result before using
    // normal, heading or tilt.
    if (!mRlib_Hole_check(actor)) {
        *distance = 0.0f;
        return 0;
    }
    xyz_t c;
    mFI_Wpos2UtCenterWpos(&c, actor->world.position);
    const xyz_t& p = actor->world.position;
    *distance = search_position_distance(&p, &c);
    // A distance of 10 gives 29.25 degrees, or 5324 angle units, before factor scales it. Heading
    // runs from the centre to the actor and the normal leans back towards the centre.
    s16 t = (s16)(s32)(*distance * 90.0f * 0.0325f * 182.04445f);
    *tilt = (s16)(s32)((f32)t * factor);
    *heading = atans_table(p.z - c.z, p.x - c.x);
    *normal = {sin_s(*heading) * -cos_s(*tilt), -sin_s(*tilt), cos_s(*heading) * -cos_s(*tilt)};
    return 1;
}

s32 mRlib_PSnowmanTouchCheck(const xyz_t* o) {
    return (o->x > -40.0f && o->x < 40.0f && o->y > -40.0f && o->y < 40.0f && o->z > -40.0f && o->z < 40.0f) ? 1
                                                                                                              : 0;
}

s32 mRlib_PSnowmanBreakCheck(Actor* snowman, Game_play* play, f32* swing) {
    Actor* player = get_player_actor_withoutCheck(play);
    if (player == nullptr) return 0;
    f32 y = snowman->world.position.y;
    // The offset is measured from ground height; the real y returns right after it.
    snowman->world.position.y = mCoBG_GetBgY_OnlyCenter_FromWpos2(snowman->world.position, 0.0f);
    xyz_t o = {snowman->world.position.x - player->world.position.x,
               snowman->world.position.y - player->world.position.y,
               snowman->world.position.z - player->world.position.z};
    snowman->world.position.y = y;
    f32 len = std::sqrt(o.x * o.x + o.y * o.y + o.z * o.z);
    // The length test keeps the divisions below from dividing by zero when both stand on the same
    // point.
    if (mRlib_PSnowmanTouchCheck(&o) && len > 0.0f) {
        // The part of the player's horizontal velocity that points at the snowman. Walking
        // straight at it at 6 on level ground adds 3 a call, so from 0 the limit of 200 is passed
        // on call 67.
        f32 e = player->velocity.x * (o.x / len) + player->velocity.z * (o.z / len);
        if (e > 0.0f) *swing += 0.5f * e;
        else add_calc0(swing, 0.16333997f, 10.0f);
        return *swing > 200.0f ? 1 : 0;
    }
    add_calc0(swing, 0.16333997f, 10.0f);
    return 0;
}

void mRlib_PSnowmanBreakNeckSwing(s16* swing_angle, f32 b, f32 scale) {
    if (b <= 20.0f) return;
    *swing_angle = (s16)(*swing_angle + (s16)(s32)(b * 40.0f * 0.5f));
    // Keeps three bits, so the swing moves in eight steps of 0x1000 over the first half turn.
    s16 a = (s16)(*swing_angle & 0x7000);
    // The two translations cancel and leave the rotation turning about a point 1400 * scale below
    // the origin. Their order matters.
    Matrix_translate(0.0f, -1400.0f * scale, 0.0f, 1);
    Matrix_rotateXYZ((s16)(s32)(sin_s(a) * b * 4.5f), 0, (s16)(s32)(cos_s(a) * b * 4.5f), 1);
    Matrix_translate(0.0f, 1400.0f * scale, 0.0f, 1);
}

s32 mRlib_PSnowman_NormalTalk(Actor* snowman, Game_play* play, f32* swing, void (*talk)(Actor*)) {
    // While demo 7 runs for this snowman the break test is skipped, so pushing cannot break it in
    // mid-talk.
    if (mDemo_Check(7, snowman)) {
        add_calc0(swing, 0.16333997f, 10.0f);
        return 1;
    }
    if (mRlib_PSnowmanBreakCheck(snowman, play, swing)) return 0;
    f32 y = snowman->world.position.y;
    snowman->world.position.y = mCoBG_GetBgY_AngleS_FromWpos(nullptr, snowman->world.position, 0.0f);
    mDemo_Request(7, snowman, talk);
    snowman->world.position.y = y;
    return 1;
}

s32 mRlib_snowman_ball_unit_check_from_pos(Game_play* play, const xyz_t* pos) {
    for (Actor* a = play->actor_info.list[ACTOR_PART_BG].head; a != nullptr; a = a->next) {
        if (a->id != 27) continue;
        f32 size = aSMAN_GetBallSize(a);
        // Size 0 gives 19 + 10 = 29; from size 0.45 on, the cap holds the radius at 38. Height is
        // ignored.
        f32 r = 19.0f + std::fmin(size * 20.0f + 10.0f, 19.0f);
        f32 dx = a->world.position.x - pos->x, dz = a->world.position.z - pos->z;
        if (dx * dx + dz * dz < r * r) return 1;
    }
    const xyz_t& s = common_data.snowball_pos;
    // All three coordinates at zero stand for no stored snowball.
    if (s.x == 0.0f && s.y == 0.0f && s.z == 0.0f) return 0;
    f32 dx = s.x - pos->x, dz = s.z - pos->z;
    return dx * dx + dz * dz < 39.0f * 39.0f ? 1 : 0;
}
