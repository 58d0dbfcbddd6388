// A record of engine operations for the tests: a probe that wraps an engine
// call adds it here, and a test reads back what the port's commands reached.
#pragma once
#include "pc_types.h"

struct PCEngineCall {
    const char* name;
    s32 a;
    s32 b;
    s32 c;
};

namespace pc_engine_detail {
inline PCEngineCall calls[256];
inline s32 call_count = 0;
}  // namespace pc_engine_detail

// The recorded calls, oldest first (at most 256 are kept).
inline s32 pc_engine_call_count(void) { return pc_engine_detail::call_count; }
inline const PCEngineCall* pc_engine_calls(void) { return pc_engine_detail::calls; }
inline void pc_engine_calls_clear(void) { pc_engine_detail::call_count = 0; }
inline void pc_engine_record(const char* name, s32 a, s32 b, s32 c) {
    if (pc_engine_detail::call_count < 256) pc_engine_detail::calls[pc_engine_detail::call_count++] = {name, a, b, c};
}
