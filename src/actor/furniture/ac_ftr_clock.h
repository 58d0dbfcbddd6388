// The clock furniture's joint callbacks and kinds, for the kinds' draws and
// for whoever checks the hands.
#pragma once
#include "actor/furniture/ac_my_room.h"
#include "graphics/c_keyframe.h"

#define aMR_CLOCK_KIND_NUM 18

// The kind number (0..17) of a clock's furniture index, -1 for no clock.
s32 aMR_ClockKindIndex(u16 name);
int aMR_ClockDwBefore(Game* game, cKF_SkeletonInfo_R* info, int joint, Gfx** model, u8* flags, void* arg,
                      s_xyz* rotation, xyz_t* translation);
void aMR_ClockDwAfter(Game* game, cKF_SkeletonInfo_R* info, int joint, Gfx** model, u8* flags, void* arg,
                      s_xyz* rotation, xyz_t* translation);
void aMR_ClockCt(Ftr_record* piece, u8* bank);
void aMR_ClockMv(Ftr_record* piece, My_Room_actor* room, Game_play* play, u8* bank);
void aMR_ClockDw(Ftr_record* piece, My_Room_actor* room, Game_play* play, u8* bank);
extern const u8 pappo_count_table[24];
