// Item numbers: their kinds, the model table number, the unknown test,
// furniture and fish indexes, cloth types, the held-item kind; the ground
// objects' conversions (trees, stumps, stones, dug items); item names.
#pragma once
#include "pc_types.h"

typedef u16 Item_no;

s32 mNT_get_itemTableNo(Item_no item);
s32 mNT_check_unknown(Item_no item);
Item_no mNT_FishIdx2FishItemNo(s32 fish);
s32 mNT_ftr_item_no_to_ftr_idx(Item_no item);
Item_no mNT_ftr_idx_to_ftr_item_no(s32 index, s32 facing);
s32 mNT_get_cloth_type(Item_no item, s32 design);
s32 mNT_get_org_umb_type(Item_no item);
s32 mPlib_Get_ItemNoToItemKind(Item_no item);
s32 mPlib_Get_ItemKindTOBalloonShapeType(s32 kind);
s32 mPlib_Get_itemNOTOBalloonShapeType(Item_no item);
s32 mNT_ItIsStump(Item_no item);
s32 mNT_ItIsStoneCoin10(Item_no item);
s32 mNT_ItIsRstStone(Item_no item);
s32 mNT_ItIsReserveDummy(Item_no item);

// The count of items of each kind-2 category.
extern const u16 item1_kinds[16];

s32 FGTreeType_check(Item_no item);
Item_no bg_item_fg_sub(Item_no tree, s32 keep);
Item_no bg_item_fg_sub_tree_grow(Item_no tree, s32 count, s32 limit);
Item_no bg_item_fg_sub_dig2take_conv(Item_no item);
const u8* obj_hight_table_item0_nogrow(Item_no item);

void mIN_dma_itemName(u8* dst, const u8* src);
void mIN_copy_name_str(u8* buffer, Item_no item);
void mIN_copy_cloth_name_str(u8* buffer, Item_no item, s32 design);
s32 mIN_get_item_article(...);

// Of the neighbours: the attribute byte and name of a design (the current
// player's or the town's), the room code's item of a furniture number and
// the furniture manager's profile check.
const u8* mNT_design_record(s32 town, s32 slot);
// Live music: the version v's item when the current player may receive it
// now (0 otherwise), and marking it received.
Item_no mNT_get_new_music_live_version(s32 v);
void mNT_present_new_music_live_version(s32 v);
Item_no mRmTp_FtrItemNo2Item1ItemNo(Item_no item, s32 flag);
s32 aMR_check_valid_furniture(Item_no item);
s32 mPr_GetMoneyPower(void);

// The name tables of the game's data, 10 bytes a name.
extern u8 ftrName_table[1024][10];
extern u8 ftrName2_table[280][10];
extern u8 itemName_tool[104][10];
extern u8 itemName_etc[49][10];
