// The on-screen debug print: timed text entries queued with ZUTReport and
// drawn with a font until their frame count runs out.
#pragma once
#include "Kervane/ZUtility/TColor.h"
#include "pc_types.h"

class ZKRHeap;
class ZUTFont;

class ZUTDbPrint {
public:
    // One queued text: the record and the text after it, in one block from
    // the tail of the debug print's heap.
    struct TEntry {
        TEntry* mNext;
        s16 mX;
        s16 mY;
        s16 mFramesLeft;
        s16 mLength;
        char mText[1];  // mLength characters and a terminating zero
    };

    // Creates the singleton once (the current heap without one); later calls
    // return it. Null when it cannot be allocated.
    static ZUTDbPrint* start(ZUTFont* font, ZKRHeap* heap);
    static ZUTDbPrint* getManager() { return sDebugPrint; }

    // A null font keeps the old one; returns the old one.
    ZUTFont* changeFont(ZUTFont* font);
    ZUTFont* getFont() const { return mFont; }

    // Queues the text at the head; a length below 1 or a failed allocation
    // enters nothing.
    void enter(int x, int y, int frames, const char* text, int length);
    // Over the render mode's frame-buffer width and EFB height.
    void flush();
    // Draws every entry (when visible) and counts down its frames; entries
    // that reach 0 are freed.
    void flush(int x, int y, int w, int h);
    void drawString(int x, int y, int length, const u8* text);

    void setVisible(bool visible) { mVisible = visible; }
    bool isVisible() const { return mVisible; }
    void setCharColor(ZUtility::TColor color) { mColor = color; }
    ZUtility::TColor getCharColor() const { return mColor; }
    TEntry* getFirst() const { return mFirst; }

    TEntry* mFirst;  // newest first
    ZUTFont* mFont;
    ZUtility::TColor mColor;
    bool mVisible;
    ZKRHeap* mHeap;

    static ZUTDbPrint* sDebugPrint;

private:
    ZUTDbPrint(ZUTFont* font, ZKRHeap* heap);
};

// Formats (at most 255 characters) and queues the text for `frames` flushes.
void ZUTReport(int x, int y, int frames, const char* format, ...) __attribute__((format(printf, 4, 5)));
