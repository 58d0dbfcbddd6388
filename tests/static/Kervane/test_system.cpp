// The framework start-up on a root heap the test made: the system font
// prepared once, every manager made in its order with the set-up parameters,
// and the system console's initial state.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fake_hub.h"
#include "Kervane/ZKernel/ZFWSystem.h"
#include "Kervane/ZKernel/ZKRAram.h"
#include "Kervane/ZKernel/ZKRExpHeap.h"
#include "Kervane/ZKernel/ZKRThread.h"
#include "Kervane/ZUtility/ZUTConsole.h"
#include "Kervane/ZUtility/ZUTDbPrint.h"
#include "Kervane/ZUtility/ZUTDirectPrint.h"
#include "Kervane/ZUtility/ZUTException.h"
#include "Kervane/ZUtility/ZUTGraphFifo.h"
#include "Kervane/ZUtility/ZUTResFont.h"
#include "Kervane/ZUtility/ZUTVideo.h"
#include "font_file.h"
#include "heap_arena.h"
#include "own_process.h"
#include "pi_test.h"
#include "sdk/ar.h"
#include "sdk/gx_frame.h"

using font_test::build_font;

namespace {

// A small fixed-width font: cells 12 wide, 10 + 2 high.
const char* const kFont = R"({"blocks": [
  {"kind": "INF1", "type": 0, "ascent": 10, "descent": 2, "width": 12, "leading": 14, "default": 0},
  {"kind": "WID1", "first": 0, "last": 1, "widths": [[0, 12], [0, 12]]},
  {"kind": "GLY1", "first": 0, "last": 1, "cell_width": 12, "cell_height": 12, "format": 0,
   "cells_per_row": 2, "rows_per_page": 1, "page_width": 24, "page_height": 16, "pages": 1},
  {"kind": "MAP1", "method": 0, "first": "0x20", "last": "0x21"}
]})";

u32 be32_at(const std::vector<u8>& b, size_t at) {
    return static_cast<u32>(b[at]) << 24 | static_cast<u32>(b[at + 1]) << 16 | static_cast<u32>(b[at + 2]) << 8 |
           b[at + 3];
}

u32 word_at(const u8* p) {
    u32 v;
    std::memcpy(&v, p, 4);
    return v;
}

// One start-up for the whole program: the framework's singletons live for
// the run, exactly as in the game. The disc data is simulated by copying a
// big-endian font into the system-font object before it is prepared.
class SystemInit : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!pi_test::alone_in_process()) return;
        font_file = new std::vector<u8>(build_font(kFont));
        ASSERT_LE(font_file->size(), sizeof ZUTResFONT_Ascfont_fix12);
        std::memcpy(ZUTResFONT_Ascfont_fix12, font_file->data(), font_file->size());
        pc_zfw_prepare_system_font();
        pc_zfw_prepare_system_font();

        hub = new FakeHub();
        arena = new heap_test::RootArena(0x800000);
        root_before = arena->root;
        ZFWSystem::rootHeap = arena->root;
        ZFWSystem::systemHeap = ZKRExpHeap::create(0x600000, arena->root, false);
        ASSERT_NE(ZFWSystem::systemHeap, nullptr);
        // As after the framework's own heap set-up: the system heap is also
        // the one plain allocations come from.
        ZFWSystem::systemHeap->becomeSystemHeap();
        ZFWSystem::systemHeap->becomeCurrentHeap();
        ZFWSystem::setFifoBufSize(65537);
        ZFWSystem::setAramAudioBufSize(0x300000);
        ZFWSystem::setAramGraphBufSize(0x500000);
        ZFWSystem::setRenderMode(&GXNtsc480IntDf);
        polls_before = FakeHub::polls;
        ZFWSystem::init();
    }

    void SetUp() override {
        if (!pi_test::alone_in_process()) GTEST_SKIP() << pi_test::kNeedsOwnProcess;
    }

    static inline std::vector<u8>* font_file;
    static inline FakeHub* hub;
    static inline heap_test::RootArena* arena;
    static inline ZKRExpHeap* root_before;
    static inline int polls_before;
};

TEST_F(SystemInit, SystemFontIsSwappedOnceByTwoPreparations) {
    // File size and block count read natively after one swap; a second swap
    // would have turned them back.
    EXPECT_EQ(word_at(ZUTResFONT_Ascfont_fix12 + 8), be32_at(*font_file, 8));
    EXPECT_EQ(word_at(ZUTResFONT_Ascfont_fix12 + 12), be32_at(*font_file, 12));
    ZUTResFont* font = ZFWSystem::getSystemFont();
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->isValid());
    EXPECT_EQ(font->getWidth(), 12);
    EXPECT_EQ(font->getHeight(), 12);
}

TEST_F(SystemInit, KeepsTheRootHeapAlreadyMade) {
    EXPECT_EQ(ZFWSystem::getRootHeap(), root_before);
    EXPECT_EQ(ZKRHeap::getRootHeap(), root_before);
    EXPECT_EQ(ZKRHeap::getSystemHeap(), ZFWSystem::getSystemHeap());
    EXPECT_EQ(ZFWSystem::sInitCalled, 1);
}

TEST_F(SystemInit, MakesEveryManagerWithTheParameters) {
    ZKRAram* aram = ZKRAram::getManager();
    ASSERT_NE(aram, nullptr);
    EXPECT_EQ(aram->getAudioMemSize(), 0x300000u);
    EXPECT_EQ(aram->getGraphMemSize(), 0x500000u);
    // The three areas follow one another, and what audio and graphics leave
    // is the user area, up to the end of ARAM.
    EXPECT_EQ(aram->getGraphMemory(), aram->getAudioMemory() + 0x300000u);
    EXPECT_EQ(aram->getUserMemory(), aram->getGraphMemory() + 0x500000u);
    EXPECT_EQ(aram->getUserMemory() + aram->getUserMemSize(), ARGetSize());

    ZKRThread* main = ZFWSystem::getMainThread();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->mThreadRecord, OSGetCurrentThread());
    EXPECT_EQ(main->mMesgCount, 4);

    ASSERT_NE(ZUTVideo::getManager(), nullptr);
    EXPECT_EQ(ZUTVideo::getManager()->getRenderMode(), &GXNtsc480IntDf);
    // Making the video manager passes through the retrace hub twice.
    EXPECT_GE(FakeHub::polls - polls_before, 2);

    ASSERT_NE(ZUTGraphFifo::sCurrentFifo, nullptr);
    EXPECT_EQ(ZUTGraphFifo::sCurrentFifo->getSize(), 65568u);

    // The crash screen is made after the direct print and draws through it.
    ASSERT_NE(ZUTDirectPrint::getManager(), nullptr);
    ASSERT_NE(ZUTException::getManager(), nullptr);
    EXPECT_EQ(ZUTException::getManager()->mDirectPrint, ZUTDirectPrint::getManager());
    ASSERT_NE(ZUTDbPrint::getManager(), nullptr);
    EXPECT_EQ(ZFWSystem::getDebugPrint(), ZUTDbPrint::getManager());
    EXPECT_EQ(ZUTDbPrint::getManager()->getFont(), ZFWSystem::getSystemFont());
    EXPECT_EQ(ZFWSystem::getSystemConsoleManager(), ZUTConsoleManager::getManager());
    EXPECT_NE(ZUTConsoleManager::getManager(), nullptr);
}

TEST_F(SystemInit, SystemConsoleStartsHiddenWithTwentyFiveOfTwoHundredLines) {
    ZUTConsole* console = ZFWSystem::getSystemConsole();
    ASSERT_NE(console, nullptr);
    EXPECT_EQ(console->getColumns(), 60u);
    EXPECT_EQ(console->getLines(), 200u);
    EXPECT_EQ(console->getHeight(), 25u);
    EXPECT_FALSE(console->isVisible());
    EXPECT_EQ(console->getOutput(), 3u);
    EXPECT_EQ(console->getFont(), ZFWSystem::getSystemFont());
    EXPECT_EQ(console->getPositionX(), 20);
    EXPECT_EQ(console->getPositionY(), 50);
    EXPECT_EQ(ZUTGetReportConsole(), console);
}

TEST_F(SystemInit, CrashConsoleLivesInTheSystemHeap) {
    ZUTConsole* crash = ZUTException::getConsole();
    ASSERT_NE(crash, nullptr);
    EXPECT_EQ(ZUTException::sConsoleBufferSize, 0x24FCu);
    EXPECT_EQ(ZKRHeap::findFromRoot(ZUTException::sConsoleBuffer), ZFWSystem::getSystemHeap());
    ASSERT_NE(ZUTConsoleManager::getManager(), nullptr);
    EXPECT_EQ(ZUTConsoleManager::getManager()->getDirectConsole(), crash);
}

}  // namespace
