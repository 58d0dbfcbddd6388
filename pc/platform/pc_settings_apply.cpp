// Applies the window settings to the open window. Kept apart from the file
// reader so that tools and tests using the settings need no window.
#include "pc_gfx.h"
#include "pc_platform.h"
#include "pc_settings.h"

#include <SDL2/SDL.h>

#include <cstdio>

// Brings the open SDL window in line with g_pc_settings, and does nothing when there is no window.
// A fullscreen value of 1 takes the nearest mode the display offers, 2 gives a borderless window,
// and others a bordered one. Vsync and the platform's window size are refreshed last, after the
// window has changed.
void pc_settings_apply(void) {
    SDL_Window* window = g_pc_window;
    if (!window) return;
    const PCSettings& s = g_pc_settings;
    if (s.fullscreen == 1) {
        int display = SDL_GetWindowDisplayIndex(window);
        if (display < 0) display = 0;
        SDL_DisplayMode want = {};
        want.w = s.window_width;
        want.h = s.window_height;
        SDL_DisplayMode closest;
        if (SDL_GetClosestDisplayMode(display, &want, &closest)) SDL_SetWindowDisplayMode(window, &closest);
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN);
    } else {
        int display = SDL_GetWindowDisplayIndex(window);
        if (display < 0) display = 0;
        // Fullscreen has to end first, because SDL does not change the border of a fullscreen
        // window.
        SDL_SetWindowFullscreen(window, 0);
        SDL_SetWindowBordered(window, s.fullscreen == 2 ? SDL_FALSE : SDL_TRUE);
        SDL_SetWindowSize(window, s.window_width, s.window_height);
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED_DISPLAY(display), SDL_WINDOWPOS_CENTERED_DISPLAY(display));
    }
    pc_gfx_set_vsync(s.vsync);
    pc_platform_update_window_size();
    printf("[Settings] Applied: %dx%d fullscreen=%d vsync=%d msaa=%d\n", s.window_width, s.window_height,
           s.fullscreen, s.vsync, s.msaa);
}
