// The Korean on-screen keyboard: its layout and cursor, the pad and the
// fingers while the text editor shows it, and its drawing in the editor's
// place. Keys go to the typing layer; the game itself sees only START.
#include "pc_ko_osk.h"

#include "pc_gx_screen.h"
#include "pc_ko_charset.h"
#include "pc_ko_ime.h"
#include "pc_main.h"
#include "pc_port_menus.h"
#include "pc_port_services.h"

#include <cstdio>
#include <cstring>

#include "m_font_pc_hooks.h"
#include "sdk/vi.h"

namespace {

// Runs a five-row keyboard whose cursor, shift state and repeat timers live in static state shared
// by pad, touch and drawing. Drawing comes first in the flow: it stamps the frame and stores the
// keyboard's corner, which makes the keyboard count as active and lets touches be matched to keys.
// Pad reads and touches then move the cursor or press a key, and a press becomes one unit sent to
// the typing layer. While active, pad reads are stripped of the stick and of the buttons the
// keyboard uses.
constexpr KoOskKey ch(char c, s32 column) { return KoOskKey{KO_OSK_CHAR, static_cast<u8>(c), column, 1}; }

const KoOskKey kRow0[] = {ch('1', 0), ch('2', 1), ch('3', 2), ch('4', 3), ch('5', 4),
                          ch('6', 5), ch('7', 6), ch('8', 7), ch('9', 8), ch('0', 9)};
const KoOskKey kRow1[] = {ch('q', 0), ch('w', 1), ch('e', 2), ch('r', 3), ch('t', 4),
                          ch('y', 5), ch('u', 6), ch('i', 7), ch('o', 8), ch('p', 9)};
const KoOskKey kRow2[] = {ch('a', 0), ch('s', 1), ch('d', 2), ch('f', 3), ch('g', 4),
                          ch('h', 5), ch('j', 6), ch('k', 7), ch('l', 8), ch('?', 9)};
const KoOskKey kRow3[] = {{KO_OSK_SHIFT, 0, 0, 1}, ch('z', 1), ch('x', 2), ch('c', 3), ch('v', 4),
                          ch('b', 5),              ch('n', 6), ch('m', 7), ch(',', 8), ch('.', 9)};
// Widths 2 + 4 + 2 + 2 fill the same ten columns as the rows above, so each column has a key in
// every row.
const KoOskKey kRow4[] = {{KO_OSK_TOGGLE, 0, 0, 2}, {KO_OSK_SPACE, ' ', 2, 4}, {KO_OSK_BACKSPACE, 0, 6, 2},
                          {KO_OSK_DONE, 0, 8, 2}};

struct Row {
    const KoOskKey* keys;
    s32 count;
};
const Row kRows[KO_OSK_ROWS] = {{kRow0, 10}, {kRow1, 10}, {kRow2, 10}, {kRow3, 10}, {kRow4, 4}};

// The console pad's buttons.
constexpr u16 kLeft = 0x0001, kRight = 0x0002, kDown = 0x0004, kUp = 0x0008;
constexpr u16 kZ = 0x0010, kR = 0x0020, kL = 0x0040, kA = 0x0100, kB = 0x0200, kX = 0x0400, kY = 0x0800;
// What still reaches the game while the keyboard is up.
constexpr u16 kPassed = 0x1000 | 0x2000 | 0x4000 | 0x8000 | 0x0080;

// Editing units of the typing layer.
constexpr s32 kUnitBackspace = 256, kUnitLeft = 257, kUnitRight = 258, kUnitUp = 259, kUnitDown = 260;
// Editing units start at 256, above any byte, so characters and commands can travel through the
// same call.
constexpr s32 kUnitEnter = 261;

// Counted in handled frames: 15 before a held direction repeats, then 5 between repeats.
constexpr s32 kFirstRepeat = 15, kNextRepeat = 5;
constexpr s32 kStickThreshold = 40;
// The grid spacing of the keys, used by both drawing and touch; changing it in one place keeps
// them in step.
constexpr f32 kKeyW = 21.0f, kKeyH = 17.0f;

// Compares addresses, not contents, so the key must come from the row tables themselves.
s32 index_in_row(s32 row, const KoOskKey* key) {
    if (row < 0 || row >= KO_OSK_ROWS) return -1;
    for (s32 i = 0; i < kRows[row].count; i++)
        if (&kRows[row].keys[i] == key) return i;
    return -1;
}

// The driving state.
KoOsk s_osk = {1, 0, 0};
// The key under a finger, lit next to the cursor's key until the finger lifts or A is pressed.
const KoOskKey* s_touched = nullptr;
s32 s_stick_dx = 0, s_stick_dy = 0, s_stick_timer = 0;
s32 s_dpad = -1, s_dpad_timer = 0;
// Buttons of the last read, against which new presses are told from held ones.
u16 s_prev_buttons = 0;
s64 s_handled_frame = -1;
// Starts at -8 so that the keyboard is not taken as just drawn when the frame counter is still 0.
s64 s_drawn_frame = -8;
f32 s_left = 0.0f, s_top = 0.0f;

s64 frame_now(void) { return static_cast<s64>(pc_frame_counter); }

void send_key(s32 unit) { pc_typing_osk_key(unit); }

// A null key stands for the one under the cursor. The character comes from ko_osk_press, which
// works it out before a one-time shift is cleared.
void press(const KoOskKey* key) {
    u8 c = 0;
    key = ko_osk_press(&s_osk, key, &c);
    if (key == nullptr) return;
    switch (key->type) {
    case KO_OSK_CHAR:
    case KO_OSK_SPACE: send_key(c); break;
    case KO_OSK_TOGGLE: pc_typing_osk_toggle_korean(); break;
    case KO_OSK_BACKSPACE: send_key(kUnitBackspace); break;
    case KO_OSK_DONE: send_key(kUnitEnter); break;
    default: break;  // shift: only flipped
    }
}

// The direction of a stick axis: low gives `low`, high its opposite.
s32 stick_dir(s32 v, s32 low) {
    if (v <= -kStickThreshold) return low;
    if (v >= kStickThreshold) return -low;
    return 0;
}

void handle_stick(s32 stick_x, s32 stick_y) {
    const s32 dx = stick_dir(stick_x, -1);
    const s32 dy = stick_dir(stick_y, 1);  // up on the stick is up a row
    // Any change of direction moves at once and restarts the long delay. Letting go lands here
    // too, with a move of 0, 0 that does nothing.
    if (dx != s_stick_dx || dy != s_stick_dy) {
        s_stick_dx = dx;
        s_stick_dy = dy;
        s_stick_timer = kFirstRepeat;
        ko_osk_move(&s_osk, dx, dy);
        return;
    }
    if (dx == 0 && dy == 0) return;
    if (--s_stick_timer <= 0) {
        ko_osk_move(&s_osk, dx, dy);
        s_stick_timer = kNextRepeat;
    }
}

// The direction pad moves the text caret, not the keyboard's cursor. With several directions held,
// the first in the order left, right, up, down counts.
void handle_dpad(u16 buttons) {
    static const u16 kBits[4] = {kLeft, kRight, kUp, kDown};
    static const s32 kUnits[4] = {kUnitLeft, kUnitRight, kUnitUp, kUnitDown};
    s32 dir = -1;
    for (s32 i = 0; i < 4 && dir < 0; i++)
        if (buttons & kBits[i]) dir = i;
    if (dir != s_dpad) {
        s_dpad = dir;
        s_dpad_timer = kFirstRepeat;
        if (dir >= 0) send_key(kUnits[dir]);
        return;
    }
    if (dir < 0) return;
    if (--s_dpad_timer <= 0) {
        send_key(kUnits[dir]);
        s_dpad_timer = kNextRepeat;
    }
}

void handle_buttons(u16 buttons) {
    // Only buttons that were up at the last read count, so holding A types one character.
    const u16 fresh = static_cast<u16>(buttons & ~s_prev_buttons);
    if (fresh & kA) {
        // Drops the finger's highlight, so that after A only the cursor's key is lit.
        s_touched = nullptr;
        press(nullptr);
    }
    if (fresh & kB) send_key(kUnitBackspace);
    if (fresh & kX) pc_typing_osk_toggle_korean();
    if (fresh & kY) s_osk.shift = !s_osk.shift;
    if (fresh & kZ) send_key(kUnitEnter);
    if (fresh & kL) send_key(kUnitLeft);
    if (fresh & kR) send_key(kUnitRight);
}

// Writes one code point of up to 16 bits as UTF-8: 0xD55C becomes ED 95 9C.
void put_utf8(u32 cp, char* out, size_t room) {
    if (room == 0) return;
    char buf[4];
    size_t n;
    if (cp < 0x80) {
        buf[0] = static_cast<char>(cp);
        n = 1;
    } else if (cp < 0x800) {
        buf[0] = static_cast<char>(0xC0 | cp >> 6);
        buf[1] = static_cast<char>(0x80 | (cp & 0x3F));
        n = 2;
    } else {
        buf[0] = static_cast<char>(0xE0 | cp >> 12);
        buf[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        buf[2] = static_cast<char>(0x80 | (cp & 0x3F));
        n = 3;
    }
    // A character that does not fit with its end mark is left out whole, since part of a sequence
    // would not be valid UTF-8.
    if (n >= room) n = 0;
    memcpy(out, buf, n);
    out[n] = '\0';
}

// A text in the game's bytes at (x, y) of the text space; centred moves it
// left by half its width.
void draw_text(Game* game, const char* utf8, f32 x, f32 y, f32 scale, u8 r, u8 g, u8 b, bool centred) {
    u8 bytes[64];
    const size_t n = pc_ko_encode_utf8(utf8, bytes, sizeof bytes);
    if (n == 0) return;
    const s32 count = static_cast<s32>(n);
    // The measured width is for scale 1, so it is scaled before half of it is taken off.
    if (centred) x -= static_cast<f32>(mFont_GetStringWidth(bytes, count, 1)) * scale * 0.5f;
    mFont_SetLineStrings(game, bytes, count, r, g, b, x, y, scale, scale, 255, 0, 0, 0);
}

}  // namespace

void ko_osk_init(KoOsk* osk) { *osk = KoOsk{1, 0, 0}; }

s32 ko_osk_row_len(s32 row) { return row >= 0 && row < KO_OSK_ROWS ? kRows[row].count : 0; }

const KoOskKey* ko_osk_row_key(s32 row, s32 index) {
    if (index < 0 || index >= ko_osk_row_len(row)) return nullptr;
    return &kRows[row].keys[index];
}

// Finds the key that covers a column, so a wide key answers for several: in the bottom row,
// columns 2 to 5 all give space. Columns outside the grid are clamped; a row outside it gives
// null.
const KoOskKey* ko_osk_key_at(s32 row, s32 column) {
    const s32 n = ko_osk_row_len(row);
    if (n == 0) return nullptr;
    if (column < 0) column = 0;
    if (column > KO_OSK_COLUMNS - 1) column = KO_OSK_COLUMNS - 1;
    for (s32 i = 0; i < n; i++) {
        const KoOskKey& k = kRows[row].keys[i];
        if (column >= k.column && column < k.column + k.width) return &k;
    }
    return &kRows[row].keys[n - 1];
}

const KoOskKey* ko_osk_current(const KoOsk* osk) {
    return ko_osk_key_at(osk->row, static_cast<s32>(osk->column));
}

// Moves by one key sideways and by one row up or down, wrapping at the edges; only the signs of dx
// and dy matter.
void ko_osk_move(KoOsk* osk, s32 dx, s32 dy) {
    if (osk->row < 0 || osk->row >= KO_OSK_ROWS) osk->row = 0;
    if (dx != 0) {
        const s32 n = kRows[osk->row].count;
        s32 i = index_in_row(osk->row, ko_osk_current(osk));
        // A step left is written as n - 1 steps right, which keeps the remainder from going
        // negative: from index 0 of 10 it lands on 9.
        i = (i + (dx < 0 ? n - 1 : 1)) % n;
        osk->column = static_cast<u32>(kRows[osk->row].keys[i].column);
    }
    if (dy != 0) {
        const KoOskKey* key = ko_osk_current(osk);
        // Leaving a wide key starts from its left column: from 'v' down to space and up again, the
        // cursor lands on 'x' in column 2.
        if (key->width > 1) osk->column = static_cast<u32>(key->column);
        osk->row = (osk->row + (dy < 0 ? KO_OSK_ROWS - 1 : 1)) % KO_OSK_ROWS;
    }
}

// The byte a key types, 0 for keys that type nothing. Shift follows a US keyboard for the digits:
// '3' picks index 2 of the string, '#'.
u8 ko_osk_char(const KoOskKey* key, u32 shift) {
    if (key == nullptr) return 0;
    if (key->type == KO_OSK_SPACE) return ' ';
    if (key->type != KO_OSK_CHAR) return 0;
    const u8 c = key->character;
    if (!shift) return c;
    if (c >= 'a' && c <= 'z') return static_cast<u8>(c - 'a' + 'A');
    if (c >= '1' && c <= '9') return static_cast<u8>("!@#$%^&*("[c - '1']);
    switch (c) {
    case '0': return ')';
    case ',': return '<';
    case '.': return '>';
    case '?': return '/';
    default: return c;
    }
}

const KoOskKey* ko_osk_press(KoOsk* osk, const KoOskKey* key, u8* out) {
    if (key == nullptr) key = ko_osk_current(osk);
    if (key == nullptr) return nullptr;
    // Read before the shift state changes below, or a shifted letter would come out in lower case.
    if (out != nullptr) *out = ko_osk_char(key, osk->shift);
    if (key->type == KO_OSK_SHIFT)
        osk->shift = !osk->shift;
    else if (key->type == KO_OSK_CHAR)
        osk->shift = 0;
    return key;
}

// The label follows the shift state as the typed character does, so the keys show what a press
// would give.
void ko_osk_label(const KoOskKey* key, bool hangul, u32 shift, char* out, size_t room) {
    if (room == 0) return;
    out[0] = '\0';
    if (key == nullptr) return;
    const char* fixed = nullptr;
    switch (key->type) {
    case KO_OSK_SHIFT: fixed = "^"; break;
    case KO_OSK_TOGGLE: fixed = "\xed\x95\x9c/\xec\x98\x81"; break;  // 한/영
    case KO_OSK_SPACE: fixed = ""; break;
    case KO_OSK_BACKSPACE: fixed = "<-"; break;
    case KO_OSK_DONE: fixed = "\xed\x99\x95\xec\xa0\x95"; break;  // 확정
    default: break;
    }
    if (fixed != nullptr) {
        snprintf(out, room, "%s", fixed);
        return;
    }
    const u8 c = ko_osk_char(key, shift);
    // Keys without a Korean letter, such as digits, give 0 here and show their plain character.
    const u16 jamo = hangul ? ko_ime_key_jamo(c) : 0;
    put_utf8(jamo != 0 ? jamo : c, out, room);
}

// The drawing must be at most two frames old, so the keyboard goes inactive by itself once the
// editor stops drawing it.
bool pc_ko_osk_active(void) {
    return g_pc_ko_mode && g_pc_editor_active && frame_now() - s_drawn_frame <= 2 && pc_typing_editor_listening();
}

const KoOsk* pc_ko_osk_state(void) { return &s_osk; }

// Goes further than pc_ko_osk_reset, which keeps the last buttons, the frame stamps and the
// corner.
void pc_ko_osk_forget(void) {
    pc_ko_osk_reset();
    s_prev_buttons = 0;
    s_handled_frame = -1;
    s_drawn_frame = -8;
    s_left = s_top = 0.0f;
}

// Keeps s_prev_buttons, so a button still held over the reset does not count as a new press.
void pc_ko_osk_reset(void) {
    ko_osk_init(&s_osk);
    s_touched = nullptr;
    s_stick_dx = s_stick_dy = 0;
    s_stick_timer = 0;
    s_dpad = -1;
    s_dpad_timer = 0;
}

void pc_ko_osk_pad_read(u16* buttons, s8* stick_x, s8* stick_y) {
    if (buttons == nullptr || stick_x == nullptr || stick_y == nullptr) return;
    if (!pc_ko_osk_active()) {
        // Buttons are followed even while the keyboard is down, so the A that opened the editor is
        // not taken as a key press.
        s_prev_buttons = *buttons;
        return;
    }
    const s64 now = frame_now();
    // Several reads in one frame act once, otherwise timers would run too fast; the values handed
    // back are filtered on each read.
    if (now != s_handled_frame) {
        s_handled_frame = now;
        handle_stick(*stick_x, *stick_y);
        handle_dpad(*buttons);
        handle_buttons(*buttons);
        s_prev_buttons = *buttons;
    }
    *buttons = static_cast<u16>(*buttons & kPassed);
    *stick_x = 0;
    *stick_y = 0;
}

// Weak: the pad reader's tests put a recording one in its place.
__attribute__((weak)) void pc_ko_osk_pad(u16* buttons, s8* stick_x, s8* stick_y) {
    pc_ko_osk_pad_read(buttons, stick_x, stick_y);
}

// Returns 1 when a key was hit, so that the caller can tell it from a touch elsewhere. Every call
// with pressed set presses the key again, as no repeat is held back here.
s32 pc_ko_osk_touch(s32 pressed, f32 x, f32 y) {
    if (!pressed) {
        s_touched = nullptr;
        return 0;
    }
    if (!pc_ko_osk_active()) return 0;
    f32 ux = 0.0f, uy = 0.0f;
    pc_gx_window_to_ui(&ux, &uy, x, y);
    // The keyboard is laid out in text space, where a unit is twice as large as in the interface
    // coordinates.
    ux *= 0.5f;
    uy *= 0.5f;
    // Not-a-number positions fail these too.
    if (!(ux >= s_left) || !(uy >= s_top)) return 0;
    // With a touch 50 right of and 40 below the corner, 50 / 21 gives column 2 and 40 / 17 gives
    // row 2, the key 'd'.
    const f32 row_f = (uy - s_top) / kKeyH, col_f = (ux - s_left) / kKeyW;
    // Checked before the conversion to integers, because converting a float that is too large has
    // no defined result.
    if (row_f >= static_cast<f32>(KO_OSK_ROWS) || col_f >= static_cast<f32>(KO_OSK_COLUMNS)) return 0;
    const s32 row = static_cast<s32>(row_f), col = static_cast<s32>(col_f);
    const KoOskKey* key = ko_osk_key_at(row, col);
    if (key == nullptr) return 0;
    s_osk.row = row;
    // The cursor follows the finger, so the pad goes on from the key last touched.
    s_osk.column = static_cast<u32>(key->column);
    s_touched = key;
    press(key);
    return 1;
}

void pc_ko_editor_draw(Game* game, f32 x, f32 y) {
    const f32 x0 = 51.5f + x, y0 = 130.0f - y;
    // The stamp and the corner below are what pc_ko_osk_active and pc_ko_osk_touch go by, so this
    // has to run each frame the keyboard is up.
    s_drawn_frame = frame_now();
    s_left = x0 + 4.0f;
    s_top = y0 + 17.0f;
    // The panel fits the grid with its margins: 4 + 10 * 21 + 3 = 217 wide, 17 + 5 * 17 + 3 = 105
    // high.
    mFont_SetFlatRect(game, 40, 60, 110, 200, x0, y0, 217.0f, 105.0f);
    const bool hangul = pc_typing_ime_korean();
    draw_text(game, hangul ? "\xed\x95\x9c\xea\xb8\x80" : "\xec\x98\x81\xeb\xac\xb8",  // 한글 / 영문
              x0 + 6.0f, y0 + 3.0f, 0.6f, 255, 235, 120, false);
    // "A 입력  START 끝내기"
    draw_text(game, "A \xec\x9e\x85\xeb\xa0\xa5  START \xeb\x81\x9d\xeb\x82\xb4\xea\xb8\xb0", x0 + 132.5f, y0 + 3.0f,
              0.6f, 235, 235, 235, true);
    const KoOskKey* current = ko_osk_current(&s_osk);
    // Indexed by key type, so its order has to follow the type values; null marks types without a
    // button hint.
    static const char* const kButtonOf[] = {nullptr, "Y", "X", nullptr, "B", "Z"};
    for (s32 row = 0; row < KO_OSK_ROWS; row++) {
        for (s32 i = 0; i < kRows[row].count; i++) {
            const KoOskKey* key = &kRows[row].keys[i];
            const f32 kx = s_left + kKeyW * static_cast<f32>(key->column), ky = s_top + kKeyH * static_cast<f32>(row);
            // One unit narrower than its columns, which leaves a gap between neighbours; the
            // height of 16 in rows of 17 does the same.
            const f32 kw = kKeyW * static_cast<f32>(key->width) - 1.0f;
            const bool lit = key == current || key == s_touched;
            // The highlight is tested first, so it also covers a shift key that is switched on.
            if (lit)
                mFont_SetFlatRect(game, 255, 220, 90, 255, kx, ky, kw, 16.0f);
            else if (key->type == KO_OSK_SHIFT && s_osk.shift)
                mFont_SetFlatRect(game, 120, 170, 250, 240, kx, ky, kw, 16.0f);
            else if (key->type != KO_OSK_CHAR)
                mFont_SetFlatRect(game, 55, 80, 140, 240, kx, ky, kw, 16.0f);
            else
                mFont_SetFlatRect(game, 85, 110, 175, 240, kx, ky, kw, 16.0f);
            char label[16];
            ko_osk_label(key, hangul, s_osk.shift, label, sizeof label);
            const u8 shade = lit ? 40 : 245;
            draw_text(game, label, kx + kw * 0.5f, ky + 2.0f, 0.6f, shade, shade, lit ? 60 : 245, true);
            const char* button = key->type < 6 ? kButtonOf[key->type] : nullptr;
            if (button != nullptr) {
                if (lit)
                    draw_text(game, button, kx + 1.0f, ky, 0.42f, 120, 90, 40, false);
                else
                    draw_text(game, button, kx + 1.0f, ky, 0.42f, 190, 200, 230, false);
            }
        }
    }
}
