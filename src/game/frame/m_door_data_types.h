// The door record scenes and the global record share, apart from the latter.
#pragma once
#include "pc_types.h"

// A door record: where a scene change leads and how the player appears.
struct Door_data {
    s32 next_scene;   // destination scene (stored plus one in Common_data)
    u8 direction;     // 0-7: eighths of a turn
    u8 exit_kind;
    u16 arg;
    s16 pos[3];
    u16 door_actor;   // 0xFFFF none
    u8 wipe_type;     // 0 means 3
};
