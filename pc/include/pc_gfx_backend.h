// The graphics interface everything that draws goes through: texture, state,
// clear, GX batch, UI and read-back operations as free functions. OpenGL is
// written inline in them; another back end installs a PCGfxBackend table and
// while one is installed every call records its state and goes to the table.
#pragma once
#include "pc_gx_vertex.h"
#include "pc_types.h"

struct PCGXConfig;

// Renderer ids (the renderer setting, the --renderer override, g_pc_gfx_api).
enum {
    PC_GFX_API_OPENGL = 0,
    PC_GFX_API_VULKAN = 1,
    PC_GFX_API_D3D12 = 2,
};

// Primitive codes.
enum {
    PC_GFX_PRIM_TRIANGLES = 0,
    PC_GFX_PRIM_TRIANGLE_STRIP = 1,
    PC_GFX_PRIM_TRIANGLE_FAN = 2,
    PC_GFX_PRIM_LINES = 3,
    PC_GFX_PRIM_LINE_STRIP = 4,
    PC_GFX_PRIM_POINTS = 5,
    PC_GFX_PRIM_QUADS = 6, // each 4 vertices drawn as two triangles
};

// Compare codes, in GX order.
enum {
    PC_GFX_CMP_NEVER = 0,
    PC_GFX_CMP_LESS = 1,
    PC_GFX_CMP_EQUAL = 2,
    PC_GFX_CMP_LEQUAL = 3,
    PC_GFX_CMP_GREATER = 4,
    PC_GFX_CMP_NOTEQUAL = 5,
    PC_GFX_CMP_GEQUAL = 6,
    PC_GFX_CMP_ALWAYS = 7,
};

// Blend factor codes; any other code means one.
enum {
    PC_GFX_BLEND_ZERO = 0,
    PC_GFX_BLEND_ONE = 1,
    PC_GFX_BLEND_SRC_COLOR = 2,
    PC_GFX_BLEND_INV_SRC_COLOR = 3,
    PC_GFX_BLEND_DST_COLOR = 4,
    PC_GFX_BLEND_INV_DST_COLOR = 5,
    PC_GFX_BLEND_SRC_ALPHA = 6,
    PC_GFX_BLEND_INV_SRC_ALPHA = 7,
    PC_GFX_BLEND_DST_ALPHA = 8,
    PC_GFX_BLEND_INV_DST_ALPHA = 9,
};

// Cull codes.
enum {
    PC_GFX_CULL_NONE = 0,
    PC_GFX_CULL_FRONT = 1,
    PC_GFX_CULL_BACK = 2,
    PC_GFX_CULL_ALL = 3,
};

// Texture formats of level-0 data.
enum {
    PC_GFX_TEXFMT_RGBA8 = 0,  // 4 bytes a pixel, rows from v = 0
    PC_GFX_TEXFMT_RGB565 = 1, // red in bits 0-4, green 5-10, blue 11-15
    PC_GFX_TEXFMT_BC1 = 2,    // 8 bytes per 4 x 4 block, one-bit alpha
    PC_GFX_TEXFMT_BC3 = 3,    // 16 bytes per 4 x 4 block
    PC_GFX_TEXFMT_BC7 = 4,    // 16 bytes per 4 x 4 block
};

// Wrap codes.
enum {
    PC_GFX_WRAP_CLAMP = 0,
    PC_GFX_WRAP_REPEAT = 1,
    PC_GFX_WRAP_MIRROR = 2,
};

// Filter codes (2 is for minification only).
enum {
    PC_GFX_FILTER_NEAREST = 0,
    PC_GFX_FILTER_LINEAR = 1,
    PC_GFX_FILTER_LINEAR_MIPMAP_LINEAR = 2,
};

// Texture units the interface records.
enum { PC_GFX_TEXTURE_UNITS = 8 };

// The quad index array: 16,384 quads of 6 indices, enough for a GX batch of
// 65,536 vertices.
enum {
    PC_GFX_MAX_QUADS = 16384,
    PC_GFX_QUAD_INDEX_COUNT = PC_GFX_MAX_QUADS * 6,
};

// Presents of a table back end after which its start counts as proven and
// the start guard file goes.
enum { PC_GFX_GUARD_PRESENTS = 300 };

// A texture slot of a table back end. Handles are 1-based indices into the
// slot array.
struct PCGfxTexture {
    s32 used;        // 0 for a free slot
    u32 width;       // written by the back end's tex_image
    u32 height;
    u32 format;
    s32 mip_levels;  // written by the back end
    s32 wrap_s;      // wrap codes
    s32 wrap_t;
    s32 min_filter;  // filter codes
    s32 mag_filter;  // 0 or 1
    s32 version;     // raised at every change of image, mipmaps, wrap or filter
    void* backend;   // owned by the back end; null while it has no image
};

// Operations of a back end other than OpenGL. The interface owns nothing in
// the table; the back end keeps it alive until its shutdown.
struct PCGfxBackend {
    void (*shutdown)(void);
    void (*drawable_size)(s32* width, s32* height);
    void (*set_vsync)(s32 on);
    void (*present)(void);
    // Returns 0 when the image could not be made. Null data gives a zeroed image.
    s32 (*tex_image)(PCGfxTexture* tex, s32 width, s32 height, s32 format, const void* data, u64 size);
    void (*tex_subimage)(PCGfxTexture* tex, s32 x, s32 y, s32 width, s32 height, s32 row_length,
                         const void* rgba);
    void (*tex_mipmap)(PCGfxTexture* tex);
    void (*tex_free)(PCGfxTexture* tex);
    void (*clear)(s32 color, s32 depth, const f32 rgba[4], f32 depth_value);
    void (*draw_gx)(s32 prim, const PCGXVertex* vertices, s32 count, u32 change_mask);
    void (*draw_ui)(s32 texture, const PCGfxUIVertex* vertices, s32 vertex_count, const u16* indices,
                    s32 index_count, f32 space_width, f32 space_height);
    void (*read_pixels)(s32 x, s32 y, s32 width, s32 height, s32 rgba, u8* out);
    char device_name[160];
    u32 has_bc7;
    u32 has_s3tc;
    // A configuration the coming frames will draw with: build its
    // specialised program ahead, in the background. Null: a scene starts,
    // and the configurations asked for next are its own.
    void (*prepare_gx)(const PCGXConfig* cfg);
    // The scene start has named its configurations: have them built before
    // its frames draw (null: the back end builds nothing ahead to wait for).
    void (*await_gx)(void);
};

// The render state as last set through the interface. OpenGL applies each
// change at once; a table back end reads the record when it draws.
struct PCGfxRenderState {
    s32 viewport_x, viewport_y, viewport_w, viewport_h; // window pixels, origin lower left
    f32 depth_near, depth_far;
    s32 scissor_enabled;
    s32 scissor_x, scissor_y, scissor_w, scissor_h;     // window pixels, origin lower left
    s32 depth_test;
    s32 depth_func;       // compare code
    s32 depth_write;
    s32 color_write, alpha_write;
    s32 cull_mode;        // cull code
    s32 blend_enabled;
    s32 blend_src_color, blend_dst_color, blend_src_alpha, blend_dst_alpha; // factor codes
    s32 blend_subtract;   // 1: destination minus source
    f32 line_width;
    s32 active_unit;      // 0-7
    s32 bound_texture[PC_GFX_TEXTURE_UNITS];
    s32 drawable_w, drawable_h; // the last size read from the back end
};

extern PCGfxRenderState g_gfx_state;
// The installed table, or null for OpenGL.
extern const PCGfxBackend* g_gfx_backend;
// The renderer in use (renderer ids above).
extern s32 g_pc_gfx_api;

// Installs a back-end table (null uninstalls it; OpenGL then serves every
// call again). The Vulkan back end installs its table when it opens; tests
// install a recording table.
void pc_gfx_set_backend(const PCGfxBackend* backend);
// Puts g_gfx_state back to its values after a reset (drawable size 0).
void pc_gfx_state_reset(void);

// Capabilities.
s32 pc_gfx_has_bc7(void);
s32 pc_gfx_has_s3tc(void);

// GX buffers and the GX shader side (OpenGL); nothing with a table.
void pc_gfx_gx_init(void);
void pc_gfx_gx_shutdown(void);
// Builds ahead the specialised program of a configuration (a scene start).
// Returns 1 when the back end builds programs ahead (null asks only that,
// and tells a table back end that a scene starts): specialised programs on
// and OpenGL open or a table with prepare_gx.
s32 pc_gfx_gx_prepare(const PCGXConfig* cfg);
// After a scene start's pc_gfx_gx_prepare calls: waits (boundedly) while
// the back end builds what they asked for, so that no draw of the scene
// waits for it.
void pc_gfx_gx_await(void);

// Textures. Handles are s32, 0 meaning none. PC_GFX_NO_TEXTURE bound to a
// unit says no program of the draw reads it: a back end may bind nothing
// there, which a software renderer samples for free.
enum { PC_GFX_NO_TEXTURE = -1 };
s32 pc_gfx_tex_new(void);
void pc_gfx_tex_delete(s32 handle);
void pc_gfx_active_unit(s32 unit);
void pc_gfx_bind(s32 handle);
void pc_gfx_tex_image(s32 width, s32 height, s32 format, const void* data, u64 size);
void pc_gfx_tex_generate_mipmap(void);
void pc_gfx_tex_wrap(s32 s, s32 t);
void pc_gfx_tex_filter(s32 min, s32 mag);
void pc_gfx_tex_upload(s32 handle, s32 width, s32 height, s32 format, const void* data, u64 size, s32 filter);
void pc_gfx_tex_update(s32 handle, s32 x, s32 y, s32 width, s32 height, s32 row_length, const void* rgba);
// 1 when a texture operation failed since the last call; clears the condition.
s32 pc_gfx_tex_error(void);
// The slot of a handle with a table back end: null for 0, out of range or free.
PCGfxTexture* pc_gfx_tex_obj(s32 handle);

// Render state (recorded in g_gfx_state).
void pc_gfx_viewport(s32 x, s32 y, s32 width, s32 height);
void pc_gfx_depth_range(f32 near_value, f32 far_value);
void pc_gfx_scissor_test(s32 on);
void pc_gfx_scissor(s32 x, s32 y, s32 width, s32 height);
void pc_gfx_depth_test(s32 on);
void pc_gfx_depth_func(s32 compare);
void pc_gfx_depth_write(s32 on);
void pc_gfx_color_write(s32 color, s32 alpha);
void pc_gfx_cull(s32 cull);
void pc_gfx_blend(s32 on);
void pc_gfx_blend_func(s32 src, s32 dst);
void pc_gfx_blend_func_separate(s32 src_color, s32 dst_color, s32 src_alpha, s32 dst_alpha);
void pc_gfx_blend_subtract(s32 on);
void pc_gfx_line_width(f32 width);
// OpenGL only, not recorded.
void pc_gfx_point_size(f32 size);
void pc_gfx_flush(void);

// Drawing.
void pc_gfx_clear(s32 color, s32 depth, const f32 rgba[4], f32 depth_value);
// What the back end cleared since the window opened: frames presented, and
// clears of the colour and the depth target (a Vulkan pass that starts by
// clearing counts as one), with the most of each in any one frame.
struct PCGfxClearCounts {
    u32 frames;
    u32 color, depth;
    u32 most_color, most_depth;
};
void pc_gfx_clear_counts(PCGfxClearCounts* out);
// What drawn frames cost the renderer, summed since the window opened:
// frames presented, draws (GX and UI), draws that came with changed state,
// pixels cleared (each target's own: a colour and depth clear of the whole
// window counts it twice) and pixels the draws cover inside the viewport and
// scissor (each triangle's area; culled faces and lines left out, overdraw
// counted). The covered pixels take a transform of every vertex on the
// processor, so they are counted only while pc_gfx_count_pixels(1) is on.
struct PCGfxFrameStats {
    u64 frames;
    u64 draws, state_changes;
    f64 cleared_pixels, shaded_pixels;
};
void pc_gfx_frame_stats(PCGfxFrameStats* out);
void pc_gfx_count_pixels(s32 on);
s32 pc_gfx_counting_pixels(void);
// A GX draw of `count` vertices already in clip space (x, y, z, w each),
// counted as its primitive covers the viewport; `changed` when state went
// with it.
void pc_gfx_count_gx_draw(s32 prim, const f32 (*clip)[4], s32 count, s32 changed);
// change_mask: the flags of pc_gx_shader_update (1 vertex block, 2 fragment
// block, 4 configuration changed).
void pc_gfx_draw_gx(s32 prim, const PCGXVertex* vertices, s32 count, u32 change_mask);
// Triangles in a UI space of space_width x space_height pixels, y down.
// Texture 0 draws the vertex colours alone. With indices, index_count
// indices (each below vertex_count); without, vertex_count vertices.
void pc_gfx_draw_ui(s32 texture, const PCGfxUIVertex* vertices, s32 vertex_count, const u16* indices,
                    s32 index_count, f32 space_width, f32 space_height);
// Reads a rectangle of the frame being drawn: origin lower left, bottom row
// first, tightly packed, 4 bytes a pixel with rgba, else 3.
void pc_gfx_read_pixels(s32 x, s32 y, s32 width, s32 height, s32 rgba, u8* out);

// The shared quad index array (quad q: 4q, 4q+1, 4q+2, 4q, 4q+2, 4q+3),
// filled on first use.
const u16* pc_gfx_quad_indices(void);
// Format-1 texels (5-6-5, red low) to RGBA8 with alpha 255.
void pc_gfx_rgb565_to_rgba(const u16* src, u8* dst, u32 pixel_count);

// The Dear ImGui renderer of the port's menus.
struct ImDrawData;
struct ImFontAtlas;
namespace gui {
// Registers the renderer ("pc_gfx") with the current Dear ImGui context.
void pc_gui_render_init(void);
// Makes the font atlas texture when the atlas has none of this renderer's
// (or was rebuilt), building the atlas if needed; false when the texture
// could not be made. pc_gui_render_draw calls it every frame; calling it
// once before the first new frame gives that frame a built atlas.
bool update_texture(ImFontAtlas* atlas);
// Serves the texture, then draws when draw is true and both sizes are >= 1.
void pc_gui_render_draw(ImDrawData* data, s32 fb_width, s32 fb_height, bool draw);
} // namespace gui
