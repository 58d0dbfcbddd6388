// The game's boot loader and game entry until they are built: the console OS
// starts, then empty frames run through the framework's frame wrappers until
// the window is closed, and the process ends as the game entry ends it.
#include "Kervane/kervwrap.h"
#include "pc_main.h"
#include "pc_platform.h"
#include "sdk/os.h"

#include <cstdio>
#include <cstdlib>

typedef void (*HotStartEntry)(void);

static HotStartEntry s_hot_start = nullptr;

static void game_entry(void) {
    while (g_pc_running) {
        ZW_BeginFrame();
        ZW_EndFrame();
    }
    pc_platform_shutdown();
    exit(0);
}

void ac_entry(void) { s_hot_start = game_entry; }

int boot_main(int, char**) {
    OSInit();
    if (s_hot_start) s_hot_start();
    return 0;
}
