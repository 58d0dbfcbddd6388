// The system font's preparation while the framework's set-up does not
// provide it. Weak, so the set-up's own definition replaces it.
#include "Kervane/kervwrap.h"

__attribute__((weak)) void pc_zfw_prepare_system_font(void) {}
