// The cloth mural: a wall of sixteen square panels in a 4 x 4 grid, each
// showing the pattern of one of the player's cloths.
#pragma once
#include "actors/m_actor.h"

#define aMR_MURAL_PROFILE 193
enum { aMural_PANELS = 16, aMural_TEX_SIZE = 512, aMural_PAL_SIZE = 32 };
// The debug registers that change a panel while the mural stands: a value,
// a panel and a cloth.
enum { aMural_REG_VALUE = 3000, aMural_REG_PANEL = 3001, aMural_REG_CLOTH = 3002 };

struct aMural_panel {
    s16 value;
    u8* palette;
    u8* texture;
};

struct Mural_actor {
    Actor actor;
    aMural_panel panel[aMural_PANELS];
    // The debug change applied last (value, panel, cloth), so that a panel
    // is loaded only when the change is new.
    s16 applied[3];
};

// The panels' textures and palettes: shared by every mural.
extern u8 aMural_texture[aMural_PANELS][aMural_TEX_SIZE];
extern u8 aMural_palette[aMural_PANELS][aMural_PAL_SIZE];
extern Gfx* aMural_model;
// Where a cloth's texture and palette are loaded from; tests listen here.
extern s32 (*aMural_load)(u8* tex, u8* pal, s32 cloth);

extern Actor_profile actor_profile_193;
