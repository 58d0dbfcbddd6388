// A damaged or hostile passport file through the game start's passport path:
// the card check loads it into the traveller record and the town adopts it,
// as a resident it matches or as a visitor. Any bytes, with or without a
// good checksum, give a refusal or a sane player, never a read or write
// outside the records.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "card_fixture.h"
#include "frame/brevik.h"
#include "save/m_card.h"
#include "save/m_card_file.h"
#include "save/m_card_work.h"
#include "frame/m_common_data.h"
#include "save/m_flashrom.h"
#include "player_records/m_private.h"
#include "sdk/card.h"

namespace {

alignas(32) u8 g_arena[2 * 1024 * 1024];

void put(const char* path, const std::vector<u8>& bytes) {
    if (FILE* f = fopen(path, "wb")) {
        if (!bytes.empty()) fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char tmpl[] = "/tmp/fuzz_card_passport_adopt.XXXXXX";
    if (!mkdtemp(tmpl) || chdir(tmpl) != 0) abort();
    CARDInit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    // Byte 0: whether the record's sum is fixed, whether the file has the
    // passport's size, and which card holds it; byte 1: the player number
    // the town adopts into (0-3 a resident, else any); the rest: the record.
    const u8 how = data[0];
    const s32 player_no = static_cast<s8>(data[1]);
    const uint8_t* body = data + 2;
    const size_t n = size - 2;

    const size_t file_size = (how & 2) ? 0x8000 : 0x3040 + n;
    std::vector<u8> f(file_size, 0);
    if (file_size > 0x3040) memcpy(f.data() + 0x3040, body, n < file_size - 0x3040 ? n : file_size - 0x3040);
    if ((how & 1) && file_size >= 0x3040 + 13504) {
        f[0x3040] = f[0x3041] = 0;
        const u16 sum = mFRm_GetFlatCheckSum(f.data() + 0x3040, 13504, 0);
        memcpy(f.data() + 0x3040, &sum, 2);
    }
    const char* other = (how & 4) ? "save/card_a/PellavineIvra_PL_3" : "save/card_b/PellavineIvra_PL_3";
    unlink("save/card_a/PellavineIvra_PL_3");
    unlink("save/card_b/PellavineIvra_PL_3");
    put(other, f);

    card_fixture::fresh_cards(g_arena, sizeof g_arena);
    Save_Get(land_id) = 0x3021;
    // A resident the passport may match.
    if (n >= 0x20 + sizeof(Personal_id)) memcpy(&Save_Get(private_info)[1].personal_id, body + 0x20, sizeof(Personal_id));
    if (mCD_CheckPassportFile() >= 0) mPr_LoadPak_and_SetPrivateInfo2(nullptr, player_no);
    if (common_data.now_private) {
        volatile u32 money = common_data.now_private->money;
        (void)money;
    }
    mCD_ClearMemMgr_com2(&l_memMgr);
    brevik_CleanupArena();
    return 0;
}
