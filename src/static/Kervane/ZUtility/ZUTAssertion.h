// The pending assertion message: a file-and-line text and a message shown for
// a number of frames by the direct print or the debug print. Nothing in this
// system posts a message, so both flushes normally show nothing.
#pragma once
#include "pc_types.h"

namespace ZUTAssertion {

// The message slot.
struct TMessage {
    char mFileLine[64];
    char mText[256];
    s32 mLife;  // 0 none, -1 forever, otherwise frames
    u8 mVisible;
    s32 mDisplayTime;
    s32 mDevice;
};

extern TMessage sMessage;

// Nothing to set up.
void create();
// Counts the message's life down one frame; the life when it still exceeds 4
// (as an unsigned value), else 0.
u32 flush_subroutine();
// Draws the message with the direct print.
void flushMessage();
// Draws the message with the debug print's font.
void flushMessage_dbPrint();
void changeDisplayTime(int time);
void changeDevice(int device);

}  // namespace ZUTAssertion
