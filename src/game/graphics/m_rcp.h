// Display-list builders: calls of the render-mode presets, fog settings,
// tile scrolls, full-screen fades, rectangles in the earlier console's
// coordinates and the list that starts every frame buffer. Builders either
// append to one of the Graph's buffers or write at a given position and
// return the position after their last record.
#pragma once
#include "pc_types.h"
#include "libvinery/dlemu/dlemu.h"

struct Graph;
struct Game;

#define RCP_PRESET_COUNT 15
#define RCP_PRESET_RECORDS 6

// Fifteen render-mode presets of six records each (96 bytes apart).
extern const Gfx z_gsCPModeSet_Data[RCP_PRESET_COUNT * RCP_PRESET_RECORDS];
extern const Gfx RSP_RDP_clear_data[12];
extern const Gfx fill_gfx[5];
extern const Gfx fade_gfx[6];

// ---- preset calls ----------------------------------------------------------------
void polygon_z_light_prim(Graph* graph);
void texture_z_light_prim_xlu_disp(Graph* graph);
void _texture_z_light_fog_prim_bg(Graph* graph);
void _texture_z_light_fog_prim(Graph* graph);
void _texture_z_light_fog_prim_shadow(Graph* graph);
void _texture_z_light_fog_prim_xlu(Graph* graph);
void _texture_z_light_fog_prim_light(Graph* graph);
void _texture_z_light_fog_prim_npc(Graph* graph);
Gfx* texture_z_light_fog_prim_bb_pal_opa(Gfx* g);
Gfx* texture_z_light_fog_prim_bb_pal_xlu(Gfx* g);
Gfx* texture_z_fog_lod_alpha_shadow(Gfx* g);
Gfx* gfx_rect_moji(Gfx* g);
void rect_moji(Graph* graph);
void softsprite_prim(Graph* graph);
Gfx* gfx_softsprite_prim_xlu(Gfx* g);

// ---- fog -------------------------------------------------------------------------
Gfx* gfx_set_fog_position(Gfx* g, s32 near_z, s32 far_z);
Gfx* gfx_set_fog_nosync(Gfx* g, u32 r, u32 green, u32 b, u32 a, s32 near_z, s32 far_z);

// ---- tile scrolls (x, y in quarter texels, sizes in texels) ---------------------------
// The three-record list carved from the list being written at *cursor.
Gfx* gfx_tex_scroll2(Gfx** cursor, s32 x, s32 y, s32 width, s32 height);
// Lists from the opaque buffer's tail; an empty list when it has no room.
Gfx* tex_scroll2(Graph* graph, s32 x, s32 y, s32 width, s32 height);
Gfx* tex_scroll2_selkor(Graph* graph, s32 x, s32 y, s32 width, s32 height);
Gfx* two_tex_scroll(Graph* graph, s32 tile1, s32 x1, s32 y1, s32 width1, s32 height1, s32 tile2, s32 x2, s32 y2,
                    s32 width2, s32 height2);
Gfx* two_tex_scroll_selkor(Graph* graph, s32 tile1, s32 x1, s32 y1, s32 width1, s32 height1, s32 tile2, s32 x2,
                           s32 y2, s32 width2, s32 height2);

// ---- frame start and fades --------------------------------------------------------------
void DisplayList_initialize(Graph* graph, u8 r, u8 g, u8 b, Game* game);
void fade_rgba8888_draw(Gfx** cursor, u32 rgba);
void fade_black_draw(Gfx** cursor, u32 rgba);

// ---- rectangles ----------------------------------------------------------------------------
Gfx* gfx_gDPFillRectangle1(Gfx* g, s32 ulx, s32 uly, s32 lrx, s32 lry);
Gfx* gfx_gDPFillRectangleF(Gfx* g, s32 ulx, s32 uly, s32 lrx, s32 lry);
Gfx* gfx_gSPTextureRectangle1(Gfx* g, s32 ulx, s32 uly, s32 lrx, s32 lry, s32 tile, s32 s, s32 t, s32 dsdx,
                              s32 dtdy);
Gfx* gfx_gSPScisTextureRectangle1(Gfx* g, s32 ulx, s32 uly, s32 lrx, s32 lry, s32 tile, s32 s, s32 t, s32 dsdx,
                                  s32 dtdy);
