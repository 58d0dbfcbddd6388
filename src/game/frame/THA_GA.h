// A two-headed arena used as one of the frame's display-list buffers: the
// head is the list's write cursor, the tail serves the frame's data.
#pragma once
#include "TwoHeadArena.h"

struct Gfx;

struct THA_GA {
    THA tha;
};

void THA_GA_ct(THA_GA* ga, Gfx* buffer, u64 size);
void THA_GA_dt(THA_GA* ga);
s32 THA_GA_isCrash(THA_GA* ga);
s32 THA_GA_getFreeBytes(THA_GA* ga);
Gfx* THA_GA_getHeadPtr(THA_GA* ga);
void THA_GA_setHeadPtr(THA_GA* ga, Gfx* head);
void* THA_GA_alloc16(THA_GA* ga, u64 size);
