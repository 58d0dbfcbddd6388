// The graphics interface with a recording back-end table installed: the
// dispatch rule, the recorded render state, the texture slots of a table
// back end, the start guard's present count and close, and the shared
// helpers (quad indices, 5-6-5 conversion, OpenGL code mappings).
#include "pc_gfx.h"
#include "pc_gfx_internal.h"
#include "pi_test.h"

#include <glad/gl.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <cstdio>
#include <string>
#include <vector>

using pi_test::ScratchDir;

namespace {

// Installs a table of recording functions as the graphics back end and checks what the pc_gfx
// calls pass to it, what they keep in g_gfx_state and what they refuse. Each recorder appends a
// Call to g_calls with the arguments and slot fields of that moment, and the tests compare the
// list afterwards. GfxTable installs the table before a test and closes it after; the slot array
// and state are global, so the handle numbers the tests expect depend on that. GfxImGui adds a
// Dear ImGui context and drives the menu renderer over the same table.
const char kGuard[] = "graphics_starting.txt";

// One call the table received, with the arguments that matter to the tests.
struct Call {
    std::string op;
    PCGfxTexture* tex = nullptr;
    // Hold the integer arguments in the order of the recorded function; fractions are scaled to
    // whole numbers by the recorders.
    s32 a = 0, b = 0, c = 0, d = 0;
    // Slot fields as the back end saw them at the call.
    s32 wrap_s = -1, min_filter = -1;
    // The attribute mask of a draw_gx, or the row length of a tex_subimage.
    u32 mask = 0;
    // Compared by address only and not read through, so it may outlive the data it points to.
    const void* ptr = nullptr;
    // draw_ui: the scissor in force and the first indexed vertex.
    s32 scissor[4] = {0, 0, 0, 0};
    // A copy, so the vertex can still be checked after the caller's buffer has changed.
    PCGfxUIVertex first{};
};

std::vector<Call> g_calls;
// Zero makes rec_tex_image fail and leave the slot without back-end data. SetUp puts it back to 1.
s32 g_tex_image_result = 1;
// Only its address is used, as a non-null stand for back-end data.
int g_backend_token = 0;

void rec_shutdown() { g_calls.push_back({"shutdown"}); }
void rec_drawable(s32* w, s32* h) {
    g_calls.push_back({"drawable_size"});
    *w = 320;
    *h = 200;
}
void rec_vsync(s32 on) { g_calls.push_back({"set_vsync", nullptr, on}); }
void rec_present() { g_calls.push_back({"present"}); }
s32 rec_tex_image(PCGfxTexture* t, s32 w, s32 h, s32 f, const void* data, u64 size) {
    Call c{"tex_image", t, w, h, f, static_cast<s32>(size)};
    // Wrap and filter are read at the time of the call, which lets a test prove they were set
    // before the image was handed over and not after.
    c.wrap_s = t->wrap_s;
    c.min_filter = t->min_filter;
    c.ptr = data;
    g_calls.push_back(c);
    // A back end fills the slot in itself on success. The non-null backend pointer is what later
    // marks the slot as having something to free, update or build mipmaps from.
    if (g_tex_image_result) {
        t->width = static_cast<u32>(w);
        t->height = static_cast<u32>(h);
        t->format = static_cast<u32>(f);
        t->backend = &g_backend_token;
    }
    return g_tex_image_result;
}
void rec_tex_subimage(PCGfxTexture* t, s32 x, s32 y, s32 w, s32 h, s32 row, const void* data) {
    Call c{"tex_subimage", t, x, y, w, h};
    c.mask = static_cast<u32>(row);
    c.ptr = data;
    g_calls.push_back(c);
}
void rec_tex_mipmap(PCGfxTexture* t) { g_calls.push_back({"tex_mipmap", t}); }
void rec_tex_free(PCGfxTexture* t) {
    Call c{"tex_free", t};
    // Keeps the pointer before it is cleared below, so a test can see that the freed slot really
    // had data.
    c.ptr = t->backend;
    g_calls.push_back(c);
    t->backend = nullptr;
}
void rec_clear(s32 color, s32 depth, const f32 rgba[4], f32 depth_value) {
    // Keeps the red channel and the depth in hundredths: 0.5 becomes 50 and 0.75 becomes 75.
    Call c{"clear", nullptr, color, depth, static_cast<s32>(rgba[0] * 100), static_cast<s32>(depth_value * 100)};
    g_calls.push_back(c);
}
void rec_draw_gx(s32 prim, const PCGXVertex* v, s32 count, u32 mask) {
    Call c{"draw_gx", nullptr, prim, count};
    c.mask = mask;
    c.ptr = v;
    g_calls.push_back(c);
}
void rec_draw_ui(s32 tex, const PCGfxUIVertex* v, s32 vcount, const u16* idx, s32 icount, f32 sw, f32 sh) {
    // Packs the UI space into one number, width times 10000 plus height: 640 x 480 becomes
    // 6400480.
    Call c{"draw_ui", nullptr, tex, vcount, icount, static_cast<s32>(sw) * 10000 + static_cast<s32>(sh)};
    c.ptr = idx;
    // The scissor is no argument of draw_ui. It has to be copied from the shared state now, since
    // the next draw overwrites it.
    c.scissor[0] = g_gfx_state.scissor_x;
    c.scissor[1] = g_gfx_state.scissor_y;
    c.scissor[2] = g_gfx_state.scissor_w;
    c.scissor[3] = g_gfx_state.scissor_h;
    // Takes the vertex the first index points at, or vertex 0 when there are no indices.
    if (v && vcount > 0) c.first = v[idx ? idx[0] : 0];
    g_calls.push_back(c);
}
void rec_read_pixels(s32 x, s32 y, s32 w, s32 h, s32 rgba, u8* out) {
    g_calls.push_back({"read_pixels", nullptr, x, y, w, h});
    // Writes only the first byte, the number of channels asked for, so the caller's buffer needs
    // no particular size.
    out[0] = static_cast<u8>(rgba ? 4 : 3);
}

PCGfxBackend make_table() {
    // Zeroed first, so a function not set below is null.
    PCGfxBackend t{};
    t.shutdown = rec_shutdown;
    t.drawable_size = rec_drawable;
    t.set_vsync = rec_vsync;
    t.present = rec_present;
    t.tex_image = rec_tex_image;
    t.tex_subimage = rec_tex_subimage;
    t.tex_mipmap = rec_tex_mipmap;
    t.tex_free = rec_tex_free;
    t.clear = rec_clear;
    t.draw_gx = rec_draw_gx;
    t.draw_ui = rec_draw_ui;
    t.read_pixels = rec_read_pixels;
    snprintf(t.device_name, sizeof(t.device_name), "Recorder");
    // The two flags differ, so a query that read the wrong one would be noticed.
    t.has_bc7 = 1;
    t.has_s3tc = 0;
    return t;
}

bool exists(const char* path) {
    std::FILE* f = std::fopen(path, "rb");
    if (f) std::fclose(f);
    return f != nullptr;
}

std::vector<std::string> ops() {
    std::vector<std::string> out;
    for (const Call& c : g_calls) out.push_back(c.op);
    return out;
}

class GfxTable : public testing::Test {
protected:
    void SetUp() override {
        g_calls.clear();
        g_tex_image_result = 1;
        // Slots an earlier test's table left in use (a test that uninstalls
        // its table without closing it) would shift the handles these tests
        // count: they start from an empty slot array.
        if (!g_gfx_backend) pc_gfx_close_window();
        // Runs after any leftover table state is closed and before the new table goes in, so each
        // test starts from the reset values.
        pc_gfx_state_reset();
        // The table is kept by pointer, not by copy: it is a member of the fixture and has to stay
        // alive until TearDown closes the window.
        pc_gfx_set_backend(&table_);
    }
    void TearDown() override {
        // Closing frees the slot array for the next test.
        if (g_gfx_backend) pc_gfx_close_window();
        pc_gfx_state_reset();
    }
    ScratchDir dir_;
    PCGfxBackend table_ = make_table();
};

TEST(GfxRenderers, NamesAndBuiltRenderers) {
    struct Case {
        s32 id;
        const char* name;
        s32 built;
    } cases[] = {
        {0, "OpenGL", 1}, {1, "Vulkan", 1}, {2, "Direct3D 12", 0}, {3, "OpenGL", 0}, {-1, "OpenGL", 0},
    };
    // An unknown id still gets the name "OpenGL" but does not count as built, so the name alone
    // can't tell whether an id is valid.
    for (const Case& c : cases) {
        EXPECT_STREQ(pc_gfx_api_name(c.id), c.name) << c.id;
        EXPECT_EQ(pc_gfx_api_built(c.id), c.built) << c.id;
    }
}

TEST(GfxRenderers, RenderersThatCannotOpenReturnZeroAndLeaveNoTable) {
    // One renderer that is built, one that isn't and one unknown id all fail alike: no table stays
    // installed and the api number is 0.
    for (s32 api : {1, 2, 7}) {
        EXPECT_EQ(pc_gfx_open_window(api, "t", 64, 64, 0, 0), 0) << api;
        EXPECT_EQ(g_gfx_backend, nullptr);
        EXPECT_EQ(g_pc_gfx_api, 0);
    }
}

TEST(GfxState, ResetValues) {
    // Two fields are moved off their reset values first, so the reset has something to undo.
    g_gfx_state.depth_func = 5;
    g_gfx_state.bound_texture[3] = 9;
    pc_gfx_state_reset();
    const PCGfxRenderState& s = g_gfx_state;
    EXPECT_EQ(s.viewport_w, 0);
    EXPECT_EQ(s.depth_near, 0.0f);
    EXPECT_EQ(s.depth_far, 1.0f);
    EXPECT_EQ(s.scissor_enabled, 0);
    EXPECT_EQ(s.depth_test, 0);
    EXPECT_EQ(s.depth_func, 1);
    EXPECT_EQ(s.depth_write, 1);
    EXPECT_EQ(s.color_write, 1);
    EXPECT_EQ(s.alpha_write, 1);
    EXPECT_EQ(s.cull_mode, 0);
    EXPECT_EQ(s.blend_enabled, 0);
    EXPECT_EQ(s.blend_src_color, 1);
    EXPECT_EQ(s.blend_dst_color, 0);
    EXPECT_EQ(s.blend_src_alpha, 1);
    EXPECT_EQ(s.blend_dst_alpha, 0);
    EXPECT_EQ(s.blend_subtract, 0);
    EXPECT_EQ(s.line_width, 1.0f);
    EXPECT_EQ(s.active_unit, 0);
    EXPECT_EQ(s.bound_texture[3], 0);
}

// Each state call is recorded the same way with a table and without one (no
// table and no window: the OpenGL path only records).
TEST(GfxState, CallsAreRecordedWithAndWithoutATable) {
    // The calls normalise what they store, and the cases use values that show it: depth function 9
    // keeps 9 & 7 = 1, cull mode 6 keeps 6 & 3 = 2, unit 10 keeps 10 & 7 = 2, and a scissor test
    // of 5 is stored as 1.
    struct Case {
        const char* what;
        void (*call)();
        bool (*check)(const PCGfxRenderState&);
    } cases[] = {
        {"viewport", [] { pc_gfx_viewport(1, 2, 3, 4); },
         [](const PCGfxRenderState& s) {
             return s.viewport_x == 1 && s.viewport_y == 2 && s.viewport_w == 3 && s.viewport_h == 4;
         }},
        {"depth range", [] { pc_gfx_depth_range(0.25f, 0.5f); },
         [](const PCGfxRenderState& s) { return s.depth_near == 0.25f && s.depth_far == 0.5f; }},
        {"scissor test", [] { pc_gfx_scissor_test(5); }, [](const PCGfxRenderState& s) { return s.scissor_enabled == 1; }},
        {"scissor", [] { pc_gfx_scissor(5, 6, 7, 8); },
         [](const PCGfxRenderState& s) {
             return s.scissor_x == 5 && s.scissor_y == 6 && s.scissor_w == 7 && s.scissor_h == 8;
         }},
        {"depth test", [] { pc_gfx_depth_test(1); }, [](const PCGfxRenderState& s) { return s.depth_test == 1; }},
        {"depth func masked to 3 bits", [] { pc_gfx_depth_func(9); },
         [](const PCGfxRenderState& s) { return s.depth_func == 1; }},
        {"depth write", [] { pc_gfx_depth_write(0); }, [](const PCGfxRenderState& s) { return s.depth_write == 0; }},
        {"colour write", [] { pc_gfx_color_write(0, 1); },
         [](const PCGfxRenderState& s) { return s.color_write == 0 && s.alpha_write == 1; }},
        {"cull masked to 2 bits", [] { pc_gfx_cull(6); }, [](const PCGfxRenderState& s) { return s.cull_mode == 2; }},
        {"blend", [] { pc_gfx_blend(1); }, [](const PCGfxRenderState& s) { return s.blend_enabled == 1; }},
        {"blend func sets colour and alpha", [] { pc_gfx_blend_func(6, 7); },
         [](const PCGfxRenderState& s) {
             return s.blend_src_color == 6 && s.blend_dst_color == 7 && s.blend_src_alpha == 6 &&
                    s.blend_dst_alpha == 7;
         }},
        {"blend func separate", [] { pc_gfx_blend_func_separate(2, 3, 8, 9); },
         [](const PCGfxRenderState& s) {
             return s.blend_src_color == 2 && s.blend_dst_color == 3 && s.blend_src_alpha == 8 &&
                    s.blend_dst_alpha == 9;
         }},
        {"blend subtract", [] { pc_gfx_blend_subtract(1); },
         [](const PCGfxRenderState& s) { return s.blend_subtract == 1; }},
        {"line width", [] { pc_gfx_line_width(3.0f); }, [](const PCGfxRenderState& s) { return s.line_width == 3.0f; }},
        {"active unit masked to 3 bits", [] { pc_gfx_active_unit(10); },
         [](const PCGfxRenderState& s) { return s.active_unit == 2; }},
        {"bind goes to the active unit",
         [] {
             pc_gfx_active_unit(4);
             pc_gfx_bind(77);
         },
         [](const PCGfxRenderState& s) { return s.bound_texture[4] == 77 && s.bound_texture[0] == 0; }},
    };
    PCGfxBackend table = make_table();
    const PCGfxBackend* tables[2] = {nullptr, &table};
    for (const PCGfxBackend* installed : tables) {
        for (const Case& c : cases) {
            // State is reset before each case, so a check can't pass on a value left by the case
            // before it.
            pc_gfx_set_backend(installed);
            pc_gfx_state_reset();
            g_calls.clear();
            c.call();
            EXPECT_TRUE(c.check(g_gfx_state)) << c.what << (installed ? " (table)" : " (no table)");
            // State reaches a table back end only through the record.
            EXPECT_TRUE(g_calls.empty()) << c.what;
        }
    }
    // The table is a local variable, so it has to be uninstalled before the function returns.
    pc_gfx_set_backend(nullptr);
    pc_gfx_state_reset();
}

TEST_F(GfxTable, FrameOperationsGoToTheTable) {
    s32 w = 0, h = 0;
    pc_gfx_drawable_size(&w, &h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 200);
    // The size is also kept in the state, where the pixel counts of later draws and clears take
    // their bounds from.
    EXPECT_EQ(g_gfx_state.drawable_w, 320);
    EXPECT_EQ(g_gfx_state.drawable_h, 200);

    pc_gfx_set_vsync(1);
    const f32 rgba[4] = {0.5f, 0, 0, 1};
    pc_gfx_clear(1, 0, rgba, 0.75f);
    PCGXVertex verts[6]{};
    // Six vertices are no whole number of quads; the count reaches the table as given.
    pc_gfx_draw_gx(PC_GFX_PRIM_QUADS, verts, 6, 5);
    PCGfxUIVertex ui[3]{};
    const u16 idx[3] = {0, 1, 2};
    pc_gfx_draw_ui(9, ui, 3, idx, 3, 640.0f, 480.0f);
    u8 px[4] = {};
    pc_gfx_read_pixels(1, 2, 3, 4, 0, px);
    pc_gfx_present();

    // The list proves both the order and that each call reached the table exactly once.
    ASSERT_EQ(ops(), (std::vector<std::string>{"drawable_size", "set_vsync", "clear", "draw_gx", "draw_ui",
                                               "read_pixels", "present"}));
    EXPECT_EQ(g_calls[1].a, 1);
    EXPECT_EQ(g_calls[2].a, 1);
    EXPECT_EQ(g_calls[2].b, 0);
    EXPECT_EQ(g_calls[2].c, 50);
    EXPECT_EQ(g_calls[2].d, 75);
    EXPECT_EQ(g_calls[3].a, PC_GFX_PRIM_QUADS);
    EXPECT_EQ(g_calls[3].b, 6);
    EXPECT_EQ(g_calls[3].mask, 5u);
    EXPECT_EQ(g_calls[3].ptr, verts);
    EXPECT_EQ(g_calls[4].a, 9);
    EXPECT_EQ(g_calls[4].d, 640 * 10000 + 480);
    EXPECT_EQ(g_calls[5].c, 3);
    // The recorder wrote 3 because the pixels were asked for without alpha.
    EXPECT_EQ(px[0], 3);

    EXPECT_STREQ(pc_gfx_device_name(), "Recorder");
    EXPECT_EQ(pc_gfx_has_bc7(), 1);
    EXPECT_EQ(pc_gfx_has_s3tc(), 0);
}

TEST_F(GfxTable, NewSlotsStartWithRepeatLinearAndVersionOne) {
    s32 a = pc_gfx_tex_new();
    s32 b = pc_gfx_tex_new();
    // Handles count from 1, which leaves 0 free to mean no texture.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    PCGfxTexture* t = pc_gfx_tex_obj(b);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->used, 1);
    EXPECT_EQ(t->width, 0u);
    EXPECT_EQ(t->wrap_s, PC_GFX_WRAP_REPEAT);
    EXPECT_EQ(t->wrap_t, PC_GFX_WRAP_REPEAT);
    EXPECT_EQ(t->min_filter, PC_GFX_FILTER_LINEAR);
    EXPECT_EQ(t->mag_filter, PC_GFX_FILTER_LINEAR);
    EXPECT_EQ(t->version, 1);
    EXPECT_EQ(t->backend, nullptr);
    // A new slot costs the back end nothing. Its data is made when the first image arrives.
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(GfxTable, HandlesWithoutASlot) {
    s32 h = pc_gfx_tex_new();
    EXPECT_EQ(pc_gfx_tex_obj(0), nullptr);
    EXPECT_EQ(pc_gfx_tex_obj(-3), nullptr);
    EXPECT_EQ(pc_gfx_tex_obj(1025), nullptr); // above the first capacity
    // Handle 2 lies inside the array, so this tests the used mark and not the bounds.
    EXPECT_EQ(pc_gfx_tex_obj(h + 1), nullptr); // never handed out
    pc_gfx_tex_delete(h);
    EXPECT_EQ(pc_gfx_tex_obj(h), nullptr);

    // Operations on them do nothing.
    pc_gfx_tex_delete(h);
    pc_gfx_tex_delete(0);
    pc_gfx_tex_upload(h, 1, 1, 0, nullptr, 4, 0);
    pc_gfx_tex_update(h, 0, 0, 1, 1, 1, nullptr);
    // Binding a deleted handle leaves the image and wrap calls below without a slot to work on.
    pc_gfx_bind(h);
    pc_gfx_tex_image(1, 1, 0, nullptr, 4);
    pc_gfx_tex_wrap(0, 0);
    EXPECT_TRUE(g_calls.empty());
    // A call without a slot is ignored and not a failure, so the error flag stays clear.
    EXPECT_EQ(pc_gfx_tex_error(), 0);
}

TEST_F(GfxTable, FreeSlotsAreReusedAfterTheLastHandedOutThenTheArrayDoubles) {
    std::vector<s32> handles;
    // Takes each slot of the first array, handles 1 to 1024.
    for (int i = 0; i < 1024; i++) handles.push_back(pc_gfx_tex_new());
    EXPECT_EQ(handles.front(), 1);
    EXPECT_EQ(handles.back(), 1024);
    pc_gfx_tex_delete(5);
    pc_gfx_tex_delete(9);
    // The search starts after the last handle and wraps around.
    EXPECT_EQ(pc_gfx_tex_new(), 5);
    // The search goes on behind handle 5 and finds 9, the other slot freed above.
    EXPECT_EQ(pc_gfx_tex_new(), 9);
    // Full: the array doubles and the first new slot is taken.
    EXPECT_EQ(pc_gfx_tex_new(), 1025);
    EXPECT_EQ(pc_gfx_tex_obj(2048), nullptr); // exists but free
    // Goes on behind 1025, with 1023 of the new slots still free.
    EXPECT_EQ(pc_gfx_tex_new(), 1026);
}

TEST_F(GfxTable, DeleteClearsEveryUnitBoundToItAndFreesBackEndData) {
    s32 h = pc_gfx_tex_new();
    s32 other = pc_gfx_tex_new();
    // Binds the texture to the first, a middle and the last of the eight units, since a delete has
    // to look at all of them.
    for (s32 unit : {0, 3, 7}) {
        pc_gfx_active_unit(unit);
        pc_gfx_bind(h);
    }
    // Another texture on unit 5 shows that the delete clears only the units bound to the deleted
    // handle.
    pc_gfx_active_unit(5);
    pc_gfx_bind(other);
    pc_gfx_tex_image(2, 2, 0, nullptr, 16); // gives unit 5's texture back-end data
    // Returns to a unit where the first texture is bound, so this image goes to that one.
    pc_gfx_active_unit(0);
    pc_gfx_tex_image(2, 2, 0, nullptr, 16);
    g_calls.clear();

    pc_gfx_tex_delete(h);
    for (s32 unit : {0, 3, 7}) EXPECT_EQ(g_gfx_state.bound_texture[unit], 0) << unit;
    EXPECT_EQ(g_gfx_state.bound_texture[5], other);
    // Freed once, although it was bound to three units.
    ASSERT_EQ(ops(), std::vector<std::string>{"tex_free"});

    // A slot that never got an image has nothing for the back end to free.
    s32 bare = pc_gfx_tex_new();
    g_calls.clear();
    pc_gfx_tex_delete(bare);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(GfxTable, ImageFailureIsReportedOnceAndVersionRises) {
    s32 h = pc_gfx_tex_new();
    pc_gfx_bind(h);
    // The size is valid here, so the image does reach the back end and it is the back end that
    // fails.
    g_tex_image_result = 0;
    pc_gfx_tex_image(4, 4, PC_GFX_TEXFMT_BC1, nullptr, 8);
    ASSERT_EQ(ops(), std::vector<std::string>{"tex_image"});
    EXPECT_EQ(g_calls[0].tex, pc_gfx_tex_obj(h));
    EXPECT_EQ(g_calls[0].c, PC_GFX_TEXFMT_BC1);
    EXPECT_EQ(g_calls[0].d, 8);
    // The version rises from 1 to 2 even though the back end failed, because the image was handed
    // over. An image refused before that point leaves it unchanged.
    EXPECT_EQ(pc_gfx_tex_obj(h)->version, 2);
    EXPECT_EQ(pc_gfx_tex_error(), 1);
    // Reading the error clears it, so each failure is reported a single time.
    EXPECT_EQ(pc_gfx_tex_error(), 0);

    g_tex_image_result = 1;
    pc_gfx_tex_image(4, 4, 0, nullptr, 64);
    EXPECT_EQ(pc_gfx_tex_error(), 0);
    EXPECT_EQ(pc_gfx_tex_obj(h)->width, 4u);
}

// Image data shorter than its texels need, or a negative size, would be read
// past its end by the back end: it is not handed over and counts as failed.
TEST_F(GfxTable, ImagesWhoseDataIsTooShortAreRefused) {
    static const u8 data[64] = {};
    // The size needed follows from the format. RGBA8 takes 4 bytes a texel, so 2 x 2 needs 16;
    // 5-6-5 takes 2, so 3 x 1 needs 6. Block formats cover 4 x 4 texels each, at 8 bytes for BC1
    // and 16 for BC3 and BC7: a 5 x 4 BC1 image is two blocks wide and one high, 16 bytes.
    struct Case {
        const char* what;
        s32 width, height, format;
        const void* data;
        u64 size;
        bool handed_over;
    } cases[] = {
        {"RGBA8, exact", 2, 2, PC_GFX_TEXFMT_RGBA8, data, 16, true},
        {"RGBA8, one byte short", 2, 2, PC_GFX_TEXFMT_RGBA8, data, 15, false},
        {"5-6-5, exact", 3, 1, PC_GFX_TEXFMT_RGB565, data, 6, true},
        {"5-6-5 counted as RGBA8 would be too long", 3, 1, PC_GFX_TEXFMT_RGB565, data, 5, false},
        {"BC1 rounds up to whole blocks", 5, 4, PC_GFX_TEXFMT_BC1, data, 16, true},
        {"BC1, one block short", 5, 4, PC_GFX_TEXFMT_BC1, data, 8, false},
        {"BC3, one block", 1, 1, PC_GFX_TEXFMT_BC3, data, 16, true},
        {"BC7, half a block", 4, 4, PC_GFX_TEXFMT_BC7, data, 8, false},
        {"no data gives a zeroed image whatever the size", 64, 64, PC_GFX_TEXFMT_RGBA8, nullptr, 0, true},
        {"negative width", -4, 4, PC_GFX_TEXFMT_RGBA8, data, 64, false},
        {"negative height, no data", 4, -1, PC_GFX_TEXFMT_RGBA8, nullptr, 0, false},
        {"unknown format is the back end's to judge", 1, 1, 99, data, 1, true},
    };
    // One slot serves all cases and both ways of handing an image over, bound for tex_image and
    // named by its handle for tex_upload.
    s32 h = pc_gfx_tex_new();
    pc_gfx_bind(h);
    using Op = void (*)(s32 handle, const Case& c);
    const struct {
        const char* name;
        Op op;
    } ops_under_test[] = {
        {"tex_image", [](s32, const Case& c) { pc_gfx_tex_image(c.width, c.height, c.format, c.data, c.size); }},
        {"tex_upload",
         [](s32 handle, const Case& c) {
             pc_gfx_tex_upload(handle, c.width, c.height, c.format, c.data, c.size, PC_GFX_FILTER_LINEAR);
         }},
    };
    for (const auto& o : ops_under_test) {
        for (const Case& c : cases) {
            g_calls.clear();
            // Read anew for each case, since each accepted image raises it by one.
            const s32 version = pc_gfx_tex_obj(h)->version;
            o.op(h, c);
            EXPECT_EQ(g_calls.size(), c.handed_over ? 1u : 0u) << o.name << ": " << c.what;
            // The read also clears the flag, so a refused case can't make the next one look
            // failed.
            EXPECT_EQ(pc_gfx_tex_error(), c.handed_over ? 0 : 1) << o.name << ": " << c.what;
            EXPECT_EQ(pc_gfx_tex_obj(h)->version, c.handed_over ? version + 1 : version) << o.name << ": " << c.what;
        }
    }
}

// A rectangle that reaches outside the image would be written past the back
// end's copy of it; such an update is ignored.
TEST_F(GfxTable, UpdatesOutsideTheImageAreIgnored) {
    static const u8 src[16 * 16 * 4] = {};
    s32 h = pc_gfx_tex_new();
    // An image without data still gives the slot back-end data and a size, which updates need
    // before their rectangle is even looked at.
    pc_gfx_tex_upload(h, 8, 4, PC_GFX_TEXFMT_RGBA8, nullptr, 0, PC_GFX_FILTER_LINEAR);
    // A rectangle fits when x + width is at most 8 and y + height at most 4. The last texel gives
    // 7 + 1 and 3 + 1 and just fits, while 1 + 8 = 9 is a column too wide. The row length
    // describes the source, so 16 is fine for a one-texel update.
    struct Case {
        const char* what;
        s32 x, y, width, height, row_length;
        bool handed_over;
    } cases[] = {
        {"the whole image", 0, 0, 8, 4, 8, true},
        {"the last texel", 7, 3, 1, 1, 16, true},
        {"one column too wide", 1, 0, 8, 1, 8, false},
        {"one row too low", 0, 1, 8, 4, 8, false},
        {"negative x", -1, 0, 2, 2, 8, false},
        {"negative y", 0, -1, 2, 2, 8, false},
        {"empty", 0, 0, 0, 1, 8, false},
        {"negative row length", 0, 0, 2, 2, -8, false},
    };
    for (const Case& c : cases) {
        g_calls.clear();
        pc_gfx_tex_update(h, c.x, c.y, c.width, c.height, c.row_length, src);
        EXPECT_EQ(g_calls.size(), c.handed_over ? 1u : 0u) << c.what;
    }
}

// Indices at or past the vertex count would have the GPU read past the
// vertices handed over: the whole draw is dropped.
TEST_F(GfxTable, UiDrawsWithIndicesPastTheVerticesAreDropped) {
    PCGfxUIVertex v[4]{};
    const u16 good[6] = {0, 1, 2, 0, 2, 3};
    // The last index is 4, one past the four vertices.
    const u16 past[6] = {0, 1, 2, 0, 2, 4};
    // Only the first index_count indices matter: with five of them the 4 at the end of the second
    // list isn't reached and the draw goes through. Without an index list the vertices are drawn
    // in order, and a count of 0 indices is then allowed.
    struct Case {
        const char* what;
        const PCGfxUIVertex* vertices;
        s32 vertex_count;
        const u16* indices;
        s32 index_count;
        bool drawn;
    } cases[] = {
        {"indices below the vertex count", v, 4, good, 6, true},
        {"largest index equals the vertex count", v, 4, past, 6, false},
        {"fewer vertices than the indices reach", v, 3, good, 6, false},
        {"the reaching index is not drawn", v, 4, past, 5, true},
        {"no indices: vertices in threes", v, 3, nullptr, 0, true},
        {"indices but none to draw", v, 4, good, 0, false},
        {"no vertices", nullptr, 4, good, 6, false},
        {"negative vertex count", v, -1, nullptr, 0, false},
    };
    for (const Case& c : cases) {
        g_calls.clear();
        pc_gfx_draw_ui(0, c.vertices, c.vertex_count, c.indices, c.index_count, 100.0f, 100.0f);
        EXPECT_EQ(g_calls.size(), c.drawn ? 1u : 0u) << c.what;
    }
}

// A frame's figures: every draw counts, with its state change as the GX
// layer says; pixels covered are the triangles' area inside viewport and
// scissor (culled faces, lines and points none), only while counted; clears
// count each target over the drawable or the scissor box.
TEST_F(GfxTable, FrameFiguresCountDrawsClearsAndCoveredPixels) {
    // Both outputs may be null. The call is made for its side effect of recording the drawable
    // size, which limits the counted area.
    pc_gfx_drawable_size(nullptr, nullptr);  // 320 x 200
    // Clip-space corners, counter-clockwise in the window (OpenGL's front).
    const f32 full[4][4] = {{-1, -1, 0, 1}, {1, -1, 0, 1}, {1, 1, 0, 1}, {-1, 1, 0, 1}};
    // Runs from the middle of the window to three times its half width, so only the right half,
    // 160 x 200, can be covered.
    const f32 right_off[4][4] = {{0, -1, 0, 1}, {3, -1, 0, 1}, {3, 1, 0, 1}, {0, 1, 0, 1}};
    // The corners zigzag as a strip needs, so its second triangle is wound the other way round and
    // would be culled if the count did not turn it back.
    const f32 strip[4][4] = {{-1, -1, 0, 1}, {1, -1, 0, 1}, {-1, 1, 0, 1}, {1, 1, 0, 1}};
    const f32 ccw[3][4] = {{-1, -1, 0, 1}, {1, -1, 0, 1}, {-1, 1, 0, 1}};
    const f32 cw[3][4] = {{-1, -1, 0, 1}, {-1, 1, 0, 1}, {1, -1, 0, 1}};
    // Negative w in all three corners puts the whole triangle behind the eye. Dividing by w
    // without clipping would mirror it back into the window.
    const f32 behind[3][4] = {{-1, -1, 0, -1}, {1, -1, 0, -1}, {-1, 1, 0, -1}};
    // One corner behind the eye, below the window as the eye sees it: the
    // part in front opens upwards from the bottom edge past both sides.
    const f32 crossing[3][4] = {{-1, -1, 0, 1}, {1, -1, 0, 1}, {0, 3, 0, -1}};
    // Past the viewport on every side: the viewport bounds it.
    const f32 wide[4][4] = {{-3, -3, 0, 1}, {3, -3, 0, 1}, {3, 3, 0, 1}, {-3, 3, 0, 1}};
    // Perspective: w = 2 halves the reach of the same x, y.
    const f32 far_quad[4][4] = {{-1, -1, 0, 2}, {1, -1, 0, 2}, {1, 1, 0, 2}, {-1, 1, 0, 2}};
    // The areas follow from the 320 x 200 drawable, 64000 pixels. The scissor box at (300, 190) is
    // cut to 20 x 10 = 200. The viewport starting at -160 keeps 160 x 200 = 32000. With w = 2 the
    // quad reaches half as far each way, 160 x 100 = 16000. Four vertices as plain triangles make
    // one triangle, half the window, and the spare vertex is dropped.
    struct Case {
        const char* what;
        s32 prim;
        const f32 (*clip)[4];
        s32 count;
        s32 viewport[4];
        s32 scissor[4];  // width 0: no scissor test
        s32 cull;
        f64 pixels;
    } cases[] = {
        {"the whole window", PC_GFX_PRIM_QUADS, full, 4, {0, 0, 320, 200}, {0, 0, 0, 0}, PC_GFX_CULL_NONE, 64000},
        {"half past the right edge", PC_GFX_PRIM_QUADS, right_off, 4, {0, 0, 320, 200}, {}, PC_GFX_CULL_NONE, 32000},
        {"inside a scissor box", PC_GFX_PRIM_QUADS, full, 4, {0, 0, 320, 200}, {10, 20, 100, 50}, PC_GFX_CULL_NONE,
         5000},
        {"a scissor box past the drawable", PC_GFX_PRIM_QUADS, full, 4, {0, 0, 320, 200}, {300, 190, 100, 50},
         PC_GFX_CULL_NONE, 200},
        {"a smaller viewport", PC_GFX_PRIM_QUADS, full, 4, {160, 100, 160, 100}, {}, PC_GFX_CULL_NONE, 16000},
        {"a viewport past the drawable", PC_GFX_PRIM_QUADS, full, 4, {-160, 0, 320, 200}, {}, PC_GFX_CULL_NONE,
         32000},
        {"past a viewport off the corner", PC_GFX_PRIM_QUADS, wide, 4, {0, 50, 160, 100}, {}, PC_GFX_CULL_NONE,
         16000},
        {"farther away", PC_GFX_PRIM_QUADS, far_quad, 4, {0, 0, 320, 200}, {}, PC_GFX_CULL_NONE, 16000},
        {"a strip's second triangle is wound back", PC_GFX_PRIM_TRIANGLE_STRIP, strip, 4, {0, 0, 320, 200}, {},
         PC_GFX_CULL_BACK, 64000},
        {"a fan", PC_GFX_PRIM_TRIANGLE_FAN, full, 4, {0, 0, 320, 200}, {}, PC_GFX_CULL_BACK, 64000},
        {"triangles, the last one short", PC_GFX_PRIM_TRIANGLES, full, 4, {0, 0, 320, 200}, {}, PC_GFX_CULL_NONE,
         32000},
        {"a front face, back faces culled", PC_GFX_PRIM_TRIANGLES, ccw, 3, {0, 0, 320, 200}, {}, PC_GFX_CULL_BACK,
         32000},
        {"a front face, front faces culled", PC_GFX_PRIM_TRIANGLES, ccw, 3, {0, 0, 320, 200}, {}, PC_GFX_CULL_FRONT,
         0},
        {"a back face, back faces culled", PC_GFX_PRIM_TRIANGLES, cw, 3, {0, 0, 320, 200}, {}, PC_GFX_CULL_BACK, 0},
        {"a back face, front faces culled", PC_GFX_PRIM_TRIANGLES, cw, 3, {0, 0, 320, 200}, {}, PC_GFX_CULL_FRONT,
         32000},
        {"everything culled", PC_GFX_PRIM_QUADS, full, 4, {0, 0, 320, 200}, {}, PC_GFX_CULL_ALL, 0},
        {"behind the eye", PC_GFX_PRIM_TRIANGLES, behind, 3, {0, 0, 320, 200}, {}, PC_GFX_CULL_NONE, 0},
        {"across the eye's plane", PC_GFX_PRIM_TRIANGLES, crossing, 3, {0, 0, 320, 200}, {}, PC_GFX_CULL_NONE,
         64000},
        {"lines", PC_GFX_PRIM_LINES, full, 4, {0, 0, 320, 200}, {}, PC_GFX_CULL_NONE, 0},
        {"points", PC_GFX_PRIM_POINTS, full, 4, {0, 0, 320, 200}, {}, PC_GFX_CULL_NONE, 0},
    };
    pc_gfx_count_pixels(1);
    for (const Case& c : cases) {
        pc_gfx_viewport(c.viewport[0], c.viewport[1], c.viewport[2], c.viewport[3]);
        // A case with a scissor width of 0 runs with the test switched off, so its empty box
        // doesn't hide the draw.
        pc_gfx_scissor_test(c.scissor[2] > 0);
        pc_gfx_scissor(c.scissor[0], c.scissor[1], c.scissor[2], c.scissor[3]);
        pc_gfx_cull(c.cull);
        // The figures are running totals, so each case is measured as the difference around a
        // single draw.
        PCGfxFrameStats before{}, after{};
        pc_gfx_frame_stats(&before);
        pc_gfx_count_gx_draw(c.prim, c.clip, c.count, 0);
        pc_gfx_frame_stats(&after);
        EXPECT_NEAR(after.shaded_pixels - before.shaded_pixels, c.pixels, 1.0) << c.what;
        // Culled, hidden and line draws count as draws too, even where they cover no pixels.
        EXPECT_EQ(after.draws - before.draws, 1u) << c.what;
        EXPECT_EQ(after.state_changes, before.state_changes) << c.what;
    }
    // Goes back to the full window without scissor or culling, since the last case's state would
    // otherwise shape the figures below.
    pc_gfx_viewport(0, 0, 320, 200);
    pc_gfx_scissor_test(0);
    pc_gfx_cull(PC_GFX_CULL_NONE);

    PCGfxFrameStats before{}, after{};
    pc_gfx_frame_stats(&before);
    // A changed draw, one not counted, a UI quad over the top left quarter of
    // its space (its own state each), clears of both targets and of one in
    // a scissor box, a frame presented.
    pc_gfx_count_gx_draw(PC_GFX_PRIM_QUADS, full, 4, 1);
    pc_gfx_count_pixels(0);
    // Drawn while pixel counting is off: it adds to the draws but not to the covered pixels.
    pc_gfx_count_gx_draw(PC_GFX_PRIM_QUADS, full, 4, 0);
    pc_gfx_count_pixels(1);
    PCGfxUIVertex ui[4]{};
    // A quarter of the 640 x 480 UI space scales to 160 x 100 of the 320 x 200 drawable, so 16000
    // pixels.
    const f32 corners[4][2] = {{0, 0}, {320, 0}, {320, 240}, {0, 240}};
    for (int i = 0; i < 4; i++) {
        ui[i].position[0] = corners[i][0];
        ui[i].position[1] = corners[i][1];
    }
    const u16 idx[6] = {0, 1, 2, 0, 2, 3};
    pc_gfx_draw_ui(0, ui, 4, idx, 6, 640.0f, 480.0f);
    pc_gfx_count_clear(1, 1);
    pc_gfx_scissor_test(1);
    pc_gfx_scissor(10, 5, 100, 10);
    // Clears one target inside the 100 x 10 box, 1000 pixels. The earlier clear of two targets
    // over the whole drawable gave 2 x 64000.
    pc_gfx_count_clear(0, 1);
    pc_gfx_scissor_test(0);
    pc_gfx_present();
    // The switch is global, so counting is turned off before the next test.
    pc_gfx_count_pixels(0);
    pc_gfx_frame_stats(&after);
    EXPECT_EQ(after.frames - before.frames, 1u);
    // Two GX draws and one UI draw.
    EXPECT_EQ(after.draws - before.draws, 3u);
    // The first GX draw said its state had changed and the UI draw counts as a change of its own;
    // the second GX draw reported none.
    EXPECT_EQ(after.state_changes - before.state_changes, 2u);
    EXPECT_NEAR(after.shaded_pixels - before.shaded_pixels, 64000 + 16000, 1.0);
    EXPECT_DOUBLE_EQ(after.cleared_pixels - before.cleared_pixels, 2 * 64000 + 1000);
}

TEST_F(GfxTable, WrapAndFilterCodesOfTheBoundSlot) {
    struct Case {
        s32 s, t, min, mag;
        s32 want_s, want_t, want_min, want_mag;
    } cases[] = {
        {0, 1, 0, 0, 0, 1, 0, 0},
        {2, 2, 2, 1, 2, 2, 2, 1},
        {5, -1, 1, 2, 1, 1, 1, 1}, // other non-zero wraps repeat; mag is 0 or 1
    };
    s32 h = pc_gfx_tex_new();
    pc_gfx_bind(h);
    PCGfxTexture* t = pc_gfx_tex_obj(h);
    for (const Case& c : cases) {
        const s32 version = t->version;
        pc_gfx_tex_wrap(c.s, c.t);
        pc_gfx_tex_filter(c.min, c.mag);
        EXPECT_EQ(t->wrap_s, c.want_s);
        EXPECT_EQ(t->wrap_t, c.want_t);
        EXPECT_EQ(t->min_filter, c.want_min);
        EXPECT_EQ(t->mag_filter, c.want_mag);
        // The wrap call and the filter call raise the version by one each, so whoever watches the
        // version sees sampling changes as well as new images.
        EXPECT_EQ(t->version, version + 2);
    }
}

TEST_F(GfxTable, UploadSetsClampAndFilterFirstAndLeavesTheBindingAlone) {
    // Stays bound on unit 0 while the other texture is uploaded, which shows that an upload by
    // handle neither uses nor changes the binding.
    s32 bound = pc_gfx_tex_new();
    s32 h = pc_gfx_tex_new();
    pc_gfx_bind(bound);
    const u8 px[4] = {1, 2, 3, 4};
    pc_gfx_tex_upload(h, 1, 1, PC_GFX_TEXFMT_RGBA8, px, 4, PC_GFX_FILTER_NEAREST);
    ASSERT_EQ(ops(), std::vector<std::string>{"tex_image"});
    EXPECT_EQ(g_calls[0].tex, pc_gfx_tex_obj(h));
    // The recorder saw clamp and not the repeat of a new slot, so the upload sets wrap and filter
    // before it hands the image over.
    EXPECT_EQ(g_calls[0].wrap_s, PC_GFX_WRAP_CLAMP);
    EXPECT_EQ(g_calls[0].min_filter, PC_GFX_FILTER_NEAREST);
    EXPECT_EQ(g_calls[0].ptr, px);
    EXPECT_EQ(pc_gfx_tex_obj(h)->wrap_t, PC_GFX_WRAP_CLAMP);
    EXPECT_EQ(pc_gfx_tex_obj(h)->mag_filter, 0);
    EXPECT_EQ(g_gfx_state.bound_texture[0], bound);

    g_tex_image_result = 0;
    pc_gfx_tex_upload(h, 1, 1, PC_GFX_TEXFMT_RGBA8, px, 4, PC_GFX_FILTER_LINEAR);
    // A failed upload reports through the same flag as a failed tex_image.
    EXPECT_EQ(pc_gfx_tex_error(), 1);
}

TEST_F(GfxTable, UpdateAndMipmapNeedBackEndData) {
    s32 h = pc_gfx_tex_new();
    pc_gfx_bind(h);
    const u8 src[64] = {};
    // The slot exists but has had no image, so there is nothing to write into or to build mipmaps
    // from, and both calls are dropped.
    pc_gfx_tex_update(h, 0, 0, 1, 1, 4, src);
    pc_gfx_tex_generate_mipmap();
    EXPECT_TRUE(g_calls.empty());

    pc_gfx_tex_image(4, 4, 0, nullptr, 64);
    g_calls.clear();
    const s32 version = pc_gfx_tex_obj(h)->version;
    // The source pointer is passed on as given. The caller moves it to the first texel of the
    // rectangle, and the row length of 4 leads from row to row.
    pc_gfx_tex_update(h, 1, 2, 2, 1, 4, src + 4);
    pc_gfx_tex_generate_mipmap();
    ASSERT_EQ(ops(), (std::vector<std::string>{"tex_subimage", "tex_mipmap"}));
    EXPECT_EQ(g_calls[0].a, 1);
    EXPECT_EQ(g_calls[0].b, 2);
    EXPECT_EQ(g_calls[0].c, 2);
    EXPECT_EQ(g_calls[0].d, 1);
    EXPECT_EQ(g_calls[0].mask, 4u);
    EXPECT_EQ(g_calls[0].ptr, src + 4);
    EXPECT_EQ(pc_gfx_tex_obj(h)->version, version + 1); // the mipmaps changed
}

TEST_F(GfxTable, GuardFileGoesAtThe300thPresent) {
    pi_test::write_text(kGuard, "Vulkan\n");
    // The count has to start from zero for this table, since earlier tests present frames as well.
    // After 299 presents the file must still be there.
    for (int i = 0; i < 299; i++) pc_gfx_present();
    EXPECT_TRUE(exists(kGuard)) << "gone too early";
    pc_gfx_present();
    EXPECT_FALSE(exists(kGuard));
}

TEST_F(GfxTable, CloseFreesSlotsShutsDownRemovesTheGuardAndUninstalls) {
    pi_test::write_text(kGuard, "Vulkan\n");
    s32 with_data = pc_gfx_tex_new();
    // This second slot never gets an image, so closing has nothing to hand to tex_free for it.
    pc_gfx_tex_new();
    pc_gfx_tex_upload(with_data, 1, 1, 0, nullptr, 4, 1);
    g_calls.clear();

    pc_gfx_close_window();
    // The textures are freed before the shutdown, while the back end can still release them.
    ASSERT_EQ(ops(), (std::vector<std::string>{"tex_free", "shutdown"}));
    EXPECT_EQ(g_calls[0].ptr, &g_backend_token); // only the slot with back-end data
    EXPECT_EQ(g_gfx_backend, nullptr);
    EXPECT_FALSE(exists(kGuard));
    EXPECT_EQ(pc_gfx_tex_obj(with_data), nullptr); // the slot array is gone
}

// Dear ImGui's draw data through the port's renderer, seen by the table.
class GfxImGui : public GfxTable {
protected:
    void SetUp() override {
        // The table has to be installed first, since the renderer's textures and draws go through
        // it.
        GfxTable::SetUp();
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        // Keeps Dear ImGui from reading or writing a settings file.
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(300, 300);
        // The display is 300 units wide at a scale of 2, so the framebuffer is 600 pixels and each
        // clip coordinate doubles on its way to the scissor.
        io.DisplayFramebufferScale = ImVec2(2, 2);
        // Dear ImGui needs a time step above zero from the second frame on.
        io.DeltaTime = 1.0f / 60.0f;
        // The font atlas has to be built before the first NewFrame.
        io.Fonts->Build();
        gui::pc_gui_render_init();
    }
    void TearDown() override {
        // The context goes first. The font's texture slot belongs to the graphics layer and is
        // freed when the base class closes the window.
        ImGui::DestroyContext();
        GfxTable::TearDown();
    }

    std::vector<Call> calls_named(const char* op) {
        std::vector<Call> out;
        for (const Call& c : g_calls)
            if (c.op == op) out.push_back(c);
        return out;
    }

    // Static, because a draw callback is a plain function pointer and its lambda can't capture the
    // fixture.
    static int callbacks_;
};

int GfxImGui::callbacks_ = 0;

// One frame of the foreground list: rectangles under the given clip
// rectangles (in display units), plus a user callback and the reset marker.
ImDrawData* frame_with_clips(const std::vector<ImVec4>& clips) {
    ImGui::NewFrame();
    ImDrawList* list = ImGui::GetForegroundDrawList();
    for (const ImVec4& c : clips) {
        // The false keeps the rectangle from being cut to the current clip, so one that lies
        // outside the display reaches the renderer unchanged.
        list->PushClipRect(ImVec2(c.x, c.y), ImVec2(c.z, c.w), false);
        list->AddRectFilled(ImVec2(0, 0), ImVec2(300, 300), IM_COL32(10, 20, 30, 40));
        list->PopClipRect();
    }
    ImGui::Render();
    // The data belongs to Dear ImGui and holds until the next NewFrame, so it has to be drawn
    // before another frame is begun.
    return ImGui::GetDrawData();
}

TEST_F(GfxImGui, ClipRectanglesBecomeScissorsInFramebufferPixels) {
    ImDrawData* data = frame_with_clips({
        {400, 400, 500, 500}, // entirely outside the framebuffer
        {10, 10, 20, 30},     // the drawn one
        {50, 50, 50, 90},     // zero width
    });
    gui::pc_gui_render_draw(data, 600, 600, true);
    std::vector<Call> draws = calls_named("draw_ui");
    // The rectangles with no visible area make no draw, though their vertices stay in the shared
    // list.
    ASSERT_EQ(draws.size(), 1u);
    const Call& d = draws[0];
    // The clip (10, 10)-(20, 30) doubles to (20, 20)-(40, 60): 20 wide and 40 high. The scissor's
    // y counts from the bottom, so it is 600 - 60 = 540.
    EXPECT_EQ(d.scissor[0], 20);
    EXPECT_EQ(d.scissor[1], 540);
    EXPECT_EQ(d.scissor[2], 20);
    EXPECT_EQ(d.scissor[3], 40);
    // Its indices reach vertices 4-7 of the converted list.
    EXPECT_EQ(d.b, 8);
    EXPECT_EQ(d.c, 6);
    EXPECT_EQ(d.d, 300 * 10000 + 300); // the display size is the UI space
    // The texture handle travels as the atlas's TexID, a number stored in a pointer type, and has
    // to come out as the same number.
    EXPECT_EQ(d.a, static_cast<s32>(reinterpret_cast<intptr_t>(ImGui::GetIO().Fonts->TexID)));
    EXPECT_NE(d.a, 0);
    // Colour bytes red, green, blue, alpha; a plain shape.
    EXPECT_EQ(d.first.color[0], 10);
    EXPECT_EQ(d.first.color[1], 20);
    EXPECT_EQ(d.first.color[2], 30);
    EXPECT_EQ(d.first.color[3], 40);
    EXPECT_EQ(d.first.shape[0], 0.0f);
    EXPECT_EQ(d.first.local[0], 0.0f);

    // The pass's own state, with the scissor test off at the end.
    const PCGfxRenderState& s = g_gfx_state;
    EXPECT_EQ(s.viewport_w, 600);
    EXPECT_EQ(s.viewport_h, 600);
    EXPECT_EQ(s.blend_enabled, 1);
    EXPECT_EQ(s.blend_subtract, 0);
    EXPECT_EQ(s.blend_src_color, PC_GFX_BLEND_SRC_ALPHA);
    EXPECT_EQ(s.blend_dst_color, PC_GFX_BLEND_INV_SRC_ALPHA);
    // Alpha has factors of its own: source alpha is added in full and not multiplied by itself as
    // the colour factors would do.
    EXPECT_EQ(s.blend_src_alpha, PC_GFX_BLEND_ONE);
    EXPECT_EQ(s.blend_dst_alpha, PC_GFX_BLEND_INV_SRC_ALPHA);
    EXPECT_EQ(s.cull_mode, 0);
    EXPECT_EQ(s.depth_test, 0);
    EXPECT_EQ(s.scissor_enabled, 0);
}

TEST_F(GfxImGui, DisplayPositionIsTakenOffPositionsAndClips) {
    ImGui::NewFrame();
    ImGui::GetForegroundDrawList()->AddRectFilled(ImVec2(0, 0), ImVec2(300, 300), IM_COL32_WHITE);
    ImGui::Render();
    ImDrawData* data = ImGui::GetDrawData();
    // As a platform with several viewports would hand it over.
    data->DisplayPos = ImVec2(100, 50);
    for (int i = 0; i < data->CmdListsCount; i++) {
        // Replaces the clips with one that shows the offset. Less (100, 50) it is (10, 10)-(100,
        // 100), doubled (20, 20)-(200, 200), which gives a scissor 180 wide and high with its
        // bottom at 600 - 200.
        for (ImDrawCmd& cmd : data->CmdLists[i]->CmdBuffer) cmd.ClipRect = ImVec4(110, 60, 200, 150);
    }
    gui::pc_gui_render_draw(data, 600, 600, true);
    std::vector<Call> draws = calls_named("draw_ui");
    ASSERT_EQ(draws.size(), 1u);
    // The corner at (0, 0) moves by the display position too. Shifting only the clips would pull
    // the shapes and their scissors apart.
    EXPECT_EQ(draws[0].first.position[0], -100.0f);
    EXPECT_EQ(draws[0].first.position[1], -50.0f);
    EXPECT_EQ(draws[0].scissor[0], 20);
    EXPECT_EQ(draws[0].scissor[1], 600 - 200);
    EXPECT_EQ(draws[0].scissor[2], 180);
    EXPECT_EQ(draws[0].scissor[3], 180);
}

TEST_F(GfxImGui, UserCallbacksRunAndTheResetMarkerIsSkipped) {
    callbacks_ = 0;
    ImGui::NewFrame();
    ImDrawList* list = ImGui::GetForegroundDrawList();
    list->AddCallback([](const ImDrawList*, const ImDrawCmd* cmd) { callbacks_ += *static_cast<int*>(cmd->UserCallbackData); },
                      new int(7));
    // This marker is a special value and no real function, so a renderer that called it like the
    // others would crash.
    list->AddCallback(ImDrawCallback_ResetRenderState, nullptr);
    ImGui::Render();
    ImDrawData* data = ImGui::GetDrawData();
    gui::pc_gui_render_draw(data, 600, 600, true);
    EXPECT_EQ(callbacks_, 7);
    for (const ImDrawCmd& cmd : data->CmdLists[0]->CmdBuffer) {
        // The integer is freed only after the draw, because the callback reads it then. The marker
        // carries no data and is left out.
        if (cmd.UserCallback && cmd.UserCallback != ImDrawCallback_ResetRenderState)
            delete static_cast<int*>(cmd.UserCallbackData);
    }
}

TEST_F(GfxImGui, SkippedFrameStillMakesTheFontTextureOnce) {
    ImDrawData* data = frame_with_clips({{10, 10, 20, 30}});
    // With the last argument false nothing is drawn, but the font texture is still prepared.
    gui::pc_gui_render_draw(data, 600, 600, false);
    std::vector<Call> images = calls_named("tex_image");
    ASSERT_EQ(images.size(), 1u);
    int w = 0, h = 0;
    unsigned char* px = nullptr;
    ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&px, &w, &h);
    EXPECT_EQ(images[0].a, w);
    EXPECT_EQ(images[0].b, h);
    EXPECT_EQ(images[0].c, PC_GFX_TEXFMT_RGBA8);
    // Four bytes for each texel of the atlas. The menu layer asks for the same RGBA pixels that
    // Dear ImGui reports here.
    EXPECT_EQ(images[0].d, w * h * 4);
    EXPECT_EQ(images[0].wrap_s, PC_GFX_WRAP_CLAMP);
    EXPECT_EQ(images[0].min_filter, PC_GFX_FILTER_LINEAR);
    EXPECT_TRUE(calls_named("draw_ui").empty());

    // Later frames keep the texture.
    data = frame_with_clips({{10, 10, 20, 30}});
    gui::pc_gui_render_draw(data, 600, 600, true);
    // Still one image after two frames, so the second frame reused the texture.
    EXPECT_EQ(calls_named("tex_image").size(), 1u);
    EXPECT_EQ(calls_named("draw_ui").size(), 1u);
}

TEST_F(GfxImGui, FailedFontTextureIsAFailureAndIsTriedAgain) {
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    g_tex_image_result = 0;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(gui::update_texture(atlas));
    // Fails a second time to show that the attempt is repeated while the message isn't.
    EXPECT_FALSE(gui::update_texture(atlas));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(atlas->TexID, nullptr);
    EXPECT_EQ(err, "[PC/gfx] The menu font texture could not be made\n") << "said once";
    // The failed texture is not kept.
    EXPECT_EQ(calls_named("tex_free").size(), 0u);
    // The slot itself is given back as well, so repeated attempts don't use up handles.
    EXPECT_EQ(pc_gfx_tex_obj(1), nullptr);

    g_tex_image_result = 1;
    EXPECT_TRUE(gui::update_texture(atlas));
    EXPECT_NE(atlas->TexID, nullptr);
    // The earlier failures were already taken from the flag, so the success leaves no stale error
    // behind.
    EXPECT_EQ(pc_gfx_tex_error(), 0);
}

TEST_F(GfxImGui, RebuiltAtlasGetsANewTexture) {
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    ASSERT_TRUE(gui::update_texture(atlas));
    const ImTextureID first = atlas->TexID;
    atlas->Clear();
    ImFontConfig cfg;
    // Another font size makes other atlas pixels, so the texture made before no longer fits.
    cfg.SizePixels = 20.0f;
    atlas->AddFontDefault(&cfg);
    atlas->Build();
    g_calls.clear();
    ASSERT_TRUE(gui::update_texture(atlas));
    EXPECT_EQ(calls_named("tex_image").size(), 1u);
    EXPECT_EQ(calls_named("tex_free").size(), 1u) << "the old texture is freed";
    // A freed slot can be handed out again, so the new handle may equal the first one. The free
    // and the new image above are what prove the change.
    EXPECT_NE(atlas->TexID, nullptr);
    (void)first;
}

TEST(GfxHelpers, QuadIndicesAreFilledOnceAndCoverEveryQuad) {
    const u16* a = pc_gfx_quad_indices();
    const u16* b = pc_gfx_quad_indices();
    // The same pointer both times: the list is shared, so callers must not change or free it.
    EXPECT_EQ(a, b);
    struct Case {
        u32 quad;
    } cases[] = {{0}, {1}, {1000}, {PC_GFX_MAX_QUADS - 1}};
    for (const Case& c : cases) {
        // Each quad takes six indices for its four corners, as the two triangles 0-1-2 and 0-2-3.
        // Quad 1 starts at index 6 with vertex 4 and gives 4, 5, 6, 4, 6, 7.
        const u16* q = a + c.quad * 6;
        const u16 base = static_cast<u16>(c.quad * 4);
        const u16 want[6] = {base, static_cast<u16>(base + 1), static_cast<u16>(base + 2),
                             base, static_cast<u16>(base + 2), static_cast<u16>(base + 3)};
        for (int i = 0; i < 6; i++) EXPECT_EQ(q[i], want[i]) << "quad " << c.quad << " index " << i;
    }
    // The last quad ends on vertex 65535, the highest a 16-bit index can name, so the list can't
    // grow without wider indices.
    EXPECT_EQ(a[PC_GFX_QUAD_INDEX_COUNT - 1], 65535);
}

// The high bits of a channel are repeated in its low bits, so full scale reaches 255. In 0x8410
// red is 16 of 31 and gives 128 + 4 = 132, while green is 32 of 63 and gives 128 + 2 = 130.
TEST(GfxHelpers, Rgb565ToRgbaWidensEachChannelAndSetsAlpha) {
    struct Case {
        u16 texel;
        u8 r, g, b;
    } cases[] = {
        {0x001F, 255, 0, 0},  // red in the low bits
        {0x07E0, 0, 255, 0},
        {0xF800, 0, 0, 255},
        {0x0821, 8, 4, 8},    // lowest step of each channel
        {0x8410, 132, 130, 132},
        {0x0000, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // The second four bytes act as a fence that shows any write past the one texel asked for.
        u8 out[8] = {0, 0, 0, 0, 0xEE, 0xEE, 0xEE, 0xEE};
        pc_gfx_rgb565_to_rgba(&c.texel, out, 1);
        EXPECT_EQ(out[0], c.r) << std::hex << c.texel;
        EXPECT_EQ(out[1], c.g) << std::hex << c.texel;
        EXPECT_EQ(out[2], c.b) << std::hex << c.texel;
        EXPECT_EQ(out[3], 255);
        EXPECT_EQ(out[4], 0xEE) << "wrote past the pixel count";
    }
}

TEST(GfxGlCodes, InterfaceCodesMapOntoOpenGL) {
    // The position in each list is the interface's own code, so reordering those codes breaks the
    // mapping these lists pin down.
    const GLenum compare[8] = {GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    for (s32 c = 0; c < 8; c++) EXPECT_EQ(pc_gfx_gl_compare(c), compare[c]) << c;

    const GLenum blend[10] = {GL_ZERO,      GL_ONE,           GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR,
                              GL_DST_COLOR, GL_ONE_MINUS_DST_COLOR, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA,
                              GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA};
    for (s32 c = 0; c < 10; c++) EXPECT_EQ(pc_gfx_gl_blend_factor(c), blend[c]) << c;
    // A blend factor outside 0-9 falls back to one and isn't used as an index.
    EXPECT_EQ(pc_gfx_gl_blend_factor(10), static_cast<u32>(GL_ONE));
    EXPECT_EQ(pc_gfx_gl_blend_factor(-1), static_cast<u32>(GL_ONE));

    const GLenum wrap[3] = {GL_CLAMP_TO_EDGE, GL_REPEAT, GL_MIRRORED_REPEAT};
    for (s32 c = 0; c < 3; c++) EXPECT_EQ(pc_gfx_gl_wrap(c), wrap[c]) << c;
    const GLenum filter[3] = {GL_NEAREST, GL_LINEAR, GL_LINEAR_MIPMAP_LINEAR};
    for (s32 c = 0; c < 3; c++) EXPECT_EQ(pc_gfx_gl_filter(c), filter[c]) << c;
    // Codes 0 and 6 both become GL_TRIANGLES, so the interface code can't be worked out again from
    // the OpenGL one.
    const GLenum prim[7] = {GL_TRIANGLES,  GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN, GL_LINES,
                            GL_LINE_STRIP, GL_POINTS,         GL_TRIANGLES};
    for (s32 c = 0; c < 7; c++) EXPECT_EQ(pc_gfx_gl_primitive(c), prim[c]) << c;
}

} // namespace
