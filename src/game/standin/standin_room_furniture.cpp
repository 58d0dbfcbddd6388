// The parts of the room furniture that are not built yet, in the weak forms
// the room manager runs with: its action input runs only the contact
// search, its message machine ends any state at once, and nothing rides on
// moving pieces. Weak, so their own definitions replace them.
#include "actor/furniture/ac_my_room.h"
#include "player/m_player_lib.h"

__attribute__((weak)) void aMR_MngFtrContactAction(My_Room_actor* room, Game_play* play) {
    aMR_AllContactCheck(room, &room->contact[0], &room->contact[1], get_player_actor_withoutCheck(play));
}

// The two display lists of a room icon; until the furniture models are
// loaded each only ends.
#include "libvinery/dlemu/dlemu.h"
static Gfx standin_room_icon_gfx[2][1] = {{{static_cast<u64>(0xDF000000u), 0}}, {{static_cast<u64>(0xDF000000u), 0}}};
__attribute__((weak)) Gfx* aMR_IconNo2Gfx1(s32) { return standin_room_icon_gfx[0]; }
__attribute__((weak)) Gfx* aMR_IconNo2Gfx2(s32) { return standin_room_icon_gfx[1]; }
// Items kept inside furniture are not written back into a save copy.
__attribute__((weak)) void aMR_PC_StorageIntoCopy(u8*, u32) {}

// No room music plays a waltz to keep until the room manager is built.
__attribute__((weak)) void aMR_SaveWaltzTempo2(void) {}
__attribute__((weak)) void aMR_SetFtrDemoMsg(My_Room_actor*, Game_play*) {}
__attribute__((weak)) void aMR_MessageControl(My_Room_actor* room, Game_play*) {
    room->msg_now = 0;
    room->msg_next = 0;
}
__attribute__((weak)) void aMR_GetItemPosOnMovingFurniture(My_Room_actor*, Ftr_record*) {}
__attribute__((weak)) void aMR_RequestItemToUnFitFurniture(My_Room_actor*) {}
