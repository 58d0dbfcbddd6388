// The two-headed arena: one buffer handed out from both ends. The head grows
// upward (a display-list cursor, or plain allocations), the tail grows
// downward (aligned data blocks).
#pragma once
#include "pc_types.h"

struct THA {
    u64 size;
    u8* start;
    u8* head;
    u8* tail;
};

void THA_ct(THA* tha, void* buffer, u64 size);
void THA_dt(THA* tha);
void THA_init(THA* tha);

// The head is a write cursor that its user moves itself.
void* THA_getHeadPtr(THA* tha);
void THA_setHeadPtr(THA* tha, void* head);
void* THA_getTailPtr(THA* tha);

// A block of size bytes below the tail, 16-byte aligned (or aligned by mask,
// the negated alignment). Null when the room is too small: the arena is then
// left crashed, so the frame that overflowed it is not drawn.
void* THA_alloc16(THA* tha, u64 size);
void* THA_allocAlign(THA* tha, u64 size, s64 mask);

// Room between head and tail, the head first rounded up to the alignment.
s32 THA_getFreeBytesAlign(THA* tha, s64 mask);
s32 THA_getFreeBytes16(THA* tha);
s32 THA_getFreeBytes(THA* tha);
// 1 once the head has passed the tail (or an allocation did not fit).
s32 THA_isCrash(THA* tha);
