// Inner seams of the pad layer, for its tests: where the keyboard and mouse
// state (SDL's by default) and the menus' typing state come from.
#pragma once
#include "pc_types.h"

struct PCPadInputHooks {
    // SDL_GetKeyboardState's form: the key array and its length.
    const u8* (*keyboard_state)(int* count);
    // SDL_GetMouseState's button mask.
    u32 (*mouse_buttons)(void);
    // The menus' typing and chat state; null: the menus' own answers.
    s32 (*typing_takes_keys)(void);
    s32 (*typing_key_types)(s32 key);
    s32 (*chat_active)(void);
};

// Null restores SDL's own state.
void pc_pad_set_input_hooks(const PCPadInputHooks* hooks);
// Forgets the typing and chat memory between reads.
void pc_pad_reset_state(void);
// 1 while a game controller is open.
s32 pc_pad_controller_open(void);
