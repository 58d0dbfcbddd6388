// Builds a cartridge image with tools/make_nes.py and loads it.
#pragma once
#include <string>
#include <vector>

#include "kestro_test_util.h"
#include "pi_test.h"

namespace kestro_test {

// Builds a cartridge in a scratch directory and loads it; the machine copies the image into its
// own buffers, so it doesn't need the file afterwards.
inline bool loadBuilt(Machine& m, std::vector<std::string> args, std::string* log = nullptr) {
    pi_test::ScratchDir dir;
    std::string out = dir.file("cart.nes");
    args.insert(args.begin(), out);
    if (pi_test::run_tool("make_nes.py", args) != 0) return false;
    testing::internal::CaptureStdout();
    bool ok = m.loadFile(out);
    std::string text = testing::internal::GetCapturedStdout();
    // Set even when the load fails, but left untouched if the tool failed above.
    if (log) *log = text;
    return ok;
}

// Calls the address's handler directly, not through memGet8, to leave the open-bus byte alone.
inline uint8_t cpuPeek(uint16_t a) { return memGet8ptr[a](a); }
inline uint8_t ppuPeek(uint16_t a) { return memPPUGet8(a); }

}  // namespace kestro_test
