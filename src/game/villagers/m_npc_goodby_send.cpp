// Delivering the pending goodbye letter (kept apart so that a test may watch
// the call instead).
#include "m_npc_remove.h"

void mNpc_SendRegisteredGoodbyMail(void) { mNpc_SendGoodbyAnimalMail(mNpc_GetGoodbyMailP()); }
