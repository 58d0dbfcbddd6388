// Directory listings, making directories and the current directory.
#include <cstring>

#include "fs_internal.h"

// Public calls check the pointers, the area, the mount state and the drive record before any work
// starts. A listing lives in one of a drive's fixed records: Opendir claims it by setting its
// owner, Readdir moves its position forward, and Closedir zeroes it for reuse. Mkdir and Chdir
// look their path up through FS_get_entry; Mkdir then takes a cluster, fills it, and only after
// that writes the entry that names it. Readdir and Mkdir both work in the drive's one sector
// buffer, so its contents cannot be relied on from one call to the next.
static bool dir_record_ok(const FS_DIR* d) {
    for (auto& ctl : FS_drv_ctl)
        for (u16 i = 0; i < FS_USER_DIRS; i++)
            if (d == &ctl.dirs[i]) return true;
    return false;
}

// The root has no directory entry of its own, so its position is all zeros and only the path names
// it.
static void reset_current(FS_DRV_INFO* info) {
    info->cur_sector = 0;
    info->cur_offset = info->cur_parent = info->cur_cluster = 0;
    memset(info->cur_path, 0, sizeof info->cur_path);
    info->cur_path[0] = '\\';
}

// ---------------------------------------------------------------- listings

static u16 FS_Opendir_sub(FS_DRV_INFO* info, FS_DIR** out, const char* path) {
    // The longest path accepted is 63 characters, which with its terminator just fits norm.
    if (strnlen(path, 64) >= 64) return FS_ERR_LONG_PATH;
    if (info->state != 2) return FS_ERR_NOT_MOUNTED;
    char norm[64];
    strcpy(norm, path);
    if (u16 rc = FS_uchar_to_dchar(norm)) return rc;
    FS_DRV_CTL& ctl = fs_ctl(info);
    FS_DIR* free_rec = nullptr;
    // The loop goes on after finding a free record, because a later one may already hold the same
    // path. The converted form is compared, so two spellings that convert alike count as one
    // directory.
    for (u16 i = 0; i < FS_USER_DIRS; i++) {
        FS_DIR& d = ctl.dirs[i];
        if (d.owner) {
            if (strcmp(d.path, norm) == 0) return FS_ERR_DIR_OPEN;
        } else if (!free_rec) {
            free_rec = &d;
        }
    }
    if (!free_rec) return FS_ERR_NO_RECORD;
    u32 first;
    if (strcmp(norm, "\\") == 0) {
        first = info->root_start;
    } else {
        char split[64];
        strcpy(split, norm);
        char* comps[FS_MAX_DEPTH];
        u16 count = 0;
        if (u16 rc = FS_divide_fpathname(split, comps, &count, info->drive)) return rc;
        FS_ENTRY_INFO e;
        u32 sector;
        u16 offset, parent;
        const u16 rc = FS_get_entry(info, &e, comps, count, &sector, &offset, &parent);
        // The library's own codes become "no directory", while a status of the SD layer stays
        // visible, so a failing card is not mistaken for a missing path.
        if (rc) return fs_is_lib_code(rc) ? FS_ERR_NO_DIR : rc;
        if (!(e.attr & 0x10) || (e.attr & 0x3F) == 0x0F) return FS_ERR_MODE;
        if (!fs_cluster_valid(info, e.cluster)) return FS_ERR_CLUSTER;
        first = FS_cluster_to_sector(info, e.cluster);
        if (first == 0xFFFFFFFFu) return FS_ERR_CLUSTER;
    }
    // The record is claimed only once every check has passed, so a failed open uses up no slot and
    // leaves *out untouched.
    FS_DIR& d = *free_rec;
    memset(&d, 0, sizeof d);
    d.owner = info;
    d.first_sector = d.cur_sector = first;
    strncpy(d.path, norm, sizeof d.path);
    *out = &d;
    return 0;
}

u16 FS_Opendir(FS_DRV_INFO* info, FS_DIR** dir, const char* path) {
    if (!info || !dir || !path) return FS_ERR_PARAM;
    if (info->area != 1) return FS_ERR_AREA;
    if (info->state != 2) return FS_ERR_NOT_MOUNTED;
    if (fs_user_record(info) != info) return FS_ERR_PARAM;
    return FS_Opendir_sub(info, dir, path);
}

// Moves a listing to its next cluster-sized block.
static u16 next_block(FS_DRV_INFO* info, FS_DIR* d) {
    d->offset = 0;
    // The count lives in the record and so spans calls, which stops a looping chain even though
    // the caller reads one entry at a time. With a cluster_limit of 100, the 133rd move fails.
    if (++d->blocks > static_cast<u32>(info->cluster_limit) + 32) return FS_ERR_CHAIN;
    // The root is a contiguous run of sectors with no chain in the FAT. From 100 to a data_start
    // of 108, with 4 sectors per cluster, the blocks start at 100 and 104, and the next step sets
    // the end mark.
    if (d->first_sector == info->root_start) {
        d->cur_sector += info->sectors_per_cluster;
        if (d->cur_sector >= info->data_start) d->cur_sector = 0xFFFFFFFFu;
        return 0;
    }
    const u32 c = FS_sector_to_cluster(info, d->cur_sector, nullptr);
    const u16 next = c == 0xFFFFFFFFu ? FS_CL_INVALID : FS_get_next_cluster(info, c);
    // The end of the chain is no error here; the mark makes the next Readdir answer FS_ERR_END,
    // and it stays until the record is closed.
    if (next == FS_CL_END) {
        d->cur_sector = 0xFFFFFFFFu;
        return 0;
    }
    // 0xFFF7 is the FAT16 mark of a bad cluster, so from there up no value can be followed as a
    // link.
    if (next > 0xFFF6) return FS_ERR_CHAIN;
    d->cur_sector = FS_cluster_to_sector(info, next);
    return 0;
}

static u16 FS_Readdir_sub(FS_DIR* d, FS_DIRENT* out) {
    if (!out) return FS_ERR_PARAM;
    FS_DRV_INFO* info = d->owner;
    if (info->state != 2) return FS_ERR_NOT_MOUNTED;
    FS_DRV_CTL& ctl = fs_ctl(info);
    const bool root = d->first_sector == info->root_start;
    const u32 unit = info->unit ? info->unit : 1;
    for (u32 blocks = 0; blocks < 65535; blocks++) {
        if (d->cur_sector == 0xFFFFFFFFu) return FS_ERR_END;
        u32 block_sectors = info->sectors_per_cluster;
        // The last root block may be shorter than a cluster: 10 root sectors at 4 per cluster give
        // blocks of 4, 4 and 2. Without the cut, file data would be read as entries.
        if (root && info->data_start - d->cur_sector < block_sectors) block_sectors = info->data_start - d->cur_sector;
        const u32 block_bytes = block_sectors * 512;
        u32 loaded = 0xFFFFFFFFu;  // first sector index of the unit in the buffer
        while (d->offset < block_bytes) {
            const u32 sec = d->offset / 512;
            // With a unit of 4 sectors, offset 2592 lies in sector 5, so the unit from sector 4 is
            // loaded and the entry sits at byte 512 + 32 = 544 of the buffer.
            const u32 u0 = sec / unit * unit;
            if (loaded != u0) {
                u32 n = block_sectors - u0;
                if (n > unit) n = unit;
                if (u16 rc = fs_read(info, ctl.secbuf, n, d->cur_sector + u0)) return rc;
                loaded = u0;
            }
            const u8* e = ctl.secbuf + (sec - u0) * 512 + d->offset % 512;
            // A zero first byte means no entry follows, so the listing ends for good even if the
            // chain has more clusters.
            if (e[0] == 0) {
                d->cur_sector = 0xFFFFFFFFu;
                d->offset = 0;
                return FS_ERR_END;
            }
            // Deleted entries, volume labels and long-name pieces are passed over. The "." and
            // ".." entries are not, so a subdirectory's listing includes them.
            if (e[0] == 0xE5 || (e[11] & 0x08) || (e[11] & 0x0F) == 0x0F) {
                d->offset += 32;
                continue;
            }
            char name[13];
            memcpy(name, e, 11);
            FS_entname_to_stdname(name);
            u16 rc = 0;
            memset(out->path, 0, sizeof out->path);
            const size_t dl = strlen(d->path), nl = strlen(name);
            // A path that does not fit leaves out->path empty, but the other fields are still
            // filled and the position still advances, so the caller can carry on with the next
            // entry.
            if (dl + 1 + nl > 63) {
                rc = FS_ERR_LONG_PATH;
            } else {
                char p[64 + 16];
                memcpy(p, d->path, dl);
                p[dl] = '\\';
                memcpy(p + dl + 1, name, nl + 1);
                FS_uchar_to_dchar(p);
                memcpy(out->path, p, dl + 1 + nl);
            }
            // FAT packs the time as 5 bits of hours, 6 of minutes and 5 of two-second steps:
            // 0x6C4F gives 13, 34 and 15, which is 13:34:30.
            const u16 date = rd16(e + 24), time = rd16(e + 22);
            out->size = rd32(e + 28);
            out->attr = e[11];
            out->year = static_cast<u16>((date >> 9) + 1980);
            out->month = (date >> 5) & 15;
            out->day = date & 31;
            out->hour = time >> 11;
            out->minute = (time >> 5) & 63;
            out->second = static_cast<u16>((time & 31) * 2);
            out->cluster = rd16(e + 26);
            d->offset += 32;
            d->count++;
            // Moving on at once means the next call starts inside a block or at the end mark. An
            // error from the move replaces rc.
            if (d->offset >= block_bytes)
                if (u16 e2 = next_block(info, d)) return e2;
            return rc;
        }
        if (u16 rc = next_block(info, d)) return rc;
    }
    return FS_ERR_CHAIN;
}

u16 FS_Readdir(FS_DIR* d, FS_DIRENT* out) {
    if (!d) return FS_ERR_PARAM;
    // The pointer is matched against the fixed records before its owner is read, so a stray
    // pointer is never followed. A closed record has a null owner and is refused too.
    if (!dir_record_ok(d) || !d->owner) return FS_ERR_DIR_RECORD;
    if (d->owner->area != 1) return FS_ERR_AREA;
    if (fs_user_record(d->owner) != d->owner) return FS_ERR_DIR_RECORD;
    return FS_Readdir_sub(d, out);
}

u16 FS_Closedir(FS_DIR* d) {
    if (!d) return FS_ERR_PARAM;
    if (!dir_record_ok(d) || !d->owner || fs_user_record(d->owner) != d->owner) return FS_ERR_DIR_RECORD;
    if (d->owner->state != 2) return FS_ERR_NOT_MOUNTED;
    if (d->owner->area != 1) return FS_ERR_AREA;
    // Clearing the owner is what frees the slot for FS_Opendir.
    memset(d, 0, sizeof *d);
    return 0;
}

// ---------------------------------------------------------------- mkdir

static u16 FS_initialize_directory_data(FS_DRV_INFO* info, u16 cluster, u16 parent, const FS_DATE* date) {
    FS_DRV_CTL& ctl = fs_ctl(info);
    const u32 first = FS_cluster_to_sector(info, cluster);
    if (!fs_cluster_valid(info, cluster) || first == 0xFFFFFFFFu) return FS_ERR_CHAIN;
    // The whole cluster has to be written as zeros after the first two entries, since a zero first
    // byte ends a listing; old data left there would show up as entries.
    memset(ctl.secbuf, 0, sizeof ctl.secbuf);
    u8* e = ctl.secbuf;
    memcpy(e, ".          ", 11);
    e[11] = 0x10;
    wr16(e + 26, cluster);
    FS_set_now_date(e, date);
    memcpy(e + 32, "..         ", 11);
    e[32 + 11] = 0x10;
    wr16(e + 32 + 26, parent);
    FS_set_now_date(e + 32, date);
    const u32 unit = info->unit ? info->unit : 1;
    for (u32 off = 0; off < info->sectors_per_cluster; off += unit) {
        u32 n = info->sectors_per_cluster - off;
        if (n > unit) n = unit;
        if (u16 rc = fs_write(info, ctl.secbuf, n, first + off)) return rc;
        // The two dot entries belong in the first unit only. With 8 sectors per cluster and a unit
        // of 4, the write at sector 4 must go out blank.
        if (off == 0) memset(ctl.secbuf, 0, 64);
    }
    return 0;
}

static u16 FS_Mkdir_sub(FS_DRV_INFO* info, const char* path) {
    if (strnlen(path, 64) >= 64) return FS_ERR_LONG_PATH;
    if (strcmp(path, "\\") == 0) return FS_ERR_PATH;
    if (info->state != 2) return FS_ERR_NOT_MOUNTED;
    char norm[64];
    strcpy(norm, path);
    if (u16 rc = FS_uchar_to_dchar(norm)) return rc;
    if (strcmp(norm, "\\") == 0) return FS_ERR_PATH;
    if (u16 rc = FS_open_check_parent(info, norm)) return rc == FS_ERR_DIR_OPEN ? rc : FS_ERR_EXISTS;
    char split[64];
    strcpy(split, norm);
    char* comps[FS_MAX_DEPTH];
    u16 count = 0;
    if (u16 rc = FS_divide_fpathname(split, comps, &count, info->drive)) return rc;
    char name[11];
    if (u16 rc = FS_entry_name_set(name, comps[count - 1])) return rc;
    FS_ENTRY_INFO e;
    u32 sector;
    u16 offset, parent;
    // The lookup is expected to fail on the last name; the parent cluster it leaves behind is used
    // further down.
    const u16 found = FS_get_entry(info, &e, comps, count, &sector, &offset, &parent);
    if (found == 0) return FS_ERR_EXISTS;
    // Only "not there" lets the creation go on; a failing card is reported.
    if (found != FS_ERR_NO_NAME) return found;
    u16 cluster;
    // From here until the new entry is written, every failure has to reach the release at the end,
    // or the cluster stays taken with nothing naming it.
    if (u16 rc = FS_get_space(info, 0, &cluster)) return rc;
    FS_DATE date;
    GetNowData(&date);
    // The contents go to the card before the entry does, so a failure in between leaves no entry
    // pointing at an unprepared cluster.
    u16 rc = FS_initialize_directory_data(info, cluster, parent, &date);
    if (rc == 0) {
        // Parent 0 stands for the root, which is right only for a single-name path. For \A\B it
        // means the parent was not resolved.
        const u32 dir = (parent == 0 && count > 1) ? 0xFFFFFFFFu : fs_dir_first_sector(info, parent);
        if (dir == 0xFFFFFFFFu) rc = FS_ERR_NO_NAME;
        if (rc == 0) rc = FS_allocate_entry(info, dir, &sector, &offset);
        if (rc == 0) {
            FS_DRV_CTL& ctl = fs_ctl(info);
            // This counts on FS_allocate_entry leaving the entry's sector in secbuf: 32 bytes are
            // changed and the whole sector is written back, so nothing may use the buffer in
            // between.
            u8* ent = ctl.secbuf + offset;
            memset(ent, 0, 32);
            memcpy(ent, name, 11);
            FS_set_now_date(ent, &date);
            ent[11] = 0x10;
            wr16(ent + 26, cluster);
            rc = fs_write(info, ctl.secbuf, 1, sector);
            if (rc == 0) return FS_Sync_sub(info);
        }
    }
    FS_release_space(info, cluster, cluster);
    FS_fat_sync(info);
    return rc;
}

u16 FS_Mkdir(FS_DRV_INFO* info, const char* path) {
    if (!info || !path) return FS_ERR_PARAM;
    if (info->state != 2) return FS_ERR_NOT_MOUNTED;
    if (info->area != 1) return FS_ERR_AREA;
    if (fs_user_record(info) != info) return FS_ERR_PARAM;
    return FS_Mkdir_sub(info, path);
}

// ---------------------------------------------------------------- chdir

static u16 FS_Chdir_sub(FS_DRV_INFO* info, const char* path) {
    if (strnlen(path, 64) >= 64) return FS_ERR_LONG_PATH;
    if (info->state != 2) return FS_ERR_NOT_MOUNTED;
    char norm[64];
    strcpy(norm, path);
    if (strcmp(norm, "\\") != 0)
        if (u16 rc = FS_uchar_to_dchar(norm)) return rc;
    // Tested again because the conversion may itself have reduced the path to the root.
    if (strcmp(norm, "\\") == 0) {
        reset_current(info);
        return 0;
    }
    char split[64];
    strcpy(split, norm);
    char* comps[FS_MAX_DEPTH];
    u16 count = 0;
    if (u16 rc = FS_divide_fpathname(split, comps, &count, info->drive)) return rc;
    FS_ENTRY_INFO e;
    u32 sector;
    u16 offset, parent;
    if (u16 rc = FS_get_entry(info, &e, comps, count, &sector, &offset, &parent)) return rc;
    if (!(e.attr & 0x10) || (e.attr & 0x08) || (e.attr & 0x3F) == 0x0F) return FS_ERR_MODE;
    if (!fs_cluster_valid(info, e.cluster)) return FS_ERR_CLUSTER;
    // The current directory changes only after all checks, so a failed call leaves the old one in
    // force.
    info->cur_sector = sector;
    info->cur_offset = offset;
    info->cur_parent = parent;
    info->cur_cluster = e.cluster;
    memset(info->cur_path, 0, sizeof info->cur_path);
    memcpy(info->cur_path, norm, strnlen(norm, sizeof info->cur_path - 1));
    return 0;
}

u16 FS_Chdir(FS_DRV_INFO* info, const char* path) {
    if (!info || !path) return FS_ERR_PARAM;
    if (info->area != 1) return FS_ERR_AREA;
    if (info->state != 2) return FS_ERR_NOT_MOUNTED;
    if (fs_user_record(info) != info) return FS_ERR_PARAM;
    return FS_Chdir_sub(info, path);
}
