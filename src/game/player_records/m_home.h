// The house records: owners, sizes and orders, rooms with their default
// furniture, the house arrangement of player numbers, and the kept state of
// a house whose owner left by train.
#pragma once
#include "pc_types.h"

struct Home_info;
struct Player_room;

// One island cottage as its record holds it (2,264 bytes).
struct mHm_cottage_c;

s32 mHS_get_arrange_idx(s32 player_no);
void mHS_house_init(void);
s32 mHS_get_pl_no(s32 house);
s32 mHS_get_pl_no_detail(s32 house);
s32 mHS_set_use(s32 player_no, s32 house);
void mHm_ClearHomeInfo(s32 house);
// After a title demo: the two bytes the clear sets to the house's index set
// again, its mailbox emptied.
void mHm_ResetHomeForTitle(s32 house);
void mHm_ClearAllHomeInfo(void);
void mHm_SetNowHome(void);
void mHm_SetDefaultPlayerRoomData(s32 house);
void mHm_InitHomeInfo(Home_info* home, s32 player_no);
void mHm_ChangeWallDoorFG(u16* layer, s32 template_idx, s32 set);
void mHm_EraseWallDoor(u16* layer, s32 template_idx);
void mHm_SetWallDoor(u16* layer, s32 template_idx);
void mHm_RehouseWallDoor(Home_info* home, s32 size);
void mHm_CheckRehouseOrder(void);
s32 mHm_KeepHouseSize(s32 player_no);
s32 mHm_CheckKeepHouseSize(s32 player_no);
s32 mHm_SetBasement(s32 house);
void mHm_InitCottage(void* cottage);
void mHm_SetDefaultCottageData(void* cottage);
