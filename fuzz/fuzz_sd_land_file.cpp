// SD land files of any content: the checksum test, the image and diary
// reads and the retention check over an in-memory SD card that lists the
// file. A damaged stream must be refused; nothing is read or written
// outside the buffers.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "card_fixture.h"
#include "frame/brevik.h"
#include "save/m_card.h"
#include "save/m_card_sd.h"
#include "save/m_card_work.h"
#include "frame/m_common_data.h"
#include "save/m_flashrom.h"
#include "sdk/card.h"

namespace {

alignas(32) u8 g_arena[4 * 1024 * 1024];
std::vector<u8> g_file;
s32 g_listed = 0;

const mSD_stack kStack = {
    [](s32 slot) -> s32 { return slot == 1 ? 1 : -1; },
    [](s32) -> s32 { return 0; },
    [](const void*, u32, s32, const char*) -> s32 { return 0; },
    [](void* buffer, u32 length, const char*) -> s32 {
        std::memcpy(buffer, g_file.data(), length < g_file.size() ? length : g_file.size());
        return 0;
    },
    [](const void*, u32) -> s32 { return 0; },
    [](void*, u32, s32) -> s32 { return 41; },
    []() -> s32 { return 0; },
    [](s32* count) -> s32 {
        *count = 1;
        return 0;
    },
    [](u8* name, s32* index) -> s32 {
        if (*index > 0) return mSD_RESULT_NO_MORE_FILE;
        std::memcpy(name, "TOWN    ", 8);
        (*index)++;
        g_listed++;
        return 0;
    },
    [](const char*) -> s32 { return 0; },
    []() -> s32 { return 0; },
    [](void*, void*, u32) -> u32 { return 0; },
};

s32 probe_sd_slot(const char* call, s32 chan, const char*, void*) {
    return chan == 1 && std::strcmp(call, "CARDProbeEx") == 0 ? CARD_RESULT_NOCARD : 1;
}

// A cast-off town on card A whose SD file the input stands for.
void put_town() {
    Save_Get(castoff_flag) = 1;
    std::vector<u8> image(COMMON_DATA_SAVE_IMAGE_SIZE);
    mFRm_MakeLandImage(image.data());
    Save_Get(castoff_flag) = 0;
    std::vector<u8> town(0x72000, 0);
    std::memcpy(town.data() + 0x10000, image.data(), image.size());
    std::memcpy(town.data() + 0x3E000, image.data(), image.size());
    if (FILE* f = fopen("save/card_a/PellavineIvra_MURA", "wb")) {
        fwrite(town.data(), 1, town.size(), f);
        fclose(f);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char tmpl[] = "/tmp/fuzz_sd_land_file.XXXXXX";
    if (!mkdtemp(tmpl) || chdir(tmpl) != 0) abort();
    card_fixture::fresh_town(g_arena, sizeof g_arena);
    put_town();
    static PcCardFaults faults{probe_sd_slot, 0, nullptr, nullptr, nullptr};
    pc_card_set_faults(&faults);
    mSD_set_stack(&kStack);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // The first byte picks whether the checksum is made good, so the reads
    // past the checksum test are reached.
    const bool fix = data[0] & 1;
    g_file.assign(mCD_SD_FILE_SIZE, 0);
    std::memcpy(g_file.data(), data + 1, size - 1 < g_file.size() ? size - 1 : g_file.size());
    if (fix) {
        g_file[0] = g_file[1] = 0;
        const u16 sum = mFRm_GetFlatCheckSum(g_file.data(), mCD_SD_FILE_SIZE, 0);
        std::memcpy(g_file.data(), &sum, 2);
    }
    std::vector<u8> image(mCD_SD_IMAGE_SIZE), diary(mCD_SD_DIARY_SIZE);
    if (mCD_SD_file_sum_ok(g_file.data())) {
        mCD_SD_get_image(g_file.data(), image.data());
        mCD_SD_get_diary(g_file.data(), diary.data());
    }
    s32 slot = 0, sd = 0, answer = 25;
    for (int i = 0; i < 50 && answer == 25; i++) answer = mCD_SD_CheckReten_SDmura(&slot, &sd);
    if (answer == 25) abort();
    answer = 25;
    for (int i = 0; i < 50 && answer == 25; i++) answer = mCD_SD_repayment_SDmura(&slot, &sd, 0);
    if (answer == 25) abort();
    // A repayment that took the file wrote the town back: put the cast-off
    // town again for the next input.
    if (answer == 0) put_town();
    return 0;
}
