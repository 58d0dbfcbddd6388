// The framework's scrolling text console: a ring of fixed-width lines kept in
// one buffer, written with print, drawn as a translucent box of text with a
// font or straight into the frame buffer with the direct print, scrolled and
// dumped to the terminal. ZUTConsoleManager keeps the consoles, one of them
// active and one possibly "direct".
//
// Beside them sit the report and warning consoles: free functions that print
// to whichever console was registered for reports.
#pragma once
#include <cstdarg>

#include "Kervane/ZKernel/ZKRDisposer.h"
#include "Kervane/ZKernel/ZSUNodeLinkList.h"
#include "Kervane/ZUtility/TColor.h"
#include "pc_types.h"

class ZKRHeap;
class ZUTFont;
class ZUTConsole;

// The console's membership in the manager's list: the list's plain node plus
// the way back to the console that holds it.
struct ZUTConsoleLink : ZGadget::TLinkListNode {
    ZUTConsole* mOwner = nullptr;
};

class ZUTConsole : public ZKRDisposer {
public:
    enum EConsoleType {
        CONSOLE_TYPE_ACTIVE = 0,
        CONSOLE_TYPE_INACTIVE = 1,
        CONSOLE_TYPE_DIRECT = 2,
    };

    enum Output {
        OUTPUT_CONSOLE = 1,   // keep the text in the ring (screen)
        OUTPUT_TERMINAL = 2,  // terminal
    };

    // Line attribute bytes.
    enum {
        LINE_UNUSED = 0,
        LINE_USED = 0xFF,
    };

    // One block of the record and its line buffer from the heap (the current
    // heap without one), appended to the manager. Null when the heap cannot
    // supply the block or the size is unusable; nothing is appended then.
    static ZUTConsole* create(u32 columns, u32 lines, ZKRHeap* heap);
    // The same in caller memory: as many lines as fit after the record. Null
    // when not even one line fits.
    static ZUTConsole* create(u32 columns, void* memory, u32 size);
    static u32 getLineFromObjectSize(u32 size, u32 columns);
    static u32 getObjectSizeFromBufferSize(u32 columns, u32 lines);

    // Removes the console from the manager.
    virtual ~ZUTConsole();

    void clear();
    // Keeps the text in the ring with output bit 0 and passes it to the
    // terminal with bit 1.
    void print(const char* text);
    void print_f(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void print_f_va(const char* format, va_list args);
    void scroll(int lines);
    // Back to the oldest line kept.
    void scrollToFirstLine();
    // Until the current line is the last one shown.
    void scrollToLastLine();
    int getUsedLine() const;
    int getLineOffset() const;
    // Prints the last `count` lines and the current one through OSReport;
    // 0xFFFFFFFF prints everything from the oldest line.
    void dumpToTerminal(u32 count);
    void doDraw(EConsoleType type) const;

    void setOutput(u32 output) { mOutput = output; }
    u32 getOutput() const { return mOutput; }
    void setPosition(int x, int y) {
        mPositionX = x;
        mPositionY = y;
    }
    int getPositionX() const { return mPositionX; }
    int getPositionY() const { return mPositionY; }
    void setFontSize(f32 x, f32 y) {
        mFontSizeX = x;
        mFontSizeY = y;
    }
    f32 getFontSizeX() const { return mFontSizeX; }
    f32 getFontSizeY() const { return mFontSizeY; }
    void setHeight(u32 height) { mHeight = height > mMaxLines ? mMaxLines : height; }
    u32 getHeight() const { return mHeight; }
    // Also sets the cell size to the font's width by its height.
    void setFont(ZUTFont* font);
    ZUTFont* getFont() const { return mFont; }
    void setVisible(bool visible) { mVisible = visible; }
    bool isVisible() const { return mVisible; }
    u32 getColumns() const { return mMaxColumns; }
    u32 getLines() const { return mMaxLines; }
    // Attribute byte and text of one line of the ring.
    u8 getLineAttr(int line) const { return mBuf[(mMaxColumns + 2) * line]; }
    const char* getLinePtr(int line) const { return (const char*)(mBuf + (mMaxColumns + 2) * line + 1); }

    static ZUTConsole* fromLink(const ZGadget::TLinkListNode* node) {
        return static_cast<const ZUTConsoleLink*>(node)->mOwner;
    }

    ZUTConsoleLink mLink;  // the manager's list node
    u32 mMaxColumns;
    u32 mMaxLines;
    u8* mBuf;
    s32 mTopLine;
    s32 mOldestLine;
    s32 mCurrentLine;
    s32 mCurrentColumn;
    s32 mPositionX;
    s32 mPositionY;
    u32 mHeight;
    ZUTFont* mFont;
    f32 mFontSizeX;
    f32 mFontSizeY;
    u32 mOutput;
    ZUtility::TColor mInactiveBackground;
    ZUtility::TColor mActiveBackground;
    s32 mTabSize;
    bool mVisible;
    bool mNumberedDump;
    bool mStopWhenFull;
    bool mStopAtLineEnd;

private:
    ZUTConsole(u32 columns, u32 lines);
    s32 nextIndex(s32 line) const { return line + 1 >= (s32)mMaxLines ? 0 : line + 1; }
    s32 prevIndex(s32 line) const { return line - 1 < 0 ? (s32)mMaxLines - 1 : line - 1; }
    s32 diffIndex(s32 a, s32 b) const { return b - a < 0 ? b - a + (s32)mMaxLines : b - a; }
    u8* linePtr(s32 line) const { return mBuf + (mMaxColumns + 2) * line; }
};

class ZUTConsoleManager {
public:
    // The singleton, from the heap given (the current heap without one);
    // later calls return it. Null when it cannot be allocated.
    static ZUTConsoleManager* createManager(ZKRHeap* heap);
    static ZUTConsoleManager* getManager() { return sManager; }

    // At the end of the list; the first console appended becomes active.
    void appendConsole(ZUTConsole* console);
    // The next console becomes active when the active one leaves (the first
    // when it was the last); it stops being the report or warning console.
    void removeConsole(ZUTConsole* console);
    // Every listed console as inactive, then the active one.
    void draw() const;
    // The direct console straight into the direct print's frame buffer,
    // waiting for the next retrace first when asked.
    void drawDirect(bool wait) const;
    // The old direct console returns to the list; this one leaves it.
    void setDirectConsole(ZUTConsole* console);
    ZUTConsole* getDirectConsole() const { return mDirectConsole; }
    ZUTConsole* getActiveConsole() const { return mActiveConsole; }
    u32 getConsoleCount() const { return mList.size(); }
    const ZGadget::TNodeLinkList& getList() const { return mList; }

    ZGadget::TNodeLinkList mList;
    ZUTConsole* mActiveConsole;
    ZUTConsole* mDirectConsole;

    static ZUTConsoleManager* sManager;

private:
    ZUTConsoleManager();
    bool contains(const ZUTConsole* console) const;
};

void ZUTSetReportConsole(ZUTConsole* console);
ZUTConsole* ZUTGetReportConsole();
void ZUTSetWarningConsole(ZUTConsole* console);
ZUTConsole* ZUTGetWarningConsole();
void ZUTReportConsole_f(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ZUTReportConsole(const char* text);
void ZUTWarningConsole_f(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ZUTWarningConsole(const char* text);
void ZUTConsole_print_f_va_(ZUTConsole* console, const char* format, va_list args);
