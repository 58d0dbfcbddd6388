// The command FIFO, draw-done synchronisation and performance counters of an
// always-idle graphics processor: drawing here is synchronous.
#include "pc_gfx_backend.h"
#include "sdk/gx.h"

// Keeps no state of its own, so these calls may come in any order. GXFlush goes on to the back
// end, GXInit hands the caller's buffer back as the FIFO object without writing to it, and the
// queries report fixed values.
GXFifoObj* GXInit(void* base, u32) { return (GXFifoObj*)base; }

void GXFlush(void) { pc_gfx_flush(); }

void GXAbortFrame(void) {}
void GXSetDrawDone(void) {}
void GXDrawDone(void) {}
void GXPixModeSync(void) {}
void GXInitFifoBase(GXFifoObj*, void*, u32) {}
void GXInitFifoPtrs(GXFifoObj*, void*, void*) {}
void GXSaveCPUFifo(GXFifoObj*) {}

// The callback is not stored, so null is returned as the previous one.
GXDrawDoneCallback GXSetDrawDoneCallback(GXDrawDoneCallback) { return nullptr; }

OSThread* GXSetCurrentGXThread(void) { return nullptr; }

void GXGetGPStatus(GXBool* overhi, GXBool* underlow, GXBool* read_idle, GXBool* cmd_idle, GXBool* brkpt) {
    // Callers may pass null for any result they do not want.
    if (overhi) *overhi = GX_FALSE;
    if (underlow) *underlow = GX_FALSE;
    if (read_idle) *read_idle = GX_TRUE;
    if (cmd_idle) *cmd_idle = GX_TRUE;
    if (brkpt) *brkpt = GX_FALSE;
}

void GXReadXfRasMetric(u32* xf_wait_in, u32* xf_wait_out, u32* ras_busy, u32* clocks) {
    if (xf_wait_in) *xf_wait_in = 0;
    if (xf_wait_out) *xf_wait_out = 0;
    if (ras_busy) *ras_busy = 0;
    if (clocks) *clocks = 0;
}
