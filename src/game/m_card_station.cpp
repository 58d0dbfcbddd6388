// Travel between towns: the station's check, keeping the next town, the
// passport file and the arrival.
#include "m_card_work.h"
#include "m_common_data.h"
#include "play_neighbours.h"

void mCD_toNextLand(void) {}
