// The message data's ARAM set-up as the game entry calls it, and the message
// window's text set-up list that the maker's logo calls, until messages are
// built: no message data, a list that only ends. Weak, so the message side's
// own definitions replace them.
#include "boot_neighbours.h"
#include "libvinery/dlemu/dlemu.h"

__attribute__((weak)) void mMsg_aram_init2(void) {}

__attribute__((weak)) Gfx mMsg_moji_setup_dl[] = {{static_cast<u64>(G_ENDDL) << 24, 0}};

// The message window as the port's services read it, until messages are
// built: no window record, so it reads as hidden.
struct mMsg_Window_c;
__attribute__((weak)) mMsg_Window_c* mMsg_Get_base_window_p(void) { return nullptr; }
__attribute__((weak)) int mMsg_Check_main_hide(mMsg_Window_c*) { return 1; }
