// The plain-function doors into the framework: integers passed on as bools,
// packed colours turned into the display's colour, the display's fader,
// ARAM blocks and disc loads, and null handles that do nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Kervane/ZCWrap.h"
#include "Kervane/ZKernel/ZFWDisplay.h"
#include "Kervane/ZKernel/ZKRAram.h"
#include "Kervane/ZKernel/ZKRAramStream.h"
#include "Kervane/ZKernel/ZKRDecomp.h"
#include "Kervane/ZUtility/ZUTConsole.h"
#include "Kervane/ZUtility/ZUTFader.h"
#include "Kervane/ZUtility/ZUTVideo.h"
#include "Kervane/kervwrap.h"
#include "heap_arena.h"
#include "map_disc.h"
#include "pc_gx_state.h"
#include "pi_test.h"
#include "sdk/gx_frame.h"

namespace {

using Bytes = std::vector<u8>;

class ZcWrap : public testing::Test {
protected:
    // The framework's objects come from the current heap; the test's own
    // allocations stay on the host.
    void SetUp() override { arena.root->becomeSystemHeap(); }
    // Makes the arena the current heap only while f runs, then sets it to null rather than to its
    // previous value, so calls must not be nested. The callable has to return something, because
    // its result is kept in a local and handed back by value.
    template <typename F>
    auto onHeap(F f) {
        ZKRHeap::sCurrentHeap = arena.root;
        auto result = f();
        ZKRHeap::sCurrentHeap = nullptr;
        return result;
    }

    heap_test::RootArena arena{0x400000};
};

TEST_F(ZcWrap, AnyNonZeroIntegerIsTrue) {
    ZUTConsole* console = ZUTConsole::create(20, 4, arena.root);
    ASSERT_NE(console, nullptr);
    const struct {
        s32 value;
        bool visible;
    } cases[] = {{1, true}, {0, false}, {2, true}, {0x100, true}, {0, false}, {-1, true}};
    // 2 would fail a comparison with 1, and 0x100 would become 0 if cut down to a byte. The zeros
    // in between make the console change state again before the next true value.
    for (const auto& c : cases) {
        ZC_ZUTConsole_setVisible(console, c.value);
        // Read both from the object and through the door, so matching mistakes in the setter and
        // getter doors cannot hide each other.
        EXPECT_EQ(console->isVisible(), c.visible) << c.value;
        EXPECT_EQ(ZC_ZUTConsole_isVisible(console), c.visible) << c.value;
    }
    delete console;
}

TEST_F(ZcWrap, ConsoleDoorsReachTheConsole) {
    ZUTConsole* console = ZUTConsole::create(20, 8, arena.root);
    ASSERT_NE(console, nullptr);
    ZC_ZUTConsole_setOutput(console, ZUTConsole::OUTPUT_CONSOLE);
    ZC_ZUTConsole_print_f(console, "%s %d\n", "line", 1);
    ZC_ZUTConsole_print(console, "two\n");
    EXPECT_EQ(ZC_ZUTConsole_getUsedLine(console), console->getUsedLine());
    // Two newline-ended lines were printed, one of them formatted from variable arguments, so at
    // least two lines are in use.
    EXPECT_GE(ZC_ZUTConsole_getUsedLine(console), 2);
    ZC_ZUTConsole_setPosition(console, 32, 42);
    // X is read back through the door and Y from the object, which together also catch swapped
    // coordinates.
    EXPECT_EQ(ZC_ZUTConsole_getPositionX(console), 32);
    EXPECT_EQ(console->getPositionY(), 42);
    ZC_ZUTConsole_clear(console);
    // The door must agree with the object after a clear; no particular line count is demanded.
    EXPECT_EQ(ZC_ZUTConsole_getUsedLine(console), console->getUsedLine());
    delete console;
}

TEST_F(ZcWrap, DisplayTakesPackedColoursAndItsFader) {
    // The fader made further down takes its width and height from this video manager.
    ASSERT_NE(onHeap([] { return ZUTVideo::createManager(&GXNtsc480IntDf); }), nullptr);
    void* display = onHeap([this] { return ZC_ZFWDisplay_createManager_0(arena.root, 2, 1); });
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(ZC_ZFWDisplay_getManager(), display);

    ZC_ZFWDisplay_setClearColor(display, 0x11223344);
    // The packed colour is split from the top byte down, red first and alpha last. The door's
    // handle is a plain void pointer, so the test casts it back to look inside.
    const ZUtility::TColor clear = static_cast<ZFWDisplay*>(display)->getClearColor();
    EXPECT_EQ(clear.r, 0x11);
    EXPECT_EQ(clear.g, 0x22);
    EXPECT_EQ(clear.b, 0x33);
    EXPECT_EQ(clear.a, 0x44);

    ZC_ZFWDisplay_setFrameRate(display, 2);
    EXPECT_EQ(static_cast<ZFWDisplay*>(display)->getFrameRate(), 2);

    // Without a fader a fade is done at once.
    EXPECT_TRUE(ZC_ZFWDisplay_startFadeIn(display, 30));
    EXPECT_TRUE(ZC_ZFWDisplay_startFadeOut(display, 30));

    const GXColor colour = {1, 2, 3, 4};
    void* fader = onHeap([&] {
        return ZC_ZUTFader_new(0, 0, ZC_ZUTVideo_getFbWidth(ZC_ZUTVideo_getManager()),
                               ZC_ZUTVideo_getEfbHeight(ZC_ZUTVideo_getManager()), &colour);
    });
    ASSERT_NE(fader, nullptr);
    const ZUtility::TColor read = static_cast<ZUTFader*>(fader)->getColor();
    EXPECT_EQ(read.r, 1);
    EXPECT_EQ(read.g, 2);
    EXPECT_EQ(read.b, 3);
    EXPECT_EQ(read.a, 4);
    ZC_ZFWDisplay_setFader(display, fader);
    EXPECT_EQ(static_cast<ZFWDisplay*>(display)->getFader(), fader);
    // The fade and its answer go through the fader: a covered screen can
    // fade in once, and not out.
    EXPECT_FALSE(ZC_ZFWDisplay_startFadeOut(display, 10));
    EXPECT_TRUE(ZC_ZFWDisplay_startFadeIn(display, 10));
    // The status changes as soon as the fade starts, without a frame having passed, and that is
    // why the second request below is refused.
    EXPECT_EQ(static_cast<ZUTFader*>(fader)->getStatus(), ZUTFader::FADE_IN);
    EXPECT_FALSE(ZC_ZFWDisplay_startFadeIn(display, 10));

    // The display is detached from the fader before the fader is deleted, so it never holds a
    // pointer to a dead object.
    ZC_ZFWDisplay_setFader(display, nullptr);
    ZC_ZUTFader_delete(fader);
    ZC_ZFWDisplay_destroyManager();
    EXPECT_EQ(ZC_ZFWDisplay_getManager(), nullptr);
    ZUTVideo::destroyManager();
}

// The display's frame cycle does not run here, so the colour the game sets
// (the sky of a play scene) reaches GX when the next frame starts.
TEST_F(ZcWrap, TheGameClearColourClearsTheNextFrame) {
    ASSERT_NE(onHeap([] { return ZUTVideo::createManager(&GXNtsc480IntDf); }), nullptr);
    ASSERT_NE(onHeap([this] { return ZC_ZFWDisplay_createManager_0(arena.root, 2, 1); }), nullptr);
    // Four different values that floats hold exactly, so the checks for an unchanged colour can
    // use plain equality.
    const f32 before[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    std::memcpy(g_gx.clear_color, before, sizeof before);
    // This is a separate variable from the clear colour in g_gx. Zeroing it keeps values from
    // earlier tests out of the result.
    clear_color[0] = clear_color[1] = clear_color[2] = clear_color[3] = 0;
    ZW_setClearColor(51, 76, 143);
    EXPECT_EQ(g_gx.clear_color[2], 0.75f) << "set for the next frame, not at once";
    // Starting the frame is the step that carries the display's colour to GX: 51 / 255 gives 0.2
    // for red. The door takes no alpha, and the frame ends up with 0 in place of the 1 set before.
    ZW_BeginFrame();
    ZW_EndFrame();
    EXPECT_FLOAT_EQ(g_gx.clear_color[0], 51 / 255.0f);
    EXPECT_FLOAT_EQ(g_gx.clear_color[1], 76 / 255.0f);
    EXPECT_FLOAT_EQ(g_gx.clear_color[2], 143 / 255.0f);
    EXPECT_FLOAT_EQ(g_gx.clear_color[3], 0.0f);
    EXPECT_FLOAT_EQ(g_gx.clear_depth, 1.0f);

    // Without a display the frame keeps the colour it had.
    ZC_ZFWDisplay_destroyManager();
    ZUTVideo::destroyManager();
    std::memcpy(g_gx.clear_color, before, sizeof before);
    ZW_BeginFrame();
    ZW_EndFrame();
    // Green must still be the 0.5 just restored; a leftover from the destroyed display would show
    // as 76 / 255, about 0.3.
    EXPECT_EQ(g_gx.clear_color[1], 0.5f);
}

TEST_F(ZcWrap, AramBlocksAndDiscLoads) {
    ASSERT_NE(onHeap([] { return ZKRAram::create(0x100000, 0x200000, 8, 8, 8); }), nullptr);
    pi_test::ScratchDir dir;
    const Bytes plain = [] {
        Bytes b(200);
        // 7 and 256 share no factor, so the 200 bytes are all different and a shifted or repeated
        // copy cannot compare equal.
        for (size_t i = 0; i < b.size(); i++) b[i] = static_cast<u8>(i * 7);
        return b;
    }();
    pi_test::write_file("plain.bin", plain);
    map_disc::reset_disc();
    // The same bytes go into the image twice, once as they are and once Yaz0-compressed, so both
    // loads below can be compared with one buffer. The source file has to be written before the
    // tool runs, and the image must exist before the disc is opened.
    ASSERT_EQ(pi_test::run_tool("make_disc.py", {"game.iso", "--file", "plain.bin=plain.bin", "--file",
                                                 "packed.szs=yaz0:plain.bin"}),
              0);
    ASSERT_EQ(pc_disc_init(), 1);

    void* block = ZC__ZKRAllocFromAram(64);
    ASSERT_NE(block, nullptr);
    // Aligned to 32 bytes, as ARAM transfers on the hardware require, and zeroed so that matching
    // data must have come back from the block.
    alignas(32) u8 out[64] = {};
    // Both transfer doors take the source first, so the block moves from second to first argument
    // on the way back. The length equals the 64 bytes allocated.
    ZC__ZKRMainRamToAram_block(plain.data(), block, 64);
    ZC__ZKRAramToMainRam_block(block, out, 64);
    EXPECT_EQ(Bytes(out, out + 64), Bytes(plain.begin(), plain.begin() + 64));

    for (const char* path : {"/plain.bin", "/packed.szs"}) {
        SCOPED_TRACE(path);
        // With a null destination the loader allocates the buffer itself, which is why the call
        // goes through onHeap. The caller owns the result and frees it below.
        u8* loaded = static_cast<u8*>(onHeap([path] { return ZC__ZKRDvdToMainRam_byName(path, nullptr, 1); }));
        ASSERT_NE(loaded, nullptr);
        // The packed file must arrive already expanded: the comparison covers the 200 plain bytes
        // for both paths.
        EXPECT_EQ(Bytes(loaded, loaded + plain.size()), plain);
        ZC_ZKRHeap_free(nullptr, loaded);
    }
    EXPECT_EQ(onHeap([] { return ZC__ZKRDvdToMainRam_byName("/absent.bin", nullptr, 1); }), nullptr);

    // These objects are reached through static pointers and would otherwise outlive the arena, so
    // they are deleted while the fixture's heap still exists.
    delete ZKRAram::sAramObject;
    delete ZKRAramStream::sAramStreamObject;
    delete ZKRDecomp::sDecompObject;
    // The static pointer outlasts the object, so it is cleared to keep a later test from finding a
    // stale one.
    ZKRDecomp::sDecompObject = nullptr;
    map_disc::close_disc();
}

// Null handles: the game may ask before the framework object exists.
TEST_F(ZcWrap, NullHandlesDoNothing) {
    // Both start at 7 so that a write through either pointer would change a known value.
    u32 trigger = 7, button = 7;
    EXPECT_FALSE(ZC_ZUTException_readPad(nullptr, &trigger, &button));
    EXPECT_FALSE(ZC_ZUTException_isEnablePad(nullptr));
    EXPECT_FALSE(ZC_ZUTConsole_isVisible(nullptr));
    EXPECT_EQ(ZC_ZUTConsole_getHeight(nullptr), 0);
    EXPECT_EQ(ZC_ZUTConsole_getUsedLine(nullptr), 0);
    EXPECT_EQ(ZC_ZUTVideo_getFbWidth(nullptr), 0);
    EXPECT_EQ(ZC_ZKRHeap_getFreeSize(nullptr), 0);
    EXPECT_EQ(ZC_ZKRAramArchive_getAramAddress_byName(nullptr, 0x44415441, "a.bin"), 0u);
    EXPECT_EQ(ZC__ZKRGetResourceEntry_byName(0x44415441, "a.bin", nullptr), nullptr);
    EXPECT_FALSE(ZC__ZKRMountFixedAramArchive(nullptr, "a.arc"));
    // Unlike the other queries this one answers true, the same as a display without a fader, so a
    // caller waiting for the fade to be accepted can go on.
    EXPECT_TRUE(ZC_ZFWDisplay_startFadeIn(nullptr, 10));
    ZC_ZUTConsole_print_f(nullptr, "%d", 1);
    ZC_ZUTConsole_scroll(nullptr, 3);
    ZC_ZFWDisplay_setClearColor(nullptr, 0);
    ZC_ZKRExpHeap_changeGroupID(nullptr, 3);
    // The destination is valid and only the block is null; the final check on trigger shows that
    // nothing was copied into it.
    ZC__ZKRAramToMainRam_block(nullptr, &trigger, 4);
    ZC_ZUTFader_delete(nullptr);
    ZC_ZKRAramArchive_delete(nullptr);
    EXPECT_EQ(trigger, 7u);
}

}  // namespace
