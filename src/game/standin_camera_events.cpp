// Events as the actor layer asks them, until the event calendar is built:
// nobody does the first job (a test may say otherwise through
// mEv_standin_first_job).
#include "actor_neighbours.h"

__attribute__((weak)) s32 mEv_standin_first_job = 0;
__attribute__((weak)) s32 mEv_CheckFirstJob(void) { return mEv_standin_first_job; }
