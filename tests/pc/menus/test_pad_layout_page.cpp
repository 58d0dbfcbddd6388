// The pause menu's pad layout page drawn by ImGui without a window: pieces
// dragged with the mouse through ImGui's io, the tools window's buttons
// pressed by their ids, and the pieces' names read from the draw list.
#include "pc_gui.h"

#include "graphics/sys_matrix.h"
#include "pc_main.h"
#include "pc_platform.h"
#include "pc_port_menus.h"
#include "pc_settings.h"
#include "pi_test.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <string>

// The pad layout's piece interface (its header's names clash with the key
// bindings' in a batch with the other menu tests).
void pc_touch_piece_get(s32 piece, f32* x, f32* y, f32* half_w, f32* half_h, f32* size);
// Positions are fractions of the window, which centre() turns into pixels, and size is a factor of
// the normal 1.0.
void pc_touch_piece_set(s32 piece, f32 x, f32 y, f32 size);
// The fixture calls this after writing touch_layout directly, so that pieces held from one test
// don't reach the next.
void pc_touch_layout_forget(void);

namespace {

MtxF g_pad_page_matrix;

// Runs the real menu code in a bare ImGui context with the pad layout page open. Input goes in
// through io and a frame is run for it to act, so a test reads the result straight after mouse()
// or press(). Settings, window size and menu state are global and are put back afterwards.
class PadLayoutPage : public testing::Test {
protected:
    void SetUp() override {
        saved_ = g_pc_settings;
        saved_w_ = g_pc_window_w;
        saved_h_ = g_pc_window_h;
        gui::MenuReset();
        Matrix_now = &g_pad_page_matrix;
        g_pc_settings.touch_controls = 1;
        g_pc_settings.touch_layout[0] = '\0';
        g_pc_settings.ui_language = 2;
        pc_touch_layout_forget();
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        // Without a file name ImGui neither loads nor saves window positions, so no test inherits
        // them from another.
        io.IniFilename = nullptr;
        io.DeltaTime = 1.0f / 60.0f;
        io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard | ImGuiConfigFlags_NavEnableGamepad;
        // The map starts at -1, and ImGui asserts in NewFrame that Space is mapped when keyboard
        // navigation is on.
        for (int k = 0; k < ImGuiKey_COUNT; k++) io.KeyMap[k] = k;
        io.Fonts->AddFontDefault();
        unsigned char* px;
        int w, h;
        // NewFrame needs a built font atlas. The call is made for that effect, and the pixels are
        // not used.
        io.Fonts->GetTexDataAsRGBA32(&px, &w, &h);
        gui::build_base_style(&ImGui::GetStyle());
        gui::g_scale = 1.0f;
        window(1280, 720);
        pc_pause_menu_toggle();
        gui::MenuSetPage(3);
        // ImGui finds the hovered window in NewFrame from the windows of the frame before, so the
        // page must have been drawn before the mouse can reach it.
        frame();
        frame();
    }
    void TearDown() override {
        // The call is a toggle: made with the menu already closed, it would open it.
        if (g_pc_paused) pc_pause_menu_toggle();
        ImGui::DestroyContext();
        gui::MenuReset();
        Matrix_now = nullptr;
        g_pc_settings = saved_;
        g_pc_window_w = saved_w_;
        g_pc_window_h = saved_h_;
        pc_touch_layout_forget();
    }
    // Both sizes must change together: centre() scales by the game's, while ImGui lays out by its
    // own.
    static void window(s32 w, s32 h) {
        g_pc_window_w = w;
        g_pc_window_h = h;
        ImGui::GetIO().DisplaySize = ImVec2(static_cast<float>(w), static_cast<float>(h));
    }
    static void frame() {
        // Must come before NewFrame, which is where ImGui takes in the io inputs.
        gui::nav_inputs();
        ImGui::NewFrame();
        if (g_pc_paused) gui::MenuDraw();
        ImGui::Render();
    }
    static ImVec2 centre(s32 piece) {
        f32 x = 0, y = 0;
        pc_touch_piece_get(piece, &x, &y, nullptr, nullptr, nullptr);
        return ImVec2(x * static_cast<float>(g_pc_window_w), y * static_cast<float>(g_pc_window_h));
    }
    // ImGui sees a click as a change of MouseDown between two frames, so a press and its release
    // need separate calls.
    static void mouse(ImVec2 at, bool down) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = at;
        io.MouseDown[0] = down;
        frame();
    }
    // Clicks a button of the tools window: the mouse is moved over the
    // window until ImGui says the button is under it.
    static void press(const char* label) {
        ImGuiWindow* tools = ImGui::FindWindowByName("##padtools");
        ASSERT_NE(tools, nullptr);
        // A button's id is its label hashed with the id of its window as the seed, which holds
        // while nothing is pushed on the id stack around it.
        const ImGuiID id = ImHashStr(label, 0, tools->ID);
        const ImRect r = tools->Rect();
        // The scan steps 9 by 5 pixels, so a button must be larger than that to be sure of being
        // found.
        for (float y = r.Min.y + 2; y < r.Max.y; y += 5) {
            for (float x = r.Min.x + 2; x < r.Max.x; x += 9) {
                mouse(ImVec2(x, y), false);
                if (GImGui->HoveredId != id) continue;
                // ImGui's buttons fire on release while still hovered, hence down and up at one
                // spot. The pointer then leaves so that nothing stays hovered.
                mouse(ImVec2(x, y), true);
                mouse(ImVec2(x, y), false);
                mouse(ImVec2(0, 0), false);
                return;
            }
        }
        ADD_FAILURE() << "no button " << label;
    }
    static f32 size_of(s32 piece) {
        f32 size = 0;
        pc_touch_piece_get(piece, nullptr, nullptr, nullptr, nullptr, &size);
        return size;
    }
    PCSettings saved_;
    s32 saved_w_ = 0, saved_h_ = 0;
    pi_test::ScratchDir dir_;
};

TEST_F(PadLayoutPage, DraggingMovesThePieceAndStopsAtTheEdgeThenSaves) {
    const ImVec2 a = centre(0);
    mouse(ImVec2(a.x + 5, a.y + 5), false);
    mouse(ImVec2(a.x + 5, a.y + 5), true);
    EXPECT_EQ(gui::pad_layout_picked(), 0);
    // The pointer goes from +5 to -95, a move of 100. A piece that jumped to the pointer would end
    // at -95 instead of -100.
    mouse(ImVec2(a.x - 95, a.y - 45), true);
    const ImVec2 moved = centre(0);
    EXPECT_NEAR(moved.x, a.x - 100, 0.5f) << "the grab offset is kept";
    EXPECT_NEAR(moved.y, a.y - 50, 0.5f);
    // Past the right and bottom edges: the centre stays on them.
    mouse(ImVec2(5000, 9000), true);
    f32 x = 0, y = 0;
    pc_touch_piece_get(0, &x, &y, nullptr, nullptr, nullptr);
    EXPECT_FLOAT_EQ(x, 1.0f);
    EXPECT_FLOAT_EQ(y, 1.0f);
    EXPECT_EQ(pi_test::read_text("settings.ini").find("touch_layout = A=1.0000,1.0000"), std::string::npos)
        << "saved only when let go";
    mouse(ImVec2(5000, 9000), false);
    EXPECT_NE(pi_test::read_text("settings.ini").find("touch_layout = A=1.0000,1.0000,1.000"), std::string::npos)
        << pi_test::read_text("settings.ini");
    // Past the left and top edges.
    const ImVec2 now(centre(0).x - 5, centre(0).y - 5);
    // The piece now sits on the bottom right corner, (1280, 720), so it is grabbed 5 pixels inside
    // the window, at (1275, 715).
    mouse(now, false);
    mouse(now, true);
    mouse(ImVec2(-300, -300), true);
    mouse(ImVec2(-300, -300), false);
    pc_touch_piece_get(0, &x, &y, nullptr, nullptr, nullptr);
    EXPECT_FLOAT_EQ(x, 0.0f);
    EXPECT_FLOAT_EQ(y, 0.0f);
}

TEST_F(PadLayoutPage, ASmallPieceIsGrabbedWithinItsMinimumArea) {
    // In a small window the SAVE piece is far less than 44 pixels tall.
    window(320, 240);
    frame();
    f32 hh = 0;
    pc_touch_piece_get(8, nullptr, nullptr, nullptr, &hh, nullptr);
    // The drawn half height is under 15 pixels, so the press 20 pixels below the centre can only
    // hit through the enlarged area.
    ASSERT_LT(hh * 240.0f, 15.0f);
    const ImVec2 c = centre(8);
    mouse(ImVec2(c.x, c.y + 20.0f), false);
    mouse(ImVec2(c.x, c.y + 20.0f), true);
    EXPECT_EQ(gui::pad_layout_picked(), 8);
    // Just outside the 22-pixel half: a drag from there leaves it.
    mouse(ImVec2(c.x, c.y + 23.0f), false);
    mouse(ImVec2(c.x, c.y + 23.0f), true);
    mouse(ImVec2(c.x + 30.0f, c.y + 53.0f), true);
    mouse(ImVec2(c.x + 30.0f, c.y + 53.0f), false);
    EXPECT_FLOAT_EQ(centre(8).x, c.x);
    EXPECT_FLOAT_EQ(centre(8).y, c.y);
}

TEST_F(PadLayoutPage, SizeButtonsClampResetAndDone) {
    const ImVec2 b = centre(1);
    mouse(b, true);
    mouse(b, false);
    ASSERT_EQ(gui::pad_layout_picked(), 1);
    f32 x = 0, y = 0;
    pc_touch_piece_get(1, &x, &y, nullptr, nullptr, nullptr);
    // 1.95 is just short of the limit, so the press shows the clamp at 2.0 and not the step. 0.55
    // does the same for the lower limit.
    pc_touch_piece_set(1, x, y, 1.95f);
    press("Bigger");
    EXPECT_FLOAT_EQ(size_of(1), 2.0f);
    f32 after_x = 0, after_y = 0;
    pc_touch_piece_get(1, &after_x, &after_y, nullptr, nullptr, nullptr);
    EXPECT_FLOAT_EQ(after_x, x) << "sizing keeps the centre";
    EXPECT_FLOAT_EQ(after_y, y);
    pc_touch_piece_set(1, x, y, 0.55f);
    press("Smaller");
    EXPECT_FLOAT_EQ(size_of(1), 0.5f);
    EXPECT_NE(pi_test::read_text("settings.ini").find(",0.500"), std::string::npos) << "saved at once";
    press("Reset this");
    EXPECT_FLOAT_EQ(size_of(1), 1.0f);
    EXPECT_EQ(gui::pad_layout_picked(), 1);
    // Piece 2 is changed without being picked, so the reset has to reach beyond the picked piece.
    pc_touch_piece_set(2, 0.5f, 0.5f, 1.5f);
    press("Reset all");
    EXPECT_FLOAT_EQ(size_of(2), 1.0f);
    EXPECT_EQ(gui::pad_layout_picked(), -1);
    EXPECT_STREQ(g_pc_settings.touch_layout, "");
    press("Done");
    EXPECT_EQ(gui::MenuPage(), 1);
}

TEST_F(PadLayoutPage, TheDpadsNameGoesUnderItAtTheTopEdge) {
    // The names' shadows are the only vertices in black at alpha 192.
    auto name_top = [](ImVec2 c) {
        // Stays at 1e9 when no shadow is found, which counts as no name in the check by the A
        // button.
        float top = 1e9f;
        const ImDrawData* data = ImGui::GetDrawData();
        for (int i = 0; i < data->CmdListsCount; i++)
            for (const ImDrawVert& v : data->CmdLists[i]->VtxBuffer)
                if (v.col == 0xC0000000u && v.pos.x > c.x - 60 && v.pos.x < c.x + 60) top = std::min(top, v.pos.y);
        return top;
    };
    // Only the D-pad and the stick are named: none by the A button.
    const ImVec2 a = centre(0);
    // The search spans the full height of the window, so a name belonging to a piece higher up or
    // lower down is ruled out by the 80-pixel range.
    EXPECT_FALSE(name_top(a) < a.y + 80 && name_top(a) > a.y - 80) << "a name by the A button";
    const ImVec2 d = centre(9);
    f32 hh = 0;
    pc_touch_piece_get(9, nullptr, nullptr, nullptr, &hh, nullptr);
    const float r = hh * 720.0f;
    EXPECT_LT(name_top(d), d.y - r) << "above the D-pad";
    // 0.02 of 720 puts the centre 14.4 pixels from the top, too near for a name above.
    pc_touch_piece_set(9, 0.2f, 0.02f, 1.0f);
    // Setting a piece draws nothing, and the draw list still holds the old place until another
    // frame is run.
    frame();
    const ImVec2 top = centre(9);
    EXPECT_GT(name_top(top), top.y + r) << "under it when above would leave the screen";
}

}  // namespace
