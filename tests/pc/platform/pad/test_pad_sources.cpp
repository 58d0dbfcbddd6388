// Pad 0 with the port's own input sources on top of the keyboard and the
// controller: touch controls, the input script, the minimap and the Korean
// on-screen keyboard change the pad in that order, an open chat box zeroes
// it afterwards, and a Chat press on the controller asks for the chat box.
// The sources are replaced here by recording fakes.
#include "pc_keybindings.h"
#include "pc_pad_internal.h"
#include "sdk/pad.h"
#include "pad_fixture.h"
#include "pc_input_script_internal.h"
#include "pi_test.h"
#include "pc_minimap_hooks.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One letter per source, in call order.
std::string g_calls;

struct Sources {
    u16 touch_buttons = 0;
    s8 touch_x = 0, touch_cx = 0;
    u16 script_buttons = 0;
    s8 script_y = 0;
    bool map_sets_b = false;
    s32 map_held_seen = -1;
    bool osk_open = false;
    int chat_requests = 0;
} src;

bool g_chat = false;
u8 g_keys[SDL_NUM_SCANCODES];

const u8* fake_keys(int* count) {
    *count = SDL_NUM_SCANCODES;
    return g_keys;
}
u32 no_mouse(void) { return 0; }
s32 no_typing(void) { return 0; }
s32 key_types(s32) { return 1; }
s32 chat_active(void) { return g_chat; }
const PCPadInputHooks kInput = {fake_keys, no_mouse, no_typing, key_types, chat_active};

}  // namespace

void pc_touch_read(u16* buttons, s8* stick_x, s8*, s8* substick_x, s8*) {
    g_calls += 't';
    *buttons = static_cast<u16>(*buttons | src.touch_buttons);
    if (src.touch_x) *stick_x = src.touch_x;
    if (src.touch_cx) *substick_x = src.touch_cx;
}

void pc_input_script_apply(u16* buttons, s8*, s8* stick_y, s8*, s8*) {
    g_calls += 's';
    *buttons = static_cast<u16>(*buttons | src.script_buttons);
    if (src.script_y) *stick_y = src.script_y;
}

void pc_minimap_pad(s32 held, u16* buttons) {
    g_calls += 'm';
    src.map_held_seen = held;
    if (src.map_sets_b) *buttons = static_cast<u16>(*buttons | PAD_BUTTON_B);
}

void pc_ko_osk_pad(u16* buttons, s8* stick_x, s8* stick_y) {
    g_calls += 'k';
    if (!src.osk_open) return;
    *buttons = static_cast<u16>(*buttons & 0xF080);
    *stick_x = 0;
    *stick_y = 0;
}

void pc_gui_chat_request(void) { src.chat_requests++; }

namespace {

class PadSources : public pad_test::HookedPad {
protected:
    void SetUp() override {
        src = {};
        g_chat = false;
        memset(g_keys, 0, sizeof g_keys);
        use_hooks(&kInput);
    }
    // The fake sources answer for the whole program: the pad tests that run
    // after these must not read the touch stick or script buttons left here.
    void TearDown() override {
        src = {};
        g_chat = false;
        pad_test::HookedPad::TearDown();
    }
    static PADStatus read0() {
        PADStatus p[4];
        memset(p, 0x55, sizeof p);
        PADRead(p);
        return p[0];
    }
};

TEST_F(PadSources, EachSourceChangesThePadInItsTurn) {
    const struct {
        const char* what;
        Sources in;
        bool chat;
        SDL_Scancode key;  // held on the keyboard (SDL_SCANCODE_UNKNOWN: none)
        u16 button;
        s8 x, y, cx;
    } cases[] = {
        {"no source adds anything", {}, false, SDL_SCANCODE_D, 0, 80, 0, 0},
        {"touch replaces the stick it touches", {.touch_buttons = PAD_BUTTON_A, .touch_x = -40, .touch_cx = 30},
         false, SDL_SCANCODE_D, PAD_BUTTON_A, -40, 0, 30},
        {"the script comes after touch", {.touch_x = -40, .script_buttons = PAD_BUTTON_X, .script_y = 60}, false,
         SDL_SCANCODE_UNKNOWN, PAD_BUTTON_X, -40, 60, 0},
        {"the minimap adds B", {.map_sets_b = true}, false, SDL_SCANCODE_UNKNOWN, PAD_BUTTON_B, 0, 0, 0},
        // The on-screen keyboard comes last: of what touch, the script and
        // the minimap added only Start stays, and the stick is its own.
        {"the on-screen keyboard has the last word",
         {.touch_buttons = PAD_BUTTON_A, .touch_x = 50, .touch_cx = 20, .script_buttons = PAD_BUTTON_START,
          .script_y = 70, .map_sets_b = true, .osk_open = true},
         false, SDL_SCANCODE_SPACE, PAD_BUTTON_START, 0, 0, 20},
        {"an open chat box zeroes what the sources added",
         {.touch_buttons = PAD_BUTTON_A, .touch_x = 50, .touch_cx = 20, .script_buttons = PAD_BUTTON_START},
         true, SDL_SCANCODE_UNKNOWN, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        pc_pad_reset_state();
        memset(g_keys, 0, sizeof g_keys);
        if (c.key != SDL_SCANCODE_UNKNOWN) g_keys[c.key] = 1;
        src = c.in;
        g_calls.clear();
        g_chat = c.chat;
        const PADStatus p = read0();
        EXPECT_EQ(g_calls, "tsmk") << c.what;
        EXPECT_EQ(p.button, c.button) << c.what;
        EXPECT_EQ(p.stickX, c.x) << c.what;
        EXPECT_EQ(p.stickY, c.y) << c.what;
        EXPECT_EQ(p.substickX, c.cx) << c.what;
        EXPECT_EQ(p.err, PAD_ERR_NONE) << c.what;
    }
}

TEST_F(PadSources, TheMapKeysHeldStateGoesToTheMinimapAndPressesNothing) {
    const s32 map_key = g_pc_keybindings.keys[PC_BIND_MAP];
    ASSERT_GT(map_key, 0);
    g_keys[map_key] = 1;
    EXPECT_EQ(read0().button, 0);
    EXPECT_EQ(src.map_held_seen, 1);
    g_keys[map_key] = 0;
    read0();
    EXPECT_EQ(src.map_held_seen, 0);
}

// A script's "KEY m 2" holds the map key for its two frames as the keyboard
// would, and a held Ctrl stops S from walking as a real Ctrl does.
TEST_F(PadSources, AScriptsHeldKeyIsHeldForItsFrames) {
    pi_test::ScratchDir dir;
    pi_test::write_text("s.txt", "1 KEY m 2\n5 KEY left_ctrl 3\n");
    testing::internal::CaptureStdout();
    ASSERT_TRUE(pc_input_script_load("s.txt"));
    testing::internal::GetCapturedStdout();
    std::vector<s32> map_seen;
    for (u32 f = 0; f < 5; f++) {
        pc_input_script_frame(f);
        EXPECT_EQ(read0().button, 0);
        map_seen.push_back(src.map_held_seen);
    }
    EXPECT_EQ(map_seen, (std::vector<s32>{0, 1, 1, 0, 0}));
    // S held on the keyboard walks down until the script's Ctrl goes down.
    g_keys[SDL_SCANCODE_S] = 1;
    EXPECT_LT(read0().stickY, 0);
    pc_input_script_frame(5);
    EXPECT_EQ(read0().stickY, 0) << "Ctrl+S is the save, not a step";
    pc_input_script_reset();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

TEST_F(PadSources, TheChatKeyOnTheKeyboardNeverAsksForTheChatBox) {
    const s32 chat_key = g_pc_keybindings.keys[PC_BIND_CHAT];
    ASSERT_GT(chat_key, 0);
    for (int i = 0; i < 3; i++) {
        g_keys[chat_key] = static_cast<u8>(i & 1);
        EXPECT_EQ(read0().button, 0);
    }
    EXPECT_EQ(src.chat_requests, 0);
}

// A virtual SDL game controller whose MISC1 button is bound to Chat.
class PadSourcesController : public PadSources, protected pad_test::VirtualController {
protected:
    void SetUp() override {
        PadSources::SetUp();
        for (auto& pair : g_pc_keybindings.pad)
            for (s32& input : pair)
                if (input == SDL_CONTROLLER_BUTTON_MISC1) input = PC_PAD_NONE;
        g_pc_keybindings.pad[PC_BIND_CHAT][0] = SDL_CONTROLLER_BUTTON_MISC1;
        g_pc_keybindings.pad[PC_BIND_CHAT][1] = PC_PAD_NONE;
        open();
    }
    void TearDown() override {
        PADCleanup();
        close();
        PadSources::TearDown();
    }
};

TEST_F(PadSourcesController, AChatPressAsksForTheChatBoxOncePerPress) {
    const struct {
        bool down;
        int requests;
    } steps[] = {{false, 0}, {true, 1}, {true, 1}, {true, 1}, {false, 1}, {true, 2}, {false, 2}};
    for (const auto& s : steps) {
        button(SDL_CONTROLLER_BUTTON_MISC1, s.down);
        EXPECT_EQ(read0().button, 0);
        EXPECT_EQ(src.chat_requests, s.requests);
    }
    EXPECT_TRUE(pc_pad_controller_open());
}

}  // namespace
