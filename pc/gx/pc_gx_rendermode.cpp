// The standard NTSC render modes. All are 640 pixels wide and centred on a
// 720-pixel line; the 480-line modes draw full frames, the 240-line modes
// draw one field (or one double-struck frame) at a time. The records are
// constant-initialised, so other files may copy them while they start up.
#include "sdk/gx_frame.h"

namespace {

// Every sample of a pixel at its centre: no anti-aliasing.
#define PC_CENTRE_SAMPLES                                                                                  \
    {                                                                                                      \
        {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, { 6, 6 }     \
    }

// Copy filters in 64ths: a plain copy of the centre lines, and a deflicker
// that blends neighbouring lines to calm interlaced flicker.
#define PC_PLAIN_FILTER {0, 0, 21, 22, 21, 0, 0}
#define PC_DEFLICKER_FILTER {8, 8, 10, 12, 10, 8, 8}

} // namespace

constinit GXRenderModeObj GXNtsc240Ds = {
    PC_VI_TVMODE_NTSC_DS, 640, 240, 240, 40, 0, 640, 480, PC_VI_XFBMODE_SF, 0, 0, PC_CENTRE_SAMPLES,
    PC_PLAIN_FILTER};

constinit GXRenderModeObj GXNtsc240IntDf = {
    PC_VI_TVMODE_NTSC_INT, 640, 240, 240, 40, 0, 640, 480, PC_VI_XFBMODE_DF, 1, 0, PC_CENTRE_SAMPLES,
    PC_DEFLICKER_FILTER};

constinit GXRenderModeObj GXNtsc240Prog = {
    PC_VI_TVMODE_NTSC_PROG, 640, 240, 240, 40, 0, 640, 480, PC_VI_XFBMODE_SF, 0, 0, PC_CENTRE_SAMPLES,
    PC_PLAIN_FILTER};

constinit GXRenderModeObj GXNtsc480IntDf = {
    PC_VI_TVMODE_NTSC_INT, 640, 480, 480, 40, 0, 640, 480, PC_VI_XFBMODE_DF, 0, 0, PC_CENTRE_SAMPLES,
    PC_DEFLICKER_FILTER};

constinit GXRenderModeObj GXNtsc480Prog = {
    PC_VI_TVMODE_NTSC_PROG, 640, 480, 480, 40, 0, 640, 480, PC_VI_XFBMODE_SF, 0, 0, PC_CENTRE_SAMPLES,
    PC_PLAIN_FILTER};
