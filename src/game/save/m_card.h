// save/: the save layer: the memory-card layer and its procedures, the town
// image and its checksums, the start data, travel between towns, the SD-card
// side and the port's save hooks. It calls the records (villagers,
// player_records), the field, frame, services, the framework and the SDK;
// what the start data calls of its neighbours is named in start_neighbours.h.
//
// The memory-card layer of the save data: foreground card calls that finish
// at once, background ones that take one step per frame, the translation of
// card results into the game's save error codes, and the card error record.
#pragma once
#include "pc_types.h"
#include "sdk/card.h"

struct gfxprint;

// Save error codes.
enum {
    mCD_RESULT_SUCCESS = 0,
    mCD_RESULT_IO = 2,
    mCD_RESULT_BROKEN = 4,
    mCD_RESULT_NOT_USABLE = 6,
    mCD_RESULT_NOT_FOUND = 7,
    mCD_RESULT_ERASED_MARK = 8,
    mCD_RESULT_LAND_EXISTS = 9,
    mCD_RESULT_PASSPORT_EXISTS = 10,
    mCD_RESULT_NO_FILE_ENTRY = 11,
    mCD_RESULT_NO_SPACE = 12,
    mCD_RESULT_NO_SAVE = 13,
    mCD_RESULT_OTHER_LAND = 14,
    mCD_RESULT_VALID_LAND = 15,
    mCD_RESULT_WRONG_DEVICE = 21,
    mCD_RESULT_NO_CARD = 22,
    mCD_RESULT_ERROR = 24,
    mCD_RESULT_BUSY = 25,
    mCD_RESULT_SD_ADAPTER = 41,
};

constexpr s32 mCD_MOUNT_WORK_SIZE = 40960;
constexpr s32 mCD_CHUNK_SIZE = 8192;
constexpr s32 mCD_SLOT_POLLS = 100;
constexpr s32 mCD_FG_POLLS = 500;

// The one background-operation record.
struct mCD_bg_info {
    CARDFileInfo file_info;
    s32 file_no;
    s32 step;
    s32 count;
    const u8* data;
    s32 offset;
    s32 size;
};

extern mCD_bg_info l_mcd_bg_info;

void mCD_ClearCardBgInfo(mCD_bg_info* info);
void mCD_StartSetCardBgInfo(void);
// Drops an operation left half way: its card is unmounted first, so its
// open file's unfinished writes are discarded; its buffers are freed.
void mCD_ResetCardBgInfo(void);
void mCD_init_card(void);
void* mCD_malloc_32(u32 size);

s32 mCD_check_card_common(s32* result, s32 sector_size, s32 slot);
s32 mCD_check_card(s32* result, s32 sector_size, s32 slot);
s32 mCD_check_sector_size(s32 sector_size, s32 slot);
s32 mCD_get_file_num(void* workArea, s32 slot);
s32 mCD_get_file_num_com(s32 slot);
s32 mCD_read_fg(void* buf, const char* name, s32 length, s32 offset, s32 slot, s32* result);
s32 mCD_find_fg(const char* name, void* workArea, s32 slot, s32* result);
s32 mCD_erase_file_fg(const char* name, s32 slot, s32* result, void* workArea);
s32 mCD_rename_file_fg(const char* new_name, const char* old_name, s32 slot, s32* result, void* workArea);
void mCD_close_and_unmount(CARDFileInfo* info, s32 slot);

s32 mCD_write_comp_bg(const void* data, const char* name, s32 length, s32 file_size, s32 offset, s32 slot, s32* result);
s32 mCD_format_bg(s32 slot, s32* result);
s32 mCD_card_format_bg(s32 slot);
s32 mCD_set_file_status_bg(CARDStatus* status, const char* name, s32 slot, s32* result);
s32 mCD_get_file_status_bg(CARDStatus* status, const char* name, s32 slot, s32* result);
s32 mCD_create_file_bg(const char* name, u32 size, s32 slot, s32* result, s32* file_no);
s32 mCD_erase_file_bg(const char* name, s32 slot, s32* result);
s32 mCD_get_space_bg(s32* free_bytes, s32 slot, s32* result, void* workArea);

s32 mCD_TransErrorCode(s32 card_result);
s32 mCD_TransErrorCode_kestro(s32 card_result);
s32 mCD_TransErrCodeToCond(s32 code);
s32 mCD_SaveHome_ChangeErrCode(s32 code);
s32 mCD_EraseLand_ChangeErrCode(s32 code);
s32 mCD_GameStart_ChangeErrCode(s32 code);

// The card error record.
constexpr s32 mCD_ERR_NUM = 7;
extern s32 l_mcd_err_debug[mCD_ERR_NUM];
extern s32 l_mcd_err_result;
void mCD_ClearErrInfo(void);
void mCD_OnErrInfo(s32 index);
void mCD_OffErrInfo(s32 index);
void mCD_SetErrResult(s32 result);
void mCD_PrintErrInfo(gfxprint* printer);

// The SD request state that the title start resets.
extern s32 mCD_sd_job_result;
extern s32 mCD_sd_worker_in_use;
extern s32 mCD_moving_info;
void mCD_SD_static_clear(void);
