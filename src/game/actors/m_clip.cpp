// The clip area's reset at scene start.
#include "m_clip.h"

void clip_clear(void) {
    for (void*& slot : common_data.clip.slots) slot = nullptr;
}
