// Small services many actions share: the orders a demo leaves for the
// player, the placement an event forces for one frame, pinning the shadow,
// and converting between the four wall directions, the block directions and
// angles.
#include "m_player.h"
#include "m_player_lib.h"

#include "camera_events/m_demo.h"
#include "collision/m_actor_shadow.h"

// ---- demo orders (row 0 of the demo's order table) --------------------------------------
s32 Player_actor_RecieveDemoOrder_EffectOrder(void) {
    // Reading consumes the order: the slot is cleared at once, so a second call returns 0 until
    // the demo writes a new one.
    const u16 order = mDemo_Get_OrderValue(0, 0);
    mDemo_Set_OrderValue(0, 0, 0);
    return order;
}
// Unlike the effect order, this one stays in its slot after being read and lasts until something
// overwrites it.
s32 Player_actor_Get_DemoOrder(void) { return mDemo_Get_OrderValue(0, 1); }
void Player_actor_Set_DemoOrder(u16 order) { mDemo_Set_OrderValue(0, 1, order); }
// Each coordinate travels as a 16-bit value, and the cast to signed restores negatives: 65436
// becomes -100. Only whole units from -32768 to 32767 can be carried.
void Player_actor_Get_DemoPosition(xyz_t* out) {
    out->x = static_cast<f32>(static_cast<s16>(mDemo_Get_OrderValue(0, 2)));
    out->y = static_cast<f32>(static_cast<s16>(mDemo_Get_OrderValue(0, 3)));
    out->z = static_cast<f32>(static_cast<s16>(mDemo_Get_OrderValue(0, 4)));
}
s16 Player_actor_Get_DemoChangeAngleY(void) { return static_cast<s16>(mDemo_Get_OrderValue(0, 5)); }
// The angle is stored as unsigned and cast back when read, so -16384 is kept as 49152 and returns
// as -16384.
void Player_actor_Set_DemoChangeAngleY(s16 angle) { mDemo_Set_OrderValue(0, 5, static_cast<u16>(angle)); }
s16 Player_actor_Get_DemoAngleY(void) { return static_cast<s16>(mDemo_Get_OrderValue(0, 6)); }
// The order holds hundredths: 250 means a speed of 2.5.
f32 Player_actor_Get_DemoMoveSpeedF(void) { return static_cast<f32>(mDemo_Get_OrderValue(0, 7)) * 0.01f; }

// ---- forced placement ---------------------------------------------------------------------
// Flag bits: 2, 4, 8 the position's x, y, z; 16, 32, 64 the angle's x, y, z.
void Player_actor_Set_force_position_angle(Player_actor* player, const xyz_t* pos, const s_xyz* angle, u8 flags) {
    if (flags == 0) return;
    if (pos != nullptr) {
        if (flags & 2) player->force_pos[0] = pos->x;
        if (flags & 4) player->force_pos[1] = pos->y;
        if (flags & 8) player->force_pos[2] = pos->z;
    }
    if (angle != nullptr) {
        if (flags & 16) player->force_angle[0] = angle->x;
        if (flags & 32) player->force_angle[1] = angle->y;
        if (flags & 64) player->force_angle[2] = angle->z;
    }
    // Flags add up until the placement is applied, so separate callers can each force a part: 2
    // and then 32 leaves 34, which is x and the y angle. For the same component the later value
    // wins.
    player->force_flags |= flags;
}

// Only flagged components are written, so the caller's other values stay as they were and the
// returned flags tell which ones count. Reading does not clear the placement.
u8 Player_actor_Get_force_position_angle(Player_actor* player, xyz_t* pos, s_xyz* angle) {
    const u8 flags = player->force_flags;
    if (flags == 0) return 0;
    if (pos != nullptr) {
        if (flags & 2) pos->x = player->force_pos[0];
        if (flags & 4) pos->y = player->force_pos[1];
        if (flags & 8) pos->z = player->force_pos[2];
    }
    if (angle != nullptr) {
        if (flags & 16) angle->x = player->force_angle[0];
        if (flags & 32) angle->y = player->force_angle[1];
        if (flags & 64) angle->z = player->force_angle[2];
    }
    return flags;
}

void Player_actor_Reset_force_position_angle(Player_actor* player) { player->force_flags = 0; }

// An event's placement overrides what the movement did, for this one frame.
void Player_actor_Reinput_force_position_angle(Player_actor* player, Game_play*) {
    Actor* actor = &player->actor;
    const u8 flags = player->force_flags;
    if (flags & 2) actor->world.position.x = player->force_pos[0];
    if (flags & 4) actor->world.position.y = player->force_pos[1];
    if (flags & 8) actor->world.position.z = player->force_pos[2];
    // The movement angle and the drawn rotation are set together, so the model does not turn away
    // from the actor's heading.
    if (flags & 16) actor->world.angle.x = actor->shape_info.rot.x = player->force_angle[0];
    if (flags & 32) actor->world.angle.y = actor->shape_info.rot.y = player->force_angle[1];
    if (flags & 64) actor->world.angle.z = actor->shape_info.rot.z = player->force_angle[2];
    // Clearing the flags here is what limits a placement to one use; an event that wants to hold
    // the player must set it again each frame.
    Player_actor_Reset_force_position_angle(player);
}

// ---- shadow -------------------------------------------------------------------------------
void Player_actor_Set_force_shadow_position(Player_actor* player, const xyz_t* pos) {
    // The point is copied into the player first and the shadow gets the address of that copy, so
    // callers may pass a local variable, as the animation variant below does.
    player->shadow_pos = *pos;
    mActorShadow_SetForceShadowPos(&player->actor, &player->shadow_pos);
}
void Player_actor_Set_force_shadow_position_fromWorldPosition(Player_actor* player) {
    Player_actor_Set_force_shadow_position(player, &player->actor.world.position);
}
void Player_actor_Set_force_shadow_position_fromAnimePosition(Player_actor* player) {
    Actor* actor = &player->actor;
    xyz_t pos;
    // Works out the world point from the animated skeleton together with the actor's position,
    // facing and scale; the actor itself is not moved.
    cKF_SkeletonInfo_R_AnimationMove_CulcTransToWorld(&pos, &actor->world.position, actor->shape_info.rot.y,
                                                      &actor->scale, &player->body_skeleton, 3, 0.0f, 0.0f, 0.0f);
    Player_actor_Set_force_shadow_position(player, &pos);
}

// ---- directions ---------------------------------------------------------------------------
namespace {
// Angles are signed 16-bit with 65536 to a full turn, so -32768 is a half turn and 16384 a
// quarter. This table is indexed from 0, the next one by direction minus 1.
constexpr s16 kWallAngle[4] = {-32768, -16384, 0, 16384};
constexpr s16 kDirectionAngle[4] = {16384, -16384, -32768, 0};  // east, west, north, south
}  // namespace

// An index out of range gives 0, the same angle as index 2.
s16 Player_actor_Get_Angle_fromIndex(s32 index) { return index >= 0 && index < 4 ? kWallAngle[index] : 0; }
// Only an exact match counts: -16384 gives 1, but -16383 gives 0. Since 0 is also the index of
// -32768, the result cannot tell a miss from that wall, so pass one of the four angles.
s32 Player_actor_Get_Index_fromAngle(s16 angle) {
    for (s32 i = 0; i < 4; i++) {
        if (kWallAngle[i] == angle) return i;
    }
    return 0;
}
s16 Player_actor_Get_Angle_fromDirection(s32 direction) {
    // Any direction outside 1 to 4 gives angle 0, which is also the answer for south.
    return direction >= 1 && direction <= 4 ? kDirectionAngle[direction - 1] : 0;
}
// Here a miss is recognisable, because 0 is not one of the four directions.
s32 Player_actor_Get_Direction_fromAngle(s16 angle) {
    for (s32 d = 1; d <= 4; d++) {
        if (kDirectionAngle[d - 1] == angle) return d;
    }
    return 0;
}

u8 Player_actor_Get_status_for_bee(Player_actor* player) { return player->bee_status; }
void Player_actor_Set_status_for_bee(Player_actor* player, u8 status) { player->bee_status = status; }
