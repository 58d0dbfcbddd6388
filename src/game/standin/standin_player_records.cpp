// The player, house and shop records' services that the game framework
// uses, until those records are built. Weak, so their own definitions
// replace them.
#include "services/m_debug.h"
#include "frame/m_common_data.h"
#include "frame/game_neighbours.h"

#include "services/m_lib.h"

#define STANDIN __attribute__((weak))

// ---- player, house and shop records as the scene reads and writes them ----
#include "frame/play_neighbours.h"
__attribute__((weak)) s32 mPr_destiny_get(s32*, s32*, s32*) { return 0; }
__attribute__((weak)) void mPr_destiny_clear(void) {}

// ---- what the item numbers and names ask of the player and room records ----
#include "field/m_field_conv.h"

// The island room's layout number.
STANDIN u16 mFM_island_room_layout(void) { return 743; }

// ---- a new town's shop goods: the shop keeps what it has ----
#include "player_records/m_shop.h"
STANDIN void mSP_ShopGameStartCt(Game*) {}

// ---- the player steps of a game start: no mail, quests or designs yet ----
#include "save/start_neighbours.h"
