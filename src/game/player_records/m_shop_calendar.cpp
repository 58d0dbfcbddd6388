// The shop's calendar, leaflets and door.
#include "m_shop_calendar.h"
#include "pc_main.h"
#include "services/m_lib.h"

#include "m_shop.h"
#include "m_home.h"
#include "camera_events/m_event.h"
#include "camera_events/m_demo.h"
#include "actors/m_actor.h"
#include "collision/m_collision_bg.h"
#include "field/m_cockroach.h"
#include "field/m_field_conv.h"
#include "frame/m_common_data.h"
#include "libcq/qrand.h"
#include "message/m_handbill.h"
#include "player/m_player_lib.h"
#include "villagers/m_mail.h"

#include <cstring>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

namespace {

constexpr u32 mSP_EVENT_BARGAIN = 0;
constexpr u32 mSP_EVENT_RENEWAL = 0x20000000;

// Indexed by the shop level 0 to 3, like the closing hours below. Level 1 has the longest day, 7
// to 23.
const s32 shop_open_time_table[4] = {9, 7, 9, 9};
const s32 shop_close_time_table[4] = {22, 23, 22, 22};
// The closing music keeps a table of its own with the same hours.
const s32 shop_close_time_bgm_table[4] = {22, 23, 22, 22};
// Two message numbers per level, picked as level * 2 plus 0 or 1: level 2 draws from entries 4 and
// 5, so 21 or 20.
const s32 rare_leaflet_bunmen[8] = {18, 18, 19, 19, 21, 20, 23, 22};
// Indexed by the level from mSP_GetRealShopLevel; levels 0 and 1 share message 27.
const s32 leaflet_idx_appoday[4] = {27, 27, 28, 29};

s32 mSP_what_special_sale = 0;

// Progress of knocking on the closed door. A null actor means no door is being watched, and frames
// stays 0 until the third hit.
struct DoorHit {
    Actor* actor;
    xyz_t door;
    s32 hits;
    s32 frames;
};
DoorHit mSP_DoorHitDat;

Shop_info& shop() { return Save_Get(shop); }
const lbRTC_time& now() { return common_data.time.now_time; }
s32 level() { return mSP_level_of(&shop()); }

// Packs the time with the year in the highest bits and the seconds in the lowest, so comparing two
// stamps as plain numbers gives their order in time. 10:59:59 sorts below 11:00:00 because the
// hour outweighs minutes and seconds.
u64 stamp(const lbRTC_time& t) {
    return (u64)t.year << 40 | (u64)t.month << 32 | (u64)t.day << 24 | (u64)t.hour << 16 | (u64)t.min << 8 | t.sec;
}
bool same_date(const lbRTC_time& a, const lbRTC_time& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day;
}
// The save holds these times as raw bytes, so they are copied out rather than read through a cast
// pointer.
lbRTC_time read_time(const u8* p) {
    lbRTC_time t;
    std::memcpy(&t, p, sizeof t);
    return t;
}
bool month_end() { return now().day == lbRTC_GetDaysByMonth(now().year, now().month); }

}  // namespace

// Returns 1 for any date other than the stored one, earlier or later, so a clock set back also
// counts as a new day.
s32 mSP_CheckExchangeDay2(void) { return same_date(now(), shop().exchange_day) ? 0 : 1; }
// The year is compared too, so the same month a year later still counts as a change.
s32 mSP_CheckExchangeMonth(void) {
    return now().month != shop().exchange_day.month || now().year != shop().exchange_day.year ? 1 : 0;
}
void mSP_NewExchangeDay(void) { shop().exchange_day = now(); }
void mSP_SetExchangeDay(void) { shop().exchange_day = now(); }

void mSP_ExchangeLineUp_InGame(Game* game) {
    if (!mSP_CheckExchangeDay2()) return;
    // Must run before mSP_SetExchangeDay, which overwrites the stored date that the month check
    // compares with.
    if (mSP_CheckExchangeMonth()) mSP_LotteryLineUp_GameAlloc(game);
    mSP_SetExchangeDay();
    mSP_ExchangeLineUp_GameAlloc(game);
    mSP_SetExchangeDay();
    shop().flags |= 0x10;
    pc_log("[PC] shop: new stock on %04d-%02d-%02d, first goods %04X %04X %04X\n", shop().exchange_day.year,
           shop().exchange_day.month, shop().exchange_day.day, shop().goods[0], shop().goods[1], shop().goods[2]);
    // Comes last because it searches the goods just drawn for something to advertise.
    mSP_SetShopRareFurnitureLeaflet(common_data.player_no, shop().goods, mSP_GOODS_NUM, game);
}

// On the last day of the month the level is ignored: a level 1 shop that opens at 7 opens at 10 on
// 30 April.
s32 mSP_GetShopOpenTime(void) { return month_end() ? 10 : shop_open_time_table[level()]; }
s32 mSP_GetShopCloseTime(void) { return shop_close_time_table[level()]; }
s32 mSP_GetShopCloseTime_Bgm(void) { return shop_close_time_bgm_table[level()]; }

// Starts one day before the renewal day, at the clock time stored with it. There is no end time
// here; the state lasts until the renewal event itself stops being active.
s32 mSP_InRenewal(void) {
    if (!mEv_CheckEvent(mSP_EVENT_RENEWAL)) return 0;
    lbRTC_time day_before = shop().renewal_day;
    lbRTC_Sub_DD(&day_before, 1);
    return stamp(now()) >= stamp(day_before) || same_date(now(), shop().renewal_day) ? 1 : 0;
}

// The order of the tests sets the priority: first job, bargain day, renewal, then normal hours.
// The bargain branch always returns, so on that day neither a renewal nor a knocked door changes
// the result.
s32 mSP_ShopOpen(void) {
    if (mEv_CheckFirstJob()) return mSP_STATE_OPEN;
    const s32 h = now().hour;
    const s32 open = mSP_GetShopOpenTime();
    const s32 close = mSP_GetShopCloseTime();
    // Two times lie back to back here: the start of the sale at byte 0 and its end at byte 8.
    const u8* bargain = Save_Get(event_save).special_event.data;
    lbRTC_time s = read_time(bargain);
    if (mEv_CheckEvent(mSP_EVENT_BARGAIN) && s.day == now().day) {
        lbRTC_time e = read_time(bargain + 8);
        if (h > 5 && h < open) return mSP_STATE_NOT_OPEN;
        if (h <= 5 || h >= close) return mSP_STATE_CLOSED;
        // The sale gets an hour of notice on both sides. For a sale from 15:00 to 17:00, 14:30
        // gives SALE_SOON, 16:00 SALE, 17:30 SALE_OVER and 18:00 plain OPEN again.
        lbRTC_time s1 = s, e1 = e;
        lbRTC_Sub_hh(&s1, 1);
        lbRTC_Add_hh(&e1, 1);
        const u64 t = stamp(now());
        if (t < stamp(s1)) return mSP_STATE_OPEN;
        if (t < stamp(s)) return mSP_STATE_SALE_SOON;
        if (t < stamp(e)) return mSP_STATE_SALE;
        if (t < stamp(e1)) return mSP_STATE_SALE_OVER;
        return mSP_STATE_OPEN;
    }
    if (mSP_InRenewal()) return mSP_STATE_RENEWAL;
    if (h >= open && h < close) return mSP_STATE_OPEN;
    // Tested before the knocked flag, so from 6 until opening time a knocked door does not count
    // as open.
    if (h > 5 && h < open) return mSP_STATE_NOT_OPEN;
    // Knocked open, the shop stays open through the night; at five the
    // clerk closes it for the morning.
    if (common_data.shop_door_knocked == 1) return h == 5 ? mSP_STATE_CLOSED : mSP_STATE_OPEN;
    return mSP_STATE_CLOSED;
}

s32 mSP_CheckHallowinDay(void) { return now().month == 10 && now().day >= 16 && now().day <= 30 ? 1 : 0; }
s32 mSP_CheckCrackerDay(void) { return now().month == 12 && now().day >= 16 && now().day <= 30 ? 1 : 0; }
s32 mSP_WhatSpecialSale(void) { return mSP_what_special_sale; }

// Stores the day's status for later readers; the first match wins, so a running sale hides a
// lottery on the same day. Status 3 is the one that the room number functions below turn into the
// lottery rooms.
void mSP_SetTanukiShopStatus(void) {
    s32 status = 0;
    if (mSP_ShopOpen() == mSP_STATE_SALE)
        status = 1;
    else if (mSP_CheckFukubikiDay())
        status = 3;
    else if (mSP_Chk_HukubukuroSail())
        status = 4;
    else if (mSP_CheckHallowinDay())
        status = 2;
    else if (mSP_CheckCrackerDay())
        status = 5;
    common_data.shop_status = status;
    // A copy taken at this moment: a knock after this call does not show in mSP_force_opend until
    // the status is set again.
    common_data.shop_forced_open = common_data.shop_door_knocked == 1 ? 1 : 0;
}

s32 mSP_CheckShopNormalStatus_Quest(void) {
    // The bargain event rules the shop out at every hour, even while mSP_ShopOpen would report
    // plain OPEN before or after the sale.
    if (mEv_CheckEvent(mSP_EVENT_RENEWAL) || mEv_CheckEvent(mSP_EVENT_BARGAIN)) return 0;
    if (mSP_CheckFukubikiDay() || mSP_Chk_HukubukuroSail() || mSP_CheckHallowinDay() || mSP_CheckCrackerDay())
        return 0;
    const s32 state = mSP_ShopOpen();
    return state == mSP_STATE_NOT_OPEN || state == mSP_STATE_CLOSED || state == mSP_STATE_RENEWAL ? 0 : 1;
}

// ---- leaflets ----

namespace {
// Writes one shop leaflet from message number msg; the caller has set the
// free strings.
void load_leaflet(Mail* mail, s32 msg) {
    // Clearing comes first, so the address has to be filled in after this function, as both
    // callers do.
    mMl_clear_mail(mail);
    s32 name_pos = 0;
    mHandbill_Load_HandbillFromRom(mail->header, &name_pos, mail->footer, mail->body, msg);
    mail->header_name_pos = static_cast<u8>(name_pos);
    mail->type = 0;
    mail->letter_kind = 2;
    mail->paper = 55;
}
void address_to_player(Mail* mail, s32 player) {
    mail->to.personal_id = Save_Get(private_info)[player].personal_id;
    mail->to.kind = 0;
}
}  // namespace

// With direct 0 the leaflet goes to mPO_receipt_proc without an address. Otherwise it is addressed
// to the player and put in the mailbox, and is dropped if the box has no free slot.
void mSP_ShopRareLeaflet(s32 house, s32 level, u16 item, s32 direct) {
    if (house < 0 || house > 3 || level < 0 || level > 3) return;
    Home_info& home = Save_Get(homes)[house];
    if (home.personal_id.land_id == 0xFFFF) return;
    const s32 slot = mMl_chk_mail_free_space(home.mailbox, 10);
    const s32 player = mHS_get_pl_no(house);
    // The parity of the draw picks one of the level's two messages: at level 2 a 7 gives 1, entry
    // 5, message 20.
    const s32 c = static_cast<s32>(fqrand() * 10.0f) & 1;
    if (mEv_ArbeitPlayer(player)) return;
    u8 name[10];
    mIN_copy_name_str(name, item);
    // The item name must be set before load_leaflet builds the text.
    mHandbill_Set_free_str(7, name, 10);
    Mail mail;
    load_leaflet(&mail, rare_leaflet_bunmen[level * 2 + c]);
    if (direct == 0) {
        mPO_receipt_proc(&mail, 1);
    } else if (slot != -1 && player >= 0 && player <= 3) {
        address_to_player(&mail, player);
        mMl_copy_mail(&home.mailbox[slot], &mail);
    }
}

void mSP_SetShopRareFurnitureLeaflet(s32 player, const u16* goods, s32 count, Game* game) {
    if (player < 0 || player > 3) return;
    const s32 house = mHS_get_arrange_idx(player);
    if (house < 0 || house > 3) return;
    bool save_time = true;
    // If one of these conditions fails, for example at the end of the month or on the bargain day,
    // no leaflet is sent but the play time is still saved below. The bargain day is coded as month
    // * 256 + day, so 12 March is 780.
    if (mHS_get_pl_no_detail(house) == player && !month_end() && !mEv_CheckEvent(mSP_EVENT_RENEWAL) &&
        mEv_get_bargain_day() != now().month * 256 + now().day) {
        lbRTC_time t = read_time(Save_Get(homes)[house].goki);
        lbRTC_time next = t;
        lbRTC_Add_DD(&next, 1);
        // Played earlier today, or yesterday in the small hours (before the
        // shop's day began): no leaflet and the play time is left alone.
        if (same_date(t, now()) || (same_date(next, now()) && t.hour <= 5)) return;
        // Returns without saving the play time, so a later call the same day can still send the
        // leaflet.
        if (now().hour <= 5 || now().hour > mSP_GetShopCloseTime()) return;
        u16 item = 0;
        const Shop_info& s = shop();
        // The shop's rare item is preferred; otherwise the first item in goods order that passes
        // the same furniture search is advertised.
        if (s.rare_goods != 0 && mSP_SearchItemCategoryPriority(s.rare_goods, mSP_KIND_FTR, 2, game)) {
            item = s.rare_goods;
        } else {
            for (s32 i = 0; goods != nullptr && i < count; i++) {
                if (goods[i] != 0 && mSP_SearchItemCategoryPriority(goods[i], mSP_KIND_FTR, 2, game)) {
                    item = goods[i];
                    break;
                }
            }
        }
        if (item == 0) return;
        if (mHS_get_pl_no(house) < 0) return;
        mSP_ShopRareLeaflet(house, level(), item, 1);
    }
    if (save_time) mCkRh_SavePlayTime(player);
}

// Flag 0x4 marks a leaflet still to be sent. While the renewal event runs the function returns
// early and the flag stays set.
void mSP_SetRenewalLeaflet_AppoDay(void) {
    Shop_info& s = shop();
    if (!(s.flags & 0x4) || mEv_CheckEvent(mSP_EVENT_RENEWAL)) return;
    const s32 earned = mSP_GetRealShopLevel();
    for (s32 house = 0; house < 4; house++) {
        Home_info& home = Save_Get(homes)[house];
        if (home.personal_id.land_id == 0xFFFF) continue;
        const s32 slot = mMl_chk_mail_free_space(home.mailbox, 10);
        const s32 player = mHS_get_pl_no(house);
        if (slot == -1 || player < 0 || player > 3 || mEv_ArbeitPlayer(player)) continue;
        Mail mail;
        load_leaflet(&mail, leaflet_idx_appoday[earned & 3]);
        address_to_player(&mail, player);
        mMl_copy_mail(&home.mailbox[slot], &mail);
    }
    // Cleared once for all houses, so one skipped for a full mailbox is not tried again.
    s.flags = static_cast<u16>(s.flags & ~0x4);
}

// ---- the door ----

void mSP_init_check_door(void) {
    if (Save_Get(scene_no) != 7) return;
    mSP_DoorHitDat = DoorHit{};
    // Keeps the old value, since mSP_start_check_door resets the knocked flag to 0.
    common_data.shop_door_knocked_before = common_data.shop_door_knocked;
}

// The record is wiped before door is read, so door must not point into mSP_DoorHitDat; callers
// pass a copy.
void mSP_start_check_door(Actor* actor, const xyz_t* door) {
    mSP_DoorHitDat = DoorHit{};
    mSP_DoorHitDat.actor = actor;
    if (door != nullptr) mSP_DoorHitDat.door = *door;
    common_data.shop_door_knocked = 0;
}

void mSP_end_check_door(void) { mSP_DoorHitDat = DoorHit{}; }

s32 mSP_tool_hit_special_check(const xyz_t* door, Game* game) {
    Actor* player = game != nullptr ? get_player_actor_withoutCheck(reinterpret_cast<Game_play*>(game)) : nullptr;
    if (player == nullptr || door == nullptr) return 0;
    const s16 a = player->shape_info.rot.y;
    const f32 p0[2] = {player->world.position.x, player->world.position.z};
    const f32 p1[2] = {p0[0] + 50.0f * sin_s(a), p0[1] + 50.0f * cos_s(a)};
    const f32 d0[2] = {door->x - 60.0f, door->z - 60.0f};
    const f32 d1[2] = {door->x + 60.0f, door->z + 60.0f};
    return mCoBG_GetCrossJudge_2Vector(p0, p1, d0, d1) ? 1 : 0;
}

// Meant to be called once per frame, since frames counts calls. Hits count only in the CLOSED
// state, and a scroll or an open shop resets them.
void mSP_checking_door(Game* game, Actor* actor) {
    DoorHit& w = mSP_DoorHitDat;
    if (actor == nullptr || actor != w.actor) return;
    const xyz_t door = w.door;
    if (mDemo_CheckDemoType() == mDemo_TYPE_SCROLL) mSP_start_check_door(actor, &door);
    const s32 state = mSP_ShopOpen();
    // Must stay ahead of the open test. Once knocked, mSP_ShopOpen reports OPEN at night, and the
    // reset below would clear the flag and shut the shop again.
    if (common_data.shop_door_knocked != 0) return;
    if (state == mSP_STATE_OPEN || state == mSP_STATE_SALE) {
        mSP_start_check_door(actor, &door);
        return;
    }
    if (state != mSP_STATE_CLOSED) return;
    if (w.hits >= 3) {
        // The frame of the third hit ends with the count at 1; the door
        // opens in the 20th frame after it.
        if (w.frames > 19)
            common_data.shop_door_knocked = 1;
        else
            w.frames++;
        return;
    }
    xyz_t hit;
    if (mPlib_Check_reflect(reinterpret_cast<Game_play*>(game), &hit) && mSP_tool_hit_special_check(&door, game) &&
        !mSP_CheckFukubikiDay()) {
        w.hits++;
        w.frames = w.hits == 3 ? 1 : 0;
    }
}

s32 mSP_force_opend(void) { return common_data.shop_forced_open; }

s32 mSP_GetNowShopBgNum(void) {
    // A shop knocked open at night gets its ordinary background even on a lottery day.
    const bool lottery = common_data.shop_status == 3 && common_data.shop_forced_open != 1;
    switch (Save_Get(scene_no)) {
    case 9: return lottery ? 250 : 248;
    case 23: return lottery ? 251 : 254;
    case 24: return lottery ? 252 : 258;
    case 25: return lottery ? 253 : 256;
    case 29: return 257;
    default: return 254;
    }
}

s32 mSP_GetNowShopFgNum(void) {
    // Unlike the background, this ignores the forced opening: scene 9 with status 3 and a forced
    // door gives background 248 but foreground 333.
    const bool lottery = common_data.shop_status == 3;
    switch (Save_Get(scene_no)) {
    case 9: return lottery ? 333 : 34;
    case 23: return lottery ? 334 : 35;
    case 24: return lottery ? 335 : 36;
    case 25: return lottery ? 336 : 37;
    case 29: return 38;
    default: return 37;
    }
}
