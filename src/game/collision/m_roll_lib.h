// Movement operations actor kinds call from their move functions: velocity
// and heading conversions, slopes, a rolling ball at cliff edges and in
// holes, hit-wall angles, placement back on a free unit, and the snowman's
// touch, break, head swing and talk.
#pragma once
#include "pc_types.h"
#include "services/m_lib_types.h"

struct Actor;
struct Game_play;

void mRlib_spdXZ_to_spdF_Angle(const xyz_t* velocity, f32* speed, s16* angle);
void mRlib_spdF_Angle_to_spdXZ(xyz_t* velocity, const f32* speed, const s16* angle);
s32 mRlib_position_move_for_sloop(Actor* actor, const s_xyz* ground_angle);
s32 mRlib_Get_norm_Clif(Actor* actor, xyz_t* vector);
void mRlib_Roll_Matrix_to_s_xyz(Actor* actor, s_xyz* rotation, s16 roll);
u16 mRlib_Get_HitWallAngleY(Actor* actor);
void mRlib_Station_step_modify_to_wall(Actor* actor);
s32 mRlib_Set_Position_Check(Actor* actor);
s32 mRlib_HeightGapCheck_And_ReversePos(Actor* actor);
s32 mRlib_Hole_check(Actor* actor);
s32 mRlib_Get_ground_norm_inHole(Actor* actor, xyz_t* normal, f32* distance, s16* heading, s16* tilt, f32 factor);
s32 mRlib_PSnowmanTouchCheck(const xyz_t* offset);
s32 mRlib_PSnowmanBreakCheck(Actor* snowman, Game_play* play, f32* swing);
void mRlib_PSnowmanBreakNeckSwing(s16* swing_angle, f32 swing, f32 scale);
s32 mRlib_PSnowman_NormalTalk(Actor* snowman, Game_play* play, f32* swing, void (*talk)(Actor*));
s32 mRlib_snowman_ball_unit_check_from_pos(Game_play* play, const xyz_t* pos);
