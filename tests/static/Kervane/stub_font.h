// Test support for text drawing: a font that draws nothing but remembers
// every character, where it went and in which colour.
#pragma once
#include <string>
#include <vector>

#include "Kervane/ZUtility/ZUTFont.h"

namespace font_test {

// Fixed 8 x 12 cells (ascent 10, descent 2). A two-byte font reports type 2
// and takes bytes 0x81-0x9F as lead bytes; a one-byte font reports type 0
// and has none.
class StubFont : public ZUTFont {
public:
    struct Char {
        f32 x, y;
        int code;
        u32 color;
    };

    explicit StubFont(bool twoByte = false) : mTwoByte(twoByte) {}

    void setGX() override { setups++; }
    f32 drawChar_scale(f32 x, f32 y, f32 w, f32 h, int code, bool) override {
        chars.push_back({x, y, code, mColorTopLeft.toUInt32()});
        return w;
    }
    int getLeading() const override { return 0; }
    int getAscent() const override { return 10; }
    int getDescent() const override { return 2; }
    int getHeight() const override { return 12; }
    int getWidth() const override { return 8; }
    void getWidthEntry(int, TWidth* out) const override { *out = {0, 8}; }
    int getFontType() const override { return mTwoByte ? 2 : 0; }
    const ResFONT* getResFont() const override { return nullptr; }
    bool isLeadByte(int byte) const override { return mTwoByte && byte >= 0x81 && byte <= 0x9F; }

    // The drawn characters as one-byte text.
    std::string text() const {
        std::string s;
        for (const Char& c : chars) s += (char)c.code;
        return s;
    }

    int setups = 0;
    std::vector<Char> chars;

private:
    bool mTwoByte;
};

}  // namespace font_test
