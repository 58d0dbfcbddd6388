// The framework's console while it is not built: text kept in caller memory,
// nothing drawn.
#include "Kervane/ZKernel/ZKRHeap.h"
#include "Kervane/ZUtility/ZUTConsole.h"

#include <cstdarg>
#include <cstdio>
#include <new>

// Keeps console text in a ring of fixed-length lines and draws none of it. A console and its lines
// share one block that the caller supplies; create places both and clears them, and this must
// happen before printing. Printing fills the current line and moves the ring's current, oldest and
// top lines on, and scrolling moves only the top line. The manager is a single object that holds
// the active and the direct console.
ZUTConsoleManager* ZUTConsoleManager::sManager;

ZUTConsole::ZUTConsole(u32 columns, u32 lines)
    : mListNext(nullptr),
      mListPrev(nullptr),
      mMaxColumns(columns),
      mMaxLines(lines),
      mBuf(nullptr),
      mTopLine(0),
      mOldestLine(0),
      mCurrentLine(0),
      mCurrentColumn(0),
      mPositionX(30),
      mPositionY(50),
      mHeight(lines < 20 ? lines : 20),
      mFont(nullptr),
      mFontSizeX(0.0f),
      mFontSizeY(0.0f),
      mOutput(OUTPUT_CONSOLE),
      mInactiveBackground{0, 0, 0, 100},
      mActiveBackground{0, 0, 0, 230},
      mTabSize(8),
      mVisible(true),
      mNumberedDump(false),
      mStopWhenFull(false),
      mStopAtLineEnd(false) {}

u32 ZUTConsole::getLineFromObjectSize(u32 size, u32 columns) {
    // Without this test the unsigned subtraction would wrap to a huge line count. A line takes
    // columns + 2 bytes, for a flag, the text and its terminator: at 80 columns, 4096 bytes behind
    // the object give 49 lines.
    if (size < sizeof(ZUTConsole)) return 0;
    return (size - sizeof(ZUTConsole)) / (columns + 2);
}

u32 ZUTConsole::getObjectSizeFromBufferSize(u32 columns, u32 lines) { return sizeof(ZUTConsole) + lines * (columns + 2); }

ZUTConsole* ZUTConsole::create(u32 columns, void* memory, u32 size) {
    u32 lines = getLineFromObjectSize(size, columns);
    if (!memory || lines == 0) return nullptr;
    ZUTConsole* console = new (memory) ZUTConsole(columns, lines);
    console->mBuf = static_cast<u8*>(memory) + sizeof(ZUTConsole);
    console->clear();
    return console;
}

void ZUTConsole::clear() {
    mTopLine = mOldestLine = mCurrentLine = mCurrentColumn = 0;
    for (u32 i = 0; i < mMaxLines; i++) {
        mBuf[i * (mMaxColumns + 2)] = 0;
    }
    mBuf[0] = 0xFF;
    mBuf[1] = 0;
}

static s32 ring_next(s32 i, u32 lines) { return i + 1 >= (s32)lines ? 0 : i + 1; }
// Steps forward from a to b: in a ring of 10, from 8 to 1 is 3.
static s32 ring_distance(s32 a, s32 b, u32 lines) { return b - a < 0 ? b - a + (s32)lines : b - a; }

void ZUTConsole::print(const char* text) {
    if (!(mOutput & OUTPUT_CONSOLE) || !text) return;
    u8* line = mBuf + mCurrentLine * (mMaxColumns + 2);
    for (const char* p = text; *p; p++) {
        if (mStopWhenFull && ring_next(mCurrentLine, mMaxLines) == mOldestLine) break;
        if (*p == '\n') {
            line[1 + mCurrentColumn] = 0;
            // A full column count sends the newline through the same line change as a full line. A
            // text that exactly fills a line has already moved on, so a newline after it adds an
            // empty line.
            mCurrentColumn = (s32)mMaxColumns;
        } else if (*p == '\t') {
            while (mCurrentColumn < (s32)mMaxColumns) {
                line[1 + mCurrentColumn++] = ' ';
                // Fills up to the next multiple of mTabSize: from column 5 to 8, from column 8 to
                // 16.
                if (mCurrentColumn % mTabSize == 0) break;
            }
        } else {
            line[1 + mCurrentColumn++] = (u8)*p;
        }
        if (mCurrentColumn >= (s32)mMaxColumns) {
            if (*p != '\n') line[1 + mMaxColumns] = 0;
            mCurrentLine = ring_next(mCurrentLine, mMaxLines);
            mCurrentColumn = 0;
            line = mBuf + mCurrentLine * (mMaxColumns + 2);
            line[0] = 0xFF;
            line[1] = 0;
            if (ring_distance(mTopLine, mCurrentLine, mMaxLines) == (s32)mHeight) mTopLine = ring_next(mTopLine, mMaxLines);
            if (mCurrentLine == mOldestLine) mOldestLine = ring_next(mOldestLine, mMaxLines);
            // Needed when the ring has no more lines than the window: the distance tested above
            // then never reaches mHeight, and the new line catches up with the top one.
            if (mCurrentLine == mTopLine) mTopLine = ring_next(mTopLine, mMaxLines);
            if (mStopAtLineEnd) break;
        }
    }
    line[1 + mCurrentColumn] = 0;
}

void ZUTConsole::print_f(const char* format, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    print(buffer);
}

void ZUTConsole::scroll(int lines) {
    if (lines < 0) {
        int back = ring_distance(mOldestLine, mTopLine, mMaxLines);
        if (lines < -back) lines = -back;
    } else if (lines > 0) {
        int used = ring_distance(mOldestLine, mCurrentLine, mMaxLines);
        if (used + 1 <= (int)mHeight) return;
        // Stops at the last full window: top 0, current 29 and height 20 allow 10 lines.
        int most = ring_distance(mTopLine, mCurrentLine, mMaxLines) + 1 - (int)mHeight;
        if (lines > most) lines = most;
    }
    // The second modulo handles negative sums: top 2 scrolled by -5 in 30 lines gives 27.
    mTopLine = ((mTopLine + lines) % (s32)mMaxLines + (s32)mMaxLines) % (s32)mMaxLines;
}

int ZUTConsole::getUsedLine() const { return ring_distance(mOldestLine, mCurrentLine, mMaxLines); }

int ZUTConsole::getLineOffset() const { return ring_distance(mOldestLine, mTopLine, mMaxLines); }

ZUTConsoleManager* ZUTConsoleManager::createManager(ZKRHeap* heap) {
    // Later calls ignore the heap and return the first manager; after a failed allocation the next
    // call tries again.
    if (!sManager) {
        void* memory = ZKRHeap::alloc(sizeof(ZUTConsoleManager), 4, heap);
        if (!memory) return nullptr;
        sManager = new (memory) ZUTConsoleManager();
        sManager->mActiveConsole = nullptr;
        sManager->mDirectConsole = nullptr;
    }
    return sManager;
}

void ZUTConsoleManager::drawDirect(bool wait) const { (void)wait; }

void ZUTConsoleManager::setDirectConsole(ZUTConsole* console) { mDirectConsole = console; }
