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
    static const std::string path = [] {
        std::string tmpl = std::filesystem::temp_directory_path().string() + "/pi_services_XXXXXX";
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        std::string made = mkdtemp(buf.data()) ? buf.data() : "";
        static std::string to_remove;
        to_remove = made;
        atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(to_remove, ec);
        });
        if (made.empty() || pi_test::run_tool("make_service_fixtures.py", {made}) != 0) {
            ADD_FAILURE() << "the service fixtures could not be built";
        }
        return made;
    }();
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
