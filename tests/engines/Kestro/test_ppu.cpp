// Picture unit: timing of vertical blank and NMI, the short odd frame,
// sprite-0 hit, sprite overflow, and the pixels it writes.
#include <gtest/gtest.h>

#include <cstring>

#include "mem.h"
#include "ppu.h"

namespace {

uint8_t chr[0x2000];
uint8_t chrGet(uint16_t a) { return chr[a & 0x1FFF]; }
void chrSet(uint16_t a, uint8_t v) { chr[a & 0x1FFF] = v; }

// Colour of a master-palette entry in the picture format, without emphasis.
uint16_t rgb565(int colour) {
    int r = PPU_Pal[colour * 3] >> 3, g = PPU_Pal[colour * 3 + 1] >> 2, b = PPU_Pal[colour * 3 + 2] >> 3;
    return static_cast<uint16_t>(b << 11 | g << 5 | r);
}

class PpuTest : public ::testing::Test {
protected:
    void SetUp() override {
        memInit();
        memInitGetSetPointers();
        for (int a = 0; a < 0x2000; a++) {
            memPPUGet8ptr[a] = chrGet;
            memPPUSet8ptr[a] = chrSet;
        }
        memset(chr, 0, sizeof(chr));
        ppuInit();
        ppuSetNameTblHorizontal();
    }

    void w(int reg, uint8_t v) { ppuSet8(static_cast<uint16_t>(0x2000 + reg), v); }
    uint8_t r(int reg) { return ppuGet8(static_cast<uint16_t>(0x2000 + reg)); }

    void vramWrite(uint16_t addr, uint8_t v, int count = 1) {
        w(6, addr >> 8);
        w(6, addr & 0xFF);
        for (int i = 0; i < count; i++) w(7, v);
    }
    void scrollHome() {
        w(6, 0);
        w(6, 0);
        w(5, 0);
        w(5, 0);
        w(0, ppu.PPUCTRL & 0xFC);
    }
    void hideAllSprites() {
        w(3, 0);
        for (int i = 0; i < 256; i++) w(4, 0xFF);
    }
    void setSprite(int n, uint8_t y, uint8_t tile, uint8_t attr, uint8_t x) {
        w(3, static_cast<uint8_t>(n * 4));
        w(4, y);
        w(4, tile);
        w(4, attr);
        w(4, x);
        // Rendering with OAMADDR at 8 or more copies that row over sprite 0,
        // as on the console; programs leave it at 0.
        w(3, 0);
    }
    // Runs to the end of the next picture (line 240); false on a hang.
    bool runFrame() {
        for (int i = 0; i < 40000; i++) {
            ppuCycle();
            if (ppuDrawDone()) return true;
        }
        return false;
    }
    // Puts the next dot to run at (line, dot).
    void position(uint16_t line, uint16_t dot) {
        ppu.line = line;
        ppu.dotIdx = ppuSetDotType(dot, line);
    }
    uint16_t pixel(int x, int y) { return textureImage[y * 256 + x]; }
};

// --- Output pixel format ----------------------------------------------------

struct BackdropCase {
    uint8_t colour;
    uint8_t mask;
    uint16_t expected;
};

class PpuBackdrop : public PpuTest, public ::testing::WithParamInterface<BackdropCase> {};

TEST_P(PpuBackdrop, RenderingOffDrawsBackdropInPictureFormat) {
    const BackdropCase& c = GetParam();
    vramWrite(0x3F00, c.colour);
    scrollHome();
    w(1, c.mask);
    ASSERT_TRUE(runFrame());
    EXPECT_EQ(pixel(0, 0), c.expected);
    EXPECT_EQ(pixel(255, 239), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Colours, PpuBackdrop,
    ::testing::Values(
        // $16 = 90 18 00: r 18, g 6, b 0.
        BackdropCase{0x16, 0x00, 6 * 32 + 18},
        // Red emphasis keeps r and scales g 6 -> 4.
        BackdropCase{0x16, 0x20, 4 * 32 + 18},
        // All three emphasis bits scale every component twice.
        BackdropCase{0x30, 0xE0, static_cast<uint16_t>((31 * 3 / 4 * 3 / 4) << 11 | (63 * 3 / 4 * 3 / 4) << 5 |
                                                        (31 * 3 / 4 * 3 / 4))},
        BackdropCase{0x30, 0x00, 0xFFFF},
        // Blue lives in the top bits.
        BackdropCase{0x01, 0x00, 16 << 11},
        // Greyscale keeps only the column-0 grey of the row: $16 -> $10.
        BackdropCase{0x16, 0x01, static_cast<uint16_t>(20 << 11 | 41 << 5 | 20)}));

TEST_F(PpuTest, MirroredPaletteWriteChangesBackdrop) {
    vramWrite(0x3F00, 0x01);
    vramWrite(0x3F10, 0x16);
    scrollHome();
    ASSERT_TRUE(runFrame());
    EXPECT_EQ(pixel(10, 10), rgb565(0x16));
    EXPECT_EQ(ppu.PALRAM[0x00], 0x16);
}

TEST_F(PpuTest, PaletteReadIsImmediateAndBufferTakesNameTableBelow) {
    vramWrite(0x2F05, 0x5A);  // horizontal: $2C00-$2FFF is the second table
    vramWrite(0x3F05, 0x27);
    w(6, 0x3F);
    w(6, 0x05);
    EXPECT_EQ(r(7), 0x27);
    EXPECT_EQ(ppu.readBuf, 0x5A);

    // Below the palette a read returns the previous buffer.
    vramWrite(0x2000, 0x11);
    vramWrite(0x2001, 0x22);
    w(6, 0x20);
    w(6, 0x00);
    r(7);
    EXPECT_EQ(r(7), 0x11);
    EXPECT_EQ(r(7), 0x22);
}

TEST_F(PpuTest, AttributeByteOfOamDropsBits2To4) {
    w(3, 2);
    w(4, 0xFF);
    w(4, 0xFF);
    EXPECT_EQ(ppu.OAM[2], 0xE3);
    EXPECT_EQ(ppu.OAM[3], 0xFF);
    w(3, 2);
    EXPECT_EQ(r(4), 0xE3);  // rendering is off: reads the cell
}

// --- Vertical blank and NMI ---------------------------------------------------

struct VblReadCase {
    const char* name;
    uint16_t startDot;  // the read comes just before this dot of line 241
    uint8_t expectRead;
    bool expectNmi;
};

class PpuVblRead : public PpuTest, public ::testing::WithParamInterface<VblReadCase> {};

TEST_P(PpuVblRead, StatusReadAroundVblankStart) {
    const VblReadCase& c = GetParam();
    w(0, 0x80);
    ppu.PPUSTATUS = 0;
    position(241, c.startDot);
    uint8_t got = r(2) & 0x80;
    bool nmi = false;
    for (int i = 0; i < 10; i++) {
        ppuCycle();
        if (ppuNMI()) nmi = true;
    }
    EXPECT_EQ(got, c.expectRead);
    EXPECT_EQ(nmi, c.expectNmi);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, PpuVblRead,
    ::testing::Values(VblReadCase{"WellBefore", 0, 0x00, true},
                      VblReadCase{"OneDotBefore", 1, 0x00, true},
                      // The read lands in the very dot that would set the flag.
                      VblReadCase{"SameDot", 2, 0x00, false}),
    [](const ::testing::TestParamInfo<VblReadCase>& i) { return std::string(i.param.name); });

TEST_F(PpuTest, StatusReadJustAfterVblankStartSuppressesNmi) {
    w(0, 0x80);
    ppu.PPUSTATUS = 0;
    position(241, 0);
    ppuCycle();  // dots 0-2: flag set
    EXPECT_EQ(r(2) & 0x80, 0x80);
    bool nmi = false;
    for (int i = 0; i < 10; i++) {
        ppuCycle();
        if (ppuNMI()) nmi = true;
    }
    EXPECT_FALSE(nmi);
}

TEST_F(PpuTest, EnablingNmiDuringVblankGivesOneNmiPerEdge) {
    w(0, 0x00);
    ppu.PPUSTATUS = 0;
    position(241, 0);
    for (int i = 0; i < 4; i++) {
        ppuCycle();
        EXPECT_EQ(ppuNMI(), 0);
    }
    w(0, 0x80);
    ppuCycle();
    EXPECT_EQ(ppuNMI(), 0x40);
    ppuCycle();
    EXPECT_EQ(ppuNMI(), 0);  // still enabled: no second NMI

    w(0, 0x00);
    ppuCycle();
    EXPECT_EQ(ppuNMI(), 0);
    w(0, 0x80);
    ppuCycle();
    EXPECT_EQ(ppuNMI(), 0x40);  // a new rising edge
}

// The frame runner lets the picture unit fall behind by the distance to the
// next rendering-line dot a board watches; a distance one too long would run
// that dot unseen. Stepping one dot a call from places all over the frame,
// the dot must still be ahead after the distance, and come within two more.
TEST_F(PpuTest, DistanceToARenderingDotNeverRunsPastIt) {
    w(1, 0x18);
    const uint16_t starts[][2] = {{0, 0},     {0, 300},  {100, 257}, {238, 340}, {239, 10},
                                  {239, 300}, {240, 0},  {250, 100}, {260, 340}, {261, 0},
                                  {261, 320}, {261, 338}};
    const uint16_t targets[] = {0, 5, 256, 257, 324, 338};
    for (const auto& start : starts) {
        for (uint16_t target : targets) {
            position(start[0], start[1]);
            ppu.dotPattern = 0x1249;  // one dot a call
            const uint32_t d = ppuDotsToRenderDot(target);
            bool ranPast = false;
            for (uint32_t k = 0; k < d && !ranPast; k++) {
                ranPast = ppuRenderLineDot() == target;
                ppuCycle();
            }
            bool reached = false;
            for (int k = 0; k < 3 && !reached; k++) {
                reached = ppuRenderLineDot() == target;
                ppuCycle();
            }
            EXPECT_FALSE(ranPast) << "from line " << start[0] << " dot " << start[1] << " to dot " << target;
            EXPECT_TRUE(reached) << "from line " << start[0] << " dot " << start[1] << " to dot " << target;
        }
    }
}

TEST_F(PpuTest, PreRenderLineClearsVblankAndFlags) {
    ppu.PPUSTATUS = 0xE0;
    position(261, 0);
    ppuCycle();  // dots 0-2
    EXPECT_EQ(ppu.PPUSTATUS, 0x00);
}

// --- Frame length -------------------------------------------------------------

struct OddFrameCase {
    uint8_t mask;
    uint8_t oddBefore;
    bool skipped;
};

class PpuOddFrame : public PpuTest, public ::testing::WithParamInterface<OddFrameCase> {};

TEST_P(PpuOddFrame, PreRenderLineShortOnlyWithBackgroundEveryOtherFrame) {
    const OddFrameCase& c = GetParam();
    w(1, c.mask);
    ppu.oddFrame = c.oddBefore;
    position(261, 338);
    ppuCycle();  // dots 338, 339 and then 340 or line 0's dot 0
    EXPECT_EQ(ppu.line, 0);
    EXPECT_EQ(ppu.dotIdx % 341, c.skipped ? 1 : 0);
    EXPECT_EQ(ppu.oddFrame, c.oddBefore ^ 1);
}

INSTANTIATE_TEST_SUITE_P(Masks, PpuOddFrame,
                         ::testing::Values(OddFrameCase{0x08, 0, true}, OddFrameCase{0x08, 1, false},
                                           OddFrameCase{0x18, 0, true}, OddFrameCase{0x10, 0, false},
                                           OddFrameCase{0x00, 0, false}));

struct FrameLengthCase {
    uint8_t mask;
    long dotsPerSixFrames;
};

class PpuFrameLength : public PpuTest, public ::testing::WithParamInterface<FrameLengthCase> {};

TEST_P(PpuFrameLength, SixFramesTakeTheExpectedDots) {
    w(1, GetParam().mask);
    ASSERT_TRUE(runFrame());
    long calls = 0;
    for (int f = 0; f < 6; f++) {
        for (;;) {
            ppuCycle();
            calls++;
            if (ppuDrawDone()) break;
            ASSERT_LT(calls, 400000);
        }
    }
    EXPECT_EQ(calls * 3, GetParam().dotsPerSixFrames);
}

INSTANTIATE_TEST_SUITE_P(Masks, PpuFrameLength,
                         ::testing::Values(FrameLengthCase{0x08, 3 * (89341 + 89342)},
                                           FrameLengthCase{0x10, 6 * 89342}, FrameLengthCase{0x00, 6 * 89342}));

// --- Sprites ------------------------------------------------------------------

// Tile 1 is solid colour 1, tile 2 has only its leftmost column set.
class PpuScene : public PpuTest {
protected:
    void SetUp() override {
        PpuTest::SetUp();
        for (int i = 0; i < 8; i++) {
            chr[0x10 + i] = 0xFF;
            chr[0x20 + i] = 0x80;
        }
        hideAllSprites();
    }
    void fillBackground(uint8_t tile) {
        vramWrite(0x2000, tile, 960);
        vramWrite(0x23C0, 0, 64);
    }
};

struct HitCase {
    const char* name;
    uint8_t y, x, attr, mask, bgTile;
    bool hit;
};

class PpuSprite0Hit : public PpuScene, public ::testing::WithParamInterface<HitCase> {};

TEST_P(PpuSprite0Hit, HitFlag) {
    const HitCase& c = GetParam();
    fillBackground(c.bgTile);
    setSprite(0, c.y, 1, c.attr, c.x);
    scrollHome();
    w(1, c.mask);
    ASSERT_TRUE(runFrame());
    ASSERT_TRUE(runFrame());
    EXPECT_EQ((ppu.PPUSTATUS & 0x40) != 0, c.hit);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PpuSprite0Hit,
    ::testing::Values(HitCase{"Middle", 100, 100, 0, 0x1E, 1, true},
                      HitCase{"BehindBackgroundStillHits", 100, 100, 0x20, 0x1E, 1, true},
                      HitCase{"TransparentBackground", 100, 100, 0, 0x1E, 0, false},
                      HitCase{"OnlyColumn255", 100, 255, 0, 0x1E, 1, false},
                      HitCase{"Columns254And255", 100, 254, 0, 0x1E, 1, true},
                      HitCase{"LeftEdgeShown", 100, 0, 0, 0x1E, 1, true},
                      HitCase{"LeftEdgeBothClipped", 100, 0, 0, 0x18, 1, false},
                      HitCase{"LeftEdgeSpriteClipped", 100, 0, 0, 0x1A, 1, false},
                      HitCase{"LeftEdgeBackgroundClipped", 100, 0, 0, 0x1C, 1, false},
                      HitCase{"BackgroundOff", 100, 100, 0, 0x14, 1, false},
                      HitCase{"SpritesOff", 100, 100, 0, 0x0A, 1, false},
                      HitCase{"LastLine", 238, 100, 0, 0x1E, 1, true},
                      HitCase{"BelowPicture", 239, 100, 0, 0x1E, 1, false}),
    [](const ::testing::TestParamInfo<HitCase>& i) { return std::string(i.param.name); });

struct OverflowCase {
    const char* name;
    int sprites;
    int yStep;  // 0: all on one line
    bool overflow;
    // Sprites 8 and 9 after the first ones (off the picture unless set).
    uint8_t ninthY = 0xFF, tenthY = 0xFF, tenthTile = 1;
};

class PpuOverflow : public PpuScene, public ::testing::WithParamInterface<OverflowCase> {};

TEST_P(PpuOverflow, NinthSpriteOnALine) {
    const OverflowCase& c = GetParam();
    fillBackground(0);
    for (int i = 0; i < c.sprites; i++) setSprite(i, static_cast<uint8_t>(50 + i * c.yStep), 1, 0, 10);
    if (c.sprites == 8) {
        setSprite(8, c.ninthY, 1, 0, 10);
        setSprite(9, c.tenthY, c.tenthTile, 0, 10);
    }
    scrollHome();
    w(1, 0x18);
    ASSERT_TRUE(runFrame());
    ASSERT_TRUE(runFrame());
    EXPECT_EQ((ppu.PPUSTATUS & 0x20) != 0, c.overflow);
}

INSTANTIATE_TEST_SUITE_P(Cases, PpuOverflow,
                         ::testing::Values(OverflowCase{"Eight", 8, 0, false}, OverflowCase{"Nine", 9, 0, true},
                                           OverflowCase{"NineSpread", 9, 8, false},
                                           // Past eight sprites the byte index steps on with the
                                           // sprite index: sprite 9 is checked by its tile byte.
                                           OverflowCase{"TileOfTheTenthReadAsItsY", 8, 0, true, 0xFF, 0xFF, 50},
                                           OverflowCase{"NinthOnTheLineAfterAGapMissed", 8, 0, false, 0xFF, 50, 1}),
                         [](const ::testing::TestParamInfo<OverflowCase>& i) { return std::string(i.param.name); });

struct SpritePixelCase {
    const char* name;
    uint8_t attr;
    uint8_t tile;
    int expectX;  // the one lit column (sprite at X = 10)
    int expectY;  // the one lit line (sprite at Y = 20)
};

class PpuSpritePixel : public PpuScene, public ::testing::WithParamInterface<SpritePixelCase> {};

TEST_P(PpuSpritePixel, DrawnOneLineBelowItsYWithFlips) {
    const SpritePixelCase& c = GetParam();
    // Tile 3: only the top-left pixel is set.
    chr[0x30] = 0x80;
    fillBackground(0);
    vramWrite(0x3F00, 0x0F);
    vramWrite(0x3F15, 0x16);
    setSprite(0, 20, c.tile, c.attr, 10);
    scrollHome();
    w(1, 0x1E);
    ASSERT_TRUE(runFrame());
    ASSERT_TRUE(runFrame());
    int lit = 0;
    for (int y = 0; y < 240; y++)
        for (int x = 0; x < 256; x++)
            if (pixel(x, y) != rgb565(0x0F)) {
                lit++;
                EXPECT_EQ(x, c.expectX);
                EXPECT_EQ(y, c.expectY);
                EXPECT_EQ(pixel(x, y), rgb565(0x16));
            }
    EXPECT_EQ(lit, 1);
}

INSTANTIATE_TEST_SUITE_P(Flips, PpuSpritePixel,
                         ::testing::Values(SpritePixelCase{"Plain", 0x01, 3, 10, 21},
                                           SpritePixelCase{"Horizontal", 0x41, 3, 17, 21},
                                           SpritePixelCase{"Vertical", 0x81, 3, 10, 28},
                                           SpritePixelCase{"Both", 0xC1, 3, 17, 28}),
                         [](const ::testing::TestParamInfo<SpritePixelCase>& i) { return std::string(i.param.name); });

TEST_F(PpuScene, EarlierSpriteStaysInFront) {
    fillBackground(0);
    vramWrite(0x3F11, 0x16);  // palette 0 colour 1
    vramWrite(0x3F15, 0x2A);  // palette 1 colour 1
    setSprite(0, 20, 1, 0x00, 10);
    setSprite(1, 20, 1, 0x01, 14);
    scrollHome();
    w(1, 0x1E);
    ASSERT_TRUE(runFrame());
    ASSERT_TRUE(runFrame());
    EXPECT_EQ(pixel(15, 21), rgb565(0x16));
    EXPECT_EQ(pixel(20, 21), rgb565(0x2A));
}

// --- Background ---------------------------------------------------------------

struct ScrollCase {
    uint8_t scrollX;
    int expectX;
};

class PpuBackgroundScroll : public PpuScene, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(PpuBackgroundScroll, TileColumnAndAttributePalette) {
    fillBackground(0);
    vramWrite(0x2002, 2);     // tile 2 at column 2, row 0
    vramWrite(0x23C0, 0x08);  // columns 2-3 of the first 32 x 32 block: palette 2
    vramWrite(0x3F00, 0x0F);
    vramWrite(0x3F09, 0x21);
    scrollHome();
    w(5, GetParam().scrollX);
    w(5, 0);
    w(1, 0x0A);
    ASSERT_TRUE(runFrame());
    ASSERT_TRUE(runFrame());
    for (int x = 0; x < 256; x++) {
        uint16_t want = x == GetParam().expectX ? rgb565(0x21) : rgb565(0x0F);
        ASSERT_EQ(pixel(x, 3), want) << "x " << x;
    }
}

INSTANTIATE_TEST_SUITE_P(FineAndCoarse, PpuBackgroundScroll,
                         ::testing::Values(ScrollCase{0, 16}, ScrollCase{3, 13}, ScrollCase{7, 9},
                                           ScrollCase{8, 8}, ScrollCase{13, 3}));

}  // namespace
