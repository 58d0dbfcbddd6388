// The light sets with which actors are drawn.
#pragma once
#include "pc_types.h"
#include "m_lib.h"

struct Graph;
struct Game_play;
struct LightsN;

// The scene's light list with its ambient and fog settings.
typedef struct Global_light {
    void* list;
    u8 ambient_color[3];
    u8 fog_color[3];
    s16 fog_near;
    s16 fog_far;
} Global_light;

// A light set for this frame from the global ambient colour.
LightsN* Global_light_read(Global_light* light, Graph* graph);
// Adds the listed lights; point lights weighted by distance to the position
// (null: without a position).
void LightsN_list_check(LightsN* lights, void* list, const xyz_t* position);
void LightsN_disp(LightsN* lights, Graph* graph);
void LightsN_disp_BG(LightsN* lights, Graph* graph);
// Glow sprites of the point lights.
void Light_list_point_draw(Game_play* play);
