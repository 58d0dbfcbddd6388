// The camera, demo and event services that the game framework uses, until
// they are built: the title-demo number, -1 until one is set. Weak, so their
// own definitions replace them.
#include "m_debug.h"
#include "game_neighbours.h"
#include "actor_neighbours.h"

#define STANDIN __attribute__((weak))

static s32 standin_title_demo = -1;

STANDIN s32 mEv_CheckTitleDemo(void) { return standin_title_demo; }
STANDIN void mEv_SetTitleDemo(s32 number) { standin_title_demo = number; }

// Debug text of the running events.
STANDIN void mEv_debug_print4f(gfxprint*) {}
STANDIN void mEv_sp_debug_print4f(gfxprint*) {}

// Events as the actor layer asks them, until the event calendar is built:
// nobody does the first job (a test may say otherwise through
// mEv_standin_first_job).

__attribute__((weak)) s32 mEv_standin_first_job = 0;
__attribute__((weak)) s32 mEv_CheckFirstJob(void) { return mEv_standin_first_job; }
