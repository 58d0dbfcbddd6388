// The graphics interface: the dispatch between the inline OpenGL path and an
// installed back-end table, the recorded render state, the texture slots of
// a table back end, the window and OpenGL context, vsync, presenting and the
// device's capabilities.
#include "pc_gfx.h"
#include "pc_gfx_internal.h"
#include "pc_gx_state.h"
#include "pc_main.h"
#include "pc_platform.h"
#include "pc_settings.h"

#include <SDL.h>
#include <glad/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Passes calls on to an installed table when g_gfx_backend is set, and otherwise to the OpenGL
// functions once a context exists. The state setters write g_gfx_state first and then call OpenGL,
// but they do not call a table, so the record is where a table finds that state. The record also
// serves the pixel estimates, which clip triangles to its viewport, scissor box and drawable size.
// pc_gfx_open_window resets the record and the counters before it chooses a path, and
// pc_gfx_close_window releases textures and context before the window.
PCGfxRenderState g_gfx_state;
const PCGfxBackend* g_gfx_backend = nullptr;
s32 g_pc_gfx_api = PC_GFX_API_OPENGL;

// Exists while a start with a renderer other than OpenGL has not proven
// itself (written by the platform's start-up).
static const char kStartGuard[] = "graphics_starting.txt";

static SDL_GLContext s_context = nullptr;
// Used by the OpenGL path alone; a table reports its own name. Closing the window empties it.
static char s_device_name[192];
static s32 s_has_bc7 = 0;
static s32 s_has_s3tc = 0;

// Texture slots of a table back end (handle = index + 1).
static PCGfxTexture* s_slots = nullptr;
// Slots in use and free ones together. Growth through realloc may move the array, so a
// PCGfxTexture pointer must not be kept across pc_gfx_tex_new.
static s32 s_slot_capacity = 0;
// Index of the slot handed out last, where the next search begins; -1 makes the first search begin
// at slot 0.
static s32 s_slot_last = -1;
// Set when an image is refused or its creation fails, and kept until pc_gfx_tex_error reads and
// clears it, so one check can cover a run of uploads.
static s32 s_tex_failed = 0;

static s32 s_table_presents = 0;

// Clears so far, and those of the frame being drawn.
static PCGfxClearCounts s_clears;
// Clears of the frame in progress. count_frame folds them into the most_color and most_depth
// maxima and sets them back to 0.
static u32 s_frame_color = 0, s_frame_depth = 0;
static PCGfxFrameStats s_stats;
// Until set, taken from the environment: PI_COUNT_PIXELS=1 has a run of the
// program count them for its drawn-frame reports.
static s32 s_count_pixels = -1;

// OpenGL calls need a current context; before the window opens (or after it
// closes) the OpenGL path only records.
static inline bool use_gl(void) { return g_gfx_backend == nullptr && s_context != nullptr; }

// A table back end whose drawing stopped after a failure has not proven itself.
static bool table_failed(void) { return g_pc_gfx_api == PC_GFX_API_VULKAN && pc_gfx_vk_failed(); }

// ---------------------------------------------------------------------------
// Renderers, table and record

s32 pc_gfx_api_built(s32 api) {
    // Direct3D 12 has a name in pc_gfx_api_name but gives 0 here, and pc_gfx_open_window refuses
    // it as well.
    return (api == PC_GFX_API_OPENGL || api == PC_GFX_API_VULKAN) ? 1 : 0;
}

const char* pc_gfx_api_name(s32 api) {
    if (api == PC_GFX_API_VULKAN) return "Vulkan";
    if (api == PC_GFX_API_D3D12) return "Direct3D 12";
    return "OpenGL";
}

void pc_gfx_set_backend(const PCGfxBackend* backend) {
    // Changing the table starts the count of presents again, so one back end's frames do not prove
    // another, and drops a texture failure that belonged to the earlier path.
    g_gfx_backend = backend;
    s_table_presents = 0;
    s_tex_failed = 0;
}

void pc_gfx_state_reset(void) {
    PCGfxRenderState& s = g_gfx_state;
    // Touches only the record and makes no OpenGL call. The values set below match the defaults of
    // a new OpenGL context, so the two agree at the start. The drawable size becomes 0 as well,
    // which is why pc_gfx_drawable_size has to run again before pixels are counted.
    std::memset(&s, 0, sizeof(s));
    s.depth_near = 0.0f;
    s.depth_far = 1.0f;
    s.depth_func = PC_GFX_CMP_LESS;
    s.depth_write = 1;
    s.color_write = 1;
    s.alpha_write = 1;
    s.blend_src_color = PC_GFX_BLEND_ONE;
    s.blend_dst_color = PC_GFX_BLEND_ZERO;
    s.blend_src_alpha = PC_GFX_BLEND_ONE;
    s.blend_dst_alpha = PC_GFX_BLEND_ZERO;
    s.line_width = 1.0f;
}

s32 pc_gfx_has_bc7(void) {
    if (g_gfx_backend) return g_gfx_backend->has_bc7 ? 1 : 0;
    return s_has_bc7;
}

s32 pc_gfx_has_s3tc(void) {
    if (g_gfx_backend) return g_gfx_backend->has_s3tc ? 1 : 0;
    return s_has_s3tc;
}

const char* pc_gfx_device_name(void) {
    if (g_gfx_backend) return g_gfx_backend->device_name;
    return s_device_name;
}

// ---------------------------------------------------------------------------
// Window and OpenGL context

static void set_gl_attributes(s32 samples) {
    // SDL keeps these attributes between windows, so they are reset before each attempt, and they
    // must be set before SDL_CreateWindow to have an effect.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 0 ? samples : 0);
}

static bool gl_has_extension(const char* name) {
    // A core profile no longer offers the single extension string, so the names are asked for one
    // by one. The count starts at 0, so a failed query reads as no extensions. The whole name is
    // compared, so a longer name with the same beginning does not match.
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; i++) {
        const GLubyte* ext = glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i));
        if (ext && std::strcmp(reinterpret_cast<const char*>(ext), name) == 0) return true;
    }
    return false;
}

static const char* gl_string(GLenum name) {
    const GLubyte* s = glGetString(name);
    // glGetString may give null, which must not reach a %s in printf.
    return s ? reinterpret_cast<const char*>(s) : "";
}

static void open_gl(const char* title, s32 width, s32 height, u32 flags, s32 msaa) {
    // The sample count is part of the window's pixel format, so each attempt makes a new window
    // and not just a new context.
    s32 samples = msaa;
    for (;;) {
        set_gl_attributes(samples);
        SDL_Window* win = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                           flags | SDL_WINDOW_OPENGL);
        if (win) {
            SDL_GLContext ctx = SDL_GL_CreateContext(win);
            if (ctx) {
                g_pc_window = win;
                s_context = ctx;
                break;
            }
            fprintf(stderr, "SDL_GL_CreateContext failed (MSAA %dx): %s\n", samples, SDL_GetError());
            // The window was made for a format whose context failed, so it goes before the next
            // attempt.
            SDL_DestroyWindow(win);
        } else {
            fprintf(stderr, "SDL_CreateWindow failed (MSAA %dx): %s\n", samples, SDL_GetError());
        }
        if (samples <= 0) pc_fatal("The game window could not be opened: %s", SDL_GetError());
        // Above 4 the count drops straight to 4 and then halves: 16 goes to 4, 2, 1 and 0. Only a
        // failure at 0, without multisampling, is fatal.
        samples = samples > 4 ? 4 : samples / 2;
    }
    if (samples != msaa) printf("[PC] MSAA %dx is not available, using %dx\n", msaa, samples);

    // The function loader and every OpenGL query below need a current context.
    SDL_GL_MakeCurrent(g_pc_window, s_context);
    // A new context has no program in use, whatever the GX layer last saw.
    g_gx.current_program = 0;
    if (!gladLoadGL(reinterpret_cast<GLADloadfunc>(SDL_GL_GetProcAddress)))
        pc_fatal("OpenGL 3.3 could not be loaded (gladLoadGL failed).");

    const char* renderer = gl_string(GL_RENDERER);
    printf("[PC] OpenGL %s (%s, %s)\n", gl_string(GL_VERSION), renderer, gl_string(GL_VENDOR));
    snprintf(s_device_name, sizeof(s_device_name), "%s", renderer);

    // BC7 is the block format that both of these extension names bring, so either one is enough.
    s_has_bc7 = (gl_has_extension("GL_ARB_texture_compression_bptc") ||
                 gl_has_extension("GL_EXT_texture_compression_bptc"))
                    ? 1
                    : 0;
    s_has_s3tc = gl_has_extension("GL_EXT_texture_compression_s3tc") ? 1 : 0;
    pc_log("[PC] Device: %s; compressed textures: BC7 %s, S3TC %s\n", s_device_name, s_has_bc7 ? "yes" : "no",
           s_has_s3tc ? "yes" : "no");

    if (samples > 0) glEnable(GL_MULTISAMPLE);
}

s32 pc_gfx_open_window(s32 api, const char* title, s32 width, s32 height, u32 sdl_flags, s32 samples) {
    // Everything from an earlier window is cleared first. A refusal of another renderer returns 0
    // and leaves the caller free to try again, while a failure of the OpenGL path ends in
    // pc_fatal.
    pc_gfx_state_reset();
    s_clears = PCGfxClearCounts{};
    s_frame_color = s_frame_depth = 0;
    s_stats = PCGfxFrameStats{};
    pc_gfx_set_backend(nullptr);
    g_pc_gfx_api = PC_GFX_API_OPENGL;

    if (api == PC_GFX_API_VULKAN) {
        // The table has to be installed by the time this returns, since the test that follows
        // looks at g_gfx_backend.
        if (!pc_gfx_vk_open(title, width, height, sdl_flags, samples)) return 0;
        g_pc_gfx_api = PC_GFX_API_VULKAN;
    }
    if (!g_gfx_backend) {
        if (api != PC_GFX_API_OPENGL) return 0;
        open_gl(title, width, height, sdl_flags, samples);
    }

    s32 w = 0, h = 0;
    // Runs only now because it needs the window or the table. It also stores the size in the
    // record, and the viewport and scissor box then start as the whole drawable. The scissor test
    // itself stays off.
    pc_gfx_drawable_size(&w, &h);
    pc_gfx_viewport(0, 0, w, h);
    pc_gfx_scissor(0, 0, w, h);
    return 1;
}

void pc_gfx_close_window(void) {
    if (g_gfx_backend) {
        // A clean close proves the back end as much as 300 frames do, unless
        // a failure stopped its drawing.
        if (!table_failed()) remove(kStartGuard);
        const PCGfxBackend* table = g_gfx_backend;
        // The back end's part of each texture goes before shutdown, while the table is still there
        // to free it. Slots that never received an image have no such part and are skipped.
        for (s32 i = 0; i < s_slot_capacity; i++) {
            if (s_slots[i].used && s_slots[i].backend && table->tex_free) table->tex_free(&s_slots[i]);
        }
        if (table->shutdown) table->shutdown();
        pc_gfx_set_backend(nullptr);
    } else if (s_context) {
        pc_gfx_gl_ui_close();
        // The context is released from this thread before it is deleted, and the window it was
        // made for is destroyed later.
        SDL_GL_MakeCurrent(g_pc_window, nullptr);
        SDL_GL_DeleteContext(s_context);
        s_context = nullptr;
        // Every program went with the context.
        g_gx.current_program = 0;
    }
    pc_gfx_ui_forget();
    if (g_pc_window) {
        SDL_DestroyWindow(g_pc_window);
        g_pc_window = nullptr;
    }
    // All handles end here, even those that were never deleted; pc_gfx_tex_obj then gives null for
    // them because the capacity is 0. The clear counts and statistics stay readable until the next
    // window opens.
    std::free(s_slots);
    s_slots = nullptr;
    s_slot_capacity = 0;
    s_slot_last = -1;
    s_device_name[0] = '\0';
    s_has_bc7 = s_has_s3tc = 0;
    s_tex_failed = 0;
    g_pc_gfx_api = PC_GFX_API_OPENGL;
}

void pc_gfx_drawable_size(s32* width, s32* height) {
    // Without a window, or with a table that cannot tell, the size is 0 x 0 and no pixels are
    // counted. Either pointer may be null, and the record is updated all the same, so a call with
    // two nulls refreshes it after a resize.
    s32 w = 0, h = 0;
    if (g_gfx_backend) {
        if (g_gfx_backend->drawable_size) g_gfx_backend->drawable_size(&w, &h);
    } else if (g_pc_window) {
        SDL_GL_GetDrawableSize(g_pc_window, &w, &h);
    }
    g_gfx_state.drawable_w = w;
    g_gfx_state.drawable_h = h;
    if (width) *width = w;
    if (height) *height = h;
}

void pc_gfx_set_vsync(s32 on) {
    if (g_gfx_backend) {
        if (g_gfx_backend->set_vsync) g_gfx_backend->set_vsync(on);
    } else if (s_context) {
        SDL_GL_SetSwapInterval(on ? 1 : 0);
    }
}

// The window rectangle a draw or clear reaches: the drawable, within the
// scissor box while the test is on. x0, y0, x1, y1.
static void reach(f32 r[4]) {
    // The result may be inverted when the scissor box lies outside the drawable: a box from x =
    // 700 on a drawable 640 wide gives r[0] = 700 and r[2] = 640. Callers must test for r[2] >
    // r[0] and r[3] > r[1].
    const PCGfxRenderState& st = g_gfx_state;
    r[0] = 0.0f;
    r[1] = 0.0f;
    r[2] = static_cast<f32>(st.drawable_w);
    r[3] = static_cast<f32>(st.drawable_h);
    if (st.scissor_enabled) {
        r[0] = std::max(r[0], static_cast<f32>(st.scissor_x));
        r[1] = std::max(r[1], static_cast<f32>(st.scissor_y));
        r[2] = std::min(r[2], static_cast<f32>(st.scissor_x + st.scissor_w));
        r[3] = std::min(r[3], static_cast<f32>(st.scissor_y + st.scissor_h));
    }
}

static f64 reach_area(void) {
    f32 r[4];
    reach(r);
    return (r[2] > r[0] && r[3] > r[1]) ? static_cast<f64>(r[2] - r[0]) * static_cast<f64>(r[3] - r[1]) : 0.0;
}

void pc_gfx_count_clear(s32 color, s32 depth) {
    // pc_gfx_clear does no counting of its own; a clear enters the figures through this call.
    // Color and depth each add the whole area: clearing both on 640 x 480 without a scissor box
    // adds 614400 pixels. The area depends on the scissor state in the record at this moment.
    const f64 area = reach_area();
    s_stats.cleared_pixels += area * ((color ? 1 : 0) + (depth ? 1 : 0));
    if (color) {
        s_clears.color++;
        s_frame_color++;
    }
    if (depth) {
        s_clears.depth++;
        s_frame_depth++;
    }
}

void pc_gfx_clear_counts(PCGfxClearCounts* out) {
    if (!out) return;
    *out = s_clears;
    // The frame being drawn counts too, as if it were presented now.
    if (s_frame_color > out->most_color) out->most_color = s_frame_color;
    // Only the copy is raised. The stored maximum changes in count_frame, so asking in the middle
    // of a frame leaves the totals as they were.
    if (s_frame_depth > out->most_depth) out->most_depth = s_frame_depth;
}

void pc_gfx_frame_stats(PCGfxFrameStats* out) {
    // These are sums since the window opened, not the figures of the last frame; a rate comes from
    // the difference between two calls.
    if (out) *out = s_stats;
}

void pc_gfx_count_pixels(s32 on) { s_count_pixels = on ? 1 : 0; }
s32 pc_gfx_counting_pixels(void) {
    // The environment is read once, on the first question, and only if pc_gfx_count_pixels has not
    // already set an answer.
    if (s_count_pixels < 0) {
        const char* v = std::getenv("PI_COUNT_PIXELS");
        s_count_pixels = (v && v[0] == '1') ? 1 : 0;
    }
    return s_count_pixels;
}

namespace {

struct Point {
    f32 x, y;
};

// Keeps the part of polygon `in` (n points) on the inner side of one edge of
// the rectangle: axis 0 x, 1 y; `keep_above` keeps coordinates >= limit.
s32 clip_edge(const Point* in, s32 n, Point* out, s32 axis, f32 limit, bool keep_above) {
    // One step of polygon clipping. An inner point is kept, and an edge that crosses the limit
    // adds the crossing point. An empty polygon passes through as empty. A convex polygon gains at
    // most one point per step, which sets the size `out` must have.
    s32 m = 0;
    for (s32 i = 0; i < n; i++) {
        const Point& a = in[i];
        const Point& b = in[(i + 1) % n];
        const f32 av = axis ? a.y : a.x, bv = axis ? b.y : b.x;
        const bool a_in = keep_above ? av >= limit : av <= limit;
        const bool b_in = keep_above ? bv >= limit : bv <= limit;
        if (a_in) out[m++] = a;
        if (a_in != b_in) {
            // The ends lie on different sides, so bv and av differ and the division is defined.
            // With av = 2, bv = 10 and limit 4, t is 0.25.
            const f32 t = (limit - av) / (bv - av);
            out[m++] = Point{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
        }
    }
    return m;
}

// Window pixels a clip-space triangle covers inside rectangle r and viewport
// vp (x, y, width, height), 0 for a face the cull mode drops (OpenGL's
// counter-clockwise front).
f64 triangle_pixels(const f32* a, const f32* b, const f32* c, const f32 vp[4], const f32 r[4], s32 cull) {
    // Dividing by a w of zero or less would give meaningless window positions, so the triangle is
    // first cut at this small positive w.
    constexpr f32 kNear = 1e-5f;
    const f32* tri[3] = {a, b, c};
    // The part in front of the eye, then to window pixels.
    f32 h[4][4];
    // Cutting a triangle at one plane leaves 0, 3 or 4 points, so h needs no more than four rows.
    s32 n = 0;
    for (s32 i = 0; i < 3; i++) {
        const f32* p = tri[i];
        const f32* q = tri[(i + 1) % 3];
        if (p[3] > kNear) std::memcpy(h[n++], p, sizeof(h[0]));
        if ((p[3] > kNear) != (q[3] > kNear)) {
            // The new point is interpolated in clip space, before the division by w, where the
            // edge is still straight. The two w values lie on either side of kNear, so the divisor
            // is not zero.
            const f32 t = (kNear - p[3]) / (q[3] - p[3]);
            for (s32 k = 0; k < 4; k++) h[n][k] = p[k] + (q[k] - p[k]) * t;
            n++;
        }
    }
    if (n < 3) return 0.0;
    // At most 4 points come in and each of the four cuts below can add one, so 8 is the most and
    // 16 leaves room.
    Point poly[16], tmp[16];
    for (s32 i = 0; i < n; i++) {
        // Normalized coordinates from -1 to 1 become window pixels: 0 in a viewport at x = 0 with
        // width 640 gives 320.
        poly[i].x = vp[0] + (h[i][0] / h[i][3] + 1.0f) * 0.5f * vp[2];
        poly[i].y = vp[1] + (h[i][1] / h[i][3] + 1.0f) * 0.5f * vp[3];
    }
    // The viewport bounds what is drawn as much as the rectangle does.
    const f32 box[4] = {std::max(r[0], vp[0]), std::max(r[1], vp[1]), std::min(r[2], vp[0] + vp[2]),
                        std::min(r[3], vp[1] + vp[3])};
    // The four cuts swap poly and tmp back and forth. Their number is even, so the result ends in
    // poly, which the area sum reads.
    n = clip_edge(poly, n, tmp, 0, box[0], true);
    n = clip_edge(tmp, n, poly, 0, box[2], false);
    n = clip_edge(poly, n, tmp, 1, box[1], true);
    n = clip_edge(tmp, n, poly, 1, box[3], false);
    if (n < 3) return 0.0;
    // Twice the signed area, summed over the edges. The points (0,0), (10,0) and (0,10) give 100,
    // so 50 pixels. The sign is positive for counter-clockwise order, and clipping keeps the
    // order, so the same sum decides the culling.
    f64 twice = 0.0;
    for (s32 i = 0; i < n; i++) {
        const Point& p = poly[i];
        const Point& q = poly[(i + 1) % n];
        twice += static_cast<f64>(p.x) * q.y - static_cast<f64>(q.x) * p.y;
    }
    if (cull == PC_GFX_CULL_ALL || (cull == PC_GFX_CULL_FRONT && twice > 0.0) ||
        (cull == PC_GFX_CULL_BACK && twice < 0.0))
        return 0.0;
    return std::fabs(twice) * 0.5;
}

// Pixels the triangles of a primitive cover; lines and points count none.
f64 primitive_pixels(s32 prim, const f32 (*v)[4], s32 count, s32 cull) {
    // An empty reach gives 0 at once, before any triangle is worked on. Vertices left over at the
    // end that do not complete a triangle or quad are ignored.
    f32 r[4];
    reach(r);
    if (r[2] <= r[0] || r[3] <= r[1]) return 0.0;
    const PCGfxRenderState& st = g_gfx_state;
    const f32 vp[4] = {static_cast<f32>(st.viewport_x), static_cast<f32>(st.viewport_y),
                       static_cast<f32>(st.viewport_w), static_cast<f32>(st.viewport_h)};
    const auto tri = [&](const f32* a, const f32* b, const f32* c) { return triangle_pixels(a, b, c, vp, r, cull); };
    f64 sum = 0.0;
    switch (prim) {
    case PC_GFX_PRIM_TRIANGLES:
        for (s32 i = 0; i + 2 < count; i += 3) sum += tri(v[i], v[i + 1], v[i + 2]);
        break;
    case PC_GFX_PRIM_TRIANGLE_STRIP:
        // Every other triangle of a strip is wound the other way round.
        for (s32 i = 0; i + 2 < count; i++)
            sum += (i & 1) ? tri(v[i + 1], v[i], v[i + 2]) : tri(v[i], v[i + 1], v[i + 2]);
        break;
    case PC_GFX_PRIM_TRIANGLE_FAN:
        for (s32 i = 1; i + 1 < count; i++) sum += tri(v[0], v[i], v[i + 1]);
        break;
    case PC_GFX_PRIM_QUADS:
        for (s32 i = 0; i + 3 < count; i += 4)
            sum += tri(v[i], v[i + 1], v[i + 2]) + tri(v[i], v[i + 2], v[i + 3]);
        break;
    default:
        break;
    }
    return sum;
}

}  // namespace

void pc_gfx_count_gx_draw(s32 prim, const f32 (*clip)[4], s32 count, s32 changed) {
    // Draws and state changes are counted even when pixels are not. A null `clip` is allowed and
    // leaves out only the pixel estimate, which uses the viewport, scissor box and cull mode
    // recorded at this moment, so the call belongs with its draw. Overlapping triangles count each
    // time and the depth test is not considered.
    s_stats.draws++;
    if (changed) s_stats.state_changes++;
    if (clip && count > 0 && pc_gfx_counting_pixels())
        s_stats.shaded_pixels += primitive_pixels(prim, clip, count, g_gfx_state.cull_mode);
}

// Ends the frame's clear counts.
static void count_frame(void) {
    s_stats.frames++;
    s_clears.frames++;
    if (s_frame_color > s_clears.most_color) s_clears.most_color = s_frame_color;
    if (s_frame_depth > s_clears.most_depth) s_clears.most_depth = s_frame_depth;
    s_frame_color = s_frame_depth = 0;
}

void pc_gfx_present(void) {
    if (g_gfx_backend) {
        if (g_gfx_backend->present) g_gfx_backend->present();
        // Counted up to the proof and no further, so the file goes once.
        if (s_table_presents < PC_GFX_GUARD_PRESENTS && ++s_table_presents == PC_GFX_GUARD_PRESENTS &&
            !table_failed())
            remove(kStartGuard);
    } else if (g_pc_window && s_context) {
        SDL_GL_SwapWindow(g_pc_window);
    }
    // After the back end's present: a clear it makes there is this frame's.
    count_frame();
}

void pc_gfx_handle_event(const SDL_Event* event) {
    // Chosen by the renderer's code and not by the table, so OpenGL ignores these events.
    if (g_pc_gfx_api == PC_GFX_API_VULKAN && event) pc_gfx_vk_event(event);
}

void pc_gfx_gx_init(void) {
    if (use_gl()) pc_gfx_gl_gx_init();
}

void pc_gfx_gx_shutdown(void) {
    // Needs the context, so it must come before pc_gfx_close_window; afterwards it does nothing.
    if (use_gl()) pc_gfx_gl_gx_shutdown();
}

// ---------------------------------------------------------------------------
// Textures

PCGfxTexture* pc_gfx_tex_obj(s32 handle) {
    // Handles count from 1 so that 0 can mean no texture: handle 1 is slot 0. A handle whose slot
    // was freed gives null until the slot is used again, after which the old number names the new
    // texture.
    if (handle <= 0 || handle > s_slot_capacity) return nullptr;
    PCGfxTexture* t = &s_slots[handle - 1];
    return t->used ? t : nullptr;
}

static s32 table_tex_new(void) {
    s32 index = -1;
    for (s32 n = 0; n < s_slot_capacity; n++) {
        // The search starts after the slot used last and wraps round, so a handle just deleted is
        // not reused while other slots are free. With 1024 slots and the last at 1023, it begins
        // again at 0. With no slots the loop does not run, so there is no division by zero.
        s32 i = (s_slot_last + 1 + n) % s_slot_capacity;
        if (!s_slots[i].used) {
            index = i;
            break;
        }
    }
    if (index < 0) {
        s32 capacity = s_slot_capacity ? s_slot_capacity * 2 : 1024;
        void* grown = std::realloc(s_slots, sizeof(PCGfxTexture) * static_cast<size_t>(capacity));
        // realloc leaves the old block intact on failure, so the existing textures stay valid and
        // the caller gets the handle 0.
        if (!grown) return 0;
        s_slots = static_cast<PCGfxTexture*>(grown);
        // realloc does not clear the added part, and `used` must read 0 there before the slots can
        // be searched.
        std::memset(s_slots + s_slot_capacity, 0,
                    sizeof(PCGfxTexture) * static_cast<size_t>(capacity - s_slot_capacity));
        index = s_slot_capacity;
        s_slot_capacity = capacity;
    }
    PCGfxTexture* t = &s_slots[index];
    std::memset(t, 0, sizeof(*t));
    t->used = 1;
    t->wrap_s = t->wrap_t = PC_GFX_WRAP_REPEAT;
    t->min_filter = t->mag_filter = PC_GFX_FILTER_LINEAR;
    t->version = 1;
    s_slot_last = index;
    return index + 1;
}

s32 pc_gfx_tex_new(void) {
    if (g_gfx_backend) return table_tex_new();
    if (!s_context) return 0;
    return static_cast<s32>(pc_gfx_gl_tex_new());
}

void pc_gfx_tex_delete(s32 handle) {
    if (handle == 0) return;
    // Every unit forgets the handle first, so that a later texture given the same number does not
    // appear bound where nobody bound it.
    for (s32 u = 0; u < PC_GFX_TEXTURE_UNITS; u++) {
        if (g_gfx_state.bound_texture[u] == handle) g_gfx_state.bound_texture[u] = 0;
    }
    if (g_gfx_backend) {
        PCGfxTexture* t = pc_gfx_tex_obj(handle);
        if (!t) return;
        if (t->backend && g_gfx_backend->tex_free) g_gfx_backend->tex_free(t);
        t->used = 0;
        t->backend = nullptr;
    } else if (s_context) {
        pc_gfx_gl_tex_delete(static_cast<u32>(handle));
    }
}

void pc_gfx_active_unit(s32 unit) {
    // The mask keeps the index into bound_texture between 0 and 7; unit 9 becomes unit 1.
    g_gfx_state.active_unit = unit & 7;
    if (use_gl()) pc_gfx_gl_active_unit(unit & 7);
}

void pc_gfx_bind(s32 handle) {
    // The record keeps the handle as given. A negative one binds 0 in OpenGL and finds no slot in
    // pc_gfx_tex_obj.
    g_gfx_state.bound_texture[g_gfx_state.active_unit] = handle;
    if (use_gl()) pc_gfx_gl_bind(handle > 0 ? static_cast<u32>(handle) : 0u);
}

static PCGfxTexture* bound_slot(void) { return pc_gfx_tex_obj(g_gfx_state.bound_texture[g_gfx_state.active_unit]); }

// Bytes of level-0 data a texture format needs for width x height texels;
// 0 for a format this interface does not know (left to the back end).
static u64 image_bytes(s32 width, s32 height, s32 format) {
    // The sizes are widened before multiplying, since 65536 x 65536 texels would overflow 32 bits.
    // Block formats round up to whole 4 x 4 blocks: 5 x 5 texels take 2 x 2 blocks, so 32 bytes in
    // BC1 and 64 in BC3 or BC7. Negative sizes must be refused beforehand, as image_fits does,
    // because the cast would make them huge.
    const u64 w = static_cast<u64>(width), h = static_cast<u64>(height);
    switch (format) {
    case PC_GFX_TEXFMT_RGBA8: return w * h * 4u;
    case PC_GFX_TEXFMT_RGB565: return w * h * 2u;
    case PC_GFX_TEXFMT_BC1: return ((w + 3) / 4) * ((h + 3) / 4) * 8u;
    case PC_GFX_TEXFMT_BC3:
    case PC_GFX_TEXFMT_BC7: return ((w + 3) / 4) * ((h + 3) / 4) * 16u;
    default: return 0;
    }
}

// Image data comes from the disc and from texture packs: data shorter than
// its size says, or a negative size, would be read past its end. Such an
// image is not handed to the back end and counts as a failed creation.
static bool image_fits(s32 width, s32 height, s32 format, const void* data, u64 size) {
    if (width < 0 || height < 0) return false;
    // Null data passes with any size, as there is nothing to read. An unknown format needs 0 bytes
    // here and so passes too.
    return data == nullptr || size >= image_bytes(width, height, format);
}

void pc_gfx_tex_image(s32 width, s32 height, s32 format, const void* data, u64 size) {
    if (!image_fits(width, height, format, data, size)) {
        // A refusal counts as a failure only if there was a texture or context to receive the
        // image; otherwise the call is ignored, as it is for a good image.
        if (g_gfx_backend ? bound_slot() != nullptr : s_context != nullptr) s_tex_failed = 1;
        return;
    }
    if (g_gfx_backend) {
        PCGfxTexture* t = bound_slot();
        if (!t) return;
        if (!g_gfx_backend->tex_image || !g_gfx_backend->tex_image(t, width, height, format, data, size))
            s_tex_failed = 1;
        // The version moves on even if the back end failed to take the image.
        t->version++;
    } else if (s_context) {
        pc_gfx_gl_tex_image(width, height, format, data, size);
    }
}

void pc_gfx_tex_generate_mipmap(void) {
    if (g_gfx_backend) {
        PCGfxTexture* t = bound_slot();
        // A slot without back-end data has no level 0 to reduce.
        if (!t || !t->backend) return;
        if (g_gfx_backend->tex_mipmap) g_gfx_backend->tex_mipmap(t);
        t->version++;
    } else if (s_context) {
        pc_gfx_gl_tex_generate_mipmap();
    }
}

static s32 table_wrap(s32 code) {
    if (code == PC_GFX_WRAP_MIRROR) return PC_GFX_WRAP_MIRROR;
    // Any other nonzero code repeats, and 0 clamps.
    return code ? PC_GFX_WRAP_REPEAT : PC_GFX_WRAP_CLAMP;
}

void pc_gfx_tex_wrap(s32 s, s32 t) {
    if (g_gfx_backend) {
        PCGfxTexture* tex = bound_slot();
        if (!tex) return;
        tex->wrap_s = table_wrap(s);
        tex->wrap_t = table_wrap(t);
        tex->version++;
    } else if (s_context) {
        pc_gfx_gl_tex_wrap(s, t);
    }
}

void pc_gfx_tex_filter(s32 min, s32 mag) {
    if (g_gfx_backend) {
        PCGfxTexture* tex = bound_slot();
        if (!tex) return;
        tex->min_filter = min;
        // Enlarging has just two filters, so any nonzero code becomes 1, while the code for
        // reducing is kept as given.
        tex->mag_filter = mag ? 1 : 0;
        tex->version++;
    } else if (s_context) {
        pc_gfx_gl_tex_filter(min, mag);
    }
}

void pc_gfx_tex_upload(s32 handle, s32 width, s32 height, s32 format, const void* data, u64 size, s32 filter) {
    if (!image_fits(width, height, format, data, size)) {
        if (g_gfx_backend ? pc_gfx_tex_obj(handle) != nullptr : (s_context != nullptr && handle != 0))
            s_tex_failed = 1;
        return;
    }
    if (g_gfx_backend) {
        PCGfxTexture* t = pc_gfx_tex_obj(handle);
        if (!t) return;
        // Works on the handle directly and leaves the recorded bindings alone. Filter and clamping
        // are set before tex_image, so the back end already finds them in the slot when it takes
        // the image.
        t->min_filter = filter;
        t->mag_filter = filter ? 1 : 0;
        t->wrap_s = t->wrap_t = PC_GFX_WRAP_CLAMP;
        if (!g_gfx_backend->tex_image || !g_gfx_backend->tex_image(t, width, height, format, data, size))
            s_tex_failed = 1;
        t->version++;
    } else if (s_context && handle != 0) {
        pc_gfx_gl_tex_upload(static_cast<u32>(handle), width, height, format, data, size, filter);
    }
}

void pc_gfx_tex_update(s32 handle, s32 x, s32 y, s32 width, s32 height, s32 row_length, const void* rgba) {
    if (g_gfx_backend) {
        PCGfxTexture* t = pc_gfx_tex_obj(handle);
        if (!t || !t->backend || !g_gfx_backend->tex_subimage) return;
        // A rectangle outside the image would be written past the back
        // end's copy of it (OpenGL refuses such a rectangle itself).
        if (x < 0 || y < 0 || width <= 0 || height <= 0 || row_length < 0) return;
        // The sums are made in 64 bits so that a large x plus a large width cannot wrap round and
        // pass. On a 64 wide image, x = 60 with width 4 fits and width 5 does not.
        if (static_cast<u64>(x) + static_cast<u64>(width) > t->width ||
            static_cast<u64>(y) + static_cast<u64>(height) > t->height)
            return;
        g_gfx_backend->tex_subimage(t, x, y, width, height, row_length, rgba);
    } else if (s_context && handle != 0) {
        pc_gfx_gl_tex_update(static_cast<u32>(handle), x, y, width, height, row_length, rgba);
    }
}

s32 pc_gfx_tex_error(void) {
    s32 failed = s_tex_failed;
    // Reading clears the flag, so a second call in a row reports only what failed in between.
    s_tex_failed = 0;
    // OpenGL's error state is drained whatever was found above.
    if (!g_gfx_backend && s_context && pc_gfx_gl_tex_error()) failed = 1;
    return failed;
}

// ---------------------------------------------------------------------------
// Render state

void pc_gfx_viewport(s32 x, s32 y, s32 width, s32 height) {
    // Recorded even with no window open, as are the other recorded settings below; without a
    // context they do not reach OpenGL.
    g_gfx_state.viewport_x = x;
    g_gfx_state.viewport_y = y;
    g_gfx_state.viewport_w = width;
    g_gfx_state.viewport_h = height;
    if (use_gl()) pc_gfx_gl_viewport(x, y, width, height);
}

void pc_gfx_depth_range(f32 near_value, f32 far_value) {
    g_gfx_state.depth_near = near_value;
    g_gfx_state.depth_far = far_value;
    if (use_gl()) pc_gfx_gl_depth_range(near_value, far_value);
}

void pc_gfx_scissor_test(s32 on) {
    g_gfx_state.scissor_enabled = on ? 1 : 0;
    if (use_gl()) pc_gfx_gl_scissor_test(on);
}

void pc_gfx_scissor(s32 x, s32 y, s32 width, s32 height) {
    g_gfx_state.scissor_x = x;
    g_gfx_state.scissor_y = y;
    g_gfx_state.scissor_w = width;
    g_gfx_state.scissor_h = height;
    if (use_gl()) pc_gfx_gl_scissor(x, y, width, height);
}

void pc_gfx_depth_test(s32 on) {
    g_gfx_state.depth_test = on ? 1 : 0;
    if (use_gl()) pc_gfx_gl_depth_test(on);
}

void pc_gfx_depth_func(s32 compare) {
    // The mask keeps the compare code within 0 to 7, in the record and in OpenGL alike.
    g_gfx_state.depth_func = compare & 7;
    if (use_gl()) pc_gfx_gl_depth_func(compare & 7);
}

void pc_gfx_depth_write(s32 on) {
    g_gfx_state.depth_write = on ? 1 : 0;
    if (use_gl()) pc_gfx_gl_depth_write(on);
}

void pc_gfx_color_write(s32 color, s32 alpha) {
    g_gfx_state.color_write = color ? 1 : 0;
    g_gfx_state.alpha_write = alpha ? 1 : 0;
    if (use_gl()) pc_gfx_gl_color_write(color, alpha);
}

void pc_gfx_cull(s32 cull) {
    g_gfx_state.cull_mode = cull & 3;
    if (use_gl()) pc_gfx_gl_cull(cull & 3);
}

void pc_gfx_blend(s32 on) {
    g_gfx_state.blend_enabled = on ? 1 : 0;
    if (use_gl()) pc_gfx_gl_blend(on);
}

void pc_gfx_blend_func(s32 src, s32 dst) { pc_gfx_blend_func_separate(src, dst, src, dst); }

void pc_gfx_blend_func_separate(s32 src_color, s32 dst_color, s32 src_alpha, s32 dst_alpha) {
    g_gfx_state.blend_src_color = src_color;
    g_gfx_state.blend_dst_color = dst_color;
    g_gfx_state.blend_src_alpha = src_alpha;
    g_gfx_state.blend_dst_alpha = dst_alpha;
    if (use_gl()) pc_gfx_gl_blend_func_separate(src_color, dst_color, src_alpha, dst_alpha);
}

void pc_gfx_blend_subtract(s32 on) {
    g_gfx_state.blend_subtract = on ? 1 : 0;
    if (use_gl()) pc_gfx_gl_blend_subtract(on);
}

void pc_gfx_line_width(f32 width) {
    g_gfx_state.line_width = width;
    if (use_gl()) pc_gfx_gl_line_width(width);
}

void pc_gfx_point_size(f32 size) {
    // Not recorded, so a table back end learns nothing of the point size.
    if (use_gl()) pc_gfx_gl_point_size(size);
}

void pc_gfx_flush(void) {
    if (use_gl()) pc_gfx_gl_flush();
}

// ---------------------------------------------------------------------------
// Drawing

void pc_gfx_clear(s32 color, s32 depth, const f32 rgba[4], f32 depth_value) {
    static const f32 kBlack[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // A null color means transparent black for either path, so neither has to handle null.
    if (!rgba) rgba = kBlack;
    if (g_gfx_backend) {
        if (g_gfx_backend->clear) g_gfx_backend->clear(color, depth, rgba, depth_value);
    } else if (s_context) {
        pc_gfx_gl_clear(color, depth, rgba, depth_value);
    }
}

s32 pc_gfx_gx_prepare(const PCGXConfig* cfg) {
    // Returns 1 when shaders can be prepared ahead and 0 when the setting is off or the path
    // cannot do so. On the OpenGL path a null cfg therefore only asks the question; a table
    // receives the null as it is.
    if (!g_pc_settings.specialized_shaders) return 0;
    if (g_gfx_backend) {
        if (!g_gfx_backend->prepare_gx) return 0;
        g_gfx_backend->prepare_gx(cfg);
        return 1;
    }
    if (!s_context) return 0;
    if (cfg) pc_gx_tev_prepare(cfg);
    return 1;
}

void pc_gfx_gx_await(void) {
    if (g_pc_settings.specialized_shaders && g_gfx_backend && g_gfx_backend->await_gx) g_gfx_backend->await_gx();
}

void pc_gfx_draw_gx(s32 prim, const PCGXVertex* vertices, s32 count, u32 change_mask) {
    if (g_gfx_backend) {
        if (g_gfx_backend->draw_gx) g_gfx_backend->draw_gx(prim, vertices, count, change_mask);
    } else if (s_context) {
        pc_gfx_gl_draw_gx(prim, vertices, count, change_mask);
    }
}

void pc_gfx_draw_ui(s32 texture, const PCGfxUIVertex* vertices, s32 vertex_count, const u16* indices,
                    s32 index_count, f32 space_width, f32 space_height) {
    // Without indices the vertices are taken in order, which lets an index count of any value pass
    // in that case.
    if (!vertices || vertex_count <= 0) return;
    if (indices) {
        if (index_count <= 0) return;
        // An index at or past the vertex count would have the GPU read past
        // the vertices handed over; such a draw is dropped whole.
        for (s32 i = 0; i < index_count; i++) {
            if (indices[i] >= vertex_count) return;
        }
    }
    // A UI draw sets its own program, blending and texture.
    s_stats.draws++;
    // These totals grow before the path is chosen, so a back end must not count the same UI draw
    // again through pc_gfx_count_gx_draw.
    s_stats.state_changes++;
    if (pc_gfx_counting_pixels()) {
        // The UI space spans the whole drawable, y down.
        f32 r[4];
        reach(r);
        const f32 vp[4] = {0.0f, 0.0f, static_cast<f32>(g_gfx_state.drawable_w),
                           static_cast<f32>(g_gfx_state.drawable_h)};
        const s32 n = indices ? index_count : vertex_count;
        // Mirrors the draw as a plain list of triangles, three entries at a time.
        for (s32 i = 0; i + 2 < n; i += 3) {
            f32 c[3][4];
            for (s32 k = 0; k < 3; k++) {
                const PCGfxUIVertex& u = vertices[indices ? indices[i + k] : i + k];
                // UI positions become clip coordinates with w = 1, and y is turned over. In a 640
                // x 480 space, (320, 0) becomes (0, 1), the middle of the top edge. Turning y over
                // reverses the winding, which does not matter because nothing is culled.
                c[k][0] = u.position[0] / space_width * 2.0f - 1.0f;
                c[k][1] = 1.0f - u.position[1] / space_height * 2.0f;
                c[k][2] = 0.0f;
                c[k][3] = 1.0f;
            }
            s_stats.shaded_pixels += triangle_pixels(c[0], c[1], c[2], vp, r, PC_GFX_CULL_NONE);
        }
    }
    if (g_gfx_backend) {
        if (g_gfx_backend->draw_ui)
            g_gfx_backend->draw_ui(texture, vertices, vertex_count, indices, index_count, space_width, space_height);
    } else if (s_context) {
        pc_gfx_gl_draw_ui(texture, vertices, vertex_count, indices, index_count, space_width, space_height);
    }
}

void pc_gfx_read_pixels(s32 x, s32 y, s32 width, s32 height, s32 rgba, u8* out) {
    // When neither a table nor a context can read, `out` keeps its old contents, so callers should
    // not take it as filled.
    if (!out || width <= 0 || height <= 0) return;
    if (g_gfx_backend) {
        if (g_gfx_backend->read_pixels) g_gfx_backend->read_pixels(x, y, width, height, rgba, out);
    } else if (s_context) {
        pc_gfx_gl_read_pixels(x, y, width, height, rgba, out);
    }
}

// ---------------------------------------------------------------------------
// Shared helpers of the back ends

const u16* pc_gfx_quad_indices(void) {
    static u16 s_indices[PC_GFX_QUAD_INDEX_COUNT];
    // Element 1 of quad 0 is 1 once filled.
    if (s_indices[1] == 0) {
        // Quad 1 gets 4, 5, 6, 4, 6, 7. The indices are 16 bits wide, so PC_GFX_MAX_QUADS may not
        // exceed 16384, whose last corner is 65535. The table is filled on the first call and
        // shared by later ones.
        for (u32 q = 0; q < PC_GFX_MAX_QUADS; q++) {
            u16* p = &s_indices[q * 6];
            const u16 base = static_cast<u16>(q * 4);
            p[0] = base;
            p[1] = static_cast<u16>(base + 1);
            p[2] = static_cast<u16>(base + 2);
            p[3] = base;
            p[4] = static_cast<u16>(base + 2);
            p[5] = static_cast<u16>(base + 3);
        }
    }
    return s_indices;
}

void pc_gfx_rgb565_to_rgba(const u16* src, u8* dst, u32 pixel_count) {
    for (u32 i = 0; i < pixel_count; i++) {
        const u16 v = src[i];
        const u32 r = v & 0x1F;
        const u32 g = (v >> 5) & 0x3F;
        const u32 b = (v >> 11) & 0x1F;
        // Repeating the top bits in the low ones spreads the values over the full range: 31
        // becomes 248 | 7 = 255, where a plain shift would stop at 248. For six bits, 63 becomes
        // 252 | 3 = 255.
        dst[i * 4 + 0] = static_cast<u8>((r << 3) | (r >> 2));
        dst[i * 4 + 1] = static_cast<u8>((g << 2) | (g >> 4));
        dst[i * 4 + 2] = static_cast<u8>((b << 3) | (b >> 2));
        dst[i * 4 + 3] = 255;
    }
}
