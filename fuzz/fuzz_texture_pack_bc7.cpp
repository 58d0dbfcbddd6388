// Fuzzes the BC7 block decoder: every 16 bytes of the input is one block.
#include "texture_pack_internal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    u8 out[64];
    for (size_t at = 0; at + 16 <= size; at += 16) pc_tp_decode_bc7(data + at, out);
    return 0;
}
