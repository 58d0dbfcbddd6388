// Sound sequencing until its remaining parts are built: the scheduled-event
// field music, what the music controllers ask of the shop and player
// subsystems, and the channel engine's sequencer. Weak, so the real
// definitions replace them.
#include "game_neighbours.h"
#include "play_neighbours.h"
#include "m_bgm_pscomp.h"
#include "zaudio/zaudio.h"

#define STANDIN __attribute__((weak))

// The scheduled-event field music plays nothing yet.
STANDIN void mBGMFieldSchedEv_move(Bgm_control*) {}
// The shops never force their doors open and close at 22:00.
STANDIN s32 mSP_force_opend(void) { return 0; }
STANDIN s32 mSP_GetShopCloseTime_Bgm(void) { return 22; }

// ---- the channel engine's sequencer: the boot jingle never plays
STANDIN void Zaq_Reset(void) {}
STANDIN void Zam_InitRegistTrack(void) {}
STANDIN void Zaq_SetSeqData(u8*, s32) {}
STANDIN void Zaq_StartSeq(void) {}
