// A full-screen coloured rectangle that fades in (from covered to clear) and
// out (from clear to covered) over a number of frames.
#pragma once
#include "Kervane/ZUtility/TColor.h"
#include "Kervane/ZUtility/ZGeometry.h"
#include "pc_types.h"

class ZUTFader {
public:
    enum EStatus {
        COVERED = 0,
        CLEAR = 1,
        FADE_IN = 2,
        FADE_OUT = 3,
    };

    ZUTFader(int x, int y, int width, int height, ZUtility::TColor color);
    virtual ~ZUTFader() {}

    // Start only from covered (fade in) or clear (fade out); true when started.
    virtual bool startFadeIn(int frames);
    virtual bool startFadeOut(int frames);
    // Fills the rectangle with the colour unless its alpha is 0.
    virtual void draw();

    // Once per frame: runs the delay, steps the fade and draws.
    void control();

    s32 getStatus() const { return mStatus; }
    ZUtility::TColor getColor() const { return mColor; }

    s32 mStatus;
    u16 mDuration;  // frames
    u16 mCounter;
    ZUtility::TColor mColor;  // alpha rewritten every frame
    ZGeometry::TBox2<f32> mBox;
    s32 mDelayCounter;  // -1: none
    s32 mDelayStatus;
};
