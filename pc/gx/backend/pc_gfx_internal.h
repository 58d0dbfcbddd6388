// The OpenGL side of the graphics interface, called by the dispatch in
// pc_gfx.cpp only when no back-end table is installed and a context exists.
#pragma once
#include "pc_gfx_backend.h"

// Vulkan back end: opens the window and installs its table (0 when it
// cannot start); receives every SDL event while it is the renderer.
union SDL_Event;
s32 pc_gfx_vk_open(const char* title, s32 width, s32 height, u32 sdl_flags, s32 samples);
void pc_gfx_vk_event(const SDL_Event* event);
// 1 once a Vulkan failure has stopped drawing for the rest of the run; such a
// run never proves the renderer, so the start guard file stays.
s32 pc_gfx_vk_failed(void);

// GX vertex array and buffers, and the GX shader side.
void pc_gfx_gl_gx_init(void);
void pc_gfx_gl_gx_shutdown(void);

u32 pc_gfx_gl_tex_new(void);
void pc_gfx_gl_tex_delete(u32 name);
void pc_gfx_gl_active_unit(s32 unit);
void pc_gfx_gl_bind(u32 name);
void pc_gfx_gl_tex_image(s32 width, s32 height, s32 format, const void* data, u64 size);
void pc_gfx_gl_tex_generate_mipmap(void);
void pc_gfx_gl_tex_wrap(s32 s, s32 t);
void pc_gfx_gl_tex_filter(s32 min, s32 mag);
void pc_gfx_gl_tex_upload(u32 name, s32 width, s32 height, s32 format, const void* data, u64 size, s32 filter);
void pc_gfx_gl_tex_update(u32 name, s32 x, s32 y, s32 width, s32 height, s32 row_length, const void* rgba);
s32 pc_gfx_gl_tex_error(void);

void pc_gfx_gl_viewport(s32 x, s32 y, s32 width, s32 height);
void pc_gfx_gl_depth_range(f32 near_value, f32 far_value);
void pc_gfx_gl_scissor_test(s32 on);
void pc_gfx_gl_scissor(s32 x, s32 y, s32 width, s32 height);
void pc_gfx_gl_depth_test(s32 on);
void pc_gfx_gl_depth_func(s32 compare);
void pc_gfx_gl_depth_write(s32 on);
void pc_gfx_gl_color_write(s32 color, s32 alpha);
void pc_gfx_gl_cull(s32 cull);
void pc_gfx_gl_blend(s32 on);
void pc_gfx_gl_blend_func_separate(s32 src_color, s32 dst_color, s32 src_alpha, s32 dst_alpha);
void pc_gfx_gl_blend_subtract(s32 on);
void pc_gfx_gl_line_width(f32 width);
void pc_gfx_gl_point_size(f32 size);
void pc_gfx_gl_flush(void);

void pc_gfx_gl_clear(s32 color, s32 depth, const f32 rgba[4], f32 depth_value);
// A back end's clear of the colour and/or depth target, for the counts.
void pc_gfx_count_clear(s32 color, s32 depth);
void pc_gfx_gl_draw_gx(s32 prim, const PCGXVertex* vertices, s32 count, u32 change_mask);
void pc_gfx_gl_read_pixels(s32 x, s32 y, s32 width, s32 height, s32 rgba, u8* out);

// UI drawing on OpenGL; the close deletes the UI program, vertex array,
// buffers and white texture and makes the font texture be made again.
void pc_gfx_gl_draw_ui(s32 texture, const PCGfxUIVertex* vertices, s32 vertex_count, const u16* indices,
                       s32 index_count, f32 space_width, f32 space_height);
void pc_gfx_gl_ui_close(void);
// The OpenGL prelude put before ui.vert and ui.frag.
const char* pc_gfx_gl_ui_prelude(void);
// Every UI object is forgotten at close, whatever the back end.
void pc_gfx_ui_forget(void);

// OpenGL enumerants of the interface's codes (0 for an unknown code where
// no fallback is given).
u32 pc_gfx_gl_compare(s32 code);
u32 pc_gfx_gl_blend_factor(s32 code);
u32 pc_gfx_gl_wrap(s32 code);
u32 pc_gfx_gl_filter(s32 code);
u32 pc_gfx_gl_primitive(s32 code);
