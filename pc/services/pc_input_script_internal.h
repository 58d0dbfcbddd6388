// Inside the input-script harness: what it reads of the game and the touch
// and typing layers, as a table of calls that tests can replace, and the
// loaded events.
#pragma once
#include "pc_input_script.h"

struct PCScriptWorld {
    s32 (*in_play)(void);                         // the running state is the play scene
    s32 (*player_xz)(f32* x, f32* z);             // the player actor's position; 0 without one
    s32 (*npc_pos)(u16 name_id, f32 pos[3]);      // first NPC of that name id; 0 when none
    s32 (*villager_home)(u16 name_id, f32* x, f32* z);  // centre of the villager's house unit
    f32 (*ground_y)(f32 x, f32 z);                // may be non-finite off the field
    s32 (*world_to_window)(const f32 pos[3], f32* x, f32* y);
    s32 (*choice_state)(void);                    // 0 none, 1 opening, 2 choosing, ...
    s32 (*choice_count)(void);
    void (*choice_select)(s32 index);
    s32 (*message_hidden)(void);
    s32 (*submenu_open)(void);
    void (*read_pixels)(s32 width, s32 height, u8* rgb);  // rows from the bottom
    void (*finger_down)(s64 id, f32 x, f32 y);
    void (*finger_move)(s64 id, f32 x, f32 y);
    void (*finger_up)(s64 id);
    s32 (*typing_key)(s32 unit);
    void (*typing_toggle_korean)(void);
    void (*typing_system_editing)(const char* text);
    void (*typing_system_text)(const char* text);
    s32 (*gui_wants_keyboard)(void);
    void (*minimap_request_toggle)(void);
    void (*autosave_quit)(void);
    s32 (*play_frames)(void);                     // frames the play scene has run; -1 outside one
};

// What pc_input_script_apply does for the pad read.
void pc_input_script_pad_read(u16* buttons, s8* stick_x, s8* stick_y, s8* sub_x, s8* sub_y);

// Null restores the real calls.
void pc_input_script_set_world(const PCScriptWorld* world);
// The loaded events and the playback state back to nothing loaded.
void pc_input_script_reset(void);
s32 pc_input_script_count(void);
const PCScriptEvent* pc_input_script_event(s32 index);
// The script clock: the last script frame and the frames held by waits.
u32 pc_input_script_clock(u32* held);
