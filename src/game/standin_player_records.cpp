// The player, house and shop records' services that the game framework
// uses, until those records are built. Weak, so their own definitions
// replace them.
#include "m_debug.h"
#include "game_neighbours.h"

#define STANDIN __attribute__((weak))

STANDIN void Kabu_manager(void) {}

// Debug text and the town's money and goods factors.
STANDIN s32 mPr_GetMoneyPower(void) { return 0; }
STANDIN s32 mPr_GetGoodsPower(void) { return 0; }
STANDIN void mPr_PrintMapInfo_debug(gfxprint*) {}
STANDIN void mSP_PrintNowShopSalesSum(gfxprint*) {}
STANDIN void mRmTp_DrawRuvexInfo(gfxprint*) {}
STANDIN void mRmTp_MakeRuvex_Fdebug(void) {}

// ---- player, house and shop records as the scene reads and writes them ----
#include "play_neighbours.h"
__attribute__((weak)) void mSP_init_check_door(void) {}
__attribute__((weak)) void mHm_SetNowHome(void) {}
__attribute__((weak)) void Kabu_decide_price_schedule(void) {}
__attribute__((weak)) s32 mLd_CheckCmpLand_trip(void) { return 0; }
__attribute__((weak)) u32 mPr_visit_flag_get(void) { return 0; }
__attribute__((weak)) void mPr_visit_flag_set(u32) {}
__attribute__((weak)) s32 mSP_SelectRandomItem_New(u16* item) {
    *item = 0;
    return 0;
}
__attribute__((weak)) void mHsRm_GetHuusuiRoom(void*, s32) {}
__attribute__((weak)) void mPr_calendar_date_byte_set(u8) {}
__attribute__((weak)) s32 mPr_destiny_get(s32*, s32*, s32*) { return 0; }
__attribute__((weak)) void mPr_destiny_clear(void) {}
// Writes into the player and house records: the records come with their
// owner, so these write nothing.
__attribute__((weak)) void mPr_ClearPrivateInfo(s32) {}
__attribute__((weak)) void mPr_RandomSetPlayerData_title_demo(void) {}
__attribute__((weak)) void mHm_ResetHomeForTitle(s32) {}
// Room types: no scene has a light switch until they are built. The scene's
// switch is -1 (none), 0 (off) or 1 (on); only a switch that exists turns.
__attribute__((weak)) s32 mRmTp_standin_scene_switch = -1;
__attribute__((weak)) s32 mRmTp_SceneHasLightSwitch(void) { return mRmTp_standin_scene_switch >= 0; }
__attribute__((weak)) s32 mRmTp_LightSwitchIsOn(void) { return mRmTp_standin_scene_switch == 1; }
__attribute__((weak)) void mRmTp_NowSceneLightSwitchON(void) {
    if (mRmTp_standin_scene_switch >= 0) mRmTp_standin_scene_switch = 1;
}
__attribute__((weak)) void mRmTp_NowSceneLightSwitchOFF(void) {
    if (mRmTp_standin_scene_switch >= 0) mRmTp_standin_scene_switch = 0;
}
__attribute__((weak)) s32 mRmTp_Index2LightSwitchStatus(s32) { return 1; }
__attribute__((weak)) void mRmTp_IndexLightSwitchOFF(s32) {}
__attribute__((weak)) s32 mRmTp_PleaseDrawLightSwitch(void) { return 0; }

// ---- the player records as the scenes read them ----
#include "scene_neighbours.h"
// A record is registered when its player id is set.
__attribute__((weak)) s32 mPr_CheckPrivate(const Private_info* priv) {
    return priv != nullptr && priv->player_id.player_id != 0;
}
__attribute__((weak)) void mPr_CopyPlayerName(u8* dst, const Private_info* priv) {
    for (int i = 0; i < PLAYER_NAME_LEN; i++) dst[i] = priv->player_id.player_name[i];
}
