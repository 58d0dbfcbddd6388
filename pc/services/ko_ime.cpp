// The Hangul composer of the two-set layout.
#include "pc_ko_ime.h"

namespace {

constexpr u16 kLowerJamo[26] = {0x3141, 0x3160, 0x314A, 0x3147, 0x3137, 0x3139, 0x314E, 0x3157, 0x3151,
                                0x3153, 0x314F, 0x3163, 0x3161, 0x315C, 0x3150, 0x3154, 0x3142, 0x3131,
                                0x3134, 0x3145, 0x3155, 0x314D, 0x3148, 0x314C, 0x315B, 0x314B};

// Where a consonant U+3131-U+314E stands among the initials (-1: it cannot
// begin a syllable) and among the finals (0: it cannot end one).
constexpr s8 kInitialIndex[30] = {0,  1,  -1, 2,  -1, -1, 3,  4,  5,  -1, -1, -1, -1, -1, -1,
                                  -1, 6,  7,  8,  -1, 9,  10, 11, 12, 13, 14, 15, 16, 17, 18};
// The value is the final's place in the syllable formula, where 0 means no final; take_jamo also
// reads that 0 as a refusal.
constexpr u8 kFinalIndex[30] = {1,  2,  3,  4,  5,  6,  7,  0,  8,  9,  10, 11, 12, 13, 14,
                                15, 16, 17, 0,  18, 19, 20, 21, 22, 0,  23, 24, 25, 26, 27};

struct Combo {
    u16 first, second, result;
};
constexpr Combo kVowelCombos[] = {{0x3157, 0x314F, 0x3158}, {0x3157, 0x3150, 0x3159}, {0x3157, 0x3163, 0x315A},
                                  {0x315C, 0x3153, 0x315D}, {0x315C, 0x3154, 0x315E}, {0x315C, 0x3163, 0x315F},
                                  {0x3161, 0x3163, 0x3162}};
constexpr Combo kFinalCombos[] = {{0x3131, 0x3145, 0x3133}, {0x3134, 0x3148, 0x3135}, {0x3134, 0x314E, 0x3136},
                                  {0x3139, 0x3131, 0x313A}, {0x3139, 0x3141, 0x313B}, {0x3139, 0x3142, 0x313C},
                                  {0x3139, 0x3145, 0x313D}, {0x3139, 0x314C, 0x313E}, {0x3139, 0x314D, 0x313F},
                                  {0x3139, 0x314E, 0x3140}, {0x3142, 0x3145, 0x3144}};

bool is_consonant(u16 j) { return j >= 0x3131 && j <= 0x314E; }
bool is_vowel(u16 j) { return j >= 0x314F && j <= 0x3163; }

// Order counts: the pair matches only as typed. 0 means the two do not join.
template <size_t N>
u16 combine(const Combo (&table)[N], u16 a, u16 b) {
    for (const Combo& c : table)
        if (c.first == a && c.second == b) return c.result;
    return 0;
}

// The two counts are of keys held, not of letters shown: a compound final is one final_ but finals
// is 2.
struct Split {
    u16 initial = 0, medial = 0, final_ = 0;
    s32 vowels = 0, finals = 0;
};

// Reads the held keys as initial, vowels, finals, without testing that the rest fits. It relies on
// take_jamo holding a key only where it continues this pattern.
Split split(const KoIme* ime) {
    Split s;
    s32 at = 0;
    if (at < ime->count && is_consonant(ime->jamo[at])) s.initial = ime->jamo[at++];
    if (at < ime->count) {
        s.medial = ime->jamo[at++];
        s.vowels = 1;
        if (at < ime->count && is_vowel(ime->jamo[at])) {
            s.medial = combine(kVowelCombos, s.medial, ime->jamo[at++]);
            s.vowels = 2;
        }
    }
    if (at < ime->count) {
        s.final_ = ime->jamo[at++];
        s.finals = 1;
        if (at < ime->count) {
            s.final_ = combine(kFinalCombos, s.final_, ime->jamo[at++]);
            s.finals = 2;
        }
    }
    return s;
}

// A lone consonant or vowel is returned as its own jamo. A full syllable is counted as 21 vowels
// by 28 finals per initial: U+3131, U+314F, U+3134 give (0 * 21 + 0) * 28 + 4, which is U+AC04.
u16 compose(const KoIme* ime) {
    if (ime->count == 0) return 0;
    const Split s = split(ime);
    if (s.initial == 0) return s.medial;
    if (s.medial == 0) return s.initial;
    const s32 final_index = s.final_ != 0 ? kFinalIndex[s.final_ - 0x3131] : 0;
    return static_cast<u16>(0xAC00 + (kInitialIndex[s.initial - 0x3131] * 21 + (s.medial - 0x314F)) * 28 +
                            final_index);
}

void hold(KoIme* ime, u16 j) {
    if (ime->count < 6) ime->jamo[ime->count++] = j;
}

// Adds a jamo to the syllable, or finishes the syllable and starts the next with it. Writes at
// most one character to out and returns how many.
s32 take_jamo(KoIme* ime, u16 j, u16* out) {
    if (ime->count == 0) {
        hold(ime, j);
        return 0;
    }
    const Split s = split(ime);
    if (is_vowel(j)) {
        if (s.finals > 0) {
            // A vowel after a final takes that consonant as its own initial. With U+3137, U+314F,
            // U+3139, U+3131 held, a vowel finishes U+B2EC and carries only U+3131 over, so a
            // compound final is split.
            const u16 moved = ime->jamo[--ime->count];
            const s32 n = ko_ime_flush(ime, out);
            hold(ime, moved);
            hold(ime, j);
            return n;
        }
        // With no finals held, last is the vowel whenever s.vowels is 1. A third vowel never
        // joins.
        const u16 last = ime->jamo[ime->count - 1];
        if (s.vowels == 0 || (s.vowels == 1 && combine(kVowelCombos, last, j) != 0)) {
            hold(ime, j);
            return 0;
        }
    } else if (s.initial != 0 && s.vowels > 0 &&
               ((s.finals == 0 && kFinalIndex[j - 0x3131] != 0) ||
                (s.finals == 1 && combine(kFinalCombos, s.final_, j) != 0))) {
        // Reached for a first consonant that may end a syllable, or a second that forms a compound
        // with it.
        hold(ime, j);
        return 0;
    }
    const s32 n = ko_ime_flush(ime, out);
    hold(ime, j);
    return n;
}

}  // namespace

void ko_ime_init(KoIme* ime) { *ime = KoIme{}; }

s32 ko_ime_set_mode(KoIme* ime, u32 mode, u16* out) {
    // Finishes the syllable first, so a change of mode loses no typed letters.
    const s32 n = ko_ime_flush(ime, out);
    ime->mode = mode;
    return n;
}

s32 ko_ime_toggle_mode(KoIme* ime, u16* out) { return ko_ime_set_mode(ime, ime->mode != 0 ? 0 : 1, out); }

// out needs room for two values: a key that is no jamo first finishes the held syllable, then
// follows as itself. With U+AC00 held, '1' writes U+AC00 and 0x31 and returns 2.
s32 ko_ime_key(KoIme* ime, s32 c, u16* out) {
    const u16 j = ime->mode == 1 ? ko_ime_key_jamo(c) : 0;
    if (j != 0) return take_jamo(ime, j, out);
    const s32 n = ko_ime_flush(ime, out);
    out[n] = static_cast<u16>(c & 0xFF);
    return n + 1;
}

// Takes back one key, not the whole syllable: U+3158 typed as two vowels falls back to U+3157.
// False means nothing was held.
bool ko_ime_backspace(KoIme* ime) {
    if (ime->count == 0) return false;
    ime->count--;
    return true;
}

// When nothing is held, out is left unwritten and 0 is returned. The mode stays as it was.
s32 ko_ime_flush(KoIme* ime, u16* out) {
    const u16 c = compose(ime);
    ime->count = 0;
    if (c == 0) return 0;
    out[0] = c;
    return 1;
}

// Shows the unfinished syllable without ending it; 0 when none is held.
u16 ko_ime_preedit(const KoIme* ime) { return compose(ime); }

u16 ko_ime_key_jamo(s32 c) {
    if (c >= 'a' && c <= 'z') return kLowerJamo[c - 'a'];
    switch (c) {
    case 'E': return 0x3138;
    case 'O': return 0x3152;
    case 'P': return 0x3156;
    case 'Q': return 0x3143;
    case 'R': return 0x3132;
    case 'T': return 0x3146;
    case 'W': return 0x3149;
    default: break;
    }
    // Other capitals act as their lowercase key, so Shift matters only for the seven letters
    // above.
    if (c >= 'A' && c <= 'Z') return kLowerJamo[c - 'A'];
    return 0;
}
