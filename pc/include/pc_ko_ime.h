// The built-in Hangul input method: keys of the two-set keyboard layout
// become compatibility jamo, composed into syllables as they are typed.
// Works in Unicode; the caller turns finished characters into game codes.
#pragma once
#include "pc_types.h"

struct KoIme {
    u32 mode;   // 1 Hangul, 0 Latin
    s32 count;  // jamo held
    u16 jamo[6];
};

void ko_ime_init(KoIme* ime);
// Each operation that finishes characters writes them to out (room for 2)
// and returns how many it wrote.
s32 ko_ime_set_mode(KoIme* ime, u32 mode, u16* out);
s32 ko_ime_toggle_mode(KoIme* ime, u16* out);
s32 ko_ime_key(KoIme* ime, s32 c, u16* out);
// Removes the last jamo held; false when nothing is held.
bool ko_ime_backspace(KoIme* ime);
s32 ko_ime_flush(KoIme* ime, u16* out);
// The character the held jamo make, 0 when nothing is held.
u16 ko_ime_preedit(const KoIme* ime);
// The jamo of a key of the two-set layout, 0 for none.
u16 ko_ime_key_jamo(s32 c);
