// UI drawing and OpenGL textures in a real window: plain, textured, ellipse
// and ring shapes read back from the frame, texture uploads and updates,
// read-back layouts, and Dear ImGui's demo window through the port's own
// renderer.
#include "pc_gfx.h"
#include "pc_gfx_internal.h"
#include "pc_gx_state.h"
#include "pc_main.h"
#include "pc_platform.h"
#include "pi_test.h"

#include <SDL.h>
#include <dlfcn.h>
#include <glad/gl.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <link.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr s32 kSize = 128;

// Closing the last window unloads the OpenGL driver, and with it the names
// the leak checker needs to match the driver's own lifetime allocations
// against its suppressions; they would then fail the program as leaks of an
// unknown module. Every driver loaded so far stays loaded for the process.
void pin_gl_drivers() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* name = info->dlpi_name;
            if (name && std::strstr(name, "_dri.so")) dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

struct Rgba {
    int r, g, b, a;
};

class GfxRenderUi : public testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(pc_sdl_init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        // Verbose, so the device's capabilities are reported.
        g_pc_verbose = 1;
        testing::internal::CaptureStdout();
        opened_ = pc_gfx_open_window(0, "gfx ui test", kSize, kSize, SDL_WINDOW_SHOWN, 0);
        pin_gl_drivers();
        open_output_ = new std::string(testing::internal::GetCapturedStdout());
        g_pc_verbose = 0;
    }
    static void TearDownTestSuite() {
        if (opened_) pc_gfx_close_window();
        SDL_Quit();
        delete open_output_;
        open_output_ = nullptr;
    }

    void SetUp() override {
        ASSERT_EQ(opened_, 1);
        s32 w = 0, h = 0;
        pc_gfx_drawable_size(&w, &h);
        ASSERT_EQ(w, kSize);
        ASSERT_EQ(h, kSize);
        pc_gfx_viewport(0, 0, kSize, kSize);
        pc_gfx_scissor_test(0);
        pc_gfx_depth_test(0);
        pc_gfx_cull(0);
        pc_gfx_blend(0);
        pc_gfx_color_write(1, 1);
        clear(0, 0, 0);
        pc_gfx_tex_error();
    }

    static void clear(f32 r, f32 g, f32 b) {
        const f32 rgba[4] = {r, g, b, 1.0f};
        pc_gfx_clear(1, 1, rgba, 1.0f);
    }

    // A rectangle in UI pixels as two triangles; local runs -1..1 over it.
    static std::vector<PCGfxUIVertex> rect(f32 x0, f32 y0, f32 x1, f32 y1, Rgba c, f32 kind = 0, f32 inner = 0) {
        const f32 px[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        const f32 uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        const int order[6] = {0, 1, 2, 0, 2, 3};
        std::vector<PCGfxUIVertex> out;
        for (int i : order) {
            PCGfxUIVertex v{};
            v.position[0] = px[i][0];
            v.position[1] = px[i][1];
            v.uv[0] = uv[i][0];
            v.uv[1] = uv[i][1];
            v.local[0] = uv[i][0] * 2 - 1;
            v.local[1] = uv[i][1] * 2 - 1;
            v.color[0] = static_cast<u8>(c.r);
            v.color[1] = static_cast<u8>(c.g);
            v.color[2] = static_cast<u8>(c.b);
            v.color[3] = static_cast<u8>(c.a);
            v.shape[0] = kind;
            v.shape[1] = inner;
            out.push_back(v);
        }
        return out;
    }

    static void draw(s32 tex, const std::vector<PCGfxUIVertex>& v) {
        pc_gfx_draw_ui(tex, v.data(), static_cast<s32>(v.size()), nullptr, 0, kSize, kSize);
    }

    // The pixel at UI coordinates (x, y), y down.
    static Rgba pixel(int x, int y) {
        u8 p[4] = {};
        pc_gfx_read_pixels(x, kSize - 1 - y, 1, 1, 1, p);
        return {p[0], p[1], p[2], p[3]};
    }

    static void expect_rgb(Rgba got, int r, int g, int b, const std::string& where, int tol = 2) {
        EXPECT_NEAR(got.r, r, tol) << where;
        EXPECT_NEAR(got.g, g, tol) << where;
        EXPECT_NEAR(got.b, b, tol) << where;
    }

    static s32 opened_;
    static std::string* open_output_;
};

s32 GfxRenderUi::opened_ = 0;
std::string* GfxRenderUi::open_output_ = nullptr;

TEST_F(GfxRenderUi, OpeningReportsTheContextAndTheDevice) {
    const std::string& out = *open_output_;
    EXPECT_NE(out.find("[PC] OpenGL "), std::string::npos) << out;
    EXPECT_NE(out.find(std::string("[PC] Device: ") + pc_gfx_device_name() + "; compressed textures: BC7 "),
              std::string::npos)
        << out;
    EXPECT_STRNE(pc_gfx_device_name(), "");
    EXPECT_EQ(out.find("MSAA"), std::string::npos) << "no fallback was needed";
    // The record starts from the drawable size.
    EXPECT_EQ(g_gfx_state.drawable_w, kSize);
}

TEST_F(GfxRenderUi, PlainShapesShowTheVertexColoursAlone) {
    draw(0, rect(32, 32, 96, 96, {255, 0, 0, 255}));
    draw(0, rect(0, 0, 16, 16, {10, 200, 30, 255}));
    expect_rgb(pixel(64, 64), 255, 0, 0, "inside the red square");
    expect_rgb(pixel(8, 8), 10, 200, 30, "inside the green square (top left of the UI space)");
    expect_rgb(pixel(20, 64), 0, 0, 0, "outside");
    expect_rgb(pixel(8, kSize - 8), 0, 0, 0, "bottom left stays clear: y points down");
}

TEST_F(GfxRenderUi, TexturedShapesMultiplyTheTextureByTheColour) {
    // 2 x 2 texels, rows from v = 0 (the top of the rectangle).
    const u8 texels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    s32 tex = pc_gfx_tex_new();
    ASSERT_NE(tex, 0);
    pc_gfx_tex_upload(tex, 2, 2, PC_GFX_TEXFMT_RGBA8, texels, sizeof(texels), PC_GFX_FILTER_NEAREST);
    ASSERT_EQ(pc_gfx_tex_error(), 0);
    draw(tex, rect(0, 0, kSize, kSize, {255, 255, 128, 255}));
    struct Case {
        int x, y, r, g, b;
    } cases[] = {
        {32, 32, 255, 0, 0}, {96, 32, 0, 255, 0}, {32, 96, 0, 0, 128}, {96, 96, 255, 255, 128},
    };
    for (const Case& c : cases) expect_rgb(pixel(c.x, c.y), c.r, c.g, c.b, std::to_string(c.x) + "," + std::to_string(c.y));
    pc_gfx_tex_delete(tex);
}

TEST_F(GfxRenderUi, EllipseAndRingAreCutOutWithSoftEdges) {
    pc_gfx_blend(1);
    pc_gfx_blend_func_separate(PC_GFX_BLEND_SRC_ALPHA, PC_GFX_BLEND_INV_SRC_ALPHA, PC_GFX_BLEND_ONE,
                               PC_GFX_BLEND_INV_SRC_ALPHA);
    // Full window: one local unit is 64 pixels, the centre is at 64, 64.
    struct Case {
        const char* what;
        f32 kind, inner;
        int x, y;  // pixel; local = (pixel centre / 64) - 1
        int level; // expected brightness
    } cases[] = {
        {"ellipse centre", 1, 0, 64, 64, 255},
        {"ellipse inside the rim", 1, 0, 64 + 58, 64, 255},
        {"ellipse outside the rim, inside the box", 1, 0, 118, 18, 0},
        {"ring hole", 2, 0.5f, 64, 64, 0},
        {"ring hole near its edge", 2, 0.5f, 64 + 28, 64, 0},
        {"ring band", 2, 0.5f, 64 + 48, 64, 255},
        {"ring band, up", 2, 0.5f, 64, 64 - 48, 255},
        {"ring outside the rim, inside the box", 2, 0.5f, 118, 18, 0},
    };
    for (const Case& c : cases) {
        clear(0, 0, 0);
        draw(0, rect(0, 0, kSize, kSize, {255, 255, 255, 255}, c.kind, c.inner));
        expect_rgb(pixel(c.x, c.y), c.level, c.level, c.level, c.what, 3);
        // The corner of the bounding box is never covered.
        expect_rgb(pixel(1, 1), 0, 0, 0, std::string(c.what) + ": corner");
    }
    // The edges are soft over about a pixel: somewhere across the rim a
    // partial level is seen, and never more than a few pixels of it.
    clear(0, 0, 0);
    draw(0, rect(0, 0, kSize, kSize, {255, 255, 255, 255}, 2, 0.5f));
    int partial_outer = 0, partial_inner = 0;
    for (int x = 64; x < kSize; x++) {
        int level = pixel(x, 64).r;
        if (level > 8 && level < 247) (x > 64 + 48 ? partial_outer : partial_inner)++;
    }
    EXPECT_GE(partial_outer + partial_inner, 1);
    EXPECT_LE(partial_outer, 3);
    EXPECT_LE(partial_inner, 3);
}

TEST_F(GfxRenderUi, IndexedDrawUsesTheIndices) {
    std::vector<PCGfxUIVertex> quad = rect(0, 0, 64, 64, {0, 0, 255, 255});
    // Vertices 0, 1, 2, 5 are the corners; draw them through indices.
    const PCGfxUIVertex corners[4] = {quad[0], quad[1], quad[2], quad[5]};
    const u16 idx[6] = {0, 1, 2, 0, 2, 3};
    pc_gfx_draw_ui(0, corners, 4, idx, 6, kSize, kSize);
    expect_rgb(pixel(10, 50), 0, 0, 255, "lower left triangle");
    expect_rgb(pixel(50, 10), 0, 0, 255, "upper right triangle");
    expect_rgb(pixel(80, 80), 0, 0, 0, "outside");
}

TEST_F(GfxRenderUi, DrawLeavesUnitsBindingsAndRecordedStateAsFound) {
    s32 tex3 = pc_gfx_tex_new();
    s32 tex0 = pc_gfx_tex_new();
    pc_gfx_active_unit(0);
    pc_gfx_bind(tex0);
    pc_gfx_active_unit(3);
    pc_gfx_bind(tex3);
    pc_gfx_scissor(1, 2, 3, 4);
    const PCGfxRenderState before = g_gfx_state;
    g_gx.current_program = 0;

    draw(0, rect(0, 0, 8, 8, {255, 255, 255, 255}));

    GLint unit = 0, bound = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
    EXPECT_EQ(unit, GL_TEXTURE3);
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, tex0);
    glActiveTexture(GL_TEXTURE3);
    GLint vao = -1;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
    EXPECT_EQ(vao, 0);
    EXPECT_EQ(std::memcmp(&before, &g_gfx_state, sizeof(before)), 0) << "the UI draw changed the recorded state";
    // The GX layer sees another program in use and binds its own again.
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    EXPECT_NE(program, 0);
    EXPECT_EQ(g_gx.current_program, static_cast<u32>(program));
    pc_gfx_tex_delete(tex0);
    pc_gfx_tex_delete(tex3);
    pc_gfx_active_unit(0);
}

TEST_F(GfxRenderUi, Rgb565UploadTakesRedFromTheLowBits) {
    struct Case {
        u16 texel;
        int r, g, b;
    } cases[] = {{0x001F, 255, 0, 0}, {0x07E0, 0, 255, 0}, {0xF800, 0, 0, 255}};
    for (const Case& c : cases) {
        s32 tex = pc_gfx_tex_new();
        pc_gfx_tex_upload(tex, 1, 1, PC_GFX_TEXFMT_RGB565, &c.texel, 2, PC_GFX_FILTER_NEAREST);
        EXPECT_EQ(pc_gfx_tex_error(), 0);
        draw(tex, rect(0, 0, kSize, kSize, {255, 255, 255, 255}));
        expect_rgb(pixel(64, 64), c.r, c.g, c.b, "texel " + std::to_string(c.texel));
        pc_gfx_tex_delete(tex);
    }

    // An odd width: rows are 6 bytes apart, not padded to 8. The texels
    // sit in exactly 12 bytes, so a padded read would also overrun them.
    const u16 texels[6] = {0x001F, 0x07E0, 0xF800, 0xFFFF, 0x0000, 0x001F};
    const Rgba want[6] = {{255, 0, 0, 0}, {0, 255, 0, 0}, {0, 0, 255, 0},
                          {255, 255, 255, 0}, {0, 0, 0, 0}, {255, 0, 0, 0}};
    s32 tex = pc_gfx_tex_new();
    pc_gfx_tex_upload(tex, 3, 2, PC_GFX_TEXFMT_RGB565, texels, sizeof(texels), PC_GFX_FILTER_NEAREST);
    EXPECT_EQ(pc_gfx_tex_error(), 0);
    GLint alignment = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 4) << "the unpack state is left as found";
    draw(tex, rect(0, 0, 96, 64, {255, 255, 255, 255}));
    for (int i = 0; i < 6; i++) {
        const int x = (i % 3) * 32 + 16, y = (i / 3) * 32 + 16;
        expect_rgb(pixel(x, y), want[i].r, want[i].g, want[i].b, "3 x 2 texel " + std::to_string(i));
    }
    pc_gfx_tex_delete(tex);
}

TEST_F(GfxRenderUi, UpdateReadsRowsOfALargerImageAndRestoresTheUnpackState) {
    // A 4 x 4 black texture; the source is a 4 x 4 image whose texel (x, y)
    // has red 40x + 10, green 40y + 10; its 2 x 2 block at (1, 1) goes to
    // the same place in the texture.
    std::vector<u8> black(4 * 4 * 4, 0);
    for (size_t i = 3; i < black.size(); i += 4) black[i] = 255;
    std::vector<u8> src(4 * 4 * 4);
    for (int y = 0; y < 4; y++) {
        for (int x = 0; x < 4; x++) {
            u8* p = &src[(y * 4 + x) * 4];
            p[0] = static_cast<u8>(40 * x + 10);
            p[1] = static_cast<u8>(40 * y + 10);
            p[2] = 0;
            p[3] = 255;
        }
    }
    s32 tex = pc_gfx_tex_new();
    pc_gfx_tex_upload(tex, 4, 4, PC_GFX_TEXFMT_RGBA8, black.data(), black.size(), PC_GFX_FILTER_NEAREST);
    pc_gfx_tex_update(tex, 1, 1, 2, 2, 4, &src[(1 * 4 + 1) * 4]);

    GLint row_length = -1, alignment = -1;
    glGetIntegerv(GL_UNPACK_ROW_LENGTH, &row_length);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(row_length, 0);
    EXPECT_EQ(alignment, 4);

    draw(tex, rect(0, 0, kSize, kSize, {255, 255, 255, 255}));
    for (int y = 0; y < 4; y++) {
        for (int x = 0; x < 4; x++) {
            const bool inside = x >= 1 && x <= 2 && y >= 1 && y <= 2;
            const std::string where = "texel " + std::to_string(x) + "," + std::to_string(y);
            expect_rgb(pixel(x * 32 + 16, y * 32 + 16), inside ? 40 * x + 10 : 0, inside ? 40 * y + 10 : 0, 0, where);
        }
    }
    pc_gfx_tex_delete(tex);
}

// Uploads and updates by handle are used outside the GX layer (menus,
// minimap, captures): they must leave the GX layer's bound texture alone.
TEST_F(GfxRenderUi, UploadAndUpdateByHandleKeepTheBoundTexture) {
    const u8 px[4 * 4] = {};
    struct Case {
        const char* what;
        s32 filter;
        GLint want_filter;
        bool update;
    } cases[] = {
        {"upload, nearest", PC_GFX_FILTER_NEAREST, GL_NEAREST, false},
        {"upload, linear", PC_GFX_FILTER_LINEAR, GL_LINEAR, false},
        {"update", PC_GFX_FILTER_LINEAR, GL_LINEAR, true},
    };
    s32 bound = pc_gfx_tex_new();
    pc_gfx_active_unit(2);
    pc_gfx_bind(bound);
    for (const Case& c : cases) {
        s32 other = pc_gfx_tex_new();
        pc_gfx_tex_upload(other, 2, 2, PC_GFX_TEXFMT_RGBA8, px, sizeof(px), c.filter);
        if (c.update) pc_gfx_tex_update(other, 1, 1, 1, 1, 2, px);
        EXPECT_EQ(pc_gfx_tex_error(), 0) << c.what;
        GLint unit = 0, now = 0;
        glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &now);
        EXPECT_EQ(unit, GL_TEXTURE2) << c.what;
        EXPECT_EQ(now, bound) << c.what;
        // The named texture got clamp-to-edge wrapping and the filter.
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(other));
        GLint wrap_s = 0, wrap_t = 0, min = 0, mag = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap_s);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrap_t);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &min);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &mag);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
        EXPECT_EQ(wrap_s, GL_CLAMP_TO_EDGE) << c.what;
        EXPECT_EQ(wrap_t, GL_CLAMP_TO_EDGE) << c.what;
        EXPECT_EQ(min, c.want_filter) << c.what;
        EXPECT_EQ(mag, c.want_filter) << c.what;
        pc_gfx_tex_delete(other);
    }
    pc_gfx_tex_delete(bound);
    pc_gfx_active_unit(0);
}

TEST_F(GfxRenderUi, FailedUploadIsReportedOnce) {
    const u8 px[4] = {1, 2, 3, 4};
    struct Case {
        const char* what;
        s32 width, format;
    } cases[] = {
        {"negative width", -1, PC_GFX_TEXFMT_RGBA8},
        {"unknown format", 1, 99},
        // Two texels need 8 bytes; the driver must not read past the 4 given.
        {"data shorter than the image", 2, PC_GFX_TEXFMT_RGBA8},
    };
    for (const Case& c : cases) {
        s32 tex = pc_gfx_tex_new();
        EXPECT_EQ(pc_gfx_tex_error(), 0) << c.what;
        pc_gfx_tex_upload(tex, c.width, 1, c.format, px, 4, 0);
        EXPECT_EQ(pc_gfx_tex_error(), 1) << c.what;
        EXPECT_EQ(pc_gfx_tex_error(), 0) << c.what;
        pc_gfx_tex_delete(tex);
    }
}

TEST_F(GfxRenderUi, ReadBackLayouts) {
    clear(1.0f, 0.5f, 0.0f);
    // RGB rows of an odd width are tightly packed: nothing after the last
    // pixel is written.
    std::vector<u8> rgb(3 * 3 * 2 + 8, 0xAB);
    pc_gfx_read_pixels(5, 7, 3, 2, 0, rgb.data());
    for (int i = 0; i < 6; i++) {
        EXPECT_EQ(rgb[i * 3 + 0], 255) << i;
        EXPECT_NEAR(rgb[i * 3 + 1], 128, 1) << i;
        EXPECT_EQ(rgb[i * 3 + 2], 0) << i;
    }
    for (size_t i = 18; i < rgb.size(); i++) EXPECT_EQ(rgb[i], 0xAB) << "padding written at " << i;

    // The first row read back is the bottom row.
    draw(0, rect(0, kSize - 1, kSize, kSize, {0, 0, 255, 255}));
    u8 two_rows[2 * 4] = {};
    pc_gfx_read_pixels(0, 0, 1, 2, 1, two_rows);
    EXPECT_EQ(two_rows[2], 255);
    EXPECT_EQ(two_rows[4], 255);
    EXPECT_EQ(two_rows[6], 0);
}

TEST_F(GfxRenderUi, ClearOfNothingChangesNothing) {
    clear(0.0f, 1.0f, 0.0f);
    const f32 red[4] = {1, 0, 0, 1};
    pc_gfx_clear(0, 0, red, 0.0f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    expect_rgb(pixel(64, 64), 0, 255, 0, "centre");
}

// The clear counts hold what reached each target: a write mask that is off
// keeps its target out; the most in one frame ends with the present.
TEST_F(GfxRenderUi, ClearsAreCountedByTargetAndFrame) {
    const f32 black[4] = {0, 0, 0, 1};
    struct Case {
        s32 color, depth, color_write, alpha_write, depth_write;
        u32 colors, depths;
    } cases[] = {
        {1, 1, 1, 1, 1, 1, 1}, {1, 0, 1, 1, 1, 1, 0}, {0, 1, 1, 1, 1, 0, 1}, {1, 1, 0, 0, 1, 0, 1},
        {1, 1, 0, 1, 1, 1, 1}, {1, 1, 1, 0, 0, 1, 0}, {0, 0, 1, 1, 1, 0, 0},
    };
    for (const Case& c : cases) {
        pc_gfx_color_write(c.color_write, c.alpha_write);
        pc_gfx_depth_write(c.depth_write);
        PCGfxClearCounts before{}, after{};
        pc_gfx_clear_counts(&before);
        pc_gfx_clear(c.color, c.depth, black, 1.0f);
        pc_gfx_clear_counts(&after);
        const std::string which = std::to_string(c.color) + std::to_string(c.depth) + std::to_string(c.color_write) +
                                  std::to_string(c.alpha_write) + std::to_string(c.depth_write);
        EXPECT_EQ(after.color - before.color, c.colors) << which;
        EXPECT_EQ(after.depth - before.depth, c.depths) << which;
    }
    pc_gfx_color_write(1, 1);
    pc_gfx_depth_write(1);

    // One more clear than any frame so far in each of two frames: the most
    // is that many, each frame counted from none.
    pc_gfx_present();
    PCGfxClearCounts start{}, counts{};
    pc_gfx_clear_counts(&start);
    const u32 n = std::max(start.most_color, start.most_depth) + 1;
    for (int f = 0; f < 2; f++) {
        for (u32 i = 0; i < n; i++) pc_gfx_clear(1, 1, black, 1.0f);
        pc_gfx_present();
    }
    pc_gfx_clear_counts(&counts);
    EXPECT_EQ(counts.frames - start.frames, 2u);
    EXPECT_EQ(counts.color - start.color, 2 * n);
    EXPECT_EQ(counts.most_color, n);
    EXPECT_EQ(counts.most_depth, n);
}

// Opening with multisampling: each sample count that cannot be had is
// reported and the next smaller one tried, down to none; what opened is
// what the fallback line names. Which counts a display offers differs
// between machines, so the order of tries is checked, not where it stops.
TEST(GfxRenderWindow, MultisamplingFallsBackInOrder) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(pc_sdl_init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    struct Case {
        s32 msaa;
        std::vector<s32> order;
    } cases[] = {{8, {8, 4, 2, 1, 0}}, {16, {16, 4, 2, 1, 0}}, {2, {2, 1, 0}}};
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        ASSERT_EQ(pc_gfx_open_window(0, "msaa test", 64, 64, SDL_WINDOW_SHOWN, c.msaa), 1);
        pin_gl_drivers();
        GLint samples = -1;
        glGetIntegerv(GL_SAMPLES, &samples);
        pc_gfx_close_window();
        const std::string err = testing::internal::GetCapturedStderr();
        const std::string out = testing::internal::GetCapturedStdout();

        // The counts that failed, in the order they were tried.
        std::vector<s32> failed;
        for (size_t at = err.find("(MSAA "); at != std::string::npos; at = err.find("(MSAA ", at + 1))
            failed.push_back(std::atoi(err.c_str() + at + 6));
        ASSERT_LT(failed.size(), c.order.size()) << err;
        for (size_t i = 0; i < failed.size(); i++) EXPECT_EQ(failed[i], c.order[i]) << err;
        const s32 used = c.order[failed.size()];
        const std::string line =
            "[PC] MSAA " + std::to_string(c.msaa) + "x is not available, using " + std::to_string(used) + "x\n";
        if (failed.empty()) {
            EXPECT_EQ(out.find("MSAA"), std::string::npos) << out;
        } else {
            EXPECT_NE(out.find(line), std::string::npos) << out;
            EXPECT_EQ(out.find("MSAA"), out.rfind("MSAA")) << "said once: " << out;
        }
        // A context with multisampling has at least 2 samples a pixel.
        if (used >= 2) {
            EXPECT_GE(samples, 2) << c.msaa;
        } else if (used == 0) {
            EXPECT_EQ(samples, 0) << c.msaa;
        }
    }
    SDL_Quit();
}

// Closing the window takes every program with the context; in the next
// context the GX draw must select its program again rather than trust the
// one recorded from the old context (uniforms would go to no program).
TEST(GfxRenderWindow, ReopenedContextSelectsTheGxProgramAgain) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(pc_sdl_init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    testing::internal::CaptureStdout();
    ASSERT_EQ(pc_gfx_open_window(0, "first", 64, 64, SDL_WINDOW_SHOWN, 0), 1);
    pin_gl_drivers();
    PCGfxUIVertex tri[3] = {};
    for (PCGfxUIVertex& v : tri) v.color[3] = 255;
    pc_gfx_draw_ui(0, tri, 3, nullptr, 0, 64, 64);
    EXPECT_NE(g_gx.current_program, 0u);
    pc_gfx_close_window();
    EXPECT_EQ(g_gx.current_program, 0u);

    ASSERT_EQ(pc_gfx_open_window(0, "second", 64, 64, SDL_WINDOW_SHOWN, 0), 1);
    pc_gfx_gx_init();
    testing::internal::GetCapturedStdout();
    PCGXVertex quad[4] = {};
    pc_gfx_draw_gx(PC_GFX_PRIM_QUADS, quad, 4, 7);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    EXPECT_NE(program, 0);
    EXPECT_EQ(g_gx.current_program, static_cast<u32>(program));
    pc_gfx_gx_shutdown();
    pc_gfx_close_window();
    SDL_Quit();
}

// GX batches on OpenGL, counted by the primitives the GPU assembled. Each
// suite opens its own window after the UI suite drew with its program in
// the previous context, so the GX program is selected afresh in this one.
class GfxRenderUiGx : public GfxRenderUi {
protected:
    void SetUp() override {
        GfxRenderUi::SetUp();
        testing::internal::CaptureStdout();
        pc_gfx_gx_init();
        testing::internal::GetCapturedStdout();
    }
    void TearDown() override { pc_gfx_gx_shutdown(); }
};

TEST_F(GfxRenderUiGx, EveryPrimitiveKindAndQuadsThroughTheIndexBuffer) {
    struct Case {
        const char* what;
        s32 prim, count;
        GLuint primitives;
    } cases[] = {
        {"one quad; the last 2 vertices are ignored", PC_GFX_PRIM_QUADS, 6, 2},
        {"two quads", PC_GFX_PRIM_QUADS, 8, 4},
        {"too few for a quad", PC_GFX_PRIM_QUADS, 3, 0},
        {"triangles", PC_GFX_PRIM_TRIANGLES, 7, 2},
        {"triangle strip", PC_GFX_PRIM_TRIANGLE_STRIP, 5, 3},
        {"triangle fan", PC_GFX_PRIM_TRIANGLE_FAN, 5, 3},
        {"lines", PC_GFX_PRIM_LINES, 5, 2},
        {"line strip", PC_GFX_PRIM_LINE_STRIP, 5, 4},
        {"points", PC_GFX_PRIM_POINTS, 5, 5},
    };
    std::vector<PCGXVertex> verts(65536);
    for (size_t i = 0; i < verts.size(); i++) {
        verts[i].position[0] = static_cast<f32>(i % 64);
        verts[i].position[1] = static_cast<f32>(i % 7);
        verts[i].color[3] = 255;
    }
    GLuint query = 0;
    glGenQueries(1, &query);
    for (const Case& c : cases) {
        glBeginQuery(GL_PRIMITIVES_GENERATED, query);
        pc_gfx_draw_gx(c.prim, verts.data(), c.count, 7);
        glEndQuery(GL_PRIMITIVES_GENERATED);
        GLuint got = 0;
        glGetQueryObjectuiv(query, GL_QUERY_RESULT, &got);
        EXPECT_EQ(got, c.primitives) << c.what;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << c.what;
    }
    // A whole batch of 65,536 vertices as quads fits the index buffer.
    glBeginQuery(GL_PRIMITIVES_GENERATED, query);
    pc_gfx_draw_gx(PC_GFX_PRIM_QUADS, verts.data(), 65536, 0);
    glEndQuery(GL_PRIMITIVES_GENERATED);
    GLuint got = 0;
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &got);
    EXPECT_EQ(got, 32768u);
    glDeleteQueries(1, &query);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Dear ImGui on the port's renderer.
class GfxRenderImGui : public GfxRenderUi {
protected:
    void SetUp() override {
        GfxRenderUi::SetUp();
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(kSize, kSize);
        io.DeltaTime = 1.0f / 60.0f;
        gui::pc_gui_render_init();
    }
    void TearDown() override { ImGui::DestroyContext(); }

    static ImDrawData* frame(void (*build)()) {
        ImGui::NewFrame();
        build();
        ImGui::Render();
        return ImGui::GetDrawData();
    }

    static int lit_pixels() {
        std::vector<u8> px(kSize * kSize * 4);
        pc_gfx_read_pixels(0, 0, kSize, kSize, 1, px.data());
        int lit = 0;
        for (size_t i = 0; i < px.size(); i += 4) lit += (px[i] | px[i + 1] | px[i + 2]) ? 1 : 0;
        return lit;
    }
};

TEST_F(GfxRenderImGui, RendererRegistersItself) {
    EXPECT_STREQ(ImGui::GetIO().BackendRendererName, "pc_gfx");
    EXPECT_TRUE(ImGui::GetIO().BackendFlags & ImGuiBackendFlags_RendererHasVtxOffset);
}

TEST_F(GfxRenderImGui, DemoWindowDraws) {
    // The font texture is made on the first pass.
    ImGui::GetIO().Fonts->Build();
    // A new window is laid out unseen in its first frame.
    ImDrawData* data = nullptr;
    for (int i = 0; i < 3; i++) data = frame([] { ImGui::ShowDemoWindow(); });
    gui::pc_gui_render_draw(data, kSize, kSize, true);
    EXPECT_NE(ImGui::GetIO().Fonts->TexID, nullptr);
    EXPECT_GT(lit_pixels(), kSize * kSize / 10) << "the demo window left the frame mostly black";
    EXPECT_EQ(g_gfx_state.scissor_enabled, 0);
    EXPECT_EQ(g_gfx_state.blend_enabled, 1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GfxRenderImGui, SkippedFrameMakesTheFontTextureAndDrawsNothing) {
    ImGui::GetIO().Fonts->Build();
    ImDrawData* data = nullptr;
    for (int i = 0; i < 3; i++) data = frame([] { ImGui::ShowDemoWindow(); });
    gui::pc_gui_render_draw(data, kSize, kSize, false);
    EXPECT_NE(ImGui::GetIO().Fonts->TexID, nullptr);
    EXPECT_EQ(lit_pixels(), 0);
    // A zero-sized framebuffer draws nothing either.
    gui::pc_gui_render_draw(data, 0, kSize, true);
    EXPECT_EQ(lit_pixels(), 0);
}

} // namespace
