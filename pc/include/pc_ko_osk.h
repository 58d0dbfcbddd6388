// The Korean on-screen keyboard: a two-set layout of 44 keys in five rows
// that the text editor shows in Korean mode instead of its kana keyboard. A
// cursor moved by the stick, keys pressed with A or a finger; every key goes
// to the typing layer, which composes Hangul.
#pragma once
#include "pc_types.h"

#include <cstddef>

enum KoOskKeyType : u32 {
    KO_OSK_CHAR = 0,
    KO_OSK_SHIFT = 1,
    KO_OSK_TOGGLE = 2,
    KO_OSK_SPACE = 3,
    KO_OSK_BACKSPACE = 4,
    KO_OSK_DONE = 5,
};

struct KoOskKey {
    u32 type;
    u8 character;  // character keys and the space
    s32 column;    // first grid column, 0-9
    s32 width;     // in columns
};

struct KoOsk {
    s32 row;
    u32 column;  // grid column 0-9: moving between rows keeps the place
    u32 shift;
};

enum { KO_OSK_ROWS = 5, KO_OSK_COLUMNS = 10 };

void ko_osk_init(KoOsk* osk);
// Keys in a row; 0 outside 0-4.
s32 ko_osk_row_len(s32 row);
// Null for an index outside the row.
const KoOskKey* ko_osk_row_key(s32 row, s32 index);
// The key of the row covering the column (clamped to 0-9), else the row's
// last; null outside the rows.
const KoOskKey* ko_osk_key_at(s32 row, s32 column);
const KoOskKey* ko_osk_current(const KoOsk* osk);
// Left/right step through the row's keys, wrapping; up/down step rows,
// wrapping between the first and the last.
void ko_osk_move(KoOsk* osk, s32 dx, s32 dy);
// The character a key types (32 the space, 0 for the editing keys).
u8 ko_osk_char(const KoOskKey* key, u32 shift);
// Presses the key (null: the current one); the typed character is written
// to out (may be null). Returns the key.
const KoOskKey* ko_osk_press(KoOsk* osk, const KoOskKey* key, u8* out);
// The key's label as UTF-8 (room bytes with the terminator).
void ko_osk_label(const KoOskKey* key, bool hangul, u32 shift, char* out, size_t room);

// Driving (pc_ko_osk_pad, pc_ko_osk_reset, pc_ko_osk_touch and
// pc_ko_editor_draw are declared with the port services).
// True while the keyboard takes the pad: Korean mode, an editor open that
// drew it within the last 2 frames and is still listening.
bool pc_ko_osk_active(void);
// What pc_ko_osk_pad does (the pad layer's call, which its tests replace).
void pc_ko_osk_pad_read(u16* buttons, s8* stick_x, s8* stick_y);
// The keyboard's model as driven, for the tests and the drawing.
const KoOsk* pc_ko_osk_state(void);
// Everything back to the start (drawn long ago, no buttons before).
void pc_ko_osk_forget(void);
