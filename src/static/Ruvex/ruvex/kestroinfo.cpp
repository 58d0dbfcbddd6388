/*
 * Walks a list of tags, each made of three letters, a length byte and that many data bytes, and
 * keeps a running offset b into the record's data area that block tags advance. A list comes from
 * build_list or straight from a caller, and either way kestroinfo_tags_use stores the pointers the
 * walks read. Pass 1 in mode 1 carries blocks from the record to the targets, pass 3 carries them
 * back, and kestroinfo_update_highscore follows the scores in between. These three must advance b
 * alike for the same tag, or a block is saved in one place and loaded from another.
 */
#include "kestroinfo.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "pc_data_objects.h"
#include "pc_tarvik.h"
#include "sdk/os.h"

KestroTagsEntry tags_table_table[KESTRO_BUILTIN_GAMES];
PC_DATA_OBJECT(tags_table_table);
u8 vineNameTable[KESTRO_BUILTIN_GAMES][10];
PC_DATA_OBJECT(vineNameTable);

// The list is borrowed, not copied, so its owner must keep it alive while it is in use. The end
// pointer is one past the last byte.
const u8* kestroinfo_tags_start = nullptr;
const u8* kestroinfo_tags_end = nullptr;
u32 kestroinfo_tags_size = 0;
u8* kestroinfo_data_start = nullptr;
u32 kestroinfo_data_size = 0;
// The number of HSC tags counted by pass 1 in mode 0 without a record. It is also the number of
// state bytes expected behind highscore_flags.
u32 highscore_num = 0;
u8* highscore_flags = nullptr;
u8 highscore_updated = 0;
// Pass 1 sets these to 1 in mode 0 when a checksum fails. kestroinfo_init does not clear them.
u8 tcs_bad = 0, ics_bad = 0;
KestroTagTargets kestroinfo_targets = {nullptr, nullptr, KESTRO_RECORD_DATA, nullptr};
// The built-in game whose list was set last, or -1. kestroinfo_tags_use alone does not change it.
static s32 current_index = -1;
// Holds the bytes of the built-in list. kestroinfo_tags_start points into it, so tag pointers
// taken before another kestroinfo_tags_set must not be used after it.
static std::vector<u8> built_list;
static u8 game_name_buffer[16];
static u32 expanded_rom_size = 0;

// ---------------------------------------------------------------- built-in lists

namespace {

// Appends tags to a byte list. The length is a single byte, so a payload must not exceed 255
// bytes.
struct ListWriter {
    std::vector<u8>& out;
    void tag(const char* t, std::initializer_list<u8> data) {
        out.insert(out.end(), t, t + 3);
        out.push_back((u8)data.size());
        out.insert(out.end(), data.begin(), data.end());
    }
    // The text is stored without a terminator, and a field that fills its whole array is read no
    // further than cap.
    void text(const char* t, const char* s, size_t cap) {
        const size_t n = strnlen(s, cap);
        out.insert(out.end(), t, t + 3);
        out.push_back((u8)n);
        out.insert(out.end(), s, s + n);
    }
    void ofs(u16 b) { tag("OFS", {(u8)(b >> 8), (u8)b}); }
    // The length counts the two address bytes as well, so five initial bytes give a length of 7
    // and the passes take L - 2 as the block's size. At most 253 initial bytes fit.
    void hsc(u16 w, const std::vector<u8>& init) {
        out.insert(out.end(), {'H', 'S', 'C', (u8)(init.size() + 2), (u8)(w >> 8), (u8)w});
        out.insert(out.end(), init.begin(), init.end());
    }
    void bbr(u16 off, u16 len) { tag("BBR", {(u8)(off >> 8), (u8)off, (u8)(len >> 8), (u8)len}); }
};

// Each game's bit in the record's play mask. Entries 12 and 13 are crossed: index 12 uses bit 13
// and index 13 uses bit 12. Changing an entry makes existing records answer the first-play
// question for the wrong game.
const u8 kGameBit[KESTRO_BUILTIN_GAMES] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 12, 14, 15, 16};

// The order matters. The passes start with kestroinfo_next_tag on the list's start, which steps
// over the first tag, so GID stands there and is not processed. GNO must come before the block
// tags, because pass 1 learns from it whether this is the first play.
void build_list(s32 index, std::vector<u8>& out) {
    out.clear();
    ListWriter w{out};
    w.text("GID", tags_table_table[index].id, sizeof(tags_table_table[index].id));
    w.text("GNM", tags_table_table[index].name, sizeof(tags_table_table[index].name));
    w.tag("GNO", {kGameBit[index]});
    const std::vector<u8> z2 = {0, 0}, z5 = {0, 0, 0, 0, 0};
    // The OFS values share out one data area among the games. Case 1 starts at 4 and holds three
    // scores of five bytes, so it ends at 19, which is 0x13, where case 2 starts. Making a block
    // longer would run into the next game's saved data.
    switch (index) {
    case 0: w.ofs(0); w.hsc(0x8020, {0, 0, 0, 0}); break;
    case 1:
        w.ofs(4);
        w.hsc(0x8629, {0, 0, 0, 1, 0});
        w.hsc(0x862E, {0, 0, 0, 1, 0});
        w.hsc(0x8633, {0, 0, 5, 2, 0});
        break;
    case 2: w.ofs(0x13); w.hsc(0x0507, z2); w.hsc(0x0509, z2); break;
    case 3:
        w.ofs(0x17);
        // Nine addresses of two bytes each: 0x17 + 18 = 0x29, where case 4 starts.
        for (u16 a = 0x04D7; a <= 0x04E7; a += 2) w.hsc(a, z2);
        break;
    case 4: w.ofs(0x29); w.hsc(0x010E, z5); w.hsc(0x0113, z5); break;
    case 6: w.ofs(0x33); w.hsc(0x000E, {0x64}); break;
    case 7: w.ofs(0x34); w.hsc(0x0110, std::vector<u8>(10, 0x27)); break;
    case 9: w.ofs(0x3E); w.tag("QDS", {0, 0xA1, 0x70, 0, 80}); break;
    case 10: w.ofs(0x8E); w.hsc(0x008C, z2); w.hsc(0x008E, z2); break;
    case 11: w.ofs(0x92); w.hsc(0x05D6, z2); w.hsc(0x05D8, z2); break;
    case 13: {
        w.ofs(0x96);
        static const u16 slots[22] = {0x8580, 0x8583, 0x8586, 0x8589, 0x858C, 0x8590, 0x8593, 0x8596,
                                      0x8599, 0x859C, 0x85A0, 0x85A3, 0x85A6, 0x85A9, 0x85AC, 0x85AF,
                                      0x85B3, 0x85B6, 0x85B9, 0x85BC, 0x85BF, 0x85C3};
        static const u8 init[11][3] = {{1, 0x10, 0}, {1, 0x10, 0}, {1, 0x10, 0}, {1, 0x0C, 0},
                                       {1, 0x06, 0}, {1, 0x18, 0}, {1, 0x16, 0}, {1, 0x0A, 0},
                                       {1, 0x14, 0}, {1, 0x06, 0}, {0x0A, 0, 0}};
        // The 22 slots are two runs of eleven with the same initial values. They take 66 bytes,
        // from 0x96 up to 0xD8, where case 14 starts.
        for (int i = 0; i < 22; i++) w.hsc(slots[i], {init[i % 11][0], init[i % 11][1], init[i % 11][2]});
        // Jumps over case 14's blocks, which fill 0xD8 to 0x128, so this last block does not share
        // bytes with them.
        w.ofs(0x129);
        // 0x01, 206 bytes of 0x40, 0x09, then 32 zeros.
        std::vector<u8> big(1 + 206 + 1 + 32, 0x00);
        big[0] = 0x01;
        std::fill(big.begin() + 1, big.begin() + 207, 0x40);
        big[207] = 0x09;
        // 240 initial bytes and the two address bytes make a length of 242, which still fits the
        // length byte.
        w.hsc(0x86E0, big);
        break;
    }
    case 14:
        w.ofs(0xD8);
        w.bbr(0x1B00, 4);
        w.bbr(0x1B10, 52);
        w.bbr(0x1B50, 16);
        w.bbr(0x1B67, 3);
        w.bbr(0x1B70, 2);
        w.bbr(0x1B74, 2);
        // The six blocks above add up to 79 bytes, and 0xD8 + 79 is already 0x127, so this
        // restates the running offset.
        w.ofs(0x127);
        w.bbr(0x1B6D, 2);
        break;
    // Indices 5, 8, 12, 15 and 16 have no blocks; their lists hold only GID, GNM, GNO and END.
    default: break;
    }
    w.tag("END", {});
}

// Numbers in tags are stored high byte first: the bytes 0x86 0x29 give 0x8629.
u16 get_u16(const u8* p) { return (u16)(p[0] << 8 | p[1]); }

bool is_tag(const u8* t, const char* name) { return memcmp(t, name, 3) == 0; }

void log_bytes(const u8* p, u32 n) {
    for (u32 i = 0; i < n; i++) OSReport(" %02x", p[i]);
    OSReport("\n");
}

// A tag whose header or data would reach past the list is not handed out.
bool tag_inside(const u8* t) {
    if (!t || !kestroinfo_tags_start || t < kestroinfo_tags_start || t >= kestroinfo_tags_end) return false;
    const size_t room = (size_t)(kestroinfo_tags_end - t);
    // The header needs four bytes and the data t[3] more. With 6 bytes left and a length of 3 the
    // tag needs 7 and is refused.
    return room >= 4 && room >= 4u + t[3];
}

}  // namespace

void kestroinfo_init(void) {
    kestroinfo_tags_start = kestroinfo_tags_end = nullptr;
    kestroinfo_tags_size = 0;
    kestroinfo_data_start = nullptr;
    kestroinfo_data_size = 0;
    current_index = -1;
    expanded_rom_size = 0;
}

// A null list forces the size to 0, so the walks end at once and the checksum reads nothing.
void kestroinfo_tags_use(const u8* list, u32 size) {
    kestroinfo_tags_start = list;
    kestroinfo_tags_end = list ? list + size : nullptr;
    kestroinfo_tags_size = list ? size : 0;
}

// An index out of range drops the current list instead of keeping the previous one.
void kestroinfo_tags_set(s32 index) {
    if (index < 0 || index >= (s32)KESTRO_BUILTIN_GAMES) {
        current_index = -1;
        kestroinfo_tags_use(nullptr, 0);
        return;
    }
    current_index = index;
    build_list(index, built_list);
    kestroinfo_tags_use(built_list.data(), (u32)built_list.size());
}

void kestroinfo_data_set(u8* image, u32 size) {
    kestroinfo_data_start = image;
    kestroinfo_data_size = size;
}

const u8* kestroinfo_get_vineName(void) { return current_index >= 0 ? vineNameTable[current_index] : nullptr; }

// Steps over one tag. END itself is still returned when it is the next tag; only a step from END,
// or to a tag that does not fit, gives null.
const u8* kestroinfo_next_tag_raw(const u8* t) {
    if (!t || !kestroinfo_tags_start || t < kestroinfo_tags_start || t >= kestroinfo_tags_end) return nullptr;
    // The header must be inside the list before its name or length is read.
    if (kestroinfo_tags_end - t < 4 || is_tag(t, "END")) return nullptr;
    if ((size_t)(kestroinfo_tags_end - t) < 4u + t[3]) return nullptr;
    const u8* next = t + 4 + t[3];
    return tag_inside(next) ? next : nullptr;
}

// Applies the conditional tags, so callers do not see VEQ or VNE. The condition holds when the
// first data byte is 1. VEQ drops the tag after it when the condition fails, VNE when it holds.
// The loop repeats because the tag reached may be conditional too.
const u8* kestroinfo_next_tag(const u8* t) {
    const u8* n = kestroinfo_next_tag_raw(t);
    while (n && (is_tag(n, "VEQ") || is_tag(n, "VNE"))) {
        const bool cond = n[3] >= 1 && n[4] == 1;
        const bool skip = is_tag(n, "VEQ") ? !cond : cond;
        n = kestroinfo_next_tag_raw(n);
        if (skip && n) n = kestroinfo_next_tag_raw(n);
    }
    return n;
}

// Adds big-endian 16-bit words and keeps the low 16 bits. An odd last byte counts as a high byte:
// 01 02 03 gives 0x0102 + 0x0300 = 0x0402.
u16 calc_check_sum2(const u8* data, u32 n) {
    u32 sum = 0;
    for (u32 i = 0; i + 1 < n; i += 2) sum += (u32)(data[i] << 8 | data[i + 1]);
    if (n & 1) sum += (u32)data[n - 1] << 8;
    return (u16)sum;
}

// A block that would lie outside its buffer is skipped and logged; the
// running offset still advances so the other blocks keep their places.
static bool block_ok(const char* what, u64 start, u64 length, u64 limit) {
    // The 64-bit parameters keep the sum from wrapping before it is compared.
    if (start + length <= limit) return true;
    OSReport("kestroinfo: %s block %llu+%llu outside %llu bytes, skipped\n", what, (unsigned long long)start,
             (unsigned long long)length, (unsigned long long)limit);
    return false;
}

// The game mask: returns true when this is the game's first play.
static bool mask_update(u8* record, u32 n) {
    // The mask is little-endian in bytes 4 to 7 of the record, unlike the numbers in tags.
    u32 mask = (u32)record[4] | (u32)record[5] << 8 | (u32)record[6] << 16 | (u32)record[7] << 24;
    bool first = false;
    // Bit 30 marks a mask that has been set up. Without it, a mask with the top bit set is
    // discarded: 0x80000000 becomes 0 and then 0x40000000. With it, the game bits are kept as they
    // are.
    if (!(mask & (1u << 30))) {
        if (mask & 0x80000000u) mask = 0;
        mask |= 1u << 30;
    }
    // Bits 30 and 31 are not game bits, so a number of 30 or more is not recorded and does not
    // count as a first play. For game bit 13 an empty mask becomes 0x40002000 and the answer is
    // true; the next call gives false.
    if (n < 30 && !(mask & (1u << n))) {
        mask |= 1u << n;
        first = true;
    }
    for (int i = 0; i < 4; i++) record[4 + i] = (u8)(mask >> (8 * i));
    return first;
}

// Mode 0 examines the list: it counts scores when there is no record and tests the checksums. Mode
// 1 loads the record's blocks into the targets. The largest offset reached is reported in either
// mode.
void kestroinfo_tag_process1(u8* record, s32 mode, u32* largest) {
    OSReport("kestroinfo_tag_process1 開始 mode = %d\n", mode);
    if (mode == 0 && !record) highscore_num = 0;
    u32 b = 0, most = 0;
    bool first = false;
    u8* data = record ? record + 8 : nullptr;
    const u32 area = kestroinfo_targets.record_data;
    for (const u8* t = kestroinfo_next_tag(kestroinfo_tags_start); t; t = kestroinfo_next_tag(t)) {
        const u32 L = t[3];
        const u8* d = t + 4;
        OSReport("タグ＝%.3s 長さ＝%d\n", reinterpret_cast<const char*>(t), (int)L);
        if (is_tag(t, "END")) break;
        if (is_tag(t, "OFS") && L >= 2) {
            b = get_u16(d);
        } else if (is_tag(t, "HSC") && L >= 2) {
            OSReport("ハイスコア: オフセット＝%04x 初期値＝", get_u16(d));
            log_bytes(d + 2, L - 2);
            if (mode == 0 && !record) highscore_num++;
            // Only the first play writes the initial score. Later the record holds the player's
            // own score, which must stay.
            if (mode == 1 && data && first && block_ok("HSC", b, L - 2, area)) {
                memcpy(data + b, d + 2, L - 2);
                OSReport("初プレイでハイスコアデータがないので初期化しました\n");
            }
            b += L - 2;
        } else if (is_tag(t, "GNO") && L >= 1) {
            // Sets first for the tags that follow. Until a GNO tag is seen, blocks are treated as
            // already played and loaded from the record.
            if (mode == 1 && record) first = mask_update(record, d[0]);
        } else if (is_tag(t, "BBR") && L >= 4) {
            const u32 off = get_u16(d), len = get_u16(d + 2);
            if (mode == 1 && data && kestroinfo_targets.bbram && block_ok("BBR", off, len, KESTRO_BBRAM) &&
                block_ok("BBR record", b, len, area)) {
                // On a first play the record's bytes for this block were not yet written by this
                // game, so the RAM is cleared instead of filled from them.
                if (first) {
                    memset(kestroinfo_targets.bbram + off, 0, len);
                    OSReport("初プレイなので。クリアします\n");
                } else {
                    memcpy(kestroinfo_targets.bbram + off, data + b, len);
                    OSReport("バッテリーバックアップのロード\n");
                }
            }
            b += len;
        } else if (is_tag(t, "QDS") && L >= 5) {
            // The position in the image has three bytes. The built-in QDS tag 00 A1 70 00 50 means
            // 80 bytes at 0xA170.
            const u32 at = d[0] * 65536u + get_u16(d + 1), len = get_u16(d + 3);
            if (mode == 1 && data && kestroinfo_data_start && block_ok("QDS", at, len, kestroinfo_data_size) &&
                block_ok("QDS record", b, len, area)) {
                // The image already holds its own starting data on a first play. It is left alone,
                // and pass 3 later copies it to the record.
                if (first) {
                    OSReport("初プレイなのでディスクセーブエリアを保持します\n");
                } else {
                    memcpy(kestroinfo_data_start + at, data + b, len);
                    OSReport("ディスクセーブエリアをロード\n");
                }
            }
            b += len;
        } else if (is_tag(t, "SPE") && L >= 1) {
            if (mode == 1) {
                OSReport("特別プログラム発動!\n");
                // Works on the battery RAM as it is now, so the BBR tags that load it have to come
                // earlier in the list.
                if (d[0] == 1 && !first) special_brevik();
            }
        } else if (is_tag(t, "CPN")) {
            memcpy(game_name_buffer, d, L < 16 ? L : 16);
        } else if (is_tag(t, "TCS") && mode == 0) {
            // The sum covers the whole list, including the TCS tag, and must come out as 0. A
            // mismatch ends the pass, so the tags after it are neither counted nor checked.
            const u16 sum = calc_check_sum2(kestroinfo_tags_start, kestroinfo_tags_size);
            if (sum == 0) {
                OSReport("OK\n");
            } else {
                OSReport("\x1b[43;30mBAD %04x\x1b[m\n", sum);
                tcs_bad = 1;
                break;
            }
        } else if (is_tag(t, "ICS") && mode == 0 && L >= 2) {
            // Compared with a value in the tag, not with 0. A missing image sums to 0. Unlike a
            // TCS mismatch, a failure here lets the pass go on.
            const u16 sum = calc_check_sum2(kestroinfo_data_start, kestroinfo_data_start ? kestroinfo_data_size : 0);
            if (sum == get_u16(d)) {
                OSReport("OK\n");
            } else {
                OSReport("\x1b[43;30mBAD %04x %04x\x1b[m\n", sum, get_u16(d));
                ics_bad = 1;
            }
        } else if (is_tag(t, "ROM") && L >= 1) {
            OSReport("ロムデータ参照: %d\n", d[0]);
            u32 got = 0;
            // A successful reload replaces the current image, so later ICS and QDS tags refer to
            // the new one.
            u8* image = kestroinfo_targets.rom_reload ? kestroinfo_targets.rom_reload(d[0], &got) : nullptr;
            if (image)
                kestroinfo_data_set(image, got);
            else
                OSReport("kestroinfo: ROM list entry %d not read, the image stays\n", d[0]);
        } else if (is_tag(t, "ESZ") && L >= 2) {
            // Stored in units of 16 bytes: 0x0800 means 32,768.
            expanded_rom_size = get_u16(d) * 16u;
        } else if (is_tag(t, "GID") || is_tag(t, "GNM") || is_tag(t, "ISZ") || is_tag(t, "IFM") ||
                   is_tag(t, "REM")) {
            log_bytes(d, L);
        }
        // Taken after every tag, since an OFS tag can move b backwards.
        if (b > most) most = b;
    }
    if (largest) *largest = most;
    OSReport("kestroinfo_tag_process1 終了\n");
}

// Only logs the tags; it changes neither the record nor the targets.
void kestroinfo_tag_process2(void) {
    OSReport("kestroinfo_tag_process2 開始\n");
    for (const u8* t = kestroinfo_next_tag(kestroinfo_tags_start); t; t = kestroinfo_next_tag(t)) {
        OSReport("タグ＝%.3s 長さ＝%d\n", reinterpret_cast<const char*>(t), (int)t[3]);
        if (is_tag(t, "END")) break;
    }
    OSReport("kestroinfo_tag_process2 終了\n");
}

// The reverse of pass 1 in mode 1. With a null record it still walks and logs the list but copies
// nothing.
void kestroinfo_tag_process3(u8* record) {
    OSReport("kestroinfo_tag_process3 開始\n");
    u32 b = 0;
    u8* data = record ? record + 8 : nullptr;
    const u32 area = kestroinfo_targets.record_data;
    for (const u8* t = kestroinfo_next_tag(kestroinfo_tags_start); t; t = kestroinfo_next_tag(t)) {
        const u32 L = t[3];
        const u8* d = t + 4;
        OSReport("タグ＝%.3s 長さ＝%d\n", reinterpret_cast<const char*>(t), (int)L);
        if (is_tag(t, "END")) break;
        if (is_tag(t, "OFS") && L >= 2) {
            b = get_u16(d);
        } else if (is_tag(t, "HSC") && L >= 2) {
            // Nothing is copied for scores, because update_highscore_raw has already written them
            // to the record. Only the offset moves on.
            log_bytes(d, L);
            b += L - 2;
        } else if (is_tag(t, "BBR") && L >= 4) {
            const u32 off = get_u16(d), len = get_u16(d + 2);
            if (data && kestroinfo_targets.bbram && block_ok("BBR", off, len, KESTRO_BBRAM) &&
                block_ok("BBR record", b, len, area)) {
                memcpy(data + b, kestroinfo_targets.bbram + off, len);
                OSReport("バッテリーバックアップの保存\n");
            }
            b += len;
        } else if (is_tag(t, "QDS") && L >= 5) {
            const u32 at = d[0] * 65536u + get_u16(d + 1), len = get_u16(d + 3);
            if (data && kestroinfo_data_start && block_ok("QDS", at, len, kestroinfo_data_size) &&
                block_ok("QDS record", b, len, area)) {
                memcpy(data + b, kestroinfo_data_start + at, len);
                OSReport("ディスクセーブの保存\n");
            }
            b += len;
        } else if (is_tag(t, "SPE")) {
            OSReport("特別プログラム発動?\n");
        }
    }
}

u32 kestroinfo_get_highscore_num(void) { return highscore_num; }

// Clears highscore_num bytes, so the counting run of pass 1 must come first and the buffer must be
// at least that large. State 0 means the saved score has not yet been put into work RAM.
void highscore_setup_flags(u8* bytes) {
    highscore_flags = bytes;
    if (bytes) memset(bytes, 0, highscore_num);
}

// In state 0 it waits until the game has written its own initial score, then puts the saved one in
// its place. Writing sooner would let the game's start-up overwrite it. In state 1 a difference
// means the game changed the score, so it is copied to the record.
void update_highscore_raw(u32 offset, u32 n, const u8* initial, u8* saved, u8* state) {
    u8* m = kestroinfo_targets.wram_mirror;
    if (!m || !block_ok("HSC", offset, n, KESTRO_WRAM)) return;
    m += offset;
    if (*state == 0) {
        if (memcmp(m, initial, n) == 0) {
            OSReport("WRAMのハイスコアが初期値になりました\n");
            // The mirror gets the same bytes as the emulated RAM; otherwise the next call could
            // take the old mirror for a new score and save it.
            memcpy(m, saved, n);
            pc_tarvik_write_wram(offset, saved, n);
            *state = 1;
        } else {
            OSReport("WRAMのハイスコアが初期値になっていません オフセット=%04x\n", offset);
        }
    } else if (memcmp(m, saved, n) != 0) {
        OSReport("WRAMのハイスコアが更新されました\n");
        memcpy(saved, m, n);
        highscore_updated = 1;
    }
}

// With reset 0 it follows each score. With another value it only returns states to 0, so that the
// saved scores are put in again once the initial values reappear.
void kestroinfo_update_highscore(u8* record, s32 reset) {
    if (!record) return;
    u8* data = record + 8;
    const u32 area = kestroinfo_targets.record_data;
    u32 b = 0, slot = 0;
    for (const u8* t = kestroinfo_next_tag(kestroinfo_tags_start); t; t = kestroinfo_next_tag(t)) {
        const u32 L = t[3];
        const u8* d = t + 4;
        if (is_tag(t, "END")) break;
        if (is_tag(t, "OFS") && L >= 2) {
            b = get_u16(d);
        } else if (is_tag(t, "HSC") && L >= 2) {
            const u16 w = get_u16(d);
            // State bytes are matched to HSC tags by their order in the list, so slot goes up for
            // each HSC tag, even one that is not handled.
            if (highscore_flags && slot < highscore_num) {
                u8* state = highscore_flags + slot;
                if (reset == 0) {
                    // The low eleven bits are the work RAM address: 0x8629 gives 0x0629. The top
                    // bit is a flag that keeps state 1 through a reset.
                    if (b + (L - 2) <= area) update_highscore_raw(w & 0x7FF, L - 2, d + 2, data + b, state);
                } else if (*state == 1 && !(w & 0x8000)) {
                    *state = 0;
                }
            }
            slot++;
            b += L - 2;
        } else if (is_tag(t, "BBR") && L >= 4) {
            b += get_u16(d + 2);
        } else if (is_tag(t, "QDS") && L >= 5) {
            b += get_u16(d + 3);
        }
    }
}

// Writes fixed values into the battery RAM and then makes its three stored checksums agree with
// the data.
void special_brevik(void) {
    u8* p = kestroinfo_targets.bbram;
    if (!p) return;
    p[0] = 0;
    p[1] = 0x5A;
    memset(p + 0x52A, 0xFF, 3);
    memset(p + 0x52D, 0, 3);
    memset(p + 0x51E, 0x5A, 3);
    memset(p + 0x521, 0xA5, 3);
    // Each sum covers 8, 40 and 384 bytes and four single bytes of entry i. The bytes set above
    // lie outside these ranges and do not affect it.
    for (int i = 0; i < 3; i++) {
        u32 s = 0;
        for (int k = 0; k < 8; k++) s += p[2 + 8 * i + k];
        for (int k = 0; k < 40; k++) s += p[0x1A + 40 * i + k];
        for (int k = 0; k < 384; k++) s += p[0x92 + 384 * i + k];
        s += p[0x512 + i] + p[0x515 + i] + p[0x518 + i] + p[0x51B + i];
        s &= 0xFFFF;
        // The sum is stored high byte first, and is rewritten only when it differs.
        if (p[0x524 + 2 * i] == (u8)(s >> 8) && p[0x525 + 2 * i] == (u8)s) {
            OSReport("チェックサムＯＫ %d %04x\n", i, s);
        } else {
            OSReport("チェックサムＮＧ %d %04x %02x%02x\n", i, s, p[0x524 + 2 * i], p[0x525 + 2 * i]);
            p[0x524 + 2 * i] = (u8)(s >> 8);
            p[0x525 + 2 * i] = (u8)s;
        }
    }
}
