// Laying a FAT12/FAT16 file system on the card's user area by the SD card
// layout rules: cluster size and boundary unit from the card's size, a data
// area aligned to the boundary unit, a partition table, boot sector, two FATs
// and a 512-entry root directory.
#include <cstring>

#include "fs_internal.h"

// Works out the geometry of a new FAT volume and writes it to the card through the drive's sector
// buffer. FS_Format_sub checks the card and arguments, looks up cluster size, boundary unit and
// CHS geometry, and has FS_calc_parameter settle the FAT size. system_sector then builds each
// system sector from those results, 32 sectors per write. The results travel in these globals,
// which both drives share, so the lookups must come before the calculation and the calculation
// before any sector is built.
u16 FS_FAT_SC, FS_gl_bu, FS_FAT_SF, FS_FAT_SSA, FS_FAT_RSC, FS_FAT_MBR, FS_HEAD_NUM, FS_TRACK_PER_SECTOR;
u16 FS_BUF_POS_FDC, FS_BUF_POS_FAT1, FS_BUF_POS_FAT2, FS_BUF_POS_RDE;
u8 FS_FAT_MODE;
u32 FS_FAT_MAX, FS_LCS;

// One step of a size table: sizes in sectors up to and including limit take a and b, whose meaning
// depends on the table. A row with a equal to 0 ends the table.
struct Row {
    u32 limit;
    u16 a, b;
};
// Sectors per cluster and boundary unit for the user area, chosen by the size of both areas
// together. A total of 1,000,000 sectors passes the 524288 row and takes 32 and 128.
static const Row data_clu_tbl[] = {
    {16384, 16, 16}, {131072, 32, 32}, {524288, 32, 64}, {2097152, 32, 128}, {4194304, 64, 128}, {0xFFFF, 0, 0}};
// The same pair for the protected area, chosen by that area's own size.
static const Row prot_clu_tbl[] = {{512, 1, 1},         {2048, 2, 2},         {8192, 8, 8},
                                   {2097152, 32, 32}, {4194304, 64, 64}, {0xFFFF, 0, 0}};
// Heads and sectors per track by total size. No row allows more than 1024 cylinders (1032192 / (16
// * 63) = 1024), so a cylinder number fits the 10 bits that chs() has for it.
static const Row chs_tbl[] = {{4096, 2, 16},     {32768, 2, 32},    {65536, 4, 32},    {262144, 8, 32},
                              {524288, 16, 32},  {1032192, 16, 63}, {2064384, 32, 63}, {4128768, 64, 63},
                              {4194304, 128, 63}, {0xFFFF, 0, 0}};

// Rows must stay in ascending order, as the first one large enough wins. A size above the last
// real row gives null, which the caller turns into a card size error.
static const Row* lookup(const Row* t, u32 size) {
    for (; t->a != 0; t++)
        if (t->limit >= size) return t;
    return nullptr;
}

// FAT size for b bits per entry.
static u32 fat_sectors(u32 bits) { return (bits * (FS_FAT_MAX + 1) + 4095) / 4096; }

// The size that leaves room for a system area of d sectors before x data
// sectors (FS_UnknownMathInline1).
static u64 adjust(u64 x, u32 d, bool mbr) {
    // The d + 1 adds the boot sector to the two FATs and root directory counted in d. With a
    // partition table the sum is rounded up to whole boundary units and one more unit goes in
    // front: x = 65344, d = 56, bu = 16 gives 65344 + 64 + 16 = 65424.
    const u32 bu = FS_gl_bu;
    return mbr ? x + static_cast<u64>(bu) * ((d + 1 + bu - 1) / bu) + bu : x + d + 1;
}

static u16 FS_calc_parameter(u32 S, bool mbr) {
    const u32 SC = FS_FAT_SC, bu = FS_gl_bu;
    // 544 is two FATs of 256 sectors plus the 32-sector root, the largest system area FAT16 can
    // need.
    if (S >= adjust(static_cast<u64>(SC) * 65526, 544, mbr)) return FS_ERR_TOO_LARGE;
    const u64 L12 = adjust(static_cast<u64>(SC) * 4084, 56, mbr), L16 = adjust(static_cast<u64>(SC) * 4085, 64, mbr);
    u32 bits;
    // 4085 clusters is where FAT16 begins. A size between the two bounds is cut back to the
    // largest FAT12 one.
    if (S >= L16) {
        bits = 16;
        FS_FAT_MODE = 1;
    } else {
        bits = 12;
        FS_FAT_MODE = 2;
        if (S > L12) S = static_cast<u32>(L12);
    }
    // The first guess counts the whole size as data, so the FAT starts out large and the loop
    // below works it down. FS_FAT_MAX is the highest cluster number, one more than the cluster
    // count, because numbering starts at 2.
    FS_FAT_MAX = S / SC + 1;
    u32 spf = fat_sectors(bits);
    FS_FAT_RSC = 1;
    u32 ps = 0, sys = 0;
    for (;;) {
        if (spf == 0) return FS_ERR_TOO_SMALL;
        // Two FATs plus the root directory: 512 entries of 32 bytes fill 32 sectors, 16 for each
        // FAT in this sum.
        sys = 2 * (spf + 16);
        if (mbr) {
            // Picks the partition start so that the data area begins on a boundary unit. With spf
            // = 246 and bu = 128, sys is 524, v is 116 and ps is 243; data then starts at 243 + 1
            // + 524 = 768, which is 6 * 128.
            const u32 v = bu - sys % bu;
            ps = v == 1 ? bu : v - FS_FAT_RSC + bu;
        } else {
            ps = 0;
        }
        sys += FS_FAT_RSC;
        // Gives the highest cluster number for a size, or 0 when the size cannot even hold the
        // system area. The comparison comes first because the unsigned subtraction would wrap.
        auto data_clusters = [&](u32 size) -> u32 { return size < sys + ps ? 0 : (size - ps - sys) / SC + 1; };
        if (S < sys + ps) return FS_ERR_TOO_SMALL;
        FS_FAT_MAX = data_clusters(S);
        if (FS_FAT_MAX == 0) return FS_ERR_TOO_SMALL;
        const u32 need = fat_sectors(bits);
        // The layout is settled once the clusters it leaves need exactly the FAT size it was built
        // with.
        if (need == spf) break;
        if (need < spf) {
            // A smaller FAT changes the alignment as well, so the whole layout is computed again
            // for it.
            spf--;
            continue;
        }
        // The FAT would grow: give up data room for it.
        bool fits = false;
        for (int tries = 0; tries < (SC == 1 ? 2 : 1) && !fits; tries++) {
            if (mbr) {
                // Moving the start by a whole unit takes room from the data area while keeping it
                // aligned. Without a partition table the volume is shortened at its end instead.
                ps += bu;
            } else {
                if (S < bu) return FS_ERR_TOO_SMALL;
                S -= bu;
            }
            if (S < sys + ps) return FS_ERR_TOO_SMALL;
            FS_FAT_MAX = data_clusters(S);
            // A FAT larger than needed is accepted here; only one that is too small is refused.
            fits = FS_FAT_MAX != 0 && fat_sectors(bits) <= spf;
        }
        if (!fits) return FS_ERR_TOO_SMALL;
        break;
    }
    FS_FAT_SF = static_cast<u16>(spf);
    // The system area counted from the boot sector: reserved sector, both FATs and root. Data
    // starts at FS_FAT_MBR + FS_FAT_SSA.
    FS_FAT_SSA = static_cast<u16>(sys);
    FS_FAT_MBR = static_cast<u16>(ps);
    // The positions are numbers of 32-sector blocks, the unit in which the system area is written:
    // a boot sector at 243 lies in block 7.
    FS_BUF_POS_FDC = static_cast<u16>(ps / 32);
    FS_BUF_POS_FAT1 = static_cast<u16>((ps + FS_FAT_RSC) / 32);
    FS_BUF_POS_FAT2 = static_cast<u16>((ps + FS_FAT_RSC + spf) / 32);
    FS_BUF_POS_RDE = static_cast<u16>((ps + FS_FAT_RSC + 2 * spf) / 32);
    return 0;
}

// Packs a sector number as a partition entry stores it: head, then the 1-based sector with
// cylinder bits 8 and 9 on top, then the low cylinder byte. Sector 243 with 16 heads and 63
// sectors per track gives 3, 55, 0.
static void chs(u32 lba, u8* out) {
    const u32 hs = static_cast<u32>(FS_HEAD_NUM) * FS_TRACK_PER_SECTOR;
    const u32 cyl = lba / hs, rem = lba % hs;
    out[0] = static_cast<u8>(rem / FS_TRACK_PER_SECTOR);
    out[1] = static_cast<u8>((rem % FS_TRACK_PER_SECTOR + 1) | ((cyl >> 2) & 0xC0));
    out[2] = static_cast<u8>(cyl);
}

static void FS_init_mbr(u8* s, u32 S) {
    // Only the first of the four partition entries is filled; the others stay zero from the memset
    // in system_sector.
    u8* p = s + 446;
    const u32 start = FS_FAT_MBR, count = S - start;
    p[0] = 0;
    chs(start, p + 1);
    // The partition type goes by sector count: 1 is FAT12, 4 is FAT16 below 65536 sectors, 6 is
    // larger FAT16.
    p[4] = count <= 32679 ? 1 : count <= 0xFFFF ? 4 : 6;
    // The end address is that of the last sector itself, hence S - 1.
    chs(S - 1, p + 5);
    wr32(p + 8, start);
    wr32(p + 12, count);
    s[510] = 0x55;
    s[511] = 0xAA;
}

static void FS_init_pbs(u8* s, u32 S, const char* label, u16 drive) {
    const u32 count = S - FS_FAT_MBR;
    s[0] = 0xEB;
    s[1] = 0x00;
    s[2] = 0x90;
    memset(s + 3, ' ', 8);
    wr16(s + 11, 512);
    s[13] = static_cast<u8>(FS_FAT_SC);
    wr16(s + 14, FS_FAT_RSC);
    s[16] = 2;
    wr16(s + 17, 512);
    // Exactly one of the two total fields is filled. 65535 sectors still fit here; from 65536 on
    // this one is 0 and the 32-bit field at offset 32 holds the count, which is how FS_ReadFDC
    // picks between them.
    wr16(s + 19, count <= 0xFFFF ? static_cast<u16>(count) : 0);
    s[21] = 0xF8;
    wr16(s + 22, FS_FAT_SF);
    wr16(s + 24, FS_TRACK_PER_SECTOR);
    wr16(s + 26, FS_HEAD_NUM);
    wr32(s + 28, FS_FAT_MBR);
    wr32(s + 32, count >= 0x10000 ? count : 0);
    s[36] = 0x80;
    s[37] = 0;
    s[38] = 0x29;
    FS_DRV_CTL& ctl = FS_drv_ctl[drive & 1];
    // The volume serial number comes from the drive's random generator, which is seeded only if
    // that has not happened yet. The order of the four draws decides which byte gets which value.
    if (!ctl.seeded) FS_srand(GetRandomSeed(), drive);
    s[40] = static_cast<u8>(FS_rand(255, drive));
    s[39] = static_cast<u8>(FS_rand(255, drive));
    s[42] = static_cast<u8>(FS_rand(255, drive));
    s[41] = static_cast<u8>(FS_rand(255, drive));
    if (label[0]) {
        // The field has no terminator, so short labels are padded with spaces. FS_Format_sub has
        // already limited the label to 11 characters.
        memset(s + 43, ' ', 11);
        memcpy(s + 43, label, strlen(label));
    } else {
        memcpy(s + 43, "NO NAME    ", 11);
    }
    memcpy(s + 54, FS_FAT_MODE == 1 ? "FAT16   " : "FAT12   ", 8);
    s[510] = 0x55;
    s[511] = 0xAA;
}

// Content of system-area sector k.
static void system_sector(u32 k, u8* s, u32 S, const char* label, bool mbr, u16 drive) {
    // Whatever is not set below must read as zero: a zero FAT entry is a free cluster and a zero
    // directory entry is unused.
    memset(s, 0, 512);
    const u32 pbs = FS_FAT_MBR, fat1 = pbs + FS_FAT_RSC, fat2 = fat1 + FS_FAT_SF, root = fat2 + FS_FAT_SF;
    // Without a partition table the boot sector is sector 0, so the mbr flag has to be part of
    // this test.
    if (mbr && k == 0) {
        FS_init_mbr(s, S);
    } else if (k == pbs) {
        FS_init_pbs(s, S, label, drive);
    } else if (k == fat1 || k == fat2) {
        // Entries 0 and 1 of each FAT are reserved and start with the media byte. They take 3
        // bytes in FAT12 and 4 in FAT16.
        s[0] = 0xF8;
        s[1] = s[2] = 0xFF;
        if (FS_FAT_MODE == 1) s[3] = 0xFF;
    } else if (k == root && label[0]) {
        // The label is stored again as the first root entry, with the volume label and archive
        // attributes.
        memset(s, ' ', 11);
        memcpy(s, label, strlen(label));
        s[11] = 0x28;
        FS_set_now_date(s, nullptr);
    }
}

static u16 FS_format_write_sub(u16 area, u32 position, u32 count, u16 drive) {
    if (area != 1) return FS_ERR_PROTECTED;
    FS_DRV_CTL& ctl = FS_drv_ctl[drive & 1];
    FS_IO_RESULT r;
    return FS_DrvSel_Write(ctl.secbuf, count, position, 0, &r, kindDrv[drive & 1]);
}

// Kind 1 also overwrites the data area, kind 2 writes only the system area. A cluster_size of 0
// takes the size from the table.
u16 FS_Format_sub(const char* label_in, u16 kind, u16 cluster_size, u16 area, bool mbr, u16 drive) {
    if (drive > 1) return FS_ERR_PARAM;
    FS_DRV_CTL& ctl = FS_drv_ctl[drive];
    const u16 dkind = kindDrv[drive];
    u16 word = 0;
    if (u16 rc = FS_DrvSel_Getstatus(&word, dkind)) return rc;
    if (word & 0x400) return FS_ERR_NO_CARD;
    if (!(word & 0x4000) && !(word & 0x8000) && !(word & 0x2000)) return FS_ERR_NO_CARD;
    memset(ctl.secbuf, 0, sizeof ctl.secbuf);
    char label[12] = {0};
    if (label_in) {
        const char* l = label_in;
        // The length is checked before leading spaces are dropped, so they count towards the 11
        // characters.
        if (strnlen(l, 12) > 11) return FS_ERR_PARAM;
        while (*l == ' ') l++;
        strcpy(label, l);
        FS_toupper(label);
    }
    if ((kind != 1 && kind != 2) || (area != 1 && area != 2)) return FS_ERR_PARAM;
    // A mounted area has its FAT and layout held in memory, which would no longer match the card
    // after a format.
    if (ctl.info[area - 1].state == 2) return FS_ERR_MOUNTED;
    if (cluster_size != 0 && cluster_size != 1 && cluster_size != 2 && cluster_size != 4 && cluster_size != 8 &&
        cluster_size != 16 && cluster_size != 32 && cluster_size != 64)
        return FS_ERR_PARAM;
    // Sizes of the card's two areas.
    u32 user, prot, mult;
    if (FS_csd_to_size(&user, &mult, 1, dkind, drive) || FS_csd_to_size(&prot, &mult, 2, dkind, drive))
        return FS_ERR_CARD_SIZE;
    const u64 total64 = static_cast<u64>(user) + prot;
    const u32 total = total64 > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<u32>(total64);
    u32 S = area == 1 ? user : prot;
    const Row* g = lookup(chs_tbl, total);
    const Row* c = area == 1 ? lookup(data_clu_tbl, total) : lookup(prot_clu_tbl, S);
    if (!g || !c || S == 0) return FS_ERR_CARD_SIZE;
    FS_HEAD_NUM = g->a;
    FS_TRACK_PER_SECTOR = g->b;
    // A cluster size given by the caller replaces the table's, but the boundary unit still comes
    // from the table.
    FS_FAT_SC = cluster_size ? cluster_size : c->a;
    FS_gl_bu = c->b;
    FS_LCS = FS_FAT_SC * 512u;
    if (area == 1) {
        // Keeps the cluster count clear of the border between FAT12 and FAT16. With 32-sector
        // clusters and a unit of 32, lo is 130624 and hi is 130912, so 130700 sectors become
        // 130592.
        const u64 lo = adjust(static_cast<u64>(FS_FAT_SC) * 4079, 56, mbr);
        const u64 hi = adjust(static_cast<u64>(FS_FAT_SC) * 4087, 64, mbr);
        if (S >= lo && S < hi) S = static_cast<u32>(lo - FS_FAT_SC);
    }
    if (u16 rc = FS_calc_parameter(S, mbr)) return rc;
    // The system area, front to back in 32-sector blocks.
    const u32 sys_end = FS_FAT_MBR + FS_FAT_SSA;
    for (u32 block = 0; block * 32 < sys_end; block++) {
        const u32 first = block * 32;
        u32 n = 32;
        // The last block may run past the system area into the data area, where system_sector
        // yields zeros, but it must not run past the end of the volume.
        if (first + n > S) n = S - first;
        for (u32 k = 0; k < n; k++) system_sector(first + k, ctl.secbuf + k * 512, S, label, mbr, drive);
        if (u16 rc = FS_format_write_sub(area, first, n, drive)) return rc;
    }
    if (kind == 1) {
        memset(ctl.secbuf, 0xFF, sizeof ctl.secbuf);
        // FS_FAT_MAX - 1 is the number of clusters. The fill starts right at sys_end and so covers
        // the zeros that the last system block left in the data area.
        u64 left = static_cast<u64>(FS_FAT_MAX - 1) * FS_FAT_SC;
        u32 pos = sys_end;
        while (left > 0) {
            const u32 n = left > 32 ? 32 : static_cast<u32>(left);
            if (u16 rc = FS_format_write_sub(area, pos, n, drive)) return rc;
            pos += n;
            left -= n;
        }
    }
    return 0;
}

u16 FS_Format(const char* label, u16 kind, u16 drive) {
    if (drive > 1) return FS_ERR_PARAM;
    // Formats the user area with a partition table and the automatic cluster size.
    return FS_Format_sub(label, kind, 0, 1, true, drive);
}
