// The town save image's header and checksums.
#include "m_flashrom.h"
#include "m_land_repair.h"
#include "frame/m_common_data.h"

#include <cstring>

static s32 l_mfrm_msg_idx;

// Every byte counts: an odd last byte is added as the low byte of a word,
// so a change to it is always seen.
u16 mFRm_ReturnCheckSum(const void* block, u32 size) {
    const u8* p = static_cast<const u8*>(block);
    u32 sum = 0;
    u32 i = 0;
    for (; i + 1 < size; i += 2) sum += static_cast<u32>(p[i]) | (static_cast<u32>(p[i + 1]) << 8);
    if (i < size) sum += p[i];
    return static_cast<u16>(sum);
}

u16 mFRm_GetFlatCheckSum(const void* block, u32 size, u16 current) {
    const u16 sum = mFRm_ReturnCheckSum(block, size);
    return static_cast<u16>(-(static_cast<s32>(sum) - current));
}

s32 mFRm_CheckSaveData_ID(const mFRm_chk_t* header) { return header->code == mFRm_GAME_CODE; }

s32 mFRm_CheckSaveData_common(const mFRm_chk_t* header, u16 land_id) {
    return mFRm_CheckSaveData_ID(header) && (header->land_id >> 8) == 0x30 && header->land_id == land_id;
}

s32 mFRm_CheckSaveData(void) { return mFRm_CheckSaveData_common(&Save_Get(save_check), Save_Get(land_id)); }

void mFRm_SetSaveCheckData(mFRm_chk_t* header) {
    header->code = mFRm_GAME_CODE;
    header->land_id = Save_Get(land_id);
    std::memcpy(header->save_time, &common_data.time.now_time, sizeof header->save_time);
}

void mFRm_ClearSaveCheckData(mFRm_chk_t* header) {
    header->code = 0xFFFFFFFFu;
    header->land_id = 0xFFFF;
    std::memset(header->save_time, 0xFF, sizeof header->save_time);
    header->checksum = 0;
}

void mFRm_set_msg_idx(s32 idx) { l_mfrm_msg_idx = idx; }
s32 mFRm_get_msg_idx(void) { return l_mfrm_msg_idx; }

void mFRm_MakeLandImage(u8* image) {
    std::memset(image, 0, COMMON_DATA_SAVE_IMAGE_SIZE);
    std::memcpy(image, &common_data.save, COMMON_DATA_SAVE_DATA_SIZE);
    mFRm_chk_t header;
    std::memcpy(&header, image, sizeof header);
    header.version = mFRm_VERSION;
    mFRm_SetSaveCheckData(&header);
    std::memcpy(image, &header, sizeof header);
    header.checksum = mFRm_GetFlatCheckSum(image, COMMON_DATA_SAVE_IMAGE_SIZE, header.checksum);
    std::memcpy(image, &header, sizeof header);
}

s32 mFRm_CheckLandImage(const u8* image) {
    mFRm_chk_t header;
    u16 land_id;
    std::memcpy(&header, image, sizeof header);
    std::memcpy(&land_id, image + __builtin_offsetof(Save, land_id), sizeof land_id);
    if (!mFRm_CheckSaveData_common(&header, land_id)) return 0;
    if (mFRm_ReturnCheckSum(image, COMMON_DATA_SAVE_IMAGE_SIZE) != 0) return 0;
    return header.version == 5 || header.version == 6;
}

void mFRm_InstallLandImage(const u8* image) {
    static_assert(sizeof(common_data.save) >= COMMON_DATA_SAVE_IMAGE_SIZE, "the save union holds a whole image");
    std::memcpy(&common_data.save, image, COMMON_DATA_SAVE_IMAGE_SIZE);
    mFRm_RepairLand(&common_data.save.save);
    if (mFRm_CheckSaveData() && Save_Get(save_check).version == 5)
        std::memcpy(&Save_Get(board_last_run_time), Save_Get(save_check).save_time, 8);
}
