// One round icon of the full-touch HUD. Full touch builds the list; the touch
// menus and the furniture mode append their own icons to it.
#pragma once
#include "pc_types.h"

struct PCTouchHudIcon {
    s32 kind;       // what the icon does (0 menu ... 20 key, 21 none)
    f32 x, y;       // centre, window fractions
    f32 radius;     // fraction of the shorter window side
    s32 glyph;      // tool glyph, or the picture of a key
    s32 gold;       // a golden tool
    s32 pressed;    // a finger is down on it
    s32 lit;        // drawn with the green face
    s32 param;      // the key's action, a slot's pocket, a tool candidate
    u16 item;       // item shown
    const char* label;  // text of a key without a picture
};
