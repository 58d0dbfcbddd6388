// The umbrellas (profile 47, kinds 0-39): the handle and the canopy open
// and close along key-frame scale tables, with their sounds; kinds 32-39
// carry a design.
#pragma once
#include "ac_t_prop.h"

#define aTUMB_FIRST_DESIGN_KIND 32
#define aTUMB_OPEN_SOUND 313
#define aTUMB_CLOSE_SOUND 270

struct TUmbrella_actor {
    Prop_actor prop;
    f32 frame;
    xyz_t handle_scale;
    xyz_t canopy_scale;
    s32 open_finished;  // the player reads it as "open"
    u8 made_by_player;  // set by the player when it made the umbrella this frame
};

// The models' rows: 0-31 the umbrellas, 32 the one that wears a design.
#define aTUMB_DESIGN_ROW 32
// A row's handle or canopy list, or null for a row outside the table.
const Gfx* aTUMB_model_list(s32 row, bool canopy);
// The handle's and the canopy's scales at a frame of a mode (0-4).
void aTUMB_calc_scale(s32 mode, f32 frame, xyz_t* handle, xyz_t* canopy);
