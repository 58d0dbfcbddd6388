// Minimal graphics layer: an OpenGL 3.3 core window through SDL, the frame
// clear and presentation. It draws nothing of the game yet; the full GX layer
// with its back ends takes its place.
#include "pc_gfx.h"
#include "pc_main.h"
#include "pc_platform.h"
#include "sdk/vi.h"

#include <SDL.h>
#include <glad/gl.h>

#include <cstdio>

static SDL_GLContext s_context = nullptr;
static s32 s_drawable_w = 0;
static s32 s_drawable_h = 0;

s32 pc_gfx_api_built(s32 api) {
    // Only the OpenGL back end exists so far; asking for another one makes
    // the platform fall back to OpenGL with a message.
    return api == 0 ? 1 : 0;
}

const char* pc_gfx_api_name(s32 api) {
    if (api == 1) return "Vulkan";
    if (api == 2) return "Direct3D 12";
    return "OpenGL";
}

static void set_gl_attributes(s32 samples) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 0 ? samples : 0);
}

// Opens the window and its context with the given sample count; on failure
// nothing is left open.
static bool try_open(const char* title, s32 width, s32 height, u32 flags, s32 samples) {
    set_gl_attributes(samples);
    SDL_Window* win = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                       flags | SDL_WINDOW_OPENGL);
    if (!win) return false;
    SDL_GLContext ctx = SDL_GL_CreateContext(win);
    if (!ctx) {
        SDL_DestroyWindow(win);
        return false;
    }
    g_pc_window = win;
    s_context = ctx;
    return true;
}

s32 pc_gfx_open_window(s32 api, const char* title, s32 width, s32 height, u32 sdl_flags, s32 samples) {
    if (!pc_gfx_api_built(api) || api != 0) return 0;
    if (g_pc_window) return 1;
    if (samples < 0) samples = 0;

    // Ask for the configured sample count first and halve it until a window
    // opens; a window without multisampling is the last try.
    s32 used = samples;
    bool opened = false;
    for (;;) {
        if (try_open(title, width, height, sdl_flags, used)) {
            opened = true;
            break;
        }
        if (used == 0) break;
        used /= 2;
        if (used < 2) used = 0;
    }
    if (!opened) pc_fatal("The game window could not be opened: %s", SDL_GetError());
    if (used != samples) printf("[PC] MSAA %dx is not available, using %dx\n", samples, used);

    SDL_GL_MakeCurrent(g_pc_window, s_context);
    if (!gladLoadGL((GLADloadfunc)SDL_GL_GetProcAddress))
        pc_fatal("OpenGL 3.3 could not be loaded (gladLoadGL failed).");
    if (used > 0) glEnable(GL_MULTISAMPLE);
    SDL_GL_GetDrawableSize(g_pc_window, &s_drawable_w, &s_drawable_h);
    return 1;
}

void pc_gfx_close_window(void) {
    if (s_context) {
        SDL_GL_MakeCurrent(g_pc_window, nullptr);
        SDL_GL_DeleteContext(s_context);
        s_context = nullptr;
    }
    if (g_pc_window) {
        SDL_DestroyWindow(g_pc_window);
        g_pc_window = nullptr;
    }
    s_drawable_w = s_drawable_h = 0;
}

const char* pc_gfx_device_name(void) {
    if (!s_context) return "";
    const GLubyte* name = glGetString(GL_RENDERER);
    return name ? reinterpret_cast<const char*>(name) : "";
}

void pc_gfx_drawable_size(s32* width, s32* height) {
    if (g_pc_window) SDL_GL_GetDrawableSize(g_pc_window, &s_drawable_w, &s_drawable_h);
    if (width) *width = s_drawable_w;
    if (height) *height = s_drawable_h;
}

void pc_gfx_handle_event(const SDL_Event*) {}

void pc_gfx_present(void) {
    if (g_pc_window && s_context) SDL_GL_SwapWindow(g_pc_window);
}

void pc_gfx_set_vsync(s32 on) {
    if (s_context) SDL_GL_SetSwapInterval(on ? 1 : 0);
}

// Whether a GL context is current (the frame clear below needs one).
s32 pc_gfx_standin_has_context(void) { return s_context ? 1 : 0; }
