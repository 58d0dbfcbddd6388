// Card games' save images: found on either memory-card slot by a check file
// named like the ROM file, read from the save file or its "~" backup.
#include <cstdio>
#include <cstring>

#include "ruvex_game.h"
#include "ruvex_save.h"
#include "sdk/card.h"
#include "sdk/os.h"

namespace {

constexpr u32 kWorkSize = CARD_WORKAREA_SIZE;  // 40,960

// Memory from the current heap, or null when there is no heap. The 32-byte alignment is what the
// card library requires of its work area and read buffers.
void* take(u32 size) {
    MY_MALLOC_FUNCS* m = ruvexCommon.my_malloc_current;
    return m ? m->malloc_align(size, 32) : nullptr;
}

// Accepts null, so callers can release a buffer without knowing whether it was obtained.
void give_back(void* p) {
    MY_MALLOC_FUNCS* m = ruvexCommon.my_malloc_current;
    if (p && m) m->free(p);
}

// Names made from ROM file names become host file names in the card folder:
// no control bytes, no leading dot, nothing that leaves the folder.
bool card_name_safe(const char* name) {
    if (!name || !name[0] || name[0] == '.') return false;
    // The cast to u8 keeps bytes from 0x80 up, as in Japanese names, from counting as negative and
    // being refused as control bytes.
    for (const char* c = name; *c; c++)
        if ((u8)*c < 0x20 || *c == 0x7F || *c == '/' || *c == '\\') return false;
    return true;
}

}  // namespace

// Returns 0 only with the card mounted and checked. After any other result the caller has nothing
// to unmount. The work area must stay allocated until the card is unmounted.
s32 memcard_mount(s32 slot, void* work) {
    OSReport("メモリーカードが、スロットに挿入されているかどうかを調べます。\n");
    s32 size = 0, sector = 0;
    s32 r;
    // -1 means the slot is still busy, so the probe is repeated until it gives a final answer.
    while ((r = CARDProbeEx(slot, &size, &sector)) == -1) {
    }
    if (r != 0) return r;
    if (sector != 8192) {
        OSReport("セクターサイズが8KBではありません。\n");
        return -2;
    }
    OSReport("メモリーカードをマウントする\n");
    r = CARDMount(slot, work, nullptr);
    if (r == 0 || r == -6 || r == -13) OSReport("メモリーカードはマウント状態になった\n");
    // With a wrong character code the card counts as mounted, so it has to be unmounted before the
    // error is returned.
    if (r == -13) {
        OSReport("メモリーカードの文字コードがあっていません\n");
        CARDUnmount(slot);
        return r;
    }
    if (r == -6) {
        OSReport("メモリーカードは壊れています\n");
        OSReport("メモリーカードの修復を試みます\n");
    }
    if (r == 0 || r == -6) {
        // A damaged card (-6) is also mounted, which CARDCheck needs in order to repair it. If the
        // repair succeeds, the result becomes 0 and the damage is not reported.
        r = CARDCheck(slot);
        if (r != 0) {
            OSReport("メモリーカードの修復に失敗しました\n");
            CARDUnmount(slot);
        }
    }
    return r;
}

// Returns the slot, or -1, and puts a result code in out. Games that are not card games leave the
// search to the callback; without one the code is -128.
s32 ruvex_getSaveChan(s32 card_game, s32* out) {
    s32 code = -128, answer = -1;
    if (!card_game) {
        if (ruvex_get_save_chan_callback) {
            s32 dummy = 0;
            answer = ruvex_get_save_chan_callback(&dummy, &code);
        }
        if (out) *out = code;
        return answer;
    }
    void* work = take(kWorkSize);
    if (!work) {
        if (out) *out = -128;
        return -1;
    }
    // Keeps each slot's error, so that one code can be chosen when neither slot has the check
    // file.
    s32 r[2] = {0, 0};
    const char* check = ruvexCommon.check_file_name;
    for (s32 slot = 0; slot < 2 && answer < 0; slot++) {
        const s32 m = memcard_mount(slot, work);
        if (m != 0) {
            r[slot] = m;
            continue;
        }
        CARDFileInfo file;
        const s32 o = card_name_safe(check) ? CARDOpen(slot, check, &file) : -4;
        if (o == 0) {
            CARDClose(&file);
            OSReport("チェックファイル存在\n");
            answer = slot;
            code = 0;
        } else {
            r[slot] = o;
            CARDUnmount(slot);
        }
    }
    // The more serious error wins over an empty slot or a missing file. With -3 in one slot and -6
    // in the other the code is -6.
    if (answer < 0) {
        code = 0;
        bool found = false;
        static const s32 kOrder[] = {-128, -5, -6, -13, -2};
        for (s32 v : kOrder) {
            if (v == r[0] || v == r[1]) {
                code = v;
                found = true;
                break;
            }
        }
        if (!found) {
            // If both slots merely lack a card (-3) or the file (-4), the code is -4. Any other
            // error not in the list above becomes -128.
            const auto plain = [](s32 x) { return x == 0 || x == -3 || x == -4; };
            code = plain(r[0]) && plain(r[1]) ? -4 : -128;
        }
    } else {
        // The search leaves the found card mounted. It is released here, before its work area is
        // freed, and memcard_data_load mounts it again.
        CARDUnmount(answer);
    }
    give_back(work);
    if (out) *out = code;
    return answer;
}

// The folder card layer keeps no status across runs, so every file there
// reads as having no icon and no comment; such a file is taken as a bare
// image from its start and nothing is deleted on that ground.
s32 memcard_data_load(s32 slot, const char* name, const char* check, u8* destination, u32 length, const u8* id) {
    char backup[40];
    // A card file name has at most 32 characters, so the name is cut to 31 to leave room for the
    // "~".
    snprintf(backup, sizeof(backup), "%-.31s~", name ? name : "");
    void* work = take(kWorkSize);
    if (!work) {
        OSReport("メモリが足りん！！\n");
        return -128;
    }
    s32 result = memcard_mount(slot, work);
    if (result != 0) {
        OSReport("マウントできない！\n");
        give_back(work);
        return result;
    }
    CARDFileInfo file;
    // An empty or null check name skips this test. Otherwise a missing check file ends the load
    // before any save file is touched.
    if (check && check[0]) {
        result = card_name_safe(check) ? CARDOpen(slot, check, &file) : -4;
        if (result != 0) {
            OSReport("チェックファイル存在しないよ\n");
            CARDUnmount(slot);
            give_back(work);
            return result;
        }
        CARDClose(&file);
    }
    result = -4;
    const char* names[2] = {name, backup};
    // The save file is tried first, and the backup only when that one is missing, unreadable or
    // fails the check.
    for (s32 which = 0; which < 2; which++) {
        OSReport("ファイルのオープン [%s]\n", names[which]);
        if (!card_name_safe(names[which]) || CARDOpen(slot, names[which], &file) != 0) {
            OSReport("ファイルがオープンできない\n");
            continue;
        }
        CARDStatus st;
        if (CARDGetStatus(slot, file.fileNo, &st) != 0) {
            CARDClose(&file);
            continue;
        }
        if (st.offsetData == 0) OSReport("アイコンのないファイル\n");
        const u32 file_length = st.length;
        // A zeroed buffer at least as large as a card image, so the check
        // never reads past what the file gave.
        const u32 buffer_size = file_length > RUVEX_CARD_SAVE_SIZE ? file_length : RUVEX_CARD_SAVE_SIZE;
        // No card file is longer than a card holds.
        const bool plausible = file_length >= 64 && file_length <= (u32)CARD_USABLE_BLOCKS * CARD_SECTOR_SIZE;
        u8* buf = plausible ? static_cast<u8*>(take(buffer_size)) : nullptr;
        if (plausible && !buf) {
            OSReport("メモリが足りん！！\n");
            CARDClose(&file);
            // Lack of memory says nothing about the file, so the loop ends without trying the
            // backup, and nothing is deleted.
            result = -128;
            break;
        }
        bool read_ok = false;
        if (buf) {
            memset(buf, 0, buffer_size);
            OSReport("ファイル読む\n");
            read_ok = CARDRead(&file, buf, (s32)file_length, 0) == 0;
            if (!read_ok) OSReport("ファイル読めない\n");
        }
        OSReport("ファイル閉じる\n");
        if (CARDClose(&file) != 0) OSReport("ファイル閉じれない\n");
        if (read_ok) OSReport("読み込み成功！！\n");
        // Bytes 12 and 13 hold a count of four-byte words, low byte first, that follow the first
        // 64 bytes. F0 07 is 2032, so (2032 + 16) * 4 = 8192 bytes must be in the file. This has
        // to hold before ruvex_save_data_check is called.
        const u32 n = buf ? (u32)(buf[12] | buf[13] << 8) : 0;
        const bool inside = buf && (n + 16) * 4 <= file_length;
        if (read_ok && inside && ruvex_save_data_check(buf, -1, id) == 0) {
            OSReport("データは正常！！\n");
            // The backup passed where the save file did not. The save file is deleted first, since
            // a rename cannot take a name that is in use. Failures here do not change the result,
            // because the data is already in memory.
            if (which == 1) {
                if (CARDDelete(slot, name) == 0) OSReport("不正なホンチャンファイルを消しました\n");
                if (CARDRename(slot, backup, name) == 0) OSReport("バックアップをホンチャンにリネームしました\n");
            } else if (CARDDelete(slot, backup) == 0) {
                OSReport("旧データバックアップを消しました\n");
            }
            // Copies no more than either side holds. If the file is shorter than length, the rest
            // of destination keeps its old contents.
            memcpy(destination, buf, length < file_length ? length : file_length);
            give_back(buf);
            result = 0;
            break;
        }
        give_back(buf);
        result = -4;
    }
    if (result != 0) OSReport("エラーコード＝%d\n", result);
    CARDUnmount(slot);
    give_back(work);
    return result;
}

// Finds the slot, loads the image and makes sure that it is valid. Without a slot it returns the
// search's code and leaves the image in memory as it was.
s32 ruvex_common_save_initial(void) {
    RuvexGame& g = ruvexCommon;
    s32 code = 0;
    const s32 slot = ruvex_getSaveChan(g.kestrorom_memcard, &code);
    if (slot >= 0) {
        OSReport("ルヴェクスセーブデータを読み込みます\n");
        code = memcard_data_load(slot, g.save_file_name, g.check_file_name, g.save_headerp, g.save_size, g.save_idp);
        // The check runs whatever the load returned, so a failed load ends with a newly set up
        // image unless memory already held a valid one. The returned code still tells of the
        // failure.
        if (ruvex_save_data_check(g.save_headerp, -1, g.save_idp) != 0)
            ruvex_save_data_init(g.save_headerp, g.record_size, g.save_idp);
    }
    return code;
}
