// The message data's ARAM set-up as the game entry calls it, the message
// window's text set-up list that the maker's logo calls and the debug text
// hooks, until messages are built: no message data, a list that only ends,
// no debug text. Weak, so the message side's own definitions replace them.
#include "m_debug.h"
#include "boot_neighbours.h"
#include "libvinery/dlemu/dlemu.h"

struct Graph;

__attribute__((weak)) void mMsg_aram_init2(void) {}

__attribute__((weak)) Gfx mMsg_moji_setup_dl[] = {{static_cast<u64>(G_ENDDL) << 24, 0}};

#define STANDIN __attribute__((weak))

// Debug text of the message window and the kanji level.
STANDIN void mMsg_debug_draw(gfxprint*) {}
STANDIN void mFont_KanjiLevel_debug(gfxprint*) {}

// No font drawing to start until fonts are built.
__attribute__((weak)) void mFont_Main_start(Graph*) {}
// The message window as the port's services read it, until messages are
// built: no window record, so it reads as hidden.
struct mMsg_Window_c;
__attribute__((weak)) mMsg_Window_c* mMsg_Get_base_window_p(void) { return nullptr; }
__attribute__((weak)) int mMsg_Check_main_hide(mMsg_Window_c*) { return 1; }

// The message window's life and frame: nothing to show.
#include "play_neighbours.h"
STANDIN void mMsg_ct(Game_play*) {}
STANDIN void mMsg_dt(Game_play*) {}
STANDIN void mMsg_Main(Game_play*) {}
STANDIN void mMsg_Draw(Game_play*) {}
STANDIN void mFont_ct(void) {}
STANDIN void mMsg_aram_init(void) {}
// Fonts draw nothing; the matrix set-up and its undoing keep the stack balanced.
STANDIN void mFont_SetMatrix(Graph*, s32) {}
STANDIN void mFont_UnSetMatrix(Graph*, s32) {}
STANDIN void mFont_SetMode(Graph*, s32) {}
STANDIN void mFont_CulcOrthoMatrix(TarnMtx*) {}
