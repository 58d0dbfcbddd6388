// The 8-bit games' front end as the game entry and the game-state machine use
// it, until it is built: nothing is mounted, no save slot is named. Weak, so
// its own definitions replace it.
#include "game_neighbours.h"
#include "boot_neighbours.h"
#include "play_neighbours.h"

__attribute__((weak)) void ruvex_setCallback_getSaveChan(s32 (*)(s32*, s32*)) {}

__attribute__((weak)) void ruvex_mount_archive(void) {}
// Nothing is being mounted, so the mount has ended.
__attribute__((weak)) s32 ruvex_mount_archive_end_check(void) { return 1; }

// ---- the 8-bit game state's calls: the game starts, runs and stores
// nothing. The results are settings a test may change. ----
#include "ruvex_emu.h"
__attribute__((weak)) s32 ruvex_standin_init_result = 0;
__attribute__((weak)) s32 ruvex_standin_load_result = 0;
__attribute__((weak)) s32 ruvex_standin_cleanup_result = 0;
__attribute__((weak)) s32 ruvex_standin_frames = 0;
__attribute__((weak)) s32 ruvex_standin_game_no = -1;
__attribute__((weak)) s32 ruvex_init(s32 game_no, MY_MALLOC_FUNCS*, s32, MY_MALLOC_FUNCS*) {
    ruvex_standin_game_no = game_no;
    return ruvex_standin_init_result;
}
__attribute__((weak)) void ruvex_1frame(void) { ruvex_standin_frames++; }
__attribute__((weak)) s32 ruvex_cleanup(void) { return ruvex_standin_cleanup_result; }
__attribute__((weak)) s32 ruvex_rom_load_check(void) { return ruvex_standin_load_result; }

// ---- the sound library's 8-bit sound emulation: generate requests and
// its end do nothing until it is built.
__attribute__((weak)) void Sound_Write(s32, s32, s32) {}
__attribute__((weak)) void EmuSound_Exit(void) {}
