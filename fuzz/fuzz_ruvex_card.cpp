// A card game's save image read from the card folder: any save file and
// "~" backup, of any length, loads or is refused without reading or writing
// outside the buffers, and at most the caller's length reaches the caller.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Ruvex/ruvex/ruvex_game.h"
#include "Ruvex/ruvex/ruvex_save.h"
#include "scenes/ruvex_emu.h"
#include "sdk/card.h"

namespace {

void* f_malloc(u32 size, u32 align) { return std::aligned_alloc(align, (size + align - 1) / align * align); }
void f_free(void* p) { std::free(p); }
s32 f_size(void*) { return 0; }
u32 f_total(void) { return 0; }
MY_MALLOC_FUNCS g_alloc = {f_malloc, f_free, f_size, f_total};

void put(const char* path, const uint8_t* data, size_t size) {
    if (FILE* f = fopen(path, "wb")) {
        if (size) fwrite(data, 1, size, f);
        fclose(f);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char tmpl[] = "/tmp/fuzz_ruvex_card.XXXXXX";
    if (!mkdtemp(tmpl) || chdir(tmpl) != 0) abort();
    CARDInit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    // Byte 0 splits the rest between the save file and its backup; byte 1
    // picks the record size the game expects.
    const size_t rest = size - 2;
    const size_t cut = rest * data[0] / 255;
    const u32 record = 8 + data[1] * 38;  // up to the largest card record
    const u32 length = (record + 16) * 4;
    put("save/card_a/game.kestro", data + 2, cut);
    if (data[0] & 1)
        put("save/card_a/game.kestro~", data + 2 + cut, rest - cut);
    else
        unlink("save/card_a/game.kestro~");
    ruvexCommon.my_malloc_current = &g_alloc;
    std::vector<u8> dest(length, 0xA5);
    memcard_data_load(0, "game.kestro", "game.kestro", dest.data(), length, ruvex_card_save_id);
    ruvexCommon.my_malloc_current = nullptr;
    return 0;
}
