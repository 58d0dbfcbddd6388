// The small save records of the player, house and museum services: letters
// from mother, the museum's exhibits and the town's snowmen.
#pragma once
#include "player_records/m_house_records_types.h"
#include "pc_types.h"

