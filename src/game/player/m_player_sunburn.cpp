// The player's tan. Enough midday summer sun in the town without an umbrella
// makes a rise of the tan due, applied when the player leaves the scene or
// wades into the next block; on the mainland at most one rank a day. After
// two grace days the tan fades by one rank a day. The rank lives in the
// player's saved record, so what comes from a save is put into range first.
#include "m_player.h"
#include "m_player_lib.h"

#include "camera_events/m_event.h"
#include "field/m_field_info.h"
#include "field/m_field_move.h"
#include "frame/m_common_data.h"
#include "frame/m_kankyo.h"
#include "player_records/m_private.h"
#include "services/lb_rtc.h"
#include "services/m_time.h"
#include "player_records/m_private_types.h"

namespace {

constexpr s32 kIslandLimit = 18000;    // 5 minutes at 60 frames a second
constexpr s32 kMainlandLimit = 54000;  // 15 minutes
constexpr s8 kTopRank = 8;

mPr_sunburn_t* record() {
    Private_info* priv = common_data.now_private;
    return priv != nullptr ? &priv->sunburn : nullptr;
}

lbRTC_ymd today() {
    lbRTC_ymd d;
    mTM_set_renew_time(&d, &common_data.time.now_time);
    return d;
}

s32 days_since(const lbRTC_ymd& date) {
    const lbRTC_ymd now = today();
    return lbRTC_GetIntervalDays2(&date, &now);
}

bool date_decodes(const lbRTC_ymd& d) {
    lbRTC_time t{};
    t.year = d.year;
    t.month = d.month;
    t.day = d.day;
    return lbRTC_IsValidTime(&t) != 0;
}

// Nothing fades or is dated indoors, in the title demo or without a tan.
bool gate(const mPr_sunburn_t* s) {
    return s != nullptr && mEv_CheckTitleDemo() <= 0 && mFI_GetFieldId() <= 0x0FFF && s->rank > 0;
}

bool in_season(const lbRTC_time& t) {
    return t.month == 8 || (t.month == 7 && t.day > 15) || (t.month == 9 && t.day <= 15);
}

}  // namespace

// A saved record is trusted only within its ranges: a rank outside 0-8 is
// brought into them, a date that does not decode becomes today.
void Player_actor_Check_player_sunburn_SaveData(Private_info* priv) {
    if (priv == nullptr) return;
    mPr_sunburn_t& s = priv->sunburn;
    if (s.rank < 0) s.rank = 0;
    if (s.rank > kTopRank) s.rank = kTopRank;
    if (!date_decodes(s.last_changed)) s.last_changed = today();
}

void Player_actor_Check_player_sunburn_ChangeDay(Player_actor*) {
    mPr_sunburn_t* s = record();
    if (!gate(s)) return;
    // A clock set back moves the date with it, and never fades the tan.
    if (days_since(s->last_changed) < 0) s->last_changed = today();
}

void Player_actor_Check_player_sunburn_rankdown_interval(Player_actor*) {
    mPr_sunburn_t* s = record();
    if (!gate(s) || static_cast<s8>(s->rankdown_days) <= 0) return;
    const s32 d = days_since(s->last_changed);
    if (d <= 0) return;
    if (s->rankdown_days > 1) {
        lbRTC_time t;
        mTM_ymd_2_time(&t, &s->last_changed);
        lbRTC_Add_DD(&t, 1);
        mTM_set_renew_time(&s->last_changed, &t);
    }
    const s32 left = static_cast<s32>(s->rankdown_days) - (d == 1 ? 1 : 2);
    s->rankdown_days = static_cast<u8>(left < 0 ? 0 : left);
}

void Player_actor_Check_player_sunburn_rankdown(Player_actor* player) {
    mPr_sunburn_t* s = record();
    if (!gate(s) || player->sunburn_rankdown) return;
    if (days_since(s->last_changed) - static_cast<s32>(s->rankdown_days) > 0) player->sunburn_rankdown = 1;
}

void Player_actor_Check_player_sunburn_rankup(Player_actor* player) {
    mPr_sunburn_t* s = record();
    if (s == nullptr || player->sunburn_rankup) return;
    if (mEv_CheckTitleDemo() > 0 || (mFI_GetFieldId() & 0xF000) != 0 || mEv_CheckFirstIntro() ||
        mEnv_NowWeather() != 0) {
        return;
    }
    const s32 kind = Player_actor_Get_ItemKind(player, player->main_index);
    if (kind >= 11 && kind <= 50) return;
    const lbRTC_time& now = common_data.time.now_time;
    if (now.hour < 10 || now.hour > 16) return;
    const bool island = mFI_CheckInIsland() != 0;
    if (!island) {
        if (!in_season(now)) return;
        // A mainland tan must pass a grace step before the next.
        if (s->rank > 0 && s->rankdown_days > 1) return;
    }
    if (player->sunburn_rankdown) return;
    const s32 limit = island ? kIslandLimit : kMainlandLimit;
    if (common_data.sunburn_count >= limit) player->sunburn_rankup = 1;
    common_data.sunburn_count += 1;
}

s32 Player_actor_Set_player_sunburn_rankup(Player_actor* player, Game_play*) {
    mPr_sunburn_t* s = record();
    if (s == nullptr || !player->sunburn_rankup) return 0;
    if (s->rank < kTopRank) s->rank = static_cast<s8>(s->rank + 1);
    s->last_changed = today();
    s->rankdown_days = 2;
    common_data.sunburn_count = 0;
    player->sunburn_rankup = 0;
    return 1;
}

s32 Player_actor_Set_player_sunburn_rankdown(Player_actor* player, Game_play*) {
    mPr_sunburn_t* s = record();
    if (s == nullptr || !player->sunburn_rankdown) return 0;
    const s32 n = days_since(s->last_changed) - static_cast<s32>(s->rankdown_days);
    if (n <= 0) {
        player->sunburn_rankdown = 0;
        return 0;
    }
    const s32 rank = s->rank - n;
    s->rank = static_cast<s8>(rank < 0 ? 0 : rank);
    s->last_changed = today();
    return 1;
}

namespace {
void common_checks(Player_actor* player) {
    Player_actor_Check_player_sunburn_SaveData(common_data.now_private);
    Player_actor_Check_player_sunburn_ChangeDay(player);
    Player_actor_Check_player_sunburn_rankdown_interval(player);
    Player_actor_Check_player_sunburn_rankdown(player);
}
}  // namespace

void Player_actor_Check_player_sunburn_for_ct(Player_actor* player, Game_play* play) {
    common_checks(player);
    Player_actor_Set_player_sunburn_rankdown(player, play);
}

void Player_actor_Check_player_sunburn_for_main(Player_actor* player, Game_play*) {
    common_checks(player);
    Player_actor_Check_player_sunburn_rankup(player);
}

void Player_actor_Check_player_sunburn(Player_actor* player, Game_play* play) {
    Player_actor_Check_player_sunburn_ChangeDay(player);
    Player_actor_Check_player_sunburn_for_main(player, play);
}

void Player_actor_Check_player_sunburn_for_dt(Player_actor* player, Game_play* play) {
    common_checks(player);
    Player_actor_Set_player_sunburn_rankup(player, play);
    Player_actor_Set_player_sunburn_rankdown(player, play);
}
