// The shop's floor design: which goods of the shop's stock stand on which
// unit of the shop room, what a clerk sells at a unit, and what takes the
// item's place once it is sold. A manager actor that does everything when it
// is made and publishes its two answers in clip slot 21.
#pragma once
#include "actors/m_actor.h"

#define aSD_PROFILE_ID 37
#define CLIP_SHOP_DESIGN 21

// Reserve points (one per kind of goods) and sold-out markers: item numbers
// only the item grids of shop rooms hold.
enum : u16 {
    aSD_RESERVE_FIRST = 0xFE00,
    aSD_RESERVE_LAST = 0xFE0D,
    aSD_SOLDOUT_FIRST = 0xFE0E,
    aSD_SOLDOUT_LAST = 0xFE1B,
    aSD_RARE_SOLDOUT = 0xFE17,
    aSD_FTR_COVER = 0xFE22,  // a unit under the second or further unit of a larger piece
};

#define aSD_GOODS_LIST_LEN 39

struct Shop_Design_clip {
    Actor* owner;
    // The saleable item at a field unit of the room, 0xFFFF when none.
    u16 (*unitnum2itemno_proc)(s32 ux, s32 uz);
    // The player bought the item at the unit: 1 when it stays on its unit.
    s32 (*report_goods_sales_proc)(s32 ux, s32 uz);
};

struct Shop_Design_actor {
    Actor actor;  // its argument holds the lottery drum's kind (-1 none)
    u16* goods_list;  // the shop record's goods list, or its bargain list on a sale day
    s32 goods_count;  // non-empty entries of that list
    s32 list_length;  // always aSD_GOODS_LIST_LEN
    Shop_Design_clip clip;
};

u16 aSD_UnitNum2ItemNo(s32 ux, s32 uz);
s32 aSD_ReportGoodsSales(s32 ux, s32 uz);
u16 aSD_ItemName2ReservePointName(u16 item);
void aSD_ChangeSpecialLayout(s32 scene);
s16 aSD_SceneNoToArgData(s32 scene);

extern Actor_profile actor_profile_37;
