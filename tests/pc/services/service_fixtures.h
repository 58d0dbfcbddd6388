// The reference cases of tools/make_service_fixtures.py, built once per test
// process into a temporary folder that is removed at exit.
#pragma once
#include "pi_test.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace service_fixtures {

inline const std::string& dir() {
    static const std::string path = pi_test::tool_fixture_dir("make_service_fixtures.py", "pi_services");
    return path;
}

inline std::vector<unsigned char> bytes(const std::string& name) { return pi_test::read_file(dir() + "/" + name); }
inline std::string text(const std::string& name) { return pi_test::read_text(dir() + "/" + name); }

// The lines of a listing, split into words.
inline std::vector<std::vector<std::string>> listing(const std::string& name) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(text(name));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::vector<std::string> row;
        for (std::string w; words >> w;) row.push_back(w);
        if (!row.empty()) rows.push_back(row);
    }
    return rows;
}

}  // namespace service_fixtures
