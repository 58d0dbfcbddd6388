// Data modules as the Korean patch shapes them, built in memory: a header,
// a section table, the data section and the added section, an import table
// and a relocation list.
#pragma once
#include "pc_types.h"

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

}  // namespace ko_module_fixture
