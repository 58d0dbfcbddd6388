// Video interface: the per-frame hub of the program.
#pragma once
#include "pc_types.h"

typedef void (*VIRetraceCallback)(u32 retrace_count);

// While this is nonzero, pc_gui_frame still builds its ImGui frame but asks for no drawing and
// skips the GX state restore.
extern s32 g_pc_vi_skip;
extern s32 g_pc_frame_copies;
// Deterministic runs derive the menu clock from this at 60 frames a second: frame 90 reads as 1500
// ms.
extern u32 pc_frame_counter;

void VIWaitForRetrace(void);
void pc_vi_frame_needs_draw(void);
u32 VIGetRetraceCount(void);
VIRetraceCallback VISetPreRetraceCallback(VIRetraceCallback cb);
VIRetraceCallback VISetPostRetraceCallback(VIRetraceCallback cb);
void VIInit(void);
void VIConfigure(const void* mode);
void VISetNextFrameBuffer(void* fb);
void VIFlush(void);
void VISetBlack(BOOL black);
u32 VIGetDTVStatus(void);
void* VIGetCurrentFrameBuffer(void);
void* VIGetNextFrameBuffer(void);
void VIConfigurePan(u16 x, u16 y, u16 width, u16 height);
