// The SDL library, the one window, the per-frame event pump and presentation.
#pragma once
#include "pc_types.h"

struct SDL_Window;
union SDL_Event;

extern SDL_Window* g_pc_window;
extern s32 g_pc_window_w;
extern s32 g_pc_window_h;
extern const u8 pc_window_icon_rgba[64 * 64 * 4];

void pc_platform_init(void);
// SDL_Init that does not settle for the invisible "offscreen" video driver
// while a display is there: a busy X server can turn a connection away for
// a moment, and SDL then falls back silently. Returns SDL_Init's result.
// Before connecting, it waits a bounded time for the X display to answer:
// a server that never does fails the start (-1, SDL's error naming the
// display) instead of holding it for ever.
s32 pc_sdl_init(u32 flags);
// Whether SDL's video may connect without hanging: no X display, or one that
// answers in time (false at once after one was found silent).
bool pc_display_answers(void);
void pc_platform_shutdown(void);
s32 pc_platform_poll_events(void);
void pc_platform_swap_buffers(void);
void pc_platform_update_window_size(void);
void pc_platform_mouse_click(const SDL_Event* event);
