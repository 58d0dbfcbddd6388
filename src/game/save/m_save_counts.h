// The counts that fix the town image's layout (its players' ids and names
// are in m_personal_id_types.h): villagers, added villagers, notices, town
// blocks and lost items, and the item grid of a block. The image's layout
// and the records' own headers share them; they change with the layout.
#pragma once
#include "pc_types.h"

#define ANIMAL_NUM_MAX 15

// The added villagers' npc ids and data slots.
#define mNpc_ADDED_FIRST 0xE0EC
#define mNpc_ADDED_LAST 0xE0FF
#define mNpc_ADDED_SLOTS 19

#define mNtc_NOTICE_NUM 15

#define mPB_KEEP_ITEM_NUM 20

#define mFI_TOWN_BLOCKS_X 7
#define mFI_TOWN_BLOCKS_Z 10
#define mFI_TOWN_BLOCKS (mFI_TOWN_BLOCKS_X * mFI_TOWN_BLOCKS_Z)
#define mFI_SAVED_BLOCKS_X 5
#define mFI_SAVED_BLOCKS_Z 6
#define mFI_SAVED_BLOCKS (mFI_SAVED_BLOCKS_X * mFI_SAVED_BLOCKS_Z)

// A block's 16 x 16 units of item numbers.
typedef u16 Item_no;
typedef Item_no mFM_fg_block[256];
