// The fader: a coloured rectangle over the whole picture whose alpha steps
// from opaque to transparent (fade in) or back (fade out) once per frame.
#include "Kervane/ZUtility/ZUTFader.h"

#include "Kervane/ZUtility/Z2DGrafContext.h"

ZUTFader::ZUTFader(int x, int y, int width, int height, ZUtility::TColor color)
    : mStatus(COVERED), mDuration(0), mCounter(0), mColor(color),
      mBox(static_cast<f32>(x), static_cast<f32>(y), static_cast<f32>(x + width), static_cast<f32>(y + height)),
      mDelayCounter(-1), mDelayStatus(COVERED) {}

void ZUTFader::control() {
    if (mDelayCounter >= 0) {
        mDelayCounter--;
        if (mDelayCounter < 0) mStatus = mDelayStatus;
    }
    switch (mStatus) {
    case CLEAR:
        return;
    case COVERED:
        mColor.a = 255;
        break;
    case FADE_IN:
        // A fade over 0 frames has no steps: it ends at once, clear.
        if (mDuration == 0) {
            mColor.a = 0;
            mStatus = CLEAR;
            break;
        }
        mCounter++;
        mColor.a = static_cast<u8>(255 - mCounter * 255 / mDuration);
        if (mCounter >= mDuration) mStatus = CLEAR;
        break;
    case FADE_OUT:
        // Likewise a 0-frame fade out is covered at once.
        if (mDuration == 0) {
            mColor.a = 255;
            mStatus = COVERED;
            break;
        }
        mCounter++;
        mColor.a = static_cast<u8>(mCounter * 255 / mDuration);
        if (mCounter >= mDuration) mStatus = COVERED;
        break;
    default:
        return;
    }
    draw();
}

void ZUTFader::draw() {
    if (mColor.a == 0) return;
    Z2DOrthoGraph graph;
    graph.setColor(mColor);
    graph.fillBox(mBox);
}

bool ZUTFader::startFadeIn(int frames) {
    if (mStatus != COVERED) return false;
    mStatus = FADE_IN;
    mCounter = 0;
    mDuration = static_cast<u16>(frames);
    return true;
}

bool ZUTFader::startFadeOut(int frames) {
    if (mStatus != CLEAR) return false;
    mStatus = FADE_OUT;
    mCounter = 0;
    mDuration = static_cast<u16>(frames);
    return true;
}
