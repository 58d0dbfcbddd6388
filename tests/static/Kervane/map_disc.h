// Test support for everything read from the disc: a synthetic disc image
// built with tools/make_disc.py from files the test gives, opened as the
// program would open it.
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

using Bytes = std::vector<unsigned char>;
using Files = std::vector<std::pair<std::string, Bytes>>;

// Closes any open disc and clears the settings that would send the program
// to a ROM folder or a second image instead of "game.iso".
inline void reset_disc() {
    g_pc_settings.rom_dir[0] = '\0';
    g_pc_settings.korean = 0;
    g_pc_settings.ko_image[0] = '\0';
    pc_disc_shutdown();
    pc_dvd_reset();
}

// Writes each (disc path, bytes) pair to the scratch folder and builds
// "game.iso" from them, in the order given. Returns the tool's exit status.
inline int write_image(const Files& files) {
    std::vector<std::string> args = {"game.iso", "--file", "COPYDATE=text:copy"};
    int n = 0;
    for (const auto& f : files) {
        std::string host = "file" + std::to_string(n++) + ".bin";
        pi_test::write_file(host, f.second);
        args.push_back("--file");
        args.push_back(f.first + "=" + host);
    }
    return pi_test::run_tool("make_disc.py", args);
}

// Builds the image and returns its bytes (empty where the tool failed).
inline Bytes make_image(const Files& files) {
    EXPECT_EQ(write_image(files), 0);
    return pi_test::read_file("game.iso");
}

// Builds "game.iso" from the files and opens it. The caller's ScratchDir
// must be the working folder.
inline void open_files(const Files& files) {
    reset_disc();
    ASSERT_EQ(write_image(files), 0);
    ASSERT_EQ(pc_disc_init(), 1);
}

// The same for text files.
inline void open_disc(const std::vector<std::pair<std::string, std::string>>& files) {
    Files bytes;
    for (const auto& f : files) bytes.push_back({f.first, Bytes(f.second.begin(), f.second.end())});
    open_files(bytes);
}

// Writes an image made earlier as "game.iso" and opens it.
inline void open_image(const Bytes& image) {
    reset_disc();
    ASSERT_FALSE(image.empty());
    pi_test::write_file("game.iso", image);
    ASSERT_EQ(pc_disc_init(), 1);
}

// Opens "game.iso" again as it now stands.
inline void reopen_disc() {
    pc_disc_shutdown();
    pc_dvd_reset();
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
