// The creatures not built yet, as the rest of the game asks for them. Weak,
// so their own definitions replace them.
#include "frame/play_neighbours.h"

// Insect programs not built yet: the insect leaves on its first frame.
#include "actor/insects/ac_insect.h"
namespace {
void leave_at_once(Actor* insect, Game_play* play) { aINS_destruct(insect, play); }
}  // namespace
__attribute__((weak)) void aIHT_actor_init(Actor* i, Game_play* p) { leave_at_once(i, p); }  // firefly
__attribute__((weak)) void aIGK_actor_init(Actor* i, Game_play* p) { leave_at_once(i, p); }  // cockroach
__attribute__((weak)) void aIHD_actor_init(Actor* i, Game_play* p) { leave_at_once(i, p); }  // spirit
__attribute__((weak)) void aIDG_actor_init(Actor* i, Game_play* p) { leave_at_once(i, p); }  // ground insects
__attribute__((weak)) void aIMN_actor_init(Actor* i, Game_play* p) { leave_at_once(i, p); }  // bagworm, spider
__attribute__((weak)) void aIKN_actor_init(Actor* i, Game_play* p) { leave_at_once(i, p); }  // crabs
