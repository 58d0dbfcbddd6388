// The event-manager services that the game uses, until they are built.
// Weak, so their own definitions replace them.
#include "services/m_debug.h"
#include "frame/game_neighbours.h"
#include "actors/actor_neighbours.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"

#define STANDIN __attribute__((weak))

// No running event has a layout map.
STANDIN s32 mEvMN_GetEventTypeMap(void) { return -1; }
STANDIN s32 mEvMN_GetMapIdx(s32) { return -1; }
// ---- the event manager: no structures or event NPCs are placed yet ----
#include "sdk/os.h"
STANDIN void mEvMN_run(Game_play_event*) {}
STANDIN void mEvMN_finish(Game_play_event*) {}
STANDIN void gohome_mask_start(void) { OSReport("event: the masked visitor would come today\n"); }
