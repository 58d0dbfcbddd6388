// The notice board's automatic notices, until the submenu overlays are
// built: none written.
#include "play_neighbours.h"
__attribute__((weak)) void mNtc_set_auto_nwrite_data(void) {}
