// The geometry behind the shared drawing procs: where an item icon lands and
// how it is tinted, the eye of a model view, the blinking of marks.
#pragma once
#include "pc_types.h"
#include "services/m_lib_types.h"
#include "villagers/m_mail.h"

struct mSM_icon_geometry {
    bool drawn;      // false below scale 0.05 or with the left edge at 320 or beyond
    bool faded;      // a present or quest box past stage 22
    u32 r, g, b;
    s32 alpha;
    s32 lod;
    f32 left, top;   // screen pixels, y down
    f32 size;        // pixels each way
    f32 tex_step;    // texture step per pixel
};
mSM_icon_geometry mSM_item_icon_geometry(s32 wrap, s32 selectable, s32 stage, f32 x, f32 y, f32 scale);
// Which texture of its table an icon takes.
s32 mSM_item_icon_frame(u16 item, s32 wrap, s32 stage);
// 0..1..0 over 40 frames, brightest at frame 20.
f32 mSM_mark_blink(u32 frame);
// Which of the six letter icons a letter shows.
s32 mSM_mail_icon(const Mail* mail);

struct mSM_view_eye {
    xyz_t eye, target, up;
};
mSM_view_eye mSM_change_view_eye(s16 angle, f32 distance, f32 height_ofs);
