/*
 * Drawing code picks one of the frame's buffers here, then adds commands at its head or takes
 * blocks from its tail; both ends draw on the same free room.
 */
#include "m_gfx_buf.h"

#include "graph.h"

// The command's opcode sits in bits 24 to 31 of the first word.
const Gfx gfx_empty_list[1] = {{(u64)G_ENDDL << 24, 0}};

THA_GA* gfx_buf_opaque(Graph* graph) { return &graph->polygon_opaque_thaga; }
THA_GA* gfx_buf_translucent(Graph* graph) { return &graph->polygon_translucent_thaga; }
THA_GA* gfx_buf_overlay(Graph* graph) { return &graph->overlay_thaga; }
THA_GA* gfx_buf_font(Graph* graph) { return &graph->font_thaga; }
THA_GA* gfx_buf_shadow(Graph* graph) { return &graph->shadow_thaga; }
THA_GA* gfx_buf_light(Graph* graph) { return &graph->light_thaga; }
THA_GA* gfx_buf_bg(Graph* graph) { return &graph->bg_opaque_thaga; }
THA_GA* gfx_buf_bg_light_fog(Graph* graph) { return &graph->bg_translucent_thaga; }

void gfx_buf_crash(THA_GA* buffer) {
    // An allocation larger than any room leaves the arena crashed and hands
    // out nothing.
    (void)THA_allocAlign(&buffer->tha, ~(u64)0 >> 1, -1);
}

bool gfx_buf_append(THA_GA* buffer, u32 w0, u64 w1) {
    // The signed cast makes a negative free count fail here too, not compare as a huge unsigned
    // number.
    if (buffer->tha.start == nullptr || THA_getFreeBytes(&buffer->tha) < (s32)sizeof(Gfx)) {
        gfx_buf_crash(buffer);
        return false;
    }
    Gfx* head = THA_GA_getHeadPtr(buffer);
    head->w0 = w0;
    head->w1 = w1;
    THA_GA_setHeadPtr(buffer, head + 1);
    return true;
}

Gfx* gfx_buf_tail(THA_GA* buffer, u32 count) {
    // Widening count first keeps a huge one from wrapping to a small request that fits.
    return static_cast<Gfx*>(THA_GA_alloc16(buffer, (u64)count * sizeof(Gfx)));
}
