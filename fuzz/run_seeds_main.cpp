// The main of a fuzz target built without libFuzzer (the test build's
// compiler has none): the target's entry runs once on an empty input, as
// libFuzzer starts, then on every file named and every file in the folders
// named, in name order. Arguments that begin with '-' are libFuzzer's flags
// and are passed over. A target that stops or a sanitizer that reports ends
// the program with its failure; otherwise it ends with 0.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Only some targets prepare their world once before the inputs.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));

namespace {

bool read_whole(const std::filesystem::path& path, std::vector<uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize != nullptr) LLVMFuzzerInitialize(&argc, &argv);

    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < argc; i++) {
        if (argv[i][0] == '-') continue;
        const std::filesystem::path arg(argv[i]);
        std::error_code ec;
        if (std::filesystem::is_directory(arg, ec)) {
            std::vector<std::filesystem::path> found;
            for (const auto& entry : std::filesystem::directory_iterator(arg, ec)) {
                if (entry.is_regular_file(ec)) found.push_back(entry.path());
            }
            if (ec) {
                std::fprintf(stderr, "%s: cannot list %s: %s\n", argv[0], argv[i], ec.message().c_str());
                return 2;
            }
            std::sort(found.begin(), found.end());
            inputs.insert(inputs.end(), found.begin(), found.end());
        } else {
            inputs.push_back(arg);
        }
    }

    // Each input in a block of exactly its size, as libFuzzer hands it, so
    // the address sanitizer sees a read past its end.
    const auto run = [](const std::vector<uint8_t>& bytes) {
        std::unique_ptr<uint8_t[]> copy(new uint8_t[bytes.size()]);
        std::copy(bytes.begin(), bytes.end(), copy.get());
        LLVMFuzzerTestOneInput(copy.get(), bytes.size());
    };
    run({});
    for (const std::filesystem::path& path : inputs) {
        std::vector<uint8_t> data;
        if (!read_whole(path, data)) {
            std::fprintf(stderr, "%s: cannot read %s\n", argv[0], path.c_str());
            return 2;
        }
        std::fprintf(stderr, "%s: %s (%zu bytes)\n", argv[0], path.c_str(), data.size());
        run(data);
    }
    std::fprintf(stderr, "%s: %zu input(s) and the empty one ran\n", argv[0], inputs.size());
    return 0;
}
