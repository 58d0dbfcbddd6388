// The parts of the room furniture that are not built yet, in the weak forms
// the room manager runs with: its message machine ends any state at once.
// Weak, so their own definitions replace them.
#include "actor/furniture/ac_my_room.h"

__attribute__((weak)) void aMR_MessageControl(My_Room_actor* room, Game_play*) {
    room->msg_now = 0;
    room->msg_next = 0;
}

// The debug removal of a furniture through the room, until it is built:
// nothing removed.
__attribute__((weak)) void aMR_DeleteFurniture_Pemrick(Game_play*) {}
