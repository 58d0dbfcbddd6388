/*
 * Draws strings by handing each character code to the concrete font's drawChar_scale and moving x
 * on by the advance it returns. Every variant ends in drawString_size_scale; the two integer
 * versions use the font's own cell size and drop the total advance.
 */
#include "Kervane/ZUtility/ZUTFont.h"

#include <cstring>

void ZUTFont::setGX(ZUtility::TColor, ZUtility::TColor) { setGX(); }

void ZUTFont::drawString(int x, int y, const char* s, bool flag) {
    drawString_size(x, y, s, static_cast<u32>(std::strlen(s)), flag);
}

void ZUTFont::drawString_size(int x, int y, const char* s, u32 length, bool flag) {
    drawString_size_scale(static_cast<f32>(x), static_cast<f32>(y), static_cast<f32>(getWidth()),
                          static_cast<f32>(getHeight()), s, length, flag);
}

f32 ZUTFont::drawString_scale(f32 x, f32 y, f32 w, f32 h, const char* s, bool flag) {
    return drawString_size_scale(x, y, w, h, s, static_cast<u32>(std::strlen(s)), flag);
}

f32 ZUTFont::drawString_size_scale(f32 x, f32 y, f32 w, f32 h, const char* s, u32 length, bool flag) {
    const f32 start = x;
    const u8* p = reinterpret_cast<const u8*>(s);
    while (length > 0) {
        int code = *p++;
        length--;
        if (isLeadByte(code)) {
            // The second byte of a character lies outside the text: the
            // text ends with the incomplete character, which is not drawn.
            if (length == 0) break;
            // The lead byte goes high: 0x82 followed by 0xA0 becomes code 0x82A0.
            code = code << 8 | *p++;
            length--;
        }
        x += drawChar_scale(x, y, w, h, code, flag);
        // The caller's flag reaches the first character only.
        flag = true;
    }
    return x - start;
}
