// The game's own compressor (ASR: an LZ77 parse with a 4,096-byte window and
// one-step lazy matching, its symbols and distances coded by two adaptive
// range coders) and the whole-buffer decoders of ASR and SZS ("Yaz0") data.
//
// The decoders read villager records from other towns, SD-card files and
// handheld link data, so every read and every back-reference is checked
// against the source length and the destination capacity: a damaged stream
// fails (-1) and nothing is written past the capacity.
#pragma once
#include "pc_types.h"

#define ASR_HEADER_SIZE 12
#define ASR_WINDOW 4096
#define ASR_MAX_MATCH 258
// Sizes are kept in 24 bits of the header.
#define ASR_MAX_SOURCE 0x1000000u

// Compresses length bytes of src into dst (capacity bytes): the 12-byte
// header and both streams. Returns the total size, or -1 when the source is
// 16 MiB or more, the output would not fit, or scratch memory cannot be had.
// A result larger than the source tells the caller to store it uncompressed.
s32 encode_asr(void* dst, u32 capacity, const void* src, u32 length);
// The parse and the two coders with the given window (4,096 for the game).
s32 encode_asrsub(void* dst, u32 capacity, const void* src, u32 length, u32 window);
// The longest match for position b among the window's bytes before it:
// match length (0 when below 3) and its position (the earliest wins).
void search2(const u8* src, u32 b, u32 length, u32* match_pos, u32* match_len, u32 window);
// Index of the first occurrence of the pattern in the text; the text length
// when there is none (or the text is shorter than the pattern).
u32 mischarsearch(const u8* pattern, u32 pattern_len, const u8* text, u32 text_len);
// The search's table: skip[c] = length for every byte, then
// skip[pattern[i]] = length - i - 1.
void initskip(u32 skip[256], const u8* pattern, u32 length);

// Decodes ASR data of src_len bytes into dst (capacity bytes); returns the
// decoded size, or -1 for a damaged stream or a size above the capacity.
s32 decode_asr(const void* src, u32 src_len, void* dst, u32 capacity);
// Expands SZS data of src_len bytes into dst (capacity bytes); returns the
// decoded size, or -1 for data that is not SZS, is damaged, or does not fit.
s32 decode_szs(const void* src, u32 src_len, void* dst, u32 capacity);
