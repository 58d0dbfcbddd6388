// Test support for the archives: RARC files built with tools/make_rarc.py,
// read back as bytes and patched as the tests need.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "pi_test.h"

namespace archive_test {

// Runs make_rarc.py with the arguments (the output file first) and returns
// the archive's bytes. The same arguments give the same bytes, so each set
// runs the tool once per test program; the file is written again to the
// current folder.
inline std::vector<unsigned char> build(const std::string& out, std::vector<std::string> args) {
    static std::map<std::vector<std::string>, std::vector<unsigned char>> built;
    auto it = built.find(args);
    if (it != built.end()) {
        pi_test::write_file(out, it->second);
        return it->second;
    }
    std::vector<std::string> full = args;
    full.insert(full.begin(), out);
    EXPECT_EQ(pi_test::run_tool("make_rarc.py", full), 0);
    std::vector<unsigned char> bytes = pi_test::read_file(out);
    if (!bytes.empty()) built[args] = bytes;
    return bytes;
}

inline unsigned be32(const std::vector<unsigned char>& b, size_t at) {
    return static_cast<unsigned>(b[at]) << 24 | static_cast<unsigned>(b[at + 1]) << 16 |
           static_cast<unsigned>(b[at + 2]) << 8 | b[at + 3];
}

inline void put32(std::vector<unsigned char>& b, size_t at, unsigned v) {
    b[at] = static_cast<unsigned char>(v >> 24);
    b[at + 1] = static_cast<unsigned char>(v >> 16);
    b[at + 2] = static_cast<unsigned char>(v >> 8);
    b[at + 3] = static_cast<unsigned char>(v);
}

// Where the parts of a plain archive lie (absolute offsets in the file).
struct Layout {
    size_t nodes, entries, strings;
    unsigned num_nodes, num_entries, string_length;
};

inline Layout layout(const std::vector<unsigned char>& b) {
    Layout l;
    l.num_nodes = be32(b, 32);
    l.nodes = 32 + be32(b, 36);
    l.num_entries = be32(b, 40);
    l.entries = 32 + be32(b, 44);
    l.string_length = be32(b, 48);
    l.strings = 32 + be32(b, 52);
    return l;
}

// The index of the entry with the given name (first in table order).
inline size_t entry_named(const std::vector<unsigned char>& b, const std::string& name) {
    Layout l = layout(b);
    for (unsigned i = 0; i < l.num_entries; i++) {
        unsigned off = be32(b, l.entries + i * 20 + 4) & 0xFFFFFF;
        if (name == reinterpret_cast<const char*>(&b[l.strings + off])) return i;
    }
    ADD_FAILURE() << "no entry " << name;
    return 0;
}

inline std::vector<unsigned char> seq(size_t n) {
    std::vector<unsigned char> v(n);
    for (size_t i = 0; i < n; i++) v[i] = static_cast<unsigned char>(i % 251);
    return v;
}

// The bytes of make_rarc.py's "rep:N" source.
inline std::vector<unsigned char> rep(size_t n) {
    static const char unit[] = "pellavine ivra ";
    std::vector<unsigned char> v(n);
    for (size_t i = 0; i < n; i++) v[i] = static_cast<unsigned char>(unit[i % 15]);
    return v;
}

inline std::vector<unsigned char> bytes(const void* p, size_t n) {
    const unsigned char* c = static_cast<const unsigned char*>(p);
    return std::vector<unsigned char>(c, c + n);
}

inline std::vector<unsigned char> text(const std::string& s) { return std::vector<unsigned char>(s.begin(), s.end()); }

}  // namespace archive_test
