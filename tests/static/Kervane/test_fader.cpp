// The fader's state machine: alpha per frame while fading, which starts are
// allowed, the delayed status, and drawing only while something is visible.
#include "Kervane/ZUtility/ZUTFader.h"

#include "gx_recording_backend.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const ZUtility::TColor kBlack(0, 0, 0, 255);

// A fader already in the given state.
ZUTFader faderIn(ZUTFader::EStatus status) {
    ZUTFader fader(0, 0, 640, 480, kBlack);
    fader.mStatus = status;
    return fader;
}

struct FadeCase {
    const char* name;
    bool fadeIn;
    int frames;
    std::vector<int> alphas;    // after each control()
    std::vector<s32> statuses;  // after each control()
};

class FaderSequence : public gx_test::GxRecording, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(FaderSequence, AlphaAndStatusPerFrame) {
    const FadeCase& c = GetParam();
    ZUTFader fader = faderIn(c.fadeIn ? ZUTFader::COVERED : ZUTFader::CLEAR);
    ASSERT_TRUE(c.fadeIn ? fader.startFadeIn(c.frames) : fader.startFadeOut(c.frames));
    EXPECT_EQ(fader.getStatus(), c.fadeIn ? ZUTFader::FADE_IN : ZUTFader::FADE_OUT);
    for (size_t i = 0; i < c.alphas.size(); i++) {
        fader.control();
        EXPECT_EQ(fader.getColor().a, c.alphas[i]) << "frame " << i + 1;
        EXPECT_EQ(fader.getStatus(), c.statuses[i]) << "frame " << i + 1;
    }
    // The end state holds: a clear fader keeps its last alpha, a covered
    // one stays opaque.
    fader.control();
    EXPECT_EQ(fader.getStatus(), c.statuses.back());
    EXPECT_EQ(fader.getColor().a, c.alphas.back());
}

const s32 IN = ZUTFader::FADE_IN, OUT = ZUTFader::FADE_OUT, CLR = ZUTFader::CLEAR, COV = ZUTFader::COVERED;

INSTANTIATE_TEST_SUITE_P(
    Fades, FaderSequence,
    ::testing::Values(FadeCase{"in4", true, 4, {192, 128, 64, 0}, {IN, IN, IN, CLR}},
                      FadeCase{"out4", false, 4, {63, 127, 191, 255}, {OUT, OUT, OUT, COV}},
                      FadeCase{"in1", true, 1, {0}, {CLR}},
                      FadeCase{"out3", false, 3, {85, 170, 255}, {OUT, OUT, COV}},
                      // Zero frames: straight to the end state, no division.
                      FadeCase{"in0", true, 0, {0}, {CLR}},
                      FadeCase{"out0", false, 0, {255}, {COV}}),
    [](const ::testing::TestParamInfo<FadeCase>& info) { return std::string(info.param.name); });

struct StartCase {
    ZUTFader::EStatus from;
    bool fadeInStarts;
    bool fadeOutStarts;
};

TEST(Fader, StartsOnlyFromTheOppositeRestingState) {
    const StartCase cases[] = {
        {ZUTFader::COVERED, true, false},
        {ZUTFader::CLEAR, false, true},
        {ZUTFader::FADE_IN, false, false},
        {ZUTFader::FADE_OUT, false, false},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.from);
        ZUTFader in = faderIn(c.from);
        in.mCounter = 2;
        EXPECT_EQ(in.startFadeIn(8), c.fadeInStarts);
        EXPECT_EQ(in.getStatus(), c.fadeInStarts ? ZUTFader::FADE_IN : c.from);
        EXPECT_EQ(in.mCounter, c.fadeInStarts ? 0 : 2);

        ZUTFader out = faderIn(c.from);
        out.mCounter = 2;
        EXPECT_EQ(out.startFadeOut(8), c.fadeOutStarts);
        EXPECT_EQ(out.getStatus(), c.fadeOutStarts ? ZUTFader::FADE_OUT : c.from);
        EXPECT_EQ(out.mCounter, c.fadeOutStarts ? 0 : 2);
    }
}

TEST(Fader, NewFaderIsCoveredWithNoDelay) {
    ZUTFader fader(10, 20, 300, 200, ZUtility::TColor(1, 2, 3, 4));
    EXPECT_EQ(fader.getStatus(), ZUTFader::COVERED);
    EXPECT_EQ(fader.mDelayCounter, -1);
    EXPECT_EQ(fader.mBox.min.x, 10.0f);
    EXPECT_EQ(fader.mBox.min.y, 20.0f);
    EXPECT_EQ(fader.mBox.max.x, 310.0f);
    EXPECT_EQ(fader.mBox.max.y, 220.0f);
}

class FaderDraw : public gx_test::GxRecording {};

TEST_F(FaderDraw, DelayedStatusIsTakenWhenTheCounterPassesZero) {
    ZUTFader fader = faderIn(ZUTFader::CLEAR);
    fader.mDelayCounter = 1;
    fader.mDelayStatus = ZUTFader::COVERED;
    fader.control();  // 1 -> 0: not yet
    EXPECT_EQ(fader.getStatus(), ZUTFader::CLEAR);
    EXPECT_TRUE(draws().empty());
    fader.control();  // 0 -> -1: taken, and drawn covered at once
    EXPECT_EQ(fader.getStatus(), ZUTFader::COVERED);
    EXPECT_EQ(fader.mDelayCounter, -1);
    EXPECT_EQ(draws().size(), 1u);
}

TEST_F(FaderDraw, CoveredFaderFillsItsRectangleOpaque) {
    ZUTFader fader(0, 0, 640, 480, ZUtility::TColor(10, 20, 30, 0));
    fader.control();
    ASSERT_EQ(draws().size(), 1u);
    const gx_test::Draw& d = draws()[0];
    ASSERT_FALSE(d.verts.empty());
    for (const PCGXVertex& v : d.verts) EXPECT_EQ(gx_test::vertex_rgba(v), "0a141eff");
    const gx_test::Bounds b = gx_test::vertex_bounds(d);
    EXPECT_EQ(b.minx, 0.0f);
    EXPECT_EQ(b.miny, 0.0f);
    EXPECT_EQ(b.maxx, 640.0f);
    EXPECT_EQ(b.maxy, 480.0f);
}

TEST_F(FaderDraw, NothingIsDrawnWhileTransparent) {
    // Fading in over two frames: 128 is drawn, the final 0 is not, and a
    // clear fader draws nothing at all.
    ZUTFader fader(0, 0, 640, 480, kBlack);
    ASSERT_TRUE(fader.startFadeIn(2));
    fader.control();
    ASSERT_EQ(draws().size(), 1u);
    EXPECT_EQ(draws()[0].verts[0].color[3], 128);
    fader.control();
    EXPECT_EQ(fader.getColor().a, 0);
    fader.control();
    EXPECT_EQ(draws().size(), 1u);

    // draw() on its own follows the same rule.
    fader.draw();
    EXPECT_EQ(draws().size(), 1u);
    fader.mColor.a = 1;
    fader.draw();
    EXPECT_EQ(draws().size(), 2u);
}

}  // namespace
