// The test programs' entry point: GoogleTest's own, plus a choice of tests by
// the folder of their source file. One program holds the tests of several
// areas (one link of the game's library instead of one per area), while each
// area can still run in processes of its own, as if it had its own program:
//   PI_TEST_ONLY_DIRS  runs only the tests whose file lies under one of these
//                      folders (colon-separated, relative to tests/);
//   PI_TEST_SKIP_DIRS  leaves those tests out.
// Both narrow whatever --gtest_filter excludes, and sharding applies to what
// is left, as usual.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<std::string> folders(const char* list) {
    std::vector<std::string> out;
    std::string rest = list != nullptr ? list : "";
    while (!rest.empty()) {
        const size_t colon = rest.find(':');
        std::string dir = rest.substr(0, colon);
        rest = colon == std::string::npos ? "" : rest.substr(colon + 1);
        if (dir.empty()) continue;
        if (dir.back() != '/') dir += '/';
        // Matched as a whole path component under tests/, so "game/" does
        // not take in "tests/static/game/" nor "tests/game_x/".
        out.push_back("tests/" + dir);
    }
    return out;
}

bool under(const char* file, const std::vector<std::string>& dirs) {
    const std::string path = file != nullptr ? file : "";
    for (const std::string& dir : dirs) {
        for (size_t at = path.find(dir); at != std::string::npos; at = path.find(dir, at + 1))
            if (at == 0 || path[at - 1] == '/') return true;
    }
    return false;
}

// The full names of the registered tests that lie under the folders.
std::string names_under(const std::vector<std::string>& dirs) {
    std::string names;
    const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
    for (int s = 0; s < unit.total_test_suite_count(); s++) {
        const testing::TestSuite& suite = *unit.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); t++) {
            const testing::TestInfo& info = *suite.GetTestInfo(t);
            if (!under(info.file(), dirs)) continue;
            if (!names.empty()) names += ':';
            names += std::string(info.test_suite_name()) + "." + info.name();
        }
    }
    return names;
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const std::vector<std::string> only = folders(std::getenv("PI_TEST_ONLY_DIRS"));
    const std::vector<std::string> skip = folders(std::getenv("PI_TEST_SKIP_DIRS"));
    // A death test's child process inherits the folders but is started with
    // a filter naming its one test, which the parent has chosen already.
    const bool death_test_child = !GTEST_FLAG_GET(internal_run_death_test).empty();
    if (!death_test_child && (!only.empty() || !skip.empty())) {
        const std::string filter = GTEST_FLAG_GET(filter);
        const size_t dash = filter.find('-');
        std::string positive = filter.substr(0, dash);
        std::string negative = dash == std::string::npos ? "" : filter.substr(dash + 1);
        if (!only.empty()) {
            if (positive != "*" && !positive.empty()) {
                std::fprintf(stderr, "PI_TEST_ONLY_DIRS takes no positive --gtest_filter (%s)\n", filter.c_str());
                return 2;
            }
            positive = names_under(only);
        }
        const std::string skipped = skip.empty() ? "" : names_under(skip);
        // A folder that names no test is a mistake in the build's lists (or in
        // the paths the tests were compiled with): failing here keeps it from
        // passing as an entry that ran nothing, or that ran everything twice.
        if ((!only.empty() && positive.empty()) || (!skip.empty() && skipped.empty())) {
            std::fprintf(stderr, "no test lies under %s\n",
                         std::getenv(only.empty() ? "PI_TEST_SKIP_DIRS" : "PI_TEST_ONLY_DIRS"));
            return 2;
        }
        if (!skipped.empty()) negative += (negative.empty() ? "" : ":") + skipped;
        GTEST_FLAG_SET(filter, positive + (negative.empty() ? "" : "-" + negative));
    }
    return RUN_ALL_TESTS();
}
