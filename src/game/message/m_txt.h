// Game text helpers: 8- and 9-bit text, numbers as text, code sizes and the
// tags inside message text, and the two shared 16-bit text buffers.
#pragma once
#include "pc_types.h"

// The 9-bit form starts with these two bytes.
enum { mTxt_MARK_CODE = 0x7F, mTxt_MARK_9BIT = 123, mTxt_BUFF_CODES = 1024 };
enum { mFont_CONTROL = 0x7F, mFont_TAG = 0x80, mFont_SPACE = 0x20 };

// Bytes of the 9-bit form of n codes.
s32 mTxt_9bit_size(s32 n);
// count codes out of plain 8-bit text or the 9-bit form.
void mTxt_conv_16bit(const u8* src, u16* dst, s32 count);
// 8-bit text when every code is below 256 (returns 0), else the 9-bit form
// (returns 1), also for a text beginning with the 9-bit mark itself; -1
// (nothing written) when out_capacity bytes cannot hold it.
s32 mTxt_conv_9or8bit(const u16* src, u8* out, s32 count, s32 out_capacity);
u16* mTxt_get_first_buff(void);
u16* mTxt_get_second_buff(void);

s32 mFont_char_save_data_check_unshort(s32 c);
// The number in the last `digits` characters of buf (length bytes): right
// aligned, blanks or zeros before it, a comma before every third digit with
// commas. With cut_left the text moves to the start (blanks after it) and its
// length is returned; else length.
s32 mFont_UnintToString(u8* buf, s32 length, u32 value, s32 digits, s32 cut_left, s32 zero_fill, s32 commas);
// Length without trailing blanks.
s32 mMsg_Get_Length_String(const u8* text, s32 max);
void mFont_CopyStrings(u8* dst, const u8* src, s32 length);
void mFont_CopyStringsW(u16* dst, const u16* src, s32 n);
void mFont_ClearStringsW(u16* text, s32 n, u16 value);

// Bytes of the code at text: a character 1, a tag by its size byte, a
// control code by the code table, a Korean pair 2.
s32 mFont_CodeSize_get(const u8* text);
// The same, never more than the remaining bytes (at least 1).
s32 mFont_CodeSize_get_n(const u8* text, s32 remaining);
u8 mFont_Get_TagGroup(const u8* tag);
u16 mFont_Get_TagId(const u8* tag);
void mFontTag_get_KanjiCom(const u8* tag, s32* level, s32* mode);
typedef struct mFontTag_Ruby {
    s32 size;          // the tag's bytes
    s32 base_count;    // characters after the tag that the reading covers
    s32 reading_ofs;   // 6
    s32 reading_len;   // size - 6
} mFontTag_Ruby;
void mFontTag_Get_Ruby(const u8* tag, mFontTag_Ruby* ruby);
// Replaces each ruby tag and the characters it covers by its reading, in
// place; returns the new length.
s32 mFont_Change_RubyToKana(u8* text, s32 length);

// The kanji level the text shows: the start-up override while the override
// byte is set, else the player's.
s32 mFont_GetPlayerKanjiLv(void);
extern s32 mFont_kanji_level;           // the player's level
extern s32 mFont_kanji_override_level;  // the start-up override
