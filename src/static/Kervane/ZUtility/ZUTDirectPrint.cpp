// Text drawn straight into a 16-bit Y-CbCr 4:2:2 frame buffer with a built-in
// 5 x 7 font.
#include "Kervane/ZUtility/ZUTDirectPrint.h"

#include <cstdio>
#include <cstring>

#include "sdk/os.h"

ZUTDirectPrint* ZUTDirectPrint::sDirectPrint;

namespace {

// Glyph rows, five pixels each (bit 4 is the leftmost). The first table holds
// digits, upper-case letters and a few signs; the second the other signs, a
// filled box and the lower-case letters (codes 100 and up).
const u8 kGlyphs1[][7] = {
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}, {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},  // 0 1
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}, {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},  // 2 3
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}, {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},  // 4 5
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}, {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},  // 6 7
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}, {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},  // 8 9
    {0x0E, 0x11, 0x11, 0x11, 0x1F, 0x11, 0x11}, {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E},  // A B
    {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}, {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C},  // C D
    {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}, {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10},  // E F
    {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}, {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11},  // G H
    {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}, {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C},  // I J
    {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}, {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F},  // K L
    {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}, {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11},  // M N
    {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}, {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10},  // O P
    {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}, {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11},  // Q R
    {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}, {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04},  // S T
    {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}, {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04},  // U V
    {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}, {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11},  // W X
    {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}, {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F},  // Y Z
    {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}, {0x02, 0x04, 0x08, 0x08, 0x08, 0x04, 0x02},  // : (
    {0x08, 0x04, 0x02, 0x02, 0x02, 0x04, 0x08}, {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00},  // ) -
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04}, {0x04, 0x04, 0x04, 0x04, 0x00, 0x00, 0x04},  // ? !
    {0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00}, {0x18, 0x19, 0x02, 0x04, 0x08, 0x13, 0x03},  // + %
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C},                                              // .
};

const u8 kGlyphs2[][7] = {
    {0x0A, 0x0A, 0x0A, 0x00, 0x00, 0x00, 0x00}, {0x0A, 0x0A, 0x1F, 0x0A, 0x1F, 0x0A, 0x0A},  // " #
    {0x04, 0x0F, 0x14, 0x0E, 0x05, 0x1E, 0x04}, {0x0C, 0x12, 0x14, 0x08, 0x15, 0x12, 0x0D},  // $ &
    {0x0C, 0x04, 0x08, 0x00, 0x00, 0x00, 0x00}, {0x00, 0x04, 0x15, 0x0E, 0x15, 0x04, 0x00},  // ' *
    {0x00, 0x00, 0x00, 0x00, 0x0C, 0x04, 0x08}, {0x00, 0x01, 0x02, 0x04, 0x08, 0x10, 0x00},  // , /
    {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x04, 0x08}, {0x02, 0x04, 0x08, 0x10, 0x08, 0x04, 0x02},  // ; <
    {0x00, 0x00, 0x1F, 0x00, 0x1F, 0x00, 0x00}, {0x08, 0x04, 0x02, 0x01, 0x02, 0x04, 0x08},  // = >
    {0x0E, 0x11, 0x01, 0x0D, 0x15, 0x15, 0x0E}, {0x0E, 0x08, 0x08, 0x08, 0x08, 0x08, 0x0E},  // @ [
    {0x00, 0x10, 0x08, 0x04, 0x02, 0x01, 0x00}, {0x0E, 0x02, 0x02, 0x02, 0x02, 0x02, 0x0E},  // back-slash ]
    {0x04, 0x0A, 0x11, 0x00, 0x00, 0x00, 0x00}, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1F},  // ^ _
    {0x02, 0x04, 0x04, 0x08, 0x04, 0x04, 0x02}, {0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04},  // { |
    {0x08, 0x04, 0x04, 0x02, 0x04, 0x04, 0x08}, {0x00, 0x00, 0x08, 0x15, 0x02, 0x00, 0x00},  // } ~
    {0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F}, {0, 0, 0, 0, 0, 0, 0},                      // box, unused
    {0, 0, 0, 0, 0, 0, 0},                                                                   // unused
    {0x00, 0x00, 0x0E, 0x01, 0x0F, 0x11, 0x0F}, {0x10, 0x10, 0x16, 0x19, 0x11, 0x11, 0x1E},  // a b
    {0x00, 0x00, 0x0E, 0x10, 0x10, 0x11, 0x0E}, {0x01, 0x01, 0x0D, 0x13, 0x11, 0x11, 0x0F},  // c d
    {0x00, 0x00, 0x0E, 0x11, 0x1F, 0x10, 0x0E}, {0x06, 0x09, 0x08, 0x1C, 0x08, 0x08, 0x08},  // e f
    {0x00, 0x0F, 0x11, 0x11, 0x0F, 0x01, 0x0E}, {0x10, 0x10, 0x16, 0x19, 0x11, 0x11, 0x11},  // g h
    {0x04, 0x00, 0x0C, 0x04, 0x04, 0x04, 0x0E}, {0x02, 0x00, 0x06, 0x02, 0x02, 0x12, 0x0C},  // i j
    {0x10, 0x10, 0x12, 0x14, 0x18, 0x14, 0x12}, {0x0C, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E},  // k l
    {0x00, 0x00, 0x1A, 0x15, 0x15, 0x11, 0x11}, {0x00, 0x00, 0x16, 0x19, 0x11, 0x11, 0x11},  // m n
    {0x00, 0x00, 0x0E, 0x11, 0x11, 0x11, 0x0E}, {0x00, 0x00, 0x1E, 0x11, 0x1E, 0x10, 0x10},  // o p
    {0x00, 0x00, 0x0D, 0x13, 0x0F, 0x01, 0x01}, {0x00, 0x00, 0x16, 0x19, 0x10, 0x10, 0x10},  // q r
    {0x00, 0x00, 0x0E, 0x10, 0x0E, 0x01, 0x1E}, {0x08, 0x08, 0x1C, 0x08, 0x08, 0x09, 0x06},  // s t
    {0x00, 0x00, 0x11, 0x11, 0x11, 0x13, 0x0D}, {0x00, 0x00, 0x11, 0x11, 0x11, 0x0A, 0x04},  // u v
    {0x00, 0x00, 0x11, 0x11, 0x15, 0x15, 0x0A}, {0x00, 0x00, 0x11, 0x0A, 0x04, 0x0A, 0x11},  // w x
    {0x00, 0x00, 0x11, 0x11, 0x0F, 0x01, 0x0E}, {0x00, 0x00, 0x1F, 0x02, 0x04, 0x08, 0x1F},  // y z
};

const int kGlyphCount1 = sizeof kGlyphs1 / sizeof kGlyphs1[0];
const int kGlyphCount2 = sizeof kGlyphs2 / sizeof kGlyphs2[0];

// The font tables: each row of five glyphs is one 32-bit word per pixel row,
// six bits per glyph from the most significant bit down (five pixels and a
// blank column).
struct FontTable {
    u32 words[((51 + 4) / 5) * 7];
};

FontTable pack(const u8 (*glyphs)[7], int count) {
    FontTable table = {};
    for (int g = 0; g < count; g++) {
        for (int row = 0; row < 7; row++) {
            u32 bits = static_cast<u32>(glyphs[g][row] & 0x1F) << 1;
            table.words[(g / 5) * 7 + row] |= bits << (26 - 6 * (g % 5));
        }
    }
    return table;
}

const FontTable& font_table(int which) {
    static const FontTable first = pack(kGlyphs1, kGlyphCount1);
    static const FontTable second = pack(kGlyphs2, kGlyphCount2);
    return which == 0 ? first : second;
}

enum { kTab = -1, kNewline = -2, kBlank = -3 };

// Character code to glyph code (or one of the three movements above).
int char_code(u8 c) {
    c &= 0x7F;
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    if (c >= 'a' && c <= 'z') return c - 'a' + 125;
    switch (c) {
    case ':': return 36;
    case '(': return 37;
    case ')': return 38;
    case '-': return 39;
    case '?': return 40;
    case '!': return 41;
    case '+': return 42;
    case '%': return 43;
    case '.': return 44;
    case '"': return 100;
    case '#': return 101;
    case '$': return 102;
    case '&': return 103;
    case '\'': return 104;
    case '*': return 105;
    case ',': return 106;
    case '/': return 107;
    case ';': return 108;
    case '<': return 109;
    case '=': return 110;
    case '>': return 111;
    case '@': return 112;
    case '[': return 113;
    case '\\': return 114;
    case ']': return 115;
    case '^': return 116;
    case '_': return 117;
    case '{': return 118;
    case '|': return 119;
    case '}': return 120;
    case '~': return 121;
    case '\t': return kTab;
    case '\n': return kNewline;
    case '`': return kBlank;
    default: break;
    }
    if (c >= 0x10 && c <= 0x20) return kBlank;
    return 122;  // every other control code and DEL: a filled box
}

}  // namespace

ZUTDirectPrint::ZUTDirectPrint()
    : mFrameBuffer(nullptr),
      mFrameBufferWidth(0),
      mFrameBufferHeight(0),
      mStride(0),
      mFrameBufferSize(0),
      mDrawMemory(nullptr) {
    setCharColor(255, 255, 255);
}

ZUTDirectPrint* ZUTDirectPrint::start() {
    if (!sDirectPrint) {
        sDirectPrint = new ZUTDirectPrint();
    }
    return sDirectPrint;
}

void ZUTDirectPrint::changeFrameBuffer(void* buffer, u16 width, u16 height) {
    mFrameBuffer = buffer;
    mDrawMemory = static_cast<u16*>(buffer);
    mFrameBufferWidth = width;
    mFrameBufferHeight = height;
    mStride = static_cast<u16>((width + 15) & ~15);
    mFrameBufferSize = static_cast<u32>(height) * mStride * 2;
}

void ZUTDirectPrint::setCharColor(ZUtility::TColor color) { setCharColor(color.r, color.g, color.b); }

void ZUTDirectPrint::setCharColor(u8 r, u8 g, u8 b) {
    mCharColor.set(r, g, b, 255);
    // The conversion's coefficients are thousandths, so it is done in whole
    // thousandths: single-precision sums land just under the integer for
    // greys (white came out with chroma 127, tinting the text). All three sums
    // stay positive for any colour, so dividing truncates as intended.
    s32 y = (257 * r + 504 * g + 98 * b + 16000) / 1000;
    mCharColor_Y = static_cast<s16>(y << 8);
    s32 cb = (-148 * r - 291 * g + 439 * b + 128000) / 1000;
    mCharColor_Cb = static_cast<u16>(cb);
    mCharColor_Cb2 = static_cast<u16>(cb >> 1);
    mCharColor_Cb4 = static_cast<u16>(cb >> 2);
    s32 cr = (439 * r - 368 * g - 71 * b + 128000) / 1000;
    mCharColor_Cr = static_cast<u16>(cr);
    mCharColor_Cr2 = static_cast<u16>(cr >> 1);
    mCharColor_Cr4 = static_cast<u16>(cr >> 2);
}

void ZUTDirectPrint::erase(int x, int y, int width, int height) {
    if (!mFrameBuffer) return;
    // Erasing doubles over 400 x 300; drawing doubles from 400 x 300 on.
    if (mFrameBufferWidth > 400) {
        x *= 2;
        width *= 2;
    }
    if (mFrameBufferHeight > 300) {
        y *= 2;
        height *= 2;
    }
    // Only the part inside the frame buffer is touched.
    int x0 = x < 0 ? 0 : x;
    int y0 = y < 0 ? 0 : y;
    int x1 = x + width > mFrameBufferWidth ? mFrameBufferWidth : x + width;
    int y1 = y + height > mFrameBufferHeight ? mFrameBufferHeight : y + height;
    for (int py = y0; py < y1; py++) {
        u16* line = mDrawMemory + py * mStride;
        for (int px = x0; px < x1; px++) {
            line[px] = 0x1080;
        }
    }
}

void ZUTDirectPrint::drawChar(int x, int y, int code) {
    if (!mDrawMemory) return;
    int table = code < 100 ? 0 : 1;
    int glyph = code < 100 ? code : code - 100;
    if (glyph < 0 || glyph >= (table == 0 ? kGlyphCount1 : kGlyphCount2)) return;
    const FontTable& font = font_table(table);
    int hscale = mFrameBufferWidth >= 400 ? 2 : 1;
    int vscale = mFrameBufferHeight >= 300 ? 2 : 1;
    int left = x * hscale;
    int top = y * vscale;
    const u16 luma = static_cast<u16>(mCharColor_Y);

    for (int row = 0; row < 7; row++) {
        u32 bits = (font.words[(glyph / 5) * 7 + row] >> (26 - 6 * (glyph % 5))) & 0x3F;
        // The glyph's six columns, each doubled at horizontal scale 2, with a
        // blank column in front as the first pair's left neighbour.
        int columns[13];
        int n = 0;
        for (int i = 0; i < 6; i++) {
            int bit = (bits >> (5 - i)) & 1;
            for (int k = 0; k < hscale; k++) columns[n++] = bit;
        }
        for (int pair = 0; pair < n / 2; pair++) {
            int a = columns[2 * pair];
            int b = columns[2 * pair + 1];
            int l = 2 * pair > 0 ? columns[2 * pair - 1] : 0;
            int r = 2 * pair + 2 < n ? columns[2 * pair + 2] : 0;
            u16 first = static_cast<u16>((a ? luma : 0) + (l ? mCharColor_Cb4 : 32) + (a ? mCharColor_Cb2 : 64) +
                                         (b ? mCharColor_Cb4 : 32));
            u16 second = static_cast<u16>((b ? luma : 0) + (a ? mCharColor_Cr4 : 32) + (b ? mCharColor_Cr2 : 64) +
                                          (r ? mCharColor_Cr4 : 32));
            int px = left + 2 * pair;
            for (int v = 0; v < vscale; v++) {
                int py = top + row * vscale + v;
                // Only pixels inside the frame buffer are written.
                if (py < 0 || py >= mFrameBufferHeight) continue;
                u16* line = mDrawMemory + py * mStride;
                if (px >= 0 && px < mFrameBufferWidth) line[px] = first;
                if (px + 1 >= 0 && px + 1 < mFrameBufferWidth) line[px + 1] = second;
            }
        }
    }
}

void ZUTDirectPrint::printSub(u16 x, u16 y, const char* format, va_list args, bool eraseFlag) {
    if (!mDrawMemory) return;
    char text[256];
    int length = vsnprintf(text, sizeof text, format, args);
    if (length < 0) return;
    length = static_cast<int>(std::strlen(text));
    if (length > 0 && eraseFlag) {
        erase(x - 6, y - 3, length * 6 + 12, 13);
    }
    int cx = x;
    int cy = y;
    for (int i = 0; i < length; i++) {
        int code = char_code(static_cast<u8>(text[i]));
        if (code == kNewline) {
            cx = x;
            cy += 7;
        } else if (code == kTab) {
            cx = cx + 48 - ((cx - x + 47) % 48);
        } else if (code == kBlank) {
            cx += 6;
        } else {
            drawChar(cx, cy, code);
            cx += 6;
        }
    }
    DCStoreRange(mFrameBuffer, mFrameBufferSize);
}

void ZUTDirectPrint::drawString(u16 x, u16 y, const char* text) { drawString_f(x, y, "%s", text); }

void ZUTDirectPrint::drawString_f(u16 x, u16 y, const char* format, ...) {
    if (!mDrawMemory) return;
    va_list args;
    va_start(args, format);
    printSub(x, y, format, args, false);
    va_end(args);
}
