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





// Moving to the next town at a scene's end: nothing to save.
#include "play_neighbours.h"
__attribute__((weak)) void mCD_toNextLand(void) {}

// ---- the title sequence's save-data calls: no valid save, no town loaded ----
__attribute__((weak)) void mCPk_InitPak(void) {}

// ---- the start routines of the game data and the controller pak ----
#include "scene_neighbours.h"
#include "m_common_data.h"
// The start routines set the start-kind code the map select reads; the
// preparation before a start succeeds unless a test says otherwise.
__attribute__((weak)) s32 mSDI_standin_before_result = 1;
__attribute__((weak)) s32 mSDI_standin_before_mode = -1;
__attribute__((weak)) s32 mSDI_standin_after_count = 0;
__attribute__((weak)) void mSDI_StartInitNew(Game*, s32, s32) { common_data.start_kind = 15; }
__attribute__((weak)) void mSDI_StartInitFrom(Game*, s32, s32) {
    common_data.start_kind = 7;
    common_data.player_decoy_flag = 1;
}
__attribute__((weak)) void mSDI_StartInitNewPlayer(Game*, s32, s32) { common_data.start_kind = 16; }
__attribute__((weak)) s32 mSDI_StartInitBefore(Game*, s32, s32 mode, s32) {
    mSDI_standin_before_mode = mode;
    return mSDI_standin_before_result;
}
__attribute__((weak)) void mSDI_StartInitAfter(Game*, s32, s32, s32) { mSDI_standin_after_count++; }
// No controller pak in this system: opening and saving fail.
__attribute__((weak)) mCPk_c* mCPk_get_pkinfo(void) { return nullptr; }
__attribute__((weak)) s32 mCPk_PakOpen(mCPk_c*, s32) { return 0; }
__attribute__((weak)) s32 mCPk_SavePak(Private_info*, void*, mCPk_c*) { return 0; }
// The land: the town's name and id as the save data holds them. An empty
// name (six spaces) never compares equal, not even to another empty name.
#include "m_land.h"
#include "m_common_data.h"
#include "m_handbill.h"
#include <cstring>
// The town's name for the message text; a never-set (zero or cleared) or
// empty name is no name.
__attribute__((weak)) s32 mLd_GetLandName(u8* out) {
    const u8* name = Save_Get(land_name);
    bool zero = true;
    for (int i = 0; i < LAND_NAME_LEN; i++) zero = zero && name[i] == 0;
    if (zero || name[0] == 0xFF || mLd_NullCheckLandName(name)) return 0;
    std::memcpy(out, name, LAND_NAME_LEN);
    return 1;
}

