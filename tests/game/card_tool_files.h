// The card files of tools/make_card_fixture.py, built once per test process
// into a temporary folder that is removed at exit, and put on the
// host-folder cards of the running test.
#pragma once
#include "pi_test.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace card_tool_files {

inline const std::string& dir() {
    static const std::string path = pi_test::tool_fixture_dir("make_card_fixture.py", "pi_cards");
    return path;
}

inline std::vector<unsigned char> bytes(const std::string& name) { return pi_test::read_file(dir() + "/" + name); }

inline std::string card_dir(char slot) { return std::string("save/card_") + slot; }

// Puts a built file on a card (slot 'a' or 'b') under the card name.
inline void put(const std::string& name, char slot, const std::string& card_name) {
    std::filesystem::create_directories(card_dir(slot));
    std::filesystem::copy_file(dir() + "/" + name, card_dir(slot) + "/" + card_name,
                               std::filesystem::copy_options::overwrite_existing);
}

// Puts every file of a built folder on a card under its own name.
inline void put_all(const std::string& folder, char slot) {
    std::filesystem::create_directories(card_dir(slot));
    for (const auto& e : std::filesystem::directory_iterator(dir() + "/" + folder)) {
        std::filesystem::copy_file(e.path(), card_dir(slot) + "/" + e.path().filename().string(),
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

}  // namespace card_tool_files
