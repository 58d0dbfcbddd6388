// The house mailbox screen's work, as far as the tag windows share it: the
// marked letters, the take-all run and the transfer steps' frame count.
#pragma once
#include "pc_types.h"

struct Mailbox_Overlay {
    u8 take_all;      // 1 while every letter is being taken out
    u8 frame;         // counts the transfer's frames (moves on every third)
    u16 marks;        // a bit per mailbox slot
    s32 mark_state;   // 0 none, 1 throw-away pending, 2 marked letters moving
    u8 transfer;      // 1 on frames a transfer step ran instead of the cursor
    s32 (*next_mail_proc)(void);  // the next mailbox letter to take out, -1 none
};
