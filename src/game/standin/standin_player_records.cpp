// The player, house and shop records' services that the game framework
// uses, until those records are built. Weak, so their own definitions
// replace them.
#include "services/m_debug.h"
#include "frame/m_common_data.h"
#include "frame/game_neighbours.h"

#include "services/m_lib.h"

#define STANDIN __attribute__((weak))

STANDIN void Kabu_manager(void) {}


// ---- player, house and shop records as the scene reads and writes them ----
#include "frame/play_neighbours.h"
__attribute__((weak)) void mSP_init_check_door(void) {}
__attribute__((weak)) void Kabu_decide_price_schedule(void) {}
__attribute__((weak)) s32 mLd_CheckCmpLand_trip(void) { return 0; }
__attribute__((weak)) u32 mPr_visit_flag_get(void) { return 0; }
__attribute__((weak)) void mPr_visit_flag_set(u32) {}
__attribute__((weak)) void mPr_calendar_date_byte_set(u8) {}
__attribute__((weak)) s32 mPr_destiny_get(s32*, s32*, s32*) { return 0; }
__attribute__((weak)) void mPr_destiny_clear(void) {}
// The title demo's houses: reset by the house rating, not built yet.
__attribute__((weak)) void mHm_ResetHomeForTitle(s32) {}

// ---- what the item numbers and names ask of the player and room records ----
#include "field/m_field_conv.h"
// The shop keeps its stage's own layout and ground; house rooms keep theirs.
STANDIN s32 mSP_GetNowShopFgNum(void) { return 0; }
STANDIN s32 mSP_GetNowShopBgNum(void) { return 0; }

// Island action bits of the current player: nothing is recorded yet.
// The shop calendar comes later: the shop reads as open (state 2) unless a
// test asks for another state.
__attribute__((weak)) s32 mSP_standin_shop_state = 2;
STANDIN s32 mSP_ShopOpen(void) { return mSP_standin_shop_state; }
// The shop's calendar of sales days comes with the shop's days: a plain day.
STANDIN s32 mSP_CheckShopNormalStatus_Quest(void) { return 1; }

// The working-player and lighthouse-trip checks of the scene actor
// registration: neither holds until the schedules are built.
STANDIN s32 mSC_check_ArbeitPlayer(void) { return 0; }
STANDIN s32 mSC_LightHouse_travel_check(void) { return 0; }
// The island room's layout number.
STANDIN u16 mFM_island_room_layout(void) { return 743; }

// ---- the player steps of a game start: no mail, quests or designs yet ----
#include "save/start_neighbours.h"
// The item passwords' letters to villagers: no letter carries a password.
struct Mail;
STANDIN s32 mMpswd_ReceiveHPMail(Mail*) { return 0; }
// The fishing tourney: no tourney days, no record holder, no upkeep.
#include "submenu/submenu_neighbours.h"
STANDIN void mEv_fishday(lbRTC_ymd*, const lbRTC_time*) {}
STANDIN void mEv_fishRecord_holder(u8*, s32* size, const lbRTC_ymd*) {
    if (size != nullptr) *size = 0;
}
STANDIN void mFR_fishmail(void) {}


