// A small FAT12/FAT16 file system for the SD card: two drives, 8.3 names,
// absolute backslash paths, fixed records and no allocation. Every call
// returns a 16-bit code: 0 on success, 0xA0xx the library's own codes, any
// other value a status of the SD layer passed up unchanged.
#pragma once
#include "pc_types.h"

constexpr u16 FS_ERR_MOUNTED = 0xA002;
constexpr u16 FS_ERR_NOT_MOUNTED = 0xA003;
constexpr u16 FS_ERR_NO_RECORD = 0xA004;
constexpr u16 FS_ERR_ATTR = 0xA006;
constexpr u16 FS_ERR_NOT_FOUND = 0xA007;
constexpr u16 FS_ERR_BAD_FILE = 0xA008;
constexpr u16 FS_ERR_BUSY = 0xA009;
constexpr u16 FS_ERR_FLAGS = 0xA00B;
constexpr u16 FS_ERR_PARAM = 0xA00C;
constexpr u16 FS_ERR_CARD_SIZE = 0xA00E;
constexpr u16 FS_ERR_NO_DIR = 0xA00F;
constexpr u16 FS_ERR_EXISTS = 0xA011;
constexpr u16 FS_ERR_FULL = 0xA012;
constexpr u16 FS_ERR_DEPTH = 0xA013;
constexpr u16 FS_NOTE_SHORT = 0xA014;
constexpr u16 FS_NOTE_EOF = 0xA015;
constexpr u16 FS_ERR_AREA = 0xA016;
constexpr u16 FS_ERR_LONG_PATH = 0xA017;
constexpr u16 FS_ERR_OPEN = 0xA018;
constexpr u16 FS_ERR_FORMAT = 0xA01A;
constexpr u16 FS_WARN_NO_MBR = 0xA01D;
constexpr u16 FS_ERR_TOO_SMALL = 0xA01E;
constexpr u16 FS_ERR_RESERVED = 0xA021;
constexpr u16 FS_ERR_RANGE = 0xA023;
constexpr u16 FS_ERR_MODE = 0xA027;
constexpr u16 FS_ERR_POSITION = 0xA028;
constexpr u16 FS_ERR_CHAIN = 0xA029;
constexpr u16 FS_ERR_NO_NAME = 0xA02A;
constexpr u16 FS_ERR_NAME_DIFF = 0xA02B;
constexpr u16 FS_ERR_PATH = 0xA02C;
constexpr u16 FS_ERR_INTERNAL = 0xA02D;
constexpr u16 FS_ERR_DIR_RECORD = 0xA02E;
constexpr u16 FS_ERR_DIR_OPEN = 0xA02F;
constexpr u16 FS_ERR_END = 0xA030;
constexpr u16 FS_ERR_CLUSTER = 0xA032;
constexpr u16 FS_ERR_TOO_LARGE = 0xA034;
constexpr u16 FS_ERR_NO_CARD = 0xA037;
constexpr u16 FS_ERR_DATE = 0xA041;
constexpr u16 FS_ERR_CONFIG = 0xA042;
constexpr u16 FS_WARN_PAGED = 0xA046;
constexpr u16 FS_ERR_PROTECTED = 0xA047;

constexpr u16 FS_O_RDONLY = 0x001;
constexpr u16 FS_O_WRONLY = 0x002;
constexpr u16 FS_O_RDWR = 0x004;
constexpr u16 FS_O_APPEND = 0x100;
constexpr u16 FS_O_CREAT = 0x200;
constexpr u16 FS_O_EXCL = 0x400;
constexpr u16 FS_O_TRUNC = 0x800;

constexpr u16 FS_SEEK_SET = 1;
constexpr u16 FS_SEEK_CUR = 2;
constexpr u16 FS_SEEK_END = 4;

constexpr u32 FS_FAT_MEMORY = 132096;  // 258 sectors
constexpr u32 FS_FAT_PAGES = 258;
constexpr u32 FS_SECBUF_SECTORS = 32;

struct FS_IO_RESULT {
    u16 direction;  // 0x1000 read, 0x2000 write
    u16 status;
    u32 bytes;
};

struct FS_DATE {
    u16 year;
    u8 month, day, hour, minute, second, spare;
};

struct FS_ENTRY_INFO {
    char name[11];
    u8 attr;
    u8 reserved[10];  // entry bytes 12-21
    u16 time, date, cluster;
    u32 size;
};

struct FS_FAT_CACHE {
    u8* page[FS_FAT_PAGES];
    u16 area[FS_FAT_PAGES];  // 1 user, 2 protected, 3 free
    u16 first[FS_FAT_PAGES];
    u16 length[FS_FAT_PAGES];
    u16 freq[FS_FAT_PAGES];  // 1 most recent, 0 never used
    u16 dirty[FS_FAT_PAGES];
};

struct FS_DRV_INFO {
    u16 drive, kind;
    s16 area, state;  // area 1 user, 2 protected; state 1 not mounted, 2 mounted
    u32 boot_pos;
    // parameter block
    u16 bytes_per_sector, sectors_per_cluster, sectors_per_track, heads, reserved_sectors, fats,
        root_entries, total16, media, sectors_per_fat;
    u32 hidden, total32, serial;
    s16 fat_kind;  // 1 FAT16, 2 FAT12, 8 not known
    char label[12];
    char oem[9];
    u8 ext_sig;
    u32 boot_start, fat1_start, fat2_start, root_start, data_start, end;
    // current directory
    u32 cur_sector;
    u16 cur_offset, cur_parent, cur_cluster;
    char cur_path[64];
    s16 loaded_copy;
    u16 image_offset;  // in sectors inside the FAT memory
    u16 cluster_limit;
    u16 search_start;
    s16 fat_dirty;
    u8 dirty_map[32];
    u16 pending_runs, pending_limit;
    u8* fat_image;
    FS_FAT_CACHE* cache;
    u16 fat_mode;  // 1 paged, 2 whole, 0x102 whole but not read yet
    u16 open_count;
    u16 unit;  // transfer unit in sectors
    u32 area_size;
    s16 card_kind;
    u16 error_flags;  // bit 0 fatal, bit 1 warning, bit 3 paged
};

struct FS_FILE {
    u16 id;
    s16 changed;
    FS_DRV_INFO* owner;
    char name[11];
    u8 attr;
    u8 reserved[10];
    u16 time, date, first_cluster;
    u32 size;
    u32 position;
    u16 flags;
    u16 cur_cluster;  // 0xFFFF allocate at next write, 1 chain broken
    u16 new_cluster;
    u32 entry_sector;
    u16 entry_offset;
    char path[64];
};

struct FS_DIR {
    FS_DRV_INFO* owner;
    u32 first_sector;
    u32 offset;
    u32 cur_sector;  // 0xFFFFFFFF at the end
    u16 count;
    u16 spare;
    char path[64];
    u32 blocks;  // blocks passed; a chain longer than the volume is a loop
};

struct FS_DIRENT {
    char path[64];
    u32 size;
    u16 attr, year, month, day, hour, minute, second, cluster;
};

struct FS_DRV_CTL {
    u16 drive, kind;
    s16 spare;
    FS_DRV_INFO info[2];
    FS_FILE files[8];  // 5 user, 3 protected
    u32 user_fat_bytes, prot_fat_bytes;
    alignas(8) u8 fat_memory[FS_FAT_MEMORY];
    u8* whole_fat[2];
    FS_DIR dirs[5];  // 3 user, 2 protected
    alignas(8) u8 secbuf[FS_SECBUF_SECTORS * 512];
    FS_IO_RESULT default_result;
    u32 hint_dir, hint_sector;
    u16 hint_offset;
    FS_FAT_CACHE cache;
    u32 cache_bytes;
    u32 rand_state;
    s16 seeded;
};

extern FS_DRV_CTL FS_drv_ctl[2];
extern u16 kindDrv[2];

// Drive selection, card glue, clock and random numbers.
u16 FS_CardIFReset(void);
u16 FS_DrvSel_Reset(void);
u16 FS_DrvSel_Init(u32 in, u32 out, u16 kind);
u16 FS_DrvSel_Select(u16 kind);
u16 FS_DrvSel_Read(void* buffer, u32 count, u32 sector, u32 flag, FS_IO_RESULT* result, u16 kind);
u16 FS_DrvSel_Write(const void* buffer, u32 count, u32 sector, u32 flag, FS_IO_RESULT* result, u16 kind);
u16 FS_DrvSel_Getstatus(u16* status, u16 kind);
u16 FS_DrvSel_Getinfo(u8* buffer, u16 kind);
u16 FS_DrvSel_SecureGetInfo(u8* buffer, u16 kind);
u16 CARD_Read(void* buffer, u32 count, u32 sector, u32 flag, FS_IO_RESULT* result);
u16 CARD_Write(const void* buffer, u32 count, u32 sector, u32 flag, FS_IO_RESULT* result);
u16 CARD_Init(u32 in, u32 out);
u16 SDTerm(u16 drive);
u16 GetNowData(FS_DATE* date);
u16 GetRandomSeed(void);
void FS_srand(u16 seed, u16 drive);
u16 FS_rand(u16 max, u16 drive);

// Mounting.
u16 FS_Init(u32 in, u32 out, u16 drive);
u16 FS_Mount(FS_DRV_INFO** info, u16 drive);
u16 FS_Umount(FS_DRV_INFO* info);
u16 FS_Flush(FS_DRV_INFO* info);

// Files.
u16 FS_Open(FS_DRV_INFO* info, FS_FILE** file, const char* path, u16 flags);
u16 FS_Close(FS_FILE* file);
u16 FS_Read(FS_FILE* file, void* buffer, u32 length, u32 reserved, FS_IO_RESULT* result);
u16 FS_Write(FS_FILE* file, const void* buffer, u32 length, u32 reserved, FS_IO_RESULT* result);
u16 FS_Seek(FS_FILE* file, s32 offset, u16 origin);
u16 FS_Getpos(FS_FILE* file, u32* position);
u16 FS_Delete(FS_DRV_INFO* info, const char* path);
u16 FS_Rename(FS_DRV_INFO* info, const char* old_path, const char* new_path);

// Directories.
u16 FS_Opendir(FS_DRV_INFO* info, FS_DIR** dir, const char* path);
u16 FS_Readdir(FS_DIR* dir, FS_DIRENT* entry);
u16 FS_Closedir(FS_DIR* dir);
u16 FS_Mkdir(FS_DRV_INFO* info, const char* path);
u16 FS_Chdir(FS_DRV_INFO* info, const char* path);

// Formatting.
u16 FS_Format(const char* label, u16 kind, u16 drive);
u16 FS_Format_sub(const char* label, u16 kind, u16 cluster_size, u16 area, bool with_partition_table, u16 drive);
