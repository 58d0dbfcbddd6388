// The parts of the room furniture that are not built yet, in the weak forms
// the room manager runs with: its action input runs only the contact
// search, no demo picks a dialogue, and nothing rides on moving pieces.
// Weak, so their own definitions replace them.
#include "actor/furniture/ac_my_room.h"
#include "player/m_player_lib.h"

__attribute__((weak)) void aMR_MngFtrContactAction(My_Room_actor* room, Game_play* play) {
    aMR_AllContactCheck(room, &room->contact[0], &room->contact[1], get_player_actor_withoutCheck(play));
}

__attribute__((weak)) void aMR_SetFtrDemoMsg(My_Room_actor*, Game_play*) {}
// The room's switch operation belongs to the action input: until it is
// built a switch only toggles.
__attribute__((weak)) s32 aMR_FtrIdx2ChangeFtrSwitch(My_Room_actor*, s32 slot) {
    if (l_aMR_work.records == nullptr || slot < 0 || slot >= l_aMR_work.len) return 0;
    Ftr_record* r = &l_aMR_work.records[slot];
    r->switch_changed = 1;
    r->switch_on ^= 1;
    return 1;
}
__attribute__((weak)) void aMR_GetItemPosOnMovingFurniture(My_Room_actor*, Ftr_record*) {}
__attribute__((weak)) void aMR_RequestItemToUnFitFurniture(My_Room_actor*) {}

// The debug removal of a furniture through the room, until it is built:
// nothing removed.
__attribute__((weak)) void aMR_DeleteFurniture_Pemrick(Game_play*) {}
