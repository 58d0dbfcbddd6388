// Initialising a drive, mounting its user area (card status and size,
// partition table, boot sector, regions, FAT kind, FAT memory plan and the
// final consistency checks), flushing and unmounting.
#include <cstring>

#include "fs_internal.h"

// Takes a drive from initialisation through mounting and flushing to unmounting. FS_Init must come
// first, as it stores the drive number that FS_Mount checks. Mounting reads card status and size,
// partition table, boot sector and FAT in that order, each step filling fields of the record that
// the next one uses, then checks the result. Problems gather in error_flags, and the record's
// state becomes 2 only when no fatal bit is set. Flushing writes changed directory entries and
// then the FAT; unmounting does the same before it clears the drive's pages and record.
constexpr u16 kFatal = 1;
constexpr u16 kWarn = 2;
// Not an error: the mount succeeds, but its result becomes FS_WARN_PAGED.
constexpr u16 kPaged = 8;

// Accepts drive 0 alone or both drives, with the kinds 0x100 and 0x101 and no kind used twice.
// Kinds {0x100, 0} give a count of 1, {0x100, 0x101} a count of 2.
static u16 FS_Init_check_kind_of_drive(int* configured) {
    if (kindDrv[0] == kindDrv[1] && kindDrv[0] != 0) return FS_ERR_CONFIG;
    if ((kindDrv[0] | kindDrv[1]) & 0x200) return FS_ERR_CONFIG;
    bool absent_before = false;
    int n = 2;
    for (int d = 0; d < 2; d++) {
        const u16 k = kindDrv[d];
        if (k == 0) {
            // An absent drive gets a number that matches no drive, so FS_Mount refuses it.
            FS_drv_ctl[d].drive = 0xFFFF;
            FS_drv_ctl[d].kind = 0;
            n--;
            if (d == 0) return FS_ERR_CONFIG;
            absent_before = true;
        } else if ((k == 0x100 || k == 0x101) && !absent_before) {
            continue;
        } else {
            return FS_ERR_CONFIG;
        }
    }
    *configured = n;
    return 0;
}

// Clears everything but the drive, kind and area. State 1 means not mounted, and the current path
// is the root.
static void reset_record(FS_DRV_INFO& r, u16 drive, u16 kind, s16 area) {
    memset(&r, 0, sizeof r);
    r.drive = drive;
    r.kind = kind;
    r.area = area;
    r.state = 1;
    r.cur_path[0] = '\\';
}

u16 FS_Init(u32 in, u32 out, u16 drive) {
    if (drive > 1) return FS_ERR_PARAM;
    FS_DRV_CTL& ctl = FS_drv_ctl[drive];
    // Stored before the configuration check, because the check puts 0xFFFF back for an absent
    // drive. In the other order an absent drive would look ready to mount.
    ctl.drive = drive;
    ctl.kind = kindDrv[drive];
    ctl.spare = 0;
    int configured = 0;
    if (FS_Init_check_kind_of_drive(&configured)) return FS_ERR_CONFIG;
    for (s16 a = 0; a < 2; a++) {
        FS_DRV_INFO& r = ctl.info[a];
        r.state = 1;
        r.open_count = 0;
        r.fat_dirty = 0;
    }
    ctl.cache_bytes = 0;
    ctl.rand_state = 1;
    ctl.seeded = 0;
    if (configured == 1)
        if (u16 rc = FS_DrvSel_Reset()) return rc;
    return FS_DrvSel_Init(in, out, ctl.kind);
}

// ---------------------------------------------------------------- card size

static u32 be32(const u8* p) { return static_cast<u32>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

// Sizes follow the card's block-length fields (as the SD layer computes
// them), so cards with 1,024- and 2,048-byte blocks count at full size.
u16 FS_csd_to_size(u32* size, u32* mult, u16 area, u16 kind, u16 drive) {
    u8 regs[32];
    *size = 0;
    *mult = 0;
    if (u16 rc = FS_DrvSel_Getinfo(regs, kind)) return rc;
    u8 csd[16];
    // The card layer hands out the registers last byte first, with the CSD in the second half.
    // Turning it round puts the most significant byte at csd[0], as the field positions below
    // expect.
    for (int i = 0; i < 16; i++) csd[i] = regs[31 - i];
    // The multiplier is 4 shifted by a 3-bit field that straddles two bytes, so it ranges from 4
    // to 512.
    const u32 m = 4u << (((csd[9] & 3) << 1) | (csd[10] >> 7));
    const u32 wbl = ((csd[12] & 3) << 2) | (csd[13] >> 6);
    const u32 rbl = csd[5] & 15;
    const u32 csize = ((csd[6] & 3) << 10) | (csd[7] << 2) | (csd[8] >> 6);
    u64 sectors;
    if (area == 2) {
        u8 status[64];
        if (FS_DrvSel_SecureGetInfo(status, kind) != 0) return FS_ERR_CARD_SIZE;
        // The protected area's size is not in the CSD but in bytes 4 to 7 of the SD status, scaled
        // by the same multiplier.
        sectors = static_cast<u64>(be32(status + 4)) * m;
        if (rbl != 0) sectors <<= wbl;
        sectors /= 512;
    } else {
        // The block length is a power of two. A csize of 3839 with multiplier 512 and length code
        // 9 gives 1966080 sectors; length code 10 gives twice that.
        sectors = (static_cast<u64>(csize + 1) * m << wbl) / 512;
    }
    *size = sectors > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<u32>(sectors);
    *mult = m;
    return 0;
}

static u16 FS_GetCardInfo(FS_DRV_INFO* info) {
    u16 word = 0;
    if (u16 rc = FS_DrvSel_Getstatus(&word, info->kind)) {
        info->error_flags |= kFatal;
        return rc;
    }
    const u16 top = word & 0xE000;
    // Exactly one of the top three bits may be set, and 0x400 reports a missing card. The word
    // 0x831F leaves 0x8000 and so means card kind 1.
    if ((word & 0x400) || (top != 0x8000 && top != 0x4000 && top != 0x2000)) {
        info->error_flags |= kFatal;
        return FS_ERR_NO_CARD;
    }
    info->card_kind = top == 0x8000 ? 1 : top == 0x4000 ? 2 : 4;
    u32 size, mult;
    if (u16 rc = FS_csd_to_size(&size, &mult, static_cast<u16>(info->area), info->kind, info->drive)) {
        info->area_size = 0;
        info->error_flags |= kFatal;
        return rc;
    }
    info->area_size = size;
    return 0;
}

static void FS_InitGlobalData(FS_DRV_INFO* info) {
    FS_DRV_CTL& ctl = fs_ctl(info);
    for (u16 i = 0; i < FS_USER_FILES; i++) {
        // An id that is no index marks the slot as free; FS_Sync_sub only looks at slots whose id
        // equals their index.
        ctl.files[i].id = 0xFFFF;
        ctl.files[i].owner = nullptr;
    }
    for (u16 i = 0; i < FS_USER_DIRS; i++) memset(&ctl.dirs[i], 0, sizeof ctl.dirs[i]);
    info->cache = &ctl.cache;
    // The page cache is shared with the protected area, whose pages must survive when that area is
    // mounted.
    if (ctl.info[1].state != 2) fs_cache_reset(ctl);
    // This also drops the fatal bit that FS_GetCardInfo may have set, so FS_Mount_sub saves the
    // bit and puts it back.
    info->error_flags = 0;
    info->cur_sector = 0;
    info->cur_offset = info->cur_parent = info->cur_cluster = 0;
    memset(info->cur_path, 0, sizeof info->cur_path);
    info->cur_path[0] = '\\';
    memset(info->dirty_map, 0, sizeof info->dirty_map);
    info->pending_runs = 0;
    info->pending_limit = 512;
    info->fat_dirty = 0;
}

// ---------------------------------------------------------------- boot sector

static u16 FS_ChkFDCfatal(const u8* b) {
    const u8 spc = b[13];
    const bool spc_ok = spc == 1 || spc == 2 || spc == 4 || spc == 8 || spc == 16 || spc == 32 || spc == 64;
    // The 32-bit total counts only with the extended signature 0x29; otherwise the 16-bit field
    // must hold the size.
    const bool total = (b[38] == 0x29 && rd32(b + 32) != 0) || rd16(b + 19) != 0;
    // Only the layout this library handles gets through: 512-byte sectors, two FATs and 512 root
    // entries. The region sums and the division by cluster size in FS_ReadFDC rely on these
    // checks.
    if (rd16(b + 11) != 512 || !spc_ok || b[16] != 2 || rd16(b + 17) != 512 || !total || rd16(b + 22) == 0 ||
        memcmp(b + 54, "FAT32   ", 8) == 0)
        return FS_ERR_FORMAT;
    return 0;
}

static u16 FS_ReadMBR(FS_DRV_INFO* info) {
    FS_DRV_CTL& ctl = fs_ctl(info);
    // Every path that finds no usable partition leaves this at 0, so FS_ReadFDC then tries sector
    // 0 as the boot sector.
    info->boot_pos = 0;
    if (u16 rc = fs_read(info, ctl.secbuf, 1, 0)) {
        info->error_flags |= kFatal;
        return rc;
    }
    // Start sector in the first partition entry, 8 bytes into the entry at 446.
    const u32 start = rd32(ctl.secbuf + 454);
    if (info->area_size == 0 || info->area_size <= start) {
        info->error_flags |= kFatal;
        return FS_ERR_FORMAT;
    }
    // Sector 0 that is itself a boot sector names no partition.
    if (start == 0) {
        info->error_flags |= kWarn;
        return FS_WARN_NO_MBR;
    }
    // The candidate boot sector goes behind sector 0 in the buffer, so the two do not overwrite
    // each other.
    u8* second = ctl.secbuf + 512;
    if (fs_read(info, second, 1, start) != 0) {
        info->error_flags |= kWarn;
        return FS_WARN_NO_MBR;
    }
    if (FS_ChkFDCfatal(second) != 0) {
        // A start sector that holds no usable boot sector is only a warning, so the mount can go
        // on with sector 0.
        info->error_flags = static_cast<u16>((info->error_flags & ~(kFatal | 4)) | kWarn);
        return FS_WARN_NO_MBR;
    }
    info->boot_pos = start;
    return 0;
}

static u16 FS_ReadFDC(FS_DRV_INFO* info) {
    FS_DRV_CTL& ctl = fs_ctl(info);
    const u8* b = ctl.secbuf;
    if (u16 rc = fs_read(info, ctl.secbuf, 1, info->boot_pos)) {
        info->error_flags |= kFatal;
        return rc;
    }
    // This check is needed even after FS_ReadMBR's own, because with boot_pos at 0 the sector has
    // not been checked yet.
    if (FS_ChkFDCfatal(b)) {
        info->error_flags |= kFatal;
        return FS_ERR_FORMAT;
    }
    // The parameter block.
    memcpy(info->oem, b + 3, 8);
    info->oem[8] = 0;
    info->bytes_per_sector = rd16(b + 11);
    info->sectors_per_cluster = b[13];
    info->reserved_sectors = rd16(b + 14);
    info->fats = b[16];
    info->root_entries = rd16(b + 17);
    info->total16 = rd16(b + 19);
    info->media = b[21];
    info->sectors_per_fat = rd16(b + 22);
    info->sectors_per_track = rd16(b + 24);
    info->heads = rd16(b + 26);
    s16 label_kind = FS_KIND_UNKNOWN;
    info->ext_sig = b[38];
    // The fields from here on exist only with the signature. Without it they are set to zero, and
    // the total must come from total16.
    if (b[38] == 0x29) {
        info->hidden = rd32(b + 28);
        info->total32 = rd32(b + 32);
        info->serial = rd32(b + 39);
        memcpy(info->label, b + 43, 11);
        info->label[11] = 0;
        if (memcmp(b + 54, "FAT12   ", 8) == 0) label_kind = FS_KIND_FAT12;
        if (memcmp(b + 54, "FAT16   ", 8) == 0) label_kind = FS_KIND_FAT16;
    } else {
        info->hidden = info->total32 = info->serial = 0;
        memset(info->label, 0, sizeof info->label);
    }
    info->fat_kind = label_kind;
    // Regions, summed in 64 bits: a damaged block must not wrap around.
    const u64 fat1 = static_cast<u64>(info->boot_pos) + info->reserved_sectors;
    const u64 fat2 = fat1 + info->sectors_per_fat;
    const u64 root = fat2 + info->sectors_per_fat;
    const u64 data = root + (static_cast<u64>(info->root_entries) * 32 + 511) / 512;
    const u64 end = static_cast<u64>(info->boot_pos) + (info->total16 ? info->total16 : info->total32);
    // The data area may not start beyond the end, and the volume may not reach past the area the
    // card reports. These tests make the narrowing to 32 bits below lossless.
    if (info->bytes_per_sector == 0 || end < data || end > 0xFFFFFFFFu || end > info->area_size) {
        info->error_flags |= kFatal;
        return FS_ERR_FORMAT;
    }
    info->boot_start = info->boot_pos;
    info->fat1_start = static_cast<u32>(fat1);
    info->fat2_start = static_cast<u32>(fat2);
    info->root_start = static_cast<u32>(root);
    info->data_start = static_cast<u32>(data);
    info->end = static_cast<u32>(end);
    // The FAT kind from the cluster count.
    const u32 n = (info->end - info->data_start) / info->sectors_per_cluster;
    u16 rc = 0;
    if (n <= 4084) {
        if (label_kind == FS_KIND_FAT16) rc = FS_WARN_NO_MBR;
        info->fat_kind = FS_KIND_FAT12;
    } else if (n >= 4086) {
        if (label_kind == FS_KIND_FAT12) rc = FS_WARN_NO_MBR;
        info->fat_kind = FS_KIND_FAT16;
    } else if (label_kind == FS_KIND_FAT12) {
        rc = FS_WARN_NO_MBR;
        info->fat_kind = FS_KIND_FAT16;
    } else if (label_kind == FS_KIND_UNKNOWN) {
        // With 4085 clusters and no text, the FAT's size tells the kind: 4087 entries take 12
        // sectors at 12 bits and 16 sectors at 16 bits.
        if (info->sectors_per_fat == 12) {
            info->fat_kind = FS_KIND_FAT12;
        } else if (info->sectors_per_fat == 16) {
            info->fat_kind = FS_KIND_FAT16;
        } else {
            info->error_flags |= kFatal;
            return FS_ERR_FORMAT;
        }
    }
    // More clusters than FAT16 numbers is no FAT12/16 volume.
    if (n > 65524) {
        info->error_flags |= kFatal;
        return FS_ERR_FORMAT;
    }
    if (rc) info->error_flags |= kWarn;
    // One past the highest cluster number, since numbering starts at 2. The bound above keeps it
    // at 65526 or less, so it fits 16 bits.
    info->cluster_limit = static_cast<u16>(n + 2);
    info->unit = info->sectors_per_cluster > 32 ? 32 : info->sectors_per_cluster;
    return rc;
}

// ---------------------------------------------------------------- FAT memory

static u16 FS_ReadFAT(FS_DRV_INFO* info) {
    FS_DRV_CTL& ctl = fs_ctl(info);
    const u32 fat_bytes = static_cast<u32>(info->sectors_per_fat) * 512;
    ctl.prot_fat_bytes = 0;
    ctl.user_fat_bytes = FS_FAT_MEMORY;
    info->image_offset = 0;
    info->cache = &ctl.cache;
    // A whole FAT is kept only while its changes can be tracked sector by
    // sector (256 sectors); anything larger works through the page cache.
    if (fat_bytes > ctl.user_fat_bytes || info->sectors_per_fat > 256) {
        info->fat_mode = FS_MODE_PAGED;
        info->fat_image = nullptr;
        ctl.whole_fat[0] = nullptr;
        ctl.cache_bytes = ctl.user_fat_bytes;
    } else {
        // The mode stays pending until the read below has worked, so a failed read never leaves
        // the image marked as loaded.
        info->fat_mode = FS_MODE_WHOLE_PENDING;
        info->fat_image = ctl.fat_memory;
        ctl.whole_fat[0] = ctl.fat_memory;
        // Memory that the whole FAT does not use is left to the page cache.
        ctl.cache_bytes = ctl.user_fat_bytes - fat_bytes;
    }
    info->search_start = 2;
    info->loaded_copy = 1;
    if (info->fat_mode == FS_MODE_WHOLE_PENDING) {
        // When the first FAT cannot be read the second takes its place, and loaded_copy records
        // which one is in memory. Only a failure of both is fatal.
        if (fs_read(info, info->fat_image, info->sectors_per_fat, info->fat1_start) != 0) {
            if (u16 rc = fs_read(info, info->fat_image, info->sectors_per_fat, info->fat2_start)) {
                info->error_flags |= kFatal;
                return rc;
            }
            info->loaded_copy = 2;
        }
        info->fat_mode = FS_MODE_WHOLE;
    }
    if (info->fat_mode == FS_MODE_PAGED) info->error_flags |= kPaged;
    return 0;
}

static u16 FS_ChkMnt(FS_DRV_INFO* info) {
    if (info->card_kind == 1) {
        u32 size, mult;
        // For card kind 1 both areas must report a size, although only one is being mounted. The
        // values themselves are not kept.
        for (u16 area = 1; area <= 2; area++)
            if (u16 rc = FS_csd_to_size(&size, &mult, area, info->kind, info->drive)) {
                info->error_flags |= kFatal;
                return rc;
            }
    }
    const u32 limit = info->cluster_limit;
    // Sectors the FAT needs for all entries, with 12-bit entries taking one and a half bytes. A
    // limit of 4086 needs 6129 bytes, or 12 sectors; a smaller FAT would have its last clusters
    // looked up outside it.
    const u32 need = info->fat_kind == FS_KIND_FAT16 ? (limit * 2 + 511) / 512 : ((limit * 3 + 1) / 2 + 511) / 512;
    // 0x400000 sectors are 2 GiB.
    if ((info->total32 != 0 && info->total32 > 0x400000) ||
        (info->fat_kind != FS_KIND_FAT12 && info->fat_kind != FS_KIND_FAT16) || info->sectors_per_fat == 0 ||
        info->sectors_per_fat < need || info->area_size < info->end) {
        info->error_flags |= kFatal;
        return FS_ERR_FORMAT;
    }
    return 0;
}

static u16 FS_Mount_sub(FS_DRV_INFO* info) {
    info->state = 1;
    info->error_flags = 0;
    u16 warning = 0, last = 0, fatal = 0;
    // Returns false when the mount must stop at once: on a format error or a code from outside the
    // library. Other codes let it continue, with the first warning and the first fatal code kept
    // for the result.
    auto step = [&](u16 rc) -> bool {
        last = rc;
        if (rc == 0) return true;
        if (rc == FS_ERR_FORMAT || !fs_is_lib_code(rc)) return false;
        if ((info->error_flags & kFatal) && !fatal) fatal = rc;
        if (!warning) warning = rc;
        return true;
    };
    if (!step(FS_GetCardInfo(info))) return last;
    const u16 card_error = info->error_flags & kFatal;
    FS_InitGlobalData(info);
    info->error_flags |= card_error;
    if (!step(FS_ReadMBR(info))) return last;
    if (!step(FS_ReadFDC(info))) return last;
    if (!step(FS_ReadFAT(info))) return last;
    if (!step(FS_ChkMnt(info))) return last;
    // A step can set the fatal bit and still let the sequence run on, so the bit is looked at once
    // more before the record counts as mounted.
    if (info->error_flags & kFatal) return fatal ? fatal : FS_ERR_FORMAT;
    info->state = 2;
    // The paged notice takes the place of any earlier warning.
    if (info->error_flags & kPaged) return FS_WARN_PAGED;
    return warning;
}

u16 FS_Mount(FS_DRV_INFO** info_ptr, u16 drive) {
    // The stored drive number matches only after FS_Init has run for a configured drive.
    if (!info_ptr || drive > 1 || FS_drv_ctl[drive].drive != drive) return FS_ERR_PARAM;
    FS_DRV_CTL& ctl = FS_drv_ctl[drive];
    FS_DRV_INFO* old = *info_ptr;
    FS_DRV_INFO* info = &ctl.info[0];
    *info_ptr = info;
    info->area = 1;
    info->drive = drive;
    info->kind = ctl.kind;
    // Open files depend on the current record, so a remount is refused and the caller's pointer is
    // put back.
    if (info->open_count) {
        *info_ptr = old;
        return FS_ERR_BUSY;
    }
    const u16 rc = FS_Mount_sub(info);
    // The state decides, not the code: a nonzero result with state 2 is a warning on a mounted
    // drive. On failure the caller gets the old pointer back.
    if (info->state != 2) {
        *info_ptr = old;
        return rc ? rc : FS_ERR_FORMAT;
    }
    return rc;
}

// ---------------------------------------------------------------- flush

static u16 FS_Sync_DirEntry(FS_FILE* f) {
    // 4 is the last index of a FS_USER_FILES table of 5.
    if (f->id > 4 || !f->owner) return FS_ERR_INTERNAL;
    // A file that is read-only, opened for reading or unchanged has nothing to write back.
    if ((f->attr & 0x01) || f->flags == FS_O_RDONLY || !f->changed) return 0;
    FS_DRV_INFO* info = f->owner;
    FS_DRV_CTL& ctl = fs_ctl(info);
    if (f->entry_offset > 512 - 32) return FS_ERR_INTERNAL;
    // One sector holds 16 entries, so it is read, changed in one place and written back to keep
    // the other 15.
    if (u16 rc = fs_read(info, ctl.secbuf, 1, f->entry_sector)) return rc;
    u8* e = ctl.secbuf + f->entry_offset;
    memcpy(e, f->name, 11);
    e[11] = f->attr;
    memcpy(e + 12, f->reserved, 10);
    wr16(e + 26, f->first_cluster);
    wr32(e + 28, f->size);
    FS_set_now_date(e, nullptr);
    if (u16 rc = fs_write(info, ctl.secbuf, 1, f->entry_sector)) return rc;
    // Cleared only after the write has worked, so a later flush tries a failed entry again.
    f->changed = 0;
    return 0;
}

u16 FS_Sync_sub(FS_DRV_INFO* info) {
    FS_DRV_CTL& ctl = fs_ctl(info);
    for (u16 i = 0; i < FS_USER_FILES; i++) {
        FS_FILE& f = ctl.files[i];
        if (f.id == i && f.owner == info)
            if (u16 rc = FS_Sync_DirEntry(&f)) return rc;
    }
    // The FAT goes last. A failed entry ends the flush before this point and leaves the FAT
    // unsynced.
    return FS_fat_sync(info);
}

u16 FS_Flush(FS_DRV_INFO* info) {
    if (!info) return FS_ERR_PARAM;
    if (info->area != 1) return FS_ERR_AREA;
    // Only the drive's own user-area record is accepted, not a copy of it.
    if (fs_user_record(info) != info) return FS_ERR_PARAM;
    if (info->state != 2) return FS_ERR_NOT_MOUNTED;
    return FS_Sync_sub(info);
}

// ---------------------------------------------------------------- unmount

static u16 FS_Umount_sub(FS_DRV_INFO* info) {
    if (info->state != 2) return FS_ERR_NOT_MOUNTED;
    if (info->open_count) return FS_ERR_BUSY;
    FS_DRV_CTL& ctl = fs_ctl(info);
    // A failed flush is reported at the end, but the pages and the record are cleared all the
    // same, so the drive is unmounted either way.
    u16 rc = FS_Sync_sub(info);
    FS_FAT_CACHE& c = ctl.cache;
    bool freed = false;
    for (u32 i = 0; i < FS_FAT_PAGES; i++) {
        if (c.area[i] != static_cast<u16>(info->area)) continue;
        // 3 is neither area, so the page counts as free.
        c.area[i] = 3;
        c.page[i] = nullptr;
        c.first[i] = c.length[i] = c.freq[i] = c.dirty[i] = 0;
        freed = true;
    }
    // The use ranks of the pages that remain must run from 1 without gaps. Walking them in
    // ascending order keeps their order: ranks 2 and 4 become 1 and 2.
    if (freed) {
        u16 next = 1;
        for (u16 rank = 1; rank <= FS_FAT_PAGES; rank++)
            for (u32 i = 0; i < FS_FAT_PAGES; i++)
                if (c.freq[i] == rank) c.freq[i] = next++;
        u32 used = 0;
        for (u32 i = 0; i < FS_FAT_PAGES; i++) used += c.freq[i] != 0;
        // Pages with a rank must equal ranks handed out; a rank above FS_FAT_PAGES would break
        // this. An earlier flush error takes precedence.
        if (static_cast<u32>(next - 1) != used && rc == 0) rc = FS_ERR_INTERNAL;
    }
    const u16 drive = info->drive, kind = info->kind;
    const s16 area = info->area;
    reset_record(*info, drive, kind, area);
    return rc;
}

u16 FS_Umount(FS_DRV_INFO* info) {
    if (info && info->area != 1) return FS_ERR_AREA;
    if (!info || fs_user_record(info) != info) return FS_ERR_PARAM;
    return FS_Umount_sub(info);
}
