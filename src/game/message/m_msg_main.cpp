// The message window's frame in the play scene: the first controller's new
// presses drive it.
#include "services/m_controller.h"
#include "m_msg.h"
#include "frame/play_neighbours.h"

void mMsg_Main(Game_play*) { mMsg_window_frame(mMsg_Get_base_window_p(), getTrigger()); }
