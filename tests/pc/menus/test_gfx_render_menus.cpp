// The menus and the minimap drawn in a real window: the pause menu's
// backdrop, a note's box and the minimap's frame and background read back
// from the frame.
#include "pc_gfx.h"
#include "pc_gfx_backend.h"
#include "pc_gui.h"
#include "pc_main.h"
#include "pc_minimap.h"
#include "pc_platform.h"
#include "pc_port_menus.h"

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

}  // namespace
