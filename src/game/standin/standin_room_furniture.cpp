// The parts of the room furniture that are not built yet, in the weak forms
// the room manager runs with: its action input runs only the contact
// search, its message machine ends any state at once, and nothing rides on
// moving pieces. Weak, so their own definitions replace them.
#include "actor/furniture/ac_my_room.h"
#include "player/m_player_lib.h"

__attribute__((weak)) void aMR_MngFtrContactAction(My_Room_actor* room, Game_play* play) {
    aMR_AllContactCheck(room, &room->contact[0], &room->contact[1], get_player_actor_withoutCheck(play));
}

__attribute__((weak)) void aMR_SetFtrDemoMsg(My_Room_actor*, Game_play*) {}
__attribute__((weak)) void aMR_MessageControl(My_Room_actor* room, Game_play*) {
    room->msg_now = 0;
    room->msg_next = 0;
}
__attribute__((weak)) void aMR_GetItemPosOnMovingFurniture(My_Room_actor*, Ftr_record*) {}
__attribute__((weak)) void aMR_RequestItemToUnFitFurniture(My_Room_actor*) {}

// The debug removal of a furniture through the room, until it is built:
// nothing removed.
__attribute__((weak)) void aMR_DeleteFurniture_Pemrick(Game_play*) {}
