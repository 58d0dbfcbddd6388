// The island villager: which villagers live on islands, the room templates
// of their cottages, the 16 furniture slots of a cottage room and who gave
// each piece, the cottage built on a later day than it was promised, and the
// work record of one island visit with its present and trade picks.
//
// The island villager keeps a villager record inside the island record of
// its house. Two of a town villager's fields mean something else there:
// bytes 1488-1495 (the previous town's name and id) hold the four normal
// furniture items of slot groups 0-3, and in each memory record the u16 at
// memory byte 28 holds the slot bits of the pieces that player gave (bytes
// 24-29 are zero in an island memory). Both are stored in the save image's
// byte order, little-endian.
#pragma once
#include "pc_types.h"
#include "m_npc_record.h"

struct mFM_fg_data_c;

enum { mNpc_ISLAND_ROOM_NUM = 18, mNpc_ISLAND_SLOT_NUM = 16, mNpc_ISLAND_GROUP_NUM = 4 };
// Template cells 0xFEA8-0xFEB7 stand for normal furniture: group (v - first) / 4,
// direction (v - first) % 4.
enum { mNpc_ISLAND_PLACEHOLDER_FIRST = 0xFEA8, mNpc_ISLAND_PLACEHOLDER_LAST = 0xFEB7 };

struct mNpc_island_room {
    u16 cells[256];
    s32 wall;
    s32 floor;
    u16 npc_id;
    u16 best_fg_id;
};

// The island villager's normal furniture of a group and the slot bits of a
// memory record, read and written where the record keeps them.
u16 mNpc_GetIslandNormalFtrItem(const Animal_info* island_villager, s32 group);
void mNpc_SetIslandNormalFtrItem(Animal_info* island_villager, s32 group, u16 item);
u16 mNpc_GetIslandMemorySlotBits(const Animal_memory* m);
void mNpc_SetIslandMemorySlotBits(Animal_memory* m, u16 bits);

void mNpc_ClearIslandNpcRoomData(void);
void mNpc_IslandNpcRoomDataSet(mFM_fg_data_c** rooms, s32 first);
mNpc_island_room* mNpc_GetIslandRoomInfoP(u16 npc_id);
u16* mNpc_GetIslandRoomP(u16 npc_id);
void mNpc_GetIslandWallFloorIdx(s32* wall, s32* floor, u16 npc_id);
s32 mNpc_CheckIslandNpcRoomFtrIdx(s32 slot);
s32 mNpc_GetIslandRoomFtrNum(void);
u16 mNpc_getNormalFtr(u16 cell, const Animal_info* island_villager);
void mNpc_ChangeIslandRoom(u16 cells[256]);
s32 mNpc_CheckFtrIsIslandBestFtr(u16 item);
s32 mNpc_CheckFtrIsIslandNormalFtr(u16 item);
s32 mNpc_GetIslandFtrIdx(u16 item);
s32 mNpc_SetIslandFtr(const Personal_id* player, u16 item);
s32 mNpc_EraseIslandFtr(u16 item);
s32 mNpc_CheckIslandAnimalTableNo(u16 npc_id);
s32 mNpc_CheckIslandAnimalID(const Animal_personal_id* id);
s32 mNpc_CheckIslandAnimal(const void* id);
void mNpc_BuildIslandAnimalHome(void);
s32 mNpc_EraseIslandAnimal(s32 house);

// ---- one visit: the room as the villager has it during the visit, its
// present, the island furniture and the two talk states ----
struct mNpc_island_ftr_work {
    u16 slot_bits;
    u16 normal[mNpc_ISLAND_GROUP_NUM];
    u16 received[mNpc_ISLAND_SLOT_NUM];
};
struct mNpc_island_present {
    Personal_id giver;
    u16 item;
};
const mNpc_island_ftr_work* mNpc_GetIslandFtrWork(void);

void mNpc_SetIslandRoomFtr(const Animal_info* island_villager);
void mNpc_ClearIslandItemList(u16* list, s32 n);
s32 mNpc_GetFreeIslandItemListIdx(const u16* list, s32 n);
s32 mNpc_SetIslandItemList(u16* list, s32 n, u16 item);
void mNpc_SetIslandGetFtr(u16 item);
void mNpc_SetIslandGetFtrtoRoom(void);
s32 mNpc_CheckIslandNpcRoomFtrItemNo_keep(u16 item);
s32 mNpc_EraseIslandFtr_keep(u16 item);
void mNpc_ClearIslandPresentFtrInfo_common(mNpc_island_present* present);
void mNpc_ClearIslandPresentFtrInfo(void);
void mNpc_SetIslandPresentFtr(void);
void mNpc_RestoreIslandPresentFtr(void);
s32 mNpc_CheckIslandPresentFtrIs(void);
u16 mNpc_GetIslandPresentFtr(void);
Personal_id* mNpc_GetIslandPresentFtrPersonalID(void);
u16 mNpc_GetRandomBestFtr(void);
Animal_memory* mNpc_GetOtherBestFtr(const Personal_id* player, u16* item_out, u16 exclude);
u16 mNpc_GetPlayerBestFtr(const Personal_id* player, u16 exclude);
u16 mNpc_GetPlayerFtr(const Personal_id* player);
void mNpc_SetIslandFurniture(void);
u16 mNpc_GetIslandFurniture(void);
void mNpc_ClearIslandFurniture(void);
void mNpc_SetIslandGetLetter(s32 value);
s32 mNpc_GetIslandGetLetter(void);
void mNpc_SetIslandCheckFtrMsg(s32 value);
s32 mNpc_GetIslandCheckFtrMsg(void);

// Of the added villagers: whether an added villager's data marks it for the
// island, and the room layout id, wall and floor its data names; 0 when the
// id has no decoded data.
s32 mAN_GetIslandRoomData(u16 npc_id, u8* island, u16* room_layout, u8* wall, u8* floor);
