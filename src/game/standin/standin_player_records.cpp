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
__attribute__((weak)) void mPr_calendar_date_byte_set(u8) {}
// The title demo's houses: reset by the house rating, not built yet.
__attribute__((weak)) void mHm_ResetHomeForTitle(s32) {}

// ---- the player steps of a game start: no mail, quests or designs yet ----
#include "save/start_neighbours.h"
