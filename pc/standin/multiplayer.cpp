// The multiplayer's replication and menus, until they are built.
#include "pc_autosave.h"
#include "pc_multiplayer.h"
#include "pc_types.h"

#include <cstddef>

// No session to echo a positional sound to.
struct xyz_t;
__attribute__((weak)) void pc_mp_fx_sound(u16, const xyz_t*) {}


// The menus' multiplayer overlay and chat box: no overlay; the chat box is an
// empty box that only remembers being open.
namespace gui {
static bool s_chat_box_open = false;
__attribute__((weak)) bool MultiplayerOverlayWanted(void) { return false; }
__attribute__((weak)) void MultiplayerOverlay(void) {}
__attribute__((weak)) bool ChatAllowed(void) { return false; }
__attribute__((weak)) bool ChatIsOpen(void) { return s_chat_box_open; }
__attribute__((weak)) void ChatOpen(void) { s_chat_box_open = true; }
__attribute__((weak)) void ChatClose(void) { s_chat_box_open = false; }
__attribute__((weak)) bool ChatButtonHit(float, float) { return false; }
__attribute__((weak)) bool ChatWindowContains(float, float) { return false; }
}  // namespace gui
