// The submenu manager's services that the game framework uses, until it is
// built. Weak, so its own definitions replace them.
#include "m_debug.h"

#define STANDIN __attribute__((weak))

// The item debug screen.
STANDIN void mItemDebug_ItemDebugMain(void) {}
STANDIN void mItemDebug_ItemDebugDraw(gfxprint*) {}

// ---- the submenu manager of the play scene: no menu ever opens ----
#include "play_neighbours.h"
__attribute__((weak)) void mSM_submenu_ovlptr_init(Game_play*) {}
__attribute__((weak)) void mSM_submenu_ct(Submenu*) {}
__attribute__((weak)) void mSM_submenu_ctrl(Game_play*) {}
__attribute__((weak)) void mSM_submenu_move(Submenu*) {}
__attribute__((weak)) void mSM_submenu_draw(Submenu*, Game_play*) {}
__attribute__((weak)) void mSM_submenu_dt(Submenu*) {}
__attribute__((weak)) void mSM_submenu_ovlptr_cleanup(Submenu*) {}
__attribute__((weak)) void mSM_Object_Exchange_keep_new_Menu(Game_play*) {}
