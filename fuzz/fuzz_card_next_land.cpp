// The arrival in the other card's town from a damaged kept image: the image
// check must refuse anything but a whole town of another id, and an image
// it takes must set the game up without a read or write outside the records.
#include <cstdint>
#include <cstring>

#include "frame/brevik.h"
#include "save/m_card.h"
#include "save/m_card_station.h"
#include "save/m_card_work.h"
#include "frame/m_common_data.h"
#include "save/m_flashrom.h"
#include "sdk/card.h"

namespace {

alignas(32) u8 g_arena[2 * 1024 * 1024];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // Byte 0: whether the sum and the header are made good so the image
    // passes the check and the arrival runs; the rest: the image's bytes.
    const u8 how = data[0];
    brevik_InitArena(g_arena, sizeof g_arena);
    CARDInit();
    mCD_InitAll();
    common_data_init();
    if (how & 2) {
        // A real town as the base, the input laid over it past the header.
        Save_Get(land_id) = 0x3055;
        mFRm_MakeLandImage(l_keepSave);
        const size_t n = size - 1 < COMMON_DATA_SAVE_IMAGE_SIZE - 0x40 ? size - 1 : COMMON_DATA_SAVE_IMAGE_SIZE - 0x40;
        memcpy(l_keepSave + 0x40, data + 1, n);
    } else {
        memset(l_keepSave, 0, COMMON_DATA_SAVE_IMAGE_SIZE);
        const size_t n = size - 1 < COMMON_DATA_SAVE_IMAGE_SIZE ? size - 1 : COMMON_DATA_SAVE_IMAGE_SIZE;
        memcpy(l_keepSave, data + 1, n);
    }
    if (how & 1) {
        // Make the words sum to zero through the header's checksum word.
        const u16 sum = mFRm_ReturnCheckSum(l_keepSave, COMMON_DATA_SAVE_IMAGE_SIZE);
        u16 word;
        memcpy(&word, l_keepSave + 18, 2);
        word = static_cast<u16>(word - sum);
        memcpy(l_keepSave + 18, &word, 2);
    }
    l_keepSave_set = 1;
    common_data_init();
    Save_Get(land_id) = 0x3021;
    mCD_toNextLand();
    mCD_ClearMemMgr_com2(&l_memMgr);
    brevik_CleanupArena();
    l_keepSave_set = 0;
    return 0;
}
