// The game-state machine: construction and destruction of a state, one game
// frame under the crash guard, the frame rate, the state's arena and the
// choice of the next state.
#include "game.h"

#include "boot.h"
#include "game_neighbours.h"
#include "graph.h"
#include "m_common_data.h"
#include "services/m_debug.h"
#include "padmgr.h"
#include "pc_crash_guard.h"
#include "sdk/os.h"

#include <csetjmp>
#include <cstdio>

Game_dlftbl game_dlftbls[GAME_DLFTBL_NUM] = {
    {{}, first_game_init, first_game_cleanup, {}, sizeof(Game)},
    {{}, select_init, select_cleanup, {}, game_select_class_size},
    {{}, play_init, play_cleanup, {}, game_play_class_size},
    {{}, second_game_init, second_game_cleanup, {}, sizeof(Game)},
    {{}, nullptr, nullptr, {}, 0},
    {{}, trademark_init, trademark_cleanup, {}, game_trademark_class_size},
    {{}, player_select_init, player_select_cleanup, {}, game_player_select_class_size},
    {{}, save_menu_init, save_menu_cleanup, {}, game_save_menu_class_size},
    {{}, ruvex_emu_init, ruvex_emu_cleanup, {}, sizeof(Game)},
    {{}, prenmi_init, prenmi_cleanup, {}, game_prenmi_class_size},
    {{}, reload_data_init, reload_data_cleanup, {}, game_reload_data_class_size},
};

Game_dlftbl* game_dlftbls_p = game_dlftbls;
s32 game_dlftbls_num = GAME_DLFTBL_NUM;

Game* gamePT = nullptr;
Game* game_class_p = nullptr;
// 0 until the first state sets its rate, so that first call takes effect.
u8 game_GameFrame = 0;
f32 game_GameFrameF = 1.0f;
f32 game_GameFrame_2F = 0.5f;
f32 game_GameFrame__1F = 1.0f;

#define GAME_GASPEN_DEFAULT_SIZE 4096
// Kept back from the framework's free memory when the state arena is resized.
#define GAME_RESIZE_RESERVE 0x18000
#define GAME_RESIZE_MARGIN 80

// Segment set-up command: move word, index 6 (segment), offset = segment * 4.
#define GFX_SEGMENT_CMD(seg) (0xDB060000u | ((seg) * 4u))
#define GFX_CALL_CMD 0xDE000000u
#define GFX_END_CMD 0xDF000000u

// Marks a buffer that had no room as crashed, as the graph's own appends do,
// so the frame is not drawn.
static void gfx_no_room(THA_GA* ga) {
    THA* tha = &ga->tha;
    if (tha->head <= tha->tail) tha->tail = tha->head - 1;
}

// Appends one command, or nothing (the buffer then counts as crashed) when
// the buffer has no room for it.
static Gfx* gfx_append(THA_GA* ga, u64 w0, u64 w1) {
    if (THA_GA_getFreeBytes(ga) < static_cast<s32>(sizeof(Gfx))) {
        gfx_no_room(ga);
        return nullptr;
    }
    Gfx* g = THA_GA_getHeadPtr(ga);
    g->w0 = w0;
    g->w1 = w1;
    THA_GA_setHeadPtr(ga, g + 1);
    return g;
}

void SetGameFrame(s32 frames) {
    if (frames == game_GameFrame) return;
    game_GameFrame = static_cast<u8>(frames);
    game_GameFrameF = static_cast<f32>(static_cast<u8>(frames));
    game_GameFrame_2F = 0.5f * game_GameFrameF;
    game_GameFrame__1F = 1.0f / game_GameFrameF;
    SREG(30) = static_cast<s16>(frames);
    const s32 rate = SREG(29) > 0 ? SREG(29) : frames;
    ZC_ZFWDisplay_setFrameRate(ZC_ZFWDisplay_getManager(), static_cast<u16>(rate));
}

void game_init_gaspen(Game* game, u64 size) {
    void* buffer = gamealloc_malloc(&game->gamealloc, size);
    if (buffer == nullptr) {
        // The state runs on with an empty arena; its arena allocations fail.
        THA_ct(&game->tha, nullptr, 0);
        return;
    }
    THA_ct(&game->tha, buffer, size);
}

void game_resize_gaspen(Game* game, s64 size) {
    void* old = game->tha.start;
    THA_dt(&game->tha);
    gamealloc_free(&game->gamealloc, old);

    u64 max_free = 0, total_free = 0, total_alloc = 0;
    GetFreeArena(&max_free, &total_free, &total_alloc);
    s64 left = static_cast<s64>(max_free);
    if (!mLd_CheckStartFlag() && left >= GAME_RESIZE_RESERVE) left -= GAME_RESIZE_RESERVE;
    left -= GAME_RESIZE_MARGIN;
    if (left < 0) left = 0;

    s64 want;
    if (size <= 0) {
        want = left + size;
        if (want < 0) want = 0;
    } else {
        want = size > left ? left : size;
    }
    game_init_gaspen(game, static_cast<u64>(want));
}

s32 game_getFreeBytes(Game* game) { return THA_getFreeBytes16(&game->tha); }

GameStateFunc game_get_next_game_init(Game* game) { return game->next_game_init; }

s32 game_is_doing(Game* game) { return game->doing; }

s32 game_get_next_game_dlf_no(Game* game) {
    if (game->next_game_init == nullptr) return -1;
    for (s32 i = 0; i < game_dlftbls_num; i++) {
        if (game_dlftbls_p[i].init == game->next_game_init) return i;
    }
    return -1;
}

Game_dlftbl* game_get_next_game_dlftbl(Game* game) {
    const s32 no = game_get_next_game_dlf_no(game);
    return no < 0 ? nullptr : &game_dlftbls_p[no];
}

void game_goto_next_game_reload_data(Game* game) {
    game->doing = 0;
    game->next_game_init = reload_data_init;
    game->next_game_class_size = game_reload_data_class_size;
}

void game_get_controller(Game* game) {
    if (game->pad_request == 1) {
        padmgr_RequestPadData(game->pads, 1);
    } else {
        padmgr_ClearPadData(game->pads);
    }
}

void game_draw_first(Graph* graph) {
    gfx_append(&graph->bg_opaque_thaga, GFX_SEGMENT_CMD(0), 0x80000000u);
}

// A nested list in the opaque list holding only an end command, called from
// the end-hook list.
static void game_draw_end_hook(Graph* graph) {
    // The nested list takes two commands in the opaque list (its opening
    // and its end) and the call one in the overlay list: all or nothing.
    THA_GA* opaque = &graph->polygon_opaque_thaga;
    if (THA_GA_getFreeBytes(opaque) < static_cast<s32>(2 * sizeof(Gfx))) {
        gfx_no_room(opaque);
        return;
    }
    if (THA_GA_getFreeBytes(&graph->overlay_thaga) < static_cast<s32>(sizeof(Gfx))) {
        gfx_no_room(&graph->overlay_thaga);
        return;
    }
    Gfx* reserved = THA_GA_getHeadPtr(opaque);
    Gfx* nested = gfxopen(reserved);
    gfx_append(&graph->overlay_thaga, GFX_CALL_CMD, reinterpret_cast<uintptr_t>(nested));
    nested->w0 = GFX_END_CMD;
    nested->w1 = 0;
    nested++;
    THA_GA_setHeadPtr(&graph->polygon_opaque_thaga, gfxclose(reserved, nested));
}

void game_draw_last(Graph* graph) { game_draw_end_hook(graph); }

void game_debug_draw_last(Game* game, Graph* graph) {
    if (!zurumode_flag) return;
    game_draw_end_hook(graph);
    for (s32 i = 0; i < 4; i++) {
        const Pad_input* pad = &game->pads[i];
        s16 value;
        if (pad->now.status != 0) {
            value = i == 0 ? -1 : 0;
        } else {
            value = static_cast<s16>(pad->now.button | pad->pressed.button);
        }
        HREG(40 + i) = value;
    }
    Debug_mode_output(graph);
}

void game_move_first(Game* game) {
    if (zurumode_flag) Debug_mode_input(&game->pads[1]);
    void* bars = ZC_ZUTProcBar_getManager();
    const bool show = SREG(0) != 0;
    ZC_ZUTProcBar_setVisible(bars, show);
    ZC_ZUTProcBar_setVisibleHeapBar(bars, show);
}

// Runs the state's exec with the crash guard armed; a caught crash drops the
// rest of exec for this frame.
static void game_exec_guarded(Game* game) {
    if (game->exec == nullptr) return;
    static sigjmp_buf jb;
    pc_crash_protection_init();
    if (sigsetjmp(jb, 1) == 0) {
        pc_crash_set_jmpbuf(&jb);
        game->exec(game);
    } else {
        pc_crash_release_locks();
        printf("[PC] CRASH in game exec! doing_point=%d specific=0x%02X addr=0x%08X data=0x%08X\n", game->doing_point,
               game->doing_point_specific, pc_crash_get_addr(), pc_crash_get_data_addr());
        const u32 count = pc_crash_get_count();
        if (count > 1) printf("[PC] crash guard: %u crashes caught so far\n", count);
        fflush(stdout);
    }
    pc_crash_set_jmpbuf(nullptr);
}

void game_main(Game* game) {
    Graph* graph = game->graph;
    if (SREG(30) != game_GameFrame || SREG(29) != 0) SetGameFrame(SREG(30));

    game_draw_first(graph);
    graph->doing_point = 5;
    mTM_time();
    graph->doing_point = 6;
    graph->doing_point = 7;

    game_exec_guarded(game);
    graph->doing_point = 8;
    graph->doing_point = 9;

    if (game->dlftbl_no != GAME_DLF_RELOAD_DATA) mBGM_main(game);
    graph->doing_point = 10;

    game_move_first(game);
    game->frame_counter++;
}

void game_ct(Game* game, GameStateFunc init, Graph* graph, s32 dlftbl_no) {
    gamePT = game;
    game->dlftbl_no = dlftbl_no;
    graph->in_state = 1;
    mCon_ct(game);

    game->graph = graph;
    game->frame_counter = 0;
    game->exec = nullptr;
    game->cleanup = nullptr;
    game->doing = 1;
    game->pad_request = 1;
    game->next_game_init = nullptr;
    game->next_game_class_size = 0;

    gamealloc_init(&game->gamealloc);
    game_init_gaspen(game, GAME_GASPEN_DEFAULT_SIZE);

    SetGameFrame(1);
    __gfxprint_default_flags |= 0x40;

    if (init != nullptr) init(game);

    if (dlftbl_no != GAME_DLF_RELOAD_DATA) mBGM_init();
    mVibctl_init();
}

void game_dt(Game* game) {
    mCon_dt(game);
    if (game->dlftbl_no != GAME_DLF_RELOAD_DATA) mBGM_cleanup();
    if (game->cleanup != nullptr) game->cleanup(game);
    mVibctl_cleanup();
    THA_dt(&game->tha);
    gamealloc_cleanup(&game->gamealloc);
    gamePT = nullptr;
}

void first_game_cleanup(Game*) {}

void exit_game(Game* game) {
    ruvex_setCallback_getSaveChan(mCD_GetThisLandSlotNo_code);
    mBGM_ct();
    mVibctl_ct();
    common_data_init();
    game->doing = 0;
    game->next_game_init = second_game_init;
    game->next_game_class_size = sizeof(Game);
}

void first_game_init(Game* game) {
    game->cleanup = first_game_cleanup;
    sys_romcheck();
    mCD_save_data_aram_malloc();
    exit_game(game);
}

