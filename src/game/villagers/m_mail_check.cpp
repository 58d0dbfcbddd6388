// The key-word check of a letter: how many of its words begin with one of
// the known key words, as a whole percentage.
#include "m_mail.h"

// A row: the first character of the key words, and their second and third
// characters as pairs ended by 0x7F. Only the pairs known here are listed.
struct cmp_str_table_c {
    u8 first;
    const u8* pairs;
};

static const u8 str_aa_table[] = {0x01, 0x0A, 0x01, 0x0B, 0x01, 0x0E, 0x24, 0xF1, 0x7F};
static const u8 str_none_table[] = {0x7F};

#define ROW(c) {c, str_none_table}
static const cmp_str_table_c l_cmp_str_table[98] = {
    {0x00, str_aa_table}, ROW(0x01), ROW(0x02), ROW(0x03), ROW(0x04), ROW(0x05), ROW(0xE7), ROW(0x06), ROW(0xE8),
    ROW(0x07), ROW(0xE9), ROW(0x08), ROW(0xEA), ROW(0x09), ROW(0xEB), ROW(0x0A), ROW(0xEC), ROW(0x0B), ROW(0xED),
    ROW(0x0C), ROW(0x0D), ROW(0xEF), ROW(0x0E), ROW(0x0F), ROW(0xF1), ROW(0x10), ROW(0x11), ROW(0x12), ROW(0xF4),
    ROW(0x13), ROW(0xF5), ROW(0x14), ROW(0x15), ROW(0x16), ROW(0x17), ROW(0x18), ROW(0x19), ROW(0xF6), ROW(0x1A),
    ROW(0xF7), ROW(0x1B), ROW(0xF8), ROW(0x1C), ROW(0xF9), ROW(0x1D), ROW(0xFA), ROW(0x1E), ROW(0x1F), ROW(0x23),
    ROW(0x24), ROW(0x5B), ROW(0x5D), ROW(0x5E), ROW(0x60), ROW(0x7B), ROW(0x7C), ROW(0x7D), ROW(0x7E), ROW(0xC0),
    ROW(0xC1), ROW(0xC3), ROW(0x97), ROW(0x98), ROW(0x99), ROW(0xD1), ROW(0x9A), ROW(0x9B), ROW(0xD4), ROW(0x9D),
    ROW(0x9E), ROW(0x9F), ROW(0xA0), ROW(0xD8), ROW(0xA1), ROW(0xDB), ROW(0xDC), ROW(0xA8), ROW(0xA9), ROW(0xAA),
    ROW(0xE2), ROW(0xDE), ROW(0xE3), ROW(0xAC), ROW(0xE4), ROW(0xE0), ROW(0xE5), ROW(0xAE), ROW(0xE1), ROW(0xAF),
    ROW(0xB0), ROW(0xB2), ROW(0xB3), ROW(0xB4), ROW(0xB7), ROW(0xB8), ROW(0xB9), ROW(0xBA), ROW(0xBB),
};
#undef ROW

static const u16 l_separators[] = {0x20, 0x21, 0x2C, 0x2E, 0x3F, 0x81, 0x84, 0x85, 0xC2, 0xCD};

s32 mMck_cmp_sep(u16 c) {
    for (u16 s : l_separators) {
        if (c == s) return 1;
    }
    return 0;
}

s32 mMck_strlen2(const u16* text, s32 n) {
    for (s32 k = n; k >= 1; k--) {
        if (text[k] != 0x20) return k;
    }
    return 0;
}

const u16* mMck_search_sep(const u16* text, s32 count) {
    count &= 0xFF;
    const u16* p = text;
    for (s32 i = 0; i < count; i++, p++) {
        if (mMck_cmp_sep(p[0]) && !mMck_cmp_sep(p[1])) return p;
    }
    return p;
}

const u8* mMck_next_key(const u8* pair) { return pair + 2; }

s32 mMck_cmp_key(const u16* text) {
    const u16 a = text[0], b = text[1], c = text[2];
    for (const cmp_str_table_c& row : l_cmp_str_table) {
        if (row.first != a) continue;
        for (const u8* pair = row.pairs; pair[0] != 0x7F; pair = mMck_next_key(pair)) {
            if (pair[0] == b && pair[1] == c) return 1;
        }
    }
    return 0;
}

// The text holds 96 characters; characters up to index 93 are words.
s32 mMck_check_key_hit(s32* words, const u16* text) {
    s32 count = 0;
    const s32 n = mMck_strlen2(text, 93);
    if (n == 0) {
        *words = 0;
        return 0;
    }
    s32 hits = 0;
    s32 pos = 0;
    while (pos <= n) {
        const u16* word = text + pos;
        count++;
        if (mMck_cmp_key(word)) hits++;
        const u16* next = mMck_search_sep(word, n - pos) + 1;
        pos += static_cast<s32>(next - word);
    }
    *words = count;
    return hits * 10000 / (count * 100);
}

s32 mMC_get_mail_hit_rate(s32* words, const u16* text) { return mMck_check_key_hit(words, text); }
