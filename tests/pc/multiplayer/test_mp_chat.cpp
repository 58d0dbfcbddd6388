// The multiplayer overlay over ImGui without a window, with the glue hosting
// a room: the chat box's opening and closing by keys, clicks and the
// game's typing; recent lines and the unread dot as chat lines come; the
// chat button's place; what the box and the name tags show.
#include "mp_fixture.h"
#include "pc_gui.h"
#include "pc_keybindings.h"
#include "pc_mp_chat.h"
#include "pc_mp_game.h"
#include "pc_multiplayer.h"
#include "pc_platform.h"
#include "pc_port_menus.h"
#include "pc_settings.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <functional>
#include <string>

namespace {

using namespace mp_test;

// Drives the chat overlay through routed SDL events, ImGui input or direct calls, then reads the
// outcome from the chat's own variables, ImGui's text log or the colours of the drawn vertices.
// Time stands still unless a test adds to g_now, so each deadline can be hit to the millisecond.
// SetUp builds an ImGui context with a font, hosts a room through the glue and resets the chat;
// frame() then draws one frame as needed. Name tags come from g_tags, which a test fills by hand.
u32 g_now = 5000;
u32 fake_clock(void) { return g_now; }

void* w_play(void* game) { return game; }
bool w_true() { return true; }
bool w_false() { return false; }
// Copies six bytes padded with spaces, without the literal's ending zero.
void w_player_name(u8 out[6]) { memcpy(out, "Gil   ", 6); }
bool w_town(u8 name[6], u16* land) {
    memcpy(name, "Ivra  ", 6);
    *land = 0x3001;
    return true;
}
s32 w_scene() { return 7; }
// A town file of no size: each output may be null, and the image length returned is 0 too.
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

std::vector<PcMpTag> g_tags;
// Reads g_tags anew at each call, so a change shows in the next frame. Tags beyond the capacity
// are left out and not counted.
s32 fake_tags(PcMpTag* out, s32 capacity) {
    s32 n = 0;
    for (const PcMpTag& t : g_tags)
        if (n < capacity) out[n++] = t;
    return n;
}

SDL_Event key(u32 type, SDL_Scancode sc, SDL_Keycode sym, u8 repeat = 0, u16 mod = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = sc;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}
// SDL carries whole pixels, so the fractions of a computed position are cut off.
SDL_Event click(float x, float y) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<s32>(x);
    e.button.y = static_cast<s32>(y);
    return e;
}
SDL_Event pad_b() {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = SDL_CONTROLLER_BUTTON_B;
    return e;
}

class MpChat : public MpTest {
protected:
    // A full copy of the settings, so TearDown can undo whatever a test changed in them.
    PCSettings saved_;
    void SetUp() override {
        MpTest::SetUp();
        saved_ = g_pc_settings;
        g_pc_settings.touch_controls = 0;
        // The expected texts, such as "Enter: send   Esc: close", are the English ones and depend
        // on this.
        g_pc_settings.ui_language = 2;
        g_pc_settings.mp_port = 0;
        // With no name in the settings the sender is the one from w_player_name, hence "Gil:
        // hello" below.
        g_pc_settings.mp_name[0] = 0;
        pc_keybindings_reset();
        g_pc_mp_world = PcMpWorld{w_play,  w_true,  w_player_name, w_town,     w_scene,    w_true, w_false,
                                  w_false, w_false, w_land_file,   w_snapshot, w_image_ok, w_slot,
                                  [](void*) { return false; }};
        // The context has to exist before the lines below touch its IO, fonts and style.
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        // Keeps ImGui from reading or writing a layout file, which could carry window places from
        // one run to the next.
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(1280, 720);
        io.DeltaTime = 1.0f / 60.0f;
        // Maps each ImGui key to its own number, so a test can press one with
        // io.KeysDown[ImGuiKey_Enter].
        for (int k = 0; k < ImGuiKey_COUNT; k++) io.KeyMap[k] = k;
        io.Fonts->AddFontDefault();
        unsigned char* px;
        int w, h;
        // Called for its side effect: it builds the font atlas, without which NewFrame asserts.
        // The pixels are not used.
        io.Fonts->GetTexDataAsRGBA32(&px, &w, &h);
        gui::build_base_style(&ImGui::GetStyle());
        g_pc_window_w = 1280;
        g_pc_window_h = 720;
        gui::g_scale = 1.0f;
        gui::g_touch = false;
        gui::set_clock(fake_clock);
        g_now = 5000;
        g_pc_paused = 0;
        PCMpHostOptions o{};
        snprintf(o.room_name, sizeof o.room_name, "Ivra");
        o.max_players = 4;
        ASSERT_EQ(pc_mp_game_host(&o), 1);
        gui::ChatReset();
        g_tags.clear();
        // Set after ChatReset(), so the fake source is in place whatever the reset clears.
        gui::set_tag_source(fake_tags);
    }
    void TearDown() override {
        // The chat is closed and reset while its ImGui context is still alive.
        gui::ChatClose();
        gui::ChatReset();
        // Closes an editor that a test cut short may have left open; an open one would keep the
        // chat key from working in the next test.
        pc_typing_editor_close();
        g_pc_typing_mode = 0;
        g_pc_paused = 0;
        gui::set_clock(nullptr);
        ImGui::DestroyContext();
        // Leaves the room before the base TearDown takes the network and its clock away.
        pc_mp_game_leave();
        pc_mp_game_reset_for_test();
        g_pc_settings = saved_;
        MpTest::TearDown();
    }
    // One frame of the overlay as the menu layer draws it.
    void frame() {
        ImGui::NewFrame();
        // The overlay is skipped when it is not wanted, but NewFrame and Render still run as a
        // pair, so the background drawing is emptied and a count after it finds nothing old.
        if (gui::MultiplayerOverlayWanted()) gui::MultiplayerOverlay();
        ImGui::Render();
    }
    // The text the overlay's windows show in one frame, as ImGui's log
    // takes it.
    std::string shown_text() {
        // Static because the clipboard callback is a plain function pointer: its lambda can
        // capture nothing and reaches only variables of static storage.
        static std::string s_logged;
        s_logged.clear();
        ImGuiIO& io = ImGui::GetIO();
        io.SetClipboardTextFn = [](void*, const char* text) { s_logged += text; };
        ImGui::NewFrame();
        ImGui::LogToClipboard();
        gui::MultiplayerOverlay();
        // ImGui ends a log by itself when a top-level window ends, so this runs only if the log is
        // still open. Finishing it is what calls the clipboard function.
        if (GImGui->LogEnabled) ImGui::LogFinish();
        ImGui::Render();
        io.SetClipboardTextFn = nullptr;
        return s_logged;
    }
    // How many vertices the overlay's drawing behind the windows has in a
    // colour (text glyphs are quads in their colour).
    static s32 vertices_in(ImU32 colour) {
        s32 n = 0;
        const ImDrawList* dl = ImGui::GetBackgroundDrawList();
        // The whole colour has to match, alpha included, so text that is fading no longer counts.
        // The comparison adds 1 or 0.
        for (const ImDrawVert& v : dl->VtxBuffer) n += v.col == colour;
        return n;
    }
};

TEST_F(MpChat, OpenAndCloseRules) {
    // T without a modifier; the rows below vary the repeat flag and the modifiers or change the
    // state around it.
    const SDL_Event chat_key = key(SDL_KEYDOWN, SDL_SCANCODE_T, SDLK_t);
    struct Case {
        const char* what;
        bool open_before;
        bool frame_first;  // the box was drawn once before the action
        std::function<void()> act;
        bool open_after;
    } cases[] = {
        {"the chat key opens", false, false, [&] { pc_gui_route_event(&chat_key); }, true},
        {"a held key's repeat does not", false, false,
         [&] { SDL_Event e = key(SDL_KEYDOWN, SDL_SCANCODE_T, SDLK_t, 1); pc_gui_route_event(&e); }, false},
        {"with Ctrl it is not the chat key", false, false,
         [&] { SDL_Event e = key(SDL_KEYDOWN, SDL_SCANCODE_T, SDLK_t, 0, KMOD_LCTRL); pc_gui_route_event(&e); }, false},
        {"not while the menu is open", false, false,
         [&] { g_pc_paused = 1; pc_gui_route_event(&chat_key); g_pc_paused = 0; }, false},
        {"not while the game's editor takes input", false, false,
         [&] { pc_typing_editor_open(1); pc_gui_route_event(&chat_key); pc_typing_editor_close(); }, false},
        {"not outside a room", false, false,
         [&] { pc_mp_game_leave(); pc_gui_route_event(&chat_key); }, false},
        {"Escape closes", true, true,
         [&] { SDL_Event e = key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE); pc_gui_route_event(&e); }, false},
        {"the back key closes", true, true,
         [&] { SDL_Event e = key(SDL_KEYDOWN, SDL_SCANCODE_AC_BACK, SDLK_AC_BACK); pc_gui_route_event(&e); }, false},
        {"the pad's B closes", true, true, [&] { SDL_Event e = pad_b(); pc_gui_route_event(&e); }, false},
        {"a click outside the box closes", true, true,
         [&] { SDL_Event e = click(5, 700); pc_gui_route_event(&e); }, false},
        {"a click inside the box does not", true, true,
         [&] {
             // The middle of the rectangle that the last drawn frame stored, so the click is
             // inside wherever the box was placed.
             SDL_Event e = click((gui::s_qc_min.x + gui::s_qc_max.x) / 2, (gui::s_qc_min.y + gui::s_qc_max.y) / 2);
             pc_gui_route_event(&e);
         },
         true},
        {"a click before the box was ever drawn does not", true, false,
         [&] { SDL_Event e = click(5, 700); pc_gui_route_event(&e); }, true},
        {"other keys go to the box", true, true,
         [&] { SDL_Event e = key(SDL_KEYDOWN, SDL_SCANCODE_W, SDLK_w); pc_gui_route_event(&e); }, true},
    };
    for (Case& c : cases) {
        // The row that leaves the room ends the hosting, so the row after it needs a new room
        // before its own check can mean anything.
        if (pc_mp_game_mp() == nullptr || pc_mp_mode(pc_mp_game_mp()) != PC_MP_HOSTING) {
            PCMpHostOptions o{};
            o.max_players = 4;
            ASSERT_EQ(pc_mp_game_host(&o), 1) << c.what;
        }
        // Each row starts with the box closed, though the row before may have left it open, and
        // with no rectangle kept from an earlier drawing.
        gui::ChatReset();
        gui::set_tag_source(fake_tags);
        if (c.open_before) gui::ChatOpen();
        // Drawing stores the box's rectangle. A click can be judged outside only against that,
        // which is why the same click at (5, 700) closes a drawn box and leaves an undrawn one
        // open.
        if (c.frame_first) {
            frame();
            EXPECT_GT(gui::s_qc_max.x, gui::s_qc_min.x) << c.what;
        }
        c.act();
        EXPECT_EQ(gui::ChatIsOpen(), c.open_after) << c.what;
    }
}

TEST_F(MpChat, EnterSendsTheLineAndClosesTheBox) {
    gui::ChatOpen();
    frame();
    // A focus request in ImGui takes hold on a later frame, so the field is ready for characters
    // only after a second one.
    frame();
    ImGuiIO& io = ImGui::GetIO();
    io.AddInputCharactersUTF8("hello");
    frame();
    EXPECT_STREQ(gui::s_qc_line, "hello") << "the field has the keyboard focus";
    io.KeysDown[ImGuiKey_Enter] = true;
    frame();
    // Released by hand, as no key-up event does it here. Otherwise the Enter further down would be
    // a held key and not a new press.
    io.KeysDown[ImGuiKey_Enter] = false;
    EXPECT_FALSE(gui::ChatIsOpen());
    char lines[8][192];
    const s32 n = pc_mp_game_chat_lines(lines, 8);
    ASSERT_GT(n, 0);
    // The lines come oldest first, so the one just sent is the last of the n returned.
    EXPECT_EQ(std::string(lines[n - 1]), "Gil: hello");
    EXPECT_EQ(gui::s_qc_line[0], 0);
    // The own line shows among the recent ones, without the unread dot.
    frame();
    EXPECT_EQ(gui::s_qc_recent, 1);
    EXPECT_EQ(gui::s_qc_unread_until, 0u);
    // The own-line count is used up once the frame has taken in the new serial.
    EXPECT_EQ(gui::s_qc_own, 0);
    // Enter on an empty line only closes.
    const u32 serial = pc_mp_game_chat_serial();
    gui::ChatOpen();
    frame();
    frame();
    io.KeysDown[ImGuiKey_Enter] = true;
    frame();
    io.KeysDown[ImGuiKey_Enter] = false;
    EXPECT_FALSE(gui::ChatIsOpen());
    // An unchanged serial shows that no line was added. The own-line count has to stay 0 as well,
    // or the next line from somebody else would pass as the player's own and show no dot.
    EXPECT_EQ(pc_mp_game_chat_serial(), serial);
    EXPECT_EQ(gui::s_qc_own, 0);
}

TEST_F(MpChat, RecentLinesAndTheUnreadDot) {
    struct Step {
        const char* what;
        u32 at;
        u32 serial;
        s32 own_before;
        // How many lines are on show after the step; the two fields below are the times at which
        // the lines and the dot go away.
        s32 recent;
        u32 recent_until;
        u32 unread_until;
    } steps[] = {
        {"a line from another", 1000, 1, 0, 1, 9000, 9000},
        {"a second 5 s later adds to the first", 6000, 2, 0, 2, 14000, 14000},
        {"nothing new", 9000, 2, 0, 2, 14000, 14000},
        {"the own line after both ran out", 20000, 3, 1, 1, 28000, 14000},
        {"two more, one own, while showing", 21000, 5, 1, 3, 29000, 29000},
    };
    // Starts from nothing seen, so serial 1 in the first step is one new line.
    gui::s_qc_seen = 0;
    // The steps build on one another. At 6000 the first line still shows, so 1 + 1 = 2 and the end
    // moves to 14000. At 20000 that has passed, so the count starts again at 1, and as the line is
    // the player's own the dot stays at 14000. At 21000 the serial goes from 3 to 5: two more make
    // 3, and the one that is not the player's own moves the dot to 29000.
    for (const Step& s : steps) {
        // Stands for lines the player has sent; qc_take_serial() takes them off the new ones and
        // must leave 0 behind.
        gui::s_qc_own = s.own_before;
        gui::qc_take_serial(s.serial, s.at);
        EXPECT_EQ(gui::s_qc_recent, s.recent) << s.what;
        EXPECT_EQ(gui::s_qc_recent_until, s.recent_until) << s.what;
        EXPECT_EQ(gui::s_qc_unread_until, s.unread_until) << s.what;
        EXPECT_EQ(gui::s_qc_seen, s.serial) << s.what;
        EXPECT_EQ(gui::s_qc_own, 0) << s.what;
    }
}

TEST_F(MpChat, RecentLinesShowForEightSecondsThenGo) {
    // The text colour at full alpha, which tells fully shown lines from fading ones.
    const ImU32 text = IM_COL32(255, 248, 231, 255);
    frame();
    pc_mp_chat_add("Ann", "first");
    frame();
    EXPECT_EQ(gui::s_qc_recent, 1);
    EXPECT_GT(vertices_in(text), 0);
    // The second line comes at 10000 and moves the end for both to 18000; alone, the first would
    // have gone at 13000.
    g_now += 5000;
    pc_mp_chat_add("Ann", "second");
    frame();
    EXPECT_EQ(gui::s_qc_recent, 2);
    // Both still show until 8 s after the second.
    g_now += 7900;
    frame();
    EXPECT_EQ(gui::s_qc_recent, 2);
    // Fading in the last 600 ms: no longer at full alpha.
    EXPECT_EQ(vertices_in(text), 0);
    // 17900 becomes 18000, the end itself. The limit is exclusive: at that very millisecond the
    // lines are gone.
    g_now += 100;
    frame();
    EXPECT_EQ(gui::s_qc_recent, 0);
}

TEST_F(MpChat, TheChatButtonsPlaceAndHits) {
    ImGui::NewFrame();
    struct Case {
        s32 touch;
        float x, y;
        bool hit;
    } cases[] = {
        // 1280 x 720: d = 720. Pad touch: centre (640 + 194.4, 54), r 36.
        {1, 834.4f, 54.0f, true},
        {1, 834.4f + 36.0f * 1.29f, 54.0f, true},  // outside the circle, inside 1.3 r
        {1, 834.4f + 36.0f * 1.31f, 54.0f, false},
        {0, 834.4f, 54.0f, false},  // no touch controls: neither drawn nor hit
        // Full touch: centre (57.6, 147.6), r 32.4.
        {2, 57.6f, 147.6f, true},
        {2, 57.6f, 147.6f + 32.4f * 1.29f, true},
        {2, 57.6f, 147.6f + 32.4f * 1.31f, false},
        {2, 834.4f, 54.0f, false},
    };
    // A hit reaches 1.3 times the drawn radius. For r 36 the limit is 46.8, so 46.44 hits and
    // 47.16 misses; for r 32.4 it is 42.12, with 41.8 and 42.44 on either side.
    for (const Case& c : cases) {
        g_pc_settings.touch_controls = c.touch;
        EXPECT_EQ(gui::ChatButtonHit(c.x, c.y), c.hit) << c.touch << " " << c.x << "," << c.y;
    }
    // Closes the frame opened at the top, since frame() below begins one of its own.
    ImGui::Render();
    // Drawn with the unread dot only while a line from another is unread.
    const ImU32 dot = IM_COL32(224, 75, 58, 255);
    g_pc_settings.touch_controls = 1;
    frame();
    EXPECT_EQ(vertices_in(dot), 0);
    // This green belongs to the button itself, so the absence of the dot above is not just an
    // absent button.
    EXPECT_GT(vertices_in(IM_COL32(62, 154, 79, 240)), 0);
    pc_mp_chat_add("Ann", "hi");
    frame();
    EXPECT_GT(vertices_in(dot), 0);
    // Exactly the eight seconds of the line, so the dot ends on the same exclusive limit as the
    // recent lines.
    g_now += 8000;
    frame();
    EXPECT_EQ(vertices_in(dot), 0);
    g_pc_settings.touch_controls = 0;
    frame();
    EXPECT_EQ(vertices_in(IM_COL32(62, 154, 79, 240)), 0);
}

TEST_F(MpChat, TheBoxAndTheTagsShowTextOnly) {
    // The percent signs have to come out as written: used as a format, %s and %n would read or
    // write through arguments that are not there.
    pc_mp_chat_add("Ann", "hello %s %n");
    gui::ChatOpen();
    const std::string box = shown_text();
    EXPECT_NE(box.find("Chat"), std::string::npos) << box;
    EXPECT_NE(box.find("Enter: send   Esc: close"), std::string::npos) << box;
    EXPECT_NE(box.find("Ann: hello %s %n"), std::string::npos) << box;
    gui::ChatClose();
    PcMpTag t{};
    // An escape character inside the name; the tag still has to be drawn.
    snprintf(t.name, sizeof t.name, "Bo\x1b[31m");
    // Goes through "%s" so that the %n is copied as text and not taken as an instruction by
    // snprintf itself.
    snprintf(t.text, sizeof t.text, "%s", "hi %n there");
    t.x = 640;
    t.y = 300;
    g_tags = {t};
    // Past the eight seconds of Ann's line, so what is drawn behind the windows now comes from the
    // tag.
    g_now += 9000;
    frame();
    EXPECT_GT(vertices_in(IM_COL32(46, 107, 58, 255)), 0) << "the name";
    EXPECT_GT(vertices_in(IM_COL32(74, 59, 42, 255)), 0) << "what was said";
    EXPECT_GT(vertices_in(IM_COL32(255, 248, 231, 216)), 0) << "the name box";
    // Nothing said lately: no bubble.
    g_tags[0].text[0] = 0;
    frame();
    // The name stays without a bubble: the two parts of a tag are drawn independently, and an
    // empty text drops only the second.
    EXPECT_GT(vertices_in(IM_COL32(46, 107, 58, 255)), 0);
    EXPECT_EQ(vertices_in(IM_COL32(74, 59, 42, 255)), 0);
}

}  // namespace
