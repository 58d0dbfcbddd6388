// Display and texture copies, GX display-list recording and the command FIFO,
// synchronisation and statistics calls of an always-idle graphics processor.
#pragma once
#include "sdk/gx_enum.h"
#include "sdk/gx_texture.h"

struct OSThread;

// A video set-up: the TV timing, the embedded and external frame-buffer
// sizes, where the picture sits on the screen and the copy filters.
struct GXRenderModeObj {
    u32 viTVmode;
    u16 fbWidth;
    u16 efbHeight;
    u16 xfbHeight;
    u16 viXOrigin;
    u16 viYOrigin;
    u16 viWidth;
    u16 viHeight;
    u32 xFBmode;
    u8 field_rendering;
    u8 aa;
    u8 sample_pattern[12][2];
    u8 vfilter[7];
};

// TV modes of viTVmode.
enum {
    PC_VI_TVMODE_NTSC_INT = 0,
    PC_VI_TVMODE_NTSC_DS = 1,
    PC_VI_TVMODE_NTSC_PROG = 2,
};

// External frame-buffer layouts of xFBmode.
enum {
    PC_VI_XFBMODE_SF = 0, // single field
    PC_VI_XFBMODE_DF = 1, // double field
};

// The standard NTSC modes, 640 pixels wide.
extern GXRenderModeObj GXNtsc240Ds;
extern GXRenderModeObj GXNtsc240IntDf;
extern GXRenderModeObj GXNtsc240Prog;
extern GXRenderModeObj GXNtsc480IntDf;
extern GXRenderModeObj GXNtsc480Prog;

struct GXFifoObj {
    u8 pad[128];
};

typedef void (*GXDrawDoneCallback)(void);

void GXSetCopyClear(GXColor clear_color, u32 clear_z);
void GXCopyDisp(void* dest, GXBool clear);
void GXSetDispCopySrc(u16 left, u16 top, u16 width, u16 height);
void GXSetDispCopyDst(u16 width, u16 height);
f32 GXGetYScaleFactor(u16 efb_height, u16 xfb_height);
u32 GXSetDispCopyYScale(f32 y_scale);
u16 GXGetNumXfbLines(u16 efb_height, f32 y_scale);
void GXSetDispCopyGamma(GXGamma gamma);
void GXSetCopyClamp(GXFBClamp clamp);

void GXSetTexCopySrc(u16 left, u16 top, u16 width, u16 height);
void GXSetTexCopyDst(u16 width, u16 height, GXTexFmt fmt, GXBool mipmap);
void GXSetCopyFilter(GXBool aa, const u8 sample_pattern[12][2], GXBool vf, const u8 vfilter[7]);
void GXCopyTex(void* dest, GXBool clear);

void GXBeginDisplayList(void* list, u32 size);
u32 GXEndDisplayList(void);
void GXCallDisplayList(const void* list, u32 nbytes);

GXFifoObj* GXInit(void* base, u32 size);
void GXFlush(void);
void GXAbortFrame(void);
void GXSetDrawDone(void);
void GXDrawDone(void);
void GXPixModeSync(void);
void GXInitFifoBase(GXFifoObj* fifo, void* base, u32 size);
void GXInitFifoPtrs(GXFifoObj* fifo, void* read_ptr, void* write_ptr);
void GXSaveCPUFifo(GXFifoObj* fifo);
GXDrawDoneCallback GXSetDrawDoneCallback(GXDrawDoneCallback cb);
OSThread* GXSetCurrentGXThread(void);
void GXGetGPStatus(GXBool* overhi, GXBool* underlow, GXBool* read_idle, GXBool* cmd_idle, GXBool* brkpt);
void GXReadXfRasMetric(u32* xf_wait_in, u32* xf_wait_out, u32* ras_busy, u32* clocks);
