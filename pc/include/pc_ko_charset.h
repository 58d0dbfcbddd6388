// The Korean character set of the translated game's byte strings: glyph
// indices (the 2,350 KS X 1001 syllables, then 19 initial consonants and 21
// vowels as compatibility jamo), their two-byte codes (a lead byte of 48 rows,
// a trail byte 0xCE-0xFF), Unicode, and the game's single-byte codes for
// ASCII. Pure functions without state.
#pragma once
#include "pc_types.h"

#include <cstddef>

constexpr s32 KO_GLYPH_SYLLABLES = 2350;
constexpr s32 KO_GLYPH_COUNT = 2390;

// The glyph index of a code point, or -1 (a syllable KS X 1001 lacks, or no
// Korean character).
s32 ko_charset_glyph(u32 code_point);
// The code point of a glyph index, 0 outside 0-2389.
u32 ko_charset_unicode(s32 glyph);
void ko_charset_encode(s32 glyph, u8 out[2]);
// The glyph index of two bytes, or -1 when they are not a Korean code.
s32 ko_charset_decode(const u8* bytes);
// The row (0-47) of a lead byte, -1 for any other byte.
s32 ko_charset_lead_row(u8 byte);
// The game's single-byte code of an ASCII character, or -1.
s32 ko_charset_ascii(s32 c);
// UTF-8 text as game codes (no terminator), cut at the first character that
// does not fit; returns the bytes written.
size_t pc_ko_encode_utf8(const char* text, u8* out, size_t room);
// The next code point of a UTF-8 text (one- to three-byte sequences); a byte
// that starts no whole sequence is skipped alone and gives 0xFFFFFFFF.
// Advances *text; false at the terminator.
bool ko_utf8_next(const char** text, u32* code_point);
// The line editor stores an edited word ending in Korean mode in the packed
// form (0xFE and four 12-bit units) when it needs more than 4 bytes.
void ko_charset_pack_ending(const u8 text[8], u8 field[7]);
