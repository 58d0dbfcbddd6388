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

// The set-up parameters as the program starts, before anything sets them.
TEST(SystemSetUp, DefaultsBeforeInit) {
    using P = ZFWSystem::CSetUpParam;
    EXPECT_EQ(P::maxStdHeaps, 2);
    EXPECT_EQ(P::sysHeapSize, 0x400000u);
    EXPECT_EQ(P::fifoBufSize, 0x40000u);
    EXPECT_EQ(P::aramAudioBufSize, 0x800000u);
    EXPECT_EQ(P::aramGraphBufSize, 0x600000u);
    EXPECT_EQ(P::streamPriority, 8);
    EXPECT_EQ(P::decompPriority, 7);
    EXPECT_EQ(P::aPiecePriority, 6);
    EXPECT_EQ(static_cast<const void*>(P::systemFontRes), static_cast<const void*>(ZUTResFONT_Ascfont_fix12));
    EXPECT_EQ(P::renderMode, &GXNtsc480IntDf);
    EXPECT_EQ(P::exConsoleBufferSize, 9468u);
    EXPECT_EQ(ZFWSystem::getRootHeap(), nullptr);
    EXPECT_EQ(ZFWSystem::sInitCalled, 0);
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
