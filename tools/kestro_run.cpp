// Developer tool: runs an 8-bit cartridge image headless for a number of
// frames and prints the test-ROM result ($6000 status and text) and a hash of
// the final picture.
//
//   kestro_run ROM FRAMES
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <string>

#include "../tests/engines/Kestro/kestro_test_util.h"

int main(int argc, char** argv) {
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        printf("usage: %s ROM FRAMES\n"
               "Runs the 8-bit cartridge ROM headless for FRAMES frames and prints the test ROM's\n"
               "result ($6000 status and text) and a hash of the final picture.\n",
               argv[0]);
        return 0;
    }
    if (argc != 3) {
        fprintf(stderr, "usage: %s ROM FRAMES\n", argv[0]);
        return 2;
    }
    char* end = nullptr;
    long frames = strtol(argv[2], &end, 10);
    if (!end || *end || frames < 0) {
        fprintf(stderr, "FRAMES must be a non-negative number\n");
        return 2;
    }
    std::vector<uint8_t> image = kestro_test::readFile(argv[1]);
    if (image.empty()) {
        fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    // Keep the core's own log lines off the report.
    fflush(stdout);
    int saved = dup(1);
    int devnull = open("/dev/null", O_WRONLY);
    if (saved >= 0 && devnull >= 0) dup2(devnull, 1);
    kestro_test::Machine m;
    bool ok = m.load(image);
    int status = ok ? m.runResultProtocol((int)frames) : -2;
    fflush(stdout);
    if (saved >= 0 && devnull >= 0) dup2(saved, 1);
    if (devnull >= 0) close(devnull);
    if (saved >= 0) close(saved);
    if (!ok) {
        printf("load failed (mapper %d)\n", m.mapper);
        return 1;
    }
    if (m.hasResultSignature())
        printf("status: %02x\ntext: %s\n", status & 0xFF, m.resultText().c_str());
    else
        printf("status: none\n");
    printf("cycles: %llu\npicture: %016llx\n", (unsigned long long)m.cycles,
           (unsigned long long)kestro_test::Machine::pictureHash());
    return (status == 0) ? 0 : 1;
}
