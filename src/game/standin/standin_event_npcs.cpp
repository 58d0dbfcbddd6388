// The event characters, until they are built.
#include "actors/m_actor.h"

// The ghost's reward lists come with the ghost: no item is drawn.
__attribute__((weak)) u16 aEGH_not_collect_get(void) { return 0; }
