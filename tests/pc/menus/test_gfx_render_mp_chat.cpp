// The multiplayer overlay drawn by the menu layer's frame in a real window:
// a name tag with its bubble and the chat box show their text, and the
// frame closes the box when the pause menu opens or the room ends.
#include "../multiplayer/mp_fixture.h"
#include "graphics/sys_matrix.h"
#include "pc_gfx.h"
#include "pc_gfx_backend.h"
#include "pc_gui.h"
#include "pc_main.h"
#include "pc_mp_chat.h"
#include "pc_mp_game.h"
#include "pc_multiplayer.h"
#include "pc_platform.h"
#include "pc_port_menus.h"
#include "pc_settings.h"

#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace {

using namespace mp_test;

constexpr s32 kW = 480, kH = 360;

void pin_gl_drivers() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* name = info->dlpi_name;
            if (name && std::strstr(name, "_dri.so")) dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

void* w_play(void* game) { return game; }
bool w_true() { return true; }
bool w_false() { return false; }
void w_player_name(u8 out[6]) { memcpy(out, "Gil   ", 6); }
bool w_town(u8 name[6], u16* land) {
    memcpy(name, "Ivra  ", 6);
    *land = 0x3001;
    return true;
}
s32 w_scene() { return 7; }
u32 w_land_file(const char** name, u32* size, u32* main_ofs, u32* backup_ofs) {
    if (name) *name = "TOWN_FILE";
    if (size) *size = 0;
    if (main_ofs) *main_ofs = 0;
    if (backup_ofs) *backup_ofs = 0;
    return 0;
}
void w_snapshot(u8*) {}
bool w_image_ok(const u8*) { return true; }
s32 w_slot() { return 0; }

PcMpTag g_tag;
s32 one_tag(PcMpTag* out, s32 capacity) {
    if (capacity < 1) return 0;
    out[0] = g_tag;
    return 1;
}

MtxF g_matrix;

class MpChatWindow : public MpTest {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(pc_sdl_init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        opened_ = pc_gfx_open_window(0, "chat test", kW, kH, SDL_WINDOW_SHOWN, 0);
        pin_gl_drivers();
    }
    static void TearDownTestSuite() {
        if (opened_) pc_gfx_close_window();
        SDL_Quit();
    }
    PCSettings saved_;
    void SetUp() override {
        ASSERT_EQ(opened_, 1);
        MpTest::SetUp();
        saved_ = g_pc_settings;
        g_pc_settings.touch_controls = 0;
        g_pc_settings.ui_language = 2;
        g_pc_settings.mp_port = 0;
        g_pc_window_w = kW;
        g_pc_window_h = kH;
        Matrix_now = &g_matrix;
        g_pc_mp_world = PcMpWorld{w_play,  w_true,  w_player_name, w_town,     w_scene,    w_true, w_false,
                                  w_false, w_false, w_land_file,   w_snapshot, w_image_ok, w_slot,
                                  [](void*) { return false; }};
        PCMpHostOptions o{};
        snprintf(o.room_name, sizeof o.room_name, "Ivra");
        o.max_players = 4;
        ASSERT_EQ(pc_mp_game_host(&o), 1);
        gui::ChatReset();
        gui::set_tag_source(one_tag);
        g_tag = PcMpTag{};
    }
    void TearDown() override {
        if (g_pc_paused) pc_pause_menu_toggle();
        gui::ChatClose();
        gui::ChatReset();
        pc_mp_game_leave();
        pc_mp_game_reset_for_test();
        // One frame with nothing wanted ends the layer's drawing.
        pc_gui_frame();
        Matrix_now = nullptr;
        g_pc_settings = saved_;
        MpTest::TearDown();
    }
    // The menu layer's frame drawn on a black window.
    void frame() {
        pc_gfx_viewport(0, 0, kW, kH);
        pc_gfx_scissor_test(0);
        const f32 black[4] = {0, 0, 0, 1};
        pc_gfx_clear(1, 1, black, 1.0f);
        pc_gui_frame();
    }
    std::vector<u8> pixels() {
        std::vector<u8> p(static_cast<size_t>(kW) * kH * 4);
        pc_gfx_read_pixels(0, 0, kW, kH, 1, p.data());
        return p;
    }
    // Pixels of a rectangle (window pixels, y down) that pass a test.
    static s32 count(const std::vector<u8>& px, ImVec2 a, ImVec2 b, const std::function<bool(s32, s32, s32)>& test) {
        s32 n = 0;
        for (s32 y = std::max(0, static_cast<s32>(a.y)); y < std::min(kH, static_cast<s32>(b.y)); y++)
            for (s32 x = std::max(0, static_cast<s32>(a.x)); x < std::min(kW, static_cast<s32>(b.x)); x++) {
                const u8* p = &px[(static_cast<size_t>(kH - 1 - y) * kW + x) * 4];
                n += test(p[0], p[1], p[2]);
            }
        return n;
    }
    static s32 opened_;
};
s32 MpChatWindow::opened_ = 0;

TEST_F(MpChatWindow, ATagAndTheChatBoxShowTheirText) {
    snprintf(g_tag.name, sizeof g_tag.name, "Annabel");
    snprintf(g_tag.text, sizeof g_tag.text, "hello there");
    g_tag.x = kW / 2.0f;
    g_tag.y = kH * 0.8f;
    frame();
    frame();
    auto px = pixels();
    // The name box (255, 248, 231 at 216/255 over black) just above the
    // anchor, the name's green ink inside it.
    const ImVec2 name_a(kW / 2.0f - 60, kH * 0.8f - 40), name_b(kW / 2.0f + 60, kH * 0.8f);
    const s32 box = count(px, name_a, name_b, [](s32 r, s32 g, s32 b) {
        return std::abs(r - 216) <= 3 && std::abs(g - 209) <= 3 && std::abs(b - 195) <= 3;
    });
    const s32 green = count(px, name_a, name_b, [](s32 r, s32 g, s32 b) { return g > r + 30 && g > b + 20; });
    EXPECT_GT(box, 200);
    EXPECT_GT(green, 15) << "the name's ink";
    // The bubble above it, white, with dark brown text.
    const ImVec2 bub_a(kW / 2.0f - 100, kH * 0.8f - 120), bub_b(kW / 2.0f + 100, kH * 0.8f - 30);
    const s32 white = count(px, bub_a, bub_b, [](s32 r, s32 g, s32 b) { return r >= 236 && g >= 236 && b >= 236; });
    const s32 ink = count(px, bub_a, bub_b, [](s32 r, s32, s32 b) { return r > 30 && r < 236 && r > b + 4; });
    EXPECT_GT(white, 300);
    EXPECT_GT(ink, 15) << "what was said";
    // Nothing at the top before the box opens.
    EXPECT_EQ(count(px, ImVec2(0, 0), ImVec2(kW, 60), [](s32 r, s32 g, s32 b) { return r + g + b > 60; }), 0);

    pc_mp_chat_add("Bo", "see you at the museum");
    gui::ChatOpen();
    frame();
    frame();
    px = pixels();
    ASSERT_GT(gui::s_qc_max.x, gui::s_qc_min.x);
    const ImVec2 a = gui::s_qc_min, b = gui::s_qc_max;
    EXPECT_NEAR((a.x + b.x) / 2.0f, kW / 2.0f, 2.0f) << "centred";
    // The title's green and darker text lines on the box's light ground.
    const s32 title = count(px, a, ImVec2(b.x, a.y + 40), [](s32 r, s32 g, s32 b) { return g > r + 40 && g > b + 30; });
    const s32 dark = count(px, ImVec2(a.x, a.y + 20), b, [](s32 r, s32 g, s32 b) { return r + g + b < 330; });
    EXPECT_GT(title, 10) << "\"Chat\"";
    EXPECT_GT(dark, 60) << "the chat line";
    if (const char* dump = getenv("PI_CHAT_SHOT")) {
        FILE* f = fopen(dump, "wb");
        if (f != nullptr) {
            fprintf(f, "P6 %d %d 255\n", kW, kH);
            for (s32 y = 0; y < kH; y++)
                for (s32 x = 0; x < kW; x++) fwrite(&px[(static_cast<size_t>(kH - 1 - y) * kW + x) * 4], 1, 3, f);
            fclose(f);
        }
    }
}

TEST_F(MpChatWindow, TheFrameClosesTheBoxWhenAMenuOpensOrTheRoomEnds) {
    struct Case {
        const char* what;
        std::function<void()> act;
        bool open_after;
    } cases[] = {
        {"a frame alone keeps it", [] {}, true},
        {"the pause menu opening closes it", [] { pc_pause_menu_toggle(); }, false},
        {"the room ending closes it", [] { pc_mp_game_leave(); }, false},
    };
    for (const Case& c : cases) {
        if (pc_mp_mode(pc_mp_game_mp()) != PC_MP_HOSTING) {
            PCMpHostOptions o{};
            o.max_players = 4;
            ASSERT_EQ(pc_mp_game_host(&o), 1);
        }
        gui::ChatOpen();
        frame();
        c.act();
        frame();
        EXPECT_EQ(gui::ChatIsOpen(), c.open_after) << c.what;
        if (g_pc_paused) pc_pause_menu_toggle();
        gui::ChatClose();
    }
    // A tap on the chat button opens it; outside the box, another closes it.
    PCMpHostOptions o{};
    o.max_players = 4;
    ASSERT_EQ(pc_mp_game_host(&o), 1);
    g_pc_settings.touch_controls = 1;
    frame();
    ImVec2 c;
    float r;
    gui::chat_button_geometry(&c, &r);
    EXPECT_EQ(pc_gui_touch(0, 1, c.x / kW, c.y / kH), 1);
    EXPECT_TRUE(gui::ChatIsOpen());
    pc_gui_touch(2, 1, c.x / kW, c.y / kH);
    frame();
    EXPECT_EQ(pc_gui_touch(0, 2, 2.0f / kW, (kH - 2.0f) / kH), 1);
    EXPECT_FALSE(gui::ChatIsOpen());
    g_pc_settings.touch_controls = 0;
    frame();
    EXPECT_EQ(pc_gui_touch(0, 3, c.x / kW, c.y / kH), 0);
    EXPECT_FALSE(gui::ChatIsOpen());
}

}  // namespace

namespace {

// The chat box's line is a text field: while it takes text the menus have
// SDL's text input on, and when it closes they stop it, unless the game's
// text editor is open and types through the system's input method. A menu
// frame with no field (the first one) starts nothing.
TEST_F(MpChatWindow, TextInputRunsWhileAFieldTakesTextAndStopsAfter) {
    const PCSettings before = g_pc_settings;
    SDL_StopTextInput();
    frame();
    frame();
    EXPECT_FALSE(SDL_IsTextInputActive()) << "a menu frame with no text field";
    const struct {
        const char* what;
        s32 editor, text_input;
        bool on_after;
    } cases[] = {
        {"no game editor open", 0, 1, false},
        {"the game's editor open, built-in typing", 1, 0, false},
        {"the game's editor open with the system's input method", 1, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SDL_StopTextInput();
        g_pc_editor_active = c.editor;
        g_pc_settings.text_input = c.text_input;
        gui::ChatOpen();
        frame();
        frame();
        EXPECT_TRUE(SDL_IsTextInputActive()) << "the chat line takes text";
        gui::ChatClose();
        frame();
        frame();
        EXPECT_EQ(SDL_IsTextInputActive() == SDL_TRUE, c.on_after);
    }
    g_pc_editor_active = 0;
    g_pc_settings = before;
    SDL_StopTextInput();
}

}  // namespace
