// The on-screen debug print.
#include "Kervane/ZUtility/ZUTDbPrint.h"

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <new>

#include "Kervane/ZKernel/ZKRHeap.h"
#include "Kervane/ZUtility/Z2DGrafContext.h"
#include "Kervane/ZUtility/ZUTFont.h"
#include "Kervane/ZUtility/ZUTVideo.h"

// Keeps short-lived text in a linked list and draws it over the picture each time the list is
// flushed. ZUTReport formats a message and passes it to enter, which copies it into a heap block;
// flush draws the entries, ages them and frees the expired ones. Nothing can be queued until start
// has created the shared instance, whose heap serves both enter and flush.
ZUTDbPrint* ZUTDbPrint::sDebugPrint;

ZUTDbPrint::ZUTDbPrint(ZUTFont* font, ZKRHeap* heap)
    : mFirst(nullptr), mFont(font), mColor(255, 255, 255, 255), mVisible(true), mHeap(heap) {}

ZUTDbPrint* ZUTDbPrint::start(ZUTFont* font, ZKRHeap* heap) {
    if (!sDebugPrint) {
        // Resolved before construction because the instance keeps this heap for its entries.
        if (!heap) heap = ZKRHeap::getCurrentHeap();
        void* memory = ZKRHeap::alloc(sizeof(ZUTDbPrint), 4, heap);
        if (!memory) return nullptr;
        sDebugPrint = new (memory) ZUTDbPrint(font, heap);
    }
    return sDebugPrint;
}

ZUTFont* ZUTDbPrint::changeFont(ZUTFont* font) {
    ZUTFont* old = mFont;
    if (font) mFont = font;
    return old;
}

void ZUTDbPrint::enter(int x, int y, int frames, const char* text, int length) {
    if (length < 1 || !text) return;
    // The entry keeps its length in 16 bits.
    if (length > 0x7FFF) length = 0x7FFF;
    u32 size = (u32)(offsetof(TEntry, mText) + length + 1);
    void* memory = ZKRHeap::alloc(size, -4, mHeap);
    if (!memory) return;
    TEntry* entry = static_cast<TEntry*>(memory);
    entry->mX = (s16)x;
    entry->mY = (s16)y;
    // A long life must not wrap into a negative count and vanish at once.
    entry->mFramesLeft = (s16)(frames > 0x7FFF ? 0x7FFF : frames < -0x8000 ? -0x8000 : frames);
    entry->mLength = (s16)length;
    // A text shorter than the length given is padded with zeros rather than
    // read past its end.
    size_t n = strnlen(text, (size_t)length);
    memcpy(entry->mText, text, n);
    // Writes at least the terminator: length 10 with a 4-character text clears 7 bytes.
    memset(entry->mText + n, 0, (size_t)length + 1 - n);
    entry->mNext = mFirst;
    mFirst = entry;
}

void ZUTDbPrint::flush() {
    int width = 640;
    int height = 480;
    if (ZUTVideo* video = ZUTVideo::getManager()) {
        width = video->getFbWidth();
        height = video->getEfbHeight();
    }
    flush(0, 0, width, height);
}

void ZUTDbPrint::flush(int x, int y, int w, int h) {
    // Without a font the entries don't age either, so they wait until one is set.
    if (!mFont || !mFirst) return;
    Z2DOrthoGraph port((f32)x, (f32)y, (f32)w, (f32)h, -1.0f, 1.0f);
    port.setPort();
    mFont->setGX();
    mFont->setCharColor(mColor);
    // Points at the pointer leading to the current entry, so the head unlinks like any other and
    // link stays put after a removal.
    TEntry** link = &mFirst;
    while (TEntry* entry = *link) {
        if (mVisible) mFont->drawString_size(entry->mX, entry->mY, entry->mText, (u32)entry->mLength, true);
        // Counts down even while hidden; a count of 3 lasts three flushes, and 0 still gets one.
        if (--entry->mFramesLeft <= 0) {
            *link = entry->mNext;
            ZKRHeap::free(entry, mHeap);
        } else {
            link = &entry->mNext;
        }
    }
}

void ZUTDbPrint::drawString(int x, int y, int length, const u8* text) {
    if (!mFont || !text || length < 1) return;
    mFont->drawString_size(x, y, reinterpret_cast<const char*>(text), (u32)length, true);
}

void ZUTReport(int x, int y, int frames, const char* format, ...) {
    ZUTDbPrint* print = ZUTDbPrint::getManager();
    if (!print) return;
    char buffer[256];
    va_list args;
    va_start(args, format);
    int n = vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 0) return;
    // vsnprintf returns the untruncated length, so 300 must become the 255 characters actually
    // stored.
    print->enter(x, y, frames, buffer, n > 255 ? 255 : n);
}
