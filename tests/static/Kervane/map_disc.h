// Test support for the crash report and the direct file: a synthetic disc
// image holding text files, opened as the program would open it.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "pc_disc.h"
#include "pc_settings.h"
#include "pi_test.h"
#include "sdk/dvd.h"

namespace map_disc {

// Writes each (disc path, text) pair to the scratch folder, builds "game.iso"
// from them and opens it. The caller's ScratchDir must be the working folder.
inline void open_disc(const std::vector<std::pair<std::string, std::string>>& files) {
    g_pc_settings.rom_dir[0] = '\0';
    g_pc_settings.korean = 0;
    g_pc_settings.ko_image[0] = '\0';
    pc_disc_shutdown();
    pc_dvd_reset();
    std::vector<std::string> args = {"game.iso", "--file", "COPYDATE=text:copy"};
    int n = 0;
    for (const auto& f : files) {
        std::string host = "src" + std::to_string(n++) + ".txt";
        pi_test::write_text(host, f.second);
        args.push_back("--file");
        args.push_back(f.first + "=" + host);
    }
    ASSERT_EQ(pi_test::run_tool("make_disc.py", args), 0);
    ASSERT_EQ(pc_disc_init(), 1);
}

inline void close_disc() {
    pc_disc_shutdown();
    pc_dvd_reset();
}

// One symbol line of a linker map: size at column 11, address at column 18,
// the alignment "4" at column 28 and the description from column 39.
inline std::string symbol_line(unsigned size, unsigned address, const std::string& text) {
    char buf[600];
    std::snprintf(buf, sizeof buf, "  %08X %06X %08X  4          %s\n", 0u, size, address, text.c_str());
    return buf;
}

}  // namespace map_disc
