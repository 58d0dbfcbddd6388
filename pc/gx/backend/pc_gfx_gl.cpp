// OpenGL 3.3 side of the graphics interface: textures, render state, clears,
// read-back and GX batches. The dispatch in pc_gfx.cpp has already recorded
// the state and checked that a context is current.
#include "pc_gfx_internal.h"
#include "pc_gx_config.h"

#include <glad/gl.h>

#include <cstddef>

// The BPTC and S3TC enumerants are not part of the 3.3 core loader.
#ifndef GL_COMPRESSED_RGBA_S3TC_DXT1_EXT
#define GL_COMPRESSED_RGBA_S3TC_DXT1_EXT 0x83F1
#endif
#ifndef GL_COMPRESSED_RGBA_S3TC_DXT5_EXT
#define GL_COMPRESSED_RGBA_S3TC_DXT5_EXT 0x83F3
#endif
#ifndef GL_COMPRESSED_RGBA_BPTC_UNORM
#define GL_COMPRESSED_RGBA_BPTC_UNORM 0x8E8C
#endif

// Zero means not created: pc_gfx_gl_gx_init fills the three names, pc_gfx_gl_gx_shutdown sets them
// back to zero, and pc_gfx_gl_draw_gx draws nothing while the vertex array is zero.
static GLuint s_gx_vao = 0;
static GLuint s_gx_vbo = 0;
static GLuint s_gx_ibo = 0;
// Set by an image of an unknown format, reported by the next error check.
static s32 s_bad_format = 0;

// First allocation of the GX vertex buffer: a whole batch of 65,536 vertices.
static const GLsizeiptr kGxBufferBytes = 65536 * static_cast<GLsizeiptr>(sizeof(PCGXVertex));

// ---------------------------------------------------------------------------
// Code mappings

u32 pc_gfx_gl_compare(s32 code) { return GL_NEVER + static_cast<u32>(code & 7); }

// An unknown code falls back to GL_ONE, which leaves its side of the blend unscaled instead of
// raising a GL error.
u32 pc_gfx_gl_blend_factor(s32 code) {
    switch (code) {
    case PC_GFX_BLEND_ZERO: return GL_ZERO;
    case PC_GFX_BLEND_ONE: return GL_ONE;
    case PC_GFX_BLEND_SRC_COLOR: return GL_SRC_COLOR;
    case PC_GFX_BLEND_INV_SRC_COLOR: return GL_ONE_MINUS_SRC_COLOR;
    case PC_GFX_BLEND_DST_COLOR: return GL_DST_COLOR;
    case PC_GFX_BLEND_INV_DST_COLOR: return GL_ONE_MINUS_DST_COLOR;
    case PC_GFX_BLEND_SRC_ALPHA: return GL_SRC_ALPHA;
    case PC_GFX_BLEND_INV_SRC_ALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case PC_GFX_BLEND_DST_ALPHA: return GL_DST_ALPHA;
    case PC_GFX_BLEND_INV_DST_ALPHA: return GL_ONE_MINUS_DST_ALPHA;
    default: return GL_ONE;
    }
}

u32 pc_gfx_gl_wrap(s32 code) {
    if (code == PC_GFX_WRAP_REPEAT) return GL_REPEAT;
    if (code == PC_GFX_WRAP_MIRROR) return GL_MIRRORED_REPEAT;
    return GL_CLAMP_TO_EDGE;
}

u32 pc_gfx_gl_filter(s32 code) {
    if (code == PC_GFX_FILTER_LINEAR) return GL_LINEAR;
    if (code == PC_GFX_FILTER_LINEAR_MIPMAP_LINEAR) return GL_LINEAR_MIPMAP_LINEAR;
    return GL_NEAREST;
}

// Quads must not be drawn through this mapping alone: pc_gfx_gl_draw_gx handles them first with
// the index buffer, and the default here serves triangle lists and unknown codes.
u32 pc_gfx_gl_primitive(s32 code) {
    switch (code) {
    case PC_GFX_PRIM_TRIANGLE_STRIP: return GL_TRIANGLE_STRIP;
    case PC_GFX_PRIM_TRIANGLE_FAN: return GL_TRIANGLE_FAN;
    case PC_GFX_PRIM_LINES: return GL_LINES;
    case PC_GFX_PRIM_LINE_STRIP: return GL_LINE_STRIP;
    case PC_GFX_PRIM_POINTS: return GL_POINTS;
    default: return GL_TRIANGLES; // quads are indexed triangles
    }
}

// ---------------------------------------------------------------------------
// GX buffers

void pc_gfx_gl_gx_init(void) {
    glGenVertexArrays(1, &s_gx_vao);
    glGenBuffers(1, &s_gx_vbo);
    glGenBuffers(1, &s_gx_ibo);
    glBindVertexArray(s_gx_vao);
    glBindBuffer(GL_ARRAY_BUFFER, s_gx_vbo);
    // A null pointer allocates the store without filling it. Later batches replace the store under
    // the same buffer name, so the attribute pointers set below stay valid.
    glBufferData(GL_ARRAY_BUFFER, kGxBufferBytes, nullptr, GL_STREAM_DRAW);
    const GLsizei stride = sizeof(PCGXVertex);
    glEnableVertexAttribArray(0);
    // Each attribute pointer records the buffer bound to GL_ARRAY_BUFFER at the time of the call,
    // so both the vertex array and the vertex buffer have to be bound before this point.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(PCGXVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(PCGXVertex, normal)));
    glEnableVertexAttribArray(2);
    // Normalised bytes: the shader sees 0 to 255 as 0.0 to 1.0, so 51 arrives as 0.2.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(offsetof(PCGXVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(PCGXVertex, texcoord)));
    // The element binding is part of the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s_gx_ibo);
    // The quad indices are uploaded once and shared by every quad batch, six indices for four
    // vertices.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, PC_GFX_QUAD_INDEX_COUNT * sizeof(u16), pc_gfx_quad_indices(),
                 GL_STATIC_DRAW);
    // Unbound so that a later element buffer bind elsewhere cannot replace the one stored in this
    // vertex array.
    glBindVertexArray(0);
    pc_gx_tev_init();
}

// Needs the context still current, since the deletes are GL calls. The zero checks and the final
// reset keep a second call from deleting the buffers and vertex array again.
void pc_gfx_gl_gx_shutdown(void) {
    pc_gx_tev_shutdown();
    if (s_gx_vao) glDeleteVertexArrays(1, &s_gx_vao);
    if (s_gx_vbo) glDeleteBuffers(1, &s_gx_vbo);
    if (s_gx_ibo) glDeleteBuffers(1, &s_gx_ibo);
    s_gx_vao = s_gx_vbo = s_gx_ibo = 0;
}

// ---------------------------------------------------------------------------
// Textures

u32 pc_gfx_gl_tex_new(void) {
    // This only reserves a name; the texture object itself comes into being when the name is first
    // bound.
    GLuint name = 0;
    glGenTextures(1, &name);
    return name;
}

void pc_gfx_gl_tex_delete(u32 name) {
    GLuint n = name;
    glDeleteTextures(1, &n);
}

// The mask keeps the unit within 0 to 7, so 9 selects unit 1.
void pc_gfx_gl_active_unit(s32 unit) { glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit & 7)); }

void pc_gfx_gl_bind(u32 name) { glBindTexture(GL_TEXTURE_2D, name); }

// Defines level 0 of whatever texture is bound on the active unit. Only the block-compressed
// formats use size; for the others GL works out how much to read from the dimensions and the
// unpack state, so data has to be large enough for that.
void pc_gfx_gl_tex_image(s32 width, s32 height, s32 format, const void* data, u64 size) {
    switch (format) {
    case PC_GFX_TEXFMT_RGBA8:
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
        break;
    case PC_GFX_TEXFMT_RGB565: {
        // Rows of 2-byte texels are tightly packed; with the usual 4-byte
        // row alignment an odd width would read each row from the wrong
        // place and run past the end of the data.
        GLint alignment = 4;
        // The current alignment is saved and put back because it is context state shared with the
        // other uploads. A row of 3 texels is 6 bytes: alignment 4 would step 8 bytes to the next
        // row, alignment 2 steps 6.
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, width, height, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5_REV, data);
        glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
        break;
    }
    case PC_GFX_TEXFMT_BC1:
    case PC_GFX_TEXFMT_BC3:
    case PC_GFX_TEXFMT_BC7: {
        GLenum internal = format == PC_GFX_TEXFMT_BC1   ? GL_COMPRESSED_RGBA_S3TC_DXT1_EXT
                          : format == PC_GFX_TEXFMT_BC3 ? GL_COMPRESSED_RGBA_S3TC_DXT5_EXT
                                                        : GL_COMPRESSED_RGBA_BPTC_UNORM;
        // GL rejects a size that does not match the block count. Blocks cover 4x4 texels and
        // partial ones count whole, at 8 bytes for BC1 and 16 for BC3 and BC7: a 5x4 BC1 image is
        // 2 blocks, 16 bytes.
        glCompressedTexImage2D(GL_TEXTURE_2D, 0, internal, width, height, 0, static_cast<GLsizei>(size), data);
        break;
    }
    default:
        // An unknown format makes nothing; the caller learns of it through
        // the error check like any other failed creation.
        s_bad_format = 1;
        break;
    }
}

// Builds the smaller levels from level 0 of the bound texture, so the image has to be set first. A
// mipmapped minifying filter needs these levels for the texture to be complete.
void pc_gfx_gl_tex_generate_mipmap(void) { glGenerateMipmap(GL_TEXTURE_2D); }

void pc_gfx_gl_tex_wrap(s32 s, s32 t) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(pc_gfx_gl_wrap(s)));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(pc_gfx_gl_wrap(t)));
}

void pc_gfx_gl_tex_filter(s32 min, s32 mag) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(pc_gfx_gl_filter(min)));
    // Magnification has no mip levels to blend.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag ? GL_LINEAR : GL_NEAREST);
}

// Reads the binding of the active unit only. The upload and update functions use it to put the
// caller's texture back when they finish.
static GLuint bound_texture_2d(void) {
    GLint name = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
    return static_cast<GLuint>(name);
}

void pc_gfx_gl_tex_upload(u32 name, s32 width, s32 height, s32 format, const void* data, u64 size, s32 filter) {
    const GLuint previous = bound_texture_2d();
    glBindTexture(GL_TEXTURE_2D, name);
    // Neither choice uses mipmaps, so the texture is complete with level 0 alone; GL's initial
    // minifying filter would require the full chain.
    const GLint f = filter ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    pc_gfx_gl_tex_image(width, height, format, data, size);
    glBindTexture(GL_TEXTURE_2D, previous);
}

void pc_gfx_gl_tex_update(u32 name, s32 x, s32 y, s32 width, s32 height, s32 row_length, const void* rgba) {
    const GLuint previous = bound_texture_2d();
    glBindTexture(GL_TEXTURE_2D, name);
    // Row length counts pixels of the source image, which lets a small rectangle be taken from a
    // wider one. With a row length of 512 and a width of 16, each row reads 64 bytes and the next
    // starts 2048 bytes on.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, row_length);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // Zero makes GL use the upload's own width again; a leftover row length would skew the next
    // texture image.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, previous);
}

// Returns 1 if an unknown format or any GL error was recorded since the last check, and clears
// both. Errors from unrelated earlier calls count too, so a caller that wants the result of one
// creation has to drain them beforehand.
s32 pc_gfx_gl_tex_error(void) {
    s32 pending = s_bad_format;
    s_bad_format = 0;
    // GL can hold several error flags and returns one per call. The limit stops the loop if the
    // errors never run out.
    for (int i = 0; i < 16; i++) {
        if (glGetError() == GL_NO_ERROR) break;
        pending = 1;
    }
    return pending;
}

// ---------------------------------------------------------------------------
// Render state

static void enable(GLenum cap, s32 on) {
    if (on) glEnable(cap);
    else glDisable(cap);
}

void pc_gfx_gl_viewport(s32 x, s32 y, s32 width, s32 height) { glViewport(x, y, width, height); }
void pc_gfx_gl_depth_range(f32 near_value, f32 far_value) { glDepthRange(near_value, far_value); }
void pc_gfx_gl_scissor_test(s32 on) { enable(GL_SCISSOR_TEST, on); }
void pc_gfx_gl_scissor(s32 x, s32 y, s32 width, s32 height) { glScissor(x, y, width, height); }
// With the test off GL writes no depth either, whatever pc_gfx_gl_depth_write has set.
void pc_gfx_gl_depth_test(s32 on) { enable(GL_DEPTH_TEST, on); }
void pc_gfx_gl_depth_func(s32 compare) { glDepthFunc(pc_gfx_gl_compare(compare)); }
void pc_gfx_gl_depth_write(s32 on) { glDepthMask(on ? GL_TRUE : GL_FALSE); }

void pc_gfx_gl_color_write(s32 color, s32 alpha) {
    const GLboolean c = color ? GL_TRUE : GL_FALSE;
    glColorMask(c, c, c, alpha ? GL_TRUE : GL_FALSE);
}

// Only the low two bits count, and a value matching none of the cases turns culling off. Culling
// both faces drops triangles, but lines and points are still drawn.
void pc_gfx_gl_cull(s32 cull) {
    switch (cull & 3) {
    case PC_GFX_CULL_FRONT:
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
        break;
    case PC_GFX_CULL_BACK:
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        break;
    case PC_GFX_CULL_ALL:
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT_AND_BACK);
        break;
    default:
        glDisable(GL_CULL_FACE);
        break;
    }
}

void pc_gfx_gl_blend(s32 on) { enable(GL_BLEND, on); }

void pc_gfx_gl_blend_func_separate(s32 src_color, s32 dst_color, s32 src_alpha, s32 dst_alpha) {
    glBlendFuncSeparate(pc_gfx_gl_blend_factor(src_color), pc_gfx_gl_blend_factor(dst_color),
                        pc_gfx_gl_blend_factor(src_alpha), pc_gfx_gl_blend_factor(dst_alpha));
}

// The subtraction takes the scaled source from the scaled destination, for colour and alpha alike:
// with both factors one, destination 0.75 and source 0.25 give 0.5.
void pc_gfx_gl_blend_subtract(s32 on) { glBlendEquation(on ? GL_FUNC_REVERSE_SUBTRACT : GL_FUNC_ADD); }
void pc_gfx_gl_line_width(f32 width) { glLineWidth(width); }
void pc_gfx_gl_point_size(f32 size) { glPointSize(size); }
void pc_gfx_gl_flush(void) { glFlush(); }

// ---------------------------------------------------------------------------
// Drawing

void pc_gfx_gl_clear(s32 color, s32 depth, const f32 rgba[4], f32 depth_value) {
    GLbitfield mask = 0;
    if (color) {
        glClearColor(rgba[0], rgba[1], rgba[2], rgba[3]);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (depth) {
        glClearDepth(depth_value);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    // The scissor rectangle and the write masks limit this clear, and an empty mask clears
    // nothing.
    glClear(mask);
    // What the write masks let through is what was cleared.
    const PCGfxRenderState& st = g_gfx_state;
    pc_gfx_count_clear(color && (st.color_write || st.alpha_write), depth && st.depth_write);
}

void pc_gfx_gl_draw_gx(s32 prim, const PCGXVertex* vertices, s32 count, u32 change_mask) {
    if (!vertices || count <= 0 || !s_gx_vao) return;
    pc_gx_tev_use(change_mask);
    glBindVertexArray(s_gx_vao);
    glBindBuffer(GL_ARRAY_BUFFER, s_gx_vbo);
    // Orphan and refill the whole store per batch, so the driver can hand
    // out fresh storage while the previous batch is still in flight.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count) * static_cast<GLsizeiptr>(sizeof(PCGXVertex)),
                 vertices, GL_STREAM_DRAW);
    if (prim == PC_GFX_PRIM_QUADS) {
        // For example, 11 vertices make 2 quads, drawn with 12 indices.
        s32 quads = count / 4; // an incomplete last quad is dropped
        // The index buffer is of fixed size, so quads beyond its limit are left out rather than
        // read past its end.
        if (quads > PC_GFX_MAX_QUADS) quads = PC_GFX_MAX_QUADS;
        if (quads > 0) glDrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_SHORT, nullptr);
    } else {
        glDrawArrays(pc_gfx_gl_primitive(prim), 0, count);
    }
    glBindVertexArray(0);
}

void pc_gfx_gl_read_pixels(s32 x, s32 y, s32 width, s32 height, s32 rgba, u8* out) {
    // Packs rows without padding: 3 RGB pixels take 9 bytes, where alignment 4 would write 12 per
    // row. The caller's buffer needs width * height * 4 bytes for RGBA or * 3 for RGB, and rows
    // arrive bottom first.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (rgba) {
        glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out);
    } else {
        // GL_BACK is valid only while the default framebuffer is bound for reading. The RGBA
        // branch keeps the read buffer already selected.
        glReadBuffer(GL_BACK);
        glReadPixels(x, y, width, height, GL_RGB, GL_UNSIGNED_BYTE, out);
    }
}
