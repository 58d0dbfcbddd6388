// A display-list buffer of the frame: a two-headed arena whose head is the
// list's write cursor.
#include "THA_GA.h"

#include "libvinery/dlemu/dlemu.h"

void THA_GA_ct(THA_GA* ga, Gfx* buffer, u64 size) { THA_ct(&ga->tha, buffer, size); }
void THA_GA_dt(THA_GA* ga) { THA_dt(&ga->tha); }
s32 THA_GA_isCrash(THA_GA* ga) { return THA_isCrash(&ga->tha); }
s32 THA_GA_getFreeBytes(THA_GA* ga) { return THA_getFreeBytes(&ga->tha); }
Gfx* THA_GA_getHeadPtr(THA_GA* ga) { return static_cast<Gfx*>(THA_getHeadPtr(&ga->tha)); }
void THA_GA_setHeadPtr(THA_GA* ga, Gfx* head) { THA_setHeadPtr(&ga->tha, head); }
void* THA_GA_alloc16(THA_GA* ga, u64 size) { return THA_alloc16(&ga->tha, size); }
