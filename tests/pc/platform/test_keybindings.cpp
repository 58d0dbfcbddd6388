/*
 * Checks the key and pad bindings: reading and writing keybindings.ini, changing a binding as the
 * menu does, and the names shown for both. The bindings live in one global, g_pc_keybindings,
 * which holds a key and a pair of pad inputs per action; the fixture resets it before each test
 * and provides a scratch folder. The file tests write a text, load it and compare the global and
 * the printed output, while the setter tests skip the file and look at the global directly. Two
 * rules run through them: a refused line leaves the binding as it was, and the empty slot of a
 * pair comes last.
 */
#include "pc_keybindings.h"

#include "pi_test.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

using pi_test::read_text;
using pi_test::ScratchDir;
using pi_test::write_text;

namespace {

// The whole file as the program writes it, compared byte for byte by the tests of the missing file
// and of saving. A change of wording, order or default binding in the writer has to be made here
// too.
const char* const kDefaultFile =
    "# Pause menu > Settings > Controls changes these too.\n"
    "\n"
    "[Keyboard]\n"
    "# Key names use SDL2 scancode names.\n"
    "# Common names: Space, Left Shift, Right Shift, Left Ctrl, Right Ctrl,\n"
    "#   Left Alt, Right Alt, Return, Escape, Tab, Backspace, Delete,\n"
    "#   A-Z, 0-9, F1-F12, Up, Down, Left, Right, Hangul, Hanja, etc.\n"
    "# Mouse buttons: Mouse1 (left), Mouse2 (right), Mouse3 (middle). none = unbound\n"
    "# Full list: https://wiki.libsdl.org/SDL2/SDL_Scancode\n"
    "\n"
    "# Buttons\n"
    "A = Space\n"
    "B = Left Shift\n"
    "X = X\n"
    "Y = Y\n"
    "Start = Return\n"
    "Z = Z\n"
    "L = Q\n"
    "R = E\n"
    "\n"
    "# Main Stick\n"
    "Stick_Up = W\n"
    "Stick_Down = S\n"
    "Stick_Left = A\n"
    "Stick_Right = D\n"
    "\n"
    "# C-Stick (Camera)\n"
    "CStick_Up = Up\n"
    "CStick_Down = Down\n"
    "CStick_Left = Left\n"
    "CStick_Right = Right\n"
    "\n"
    "# D-Pad\n"
    "DPad_Up = I\n"
    "DPad_Down = K\n"
    "DPad_Left = J\n"
    "DPad_Right = L\n"
    "\n"
    "# Opens and closes the town map at any time\n"
    "Map = M\n"
    "Chat = T\n"
    "\n"
    "[Gamepad]\n"
    "# Buttons by position on an Xbox-style pad: a (bottom), b (right), x (left), y (top),\n"
    "#   back, guide, start, leftstick, rightstick, leftshoulder, rightshoulder,\n"
    "#   dpup, dpdown, dpleft, dpright; triggers: lefttrigger, righttrigger. none = unbound\n"
    "# Up to two per line, separated by a comma. The left stick always moves the main\n"
    "# stick and the right stick the C-stick; buttons given for them work as well.\n"
    "\n"
    "A = a\n"
    "B = b\n"
    "X = x\n"
    "Y = y\n"
    "Start = start, back\n"
    "Z = rightshoulder\n"
    "L = leftshoulder, lefttrigger\n"
    "R = righttrigger\n"
    "Stick_Up = none\n"
    "Stick_Down = none\n"
    "Stick_Left = none\n"
    "Stick_Right = none\n"
    "CStick_Up = none\n"
    "CStick_Down = none\n"
    "CStick_Left = none\n"
    "CStick_Right = none\n"
    "DPad_Up = dpup\n"
    "DPad_Down = dpdown\n"
    "DPad_Left = dpleft\n"
    "DPad_Right = dpright\n"
    "Map = none\n"
    "Chat = none\n";

// A pad slot holds an SDL button number, or a PC_PAD value for a trigger or for nothing.
const s32 kA = SDL_CONTROLLER_BUTTON_A;
const s32 kB = SDL_CONTROLLER_BUTTON_B;
const s32 kX = SDL_CONTROLLER_BUTTON_X;
const s32 kY = SDL_CONTROLLER_BUTTON_Y;
const s32 kBack = SDL_CONTROLLER_BUTTON_BACK;
const s32 kGuide = SDL_CONTROLLER_BUTTON_GUIDE;
const s32 kStart = SDL_CONTROLLER_BUTTON_START;
const s32 kNone = PC_PAD_NONE;

// Loads a keybindings.ini with the given text and returns what was printed:
// the warnings (standard error) before the log lines (standard output).
std::string load_text(const std::string& text) {
    write_text("keybindings.ini", text);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    pc_keybindings_load();
    const std::string err = testing::internal::GetCapturedStderr();
    return err + testing::internal::GetCapturedStdout();
}

// A control byte other than the line end, or a byte outside ASCII, printed.
bool has_raw_bytes(const std::string& out) {
    // Taken as unsigned, so that bytes from 0x80 up are compared as 128 to 255. A tab, a carriage
    // return or DEL (0x7F) counts as raw too.
    for (const unsigned char c : out)
        if ((c < 0x20 && c != '\n') || c >= 0x7F) return true;
    return false;
}

class KeybindingsTest : public testing::Test {
protected:
    // The bindings outlive a test, so without this a test would start with the keys the one before
    // it left.
    void SetUp() override { pc_keybindings_reset(); }
    ScratchDir dir_;
};

TEST_F(KeybindingsTest, MissingFileIsWrittenWithTheDefaults) {
    testing::internal::CaptureStdout();
    pc_keybindings_load();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("[Keybindings] Created default keybindings.ini\n"), std::string::npos) << out;
    EXPECT_EQ(read_text("keybindings.ini"), kDefaultFile);
    EXPECT_EQ(g_pc_keybindings.keys[PC_BIND_A], SDL_SCANCODE_SPACE);
    EXPECT_EQ(g_pc_keybindings.pad[PC_BIND_L][1], PC_PAD_LEFT_TRIGGER);
}

TEST_F(KeybindingsTest, DefaultFileReadsBackToTheSameBindingsAndBytes) {
    write_text("keybindings.ini", kDefaultFile);
    // SetUp has just reset the bindings, so the copy holds the built-in defaults. The load has to
    // give the same bytes, which shows that the text and the built-in bindings agree.
    PCKeybindings before = g_pc_keybindings;
    std::string out = load_text(kDefaultFile);
    // Equality, not a search: load_text puts warnings in front, so a single warning about a
    // default line would fail here.
    EXPECT_EQ(out, "[Keybindings] Loaded keybindings.ini\n");
    EXPECT_EQ(memcmp(&before, &g_pc_keybindings, sizeof before), 0);
    testing::internal::CaptureStdout();
    pc_keybindings_save();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[Keybindings] Saved keybindings.ini\n");
    EXPECT_EQ(read_text("keybindings.ini"), kDefaultFile);
}

struct KeyLineCase {
    const char* text;  // the whole file
    s32 action;
    // For a refused line this is the action's default, such as Space for A.
    s32 expected;
    const char* message;  // printed text that must appear, or ""
};

TEST_F(KeybindingsTest, KeyboardLines) {
    // Key names match in either case, action names do not: left ctrl is taken, a is unknown.
    // Scancode numbers run from 1 to 511, so Scancode0 and Scancode512 are refused with a warning
    // and A stays on Space. A line that lacks its name, its value or the equals sign is passed
    // over without a warning. Of two lines for one action the last counts, and a line under the
    // unknown section [Controls] still binds a key.
    const KeyLineCase cases[] = {
        {"[Keyboard]\nA = Left Ctrl\n", PC_BIND_A, SDL_SCANCODE_LCTRL, ""},
        {"[Keyboard]\nA = left ctrl\n", PC_BIND_A, SDL_SCANCODE_LCTRL, ""},
        {"A = F5\n", PC_BIND_A, SDL_SCANCODE_F5, ""},  // before any header: keyboard
        {"[Keyboard]\n  \tA   =   X  \r\n", PC_BIND_A, SDL_SCANCODE_X, ""},
        {"[Keyboard]\nA = Mouse1\n", PC_BIND_A, PC_KEY_MOUSE_LEFT, ""},
        {"[Keyboard]\nA = mouse2\n", PC_BIND_A, PC_KEY_MOUSE_RIGHT, ""},
        {"[Keyboard]\nA = Mouse3\n", PC_BIND_A, PC_KEY_MOUSE_MIDDLE, ""},
        {"[Keyboard]\nA = none\n", PC_BIND_A, PC_KEY_NONE, ""},
        {"[Keyboard]\nA = NONE\n", PC_BIND_A, PC_KEY_NONE, ""},
        {"[Keyboard]\nA = Hangul\n", PC_BIND_A, 144, ""},
        {"[Keyboard]\nA = international3\n", PC_BIND_A, 137, ""},
        {"[Keyboard]\nA = Scancode100\n", PC_BIND_A, 100, ""},
        {"[Keyboard]\nA = scancode511\n", PC_BIND_A, 511, ""},
        {"[Keyboard]\nA = Scancode0\n", PC_BIND_A, SDL_SCANCODE_SPACE,
         "[Keybindings] WARNING: unknown key name 'Scancode0' for 'A'\n"},
        {"[Keyboard]\nA = Scancode512\n", PC_BIND_A, SDL_SCANCODE_SPACE, "unknown key name 'Scancode512'"},
        {"[Keyboard]\nA = Scancode12x\n", PC_BIND_A, SDL_SCANCODE_SPACE, "unknown key name"},
        {"[Keyboard]\nA = NoSuchKey\n", PC_BIND_A, SDL_SCANCODE_SPACE,
         "[Keybindings] WARNING: unknown key name 'NoSuchKey' for 'A'\n"},
        {"[Keyboard]\na = X\n", PC_BIND_A, SDL_SCANCODE_SPACE, "[Keybindings] WARNING: unknown binding 'a'\n"},
        {"[Keyboard]\nStick Up = X\n", PC_BIND_STICK_UP, SDL_SCANCODE_W, "unknown binding 'Stick Up'"},
        // Bytes of the file are shown escaped: an escape sequence would drive the terminal.
        {"[Keyboard]\n\x1b[2Jx = X\n", PC_BIND_A, SDL_SCANCODE_SPACE, "unknown binding '\\x1B[2Jx'\n"},
        {"[Keyboard]\nA = \x1b]0;t\x07\xff\n", PC_BIND_A, SDL_SCANCODE_SPACE,
         "unknown key name '\\x1B]0;t\\x07\\xFF' for 'A'\n"},
        {"[Keyboard]\nA =\n", PC_BIND_A, SDL_SCANCODE_SPACE, ""},
        {"[Keyboard]\n= X\n", PC_BIND_A, SDL_SCANCODE_SPACE, ""},
        {"[Keyboard]\nA X\n", PC_BIND_A, SDL_SCANCODE_SPACE, ""},
        {"[Keyboard]\n# A = X\n; A = X\n", PC_BIND_A, SDL_SCANCODE_SPACE, ""},
        {"[Keyboard]\nA = X\nA = Y\n", PC_BIND_A, SDL_SCANCODE_Y, ""},
        {"[Controls]\nA = b\n", PC_BIND_A, SDL_SCANCODE_B, ""},
        {"[Gamepad]\nA = b\n[Keyboard]\nA = C\n", PC_BIND_A, SDL_SCANCODE_C, ""},
    };
    for (const KeyLineCase& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts each case from the defaults, so a refused line shows the default key and not one
        // bound by the case before it.
        pc_keybindings_reset();
        std::string out = load_text(c.text);
        EXPECT_EQ(g_pc_keybindings.keys[c.action], c.expected);
        // An empty message is a demand too: the load must then print no warning.
        if (c.message[0]) EXPECT_NE(out.find(c.message), std::string::npos) << out;
        else EXPECT_EQ(out.find("WARNING"), std::string::npos) << out;
        EXPECT_FALSE(has_raw_bytes(out)) << out;
    }
}

struct PadLineCase {
    const char* text;
    s32 action;
    s32 first;
    s32 second;
    const char* message;
};

TEST_F(KeybindingsTest, GamepadLines) {
    // A pair takes two inputs: of b, x, y the third is dropped without a warning. An unknown name
    // refuses the whole line even in third place, so b, x, bogus leaves A on its default a. none
    // and empty entries take no slot, which is why none, y puts y first. The triggers are accepted
    // like buttons, the stick axis leftx is not. Section names match in either case, and text
    // after the bracket is ignored.
    const PadLineCase cases[] = {
        {"[Gamepad]\nA = b, x, y\n", PC_BIND_A, kB, kX, ""},
        {"[Gamepad]\nA = b, bogus\n", PC_BIND_A, kA, kNone,
         "[Keybindings] WARNING: unknown gamepad input 'bogus' for 'A'\n"},
        {"[Gamepad]\nA = b, x, bogus\n", PC_BIND_A, kA, kNone, "unknown gamepad input 'bogus'"},
        {"[Gamepad]\nA = none\n", PC_BIND_A, kNone, kNone, ""},
        {"[Gamepad]\nStart = , none ,\n", PC_BIND_START, kNone, kNone, ""},
        {"[Gamepad]\nA = none, y\n", PC_BIND_A, kY, kNone, ""},
        {"[Gamepad]\nA =  guide ,lefttrigger\n", PC_BIND_A, kGuide, PC_PAD_LEFT_TRIGGER, ""},
        {"[Gamepad]\nA = righttrigger\n", PC_BIND_A, PC_PAD_RIGHT_TRIGGER, kNone, ""},
        {"[Gamepad]\nA = leftx\n", PC_BIND_A, kA, kNone, "unknown gamepad input 'leftx'"},
        {"[Gamepad]\nA = b, \x1b[31m\n", PC_BIND_A, kA, kNone, "unknown gamepad input '\\x1B[31m' for 'A'\n"},
        {"[Gamepad]\nA = touchpad\n", PC_BIND_A, SDL_CONTROLLER_BUTTON_TOUCHPAD, kNone, ""},
        {"[GAMEPAD]\nA = y\n", PC_BIND_A, kY, kNone, ""},
        {"[gamepad] # pads\nA = x\n", PC_BIND_A, kX, kNone, ""},
        {"[Gamepad]\nA = x\n[Keyboard]\nA = y\n", PC_BIND_A, kX, kNone, ""},
    };
    for (const PadLineCase& c : cases) {
        SCOPED_TRACE(c.text);
        pc_keybindings_reset();
        std::string out = load_text(c.text);
        EXPECT_EQ(g_pc_keybindings.pad[c.action][0], c.first);
        EXPECT_EQ(g_pc_keybindings.pad[c.action][1], c.second);
        if (c.message[0]) EXPECT_NE(out.find(c.message), std::string::npos) << out;
        else EXPECT_EQ(out.find("WARNING"), std::string::npos) << out;
        EXPECT_FALSE(has_raw_bytes(out)) << out;
    }
}

TEST_F(KeybindingsTest, MapAndChatGiveWayToOtherActions) {
    // Stick_Left takes M, the default key of Map, which the file does not even mention; Chat asks
    // for Space, which A has by default. Both give way, so defaults count on either side of a
    // clash, not just keys read from the file.
    std::string out = load_text("[Keyboard]\nStick_Left = M\nChat = Space\n");
    EXPECT_EQ(g_pc_keybindings.keys[PC_BIND_STICK_LEFT], SDL_SCANCODE_M);
    EXPECT_EQ(g_pc_keybindings.keys[PC_BIND_MAP], PC_KEY_NONE);
    EXPECT_EQ(g_pc_keybindings.keys[PC_BIND_CHAT], PC_KEY_NONE);
    EXPECT_NE(out.find("[Keybindings] Map: M is taken, left unbound\n"), std::string::npos) << out;
    EXPECT_NE(out.find("[Keybindings] Chat: Space is taken, left unbound\n"), std::string::npos) << out;
    // The other action keeps its key.
    EXPECT_EQ(g_pc_keybindings.keys[PC_BIND_A], SDL_SCANCODE_SPACE);

    // Unbound actions never collide with each other.
    out = load_text("[Keyboard]\nMap = none\nStick_Up = none\n");
    EXPECT_EQ(out.find("taken"), std::string::npos) << out;

    // Pad inputs that another action has are dropped without a message; the
    // rest of the pair moves to the front.
    out = load_text("[Gamepad]\nMap = a, guide\nChat = y, start\n");
    // a belongs to A, so Map keeps only guide, which moves from the second slot to the first. y
    // and start belong to Y and Start, so Chat is left with nothing.
    EXPECT_EQ(g_pc_keybindings.pad[PC_BIND_MAP][0], kGuide);
    EXPECT_EQ(g_pc_keybindings.pad[PC_BIND_MAP][1], kNone);
    EXPECT_EQ(g_pc_keybindings.pad[PC_BIND_CHAT][0], kNone);
    EXPECT_EQ(g_pc_keybindings.pad[PC_BIND_CHAT][1], kNone);
    EXPECT_EQ(g_pc_keybindings.pad[PC_BIND_A][0], kA);
    EXPECT_EQ(out.find("taken"), std::string::npos) << out;
}

// Escape opens the pause menu before any action sees it: no action, from
// the file or from the menu, is bound to it.
TEST_F(KeybindingsTest, NoActionTakesThePauseMenusKey) {
    // A and Stick_Left are ordinary actions, Map and Chat the two that give way to others; the
    // refusal has to hold for both kinds.
    const std::pair<const char*, s32> actions[] = {
        {"A", PC_BIND_A}, {"Stick_Left", PC_BIND_STICK_LEFT}, {"Map", PC_BIND_MAP}, {"Chat", PC_BIND_CHAT}};
    for (const auto& [action, index] : actions) {
        SCOPED_TRACE(action);
        pc_keybindings_reset();
        const s32 before = g_pc_keybindings.keys[index];
        const std::string out = load_text(std::string("[Keyboard]\n") + action + " = Escape\n");
        EXPECT_EQ(g_pc_keybindings.keys[index], before);
        EXPECT_NE(out.find(std::string("[Keybindings] ") + action + ": Escape opens the pause menu; keeping "),
                  std::string::npos) << out;
        // The setter has to refuse by itself, as no line of a file is parsed on this way to a
        // binding.
        pc_keybindings_set_key(index, SDL_SCANCODE_ESCAPE);
        EXPECT_EQ(g_pc_keybindings.keys[index], before);
    }
}

TEST_F(KeybindingsTest, KeyNames) {
    // Each name is also turned back into its key, since a saved file has to load again. Scancode
    // 300 has no name to show and falls back to its number, a form the parser accepts.
    const struct {
        s32 key;
        const char* name;
    } cases[] = {
        {PC_KEY_NONE, "none"},
        {PC_KEY_MOUSE_LEFT, "Mouse1"},
        {PC_KEY_MOUSE_RIGHT, "Mouse2"},
        {PC_KEY_MOUSE_MIDDLE, "Mouse3"},
        {PC_KEY_MOUSE_BASE + 4, "Unknown"},
        {SDL_SCANCODE_SPACE, "Space"},
        {SDL_SCANCODE_LSHIFT, "Left Shift"},
        {100, "NonUSBackslash"},
        {144, "Hangul"},
        {148, "Zenkaku"},
        {139, "International5"},
        {300, "Scancode300"},
    };
    for (const auto& c : cases) {
        char buf[64];
        pc_keybindings_key_name(c.key, buf, sizeof buf);
        EXPECT_STREQ(buf, c.name) << c.key;
        s32 back = 0;
        // PC_KEY_MOUSE_BASE + 4 is shown as Unknown, which must not parse, or it would come back
        // as some key. For the other names the parser returns 1.
        ASSERT_EQ(pc_keybindings_parse_key(c.name, &back), c.key == PC_KEY_MOUSE_BASE + 4 ? 0 : 1) << c.name;
        if (c.key != PC_KEY_MOUSE_BASE + 4) { EXPECT_EQ(back, c.key) << c.name; }
    }
    // A short buffer is cut, never overrun.
    char small[4];
    pc_keybindings_key_name(SDL_SCANCODE_LSHIFT, small, sizeof small);
    EXPECT_STREQ(small, "Lef");
}

TEST_F(KeybindingsTest, ScancodeNumberIsWrittenBackByName) {
    load_text("[Keyboard]\nA = Scancode100\n");
    pc_keybindings_save();
    std::string text = read_text("keybindings.ini");
    EXPECT_NE(text.find("\nA = NonUSBackslash\n"), std::string::npos);
    load_text(text);
    EXPECT_EQ(g_pc_keybindings.keys[PC_BIND_A], 100);
}

TEST_F(KeybindingsTest, SettingAKeySwapsWithItsFormerOwner) {
    // Keys are swapped, not just taken: A starts with Space and B with Left Shift, so giving Space
    // to B leaves A with Left Shift and neither without a key. Unbinding is no swap and touches
    // one action.
    const struct {
        s32 action;
        s32 key;
        std::vector<std::pair<s32, s32>> expect;  // action, key afterwards
    } cases[] = {
        // B takes Space from A; A gets B's former key.
        {PC_BIND_B, SDL_SCANCODE_SPACE, {{PC_BIND_B, SDL_SCANCODE_SPACE}, {PC_BIND_A, SDL_SCANCODE_LSHIFT}}},
        // A key nobody has.
        {PC_BIND_A, SDL_SCANCODE_F9, {{PC_BIND_A, SDL_SCANCODE_F9}, {PC_BIND_B, SDL_SCANCODE_LSHIFT}}},
        // Its own key again: nothing moves.
        {PC_BIND_A, SDL_SCANCODE_SPACE, {{PC_BIND_A, SDL_SCANCODE_SPACE}, {PC_BIND_B, SDL_SCANCODE_LSHIFT}}},
        // Unbinding leaves the other actions alone, the unbound ones too.
        {PC_BIND_A, PC_KEY_NONE, {{PC_BIND_A, PC_KEY_NONE}, {PC_BIND_B, SDL_SCANCODE_LSHIFT}}},
        {PC_BIND_X, PC_KEY_MOUSE_LEFT, {{PC_BIND_X, PC_KEY_MOUSE_LEFT}, {PC_BIND_Y, SDL_SCANCODE_Y}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        pc_keybindings_reset();
        pc_keybindings_set_key(c.action, c.key);
        for (auto [action, key] : c.expect) EXPECT_EQ(g_pc_keybindings.keys[action], key) << "action " << action;
    }

    // A key that an unbound action "has": the unbound ones stay unbound.
    pc_keybindings_reset();
    pc_keybindings_set_key(PC_BIND_MAP, PC_KEY_NONE);
    pc_keybindings_set_key(PC_BIND_CHAT, PC_KEY_NONE);
    pc_keybindings_set_key(PC_BIND_MAP, SDL_SCANCODE_F1);
    EXPECT_EQ(g_pc_keybindings.keys[PC_BIND_CHAT], PC_KEY_NONE);
    // Chat holds PC_KEY_NONE as well. Were that treated as a key with an owner, this call would
    // swap and hand Map's F1 to Chat.
    pc_keybindings_set_key(PC_BIND_MAP, PC_KEY_NONE);
    EXPECT_EQ(g_pc_keybindings.keys[PC_BIND_CHAT], PC_KEY_NONE);
    EXPECT_EQ(pc_keybindings_uses_key(SDL_SCANCODE_F1), 0);

    // Out of range actions change nothing.
    pc_keybindings_reset();
    // -1 and PC_BIND_COUNT are the nearest indexes outside the table on either side; comparing
    // with this copy shows that no binding changed.
    PCKeybindings before = g_pc_keybindings;
    pc_keybindings_set_key(-1, SDL_SCANCODE_SPACE);
    pc_keybindings_set_key(PC_BIND_COUNT, SDL_SCANCODE_SPACE);
    pc_keybindings_set_pad(PC_BIND_COUNT, kA);
    EXPECT_EQ(memcmp(&before, &g_pc_keybindings, sizeof before), 0);
}

TEST_F(KeybindingsTest, SettingAPadInputSwapsAndTidiesPairs) {
    struct Pair {
        s32 action;
        s32 first;
        s32 second;
    };
    // Setting an input replaces the action's whole pair with that one input, and the former owner
    // gets the action's old input in the slot it lost. With back given to A, Start goes from
    // start, back to start, a. Stick_Up has nothing to give in return, so Start's first slot
    // empties and back moves up to the front. L given its own left trigger keeps that alone and
    // loses the left shoulder.
    const struct {
        const char* what;
        s32 action;
        s32 input;
        std::vector<Pair> expect;
    } cases[] = {
        {"a to B", PC_BIND_B, kA, {{PC_BIND_A, kB, kNone}, {PC_BIND_B, kA, kNone}}},
        {"back to A", PC_BIND_A, kBack, {{PC_BIND_A, kBack, kNone}, {PC_BIND_START, kStart, kA}}},
        {"start to an unbound action", PC_BIND_STICK_UP, kStart,
         {{PC_BIND_STICK_UP, kStart, kNone}, {PC_BIND_START, kBack, kNone}}},
        {"second input of its own pair", PC_BIND_L, PC_PAD_LEFT_TRIGGER,
         {{PC_BIND_L, PC_PAD_LEFT_TRIGGER, kNone}}},
        {"same input as the other slot", PC_BIND_START, kBack,
         {{PC_BIND_START, kBack, kNone}}},
        {"unbind", PC_BIND_A, kNone, {{PC_BIND_A, kNone, kNone}, {PC_BIND_STICK_UP, kNone, kNone},
                                      {PC_BIND_B, kB, kNone}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pc_keybindings_reset();
        pc_keybindings_set_pad(c.action, c.input);
        for (const Pair& p : c.expect) {
            EXPECT_EQ(g_pc_keybindings.pad[p.action][0], p.first) << "action " << p.action;
            EXPECT_EQ(g_pc_keybindings.pad[p.action][1], p.second) << "action " << p.action;
        }
        // No pair ever has an empty first slot before a bound second one.
        for (s32 i = 0; i < PC_BIND_COUNT; i++) {
            // An empty first slot can therefore be read as an action without any pad input.
            if (g_pc_keybindings.pad[i][0] == kNone) { EXPECT_EQ(g_pc_keybindings.pad[i][1], kNone) << i; }
        }
    }
}

TEST_F(KeybindingsTest, MenuLabels) {
    // Three changes bring in labels the defaults do not have: an unbound key, a mouse button and a
    // pad button that appears under SDL's own name, misc1.
    pc_keybindings_set_key(PC_BIND_Y, PC_KEY_NONE);
    pc_keybindings_set_key(PC_BIND_X, PC_KEY_MOUSE_RIGHT);
    pc_keybindings_set_pad(PC_BIND_STICK_DOWN, SDL_CONTROLLER_BUTTON_MISC1);
    // Unbound shows as a dash. Menu names are not the file's names: Stick Up here is Stick_Up
    // there, and the loader refuses the form with the blank. The last two rows ask for indexes
    // outside the table, which give an empty name and dashes.
    const struct {
        s32 action;
        const char* name;
        const char* key;
        const char* pad;
    } cases[] = {
        {PC_BIND_A, "A", "Space", "A"},
        {PC_BIND_X, "X", "Mouse2", "X"},
        {PC_BIND_Y, "Y", "-", "Y"},
        {PC_BIND_START, "Start", "Return", "Start, Back"},
        {PC_BIND_L, "L", "Q", "LB, LT"},
        {PC_BIND_R, "R", "E", "RT"},
        {PC_BIND_STICK_UP, "Stick Up", "W", "-"},
        {PC_BIND_STICK_DOWN, "Stick Down", "S", "misc1"},
        {PC_BIND_CSTICK_LEFT, "C-Stick Left", "Left", "-"},
        {PC_BIND_DPAD_RIGHT, "D-Pad Right", "L", "D-Right"},
        {PC_BIND_MAP, "Map", "M", "-"},
        {PC_BIND_CHAT, "Chat", "T", "-"},
        {-1, "", "-", "-"},
        {PC_BIND_COUNT, "", "-", "-"},
    };
    for (const auto& c : cases) {
        char key[32], pad[32];
        pc_keybindings_key_label(c.action, key, sizeof key);
        pc_keybindings_pad_label(c.action, pad, sizeof pad);
        EXPECT_STREQ(pc_keybindings_action_name(c.action), c.name) << c.action;
        EXPECT_STREQ(key, c.key) << c.action;
        EXPECT_STREQ(pad, c.pad) << c.action;
    }
}

TEST_F(KeybindingsTest, UsesKey) {
    EXPECT_EQ(pc_keybindings_uses_key(SDL_SCANCODE_SPACE), 1);
    EXPECT_EQ(pc_keybindings_uses_key(SDL_SCANCODE_F3), 0);
    EXPECT_EQ(pc_keybindings_uses_key(PC_KEY_MOUSE_LEFT), 0);
    pc_keybindings_set_key(PC_BIND_Z, PC_KEY_NONE);
    // Z now holds PC_KEY_NONE, yet the answer is 0: a plain search of the bindings would find it
    // and report the absence of a key as a key in use.
    EXPECT_EQ(pc_keybindings_uses_key(PC_KEY_NONE), 0);
    pc_keybindings_set_key(PC_BIND_Z, PC_KEY_MOUSE_LEFT);
    EXPECT_EQ(pc_keybindings_uses_key(PC_KEY_MOUSE_LEFT), 1);
}

TEST_F(KeybindingsTest, UnwritableFileIsReported) {
    // A folder of that name makes opening the file for writing fail, whatever rights the test runs
    // with.
    ASSERT_EQ(mkdir("keybindings.ini", 0755), 0);
    testing::internal::CaptureStderr();
    pc_keybindings_save();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[Keybindings] Failed to write keybindings.ini\n")
        << "a warning reaches standard error also without --verbose";
}

TEST_F(KeybindingsTest, LongLinesAreSkippedWhole) {
    // A comment longer than a line read is dropped with its tail, which would
    // otherwise bind A.
    const s32 a_before = g_pc_keybindings.keys[PC_BIND_A];
    // The # and 254 x make 255 characters, as much as fgets takes into 256 bytes, so the next such
    // read would begin exactly at A = F2 and pass for a line of its own.
    std::string text = "[Keyboard]\n#" + std::string(254, 'x') + "A = F2\nB = F3\n";
    load_text(text);
    EXPECT_EQ(g_pc_keybindings.keys[PC_BIND_A], a_before);
    // Skipping ends with the long line: the one after it is read as usual.
    EXPECT_EQ(g_pc_keybindings.keys[PC_BIND_B], SDL_SCANCODE_F3);
}

}  // namespace
