// Text drawn straight into a 16-bit Y-CbCr 4:2:2 frame buffer with a built-in
// 5 x 7 font: the crash console's output, independent of the graphics layer.
#pragma once
#include <cstdarg>

#include "Kervane/ZUtility/TColor.h"
#include "pc_types.h"

class ZUTDirectPrint {
public:
    ZUTDirectPrint();

    // The instance, created with global new on the first call.
    static ZUTDirectPrint* start();
    static ZUTDirectPrint* getManager() { return sDirectPrint; }

    void changeFrameBuffer(void* buffer, u16 width, u16 height);
    void changeFrameBuffer(void* buffer) { changeFrameBuffer(buffer, mFrameBufferWidth, mFrameBufferHeight); }
    bool isActive() const { return mFrameBuffer != nullptr; }
    void* getFrameBuffer() const { return mFrameBuffer; }
    u16 getWidth() const { return mFrameBufferWidth; }
    u16 getHeight() const { return mFrameBufferHeight; }
    u16 getStride() const { return mStride; }

    // Fills the rectangle with black.
    void erase(int x, int y, int width, int height);
    // Draws one glyph: codes below 100 from the first font table, the others
    // (minus 100) from the second.
    void drawChar(int x, int y, int code);
    void printSub(u16 x, u16 y, const char* format, va_list args, bool erase);
    void drawString(u16 x, u16 y, const char* text);
    void drawString_f(u16 x, u16 y, const char* format, ...) __attribute__((format(printf, 4, 5)));

    void setCharColor(ZUtility::TColor color);
    void setCharColor(u8 r, u8 g, u8 b);
    ZUtility::TColor getCharColor() const { return mCharColor; }

    void* mFrameBuffer;  // null while inactive
    u16 mFrameBufferWidth;
    u16 mFrameBufferHeight;
    u16 mStride;  // width rounded up to a multiple of 16
    u32 mFrameBufferSize;
    u16* mDrawMemory;
    ZUtility::TColor mCharColor;
    s16 mCharColor_Y;  // Y x 256
    u16 mCharColor_Cb;
    u16 mCharColor_Cb2;
    u16 mCharColor_Cb4;
    u16 mCharColor_Cr;
    u16 mCharColor_Cr2;
    u16 mCharColor_Cr4;

    static ZUTDirectPrint* sDirectPrint;
};
