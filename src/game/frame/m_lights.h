// The play scene's light list and the per-draw light sets written for the
// display-list emulator.
#pragma once
#include "pc_types.h"
#include "services/m_lib_types.h"
#include "libvinery/dlemu/dlemu.h"

struct Graph;
struct Game_play;

#define LIGHT_TYPE_POINT 0
#define LIGHT_TYPE_DIFFUSE 1
#define LIGHT_TYPE_POINT_GLOW 2
#define LIGHT_LIST_BUF_NUM 32
#define LIGHTS_N_MAX 7

typedef struct Light_point {
    s16 x, y, z;
    u8 color[3];
    u8 glow;
    s16 radius;
} Light_point;

typedef struct Light_diffuse {
    s8 x, y, z;
    u8 color[3];
} Light_diffuse;

typedef struct Light_data {
    u8 type;
    union {
        Light_point point;
        Light_diffuse diffuse;
    } lights;
} Light_data;

typedef struct Light_list {
    Light_data* info;
    struct Light_list* prev;
    struct Light_list* next;
} Light_list;

typedef struct Light_list_buf {
    s32 used;
    s32 search;
    Light_list lights[LIGHT_LIST_BUF_NUM];
} Light_list_buf;

// The scene's light list with its ambient and fog settings.
typedef struct Global_light {
    Light_list* list;
    u8 ambient_color[3];
    u8 fog_color[3];
    s16 fog_near;
    s16 fog_far;
} Global_light;

// One light entry of a set, as the display-list emulator reads it.
typedef struct Light_entry {
    u8 col[3];
    u8 pad0;
    u8 colc[3];
    u8 pad1;
    union {
        struct { s8 dir[3]; u8 pad[5]; } d;
        struct { s16 pos[3]; u8 kq; u8 pad; } p;
    } u;
} Light_entry;
static_assert(sizeof(Light_entry) == 16, "light entries are 16 bytes");

typedef struct Ambient_entry {
    u8 col[3];
    u8 pad0;
    u8 colc[3];
    u8 pad1;
} Ambient_entry;

typedef struct LightsN {
    u8 num;
    u8 pad[7];
    Ambient_entry ambient;
    Light_entry lights[LIGHTS_N_MAX];
} LightsN;
static_assert(sizeof(LightsN) == 128, "a light set is 128 bytes");

extern Light_list_buf light_list_buf;

void point_data_set(Light_data* light, s16 x, s16 y, s16 z, u8 r, u8 g, u8 b, s16 radius, u8 type);
void Light_point_ct(Light_data* light, s16 x, s16 y, s16 z, u8 r, u8 g, u8 b, s16 radius);
void Light_point_color_set(Light_data* light, u8 r, u8 g, u8 b, s16 radius);
void Light_diffuse_ct(Light_data* light, s8 x, s8 y, s8 z, u8 r, u8 g, u8 b);
void Global_light_ct(Global_light* light);
void Global_light_list_ct(Global_light* light);
void Global_light_ambient_set(Global_light* light, u8 r, u8 g, u8 b);
void Global_light_fog_set(Global_light* light, u8 r, u8 g, u8 b, s16 near, s16 far);
Light_list* Global_light_list_new(Game_play* play, Global_light* light, Light_data* data);
void Global_light_list_delete(Global_light* light, Light_list* node);
Light_list* Light_list_buf_new(void);
void Light_list_buf_delete(Light_list* node);
// A light set for this frame from the global ambient colour; null without
// room in the opaque list's buffer.
LightsN* Global_light_read(Global_light* light, Graph* graph);
LightsN* new_LightsN(Graph* graph, u8 r, u8 g, u8 b);
// Adds the listed lights; point lights weighted by distance to the position
// (null: passed on as positional lights).
void LightsN_list_check(LightsN* lights, Light_list* list, const xyz_t* position);
Light_entry* LightsN_new_diffuse(LightsN* lights);
void LightsN_disp(LightsN* lights, Graph* graph);
void LightsN_disp_BG(LightsN* lights, Graph* graph);
// Glow sprites of the point lights.
void Light_list_point_draw(Game_play* play);

// The glow models, which the disc fills: the sprites' set-up and the
// sprite, each with room for LIGHT_GLOW_MODEL_GFX commands (a longer one
// calls into the disc's shared list store).
enum { LIGHT_GLOW_MODEL_GFX = 32 };
extern Gfx point_light_init_model[LIGHT_GLOW_MODEL_GFX];
extern Gfx point_light_model[LIGHT_GLOW_MODEL_GFX];
