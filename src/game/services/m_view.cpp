// Views: viewport, scissor, projection and look-at written into the graph's
// display lists.
#include "m_view.h"

#include "frame/game_entry.h"
#include "frame/graph.h"
#include "frame/m_common_data.h"
#include "graphics/sys_matrix.h"

#include <cstring>
#include <initializer_list>

// Turns a View into display-list commands. The setters store values and mark what changed; the
// show functions then build viewport and matrix records at the tail of the opaque scene buffer and
// append commands that point to them. showView writes the whole set into several scene buffers,
// whereas showView1 writes into the caller's list and only what is marked or forced. The View
// keeps a copy of each record it builds, since the records themselves belong to the frame's
// buffer.
#define G_VIEWPORT_CMD 0xDC080008u
#define G_PROJ_LOAD_CMD 0xDA380007u
#define G_PROJ_MUL_CMD 0xDA380005u
#define G_PERSPNORM_CMD 0xDB0E0000u
#define G_SCISSOR_CMD 0xED000000u
#define G_PIPESYNC_CMD 0xE7000000u

// The three pairs of scene buffers, in order.
static const s32 view_pairs[3][2] = {{3, 4}, {8, 9}, {1, 2}};

// One command at a buffer's cursor; a full buffer is marked overrun instead,
// so nothing lands on its tail data and the frame is not drawn.
static void view_append(Graph* graph, s32 buffer, u64 w0, u64 w1) {
    THA_GA* ga = graph_buffer(graph, buffer);
    // The tail is put just below the head to mark the overrun; a buffer already marked, or without
    // memory, is left alone.
    if (THA_GA_getFreeBytes(ga) < static_cast<s32>(sizeof(Gfx))) {
        THA* tha = &ga->tha;
        if (tha->start != nullptr && tha->head <= tha->tail) tha->tail = tha->head - 1;
        return;
    }
    Gfx* g = THA_GA_getHeadPtr(ga);
    g->w0 = w0;
    g->w1 = w1;
    THA_GA_setHeadPtr(ga, g + 1);
}

// Has no bounds check: the caller's list must have room for the command.
static Gfx* list_put(Gfx* list, u64 w0, u64 w1) {
    list->w0 = w0;
    list->w1 = w1;
    return list + 1;
}

// A record from the tail of the opaque scene buffer; null when there is no
// room (the buffer is then marked overrun).
static void* frame_alloc(Graph* graph, u64 size) { return THA_alloc16(&graph->polygon_opaque_thaga.tha, size); }

// Sizes are in quarter pixels on a frame of twice the resolution, and the scale is half the
// extent. A full 320 by 240 screen gives 1280 and 960 for both scale and centre, which covers 640
// by 480.
void set_viewport(Vp* vp, const View_rect* screen) {
    const s32 w = screen->r - screen->l;
    const s32 h = screen->bottom - screen->top;
    vp->vscale[0] = static_cast<s16>(w * 4);
    vp->vscale[1] = static_cast<s16>(h * 4);
    vp->vscale[2] = 511;
    vp->vscale[3] = 0;
    vp->vtrans[0] = static_cast<s16>((w + screen->l) * 4);
    vp->vtrans[1] = static_cast<s16>((h + screen->top) * 4);
    vp->vtrans[2] = 511;
    vp->vtrans[3] = 0;
}

// Starts with no rotation and unit scale. A step of zero switches the stretch off in
// do_stretch_view.
void stretchViewInit(View* view) {
    view->stretch_target.rotate = {0.0f, 0.0f, 0.0f};
    view->stretch_target.scale = {1.0f, 1.0f, 1.0f};
    view->stretch_now = view->stretch_target;
    view->stretch_step = 0.0f;
}

void initView(View* view, Graph* graph) {
    view->graph = graph;
    view->screen = {0, 240, 0, 320};
    view->fovy = 20.0f;
    // The near plane is ten times closer when field_type is not zero.
    view->near = common_data.field_type != 0 ? 20.0f : 200.0f;
    view->far = 1600.0f;
    view->scale = 1.0f;
    view->eye = {0.0f, 0.0f, -1.0f};
    view->center = {0.0f, 0.0f, 0.0f};
    view->up = {0.0f, 1.0f, 0.0f};
    // Marks everything as changed, so the first showView1 can build each part the caller asks for.
    view->flags = VIEW_UPDATE_ALL;
    set_viewport(&view->viewport, &view->screen);
    stretchViewInit(view);
}

void setLookAtView(View* view, xyz_t* eye, const xyz_t* center, const xyz_t* up) {
    // An eye straight above or below the centre looks along a vertical up vector, which leaves the
    // look-at without a sideways axis. The small shift avoids that, and it is written to the
    // caller's eye as well.
    if (eye->x == center->x && eye->z == center->z) eye->x += 0.1f;
    view->eye = *eye;
    view->center = *center;
    view->up = *up;
    view->flags |= VIEW_UPDATE_LOOKAT;
}

void setScaleView(View* view, f32 scale) {
    view->scale = scale;
    view->flags |= VIEW_UPDATE_PERSPECTIVE;
}

void setPerspectiveView(View* view, f32 fovy, f32 near, f32 far) {
    view->fovy = fovy;
    view->near = near;
    view->far = far;
    view->flags |= VIEW_UPDATE_PERSPECTIVE;
}

// The rectangle also sets the aspect ratio, so showView1 rebuilds the perspective on this flag
// too.
void setScissorView(View* view, const View_rect* screen) {
    view->screen = *screen;
    view->flags |= VIEW_UPDATE_VIEWPORT;
}

static void scissor_words(s32 left, s32 top, s32 right, s32 bottom, u64* w0, u64* w1) {
    // Only the exact full-screen rectangle is doubled to 640 by 480; other rectangles are used as
    // given.
    if (left == 0 && top == 0 && right == 320 && bottom == 240) {
        right = 640;
        bottom = 480;
    }
    // Edges are 12-bit values in quarter pixels: 640 becomes 2560, and the mask keeps an edge from
    // spilling into its neighbour's bits.
    const u32 l = static_cast<u32>(static_cast<s32>(static_cast<f32>(left) * 4.0f)) & 0xFFF;
    const u32 t = static_cast<u32>(static_cast<s32>(static_cast<f32>(top) * 4.0f)) & 0xFFF;
    const u32 r = static_cast<u32>(static_cast<s32>(static_cast<f32>(right) * 4.0f)) & 0xFFF;
    const u32 b = static_cast<u32>(static_cast<s32>(static_cast<f32>(bottom) * 4.0f)) & 0xFFF;
    *w0 = G_SCISSOR_CMD | (l << 12) | t;
    *w1 = (r << 12) | b;
}

Gfx* setScissorX(Gfx* list, s32 left, s32 top, s32 right, s32 bottom) {
    u64 w0, w1;
    scissor_words(left, top, right, bottom, &w0, &w1);
    return list_put(list, w0, w1);
}

void setScissor(View* view) {
    u64 w0, w1;
    scissor_words(view->screen.l, view->screen.top, view->screen.r, view->screen.bottom, &w0, &w1);
    // The scissor goes into these four buffers only, while the viewport and the projection also go
    // into 1 and 2.
    for (s32 buffer : {3, 4, 8, 9}) view_append(view->graph, buffer, w0, w1);
}

// Moves the current stretch towards its target and applies it to the projection in place. Returns
// 1 when the matrix was changed.
s32 do_stretch_view(View* view, TarnMtx* projection) {
    const f32 step = view->stretch_step;
    if (step == 0.0f) return 0;
    // The stretch works on the matrix stack; a state without one has no
    // stretch to apply.
    if (!pc_matrix_ready()) return 0;
    View_stretch& now = view->stretch_now;
    const View_stretch& target = view->stretch_target;
    if (step != 1.0f) {
        // Each call covers the same share of what is left: with a step of 0.5, a scale going from
        // 1 to 2 passes 1.5 and then 1.75.
        now.rotate.x += (target.rotate.x - now.rotate.x) * step;
        now.rotate.y += (target.rotate.y - now.rotate.y) * step;
        now.rotate.z += (target.rotate.z - now.rotate.z) * step;
        now.scale.x += (target.scale.x - now.scale.x) * step;
        now.scale.y += (target.scale.y - now.scale.y) * step;
        now.scale.z += (target.scale.z - now.scale.z) * step;
    } else {
        now = target;
        // A step of 1 jumps to the target and is used up: this call still applies the stretch, the
        // next one returns early.
        view->stretch_step = 0.0f;
    }
    MtxF mf;
    Matrix_MtxtoMtxF(projection, &mf);
    // Replaces the current matrix of the stack, which serves as the workspace until the result is
    // written back.
    Matrix_put(&mf);
    // Converts radians to 65536 units per turn; the factor is 32768 divided by pi, so a quarter
    // turn is about 16384.
    const s16 ax = static_cast<s16>(static_cast<s32>(10430.378f * now.rotate.x));
    const s16 ay = static_cast<s16>(static_cast<s32>(10430.378f * now.rotate.y));
    const s16 az = static_cast<s16>(static_cast<s32>(10430.378f * now.rotate.z));
    Matrix_RotateX(ax, 1);
    Matrix_RotateY(ay, 1);
    Matrix_RotateZ(az, 1);
    Matrix_scale(now.scale.x, now.scale.y, now.scale.z, 1);
    // Undoes the rotations in reverse order, so the scale acts along the rotated axes and no net
    // rotation remains. With a scale of 1 the whole sequence cancels out.
    Matrix_RotateZ(static_cast<s16>(-az), 1);
    Matrix_RotateY(static_cast<s16>(-ay), 1);
    Matrix_RotateX(static_cast<s16>(-ax), 1);
    _Matrix_to_Mtx(projection);
    return 1;
}

// The viewport record of this frame, built from the screen rectangle.
static Vp* build_viewport(View* view) {
    Vp* vp = static_cast<Vp*>(frame_alloc(view->graph, sizeof(Vp)));
    if (vp == nullptr) return nullptr;
    set_viewport(vp, &view->screen);
    view->viewport = *vp;
    return vp;
}

// A perspective projection; a screen without height keeps the previous one
// rather than dividing by zero.
static TarnMtx* build_perspective(View* view) {
    TarnMtx* m = static_cast<TarnMtx*>(frame_alloc(view->graph, sizeof(TarnMtx)));
    if (m == nullptr) return nullptr;
    view->projection_p = m;
    const s32 height = view->screen.bottom - view->screen.top;
    if (height == 0) {
        *m = view->projection;
        return m;
    }
    const f32 aspect = static_cast<f32>(view->screen.r - view->screen.l) / static_cast<f32>(height);
    // Also writes persp_norm, which the callers send along with this matrix.
    guPerspective(m, &view->persp_norm, view->fovy, aspect, view->near, view->far, view->scale);
    // Copied before showPerspectiveView applies the stretch, so the View keeps the unstretched
    // projection.
    view->projection = *m;
    return m;
}

static TarnMtx* build_ortho(View* view) {
    TarnMtx* m = static_cast<TarnMtx*>(frame_alloc(view->graph, sizeof(TarnMtx)));
    if (m == nullptr) return nullptr;
    view->projection_p = m;
    // Centred on the origin: x runs from minus half to plus half the screen width, and y likewise
    // with the height.
    guOrtho(m, -static_cast<f32>(ScreenWidth) * 0.5f, static_cast<f32>(ScreenWidth / 2),
            -static_cast<f32>(ScreenHeight) * 0.5f, static_cast<f32>(ScreenHeight / 2), view->near, view->far,
            view->scale);
    view->projection = *m;
    return m;
}

static TarnMtx* build_lookat(View* view) {
    TarnMtx* m = static_cast<TarnMtx*>(frame_alloc(view->graph, sizeof(TarnMtx)));
    if (m == nullptr) return nullptr;
    view->viewing_p = m;
    guLookAt(m, view->eye.x, view->eye.y, view->eye.z, view->center.x, view->center.y, view->center.z, view->up.x,
             view->up.y, view->up.z);
    view->viewing = *m;
    return m;
}

// Rebuilds everything whatever view->flags says, and leaves those flags as they are. A record that
// found no room only loses its own commands; the result is 1 either way.
s32 showPerspectiveView(View* view) {
    Graph* graph = view->graph;
    Vp* vp = build_viewport(view);
    setScissor(view);
    if (vp != nullptr) {
        for (const auto& pair : view_pairs) {
            view_append(graph, pair[0], G_VIEWPORT_CMD, reinterpret_cast<uintptr_t>(vp));
            view_append(graph, pair[1], G_VIEWPORT_CMD, reinterpret_cast<uintptr_t>(vp));
        }
    }
    TarnMtx* projection = build_perspective(view);
    if (projection != nullptr) {
        do_stretch_view(view, projection);
        // The projection is loaded here and the look-at multiplied onto it below. Within each
        // buffer that order must hold, as a later load would discard the look-at.
        for (s32 buffer : {3, 4, 8, 9, 1, 2}) {
            view_append(graph, buffer, G_PERSPNORM_CMD, view->persp_norm);
            view_append(graph, buffer, G_PROJ_LOAD_CMD, reinterpret_cast<uintptr_t>(projection));
        }
    }
    TarnMtx* viewing = build_lookat(view);
    if (viewing != nullptr) {
        for (const auto& pair : view_pairs) {
            view_append(graph, pair[0], G_PROJ_MUL_CMD, reinterpret_cast<uintptr_t>(viewing));
            view_append(graph, pair[1], G_PROJ_MUL_CMD, reinterpret_cast<uintptr_t>(viewing));
        }
    }
    return 1;
}

s32 showOrthoView(View* view) {
    Graph* graph = view->graph;
    Vp* vp = build_viewport(view);
    setScissor(view);
    if (vp != nullptr) {
        // Buffer 5 receives the viewport here, but neither the scissor nor the projection.
        for (s32 buffer : {3, 4, 8, 9, 5, 1, 2}) view_append(graph, buffer, G_VIEWPORT_CMD, reinterpret_cast<uintptr_t>(vp));
    }
    TarnMtx* projection = build_ortho(view);
    if (projection != nullptr) {
        for (const auto& pair : view_pairs) {
            view_append(graph, pair[0], G_PROJ_LOAD_CMD, reinterpret_cast<uintptr_t>(projection));
            view_append(graph, pair[1], G_PROJ_LOAD_CMD, reinterpret_cast<uintptr_t>(projection));
        }
    }
    return 1;
}

s32 showView(View* view, s32 flags) {
    // The force bit alone selects the orthographic view; the plain bit counts only if the view has
    // it marked as well.
    if ((flags & VIEW_SHOW_ORTHO_FORCE) || ((flags & VIEW_UPDATE_ORTHO) && (view->flags & VIEW_UPDATE_ORTHO))) {
        return showOrthoView(view);
    }
    return showPerspectiveView(view);
}

s32 showView1(View* view, s32 flags, Gfx** list) {
    Gfx* g = *list;
    // Low bits act only where the view has the same bit marked, while bits four places higher act
    // regardless: 0x20 sets bit 0x2 even on an unchanged view.
    const s32 f = (flags >> 4) | (flags & view->flags);
    if (f & VIEW_UPDATE_VIEWPORT) {
        Vp* vp = build_viewport(view);
        if (vp != nullptr) {
            // The pipe sync goes before the scissor, so primitives already sent finish before the
            // state changes.
            g = list_put(g, G_PIPESYNC_CMD, 0);
            g = setScissorX(g, view->screen.l, view->screen.top, view->screen.r, view->screen.bottom);
            g = list_put(g, G_VIEWPORT_CMD, reinterpret_cast<uintptr_t>(vp));
        }
    }
    // Orthographic wins when both projections are asked for. This path applies no stretch.
    if (f & VIEW_UPDATE_ORTHO) {
        TarnMtx* projection = build_ortho(view);
        if (projection != nullptr) g = list_put(g, G_PROJ_LOAD_CMD, reinterpret_cast<uintptr_t>(projection));
    } else if (f & (VIEW_UPDATE_VIEWPORT | VIEW_UPDATE_PERSPECTIVE)) {
        TarnMtx* projection = build_perspective(view);
        if (projection != nullptr) {
            g = list_put(g, G_PERSPNORM_CMD, view->persp_norm);
            g = list_put(g, G_PROJ_LOAD_CMD, reinterpret_cast<uintptr_t>(projection));
        }
    }
    if (f & VIEW_UPDATE_LOOKAT) {
        TarnMtx* viewing = build_lookat(view);
        if (viewing != nullptr) g = list_put(g, G_PROJ_MUL_CMD, reinterpret_cast<uintptr_t>(viewing));
    }
    // Clears every mark, including those the caller's flags did not select.
    view->flags = 0;
    *list = g;
    return 1;
}
