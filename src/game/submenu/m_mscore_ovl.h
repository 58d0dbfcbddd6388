// The town tune's score (menu kind 8): 16 notes in two rows of eight, edited
// note by note, heard, cleared, then kept or thrown away through the edit-end
// check. The town-tune board opens it with its actor and a copy of the tune
// as it was (the request's data and last value).
#pragma once
#include "m_submenu.h"

enum {
    mMS_NOTES = 16,
    mMS_END_BUTTON = 16,   // the cursor on the end button
    mMS_HIGHEST = 13,      // highest sounding value
    mMS_REST = 14,         // silent values
    mMS_HOLD = 15,
    mMS_PULSE_FRAMES = 18,
};

// Phases of the clear question.
enum { mMS_ASK_OPENING = 0, mMS_ASK_CLOSING = 1, mMS_ASK_ASKING = 2 };

struct Mscore_Overlay {
    u8 notes[mMS_NOTES];
    s32 cursor;     // -1 before the first input, 0-15 a note, 16 the end button
    s32 pulse;      // 0-17
    s32 countdown;  // frames before the tune is first played
    u16 answer;     // clear question: 0 clear, 1 keep
    u16 phase;      // mMS_ASK_*
    f32 zoom;       // 0 to 1
};

extern Mscore_Overlay mscore_ovl_data;

// A note value's look, from the disc: its letter picture, its height in
// window units above its row, its primitive and environment colours.
struct mMS_note_moji {
    u8 letter;
    s8 height;
    u8 prim[3];
    u8 env[3];
};
extern mMS_note_moji note_moji[mMS_NOTES];

// The sound a note value makes when set (0x1042 + value; 14 gives 0x0010).
u16 mMS_note_se(s32 value);

void mMS_mscore_ovl_init(Submenu* submenu);
void mMS_mscore_ovl_move(Submenu* submenu);
void mMS_mscore_ovl_draw(Submenu* submenu, Game_play* play);
// The score's pictures over the menu beneath.
void mMS_set_dl(Submenu* submenu, Game_play* play);
// The note the playing tune is on, or -1 while none plays.
s32 mMS_played_note(void);
// The cursor note's size at this pulse frame: 1 at 0, 1.15 half way.
f32 mMS_pulse_scale(s32 pulse);
void mMS_MScore_draw_init(void);
