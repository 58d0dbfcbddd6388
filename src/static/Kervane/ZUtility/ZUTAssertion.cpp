// The pending assertion message and its two ways onto the screen.
#include "Kervane/ZUtility/ZUTAssertion.h"

#include "Kervane/ZUtility/ZUTDbPrint.h"
#include "Kervane/ZUtility/ZUTDirectPrint.h"
#include "Kervane/ZUtility/ZUTFont.h"
#include "sdk/vi.h"

using ZUtility::TColor;

namespace ZUTAssertion {

// Life starts at 0, so both flushes return before drawing although the visible flag is already 1.
TMessage sMessage = {{0}, {0}, 0, 1, -1, 3};

void create() {}

u32 flush_subroutine() {
    if (sMessage.mLife == 0) return 0;
    if (sMessage.mLife != -1) sMessage.mLife--;
    // The last four frames pass undrawn: a life of 5 drops to 4 and gives 0. A life of -1 casts to
    // 0xFFFFFFFF and passes.
    return (u32)sMessage.mLife > 4 ? (u32)sMessage.mLife : 0;
}

void flushMessage() {
    ZUTDirectPrint* direct = ZUTDirectPrint::getManager();
    // The countdown comes first, so a hidden message still uses up its frames.
    if (flush_subroutine() == 0 || !sMessage.mVisible || !direct) return;
    TColor old = direct->getCharColor();
    direct->setCharColor(TColor(255, 200, 200, 255));
    direct->drawString(16, 16, sMessage.mFileLine);
    direct->drawString(16, 24, sMessage.mText);
    direct->setCharColor(old);
}

void flushMessage_dbPrint() {
    if (flush_subroutine() == 0 || !sMessage.mVisible) return;
    ZUTDbPrint* print = ZUTDbPrint::getManager();
    ZUTFont* font = print ? print->getFont() : nullptr;
    if (!font) return;
    font->setGX();
    // Green and blue climb from 15 to 255 in steps of 16, one step every four retraces, then start
    // over.
    u8 c = (u8)((VIGetRetraceCount() * 4) | 15);
    font->setCharColor(TColor(255, c, c, 255));
    font->drawString(30, 36, sMessage.mFileLine, true);
    font->drawString(30, 54, sMessage.mText, true);
}

void changeDisplayTime(int time) { sMessage.mDisplayTime = time; }

void changeDevice(int device) { sMessage.mDevice = device; }

}  // namespace ZUTAssertion
