// The creatures not built yet, as the rest of the game asks for them. Weak,
// so their own definitions replace them.
#include "frame/play_neighbours.h"

// No fish tables yet: no fish is catchable, and the quests that ask for one
// fall back to the first of the kind.
__attribute__((weak)) u16 aSOG_get_fish_now(void) { return 0; }

// Insect programs not built yet: the insect leaves on its first frame.
#include "actor/insects/ac_insect.h"
namespace {
void leave_at_once(Actor* insect, Game_play* play) { aINS_destruct(insect, play); }
}  // namespace
__attribute__((weak)) void aIHT_actor_init(Actor* i, Game_play* p) { leave_at_once(i, p); }  // firefly
__attribute__((weak)) void aIGK_actor_init(Actor* i, Game_play* p) { leave_at_once(i, p); }  // cockroach
__attribute__((weak)) void aIHD_actor_init(Actor* i, Game_play* p) { leave_at_once(i, p); }  // spirit
__attribute__((weak)) void aIAB_actor_init(Actor* i, Game_play* p) { leave_at_once(i, p); }  // pond skater, diving beetle
__attribute__((weak)) void aIDG_actor_init(Actor* i, Game_play* p) { leave_at_once(i, p); }  // ground insects
__attribute__((weak)) void aIKR_actor_init(Actor* i, Game_play* p) { leave_at_once(i, p); }  // mole cricket
__attribute__((weak)) void aIMN_actor_init(Actor* i, Game_play* p) { leave_at_once(i, p); }  // bagworm, spider
__attribute__((weak)) void aIKN_actor_init(Actor* i, Game_play* p) { leave_at_once(i, p); }  // crabs
__attribute__((weak)) void aINM_actor_init(Actor* i, Game_play* p) { leave_at_once(i, p); }  // flea

// No fish shadows yet: a block's fish set places nothing.
struct Game_play;
__attribute__((weak)) void aSOG_gyoei_set(Actor*, Game_play*) {}

// No fish tables yet: every fish kind is of the smallest size class to the
// fishing float, and no fish has a model to hold in the hand.
#include "actor/field_actors/ac_uki.h"
__attribute__((weak)) s16 gyoei_type[aUKI_FISH_KIND_NUM][4] = {};
__attribute__((weak)) Gfx* aGYO_displayList[aUKI_FISH_KIND_NUM] = {};
