// What the audio engine's stand-in parts were asked to do, for tests: each
// call of an engine operation that the port commands reach is recorded.
#pragma once
#include "pc_types.h"

struct PCEngineCall {
    const char* name;
    s32 a;
    s32 b;
    s32 c;
};

// The recorded calls, oldest first (at most 256 are kept).
s32 pc_engine_call_count(void);
const PCEngineCall* pc_engine_calls(void);
void pc_engine_calls_clear(void);
// Adds a call to the record (for probes that watch a built operation).
void pc_engine_record(const char* name, s32 a, s32 b, s32 c);
