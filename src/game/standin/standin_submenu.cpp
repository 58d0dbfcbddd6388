// The submenu's parts not built yet: the menu kinds of its own subsystem
// still missing (the Wobblet storage) and the Wobblet portrait. Weak, so their own
// definitions replace them. A missing kind opens as the placeholder program: it slides in and
// closes on B or START with nothing chosen.
#include "services/m_debug.h"
#include "submenu/m_submenu_programs.h"
#include "submenu/m_tag_ovl.h"
#include "frame/m_play.h"
#include "sound/s_audio.h"

#define STANDIN __attribute__((weak))

#define STANDIN_PROGRAM(prefix, kind)                                                     \
    STANDIN void prefix##construct(Submenu* submenu) { mSM_placeholder_construct(submenu, kind); } \
    STANDIN void prefix##destruct(Submenu*) {}                                            \
    STANDIN void prefix##set_proc(Submenu* submenu) { mSM_placeholder_set_proc(submenu); }

STANDIN_PROGRAM(mHW_haniwa_ovl_, mSM_OVL_HANIWA)

// The Wobblet storage's price entry: none.
STANDIN s32 mHW_get_price(Submenu*) { return 0; }

// The Wobblet portrait beside its menus: none drawn.
STANDIN void mHP_haniwaPortrait_ovl_construct(Submenu*) {}
STANDIN void mHP_haniwaPortrait_ovl_destruct(Submenu*) {}
