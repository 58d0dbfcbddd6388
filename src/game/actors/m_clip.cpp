// The clip area's reset at scene start.
#include "m_clip.h"
#include "frame/m_common_data.h"

// Fixed at compile time: no actor's constructor can see it unset.
constinit void** const clip_slots = common_data.clip.slots;

void clip_clear(void) {
    for (void*& slot : common_data.clip.slots) slot = nullptr;
}
