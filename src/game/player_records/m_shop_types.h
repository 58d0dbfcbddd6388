// The records and constants of m_shop.h without its functions. The one global
// record holds them, so a file that sees only that record is not rebuilt when
// a function there changes.
#pragma once
#include "pc_types.h"
#include "services/lb_rtc_types.h"
#include "player_records/m_personal_id_types.h"

struct Game;
struct gfxprint;

enum { mSP_GOODS_NUM = 39, mSP_LOTTERY_NUM = 3, mSP_KIND_NUM = 6, mSP_LIST_SLOTS = 23 };
enum { mSP_KIND_FTR = 0, mSP_KIND_BINSEN = 1, mSP_KIND_CLOTH = 2, mSP_KIND_CARPET = 3, mSP_KIND_WALL = 4, mSP_KIND_DIARY = 5 };
enum { mSP_SELECT_RANDOM_RANK = 8 };

// The shop's save record (220 bytes of the town image).
struct Shop_info {
    u8 goods_priority[5];  // per goods kind: ranks of lists A, B, C in bits 0-1, 2-3, 4-5
    u8 pad_5;
    Personal_id personal_id;
    u16 goods[mSP_GOODS_NUM];
    u16 event_goods[mSP_GOODS_NUM];
    u16 rare_goods;
    u16 lottery_goods[mSP_LOTTERY_NUM];
    u8 lucky_bag_count;
    u8 pad_187;
    u16 flags;  // bits 0-1 level, 2 renewal leaflet, 3 renewal notice, 4 stock renewed, 5-8 tool series
    u8 pad_190[2];
    u32 sales_sum;
    lbRTC_time exchange_day;
    lbRTC_time renewal_day;
    s32 visitor;
    u8 pad_216[4];
};
static_assert(sizeof(Shop_info) == 220, "shop record size");
static_assert(__builtin_offsetof(Shop_info, personal_id) == 6, "shop personal id");
static_assert(__builtin_offsetof(Shop_info, goods) == 22, "shop goods");
static_assert(__builtin_offsetof(Shop_info, event_goods) == 100, "shop event goods");
static_assert(__builtin_offsetof(Shop_info, rare_goods) == 178, "shop rare goods");
static_assert(__builtin_offsetof(Shop_info, lottery_goods) == 180, "shop lottery");
static_assert(__builtin_offsetof(Shop_info, lucky_bag_count) == 186, "shop lucky bags");
static_assert(__builtin_offsetof(Shop_info, flags) == 188, "shop flags");
static_assert(__builtin_offsetof(Shop_info, sales_sum) == 192, "shop sales");
static_assert(__builtin_offsetof(Shop_info, exchange_day) == 196, "shop exchange day");
static_assert(__builtin_offsetof(Shop_info, renewal_day) == 204, "shop renewal day");
static_assert(__builtin_offsetof(Shop_info, visitor) == 212, "shop visitor");

// The goods lists: per goods kind, 23 slots each holding a zero-terminated
// list or none.
typedef const u16* mSP_goods_list[mSP_LIST_SLOTS];
