// The notice board's automatic notices, until the submenu overlays are
// built: none written.
#include "play_neighbours.h"
__attribute__((weak)) void mNtc_set_auto_nwrite_data(void) {}
// The notice board keeps no written notices until it is built.
__attribute__((weak)) s32 mNtc_notice_write_num(void) { return 0; }
