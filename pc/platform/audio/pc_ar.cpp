// ARAM as one zeroed 32 MiB host buffer. Transfers are immediate copies; the
// queued form copies at once and calls its callback before returning.
#include "sdk/ar.h"
#include "sdk/arq.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

static u8* aram_base = nullptr;
static u32 aram_alloc_ptr = PC_ARAM_RESERVED;

u32 ARInit(u32*, u32) {
    if (!aram_base) aram_base = static_cast<u8*>(calloc(PC_ARAM_SIZE, 1));
    aram_alloc_ptr = PC_ARAM_RESERVED;
    return PC_ARAM_RESERVED;
}

u32 ARGetBaseAddress(void) { return PC_ARAM_RESERVED; }

u32 ARGetSize(void) { return PC_ARAM_SIZE; }

u8* pc_aram_get_base(void) { return aram_base; }

u32 ARAlloc(u32 length) {
    if (!aram_base) return 0;
    // 64-bit sum: a length near 4 GiB must not wrap around into a small size.
    const u64 rounded = (static_cast<u64>(length) + 31u) & ~static_cast<u64>(31u);
    if (static_cast<u64>(aram_alloc_ptr) + rounded > PC_ARAM_SIZE) {
        fprintf(stderr, "[PC/ARAM] Out of ARAM! Requested %lu, used %lu/%u\n", static_cast<unsigned long>(length),
                static_cast<unsigned long>(aram_alloc_ptr), PC_ARAM_SIZE);
        return 0;
    }
    const u32 addr = aram_alloc_ptr;
    aram_alloc_ptr += static_cast<u32>(rounded);
    return addr;
}

void ARStartDMA(u32 type, uintptr_t mainmem_addr, u32 aram_addr, u32 length) {
    if (!aram_base) return;
    u8* host = reinterpret_cast<u8*>(mainmem_addr);
    const bool in_range = length <= PC_ARAM_SIZE && static_cast<u64>(aram_addr) + length <= PC_ARAM_SIZE;
    if (in_range) {
        if (!host || length == 0) return;
        if (type == ARAM_DIR_MRAM_TO_ARAM)
            memcpy(aram_base + aram_addr, host, length);
        else if (type == ARAM_DIR_ARAM_TO_MRAM)
            memcpy(host, aram_base + aram_addr, length);
        return;
    }
    // A read from beyond the ARAM gives zeros, so the reader never works on
    // stale bytes; absurd lengths are left alone.
    if (type == ARAM_DIR_ARAM_TO_MRAM && host && length >= 1 && length <= 0x100000u) memset(host, 0, length);
}

void ARQInit(void) {}

void ARQPostRequest(ARQRequest* request, u32 owner, u32 type, u32 priority, uintptr_t source, uintptr_t dest,
                    u32 length, ARQCallback callback) {
    if (request) {
        request->next = nullptr;
        request->owner = owner;
        request->type = type;
        request->priority = priority;
        request->source = source;
        request->dest = dest;
        request->length = length;
        request->callback = callback;
    }
    // An ARAM address that does not fit 32 bits is out of range as a whole,
    // never cut down to a small in-range one.
    auto aram_address = [](uintptr_t a) { return a > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<u32>(a); };
    if (type == ARQ_TYPE_MRAM_TO_ARAM)
        ARStartDMA(ARAM_DIR_MRAM_TO_ARAM, source, aram_address(dest), length);
    else if (type == ARQ_TYPE_ARAM_TO_MRAM)
        ARStartDMA(ARAM_DIR_ARAM_TO_MRAM, dest, aram_address(source), length);
    if (callback) callback(reinterpret_cast<uintptr_t>(request));
}
