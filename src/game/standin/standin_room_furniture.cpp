// The room furniture manager's services that the field model uses, until
// the manager is built: every known furniture number has a valid profile.
// Weak, so its own definitions replace them.
#include "field/m_field_conv.h"

__attribute__((weak)) s32 aMR_check_valid_furniture(Item_no item) {
    s32 kind = item >> 12;
    return (kind == 1 || kind == 3) && !mNT_check_unknown(item);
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
