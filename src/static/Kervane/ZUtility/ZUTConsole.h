// The framework's scrolling text console and its manager (the parts the
// crash screen uses).
#pragma once
#include <cstdarg>

#include "Kervane/ZKernel/ZKRDisposer.h"
#include "pc_types.h"

class ZKRHeap;

class ZUTConsole : public ZKRDisposer {
public:
    // A console of `columns` characters per line built in caller memory: the
    // record at its start, the line buffer after it.
    static ZUTConsole* create(u32 columns, void* memory, u32 size);
    static u32 getLineFromObjectSize(u32 size, u32 columns);
    static u32 getObjectSizeFromBufferSize(u32 columns, u32 lines);

    void clear();
    void print(const char* text);
    void print_f(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void scroll(int lines);
    int getUsedLine() const;
    int getLineOffset() const;

    void setOutput(u32 output) { mOutput = output; }
    u32 getOutput() const { return mOutput; }
    void setPosition(int x, int y) {
        mPositionX = x;
        mPositionY = y;
    }
    void setFontSize(f32 x, f32 y) {
        mFontSizeX = x;
        mFontSizeY = y;
    }
    void setHeight(u32 height) { mHeight = height > mMaxLines ? mMaxLines : height; }
    u32 getHeight() const { return mHeight; }
    void setVisible(bool visible) { mVisible = visible; }
    bool isVisible() const { return mVisible; }
    u32 getColumns() const { return mMaxColumns; }
    u32 getLines() const { return mMaxLines; }
    // Text of one line of the ring (its attribute byte skipped).
    const char* getLinePtr(int line) const { return (const char*)(mBuf + (mMaxColumns + 2) * line + 1); }

    enum Output {
        OUTPUT_CONSOLE = 1,
        OUTPUT_TERMINAL = 2,
    };

    void* mListNext;  // the manager's list node
    void* mListPrev;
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
    void* mFont;
    f32 mFontSizeX;
    f32 mFontSizeY;
    u32 mOutput;
    u8 mInactiveBackground[4];
    u8 mActiveBackground[4];
    s32 mTabSize;
    bool mVisible;
    bool mNumberedDump;
    bool mStopWhenFull;
    bool mStopAtLineEnd;

private:
    ZUTConsole(u32 columns, u32 lines);
};

class ZUTConsoleManager {
public:
    static ZUTConsoleManager* createManager(ZKRHeap* heap);
    static ZUTConsoleManager* getManager() { return sManager; }
    // Draws the direct console into the direct print's frame buffer.
    void drawDirect(bool wait) const;
    void setDirectConsole(ZUTConsole* console);
    ZUTConsole* getDirectConsole() const { return mDirectConsole; }

    ZUTConsole* mActiveConsole;
    ZUTConsole* mDirectConsole;

    static ZUTConsoleManager* sManager;
};
