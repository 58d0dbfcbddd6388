// Typing into the game's text editors from the PC keyboard: the built-in
// Hangul composer or the system's input method turn key and text events into
// units of a small ring that the open editor drains once per frame. While the
// editor takes keys they are kept from the emulated pad.
#include "pc_main.h"
#include "pc_port_menus.h"
#include "pc_port_services.h"
#include "pc_ko_charset.h"
#include "pc_ko_ime.h"
#include "pc_settings.h"
#include "pc_typing_internal.h"

#include <SDL.h>

#include <cstring>

#include "sdk/vi.h"

// Two independent switches: this one is set between editor open and close, while g_pc_typing_mode
// is flipped by Tab and outlives a close. PC keys type only when both are set, the editor has
// polled lately and it accepts text.
s32 g_pc_editor_active = 0;
s32 g_pc_typing_mode = 0;

namespace {

constexpr s32 kRing = 128;
constexpr s32 kScancodes = 512;
// Editing units.
constexpr s32 kBackspace = 256;
constexpr s32 kLeft = 257;
constexpr s32 kRight = 258;
constexpr s32 kUp = 259;
constexpr s32 kDown = 260;
constexpr s32 kEnter = 261;
constexpr s32 kFinish = 262;
constexpr s32 kRemoveShown = 263;
// Flags above the character and control codes: a glyph travels as 0x10000 + its index, and
// kComposing marks a unit as unfinished, so glyph 5 still being composed is 0x30005.
constexpr s32 kGlyphUnit = 0x10000;
constexpr s32 kComposing = 0x20000;

const u8* sdl_keyboard_state(int* count) { return SDL_GetKeyboardState(count); }
void sdl_start(void) { SDL_StartTextInput(); }
void sdl_stop(void) { SDL_StopTextInput(); }
void sdl_clear(void) { SDL_ClearComposition(); }
s32 sdl_key(s32 sc) { return static_cast<s32>(SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(sc))); }
const PCTypingHooks kSdlHooks = {sdl_keyboard_state, sdl_start, sdl_stop, sdl_clear, sdl_key};
PCTypingHooks s_hooks = kSdlHooks;

s32 s_queue[kRing];
s32 s_head = 0;
s32 s_count = 0;
bool s_no_text = false;
bool s_polled = false;
// Far enough back that frame 0 does not count as a recent poll: 0 - (-8) is 8, not below 3.
s32 s_polled_frame = -8;
KoIme s_ime = {};
// The glyph last queued for the built-in composer, -1 for none. The system's input method leaves
// it at -1 and uses only s_preedit_shown.
s32 s_preedit = -1;
bool s_preedit_shown = false;
bool s_ime_shown = false;
u8 s_held_before[kScancodes];
s32 s_prev_takes = 0;
s32 s_drop_text = 0;

// A full ring drops the new unit and keeps the older ones. With s_head 126 and s_count 3 the next
// unit lands in slot 1.
void push(s32 unit) {
    if (s_count >= kRing) return;
    s_queue[(s_head + s_count) % kRing] = unit;
    s_count++;
}

void clear_ring(void) {
    s_head = 0;
    s_count = 0;
}

bool system_ime(void) { return g_pc_settings.text_input == 1; }

// The composer forgets what it holds (keeping its mode) and nothing is shown.
void drop_composition(void) {
    // Queues no kRemoveShown, so this suits callers that also empty the ring or whose editor has
    // already dealt with the unfinished character; otherwise use remove_shown.
    s_ime.count = 0;
    s_preedit = -1;
    s_preedit_shown = false;
}

// The unit of a code point, or -1 when the editor cannot take it.
s32 unit_of(u32 cp, bool composing) {
    s32 unit = -1;
    // A glyph wins over ASCII, so the plain character path is reached only without Korean mode or
    // for characters ko_charset_glyph refuses.
    const s32 glyph = g_pc_ko_mode ? ko_charset_glyph(cp) : -1;
    if (glyph >= 0) {
        unit = kGlyphUnit + glyph;
    } else if (cp < 128) {
        const s32 c = static_cast<s32>(cp);
        if (g_pc_ko_mode) {
            unit = ko_charset_ascii(c);
        } else if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == ' ' ||
                   c == '!' || c == ',' || c == '.' || c == '?') {
            unit = c;
        }
    }
    if (unit < 0) return -1;
    if (composing) {
        // Setting the flag here, only once a unit is accepted, means the next remove_shown queues
        // a removal only if something was really shown.
        s_preedit_shown = true;
        return unit | kComposing;
    }
    return unit;
}

// One kRemoveShown covers the entire composition, however many units it had. Forgetting s_preedit
// makes the next update_display queue its glyph again, even if it is the same one.
void remove_shown(void) {
    if (s_preedit_shown) push(kRemoveShown);
    s_preedit_shown = false;
    s_preedit = -1;
}

// Shows the composer's unfinished character when it changed.
void update_display(void) {
    // The 588 below is 21 vowels times 28 finals, the syllables sharing one initial: U+D55C is
    // 10588 past 0xAC00, and 10588 / 588 gives initial 18.
    const u16 code = ko_ime_preedit(&s_ime);
    s32 glyph = -1;
    if (code != 0) {
        glyph = ko_charset_glyph(code);
        // A syllable the character set lacks shows as its initial consonant.
        if (glyph < 0 && code >= 0xAC00) glyph = KO_GLYPH_SYLLABLES + (code - 0xAC00) / 588;
    }
    if (glyph == s_preedit) return;
    remove_shown();
    if (glyph >= 0) {
        push(kGlyphUnit + kComposing + glyph);
        s_preedit_shown = true;
        s_preedit = glyph;
    }
}

// Finished characters replace the unfinished one, so its removal must be queued before them. With
// nothing finished the display stays as it is.
void emit(const u16* chars, s32 n) {
    if (n <= 0) return;
    remove_shown();
    for (s32 i = 0; i < n; i++) {
        const s32 unit = unit_of(chars[i], false);
        if (unit >= 0) push(unit);
    }
}

void builtin_key(s32 unit) {
    u16 out[2];
    // The composer gets the first chance at a backspace, which then only changes the unfinished
    // character. If it declines, the key falls through to the editor like any other control unit.
    if (unit == kBackspace && ko_ime_backspace(&s_ime)) {
        update_display();
        return;
    }
    if (unit >= 256) {
        // The flushed characters must enter the ring before the control unit, or a cursor move or
        // line end would be applied ahead of the text typed before it.
        emit(out, ko_ime_flush(&s_ime, out));
        update_display();
        push(unit);
        return;
    }
    if (g_pc_ko_mode) {
        emit(out, ko_ime_key(&s_ime, unit, out));
        update_display();
        return;
    }
    const s32 u = unit_of(static_cast<u32>(unit), false);
    if (u >= 0) push(u);
}

void feed(s32 unit) {
    // With the system's input method on, characters skip the built-in composer; control units
    // still go through builtin_key.
    if (system_ime() && unit < 256) {
        push(unit);
        return;
    }
    builtin_key(unit);
}

void toggle(void) {
    u16 out[2];
    emit(out, ko_ime_toggle_mode(&s_ime, out));
    update_display();
}

// Keys down when typing begins type nothing until pressed again.
void note_held_keys(void) {
    const s32 takes = pc_typing_takes_keys();
    // Acts only on the change from not taking keys to taking them. It runs both per frame and per
    // event, so the change is noticed before the next event is handled.
    if (takes && !s_prev_takes) {
        int count = 0;
        const u8* state = s_hooks.keyboard_state(&count);
        memset(s_held_before, 0, sizeof(s_held_before));
        // The copy is cut to the smaller of the reported count and the array; keys past the count
        // stay marked as up.
        if (state != nullptr) memcpy(s_held_before, state, static_cast<size_t>(count < kScancodes ? count : kScancodes));
        s_drop_text = 0;
    }
    s_prev_takes = takes;
}

// The character of a key on the US layout, 0 for none.
s32 key_char(s32 sc, u16 mod) {
    const bool shift = (mod & KMOD_SHIFT) != 0;
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) {
        // Shift and Caps Lock cancel each other out. Caps Lock is ignored while composing Korean,
        // so there Shift alone picks the upper-case letter.
        const bool caps = (mod & KMOD_CAPS) != 0 && !pc_typing_korean();
        return (shift != caps ? 'A' : 'a') + sc - SDL_SCANCODE_A;
    }
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0) {
        // SDL numbers the row 1 to 9 and then 0, so the 0 key needs its own case. Shift+3 gives
        // digit 3 and picks '#' from the string.
        const s32 digit = sc == SDL_SCANCODE_0 ? 0 : sc - SDL_SCANCODE_1 + 1;
        return shift ? ")!@#$%^&*("[digit] : '0' + digit;
    }
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) return '1' + sc - SDL_SCANCODE_KP_1;
    if (sc == SDL_SCANCODE_KP_0) return '0';
    switch (sc) {
    case SDL_SCANCODE_SPACE: return ' ';
    case SDL_SCANCODE_APOSTROPHE: return shift ? '"' : '\'';
    case SDL_SCANCODE_COMMA: return shift ? '<' : ',';
    case SDL_SCANCODE_MINUS: return shift ? '_' : '-';
    case SDL_SCANCODE_PERIOD: return shift ? '>' : '.';
    case SDL_SCANCODE_SLASH: return shift ? '?' : '/';
    case SDL_SCANCODE_SEMICOLON: return shift ? ':' : ';';
    case SDL_SCANCODE_EQUALS: return shift ? '+' : '=';
    case SDL_SCANCODE_LEFTBRACKET: return shift ? '{' : '[';
    case SDL_SCANCODE_BACKSLASH: return shift ? '|' : '\\';
    case SDL_SCANCODE_RIGHTBRACKET: return shift ? '}' : ']';
    case SDL_SCANCODE_GRAVE: return shift ? '~' : '`';
    default: return 0;
    }
}

void key_down(const SDL_KeyboardEvent& key) {
    const s32 sc = key.keysym.scancode;
    const bool fresh = key.repeat == 0;
    const u16 mod = key.keysym.mod;
    if (sc >= 0 && sc < kScancodes) {
        if (fresh) {
            // A new press ends the key's held mark, including one set because the keyboard state
            // already showed this very press.
            s_held_before[sc] = 0;
            s_drop_text = 0;
        } else if (s_held_before[sc] && g_pc_typing_mode) {
            // The repeat of an old key may be followed by a text event with its character; the
            // flag makes pc_typing_handle_event swallow that one too.
            s_drop_text = 1;
            return;
        }
    }
    if (sc == SDL_SCANCODE_TAB) {
        // Without this a held Tab would flip the mode with every repeat.
        if (!fresh) return;
        g_pc_typing_mode = !g_pc_typing_mode;
        clear_ring();
        drop_composition();
        // The built-in composer works from key events, so SDL's text input is not needed.
        if (g_pc_typing_mode && !system_ime()) s_hooks.stop_text_input();
        return;
    }
    if (!g_pc_typing_mode) return;
    // Tested before the modifier filter below, which would otherwise discard right Alt, and before
    // Space can type a blank.
    if (sc == SDL_SCANCODE_LANG1 || sc == SDL_SCANCODE_RALT || (sc == SDL_SCANCODE_SPACE && (mod & KMOD_SHIFT))) {
        if (fresh) pc_typing_toggle_korean();
        return;
    }
    switch (sc) {
    case SDL_SCANCODE_BACKSPACE: pc_typing_key(kBackspace); return;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
        // Enter ignores repeats, unlike Backspace and the arrows, so holding it acts once.
        if (fresh) pc_typing_key((mod & (KMOD_SHIFT | KMOD_CTRL)) ? kFinish : kEnter);
        return;
    case SDL_SCANCODE_RIGHT: pc_typing_key(kRight); return;
    case SDL_SCANCODE_LEFT: pc_typing_key(kLeft); return;
    case SDL_SCANCODE_DOWN: pc_typing_key(kDown); return;
    case SDL_SCANCODE_UP: pc_typing_key(kUp); return;
    default: break;
    }
    // Under the system's input method characters arrive as text events; taking them from the key
    // as well would type them twice.
    if ((mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) || system_ime()) return;
    const s32 c = key_char(sc, mod);
    if (c != 0) pc_typing_key(c);
}

void system_input(const char* text, bool composing) {
    if (text == nullptr || !pc_typing_takes_keys() || !system_ime()) return;
    // Each event carries the whole text anew, so what was shown goes first, both for a longer
    // composition and for its final form.
    remove_shown();
    u32 cp = 0;
    while (ko_utf8_next(&text, &cp)) {
        const s32 unit = unit_of(cp, composing);
        if (unit >= 0) push(unit);
    }
}

}  // namespace

void pc_typing_set_hooks(const PCTypingHooks* hooks) { s_hooks = hooks != nullptr ? *hooks : kSdlHooks; }

void pc_typing_reset(void) {
    g_pc_editor_active = 0;
    g_pc_typing_mode = 0;
    clear_ring();
    s_no_text = false;
    s_polled = false;
    s_polled_frame = -8;
    ko_ime_init(&s_ime);
    drop_composition();
    s_ime_shown = false;
    memset(s_held_before, 0, sizeof(s_held_before));
    s_prev_takes = 0;
    s_drop_text = 0;
}

// A poll at frame 100 counts through frame 102 and lapses at 103. Widening to 64 bits keeps the
// negative start value and large counters comparable.
bool pc_typing_editor_listening(void) {
    return static_cast<s64>(pc_frame_counter) - static_cast<s64>(s_polled_frame) < 3;
}

bool pc_typing_editor_taking_input(void) {
    // A newly opened editor counts as taking input until its first pop; from then on it must keep
    // polling.
    return g_pc_editor_active && (!s_polled || pc_typing_editor_listening());
}

bool pc_typing_editor_takes_text(void) { return pc_typing_editor_taking_input() && !s_no_text; }

s32 pc_typing_takes_keys(void) { return g_pc_typing_mode && pc_typing_editor_takes_text() ? 1 : 0; }

bool pc_typing_system_ime(void) { return system_ime(); }

bool pc_typing_ime_korean(void) { return g_pc_ko_mode && s_ime.mode == 1; }

bool pc_typing_korean(void) { return pc_typing_ime_korean() && !system_ime(); }

s32 pc_typing_key_types(s32 key) {
    if (key < 0) return 0;
    if (key & 0x10000) return 1;
    if ((key >= 79 && key <= 82) || (key >= 84 && key <= 99) || key == 103 || key == 133 ||
        (key >= 176 && key <= 221) || key == 57 || (key >= 144 && key <= 152) || (key >= 224 && key <= 231))
        return 1;
    // The remaining keys go by the current layout: key codes from 32 up except 127 count, unless
    // they carry SDL's mask for keys without a character. Escape (27) and F1 therefore give 0.
    const s32 code = s_hooks.key_from_scancode(key);
    if (code == SDLK_BACKSPACE || code == SDLK_TAB || code == SDLK_RETURN) return 1;
    return code >= 32 && code != 127 && (code & SDLK_SCANCODE_MASK) == 0 ? 1 : 0;
}

void pc_typing_editor_open(s32 kind) {
    // Kind 2 accepts no text, which keeps pc_typing_takes_keys at 0 even if typing mode is turned
    // on below.
    s_no_text = kind == 2;
    clear_ring();
    s_polled = false;
    ko_ime_init(&s_ime);
    drop_composition();
    pc_ko_osk_reset();
    if (g_pc_ko_mode) {
        // Kind 1 starts with the composer out of Korean, other kinds in it. This follows
        // ko_ime_init so that the choice stands.
        s_ime.mode = kind == 1 ? 0 : 1;
        g_pc_typing_mode = 1;
    }
    if (s_no_text) {
        s_hooks.stop_text_input();
    } else if (system_ime()) {
        // Text events are accepted only in typing mode, so the system's input method needs it on.
        // s_ime_shown records the start, and pc_typing_frame does not repeat it.
        g_pc_typing_mode = 1;
        s_hooks.start_text_input();
        s_ime_shown = true;
    } else if (g_pc_typing_mode) {
        s_hooks.stop_text_input();
    }
    g_pc_editor_active = 1;
}

void pc_typing_editor_close(void) {
    g_pc_editor_active = 0;
    s_no_text = false;
    clear_ring();
    drop_composition();
    if (system_ime()) s_hooks.stop_text_input();
    s_ime_shown = false;
}

bool pc_typing_pop(s32* unit) {
    // Recorded even when the ring is empty, since the call itself is the sign that the editor is
    // still listening. An empty ring leaves *unit untouched.
    s_polled_frame = static_cast<s32>(pc_frame_counter);
    s_polled = true;
    if (s_count == 0) return false;
    *unit = s_queue[s_head];
    s_head = (s_head + 1) % kRing;
    s_count--;
    return true;
}

void pc_typing_preedit_rejected(void) {
    if (!system_ime()) drop_composition();
}

void pc_typing_commit_composition(void) {
    // Must come before drop_composition, which clears the flag tested here.
    if (system_ime() && s_preedit_shown) s_hooks.clear_composition();
    drop_composition();
}

void pc_typing_frame(void) {
    note_held_keys();
    if (g_pc_editor_active && !s_no_text && system_ime()) {
        const bool taking = pc_typing_editor_taking_input();
        // Calls SDL only on a change: an editor that stops polling for three frames loses text
        // input, and gets it back once it polls again.
        if (taking != s_ime_shown) {
            s_ime_shown = taking;
            if (taking)
                s_hooks.start_text_input();
            else
                s_hooks.stop_text_input();
        }
    }
}

void pc_typing_handle_event(const SDL_Event* event) {
    if (event == nullptr) return;
    note_held_keys();
    // Asks for takes_text rather than takes_keys, because Tab has to get through while typing mode
    // is off.
    if (!pc_typing_editor_takes_text()) return;
    switch (event->type) {
    case SDL_TEXTEDITING: pc_typing_system_editing(event->edit.text); break;
    case SDL_TEXTINPUT:
        if (s_drop_text) {
            s_drop_text = 0;
            break;
        }
        pc_typing_system_text(event->text.text);
        break;
    case SDL_KEYDOWN: key_down(event->key); break;
    default: break;
    }
}

void pc_typing_system_editing(const char* text) { system_input(text, true); }
void pc_typing_system_text(const char* text) { system_input(text, false); }

// Returns 1 when the key was taken from the pad's side, even if it produced no unit or the ring
// was full.
s32 pc_typing_key(s32 unit) {
    if (!pc_typing_takes_keys()) return 0;
    feed(unit);
    return 1;
}

// Needs only an open editor, so it works with typing mode off and without recent polling.
s32 pc_typing_osk_key(s32 unit) {
    if (!g_pc_editor_active) return 0;
    feed(unit);
    return 1;
}

void pc_typing_toggle_korean(void) {
    if (g_pc_typing_mode && !system_ime()) toggle();
}

void pc_typing_osk_toggle_korean(void) {
    if (g_pc_ko_mode && g_pc_editor_active) toggle();
}
