// The parts of the room furniture that are not built yet, in the weak forms
// the room manager runs with.
// Weak, so their own definitions replace them.
#include "actor/furniture/ac_my_room.h"

// The debug removal of a furniture through the room, until it is built:
// nothing removed.
__attribute__((weak)) void aMR_DeleteFurniture_Pemrick(Game_play*) {}
