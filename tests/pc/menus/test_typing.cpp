// Typing from built SDL events into a fake editor that polls once per frame.
#include "pc_port_menus.h"
#include "pc_port_services.h"
#include "pc_ko_charset.h"
#include "pc_settings.h"
#include "pc_typing_internal.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "sdk/vi.h"

namespace {

// Feeds hand-built SDL key, text and composition events to the typing layer and compares the exact
// units its ring hands back. The hooks swap the keyboard state, the text input calls and the key
// lookup for fakes that read or count in the variables below, so no window is needed. SetUp clears
// those variables, installs the hooks and resets the layer. A typing test then opens an editor and
// calls frame(), which plays one frame and moves pc_frame_counter on; the age of the last poll on
// that counter decides whether the editor still owns the keyboard.
u8 s_keys[512];
int s_text_starts = 0;
int s_text_stops = 0;
int s_clears = 0;

// Hands out the live array, so a key that a test marks in s_keys is there at the layer's next look
// without another call.
const u8* fake_state(int* count) {
    *count = 512;
    return s_keys;
}
void fake_start(void) { s_text_starts++; }
void fake_stop(void) { s_text_stops++; }
void fake_clear(void) { s_clears++; }
// The US layout's key codes without a video subsystem.
s32 fake_key(s32 sc) {
    // SDL numbers the letter scancodes in a row, so the distance from A picks the letter: C is A +
    // 2 and gives 'c'.
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return 'a' + sc - SDL_SCANCODE_A;
    // In SDL's numbering 0 comes after 9 and not before 1, so '0' cannot come from this sum and
    // has its own case below.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return '1' + sc - SDL_SCANCODE_1;
    switch (sc) {
    case SDL_SCANCODE_0: return '0';
    case SDL_SCANCODE_SPACE: return ' ';
    case SDL_SCANCODE_RETURN: return SDLK_RETURN;
    case SDL_SCANCODE_TAB: return SDLK_TAB;
    case SDL_SCANCODE_BACKSPACE: return SDLK_BACKSPACE;
    case SDL_SCANCODE_ESCAPE: return SDLK_ESCAPE;
    case SDL_SCANCODE_DELETE: return SDLK_DELETE;
    // Sets SDL's scancode bit, as SDL does for keys without a character, such as the arrows. Slash
    // and semicolon land here too, so this fake returns no '/' or ';' for them.
    default: return SDL_SCANCODE_TO_KEYCODE(sc);
    }
}
// The entries are matched by position. Start, stop and clear share one signature, so swapping them
// would still compile and only the counters would show it.
const PCTypingHooks kHooks = {fake_state, fake_start, fake_stop, fake_clear, fake_key};

class Typing : public ::testing::Test {
protected:
    void SetUp() override {
        memset(s_keys, 0, sizeof(s_keys));
        s_text_starts = s_text_stops = s_clears = 0;
        // The hooks go in before the reset, so anything the reset calls through them reaches the
        // fakes.
        pc_typing_set_hooks(&kHooks);
        pc_typing_reset();
        saved_frame_ = pc_frame_counter;
        // A fixed start gives each test the same frame numbers; TearDown puts the real counter
        // back from saved_frame_.
        pc_frame_counter = 100;
        g_pc_settings.text_input = 0;
        g_pc_ko_mode = 0;
    }
    void TearDown() override {
        // Resets while the fakes are still installed; only then are the hooks taken away.
        pc_typing_reset();
        pc_typing_set_hooks(nullptr);
        pc_frame_counter = saved_frame_;
        g_pc_settings.text_input = 0;
        g_pc_ko_mode = 0;
    }
    // One frame: the event poll's upkeep, then the events, then the editor
    // drains the ring.
    std::vector<s32> frame(const std::vector<SDL_Event>& events = {}) {
        pc_typing_frame();
        for (const SDL_Event& e : events) pc_typing_handle_event(&e);
        std::vector<s32> units;
        s32 u;
        while (pc_typing_pop(&u)) units.push_back(u);
        // Moves on after the drain, so on return the last poll is already one frame old. A frame
        // without events still polls, because the pop that finds the ring empty counts as well.
        pc_frame_counter++;
        return units;
    }
    static SDL_Event key(SDL_Scancode sc, u16 mod = 0, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = sc;
        e.key.keysym.sym = SDL_GetKeyFromScancode(sc);
        e.key.keysym.mod = mod;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }
    // SDL_Event is a union, so the branch fills the member that belongs to the type. The copy is
    // cut to the field's size and keeps its ending zero.
    static SDL_Event text(const char* t, bool editing = false) {
        SDL_Event e{};
        e.type = editing ? SDL_TEXTEDITING : SDL_TEXTINPUT;
        if (editing)
            snprintf(e.edit.text, sizeof(e.edit.text), "%s", t);
        else
            snprintf(e.text.text, sizeof(e.text.text), "%s", t);
        return e;
    }
    // Capitals become the same key with left Shift: "Eha" gives Shift+E, H, A. Characters other
    // than letters are skipped without an error.
    static std::vector<SDL_Event> keys(const char* letters) {
        std::vector<SDL_Event> out;
        for (const char* c = letters; *c; c++) {
            if (*c >= 'a' && *c <= 'z')
                out.push_back(key(static_cast<SDL_Scancode>(SDL_SCANCODE_A + *c - 'a')));
            else if (*c >= 'A' && *c <= 'Z')
                out.push_back(key(static_cast<SDL_Scancode>(SDL_SCANCODE_A + *c - 'A'), KMOD_LSHIFT));
        }
        return out;
    }
    // The unit for a finished syllable. The tests OR in 0x20000 for one still being composed,
    // which is why such units also appear as 0x30000 plus a glyph. Only the first UTF-16 unit is
    // read, enough for a precomposed syllable.
    static s32 glyph(const char16_t* s) { return 0x10000 + ko_charset_glyph(s[0]); }
    u32 saved_frame_ = 0;
};

TEST_F(Typing, TabTurnsTypingOnAndLatinKeysPassOnlyThePlainSet) {
    pc_typing_editor_open(0);
    EXPECT_EQ(pc_typing_takes_keys(), 0) << "typing is off until Tab";
    // Keys pressed while typing is off are dropped, not queued: the Tab frame after this one comes
    // back empty too.
    EXPECT_TRUE(frame(keys("ab")).empty());
    EXPECT_TRUE(frame({key(SDL_SCANCODE_TAB)}).empty());
    EXPECT_EQ(pc_typing_takes_keys(), 1);
    // Tab's auto-repeat does not flip it back.
    frame({key(SDL_SCANCODE_TAB, 0, true)});
    EXPECT_EQ(pc_typing_takes_keys(), 1);
    // 21 events give 17 units. Shift+2, the semicolon, Ctrl+A and the repeated Return type
    // nothing, while the repeated Backspace does count. Caps Lock and Shift together cancel out to
    // a small 'a'.
    const std::vector<s32> units = frame({key(SDL_SCANCODE_A), key(SDL_SCANCODE_A, KMOD_LSHIFT),
                                          key(SDL_SCANCODE_A, KMOD_CAPS), key(SDL_SCANCODE_A, KMOD_CAPS | KMOD_RSHIFT),
                                          key(SDL_SCANCODE_2, KMOD_LSHIFT), key(SDL_SCANCODE_1, KMOD_LSHIFT),
                                          key(SDL_SCANCODE_SLASH, KMOD_LSHIFT), key(SDL_SCANCODE_SEMICOLON),
                                          key(SDL_SCANCODE_KP_7), key(SDL_SCANCODE_0), key(SDL_SCANCODE_SPACE),
                                          key(SDL_SCANCODE_A, KMOD_LCTRL), key(SDL_SCANCODE_RETURN),
                                          key(SDL_SCANCODE_RETURN, 0, true), key(SDL_SCANCODE_RETURN, KMOD_LSHIFT),
                                          key(SDL_SCANCODE_BACKSPACE), key(SDL_SCANCODE_BACKSPACE, 0, true),
                                          key(SDL_SCANCODE_LEFT), key(SDL_SCANCODE_RIGHT), key(SDL_SCANCODE_UP),
                                          key(SDL_SCANCODE_DOWN)});
    // The codes above the characters are 256 Backspace, 257 to 260 left, right, up and down, 261
    // Return and 262 Shift+Return.
    EXPECT_EQ(units, (std::vector<s32>{'a', 'A', 'A', 'a', '!', '?', '7', '0', ' ', 261, 262, 256, 256, 257, 258,
                                       259, 260}));
    // Outside an editor nothing is typed.
    pc_typing_editor_close();
    EXPECT_EQ(pc_typing_key('a'), 0);
    EXPECT_EQ(pc_typing_takes_keys(), 0);
}

TEST_F(Typing, RingKeepsTheFirst128) {
    pc_typing_editor_open(0);
    frame({key(SDL_SCANCODE_TAB)});
    // Each call answers 1, the last two included: with the ring full a key still counts as taken,
    // though only 128 of the 130 units come out.
    for (int i = 0; i < 130; i++) EXPECT_EQ(pc_typing_key(i % 2 ? 'b' : 'a'), 1);
    const std::vector<s32> units = frame();
    ASSERT_EQ(units.size(), 128u);
    for (size_t i = 0; i < units.size(); i++) ASSERT_EQ(units[i], i % 2 ? 'b' : 'a');
}

TEST_F(Typing, AnEditorThatStopsPollingGivesTheKeysBack) {
    pc_typing_editor_open(0);
    EXPECT_TRUE(pc_typing_editor_taking_input()) << "taking input before its first poll";
    frame({key(SDL_SCANCODE_TAB)});
    // The Tab frame polled at 100 and left the counter at 101. This makes it 102, two frames after
    // the poll and still alive; the next step to 103 is where the editor loses the keys.
    pc_frame_counter += 1;  // polled two frames ago
    EXPECT_EQ(pc_typing_takes_keys(), 1);
    pc_frame_counter += 1;  // three frames: silent
    EXPECT_EQ(pc_typing_takes_keys(), 0);
    EXPECT_EQ(pc_typing_key('a'), 0);
    frame();  // polls again
    EXPECT_EQ(pc_typing_takes_keys(), 1);
    // Typing is kept for the next editor; a no-text editor takes none.
    pc_typing_editor_close();
    // The argument picks the kind of editor: 0 is the plain one, 1 starts in Latin even in Korean
    // mode, and 2 takes no text. The typing mode itself stays on across the change.
    pc_typing_editor_open(2);
    EXPECT_EQ(g_pc_typing_mode, 1);
    EXPECT_EQ(pc_typing_takes_keys(), 0);
    EXPECT_FALSE(pc_typing_editor_takes_text());
}

TEST_F(Typing, KeyHeldWhenTypingBeganTypesNothingUntilPressedAgain) {
    g_pc_settings.text_input = 1;  // the system input method sends its text too
    // Marked before the editor opens, because with the system input method opening is what starts
    // typing, and the layer has to find the key already down.
    s_keys[SDL_SCANCODE_A] = 1;
    pc_typing_editor_open(0);
    EXPECT_EQ(s_text_starts, 1);
    EXPECT_TRUE(frame({key(SDL_SCANCODE_A, 0, true), text("a"), key(SDL_SCANCODE_A, 0, true), text("a")}).empty());
    // Released and pressed again: it types.
    s_keys[SDL_SCANCODE_A] = 0;
    // No key-up event is sent; the cleared state alone tells of the release. The key event and the
    // text both arrive, yet one 'a' comes out, since only the text types.
    EXPECT_EQ(frame({key(SDL_SCANCODE_A), text("a")}), std::vector<s32>{'a'});
    // Letters come only as text with the system input method; editing keys
    // still come from key events.
    EXPECT_EQ(frame({key(SDL_SCANCODE_B), key(SDL_SCANCODE_BACKSPACE), key(SDL_SCANCODE_LEFT)}),
              (std::vector<s32>{256, 257}));
}

TEST_F(Typing, SystemInputMethodCompositionAndCommit) {
    g_pc_settings.text_input = 1;
    g_pc_ko_mode = 1;
    pc_typing_editor_open(0);
    EXPECT_EQ(pc_typing_takes_keys(), 1) << "the system input method turns typing on";
    // The built-in toggle belongs to the built-in input only.
    EXPECT_TRUE(pc_typing_ime_korean());
    pc_typing_toggle_korean();
    EXPECT_TRUE(pc_typing_ime_korean());
    // Each change of the composition sends 263, which takes back the syllable on show, before the
    // new one. The commit does the same and then writes 갈 without the 0x20000 mark. The '*' comes
    // out as 0x7C.
    const std::vector<s32> units = frame({text("가", true), text("갈", true), text("갈"), text("a*")});
    EXPECT_EQ(units, (std::vector<s32>{glyph(u"가") | 0x20000, 263, glyph(u"갈") | 0x20000, 263, glyph(u"갈"), 'a',
                                       0x7C}));
    // Silent for three frames: text input stops, and starts again at the next poll.
    pc_frame_counter += 3;
    pc_typing_frame();
    EXPECT_EQ(s_text_stops, 1);
    // frame() does its upkeep before its drain, so the poll it makes is first visible to the
    // pc_typing_frame() that follows.
    frame();
    pc_typing_frame();
    EXPECT_EQ(s_text_starts, 2);
    frame({text("가", true)});
    pc_typing_commit_composition();
    // One call in the whole test: the commits that arrived as text did not go through the clear
    // hook.
    EXPECT_EQ(s_clears, 1);
}

TEST_F(Typing, BuiltInHangulComposesInTheEditor) {
    g_pc_ko_mode = 1;
    pc_typing_editor_open(0);
    EXPECT_EQ(pc_typing_takes_keys(), 1) << "Korean mode turns typing on";
    EXPECT_TRUE(pc_typing_korean());
    // Glyph 2350 is the lone ㄱ that the R key gives; further down 2354 is the lone ㄸ and 2369 the
    // lone ㅏ.
    const s32 ga = glyph(u"가"), gal = glyph(u"갈"), g = 0x10000 + 2350;
    struct Case {
        const char* keys;
        std::vector<s32> units;
    };
    // The rows are one running composition, so their order matters: ㄱ, 가, 갈, 갉, and then a vowel
    // that pulls the last ㄱ over into a new syllable.
    const Case cases[] = {
        {"r", {g | 0x20000}},
        {"k", {263, ga | 0x20000}},
        {"f", {263, gal | 0x20000}},
        {"r", {263, glyph(u"갉") | 0x20000}},
        // The second final moves on: 갈 is written, 가 shown.
        {"k", {263, gal, ga | 0x20000}},
    };
    for (const Case& c : cases) EXPECT_EQ(frame(keys(c.keys)), c.units) << c.keys;
    // Backspace takes one jamo: 가 → ㄱ → nothing, then a real backspace.
    EXPECT_EQ(frame({key(SDL_SCANCODE_BACKSPACE)}), (std::vector<s32>{263, g | 0x20000}));
    // 263 with nothing after it: the shown ㄱ goes and the composition is empty, so the next
    // Backspace reaches the editor as 256.
    EXPECT_EQ(frame({key(SDL_SCANCODE_BACKSPACE)}), std::vector<s32>{263});
    EXPECT_EQ(frame({key(SDL_SCANCODE_BACKSPACE)}), std::vector<s32>{256});
    // Enter flushes the syllable first.
    EXPECT_EQ(frame(keys("rk")), (std::vector<s32>{g | 0x20000, 263, ga | 0x20000}));
    EXPECT_EQ(frame({key(SDL_SCANCODE_RETURN)}), (std::vector<s32>{263, ga, 261}));
    // 똠 is not in KS X 1001: shown as its initial, and never written.
    EXPECT_EQ(frame(keys("Eha")), (std::vector<s32>{0x30000 + 2354, 263, 0x30000 + ko_charset_glyph(u'또'), 263,
                                                    0x30000 + 2354}));
    // No glyph stands between 263 and 261: the shown initial is taken back and the syllable is
    // lost, while Return still goes through.
    EXPECT_EQ(frame({key(SDL_SCANCODE_RETURN)}), (std::vector<s32>{263, 261}));
    // Shift+2 passes through the game's ASCII codes in Korean mode; the
    // toggle key (Shift+Space) flushes and switches to Latin.
    EXPECT_EQ(frame({key(SDL_SCANCODE_2, KMOD_LSHIFT), key(SDL_SCANCODE_8, KMOD_LSHIFT)}),
              (std::vector<s32>{'@', 0x7C}));
    frame(keys("r"));
    // The ㄱ left from the frame before is written first, the toggle itself types no space, and R
    // already comes out as a Latin letter.
    EXPECT_EQ(frame({key(SDL_SCANCODE_SPACE, KMOD_LSHIFT), key(SDL_SCANCODE_R)}),
              (std::vector<s32>{263, 0x10000 + 2350, 'r'}));
    EXPECT_FALSE(pc_typing_korean());
    // Caps Lock counts only outside Hangul typing.
    EXPECT_EQ(frame({key(SDL_SCANCODE_R, KMOD_CAPS)}), std::vector<s32>{'R'});
    // A rejected composition is dropped by the built-in input.
    frame({key(SDL_SCANCODE_LANG1)});
    EXPECT_TRUE(pc_typing_korean());
    frame(keys("r"));
    pc_typing_preedit_rejected();
    // With ㄱ dropped, K starts afresh as a lone ㅏ: no 263, as nothing is on show, and no 가.
    EXPECT_EQ(frame(keys("k")), (std::vector<s32>{0x30000 + 2369}));
}

TEST_F(Typing, LatinEditorStartsLatinInKoreanMode) {
    g_pc_ko_mode = 1;
    pc_typing_editor_open(1);
    EXPECT_FALSE(pc_typing_korean());
    // No Tab was pressed: Korean mode has turned typing on, and the editor kind only changes the
    // starting script.
    EXPECT_EQ(frame(keys("rk")), (std::vector<s32>{'r', 'k'}));
    pc_typing_osk_toggle_korean();
    EXPECT_TRUE(pc_typing_korean());
    EXPECT_EQ(pc_typing_osk_key('r'), 1);
    pc_typing_editor_close();
    EXPECT_EQ(pc_typing_osk_key('r'), 0);
}

TEST_F(Typing, BindingsThatBelongToTyping) {
    struct Case {
        s32 binding;
        s32 types;
    };
    // The answer is 1 for keys that typing uses, modifiers and the toggle key included. F1,
    // Escape, Delete and Home answer 0, as does -1, while a code above SDL's scancode range
    // answers 1.
    const Case cases[] = {
        {-1, 0},
        {0x10000 | 1, 1},
        {SDL_SCANCODE_A, 1},
        {SDL_SCANCODE_1, 1},
        {SDL_SCANCODE_SPACE, 1},
        {SDL_SCANCODE_RETURN, 1},
        {SDL_SCANCODE_TAB, 1},
        {SDL_SCANCODE_BACKSPACE, 1},
        {SDL_SCANCODE_UP, 1},
        {SDL_SCANCODE_KP_8, 1},
        {SDL_SCANCODE_LSHIFT, 1},
        {SDL_SCANCODE_CAPSLOCK, 1},
        {SDL_SCANCODE_LANG1, 1},
        {SDL_SCANCODE_F1, 0},
        {SDL_SCANCODE_ESCAPE, 0},
        {SDL_SCANCODE_DELETE, 0},
        {SDL_SCANCODE_HOME, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(pc_typing_key_types(c.binding), c.types) << c.binding;
}

}  // namespace
