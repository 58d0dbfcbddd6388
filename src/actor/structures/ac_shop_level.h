// The shop's growth in the town: the renewal announced two days ahead with
// a leaflet to every household, the building swapped for the larger one when
// the day has come, and the daily stock change and the shop-open event flag.
#pragma once
#include "pc_types.h"
#include "actors/m_actor.h"
#include "services/lb_rtc.h"

#define aSL_PROFILE_ID 41
// The shop's renewal is under way; the shop is open now.
#define aSL_EVENT_RENEWAL 0x20000000u
#define aSL_EVENT_SHOP_OPEN 0xA0000003u
// Flags of the shop record: the appointed-day leaflet and the renewal
// leaflet still to send.
#define aSL_FLAG_APPO_LEAFLET 0x4
#define aSL_FLAG_RENEWAL_LEAFLET 0x8

struct Shop_Level_actor {
    Actor actor;
    s32 block_x;  // the shop's town block
    s32 block_z;
    s32 exchange_allowed;  // cleared for the rest of the scene outside the town or in an event talk
};

extern Actor_profile Shop_Level_Profile;
void Shop_Level_Actor_ct(Actor* actor, Game_play* play);
void Shop_Level_Actor_dt(Actor* actor, Game_play* play);
void Shop_Level_Actor_move(Actor* actor, Game_play* play);
void Shop_Level_Actor_draw(Actor* actor, Game_play* play);

void aSL_JudgeRenewShop(Shop_Level_actor* actor, Game_play* play);
void aSL_RenewShop(Shop_Level_actor* actor, Game_play* play);
// Puts the building of the new level on the first unit of the shop block
// holding a shop building and clears the new footprint around it; 1 done,
// 0 when the block holds no shop building.
s32 aSL_RewriteShopFg(Shop_Level_actor* actor, Game_play* play, s32 old_level, s32 new_level);
void aSL_GroundClean(Shop_Level_actor* actor, s32 unit_x, s32 unit_z, s32 level);
void aSL_SetRenewalLeaflet_Notice(void);
void aSL_SetShopRenewalLeaflet_Notice(s32 level, const lbRTC_time* renewal_day);
void aSL_ExchangeShopGoodsInGame(Shop_Level_actor* actor, Game_play* play);
void aSL_ReportShopOpen2Event(void);
