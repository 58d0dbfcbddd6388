// The typing layer's reach into SDL, replaceable so that tests can drive it
// with built events and a keyboard state of their own.
#pragma once
#include "pc_types.h"

struct PCTypingHooks {
    // SDL_GetKeyboardState's form.
    const u8* (*keyboard_state)(int* count);
    void (*start_text_input)(void);
    void (*stop_text_input)(void);
    void (*clear_composition)(void);
    // SDL_GetKeyFromScancode's form (key codes as s32).
    s32 (*key_from_scancode)(s32 scancode);
};

// Null restores SDL's own calls.
void pc_typing_set_hooks(const PCTypingHooks* hooks);
// Back to the state at start: no editor, typing off, nothing queued.
void pc_typing_reset(void);
