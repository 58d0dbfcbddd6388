// The port's entry starts the game here, above the game and its framework.
#include "pc_boot_game_hooks.h"

#include "Kervane/kervwrap.h"
#include "frame/boot.h"
#include "frame/game_entry.h"

void pc_boot_game_prepare(void) {
    pc_zfw_prepare_system_font();
    ac_entry();
}

int pc_boot_game_main(int argc, char** argv) { return boot_main(argc, argv); }
