// Sound sequencing until its remaining parts are built: the music request
// stack and its controllers, the channel engine's sequencer, and the music
// and rhythm helpers. Requests are taken and nothing plays. Weak, so the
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

// ---- music and rhythm helpers: no melody, rhythm or counter runs
__attribute__((weak)) s32 na_melody_id_hist[2] = {-1, -1};
STANDIN void Na_RhythmInit(void) {}
STANDIN void Na_MelodyInit(void) {}
STANDIN void Na_StaffRollInit(void) {}
STANDIN void Na_MelodyVoice(s16) {}
STANDIN void Na_StaffRollStart(u16) {}
STANDIN void Na_SetKappaSeqHandle(u8) {}
// A test may watch the melodies handed over.
__attribute__((weak)) void (*Na_standin_inst_hook)(u16, const u8*) = nullptr;
STANDIN void Na_Inst(u16 melody, u8* data) {
    if (Na_standin_inst_hook != nullptr) Na_standin_inst_hook(melody, data);
}
STANDIN u8 Na_InstCountGet(void) { return 254; }
STANDIN void Na_FurnitureInst(s32, u8, u8*, u16, f32) {}
STANDIN void Na_FurnitureInstPos(s32, u16, f32) {}
STANDIN void Na_RhythmStart(s32, s8, s8) {}
STANDIN void Na_RhythmStop(s32) {}
STANDIN void Na_RhythmAllStop(void) {}
STANDIN void Na_RhythmPos(s32, u8, u16, f32) {}
STANDIN f32 Na_GetRhythmAnimCounter(s32) { return 0.0f; }
STANDIN s32 Na_GetRhythmDelay(s32) { return -1; }

// ---- the sequence player: starts and releases change nothing yet
STANDIN void Nas_ReleaseGroup(group_*) {}
STANDIN void Nas_InitMySeq(group_*) {}
