// Screen wipes: the black fade, the kelvash shutter (three patterns) and the
// scrolling curtain (wipe 1), each behind a table of nine operations that
// the play scene calls; and the frame-buffer grid that redraws a captured
// frame as textured quads.
#pragma once
#include "libvinery/dlemu/dlemu.h"
#include "pc_types.h"
#include "sdk/mtx.h"

struct Wipe_ops {
    void* (*init)(void* record);
    void* (*cleanup)(void);
    void (*move)(void* record, s32 step);
    void (*draw)(void* record, Gfx** list);
    void (*startup)(void* record);
    void (*settype)(void* record, s32 type);
    void (*setcolor_rgba8888)(void* record, u32 color);
    void* unused;
    u8 (*is_finish)(void* record);
};

struct fbdemo_fade {
    u8 type;  // 1 fades in, 7 stands still, others fade out
    u8 finished;
    u8 red, green, blue;
    u8 alpha;
    s16 counter;
    u16 delay;
};

struct fbdemo_kelvash {
    s32 progress;  // 0-548; 548 covers the screen
    u8 closing;
    u8 pattern;  // 0, 1 or 2
    u8 finished;
    u16 persp_norm;
    TarnMtx projection;
    TarnMtx lookat;
};

struct fbdemo_wipe1 {
    u8 red, green, blue;
    u8 opening;  // 1 opens
    u8 frame;
    u8 finished;
    s16 scroll_x;
    u16 position;  // 333-612
    u16 persp_norm;
    TarnMtx projection;
    TarnMtx lookat;
    TarnMtx model[2][3];  // scale, rotation, translation; alternate frames
};

#define KELVASH_FULL 548
#define WIPE1_OPEN_POSITION 333
#define WIPE1_CLOSED_POSITION 612

extern const Wipe_ops wipe_normal_proc;
extern const Wipe_ops wipe_kelvash_proc;
extern const Wipe_ops wipe_fade_proc;

// The kind of a wipe type (a type above 6 counts as 1) and its settype
// argument for the play scene's transition request.
const Wipe_ops* fbdemo_wipe_proc(s32 wipe_type);
s32 fbdemo_wipe_settype_arg(s32 wipe_type, s32 change_request);

extern const u8 fbdemo_fade_start_color[16];
extern const s16 fbdemo_fade_start_frame[16];

void* fbdemo_fade_init(void* record);
void fbdemo_fade_move(void* record, s32 step);
void fbdemo_fade_draw(void* record, Gfx** list);
void fbdemo_fade_startup(void* record);
void fbdemo_fade_settype(void* record, s32 type);
void fbdemo_fade_setcolor_rgba8888(void* record, u32 color);
u8 fbdemo_fade_is_finish(void* record);

void* fbdemo_kelvash_init(void* record);
void fbdemo_kelvash_move(void* record, s32 step);
void fbdemo_kelvash_draw(void* record, Gfx** list);
void fbdemo_kelvash_startup(void* record);
void fbdemo_kelvash_settype(void* record, s32 type);
void fbdemo_kelvash_setcolor_rgba8888(void* record, u32 color);
u8 fbdemo_kelvash_is_finish(void* record);

void* fbdemo_wipe1_init(void* record);
void fbdemo_wipe1_move(void* record, s32 step);
void fbdemo_wipe1_draw(void* record, Gfx** list);
void fbdemo_wipe1_startup(void* record);
void fbdemo_wipe1_settype(void* record, s32 type);
void fbdemo_wipe1_setcolor_rgba8888(void* record, u32 color);
u8 fbdemo_wipe1_is_finish(void* record);

// The wipe models, which the disc fills: the kelvash wipe's three
// patterns and wipe 1's curtain, each with room for FBDEMO_WIPE_MODEL_GFX
// commands (a longer one calls into the disc's shared list store).
enum { FBDEMO_WIPE_MODEL_GFX = 32 };
extern Gfx ef_wipe1_modelT[FBDEMO_WIPE_MODEL_GFX];
extern Gfx ef_wipe2_modelT[FBDEMO_WIPE_MODEL_GFX];
extern Gfx ef_wipe3_modelT[FBDEMO_WIPE_MODEL_GFX];
extern Gfx wipe1_modelT[FBDEMO_WIPE_MODEL_GFX];

// The frame-buffer grid.
struct fbdemo_grid_point {
    f32 x, y;
};
struct fbdemo_t {
    s32 columns;
    s32 rows;
    fbdemo_grid_point* points;
    Vtx* vertices[2];
    Gfx* list;
    s32 current;
    void* image;  // the captured frame, bound to segment 11
    TarnMtx projection;
    TarnMtx identity;
};
extern fbdemo_t fbdemo;
extern Gfx fbdemo_gfx_init[];

fbdemo_t* fbdemo_init(fbdemo_t* grid, s32 columns, s32 rows);
void fbdemo_init_gfx(fbdemo_t* grid);
void fbdemo_init_data(fbdemo_t* grid);
void fbdemo_update(fbdemo_t* grid);
void fbdemo_draw(fbdemo_t* grid, Gfx** list);
void fbdemo_move(fbdemo_t* grid);
void fbdemo_cleanup(fbdemo_t* grid);

