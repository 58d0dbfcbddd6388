// The display-list helpers of the animation layer that the game framework
// uses, until that layer is built. Weak, so its own definitions replace them.
#include "Kervane/kervwrap.h"
#include "frame/graph.h"
#include "services/m_fbdemo.h"

#include <initializer_list>

#define STANDIN __attribute__((weak))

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
