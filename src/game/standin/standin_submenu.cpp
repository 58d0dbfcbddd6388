// The submenu manager's services that the game framework uses, until it is
// built. Weak, so its own definitions replace them.
#include "services/m_debug.h"

#define STANDIN __attribute__((weak))

// The item debug screen.
STANDIN void mItemDebug_ItemDebugMain(void) {}
STANDIN void mItemDebug_ItemDebugDraw(gfxprint*) {}

// ---- the submenu manager of the play scene: no menu ever opens ----
#include "frame/play_neighbours.h"
__attribute__((weak)) void mSM_submenu_ovlptr_init(Game_play*) {}
__attribute__((weak)) void mSM_submenu_ct(Submenu*) {}
__attribute__((weak)) void mSM_submenu_ctrl(Game_play*) {}
__attribute__((weak)) void mSM_submenu_move(Submenu*) {}
__attribute__((weak)) void mSM_submenu_draw(Submenu*, Game_play*) {}
__attribute__((weak)) void mSM_submenu_dt(Submenu*) {}
__attribute__((weak)) void mSM_submenu_ovlptr_cleanup(Submenu*) {}
__attribute__((weak)) void mSM_Object_Exchange_keep_new_Menu(Game_play*) {}

// ---- whether a collection is complete: all 48 kinds caught, by the
// current record's catalogue bits ----
#include "frame/m_common_data.h"
static s32 mSM_standin_all_bits(s32 first) {
    const Private_info* priv = common_data.now_private;
    if (priv == nullptr) return 0;
    for (s32 i = first; i < first + 48; i++) {
        if (((priv->ftr_collect[i >> 5] >> (i & 31)) & 1) == 0) return 0;
    }
    return 1;
}
__attribute__((weak)) s32 mSM_CHECK_ALL_FISH_GET(void) { return mSM_standin_all_bits(802); }
__attribute__((weak)) s32 mSM_CHECK_ALL_INSECT_GET(void) { return mSM_standin_all_bits(754); }

// The photo shutter's lock label of the play scene.
struct Game_play;
static s32 l_mSM_shutter_label;
STANDIN s32 mSM_CheckAbleChange_unable_shutter_label(Game_play*, s32 label) {
    return l_mSM_shutter_label == label || l_mSM_shutter_label == 0;
}
STANDIN s32 mSM_CheckOwner_unable_shutter_label(Game_play*, s32 label) { return l_mSM_shutter_label == label; }
STANDIN void mSM_Set_unable_shutter_label(Game_play*, s32 label) { l_mSM_shutter_label = label; }
