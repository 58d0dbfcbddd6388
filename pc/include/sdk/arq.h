// Queued ARAM transfers. Every request completes inside ARQPostRequest: the
// copy is done and the callback has run (on the caller's thread) on return.
#pragma once
#include <cstdint>

#include "pc_types.h"

#define ARQ_TYPE_MRAM_TO_ARAM 0
#define ARQ_TYPE_ARAM_TO_MRAM 1
#define ARQ_PRIORITY_LOW 0
#define ARQ_PRIORITY_HIGH 1

// Receives the address of the finished request.
typedef void (*ARQCallback)(uintptr_t request);

struct ARQRequest {
    ARQRequest* next;
    u32 owner;
    u32 type;
    u32 priority;
    uintptr_t source;  // host pointer or ARAM address, by type
    uintptr_t dest;    // ARAM address or host pointer, by type
    u32 length;
    ARQCallback callback;
};

void ARQInit(void);
// Type ARQ_TYPE_MRAM_TO_ARAM: source is a host pointer, dest an ARAM address;
// ARQ_TYPE_ARAM_TO_MRAM the reverse. The request record is filled in, the
// copy made through ARStartDMA, then the callback (when given) is called.
void ARQPostRequest(ARQRequest* request, u32 owner, u32 type, u32 priority, uintptr_t source, uintptr_t dest,
                    u32 length, ARQCallback callback);
