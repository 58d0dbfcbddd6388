// Item-number conversions: the pocket and room forms of things that can
// stand in a room, catalogue indexes, and the earlier edition's numbering.
#pragma once
#include "pc_types.h"

struct Private_info;

u16 mRmTp_Item1ItemNo2FtrItemNo_AtPlayerRoom(u16 item, s32 mode);
u16 mRC_wall_idx_to_item_no(s32 idx);
s32 mRC_item_no_to_wall_idx(u16 item);
u16 mRC_carpet_idx_to_item_no(s32 idx);
s32 mRC_item_no_to_carpet_idx(u16 item);
u16 mRC_paper_idx_to_item_no(s32 idx);
s32 mRC_item_no_to_paper_idx(u16 item);
u16 mRC_music_idx_to_item_no(s32 idx);
s32 mRC_item_no_to_music_idx(u16 item);
u16 mRC_ftr_idx_to_item_no(s32 idx);
s32 mRC_item_no_to_ftr_idx(u16 item);
u16 mRC_itemP_to_itemPP(u16 item);
u16 mRC_ftrP_to_ftrPP(u16 item);
// The earlier edition's furniture numbers and this edition's (0 gone), the
// first match counting.
enum { mRC_FTR_REMOVE_NUM = 382 };
extern u16 mRC_ftr_remove_data[mRC_FTR_REMOVE_NUM][2];
u16 mRC_ItemP_to_ItemPP(u16 item);
typedef u16 (*mRC_idx_to_item_f)(s32);
typedef s32 (*mRC_item_to_idx_f)(u16);
void mRC_remove_cb(u8* dst_bits, const u8* src_bits, s32 count, mRC_idx_to_item_f to_item, mRC_item_to_idx_f to_idx);
void mRC_remove_collect_data_P_to_PP(Private_info* priv, const u8* old_record);

// Catalogue bits of a player record; the music bits span 24 bytes.
enum { mPr_MUSIC_BITS = 140 };
void mPr_set_collect_bit(u8* bits, s32 index);
s32 mPr_get_collect_bit(const u8* bits, s32 index);
u8* mPr_music_bits(Private_info* priv);
