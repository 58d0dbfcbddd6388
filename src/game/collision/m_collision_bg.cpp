// The background check every moving actor runs once a frame after it has
// moved: carried by the moving collision it stands on, pushed out of walls
// and columns, put on the ground, and kept inside its block or room.
#include "m_collision_bg.h"
#include "collision_neighbours.h"
#include "actors/m_actor.h"
#include "frame/m_common_data.h"

#include <cmath>
#include <cstring>

// Each check fills this one shared work record, lets the wall and ground checks gather their
// correction in its rev_pos, and then adds that correction to the actor. The record holds one
// check at a time, so a result has to be copied out before the next check starts. The order
// matters: the carry by moving ground comes first and needs last frame's result bits, which are
// cleared when the record is filled. The scope checks at the end work differently, pushing the
// actor back into a rectangle of the field or room.
mCoBG_ActorInf l_ActorInf;
Actor Virtual_Actor;

// Clears bits 0-22 and 24-27; bit 23 and the bits from 28 up survive from frame to frame.
void mCoBG_InitBgCheckResult(mCoBG_CheckResult* result) {
    *result &= ~(0x7FFFFFu | (1u << 24) | (1u << 25) | (1u << 26) | (1u << 27));
}

void mCoBG_InitBgCheckClass(mCoBG_Check* check) {
    check->wall_top = 0.0f;
    check->wall_bottom = 0.0f;
    check->ground_y = 0.0f;
    check->wall_info[0] = {182, 2};
    check->wall_info[1] = {182, 2};
}

// Adds the distance the ground moved since last frame: a platform going from x 100 to 103 carries
// the actor by 3. It relies on the result bit of the previous check, so it has to run before
// make_actor_inf. If the registration is gone, the actor simply stays where it is.
static void move_with_move_bg(Actor* actor) {
    if (!(actor->bg_check.result & mCoBG_RES_ON_MOVE_BG)) return;
    mCoBG_MoveBg* r = mCoBG_Idx2RegistPointer(actor->shape_info.move_bg_idx);
    if (r == nullptr || r->pos == nullptr || r->last_pos == nullptr) return;
    actor->world.position.x += r->pos->x - r->last_pos->x;
    actor->world.position.y += r->pos->y - r->last_pos->y;
    actor->world.position.z += r->pos->z - r->last_pos->z;
}

// Has to follow move_with_move_bg, so that the centre already includes the carry; the old centre
// is last frame's position without it.
static void init_revpos(mCoBG_ActorInf* inf, Actor* actor) {
    inf->rev_pos = {0.0f, 0.0f, 0.0f};
    inf->center = actor->world.position;
    inf->old_center = actor->last_world_pos;
}

static void make_actor_inf(mCoBG_ActorInf* inf, Actor* actor, s32 special, s32 ut_x, s32 ut_z, f32 range,
                           f32 ground_dist) {
    inf->skip_ut_x = ut_x;
    inf->skip_ut_z = ut_z;
    // Last frame's water and ground state is saved here because the two calls below reset the
    // result.
    inf->old_in_water = (actor->bg_check.result & mCoBG_RES_IN_WATER) ? 1 : 0;
    inf->old_on_ground = (actor->bg_check.result & mCoBG_RES_ON_GROUND) ? 1 : 0;
    mCoBG_InitBgCheckResult(&actor->bg_check.result);
    mCoBG_InitBgCheckClass(&actor->bg_check);
    inf->id = actor->id;
    inf->range = range;
    inf->ground_dist = ground_dist;
    inf->old_ground_y = actor->last_world_pos.y + ground_dist;
    inf->ground_y = actor->world.position.y + ground_dist;
    // Grows by two for each further 40 of range and stops at 7: range 40 gives 3, 41 gives 5, 81
    // gives 7.
    inf->check_range = range <= 40.0f ? 3 : (range <= 80.0f ? 5 : 7);
    inf->wall_top = 0.0f;
    inf->wall_bottom = 0.0f;
    inf->wall_info[0] = {182, 2};
    inf->wall_info[1] = {182, 2};
    inf->special = (u8)special;
}

// With no_reverse set the position is left alone, but the water test still runs. That test takes
// ground_dist from the shared record, so the record must be filled first.
static void carry_out_reverse(Actor* actor, s32 no_reverse, const xyz_t& rev) {
    if (!no_reverse) {
        actor->world.position.x += rev.x;
        actor->world.position.y += rev.y;
        actor->world.position.z += rev.z;
    }
    u32 a = (actor->bg_check.result & mCoBG_RES_ATTR_MASK) >> mCoBG_RES_ATTR_SHIFT;
    // Only these ground attributes are tested for water. The bit is set when the surface is at or
    // above the actor's y plus ground_dist, measured after the correction; nothing here clears it.
    if ((a >= 12 && a <= 21) || a == 24 || a == 37 || a == 38) {
        if (mCoBG_GetWaterHeight_File(actor->world.position, __FILE__, __LINE__) >=
            actor->world.position.y + l_ActorInf.ground_dist) {
            actor->bg_check.result |= mCoBG_RES_IN_WATER;
        }
    }
}

// Mind the argument order: ut_x stands before range, while ut_z comes last. The pair names the
// unit to be skipped, and -1, -1 names none.
void mCoBG_BgCheckControll_RemoveDirectedUnitColumn(xyz_t* rev, Actor* actor, s16 check_type, s16 no_reverse,
                                                    s16 special, s32 ut_x, f32 range, f32 ground_dist, s32 ut_z) {
    mCoBG_ActorInf* inf = &l_ActorInf;
    move_with_move_bg(actor);
    init_revpos(inf, actor);
    make_actor_inf(inf, actor, special, ut_x, ut_z, range, ground_dist);
    mCoBG_WallCheck(actor, inf, check_type);
    mCoBG_GroundCheck(&inf->rev_pos, inf, actor, &actor->bg_check.result, nullptr, check_type, ground_dist);
    mCoBG_MoveBgGroundCheck(&inf->rev_pos, inf, actor, &actor->bg_check.result, nullptr);
    carry_out_reverse(actor, no_reverse, inf->rev_pos);
    // Copied out before the room check, which can zero rev_pos through mCoBG_ScopeWallCheck. The
    // caller therefore gets the wall and ground correction without the push from the room's edge.
    if (rev != nullptr) *rev = inf->rev_pos;
    mCoBG_RoomScopeCheck(actor, range, ground_dist);
    // Entry points that do not call make_actor_inf, such as mCoBG_ScopeWallCheck, would otherwise
    // find the old unit still set.
    inf->skip_ut_x = -1;
    inf->skip_ut_z = -1;
}

void mCoBG_BgCheckControll(xyz_t* rev, Actor* actor, s16 check_type, s16 no_reverse, s16 special, f32 range,
                           f32 ground_dist) {
    mCoBG_BgCheckControll_RemoveDirectedUnitColumn(rev, actor, check_type, no_reverse, special, -1, range,
                                                   ground_dist, -1);
}

// Leaves out the carry by moving ground and both ground checks; for actor 135 the room check at
// the end can still run one.
void mCoBG_WallCheckOnly(xyz_t* rev, Actor* actor, s16 no_reverse, s16 special, f32 range, f32 ground_dist) {
    mCoBG_ActorInf* inf = &l_ActorInf;
    init_revpos(inf, actor);
    make_actor_inf(inf, actor, special, -1, -1, range, ground_dist);
    mCoBG_WallCheck(actor, inf, 0);
    carry_out_reverse(actor, no_reverse, inf->rev_pos);
    if (rev != nullptr) *rev = inf->rev_pos;
    mCoBG_RoomScopeCheck(actor, range, ground_dist);
}

void mCoBG_GroundCheckOnly(xyz_t* rev, Actor* actor, s16 no_reverse, f32, f32 ground_dist) {
    mCoBG_ActorInf* inf = &l_ActorInf;
    move_with_move_bg(actor);
    init_revpos(inf, actor);
    // make_actor_inf does not set the speeds and no wall check runs here, so the movement since
    // last frame is worked out by hand.
    inf->speed_x = actor->world.position.x - actor->last_world_pos.x;
    inf->speed_z = actor->world.position.z - actor->last_world_pos.z;
    make_actor_inf(inf, actor, 0, -1, -1, 0.0f, ground_dist);
    mCoBG_GroundCheck(&inf->rev_pos, inf, actor, &actor->bg_check.result, nullptr, 0, ground_dist);
    carry_out_reverse(actor, no_reverse, inf->rev_pos);
    if (rev != nullptr) *rev = inf->rev_pos;
}

// Runs the full check for a bare position by dressing it up as an actor. The in_water and
// on_ground arguments stand in for last frame's state. The correction comes back through rev and
// the flags and heights through out; either may be null.
void mCoBG_VirtualBGCheck(xyz_t* rev, mCoBG_Check* out, const xyz_t* prev, const xyz_t* pos, s16 angle_y,
                          s16 in_water, f32 range, f32 ground_dist, s16 on_ground, s16 check_type, s16 no_reverse,
                          s16 special) {
    // Zeroing drops the bits of the previous call. With no moving-ground bit set, nothing carries
    // the position, and id 2000 keeps the room check out.
    std::memset(&Virtual_Actor, 0, sizeof(Virtual_Actor));
    Virtual_Actor.id = 2000;
    Virtual_Actor.world.position = *pos;
    Virtual_Actor.last_world_pos = *prev;
    if (in_water) Virtual_Actor.bg_check.result |= mCoBG_RES_IN_WATER;
    if (on_ground) Virtual_Actor.bg_check.result |= mCoBG_RES_ON_GROUND;
    Virtual_Actor.shape_info.rot.y = angle_y;
    mCoBG_BgCheckControll(rev, &Virtual_Actor, check_type, no_reverse, special, range, ground_dist);
    if (out != nullptr) *out = Virtual_Actor.bg_check;
}

// Keeps the actor at least r inside the rectangle. With x0 40, width 320 and r 20, x may run from
// 60 to 340, so x 350 gives a push of -10. The x and z pushes are already added to the actor on
// return; y is what the ground check left in rev_pos and is not added here.
xyz_t mCoBG_ScopeWallCheck(Actor* actor, f32 x0, f32 z0, f32 width, f32 depth, f32 r, f32 ground_dist) {
    mCoBG_ActorInf* inf = &l_ActorInf;
    init_revpos(inf, actor);
    inf->speed_x = actor->world.position.x - actor->last_world_pos.x;
    inf->speed_z = actor->world.position.z - actor->last_world_pos.z;
    // Without movement in x or z nothing is checked, not even the ground, so a purely vertical
    // move returns zeros.
    if (inf->speed_x == 0.0f && inf->speed_z == 0.0f) return {0.0f, 0.0f, 0.0f};
    xyz_t p = {0.0f, 0.0f, 0.0f};
    f32 x = actor->world.position.x, z = actor->world.position.z;
    if (x < x0 + r) p.x = x0 + r - x;
    else if (x > x0 + width - r) p.x = x0 + width - r - x;
    if (z < z0 + r) p.z = z0 + r - z;
    else if (z > z0 + depth - r) p.z = z0 + depth - r - z;
    carry_out_reverse(actor, 0, p);
    mCoBG_GroundCheck(&inf->rev_pos, inf, actor, &actor->bg_check.result, nullptr, 0, ground_dist);
    return {p.x, inf->rev_pos.y, p.z};
}

xyz_t mCoBG_UniqueWallCheckOpen(Actor* actor, s32 open, f32 range, f32 ground_dist) {
    mCoBG_ActorInf* inf = &l_ActorInf;
    init_revpos(inf, actor);
    inf->speed_x = actor->world.position.x - actor->last_world_pos.x;
    inf->speed_z = actor->world.position.z - actor->last_world_pos.z;
    s32 bx, bz;
    // The block is taken from last frame's position, so an actor that has just crossed the edge is
    // pushed back into the block it left. A position outside the field gives no correction.
    if (!mFI_Wpos2BlockNum(&bx, &bz, actor->last_world_pos)) return {0.0f, 0.0f, 0.0f};
    f32 x0, z0;
    mFI_BkNum2WposXZ(&x0, &z0, bx, bz);
    f32 w = 640.0f, d = 640.0f;
    // This case narrows the area by 40 on each side, 640 - 80 = 560, and takes precedence over the
    // open sides.
    if (mCoBG_GetBlockBgCheckMode() == 1 && (mFI_BkNum2BlockKind(bx, bz) & 1)) {
        x0 += 40.0f;
        z0 += 40.0f;
        w = d = 560.0f;
    } else if (open) {
        // The open sides of the block whose corner bounds the check: the
        // block the actor stood in, also in the frame it steps over.
        s32 sides = mFI_SeamlessSides(actor->last_world_pos.x, actor->last_world_pos.z);
        // Each open side extends the area by a whole block, so that edge no longer stops the
        // actor: 4 is towards -x, 2 towards +x, 8 towards -z, 16 towards +z. With 4 and 2 both
        // set, the width is 1920.
        if (sides & 4) x0 -= 640.0f, w += 640.0f;
        if (sides & 2) w += 640.0f;
        if (sides & 8) z0 -= 640.0f, d += 640.0f;
        if (sides & 16) d += 640.0f;
    }
    return mCoBG_ScopeWallCheck(actor, x0, z0, w, d, range, ground_dist);
}

// Treats all four sides as closed, keeping the actor in the block of its last position.
xyz_t mCoBG_UniqueWallCheck(Actor* actor, f32 range, f32 ground_dist) {
    return mCoBG_UniqueWallCheckOpen(actor, 0, range, ground_dist);
}

// Applies to actor 135 alone, and only in the listed scenes. The floor is a square starting at 40,
// 40, so size 320 ends at 360. The returned correction can be dropped because the x and z push is
// already in the actor's position.
void mCoBG_RoomScopeCheck(Actor* actor, f32 range, f32 ground_dist) {
    if (actor->id != 135) return;
    f32 size;
    switch (common_data.save.save.scene_no) {
    case 22: case 40: case 42: case 43: case 44: case 45: case 47: size = 320.0f; break;
    case 21: case 41: size = 240.0f; break;
    case 20: size = 160.0f; break;
    default: return;
    }
    mCoBG_ScopeWallCheck(actor, 40.0f, 40.0f, size, size, range, ground_dist);
}
