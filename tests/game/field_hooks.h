// Records the multiplayer hooks the item layer calls, so tests can see which
// writes were reported and what the quiet counter was at the time.
#pragma once
#include "pc_types.h"

#include <vector>

struct FieldHookCall {
    s32 bx, bz, ux, uz;
    u16 old_item, new_item;
};
struct FieldHooks {
    std::vector<FieldHookCall> fg;
    std::vector<FieldHookCall> deposit;  // new_item holds the buried flag
    s32 quiet_at_write = 0;
};
extern FieldHooks field_hooks;
