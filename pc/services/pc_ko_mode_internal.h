// Korean mode's start-up from a module already in memory, and a way back to
// the state before it, for tests and the fuzzer.
#pragma once
#include "pc_types.h"

// Reads the module (not kept); sets Korean mode when it is the patched one.
void pc_ko_init_module(const u8* data, u64 size);
// Korean mode off, every copy freed.
void pc_ko_mode_reset(void);
// The redirects found (for tests): their count, and entry i's fields.
s32 pc_ko_redirect_count(void);
bool pc_ko_redirect_at(s32 i, u32* position, u32* section, u32* offset);
// 1 when the section copies are held (the text features are on).
s32 pc_ko_text_features(void);
