// Paths, 8.3 names and directory entries: normalising and splitting paths,
// looking up entries (with a shortcut through the current directory), finding
// room for new entries, removing long-name entries, stamping dates and
// guarding open paths. Long names are never created or matched.
#include <cstring>

#include "fs_internal.h"

// A directory holds at most 65,535 entries: searches look no further and a
// new entry past them finds the directory full (the visits count them).
constexpr u32 kMaxDirEntries = 65535u;

// ---------------------------------------------------------------- names

void FS_toupper(char* s) {
    // Bytes outside a to z stay as they are, so later name checks can be plain byte compares of
    // upper-case text.
    for (; *s; s++)
        if (*s >= 'a' && *s <= 'z') *s = static_cast<char>(*s - 'a' + 'A');
}

u16 FS_uchar_to_dchar(char* path) {
    if (strnlen(path, 64) >= 64) return FS_ERR_LONG_PATH;
    FS_toupper(path);
    char* w = path;
    for (const char* r = path; *r; r++) {
        // Drops repeated separators and the spaces right after a separator; spaces inside a
        // component stay. Testing w against path first keeps w[-1] inside the buffer.
        if ((*r == ' ' || *r == '\\') && w > path && w[-1] == '\\') continue;
        *w++ = *r;
    }
    *w = 0;
    // A closing separator goes, but a lone "\" is the root and must stay.
    if (w - path > 1 && w[-1] == '\\') w[-1] = 0;
    return 0;
}

// Checks lengths and dots only: up to 8 characters, then at most one dot with up to 3 more.
// "A.TXT" passes; ".TXT" and a ninth base character fail. A name ending in a dot passes here and
// is refused later by FS_entry_name_set.
static u16 check_component(const char* c) {
    int name = 0, ext = 0;
    bool dot = false;
    for (; *c; c++) {
        if (*c == '.') {
            if (dot || name == 0) return FS_ERR_PATH;
            dot = true;
        } else if (dot) {
            if (++ext > 3) return FS_ERR_PATH;
        } else if (++name > 8) {
            return FS_ERR_PATH;
        }
    }
    if (name == 0) return FS_ERR_PATH;
    return 0;
}

// Writes a zero over each separator and stores pointers into the path itself, so the caller must
// pass a copy it can lose and keep it alive while comps is used. "\A\B.TXT" gives "A" and "B.TXT";
// "\" gives a count of 0 and no error.
u16 FS_divide_fpathname(char* path, char** comps, u16* count, u16) {
    *count = 0;
    if (path[0] != '\\') return FS_ERR_PATH;
    for (char* p = path; *p; p++) {
        if (*p != '\\') continue;
        *p = 0;
        if (p[1] != 0 && p[1] != '\\') {
            // The depth test comes before the store, as comps has room for FS_MAX_DEPTH pointers.
            if (*count >= FS_MAX_DEPTH) return FS_ERR_DEPTH;
            comps[(*count)++] = p + 1;
        }
    }
    // Checking waits for the whole split, because a component is terminated only when the
    // separator after it has been overwritten.
    for (u16 i = 0; i < *count; i++)
        if (u16 rc = check_component(comps[i])) return rc;
    return 0;
}

// Builds the on-disk form: 11 bytes padded with spaces, without dot or terminator. "A.TXT" becomes
// "A", seven spaces and "TXT". On an error the entry may already be partly filled.
u16 FS_entry_name_set(char* entry, const char* comp) {
    memset(entry, ' ', 11);
    int i = 0;
    for (; comp[i] && comp[i] != '.'; i++) {
        if (i >= 8) return FS_ERR_PATH;
        entry[i] = comp[i];
    }
    if (i == 0) return FS_ERR_PATH;
    if (comp[i] == '.') {
        const char* e = comp + i + 1;
        int k = 0;
        for (; e[k]; k++) {
            if (k >= 3 || e[k] == '.') return FS_ERR_PATH;
            entry[8 + k] = e[k];
        }
        if (k == 0) return FS_ERR_PATH;
    }
    return 0;
}

// Turns the 11-byte form back into text in the same buffer, which must hold 13 bytes: 8 for the
// name, the dot, 3 for the extension and the terminator.
void FS_entname_to_stdname(char* name) {
    char out[13];
    int n = 8;
    while (n > 0 && name[n - 1] == ' ') n--;
    // A blank base name is kept as eight spaces rather than an empty string.
    if (n == 0) {
        memcpy(out, "        ", 8);
        n = 8;
    } else {
        memcpy(out, name, n);
    }
    int e = 3;
    while (e > 0 && name[8 + e - 1] == ' ') e--;
    if (e > 0) {
        out[n++] = '.';
        memcpy(out + n, name + 8, e);
        n += e;
    }
    out[n] = 0;
    memcpy(name, out, n + 1);
}

// Compares the full padded 11 bytes, so neither side needs a terminator. Zero means equal, as with
// the other status codes.
u16 FS_fat_strcmp(const char* a, const char* b) { return memcmp(a, b, 11) == 0 ? 0 : FS_ERR_NAME_DIFF; }

// Offsets follow the 32-byte FAT directory entry: name at 0, attributes at 11, time at 22, date at
// 24, first cluster at 26 and size at 28.
void fs_entry_to_info(const u8* e, FS_ENTRY_INFO* out) {
    memcpy(out->name, e, 11);
    out->attr = e[11];
    memcpy(out->reserved, e + 12, 10);
    out->time = rd16(e + 22);
    out->date = rd16(e + 24);
    out->cluster = rd16(e + 26);
    out->size = rd32(e + 28);
}

// Parent 0 stands for the root, which has its own sectors and no cluster number. A bad cluster
// gives 0xFFFFFFFF, which FS_allocate_entry turns down by its range check.
u32 fs_dir_first_sector(const FS_DRV_INFO* info, u16 parent) {
    if (parent == 0) return info->root_start;
    if (!fs_cluster_valid(info, parent)) return 0xFFFFFFFFu;
    return FS_cluster_to_sector(info, parent);
}

// ---------------------------------------------------------------- walking

namespace {
// Reads a directory's sectors a transfer unit at a time into the sector
// buffer; `visit(sector, data)` returns true to stop. Ends at the root's end
// or the chain's end; a broken chain gives 0xA029.
template <typename Visit>
u16 dir_walk(FS_DRV_INFO* info, u16 cluster, u16* last_cluster, bool* stopped, Visit visit) {
    FS_DRV_CTL& ctl = fs_ctl(info);
    // A unit of 0 would make every step empty and the loops below endless, so it counts as 1.
    const u32 unit = info->unit ? info->unit : 1;
    *stopped = false;
    if (cluster == 0) {
        // The root is one unbroken run of sectors from root_start up to data_start, so no FAT
        // lookup is needed.
        for (u32 s = info->root_start; s < info->data_start;) {
            u32 n = info->data_start - s;
            if (n > unit) n = unit;
            if (u16 rc = fs_read(info, ctl.secbuf, n, s)) return rc;
            for (u32 k = 0; k < n; k++)
                if (visit(s + k, ctl.secbuf + k * 512)) {
                    *stopped = true;
                    return 0;
                }
            s += n;
        }
        return 0;
    }
    u32 cur = cluster;
    if (!fs_cluster_valid(info, cur)) return FS_ERR_CHAIN;
    // A chain cannot have more links than there are clusters; one that runs on past the limit is a
    // loop and ends as a broken chain.
    for (u32 steps = 0; steps < info->cluster_limit; steps++) {
        // Noted before the cluster is read, so after a full walk it names the chain's last
        // cluster, where FS_allocate_entry attaches a new one.
        if (last_cluster) *last_cluster = static_cast<u16>(cur);
        const u32 first = FS_cluster_to_sector(info, cur);
        if (first == 0xFFFFFFFFu) return FS_ERR_CHAIN;
        // Each cluster is read in pieces of at most unit sectors: 8 sectors with a unit of 3 are
        // read as 3, 3 and 2.
        for (u32 off = 0; off < info->sectors_per_cluster; off += unit) {
            u32 n = info->sectors_per_cluster - off;
            if (n > unit) n = unit;
            if (u16 rc = fs_read(info, ctl.secbuf, n, first + off)) return rc;
            for (u32 k = 0; k < n; k++)
                if (visit(first + off + k, ctl.secbuf + k * 512)) {
                    *stopped = true;
                    return 0;
                }
        }
        const u16 next = FS_get_next_cluster(info, cur);
        if (next == FS_CL_END) return 0;
        if (next > 0xFFF6) return FS_ERR_CHAIN;
        cur = next;
    }
    return FS_ERR_CHAIN;
}

// Moves the sector at `data` to the buffer's start.
void to_front(FS_DRV_CTL& ctl, const u8* data) {
    if (data != ctl.secbuf) memmove(ctl.secbuf, data, 512);
}
}  // namespace

// Looks for an 11-byte name in a directory. On success the entry's sector is
// at the buffer's start.
static u16 FS_get_entry_sub(FS_DRV_INFO* info, u16 cluster, const char* name, bool record_hint, u32* sector,
                            u16* offset, u8** entry) {
    FS_DRV_CTL& ctl = fs_ctl(info);
    bool ended = false;
    u32 found_sector = 0;
    u16 found_off = 0;
    const u8* found_data = nullptr;
    bool stopped;
    u32 examined = 0;
    const u16 rc = dir_walk(info, cluster, nullptr, &stopped, [&](u32 s, const u8* d) {
        for (u16 o = 0; o < 512; o += 32) {
            // The count runs across sectors. Reaching the limit stops the walk with nothing found,
            // which ends as a missing name.
            if (examined++ >= kMaxDirEntries) return true;
            const u8* e = d + o;
            // A first byte of 0 marks the end of the directory: nothing after it is in use. Its
            // position is kept as a hint so that creating the missing file need not search again.
            if (e[0] == 0) {
                if (record_hint && ctl.hint_sector == 0) {
                    ctl.hint_sector = s;
                    ctl.hint_offset = o;
                }
                ended = true;
                return true;
            }
            // 0xE5 marks a deleted entry. Attribute bit 0x08 marks a volume label and is also set
            // in long-name entries (0x0F), so one test skips both.
            if (e[0] == 0xE5 || (e[11] & 0x08)) continue;
            if (memcmp(e, name, 11) == 0) {
                found_sector = s;
                found_off = o;
                found_data = d;
                return true;
            }
        }
        return false;
    });
    // A broken chain is reported as a missing name; other errors, such as a failed read, go up
    // unchanged.
    if (rc) return rc == FS_ERR_CHAIN ? FS_ERR_NO_NAME : rc;
    if (!stopped || ended || !found_data) return FS_ERR_NO_NAME;
    // The match may lie anywhere in the transfer unit. Moving its sector to the front lets callers
    // find the entry at the buffer start plus its offset; bytes of later sectors are of no use to
    // them.
    to_front(ctl, found_data);
    *sector = found_sector;
    *offset = found_off;
    *entry = ctl.secbuf + found_off;
    return 0;
}

// Splits a copy of the current directory's path and compares its components
// with the path's leading ones; the number matched, or 0.
static u16 FS_current_check(FS_DRV_INFO* info, char** comps, u16 count) {
    // In the root there is nothing to shorten, so a match of 0 sends the lookup down from the top.
    if (info->cur_path[0] != '\\' || info->cur_path[1] == 0 || info->cur_cluster == 0) return 0;
    char copy[64];
    // The split writes zeros into its input, so it works on a copy and cur_path stays whole.
    memcpy(copy, info->cur_path, 64);
    copy[63] = 0;
    char* cc[FS_MAX_DEPTH];
    u16 n = 0;
    // A current directory deeper than the path cannot be its leading part. With "\A\B" current,
    // "\A\B\C.TXT" gives 2 and "\A\X" gives 0.
    if (FS_divide_fpathname(copy, cc, &n, info->drive) != 0 || n == 0 || n > count) return 0;
    for (u16 i = 0; i < n; i++)
        if (strcmp(cc[i], comps[i]) != 0) return 0;
    return n;
}

u16 FS_get_entry(FS_DRV_INFO* info, FS_ENTRY_INFO* out, char** comps, u16 count, u32* sector, u16* offset,
                 u16* parent) {
    // Resolves the components one directory at a time, starting at the current directory when the
    // path begins with it. Besides the entry it reports the parent's cluster and, for a missing
    // last name, leaves a hint about the free slot in the drive's control block.
    FS_DRV_CTL& ctl = fs_ctl(info);
    // Old hints must go first, since the search records an end marker only while hint_sector is 0.
    ctl.hint_dir = ctl.hint_sector = 0;
    ctl.hint_offset = 0;
    *parent = 0;
    *sector = 0;
    *offset = 0;
    if (count == 0) return FS_ERR_PARAM;
    u16 i = 0;
    u16 dir = 0;
    const u16 cur = FS_current_check(info, comps, count);
    // The path names the current directory itself, whose entry position is already stored, so one
    // sector read replaces the search.
    if (cur == count) {
        if (u16 rc = fs_read(info, ctl.secbuf, 1, info->cur_sector)) return rc;
        // An entry is 32 bytes, so an offset above 480 would run past the end of the sector.
        if (info->cur_offset > 512 - 32) return FS_ERR_NO_NAME;
        fs_entry_to_info(ctl.secbuf + info->cur_offset, out);
        *sector = info->cur_sector;
        *offset = info->cur_offset;
        *parent = info->cur_parent;
        return 0;
    }
    if (cur > 0) {
        i = cur;
        // The matched components are skipped and the search goes on in the current directory's own
        // cluster.
        dir = info->cur_cluster;
        if (i == count - 1) {
            *parent = dir;
            ctl.hint_dir = fs_dir_first_sector(info, dir);
        }
    } else if (count == 1) {
        ctl.hint_dir = info->root_start;
    }
    u16 rc = 0;
    for (; i < count; i++) {
        char name[11];
        if ((rc = FS_entry_name_set(name, comps[i])) != 0) break;
        // Cluster 0 means the root to dir_walk. Without this test, a sub-directory entry holding
        // cluster 0 would send the search back to the root.
        if (i > 0 && !fs_cluster_valid(info, dir)) {
            rc = FS_ERR_NO_NAME;
            break;
        }
        u8* e;
        u32 s;
        u16 o;
        // Hints are recorded for the last component only, since a new entry would go into that
        // directory and not into one passed on the way.
        rc = FS_get_entry_sub(info, dir, name, i == count - 1, &s, &o, &e);
        if (rc) break;
        if (i == count - 1) {
            fs_entry_to_info(e, out);
            *sector = s;
            *offset = o;
            return 0;
        }
        // Only a directory can hold the next component.
        if (!(e[11] & 0x10) || (e[11] & 0x3F) == 0x0F) {
            rc = FS_ERR_NO_NAME;
            break;
        }
        dir = rd16(e + 26);
        // The directory just entered is the one that holds the last component, so it is the parent
        // to report and the place the hint belongs to.
        if (i + 1 == count - 1) {
            *parent = dir;
            ctl.hint_dir = fs_dir_first_sector(info, dir);
        }
    }
    *sector = 0;
    *offset = 0;
    // Without an end marker there is no slot to offer, so the directory half of the hint is
    // dropped as well.
    if (ctl.hint_sector == 0) ctl.hint_dir = 0;
    return rc;
}

// ---------------------------------------------------------------- allocation

u16 FS_allocate_entry(FS_DRV_INFO* info, u32 dir_sector, u32* sector, u16* offset) {
    // Finds a slot in this order: the hint left by FS_get_entry, the end marker, the first deleted
    // entry, then a new cluster. On success the slot's sector is at the start of the sector
    // buffer, ready to be changed; the slot is not marked as taken here.
    FS_DRV_CTL& ctl = fs_ctl(info);
    if (dir_sector < info->root_start || dir_sector >= info->end) return FS_ERR_PARAM;
    if (ctl.hint_dir == dir_sector && ctl.hint_sector != 0) {
        const u32 s = ctl.hint_sector;
        const u16 o = ctl.hint_offset;
        // The hint is used up before the read, so the same slot cannot be handed out from it
        // twice.
        ctl.hint_dir = ctl.hint_sector = 0;
        ctl.hint_offset = 0;
        if (u16 rc = fs_read(info, ctl.secbuf, 1, s)) return rc;
        *sector = s;
        *offset = o;
        return 0;
    }
    u16 cluster = 0;
    if (dir_sector != info->root_start) {
        u32 idx;
        const u32 c = FS_sector_to_cluster(info, dir_sector, &idx);
        // A sub-directory must be named by the first sector of a cluster; a sector in the middle
        // of one, or inside the root area, is refused.
        if (c == 0xFFFFFFFFu || idx != 0) return FS_ERR_PARAM;
        cluster = static_cast<u16>(c);
    }
    u32 free_s = 0, del_s = 0;
    u16 free_o = 0, del_o = 0;
    bool have_del = false, stopped = false, full = false;
    u32 examined = 0;
    u16 last = cluster;
    const u16 rc = dir_walk(info, cluster, &last, &stopped, [&](u32 s, const u8* d) {
        for (u16 o = 0; o < 512; o += 32) {
            if (examined++ >= kMaxDirEntries) {
                full = true;
                return true;
            }
            if (d[o] == 0) {
                free_s = s;
                free_o = o;
                return true;
            }
            // Only the first deleted entry is remembered. The walk goes on, because an end marker
            // further along is preferred.
            if (d[o] == 0xE5 && !have_del) {
                have_del = true;
                del_s = s;
                del_o = o;
            }
        }
        return false;
    });
    if (rc) return rc;
    if (stopped && !full) {
        // The walk read a whole unit into the buffer, so the slot's sector is read again to bring
        // it to the front.
        if (u16 e = fs_read(info, ctl.secbuf, 1, free_s)) return e;
        *sector = free_s;
        *offset = free_o;
        return 0;
    }
    // No end marker: take a deleted slot before growing the directory.
    if (have_del) {
        if (u16 e = fs_read(info, ctl.secbuf, 1, del_s)) return e;
        *sector = del_s;
        *offset = del_o;
        return 0;
    }
    // The root ends where it ends; a sub-directory grows only below the limit
    // (a walk that ends short of it has looked at whole sectors only).
    if (cluster == 0 || full) return FS_ERR_FULL;
    u16 added;
    if (FS_get_space(info, last, &added) != 0) return FS_ERR_FULL;
    const u32 first = FS_cluster_to_sector(info, added);
    if (first == 0xFFFFFFFFu) return FS_ERR_CHAIN;
    // A new directory cluster must be all zeros: each zero first byte reads as an end marker,
    // where old data would show up as entries. The cleared buffer also matches the new first
    // sector, so no read is needed for the caller.
    memset(ctl.secbuf, 0, sizeof ctl.secbuf);
    const u32 unit = info->unit ? info->unit : 1;
    for (u32 off = 0; off < info->sectors_per_cluster; off += unit) {
        u32 n = info->sectors_per_cluster - off;
        if (n > unit) n = unit;
        if (u16 e = fs_write(info, ctl.secbuf, n, first + off)) {
            // The new cluster was already linked to the directory; it is cut off again so that the
            // chain does not end in sectors that were not cleared.
            FS_release_space(info, cluster, added);
            return e;
        }
    }
    *sector = first;
    *offset = 0;
    return 0;
}

// ---------------------------------------------------------------- long names

u16 FS_delete_lfn_entry(FS_DRV_INFO* info, u16 dir_cluster, u32 sector, u16 offset) {
    // Long-name entries stand directly before their short entry, so this walks backwards from it
    // and marks them deleted. The caller must have the short entry's sector at the start of the
    // buffer, and its own changes there are written out along with the rest.
    FS_DRV_CTL& ctl = fs_ctl(info);
    u8* buf = ctl.secbuf;
    // Gathered sectors sit at the buffer's end, in ascending order.
    memmove(buf + 31 * 512, buf, 512);
    u32 n = 1, first = sector;
    // Writes the n gathered sectors, which begin at slot 32 - n and belong to consecutive sectors
    // from first.
    auto flush = [&]() -> u16 { return fs_write(info, buf + (32 - n) * 512, n, first); };
    s32 off = offset;
    u32 cur = sector;
    // A long name takes at most 20 entries, which bounds the walk on a damaged directory.
    for (int removed = 0; removed < 20;) {
        off -= 32;
        if (off < 0) {
            u32 prev;
            if (dir_cluster == 0) {
                if (cur <= info->root_start) break;
                prev = cur - 1;
            } else {
                u32 idx;
                const u32 c = FS_sector_to_cluster(info, cur, &idx);
                if (c == 0xFFFFFFFFu) break;
                if (idx > 0) {
                    prev = cur - 1;
                } else {
                    // FAT links run forwards only, so the cluster before is found by walking from
                    // the directory's first one. If the sector is already in that first cluster,
                    // the result is not a valid cluster and the walk ends.
                    const u16 pc = FS_get_previous_cluster(info, dir_cluster, c);
                    if (!fs_cluster_valid(info, pc)) break;
                    prev = FS_cluster_to_sector(info, pc) + info->sectors_per_cluster - 1;
                }
            }
            // One write covers neighbouring sectors only. When the previous sector is not
            // adjacent, as after a jump between clusters, or all 32 slots are full, what is
            // gathered goes out first and gathering starts anew at slot 31.
            if (prev + 1 != first || n >= 32) {
                if (u16 rc = flush()) return rc;
                n = 0;
            }
            if (n == 0) {
                if (u16 rc = fs_read(info, buf + 31 * 512, 1, prev)) return rc;
            } else {
                if (u16 rc = fs_read(info, buf + (31 - n) * 512, 1, prev)) return rc;
            }
            n++;
            first = prev;
            cur = prev;
            off = 512 - 32;
        }
        u8* e = buf + (32 - n) * 512 + off;
        // The first entry that is not a live long-name entry belongs to another file and ends the
        // walk.
        if ((e[11] & 0x3F) != 0x0F || e[0] == 0xE5 || e[0] == 0) break;
        e[0] = 0xE5;
        removed++;
    }
    // This runs even when nothing was removed, since the caller's change to the first sector still
    // has to reach the card.
    return flush();
}

// ---------------------------------------------------------------- dates

u16 FS_set_now_date(u8* entry, const FS_DATE* date) {
    // A null date means the current time. The entry is left untouched when a field is out of
    // range; the day is checked against 31 whatever the month.
    FS_DATE now;
    if (!date) {
        GetNowData(&now);
        date = &now;
    }
    if (date->year < 1980 || date->year > 2107 || date->month < 1 || date->month > 12 || date->day < 1 ||
        date->day > 31 || date->hour > 23 || date->minute > 59 || date->second > 59)
        return FS_ERR_DATE;
    // Seconds are stored in steps of two: 13:45:31 gives 26624 + 1440 + 15 = 28079.
    wr16(entry + 22, static_cast<u16>(date->hour * 2048 + date->minute * 32 + date->second / 2));
    // The year takes 7 bits counted from 1980, hence the limit of 2107. 5 March 2008 gives 14336 +
    // 96 + 5 = 14437.
    wr16(entry + 24, static_cast<u16>((date->year - 1980) * 512 + date->month * 32 + date->day));
    return 0;
}

// ---------------------------------------------------------------- open guards

static bool is_below(const char* path, const char* dir) {
    // The character after the prefix must be a separator, so "\A\B" is below "\A" but "\AB" is
    // not. The root ends in its own separator and needs its own case; a path is not below itself.
    const size_t n = strlen(dir);
    if (n == 1 && dir[0] == '\\') return path[0] == '\\' && path[1] != 0;
    return strncmp(path, dir, n) == 0 && path[n] == '\\';
}

// True for the directory directly above only: "\A" is the parent of "\A\B" but not of "\A\B\C".
// For "\A" the last separator is also the first, and the length of 1 keeps it as the root.
static bool parent_is(const char* path, const char* dir) {
    const char* last = strrchr(path, '\\');
    if (!last) return false;
    const size_t plen = last == path ? 1 : static_cast<size_t>(last - path);
    return strlen(dir) == plen && strncmp(path, dir, plen) == 0;
}

u16 FS_check_same_FILE(FS_DRV_INFO* info, const char* path, u16 flags) {
    // Opening for reading alone does not conflict with other open files, so no search is made.
    if (flags == FS_O_RDONLY) return 0;
    FS_DRV_CTL& ctl = fs_ctl(info);
    for (u16 i = 0; i < FS_USER_FILES; i++) {
        const FS_FILE& f = ctl.files[i];
        // A slot counts as open when its id equals its own index; the owner test leaves out files
        // of another area.
        if (f.id == i && f.owner == info && strcmp(f.path, path) == 0) return FS_ERR_OPEN;
    }
    return 0;
}

// Refuses a path that is open as a file or directory, and one whose immediate parent directory is
// open. The two cases give different codes, which FS_Search_Entry tells apart.
u16 FS_open_check_parent(FS_DRV_INFO* info, const char* path) {
    FS_DRV_CTL& ctl = fs_ctl(info);
    for (u16 i = 0; i < FS_USER_FILES; i++) {
        const FS_FILE& f = ctl.files[i];
        if (f.id == i && f.owner == info && strcmp(f.path, path) == 0) return FS_ERR_OPEN;
    }
    for (u16 i = 0; i < FS_USER_DIRS; i++) {
        const FS_DIR& d = ctl.dirs[i];
        if (d.owner != info) continue;
        if (strcmp(d.path, path) == 0) return FS_ERR_OPEN;
        if (parent_is(path, d.path)) return FS_ERR_DIR_OPEN;
    }
    return 0;
}

// The wider guard: it also refuses when something open lies below the path, or when a directory at
// any level above it is open.
u16 FS_open_check_all(FS_DRV_INFO* info, const char* path) {
    FS_DRV_CTL& ctl = fs_ctl(info);
    for (u16 i = 0; i < FS_USER_FILES; i++) {
        const FS_FILE& f = ctl.files[i];
        if (f.id == i && f.owner == info && (strcmp(f.path, path) == 0 || is_below(f.path, path)))
            return FS_ERR_BUSY;
    }
    for (u16 i = 0; i < FS_USER_DIRS; i++) {
        const FS_DIR& d = ctl.dirs[i];
        if (d.owner != info) continue;
        if (strcmp(d.path, path) == 0 || is_below(d.path, path) || is_below(path, d.path)) return FS_ERR_DIR_OPEN;
    }
    return 0;
}

u16 FS_Search_Entry(FS_DRV_INFO* info, const char* path, char* work, char** comps, u16* count, FS_ENTRY_INFO* out,
                    u32* sector, u16* offset, u16* parent, u16 kind) {
    // The work buffer must hold 128 bytes, two halves of 64. The length check comes before the
    // first copy, and normalising cannot lengthen the path, so each half fits.
    if (info->state != 2) return FS_ERR_NOT_MOUNTED;
    if (strnlen(path, 64) >= 64) return FS_ERR_LONG_PATH;
    strcpy(work, path);
    if (strcmp(work, "\\") == 0) return FS_ERR_PATH;
    if (u16 rc = FS_uchar_to_dchar(work)) return rc;
    // Tested again because a path such as "\\" becomes the root only once normalised.
    if (strcmp(work, "\\") == 0) return FS_ERR_PATH;
    if (kind == 1) {
        // The guards compare text, so they need the normalised path and run before the split puts
        // zeros into it.
        const u16 rc = FS_open_check_parent(info, work);
        if (rc == FS_ERR_DIR_OPEN) return rc;
        if (rc) return FS_ERR_BUSY;
    } else if (kind == 2) {
        if (u16 rc = FS_open_check_all(info, work)) return rc;
    }
    // The normalised path stays in the first half of the work buffer; the
    // components point into a split copy in the second half.
    char* split = work + 64;
    strcpy(split, work);
    if (u16 rc = FS_divide_fpathname(split, comps, count, info->drive)) return rc;
    const u16 rc = FS_get_entry(info, out, comps, *count, sector, offset, parent);
    // Codes for a bad or missing name are merged into one not-found result, as are library codes;
    // the rest pass through.
    if (rc == FS_ERR_NO_NAME || rc == FS_ERR_PARAM || rc == FS_ERR_PATH) return FS_ERR_NOT_FOUND;
    if (rc && fs_is_lib_code(rc)) return FS_ERR_NOT_FOUND;
    return rc;
}
