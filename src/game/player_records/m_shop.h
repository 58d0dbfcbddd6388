// The shop: its save record, the goods lists and the random pick of goods
// from them (used all over the game), the daily stock, lottery and bargain
// goods, small pickers of item families, prices, payment and the sales that
// decide the shop's level.
#pragma once
#include "player_records/m_shop_types.h"
#include "pc_types.h"
#include "services/lb_rtc.h"
#include "player_records/m_personal_id.h"

inline u8 mSP_level_of(const Shop_info* s) { return s->flags & 3; }
inline void mSP_set_level(Shop_info* s, u8 level) { s->flags = static_cast<u16>((s->flags & ~3) | (level & 3)); }
inline u8 mSP_tool_series(const Shop_info* s) { return (s->flags >> 5) & 0xF; }
inline void mSP_set_tool_series(Shop_info* s, u8 v) { s->flags = static_cast<u16>((s->flags & ~0x1E0) | ((v & 0xF) << 5)); }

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
