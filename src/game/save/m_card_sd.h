// The SD-card side of the save layer: the SD worker and its requests, the
// picture save, the SD land file and the cast-off town's way back.
#pragma once
#include "pc_types.h"

// SD result codes.
enum {
    mSD_RESULT_OK = 0,
    mSD_RESULT_READING = 25,
    mSD_RESULT_NO_CARD = 34,
    mSD_RESULT_NOT_MOUNTED = 35,
    mSD_RESULT_WAIT = 38,
    mSD_RESULT_FAILURE = 41,
    mSD_RESULT_NO_MORE_FILE = 44,
    mSD_RESULT_FILE_EXISTS = 45,
    mSD_RESULT_BUSY = 46,
};

// The SD-card stack's operations the save layer calls. The card's own jobs
// are the default; a test installs another.
struct mSD_stack {
    // Bus probe of a slot: 0 busy, 1 a device, -1 none.
    s32 (*device)(s32 slot);
    s32 (*test)(s32 slot);
    s32 (*mura_write)(const void* data, u32 length, s32 overwrite, const char* name);
    s32 (*mura_read)(void* buffer, u32 length, const char* name);
    s32 (*tiff_write)(const void* data, u32 length);
    s32 (*tiff_read)(void* buffer, u32 length, s32 number);
    s32 (*format)(void);
    s32 (*allcount)(s32* count);
    // The next town file's name (8 bytes, space-padded) after *index.
    s32 (*nextname)(u8* name, s32* index);
    s32 (*remove)(const char* name);
    s32 (*write_protect)(void);
    // Builds the TIFF of the picture into out; its size (0 none).
    u32 (*tiff_make)(void* source, void* out, u32 capacity);
};
void mSD_set_stack(const mSD_stack* stack);  // null: the card's own jobs
extern const mSD_stack mSD_card_stack;
const mSD_stack* mSD_get_stack(void);

// ---- the SD stack's names ----
s32 mCsd_sdcard_slot_chk(void);
s32 mCsd_sdcard_sweet_chk(void);
s32 mCsd_sdcard_selectslot_sweet_chk(s32 slot);
s32 mCsd_nowdrive_get(void);
void mCsd_nowdrive_set(s32 slot);
u32 mCsd_tiffBufferSize_get(void);
void mCsd_set_mura_filename(const u8* name8);
void mCsd_set_mura_filename_tmp_set(void);
void mCsd_set_mura_filename_plv_set(void);
const char* mCsd_mura_filename(void);
s32 mCsd_mura_filename_equal_cgeck(const u8* name);

// ---- the worker ----
s32 mSdcard_thread_init(s32 job);
s32 mSdcard_thread_endchk(void);
s32 mCsd_thread_result_chk(void);
s32 mSdcardprobe_fg_chk(void);
s32 mCsd_probe_chk(void);
void mCsd_tiff_write_start(void);
void mCsd_mura_write_start(void);
void mCsd_sd_format_start(void);
void mCsd_mura_read_start(void);
void mCsd_sd_tiff_read_start(void);
void mCsd_sd_mura_allcount_get_start(void);
void mCsd_sd_mura_nextname_get_start(void);
void mCsd_exitence_chk_start(void);
s32 mCsd_exitence_chk(void);
s32 mCsd_sd_format_wait(void);
s32 mSD_sdcard_tiff_read(void* dest, u32 length, s32 number);
s32 mSD_mura_allcount_get(s32* count);
s32 mSD_mura_nextname_get(u8* name, s32* index);
// The SD card's town and photo tools: removing every town or photo, one
// town by name, the next photo's number after *cursor, and the town
// folder; SD result codes.
s32 mSD_mura_remove_all(void);
s32 mSD_tiff_remove_all(void);
s32 mSD_mura_named_remove(const u8* name);
s32 mSD_tiff_nextnumber_get(s32* number, s32* cursor);
s32 mSD_mura_make_directory(void);
// Clears the requests, the drive, the current name and the picture size.
void mSD_static_clear(void);
// The overwrite flag of the next town write.
void mCsd_set_mura_write_overwrite(s32 overwrite);

// ---- the picture save ----
constexpr u32 mCsd_TIFF_MIN_SOURCE = 614400;
constexpr u32 mCsd_TIFF_FILE_SIZE = 1228800;
void mCsd_Set_EfbTextureBuffer_p(void* source, u32 size);
void* mCsd_Get_EfbTextureBuffer_p(void);
s32 mCD_SaveTiff_sdcard_bg(void);

// ---- the SD land file ----
constexpr u32 mCD_SD_FILE_SIZE = 0x3C000;
constexpr u32 mCD_SD_WRITE_SIZE = 242132;
constexpr u32 mCD_SD_IMAGE_AT = 20;
constexpr u32 mCD_SD_DIARY_AT = 188436;
constexpr u32 mCD_SD_IMAGE_SIZE = 0x2E000;
constexpr u32 mCD_SD_DIARY_SIZE = 53696;
constexpr u16 mCD_SD_MAGIC = 0x8936;
// Cast-off marks in the town image.
constexpr u32 mCD_SD_NAME_AT = 30;
constexpr u32 mCD_LINK_ID_AT = 56;
constexpr u32 mCD_VILLAGER_IDS_AT = 92;
constexpr u32 mCD_CASTOFF_AT = 400;

// Builds the SD land file (mCD_SD_FILE_SIZE bytes, zeroed first) of a town
// image and a diary (null: none; its area stays zero with flag 0).
s32 mCD_SD_make_file(u8* file, const u8* image, const u8* diary);
// Puts a town image into an existing SD file (compressed when that fits,
// raw otherwise) and sets its checksum.
s32 mCD_SD_put_image(u8* file, const u8* image);
// 1 when the file's 16-bit words over mCD_SD_FILE_SIZE bytes sum to 0.
s32 mCD_SD_file_sum_ok(const u8* file);
// Expands (or copies) the town image of a checked SD file: 1, or 0 for a
// stream that is damaged or does not give exactly the image's size.
s32 mCD_SD_get_image(const u8* file, u8* image);
s32 mCD_SD_get_diary(const u8* file, u8* diary);

// ---- moving info ----
s32 mCD_movingInfo_get(void);
void mCD_movingInfo_set(void);
extern u8 S_keep_landinfo[10];

// ---- the move to the SD card ----
// 25 while busy (at least 112 calls), 0 moved, else an error code; with
// *out_sd 1 the error concerns the SD card in slot *out_slot.
s32 mCD_SaveLand_sdcard_bg(s32* out_slot, s32* out_sd);
// The same, overwriting an SD town file of the same name.
s32 mCD_SaveLand_sdcard_pileup_bg(s32* out_slot, s32* out_sd);

// ---- the SD station check ----
struct mCD_memMgr;
// 1 when the SD file in the work record's second buffer holds this town
// (its image expanded into `image`), -1 otherwise, 0 without a buffer.
s32 mCD_SD_CheckThisLandSlot(s32* result, s32* code, s32 slot, u8* image);
s32 mCD_SD_get_this_land_slot_no_game_start(mCD_memMgr* m);
// 25 while busy; 1 a trip to the other town is possible; else a code
// (17 broken file, 26 the SD card holds this town, 30 not the home town).
s32 mCD_SD_CheckStation_bg(s32* out_slot, s32* out_sd);
// The same check as the worker's job 6 runs it: the SD town file is read in
// place; 25 while the work areas are not there yet.
s32 mCD_SD_CheckStation_bg_thread(s32* out_slot, s32* out_sd);
// Job 6: the check run to its answer.
s32 mSdtr_sd_CheckStation(void);

// ---- retention, repayment and abandonment ----
s32 mCD_SD_CheckReten_SDmura(s32* out_slot, s32* out_sd);
s32 mCD_SD_repayment_SDmura(s32* out_slot, s32* out_sd, s32 word);
s32 mCD_abandonment_SDmura(s32* out_slot, s32* out_sd);

// ---- the train trips between the memory-card town and the SD town ----
// The game start on arrival: 25 while busy (at least 112 calls unless the
// condition is 0), 0 done, else an error code; with *out_sd 1 the error
// concerns the SD card in slot *out_slot.
s32 mCD_SD_InitGameStart_bg(s32 player_no, s32 card_idx, s32 cond, s32* out_slot, s32* out_sd);
// The station's save before a trip between the memory-card town and the SD
// town: 25 while busy (at least 112 calls), 0 done with the next town kept
// for the arrival, else an error code; *out_sd as above.
s32 mCD_SD_SaveStation_NextLand_bg(s32* out_slot, s32* out_sd);
