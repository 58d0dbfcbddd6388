// The graphics context of the game's frame: ten display-list buffers carved
// each frame from one static block, chained into one list at the frame's end
// and handed to the display-list emulator; and the game-state loop.
#pragma once
#include "pc_types.h"
#include "THA_GA.h"
#include "libvinery/dlemu/dlemu.h"

struct Game;

typedef void (*GraphCallback)(struct Graph* graph, void* user);

#define SYS_DYNAMIC_SIZE 664592
#define SYS_DYNAMIC_GUARD_HEAD 0x1234
#define SYS_DYNAMIC_GUARD_TAIL 0x5678
#define SYS_DYNAMIC_GUARD_TAIL_OFFSET 664584

// The buffers by number (1-10) and role.
#define GRAPH_BUF_BG_OPAQUE 1
#define GRAPH_BUF_BG_TRANSLUCENT 2
#define GRAPH_BUF_POLY_OPAQUE 3
#define GRAPH_BUF_POLY_TRANSLUCENT 4
#define GRAPH_BUF_OVERLAY 5
#define GRAPH_BUF_WORK 6  // the root list
#define GRAPH_BUF_FONT 7
#define GRAPH_BUF_SHADOW 8
#define GRAPH_BUF_LIGHT 9
#define GRAPH_BUF_NEW0 10

struct GraphBufferLayout {
    s32 number;
    u32 offset;  // in sys_dynamic
    u32 size;
};
// The ten buffers in the order they lie in the block.
extern const GraphBufferLayout graph_buffer_layout[10];
// Order of the chain from the root: each buffer branches to the next.
extern const s32 graph_chain_order[10];

struct Graph {
    Gfx* polygon_opaque_start;       // buffer 3
    Gfx* polygon_translucent_start;  // buffer 4
    Gfx* overlay_start;              // buffer 5
    Gfx* font_start;                 // buffer 7
    Gfx* shadow_start;               // buffer 8
    Gfx* light_start;                // buffer 9
    Gfx* new0_start;                 // buffer 10
    u64 cleared_word;                // set to 0 at every frame set-up
    Gfx* work_start;                 // the root list as handed to the emulator
    THA_GA work_thaga;               // root (6)
    THA_GA overlay_thaga;            // 5
    THA_GA polygon_opaque_thaga;     // 3
    THA_GA polygon_translucent_thaga;  // 4
    THA_GA font_thaga;               // 7
    THA_GA shadow_thaga;             // 8
    THA_GA light_thaga;              // 9
    THA_GA new0_thaga;               // 10
    THA_GA bg_opaque_thaga;          // 1
    THA_GA bg_translucent_thaga;     // 2
    s32 frame_counter;               // frames whose lists were drawn
    u8 doing_point;                  // progress of the frame
    u8 in_state;                     // set by game_ct
    u8 cleared_byte;
    GraphCallback callback;
    void* callback_user;
    Gfx* task_root;                  // root list of the current walk
    Gfx* bg_opaque_start;            // buffer 1
    Gfx* bg_translucent_start;       // buffer 2
};

// Progress values of Graph::doing_point.
#define GRAPH_PROGRESS_CONSTRUCTED 1
#define GRAPH_PROGRESS_STATE_CT 2
#define GRAPH_PROGRESS_STATE_RUNNING 3
#define GRAPH_PROGRESS_FRAME_START 4
#define GRAPH_PROGRESS_SERVICES_DONE 11
#define GRAPH_PROGRESS_DRAWING 12
#define GRAPH_PROGRESS_DRAWN 15
#define GRAPH_PROGRESS_DESTROYED 21

extern Graph graph_class;
extern u8 sys_dynamic[SYS_DYNAMIC_SIZE];

// Soft reset.
extern u8 SoftResetEnable;
extern u32 osShutdown;
extern s32 ResetStatus;
extern s64 ResetTime;
extern u32 frame;  // lists handed over so far

// The buffer of the given number (1-10), null for another number.
THA_GA* graph_buffer(Graph* graph, s32 number);

void graph_proc(void* arg);
void graph_main(Graph* graph, Game* game);
void graph_ct(Graph* graph);
void graph_dt(Graph* graph);
void graph_setup_double_buffer(Graph* graph);
s32 graph_draw_finish(Graph* graph);
void graph_task_set00(Graph* graph);
void reset_check(void* unused, Game* game);
void do_soft_reset(Game* game);

// Nested lists and data blocks inside a display list.
Gfx* gfxopen(Gfx* cursor);
Gfx* gfxclose(Gfx* reserved, Gfx* position);
// A nested list at the opaque buffer's cursor, called from the overlay
// list: null when the opaque buffer lacks `room` bytes or the overlay a
// command. The close ends the nested list at `end` and moves the opaque
// buffer past it.
Gfx* gfx_overlay_nested_open(Graph* graph, s32 room, Gfx** reserved);
void gfx_overlay_nested_close(Graph* graph, Gfx* reserved, Gfx* end);
void* gfxalloc(Gfx** cursor, u32 size);
