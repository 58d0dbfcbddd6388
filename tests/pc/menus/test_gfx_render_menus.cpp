// The menus and the minimap drawn in a real window: the pause menu's
// backdrop, a note's box, the minimap's frame and background, and the menu
// font's glyphs after each rebake, read back from the frame.
#include "pc_gfx.h"
#include "pc_gfx_backend.h"
#include "pc_gui.h"
#include "pc_main.h"
#include "pc_minimap_hooks.h"
#include "pc_platform.h"
#include "pc_port_menus.h"
#include "pi_test.h"

#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <link.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr s32 kSize = 128;

// As in the other drawing tests: the OpenGL driver stays loaded, so the leak
// checker can match the driver's own allocations against its suppressions.
void pin_gl_drivers() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* name = info->dlpi_name;
            if (name && std::strstr(name, "_dri.so")) dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

u32 g_now = 5000;
u32 fake_clock(void) { return g_now; }

class GfxRenderUiMenus : public testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(pc_sdl_init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        opened_ = pc_gfx_open_window(0, "menus test", kSize, kSize, SDL_WINDOW_SHOWN, 0);
        pin_gl_drivers();
    }
    static void TearDownTestSuite() {
        if (opened_) pc_gfx_close_window();
        SDL_Quit();
    }
    void SetUp() override {
        ASSERT_EQ(opened_, 1);
        g_pc_window_w = g_pc_window_h = kSize;
        pc_gfx_viewport(0, 0, kSize, kSize);
        pc_gfx_scissor_test(0);
        const f32 black[4] = {0, 0, 0, 1};
        pc_gfx_clear(1, 1, black, 1.0f);
    }
    static void expect_rgb(int x, int y, int r, int g, int b, const char* what, int tol = 2) {
        u8 p[4] = {};
        pc_gfx_read_pixels(x, kSize - 1 - y, 1, 1, 1, p);
        EXPECT_NEAR(p[0], r, tol) << what << " at " << x << "," << y;
        EXPECT_NEAR(p[1], g, tol) << what << " at " << x << "," << y;
        EXPECT_NEAR(p[2], b, tol) << what << " at " << x << "," << y;
    }
    static s32 opened_;
};
s32 GfxRenderUiMenus::opened_ = 0;

TEST_F(GfxRenderUiMenus, MinimapFrameAndBackgroundAtTheirPixels) {
    pc_minimap_reset();
    PCMinimapTown town = {};
    town.player_x = town.player_z = 640 * 5.5f;  // far from the pixels read
    pc_minimap_store_town(&town);
    pc_minimap_set_visible(1);
    // 128 x 128: t = 8, the map at (3, 76), 40 x 48, its frame 2 wide.
    for (int i = 0; i < 7; i++) pc_minimap_draw();
    EXPECT_FLOAT_EQ(pc_minimap_fade(), 0.875f);
    const f32 black[4] = {0, 0, 0, 1};
    pc_gfx_clear(1, 1, black, 1.0f);
    pc_minimap_draw();
    EXPECT_FLOAT_EQ(pc_minimap_fade(), 1.0f);
    EXPECT_EQ(pc_minimap_atlas_decodes(), 1);
    // The frame at alpha 216 over black; the background opaque (the acre
    // tiles of an empty disc are transparent).
    expect_rgb(2, 100, 58 * 216 / 255, 44 * 216 / 255, 30 * 216 / 255, "frame");
    expect_rgb(5, 78, 232, 222, 190, "background");
    expect_rgb(60, 20, 0, 0, 0, "outside");
    // The same tiles again: no new decoding.
    pc_minimap_store_town(&town);
    pc_minimap_draw();
    EXPECT_EQ(pc_minimap_atlas_decodes(), 1);
    town.tiles[3] = 7;
    pc_minimap_store_town(&town);
    pc_minimap_draw();
    EXPECT_EQ(pc_minimap_atlas_decodes(), 2);
    // Pausing hides it at once.
    g_pc_paused = 1;
    pc_gfx_clear(1, 1, black, 1.0f);
    pc_minimap_draw();
    EXPECT_EQ(pc_minimap_fade(), 0.0f);
    expect_rgb(2, 100, 0, 0, 0, "paused");
    g_pc_paused = 0;
    pc_minimap_set_visible(0);
    pc_minimap_reset();
}

TEST_F(GfxRenderUiMenus, BackdropAndNoteBox) {
    gui::set_clock(fake_clock);
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(kSize, kSize);
    io.DeltaTime = 1.0f / 60.0f;
    io.Fonts->AddFontDefault();
    gui::pc_gui_render_init();
    gui::update_texture(io.Fonts);
    gui::build_base_style(&ImGui::GetStyle());
    gui::NotesReset();
    gui::MenuReset();
    pc_gui_notify("Hi");
    ASSERT_TRUE(gui::NotificationsWanted());
    ImGui::NewFrame();
    // The backdrop alone (the page is drawn over the middle).
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    ImGui::GetBackgroundDrawList()->AddRectFilled(vp->Pos, ImVec2(kSize, kSize), 0x90060C10u);
    gui::DrawNotifications();
    const ImVec2 ts = ImGui::CalcTextSize("Hi");
    ImGui::Render();
    gui::pc_gui_render_draw(ImGui::GetDrawData(), kSize, kSize, true);
    // Black under the backdrop: 144/255 of (16, 12, 6).
    expect_rgb(1, kSize - 2, 16 * 144 / 255, 12 * 144 / 255, 6 * 144 / 255, "backdrop");
    // The note's box: (255, 248, 231) at 235/255 over the backdrop, left of
    // the text in its padding; its outline in the accent colour.
    const int x = static_cast<int>((kSize - ts.x) / 2);
    const int y = 14 + static_cast<int>(ts.y / 2);
    const float a = 235.0f / 255.0f;
    expect_rgb(x - 5, y, static_cast<int>(255 * a + 9 * (1 - a)), static_cast<int>(248 * a + 7 * (1 - a)),
               static_cast<int>(231 * a + 3 * (1 - a)), "note box", 3);
    expect_rgb(x - 10, y, 76, 168, 92, "note outline", 40);
    ImGui::DestroyContext();
    gui::NotesReset();
    gui::set_clock(nullptr);
}

TEST_F(GfxRenderUiMenus, DeferredFontsBakeOnceAtTheFirstFrameThatNeedsThem) {
    static const std::string fonts = pi_test::tool_fixture_dir("make_menu_fonts.py", "menu_fonts");
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    gui::pc_gui_render_init();
    gui::set_font_dir(fonts.c_str());
    gui::defer_fonts();
    // A scale change before any frame bakes nothing yet.
    gui::fonts_for_scale(1.3f);
    EXPECT_FALSE(io.Fonts->IsBuilt());
    EXPECT_EQ(io.Fonts->Fonts.Size, 0);
    // The frame's scale, not an earlier one: baked once, at 20 pixels.
    gui::fonts_for_frame(1.0f);
    ASSERT_TRUE(io.Fonts->IsBuilt());
    ASSERT_EQ(io.Fonts->Fonts.Size, 1);
    EXPECT_STREQ(io.Fonts->Fonts[0]->ConfigData[0].Name, "OSTREL Menu Gothic");
    EXPECT_FLOAT_EQ(io.Fonts->Fonts[0]->FontSize, 20.0f);
    EXPECT_FLOAT_EQ(io.FontGlobalScale, 1.0f);
    const unsigned int* baked = io.Fonts->TexPixelsRGBA32;
    gui::fonts_for_frame(1.3f);
    EXPECT_EQ(io.Fonts->TexPixelsRGBA32, baked);
    EXPECT_FLOAT_EQ(io.Fonts->Fonts[0]->FontSize, 20.0f);
    // From then on the scale rebakes as it does for fonts baked at start.
    gui::fonts_for_scale(1.3f);
    EXPECT_FLOAT_EQ(io.Fonts->Fonts[0]->FontSize, 27.5f);
    ImGui::DestroyContext();
    // A font that cannot be read is said when the menus start, not later at
    // the bake.
    pi_test::ScratchDir empty;
    gui::set_font_dir(empty.path().c_str());
    testing::internal::CaptureStderr();
    gui::defer_fonts();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.rfind("[GUI] The font " + empty.path() + "/menu_gothic.ttf could not be read", 0), 0u) << err;
    gui::set_font_dir(nullptr);
}

TEST_F(GfxRenderUiMenus, FontsRebakeAtTheScaleUpToTheCapAndDrawFromTheNewTexture) {
    static const std::string fonts = pi_test::tool_fixture_dir("make_menu_fonts.py", "menu_fonts");
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(kSize, kSize);
    io.DeltaTime = 1.0f / 60.0f;
    gui::pc_gui_render_init();
    gui::set_font_dir(fonts.c_str());
    gui::start_fonts(1.0f);
    struct Case {
        float scale;
        float baked;   // the atlas font's size in pixels
        float global;  // FontGlobalScale
        bool same;     // the atlas is kept
    } cases[] = {
        {1.0f, 20.0f, 1.0f, true},
        {1.05f, 22.5f, 1.05f / 1.125f, false},
        {1.1f, 22.5f, 1.1f / 1.125f, true},  // within the same step
        {1.3f, 27.5f, 1.3f / 1.375f, false},
        {0.6f, 12.5f, 0.6f / 0.625f, false},
        {3.75f, 30.0f, 2.5f, false},
        {4.0f, 30.0f, 4.0f / 1.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        const unsigned int* before = io.Fonts->TexPixelsRGBA32;
        gui::fonts_for_scale(c.scale);
        ImFont* font = io.Fonts->Fonts[0];
        EXPECT_STREQ(font->ConfigData[0].Name, "OSTREL Menu Gothic");
        EXPECT_FLOAT_EQ(font->FontSize, c.baked);
        EXPECT_NEAR(io.FontGlobalScale, c.global, 1e-5f);
        if (c.same) { EXPECT_EQ(io.Fonts->TexPixelsRGBA32, before); }
        // A full block glyph drawn at the scale's size: its middle is lit
        // only when the texture holds the atlas just baked.
        const ImFontGlyph* g = font->FindGlyphNoFallback(0x25A0);
        ASSERT_NE(g, nullptr);
        const float size = gui::kFontPixels * c.scale, k = size / font->FontSize;
        const ImVec2 at(8, 8);
        const f32 black[4] = {0, 0, 0, 1};
        pc_gfx_clear(1, 1, black, 1.0f);
        ImGui::NewFrame();
        ImGui::GetForegroundDrawList()->AddText(font, size, at, 0xFFFFFFFFu, "\xE2\x96\xA0");
        ImGui::Render();
        gui::pc_gui_render_draw(ImGui::GetDrawData(), kSize, kSize, true);
        const int x = static_cast<int>(at.x + (g->X0 + g->X1) / 2 * k), y = static_cast<int>(at.y + (g->Y0 + g->Y1) / 2 * k);
        expect_rgb(x, y, 255, 255, 255, "the block's middle", 8);
        expect_rgb(kSize - 2, kSize - 2, 0, 0, 0, "beside it");
    }
    ImGui::DestroyContext();
    gui::set_font_dir(nullptr);
}

}  // namespace
