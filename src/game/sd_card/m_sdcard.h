// The game's SD-card jobs: photo export and the town file over the card's
// drive, file and folder classes. Every job runs to its end in one call:
// initialise the card interface, set the drive up, mount it, do the work,
// unmount and terminate; it answers 0 or one of the result codes below.
#pragma once
#include "pc_types.h"

class ZUTSDFile;
class ZUTSDCardFinder;

enum {
    mSD_RES_OK = 0,
    mSD_RES_FORMATTED = 33,
    mSD_RES_NO_CARD = 34,
    mSD_RES_UNUSABLE = 35,
    mSD_RES_FULL = 36,
    mSD_RES_PROTECTED = 37,
    mSD_RES_NO_NUMBER = 40,
    mSD_RES_FAILED = 41,
    mSD_RES_NOT_FOUND = 42,
    mSD_RES_NOT_PHOTO = 43,
    mSD_RES_NO_TOWN = 44,
    mSD_RES_EXISTS = 45,
    mSD_RES_TIMEOUT = 46,
    mSD_RES_NO_FOLDER_NUMBER = 48,
    mSD_RES_REFUSED = 50,
    mSD_RES_FOLDER = 51,
};

// ---- module state ----
extern ZUTSDFile S_sdfile00;
// The developer mode's fault value: while the mode's level is 2 or more and
// this is not 0, the steps fail with 35 after doing their work.
extern u32 S_CRV32;
extern char S_eng_name[13];
bool mSD_fault_on(void);

// ---- slots and whole-card jobs ----
s32 mCsd_sdcard_selectslot_chk(s32 slot);
s32 mSD_sdcard_test(s32 slot);
s32 mSD_sdcard_format(void);

// ---- steps ----
s32 mSD_sdcard_init(void);
s32 mSD_sdcard_setup(s32 slot);
s32 mSD_sdcard_mount(s32 slot);
s32 mSD_sdcard_unmount(s32 slot);
s32 mSD_sdcard_terminate(s32 slot);
void mSD_unmout_and_terminate(s32 slot);
void mSD_close_unmout_and_terminate(s32 slot);
s32 mSD_sdcard_makeDirectory(s32 slot, const char* path);
s32 mSD_sdcard_fileopen(s32 slot, const char* path, u16 mode);
s32 mSD_sdcard_create_fileopen(s32 slot, const char* path, s32 overwrite);
s32 mSD_sdcard_filewrite(s32 slot, const void* data, u32 size, const char* path);
s32 mSD_sdcard_filerename(s32 slot, const char* from, const char* to);
s32 mSD_sdcard_fileread(s32 slot, void* buffer, u32 size);
s32 mSD_sdcard_format_common(s32 slot);
s32 mSD_sdcard_removeFile_common(s32 slot, const char* path);
bool mSD_fileentry_next(ZUTSDCardFinder* finder, bool with_folders);
// The job frame's start (init, set-up, mount, the drive made current) and
// the end of the jobs that write or read a file (41 when either fails).
s32 mSD_job_begin(s32 slot);
s32 mSD_job_end(s32 slot);

// ---- photos ----
constexpr u32 mSD_TIFF_READ_MAX = 923088;
s32 mSD_tiff_make(const void* source, void* out, u32 capacity);
u32 mSD_tiff_made_size(void);
s32 mSD_sdcard_tiff_write(const void* data, u32 size);
s32 mSD_sdcard_tiff_read_common(void* buffer, u32 size, s32 number);
s32 mSD_tiff_nextnumber_get(s32* number, s32* index);
s32 mSD_tiff_picno_remove(s32 number);
s32 mSD_tiff_remove_all(void);
bool mSD_TiffToRGB565(const void* tiff, void* dst, u32 capacity);
void* mSD_Get_tex_p_inResTIMG(void* image);
u32 mSD_Get_tex_size_inResTIMG(const void* image);
s32 mSD_DCIM_dirno_get(void);
bool mSD_set_tiffname(char* buffer, s32 number);
s32 mSD_tiff_get_spacenumber_get(void);
s32 mSD_tiff_get_startnumber_common(void);
s32 mSD_tiff_remove_min(void);

// ---- the town file ----
// S_eng_name as a town file name the card may take: 1 to 8 characters of
// A-Z, 0-9 and "_", then ".PLV" or ".TMP".
bool mSD_mura_name_ok(const char* name);
void mSD_mura_name_set(const char* name);
s32 mSD_sdcard_mura_write(const void* data, u32 size, s32 overwrite);
s32 mSD_sdcard_mura_read(void* buffer, u32 size);
s32 mSD_mura_nextname_get_common(u8* name_out, s32* index);
s32 mSD_mura_allcount_get_common(s32* count);
s32 mSD_mura_named_remove(const u8* name8);
s32 mSD_mura_remove_all(void);
s32 mSD_mura_repayment_remove(void);
s32 mSD_mura_make_directory(void);
s32 mSD_sdcard_write_protect_check(void);
