// The identities every save record is keyed by: a player (`Personal_id`) and a
// villager (`Animal_personal_id`). Both are parts of the town save image, so
// their sizes and offsets are fixed; multi-byte values are stored in the
// image's byte order, which is this machine's (little-endian).
#pragma once
#include "player_records/m_personal_id_types.h"
#include "pc_types.h"

