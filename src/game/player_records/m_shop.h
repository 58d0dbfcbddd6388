// The shop: its save record, the goods lists and the random pick of goods
// from them (used all over the game), the daily stock, lottery and bargain
// goods, small pickers of item families, prices, payment and the sales that
// decide the shop's level.
#pragma once
#include "pc_types.h"
#include "services/lb_rtc.h"
#include "player_records/m_personal_id.h"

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

inline u8 mSP_level_of(const Shop_info* s) { return s->flags & 3; }
inline void mSP_set_level(Shop_info* s, u8 level) { s->flags = static_cast<u16>((s->flags & ~3) | (level & 3)); }
inline u8 mSP_tool_series(const Shop_info* s) { return (s->flags >> 5) & 0xF; }
inline void mSP_set_tool_series(Shop_info* s, u8 v) { s->flags = static_cast<u16>((s->flags & ~0x1E0) | ((v & 0xF) << 5)); }

// The goods lists: per goods kind, 23 slots each holding a zero-terminated
// list or none.
typedef const u16* mSP_goods_list[mSP_LIST_SLOTS];
extern const mSP_goods_list* const mSP_goods_list_table[mSP_KIND_NUM];

Shop_info* mSP_GetShopInfo(void);
// The shop's goods of a new town (game: none).
void mSP_ShopGameStartCt(Game* game);
s32 mSP_ItemNo2GoodsListCategory(u16 item);
s32 mSP_CollectCheck(u16 item);
s32 mSP_get_cloth_season(s32 month, s32 day);
void mSP_GetListPriorityABC(u8* out3, s32 kind);
const u16* mSP_SelectListFromPriority(const mSP_goods_list* table, u8 priority, s32 selector);
const u16* mSP_GetItemList(const mSP_goods_list* table, u8 priority, s32 selector);
s32 mSP_GetGoodsPercent(s32 rank);
s32 mSP_CountElementInCommonList(const u16* list);
s32 mSP_GoodsExistAlready(const u16* list, s32 count, u16 item);
void mSP_InitItemTable(u16* list, s32 count);
s32 mSP_SearchItemCategoryPriority(u16 item, s32 kind, s32 selector, Game* game);
void mSP_SelectRandomItem_New(Game* game, u16* out, s32 count, const u16* exclude, s32 exclude_count, s32 kind,
                              s32 selector, s32 collect);

void mSP_DecideGoodsCommonList(void);
void mSP_InitShopSaveData(void);
void mSP_InitGoods(void);
void mSP_InitEventGoods(void);
void mSP_MakeGoodsList(Game* game);
void mSP_SelectTool(u16* out, s32* count_io, s32 n, s32 level);
void mSP_SelectPlant(u16* out, s32* count_io, s32 seeds, s32 saplings, s32 level);
void mSP_SetSeasonFTR(u16* out, s32 n);
void mSP_ExchangeLineUp_GameAlloc(Game* game);
void mSP_ExchangeLineUp_BrevikMalloc(void);
void mSP_MakeLotteryList(void);
void mSP_LotteryLineUp_GameAlloc(Game* game);
void mSP_LotteryLineUp_BrevikMalloc(void);
s32 mSP_GetBargainNum(s32 family, s32 level);
void mSP_MakeBargainGoods(void);
s32 mSP_ShopSaleReport(u16 sold, u16* list, s32 count, u16 replacement);
u16 mSP_GetRandomItemABC(const s32* kinds, s32 n);

void mSP_RandomUmbSelect(u16* out, s32 count);
void mSP_RandomWindMillSelect(u16* out, s32 count);
void mSP_RandomFanSelect(u16* out, s32 count);
void mSP_RandomBalloonSelect(u16* out, s32 count);
void mSP_RandomHaniwaSelect(u16* out, s32 count);
u16 mSP_GetRandomStationToyItemNo(void);
u16 mSP_get_old_password_furniture(void);
u16 mSP_get_directed_type_cloth_no(s32 type);
u16 mSP_RandomOneFossilSelect(s32 flag);
u16 mSP_SelectFishingPresent(s32 player);
s32 mSP_SetGoods2ReservedPoint(u16 reserved, u16 item);

// Lottery and lucky-bag days of the shop calendar.
s32 mSP_CheckFukubikiDay(void);
s32 mSP_Chk_HukubukuroSail(void);

// Prices and money.
u32 mSP_ItemNo2ItemPrice(u16 item);
u32 mSP_ItemNo2ItemPrice_Vora(u16 item);
u32 mSP_ItemNo2ItemPrice_TakeBack(u16 item);
s32 mSP_money_check(u32 price);
s32 mSP_get_sell_price(u32 price);
void mSP_PlusSales(u32 amount);
u32 mSP_GetSalesSum(void);
s32 mSP_GetShopLevel(void);
s32 mSP_GetRealShopLevel(void);
s32 mSP_RenewShopLevel(void);
s32 mSP_SetNewVisitor(void);
const char* mSP_ShopStatus2String(s32 state);
void mSP_PrintNowShopSalesSum(gfxprint* printer);

// The base prices of furniture and cloth come with the game data.
extern u16 ftr_price_table[1304];
extern u16 cloth_price_table[255];
