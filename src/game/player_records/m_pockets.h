// The player's 15 pocket slots and the catalogue bits of what the player
// has held.
#pragma once
#include "pc_types.h"

struct Private_info;
struct Game;

s32 mPr_GetPossessionItemIdx(const Private_info* priv, u16 item);
s32 mPr_GetPossessionItemIdxWithCond(const Private_info* priv, u16 item, u32 cond);
s32 mPr_GetPossessionItemIdxFGTypeWithCond_cancel(const Private_info* priv, u16 kind, u32 cond, u16 excluded);
s32 mPr_GetPossessionItemIdxItem1Category(const Private_info* priv, u8 category);
s32 mPr_GetPossessionItemIdxItem1CategoryWithCond_cancel(const Private_info* priv, u8 category, u32 cond, u16 excluded);
s32 mPr_GetPossessionItemIdxKindWithCond(const Private_info* priv, u16 lo, u16 hi, u32 cond);
s32 mPr_GetPossessionItemSum(const Private_info* priv, u16 item);
s32 mPr_GetPossessionItemSumWithCond(const Private_info* priv, u16 item, u32 cond);
s32 mPr_GetPossessionItemSumFGTypeWithCond_cancel(const Private_info* priv, u16 kind, u32 cond, u16 excluded);
s32 mPr_GetPossessionItemSumItemCategoryWithCond_cancel(const Private_info* priv, u8 category, u32 cond, u16 excluded);
s32 mPr_GetPossessionItemSumItemCategoryWithCond(const Private_info* priv, u8 category, u32 cond);
s32 mPr_GetPossessionItemSumKindWithCond(const Private_info* priv, u16 lo, u16 hi, u32 cond);
void mPr_SetPossessionItem(Private_info* priv, s32 slot, u16 item, u32 cond);
s32 mPr_SetFreePossessionItem(Private_info* priv, u16 item, u32 cond);
void mPr_SetItemCollectBit(u16 item);
u16 mPr_DummyPresentToTruePresent(void);

// Of the shop: random goods of a kind from the list of a selector; out is
// left 0 where nothing is found.
void mSP_SelectRandomItem_New(Game* game, u16* out, s32 count, const u16* exclude, s32 exclude_count, s32 kind,
                              s32 selector, s32 collect);
