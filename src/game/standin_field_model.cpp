// The town field model's later services, until they are built: no scene
// start or end work, and the town's third ground step absent. Weak, so their own definitions replace
// them.
#include "m_debug.h"
#include "game_neighbours.h"
#include "actor_neighbours.h"
#include "play_neighbours.h"
#include "m_actor.h"
#include "standin_field_model.h"

#define STANDIN __attribute__((weak))


// Debug text: nothing to show yet.
STANDIN void mFAs_PrintFieldAssessment(gfxprint*) {}
STANDIN void mAGrw_PrintFossilHaniwa_debug(gfxprint*) {}


// ---- what the play scene starts and ends of the field model ----
STANDIN void mFI_ClearFieldIdentifiers(void) {}

// What the field step calls of the shells, mushrooms and the island:
// nothing to do until they are built.

// The clay figures wait for the daily renewal.
STANDIN void mAGrw_OrderSetHaniwa(void) {}

// ---- the town's ground steps ----
STANDIN mFI_standin_terrain_c mFI_standin_terrain = {};


// ---- what field make and the scene start call of the later parts ----
#include "m_field_make.h"
#include "lb_rtc.h"
STANDIN void mFI_ClearColKeep(void) {}
// The daily renewal, trees and buried-item repair.
STANDIN void mAGrw_ChangeCedar2Tree(void) {}
STANDIN void mAGrw_RenewalFgItem(lbRTC_time*) {}
STANDIN void mAGrw_RepairErrorDeposit(void) {}
STANDIN void mAGrw_SetXmasTree(void) {}
// Trees do not die and snowmen keep no records yet.
STANDIN Item_no mAGrw_KillTree(Item_no item) { return item; }
STANDIN void mSN_ClearSnowman(Item_no*) {}
// The working-player and lighthouse-trip checks of the scene actor
// registration: neither holds until the schedules are built.
STANDIN s32 mSC_check_ArbeitPlayer(void) { return 0; }
STANDIN s32 mSC_LightHouse_travel_check(void) { return 0; }
// The island room's layout number.
STANDIN u16 mFM_island_room_layout(void) { return 743; }

// The three trash items.
STANDIN s32 mFAs_CheckDust(u16 item) { return item >= 0x250E && item <= 0x2510; }
// ---- what the house records ask of the island and cockroach records: an
// island starts without a host and with a fresh cottage; a house's
// cockroach state starts empty, stamped with the current time ----
#include "m_common_data.h"
#include "m_home.h"
#include <cstring>
__attribute__((weak)) void mCkRh_InitGokiSaveData_1Room_ByHomeData(Home_info* home) {
    std::memset(home->goki, 0, sizeof(home->goki));
    std::memcpy(home->goki, &common_data.time.now_time, sizeof(lbRTC_time));
}
__attribute__((weak)) void mCkRh_InitGokiSaveData_IslandPlayerRoom(void* cottage) {
    std::memset(static_cast<mISL_cottage*>(cottage)->state, 0, sizeof(mISL_cottage::state));
}
// The town's field rank is assessed with the daily renewal; nothing to do yet.
STANDIN void mFAs_SetFieldRank(void) {}
