// The display-list helpers of the animation layer that the game framework
// uses, until that layer is built. Weak, so its own definitions replace them.
#include "Kervane/kervwrap.h"
#include "graph.h"
#include "m_fbdemo.h"

#include <initializer_list>

#define STANDIN __attribute__((weak))

// A small list inside the display list that sets tile 0's size to the
// rectangle (x, y) - (x + 4 width - 4, y + 4 height - 4) in quarter texels.
STANDIN Gfx* gfx_tex_scroll2(Gfx** list, u32 x, u32 y, s32 width, s32 height) {
    Gfx* g = *list;
    Gfx* small = g + 1;
    const u32 lrs = (x + 4u * static_cast<u32>(width) - 4u) & 0xFFF;
    const u32 lrt = (y + 4u * static_cast<u32>(height) - 4u) & 0xFFF;
    small[0].w0 = 0xF2000000u | ((x & 0xFFF) << 12) | (y & 0xFFF);
    small[0].w1 = (lrs << 12) | lrt;
    small[1].w0 = 0xDF000000u;
    small[1].w1 = 0;
    g->w0 = 0xDE010000u;  // branch over the small list
    g->w1 = reinterpret_cast<uintptr_t>(small + 2);
    *list = small + 2;
    return small;
}

// Starts the frame's lists: a full-screen scissor in each scene list and the
// frame buffer's clear colour.
STANDIN void DisplayList_initialize(Graph* graph, u8 red, u8 green, u8 blue, Game*) {
    for (s32 buffer : {3, 4, 5, 8, 9, 1, 2}) {
        THA_GA* ga = graph_buffer(graph, buffer);
        if (THA_GA_getFreeBytes(ga) < static_cast<s32>(2 * sizeof(Gfx))) continue;
        Gfx* g = THA_GA_getHeadPtr(ga);
        g[0] = {0xE7000000u, 0};
        g[1] = {0xED000000u, (2560u << 12) | 1920u};
        THA_GA_setHeadPtr(ga, g + 2);
    }
    ZW_setClearColor(red, green, blue);
}
