// The controller-pak calls, kept for their callers (the title demo and the
// save menu): this system has no pak, so opening gives nothing and saving
// does not happen.
#include "services/m_prerender.h"
#include "frame/play_neighbours.h"
#include "scenes/scene_neighbours.h"

struct mCPk_c {
    u8 work[0x40];
};

static mCPk_c l_paks_info;

void mCPk_InitPak(void) {}
mCPk_c* mCPk_get_pkinfo(void) { return &l_paks_info; }
s32 mCPk_PakOpen(mCPk_c* pak, s32) { return sCPk_PakOpen(pak == nullptr ? nullptr : pak->work + 4) != nullptr ? 1 : 0; }
s32 mCPk_SavePak(Private_info*, void*, mCPk_c*) { return 0; }
