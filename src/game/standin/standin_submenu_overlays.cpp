#include "frame/play_neighbours.h"
#include "submenu/m_submenu_programs.h"
#include "submenu/submenu_neighbours.h"

// ---- the menu programs of this subsystem: each opens as the placeholder
// program (slides in, closes on B or START with nothing chosen) ----
#define STANDIN __attribute__((weak))
#define STANDIN_PROGRAM(prefix, kind)                                                     \
    STANDIN void prefix##construct(Submenu* submenu) { mSM_placeholder_construct(submenu, kind); } \
    STANDIN void prefix##destruct(Submenu*) {}                                            \
    STANDIN void prefix##set_proc(Submenu* submenu) { mSM_placeholder_set_proc(submenu); }

STANDIN_PROGRAM(mCL_catalog_ovl_, mSM_OVL_CATALOG)

