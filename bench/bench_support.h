// What every benchmark program shares: a main that fails the program when a
// benchmark reports an error, skips that say why they could not run here,
// and scratch folders that are removed when the program ends.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace pi_bench {

// The prefix that marks an error as a skip: the machine lacks what the
// benchmark needs (no test ROMs, no Vulkan device), which is no failure.
inline constexpr const char* kSkipPrefix = "skipped: ";

inline void skip(benchmark::State& state, const std::string& why) {
    state.SkipWithError((std::string(kSkipPrefix) + why).c_str());
}

inline bool is_skip(const std::string& message) { return message.rfind(kSkipPrefix, 0) == 0; }

inline std::vector<std::string>& scratch_dirs() {
    static std::vector<std::string> dirs;
    return dirs;
}

// A new folder under `root` (mkdtemp), removed at the program's end; empty
// when it could not be made.
inline std::string scratch_dir(const char* root, const char* name) {
    std::string dir = std::string(root) + "/" + name + "_XXXXXX";
    if (!mkdtemp(dir.data())) return {};
    scratch_dirs().push_back(dir);
    return dir;
}

inline void remove_scratch_dirs() {
    // The working folder may be one of them: leave it first.
    if (!scratch_dirs().empty() && chdir("/") != 0) std::perror("chdir /");
    for (const std::string& d : scratch_dirs()) {
        std::error_code ec;
        std::filesystem::remove_all(d, ec);
    }
    scratch_dirs().clear();
}

// Console output as usual; counts the errors that are not skips.
class Reporter : public benchmark::ConsoleReporter {
public:
    int failures = 0;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred && !is_skip(r.error_message)) failures++;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

inline int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    remove_scratch_dirs();
    if (reporter.failures) {
        std::fprintf(stderr, "%d benchmark(s) reported an error\n", reporter.failures);
        return 1;
    }
    return 0;
}

}  // namespace pi_bench

#define PI_BENCH_MAIN() \
    int main(int argc, char** argv) { return pi_bench::main(argc, argv); }
