// Where the system console goes and how big its characters are, by the
// render mode's EFB height.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Kervane/ZKernel/ZFWSystem.h"
#include "Kervane/ZUtility/ZUTConsole.h"
#include "Kervane/ZUtility/ZUTResFont.h"
#include "font_file.h"
#include "heap_arena.h"
#include "pi_test.h"
#include "sdk/gx_frame.h"

using font_test::build_font;

namespace {

// A font whose cells are 12 wide and 10 + 2 high.
const char* const kFont = R"({"blocks": [
  {"kind": "INF1", "type": 0, "ascent": 10, "descent": 2, "width": 12, "leading": 14, "default": 0}
]})";

// The set-up parameters and the framework's state as the program starts,
// taken while the program's statics are set up, before any test runs: a
// test that starts the framework or sets a parameter, in the same process,
// does not change what this reads.
struct AtStart {
    s32 maxStdHeaps = ZFWSystem::CSetUpParam::maxStdHeaps;
    u32 sysHeapSize = ZFWSystem::CSetUpParam::sysHeapSize;
    u32 fifoBufSize = ZFWSystem::CSetUpParam::fifoBufSize;
    u32 aramAudioBufSize = ZFWSystem::CSetUpParam::aramAudioBufSize;
    u32 aramGraphBufSize = ZFWSystem::CSetUpParam::aramGraphBufSize;
    s32 streamPriority = ZFWSystem::CSetUpParam::streamPriority;
    s32 decompPriority = ZFWSystem::CSetUpParam::decompPriority;
    s32 aPiecePriority = ZFWSystem::CSetUpParam::aPiecePriority;
    const void* systemFontRes = ZFWSystem::CSetUpParam::systemFontRes;
    const GXRenderModeObj* renderMode = ZFWSystem::CSetUpParam::renderMode;
    u32 exConsoleBufferSize = ZFWSystem::CSetUpParam::exConsoleBufferSize;
    ZKRExpHeap* rootHeap = ZFWSystem::getRootHeap();
    u8 initCalled = ZFWSystem::sInitCalled;
};
const AtStart kAtStart;

TEST(SystemSetUp, DefaultsBeforeInit) {
    EXPECT_EQ(kAtStart.maxStdHeaps, 2);
    EXPECT_EQ(kAtStart.sysHeapSize, 0x400000u);
    EXPECT_EQ(kAtStart.fifoBufSize, 0x40000u);
    EXPECT_EQ(kAtStart.aramAudioBufSize, 0x800000u);
    EXPECT_EQ(kAtStart.aramGraphBufSize, 0x600000u);
    EXPECT_EQ(kAtStart.streamPriority, 8);
    EXPECT_EQ(kAtStart.decompPriority, 7);
    EXPECT_EQ(kAtStart.aPiecePriority, 6);
    EXPECT_EQ(kAtStart.systemFontRes, static_cast<const void*>(ZUTResFONT_Ascfont_fix12));
    EXPECT_EQ(kAtStart.renderMode, &GXNtsc480IntDf);
    EXPECT_EQ(kAtStart.exConsoleBufferSize, 9468u);
    EXPECT_EQ(kAtStart.rootHeap, nullptr);
    EXPECT_EQ(kAtStart.initCalled, 0);
}

struct PlaceCase {
    u16 efbHeight;
    f32 sizeX, sizeY;
    int x, y;
};

class ConsolePlace : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(ConsolePlace, ByEfbHeight) {
    const PlaceCase& c = GetParam();
    std::vector<u8> bytes = build_font(kFont);
    bswap_bfn1(bytes.data(), static_cast<u32>(bytes.size()));
    heap_test::RootArena heap(0x10000);
    ZUTResFont font(reinterpret_cast<const ResFONT*>(bytes.data()), heap.root, static_cast<u32>(bytes.size()));
    ASSERT_TRUE(font.isValid());

    alignas(8) static u8 memory[4096];
    ZUTConsole* console = ZUTConsole::create(20, memory, sizeof memory);
    ASSERT_NE(console, nullptr);
    GXRenderModeObj mode = GXNtsc480IntDf;
    mode.efbHeight = c.efbHeight;
    ZFWSystem::placeSystemConsole(console, &font, &mode);
    EXPECT_FLOAT_EQ(console->getFontSizeX(), c.sizeX);
    EXPECT_FLOAT_EQ(console->getFontSizeY(), c.sizeY);
    EXPECT_EQ(console->getPositionX(), c.x);
    EXPECT_EQ(console->getPositionY(), c.y);
}

INSTANTIATE_TEST_SUITE_P(Heights, ConsolePlace,
                         ::testing::Values(PlaceCase{240, 12 * 0.85f, 6.0f, 20, 25},
                                           PlaceCase{299, 12 * 0.85f, 6.0f, 20, 25},
                                           PlaceCase{300, 12.0f, 12.0f, 20, 50},
                                           PlaceCase{480, 12.0f, 12.0f, 20, 50}));

}  // namespace
