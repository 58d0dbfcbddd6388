// The two-headed arena. Allocations from the tail check their room: one that
// does not fit returns null and leaves the arena crashed (tail below head),
// so the overflow is still seen by THA_isCrash, but no caller is handed
// memory outside the buffer.
#include "TwoHeadArena.h"

#include <cstring>

void THA_init(THA* tha) {
    tha->head = tha->start;
    tha->tail = tha->start + tha->size;
}

void THA_ct(THA* tha, void* buffer, u64 size) {
    tha->start = static_cast<u8*>(buffer);
    tha->size = size;
    THA_init(tha);
}

void THA_dt(THA* tha) { std::memset(tha, 0, sizeof(*tha)); }

void* THA_getHeadPtr(THA* tha) { return tha->head; }
void THA_setHeadPtr(THA* tha, void* head) { tha->head = static_cast<u8*>(head); }
void* THA_getTailPtr(THA* tha) { return tha->tail; }

void* THA_allocAlign(THA* tha, u64 size, s64 mask) {
    const uintptr_t m = static_cast<uintptr_t>(mask);
    const uintptr_t head = reinterpret_cast<uintptr_t>(tha->head);
    const uintptr_t tail = reinterpret_cast<uintptr_t>(tha->tail);
    const uintptr_t top = tail & m;
    if (tha->start == nullptr || top < head || size > top - head || ((top - size) & m) < head) {
        // No room: mark the arena crashed without moving the tail into the
        // head's data, and hand out nothing.
        if (tha->start != nullptr && tail >= head) tha->tail = tha->head - 1;
        return nullptr;
    }
    tha->tail = reinterpret_cast<u8*>((top - size) & m);
    return tha->tail;
}

void* THA_alloc16(THA* tha, u64 size) { return THA_allocAlign(tha, size, -16); }

s32 THA_getFreeBytesAlign(THA* tha, s64 mask) {
    const uintptr_t m = static_cast<uintptr_t>(mask);
    const uintptr_t head = (reinterpret_cast<uintptr_t>(tha->head) + ~m) & m;
    return static_cast<s32>(reinterpret_cast<uintptr_t>(tha->tail) - head);
}

s32 THA_getFreeBytes16(THA* tha) { return THA_getFreeBytesAlign(tha, -16); }

s32 THA_getFreeBytes(THA* tha) { return THA_getFreeBytesAlign(tha, -1); }

s32 THA_isCrash(THA* tha) { return THA_getFreeBytes(tha) < 0 ? 1 : 0; }
