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

STANDIN_PROGRAM(mCM_cpmail_ovl_, mSM_OVL_CPMAIL)
STANDIN_PROGRAM(mCE_cpedit_ovl_, mSM_OVL_CPEDIT)
STANDIN_PROGRAM(mCL_catalog_ovl_, mSM_OVL_CATALOG)
STANDIN_PROGRAM(mCO_cporiginal_ovl_, mSM_OVL_CPORIGINAL)
STANDIN_PROGRAM(mDE_design_ovl_, mSM_OVL_DESIGN)

// The design package's mask editor is not built: the design menu of the
// trip carriage is the placeholder, which leaves the masked cat's face blank.
STANDIN s32 mDE_maskcat_edit_ready(void) { return 0; }

// The card-original services the hand cursor calls: nothing hidden, nothing
// to swap.
__attribute__((weak)) s32 mCO_check_hide_flg(Submenu*, s32) { return 0; }
__attribute__((weak)) void mCO_clear_hide_flg(Submenu*) {}
__attribute__((weak)) void mCO_swap_image(u16, u16) {}
__attribute__((weak)) void mCO_draw_cporiginal(Submenu*, Graph*, s32, s32, f32, f32, f32) {}

// The card-design screen is not built: it closes at once as cancelled, and
// changes no design the player wears. The card data
// they would show is one file's record.
#include "save/m_card_keep.h"
static u8 l_mCO_card_data[mCD_DESIGN_RECORD_SIZE];
__attribute__((weak)) void* mCO_get_card_data(void) { return l_mCO_card_data; }
__attribute__((weak)) s32 mCO_get_cancel_flg(void) { return 1; }
__attribute__((weak)) s32 mCO_get_change_flg(void) { return 0; }

