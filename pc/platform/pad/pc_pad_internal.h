// Inner seams of the pad layer: the presses the window's events bring, and,
// for its tests, where the keyboard and mouse state (SDL's by default) and
// the menus' typing state come from.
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

// A key (scancode), mouse button or game-controller button (of the
// joystick instance `which`) pressed, from the window's events: held for
// every read of the next frame even when it was let go before it (a tap
// shorter than a frame).
void pc_pad_key_pressed(s32 scancode);
void pc_pad_mouse_pressed(s32 button);
void pc_pad_button_pressed(s32 which, s32 button);
// Null restores SDL's own state.
void pc_pad_set_input_hooks(const PCPadInputHooks* hooks);
// Forgets the typing and chat memory between reads.
void pc_pad_reset_state(void);
// 1 while a game controller is open.
s32 pc_pad_controller_open(void);
