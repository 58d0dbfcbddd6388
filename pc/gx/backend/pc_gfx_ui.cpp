// The port's 2-D drawing: textured, coloured triangles in a pixel space with
// y down, with ellipses and rings cut out in the fragment shader; and the
// renderer through which Dear ImGui's draw data and font texture reach the
// graphics interface.
#include "pc_gfx_internal.h"
#include "pc_gx_state.h"
#include "pc_shader_sources.h"

#include <glad/gl.h>
#include <imgui.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// ---------------------------------------------------------------------------
// OpenGL UI drawing

// The macros the shared UI sources are written against, as plain GLSL 3.30.
static const char kUiPrelude[] =
    "#version 330 core\n"
    "#define VS_IN(n) layout(location = n) in\n"
    "#define VARYING_OUT(n) out\n"
    "#define VARYING_IN(n) in\n"
    "#define FRAG_OUT layout(location = 0) out vec4\n"
    "#define DATA_BLOCK(b, name, type, var, n) uniform type var[n]\n"
    "#define TEXTURE(b) uniform sampler2D\n"
    "#line 1\n";

const char* pc_gfx_gl_ui_prelude(void) { return kUiPrelude; }

// One build is tried. UI_FAILED makes later UI draws return at once, so a broken shader costs one
// log entry and not one per draw, until pc_gfx_ui_forget puts the state back to UI_NOT_MADE.
enum UiProgramState { UI_NOT_MADE, UI_READY, UI_FAILED };

static UiProgramState s_ui_state = UI_NOT_MADE;
static GLuint s_ui_program = 0;
static GLuint s_ui_vao = 0;
static GLuint s_ui_vbo = 0;
static GLuint s_ui_ibo = 0;
static GLint s_ui_space_loc = -1;
// Handle of a 1x1 white texture, made at the first draw that names no texture; 0 means not made
// yet.
static s32 s_white = 0;

// GL joins the two strings into one source. The prelude goes first because #version must precede
// other code, and its closing #line makes the log count lines from the shared source. A failed
// compile is only logged here; the shader is returned all the same and the link in make_ui_program
// then fails.
static GLuint compile_stage(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    const char* parts[2] = {kUiPrelude, source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512];
        GLsizei len = 0;
        glGetShaderInfoLog(shader, sizeof(log), &len, log);
        // The length GL reports leaves out the terminator, so the zero goes right after the text,
        // or in the last byte if the length reaches the buffer's size.
        log[len < static_cast<GLsizei>(sizeof(log)) ? len : static_cast<GLsizei>(sizeof(log)) - 1] = '\0';
        fprintf(stderr, "[PC/gfx] UI shader: %s\n", log);
    }
    return shader;
}

// Builds the program first and the vertex state after it, so a failed link returns with no vertex
// array or buffers made.
static bool make_ui_program(void) {
    GLuint vs = compile_stage(GL_VERTEX_SHADER, pc_shader_ui_vert);
    GLuint fs = compile_stage(GL_FRAGMENT_SHADER, pc_shader_ui_frag);
    GLuint prog = glCreateProgram();
    glAttachShader(prog, vs);
    glAttachShader(prog, fs);
    glLinkProgram(prog);
    // Shaders attached to a program are only marked here; GL frees them when the program goes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(prog, GL_LINK_STATUS, &ok);
    if (!ok) {
        fprintf(stderr, "[PC/gfx] UI program failed to link\n");
        glDeleteProgram(prog);
        return false;
    }
    s_ui_program = prog;
    s_ui_space_loc = glGetUniformLocation(prog, "ui_space");
    // glUniform1i writes to the program in use, so this one is bound for a moment to tie u_tex to
    // texture unit 0. The program recorded in g_gx is then bound again, which keeps that record
    // true.
    glUseProgram(prog);
    glUniform1i(glGetUniformLocation(prog, "u_tex"), 0);
    glUseProgram(g_gx.current_program);

    glGenVertexArrays(1, &s_ui_vao);
    glGenBuffers(1, &s_ui_vbo);
    glGenBuffers(1, &s_ui_ibo);
    glBindVertexArray(s_ui_vao);
    glBindBuffer(GL_ARRAY_BUFFER, s_ui_vbo);
    // The attribute numbers 0 to 4 have to agree with the VS_IN numbers in the vertex shader. The
    // offsets come from the struct, so moving a field needs no change here, but a changed type or
    // component count does.
    const GLsizei stride = sizeof(PCGfxUIVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(PCGfxUIVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(PCGfxUIVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(PCGfxUIVertex, local)));
    glEnableVertexAttribArray(3);
    // GL_TRUE scales the bytes to 0..1, so a colour byte of 255 reaches the shader as 1.0 and 128
    // as about 0.502.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(PCGfxUIVertex, color)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(PCGfxUIVertex, shape)));
    // The index buffer binding is part of the vertex array's state, so it is made while the array
    // is bound. Unbinding the array afterwards keeps later index buffer bindings from changing it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s_ui_ibo);
    glBindVertexArray(0);
    return true;
}

void pc_gfx_gl_draw_ui(s32 texture, const PCGfxUIVertex* vertices, s32 vertex_count, const u16* indices,
                       s32 index_count, f32 space_width, f32 space_height) {
    // Draws one batch of triangles, with indices or, if that pointer is null, straight from the
    // vertices. Positions are in a space of space_width by space_height. The program is made on
    // the first call, so a GL context must be current by then.
    if (s_ui_state == UI_FAILED) return;
    if (s_ui_state == UI_NOT_MADE) {
        s_ui_state = make_ui_program() ? UI_READY : UI_FAILED;
        if (s_ui_state == UI_FAILED) return;
    }
    if (!vertices || vertex_count <= 0) return;
    if (indices && index_count <= 0) return;

    // The shader samples a texture in every case. White stands in for none, so that multiplying by
    // the sample leaves the vertex colour as it is.
    if (texture == 0) {
        if (s_white == 0) {
            static const u8 kWhite[4] = {255, 255, 255, 255};
            s_white = pc_gfx_tex_new();
            pc_gfx_tex_upload(s_white, 1, 1, PC_GFX_TEXFMT_RGBA8, kWhite, sizeof(kWhite), PC_GFX_FILTER_NEAREST);
        }
        texture = s_white;
    }

    // The active unit is read before it is changed, and the 2-D binding after the switch, since
    // that binding belongs to the unit. The end of the function puts them back in reverse order,
    // the texture while unit 0 is still active.
    GLint prev_unit = GL_TEXTURE0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &prev_unit);
    glActiveTexture(GL_TEXTURE0);
    GLint prev_tex = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &prev_tex);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));

    glUseProgram(s_ui_program);
    // The next GX draw sees another program in use and binds its own again.
    g_gx.current_program = s_ui_program;
    glUniform4f(s_ui_space_loc, space_width, space_height, 0.0f, 0.0f);

    glBindVertexArray(s_ui_vao);
    glBindBuffer(GL_ARRAY_BUFFER, s_ui_vbo);
    // Both buffers get new storage on each draw, so the driver need not wait for an earlier draw
    // that still reads the old contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertex_count) * static_cast<GLsizeiptr>(sizeof(PCGfxUIVertex)),
                 vertices, GL_STREAM_DRAW);
    if (indices) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s_ui_ibo);
        // Indices are 16-bit, hence two bytes each: 6 indices for a quad take 12 bytes.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(index_count) * 2, indices, GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, index_count, GL_UNSIGNED_SHORT, nullptr);
    } else {
        glDrawArrays(GL_TRIANGLES, 0, vertex_count);
    }

    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(prev_tex));
    glActiveTexture(static_cast<GLenum>(prev_unit));
}

// Deletes the GL objects but leaves their names in the variables. pc_gfx_ui_forget is what clears
// them, and it must run before drawing starts again in a new context.
void pc_gfx_gl_ui_close(void) {
    if (s_ui_program) glDeleteProgram(s_ui_program);
    if (s_ui_vao) glDeleteVertexArrays(1, &s_ui_vao);
    if (s_ui_vbo) glDeleteBuffers(1, &s_ui_vbo);
    if (s_ui_ibo) glDeleteBuffers(1, &s_ui_ibo);
    if (s_white) pc_gfx_tex_delete(s_white);
}

// ---------------------------------------------------------------------------
// Dear ImGui renderer

// The font atlas texture as last made, and the atlas pixels it was made
// from (a rebuilt atlas has new pixels).
static s32 s_font_handle = 0;
static const void* s_font_pixels = nullptr;
static bool s_font_failed = false;

// The converted vertices of one draw list, reused for the whole run.
static PCGfxUIVertex* s_ui_vertices = nullptr;
static s32 s_ui_vertex_capacity = 0;

// Clears the records without deleting a GPU object. The converted vertex array is ordinary memory,
// so it stays and is used again.
void pc_gfx_ui_forget(void) {
    s_ui_state = UI_NOT_MADE;
    s_ui_program = 0;
    s_ui_vao = s_ui_vbo = s_ui_ibo = 0;
    s_ui_space_loc = -1;
    s_white = 0;
    // The font texture went with the window; the next frame makes it again.
    s_font_handle = 0;
    s_font_pixels = nullptr;
}

// ImGui's texture ids carry the port's handles by value. Going through intptr_t widens the 32-bit
// handle to pointer size and back without loss, and handle 0 becomes a null id.
static ImTextureID to_texture_id(s32 handle) { return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(handle)); }
static s32 from_texture_id(ImTextureID id) { return static_cast<s32>(reinterpret_cast<intptr_t>(id)); }

namespace gui {

// Needs a current ImGui context, since GetIO reads it.
void pc_gui_render_init(void) {
    ImGuiIO& io = ImGui::GetIO();
    io.BackendRendererName = "pc_gfx";
    // Per-command vertex offsets are honoured, so large lists keep 16-bit
    // indices.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
}

// Makes sure the atlas has a live texture and returns whether it does. The texture is kept if the
// atlas still names our handle and its pixels are the ones uploaded. Null pixels also count as
// current, because ImGui may drop its copy after an upload.
bool update_texture(ImFontAtlas* atlas) {
    if (!atlas) return false;
    const bool current = s_font_handle != 0 && atlas->TexID == to_texture_id(s_font_handle) &&
                         (atlas->TexPixelsRGBA32 == nullptr || atlas->TexPixelsRGBA32 == s_font_pixels);
    if (current) return true;

    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    atlas->GetTexDataAsRGBA32(&pixels, &width, &height);
    // The old texture goes and the atlas id is zeroed before the new upload, so a failure on the
    // way leaves no id of a deleted texture behind.
    if (s_font_handle) pc_gfx_tex_delete(s_font_handle);
    s_font_handle = 0;
    s_font_pixels = nullptr;
    atlas->SetTexID(to_texture_id(0));
    if (!pixels || width <= 0 || height <= 0) return false;

    pc_gfx_tex_error(); // old errors are not this upload's
    s32 handle = pc_gfx_tex_new();
    if (handle != 0) {
        pc_gfx_tex_upload(handle, width, height, PC_GFX_TEXFMT_RGBA8, pixels,
                          static_cast<u64>(width) * static_cast<u64>(height) * 4u, PC_GFX_FILTER_LINEAR);
        if (pc_gfx_tex_error()) {
            pc_gfx_tex_delete(handle);
            handle = 0;
        }
    }
    if (handle == 0) {
        // The menus then draw without text; said once until a creation works.
        if (!s_font_failed) fprintf(stderr, "[PC/gfx] The menu font texture could not be made\n");
        s_font_failed = true;
        return false;
    }
    s_font_failed = false;
    s_font_handle = handle;
    s_font_pixels = atlas->TexPixelsRGBA32;
    atlas->SetTexID(to_texture_id(handle));
    return true;
}

// Grows by half, or to the need if that is more, and to at least 8: from 0 a need of 5 gives 8,
// then 9 gives 12, then 100 gives 100. If realloc fails, the old array and capacity stand, so
// callers must compare the capacity with their count afterwards.
static void reserve_vertices(s32 need) {
    if (need <= s_ui_vertex_capacity) return;
    s32 capacity = s_ui_vertex_capacity + s_ui_vertex_capacity / 2;
    if (capacity < need) capacity = need;
    if (capacity < 8) capacity = 8;
    void* grown = std::realloc(s_ui_vertices, sizeof(PCGfxUIVertex) * static_cast<size_t>(capacity));
    if (!grown) return;
    s_ui_vertices = static_cast<PCGfxUIVertex*>(grown);
    s_ui_vertex_capacity = capacity;
}

void pc_gui_render_draw(ImDrawData* data, s32 fb_width, s32 fb_height, bool draw) {
    // Commands carry the font texture id from the time they were recorded;
    // one made or remade just now replaces it, so the first frame already
    // draws text rather than blocks of the white texture.
    ImTextureID font_before = nullptr, font_after = nullptr;
    if (ImGui::GetCurrentContext()) {
        ImFontAtlas* fonts = ImGui::GetIO().Fonts;
        // The id is read on both sides of the update, which runs even when draw is false, so the
        // atlas is ready ahead of the first visible frame.
        font_before = fonts->TexID;
        update_texture(fonts);
        font_after = fonts->TexID;
    }
    if (!draw || !data || fb_width < 1 || fb_height < 1) return;

    pc_gfx_viewport(0, 0, fb_width, fb_height);
    pc_gfx_blend(1);
    pc_gfx_blend_subtract(0);
    pc_gfx_blend_func_separate(PC_GFX_BLEND_SRC_ALPHA, PC_GFX_BLEND_INV_SRC_ALPHA, PC_GFX_BLEND_ONE,
                               PC_GFX_BLEND_INV_SRC_ALPHA);
    pc_gfx_cull(PC_GFX_CULL_NONE);
    pc_gfx_depth_test(0);
    pc_gfx_color_write(1, 1);
    pc_gfx_scissor_test(1);

    const f32 px = data->DisplayPos.x, py = data->DisplayPos.y;
    const f32 sx = data->FramebufferScale.x, sy = data->FramebufferScale.y;
    const f32 fbw = static_cast<f32>(fb_width), fbh = static_cast<f32>(fb_height);

    for (int l = 0; l < data->CmdListsCount; l++) {
        const ImDrawList* list = data->CmdLists[l];
        const s32 count = list->VtxBuffer.Size;
        reserve_vertices(count);
        // The array could not grow, so this list is left out and the following ones are still
        // tried.
        if (count > s_ui_vertex_capacity) continue;
        for (s32 i = 0; i < count; i++) {
            const ImDrawVert& v = list->VtxBuffer[i];
            PCGfxUIVertex& o = s_ui_vertices[i];
            o.position[0] = v.pos.x - px;
            o.position[1] = v.pos.y - py;
            o.uv[0] = v.uv.x;
            o.uv[1] = v.uv.y;
            // The array comes from realloc and is reused, so the unused fields have to be zeroed
            // on each pass.
            o.local[0] = o.local[1] = 0.0f;
            // ImGui packs red in the lowest byte: 0x80FF0000 gives red 0, green 0, blue 255, alpha
            // 128.
            o.color[0] = static_cast<u8>(v.col & 0xFF);
            o.color[1] = static_cast<u8>((v.col >> 8) & 0xFF);
            o.color[2] = static_cast<u8>((v.col >> 16) & 0xFF);
            o.color[3] = static_cast<u8>((v.col >> 24) & 0xFF);
            o.shape[0] = o.shape[1] = 0.0f;
        }

        for (int c = 0; c < list->CmdBuffer.Size; c++) {
            const ImDrawCmd& cmd = list->CmdBuffer[c];
            if (cmd.UserCallback) {
                // ImDrawCallback_ResetRenderState is a marker value and not a function, so it must
                // never be called.
                if (cmd.UserCallback != ImDrawCallback_ResetRenderState) cmd.UserCallback(list, &cmd);
                continue;
            }
            // Clip rectangles are in ImGui's display units and the scissor is in framebuffer
            // pixels: with a scale of 2 and a display origin of 0, an edge at 10 lands on pixel
            // 20.
            f32 left = sx * (cmd.ClipRect.x - px), top = sy * (cmd.ClipRect.y - py);
            f32 right = sx * (cmd.ClipRect.z - px), bottom = sy * (cmd.ClipRect.w - py);
            if (left < 0.0f) left = 0.0f;
            if (top < 0.0f) top = 0.0f;
            if (right > fbw) right = fbw;
            if (bottom > fbh) bottom = fbh;
            if (left >= right || top >= bottom || cmd.ElemCount == 0) continue;
            // The range must lie inside the list; a command that reaches
            // past it is not drawn.
            if (cmd.IdxOffset + cmd.ElemCount > static_cast<unsigned>(list->IdxBuffer.Size)) continue;
            if (cmd.VtxOffset >= static_cast<unsigned>(count)) continue;

            // The scissor counts y from the bottom: with a height of 720, a top of 100 and a
            // bottom of 300, it starts at 420 and is 200 high.
            pc_gfx_scissor(static_cast<s32>(left), static_cast<s32>(fbh - bottom), static_cast<s32>(right - left),
                           static_cast<s32>(bottom - top));
            const ImDrawIdx* idx = list->IdxBuffer.Data + cmd.IdxOffset;
            u32 largest = 0;
            for (unsigned i = 0; i < cmd.ElemCount; i++) {
                if (idx[i] > largest) largest = idx[i];
            }
            // The highest index decides how many vertices are sent. Indices 0 1 2 2 3 0 give 3, so
            // 4 vertices go out and not the whole list.
            if (cmd.VtxOffset + largest >= static_cast<unsigned>(count)) continue;
            ImTextureID tex = cmd.GetTexID();
            if (tex == font_before) tex = font_after;
            // Positions stay in display units, so the display size is given as the space. The
            // indices are relative to the command's vertex offset, hence the shifted vertex
            // pointer.
            pc_gfx_draw_ui(from_texture_id(tex), s_ui_vertices + cmd.VtxOffset,
                           static_cast<s32>(largest + 1), idx, static_cast<s32>(cmd.ElemCount), data->DisplaySize.x,
                           data->DisplaySize.y);
        }
    }
    pc_gfx_scissor_test(0);
}

} // namespace gui
