// The SDL library, the one application window, the per-frame event pump and
// presentation.
#include "pc_platform.h"
#include "pc_audio.h"
#include "pc_audio_engine.h"
#include "pc_autosave.h"
#include "pc_display_probe.h"
#include "pc_gfx.h"
#include "pc_keybindings.h"
#include "pc_main.h"
#include "pc_pad_internal.h"
#include "pc_port_menus.h"
#include "pc_port_services.h"
#include "pc_settings.h"
#include "sdk/pad.h"
#include "pc_minimap_hooks.h"

#include <SDL.h>
#include <sys/stat.h>

#include <cstdio>

SDL_Window* g_pc_window = nullptr;
s32 g_pc_window_w = 640;
s32 g_pc_window_h = 480;

// Exists while a start with a renderer other than OpenGL has not proven
// itself; finding it at start means that renderer stopped the last start.
static const char kStartGuard[] = "graphics_starting.txt";

// The application-control Back key of some keyboards and remotes acts as
// Escape.
static const SDL_Keycode kBackKey = 0x4000010E;

static s32 choose_renderer(bool* wrote_guard) {
    *wrote_guard = false;
    if (g_pc_renderer_override >= 0) return g_pc_renderer_override;
    s32 api = g_pc_settings.renderer;
    if (api == 0) return 0;
    const char* name = pc_gfx_api_name(api);
    struct stat st;
    if (stat(kStartGuard, &st) == 0 && S_ISREG(st.st_mode)) {
        pc_warn("[PC] %s stopped the last start: using OpenGL\n", name);
        g_pc_settings.renderer = 0;
        // Saved before the guard goes: a start stopped in between still
        // finds the guard next time.
        pc_settings_save();
        remove(kStartGuard);
        return 0;
    }
    if (FILE* f = pc_fopen_regular(kStartGuard, "wb")) {
        fprintf(f, "%s\n", name);
        fclose(f);
        *wrote_guard = true;
    }
    return api;
}

static void set_window_icon(void) {
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<u8*>(pc_window_icon_rgba), 64, 64, 32,
                                                           64 * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;
    SDL_SetWindowIcon(g_pc_window, icon);
    SDL_FreeSurface(icon);
}

// Seconds an X server may take to answer the connection before the start
// gives up on it.
static const s32 kDisplayAnswerSeconds = 15;
// The display found not answering: a later start of the video (the error
// box) gives up at once instead of waiting again.
static bool s_display_silent = false;

// Whether SDL's video may connect to the X display: one that took the
// connection and does not answer would hold SDL's connect for ever.
static bool display_answers(u32 flags, const char* asked) {
    if ((flags & SDL_INIT_VIDEO) == 0) return true;
    if (asked != nullptr && asked[0] != '\0' && SDL_strcmp(asked, "x11") != 0) return true;
    const char* display = SDL_getenv("DISPLAY");
    if (display == nullptr) return true;
    if (!s_display_silent && pc_x_probe_display(display, kDisplayAnswerSeconds * 1000) != PC_X_SILENT) return true;
    s_display_silent = true;
    SDL_SetError("the X display %s did not answer within %d s", display, kDisplayAnswerSeconds);
    return false;
}

bool pc_display_answers(void) { return display_answers(SDL_INIT_VIDEO, SDL_GetHint(SDL_HINT_VIDEODRIVER)); }

s32 pc_sdl_init(u32 flags) {
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (!display_answers(flags, asked)) return -1;
    const bool display = SDL_getenv("DISPLAY") != nullptr || SDL_getenv("WAYLAND_DISPLAY") != nullptr;
    const bool check = (flags & SDL_INIT_VIDEO) != 0 && display && (asked == nullptr || asked[0] == '\0');
    for (s32 attempt = 0;; attempt++) {
        const s32 rc = SDL_Init(flags);
        if (rc == 0 && (flags & SDL_INIT_VIDEO) != 0 && (asked == nullptr || asked[0] == '\0')) {
            // A window nobody can see, which the user did not ask for: say so
            // (SDL_VIDEODRIVER=offscreen asks for it and stays quiet).
            const char* driver = SDL_GetCurrentVideoDriver();
            const bool invisible =
                driver != nullptr && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
            if (invisible && (!check || attempt == 10))
                pc_warn("[PC] No display could be opened: the game runs in an invisible window (video driver "
                        "\"%s\")\n",
                        driver);
        }
        if (rc != 0 || !check || attempt == 10) return rc;
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver == nullptr || SDL_strcmp(driver, "offscreen") != 0) return rc;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_Delay(20 * (attempt + 1));
    }
}

void pc_platform_init(void) {
    if (pc_sdl_init(SDL_INIT_TIMER | SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0)
        pc_fatal("SDL_Init failed: %s", SDL_GetError());

    u32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE;
    if (g_pc_settings.fullscreen == 1) flags |= SDL_WINDOW_FULLSCREEN;
    else if (g_pc_settings.fullscreen == 2) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    s32 width = g_pc_settings.window_width > 0 ? g_pc_settings.window_width : 640;
    s32 height = g_pc_settings.window_height > 0 ? g_pc_settings.window_height : 480;
    s32 samples = g_pc_settings.msaa;

    bool wrote_guard = false;
    s32 api = choose_renderer(&wrote_guard);
    if (api != 0) {
        if (!pc_gfx_api_built(api) || !pc_gfx_open_window(api, "Pellavine", width, height, flags, samples)) {
            pc_warn("[PC] %s is not available here, using OpenGL\n", pc_gfx_api_name(api));
            // This start no longer tries that renderer, so it cannot hang in
            // it: a guard left behind would wrongly reset the setting next
            // time.
            if (wrote_guard) remove(kStartGuard);
            api = 0;
        }
    }
    if (api == 0 && !pc_gfx_open_window(0, "Pellavine", width, height, flags, samples))
        pc_fatal("The game window could not be opened: %s", SDL_GetError());

    printf("[PC] Graphics: %s (%s)\n", pc_gfx_api_name(api), pc_gfx_device_name());
    set_window_icon();
    SDL_StopTextInput();
    pc_gfx_set_vsync(g_pc_settings.vsync ? 1 : 0);
    pc_platform_update_window_size();

    pc_gx_init();
    pc_texture_pack_init();
    if (g_pc_settings.preload_textures) pc_texture_pack_preload_all();
}

void pc_platform_shutdown(void) {
    pc_audio_shutdown();
    pc_audio_mq_shutdown();
    PADCleanup();
    pc_texture_pack_shutdown();
    pc_gx_shutdown();
    pc_gfx_close_window();
    SDL_Quit();
}

void pc_platform_swap_buffers(void) { pc_gfx_present(); }

void pc_platform_update_window_size(void) {
    s32 w = 0, h = 0;
    pc_gfx_drawable_size(&w, &h);
    g_pc_window_w = w > 0 ? w : 640;
    g_pc_window_h = h > 0 ? h : 480;
}

void pc_platform_mouse_click(const SDL_Event* event) {
    if (!event || event->type != SDL_MOUSEBUTTONDOWN) return;
    if (event->button.button != SDL_BUTTON_LEFT || event->button.which == SDL_TOUCH_MOUSEID) return;
    // A left button bound to a pad action belongs to the bindings.
    if (pc_keybindings_uses_key(PC_KEY_MOUSE_LEFT)) return;
    if (!g_pc_window) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(g_pc_window, &w, &h);
    if (w <= 0 || h <= 0) return;
    pc_minimap_touch(static_cast<f32>(event->button.x) / static_cast<f32>(w),
                     static_cast<f32>(event->button.y) / static_cast<f32>(h));
}

static void handle_key_down(SDL_Event* ev) {
    const SDL_Keysym& key = ev->key.keysym;
    const bool repeat = ev->key.repeat != 0;
    if (key.sym == SDLK_ESCAPE && !repeat) {
        pc_pause_menu_toggle();
        return;
    }
    if (g_pc_paused) return;
    if (key.scancode == SDL_SCANCODE_S && (key.mod & (KMOD_LCTRL | KMOD_RCTRL)) && !repeat &&
        !pc_typing_takes_keys() && !pc_gui_chat_active()) {
        pc_autosave_request_save();
        return;
    }
    if (key.sym == SDLK_F3 && !repeat && !pc_keybindings_uses_key(key.scancode)) {
        g_pc_no_framelimit = !g_pc_no_framelimit;
        printf("[PC] Frame limiter %s\n", g_pc_no_framelimit ? "OFF" : "ON");
    }
    pc_typing_handle_event(ev);
}

s32 pc_platform_poll_events(void) {
    pc_typing_frame();
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        pc_gfx_handle_event(&ev);
        if (ev.type == SDL_KEYDOWN && ev.key.keysym.sym == kBackKey) {
            ev.key.keysym.sym = SDLK_ESCAPE;
            ev.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
        }
        if (ev.type != SDL_QUIT && pc_gui_handle_event(&ev)) continue;
        switch (ev.type) {
        case SDL_QUIT:
            // Closing the window while the quit step could not save asks
            // first; a second close ends the run.
            if (pc_gui_quit_request(pc_autosave_quit_loses())) break;
            pc_autosave_quit();
            g_pc_running = 0;
            return 0;
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) pc_platform_update_window_size();
            break;
        case SDL_KEYDOWN:
            if (!g_pc_paused && ev.key.repeat == 0) pc_pad_key_pressed(ev.key.keysym.scancode);
            handle_key_down(&ev);
            break;
        case SDL_TEXTEDITING:
        case SDL_TEXTINPUT:
            if (!g_pc_paused) pc_typing_handle_event(&ev);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (!g_pc_paused && ev.button.which != SDL_TOUCH_MOUSEID) pc_pad_mouse_pressed(ev.button.button);
            if (!g_pc_paused) pc_platform_mouse_click(&ev);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            if (!g_pc_paused) pc_pad_button_pressed(ev.cbutton.which, ev.cbutton.button);
            pc_touch_handle_event(&ev);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            pc_touch_handle_event(&ev);
            break;
        default:
            break;
        }
    }
    return 1;
}
