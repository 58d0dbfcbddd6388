// The audio engine's parts that are not built yet: the sequence players.
// A sequence tick only updates the voices; every engine operation the port
// reaches is recorded for tests.
// Weak, so the engine's own definitions replace them.
#include "audio_engine_standin.h"
#include "pc_audio_engine.h"
#include "zaudio/zaudio.h"

#include <cstdio>
#include <cstring>

#define STANDIN __attribute__((weak))

namespace {
PCEngineCall calls[256];
s32 call_count = 0;

void record(const char* name, s32 a = 0, s32 b = 0, s32 c = 0) {
    if (call_count < 256) calls[call_count++] = {name, a, b, c};
}
}  // namespace

s32 pc_engine_call_count(void) { return call_count; }
const PCEngineCall* pc_engine_calls(void) { return calls; }
void pc_engine_calls_clear(void) { call_count = 0; }
void pc_engine_record(const char* name, s32 a, s32 b, s32 c) { record(name, a, b, c); }

// ---- the sequence engine
void Nas_UpdateChannel(void);
// Until the sequence players come, a tick only updates the voices.
STANDIN void Nas_MySeqMain(s32) { Nas_UpdateChannel(); }
STANDIN void Nas_ReleaseGroup_Force(group_* g) {
    record("Nas_ReleaseGroup_Force", static_cast<s32>(g - AG.groups));
    g->flags = static_cast<u8>(g->flags & ~1);
}
STANDIN void Nas_SeqSkip(group_* g, s32 value) { record("Nas_SeqSkip", static_cast<s32>(g - AG.groups), value); }

