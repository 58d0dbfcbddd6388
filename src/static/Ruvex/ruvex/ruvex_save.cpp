// The 8-bit save image's sums, its set-up and repair, and its check.
#include "ruvex_save.h"

#include <cstring>

#include "sdk/os.h"

// The header and each of the four records carry a balancing byte that brings their 8-bit sum to 0.
// Initialisation clears an image and has the set-up fill it in; set-up on its own repairs bad
// parts in place and leaves valid ones alone. The check changes nothing and returns 0 or -1.
const u8 ruvex_town_save_id[8] = {'V', 'P', 'L', 'J', 'F', 'S', 'C', 0x1A};
const u8 ruvex_card_save_id[8] = {'V', 'P', 'L', 'J', 'F', 'S', 'E', 0x1A};

u8 calcSum(const u8* data, u32 size) {
    u8 sum = 0;
    for (u32 i = 0; i < size; i++) sum = (u8)(sum + data[i]);
    return sum;
}

// The id compared as text of at most 8 characters.
static bool id_matches(const u8* image, const u8* id) {
    return strncmp(reinterpret_cast<const char*>(image), reinterpret_cast<const char*>(id), 8) == 0;
}

// The size is stored low byte first: 0x60, 0x06 give 0x0660, or 1,632.
static u16 record_size_of(const u8* image) { return (u16)(image[12] | image[13] << 8); }

static bool record_ok(const u8* rec, u32 n, s32 i) {
    return rec[0] == 'D' && calcSum(rec, n) == 0 && (rec[1] >> 4) == 3 && (rec[1] & 0xF) <= 1 && rec[3] == (u8)i;
}

void ruvex_save_data_setup(u8* image, u32 n, const u8* id) {
    const bool header_ok = id_matches(image, id) && calcSum(image, 64) == 0 && image[8] == 1 && image[9] == 0 &&
                           image[10] == 64 && record_size_of(image) == n;
    if (header_ok) {
        OSReport("ヘッダID&チェックサムは正しいです\n");
    } else {
        OSReport("ヘッダを修復します\n");
        image[8] = 1;
        image[9] = 0;
        image[10] = 64;
        image[12] = (u8)n;
        image[13] = (u8)(n >> 8);
        memcpy(image, id, 8);
        // Comes after the other header writes, because the sum covers them. If this byte holds 5
        // and the total is 0x23, it becomes 0xE2 and the total 0.
        image[11] = (u8)(image[11] - calcSum(image, 64));
    }
    for (s32 i = 0; i < 4; i++) {
        u8* rec = image + image[10] + i * n;
        if (record_ok(rec, n, i)) {
            OSReport("個人データチェックサム%dは正しいです\n", i);
        } else {
            OSReport("個人データ%dを修復します\n", i);
            // Only the first four bytes are rewritten; the remaining content is kept, and the new
            // sum makes it pass.
            rec[0] = 'D';
            rec[1] = 0x31;
            rec[3] = (u8)i;
            rec[2] = (u8)(rec[2] - calcSum(rec, n));
        }
    }
}

void ruvex_save_data_init(u8* image, u32 n, const u8* id) {
    // Header and records together: (1,632 + 16) * 4 = 6,592 bytes.
    memset(image, 0, (n + 16) * 4);
    image[14] = 1;
    ruvex_save_data_setup(image, n, id);
}

// A skip outside 0-3 tests all four records. Unlike the set-up, this ignores a record's bytes 1
// and 3, apart from their share in the sum.
s32 ruvex_save_data_check(const u8* image, s32 skip, const u8* id) {
    bool ok = id_matches(image, id);
    if (ok) OSReport("ヘッダIDは正しいです\n");
    ok = ok && calcSum(image, 64) == 0;
    if (ok) OSReport("ヘッダチェックサムは正しいです\n");
    ok = ok && ((image[8] == 1 && image[9] == 0) || (image[8] == 0 && image[9] == 1)) && image[10] == 64;
    if (ok) OSReport("バージョンとヘッダサイズが合致しました\n");
    // The records must lie inside the image's buffer: the town's image holds
    // 1,632-byte records, a card game's at most (39,168 / 4) - 16.
    const u32 n = record_size_of(image);
    const u32 most = id_matches(id, ruvex_town_save_id) ? RUVEX_RECORD_SIZE : 39168 / 4 - 16;
    ok = ok && n >= 8 && n <= most;
    for (s32 i = 0; ok && i < 4; i++) {
        if (i == skip) continue;
        const u8* rec = image + 64 + i * n;
        ok = rec[0] == 'D' && calcSum(rec, n) == 0;
        if (ok) OSReport("個人ID&データチェックサム%dは正しいです\n", i);
    }
    if (!ok) {
        OSReport("ルヴェクス共通セーブは不正です\n");
        return -1;
    }
    return 0;
}
