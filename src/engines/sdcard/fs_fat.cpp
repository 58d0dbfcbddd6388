// Sector transfers, FAT entries and cluster chains. The FAT of a mounted
// area is held whole in the drive's FAT memory or as single-sector pages of a
// small cache; changes stay in memory until a flush writes both copies.
#include <cstring>

#include "fs_internal.h"

// FAT changes run from the entry routines through raw_set to a byte pointer, which leads into the
// whole image or into a cached page. The space routines build on these to take, cut and free
// clusters. Changed image sectors are tracked in a bit map and changed pages by a flag, and
// FS_fat_sync writes either kind out. Both areas of a drive share one control block, with its
// buffer and page cache. Cards are reached through the two transfer routines, which check area and
// range first. Callers must flush before relying on the card's contents.
FS_DRV_CTL FS_drv_ctl[2];

// Compares the pointer without reading through it, so an unknown pointer is turned away unread.
// Only each drive's first record is accepted.
FS_DRV_INFO* fs_user_record(const void* p) {
    for (auto& ctl : FS_drv_ctl)
        if (p == &ctl.info[0]) return &ctl.info[0];
    return nullptr;
}

// ---------------------------------------------------------------- transfers

u16 FS_read_sub(void* buffer, u32 count, u32 sector, FS_IO_RESULT* result, u16 area, u16 drive) {
    FS_DRV_CTL& ctl = FS_drv_ctl[drive & 1];
    // A null buffer stands for the drive's sector buffer, and a null result for a default record,
    // so the steps below can write to both without tests.
    if (!buffer) buffer = ctl.secbuf;
    if (!result) result = &ctl.default_result;
    *result = {0x1000, 0, 0};
    if (area != 1 && area != 2) return FS_ERR_AREA;
    const FS_DRV_INFO& info = ctl.info[area - 1];
    // The sum is made in 64 bits: sector 0xFFFFFFFF with count 1 would wrap to 0 in 32 bits and
    // pass the range test.
    const u64 end = static_cast<u64>(sector) + count;
    // An area that is neither mounted nor has a size is not range-checked, so its sectors can be
    // read before the limits are known.
    if ((info.state == 2 || info.area_size != 0) && end > info.area_size) return FS_ERR_RANGE;
    // The second area is refused after the range test, so a bad range there reports the range
    // error.
    if (area == 2) return FS_ERR_PROTECTED;
    return FS_DrvSel_Read(buffer, count, sector, 0, result, ctl.kind);
}

u16 FS_write_sub(const void* buffer, u32 count, u32 sector, FS_IO_RESULT* result, u16 area, u16, u16 drive) {
    FS_DRV_CTL& ctl = FS_drv_ctl[drive & 1];
    if (!buffer) buffer = ctl.secbuf;
    if (!result) result = &ctl.default_result;
    *result = {0x2000, 0, 0};
    if (area != 1 && area != 2) return FS_ERR_AREA;
    const FS_DRV_INFO& info = ctl.info[area - 1];
    const u64 end = static_cast<u64>(sector) + count;
    if ((info.state == 2 || info.area_size != 0) && end > info.area_size) return FS_ERR_RANGE;
    if (area == 2) return FS_ERR_PROTECTED;
    return FS_DrvSel_Write(buffer, count, sector, 0, result, ctl.kind);
}

u16 fs_read(FS_DRV_INFO* info, void* buffer, u32 count, u32 sector) {
    return FS_read_sub(buffer, count, sector, nullptr, static_cast<u16>(info->area), info->drive);
}

u16 fs_write(FS_DRV_INFO* info, const void* buffer, u32 count, u32 sector) {
    return FS_write_sub(buffer, count, sector, nullptr, static_cast<u16>(info->area), 0, info->drive);
}

// ---------------------------------------------------------------- clusters

bool fs_cluster_valid(const FS_DRV_INFO* info, u32 cluster) { return cluster >= 2 && cluster < info->cluster_limit; }

// Data clusters count from 2, so cluster 2 starts at data_start; with 4 sectors per cluster,
// cluster 5 starts 12 sectors later. 0xFFFFFFFF means no such sector.
u32 FS_cluster_to_sector(const FS_DRV_INFO* info, u32 cluster) {
    if (cluster < 2) return 0xFFFFFFFFu;
    const u64 s = info->data_start + static_cast<u64>(cluster - 2) * info->sectors_per_cluster;
    if (s >= info->end) return 0xFFFFFFFFu;
    return static_cast<u32>(s);
}

// The inverse of FS_cluster_to_sector: with 4 sectors per cluster, the sector 14 past data_start
// is index 2 of cluster 5. The index may be null.
u32 FS_sector_to_cluster(const FS_DRV_INFO* info, u32 sector, u32* index) {
    if (sector < info->data_start || sector >= info->end || info->sectors_per_cluster == 0) {
        if (index) *index = 0;
        return 0xFFFFFFFFu;
    }
    const u32 rel = sector - info->data_start;
    if (index) *index = rel % info->sectors_per_cluster;
    return rel / info->sectors_per_cluster + 2;
}

bool FS_FAT_onmemory_check(const FS_DRV_INFO* info) { return info->fat_mode != FS_MODE_PAGED; }

static u32 entry_byte(const FS_DRV_INFO* info, u32 cluster) {
    // A FAT12 entry takes a byte and a half, so cluster 5 starts at byte 7, halfway through it; a
    // FAT16 entry takes two bytes.
    return info->fat_kind == FS_KIND_FAT12 ? cluster * 3 / 2 : cluster * 2;
}

// ---------------------------------------------------------------- page cache

void fs_cache_reset(FS_DRV_CTL& ctl) {
    memset(&ctl.cache, 0, sizeof ctl.cache);
    // Area 3 marks an empty page, as the real areas are 1 and 2.
    for (u32 i = 0; i < FS_FAT_PAGES; i++) ctl.cache.area[i] = 3;
}

// Keeps a recency rank per page: 1 is the latest, higher is older, 0 is unranked. With ranks 1, 2,
// 3, using the third page gives 2, 3, 1; using an unranked page raises all ranked ones by one.
static void FS_set_frequency(FS_FAT_CACHE& c, u32 pages, u32 page) {
    const u16 old = c.freq[page];
    if (old == 1) return;
    for (u32 i = 0; i < pages; i++)
        if (c.freq[i] != 0 && (old == 0 || c.freq[i] < old)) c.freq[i]++;
    c.freq[page] = 1;
}

static u16 FS_fat_sync_cache(FS_DRV_INFO* info, u32 page, int copy) {
    FS_FAT_CACHE& c = *info->cache;
    const u32 base = copy == 1 ? info->fat1_start : info->fat2_start;
    return fs_write(info, c.page[page], c.length[page], base + c.first[page]);
}

static u32 page_count(const FS_DRV_INFO* info) { return fs_ctl(info).cache_bytes / 512; }

// Finds (loading when needed) the page holding FAT sector `fsec`.
static u16 find_page(FS_DRV_INFO* info, u32 fsec, u32* out) {
    FS_DRV_CTL& ctl = fs_ctl(info);
    FS_FAT_CACHE& c = ctl.cache;
    const u32 P = page_count(info);
    if (P < 3) return FS_ERR_INTERNAL;
    // Area 1 may use pages 0 to P - 3 and area 2 pages 2 to P - 1. With 8 pages that is 0 to 5 and
    // 2 to 7, so each keeps two of its own and they share the middle. The test for P below 3 keeps
    // the subtraction from wrapping.
    const u32 lo = info->area == 1 ? 0 : 2, hi = info->area == 1 ? P - 3 : P - 1;
    for (u32 i = lo; i <= hi; i++) {
        if (c.area[i] == static_cast<u16>(info->area) && fsec >= c.first[i] && fsec < c.first[i] + c.length[i]) {
            FS_set_frequency(c, P, i);
            *out = i;
            return 0;
        }
    }
    u32 pick = 0xFFFFFFFFu;
    for (u32 i = lo; i <= hi && pick == 0xFFFFFFFFu; i++)
        if (c.area[i] == 3) pick = i;
    if (pick == 0xFFFFFFFFu) {
        u16 best = 0;
        for (u32 i = lo; i <= hi; i++) {
            // The highest rank is the page unused for longest. A changed page of the other area is
            // passed over, so one area's lookup does not force out the other's pending changes.
            if ((c.area[i] == static_cast<u16>(info->area) || c.dirty[i] == 0) && c.freq[i] > best) {
                best = c.freq[i];
                pick = i;
            }
        }
        if (pick == 0xFFFFFFFFu) return FS_ERR_INTERNAL;
        // A changed page reaches both copies before it is reused.
        if (c.dirty[pick]) {
            FS_DRV_INFO* owner = &ctl.info[c.area[pick] == 2 ? 1 : 0];
            if (u16 rc = FS_fat_sync_cache(owner, pick, 1)) return rc;
            if (u16 rc = FS_fat_sync_cache(owner, pick, 2)) return rc;
            // Cleared only after both writes worked; after a failure the page stays changed and
            // can be written again.
            c.dirty[pick] = 0;
        }
    }
    c.page[pick] = ctl.fat_memory + pick * 512;
    // Marked empty before the read overwrites it, so a failed read leaves no page that claims to
    // hold valid FAT data.
    c.area[pick] = 3;
    if (u16 rc = fs_read(info, c.page[pick], 1, info->fat1_start + fsec)) {
        c.freq[pick] = 0;
        return rc;
    }
    c.area[pick] = static_cast<u16>(info->area);
    c.first[pick] = static_cast<u16>(fsec);
    c.length[pick] = 1;
    c.dirty[pick] = 0;
    FS_set_frequency(c, P, pick);
    *out = pick;
    return 0;
}

// The byte of the FAT at `pos`, through the image or the cache.
static u16 fat_byte_ptr(FS_DRV_INFO* info, u32 pos, u8** p, bool dirty) {
    // Gives a pointer into memory that holds for the cached case only until the next lookup, which
    // may reuse the page. Callers must finish with one byte before asking for the next.
    if (info->fat_mode != FS_MODE_PAGED) {
        if (pos >= static_cast<u32>(info->sectors_per_fat) * 512) return FS_ERR_INTERNAL;
        *p = info->fat_image + pos;
        return 0;
    }
    u32 page;
    if (u16 rc = find_page(info, pos / 512, &page)) return rc;
    FS_FAT_CACHE& c = *info->cache;
    // The flag is set before the caller writes the byte, so a later reuse of the page writes the
    // change out.
    if (dirty) c.dirty[page] = 1;
    *p = c.page[page] + (pos - c.first[page] * 512u);
    return 0;
}

static u16 raw_get(FS_DRV_INFO* info, u32 cluster, u16* value) {
    const u32 pos = entry_byte(info, cluster);
    u8 *a, *b;
    if (u16 rc = fat_byte_ptr(info, pos, &a, false)) return rc;
    // The byte is copied before the second lookup, because that lookup may load another sector
    // into the same page.
    const u8 lo = *a;
    if (u16 rc = fat_byte_ptr(info, pos + 1, &b, false)) return rc;
    const u16 v = static_cast<u16>(lo | *b << 8);
    // Two neighbouring FAT12 entries share a byte: odd clusters use the upper 12 bits of the pair,
    // even ones the lower 12.
    if (info->fat_kind == FS_KIND_FAT12)
        *value = (cluster & 1) ? static_cast<u16>(v >> 4) : static_cast<u16>(v & 0xFFF);
    else
        *value = v;
    return 0;
}

static u16 raw_set(FS_DRV_INFO* info, u32 cluster, u16 value) {
    const u32 pos = entry_byte(info, cluster);
    u8 *a, *b;
    if (info->fat_kind == FS_KIND_FAT12) {
        // Cutting to 12 bits lets callers use 0xFFFF as the end mark for both kinds; here it
        // becomes 0xFFF.
        value &= 0xFFF;
        if (u16 rc = fat_byte_ptr(info, pos, &a, true)) return rc;
        // An odd entry keeps the low half of its first byte, which belongs to the cluster before.
        // Storing 0xABC puts 0xC in the upper half of that byte and 0xAB in the next.
        if (cluster & 1) {
            *a = static_cast<u8>((*a & 0x0F) | (value << 4));
            if (u16 rc = fat_byte_ptr(info, pos + 1, &b, true)) return rc;
            *b = static_cast<u8>(value >> 4);
        } else {
            *a = static_cast<u8>(value);
            if (u16 rc = fat_byte_ptr(info, pos + 1, &b, true)) return rc;
            *b = static_cast<u8>((*b & 0xF0) | (value >> 8));
        }
    } else {
        if (u16 rc = fat_byte_ptr(info, pos, &a, true)) return rc;
        *a = static_cast<u8>(value);
        if (u16 rc = fat_byte_ptr(info, pos + 1, &b, true)) return rc;
        *b = static_cast<u8>(value >> 8);
    }
    return 0;
}

// ---------------------------------------------------------------- whole-FAT runs

static bool dirty_bit(const FS_DRV_INFO* info, u32 s) { return info->dirty_map[s >> 3] & (0x80 >> (s & 7)); }

// Finds the FAT sectors sharing a cluster-sized block of the card with sector s, cut to the FAT
// itself. With base 6 and 4 sectors per block, s = 3 is card sector 9 in block 8 to 11, giving 2
// to 5; s = 0 gives 0 to 1, since the block starts before the FAT.
static void group_range(const FS_DRV_INFO* info, u32 base, u32 s, u32* first, u32* last) {
    const u32 spc = info->sectors_per_cluster ? info->sectors_per_cluster : 1;
    const u64 abs = static_cast<u64>(base) + s;
    const u64 gs = abs - abs % spc;
    *first = gs < base ? 0 : static_cast<u32>(gs - base);
    const u64 ge = gs + spc - 1 - base;
    const u32 spf = info->sectors_per_fat;
    *last = ge >= spf ? spf - 1 : static_cast<u32>(ge);
}

// Called before and after a change. The first call estimates how many more writes the next flush
// would need and flushes first if that passes pending_limit; the second marks the sectors changed
// and adds to the running count.
static u16 FS_fat_modify_sector_check(FS_DRV_INFO* info, u32 cluster, bool after) {
    u32 s;
    bool two = false;
    if (info->fat_kind == FS_KIND_FAT12) {
        s = cluster * 3 / 1024;
        // A FAT12 entry can straddle two sectors: cluster 341 starts at byte 511, so sectors 0 and
        // 1 both change.
        two = (cluster * 3) % 1024 >= 1022;
    } else {
        s = cluster / 256;
    }
    // The map is used for 256 sectors, numbered 0 to 255; a change beyond it could not be tracked
    // and is refused.
    if (s > 255 || (two && s + 1 > 255)) return FS_ERR_INTERNAL;
    u32 runs = 0;
    for (u32 t = s; t <= s + (two ? 1 : 0); t++) {
        for (int copy = 1; copy <= 2; copy++) {
            const u32 base = copy == 1 ? info->fat1_start : info->fat2_start;
            // A sector adds a write only when nothing in its block is marked yet. The copies are
            // counted apart, because their start sectors may divide the blocks differently.
            if (!dirty_bit(info, t)) {
                u32 f, l;
                group_range(info, base, t, &f, &l);
                bool any = false;
                for (u32 k = f; k <= l && !any; k++) any = dirty_bit(info, k);
                if (!any) runs++;
            }
            // Marked once the second copy is counted; marking earlier would hide the sector from
            // that copy's count.
            if (after && copy == 2) info->dirty_map[t >> 3] |= static_cast<u8>(0x80 >> (t & 7));
        }
    }
    if (!after) {
        if (static_cast<u32>(info->pending_runs) + runs > info->pending_limit) return FS_fat_sync(info);
    } else {
        info->pending_runs = static_cast<u16>(info->pending_runs + runs);
    }
    return 0;
}

static u16 FS_fat_sync_sub(FS_DRV_INFO* info, u32 base) {
    const u32 spf = info->sectors_per_fat;
    for (u32 s = 0; s < spf && s < 256; s++) {
        if (!dirty_bit(info, s)) continue;
        u32 f, l;
        group_range(info, base, s, &f, &l);
        // Writes from the first changed sector to the end of its block in one go. Unchanged
        // sectors in between go along, which does no harm as the image holds their contents too.
        if (u16 rc = fs_write(info, info->fat_image + s * 512, l - s + 1, base + s)) return rc;
        s = l;
    }
    return 0;
}

u16 FS_fat_sync(FS_DRV_INFO* info) {
    if (info->fat_mode == FS_MODE_PAGED) {
        FS_FAT_CACHE& c = *info->cache;
        const u32 P = page_count(info);
        for (u32 i = 0; i < P; i++)
            if (c.area[i] == static_cast<u16>(info->area) && c.dirty[i])
                if (u16 rc = FS_fat_sync_cache(info, i, 1)) return rc;
        // The first copy of each changed page is written before any second copy, so an
        // interruption leaves at least one copy from a single state. Pages stay flagged until
        // their second copy is written.
        for (u32 i = 0; i < P; i++)
            if (c.area[i] == static_cast<u16>(info->area) && c.dirty[i]) {
                if (u16 rc = FS_fat_sync_cache(info, i, 2)) return rc;
                c.dirty[i] = 0;
            }
        return 0;
    }
    if (!info->fat_dirty) return 0;
    if (u16 rc = FS_fat_sync_sub(info, info->fat1_start)) return rc;
    if (u16 rc = FS_fat_sync_sub(info, info->fat2_start)) return rc;
    // The map is cleared only after both copies are written, because the second pass needs it and
    // a failed flush must be repeatable.
    memset(info->dirty_map, 0, sizeof info->dirty_map);
    info->pending_runs = 0;
    info->fat_dirty = 0;
    return 0;
}

u16 FS_FatTable_PageChange(FS_DRV_INFO* info) {
    if (info->fat_mode == FS_MODE_PAGED) return 0;
    const bool first = info->loaded_copy != 2;
    const u32 other = first ? info->fat2_start : info->fat1_start;
    const u32 mine = first ? info->fat1_start : info->fat2_start;
    // Reads the other copy over the image, replacing what it holds. A failed read may have
    // overwritten part of it, so the copy in use is then loaded again and loaded_copy stays as it
    // was.
    if (fs_read(info, info->fat_image, info->sectors_per_fat, other) != 0)
        return fs_read(info, info->fat_image, info->sectors_per_fat, mine);
    info->loaded_copy = first ? 2 : 1;
    return 0;
}

// ---------------------------------------------------------------- entries

u16 FS_get_fat_entry(FS_DRV_INFO* info, u32 cluster, u16* value) {
    if (!fs_cluster_valid(info, cluster)) return FS_ERR_PARAM;
    return raw_get(info, cluster, value);
}

u16 FS_set_fat_entry(FS_DRV_INFO* info, u32 cluster, u16 value) {
    if (!fs_cluster_valid(info, cluster)) return FS_ERR_PARAM;
    if (info->fat_mode != FS_MODE_PAGED) {
        // This comes before the change, so a flush made here writes the earlier state and not a
        // half-made entry.
        if (u16 rc = FS_fat_modify_sector_check(info, cluster, false)) return rc;
        if (u16 rc = raw_set(info, cluster, value)) return rc;
        info->fat_dirty = 1;
        return FS_fat_modify_sector_check(info, cluster, true);
    }
    return raw_set(info, cluster, value);
}

u16 FS_get_next_cluster(FS_DRV_INFO* info, u32 cluster) {
    if (!fs_cluster_valid(info, cluster)) return FS_CL_INVALID;
    u16 v;
    // A failed read looks the same as a link to no valid cluster. Both stop a walk, so callers
    // cannot tell a card error from a damaged chain.
    if (FS_get_fat_entry(info, cluster, &v) != 0) return FS_CL_FREE;
    if (info->fat_kind == FS_KIND_FAT12) {
        if (v >= 0xFF8) return FS_CL_END;
        if (v == 0xFF7) return FS_CL_BAD;
    } else {
        if (v >= 0xFFF8) return FS_CL_END;
        if (v == 0xFFF7) return FS_CL_BAD;
    }
    // Covers entries of 0 and 1 as well as links beyond the last cluster; a returned cluster
    // number can be used without a further range test.
    if (!fs_cluster_valid(info, v)) return FS_CL_FREE;
    return v;
}

// Walks from start until a link leads to target. For the chain 5, 9, 12, a target of 12 gives 9.
// Start itself has no predecessor and gives FS_CL_INVALID.
u16 FS_get_previous_cluster(FS_DRV_INFO* info, u32 start, u32 target) {
    if (!fs_cluster_valid(info, start) || !fs_cluster_valid(info, target) || start == target) return FS_CL_INVALID;
    u32 cur = start;
    // A chain visits each cluster at most once; a longer walk is a loop.
    for (u32 steps = 0; steps < info->cluster_limit; steps++) {
        const u16 next = FS_get_next_cluster(info, cur);
        if (next == target) return static_cast<u16>(cur);
        if (next == FS_CL_BAD) return FS_CL_BAD;
        if (next == FS_CL_END) return FS_CL_END;
        if (next > 0xFFF6) return FS_CL_FREE;
        cur = next;
    }
    return FS_CL_FREE;
}

// ---------------------------------------------------------------- allocation

static u16 find_free(FS_DRV_INFO* info, u32 from, u32 to, u16* found) {
    for (u32 c = from; c < to; c++) {
        u16 v;
        if (u16 rc = raw_get(info, c, &v)) return rc;
        if (v == 0) {
            *found = static_cast<u16>(c);
            return 0;
        }
    }
    return FS_ERR_FULL;
}

// Takes one free cluster and makes it the end of a chain. A previous of 0 starts a new chain;
// otherwise any cluster of the chain will do, since its end is looked up.
u16 FS_get_space(FS_DRV_INFO* info, u32 previous, u16* cluster) {
    *cluster = 0xFFFF;
    if (previous == 1 || previous >= info->cluster_limit) return FS_ERR_PARAM;
    u32 start = info->search_start;
    if (start < 2 || start >= info->cluster_limit) start = 2;
    u16 found = 0;
    u16 rc = find_free(info, start, info->cluster_limit, &found);
    // The search wraps round: what lies before the start is tried only when the rest is full, so
    // each cluster is looked at no more than once.
    if (rc == FS_ERR_FULL) rc = find_free(info, 2, start, &found);
    if (rc) return rc;
    if (previous != 0) {
        // Find the chain's end before touching the FAT.
        u32 cur = previous;
        u32 steps = 0;
        for (;;) {
            const u16 next = FS_get_next_cluster(info, cur);
            if (next == FS_CL_END) break;
            if (next > 0xFFF6 || ++steps >= info->cluster_limit) return FS_ERR_CHAIN;
            cur = next;
        }
        // The new cluster gets its end mark before it is linked. If the second step fails, the old
        // chain still ends where it did rather than running into a free entry.
        if (u16 e = FS_set_fat_entry(info, found, 0xFFFF)) return e;
        if (u16 e = FS_set_fat_entry(info, cur, found)) return e;
    } else {
        if (u16 e = FS_set_fat_entry(info, found, 0xFFFF)) return e;
    }
    // The next search begins at this cluster, finds it taken and moves on, so the taken clusters
    // before it are not scanned again.
    info->search_start = found;
    *cluster = found;
    return 0;
}

// Removes the last cluster of a chain and ends the chain at the one before. Here last must be the
// true end: for the chain 5, 9, 12, passing 5 and 12 frees 12 and makes 9 the end, while passing 5
// and 9 is refused.
u16 FS_release_space(FS_DRV_INFO* info, u32 first, u32 last) {
    if (!fs_cluster_valid(info, first) || !fs_cluster_valid(info, last)) return FS_ERR_PARAM;
    if (first == last) return FS_set_fat_entry(info, first, 0);
    u32 prev = 0, cur = first;
    for (u32 steps = 0;; steps++) {
        if (steps >= info->cluster_limit) return FS_ERR_CHAIN;
        const u16 next = FS_get_next_cluster(info, cur);
        if (next == FS_CL_END) break;
        if (next > 0xFFF6) return FS_ERR_CHAIN;
        prev = cur;
        cur = next;
    }
    if (cur != last || prev == 0) return FS_ERR_PARAM;
    // The chain is shortened before the cluster is freed, so it does not point at a free cluster
    // if the second change fails.
    if (u16 rc = FS_set_fat_entry(info, prev, 0xFFFF)) return rc;
    return FS_set_fat_entry(info, last, 0);
}

// Frees a chain from the given cluster to its end and then flushes. Clusters before the given one
// are not touched, so a link to it from earlier in a chain remains for the caller to deal with.
u16 FS_fat_clear(u32 cluster, FS_DRV_INFO* info) {
    u32 cur = cluster;
    for (u32 steps = 0;; steps++) {
        if (steps >= info->cluster_limit) return FS_ERR_CHAIN;
        // The link is read before the entry is cleared, as clearing it loses the way to the rest.
        const u16 next = FS_get_next_cluster(info, cur);
        if (next == FS_CL_INVALID || next == FS_CL_BAD || next == FS_CL_FREE) {
            // The clusters freed so far are still written out; the one with the bad link keeps its
            // entry, and the chain error is returned whatever the flush gives.
            FS_fat_sync(info);
            return FS_ERR_CHAIN;
        }
        if (u16 rc = FS_set_fat_entry(info, cur, 0)) return rc;
        if (next == FS_CL_END) break;
        cur = next;
    }
    return FS_fat_sync(info);
}
