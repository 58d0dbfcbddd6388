// Fuzzes raw inflate. Input: u16 output length (little-endian), then the
// stream.
#include "pc_ko_codec.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const size_t out_len = data[0] | data[1] << 8;
    std::vector<u8> out(out_len + 1);
    ko_inflate(data + 2, size - 2, out.data(), out_len);
    return 0;
}
