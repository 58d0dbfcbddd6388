// The menu layer without a window: scale, texts, notes on a fake clock, the
// pause menu's state, its Back order, the events it takes, the key-binding
// capture, the display popup's deadline, and its pages drawn by ImGui with
// input through ImGui's own io.
#include "pc_gui.h"
#include "pc_gfx.h"
#include "pc_gfx_backend.h"

#include "graphics/sys_matrix.h"
#include "pc_keybindings.h"
#include "pc_main.h"
#include "pc_platform.h"
#include "pc_port_menus.h"
#include "pc_port_services.h"
#include "pc_settings.h"
#include "pc_update_internal.h"
#include "pi_test.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

// The time the menus see. Tests move it by hand, so deadlines are met to the millisecond without
// waiting, and being unsigned 32-bit it can be set close to its wrap.
u32 g_now = 1000;
u32 fake_clock(void) { return g_now; }

// Its contents do not matter here. A Matrix_now that is not null is what lets the pause menu open.
MtxF g_matrix;

// Every test starts with the menus closed, no notes, the default bindings,
// the settings as they were, a fake clock and a scratch folder for the files
// the menus write.
class Menus : public testing::Test {
protected:
    void SetUp() override {
        // A whole copy, put back in TearDown, so a test may write any setting without undoing it.
        saved_ = g_pc_settings;
        gui::set_clock(fake_clock);
        g_now = 1000;
        gui::NotesReset();
        gui::MenuReset();
        g_pc_paused = 0;
        g_pc_pause_input_drain = 0;
        Matrix_now = &g_matrix;
        pc_keybindings_reset();
        gui::ChatClose();
    }
    void TearDown() override {
        // Closes the menu by its own path while the test's settings and scratch folder are still
        // there, since closing can save. It comes before the drain is cleared, because closing
        // sets the drain, and before the saved settings return.
        if (g_pc_paused) pc_pause_menu_toggle();
        g_pc_paused = 0;
        g_pc_pause_input_drain = 0;
        Matrix_now = nullptr;
        gui::set_clock(nullptr);
        gui::MenuReset();
        gui::NotesReset();
        g_pc_settings = saved_;
        // QuitConfirm() clears this flag, which would otherwise stay 0 for the tests that follow.
        g_pc_running = 1;
    }
    PCSettings saved_;
    // As a member it is made before SetUp and outlives TearDown, so a save made while TearDown
    // closes the menu still has its folder.
    pi_test::ScratchDir dir_;
};

// The rows fit the smaller of width / 1000 and height / 720, times the menu size in percent, held
// between 0.6 and 4.0. So 800 x 600 gives min(0.8, 0.83) = 0.8, and 3840 x 2160 at 250 gives 3 x
// 2.5 = 7.5, cut to 4.0. A menu size of 0 counts as 100, and a window of no size gives 1.0.
TEST(MenuLook, ScaleByWindowAndMenuSize) {
    struct Case {
        s32 w, h, ui;
        float want;
    } cases[] = {
        {1920, 1080, 0, 1.5f}, {1280, 720, 0, 1.0f},  {800, 600, 0, 0.8f},   {200, 100, 0, 0.6f},
        {1920, 1080, 250, 3.75f}, {3840, 2160, 250, 4.0f}, {0, 0, 0, 1.0f},   {1280, 720, 50, 0.6f},
        {1280, 720, 80, 0.8f}, {1000, 2000, 0, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(gui::wanted_scale(c.w, c.h, c.ui), c.want) << c.w << "x" << c.h << " at " << c.ui;
}

// Both texts round down. One byte short of a megabyte is still 0 MB and one short of a gigabyte is
// 1023 MB; from there on the unit is GB with one decimal. Progress is in thousandths, held to
// 0..1000 first, so 555 reads 55% and 1234 reads 100%.
TEST(MenuLook, SizeAndProgressTexts) {
    struct Case {
        s64 bytes;
        const char* text;
    } cases[] = {
        {0, "0 MB"},
        {1048575, "0 MB"},
        {1048576, "1 MB"},
        {1073741823, "1023 MB"},
        {1073741824, "1.0 GB"},
        {5368709120LL, "5.0 GB"},
    };
    for (const Case& c : cases) {
        char buf[32];
        gui::size_text(c.bytes, buf, sizeof(buf));
        EXPECT_STREQ(buf, c.text) << c.bytes;
    }
    struct P {
        s32 permille;
        const char* text;
    } progress[] = {{1234, "100%"}, {-5, "0%"}, {555, "55%"}, {1000, "100%"}, {9, "0%"}};
    for (const P& p : progress) {
        char buf[16];
        gui::progress_text(p.permille, buf, sizeof(buf));
        EXPECT_STREQ(buf, p.text) << p.permille;
    }
}

TEST(MenuLook, LanguageSettingAndAutomaticChoice) {
    // This test has no fixture to restore the settings, so it does so itself. Its checks are all
    // EXPECT, so the lines at the end run even after a failure.
    const PCSettings saved = g_pc_settings;
    g_pc_settings.ui_language = 1;
    EXPECT_TRUE(gui::Korean());
    EXPECT_STREQ(gui::T("Resume", "계속하기"), "계속하기");
    EXPECT_EQ(pc_gui_korean(), 1);
    g_pc_settings.ui_language = 2;
    EXPECT_FALSE(gui::Korean());
    EXPECT_STREQ(gui::T("Resume", "계속하기"), "Resume");
    // Automatic: the first preferred locale decides, once for the run.
    g_pc_settings.ui_language = 0;
    gui::reset_language();
    // SDL reads its locale hint from the environment. The last argument asks for an existing value
    // to be replaced; without it the later calls would change nothing.
    SDL_setenv("SDL_PREFERRED_LOCALES", "ko_KR,en_US", 1);
    EXPECT_TRUE(gui::Korean());
    SDL_setenv("SDL_PREFERRED_LOCALES", "en_US,ko_KR", 1);
    EXPECT_TRUE(gui::Korean()) << "decided once";
    gui::reset_language();
    EXPECT_FALSE(gui::Korean()) << "a Korean locale further down does not count";
    // This language code also begins with the letters k and o, so a test of the first two letters
    // alone would take it for Korean.
    SDL_setenv("SDL_PREFERRED_LOCALES", "kok_IN", 1);
    gui::reset_language();
    EXPECT_FALSE(gui::Korean()) << "the language must be \"ko\" exactly";
    SDL_setenv("SDL_PREFERRED_LOCALES", "", 1);
    // Drops the choice made under the test's locales, so that code running later decides for
    // itself.
    gui::reset_language();
    g_pc_settings = saved;
}

TEST(MenuLook, Utf8CleaningKeepsValidTextAndMarksTheRest) {
    // Each byte that is not part of a valid character becomes one question mark: two bytes of a
    // cut three-byte character give two, a surrogate gives three. The string with FF is written in
    // two pieces because a hex escape would otherwise swallow the b after it.
    struct Case {
        const char* in;
        size_t size;
        const char* out;
    } cases[] = {
        {"Town", 64, "Town"},
        {"\xEB\xA7\x88\xEC\x9D\x84", 64, "\xEB\xA7\x88\xEC\x9D\x84"},
        {"a\xFF" "b", 64, "a?b"},
        {"a\xEB\xA7", 64, "a??"},          // cut sequence
        {"\xC0\xAF", 64, "??"},            // overlong slash
        {"\xED\xA0\x80", 64, "???"},       // a surrogate
        {"ab\xEB\xA7\x88", 4, "ab"},       // no character cut in half by the size
    };
    for (const Case& c : cases) {
        char out[64];
        gui::utf8_clean(c.in, out, c.size);
        EXPECT_STREQ(out, c.out) << c.in;
    }
}

// The time is 4000 ms up to 120 bytes, then 30 ms for each byte more, up to 15000. So 200 bytes
// give 4000 + 80 x 30 = 6400, and 487 would give 15010 but is cut. An empty text still makes a
// note, and a text is kept to 767 bytes.
TEST_F(Menus, NotesLastByLengthAndDropTheOldest) {
    struct Case {
        size_t len;
        u32 ms;
    } cases[] = {{0, 4000}, {100, 4000}, {120, 4000}, {121, 4030}, {200, 6400}, {487, 15000}, {500, 15000}, {2000, 15000}};
    for (const Case& c : cases) {
        gui::NotesReset();
        pc_gui_notify(std::string(c.len, 'x').c_str());
        ASSERT_EQ(gui::NoteCount(), 1);
        EXPECT_EQ(gui::NoteExpiry(0), g_now + c.ms) << c.len;
        EXPECT_EQ(strlen(gui::NoteText(0)), std::min<size_t>(c.len, 767));
    }
    gui::NotesReset();
    // Four notes are held. The fifth pushes out "0", and index 0 is then the oldest one left.
    for (int i = 0; i < 5; i++) pc_gui_notify(std::to_string(i).c_str());
    ASSERT_EQ(gui::NoteCount(), 4);
    EXPECT_STREQ(gui::NoteText(0), "1");
    EXPECT_STREQ(gui::NoteText(3), "4");
}

TEST_F(Menus, NotesFadeExpireFromTheFrontAndSurviveTheClockWrapping) {
    // The first note's end, 0xFFFFF000 + 6400, wraps round to 2304, far below the current time.
    // Comparing the two numbers directly would call the note over at once, so the time left has to
    // come from a difference that wraps too.
    g_now = 0xFFFFF000u;  // 4096 ms before the 32-bit clock wraps
    pc_gui_notify(std::string(200, 'a').c_str());  // 6400 ms
    g_now += 10;
    pc_gui_notify("b");                            // 4000 ms, ends first
    EXPECT_TRUE(gui::NotificationsWanted());
    const u32 b_end = gui::NoteExpiry(1);
    // The fade fills the last 500 ms as time left x 255 / 500, rounded down: 499 ms gives 254 and
    // 250 ms gives 127. With 500 ms or more left the note is solid.
    EXPECT_EQ(gui::NoteAlpha(1, b_end - 600), 255);
    EXPECT_EQ(gui::NoteAlpha(1, b_end - 500), 255);
    EXPECT_EQ(gui::NoteAlpha(1, b_end - 499), 254);
    EXPECT_EQ(gui::NoteAlpha(1, b_end - 250), 127);
    // "b" is past its time but waits behind "a": drawn whole, still listed.
    g_now = b_end + 100;
    EXPECT_TRUE(gui::NotificationsWanted());
    EXPECT_EQ(gui::NoteCount(), 2);
    EXPECT_EQ(gui::NoteAlpha(1, g_now), 255);
    // When "a" ends both go.
    g_now = gui::NoteExpiry(0) - 1;
    EXPECT_TRUE(gui::NotificationsWanted());
    EXPECT_EQ(gui::NoteCount(), 2);
    g_now = gui::NoteExpiry(0);
    EXPECT_FALSE(gui::NotificationsWanted());
    EXPECT_EQ(gui::NoteCount(), 0);
}

TEST_F(Menus, NotesAreCutWithoutSplittingACharacter) {
    // The text is 766 + 3 = 769 bytes and a note keeps 767. One byte of the last character would
    // fit, so the whole character is dropped and 766 remain.
    std::string text(766, 'x');
    text += "\xEB\xA7\x88";  // a three-byte character across the cut
    pc_gui_notify(text.c_str());
    EXPECT_EQ(strlen(gui::NoteText(0)), 766u);
}

TEST_F(Menus, PauseOpensOnlyAfterTheFirstGameFrameAndDrainsOnClose) {
    // A null matrix stands for the time before the first game frame; the toggle must then change
    // nothing, neither the pause flag nor the menu.
    Matrix_now = nullptr;
    pc_pause_menu_toggle();
    EXPECT_EQ(g_pc_paused, 0);
    EXPECT_EQ(pc_settings_menu_active(), 0);
    Matrix_now = &g_matrix;
    pc_pause_menu_toggle();
    EXPECT_EQ(g_pc_paused, 1);
    EXPECT_EQ(pc_settings_menu_active(), 1);
    // The drain is set by closing, not by opening: it belongs to the moment the game gets its
    // input back.
    EXPECT_EQ(g_pc_pause_input_drain, 0);
    // Closing works even without a matrix stack.
    Matrix_now = nullptr;
    pc_pause_menu_toggle();
    EXPECT_EQ(g_pc_paused, 0);
    EXPECT_EQ(g_pc_pause_input_drain, 1);
}

// restart_needed() compares the settings with a snapshot taken at the first opening. The value
// changes from 4 to 0 while the menu is closed, and the second opening must not take that 0 as the
// new starting point, or the need for a restart would be forgotten.
TEST_F(Menus, OpeningShowsTheMainPageAndTakesTheSnapshotOnce) {
    g_pc_settings.msaa = 4;
    pc_pause_menu_toggle();
    gui::MenuSetPage(1);
    pc_pause_menu_toggle();
    EXPECT_EQ(gui::MenuPage(), 1) << "closing keeps the page";
    g_pc_settings.msaa = 0;
    pc_pause_menu_toggle();
    EXPECT_EQ(gui::MenuPage(), 0) << "opening shows the main page";
    EXPECT_EQ(gui::StartupSettings().msaa, 4);
    EXPECT_TRUE(gui::restart_needed());
    g_pc_settings.msaa = 4;
    EXPECT_FALSE(gui::restart_needed());
}

TEST_F(Menus, RestartNeededBySetting) {
    // Opening the menu takes the snapshot that each changed setting is compared with below.
    pc_pause_menu_toggle();
    // Each change must really differ from the value at the start, whatever that is. That is why
    // the switches are flipped, and msaa and the renderer choose between two values by looking at
    // the present one.
    struct Case {
        const char* name;
        std::function<void(PCSettings&)> change;
        bool restart;
    } cases[] = {
        {"vsync", [](PCSettings& s) { s.vsync = !s.vsync; }, false},
        {"minimap", [](PCSettings& s) { s.minimap = !s.minimap; }, false},
        {"hd_quality", [](PCSettings& s) { s.hd_quality = !s.hd_quality; }, false},
        {"msaa", [](PCSettings& s) { s.msaa = s.msaa == 8 ? 2 : 8; }, true},
        {"preload", [](PCSettings& s) { s.preload_textures = !s.preload_textures; }, true},
        {"renderer", [](PCSettings& s) { s.renderer = s.renderer == 1 ? 0 : 1; }, true},
        {"korean", [](PCSettings& s) { s.korean = !s.korean; }, true},
        {"ko_image", [](PCSettings& s) { strcat(s.ko_image, "x"); }, true},
    };
    const PCSettings start = g_pc_settings;
    for (const Case& c : cases) {
        // Back to the start before each change, so the answer comes from one setting alone and not
        // from one changed in an earlier row.
        g_pc_settings = start;
        c.change(g_pc_settings);
        EXPECT_EQ(gui::restart_needed(), c.restart) << c.name;
    }
    g_pc_settings = start;
    EXPECT_FALSE(gui::restart_needed());
}

// Everything that Back can close is open at once, so each call shows which one comes first.
// MenuBack() returns true when it found something to close.
TEST_F(Menus, BackClosesInOrderThenThePage) {
    pc_pause_menu_toggle();
    gui::MenuSetPage(1);
    gui::CaptureStart(3, 0);
    gui::OpenQuit();
    gui::OpenTownDelete();
    gui::TownChoose(1);
    // Capture first, then the quit popup, then the town popup in two stages,
    // then the page; then nothing is left and the caller closes the menu.
    EXPECT_TRUE(gui::MenuBack());
    EXPECT_FALSE(gui::MenuCapturing());
    EXPECT_TRUE(gui::PopupOpen(gui::POPUP_QUIT));
    EXPECT_TRUE(gui::MenuBack());
    EXPECT_FALSE(gui::PopupOpen(gui::POPUP_QUIT));
    // With a town chosen, the first Back takes the choice back to -1 and leaves the popup open;
    // the next one closes it. The page does not change in either step.
    EXPECT_TRUE(gui::MenuBack());
    EXPECT_TRUE(gui::PopupOpen(gui::POPUP_TOWN));
    EXPECT_EQ(gui::TownChosen(), -1);
    EXPECT_EQ(gui::MenuPage(), 1);
    EXPECT_TRUE(gui::MenuBack());
    EXPECT_FALSE(gui::PopupOpen(gui::POPUP_TOWN));
    EXPECT_EQ(gui::MenuPage(), 1);
    EXPECT_TRUE(gui::MenuBack());
    EXPECT_EQ(gui::MenuPage(), 0);
    EXPECT_FALSE(gui::MenuBack());
    // The pad-layout page goes back to the settings before anything else.
    gui::MenuSetPage(3);
    gui::OpenQuit();
    EXPECT_TRUE(gui::MenuBack());
    EXPECT_EQ(gui::MenuPage(), 1);
    EXPECT_TRUE(gui::PopupOpen(gui::POPUP_QUIT));
}

TEST_F(Menus, BackRevertsTheDisplayChangeAndClosingKeepsIt) {
    g_pc_settings.window_width = 1280;
    g_pc_settings.window_height = 720;
    g_pc_settings.fullscreen = 0;
    pc_pause_menu_toggle();
    // The arguments are the fullscreen mode, the width and the height, and -1 leaves a value as it
    // is. The change is in the settings at once; the popup then asks whether to keep it.
    gui::ChooseDisplay(2, -1, -1);
    EXPECT_EQ(g_pc_settings.fullscreen, 2);
    EXPECT_TRUE(gui::MenuBack());
    EXPECT_EQ(g_pc_settings.fullscreen, 0);
    EXPECT_FALSE(gui::PopupOpen(gui::POPUP_RES));
    gui::ChooseDisplay(-1, 1920, 1080);
    pc_pause_menu_toggle();  // closing the menu keeps it, and saves it
    EXPECT_FALSE(gui::PopupOpen(gui::POPUP_RES));
    EXPECT_EQ(g_pc_settings.window_width, 1920);
    // Reading the file back shows that closing wrote the new width to disk, not just to the
    // settings in memory.
    EXPECT_NE(pi_test::read_text("settings.ini").find("1920"), std::string::npos);
}

TEST_F(Menus, DisplayChangeRevertsAtItsDeadline) {
    g_pc_settings.window_width = 1280;
    g_pc_settings.window_height = 720;
    g_pc_settings.fullscreen = 0;
    gui::ChooseDisplay(-1, 800, 600);
    // Seconds are rounded up: after 14001 ms there are 999 ms left, shown as 1, so the count does
    // not reach 0 while the popup still waits.
    EXPECT_EQ(gui::DisplaySecondsLeft(), 15);
    g_now += 14001;
    EXPECT_EQ(gui::DisplaySecondsLeft(), 1);
    // A second change takes a fresh deadline and remembers 800 x 600.
    gui::ChooseDisplay(1, -1, -1);
    // Counted from the second change: 14999 ms leaves it open and the 15000th reverts it. What
    // returns is the state just before that change, windowed at 800 x 600, and not the 1280 x 720
    // of the beginning.
    g_now += 14999;
    gui::DisplayStep();
    EXPECT_TRUE(gui::PopupOpen(gui::POPUP_RES));
    EXPECT_EQ(g_pc_settings.fullscreen, 1);
    g_now += 1;
    gui::DisplayStep();
    EXPECT_FALSE(gui::PopupOpen(gui::POPUP_RES));
    EXPECT_EQ(g_pc_settings.fullscreen, 0);
    EXPECT_EQ(g_pc_settings.window_width, 800);
    // Keep with a second left keeps.
    gui::ChooseDisplay(-1, 1920, 1080);
    g_now += 14000;
    // Keeping ends the countdown, so the step 19000 ms after the change, well past the 15000
    // limit, must leave the new size alone.
    gui::res_keep();
    g_now += 5000;
    gui::DisplayStep();
    EXPECT_EQ(g_pc_settings.window_width, 1920);
}

// A keyboard event as SDL would send it. Scancode and keycode are both filled in because code
// under test may look at either; repeat is nonzero for a key held down.
SDL_Event key(Uint32 type, SDL_Scancode sc, SDL_Keycode sym, int repeat = 0, Uint16 mod = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = sc;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = static_cast<Uint8>(repeat);
    return e;
}
// The device id sits in a different struct for motion, wheel and button events, so each kind sets
// its own. SDL_TOUCH_MOUSEID there marks a mouse event that SDL made from a touch.
SDL_Event mouse(Uint32 type, int button, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
    } else if (type == SDL_MOUSEWHEEL) {
        e.wheel.which = which;
    } else {
        e.button.button = static_cast<Uint8>(button);
        e.button.which = which;
    }
    return e;
}
SDL_Event pad(Uint32 type, int button_or_axis, int value = 0) {
    SDL_Event e{};
    e.type = type;
    // Button and axis events both begin with type, timestamp and which, so one assignment before
    // the branch serves both.
    e.cbutton.which = 99;  // no controller SDL has open
    if (type == SDL_CONTROLLERAXISMOTION) {
        e.caxis.axis = static_cast<Uint8>(button_or_axis);
        e.caxis.value = static_cast<Sint16>(value);
    } else {
        e.cbutton.button = static_cast<Uint8>(button_or_axis);
    }
    return e;
}

TEST_F(Menus, EventsConsumedOrPassedInEachMode) {
    // The three numbers are the expected answers with nothing open, with the menu open and with
    // the chat box open; 1 means the event is taken and the game must not see it. Window, device
    // and finger events pass in every mode. Escape, B and Start are left out because they close
    // things, and have their own test.
    struct Case {
        const char* name;
        SDL_Event e;
        s32 neither, menu, chat;
    } cases[] = {
        {"key down", key(SDL_KEYDOWN, SDL_SCANCODE_W, SDLK_w), 0, 1, 1},
        {"key up", key(SDL_KEYUP, SDL_SCANCODE_W, SDLK_w), 0, 1, 1},
        {"text", [] { SDL_Event e{}; e.type = SDL_TEXTINPUT; return e; }(), 0, 1, 1},
        {"editing", [] { SDL_Event e{}; e.type = SDL_TEXTEDITING; return e; }(), 0, 1, 1},
        {"mouse down", mouse(SDL_MOUSEBUTTONDOWN, 1), 0, 1, 1},
        {"mouse up", mouse(SDL_MOUSEBUTTONUP, 1), 0, 1, 1},
        {"motion", mouse(SDL_MOUSEMOTION, 0), 0, 1, 1},
        {"wheel", mouse(SDL_MOUSEWHEEL, 0), 0, 1, 1},
        {"touch mouse down", mouse(SDL_MOUSEBUTTONDOWN, 1, SDL_TOUCH_MOUSEID), 0, 1, 1},
        {"touch motion", mouse(SDL_MOUSEMOTION, 0, SDL_TOUCH_MOUSEID), 0, 1, 1},
        {"axis", pad(SDL_CONTROLLERAXISMOTION, 0, 100), 0, 1, 1},
        {"pad up", pad(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A), 0, 1, 1},
        {"pad A", pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A), 0, 1, 1},
        {"window", [] { SDL_Event e{}; e.type = SDL_WINDOWEVENT; return e; }(), 0, 0, 0},
        {"pad added", [] { SDL_Event e{}; e.type = SDL_CONTROLLERDEVICEADDED; return e; }(), 0, 0, 0},
        {"finger", [] { SDL_Event e{}; e.type = SDL_FINGERDOWN; return e; }(), 0, 0, 0},
    };
    for (Case& c : cases) {
        // The order matters: first with nothing open, then the menu is opened and closed again,
        // then the chat box, so no two modes overlap and the next row starts with both closed.
        EXPECT_EQ(pc_gui_route_event(&c.e), c.neither) << c.name << " (neither)";
        pc_pause_menu_toggle();
        EXPECT_EQ(pc_gui_route_event(&c.e), c.menu) << c.name << " (menu)";
        // Makes sure the event did not close the menu. If it had, the toggle below would open it
        // instead and the chat answer would be taken in the wrong mode.
        ASSERT_EQ(g_pc_paused, 1) << c.name;
        pc_pause_menu_toggle();
        gui::ChatOpen();
        EXPECT_EQ(pc_gui_route_event(&c.e), c.chat) << c.name << " (chat)";
        gui::ChatClose();
    }
}

TEST_F(Menus, EscapeAndPadButtonsRunBackThenClose) {
    pc_pause_menu_toggle();
    gui::MenuSetPage(1);
    SDL_Event esc = key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
    EXPECT_EQ(pc_gui_route_event(&esc), 1);
    EXPECT_EQ(gui::MenuPage(), 0);
    EXPECT_EQ(g_pc_paused, 1);
    // A repeat does nothing.
    SDL_Event rep = key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 1);
    pc_gui_route_event(&rep);
    EXPECT_EQ(g_pc_paused, 1);
    // The Back key of Android goes the same way as Escape; with no page or popup left to leave, it
    // closes the menu and sets the drain.
    SDL_Event back = key(SDL_KEYDOWN, SDL_SCANCODE_AC_BACK, SDLK_AC_BACK);
    EXPECT_EQ(pc_gui_route_event(&back), 1);
    EXPECT_EQ(g_pc_paused, 0);
    EXPECT_EQ(g_pc_pause_input_drain, 1);
    // B on the settings page goes back; Start closes from any page.
    pc_pause_menu_toggle();
    gui::MenuSetPage(1);
    SDL_Event b = pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B);
    pc_gui_route_event(&b);
    EXPECT_EQ(gui::MenuPage(), 0);
    EXPECT_EQ(g_pc_paused, 1);
    gui::MenuSetPage(1);
    // Start does not go step by step: from the settings page it closes the whole menu, where B
    // went to the main page first.
    SDL_Event start = pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START);
    pc_gui_route_event(&start);
    EXPECT_EQ(g_pc_paused, 0);
    // In the chat box Escape closes the box, not the game's menu.
    gui::ChatOpen();
    pc_gui_route_event(&esc);
    EXPECT_FALSE(gui::ChatIsOpen());
    EXPECT_EQ(g_pc_paused, 0);
}

TEST_F(Menus, ChatKeyMatchesItsBinding) {
    // A binding is a scancode, or 0x10000 plus SDL's mouse button number, so 0x10002 is the middle
    // button; -1 is unbound. Shift may be held, but Ctrl, Alt or the GUI key make it a different
    // shortcut. The last row sends scancode 2, which must not be mixed up with mouse button 2.
    struct Case {
        const char* name;
        SDL_Event e;
        s32 binding;
        bool match;
    } cases[] = {
        {"the key", key(SDL_KEYDOWN, SDL_SCANCODE_T, SDLK_t), SDL_SCANCODE_T, true},
        {"with shift", key(SDL_KEYDOWN, SDL_SCANCODE_T, SDLK_t, 0, KMOD_LSHIFT), SDL_SCANCODE_T, true},
        {"with ctrl", key(SDL_KEYDOWN, SDL_SCANCODE_T, SDLK_t, 0, KMOD_LCTRL), SDL_SCANCODE_T, false},
        {"with alt", key(SDL_KEYDOWN, SDL_SCANCODE_T, SDLK_t, 0, KMOD_RALT), SDL_SCANCODE_T, false},
        {"with gui", key(SDL_KEYDOWN, SDL_SCANCODE_T, SDLK_t, 0, KMOD_LGUI), SDL_SCANCODE_T, false},
        {"other key", key(SDL_KEYDOWN, SDL_SCANCODE_Y, SDLK_y), SDL_SCANCODE_T, false},
        {"key up", key(SDL_KEYUP, SDL_SCANCODE_T, SDLK_t), SDL_SCANCODE_T, false},
        {"unbound", key(SDL_KEYDOWN, SDL_SCANCODE_T, SDLK_t), -1, false},
        {"mouse middle", mouse(SDL_MOUSEBUTTONDOWN, 2), 0x10002, true},
        {"mouse left for middle", mouse(SDL_MOUSEBUTTONDOWN, 1), 0x10002, false},
        {"touch mouse", mouse(SDL_MOUSEBUTTONDOWN, 2, SDL_TOUCH_MOUSEID), 0x10002, false},
        {"mouse up", mouse(SDL_MOUSEBUTTONUP, 2), 0x10002, false},
        {"scancode 2 is not mouse 2", key(SDL_KEYDOWN, static_cast<SDL_Scancode>(2), SDLK_UNKNOWN), 0x10002, false},
    };
    for (Case& c : cases) EXPECT_EQ(gui::IsChatKey(&c.e, c.binding), c.match) << c.name;
}

TEST_F(Menus, CaptureByColumn) {
    pc_pause_menu_toggle();
    // Column 0 takes a key or mouse button, column 1 a pad button or trigger. In the last two
    // numbers -2 means the binding stays as it was; it cannot be -1, which is a real value,
    // unbound. A trigger counts above 16384, so 16385 binds and 16384 does not, and the triggers
    // are stored as 0x100 and 0x101. Escape, or a pad button in the key column, ends the capture
    // without binding.
    struct Case {
        const char* name;
        s32 column;
        SDL_Event e;
        bool stops;
        s32 key, pad;  // the binding expected afterwards for action 5 (Z)
    } cases[] = {
        {"key", 0, key(SDL_KEYDOWN, SDL_SCANCODE_G, SDLK_g), true, SDL_SCANCODE_G, -2},
        {"key repeat", 0, key(SDL_KEYDOWN, SDL_SCANCODE_G, SDLK_g, 1), false, -2, -2},
        {"scancode 0", 0, key(SDL_KEYDOWN, SDL_SCANCODE_UNKNOWN, SDLK_UNKNOWN), false, -2, -2},
        {"escape", 0, key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), true, -2, -2},
        {"left mouse", 0, mouse(SDL_MOUSEBUTTONDOWN, 1), true, 0x10001, -2},
        {"middle mouse", 0, mouse(SDL_MOUSEBUTTONDOWN, 2), true, 0x10002, -2},
        {"right mouse", 0, mouse(SDL_MOUSEBUTTONDOWN, 3), false, -2, -2},
        {"touch mouse", 0, mouse(SDL_MOUSEBUTTONDOWN, 1, SDL_TOUCH_MOUSEID), false, -2, -2},
        {"pad button in key column", 0, pad(SDL_CONTROLLERBUTTONDOWN, 3), true, -2, -2},
        {"trigger in key column", 0, pad(SDL_CONTROLLERAXISMOTION, 4, 30000), false, -2, -2},
        {"pad button", 1, pad(SDL_CONTROLLERBUTTONDOWN, 3), true, -2, 3},
        {"left trigger", 1, pad(SDL_CONTROLLERAXISMOTION, 4, 16385), true, -2, 0x100},
        {"right trigger", 1, pad(SDL_CONTROLLERAXISMOTION, 5, 32767), true, -2, 0x101},
        {"trigger at half", 1, pad(SDL_CONTROLLERAXISMOTION, 4, 16384), false, -2, -2},
        {"stick axis", 1, pad(SDL_CONTROLLERAXISMOTION, 0, 32767), false, -2, -2},
        {"key in pad column", 1, key(SDL_KEYDOWN, SDL_SCANCODE_G, SDLK_g), false, -2, -2},
        {"escape in pad column", 1, key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), true, -2, -2},
        {"mouse in pad column", 1, mouse(SDL_MOUSEBUTTONDOWN, 1), false, -2, -2},
    };
    for (Case& c : cases) {
        // An earlier row may have bound something, and a capture can swap bindings, so each row
        // starts from the defaults.
        pc_keybindings_reset();
        const s32 key_before = g_pc_keybindings.keys[5], pad_before = g_pc_keybindings.pad[5][0];
        gui::CaptureStart(5, c.column);
        // The routing hands the capture its events and nothing else.
        EXPECT_EQ(pc_gui_route_event(&c.e), 1) << c.name;
        EXPECT_EQ(gui::MenuCapturing(), !c.stops) << c.name;
        EXPECT_EQ(g_pc_keybindings.keys[5], c.key == -2 ? key_before : c.key) << c.name;
        EXPECT_EQ(g_pc_keybindings.pad[5][0], c.pad == -2 ? pad_before : c.pad) << c.name;
        // Ends a capture that its event left running. Where it has already stopped, the menu is on
        // its main page with nothing to close, and the call does nothing.
        gui::MenuBack();
    }
}

TEST_F(Menus, CaptureSwapsAUsedKeyAndSavesAndExpires) {
    pc_pause_menu_toggle();
    // Both keys are read before the capture, since the swap changes both entries.
    const s32 a_key = g_pc_keybindings.keys[PC_BIND_A], b_key = g_pc_keybindings.keys[PC_BIND_B];
    gui::CaptureStart(PC_BIND_B, 0);
    SDL_Event e = key(SDL_KEYDOWN, static_cast<SDL_Scancode>(a_key), SDLK_UNKNOWN);
    pc_gui_route_event(&e);
    // The key taken from A is given to B and B's old key goes to A, so neither action is left
    // without a key and no key serves both.
    EXPECT_EQ(g_pc_keybindings.keys[PC_BIND_B], a_key);
    EXPECT_EQ(g_pc_keybindings.keys[PC_BIND_A], b_key);
    // Nothing in this test saves the bindings, so a file with text in it shows that the capture
    // did.
    EXPECT_NE(pi_test::read_text("keybindings.ini").find("A"), std::string::npos);
    gui::CaptureStart(PC_BIND_X, 1);
    // A capture waits 6000 ms: at 5999 it still listens, one millisecond later it is over. Time
    // alone does not end it; CaptureExpire() has to be called.
    g_now += 5999;
    gui::CaptureExpire();
    EXPECT_TRUE(gui::MenuCapturing());
    g_now += 1;
    gui::CaptureExpire();
    EXPECT_FALSE(gui::MenuCapturing());
}

TEST_F(Menus, QuitLogsAndEndsTheLoop) {
    testing::internal::CaptureStdout();
    g_pc_verbose = 1;
    pc_pause_menu_toggle();
    gui::OpenQuit();
    gui::QuitConfirm();
    // Put back before the checks, along with the end of the capture, so neither carries over into
    // other tests.
    g_pc_verbose = 0;
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(g_pc_running, 0);
    EXPECT_NE(out.find("[PAUSE] Quit confirmed"), std::string::npos);
}

TEST_F(Menus, ClosingTheWindowAsksOnceWhenProgressWouldBeLost) {
    ImGui::CreateContext();
    // The argument tells whether progress would be lost. The answer 0 lets the program end, and 1
    // means the menu was opened with the quit popup and the program goes on.
    EXPECT_EQ(pc_gui_quit_request(0), 0) << "nothing to lose: ends at once";
    EXPECT_EQ(g_pc_paused, 0);
    EXPECT_EQ(pc_gui_quit_request(1), 1);
    EXPECT_EQ(g_pc_paused, 1);
    EXPECT_TRUE(gui::PopupOpen(gui::POPUP_QUIT));
    // The popup from the call before is still open, which is what turns this second request into a
    // yes.
    EXPECT_EQ(pc_gui_quit_request(1), 0) << "the second close ends";
    ImGui::DestroyContext();
}

TEST_F(Menus, EverySettingsPlaceTheFilesNameIsATabOrSaysItIsNotBuilt) {
    // Both files are written anew, so the text read below is what the present code puts in them.
    pc_settings_save();
    pc_keybindings_save();
    // The tabs, and the one button the file names without its tab (the
    // Gameplay tab's pad layout editor).
    const char* tabs[] = {"Video", "Audio", "Gameplay", "Controls", "Disc", "HD textures", "Interface", "About",
                          "Edit pad layout"};
    int seen = 0;
    for (const char* file : {"settings.ini", "keybindings.ini"}) {
        const std::string text = pi_test::read_text(file);
        for (size_t at = text.find("Settings > "); at != std::string::npos; at = text.find("Settings > ", at + 1)) {
            // 11 is the length of the text searched for, so this is the rest of the line after it.
            // If the last line has no line break, the length comes out huge and substr cuts it at
            // the end of the text.
            const std::string rest = text.substr(at + 11, text.find('\n', at) - at - 11);
            bool ok = rest.find("(not built yet)") != std::string::npos;
            // The line need only begin with a tab's name; more words, such as the name of a row on
            // that tab, may follow.
            for (const char* tab : tabs) ok = ok || rest.rfind(tab, 0) == 0;
            EXPECT_TRUE(ok) << file << ": Settings > " << rest;
            seen++;
        }
    }
    // Guards against a pass with nothing checked, should the wording in the files change and the
    // search find no places.
    EXPECT_GE(seen, 3);
    // No key is marked as read by nothing.
    const std::string text = pi_test::read_text("settings.ini");
    EXPECT_EQ(text.find("not built"), std::string::npos);
}

TEST_F(Menus, TownDeletionFailureNotifiesAndCloses) {
    pc_pause_menu_toggle();
    gui::OpenTownDelete();
    // Opening the popup chooses no town, so a deletion needs a choice first; -1 stands for none.
    EXPECT_EQ(gui::TownChosen(), -1);
    gui::TownChoose(0);
    EXPECT_EQ(gui::TownChosen(), 0);
    gui::TownDelete();  // no card file here
    EXPECT_FALSE(gui::PopupOpen(gui::POPUP_TOWN));
    ASSERT_EQ(gui::NoteCount(), 1);
    EXPECT_STREQ(gui::NoteText(0), "Could not delete the town file");
    // A failed deletion must not ask for a restart: the popup closes, the note tells the player,
    // and the program goes on as it was.
    EXPECT_EQ(g_pc_restart, 0);
}

// ImGui without a window: the pages drawn at 1280 x 720 with input given
// through ImGui's io.
class MenuPages : public Menus {
protected:
    void SetUp() override {
        // Goes first because it copies the settings; the language set further down is then undone
        // with the rest.
        Menus::SetUp();
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        // Without a file name ImGui neither reads nor writes its window positions, so one test's
        // layout cannot reach the next.
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(1280, 720);
        // There is no real clock behind these frames, and ImGui expects a time step above zero.
        io.DeltaTime = 1.0f / 60.0f;
        io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard | ImGuiConfigFlags_NavEnableGamepad;
        io.BackendFlags |= ImGuiBackendFlags_HasGamepad;
        // Maps each ImGui key to its own number, so a test can press a key through KeysDown
        // without a backend's key codes.
        for (int k = 0; k < ImGuiKey_COUNT; k++) io.KeyMap[k] = k;
        io.Fonts->AddFontDefault();
        unsigned char* px;
        int w, h;
        // NewFrame() needs a built font atlas. No renderer does that here, so asking for the
        // pixels does.
        io.Fonts->GetTexDataAsRGBA32(&px, &w, &h);
        gui::build_base_style(&ImGui::GetStyle());
        // English, so that the texts the tests search for do not depend on the machine's locale.
        g_pc_settings.ui_language = 2;
    }
    void TearDown() override {
        // The context goes first. Closing the menu in Menus::TearDown() does without one, as it
        // does for the tests that use Menus directly.
        ImGui::DestroyContext();
        Menus::TearDown();
    }
    // The text a settings tab shows, as ImGui's log takes it from one frame.
    // The log ends with the first window that ends and hands its text to the
    // clipboard, taken here.
    std::string tab_text(s32 tab) {
        gui::MenuSetPage(1);
        gui::SettingsRequestTab(tab);
        // A requested tab is given two frames to be selected and laid out before the frame that is
        // logged.
        frame();
        frame();
        // Static because the clipboard callback is a plain function pointer: its lambda can
        // capture nothing, but it can reach a static. It is cleared on each call, and the caller
        // gets a copy, so two tabs' texts can be held side by side.
        static std::string s_logged;
        s_logged.clear();
        ImGuiIO& io = ImGui::GetIO();
        io.SetClipboardTextFn = [](void*, const char* text) { s_logged += text; };
        gui::nav_inputs();
        ImGui::NewFrame();
        ImGui::LogToClipboard();
        gui::MenuDraw();
        // Covers a log still running after the draw, so that it is closed, and its text delivered,
        // within the same frame.
        if (GImGui->LogEnabled) ImGui::LogFinish();
        ImGui::Render();
        io.SetClipboardTextFn = nullptr;
        return s_logged;
    }
    // One frame of the open menu; nav is pressed for this frame only.
    void frame(int nav = -1) {
        ImGuiIO& io = ImGui::GetIO();
        if (nav >= 0) io.NavInputs[nav] = 1.0f;
        gui::nav_inputs();
        ImGui::NewFrame();
        // An earlier frame may have closed the menu. The frame is still begun and ended, which
        // keeps ImGui's calls in pairs.
        if (g_pc_paused) gui::MenuDraw();
        ImGui::Render();
    }
};

TEST_F(MenuPages, ResumeHasTheFocusAndClosesTheMenu) {
    pc_pause_menu_toggle();
    // Two frames without input let the window appear and the first item take the focus. The press
    // comes next, and one more frame sees it released.
    frame();
    frame();
    frame(ImGuiNavInput_Activate);
    frame();
    EXPECT_EQ(g_pc_paused, 0);
}

TEST_F(MenuPages, DownThenActivateOpensTheSettingsOnTheLastTab) {
    pc_pause_menu_toggle();
    gui::MenuSetPage(1);
    gui::SettingsRequestTab(6);
    frame();
    frame();
    EXPECT_EQ(gui::SettingsTab(), 6);
    pc_pause_menu_toggle();
    // Closed and opened again: the menu is back on its main page, so the settings have to be
    // reached by hand, while the tab chosen before must have been kept.
    pc_pause_menu_toggle();
    frame();
    frame();
    // Resume, Multiplayer, Settings.
    frame(ImGuiNavInput_DpadDown);
    // The empty frame lets go of the direction. Without it ImGui would see one long press and not
    // two separate ones.
    frame();
    frame(ImGuiNavInput_DpadDown);
    frame();
    frame(ImGuiNavInput_Activate);
    frame();
    frame();
    EXPECT_EQ(gui::MenuPage(), 1);
    EXPECT_EQ(gui::SettingsTab(), 6);
}

TEST_F(MenuPages, ArrowAndEnterChooseFromTheKeyboard) {
    pc_pause_menu_toggle();
    frame();
    frame();
    ImGuiIO& io = ImGui::GetIO();
    for (int key : {ImGuiKey_DownArrow, ImGuiKey_DownArrow, ImGuiKey_Enter}) {
        // Goes through the key map as a backend would, and the key is let go for a frame so that
        // the second Down counts as a new press.
        io.KeysDown[io.KeyMap[key]] = true;
        frame();
        io.KeysDown[io.KeyMap[key]] = false;
        frame();
    }
    frame();
    EXPECT_EQ(gui::MenuPage(), 1);
}

// The Video tab names the renderer that draws now beside the one saved for
// the next start: a --renderer option is not hidden behind the saved choice.
TEST_F(MenuPages, TheVideoTabShowsTheRendererInUseBesideTheSavedOne) {
    // The fixture puts back the settings but not these two globals, so the test does. All its
    // checks are EXPECT, so the last lines are reached after a failure too.
    const s32 api = g_pc_gfx_api, override_api = g_pc_renderer_override;
    pc_pause_menu_toggle();
    // Saved is 0, OpenGL, while 1, Vulkan, is in use by way of the option; the tab has to show
    // both and say why they differ.
    g_pc_settings.renderer = 0;
    g_pc_gfx_api = 1;
    g_pc_renderer_override = 1;
    std::string text = tab_text(0);
    EXPECT_NE(text.find("In use: Vulkan ("), std::string::npos) << text;
    EXPECT_EQ(text.find("In use: OpenGL"), std::string::npos) << text;
    // The line about the next start is expected only in a build with both renderers.
    if (pc_gfx_api_built(0) && pc_gfx_api_built(1)) {
        EXPECT_NE(text.find("At the next start"), std::string::npos) << text;
        EXPECT_NE(text.find("OpenGL"), std::string::npos) << text;
        EXPECT_NE(text.find("Chosen for this run by --renderer."), std::string::npos) << text;
    }
    // Saved and used alike: no note about the option.
    g_pc_gfx_api = 0;
    // -1 means that no option was given.
    g_pc_renderer_override = -1;
    text = tab_text(0);
    EXPECT_NE(text.find("In use: OpenGL ("), std::string::npos) << text;
    EXPECT_EQ(text.find("--renderer"), std::string::npos) << text;
    g_pc_gfx_api = api;
    g_pc_renderer_override = override_api;
}

// The updater's and the Korean patch's rows are live: a switch and a check
// button, an install button with where to put the zip.
TEST_F(MenuPages, UpdateAndPatchRowsAreLive) {
    pc_pause_menu_toggle();
    const std::string gameplay = tab_text(2);
    const size_t update = gameplay.find("Check for updates at start");
    // An ASSERT, because the position is used for arithmetic on the next line and would be
    // meaningless if the text were missing.
    ASSERT_NE(update, std::string::npos) << gameplay;
    // 26 is the length of the label and 13 that of the words looked for. Blanks and line breaks
    // after the label are skipped, so this checks the very next text of the row and not the whole
    // tab.
    EXPECT_NE(gameplay.compare(gameplay.find_first_not_of(" \n", update + 26), 13, "Not built yet"), 0) << gameplay;
    EXPECT_NE(gameplay.find("Check now (v1.8.4)"), std::string::npos) << gameplay;
    const std::string disc = tab_text(4);
    EXPECT_EQ(disc.find("Not built yet"), std::string::npos) << disc;
    EXPECT_NE(disc.find("Install..."), std::string::npos) << disc;
    EXPECT_NE(disc.find("Put the patch zip in the patch folder next to the game first."), std::string::npos) << disc;
}

// A failed update links to the releases page, where the player can fetch
// the release by hand.
TEST_F(MenuPages, AFailedUpdateLinksToTheReleasesPage) {
    pi_test::ScratchDir scratch;
    const std::string folder = scratch.path() + "/";
    pc_update_use_folder(folder.c_str());
    // A name that cannot be looked up makes the check fail, which is the state this test needs.
    snprintf(g_pc_settings.update_repo, sizeof g_pc_settings.update_repo, "not a repository");
    pc_update_check_now();
    // State 1 is a check still running. The wait is up to 400 x 10 ms = 4 seconds, so a check that
    // hangs fails the test and does not block it.
    for (int i = 0; i < 400 && pc_update_state() == 1; i++) SDL_Delay(10);
    // 6 is the state after a failure. The popup's text depends on it, so there is no point in
    // going on without it.
    ASSERT_EQ(pc_update_state(), 6);
    snprintf(g_pc_settings.update_repo, sizeof g_pc_settings.update_repo, "github.com/pellavine-ivra");
    pc_pause_menu_open_update();
    frame();
    frame();
    // The log ends with the first window that ends: this frame draws no page
    // (a page that does not exist goes back to the settings) so the popup's
    // is the one taken.
    gui::MenuSetPage(99);
    // The same way of logging as in tab_text(), written out here because that helper opens a
    // settings tab, whose text would be taken in place of the popup's.
    static std::string s_logged;
    s_logged.clear();
    ImGuiIO& io = ImGui::GetIO();
    io.SetClipboardTextFn = [](void*, const char* text) { s_logged += text; };
    gui::nav_inputs();
    ImGui::NewFrame();
    ImGui::LogToClipboard();
    gui::MenuDraw();
    if (GImGui->LogEnabled) ImGui::LogFinish();
    ImGui::Render();
    io.SetClipboardTextFn = nullptr;
    EXPECT_TRUE(gui::PopupOpen(gui::POPUP_UPDATE));
    EXPECT_NE(s_logged.find("Could not look for updates"), std::string::npos) << s_logged;
    EXPECT_NE(s_logged.find("https://github.com/pellavine-ivra/ostrel-port/releases"), std::string::npos) << s_logged;
    // Takes the updater off the scratch folder, whose object ends with this test.
    pc_update_use_folder("");
}

// A walk through the drawing code in Korean, then English. Apart from the chosen tab it compares
// nothing: it is there to make each page and popup run, with ImGui's own checks for windows and
// stacks left unbalanced.
TEST_F(MenuPages, EveryTabAndPopupDrawsInBothLanguages) {
    pc_pause_menu_toggle();
    for (s32 lang = 1; lang <= 2; lang++) {
        g_pc_settings.ui_language = lang;
        gui::MenuSetPage(0);
        frame();
        gui::MenuSetPage(1);
        for (s32 tab = 0; tab < 8; tab++) {
            gui::SettingsRequestTab(tab);
            frame();
            frame();
            EXPECT_EQ(gui::SettingsTab(), tab);
        }
        // Draws the controls tab while it waits for a pad button, a state in which the row being
        // bound has its own look. Back then ends the capture and stays on the settings page.
        gui::CaptureStart(2, 1);
        gui::SettingsRequestTab(3);
        frame();
        gui::MenuBack();
        gui::OpenQuit();
        frame();
        gui::MenuBack();
        gui::OpenTownDelete();
        frame();
        gui::TownChoose(1);
        frame();
        // Two calls, as the first one only takes back the chosen town and the second closes the
        // popup.
        gui::MenuBack();
        gui::MenuBack();
        gui::ChooseDisplay(-1, 1280, 720);
        frame();
        // Keeps the change where the other popups are left with Back, which here would revert it.
        gui::res_keep();
        // Back then leaves the question unanswered, so nothing is removed, and the last frame
        // draws the page with no popup over it.
        gui::TexturePackAskRemove("pack.zip");
        frame();
        gui::MenuBack();
        frame();
    }
}

}  // namespace
