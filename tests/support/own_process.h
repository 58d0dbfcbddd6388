// For the test suites that need a process of their own. The framework's
// start-up suites make singletons that live for the rest of the process, as
// in the game, so they check a process of their own (ctest gives them one)
// and skip, saying why, when other suites share theirs (a whole-program or
// shuffled run).
#pragma once
#include <gtest/gtest.h>

namespace pi_test {

// Whether the running test suite is all this process runs.
inline bool alone_in_process() {
    const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
    const testing::TestSuite* suite = unit.current_test_suite();
    return suite != nullptr && suite->test_to_run_count() == unit.test_to_run_count();
}

inline constexpr const char* kNeedsOwnProcess =
    "the framework's start-up leaves singletons for the rest of the process: this suite runs in a process of "
    "its own (its own ctest entry)";

}  // namespace pi_test
