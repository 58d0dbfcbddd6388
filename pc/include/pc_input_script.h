// Frame-indexed input scripts for tests: `--input-script F` loads F before
// the window opens; its events are played from the frame hub and the pad
// read.
#pragma once
#include "pc_types.h"

// One event of a script line (all zero unless the line's keyword sets it).
struct PCScriptEvent {
    u32 frame;      // script frame at which the event starts
    s32 count;      // hold length, timeout or frames per sound, by kind
    s32 kind;       // PC_SCRIPT_* below
    u16 buttons;    // console pad bits held (inputs lines)
    s8 stick_x;
    s8 stick_y;
    s8 sub_x;       // the C stick (inputs lines)
    s8 sub_y;
    f32 point[4];   // TOUCH x, y, x2, y2 (window fractions); TOUCHW x, z; CLICK x, y
    s32 swipe;      // 1 when a TOUCH gave a second point
    s32 target;     // TOUCH: 0 a window point, 1 a town point, 2 an NPC
    u16 name_id;    // SEEK or TOUCHNPC actor
    f32 world_x;
    f32 world_z;
    s32 a, b, c;
    char text[128];
    s32 done;       // run-time: a wait has ended (a touch: its finger is down)
    u32 start;      // run-time: real frame at which a wait began
};

enum {
    PC_SCRIPT_INPUTS = 0, PC_SCRIPT_SHOT, PC_SCRIPT_QUIT, PC_SCRIPT_TYPE, PC_SCRIPT_EDIT, PC_SCRIPT_TEXT,
    PC_SCRIPT_TOUCH, PC_SCRIPT_KEY, PC_SCRIPT_PAD, PC_SCRIPT_POS, PC_SCRIPT_SEEK, PC_SCRIPT_CHOOSE, PC_SCRIPT_TALK,
    PC_SCRIPT_WAITMENU, PC_SCRIPT_TALKEND, PC_SCRIPT_GIVE, PC_SCRIPT_LEDIT, PC_SCRIPT_RESETS, PC_SCRIPT_CATCH,
    PC_SCRIPT_MENU, PC_SCRIPT_VOICELOG, PC_SCRIPT_ITEM, PC_SCRIPT_NAMES, PC_SCRIPT_SOUND, PC_SCRIPT_NOJOB,
    PC_SCRIPT_LETTERS, PC_SCRIPT_UNSAVED, PC_SCRIPT_JOBDONE, PC_SCRIPT_BELLS, PC_SCRIPT_DESIGN, PC_SCRIPT_EQUIP,
    PC_SCRIPT_HANIWA, PC_SCRIPT_WARP, PC_SCRIPT_WEATHER, PC_SCRIPT_SPEVENT, PC_SCRIPT_FG, PC_SCRIPT_CLOCK,
    PC_SCRIPT_BGM, PC_SCRIPT_MAP, PC_SCRIPT_BLOCK, PC_SCRIPT_FGDUMP, PC_SCRIPT_CLICK, PC_SCRIPT_MP,
    PC_SCRIPT_BALL,
    PC_SCRIPT_EVENT,
    PC_SCRIPT_WAITUPDATE,
    PC_SCRIPT_WAITKOPATCH,
    PC_SCRIPT_WAITFILE,
    PC_SCRIPT_PLAYER,
    PC_SCRIPT_CARDDESIGN,
    PC_SCRIPT_WAITPLAY,
};

// True when the whole file was read; a bad line is reported on standard
// error with its file and line.
s32 pc_input_script_load(const char* path);
void pc_input_script_set_fast(s32 on);
// True while at least one event is loaded.
s32 pc_input_script_active(void);
// The hub's step with the real frame number; false after QUIT.
s32 pc_input_script_frame(u32 frame);
// True when the next script frame is screenshotted (pacing must draw it).
s32 pc_input_script_draws_next(void);
// Port 0's pad read: scripted buttons, sticks, walking and waits.
void pc_input_script_apply(u16* buttons, s8* stick_x, s8* stick_y, s8* sub_x, s8* sub_y);
// True while a "KEY name frames" line holds the key of this scan code down
// (the pad's bindings read held keys, which pushed key events never set).
s32 pc_input_script_key_held(s32 scancode);
// True while a script is loaded and running.
s32 pc_input_script_active(void);
// Raised in fast mode for frames the script does not need drawn.
extern s32 g_pc_skip_draw;

void pc_script_mp_command(const char* text, u32 frame);
