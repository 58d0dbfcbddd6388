// Keyboard, mouse and game-controller bindings of the console pad's actions
// ("keybindings.ini").
#pragma once
#include "pc_types.h"

// The pad actions, in file order.
enum PCKeyAction {
    PC_BIND_A = 0,
    PC_BIND_B,
    PC_BIND_X,
    PC_BIND_Y,
    PC_BIND_START,
    PC_BIND_Z,
    PC_BIND_L,
    PC_BIND_R,
    PC_BIND_STICK_UP,
    PC_BIND_STICK_DOWN,
    PC_BIND_STICK_LEFT,
    PC_BIND_STICK_RIGHT,
    PC_BIND_CSTICK_UP,
    PC_BIND_CSTICK_DOWN,
    PC_BIND_CSTICK_LEFT,
    PC_BIND_CSTICK_RIGHT,
    PC_BIND_DPAD_UP,
    PC_BIND_DPAD_DOWN,
    PC_BIND_DPAD_LEFT,
    PC_BIND_DPAD_RIGHT,
    PC_BIND_MAP,
    PC_BIND_CHAT,
    PC_BIND_COUNT
};

// Key codes: an SDL scancode (1-511), PC_KEY_MOUSE_BASE + an SDL mouse button
// number, or PC_KEY_NONE.
#define PC_KEY_NONE (-1)
#define PC_KEY_MOUSE_BASE 0x10000
#define PC_KEY_MOUSE_LEFT 0x10001
#define PC_KEY_MOUSE_MIDDLE 0x10002
#define PC_KEY_MOUSE_RIGHT 0x10003

// Pad inputs: an SDL game-controller button (0-20), one of the two trigger
// axes, or PC_PAD_NONE. In a pair the first is none only when both are.
#define PC_PAD_NONE (-1)
#define PC_PAD_LEFT_TRIGGER 256
#define PC_PAD_RIGHT_TRIGGER 257

struct PCKeybindings {
    s32 keys[PC_BIND_COUNT];
    s32 pad[PC_BIND_COUNT][2];
};

extern PCKeybindings g_pc_keybindings;

void pc_keybindings_load(void);
void pc_keybindings_save(void);
void pc_keybindings_reset(void);
const char* pc_keybindings_action_name(s32 action);
void pc_keybindings_key_label(s32 action, char* buf, u32 size);
void pc_keybindings_pad_label(s32 action, char* buf, u32 size);
s32 pc_keybindings_uses_key(s32 key);
void pc_keybindings_set_key(s32 action, s32 key);
void pc_keybindings_set_pad(s32 action, s32 pad_input);

// The name of a key code as the file writes it ("Space", "Mouse1", "none"...).
void pc_keybindings_key_name(s32 key, char* buf, u32 size);
// The key code of a file name (case-insensitive); 1 when the name is known.
s32 pc_keybindings_parse_key(const char* name, s32* key);
// The file name of a pad input ("a", "lefttrigger", "none").
const char* pc_keybindings_pad_name(s32 pad_input);
