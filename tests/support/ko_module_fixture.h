// Data modules as the Korean patch shapes them, built in memory: a header,
// a section table, the data section and the added section, an import table
// and a relocation list.
#pragma once
#include "pc_types.h"
#include "pc_ko_charset.h"

#include <cstring>
#include <string>

#include <vector>

namespace ko_module_fixture {

struct Reloc {
    u16 delta;
    u8 type, section;
    u32 addend;
};

inline void put32(std::vector<u8>& b, size_t at, u32 v) {
    b[at] = static_cast<u8>(v >> 24);
    b[at + 1] = static_cast<u8>(v >> 16);
    b[at + 2] = static_cast<u8>(v >> 8);
    b[at + 3] = static_cast<u8>(v);
}

inline constexpr u32 kOwnId = 0x13;

// A module of `sections` sections: section 5 of s5 bytes (its word at
// offset p holds p), section 7 of s7 bytes (byte i holds i & 0xFF), then an
// import table for another module and this one, and the relocations.
// s7_bytes, when given, is copied over the start of section 7.
inline std::vector<u8> module(u32 sections, u32 s5, u32 s7, const std::vector<Reloc>& relocs,
                              const std::vector<u8>& s7_bytes = {}) {
    const u32 table = 64;
    const u32 s5_at = table + sections * 8;
    const u32 s7_at = s5_at + s5;
    const u32 imports = s7_at + s7;
    const u32 rel_at = imports + 16;
    std::vector<u8> b(rel_at + relocs.size() * 8 + 8);
    put32(b, 0, kOwnId);
    put32(b, 12, sections);
    put32(b, 16, table);
    put32(b, 40, imports);
    put32(b, 44, 16);
    if (sections > 5) {
        put32(b, table + 5 * 8, s5_at);
        put32(b, table + 5 * 8 + 4, s5);
    }
    if (sections > 7) {
        put32(b, table + 7 * 8, s7_at | 1);
        put32(b, table + 7 * 8 + 4, s7);
    }
    for (u32 p = 0; p + 4 <= s5; p += 4) put32(b, s5_at + p, p);
    for (u32 i = 0; i < 256 && 32192 + i < s5; i++) b[s5_at + 32192 + i] = static_cast<u8>(255 - i);
    for (u32 i = 0; i < s7; i++) b[s7_at + i] = static_cast<u8>(i);
    for (size_t i = 0; i < s7_bytes.size() && i < s7; i++) b[s7_at + i] = s7_bytes[i];
    // The other module's list points at a type-1 relocation that must be ignored.
    put32(b, imports, 0);
    put32(b, imports + 4, rel_at);
    put32(b, imports + 8, kOwnId);
    put32(b, imports + 12, rel_at);
    size_t at = rel_at;
    for (const Reloc& r : relocs) {
        b[at] = static_cast<u8>(r.delta >> 8);
        b[at + 1] = static_cast<u8>(r.delta);
        b[at + 2] = r.type;
        b[at + 3] = r.section;
        put32(b, at + 4, r.addend);
        at += 8;
    }
    b[at + 2] = 203;
    return b;
}

inline constexpr u32 kS7 = 56486;

// A pointer field of the data section at an absolute position, relocated
// into a section at an offset.
struct Pointer {
    u32 position;
    u8 section;
    u32 addend;
};

// The data section's run of type-1 relocations for pointer fields given in
// ascending order; gaps past a delta's 16 bits are bridged by NOPs (201).
inline std::vector<Reloc> data_pointers(const std::vector<Pointer>& fields) {
    std::vector<Reloc> out = {{0, 202, 5, 0}};
    u32 at = 0;
    for (const Pointer& f : fields) {
        u32 gap = f.position - at;
        while (gap > 0xFFFF) {
            out.push_back({0xFFFF, 201, 0, 0});
            gap -= 0xFFFF;
        }
        out.push_back({static_cast<u16>(gap), 1, f.section, f.addend});
        at = f.position;
    }
    return out;
}

// The data section's word at `at` of a module built by module().
inline void put_s5(std::vector<u8>& m, u32 sections, u32 at, u32 v) { put32(m, 64 + sections * 8 + at, v); }

inline void put16(std::vector<u8>& b, u32 at, u16 v) {
    b[at] = static_cast<u8>(v >> 8);
    b[at + 1] = static_cast<u8>(v);
}

inline std::string code(char16_t c) {
    u8 b[2];
    ko_charset_encode(ko_charset_glyph(c), b);
    return std::string(reinterpret_cast<const char*>(b), 2);
}

inline std::string codes(const std::u16string& s) {
    std::string out;
    for (char16_t c : s) out += code(c);
    return out;
}

// The added section: a small dictionary, the particle forms, the syllable
// table, number words, lead rows, voice codes and classes.
inline std::vector<u8> section7() {
    std::vector<u8> s(kS7, 0);
    auto entry = [&](s32 e, u16 v, const std::string& text) {
        put16(s, 54096 + 2 * e, v);
        s[55090 + v] = static_cast<u8>(text.size());
        for (size_t i = 0; i < text.size() && 55091 + v + i < kS7; i++) s[55091 + v + i] = static_cast<u8>(text[i]);
    };
    entry(0, 0, codes(u"사과"));       // ends in a vowel
    entry(1, 10, "ABC");
    entry(128, 20, codes(u"책"));      // code 96 F6 81; ends in ㄱ
    entry(3, 30, std::string(60, 'L'));
    put16(s, 54096 + 2 * 2, kS7 - 55090 - 5);  // entry 2 runs past the section
    s[kS7 - 5] = 10;
    const std::u16string forms = u"은는을를이가과와아야";
    for (size_t i = 0; i < forms.size(); i++) {
        const std::string c = code(forms[i]);
        s[41162 + 2 * i] = static_cast<u8>(c[0]);
        s[41162 + 2 * i + 1] = static_cast<u8>(c[1]);
    }
    for (s32 g = 0; g < KO_GLYPH_SYLLABLES; g++) put16(s, 41182 + 2 * (256 + g), static_cast<u16>(ko_charset_unicode(g) - 0xAC00));
    const u8 digits[10] = {21, 8, 0, 16, 0, 0, 1, 8, 8, 0};  // 영 일 이 삼 사 오 육 칠 팔 구
    const u8 powers[4] = {17, 1, 4, 4};                        // 십 백 천 만
    memcpy(&s[46439], digits, 10);
    memcpy(&s[46435], powers, 4);
    for (s32 b = 0; b < 256; b++) s[27516 + b] = static_cast<u8>(ko_charset_lead_row(static_cast<u8>(b)) + 1);
    for (s32 i = 0; i < 60; i++) s[41102 + i] = static_cast<u8>(0x40 + i);
    for (s32 l = 0; l < 19; l++) s[46394 + l] = static_cast<u8>(l % 12);
    for (s32 v = 0; v < 21; v++) s[46394 + 19 + v] = static_cast<u8>(v % 5);
    s[46394 + 19 + 0] |= 0x10;  // ㅏ voiced by a special code
    s[46394 + 19 + 8] |= 0x20;  // ㅗ voiced by the comma code
    // The single-byte code 'K' reads as the syllable 키.
    put16(s, 41182 + 2 * 'K', static_cast<u16>(u'키' - 0xAC00 + 1));
    return s;
}

}  // namespace ko_module_fixture
