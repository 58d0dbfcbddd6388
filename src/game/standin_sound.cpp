// The sound system as the boot loader and the game loop drive it, until the
// sound side is built: the ARAM size is computed, the boot is done at once
// and nothing plays. Weak, so the sound side's own definitions replace them.
#include "boot_neighbours.h"
#include "game_neighbours.h"

#define STANDIN __attribute__((weak))

STANDIN u32 Na_GetAudioARAMSize(u32 audio_rom_size, u32 boot_sound_size) {
    return audio_rom_size + boot_sound_size + 66560u;
}
STANDIN void Na_InitAudio(void (*)(void), void*, u32, u32) {}
STANDIN s32 Na_CheckVesmoBoot(void) { return 1; }
STANDIN void Na_GameFrame(void) {}

STANDIN void mBGM_ct(void) {}
STANDIN void mBGM_init(void) {}
STANDIN void mBGM_main(Game*) {}
STANDIN void mBGM_cleanup(void) {}
STANDIN void mBGM_reset(void) {}
STANDIN void sAdo_GameFrame(void) {}
STANDIN void sAdo_SoftReset(void) {}

// ---- game sound as the play scene asks it: fade-outs are done at once ----
#include "play_neighbours.h"
STANDIN void sAdo_Set_ongenpos_refuse_fg(s32) {}
STANDIN void sAdo_RoomType(u8) {}
STANDIN s32 sAdo_BgmFadeoutCheck(void) { return 1; }
STANDIN s32 sAdo_SeFadeoutCheck(void) { return 1; }
STANDIN void mBGMPsComp_make_ps_wipe(u16) {}
// The sound restart of the second game is ready at once.
STANDIN void mBGMPsComp_scene_mode(u8) {}
STANDIN void mBGMPsComp_museum_status(u8) {}
STANDIN void mBGMPsComp_make_ps_lost_fanfare(u16, u16) {}
STANDIN void Na_RestartPrepare(void) {}
STANDIN s32 Na_CheckRestartReady(void) { return 1; }
STANDIN void Na_Restart(void) {}

// ---- the 8-bit game state and the map select ----
#include "scene_neighbours.h"
// The sound side is ready for an 8-bit game at once; the hand-back and the
// system sounds are counted, so that callers can be checked.
__attribute__((weak)) s32 sAdo_standin_subgame_end_count = 0;
__attribute__((weak)) s32 sAdo_standin_systrg_count = 0;
__attribute__((weak)) u16 sAdo_standin_systrg_last = 0;
__attribute__((weak)) s32 sAdo_standin_subgame_ok = 1;
STANDIN s32 sAdo_SubGameOK(void) { return sAdo_standin_subgame_ok; }
STANDIN void sAdo_SubGameEnd(void) { sAdo_standin_subgame_end_count++; }
STANDIN void sAdo_SysTrgStart(u16 sound) {
    sAdo_standin_systrg_count++;
    sAdo_standin_systrg_last = sound;
}
