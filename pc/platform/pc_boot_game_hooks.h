// The port's entry hands over to the game through these: the framework's
// system font and the game's entry table made ready, then the game's boot
// loader, which returns when the game ends.
#pragma once

void pc_boot_game_prepare(void);
int pc_boot_game_main(int argc, char** argv);
