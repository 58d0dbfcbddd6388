// The graph: the frame's ten display-list buffers carved from one static
// block, chained and checked at the end of the frame and handed to the
// display-list emulator; the game-state loop and one frame of it.
#include "graph.h"

#include "Kervane/kervwrap.h"
#include "game.h"
#include "game_neighbours.h"
#include "services/m_debug.h"
#include "libvinery/dlemu/dlemu_hooks.h"
#include "pc_main.h"
#include "pc_port_menus.h"
#include "sdk/os.h"
#include "sdk/vi.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

Graph graph_class;
alignas(16) u8 sys_dynamic[SYS_DYNAMIC_SIZE];

const u8* dlemu_hook_frame_block(u32* size) {
    *size = SYS_DYNAMIC_SIZE;
    return sys_dynamic;
}

u8 SoftResetEnable = 0;
u32 osShutdown = 0;
s32 ResetStatus = 0;
s64 ResetTime = 0;
u32 frame = 0;

// The overlay buffer is twice the console's 16 KB: a command here takes 16
// bytes instead of 8, and the pockets opened beside another window (their
// frames, the figure's view, the letters and that window's own models) write
// more than 1024 commands into it. A buffer that overflows drops the whole
// frame, so the window would never be drawn while both are open.
const GraphBufferLayout graph_buffer_layout[10] = {
    {3, 0x8, 0x73200},   {4, 0x73208, 0x10000}, {5, 0x83208, 0x8000}, {6, 0x8B208, 0x800}, {7, 0x8BC08, 0x7000},
    {8, 0x92C08, 0x2000}, {9, 0x94C08, 0x1000},  {10, 0x95C08, 0x800}, {1, 0x96408, 0x8000}, {2, 0x9E408, 0x4000},
};

const s32 graph_chain_order[10] = {6, 1, 8, 2, 3, 4, 9, 7, 10, 5};

#define GFX_CALL_CMD 0xDE000000u
#define GFX_BRANCH_CMD 0xDE010000u
#define GFX_NOOP_CMD 0xE0000000u
#define GFX_PIPESYNC_CMD 0xE7000000u
#define GFX_FULLSYNC_CMD 0xE9000000u
#define GFX_END_CMD 0xDF000000u

// Microcode texts of the walk's table: the emulator tells them by address.
static const u8 graph_polygon_ucode_text[16] = {};
static const u8 graph_sprite_ucode_text[16] = {};

THA_GA* graph_buffer(Graph* graph, s32 number) {
    switch (number) {
    case 1: return &graph->bg_opaque_thaga;
    case 2: return &graph->bg_translucent_thaga;
    case 3: return &graph->polygon_opaque_thaga;
    case 4: return &graph->polygon_translucent_thaga;
    case 5: return &graph->overlay_thaga;
    case 6: return &graph->work_thaga;
    case 7: return &graph->font_thaga;
    case 8: return &graph->shadow_thaga;
    case 9: return &graph->light_thaga;
    case 10: return &graph->new0_thaga;
    default: return nullptr;
    }
}

void graph_ct(Graph* graph) {
    std::memset(graph, 0, sizeof(*graph));
    SREG(33) &= ~3;
    zurumode_init();
    graph->doing_point = GRAPH_PROGRESS_CONSTRUCTED;
}

void graph_dt(Graph* graph) {
    graph->doing_point = GRAPH_PROGRESS_DESTROYED;
    zurumode_cleanup();
}

// Each frame starts on a zeroed block. Clearing all of it costs more than a
// town frame's drawing, while a frame writes only the bytes below each
// buffer's head and above its tail: everything else is still zero from the
// clear before. So after one whole clear only what the last frame took is
// cleared. Heads and tails only move inward within a frame, so where they
// stopped is how far the frame wrote. A buffer that overflowed, or buffers
// not where the last set-up put them (the graph record rebuilt, say), make
// the whole block be cleared again.
static bool s_block_zeroed_but_last_frame = false;

static void graph_clear_block(Graph* graph) {
    bool whole = !s_block_zeroed_but_last_frame;
    for (const GraphBufferLayout& l : graph_buffer_layout) {
        if (whole) break;
        const THA& t = graph_buffer(graph, l.number)->tha;
        u8* const start = &sys_dynamic[l.offset];
        u8* const end = start + l.size;
        if (t.start != start || t.size != l.size || t.head < start || t.head > t.tail || t.tail > end) {
            whole = true;
        }
    }
    if (whole) {
        std::memset(sys_dynamic, 0, sizeof(sys_dynamic));
        s_block_zeroed_but_last_frame = true;
        return;
    }
    for (const GraphBufferLayout& l : graph_buffer_layout) {
        const THA& t = graph_buffer(graph, l.number)->tha;
        std::memset(t.start, 0, static_cast<size_t>(t.head - t.start));
        std::memset(t.tail, 0, static_cast<size_t>(t.start + t.size - t.tail));
    }
}

void graph_setup_double_buffer(Graph* graph) {
    graph_clear_block(graph);
    const u16 head = SYS_DYNAMIC_GUARD_HEAD;
    const u16 tail = SYS_DYNAMIC_GUARD_TAIL;
    std::memcpy(&sys_dynamic[0], &head, sizeof(head));
    std::memcpy(&sys_dynamic[SYS_DYNAMIC_GUARD_TAIL_OFFSET], &tail, sizeof(tail));

    for (const GraphBufferLayout& l : graph_buffer_layout) {
        THA_GA_ct(graph_buffer(graph, l.number), reinterpret_cast<Gfx*>(&sys_dynamic[l.offset]), l.size);
    }
    graph->polygon_opaque_start = THA_GA_getHeadPtr(&graph->polygon_opaque_thaga);
    graph->polygon_translucent_start = THA_GA_getHeadPtr(&graph->polygon_translucent_thaga);
    graph->overlay_start = THA_GA_getHeadPtr(&graph->overlay_thaga);
    graph->font_start = THA_GA_getHeadPtr(&graph->font_thaga);
    graph->shadow_start = THA_GA_getHeadPtr(&graph->shadow_thaga);
    graph->light_start = THA_GA_getHeadPtr(&graph->light_thaga);
    graph->new0_start = THA_GA_getHeadPtr(&graph->new0_thaga);
    graph->bg_opaque_start = THA_GA_getHeadPtr(&graph->bg_opaque_thaga);
    graph->bg_translucent_start = THA_GA_getHeadPtr(&graph->bg_translucent_thaga);
    graph->work_start = THA_GA_getHeadPtr(&graph->work_thaga);
    graph->cleared_word = 0;
}

// Appends one command at the buffer's cursor. A buffer without room for it
// is left crashed instead, so nothing is written past its end and the frame
// is not drawn.
static void graph_append(THA_GA* ga, u64 w0, u64 w1) {
    if (THA_GA_getFreeBytes(ga) < static_cast<s32>(sizeof(Gfx))) {
        THA* tha = &ga->tha;
        if (tha->head <= tha->tail) tha->tail = tha->head - 1;
        return;
    }
    Gfx* g = THA_GA_getHeadPtr(ga);
    g->w0 = w0;
    g->w1 = w1;
    THA_GA_setHeadPtr(ga, g + 1);
}

s32 graph_draw_finish(Graph* graph) {
    for (s32 i = 0; i + 1 < 10; i++) {
        THA_GA* from = graph_buffer(graph, graph_chain_order[i]);
        THA_GA* to = graph_buffer(graph, graph_chain_order[i + 1]);
        graph_append(from, GFX_BRANCH_CMD, reinterpret_cast<uintptr_t>(to->tha.start));
    }
    THA_GA* last = &graph->overlay_thaga;
    graph_append(last, GFX_PIPESYNC_CMD, 0);
    graph_append(last, GFX_FULLSYNC_CMD, 0);
    graph_append(last, GFX_END_CMD, 0);

    s32 failed = 0;
    u16 head, tail;
    std::memcpy(&head, &sys_dynamic[0], sizeof(head));
    std::memcpy(&tail, &sys_dynamic[SYS_DYNAMIC_GUARD_TAIL_OFFSET], sizeof(tail));
    // A damaged start guard is only noticed; the buffers' own checks below
    // tell whether the frame can be drawn.
    if (head != SYS_DYNAMIC_GUARD_HEAD && g_pc_verbose) printf("[PC] frame %u: display-list block start guard damaged\n", frame);
    if (tail != SYS_DYNAMIC_GUARD_TAIL) failed = 1;
    for (const GraphBufferLayout& l : graph_buffer_layout) {
        if (THA_GA_isCrash(graph_buffer(graph, l.number))) failed = 1;
    }
    return failed;
}

void graph_task_set00(Graph* graph) {
    graph->doing_point = 13;
    graph->doing_point = 14;
    if (ResetStatus > 1) return;

    graph->task_root = graph->work_start;
    if (graph->callback != nullptr) graph->callback(graph, graph->callback_user);
    if (ResetStatus > 1) return;

    static const ucode_info_s ucode[2] = {
        {1, graph_polygon_ucode_text},
        {3, graph_sprite_ucode_text},
    };
    ZW_BeginFrame();
    dlemu_init();
    dlemu_set_ucode_info(2, ucode);
    dlemu_set_first_ucode(graph_polygon_ucode_text);
    dlemu_taskstart(graph->task_root);
    dlemu_cleanup();
    ZW_EndFrame();
    frame++;
}

void do_soft_reset(Game*) {
    SoftResetEnable = 0;
    mBGM_reset();
    mVibctl_reset();
    sAdo_SoftReset();
    ResetTime = osGetTime();
    ResetStatus = 1;
}

void reset_check(void*, Game* game) {
    if (SoftResetEnable && osShutdown != 0) do_soft_reset(game);
}

void graph_main(Graph* graph, Game* game) {
    game->reset_handled = 0;
    graph_setup_double_buffer(graph);
    game_get_controller(game);
    if (zurumode_flag >= 2) S_CRV32SET(CRV(32));

    game->skip_draw = 0;
    graph->doing_point = GRAPH_PROGRESS_FRAME_START;
    const u32 hub_calls = pc_frame_counter;
    game_main(game);

    pc_pause_menu_draw(game);
    graph->doing_point = GRAPH_PROGRESS_SERVICES_DONE;

    if (ResetStatus <= 1 && !game->skip_draw && graph_draw_finish(graph) == 0) {
        graph->doing_point = GRAPH_PROGRESS_DRAWING;
        graph_task_set00(graph);
        graph->doing_point = GRAPH_PROGRESS_DRAWN;
        graph->frame_counter++;
        SREG(33) &= ~1;
    }

    // A frame that reached no frame hub (its drawing was skipped) still
    // pumps events and paces, without presenting: the window stays
    // closable, and the next pad read sees a new hub frame instead of
    // handing the same presses out again. A hub call that saw a quit ends
    // early without counting, so a stopped run is not polled again.
    if (pc_frame_counter == hub_calls && g_pc_running) {
        g_pc_vi_skip = 1;
        VIWaitForRetrace();
    }

    if (SREG(20) <= 1) {
        graph->doing_point = 16;
        sAdo_GameFrame();
        graph->doing_point = 17;
    }

    reset_check(nullptr, game);
    if (ResetStatus == 1 && !game->reset_handled) {
        game->doing = 0;
        game->next_game_init = prenmi_init;
        game->next_game_class_size = game_prenmi_class_size;
    }
}

void graph_proc(void*) {
    graph_ct(&graph_class);
    Game_dlftbl* entry = &game_dlftbls_p[0];
    s32 no = 0;

    while (entry != nullptr) {
        // A table entry smaller than the common part would let game_ct
        // write past the record.
        const u64 size = entry->alloc_size < sizeof(Game) ? sizeof(Game) : entry->alloc_size;
        Game* game = static_cast<Game*>(std::calloc(1, size));
        if (game == nullptr) {
            printf("[PC] game state %d: no memory for its record (%llu bytes)\n", no, static_cast<unsigned long long>(size));
            break;
        }
        game_class_p = game;
        graph_class.doing_point = GRAPH_PROGRESS_STATE_CT;
        game_ct(game, entry->init, &graph_class, no);
        dlemu_refresh();
        graph_class.doing_point = GRAPH_PROGRESS_STATE_RUNNING;

        while (game_is_doing(game) && g_pc_running) {
            if (dvderr_draw() == 0) graph_main(&graph_class, game);
        }

        // Quitting stops between frames; the running state stays as it is,
        // while the graph itself is still taken down below.
        if (!g_pc_running) break;

        no = game_get_next_game_dlf_no(game);
        entry = game_get_next_game_dlftbl(game);
        graph_class.doing_point = 18;
        graph_class.doing_point = 19;
        game_dt(game);
        graph_class.doing_point = 20;
        std::free(game);
        game_class_p = nullptr;
    }
    graph_dt(&graph_class);
}

Gfx* gfxopen(Gfx* cursor) { return cursor + 1; }

Gfx* gfxclose(Gfx* reserved, Gfx* position) {
    if (position == reserved + 1) {
        reserved->w0 = GFX_NOOP_CMD;
        reserved->w1 = 0;
        return reserved;
    }
    reserved->w0 = GFX_BRANCH_CMD;
    reserved->w1 = reinterpret_cast<uintptr_t>(position);
    return position;
}

Gfx* gfx_overlay_nested_open(Graph* graph, s32 room, Gfx** reserved) {
    THA_GA* opaque = &graph->polygon_opaque_thaga;
    THA_GA* overlay = &graph->overlay_thaga;
    if (THA_GA_getFreeBytes(opaque) < room || THA_GA_getFreeBytes(overlay) < static_cast<s32>(sizeof(Gfx))) {
        return nullptr;
    }
    *reserved = THA_GA_getHeadPtr(opaque);
    Gfx* nested = gfxopen(*reserved);
    Gfx* call = THA_GA_getHeadPtr(overlay);
    call->w0 = GFX_CALL_CMD;
    call->w1 = reinterpret_cast<uintptr_t>(nested);
    THA_GA_setHeadPtr(overlay, call + 1);
    return nested;
}

void gfx_overlay_nested_close(Graph* graph, Gfx* reserved, Gfx* end) {
    end->w0 = GFX_END_CMD;
    end->w1 = 0;
    THA_GA_setHeadPtr(&graph->polygon_opaque_thaga, gfxclose(reserved, end + 1));
}

void* gfxalloc(Gfx** cursor, u32 size) {
    Gfx* g = *cursor;
    const u64 skip = sizeof(Gfx) + ((static_cast<u64>(size) + 7) & ~static_cast<u64>(7));
    Gfx* target = reinterpret_cast<Gfx*>(reinterpret_cast<u8*>(g) + skip);
    g->w0 = GFX_BRANCH_CMD;
    g->w1 = reinterpret_cast<uintptr_t>(target);
    *cursor = target;
    return g + 1;
}
