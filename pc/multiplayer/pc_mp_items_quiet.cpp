// The counter game code raises around item-layer writes that only mirror
// actors (an actor taking its unit, an actor's item put back as it goes):
// while it is above 0 the item sync sends nothing. Alone in its unit, so a
// program that hooks the item writes itself still links the counter.
#include "pc_mp_items.h"

s32 pc_mp_fg_quiet = 0;
