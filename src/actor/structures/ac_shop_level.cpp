// The shop-level manager of the town scene (see ac_shop_level.h).
#include "actor/structures/ac_shop_level.h"

#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "message/m_handbill.h"
#include "message/m_string.h"
#include "player_records/m_home.h"
#include "player_records/m_shop.h"
#include "player_records/m_shop_calendar.h"
#include "villagers/m_mail.h"
#include "villagers/m_post_office.h"
#include "pc_main.h"

#include <initializer_list>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

// Runs the shop's growth and stock change from the town scene. The constructor finds the shop's
// block and carries out a renewal that has come due, so the building changes on entering the scene
// and not before the player's eyes. Each move then announces or calls off a renewal, sends waiting
// leaflets, changes the stock and sets the shop-open event. The steps share the saved shop record,
// with its renewal day and leaflet flags, and the renewal event, which is on from the announcement
// until the building is swapped. A renewal is wanted whenever the shop's level lies below its real
// level.
Actor* get_player_actor_withoutCheck(Game_play* play);
u32 mFI_BkNum2BlockKind(s32 block_x, s32 block_z);
s32 mFI_UtNum2DepositOFF(s32 ux, s32 uz);

Actor_profile actor_profile_41 = {aSL_PROFILE_ID,
                                  ACTOR_PART_CONTROL,
                                  0,
                                  0x20000030,
                                  0,
                                  3,
                                  {},
                                  sizeof(Shop_Level_actor),
                                  Shop_Level_Actor_ct,
                                  Shop_Level_Actor_dt,
                                  Shop_Level_Actor_move,
                                  Shop_Level_Actor_draw,
                                  nullptr};
extern Actor_profile Shop_Level_Profile __attribute__((alias("actor_profile_41")));

namespace {

constexpr s32 kTownScene = 7;
// The four buildings are consecutive items, 0x5804 for level 0 up to 0x5807 for level 3.
constexpr u16 kShopBuilding = 0x5804;  // + level

// A distance in units from the unit that holds the shop building.
struct Offset {
    s8 dx, dz;
};
// The building's own unit, {0, 0}, is left out of all three lists. aSL_GroundClean overwrites what
// it visits, and with that entry it would erase the building just placed.
const Offset kSmallShop[] = {{-1, -1}, {0, -1}, {-2, 0}, {-1, 0}, {1, 0}, {-2, 1},
                             {-1, 1},  {0, 1},  {1, 1},  {-1, 2}, {0, 2}};
const Offset kCornerShop[] = {{-2, -2}, {-1, -2}, {-3, -1}, {-2, -1}, {-1, -1}, {0, -1}, {-3, 0}, {-2, 0},
                              {-1, 0},  {1, 0},   {-2, 1},  {-1, 1},  {0, 1},   {1, 1},  {-1, 2}, {0, 2}};
const Offset kLargeShop[] = {{-1, -3}, {0, -3}, {-2, -2}, {-1, -2}, {0, -2}, {1, -2}, {-3, -1}, {-2, -1},
                             {-1, -1}, {0, -1}, {1, -1},  {2, -1},  {-3, 0}, {-2, 0}, {-1, 0},  {1, 0},
                             {2, 0},   {-2, 1}, {-1, 1},  {0, 1},   {1, 1},  {-1, 2}, {0, 2}};
struct Footprint {
    const Offset* units;
    s32 count;
};
// Indexed by the new level; levels 2 and 3 share one footprint. The counts are written by hand and
// must follow the arrays when units are added or removed.
const Footprint kFootprints[4] = {{kSmallShop, 11}, {kCornerShop, 16}, {kLargeShop, 23}, {kLargeShop, 23}};
// Indexed by the level the shop is leaving, not the one it grows to.
const s32 kRenewalHandbill[4] = {24, 25, 26, 26};

Shop_info& shop() { return Save_Get(shop); }
const lbRTC_time& now() { return common_data.time.now_time; }

// Packs the date and time with the year on top and the seconds at the bottom, so comparing two
// numbers compares two moments. The last second of a December ranks below the first of the next
// January, because the year outweighs all the rest.
u64 stamp(const lbRTC_time& t) {
    return (u64)t.year << 40 | (u64)t.month << 32 | (u64)t.day << 24 | (u64)t.hour << 16 | (u64)t.min << 8 | t.sec;
}
bool later(const lbRTC_time& a, const lbRTC_time& b) { return stamp(a) > stamp(b); }
bool same_date(const lbRTC_time& a, const lbRTC_time& b) { return lbRTC_IsEqualTime(&a, &b, 0x70) != 0; }
// The day counts from midnight although the appointed time holds the opening hour. With the 10th
// at 9:00 appointed, the 10th at 6:00 is not later, but it has the same date and so passes.
bool at_or_after_date(const lbRTC_time& t, const lbRTC_time& day) { return later(t, day) || same_date(t, day); }

bool month_end(const lbRTC_time& t) { return t.day == lbRTC_GetDaysByMonth(t.year, t.month); }
bool new_year(const lbRTC_time& t) { return t.month == 1 && t.day >= 1 && t.day <= 3; }
// The bargain day is packed as month * 256 + day: 20 December is 12 * 256 + 20 = 3092. Zero means
// there is none.
bool is_bargain(const lbRTC_time& t, s32 bargain) { return bargain != 0 && t.month * 256 + t.day == bargain; }

// The same five scenes that aSI_SceneNo2ShopKind gives a shop kind.
bool is_shop_room(s32 scene) { return scene == 9 || scene == 23 || scene == 24 || scene == 25 || scene == 29; }

}  // namespace

void aSL_SetShopRenewalLeaflet_Notice(s32 level, const lbRTC_time* renewal_day) {
    lbRTC_time day = *renewal_day;
    // The leaflet names the day before the renewal: for a renewal on the 10th it prints the 9th.
    // The change is made to a copy, so the saved day stays as it is.
    lbRTC_Sub_DD(&day, 1);
    for (s32 house = 0; house < 4; house++) {
        Home_info& home = Save_Get(homes)[house];
        const s32 player = mHS_get_pl_no_detail(house);
        const s32 slot = mMl_chk_mail_free_space(home.mailbox, 10);
        // A house without a player, with a full mailbox or with a player still on the part-time
        // job is passed over. The caller clears the flag after one round, so that house gets no
        // second try.
        if (player < 0 || slot < 0 || mEv_ArbeitPlayer(player)) continue;
        u8 text[66];
        s32 len = mString_Load_MonthStringFromRom(text, day.month);
        mHandbill_Set_free_str(0, text, len);
        len = mString_Load_DayStringFromRom(text, day.day);
        mHandbill_Set_free_str(1, text, len);
        len = mString_Load_YearStringFromRom(text, day.year);
        mHandbill_Set_free_str(2, text, len);
        Mail mail;
        // Cleared first, so the fields not set below hold blank values and not leftovers from the
        // stack.
        mMl_clear_mail(&mail);
        s32 name_pos = 0;
        mHandbill_Load_HandbillFromRom(mail.header, &name_pos, mail.footer, mail.body, kRenewalHandbill[level & 3]);
        mail.header_name_pos = static_cast<u8>(name_pos);
        mail.type = 0;
        mail.letter_kind = 2;
        mail.paper = 55;
        mail.to.personal_id = Save_Get(private_info)[player].personal_id;
        mail.to.kind = 0;
        mMl_copy_mail(&home.mailbox[slot], &mail);
    }
}

void aSL_SetRenewalLeaflet_Notice(void) {
    Shop_info& s = shop();
    if (!(s.flags & aSL_FLAG_RENEWAL_LEAFLET)) return;
    const s32 level = mSP_GetShopLevel();
    // The level is still the old one before the building is swapped, and already the new one after
    // it. Growing from 1 to 2, the first branch passes 1 and the second (2 - 1) & 3 = 1, so both
    // send the same handbill.
    if (level < mSP_GetRealShopLevel()) {
        lbRTC_time eve = s.renewal_day;
        lbRTC_Sub_DD(&eve, 1);
        // The flag stays set on this return, so the next call tries again until the eve has come.
        if (!at_or_after_date(now(), eve)) return;
        aSL_SetShopRenewalLeaflet_Notice(level, &s.renewal_day);
    } else {
        aSL_SetShopRenewalLeaflet_Notice((level - 1) & 3, &s.renewal_day);
    }
    s.flags = static_cast<u16>(s.flags & ~aSL_FLAG_RENEWAL_LEAFLET);
}

void aSL_GroundClean(Shop_Level_actor* actor, s32 unit_x, s32 unit_z, s32 level) {
    const Footprint& f = kFootprints[level & 3];
    // The footprint is counted in field-wide units: a unit past the block's
    // edge is the neighbouring block's, and one past the field's is none.
    const s32 base_x = actor->block_x * 16 + unit_x;
    const s32 base_z = actor->block_z * 16 + unit_z;
    for (s32 i = 0; i < f.count; i++) {
        const s32 ux = base_x + f.units[i].dx;
        const s32 uz = base_z + f.units[i].dz;
        // Tested before the block lookup, so a unit beyond the field's low edges is never turned
        // into a grid index.
        if (ux < 0 || uz < 0) continue;
        s32 bx, bz;
        if (!mFI_UtNum2BlockNum(&bx, &bz, ux, uz)) continue;
        Item_no* grid = mFI_BkNumtoUtFGTop(bx, bz);
        if (grid == nullptr) continue;
        // The low four bits give the place inside the block. Unit (64, 35) lies in column 0 of row
        // 3, which is index 48.
        Item_no& item = grid[(ux & 15) + 16 * (uz & 15)];
        // Takes the unit's old item, so it must come before the item is overwritten below.
        mPB_keep_item(item);
        mFI_UtNum2DepositOFF(ux, uz);
        item = 0xFFFF;
    }
}

s32 aSL_RewriteShopFg(Shop_Level_actor* actor, Game_play*, s32, s32 new_level) {
    Item_no* grid = mFI_BkNumtoUtFGTop(actor->block_x, actor->block_z);
    if (grid == nullptr) return 0;
    for (s32 u = 0; u < 256; u++) {
        // Matches a building of any of the four levels, whatever level the shop is thought to
        // have.
        if (grid[u] < kShopBuilding || grid[u] > kShopBuilding + 3) continue;
        // The building goes in first and the ground around it is cleared afterwards, with the new
        // level's footprint. Index 37 is handed on as column 5, row 2.
        grid[u] = static_cast<Item_no>(kShopBuilding + (new_level & 3));
        aSL_GroundClean(actor, u & 15, u >> 4, new_level);
        return 1;
    }
    return 0;
}

void aSL_RenewShop(Shop_Level_actor* actor, Game_play* play) {
    // Coming straight out of a shop room changes nothing; the renewal waits for another arrival in
    // town.
    if (is_shop_room(common_data.last_scene_no)) return;
    if ((mFI_GetFieldId() & 0xF000) != 0) return;
    if (Save_Get(scene_no) != kTownScene) return;
    if (!mEv_CheckEvent(aSL_EVENT_RENEWAL)) return;
    // Called while the shop still has its old level. If nobody played on the eve, the leaflet goes
    // out here, before the swap.
    aSL_SetRenewalLeaflet_Notice();
    if (!at_or_after_date(now(), shop().renewal_day)) return;
    const s32 level = mSP_GetRealShopLevel();
    const s32 before = mSP_GetShopLevel();
    // The level is raised only if the building was really replaced. If either step fails, the
    // event stays on and the next arrival tries again.
    if (aSL_RewriteShopFg(actor, play, before, level) && mSP_RenewShopLevel()) {
        pc_log("[PC] shop level: renewed %d -> %d (building 0x%04X)\n", before, level, kShopBuilding + (level & 3));
        mEv_EventOFF(aSL_EVENT_RENEWAL);
        // The enlarged shop starts with a fresh exchange day and new goods, as the daily change is
        // held back while a renewal is pending.
        mSP_NewExchangeDay();
        mSP_ExchangeLineUp_BrevikMalloc();
    }
}

void aSL_JudgeRenewShop(Shop_Level_actor*, Game_play*) {
    Shop_info& s = shop();
    const bool town = Save_Get(scene_no) == kTownScene;
    if (town && !mEv_CheckEvent(aSL_EVENT_RENEWAL) && mSP_GetShopLevel() < mSP_GetRealShopLevel()) {
        lbRTC_time today = now();
        lbRTC_time appointed = today;
        // The appointment is for the opening hour, two days from today.
        appointed.hour = static_cast<u8>(mSP_GetShopOpenTime());
        appointed.min = 0;
        appointed.sec = 0;
        lbRTC_Add_DD(&appointed, 2);
        lbRTC_time tomorrow = today;
        lbRTC_Add_DD(&tomorrow, 1);
        const s32 bargain = mEv_get_bargain_day();
        bool refuse = false;
        // None of the three days may be the bargain day, the last of a month or 1 to 3 January. On
        // 28, 29 and 30 April the 30th is among them, so the announcement waits for 1 May and
        // appoints the 3rd. A refusal saves nothing and is simply judged again on the next move.
        for (const lbRTC_time* t : {&today, &appointed, &tomorrow})
            refuse = refuse || is_bargain(*t, bargain) || month_end(*t) || new_year(*t);
        if (!refuse) {
            mEv_EventON(aSL_EVENT_RENEWAL);
            s.renewal_day = appointed;
            s.flags = static_cast<u16>(s.flags | aSL_FLAG_APPO_LEAFLET | aSL_FLAG_RENEWAL_LEAFLET);
            pc_log("[PC] shop level: renewal %d -> %d announced for %04d-%02d-%02d %02d:00\n", mSP_GetShopLevel(),
                   mSP_GetRealShopLevel(), appointed.year, appointed.month, appointed.day, appointed.hour);
        }
    }
    if (town && mEv_CheckEvent(aSL_EVENT_RENEWAL)) {
        lbRTC_time limit = s.renewal_day;
        lbRTC_Sub_DD(&limit, 2);
        if (later(limit, now())) {
            // The clock went back past the announcement: it is taken back.
            mEv_EventOFF(aSL_EVENT_RENEWAL);
            s.flags = static_cast<u16>(s.flags & ~(aSL_FLAG_APPO_LEAFLET | aSL_FLAG_RENEWAL_LEAFLET));
            pc_log("[PC] shop level: renewal called off (the clock went back)\n");
            return;
        }
    }
    // Neither leaflet call depends on the town test above.
    aSL_SetRenewalLeaflet_Notice();
    mSP_SetRenewalLeaflet_AppoDay();
}

void aSL_ExchangeShopGoodsInGame(Shop_Level_actor* actor, Game_play* play) {
    // While a renewal is pending the stock is left alone; aSL_RenewShop changes it together with
    // the building.
    if (mEv_CheckEvent(aSL_EVENT_RENEWAL) || !mSP_CheckExchangeDay2() || !actor->exchange_allowed) return;
    if (mSP_CheckExchangeMonth()) mSP_LotteryLineUp_BrevikMalloc();
    mSP_NewExchangeDay();
    mSP_ExchangeLineUp_BrevikMalloc();
    // Comes after the new line-up, so the leaflet is made from the goods now on sale.
    mSP_SetShopRareFurnitureLeaflet(common_data.player_no, shop().goods, mSP_GOODS_NUM,
                                    play != nullptr ? &play->game : nullptr);
}

void aSL_ReportShopOpen2Event(void) {
    const s32 state = mSP_ShopOpen();
    // A sale counts as open too; every other state turns the event off.
    if (state == mSP_STATE_OPEN || state == mSP_STATE_SALE)
        mEv_EventON(aSL_EVENT_SHOP_OPEN);
    else
        mEv_EventOFF(aSL_EVENT_SHOP_OPEN);
}

void Shop_Level_Actor_ct(Actor* actor, Game_play* play) {
    Shop_Level_actor* a = reinterpret_cast<Shop_Level_actor*>(actor);
    a->block_x = 0;
    a->block_z = 0;
    a->exchange_allowed = 1;
    if (Actor* p = get_player_actor_withoutCheck(play)) actor->world.position = p->world.position;
    s32 bx, bz;
    // Without a shop block the actor lives on, but no renewal is carried out.
    if (mFI_BlockKind2BkNum(&bx, &bz, 2)) {
        a->block_x = bx;
        a->block_z = bz;
        aSL_RenewShop(a, play);
    }
}

// The actor allocates nothing, and the renewal's state lives in the save, so there is nothing to
// release.
void Shop_Level_Actor_dt(Actor*, Game_play*) {}

void Shop_Level_Actor_move(Actor* actor, Game_play* play) {
    Shop_Level_actor* a = reinterpret_cast<Shop_Level_actor*>(actor);
    if (Actor* p = get_player_actor_withoutCheck(play)) actor->world.position = p->world.position;
    // Judged before the stock change, so a renewal announced in this very move already holds the
    // exchange back.
    aSL_JudgeRenewShop(a, play);
    // Nothing in move sets this back to 1; only the constructor does. One event talk therefore
    // stops the stock change until the scene is built again.
    if (Save_Get(scene_no) != kTownScene || mDemo_CheckEventMsgDemo()) a->exchange_allowed = 0;
    if (play != nullptr && (mFI_BkNum2BlockKind(play->block_table.block_x, play->block_table.block_z) & 1))
        aSL_ExchangeShopGoodsInGame(a, play);
    aSL_ReportShopOpen2Event();
}

void Shop_Level_Actor_draw(Actor*, Game_play*) {}
