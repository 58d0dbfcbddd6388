// What the platform shell needs of the graphics layer: opening the window on
// a back end, presenting, the drawable size, vsync and the GX frame start.
#pragma once
#include "pc_gfx_backend.h"
#include "pc_types.h"

union SDL_Event;

s32 pc_gfx_api_built(s32 api);
const char* pc_gfx_api_name(s32 api);
s32 pc_gfx_open_window(s32 api, const char* title, s32 width, s32 height, u32 sdl_flags, s32 samples);
void pc_gfx_close_window(void);
const char* pc_gfx_device_name(void);
void pc_gfx_drawable_size(s32* width, s32* height);
void pc_gfx_handle_event(const SDL_Event* event);
void pc_gfx_present(void);
void pc_gfx_set_vsync(s32 on);

void pc_gx_init(void);
void pc_gx_shutdown(void);
void pc_gx_begin_frame(void);
f32 pc_gx_ui_extra_half_width(void);

void pc_texture_pack_init(void);
void pc_texture_pack_frame(void);
void pc_texture_pack_preload_all(void);
void pc_texture_pack_shutdown(void);
