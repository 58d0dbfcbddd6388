// File operations on the mounted user area: open (create, exclusive,
// truncate, append), read, write, seek, position, close, delete and rename.
// Reads and writes move chunks that never cross a transfer unit.
#include <cstring>

#include "fs_internal.h"

// ---------------------------------------------------------------- records

static FS_FILE* FS_get_FILE_id(FS_DRV_INFO* info, bool probe) {
    FS_DRV_CTL& ctl = fs_ctl(info);
    for (u16 i = 0; i < FS_USER_FILES; i++) {
        FS_FILE& f = ctl.files[i];
        // A record counts as taken while it has both a real id and an owner. Losing either one
        // makes it free again.
        if (f.id != 0xFFFF && f.owner) continue;
        // With probe set, the caller learns that a record is free without claiming it, so open can
        // refuse before it changes the card.
        if (!probe) {
            // A claimed record starts from zeros. FS_CreateFile_Open relies on this: it fills in
            // just the name and attribute, and size and first_cluster must already be 0.
            memset(&f, 0, sizeof f);
            f.id = i;
            f.owner = info;
            info->open_count++;
        }
        return &f;
    }
    return nullptr;
}

// Frees the record through the two fields FS_get_FILE_id tests. The count goes down first because
// it is reached through the owner pointer, and it stops at 0 rather than wrapping.
static void FS_free_FILE_id(FS_FILE* f) {
    if (f->owner && f->owner->open_count) f->owner->open_count--;
    f->owner = nullptr;
    f->id = 0xFFFF;
}

// Public entry checks shared by the calls that take a file.
static u16 check_file(FS_FILE* f) {
    if (!f) return FS_ERR_PARAM;
    if (!f->owner) return FS_ERR_BAD_FILE;
    if (f->owner->area != 1) return FS_ERR_AREA;
    if (fs_user_record(f->owner) != f->owner) return FS_ERR_PARAM;
    const FS_DRV_CTL& ctl = fs_ctl(f->owner);
    // The id must lead back to this very record, so a copied FS_FILE is refused. The range test
    // comes first to keep the index inside the table.
    if (f->id >= FS_USER_FILES || &ctl.files[f->id] != f) return FS_ERR_BAD_FILE;
    return 0;
}

static u16 check_info(FS_DRV_INFO* info) {
    if (!info) return FS_ERR_PARAM;
    if (info->area != 1) return FS_ERR_AREA;
    if (info->state != 2) return FS_ERR_NOT_MOUNTED;
    if (fs_user_record(info) != info) return FS_ERR_PARAM;
    return 0;
}

// Takes the flags by pointer because a missing access mode is filled in for the caller: FS_O_CREAT
// alone comes back as FS_O_CREAT with FS_O_RDWR. A zero value, or any bit in the mask 0xF0F8, is
// refused.
static u16 FS_open_flag_check(u16* flags) {
    const u16 f = *flags;
    if (f == 0 || (f & 0xF0F8)) return FS_ERR_FLAGS;
    // Appending, exclusive creation and truncating all imply a change to the file, so none of them
    // goes with read-only access.
    if ((f & FS_O_RDONLY) && (f & (FS_O_APPEND | FS_O_EXCL | FS_O_TRUNC))) return FS_ERR_FLAGS;
    if (!(f & (FS_O_RDONLY | FS_O_WRONLY | FS_O_RDWR))) *flags = f | FS_O_RDWR;
    return 0;
}

static bool writes(u16 flags) { return flags & (FS_O_WRONLY | FS_O_RDWR); }

static u16 FS_file_atr_check(u8 attr, u16 flags) {
    // In a FAT entry 0x10 marks a directory, 0x08 a volume label and 0x0F a piece of a long name;
    // none of these is a file that can be opened.
    if ((attr & 0x10) || (attr & 0x08) || (attr & 0x3F) == 0x0F) return FS_ERR_ATTR;
    if ((attr & 0x01) && writes(flags)) return FS_ERR_ATTR;
    return 0;
}

// Data clusters start at 2, and cluster_limit itself is already out of range. The test also fails
// for 0, for 1 and for the end mark, so callers use it to learn whether cur_cluster names a real
// cluster.
static bool cluster_field_ok(const FS_DRV_INFO* info, u16 c) {
    const u16 bad = info->fat_kind == FS_KIND_FAT12 ? 0xFF7 : 0xFFF7;
    return c >= 2 && c < info->cluster_limit && c < bad;
}

static void fill_from_info(FS_FILE* f, const FS_ENTRY_INFO& e) {
    memcpy(f->name, e.name, 11);
    f->attr = e.attr;
    // These ten bytes are kept so that close can write them back into the entry unchanged.
    memcpy(f->reserved, e.reserved, 10);
    f->time = e.time;
    f->date = e.date;
    f->first_cluster = e.cluster;
    f->size = e.size;
}

static void FS_EntryInfo_Set(FS_FILE* f, u16 flags, u32 sector, u16 offset, const char* path) {
    f->position = 0;
    f->flags = flags;
    // The position is 0, so the current cluster is the first one. first_cluster must be filled in
    // before this call.
    f->cur_cluster = f->first_cluster;
    f->new_cluster = 0;
    // Close uses this sector and offset to find the entry again, without searching the path a
    // second time.
    f->entry_sector = sector;
    f->entry_offset = offset;
    strncpy(f->path, path, 63);
    // strncpy adds no terminator when the path fills all 63 bytes.
    f->path[63] = 0;
}

// Writes a fresh entry (archive, empty) into the buffer's sector and the card.
static u16 FS_SetDirEntry(FS_DRV_INFO* info, u32 sector, u16 offset, const char* name11, u8 attr, u16 cluster,
                          const FS_DATE* date) {
    FS_DRV_CTL& ctl = fs_ctl(info);
    u8* e = ctl.secbuf + offset;
    // Clearing all 32 bytes also leaves the size at offset 28 at zero, which together with cluster
    // 0 describes an empty file.
    memset(e, 0, 32);
    memcpy(e, name11, 11);
    e[11] = attr;
    wr16(e + 26, cluster);
    FS_set_now_date(e, date);
    return fs_write(info, ctl.secbuf, 1, sector);
}

// ---------------------------------------------------------------- open

static u16 FS_ExistFile_InfoPrc(FS_DRV_INFO* info, const FS_ENTRY_INFO& e, u16 flags, FS_FILE** out) {
    // All checks on the entry come before a record is claimed, so a refused entry leaves no record
    // to free.
    if (u16 rc = FS_file_atr_check(e.attr, flags)) return rc;
    // A file with data must have a chain. An empty file may still name a cluster, provided that
    // the cluster is in range.
    if (e.size != 0 && e.cluster == 0) return FS_ERR_CLUSTER;
    if (e.cluster != 0 && !cluster_field_ok(info, e.cluster)) return FS_ERR_CLUSTER;
    FS_FILE* f = FS_get_FILE_id(info, false);
    if (!f) return FS_ERR_NO_RECORD;
    fill_from_info(f, e);
    *out = f;
    return 0;
}

static u16 FS_CreateFile_Open(FS_DRV_INFO* info, FS_FILE** out, char** comps, u16 count, u16 flags,
                              const char* path) {
    // Looks for a free record before anything is created, so that a full table does not leave a
    // new entry behind on the card.
    if (!FS_get_FILE_id(info, true)) return FS_ERR_NO_RECORD;
    FS_ENTRY_INFO e;
    u32 sector;
    u16 offset, parent;
    const u16 rc = FS_get_entry(info, &e, comps, count, &sector, &offset, &parent);
    FS_FILE* f = nullptr;
    if (rc == 0) {
        if (flags & FS_O_EXCL) return FS_ERR_EXISTS;
        if (u16 r = FS_ExistFile_InfoPrc(info, e, flags, &f)) return r;
    } else {
        // Only a library code is taken to mean that the name is absent. Any other code is passed
        // on, and nothing is created.
        if (!fs_is_lib_code(rc)) return rc;
        // Parent 0 stands for the root when the path has one component. With more components, as
        // in \A\B.TXT, it means that the folder was not found.
        if (parent == 0 && count > 1) return FS_ERR_NO_DIR;
        if ((flags & 7) == FS_O_RDONLY) return FS_ERR_FLAGS;
        const u32 dir = fs_dir_first_sector(info, parent);
        if (dir == 0xFFFFFFFFu) return FS_ERR_CLUSTER;
        char name[11];
        // The name is converted before a slot is allocated, so a name that cannot be stored costs
        // no directory entry.
        if (u16 r = FS_entry_name_set(name, comps[count - 1])) return r;
        if (u16 r = FS_allocate_entry(info, dir, &sector, &offset)) return r;
        if (u16 r = FS_SetDirEntry(info, sector, offset, name, 0x20, 0, nullptr)) return r;
        if (u16 r = FS_Sync_sub(info)) return r;
        f = FS_get_FILE_id(info, false);
        if (!f) return FS_ERR_NO_RECORD;
        memcpy(f->name, name, 11);
        f->attr = 0x20;
    }
    FS_EntryInfo_Set(f, flags, sector, offset, path);
    *out = f;
    return 0;
}

static u16 FS_ExistFile_Open(FS_DRV_INFO* info, FS_FILE** out, char** comps, u16 count, u16 flags,
                             const char* path) {
    if (!FS_get_FILE_id(info, true)) return FS_ERR_NO_RECORD;
    FS_ENTRY_INFO e;
    u32 sector;
    u16 offset, parent;
    u16 rc = FS_get_entry(info, &e, comps, count, &sector, &offset, &parent);
    if (rc) return fs_is_lib_code(rc) ? FS_ERR_NOT_FOUND : rc;
    if (flags & FS_O_TRUNC) {
        // Emptied in place: the entry keeps its slot and never names the
        // freed chain.
        if (u16 r = FS_file_atr_check(e.attr, flags)) return r;
        const u16 old = e.cluster;
        if (old != 0 && !cluster_field_ok(info, old)) return FS_ERR_CLUSTER;
        FS_DRV_CTL& ctl = fs_ctl(info);
        // The entry is edited in place, so the buffer must still hold the sector that FS_get_entry
        // found. Nothing may load the buffer in between.
        u8* ent = ctl.secbuf + offset;
        wr16(ent + 26, 0);
        wr32(ent + 28, 0);
        FS_set_now_date(ent, nullptr);
        if (u16 r = fs_write(info, ctl.secbuf, 1, sector)) return r;
        // The copy in memory has to follow the card, because the record is filled from it and
        // would otherwise point at the freed chain.
        e.cluster = 0;
        e.size = 0;
        if (old != 0)
            if (u16 r = FS_fat_clear(old, info)) return r;
        if (u16 r = FS_Sync_sub(info)) return r;
    }
    FS_FILE* f = nullptr;
    if (u16 r = FS_ExistFile_InfoPrc(info, e, flags, &f)) return r;
    FS_EntryInfo_Set(f, flags, sector, offset, path);
    *out = f;
    return 0;
}

static u16 FS_Seek_sub(FS_FILE* f, s32 offset, u16 origin);

static u16 FS_Open_sub(FS_DRV_INFO* info, FS_FILE** out, const char* path, u16 flags) {
    if (u16 rc = FS_open_flag_check(&flags)) return rc;
    if (info->state != 2) return FS_ERR_NOT_MOUNTED;
    // At most 63 characters pass, which with the terminator just fills norm here and the path
    // field in the record.
    if (strnlen(path, 64) >= 64) return FS_ERR_LONG_PATH;
    char norm[64];
    strcpy(norm, path);
    if (u16 rc = FS_uchar_to_dchar(norm)) return rc;
    // Runs after the flag check, so it sees the access mode that was filled in by default.
    if (u16 rc = FS_check_same_FILE(info, norm, flags)) return rc;
    char split[64];
    // A second copy is split, so that norm stays whole for the parent check and for the path kept
    // in the record.
    strcpy(split, norm);
    char* comps[FS_MAX_DEPTH];
    u16 count = 0;
    if (u16 rc = FS_divide_fpathname(split, comps, &count, info->drive)) return rc;
    if (count == 0) return FS_ERR_PATH;
    FS_FILE* f = nullptr;
    // FS_O_EXCL on its own also takes the creating path; it does not need FS_O_CREAT beside it.
    if (flags & (FS_O_CREAT | FS_O_EXCL)) {
        if (u16 rc = FS_open_check_parent(info, norm)) return rc;
        if (u16 rc = FS_CreateFile_Open(info, &f, comps, count, flags, norm)) return rc;
    } else {
        if (u16 rc = FS_ExistFile_Open(info, &f, comps, count, flags, norm)) return rc;
    }
    // Appending means one seek to the end at open time. Later writes go to the current position,
    // so a seek by the caller moves them.
    if (flags & FS_O_APPEND) {
        if (u16 rc = FS_Seek_sub(f, 0, FS_SEEK_END)) {
            // The caller receives no file on this path, so the record must be freed here or it
            // would stay taken.
            FS_free_FILE_id(f);
            return rc;
        }
    }
    *out = f;
    return 0;
}

// Checks the mounted area and the arguments, then leaves the work to FS_Open_sub. The caller's
// file pointer is written only on success.
u16 FS_Open(FS_DRV_INFO* info, FS_FILE** file, const char* path, u16 flags) {
    if (!info || !file || !path) return FS_ERR_PARAM;
    if (info->area != 1) return FS_ERR_AREA;
    if (info->state != 2) return FS_ERR_NOT_MOUNTED;
    if (fs_user_record(info) != info) return FS_ERR_PARAM;
    return FS_Open_sub(info, file, path, flags);
}

// ---------------------------------------------------------------- chunks

struct Chunk {
    // offset is counted within the transfer unit and unit_index within the cluster. offset plus
    // length does not pass unit_bytes.
    u32 unit_bytes, offset, length, unit_index;
};

// Cuts the next piece from a transfer. With 8 sectors per cluster, a unit of 4, position 5000 and
// 3000 bytes left, unit_bytes is 2048, offset 904, length 1144 and unit_index 0, since 5000 lies
// in the first unit of the second cluster.
static u16 chunk_at(const FS_DRV_INFO* info, u32 pos, u32 left, Chunk* c) {
    const u32 unit = info->unit ? info->unit : 1;
    // Units must divide the cluster evenly. A chunk then stays inside one cluster too, and one
    // cluster lookup per chunk is enough.
    if (info->sectors_per_cluster % unit) return FS_ERR_INTERNAL;
    c->unit_bytes = 512 * unit;
    c->offset = pos % c->unit_bytes;
    c->length = c->unit_bytes - c->offset;
    if (c->length > left) c->length = left;
    c->unit_index = (pos / c->unit_bytes) % (info->sectors_per_cluster / unit);
    return 0;
}

// Follows the chain when a chunk moved the position into another cluster.
// A bad link is tried once more against the other FAT copy.
static u16 FS_GetNextCluster(FS_FILE* f, u32 before, u32 after) {
    FS_DRV_INFO* info = f->owner;
    const u32 K = 512u * info->sectors_per_cluster;
    // The link is followed as soon as the position reaches a boundary, even if nothing more is
    // moved. With 4096-byte clusters, going from 4000 to 4096 follows it, so a file ending there
    // gets the end mark as its current cluster, which a later write takes as its cue to add a
    // cluster.
    if (before / K == after / K) return 0;
    u16 next = FS_get_next_cluster(info, f->cur_cluster);
    if (next > 0xFFF6 && next != FS_CL_END && FS_FAT_onmemory_check(info)) {
        if (FS_FatTable_PageChange(info) == 0) {
            next = FS_get_next_cluster(info, f->cur_cluster);
            if (next <= 0xFFF6 || next == FS_CL_END) {
                FS_Sync_sub(info);
                info->loaded_copy = 1;
            }
        }
    }
    if (next > 0xFFF6 && next != FS_CL_END) {
        // 1 is not a data cluster, so it serves as the mark of a broken chain. Later reads of data
        // and writes then stop with FS_ERR_CHAIN.
        f->cur_cluster = 1;
        return FS_ERR_CHAIN;
    }
    f->cur_cluster = next;
    return 0;
}

static u32 first_sector_of(const FS_DRV_INFO* info, u16 cluster, const Chunk& c) {
    const u32 base = FS_cluster_to_sector(info, cluster);
    if (base == 0xFFFFFFFFu) return base;
    // With unit_index 1, unit_bytes 2048 and offset 904 this gives base + 4 + 1, the sixth sector
    // of the cluster.
    return base + c.unit_index * (c.unit_bytes / 512) + c.offset / 512;
}

static u16 FS_ReadIODoing(FS_FILE* f, u8* out, const Chunk& c, u32* moved) {
    FS_DRV_INFO* info = f->owner;
    FS_DRV_CTL& ctl = fs_ctl(info);
    *moved = 0;
    if (c.length > c.unit_bytes) return FS_ERR_PARAM;
    const u32 sector = first_sector_of(info, f->cur_cluster, c);
    if (sector == 0xFFFFFFFFu) return FS_ERR_CHAIN;
    const bool whole = (c.offset % 512) == 0 && (c.length % 512) == 0;
    // Whole sectors go straight to the caller's memory when its address is even. Everything else
    // passes through the sector buffer.
    if (whole && (reinterpret_cast<uintptr_t>(out) & 1) == 0) {
        if (u16 rc = fs_read(info, out, c.length / 512, sector)) return rc;
    } else {
        // Counts every sector the chunk touches. Offset 904 and length 1144 start 392 bytes into a
        // sector, so (1144 + 392 + 511) / 512 gives 3. The buffer must have room for a full unit.
        const u32 n = (c.length + c.offset % 512 + 511) / 512;
        if (u16 rc = fs_read(info, ctl.secbuf, n, sector)) return rc;
        memcpy(out, ctl.secbuf + c.offset % 512, c.length);
    }
    *moved = c.length;
    return 0;
}

static u16 FS_Read_SubPrc(FS_FILE* f, u8* buf, u32 length, FS_IO_RESULT* r) {
    FS_DRV_INFO* info = f->owner;
    if (f->flags & FS_O_WRONLY && !(f->flags & (FS_O_RDONLY | FS_O_RDWR))) return FS_ERR_MODE;
    // How much there is to read.
    if (f->position > f->size) return FS_ERR_POSITION;
    u32 n = length;
    // Added in 64 bits, because position plus length can pass the 32-bit range.
    const u64 end = static_cast<u64>(f->position) + length;
    // A read that ends exactly at the end of the file carries the short note too, although every
    // requested byte is delivered.
    if (end == f->size) {
        r->status = FS_NOTE_SHORT;
    } else if (end > f->size) {
        if (f->position == f->size) {
            r->status = FS_NOTE_EOF;
            return FS_NOTE_EOF;
        }
        // With size 1000, position 900 and length 200, 100 bytes are read; the status says short
        // and the return value is still 0.
        n = f->size - f->position;
        r->status = FS_NOTE_SHORT;
    }
    while (n > 0) {
        // n is already limited to the file size, so meeting an end mark here means that the chain
        // is shorter than the size claims.
        if (!cluster_field_ok(info, f->cur_cluster)) return FS_ERR_CHAIN;
        Chunk c;
        if (u16 rc = chunk_at(info, f->position, n, &c)) return rc;
        u32 moved = 0;
        const u16 rc = FS_ReadIODoing(f, buf, c, &moved);
        const u32 before = f->position;
        // moved is 0 when the transfer failed, so the totals and the position cover completed
        // chunks and stay right on an error return.
        r->bytes += moved;
        buf += moved;
        f->position += moved;
        n -= moved;
        if (rc) return rc;
        if (u16 e = FS_GetNextCluster(f, before, f->position)) return e;
    }
    return 0;
}

u16 FS_Read(FS_FILE* f, void* buffer, u32 length, u32 reserved, FS_IO_RESULT* result) {
    FS_IO_RESULT local;
    // A local result stands in when the caller passes none, so the code below can write to it
    // without testing.
    if (!result) result = &local;
    *result = {0x1000, 0, 0};
    if (!f || !buffer) {
        result->status = FS_ERR_PARAM;
        return FS_ERR_PARAM;
    }
    u16 rc = check_file(f);
    if (!rc && reserved != 0) rc = FS_ERR_RESERVED;
    if (!rc) rc = FS_Read_SubPrc(f, static_cast<u8*>(buffer), length, result);
    // On success the status set during the read is kept, which is how a short read is reported
    // beside a return value of 0.
    if (rc && result->status != FS_NOTE_SHORT) result->status = rc;
    return rc;
}

// ---------------------------------------------------------------- write

static u16 FS_WriteIODoing(FS_FILE* f, const u8* in, const Chunk& c, u32* moved) {
    FS_DRV_INFO* info = f->owner;
    FS_DRV_CTL& ctl = fs_ctl(info);
    *moved = 0;
    const u32 sector = first_sector_of(info, f->cur_cluster, c);
    if (sector == 0xFFFFFFFFu) return FS_ERR_CHAIN;
    const bool whole = (c.offset % 512) == 0 && (c.length % 512) == 0;
    if (whole) {
        const u8* src = in;
        // An odd source address is not handed to fs_write; the data is copied into the sector
        // buffer first.
        if (reinterpret_cast<uintptr_t>(in) & 1) {
            memcpy(ctl.secbuf, in, c.length);
            src = ctl.secbuf;
        }
        if (u16 rc = fs_write(info, src, c.length / 512, sector)) return rc;
    } else {
        const u32 head = c.offset % 512;
        const u32 n = (c.length + head + 511) / 512;
        // The file offset where the first touched sector starts.
        const u32 file_sector0 = f->position - head;
        // Sectors only partly covered keep the file's bytes around the
        // chunk; beyond the end of the file they read as zeros.
        for (u32 k = 0; k < n; k++) {
            const u32 lo = k == 0 ? head : 0;
            // For position 100 and length 200 there is one sector with lo 100 and hi 300, so its
            // old content is needed. A sector covered from 0 to 512 is skipped, since the copy
            // below replaces all of it.
            const u32 hi = k == n - 1 ? (head + c.length - 512 * k) : 512;
            if (lo == 0 && hi == 512) continue;
            u8* dst = ctl.secbuf + 512 * k;
            if (static_cast<u64>(file_sector0) + 512u * k < f->size) {
                if (u16 rc = fs_read(info, dst, 1, sector + k)) return rc;
            } else {
                memset(dst, 0, 512);
            }
        }
        // Must follow the loop: loading a sector after this copy would overwrite the new data.
        memcpy(ctl.secbuf + head, in, c.length);
        if (u16 rc = fs_write(info, ctl.secbuf, n, sector)) return rc;
    }
    *moved = c.length;
    return 0;
}

// Makes sure there is a cluster to write into. cur_cluster may be a real cluster, 0 for a file
// without a chain, 0xFFFF when the position is just past the last cluster, or 1 for a broken
// chain. A cluster taken here is noted in new_cluster so that take_back can undo it.
static u16 FS_GetWriteDoingCluster2(FS_FILE* f) {
    FS_DRV_INFO* info = f->owner;
    f->new_cluster = 0;
    if (f->cur_cluster == 1) return FS_ERR_CHAIN;
    if (f->cur_cluster == 0xFFFF) {
        u16 c;
        if (u16 rc = FS_get_space(info, f->first_cluster, &c)) return rc;
        f->cur_cluster = f->new_cluster = c;
        return 0;
    }
    if (f->cur_cluster == 0) {
        // A file that has a chain must not get a new first cluster, as the old chain would be
        // lost.
        if (f->first_cluster != 0) return FS_ERR_INTERNAL;
        u16 c;
        if (u16 rc = FS_get_space(info, 0, &c)) return rc;
        f->first_cluster = f->cur_cluster = f->new_cluster = c;
        return 0;
    }
    return cluster_field_ok(info, f->cur_cluster) ? 0 : FS_ERR_CHAIN;
}

// Gives a cluster taken by a failed step back, so that the file names no
// cluster it does not own.
static void take_back(FS_FILE* f) {
    if (!f->new_cluster) return;
    FS_DRV_INFO* info = f->owner;
    const u16 c = f->new_cluster;
    if (f->first_cluster == c) {
        FS_release_space(info, c, c);
        f->first_cluster = 0;
        // The failed cluster was the whole chain, so the file returns to having none. In the other
        // case the end mark is restored, and the next write asks for a cluster again.
        f->cur_cluster = 0;
    } else {
        FS_release_space(info, f->first_cluster, c);
        f->cur_cluster = 0xFFFF;
    }
    f->new_cluster = 0;
}

static u16 FS_Write_SubPrc(FS_FILE* f, const u8* buf, u32 length, FS_IO_RESULT* r) {
    FS_DRV_INFO* info = f->owner;
    // total16 is used unless it is 0, and then total32 holds the volume's sector count. A start
    // beyond the end of the file is refused, so writing leaves no gaps.
    if (f->position > f->size || length / 512 > (info->total16 ? info->total16 : info->total32) ||
        static_cast<u64>(f->position) + length > 0xFFFFFFFFu)
        return FS_ERR_PARAM;
    if (!writes(f->flags) || (f->flags & FS_O_RDONLY && !(f->flags & (FS_O_WRONLY | FS_O_RDWR))) ||
        (f->attr & 0x01))
        return FS_ERR_MODE;
    u32 n = length;
    while (n > 0) {
        if (u16 rc = FS_GetWriteDoingCluster2(f)) return rc;
        Chunk c;
        if (u16 rc = chunk_at(info, f->position, n, &c)) {
            take_back(f);
            return rc;
        }
        u32 moved = 0;
        const u16 rc = FS_WriteIODoing(f, buf, c, &moved);
        // The archive bit is set in the record even when the write failed; it reaches the card at
        // close.
        f->attr |= 0x20;
        if (rc) {
            take_back(f);
            return rc;
        }
        // The chunk is on the card, so its cluster now belongs to the file. Without this, a
        // failure in a later step would give back a cluster that holds data.
        f->new_cluster = 0;
        const u32 before = f->position;
        r->bytes += moved;
        buf += moved;
        f->position += moved;
        n -= moved;
        // The size grows in the record after each chunk. The directory entry keeps the old size
        // until close.
        if (f->position > f->size) f->size = f->position;
        if (u16 e = FS_GetNextCluster(f, before, f->position)) return e;
    }
    return 0;
}

u16 FS_Write(FS_FILE* f, const void* buffer, u32 length, u32 reserved, FS_IO_RESULT* result) {
    FS_IO_RESULT local;
    if (!result) result = &local;
    *result = {0x2000, 0, 0};
    if (!f || !buffer) {
        result->status = FS_ERR_PARAM;
        return FS_ERR_PARAM;
    }
    // Returning here leaves the changed mark alone, so an empty write does not make close rewrite
    // the entry.
    if (length == 0) return 0;
    u16 rc = check_file(f);
    if (!rc && reserved != 0) rc = FS_ERR_RESERVED;
    if (!rc) {
        rc = FS_Write_SubPrc(f, static_cast<const u8*>(buffer), length, result);
        // Set even after a failure, because earlier chunks may have added clusters and raised the
        // size, and close has to record them.
        f->changed = 1;
    }
    result->status = rc;
    return rc;
}

// ---------------------------------------------------------------- seek

static u16 walk(FS_FILE* f, u16 start, u32 steps, u16* out) {
    FS_DRV_INFO* info = f->owner;
    u16 cur = start;
    for (u32 i = 0; i < steps; i++) {
        const u16 next = FS_get_next_cluster(info, cur);
        // The end mark is accepted on the last step alone, where the target sits right after the
        // final cluster. With 4096-byte clusters and size 8192, seeking to 8192 takes two steps
        // and ends on it; met any earlier, the chain is too short.
        if (next == FS_CL_END && i + 1 == steps) {
            *out = FS_CL_END;
            return 0;
        }
        if (next > 0xFFF6) {
            *out = 1;
            return FS_ERR_CHAIN;
        }
        cur = next;
    }
    *out = cur;
    return 0;
}

static u16 FS_Seek_sub(FS_FILE* f, s32 offset, u16 origin) {
    FS_DRV_INFO* info = f->owner;
    if (info->state != 2) return FS_ERR_NOT_MOUNTED;
    if (!f->owner) return FS_ERR_BAD_FILE;
    // Signed 64-bit arithmetic lets a negative result show up as negative instead of wrapping to a
    // large position.
    s64 target;
    switch (origin) {
        case FS_SEEK_SET: target = offset; break;
        case FS_SEEK_CUR: target = static_cast<s64>(f->position) + offset; break;
        case FS_SEEK_END: target = static_cast<s64>(f->size) + offset; break;
        default: return FS_ERR_PARAM;
    }
    // The end itself is a legal target but nothing beyond it, which keeps the position within the
    // size as read and write require.
    if (target < 0 || target > f->size) return FS_ERR_PARAM;
    const u32 t = static_cast<u32>(target);
    const u32 K = 512u * info->sectors_per_cluster;
    u16 cur = 0;
    u16 rc = 0;
    // Links lead forward only, so the walk can start at the current cluster just when the target
    // lies ahead and that cluster is real. Otherwise it starts from the first one.
    const bool forward = origin != FS_SEEK_SET && t > f->position && cluster_field_ok(info, f->cur_cluster);
    if (forward) {
        // The steps are the difference of the cluster indexes. With 4096-byte clusters, going from
        // 5000 to 13000 takes 3 - 1 = 2 steps.
        rc = walk(f, f->cur_cluster, t / K - f->position / K, &cur);
    } else if (f->first_cluster == 0) {
        cur = 0;
    } else {
        rc = walk(f, f->first_cluster, t / K, &cur);
    }
    // A broken chain is walked once more through the other FAT copy, from the first cluster, since
    // the links followed so far may be wrong too.
    if (cur == 1 && FS_FAT_onmemory_check(info) && FS_FatTable_PageChange(info) == 0)
        rc = f->first_cluster ? walk(f, f->first_cluster, t / K, &cur) : 0;
    // Stored even when the walk failed. cur_cluster is then 1, so the new position cannot be used
    // to move data.
    f->cur_cluster = cur;
    f->position = t;
    return rc;
}

u16 FS_Seek(FS_FILE* f, s32 offset, u16 origin) {
    if (u16 rc = check_file(f)) return rc;
    return FS_Seek_sub(f, offset, origin);
}

u16 FS_Getpos(FS_FILE* f, u32* position) {
    if (!f || !position) return FS_ERR_PARAM;
    if (!f->owner) return FS_ERR_BAD_FILE;
    if (f->owner->area != 1) return FS_ERR_AREA;
    if (f->owner->state != 2) return FS_ERR_NOT_MOUNTED;
    if (fs_user_record(f->owner) != f->owner) return FS_ERR_PARAM;
    if (f->id > 4) return FS_ERR_BAD_FILE;
    *position = f->position;
    // The answer comes from the record alone, so it is given even when the chain is marked broken.
    return 0;
}

// ---------------------------------------------------------------- close

static u16 FS_Close_sub(FS_FILE* f) {
    FS_DRV_INFO* info = f->owner;
    if (!info) return FS_ERR_BAD_FILE;
    if (info->state != 2) return FS_ERR_NOT_MOUNTED;
    if (f->id > 4 || info->drive > 1) return FS_ERR_BAD_FILE;
    // A file that was not changed skips all card access and just frees its record.
    if (f->changed) {
        FS_DRV_CTL& ctl = fs_ctl(info);
        if (f->size == 0 && f->first_cluster != 0) {
            if (cluster_field_ok(info, f->first_cluster)) FS_fat_clear(f->first_cluster, info);
            // The entry of an empty file names no cluster.
            f->first_cluster = 0;
            f->cur_cluster = 0;
        }
        // An entry takes 32 bytes, so 480 is the last offset at which it fits in the sector.
        if (f->entry_offset > 512 - 32) return FS_ERR_INTERNAL;
        // The buffer has since been used for other transfers, and the sector also holds
        // neighbouring entries that must survive, so it is loaded afresh before the edit.
        if (u16 rc = fs_read(info, ctl.secbuf, 1, f->entry_sector)) return rc;
        u8* e = ctl.secbuf + f->entry_offset;
        e[11] = f->attr;
        memcpy(e + 12, f->reserved, 10);
        wr16(e + 26, f->first_cluster);
        wr32(e + 28, f->size);
        FS_set_now_date(e, nullptr);
        // If this fails, the record stays open and marked as changed, so close can be called
        // again.
        if (u16 rc = fs_write(info, ctl.secbuf, 1, f->entry_sector)) return rc;
        f->changed = 0;
        if (u16 rc = FS_Sync_sub(info)) return rc;
    }
    FS_free_FILE_id(f);
    return 0;
}

u16 FS_Close(FS_FILE* f) {
    if (u16 rc = check_file(f)) return rc;
    return FS_Close_sub(f);
}

// ---------------------------------------------------------------- delete

static u16 FS_Delete_Entry(FS_DRV_INFO* info, u16 dir_cluster, u32 sector, u16 offset, u16 first) {
    FS_DRV_CTL& ctl = fs_ctl(info);
    // 0xE5 in the first name byte marks a FAT entry as deleted. The buffer must still hold the
    // sector that the search found.
    ctl.secbuf[offset] = 0xE5;
    if (u16 rc = FS_delete_lfn_entry(info, dir_cluster, sector, offset)) return rc;
    // The entry goes before the chain is freed, so a stop in between does not leave it naming free
    // clusters. An empty file has no chain and needs no FAT change.
    if (first == 0) return 0;
    if (!cluster_field_ok(info, first)) return FS_ERR_CLUSTER;
    if (u16 rc = FS_fat_clear(first, info)) return rc;
    return FS_Sync_sub(info);
}

u16 FS_Delete(FS_DRV_INFO* info, const char* path) {
    if (!path) return FS_ERR_PARAM;
    if (u16 rc = check_info(info)) return rc;
    char work[128];
    char* comps[FS_MAX_DEPTH];
    u16 count;
    FS_ENTRY_INFO e;
    u32 sector;
    u16 offset, parent;
    if (u16 rc = FS_Search_Entry(info, path, work, comps, &count, &e, &sector, &offset, &parent, 1)) return rc;
    // Read-only files, volume labels, directories and long name pieces are refused before anything
    // is touched.
    if ((e.attr & 0x01) || (e.attr & 0x08) || (e.attr & 0x10) || (e.attr & 0x3F) == 0x0F) return FS_ERR_ATTR;
    return FS_Delete_Entry(info, parent, sector, offset, e.cluster);
}

// ---------------------------------------------------------------- rename

u16 FS_Rename(FS_DRV_INFO* info, const char* old_path, const char* new_path) {
    if (!info || !old_path || !new_path) return FS_ERR_PARAM;
    if (info->state != 2) return FS_ERR_NOT_MOUNTED;
    if (info->area != 1) return FS_ERR_AREA;
    if (fs_user_record(info) != info) return FS_ERR_PARAM;
    FS_DRV_CTL& ctl = fs_ctl(info);
    char nwork[128], owork[128];
    char *ncomps[FS_MAX_DEPTH], *ocomps[FS_MAX_DEPTH];
    u16 ncount = 0, ocount = 0;
    FS_ENTRY_INFO ne, oe;
    u32 nsector, osector;
    u16 noffset, nparent, ooffset, oparent;
    // The new name is looked up first, and finding it is an error. The old name must come second,
    // because the same-folder case below edits the buffer that this second search leaves behind.
    u16 rc = FS_Search_Entry(info, new_path, nwork, ncomps, &ncount, &ne, &nsector, &noffset, &nparent, 2);
    if (rc == 0) return FS_ERR_EXISTS;
    if (rc == FS_ERR_NOT_FOUND && nparent == 0 && ncount > 1) return FS_ERR_NO_DIR;
    if (rc != FS_ERR_NOT_FOUND) return rc;
    if ((rc = FS_Search_Entry(info, old_path, owork, ocomps, &ocount, &oe, &osector, &ooffset, &oparent, 2)))
        return rc;
    char name[11];
    if ((rc = FS_entry_name_set(name, ncomps[ncount - 1]))) return rc;
    // Within one folder only the 11 name bytes change; cluster, size and dates stay as they are.
    // The depth is compared as well as the parent.
    if (nparent == oparent && (ncount == ocount)) {
        // The old entry's sector is in the buffer.
        memcpy(ctl.secbuf + ooffset, name, 11);
        if ((rc = fs_write(info, ctl.secbuf, 1, osector))) return rc;
        if ((rc = FS_delete_lfn_entry(info, oparent, osector, ooffset))) return rc;
        // The stored current path may contain the old folder name, so the current directory goes
        // back to the root.
        if (oe.attr & 0x10) {
            info->cur_sector = 0;
            info->cur_offset = info->cur_parent = info->cur_cluster = 0;
            memset(info->cur_path, 0, sizeof info->cur_path);
            info->cur_path[0] = '\\';
        }
        return 0;
    }
    // A folder cannot move to another parent, since its own ".." entry would still name the old
    // one.
    if (oe.attr & 0x10) return FS_ERR_ATTR;
    const u32 dir = fs_dir_first_sector(info, nparent);
    if (dir == 0xFFFFFFFFu) return FS_ERR_CLUSTER;
    u32 sector;
    u16 offset;
    if ((rc = FS_allocate_entry(info, dir, &sector, &offset))) return rc;
    u8* e = ctl.secbuf + offset;
    memset(e, 0, 32);
    memcpy(e, name, 11);
    e[11] = oe.attr;
    memcpy(e + 12, oe.reserved, 10);
    // Time and date are carried over from the old entry, so a move does not make the file look
    // modified.
    wr16(e + 22, oe.time);
    wr16(e + 24, oe.date);
    wr16(e + 26, oe.cluster);
    wr32(e + 28, oe.size);
    // From here until the old entry is marked, two entries name the same chain.
    if ((rc = fs_write(info, ctl.secbuf, 1, sector))) return rc;
    // The old entry goes; if it cannot, the new one is taken back so that no
    // two entries share the chain.
    rc = fs_read(info, ctl.secbuf, 1, osector);
    if (rc == 0) {
        ctl.secbuf[ooffset] = 0xE5;
        rc = fs_write(info, ctl.secbuf, 1, osector);
    }
    if (rc) {
        // The return value stays the error that caused the undo, whatever happens while the new
        // entry is being removed.
        if (fs_read(info, ctl.secbuf, 1, sector) == 0) {
            ctl.secbuf[offset] = 0xE5;
            fs_write(info, ctl.secbuf, 1, sector);
        }
        FS_Sync_sub(info);
        return rc;
    }
    rc = FS_delete_lfn_entry(info, oparent, osector, ooffset);
    // The sync runs even if the call before it failed, and the earlier error is the one returned.
    const u16 sync = FS_Sync_sub(info);
    return rc ? rc : sync;
}
