// Fuzzes the relocation map reader and the module loader on in-memory input.
// Input: u16 map length (little-endian), one flags byte, the map, then the
// bytes served as every module. The map's anchor and destinations are pointed
// at a registered scratch object so that records get as far as being applied.
#include "pc_data_objects.h"
#include "pc_rel_overlay.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

alignas(16) u8 scratch[4096];
PC_DATA_OBJECT(scratch);

struct Input {
    const u8* data;
    size_t size;
};

u8* serve(void* ctx, u32, const char*, u32* size) {
    const Input* in = static_cast<const Input*>(ctx);
    u8* copy = static_cast<u8*>(malloc(in->size ? in->size : 1));
    if (!copy) return nullptr;
    if (in->size) memcpy(copy, in->data, in->size);
    *size = static_cast<u32>(in->size);
    return copy;
}

void put_le32(u8* p, u32 v) {
    for (int i = 0; i < 4; i++) p[i] = static_cast<u8>(v >> (8 * i));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    size_t map_len = static_cast<size_t>(data[0] | data[1] << 8);
    const u8 flags = data[2];
    data += 3;
    size -= 3;
    if (map_len > size) map_len = size;

    std::vector<u8> map(data, data + map_len);
    if ((flags & 2) && map.size() >= 16) {
        const u32 anchor = static_cast<u32>(reinterpret_cast<uintptr_t>(&pc_rel_overlay_anchor));
        const u32 base = static_cast<u32>(reinterpret_cast<uintptr_t>(scratch));
        put_le32(&map[12], anchor);
        for (size_t at = 16; at + 16 <= map.size(); at += 16) {
            const u32 dest = map[at + 12] | map[at + 13] << 8;
            put_le32(&map[at + 12], base + dest % sizeof scratch);
        }
    }
    Input modules = {data + map_len, size - map_len};
    const PCRelSource src = {serve, &modules};
    PCRelStats stats;
    pc_rel_overlay_run(map.data(), map.size(), &src, flags & 1, &stats);

    // The module loader on its own, as a relocatable module and as a main image.
    PCRelModule mod;
    u32 n = 0;
    u8* bytes = serve(&modules, 1, nullptr, &n);
    if (load_rel(bytes, n, &mod)) free_rel(&mod);
    bytes = serve(&modules, 0, nullptr, &n);
    if (load_main_image(bytes, n, &mod)) free_rel(&mod);
    return 0;
}
