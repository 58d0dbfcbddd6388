// The framework's abstract bitmap font: four corner colours, a fixed-width
// mode and string drawing with one- and two-byte character codes. The
// metrics and the per-character drawing come from the concrete font.
#pragma once
#include "Kervane/ZUtility/TColor.h"
#include "pc_types.h"

struct ResFONT;

class ZUTFont {
public:
    // Placement of one glyph inside its cell, in pixels.
    struct TWidth {
        u8 mLeft;   // left offset
        u8 mWidth;  // drawn width
    };

    ZUTFont() { initialize_state(); }
    virtual ~ZUTFont() {}

    virtual void setGX() = 0;
    // Colours the glyphs from black to white by their texture intensity.
    virtual void setGX(ZUtility::TColor black, ZUtility::TColor white);
    // Draws one character with its cell scaled to w x h; returns the advance.
    virtual f32 drawChar_scale(f32 x, f32 y, f32 w, f32 h, int code, bool flag) = 0;
    virtual int getLeading() const = 0;
    virtual int getAscent() const = 0;
    virtual int getDescent() const = 0;
    virtual int getHeight() const = 0;
    virtual int getWidth() const = 0;
    virtual void getWidthEntry(int code, TWidth* out) const = 0;
    virtual int getCellWidth() const { return getWidth(); }
    virtual int getCellHeight() const { return getHeight(); }
    virtual int getFontType() const = 0;
    virtual const ResFONT* getResFont() const = 0;
    virtual bool isLeadByte(int byte) const = 0;

    void initialize_state() {
        setCharColor(ZUtility::TColor(0xFFFFFFFFu));
        mFixed = false;
        mFixedWidth = 0;
        mValid = false;
    }

    void setCharColor(ZUtility::TColor color) {
        mColorTopLeft = color;
        mColorTopRight = color;
        mColorBottomLeft = color;
        mColorBottomRight = color;
    }
    void setFixedWidth(bool fixed, int width) {
        mFixed = fixed;
        mFixedWidth = width;
    }

    bool isValid() const { return mValid != 0; }
    bool isFixed() const { return mFixed != 0; }
    int getFixedWidth() const { return mFixedWidth; }

    // At the font's own size (getWidth x getHeight).
    void drawString(int x, int y, const char* s, bool flag);
    void drawString_size(int x, int y, const char* s, u32 length, bool flag);
    // With every cell scaled to w x h; these return the total advance.
    f32 drawString_scale(f32 x, f32 y, f32 w, f32 h, const char* s, bool flag);
    f32 drawString_size_scale(f32 x, f32 y, f32 w, f32 h, const char* s, u32 length, bool flag);

    u8 mValid;
    u8 mFixed;
    s32 mFixedWidth;
    ZUtility::TColor mColorTopLeft;
    ZUtility::TColor mColorTopRight;
    ZUtility::TColor mColorBottomLeft;
    ZUtility::TColor mColorBottomRight;
};
