// Fuzzes the disc image reader: the input is opened as an image (plain or
// CISO), its file table indexed, its files and executable read, and the input
// itself decoded as a Yaz0 stream.
#include "pc_disc.h"
#include "pc_settings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

// Decoded sizes above this would only measure the allocator.
constexpr u32 kMaxOutput = 16u << 20;

const char* image_path() {
    static char path[64];
    if (!path[0]) snprintf(path, sizeof path, "/tmp/fuzz_disc_%d.iso", static_cast<int>(getpid()));
    return path;
}

bool yaz0_size_ok(const u8* p, size_t n) { return n < 8 || memcmp(p, "Yaz0", 4) != 0 || pc_be32(p + 4) <= kMaxOutput; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (yaz0_size_ok(data, size)) {
        u32 out_size = 0;
        u8* out = pc_yaz0_decode(data, static_cast<u32>(size), &out_size);
        free(out);
    }

    FILE* f = fopen(image_path(), "wb");
    if (!f) return 0;
    fwrite(data, 1, size, f);
    fclose(f);

    memset(&g_pc_settings, 0, sizeof g_pc_settings);
    snprintf(g_pc_settings.rom_dir, sizeof g_pc_settings.rom_dir, "%s", image_path());
    if (pc_disc_init()) {
        for (s32 i = 0; i < g_fst_file_count && i < 64; i++) {
            const PCDiscFile& file = g_fst_files[i];
            u8 head[8] = {};
            if (file.size > kMaxOutput) continue;
            if (!pc_disc_read(file.offset, head, file.size < 8 ? file.size : 8)) continue;
            if (!yaz0_size_ok(head, file.size < 8 ? file.size : 8)) continue;
            u32 loaded = 0;
            free(pc_disc_load_file(file.path, &loaded));
        }
        if (g_slr_size <= kMaxOutput) free(pc_disc_extract_slr());
        u8 buf[256];
        pc_disc_read(0xFFFFFF00u, buf, sizeof buf);
        pc_disc_read(0x7FFF0, buf, sizeof buf);
    }
    pc_disc_shutdown();
    return 0;
}
