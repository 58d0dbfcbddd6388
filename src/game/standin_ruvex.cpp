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
