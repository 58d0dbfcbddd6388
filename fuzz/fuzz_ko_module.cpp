// Fuzzes Korean mode's reading of the patched data module: any header,
// section table, import table and relocation list, then the hooks that
// follow what was read.
#include "pc_port_services.h"
#include "pc_ko_mode_internal.h"

#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pc_ko_mode_reset();
    pc_ko_init_module(data, size);
    int field = 0;
    for (size_t i = 0; i + 4 <= size && i < 256; i += 4) {
        u32 position;
        memcpy(&position, data + i, 4);
        const u8* p = static_cast<const u8*>(pc_ko_data_ptr(position % 65536, &field));
        if (p != reinterpret_cast<const u8*>(&field)) (void)*p;
        (void)pc_ko_data_target(position % 65536);
        (void)pc_ko_data_u32(position, 0);
        const char* s = pc_ko_patched_str(static_cast<s32>(position % 70000), "");
        (void)*s;
    }
    pc_ko_mode_reset();
    return 0;
}
