// The data-reload scene (game state 10): stands between two play scenes
// while a worker loads the module the coming scene needs, with a black
// screen; ends on the frame the worker has finished.
#pragma once
#include "frame/game.h"
#include "sdk/os.h"

#define RELOAD_DATA_STACK_SIZE 0xC800
#define RELOAD_DATA_GUARD 123456789ULL
#define RELOAD_DATA_SCENE_NUM 53

struct Game_reload_data {
    Game game;
    OSThread thread;
    u64 low_guard;
    alignas(8) u8 stack[RELOAD_DATA_STACK_SIZE];
    u64 high_guard;
    u32 restore_soft_reset;
};

// The module kind of each scene: 0 field, 1, 2 rooms and shops, 3 player
// select.
extern const s8 out_data[RELOAD_DATA_SCENE_NUM];

void reload_data_proc(void* arg);
void reload_data_ReloadLink_module(void);
s32 reload_data_check_stack(Game* game);
s32 reload_data_check_thread(void);
void reload_data_main(Game* game);
