// Korean particles and villager voices. A particle after an inserted name
// or item has two forms, chosen by whether the word before it ends in a
// final consonant; the villagers' voices play one sound per character,
// chosen for a Korean syllable by its initial consonant and vowel. Both read
// tables of the patch's added section.
#include "pc_main.h"
#include "pc_port_services.h"
#include "pc_ko_charset.h"
#include "pc_ko_expand_internal.h"

#include <cstdio>

// Picks particle forms and voice numbers from tables in the patch's added section. For a particle,
// the final consonant of the inserted word is worked out first, then the two bytes after the word
// are recognised and overwritten in place, so the message keeps its length. For a voice, a
// character is turned into a syllable number, which splits into initial, vowel and final. Both
// paths need the section to be long enough for the last table.
s32 g_pc_ko_voice_log = 0;

namespace {

constexpr u32 kLeadTable = 27516;
constexpr u32 kVoiceCodes = 41102;
constexpr u32 kParticles = 41162;
// 16-bit values: 256 for the single bytes, stored plus one with 0 for none, then one for each
// paired syllable without that shift.
constexpr u32 kSyllables = 41182;
constexpr u32 kClasses = 46394;
constexpr u32 kPowerWords = 46435;
constexpr u32 kDigitWords = 46439;
constexpr u8 kTag = 0x80;
constexpr s32 kMaxTags = 6;

bool text_features(void) { return g_pc_ko_mode && pc_ko_s7(0) != nullptr && pc_ko_s7_size() > kDigitWords + 10; }

// Reads 0 past the section's end, which the callers take as no entry.
u8 s7_byte(u32 offset) {
    const u8* p = pc_ko_s7(offset);
    return p != nullptr ? *p : 0;
}

u16 s7_u16(u32 offset) { return static_cast<u16>(s7_byte(offset) << 8 | s7_byte(offset + 1)); }

// The final consonant (0 none, 1-27, -1 unknown) of a text's last word.
s32 final_of(const u8* text, s32 length, bool in_entry) {
    s32 result = -1;
    s32 digit = -1;
    s32 zeros = 0;
    for (s32 i = 0; i < length;) {
        const u8 b = text[i];
        if (i + 2 < length && pc_ko_dict_entry_number(text + i) >= 0) {
            s32 n = 0;
            // Codes inside an entry's own text are not followed, so the recursion stops after one
            // level and an entry cannot lead back to itself.
            const u8* entry = in_entry ? nullptr : pc_ko_dict_entry(text + i, &n);
            result = entry != nullptr ? final_of(entry, n, true) : -1;
            i += 3;
        } else if (i + 1 < length && pc_ko_is_pair(text + i)) {
            const s32 g = ko_charset_decode(text + i);
            // A syllable number is initial * 588 + vowel * 28 + final, so the remainder by 28 is
            // the final consonant: 6976 leaves 4.
            result = g >= 0 && g < KO_GLYPH_SYLLABLES ? s7_u16(kSyllables + 2 * (256 + static_cast<u32>(g))) % 28 : -1;
            i += 2;
        } else if (const u16 v = s7_u16(kSyllables + 2u * b); v != 0) {
            result = (v - 1) % 28;
            i++;
        } else if (b >= '1' && b <= '9') {
            result = s7_byte(kDigitWords + (b - '0'));
            digit = b - '0';
            zeros = 0;
            i++;
            continue;
        } else if (b == '0') {
            // A zero with no digit before it is read as the digit; zeros after a digit are read as
            // a power of ten. In "100" the last zero is the second, so kPowerWords + 1 decides.
            if (digit < 0 && zeros == 0) {
                result = s7_byte(kDigitWords);
                digit = 0;
            } else {
                result = zeros < 4 ? s7_byte(kPowerWords + static_cast<u32>(zeros)) : 4;
                zeros++;
            }
            i++;
            continue;
        } else if (b == ' ') {
            // Spaces leave the result and the digit state alone, so a name padded with spaces
            // keeps its final consonant.
            i++;
            continue;
        } else {
            result = -1;
            i++;
        }
        digit = -1;
        zeros = 0;
    }
    return result;
}

// Past up to six tags (0x80 and the tag's own length, more than 1) inside
// [p, end).
const u8* skip_tags(const u8* p, const u8* end) {
    // A length byte of 0 or 1 ends the loop, since a tag has at least its two leading bytes.
    for (s32 t = 0; t < kMaxTags && end - p >= 2 && p[0] == kTag && p[1] > 1; t++) {
        if (end - p < p[1]) return end;
        p += p[1];
    }
    return p;
}

// The particle number of two bytes, -1 for none of the ten.
s32 particle_of(const u8* p) {
    static const struct {
        char16_t syllable;
        s32 number;
    } kParticleSyllables[] = {{u'은', 0}, {u'는', 0}, {u'을', 1}, {u'를', 1}, {u'이', 2},
                              {u'가', 2}, {u'과', 3}, {u'와', 3}, {u'아', 4}, {u'야', 4}};
    const s32 g = ko_charset_decode(p);
    if (g < 0) return -1;
    // Both forms of a particle share a number, so the form already in the message does not matter.
    for (const auto& k : kParticleSyllables)
        if (ko_charset_glyph(k.syllable) == g) return k.number;
    return -1;
}

s32 syllable_voice(s32 s) {
    // Worked example: 6976 gives initial 11, vowel 18 and final 4, which the first case below
    // answers with 0x2D.
    const s32 l = s / 588, v = (s / 28) % 21, t = s % 28;
    const u8 flags = s7_byte(kClasses + 19 + static_cast<u32>(v));
    const s32 vowel_class = flags & 0x0F;
    if (l == 11) {
        if (v == 18 && (t == 4 || t == 16 || t == 21)) return 0x2D;
        if (flags & 0x10) {
            if (vowel_class == 0) return 0x24;
            if (vowel_class == 2) return 0x25;
            if (vowel_class == 4) return 0x26;
            return s7_byte(kVoiceCodes + static_cast<u32>(vowel_class));
        }
        if (flags & 0x20) return 0x2C;
    }
    // The initial's class picks a row of five voice codes and the vowel's class the place in it.
    return s7_byte(kVoiceCodes + 5u * s7_byte(kClasses + static_cast<u32>(l)) + static_cast<u32>(vowel_class));
}

}  // namespace

void pc_ko_fix_josa(u8* text, s32 length, const u8* end) {
    if (!text_features() || text == nullptr || length <= 0 || end == nullptr || end - text < length) return;
    const s32 final_consonant = final_of(text, length, false);
    if (final_consonant < 0) return;
    u8* p = const_cast<u8*>(skip_tags(text + length, end));
    if (end - p < 2) return;
    const s32 particle = particle_of(p);
    if (particle < 0) return;
    const u8* after = skip_tags(p + 2, end);
    // Another Korean pair right behind means the syllable begins a longer word, so it is left as
    // it is.
    if (end - after >= 2 && pc_ko_is_pair(after)) return;
    if (particle == 4 && final_consonant > 0) {
        // The vocative after a consonant only before a comma or the
        // message's end mark; never before a dictionary word.
        if (after >= end || (after[0] != ',' && after[0] != 0xC7)) return;
    }
    // Four bytes per particle, the form after a consonant first: particle 1 after a vowel is read
    // at 41162 + 4 + 2 = 41168.
    const u32 form = kParticles + 4u * static_cast<u32>(particle) + (final_consonant > 0 ? 0u : 2u);
    const u8* bytes = pc_ko_s7(form);
    if (bytes == nullptr || pc_ko_s7(form + 1) == nullptr) return;
    p[0] = bytes[0];
    p[1] = bytes[1];
}

// Returns the voice number, -1 for the second byte of a pair whose first byte was already voiced,
// and -2 when the character has none.
s32 pc_ko_voice(const u8* c, s32 previous) {
    if (!text_features() || c == nullptr) return -2;
    const u8 lead = s7_byte(kLeadTable + c[0]);
    if (lead != 0 && c[1] > 205) {
        // Lead values start at 1 and a row has 50 characters: lead 2 with second byte 210 gives 50
        // + 4 = 54. Syllables end at 2349, single consonants at 2368 and single vowels at 2389.
        const s32 g = (lead - 1) * 50 + c[1] - 206;
        if (g <= 2349) return syllable_voice(s7_u16(kSyllables + 2 * (256 + static_cast<u32>(g))));
        if (g <= 2368)
            return s7_byte(kVoiceCodes + 5u * s7_byte(kClasses + static_cast<u32>(g - 2350)) + 2);
        if (g <= 2389) return s7_byte(kVoiceCodes + (s7_byte(kClasses + 19 + static_cast<u32>(g - 2369)) & 0x0Fu));
    }
    if (c[0] > 205 && previous >= 0 && previous < 256 && s7_byte(kLeadTable + static_cast<u32>(previous)) != 0)
        return -1;
    const u16 v = s7_u16(kSyllables + 2u * c[0]);
    return v != 0 ? syllable_voice(v - 1) : -2;
}

void pc_ko_voice_log(s32 msg, const u8* c, s32 voice) {
    if (!g_pc_ko_voice_log || c == nullptr) return;
    if (pc_ko_is_pair(c)) {
        printf("[VOICE] msg %04X %02X%02X U+%04X voice %d\n", static_cast<unsigned>(msg) & 0xFFFF, c[0], c[1],
               ko_charset_unicode(ko_charset_decode(c)), voice);
    } else {
        printf("[VOICE] msg %04X %02X voice %d\n", static_cast<unsigned>(msg) & 0xFFFF, c[0], voice);
    }
}
