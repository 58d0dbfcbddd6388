// The house mailbox window (menu kind 11): the ten letters of the house the
// player stands at, taken, read and put back through the inventory's tag
// windows and hand cursor; its work record is shared with the tag windows
// (the marked letters, the take-all run and the transfer steps' frame count).
#pragma once
#include "m_submenu.h"

struct Mailbox_Overlay {
    // 1 from the opening, while every letter is being taken out into the
    // player's letters; 0 once the mailbox is empty or a child window (the
    // question when the player's letters are full) returned to play.
    u8 take_all;
    u8 frame;         // counts the transfer's frames (moves on every third)
    u16 marks;        // a bit per mailbox slot
    s32 mark_state;   // 0 none, 1 throw-away pending, 2 marked letters moving
    u8 transfer;      // 1 on frames a transfer step ran instead of the cursor
    u8 arrow;         // the window shows its arrow frame
    s32 (*next_mail_proc)(void);  // the next mailbox letter to take out, -1 none
};

extern Mailbox_Overlay mail_ovl_data;

// The last letter in use, counting down from letter 9; 0 when none.
s32 mMB_get_last_mail_idx(void);
void mMB_mailbox_ovl_data_init(Submenu* submenu);
void mMB_mailbox_ovl_init(Submenu* submenu);
void mMB_mailbox_ovl_move(Submenu* submenu);
void mMB_mailbox_ovl_draw(Submenu* submenu, Game_play* play);
// The window at (x, y) over its drifting background, and its arrow frame.
void mMB_set_frame_dl(Submenu* submenu, Game_play* play, const Mailbox_Overlay* mb, f32 x, f32 y);
