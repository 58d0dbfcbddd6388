// Playing input scripts on a fake frame loop: each frame a pad read, then
// the hub's step. The game and the touch and typing layers are a recording
// fake world.
#include "pc_input_script_internal.h"
#include "pc_platform.h"
#include "pi_test.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct Fake {
    bool play = true;
    bool has_player = true;
    f32 px = 0, pz = 0;
    bool npc = false;
    f32 npc_at[3] = {0, 0, 0};
    bool villager = false;
    f32 home_x = 0, home_z = 0;
    s32 choice = 0;
    s32 choices = 3;
    s32 selected = -1;
    bool hidden = true;
    bool submenu = false;
    bool projects = true;
    bool editor = false;
    bool gui_keyboard = false;
    int quits = 0;
    s32 play_frames = 5000;
    int toggles = 0;
    int korean = 0;
    std::vector<s32> typed;
    std::string editing, committed;
    std::vector<std::string> fingers;  // "down id x y", "move ...", "up id" with the script frame
};
Fake g;

std::string at(u32 frame) { return " @" + std::to_string(frame); }
u32 script_frame() { return pc_input_script_clock(nullptr); }

const PCScriptWorld kFake = {
    [] { return static_cast<s32>(g.play); },
    [](f32* x, f32* z) {
        *x = g.px;
        *z = g.pz;
        return static_cast<s32>(g.has_player);
    },
    [](u16, f32* pos) {
        for (int i = 0; i < 3; i++) pos[i] = g.npc_at[i];
        return static_cast<s32>(g.npc);
    },
    [](u16, f32* x, f32* z) {
        *x = g.home_x;
        *z = g.home_z;
        return static_cast<s32>(g.villager);
    },
    [](f32, f32) { return 5.0f; },
    [](const f32* pos, f32* x, f32* y) {
        *x = pos[0] / 1000.0f;
        *y = pos[1] / 100.0f;
        return static_cast<s32>(g.projects);
    },
    [] { return g.choice; },
    [] { return g.choices; },
    [](s32 i) { g.selected = i; },
    [] { return static_cast<s32>(g.hidden); },
    [] { return static_cast<s32>(g.submenu); },
    [](s32 w, s32 h, u8* rgb) {
        // Row r from the bottom holds the value r in every byte.
        for (s32 r = 0; r < h; r++) {
            for (s32 i = 0; i < w * 3; i++) rgb[r * w * 3 + i] = static_cast<u8>(r);
        }
    },
    [](s64 id, f32 x, f32 y) {
        char b[96];
        snprintf(b, sizeof b, "down %llx %.2f %.2f", static_cast<unsigned long long>(id), x, y);
        g.fingers.push_back(b + at(script_frame()));
    },
    [](s64 id, f32 x, f32 y) {
        char b[96];
        snprintf(b, sizeof b, "move %llx %.2f %.2f", static_cast<unsigned long long>(id), x, y);
        g.fingers.push_back(b + at(script_frame()));
    },
    [](s64 id) {
        char b[64];
        snprintf(b, sizeof b, "up %llx", static_cast<unsigned long long>(id));
        g.fingers.push_back(b + at(script_frame()));
    },
    [](s32 unit) {
        if (!g.editor) return 0;
        g.typed.push_back(unit);
        return 1;
    },
    [] { g.korean++; },
    [](const char* t) { g.editing = t; },
    [](const char* t) { g.committed = t; },
    [] { return static_cast<s32>(g.gui_keyboard); },
    [] { g.toggles++; },
    [] { g.quits++; },
    [] { return g.play_frames; },
};

class ScriptPlay : public testing::Test {
protected:
    void SetUp() override {
        g = Fake{};
        pc_input_script_reset();
        pc_input_script_set_world(&kFake);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        g_pc_window_w = 8;
        g_pc_window_h = 4;
    }
    void TearDown() override {
        pc_input_script_reset();
        pc_input_script_set_world(nullptr);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        g_pc_window_w = 640;
        g_pc_window_h = 480;
    }
    void load(const std::string& text) {
        pi_test::write_text("s.txt", text);
        testing::internal::CaptureStdout();
        const bool ok = pc_input_script_load("s.txt");
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(ok);
    }
    // One frame of the loop: the pad read (its buttons kept), then the
    // hub's step; false after QUIT.
    bool frame() {
        u16 b = 0;
        s8 x = 0, y = 0, cx = 0, cy = 0;
        pc_input_script_pad_read(&b, &x, &y, &cx, &cy);
        buttons.push_back(b);
        sticks.push_back({x, y});
        c_sticks.push_back({cx, cy});
        return pc_input_script_frame(real_++) != 0;
    }
    // Runs frames with standard output captured into log.
    void run(int frames) {
        testing::internal::CaptureStdout();
        for (int i = 0; i < frames; i++) {
            if (!frame()) {
                quit_at = real_ - 1;
                break;
            }
        }
        log += testing::internal::GetCapturedStdout();
    }
    pi_test::ScratchDir dir_;
    u32 real_ = 0;
    std::vector<u16> buttons;
    std::vector<std::pair<s8, s8>> sticks;
    std::vector<std::pair<s8, s8>> c_sticks;
    std::string log;
    s64 quit_at = -1;
};

TEST_F(ScriptPlay, InputsHoldForTheirFramesAndTheStickReplacesThePads) {
    load("2 a+su 3\n3 B\n");
    run(11);
    // The pad read of a game frame sees the script frame of the hub's last
    // step: script frame f reaches the game in the frame after.
    const u16 want[] = {0, 0, 0, 0x100, 0x300, 0x300, 0x200, 0x200, 0x200, 0x200, 0};
    for (int f = 0; f < 11; f++) EXPECT_EQ(buttons[f], want[f]) << "frame " << f;
    EXPECT_EQ(sticks[3], std::make_pair(s8{0}, s8{80}));
    EXPECT_EQ(sticks[6], std::make_pair(s8{0}, s8{0}));
    // The pad's own stick stays where the script leaves it at zero.
    u16 b = 0;
    s8 x = 33, y = -12, cx = 0, cy = 0;
    pc_input_script_pad_read(&b, &x, &y, &cx, &cy);
    EXPECT_EQ(x, 33);
}

TEST_F(ScriptPlay, TheCStickHoldsForItsFramesBesideTheMainStick) {
    load("2 cd 2\n3 su+cr 2\n");
    run(7);
    const std::pair<s8, s8> rest{0, 0};
    const std::pair<s8, s8> want_c[] = {rest, rest, rest, {0, -80}, {80, -80}, {80, 0}, rest};
    const std::pair<s8, s8> want_main[] = {rest, rest, rest, rest, {0, 80}, {0, 80}, rest};
    for (int f = 0; f < 7; f++) {
        EXPECT_EQ(c_sticks[f], want_c[f]) << "frame " << f;
        EXPECT_EQ(sticks[f], want_main[f]) << "frame " << f;
    }
    // The pad's own C stick stays where the script leaves it at zero.
    u16 b = 0;
    s8 x = 0, y = 0, cx = -20, cy = 40;
    pc_input_script_pad_read(&b, &x, &y, &cx, &cy);
    EXPECT_EQ(cx, -20);
    EXPECT_EQ(cy, 40);
}

TEST_F(ScriptPlay, ATalkHoldsTheClockWhileTheShotOfItsFrameIsTaken) {
    load("100 TALK\n100 SHOT first\n101 SHOT second\n");
    run(100);
    EXPECT_EQ(script_frame(), 99u);
    run(1);  // script frame 100: the wait begins and the shot is taken
    EXPECT_NE(log.find("[INPUT] frame 100: saved shots/first.ppm\n"), std::string::npos) << log;
    const std::string ppm = pi_test::read_text("shots/first.ppm");
    ASSERT_EQ(ppm.size(), 11u + 8 * 4 * 3);
    EXPECT_EQ(ppm.substr(0, 11), "P6\n8 4\n255\n");
    EXPECT_EQ(static_cast<u8>(ppm[11]), 3) << "the top row first (the back buffer reads bottom-up)";
    EXPECT_EQ(static_cast<u8>(ppm.back()), 0);

    run(30);
    u32 held = 0;
    EXPECT_EQ(pc_input_script_clock(&held), 100u) << "the clock stands while the talk goes on";
    EXPECT_EQ(held, 31u) << "from the step that found the wait";
    EXPECT_EQ(log.find("second"), std::string::npos);
    // The choice window shows: the talk ends and the clock moves on.
    g.choice = 1;
    run(2);
    EXPECT_NE(log.find("[INPUT] frame 100: talk to a choice\n"), std::string::npos) << log;
    EXPECT_NE(log.find("[INPUT] frame 101: saved shots/second.ppm\n"), std::string::npos) << log;
}

TEST_F(ScriptPlay, AShotThatCannotBeWrittenIsReportedAsFailed) {
    pi_test::write_text("shots", "a file where the folder should be");
    load("3 SHOT blocked\n");
    testing::internal::CaptureStderr();
    run(5);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find("saved"), std::string::npos) << log;
    EXPECT_EQ(err, "[INPUT] frame 3: screenshot shots/blocked.ppm failed: Not a directory\n");
}

TEST_F(ScriptPlay, AWaitPressesAFourFramesInTwentyAndGivesUpAfterItsTimeout) {
    load("5 TALK\n");
    run(5);
    run(700);
    // A pressed 4 of every 20 real frames while the talk waits.
    int pressed = 0;
    for (int f = 6; f < 6 + 600; f++) pressed += (buttons[f] & 0x100) ? 1 : 0;
    EXPECT_EQ(pressed, 120);
    EXPECT_TRUE(buttons[6] & 0x100);
    EXPECT_TRUE(buttons[9] & 0x100);
    EXPECT_FALSE(buttons[10] & 0x100);
    EXPECT_TRUE(buttons[26] & 0x100);
    // Given up after 600 real frames; the clock then runs on.
    EXPECT_NE(log.find("[INPUT] frame 5: gave up waiting (line 0, started 6, now 605)\n"), std::string::npos) << log;
    EXPECT_EQ(script_frame(), 704u - 600u);
    EXPECT_FALSE(buttons[700] & 0x100);
}

// A wait for a file another program's driver puts in place holds the
// script until the file is there; it gives up after its seconds, not frames.
TEST_F(ScriptPlay, AFileWaitHoldsUntilTheFileIsThereOrItsSecondsAreOver) {
    // Seconds enough that a loaded machine's 50 frames stay within them.
    load("2 WAITFILE go 60\n3 QUIT\n");
    run(50);
    EXPECT_EQ(quit_at, -1) << log;
    EXPECT_EQ(log.find("go is there"), std::string::npos) << log;
    pi_test::write_text("go", "");
    run(5);
    EXPECT_NE(log.find("[INPUT] frame 2: go is there\n"), std::string::npos) << log;
    EXPECT_NE(quit_at, -1) << "the script goes on once the file is there";

    pc_input_script_reset();
    log.clear();
    quit_at = -1;
    real_ = 0;
    load("1 WAITFILE never 1\n2 QUIT\n");
    run(3);
    EXPECT_EQ(quit_at, -1);
    SDL_Delay(1100);
    run(3);
    EXPECT_NE(log.find("[INPUT] frame 1: gave up waiting for never (line 0)\n"), std::string::npos) << log;
    EXPECT_NE(quit_at, -1);
}

TEST_F(ScriptPlay, OnlyTheFirstPendingWaitIsActive) {
    load("1 TALKEND 600 3\n1 WAITMENU\n");
    g.hidden = false;
    run(10);
    EXPECT_TRUE(buttons[2] & 0x100) << "A while the message shows";
    g.hidden = true;
    g.submenu = true;
    run(3);
    EXPECT_EQ(log.find("menu open"), std::string::npos) << "the menu wait waits its turn";
    run(2);
    EXPECT_NE(log.find("[INPUT] frame 1: talk over\n"), std::string::npos) << log;
    EXPECT_NE(log.find("[INPUT] frame 1: menu open\n"), std::string::npos) << log;
}

TEST_F(ScriptPlay, ChooseSetsTheCursorAndPressesUntilTheWindowCloses) {
    load("1 CHOOSE 7\n");
    run(4);
    EXPECT_EQ(g.selected, -1) << "nothing before the window shows";
    EXPECT_FALSE(buttons[2] & 0x100);
    g.choice = 2;
    run(5);
    EXPECT_EQ(g.selected, 2) << "past the last choice: the last one";
    EXPECT_NE(log.find("[INPUT] frame 1: choice 7 of 3\n"), std::string::npos) << log;
    g.choice = 0;
    run(2);
    EXPECT_GT(script_frame(), 1u);
}

TEST_F(ScriptPlay, TouchGoesDownMovesAndLifts) {
    load("50 TOUCH 10,10:90,90 10\n20 TOUCHW 300,400\n30 TOUCHNPC E03A\n");
    g.npc = true;
    g.npc_at[0] = 500;
    g.npc_at[1] = 20;
    run(70);
    const std::vector<std::string> want = {
        "down 5c001 0.30 0.05 @20", "up 5c001 @26", "down 5c002 0.50 0.38 @30", "up 5c002 @36",
        "down 5c000 0.10 0.10 @50", "move 5c000 0.90 0.90 @51",  "up 5c000 @60",
    };
    EXPECT_EQ(g.fingers, want);
    EXPECT_NE(log.find("[INPUT] frame 20: touch at 30.0%, 5.0%\n"), std::string::npos) << log;

    // Outside the play scene, or off the window: nothing to touch, no finger.
    pc_input_script_reset();
    g = Fake{};
    g.play = false;
    real_ = 0;
    log.clear();
    load("2 TOUCHW 1,1\n");
    run(12);
    EXPECT_TRUE(g.fingers.empty());
    EXPECT_NE(log.find("[INPUT] frame 2: nothing to touch\n"), std::string::npos) << log;
}

TEST_F(ScriptPlay, SeekSteersTowardItsTargetAndStopsOnArrival) {
    load("0 SEEK 100,0 1000\n");
    run(1);
    EXPECT_EQ(sticks[0], std::make_pair(s8{80}, s8{0}));
    g.px = 97;  // 3 units away: arrived
    run(1);
    EXPECT_EQ(sticks[1], std::make_pair(s8{0}, s8{0}));
    // A point up the z axis is stick down (the stick's y is the world's -z).
    pc_input_script_reset();
    load("0 SEEK 0,50 100\n");
    g.px = 0;
    real_ = 0;
    run(1);
    EXPECT_EQ(sticks.back(), std::make_pair(s8{0}, s8{-80}));

    // An actor counts as reached within 45; a missing villager: nothing.
    pc_input_script_reset();
    load("0 SEEK E03A 100\n");
    real_ = 0;
    g.npc = true;
    g.npc_at[0] = 44;
    run(1);
    EXPECT_EQ(sticks.back(), std::make_pair(s8{0}, s8{0}));
    g.npc_at[0] = 46;
    run(1);
    EXPECT_EQ(sticks.back(), std::make_pair(s8{80}, s8{0}));
    g.npc = false;
    run(1);
    EXPECT_EQ(sticks.back(), std::make_pair(s8{0}, s8{0}));
    g.villager = true;
    g.home_x = -300;
    run(1);
    EXPECT_EQ(sticks.back(), std::make_pair(s8{-80}, s8{0}));
}

TEST_F(ScriptPlay, ASeekStuckForMoreThanEightReadsDetoursSidewaysAlternately) {
    load("0 SEEK 1000,0 300\n");
    run(100);
    // Standing still: reads 0-9 steer straight (the tenth read finds the
    // still count over 8), then 40 reads a quarter turn to one side, then
    // again after the next 9 still reads, to the other.
    EXPECT_EQ(sticks[0], std::make_pair(s8{80}, s8{0}));
    EXPECT_EQ(sticks[8], std::make_pair(s8{80}, s8{0}));
    const auto first = sticks[9];
    EXPECT_EQ(first.first, 0);
    EXPECT_NE(first.second, 0);
    EXPECT_EQ(sticks[48], first);
    // The detour counts its reads while the still count restarts: after 9
    // more still reads the next detour turns the other way.
    const auto second = sticks[18];
    EXPECT_EQ(second.first, 0);
    EXPECT_EQ(second.second, -first.second);
    // Moving resets the still count: no detour while the player walks.
    pc_input_script_reset();
    load("0 SEEK 1000,0 300\n");
    real_ = 0;
    sticks.clear();
    testing::internal::CaptureStdout();
    for (int i = 0; i < 30; i++) {
        g.px = static_cast<f32>(i);
        frame();
    }
    testing::internal::GetCapturedStdout();
    for (const auto& s : sticks) EXPECT_EQ(s, std::make_pair(s8{80}, s8{0}));
}

TEST_F(ScriptPlay, FastModeDrawsOnlyTheFramesBeforeAShot) {
    load("5 SHOT a\n9 QUIT\n");
    pc_input_script_set_fast(1);
    std::vector<s32> skip;
    std::vector<s32> draws;
    testing::internal::CaptureStdout();
    for (int i = 0; i < 12 && frame(); i++) {
        skip.push_back(g_pc_skip_draw);
        draws.push_back(pc_input_script_draws_next());
    }
    log = testing::internal::GetCapturedStdout();
    // After the step of frame 4 the next frame (5, the shot) is drawn.
    const std::vector<s32> want_skip = {1, 1, 1, 1, 0, 1, 1, 1, 1};
    EXPECT_EQ(skip, want_skip);
    const std::vector<s32> want_draws = {0, 0, 0, 0, 1, 0, 0, 0, 0};
    EXPECT_EQ(draws, want_draws);
    EXPECT_NE(log.find("[INPUT] frame 9: quit\n"), std::string::npos);
    EXPECT_EQ(g.quits, 1);
    EXPECT_EQ(real_, 10u) << "the step of QUIT answers false";
}

std::vector<SDL_Event> drain() {
    std::vector<SDL_Event> out;
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
        if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP || e.type == SDL_CONTROLLERBUTTONDOWN ||
            e.type == SDL_CONTROLLERBUTTONUP || e.type == SDL_CONTROLLERAXISMOTION || e.type == SDL_MOUSEMOTION ||
            e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP || e.type == SDL_TEXTINPUT) {
            out.push_back(e);
        }
    }
    return out;
}

TEST_F(ScriptPlay, KeyPadClickAndTextArePushedForTheNextPump) {
    g.gui_keyboard = true;
    load("1 KEY left_shift\n2 PAD dpup\n3 PAD lefty\n5 CLICK 50,25\n7 KEY nokey\n7 PAD nopad\n"
         "8 TEXT abcdefghijklmnopqrstuvwxyz01234\xED\x95\x9C\xEA\xB8\x80\n");
    run(2);
    auto ev = drain();
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[0].type, SDL_KEYDOWN);
    EXPECT_EQ(ev[0].key.keysym.sym, SDLK_LSHIFT);
    EXPECT_EQ(ev[0].key.keysym.scancode, SDL_SCANCODE_LSHIFT);
    EXPECT_EQ(ev[1].type, SDL_KEYUP);
    run(1);
    ev = drain();
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[0].type, SDL_CONTROLLERBUTTONDOWN);
    EXPECT_EQ(ev[0].cbutton.button, SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_EQ(ev[1].type, SDL_CONTROLLERBUTTONUP);
    run(1);
    ev = drain();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].caxis.axis, SDL_CONTROLLER_AXIS_LEFTY);
    EXPECT_EQ(ev[0].caxis.value, 32767);
    run(1);
    ev = drain();
    ASSERT_EQ(ev.size(), 1u) << "the axis returns to rest at the next step";
    EXPECT_EQ(ev[0].caxis.value, 0);
    run(1);
    ev = drain();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].type, SDL_MOUSEMOTION);
    EXPECT_EQ(ev[0].motion.x, 4);
    EXPECT_EQ(ev[0].motion.y, 1);
    run(1);
    ev = drain();
    ASSERT_EQ(ev.size(), 2u) << "the button follows at the next step";
    EXPECT_EQ(ev[0].type, SDL_MOUSEBUTTONDOWN);
    EXPECT_EQ(ev[0].button.button, SDL_BUTTON_LEFT);
    EXPECT_EQ(ev[0].button.clicks, 1);
    EXPECT_EQ(ev[1].type, SDL_MOUSEBUTTONUP);
    run(1);
    EXPECT_TRUE(drain().empty());
    EXPECT_NE(log.find("[INPUT] unknown key 'nokey'\n"), std::string::npos) << log;
    EXPECT_NE(log.find("[INPUT] unknown gamepad input 'nopad'\n"), std::string::npos) << log;
    run(1);
    ev = drain();
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_STREQ(ev[0].text.text, "abcdefghijklmnopqrstuvwxyz01234") << "31 bytes";
    EXPECT_STREQ(ev[1].text.text, "\xED\x95\x9C\xEA\xB8\x80");
}

// "KEY name frames" goes down at its frame, is held for its frames (as the
// bindings read it) and comes up after them; a held modifier rides on the
// key events pushed meanwhile.
TEST_F(ScriptPlay, AKeyWithAHoldIsHeldForItsFramesThenReleased) {
    load("1 KEY m 3\n2 KEY left_ctrl 2\n3 KEY s\n6 KEY s\n");
    std::vector<std::string> seen;
    std::vector<s32> m_held;
    for (int f = 0; f < 8; f++) {
        run(1);
        m_held.push_back(pc_input_script_key_held(SDL_SCANCODE_M));
        std::string step;
        for (const SDL_Event& e : drain()) {
            step += e.type == SDL_KEYDOWN ? "+" : "-";
            step += SDL_GetScancodeName(e.key.keysym.scancode);
            if (e.type == SDL_KEYDOWN && (e.key.keysym.mod & KMOD_LCTRL)) step += "^";
            step += " ";
        }
        seen.push_back(step);
    }
    EXPECT_EQ(m_held, (std::vector<s32>{0, 1, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(seen, (std::vector<std::string>{"", "+M ", "+Left Ctrl^ ", "+S^ -S ", "-M -Left Ctrl ", "", "+S -S ",
                                              ""}));
    EXPECT_EQ(pc_input_script_key_held(0), 0);
}

TEST_F(ScriptPlay, TypingEditingTextAndMap) {
    load("1 TYPE ab{SP}{HAN}{BS}{ENTER}{END}{LEFT}{RIGHT}{UP}{DOWN}\n2 TYPE xy\n3 EDIT comp\n3 TEXT done\n4 MAP\n");
    g.editor = true;
    run(2);
    const std::vector<s32> want = {'a', 'b', 32, 256, 261, 262, 257, 258, 259, 260};
    EXPECT_EQ(g.typed, want);
    EXPECT_EQ(g.korean, 1);
    g.editor = false;
    run(3);
    EXPECT_NE(log.find("[INPUT] frame 2: no text editor to type into\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("no text editor", log.find("no text editor") + 1), std::string::npos) << "logged once";
    EXPECT_EQ(g.editing, "comp");
    EXPECT_EQ(g.committed, "done") << "the menus do not take the keyboard: committed text";
    EXPECT_EQ(g.toggles, 1);
}

TEST_F(ScriptPlay, GameCommandsReachTheirEntryPointsAtTheirFrame) {
    load("3 GIVE 2201\n4 POS\n5 MPCHAT hi\n6 BLOCK\n7 FGDUMP 1,2\n");
    run(8);
    for (int f : {3, 4, 6, 7}) {
        EXPECT_NE(log.find("[INPUT] frame " + std::to_string(f) + ": not playing\n"), std::string::npos) << log;
    }
    // The multiplayer commands need no play scene: they log their text.
    EXPECT_NE(log.find("[INPUT] frame 5: MPCHAT hi\n"), std::string::npos) << log;
}

// A scene change may first wait for its music to fade: the wait holds the
// clock until a scene begun after it has run a frame with the player in it.
TEST_F(ScriptPlay, WaitPlayHoldsTheClockUntilANewSceneRuns) {
    load("2 WAITPLAY 50\n3 POS\n");
    run(4);  // the old scene runs on, long begun
    g.play_frames = 0;
    g.play = false;
    run(5);  // between scenes
    g.play = true;
    run(2);  // the new scene's first frame has not run
    EXPECT_EQ(log.find("a new play scene"), std::string::npos) << log;
    g.play_frames = 1;
    g.has_player = false;
    run(2);  // no player yet
    EXPECT_EQ(log.find("a new play scene"), std::string::npos) << log;
    g.has_player = true;
    run(3);
    EXPECT_NE(log.find("[INPUT] frame 2: a new play scene\n"), std::string::npos) << log;
    EXPECT_NE(log.find("[INPUT] frame 3: not playing\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("gave up"), std::string::npos) << log;
}

TEST_F(ScriptPlay, WaitPlayGivesUpAfterItsFrames) {
    load("2 WAITPLAY 10\n");
    run(20);
    EXPECT_NE(log.find("[INPUT] frame 2: gave up waiting (line 0"), std::string::npos) << log;
    EXPECT_EQ(log.find("a new play scene"), std::string::npos) << log;
}

TEST_F(ScriptPlay, NothingLoadedLeavesThePadAndTheLoopAlone) {
    EXPECT_FALSE(pc_input_script_active());
    u16 b = 0x40;
    s8 x = 5, y = 6, cx = 7, cy = 8;
    pc_input_script_pad_read(&b, &x, &y, &cx, &cy);
    EXPECT_EQ(b, 0x40);
    EXPECT_EQ(pc_input_script_frame(0), 1);
    EXPECT_EQ(pc_input_script_draws_next(), 0);
}

}  // namespace
