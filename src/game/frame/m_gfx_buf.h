// Writing records into the frame's display-list buffers with their room
// checked: a write that does not fit writes nothing and marks the buffer
// crashed, so the frame is dropped instead of drawing from overrun memory.
#pragma once
#include "pc_types.h"
#include "THA_GA.h"
#include "libvinery/dlemu/dlemu.h"

struct Graph;

// The buffers by the name the drawing code uses.
THA_GA* gfx_buf_opaque(Graph* graph);       // 3
THA_GA* gfx_buf_translucent(Graph* graph);  // 4
THA_GA* gfx_buf_overlay(Graph* graph);      // 5
THA_GA* gfx_buf_font(Graph* graph);         // 7
THA_GA* gfx_buf_shadow(Graph* graph);       // 8
THA_GA* gfx_buf_light(Graph* graph);        // 9
THA_GA* gfx_buf_bg(Graph* graph);           // 1
THA_GA* gfx_buf_bg_light_fog(Graph* graph); // 2

// Appends one record at the head; false (nothing written) when it does not fit.
bool gfx_buf_append(THA_GA* buffer, u32 w0, u64 w1);
// count records from the tail; null when they do not fit.
Gfx* gfx_buf_tail(THA_GA* buffer, u32 count);
// Marks the buffer crashed.
void gfx_buf_crash(THA_GA* buffer);
// A list that only ends, for a segment whose own list could not be built.
extern const Gfx gfx_empty_list[1];

inline u64 gfx_addr(const void* p) { return (u64)(uintptr_t)p; }
