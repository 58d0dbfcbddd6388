// The data-reload scene.
#include "m_reload_data.h"

#include "frame/boot.h"
#include "frame/game_neighbours.h"
#include "frame/graph.h"
#include "frame/m_common_data.h"

// Loads the module for the coming scene on a worker thread and moves on to the play scene when
// that thread ends. reload_data_init sets the stack guards and starts the worker, reload_data_main
// polls it once a frame while drawing, and reload_data_cleanup stops it if it is still running.
// Soft reset is held off in the meantime.
const u64 game_reload_data_class_size = sizeof(Game_reload_data);

// Indexed by scene number: scene 6 gives kind 2, scene 7 kind 1 and scene 19 kind 3.
const s8 out_data[RELOAD_DATA_SCENE_NUM] = {
    0, 0, 0, 0, 0, 0, 2, 1, 0, 2,  // 0-9
    0, 0, 2, 2, 2, 2, 2, 2, 2, 3,  // 10-19
    2, 2, 2, 2, 2, 2, 0, 3, 3, 2,  // 20-29
    0, 2, 0, 0, 3, 2, 2, 2, 2, 2,  // 30-39
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2,  // 40-49
    2, 2, 2,                       // 50-52
};

void reload_data_ReloadLink_module(void) {
    const s32 scene = Save_Get(scene_no);
    // A scene number outside the table (damaged data) loads the field kind.
    const s32 kind = (scene >= 0 && scene < RELOAD_DATA_SCENE_NUM) ? out_data[scene] : 0;
    ReloadLink_module_IorO(kind);
}

void reload_data_proc(void*) { reload_data_ReloadLink_module(); }

s32 reload_data_check_stack(Game* game) {
    Game_reload_data* reload = reinterpret_cast<Game_reload_data*>(game);
    // The guards lie directly around the stack, so a write past either end changes one of them.
    // Damage is only reported; the callers here go on regardless.
    if (reload->low_guard != RELOAD_DATA_GUARD || reload->high_guard != RELOAD_DATA_GUARD) {
        OSReport("室内外データの読み込みの為のスタック領域があふれている\n");
        return 0;
    }
    return 1;
}

s32 reload_data_check_thread(void) {
    // The scene number is checked before the cast, because another scene's object has no worker
    // thread at that place.
    if (gamePT == nullptr || gamePT->dlftbl_no != GAME_DLF_RELOAD_DATA) return 0;
    Game_reload_data* reload = reinterpret_cast<Game_reload_data*>(gamePT);
    return osIsTerminatedThread(&reload->thread) ? 0 : 1;
}

static void reload_data_draw_main(Game* game) {
    Graph* graph = game->graph;
    THA_GA* opaque = &graph->polygon_opaque_thaga;
    if (THA_GA_getFreeBytes(opaque) >= static_cast<s32>(sizeof(Gfx))) {
        Gfx* g = THA_GA_getHeadPtr(opaque);
        g->w0 = 0xDB060000u;  // segment 0 at address 0
        g->w1 = 0;
        THA_GA_setHeadPtr(opaque, g + 1);
    }
    DisplayList_initialize(graph, 0, 0, 0, game);
    game_debug_draw_last(game, graph);
    game_draw_last(graph);
}

void reload_data_main(Game* game) {
    Game_reload_data* reload = reinterpret_cast<Game_reload_data*>(game);
    reload_data_check_stack(game);
    if (OSIsThreadTerminated(&reload->thread)) {
        game->doing = 0;
        game->next_game_init = play_init;
        game->next_game_class_size = game_play_class_size;
    }
    reload_data_draw_main(game);
}

void reload_data_cleanup(Game* game) {
    Game_reload_data* reload = reinterpret_cast<Game_reload_data*>(game);
    reload_data_check_stack(game);
    if (reload_data_check_thread()) {
        OSReport("室内外データの読み込みが終了していないのにスレッドを止めた\n");
        // The thread object and its stack are part of the scene's own memory, so the worker must
        // not outlive the scene.
        osDestroyThread(&reload->thread);
    }
    // Set when init itself switched soft reset off.
    if (reload->restore_soft_reset) SoftResetEnable = 1;
}

void reload_data_init(Game* game) {
    Game_reload_data* reload = reinterpret_cast<Game_reload_data*>(game);
    game->exec = reload_data_main;
    game->cleanup = reload_data_cleanup;
    if (SoftResetEnable) {
        SoftResetEnable = 0;
        reload->restore_soft_reset = 1;
    }
    reload->low_guard = RELOAD_DATA_GUARD;
    reload->high_guard = RELOAD_DATA_GUARD;
    // Passes the high end of the stack, since the stack grows downwards. The guards are already
    // written before the worker can run.
    osCreateThread2(&reload->thread, PC_OS_THREAD_ID_RELOAD, reload_data_proc, game,
                    reload->stack + RELOAD_DATA_STACK_SIZE, RELOAD_DATA_STACK_SIZE, 5);
    osStartThread(&reload->thread);
}
