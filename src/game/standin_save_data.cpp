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

STANDIN s32 mLd_CheckStartFlag(void) { return standin_start_flag; }
STANDIN void mLd_StartFlagOn(void) { standin_start_flag = 1; }
STANDIN s32 mCD_GetThisLandSlotNo_code(s32*, s32*) { return -1; }
// The town has no card file yet: the 8-bit save goes to card A.
STANDIN s32 mCD_GetThisLandSlotNo(void) { return -1; }
// Never cast off until the card files are built (tests may set the answer).
__attribute__((weak)) s32 mCD_standin_castingoff = 0;
STANDIN s32 mCD_castingoff_mura_chk(void) { return mCD_standin_castingoff; }



// Debug text of the saved mark and the card errors.
STANDIN void mFRm_PrintSavedDebug(gfxprint*) {}
STANDIN void mFRm_display_errInfo(gfxprint*) {}

// Moving to the next town at a scene's end: nothing to save.
#include "play_neighbours.h"
__attribute__((weak)) void mCD_toNextLand(void) {}

// ---- the title sequence's save-data calls: no valid save, no town loaded ----
__attribute__((weak)) void mFRm_clear_err_info(void) {}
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
__attribute__((weak)) s32 mLd_NullCheckLandName(const u8* name) {
    for (int i = 0; i < LAND_NAME_LEN; i++) {
        if (name[i] != ' ') return 0;
    }
    return 1;
}
__attribute__((weak)) void mLd_ClearLandName(u8* name) { std::memset(name, ' ', LAND_NAME_LEN); }
__attribute__((weak)) void mLd_CopyLandName(u8* dst, const u8* src) { std::memmove(dst, src, LAND_NAME_LEN); }
__attribute__((weak)) s32 mLd_CheckCmpLandName(const u8* a, const u8* b) {
    if (mLd_NullCheckLandName(a) || mLd_NullCheckLandName(b)) return 0;
    return std::memcmp(a, b, LAND_NAME_LEN) == 0;
}
__attribute__((weak)) s32 mLd_CheckCmpLand(const u8* name_a, u16 id_a, const u8* name_b, u16 id_b) {
    return id_a == id_b && mLd_CheckCmpLandName(name_a, name_b);
}
__attribute__((weak)) s32 mLd_CheckThisLand(const u8* name, u16 id) {
    return id == Save_Get(land_id) && std::memcmp(name, Save_Get(land_name), LAND_NAME_LEN) == 0;
}
__attribute__((weak)) s32 mLd_CheckId(u16 id) { return (id & 0x3000) == 0x3000; }
__attribute__((weak)) s32 mLd_PlayerManKindCheckNo(u8 player_no) { return player_no > 3; }
__attribute__((weak)) s32 mLd_PlayerManKindCheck(void) { return mLd_PlayerManKindCheckNo(common_data.player_no); }
// The town name with the town suffix, blank-filled to 72 bytes.
__attribute__((weak)) s32 mLd_GetLandNameStringAddMura(u8* out) {
    std::memset(out, ' ', 72);
    std::memcpy(out, Save_Get(land_name), LAND_NAME_LEN);
    return LAND_NAME_LEN;
}
__attribute__((weak)) void mLd_SetFreeStrLandMuraName(const u8*, s32) {}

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
