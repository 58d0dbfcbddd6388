// The save-data layer's services that the game framework uses, until that
// layer is built: the memory-card layer is started, no town is on a card.
// Weak, so its own definitions replace them.
#include "m_debug.h"
#include "game_neighbours.h"
#include "m_common_data.h"
#include "boot_neighbours.h"
#include "sdk/card.h"

#include <cstring>

#define STANDIN __attribute__((weak))

static s32 standin_start_flag = 0;

STANDIN void mCD_save_data_aram_malloc(void) {}
STANDIN s32 mLd_CheckStartFlag(void) { return standin_start_flag; }
STANDIN void mLd_StartFlagOn(void) { standin_start_flag = 1; }
STANDIN s32 mCD_GetThisLandSlotNo_code(s32*, s32*) { return -1; }
STANDIN s32 mCD_castingoff_mura_chk(void) { return 0; }

STANDIN void mFRm_ClearSaveCheckData(mFRm_chk_t* save_check) {
    save_check->time_stamp = 0xFFFFFFFFu;
    save_check->land_id = 0xFFFF;
    std::memset(save_check->land_name, 0xFF, sizeof(save_check->land_name));
    save_check->checksum = 0;
}

__attribute__((weak)) void mCD_init_card(void) { CARDInit(); }

// Debug text of the saved mark and the card errors.
STANDIN void mFRm_PrintSavedDebug(gfxprint*) {}
STANDIN void mCD_PrintErrInfo(gfxprint*) {}
STANDIN void mFRm_display_errInfo(gfxprint*) {}

// Moving to the next town at a scene's end: nothing to save.
#include "play_neighbours.h"
__attribute__((weak)) void mCD_toNextLand(void) {}

// ---- the title sequence's save-data calls: no valid save, no town loaded ----
__attribute__((weak)) s32 mFRm_CheckSaveData(void) { return 0; }
__attribute__((weak)) void mFRm_clear_err_info(void) {}
__attribute__((weak)) void mCD_InitAll(void) {}
__attribute__((weak)) void mCD_SD_static_clear(void) {}
__attribute__((weak)) void mCPk_InitPak(void) {}
__attribute__((weak)) s32 mCD_LoadLand(void) { return 0; }
__attribute__((weak)) void mCD_set_aram_save_data(void) {}
