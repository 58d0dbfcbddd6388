// The demo manager's frame entry, apart so that a scene test can stand in
// for it.
#include "m_demo.h"

void mDemo_Main(Game_play* play) { mDemo_frame(play); }
