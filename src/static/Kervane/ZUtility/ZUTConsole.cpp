// The scrolling text console, its manager and the report consoles.
#include "Kervane/ZUtility/ZUTConsole.h"

#include <cstdio>
#include <new>

#include "Kervane/ZKernel/ZKRHeap.h"
#include "Kervane/ZUtility/Z2DGrafContext.h"
#include "Kervane/ZUtility/ZGeometry.h"
#include "Kervane/ZUtility/ZUTDirectPrint.h"
#include "Kervane/ZUtility/ZUTFont.h"
#include "Kervane/ZUtility/ZUTVideo.h"
#include "sdk/os.h"
#include "sdk/vi.h"

using ZUtility::TColor;

// Null until createManager succeeds; a console created before that is not listed by itself.
ZUTConsoleManager* ZUTConsoleManager::sManager;

namespace {
// Borrowed pointers: the destructor and removeConsole reset them when they name the console that
// is going away.
ZUTConsole* sReportConsole;
ZUTConsole* sWarningConsole;
}  // namespace

// ---- construction

ZUTConsole::ZUTConsole(u32 columns, u32 lines)
    : mMaxColumns(columns),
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
      mInactiveBackground(0, 0, 0, 100),
      mActiveBackground(0, 0, 0, 230),
      mTabSize(8),
      mVisible(true),
      mNumberedDump(false),
      mStopWhenFull(false),
      mStopAtLineEnd(false) {
    mLink.mOwner = this;
}

// The direct console is kept out of the manager's list, so removeConsole does not reach it and its
// pointer is cleared separately. The ring shares the object's memory block and is not freed here.
ZUTConsole::~ZUTConsole() {
    if (ZUTConsoleManager* manager = ZUTConsoleManager::getManager()) {
        manager->removeConsole(this);
        if (manager->mDirectConsole == this) manager->mDirectConsole = nullptr;
    }
    // Neither report target may outlive the console, listed or not.
    if (sReportConsole == this) sReportConsole = nullptr;
    if (sWarningConsole == this) sWarningConsole = nullptr;
}

// Each line costs columns + 2 bytes: a state byte in front and a terminator behind. With 40
// columns, 430 bytes beyond the object give 430 / 42 = 10 lines, and the 10 bytes left over go
// unused.
u32 ZUTConsole::getLineFromObjectSize(u32 size, u32 columns) {
    if (size < sizeof(ZUTConsole)) return 0;
    return (size - sizeof(ZUTConsole)) / (columns + 2);
}

u32 ZUTConsole::getObjectSizeFromBufferSize(u32 columns, u32 lines) { return sizeof(ZUTConsole) + lines * (columns + 2); }

// Object and ring share one heap block, with the ring directly behind the object. Returns null for
// a zero dimension, an oversized ring or a failed allocation.
ZUTConsole* ZUTConsole::create(u32 columns, u32 lines, ZKRHeap* heap) {
    if (columns == 0 || lines == 0) return nullptr;
    // A ring whose size does not fit the heap's 32-bit sizes cannot exist.
    u64 size = (u64)sizeof(ZUTConsole) + (u64)lines * ((u64)columns + 2);
    if (size > 0x7FFFFFFFu) return nullptr;
    void* memory = ZKRHeap::alloc((u32)size, 4, heap);
    if (!memory) return nullptr;
    ZUTConsole* console = new (memory) ZUTConsole(columns, lines);
    console->mBuf = static_cast<u8*>(memory) + sizeof(ZUTConsole);
    // The constructor leaves mBuf null, so clear can run only after the ring has been attached.
    console->clear();
    if (ZUTConsoleManager* manager = ZUTConsoleManager::getManager()) manager->appendConsole(console);
    return console;
}

// Builds the console in the caller's memory with as many whole lines as fit, or returns null when
// not even one does. The memory must outlive the console.
ZUTConsole* ZUTConsole::create(u32 columns, void* memory, u32 size) {
    if (!memory || columns == 0) return nullptr;
    u32 lines = getLineFromObjectSize(size, columns);
    if (lines == 0) return nullptr;
    ZUTConsole* console = new (memory) ZUTConsole(columns, lines);
    console->mBuf = static_cast<u8*>(memory) + sizeof(ZUTConsole);
    console->clear();
    if (ZUTConsoleManager* manager = ZUTConsoleManager::getManager()) manager->appendConsole(console);
    return console;
}

// A null font keeps the previous character size, but from then on doDraw draws this console only
// in the direct type.
void ZUTConsole::setFont(ZUTFont* font) {
    mFont = font;
    if (font) setFontSize((f32)font->getWidth(), (f32)font->getHeight());
}

// ---- the ring

void ZUTConsole::clear() {
    mTopLine = mOldestLine = mCurrentLine = mCurrentColumn = 0;
    // Only the state bytes are reset; old text stays in the buffer behind the unused mark.
    for (u32 i = 0; i < mMaxLines; i++) linePtr(i)[0] = LINE_UNUSED;
    // The first line counts as used at once, so the current line is a valid empty string even
    // before any print.
    mBuf[0] = LINE_USED;
    mBuf[1] = 0;
}

// Writing resumes at the column where the previous call stopped, because the cursor lives in the
// console. Newlines, tabs and full lines all meet in the line-end step at the bottom of the loop,
// which moves to the next ring line.
void ZUTConsole::print(const char* text) {
    if (!text) return;
    // A console writing to the terminal passes the text on as given, once,
    // whether or not it also keeps it.
    if (mOutput & OUTPUT_TERMINAL) OSReport("%s", text);
    if (!(mOutput & OUTPUT_CONSOLE)) return;
    const s32 columns = (s32)mMaxColumns;
    // A tab that never reaches a stop would never end; it fills one space.
    const s32 tab = mTabSize > 0 ? mTabSize : 1;
    u8* line = linePtr(mCurrentLine);
    const u8* p = reinterpret_cast<const u8*>(text);
    while (*p) {
        // Stops as soon as the cursor is on the last free line, which therefore stays blank: in a
        // fresh ring of 4 lines, three are filled. The rest of the text is dropped.
        if (mStopWhenFull && nextIndex(mCurrentLine) == mOldestLine) break;
        u8 c = *p;
        if (c == '\n') {
            line[1 + mCurrentColumn] = 0;
            // Pushing the column to the limit triggers the line-end step below. A line that was
            // filled exactly has already wrapped, so a newline right after it yields an empty
            // line.
            mCurrentColumn = columns;
            p++;
        } else if (c == '\t') {
            // Writes at least one space, then goes on to the next multiple of tab: from column 3
            // with stops of 8 it writes five. The line's end cuts a tab short and nothing carries
            // over.
            while (mCurrentColumn < columns) {
                line[1 + mCurrentColumn++] = ' ';
                if (mCurrentColumn % tab == 0) break;
            }
            p++;
        } else if (mFont && mFont->isLeadByte(c) && p[1] != 0) {
            // A two-byte character never splits across lines.
            if (mCurrentColumn + 1 < columns) {
                line[1 + mCurrentColumn] = c;
                line[2 + mCurrentColumn] = p[1];
                mCurrentColumn += 2;
                p += 2;
            } else {
                // With a single column left the line ends here. p does not advance, so the same
                // pair is tried again on the next line.
                line[1 + mCurrentColumn] = 0;
                mCurrentColumn++;
            }
        } else {
            // A lead byte at the very end of the text has no partner to read.
            line[1 + mCurrentColumn++] = c;
            p++;
        }
        if (mCurrentColumn >= columns) {
            line[1 + columns] = 0;
            mCurrentLine = nextIndex(mCurrentLine);
            mCurrentColumn = 0;
            line = linePtr(mCurrentLine);
            line[0] = LINE_USED;
            line[1] = 0;
            // Follows the output when the new line falls just below the window: with a height of
            // 20, top 0 and current 20 make the top 1. A view scrolled further back has a larger
            // distance and stays put.
            if (diffIndex(mTopLine, mCurrentLine) == (s32)mHeight) mTopLine = nextIndex(mTopLine);
            // The ring is full and the new line has just replaced the oldest one, so the oldest
            // mark moves on.
            if (mCurrentLine == mOldestLine) mOldestLine = nextIndex(mOldestLine);
            // Keeps the view off the line just overwritten. It also does the following when the
            // window is as tall as the ring, where the distance cannot reach mHeight.
            if (mCurrentLine == mTopLine) mTopLine = nextIndex(mTopLine);
            // Ends the call after one finished line; the remaining text is dropped.
            if (mStopAtLineEnd) break;
        }
    }
    // Closes the unfinished line so that it can be drawn or dumped before more text arrives.
    line[1 + mCurrentColumn] = 0;
}

void ZUTConsole::print_f_va(const char* format, va_list args) {
    // Output beyond 1023 characters is cut off.
    char buffer[1024];
    vsnprintf(buffer, sizeof buffer, format, args);
    print(buffer);
}

void ZUTConsole::print_f(const char* format, ...) {
    va_list args;
    va_start(args, format);
    print_f_va(format, args);
    va_end(args);
}

void ZUTConsole_print_f_va_(ZUTConsole* console, const char* format, va_list args) {
    if (console) console->print_f_va(format, args);
}

// ---- scrolling

void ZUTConsole::scroll(int lines) {
    if (lines < 0) {
        // Scrolling back stops at the oldest line.
        int back = diffIndex(mOldestLine, mTopLine);
        if (lines < -back) lines = -back;
    } else if (lines > 0) {
        // Nothing to scroll forward while all used lines fit in the window.
        if (diffIndex(mOldestLine, mCurrentLine) + 1 <= (int)mHeight) return;
        // Forward scrolling stops once the current line sits at the bottom: top 0, current 24 and
        // height 20 allow 5 lines.
        int most = diffIndex(mTopLine, mCurrentLine) + 1 - (int)mHeight;
        if (most < 0) most = 0;
        if (lines > most) lines = most;
    }
    const s32 n = (s32)mMaxLines;
    // The second modulo keeps the index from going negative: top 2 moved by -5 in a ring of 30
    // gives -3, then 27.
    mTopLine = ((mTopLine + lines) % n + n) % n;
}

void ZUTConsole::scrollToFirstLine() { scroll(-getLineOffset()); }

// Asks for at least as many lines as could be needed and relies on scroll to clamp the request.
void ZUTConsole::scrollToLastLine() { scroll(getUsedLine()); }

// A distance rather than a count: a console holding just its first line gives 0.
int ZUTConsole::getUsedLine() const { return diffIndex(mOldestLine, mCurrentLine); }

int ZUTConsole::getLineOffset() const { return diffIndex(mOldestLine, mTopLine); }

// ---- output

void ZUTConsole::dumpToTerminal(u32 count) {
    if (count == 0) return;
    s32 start = mOldestLine;
    if (count != 0xFFFFFFFFu) {
        start = mCurrentLine;
        for (u32 i = 0; i < count; i++) {
            if (start == mOldestLine) break;
            s32 prev = prevIndex(start);
            if (linePtr(prev)[0] == LINE_UNUSED) break;
            start = prev;
        }
    }
    s32 line = start;
    // The test comes last because a full dump starts on the oldest line, which is also where the
    // loop ends.
    do {
        if (linePtr(line)[0] == LINE_UNUSED) break;
        if (mNumberedDump) {
            OSReport("[%03d] %s\n", diffIndex(mOldestLine, line), getLinePtr(line));
        } else {
            OSReport("%s\n", getLinePtr(line));
        }
        line = nextIndex(line);
    } while (line != mOldestLine);
}

void ZUTConsole::doDraw(EConsoleType type) const {
    if (!mVisible || mHeight == 0) return;
    // The direct type draws through ZUTDirectPrint, so it alone can do without a font.
    if (!mFont && type != CONSOLE_TYPE_DIRECT) return;
    const f32 step = mFontSizeY + 2.0f;
    ZUTDirectPrint* direct = ZUTDirectPrint::getManager();

    if (type == CONSOLE_TYPE_DIRECT) {
        if (!direct) return;
        direct->erase(mPositionX - 3, mPositionY - 2, (mMaxColumns + 1) * 6, (int)(mHeight * step + 4.0f));
        direct->setCharColor(TColor(255, 255, 255, 255));
    } else {
        f32 width = 640.0f;
        f32 height = 480.0f;
        // Without a video manager the port falls back to 640 by 480.
        if (ZUTVideo* video = ZUTVideo::getManager()) {
            width = video->getFbWidth();
            height = video->getEfbHeight();
        }
        Z2DOrthoGraph port(0.0f, 0.0f, width, height, -1.0f, 1.0f);
        port.setPort();
        port.setColor(type == CONSOLE_TYPE_ACTIVE ? mActiveBackground : mInactiveBackground);
        // The box is cut to whole pixels and starts one line step above the text position: at y 50
        // with a step of 18 its top is 32.
        f32 bx = (f32)(int)(mPositionX - 2);
        f32 by = (f32)(int)(mPositionY - step);
        f32 bw = (f32)(int)(mFontSizeX * mMaxColumns + 4.0f);
        f32 bh = (f32)(int)(mHeight * step);
        port.fillBox(ZGeometry::TBox2<f32>(bx, by, bx + bw, by + bh));
        mFont->setGX();
        TColor text(230, 230, 230, 255);
        if (type == CONSOLE_TYPE_ACTIVE) {
            // The active console's text colour shows the scroll position: white when the newest
            // line is in view, reddish at the oldest line with more below, bluish in between. Top
            // 0, current 19 and height 20 give 0, hence white.
            if (diffIndex(mTopLine, mCurrentLine) - (int)mHeight + 1 <= 0) {
                text = TColor(255, 255, 255, 255);
            } else if (mTopLine == mOldestLine) {
                text = TColor(255, 230, 230, 255);
            } else {
                text = TColor(230, 230, 255, 255);
            }
        }
        mFont->setCharColor(text);
    }

    s32 line = mTopLine;
    for (u32 row = 0; row < mHeight; row++) {
        if (linePtr(line)[0] == LINE_UNUSED) break;
        f32 y = mPositionY + row * step;
        if (type == CONSOLE_TYPE_DIRECT) {
            direct->drawString((u16)(int)mPositionX, (u16)(int)y, getLinePtr(line));
        } else {
            mFont->drawString_scale((f32)mPositionX, y, mFontSizeX, mFontSizeY, getLinePtr(line), true);
        }
        line = nextIndex(line);
        // In a full ring no line is marked unused, so coming round to the oldest line ends the
        // drawing.
        if (line == mOldestLine) break;
    }
}

// ---- the manager

ZUTConsoleManager::ZUTConsoleManager() : mActiveConsole(nullptr), mDirectConsole(nullptr) {}

// The manager is made once; later calls return it and ignore heap. A failed allocation returns
// null and a later call may try again.
ZUTConsoleManager* ZUTConsoleManager::createManager(ZKRHeap* heap) {
    if (!sManager) {
        void* memory = ZKRHeap::alloc(sizeof(ZUTConsoleManager), 4, heap);
        if (!memory) return nullptr;
        sManager = new (memory) ZUTConsoleManager();
    }
    return sManager;
}

bool ZUTConsoleManager::contains(const ZUTConsole* console) const {
    for (auto it = mList.begin(); it != mList.end(); ++it) {
        if (it.mNode == &console->mLink) return true;
    }
    return false;
}

// Appends at the end of the list. The direct console is refused because it is drawn apart from the
// list.
void ZUTConsoleManager::appendConsole(ZUTConsole* console) {
    // Linking a node twice would tie the list into a knot.
    if (!console || console == mDirectConsole || contains(console)) return;
    mList.Insert(mList.end(), &console->mLink);
    // The first console listed becomes the active one.
    if (!mActiveConsole) mActiveConsole = console;
}

void ZUTConsoleManager::removeConsole(ZUTConsole* console) {
    if (!console || !contains(console)) return;
    if (mActiveConsole == console) {
        // The active role passes to the following console, skipping the sentinel at the end of the
        // list. This must happen before Erase: a lone console is recognised by the walk coming
        // back to its own link.
        ZGadget::TLinkListNode* next = console->mLink.mNext;
        if (next == &mList.mSentinel) next = mList.mSentinel.mNext;
        mActiveConsole = next == &console->mLink ? nullptr : ZUTConsole::fromLink(next);
    }
    // A console taken off the list also stops being a report target, after which reports go to the
    // terminal.
    if (sWarningConsole == console) ZUTSetWarningConsole(nullptr);
    if (sReportConsole == console) ZUTSetReportConsole(nullptr);
    mList.Erase(&console->mLink);
    console->mLink.mNext = nullptr;
    console->mLink.mPrev = nullptr;
}

void ZUTConsoleManager::draw() const {
    for (auto it = mList.begin(); it != mList.end(); ++it) {
        ZUTConsole* console = ZUTConsole::fromLink(it.mNode);
        if (console != mActiveConsole) console->doDraw(ZUTConsole::CONSOLE_TYPE_INACTIVE);
    }
    // Drawn last so that the active console lies over the others.
    if (mActiveConsole) mActiveConsole->doDraw(ZUTConsole::CONSOLE_TYPE_ACTIVE);
}

void ZUTConsoleManager::drawDirect(bool wait) const {
    if (!mDirectConsole) return;
    if (wait) {
        // The retrace count only moves when the frame hub runs on this thread,
        // so run it once rather than poll a count that can never change (a
        // hub that is shutting down leaves the count where it is).
        BOOL level = OSEnableInterrupts();
        VIWaitForRetrace();
        OSRestoreInterrupts(level);
    }
    mDirectConsole->doDraw(ZUTConsole::CONSOLE_TYPE_DIRECT);
}

void ZUTConsoleManager::setDirectConsole(ZUTConsole* console) {
    if (mDirectConsole) {
        ZUTConsole* old = mDirectConsole;
        // Cleared before appending, since appendConsole refuses the console that is still set as
        // direct.
        mDirectConsole = nullptr;
        appendConsole(old);
    }
    // Besides unlinking it, this hands on the active role and drops the console as report or
    // warning target. A caller who wants reports in the direct console must set that afterwards.
    if (console) removeConsole(console);
    mDirectConsole = console;
}

// ---- report and warning consoles

void ZUTSetReportConsole(ZUTConsole* console) { sReportConsole = console; }
ZUTConsole* ZUTGetReportConsole() { return sReportConsole; }
void ZUTSetWarningConsole(ZUTConsole* console) { sWarningConsole = console; }
ZUTConsole* ZUTGetWarningConsole() { return sWarningConsole; }

namespace {

// Formats into 256 bytes, so longer reports are cut to 255 characters before they reach a console
// or the terminal.
void report_va(const char* format, va_list args) {
    char buffer[256];
    vsnprintf(buffer, sizeof buffer, format, args);
    ZUTConsole* console = sReportConsole;
    if (!console) {
        // Before a report console exists (early start-up, heap messages) the
        // terminal takes the text rather than losing it.
        OSReport("%s", buffer);
        return;
    }
    // print itself decides between terminal and ring; a console with neither output set discards
    // the report.
    if (console->getOutput() & (ZUTConsole::OUTPUT_CONSOLE | ZUTConsole::OUTPUT_TERMINAL)) console->print(buffer);
}

}  // namespace

void ZUTReportConsole_f(const char* format, ...) {
    va_list args;
    va_start(args, format);
    report_va(format, args);
    va_end(args);
}

// Passed as an argument rather than as the format, so percent signs in text come out unchanged.
void ZUTReportConsole(const char* text) { ZUTReportConsole_f("%s", text); }

// Warnings share the report console.
void ZUTWarningConsole_f(const char* format, ...) {
    va_list args;
    va_start(args, format);
    report_va(format, args);
    va_end(args);
}

void ZUTWarningConsole(const char* text) { ZUTWarningConsole_f("%s", text); }
