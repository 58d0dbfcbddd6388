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
