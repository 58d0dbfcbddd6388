// The message data's ARAM set-up as the game entry calls it, and the message
// window's text set-up list that the maker's logo calls, until messages are
// built: no message data, a list that only ends. Weak, so the message side's
// own definitions replace them.
#include "boot_neighbours.h"
#include "libvinery/dlemu/dlemu.h"

struct Graph;

__attribute__((weak)) void mMsg_aram_init2(void) {}

__attribute__((weak)) Gfx mMsg_moji_setup_dl[] = {{static_cast<u64>(G_ENDDL) << 24, 0}};

// No font drawing to start until fonts are built.
__attribute__((weak)) void mFont_Main_start(Graph*) {}
