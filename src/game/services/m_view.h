// Views: a scene's camera as the display lists see it. The set operations
// only mark what changed; a show operation builds the viewport and the
// matrices in the frame's memory (the tail of the opaque scene buffer) and
// writes the commands that load them into the graph's lists.
#pragma once
#include "services/m_lib_types.h"
#include "pc_types.h"
#include "sdk/mtx.h"

struct Graph;
struct Gfx;

// The viewport record of the list format (x and y in quarter pixels).
struct Vp {
    s16 vscale[4];
    s16 vtrans[4];
};
static_assert(sizeof(Vp) == 16, "Vp is 16 bytes");

// Screen rectangle in the game's 320x240 coordinates.
struct View_rect {
    s32 top, bottom, l, r;
};

struct View_stretch {
    xyz_t rotate;  // radians
    xyz_t scale;
};

#define VIEW_UPDATE_LOOKAT 0x01
#define VIEW_UPDATE_VIEWPORT 0x02
#define VIEW_UPDATE_PERSPECTIVE 0x04
#define VIEW_UPDATE_ORTHO 0x08
#define VIEW_UPDATE_ALL 0x07
// showView: draw orthographic regardless of the view's flags.
#define VIEW_SHOW_ORTHO_FORCE 0x80

struct View {
    Graph* graph;
    View_rect screen;
    f32 fovy;
    f32 near;
    f32 far;
    f32 scale;
    xyz_t eye;
    xyz_t center;
    xyz_t up;
    Vp viewport;
    TarnMtx projection;
    TarnMtx viewing;
    TarnMtx* projection_p;
    TarnMtx* viewing_p;
    View_stretch stretch_target;
    f32 stretch_step;
    View_stretch stretch_now;
    u16 persp_norm;
    s32 flags;
};

void initView(View* view, Graph* graph);
void set_viewport(Vp* vp, const View_rect* screen);
void setLookAtView(View* view, xyz_t* eye, const xyz_t* center, const xyz_t* up);
void setScaleView(View* view, f32 scale);
void setPerspectiveView(View* view, f32 fovy, f32 near, f32 far);
void setScissorView(View* view, const View_rect* screen);
Gfx* setScissorX(Gfx* list, s32 left, s32 top, s32 right, s32 bottom);
void setScissor(View* view);
void stretchViewInit(View* view);
s32 do_stretch_view(View* view, TarnMtx* projection);
s32 showView(View* view, s32 flags);
s32 showPerspectiveView(View* view);
s32 showOrthoView(View* view);
s32 showView1(View* view, s32 flags, Gfx** list);
