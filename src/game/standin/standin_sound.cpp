// Sound sequencing until its remaining parts are built: what the music
// controllers ask of the shop and player subsystems. Weak, so the real
// definitions replace them.
#include "frame/game_neighbours.h"
#include "frame/play_neighbours.h"
#include "sound/m_bgm_pscomp.h"
#include "zaudio/zaudio.h"

#define STANDIN __attribute__((weak))

// The shops never force their doors open and close at 22:00.
STANDIN s32 mSP_force_opend(void) { return 0; }
STANDIN s32 mSP_GetShopCloseTime_Bgm(void) { return 22; }
