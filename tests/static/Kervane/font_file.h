// Test support for font resources: a big-endian font file built at test time
// by tools/make_font.py from a JSON description of its blocks.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "pc_types.h"
#include "pi_test.h"

namespace font_test {

// The file's bytes as the tool wrote them (big-endian, not yet swapped).
inline std::vector<u8> build_font(const char* json) {
    pi_test::ScratchDir dir;
    EXPECT_EQ(pi_test::run_tool("make_font.py", {dir.file("f.bfn"), json}), 0);
    std::vector<unsigned char> bytes = pi_test::read_file(dir.file("f.bfn"));
    return std::vector<u8>(bytes.begin(), bytes.end());
}

}  // namespace font_test
