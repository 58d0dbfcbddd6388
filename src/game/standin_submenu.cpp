// The submenu manager's services that the game framework uses, until it is
// built. Weak, so its own definitions replace them.
#include "m_debug.h"

#define STANDIN __attribute__((weak))

// The item debug screen.
STANDIN void mItemDebug_ItemDebugMain(void) {}
STANDIN void mItemDebug_ItemDebugDraw(gfxprint*) {}
