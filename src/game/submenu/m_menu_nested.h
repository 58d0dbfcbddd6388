// A list opened at the head of one of the frame's buffers: the buffer's own
// commands branch over it, and the menu calls it from elsewhere. The drawing
// helpers that write into the opaque and the translucent buffer (the
// skeleton drawer, lights, highlights, combiners, a furniture's own draw)
// write into it meanwhile. Used by the menus that draw models in a view of
// their own (the catalog's previews, the inventory's figure).
#pragma once
#include "frame/THA_GA.h"
#include "frame/graph.h"
#include "frame/m_gfx_buf.h"

struct mSM_nested_list {
    THA_GA* buffer = nullptr;
    Gfx* reserved = nullptr;
    Gfx* start = nullptr;
};

// Opens the list at the buffer's head; a buffer without room for its branch
// and end is marked crashed and nothing is opened.
inline bool mSM_nested_open(THA_GA* buffer, mSM_nested_list* n) {
    if (buffer->tha.start == nullptr || THA_GA_getFreeBytes(buffer) < static_cast<s32>(2 * sizeof(Gfx))) {
        gfx_buf_crash(buffer);
        return false;
    }
    n->buffer = buffer;
    n->reserved = THA_GA_getHeadPtr(buffer);
    n->start = gfxopen(n->reserved);
    THA_GA_setHeadPtr(buffer, n->start);
    return true;
}

// Ends the list and lets the buffer's own commands go on after it.
inline void mSM_nested_close(mSM_nested_list* n) {
    gfx_buf_append(n->buffer, 0xDF000000u, 0);
    THA_GA_setHeadPtr(n->buffer, gfxclose(n->reserved, THA_GA_getHeadPtr(n->buffer)));
}
