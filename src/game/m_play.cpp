// The play scene's queries other modules use.
#include "m_play.h"

s32 _Game_play_isPause(Game_play* play) { return play->pause.paused != 0 ? 1 : 0; }
