// Damaged card folders through the town load, the passport checks, the card
// player table and the design and letter loads: any bytes and any lengths
// give a load condition or an empty record, never a read or write outside
// the buffers.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "frame/brevik.h"
#include "save/m_card.h"
#include "save/m_card_file.h"
#include "save/m_card_keep.h"
#include "save/m_card_work.h"
#include "frame/m_common_data.h"
#include "save/m_flashrom.h"
#include "sdk/card.h"

namespace {

alignas(32) u8 g_arena[2 * 1024 * 1024];

void put(const char* path, const std::vector<u8>& bytes) {
    if (FILE* f = fopen(path, "wb")) {
        if (!bytes.empty()) fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
    }
}

// A file of `size` bytes with the input copied in at `at`, optionally with
// a 16-bit word fixed so the words of [sum_at, sum_at + sum_len) add to 0.
std::vector<u8> file(size_t size, size_t at, const uint8_t* data, size_t n, size_t sum_at, size_t sum_len) {
    std::vector<u8> f(size, 0);
    if (at < size) memcpy(f.data() + at, data, n < size - at ? n : size - at);
    if (sum_len && sum_at + sum_len <= size) {
        f[sum_at] = f[sum_at + 1] = 0;
        const u16 sum = mFRm_GetFlatCheckSum(f.data() + sum_at, static_cast<u32>(sum_len), 0);
        memcpy(f.data() + sum_at, &sum, 2);
    }
    return f;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char tmpl[] = "/tmp/fuzz_card_load.XXXXXX";
    if (!mkdtemp(tmpl) || chdir(tmpl) != 0) abort();
    CARDInit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    // Byte 0: which files to lay out and whether their sums are fixed;
    // byte 1: the town file's length class; the rest is their content.
    const u8 how = data[0];
    const u8 len_class = data[1];
    const uint8_t* body = data + 2;
    const size_t n = size - 2;
    const bool fix = how & 1;

    static const size_t town_sizes[4] = {0x72000, 0x71FFF, 0x2000, 0};
    const size_t town_size = town_sizes[len_class & 3];
    std::vector<u8> town = file(town_size, 0x10000, body, n, fix ? 0x10000 : 0, fix ? 0x2E000 : 0);
    if (town_size == 0x72000 && (how & 2)) memcpy(town.data() + 0x3E000, town.data() + 0x10000, 0x2E000);
    if (how & 4) {
        put("save/card_a/PellavineIvra_MURA", town);
    } else {
        unlink("save/card_a/PellavineIvra_MURA");
    }
    const size_t pass_size = (how & 8) ? 0x8000 : n;
    put("save/card_b/PellavineIvra_PL_1", file(pass_size, 0x3040, body, n, fix ? 0x3040 : 0, fix ? 13504 : 0));
    const size_t md_size = (how & 16) ? 0x10000 : n;
    put("save/card_a/PellavineIvra_MD0",
        file(md_size, 0x1460, body, n, fix ? 0x1460 : 0, fix ? mCD_DESIGN_RECORD_SIZE : 0));
    const size_t lt_size = (how & 32) ? 0xA000 : n;
    put("save/card_b/PellavineIvra_LT2",
        file(lt_size, 0x1460, body, n, fix ? 0x1460 : 0, fix ? mCD_LETTER_RECORD_SIZE : 0));

    brevik_InitArena(g_arena, sizeof g_arena);
    CARDInit();
    mCD_InitAll();
    common_data_init();
    mCD_LoadLand();
    mCD_CheckPassportFile();
    mCD_CheckBrokenPassportFile(1);
    mCD_GetPlayerNum();
    for (s32 row = 0; row < mCD_CARD_PRIVATE_NUM; row++) mCD_CheckCardPlayerNative(row);
    std::vector<u8> design(mCD_DESIGN_RECORD_SIZE);
    std::vector<u8> letter(mCD_LETTER_RECORD_SIZE);
    mCD_LoadMydesign(0, 0, design.data());
    mCD_LoadLetter(1, 2, letter.data());
    mCD_ClearMemMgr_com2(&l_memMgr);
    brevik_CleanupArena();
    return 0;
}
