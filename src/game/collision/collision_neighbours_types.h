// The records and constants of collision_neighbours.h without its functions.
// The one global record holds them, so a file that sees only that record is
// not rebuilt when a function there changes.
#pragma once
#include "pc_types.h"
#include "services/m_lib_types.h"

struct Actor;
struct Game_play;

// A gate of a block type: two unit indices (16 z + x).
typedef struct mRF_gate_c {
    u8 ut0;
    u8 ut1;
} mRF_gate_c;
