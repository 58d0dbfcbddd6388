// Stand-in for the game's boot loader and game entry until they are built.
#include "pc_types.h"

void ac_entry(void) {}
int boot_main(int, char**) { return 0; }
