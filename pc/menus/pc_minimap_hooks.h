// The town minimap in the window's corner: where it sits, when it shows,
// which of the game's map tiles it shows for each acre, and how it opens the
// game's map. It reads the town and opens the map itself, so it lives above
// the game; the port's menus, pad and touch reach it through this header.
#pragma once
#include "pc_types.h"

struct Game;
struct Game_play;

// Where the minimap sits in the window, in pixels: 5 t wide, 6 t tall.
struct PCMinimapLayout {
    f32 x;
    f32 y;
    f32 t;
};

// The 69 acre tiles and the 30 acres of a town.
enum { PC_MINIMAP_TILES = 69, PC_MINIMAP_ACRES = 30, PC_MINIMAP_MAX_VERTICES = 1024 };

void pc_minimap_layout(s32 width, s32 height, s32 small, PCMinimapLayout* out);
f32 pc_minimap_width(const PCMinimapLayout* layout);
f32 pc_minimap_height(const PCMinimapLayout* layout);
bool pc_minimap_hit(const PCMinimapLayout* layout, f32 x, f32 y, f32 slack);
void pc_minimap_world_to_screen(const PCMinimapLayout* layout, f32* out_x, f32* out_y, f32 world_x, f32 world_z);
bool pc_minimap_in_town(f32 world_x, f32 world_z);

// Tiles and palettes of the 30 acres from the field's 7-wide block-type grid
// and the town's new bridge.
void pc_minimap_pick_tiles(const u8* block_types, s32 bridge_built, s32 bridge_x, s32 bridge_z, u8* tiles,
                           u8* palettes);
// The hash of a tile choice; never 0, which means "not read yet".
u32 pc_minimap_tiles_hash(const u8* tiles, const u8* palettes);
void pc_minimap_rgb5a3(u16 value, u8* out);
// One 32 x 32 tile of 4-bit indexes into RGBA pixels.
void pc_minimap_decode_tile(const u8* tile, s32 palette, u8* dest, s32 stride);
// The 512-byte picture of an acre tile (the game's data object).
const u8* pc_minimap_tile_data(s32 index);

// What one game frame read of the town.
struct PCMinimapTown {
    f32 player_x, player_z;
    u16 player_angle;
    s32 house_count;
    f32 houses[15][2];
    u8 tiles[PC_MINIMAP_ACRES];
    u8 palettes[PC_MINIMAP_ACRES];
};
// Takes a town as read; the atlas is decoded again only when its tiles
// changed.
void pc_minimap_store_town(const PCMinimapTown* town);
// Shows or hides the minimap as the game frame decides.
void pc_minimap_set_visible(s32 visible);
// The minimap's vertices for a layout and fade; returns the count (at most
// PC_MINIMAP_MAX_VERTICES).
struct PCGfxUIVertex;
s32 pc_minimap_build(const PCMinimapLayout* layout, f32 fade, PCGfxUIVertex* out);
// Fade and tile state, for the drawing and its checks.
f32 pc_minimap_fade(void);
u32 pc_minimap_hash(void);
s32 pc_minimap_atlas_decodes(void);
const u8* pc_minimap_atlas(void);
// Forgets every state (a new run, a test).
void pc_minimap_reset(void);

void pc_minimap_game_frame(Game* game);
s32 pc_minimap_map_open(void);
// What the pad reader's pc_minimap_pad does: the map binding's press edge
// asks for a toggle, and B is held while the map is being closed.
void pc_minimap_pad_read(s32 held, u16* buttons);
bool pc_minimap_at(f32 x, f32 y);

// Drawn over the frame unless it is skipped, paused or hidden.
void pc_minimap_draw(void);
// Map action's held state and the pad's buttons: a new press toggles the
// map; for a while after it closes the B bit (0x0200) is set.
void pc_minimap_pad(s32 held, u16* buttons);
// Point in 0-1 window coordinates; 1 when the minimap takes it.
s32 pc_minimap_touch(f32 x, f32 y);
// Opens or closes the minimap's map at the next game frame.
void pc_minimap_request_toggle(void);
