// The actor layer's services that the game framework uses, until the actor
// layer is built.
#include "m_common_data.h"

#include <cstring>

void clip_clear(void) { std::memset(&common_data.clip, 0, sizeof(common_data.clip)); }
