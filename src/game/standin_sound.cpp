// Sound sequencing until its remaining parts are built: the music request
// stack and its controllers and the channel engine's sequencer. Requests are
// taken and nothing plays. Weak, so the
// sound side's own definitions replace them.
#include "game_neighbours.h"
#include "play_neighbours.h"
#include "zaudio/zaudio.h"

#define STANDIN __attribute__((weak))

STANDIN void mBGM_ct(void) {}
STANDIN void mBGM_init(void) {}
STANDIN void mBGM_main(Game*) {}
STANDIN void mBGM_cleanup(void) {}
STANDIN void mBGM_reset(void) {}
STANDIN void mBGMPsComp_make_ps_wipe(u16) {}
// The sound restart of the second game is ready at once.
STANDIN void mBGMPsComp_scene_mode(u8) {}
STANDIN void mBGMPsComp_museum_status(u8) {}
STANDIN void mBGMPsComp_make_ps_lost_fanfare(u16, u16) {}

// ---- the channel engine's sequencer: the boot jingle never plays
STANDIN void Zaq_Reset(void) {}
STANDIN void Zam_InitRegistTrack(void) {}
STANDIN void Zaq_SetSeqData(u8*, s32) {}
STANDIN void Zaq_StartSeq(void) {}
