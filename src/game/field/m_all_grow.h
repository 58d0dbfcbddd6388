// The town's daily renewal: at the first town start after 6:00 everything the
// passed days would have done is applied at once (growth, turnips, snowmen,
// shining spots, money and reset rocks, fossils, Wobblets, weeds, the dump,
// carp, the special flower), plus the first renewal of a new town and the
// renewal after the clock was set back. Also the tree changes of a new town
// and of every field start, and the cancel grid that keeps buried things
// away from trees and buildings.
#pragma once
#include "field/m_all_grow_types.h"
#include "m_field_info.h"
#include "services/lb_rtc.h"

// ---- the driver and the calendar ----
void mAGrw_RenewalFgItem(lbRTC_time* now);
void mAGrw_RenewalFgItem_ovl(lbRTC_time* now, s32* order);
s32 mAGrw_get_pastDays(const lbRTC_time* now, const lbRTC_time* next);
s32 mAGrw_CheckSpoilKabuTime(const lbRTC_time* next, const lbRTC_time* now);
s32 mAGrw_CheckFlowerTime(const lbRTC_time* now);
// next = the last renewal time's next 6:00 (weekday advanced here).
void mAGrw_GetNextRenewal(lbRTC_time* next, const lbRTC_time* last);
s32 mAGrw_CheckKabuPeddler(void);
void mAGrw_OrderSetHaniwa(void);
void mAGrw_CheckMonumentOrder(void);
void mAGrw_ClearGrowInfo(mAGrw_grow_info* info);
s32 mAGrw_IsClearTime(const lbRTC_time* t);

// ---- the growth passes ----
void mAGrw_GrowFieldFgItem(const lbRTC_time* now, const lbRTC_time* next, s32 snow, s32 spoil, u8* fossil_columns,
                           s32* fossils, s32 mode);
void mAGrw_GrowBlockFgItem(Item_no* grid, const u32* cols, u16* buried_rows, mAGrw_grow_info* info, s32 list);
void mAGr_GrowIslandFgItem(const lbRTC_time* now, const lbRTC_time* next, s32 snow, s32 spoil, s32 mode);
void mAGr_GrowIslandFgItem_house_idx(const lbRTC_time* now, const lbRTC_time* next, s32 house, s32 snow, s32 spoil,
                                     s32 mode);
void mAGrw_LimitTreeLineIsland(mFM_fg_block* grids);
void mAGrw_SetAroundBlockInfo(mAGrw_grow_info* info, s32 column, s32 row);
void mAGrw_ClearAroundBlockInfo(mAGrw_grow_info* info);

// ---- tree growth and kinds ----
s32 mAGrw_GrowPlant(Item_no* unit, mAGrw_grow_info* info);
s32 mAGrw_GrowPlant_First(Item_no* unit, mAGrw_grow_info* info);
s32 aAGrw_GrowFlower(Item_no* unit);
s32 mAGrw_GrowTree(Item_no* unit, mAGrw_grow_info* info, s32 ux, s32 uz, s32 plant, s32 past, s32 layer, s32 bottom);
s32 mAGrw_CheckNearTree(Item_no* unit, mAGrw_grow_info* info, s32 ux, s32 uz);
s32 mAGrw_GetTreeGrowCond(s32 ux, s32 uz);
Item_no* mAGrw_GetUpUt(Item_no* unit, Item_no* near, s32 ux, s32 uz);
Item_no* mAGrw_GetDownUt(Item_no* unit, Item_no* near, s32 ux, s32 uz);
Item_no* mAGrw_GetLeftUt(Item_no* unit, Item_no* near, s32 ux, s32 uz);
Item_no* mAGrw_GetRightUt(Item_no* unit, Item_no* near, s32 ux, s32 uz);
s32 mAGrw_CheckTree(Item_no item);  // any family item from stage 0 to grown
s32 mAGrw_CheckSpecialTree(Item_no item);
s32 mAGrw_CheckStump(Item_no item);
s32 mAGrw_CheckTree000(Item_no item);
s32 mAGrw_CheckTree001(Item_no item);
s32 mAGrw_CheckTree002(Item_no item);
s32 mAGrw_CheckTree003(Item_no item);
s32 mAGrw_CheckTree004(Item_no item);
s32 mAGrw_CheckPalmTree(Item_no item, s32 layer, s32 bottom);
s32 mAGrw_CheckCedarTree(Item_no item, s32 layer, s32 bottom);
// A tree's dead form; anything else unchanged.
Item_no mAGrw_KillTree(Item_no item);
s32 mAGrw_KillTree(Item_no* unit);
void mAGrw_KillTree_com(Item_no* unit);
void mAGrw_SetTree0Info(u16* marks, const Item_no* grid);
void mAGrw_ResetTree0Info(u16* marks, u8* plain, u8* other, const Item_no* grid);
void mAGrw_KillTree0(Item_no* grid, u16* marks, s32* plain, s32* other);
void mAGrw_ThinTree(Item_no* grid, u16* marks, s32 plain, s32 other, s32 limit);

// ---- fruit trees, cedars, Christmas trees, special trees ----
void mAGrw_ChangeTree2FruitTree(void);
void mAGrw_ChangeTree2Cedar(void);
void mAGrw_ChangeCedar2Tree(void);
void mAGrw_SetXmasTree(void);
s32 mAGrw_CheckPutXmasTree(const lbRTC_time* t);
void mAGrw_SetXmasTreeBlock(Item_no* grid);
void mAGrw_ClearXmasTreeBlock(Item_no* grid);
s32 mAGrw_RecordHoneycombTree(Item_no* unit, mAGrw_grow_info* info);
s32 mAGrw_RecordFtrTree(Item_no* unit, mAGrw_grow_info* info);
s32 mAGrw_CountMoneyTree(Item_no* unit, mAGrw_grow_info* info);
void mAGrw_SetHoneycombTree(u8 columns);
void mAGrw_SetFtrTree(u8 columns);
void mAGrw_SetMoneyTree(s32 count);
void mAGrw_ChangeItemBlock(Item_no* grid, Item_no new_item, Item_no old_item, s32 count);
void mAGrw_ChangeTree2OtherBlock(Item_no* grid, Item_no new_item, Item_no old_item, s32 limit);
s32 mAGrw_CheckChangeTree(Item_no item);
s32 mAGrw_CheckMoneyTree(Item_no item);
s32 mAGrw_GetChangeAbleTreeNum2(const Item_no* grid);
Item_no mAGrw_TownFruitTree(void);

// ---- the cancel grid and hidden units ----
void mAGrw_SetCancelUtInfo(mAGrw_cancel_grid grid);
void mAGrw_SetblockCancelUtInfo(mAGrw_cancel_grid grid, const Item_no* items, s32 x0, s32 z0);
void mAGrw_CancelOn(mAGrw_cancel_grid grid, s32 x, s32 z);
void mAGrw_SetHideUtInfo(u16* rows, const Item_no* items);
s32 mAGrw_CancelCheckIndex(Item_no item, s32 hide);

// ---- money rocks, reset rocks, shining spots ----
mAGrw_SSInfo* mAGrw_GetSSInfo(void);
void mAGrw_ClearSSPosInfo_com(mAGrw_SSPosInfo* pos);
s32 mAGrw_CheckFreeSSPosInfo_com(const mAGrw_SSPosInfo* pos);
s32 mAGrw_CheckSSPosValid(const mAGrw_SSPosInfo* pos);
Item_no mAGrw_RstStone2Stone(Item_no item);
void mAGrw_SetShineGround_player(mAGrw_SSInfo* info, s32 slot);
void mAGrw_SetMoneyStone_player(mAGrw_SSInfo* info, s32 slot);
void mAGrw_SetMoneyStone(mAGrw_SSInfo* info, mFM_fg_block* grids);
void mAGrw_SetShineGround(mAGrw_SSInfo* info, u8* flat_blocks, u8* flat, u8* free_blocks, u8* free_count,
                          mAGrw_cancel_grid cancel);
void mAGrw_GetDepositAbleFlatNum(u8* free_count, u8* flat_count, const Item_no* grid, const u32* cols,
                                 const u16* cancel_rows);
s32 mAGrw_ClearShineGround(Item_no* unit, mAGrw_grow_info* info);
s32 mAGrw_CheckMoneyStone(Item_no* unit, mAGrw_grow_info* info);
void mAGrw_ClearMoneyStoneShineGround(void);
void mAGrw_ClearAllShine_Stone(void);
void mAGrw_RestoreStoneShine(s32 slot);
void mAGrw_SetResetStone(mAGrw_SSInfo* info);
s32 mAGrw_CheckResetStoneTime(const mAGrw_SSInfo* info);

// ---- fossils, Wobblets, weeds, the special flower ----
void mAGrw_SetDigItem(mAGrw_SSInfo* info, s32* order, mAGrw_cancel_grid cancel);
void mAGrw_SetHaniwa(u8* free_blocks, u8* free_count, mAGrw_cancel_grid cancel);
s32 mAGrw_RecordDepositFossil(Item_no* unit, mAGrw_grow_info* info);
void mAGrw_RepairErrorDeposit(void);
void mAGrw_SetGrass(const lbRTC_time* now, const lbRTC_time* next, mAGrw_cancel_grid cancel);
void mAGrw_ClearGrass(void);
void mAGrw_MakeGrassTable(Item_no* table);
s32 mAGrw_GetGrassMax(const lbRTC_time* now, const lbRTC_time* next);
void mAGrw_SetSpecialFlower(mAGrw_cancel_grid cancel);

// ---- the dump, turnips, snowmen ----
void mAGrw_SearchDump(mAGrw_dump_info* dump);
s32 mAGrw_CheckClearDumpDay(const lbRTC_time* next, const lbRTC_time* now);
void mAGrw_ClearDump(mAGrw_dump_info* dump, const lbRTC_time* next, const lbRTC_time* now);
void mAGrw_SetItemDump(mAGrw_dump_info* dump);
Item_no mAGrw_GetSetItemDump(void);
s32 mAGrw_SpoilKabu(Item_no* unit, mAGrw_grow_info* info);
s32 mAGrw_ClearSpoiledKabu(Item_no* unit, mAGrw_grow_info* info);
void mAGrw_SpoilPossession(Item_no* items, s32 count);
void mAGrw_SpoilAllPossession(s32 spoil);
void mAGrw_ZuruSpoilKabu(const lbRTC_time* now);
s32 mAGrw_MeltSnowman(Item_no* unit, mAGrw_grow_info* info);
void mAGrw_AllMeltSnowman(void);

// ---- debug ----
void mAGrw_SetDebugData(void);
void mAGrw_PrintFossilHaniwa_debug(gfxprint* printer);

// Of the museum and snowman records.
void mMsm_DepositFossil(u8 fossil_columns, s32 fossils, mAGrw_cancel_grid cancel, s32 mode);
s32 mMsm_RecordDepositFossil(u8* columns, s32 block_x, Item_no item);
void mMsm_DepositItemBlock_cancel(Item_no* grid, Item_no item, const u32* cols, u16* buried_rows,
                                  const u16* cancel_rows, s32 count);
s32 mSN_MeltSnowman(Item_no* unit, s32 days);
s32 mSN_ClearSnowman(Item_no* unit);
void mSP_RandomHaniwaSelect(Item_no* out, s32 count);
void mPB_force_set_keep_item(void);
