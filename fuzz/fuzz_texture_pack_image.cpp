// Fuzzes the texture packs' DDS and PNG loading. The first byte chooses PNG
// (bit 0), BC7 on the GPU (bit 1), S3TC on the GPU (bit 2) and half size
// (bit 3); the rest is the file.
#include "texture_pack_internal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const PCTpLoadOptions opt{(data[0] >> 1) & 1, (data[0] >> 2) & 1, (data[0] >> 3) & 1};
    PCTpImage img{};
    if (pc_tp_image_from_file(data + 1, size - 1, data[0] & 1, opt, &img)) pc_tp_image_free(&img);
    return 0;
}
