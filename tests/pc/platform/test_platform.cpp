// The platform window under a real display server: renderer choice with the
// start guard, window set-up, and the event pump's routing of keys and quit.
#include "pc_gfx.h"
#include "pc_keybindings.h"
#include "pc_main.h"
#include "pc_pad_internal.h"
#include "pc_platform.h"
#include "pc_port_menus.h"
#include "pc_settings.h"
#include "pc_touch_pad.h"
#include "pi_test.h"
#include "sdk/pad.h"
#include "sdk/vi.h"

#include <SDL.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using pi_test::ScratchDir;



namespace {

const char kGuard[] = "graphics_starting.txt";

class Platform : public testing::Test {
protected:
    void SetUp() override {
        // No test here plays sound; the silent driver keeps the run the same
        // on machines with and without a sound server.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        g_pc_running = 1;
        g_pc_no_framelimit = 0;
        g_pc_renderer_override = -1;
        g_pc_paused = 0;
        pc_settings_load();
        g_pc_settings.window_width = 640;
        g_pc_settings.window_height = 480;
        g_pc_settings.fullscreen = 0;
        g_pc_settings.msaa = 0;
        // A case that leaves another renderer in the settings file does not
        // choose the renderer of the next one.
        g_pc_settings.renderer = 0;
        pc_keybindings_reset();
    }
    void TearDown() override {
        if (open_) pc_platform_shutdown();
        // Later tests of the program start the platform with its defaults.
        g_pc_paused = 0;
        g_pc_running = 1;
        g_pc_no_framelimit = 0;
        g_pc_renderer_override = -1;
        pc_keybindings_reset();
    }

    // Opens the platform and returns what it printed: the warnings
    // (standard error) before the log lines (standard output).
    std::string init() {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        pc_platform_init();
        open_ = true;
        const std::string err = testing::internal::GetCapturedStderr();
        return err + testing::internal::GetCapturedStdout();
    }

    // Drains the SDL queue of whatever the window system sent so far, so that
    // only the pushed events are handled by the pump under test.
    void drop_pending() {
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    static void push_key(SDL_Keycode sym, SDL_Scancode sc, Uint16 mod = KMOD_NONE, bool repeat = false) {
        SDL_Event ev{};
        ev.type = SDL_KEYDOWN;
        ev.key.state = SDL_PRESSED;
        ev.key.repeat = repeat ? 1 : 0;
        ev.key.keysym.sym = sym;
        ev.key.keysym.scancode = sc;
        ev.key.keysym.mod = mod;
        ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
    }

    // Runs the pump once and returns what it printed.
    std::string poll(s32* result = nullptr) {
        testing::internal::CaptureStdout();
        s32 r = pc_platform_poll_events();
        if (result) *result = r;
        return testing::internal::GetCapturedStdout();
    }

    ScratchDir dir_;
    bool open_ = false;
};

bool exists(const char* path) {
    FILE* f = fopen(path, "rb");
    if (f) fclose(f);
    return f != nullptr;
}

TEST_F(Platform, RendererChoiceAndStartGuard) {
    struct Case {
        const char* what;
        s32 setting;
        s32 override_api;
        bool guard_before;
        const char* printed;      // a line that must appear ("" for none)
        const char* not_printed;  // a line that must not appear ("" for none)
        bool guard_after;
        s32 setting_after;
    } cases[] = {
        {"OpenGL setting", 0, -1, false, "", "not available", false, 0},
        {"Vulkan setting, guard left by a stopped start", 1, -1, true,
         "[PC] Vulkan stopped the last start: using OpenGL\n", "not available", false, 0},
        {"Vulkan setting, clean start", 1, -1, false, "[PC] Vulkan is not available here, using OpenGL\n",
         "stopped", false, 1},
        {"Direct3D 12 setting", 2, -1, false, "[PC] Direct3D 12 is not available here, using OpenGL\n",
         "stopped", false, 2},
        {"--renderer vulkan with a guard present", 0, 1, true,
         "[PC] Vulkan is not available here, using OpenGL\n", "stopped", true, 0},
        {"--renderer opengl over a Vulkan setting with a guard", 1, 0, true, "", "stopped", true, 1},
    };
    // A machine without a Vulkan driver: the loader finds none.
    setenv("VK_ICD_FILENAMES", "/nonexistent/no_icd.json", 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        remove(kGuard);
        if (c.guard_before) pi_test::write_text(kGuard, "Vulkan\n");
        g_pc_settings.renderer = c.setting;
        g_pc_renderer_override = c.override_api;

        std::string out = init();
        EXPECT_NE(g_pc_window, nullptr);
        EXPECT_NE(out.find("[PC] Graphics: OpenGL ("), std::string::npos) << out;
        if (c.printed[0]) {
            EXPECT_NE(out.find(c.printed), std::string::npos) << out;
        }
        if (c.not_printed[0]) {
            EXPECT_EQ(out.find(c.not_printed), std::string::npos) << out;
        }
        EXPECT_EQ(exists(kGuard), c.guard_after);
        if (c.guard_after) {
            EXPECT_EQ(pi_test::read_text(kGuard), "Vulkan\n") << "the guard is not rewritten";
        }
        EXPECT_EQ(g_pc_settings.renderer, c.setting_after);
        if (c.guard_before && !c.guard_after) {
            std::string ini = pi_test::read_text("settings.ini");
            EXPECT_NE(ini.find("renderer = 0"), std::string::npos) << "the fallback is saved\n" << ini;
        }

        pc_platform_shutdown();
        open_ = false;
        EXPECT_EQ(g_pc_window, nullptr);
    }
    unsetenv("VK_ICD_FILENAMES");
}

TEST_F(Platform, WindowOpensWithTitleAndSize) {
    g_pc_settings.window_width = 800;
    g_pc_settings.window_height = 600;
    init();
    ASSERT_NE(g_pc_window, nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(g_pc_window), "Pellavine");
    EXPECT_EQ(g_pc_window_w, 800);
    EXPECT_EQ(g_pc_window_h, 600);
    EXPECT_FALSE(SDL_IsTextInputActive()) << "typing starts text input only when a field takes it";
    // A frame can be started and shown.
    pc_gx_begin_frame();
    pc_platform_swap_buffers();
}

// A sample count that no display offers falls back to one that opens. Run in
// a child process that ends without the exit-time leak check: the windows the
// display refused make SDL unload and reload the OpenGL driver, whose kept
// allocations then have no library name to be told apart by.
TEST_F(Platform, MultisampleFallsBackToACountThatOpens) {
    testing::FLAGS_gtest_death_test_style = "fast";
    auto child = [] {
        g_pc_settings.msaa = 64;
        if (!freopen("out.txt", "w", stdout)) _exit(90);
        pc_platform_init();
        bool ok = g_pc_window != nullptr;
        pc_platform_shutdown();
        fflush(stdout);
        _exit(ok ? 0 : 91);
    };
    EXPECT_EXIT(child(), testing::ExitedWithCode(0), "");
    std::string out = pi_test::read_text("out.txt");
    EXPECT_NE(out.find("[PC] MSAA 64x is not available, using "), std::string::npos) << out;
    EXPECT_NE(out.find("[PC] Graphics: OpenGL ("), std::string::npos) << out;
}

// Without a display SDL falls back to a window nobody sees: the user hears of
// it unless they asked for that driver.
TEST(SdlStart, AnInvisibleWindowIsReportedUnlessAskedFor) {
    const char* display = getenv("DISPLAY");
    const std::string saved_display = display ? display : "";
    const char* wayland = getenv("WAYLAND_DISPLAY");
    const std::string saved_wayland = wayland ? wayland : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    for (const char* asked : {"", "offscreen"}) {
        SCOPED_TRACE(asked);
        SDL_SetHint(SDL_HINT_VIDEODRIVER, asked);
        testing::internal::CaptureStderr();
        const s32 rc = pc_sdl_init(SDL_INIT_VIDEO);
        const std::string err = testing::internal::GetCapturedStderr();
        const char* driver = rc == 0 ? SDL_GetCurrentVideoDriver() : nullptr;
        const std::string name = driver ? driver : "";
        SDL_Quit();
        if (asked[0] == '\0' && (name == "offscreen" || name == "dummy"))
            EXPECT_NE(err.find("[PC] No display could be opened: the game runs in an invisible window (video driver \"" +
                               name + "\")\n"),
                      std::string::npos)
                << err;
        else EXPECT_EQ(err.find("invisible"), std::string::npos) << err;
        if (asked[0] != '\0') { EXPECT_EQ(name, "offscreen") << "the driver asked for starts"; }
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "");
    if (display) setenv("DISPLAY", saved_display.c_str(), 1);
    if (wayland) setenv("WAYLAND_DISPLAY", saved_wayland.c_str(), 1);
}

TEST(WindowIcon, IsAPictureWithAClearBackground) {
    auto alpha = [](int x, int y) { return pc_window_icon_rgba[(y * 64 + x) * 4 + 3]; };
    EXPECT_EQ(alpha(0, 0), 0);
    EXPECT_EQ(alpha(63, 0), 0);
    EXPECT_EQ(alpha(0, 63), 0);
    EXPECT_EQ(alpha(32, 26), 255) << "the middle of the picture is opaque";
    int opaque = 0;
    for (int i = 0; i < 64 * 64; i++) opaque += pc_window_icon_rgba[i * 4 + 3] == 255;
    EXPECT_GT(opaque, 64 * 64 / 4);
}

TEST_F(Platform, F3TogglesTheFrameLimiterUnlessBoundOrPaused) {
    struct Case {
        const char* what;
        bool bind_f3;
        bool repeat;
        bool paused;
        bool toggles;
    } cases[] = {
        {"unbound", false, false, false, true},
        {"key repeat", false, true, false, false},
        {"bound to an action", true, false, false, false},
        {"while paused", false, false, true, false},
    };
    init();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pc_keybindings_reset();
        if (c.bind_f3) pc_keybindings_set_key(PC_BIND_MAP, SDL_SCANCODE_F3);
        g_pc_paused = c.paused ? 1 : 0;
        g_pc_no_framelimit = 0;
        drop_pending();
        push_key(SDLK_F3, SDL_SCANCODE_F3, KMOD_NONE, c.repeat);
        s32 r = -1;
        std::string out = poll(&r);
        EXPECT_EQ(r, 1);
        EXPECT_EQ(g_pc_no_framelimit, c.toggles ? 1 : 0);
        EXPECT_EQ(out.find("[PC] Frame limiter OFF\n") != std::string::npos, c.toggles) << out;
    }
    // A second press turns pacing back on.
    g_pc_paused = 0;
    pc_keybindings_reset();
    g_pc_no_framelimit = 1;
    drop_pending();
    push_key(SDLK_F3, SDL_SCANCODE_F3);
    std::string out = poll();
    EXPECT_EQ(g_pc_no_framelimit, 0);
    EXPECT_NE(out.find("[PC] Frame limiter ON\n"), std::string::npos) << out;
}

TEST_F(Platform, EscapeBackAndCtrlSAreTakenByThePlatform) {
    init();
    struct Case {
        const char* what;
        SDL_Keycode sym;
        SDL_Scancode sc;
        Uint16 mod;
        bool paused;
        bool paused_after;  // Escape in the open pause menu closes it
    } cases[] = {
        {"Escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, false, false},
        {"Escape while paused", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, true, false},
        {"application Back key", SDLK_AC_BACK, SDL_SCANCODE_AC_BACK, KMOD_NONE, false, false},
        {"left Ctrl+S", SDLK_s, SDL_SCANCODE_S, KMOD_LCTRL, false, false},
        {"right Ctrl+S", SDLK_s, SDL_SCANCODE_S, KMOD_RCTRL, false, false},
        {"plain key while paused", SDLK_q, SDL_SCANCODE_Q, KMOD_NONE, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g_pc_paused = c.paused ? 1 : 0;
        g_pc_no_framelimit = 0;
        drop_pending();
        push_key(c.sym, c.sc, c.mod);
        // An F3 behind the key shows that the pump went on with the queue.
        push_key(SDLK_F3, SDL_SCANCODE_F3);
        s32 r = -1;
        poll(&r);
        EXPECT_EQ(r, 1);
        EXPECT_EQ(g_pc_running, 1);
        EXPECT_EQ(g_pc_paused, c.paused_after ? 1 : 0);
        EXPECT_EQ(g_pc_no_framelimit, c.paused_after ? 0 : 1) << "F3 is dropped only while paused";
        EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_KEYDOWN), 0);
    }
}

// A key pressed and let go between two frames (both events in one pump, the
// keyboard's state up again by the pad's reads) is held for both reads of
// the next frame (the framework's pads and the pad manager each read once)
// and gone in the frame after; a bound mouse button's click alike. Not while
// paused, nor from a touch.
TEST_F(Platform, ATapBetweenTwoFramesReachesTheNextFramesPadReads) {
    init();
    const u32 frame_before = pc_frame_counter;
    pc_keybindings_set_key(PC_BIND_B, PC_KEY_MOUSE_RIGHT);
    auto tap = [&](bool paused, Uint32 mouse_which) {
        g_pc_paused = paused ? 1 : 0;
        drop_pending();
        pc_pad_reset_state();
        push_key(SDLK_SPACE, SDL_SCANCODE_SPACE);
        SDL_Event up{};
        up.type = SDL_KEYUP;
        up.key.state = SDL_RELEASED;
        up.key.keysym.sym = SDLK_SPACE;
        up.key.keysym.scancode = SDL_SCANCODE_SPACE;
        EXPECT_EQ(SDL_PushEvent(&up), 1);
        SDL_Event click{};
        click.type = SDL_MOUSEBUTTONDOWN;
        click.button.which = mouse_which;
        click.button.button = SDL_BUTTON_RIGHT;
        click.button.state = SDL_PRESSED;
        EXPECT_EQ(SDL_PushEvent(&click), 1);
        poll();
        g_pc_paused = 0;
        pc_frame_counter++;
        PADStatus pads[PAD_MAX_CONTROLLERS];
        std::vector<u16> seen;
        for (int frame = 0; frame < 2; frame++) {
            for (int read = 0; read < 2; read++) {
                PADRead(pads);
                seen.push_back(pads[0].button);
            }
            pc_frame_counter++;
        }
        return seen;
    };
    const u16 ab = PAD_BUTTON_A | PAD_BUTTON_B, a = PAD_BUTTON_A;
    EXPECT_EQ(tap(false, 0), (std::vector<u16>{ab, ab, 0, 0}));
    EXPECT_EQ(tap(true, 0), (std::vector<u16>{0, 0, 0, 0}));
    EXPECT_EQ(tap(false, SDL_TOUCH_MOUSEID), (std::vector<u16>{a, a, 0, 0}));
    pc_frame_counter = frame_before;
}

// A button of a game controller hides the on-screen controls: the player
// holds a controller now. (No controller is open here, so the press reaches
// no pad; while paused the menus take it.)
TEST_F(Platform, AControllersButtonHidesTheTouchControls) {
    init();
    drop_pending();
    pc_touch_pad_reset();
    ASSERT_EQ(pc_touch_pad_hidden(), 0);
    SDL_Event press{};
    press.type = SDL_CONTROLLERBUTTONDOWN;
    press.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    press.cbutton.state = SDL_PRESSED;
    ASSERT_EQ(SDL_PushEvent(&press), 1) << SDL_GetError();
    poll();
    EXPECT_EQ(pc_touch_pad_hidden(), 1);
    pc_touch_pad_reset();
}

TEST_F(Platform, QuitStopsThePumpAndLeavesLaterEventsQueued) {
    init();
    drop_pending();
    push_key(SDLK_F3, SDL_SCANCODE_F3);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    push_key(SDLK_F3, SDL_SCANCODE_F3);
    s32 r = -1;
    poll(&r);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(g_pc_running, 0);
    EXPECT_EQ(g_pc_no_framelimit, 1) << "the key before the quit was handled, the one after it was not";
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_KEYDOWN), 1);
}

TEST_F(Platform, ClickOnTheWindowIsHarmlessWhetherOrNotTheMouseIsBound) {
    // The click goes to the minimap only when no action takes the left
    // button; either way the pump must go on with the queue.
    init();
    for (bool bound : {false, true}) {
        SCOPED_TRACE(bound ? "Mouse1 bound" : "Mouse1 free");
        pc_keybindings_reset();
        if (bound) pc_keybindings_set_key(PC_BIND_A, PC_KEY_MOUSE_LEFT);
        g_pc_no_framelimit = 0;
        drop_pending();
        SDL_Event click{};
        click.type = SDL_MOUSEBUTTONDOWN;
        click.button.button = SDL_BUTTON_LEFT;
        click.button.state = SDL_PRESSED;
        click.button.x = 320;
        click.button.y = 240;
        ASSERT_EQ(SDL_PushEvent(&click), 1);
        push_key(SDLK_F3, SDL_SCANCODE_F3);
        s32 r = -1;
        poll(&r);
        EXPECT_EQ(r, 1);
        EXPECT_EQ(g_pc_no_framelimit, 1);
    }
}

}  // namespace
