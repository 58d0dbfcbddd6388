// Steps shared between the file system's modules.
#pragma once
#include "fs.h"

// Gives the file system's modules their common limits, result codes, byte-order helpers and the
// prototypes of the steps they call in each other. FAT structures are little-endian and their
// fields can lie at odd offsets, so the helpers go byte by byte and not through casts. The steps
// work on an FS_DRV_INFO record, from which fs_ctl finds the drive's control block with its
// buffers and open files.
constexpr u16 FS_USER_FILES = 5;
constexpr u16 FS_USER_DIRS = 3;
constexpr u16 FS_MAX_DEPTH = 8;

// Chain-reader results besides cluster numbers.
constexpr u16 FS_CL_END = 0xFFFF;
// These codes cannot be mistaken for a cluster: mounting refuses more than 65524 clusters, so the
// highest valid number is 65525, or 0xFFF5.
constexpr u16 FS_CL_BAD = 0xFFF7;
constexpr u16 FS_CL_FREE = 0xFFFE;
constexpr u16 FS_CL_INVALID = 0xFFFD;

constexpr u16 FS_MODE_PAGED = 1;
constexpr u16 FS_MODE_WHOLE = 2;
// Set while a whole FAT is still being read into memory; FS_ReadFAT changes it to FS_MODE_WHOLE
// once the read has worked.
constexpr u16 FS_MODE_WHOLE_PENDING = 0x102;
// The unknown kind stands for a boot sector without a FAT12 or FAT16 text. FS_ReadFDC replaces it
// by a real kind or fails.
constexpr s16 FS_KIND_FAT16 = 1, FS_KIND_FAT12 = 2, FS_KIND_UNKNOWN = 8;

static inline u16 rd16(const u8* p) { return static_cast<u16>(p[0] | p[1] << 8); }
// The top byte is widened before its shift, as shifting an int by 24 could run into the sign bit.
static inline u32 rd32(const u8* p) { return static_cast<u32>(p[0] | p[1] << 8 | p[2] << 16) | static_cast<u32>(p[3]) << 24; }
static inline void wr16(u8* p, u16 v) {
    p[0] = static_cast<u8>(v);
    p[1] = static_cast<u8>(v >> 8);
}
// Low half first: 0x12345678 is stored as 78 56 34 12.
static inline void wr32(u8* p, u32 v) {
    wr16(p, static_cast<u16>(v));
    wr16(p + 2, static_cast<u16>(v >> 16));
}

// Library codes have 0xA0 as their high byte. Mounting uses this to tell a result it may carry on
// from apart from one that ends it at once.
static inline bool fs_is_lib_code(u16 c) { return (c & 0xFF00) == 0xA000; }
// The mask keeps the index within the two control blocks.
static inline FS_DRV_CTL& fs_ctl(const FS_DRV_INFO* info) { return FS_drv_ctl[info->drive & 1]; }
// The drive's user-area record when `info` is one, else null.
FS_DRV_INFO* fs_user_record(const void* info);

// Sector transfers and the FAT.
u16 FS_read_sub(void* buffer, u32 count, u32 sector, FS_IO_RESULT* result, u16 area, u16 drive);
u16 FS_write_sub(const void* buffer, u32 count, u32 sector, FS_IO_RESULT* result, u16 area, u16 flag, u16 drive);
u16 fs_read(FS_DRV_INFO* info, void* buffer, u32 count, u32 sector);
u16 fs_write(FS_DRV_INFO* info, const void* buffer, u32 count, u32 sector);
u32 FS_cluster_to_sector(const FS_DRV_INFO* info, u32 cluster);
u32 FS_sector_to_cluster(const FS_DRV_INFO* info, u32 sector, u32* index);
u16 FS_get_fat_entry(FS_DRV_INFO* info, u32 cluster, u16* value);
u16 FS_set_fat_entry(FS_DRV_INFO* info, u32 cluster, u16 value);
u16 FS_get_next_cluster(FS_DRV_INFO* info, u32 cluster);
u16 FS_get_previous_cluster(FS_DRV_INFO* info, u32 start, u32 target);
u16 FS_get_space(FS_DRV_INFO* info, u32 previous, u16* cluster);
u16 FS_release_space(FS_DRV_INFO* info, u32 first, u32 last);
u16 FS_fat_clear(u32 cluster, FS_DRV_INFO* info);
u16 FS_fat_sync(FS_DRV_INFO* info);
u16 FS_FatTable_PageChange(FS_DRV_INFO* info);
bool FS_FAT_onmemory_check(const FS_DRV_INFO* info);
bool fs_cluster_valid(const FS_DRV_INFO* info, u32 cluster);
// The cache serves both areas of a drive, so mounting the user area calls this only while the
// other area is not mounted.
void fs_cache_reset(FS_DRV_CTL& ctl);

// Mounting and flushing.
u16 FS_Sync_sub(FS_DRV_INFO* info);
// Area 1 is the user area, 2 the protected one. The size is in 512-byte sectors and capped at 32
// bits; both results are 0 on failure.
u16 FS_csd_to_size(u32* size, u32* mult, u16 area, u16 kind, u16 drive);

// Paths, names and entries.
u16 FS_uchar_to_dchar(char* path);
u16 FS_divide_fpathname(char* path, char** components, u16* count, u16 drive);
void FS_toupper(char* s);
u16 FS_entry_name_set(char* entry_name, const char* component);
void FS_entname_to_stdname(char* name);
u16 FS_fat_strcmp(const char* a, const char* b);
u16 FS_get_entry(FS_DRV_INFO* info, FS_ENTRY_INFO* out, char** components, u16 count, u32* sector, u16* offset,
                 u16* parent_cluster);
u16 FS_allocate_entry(FS_DRV_INFO* info, u32 dir_sector, u32* sector, u16* offset);
u16 FS_delete_lfn_entry(FS_DRV_INFO* info, u16 dir_cluster, u32 sector, u16 offset);
// Format and flush pass a null date. The entry is a 32-byte directory entry.
u16 FS_set_now_date(u8* entry, const FS_DATE* date);
u16 FS_open_check_parent(FS_DRV_INFO* info, const char* path);
u16 FS_open_check_all(FS_DRV_INFO* info, const char* path);
u16 FS_check_same_FILE(FS_DRV_INFO* info, const char* path, u16 flags);
// `work` is 128 bytes: the normalised path, then the split copy the
// components point into.
u16 FS_Search_Entry(FS_DRV_INFO* info, const char* path, char* work, char** components, u16* count,
                    FS_ENTRY_INFO* out, u32* sector, u16* offset, u16* parent_cluster, u16 kind);
void fs_entry_to_info(const u8* entry, FS_ENTRY_INFO* out);
// First sector of the directory that holds entries of a path whose parent's
// first cluster is `parent` (0: the root), or 0xFFFFFFFF.
u32 fs_dir_first_sector(const FS_DRV_INFO* info, u16 parent);
