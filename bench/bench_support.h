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

// A benchmark without Iterations or a MinTime of its own runs until 0.2 s
// of it were measured (the library's default is 0.5 s): enough for figures
// of nanoseconds to milliseconds, and it keeps the whole set of programs
// within minutes. A --benchmark_min_time on the command line still decides.
inline constexpr const char* kDefaultMinTime = "--benchmark_min_time=0.2";

inline int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    bool min_time_given = false;
    for (int i = 1; i < argc; i++) min_time_given |= std::strncmp(argv[i], "--benchmark_min_time", 20) == 0;
    std::string min_time = kDefaultMinTime;
    if (!min_time_given && argc > 0) args.insert(args.begin() + 1, min_time.data());
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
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
