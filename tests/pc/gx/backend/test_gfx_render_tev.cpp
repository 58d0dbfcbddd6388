// GX shaders on a real OpenGL context (Mesa llvmpipe under Xvfb): quads drawn
// with TEV configurations, read back and compared against a small CPU model
// of the TEV equations, through the uber program and through the specialised
// program of each configuration.
#include "pc_platform.h"
#include "pc_gx_config.h"
#include "pc_gx_shader_internal.h"
#include "pc_gx_state.h"
#include "pc_main.h"
#include "pc_settings.h"
#include "pi_test.h"

#include <SDL.h>
#include <glad/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {

// FB is the side of the square render target in pixels. TEXTURES counts the directly sampled
// textures. The index TEXTURES itself is one past them and does two jobs: it is the slot of the
// indirect texture, and in the random test it is the drawn number that stands for no texture.
enum { FB = 32, TEXTURES = 4 };

// ---------------------------------------------------------------------------
// CPU model of what a GX draw computes per pixel.

struct C4 {
    // Red, green, blue, alpha as floats where 1 is full. Values may leave 0..1, because a stage
    // with its clamp off passes them on as they are.
    float v[4];
    float& operator[](int i) { return v[i]; }
    float operator[](int i) const { return v[i]; }
};

C4 rgba(const u8 c[4]) { return {{c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f}}; }
C4 rgba(const f32 c[4]) { return {{c[0], c[1], c[2], c[3]}}; }

// Channel i of the result is the input channel that entry i of the table names. With table {2, 1,
// 0, 3}, (10, 20, 30, 255) becomes (30, 20, 10, 255).
C4 swizzle(const C4& c, s32 table) {
    const s32* t = g_gx.swap_table[table & 3];
    return {{c[t[0] & 3], c[t[1] & 3], c[t[2] & 3], c[t[3] & 3]}};
}

// Needs sel of 16 or more, since a negative k would index before the array. The low two bits of k
// choose the constant and the rest the channel: 20 gives k = 4, so constant 0, channel 1 (green);
// 31 gives k = 15, so constant 3, channel 3 (alpha).
float konst_channel(s32 sel) {
    s32 k = sel - 16;
    return g_gx.kcolor[k % 4][std::min(k / 4, 3)];
}

// Selections 0 to 7 are the fractions 8/8 down to 1/8, 8 to 11 are zero, 12 to 15 a whole
// constant, and from 16 on a single channel spread over red, green and blue. Selection 6 is 2/8,
// which reads back as byte 64.
void konst_color(s32 sel, float out[3]) {
    for (int i = 0; i < 3; ++i) {
        if (sel < 8) out[i] = (8 - sel) / 8.0f;
        else if (sel < 12) out[i] = 0.0f;
        else if (sel < 16) out[i] = g_gx.kcolor[sel - 12][i];
        else out[i] = konst_channel(sel);
    }
}

// Differs from the colour selection at 12 to 15, which give zero here, because a whole constant
// has no meaning for a single channel.
float konst_alpha(s32 sel) {
    if (sel < 8) return (8 - sel) / 8.0f;
    if (sel < 16) return 0.0f;
    return konst_channel(sel);
}

// A value other than 1 or 2 means no bias, and below a value other than 1 to 3 means a scale of 1.
// The model is fed only values within the ranges.
float bias_of(s32 b) { return b == 1 ? 0.5f : b == 2 ? -0.5f : 0.0f; }
float scale_of(s32 s) { return s == 1 ? 2.0f : s == 2 ? 4.0f : s == 3 ? 0.5f : 1.0f; }

// The model holds just the inputs that are not in g_gx, the texels and the vertex colour, and
// reads the stage settings straight from g_gx. pixel() must therefore run after the state is set
// up, and both arrays must match what is uploaded and drawn.
struct Model {
    u8 texels[TEXTURES][2][2][4];  // [texture][row][column][channel]
    u8 vertex_color[4];

    // The texel a stage sees in quadrant (qx, qy).
    C4 texture(s32 s, s32 qx, s32 qy) const {
        // The texture coordinate of the stage is not looked at: with the generators left as
        // base_state sets them, coordinates 0 and 1 both carry the quad's own 0..1 range.
        const PCGXTevStage& st = g_gx.tev[s];
        bool reads = false;
        // Colour inputs 8 and 9 and alpha input 4 are the ones that take the texture. For a stage
        // without them the white returned below never reaches the result. What matters there is
        // the map test: 0xFF, the mark for no map, is above TEXTURES and so gives white too.
        for (s32 i = 0; i < 4; ++i) reads |= st.color_in[i] == 8 || st.color_in[i] == 9 || st.alpha_in[i] == 4;
        if (!reads || st.tex_map < 0 || st.tex_map >= TEXTURES) return {{1, 1, 1, 1}};
        // Row before column, the same order as the uploaded array, so qy comes first.
        return rgba(texels[st.tex_map][qy][qx]);
    }

    // Models channel 0 without lighting, which is enough for the random test because it never
    // switches lighting on. Colour and alpha pick their source separately: 1 takes the vertex,
    // anything else the material register.
    C4 rasterised() const {
        if (g_gx.num_chans == 0) return {{1, 1, 1, 1}};
        const PCGXChanCtrl& col = g_gx.chan[0][PC_GX_CHAN_COLOR];
        const PCGXChanCtrl& alp = g_gx.chan[0][PC_GX_CHAN_ALPHA];
        C4 vtx = rgba(vertex_color);
        C4 mat = col.mat_src == 1 ? vtx : rgba(g_gx.mat_color[0]);
        C4 out = mat;
        out[3] = alp.mat_src == 1 ? vtx[3] : g_gx.mat_color[0][3];
        return out;
    }

    // Runs the stages in order over four registers that start from tev_reg. A stage sees what
    // earlier stages wrote, and the pixel is register 0 at the end, whatever register the last
    // stage wrote.
    C4 pixel(s32 qx, s32 qy) const {
        C4 reg[4];
        for (int r = 0; r < 4; ++r) reg[r] = rgba(g_gx.tev_reg[r]);
        // The rasterised colour is the same for all stages; each stage applies its own swap table
        // to it, so the unswapped value is kept here.
        const C4 ras_raw = rasterised();
        const s32 stages = std::min(g_gx.num_tev_stages, 4);
        for (s32 s = 0; s < stages; ++s) {
            const PCGXTevStage& st = g_gx.tev[s];
            const C4 tex = swizzle(texture(s, qx, qy), st.tex_swap);
            const C4 ras = swizzle(ras_raw, st.ras_swap);
            float kc[3];
            konst_color(st.kcolor_sel, kc);
            const float ka = konst_alpha(st.kalpha_sel);

            float in[4][3];
            float ain[4];
            for (int i = 0; i < 4; ++i) {
                // Codes 0 to 7 go over the registers in pairs: even is the register's colour, odd
                // its alpha spread over the three channels, so 5 is the alpha of register 2. Code
                // 15 matches no branch and leaves zero.
                const s32 a = st.color_in[i];
                for (int ch = 0; ch < 3; ++ch) {
                    float v = 0;
                    if (a < 8) v = (a & 1) ? reg[a / 2][3] : reg[a / 2][ch];
                    else if (a == 8) v = tex[ch];
                    else if (a == 9) v = tex[3];
                    else if (a == 10) v = ras[ch];
                    else if (a == 11) v = ras[3];
                    else if (a == 12) v = 1;
                    else if (a == 13) v = 0.5f;
                    else if (a == 14) v = kc[ch];
                    in[i][ch] = v;
                }
                // Alpha codes 0 to 3 name a register directly, without the pairs the colour codes
                // use. Code 7 is zero.
                const s32 b = st.alpha_in[i];
                ain[i] = b < 4 ? reg[b][3] : b == 4 ? tex[3] : b == 5 ? ras[3] : b == 6 ? ka : 0.0f;
            }
            float rgb[3];
            for (int ch = 0; ch < 3; ++ch) {
                // Input 2 blends between inputs 0 and 1, then the blend is added to or taken from
                // input 3. With inputs 0.2, 0.6, 0.5 and 0.5 the blend is 0.4 and the sum 0.9;
                // bias 1 makes it 1.4, scale 1 makes it 2.8, and the clamp cuts it to 1.
                float m = in[0][ch] * (1 - in[2][ch]) + in[1][ch] * in[2][ch];
                float r = st.color_op == 1 ? in[3][ch] - m : in[3][ch] + m;
                r = (r + bias_of(st.color_bias)) * scale_of(st.color_scale);
                // With the clamp off, the value goes into the register out of range and later
                // stages calculate with it. Clamping here regardless would give a different
                // picture for a later stage that subtracts or halves.
                if (st.color_clamp) r = std::clamp(r, 0.0f, 1.0f);
                rgb[ch] = r;
            }
            float am = ain[0] * (1 - ain[2]) + ain[1] * ain[2];
            float a = st.alpha_op == 1 ? ain[3] - am : ain[3] + am;
            a = (a + bias_of(st.alpha_bias)) * scale_of(st.alpha_scale);
            if (st.alpha_clamp) a = std::clamp(a, 0.0f, 1.0f);
            // Written only after both colour and alpha are worked out, so a stage that reads and
            // writes the same register still reads the old value. Colour and alpha can go to
            // different registers.
            for (int ch = 0; ch < 3; ++ch) reg[st.color_out & 3][ch] = rgb[ch];
            reg[st.alpha_out & 3][3] = a;
        }
        return reg[0];
    }
};

// ---------------------------------------------------------------------------
// OpenGL harness: its own window, an RGBA8 target and a quad.

SDL_Window* s_window = nullptr;
SDL_GLContext s_context = nullptr;
// The vertex array records the attribute layout over s_vbo once in open_gl; draw() then only binds
// the two and refills the buffer.
GLuint s_fbo = 0, s_rb = 0, s_vao = 0, s_vbo = 0;
GLuint s_tex[TEXTURES + 1] = {};  // the last one for indirect tests
// True only once the context and the GX programs both exist. SetUp skips tests while it is false,
// and TearDownTestSuite uses it to decide whether there are programs to shut down.
bool s_ready = false;
// Why the suite cannot run, shown as the skip message of its tests.
std::string s_why;
// A pointer, so that the folder is made when the suite starts and removed when it ends rather than
// at static initialisation.
pi_test::ScratchDir* s_dir = nullptr;

// On failure it returns false with the reason in s_why and frees nothing itself. Whatever window
// or context was made by then is released by TearDownTestSuite.
bool open_gl() {
    if (pc_sdl_init(SDL_INIT_VIDEO) != 0) {
        s_why = SDL_GetError();
        return false;
    }
    // SDL reads these attributes when the window and the context are created, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    // The window can stay hidden because it only serves to get a context: drawing and reading back
    // go through the framebuffer object.
    s_window = SDL_CreateWindow("gx tev", 0, 0, FB, FB, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!s_window) {
        s_why = SDL_GetError();
        return false;
    }
    s_context = SDL_GL_CreateContext(s_window);
    // Creating the context also makes it current, which the loader needs. The test short-circuits,
    // so the loader is not called without a context.
    if (!s_context || !gladLoadGL((GLADloadfunc)SDL_GL_GetProcAddress)) {
        s_why = "no OpenGL 3.3 core context";
        return false;
    }
    glGenFramebuffers(1, &s_fbo);
    glGenRenderbuffers(1, &s_rb);
    glBindRenderbuffer(GL_RENDERBUFFER, s_rb);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, FB, FB);
    glBindFramebuffer(GL_FRAMEBUFFER, s_fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, s_rb);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        s_why = "incomplete framebuffer";
        return false;
    }
    glGenVertexArrays(1, &s_vao);
    glGenBuffers(1, &s_vbo);
    // A core profile cannot draw without a vertex array object. Each glVertexAttribPointer call
    // also captures the array buffer bound at that moment, so s_vbo has to be bound before the
    // calls below.
    glBindVertexArray(s_vao);
    glBindBuffer(GL_ARRAY_BUFFER, s_vbo);
    const GLsizei stride = sizeof(PCGXVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(PCGXVertex, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(PCGXVertex, normal));
    glEnableVertexAttribArray(2);
    // Normalised: a vertex colour byte of 200 reaches the shader as 200/255, the same conversion
    // that the model's rgba() makes.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, (void*)offsetof(PCGXVertex, color));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(PCGXVertex, texcoord));
    glGenTextures(TEXTURES + 1, s_tex);
    for (GLuint t : s_tex) {
        glBindTexture(GL_TEXTURE_2D, t);
        // The default minifying filter needs mipmaps, and a texture without them is incomplete.
        // Nearest sampling also makes each read pixel show one exact texel, which the expected
        // colours depend on.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    return true;
}

// Row 0 of the array lands at t = 0, the bottom of the quad, so texels[qy][qx] and
// Pixels.q[qy][qx] count the same way. The texture stays bound to the active unit; draw() binds
// its units afresh, so that does no harm.
void upload_texture(GLuint tex, const u8 texels[2][2][4]) {
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
}

// Quadrant colours of the 32 x 32 target: [qy][qx] with y up, so quadrant
// (qx, qy) shows texel (qx, qy) of a 2 x 2 texture.
struct Pixels {
    u8 q[2][2][4];
};

// Draws a full-target quad with whichever program is in use and reads one pixel per quadrant. It
// does not choose the program or upload state: pc_gx_tev_use has to come first.
Pixels draw(const u8 color[4], const f32 normal[3], f32 z) {
    glBindFramebuffer(GL_FRAMEBUFFER, s_fbo);
    glViewport(0, 0, FB, FB);
    // Switched off so that the bytes read back are the shader's own output, not mixed with or
    // rejected by state left over from elsewhere.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    // Cleared to zero in alpha as well, so a discarded pixel reads as (0, 0, 0, 0). The alpha
    // compare cases expect just that.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);

    // The units and their textures come from the current GX state, so the test binds what the
    // shader side asks for instead of assuming unit n is map n. A handle of zero or less leaves
    // the unit without a texture.
    s32 handles[PC_GX_TEX_UNITS];
    pc_gx_shader_textures(handles);
    for (s32 u = 0; u < PC_GX_TEX_UNITS; ++u) {
        glActiveTexture(GL_TEXTURE0 + u);
        glBindTexture(GL_TEXTURE_2D, handles[u] > 0 ? (GLuint)handles[u] : 0u);
    }
    // Back to unit 0, so that a following upload_texture does not rebind whichever unit came last
    // in the loop.
    glActiveTexture(GL_TEXTURE0);

    PCGXVertex v[4] = {};
    // Triangle strip order: bottom left, bottom right, top left, top right. The coordinates below
    // map -1..1 to 0..1, so s grows to the right and t upwards.
    const f32 pos[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
        v[i].position[0] = pos[i][0];
        v[i].position[1] = pos[i][1];
        v[i].position[2] = z;
        std::memcpy(v[i].normal, normal, sizeof v[i].normal);
        std::memcpy(v[i].color, color, 4);
        v[i].texcoord[0] = (pos[i][0] + 1) / 2;
        v[i].texcoord[1] = (pos[i][1] + 1) / 2;
    }
    glBindVertexArray(s_vao);
    glBindBuffer(GL_ARRAY_BUFFER, s_vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof v, v, GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);

    Pixels px;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The reads are at pixels 8 and 24, well inside the quadrants. Their centres have coordinates
    // 8.5/32 = 0.266 and 24.5/32 = 0.766, which fall on texels 0 and 1; the indirect cases are
    // worked out from these two numbers.
    for (int qy = 0; qy < 2; ++qy)
        for (int qx = 0; qx < 2; ++qx) glReadPixels(8 + 16 * qx, 8 + 16 * qy, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px.q[qy][qx]);
    return px;
}

// The state every case starts from: identity transforms, no texture
// matrices, one channel, compares always.
void base_state() {
    // This also clears the configuration and the current program kept in g_gx. A draw after it
    // needs a full pc_gx_shader_update(0xFFFF) first, as draw_both does.
    std::memset(&g_gx, 0, sizeof g_gx);
    for (int i = 0; i < 4; ++i) g_gx.proj[i][i] = 1.0f;
    for (int i = 0; i < 3; ++i) {
        g_gx.pos_mtx[0][i][i] = 1.0f;
        g_gx.nrm_mtx[0][i][i] = 1.0f;
    }
    // Leaving these at 0 would choose texture matrix slot 0, which has just been cleared, and
    // every coordinate would collapse to one point.
    g_gx.texgen[0].mtx = g_gx.texgen[1].mtx = 60;
    g_gx.num_chans = 1;
    // 7 lets every alpha through for both compares, so a case that sets up only the first compare
    // gets that one alone.
    g_gx.alpha_comp0 = g_gx.alpha_comp1 = 7;
    // Identity tables. The zeros left by the memset would fill all four channels with red.
    for (s32 t = 0; t < 4; ++t)
        for (s32 c = 0; c < 4; ++c) g_gx.swap_table[t][c] = c;
    for (s32 m = 0; m < TEXTURES; ++m) g_gx.texmap[m].handle = (s32)s_tex[m];
    g_gx.texmap[TEXTURES].handle = (s32)s_tex[TEXTURES];
    for (s32 s = 0; s < 4; ++s) {
        PCGXTevStage& st = g_gx.tev[s];
        // Codes 15 and 7 are the zero inputs. A case then needs to set just input 3: the blend of
        // the other three is zero, and the stage passes input 3 through unchanged.
        for (int i = 0; i < 4; ++i) st.color_in[i] = 15, st.alpha_in[i] = 7;
        // 0xFF marks a stage without a map and without a coordinate; 0 would name real ones.
        st.tex_map = 0xFF;
        st.tex_coord = 0xFF;
    }
}

// Program that the uber pass used, so the specialised pass can show it ran
// on another one.
struct DrawResult {
    Pixels uber;
    Pixels specialised;
    // As pc_gx_tev_program_state reports it: 0 when no program was made for the configuration, 2
    // when it is ready to draw. Waiting ends at 2 or above, but expect_pixels accepts exactly 2.
    s32 specialised_state;
    bool distinct_program;
    // The uber variant of the stage count, for configurations that have one
    // (one to four stages, no indirect stage).
    bool has_variant;
    Pixels variant;
    s32 variant_state;
    bool variant_distinct;  // drew with neither the uber nor the specialised program
    // Each pass's draw counted under the program that drew it (uber,
    // specialised, variant); -1 where it was counted under another or twice.
    int counted[3];
};

// Which kind a draw through pc_gx_tev_use(flags) was counted as: 0 uber,
// 1 specialised, 2 variant, -1 not exactly one.
int counted_kind(u32 flags) {
    u64 b[3] = {}, a[3] = {};
    // The call hands back specialised, variant, uber in that order, while the arrays are indexed
    // uber, specialised, variant. Keep the crossed indices the same in both calls.
    pc_gx_tev_draw_counts(&b[1], &b[2], &b[0]);
    pc_gx_tev_use(flags);
    pc_gx_tev_draw_counts(&a[1], &a[2], &a[0]);
    int kind = -1;
    for (int k = 0; k < 3; ++k) {
        if (a[k] - b[k] == 1 && kind == -1) kind = k;
        else if (a[k] != b[k]) return -1;
    }
    return kind;
}

// Draws the current state twice: with specialised programs off (the uber
// program) and with them on, once the configuration's program is ready.
DrawResult draw_both(const u8 color[4], const f32 normal[3], f32 z) {
    DrawResult r{};
    // Refreshes everything from g_gx, including the configuration that picks the program. The
    // flags go to the first use only; the later ones pass 0 because nothing has changed since.
    const u32 flags = pc_gx_shader_update(0xFFFF);

    g_pc_settings.specialized_shaders = 0;
    r.counted[0] = counted_kind(flags);
    const u32 uber_program = g_gx.current_program;
    r.uber = draw(color, normal, z);

    g_pc_settings.specialized_shaders = 1;
    // The program may be built in the background, and pc_gx_tev_use is called again on each turn
    // so that progress can be picked up. With a millisecond a turn the wait has an end: a program
    // that never becomes ready fails an expectation instead of hanging the run.
    for (int tries = 0; tries < 5000; ++tries) {
        pc_gx_tev_use(0);
        r.specialised_state = pc_gx_tev_program_state(&g_gx.config);
        if (r.specialised_state >= 2) break;
        glFinish();
        SDL_Delay(1);
    }
    // One further use after the wait, so that exactly one is measured however many turns the loop
    // took.
    r.counted[1] = counted_kind(0);
    r.distinct_program = g_gx.current_program != uber_program;
    const u32 specialised_program = g_gx.current_program;
    r.specialised = draw(color, normal, z);

    // Read from the packed configuration, not from num_tev_stages, since the configuration is what
    // the programs are chosen by.
    const s32 stages = g_gx.config.w[PC_GXC_NUM_STAGES];
    r.has_variant = g_gx.config.w[PC_GXC_NUM_IND] == 0 && stages >= 1 && stages <= PC_GX_CONFIG_STAGES;
    if (r.has_variant) {
        // Holds the specialised program back, which is ready by now and would otherwise be chosen
        // over the variant.
        pc_gx_tev_variants_only(1);
        for (int tries = 0; tries < 5000; ++tries) {
            pc_gx_tev_use(0);
            r.variant_state = pc_gx_tev_variant_state(stages);
            if (r.variant_state >= 2) break;
            glFinish();
            SDL_Delay(1);
        }
        r.counted[2] = counted_kind(0);
        r.variant_distinct = g_gx.current_program != uber_program && g_gx.current_program != specialised_program;
        r.variant = draw(color, normal, z);
        // Must be undone before returning, or every later test would get the variant where it
        // expects the specialised program. The use after it moves the current program back to the
        // normal choice.
        pc_gx_tev_variants_only(0);
        pc_gx_tev_use(0);
    }
    return r;
}

// Clamps, then rounds to nearest with halves away from zero: 0.6 becomes 153, 0.5 (127.5) becomes
// 128, and 1.5 becomes 255.
u8 to_byte(float v) { return (u8)std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f); }

::testing::AssertionResult near(const u8 got[4], const u8 want[4], int tol) {
    for (int c = 0; c < 4; ++c) {
        // The tolerance holds per channel, alpha included. The casts to int in the message are
        // needed because a u8 would be printed as a character.
        if (std::abs((int)got[c] - (int)want[c]) > tol) {
            return ::testing::AssertionFailure() << "got (" << (int)got[0] << ", " << (int)got[1] << ", "
                                                 << (int)got[2] << ", " << (int)got[3] << ") want (" << (int)want[0]
                                                 << ", " << (int)want[1] << ", " << (int)want[2] << ", "
                                                 << (int)want[3] << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

// Two measures of strictness: against the wanted colours a channel may be off by tol, but between
// the programs the bytes must be identical. The checks do not stop at the first failure, so one
// run shows which of the programs is wrong.
void expect_pixels(const DrawResult& r, const u8 want[2][2][4], int tol) {
    EXPECT_EQ(r.specialised_state, 2) << "the specialised program never became ready";
    EXPECT_TRUE(r.distinct_program) << "the specialised pass drew with the uber program";
    EXPECT_EQ(r.counted[0], 0) << "the uber pass's draw was not counted as the uber program's";
    EXPECT_EQ(r.counted[1], 1) << "the specialised pass's draw was not counted as specialised";
    for (int qy = 0; qy < 2; ++qy)
        for (int qx = 0; qx < 2; ++qx) {
            EXPECT_TRUE(near(r.uber.q[qy][qx], want[qy][qx], tol)) << "uber, quadrant " << qx << "," << qy;
            EXPECT_TRUE(near(r.specialised.q[qy][qx], want[qy][qx], tol)) << "specialised, quadrant " << qx << "," << qy;
        }
    // Whatever program draws a material, its pixels are the same: a run
    // on the uber program alone and one with specialised programs give the
    // same pictures.
    EXPECT_EQ(std::memcmp(r.uber.q, r.specialised.q, sizeof r.uber.q), 0) << "the uber and the specialised program differ";
    if (!r.has_variant) return;
    EXPECT_EQ(std::memcmp(r.variant.q, r.specialised.q, sizeof r.variant.q), 0) << "the variant and the specialised program differ";
    EXPECT_EQ(r.variant_state, 2) << "the uber variant never became ready";
    EXPECT_TRUE(r.variant_distinct) << "the variant pass drew with another program";
    EXPECT_EQ(r.counted[2], 2) << "the variant pass's draw was not counted as the variant's";
    for (int qy = 0; qy < 2; ++qy)
        for (int qx = 0; qx < 2; ++qx)
            EXPECT_TRUE(near(r.variant.q[qy][qx], want[qy][qx], tol)) << "variant, quadrant " << qx << "," << qy;
}

// The GL context and the table of programs live for the whole suite, while g_gx is reset for each
// test. A program built in one test is therefore still there in the next, and a test that needs an
// unbuilt configuration must use one no other test draws.
class GXRenderTev : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Checked before SDL is touched, so a machine without a display skips the tests rather
        // than failing them.
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
            s_why = "no display (run under xvfb-run)";
            return;
        }
        if (!open_gl()) return;
        // The programs' cache file goes to a folder of the suite's own.
        s_dir = new pi_test::ScratchDir();
        g_pc_settings.specialized_shaders = 1;
        pc_gx_tev_init();
        s_ready = true;
    }
    static void TearDownTestSuite() {
        // Programs are shut down while the context they belong to still exists, and before their
        // cache folder is removed. Then the context goes, then its window, then SDL.
        if (s_ready) pc_gx_tev_shutdown();
        s_ready = false;
        delete s_dir;
        s_dir = nullptr;
        if (s_context) SDL_GL_DeleteContext(s_context);
        if (s_window) SDL_DestroyWindow(s_window);
        s_context = nullptr;
        s_window = nullptr;
        SDL_Quit();
    }
    void SetUp() override {
        // The skip returns from SetUp at once, and the test body does not run, so no GL call is
        // made without a context.
        if (!s_ready) GTEST_SKIP() << s_why;
        base_state();
    }
};

// Points straight at the viewer, the direction in which the lighting cases place their lights.
const f32 k_up[3] = {0, 0, 1};

TEST_F(GXRenderTev, RandomStagesMatchTheModel) {
    // A fixed seed, so a failing round number can be run again and gives the same configuration
    // with the same standard library.
    std::mt19937 rng(20261214);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    Model model;
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        base_state();
        for (auto& tex : model.texels)
            for (auto& row : tex)
                for (auto& texel : row)
                    for (auto& c : texel) c = (u8)pick(0, 255);
        for (s32 t = 0; t < TEXTURES; ++t) upload_texture(s_tex[t], model.texels[t]);
        for (auto& c : model.vertex_color) c = (u8)pick(0, 255);

        // The stages past this count are filled with random settings all the same, which shows
        // that the programs ignore them, as the model does.
        g_gx.num_tev_stages = pick(1, 4);
        for (auto& reg : g_gx.tev_reg)
            for (auto& c : reg) c = pick(0, 255) / 255.0f;
        for (auto& k : g_gx.kcolor)
            for (auto& c : k) c = pick(0, 255) / 255.0f;
        for (auto& c : g_gx.mat_color[0]) c = pick(0, 255) / 255.0f;
        for (s32 t = 0; t < 4; ++t)
            for (s32 c = 0; c < 4; ++c) g_gx.swap_table[t][c] = pick(0, 3);
        // About one round in four has no channel, where the rasterised colour has to be white
        // whatever the material sources say.
        g_gx.num_chans = pick(0, 3) ? 1 : 0;
        g_gx.chan[0][PC_GX_CHAN_COLOR].mat_src = pick(0, 1);
        g_gx.chan[0][PC_GX_CHAN_ALPHA].mat_src = pick(0, 1);

        for (s32 s = 0; s < 4; ++s) {
            PCGXTevStage& st = g_gx.tev[s];
            for (int i = 0; i < 4; ++i) {
                st.color_in[i] = pick(0, 15);
                st.alpha_in[i] = pick(0, 7);
            }
            // These stay inside the ranges the model knows. Values outside them have their own
            // test, which compares the programs with each other and not with the model.
            st.color_op = pick(0, 1), st.alpha_op = pick(0, 1);
            st.color_bias = pick(0, 2), st.alpha_bias = pick(0, 2);
            st.color_scale = pick(0, 3), st.alpha_scale = pick(0, 3);
            // On in about two rounds of three, so out-of-range values often pass between stages
            // without being lost at every step.
            st.color_clamp = pick(0, 2) ? 1 : 0, st.alpha_clamp = pick(0, 2) ? 1 : 0;
            st.color_out = pick(0, 3), st.alpha_out = pick(0, 3);
            st.kcolor_sel = pick(0, 31), st.kalpha_sel = pick(0, 31);
            st.ras_swap = pick(0, 3), st.tex_swap = pick(0, 3);
            const int map = pick(0, TEXTURES);
            st.tex_map = map == TEXTURES ? 0xFF : map;  // sometimes no texture
            // 0xFF can meet a real map here. The model ignores the coordinate, so the programs
            // must show the quad's own texel for 0, 1 and 0xFF alike.
            const int coord = pick(0, 2);
            st.tex_coord = coord == 2 ? 0xFF : coord;
        }

        u8 want[2][2][4];
        for (int qy = 0; qy < 2; ++qy)
            for (int qx = 0; qx < 2; ++qx) {
                C4 p = model.pixel(qx, qy);
                for (int c = 0; c < 4; ++c) want[qy][qx][c] = to_byte(p[c]);
            }
        DrawResult r = draw_both(model.vertex_color, k_up, 0.0f);
        // Two steps out of 255 are allowed against the model, one more than in the fixed cases,
        // since errors can add up over four stages with scales of up to 4.
        expect_pixels(r, want, 2);
        if (HasFailure()) break;  // one broken configuration tells enough
    }
}

// Fixed cases for the parts around the stages: channels, constants,
// alpha compare, fog, lighting and indirect offsets.
struct FixedCase {
    const char* name;
    // A plain function pointer, so the lambdas of the table cannot capture anything. It runs on
    // top of base_state and the uploads, and writes only what the case changes.
    void (*setup)();
    u8 vertex[4];
    // Position z of the quad. With the identity transforms, -0.5 is an eye depth of 0.5 for the
    // fog cases.
    f32 z;
    u8 want[2][2][4];  // [qy][qx]
    f32 normal_z = 1.0f;  // vertex normal (0, 0, normal_z)
};

// Four different colours, so the colour of a quadrant tells which texel it sampled.
const u8 k_tex0[2][2][4] = {{{10, 20, 30, 255}, {40, 50, 60, 255}}, {{70, 80, 90, 255}, {100, 110, 120, 255}}};
// The same in every texel: the offset is then equal over the whole quad, wherever the indirect
// lookup samples.
const u8 k_ind_red[2][2][4] = {{{255, 0, 0, 0}, {255, 0, 0, 0}}, {{255, 0, 0, 0}, {255, 0, 0, 0}}};

// One stage passing the rasterised colour and alpha.
void pass_ras() {
    g_gx.num_tev_stages = 1;
    PCGXTevStage& st = g_gx.tev[0];
    // Input 3 alone: with the other inputs at zero, the stage's result is this input.
    st.color_in[3] = 10;
    st.alpha_in[3] = 5;
    st.color_clamp = st.alpha_clamp = 1;
    g_gx.chan[0][PC_GX_CHAN_COLOR].mat_src = 1;
    g_gx.chan[0][PC_GX_CHAN_ALPHA].mat_src = 1;
}

// One stage passing texture map 0 through an indirect offset.
void indirect_tex(s32 mtx, s32 wrap_s, s32 wrap_t) {
    g_gx.num_tev_stages = 1;
    g_gx.num_ind_stages = 1;
    g_gx.ind[0].tex_map = TEXTURES;  // the indirect texture
    PCGXTevStage& st = g_gx.tev[0];
    st.color_in[3] = 8;
    st.alpha_in[3] = 4;
    st.tex_map = 0;
    st.tex_coord = 0;
    st.ind_stage = 0;
    // Matrix numbers count from 1, with 0 for none: mtx 1 uses ind_mtx[0]. The cases that leave
    // that matrix at zero test the wrapping without an offset.
    st.ind_mtx = mtx;
    st.ind_wrap_s = wrap_s;
    st.ind_wrap_t = wrap_t;
}

// One stage passing texture map 0 sampled at the given coordinate.
void pass_tex(s32 coord) {
    g_gx.num_tev_stages = 1;
    PCGXTevStage& st = g_gx.tev[0];
    st.color_in[3] = 8;
    st.alpha_in[3] = 4;
    st.tex_map = 0;
    st.tex_coord = coord;
}

const FixedCase k_fixed[] = {
    {"no channel: rasterised colour is opaque white",
     [] {
         pass_ras();
         // Has to follow pass_ras. The vertex colour (10, 20, 30, 40) would show up if the channel
         // count were ignored.
         g_gx.num_chans = 0;
     },
     {10, 20, 30, 40}, 0.0f,
     {{{255, 255, 255, 255}, {255, 255, 255, 255}}, {{255, 255, 255, 255}, {255, 255, 255, 255}}}},
    {"stage without texture sees opaque white",
     [] {
         g_gx.num_tev_stages = 1;
         g_gx.tev[0].color_in[3] = 8;
         g_gx.tev[0].alpha_in[3] = 4;
         g_gx.tev[0].tex_map = 0;
         // The map number is valid but has no texture behind it, which must look the same as
         // having no map at all.
         g_gx.texmap[0].handle = 0;
     },
     {0, 0, 0, 0}, 0.0f,
     {{{255, 255, 255, 255}, {255, 255, 255, 255}}, {{255, 255, 255, 255}, {255, 255, 255, 255}}}},
    {"constant selection 20 is constant 0's green",
     [] {
         g_gx.num_tev_stages = 1;
         g_gx.tev[0].color_in[3] = 14;
         // 20 - 16 = 4, so constant 4 % 4 = 0 and channel 4 / 4 = 1, and 0.6 gives 153 in all
         // three channels. Taking red or blue by mistake would give 51 or 255.
         g_gx.tev[0].kcolor_sel = 20;
         g_gx.tev[0].alpha_in[3] = 6;
         g_gx.tev[0].kalpha_sel = 4;  // 4/8
         g_gx.kcolor[0][0] = 0.2f, g_gx.kcolor[0][1] = 0.6f, g_gx.kcolor[0][2] = 1.0f;
     },
     {0, 0, 0, 0}, 0.0f,
     {{{153, 153, 153, 128}, {153, 153, 153, 128}}, {{153, 153, 153, 128}, {153, 153, 153, 128}}}},
    {"alpha equal to reference 128 passes",
     [] {
         pass_ras();
         // 2 is the equal compare. The second compare still passes everything from base_state, and
         // operation 0 requires both, so the first one decides.
         g_gx.alpha_comp0 = 2, g_gx.alpha_ref0 = 128, g_gx.alpha_op = 0;
     },
     {50, 60, 70, 128}, 0.0f,
     {{{50, 60, 70, 128}, {50, 60, 70, 128}}, {{50, 60, 70, 128}, {50, 60, 70, 128}}}},
    {"alpha equal to another reference is discarded",
     [] {
         pass_ras();
         g_gx.alpha_comp0 = 2, g_gx.alpha_ref0 = 129, g_gx.alpha_op = 0;
     },
     {50, 60, 70, 128}, 0.0f,
     {{{0, 0, 0, 0}, {0, 0, 0, 0}}, {{0, 0, 0, 0}, {0, 0, 0, 0}}}},
    {"alpha compares combined by exclusive or",
     [] {
         pass_ras();
         // greater than 100 xor less than 200: both true, so discarded.
         g_gx.alpha_comp0 = 4, g_gx.alpha_ref0 = 100, g_gx.alpha_op = 2;
         g_gx.alpha_comp1 = 1, g_gx.alpha_ref1 = 200;
     },
     {50, 60, 70, 150}, 0.0f,
     {{{0, 0, 0, 0}, {0, 0, 0, 0}}, {{0, 0, 0, 0}, {0, 0, 0, 0}}}},
    {"fog with start equal to end past the start is all fog",
     [] {
         pass_ras();
         g_gx.fog_type = 2;
         // The range has no width, so a ramp divided by end minus start would divide by zero.
         // Depth 0.5 lies past 0.25 and must give the full fog colour, with the pixel's alpha
         // untouched.
         g_gx.fog_start = g_gx.fog_end = 0.25f;
         g_gx.fog_color[0] = 1.0f, g_gx.fog_color[2] = 0.5f;
     },
     {50, 60, 70, 255}, -0.5f,  // eye depth 0.5
     {{{255, 0, 128, 255}, {255, 0, 128, 255}}, {{255, 0, 128, 255}, {255, 0, 128, 255}}}},
    {"fog before its start leaves the colour",
     [] {
         pass_ras();
         g_gx.fog_type = 2;
         g_gx.fog_start = g_gx.fog_end = 0.75f;
         g_gx.fog_color[0] = 1.0f;
     },
     {50, 60, 70, 255}, -0.5f,
     {{{50, 60, 70, 255}, {50, 60, 70, 255}}, {{50, 60, 70, 255}, {50, 60, 70, 255}}}},
    {"lighting: material times ambient plus facing light",
     [] {
         pass_ras();
         // In order: lit, ambient source, material source, light mask; a source of 1 is the vertex
         // and 0 the register. Mask 0x2 is bit 1, so light 1.
         g_gx.chan[0][PC_GX_CHAN_COLOR] = {1, 0, 1, 0x2, 0, 0};  // light 1 only
         g_gx.amb_color[0][0] = 0.25f, g_gx.amb_color[0][1] = 0.25f, g_gx.amb_color[0][2] = 0.25f;
         g_gx.lights[1].pos[2] = 10.0f;  // straight in front of the normal
         g_gx.lights[1].color[0] = 0.5f, g_gx.lights[1].color[1] = 1.0f;
         // If the mask were ignored, this light's blue would lift the blue channel from 50 to 200.
         g_gx.lights[0].pos[2] = 1.0f;  // not in the mask
         g_gx.lights[0].color[2] = 1.0f;
     },
     {200, 200, 200, 255}, 0.0f,
     // 200 x clamp(0.25 + 0.5), 200 x clamp(0.25 + 1), 200 x 0.25
     {{{150, 200, 50, 255}, {150, 200, 50, 255}}, {{150, 200, 50, 255}, {150, 200, 50, 255}}}},
    {"lighting of a vertex without a normal: ambient only, no NaN",
     [] {
         pass_ras();
         g_gx.chan[0][PC_GX_CHAN_COLOR] = {1, 0, 1, 0x1, 0, 0};
         // Normalising a zero normal divides by zero. The light must add nothing, so 200, 100 and
         // 50 come out halved by the ambient alone.
         g_gx.amb_color[0][0] = g_gx.amb_color[0][1] = g_gx.amb_color[0][2] = 0.5f;
         g_gx.lights[0].pos[2] = 1.0f;
         g_gx.lights[0].color[0] = g_gx.lights[0].color[1] = g_gx.lights[0].color[2] = 1.0f;
     },
     {200, 100, 50, 255}, 0.0f,
     {{{100, 50, 25, 255}, {100, 50, 25, 255}}, {{100, 50, 25, 255}, {100, 50, 25, 255}}},
     0.0f},
    {"generator 0's matrix mirrors s for a stage on coordinate 2",
     [] {
         pass_tex(2);  // samples v_texcoord0, so generator 0 applies
         g_gx.texgen[0].mtx = 0;
         // The left column's s of 0.266 becomes 0.734 and falls on column 1, so the two columns
         // swap.
         g_gx.tex_mtx[0][0][0] = -1.0f, g_gx.tex_mtx[0][0][3] = 1.0f;  // s' = 1 - s
         g_gx.tex_mtx[0][1][1] = 1.0f;                                 // t' = t
     },
     {0, 0, 0, 0}, 0.0f,
     {{{40, 50, 60, 255}, {10, 20, 30, 255}}, {{100, 110, 120, 255}, {70, 80, 90, 255}}}},
    {"the last of four stages samples on its own coordinate, not the stage before's",
     [] {
         pass_ras();
         g_gx.num_tev_stages = 4;
         // Stages 1 to 3 start as copies of stage 0, clamps included; stages 2 and 3 then switch
         // to the texture.
         for (s32 i = 1; i < 4; ++i) g_gx.tev[i] = g_gx.tev[0];
         for (s32 i = 2; i < 4; ++i) {
             g_gx.tev[i].color_in[3] = 8;
             g_gx.tev[i].alpha_in[3] = 4;
             g_gx.tev[i].tex_map = 0;
         }
         // Stage 2 writes the plain picture and stage 3 the mirrored one over it. A stage 3 that
         // reused stage 2's coordinate would show the picture unmirrored.
         g_gx.tev[2].tex_coord = 0;  // v_texcoord0, as generated
         g_gx.tev[3].tex_coord = 1;  // v_texcoord1, s mirrored by texture matrix slot 1
         g_gx.texgen[1].mtx = 33;
         g_gx.tex_mtx[1][0][0] = -1.0f, g_gx.tex_mtx[1][0][3] = 1.0f;
         g_gx.tex_mtx[1][1][1] = 1.0f;
     },
     {0, 0, 0, 0}, 0.0f,
     {{{40, 50, 60, 255}, {10, 20, 30, 255}}, {{100, 110, 120, 255}, {70, 80, 90, 255}}}},
    {"generator 1 from the normal through texture matrix slot 1",
     [] {
         pass_tex(1);
         g_gx.texgen[1].src = 1;   // normal
         g_gx.texgen[1].mtx = 33;  // slot 1
         // With the normal (0, 0, 1), the third matrix column alone counts: s = 0.25 and t = 0.75
         // over the whole quad. That is column 0, row 1, or (70, 80, 90).
         g_gx.tex_mtx[1][0][2] = 0.25f;
         g_gx.tex_mtx[1][1][2] = 0.75f;
     },
     {0, 0, 0, 0}, 0.0f,
     {{{70, 80, 90, 255}, {70, 80, 90, 255}}, {{70, 80, 90, 255}, {70, 80, 90, 255}}}},
    {"indirect wrap 6 pins the base coordinate to 0",
     [] { indirect_tex(1, 6, 6); },
     {0, 0, 0, 0}, 0.0f,
     {{{10, 20, 30, 255}, {10, 20, 30, 255}}, {{10, 20, 30, 255}, {10, 20, 30, 255}}}},
    {"indirect wrap 3 repeats every 64 texels",
     [] { indirect_tex(1, 3, 3); },  // 0.77 wraps to 0.02: column and row 0
     {0, 0, 0, 0}, 0.0f,
     {{{10, 20, 30, 255}, {10, 20, 30, 255}}, {{10, 20, 30, 255}, {10, 20, 30, 255}}}},
    {"indirect wrap 3 keeps the base inside the first 64 texels before the offset",
     [] {
         indirect_tex(1, 3, 3);
         // With the wrap, s is 0.266 mod 0.25 = 0.016 on the left and 0.766 mod 0.25 = 0.016 on
         // the right, and 0.416 after the offset: column 0 on both sides. Without it the left side
         // would be at 0.666, column 1.
         g_gx.ind_mtx[0][0][0] = 0.4f;  // s = (s mod 64/256) + 0.4: below 0.5 only with wrap 3
         g_gx.ind_mtx_scale[0] = -7;
     },
     {0, 0, 0, 0}, 0.0f,
     {{{10, 20, 30, 255}, {10, 20, 30, 255}}, {{10, 20, 30, 255}, {10, 20, 30, 255}}}},
    {"ambient from the vertex colour, alpha lighting takes the ambient register's alpha",
     [] {
         pass_ras();
         g_gx.chan[0][PC_GX_CHAN_COLOR] = {1, 1, 0, 0, 0, 0};  // lit, no lights, ambient from the vertex
         g_gx.chan[0][PC_GX_CHAN_ALPHA] = {1, 0, 1, 0, 0, 0};  // lit alpha, material alpha from the vertex
         g_gx.mat_color[0][0] = 1.0f, g_gx.mat_color[0][1] = 0.5f, g_gx.mat_color[0][2] = 0.5f;
         g_gx.amb_color[0][3] = 0.5f;
     },
     {200, 100, 50, 200}, 0.0f,
     // material register x vertex ambient; vertex alpha x ambient alpha
     {{{200, 50, 25, 100}, {200, 50, 25, 100}}, {{200, 50, 25, 100}, {200, 50, 25, 100}}}},
    {"indirect offset moves the coordinate",
     [] {
         indirect_tex(1, 0, 0);
         // 0.266 + 0.5 = 0.766 is column 1, and 0.766 + 0.5 = 1.266 is held at the edge, column 1
         // again. Both quadrants of a row therefore show its right texel.
         g_gx.ind_mtx[0][0][0] = 0.5f;  // s += 0.5 x red
         g_gx.ind_mtx_scale[0] = -7;    // a scale of 1
     },
     {0, 0, 0, 0}, 0.0f,
     {{{40, 50, 60, 255}, {40, 50, 60, 255}}, {{100, 110, 120, 255}, {100, 110, 120, 255}}}},
};

TEST_F(GXRenderTev, FixedCases) {
    for (const FixedCase& fc : k_fixed) {
        SCOPED_TRACE(fc.name);
        // Reset before each case, so that no setting of the case before carries over into the
        // next.
        base_state();
        upload_texture(s_tex[0], k_tex0);
        upload_texture(s_tex[TEXTURES], k_ind_red);
        fc.setup();
        const f32 normal[3] = {0.0f, 0.0f, fc.normal_z};
        DrawResult r = draw_both(fc.vertex, normal, fc.z);
        expect_pixels(r, fc.want, 1);
    }
}

// Stage settings outside the ranges the combiner names: each program reads
// them its own way (the uber program from packed words), and all must draw
// the same pixels. Two stages over two textures, vertex colour and
// constants, with one setting of stage 1 (or 0) changed per case.
TEST_F(GXRenderTev, SettingsOutsideTheirRangesDrawAlikeInEveryProgram) {
    struct Case {
        const char* name;
        void (*change)(PCGXTevStage& st);
    } const cases[] = {
        {"colour bias 3", [](PCGXTevStage& st) { st.color_bias = 3; }},
        {"colour bias 6", [](PCGXTevStage& st) { st.color_bias = 6; }},
        {"alpha bias -1", [](PCGXTevStage& st) { st.alpha_bias = -1; }},
        {"alpha bias 2", [](PCGXTevStage& st) { st.alpha_bias = 2; }},
        {"colour scale 5", [](PCGXTevStage& st) { st.color_scale = 5; }},
        {"colour scale 3", [](PCGXTevStage& st) { st.color_scale = 3; }},
        // Its alpha shown: a scale that spilt into the next packed field
        // would change the alpha's bias.
        {"colour scale 4", [](PCGXTevStage& st) { st.color_scale = 4, st.alpha_out = 0; }},
        {"alpha scale -2", [](PCGXTevStage& st) { st.alpha_scale = -2; }},
        {"alpha scale 2", [](PCGXTevStage& st) { st.alpha_scale = 2; }},
        {"colour out 6", [](PCGXTevStage& st) { st.color_out = 6; }},
        {"colour out -1", [](PCGXTevStage& st) { st.color_out = -1; }},
        {"colour out 4", [](PCGXTevStage& st) { st.color_out = 4; }},
        {"alpha out 5", [](PCGXTevStage& st) { st.alpha_out = 5; }},
        {"colour op 3", [](PCGXTevStage& st) { st.color_op = 3; }},
        {"alpha op 1", [](PCGXTevStage& st) { st.alpha_op = 1; }},
        {"clamps 2", [](PCGXTevStage& st) { st.color_clamp = st.alpha_clamp = 2; }},
        {"no clamps", [](PCGXTevStage& st) { st.color_clamp = st.alpha_clamp = 0; }},
        {"colour input 26", [](PCGXTevStage& st) { st.color_in[1] = 26; }},
        {"alpha input 13", [](PCGXTevStage& st) { st.alpha_in[2] = 13; }},
        {"constant selections past 31", [](PCGXTevStage& st) { st.kcolor_sel = 45, st.kalpha_sel = 38; }},
        {"constant selections below 0", [](PCGXTevStage& st) { st.kcolor_sel = -3, st.kalpha_sel = -9; }},
        {"constant selections 31", [](PCGXTevStage& st) { st.kcolor_sel = 31, st.kalpha_sel = 31; }},
        {"swaps 6", [](PCGXTevStage& st) { st.ras_swap = 6, st.tex_swap = 7; }},
        {"coordinate 9", [](PCGXTevStage& st) { st.tex_coord = 9; }},
    };
    const u8 k_tex1[2][2][4] = {{{200, 30, 90, 40}, {15, 250, 60, 120}}, {{70, 140, 210, 250}, {5, 95, 185, 30}}};
    for (const Case& c : cases) {
        // The same change is tried on the first and then on the second stage.
        for (s32 changed = 0; changed < 2; ++changed) {
            SCOPED_TRACE(std::string(c.name) + ", stage " + std::to_string(changed));
            base_state();
            upload_texture(s_tex[0], k_tex0);
            upload_texture(s_tex[1], k_tex1);
            // The values run from 20 to 230 and differ between channels and constants, so choosing
            // the wrong one can change the picture.
            for (s32 k = 0; k < 4; ++k)
                for (s32 ch = 0; ch < 4; ++ch) g_gx.kcolor[k][ch] = (float)(20 + 60 * k + 10 * ch) / 255.0f;
            // Runs from -50/255 (register 0, red) to 160/255 (register 3, alpha), so some
            // registers start below zero.
            for (s32 r = 0; r < 4; ++r)
                for (s32 ch = 0; ch < 4; ++ch) g_gx.tev_reg[r][ch] = (float)(30 * r + 40 * ch - 50) / 255.0f;
            // Rotates the order by the table's number: table 1 becomes {2, 0, 3, 1}. Table 0 keeps
            // the identity from base_state.
            const s32 order[4] = {1, 2, 0, 3};
            for (s32 t = 1; t < 4; ++t)
                for (s32 ch = 0; ch < 4; ++ch) g_gx.swap_table[t][ch] = order[(ch + t) % 4];
            g_gx.chan[0][PC_GX_CHAN_COLOR].mat_src = 1;
            g_gx.chan[0][PC_GX_CHAN_ALPHA].mat_src = 1;
            g_gx.num_tev_stages = 2;
            for (s32 s = 0; s < 2; ++s) {
                PCGXTevStage& st = g_gx.tev[s];
                // Stage 0 blends texture and vertex colour with a constant added. Stage 1 reads
                // register 1, its texture, the rasterised alpha and, as the added input, register
                // 0, which holds stage 0's colour.
                const s32 color_in[2][4] = {{8, 10, 9, 14}, {2, 8, 11, 0}};
                const s32 alpha_in[2][4] = {{4, 5, 6, 0}, {0, 4, 5, 6}};
                for (int i = 0; i < 4; ++i) st.color_in[i] = color_in[s][i], st.alpha_in[i] = alpha_in[s][i];
                st.color_clamp = st.alpha_clamp = 1;
                // Unchanged, stage 0 writes its colour to register 0 and its alpha to register 2,
                // and stage 1 writes both to register 1. What is shown is register 0.
                st.color_out = s, st.alpha_out = 2 - s;
                st.kcolor_sel = 13 + s, st.kalpha_sel = 21 + s;
                st.tex_map = s;
                st.tex_coord = 0;
                st.ras_swap = s, st.tex_swap = 2 - s;
            }
            // Applied last, so that it overrides the common settings above.
            c.change(g_gx.tev[changed]);
            const u8 vertex[4] = {90, 160, 40, 200};
            DrawResult r = draw_both(vertex, k_up, 0.0f);
            // There are no wanted colours in this test, only the comparison between programs, so
            // it cannot go on without a ready specialised program.
            ASSERT_EQ(r.specialised_state, 2);
            EXPECT_TRUE(r.distinct_program) << "the specialised pass drew with the uber program";
            EXPECT_EQ(std::memcmp(r.uber.q, r.specialised.q, sizeof r.uber.q), 0)
                << "uber (" << (int)r.uber.q[0][0][0] << ", " << (int)r.uber.q[0][0][1] << ", "
                << (int)r.uber.q[0][0][2] << ", " << (int)r.uber.q[0][0][3] << ") against specialised ("
                << (int)r.specialised.q[0][0][0] << ", " << (int)r.specialised.q[0][0][1] << ", "
                << (int)r.specialised.q[0][0][2] << ", " << (int)r.specialised.q[0][0][3] << ")";
            // Two stages without an indirect stage are within the variants' range, so one has to
            // exist.
            ASSERT_TRUE(r.has_variant);
            EXPECT_EQ(std::memcmp(r.variant.q, r.specialised.q, sizeof r.variant.q), 0) << "the variant differs";
        }
    }
}

// Constant selections: fractions of one, zero, each constant whole and each
// channel of each constant, for colour and alpha.
TEST_F(GXRenderTev, EveryKindOfConstantSelection) {
    // All sixteen bytes differ, so a wrong result shows which constant and channel was taken
    // instead.
    const u8 k_konst[4][4] = {{10, 20, 30, 40}, {50, 60, 70, 80}, {90, 100, 110, 120}, {130, 140, 150, 160}};
    struct Case {
        s32 kcsel, kasel;
        // Worked for {26, 27}: 26 - 16 = 10 is constant 2, channel 2, so 110 for the colour; 27 -
        // 16 = 11 is constant 3, channel 2, so 150 for the alpha. In {10, 12}, 12 gives an alpha
        // of zero although it is a whole constant for the colour.
        u8 want[4];
    } const cases[] = {
        {12, 28, {10, 20, 30, 40}},      {13, 29, {50, 60, 70, 80}},       {14, 30, {90, 100, 110, 120}},
        {15, 31, {130, 140, 150, 160}},  {16, 20, {10, 10, 10, 20}},       {21, 17, {60, 60, 60, 50}},
        {26, 27, {110, 110, 110, 150}},  {31, 24, {160, 160, 160, 30}},    {0, 0, {255, 255, 255, 255}},
        {6, 4, {64, 64, 64, 128}},       {10, 12, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("colour " + std::to_string(c.kcsel) + ", alpha " + std::to_string(c.kasel));
        base_state();
        for (s32 k = 0; k < 4; ++k)
            for (s32 ch = 0; ch < 4; ++ch) g_gx.kcolor[k][ch] = k_konst[k][ch] / 255.0f;
        g_gx.num_tev_stages = 1;
        PCGXTevStage& st = g_gx.tev[0];
        st.color_in[3] = 14;
        st.alpha_in[3] = 6;
        st.color_clamp = st.alpha_clamp = 1;
        st.kcolor_sel = c.kcsel;
        st.kalpha_sel = c.kasel;
        u8 want[2][2][4];
        for (auto& row : want)
            for (auto& q : row) std::memcpy(q, c.want, 4);
        const u8 vertex[4] = {0, 0, 0, 0};
        DrawResult r = draw_both(vertex, k_up, 0.0f);
        expect_pixels(r, want, 1);
    }
}

// Each swap table reorders the texture's channels for a stage that names
// it, whatever the other tables hold.
TEST_F(GXRenderTev, EachSwapTableReordersTheTexture) {
    const u8 k_swapped[2][2][4] = {{{30, 20, 10, 255}, {60, 50, 40, 255}}, {{90, 80, 70, 255}, {120, 110, 100, 255}}};
    for (s32 table = 1; table < 4; ++table) {
        SCOPED_TRACE("table " + std::to_string(table));
        base_state();
        upload_texture(s_tex[0], k_tex0);
        pass_tex(0);
        const s32 order[4] = {2, 1, 0, 3};  // blue, green, red, alpha
        // The other tables stay at the identity, so reading the wrong table shows the texture
        // unswapped.
        for (s32 c = 0; c < 4; ++c) g_gx.swap_table[table][c] = order[c];
        g_gx.tev[0].tex_swap = table;
        const u8 vertex[4] = {0, 0, 0, 0};
        DrawResult r = draw_both(vertex, k_up, 0.0f);
        expect_pixels(r, k_swapped, 1);
    }
}

// An indirect matrix on one stage among several: only that stage's
// coordinate moves, a later stage samples at its own coordinate, and a
// matrix on a stage past the count moves nothing. Stage 0 and the stage
// shown write their texture; the others pass the previous colour on.
TEST_F(GXRenderTev, IndirectStageAmongOthers) {
    // The right texel of each row in both columns, from s moved by 0.5 and held at the edge.
    const u8 k_moved[2][2][4] = {{{40, 50, 60, 255}, {40, 50, 60, 255}}, {{100, 110, 120, 255}, {100, 110, 120, 255}}};
    struct Case {
        const char* name;
        // The number of stages, the stage that gets the indirect matrix, and the last stage that
        // writes the texture. moved says whether that shown stage is the one with the matrix.
        s32 stages, indirect, shown;
        bool moved;
    } const cases[] = {
        {"second of two", 2, 1, 1, true},
        {"third of three", 3, 2, 2, true},
        {"fourth of four", 4, 3, 3, true},
        {"first of two, the second shown", 2, 0, 1, false},
        {"first of three, the last shown", 3, 0, 2, false},
        {"second of three, the last shown", 3, 1, 2, false},
        {"second of four, the last shown", 4, 1, 3, false},
        {"on a stage past the count", 2, 3, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        base_state();
        upload_texture(s_tex[0], k_tex0);
        upload_texture(s_tex[TEXTURES], k_ind_red);
        g_gx.num_tev_stages = c.stages;
        g_gx.num_ind_stages = 1;
        g_gx.ind[0].tex_map = TEXTURES;
        g_gx.ind_mtx[0][0][0] = 0.5f;  // s += 0.5 x red
        g_gx.ind_mtx_scale[0] = -7;    // a scale of 1
        for (s32 s = 0; s < 4; ++s) {
            PCGXTevStage& st = g_gx.tev[s];
            const bool writes = s == 0 || s == c.shown;
            // Input 0 is register 0, so a stage that does not write the texture hands on the
            // colour and alpha of the stages before it.
            st.color_in[3] = writes ? 8 : 0;
            st.alpha_in[3] = writes ? 4 : 0;
            st.tex_map = 0;
            st.tex_coord = 0;
        }
        g_gx.tev[c.indirect].ind_stage = 0;
        // Matrix 1 is ind_mtx[0]. In the last case this is set on stage 3 while only two stages
        // run, so nothing may move.
        g_gx.tev[c.indirect].ind_mtx = 1;
        const u8 vertex[4] = {0, 0, 0, 0};
        DrawResult r = draw_both(vertex, k_up, 0.0f);
        expect_pixels(r, c.moved ? k_moved : k_tex0, 1);
    }
}

// Each light of the eight lights a surface by itself: whatever the highest
// light in the mask, the programs reach it and skip the others.
TEST_F(GXRenderTev, EveryLightAloneInTheMask) {
    const u8 vertex[4] = {200, 200, 200, 255};
    for (s32 light = 0; light < 8; ++light) {
        SCOPED_TRACE("light " + std::to_string(light));
        base_state();
        pass_ras();
        g_gx.chan[0][PC_GX_CHAN_COLOR] = {1, 0, 1, 1 << light, 0, 0};
        g_gx.amb_color[0][0] = g_gx.amb_color[0][1] = g_gx.amb_color[0][2] = 0.25f;
        for (s32 other = 0; other < 8; ++other) {
            // The others face the surface too, in another colour.
            g_gx.lights[other].pos[2] = 1.0f;
            g_gx.lights[other].color[2] = 1.0f;
        }
        // Set after the loop, which gave this light the others' blue too. If another light got
        // through, blue would reach 200 instead of 50.
        g_gx.lights[light].color[0] = 0.5f, g_gx.lights[light].color[2] = 0.0f;
        // 200 x clamp(0.25 + 0.5), 200 x 0.25, 200 x 0.25
        const u8 want[2][2][4] = {{{150, 50, 50, 255}, {150, 50, 50, 255}}, {{150, 50, 50, 255}, {150, 50, 50, 255}}};
        DrawResult r = draw_both(vertex, k_up, 0.0f);
        expect_pixels(r, want, 1);
    }
}

// Programs alternate: each keeps its own uploaded block versions, so a
// block rewritten while one program was in use still reaches the other.
TEST_F(GXRenderTev, BlocksFollowProgramsThatAlternate) {
    const u8 vertex[4] = {0, 0, 0, 0};
    pass_ras();
    // The colour comes from the material register instead of the vertex, so a change reaches the
    // picture only through the uploaded block and not through the vertices.
    g_gx.chan[0][PC_GX_CHAN_COLOR].mat_src = 0;
    g_gx.chan[0][PC_GX_CHAN_ALPHA].mat_src = 0;
    g_gx.mat_color[0][0] = 1.0f, g_gx.mat_color[0][3] = 1.0f;
    g_pc_settings.specialized_shaders = 1;
    DrawResult a = draw_both(vertex, k_up, 0.0f);  // both programs now exist
    ASSERT_EQ(a.specialised_state, 2);

    // Rewrite the fragment block while the uber program is in use, then go
    // back to the specialised program without any further change.
    g_pc_settings.specialized_shaders = 0;
    g_gx.mat_color[0][0] = 0.0f, g_gx.mat_color[0][1] = 1.0f;
    pc_gx_tev_use(pc_gx_shader_update(0x80));
    Pixels uber = draw(vertex, k_up, 0.0f);
    g_pc_settings.specialized_shaders = 1;
    // Flags of 0 say that nothing has changed since the last use. The specialised program has to
    // see for itself that its copy is older than the block; drawing with its old copy would give
    // red instead of green.
    pc_gx_tev_use(0);
    Pixels specialised = draw(vertex, k_up, 0.0f);
    const u8 green[4] = {0, 255, 0, 255};
    EXPECT_TRUE(near(uber.q[0][0], green, 1));
    EXPECT_TRUE(near(specialised.q[0][0], green, 1));
}

// A configuration of its own for the tests below: three stages of constants.
void unique_stages(s32 sel) {
    g_gx.num_tev_stages = 3;
    for (s32 s = 0; s < 3; ++s) {
        g_gx.tev[s].color_in[3] = 14;
        g_gx.tev[s].kcolor_sel = sel + s;
    }
}

TEST_F(GXRenderTev, SpecialisedOffDrawsWithTheUberProgramOnly) {
    const u8 vertex[4] = {0, 0, 0, 255};
    unique_stages(0);
    g_pc_settings.specialized_shaders = 0;
    u32 flags = pc_gx_shader_update(0xFFFF);
    for (int i = 0; i < 3; ++i) {
        pc_gx_tev_use(flags);
        // The changes are taken in by the first use; the repeats act as later frames with
        // unchanged state.
        flags = 0;
        draw(vertex, k_up, 0.0f);
        glFinish();
    }
    // 0 means that no program was even requested during the three draws.
    EXPECT_EQ(pc_gx_tev_program_state(&g_gx.config), 0);
    // The setting is not reset between tests, so it goes back to what the suite started with.
    g_pc_settings.specialized_shaders = 1;
}

// A configuration prepared ahead (a scene start) has its program built
// before any draw asks for it, and only once; with specialised programs off
// nothing is built.
TEST_F(GXRenderTev, PreparedConfigurationIsBuiltBeforeItsFirstDraw) {
    unique_stages(20);
    pc_gx_shader_update(0xFFFF);
    // A copy of the key, so that the checks below do not depend on g_gx.config staying the same.
    const PCGXConfig cfg = g_gx.config;
    // Holds only as long as no earlier test has drawn this configuration.
    ASSERT_EQ(pc_gx_tev_program_state(&cfg), 0);
    g_pc_settings.specialized_shaders = 0;
    pc_gx_tev_prepare(&cfg);
    EXPECT_EQ(pc_gx_tev_program_state(&cfg), 0);
    g_pc_settings.specialized_shaders = 1;
    const s32 filled = pc_gx_program_filled();
    pc_gx_tev_prepare(&cfg);
    // At least 1, since the program may be still building or already finished by this point.
    EXPECT_GE(pc_gx_tev_program_state(&cfg), 1);
    EXPECT_EQ(pc_gx_program_filled(), filled + 1);
    pc_gx_tev_prepare(&cfg);
    EXPECT_EQ(pc_gx_program_filled(), filled + 1) << "a second request builds nothing more";
    s32 state = 0;
    for (int tries = 0; tries < 5000 && state < 2; ++tries) {
        // Nothing is drawn here: repeated uses alone have to carry the program from requested to
        // ready.
        pc_gx_tev_use(0);
        state = pc_gx_tev_program_state(&cfg);
        if (state < 2) SDL_Delay(1);
    }
    EXPECT_EQ(state, 2);
}

// Finishing a program: a failed link is reported with the program's and the
// shaders' logs on standard error; a linked one gets its block locations
// (-1 for a block the linker removed) and its samplers on their units, and
// the program that was current stays current.
GLuint link_program(const char* vs_text, const char* fs_text) {
    // Compile and link results are deliberately not checked here, as one case passes a shader that
    // does not compile and leaves the reporting to pc_gx_program_finish.
    GLuint vs = glCreateShader(GL_VERTEX_SHADER);
    glShaderSource(vs, 1, &vs_text, nullptr);
    glCompileShader(vs);
    GLuint fs = glCreateShader(GL_FRAGMENT_SHADER);
    glShaderSource(fs, 1, &fs_text, nullptr);
    glCompileShader(fs);
    GLuint prog = glCreateProgram();
    glAttachShader(prog, vs);
    glAttachShader(prog, fs);
    glLinkProgram(prog);
    // A deleted shader lives on while it is attached to a program, so its log can still be read
    // when the link has failed.
    glDeleteShader(vs);
    glDeleteShader(fs);
    return prog;
}

// Uses the first and the last element of the block, so the linker keeps the uniform and it has a
// location to find.
const char k_plain_vs[] =
    "#version 330 core\nuniform vec4 gx_vert[15];\nvoid main() { gl_Position = gx_vert[0] + gx_vert[14]; }\n";

TEST_F(GXRenderTev, FinishingAProgram) {
    struct Case {
        const char* name;
        const char* fs;
        s32 ok;
        bool vert, frag, cfg;  // locations found
        // Empty for a program that links, where nothing at all may be written.
        const char* log;       // start of the error output
    } cases[] = {
        {"specialized",
         "#version 330 core\nuniform vec4 gx_frag[35];\nuniform ivec4 gx_cfg[41];\n"
         "uniform sampler2D u_units[6];\nout vec4 fragColor;\n"
         "void main() { fragColor = gx_frag[34] + vec4(gx_cfg[40]) + texture(u_units[3], vec2(0.5))"
         " + texture(u_units[5], vec2(0.5)); }\n",
         1, true, true, true, ""},
        {"cached",  // no configuration block: that upload is skipped
         "#version 330 core\nuniform vec4 gx_frag[35];\nout vec4 fragColor;\nvoid main() { fragColor = gx_frag[1]; }\n",
         1, true, true, false, ""},
        {"specialized",
         "#version 330 core\nout vec4 fragColor;\nvoid main() { fragColor = undefined_name; }\n",
         0, false, false, false, "[PC/TEV] specialized program failed to link: "},
    };
    GLuint other = link_program(k_plain_vs, "#version 330 core\nout vec4 c;\nvoid main() { c = vec4(1.0); }\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fs);
        PCGXProgram prog{};
        prog.program = link_program(k_plain_vs, c.fs);
        // Any value other than 0 would do: the reset below could not be seen if the versions
        // started at zero.
        prog.uploaded_vert = prog.uploaded_frag = prog.uploaded_cfg = 7;
        // Another program is made current, so a finish that left its own program bound would be
        // noticed.
        glUseProgram(other);
        ::testing::internal::CaptureStderr();
        const s32 ok = pc_gx_program_finish(c.name, &prog);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(ok, c.ok);
        GLint current = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &current);
        EXPECT_EQ((GLuint)current, other);
        if (c.ok) {
            EXPECT_EQ(err, "");
            EXPECT_EQ(prog.loc_vert != -1, c.vert);
            EXPECT_EQ(prog.loc_frag != -1, c.frag);
            EXPECT_EQ(prog.loc_cfg != -1, c.cfg);
            EXPECT_EQ(prog.uploaded_vert + prog.uploaded_frag + prog.uploaded_cfg, 0u) << "first use uploads all";
            const std::pair<const char*, GLint> units[] = {{"u_units[3]", 3}, {"u_units[5]", 5}};
            for (auto [sampler, unit] : units) {
                GLint loc = glGetUniformLocation(prog.program, sampler);
                // The case with a configuration block is also the one whose shader samples, so cfg
                // tells here whether the samplers should exist.
                if (!c.cfg) {  // only the first program samples
                    EXPECT_EQ(loc, -1);
                    continue;
                }
                ASSERT_NE(loc, -1) << sampler;
                GLint value = -1;
                glGetUniformiv(prog.program, loc, &value);
                EXPECT_EQ(value, unit) << sampler;
            }
        } else {
            // rfind from position 0 finds the text only at the very start, so this checks how the
            // output begins.
            EXPECT_EQ(err.rfind(c.log, 0), 0u) << err;
            // The failing shader's own log follows on a line of its own.
            EXPECT_NE(err.find("\n[PC/TEV] "), std::string::npos) << err;
        }
        glUseProgram(0);
        glDeleteProgram(prog.program);
    }
    glDeleteProgram(other);
    // The test has bound programs directly with GL. Clearing this keeps the GX code from taking an
    // earlier program to be still in use.
    g_gx.current_program = 0;
}

// Restarting the shader programs starts a fresh table and prints the start
// line, which names the setting and where programs come from.
TEST_F(GXRenderTev, StartLineNamesTheSetting) {
    struct Case {
        s32 specialized;
        const char* has;
    } cases[] = {
        {0, "[PC/TEV] GX shader: uber program ready; specialized programs off, 0 from "},
        {1, "[PC/TEV] GX shader: uber program ready; specialized programs on"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.specialized);
        pc_gx_tev_shutdown();
        // Set between shutdown and start, so that the restart sees it when it prints its line.
        g_pc_settings.specialized_shaders = c.specialized;
        ::testing::internal::CaptureStdout();
        pc_gx_tev_init();
        const std::string line = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(line.rfind(c.has, 0), 0u) << line;
        EXPECT_EQ(line.back(), '\n');
        // With specialised programs off, the line must not speak of parallel compiling. With them
        // on, it may or may not, so that is not checked.
        if (!c.specialized) {
            EXPECT_EQ(line.find("(compiled in parallel)"), std::string::npos) << line;
        }
        // Which ending appears depends on whether the driver can hand out program binaries, so
        // either one is accepted, and it must end the line.
        const bool names_source = line.find("shader_cache/opengl.bin\n") != std::string::npos ||
                                  line.find("no cache (the driver keeps no program binaries)\n") != std::string::npos;
        EXPECT_TRUE(names_source) << line;
    }
    g_pc_settings.specialized_shaders = 1;
}

// Once 1,536 programs have been filled (loaded and compiled together), a new
// configuration draws with the uber variant of its stage count (the uber
// program where it has an indirect stage) for the rest of the run, while a
// program made before that keeps drawing.
TEST_F(GXRenderTev, FullTableLeavesNewConfigurationsToTheUberProgram) {
    const u8 vertex[4] = {0, 0, 0, 255};
    unique_stages(12);
    // Builds this configuration's program while there is still room, for the check at the end of
    // the test.
    DrawResult before = draw_both(vertex, k_up, 0.0f);
    ASSERT_EQ(before.specialised_state, 2);
    const PCGXConfig early = g_gx.config;

    // The cache loader counts the programs it fills; here the count alone
    // stands for 1,536 programs made earlier in the run.
    while (pc_gx_program_filled() < PC_GX_PROGRAM_MAX_FILLED) pc_gx_program_count_filled();

    unique_stages(16);
    // With the setting off, the current program is the uber program, which gives its name to
    // compare against.
    g_pc_settings.specialized_shaders = 0;
    pc_gx_tev_use(pc_gx_shader_update(0xFFFF));
    const u32 uber = g_gx.current_program;
    g_pc_settings.specialized_shaders = 1;
    // Waits for the three-stage variant to be ready; until then, the choice of program might still
    // change from one use to the next.
    for (int tries = 0; tries < 5000 && pc_gx_tev_variant_state(3) < 2; ++tries) {
        pc_gx_tev_use(0);
        SDL_Delay(1);
    }
    ASSERT_EQ(pc_gx_tev_variant_state(3), 2);
    pc_gx_tev_use(0);
    const u32 variant = g_gx.current_program;
    EXPECT_NE(variant, uber);
    for (int frame = 0; frame < 3; ++frame) {
        pc_gx_tev_use(0);
        draw(vertex, k_up, 0.0f);
        glFinish();
        EXPECT_EQ(g_gx.current_program, variant) << "frame " << frame;
        // 0 in every frame: the configuration is not queued for later either.
        EXPECT_EQ(pc_gx_tev_program_state(&g_gx.config), 0) << "frame " << frame;
    }
    // With an indirect stage no variant serves it.
    g_gx.num_ind_stages = 1;
    // The count of indirect stages is not set alone: a stage within the three in use also refers
    // to a matrix. The packed configuration then has to report one indirect stage.
    g_gx.tev[0].ind_mtx = 1;
    pc_gx_tev_use(pc_gx_shader_update(0xFFFF));
    EXPECT_EQ(g_gx.config.w[PC_GXC_NUM_IND], 1);
    EXPECT_EQ(g_gx.current_program, uber);
    EXPECT_EQ(pc_gx_tev_program_state(&g_gx.config), 0);
    g_gx.num_ind_stages = 0;
    g_gx.tev[0].ind_mtx = 0;
    // Neither of the two new configurations has taken a slot.
    EXPECT_EQ(pc_gx_program_filled(), PC_GX_PROGRAM_MAX_FILLED);

    // The program made before the table filled up is still chosen.
    unique_stages(12);
    pc_gx_tev_use(pc_gx_shader_update(0xFFFF));
    // Setting the stages up again must give the same key byte for byte, as otherwise the early
    // program could not be found.
    EXPECT_EQ(0, std::memcmp(&g_gx.config, &early, sizeof early));
    // Being neither the uber program nor the variant leaves the specialised program made at the
    // start.
    EXPECT_NE(g_gx.current_program, uber);
    EXPECT_NE(g_gx.current_program, variant);

    // A fresh start forgets the count (with no cache file to fill slots).
    pc_gx_tev_shutdown();
    // Removed between shutdown and start: programs loaded from the file would be counted too, and
    // the count would not be 0.
    std::remove("shader_cache/opengl.bin");
    ::testing::internal::CaptureStdout();
    pc_gx_tev_init();
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(pc_gx_program_filled(), 0);
}

TEST_F(GXRenderTev, StatisticsLineWhenVerboseAndSomethingFinished) {
    const u8 vertex[4] = {0, 0, 0, 255};
    const s32 verbose = g_pc_verbose;
    g_pc_verbose = 1;
    // Uses up the report on programs finished by earlier tests, so that the next call has nothing
    // to tell.
    pc_gx_tev_frame();  // whatever earlier tests compiled

    ::testing::internal::CaptureStdout();
    pc_gx_tev_frame();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << "nothing new finished";

    // A configuration that has not been built yet, so that a program does finish between the two
    // reports.
    unique_stages(4);
    DrawResult r = draw_both(vertex, k_up, 0.0f);
    ASSERT_EQ(r.specialised_state, 2);
    ::testing::internal::CaptureStdout();
    pc_gx_tev_frame();
    const std::string line = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(line.rfind("[PC/TEV] ", 0), 0u) << line;
    EXPECT_NE(line.find(" specialized programs (0 failed), "), std::string::npos) << line;
    EXPECT_NE(line.find(" ms compiling\n"), std::string::npos) << line;

    // Set before the new program is built, so the silence below is due to the setting and not to a
    // lack of news.
    g_pc_verbose = 0;
    unique_stages(8);
    r = draw_both(vertex, k_up, 0.0f);
    ::testing::internal::CaptureStdout();
    pc_gx_tev_frame();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << "quiet unless verbose";
    g_pc_verbose = verbose;
}

}  // namespace
