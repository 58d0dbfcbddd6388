// Quest items in the pockets: which quest belongs to a slot, its limit and
// villagers, and the quest records following items moved in the inventory.
#pragma once
#include "pc_types.h"
#include "m_quest.h"

struct Animal_info;

// The quest record held with the item in the inventory hand.
struct mQst_grab_c {
    u32 item;   // Item_no of the held item; 0xFFFFFFFF none
    s32 index;  // delivery slot or errand index it came from; -1 none
    s32 kind;   // 0 a delivery's item, 1 an errand's, 3 none
    Quest_delivery delivery;
};

s32 mQst_GetDeliveryIdxbyItemIdx(s32 slot);
s32 mQst_GetErrandIdxbyItemIdx(s32 slot);
s32 mQst_ClearQuestbyPossessionIdx(s32 slot);
s32 mQst_CheckLimitbyPossessionIdx(s32 slot);
s32 mQst_CheckNpcExistbyItemIdx(s32 slot, s32 which);
s32 mQst_GetToFromName(u8* name_a, u8* name_b, s32 slot);
void mQst_ClearGrabItemInfo(void);
void mQst_ClearGrabItemInfo_common(mQst_grab_c* grab);
void mQst_SetDeliveryFreePos(const Quest_delivery* held, Quest_delivery* records, s32 count);
void mQst_CheckGrabItem(u16 item, s32 slot);
void mQst_CheckPutItem(u16 item, s32 slot);
void mQst_PutItem_menu_end(void);
const mQst_grab_c* mQst_GetGrabItemInfo(void);
s32 mQst_GetFlowerSeedNum(s32 block_x, s32 block_z);
s32 mQst_GetFlowerNum(s32 block_x, s32 block_z);
s32 mQst_GetGrassNum(s32 block_x, s32 block_z);
s32 mQst_GetNullNoNum(s32 block_x, s32 block_z);
s32 mQst_GetRandom(s32 n);
s32 mQst_GetPlayerBlockNum(s32* block_x, s32* block_z);
void mQst_SetItemNameStr(u16 item, s32 n);
void mQst_SetItemNameFreeStr(u16 item, s32 n);
void mQst_GetGoods_common(u16* item, const Animal_info* villager, s32 goods_kind, const u16* exclude,
                          s32 exclude_count, s32 selector);
